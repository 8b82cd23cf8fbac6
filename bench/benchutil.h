#pragma once

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <ctime>
#include <functional>
#include <vector>

// Small helpers shared by the benchmark programs.
namespace benchutil {

// The options of a benchmark: --size N (the number of entries), --cache FOLDER (where generated
// dictionaries are kept), and flags such as --no-check.
struct Options
{
    qsizetype size;
    QString cache;
    QStringList flags;

    Options(const QStringList& args, qsizetype defaultSize)
        : size(defaultSize), cache(QDir::current().filePath(QStringLiteral("bench-data")))
    {
        for (qsizetype i = 1; i < args.size(); ++i) {
            if (args.at(i) == u"--size" && i + 1 < args.size())
                size = args.at(++i).toLongLong();
            else if (args.at(i) == u"--cache" && i + 1 < args.size())
                cache = args.at(++i);
            else
                flags.append(args.at(i));
        }
    }
    bool has(QStringView flag) const { return flags.contains(flag); }
};

// A field of /proc/self/status in kB, such as "VmHWM" (peak resident size) or "VmRSS".
inline qint64 statusKb(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field))
            return line.mid(line.indexOf(':') + 1).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

// A control of a window, found by its object name, which is its member name.
template <typename T> T* control(const QObject& window, const char* name)
{
    T* found = window.findChild<T*>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

// Microseconds of processor time that the calling thread has spent, in the kernel too: unlike the
// time on the clock, it does not grow while other programs have the processor.
inline double threadCpuMicroseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return now.tv_sec * 1e6 + now.tv_nsec / 1e3;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

enum class Output
{
    Read,    // read by the benchmark through a pipe
    Discard, // sent to /dev/null; not for grep, which stops at the first match when it sees that
};

// Milliseconds that a command takes, the median of `runs` runs.
inline double timeCommand(const QString& program, const QStringList& args, const QStringList& environment,
                          Output output = Output::Read, int runs = 3)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const QString& pair : environment)
            env.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        process.setProcessEnvironment(env);
        if (output == Output::Discard)
            process.setStandardOutputFile(QProcess::nullDevice());
        QElapsedTimer timer;
        timer.start();
        process.start(program, args);
        process.waitForFinished(-1);
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return median(times);
}

// Handles events as the program's own loop does until done() holds.
inline void runUntil(const std::function<bool()>& done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// The size in UTF-16 of the text of a generated dictionary's plain file (UTF-8 with a mark).
inline qint64 utf16TextBytes(const QString& plainPath)
{
    QFile plain(plainPath);
    if (!plain.open(QIODevice::ReadOnly))
        return 0;
    return (QString::fromUtf8(plain.readAll()).size() - 1) * 2; // without the byte-order mark
}

// Every window of a benchmark opens as on a first run: what an earlier window remembered in the
// dictionary's folder (the Kyrgyz list, a scale, a history) would change what is measured.
inline void forgetViewerSettings(const QString& folder)
{
    QFile::remove(QDir(folder).filePath(QStringLiteral("Bilimor.ini")));
}

} // namespace benchutil
