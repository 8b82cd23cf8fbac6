/*
 * Exercises the bilimor-dic command-line tool, mostly through clitest's run, which returns a
 * Result with status, out and err. Some tests instead start the built program with QProcess, and
 * failedWrites calls bilimordic::run in-process. Tests lay out their own files in a QTemporaryDir
 * with the testfiles helpers, or in an Installed layout where the program, the viewer's dictionary
 * and the user's terms stand as a package puts them, so no test depends on another. Data-driven
 * tests pair a _data slot, which adds rows, with the slot of the same name that fetches its
 * columns.
 */
#include "cli.h"
#include "clitest.h"
#include "testfiles.h"
#include "testutil.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using testutil::readAll;

using clitest::device;
using clitest::Installed;
using clitest::Result;
using clitest::run;

using namespace testfiles;

class TestCli : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void packAndUnpack();
    void listPrintsEntriesInListOrder();
    void listReportsMessagesOnStderr();
    void listFailures_data();
    void listFailures();
    void userTermsThatCannotBeRead();
    void lookup_data();
    void lookup();
    void lookupView_data();
    void lookupView();
    void lookupWhatWasMeant_data();
    void lookupWhatWasMeant();
    void withoutHunspellNoFormIsRecognised();
    void kyrgyzList();
    void search_data();
    void search();
    void gloss_data();
    void gloss();
    void glossOfStandardInput();
    void glossPacksIntoADictionary();
    void glossOfTheViewersFiles();
    void usage_data();
    void usage();
    void failedWrites_data();
    void failedWrites();
    void packingToADevice();
    void withoutFolderTheViewersFiles_data();
    void withoutFolderTheViewersFiles();
    void missingDictionaryOfAFolder();
    void missingDictionaryOfAPortableCopy();
    void installedProgramListsTheUsersTerms();
    void programReportsAFullStandardOutput();
};

void TestCli::packAndUnpack()
{
    QTemporaryDir dir;
    // The bytes need not be valid text: pack only scrambles them, and unpack must give them back
    // unchanged.
    const QByteArray source = "\xFF\xFE\x00\x01 any bytes at all \xD0";
    writeFile(dir.filePath(u"source.txt"_qs), source);
    QCOMPARE(run({u"pack"_qs, dir.filePath(u"source.txt"_qs), dir.filePath(u"Bilimor.dic"_qs)}).status, 0);
    const QByteArray packed = readAll(dir.filePath(u"Bilimor.dic"_qs));
    // Packing keeps the length byte for byte and matches dictionaryfile::scrambled; the inequality
    // below makes sure the scrambling changes something.
    QCOMPARE(packed.size(), source.size());
    QCOMPARE(packed, dictionary::dictionaryfile::scrambled(source));
    QVERIFY(packed != source);
    QCOMPARE(run({u"unpack"_qs, dir.filePath(u"Bilimor.dic"_qs), dir.filePath(u"back.txt"_qs)}).status, 0);
    QCOMPARE(readAll(dir.filePath(u"back.txt"_qs)), source);

    // A missing source file fails with kExitFailure and says "cannot read" on stderr.
    const Result missing = run({u"pack"_qs, dir.filePath(u"none"_qs), dir.filePath(u"x.dic"_qs)});
    QCOMPARE(missing.status, bilimordic::kExitFailure);
    QVERIFY(missing.err.contains(u"cannot read"_qs));
}

void TestCli::listPrintsEntriesInListOrder()
{
    QTemporaryDir dir;
    // Two entries out of alphabetical order plus one user term: list merges and sorts them, so
    // with the 100 fillers there are 2 + 1 + 100 = 103 lines, and the first three are Абзац, the
    // user's Закон, then Суд.
    writeDictionary(dir.path(), QStringList{u"Суд|сот"_qs, u"Абзац|абзац\tбөлүм"_qs} + fillerEntries(100));
    writeUserTerms(dir.path(), {u"Закон|мыйзам"_qs});
    const Result result = run({u"list"_qs, dir.path()});
    QCOMPARE(result.status, 0);
    QCOMPARE(result.err, QString());
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 103);
    QCOMPARE(lines.mid(0, 3), (QStringList{u"Абзац|абзац\tбөлүм"_qs, u"Закон|мыйзам"_qs, u"Суд|сот"_qs}));
}

void TestCli::listReportsMessagesOnStderr()
{
    QTemporaryDir dir;
    // Unlike most tests, no filler entries are added, so this one-entry dictionary draws the load
    // message that the others, with fillerEntries(100), never see on stderr.
    writeDictionary(dir.path(), QStringList{u"Суд|сот"_qs});
    const Result result = run({u"list"_qs, dir.path()});
    QCOMPARE(result.status, 0); // a short dictionary is reported, and listed all the same
    QCOMPARE(result.out, u"Суд|сот\n"_qs);
    QVERIFY(result.err.contains(u"Произошла ошибка при загрузски словаря."_qs));
}

void TestCli::listFailures_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QString>("message");
    // A null QByteArray means no dictionary file is written at all, while an empty one writes a
    // file of zero bytes; the third row has only a line without a bar, so no entry can be read.
    QTest::addRow("missing dictionary") << QByteArray() << u"/Bilimor.dic не найден.\n"_qs;
    QTest::addRow("empty dictionary") << QByteArray("") << u"could not be loaded"_qs;
    QTest::addRow("no entries") << QByteArray("\xEF\xBB\xBFno bar\r\n") << u"could not be loaded"_qs;
}

