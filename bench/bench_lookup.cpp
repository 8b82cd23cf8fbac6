// Typing in the lookup edit at 1,000,000 entries: each of 200 terms of the dictionary typed
// letter by letter into the real main window (offscreen), one keystroke at a time. Reports the
// time of the change handler per keystroke (median, 99th percentile, worst), and the same with
// the repaint that follows it; and checks that the one-pass narrowing gives what the passes of
// the plain algorithm give, keystroke by keystroke, for a share of the terms.

#include "benchutil.h"
#include "generator.h"
#include "lookup/incrementallookup.h"
#include "lookup/prefixindex.h"
#include "lookupreference.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QDir>
#include <QTextStream>

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 1000000);
    const qsizetype n = options.size;
    const QString cache = options.cache;
    const bool check = !options.has(u"--no-check");
    QTextStream out(stdout);

    const QString folder = generator::cachedDictionary(n, cache);
    QElapsedTimer timer;
    timer.start();
    benchutil::forgetViewerSettings(folder);
    TForm1 form(folder);
    auto* vords = benchutil::control<TTntListBox>(form, "vords");
    auto* TntEdit1 = benchutil::control<TTntEdit>(form, "TntEdit1");
    const double created = timer.nsecsElapsed() / 1e6;
    form.show();
    QCoreApplication::processEvents();
    // The lookup's indexes are built on other threads while the splash is up.
    timer.restart();
    form.waitForLookupIndexes();
    const double indexes = timer.nsecsElapsed() / 1e6;
    out << "entries: " << vords->count() << ", main window created in " << QString::number(created, 'f', 0)
        << " ms; its lookup indexes ready " << QString::number(indexes, 'f', 0) << " ms later\n";

    const TTntStringList& terms = form.store().TermList();
    constexpr int kTerms = 200;
    std::vector<double> handler;
    std::vector<double> withRepaint;
    std::vector<double> searchAlone;
    const auto findExact = [&form](QStringView text) { return form.dictionary().findExact(text); };
    const dictionary::LetterSections& letters = form.store().letterSections();
    const lookup::PrefixIndex prefixIndex(terms);
    const lookup::Narrow byIndex = [&](int c, int d, QStringView n) { return prefixIndex.narrow(c, d, n); };
    const lookup::FindExact wholeByIndex = [&](QStringView text) { return prefixIndex.findWhole(text); };
    const lookup::Narrow byPasses = [&](int c, int d, QStringView n) {
        return lookup::reference::narrowByPasses(terms, c, d, n);
    };
    int found = 0;
    int checked = 0;
    int disagreements = 0;
    int meant = 0; // keystrokes where the window selected what the user meant
    for (int t = 0; t < kTerms; ++t) {
        const QString term = terms.strings((terms.count() / kTerms) * t + 7 * t % 97);
        TntEdit1->setText(QString());
        QCoreApplication::processEvents();
        for (qsizetype k = 1; k <= term.size(); ++k) {
            const QString typed = term.first(k);
            timer.restart();
            lookup::lookUp(typed, terms, letters, findExact, byIndex, wholeByIndex);
            searchAlone.push_back(timer.nsecsElapsed() / 1e6);
            timer.restart();
            TntEdit1->setText(typed);
            const double h = timer.nsecsElapsed() / 1e6;
            QCoreApplication::processEvents();
            handler.push_back(h);
            withRepaint.push_back(timer.nsecsElapsed() / 1e6);

            if (check && t % 10 == 0) {
                // The plain algorithm, narrowing pass by pass, on the same keystroke.
                const lookup::Result fast = lookup::lookUp(typed, terms, letters, findExact, byIndex, wholeByIndex);
                const lookup::Result plain = lookup::lookUp(typed, terms, letters, findExact, byPasses);
                ++checked;
                if (fast.step != plain.step || fast.index != plain.index || fast.exact != plain.exact)
                    ++disagreements;
                // And the window went where the plain algorithm says, or, where that selects
                // nothing, to what the user meant (a beginning of a term that is an inflected
                // form of another, say).
                const lookup::Result owned = form.dictionary().lookUp(typed);
                if (owned.step == lookup::Result::Step::Meant) {
                    ++meant;
                    if (plain.step != lookup::Result::Step::Narrowed || plain.exact ||
                        vords->ItemIndex() != owned.index)
                        ++disagreements;
                } else {
                    const bool selects = plain.step == lookup::Result::Step::WholeTerm || plain.exact;
                    if (selects && vords->ItemIndex() != plain.index)
                        ++disagreements;
                    if (plain.step == lookup::Result::Step::Narrowed && !plain.exact &&
                        (vords->ItemIndex() != -1 || vords->topIndex() > plain.index))
                        ++disagreements;
                }
            }
        }
        if (vords->ItemIndex() >= 0 && vords->item(vords->ItemIndex()).compare(term, Qt::CaseInsensitive) == 0)
            ++found;
    }

    auto report = [&out](const char* what, std::vector<double> values) {
        std::sort(values.begin(), values.end());
        out << QString::asprintf("%-28s median %.3f ms, 99th percentile %.3f ms, worst %.3f ms\n", what,
                                 values[values.size() / 2], values[values.size() * 99 / 100], values.back());
    };
    out << "keystrokes: " << handler.size() << ", terms typed: " << kTerms << ", found and selected: " << found << "\n";
    report("search alone:", searchAlone);
    report("change handler:", handler);
    report("handler and repaint:", withRepaint);
    out << "narrowing checked against the plain passes on " << checked << " keystrokes: " << disagreements
        << " disagreements (on " << meant << " of them the window selected what the user meant)\n";
    std::sort(handler.begin(), handler.end());
    const bool ok = handler.back() < 16.0 && handler[handler.size() / 2] < 1.0 && disagreements == 0 && found == kTerms;
    out << (ok ? "targets met: worst under 16 ms, median under 1 ms, same results\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}
