/*
 * Tests how DictionaryStore loads a dictionary file and an optional file of user terms, and what
 * it keeps when a load fails. Each test writes files with the testfiles helpers and loads through
 * a Fixture. The Fixture copies the loaded terms into list items, gathers every load's messages
 * and keeps the last failure. The tests then compare outcomes, messages, entries written back as
 * term|translation lines, and the first and last letter indexes. verifyConsistent checks the
 * invariants that any load, good or bad, must leave: equal list lengths, list items equal to the
 * terms, slots in range, and first and last slots set together.
 */
#include "checks.h"
#include "dictionary/dictionarystore.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "testfiles.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

using namespace testfiles;

namespace {

using Outcome = dictionary::LoadResult::Outcome;

// The items of a list that shows the terms of each load, as the main window's does.
struct TestItems
{
    // Replaced only by a load that returns a dictionary, so a load without one leaves the previous
    // items in place.
    QStringList items;
};

// A store over one temporary folder, with its list items, the messages of its loads and the
// failure of the last one.
struct Fixture
{
    // Declared before store on purpose: members are built in declaration order, and store's
    // initializer reads dir.path().
    QTemporaryDir dir;
    // Built from a folder, so its dictionary and user-terms paths both lie in the temporary
    // folder; tests write files there through dictionaryPath() and userTermsPath().
    dictionary::DictionaryStore store{dir.path()};
    // The mirror that verifyConsistent compares with the store's terms after every load.
    TestItems vords;
    // Appended to on every load and never cleared, so a test that loads twice counts the messages
    // of both loads.
    QList<dictionary::LoadMessage> messages;
    // Overwritten by each load, so it holds only the last load's failure, or nothing if that load
    // had none.
    std::optional<dictionary::LoadFailure> failure;

    // The flag goes straight to load_dic; only nonUnicodePlatformFoldsDictionaryLines passes
    // false.
    Outcome load(bool unicode = true)
    {
        const dictionary::LoadResult result = store.load_dic(unicode);
        if (result.dictionary)
            vords.items = result.dictionary->TermList().toStringList();
        messages += result.messages;
        failure = result.failure;
        return result.outcome;
    }

    // Rebuilds each entry in the store's order with a bar between term and translation, so
    // expectations read like file lines; term "x" with translation "y|z" gives "x|y|z".
    QStringList entries() const
    {
        QStringList result;
        for (qsizetype i = 0; i < store.count(); ++i)
            result.append(store.TermList().at(i) + u'|' + store.TranslationList().at(i));
        return result;
    }

    // Counts the key bytes that start a section; a dictionary whose terms all begin with one
    // letter, in either case, gives 1.
    int slotsSet() const
    {
        return static_cast<int>(std::count_if(store.FirstLetterIndex().begin(), store.FirstLetterIndex().end(),
                                              [](qint32 slot) { return slot != -1; }));
    }

    // The slots of the first and the last items agree: both set or both -1, the first not after
    // the last.
    bool sectionsAgree() const
    {
        // One slot for each of the 256 possible key bytes.
        for (int b = 0; b < 256; ++b) {
            const qint32 first = store.FirstLetterIndex()[b];
            const qint32 last = store.LastLetterIndex()[b];
            // Two unset slots pass, since -1 is not greater than -1; a set slot paired with -1, or
            // a first item after the last, fails.
            if ((first == -1) != (last == -1) || first > last)
                return false;
        }
        return true;
    }
};

// Holds whatever the outcome of the last load, so tests call it after failed and random loads too,
// not only after good ones.
void verifyConsistent(const Fixture& f)
{
    STOP_UNLESS_EQUAL(f.store.TermList().count(), f.store.TranslationList().count());
    // Holds even when a load fails and neither the store nor the list items change, because both
    // then keep the same earlier state.
    STOP_UNLESS_EQUAL(f.vords.items, f.store.TermList().toStringList());
    // Both indexes must hold only -1 or the position of an existing item.
    for (const dictionary::LetterIndex* index : {&f.store.FirstLetterIndex(), &f.store.LastLetterIndex()}) {
        for (const qint32 slot : *index)
            STOP_UNLESS(slot >= -1 && slot < f.store.count());
    }
    STOP_UNLESS(f.sectionsAgree());
}

// Four entries out of collation order, one with a tab in its translation; tests add
// fillerEntries(100) so the file passes the 100-line check.
const QStringList kSample = {u"Закон|мыйзам"_qs, u"Өкмөт|өкмөт"_qs, u"Абзац|абзац\tбөлүм"_qs, u"Суд|сот"_qs};

} // namespace

