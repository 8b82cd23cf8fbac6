/*
 * Keeps the rich text flat: characters are appended to the last of a list of large string chunks,
 * a deque of paragraphs records where each paragraph's text starts, and a deque of format runs
 * points by index into a small table of distinct formats. append splits incoming text at CR, LF
 * and CR LF, sending each piece through appendText and each break through startParagraph, which
 * also records finished long paragraphs and opens a new chunk once the current one is full.
 * Reading goes the other way: paragraphAt and positionOf binary-search the paragraph starts,
 * paragraphText finds a chunk by its start, and runAt finds a position's run. changeFormat splits
 * runs at both ends, rewrites the formats between and merges equal neighbours again.
 */
#include "platform/widgets/richtext.h"

#include <algorithm>

RichText::RichText()
{
    clear();
}

void RichText::clear()
{
    // Fresh containers rather than cleared ones: a view of a million results gives its memory back.
    m_chunks = {QString()};
    m_chunkStarts = {0};
    m_length = 0;
    m_paragraphs = {Paragraph{}};
    m_formats = {Format{}};
    // Run 0 starts at position 0 and stays first: splitAt only inserts after an existing run, and
    // runAt steps back one from an upper bound, which relies on it.
    m_runs = {Run{0, 0}};
    m_long = {};
}

QStringView RichText::paragraphText(int p) const
{
    // The chunk is the last one whose start is at or before textStart: for chunk starts {0,
    // 1048600} and textStart 1048700, upper_bound gives index 2 and one back is chunk 1, offset
    // 100. A paragraph never spans chunks, so one slice holds all of it.
    const qsizetype start = m_paragraphs[size_t(p)].textStart;
    const size_t chunk =
        size_t(std::upper_bound(m_chunkStarts.begin(), m_chunkStarts.end(), start) - m_chunkStarts.begin()) - 1;
    return QStringView(m_chunks[chunk]).sliced(start - m_chunkStarts[chunk], textEnd(p) - start);
}

std::vector<int> RichText::longParagraphs(int from) const
{
    // m_long is sorted because startParagraph pushes paragraphs in order. It never holds the last
    // paragraph, which is therefore judged by its current length.
    std::vector<int> result(std::lower_bound(m_long.begin(), m_long.end(), from), m_long.end());
    const int last = paragraphCount() - 1;
    if (last >= from && paragraphLength(last) > kLongLength)
        result.push_back(last);
    return result;
}

int RichText::paragraphAt(qsizetype position) const
{
    // Most questions are about the last paragraphs, where the text grows.
    const int count = paragraphCount();
    // Paragraph starts only grow, so the newest of the last four that starts at or before the
    // position holds it. If none does, the answer lies below count - 4, which is why the search
    // below ends at count - 5.
    for (int p = count - 1; p >= std::max(count - 4, 0); --p) {
        if (paragraphStart(p) <= position)
            return p;
    }
    int low = 0;
    int high = std::max(count - 5, 0);
    while (low < high) {
        // Rounding the middle up lets low = middle always make progress; the search ends on the
        // last paragraph whose start is at or before the position.
        const int middle = low + (high - low + 1) / 2;
        if (paragraphStart(middle) <= position)
            low = middle;
        else
            high = middle - 1;
    }
    return low;
}

qsizetype RichText::positionOf(qsizetype crlfPosition) const
{
    // A paragraph's CR-LF start is its textStart plus two per earlier break. For "ab", break, "c"
    // these starts are 0 and 4: c = 2 (CR) and c = 3 (LF) both land in paragraph 0 with an offset
    // capped at 2, giving position 2; c = 4 gives 3 + 0 = 3.
    const qsizetype c = std::clamp<qsizetype>(crlfPosition, 0, crlfLength());
    // Paragraph p starts at CR-LF position textStart + 2p.
    int low = 0;
    int high = paragraphCount() - 1;
    while (low < high) {
        const int middle = low + (high - low + 1) / 2;
        if (m_paragraphs[size_t(middle)].textStart + 2 * qsizetype(middle) <= c)
            low = middle;
        else
            high = middle - 1;
    }
    // Past the paragraph's text is its break: between the CR and the LF is the end of the text.
    return paragraphStart(low) +
           std::min(c - m_paragraphs[size_t(low)].textStart - 2 * qsizetype(low), paragraphLength(low));
}

