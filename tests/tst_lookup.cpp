/*
 * Unit tests for the lookup code: typed-text normalisation, the display form of translations,
 * exact whole-term search, the step a typed text leads to, narrowing, substring matching,
 * whole-dictionary search and stepped search runs. Most checks compare a fast path with a slower
 * one on the same input: an index against a scan through the list, a swept search against matching
 * one entry at a time, or results with and without indexes. The randomised tests use fixed seeds,
 * so each run draws the same words. `Case` bundles a list with the letter sections and prefix
 * index built from it, so that `lookUp` can be run either way. `stepThrough` drains a `SearchRun`
 * into its hits and progress percentages.
 */
#include "lookup/entry.h"
#include "lookup/exactsearchindex.h"
#include "lookup/fulltextsearch.h"
#include "lookup/incrementallookup.h"
#include "lookup/prefixindex.h"
#include "lookup/searchrun.h"
#include "lookupreference.h"
#include "testutil.h"

#include <QRandomGenerator>
#include <QTest>

using testutil::listOf;

namespace {

// Members are initialised in declaration order, so `items` must stay declared before `sections`
// and `prefix`, which are both built from it in the constructor.
struct Case
{
    TTntStringList items;
    dictionary::LetterSections sections;
    lookup::PrefixIndex prefix;

    explicit Case(const QStringList& terms)
        : items(listOf(terms)), sections(dictionary::buildLetterSections(items)), prefix(items)
    {}

    // Through the list, or with the indexes that the window uses once they are built.
    lookup::Result lookUp(const QString& typed, bool indexed) const
    {
        // The lambda builds a new ExactSearchIndex over `items` on each call it gets.
        const lookup::FindExact findExact = [this](QStringView t) { return lookup::ExactSearchIndex(items).find(t); };
        // Without the indexes, only the exact finder is passed. With them, narrowing and
        // whole-term search go through `prefix`, and the test requires both paths to give the same
        // step and index.
        if (!indexed)
            return lookup::lookUp(typed, items, sections, findExact);
        return lookup::lookUp(
            typed, items, sections, findExact, [this](int c, int d, QStringView n) { return prefix.narrow(c, d, n); },
            [this](QStringView t) { return prefix.findWhole(t); });
    }
};

using Step = lookup::Result::Step;

// Short words drawn from a few letters, so that many of them are equal, differ only in case or
// share their beginnings.
class RandomWords
{
public:
    // A fixed seed makes the generator give the same sequence on each run, so a failing round can
    // be reproduced.
    RandomWords(quint32 seed, QStringList letters) : m_random(seed), m_letters(std::move(letters)) {}

    // A word of `least` to `most` letters.
    QString word(int least, int most)
    {
        QString w;
        // The length is `least` plus a value from 0 to `most - least`; for word(0, 3), bounded(4)
        // gives 0 to 3 letters, and 0 gives an empty word.
        for (int k = least + m_random.bounded(most - least + 1); k > 0; --k)
            w += m_letters.at(m_random.bounded(m_letters.size()));
        return w;
    }
    // This draws from the same generator as `word`, so any extra call shifts every word that
    // follows.
    int bounded(int n) { return m_random.bounded(n); }

private:
    QRandomGenerator m_random;
    QStringList m_letters;
};

} // namespace

// Registering the enum lets `lookUp_data` declare a column of type Step and `lookUp` read it with
// QFETCH.
Q_DECLARE_METATYPE(lookup::Result::Step)

class TestLookup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void normalised_data();
    void normalised();
    void displayTranslation_data();
    void displayTranslation();
    void exactSearchCases_data();
    void exactSearchCases();
    void exactSearch();
    void lookUp_data();
    void lookUp();
    void narrowingAgreesWithPasses();
    void wholeTermIndexAgreesWithScan();
    void matcher_data();
    void matcher();
    void sweptSearchAgreesWithOneByOne();
    void searchRefusal_data();
    void searchRefusal();
    void whereTheListGoes_data();
    void whereTheListGoes();
    void searchRunSteps_data();
    void searchRunSteps();
    void searchRunCancelled();
};

