// The whole load of a dictionary (read, unscramble, decode, sort, merge, build the entries and
// the index) at 10,000, 100,000 and 1,000,000 entries, next to `sort -f` of the same lines
// under ru_RU.UTF-8, and the load's peak memory next to the size of the text in UTF-16.
//
// Each load runs in a fresh process, so that the memory it touches is new to it as it would
// be at the viewer's start.

#include "benchutil.h"
#include "dictionary/dictionarystore.h"
#include "generator.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <cstdio>

namespace {

// In the child: load once and print "milliseconds peak-kB baseline-kB".
int loadOnce(const QString& folder)
{
    const qint64 baseline = benchutil::statusKb("VmRSS");
    DictionaryStore store(folder);
    QElapsedTimer timer;
    timer.start();
    const LoadResult result = store.load_dic(true);
    const double ms = timer.nsecsElapsed() / 1e6;
    for (const LoadMessage& message : result.messages)
        fprintf(stderr, "%s\n", qPrintable(message.text));
    printf("%.1f %lld %lld %lld\n", ms, benchutil::statusKb("VmHWM"), static_cast<long long>(baseline),
           static_cast<long long>(store.count()));
    return 0;
}

qint64 utf16TextBytes(const QString& plainPath)
{
    QFile plain(plainPath);
    if (!plain.open(QIODevice::ReadOnly))
        return 0;
    return (QString::fromUtf8(plain.readAll()).size() - 1) * 2; // without the byte-order mark
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args.at(1) == u"--child-load")
        return loadOnce(args.at(2));

    QList<qsizetype> sizes = {10000, 100000, 1000000};
    const benchutil::Options options(args, 0);
    const QString cache = options.cache;
    if (options.size > 0)
        sizes = {options.size};
    QTextStream out(stdout);
    out << "entries   load ms  sort -f ms  load/sort  text MiB  peak MiB  peak/text\n";
    bool ok = true;
    for (const qsizetype n : sizes) {
        const QString folder = generator::cachedDictionary(n, cache);
        const QString plain = QDir(folder).filePath(QStringLiteral("plain.txt"));
        std::vector<double> loads;
        qint64 peakKb = 0;
        for (int run = 0; run < 3; ++run) {
            QProcess child;
            child.start(app.applicationFilePath(), {QStringLiteral("--child-load"), folder});
            child.waitForFinished(-1);
            const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
            if (fields.size() != 4) {
                out << "load failed for " << n << " entries\n";
                return 2;
            }
            loads.push_back(fields.at(0).toDouble());
            peakKb = std::max(peakKb, fields.at(1).toLongLong() - fields.at(2).toLongLong());
        }
        const double load = benchutil::median(loads);
        const double sort = benchutil::timeCommand(QStringLiteral("sort"), {QStringLiteral("-f"), plain},
                                                   {QStringLiteral("LC_ALL=ru_RU.UTF-8")}, benchutil::Output::Discard);
        const double textMiB = utf16TextBytes(plain) / 1048576.0;
        const double peakMiB = peakKb / 1024.0;
        out << QString::asprintf("%7lld  %8.1f  %10.1f  %9.2f  %8.1f  %8.1f  %9.2f\n", static_cast<long long>(n), load,
                                 sort, load / sort, textMiB, peakMiB, peakMiB / textMiB);
        out.flush();
        if (n >= 1000000) {
            ok = ok && load <= sort / 2 && peakMiB < 4 * textMiB;
        }
    }
    out << (ok ? "targets met: load at most half of sort -f, peak under 4x the text\n"
               : "TARGET MISSED at 1,000,000 entries\n");
    return ok ? 0 : 1;
}
