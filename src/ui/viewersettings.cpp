/*
 * Reads and writes the viewer's remembered values through a QSettings in INI format, kept in
 * Bilimor.ini in the folder of the user terms file. Each setter stores its value and syncs at
 * once, so a crash later in the run keeps it. The getters of stored values check what they read
 * and give a default when the value is missing or malformed. Directions and flags are stored as
 * plain words, not as numbers.
 */
#include "ui/viewersettings.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kDirection = QStringLiteral("list/direction");
constexpr QStringView kKyrgyzRussian = u"ky-ru";
constexpr QStringView kRussianKyrgyz = u"ru-ky";
const QString kZoom = QStringLiteral("view/zoom");
const QString kFollowClipboard = QStringLiteral("clipboard/follow");
const QString kHistory = QStringLiteral("history/entries");
const QString kWindow = QStringLiteral("window/geometry");

} // namespace

// The folder comes from the absolute form of userTermsPath, so a relative path is taken from the
// current directory at construction.
ViewerSettings::ViewerSettings(const QString& userTermsPath)
    : m_settings(std::make_unique<QSettings>(QFileInfo(userTermsPath).absoluteDir().filePath(u"Bilimor.ini"_qs),
                                             QSettings::IniFormat))
{}

ViewerSettings::~ViewerSettings() = default;

QString ViewerSettings::path() const
{
    return m_settings->fileName();
}

bool ViewerSettings::kyrgyzFirst() const
{
    // Anything but the Kyrgyz direction's own name is the default.
    return m_settings->value(kDirection).toString() == kKyrgyzRussian;
}

void ViewerSettings::setKyrgyzFirst(bool kyrgyz)
{
    // The direction is written as its name, "ky-ru" or "ru-ky", which the getter compares as text.
    m_settings->setValue(kDirection, (kyrgyz ? kKyrgyzRussian : kRussianKyrgyz).toString());
    m_settings->sync();
}

int ViewerSettings::zoomPercent() const
{
    bool ok = false;
    const int percent = m_settings->value(kZoom).toInt(&ok);
    // A value outside 50..300 or not a number gives 100: a stored 40 or "abc" gives 100, and 250
    // is kept.
    return ok && percent >= kMinZoom && percent <= kMaxZoom ? percent : 100;
}

void ViewerSettings::setZoomPercent(int percent)
{
    m_settings->setValue(kZoom, percent);
    m_settings->sync();
}

bool ViewerSettings::followClipboard() const
{
    // Only the exact text "true" turns this on, so a hand-edited "1" or "yes" leaves it off.
    return m_settings->value(kFollowClipboard).toString() == u"true";
}

void ViewerSettings::setFollowClipboard(bool follow)
{
    m_settings->setValue(kFollowClipboard, follow ? u"true"_qs : u"false"_qs);
    m_settings->sync();
}

std::optional<QRect> ViewerSettings::windowGeometry() const
{
    // Kept as "x y width height", which a hand can read and mend.
    const QStringList parts = m_settings->value(kWindow).toString().split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 4)
        return std::nullopt;
    int numbers[4];
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        numbers[i] = parts[i].toInt(&ok);
        // The bound keeps numbers within reach of a screen; "10 20 0 300" still gives none below,
        // since the width is not positive.
        if (!ok || std::abs(numbers[i]) > 100000)
            return std::nullopt;
    }
    const QRect geometry(numbers[0], numbers[1], numbers[2], numbers[3]);
    return geometry.width() > 0 && geometry.height() > 0 ? std::optional(geometry) : std::nullopt;
}

void ViewerSettings::setWindowGeometry(const QRect& geometry)
{
    m_settings->setValue(
        kWindow, u"%1 %2 %3 %4"_qs.arg(geometry.x()).arg(geometry.y()).arg(geometry.width()).arg(geometry.height()));
    m_settings->sync();
}

QStringList ViewerSettings::history(int most) const
{
    // A hand-edited file may hold a single text, or texts with line breaks: each kept entry is
    // one line of text.
    const QVariant value = m_settings->value(kHistory);
    QStringList entries =
        value.typeId() == QMetaType::QStringList ? value.toStringList() : QStringList{value.toString()};
    entries.removeIf([](const QString& entry) { return entry.isEmpty() || entry.contains(u'\n'); });
    // Keeps the newest entries at the end: with five entries and most 3, mid(2) keeps the last
    // three.
    if (entries.size() > most)
        entries = entries.mid(entries.size() - most);
    return entries;
}

void ViewerSettings::setHistory(const QStringList& entries)
{
    m_settings->setValue(kHistory, entries);
    m_settings->sync();
}
