// Files and folders that fight back: what cannot be opened, read or written, what vanishes or is
// cut short, what is huge, and a folder whose name is not UTF-8. Each gets a message that names
// the file and says why, and loses nothing.
//
// Some cases need what root alone may do (a small file system that fills up, a folder that can
// only be read); the test then runs in a mount namespace of its own, made before anything else,
// so that what it mounts is gone with it. Without root they are skipped.

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarystore.h"
#include "dictionary/filelocations.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/process.h"
#include "platform/textfile.h"
#include "platform/tntstringlist.h"
#include "testfiles.h"
#include "testutil.h"
#include "userterms/userterms.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <linux/capability.h>
#include <optional>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <utility>

using namespace testfiles;
using testutil::readAll;

namespace {

const QString kUserTermsName = u"Термины пользователя.txt"_qs;

// Set by main() when the test has a mount namespace of its own.
bool g_mayMount = false;

// While it lives, the calling thread is held to the files' permissions as any user is: root's
// overrides (reading and searching anything, writing anything) leave its effective
// capabilities, and come back after. Without root it changes nothing: permissions bind already.
class PermissionsBind
{
public:
    PermissionsBind()
    {
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
        m_changed = syscall(SYS_capset, &m_header, reduced) == 0;
    }
    ~PermissionsBind()
    {
        if (m_changed)
            syscall(SYS_capset, &m_header, m_saved);
    }
    // Whether permissions now bind this thread.
    bool binds() const { return m_changed || geteuid() != 0; }