// Qt Test runs each private slot as a test; a slot whose name ends in _data gives rows to the slot
// of the same name, which reads them with QFETCH.
class TestDictionaryStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void missingDictionary();
    void missingDictionaryKeepsPreviousLoad();
    void missingDictionaryLookedForInTwoPlaces();
    void filesInTwoFolders();
    void fewerThan100Lines_data();
    void fewerThan100Lines();
    void encodingsGiveTheSameEntries_data();
    void encodingsGiveTheSameEntries();
    void lineBreaks_data();
    void lineBreaks();
    void entrySyntax();
    void userTerms_data();
    void userTerms();
    void userTermsInEveryEncoding_data();
    void userTermsInEveryEncoding();
    void userEntries();
    void userTermsThatCannotBeRead_data();
    void userTermsThatCannotBeRead();
    void damagedUserTerms_data();
    void damagedUserTerms();
    void firstLetterIndex_data();
    void firstLetterIndex();
    void letterSectionsSpanEveryRun();
    void failuresLeaveStateUnchanged_data();
    void failuresLeaveStateUnchanged();
    void noEntries();
    void brokenUtf8DictionaryWithUserTerms();
    void damagedFilesNeverCrash();
    void nonUnicodePlatformFoldsDictionaryLines();
};

void TestDictionaryStore::missingDictionary()
{
    QTemporaryDir root;
    // The name mixes spaces, Cyrillic, quotes, an ampersand and a percent sign, so the message
    // must carry the path character for character.
    const QString folder = root.filePath(u"Программа «Кевортан» & co 100%"_qs);
    QVERIFY(QDir().mkpath(folder));
    dictionary::DictionaryStore store(folder);
    const dictionary::LoadResult result = store.load_dic(true);
    QCOMPARE(result.outcome, Outcome::NoDictionaryFile);
    // A missing file is neither a dictionary nor a failure: the load gives only one message.
    QVERIFY(!result.dictionary && !result.failure);
    const QList<dictionary::LoadMessage>& messages = result.messages;

    QCOMPARE(messages.size(), 1);
    QCOMPARE(messages[0].caption, u"Ошибка"_qs);
    QCOMPARE(messages[0].text,
             u"Словарь терминов "_qs + folder + u"/Bilimor.dic не найдена.\r\nПереустановите программу."_qs);
    // A store that never loaded is empty, with every slot of both indexes at -1.
    QCOMPARE(store.count(), 0);
    QVERIFY(std::all_of(store.FirstLetterIndex().begin(), store.FirstLetterIndex().end(),
                        [](qint32 s) { return s == -1; }));
    QVERIFY(
        std::all_of(store.LastLetterIndex().begin(), store.LastLetterIndex().end(), [](qint32 s) { return s == -1; }));
}

void TestDictionaryStore::filesInTwoFolders()
{
    // An installed program reads the dictionary from one folder and the user's terms from
    // another, which is not there until the first term is added.
    QTemporaryDir root;
    const QString dictionaryFolder = root.filePath(u"share/bilimor"_qs);
    const QString userFolder = root.filePath(u"home/.local/share/bilimor"_qs);
    // Installed layout with the dictionary and the user terms in separate folders, given as full
    // paths rather than derived from one folder.
    const dictionary::filelocations::FileLocations files{dictionary::filelocations::Layout::Installed,
                                                         dictionaryFolder + u"/Bilimor.dic",
                                                         userFolder + u"/Термины пользователя.txt"};
    dictionary::DictionaryStore store(files);
    QCOMPARE(store.dictionaryPath(), files.dictionaryPath);
    QCOMPARE(store.userTermsPath(), files.userTermsPath);
    // The message names the path where the dictionary was looked for.
    dictionary::LoadResult result = store.load_dic(true);
    QCOMPARE(result.outcome, dictionary::LoadResult::Outcome::NoDictionaryFile);
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages[0].text,
             u"Словарь терминов "_qs + files.dictionaryPath + u" не найдена.\r\nПереустановите программу."_qs);

    QVERIFY(QDir().mkpath(dictionaryFolder));
    // Exactly 100 entries, the fewest that load without the short-dictionary message.
    writeDictionary(dictionaryFolder, fillerEntries(100));
    QCOMPARE(store.load_dic(true).outcome, dictionary::LoadResult::Outcome::Loaded);
    QCOMPARE(store.count(), 100);
    // Loading reads the user folder but never creates it.
    QVERIFY(!QFileInfo::exists(userFolder));

    QVERIFY(QDir().mkpath(userFolder));
    writeUserTerms(userFolder, {u"Абзац|абзац"_qs});
    writeUserTerms(dictionaryFolder, {u"Чужой|бөтөн"_qs}); // not this program's user terms
    result = store.load_dic(true);
    QCOMPARE(result.outcome, dictionary::LoadResult::Outcome::Loaded);
    // 100 plus one: only the file at userTermsPath is read, and the copy beside the dictionary
    // adds nothing.
    QCOMPARE(store.count(), 101);
    QCOMPARE(store.TermList().strings(0), u"Абзац"_qs);
    QVERIFY(store.isUserEntry(0));
    // A complete dictionary and readable user terms give no message at all.
    QVERIFY(result.messages.isEmpty());
}

