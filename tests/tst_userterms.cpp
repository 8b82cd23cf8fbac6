/*
 * Tests the user-terms functions: capitalising, trimming and refusing typed terms, joining
 * translation lines, appending a line to the user file and deleting the lines of an entry. Each
 * file test writes a file into a temporary folder, calls a userterms function, then checks the
 * bytes, the lines read back or the FileError it threw. Deletion counts how often each deletion
 * callback ran, so a test can check what was asked and told. main runs the tests, or, when
 * BILIMOR_USERTERMS_WRITER is set, acts as a second program that appends terms, which lets the
 * concurrency test start copies of this executable.
 */
#include "fullfilesystem.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/tntstringlist.h"
#include "testfiles.h"
#include "testutil.h"
#include "userterms/userterms.h"

#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testutil::readAll;

using namespace testfiles;

namespace {

// Reads the file back through TTntStringList, so every file test compares the lines as that class
// loads them rather than raw bytes.
QStringList linesOf(const QString& path)
{
    TTntStringList lines;
    lines.loadFromFile(path);
    return lines.toStringList();
}

// The third field is true for an entry that comes from the user file; the deletion rows name it
// fromUserTerms.
userterms::Entry userEntry(const QString& term, const QString& translation)
{
    return {term, translation, true};
}

// Records what a deletion asked and did.
struct Deletion
{
    // The confirm callback hands these out in order; once the list is used up it answers yes, so
    // an empty list confirms every question.
    QList<bool> answers; // in turn; Yes when they run out
    // Counts every question, including those answered by the yes default.
    int asked = 0;
    int reloads = 0;
    int onlyUserTerms = 0;

    userterms::DeletionCallbacks callbacks()
    {
        // The three lambdas fill the confirm, reload and only-user-terms callbacks in that order;
        // the comma expression bumps asked and yields true. Example: answers {false, true} give
        // false, then true, then true for a third question, with asked ending at 3.
        return {[this] { return asked < answers.size() ? answers.at(asked++) : (++asked, true); },
                [this] { ++reloads; }, [this] { ++onlyUserTerms; }};
    }

    void run(const QString& path, const std::optional<userterms::Entry>& selected)
    {
        // All deletions here use the system collation to match terms with case set aside.
        userterms::deleteTerm(path, selected, Collation::system(), callbacks());
    }
};

} // namespace

class TestUserTerms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void capitalised_data();
    void capitalised();
    void translationOf();
    void trimmedTerm_data();
    void trimmedTerm();
    void refusal_data();
    void refusal();
    void firstAddCreatesTheFile();
    void firstAddMakesTheFolder();
    void addWhereTheFolderCannotBeMade();
    void addKeepsEveryLineOfAHandEditedFile_data();
    void addKeepsEveryLineOfAHandEditedFile();
    void addThatCannotReadOrWrite();
    void deletion_data();
    void deletion();
    void deletingTheLastLineLeavesTheMark();
    void deletionWithoutAFile();
    void deletionThatCannotReadOrWrite();
    void damagedFileIsNotWrittenOver_data();
    void damagedFileIsNotWrittenOver();
    void twoProgramsAddingAtOnceKeepEveryTerm();
    void addWaitsForTheOtherProgram();
    void deletionKeepsATermAddedMeanwhile();
};

// Only the first code unit is raised; the rest stays as typed.
void TestUserTerms::capitalised_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addRow("lower case") << u"аб"_qs << u"Аб"_qs;
    QTest::addRow("only the first letter") << u"аБВ"_qs << u"АБВ"_qs;
    QTest::addRow("kyrgyz letter") << u"өрүк"_qs << u"Өрүк"_qs;
    // The first unit is a space, which has no capital, so nothing changes, and trailing spaces are
    // not trimmed here.
    QTest::addRow("spaces are kept") << u" ab "_qs << u" ab "_qs;
    QTest::addRow("a bar is kept") << u"а|б"_qs << u"А|б"_qs;
}

void TestUserTerms::capitalised()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QCOMPARE(userterms::capitalised(typed), stored);
}

