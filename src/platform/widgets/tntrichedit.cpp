/*
 * Shows a read-only paragraph text (RichText) through a lazily laid-out view (RichLayout) in a
 * scroll area, converting between the program's CR-LF positions and document positions with
 * crlfOf() and positionOf(). Changes to the text go through the append and format functions, which
 * update m_text and then tell m_layout which paragraphs moved or changed style. Scrolling the
 * caret into view is only flagged (m_revealPending); sync() carries it out once painting is
 * enabled, then settles the layout and the scroll bars. Each text change is bracketed by
 * RichEditAccessible::textChanging() and textChanged(), and each selection change is reported with
 * the old anchor and position.
 */
#include "platform/widgets/tntrichedit.h"

#include "platform/widgets/richeditaccessible.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

TTntRichEdit::TTntRichEdit(QWidget* parent) : QAbstractScrollArea(parent), m_layout(m_text)
{
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    verticalScrollBar()->setSingleStep(20);
    horizontalScrollBar()->setSingleStep(20);
    // Also sets the horizontal bar policy and lays out for the first time.
    setWordWrap(true);
    RichEditAccessible::install();
}

TTntRichEdit::~TTntRichEdit() = default;

// Changes.

void TTntRichEdit::Clear()
{
    // textChanging() must run before the text goes, so that it can capture what is about to
    // change; clearContent() alone notifies no one.
    const auto change = RichEditAccessible::textChanging(*this, 0);
    clearContent();
    RichEditAccessible::textChanged(*this, change);
}

void TTntRichEdit::clearContent()
{
    m_text.clear();
    m_layout.reset();
    m_anchor = m_position = 0;
    m_insertion.reset();
    m_revealPending = false;
    viewport()->update();
}

void TTntRichEdit::setText(QStringView text)
{
    const auto change = RichEditAccessible::textChanging(*this, 0);
    clearContent();
    // The caret stays at 0 from clearContent(); the reveal then scrolls back to the top.
    m_text.append(text, RichText::Format{});
    m_layout.textChanged(0);
    m_revealPending = true;
    RichEditAccessible::textChanged(*this, change);
}

QString TTntRichEdit::Text() const
{
    return m_text.text(0, m_text.endPosition());
}

int TTntRichEdit::textLength() const
{
    return int(m_text.crlfLength());
}

int TTntRichEdit::LinesCount() const
{
    const int last = m_text.paragraphCount() - 1;
    // A text that ends with a break has an empty last paragraph, which is not counted:
    // "a\r\nb\r\n" has 3 paragraphs and gives 2.
    return m_text.paragraphCount() - (m_text.paragraphLength(last) == 0 ? 1 : 0);
}

void TTntRichEdit::appendLine(QStringView line, const RichText::Format& format, const RichText::Paragraph* style,
                              std::span<const Mark> marks, const QColor& background)
{
    const auto change = RichEditAccessible::textChanging(*this, m_text.endPosition());
    // The last paragraph before the append is the first one whose layout can change, so it is
    // passed to textChanged() below.
    const int last = m_text.paragraphCount() - 1;
    // Into an empty view, or after a break: the line and a break; else a break and the line.
    const bool fill = m_text.endsWithBreak() || m_text.endPosition() == 0;
    if (!fill)
        m_text.appendBreak(format);
    // The paragraph the line starts in: the old last one when filling, else the one the break
    // above opened.
    const int first = m_text.paragraphCount() - 1;
    RichText::Format marked = format;
    marked.background = background;
    // done is the end of what has been appended so far. Each mark is clamped so it starts no
    // earlier than done and ends inside the line, so overlapping or out-of-range marks never
    // append a character twice. For "abcdef" with marks {1,2} and {4,1}: "a", "bc" marked, "d",
    // "e" marked, then "f".
    qsizetype done = 0;
    for (const Mark& mark : marks) {
        const qsizetype from = std::clamp<qsizetype>(mark.from, done, line.size());
        const qsizetype to = std::clamp<qsizetype>(mark.from + mark.length, from, line.size());
        if (from > done)
            m_text.append(line.sliced(done, from - done), format);
        if (to > from)
            m_text.append(line.sliced(from, to - from), marked);
        done = std::max(done, to);
    }
    // An empty line still goes through one append in the line's format.
    if (done < line.size() || line.isEmpty())
        m_text.append(line.sliced(done), format);
    if (fill)
        m_text.appendBreak(format);
    // The range runs to the current last paragraph, so the empty paragraph that a trailing break
    // opens takes the style too.
    if (style) {
        m_text.setParagraphFormat(first, m_text.paragraphCount() - 1, [style](RichText::Paragraph& paragraph) {
            paragraph.bullet = style->bullet;
            paragraph.offsetTwips = style->offsetTwips;
        });
    }
    m_layout.textChanged(last);
    m_anchor = m_position = m_text.endPosition();
    // Keeping the format as the insertion format makes the next LinesAdd() continue in it.
    m_insertion = format;
    m_revealPending = true;
    viewport()->update();
    RichEditAccessible::textChanged(*this, change);
}

