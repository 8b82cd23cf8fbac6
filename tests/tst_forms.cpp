// Finding what the user meant: the dictionary forms of inflected words and phrases, the text
// typed with the Latin layout on, and the terms near a mistyped text.

#include "checks.h"
#include "lookup/indexeddictionary.h"
#include "lookup/meant.h"
#include "lookup/typoindex.h"
#include "lookup/wordforms.h"
#include "testfiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace testfiles;

namespace {

// A folder with a dictionary of these entries (and fillers, so that it is not too short to load
// quietly), loaded as the window loads it, its indexes and word forms ready.
struct Loaded
{
    // Loads the dictionary with load(true), as the window does, then waits for both the indexes
    // and the word forms, so every lookup through this object runs after both waits have returned.
    explicit Loaded(const QStringList& entries)
    {
        // The hundred filler entries are appended after the test entries, keeping the file long
        // enough to load quietly.
        writeDictionary(dir.path(), entries + fillerEntries(100));
        dictionary = std::make_unique<lookup::IndexedDictionary>(dir.path());
        dictionary->load(true);
        dictionary->waitForIndexes();
        dictionary->waitForWordForms();
    }

    int indexOf(const QString& term) const
    {
        return static_cast<int>(dictionary->dictionary().TermList().toStringList().indexOf(term));
    }
    QString termAt(int index) const
    {
        // A negative row, which selectedRow() gives when nothing is selected, reads as an empty
        // string, so it compares equal to an expected empty term.
        return index < 0 ? QString() : dictionary->dictionary().TermList().strings(index);
    }

    QTemporaryDir dir;
    // Held by pointer so that it is built only after writeDictionary has filled the folder.
    std::unique_ptr<lookup::IndexedDictionary> dictionary;
};

// Сталь stands before Стать, so the row where both are lemmas of стали checks that the first in
// list order is chosen; Закон and Законодательство share a stem, as do the two кодекс phrases.
const QStringList kEntries = {
    u"Закон|мыйзам"_qs,
    u"Законодательство|мыйзамдар"_qs,
    u"Доказательство|далил"_qs,
    u"Гражданин|жаран"_qs,
    u"Государство|мамлекет"_qs,
    u"Бюджет|бюджет"_qs,
    u"Налоговый кодекс|салык кодекси"_qs,
    u"Уголовный кодекс|кылмыш-жаза кодекси"_qs,
    u"Кыргызская Республика|Кыргыз Республикасы"_qs,
    u"Орган местного самоуправления|жергиликтүү өз алдынча башкаруу органы"_qs,
    u"Заработная плата|эмгек акы"_qs,
    u"Подписанный|кол коюлган"_qs,
    u"Ёлка|карагай"_qs,
    u"Депутат|депутат"_qs,
    u"Сталь|болот"_qs,
    u"Стать|болуу"_qs,
};

QString shown(const std::optional<lookup::Meant>& meant, const Loaded& loaded)
{
    // Shows a found term as "term (hint)", so an empty hint appears as "()"; when nothing is found
    // the result is an empty string.
    return meant ? loaded.termAt(meant->index) + u" (" + meant->hint + u')' : QString();
}

} // namespace

class TestForms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void lemmas_data();
    void lemmas();
    void adjectiveGenders_data();
    void adjectiveGenders();
    void withoutEdges_data();
    void withoutEdges();
    void retypedInRussian_data();
    void retypedInRussian();
    void meant_data();
    void meant();
    void theTypedTermStillWins_data();
    void theTypedTermStillWins();
    void withoutHunspell();
    void editDistance_data();
    void editDistance();
    void suggestions_data();
    void suggestions();
    void typoIndexFindsWhatAScanFinds();
    void everyFormOfBundledTerms_data();
    void everyFormOfBundledTerms();
};

void TestForms::initTestCase()
{
    // A failure in initTestCase stops the whole test class, so no later test runs without the
    // Russian forms.
    if (lookup::findRussianHunspell().isEmpty())
        QFAIL("The Russian Hunspell dictionary (hunspell-ru) is not installed: ./scripts/test installs it.");
}

