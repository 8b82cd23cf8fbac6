// The full-text search at 100,000 and 1,000,000 entries, for a rare, a medium and a very common
// two-letter text:
//  - the matching alone, next to `grep -ci` of the same text over the unpacked dictionary file;
//  - the whole search with its display in the real main window (offscreen), next to the
//    full-text search of sdcv over the same entries made into a StarDict dictionary;
//  - the time per result block at 100, 10,000 and 100,000 blocks already shown, over batches of
//    blocks in several views;
//  - how long the window goes without handling events during searches of the million entries
//    with tens and hundreds of thousands of hits, and the slowest frame of scrolling through
//    their results from the first to the last and back;
//  - how long an entry whose translation is one unbroken word of a megabyte takes to show.

#include "benchutil.h"
#include "generator.h"
#include "lookup/fulltextsearch.h"
#include "platform/widgets/application.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "platform/widgets/tntrichedit.h"
#include "ui/BilimorU.h"
#include "ui/entryview.h"
#include "ui/searchcontroller.h"
#include "ui/searchview.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProgressBar>
#include <QScrollBar>
#include <QTextStream>
#include <QTimer>

namespace {

const QStringList kTexts = {QStringLiteral("юр"), QStringLiteral("ыр"), QStringLiteral("ка")};
const QStringList kKinds = {QStringLiteral("rare"), QStringLiteral("medium"), QStringLiteral("very common")};

// The entries of a generated dictionary as a StarDict dictionary (made with tabfile), for sdcv.
QString starDict(const QString& folder)
{
    const QString data = QDir(folder).filePath(QStringLiteral("stardict"));
    const QString dic = QDir(data).filePath(QStringLiteral("dic"));
    if (QFileInfo::exists(QDir(dic).filePath(QStringLiteral("bilimor.ifo"))))
        return data;
    QDir().mkpath(dic);
    QFile plain(QDir(folder).filePath(QStringLiteral("plain.txt")));
    QFile tab(QDir(dic).filePath(QStringLiteral("bilimor.tab")));
    if (!plain.open(QIODevice::ReadOnly) || !tab.open(QIODevice::WriteOnly))
        return {};
    for (QByteArray line : plain.readAll().mid(3).split('\n')) {
        const qsizetype bar = line.indexOf('|');
        if (bar < 0)
            continue;
        line[bar] = '\t';
        tab.write(line.left(bar + 1) + line.mid(bar + 1).replace("\t", "\\n") + '\n');
    }
    tab.close();
    QProcess tabfile;
    tabfile.setWorkingDirectory(dic);
    tabfile.start(QStringLiteral("/usr/lib/stardict-tools/tabfile"), {QStringLiteral("bilimor.tab")});
    tabfile.waitForFinished(-1);
    QFile::remove(tab.fileName());
    return data;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 0);
    const QString cache = options.cache;
    // --window: only the searches of the million entries in the window and the megabyte entry.
    const bool windowOnly = options.has(u"--window");
    // --blocks: only the time per result block.
    const bool blocksOnly = options.has(u"--blocks");
    QTextStream out(stdout);
    bool ok = true;