void TestDictionaryStore::missingDictionaryKeepsPreviousLoad()
{
    Fixture f;
    writeDictionary(f.dir.path(), kSample + fillerEntries(100));
    QCOMPARE(f.load(), Outcome::Loaded);
    const QStringList before = f.entries();
    // Removing the file that loaded a moment ago turns the next load into NoDictionaryFile.
    QVERIFY(QFile::remove(f.store.dictionaryPath()));
    QCOMPARE(f.load(), Outcome::NoDictionaryFile);
    // That outcome keeps the entries and the list items of the last good load.
    QCOMPARE(f.entries(), before);
    QCOMPARE(f.vords.items.size(), before.size());
    verifyConsistent(f);
}

void TestDictionaryStore::missingDictionaryLookedForInTwoPlaces()
{
    // A portable copy without its dictionary: the message names the file beside the program, as
    // ever, and on a line of its own the installed place that was looked at as well.
    QTemporaryDir root;
    const QString folder = root.filePath(u"bin"_qs);
    dictionary::filelocations::FileLocations files = dictionary::filelocations::inFolder(folder);
    // Set by hand here; the message adds the "Искали также" line with this path.
    files.alsoSearched = root.filePath(u"share/bilimor/Bilimor.dic"_qs);
    dictionary::DictionaryStore store(files);
    const dictionary::LoadResult result = store.load_dic(true);
    QCOMPARE(result.outcome, Outcome::NoDictionaryFile);
    QCOMPARE(result.messages.size(), 1);
    QCOMPARE(result.messages[0].text,
             u"Словарь терминов "_qs + folder +
                 u"/Bilimor.dic не найдена.\r\nПереустановите программу.\r\nИскали также: "_qs + files.alsoSearched);
    // An empty second path gives the same text as the one-argument form, so the extra line appears
    // only when it names a path.
    QCOMPARE(dictionary::DictionaryStore::missingDictionaryText(files.dictionaryPath, QString()),
             dictionary::DictionaryStore::missingDictionaryText(files.dictionaryPath));
}

// The rows show the limit counts lines, not entries: a line without a bar or an empty line lifts
// 99 entries to 100 and stops the message, while 98 entries and one bare line stay at 99.
void TestDictionaryStore::fewerThan100Lines_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("message");
    QTest::addRow("99 entries") << fillerEntries(99) << true;
    QTest::addRow("100 entries") << fillerEntries(100) << false;
    QTest::addRow("98 entries and a line without bar") << fillerEntries(98) + QStringList{u"нет черты"_qs} << true;
    QTest::addRow("99 entries and a line without bar") << fillerEntries(99) + QStringList{u"нет черты"_qs} << false;
    QTest::addRow("99 entries and an empty line") << fillerEntries(99) + QStringList{QString()} << false;
}

void TestDictionaryStore::fewerThan100Lines()
{
    QFETCH(QStringList, lines);
    QFETCH(bool, message);
    Fixture f;
    writeDictionary(f.dir.path(), lines);
    QCOMPARE(f.load(), Outcome::Loaded);
    // The message is only a warning: the outcome is Loaded either way.
    QCOMPARE(f.messages.size(), message ? 1 : 0);
    if (message) {
        QCOMPARE(f.messages[0].caption, u"Ошибка"_qs);
        QCOMPARE(f.messages[0].text, u"Произошла ошибка при загрузски словаря. \r\nПереустановите программу."_qs);
    }
    // Only lines with a bar become entries, whatever the message; 98 entries and a bare line give
    // 98.
    QCOMPARE(f.store.count(), lines.filter(u"|"_qs).size()); // listed as usual
}

void TestDictionaryStore::encodingsGiveTheSameEntries_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QStringList>("lines");
    const QStringList russian = {u"Закон|мыйзам"_qs, u"Ёлка|балаты"_qs, u"Суд|сот"_qs};
    const QStringList kyrgyz = {u"Өкмөт|өкмөт"_qs, u"Үй|үй"_qs, u"Жаңы|жаңы"_qs};
    QTest::addRow("utf-16le") << Encoding::Utf16LE << russian + kyrgyz;
    QTest::addRow("utf-16be") << Encoding::Utf16BE << russian + kyrgyz;
    QTest::addRow("utf-8") << Encoding::Utf8 << russian + kyrgyz;
    QTest::addRow("utf-8 without mark") << Encoding::Utf8WithoutMark << russian + kyrgyz;
    // The ansi row carries only the Russian lines.
    QTest::addRow("ansi") << Encoding::Ansi << russian;
    const QStringList beyondTheBmp = {u"Күн|күн ☀️"_qs, u"Смайлик|😀 жылмаюу"_qs, u"𝔸лгебра|алгебра"_qs};
    // Characters beyond the basic plane become surrogate pairs in UTF-16, so these rows check that
    // UTF-8 decoding of four-byte sequences gives the same strings as the reference.
    QTest::addRow("utf-8 beyond the bmp") << Encoding::Utf8 << russian + beyondTheBmp;
    QTest::addRow("utf-8 without mark beyond the bmp") << Encoding::Utf8WithoutMark << russian + beyondTheBmp;
}

