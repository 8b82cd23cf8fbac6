/*
 * Tests dictionary::filelocations, which chooses where the dictionary and the user's terms file
 * are read from: beside the executable (Portable) or in the XDG data folders (Installed). Each
 * test builds a Places tree under a temporary root and creates the files of the case with touch.
 * It then sets XDG_DATA_HOME, XDG_DATA_DIRS or HOME through ScopedVariable. Next it calls locate
 * with the executable folder and, usually, a callback that answers whether a folder can be
 * written. The returned FileLocations is compared field by field with paths under the same root.
 */
#include "checks.h"
#include "dictionary/filelocations.h"
#include "testutil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using dictionary::filelocations::FileLocations;
using dictionary::filelocations::Layout;
using testutil::ScopedVariable;

// Registers Layout with Qt's meta-type system, which QTest::addColumn<Layout> and QFETCH need in
// order to carry it in a data table.
Q_DECLARE_METATYPE(dictionary::filelocations::Layout)

namespace {

const QString kUserTerms = u"Термины пользователя.txt"_qs;

// Creates an empty file at path, making any missing parent folders first; the file is closed when
// the QFile leaves scope.
void touch(const QString& path)
{
    STOP_UNLESS(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    STOP_UNLESS(file.open(QIODevice::WriteOnly));
}

// The folders of one case, under a temporary root: the executable in <prefix>/bin, the user's
// data folder, and two system data folders.
struct Places
{
    // Removed with everything in it when the Places object is destroyed at the end of a test, so
    // no case sees another's files.
    QTemporaryDir root;
    // Joins and normalises with cleanPath, so the expected paths do not depend on how the parts
    // were written.
    QString path(const QString& relative) const { return QDir::cleanPath(root.path() + u'/' + relative); }
    QString executableFolder() const { return path(u"prefix/bin"_qs); }
    QString dataHome() const { return path(u"data home"_qs); }
    QString system1() const { return path(u"system one"_qs); }
    QString system2() const { return path(u"system two"_qs); }
};

} // namespace

class TestFileLocations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layouts_data();
    void layouts();
    void defaultUserFolderIsUnderHome();
    void folderNameIsNotTheApplicationName();
    void findingCreatesNothing();
    void aRelativeExecutableFolder();
    void writableFolderByDefault();
    void inFolder();
};