void TestLookup::normalised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("normalised");
    // A text of two or more letters comes back with its first letter upper-case and the rest
    // lower-case, whatever case it was typed in.
    QTest::addRow("aBC") << u"aBC"_qs << u"Abc"_qs;
    QTest::addRow("ABC") << u"ABC"_qs << u"Abc"_qs;
    QTest::addRow("one letter is only lower-cased") << u"B"_qs << u"b"_qs;
    QTest::addRow("cyrillic mixed case") << u"аБЗАЦ"_qs << u"Абзац"_qs;
    QTest::addRow("kyrgyz") << u"өКМӨТ"_qs << u"Өкмөт"_qs;
}

void TestLookup::normalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, normalised);
    QCOMPARE(lookup::normalised(typed), normalised);
}

void TestLookup::displayTranslation_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("display");
    QTest::addRow("one line") << u"мыйзам"_qs << u"мыйзам"_qs;
    // Each tab becomes a CRLF pair, so neighbouring tabs give an empty line and edge tabs give
    // empty first or last lines.
    QTest::addRow("three lines") << u"a\tb\tc"_qs << u"a\r\nb\r\nc"_qs;
    QTest::addRow("two tabs in a row") << u"a\t\tb"_qs << u"a\r\n\r\nb"_qs;
    QTest::addRow("leading and trailing tab") << u"\ta\t"_qs << u"\r\na\r\n"_qs;
    QTest::addRow("empty") << QString() << QString();
}

void TestLookup::displayTranslation()
{
    QFETCH(QString, stored);
    QFETCH(QString, display);
    QCOMPARE(lookup::displayTranslation(stored), display);
}

void TestLookup::exactSearchCases_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addRow("exact") << u"Закон"_qs << 1;
    // Items 1 and 2 differ only in case; the search ignores case and returns the first, 1.
    QTest::addRow("case aside, first match") << u"ЗАКОН"_qs << 1;
    QTest::addRow("kyrgyz letters in either case") << u"өКМӨТ"_qs << 3;
    // Only a whole term matches: "Зак" begins "Закон" but finds nothing.
    QTest::addRow("a beginning is no match") << u"Зак"_qs << -1;
    QTest::addRow("empty term") << QString() << 0;
}

void TestLookup::exactSearchCases()
{
    // The search for a whole term that the list box's items had: by the index and through the list.
    QFETCH(QString, text);
    QFETCH(int, index);
    // The list opens with an empty term, so an empty text has a hit at index 0.
    const TTntStringList items = listOf({QString(), u"Закон"_qs, u"закон"_qs, u"Өкмөт"_qs});
    QCOMPARE(lookup::ExactSearchIndex(items).find(text), index);
    QCOMPARE(lookup::ExactSearchIndex::findByScan(items, text), index);
}

void TestLookup::exactSearch()
{
    // The index gives what going through the list gives, for hits, misses and equal items.
    RandomWords words(17, {u"а"_qs, u"А"_qs, u"б"_qs, u"Ө"_qs, u"ө"_qs, u" "_qs});
    QStringList terms;
    for (int i = 0; i < 3000; ++i)
        terms.append(words.word(0, 3));
    const TTntStringList items = listOf(terms);
    const lookup::ExactSearchIndex index(items);
    for (int i = 0; i < 2000; ++i) {
        const QString text = words.word(0, 3);
        QCOMPARE(index.find(text), lookup::ExactSearchIndex::findByScan(items, text));
    }
    // A default-constructed index holds no items and misses everything.
    QCOMPARE(lookup::ExactSearchIndex().find(u"x"), -1);
}

