// The installed program as a user meets it: the Debian package is made with CPack and unpacked
// into a scratch root, and the viewer is started by its menu entry's command, under an Xvfb of
// its own, with HOME and the XDG folders in a temporary folder, as a user who is not root where
// the test can make one. xdotool clicks and types; what the window did is read from the state
// that it writes when BILIMOR_STATE_DUMP names a file, never guessed from pixels. Screenshots
// are kept in <build>/e2e/screenshots.
//
// The scratch root is a temporary folder of its own that every user may read, not a folder of
// the build tree: the build may lie where only root can enter (a clone in root's home, or in a
// folder made by mktemp -d), and the user must still reach the program.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>
#include <unistd.h>

namespace {

const QString kBinaryDir = QStringLiteral(BILIMOR_BINARY_DIR);
const QString kUser = u"bilimor-e2e"_qs;
constexpr int kWaitMilliseconds = 30000;

const QString kTerm = u"Тестовый термин"_qs;
const QString kTranslation = u"сыноо үчүн термин"_qs;

struct Run
{
    int exitCode = -1;
    QByteArray output; // standard output and error, merged
};

Run run(const QString& program, const QStringList& arguments, const QProcessEnvironment& environment = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.start(program, arguments);
    if (!process.waitForFinished(600000))
        process.kill();
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAll()};
}

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

} // namespace

class TestInstalled : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void packageContents();
    void startsWithoutMakingTheUserFolder();
    void looksUpATypedTerm();
    void addsATerm();
    void bilimorDicReadsTheAddedTerm();
    void upgradeKeepsTheUserTerms();
    void findsTheTermAfterARestart();
    void deletesTheTerm();
    void followsTheClipboardAndOffersTerms();

private:
    QString root(const QString& relative) const { return QDir::cleanPath(m_root + u'/' + relative); }
    QString userTermsPath() const { return m_home.filePath(u".local/share/bilimor/Термины пользователя.txt"_qs); }
    QString dumpPath() const { return m_home.filePath(u"state.json"_qs); }
    QJsonObject dump() const { return QJsonDocument::fromJson(readAll(dumpPath())).object(); }
    bool waitFor(const std::function<bool(const QJsonObject&)>& done, const char* what,
                 int milliseconds = kWaitMilliseconds);
    void unpackPackage();
    QStringList environment() const;
    // Runs the command (the program and its arguments) as the user, with environment() alone.
    Run runAsUser(const QStringList& command) const;
    void startViewer();
    void stopViewer();
    void xdotool(const QStringList& arguments);
    void clickControl(const QString& name);
    void typeText(const QString& text);
    void screenshot(const QString& name);

    QTemporaryDir m_unpacked; // the scratch root, readable by every user
    QString m_root;
    QString m_package;
    QString m_screenshots;
    QString m_display;
    QString m_exec;
    QProcess m_xvfb;
    QTemporaryDir m_home;
    QProcess m_viewer;
    bool m_asUser = false;
};

bool TestInstalled::waitFor(const std::function<bool(const QJsonObject&)>& done, const char* what, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 100) {
        if (done(dump()))
            return true;
        if (m_viewer.state() == QProcess::NotRunning) {
            qWarning("The viewer has stopped: %s", m_viewer.readAll().constData());
            return false;
        }
        QTest::qWait(100);
    }
    qWarning("Waited in vain for %s; the state is:\n%s", what, readAll(dumpPath()).constData());
    return false;
}

