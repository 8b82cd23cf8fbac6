#pragma once

#include <QObject>
#include <QString>

class QWidget;

// The hints of the controls, and the application's hint: that of the control under the pointer.
namespace application {

// A widget's hint: the short part (before the first '|') pops up over it, the long part (after
// the first '|', or all of it) is the application's hint while the pointer rests on it.
void setHint(QWidget* widget, const QString& hint);
QString longHint(const QString& hint);

// The hint of the control under the pointer, or of its nearest parent that has one; empty
// elsewhere. hintChanged fires each time that text changes.
class HintTracker : public QObject
{
    Q_OBJECT

public:
    static HintTracker& instance();
    const QString& hint() const { return m_hint; }
    // Makes the hint that of the widget under the pointer now (nullptr: outside the program).
    void pointerAt(QWidget* widget);

Q_SIGNALS:
    void hintChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    HintTracker();
    QString m_hint;
};

} // namespace application
