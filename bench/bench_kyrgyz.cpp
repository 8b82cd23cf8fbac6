// The Kyrgyz→Russian list at 1,000,000 entries:
//  - its build next to the load of the Russian list (target: at most half of it), each timed in a
//    fresh process, the median of three;
//  - the peak memory of a process that holds the dictionary with every index, the Kyrgyz list and
//    the word forms among them, next to the size of the dictionary's text in UTF-16 (target: at
//    most 2.5 times);
//  - in the real main window (offscreen): switching the direction both ways (target: under
//    100 ms), and 200 headwords typed letter by letter into the lookup edit in the Kyrgyz list,
//    the lookup alone per keystroke (target: a median of 0.1 ms) and the change handler.

#include "benchutil.h"
#include "dictionary/dictionarystore.h"
#include "generator.h"
#include "lookup/indexeddictionary.h"
#include "lookup/reverselist.h"
#include "platform/collation.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTextStream>

#include <cstdio>

namespace {

// In the child: "load-ms build-ms": the Russian list loaded, then the Kyrgyz list built from it.
int timeOnce(const QString& folder)
{
    dictionary::DictionaryStore store(folder);
    QElapsedTimer timer;
    timer.start();
    store.load_dic(true);
    const double load = timer.nsecsElapsed() / 1e6;
    const Collation& kyrgyz = Collation::kyrgyz(); // made once per process, before any build
    timer.restart();
    const lookup::ReverseList list(*store.dictionary(), kyrgyz);
    const double build = timer.nsecsElapsed() / 1e6;
    printf("%.1f %.1f %lld\n", load, build, static_cast<long long>(list.count()));
    return 0;
}

// In the child: "peak-kB baseline-kB": the dictionary loaded as the viewer loads it, with every
// index and the word forms ready.
int holdEverything(const QString& folder)
{
    const qint64 baseline = benchutil::statusKb("VmRSS");
    lookup::IndexedDictionary indexed(folder);
    indexed.load(true);
    indexed.waitForIndexes();
    indexed.waitForWordForms();
    const bool built = indexed.readyIndexes() != nullptr;
    printf("%lld %lld %d\n", benchutil::statusKb("VmHWM"), static_cast<long long>(baseline), built ? 1 : 0);
    return 0;
}

QList<QByteArray> child(const QString& program, const QString& mode, const QString& folder)
{
    QProcess process;
    process.start(program, {mode, folder});
    process.waitForFinished(-1);
    return process.readAllStandardOutput().trimmed().split(' ');
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && qstrcmp(argv[1], "--child-time") == 0) {
        QCoreApplication app(argc, argv);
        return timeOnce(QString::fromLocal8Bit(argv[2]));
    }
    if (argc == 3 && qstrcmp(argv[1], "--child-hold") == 0) {
        QCoreApplication app(argc, argv);
        return holdEverything(QString::fromLocal8Bit(argv[2]));
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 1000000);
    const QString folder = generator::cachedDictionary(options.size, options.cache);
    QTextStream out(stdout);
    bool ok = true;

    // The build next to the load, each the median of three fresh processes.
    std::vector<double> loads;
    std::vector<double> builds;
    qsizetype headwords = 0;
    for (int run = 0; run < 3; ++run) {
        const QList<QByteArray> fields = child(app.applicationFilePath(), u"--child-time"_qs, folder);
        if (fields.size() != 3) {
            out << "the timing run failed\n";
            return 2;
        }
        loads.push_back(fields.at(0).toDouble());
        builds.push_back(fields.at(1).toDouble());
        headwords = fields.at(2).toLongLong();
    }
    const double load = benchutil::median(loads);
    const double build = benchutil::median(builds);
    const bool buildOk = build <= load / 2;
    out << QString::asprintf("Kyrgyz list: %lld headwords built in %.0f ms; the Russian list loads in %.0f ms: "
                             "%.2fx (target at most 0.5x)%s\n",
                             static_cast<long long>(headwords), build, load, build / load,
                             buildOk ? "" : "  TARGET MISSED");
    ok = ok && buildOk;