void TestInstalled::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(u"Xvfb"_qs);
    if (xvfb.isEmpty())
        QSKIP("Xvfb is not installed (Debian package xvfb; scripts/test installs it): the installed program "
              "cannot be shown.");
    for (const char* tool : {"xdotool", "setxkbmap", "import", "dpkg-deb", "xclip"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 qPrintable(u"%1 is missing: scripts/test installs it."_qs.arg(QString::fromLatin1(tool))));

    const QString work = kBinaryDir + u"/e2e";
    QVERIFY2(m_unpacked.isValid(), qPrintable(m_unpacked.errorString()));
    m_root = m_unpacked.path();
    m_screenshots = work + u"/screenshots";
    QVERIFY(QDir(work).removeRecursively());
    QVERIFY(QDir().mkpath(m_screenshots));

    // The package, made as scripts/package makes it, from this build.
    const Run cpack =
        run(QStringLiteral(BILIMOR_CPACK),
            {u"-G"_qs, u"DEB"_qs, u"--config"_qs, kBinaryDir + u"/CPackConfig.cmake"_qs, u"-B"_qs, work + u"/package"});
    QVERIFY2(cpack.exitCode == 0, cpack.output.constData());
    const QStringList debs = QDir(work + u"/package").entryList({u"bilimor_*.deb"_qs}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    m_package = work + u"/package/" + debs.first();
    unpackPackage();

    // The menu entry's command.
    const QByteArray entry = readAll(root(u"usr/share/applications/org.bilimor.Bilimor.desktop"_qs));
    for (const QByteArray& line : entry.split('\n')) {
        if (line.startsWith("Exec="))
            m_exec = QString::fromUtf8(line.mid(5));
    }
    QCOMPARE(m_exec, u"bilimor"_qs);

    // An X server of its own, on a display that it finds free.
    m_xvfb.start(xvfb,
                 {u"-displayfd"_qs, u"1"_qs, u"-screen"_qs, u"0"_qs, u"1024x768x24"_qs, u"-nolisten"_qs, u"tcp"_qs});
    if (!m_xvfb.waitForStarted(10000) || !m_xvfb.waitForReadyRead(20000))
        QSKIP(qPrintable(u"Xvfb cannot start here: "_qs + QString::fromLocal8Bit(m_xvfb.readAllStandardError())));
    m_display = u':' + QString::fromLatin1(m_xvfb.readAllStandardOutput().trimmed());
    // A Kyrgyz keyboard, which has every letter typed here (the Russian ones, ө, ү and ң): xdotool
    // then presses the keys that have them, rather than mapping each letter to a spare key for the
    // moment, which a busy program may read before it has the new map.
    const Run keyboard = run(u"setxkbmap"_qs, {u"-display"_qs, m_display, u"kg"_qs});
    QVERIFY2(keyboard.exitCode == 0, keyboard.output.constData());

    // The viewer runs as a user who is not root, where root can make one.
    QVERIFY(m_home.isValid());
    if (geteuid() == 0) {
        if (run(u"id"_qs, {u"-u"_qs, kUser}).exitCode != 0)
            run(u"useradd"_qs, {u"--system"_qs, u"--user-group"_qs, u"--no-create-home"_qs, u"--shell"_qs,
                                u"/usr/sbin/nologin"_qs, kUser});
        m_asUser =
            run(u"id"_qs, {u"-u"_qs, kUser}).exitCode == 0 && !QStandardPaths::findExecutable(u"runuser"_qs).isEmpty();
        if (m_asUser) {
            QVERIFY(QFile::setPermissions(m_home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                             QFile::ReadOther | QFile::ExeOther));
            QCOMPARE(run(u"chown"_qs, {kUser + u':' + kUser, m_home.path()}).exitCode, 0);
            // Every folder above the scratch root must let the user through, or the viewer cannot
            // even be started ("Permission denied"); say so plainly rather than fail later.
            const Run reach = runAsUser({u"test"_qs, u"-x"_qs, root(u"usr/bin/bilimor"_qs)});
            QVERIFY2(
                reach.exitCode == 0,
                qPrintable(u"The user %1 cannot run %2: a folder above it is closed to other users (the "
                           u"temporary folder is %3)."_qs.arg(kUser, root(u"usr/bin/bilimor"_qs), QDir::tempPath())));
        } else {
            qWarning("No user could be made for the viewer: it runs as root.");
        }
    }
}

void TestInstalled::cleanupTestCase()
{
    stopViewer();
    if (m_xvfb.state() != QProcess::NotRunning) {
        m_xvfb.terminate();
        m_xvfb.waitForFinished(5000);
    }
    // The user's files belong to the user made for the test; root removes them.
    if (m_asUser)
        run(u"chown"_qs, {u"-R"_qs, u"root:root"_qs, m_home.path()});
}

void TestInstalled::unpackPackage()
{
    const Run unpack = run(u"dpkg-deb"_qs, {u"-x"_qs, m_package, m_root});
    QVERIFY2(unpack.exitCode == 0, unpack.output.constData());
    // A temporary folder is made for its owner alone; the root of a system is open to all (0755).
    QVERIFY(QFile::setPermissions(m_root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                              QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
}

void TestInstalled::packageContents()
{
    for (const char* file :
         {"usr/bin/bilimor", "usr/bin/bilimor-dic", "usr/share/bilimor/Bilimor.dic",
          "usr/share/applications/org.bilimor.Bilimor.desktop", "usr/share/metainfo/org.bilimor.Bilimor.metainfo.xml",
          "usr/share/icons/hicolor/48x48/apps/bilimor.png", "usr/share/icons/hicolor/scalable/apps/bilimor.svg",
          "usr/share/man/man1/bilimor.1.gz", "usr/share/man/man1/bilimor-dic.1.gz", "usr/share/doc/bilimor/copyright",
          "usr/share/doc/bilimor/changelog.gz"})
        QVERIFY2(QFileInfo::exists(root(QString::fromLatin1(file))), file);
    const Run fields = run(u"dpkg-deb"_qs, {u"--field"_qs, m_package, u"Depends"_qs});
    QVERIFY2(fields.output.contains("libqt6widgets6"), fields.output.constData());
    QVERIFY2(fields.output.contains("qt6-qpa-plugins"), fields.output.constData());

    // The installed bilimor-dic reads the installed dictionary.
    const Run lookup = run(root(u"usr/bin/bilimor-dic"_qs), {u"lookup"_qs, root(u"usr/share/bilimor"_qs), u"закон"_qs});
    QCOMPARE(lookup.exitCode, 0);
    QVERIFY2(lookup.output.startsWith("Закон|мыйзам"), lookup.output.constData());
}

QStringList TestInstalled::environment() const
{
    const QString home = m_home.path();
    return {
        u"HOME="_qs + home,
        u"XDG_DATA_HOME="_qs + home + u"/.local/share",
        u"XDG_CONFIG_HOME="_qs + home + u"/.config",
        u"XDG_CACHE_HOME="_qs + home + u"/.cache",
        u"XDG_STATE_HOME="_qs + home + u"/.local/state",
        u"XDG_RUNTIME_DIR="_qs + home + u"/runtime",
        u"XDG_DATA_DIRS="_qs + root(u"usr/share"_qs),
        u"PATH="_qs + root(u"usr/bin"_qs) + u":/usr/bin:/bin",
        u"DISPLAY="_qs + m_display,
        u"QT_QPA_PLATFORM=xcb"_qs,
        u"LANG=C.UTF-8"_qs,
        u"BILIMOR_STATE_DUMP="_qs + dumpPath(),
    };
}

Run TestInstalled::runAsUser(const QStringList& command) const
{
    const QStringList clean = QStringList{u"-i"_qs} + environment() + command;
    if (m_asUser)
        return run(u"runuser"_qs, QStringList{u"-u"_qs, kUser, u"--"_qs, u"env"_qs} + clean);
    return run(u"env"_qs, clean);
}

void TestInstalled::startViewer()
{
    stopViewer(); // one that a failed step left running
    QVERIFY(QDir().mkpath(m_home.filePath(u"runtime"_qs)));
    QFile::setPermissions(m_home.filePath(u"runtime"_qs), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (m_asUser)
        QCOMPARE(run(u"chown"_qs, {u"-R"_qs, kUser + u':' + kUser, m_home.path()}).exitCode, 0);
    QFile::remove(dumpPath());
    const QString pidFile = m_home.filePath(u"viewer.pid"_qs);
    QFile::remove(pidFile);

    // The shell leaves its process id, which the viewer takes over, so that the viewer itself can
    // be stopped whoever it runs as; the menu entry's command is found on PATH.
    QStringList command = {u"env"_qs, u"-i"_qs};
    command += environment();
    command += {u"/bin/sh"_qs, u"-c"_qs, u"echo $$ > \"$0\"; exec $1"_qs, pidFile, m_exec};
    m_viewer.setProcessChannelMode(QProcess::MergedChannels);
    if (m_asUser)
        m_viewer.start(u"runuser"_qs, QStringList{u"-u"_qs, kUser, u"--"_qs} + command);
    else
        m_viewer.start(command.takeFirst(), command);
    QVERIFY(m_viewer.waitForStarted());
    // The main window writes its state once the splash has gone and it is shown.
    QVERIFY(waitFor([](const QJsonObject& s) { return s.value(u"visible"_qs).toBool(); }, "the main window"));
    if (m_asUser)
        QCOMPARE(QFileInfo(pidFile).owner(), kUser);
}

void TestInstalled::stopViewer()
{
    if (m_viewer.state() == QProcess::NotRunning)
        return;
    const QByteArray pid = readAll(m_home.filePath(u"viewer.pid"_qs)).trimmed();
    if (!pid.isEmpty())
        run(u"kill"_qs, {QString::fromLatin1(pid)});
    if (!m_viewer.waitForFinished(10000)) {
        m_viewer.kill();
        m_viewer.waitForFinished();
    }
}

void TestInstalled::xdotool(const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, m_display);
    const Run done = run(u"xdotool"_qs, arguments, environment);
    QVERIFY2(done.exitCode == 0, done.output.constData());
}

void TestInstalled::clickControl(const QString& name)
{
    const QJsonArray rect = dump().value(u"controls"_qs).toObject().value(name).toArray();
    QCOMPARE(rect.size(), 4);
    const int x = rect[0].toInt() + rect[2].toInt() / 2;
    const int y = rect[1].toInt() + rect[3].toInt() / 2;
    xdotool({u"mousemove"_qs, QString::number(x), QString::number(y), u"click"_qs, u"1"_qs});
}

void TestInstalled::typeText(const QString& text)
{
    // The focused edit, as the program tells it, shows what arrived; should a key be lost, the
    // text is typed again, as a person would.
    const auto focusText = [this] { return dump().value(u"focus"_qs).toObject().value(u"text"_qs).toString(); };
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0)
            xdotool({u"key"_qs, u"End"_qs, u"shift+Home"_qs, u"BackSpace"_qs});
        xdotool({u"type"_qs, u"--delay"_qs, u"60"_qs, text});
        if (waitFor(
                [&](const QJsonObject& s) {
                    return s.value(u"focus"_qs).toObject().value(u"text"_qs).toString() == text;
                },
                "the typed text", 5000))
            return;
        qWarning("Typed %s, but the edit holds %s: typing it again.", qPrintable(text), qPrintable(focusText()));
    }
    QFAIL(qPrintable(u"The edit never held "_qs + text + u", but "_qs + focusText()));
}

void TestInstalled::screenshot(const QString& name)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, m_display);
    const Run shot = run(u"import"_qs, {u"-window"_qs, u"root"_qs, m_screenshots + u'/' + name + u".png"}, environment);
    QVERIFY2(shot.exitCode == 0, shot.output.constData());
}

