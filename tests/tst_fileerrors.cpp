/*
 * Checks that fileerrors turns an errno code, or a failed QFile or QSaveFile, into a Russian
 * reason text. It also checks that the FileError raised by textfile::readFile and
 * TTntStringList::saveToFile names both the path and the reason. Table rows pick the code or the
 * kind of failure. Each test body then causes that failure in a QTemporaryDir, on /dev/full or
 * under a FullFileSystem object, and compares the text. errno is cleared just before each failing
 * call, so the code passed on is the one that call left.
 */
#include "fullfilesystem.h"
#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/textfile.h"
#include "platform/tntstringlist.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

class TestFileErrors : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reasonTexts_data();
    void reasonTexts();
    void reasonsOfRealFailures_data();
    void reasonsOfRealFailures();
    void reasonWithoutErrno();
    void messagesNameTheFileAndTheReason_data();
    void messagesNameTheFileAndTheReason();
};

void TestFileErrors::reasonTexts_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("text");
    QTest::addRow("no space left") << ENOSPC << u"На диске не осталось свободного места."_qs;
    QTest::addRow("access denied") << EACCES << u"Доступ запрещён."_qs;
    // EACCES and EPERM expect the same access text, so two codes may share one reason.
    QTest::addRow("operation not permitted") << EPERM << u"Доступ запрещён."_qs;
    QTest::addRow("is a directory") << EISDIR << u"На месте файла находится папка."_qs;
    QTest::addRow("not a directory") << ENOTDIR << u"На месте папки находится файл."_qs;
    QTest::addRow("not found") << ENOENT << u"Файл или папка не найдены."_qs;
    QTest::addRow("read-only file system") << EROFS << u"Файловая система доступна только для чтения."_qs;
    QTest::addRow("file too large") << EFBIG << u"Файл слишком велик."_qs;
    QTest::addRow("input or output failed") << EIO << u"Ошибка ввода-вывода."_qs;
    QTest::addRow("symbolic links in a loop")
        << ELOOP << u"Символические ссылки на месте файла ведут по кругу друг к другу."_qs;
    // reasonText gives an empty string both for a code it has no text for and for 0;
    // reasonWithoutErrno checks what reason() says in those cases.
    QTest::addRow("another failure has no text of its own") << EMFILE << QString();
    QTest::addRow("no failure") << 0 << QString();
}

void TestFileErrors::reasonTexts()
{
    QFETCH(int, code);
    QFETCH(QString, text);
    QCOMPARE(fileerrors::reasonText(code), text);
}

void TestFileErrors::reasonsOfRealFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("reason");
    QTest::addRow("reading a folder") << u"read folder"_qs << u"На месте файла находится папка."_qs;
    QTest::addRow("reading what is not there") << u"read missing"_qs << u"Файл или папка не найдены."_qs;
    QTest::addRow("saving over a folder") << u"save folder"_qs << u"На месте файла находится папка."_qs;
    QTest::addRow("saving into a folder that is not there")
        << u"save missing folder"_qs << u"Файл или папка не найдены."_qs;
    QTest::addRow("saving past the size a file may have") << u"save too large"_qs << u"Файл слишком велик."_qs;
    QTest::addRow("writing to a full device") << u"write full"_qs << u"На диске не осталось свободного места."_qs;
}

