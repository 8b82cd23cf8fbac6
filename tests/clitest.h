#pragma once

#include "cli.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Runs bilimor-dic in the test's own process, its output streams pointed at texts.
namespace clitest {

struct Result
{
    int status;
    QString out;
    QString err;
};

inline Result run(const QStringList& args)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = bilimordic::run(args, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}

// A device like /dev/full (every write fails: no space left) or /dev/null, made in folder where
// that can be done; otherwise the system's own, unless this runs as root: a fault that replaced
// the device with a file would then replace the system's.
inline QString device(const QTemporaryDir& folder, const QString& name, unsigned minor)
{
    const QString made = folder.filePath(name);
    if (::mknod(QFile::encodeName(made).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0)
        return made;
    return ::geteuid() == 0 ? QString() : QStringLiteral("/dev/") + name;
}

} // namespace clitest