void TestCli::listFailures()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // isNull, not isEmpty, tells the missing-file row from the empty-file row.
    if (!dictionary.isNull())
        writeDictionary(dir.path(), dictionary);
    const Result result = run({u"list"_qs, dir.path()});
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QCOMPARE(result.out, QString());
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void TestCli::userTermsThatCannotBeRead()
{
    // The dictionary is listed, as the viewer lists it, with the viewer's message; the check fails.
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Суд|сот"_qs} + fillerEntries(100));
    const QString userTerms = dir.filePath(u"Термины пользователя.txt"_qs);
    // mkpath makes a folder where the user terms file would be, so opening it fails while the
    // dictionary still loads.
    QVERIFY(QDir().mkpath(userTerms));
    // Each of list, lookup and search prints what it found in the dictionary, then fails with the
    // viewer's three-line message naming the path.
    for (const QStringList& args :
         {QStringList{u"list"_qs, dir.path()}, QStringList{u"lookup"_qs, dir.path(), u"суд"_qs},
          QStringList{u"search"_qs, dir.path(), u"сот"_qs}}) {
        const Result result = run(args);
        QCOMPARE(result.status, bilimordic::kExitFailure);
        QVERIFY(result.out.startsWith(u"Суд|сот\n"_qs));
        QVERIFY2(result.err.contains(u"Термины пользователя не загружены.\nНе удаётся открыть файл \"%1\".\nНа месте "
                                     u"файла находится папка."_qs.arg(userTerms)),
                 qPrintable(result.err));
    }
}

void TestCli::lookup_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // Lookup selects only a whole term, matched regardless of case; a beginning such as "зак" or a
    // single letter prints nothing and exits 1.
    QTest::addRow("a whole term, case aside") << u"закон"_qs << 0 << u"Закон|мыйзам\tукук\n"_qs;
    QTest::addRow("a beginning selects nothing") << u"зак"_qs << 1 << QString();
    QTest::addRow("one letter selects nothing") << u"з"_qs << 1 << QString();
    QTest::addRow("a letter no term begins with") << u"жол"_qs << 1 << QString();
    // Upper-case Kyrgyz letters fold too: "ӨКМӨТ" finds Өкмөт.
    QTest::addRow("kyrgyz letters") << u"ӨКМӨТ"_qs << 0 << u"Өкмөт|өкмөт\n"_qs;
}

void TestCli::lookup()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам\tукук"_qs, u"Өкмөт|өкмөт"_qs} + fillerEntries(100));
    const Result result = run({u"lookup"_qs, dir.path(), text});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, printed);

    // The same text against a folder holding no dictionary must end with kExitFailure, whatever
    // the row's status.
    QTemporaryDir empty;
    QCOMPARE(run({u"lookup"_qs, empty.path(), text}).status, bilimordic::kExitFailure);
}

void TestCli::lookupView_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // The list: 0 Евро, 1 Ёлка, 2 Ель, 3 Ёмкость, 4 Естественные науки, 5 Жёлтый, 6 Щека, 7 Щука,
    // then Юн000 on. Е and Ё terms are interleaved; no term begins with Ъ.
    QTest::addRow("Е's first run") << u"Евр"_qs << 1 << u"top: 0 Евро\nselected: none\n"_qs;
    // With --view the output adds the top row of the list view and the selected row; a text that
    // selects nothing still moves the view, so "Ёл" puts Ёлка at 1 on top although Е and Ё terms
    // are interleaved.
    QTest::addRow("Ё's first run") << u"Ёл"_qs << 1 << u"top: 1 Ёлка\nselected: none\n"_qs;
    QTest::addRow("the whole section of Щ") << u"Щу"_qs << 1 << u"top: 7 Щука\nselected: none\n"_qs;
    // е stands for ё: "елка" selects Ёлка at 1 and prints its entry, with Евро at 0 on top.
    QTest::addRow("е for ё") << u"елка"_qs << 0 << u"Ёлка|карагай\ntop: 0 Евро\nselected: 1 Ёлка\n"_qs;
    // The selection at 4 puts Ель at 2 on top, two rows above it; for Ёлка at 1 only Евро at 0
    // stands above.
    QTest::addRow("two rows above the selection")
        << u"естественные науки"_qs << 0
        << u"Естественные науки|табигый илимдер\ntop: 2 Ель\nselected: 4 Естественные науки\n"_qs;
    // "ю" selects nothing but puts the first filler, Юн000 at 8, on top, so the fillers sort after
    // Щука.
    QTest::addRow("one letter") << u"ю"_qs << 1 << u"top: 8 Юн000\nselected: none\n"_qs;
    // "жа" agrees with Жёлтый only in its first letter, and the view still goes to row 5.
    QTest::addRow("agrees in one letter only") << u"жа"_qs << 1 << u"top: 5 Жёлтый\nselected: none\n"_qs;
    // No term begins with Я here, and the expected top is the first row, Евро at 0.
    QTest::addRow("a letter no term begins with") << u"яд"_qs << 1 << u"top: 0 Евро\nselected: none\n"_qs;
}