    PermissionsBind(const PermissionsBind&) = delete;
    PermissionsBind& operator=(const PermissionsBind&) = delete;

private:
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_changed = false;
};

// A file system of a few kilobytes at a folder, unmounted when it goes.
class SmallFileSystem
{
public:
    SmallFileSystem(const QString& folder, int kilobytes) : m_folder(QFile::encodeName(folder))
    {
        const QByteArray options = "size=" + QByteArray::number(kilobytes) + 'k';
        m_mounted = ::mount("bilimor-test", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
    }
    ~SmallFileSystem()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    SmallFileSystem(const SmallFileSystem&) = delete;
    SmallFileSystem& operator=(const SmallFileSystem&) = delete;

    bool mounted() const { return m_mounted; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
};

// The folder mounted over itself, and then made read-only; back as it was when this goes.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString& folder) : m_folder(QFile::encodeName(folder))
    {
        if (::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) != 0)
            return;
        m_mounted = true;
        m_readOnly = ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted)
            ::umount2(m_folder.constData(), MNT_DETACH);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    bool readOnly() const { return m_readOnly; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    bool m_readOnly = false;
};

// Another program that, while it lives, puts a file at a path (a link to a spare copy) and
// removes it again, over and over.
class ComesAndGoes
{
public:
    ComesAndGoes(const QString& spare, const QString& path)
        : m_spare(QFile::encodeName(spare)), m_path(QFile::encodeName(path)), m_thread([this] {
              while (!m_stop) {
                  ::link(m_spare.constData(), m_path.constData());
                  ::unlink(m_path.constData());
              }
          })
    {}
    ~ComesAndGoes()
    {
        m_stop = true;
        m_thread.join();
    }
    ComesAndGoes(const ComesAndGoes&) = delete;
    ComesAndGoes& operator=(const ComesAndGoes&) = delete;

private:
    const QByteArray m_spare;
    const QByteArray m_path;
    std::atomic<bool> m_stop = false;
    std::thread m_thread;
};

// The file's lines, as the program reads them.
QStringList linesOf(const QString& path)
{
    TTntStringList list;
    list.loadFromFile(path);
    return list.toStringList();
}

// What the write path left beside the file: the names in its folder other than its own.
QStringList othersBeside(const QString& path)
{
    QStringList names = QDir(QFileInfo(path).path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    names.removeAll(QFileInfo(path).fileName());
    return names;
}

// The bytes that the program writes for lines.
QByteArray savedForm(const QStringList& lines)
{
    return encode(text(lines), Encoding::Utf16LE);
}

// n lines of the user's terms, each different: "Т<n>|т<n>".
QStringList manyLines(int n)
{
    QStringList lines;
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.append(u"Т" + QString::number(i) + u"|т" + QString::number(i));
    return lines;
}

// The deletion callbacks that confirm each line and record what was said.
struct DeletionRecord
{
    int confirmed = 0;
    int reloaded = 0;
    int onlyUserTerms = 0;

    userterms::DeletionCallbacks callbacks()
    {
        return {[this] {
                    ++confirmed;
                    return true;
                },
                [this] { ++reloaded; }, [this] { ++onlyUserTerms; }};
    }
};

// Adds the term "Новый", or deletes the entry "Закон|мыйзам" (confirming it), in the user terms
// file at path; the message of the failure, or an empty text when it went through.
QString failureOf(const QString& operation, const QString& path, DeletionRecord& record)
{
    try {
        if (operation == u"add")
            userterms::appendLine(path, u"Новый|жаңы"_qs);
        else
            userterms::deleteTerm(path, userterms::Entry{u"Закон"_qs, u"мыйзам"_qs, true}, Collation::system(),
                                  record.callbacks());
    } catch (const FileError& error) {
        return error.message();
    }
    return {};
}

// What a child process started from this executable does, by BILIMOR_HOSTILE_CHILD.
//   write:PATH   writes one of two contents to PATH in turn with the user terms writer, for ever,
//                printing a line after each write
//   folder       loads the dictionary of the folder of the program, and prints how many entries
//                it has and where the dictionary is, as a message names it
int runChild(const QByteArray& mode)
{
    if (mode.startsWith("write:")) {
        const QString path = QFile::decodeName(mode.mid(6));
        const TTntStringList contents[2] = {testutil::listOf(manyLines(20000)),
                                            testutil::listOf(manyLines(30000).mid(10000))};
        for (int i = 0;; i = 1 - i) {
            contents[i].saveToFile(path);
            std::puts("written");
            std::fflush(stdout);
        }
    }
    if (mode == "folder") {
        dictionary::DictionaryStore store(process::programFolder());
        const dictionary::LoadResult result = store.load_dic(true);
        QTextStream out(stdout);
        out.setEncoding(QStringConverter::Utf8);
        out << store.count() << '\n' << process::shownText(store.dictionaryPath()) << '\n';
        for (const dictionary::LoadMessage& message : result.messages)
            out << process::shownText(message.text) << '\n';
        if (result.failure)
            out << process::shownText(result.failure->message) << '\n';
        return 0;
    }
    return 64;
}

} // namespace

class TestHostileFiles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readingAHostileFile_data();
    void readingAHostileFile();
    void loadingHostileFiles_data();
    void loadingHostileFiles();
    void filesComeAndGoDuringLoads_data();
    void filesComeAndGoDuringLoads();
    void changingAHostileUserTermsFile_data();
    void changingAHostileUserTermsFile();
    void userTermsFileVanishesWhileAdding();
    void userTermsFileComesAndGoes();
    void hugeUserTermsFile_data();
    void hugeUserTermsFile();
    void folderThatCannotBeWritten_data();
    void folderThatCannotBeWritten();
    void portableCopyThatCannotBeWritten_data();
    void portableCopyThatCannotBeWritten();
    void writeThatFailsHalfWay_data();
    void writeThatFailsHalfWay();
    void fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram();
    void killedInTheMiddleOfAWrite();
    void folderNamedByBytesThatAreNotUtf8_data();
    void folderNamedByBytesThatAreNotUtf8();
};

void TestHostileFiles::readingAHostileFile_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("reason");
    QTest::addRow("a folder in its place") << u"folder"_qs << EISDIR << u"На месте файла находится папка."_qs;
    QTest::addRow("a symbolic link loop")
        << u"loop"_qs << ELOOP << u"Символические ссылки на месте файла ведут по кругу друг к другу."_qs;
    QTest::addRow("no permission to read it") << u"unreadable"_qs << EACCES << u"Доступ запрещён."_qs;
    QTest::addRow("not there") << u"missing"_qs << ENOENT << u"Файл или папка не найдены."_qs;
    QTest::addRow("a file where its folder should be")
        << u"file for folder"_qs << ENOTDIR << u"На месте папки находится файл."_qs;
}