// Lines are joined with tabs, an empty line kept as an empty field: {a, "", b} gives two tabs in a
// row.
void TestUserTerms::translationOf()
{
    QCOMPARE(userterms::translationOf({u"один"_qs, u"два"_qs}), u"один\tдва"_qs);
    QCOMPARE(userterms::translationOf({u"a"_qs, QString(), u"b"_qs}), u"a\t\tb"_qs);
    QCOMPARE(userterms::translationOf({u"a"_qs}), u"a"_qs);
}

void TestUserTerms::trimmedTerm_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("term");
    QTest::addRow("a space at the end") << u"Закон "_qs << u"Закон"_qs;
    // A no-break space and a tab count as spaces to trim, like the ordinary space.
    QTest::addRow("spaces of all kinds at both ends") << u"  Закон\u00A0\t"_qs << u"Закон"_qs;
    QTest::addRow("spaces inside are kept") << u"Жер титирөө"_qs << u"Жер титирөө"_qs;
    QTest::addRow("only spaces") << u"   "_qs << QString();
    // A soft hyphen is removed even inside the term, not only at its ends.
    QTest::addRow("a soft hyphen") << u"Зако\u00ADн"_qs << u"Закон"_qs;
    QTest::addRow("a zero-width space at the end") << u"Закон\u200B"_qs << u"Закон"_qs;
    QTest::addRow("a direction mark before a space") << u"\u200F Закон"_qs << u"Закон"_qs;
    QTest::addRow("a byte-order mark pasted in front") << u"\uFEFFЗакон"_qs << u"Закон"_qs;
}

void TestUserTerms::trimmedTerm()
{
    QFETCH(QString, typed);
    QFETCH(QString, term);
    QCOMPARE(userterms::trimmedTerm(typed), term);
}

// An empty message column means the entry is accepted; the expected messages end their first line
// with "\n\r".
void TestUserTerms::refusal_data()
{
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<QString>("message");
    QTest::addRow("accepted") << u"Абзац"_qs << u"абзац\t\tбөлүм"_qs << QString();
    QTest::addRow("a bar in the term") << u"А|б"_qs << u"в"_qs
                                       << u"Термин не может содержать знак «|»: в словаре им отделяется перевод.\n\r"
                                          u"Слово не добавлено."_qs;
    QTest::addRow("a tab in the term") << u"А\tб"_qs << u"в"_qs
                                       << u"Термин не может содержать знак табуляции: в словаре им разделяются строки "
                                          u"перевода.\n\rСлово не добавлено."_qs;
    // The listed-term check ignores case: the lookup below matches "Закон" for a typed "закон".
    QTest::addRow("a listed term, case aside")
        << u"закон"_qs << u"укук"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
    QTest::addRow("a translation of empty lines")
        << u"Абзац"_qs << u"\t\t"_qs
        << u"Перевод пустой: в нём только пустые строки и пробелы.\n\rСлово не добавлено."_qs;
    QTest::addRow("a translation of spaces")
        << u"Абзац"_qs << u" \t\u00A0 "_qs
        << u"Перевод пустой: в нём только пустые строки и пробелы.\n\rСлово не добавлено."_qs;
    // What the user can mend first: a listed term needs no translation at all.
    QTest::addRow("a listed term without translation")
        << u"Закон"_qs << u"\t"_qs << u"Такой термин уже есть в словаре.\n\rСлово не добавлено."_qs;
}

void TestUserTerms::refusal()
{
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(QString, message);
    // The lambda stands for the lookup of terms already listed; it knows only "Закон",
    // case-insensitively.
    const auto refusal = userterms::refusal(
        term, translation, [](QStringView t) { return t.compare(u"Закон", Qt::CaseInsensitive) == 0; });
    // value_or turns an accepted entry into an empty string, so one column holds both outcomes.
    QCOMPARE(refusal.value_or(QString()), message);
}

