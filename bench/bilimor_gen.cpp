// bilimor-gen N FOLDER: writes a generated dictionary of N entries as FOLDER/Bilimor.dic, and
// its readable text as FOLDER/plain.txt.

#include "generator.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    bool ok = false;
    const qsizetype n = args.size() == 3 ? args.at(1).toLongLong(&ok) : 0;
    if (!ok || n <= 0) {
        fprintf(stderr, "Usage: bilimor-gen N FOLDER\n");
        return 64;
    }
    const QString folder = args.at(2);
    generator::writeDictionary(generator::entries(n), folder, QDir(folder).filePath(QStringLiteral("plain.txt")));
    return 0;
}