void TestDictionaryStore::encodingsGiveTheSameEntries()
{
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, lines);
    Fixture reference;
    // The reference is always UTF-16LE; the filler keeps each file over 100 lines, which lets the
    // test demand no messages at all.
    writeDictionary(reference.dir.path(), lines + fillerEntries(100), Encoding::Utf16LE);
    QCOMPARE(reference.load(), Outcome::Loaded);
    Fixture f;
    writeDictionary(f.dir.path(), lines + fillerEntries(100), encoding);
    QCOMPARE(f.load(), Outcome::Loaded);
    QCOMPARE(f.entries(), reference.entries());
    QVERIFY(f.messages.isEmpty());
}

void TestDictionaryStore::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("entries");
    const QStringList two = {u"А|1"_qs, u"Б|2"_qs};
    QTest::addRow("crlf") << u"А|1\r\nБ|2\r\n"_qs << two;
    QTest::addRow("lf") << u"А|1\nБ|2"_qs << two;
    QTest::addRow("cr") << u"А|1\rБ|2\r"_qs << two;
    // Whether \n\r counts as one break or two, the empty line between makes no entry, so both rows
    // give the same two entries.
    QTest::addRow("lf cr") << u"А|1\n\rБ|2"_qs << two;
    // Text after the NUL is never read, so "В|3" is not listed.
    QTest::addRow("nul ends the text") << u"А|1\r\nБ|2\r\n"_qs + QChar(u'\0') + u"В|3\r\n"_qs << two;
}

void TestDictionaryStore::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, entries);
    Fixture f;
    // The text is encoded here and written byte for byte, so the exact breaks reach the store.
    writeDictionary(f.dir.path(), encode(text, Encoding::Utf16LE));
    QCOMPARE(f.load(), Outcome::Loaded);
    QCOMPARE(f.entries(), entries);
}

void TestDictionaryStore::entrySyntax()
{
    Fixture f;
    writeDictionary(f.dir.path(), QStringList{u"x|y|z"_qs, u"|без термина"_qs, u"без черты"_qs, u"Пусто|"_qs});
    QCOMPARE(f.load(), Outcome::Loaded);
    // A line is split at its first bar; a line without one makes no entry; an empty term or an
    // empty translation is kept; the empty term sorts first.
    QCOMPARE(f.entries(), (QStringList{u"|без термина"_qs, u"x|y|z"_qs, u"Пусто|"_qs}));
    QCOMPARE(f.store.TermList().at(1), u"x");
    QCOMPARE(f.store.TranslationList().at(1), u"y|z");
    // Slot 0 is the key byte of the empty term, so it starts at item 0.
    QCOMPARE(f.store.FirstLetterIndex()[0], 0); // the empty term's key byte is 0
    verifyConsistent(f);
}

void TestDictionaryStore::userTerms_data()
{
    QTest::addColumn<QStringList>("user");
    QTest::addColumn<QStringList>("entries");
    const QStringList dictionary = {u"Закон|мыйзам"_qs, u"Суд|сот"_qs};
    // The user's line differs from a dictionary line only in case, in both term and translation,
    // so it adds nothing.
    QTest::addRow("equal but for case is dropped") << QStringList{u"закон|МЫЙЗАМ"_qs} << dictionary;
    QTest::addRow("same term, other translation stays beside it")
        << QStringList{u"Закон|укук"_qs} << QStringList{u"Закон|мыйзам"_qs, u"Закон|укук"_qs, u"Суд|сот"_qs};
    QTest::addRow("a line given twice is listed once")
        << QStringList{u"Абзац|абзац"_qs, u"Абзац|абзац"_qs}
        << QStringList{u"Абзац|абзац"_qs, u"Закон|мыйзам"_qs, u"Суд|сот"_qs};
    // A line without a bar and an empty line both make no entry.
    QTest::addRow("no bar is no entry") << QStringList{u"просто строка"_qs, QString()} << dictionary;
}