QString RichText::text(qsizetype from, qsizetype to, QStringView lineBreak) const
{
    QString result;
    if (from >= to)
        return result;
    const int first = paragraphAt(from);
    const int last = paragraphAt(to);
    // Each break counted as one position in to - from becomes lineBreak, hence lineBreak.size() -
    // 1 more per paragraph boundary.
    result.reserve(to - from + (last - first) * (lineBreak.size() - 1));
    for (int p = first; p <= last; ++p) {
        const qsizetype start = paragraphStart(p);
        const qsizetype length = paragraphLength(p);
        // a and b clip the range to this paragraph's characters, as offsets from its start.
        const qsizetype a = std::max(from, start) - start;
        const qsizetype b = std::min(to, start + length) - start;
        if (a < b)
            result += paragraphText(p).sliced(a, b - a);
        // A break is added only when the range goes past this paragraph's last character. For
        // "ab", break, "c" from 1 to 4 the result is "b", CR LF, "c"; the last paragraph never
        // adds one.
        if (p < last && to > start + length)
            result += lineBreak;
    }
    return result;
}

int RichText::formatIndex(const Format& format)
{
    // Equal formats never get two indices, so runs can compare formats by index alone.
    const auto found = std::find(m_formats.begin(), m_formats.end(), format);
    if (found != m_formats.end())
        return int(found - m_formats.begin());
    m_formats.push_back(format);
    return int(m_formats.size()) - 1;
}

void RichText::appendRun(qsizetype position, const Format& format)
{
    // Comparing with the last run's format first skips the search in the common case of appending
    // in the same format.
    const int index = m_formats[size_t(m_runs.back().format)] == format ? m_runs.back().format : formatIndex(format);
    if (index == m_runs.back().format)
        return;
    // A run at the current end has no characters yet, so it is given the new format rather than
    // left empty.
    if (m_runs.back().position == position)
        m_runs.back().format = index;
    else
        m_runs.push_back({position, index});
    // Only after that reuse can the run before have the same format: {0:A}, {5:B} with A again at
    // 5 becomes {5:A}, then just {0:A}.
    if (m_runs.size() > 1 && m_runs[m_runs.size() - 2].format == m_runs.back().format)
        m_runs.pop_back();
}

void RichText::appendText(QStringView text)
{
    // Paragraphs end at line breaks only: a paragraph separator stays inside its paragraph as a
    // line separator.
    const qsizetype before = m_chunks.back().size();
    m_chunks.back() += text;
    // Only the characters just appended, from before onwards, are scanned.
    if (text.contains(QChar::ParagraphSeparator)) {
        for (qsizetype i = before; i < m_chunks.back().size(); ++i) {
            if (m_chunks.back()[i] == QChar::ParagraphSeparator)
                m_chunks.back()[i] = QChar::LineSeparator;
        }
    }
    m_length += text.size();
}

void RichText::startParagraph()
{
    // The paragraph being finished can no longer grow, so it is recorded as long here; the new
    // last paragraph stays out of m_long.
    if (paragraphLength(paragraphCount() - 1) > kLongLength)
        m_long.push_back(paragraphCount() - 1);
    // Chunks are started only between paragraphs, so a paragraph stays in one chunk and a chunk
    // can go past kChunkLength by the paragraph that crossed it.
    if (m_chunks.back().size() >= kChunkLength) {
        m_chunks.emplace_back();
        m_chunkStarts.push_back(m_length);
    }
    // The new paragraph copies the previous one's paragraph format, with only textStart changed to
    // the end of all texts so far.
    Paragraph next = m_paragraphs.back();
    next.textStart = m_length;
    m_paragraphs.push_back(next);
}

void RichText::append(QStringView text, const Format& format)
{
    // The run starts at the end before any text, so every character and break appended below takes
    // the format.
    appendRun(endPosition(), format);
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        appendText(text.sliced(start, i - start));
        startParagraph();
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    appendText(text.sliced(start));
}

