/*
 * Builds the Kyrgyz→Russian list from a dictionary's translations and answers lookups in it. Each
 * translation is split into lines, and each line into equivalents at commas and semicolons outside
 * parentheses, with labels and notes removed; each equivalent is recorded with its entry and line.
 * The equivalents are then sorted by the Kyrgyz collation, those equal letter case aside are
 * merged into one headword, and m_firstSource marks each headword's run in m_sources. Lookups
 * binary-search blocks by primary prefix comparison, and lookUp() passes three such searches to
 * the shared incremental lookup.
 */
#include "lookup/reverselist.h"

#include "dictionary/entryline.h"
#include "lookup/yeyo.h"
#include "platform/collation.h"

#include <thread>

namespace lookup {
namespace {

bool isTrimmed(QChar c)
{
    return c.isSpace() || c.isPunct() || c.isSymbol();
}

// The stretch [from, to) of the line without the spaces and punctuation at its ends.
std::pair<qsizetype, qsizetype> trimmed(QStringView line, qsizetype from, qsizetype to)
{
    while (from < to && isTrimmed(line[from]))
        ++from;
    while (to > from && isTrimmed(line[to - 1]))
        --to;
    return {from, to};
}

} // namespace

// Only a line that opens with '(' has a label, and it runs through the first ')': "(юр.)
// Полномочие" gives "(юр.)". An unclosed '(' gives no label.
QStringView labelOf(QStringView line)
{
    if (!line.startsWith(u'('))
        return {};
    const qsizetype close = line.indexOf(u')');
    return close < 0 ? QStringView() : line.first(close + 1);
}

template <typename Visit> void forEachKyrgyzEquivalent(QStringView line, Visit&& visit)
{
    const QStringView label = labelOf(line);
    if (label == u"(к.)")
        return; // a pointer to a Russian term
    // The pieces between the commas and semicolons outside parentheses.
    const auto addPiece = [&](qsizetype from, qsizetype to) {
        // A piece with no parentheses is visited as a stretch of the line with a null joined, so
        // the caller can copy it out of the translation.
        if (line.sliced(from, to - from).indexOf(u'(') < 0) {
            const auto [first, end] = trimmed(line, from, to);
            if (end > first)
                visit(Equivalent{first, end - first, {}});
            return;
        }
        // The piece without its notes in parentheses (an unclosed one runs to the piece's end).
        QString text;
        // Depth counting drops every note, however nested: "закон (юр.) акты" becomes "закон
        // акты".
        int depth = 0;
        for (qsizetype i = from; i < to; ++i) {
            const QChar c = line[i];
            if (c == u'(')
                ++depth;
            else if (c == u')' && depth > 0)
                --depth;
            else if (depth == 0)
                text += c;
        }
        text = text.simplified();
        const auto [first, end] = trimmed(text, 0, text.size());
        if (end <= first)
            return;
        const QString word = text.sliced(first, end - first);
        // A note at either end leaves the equivalent a stretch of the line.
        const qsizetype at = line.sliced(from, to - from).indexOf(word);
        if (at >= 0)
            visit(Equivalent{from + at, word.size(), {}});
        else
            visit(Equivalent{0, 0, word});
    };
    // Pieces start after the label, so the label never becomes part of the first equivalent.
    qsizetype pieceStart = label.size();
    int depth = 0;
    for (qsizetype i = pieceStart; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'(')
            ++depth;
        else if (c == u')' && depth > 0)
            --depth;
        else if (depth == 0 && (c == u',' || c == u';')) {
            addPiece(pieceStart, i);
            pieceStart = i + 1;
        }
    }
    // The text after the last separator is the final piece; an empty or all-punctuation piece,
    // such as one after a trailing comma, gives nothing.
    addPiece(pieceStart, line.size());
}

std::vector<Equivalent> kyrgyzEquivalents(QStringView line)
{
    std::vector<Equivalent> result;
    forEachKyrgyzEquivalent(line, [&](Equivalent&& equivalent) { result.push_back(std::move(equivalent)); });
    return result;
}

