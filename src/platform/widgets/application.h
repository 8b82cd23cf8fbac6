#pragma once

#include <QRect>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

class QWidget;

// The services that the application object and the screen give the program: the application
// title, the placing of windows, the cursor, the installed fonts, dispatching pending events,
// and the report of errors that leave an event handler. The message boxes, the hints and the
// tick count have headers of their own (messagebox.h, hints.h, ticks.h).
namespace application {

// The application's title, the caption of the plain message dialog.
QString title();
void setTitle(const QString& title);

// Places a window in the middle of the screen's available area, the screen less its panels.
void centreOnScreen(QWidget& window);
// Whether a window placed at geometry (its frame's place, its size) would show enough of its top on
// some screen to be grabbed and moved.
bool isOnAScreen(const QRect& geometry);

enum class TCursor
{
    crDefault,
    crHourGlass,
};
void setScreenCursor(TCursor cursor);
TCursor screenCursor();

// Shows a screen cursor for the life of the guard, and the default one on every way out, an
// error included.
class ScreenCursorGuard
{
public:
    explicit ScreenCursorGuard(TCursor cursor) { setScreenCursor(cursor); }
    ~ScreenCursorGuard() { setScreenCursor(TCursor::crDefault); }
    ScreenCursorGuard(const ScreenCursorGuard&) = delete;
    ScreenCursorGuard& operator=(const ScreenCursorGuard&) = delete;
};

// The installed font families, searched without regard to case.
bool hasFontFamily(const QString& family);
// Seam for tests: the families to report instead of the installed ones; no value restores them.
void overrideFontFamilies(std::optional<QStringList> families);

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

} // namespace application