void TestForms::lemmas_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("among");
    QTest::addRow("a noun in the genitive") << u"законодательства"_qs << QStringList{u"законодательство"_qs};
    QTest::addRow("a plural of another stem") << u"граждан"_qs << QStringList{u"гражданин"_qs};
    // стали has two lemmas, and both must be among those returned.
    QTest::addRow("two nouns") << u"стали"_qs << QStringList{u"сталь"_qs, u"стать"_qs};
    QTest::addRow("an adjective") << u"Уголовного"_qs << QStringList{u"уголовный"_qs};
    QTest::addRow("a participle") << u"подписанного"_qs << QStringList{u"подписанный"_qs};
    QTest::addRow("ё") << u"учёта"_qs << QStringList{u"учёт"_qs};
    // Hunspell does not know this word, yet its masculine form is still expected among the lemmas.
    QTest::addRow("an adjective unknown to Hunspell") << u"кыргызской"_qs << QStringList{u"кыргызский"_qs};
    QTest::addRow("not a word") << u"зщхъ"_qs << QStringList();
}

void TestForms::lemmas()
{
    QFETCH(QString, word);
    QFETCH(QStringList, among);
    const lookup::WordForms forms;
    QVERIFY(forms.isValid());
    const QStringList lemmas = forms.lemmas(word);
    // Expected lemmas need only be contained, and others may come too; only a row that expects
    // none demands an empty list.
    for (const QString& lemma : among)
        QVERIFY2(lemmas.contains(lemma), qPrintable(lemmas.join(u", ")));
    if (among.isEmpty())
        QCOMPARE(lemmas, QStringList());
}

void TestForms::adjectiveGenders_data()
{
    QTest::addColumn<QString>("masculine");
    QTest::addColumn<QStringList>("genders");
    // Order is masculine, feminine, neuter, plural, and each ending sets the spelling: -ний gives
    // синяя and синее with я and е.
    QTest::addRow("-ый") << u"уголовный"_qs
                         << QStringList{u"уголовный"_qs, u"уголовная"_qs, u"уголовное"_qs, u"уголовные"_qs};
    QTest::addRow("-ой") << u"трудовой"_qs
                         << QStringList{u"трудовой"_qs, u"трудовая"_qs, u"трудовое"_qs, u"трудовые"_qs};
    QTest::addRow("-ской") << u"городской"_qs
                           << QStringList{u"городской"_qs, u"городская"_qs, u"городское"_qs, u"городские"_qs};
    QTest::addRow("-кий") << u"кыргызский"_qs
                          << QStringList{u"кыргызский"_qs, u"кыргызская"_qs, u"кыргызское"_qs, u"кыргызские"_qs};
    QTest::addRow("-ший") << u"высший"_qs << QStringList{u"высший"_qs, u"высшая"_qs, u"высшее"_qs, u"высшие"_qs};
    QTest::addRow("-ний") << u"синий"_qs << QStringList{u"синий"_qs, u"синяя"_qs, u"синее"_qs, u"синие"_qs};
    // A word without an adjective ending gives an empty list.
    QTest::addRow("a noun") << u"закон"_qs << QStringList();
}

void TestForms::adjectiveGenders()
{
    QFETCH(QString, masculine);
    QFETCH(QStringList, genders);
    QCOMPARE(lookup::adjectiveGenders(masculine), genders);
}

void TestForms::withoutEdges_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("word");
    // Punctuation, quotes, dashes and spaces come off both ends only; a hyphen inside stays, and a
    // text of punctuation alone becomes empty.
    QTest::addRow("a comma after") << u"закона,"_qs << u"закона"_qs;
    QTest::addRow("quotes and spaces") << u" « закона » "_qs << u"закона"_qs;
    QTest::addRow("a full stop and a dash") << u"— Республики."_qs << u"Республики"_qs;
    QTest::addRow("a hyphen inside stays") << u"кылмыш-жаза,"_qs << u"кылмыш-жаза"_qs;
    QTest::addRow("only punctuation") << u"...!"_qs << QString();
}

void TestForms::withoutEdges()
{
    QFETCH(QString, typed);
    QFETCH(QString, word);
    QCOMPARE(lookup::withoutEdges(typed), word);
}