void TestLookup::lookUp_data()
{
    QTest::addColumn<QStringList>("terms");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Step>("step");
    QTest::addColumn<int>("index");

    // Indexes: Абажур 0, Абзац 1, Абзацный 2, Абонент 3, Баланс 4, Бюджет 5, Закон 6, закон 7,
    // Өкмөт 8, Язык 9, Ящик 10.
    const QStringList terms = {u"Абажур"_qs, u"Абзац"_qs, u"Абзацный"_qs, u"Абонент"_qs, u"Баланс"_qs, u"Бюджет"_qs,
                               u"Закон"_qs,  u"закон"_qs, u"Өкмөт"_qs,    u"Язык"_qs,    u"Ящик"_qs};
    QTest::addRow("empty text") << terms << QString() << Step::Unchanged << -1;
    QTest::addRow("a term, case aside") << terms << u"абзац"_qs << Step::WholeTerm << 1;
    QTest::addRow("two terms differing in case: the first") << terms << u"ЗАКОН"_qs << Step::WholeTerm << 6;
    QTest::addRow("kyrgyz term in other case") << terms << u"өкмөт"_qs << Step::WholeTerm << 8;
    QTest::addRow("beginning of two terms") << terms << u"абз"_qs << Step::Narrowed << 1;
    // The longest beginning any term shares is "абзацн", found only in Абзацный, 2.
    QTest::addRow("further letters no term shares") << terms << u"абзацнк"_qs << Step::Narrowed << 2;
    QTest::addRow("agrees in two letters only") << terms << u"абв"_qs << Step::Narrowed << 0;
    // Only "а" is shared, so the list narrows to the start of А's section, 0.
    QTest::addRow("agrees in one letter only: the section start") << terms << u"аг"_qs << Step::Narrowed << 0;
    // A single letter puts its section on top: Б starts at Баланс, 4.
    QTest::addRow("one letter") << terms << u"б"_qs << Step::OneLetter << 4;
    QTest::addRow("no term begins with the letter") << terms << u"жол"_qs << Step::NoSection << -1;
    // A letter's section ends at its own last term, whether or not the next byte value has terms.
    QTest::addRow("the last byte value, 255") << terms << u"ящ"_qs << Step::Narrowed << 10;
    // Бюджет, 5, is the last term of Б's section; Закон follows it.
    QTest::addRow("the next byte value has no terms") << terms << u"бю"_qs << Step::Narrowed << 5;

    // The collation interleaves the terms of Е and Ё, so that each letter has several runs; ё
    // and е are also one letter when no term is the text as typed.
    const QStringList yo = {u"все"_qs,    u"всё"_qs,  u"Евро"_qs, u"Европейский союз"_qs, u"Еда"_qs,
                            u"Ёж"_qs,     u"Ёлка"_qs, u"Ель"_qs,  u"Ёмкость"_qs,          u"Естественные науки"_qs,
                            u"Жёлтый"_qs, u"Щека"_qs, u"Щука"_qs};
    // Indexes: все 0, всё 1, Евро 2, Европейский союз 3, Еда 4, Ёж 5, Ёлка 6, Ель 7, Ёмкость 8,
    // Естественные науки 9, Жёлтый 10, Щека 11, Щука 12.
    QTest::addRow("Е's section starts at its first run") << yo << u"Евр"_qs << Step::Narrowed << 2;
    QTest::addRow("Ё's section starts at its first run") << yo << u"Ёл"_qs << Step::Narrowed << 6;
    QTest::addRow("the section of a letter before one with no terms") << yo << u"Щу"_qs << Step::Narrowed << 12;
    QTest::addRow("все selects все") << yo << u"все"_qs << Step::WholeTerm << 0;
    // A term spelled exactly as typed, case aside, wins over its е/ё twin: ВСЁ selects всё, 1, not
    // все.
    QTest::addRow("всё selects всё") << yo << u"ВСЁ"_qs << Step::WholeTerm << 1;
    // No term is "елка", so е is taken as ё and Ёлка, 6, is selected.
    QTest::addRow("е typed for ё selects the term") << yo << u"елка"_qs << Step::WholeTerm << 6;
    QTest::addRow("ё typed for е selects the term") << yo << u"ёль"_qs << Step::WholeTerm << 7;
    QTest::addRow("е narrows to a term with ё") << yo << u"елк"_qs << Step::Narrowed << 6;
    QTest::addRow("ё narrows to a term with е") << yo << u"ёвр"_qs << Step::Narrowed << 2;
    QTest::addRow("е and ё further in") << yo << u"желт"_qs << Step::Narrowed << 10;
    // е and ё lead to the same place: Евро, 2, the first term of either letter.
    QTest::addRow("one letter е: the first of Е and Ё") << yo << u"е"_qs << Step::OneLetter << 2;
    QTest::addRow("one letter ё: the first of Е and Ё") << yo << u"ё"_qs << Step::OneLetter << 2;
    // Terms are Ежевика 0, Ель 1, Жук 2; "ёл" reaches Ель through е.
    QTest::addRow("ё when only Е begins terms")
        << QStringList{u"Ежевика"_qs, u"Ель"_qs, u"Жук"_qs} << u"ёл"_qs << Step::Narrowed << 1;
    QTest::addRow("е when only Ё begins terms")
        << QStringList{u"Ёж"_qs, u"Ёлка"_qs, u"Жук"_qs} << u"ел"_qs << Step::Narrowed << 1;
}

