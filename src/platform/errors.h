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

// A file that cannot be opened, read or written. code is the system's error code (errno) of the
// failure where it had one, so that callers can tell a file that is not there from one that
// cannot be read.
class FileError : public PlatformError
{
public:
    explicit FileError(QString message, int code = 0) : PlatformError(std::move(message)), m_code(code) {}

    int code() const noexcept { return m_code; }

private:
    int m_code = 0;
};

class ListIndexError : public PlatformError
{
public:
    using PlatformError::PlatformError;
};