void RichText::appendBreak(const Format& format)
{
    appendRun(endPosition(), format);
    startParagraph();
}

size_t RichText::runAt(qsizetype position) const
{
    // Finds the last run starting at or before the position; run 0 at position 0 makes this
    // defined for every non-negative position.
    const auto after = std::upper_bound(m_runs.begin(), m_runs.end(), position,
                                        [](qsizetype value, const Run& run) { return value < run.position; });
    return size_t(after - m_runs.begin()) - 1;
}

const RichText::Format& RichText::formatAt(qsizetype position) const
{
    return m_formats[size_t(m_runs[runAt(position)].format)];
}

const RichText::Format& RichText::formatBefore(qsizetype position) const
{
    const int p = paragraphAt(position);
    // Position 0 of an empty text has no break before it, so it takes its own format. In "ab",
    // break, "" position 3 takes the format at 2, the break's.
    if (position == paragraphStart(p) && (paragraphLength(p) > 0 || position == 0))
        return formatAt(position);
    return formatAt(position - 1);
}

size_t RichText::splitAt(qsizetype position)
{
    const size_t run = runAt(position);
    // If a run already starts here, nothing is split; otherwise a copy of the run's format is
    // inserted, so both halves keep their format.
    if (m_runs[run].position == position)
        return run;
    m_runs.insert(m_runs.begin() + qsizetype(run) + 1, Run{position, m_runs[run].format});
    return run + 1;
}

void RichText::changeFormat(qsizetype from, qsizetype to, const std::function<void(Format&)>& change)
{
    // endPosition() + 1 is allowed so that a range can take in the last break, at the end of the
    // text.
    from = std::clamp<qsizetype>(from, 0, endPosition() + 1);
    to = std::clamp<qsizetype>(to, from, endPosition() + 1);
    if (from == to)
        return;
    const size_t first = splitAt(from);
    // Past the end no split is needed: every run from first on changes.
    const size_t end = to > endPosition() ? m_runs.size() : splitAt(to);
    for (size_t run = first; run < end; ++run) {
        Format format = m_formats[size_t(m_runs[run].format)];
        change(format);
        m_runs[run].format = formatIndex(format);
    }
    // Neighbours in the same format become one run again.
    const size_t low = first > 0 ? first - 1 : 0;
    // Only the runs from one before first to one after end can now match a neighbour. Runs {0:A},
    // {3:B}, {6:A}, with 3 to 6 changed to A, compact to {0:A}.
    const size_t high = std::min(end + 1, m_runs.size());
    size_t kept = low;
    for (size_t run = low + 1; run < high; ++run) {
        if (m_runs[run].format != m_runs[kept].format)
            m_runs[++kept] = m_runs[run];
    }
    m_runs.erase(m_runs.begin() + qsizetype(kept) + 1, m_runs.begin() + qsizetype(high));
}

std::vector<RichText::Span> RichText::spans(int p, qsizetype from, qsizetype to) const
{
    std::vector<Span> result;
    const qsizetype start = paragraphStart(p);
    // Runs are walked from the one holding the start of the stretch while they begin before its
    // end, each clipped to the stretch and given as offsets from the paragraph's start.
    for (size_t run = runAt(start + from); run < m_runs.size() && m_runs[run].position < start + to; ++run) {
        const qsizetype a = std::max(m_runs[run].position, start + from);
        const qsizetype b = run + 1 < m_runs.size() ? std::min(m_runs[run + 1].position, start + to) : start + to;
        result.push_back({a - start, b - a, &m_formats[size_t(m_runs[run].format)]});
    }
    return result;
}

void RichText::setParagraphFormat(int first, int last, const std::function<void(Paragraph&)>& change)
{
    for (int p = std::max(first, 0); p <= last && p < paragraphCount(); ++p) {
        // textStart is saved and restored, so the change cannot move a paragraph's text.
        const qsizetype start = m_paragraphs[size_t(p)].textStart;
        change(m_paragraphs[size_t(p)]);
        m_paragraphs[size_t(p)].textStart = start;
    }
}
