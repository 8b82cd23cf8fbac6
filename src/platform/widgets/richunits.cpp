// The units of the text and their heights: long paragraphs cut into units, and the heights kept
// by groups of paragraphs, estimated until the units are laid out (see richlayout.h). The laying
// out itself, the view's place and the positions are in richlayout.cpp.

#include "platform/widgets/richlayout.h"

#include <algorithm>
#include <cmath>

void RichLayout::textChanged(int fromParagraph)
{
    // Only lowers the mark; the next call that syncs cuts and estimates anew from that paragraph
    // on.
    m_syncedParagraphs = std::min(m_syncedParagraphs, fromParagraph);
}

void RichLayout::restyled(int firstParagraph, int lastParagraph)
{
    // Syncing first makes the unit numbers below current.
    sync();
    const int first = firstUnitOf(firstParagraph);
    const int end = lastParagraph + 1 < m_text.paragraphCount() ? firstUnitOf(lastParagraph + 1) : unitCount();
    // Whichever is fewer steps is taken: a walk of the cache when the range has more units than
    // the cache has entries, otherwise one erase per unit.
    if (size_t(end - first) > m_cache.size()) {
        for (auto it = m_cache.begin(); it != m_cache.end();)
            it = it->first >= first && it->first < end ? m_cache.erase(it) : std::next(it);
    } else {
        for (int u = first; u < end; ++u)
            m_cache.erase(u);
    }
    // The heights found stay as estimates until the units are laid out again.
    for (int group = firstParagraph / kGroupSize; group <= lastParagraph / kGroupSize && group < m_groups.count();
         ++group) {
        const int base = firstUnitOfGroup(group);
        std::vector<Piece>& pieces = m_pieces[size_t(group)];
        // Only the pieces of open groups are marked; a closed group has none, so nothing is done
        // for it.
        for (int u = std::max(first, base); u < end && u - base < int(pieces.size()); ++u)
            pieces[size_t(u - base)].laidOut = false;
    }
}

void RichLayout::sync()
{
    const int paragraphs = m_text.paragraphCount();
    // An empty m_groups forces the first build even when no paragraph is marked as changed.
    if (m_syncedParagraphs >= paragraphs && m_groups.count() > 0)
        return;
    // The units of the paragraphs from the first that changed on are made again.
    const int from = m_groups.count() > 0 ? std::min(m_syncedParagraphs, paragraphs - 1) : 0;
    // m_long is sorted by paragraph, so the cuts from `from` on are all at its back.
    while (!m_long.empty() && m_long.back().paragraph >= from)
        m_long.pop_back();
    // Without word wrap every paragraph is one unit, so nothing is cut.
    if (m_wrap) {
        for (const int paragraph : m_text.longParagraphs(from))
            cut(paragraph);
    }
    // The cuts before `from` are unchanged, so firstUnitIn gives its unit number; the cached
    // layouts from there on may now stand for other text and are dropped.
    const int firstUnit = firstUnitIn(from);
    for (auto it = m_cache.begin(); it != m_cache.end();)
        it = it->first >= firstUnit ? m_cache.erase(it) : std::next(it);

    // The group of the first paragraph that changed keeps the heights of the units before it,
    // should it be open; the groups from it on are estimated anew.
    const int group = from / kGroupSize;
    for (size_t g = size_t(group); g < m_pieces.size(); ++g)
        m_openedUnits -= int(m_pieces[g].size());
    std::vector<Piece> kept;
    if (group < int(m_pieces.size()))
        kept.swap(m_pieces[size_t(group)]);
    // The pieces of units before firstUnit belong to unchanged paragraphs. With no long paragraphs
    // and from = 70, group 1 starts at unit 64 and keeps 6 pieces.
    kept.resize(std::min(kept.size(), size_t(firstUnit - firstUnitOfGroup(group))));
    m_groups.truncate(group);
    m_pieces.resize(size_t(group));
    // Rounds up: 130 paragraphs make 3 groups.
    const int groups = (paragraphs + kGroupSize - 1) / kGroupSize;
    std::vector<int> heights;
    heights.reserve(size_t(groups - group));
    for (int g = group; g < groups; ++g)
        heights.push_back(estimateGroup(g));
    m_groups.append(heights);
    m_pieces.resize(size_t(groups));
    m_syncedParagraphs = paragraphs;
    if (!kept.empty()) {
        m_openedUnits += int(kept.size());
        m_pieces[size_t(group)] = std::move(kept);
        // Reopening gives the rest of the group estimates and replaces its estimate just appended
        // with the sum of its pieces.
        open(group);
    }
    // firstUnitIn(paragraphs) is the unit count, so the view's top unit stays inside the text; its
    // offset is left as it was.
    m_top.unit = std::min(m_top.unit, firstUnitIn(paragraphs) - 1);
}