void TestForms::retypedInRussian_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("russian");
    // Each Latin key is read as the Russian key in its place on the keyboard: p f r j y gives з а
    // к о н.
    QTest::addRow("a word") << u"pfrjy"_qs << u"закон"_qs;
    QTest::addRow("a capital") << u"Ltgenfn"_qs << u"Депутат"_qs;
    QTest::addRow("the keys of х, ж, э, б, ю")
        << u"[jkjl ;tyf 'nj ,eltn .yjcnm"_qs << u"холод жена это будет юность"_qs;
    QTest::addRow("their shifted forms") << u"{jkjl :tyf \"nj <eltn >yjcnm"_qs << u"Холод Жена Это Будет Юность"_qs;
    // The ] key gives ъ and / gives the point, so j,]tv/ becomes объем.
    QTest::addRow("the keys of ъ and the point") << u"j,]tv/"_qs << u"объем."_qs;
    QTest::addRow("the key of ё") << u"`krf"_qs << u"ёлка"_qs;
    QTest::addRow("a phrase") << u"eujkjdysq rjltrc"_qs << u"уголовный кодекс"_qs;
    // A digit, a text already in Cyrillic, or signs with no letter are not taken as a layout slip,
    // and each gives an empty string.
    QTest::addRow("a digit is no layout slip") << u"pfrjy1"_qs << QString();
    QTest::addRow("Cyrillic already") << u"закон"_qs << QString();
    QTest::addRow("signs without a letter") << u",./"_qs << QString();
}

void TestForms::retypedInRussian()
{
    QFETCH(QString, typed);
    QFETCH(QString, russian);
    QCOMPARE(lookup::retypedInRussian(typed), russian);
}

void TestForms::meant_data()
{
    // The term that the lookup selects for a text that is no term, and the hint it gives.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("hint");
    // The hint reads typed → term; the typed text is kept as given, but without its edges.
    QTest::addRow("genitive") << u"законодательства"_qs << u"Законодательство"_qs
                              << u"законодательства → Законодательство"_qs;
    QTest::addRow("instrumental plural") << u"законами"_qs << u"Закон"_qs << u"законами → Закон"_qs;
    QTest::addRow("plural of another stem") << u"граждан"_qs << u"Гражданин"_qs << u"граждан → Гражданин"_qs;
    QTest::addRow("two nouns, the first in list order") << u"стали"_qs << u"Сталь"_qs << u"стали → Сталь"_qs;
    QTest::addRow("adjective and noun") << u"налогового кодекса"_qs << u"Налоговый кодекс"_qs
                                        << u"налогового кодекса → Налоговый кодекс"_qs;
    QTest::addRow("feminine, capitals") << u"Заработной Платы"_qs << u"Заработная плата"_qs
                                        << u"Заработной Платы → Заработная плата"_qs;
    QTest::addRow("an adjective unknown to Hunspell") << u"Кыргызской Республики"_qs << u"Кыргызская Республика"_qs
                                                      << u"Кыргызской Республики → Кыргызская Республика"_qs;
    QTest::addRow("words that stay as they are")
        << u"органов местного самоуправления"_qs << u"Орган местного самоуправления"_qs
        << u"органов местного самоуправления → Орган местного самоуправления"_qs;
    QTest::addRow("participle") << u"подписанного"_qs << u"Подписанный"_qs << u"подписанного → Подписанный"_qs;
    QTest::addRow("е for ё") << u"елки"_qs << u"Ёлка"_qs << u"елки → Ёлка"_qs;
    // The hint shows закона, not «закона,», since the edges are stripped before the form is found.
    QTest::addRow("punctuation around") << u"«закона,»"_qs << u"Закон"_qs << u"закона → Закон"_qs;
    // A text that is a whole term once its edges are gone is still selected at the Meant step, but
    // without a hint.
    QTest::addRow("punctuation around a term") << u"(закон)"_qs << u"Закон"_qs << QString();
    // Layout hints show the retyped text, in lower case here; in the next row the capital of
    // Ltgenfn carries over to Депутат.
    QTest::addRow("the Latin layout") << u"pfrjy"_qs << u"Закон"_qs << u"pfrjy → закон"_qs;
    QTest::addRow("the Latin layout, a capital") << u"Ltgenfn"_qs << u"Депутат"_qs << u"Ltgenfn → Депутат"_qs;
    QTest::addRow("the Latin layout, signs first") << u",.l;tn"_qs << u"Бюджет"_qs << u",.l;tn → бюджет"_qs;
    QTest::addRow("the Latin layout, a point after") << u"pfrjy/"_qs << u"Закон"_qs << u"pfrjy/ → закон"_qs;
    // Retyping and finding a form chain together: ltgenfnjd is retyped as депутатов, whose lemma
    // is Депутат, and the hint shows all three.
    QTest::addRow("the Latin layout and a form")
        << u"ltgenfnjd"_qs << u"Депутат"_qs << u"ltgenfnjd → депутатов → Депутат"_qs;
    QTest::addRow("no form of a term") << u"самолётами"_qs << QString() << QString();
    // Seven words exceed the limit and nothing is selected, though each word alone is a term.
    QTest::addRow("a phrase of more than six words")
        << u"закон закон закон закон закон закон закон"_qs << QString() << QString();
}