void TestCli::lookupView()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Евро|евро"_qs, u"Ёлка|карагай"_qs, u"Ель|карагай"_qs, u"Ёмкость|идиш"_qs,
                                            u"Естественные науки|табигый илимдер"_qs, u"Жёлтый|сары"_qs,
                                            u"Щека|жаак"_qs, u"Щука|чортон"_qs} +
                                    fillerEntries(100));
    // The entry line comes only when a term is selected, and the view lines follow it on stdout.
    const Result result = run({u"lookup"_qs, dir.path(), text, u"--view"_qs});
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, printed);
    QCOMPARE(result.status, status);
    // The option may stand anywhere among the arguments.
    QCOMPARE(run({u"lookup"_qs, u"--view"_qs, dir.path(), text}).out, printed);
}

void TestCli::lookupWhatWasMeant_data()
{
    // args are the command line after DIR, so rows can place --view or --suggest before or after
    // the text.
    QTest::addColumn<QStringList>("args"); // after DIR
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    // An inflected phrase selects its dictionary form, and a "meant:" line shows the mapping;
    // sorted, the list is Ёлка 0, Закон 1, Суд 2, Уголовный кодекс 3, so the selection at 3 puts
    // Закон at 1 on top.
    QTest::addRow("an inflected phrase")
        << QStringList{u"уголовного кодекса"_qs, u"--view"_qs} << 0
        << u"Уголовный кодекс|кылмыш-жаза кодекси\ntop: 1 Закон\nselected: 3 Уголовный кодекс\nmeant: уголовного "
           u"кодекса → Уголовный кодекс\n"_qs;
    // Text typed in the Latin keyboard layout is read as the Cyrillic it was meant to be, and
    // finds Закон.
    QTest::addRow("the Latin layout") << QStringList{u"pfrjyf"_qs} << 0 << u"Закон|мыйзам\n"_qs;
    // --suggest prints the close headwords one a line, and exits 0 even when it finds none.
    QTest::addRow("suggestions for a mistyped text")
        << QStringList{u"--suggest"_qs, u"законн"_qs} << 0 << u"Закон\n"_qs;
    QTest::addRow("no suggestion") << QStringList{u"щщщщщ"_qs, u"--suggest"_qs} << 0 << QString();
}

void TestCli::lookupWhatWasMeant()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs, u"Уголовный кодекс|кылмыш-жаза кодекси"_qs,
                                            u"Суд|сот"_qs, u"Ёлка|карагай"_qs} +
                                    fillerEntries(100));
    const Result result = run(QStringList{u"lookup"_qs, dir.path()} + args);
    QCOMPARE(result.err, QString());
    QCOMPARE(result.out, printed);
    QCOMPARE(result.status, status);
}

void TestCli::withoutHunspellNoFormIsRecognised()
{
    // The program itself, where the Hunspell dictionary that it is told of is not there.
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs} + fillerEntries(100));
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // BILIMOR_HUNSPELL names a Hunspell dictionary that does not exist, so the started program
    // runs without one.
    environment.insert(u"BILIMOR_HUNSPELL"_qs, dir.filePath(u"nowhere/ru_RU"_qs));
    program.setProcessEnvironment(environment);
    // Without Hunspell the inflected "законами" is not found (status 1), while "закон," with a
    // trailing comma still finds Закон.
    for (const auto& [text, status] : {std::pair{u"законами"_qs, 1}, std::pair{u"закон,"_qs, 0}}) {
        program.start(QStringLiteral(BILIMOR_DIC), {u"lookup"_qs, dir.path(), text});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitCode(), status);
    }
}

void TestCli::kyrgyzList()
{
    QTemporaryDir dir;
    // Право's second translation has the label "(юр.)"; in the Kyrgyz list the label moves to the
    // Russian side, before Право.
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам\tукук"_qs, u"Право|укук\t(юр.) ыйгарым укук"_qs,
                                            u"Өкмөт|өкмөт"_qs, u"Нос|мурун"_qs} +
                                    fillerEntries(100));
    // The Kyrgyz alphabet's order (у, ү, ы; о, ө, п), each headword with its Russian terms.
    QString fillers;
    // Builds the Kyrgyz lines expected for the 100 fillers, "перевод 000|Юн000" to "перевод
    // 099|Юн099", which sort between өкмөт and укук.
    for (int i = 0; i < 100; ++i)
        fillers += u"перевод %1|Юн%1\n"_qs.arg(i, 3, 10, QLatin1Char('0'));
    // --ky turns the dictionary round: each Kyrgyz translation becomes a headword with its Russian
    // terms, and укук, given by both Закон and Право, gathers them on one line.
    const Result listed = run({u"list"_qs, dir.path(), u"--ky"_qs});
    QCOMPARE(listed.err, QString());
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.out, u"мурун|Нос\nмыйзам|Закон\nөкмөт|Өкмөт\n"_qs + fillers +
                             u"укук|Закон\tПраво\nыйгарым укук|(юр.) Право\n"_qs);

    Result found = run({u"lookup"_qs, dir.path(), u"УКУК"_qs, u"--ky"_qs});
    QCOMPARE(found.status, 0);
    QCOMPARE(found.out, u"укук|Закон\tПраво\n"_qs);
    // With --view the selection өкмөт is row 2 of the Kyrgyz list, after мурун 0 and мыйзам 1; the
    // option may again come first.
    found = run({u"lookup"_qs, u"--ky"_qs, dir.path(), u"өкмөт"_qs, u"--view"_qs});
    QCOMPARE(found.status, 0);
    QVERIFY2(found.out.startsWith(u"өкмөт|Өкмөт\ntop: "_qs) && found.out.endsWith(u"\nselected: 2 өкмөт\n"_qs),
             qPrintable(found.out));
    // о is not ө: the Russian "Өкмөт" is no Kyrgyz headword, nor is "окмот" one.
    QCOMPARE(run({u"lookup"_qs, dir.path(), u"окмөт"_qs, u"--ky"_qs}).status, bilimordic::kExitNotFound);
    // --suggest together with --ky is a usage error.
    QCOMPARE(run({u"lookup"_qs, dir.path(), u"укук"_qs, u"--ky"_qs, u"--suggest"_qs}).status, bilimordic::kExitUsage);
}

