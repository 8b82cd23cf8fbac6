// The Kyrgyz→Russian list: the headwords that the translation lines give, their order in the
// Kyrgyz alphabet, the lookup in them, and the list made again after the user's terms change.

#include "dictionary/dictionarystore.h"
#include "lookup/indexeddictionary.h"
#include "lookup/reverselist.h"
#include "platform/collation.h"
#include "testfiles.h"
#include "userterms/userterms.h"

#include <QTemporaryDir>
#include <QTest>

using namespace testfiles;

namespace {

// Each string is a Russian term, a bar, then its translation lines separated by tabs. A
// parenthesised label at the start of a line, such as "(юр.)", is carried to the Russian term that
// russianOf returns. "(к.) Инъекция" points to a Russian term and yields no headword. "Ёлка" and
// "Ель" share "карагай", so that headword leads to two terms.
const QStringList kEntries = {
    u"Закон|мыйзам"_qs,
    u"Право|укук\t(юр.) ыйгарым укук"_qs,
    u"Полномочие|(юр.) укук\tыйгарым укук"_qs,
    u"Конституция|Негизги мыйзам"_qs,
    u"Правительство|өкмөт"_qs,
    u"Укол|ийне саюу\t(к.) Инъекция"_qs,
    u"Инъекция|инъекция; ийне"_qs,
    u"Включить|киргизүү (тизмеге, курамга)\t(тех.) күйгүзүү"_qs,
    u"Невестка|келин (уулдун аялы), жеңе (агасынын аялы)"_qs,
    u"Ёлка|карагай"_qs,
    u"Ель|карагай"_qs,
    u"Нос|мурун"_qs,
    u"Ночь|түн"_qs,
    u"Ноябрь|ноябрь"_qs,
    u"Правый|оң"_qs,
    u"Белый|ак"_qs,
    u"Голова|баш"_qs,
    u"Начало|баш, башталыш"_qs,
};

// The list of a dictionary of these entries (and fillers, that add no headword of their own).
struct Reverse
{
    // The dictionary is written to the temporary directory before the store is made on that path.
    // It is then loaded, and the list is built from it with Kyrgyz collation.
    explicit Reverse(const QStringList& entries)
    {
        writeDictionary(dir.path(), entries + fillerEntries(100));
        dictionary::DictionaryStore store(dir.path());
        store.load_dic(true);
        loaded = store.dictionary();
        // The list is built from *loaded, and russianOf is handed the same dictionary again on
        // each call, so loaded has to stay alive as long as the list is used.
        list = lookup::ReverseList(*loaded, Collation::kyrgyz());
    }

    int indexOf(const QString& headword) const
    {
        // This is a linear, exact, case-sensitive search over the headwords. It gives -1 when the
        // headword is absent, as for the pointer "Инъекция".
        return static_cast<int>(list.headwords().toStringList().indexOf(headword));
    }
    // "Закон, (юр.) Полномочие": the Russian terms of a headword with their lines' labels.
    QString russianOf(const QString& headword) const
    {
        const int at = indexOf(headword);
        // A missing headword gives a readable message instead of a call with -1, so a failed
        // comparison names the headword that was not found.
        return at < 0 ? u"no headword "_qs + headword : list.russianOf(*loaded, at).join(u", ");
    }

    // This directory is removed with the struct, taking the written dictionary files with it.
    QTemporaryDir dir;
    std::shared_ptr<const dictionary::Dictionary> loaded;
    // The list starts default-constructed and is assigned in the constructor once the dictionary
    // is loaded.
    lookup::ReverseList list;
};

} // namespace

class TestReverseList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void equivalents_data();
    void equivalents();
    void kyrgyzOrder_data();
    void kyrgyzOrder();
    void headwordsLeadToTheirTerms_data();
    void headwordsLeadToTheirTerms();
    void lookup_data();
    void lookup();
    void madeAgainAfterAnAdd();
};

