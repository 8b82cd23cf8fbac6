#pragma once

#include "platform/tntstringlist.h"

#include <QStringView>

#include <vector>

// The terms near a mistyped text: within two edits (a letter added, dropped or changed, or two
// neighbours swapped), letter case aside and е and ё as one letter.
//
// It finds them without going through the list. A term within two edits of a text shares with it
// its first two letters, or its last two, or, where the edits fall near both ends, its third and
// fourth letters a place earlier or later at most: the index keeps the terms ordered by each of
// those pairs, and measures only the terms of the runs that the text's pairs give whose length
// differs from the text's by two at most. A term whose first two, last two, and third and fourth
// letters all differ from the text's (as two edits can make them in a short word) is not found.
namespace lookup {

struct NearTerm
{
    int index;
    int distance;
};

class TypoIndex
{
public:
    TypoIndex() = default;
    explicit TypoIndex(const TTntStringList& terms);

    // At most `most` terms within two edits of text, nearest first, then in list order.
    std::vector<NearTerm> near(QStringView text, int most) const;

    // The same by going through every term of the list, whatever letters they share.
    static std::vector<NearTerm> nearByScan(const TTntStringList& terms, QStringView text, int most);

private:
    TTntStringList m_terms;
    std::vector<quint64> m_byFirst; // (key of the first two letters << 32) | index, ascending
    std::vector<quint64> m_byLast;  // the same of the last two
    std::vector<quint64> m_byThird; // the same of the third and the fourth
};

// The number of edits between two texts, letter case aside and е and ё as one letter (an
// optimal alignment in which two neighbours swapped count once), or limit + 1 when it is more.
int editDistance(QStringView a, QStringView b, int limit);

} // namespace lookup
