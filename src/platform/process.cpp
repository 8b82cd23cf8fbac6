#include "platform/process.h"

#include <QCoreApplication>
#include <QFile>
#include <QList>

#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <utility>

namespace process {
namespace {

// The names opened by pathOf(): the link that reaches each one, and its decoded name.
struct Opened
{
    QByteArray native;
    QString link;
    QString shown;
};

std::mutex g_openedMutex;
QList<Opened> g_opened;

} // namespace

void ignoreFileSizeSignal()
{
    std::signal(SIGXFSZ, SIG_IGN);
}

QString pathOf(const QByteArray& native)
{
    QString decoded = QFile::decodeName(native);
    if (QFile::encodeName(decoded) == native)
        return decoded;
    const std::lock_guard lock(g_openedMutex);
    for (const Opened& opened : std::as_const(g_opened)) {
        if (opened.native == native)
            return opened.link;
    }
    // O_PATH opens a folder or file without reading it: nothing but its name is needed.
    const int fd = ::open(native.constData(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return decoded;
    const QString link = QStringLiteral("/proc/self/fd/%1").arg(fd);
    if (!QFile::exists(link)) { // no /proc here
        ::close(fd);
        return decoded;
    }
    g_opened.append({native, link, decoded});
    return link;
}

QString programFolder()
{
    QByteArray executable(4096, Qt::Uninitialized);
    const ssize_t length = ::readlink("/proc/self/exe", executable.data(), executable.size());
    if (length <= 0 || length >= executable.size())
        return QCoreApplication::applicationDirPath();
    executable.truncate(length);
    const qsizetype slash = executable.lastIndexOf('/');
    if (slash < 0)
        return QCoreApplication::applicationDirPath();
    return pathOf(slash == 0 ? QByteArray("/") : executable.first(slash));
}

QString shownText(QString text)
{
    const std::lock_guard lock(g_openedMutex);
    for (const Opened& opened : std::as_const(g_opened)) {
        // The link followed by a separator or the end of the text, so that fd 1 does not match fd 12.
        qsizetype at = 0;
        while ((at = text.indexOf(opened.link, at)) >= 0) {
            const qsizetype end = at + opened.link.size();
            if (end < text.size() && text.at(end).isDigit()) {
                at = end;
                continue;
            }
            text.replace(at, opened.link.size(), opened.shown);
            at += opened.shown.size();
        }
    }
    return text;
}

} // namespace process