// Bytes: 2 for the FF FE mark, 8 for the four UTF-16LE units of "Аб|в", 4 for CR LF, 14 in all.
// The explicit size is needed because the data holds NUL bytes, at which the plain const char*
// constructor would stop.
void TestUserTerms::firstAddCreatesTheFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    userterms::appendLine(path, u"Аб|в"_qs);
    // FF FE, the line in UTF-16LE, CR LF.
    QCOMPARE(readAll(path), QByteArray("\xFF\xFE\x10\x04\x31\x04|\0\x32\x04\r\0\n\0", 14));
    // The second add goes after the first line of an existing file.
    userterms::appendLine(path, u"Где|там"_qs);
    QCOMPARE(linesOf(path), (QStringList{u"Аб|в"_qs, u"Где|там"_qs}));
}

void TestUserTerms::firstAddMakesTheFolder()
{
    // The user data folder of an installed program, and the folders above it, may not be there.
    QTemporaryDir dir;
    // Several folders below the temporary one are missing, so the add has to create a whole chain.
    const QString folder = dir.filePath(u"home/.local/share/bilimor"_qs);
    const QString path = folder + u"/Термины пользователя.txt";
    userterms::appendLine(path, u"Аб|в"_qs);
    QCOMPARE(linesOf(path), QStringList{u"Аб|в"_qs});
    // Only the terms file may be left in the new folder.
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{u"Термины пользователя.txt"_qs});
}

void TestUserTerms::addWhereTheFolderCannotBeMade()
{
    // A file where a folder should be: the message names that folder, and nothing is written.
    QTemporaryDir dir;
    // A plain file named share takes the place of a folder, so no folder can be made beneath it.
    const QString blocker = dir.filePath(u"share"_qs);
    writeFile(blocker, "not a folder");
    const QString folder = blocker + u"/bilimor";
    bool readDone = false;
    try {
        // The test expects the read callback to run even though the folder cannot be made, so the
        // file is read (here found absent) before any folder is made.
        userterms::appendLine(folder + u"/Термины пользователя.txt", u"Аб|в"_qs, [&] { readDone = true; });
        QFAIL("the add went through");
    } catch (const FileError& error) {
        // The message names the folder that could not be made, not the terms file.
        QCOMPARE(error.message(), u"Не удаётся создать папку \""_qs + folder + u"\".\nНа месте папки находится файл.");
    }
    QVERIFY(readDone);
    QCOMPARE(readAll(blocker), QByteArray("not a folder"));
}

void TestUserTerms::addKeepsEveryLineOfAHandEditedFile_data()
{
    QTest::addColumn<Encoding>("encoding");
    QTest::addColumn<QStringList>("lines");
    const QStringList russian = {u"Закон|мыйзам"_qs, QString(), u"без черты"_qs, u"Закон|мыйзам"_qs, u"  |  "_qs};
    QTest::addRow("utf-16le") << Encoding::Utf16LE << russian + QStringList{u"Өкмөт|өкмөт"_qs};
    QTest::addRow("utf-16be") << Encoding::Utf16BE << russian + QStringList{u"Өкмөт|өкмөт"_qs};
    QTest::addRow("utf-8") << Encoding::Utf8 << russian + QStringList{u"Өкмөт|өкмөт"_qs};
    // No Kyrgyz line here: windows-1251 has no bytes for those letters.
    QTest::addRow("windows-1251") << Encoding::Ansi << russian;
    // The emoji are surrogate pairs, which must survive the rewrite as UTF-16LE.
    QTest::addRow("utf-8 with an emoji") << Encoding::Utf8 << russian + QStringList{u"Күн|күн ☀️😀"_qs};
    QTest::addRow("utf-8 without a mark") << Encoding::Utf8WithoutMark << russian + QStringList{u"Өкмөт|өкмөт 😀"_qs};
}

void TestUserTerms::addKeepsEveryLineOfAHandEditedFile()
{
    // Blank lines, lines without a bar and repeated lines included: the file is rewritten as
    // UTF-16LE with every line it had.
    QFETCH(Encoding, encoding);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    // writeUserTerms puts the terms file, under the name built on the next line, into the folder
    // in the given encoding.
    writeUserTerms(dir.path(), lines, encoding);
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    userterms::appendLine(path, u"Новый|жаңы"_qs);
    // Whatever the old encoding, the rewritten file starts with the UTF-16LE mark.
    QVERIFY(readAll(path).startsWith("\xFF\xFE"));
    QCOMPARE(linesOf(path), lines + QStringList{u"Новый|жаңы"_qs});
}