void TTntRichEdit::LinesAdd(QStringView line)
{
    const qsizetype end = m_text.endPosition();
    // The insertion format applies only when the caret sits collapsed at the end; any other
    // selection leaves it out.
    appendLine(line, m_anchor == m_position && m_position == end ? insertionFormat() : m_text.formatBefore(end),
               nullptr);
}

void TTntRichEdit::LinesAddStyled(QStringView line, const ParagraphStyle& style)
{
    LinesAddMarked(line, style, {}, {});
}

void TTntRichEdit::LinesAddMarked(QStringView line, const ParagraphStyle& style, std::span<const Mark> marks,
                                  const QColor& background)
{
    RichText::Format format;
    format.autoColor = !style.color;
    format.color = style.color.value_or(QColor());
    format.bold = style.bold;
    RichText::Paragraph paragraph;
    paragraph.bullet = style.bullet;
    // A bullet gets the minimum bullet offset; a plain line gets none.
    paragraph.offsetTwips = style.bullet ? kBulletOffsetTwips : 0;
    appendLine(line, format, &paragraph, marks, background);
}

int TTntRichEdit::LineIndex(int line) const
{
    if (line == -1)
        line = m_text.paragraphAt(m_position);
    if (line < 0 || line >= m_text.paragraphCount())
        return -1;
    return int(m_text.paragraph(line).textStart + 2 * qsizetype(line));
}

// The selection and formats.

void TTntRichEdit::select(qsizetype anchor, qsizetype position)
{
    // Set even when nothing changes, so that selecting the current selection again still scrolls
    // it into view.
    m_revealPending = true;
    if (anchor == m_anchor && position == m_position)
        return;
    const qsizetype oldAnchor = std::exchange(m_anchor, anchor);
    const qsizetype oldPosition = std::exchange(m_position, position);
    // A moved caret drops any insertion format set through an empty selection, as well as the
    // column that line moves keep.
    m_insertion.reset();
    m_preferredX = -1;
    viewport()->update();
    RichEditAccessible::selectionChanged(*this, oldAnchor, oldPosition);
}

int TTntRichEdit::selStart() const
{
    return int(m_text.crlfOf(std::min(m_anchor, m_position)));
}

void TTntRichEdit::setSelStart(int position)
{
    const qsizetype at = m_text.positionOf(position);
    select(at, at);
}

int TTntRichEdit::selLength() const
{
    return int(m_text.crlfOf(std::max(m_anchor, m_position)) - m_text.crlfOf(std::min(m_anchor, m_position)));
}

void TTntRichEdit::setSelLength(int length)
{
    const qsizetype start = std::min(m_anchor, m_position);
    const qsizetype crlfStart = m_text.crlfOf(start);
    // The selection runs forward from its lower end, so the length is clamped to what lies after
    // it. With crlfLength 10 and start 7, a length of 5 gives 3; a negative length collapses the
    // selection.
    select(start, m_text.positionOf(crlfStart + std::clamp<qsizetype>(length, 0, m_text.crlfLength() - crlfStart)));
}

QString TTntRichEdit::selText() const
{
    return m_text.text(std::min(m_anchor, m_position), std::max(m_anchor, m_position));
}