void TestFileLocations::layouts_data()
{
    // Where the dictionary lies (folders relative to the case's root, "bin" being the
    // executable's), whether the executable's folder can be written, and what is found.
    QTest::addColumn<QStringList>("dictionaries");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<Layout>("layout");
    QTest::addColumn<QString>("dictionary");
    QTest::addColumn<QString>("userTerms");
    QTest::addColumn<QString>("alsoSearched"); // where else a dictionary found nowhere was looked for

    // The same two files at every candidate place: beside the executable, in the executable
    // prefix's share folder, in the user's data home, and in both system data folders.
    const QString beside = u"prefix/bin/Bilimor.dic"_qs;
    const QString besideTerms = u"prefix/bin/"_qs + kUserTerms;
    const QString prefix = u"prefix/share/bilimor/Bilimor.dic"_qs;
    const QString user = u"data home/bilimor/Bilimor.dic"_qs;
    const QString userTerms = u"data home/bilimor/"_qs + kUserTerms;
    const QString system1 = u"system one/bilimor/Bilimor.dic"_qs;
    const QString system2 = u"system two/bilimor/Bilimor.dic"_qs;

    const QString none;

    // Read together, the rows give the search order: beside the executable, then the data home,
    // then the prefix, then the system data folders in XDG_DATA_DIRS order. A dictionary beside
    // counts as Portable only when the folder can be written or the terms file lies beside it too.
    QTest::addRow("portable: a writable folder with the dictionary")
        << QStringList{beside} << true << Layout::Portable << beside << besideTerms << none;
    QTest::addRow("portable wins over every installed dictionary")
        << QStringList{beside, prefix, user, system1} << true << Layout::Portable << beside << besideTerms << none;
    // The dictionary beside is still used, but as Installed, so the user's terms go to the data
    // home instead of a folder that cannot take them.
    QTest::addRow("a folder that cannot be written keeps its dictionary, not the user's terms")
        << QStringList{beside, prefix} << false << Layout::Installed << beside << userTerms << none;
    // With both files beside, the writable answer no longer matters: the layout is Portable even
    // with installed dictionaries present.
    QTest::addRow("both files beside in a folder that cannot be written: portable, a CD say")
        << QStringList{beside, besideTerms, prefix, user} << false << Layout::Portable << beside << besideTerms << none;
    QTest::addRow("both files beside in a folder that can be written")
        << QStringList{beside, besideTerms} << true << Layout::Portable << beside << besideTerms << none;
    QTest::addRow("installed: the dictionary of the executable's prefix")
        << QStringList{prefix} << true << Layout::Installed << prefix << userTerms << none;
    QTest::addRow("installed in a folder that cannot be written")
        << QStringList{prefix} << false << Layout::Installed << prefix << userTerms << none;
    QTest::addRow("the user's own dictionary comes before the installed one")
        << QStringList{prefix, user, system1} << false << Layout::Installed << user << userTerms << none;
    QTest::addRow("the prefix comes before the system data folders")
        << QStringList{prefix, system1} << false << Layout::Installed << prefix << userTerms << none;
    QTest::addRow("a system data folder")
        << QStringList{system2} << false << Layout::Installed << system2 << userTerms << none;
    // The list order here is only the order of creation; system one wins because XDG_DATA_DIRS
    // lists it first.
    QTest::addRow("system data folders in their order")
        << QStringList{system2, system1} << false << Layout::Installed << system1 << userTerms << none;
    // When no dictionary is found, dictionaryPath still holds a path to name in a message; in the
    // Installed layout that is the prefix path.
    QTest::addRow("none, installed: the message names where the executable's should be")
        << QStringList{} << false << Layout::Installed << prefix << userTerms << none;
    // For a folder that can be written and holds nothing, the message names the file beside and,
    // in alsoSearched, the prefix path; every other row expects alsoSearched empty.
    QTest::addRow("none, a portable copy: the message names the file beside, and the installed one")
        << QStringList{} << true << Layout::Portable << beside << besideTerms << prefix;
    // A terms file alone beside makes the copy portable only if the folder can be written; the
    // next row, which cannot be written, is Installed.
    QTest::addRow("only the user terms file beside, in a portable copy")
        << QStringList{besideTerms} << true << Layout::Portable << beside << besideTerms << prefix;
    QTest::addRow("only the user terms file beside, installed")
        << QStringList{besideTerms} << false << Layout::Installed << prefix << userTerms << none;
    QTest::addRow("the user terms file beside, the dictionary installed: installed")
        << QStringList{besideTerms, prefix} << false << Layout::Installed << prefix << userTerms << none;
}

void TestFileLocations::layouts()
{
    QFETCH(QStringList, dictionaries);
    QFETCH(bool, writable);
    QFETCH(Layout, layout);
    QFETCH(QString, dictionary);
    QFETCH(QString, userTerms);
    QFETCH(QString, alsoSearched);

    Places places;
    QVERIFY(QDir().mkpath(places.executableFolder()));
    // touch makes the folders of each file, so only the executable folder, which may hold none, is
    // made by hand.
    for (const QString& file : std::as_const(dictionaries))
        touch(places.path(file));
    const ScopedVariable home("XDG_DATA_HOME", QFile::encodeName(places.dataHome()));
    // XDG_DATA_DIRS is a colon-separated list searched in order, so system one comes before system
    // two.
    const ScopedVariable dirs("XDG_DATA_DIRS", QFile::encodeName(places.system1() + u':' + places.system2()));

    // Root may write anywhere, so whether the folder can be written is told rather than tried.
    QStringList asked;
    // The callback records every folder it is asked about and returns the row's answer.
    const FileLocations files =
        dictionary::filelocations::locate(places.executableFolder(), [&](const QString& folder) {
            asked.append(folder);
            return writable;
        });
    QCOMPARE(files.layout, layout);
    QCOMPARE(files.dictionaryPath, places.path(dictionary));
    QCOMPARE(files.userTermsPath, places.path(userTerms));
    // An empty expected value means alsoSearched must be an empty QString, not the root path that
    // places.path would give.
    QCOMPARE(files.alsoSearched, alsoSearched.isEmpty() ? QString() : places.path(alsoSearched));
    // Some cases may not ask at all; when locate does ask, it must ask exactly once and only about
    // the executable folder.
    if (!asked.isEmpty())
        QCOMPARE(asked, QStringList{places.executableFolder()});
}

