#pragma once

#include "platform/tntstringlist.h"

#include <QByteArray>
#include <QFile>
#include <QStringList>

// Small helpers of the tests that need nothing beyond the string list.
namespace testutil {

inline TTntStringList listOf(const QStringList& lines)
{
    TTntStringList list;
    for (const QString& line : lines)
        list.append(line);
    return list;
}

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Sets an environment variable for the life of the object, then restores it.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const QByteArray& value)
        : m_name(name), m_had(qEnvironmentVariableIsSet(name)), m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedVariable()
    {
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace testutil