void TestInstalled::startsWithoutMakingTheUserFolder()
{
    startViewer();
    const QJsonObject state = dump();
    QCOMPARE(state.value(u"layout"_qs).toString(), u"installed"_qs);
    QCOMPARE(state.value(u"dictionary"_qs).toString(), root(u"usr/share/bilimor/Bilimor.dic"_qs));
    QCOMPARE(state.value(u"userTerms"_qs).toString(), userTermsPath());
    QVERIFY(state.value(u"count"_qs).toInt() > 1000);
    QVERIFY(state.value(u"modal"_qs).isNull());
    // The user's data folder comes with the first term added.
    QVERIFY(!QFileInfo::exists(m_home.filePath(u".local/share/bilimor"_qs)));
    screenshot(u"1-started"_qs);
}

void TestInstalled::looksUpATypedTerm()
{
    clickControl(u"TntEdit1"_qs);
    typeText(u"закон"_qs);
    QVERIFY(waitFor([](const QJsonObject& s) { return s.value(u"edit"_qs).toString() == u"закон"; }, "the typed text"));
    const QJsonObject state = dump();
    QCOMPARE(state.value(u"term"_qs).toString(), u"Закон"_qs);
    QVERIFY(state.value(u"selected"_qs).toInt() >= 0);
    QVERIFY2(state.value(u"entry"_qs).toString().contains(u"мыйзам"_qs),
             qPrintable(state.value(u"entry"_qs).toString()));
    screenshot(u"2-looked-up"_qs);
    // The main window alone, as the README and the AppStream metadata show it (docs/screenshot.png).
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, m_display);
    const Run search =
        run(u"xdotool"_qs, {u"search"_qs, u"--onlyvisible"_qs, u"--classname"_qs, u"^bilimor$"_qs}, environment);
    const QByteArray window = search.output.split('\n').value(0).trimmed();
    QVERIFY2(search.exitCode == 0 && !window.isEmpty(), search.output.constData());
    const Run shot = run(
        u"import"_qs, {u"-window"_qs, QString::fromLatin1(window), m_screenshots + u"/main-window.png"}, environment);
    QVERIFY2(shot.exitCode == 0, shot.output.constData());
}

