/*
 * Records message boxes in tests: constructing a MessageRecorder installs a handler that stores
 * each request, calls onRequest if it is set, and answers with the next queued answer, or once the
 * queue is empty with Yes for Yes/No boxes and Ok otherwise.
 */
#pragma once

#include "platform/widgets/application.h"
#include "platform/widgets/messagebox.h"

#include <QList>
#include <QTest>

#include <functional>

// Answers the program's message boxes in tests and keeps what they said.
class MessageRecorder
{
public:
    MessageRecorder()
    {
        application::setMessageHandler([this](const application::MessageRequest& request) {
            requests.append(request);
            if (onRequest)
                onRequest(request);
            return answers.isEmpty() ? defaultAnswer(request) : answers.takeFirst();
        });
    }
    // Clearing the handler here means only one recorder should be alive at a time.
    ~MessageRecorder() { application::setMessageHandler({}); }
    // Copies are refused because the handler captures this, and a copy's destructor would clear
    // the original's handler.
    MessageRecorder(const MessageRecorder&) = delete;
    MessageRecorder& operator=(const MessageRecorder&) = delete;

    QStringList texts() const
    {
        QStringList result;
        for (const application::MessageRequest& request : requests)
            result.append(request.text);
        return result;
    }

    QList<application::MessageRequest> requests;
    QList<application::MessageAnswer> answers; // given in order; then OK or Yes
    std::function<void(const application::MessageRequest&)> onRequest;

private:
    static application::MessageAnswer defaultAnswer(const application::MessageRequest& request)
    {
        return request.buttons == application::MessageButtons::YesNo ? application::MessageAnswer::Yes
                                                                     : application::MessageAnswer::Ok;
    }
};