void TestDictionaryStore::userTerms()
{
    QFETCH(QStringList, user);
    QFETCH(QStringList, entries);
    Fixture f;
    writeDictionary(f.dir.path(), {u"Закон|мыйзам"_qs, u"Суд|сот"_qs});
    writeUserTerms(f.dir.path(), user);
    QCOMPARE(f.load(), Outcome::Loaded);
    QCOMPARE(f.entries(), entries);
    verifyConsistent(f);
}

void TestDictionaryStore::userTermsInEveryEncoding_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("added");
    const QString text = u"Үй|үй\r\nАбзац|абзац\r\n"_qs;
    QTest::addRow("utf-16le") << encode(text, Encoding::Utf16LE) << QStringList{u"Абзац|абзац"_qs, u"Үй|үй"_qs};
    QTest::addRow("utf-16be") << encode(text, Encoding::Utf16BE) << QStringList{u"Абзац|абзац"_qs, u"Үй|үй"_qs};
    QTest::addRow("utf-8") << encode(text, Encoding::Utf8) << QStringList{u"Абзац|абзац"_qs, u"Үй|үй"_qs};
    // The emoji needs a four-byte sequence, so this row checks UTF-8 without a mark beyond the
    // basic plane.
    QTest::addRow("utf-8 without mark, an emoji") << encode(QString(text + u"Күн|күн 😀\r\n"), Encoding::Utf8WithoutMark)
                                                  << QStringList{u"Абзац|абзац"_qs, u"Күн|күн 😀"_qs, u"Үй|үй"_qs};
    QTest::addRow("ansi") << encode(u"Абзац|абзац\r\n", Encoding::Ansi) << QStringList{u"Абзац|абзац"_qs};
    // Empty bytes and a bare UTF-16LE byte order mark both give a readable file with no terms.
    QTest::addRow("0 bytes") << QByteArray() << QStringList();
    QTest::addRow("just the mark") << QByteArray("\xFF\xFE") << QStringList();
}

void TestDictionaryStore::userTermsInEveryEncoding()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, added);
    Fixture f;
    writeDictionary(f.dir.path(), {u"Суд|сот"_qs});
    // Writes the raw bytes at the user-terms path, so each encoding reaches the store as given.
    writeFile(f.store.userTermsPath(), bytes);
    QCOMPARE(f.load(), Outcome::Loaded);
    QStringList expected = added + QStringList{u"Суд|сот"_qs};
    // Sorts with the same system collation the store uses, so the test does not need to know where
    // Үй falls among the other terms.
    std::sort(expected.begin(), expected.end(),
              [](const QString& a, const QString& b) { return Collation::system().compare(a, b) < 0; });
    QCOMPARE(f.entries(), expected);
}

void TestDictionaryStore::userEntries()
{
    // Which entries the user's lines make: a line equal to a dictionary line (case aside) makes
    // none, a line given twice makes one.
    Fixture f;
    writeDictionary(f.dir.path(), {u"Закон|мыйзам"_qs, u"Суд|сот"_qs});
    writeUserTerms(f.dir.path(), {u"Абзац|абзац"_qs, u"закон|МЫЙЗАМ"_qs, u"Закон|укук"_qs, u"без черты"_qs,
                                  u"Абзац|абзац"_qs, u"|пустой"_qs});
    QCOMPARE(f.load(), Outcome::Loaded);
    QCOMPARE(f.entries(),
             (QStringList{u"|пустой"_qs, u"Абзац|абзац"_qs, u"Закон|мыйзам"_qs, u"Закон|укук"_qs, u"Суд|сот"_qs}));
    QList<bool> fromUser;
    for (qsizetype i = 0; i < f.store.count(); ++i)
        fromUser.append(f.store.isUserEntry(i));
    // Item by item: "|пустой" and the single Абзац come from the user, the dictionary's
    // Закон|мыйзам does not since the user's version in other case was dropped, Закон|укук does,
    // Суд|сот does not.
    QCOMPARE(fromUser, (QList<bool>{true, true, false, true, false}));
    // A file that reads without error leaves the state Read.
    QCOMPARE(f.store.userTerms(), dictionary::UserTermsState::Read);

    // The next load without the file has none.
    QVERIFY(QFile::remove(f.store.userTermsPath()));
    QCOMPARE(f.load(), Outcome::Loaded);
    for (qsizetype i = 0; i < f.store.count(); ++i)
        QVERIFY(!f.store.isUserEntry(i));
}

void TestDictionaryStore::userTermsThatCannotBeRead_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder in its place")
        << u"folder"_qs << u"Не удаётся открыть файл \"%1\".\nНа месте файла находится папка."_qs;
    // Opened, but every read fails.
    QTest::addRow("a read that fails") << u"/proc/self/mem"_qs
                                       << u"Ошибка чтения файла \"%1\".\nОшибка ввода-вывода."_qs;
}