void RichLayout::cut(int paragraph)
{
    const QStringView text = m_text.paragraphText(paragraph);
    LongParagraph cut{paragraph, firstUnitIn(paragraph), {}};
    for (qsizetype from = 0; from < text.size();) {
        cut.starts.push_back(from);
        qsizetype to = std::min(from + kUnitLength, text.size());
        if (to < text.size()) {
            // After the last space in the second half, or else where a character ends.
            qsizetype space = to - 1;
            // The search for a space goes back no further than halfway into the unit. With
            // kUnitLength 4096 and from = 0, a space at 3000 gives to = 3001; with no space, the
            // cut stays at 4096 unless that would split a surrogate pair.
            while (space > from + kUnitLength / 2 && !text[space].isSpace())
                --space;
            if (text[space].isSpace())
                to = space + 1;
            else if (text[to - 1].isHighSurrogate())
                --to;
        }
        from = to;
    }
    m_long.push_back(std::move(cut));
}

int RichLayout::estimate(const Unit& unit) const
{
    if (!m_wrap)
        return m_lineHeight;
    // At least one pixel, so the division below never divides by zero.
    const double width = std::max(m_viewWidth - 2 * kMargin - lineX(unit, false), 1.0);
    // Characters times average width over the line width, rounded up: 1000 characters of width 6
    // on 600 pixels make 10 lines, 140 pixels at a line height of 14.
    const double lines = std::ceil(double(unit.to - unit.from) * m_charWidth / width);
    return int(std::max(lines, 1.0)) * m_lineHeight;
}

int RichLayout::estimateGroup(int group) const
{
    const int first = group * kGroupSize;
    const int end = groupEnd(group);
    const int units = firstUnitIn(end) - firstUnitIn(first);
    if (!m_wrap)
        return units * m_lineHeight;
    // Every unit takes a line at least, and its last line is half full on average.
    const double width = std::max(m_viewWidth - 2 * kMargin, 1);
    // 12800 characters of width 6 on 592 pixels make about 129.7 lines, plus half a line for each
    // of 64 units: 161.7, rounded up to 162.
    const double lines = double(m_text.length(first, end)) * m_charWidth / width + units / 2.0;
    return int(std::max(std::ceil(lines), double(units))) * m_lineHeight;
}

void RichLayout::open(int group)
{
    std::vector<Piece>& pieces = m_pieces[size_t(group)];
    const int base = firstUnitOfGroup(group);
    const int count = firstUnitIn(groupEnd(group)) - base;
    const int before = int(pieces.size());
    // Pieces may already hold the prefix that sync kept; only the units after it get estimates.
    if (before == count)
        return;
    pieces.reserve(size_t(count));
    for (int u = base + before; u < base + count; ++u)
        pieces.push_back({estimate(unit(u)), false});
    m_openedUnits += count - before;
    qint64 height = 0;
    for (const Piece& piece : pieces)
        height += piece.height;
    // From here on the group's height is the sum of its pieces.
    m_groups.set(group, int(height));
}

std::pair<int, int> RichLayout::locate(int u)
{
    sync();
    const int group = unit(u).paragraph / kGroupSize;
    open(group);
    return {group, u - firstUnitOfGroup(group)};
}

int RichLayout::unitCount()
{
    sync();
    return firstUnitIn(m_text.paragraphCount());
}

const RichLayout::LongParagraph* RichLayout::longBefore(int paragraph) const
{
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), paragraph,
                                        [](int p, const LongParagraph& cut) { return p < cut.paragraph; });
    return after == m_long.begin() ? nullptr : &*(after - 1);
}