    // The peak of a process that holds it all.
    const QList<QByteArray> held = child(app.applicationFilePath(), u"--child-hold"_qs, folder);
    if (held.size() != 3 || held.at(2) != "1") {
        out << "the indexes could not be built\n";
        return 2;
    }
    const double peakMiB = (held.at(0).toLongLong() - held.at(1).toLongLong()) / 1024.0;
    const double textMiB = benchutil::utf16TextBytes(QDir(folder).filePath(u"plain.txt"_qs)) / 1048576.0;
    const bool memoryOk = peakMiB <= 2.5 * textMiB;
    out << QString::asprintf("peak memory with every index: %.0f MiB for %.0f MiB of text: %.2fx (target at most "
                             "2.5x)%s\n",
                             peakMiB, textMiB, peakMiB / textMiB, memoryOk ? "" : "  TARGET MISSED");
    ok = ok && memoryOk;

    // The window: switching, then typing in the Kyrgyz list.
    benchutil::forgetViewerSettings(folder);
    TForm1 form(folder);
    form.show();
    QCoreApplication::processEvents();
    form.waitForLookupIndexes();
    QCoreApplication::processEvents();
    auto* b_dir = benchutil::control<TSpeedButton>(form, "b_dir");
    auto* vords = benchutil::control<TTntListBox>(form, "vords");
    auto* TntEdit1 = benchutil::control<TTntEdit>(form, "TntEdit1");
    if (form.KyrgyzList())
        b_dir->click(); // a direction left by an earlier run
    TntEdit1->setText(u"Закон"_qs);
    QCoreApplication::processEvents();
    std::vector<double> switches;
    QElapsedTimer timer;
    for (int run = 0; run < 6; ++run) {
        timer.start();
        b_dir->click();
        QCoreApplication::processEvents();
        switches.push_back(timer.nsecsElapsed() / 1e6);
    }
    const double worstSwitch = *std::max_element(switches.begin(), switches.end());
    const bool switchOk = worstSwitch < 100;
    out << QString::asprintf("switching the direction, with the list and the lookup of the edit's text: median "
                             "%.1f ms, worst %.1f ms (target under 100 ms)%s\n",
                             benchutil::median(switches), worstSwitch, switchOk ? "" : "  TARGET MISSED");
    ok = ok && switchOk;

    if (!form.KyrgyzList())
        b_dir->click();
    QCoreApplication::processEvents();
    const lookup::ReverseList& list = form.dictionary().readyIndexes()->kyrgyz;
    constexpr int kHeadwords = 200;
    std::vector<double> alone;
    std::vector<double> handler;
    int found = 0;
    for (int t = 0; t < kHeadwords; ++t) {
        const QString headword = list.headwords().strings((list.count() / kHeadwords) * t + 7 * t % 97);
        TntEdit1->setText(QString());
        QCoreApplication::processEvents();
        for (qsizetype k = 1; k <= headword.size(); ++k) {
            const QString typed = headword.first(k);
            timer.restart();
            list.lookUp(typed);
            alone.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            TntEdit1->setText(typed);
            handler.push_back(timer.nsecsElapsed() / 1e6);
            QCoreApplication::processEvents();
        }
        if (vords->ItemIndex() >= 0 && vords->item(vords->ItemIndex()).compare(headword, Qt::CaseInsensitive) == 0)
            ++found;
    }
    const auto report = [&out](const char* what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        out << QString::asprintf("%-24s median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", what,
                                 values[values.size() / 2], values[values.size() * 99 / 100], values.back());
    };
    out << "keystrokes: " << alone.size() << ", headwords typed: " << kHeadwords << ", found and selected: " << found
        << "\n";
    report("Kyrgyz lookup alone:", alone);
    report("change handler:", handler);
    const bool typingOk = benchutil::median(alone) <= 0.1 && found == kHeadwords;
    ok = ok && typingOk;
    out << (ok ? "targets met\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}