void TestFileLocations::defaultUserFolderIsUnderHome()
{
    Places places;
    // With no XDG_DATA_HOME value, the XDG Base Directory rule falls back to $HOME/.local/share,
    // so HOME decides the user folder.
    const ScopedVariable home("HOME", QFile::encodeName(places.path(u"home"_qs)));
    const ScopedVariable unsetData("XDG_DATA_HOME", QByteArray());
    const FileLocations files =
        dictionary::filelocations::locate(places.executableFolder(), [](const QString&) { return false; });
    QCOMPARE(files.userTermsPath, places.path(u"home/.local/share/bilimor/"_qs + kUserTerms));
}

void TestFileLocations::folderNameIsNotTheApplicationName()
{
    // The program names itself for the desktop once it has started; its folder stays "bilimor".
    Places places;
    const ScopedVariable home("XDG_DATA_HOME", QFile::encodeName(places.dataHome()));
    const QString oldName = QCoreApplication::applicationName();
    const QString oldOrganisation = QCoreApplication::organizationName();
    QCoreApplication::setApplicationName(u"Кевортан"_qs);
    QCoreApplication::setOrganizationName(u"Bilimor"_qs);
    const FileLocations files =
        dictionary::filelocations::locate(places.executableFolder(), [](const QString&) { return false; });
    // The names are put back before comparing, since a failing QCOMPARE returns at once and would
    // leave them changed for later tests.
    QCoreApplication::setApplicationName(oldName);
    QCoreApplication::setOrganizationName(oldOrganisation);
    // The folder name is a fixed constant, so an application name set at start-up cannot move the
    // user's data.
    QCOMPARE(dictionary::filelocations::kDataFolderName, u"bilimor");
    QCOMPARE(files.userTermsPath, places.dataHome() + u"/bilimor/" + kUserTerms);
}

void TestFileLocations::findingCreatesNothing()
{
    // The user's data folder is made by the first term added, not by starting the program.
    Places places;
    QVERIFY(QDir().mkpath(places.executableFolder()));
    const ScopedVariable home("XDG_DATA_HOME", QFile::encodeName(places.dataHome()));
    // Called without a callback, so writability is learnt from the file system itself.
    dictionary::filelocations::locate(places.executableFolder());
    QVERIFY(!QFileInfo::exists(places.dataHome()));
    // The executable folder must also stay empty, so whatever check the default makes leaves no
    // file behind.
    QCOMPARE(QDir(places.executableFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

void TestFileLocations::aRelativeExecutableFolder()
{
    Places places;
    touch(places.path(u"prefix/bin/Bilimor.dic"_qs));
    const QString current = QDir::currentPath();
    // locate gets the relative "bin" while the current folder is prefix; its result must still be
    // the absolute path under the root.
    QVERIFY(QDir::setCurrent(places.path(u"prefix"_qs)));
    const FileLocations files = dictionary::filelocations::locate(u"bin"_qs, [](const QString&) { return true; });
    // Restored before the comparisons, so a failing one cannot leave the process inside the
    // temporary tree, which is removed afterwards.
    QVERIFY(QDir::setCurrent(current));
    QCOMPARE(files.layout, Layout::Portable);
    QCOMPARE(files.dictionaryPath, places.path(u"prefix/bin/Bilimor.dic"_qs));
}

void TestFileLocations::writableFolderByDefault()
{
    // Without a told answer the file system is asked: a temporary folder can be written.
    Places places;
    touch(places.path(u"prefix/bin/Bilimor.dic"_qs));
    QCOMPARE(dictionary::filelocations::locate(places.executableFolder()).layout, Layout::Portable);
}

void TestFileLocations::inFolder()
{
    // inFolder builds both paths from the folder alone with layout Portable; no files are made for
    // this test.
    const FileLocations files = dictionary::filelocations::inFolder(u"/opt/Программа"_qs);
    QCOMPARE(files.layout, Layout::Portable);
    QCOMPARE(files.dictionaryPath, u"/opt/Программа/Bilimor.dic"_qs);
    QCOMPARE(files.userTermsPath, u"/opt/Программа/"_qs + kUserTerms);
    // layoutName gives the lowercase word for each layout.
    QCOMPARE(dictionary::filelocations::layoutName(Layout::Portable), u"portable"_qs);
    QCOMPARE(dictionary::filelocations::layoutName(Layout::Installed), u"installed"_qs);
}

QTEST_GUILESS_MAIN(TestFileLocations)
#include "tst_filelocations.moc"
