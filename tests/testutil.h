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

} // namespace testutil
