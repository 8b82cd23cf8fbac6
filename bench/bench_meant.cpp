// Finding what the user meant, at 1,000,000 entries:
//  - running text typed letter by letter into the real main window (offscreen), its words
//    inflected so that most of them select no term as they stand and go through their forms: the
//    change handler per keystroke (targets: a median of 0.2 ms, a worst of 16 ms);
//  - the terms offered for 200 mistyped terms (target: under 50 ms each);
//  - the build of the typo index next to that of the other indexes (target: at most half their
//    time), each built alone on one thread;
//  - reducing 100,000 words to their dictionary forms next to `hunspell -d ru_RU -s` over the same
//    words (target: no slower).

#include "benchutil.h"
#include "generator.h"
#include "lookup/exactsearchindex.h"
#include "lookup/fulltextsearch.h"
#include "lookup/prefixindex.h"
#include "lookup/typoindex.h"
#include "lookup/wordforms.h"
#include "platform/widgets/edits.h"
#include "platform/widgets/listbox.h"
#include "ui/BilimorU.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// Endings that inflect most Russian nouns and adjectives: a word with one of them is mostly no
// term, and some of its forms are.
const QStringList kEndings = {u"а"_qs, u"ов"_qs, u"ами"_qs, u"ого"_qs, u"ой"_qs, u"ом"_qs, u"е"_qs, u"ы"_qs};