void TestDictionaryStore::userTermsThatCannotBeRead()
{
    QFETCH(QString, breakage);
    QFETCH(QString, reason);
    Fixture f;
    writeDictionary(f.dir.path(), kSample + fillerEntries(100));
    const QString path = f.store.userTermsPath();
    // A folder at the user-terms path makes the file impossible to open; otherwise a link there
    // points at the file that fails on read.
    if (breakage == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else {
        if (!QFile::exists(breakage))
            QSKIP("no such file here");
        QVERIFY(QFile::link(breakage, path));
    }

    // The dictionary is loaded all the same, and the message names the file and says why.
    QCOMPARE(f.load(), Outcome::Loaded);
    // The dictionary still loads in full although the user terms could not be read.
    QCOMPARE(f.store.count(), kSample.size() + 100);
    verifyConsistent(f);
    QCOMPARE(f.store.userTerms(), dictionary::UserTermsState::Unreadable);
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages[0].caption, u"Ошибка"_qs);
    // Only the start, with the file's path put into the reason, and the end are compared; on
    // failure the actual text is printed.
    QVERIFY2(f.messages[0].text.startsWith(u"Термины пользователя не загружены.\n"_qs + reason.arg(path)),
             qPrintable(f.messages[0].text));
    QVERIFY(f.messages[0].text.endsWith(
        u"Словарь загружен без них. Добавлять и удалять термины нельзя, пока этот файл не удастся прочитать."_qs));

    // Once it can be read, the next load has its terms.
    QVERIFY(breakage == u"folder" ? QDir(path).removeRecursively() : QFile::remove(path));
    writeUserTerms(f.dir.path(), {u"Абзац|абзац"_qs});
    QCOMPARE(f.load(), Outcome::Loaded);
    // Messages accumulate, so still one means the second load added none.
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.store.userTerms(), dictionary::UserTermsState::Read);
    QCOMPARE(f.store.TermList().at(0), u"Абзац"_qs);
    QVERIFY(f.store.isUserEntry(0));
}

void TestDictionaryStore::damagedUserTerms_data()
{
    // A file of the user's terms with a few broken places lists the lines that decode cleanly,
    // never the whole file read in the code page, and says which file is damaged.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("listed");
    const QByteArray first = u"Абзац|абзац\r\n"_qs.toUtf8();
    const QByteArray second = u"Өрүк|өрүк\r\n"_qs.toUtf8();
    QTest::addRow("cut at the end, with a mark")
        << "\xEF\xBB\xBF" + first + second + "\xD0" << QStringList{u"Абзац"_qs, u"Өрүк"_qs};
    // The line with the stray byte is dropped whole, while the lines before and after it are
    // listed.
    QTest::addRow("a stray byte in a term, no mark")
        << first + u"Бюдж"_qs.toUtf8() + "\xFF" + u"ет|бюджет\r\n"_qs.toUtf8() + second
        << QStringList{u"Абзац"_qs, u"Өрүк"_qs};
    // The last line is dropped whole although its term alone would decode.
    QTest::addRow("the last letter cut in half, no mark")
        << first + second + u"Бюджет|бюдже"_qs.toUtf8() + "\xD1" << QStringList{u"Абзац"_qs, u"Өрүк"_qs};
}

void TestDictionaryStore::damagedUserTerms()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, listed);
    Fixture f;
    writeDictionary(f.dir.path(), kSample + fillerEntries(100));
    writeFile(f.store.userTermsPath(), bytes);
    QCOMPARE(f.load(), Outcome::Loaded);
    // The dictionary's entries plus only the user lines that decoded.
    QCOMPARE(f.store.count(), kSample.size() + 100 + listed.size());
    QStringList userTerms;
    // Collects the user terms in list order, which the expected rows already follow.
    for (qsizetype i = 0; i < f.store.count(); ++i) {
        if (f.store.isUserEntry(i))
            userTerms.append(f.store.TermList().strings(i));
    }
    QCOMPARE(userTerms, listed);
    // Damaged is kept apart from Unreadable: some lines were read, and the message names the file.
    QCOMPARE(f.store.userTerms(), dictionary::UserTermsState::Damaged);
    QCOMPARE(f.messages.size(), 1);
    QCOMPARE(f.messages[0].text,
             u"Файл терминов пользователя \"%1\" повреждён: не все его строки удаётся прочитать.\nЗагружены только "
             u"прочитанные термины. Добавлять и удалять термины нельзя, пока файл не исправлен в текстовом "
             u"редакторе."_qs.arg(f.store.userTermsPath()));
}

