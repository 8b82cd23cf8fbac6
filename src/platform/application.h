#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <exception>
#include <functional>
#include <optional>

class QWidget;

// The services that the application object and the screen give the program: message boxes,
// the application title, the cursor, the installed fonts, dispatching pending events, the
// hint of the control under the pointer, the report of errors that leave an event handler,
// and the millisecond tick count. Tests replace the boxes, the fonts and the tick count
// through the seams below.
namespace application {

enum class MessageButtons
{
    Ok,
    OkCancel,
    YesNo,
};

enum class MessageIcon
{
    None,
    Error,
    Warning,
    Information,
};

enum class MessageAnswer
{
    Ok,
    Cancel,
    Yes,
    No,
};

struct MessageRequest
{
    enum class Kind
    {
        Box,   // a message box with caption, icon and buttons
        Plain, // the plain message dialog: the application title, no icon, OK
    };
    Kind kind = Kind::Box;
    QString caption;
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

// Shows a message box and waits for the answer.
MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons);
// The plain message dialog: caption the application title, no icon, one OK button, centred on
// the screen.
void showMessage(const QString& text);

// Seam for tests: while a handler is set, no box is shown; the handler gets each request and
// gives the answer.
using MessageHandler = std::function<MessageAnswer(const MessageRequest&)>;
void setMessageHandler(MessageHandler handler);

// The application's title, the caption of the plain message dialog.
QString title();
void setTitle(const QString& title);

// Places a window in the middle of the screen's available area, the screen less its panels.
void centreOnScreen(QWidget& window);

enum class TCursor
{
    crDefault,
    crHourGlass,
};
void setScreenCursor(TCursor cursor);
TCursor screenCursor();

// The installed font families, searched without regard to case.
bool hasFontFamily(const QString& family);
// Seam for tests: the families to report instead of the installed ones; no value restores them.
void overrideFontFamilies(std::optional<QStringList> families);

// Handles every pending event of all windows once, then returns.
void processMessages();
// How many times processMessages() has run, for tests.
int processMessagesCount();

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

// The default error report: an error that leaves an event handler is shown in a message box
// with its text, and the program goes on.
void reportError(const std::exception& error);

// Wraps an event handler so that an error leaving it is reported and goes no further. The
// wrapper takes whatever arguments the event has and calls the handler without them.
template <typename Handler> auto guarded(Handler handler)
{
    return [handler](auto&&...) {
        try {
            handler();
        } catch (const std::exception& error) {
            reportError(error);
        }
    };
}

// The millisecond tick count: an unsigned 32-bit count that wraps around.
quint32 GetTickCount();
// Seam for tests: the source of the tick count; an empty function restores the system's.
void setTickSource(std::function<quint32()> source);

} // namespace application