RichLayout::Unit RichLayout::unit(int u) const
{
    // The last long paragraph whose first unit is at or before u.
    const auto after = std::upper_bound(m_long.begin(), m_long.end(), u,
                                        [](int value, const LongParagraph& cut) { return value < cut.firstUnit; });
    // Before the first cut paragraph, unit and paragraph numbers are the same.
    int paragraph = u;
    if (after != m_long.begin()) {
        const LongParagraph& cut = *(after - 1);
        const int piece = u - cut.firstUnit;
        if (piece < int(cut.starts.size())) {
            const qsizetype to = size_t(piece) + 1 < cut.starts.size() ? cut.starts[size_t(piece) + 1]
                                                                       : m_text.paragraphLength(cut.paragraph);
            return {cut.paragraph, cut.starts[size_t(piece)], to, piece == 0, size_t(piece) + 1 == cut.starts.size()};
        }
        // Past a cut paragraph's pieces, units map one to one onto the next paragraphs: paragraph
        // 5 cut into 3 units from unit 5 makes unit 9 paragraph 5 + (9 - 5 - 3) + 1 = 7.
        paragraph = cut.paragraph + (u - cut.firstUnit - int(cut.starts.size())) + 1;
    }
    return {paragraph, 0, m_text.paragraphLength(paragraph), true, true};
}

int RichLayout::firstUnitOf(int paragraph)
{
    sync();
    return firstUnitIn(paragraph);
}

int RichLayout::firstUnitIn(int paragraph) const
{
    const LongParagraph* cut = longBefore(paragraph);
    if (!cut)
        return paragraph;
    if (cut->paragraph == paragraph)
        return cut->firstUnit;
    // With paragraph 5 cut into 3 units from unit 5, paragraph 7 starts at unit 5 + 3 + 1 = 9.
    return cut->firstUnit + int(cut->starts.size()) + (paragraph - cut->paragraph - 1);
}

int RichLayout::unitOf(qsizetype position)
{
    const int paragraph = m_text.paragraphAt(position);
    const int first = firstUnitOf(paragraph);
    const LongParagraph* cut = longBefore(paragraph);
    if (!cut || cut->paragraph != paragraph)
        return first;
    const qsizetype offset = position - m_text.paragraphStart(paragraph);
    // The unit is the last cut whose start is at or before the offset in the paragraph.
    return first + int(std::upper_bound(cut->starts.begin(), cut->starts.end(), offset) - cut->starts.begin()) - 1;
}

qint64 RichLayout::top(int u)
{
    const auto [group, index] = locate(u);
    // The top margin, the groups above and the units above in this group, which locate has opened.
    qint64 y = kMargin + m_groups.before(group);
    const std::vector<Piece>& pieces = m_pieces[size_t(group)];
    for (int i = 0; i < index; ++i)
        y += pieces[size_t(i)].height;
    return y;
}

int RichLayout::height(int u)
{
    const auto [group, index] = locate(u);
    return m_pieces[size_t(group)][size_t(index)].height;
}

bool RichLayout::isLaidOut(int u)
{
    sync();
    const int group = unit(u).paragraph / kGroupSize;
    const std::vector<Piece>& pieces = m_pieces[size_t(group)];
    // The group is not opened here, so a unit of a closed group reports false.
    const int index = u - firstUnitOfGroup(group);
    return index < int(pieces.size()) && pieces[size_t(index)].laidOut;
}

qint64 RichLayout::documentHeight()
{
    sync();
    return m_groups.total() + 2 * kMargin;
}

int RichLayout::unitAtY(qint64 y)
{
    sync();
    // A y in the top margin counts as the top of the first unit.
    y = std::max<qint64>(y - kMargin, 0);
    // Opening a group leaves the groups before it where they were: y is in it or after it.
    int group = m_groups.itemAt(y);
    // Opening can change a group's height, so the group is looked up again until the one found is
    // open.
    while (m_pieces[size_t(group)].empty()) {
        open(group);
        group = m_groups.itemAt(y);
    }
    qint64 into = y - m_groups.before(group);
    const std::vector<Piece>& pieces = m_pieces[size_t(group)];
    size_t index = 0;
    // The walk stops at the last piece, so a y beyond the group's end lands in its last unit; a y
    // exactly at a unit's bottom belongs to the next.
    while (index + 1 < pieces.size() && into >= pieces[index].height) {
        into -= pieces[index].height;
        ++index;
    }
    return firstUnitOfGroup(group) + int(index);
}
