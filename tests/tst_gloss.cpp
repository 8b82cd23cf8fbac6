// The glossary of a whole text: the terms of the list that occur in it, inflected or not, the
// longest where terms overlap, with how often each occurs and how it first stood there.

#include "checks.h"
#include "lookup/exactsearchindex.h"
#include "lookup/gloss.h"
#include "lookup/indexeddictionary.h"
#include "lookup/wordforms.h"
#include "testfiles.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace testfiles;

namespace {

// A folder with a dictionary of these entries (and fillers, so that it is not too short to load
// quietly), loaded as the window loads it, its indexes and word forms ready.
struct Loaded
{
    explicit Loaded(const QStringList& entries, const QString& dictionaryFile = {})
    {
        if (dictionaryFile.isEmpty())
            writeDictionary(dir.path(), entries + fillerEntries(100));
        else
            STOP_UNLESS(QFile::copy(dictionaryFile, dir.filePath(u"Bilimor.dic"_qs)));
        dictionary = std::make_unique<lookup::IndexedDictionary>(dir.path());
        dictionary->load(true);
        dictionary->waitForIndexes();
        dictionary->waitForWordForms();
    }

    const TTntStringList& terms() const { return dictionary->dictionary().TermList(); }

    QTemporaryDir dir;
    std::unique_ptr<lookup::IndexedDictionary> dictionary;
};

const QStringList kEntries = {
    u"Закон|мыйзам"_qs,
    u"Законодательство|мыйзамдар"_qs,
    u"Кодекс|кодекс"_qs,
    u"Уголовный кодекс|кылмыш-жаза кодекси"_qs,
    u"Налоговый кодекс|салык кодекси"_qs,
    u"Кодекс Кыргызской Республики|Кыргыз Республикасынын кодекси"_qs,
    u"Кыргызская Республика|Кыргыз Республикасы"_qs,
    u"Орган местного самоуправления|жергиликтүү өз алдынча башкаруу органы"_qs,
    u"Заработная плата|эмгек акы"_qs,
    u"Уголовно-процессуальный кодекс|кылмыш-жаза процесстик кодекс"_qs,
    u"Северо-запад|түндүк-батыш"_qs,
    u"Ёлка|карагай"_qs,
    u"Все|бардыгы"_qs,
    u"Всё|баары"_qs,
    u"Налог|салык"_qs,
};

// A glossary as "term count first form" lines, in its order.
QStringList shown(const std::vector<lookup::GlossTerm>& found, const TTntStringList& terms)
{
    QStringList lines;
    for (const lookup::GlossTerm& term : found)
        lines.append(u"%1 %2 %3"_qs.arg(terms.at(term.index)).arg(term.count).arg(term.firstForm));
    return lines;
}

// Whole terms as the list's search finds them by going through it: letter case aside, then е and
// ё as one letter.
lookup::FindExact byScan(const TTntStringList& terms)
{
    return [&terms](QStringView text) {
        const int found = lookup::ExactSearchIndex::findByScan(terms, text);
        return found != -1 ? found : lookup::findWholeYoAsYe(terms, text);
    };
}

bool inListOrder(const std::vector<lookup::GlossTerm>& found)
{
    return std::is_sorted(found.begin(), found.end(),
                          [](const lookup::GlossTerm& a, const lookup::GlossTerm& b) { return a.index <= b.index; });
}

} // namespace

class TestGloss : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void glossary_data();
    void glossary();
    void withoutForms_data();
    void withoutForms();
    void beforeTheIndexesAreReady();
    void bundledDictionary_data();
    void bundledDictionary();
};

void TestGloss::initTestCase()
{
    if (lookup::findRussianHunspell().isEmpty())
        QFAIL("The Russian Hunspell dictionary (hunspell-ru) is not installed: ./scripts/test installs it.");
}