void TestLookup::lookUp()
{
    QFETCH(QStringList, terms);
    QFETCH(QString, typed);
    QFETCH(Step, step);
    QFETCH(int, index);
    const Case c(terms);
    // Each row is checked through the list and through the indexes. Every row expects `exact` to
    // stay false.
    for (const bool indexed : {false, true}) {
        const lookup::Result result = c.lookUp(typed, indexed);
        QCOMPARE(result.step, step);
        QCOMPARE(result.index, index);
        QVERIFY(!result.exact);
    }
}

void TestLookup::narrowingAgreesWithPasses()
{
    // 300 rounds, each with 1 to 40 terms of 0 to 5 letters drawn from the two cases of а, ё and
    // е, plus б and в.
    RandomWords words(23, {u"а"_qs, u"А"_qs, u"б"_qs, u"в"_qs, u"ё"_qs, u"Ё"_qs, u"е"_qs, u"Е"_qs});
    for (int round = 0; round < 300; ++round) {
        QStringList terms;
        for (int i = 1 + words.bounded(40); i > 0; --i)
            terms.append(words.word(0, 5));
        const TTntStringList items = listOf(terms);
        const lookup::PrefixIndex index(items);
        for (int probe = 0; probe < 20; ++probe) {
            const QString n = words.word(1, 6);
            // At least one term is drawn per round, so the bound given to `bounded` is positive.
            const int c = words.bounded(static_cast<int>(items.count()));
            // `d` ranges from -1 to count - 1 and may fall below `c`, so the edge cases of the
            // range reach both narrowers.
            const int d = words.bounded(static_cast<int>(items.count()) + 1) - 1; // may be -1, or below c
            // The reference narrowing in passes is the expected value; the list narrowing and
            // PrefixIndex::narrow must both give it.
            const int expected = lookup::reference::narrowByPasses(items, c, d, n);
            QCOMPARE(lookup::narrow(items, c, d, n), expected);
            QCOMPARE(index.narrow(c, d, n), expected);
        }
    }
}

void TestLookup::wholeTermIndexAgreesWithScan()
{
    // Hits, misses, terms that differ in case or in е and ё only, and empty terms.
    RandomWords words(31, {u"е"_qs, u"Е"_qs, u"ё"_qs, u"Ё"_qs, u"ж"_qs, u" "_qs});
    for (int round = 0; round < 50; ++round) {
        QStringList terms;
        // `bounded(60)` may return 0, so empty lists are covered too.
        for (int i = words.bounded(60); i > 0; --i)
            terms.append(words.word(0, 3));
        const TTntStringList items = listOf(terms);
        const lookup::PrefixIndex index(items);
        for (int probe = 0; probe < 40; ++probe) {
            const QString text = words.word(0, 3);
            // findWhole of the prefix index must equal a scan that treats ё as е.
            QCOMPARE(index.findWhole(text), lookup::findWholeYoAsYe(items, text));
        }
    }
}