void TestInstalled::addsATerm()
{
    clickControl(u"b_add"_qs);
    QVERIFY(waitFor(
        [](const QJsonObject& s) { return s.value(u"modal"_qs).toObject().value(u"name"_qs).toString() == u"Form2"; },
        "the add dialog"));
    // The dialog opens with the term's edit focused; Tab goes on to the translation, then OK.
    typeText(kTerm);
    xdotool({u"key"_qs, u"Tab"_qs});
    typeText(kTranslation);
    screenshot(u"3-add-dialog"_qs);
    xdotool({u"key"_qs, u"Tab"_qs, u"space"_qs});
    QVERIFY(waitFor(
        [](const QJsonObject& s) { return s.value(u"modal"_qs).isNull() && s.value(u"term"_qs).toString() == kTerm; },
        "the added term selected"));
    QVERIFY(dump().value(u"entry"_qs).toString().contains(kTranslation));
    QCOMPARE(readAll(userTermsPath()), "\xFF\xFE" + utf16le(kTerm + u'|' + kTranslation + u"\r\n"));
    if (m_asUser)
        QCOMPARE(QFileInfo(userTermsPath()).owner(), kUser);
    screenshot(u"4-added"_qs);
    stopViewer();
}

void TestInstalled::bilimorDicReadsTheAddedTerm()
{
    // The installed bilimor-dic, run by the user without a folder, reads what the viewer reads:
    // the installed dictionary and the term just added.
    const QString dic = root(u"usr/bin/bilimor-dic"_qs);
    const Run lookup = runAsUser({dic, u"lookup"_qs, kTerm.toLower()});
    QCOMPARE(lookup.exitCode, 0);
    QCOMPARE(QString::fromUtf8(lookup.output), kTerm + u'|' + kTranslation + u'\n');
    const Run list = runAsUser({dic, u"list"_qs, u"-"_qs});
    QCOMPARE(list.exitCode, 0);
    const QStringList lines = QString::fromUtf8(list.output).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY(lines.size() > 1000);
    QVERIFY(lines.contains(kTerm + u'|' + kTranslation));
    QVERIFY(std::any_of(lines.begin(), lines.end(), [](const QString& line) { return line.startsWith(u"Закон|"); }));
}

