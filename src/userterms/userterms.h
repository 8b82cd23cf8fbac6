#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

class Collation;

// The terms that the user adds and deletes: lines of the user terms file, which is read whole,
// changed and written back whole (safely: the old file stays whole until the new one is).
namespace userterms {

// The term with its first code unit upper-cased, and nothing else changed: "аБВ" gives "АБВ".
QString capitalised(QStringView term);

// A term as typed, without the spaces at both ends, so that "Закон " is the term "Закон", and
// without the invisible format characters that a copy from another program brings along (a soft
// hyphen, a zero-width space, a direction mark): the list's comparison passes over them, so a
// term that held one would stand unseen beside the same term without it.
QString trimmedTerm(QStringView typed);

// The refusals of the add dialog. The first is kept word for word as users know it, with its line
// feed before the carriage return; the others, added since, break their lines the same way.
inline constexpr QStringView kTermListed = u"Такой термин уже есть в словаре.\n\rСлово не добавлено.";
inline constexpr QStringView kBarInTerm =
    u"Термин не может содержать знак «|»: в словаре им отделяется перевод.\n\rСлово не добавлено.";
inline constexpr QStringView kTabInTerm =
    u"Термин не может содержать знак табуляции: в словаре им разделяются строки перевода.\n\rСлово не добавлено.";
inline constexpr QStringView kEmptyTranslation =
    u"Перевод пустой: в нём только пустые строки и пробелы.\n\rСлово не добавлено.";

// Why a new term cannot be added, as the add dialog tells it, or nothing when it can. term is
// trimmed; isListed tells whether the main list holds a term already, letter case aside. A "|"
// or TAB in the term would split the line into another term and translation when it is read
// back, and a translation of only empty lines and spaces is none.
std::optional<QString> refusal(QStringView term, QStringView translation,
                               const std::function<bool(QStringView term)>& isListed);

// The translation from the lines typed for it, joined by TAB.
QString translationOf(const QStringList& lines);

// Appends the line of a new term, term + "|" + translation, to the user terms file at path,
// creating the file, and the folders it goes in, when there is none; beforeWrite runs once the
// file has been read. Raises a FileError when the file cannot be read or written or its folder
// cannot be made; the file is then as it was.
void appendLine(const QString& path, const QString& line, const std::function<void()>& beforeWrite = {});

struct DeletionCallbacks
{
    // Asks whether to delete the line; true for Yes.
    std::function<bool()> confirm;
    // Reloads the dictionary after the file has been written.
    std::function<void()> reload;
    // Tells the user that only their own terms can be deleted.
    std::function<void()> onlyUserTerms;
};

// An entry of the main list, as the user selected it.
struct Entry
{
    QString term;
    QString translation;
    bool fromUserTerms = false; // made by a line of the user terms file, not by the dictionary
};

// Deletes, one by one and each after the user confirms it, the lines of the user terms file at
// path that make the selected entry: the lines with a "|" that compare equal to the entry's
// term + "|" + translation under collation, the comparison by which loading merges the files
// (so also a line that the merge dropped as a repeat of it). An entry of the dictionary has none,
// even where a user line has the same term. Writes the file and reloads after each deletion.
// When no line matches (also when nothing is selected), onlyUserTerms is called; when there is no
// file, nothing happens. Raises a FileError when the file cannot be read (after onlyUserTerms) or
// written (the command then ends there, without reloading).
void deleteTerm(const QString& path, const std::optional<Entry>& selected, const Collation& collation,
                const DeletionCallbacks& callbacks);

} // namespace userterms