void TestHostileFiles::readingAHostileFile()
{
    QFETCH(QString, breakage);
    QFETCH(int, code);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QString path = dir.filePath(kUserTermsName);
    if (breakage == u"folder") {
        QVERIFY(QDir().mkpath(path));
    } else if (breakage == u"loop") {
        QVERIFY(QFile::link(dir.filePath(u"b"_qs), path));
        QVERIFY(QFile::link(path, dir.filePath(u"b"_qs)));
    } else if (breakage == u"unreadable") {
        writeFile(path, savedForm({u"Закон|мыйзам"_qs}));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (breakage == u"file for folder") {
        writeFile(dir.filePath(u"папка"_qs), "x");
        path = dir.filePath(u"папка/"_qs + kUserTermsName);
    }

    const PermissionsBind bind;
    if (breakage == u"unreadable" && !bind.binds())
        QSKIP("permissions do not bind here");
    for (const bool asList : {false, true}) {
        try {
            if (asList)
                TTntStringList().loadFromFile(path);
            else
                textfile::readFile(path);
            QFAIL("the file was read");
        } catch (const FileError& error) {
            QCOMPARE(error.message(), u"Не удаётся открыть файл \"%1\".\n%2"_qs.arg(path, reason));
            QCOMPARE(error.code(), code);
        }
    }
}

void TestHostileFiles::loadingHostileFiles_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("reason");
    const QString loop = u"Символические ссылки на месте файла ведут по кругу друг к другу."_qs;
    for (const QString& file : {u"dictionary"_qs, u"user terms"_qs}) {
        QTest::addRow("%s: a symbolic link loop", qPrintable(file)) << file << u"loop"_qs << loop;
        QTest::addRow("%s: no permission to read it", qPrintable(file))
            << file << u"unreadable"_qs << u"Доступ запрещён."_qs;
        QTest::addRow("%s: a folder in its place", qPrintable(file))
            << file << u"folder"_qs << u"На месте файла находится папка."_qs;
    }
    // Refused by its size before anything is read; the file is sparse, and takes no room.
    QTest::addRow("dictionary: 2^31 bytes") << u"dictionary"_qs << u"huge"_qs << QString();
}

