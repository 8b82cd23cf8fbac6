#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// An error raised by the platform layer: a file that cannot be opened, read or written, or a
// list read out of range. Its message is meant for the user and is shown as it stands.
class PlatformError : public std::exception
{
public:
    explicit PlatformError(QString message) : m_message(std::move(message)), m_what(m_message.toUtf8()) {}

    const QString& message() const noexcept { return m_message; }
    const char* what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

class FileError : public PlatformError
{
public:
    using PlatformError::PlatformError;
};

class ListIndexError : public PlatformError
{
public:
    using PlatformError::PlatformError;
};