void TestDictionaryStore::firstLetterIndex_data()
{
    QTest::addColumn<QStringList>("lines");
    // Read in triples: key byte, then the expected first and last item of its section.
    QTest::addColumn<QList<int>>("slots"); // key byte, first item, last item
    // Upper and lower case of a letter share one slot: Аа and аб make one section over items 0 to
    // 1.
    QTest::addRow("А а б Б в") << QStringList{u"Аа|1"_qs, u"аб|1"_qs, u"ба|1"_qs, u"Бб|1"_qs, u"ва|1"_qs}
                               << QList<int>{0xE0, 0, 1, 0xE1, 2, 3, 0xE2, 4, 4};
    QTest::addRow("Ө and ө share a slot")
        << QStringList{u"Өрүк|өрүк"_qs, u"өзөн|өзөн"_qs, u"Пахта|пахта"_qs} << QList<int>{0xBA, 0, 1, 0xEF, 2, 2};
    QTest::addRow("Ү") << QStringList{u"Үй|үй"_qs} << QList<int>{0xBF, 0, 0};
    // The collation puts Ё among the Е terms: Е's section runs over them, and Ё's is in it.
    QTest::addRow("Е and Ё interleaved") << QStringList{u"Евро|евро"_qs,
                                                        u"Ёлка|карагай"_qs,
                                                        u"Ель|карагай"_qs,
                                                        u"Ёмкость|идиш"_qs,
                                                        u"Естественные науки|табигый илимдер"_qs,
                                                        u"Жёлтый|сары"_qs}
                                         << QList<int>{0xE5, 0, 4, 0xB8, 1, 3, 0xE6, 5, 5};
}

void TestDictionaryStore::firstLetterIndex()
{
    QFETCH(QStringList, lines);
    QFETCH(QList<int>, slots);
    Fixture f;
    writeDictionary(f.dir.path(), lines);
    QCOMPARE(f.load(), Outcome::Loaded);
    for (qsizetype i = 0; i < slots.size(); i += 3) {
        QCOMPARE(f.store.FirstLetterIndex()[slots[i]], slots[i + 1]);
        QCOMPARE(f.store.LastLetterIndex()[slots[i]], slots[i + 2]);
    }
    // No slots are set beyond those in the row.
    QCOMPARE(f.slotsSet(), slots.size() / 3);
    QVERIFY(f.sectionsAgree());
}

void TestDictionaryStore::letterSectionsSpanEveryRun()
{
    // Runs made up here: the first item of the first run starts a section, the last item of
    // the last run ends it.
    TTntStringList terms;
    // The list is left unsorted: а terms at 0, 2 and 3, б terms at 1 and 4, в at 5.
    for (const QString& term : {u"ая"_qs, u"бя"_qs, u"ав"_qs, u"аг"_qs, u"бв"_qs, u"в"_qs})
        terms.append(term);
    const dictionary::LetterSections sections = dictionary::buildLetterSections(terms);
    // From the positions above: а spans 0 to 3, б spans 1 to 4 across the а terms, в is 5 alone.
    QCOMPARE(sections.first[0xE0], 0);
    QCOMPARE(sections.last[0xE0], 3);
    QCOMPARE(sections.first[0xE1], 1);
    QCOMPARE(sections.last[0xE1], 4);
    QCOMPARE(sections.first[0xE2], 5);
    QCOMPARE(sections.last[0xE2], 5);
    // An empty list is not given empty sections: it throws ListIndexError.
    QVERIFY_THROWS_EXCEPTION(ListIndexError, dictionary::buildLetterSections(TTntStringList()));
}

void TestDictionaryStore::failuresLeaveStateUnchanged_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addRow("dictionary cannot be opened") << u"dictionary is a folder"_qs;
    QTest::addRow("dictionary of 2^31 bytes") << u"huge dictionary"_qs;
    QTest::addRow("empty dictionary") << u"empty dictionary"_qs;
}

void TestDictionaryStore::failuresLeaveStateUnchanged()
{
    QFETCH(QString, breakage);
    Fixture f;
    writeDictionary(f.dir.path(), kSample + fillerEntries(100));
    QCOMPARE(f.load(), Outcome::Loaded);
    const QStringList before = f.entries();
    // Copies taken before the file is broken, compared after the failed load.
    const dictionary::LetterIndex index = f.store.FirstLetterIndex();
    const dictionary::LetterIndex lastIndex = f.store.LastLetterIndex();

    // The three ways the read fails: a folder at the dictionary's path, a file of
    // dictionaryfile::kMaxSize bytes, and an empty file.
    if (breakage == u"dictionary is a folder") {
        QVERIFY(QFile::remove(f.store.dictionaryPath()));
        QVERIFY(QDir().mkpath(f.store.dictionaryPath()));
    } else if (breakage == u"huge dictionary") {
        QFile file(f.store.dictionaryPath());
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.resize(dictionary::dictionaryfile::kMaxSize)); // sparse: takes no room on disk
    } else {
        writeFile(f.store.dictionaryPath(), QByteArray());
    }

    QCOMPARE(f.load(), Outcome::Failed);
    // Each of these failures records a file error.
    QVERIFY(f.failure && f.failure->fileError);
    // A Failed load keeps the entries, the list items and both indexes of the last good load.
    QCOMPARE(f.entries(), before);
    QCOMPARE(f.vords.items.size(), before.size());
    QVERIFY(f.store.FirstLetterIndex() == index);
    QVERIFY(f.store.LastLetterIndex() == lastIndex);
}

