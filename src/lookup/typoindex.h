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

class Nearest;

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
    // The terms ordered by a pair of their letters: (key of the pair << 32) | index, ascending, and
    // beside each its term's length (at most 65,535), so that a run is sifted without reading a term.
    struct Order
    {
        std::vector<quint64> keys;
        std::vector<quint16> lengths;
    };
    static Order orderBy(const TTntStringList& terms, quint32 (*key)(QStringView, const char16_t*));
    void measureRun(const Order& order, quint32 key, QStringView text, Nearest& nearest) const;

    TTntStringList m_terms;
    Order m_byFirst; // the first two letters
    Order m_byLast;  // the last two
    Order m_byThird; // the third and the fourth
};

// The number of edits between two texts, letter case aside and е and ё as one letter (an
// optimal alignment in which two neighbours swapped count once), or limit + 1 when it is more.
int editDistance(QStringView a, QStringView b, int limit);

} // namespace lookup
