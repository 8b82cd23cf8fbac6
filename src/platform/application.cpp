/*
 * Holds the process-wide state behind the application services: the test handler, title, cursor,
 * font override, event count and tick source. Every message goes through ask, which gives it to
 * the test handler when one is set and to showBox otherwise. setScreenCursor and showBox share
 * g_cursor to keep the wait cursor off boxes. setHint stores a hint as a widget property.
 * HintTracker reads that property from the nearest widget that has one, as Enter and Leave events
 * reach its application-wide filter.
 */
#include "application.h"

#include "errors.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <chrono>

namespace application {
namespace {

MessageHandler g_messageHandler;
QString g_title;
// Mirrors the override cursor that setScreenCursor has pushed; showBox reads it.
TCursor g_cursor = TCursor::crDefault;
// No value means the installed families are asked for each time.
std::optional<QStringList> g_fontFamilies;
int g_processMessagesCount = 0;
std::function<quint32()> g_tickSource;

// Shared by setHint, which writes the property, and hintOwner, which reads it.
const char* const kHintProperty = "bilimorHint";

QMessageBox::Icon boxIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A message box that shows its text as given, never as markup: a path such as "tag<b>dir" shows
// whole. A box without an answer for cancelling (Yes and No) ignores Esc and its close box, so
// that only its buttons answer it.
class MessageBox : public QMessageBox
{
public:
    explicit MessageBox(const MessageRequest& request)
        : QMessageBox(boxIcon(request.icon), request.caption, QString()),
          m_cancellable(request.buttons != MessageButtons::YesNo)
    {
        setTextFormat(Qt::PlainText);
        setText(request.text);
    }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Esc is consumed, so QMessageBox never turns it into a close.
        if (!m_cancellable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The close box is refused until a button has been clicked.
        if (!m_cancellable && !clickedButton()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    bool m_cancellable;
};

MessageAnswer showBox(const MessageRequest& request)
{
    // The box belongs to no window of the program, as the system's message boxes do.
    MessageBox box(request);
    switch (request.buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        break;
    }
    // The boxes' button captions are always Russian, whatever the system language.
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {{QMessageBox::Ok, QStringLiteral("ОК")},
                                                                        {QMessageBox::Cancel, QStringLiteral("Отмена")},
                                                                        {QMessageBox::Yes, QStringLiteral("Да")},
                                                                        {QMessageBox::No, QStringLiteral("Нет")}};
    for (const auto& [button, caption] : captions) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    }
    // Only the plain dialog is centred; a Box goes where Qt places it.
    if (request.kind == MessageRequest::Kind::Plain) {
        box.adjustSize();
        centreOnScreen(box);
    }
    // The hourglass belongs to the work behind the box, not to the box.
    const bool hourglass = g_cursor == TCursor::crHourGlass;
    // The arrow is stacked on top of the wait cursor and popped after the box, leaving the wait
    // cursor in place.
    if (hourglass)
        QApplication::setOverrideCursor(Qt::ArrowCursor);
    const int answer = box.exec();
    if (hourglass)
        QApplication::restoreOverrideCursor();
    switch (answer) {
    case QMessageBox::Cancel:
        return MessageAnswer::Cancel;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Closing a box by its frame gives its cancel answer where it has one.
        if (request.buttons == MessageButtons::OkCancel && answer != QMessageBox::Ok)
            return MessageAnswer::Cancel;
        return MessageAnswer::Ok;
    }
}

MessageAnswer ask(const MessageRequest& request)
{
    // While a handler is set, it replaces the box entirely.
    if (g_messageHandler)
        return g_messageHandler(request);
    return showBox(request);
}

QWidget* hintOwner(QWidget* widget)
{
    // Climbs parents until one has a non-empty hint; a widget without such an ancestor gives
    // nullptr.
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->property(kHintProperty).toString().isEmpty())
            return w;
    }
    return nullptr;
}

} // namespace

MessageAnswer messageBox(const QString& caption, const QString& text, MessageIcon icon, MessageButtons buttons)
{
    return ask({MessageRequest::Kind::Box, caption, text, icon, buttons});
}

void showMessage(const QString& text)
{
    ask({MessageRequest::Kind::Plain, title(), text, MessageIcon::None, MessageButtons::Ok});
}

void setMessageHandler(MessageHandler handler)
{
    g_messageHandler = std::move(handler);
}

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
    // With no primary screen, the window stays where it is.
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // Before a window is first shown its frame is not known; its own size stands for it then.
    const QRect frame = window.frameGeometry();
    window.move(screen->availableGeometry().center() - QPoint(frame.width() / 2, frame.height() / 2));
}

void setScreenCursor(TCursor cursor)
{
    // A repeated call returns here, so each pushed wait cursor is matched by exactly one restore.
    // Setting crDefault while already default pops nothing.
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
    const QStringList families = g_fontFamilies ? *g_fontFamilies : QFontDatabase::families();
    // "arial" matches "Arial".
    return families.contains(family, Qt::CaseInsensitive);
}

void overrideFontFamilies(std::optional<QStringList> families)
{
    g_fontFamilies = std::move(families);
}

void processMessages()
{
    ++g_processMessagesCount;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

int processMessagesCount()
{
    return g_processMessagesCount;
}

void setHint(QWidget* widget, const QString& hint)
{
    widget->setProperty(kHintProperty, hint);
    // "Open|Opens a file" pops up "Open"; a hint without a bar pops up whole.
    widget->setToolTip(hint.section(u'|', 0, 0));
}

QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    // "Open|Opens a file" gives "Opens a file".
    return bar < 0 ? hint : hint.mid(bar + 1);
}

HintTracker& HintTracker::instance()
{
    // Made on the first call; the constructor parents it to the application when there is one.
    static HintTracker* tracker = new HintTracker; // lives as long as the application
    return *tracker;
}

HintTracker::HintTracker()
{
    // Without an application no filter is installed, and only pointerAt calls change the hint.
    if (QCoreApplication* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void HintTracker::pointerAt(QWidget* widget)
{
    const QWidget* owner = hintOwner(widget);
    const QString hint = owner ? longHint(owner->property(kHintProperty).toString()) : QString();
    // hintChanged fires only when the text really changes.
    if (hint == m_hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged();
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Enter comes to each widget entered, the outermost first; leaving a child for its parent
    // sends Leave alone, and leaving a window leaves the program.
    if (event->type() == QEvent::Enter)
        pointerAt(widget);
    else if (event->type() == QEvent::Leave)
        pointerAt(widget->isWindow() ? nullptr : widget->parentWidget());
    // Returning false lets every event go on to its widget.
    return false;
}

void reportError(const std::exception& error)
{
    const auto* platformError = dynamic_cast<const PlatformError*>(&error);
    // A PlatformError's own message is preferred; any other error shows what() read as UTF-8.
    const QString text = platformError ? platformError->message() : QString::fromUtf8(error.what());
    messageBox(title(), text, MessageIcon::Error, MessageButtons::Ok);
}

quint32 GetTickCount()
{
    if (g_tickSource)
        return g_tickSource();
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Truncating to 32 bits wraps the count every 2^32 ms, about 49.7 days.
    return static_cast<quint32>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void setTickSource(std::function<quint32()> source)
{
    g_tickSource = std::move(source);
}

} // namespace application
