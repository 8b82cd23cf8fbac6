/*
 * Turns a failed file operation into a system error code and a reason in Russian for the user.
 * failureCode recovers a code that has a text: first by matching Qt's report against the system's
 * wording of each known code, then from the state of the file's path. reason gives that code's
 * text, else Qt's own report, else the system's wording, else a fixed text. openOrRaise clears
 * errno before opening, so the code read afterwards is this open's own.
 */
#include "platform/fileerrors.h"

#include "platform/errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

namespace fileerrors {
namespace {

// Exactly the codes that reasonText words; failureCode matches Qt's report only against these.
constexpr int kKnownCodes[] = {ENOSPC, EDQUOT, EACCES, EPERM, EISDIR, ENOENT, EROFS, EFBIG, EIO, ELOOP, ENOTDIR};

} // namespace

QString reasonText(int code)
{
    switch (code) {
    case ENOSPC:
        return QStringLiteral("На диске не осталось свободного места.");
    case EDQUOT:
        return QStringLiteral("Исчерпана дисковая квота: на диске не осталось отведённого вам места.");
    case EACCES:
    case EPERM:
        return QStringLiteral("Доступ запрещён.");
    case EISDIR:
        return QStringLiteral("На месте файла находится папка.");
    case ENOTDIR:
        return QStringLiteral("На месте папки находится файл.");
    case ENOENT:
        return QStringLiteral("Файл или папка не найдены.");
    case EROFS:
        return QStringLiteral("Файловая система доступна только для чтения.");
    case EFBIG:
        return QStringLiteral("Файл слишком велик.");
    case EIO:
        return QStringLiteral("Ошибка ввода-вывода.");
    case ELOOP:
        return QStringLiteral("Символические ссылки на месте файла ведут по кругу друг к другу.");
    default:
        return {};
    }
}

int failureCode(const QFileDevice& file, int code)
{
    if (reasonText(code).isEmpty()) {
        // Qt words most system failures as the system does: its text gives the code back.
        const QString reported = file.errorString();
        for (const int known : kKnownCodes) {
            if (reported == qt_error_string(known)) {
                code = known;
                break;
            }
        }
    }
    if (reasonText(code).isEmpty()) {
        // Some failures Qt finds itself, before any call of the system: a folder, say.
        const QFileInfo info(file.fileName());
        // A folder is checked first, so it gives EISDIR even when open failed; ENOENT is given
        // only for a failed open of a path that is not there.
        if (info.isDir())
            code = EISDIR;
        else if (file.error() == QFileDevice::OpenError && !info.exists())
            code = ENOENT;
    }
    return code;
}

QString reason(const QFileDevice& file, int code)
{
    code = failureCode(file, code);
    QString text = reasonText(code);
    if (!text.isEmpty())
        return text;
    const QString reported = file.errorString();
    // Qt's report is used only when it differs from the text of a QFile that has not failed, so a
    // report that tells nothing falls through to the code.
    if (file.error() != QFileDevice::NoError && reported != QFile().errorString())
        return reported;
    if (code != 0)
        return qt_error_string(code);
    return QStringLiteral("Причина неизвестна.");
}

void openOrRaise(QFileDevice& file, QIODevice::OpenMode mode, const QString& message)
{
    errno = 0;
    if (!file.open(mode)) {
        const int code = errno;
        throw FileError(message.arg(file.fileName()) + u'\n' + reason(file, code), failureCode(file, code));
    }
}

} // namespace fileerrors
