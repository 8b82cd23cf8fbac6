/*
 * Keeps the application title, the screen cursor and an optional font-family override in
 * file-level variables, and serves the placing of windows and the reporting of errors. The cursor
 * functions work as a pair with Qt's override-cursor stack, and hasFontFamily reads the override
 * while one is set.
 */
#include "platform/widgets/application.h"

#include "platform/errors.h"
#include "platform/widgets/messagebox.h"

#include <QApplication>
#include <QFontDatabase>
#include <QScreen>
#include <QWidget>

namespace application {
namespace {

QString g_title;
TCursor g_cursor = TCursor::crDefault;
std::optional<QStringList> g_fontFamilies;

} // namespace

QString title()
{
    return g_title;
}

void setTitle(const QString& title)
{
    g_title = title;
}

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before a window is first shown its frame is not known; its own size stands for it then.
    const QRect frame = window.frameGeometry();
    window.move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

bool isOnAScreen(const QRect& geometry)
{
    // Enough of the window's top that its caption can be grabbed.
    const QRect top(geometry.topLeft(), QSize(geometry.width(), 40));
    for (const QScreen* screen : QGuiApplication::screens()) {
        const QRect shown = screen->availableGeometry().intersected(top);
        // For example, a top strip showing 120 by 40 pixels on a screen counts, while one showing
        // 90 by 40 does not.
        if (shown.width() >= 100 && shown.height() >= 20)
            return true;
    }
    return false;
}

void setScreenCursor(TCursor cursor)
{
    // Skipping an unchanged cursor keeps at most one override cursor pushed: setting the hourglass
    // twice and then the default once restores the cursor fully.
    if (cursor == g_cursor)
        return;
    g_cursor = cursor;
    if (cursor == TCursor::crHourGlass)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

TCursor screenCursor()
{
    return g_cursor;
}

bool hasFontFamily(const QString& family)
{
    // Once set, the override is used even when it is an empty list.
    const QStringList families = g_fontFamilies ? *g_fontFamilies : QFontDatabase::families();
    return families.contains(family, Qt::CaseInsensitive);
}

void overrideFontFamilies(std::optional<QStringList> families)
{
    g_fontFamilies = std::move(families);
}

void reportError(const std::exception& error)
{
    // A PlatformError gives its own message; any other exception's what() is decoded as UTF-8.
    const auto* platformError = dynamic_cast<const PlatformError*>(&error);
    const QString text = platformError ? platformError->message() : QString::fromUtf8(error.what());
    messageBox(title(), text, MessageIcon::Error, MessageButtons::Ok);
}

} // namespace application
