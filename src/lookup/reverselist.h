#pragma once

#include "dictionary/dictionary.h"
#include "lookup/incrementallookup.h"
#include "platform/tntstringlist.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <span>
#include <vector>

class Collation;

// The Kyrgyz→Russian list: the Kyrgyz headwords of a dictionary, each leading to the Russian
// terms it translates.
//
// Every translation line gives its Kyrgyz equivalent as a headword: its label and the notes in
// parentheses taken off, the spaces and punctuation at its ends trimmed; a line that holds several
// equivalents, separated by commas or semicolons, gives each. A line "(к.) Инъекция" points to a
// Russian term and gives none. Headwords that are equal letter case aside are one, shown as the
// first of them in the Russian list order; they stand in the order of the Kyrgyz alphabet, and each
// leads to its Russian entries in their list order, each with the line it came from.
namespace lookup {

// One Kyrgyz equivalent of a translation line: its place in the line, or, where a note in
// parentheses stood inside it, its text without the note.
struct Equivalent
{
    qsizetype offset = 0;
    qsizetype length = 0;
    QString joined; // set where the equivalent is no stretch of the line
    QString text(QStringView line) const { return joined.isNull() ? line.sliced(offset, length).toString() : joined; }
};
std::vector<Equivalent> kyrgyzEquivalents(QStringView line);

// A translation line's label, "(юр.)", or nothing.
QStringView labelOf(QStringView line);

class ReverseList
{
public:
    // A Russian entry that a headword translates, and which line of its translation says so.
    struct Source
    {
        qint32 entry;
        qint32 line;
    };

    ReverseList() = default;
    // kyrgyz: the comparison of the Kyrgyz alphabet (Collation::kyrgyz()).
    ReverseList(const dictionary::Dictionary& dictionary, const Collation& kyrgyz);

    qsizetype count() const { return m_headwords.count(); }
    const TTntStringList& headwords() const { return m_headwords; }
    const dictionary::LetterSections& letterSections() const { return m_letters; }
    std::span<const Source> sourcesOf(qsizetype headword) const;
    // The Russian terms of a headword in the dictionary that the list was made of, each after
    // the label of the line that gives it: "(юр.) Полномочие".
    QStringList russianOf(const dictionary::Dictionary& dictionary, qsizetype headword) const;

    // Where the list goes for a typed text, by the rules of the Russian list: a whole headword
    // selected, else the longest shared beginning, е and ё as one letter where the headword is not
    // typed as it stands; ө and о, ү and у, ң and н are never one letter.
    Result lookUp(QStringView typed) const;
    // The headword that equals text, letter case aside; -1 for none.
    int findWhole(QStringView text) const;

private:
    // The headwords that begin with prefix by their letters (case and accents aside) stand
    // together in the Kyrgyz order: [first, last).
    std::pair<int, int> block(QStringView prefix) const;
    // The headwords that equal text by their letters: [first, last).
    std::pair<int, int> sameLetters(QStringView text) const;
    int findWholeYoAsYe(QStringView text) const;
    int narrow(int c, int d, QStringView n) const;

    const Collation* m_collation = nullptr;
    TTntStringList m_headwords;
    dictionary::LetterSections m_letters = dictionary::LetterSections::none();
    std::vector<qint32> m_firstSource{0}; // sources of headword i: [m_firstSource[i], m_firstSource[i + 1])
    std::vector<Source> m_sources;
};

} // namespace lookup
