#include "lookup/fulltextsearch.h"

#include "lookup/yeyo.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lookup {
Matcher::Matcher(QStringView needle) : m_needle(needle.toString()), m_upper(yeyo::toUpper(needle))
{
    m_table = yeyo::upperTable();
    auto unitsFor = [this](qsizetype k) {
        std::vector<char16_t> units;
        if (k < m_upper.size()) {
            for (int c = 0; c < 0x10000; ++c) {
                if (m_table[c] == m_upper.at(k).unicode())
                    units.push_back(static_cast<char16_t>(c));
            }
        }
        return units;
    };
    m_firsts = unitsFor(0);
    m_seconds = unitsFor(1);
}

bool Matcher::matchesAt(const char16_t* at) const
{
    const auto* upper = reinterpret_cast<const char16_t*>(m_upper.utf16());
    for (qsizetype k = 1; k < m_upper.size(); ++k) {
        if (m_table[at[k]] != upper[k])
            return false;
    }
    return true;
}

template <typename Visit> bool Matcher::scan(QStringView text, Visit visit) const
{
    const qsizetype m = m_upper.size();
    if (text.size() < m || m == 0)
        return false;
    const char16_t* s = text.utf16();
    const qsizetype last = text.size() - m; // the last place the search text can start
    const char16_t first = m_upper.at(0).unicode();
    qsizetype i = 0;
#if defined(__SSE2__)
    // Eight places at a time: those whose first two units upper-case to the search text's. The
    // loads of eight units from i and i + 1 stay within the text while i + 8 <= last + 1, as the
    // search text is at least two units long.
    if (m_firsts.size() <= 4 && m_seconds.size() <= 4 && m >= 2) {
        auto equalToAny = [](__m128i units, const __m128i(&want)[4]) {
            return _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(units, want[0]), _mm_cmpeq_epi16(units, want[1])),
                                _mm_or_si128(_mm_cmpeq_epi16(units, want[2]), _mm_cmpeq_epi16(units, want[3])));
        };
        __m128i firsts[4];
        __m128i seconds[4];
        for (size_t k = 0; k < 4; ++k) {
            firsts[k] = _mm_set1_epi16(static_cast<short>(m_firsts[std::min(k, m_firsts.size() - 1)]));
            seconds[k] = _mm_set1_epi16(static_cast<short>(m_seconds[std::min(k, m_seconds.size() - 1)]));
        }
        for (; i + 8 <= last + 1; i += 8) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
            const __m128i after = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 1));
            const __m128i hit = _mm_and_si128(equalToAny(here, firsts), equalToAny(after, seconds));
            auto mask = static_cast<unsigned>(_mm_movemask_epi8(hit));
            while (mask) {
                const int bit = __builtin_ctz(mask);
                if (visit(i + bit / 2))
                    return true;
                mask &= ~(3u << bit);
            }
        }
    }
#endif
    for (; i <= last; ++i) {
        if (m_table[s[i]] == first && visit(i))
            return true;
    }
    return false;
}

bool Matcher::matches(QStringView text) const
{
    if (m_upper.isEmpty())
        return false; // an empty text is found nowhere
    const char16_t* s = text.utf16();
    return scan(text, [&](qsizetype i) { return matchesAt(s + i); });
}

template <typename Found> void Matcher::forEachMatch(QStringView text, Found found) const
{
    const char16_t* s = text.utf16();
    scan(text, [&](qsizetype i) {
        if (matchesAt(s + i))
            found(i);
        return false;
    });
}

void Matcher::stretches(QStringView text, std::vector<std::pair<qsizetype, qsizetype>>& found) const
{
    found.clear();
    if (m_upper.isEmpty())
        return;
    // Each code unit upper-cases to one code unit, so a match is as long as the search text.
    const qsizetype length = m_upper.size();
    forEachMatch(text, [&](qsizetype at) {
        if (!found.empty() && at <= found.back().first + found.back().second)
            found.back().second = at + length - found.back().first;
        else
            found.emplace_back(at, length);
    });
}

SearchIndex::SearchIndex(const TTntStringList& terms, const TTntStringList& translations)
    : m_count(std::min(terms.count(), translations.count())), m_terms(layoutOf(terms, m_count)),
      m_translations(layoutOf(translations, m_count))
{}

SearchIndex::Layout SearchIndex::layoutOf(const TTntStringList& list, qsizetype count)
{
    Layout layout{list, {}};
    layout.places.reserve(static_cast<size_t>(count));
    for (qsizetype i = 0; i < count; ++i) {
        const TTntStringList::Location at = list.location(i);
        layout.places.push_back({(quint64(quint32(at.buffer)) << 32) | at.offset, at.length, static_cast<qint32>(i)});
    }
    std::sort(layout.places.begin(), layout.places.end(), [](const Place& a, const Place& b) { return a.key < b.key; });
    return layout;
}

void SearchIndex::markHits(const Layout& layout, const Matcher& matcher, std::vector<bool>& hits)
{
    const std::vector<Place>& places = layout.places;
    const auto m = static_cast<quint32>(matcher.needle().size());
    size_t next = 0;
    while (next < places.size()) {
        // One sweep over the stretch of a buffer that holds the texts from places[next] on.
        const auto buffer = static_cast<int>(places[next].key >> 32);
        const auto from = static_cast<quint32>(places[next].key);
        size_t end = next;
        quint32 to = from;
        while (end < places.size() && static_cast<int>(places[end].key >> 32) == buffer) {
            to = std::max(to, static_cast<quint32>(places[end].key) + places[end].length);
            ++end;
        }
        const QStringView stretch = layout.list.bufferText(buffer).sliced(from, to - from);
        size_t place = next;
        matcher.forEachMatch(stretch, [&](qsizetype at) {
            // The text that ends last before the match does is passed over; the next one holds
            // the match if it starts at or before it.
            const quint32 start = from + static_cast<quint32>(at);
            while (place < end && static_cast<quint32>(places[place].key) + places[place].length < start + m)
                ++place;
            if (place < end && static_cast<quint32>(places[place].key) <= start)
                hits[places[place].entry] = true;
        });
        next = end;
    }
}

std::vector<bool> SearchIndex::findHits(QStringView needle) const
{
    std::vector<bool> hits(static_cast<size_t>(m_count));
    if (needle.isEmpty())
        return hits; // an empty text is found nowhere
    const Matcher matcher(needle);
    markHits(m_terms, matcher, hits);
    markHits(m_translations, matcher, hits);
    return hits;
}

} // namespace lookup
