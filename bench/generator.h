#pragma once

#include <QString>
#include <QStringList>

// Deterministic dictionaries of realistic shape for benchmarks: Russian words for terms (from
// the hunspell word list when it is installed) and Kyrgyz-looking translations of one to four
// lines.
namespace generator {

// The Russian words that terms are made of.
QStringList russianWords();

// n entries "Term|line 1<TAB>line 2...", in no particular order; the same n gives the same
// entries on every run.
QStringList entries(qsizetype n, quint32 seed = 20261214);

// Writes the entries as the dictionary file Bilimor.dic into folder, and the same text
// unscrambled (UTF-8 with a byte-order mark, LF line ends) as plainPath when it is given.
void writeDictionary(const QStringList& entries, const QString& folder, const QString& plainPath = QString());

// Generates, or reuses from an earlier run, the dictionary of n entries in cacheRoot/<n>.
// Returns the folder.
QString cachedDictionary(qsizetype n, const QString& cacheRoot);

// Generates, or reuses, a folder in cacheRoot with the dictionary of 10,000 entries and a user
// terms file of n entries of their own, written as the viewer writes that file. Returns the folder.
QString cachedUserTerms(qsizetype n, const QString& cacheRoot);

} // namespace generator
