// Laying out the units of the text, the view's place in it, and the positions on the screen. The
// units themselves and their heights, estimated by groups, are in richunits.cpp.

#include "platform/widgets/richlayout.h"

#include <QFontMetricsF>
#include <QTextCharFormat>
#include <QTextLine>

#include <algorithm>
#include <cmath>

namespace {

// Laid out units kept beyond what is shown: enough for several screens.
constexpr size_t kCacheSize = 2000;

int lineHeight(const QTextLine& line)
{
    // Rounding up to whole pixels lets unit heights and scroll positions add up exactly as
    // integers.
    return int(std::ceil(line.height()));
}

} // namespace

RichLayout::RichLayout(const RichText& text) : m_text(text)
{}

RichLayout::~RichLayout() = default;

bool RichLayout::setGeometry(const QFont& font, int width, bool wrap, double dpiX)
{
    // Answers whether the layout was thrown away. Without wrap the lines do not depend on the
    // width, so a new width alone is only recorded.
    const bool widthOnly = m_configured && font == m_font && wrap == m_wrap && dpiX == m_dpiX;
    if (widthOnly && (width == m_viewWidth || !m_wrap)) {
        m_viewWidth = width; // lines without wrap do not depend on the width
        return false;
    }
    m_configured = true;
    m_viewWidth = width;
    m_font = font;
    m_wrap = wrap;
    m_dpiX = dpiX;
    // The line height comes from laying out a single "x" with the leading included, as every
    // laid-out line has it.
    QTextLayout probe(QStringLiteral("x"), m_font);
    probe.beginLayout();
    QTextLine line = probe.createLine();
    line.setLeadingIncluded(true);
    probe.endLayout();
    m_lineHeight = lineHeight(line);
    m_charWidth = QFontMetricsF(m_font).averageCharWidth();

    // The paragraph at the top stays there.
    const int paragraph = m_groups.count() > 0 ? unit(m_top.unit).paragraph : 0;
    // Unit 0 with a negative offset means the view shows the document's start with its margin. It
    // is kept by leaving m_top as reset() sets it.
    const bool atStart = m_top.unit == 0 && m_top.offset < 0;
    reset();
    if (!atStart)
        placeTop(firstUnitOf(std::min(paragraph, m_text.paragraphCount() - 1)), 0);
    return true;
}

void RichLayout::reset()
{
    m_syncedParagraphs = 0;
    m_groups.clear();
    m_pieces = {};
    m_openedUnits = 0;
    m_long.clear();
    m_cache.clear();
    m_top = {};
    m_width = 0;
}

double RichLayout::lineX(const Unit& unit, bool firstLine) const
{
    // The paragraph offset moves the text right of the bullet; without a bullet it indents the
    // lines after the first.
    const RichText::Paragraph& paragraph = m_text.paragraph(unit.paragraph);
    const double offset = twipsToPixels(paragraph.offsetTwips);
    // Only the first line of a paragraph's first unit, in a paragraph without a bullet, starts at
    // 0. Every other line starts at the offset.
    return firstLine && unit.first && !paragraph.bullet ? 0.0 : offset;
}

// The returned reference points into m_cache. It stays valid until trim() or reset() empties the
// cache.
const QTextLayout& RichLayout::layout(int u)
{
    sync();
    if (const auto found = m_cache.find(u); found != m_cache.end())
        return *found->second;
    const Unit piece = unit(u);
    auto layout = std::make_unique<QTextLayout>(
        m_text.paragraphText(piece.paragraph).sliced(piece.from, piece.to - piece.from).toString(), m_font);
    QTextOption option;
    option.setWrapMode(m_wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout->setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    for (const RichText::Span& span : m_text.spans(piece.paragraph, piece.from, piece.to)) {
        const RichText::Format& format = *span.format;
        QTextCharFormat look;
        if (format.bold)
            look.setFontWeight(QFont::Bold);
        if (format.italic)
            look.setFontItalic(true);
        if (format.underline)
            look.setFontUnderline(true);
        if (format.strikeOut)
            look.setFontStrikeOut(true);
        if (!format.autoColor)
            look.setForeground(format.color);
        if (format.background.isValid())
            look.setBackground(format.background);
        // Spans with the default look add no range. Each range's start is made relative to the
        // unit's first character.
        if (!look.properties().isEmpty())
            formats.append({int(span.from - piece.from), int(span.length), look});
    }
    layout->setFormats(formats);

    layout->beginLayout();
    int y = 0;
    for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
        const double x = lineX(piece, y == 0);
        line.setLeadingIncluded(true);
        // At least 1 pixel, so even a view narrower than its margins lays out every line.
        line.setLineWidth(std::max(m_viewWidth - 2 * kMargin - x, 1.0));
        line.setPosition(QPointF(x, y));
        y += lineHeight(line);
        m_width = std::max(m_width, int(std::ceil(x + line.naturalTextWidth())));
    }
    layout->endLayout();
    const auto [group, index] = locate(u);
    Piece& laid = m_pieces[size_t(group)][size_t(index)];
    // The unit's estimated height in its group is replaced by its true height. An estimate of 40
    // with a true height of 57 grows the group by 17. On a second layout of the same unit,
    // laid.height is already true and nothing changes.
    m_groups.set(group, m_groups.height(group) + y - laid.height);
    laid = {y, true};
    return *m_cache.emplace(u, std::move(layout)).first->second;
}