RichText::Format TTntRichEdit::insertionFormat() const
{
    // Without an explicit insertion format, inserted text continues the character before the
    // caret.
    return m_insertion.value_or(m_text.formatBefore(m_position));
}

void TTntRichEdit::changeSelectionFormat(const std::function<void(RichText::Format&)>& change)
{
    // With nothing selected, only the insertion format changes; the text and its layout stay as
    // they are.
    if (m_anchor == m_position) {
        RichText::Format format = insertionFormat();
        change(format);
        m_insertion = format;
        return;
    }
    const qsizetype from = std::min(m_anchor, m_position);
    const qsizetype to = std::max(m_anchor, m_position);
    m_text.changeFormat(from, to, change);
    // Only the paragraphs from the one holding the start to the one holding the end are restyled.
    m_layout.restyled(m_text.paragraphAt(from), m_text.paragraphAt(to));
    viewport()->update();
}

void TTntRichEdit::setSelColor(const QColor& color)
{
    changeSelectionFormat([&color](RichText::Format& format) {
        format.autoColor = false;
        format.color = color;
    });
}

void TTntRichEdit::setSelAutoColor()
{
    changeSelectionFormat([](RichText::Format& format) {
        format.autoColor = true;
        format.color = QColor();
    });
}

void TTntRichEdit::setSelStyle(int styles)
{
    changeSelectionFormat([styles](RichText::Format& format) {
        // Every flag is assigned, so a style missing from styles is switched off.
        format.bold = styles & Bold;
        format.italic = styles & Italic;
        format.underline = styles & Underline;
        format.strikeOut = styles & StrikeOut;
    });
}

void TTntRichEdit::setSelectedParagraphs(const std::function<void(RichText::Paragraph&)>& change)
{
    // Every paragraph that the selection touches, the one where it ends included.
    const int first = m_text.paragraphAt(std::min(m_anchor, m_position));
    const int last = m_text.paragraphAt(std::max(m_anchor, m_position));
    m_text.setParagraphFormat(first, last, change);
    m_layout.restyled(first, last);
    viewport()->update();
}

void TTntRichEdit::setSelNumbering(Numbering numbering)
{
    setSelectedParagraphs([numbering](RichText::Paragraph& paragraph) {
        paragraph.bullet = numbering == Numbering::Bullet;
        // Removing the bullet also drops the offset, so the paragraph does not keep a hanging
        // indent.
        paragraph.offsetTwips = paragraph.bullet ? std::max(paragraph.offsetTwips, kBulletOffsetTwips) : 0;
    });
}

void TTntRichEdit::setSelParagraphOffsetTwips(int twips)
{
    // Negative offsets become 0.
    setSelectedParagraphs([twips](RichText::Paragraph& paragraph) { paragraph.offsetTwips = std::max(twips, 0); });
}

TTntRichEdit::Numbering TTntRichEdit::numberingAt(int line) const
{
    if (line < 0 || line >= m_text.paragraphCount())
        return Numbering::None;
    return m_text.paragraph(line).bullet ? Numbering::Bullet : Numbering::None;
}

int TTntRichEdit::paragraphOffsetTwips(int line) const
{
    return line < 0 || line >= m_text.paragraphCount() ? 0 : m_text.paragraph(line).offsetTwips;
}

TTntRichEdit::CharFormat TTntRichEdit::charFormatAt(int crlfPosition) const
{
    const qsizetype position = m_text.positionOf(crlfPosition);
    const int paragraph = m_text.paragraphAt(position);
    // The position is in text only if it lies before the paragraph's text end. At the break or the
    // end of the text, the format before it is what inserted text would take.
    const bool inText = position < m_text.paragraphStart(paragraph) + m_text.paragraphLength(paragraph);
    const RichText::Format& format = inText ? m_text.formatAt(position) : m_text.formatBefore(position);
    // For automatic colour, the palette's current text colour is reported, so the value follows
    // palette changes.
    return {format.autoColor, format.autoColor ? palette().color(QPalette::Text) : format.color,
            format.bold,      format.italic,
            format.underline, format.strikeOut,
            format.background};
}

