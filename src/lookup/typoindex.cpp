/*
 * Finds the terms of a list within two edits of a text without measuring the whole list. The
 * constructor builds three sorted orders of the terms, keyed by their first two, last two, and
 * third and fourth letters. near() looks up the text's own pairs in each order. measureRun then
 * sifts each matching run by length and measures what is left with editDistance. Nearest gathers
 * the results, and a term reached through several runs counts once.
 */
#include "lookup/typoindex.h"

#include "lookup/yeyo.h"

#include <algorithm>
#include <array>

namespace lookup {
namespace {

constexpr int kMostEdits = 2;

quint32 keyOf(char16_t first, char16_t second)
{
    // The first unit fills the high 16 bits and the second the low ones: 'a' and 'b' give
    // 0x00610062.
    return (quint32(first) << 16) | second;
}

quint32 firstKey(QStringView text, const char16_t* lower)
{
    // A missing letter counts as 0, so a one-letter text keys as (letter, 0). Letters go through
    // the yeyo table, so case and ё never split a run.
    return keyOf(text.size() > 0 ? lower[text[0].unicode()] : 0, text.size() > 1 ? lower[text[1].unicode()] : 0);
}

quint32 lastKey(QStringView text, const char16_t* lower)
{
    const qsizetype n = text.size();
    // Padded at the front, the reverse of firstKey: a one-letter text keys as (0, letter).
    return keyOf(n > 1 ? lower[text[n - 2].unicode()] : 0, n > 0 ? lower[text[n - 1].unicode()] : 0);
}

quint32 pairAt(QStringView text, qsizetype at, const char16_t* lower)
{
    // Positions past the end count as 0. At 2 this gives the third and fourth letters.
    return keyOf(at < text.size() ? lower[text[at].unicode()] : 0,
                 at + 1 < text.size() ? lower[text[at + 1].unicode()] : 0);
}

quint32 thirdKey(QStringView text, const char16_t* lower)
{
    return pairAt(text, 2, lower);
}

} // namespace

// Keeps the nearest terms found, at most `most`.
class Nearest
{
public:
    // A negative most keeps nothing.
    explicit Nearest(int most) : m_most(size_t(std::max(most, 0))) {}

    void offer(int index, int distance)
    {
        // editDistance gives limit + 1, here 3, for anything farther, so those results stop here.
        if (distance > kMostEdits)
            return;
        // near() can reach one term through up to five runs. Its distance is the same each time,
        // so only the first offer is kept.
        for (const NearTerm& kept : m_found) {
            if (kept.index == index)
                return;
        }
        m_found.push_back({index, distance});
    }

    std::vector<NearTerm> take()
    {
        std::sort(m_found.begin(), m_found.end(), [](const NearTerm& a, const NearTerm& b) {
            return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
        });
        // Trimming after the sort keeps the nearest terms, ties going to the earlier index.
        if (m_found.size() > m_most)
            m_found.resize(m_most);
        return std::move(m_found);
    }

private:
    size_t m_most;
    std::vector<NearTerm> m_found;
};

int editDistance(QStringView a, QStringView b, int limit)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    // The length gap alone is a lower bound: "abc" against "abcdef" with limit 2 gives 3 without
    // building any row.
    if (std::abs(n - m) > limit)
        return limit + 1;
    const char16_t* lower = yeyo::lowerTable();
    // Three rows of the table of the optimal string alignment distance; on the stack for the
    // lengths of terms, which the typo index measures by the thousand.
    constexpr qsizetype kOnStack = 128;
    std::array<int, 3 * (kOnStack + 1)> stack;
    std::vector<int> heap;
    int* rows = stack.data();
    if (m > kOnStack) {
        heap.resize(size_t(3 * (m + 1)));
        rows = heap.data();
    }
    // before is row i − 2, which transpositions read; previous is row i − 1; row is the one being
    // filled.
    int* before = rows;
    int* previous = rows + (m + 1);
    int* row = rows + 2 * (m + 1);
    // Only the cells within `limit` of the diagonal can be `limit` or less: the others count as
    // more, and are not computed.
    const int over = limit + 1;
    // Cells outside the band are never computed, so they must already read as over.
    std::fill(rows, rows + 3 * (m + 1), over);
    // Row 0 is the distance from an empty prefix of a, kept only up to limit.
    for (qsizetype j = 0; j <= std::min<qsizetype>(m, limit); ++j)
        previous[j] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        const qsizetype from = std::max<qsizetype>(1, i - limit);
        const qsizetype to = std::min<qsizetype>(m, i + limit);
        // The reused buffer still holds row i − 3, so the cells just outside the band that later
        // steps read are reset to over.
        if (from > 1)
            row[from - 1] = over;
        row[0] = i <= limit ? int(i) : over;
        int smallest = row[0];
        const char16_t x = lower[a[i - 1].unicode()];
        for (qsizetype j = from; j <= to; ++j) {
            const char16_t y = lower[b[j - 1].unicode()];
            int cost = std::min({previous[j - 1] + (x == y ? 0 : 1), previous[j] + 1, row[j - 1] + 1});
            // Two neighbours swapped cost one edit: "ab" against "ba" gives 1.
            if (i > 1 && j > 1 && x == lower[b[j - 2].unicode()] && lower[a[i - 2].unicode()] == y)
                cost = std::min(cost, before[j - 2] + 1);
            // Capping keeps every stored value at most limit + 1, so the +1 steps cannot grow
            // without bound.
            row[j] = std::min(cost, over);
            smallest = std::min(smallest, row[j]);
        }
        if (to < m)
            row[to + 1] = over;
        // No cell of this row is within limit, so the rest of the table is skipped.
        if (smallest > limit)
            return over;
        // This rotation makes the finished row previous, and hands the oldest buffer to the next
        // row.
        std::swap(before, previous);
        std::swap(previous, row);
    }
    // After the last swap, previous holds row n. For an empty a, it is row 0, which gives m when m
    // ≤ limit.
    return std::min(previous[m], over);
}

