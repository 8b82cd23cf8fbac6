#pragma once

#include "cli.h"
#include "testfiles.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Runs bilimor-dic in the test's own process, its output streams pointed at texts, and lays out
// the files that it reads.
namespace clitest {

struct Result
{
    int status;
    QString out;
    QString err;
};

// programFolder stands for the folder of the executable, whose layout gives the files that a
// command reads without DIR (by default, that of the test itself).
inline Result run(const QStringList& args, const QString& programFolder = {})
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    const int status = bilimordic::run(args, outStream, errStream, programFolder);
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

// An installed program under a temporary root, as the package lays it out: bilimor-dic in
// prefix/bin, the dictionary in prefix/share/bilimor, the user's terms in the user's data folder
// (XDG_DATA_HOME), and a system data folder of nothing (XDG_DATA_DIRS), for as long as it lives.
struct Installed
{
    QTemporaryDir root;
    testutil::ScopedVariable home{"XDG_DATA_HOME", QFile::encodeName(root.filePath(u"home"_qs))};
    testutil::ScopedVariable system{"XDG_DATA_DIRS", QFile::encodeName(root.filePath(u"system"_qs))};

    QString bin() const { return root.filePath(u"prefix/bin"_qs); }
    QString share() const { return root.filePath(u"prefix/share/bilimor"_qs); }
    QString userFolder() const { return root.filePath(u"home/bilimor"_qs); }

    // The dictionary installed, and the user's own term Абзац added.
    void lay()
    {
        for (const QString& folder : {bin(), share(), userFolder()})
            QVERIFY(QDir().mkpath(folder));
        testfiles::writeDictionary(share(),
                                   QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs} + testfiles::fillerEntries(100));
        testfiles::writeUserTerms(userFolder(), {u"Абзац|абзац\tбөлүм"_qs});
    }
};

} // namespace clitest