bool TTntRichEdit::WordWrap() const
{
    return m_wrap;
}

void TTntRichEdit::setWordWrap(bool wrap)
{
    m_wrap = wrap;
    // Wrapped lines never exceed the view's width, so the horizontal bar is hidden.
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    relayout();
}

// Scrolling.

void TTntRichEdit::relayout()
{
    // setGeometry() returns true when the layout changed, and only then is a repaint needed.
    if (m_layout.setGeometry(font(), viewport()->width(), m_wrap, logicalDpiX()))
        viewport()->update();
    m_layout.setViewHeight(viewport()->height());
}

void TTntRichEdit::sync()
{
    relayout();
    // While painting is suspended, the pending reveal is kept for a later sync().
    if (!updatesEnabled())
        return;
    // The flag is cleared before revealing, so a reveal happens at most once per request.
    if (std::exchange(m_revealPending, false))
        revealCaret();
    m_layout.settle();
    updateScrollBars();
}

void TTntRichEdit::revealCaret()
{
    reveal(m_position);
}

void TTntRichEdit::reveal(qsizetype position)
{
    m_layout.reveal(position);
    if (m_wrap)
        return;
    const QRectF caret = m_layout.caretRect(position);
    QScrollBar* bar = horizontalScrollBar();
    // The bars are refreshed first so the horizontal range already covers the document width
    // before the value is set.
    updateScrollBars();
    if (caret.left() < bar->value())
        bar->setValue(int(caret.left()) - RichLayout::kMargin);
    else if (caret.right() > bar->value() + viewport()->width())
        bar->setValue(int(std::ceil(caret.right())) - viewport()->width() + RichLayout::kMargin);
}

void TTntRichEdit::updateScrollBars()
{
    // Guards scrollContentsBy(), which setValue() can trigger, from writing the bar's value back
    // into the layout.
    m_settingBars = true;
    QScrollBar* vertical = verticalScrollBar();
    // The layout scrolls in 64-bit values while QScrollBar takes int, so the range and value are
    // capped at INT_MAX.
    vertical->setRange(0, int(std::min<qint64>(m_layout.maxScrollY(), INT_MAX)));
    vertical->setPageStep(viewport()->height());
    vertical->setValue(int(std::min<qint64>(m_layout.scrollY(), INT_MAX)));
    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setRange(0, m_wrap ? 0 : std::max(m_layout.documentWidth() - viewport()->width(), 0));
    horizontal->setPageStep(viewport()->width());
    m_settingBars = false;
}

void TTntRichEdit::scrollContentsBy(int, int dy)
{
    // Horizontal moves need no layout work because painting reads the horizontal bar's value
    // directly. Vertical moves made by updateScrollBars() itself are skipped.
    if (!m_settingBars && dy != 0) {
        relayout();
        m_layout.setScrollY(verticalScrollBar()->value());
        updateScrollBars();
    }
    viewport()->update();
}

void TTntRichEdit::LineScroll(int lines)
{
    // A pending reveal is carried out first, so this scroll applies on top of it. While painting
    // is suspended the reveal is dropped instead, so it cannot later undo this scroll.
    if (updatesEnabled())
        sync();
    else
        m_revealPending = false; // the later request wins
    relayout();
    m_layout.scrollLines(lines);
    if (updatesEnabled())
        updateScrollBars();
}

int TTntRichEdit::firstVisibleLine()
{
    // The pending reveal and layout must be settled before the top paragraph is read.
    sync();
    return m_layout.topParagraph();
}

QPoint TTntRichEdit::posFromChar(int position)
{
    sync();
    const QRectF caret = m_layout.caretRect(m_text.positionOf(position));
    // Content coordinates become viewport coordinates by subtracting both scroll offsets. The
    // vertical difference is taken in 64 bits before narrowing.
    return {int(std::floor(caret.left())) - horizontalScrollBar()->value(),
            int(qint64(std::floor(caret.top())) - m_layout.scrollY())};
}