void TestLookup::matcher_data()
{
    QTest::addColumn<QString>("needle");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("found");
    QTest::addRow("lower finds upper") << u"мый"_qs << u"МЫЙЗАМ"_qs << true;
    QTest::addRow("upper finds lower") << u"ЗАМ"_qs << u"мыйзам"_qs << true;
    QTest::addRow("kyrgyz letters") << u"өКМ"_qs << u"ӨКМӨТ"_qs << true;
    QTest::addRow("at the very end") << u"ат"_qs << u"адвокат"_qs << true;
    QTest::addRow("longer than the text") << u"законы"_qs << u"закон"_qs << false;
    // A tab inside a text is an ordinary character to the matcher.
    QTest::addRow("a tab inside the text") << u"а\tб"_qs << u"xа\tбy"_qs << true;
    QTest::addRow("ё finds е") << u"ёл"_qs << u"ели"_qs << true;
    QTest::addRow("е finds ё") << u"желт"_qs << u"Жёлтый"_qs << true;
    QTest::addRow("Е finds Ё") << u"ЕЛ"_qs << u"ЁЛКА"_qs << true;
    // The match comes after twenty other characters, so it is found beyond the start of the text.
    QTest::addRow("е and ё past the SIMD stride") << u"ЁЖ"_qs << u"0123456789abcdefghijежик"_qs << true;
    // Only е and ё are treated as one letter; э, ъ, ѐ and є do not match е.
    QTest::addRow("е is no other letter") << u"ел"_qs << u"эл ъл ѐл єл"_qs << false;
    QTest::addRow("past the SIMD stride") << u"яя"_qs << u"0123456789abcdefghijяЯ"_qs << true;
    // An empty needle matches nothing, not everything.
    QTest::addRow("empty needle finds nothing") << QString() << u"abc"_qs << false;
}

void TestLookup::matcher()
{
    QFETCH(QString, needle);
    QFETCH(QString, text);
    QFETCH(bool, found);
    QCOMPARE(lookup::Matcher(needle).matches(text), found);
}

void TestLookup::sweptSearchAgreesWithOneByOne()
{
    // Texts of a few letters, so that matches cross the bounds of terms and translations too:
    // only those inside one text count.
    QRandomGenerator random(29);
    // '|' and the tab are among the letters, so a generated term or translation can hold them, and
    // matches can run across the bounds between texts.
    const QStringList letters = {u"а"_qs, u"А"_qs, u"б"_qs, u"|"_qs, u"\t"_qs, u"ө"_qs, u"Ө"_qs, u"ё"_qs, u"Е"_qs};
    for (int round = 0; round < 100; ++round) {
        QString text;
        // Up to 59 lines, each with a term of 0 to 4 letters, a bar and a translation of 0 to 7
        // letters.
        for (int line = random.bounded(60); line > 0; --line) {
            for (int k = random.bounded(5); k > 0; --k)
                text += letters.at(random.bounded(letters.size()));
            text += u'|';
            for (int k = random.bounded(8); k > 0; --k)
                text += letters.at(random.bounded(letters.size()));
            text += u'\n';
        }
        TTntStringList lines;
        lines.loadFromText(text);
        lines.setSorted(true);
        TTntStringList terms;
        TTntStringList translations;
        for (qsizetype i = 0; i < lines.count(); ++i) {
            // The line is split at its first bar, so a term never holds '|', while the translation
            // may.
            const qsizetype bar = lines.at(i).indexOf(u'|');
            terms.append(lines.at(i).first(bar));
            // The translation is taken from `lines` as the part after the bar, up to the end of
            // the line.
            translations.appendPart(lines, i, bar + 1, lines.at(i).size() - bar - 1);
        }
        const lookup::SearchIndex index(terms, translations);
        for (int probe = 0; probe < 10; ++probe) {
            QString needle;
            // Needles have 2 or 3 letters, enough for the search to accept them.
            for (int k = 2 + random.bounded(2); k > 0; --k)
                needle += letters.at(random.bounded(letters.size()));
            // SearchIndex::findHits must give exactly what matching each term and translation on
            // its own gives.
            QCOMPARE(index.findHits(needle), lookup::reference::findHitsOneByOne(terms, translations, needle));
        }
    }
}

