/*
 * Slow reference answers for tests: narrowByPasses scans items c..d for each prefix length of n
 * from 2 up, ignoring case, and findHitsOneByOne asks one Matcher about each pair of term and
 * translation.
 */
#include "lookupreference.h"

#include "lookup/fulltextsearch.h"
#include "lookup/yeyo.h"

namespace lookup::reference {

int narrowByPasses(const TTntStringList& items, int c, int d, QStringView n)
{
    int a = c;
    // A pass with no match keeps the earlier answer; when n is shorter than 2 or d is below c, c
    // comes back.
    for (qsizetype p = 2; p <= n.size(); ++p) {
        if (d < c)
            continue;
        const QString prefix = yeyo::toLower(n.first(p));
        for (int i = c; i <= d; ++i) {
            const QStringView item = items.at(i);
            if (item.size() >= p && yeyo::toLower(item.first(p)) == prefix) {
                a = i;
                break;
            }
        }
    }
    return a;
}

std::vector<bool> findHitsOneByOne(const TTntStringList& terms, const TTntStringList& translations, QStringView needle)
{
    const Matcher matcher(needle);
    const qsizetype count = std::min(terms.count(), translations.count());
    std::vector<bool> hits(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i)
        hits[i] = matcher.matches(terms.at(i)) || matcher.matches(translations.at(i));
    return hits;
}

} // namespace lookup::reference