void TestHostileFiles::loadingHostileFiles()
{
    // A dictionary that cannot be read fails the load with the reason, and changes nothing; a
    // user terms file that cannot be read is told about, and the dictionary loads without it.
    // Neither is taken for a file that is not there.
    QFETCH(QString, file);
    QFETCH(QString, breakage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QStringList entries = fillerEntries(120);
    writeDictionary(dir.path(), entries);
    dictionary::DictionaryStore store(dir.path());
    QCOMPARE(store.load_dic(true).outcome, dictionary::LoadResult::Outcome::Loaded);
    const std::shared_ptr<const dictionary::Dictionary> before = store.dictionary();

    const QString path = file == u"dictionary" ? store.dictionaryPath() : store.userTermsPath();
    QFile::remove(path);
    if (breakage == u"loop") {
        QVERIFY(QFile::link(dir.filePath(u"другой"_qs), path));
        QVERIFY(QFile::link(path, dir.filePath(u"другой"_qs)));
    } else if (breakage == u"unreadable") {
        writeFile(path, file == u"dictionary"
                            ? dictionary::dictionaryfile::scrambled(encode(text(entries), Encoding::Utf8))
                            : savedForm({u"Закон|мыйзам"_qs}));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else if (breakage == u"huge") {
        QFile huge(path);
        QVERIFY(huge.open(QIODevice::WriteOnly));
        QVERIFY(huge.resize(dictionary::dictionaryfile::kMaxSize));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    const PermissionsBind bind;
    if (breakage == u"unreadable" && !bind.binds())
        QSKIP("permissions do not bind here");

    const dictionary::LoadResult result = store.load_dic(true);
    const QString told = breakage == u"huge" ? u"Файл \"%1\" слишком велик."_qs.arg(path)
                                             : u"Не удаётся открыть файл \"%1\".\n%2"_qs.arg(path, reason);
    if (file == u"dictionary") {
        QCOMPARE(result.outcome, dictionary::LoadResult::Outcome::Failed);
        QVERIFY(result.failure && result.failure->fileError);
        QCOMPARE(result.failure->message, told);
        QVERIFY(result.messages.isEmpty());
        QCOMPARE(store.dictionary(), before);
    } else {
        QCOMPARE(result.outcome, dictionary::LoadResult::Outcome::Loaded);
        QCOMPARE(store.count(), entries.size());
        QCOMPARE(store.userTerms(), dictionary::UserTermsState::Unreadable);
        QCOMPARE(result.messages.size(), 1);
        QCOMPARE(result.messages.at(0).text, dictionary::DictionaryStore::unreadableUserTermsText(told));
    }
}

void TestHostileFiles::filesComeAndGoDuringLoads_data()
{
    QTest::addColumn<QString>("file");
    QTest::addRow("the dictionary") << u"dictionary"_qs;
    QTest::addRow("the user terms file") << u"user terms"_qs;
}

void TestHostileFiles::filesComeAndGoDuringLoads()
{
    // Another program removes a file and puts it back while the dictionary is loaded again and
    // again: each load finds the file whole or not at all, never one that cannot be opened.
    QFETCH(QString, file);
    QTemporaryDir dir;
    const QStringList entries = fillerEntries(120);
    writeDictionary(dir.path(), entries);
    dictionary::DictionaryStore store(dir.path());
    const QString path = file == u"dictionary" ? store.dictionaryPath() : store.userTermsPath();
    const QString spare = dir.filePath(u"запасной"_qs);
    if (file == u"dictionary")
        QVERIFY(QFile::copy(path, spare));
    else
        writeFile(spare, savedForm({u"Абзац|абзац"_qs}));
    const ComesAndGoes other(spare, path);
    QStringList failures;
    for (int round = 0; round < 1000 && failures.isEmpty(); ++round) {
        const dictionary::LoadResult result = store.load_dic(true);
        if (result.failure)
            failures.append(result.failure->message);
        for (const dictionary::LoadMessage& message : result.messages) {
            if (message.text != dictionary::DictionaryStore::missingDictionaryText(path))
                failures.append(message.text);
        }
        if (result.outcome == dictionary::LoadResult::Outcome::Loaded &&
            store.userTerms() != dictionary::UserTermsState::Read)
            failures.append(u"user terms not read"_qs);
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestHostileFiles::changingAHostileUserTermsFile_data()
{
    QTest::addColumn<QString>("breakage");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reason");
    const QString loop = u"Символические ссылки на месте файла ведут по кругу друг к другу."_qs;
    for (const QString& operation : {u"add"_qs, u"delete"_qs}) {
        QTest::addRow("%s: a symbolic link loop", qPrintable(operation)) << u"loop"_qs << operation << loop;
        QTest::addRow("%s: no permission to read it", qPrintable(operation))
            << u"unreadable"_qs << operation << u"Доступ запрещён."_qs;
        QTest::addRow("%s: a folder in its place", qPrintable(operation))
            << u"folder"_qs << operation << u"На месте файла находится папка."_qs;
    }
}

void TestHostileFiles::changingAHostileUserTermsFile()
{
    // Adding and deleting read the file whole before writing it; what cannot be read is told
    // about, and nothing is written in its place: not over a link, whatever it leads to.
    QFETCH(QString, breakage);
    QFETCH(QString, operation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath(kUserTermsName);
    const QString other = dir.filePath(u"другой"_qs);
    if (breakage == u"loop") {
        QVERIFY(QFile::link(other, path));
        QVERIFY(QFile::link(path, other));
    } else if (breakage == u"unreadable") {
        writeFile(path, savedForm({u"Закон|мыйзам"_qs}));
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    } else {
        QVERIFY(QDir().mkpath(path));
    }
    const QFileInfo before(path);

    const PermissionsBind bind;
    if (breakage == u"unreadable" && !bind.binds())
        QSKIP("permissions do not bind here");
    DeletionRecord record;
    QCOMPARE(failureOf(operation, path, record), u"Не удаётся открыть файл \"%1\".\n%2"_qs.arg(path, reason));
    QCOMPARE(record.confirmed, 0);
    QCOMPARE(record.reloaded, 0);
    const QFileInfo after(path);
    QCOMPARE(after.isSymLink(), before.isSymLink());
    QCOMPARE(after.isDir(), before.isDir());
    QCOMPARE(after.size(), before.size());
    if (breakage == u"loop")
        QCOMPARE(after.symLinkTarget(), other);
    QCOMPARE(othersBeside(path), breakage == u"loop" ? QStringList{u"другой"_qs} : QStringList());
}

void TestHostileFiles::userTermsFileVanishesWhileAdding()
{
    // Removed after it was read, before it is written: the new file holds every line it had.
    QTemporaryDir dir;
    const QString path = dir.filePath(kUserTermsName);
    const QStringList lines = {u"Закон|мыйзам"_qs, u"Өкмөт|өкмөт"_qs};
    writeFile(path, savedForm(lines));
    userterms::appendLine(path, u"Новый|жаңы"_qs, [&path] { QVERIFY(QFile::remove(path)); });
    if (QTest::currentTestFailed())
        return;
    QCOMPARE(readAll(path), savedForm(lines + QStringList{u"Новый|жаңы"_qs}));
}

void TestHostileFiles::userTermsFileComesAndGoes()
{
    // Another program removes the file and writes it again while the user adds and deletes
    // terms: at any moment the file is there or not, and either way the change goes through. A
    // file that vanished after being found but before being read is no different from none.
    QTemporaryDir dir;
    const QString path = dir.filePath(kUserTermsName);
    const QString spare = dir.filePath(u"запасной"_qs);
    writeFile(spare, savedForm({u"Закон|мыйзам"_qs}));
    const ComesAndGoes other(spare, path);
    QStringList failures;
    for (int round = 0; round < 1000 && failures.isEmpty(); ++round) {
        DeletionRecord record;
        try {
            if (round % 2)
                userterms::appendLine(path, u"Новый|жаңы"_qs);
            else
                userterms::deleteTerm(path, userterms::Entry{u"Новый"_qs, u"жаңы"_qs, true}, Collation::system(),
                                      record.callbacks());
        } catch (const FileError& error) {
            failures.append(error.message());
        }
    }
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

void TestHostileFiles::hugeUserTermsFile_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addRow("a line of a megabyte")
        << QStringList{u"Закон|мыйзам"_qs, u"Длинный|"_qs + QString(1 << 20, u'ж'), u"Өкмөт|өкмөт"_qs};
    QTest::addRow("a million lines") << manyLines(1000000);
}

void TestHostileFiles::hugeUserTermsFile()
{
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(kUserTermsName);
    writeFile(path, savedForm(lines));

    QCOMPARE(linesOf(path), lines);
    // Loaded beside a dictionary, every line is an entry.
    writeDictionary(dir.path(), fillerEntries(120));
    dictionary::DictionaryStore store(dir.path());
    QCOMPARE(store.load_dic(true).outcome, dictionary::LoadResult::Outcome::Loaded);
    QCOMPARE(store.userTerms(), dictionary::UserTermsState::Read);
    QCOMPARE(store.count(), 120 + lines.size());

    userterms::appendLine(path, u"Новый|жаңы"_qs);
    QCOMPARE(readAll(path), savedForm(lines + QStringList{u"Новый|жаңы"_qs}));

    // Deleting the second line takes it alone.
    const QString second = lines.at(1);
    const qsizetype bar = second.indexOf(u'|');
    DeletionRecord record;
    userterms::deleteTerm(path, userterms::Entry{second.left(bar), second.mid(bar + 1), true}, Collation::system(),
                          record.callbacks());
    QCOMPARE(record.confirmed, 1);
    QCOMPARE(record.onlyUserTerms, 0);
    QStringList left = lines + QStringList{u"Новый|жаңы"_qs};
    left.removeAt(1);
    QCOMPARE(readAll(path), savedForm(left));
}

void TestHostileFiles::folderThatCannotBeWritten_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("reason");
    for (const QString& operation : {u"add"_qs, u"delete"_qs}) {
        QTest::addRow("%s: no permission to write", qPrintable(operation))
            << u"permissions"_qs << operation << u"Доступ запрещён."_qs;
        QTest::addRow("%s: a file system that can only be read", qPrintable(operation))
            << u"read-only"_qs << operation << u"Файловая система доступна только для чтения."_qs;
    }
}

void TestHostileFiles::folderThatCannotBeWritten()
{
    // The program's folder, which holds the user terms file, cannot be written: adding or
    // deleting a term says so, and the file is as it was.
    QFETCH(QString, how);
    QFETCH(QString, operation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Программа"_qs);
    QVERIFY(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(kUserTermsName);
    const QStringList lines = {u"Закон|мыйзам"_qs, u"Өкмөт|өкмөт"_qs};
    writeFile(path, savedForm(lines));

    std::optional<ReadOnlyFolder> readOnly;
    std::optional<PermissionsBind> bind;
    if (how == u"read-only") {
        if (!g_mayMount)
            QSKIP("only root can mount a folder read-only here");
        readOnly.emplace(folder);
        QVERIFY(readOnly->readOnly());
    } else {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        bind.emplace();
        if (!bind->binds())
            QSKIP("permissions do not bind here");
    }

    DeletionRecord record;
    QCOMPARE(failureOf(operation, path, record), u"Не удаётся создать файл \"%1\".\n%2"_qs.arg(path, reason));
    QCOMPARE(record.reloaded, 0);
    bind.reset();
    readOnly.reset();
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(readAll(path), savedForm(lines));
    QCOMPARE(othersBeside(path), QStringList());
}

void TestHostileFiles::portableCopyThatCannotBeWritten_data()
{
    folderThatCannotBeWritten_data();
}

void TestHostileFiles::portableCopyThatCannotBeWritten()
{
    // A portable copy on a medium that cannot be written (a USB stick mounted read-only, a CD):
    // the program, its dictionary and the user's terms in one folder. The terms beside it are
    // listed; adding or deleting one says why it cannot, and the file is as it was.
    QFETCH(QString, how);
    QFETCH(QString, operation);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Программа"_qs);
    QVERIFY(QDir().mkpath(folder));
    writeDictionary(folder, fillerEntries(100));
    const QStringList lines = {u"Закон|мыйзам"_qs, u"Өкмөт|өкмөт"_qs};
    const QString path = QDir(folder).filePath(kUserTermsName);
    writeFile(path, savedForm(lines));

    std::optional<ReadOnlyFolder> readOnly;
    std::optional<PermissionsBind> bind;
    if (how == u"read-only") {
        if (!g_mayMount)
            QSKIP("only root can mount a folder read-only here");
        readOnly.emplace(folder);
        QVERIFY(readOnly->readOnly());
    } else {
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        bind.emplace();
        if (!bind->binds())
            QSKIP("permissions do not bind here");
    }

    const dictionary::filelocations::FileLocations files = dictionary::filelocations::locate(folder);
    QCOMPARE(files.layout, dictionary::filelocations::Layout::Portable);
    QCOMPARE(files.userTermsPath, path);
    dictionary::DictionaryStore store(files);
    const dictionary::LoadResult loaded = store.load_dic(true);
    QCOMPARE(loaded.outcome, dictionary::LoadResult::Outcome::Loaded);
    QVERIFY(loaded.messages.isEmpty());
    QCOMPARE(store.count(), 102);
    QCOMPARE(store.TermList().strings(0), u"Закон"_qs);
    QVERIFY(store.isUserEntry(0));

    DeletionRecord record;
    QCOMPARE(failureOf(operation, path, record), u"Не удаётся создать файл \"%1\".\n%2"_qs.arg(path, reason));
    QCOMPARE(record.reloaded, 0);
    bind.reset();
    readOnly.reset();
    QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QCOMPARE(readAll(path), savedForm(lines));
    QCOMPARE(othersBeside(path), QStringList{u"Bilimor.dic"_qs});
}

void TestHostileFiles::writeThatFailsHalfWay_data()
{
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("reason");
    QTest::addRow("the disk fills up") << u"full disk"_qs << u"На диске не осталось свободного места."_qs;
    QTest::addRow("the file size limit") << u"file size limit"_qs << u"Файл слишком велик."_qs;
}

void TestHostileFiles::writeThatFailsHalfWay()
{
    // The new file does not fit: the write stops with a message, the old file is whole, and no
    // piece of the new one is left beside it.
    QFETCH(QString, limit);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"Программа"_qs);
    QVERIFY(QDir().mkpath(folder));
    std::optional<SmallFileSystem> small;
    if (limit == u"full disk") {
        if (!g_mayMount)
            QSKIP("only root can mount a small file system here");
        small.emplace(folder, 600);
        QVERIFY(small->mounted());
    }
    const QString path = QDir(folder).filePath(kUserTermsName);
    const QStringList lines = manyLines(12000); // some 400 kB: a second copy does not fit in 600
    writeFile(path, savedForm(lines));

    process::ignoreFileSizeSignal();
    rlimit saved{};
    QVERIFY(getrlimit(RLIMIT_FSIZE, &saved) == 0);
    if (limit == u"file size limit") {
        rlimit lower = saved;
        lower.rlim_cur = 100000; // past the first block written, short of the whole file
        QVERIFY(setrlimit(RLIMIT_FSIZE, &lower) == 0);
    }
    QString message;
    try {
        userterms::appendLine(path, u"Новый|жаңы"_qs);
    } catch (const FileError& error) {
        message = error.message();
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    QCOMPARE(message, u"Ошибка записи файла \"%1\".\n%2"_qs.arg(path, reason));
    QCOMPARE(readAll(path), savedForm(lines));
    QCOMPARE(othersBeside(path), QStringList());
}

void TestHostileFiles::fileSizeLimitFailsTheWriteInsteadOfEndingTheProgram()
{
    // The program itself, run with a file size limit that its output passes.
    QTemporaryDir dir;
    const QString source = dir.filePath(u"словарь.txt"_qs);
    writeFile(source, encode(text(fillerEntries(5000)), Encoding::Utf8));
    const QString output = dir.filePath(u"Bilimor.dic"_qs);
    QProcess program;
    program.setChildProcessModifier([] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 10000;
        setrlimit(RLIMIT_FSIZE, &limit);
    });
    program.start(QStringLiteral(BILIMOR_DIC), {u"pack"_qs, source, output});
    QVERIFY(program.waitForFinished(60000));
    QCOMPARE(program.exitStatus(), QProcess::NormalExit); // not ended by SIGXFSZ
    QCOMPARE(program.exitCode(), 2);
    const QString told = QString::fromUtf8(program.readAllStandardError());
    QVERIFY2(told.contains(u"cannot write " + output) && told.contains(u"Файл слишком велик."), qPrintable(told));
    QVERIFY(!QFile::exists(output));
    QCOMPARE(othersBeside(source), QStringList());
}

void TestHostileFiles::killedInTheMiddleOfAWrite()
{
    // A child writes two contents in turn, and is killed at moments that fall anywhere in its
    // writes: each time, the file holds one of the two contents whole.
    QTemporaryDir dir;
    const QString path = dir.filePath(kUserTermsName);
    const QByteArray contents[2] = {savedForm(manyLines(20000)), savedForm(manyLines(30000).mid(10000))};
    QRandomGenerator random(15);
    for (int round = 0; round < 12; ++round) {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"BILIMOR_HOSTILE_CHILD"_qs, u"write:"_qs + path);
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForStarted());
        // Wait for a number of writes to end, then kill it as it goes on writing.
        for (int writes = 1 + random.bounded(3); writes > 0;) {
            QVERIFY2(child.waitForReadyRead(60000), "the child writes nothing");
            while (child.canReadLine() && writes > 0) {
                child.readLine();
                --writes;
            }
        }
        ::kill(static_cast<pid_t>(child.processId()), SIGKILL);
        QVERIFY(child.waitForFinished(60000));
        const QByteArray left = readAll(path);
        QVERIFY2(left == contents[0] || left == contents[1],
                 qPrintable(u"round %1: %2 bytes, neither content"_qs.arg(round).arg(left.size())));
    }
}

void TestHostileFiles::folderNamedByBytesThatAreNotUtf8_data()
{
    QTest::addColumn<QString>("program");
    QTest::addRow("the program in that folder") << u"beside"_qs;
    QTest::addRow("bilimor-dic given that folder") << u"bilimor-dic"_qs;
}

void TestHostileFiles::folderNamedByBytesThatAreNotUtf8()
{
    // "Словарь" and two bytes that no UTF-8 text holds: Qt's name for the folder has two
    // replacement characters in their place, which names no folder.
    QFETCH(QString, program);
    QTemporaryDir dir;
    const QByteArray native = QFile::encodeName(dir.path()) + "/Словарь\xFF\xFE";
    QVERIFY(::mkdir(native.constData(), 0755) == 0);
    // QTemporaryDir knows the folder only by its decoded name: it is removed here by its bytes.
    const QByteArray dictionary = native + "/Bilimor.dic";
    const QByteArray copy = native + "/tst_hostilefiles";
    const auto removeFolder = qScopeGuard([&] {
        ::unlink(dictionary.constData());
        ::unlink(copy.constData());
        ::rmdir(native.constData());
    });
    const QString shown = QFile::decodeName(native);
    QVERIFY(!QFileInfo::exists(shown));
    const QString reached = process::pathOf(native);
    QVERIFY(reached != shown);
    const QStringList entries = fillerEntries(120);
    writeDictionary(reached, entries);
    QVERIFY(QFileInfo::exists(QFile::decodeName(dictionary)) == false);
    QVERIFY(QFileInfo::exists(reached + u"/Bilimor.dic"));

    // The folder's name is made by printf from its bytes, so that the system, not Qt, names it.
    const QString folder = u"\"$(printf '%s/Словарь\\377\\376' \"$1\")\""_qs;
    QProcess child;
    if (program == u"beside") {
        // This test's own executable, copied into the folder, loads the dictionary there.
        QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), reached + u"/tst_hostilefiles"));
        QVERIFY(QFile::setPermissions(reached + u"/tst_hostilefiles",
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"BILIMOR_HOSTILE_CHILD"_qs, u"folder"_qs);
        child.setProcessEnvironment(environment);
        child.start(u"/bin/sh"_qs,
                    {u"-c"_qs, u"exec "_qs + folder.chopped(1) + u"/tst_hostilefiles\""_qs, u"sh"_qs, dir.path()});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        const QStringList told = QString::fromUtf8(child.readAllStandardOutput()).split(u'\n');
        QCOMPARE(told.value(0), QString::number(entries.size()));
        QCOMPARE(told.value(1), shown + u"/Bilimor.dic"); // as messages name it
    } else {
        child.start(u"/bin/sh"_qs,
                    {u"-c"_qs, u"exec \"$2\" list "_qs + folder, u"sh"_qs, dir.path(), QStringLiteral(BILIMOR_DIC)});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(child.readAllStandardError()), QString());
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts), entries);
    }
}

int main(int argc, char* argv[])
{
    if (const QByteArray child = qgetenv("BILIMOR_HOSTILE_CHILD"); !child.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runChild(child);
    }
    // A mount namespace of the test's own, while it has one thread: what it mounts stays in it.
    if (::unshare(CLONE_NEWNS) == 0)
        g_mayMount = ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
    QCoreApplication app(argc, argv);
    TestHostileFiles test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hostilefiles.moc"
