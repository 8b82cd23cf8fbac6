#include "userterms/userterms.h"

#include "dictionary/entryline.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/textservices.h"
#include "platform/tntstringlist.h"

#include <QFile>
#include <QFileInfo>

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
    return typed.trimmed().toString();
}

std::optional<QString> refusal(QStringView term, QStringView translation,
                               const std::function<bool(QStringView term)>& isListed)
{
    if (term.contains(entryline::kTermEnd))
        return kBarInTerm.toString();
    if (term.contains(entryline::kLineBreak))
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
    return entryline::joinTranslation(lines);
}

void appendLine(const QString& path, const QString& line, const std::function<void()>& beforeWrite)
{
    TTntStringList lines;
    if (loadIfThere(lines, path))
        refuseToRewriteDamaged(lines, path);
    lines.append(line);
    if (beforeWrite)
        beforeWrite();
    makeFolderOf(path);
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
    bool matched = false;
    if (selected && selected->fromUserTerms) {
        // Deleting the user's entry rewrites the file, which must then be whole; a dictionary
        // entry writes nothing, whatever state the file is in.
        refuseToRewriteDamaged(lines, path);
        const QString wanted = entryline::compose(selected->term, selected->translation);
        // A line removed brings the next one to its place, which is examined next.
        qsizetype i = 0;
        while (i < lines.count()) {
            const QStringView line = lines.at(i);
            if (!entryline::parse(line) || collation.compare(line, wanted) != 0) {
                ++i;
                continue;
            }
            matched = true;
            if (!callbacks.confirm()) {
                ++i;
                continue;
            }
            lines.removeAt(i);
            lines.saveToFile(path);
            callbacks.reload();
        }
    }
    if (!matched)
        callbacks.onlyUserTerms();
}

} // namespace userterms