void TestDictionaryStore::noEntries()
{
    Fixture f;
    writeDictionary(f.dir.path(), kSample + fillerEntries(100));
    QCOMPARE(f.load(), Outcome::Loaded);
    // 120 lines, over the 100-line limit, none with a bar.
    writeDictionary(f.dir.path(), QStringList(120, u"нет черты"_qs));
    // Unlike Failed, this outcome clears the store: no terms, no translations, no list items and
    // no slots set.
    QCOMPARE(f.load(), Outcome::FailedWithoutEntries);
    // The failure text is compared exactly.
    QCOMPARE(f.failure->message, u"Индекс списка вне границ (0)"_qs);
    QVERIFY(f.vords.items.isEmpty());
    QCOMPARE(f.store.count(), 0);
    QCOMPARE(f.store.TranslationList().count(), 0);
    QCOMPARE(f.slotsSet(), 0);
    QVERIFY(f.sectionsAgree()); // the last items' slots are all -1 too
}

void TestDictionaryStore::brokenUtf8DictionaryWithUserTerms()
{
    Fixture f;
    // One trailing byte after valid text makes the whole dictionary decode to nothing, unlike the
    // user file, whose clean lines are kept.
    writeDictionary(f.dir.path(), encode(text(kSample), Encoding::Utf8) + "\xD0");
    QCOMPARE(f.load(), Outcome::FailedWithoutEntries); // decodes to nothing: no entries
    QCOMPARE(f.messages.size(), 1);

    writeUserTerms(f.dir.path(), {u"Абзац|абзац"_qs});
    // User terms alone give an entry, so the load counts as Loaded even with nothing from the
    // dictionary.
    QCOMPARE(f.load(), Outcome::Loaded);
    QCOMPARE(f.entries(), QStringList{u"Абзац|абзац"_qs});
    // The count includes the first load's message; the second load adds one of its own.
    QCOMPARE(f.messages.size(), 2);
}

void TestDictionaryStore::damagedFilesNeverCrash()
{
    // A fixed seed makes the 400 rounds the same on every run.
    QRandomGenerator random(5);
    const QList<QByteArray> marks = {QByteArray(), QByteArray("\xFF\xFE"), QByteArray("\xFE\xFF"),
                                     QByteArray("\xEF\xBB\xBF")};
    Fixture f;
    for (int round = 0; round < 400; ++round) {
        // Each round starts with no mark or one of the three byte order marks, chosen at random.
        QByteArray noise = marks.at(random.bounded(marks.size()));
        // Up to 299 bytes, about one in four a bar so that some lines make entries; the others may
        // be any byte, including NUL and line breaks.
        for (int i = random.bounded(300); i > 0; --i)
            noise.append(static_cast<char>(random.bounded(4) ? random.bounded(256) : '|'));
        writeDictionary(f.dir.path(), noise);
        // One round in three also writes a user file from a mark and the last 40 bytes of the
        // noise; once written it stays for later rounds until it is rewritten.
        if (random.bounded(3) == 0)
            writeFile(f.store.userTermsPath(), marks.at(random.bounded(marks.size())) + noise.right(40));
        // The outcome is ignored: each round only has to leave the invariants standing, building
        // on whatever the earlier rounds left.
        f.load();
        verifyConsistent(f);
    }
}

void TestDictionaryStore::nonUnicodePlatformFoldsDictionaryLines()
{
    Fixture f;
    writeDictionary(f.dir.path(), QStringList{u"Өрүк|өрүк\tжаңы"_qs, u"Үй|үй"_qs});
    writeUserTerms(f.dir.path(), {u"Өзөн|өзөн"_qs});
    // Passing false reads the dictionary as on a platform without Unicode.
    QCOMPARE(f.load(false), Outcome::Loaded);
    // The dictionary's lines show the letters that windows-1251 holds at their bytes; the
    // user's own lines are merged as they are.
    QVERIFY(f.entries().contains(u"Єрїк|єрїк\tжаўы"_qs));
    QVERIFY(f.entries().contains(u"Їй|їй"_qs));
    QVERIFY(f.entries().contains(u"Өзөн|өзөн"_qs));
}

QTEST_GUILESS_MAIN(TestDictionaryStore)
#include "tst_dictionarystore.moc"
