/*
 * Tests the export of a dictionary to StarDict and DSL, both through the library calls in
 * dictexport and through the bilimor-dic command line run by clitest::run. Nothing here trusts the
 * exporter's own view of its output. readIdx parses the StarDict word list byte by byte, readDsl
 * checks a DSL source against the format's rules, and lookUpWithSdcv feeds words to the external
 * sdcv reader and collects what it finds. writeAwkwardDictionary builds the shared input for
 * several tests. Expected results come from the viewer's side, either the DictionaryStore or the
 * "list" command. Tests that need sdcv skip when it is not on the PATH.
 */
#include "cli.h"
#include "clitest.h"
#include "dictionary/dictionarystore.h"
#include "export.h"
#include "fullfilesystem.h"
#include "testfiles.h"
#include "testutil.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using testutil::readAll;

using clitest::device;
using clitest::Result;
using clitest::run;

using namespace testfiles;

namespace {

// Comes from the build macro; the bundled-dictionary test fails, rather than skips, when
// Bilimor.dic is missing here.
const QString kBundledFolder = QStringLiteral(BILIMOR_OUTPUT_DIR);

// Entries made of texts that the test keeps alive.
struct Texts
{
    // Parallel to translations: entry i pairs terms[i] with translations[i].
    QStringList terms;
    QStringList translations;

    // Loops over terms, so translations must hold at least as many items as terms, or at() goes
    // out of range.
    std::vector<dictexport::Entry> entries() const
    {
        std::vector<dictexport::Entry> result;
        for (qsizetype i = 0; i < terms.size(); ++i)
            result.push_back({terms.at(i), translations.at(i)});
        return result;
    }
};

// An entry of a StarDict word list, read as the format lays it out.
struct IdxEntry
{
    // The bytes before the entry's NUL, as written; not yet decoded from UTF-8.
    QByteArray word;
    // Byte position of the entry's data in the .dict file, stored big-endian.
    quint32 offset;
    // Byte length of that data, so the data is dict.mid(offset, size).
    quint32 size;
};

// Walks the list entry by entry: word bytes, a NUL, then two 4-byte big-endian numbers, so each
// entry takes its word length plus 9 bytes. For example, "ab", NUL and 8 bytes start at 0 and end
// at 11, where the next word begins. A list cut short gives an empty result and a warning, so the
// caller's comparisons fail instead of reading past the end.
QList<IdxEntry> readIdx(const QByteArray& idx)
{
    QList<IdxEntry> entries;
    qsizetype at = 0;
    while (at < idx.size()) {
        const qsizetype end = idx.indexOf('\0', at);
        // Needs the NUL plus 8 more bytes: with the NUL at 2, the list must be at least 11 bytes
        // long.
        if (end < 0 || end + 9 > idx.size()) {
            qWarning("the word list breaks off at byte %lld", static_cast<long long>(at));
            return {};
        }
        // Offset at the first byte after the NUL, size 4 bytes further on.
        const auto* numbers = reinterpret_cast<const uchar*>(idx.constData() + end + 1);
        entries.append({idx.mid(at, end - at), qFromBigEndian<quint32>(numbers), qFromBigEndian<quint32>(numbers + 4)});
        at = end + 9;
    }
    return entries;
}

// A card of a DSL source, its escapes undone.
struct DslCard
{
    // The headword line after unescaping, with no leading whitespace.
    QString headword;
    // One item per TAB-led line, with the TAB dropped and escapes undone, in file order.
    QStringList body;
};

struct DslReading
{
    // Only the "#" lines before the first other line count, kept with their "#".
    QStringList headers;
    QList<DslCard> cards;
    QString error; // the first rule that the source breaks
};

// The text of a DSL line with its escapes undone; an empty text and a note in error where a
// character that the format gives a meaning to stands unescaped.
QString unescapeDsl(QStringView line, QStringView special, QString* error)
{
    // Gathers the characters one by one, so an error can stop the loop at the first bad one.
    QString text;
    for (qsizetype i = 0; i < line.size(); ++i) {
        // A backslash makes the next character literal, whatever it is: "\[x" gives "[x", and "\\"
        // gives one backslash.
        if (line.at(i) == u'\\') {
            if (++i == line.size()) {
                *error = u"a backslash ends the line: "_qs + line.toString();
                return {};
            }
        } else if (special.contains(line.at(i))) {
            *error = u"unescaped '"_qs + line.at(i) + u"' in: "_qs + line.toString();
            return {};
        }
        // Appends either a plain character or the one that a backslash escaped.
        text += line.at(i);
    }
    return text;
}

// Reads a DSL source by the format's rules: UTF-16LE with a byte-order mark, lines ended by CR LF,
// the "#" headers first, then cards: a headword on a line that begins with no space, its body
// lines after it each beginning with a TAB, blank lines between cards. The texts here hold no
// markup, so every special character must be escaped.
DslReading readDsl(const QByteArray& bytes)
{
    // Returned as soon as error is set, so cards and headers may hold only what came before the
    // fault.
    DslReading reading;
    // After the two-byte mark, an even count is needed so the rest splits into whole 16-bit units.
    if (!bytes.startsWith("\xFF\xFE") || bytes.size() % 2 != 0) {
        reading.error = u"no UTF-16LE byte-order mark, or an odd byte count"_qs;
        return reading;
    }
    // Copies the raw units after the mark, still in file byte order.
    QString text(reinterpret_cast<const QChar*>(bytes.constData() + 2), (bytes.size() - 2) / 2);
    // Converts each unit from little-endian to host order; this changes nothing on a little-endian
    // host.
    for (QChar& c : text)
        c = QChar(qFromLittleEndian(c.unicode()));
    // Three checks: the text ends in CR LF, every LF belongs to a CR LF, and no CR stands alone.
    // For "a\r\nb\n" there is one CR LF but two LFs, so it fails.
    if (!text.endsWith(u"\r\n"_qs) || text.count(u"\r\n"_qs) != text.count(u'\n') ||
        text.count(u'\n') != text.count(u'\r')) {
        reading.error = u"lines not all ended by CR LF"_qs;
        return reading;
    }
    // Drops the final CR LF before splitting, so no empty last item appears; the blank line
    // between cards becomes an empty string.
    const QStringList lines = text.first(text.size() - 2).split(u"\r\n"_qs);
    // Headers are only read at the start; a "#" line after that is taken as a headword, where an
    // unescaped "#" is an error.
    bool inHeaders = true;
    for (const QString& line : lines) {
        if (inHeaders && line.startsWith(u'#')) {
            reading.headers.append(line);
            continue;
        }
        inHeaders = false;
        // An empty line separates cards. A line of only spaces or TABs records an error, and the
        // check at the end of the next non-blank line returns it.
        if (line.trimmed().isEmpty()) {
            if (!line.isEmpty())
                reading.error = u"a line of only spaces"_qs;
            continue;
        }
        // A TAB marks a body line; the TAB is dropped before unescaping.
        if (line.startsWith(u'\t')) {
            if (reading.cards.isEmpty()) {
                reading.error = u"a body line before any headword"_qs;
                return reading;
            }
            reading.cards.last().body.append(unescapeDsl(QStringView(line).sliced(1), u"[]{}~@#^<>", &reading.error));
        } else if (line.at(0).isSpace()) {
            reading.error = u"a body line indented with a space: "_qs + line;
        } else {
            // A new card starts with an empty body, which the lines that follow fill in.
            reading.cards.append({unescapeDsl(line, u"[]{}~@#^()<>", &reading.error), {}});
        }
        // Stops at the first fault from unescaping or from indentation.
        if (!reading.error.isEmpty())
            return reading;
    }
    // Runs after all lines are read: every card must have at least one body line.
    for (const DslCard& card : std::as_const(reading.cards)) {
        if (card.body.isEmpty())
            reading.error = u"a card without body lines: "_qs + card.headword;
    }
    return reading;
}

// The translations (their lines joined by "\n") that sdcv gives for each of words, looked up
// exactly in the StarDict dictionary that lies in dataDir/dic, one after another in one run;
// only the results of that very word count, not those that differ from it in case. An empty
// list where sdcv cannot be run.
QList<QStringList> lookUpWithSdcv(const QString& dataDir, const QStringList& words)
{
    // Runs one sdcv process for all words, not one per word.
    QProcess sdcv;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"HOME"_qs, dataDir); // no dictionaries of the user's own
    // Without this variable, only the --data-dir given below is searched.
    environment.remove(u"STARDICT_DATA_DIR"_qs);
    sdcv.setProcessEnvironment(environment);
    // --exact-search with JSON output gives one machine-readable line of results per word read.
    sdcv.start(u"sdcv"_qs, {u"--only-data-dir"_qs, u"--data-dir"_qs, dataDir, u"--exact-search"_qs, u"--json-output"_qs,
                            u"--utf8-input"_qs, u"--utf8-output"_qs});
    // Waits without a time limit; a program that cannot be started gives the empty list that
    // callers treat as failure.
    if (!sdcv.waitForStarted(-1))
        return {};
    // One word per line; the trailing newline makes sdcv read the last word too.
    sdcv.write(words.join(u'\n').toUtf8() + '\n');
    // Closing stdin ends sdcv's input, so it exits once the last word is answered.
    sdcv.closeWriteChannel();
    sdcv.waitForFinished(-1);
    // A crash or a non-zero exit drops all results, with stderr logged.
    if (sdcv.exitStatus() != QProcess::NormalExit || sdcv.exitCode() != 0) {
        qWarning() << "sdcv:" << sdcv.readAllStandardError();
        return {};
    }