ReverseList::ReverseList(const dictionary::Dictionary& dictionary, const Collation& kyrgyz) : m_collation(&kyrgyz)
{
    // Every equivalent of every line, in the Russian list's order, with the line it came from.
    const TTntStringList& translations = dictionary.TranslationList();
    // Appends each equivalent of entries [from, to) to found and its source to sources, so that
    // found[i] and sources[i] always describe the same equivalent.
    const auto extract = [&](qsizetype from, qsizetype to, TTntStringList& found, std::vector<Source>& sources) {
        found.reserve((to - from) * 2, 0);
        sources.reserve(size_t(to - from) * 2);
        for (qsizetype e = from; e < to; ++e) {
            const QStringView translation = translations.at(e);
            qsizetype lineStart = 0;
            qint32 line = 0;
            for (;;) {
                // Lines are numbered from 0 and split at kLineBreak; the last line runs to the end
                // of the translation.
                qsizetype lineEnd = translation.indexOf(dictionary::entryline::kLineBreak, lineStart);
                if (lineEnd < 0)
                    lineEnd = translation.size();
                const QStringView text = translation.sliced(lineStart, lineEnd - lineStart);
                forEachKyrgyzEquivalent(text, [&](const Equivalent& equivalent) {
                    // The offset is relative to the line, so lineStart is added to place the
                    // stretch within entry e's whole translation.
                    if (equivalent.joined.isNull())
                        found.appendPart(translations, e, lineStart + equivalent.offset, equivalent.length);
                    else
                        found.append(equivalent.joined);
                    sources.push_back({qint32(e), line});
                });
                if (lineEnd == translation.size())
                    break;
                lineStart = lineEnd + 1;
                ++line;
            }
        }
    };
    // A large dictionary is gone through in two halves on two threads.
    TTntStringList all(kyrgyz);
    std::vector<Source> sources;
    const qsizetype entries = translations.count();
    constexpr qsizetype kParallelFrom = 1 << 15;
    // The split is used only from 32768 entries and only with more than one hardware thread.
    if (entries >= kParallelFrom && std::thread::hardware_concurrency() > 1) {
        TTntStringList second(kyrgyz);
        std::vector<Source> secondSources;
        // The helper fills separate lists with the second half. Appending them after join() gives
        // the same order as a single pass.
        std::thread helper(extract, entries / 2, entries, std::ref(second), std::ref(secondSources));
        extract(0, entries / 2, all, sources);
        helper.join();
        all.appendAll(second);
        sources.insert(sources.end(), secondSources.begin(), secondSources.end());
    } else {
        extract(0, entries, all, sources);
    }

    // In the order of the Kyrgyz alphabet; those equal letter case aside, which the order puts
    // together, are one headword.
    std::vector<bool> alike;
    // The sorted order is a permutation of the equivalents' positions, and alike comes from the
    // same sort.
    std::vector<qint32> order = all.sortedOrder(&alike);
    // Both put in that order first, so that the pass below reads them from start to end.
    all.reorder(order);
    {
        // The sources are permuted the same way, so sources[k] still belongs to all.at(k).
        std::vector<Source> ordered(order.size());
        for (size_t k = 0; k < order.size(); ++k)
            ordered[k] = sources[size_t(order[k])];
        sources = std::move(ordered);
    }
    m_headwords = TTntStringList(kyrgyz);
    m_headwords.reserve(qsizetype(order.size()), 0);
    m_sources.reserve(order.size());
    m_firstSource.reserve(order.size() + 1);
    QStringView previous;
    for (size_t k = 0; k < order.size(); ++k) {
        const QStringView word = all.at(qsizetype(k));
        // A new headword starts unless alike is set and the word also equals the current headword
        // case aside. The first word of a group is the one kept and shown.
        if (!alike[k] || word.compare(previous, Qt::CaseInsensitive) != 0) {
            // m_firstSource starts as {0}. Each later headword pushes the current source count as
            // its own start, so headword i's sources are [m_firstSource[i], m_firstSource[i + 1]).
            if (!m_headwords.isEmpty())
                m_firstSource.push_back(qint32(m_sources.size()));
            m_headwords.appendPart(all, qsizetype(k), 0, word.size());
            previous = word;
        }
        const Source source = sources[k];
        // An entry is listed once under a headword, with the first of its lines that gives it.
        if (m_sources.size() == size_t(m_firstSource.back()) || m_sources.back().entry != source.entry)
            m_sources.push_back(source);
    }
    // The closing bound is pushed here. With no headwords, m_firstSource stays {0} and the letter
    // sections stay none.
    if (!m_headwords.isEmpty()) {
        m_firstSource.push_back(qint32(m_sources.size()));
        m_letters = dictionary::buildLetterSections(m_headwords);
    }
}