void TestUserTerms::addThatCannotReadOrWrite()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    userterms::appendLine(path, u"Старый|эски"_qs);
    const QByteArray before = readAll(path);
    bool readDone = false;
    {
        // While this object lives, writes fail; the scope ends it before the checks below read the
        // file.
        const FullFileSystem full;
        QVERIFY_THROWS_EXCEPTION(FileError, userterms::appendLine(path, u"Новый|жаңы"_qs, [&] { readDone = true; }));
    }
    // The read succeeded before the write failed, so the read callback ran.
    QVERIFY(readDone);
    QCOMPARE(readAll(path), before); // the old file is whole

    const QString folder = dir.filePath(u"folder"_qs);
    QVERIFY(QDir().mkpath(folder)); // exists, but cannot be read as a file
    readDone = false;
    // Here reading itself fails, since the path is a folder, and the callback must not run.
    QVERIFY_THROWS_EXCEPTION(FileError, userterms::appendLine(folder, u"Новый|жаңы"_qs, [&] { readDone = true; }));
    QVERIFY(!readDone);
}

// asked is how many confirmations were wanted; onlyUserTerms is whether the user was told that
// only user terms can be deleted.
void TestUserTerms::deletion_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("translation");
    QTest::addColumn<bool>("fromUserTerms");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("onlyUserTerms");

    // The lines that load as the entry, letter case aside; not a line with another translation.
    QTest::addRow("the lines that make the entry")
        << QStringList{u"Абв|1"_qs, u"абв|1"_qs, u"АБВ|2"_qs, u"Где|4"_qs} << u"Абв"_qs << u"1"_qs << true
        << QList<bool>{false, true} << QStringList{u"Абв|1"_qs, u"АБВ|2"_qs, u"Где|4"_qs} << 2 << false;
    // Only Абв|1 matches a translation of 1... here the entry's translation is 2, so only Абв|2
    // goes; one question, answered by the yes default.
    QTest::addRow("same term, another translation") << QStringList{u"Абв|1"_qs, u"Абв|2"_qs} << u"Абв"_qs << u"2"_qs
                                                    << true << QList<bool>{} << QStringList{u"Абв|1"_qs} << 1 << false;
    // The lower-case term still matches "Абв|1", and the lines after the deleted one are still
    // compared.
    QTest::addRow("the first of three deleted, the rest still looked at")
        << QStringList{u"Абв|1"_qs, u"Где|2"_qs, u"Еёж|3"_qs} << u"абв"_qs << u"1"_qs << true << QList<bool>{}
        << QStringList{u"Где|2"_qs, u"Еёж|3"_qs} << 1 << false;
    // Each equal line gets its own question: two questions, two lines gone, one reload each.
    QTest::addRow("two equal lines, both confirmed")
        << QStringList{u"Абв|1"_qs, u"Абв|1"_qs, u"Где|2"_qs} << u"Абв"_qs << u"1"_qs << true << QList<bool>{}
        << QStringList{u"Где|2"_qs} << 2 << false;
    // Declining keeps the line, so no reload happens.
    QTest::addRow("declined") << QStringList{u"Абв|1"_qs} << u"Абв"_qs << u"1"_qs << true << QList<bool>{false}
                              << QStringList{u"Абв|1"_qs} << 1 << false;
    // A line splits at its first bar, so "А|б|в" has the term А and the translation б|в; "А|б"
    // stays.
    QTest::addRow("a bar in the translation") << QStringList{u"А|б|в"_qs, u"А|б"_qs} << u"А"_qs << u"б|в"_qs << true
                                              << QList<bool>{} << QStringList{u"А|б"_qs} << 1 << false;
    // An empty term takes its own line, never the lines without a bar (notes of the user).
    QTest::addRow("an empty term") << QStringList{u"без черты"_qs, u"|пусто"_qs, u"Абв|1"_qs, QString()} << QString()
                                   << u"пусто"_qs << true << QList<bool>{}
                                   << QStringList{u"без черты"_qs, u"Абв|1"_qs, QString()} << 1 << false;
    // The dictionary's entries have no lines here, even where a user line has the same term or
    // is the same line.
    QTest::addRow("a dictionary term") << QStringList{u"Абв|1"_qs} << u"Закон"_qs << u"мыйзам"_qs << false
                                       << QList<bool>{} << QStringList{u"Абв|1"_qs} << 0 << true;
    // A dictionary entry is never deleted: nothing is asked, the file is left alone and the user
    // is told once.
    QTest::addRow("a dictionary entry beside a user line of its term")
        << QStringList{u"Закон|укук"_qs} << u"Закон"_qs << u"мыйзам"_qs << false << QList<bool>{}
        << QStringList{u"Закон|укук"_qs} << 0 << true;
    // Even a user line equal to the entry, case aside, stays when the entry comes from the
    // dictionary.
    QTest::addRow("a dictionary entry that a user line repeats")
        << QStringList{u"закон|мыйзам"_qs} << u"Закон"_qs << u"мыйзам"_qs << false << QList<bool>{}
        << QStringList{u"закон|мыйзам"_qs} << 0 << true;
    // A user entry with no matching line left asks nothing and tells the user once, as for a
    // dictionary entry.
    QTest::addRow("an entry whose line has gone") << QStringList{u"Абв|1"_qs} << u"Абв"_qs << u"2"_qs << true
                                                  << QList<bool>{} << QStringList{u"Абв|1"_qs} << 0 << true;
}