qsizetype TTntRichEdit::positionAt(QPoint point)
{
    // Inverts posFromChar(): adds the scroll offsets to reach content coordinates. This does not
    // sync; charFromPos() does it first.
    return m_layout.positionAt(
        QPointF(point.x() + horizontalScrollBar()->value(), double(point.y() + m_layout.scrollY())));
}

int TTntRichEdit::charFromPos(QPoint point)
{
    sync();
    return int(m_text.crlfOf(positionAt(point)));
}

int TTntRichEdit::lineFromChar(int position) const
{
    return m_text.paragraphAt(m_text.positionOf(position));
}

void TTntRichEdit::copy() const
{
    if (m_anchor != m_position)
        QGuiApplication::clipboard()->setText(selText().replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")));
}

void TTntRichEdit::selectAll()
{
    select(0, m_text.endPosition());
    // Selecting all does not scroll, because the reveal that select() requested is cancelled.
    m_revealPending = false;
}

// Painting.

void TTntRichEdit::paintEvent(QPaintEvent*)
{
    m_layout.trim(); // before anything is laid out for this paint
    sync();
    QPainter painter(viewport());
    // topUnitY() can be negative when the top unit is partly scrolled off. Units are painted until
    // one starts below the viewport.
    qint64 y = m_layout.topUnitY();
    const double x = RichLayout::kMargin - horizontalScrollBar()->value();
    for (int u = m_layout.topUnit(); u < m_layout.unitCount() && y < viewport()->height(); ++u) {
        paintUnit(painter, u, QPointF(x, double(y)));
        y += m_layout.height(u);
    }
}

void TTntRichEdit::paintUnit(QPainter& painter, int u, QPointF origin)
{
    const QTextLayout& layout = m_layout.layout(u);
    const RichLayout::Unit unit = m_layout.unit(u);
    const qsizetype start = m_text.paragraphStart(unit.paragraph) + unit.from;
    // The selected part of the unit; a selected break shows past the end of the last line.
    const qsizetype end = m_text.paragraphStart(unit.paragraph) + unit.to + (unit.last ? 1 : 0);
    const qsizetype from = std::max(std::min(m_anchor, m_position), start);
    const qsizetype to = std::min(std::max(m_anchor, m_position), end);
    QList<QTextLayout::FormatRange> selections;
    if (from < to) {
        QTextLayout::FormatRange selected;
        // The selection range is relative to the unit's first character.
        selected.start = int(from - start);
        selected.length = int(to - from);
        selected.format.setBackground(palette().brush(QPalette::Highlight));
        selected.format.setForeground(palette().brush(QPalette::HighlightedText));
        selections.append(selected);
    }
    painter.setPen(palette().color(QPalette::Text));
    layout.draw(&painter, origin, selections);

    if (unit.first && m_text.paragraph(unit.paragraph).bullet && layout.lineCount() > 0) {
        // The bullet, in the margin that the paragraph offset leaves left of the first line, in
        // the weight of the break before the paragraph.
        const qsizetype paragraphStart = m_text.paragraphStart(unit.paragraph);
        // The character before the paragraph start is the break ending the previous paragraph; the
        // first paragraph uses position 0 instead.
        const RichText::Format& format = m_text.formatAt(std::max<qsizetype>(paragraphStart - 1, 0));
        QFont font = this->font();
        font.setBold(format.bold);
        painter.setFont(font);
        const QString bullet(QChar(0x2022));
        const QTextLine line = layout.lineAt(0);
        // The bullet sits left of the first line by its own width plus a third of the minimum
        // bullet offset.
        const double x =
            line.x() - QFontMetricsF(font).horizontalAdvance(bullet) - m_layout.twipsToPixels(kBulletOffsetTwips) / 3;
        painter.drawText(origin + QPointF(x, line.y() + line.ascent()), bullet);
    }
}

void TTntRichEdit::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    // Layout and scrolling wait while painting is suspended; the next sync() picks them up.
    if (updatesEnabled())
        sync();
}

void TTntRichEdit::changeEvent(QEvent* event)
{
    QAbstractScrollArea::changeEvent(event);
    // Every change repaints, so automatic colours follow a palette change; only a font change
    // needs a new layout.
    if (event->type() == QEvent::FontChange)
        relayout();
    viewport()->update();
}