    // Each word read gives its prompt line, then the results as a JSON array on a line of its own.
    const QByteArray prompt = "Enter word or phrase: ";
    // Splits on LF only; each JSON result line is parsed on its own.
    const QList<QByteArray> lines = sdcv.readAllStandardOutput().split('\n');
    QList<QStringList> found;
    // The "i + 1" bound makes sure a results line follows each prompt; the loop stops once every
    // word has its results.
    for (qsizetype i = 0; i + 1 < lines.size() && found.size() < words.size(); ++i) {
        if (!lines.at(i).startsWith(prompt))
            continue;
        // The k-th prompt belongs to words[k], since sdcv reads the words in the order written.
        const QString word = words.at(found.size());
        QJsonParseError error;
        // The pre-increment consumes the results line, so the loop goes on from the line after it.
        const QJsonDocument results = QJsonDocument::fromJson(lines.at(++i), &error);
        if (error.error != QJsonParseError::NoError || !results.isArray()) {
            qWarning() << "sdcv's results for" << word << "are no JSON array:" << lines.at(i);
            return {};
        }
        QStringList translations;
        for (const QJsonValue& result : results.array()) {
            const QJsonObject object = result.toObject();
            // Drops results for other spellings, such as "Мир" returned when looking up "мир".
            if (object.value(u"word"_qs).toString() != word)
                continue;
            // sdcv puts a line break before a text of plain meaning.
            QString definition = object.value(u"definition"_qs).toString();
            if (definition.startsWith(u'\n'))
                definition.remove(0, 1);
            translations.append(definition);
        }
        // Appended even when empty, so found[k] always lines up with words[k].
        found.append(translations);
    }
    return found;
}