void TestForms::meant()
{
    QFETCH(QString, typed);
    QFETCH(QString, term);
    QFETCH(QString, hint);
    // Static, so the dictionary is written and loaded once for every row of the table.
    static const Loaded loaded(kEntries);
    const lookup::Result result = loaded.dictionary->lookUp(typed);
    // For rows with no term, the lookup must not end at the Meant step and must leave no row
    // selected.
    if (term.isEmpty()) {
        QVERIFY(result.step != lookup::Result::Step::Meant);
        QCOMPARE(result.selectedRow(), -1);
        return;
    }
    QCOMPARE(result.step, lookup::Result::Step::Meant);
    QCOMPARE(loaded.termAt(result.selectedRow()), term);
    QCOMPARE(result.hint, hint);
}

void TestForms::theTypedTermStillWins_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("term");
    // Стали is added as a term of its own, so it must be selected as WholeTerm rather than reduced
    // to Сталь or Стать.
    QTest::addRow("a term that is also a form") << u"стали"_qs << u"Стали"_qs;
    // Whole-term matching ignores case: СТАЛИ selects Стали.
    QTest::addRow("in other case") << u"СТАЛИ"_qs << u"Стали"_qs;
    // Pfrjy, a term spelled in Latin, is taken as typed, not retyped as закон.
    QTest::addRow("a term that reads as a layout slip") << u"pfrjy"_qs << u"Pfrjy"_qs;
}

void TestForms::theTypedTermStillWins()
{
    // Where the text typed is a whole term, the lookup selects it as it always has.
    QFETCH(QString, typed);
    QFETCH(QString, term);
    // A separate static dictionary, so its extra terms do not change the rows of meant.
    static const Loaded loaded(kEntries + QStringList{u"Стали|болоттор"_qs, u"Pfrjy|латын"_qs});
    const lookup::Result result = loaded.dictionary->lookUp(typed);
    QCOMPARE(result.step, lookup::Result::Step::WholeTerm);
    QCOMPARE(loaded.termAt(result.selectedRow()), term);
    QVERIFY(result.hint.isEmpty());
}

void TestForms::withoutHunspell()
{
    // A portable copy on a machine without hunspell-ru: no form is recognised, and the rest
    // works as before.
    const lookup::WordForms none(QString{});
    // An empty path and a path to no dictionary both give an invalid WordForms, and an invalid one
    // returns no lemmas and no suggestions.
    QVERIFY(!none.isValid());
    QCOMPARE(none.lemmas(u"законодательства"), QStringList());
    QCOMPARE(none.suggestions(u"законадательство"), QStringList());
    const lookup::WordForms wrong(u"/nowhere/ru_RU"_qs);
    QVERIFY(!wrong.isValid());

    const Loaded loaded(kEntries);
    const TTntStringList& terms = loaded.dictionary->dictionary().TermList();
    // findMeant takes its whole-term search as a function; here the function scans the whole term
    // list.
    const lookup::FindExact whole = [&](QStringView text) { return lookup::ExactSearchIndex::findByScan(terms, text); };
    // Both an invalid WordForms and a null pointer leave an inflected form unmatched.
    QCOMPARE(lookup::findMeant(u"законодательства", terms, whole, &none), std::nullopt);
    QCOMPARE(lookup::findMeant(u"законодательства", terms, whole, nullptr), std::nullopt);
    // The edges and the layout need no forms.
    QCOMPARE(shown(lookup::findMeant(u"«закон»", terms, whole, &none), loaded), u"Закон ()"_qs);
    QCOMPARE(shown(lookup::findMeant(u"pfrjy", terms, whole, &none), loaded), u"Закон (pfrjy → закон)"_qs);
}