void TestCli::search_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("message");
    // search matches inside translations, ignoring case: "МЫЙЗАМ" hits Закон by мыйзам and
    // Конституция by "Негизги мыйзам", printed in list order.
    QTest::addRow("hits in list order") << u"МЫЙЗАМ"_qs << 0 << u"Закон|мыйзам\tукук\nКонституция|Негизги мыйзам\n"_qs
                                        << QString();
    QTest::addRow("kyrgyz letters") << u"өкм"_qs << 0 << u"Өкмөт|өкмөт\n"_qs << QString();
    // е in the text finds ё in a term: "желт" hits Жёлтый.
    QTest::addRow("е finds ё") << u"желт"_qs << 0 << u"Жёлтый|сары\n"_qs << QString();
    QTest::addRow("no hit") << u"щз"_qs << 1 << QString() << QString();
    // Texts shorter than two characters, and the empty text, fail with status 1 and a message on
    // stderr.
    QTest::addRow("one character") << u"з"_qs << 1 << QString()
                                   << u"Длина искомого текста должна быть не менее 2 символа.\n"_qs;
    QTest::addRow("empty") << QString() << 1 << QString() << u"Искомый текст пустой\n"_qs;
}

void TestCli::search()
{
    QFETCH(QString, text);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам\tукук"_qs, u"Өкмөт|өкмөт"_qs,
                                            u"Конституция|Негизги мыйзам"_qs, u"Жёлтый|сары"_qs} +
                                    fillerEntries(100));
    const Result result = run({u"search"_qs, dir.path(), text});
    QCOMPARE(result.status, status);
    QCOMPARE(result.out, printed);
    QCOMPARE(result.err, message);
    // The empty folder is tried only with texts of two or more characters, which pass the length
    // check; with no dictionary the command must fail with kExitFailure.
    if (text.size() >= 2) {
        QTemporaryDir empty;
        QCOMPARE(run({u"search"_qs, empty.path(), text}).status, bilimordic::kExitFailure);
    }
}

namespace {

// The dictionary of the gloss tests, and a text of its terms.
const QStringList kGlossEntries = QStringList{u"Закон|мыйзам"_qs, u"Уголовный кодекс|кылмыш-жаза кодекси"_qs,
                                              u"Кодекс|кодекс"_qs, u"Суд|сот"_qs, u"Ёлка|карагай\tбалаты"_qs} +
                                  fillerEntries(100);
// The text mixes forms, case and CRLF line endings: "законы" and "законами" stand for Закон,
// "уголовному кодексу" for Уголовный кодекс, "суд" for Суд and "Кодекс." for Кодекс.
const QString kGlossText = u"По уголовному кодексу; законы, законами и суд.\r\nКодекс.\r\n"_qs;
// The plain gloss lists each term found once, sorted, in the dictionary's own line format; Ёлка is
// missing because the text does not hold it.
const QString kGlossed = u"Закон|мыйзам\nКодекс|кодекс\nСуд|сот\nУголовный кодекс|кылмыш-жаза кодекси\n"_qs;

} // namespace