// Exports the dictionary of folder to StarDict with bilimor-dic and checks that sdcv finds every
// term of the viewer's list, once, with the translations that the list gives it: their lines,
// and a blank line between the translations of a term listed more than once, in list order.
// Returns the number of terms checked.
qsizetype checkEveryTermWithSdcv(const QString& folder)
{
    // -1 tells callers that sdcv is missing, so they skip instead of failing.
    if (QStandardPaths::findExecutable(u"sdcv"_qs).isEmpty())
        return -1;
    QTemporaryDir data;
    // Writes into data/dic, so data itself becomes sdcv's data folder.
    const Result result = run({u"export"_qs, folder, u"--stardict"_qs, data.filePath(u"dic"_qs)});
    // QCOMPARE returns from the function it sits in, so it runs inside a void lambda; the test's
    // failed state is read right after.
    [&] {
        QCOMPARE(result.err, QString());
        QCOMPARE(result.status, 0);
    }();
    // Returns 0, a count that no caller accepts.
    if (QTest::currentTestFailed())
        return 0;

    // Load messages are only logged; the comparison below shows their effects.
    dictionary::DictionaryStore store(folder);
    for (const dictionary::LoadMessage& message : store.load_dic(true).messages)
        qWarning() << message.text;
    // terms keeps each term once, in first-seen order; expected maps a term to all of its
    // translations.
    QStringList terms;
    QHash<QString, QString> expected;
    for (qsizetype i = 0; i < store.count(); ++i) {
        const QString term = store.TermList().strings(i);
        if (!expected.contains(term))
            terms.append(term);
        QString& translations = expected[term];
        // Repeated terms get a blank line between translations: Закон with "мыйзам" and "укук"
        // gives "мыйзам\n\nукук".
        if (!translations.isEmpty())
            translations += u"\n\n";
        // A TAB separates the lines of one translation, which sdcv shows as line breaks.
        translations += store.TranslationList().strings(i).replace(u'\t', u'\n');
    }

    // Passes data, not data/dic, as the data folder.
    const QList<QStringList> found = lookUpWithSdcv(data.path(), terms);
    [&] {
        // Each term must give exactly one result, equal to the whole expected text.
        QCOMPARE(found.size(), terms.size());
        for (qsizetype i = 0; i < terms.size(); ++i)
            QVERIFY2(found.at(i) == QStringList{expected.value(terms.at(i))},
                     qPrintable(u"%1: sdcv gives «%2», the viewer «%3»"_qs.arg(terms.at(i), found.at(i).join(u" | "_qs),
                                                                               expected.value(terms.at(i)))));
    }();
    if (QTest::currentTestFailed())
        return 0;
    // The number of distinct terms, not of entries.
    return terms.size();
}

// A small dictionary with what a StarDict list must order with care: terms that differ only in
// case, ASCII letters whose case the order folds beside Cyrillic ones whose case it keeps, ё, a
// term listed twice (from the dictionary and from the user terms), marks that JSON and DSL give
// meanings to, an empty translation line.
void writeAwkwardDictionary(const QString& folder)
{
    // Thirteen distinct terms (Мир and мир, Ёлка and Елка count separately), plus filler; the
    // awkward sdcv test expects 113 terms in all.
    writeDictionary(folder,
                    QStringList{u"Мир|(саяс.) тынчтык\tдүйнө"_qs, u"мир|дүйнө жүзү"_qs, u"Ёлка|карагай\tбалаты"_qs,
                                u"Елка|карагай"_qs, u"Ёж|кирпи"_qs, u"Закон|мыйзам"_qs, u"Web|желе"_qs,
                                u"WEB-камера|веб-камера"_qs, u"web-сайт|веб-сайт"_qs, u"_подчёркивание|астын сызуу"_qs,
                                u"Скобки|[квадрат] {фигура} \"тырмакча\" \\ ~ @ # ^ <<шилтеме>>"_qs,
                                u"Абзац|абзац\t\tбөлүм"_qs, u"Естественные науки|табигый илимдер"_qs} +
                        fillerEntries(100));
    // Both user terms repeat existing ones, so they add translations, not terms.
    writeUserTerms(folder, {u"Закон|укук"_qs, u"Ёлка|балаты"_qs});
}

} // namespace

// Each slot with a matching _data slot runs once per row that the _data slot adds.
class TestExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void starDictOrder_data();
    void starDictOrder();
    void starDictFiles();
    void starDictLeavesOut_data();
    void starDictLeavesOut();
    void sdcvFindsEveryTermOfAnAwkwardDictionary();
    void sdcvFindsEveryTermOfTheBundledDictionary();
    void sdcvReadsTheKyrgyzExport();
    void dslCards_data();
    void dslCards();
    void dslLeavesOut_data();
    void dslLeavesOut();
    void dslOfAListInListOrder();
    void usage_data();
    void usage();
    void failures();
    void failedWriteKeepsThePreviousExport();
    void omittedEntriesAreNamed();
    void longTermsAreNamedShortened_data();
    void longTermsAreNamedShortened();
    void userTermsThatCannotBeRead();
    void exportWithoutFolder_data();
    void exportWithoutFolder();
};

// Each row gives the sign of starDictCompare(a, b) on the UTF-8 bytes.
void TestExport::starDictOrder_data()
{
    QTest::addColumn<QString>("a");
    QTest::addColumn<QString>("b");
    QTest::addColumn<int>("sign");
    // Folded, "abc" vs "abd" differ at 'c' < 'd', so -1.
    QTest::addRow("ASCII case folded first") << u"ABC"_qs << u"abd"_qs << -1;
    // The folded forms are equal, so the bytes decide: 'a' (0x61) > 'A' (0x41), giving 1.
    QTest::addRow("then the bytes decide") << u"abc"_qs << u"ABC"_qs << 1;
    QTest::addRow("equal") << u"Закон"_qs << u"Закон"_qs << 0;
    QTest::addRow("a beginning first") << u"web"_qs << u"WEB-камера"_qs << -1;
    // '_' is 0x5F and B folds to 'b' (0x62), so '_' comes first; unfolded, 'B' (0x42) would come
    // before it.
    QTest::addRow("_ before a folded letter") << u"_x"_qs << u"Bx"_qs << -1;
    // я starts with byte 0xD1, above 'z' (0x7A).
    QTest::addRow("bytes above 127 after ASCII") << u"z"_qs << u"я"_qs << -1;
    // Я is D0 AF and а is D0 B0 in UTF-8, so the uppercase letter comes first; Cyrillic is not
    // folded.
    QTest::addRow("Cyrillic case kept: Я before а") << u"Я"_qs << u"а"_qs << -1;
    QTest::addRow("Cyrillic case kept: мир after Мир") << u"мир"_qs << u"Мир"_qs << 1;
    // Ё is D0 81, before А at D0 90.
    QTest::addRow("Ё before А in UTF-8") << u"Ёж"_qs << u"Абзац"_qs << -1;
    // ё is D1 91, after я at D1 8F.
    QTest::addRow("ё after я in UTF-8") << u"ёж"_qs << u"як"_qs << 1;
    // ө is D3 A9 and ң is D2 A3, so "өкмөт" sorts after.
    QTest::addRow("Kyrgyz letters by their bytes") << u"өкмөт"_qs << u"ңоо"_qs << 1;
}

