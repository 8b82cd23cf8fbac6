// Starting the viewer on a dictionary of 1,000,000 entries (offscreen): the time from the start
// of the program to the main window shown and painted (the splash keeps it back at least two
// seconds), the creation of the main window (its load included), the load alone, and how long
// the list takes to go to its end and paint there.

#include "benchutil.h"
#include "generator.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "ui/BilimorU.h"
#include "ui/startup.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 1000000);
    const qsizetype n = options.size;
    const QString cache = options.cache;
    const QString folder = generator::cachedDictionary(n, cache);
    const double generated = sinceStart.nsecsElapsed() / 1e6;

    double creation = 0;
    const auto form = startBilimor([&] {
        QElapsedTimer timer;
        timer.start();
        benchutil::forgetViewerSettings(folder);
        auto window = std::make_unique<TForm1>(folder);
        creation = timer.nsecsElapsed() / 1e6;
        return window;
    });
    benchutil::runUntil([&] { return form->isVisible(); });
    QCoreApplication::processEvents();
    const double shown = sinceStart.nsecsElapsed() / 1e6 - generated;

    // The End key in the list: the selection goes to the last term, which is shown.
    auto* vords = benchutil::control<TTntListBox>(*form, "vords");
    QElapsedTimer timer;
    timer.start();
    vords->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::NoModifier);
    QCoreApplication::sendEvent(vords, &end);
    QCoreApplication::processEvents();
    const double toEnd = timer.nsecsElapsed() / 1e6;
    const bool atEnd = vords->ItemIndex() == vords->count() - 1;

    dictionary::DictionaryStore store(folder);
    timer.restart();
    store.load_dic(true);
    const double load = timer.nsecsElapsed() / 1e6;

    QTextStream out(stdout);
    out << "entries: " << vords->count() << "\n";
    out << QString::asprintf("start to main window shown:  %.0f ms (the splash stays at least 2000 ms)\n", shown);
    out << QString::asprintf("main window created in:      %.0f ms\n", creation);
    out << QString::asprintf("load alone:                  %.0f ms\n", load);
    out << QString::asprintf("End key, list at its end:    %.1f ms%s\n", toEnd, atEnd ? "" : " (NOT at the end)");
    return atEnd ? 0 : 1;
}