void TestUserTerms::deletion()
{
    QFETCH(QStringList, lines);
    QFETCH(QString, term);
    QFETCH(QString, translation);
    QFETCH(bool, fromUserTerms);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, left);
    QFETCH(int, asked);
    QFETCH(bool, onlyUserTerms);
    QTemporaryDir dir;
    writeUserTerms(dir.path(), lines);
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    Deletion deletion;
    deletion.answers = answers;
    deletion.run(path, userterms::Entry{term, translation, fromUserTerms});
    QCOMPARE(linesOf(path), left);
    QCOMPARE(deletion.asked, asked);
    // Example from the first row: 4 lines, 3 left, so 1 reload.
    QCOMPARE(deletion.reloads, lines.size() - left.size()); // one reload for each line deleted
    QCOMPARE(deletion.onlyUserTerms, onlyUserTerms ? 1 : 0);
}

void TestUserTerms::deletingTheLastLineLeavesTheMark()
{
    QTemporaryDir dir;
    writeUserTerms(dir.path(), {u"Абв|1"_qs});
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    Deletion deletion;
    deletion.run(path, userEntry(u"Абв"_qs, u"1"_qs));
    // Deleting the only line leaves a file holding just the FF FE mark, not an empty or removed
    // file.
    QCOMPARE(readAll(path), QByteArray("\xFF\xFE"));
}

void TestUserTerms::deletionWithoutAFile()
{
    QTemporaryDir dir;
    Deletion deletion;
    // With no file, none of the three entry kinds asks, reloads or tells anything.
    deletion.run(dir.filePath(u"none.txt"_qs), userEntry(u"Абв"_qs, u"1"_qs));
    deletion.run(dir.filePath(u"none.txt"_qs), std::nullopt);
    deletion.run(dir.filePath(u"none.txt"_qs), userterms::Entry{u"Закон"_qs, u"мыйзам"_qs, false});
    QCOMPARE(deletion.asked + deletion.reloads + deletion.onlyUserTerms, 0);

    writeUserTerms(dir.path(), {u"Абв|1"_qs});
    // Once the file exists, having nothing selected tells the user once.
    deletion.run(dir.filePath(u"Термины пользователя.txt"_qs), std::nullopt);
    QCOMPARE(deletion.onlyUserTerms, 1); // nothing selected: no line can match
}