void TestGloss::glossary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // "term count first form", in any order

    QTest::addRow("a word inflected") << u"законами и законов"_qs << QStringList{u"Закон 2 законами"_qs};
    QTest::addRow("a phrase inflected") << u"нормы уголовного кодекса"_qs
                                        << QStringList{u"Уголовный кодекс 1 уголовного кодекса"_qs};
    QTest::addRow("a phrase of three words")
        << u"с органами местного самоуправления"_qs
        << QStringList{u"Орган местного самоуправления 1 органами местного самоуправления"_qs};
    QTest::addRow("an adjective of another gender")
        << u"заработную плату"_qs << QStringList{u"Заработная плата 1 заработную плату"_qs};
    QTest::addRow("letter case aside") << u"УГОЛОВНЫЙ КОДЕКС"_qs
                                       << QStringList{u"Уголовный кодекс 1 УГОЛОВНЫЙ КОДЕКС"_qs};
    QTest::addRow("the longest term wins")
        << u"Уголовный кодекс и кодекс"_qs
        << QStringList{u"Уголовный кодекс 1 Уголовный кодекс"_qs, u"Кодекс 1 кодекс"_qs};
    QTest::addRow("the longest of three")
        << u"кодекса Кыргызской Республики"_qs
        << QStringList{u"Кодекс Кыргызской Республики 1 кодекса Кыргызской Республики"_qs};
    QTest::addRow("overlapping terms: the first is taken, the text goes on after it")
        << u"налоговым кодексом Кыргызской Республики"_qs
        << QStringList{u"Налоговый кодекс 1 налоговым кодексом"_qs,
                       u"Кыргызская Республика 1 Кыргызской Республики"_qs};
    QTest::addRow("a word of a phrase alone is no term") << u"местного, органы"_qs << QStringList();
    QTest::addRow("a full stop ends a phrase") << u"уголовный. Кодекс"_qs << QStringList{u"Кодекс 1 Кодекс"_qs};
    QTest::addRow("a semicolon ends a phrase") << u"уголовный; кодекс"_qs << QStringList{u"Кодекс 1 кодекс"_qs};
    QTest::addRow("a comma ends a phrase") << u"уголовный, кодекс"_qs << QStringList{u"Кодекс 1 кодекс"_qs};
    QTest::addRow("a number ends a phrase") << u"уголовный 2 кодекс"_qs << QStringList{u"Кодекс 1 кодекс"_qs};
    QTest::addRow("a blank line ends a phrase") << u"уголовный\r\n\r\nкодекс"_qs << QStringList{u"Кодекс 1 кодекс"_qs};
    QTest::addRow("one line break does not")
        << u"уголовного\nкодекса"_qs << QStringList{u"Уголовный кодекс 1 уголовного кодекса"_qs};
    QTest::addRow("spaces and tabs between the words")
        << u"Уголовный \t  кодекс"_qs << QStringList{u"Уголовный кодекс 1 Уголовный кодекс"_qs};
    QTest::addRow("counts, and the form first met")
        << u"Законодательство; законодательства, ЗАКОНОДАТЕЛЬСТВОМ и закон"_qs
        << QStringList{u"Законодательство 3 Законодательство"_qs, u"Закон 1 закон"_qs};
    QTest::addRow("е for ё") << u"елки и ёлки"_qs << QStringList{u"Ёлка 2 елки"_qs};
    QTest::addRow("все and всё each their own term")
        << u"всё и все"_qs << QStringList{u"Всё 1 всё"_qs, u"Все 1 все"_qs};
    QTest::addRow("a hyphen inside a word") << u"на северо-запад"_qs << QStringList{u"Северо-запад 1 северо-запад"_qs};
    QTest::addRow("a hyphenated word inflected")
        << u"на северо-западе, по уголовно-процессуальному кодексу"_qs
        << QStringList{u"Северо-запад 1 северо-западе"_qs,
                       u"Уголовно-процессуальный кодекс 1 уголовно-процессуальному кодексу"_qs};
    QTest::addRow("a dash between words is no hyphen") << u"северо - запад"_qs << QStringList();
    QTest::addRow("a stress mark") << u"зако\u0301на"_qs << QStringList{u"Закон 1 зако\u0301на"_qs};
    QTest::addRow("punctuation around a term") << u"«Налога»!"_qs << QStringList{u"Налог 1 Налога"_qs};
    QTest::addRow("no term") << u"и так далее 123"_qs << QStringList();
    QTest::addRow("no text") << QString() << QStringList();
}

void TestGloss::glossary()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    static const Loaded loaded(kEntries);
    const std::vector<lookup::GlossTerm> found = loaded.dictionary->gloss(text);
    QVERIFY(inListOrder(found));
    QStringList actual = shown(found, loaded.terms());
    actual.sort();
    expected.sort();
    QCOMPARE(actual, expected);
    // Going through the list gives the same.
    const std::vector<lookup::GlossTerm> scanned =
        lookup::gloss(text, loaded.terms(), byScan(loaded.terms()), loaded.dictionary->wordForms());
    QCOMPARE(shown(scanned, loaded.terms()), shown(found, loaded.terms()));
}

void TestGloss::withoutForms_data()
{
    QTest::addColumn<bool>("formsThatRecogniseNothing"); // else none at all
    QTest::addRow("no forms") << false;
    QTest::addRow("forms without a Hunspell dictionary") << true;
}