void RichLayout::trim()
{
    // Past the limit every laid-out unit is dropped at once. Their true heights stay recorded in
    // the groups.
    if (m_cache.size() > kCacheSize)
        m_cache.clear();
}

int RichLayout::lineAt(const QTextLayout& layout, double y) const
{
    int line = 0;
    while (line + 1 < layout.lineCount() && layout.lineAt(line + 1).y() <= y)
        ++line;
    return line;
}

qsizetype RichLayout::pointedAt(QPointF point, bool character)
{
    const int u = unitAtY(qint64(std::floor(point.y())));
    const QTextLayout& laid = layout(u);
    const QTextLine line = laid.lineAt(lineAt(laid, point.y() - top(u)));
    const Unit piece = unit(u);
    const double x = point.x() - kMargin;
    int offset = line.xToCursor(x, QTextLine::CursorBetweenCharacters);
    // The nearest place between characters right of the point ends the character under it.
    // (QTextLine::CursorOnCharacter answers by half a character off.)
    if (character && offset > line.textStart() && line.cursorToX(offset) > x)
        offset = laid.previousCursorPosition(offset);
    return m_text.paragraphStart(piece.paragraph) + piece.from + offset;
}

RichLayout::LinePlace RichLayout::linePlace(qsizetype position)
{
    const int u = unitOf(position);
    const QTextLayout& laid = layout(u);
    const Unit piece = unit(u);
    const int offset = int(position - m_text.paragraphStart(piece.paragraph) - piece.from);
    QTextLine line = laid.lineForTextPosition(offset);
    if (!line.isValid())
        line = laid.lineAt(laid.lineCount() - 1);
    return {u, offset, line};
}

QRectF RichLayout::caretRect(qsizetype position)
{
    const LinePlace place = linePlace(position);
    const QTextLine& line = place.line;
    // In document coordinates: top(u) is the unit's distance from the document's top. The
    // rectangle is one pixel wide.
    return {kMargin + line.cursorToX(place.offset), double(top(place.unit)) + line.y(), 1.0, double(lineHeight(line))};
}

QRectF RichLayout::characterRect(qsizetype position)
{
    const LinePlace place = linePlace(position);
    const QTextLayout& laid = layout(place.unit);
    const QTextLine& line = place.line;
    const double left = line.cursorToX(place.offset);
    const bool inLine = place.offset < line.textStart() + line.textLength();
    // A position with no character on this line, such as a paragraph's break, gets the width of a
    // space.
    const double right = inLine ? line.cursorToX(laid.nextCursorPosition(place.offset))
                                : left + QFontMetricsF(m_font).horizontalAdvance(u' ');
    // Right-to-left text runs the other way.
    return {kMargin + std::min(left, right), double(top(place.unit)) + line.y(), std::abs(right - left),
            double(lineHeight(line))};
}

std::pair<qsizetype, qsizetype> RichLayout::lineSpan(qsizetype position)
{
    const LinePlace place = linePlace(position);
    const Unit piece = unit(place.unit);
    const qsizetype start = m_text.paragraphStart(piece.paragraph) + piece.from + place.line.textStart();
    // This is the screen line as laid out, including the space where a wrapped line breaks.
    return {start, start + place.line.textLength()};
}

qint64 RichLayout::scrollY()
{
    sync();
    return top(m_top.unit) + m_top.offset;
}

qint64 RichLayout::maxScrollY()
{
    return std::max<qint64>(documentHeight() - m_viewHeight, 0);
}

void RichLayout::placeTop(int u, qint64 offset)
{
    // The first line goes right to the top, the document's margin included.
    m_top = u == 0 && offset <= 0 ? Top{} : Top{u, offset};
}

