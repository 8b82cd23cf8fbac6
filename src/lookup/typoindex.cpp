#include "lookup/typoindex.h"

#include "lookup/yeyo.h"

#include <algorithm>
#include <array>

namespace lookup {
namespace {

constexpr int kMostEdits = 2;

quint32 keyOf(char16_t first, char16_t second)
{
    return (quint32(first) << 16) | second;
}

quint32 firstKey(QStringView text, const char16_t* lower)
{
    return keyOf(text.size() > 0 ? lower[text[0].unicode()] : 0, text.size() > 1 ? lower[text[1].unicode()] : 0);
}

quint32 lastKey(QStringView text, const char16_t* lower)
{
    const qsizetype n = text.size();
    return keyOf(n > 1 ? lower[text[n - 2].unicode()] : 0, n > 0 ? lower[text[n - 1].unicode()] : 0);
}

quint32 pairAt(QStringView text, qsizetype at, const char16_t* lower)
{
    return keyOf(at < text.size() ? lower[text[at].unicode()] : 0,
                 at + 1 < text.size() ? lower[text[at + 1].unicode()] : 0);
}

quint32 thirdKey(QStringView text, const char16_t* lower)
{
    return pairAt(text, 2, lower);
}

std::vector<quint64> keyed(const TTntStringList& terms, quint32 (*key)(QStringView, const char16_t*))
{
    const char16_t* lower = yeyo::lowerTable();
    std::vector<quint64> keys(static_cast<size_t>(terms.count()));
    for (qsizetype i = 0; i < terms.count(); ++i)
        keys[size_t(i)] = (quint64(key(terms.at(i), lower)) << 32) | quint32(i);
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Keeps the nearest terms found, at most `most`.
class Nearest
{
public:
    explicit Nearest(int most) : m_most(size_t(std::max(most, 0))) {}

    void offer(int index, int distance)
    {
        if (distance > kMostEdits)
            return;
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
        if (m_found.size() > m_most)
            m_found.resize(m_most);
        return std::move(m_found);
    }

private:
    size_t m_most;
    std::vector<NearTerm> m_found;
};

} // namespace

int editDistance(QStringView a, QStringView b, int limit)
{
    const qsizetype n = a.size();
    const qsizetype m = b.size();
    if (std::abs(n - m) > limit)
        return limit + 1;
    const char16_t* lower = yeyo::lowerTable();
    // Three rows of the table of the optimal string alignment distance.
    std::vector<int> before(size_t(m + 1));
    std::vector<int> previous(size_t(m + 1));
    std::vector<int> row(size_t(m + 1));
    for (qsizetype j = 0; j <= m; ++j)
        previous[size_t(j)] = int(j);
    for (qsizetype i = 1; i <= n; ++i) {
        row[0] = int(i);
        int smallest = row[0];
        const char16_t x = lower[a[i - 1].unicode()];
        for (qsizetype j = 1; j <= m; ++j) {
            const char16_t y = lower[b[j - 1].unicode()];
            int cost = previous[size_t(j - 1)] + (x == y ? 0 : 1);
            cost = std::min({cost, previous[size_t(j)] + 1, row[size_t(j - 1)] + 1});
            if (i > 1 && j > 1 && x == lower[b[j - 2].unicode()] && lower[a[i - 2].unicode()] == y)
                cost = std::min(cost, before[size_t(j - 2)] + 1);
            row[size_t(j)] = cost;
            smallest = std::min(smallest, cost);
        }
        if (smallest > limit)
            return limit + 1;
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return std::min(previous[size_t(m)], limit + 1);
}

TypoIndex::TypoIndex(const TTntStringList& terms)
    : m_terms(terms), m_byFirst(keyed(terms, firstKey)), m_byLast(keyed(terms, lastKey)),
      m_byThird(keyed(terms, thirdKey))
{}

std::vector<NearTerm> TypoIndex::near(QStringView text, int most) const
{
    const char16_t* lower = yeyo::lowerTable();
    Nearest nearest(most);
    const auto measureRun = [&](const std::vector<quint64>& keys, quint32 key) {
        const auto first = std::lower_bound(keys.begin(), keys.end(), quint64(key) << 32);
        for (auto it = first; it != keys.end() && quint32(*it >> 32) == key; ++it) {
            const auto index = static_cast<int>(quint32(*it));
            const QStringView term = m_terms.at(index);
            if (std::abs(term.size() - text.size()) <= kMostEdits)
                nearest.offer(index, editDistance(text, term, kMostEdits));
        }
    };
    measureRun(m_byFirst, firstKey(text, lower));
    measureRun(m_byLast, lastKey(text, lower));
    // A letter added or dropped before them moves the third and fourth letters by one place.
    for (const qsizetype at : {1, 2, 3}) {
        if (at + 1 < text.size())
            measureRun(m_byThird, pairAt(text, at, lower));
    }
    return nearest.take();
}

std::vector<NearTerm> TypoIndex::nearByScan(const TTntStringList& terms, QStringView text, int most)
{
    Nearest nearest(most);
    for (qsizetype i = 0; i < terms.count(); ++i) {
        const QStringView term = terms.at(i);
        if (std::abs(term.size() - text.size()) <= kMostEdits)
            nearest.offer(static_cast<int>(i), editDistance(text, term, kMostEdits));
    }
    return nearest.take();
}

} // namespace lookup
