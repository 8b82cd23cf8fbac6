#include "cli.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

int main(int argc, char* argv[])
{
    process::ignoreFileSizeSignal();
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);
    // A file or folder whose name is not UTF-8 is reached as process::pathOf() reaches it.
    QStringList arguments = app.arguments().mid(1);
    for (int i = 1; i < argc && i - 1 < arguments.size(); ++i) {
        const QByteArray native(argv[i]);
        if (QFile::encodeName(QFile::decodeName(native)) != native && QFile::exists(process::pathOf(native)))
            arguments[i - 1] = process::pathOf(native);
    }
    // Without DIR, a command reads the files that the viewer would read from this folder.
    const int status = bilimordic::run(arguments, out, err, process::programFolder());
    out.flush();
    err.flush();
    return status;
}