void TestLookup::searchRefusal_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("refusal"); // empty: searched for
    QTest::addRow("empty") << QString() << u"Искомый текст пустой"_qs;
    // One code unit is refused with a message asking for at least two characters; two are
    // accepted.
    QTest::addRow("one code unit") << u"з"_qs << u"Длина искомого текста должна быть не менее 2 символа."_qs;
    QTest::addRow("two code units") << u"за"_qs << QString();
}

void TestLookup::searchRefusal()
{
    QFETCH(QString, text);
    QFETCH(QString, refusal);
    // No refusal comes back as nullopt, which value_or turns into the empty string that the column
    // uses for "searched for".
    QCOMPARE(lookup::searchRefusal(text).value_or(QString()), refusal);
}

namespace {

// A dictionary of `count` entries "Термин <i>|перевод <i>", <i> in three digits.
std::shared_ptr<const dictionary::Dictionary> numberedDictionary(int count)
{
    // Entry i has term "Термин" and translation "перевод", each followed by i in three zero-padded
    // digits; for i = 7, "Термин 007" and "перевод 007".
    QStringList terms;
    QStringList translations;
    for (int i = 0; i < count; ++i) {
        terms.append(u"Термин %1"_qs.arg(i, 3, 10, QLatin1Char('0')));
        translations.append(u"перевод %1"_qs.arg(i, 3, 10, QLatin1Char('0')));
    }
    return std::make_shared<const dictionary::Dictionary>(listOf(terms), listOf(translations),
                                                          dictionary::LetterSections::none(), std::vector<qsizetype>(),
                                                          dictionary::UserTermsState::Read);
}

// Every entry that a search run gives, and the percentages that it reports on the way.
struct Stepped
{
    QList<qsizetype> entries;
    QList<int> percents;
};

// Calls `next` until it gives Done. Each Hit adds its value as an entry index, and any other step
// is recorded as a percentage. `onProgress` is called only after the percentage is stored, so a
// cancel from it takes effect on the following `next`.
Stepped stepThrough(lookup::SearchRun& run, const std::function<void(int)>& onProgress = {})
{
    using Kind = lookup::SearchRun::Step::Kind;
    Stepped stepped;
    for (lookup::SearchRun::Step step = run.next(); step.kind != Kind::Done; step = run.next()) {
        if (step.kind == Kind::Hit) {
            stepped.entries.append(step.value);
            continue;
        }
        stepped.percents.append(static_cast<int>(step.value));
        if (onProgress)
            onProgress(static_cast<int>(step.value));
    }
    return stepped;
}

} // namespace

void TestLookup::whereTheListGoes_data()
{
    // One rule for the window and for the command line that prints where the list goes.
    using Step = lookup::Result::Step;
    // `kKeep` marks a row that stays where it was.
    constexpr int keep = lookup::Result::kKeep;
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("exact");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("top");
    QTest::addRow("empty text: nothing moves") << int(Step::Unchanged) << -1 << false << keep << keep;
    // The whole term is selected and scrolled so that two rows stand above it: 7 gives top 5.
    QTest::addRow("whole term, two rows above it") << int(Step::WholeTerm) << 7 << false << 7 << 5;
    QTest::addRow("whole term near the top") << int(Step::WholeTerm) << 2 << false << 2 << keep;
    QTest::addRow("no term of the letter") << int(Step::NoSection) << -1 << false << -1 << keep;
    // A one-letter step moves only the top row, to the section start, and keeps the selection.
    QTest::addRow("one letter: the section on top") << int(Step::OneLetter) << 40 << false << keep << 40;
    QTest::addRow("narrowed to a term") << int(Step::Narrowed) << 12 << true << 12 << 10;
    QTest::addRow("narrowed to a term at the top") << int(Step::Narrowed) << 1 << true << 1 << keep;
    // Narrowed with no exact term selects nothing and puts the narrowed row, 12, on top.
    QTest::addRow("narrowed, no term") << int(Step::Narrowed) << 12 << false << -1 << 12;
}