    out << "Matching alone, next to grep -ci (LC_ALL=ru_RU.UTF-8) over the unpacked file:\n";
    out << "entries  text         hits     match ms  grep ms  match/grep\n";
    for (const qsizetype n : {qsizetype(100000), qsizetype(1000000)}) {
        if (windowOnly || blocksOnly)
            break;
        const QString folder = generator::cachedDictionary(n, cache);
        dictionary::DictionaryStore store(folder);
        store.load_dic(true);
        const lookup::SearchIndex index(store.TermList(), store.TranslationList());
        for (qsizetype t = 0; t < kTexts.size(); ++t) {
            std::vector<double> times;
            qsizetype hits = 0;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer timer;
                timer.start();
                const std::vector<bool> found = index.findHits(kTexts[t]);
                times.push_back(timer.nsecsElapsed() / 1e6);
                hits = std::count(found.begin(), found.end(), true);
            }
            const double match = benchutil::median(times);
            const double grep = benchutil::timeCommand(
                QStringLiteral("grep"), {QStringLiteral("-ci"), kTexts[t], QDir(folder).filePath(u"plain.txt"_qs)},
                {QStringLiteral("LC_ALL=ru_RU.UTF-8")});
            out << QString::asprintf("%7lld  %-4s %-7s %7lld  %8.1f  %7.1f  %10.2f\n", static_cast<long long>(n),
                                     qPrintable(kTexts[t]), qPrintable(kKinds[t]), static_cast<long long>(hits), match,
                                     grep, match / grep);
            out.flush();
            ok = ok && match <= grep / 2;
        }
    }

    out << "\nWhole search with its display at 100,000 entries, next to sdcv -n -x '|TEXT':\n";
    if (!windowOnly && !blocksOnly) {
        const QString folder = generator::cachedDictionary(100000, cache);
        const QString data = starDict(folder);
        benchutil::forgetViewerSettings(folder);
        TForm1 form(folder);
        auto* TntEdit1 = benchutil::control<TTntEdit>(form, "TntEdit1");
        auto* SpeedButton2 = benchutil::control<TTntBitBtn>(form, "SpeedButton2");
        auto* TntStatusBar1 = benchutil::control<TTntStatusBar>(form, "TntStatusBar1");
        form.show();
        QCoreApplication::processEvents();
        form.waitForLookupIndexes();
        for (qsizetype t = 0; t < kTexts.size(); ++t) {
            TntEdit1->setText(kTexts[t]);
            const SearchController& search = *form.findChild<SearchController*>();
            // The median of five searches, as sdcv's time is the median of its runs.
            std::vector<double> times;
            for (int run = 0; run < 5; ++run) {
                QElapsedTimer timer;
                timer.start();
                form.SpeedButton2Click(SpeedButton2);
                benchutil::runUntil([&] { return !search.isRunning(); });
                QCoreApplication::processEvents(); // the first paint of the results
                times.push_back(timer.nsecsElapsed() / 1e6);
            }
            const double ours = benchutil::median(times);
            const double sdcv = benchutil::timeCommand(
                QStringLiteral("sdcv"),
                {QStringLiteral("-n"), QStringLiteral("-x"), QStringLiteral("--data-dir"), data, u"|"_qs + kTexts[t]},
                {QStringLiteral("LC_ALL=ru_RU.UTF-8")}, benchutil::Output::Read, 5);
            out << QString::asprintf("%-4s %-12s %-32s  ours %7.0f ms  sdcv %7.0f ms\n", qPrintable(kTexts[t]),
                                     qPrintable(kKinds[t]), qPrintable(TntStatusBar1->panelText(1)), ours, sdcv);
            out.flush();
            ok = ok && ours <= sdcv / 2;
        }
    }

    out << "\nTime per result block, by the number of blocks already shown:\n";
    if (!windowOnly) {
        const QString folder = generator::cachedDictionary(1000000, cache);
        dictionary::DictionaryStore store(folder);
        store.load_dic(true);
        // A block takes about a microsecond, as long as a few reads of the clock, and the time of
        // single blocks varies with what else the machine does. Each figure is the processor time
        // of the window thread for a batch of blocks appended after that many were shown, divided
        // by the batch's size, and the least of many views filled anew: what other programs take
        // of the processor, its caches and its memory only ever adds to a batch's time, so the
        // least is the cost of the blocks themselves, and it holds from run to run where a median
        // follows the machine's load. A batch's time includes what the view's growth costs now
        // and then (a larger array, say), as the user waits for it.
        constexpr qsizetype kBatch = 2000;
        constexpr int kRepetitions = 31;
        const std::vector<qsizetype> shown = {100, 10000, 100000};
        std::vector<std::vector<double>> perBlock(shown.size());
        qsizetype entry = 0;
        // Each block marks what a common two-letter text covers, as a search's results do.
        const lookup::Matcher found(u"ан");
        auto append = [&](TTntRichEdit& view) {
            appendResultBlock(view, store.TermList().at(entry), store.TranslationList().at(entry), found);
            entry = (entry + 7) % store.TermList().count();
        };
        for (int repetition = 0; repetition < kRepetitions; ++repetition) {
            TTntRichEdit view;
            view.resize(410, 277);
            view.show();
            QCoreApplication::processEvents();
            view.setWordWrap(false);
            drawinglock::LockWindowUpdate(&view);
            qsizetype blocks = 0;
            entry = 0;
            for (size_t point = 0; point < shown.size(); ++point) {
                for (; blocks < shown[point]; ++blocks)
                    append(view);
                const double start = benchutil::threadCpuMicroseconds();
                for (qsizetype i = 0; i < kBatch; ++i)
                    append(view);
                perBlock[point].push_back((benchutil::threadCpuMicroseconds() - start) / kBatch);
                blocks += kBatch;
            }
            view.setSelStart(0);
            drawinglock::LockWindowUpdate(nullptr);
        }
        const auto least = [](const std::vector<double>& times) {
            return *std::min_element(times.begin(), times.end());
        };
        const double at100 = least(perBlock[0]);
        const double at10k = least(perBlock[1]);
        const double at100k = least(perBlock[2]);
        out << QString::asprintf("at 100: %.2f us, at 10,000: %.2f us, at 100,000: %.2f us (processor time of the "
                                 "next %lld blocks, the least of %d views)\n",
                                 at100, at10k, at100k, static_cast<long long>(kBatch), kRepetitions);
        out.flush();
        ok = ok && at100k <= 1.2 * at100;
    }

    out << "\nSearches of the million entries in the real window, then scrolling through the results:\n";
    if (!blocksOnly) {
        const QString folder = generator::cachedDictionary(1000000, cache);
        benchutil::forgetViewerSettings(folder);
        TForm1 form(folder);
        auto* TntEdit1 = benchutil::control<TTntEdit>(form, "TntEdit1");
        auto* SpeedButton2 = benchutil::control<TTntBitBtn>(form, "SpeedButton2");
        auto* TntStatusBar1 = benchutil::control<TTntStatusBar>(form, "TntStatusBar1");
        auto* perevod = benchutil::control<TTntRichEdit>(form, "perevod");
        form.show();
        QCoreApplication::processEvents();
        form.waitForLookupIndexes();
        for (const QString& text : {kTexts[1], QStringLiteral("ан"), kTexts[2]}) {
            // A timer that wants to run every 10 ms tells how long events wait during the search
            // and its first paint.
            QElapsedTimer sinceTick;
            double longestWait = 0;
            int ticks = 0;
            QTimer tick;
            tick.setInterval(10);
            QString longestAt; // where the search was then: its progress, or after it
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const double wait = sinceTick.nsecsElapsed() / 1e6;
                if (wait > longestWait) {
                    longestWait = wait;
                    const auto bars = TntStatusBar1->findChildren<QProgressBar*>();
                    longestAt = bars.isEmpty() ? QStringLiteral("after the search")
                                               : QStringLiteral("at %1%").arg(bars.first()->value());
                }
                sinceTick.restart();
                ++ticks;
            });
            TntEdit1->setText(text);
            const SearchController& search = *form.findChild<SearchController*>();
            int progressShown = 0;
            const QMetaObject::Connection counting =
                QObject::connect(&search, &SearchController::progressed, [&] { ++progressShown; });
            QElapsedTimer timer;
            timer.start();
            sinceTick.start();
            tick.start();
            form.SpeedButton2Click(SpeedButton2);
            benchutil::runUntil([&] { return !search.isRunning(); });
            QObject::disconnect(counting);
            QElapsedTimer painting;
            painting.start();
            QCoreApplication::processEvents(); // the first paint of the results
            const double firstPaint = painting.nsecsElapsed() / 1e6;
            if (sinceTick.nsecsElapsed() / 1e6 > longestWait) {
                longestWait = sinceTick.nsecsElapsed() / 1e6;
                longestAt = QStringLiteral("at the first paint");
            }
            tick.stop();
            const double total = timer.nsecsElapsed() / 1e6;

            // Scrolling: the scroll bar dragged from the first result to the last and back in 200
            // steps each, every step painted at once.
            QScrollBar* bar = perevod->verticalScrollBar();
            double slowest = 0;
            auto frame = [&](int value) {
                QElapsedTimer one;
                one.start();
                bar->setValue(value);
                perevod->viewport()->repaint();
                slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
            };
            constexpr int kSteps = 200;
            for (int step = 0; step <= kSteps; ++step)
                frame(int(qint64(bar->maximum()) * step / kSteps));
            const int lastTop = perevod->firstVisibleLine();
            for (int step = kSteps; step >= 0; --step)
                frame(int(qint64(bar->maximum()) * step / kSteps));
            out << QString::asprintf(
                "%s: %.0f ms, progress shown %d times, events handled %d times, longest wait "
                "for events %.0f ms (%s), the first paint %.0f ms; scrolling to line %d of %d and back, slowest "
                "frame %.1f ms\n",
                qPrintable(TntStatusBar1->panelText(1)), total, progressShown, ticks, longestWait,
                qPrintable(longestAt), firstPaint, lastTop, perevod->LinesCount(), slowest);
            out.flush();
            ok = ok && longestWait <= 50 && slowest <= 50;
        }
    }

    out << "\nAn entry whose translation is one unbroken word of a megabyte:\n";
    if (!blocksOnly) {
        TTntRichEdit view;
        view.resize(410, 277);
        view.show();
        QCoreApplication::processEvents();
        const QString word(1 << 20, QChar(u'ж'));
        QElapsedTimer timer;
        timer.start();
        showEntry(view, u"Сөз", word);
        view.viewport()->repaint();
        const double shown = timer.nsecsElapsed() / 1e6;
        timer.restart();
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
        view.viewport()->repaint();
        const double middle = timer.nsecsElapsed() / 1e6;
        out << QString::asprintf("shown in %.0f ms, its middle in %.0f ms more\n", shown, middle);
        ok = ok && shown + middle <= 1000;
    }

    out << (ok ? "targets met\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}