void TestExport::starDictOrder()
{
    QFETCH(QString, a);
    QFETCH(QString, b);
    QFETCH(int, sign);
    const int compared = dictexport::starDictCompare(a.toUtf8(), b.toUtf8());
    // Maps any int onto -1, 0 or 1, since only the sign is specified.
    QCOMPARE((compared > 0) - (compared < 0), sign);
    const int back = dictexport::starDictCompare(b.toUtf8(), a.toUtf8());
    // Swapping the arguments must flip the sign, which checks that the order is antisymmetric.
    QCOMPARE((back > 0) - (back < 0), -sign);
}

void TestExport::starDictFiles()
{
    // Twelve entries: Закон twice, an empty translation for Пусто, and one translation with an
    // empty middle line.
    const Texts texts{{u"Закон"_qs, u"мир"_qs, u"Мир"_qs, u"web-сайт"_qs, u"Web"_qs, u"Ёлка"_qs, u"WEB-камера"_qs,
                       u"_подчёркивание"_qs, u"Закон"_qs, u"яблоко"_qs, u"Я"_qs, u"Пусто"_qs},
                      {u"мыйзам"_qs, u"дүйнө жүзү"_qs, u"(саяс.) тынчтык\tдүйнө"_qs, u"веб-сайт"_qs, u"желе"_qs,
                       u"карагай\t\tбалаты"_qs, u"веб-камера"_qs, u"астын сызуу"_qs, u"укук"_qs, u"алма"_qs, u"мен"_qs,
                       QString()}};
    const dictexport::StarDictFiles files = dictexport::starDict(texts.entries());
    // Nothing is too long, empty-termed or holds a NUL, so nothing is left out.
    QVERIFY(files.omitted.isEmpty());

    // wordcount=11 because the two Закон entries merge into one word; idxfilesize must equal the
    // real size of the word list.
    QCOMPARE(files.ifo, "StarDict's dict ifo file\nversion=2.4.2\nbookname=Bilimor\nwordcount=11\nidxfilesize=" +
                            QByteArray::number(files.idx.size()) + "\nsametypesequence=m\n");

    // The word list in StarDict's order, a term once: the translations of Закон in list order.
    const QList<IdxEntry> idx = readIdx(files.idx);
    QStringList words;
    QStringList translations;
    for (const IdxEntry& entry : idx) {
        // The sum is taken in 64 bits, so a large offset and size cannot wrap past the check.
        QVERIFY(quint64(entry.offset) + entry.size <= quint64(files.dict.size()));
        words.append(QString::fromUtf8(entry.word));
        translations.append(QString::fromUtf8(files.dict.mid(entry.offset, entry.size)));
    }
    // By starDictCompare: '_' first; Web is a prefix of WEB-камера; WEB-камера and web-сайт fold
    // equal up to к vs с; then Cyrillic by bytes, Ё (D0 81) through Я (D0 AF) before lowercase мир
    // (D0 BC) and яблоко (D1 8F).
    QCOMPARE(words, (QStringList{u"_подчёркивание"_qs, u"Web"_qs, u"WEB-камера"_qs, u"web-сайт"_qs, u"Ёлка"_qs,
                                 u"Закон"_qs, u"Мир"_qs, u"Пусто"_qs, u"Я"_qs, u"мир"_qs, u"яблоко"_qs}));
    // TABs become line breaks, so the empty middle line of Ёлка shows as "\n\n"; Пусто keeps an
    // empty text.
    QCOMPARE(translations, (QStringList{u"астын сызуу"_qs, u"желе"_qs, u"веб-камера"_qs, u"веб-сайт"_qs,
                                        u"карагай\n\nбалаты"_qs, u"мыйзам\n\nукук"_qs, u"(саяс.) тынчтык\nдүйнө"_qs,
                                        QString(), u"мен"_qs, u"дүйнө жүзү"_qs, u"алма"_qs}));
    // The data are all there, each once.
    qsizetype total = 0;
    for (const IdxEntry& entry : idx)
        total += entry.size;
    QCOMPARE(total, files.dict.size());
}

// The entry under test always stands at index 1, between two plain ones.
void TestExport::starDictLeavesOut_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("reason"); // empty where the entry is kept
    QTest::addRow("an empty translation is kept") << u"Пусто"_qs << QString() << QString();
    // ж is 2 bytes in UTF-8: 127 × 2 + 1 = 255 bytes.
    QTest::addRow("255 bytes of term are kept") << QString(127, u'ж') + u'a' << u"x"_qs << QString();
    // 128 × 2 = 256 bytes, one over the limit.
    QTest::addRow("256 bytes of term are too long") << QString(128, u'ж') << u"x"_qs << u"longer than 255 bytes"_qs;
    QTest::addRow("an empty term") << QString() << u"x"_qs << u"the term is empty"_qs;
    // The literal's length includes the embedded NUL, so the term holds three characters.
    QTest::addRow("a NUL in the term") << u"a\0b"_qs << u"x"_qs << u"NUL"_qs;
    QTest::addRow("a NUL in the translation") << u"ab"_qs << u"x\0y"_qs << u"NUL"_qs;
}

void TestExport::starDictLeavesOut()
{
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(QString, reason);
    const Texts texts{{u"Закон"_qs, term, u"Мир"_qs}, {u"мыйзам"_qs, translation, u"тынчтык"_qs}};
    const dictexport::StarDictFiles files = dictexport::starDict(texts.entries());
    QStringList words;
    for (const IdxEntry& entry : readIdx(files.idx))
        words.append(QString::fromUtf8(entry.word));
    // A kept entry adds a third word; a left-out one must be reported at its input position 1,
    // with a reason containing the row's text.
    if (reason.isEmpty()) {
        QVERIFY(files.omitted.isEmpty());
        QCOMPARE(words.size(), 3);
        QVERIFY(words.contains(term));
        QVERIFY(files.ifo.contains("\nwordcount=3\n"));
    } else {
        QCOMPARE(files.omitted.size(), 1);
        QCOMPARE(files.omitted.first().index, 1);
        QVERIFY2(files.omitted.first().reason.contains(reason), qPrintable(files.omitted.first().reason));
        QCOMPARE(words, (QStringList{u"Закон"_qs, u"Мир"_qs}));
        QVERIFY(files.ifo.contains("\nwordcount=2\n"));
    }
    // The size in the .ifo must match the word list in both cases.
    QVERIFY(files.ifo.contains(QByteArray("\nidxfilesize=" + QByteArray::number(files.idx.size()) + '\n')));
}