void TestInstalled::upgradeKeepsTheUserTerms()
{
    // The package unpacked again over the old one, as an upgrade does: the user's folder is not
    // the package's, and stays as it was.
    const QByteArray before = readAll(userTermsPath());
    QVERIFY(!before.isEmpty());
    unpackPackage();
    QCOMPARE(readAll(userTermsPath()), before);
}

void TestInstalled::findsTheTermAfterARestart()
{
    startViewer();
    clickControl(u"TntEdit1"_qs);
    typeText(u"тестовый термин"_qs);
    QVERIFY(waitFor([](const QJsonObject& s) { return s.value(u"edit"_qs).toString() == u"тестовый термин"; },
                    "the typed text"));
    QCOMPARE(dump().value(u"term"_qs).toString(), kTerm);
    QVERIFY(dump().value(u"entry"_qs).toString().contains(kTranslation));
}

void TestInstalled::deletesTheTerm()
{
    const int count = dump().value(u"count"_qs).toInt();
    clickControl(u"b_del"_qs);
    QVERIFY(waitFor(
        [](const QJsonObject& s) {
            return s.value(u"modal"_qs).toObject().value(u"text"_qs).toString() ==
                   u"Действительно хотите удалить?\n" + kTerm;
        },
        "the question whether to delete"));
    screenshot(u"5-delete-question"_qs);
    // Yes is the box's default button.
    xdotool({u"key"_qs, u"Return"_qs});
    QVERIFY(waitFor(
        [count](const QJsonObject& s) {
            return s.value(u"modal"_qs).isNull() && s.value(u"count"_qs).toInt() == count - 1;
        },
        "the term deleted"));
    // The file keeps its byte-order mark and nothing else.
    QCOMPARE(readAll(userTermsPath()), QByteArray("\xFF\xFE"));
    screenshot(u"6-deleted"_qs);
    stopViewer();
}