void TestForms::editDistance_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("distance");
    QTest::addRow("the same") << u"закон"_qs << u"закон"_qs << 0;
    // Case, and the difference between ё and е, are ignored before counting.
    QTest::addRow("case and ё aside") << u"ЁЛКА"_qs << u"елка"_qs << 0;
    QTest::addRow("a letter changed") << u"закон"_qs << u"закан"_qs << 1;
    QTest::addRow("a letter dropped") << u"бюджет"_qs << u"бюжет"_qs << 1;
    QTest::addRow("a letter added") << u"налог"_qs << u"наллог"_qs << 1;
    // A swap of two neighbours counts as one edit, not two.
    QTest::addRow("neighbours swapped") << u"налог"_qs << u"нлаог"_qs << 1;
    QTest::addRow("two edits") << u"государство"_qs << u"гасударства"_qs << 2;
    // A pair further apart than the limit of 2 is expected as 3, one past it.
    QTest::addRow("more than two") << u"закон"_qs << u"кодекс"_qs << 3;
}

void TestForms::editDistance()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, distance);
    QCOMPARE(lookup::editDistance(a, b, 2), distance);
    // The distance must not depend on the order of the two texts.
    QCOMPARE(lookup::editDistance(b, a, 2), distance);
}

void TestForms::suggestions_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("offered");
    QTest::addRow("a letter changed, and Hunspell's word further off")
        << u"законадательство"_qs << QStringList{u"Законодательство"_qs, u"Доказательство"_qs};
    QTest::addRow("a letter dropped") << u"бюжет"_qs << QStringList{u"Бюджет"_qs};
    QTest::addRow("two edits") << u"гасударства"_qs << QStringList{u"Государство"_qs};
    QTest::addRow("in a phrase") << u"уголовый кодекс"_qs << QStringList{u"Уголовный кодекс"_qs};
    QTest::addRow("neighbours swapped in a phrase") << u"налгоовый кодекс"_qs << QStringList{u"Налоговый кодекс"_qs};
    QTest::addRow("ё and a letter added") << u"елкка"_qs << QStringList{u"Ёлка"_qs};
    QTest::addRow("at the start") << u"гпажданин"_qs << QStringList{u"Гражданин"_qs};
    // A text near no term, or one shorter than four letters, gets no suggestion.
    QTest::addRow("nothing near") << u"щщщщщщ"_qs << QStringList();
    QTest::addRow("fewer than four letters") << u"бюд"_qs << QStringList();
}

void TestForms::suggestions()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, offered);
    static const Loaded loaded(kEntries);
    // Turns a list of near terms into their texts, keeping the order given.
    const auto termsOf = [&](const std::vector<lookup::NearTerm>& near) {
        QStringList terms;
        for (const lookup::NearTerm& n : near)
            terms.append(loaded.termAt(n.index));
        return terms;
    };
    // At once those within two edits; then Hunspell's that the list holds, further off, after them.
    const QStringList withHunspell = termsOf(loaded.dictionary->withHunspellSuggestions(typed).result());
    QCOMPARE(withHunspell, offered);
    QStringList withinTwo;
    // suggestions gives only the terms within two edits, each checked against that bound as it is
    // read.
    for (const lookup::NearTerm& n : loaded.dictionary->suggestions(typed)) {
        QVERIFY(n.distance <= 2);
        withinTwo.append(loaded.termAt(n.index));
    }
    // The terms within two edits must be the leading part of the full list; for законадательство
    // that is the single term Законодательство.
    QCOMPARE(withinTwo, offered.mid(0, withinTwo.size()));
}

