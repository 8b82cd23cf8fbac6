// The rich text view's answers to the user: selecting with the mouse and the keyboard, copying,
// and the context menu. As in a read-only text view, the caret moves with the keys but is not
// drawn.

#include "platform/widgets/tntrichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyleHints>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// The word around a position of a paragraph's text, as a double click selects it.
std::pair<qsizetype, qsizetype> wordAround(QStringView text, qsizetype offset)
{
    // Word boundaries follow Unicode's rules. For "hello world" at offset 2, the boundary before
    // is 0 and the one after is 5, so [0, 5) is returned. At offset 5, which is already a
    // boundary, start stays at 5 and the result is the space, [5, 6).
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text.data(), text.size());
    finder.setPosition(offset);
    qsizetype start = finder.isAtBoundary() ? offset : finder.toPreviousBoundary();
    finder.setPosition(offset);
    qsizetype end = finder.toNextBoundary();
    // A finder with no boundary in that direction answers -1, so the edges of the paragraph's text
    // stand in.
    if (start < 0)
        start = 0;
    if (end < 0)
        end = text.size();
    return {start, end};
}

} // namespace

void TTntRichEdit::setCaret(qsizetype position, bool extend)
{
    position = std::clamp<qsizetype>(position, 0, m_text.endPosition());
    // m_preferredX comes out of this function as it went in, whatever select() does with it.
    // keyPressEvent sets it afterwards.
    const double preferredX = m_preferredX;
    select(extend ? m_anchor : position, position);
    m_preferredX = preferredX;
    revealCaret();
    m_revealPending = false;
    updateScrollBars();
    viewport()->update();
}

// Answers the position that a move from the caret would reach. It changes nothing, except that the
// page moves scroll the layout first.
qsizetype TTntRichEdit::moved(Move move)
{
    const qsizetype end = m_text.endPosition();
    const int u = m_layout.unitOf(m_position);
    const QTextLayout& layout = m_layout.layout(u);
    const RichLayout::Unit unit = m_layout.unit(u);
    // The document position of the unit's first character. The offset and the length count within
    // the unit's own QTextLayout.
    const qsizetype start = m_text.paragraphStart(unit.paragraph) + unit.from;
    const int offset = int(m_position - start);
    const int length = int(unit.to - unit.from);
    const QRectF caret = m_layout.caretRect(m_position);
    // The column that vertical moves aim at: the one kept from earlier up and down moves, else the
    // caret's own left edge.
    const double x = m_preferredX >= 0 ? m_preferredX : caret.left();
    QTextLine line = layout.lineForTextPosition(offset);
    // An offset past the layout's last line falls back to the last line, so line is always valid
    // below.
    if (!line.isValid())
        line = layout.lineAt(layout.lineCount() - 1);

    switch (move) {
    case Move::NextChar:
        // Inside the unit the layout's cursor positions step over whole grapheme clusters. At the
        // unit's end one position is stepped, across the paragraph's "\n" or into the next unit,
        // and it stops at the end of the text.
        return offset < length ? start + layout.nextCursorPosition(offset) : std::min(m_position + 1, end);
    case Move::PreviousChar:
        return offset > 0 ? start + layout.previousCursorPosition(offset) : std::max<qsizetype>(m_position - 1, 0);
    case Move::NextWord:
        return offset < length ? start + layout.nextCursorPosition(offset, QTextLayout::SkipWords)
                               : std::min(m_position + 1, end);
    case Move::PreviousWord:
        return offset > 0 ? start + layout.previousCursorPosition(offset, QTextLayout::SkipWords)
                          : std::max<qsizetype>(m_position - 1, 0);
    case Move::NextLine:
        // The caret already stands on the last line of the document.
        if (caret.bottom() >= m_layout.documentHeight() - RichLayout::kMargin)
            return m_position;
        // One pixel below the caret lands on the next screen line, in whichever unit holds it.
        return m_layout.positionAt(QPointF(x, caret.bottom() + 1));
    case Move::PreviousLine:
        if (caret.top() <= RichLayout::kMargin)
            return m_position;
        return m_layout.positionAt(QPointF(x, caret.top() - 1));
    case Move::StartOfLine:
        return start + line.textStart();
    case Move::EndOfLine: {
        // For "hello " wrapped before "world", textStart is 0 and textLength is 6. The end becomes
        // 5, so the caret stays on this line rather than landing on the next line's start.
        int lineEnd = line.textStart() + line.textLength();
        // A wrapped line ends before the space where it wraps.
        if (line.lineNumber() + 1 < layout.lineCount() && lineEnd > line.textStart() &&
            layout.text().at(lineEnd - 1).isSpace())
            --lineEnd;
        return start + lineEnd;
    }
    case Move::NextPage:
    case Move::PreviousPage: {
        // The view scrolls by one viewport height, and the caret moves by the same amount from its
        // own top. It is held at 0 going up.
        const int page = viewport()->height() * (move == Move::NextPage ? 1 : -1);
        m_layout.setScrollY(m_layout.scrollY() + page);
        return m_layout.positionAt(QPointF(x, std::max(caret.top() + page, 0.0)));
    }
    case Move::StartOfDocument:
        return 0;
    case Move::EndOfDocument:
        return end;
    }
    return m_position;
}