void TestCli::gloss_data()
{
    QTest::addColumn<QByteArray>("text"); // the bytes of the file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed");
    QTest::addColumn<QString>("message"); // on stderr, or none
    // The same text in windows-1251, UTF-16 of either byte order and UTF-8 without a mark must
    // decode alike and give the same gloss.
    QTest::addRow("windows-1251") << encode(kGlossText, Encoding::Ansi) << QStringList() << 0 << kGlossed << QString();
    QTest::addRow("UTF-16") << encode(kGlossText, Encoding::Utf16LE) << QStringList() << 0 << kGlossed << QString();
    QTest::addRow("UTF-16, big-endian") << encode(kGlossText, Encoding::Utf16BE) << QStringList() << 0 << kGlossed
                                        << QString();
    QTest::addRow("UTF-8 without a mark")
        << encode(kGlossText, Encoding::Utf8WithoutMark) << QStringList() << 0 << kGlossed << QString();
    // With --counts a line gives the count, the first form met and the entry: Закон counts 2, and
    // Кодекс only 1, because the "кодексу" inside "уголовному кодексу" goes to the phrase.
    QTest::addRow("counts and first forms") << encode(kGlossText, Encoding::Utf8) << QStringList{u"--counts"_qs} << 0
                                            << u"2\tзаконы\tЗакон|мыйзам\n1\tКодекс\tКодекс|кодекс\n1\tсуд\tСуд|сот\n"
                                               u"1\tуголовному кодексу\tУголовный кодекс|кылмыш-жаза кодекси\n"_qs
                                            << QString();
    // "Ёлки" and "елки" count as one term under the first form, and the two-part translation keeps
    // its tab.
    QTest::addRow("a translation of two lines, and е for ё")
        << encode(u"Ёлки и елки"_qs, Encoding::Utf8) << QStringList{u"--counts"_qs} << 0
        << u"2\tЁлки\tЁлка|карагай\tбалаты\n"_qs << QString();
    // No term found, or an empty file: nothing printed, nothing on stderr, status 1.
    QTest::addRow("no term") << encode(u"Ничего такого здесь нет."_qs, Encoding::Ansi) << QStringList() << 1
                             << QString() << QString();
    QTest::addRow("an empty file") << QByteArray() << QStringList() << 1 << QString() << QString();
    // The bytes that are not valid UTF-8 are left out, the rest is glossed, and status 2 with a
    // message tells of the loss; "суд и суды" counts 2.
    QTest::addRow("broken UTF-8: what decodes is glossed, and the loss reported")
        << QByteArray("\xEF\xBB\xBF") + u"закон\n"_qs.toUtf8() + "\xD0 \xD1\n" + u"суд и суды\n"_qs.toUtf8()
        << QStringList{u"--counts"_qs} << 2 << u"1\tзакон\tЗакон|мыйзам\n2\tсуд\tСуд|сот\n"_qs
        << u"bilimor-dic: FILE: a part of the text could not be decoded (broken UTF-8, or text after a NUL) and was "
           u"left out\n"_qs;
    // Here the option stands for the file's path; gloss() replaces DIR and FILE in the expected
    // message with the real paths.
    QTest::addRow("a folder for the file") << QByteArray() << QStringList{u"DIR"_qs} << 2 << QString()
                                           << u"bilimor-dic: cannot read DIR: На месте файла находится папка.\n"_qs;
    QTest::addRow("no such file") << QByteArray() << QStringList{u"DIR/nowhere.txt"_qs} << 2 << QString()
                                  << u"bilimor-dic: cannot read DIR/nowhere.txt: Файл или папка не найдены.\n"_qs;
}

void TestCli::gloss()
{
    // options: --counts, or in place of the file, another path.
    QFETCH(QByteArray, text);
    QFETCH(QStringList, options);
    QFETCH(int, status);
    QFETCH(QString, printed);
    QFETCH(QString, message);
    QTemporaryDir dir;
    writeDictionary(dir.path(), kGlossEntries);
    QString file = dir.filePath(u"text.txt"_qs);
    writeFile(file, text);
    // A first option that is not --counts takes the place of the file and is removed, so options
    // keeps only what may follow the paths.
    if (!options.isEmpty() && options.first() != u"--counts")
        file = options.takeFirst().replace(u"DIR"_qs, dir.path());
    const Result result = run(QStringList{u"gloss"_qs, dir.path(), file} + options);
    QCOMPARE(result.err, QString(message).replace(u"FILE"_qs, file).replace(u"DIR"_qs, dir.path()));
    QCOMPARE(result.out, printed);
    QCOMPARE(result.status, status);
    // The option may stand anywhere.
    if (!options.isEmpty())
        QCOMPARE(run(QStringList{u"gloss"_qs} + options + QStringList{dir.path(), file}).out, printed);
}

void TestCli::glossOfStandardInput()
{
    // The program itself, the text fed to it: with '-', and without a file (and so without DIR:
    // one argument is the file), where it reads the files of the viewer from where it lies.
    QTemporaryDir dir;
    writeDictionary(dir.path(), kGlossEntries);
    // Installed lays out the package's folders, where a copy of the program reads the viewer's
    // dictionary and the user's terms from its own place.
    Installed installed;
    installed.lay();
    const QString copy = QDir(installed.bin()).filePath(u"bilimor-dic"_qs);
    QVERIFY(QFile::copy(QStringLiteral(BILIMOR_DIC), copy));
    // Each Run names a program, its arguments and the stdout expected; every run gets the same
    // windows-1251 text on stdin, with "Абзацы." added.
    struct Run
    {
        QString program;
        QStringList args;
        QString printed;
    };
    // The installed files give a shorter gloss, Абзац from the user's terms, Закон and Суд, with
    // no counts asked for.
    const QString glossedByTheInstalled = u"Абзац|абзац\tбөлүм\nЗакон|мыйзам\nСуд|сот\n"_qs;
    // The first two runs give DIR with '-' for the file; the last two give no DIR, so '-' or no
    // argument at all means standard input.
    for (const Run& run :
         {Run{QStringLiteral(BILIMOR_DIC), {u"gloss"_qs, dir.path(), u"-"_qs}, kGlossed},
          Run{QStringLiteral(BILIMOR_DIC),
              {u"gloss"_qs, u"--counts"_qs, dir.path(), u"-"_qs},
              u"2\tзаконы\tЗакон|мыйзам\n1\tКодекс\tКодекс|кодекс\n1\tсуд\tСуд|сот\n"
              u"1\tуголовному кодексу\tУголовный кодекс|кылмыш-жаза кодекси\n"_qs},
          Run{copy, {u"gloss"_qs}, glossedByTheInstalled}, Run{copy, {u"gloss"_qs, u"-"_qs}, glossedByTheInstalled}}) {
        QProcess program;
        program.start(run.program, run.args);
        QVERIFY(program.waitForStarted());
        program.write(encode(QString(kGlossText + u"Абзацы."_qs), Encoding::Ansi));
        // Closing the write channel ends standard input; without it the program would wait for
        // more text.
        program.closeWriteChannel();
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(program.readAllStandardError()), QString());
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(program.readAllStandardOutput()), run.printed);
    }
}

