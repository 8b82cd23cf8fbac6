/*
 * Tests TTntStringList: plain and sorted order, sorted appending that refuses lines equal but for
 * case, and bulk appendAll checked against appending line by line. It also covers index errors,
 * parts that share text with another list, and saving and loading files. Sorting follows the
 * program's collation, as the Cyrillic cases show. Saves are checked byte for byte, and failed
 * writes, including on a simulated full disk, must leave the old file untouched.
 */
#include "fullfilesystem.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/tntstringlist.h"
#include "testutil.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using testutil::listOf;
using testutil::readAll;

class TestStringList : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unsortedKeepsOrder();
    void sortingKeepsEqualLines();
    void sortedAppendDropsEqualLines();
    void appendAllMatchesAppendingOneByOne();
    void appendAllOfALargeListKeepsTheFirstOfEqualLines();
    void readingOutOfRangeRaises();
    void replaceAndRemove();
    void appendPartSharesText();
    void savedBytes_data();
    void savedBytes();
    void saveAndLoadRoundTrip();
    void failedSaveKeepsOldFile();
    void loadingMissingFileRaises();
};

void TestStringList::unsortedKeepsOrder()
{
    // Without sorting, lines keep the order they were appended in, duplicates included.
    const TTntStringList list = listOf({u"в"_qs, u"а"_qs, u"б"_qs, u"а"_qs});
    QCOMPARE(list.toStringList(), (QStringList{u"в"_qs, u"а"_qs, u"б"_qs, u"а"_qs}));
}

void TestStringList::sortingKeepsEqualLines()
{
    // Turning sorting on keeps all six lines, even the two equal but for case. Their mutual order
    // is not fixed, so they are compared as a set, while Е sorts before Ё and Ү after ж.
    TTntStringList list = listOf({u"Үй|x"_qs, u"ай|y"_qs, u"Ай|Y"_qs, u"Ёж|z"_qs, u"Еж|z"_qs, u"жол"_qs});
    list.setSorted(true);
    const QStringList sorted = list.toStringList();
    QCOMPARE(sorted.size(), 6);
    QCOMPARE(sorted.mid(2), (QStringList{u"Еж|z"_qs, u"Ёж|z"_qs, u"жол"_qs, u"Үй|x"_qs}));
    QCOMPARE(QSet<QString>(sorted.begin(), sorted.begin() + 2), (QSet<QString>{u"ай|y"_qs, u"Ай|Y"_qs}));
}

void TestStringList::sortedAppendDropsEqualLines()
{
    TTntStringList list;
    list.setSorted(true);
    // The return value is the insertion index in the sorted list. в lands at 1, between б and г; а
    // lands at 0; д lands at 4 after four lines; В is refused with -1.
    QCOMPARE(list.append(u"б"), 0);
    QCOMPARE(list.append(u"г"), 1);
    QCOMPARE(list.append(u"в"), 1);
    QCOMPARE(list.append(u"а"), 0);
    QCOMPARE(list.append(u"В"), -1); // equal but for case
    QCOMPARE(list.append(u"д"), 4);
    QCOMPARE(list.toStringList(), (QStringList{u"а"_qs, u"б"_qs, u"в"_qs, u"г"_qs, u"д"_qs}));
}