QString mistyped(const QString& term, QRandomGenerator& random)
{
    QString typo = term;
    const auto at = static_cast<qsizetype>(random.bounded(int(term.size() - 1)) + 1);
    switch (random.bounded(3)) {
    case 0:
        typo.remove(at, 1);
        break;
    case 1:
        typo[at] = QChar(u'а' + random.bounded(32));
        break;
    default:
        if (at + 1 < typo.size())
            std::swap(typo[at], typo[at + 1]);
        break;
    }
    return typo;
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const benchutil::Options options(app.arguments(), 1000000);
    QTextStream out(stdout);
    if (lookup::findRussianHunspell().isEmpty()) {
        out << "no Russian Hunspell dictionary: bench/run installs hunspell-ru\n";
        return 2;
    }
    const QString folder = generator::cachedDictionary(options.size, options.cache);
    bool ok = true;

    benchutil::forgetViewerSettings(folder);
    TForm1 form(folder);
    auto* TntEdit1 = benchutil::control<TTntEdit>(form, "TntEdit1");
    auto* vords = benchutil::control<TTntListBox>(form, "vords");
    form.show();
    QCoreApplication::processEvents();
    form.waitForLookupIndexes();
    form.dictionary().waitForWordForms();
    const TTntStringList& terms = form.store().TermList();
    out << "entries: " << terms.count() << "\n";

    // Running text: words of single-word terms, inflected.
    QRandomGenerator random(20261214);
    QStringList words;
    for (int i = 0; words.size() < 300; ++i) {
        const QString term = terms.strings(random.bounded(int(terms.count())));
        if (term.contains(u' ') || term.size() < 4)
            continue;
        words.append(term.toLower() + kEndings.at(i % kEndings.size()));
    }
    std::vector<double> handler;
    int meant = 0;
    QElapsedTimer timer;
    for (const QString& word : std::as_const(words)) {
        TntEdit1->setText(QString());
        QCoreApplication::processEvents();
        for (qsizetype k = 1; k <= word.size(); ++k) {
            timer.restart();
            TntEdit1->setText(word.first(k));
            handler.push_back(timer.nsecsElapsed() / 1e6);
        }
        meant += vords->ItemIndex() >= 0 ? 1 : 0;
        QCoreApplication::processEvents();
    }
    std::sort(handler.begin(), handler.end());
    const double median = handler[handler.size() / 2];
    const double worst = handler.back();
    out << QString::asprintf("typing %lld inflected words (%lld keystrokes, %d select a term): change handler median "
                             "%.3f ms, 99th percentile %.3f ms, worst %.3f ms\n",
                             static_cast<long long>(words.size()), static_cast<long long>(handler.size()), meant,
                             median, handler[handler.size() * 99 / 100], worst);
    ok = ok && median <= 0.2 && worst <= 16;

    // The terms offered for mistyped terms, and of that the typo index alone.
    std::vector<double> offering;
    std::vector<double> byIndex;
    const auto indexes = form.dictionary().readyIndexes();
    int offeredTheTerm = 0;
    for (int i = 0; offering.size() < 200; ++i) {
        const int index = random.bounded(int(terms.count()));
        const QString term = terms.strings(index);
        if (term.size() < 6)
            continue;
        const QString typo = mistyped(term, random);
        timer.restart();
        indexes->typo.near(typo, 8);
        byIndex.push_back(timer.nsecsElapsed() / 1e6);
        timer.restart();
        const std::vector<lookup::NearTerm> near = form.dictionary().suggestions(typo);
        offering.push_back(timer.nsecsElapsed() / 1e6);
        for (const lookup::NearTerm& n : near)
            offeredTheTerm += terms.at(n.index) == term ? 1 : 0;
    }
    std::sort(offering.begin(), offering.end());
    std::sort(byIndex.begin(), byIndex.end());
    out << QString::asprintf("terms offered for 200 mistyped terms: median %.1f ms, worst %.1f ms (the typo index "
                             "alone: median %.1f ms, worst %.1f ms); the term itself among them %d times\n",
                             offering[offering.size() / 2], offering.back(), byIndex[byIndex.size() / 2],
                             byIndex.back(), offeredTheTerm);
    ok = ok && offering.back() < 50;

    // The indexes, each built alone.
    const auto timeOf = [&timer](const auto& build) {
        timer.restart();
        build();
        return timer.nsecsElapsed() / 1e6;
    };
    const TTntStringList& translations = form.store().TranslationList();
    const double exact = timeOf([&] { lookup::ExactSearchIndex index(terms); });
    const double prefix = timeOf([&] { lookup::PrefixIndex index(terms); });
    const double search = timeOf([&] { lookup::SearchIndex index(terms, translations); });
    const double typo = timeOf([&] { lookup::TypoIndex index(terms); });
    const double others = exact + prefix + search;
    out << QString::asprintf("index builds: whole terms %.0f ms, narrowing %.0f ms, full-text search %.0f ms, typos "
                             "%.0f ms (%.2fx the others)\n",
                             exact, prefix, search, typo, typo / others);
    ok = ok && typo <= others / 2;

    // Reducing 100,000 words, next to hunspell -s over the same words.
    const QStringList all = generator::russianWords();
    QStringList hundredThousand;
    for (int i = 0; hundredThousand.size() < 100000; ++i)
        hundredThousand.append(all.at(i % all.size()) + (i % 3 == 0 ? QString() : kEndings.at(i % kEndings.size())));
    QTemporaryDir dir;
    QFile list(dir.filePath(u"words.txt"_qs));
    if (!list.open(QIODevice::WriteOnly))
        return 2;
    list.write(hundredThousand.join(u'\n').toUtf8() + '\n');
    list.close();
    const lookup::WordForms forms;
    qsizetype lemmas = 0;
    const double ours = timeOf([&] {
        for (const QString& word : std::as_const(hundredThousand))
            lemmas += forms.lemmas(word).size();
    });
    const double hunspell =
        benchutil::timeCommand(u"sh"_qs, {u"-c"_qs, u"hunspell -d ru_RU -s < \"$1\""_qs, u"sh"_qs, list.fileName()}, {},
                               benchutil::Output::Discard);
    out << QString::asprintf("reducing 100,000 words: %.0f ms (%lld forms), hunspell -d ru_RU -s %.0f ms (%.2fx)\n",
                             ours, static_cast<long long>(lemmas), hunspell, ours / hunspell);
    ok = ok && ours <= hunspell;

    out << (ok ? "targets met\n" : "TARGET MISSED\n");
    return ok ? 0 : 1;
}