void RichLayout::setScrollY(qint64 y)
{
    // Heights below are partly estimates, so a scroll to or past the maximum pins the last line to
    // the bottom rather than trusting the number.
    if (y > 0 && y >= maxScrollY()) {
        showEnd();
        return;
    }
    const int u = unitAtY(y);
    placeTop(u, y - top(u));
    settle();
}

void RichLayout::settle()
{
    sync();
    // The top unit's true height may leave the place past its end.
    layout(m_top.unit);
    // A unit's true height can be smaller than its estimate. In that case the offset runs past the
    // unit's end and moves into the units after it.
    while (m_top.offset >= height(m_top.unit) && m_top.unit + 1 < unitCount()) {
        m_top.offset -= height(m_top.unit);
        layout(++m_top.unit);
    }
    qint64 covered = height(m_top.unit) - m_top.offset;
    // Every unit that the view shows is laid out, so its true height is known.
    for (int u = m_top.unit + 1; covered < m_viewHeight && u < unitCount(); ++u) {
        layout(u);
        covered += height(u);
    }
    // Content that ends more than the margin above the view's bottom is pulled down to it, unless
    // the view already shows the document's start.
    if (covered + kMargin < m_viewHeight && m_top.offset > -kMargin)
        showEnd();
}

void RichLayout::showEnd()
{
    const qint64 wanted = m_viewHeight - kMargin; // from the view's top to the end of the last unit
    int u = unitCount() - 1;
    qint64 covered = 0;
    // Units are laid out from the last one backwards until they fill the view less the margin. If
    // even unit 0 is not enough, covered - wanted is negative, and placeTop() treats that as the
    // document's start.
    for (;; --u) {
        layout(u);
        covered += height(u);
        if (covered >= wanted || u == 0)
            break;
    }
    placeTop(u, covered - wanted);
}

void RichLayout::scrollLines(qint64 lines)
{
    settle();
    // Without wrap, each line is a paragraph, so the top moves by whole paragraphs, clamped to the
    // first and the last.
    if (!m_wrap) {
        const qint64 target =
            std::clamp<qint64>(qint64(unit(m_top.unit).paragraph) + lines, 0, m_text.paragraphCount() - 1);
        placeTop(firstUnitOf(int(target)), 0);
        settle();
        return;
    }
    // Step over the lines on the screen, a whole unit at a time where possible.
    int u = m_top.unit;
    // A negative offset (the top margin) counts as the unit's first line.
    int line = lineAt(layout(u), double(std::max<qint64>(m_top.offset, 0)));
    for (qint64 remaining = lines; remaining != 0;) {
        const int count = layout(u).lineCount();
        if (remaining > 0) {
            const int after = count - 1 - line;
            if (remaining <= after || u + 1 == unitCount()) {
                line += int(std::min<qint64>(remaining, after));
                break;
            }
            remaining -= after + 1;
            ++u;
            line = 0;
        } else {
            if (-remaining <= line || u == 0) {
                line = int(std::max<qint64>(line + remaining, 0));
                break;
            }
            remaining += line + 1;
            --u;
            line = layout(u).lineCount() - 1;
        }
    }
    placeTop(u, qint64(layout(u).lineAt(line).y()));
    settle();
}

void RichLayout::reveal(qsizetype position)
{
    settle();
    const auto [u, offset, line] = linePlace(position);
    const qint64 lineTop = qint64(line.y());
    const qint64 lineBottom = lineTop + lineHeight(line);
    if (u < m_top.unit || (u == m_top.unit && lineTop < m_top.offset)) {
        // A line above the view goes to the view's top. The document's first line goes with its
        // margin.
        placeTop(u, line.lineNumber() == 0 && u == 0 ? 0 : lineTop);
        settle();
        return;
    }
    // Below the view: the line goes to the view's bottom, with the units above it laid out; the
    // last line with the document's margin.
    if (top(u) + lineBottom - scrollY() <= m_viewHeight)
        return;
    // The document's last line goes to the bottom with the margin below it.
    if (u + 1 == unitCount() && line.lineNumber() + 1 == layout(u).lineCount()) {
        showEnd();
        return;
    }
    int v = u;
    qint64 covered = lineBottom;
    // The units above the line are laid out until their true heights fill the view. With a line
    // bottom of 120 and units above of 250 and 200 in a view of 500, covered is 570, and the top
    // is two units up at offset 70.
    while (covered < m_viewHeight && v > 0) {
        layout(--v);
        covered += height(v);
    }
    placeTop(v, covered - m_viewHeight);
    settle();
}

int RichLayout::topParagraph()
{
    // settle() first, so that m_top stands on a unit that the view really shows.
    settle();
    return unit(m_top.unit).paragraph;
}