void TestUserTerms::deletionThatCannotReadOrWrite()
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"folder"_qs);
    QVERIFY(QDir().mkpath(folder));
    Deletion deletion;
    // A folder at the path cannot be read as a file: the user is told first, then FileError is
    // thrown.
    QVERIFY_THROWS_EXCEPTION(FileError, deletion.run(folder, userEntry(u"Абв"_qs, u"1"_qs)));
    QCOMPARE(deletion.onlyUserTerms, 1); // told first, then the error

    writeUserTerms(dir.path(), {u"Абв|1"_qs, u"абв|1"_qs});
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    const QByteArray before = readAll(path);
    Deletion failing;
    {
        const FullFileSystem full;
        // Writes fail here, so the first confirmed line cannot be removed.
        QVERIFY_THROWS_EXCEPTION(FileError, failing.run(path, userEntry(u"Абв"_qs, u"1"_qs)));
    }
    // One question only: the exception ends the deletion before the second matching line is asked
    // about.
    QCOMPARE(failing.asked, 1); // the command ends at the line it could not write
    QCOMPARE(failing.reloads, 0);
    QCOMPARE(failing.onlyUserTerms, 0);
    // The file keeps every byte it had before the failed deletion.
    QCOMPARE(readAll(path), before);
}

void TestUserTerms::damagedFileIsNotWrittenOver_data()
{
    QTest::addColumn<QByteArray>("bytes");
    // Read by the file's rules these give fewer lines than the file holds.
    QTest::addRow("utf-8 with a four-byte sequence cut short")
        << QByteArray("\xEF\xBB\xBF") + u"Закон|мыйзам\r\nСуд|сот "_qs.toUtf8() + "\xF0\x9F\x98" +
               u"\r\nНалог|салык\r\n"_qs.toUtf8();
    QTest::addRow("a nul between lines") << encode(QString(u"Закон|мыйзам\r\n"_qs + QChar(u'\0') + u"Суд|сот\r\n"_qs),
                                                   Encoding::Utf16LE);
    // An odd count of bytes cannot all be UTF-16 code units.
    QTest::addRow("utf-16 with a last odd byte") << encode(u"Закон|мыйзам\r\n"_qs, Encoding::Utf16LE) + "x";
    // UTF-8 without a mark, damaged in one place, is not windows-1251: rewritten, it would come
    // back whole as mojibake.
    QTest::addRow("utf-8 without a mark, a stray byte in a term")
        << u"Закон|мыйзам\r\nСу"_qs.toUtf8() + "\xFF" + u"д|сот\r\nНалог|салык\r\n"_qs.toUtf8();
    QTest::addRow("utf-8 without a mark, the last letter cut in half")
        << u"Закон|мыйзам\r\nНалог|салы"_qs.toUtf8() + "\xD0";
}

void TestUserTerms::damagedFileIsNotWrittenOver()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    writeFile(path, bytes);
    // Neither an add nor a deletion may rewrite a file read with fewer lines than it holds; both
    // throw instead.
    QVERIFY_THROWS_EXCEPTION(FileError, userterms::appendLine(path, u"Новый|жаңы"_qs));
    Deletion deletion;
    QVERIFY_THROWS_EXCEPTION(FileError, deletion.run(path, userEntry(u"Закон"_qs, u"мыйзам"_qs)));
    // The damage is found before any question is asked.
    QCOMPARE(deletion.asked, 0);
    // A dictionary entry would write nothing: it is simply not the user's to delete.
    Deletion dictionaryEntry;
    // No throw here: a dictionary entry only tells the user, without reading or writing anything
    // that fails.
    dictionaryEntry.run(path, userterms::Entry{u"Закон"_qs, u"мыйзам"_qs, false});
    QCOMPARE(dictionaryEntry.onlyUserTerms, 1);
    QCOMPARE(readAll(path), bytes);
}