void TestExport::sdcvFindsEveryTermOfAnAwkwardDictionary()
{
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());
    // What the list holds: both terms that differ only in case, and each term given twice (the
    // collation takes Е and Ё as one letter, so Елка stands between the two Ёлка).
    const Result listed = run({u"list"_qs, dir.path()});
    // In the list output each term appears with each of its translations, and Елка sorts between
    // the two Ёлка lines.
    for (const QString& line :
         {u"Мир|(саяс.) тынчтык\tдүйнө\n"_qs, u"мир|дүйнө жүзү\n"_qs, u"Закон|мыйзам\nЗакон|укук\n"_qs,
          u"Ёлка|балаты\nЕлка|карагай\nЁлка|карагай\tбалаты\n"_qs, u"Елка|карагай\n"_qs})
        QVERIFY2(listed.out.contains(line), qPrintable(listed.out));

    const qsizetype checked = checkEveryTermWithSdcv(dir.path());
    if (checked < 0)
        QSKIP("sdcv is not installed (scripts/test installs it): the StarDict export is not read back");
    // The 13 distinct awkward terms plus the 100 filler entries.
    QCOMPARE(checked, 113);
}

void TestExport::sdcvFindsEveryTermOfTheBundledDictionary()
{
    if (!QFileInfo::exists(kBundledFolder + u"/Bilimor.dic"))
        QFAIL("the bundled dictionary has not been built");
    const qsizetype checked = checkEveryTermWithSdcv(kBundledFolder);
    if (checked < 0)
        QSKIP("sdcv is not installed (scripts/test installs it): the StarDict export is not read back");
    // Only a positive count is required, since the bundled dictionary's size is not fixed here.
    QVERIFY(checked > 0);
    qInfo("sdcv finds every one of the %lld terms of the bundled dictionary with its translation",
          static_cast<long long>(checked));
}

void TestExport::sdcvReadsTheKyrgyzExport()
{
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());
    QTemporaryDir data;
    // --ky writes the reverse dictionary under its own file names.
    const Result result = run({u"export"_qs, dir.path(), u"--ky"_qs, u"--stardict"_qs, data.filePath(u"dic"_qs)});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    // These file checks run even when sdcv is missing; only the read-back below is skipped.
    QVERIFY(QFileInfo::exists(data.filePath(u"dic/bilimor-ky.ifo"_qs)));
    QFile ifo(data.filePath(u"dic/bilimor-ky.ifo"_qs));
    QVERIFY(ifo.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(ifo.readAll()).contains(u"bookname=Bilimor (кыргызча-орусча)\n"_qs));
    if (QStandardPaths::findExecutable(u"sdcv"_qs).isEmpty())
        QSKIP("sdcv is not installed (scripts/test installs it): the StarDict export is not read back");
    // Each headword gives its Russian terms, a line each, in the Russian list's order, with the
    // labels of their lines; the user's "Закон|укук" adds a headword of its own, and "Ёлка|балаты"
    // a second entry Ёлка beside the dictionary's.
    const QStringList words = {u"мыйзам"_qs, u"укук"_qs, u"карагай"_qs, u"тынчтык"_qs, u"дүйнө"_qs, u"балаты"_qs};
    // Looks up Kyrgyz words, each answered by the Russian terms that carry it.
    const QList<QStringList> found = lookUpWithSdcv(data.path(), words);
    QCOMPARE(found.size(), words.size());
    QCOMPARE(found.at(0), QStringList{u"Закон"_qs});
    QCOMPARE(found.at(1), QStringList{u"Закон"_qs});
    // карагай is a translation of both Елка and Ёлка, so one result holds both terms, a line each.
    QCOMPARE(found.at(2), QStringList{u"Елка\nЁлка"_qs});
    // The label that began the translation line moves to the Russian term.
    QCOMPARE(found.at(3), QStringList{u"(саяс.) Мир"_qs});
    QCOMPARE(found.at(4), QStringList{u"Мир"_qs});
    // балаты appears in the dictionary's Ёлка and in the user's Ёлка, so Ёлка appears twice.
    QCOMPARE(found.at(5), QStringList{u"Ёлка\nЁлка"_qs});
}