void TestStringList::appendAllMatchesAppendingOneByOne()
{
    // A fixed seed makes the 200 rounds repeat the same way. The small alphabet, with case pairs
    // and the separator, makes equal and case-equal lines frequent.
    QRandomGenerator random(3);
    const QStringList alphabet = {u"а"_qs, u"А"_qs, u"б"_qs, u"ё"_qs, u"е"_qs, u"|"_qs, u"ң"_qs};
    auto word = [&]() {
        QString w;
        for (int i = 1 + random.bounded(3); i > 0; --i)
            w += alphabet.at(random.bounded(alphabet.size()));
        return w;
    };
    for (int round = 0; round < 200; ++round) {
        TTntStringList main;
        for (int i = random.bounded(30); i > 0; --i)
            main.append(word());
        main.setSorted(true);
        TTntStringList user;
        for (int i = random.bounded(15); i > 0; --i)
            user.append(word());

        // This is the reference: the user lines are appended one at a time, and those not refused
        // with -1 are noted.
        TTntStringList oneByOne = main;
        QStringList accepted;
        for (qsizetype i = 0; i < user.count(); ++i) {
            if (oneByOne.append(user.at(i)) != -1)
                accepted.append(user.strings(i));
        }
        TTntStringList all = main;
        const QList<qsizetype> added = all.appendAll(user);
        QCOMPARE(all.toStringList(), oneByOne.toStringList());
        // The indexes given back are those of the lines added: without them the list is as before.
        QVERIFY(std::is_sorted(added.begin(), added.end()));
        QStringList addedLines;
        QStringList rest;
        for (qsizetype i = 0; i < all.count(); ++i)
            (added.contains(i) ? addedLines : rest).append(all.strings(i));
        QCOMPARE(rest, main.toStringList());
        // Both sides are sorted because the added lines sit at their sorted places, not in the
        // order the user list gave them.
        std::sort(accepted.begin(), accepted.end());
        std::sort(addedLines.begin(), addedLines.end());
        QCOMPARE(addedLines, accepted);
    }
}

void TestStringList::appendAllOfALargeListKeepsTheFirstOfEqualLines()
{
    // A list long enough to be sorted in two halves on two threads, whose lines come twice, in
    // either case, once in each half and in either order: the line met first is the one kept,
    // as adding them one by one keeps it, and a line that the list holds in another case is not
    // added at all.
    constexpr int kWords = 20000;
    auto word = [](int k, bool upper) {
        const QString line = u"Слово %1|перевод"_qs.arg(k, 5, 10, QLatin1Char('0'));
        return upper ? line.toUpper() : line;
    };
    TTntStringList main;
    // Every 97th word is taken, in upper case when even, so the main list already holds some words
    // in a case that the user lines may not use.
    for (int k = 0; k < kWords; k += 97)
        main.append(word(k, k % 2 == 0));
    main.setSorted(true);
    TTntStringList user;
    // Each word comes twice: a backward pass with multiples of three in upper case, then a forward
    // pass with the other case, 40000 lines in all.
    for (int k = kWords - 1; k >= 0; --k)
        user.append(word(k, k % 3 == 0));
    for (int k = 0; k < kWords; ++k)
        user.append(word(k, k % 3 != 0));
    // Checks that the input is long enough, at least 32768 lines, for the path the comment above
    // describes.
    QVERIFY(user.count() >= 1 << 15);

    TTntStringList oneByOne = main;
    for (qsizetype i = 0; i < user.count(); ++i)
        oneByOne.append(user.at(i));
    TTntStringList all = main;
    const QList<qsizetype> added = all.appendAll(user);
    QCOMPARE(all.toStringList(), oneByOne.toStringList());
    QCOMPARE(added.size(), oneByOne.count() - main.count());
    // Word 1 first appears in the backward pass, where 1 is not a multiple of three, so the
    // lower-case line is kept.
    QCOMPARE(all.strings(1), word(1, false)); // the first of "Слово 00001" is lower case
    // Word 0 is already in the main list in upper case, so neither user copy is added.
    QCOMPARE(all.strings(0), word(0, true));  // the list's own line stays
}

void TestStringList::readingOutOfRangeRaises()
{
    const TTntStringList list = listOf({u"a"_qs});
    // An index equal to the count, a negative index, and any index of an empty list all throw
    // ListIndexError.
    QVERIFY_THROWS_EXCEPTION(ListIndexError, list.at(1));
    QVERIFY_THROWS_EXCEPTION(ListIndexError, list.at(-1));
    QVERIFY_THROWS_EXCEPTION(ListIndexError, TTntStringList().at(0));
}

void TestStringList::replaceAndRemove()
{
    TTntStringList list = listOf({u"a"_qs, u"b"_qs, u"c"_qs});
    TTntStringList copy = list;
    list.replace(1, u"bb");
    // Removing index 0 moves bb to the front; the list then has two lines, so index 2 is out of
    // range below.
    list.removeAt(0);
    QCOMPARE(list.toStringList(), (QStringList{u"bb"_qs, u"c"_qs}));
    QCOMPARE(copy.toStringList(), (QStringList{u"a"_qs, u"b"_qs, u"c"_qs})); // copies are independent
    QVERIFY_THROWS_EXCEPTION(ListIndexError, list.removeAt(2));
}