void TTntRichEdit::keyPressEvent(QKeyEvent* event)
{
    // sync() runs first here and in every mouse handler, before any position or layout is read.
    sync();
    // Copy and select-all are checked before the move bindings, so a platform that binds them to
    // keys also used for moves still copies or selects.
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    // Only Return or Enter with no modifier activates the paragraph. The keypad's Enter carries
    // Qt::KeypadModifier, so that bit is masked out.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        Q_EMIT paragraphActivated(m_text.paragraphAt(m_position));
        return;
    }
    struct Binding
    {
        QKeySequence::StandardKey go;
        QKeySequence::StandardKey extend;
        Move move;
    };
    static const Binding bindings[] = {
        {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, Move::NextChar},
        {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, Move::PreviousChar},
        {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, Move::NextWord},
        {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, Move::PreviousWord},
        {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, Move::NextLine},
        {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, Move::PreviousLine},
        {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, Move::StartOfLine},
        {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, Move::EndOfLine},
        {QKeySequence::MoveToNextPage, QKeySequence::SelectNextPage, Move::NextPage},
        {QKeySequence::MoveToPreviousPage, QKeySequence::SelectPreviousPage, Move::PreviousPage},
        {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, Move::StartOfDocument},
        {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, Move::EndOfDocument},
    };
    for (const Binding& binding : bindings) {
        // The selecting sequence is checked first. A key that matches it extends from the anchor;
        // a key matching only the plain sequence collapses the selection to the new caret.
        const bool extend = event->matches(binding.extend);
        if (!extend && !event->matches(binding.go))
            continue;
        const bool vertical = binding.move == Move::NextLine || binding.move == Move::PreviousLine ||
                              binding.move == Move::NextPage || binding.move == Move::PreviousPage;
        // Moving up and down keeps to the column where it started.
        const double x = vertical ? (m_preferredX >= 0 ? m_preferredX : m_layout.caretRect(m_position).left()) : -1;
        setCaret(moved(binding.move), extend);
        m_preferredX = x;
        return;
    }
    // Keys that are not bound go to the scroll area.
    QAbstractScrollArea::keyPressEvent(event);
}

void TTntRichEdit::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    sync();
    const qsizetype position = positionAt(event->position().toPoint());
    // m_tripleClick runs only for the double-click interval after a double click, so a press
    // within it is the third click.
    if (m_tripleClick.isActive()) {
        // A third click selects the paragraph.
        const int paragraph = m_text.paragraphAt(position);
        const qsizetype start = m_text.paragraphStart(paragraph);
        // The paragraph's break is included. The min() stops at the end of the text for the last
        // paragraph: a paragraph at 10 of length 5 selects [10, 16), or [10, 15) if 15 is the end.
        select(start, std::min(start + m_text.paragraphLength(paragraph) + 1, m_text.endPosition()));
        m_revealPending = false;
        return;
    }
    // A plain press ends the word-by-word mode of an earlier double click. Shift extends from the
    // existing anchor.
    m_wordSelection.reset();
    setCaret(position, event->modifiers() & Qt::ShiftModifier);
    m_selecting = true;
}