TypoIndex::Order TypoIndex::orderBy(const TTntStringList& terms, quint32 (*key)(QStringView, const char16_t*))
{
    const char16_t* lower = yeyo::lowerTable();
    Order order;
    order.keys.resize(static_cast<size_t>(terms.count()));
    for (qsizetype i = 0; i < terms.count(); ++i)
        order.keys[size_t(i)] = (quint64(key(terms.at(i), lower)) << 32) | quint32(i);
    std::sort(order.keys.begin(), order.keys.end());
    order.lengths.resize(order.keys.size());
    for (size_t k = 0; k < order.keys.size(); ++k)
        order.lengths[k] = quint16(std::min<qsizetype>(terms.at(qsizetype(quint32(order.keys[k]))).size(), 0xFFFF));
    return order;
}

TypoIndex::TypoIndex(const TTntStringList& terms)
    : m_terms(terms), m_byFirst(orderBy(terms, firstKey)), m_byLast(orderBy(terms, lastKey)),
      m_byThird(orderBy(terms, thirdKey))
{}

void TypoIndex::measureRun(const Order& order, quint32 key, QStringView text, Nearest& nearest) const
{
    // Index 0 is the smallest in the low half, so this finds the first entry of the run.
    const auto first = std::lower_bound(order.keys.begin(), order.keys.end(), quint64(key) << 32);
    const qsizetype shortest = text.size() - kMostEdits;
    const qsizetype longest = text.size() + kMostEdits;
    for (auto it = first; it != order.keys.end() && quint32(*it >> 32) == key; ++it) {
        const qsizetype length = order.lengths[size_t(it - order.keys.begin())];
        // A five-letter text measures only terms of three to seven letters; a shorter bound can go
        // below zero harmlessly.
        if (length < shortest || length > longest)
            continue;
        const auto index = static_cast<int>(quint32(*it));
        nearest.offer(index, editDistance(text, m_terms.at(index), kMostEdits));
    }
}

std::vector<NearTerm> TypoIndex::near(QStringView text, int most) const
{
    const char16_t* lower = yeyo::lowerTable();
    Nearest nearest(most);
    measureRun(m_byFirst, firstKey(text, lower), text, nearest);
    measureRun(m_byLast, lastKey(text, lower), text, nearest);
    // A letter added or dropped before them moves the third and fourth letters by one place.
    for (const qsizetype at : {1, 2, 3}) {
        // A pair is used only when the text has both of its letters.
        if (at + 1 < text.size())
            measureRun(m_byThird, pairAt(text, at, lower), text, nearest);
    }
    return nearest.take();
}

std::vector<NearTerm> TypoIndex::nearByScan(const TTntStringList& terms, QStringView text, int most)
{
    Nearest nearest(most);
    for (qsizetype i = 0; i < terms.count(); ++i) {
        const QStringView term = terms.at(i);
        // The same length filter as measureRun, applied to every term of the list.
        if (std::abs(term.size() - text.size()) <= kMostEdits)
            nearest.offer(static_cast<int>(i), editDistance(text, term, kMostEdits));
    }
    return nearest.take();
}

} // namespace lookup
