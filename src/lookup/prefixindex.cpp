#include "lookup/prefixindex.h"

#include "lookup/yeyo.h"

#include <algorithm>

namespace lookup {
namespace {

// Compares the lower-cased a with the lower-cased first `length` units of b, looking at no more
// than `length` units of a: negative when a sorts before, 0 when a begins with that prefix.
int comparePrefix(const char16_t* lower, QStringView a, QStringView b, qsizetype length)
{
    for (qsizetype k = 0; k < length; ++k) {
        if (k == a.size())
            return -1;
        const char16_t x = lower[a[k].unicode()];
        const char16_t y = lower[b[k].unicode()];
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

} // namespace

PrefixIndex::PrefixIndex(const TTntStringList& terms) : m_terms(terms)
{
    const char16_t* lower = yeyo::lowerTable();
    m_order.resize(static_cast<size_t>(terms.count()));
    for (size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = static_cast<qint32>(i);
    std::sort(m_order.begin(), m_order.end(), [&](qint32 a, qint32 b) {
        const QStringView x = m_terms.at(a);
        const QStringView y = m_terms.at(b);
        const qsizetype length = std::min(x.size(), y.size());
        for (qsizetype k = 0; k < length; ++k) {
            const char16_t p = lower[x[k].unicode()];
            const char16_t q = lower[y[k].unicode()];
            if (p != q)
                return p < q;
        }
        return x.size() != y.size() ? x.size() < y.size() : a < b;
    });
}

std::pair<size_t, size_t> PrefixIndex::block(QStringView n, qsizetype p) const
{
    const char16_t* lower = yeyo::lowerTable();
    const auto first = std::partition_point(m_order.begin(), m_order.end(),
                                            [&](qint32 i) { return comparePrefix(lower, m_terms.at(i), n, p) < 0; });
    const auto last = std::partition_point(first, m_order.end(),
                                           [&](qint32 i) { return comparePrefix(lower, m_terms.at(i), n, p) == 0; });
    return {static_cast<size_t>(first - m_order.begin()), static_cast<size_t>(last - m_order.begin())};
}

int PrefixIndex::findWhole(QStringView text) const
{
    // Among the terms that begin with the text, those that are no longer come first, in list
    // order.
    const auto [first, last] = block(text, text.size());
    if (first == last || m_terms.at(m_order[first]).size() != text.size())
        return -1;
    return m_order[first];
}

int PrefixIndex::narrow(int c, int d, QStringView n) const
{
    if (d < c)
        return c;
    // The longest beginning that some term of c..d shares wins; each shorter beginning's block
    // holds the longer one's, so the first that meets the range gives the answer.
    for (qsizetype p = n.size(); p >= 2; --p) {
        const auto [first, last] = block(n, p);
        qint32 lowest = -1;
        for (size_t k = first; k < last; ++k) {
            const qint32 i = m_order[k];
            if (i >= c && i <= d && (lowest < 0 || i < lowest))
                lowest = i;
        }
        if (lowest >= 0)
            return lowest;
    }
    return c;
}

} // namespace lookup
