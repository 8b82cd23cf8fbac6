#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class QSettings;

// What the viewer remembers between runs: the direction of the list, and the like. They are kept
// in Bilimor.ini beside the user terms file, so that a portable folder carries them along. A
// file that cannot be read, or that a hand has spoilt, gives the defaults; one that cannot be
// written leaves them for this run alone.
class ViewerSettings
{
public:
    // userTermsPath: the user terms file, beside which the settings lie.
    explicit ViewerSettings(const QString& userTermsPath);
    ~ViewerSettings();
    ViewerSettings(const ViewerSettings&) = delete;
    ViewerSettings& operator=(const ViewerSettings&) = delete;

    QString path() const;

    // The Kyrgyz→Russian list rather than the Russian→Kyrgyz one (the default).
    bool kyrgyzFirst() const;
    void setKyrgyzFirst(bool kyrgyz);

    // The scale of the list and the entry view, in percent: 100 unless a sound value is kept.
    static constexpr int kMinZoom = 50;
    static constexpr int kMaxZoom = 300;
    int zoomPercent() const;
    void setZoomPercent(int percent);

    // Whether text copied in other programs is looked up (off unless turned on).
    bool followClipboard() const;
    void setFollowClipboard(bool follow);

    // The main window's place and size when it was last closed; none before (or when the value
    // is no sound rectangle).
    std::optional<QRect> windowGeometry() const;
    void setWindowGeometry(const QRect& geometry);

    // The entries reached, oldest first, each as History keeps it; at most `most` of the last.
    QStringList history(int most) const;
    void setHistory(const QStringList& entries);

private:
    std::unique_ptr<QSettings> m_settings;
};