void TestForms::typoIndexFindsWhatAScanFinds()
{
    // Every term with one or two edits anywhere but at both of its ends: the index finds what a
    // scan of the whole list finds.
    TTntStringList terms;
    for (const QString& entry : kEntries + fillerEntries(300))
        terms.append(entry.section(u'|', 0, 0));
    const lookup::TypoIndex index(terms);
    // Pairs of row and distance, so the index must match the scan in rows, distances and their
    // order.
    const auto found = [](const std::vector<lookup::NearTerm>& near) {
        QList<std::pair<int, int>> list;
        for (const lookup::NearTerm& n : near)
            list.append({n.index, n.distance});
        return list;
    };
    for (qsizetype i = 0; i < terms.count(); ++i) {
        const QString term = terms.strings(i);
        // The typos below reach the sixth letter, so shorter terms are skipped.
        if (term.size() < 6)
            continue;
        // Five typos per term: the fourth letter dropped, the third replaced by ъ, the fifth and
        // sixth swapped, the first dropped with ы added at the end, and the first replaced by щ.
        QStringList typos{term.left(3) + term.mid(4), term.left(2) + u'ъ' + term.mid(3),
                          term.left(4) + term.mid(5, 1) + term.mid(4, 1) + term.mid(6), term.mid(1) + u'ы',
                          u'щ' + term.mid(1)};
        for (const QString& typo : std::as_const(typos))
            QCOMPARE(found(index.near(typo, 8)), found(lookup::TypoIndex::nearByScan(terms, typo, 8)));
    }
}

void TestForms::everyFormOfBundledTerms_data()
{
    // Every case, singular and plural, of twenty nouns and ten terms of an adjective and a noun of
    // the dictionary that ships with the viewer.
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("forms");
    const QList<std::pair<QString, QString>> rows = {
        {u"Закон"_qs, u"закон, закона, закону, законом, законе, законы, законов, законам, законами, законах"_qs},
        {u"Бюджет"_qs,
         u"бюджет, бюджета, бюджету, бюджетом, бюджете, бюджеты, бюджетов, бюджетам, бюджетами, бюджетах"_qs},
        {u"Налог"_qs, u"налог, налога, налогу, налогом, налоге, налоги, налогов, налогам, налогами, налогах"_qs},
        {u"Договор"_qs,
         u"договор, договора, договору, договором, договоре, договоры, договоров, договорам, договорами, договорах"_qs},
        {u"Документ"_qs, u"документ, документа, документу, документом, документе, документы, документов, документам, "
                         u"документами, документах"_qs},
        {u"Государство"_qs, u"государство, государства, государству, государством, государстве, государств, "
                            u"государствам, государствами, государствах"_qs},
        {u"Министерство"_qs, u"министерство, министерства, министерству, министерством, министерстве, министерств, "
                             u"министерствам, министерствами, министерствах"_qs},
        {u"Решение"_qs, u"решение, решения, решению, решением, решении, решений, решениям, решениями, решениях"_qs},
        {u"Заявление"_qs, u"заявление, заявления, заявлению, заявлением, заявлении, заявлений, заявлениям, "
                          u"заявлениями, заявлениях"_qs},
        {u"Комиссия"_qs, u"комиссия, комиссии, комиссию, комиссией, комиссий, комиссиям, комиссиями, комиссиях"_qs},
        {u"Граница"_qs, u"граница, границы, границе, границу, границей, границ, границам, границами, границах"_qs},
        {u"Школа"_qs, u"школа, школы, школе, школу, школой, школ, школам, школами, школах"_qs},
        {u"Больница"_qs,
         u"больница, больницы, больнице, больницу, больницей, больниц, больницам, больницами, больницах"_qs},
        {u"Депутат"_qs,
         u"депутат, депутата, депутату, депутатом, депутате, депутаты, депутатов, депутатам, депутатами, депутатах"_qs},
        {u"Гражданин"_qs, u"гражданин, гражданина, гражданину, гражданином, гражданине, граждане, граждан, гражданам, "
                          u"гражданами, гражданах"_qs},
        {u"Учитель"_qs, u"учитель, учителя, учителю, учителем, учителе, учителей, учителям, учителями, учителях"_qs},
        {u"Область"_qs, u"область, области, областью, областей, областям, областями, областях"_qs},
        {u"Собрание"_qs,
         u"собрание, собрания, собранию, собранием, собрании, собраний, собраниям, собраниями, собраниях"_qs},
        {u"Район"_qs, u"район, района, району, районом, районе, районы, районов, районам, районами, районах"_qs},
        {u"Предприятие"_qs, u"предприятие, предприятия, предприятию, предприятием, предприятии, предприятий, "
                            u"предприятиям, предприятиями, предприятиях"_qs},
        {u"Уголовный кодекс"_qs,
         u"уголовный кодекс, уголовного кодекса, уголовному кодексу, уголовным кодексом, уголовном кодексе, "
         u"уголовные кодексы, уголовных кодексов, уголовным кодексам, уголовными кодексами, уголовных кодексах"_qs},
        {u"Налоговый кодекс"_qs,
         u"налоговый кодекс, налогового кодекса, налоговому кодексу, налоговым кодексом, налоговом кодексе, "
         u"налоговые кодексы, налоговых кодексов, налоговым кодексам, налоговыми кодексами, налоговых кодексах"_qs},
        {u"Государственный язык"_qs,
         u"государственный язык, государственного языка, государственному языку, государственным языком, "
         u"государственном языке, государственные языки, государственных языков, государственным языкам, "
         u"государственными языками, государственных языках"_qs},
        {u"Государственная граница"_qs,
         u"государственная граница, государственной границы, государственной границе, государственную границу, "
         u"государственной границей, государственные границы, государственных границ, государственным границам, "
         u"государственными границами, государственных границах"_qs},
        {u"Местное самоуправление"_qs,
         u"местное самоуправление, местного самоуправления, местному самоуправлению, местным самоуправлением, "
         u"местном самоуправлении, местные самоуправления"_qs},
        {u"Трудовой договор"_qs,
         u"трудовой договор, трудового договора, трудовому договору, трудовым договором, трудовом договоре, "
         u"трудовые договоры, трудовых договоров, трудовым договорам, трудовыми договорами, трудовых договорах"_qs},
        {u"Гражданское общество"_qs,
         u"гражданское общество, гражданского общества, гражданскому обществу, гражданским обществом, гражданском "
         u"обществе, гражданские общества, гражданских обществ, гражданским обществам, гражданскими обществами, "
         u"гражданских обществах"_qs},
        {u"Заработная плата"_qs,
         u"заработная плата, заработной платы, заработной плате, заработную плату, заработной платой, заработные "
         u"платы, заработных плат, заработным платам, заработными платами, заработных платах"_qs},
        {u"Высшее образование"_qs,
         u"высшее образование, высшего образования, высшему образованию, высшим образованием, высшем образовании, "
         u"высшие образования, высших образований, высшим образованиям, высшими образованиями, высших "
         u"образованиях"_qs},
        {u"Кыргызская Республика"_qs,
         u"кыргызская республика, кыргызской республики, кыргызской республике, кыргызскую республику, кыргызской "
         u"республикой, кыргызские республики, кыргызских республик, кыргызским республикам, кыргызскими "
         u"республиками, кыргызских республиках"_qs},
    };
    // Each row is named after its term.
    for (const auto& [term, forms] : rows)
        QTest::newRow(qPrintable(term)) << term << forms;
}

