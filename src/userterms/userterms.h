#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The terms that the user adds and deletes: lines of the user terms file, which is read whole,
// changed and written back whole (safely: the old file stays whole until the new one is).
namespace userterms {

// The term with its first code unit upper-cased, and nothing else changed: "аБВ" gives "АБВ".
QString capitalised(QStringView term);

// The translation from the lines typed for it, joined by TAB.
QString translationOf(const QStringList& lines);

// Appends the line of a new term, term + "|" + translation, to the user terms file at path,
// creating the file when there is none; beforeWrite runs once the file has been read. Raises a
// FileError when the file cannot be read or written; the file is then as it was.
void appendLine(const QString& path, const QString& line, const std::function<void()>& beforeWrite = {});

// The term part of a line: what comes before its first "|"; a line without one has none.
QStringView termPart(QStringView line);

struct DeletionCallbacks
{
    // Asks whether to delete the line; true for Yes.
    std::function<bool()> confirm;
    // Reloads the dictionary after the file has been written.
    std::function<void()> reload;
    // Tells the user that only their own terms can be deleted.
    std::function<void()> onlyUserTerms;
};

// Deletes, one by one and each after the user confirms it, the lines of the user terms file at
// path whose term part equals selected, letter case aside (both lower-cased one code unit at a
// time); writes the file and reloads after each. Without a selected term no line matches.
// When no line matches, onlyUserTerms is called; when there is no file, nothing happens. Raises
// a FileError when the file cannot be read (after onlyUserTerms) or written (the command then
// ends there, without reloading).
void deleteTerm(const QString& path, const std::optional<QString>& selected, const DeletionCallbacks& callbacks);

} // namespace userterms