// Each row pairs one translation line with the headwords that kyrgyzEquivalents should take from
// it, in their order on the line.
void TestReverseList::equivalents_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("headwords");
    QTest::addRow("one word") << u"мыйзам"_qs << QStringList{u"мыйзам"_qs};
    QTest::addRow("a label") << u"(юр.) ыйгарым укук"_qs << QStringList{u"ыйгарым укук"_qs};
    QTest::addRow("several, by comma and semicolon")
        << u"инъекция; ийне, ийне саюу"_qs << QStringList{u"инъекция"_qs, u"ийне"_qs, u"ийне саюу"_qs};
    QTest::addRow("a note after, with a comma in it")
        << u"киргизүү (тизмеге, курамга)"_qs << QStringList{u"киргизүү"_qs};
    // A note inside a phrase is dropped, and the words on either side are joined by one space.
    QTest::addRow("a note inside") << u"кол (мөөр) коюу"_qs << QStringList{u"кол коюу"_qs};
    QTest::addRow("notes after each") << u"келин (уулдун аялы), жеңе (агасынын аялы)"_qs
                                      << QStringList{u"келин"_qs, u"жеңе"_qs};
    QTest::addRow("a note first") << u"(тизмеге) киргизүү"_qs << QStringList{u"киргизүү"_qs};
    QTest::addRow("punctuation and spaces at the ends") << u" «өкмөт». "_qs << QStringList{u"өкмөт"_qs};
    // A line that only points to a Russian term gives no headword at all.
    QTest::addRow("a pointer to a Russian term") << u"(к.) Инъекция"_qs << QStringList();
    // A note left open drops everything after its bracket.
    QTest::addRow("an unclosed note") << u"баш (сөздүн"_qs << QStringList{u"баш"_qs};
    QTest::addRow("nothing but a note") << u"(эск.)"_qs << QStringList();
    QTest::addRow("empty") << QString() << QStringList();
}

void TestReverseList::equivalents()
{
    QFETCH(QString, line);
    QFETCH(QStringList, headwords);
    QStringList found;
    for (const lookup::Equivalent& equivalent : lookup::kyrgyzEquivalents(line))
        found.append(equivalent.text(line));
    QCOMPARE(found, headwords);
}

void TestReverseList::kyrgyzOrder_data()
{
    QTest::addColumn<QStringList>("words");
    QTest::addRow("ң after н") << QStringList{u"нан"_qs, u"ныр"_qs, u"ңы"_qs, u"ок"_qs};
    QTest::addRow("ө after о") << QStringList{u"окуу"_qs, u"оң"_qs, u"ох"_qs, u"өз"_qs, u"Өкмөт"_qs, u"пайда"_qs};
    QTest::addRow("ү after у") << QStringList{u"уй"_qs, u"уч"_qs, u"үй"_qs, u"үч"_qs, u"фонд"_qs};
    QTest::addRow("inside a word") << QStringList{u"тон"_qs, u"тоо"_qs, u"төр"_qs, u"ту"_qs, u"түн"_qs};
    // Case is ignored in the ordering. "Ак" comes before "ала" because к comes before л, and "Баш"
    // comes before "баштоо" because it is a prefix of it.
    QTest::addRow("letter case aside") << QStringList{u"Ак"_qs, u"ала"_qs, u"Баш"_qs, u"баштоо"_qs};
}

void TestReverseList::kyrgyzOrder()
{
    QFETCH(QStringList, words);
    QStringList shuffled = words;
    // The words are reversed so the input order differs from the expected one. For "ң after н" the
    // input is ок, ңы, ныр, нан, and sortedOrder must restore нан, ныр, ңы, ок.
    std::reverse(shuffled.begin(), shuffled.end());
    TTntStringList list(Collation::kyrgyz());
    for (const QString& word : std::as_const(shuffled))
        list.append(word);
    QStringList sorted;
    // sortedOrder returns indexes into the list in collation order, and strings(i) maps each index
    // back to its word.
    for (const qint32 i : list.sortedOrder())
        sorted.append(list.strings(i));
    QCOMPARE(sorted, words);
}

void TestReverseList::headwordsLeadToTheirTerms_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("russian");
    QTest::addRow("one term") << u"мыйзам"_qs << u"Закон"_qs;
    QTest::addRow("terms in list order, with labels") << u"укук"_qs << u"(юр.) Полномочие, Право"_qs;
    QTest::addRow("a phrase") << u"ыйгарым укук"_qs << u"Полномочие, (юр.) Право"_qs;
    QTest::addRow("one of several on a line") << u"ийне"_qs << u"Инъекция"_qs;
    QTest::addRow("without its note") << u"киргизүү"_qs << u"Включить"_qs;
    QTest::addRow("a label of its line") << u"күйгүзүү"_qs << u"(тех.) Включить"_qs;
    QTest::addRow("two terms in the Russian list's order") << u"карагай"_qs << u"Ёлка, Ель"_qs;
    QTest::addRow("a capital kept") << u"Негизги мыйзам"_qs << u"Конституция"_qs;
}