std::span<const ReverseList::Source> ReverseList::sourcesOf(qsizetype headword) const
{
    // at() throws for a headword index outside the list.
    const auto from = size_t(m_firstSource.at(size_t(headword)));
    const auto to = size_t(m_firstSource.at(size_t(headword) + 1));
    return std::span(m_sources).subspan(from, to - from);
}

QStringList ReverseList::russianOf(const dictionary::Dictionary& dictionary, qsizetype headword) const
{
    QStringList terms;
    for (const Source& source : sourcesOf(headword)) {
        const QStringView translation = dictionary.TranslationList().at(source.entry);
        // The source's line of the translation.
        qsizetype start = 0;
        // Skips source.line line breaks. If the translation has fewer lines, start becomes -1 and
        // the term is listed without a label.
        for (qint32 line = 0; line < source.line && start >= 0; ++line) {
            start = translation.indexOf(dictionary::entryline::kLineBreak, start);
            if (start >= 0)
                ++start;
        }
        QStringView label;
        if (start >= 0) {
            const qsizetype end = translation.indexOf(dictionary::entryline::kLineBreak, start);
            label = labelOf(translation.sliced(start, (end < 0 ? translation.size() : end) - start));
        }
        const QStringView term = dictionary.TermList().at(source.entry);
        terms.append(label.isEmpty() ? term.toString() : label + u' ' + term);
    }
    return terms;
}

// Two binary searches over the Kyrgyz order: the first finds the first headword not sorting before
// prefix, and the second counts on from there while headwords still begin with prefix. This relies
// on those headwords being contiguous.
std::pair<int, int> ReverseList::block(QStringView prefix) const
{
    const int count = int(m_headwords.count());
    int first = 0;
    for (int length = count; length > 0;) {
        const int half = length / 2;
        if (m_collation->comparePrimaryPrefix(m_headwords.at(first + half), prefix) < 0) {
            first += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    int last = first;
    for (int length = count - first; length > 0;) {
        const int half = length / 2;
        if (m_collation->comparePrimaryPrefix(m_headwords.at(last + half), prefix) == 0) {
            last += half + 1;
            length -= half + 1;
        } else {
            length = half;
        }
    }
    return {first, last};
}

std::pair<int, int> ReverseList::sameLetters(QStringView text) const
{
    const auto [first, last] = block(text);
    int end = first;
    // Headwords equal to text by letters stand first in the block, so the scan stops at the first
    // one that only begins with it.
    while (end < last && m_collation->comparePrimary(m_headwords.at(end), text) == 0)
        ++end;
    return {first, end};
}

int ReverseList::findWhole(QStringView text) const
{
    // Those of the same letters stand first in the block of those that begin with them.
    const auto [first, last] = sameLetters(text);
    for (int k = first; k < last; ++k) {
        // Returns the first headword, in list order, that equals text case aside among those with
        // the same letters.
        if (m_headwords.at(k).compare(text, Qt::CaseInsensitive) == 0)
            return k;
    }
    return -1;
}

int ReverseList::findWholeYoAsYe(QStringView text) const
{
    const char16_t* lower = yeyo::lowerTable();
    const auto [first, last] = sameLetters(text);
    for (int k = first; k < last; ++k) {
        const QStringView headword = m_headwords.at(k);
        bool same = headword.size() == text.size();
        // The yeyo table maps both units to one value, so "еж" matches "ёж" when the lengths are
        // the same.
        for (qsizetype i = 0; same && i < text.size(); ++i)
            same = lower[headword[i].unicode()] == lower[text[i].unicode()];
        if (same)
            return k;
    }
    return -1;
}

int ReverseList::narrow(int c, int d, QStringView n) const
{
    // The longest beginning of n, of two letters at least, that a headword of c..d shares.
    for (qsizetype p = n.size(); p >= 2; --p) {
        const auto [first, last] = block(n.first(p));
        const int lowest = std::max(first, c);
        if (lowest < last && lowest <= d)
            return lowest;
    }
    return c;
}

Result ReverseList::lookUp(QStringView typed) const
{
    return lookup::lookUp(
        typed, m_headwords, m_letters, [this](QStringView text) { return findWhole(text); },
        [this](int c, int d, QStringView n) { return narrow(c, d, n); },
        [this](QStringView text) { return findWholeYoAsYe(text); });
}

} // namespace lookup
