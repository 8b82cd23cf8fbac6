#pragma once

#include "platform/tntstringlist.h"

#include <QStringView>

#include <vector>

namespace lookup {

// The terms ordered by their lower-cased code units, ё taken as е, so that the terms that begin
// with a given text stand together whatever the collation made of them. It answers the narrowing of the
// incremental lookup without going through a letter's whole section: a binary search finds the
// terms that share the text's beginning, and among them the lowest index in the section wins.
class PrefixIndex
{
public:
    PrefixIndex() = default;
    explicit PrefixIndex(const TTntStringList& terms);

    // As lookup::narrow(): the lowest index in c..d of the terms that agree with n in the
    // largest number of leading characters, lower-cased, when that is at least two; else c.
    int narrow(int c, int d, QStringView n) const;

    // As lookup::findWholeYoAsYe(): the first term that equals text as a whole, letter case
    // aside and е and ё as one letter; -1 when there is none.
    int findWhole(QStringView text) const;

private:
    // The range of m_order whose terms begin with the first p units of n, both lower-cased.
    std::pair<size_t, size_t> block(QStringView n, qsizetype p) const;

    TTntStringList m_terms;
    std::vector<qint32> m_order;
};

} // namespace lookup