void TestLookup::whereTheListGoes()
{
    QFETCH(int, step);
    QFETCH(int, index);
    QFETCH(bool, exact);
    QFETCH(int, selected);
    QFETCH(int, top);
    // The step column holds an int, so it is cast back to the enum here.
    const lookup::Result result{lookup::Result::Step(step), index, exact};
    QCOMPARE(result.selectedRow(), selected);
    QCOMPARE(result.topRow(), top);
}

void TestLookup::searchRunSteps_data()
{
    QTest::addColumn<bool>("foundBeforehand");
    QTest::addRow("hits found beforehand") << true;
    QTest::addRow("matched one by one") << false;
}

void TestLookup::searchRunSteps()
{
    // The entries in list order, in term or translation; the percentages as they change.
    QFETCH(bool, foundBeforehand);
    // Of the 200 entries, only the translations "перевод 190" to "перевод 199" contain "ПЕРЕВОД
    // 19", case aside, so the hits are entries 190 to 199.
    const auto dictionary = numberedDictionary(200);
    lookup::SearchRun run(dictionary, u"ПЕРЕВОД 19"_qs);
    // Both ways of running, with hits found in advance by the search index or with none so the run
    // matches each entry itself, must give the same hits and percentages.
    if (foundBeforehand)
        run.setHits(lookup::SearchIndex(dictionary->TermList(), dictionary->TranslationList()).findHits(run.text()));
    else
        run.setHits(std::nullopt);
    const Stepped stepped = stepThrough(run);
    QCOMPARE(stepped.entries, (QList<qsizetype>{190, 191, 192, 193, 194, 195, 196, 197, 198, 199}));
    QList<int> percents;
    for (int percent = 1; percent <= 99; ++percent)
        percents.append(percent);
    QCOMPARE(stepped.percents, percents); // 0 at the start is not reported; 100 is never reached
    // A finished run keeps answering Done.
    QVERIFY(run.next().kind == lookup::SearchRun::Step::Kind::Done); // nothing more after the end
}

void TestLookup::searchRunCancelled()
{
    // Cancelled at 50%, the run gives nothing more; so does one cancelled before it starts.
    const auto dictionary = numberedDictionary(200);
    // Every term contains "ТЕРМИН" case aside, so each of the 200 entries is a hit.
    lookup::SearchRun run(dictionary, u"ТЕРМИН"_qs);
    run.setHits(std::nullopt);
    // The cancel comes from the progress callback at 50, after the run has given its hits up to
    // that point.
    const Stepped stepped = stepThrough(run, [&](int percent) {
        if (percent == 50)
            run.cancel();
    });
    // 100 entries, half of the 200, come before the run reports 50.
    QCOMPARE(stepped.entries.size(), 100);
    QCOMPARE(stepped.percents.last(), 50);
    QVERIFY(run.cancelled());

    lookup::SearchRun early(dictionary, u"ТЕРМИН"_qs);
    // A run cancelled before its first `next` gives Done at once, with no hits set.
    early.cancel();
    QVERIFY(early.next().kind == lookup::SearchRun::Step::Kind::Done);
}

// The tests need no GUI, so they run under a non-GUI application; the moc output is included
// because the Q_OBJECT class is declared in this file.
QTEST_GUILESS_MAIN(TestLookup)
#include "tst_lookup.moc"
