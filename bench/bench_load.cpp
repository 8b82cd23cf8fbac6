// The whole load of a dictionary (read, unscramble, decode, sort, merge, build the entries and
// the index) at 10,000, 100,000 and 1,000,000 entries, next to `sort -f` of the same lines
// under ru_RU.UTF-8, and the load's peak memory next to the size of the text in UTF-16. Then the
// load of a user terms file of a million lines, next to that of the dictionary of a million.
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
#include <optional>

namespace {

// In the child: load once and print "milliseconds peak-kB baseline-kB".
int loadOnce(const QString& folder)
{
    const qint64 baseline = benchutil::statusKb("VmRSS");
    dictionary::DictionaryStore store(folder);
    QElapsedTimer timer;
    timer.start();
    const dictionary::LoadResult result = store.load_dic(true);
    const double ms = timer.nsecsElapsed() / 1e6;
    for (const dictionary::LoadMessage& message : result.messages)
        fprintf(stderr, "%s\n", qPrintable(message.text));
    printf("%.1f %lld %lld %lld\n", ms, benchutil::statusKb("VmHWM"), static_cast<long long>(baseline),
           static_cast<long long>(store.count()));
    return 0;
}

// The median time of `runs` loads of a folder, each in a fresh process, the highest peak of
// memory above the process's baseline, and the entries loaded.
struct Loads
{
    double milliseconds = 0;
    qint64 peakKb = 0;
    qsizetype entries = 0;
};

std::optional<Loads> loadRuns(const QString& program, const QString& folder, int runs = 3)
{
    Loads loads;
    std::vector<double> times;
    for (int run = 0; run < runs; ++run) {
        QProcess child;
        child.start(program, {QStringLiteral("--child-load"), folder});
        child.waitForFinished(-1);
        const QList<QByteArray> fields = child.readAllStandardOutput().trimmed().split(' ');
        if (fields.size() != 4)
            return std::nullopt;
        times.push_back(fields.at(0).toDouble());
        loads.peakKb = std::max(loads.peakKb, fields.at(1).toLongLong() - fields.at(2).toLongLong());
        loads.entries = fields.at(3).toLongLong();
    }
    loads.milliseconds = benchutil::median(times);
    return loads;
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
    double millionLoad = 0;
    for (const qsizetype n : sizes) {
        const QString folder = generator::cachedDictionary(n, cache);
        const QString plain = QDir(folder).filePath(QStringLiteral("plain.txt"));
        const std::optional<Loads> loads = loadRuns(app.applicationFilePath(), folder);
        if (!loads) {
            out << "load failed for " << n << " entries\n";
            return 2;
        }
        const double load = loads->milliseconds;
        const double sort = benchutil::timeCommand(QStringLiteral("sort"), {QStringLiteral("-f"), plain},
                                                   {QStringLiteral("LC_ALL=ru_RU.UTF-8")}, benchutil::Output::Discard);
        const double textMiB = benchutil::utf16TextBytes(plain) / 1048576.0;
        const double peakMiB = loads->peakKb / 1024.0;
        out << QString::asprintf("%7lld  %8.1f  %10.1f  %9.2f  %8.1f  %8.1f  %9.2f\n", static_cast<long long>(n), load,
                                 sort, load / sort, textMiB, peakMiB, peakMiB / textMiB);
        out.flush();
        if (n >= 1000000) {
            millionLoad = load;
            ok = ok && load <= sort / 2 && peakMiB < 4 * textMiB;
        }
    }
    out << (ok ? "targets met: load at most half of sort -f, peak under 4x the text\n"
               : "TARGET MISSED at 1,000,000 entries\n");

    // A user terms file of a million lines (beside the dictionary of 10,000 entries), next to the
    // dictionary of a million entries. The two loads take turns, five of each, so that whatever
    // else the machine does weighs on both alike, and the medians are compared.
    if (millionLoad > 0) {
        constexpr qsizetype kUserLines = 1000000;
        constexpr int kTurns = 5;
        const QString userFolder = generator::cachedUserTerms(kUserLines, cache);
        const QString millionFolder = generator::cachedDictionary(1000000, cache);
        std::vector<double> userTimes;
        std::vector<double> dictionaryTimes;
        for (int turn = 0; turn < kTurns; ++turn) {
            const std::optional<Loads> user = loadRuns(app.applicationFilePath(), userFolder, 1);
            const std::optional<Loads> dictionary = loadRuns(app.applicationFilePath(), millionFolder, 1);
            if (!user || user->entries < kUserLines || !dictionary) {
                out << "load failed for the user terms file\n";
                return 2;
            }
            userTimes.push_back(user->milliseconds);
            dictionaryTimes.push_back(dictionary->milliseconds);
        }
        const double userLoad = benchutil::median(userTimes);
        const double dictionaryLoad = benchutil::median(dictionaryTimes);
        const bool userOk = userLoad <= 2 * dictionaryLoad;
        out << QString::asprintf("user terms: %lld lines load in %.1f ms, %.2fx the dictionary of a million "
                                 "entries (%.1f ms; medians of %d loads of each, in turns)\n",
                                 static_cast<long long>(kUserLines), userLoad, userLoad / dictionaryLoad,
                                 dictionaryLoad, kTurns)
            << (userOk ? "target met: at most twice the dictionary's load\n"
                       : "TARGET MISSED: more than twice the dictionary's load\n");
        ok = ok && userOk;
    }
    return ok ? 0 : 1;
}