void TestForms::everyFormOfBundledTerms()
{
    // (The forms that stand for two cases, such as the accusative of an inanimate noun, are given
    // once; the plural of "самоуправление", which Hunspell does not know, is left out.)
    QFETCH(QString, term);
    QFETCH(QString, forms);
    // Static, so the shipped dictionary is copied and loaded once for all rows; dir is declared
    // first, so it is destroyed after the dictionary that reads from it.
    static const QTemporaryDir dir;
    static const std::unique_ptr<lookup::IndexedDictionary> bundled = [] {
        // The dictionary is copied from the build's output folder into the temporary one, so the
        // test loads its own copy.
        STOP_UNLESS(QFile::copy(QStringLiteral(BILIMOR_OUTPUT_DIR "/Bilimor.dic"), dir.filePath(u"Bilimor.dic"_qs)));
        auto loaded = std::make_unique<lookup::IndexedDictionary>(dir.path());
        loaded->load(true);
        loaded->waitForIndexes();
        loaded->waitForWordForms();
        return loaded;
    }();
    const TTntStringList& terms = bundled->dictionary().TermList();
    // Every listed form is looked up on its own and must select exactly the term of the row; the
    // failure message names the form and what it selected instead.
    for (const QString& form : forms.split(u", "_qs)) {
        const lookup::Result result = bundled->lookUp(form);
        const int selected = result.selectedRow();
        // selected is checked before indexing, since -1 means nothing was selected.
        QVERIFY2(selected >= 0 && terms.at(selected) == term,
                 qPrintable(form + u" selects " + (selected >= 0 ? terms.strings(selected) : u"nothing"_qs)));
    }
}

QTEST_GUILESS_MAIN(TestForms)
#include "tst_forms.moc"