void TestGloss::withoutForms()
{
    // Only the words as written are matched, letter case aside and е and ё as one letter.
    QFETCH(bool, formsThatRecogniseNothing);
    static const Loaded loaded(kEntries);
    QTemporaryDir nowhere;
    const lookup::WordForms nothing(nowhere.filePath(u"ru_RU"_qs));
    QVERIFY(!nothing.isValid());
    const TTntStringList& terms = loaded.terms();
    const std::vector<lookup::GlossTerm> found =
        lookup::gloss(u"Законами; ЗАКОН, уголовного кодекса, уголовный кодекс, елка"_qs, terms, byScan(terms),
                      formsThatRecogniseNothing ? &nothing : nullptr);
    QStringList actual = shown(found, terms);
    actual.sort();
    QStringList expected{u"Закон 1 ЗАКОН"_qs, u"Уголовный кодекс 1 уголовный кодекс"_qs, u"Ёлка 1 елка"_qs};
    expected.sort();
    QCOMPARE(actual, expected);
}

void TestGloss::beforeTheIndexesAreReady()
{
    // The glossary of a text asked for while the indexes are being built is the one they give.
    const QString text = u"По Уголовному кодексу Кыргызской Республики и налоговому кодексу. Ёлки, елки; все, всё. "
                         u"Органы местного самоуправления,\nзаконодательство."_qs;
    const Loaded ready(kEntries);
    const std::vector<lookup::GlossTerm> expected = ready.dictionary->gloss(text);
    QCOMPARE(expected.size(), size_t(8));

    QSemaphore gate;
    lookup::IndexedDictionary::setBuildHook([&gate] { gate.acquire(); });
    const auto unhook = qScopeGuard([&gate] {
        gate.release(100);
        lookup::IndexedDictionary::setBuildHook({});
    });
    QTemporaryDir dir;
    writeDictionary(dir.path(), kEntries + fillerEntries(100));
    lookup::IndexedDictionary building(dir.path());
    building.load(true);
    building.waitForWordForms();
    QVERIFY(!building.readyIndexes());
    const std::vector<lookup::GlossTerm> found = building.gloss(text);
    const TTntStringList& terms = building.dictionary().TermList();
    QCOMPARE(shown(found, terms), shown(expected, ready.terms()));
}

void TestGloss::bundledDictionary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("among"); // "term count first form"
    QTest::addColumn<QStringList>("notAmong");
    QTest::addRow("a sentence of a code")
        << u"Настоящий Кодекс устанавливает основания уголовной ответственности граждан Кыргызской Республики."_qs
        << QStringList{u"Кодекс 1 Кодекс"_qs, u"Уголовная ответственность 1 уголовной ответственности"_qs,
                       u"Гражданин 1 граждан"_qs, u"Кыргызская Республика 1 Кыргызской Республики"_qs}
        << QStringList{u"Ответственность"_qs};
    QTest::addRow("codes, and their words alone")
        << u"Трудовой кодекс и Уголовный кодекс Кыргызской Республики; кодекс о правонарушениях. Кодекс."_qs
        << QStringList{u"Трудовой кодекс 1 Трудовой кодекс"_qs, u"Уголовный кодекс 1 Уголовный кодекс"_qs,
                       u"Кодекс о правонарушениях 1 кодекс о правонарушениях"_qs, u"Кодекс 1 Кодекс"_qs}
        << QStringList{u"Уголовный"_qs};
    QTest::addRow("a law's preamble")
        << u"Жогорку Кенеш Кыргызской Республики принял конституционный закон об органах местного "
           u"самоуправления"_qs
        << QStringList{u"Жогорку Кенеш 1 Жогорку Кенеш"_qs, u"Конституционный закон 1 конституционный закон"_qs,
                       u"Орган местного самоуправления 1 органах местного самоуправления"_qs}
        << QStringList{u"Закон"_qs, u"Конституционный"_qs};
}

void TestGloss::bundledDictionary()
{
    QFETCH(QString, text);
    QFETCH(QStringList, among);
    QFETCH(QStringList, notAmong);
    static const Loaded bundled({}, QStringLiteral(BILIMOR_OUTPUT_DIR "/Bilimor.dic"));
    const std::vector<lookup::GlossTerm> found = bundled.dictionary->gloss(text);
    QVERIFY(inListOrder(found));
    const QStringList lines = shown(found, bundled.terms());
    for (const QString& line : among)
        QVERIFY2(lines.contains(line), qPrintable(line + u" not in: " + lines.join(u"; ")));
    for (const QString& term : notAmong) {
        const bool listed =
            std::any_of(found.begin(), found.end(), [&](const auto& t) { return bundled.terms().at(t.index) == term; });
        QVERIFY2(!listed, qPrintable(term + u" in: " + lines.join(u"; ")));
    }
}

QTEST_GUILESS_MAIN(TestGloss)
#include "tst_gloss.moc"