void TestFileErrors::reasonsOfRealFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"folder"_qs);
    QVERIFY(QDir().mkpath(folder));
    QString told;
    // The row's string picks the path taken: rows starting with "read" open for reading, "write
    // full" writes to /dev/full, and every other row goes through QSaveFile.
    if (failure.startsWith(u"read")) {
        QFile file(failure == u"read folder" ? folder : dir.filePath(u"missing.txt"_qs));
        // Cleared just before open so that errno afterwards holds only what the failing open set.
        errno = 0;
        QVERIFY(!file.open(QIODevice::ReadOnly));
        told = fileerrors::reason(file, errno);
    } else if (failure == u"write full") {
        // On Linux every write to /dev/full fails with ENOSPC; where the device does not exist the
        // row is skipped rather than failed.
        if (!QFile::exists(u"/dev/full"_qs))
            QSKIP("no /dev/full here");
        QFile file(u"/dev/full"_qs);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // QFile buffers this write, so it succeeds; the device is reached, and fails, only on
        // flush.
        file.write("abc");
        errno = 0;
        QVERIFY(!file.flush());
        told = fileerrors::reason(file, errno);
    } else {
        // Three targets: the folder itself, a file inside a folder that does not exist, or a new
        // plain file for the too-large row.
        QSaveFile file(failure == u"save folder"           ? folder
                       : failure == u"save missing folder" ? dir.filePath(u"none/x.txt"_qs)
                                                           : dir.filePath(u"x.txt"_qs));
        errno = 0;
        // Open fails at once for the folder and missing-folder rows, and their errno is used; only
        // the too-large row gets past open.
        if (file.open(QIODevice::WriteOnly)) {
            // The FullFileSystem object lives until the end of this block, so the write and the
            // flush both run while it is in force, and the flush is expected to fail.
            const FullFileSystem full;
            file.write(QByteArray(100, 'x'));
            // Cleared again after write, so the code passed on is the one the flush leaves.
            errno = 0;
            QVERIFY(!file.flush());
        }
        told = fileerrors::reason(file, errno);
    }
    QCOMPARE(told, reason);
}

void TestFileErrors::reasonWithoutErrno()
{
    // A code lost on the way: Qt's report of the failure still gives it.
    QTemporaryDir dir;
    QFile missing(dir.filePath(u"missing.txt"_qs));
    QVERIFY(!missing.open(QIODevice::ReadOnly));
    QCOMPARE(fileerrors::reason(missing, 0), u"Файл или папка не найдены."_qs);
    // The code that the call left goes before what Qt says.
    QCOMPARE(fileerrors::reason(missing, EROFS), u"Файловая система доступна только для чтения."_qs);
    // A failure without a text of its own is told in Qt's words, never as an unknown error.
    QFile unopened(dir.filePath(u"x.txt"_qs));
    // A file that was never opened has no failure of its own for Qt to report, so with code 0 the
    // result is the unknown-reason text.
    QCOMPARE(fileerrors::reason(unopened, 0), u"Причина неизвестна."_qs);
    QCOMPARE(fileerrors::reason(unopened, EMFILE), qt_error_string(EMFILE));
}

void TestFileErrors::messagesNameTheFileAndTheReason_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    QTest::addRow("reading a folder") << u"read"_qs
                                      << u"Не удаётся открыть файл \"%1\".\nНа месте файла находится папка."_qs;
    QTest::addRow("saving over a folder")
        << u"save"_qs << u"Не удаётся создать файл \"%1\".\nНа месте файла находится папка."_qs;
    // The full-disk row expects the write-error wording together with the file-too-large reason.
    QTest::addRow("saving on a full disk") << u"save full"_qs << u"Ошибка записи файла \"%1\".\nФайл слишком велик."_qs;
}

void TestFileErrors::messagesNameTheFileAndTheReason()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QString path = dir.filePath(u"Термины пользователя.txt"_qs);
    // Reading and plain saving aim at a path that is made into a folder; only the full-disk row
    // uses a fresh file name, so no folder is made for it.
    if (operation == u"save full")
        path = dir.filePath(u"Новый.txt"_qs);
    else
        QVERIFY(QDir().mkpath(path));
    TTntStringList lines;
    lines.append(u"Закон|мыйзам"_qs);
    try {
        if (operation == u"read") {
            textfile::readFile(path);
        } else {
            // The optional holds a FullFileSystem only for the full-disk row and keeps it alive
            // through saveToFile; the other rows save without it.
            std::optional<FullFileSystem> full;
            if (operation == u"save full")
                full.emplace();
            lines.saveToFile(path);
        }
        // Reached only if neither call threw; a FileError goes to the catch, where the message
        // must hold the exact path in place of %1.
        QFAIL("no error was raised");
    } catch (const FileError& error) {
        QCOMPARE(error.message(), message.arg(path));
    }
}

QTEST_GUILESS_MAIN(TestFileErrors)
#include "tst_fileerrors.moc"