void TestCli::glossPacksIntoADictionary()
{
    // The glossary is a dictionary source of its own: packed, it lists the same entries.
    QTemporaryDir dir;
    writeDictionary(dir.path(), kGlossEntries);
    // "Ёлка." is added so that a two-part translation goes through the gloss, pack and list round
    // trip; it sorts first, since Ё sorts with Е, before З.
    writeFile(dir.filePath(u"text.txt"_qs), encode(QString(kGlossText + u"Ёлка."_qs), Encoding::Utf8));
    const Result glossed = run({u"gloss"_qs, dir.path(), dir.filePath(u"text.txt"_qs)});
    QCOMPARE(glossed.status, 0);
    QCOMPARE(glossed.out, u"Ёлка|карагай\tбалаты\n"_qs + kGlossed);
    QTemporaryDir packed;
    // The gloss output, written as UTF-8, serves as a pack source, and listing the packed
    // dictionary must give back the same text.
    writeFile(packed.filePath(u"glossary.txt"_qs), glossed.out.toUtf8());
    QCOMPARE(run({u"pack"_qs, packed.filePath(u"glossary.txt"_qs), packed.filePath(u"Bilimor.dic"_qs)}).status, 0);
    const Result listed = run({u"list"_qs, packed.path()});
    QCOMPARE(listed.status, 0);
    QCOMPARE(listed.out, glossed.out);
}

void TestCli::glossOfTheViewersFiles()
{
    // With one argument, the file; the dictionary and the user's terms that the viewer reads.
    Installed installed;
    installed.lay();
    const QString file = installed.root.filePath(u"text.txt"_qs);
    // With one argument, the file, the dictionary and user terms come from the Installed layout,
    // whose user term Абзац matches "Абзацы".
    writeFile(file, encode(u"Абзацы закона"_qs, Encoding::Utf16LE));
    const Result result = run({u"gloss"_qs, file}, installed.bin());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, 0);
    QCOMPARE(result.out, u"Абзац|абзац\tбөлүм\nЗакон|мыйзам\n"_qs);
    // '-' in place of DIR also means the viewer's files, and --counts may follow the file.
    QCOMPARE(run({u"gloss"_qs, u"-"_qs, file, u"--counts"_qs}, installed.bin()).out,
             u"1\tАбзацы\tАбзац|абзац\tбөлүм\n1\tзакона\tЗакон|мыйзам\n"_qs);
}

void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("text");
    // Each row checks only that stdout and stderr together contain the text; help exits 0 and the
    // usage errors 64.
    QTest::addRow("help") << QStringList{u"--help"_qs} << 0 << u"Usage: bilimor-dic"_qs;
    QTest::addRow("help names every command") << QStringList{u"--help"_qs} << 0 << u"search [DIR] TEXT"_qs;
    QTest::addRow("help names lookup's option") << QStringList{u"--help"_qs} << 0 << u"lookup [DIR] TEXT [--view]"_qs;
    QTest::addRow("help says what a command reads without DIR")
        << QStringList{u"--help"_qs} << 0 << u"Without DIR, or with '-' in its place, a command reads"_qs;
    // --view belongs to lookup, so search counts it as a third argument and rejects the line.
    QTest::addRow("an option of another command")
        << QStringList{u"search"_qs, u"a"_qs, u"b"_qs, u"--view"_qs} << 64 << u"'search' takes 1 or 2 argument(s)"_qs;
    QTest::addRow("lookup without a text") << QStringList{u"lookup"_qs} << 64 << u"'lookup' takes 1 or 2"_qs;
    QTest::addRow("search without a text") << QStringList{u"search"_qs} << 64 << u"'search' takes 1 or 2"_qs;
    QTest::addRow("nothing") << QStringList() << 64 << u"no command"_qs;
    QTest::addRow("unknown") << QStringList{u"frobnicate"_qs} << 64 << u"unknown command 'frobnicate'"_qs;
    QTest::addRow("too few") << QStringList{u"pack"_qs, u"a"_qs} << 64 << u"'pack' takes 2 argument(s)"_qs;
    QTest::addRow("too many") << QStringList{u"list"_qs, u"a"_qs, u"b"_qs} << 64 << u"'list' takes 0 or 1"_qs;
    // gloss takes 0 to 2 arguments, DIR and the file both being optional.
    QTest::addRow("help names gloss") << QStringList{u"--help"_qs} << 0 << u"gloss [DIR] [FILE|-] [--counts]"_qs;
    QTest::addRow("gloss of two files") << QStringList{u"gloss"_qs, u"a"_qs, u"b"_qs, u"c"_qs} << 64
                                        << u"'gloss' takes 0 to 2 argument(s)"_qs;
    QTest::addRow("an option of another command, to gloss")
        << QStringList{u"gloss"_qs, u"a"_qs, u"b"_qs, u"--view"_qs} << 64 << u"'gloss' takes 0 to 2"_qs;
}

void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, text);
    const Result result = run(args);
    QCOMPARE(result.status, status);
    const QString all = result.out + result.err;
    QVERIFY2(all.contains(text), qPrintable(all));
}