// The lines column is the card exactly as written, with its escapes.
void TestExport::dslCards_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QStringList>("lines"); // the card as written
    QTest::addRow("plain") << u"Закон"_qs << u"мыйзам\tукук"_qs
                           << QStringList{u"Закон"_qs, u"\tмыйзам"_qs, u"\tукук"_qs};
    // Brackets and braces are escaped in both headword and body.
    QTest::addRow("brackets and braces") << u"Скобки [x] {y}"_qs << u"[квадрат]\t{фигура}"_qs
                                         << QStringList{u"Скобки \\[x\\] \\{y\\}"_qs, u"\t\\[квадрат\\]"_qs,
                                                        u"\t\\{фигура\\}"_qs};
    QTest::addRow("a comment's braces") << u"{{нет}}"_qs << u"{{жок}}"_qs
                                        << QStringList{u"\\{\\{нет\\}\\}"_qs, u"\t\\{\\{жок\\}\\}"_qs};
    // Parentheses are escaped only in the headword.
    QTest::addRow("parentheses: optional in a headword only")
        << u"Бюджет (гос.)"_qs << u"(эк.) бюджет"_qs << QStringList{u"Бюджет \\(гос.\\)"_qs, u"\t(эк.) бюджет"_qs};
    QTest::addRow("tilde and caret") << u"~а^б"_qs << u"~ ^~"_qs << QStringList{u"\\~а\\^б"_qs, u"\t\\~ \\^\\~"_qs};
    QTest::addRow("@ at the start of a body line")
        << u"Почта"_qs << u"@ белги"_qs << QStringList{u"Почта"_qs, u"\t\\@ белги"_qs};
    QTest::addRow("# at the start of a headword")
        << u"#тег"_qs << u"тег #1"_qs << QStringList{u"\\#тег"_qs, u"\tтег \\#1"_qs};
    QTest::addRow("backslashes") << u"a\\b"_qs << u"\\n эмес"_qs << QStringList{u"a\\\\b"_qs, u"\t\\\\n эмес"_qs};
    // The term is trimmed at both ends, including a TAB.
    QTest::addRow("spaces at the ends of a term")
        << u"  Закон \t"_qs << u"мыйзам"_qs << QStringList{u"Закон"_qs, u"\tмыйзам"_qs};
    // Empty and whitespace-only translation lines are dropped, including the one after the
    // trailing TAB.
    QTest::addRow("blank translation lines left out")
        << u"Абзац"_qs << u"абзац\t\t  \tбөлүм\t"_qs << QStringList{u"Абзац"_qs, u"\tабзац"_qs, u"\tбөлүм"_qs};
    // Only lines that are blank as a whole are dropped; leading spaces stay after the body TAB.
    QTest::addRow("spaces that begin a translation line kept")
        << u"Отступ"_qs << u"  ичинде"_qs << QStringList{u"Отступ"_qs, u"\t  ичинде"_qs};
    QTest::addRow("ё, Kyrgyz letters, quotes")
        << u"Ёлка «ель»"_qs << u"карагай \"ңөү\""_qs << QStringList{u"Ёлка «ель»"_qs, u"\tкарагай \"ңөү\""_qs};
    QTest::addRow("a link's angle brackets") << u"<<Закон>>"_qs << u"кара: <<Мыйзам>>"_qs
                                             << QStringList{u"\\<\\<Закон\\>\\>"_qs, u"\tкара: \\<\\<Мыйзам\\>\\>"_qs};
    QTest::addRow("lone angle brackets, as markup would take them")
        << u"a<b>c"_qs << u"<b>калың</b>\t1 < 2 > 0"_qs
        << QStringList{u"a\\<b\\>c"_qs, u"\t\\<b\\>калың\\</b\\>"_qs, u"\t1 \\< 2 \\> 0"_qs};
    // The backslash becomes "\\" and each angle bracket gets its own backslash.
    QTest::addRow("a link beside an escaped backslash")
        << u"\\<<x>>"_qs << u"<\\<"_qs << QStringList{u"\\\\\\<\\<x\\>\\>"_qs, u"\t\\<\\\\\\<"_qs};
    // A character outside the BMP must pass as its two UTF-16 units.
    QTest::addRow("a surrogate pair") << u"Смайлик"_qs << u"😀"_qs << QStringList{u"Смайлик"_qs, u"\t😀"_qs};
}

void TestExport::dslCards()
{
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(QStringList, lines);
    const Texts texts{{term}, {translation}};
    const dictexport::DslSource source = dictexport::dsl(texts.entries());
    QVERIFY(source.omitted.isEmpty());

    // Written: the headers, the card, and a blank line after it.
    QByteArray expected("\xFF\xFE", 2);
    // Three headers, a blank line, the card, and the blank line that ends it, all with CR LF.
    const QString text =
        u"#NAME \"Bilimor\"\r\n#INDEX_LANGUAGE \"Russian\"\r\n#CONTENTS_LANGUAGE \"Kyrgyz\"\r\n\r\n"_qs +
        lines.join(u"\r\n"_qs) + u"\r\n\r\n"_qs;
    expected += utf16(text, true);
    QCOMPARE(source.bytes, expected);

    // Read back by the format's rules, the card gives the term and its lines.
    const DslReading reading = readDsl(source.bytes);
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
    QCOMPARE(reading.cards.size(), 1);
    // The expected headword is the trimmed term, matching the "spaces at the ends" row.
    QCOMPARE(reading.cards.first().headword, term.trimmed());
    // The expected body is the TAB-split translation without blank lines; leading spaces survive,
    // since only a trimmed copy is tested.
    QStringList body = translation.split(u'\t');
    body.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    QCOMPARE(reading.cards.first().body, body);
}

// Unlike StarDict, DSL leaves out an empty translation, because every card needs a body line.
void TestExport::dslLeavesOut_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("reason");
    QTest::addRow("an empty term") << QString() << u"x"_qs << u"the term is empty"_qs;
    QTest::addRow("a term of spaces") << u" \t "_qs << u"x"_qs << u"the term is empty"_qs;
    QTest::addRow("an empty translation") << u"Пусто"_qs << QString() << u"the translation is empty"_qs;
    // Only spaces and TABs count as empty.
    QTest::addRow("blank translation lines") << u"Пусто"_qs << u" \t\t "_qs << u"the translation is empty"_qs;
}

void TestExport::dslLeavesOut()
{
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(QString, reason);
    const Texts texts{{u"Закон"_qs, term, u"Мир"_qs}, {u"мыйзам"_qs, translation, u"тынчтык"_qs}};
    const dictexport::DslSource source = dictexport::dsl(texts.entries());
    // The other two entries must still form valid cards, in input order.
    QCOMPARE(source.omitted.size(), 1);
    QCOMPARE(source.omitted.first().index, 1);
    QCOMPARE(source.omitted.first().reason, reason);
    const DslReading reading = readDsl(source.bytes);
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
    QCOMPARE(reading.cards.size(), 2);
    QCOMPARE(reading.cards.at(0).headword, u"Закон"_qs);
    QCOMPARE(reading.cards.at(1).headword, u"Мир"_qs);
}

void TestExport::dslOfAListInListOrder()
{
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());
    const QString path = dir.filePath(u"Bilimor.dsl"_qs);
    const Result result = run({u"export"_qs, dir.path(), u"--dsl"_qs, path});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);

    const DslReading reading = readDsl(readAll(path));
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
    QCOMPARE(reading.headers, (QStringList{u"#NAME \"Bilimor\""_qs, u"#INDEX_LANGUAGE \"Russian\""_qs,
                                           u"#CONTENTS_LANGUAGE \"Kyrgyz\""_qs}));
    // SkipEmptyParts drops the empty item after the final newline.
    const QStringList listed = run({u"list"_qs, dir.path()}).out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(reading.cards.size(), listed.size());
    for (qsizetype i = 0; i < listed.size(); ++i) {
        const QString& line = listed.at(i);
        // The headword is the text before the first '|'; everything after it is the translation.
        QCOMPARE(reading.cards.at(i).headword, line.section(u'|', 0, 0));
        QStringList body = line.section(u'|', 1).split(u'\t');
        // Removes only empty lines, which matches how the awkward translations are written.
        body.removeAll(QString());
        QCOMPARE(reading.cards.at(i).body, body);
    }
}

