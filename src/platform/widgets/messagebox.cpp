#include "platform/widgets/messagebox.h"

#include "platform/process.h"
#include "platform/widgets/application.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>

namespace application {
namespace {

MessageHandler g_messageHandler;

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
        if (!m_cancellable && event->matches(QKeySequence::Cancel)) {
            event->accept();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }

    void closeEvent(QCloseEvent* event) override
    {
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
    const std::pair<QMessageBox::StandardButton, QString> captions[] = {{QMessageBox::Ok, QStringLiteral("ОК")},
                                                                        {QMessageBox::Cancel, QStringLiteral("Отмена")},
                                                                        {QMessageBox::Yes, QStringLiteral("Да")},
                                                                        {QMessageBox::No, QStringLiteral("Нет")}};
    for (const auto& [button, caption] : captions) {
        if (QAbstractButton* shown = box.button(button))
            shown->setText(caption);
    }
    if (request.kind == MessageRequest::Kind::Plain) {
        box.adjustSize();
        centreOnScreen(box);
    }
    // The hourglass belongs to the work behind the box, not to the box.
    const bool hourglass = screenCursor() == TCursor::crHourGlass;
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

MessageAnswer ask(MessageRequest request)
{
    // A file in a folder that the program reaches by a link of its own is named as the user
    // knows it.
    request.text = process::shownText(request.text);
    if (g_messageHandler)
        return g_messageHandler(request);
    return showBox(request);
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

} // namespace application
