#pragma once

#include <QString>

#include <functional>

// The program's message boxes and its plain message dialog, and the seam through which tests
// answer them.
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

} // namespace application