void TestCli::failedWrites_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addRow("list") << QStringList{u"list"_qs, u"DIR"_qs};
    QTest::addRow("lookup") << QStringList{u"lookup"_qs, u"DIR"_qs, u"закон"_qs};
    QTest::addRow("search") << QStringList{u"search"_qs, u"DIR"_qs, u"мыйзам"_qs};
    QTest::addRow("gloss") << QStringList{u"gloss"_qs, u"DIR"_qs, u"DIR/text.txt"_qs, u"--counts"_qs};
    QTest::addRow("help") << QStringList{u"--help"_qs};
}

void TestCli::failedWrites()
{
    // The output goes to a device on which every write fails: whatever the command found, it
    // says so and fails.
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs} + fillerEntries(100));
    writeFile(dir.filePath(u"text.txt"_qs), u"Законы"_qs.toUtf8());
    args.replaceInStrings(u"DIR"_qs, dir.path());
    // /dev/full opens but fails every write for lack of space, which each command must report as
    // "cannot write the output", even --help.
    QFile full(u"/dev/full"_qs);
    if (!full.open(QIODevice::WriteOnly))
        QSKIP("no /dev/full here");
    QTextStream out(&full);
    QString err;
    QTextStream errStream(&err);
    // bilimordic::run is called in-process so the output stream can sit on the failing device
    // while errors go into a QString.
    QCOMPARE(bilimordic::run(args, out, errStream), bilimordic::kExitFailure);
    // The QTextStream may still hold the text, so it is flushed before err is compared.
    errStream.flush();
    QCOMPARE(err, u"bilimor-dic: cannot write the output: На диске не осталось свободного места.\n"_qs);
}

void TestCli::packingToADevice()
{
    QTemporaryDir dir;
    // device makes device nodes named full and null in the temporary folder, and gives an empty
    // path where that is not allowed, which skips the test.
    const QString full = device(dir, u"full"_qs, 7);
    const QString null = device(dir, u"null"_qs, 3);
    if (full.isEmpty() || null.isEmpty())
        QSKIP("no devices like /dev/full and /dev/null can be made here");
    writeFile(dir.filePath(u"source.txt"_qs), QByteArray("\xEF\xBB\xBFЗакон|мыйзам\r\n"));
    for (const QString& command : {u"pack"_qs, u"unpack"_qs}) {
        // Both pack and unpack into the full device fail with the disk-full message; the check
        // below shows the node is still no regular file, so the output is written into it rather
        // than replacing it.
        const Result result = run({command, dir.filePath(u"source.txt"_qs), full});
        QCOMPARE(result.status, bilimordic::kExitFailure);
        QCOMPARE(result.err, u"bilimor-dic: cannot write %1: На диске не осталось свободного места.\n"_qs.arg(full));
        // Written to as it is, never replaced by a file.
        QVERIFY(!QFileInfo(full).isFile());
    }
    // A device that takes the bytes is written to, and the command succeeds.
    QCOMPARE(run({u"unpack"_qs, dir.filePath(u"source.txt"_qs), null}).status, 0);
    // After a successful write into null, it still is no regular file.
    QVERIFY(!QFileInfo(null).isFile());

    // A folder as the source of unpack fails with the "folder in place of a file" message.
    const Result unreadable = run({u"unpack"_qs, dir.path(), dir.filePath(u"out.txt"_qs)});
    QCOMPARE(unreadable.status, bilimordic::kExitFailure);
    QCOMPARE(unreadable.err, u"bilimor-dic: cannot read %1: На месте файла находится папка.\n"_qs.arg(dir.path()));
}

void TestCli::withoutFolderTheViewersFiles_data()
{
    // DIR stands for a folder given; the installed program's dictionary and the user's term Абзац.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("printed"); // its first line, for list
    // For list only the first line of output is compared, the list being long.
    const QString entry = u"Абзац|абзац\tбөлүм\n"_qs;
    // With no DIR, or '-' in its place, the commands read the installed dictionary and the user's
    // terms, whose Абзац sorts first.
    QTest::addRow("list") << QStringList{u"list"_qs} << 0 << entry;
    QTest::addRow("list -") << QStringList{u"list"_qs, u"-"_qs} << 0 << entry;
    QTest::addRow("lookup TEXT") << QStringList{u"lookup"_qs, u"абзац"_qs} << 0 << entry;
    QTest::addRow("lookup - TEXT") << QStringList{u"lookup"_qs, u"-"_qs, u"абзац"_qs} << 0 << entry;
    QTest::addRow("lookup TEXT --view") << QStringList{u"lookup"_qs, u"--view"_qs, u"абзац"_qs} << 0
                                        << entry + u"top: 0 Абзац\nselected: 0 Абзац\n"_qs;
    // A lone '-' after lookup is taken as the text, which finds nothing, so status 1.
    QTest::addRow("lookup of the text -: one argument is the text")
        << QStringList{u"lookup"_qs, u"-"_qs} << 1 << QString();
    QTest::addRow("search TEXT") << QStringList{u"search"_qs, u"бөлүм"_qs} << 0 << entry;
    QTest::addRow("search - TEXT") << QStringList{u"search"_qs, u"-"_qs, u"бөлүм"_qs} << 0 << entry;
    // A folder given is read as before: the installed dictionary's folder holds no user terms.
    QTest::addRow("list DIR") << QStringList{u"list"_qs, u"DIR"_qs} << 0 << u"Закон|мыйзам\n"_qs;
    QTest::addRow("lookup DIR TEXT") << QStringList{u"lookup"_qs, u"DIR"_qs, u"абзац"_qs} << 1 << QString();
    QTest::addRow("search DIR TEXT") << QStringList{u"search"_qs, u"DIR"_qs, u"бөлүм"_qs} << 1 << QString();
}

