#include "userterms/userterms.h"

#include "dictionary/entryline.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/textservices.h"
#include "platform/tntstringlist.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace userterms {
namespace {

// A file that holds more than the lines read from it (broken UTF-8 after a hand edit, say) is not
// to be written over: that would lose the rest of it.
void refuseToRewriteDamaged(const TTntStringList& lines, const QString& path)
{
    if (lines.loadDroppedText())
        throw FileError(QStringLiteral("Файл \"%1\" повреждён: не все его строки удаётся прочитать, и перезапись "
                                       "стёрла бы их.\nИсправьте его в текстовом редакторе.")
                            .arg(path));
}

// Makes the folder of a file, with the folders above it, where they are not there yet: an installed
// program keeps the user's terms in the user's data folder, which its first term makes.
void makeFolderOf(const QString& path)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir())
        return;
    std::error_code error;
    std::filesystem::create_directories(std::filesystem::path(QFile::encodeName(folder).toStdString()), error);
    if (!error)
        return;
    QString reason = fileerrors::reasonText(error.value());
    if (reason.isEmpty())
        reason = QString::fromLocal8Bit(error.message());
    throw FileError(QStringLiteral("Не удаётся создать папку \"%1\".\n%2").arg(folder, reason));
}

// Reads the file at path into lines; false when there is none. The file is simply opened: asking
// first whether it exists would leave a moment in which it could vanish, and a symbolic link that
// leads nowhere readable (round in a loop, say) would pass for no file and be written over.
bool loadIfThere(TTntStringList& lines, const QString& path)
{
    try {
        lines.loadFromFile(path);
    } catch (const FileError& error) {
        // Not there, also when a file stands where one of its folders should be: the add then
        // says so of the folder it cannot make.
        if (error.code() == ENOENT || error.code() == ENOTDIR)
            return false;
        throw;
    }
    return true;
}

// Holds the lock file beside the user terms file while its lines are read, changed and written
// back, so that two copies of the program that change the file at once each keep the other's
// change. Where the lock file cannot be made at all (a folder that cannot be written, a
// read-only medium) nothing could be written either: the write then says why.
class FileLock
{
public:
    explicit FileLock(const QString& path) : m_lock(path + u".lock")
    {
        if (m_lock.tryLock(kWaitMilliseconds) || m_lock.error() != QLockFile::LockFailedError)
            return;
        throw FileError(QStringLiteral("Файл \"%1\" сейчас изменяет другая копия программы.\nПопробуйте ещё раз через "
                                       "несколько секунд.")
                            .arg(path));
    }

private:
    static constexpr int kWaitMilliseconds = 3000;
    QLockFile m_lock;
};

} // namespace

QString capitalised(QStringView term)
{
    QString result = term.toString();
    if (!result.isEmpty())
        result[0] = QChar(textservices::toUpperUnit(result.at(0).unicode()));
    return result;
}

QString trimmedTerm(QStringView typed)
{
    QString term = typed.toString();
    term.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
    return term.trimmed();
}

std::optional<QString> refusal(QStringView term, QStringView translation,
                               const std::function<bool(QStringView term)>& isListed)
{
    if (term.contains(dictionary::entryline::kTermEnd))
        return kBarInTerm.toString();
    if (term.contains(dictionary::entryline::kLineBreak))
        return kTabInTerm.toString();
    if (isListed(term))
        return kTermListed.toString();
    // The lines of the translation are joined by TAB, which trimming takes off as well.
    if (translation.trimmed().isEmpty())
        return kEmptyTranslation.toString();
    return std::nullopt;
}

QString translationOf(const QStringList& lines)
{
    return dictionary::entryline::joinTranslation(lines);
}

void appendLine(const QString& path, const QString& line, const std::function<void()>& beforeWrite)
{
    TTntStringList lines;
    std::optional<FileLock> lock;
    const auto readUnderLock = [&] {
        lock.emplace(path);
        if (loadIfThere(lines, path))
            refuseToRewriteDamaged(lines, path);
    };
    // Without its folder there is no file to read yet: making the folder is the first step of
    // the write, and the file is read once the lock beside it can be had.
    const bool folderThere = QFileInfo(QFileInfo(path).absolutePath()).isDir();
    if (folderThere)
        readUnderLock();
    if (beforeWrite)
        beforeWrite();
    if (!folderThere) {
        makeFolderOf(path);
        readUnderLock();
    }
    lines.append(line);
    lines.saveToFile(path);
}

void deleteTerm(const QString& path, const std::optional<Entry>& selected, const Collation& collation,
                const DeletionCallbacks& callbacks)
{
    TTntStringList lines(collation);
    try {
        if (!loadIfThere(lines, path))
            return;
    } catch (...) {
        callbacks.onlyUserTerms(); // no line has matched; then the error is reported
        throw;
    }
    if (!selected || !selected->fromUserTerms) {
        // A dictionary entry writes nothing, whatever state the file is in.
        callbacks.onlyUserTerms();
        return;
    }
    // Deleting the user's entry rewrites the file, which must then be whole.
    refuseToRewriteDamaged(lines, path);
    const QString wanted = dictionary::entryline::compose(selected->term, selected->translation);
    const auto matches = [&](QStringView line) {
        return dictionary::entryline::parse(line) && collation.compare(line, wanted) == 0;
    };
    // Each matching line is asked about in turn. The file is read again under the lock before each
    // deletion, since another copy of the program may have changed it meanwhile: the line that
    // goes is the first match there that the user has not chosen to keep.
    qsizetype matching = 0;
    for (qsizetype i = 0; i < lines.count(); ++i)
        matching += matches(lines.at(i)) ? 1 : 0;
    qsizetype kept = 0;
    for (qsizetype k = 0; k < matching; ++k) {
        if (!callbacks.confirm()) {
            ++kept;
            continue;
        }
        {
            const FileLock lock(path);
            TTntStringList current(collation);
            if (!loadIfThere(current, path))
                return; // deleted meanwhile: nothing is left to delete
            refuseToRewriteDamaged(current, path);
            qsizetype seen = 0;
            qsizetype at = 0;
            for (; at < current.count(); ++at) {
                if (matches(current.at(at)) && seen++ == kept)
                    break;
            }
            if (at == current.count())
                continue; // another copy deleted it already
            current.removeAt(at);
            current.saveToFile(path);
        }
        callbacks.reload();
    }
    if (matching == 0)
        callbacks.onlyUserTerms();
}

} // namespace userterms