// Status 64 is what every usage error below must give.
void TestExport::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    QTest::addRow("help names export") << QStringList{u"--help"_qs} << 0
                                       << u"export [DIR] [--stardict OUTDIR] [--dsl FILE]"_qs;
    QTest::addRow("no format") << QStringList{u"export"_qs, u"DIR"_qs} << 64
                               << u"'export' needs --stardict or --dsl"_qs;
    QTest::addRow("no format without a folder")
        << QStringList{u"export"_qs} << 64 << u"'export' needs --stardict or --dsl"_qs;
    QTest::addRow("no value") << QStringList{u"export"_qs, u"DIR"_qs, u"--stardict"_qs} << 64
                              << u"--stardict needs a value"_qs;
    // An option standing where a value is expected counts as a missing value.
    QTest::addRow("another option for a value")
        << QStringList{u"export"_qs, u"DIR"_qs, u"--stardict"_qs, u"--dsl"_qs, u"OUT"_qs} << 64
        << u"--stardict needs a value"_qs;
    QTest::addRow("an option twice") << QStringList{u"export"_qs, u"DIR"_qs, u"--dsl"_qs, u"A"_qs, u"--dsl"_qs, u"B"_qs}
                                     << 64 << u"--dsl is given twice"_qs;
    QTest::addRow("too many") << QStringList{u"export"_qs, u"DIR"_qs, u"X"_qs, u"--dsl"_qs, u"A"_qs} << 64
                              << u"'export' takes 0 or 1 argument(s)"_qs;
    // Export options given to "list" count as extra arguments.
    QTest::addRow("an export option elsewhere")
        << QStringList{u"list"_qs, u"DIR"_qs, u"--dsl"_qs, u"A"_qs} << 64 << u"'list' takes 0 or 1"_qs;
}

void TestExport::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, text);
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());
    // The folder placeholder becomes the real temporary folder path.
    args.replaceInStrings(u"DIR"_qs, dir.path());
    const QDir current = QDir::current();
    QDir::setCurrent(dir.path()); // where any file that a fault wrote would land
    const Result result = run(args);
    // Restored before any QCOMPARE, because a failed compare returns early and would leave the
    // current folder changed.
    QDir::setCurrent(current.path());
    QCOMPARE(result.status, status);
    const QString all = result.out + result.err;
    QVERIFY2(all.contains(text), qPrintable(all));
    // A usage failure must leave the folder with its 2 entries, so no output file was made there,
    // through DIR or through relative names such as A, B and OUT.
    if (status != 0)
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 2);
}

void TestExport::failures()
{
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());

    // A StarDict folder that is a file.
    const QString file = dir.filePath(u"file"_qs);
    // The contents must survive the failed export unchanged.
    writeFile(file, "kept");
    Result result = run({u"export"_qs, dir.path(), u"--stardict"_qs, file});
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QVERIFY2(result.err.contains(u"is not a folder"_qs), qPrintable(result.err));
    QCOMPARE(readAll(file), QByteArray("kept"));

    // A DSL file on a full disk.
    const QString full = device(dir, u"full"_qs, 7);
    // An empty path from device means the full-disk case cannot be set up and is not run.
    if (!full.isEmpty()) {
        result = run({u"export"_qs, dir.path(), u"--dsl"_qs, full});
        QCOMPARE(result.status, bilimordic::kExitFailure);
        QCOMPARE(result.err, u"bilimor-dic: cannot write %1: На диске не осталось свободного места.\n"_qs.arg(full));
        // The path still exists and is not a regular file, so the export did not replace the
        // device with a file.
        QVERIFY(QFileInfo(full).exists() && !QFileInfo(full).isFile());
    }

    // No dictionary: nothing is written.
    QTemporaryDir empty;
    const QString out = empty.filePath(u"out"_qs);
    // Both formats are asked for, and neither may be written when the dictionary is missing.
    result = run({u"export"_qs, empty.path(), u"--stardict"_qs, out, u"--dsl"_qs, out + u".dsl"});
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QVERIFY2(result.err.contains(u"/Bilimor.dic не найден.\n"_qs), qPrintable(result.err));
    QVERIFY(!QFileInfo::exists(out));
    QVERIFY(!QFileInfo::exists(out + u".dsl"));
}

void TestExport::failedWriteKeepsThePreviousExport()
{
    QTemporaryDir dir;
    writeAwkwardDictionary(dir.path());
    const QString out = dir.filePath(u"dic"_qs);
    // A first successful export gives the files that the failed one must keep.
    QCOMPARE(run({u"export"_qs, dir.path(), u"--stardict"_qs, out}).status, 0);
    const QStringList names{u"bilimor.ifo"_qs, u"bilimor.idx"_qs, u"bilimor.dict"_qs};
    QList<QByteArray> before;
    for (const QString& name : names)
        before.append(readAll(QDir(out).filePath(name)));

    // The .ifo alone would fit, the word list and the data do not: nothing of the new export is
    // taken, so the three files still make the previous dictionary.
    writeUserTerms(dir.path(), {u"Закон|укук"_qs, u"Жаңы|жаңы термин"_qs});
    Result result;
    {
        // The disk is limited only inside this block; the reads below run without the limit.
        const FullFileSystem disk(200);
        result = run({u"export"_qs, dir.path(), u"--stardict"_qs, out});
    }
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QVERIFY2(result.err.contains(u"cannot write"_qs), qPrintable(result.err));
    // Each of the three files must be byte-identical to the earlier export.
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(readAll(QDir(out).filePath(names.at(i))), before.at(i));
    // Exactly three files, so the failed export left nothing else behind.
    QCOMPARE(QDir(out).entryList(QDir::Files).size(), 3);
}