void TestUserTerms::twoProgramsAddingAtOnceKeepEveryTerm()
{
    // Two copies of the program, each adding its terms as fast as it can into one file: every
    // term of both is there at the end.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    constexpr int kTermsEach = 40;
    QList<QProcess*> writers;
    QStringList expected;
    for (const QString& prefix : {u"Первый"_qs, u"Второй"_qs}) {
        auto* writer = new QProcess(this);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The variable carries the path, the prefix and the count, a line each, as runWriter
        // splits them.
        environment.insert(u"BILIMOR_USERTERMS_WRITER"_qs, path + u'\n' + prefix + u'\n' + QString::number(kTermsEach));
        writer->setProcessEnvironment(environment);
        writers.append(writer);
        for (int i = 0; i < kTermsEach; ++i)
            expected.append(u"%1 %2|котормо"_qs.arg(prefix).arg(i));
    }
    for (QProcess* writer : std::as_const(writers))
        writer->start(QCoreApplication::applicationFilePath(), {});
    for (QProcess* writer : std::as_const(writers)) {
        // Each writer gets up to 60 seconds, must exit with 0 and print nothing to standard error.
        QVERIFY(writer->waitForFinished(60000));
        QCOMPARE(writer->exitCode(), 0);
        QCOMPARE(writer->readAllStandardError(), QByteArray());
        delete writer;
    }
    QStringList lines = linesOf(path);
    // The two writers interleave in no fixed order, so both lists are sorted before comparing.
    lines.sort();
    expected.sort();
    QCOMPARE(lines, expected);
    // The lock beside the file, named path plus ".lock", must be gone once both writers are done.
    QVERIFY(!QFileInfo::exists(path + u".lock"));
}

void TestUserTerms::addWaitsForTheOtherProgram()
{
    // While another program holds the file, the add waits a few seconds, then says so and
    // writes nothing.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    writeUserTerms(dir.path(), {u"Закон|мыйзам"_qs});
    const QByteArray before = readAll(path);
    // Holding the same lock file name the add uses stands for another program changing the file.
    QLockFile other(path + u".lock");
    QVERIFY(other.tryLock());
    try {
        userterms::appendLine(path, u"Суд|сот"_qs);
        QFAIL("the add went through");
    } catch (const FileError& error) {
        QCOMPARE(error.message(), u"Файл \""_qs + path +
                                      u"\" сейчас изменяет другая копия программы.\nПопробуйте ещё раз через "
                                      u"несколько секунд."_qs);
    }
    QCOMPARE(readAll(path), before);
    // Once the lock is released, the same add goes through and appends after the old line.
    other.unlock();
    userterms::appendLine(path, u"Суд|сот"_qs);
    QCOMPARE(linesOf(path), (QStringList{u"Закон|мыйзам"_qs, u"Суд|сот"_qs}));
}

void TestUserTerms::deletionKeepsATermAddedMeanwhile()
{
    // Another program adds a term while the question is open: the deletion reads the file again
    // and keeps it.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    writeUserTerms(dir.path(), {u"Закон|мыйзам"_qs, u"Суд|сот"_qs});
    int reloads = 0;
    userterms::deleteTerm(path, userEntry(u"Закон"_qs, u"мыйзам"_qs), Collation::system(),
                          {[&] {
                               // Appending from inside the question only succeeds if the deletion
                               // does not hold the file's lock while the user is asked.
                               userterms::appendLine(path, u"Налог|салык"_qs);
                               return true;
                           },
                           [&] { ++reloads; }, [] { QFAIL("the entry is the user's"); }});
    QCOMPARE(reloads, 1);
    // The deletion reads the file again after the answer, so the new line survives and only the
    // confirmed line goes.
    QCOMPARE(linesOf(path), (QStringList{u"Суд|сот"_qs, u"Налог|салык"_qs}));
}

// A copy of this test run as another program that adds terms: BILIMOR_USERTERMS_WRITER holds
// the file, the terms' prefix and how many, a line each.
int runWriter(const QString& task)
{
    // Parts are the path, the prefix and the count; a missing count reads as 0, so nothing is
    // written.
    const QStringList parts = task.split(u'\n');
    for (int i = 0; i < parts.value(2).toInt(); ++i)
        userterms::appendLine(parts.at(0), u"%1 %2|котормо"_qs.arg(parts.at(1)).arg(i));
    return 0;
}

// A hand-written main is needed so the writer mode can be chosen before the tests run.
int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Tests run only when the variable is unset or empty.
    if (const QString task = qEnvironmentVariable("BILIMOR_USERTERMS_WRITER"); !task.isEmpty())
        return runWriter(task);
    TestUserTerms test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_userterms.moc"