void TestReverseList::headwordsLeadToTheirTerms()
{
    QFETCH(QString, headword);
    QFETCH(QString, russian);
    // The list is static, so it is built once and shared by every data row rather than rewritten
    // and reloaded per row.
    static const Reverse reverse(kEntries);
    QCOMPARE(reverse.russianOf(headword), russian);
    // A pointer to a Russian term is no headword.
    QCOMPARE(reverse.indexOf(u"Инъекция"_qs), -1);
}

void TestReverseList::lookup_data()
{
    // The Russian list's rules, in the Kyrgyz alphabet.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("top");
    // A whole match in another case selects the lowercase headword. An empty top means the top row
    // is not checked.
    QTest::addRow("a whole headword, another case") << u"МЫЙЗАМ"_qs << u"мыйзам"_qs << QString();
    QTest::addRow("a phrase") << u"ыйгарым укук"_qs << u"ыйгарым укук"_qs << QString();
    // With no whole match the selection stays empty, and the top row is the headword sharing the
    // longest beginning with what was typed.
    QTest::addRow("the longest shared beginning") << u"мыйз"_qs << QString() << u"мыйзам"_qs;
    QTest::addRow("ө is not о") << u"өк"_qs << QString() << u"өкмөт"_qs;
    QTest::addRow("ң is not н") << u"ңы"_qs << QString() << QString();
    QTest::addRow("ү is not у") << u"үй"_qs << QString() << QString();
    QTest::addRow("ү narrows to its own") << u"түн"_qs << u"түн"_qs << QString();
}

void TestReverseList::lookup()
{
    QFETCH(QString, typed);
    QFETCH(QString, selected);
    QFETCH(QString, top);
    static const Reverse reverse(kEntries);
    const lookup::Result result = reverse.list.lookUp(typed);
    const TTntStringList& headwords = reverse.list.headwords();
    const int row = result.selectedRow();
    // A negative row means nothing was selected, and it compares as an empty string.
    QCOMPARE(row >= 0 ? headwords.strings(row) : QString(), selected);
    if (!top.isEmpty())
        QCOMPARE(headwords.strings(result.topRow()), top);
    // Whatever the list goes to begins with the letter typed, never its look-alike.
    const int shown = row >= 0 ? row : result.topRow();
    if (shown >= 0 && result.step != lookup::Result::Step::NoSection)
        QCOMPARE(headwords.at(shown).first(1).toString().toLower(), typed.first(1).toLower());
}

void TestReverseList::madeAgainAfterAnAdd()
{
    // The list is made with the other indexes after every load, so a term the user adds is there.
    QTemporaryDir dir;
    writeDictionary(dir.path(), kEntries + fillerEntries(100));
    lookup::IndexedDictionary indexed(dir.path());
    indexed.load(true);
    // The indexes are read from readyIndexes, so the test waits for them after each load.
    indexed.waitForIndexes();
    // This checks that the headword is absent before the user line exists, so that finding it
    // later proves the rebuild.
    QCOMPARE(indexed.readyIndexes()->kyrgyz.findWhole(u"шайлоо"), -1);
    userterms::appendLine(indexed.store().userTermsPath(), u"Выборы|шайлоо"_qs);
    // A user line that repeats a dictionary term is an entry of its own, which its headword also
    // leads to.
    userterms::appendLine(indexed.store().userTermsPath(), u"Закон|мыйзам (жаңы)"_qs);
    // Reloading reads the user terms, and the list is made again with them.
    indexed.load(true);
    indexed.waitForIndexes();
    const lookup::ReverseList& list = indexed.readyIndexes()->kyrgyz;
    const int at = list.findWhole(u"шайлоо");
    QVERIFY(at >= 0);
    QCOMPARE(list.sourcesOf(at).size(), size_t(1));
    // The source's entry indexes the dictionary's TermList, which leads back to the Russian term.
    QCOMPARE(indexed.dictionary().TermList().strings(list.sourcesOf(at).front().entry), u"Выборы"_qs);
    const int law = list.findWhole(u"мыйзам");
    // The note "(жаңы)" is dropped, so the user line adds a second "Закон" under the same
    // headword.
    QCOMPARE(list.russianOf(indexed.dictionary(), law), (QStringList{u"Закон"_qs, u"Закон"_qs}));
    QCOMPARE(list.sourcesOf(law).size(), size_t(2));
    // The two sources point to different entries, one from the dictionary and one from the user
    // line.
    QVERIFY(list.sourcesOf(law)[0].entry != list.sourcesOf(law)[1].entry);
}

QTEST_GUILESS_MAIN(TestReverseList)
#include "tst_reverselist.moc"