void TestInstalled::followsTheClipboardAndOffersTerms()
{
    // Following the clipboard, turned on in the settings beside the user's terms.
    QVERIFY(QDir().mkpath(m_home.filePath(u".local/share/bilimor"_qs)));
    QFile settings(m_home.filePath(u".local/share/bilimor/Bilimor.ini"_qs));
    QVERIFY(settings.open(QIODevice::WriteOnly));
    settings.write("[clipboard]\nfollow=true\n");
    settings.close();
    startViewer();

    // A word copied in another program, inflected: its term is selected.
    QProcess xclip;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"DISPLAY"_qs, m_display);
    xclip.setProcessEnvironment(environment);
    xclip.start(u"xclip"_qs, {u"-selection"_qs, u"clipboard"_qs, u"-i"_qs});
    QVERIFY(xclip.waitForStarted());
    xclip.write(u"законодательства"_qs.toUtf8());
    xclip.closeWriteChannel();
    QVERIFY(xclip.waitForFinished(10000));
    QVERIFY(waitFor(
        [](const QJsonObject& s) {
            return s.value(u"edit"_qs).toString() == u"законодательства" &&
                   s.value(u"term"_qs).toString() == u"Законодательство";
        },
        "the copied word looked up"));

    // A mistyped word: after a pause, the terms near it.
    clickControl(u"TntEdit1"_qs);
    typeText(u"законадательство"_qs);
    QVERIFY(waitFor(
        [](const QJsonObject& s) {
            return s.value(u"entry"_qs).toString().startsWith(u"Возможно, вы искали:\r\nЗаконодательство"_qs);
        },
        "the terms offered"));
    screenshot(u"7-offered"_qs);
    stopViewer();
}

QTEST_GUILESS_MAIN(TestInstalled)
#include "tst_installed.moc"
