#include "lookup/prefixindex.h"

#include "lookup/yeyo.h"
#include "platform/collation.h"
#include "platform/keysort.h"

#include <algorithm>
#include <bit>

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
    // Each term gets its first units, lower-cased, as a key: the units that occur in the terms
    // are numbered in their order, in as few bits as that takes, so that the key holds as many
    // units as it can. Most comparisons are settled by the keys, and only terms that agree in
    // them are compared further.
    const char16_t* lower = yeyo::lowerTable();
    std::vector<quint16> code(0x10000, 0);
    for (qsizetype i = 0; i < terms.count(); ++i) {
        for (const QChar c : terms.at(i))
            code[lower[c.unicode()]] = 1;
    }
    quint32 codes = 0;
    for (quint16& c : code)
        c = c ? quint16(++codes) : 0; // 0 stands after a term's end
    const int bits = std::max(1, int(std::bit_width(codes)));
    const qsizetype unitsPerWord = 64 / bits;
    const qsizetype keyUnits = 2 * unitsPerWord;

    struct Record
    {
        Collation::PrefixKey key;
        qint32 index;
    };
    std::vector<Record> records(static_cast<size_t>(terms.count()));
    for (qsizetype i = 0; i < terms.count(); ++i) {
        const QStringView term = terms.at(i);
        Collation::PrefixKey key;
        for (qsizetype k = 0; k < keyUnits; ++k) {
            quint64& word = k < unitsPerWord ? key.high : key.low;
            word = (word << bits) | (k < term.size() ? code[lower[term[k].unicode()]] : 0);
        }
        records[size_t(i)] = {key, static_cast<qint32>(i)};
    }
    keysort::sort(records, [&](const Record& a, const Record& b) {
        const QStringView x = m_terms.at(a.index);
        const QStringView y = m_terms.at(b.index);
        const qsizetype length = std::min(x.size(), y.size());
        for (qsizetype k = keyUnits; k < length; ++k) {
            const char16_t p = lower[x[k].unicode()];
            const char16_t q = lower[y[k].unicode()];
            if (p != q)
                return p < q;
        }
        return x.size() != y.size() ? x.size() < y.size() : a.index < b.index;
    });
    m_order.resize(records.size());
    for (size_t i = 0; i < records.size(); ++i)
        m_order[i] = records[i].index;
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