void TTntRichEdit::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    sync();
    const qsizetype position = positionAt(event->position().toPoint());
    const int paragraph = m_text.paragraphAt(position);
    const qsizetype start = m_text.paragraphStart(paragraph);
    const auto [from, to] = wordAround(m_text.paragraphText(paragraph), position - start);
    // This word is kept as the fixed part while dragging.
    m_wordSelection = {start + from, start + to};
    select(start + from, start + to);
    m_revealPending = false;
    m_selecting = true;
    m_tripleClick.start(QGuiApplication::styleHints()->mouseDoubleClickInterval(), this);
}

void TTntRichEdit::mouseMoveEvent(QMouseEvent* event)
{
    if (!m_selecting || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint point = event->position().toPoint();
    // The pointer is past the view, so the selection scrolls on its own every 50 ms (see
    // timerEvent). Restarting the timer on each move is harmless.
    if (!viewport()->rect().contains(point))
        m_autoScroll.start(50, this);
    else
        m_autoScroll.stop();
    const qsizetype position = positionAt(point);
    if (!m_wordSelection) {
        setCaret(position, true);
        return;
    }
    // Dragging after a double click selects whole words.
    const int paragraph = m_text.paragraphAt(position);
    const qsizetype start = m_text.paragraphStart(paragraph);
    const auto [from, to] = wordAround(m_text.paragraphText(paragraph), position - start);
    // With the double-clicked word at [20, 25), dragging to the word [5, 10) selects from 25 back
    // to 5. Dragging to [28, 33) selects 20 to 33. Inside the original word it selects the word
    // itself, as max() keeps its end.
    if (position < m_wordSelection->first)
        select(m_wordSelection->second, start + from);
    else
        select(m_wordSelection->first, std::max(start + to, m_wordSelection->second));
    revealCaret();
    m_revealPending = false;
    updateScrollBars();
}

void TTntRichEdit::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_selecting)
        return;
    m_selecting = false;
    m_autoScroll.stop();
    // A click without dragging selects nothing. It activates the paragraph, as Return does.
    if (m_anchor == m_position) {
        Q_EMIT paragraphActivated(m_text.paragraphAt(m_position));
        return;
    }
    // selText() counts each break as CR LF, so it is turned into LF before going to the primary
    // selection. This is done only on systems that have one.
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard->supportsSelection())
        clipboard->setText(selText().replace(QLatin1StringView("\r\n"), QLatin1StringView("\n")),
                           QClipboard::Selection);
}

void TTntRichEdit::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu(this);
    // The "QWidgetTextControl" context takes the wording and translations of Qt's own text
    // widgets.
    QAction* copying =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"), this, &TTntRichEdit::copy);
    copying->setShortcut(QKeySequence::Copy);
    copying->setEnabled(m_anchor != m_position);
    menu.addSeparator();
    QAction* all =
        menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this, &TTntRichEdit::selectAll);
    all->setShortcut(QKeySequence::SelectAll);
    all->setEnabled(m_text.endPosition() > 0);
    menu.exec(event->globalPos());
}

void TTntRichEdit::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_autoScroll.timerId()) {
        // Selecting past the edge of the view scrolls it, the faster the further.
        const QPoint point = viewport()->mapFromGlobal(QCursor::pos());
        const int below = point.y() - viewport()->height();
        // The step is how far the pointer is past the edge. For example, 30 pixels below the
        // bottom scrolls 30 pixels down per tick; above the top, y is negative and scrolls up.
        const int step = point.y() < 0 ? point.y() : below > 0 ? below : 0;
        sync();
        m_layout.setScrollY(m_layout.scrollY() + step);
        setCaret(positionAt(point), true);
    } else if (event->timerId() == m_tripleClick.timerId()) {
        // Once the interval is over, the next press is an ordinary click.
        m_tripleClick.stop();
    } else {
        QAbstractScrollArea::timerEvent(event);
    }
}