void TestCli::withoutFolderTheViewersFiles()
{
    // The installed bilimor-dic, given no folder, reads what the installed viewer reads: the
    // installed dictionary and the terms that the user added.
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, printed);
    Installed installed;
    installed.lay();
    args.replaceInStrings(u"DIR"_qs, installed.share());
    const Result result = run(args, installed.bin());
    QCOMPARE(result.err, QString());
    QCOMPARE(result.status, status);
    if (args.first() == u"list") {
        const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
        // With the share folder given, the user's term is missing: 102 lines against 103.
        QCOMPARE(lines.size(), args.contains(installed.share()) ? 102 : 103);
        QCOMPARE(lines.first() + u'\n', printed);
    } else {
        QCOMPARE(result.out, printed);
    }
}

void TestCli::missingDictionaryOfAFolder()
{
    // The folder of the user's terms given for DIR, as users who look for their terms do: it
    // holds no dictionary. The message says so, grammatically, and which files the command reads
    // without DIR.
    Installed installed;
    installed.lay();
    // The message names the missing Bilimor.dic of the folder given, then where the command looks
    // without DIR; every command below must print exactly this.
    const QString expected = u"bilimor-dic: Словарь терминов %1/Bilimor.dic не найден.\n"
                             u"bilimor-dic: without DIR, or with '-' in its place, the command reads the files that "
                             u"the viewer reads: %2/Bilimor.dic and %3/Термины пользователя.txt.\n"_qs.arg(
                                 installed.userFolder(), installed.share(), installed.userFolder());
    for (const QStringList& args :
         {QStringList{u"list"_qs, installed.userFolder()},
          QStringList{u"lookup"_qs, installed.userFolder(), u"абзац"_qs},
          QStringList{u"search"_qs, installed.userFolder(), u"абзац"_qs},
          QStringList{u"export"_qs, installed.userFolder(), u"--dsl"_qs, installed.root.filePath(u"out.dsl"_qs)}}) {
        const Result result = run(args, installed.bin());
        QCOMPARE(result.status, bilimordic::kExitFailure);
        QCOMPARE(result.out, QString());
        QCOMPARE(result.err, expected);
    }
    QVERIFY(!QFileInfo::exists(installed.root.filePath(u"out.dsl"_qs)));
}

void TestCli::missingDictionaryOfAPortableCopy()
{
    // bilimor-dic copied into a folder of its own, without a dictionary, and none installed: the
    // message names the file beside it, where it belongs, and the installed place looked at too.
    Installed nothing;
    // Installed is not laid out here; only its bin folder is made, so no dictionary exists
    // anywhere.
    QVERIFY(QDir().mkpath(nothing.bin()));
    const Result result = run({u"list"_qs}, nothing.bin());
    QCOMPARE(result.status, bilimordic::kExitFailure);
    QCOMPARE(result.out, QString());
    // The message names the Bilimor.dic beside the program first and the share folder as the other
    // place looked at.
    QCOMPARE(result.err, u"bilimor-dic: Словарь терминов %1/Bilimor.dic не найден.\n"
                         u"bilimor-dic: Искали также: %2/Bilimor.dic\n"_qs.arg(nothing.bin(), nothing.share()));
}

void TestCli::installedProgramListsTheUsersTerms()
{
    // The program itself, copied where a package puts it: it finds the files from its own folder.
    Installed installed;
    installed.lay();
    const QString program = QDir(installed.bin()).filePath(u"bilimor-dic"_qs);
    // The built program is copied into the layout's bin and run with no arguments; it lists 103
    // lines, the user's Абзац first.
    QVERIFY(QFile::copy(QStringLiteral(BILIMOR_DIC), program));
    QProcess dic;
    dic.start(program, {u"list"_qs});
    QVERIFY(dic.waitForFinished());
    QCOMPARE(QString::fromUtf8(dic.readAllStandardError()), QString());
    QCOMPARE(dic.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(dic.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 103);
    QCOMPARE(lines.first(), u"Абзац|абзац\tбөлүм"_qs);
}

void TestCli::programReportsAFullStandardOutput()
{
    // What the C library holds of standard output reaches the system only at the end.
    if (!QFile::exists(u"/dev/full"_qs))
        QSKIP("no /dev/full here");
    QTemporaryDir dir;
    writeDictionary(dir.path(), QStringList{u"Закон|мыйзам"_qs} + fillerEntries(100));
    for (const QStringList& args : {QStringList{u"lookup"_qs, dir.path(), u"закон"_qs}, QStringList{u"--help"_qs}}) {
        QProcess program;
        // Standard output goes to /dev/full in a separate process, so the failure appears only
        // when the buffered output is flushed at exit; the program must still exit normally with
        // kExitFailure and say so on stderr.
        program.setStandardOutputFile(u"/dev/full"_qs);
        program.start(QStringLiteral(BILIMOR_DIC), args);
        QVERIFY(program.waitForFinished());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), bilimordic::kExitFailure);
        QVERIFY(QString::fromUtf8(program.readAllStandardError()).contains(u"cannot write the output"_qs));
    }
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