void TestStringList::appendPartSharesText()
{
    TTntStringList lines;
    lines.loadFromText(u"терм|пер\tевод\nx|"_qs);
    TTntStringList parts;
    // The arguments are line index, start and length. Eight characters from position 5 of the
    // first line take the text after the separator, and a zero-length part at the end of the
    // second line gives a null string.
    parts.appendPart(lines, 0, 5, 8);
    parts.appendPart(lines, 1, 2, 0);
    parts.append(u"own");
    QCOMPARE(parts.toStringList(), (QStringList{u"пер\tевод"_qs, QString(), u"own"_qs}));
    // The part points into the first list's line storage, five characters in, instead of holding a
    // copy.
    QCOMPARE(parts.at(0).utf16(), lines.at(0).utf16() + 5);
}

void TestStringList::savedBytes_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QByteArray>("bytes");
    // Each row pairs the lines with the exact file contents expected; even an empty list writes
    // two bytes.
    QTest::addRow("empty list") << QStringList() << QByteArray("\xFF\xFE");
    QTest::addRow("one line") << QStringList{u"Аб|в"_qs}
                              << QByteArray("\xFF\xFE\x10\x04\x31\x04|\0\x32\x04\r\0\n\0", 14);
    QTest::addRow("empty line") << QStringList{QString()} << QByteArray("\xFF\xFE\r\0\n\0", 6);
}

void TestStringList::savedBytes()
{
    QFETCH(QStringList, lines);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    listOf(lines).saveToFile(path);
    QCOMPARE(readAll(path), bytes);
}

void TestStringList::saveAndLoadRoundTrip()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"list.txt"_qs);
    const QStringList lines = {u"Өрүк|өрүк\tкурага"_qs, QString(), u"|без термина"_qs, u"x|y|z"_qs, u" пробел "_qs};
    listOf(lines).saveToFile(path);
    TTntStringList loaded;
    // loadFromFile replaces what the list held. The lines include an empty line, an empty term,
    // several separators and spaces at both ends, and all must come back unchanged.
    loaded.append(u"old content is replaced");
    loaded.loadFromFile(path);
    QCOMPARE(loaded.toStringList(), lines);
}

void TestStringList::failedSaveKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"terms.txt"_qs);
    listOf({u"старое|значение"_qs}).saveToFile(path);
    const QByteArray before = readAll(path);

    // A folder that stands where the new file's parts would be written cannot be written to.
    const QString blocked = dir.filePath(u"folder"_qs);
    QVERIFY(QDir().mkpath(blocked));
    // Saving onto an existing folder, or into a folder that does not exist, throws FileError.
    QVERIFY_THROWS_EXCEPTION(FileError, listOf({u"a"_qs}).saveToFile(blocked));
    QVERIFY_THROWS_EXCEPTION(FileError, listOf({u"a"_qs}).saveToFile(dir.filePath(u"missing/terms.txt"_qs)));
    QCOMPARE(readAll(path), before);
    {
        // Scoped so that the simulated full disk ends before the file is read back.
        const FullFileSystem full; // the disk fills up in the middle of the write
        QVERIFY_THROWS_EXCEPTION(FileError, listOf({u"новое|значение"_qs, u"ещё"_qs}).saveToFile(path));
    }
    // Every failed save left the earlier contents byte for byte, and the blocking folder is still
    // a folder.
    QCOMPARE(readAll(path), before);
    QVERIFY(QFileInfo(blocked).isDir());
}

void TestStringList::loadingMissingFileRaises()
{
    QTemporaryDir dir;
    TTntStringList list = listOf({u"kept"_qs});
    // A missing file and a folder both throw, and after the failed loads the list keeps its
    // earlier line.
    QVERIFY_THROWS_EXCEPTION(FileError, list.loadFromFile(dir.filePath(u"none.txt"_qs)));
    QVERIFY_THROWS_EXCEPTION(FileError, list.loadFromFile(dir.path())); // a folder
    QCOMPARE(list.toStringList(), QStringList{u"kept"_qs});
}

QTEST_GUILESS_MAIN(TestStringList)
#include "tst_stringlist.moc"