void TestExport::omittedEntriesAreNamed()
{
    // An entry that a format cannot hold is named and left out; the others are written and the
    // export fails, so that a script notices.
    QTemporaryDir dir;
    // 130 × 2 = 260 UTF-8 bytes, over StarDict's 255.
    const QString longTerm = QString(130, u'ж');
    writeDictionary(dir.path(),
                    QStringList{u"Закон|мыйзам"_qs, longTerm + u"|узун"_qs, u"Пусто|"_qs} + fillerEntries(100));
    const QString out = dir.filePath(u"dic"_qs);
    const QString dslFile = dir.filePath(u"b.dsl"_qs);
    const Result result = run({u"export"_qs, dir.path(), u"--stardict"_qs, out, u"--dsl"_qs, dslFile});
    // Leaving out an entry gives the failure status even though both outputs are written.
    QCOMPARE(result.status, bilimordic::kExitFailure);
    // The long term is named by its first 80 characters.
    QCOMPARE(result.err,
             u"bilimor-dic: StarDict: left out entry 0 '%1…': the term is longer than 255 bytes in UTF-8\n"
             u"bilimor-dic: DSL: left out entry 2 'Пусто': the translation is empty\n"_qs.arg(longTerm.first(80)));
    // StarDict drops only the long term and keeps Пусто with its empty translation: 103 − 1 = 102.
    QVERIFY(readAll(QDir(out).filePath(u"bilimor.ifo"_qs)).contains("\nwordcount=102\n"));
    const DslReading reading = readDsl(readAll(dslFile));
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
    // DSL keeps the long term and drops Пусто: again 102.
    QCOMPARE(reading.cards.size(), 102);
}

void TestExport::longTermsAreNamedShortened_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("named"); // as the message names the term
    QTest::addColumn<QString>("message");
    // One emoji is a surrogate pair: 2 UTF-16 units and 4 UTF-8 bytes.
    const QString emoji = u"😀"_qs;
    const QString tooLong = u"the term is longer than 255 bytes in UTF-8"_qs;
    QTest::addRow("Cyrillic: its first 80 letters")
        << QString(130, u'ж') << u"узун"_qs << QString(80, u'ж') + u'…' << u"StarDict: "_qs + tooLong;
    // 80 × 4 = 320 bytes is too long for StarDict; exactly 80 characters is short enough to be
    // named whole, with no ellipsis.
    QTest::addRow("80 emoji: whole") << emoji.repeated(80) << u"узун"_qs << emoji.repeated(80)
                                     << u"StarDict: "_qs + tooLong;
    // The limit counts characters, not UTF-16 units, so 80 whole emoji stay and no pair is split.
    QTest::addRow("81 emoji: 80 of them, none cut in two")
        << emoji.repeated(81) << u"узун"_qs << emoji.repeated(80) + u'…' << u"StarDict: "_qs + tooLong;
    // 100 ж is 200 bytes, which StarDict keeps; the name is still cut to 80 characters when DSL
    // leaves the entry out.
    QTest::addRow("a long term that DSL leaves out")
        << QString(100, u'ж') << QString() << QString(80, u'ж') + u'…' << u"DSL: the translation is empty"_qs;
}

void TestExport::longTermsAreNamedShortened()
{
    // A message names a very long term by its first 80 characters, so that it can be read.
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(QString, named);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{term + u'|' + translation} + fillerEntries(100));
    const Result result = run(
        {u"export"_qs, dir.path(), u"--stardict"_qs, dir.filePath(u"dic"_qs), u"--dsl"_qs, dir.filePath(u"b.dsl"_qs)});
    QCOMPARE(result.status, bilimordic::kExitFailure);
    // Splits the message at its first ": " into the format name and the reason.
    const QString format = message.section(u": "_qs, 0, 0);
    const QString reason = message.section(u": "_qs, 1);
    // Anchored at both ends, so stderr must hold exactly this one line; the reason is escaped
    // because it may contain regex characters.
    const QRegularExpression line(u"^bilimor-dic: "_qs + format + u": left out entry \\d+ '(.*)': "_qs +
                                  QRegularExpression::escape(reason) + u"\n$"_qs);
    const QRegularExpressionMatch match = line.match(result.err);
    QVERIFY2(match.hasMatch(), qPrintable(result.err));
    QCOMPARE(match.captured(1), named);
}

void TestExport::userTermsThatCannotBeRead()
{
    // As the viewer does, the export goes on with the dictionary alone, and fails all the same.
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs} + fillerEntries(100));
    // A folder in place of the user-terms file makes reading the user terms fail.
    QVERIFY(QDir().mkpath(dir.filePath(u"Термины пользователя.txt"_qs)));
    const QString dslFile = dir.filePath(u"b.dsl"_qs);
    const Result result = run({u"export"_qs, dir.path(), u"--dsl"_qs, dslFile});
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QVERIFY2(result.err.contains(u"Термины пользователя не загружены."_qs), qPrintable(result.err));
    // The one dictionary entry plus 100 filler entries, none of them lost.
    QCOMPARE(readDsl(readAll(dslFile)).cards.size(), 101);
}

void TestExport::exportWithoutFolder_data()
{
    QTest::addColumn<QStringList>("folder");
    // Both no folder and "-" must select the installed data.
    QTest::addRow("no folder") << QStringList();
    QTest::addRow("-") << QStringList{u"-"_qs};
}

void TestExport::exportWithoutFolder()
{
    // Without a folder, the export holds what the installed viewer lists: the installed
    // dictionary and the user's own terms.
    QFETCH(QStringList, folder);
    clitest::Installed installed;
    // Sets up the installed files under installed.root before the run.
    installed.lay();
    const QString dslFile = installed.root.filePath(u"b.dsl"_qs);
    const QString starDict = installed.root.filePath(u"dic"_qs);
    const Result result =
        run(QStringList{u"export"_qs} + folder + QStringList{u"--dsl"_qs, dslFile, u"--stardict"_qs, starDict},
            installed.bin());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    const DslReading reading = readDsl(readAll(dslFile));
    QVERIFY2(reading.error.isEmpty(), qPrintable(reading.error));
    // The StarDict word count below must agree with the 103 DSL cards.
    QCOMPARE(reading.cards.size(), 103);
    QCOMPARE(reading.cards.first().headword, u"Абзац"_qs);
    QCOMPARE(reading.cards.first().body, (QStringList{u"абзац"_qs, u"бөлүм"_qs}));
    QVERIFY(readAll(QDir(starDict).filePath(u"bilimor.ifo"_qs)).contains("\nwordcount=103\n"));
    // sizeof counts the literal's bytes plus its terminating NUL, so the search requires the NUL
    // that ends a word in the list.
    QVERIFY(readAll(QDir(starDict).filePath(u"bilimor.idx"_qs)).contains(QByteArray("Абзац\0", sizeof("Абзац"))));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestExport)
#include "tst_export.moc"
