#include "tntrichedit.h"

#include <QAbstractTextDocumentLayout>
#include <QList>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// The block format property that keeps a paragraph's offset, in twips.
constexpr int kParagraphOffsetProperty = QTextFormat::UserProperty + 1;
// A bulleted paragraph carries this property and the view draws its bullet. Bullets as paragraph
// properties cost nothing per paragraph, where lists of Qt's own would each be an object of the
// document and be laid out again as a whole whenever one of their paragraphs changes.
constexpr int kBulletProperty = QTextFormat::UserProperty + 2;

// Calls lineFound for every line of text, which CR LF, a lone CR and a lone LF end.
template <typename Function> void forEachLine(QStringView text, Function lineFound)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lineFound(text.sliced(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    lineFound(text.sliced(start));
}

// QTextCursor::insertText() starts a new block at a few more characters than CR and LF. Inside
// a line they become characters of the same length that stay within the paragraph.
QString paragraphText(QStringView line)
{
    QString text = line.toString();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator)
            c = QChar::LineSeparator;
        else if (c == QChar(0xFDD0) || c == QChar(0xFDD1)) // the frame marks of QTextDocument
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// The text of a document, in which a paragraph break is U+2029, with CR LF for each break.
QString withCrLfBreaks(QString text)
{
    return text.replace(QChar::ParagraphSeparator, QLatin1StringView("\r\n"));
}

// Whether an event works on the laid-out text: input other than the pointer merely passing by.
bool needsLayout(const QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseMove:
        return static_cast<const QMouseEvent*>(event)->buttons() != Qt::NoButton;
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::HoverLeave:
        return false;
    default:
        return event->isInputEvent();
    }
}

int offsetOf(const QTextBlock& block)
{
    return block.blockFormat().intProperty(kParagraphOffsetProperty);
}

bool hasBullet(const QTextBlock& block)
{
    return block.blockFormat().boolProperty(kBulletProperty);
}

} // namespace

TTntRichEdit::TTntRichEdit(QWidget* parent) : QTextEdit(parent)
{
    // The program is the only writer; an undo history would only grow with every line added.
    setUndoRedoEnabled(false);
    // Text is only ever inserted as plain text with explicit formats.
    setAcceptRichText(false);
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setWordWrap(true);
}

TTntRichEdit::~TTntRichEdit()
{
    if (m_deferring) {
        document()->setPageSize(QSizeF(0, 0)); // nothing needs laying out any more
        m_editBlock.endEditBlock();
    }
}

// Deferred changes. Qt lays out the changed paragraphs after every change, which costs tens of
// microseconds even for one short line, and QTextEdit scrolls to its cursor whenever it is
// set. While painting is suspended nothing of that is needed: the document's edit block stays
// open, so that the layout hears of the changes once, and the selection lives in a cursor of
// our own until painting resumes.

void TTntRichEdit::beginChange()
{
    if (m_deferring && updatesEnabled())
        finishDeferring();
    else if (!m_deferring && !updatesEnabled())
        startDeferring();
}

template <typename Change> void TTntRichEdit::withoutLayout(Change change)
{
    QTextDocument* doc = document();
    const QSizeF pageSize = doc->pageSize();
    doc->setPageSize(QSizeF(0, 0)); // the document layout ignores a document without a page
    change();
    doc->setPageSize(pageSize);
}

void TTntRichEdit::startDeferring()
{
    m_deferring = true;
    m_selection = textCursor();
    m_revealSelection = false;
    m_pendingTopBlock.reset();
    m_topBlockWhenDeferred = blockOfFirstVisibleLine(nullptr).blockNumber();
    m_charactersBefore = document()->characterCount();
    m_editBlock = QTextCursor(document());
    m_editBlock.beginEditBlock();
}

void TTntRichEdit::finishDeferring()
{
    if (!m_deferring)
        return;
    m_deferring = false;
    const QTextDocument* doc = document();
    const QTextCursor selected = std::exchange(m_selection, QTextCursor());
    const bool reveal = std::exchange(m_revealSelection, false);
    if (doc->characterCount() - m_charactersBefore > doc->characterCount() / 2) {
        // Mostly new text: let Qt lay it out in steps, so that only what is shown costs now.
        // QTextEdit takes the selection while there is no layout: it looks at the old and the
        // new selection on the screen, and the old one has moved along with the new text.
        const int x = horizontalScrollBar()->value();
        const int y = verticalScrollBar()->value();
        withoutLayout([&] {
            m_editBlock.endEditBlock();
            setTextCursor(selected);
        });
        if (reveal) {
            ensureCursorVisible();
        } else {
            horizontalScrollBar()->setValue(x);
            verticalScrollBar()->setValue(y);
        }
    } else {
        m_editBlock.endEditBlock();
        applySelection(selected, reveal);
    }
    m_editBlock = QTextCursor();
    if (const std::optional<int> top = std::exchange(m_pendingTopBlock, std::nullopt)) {
        const QTextBlock block = document()->findBlockByNumber(*top);
        scrollTo(*top == 0 ? 0 : int(std::ceil(lineTop(block, 0))));
    }
}

bool TTntRichEdit::event(QEvent* event)
{
    if (m_deferring && needsLayout(event))
        finishDeferring();
    return QTextEdit::event(event);
}

bool TTntRichEdit::viewportEvent(QEvent* event)
{
    if (m_deferring && (needsLayout(event) || (event->type() == QEvent::Paint && updatesEnabled()))) {
        finishDeferring();
        // The layout and the scroll position may have changed under this paint.
        if (event->type() == QEvent::Paint)
            viewport()->update();
    }
    return QTextEdit::viewportEvent(event);
}

QTextCursor TTntRichEdit::selection() const
{
    return m_deferring ? m_selection : textCursor();
}

void TTntRichEdit::applySelection(const QTextCursor& cursor, bool reveal)
{
    if (m_deferring) {
        m_selection = cursor;
        m_revealSelection = m_revealSelection || reveal;
        if (reveal)
            m_pendingTopBlock.reset(); // the later request wins
        return;
    }
    if (reveal) {
        setTextCursor(cursor); // scrolls the caret, at the end of the selection, into view
        return;
    }
    const QTextCursor current = textCursor();
    if (current.anchor() == cursor.anchor() && current.position() == cursor.position()) {
        if (!cursor.hasSelection())
            setCurrentCharFormat(cursor.charFormat());
        return;
    }
    const int x = horizontalScrollBar()->value();
    const int y = verticalScrollBar()->value();
    setTextCursor(cursor);
    horizontalScrollBar()->setValue(x);
    verticalScrollBar()->setValue(y);
}

void TTntRichEdit::Clear()
{
    beginChange();
    QTextDocument* doc = document();
    if (m_deferring) {
        // Clearing drops everything; the edit block starts again on the empty document.
        withoutLayout([&] {
            m_editBlock.endEditBlock();
            doc->clear();
        });
        m_editBlock.beginEditBlock();
        m_charactersBefore = doc->characterCount();
    } else {
        // Clearing the document drops its formats and lists, and resets the insertion format
        // of every cursor on it.
        doc->clear();
    }
    applySelection(QTextCursor(doc), true);
}

void TTntRichEdit::setText(QStringView text)
{
    Clear();
    auto insert = [&] {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        insertParagraphs(cursor, text, QTextCharFormat(), false);
        cursor.endEditBlock();
    };
    if (m_deferring)
        insert();
    else
        withoutLayout(insert); // a long text is laid out in steps, beginning with what is shown
    applySelection(QTextCursor(document()), true);
}

QString TTntRichEdit::Text() const
{
    return withCrLfBreaks(document()->toRawText());
}

int TTntRichEdit::textLength() const
{
    return endOfText() + document()->blockCount() - 1;
}

int TTntRichEdit::LinesCount() const
{
    const QTextDocument* doc = document();
    return doc->blockCount() - (doc->lastBlock().length() == 1 ? 1 : 0);
}

void TTntRichEdit::LinesAdd(QStringView line)
{
    beginChange();
    QTextDocument* doc = document();
    const int end = endOfText();
    const QTextCursor current = selection();
    QTextCursor cursor(doc);
    cursor.setPosition(end);
    const QTextCharFormat format =
        !current.hasSelection() && current.position() == end ? current.charFormat() : cursor.charFormat();

    const bool endsWithBreak = doc->lastBlock().length() == 1;
    cursor.beginEditBlock();
    insertParagraphs(cursor, line, format, !endsWithBreak);
    if (endsWithBreak)
        cursor.insertBlock(cursor.blockFormat(), format);
    cursor.endEditBlock();

    cursor.setCharFormat(format); // the insertion format of the caret that follows the new text
    applySelection(cursor, true);
}

void TTntRichEdit::LinesAddStyled(QStringView line, const ParagraphStyle& style)
{
    beginChange();
    QTextDocument* doc = document();
    QTextCursor cursor(doc);
    cursor.setPosition(endOfText());
    QTextCharFormat format;
    format.setFontWeight(style.bold ? QFont::Bold : QFont::Normal);
    if (style.color)
        format.setForeground(*style.color);
    const QTextBlockFormat paragraph = paragraphFormat(style.bullet, style.bullet ? kBulletOffsetTwips : 0);

    const bool endsWithBreak = doc->lastBlock().length() == 1;
    cursor.beginEditBlock();
    // The paragraph the text starts in takes the format, and the ones split from it inherit it.
    if (endsWithBreak)
        cursor.setBlockFormat(paragraph);
    else
        cursor.insertBlock(paragraph, format);
    insertParagraphs(cursor, line, format, false);
    if (endsWithBreak)
        cursor.insertBlock(paragraph, format);
    cursor.endEditBlock();

    cursor.setCharFormat(format);
    applySelection(cursor, true);
}

void TTntRichEdit::insertParagraphs(QTextCursor& cursor, QStringView text, const QTextCharFormat& format,
                                    bool breakFirst)
{
    bool needsBreak = breakFirst;
    forEachLine(text, [&](QStringView line) {
        // The new block takes the paragraph format of the block it is split from.
        if (needsBreak)
            cursor.insertBlock(cursor.blockFormat(), format);
        needsBreak = true;
        if (!line.isEmpty())
            cursor.insertText(paragraphText(line), format);
    });
}

int TTntRichEdit::LineIndex(int line) const
{
    const QTextDocument* doc = document();
    if (line == -1) {
        const QTextBlock block = selection().block();
        return block.position() + block.blockNumber();
    }
    if (line < 0 || line >= doc->blockCount())
        return -1;
    return doc->findBlockByNumber(line).position() + line;
}

int TTntRichEdit::crlfOf(int documentPosition) const
{
    return documentPosition + document()->findBlock(documentPosition).blockNumber();
}

int TTntRichEdit::documentOf(int crlfPosition) const
{
    const QTextDocument* doc = document();
    const int c = std::clamp(crlfPosition, 0, textLength());

    // The paragraph that holds c is the last one whose CR-LF start is at most c. Paragraph b
    // starts at CR-LF position (document position + b), which is 2b or more.
    QTextBlock block;
    int number = doc->blockCount() - 1;
    int start = -1; // the document position of block

    // Most calls are about the last few paragraphs: walk back from the end a little first.
    QTextBlock last = doc->lastBlock();
    int lastStart = last.position();
    for (int steps = 0; steps < 8 && last.isValid(); ++steps) {
        if (lastStart + number <= c) {
            block = last;
            start = lastStart;
            break;
        }
        last = last.previous();
        lastStart -= last.length();
        --number;
    }
    if (!block.isValid()) {
        int low = 0;
        int high = std::min(number, c / 2);
        while (low < high) {
            const int middle = low + (high - low + 1) / 2;
            if (doc->findBlockByNumber(middle).position() + middle <= c)
                low = middle;
            else
                high = middle - 1;
        }
        block = doc->findBlockByNumber(low);
        start = block.position();
        number = low;
    }
    // Past the paragraph's text is its break: between the CR and the LF is the end of the text.
    return start + std::min(c - start - number, block.length() - 1);
}

int TTntRichEdit::endOfText() const
{
    return document()->characterCount() - 1;
}

void TTntRichEdit::select(int anchor, int position)
{
    const QTextCursor current = selection();
    if (current.anchor() == anchor && current.position() == position) {
        if (m_deferring) {
            m_revealSelection = true;
            m_pendingTopBlock.reset();
        } else {
            ensureCursorVisible();
        }
        return;
    }
    QTextCursor cursor(document());
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    applySelection(cursor, true);
}

void TTntRichEdit::mergeSelectionFormat(const QTextCharFormat& format)
{
    // With a selection this formats the selected text, without one it sets the insertion format.
    if (m_deferring)
        m_selection.mergeCharFormat(format);
    else
        mergeCurrentCharFormat(format);
}

int TTntRichEdit::selStart() const
{
    return crlfOf(selection().selectionStart());
}

void TTntRichEdit::setSelStart(int position)
{
    beginChange();
    const int documentPosition = documentOf(position);
    select(documentPosition, documentPosition);
}

int TTntRichEdit::selLength() const
{
    const QTextCursor cursor = selection();
    return crlfOf(cursor.selectionEnd()) - crlfOf(cursor.selectionStart());
}

void TTntRichEdit::setSelLength(int length)
{
    beginChange();
    const int start = selection().selectionStart();
    const int crlfStart = crlfOf(start);
    const int end = documentOf(crlfStart + std::clamp(length, 0, textLength() - crlfStart));
    select(start, end);
}

QString TTntRichEdit::selText() const
{
    return withCrLfBreaks(selection().selectedText());
}

void TTntRichEdit::setSelColor(const QColor& color)
{
    beginChange();
    QTextCharFormat format;
    format.setForeground(color);
    mergeSelectionFormat(format);
}

void TTntRichEdit::setSelAutoColor()
{
    beginChange();
    const QTextCursor cursor = selection();
    if (!cursor.hasSelection()) {
        QTextCharFormat format = cursor.charFormat();
        format.clearForeground();
        if (m_deferring)
            m_selection.setCharFormat(format);
        else
            setCurrentCharFormat(format);
        return;
    }

    // Merging cannot take a property away, so every piece of the selection that has a colour
    // gets its own format again without it.
    struct Piece
    {
        int from;
        int to;
        QTextCharFormat format;
    };
    QList<Piece> pieces;
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    QTextDocument* doc = document();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() < to; block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int pieceFrom = std::max(fragment.position(), from);
            const int pieceTo = std::min(fragment.position() + fragment.length(), to);
            if (pieceFrom < pieceTo && fragment.charFormat().hasProperty(QTextFormat::ForegroundBrush))
                pieces.append({pieceFrom, pieceTo, fragment.charFormat()});
        }
        // The paragraph break has a format too: the one the next block starts with.
        const int separator = block.position() + block.length() - 1;
        const QTextBlock next = block.next();
        if (next.isValid() && separator >= from && separator < to &&
            next.charFormat().hasProperty(QTextFormat::ForegroundBrush))
            pieces.append({separator, separator + 1, next.charFormat()});
    }

    QTextCursor editor(doc);
    editor.beginEditBlock();
    for (Piece& piece : pieces) {
        piece.format.clearForeground();
        editor.setPosition(piece.from);
        editor.setPosition(piece.to, QTextCursor::KeepAnchor);
        editor.setCharFormat(piece.format);
    }
    editor.endEditBlock();
}

void TTntRichEdit::setSelBold(bool bold)
{
    beginChange();
    QTextCharFormat format;
    format.setFontWeight(bold ? QFont::Bold : QFont::Normal);
    format.setFontItalic(false);
    format.setFontUnderline(false);
    format.setFontStrikeOut(false);
    mergeSelectionFormat(format);
}

std::pair<QTextBlock, QTextBlock> TTntRichEdit::selectedParagraphs() const
{
    const QTextCursor cursor = selection();
    // Every paragraph that the selection touches, the one where it ends included, even when it
    // ends at that paragraph's very start: an empty last line of a translation gets its bullet.
    return {document()->findBlock(cursor.selectionStart()), document()->findBlock(cursor.selectionEnd())};
}

void TTntRichEdit::setSelNumbering(Numbering numbering)
{
    beginChange();
    const auto [first, last] = selectedParagraphs();
    QTextCursor editor(document());
    editor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        if (numbering == Numbering::Bullet)
            setParagraphFormat(block, true, std::max(offsetOf(block), kBulletOffsetTwips));
        else
            setParagraphFormat(block, false, 0);
        if (block == last)
            break;
    }
    editor.endEditBlock();
}

void TTntRichEdit::setSelParagraphOffsetTwips(int twips)
{
    beginChange();
    const auto [first, last] = selectedParagraphs();
    QTextCursor editor(document());
    editor.beginEditBlock();
    for (QTextBlock block = first; block.isValid(); block = block.next()) {
        setParagraphFormat(block, hasBullet(block), std::max(twips, 0));
        if (block == last)
            break;
    }
    editor.endEditBlock();
}

QTextBlockFormat TTntRichEdit::paragraphFormat(bool bullet, int twips) const
{
    // The offset moves the text right of the bullet, which is drawn in the margin it leaves. In
    // a paragraph without a bullet it indents the lines after the first, as a hanging indent.
    const double pixels = twipsToPixels(twips);
    QTextBlockFormat format;
    format.setProperty(kBulletProperty, bullet);
    format.setProperty(kParagraphOffsetProperty, twips);
    format.setLeftMargin(pixels);
    format.setTextIndent(bullet || twips == 0 ? 0.0 : -pixels);
    return format;
}

void TTntRichEdit::setParagraphFormat(const QTextBlock& block, bool bullet, int twips)
{
    const QTextBlockFormat format = paragraphFormat(bullet, twips);
    const QTextBlockFormat current = block.blockFormat();
    if (hasBullet(block) == bullet && offsetOf(block) == twips && current.leftMargin() == format.leftMargin() &&
        current.textIndent() == format.textIndent())
        return;
    QTextCursor(block).mergeBlockFormat(format);
}

void TTntRichEdit::paintEvent(QPaintEvent* event)
{
    QTextEdit::paintEvent(event);
    paintBullets(event->rect());
}

void TTntRichEdit::paintBullets(const QRect& area)
{
    // The bullets of the paragraphs in view, each in the margin left of its first line.
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    const double top = scroll.y() + area.top();
    const double bottom = scroll.y() + area.bottom() + 1;
    QTextBlock block = document()->findBlock(std::max(layout->hitTest(QPointF(0, top), Qt::FuzzyHit), 0));
    while (block.previous().isValid() && layout->blockBoundingRect(block).top() > top)
        block = block.previous();
    QPainter painter(viewport());
    painter.setPen(viewport()->palette().color(QPalette::Text));
    for (; block.isValid(); block = block.next()) {
        const QRectF bounds = layout->blockBoundingRect(block);
        if (bounds.top() >= bottom)
            break;
        if (!hasBullet(block) || !block.layout() || block.layout()->lineCount() == 0)
            continue;
        const QTextLine line = block.layout()->lineAt(0);
        const QFont font = block.charFormat().font();
        painter.setFont(font);
        const QFontMetricsF metrics(font);
        const QString bullet(QChar(0x2022));
        const QPointF textStart = block.layout()->position() + QPointF(line.x(), line.y() + line.ascent());
        const double x = textStart.x() - metrics.horizontalAdvance(bullet) - twipsToPixels(kBulletOffsetTwips) / 3;
        painter.drawText(QPointF(x, textStart.y()) - scroll, bullet);
    }
}

double TTntRichEdit::twipsToPixels(int twips) const
{
    return twips * logicalDpiX() / 1440.0;
}

TTntRichEdit::Numbering TTntRichEdit::numberingAt(int line) const
{
    if (line < 0 || line >= document()->blockCount())
        return Numbering::None;
    return hasBullet(document()->findBlockByNumber(line)) ? Numbering::Bullet : Numbering::None;
}

int TTntRichEdit::paragraphOffsetTwips(int line) const
{
    if (line < 0 || line >= document()->blockCount())
        return 0;
    return offsetOf(document()->findBlockByNumber(line));
}

TTntRichEdit::CharFormat TTntRichEdit::charFormatAt(int crlfPosition) const
{
    // A cursor reports the format of the character before it, so it goes just after the
    // character; at a break it stays where it is and reports the format in effect there.
    const int position = documentOf(crlfPosition);
    const QTextBlock block = document()->findBlock(position);
    QTextCursor cursor(document());
    cursor.setPosition(position < block.position() + block.length() - 1 ? position + 1 : position);
    const QTextCharFormat format = cursor.charFormat();

    CharFormat result;
    const QBrush foreground = format.foreground();
    result.autoColor = foreground.style() == Qt::NoBrush;
    result.color = result.autoColor ? palette().color(QPalette::Text) : foreground.color();
    result.bold = format.fontWeight() >= QFont::Bold;
    result.italic = format.fontItalic();
    result.underline = format.fontUnderline();
    result.strikeOut = format.fontStrikeOut();
    return result;
}

bool TTntRichEdit::WordWrap() const
{
    return lineWrapMode() != QTextEdit::NoWrap;
}

void TTntRichEdit::setWordWrap(bool wrap)
{
    beginChange();
    setLineWrapMode(wrap ? QTextEdit::WidgetWidth : QTextEdit::NoWrap);
    setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

double TTntRichEdit::lineTop(const QTextBlock& block, int lineInBlock) const
{
    const QRectF rect = document()->documentLayout()->blockBoundingRect(block); // lays the block out
    const QTextLayout* layout = block.layout();
    if (layout->lineCount() == 0)
        return rect.top();
    return rect.top() + layout->lineAt(lineInBlock).y() - layout->lineAt(0).y();
}

QTextBlock TTntRichEdit::blockOfFirstVisibleLine(int* lineInBlock) const
{
    QAbstractTextDocumentLayout* layout = document()->documentLayout();
    const double y = verticalScrollBar()->value();
    QTextBlock block = document()->findBlock(std::max(layout->hitTest(QPointF(0, y), Qt::FuzzyHit), 0));

    // The hit test may land on a neighbour when y is in a margin; settle on the block at y.
    while (block.previous().isValid() && layout->blockBoundingRect(block).top() > y)
        block = block.previous();
    while (block.next().isValid() && layout->blockBoundingRect(block).bottom() <= y)
        block = block.next();

    int line = 0;
    const int lineCount = block.layout()->lineCount();
    while (line + 1 < lineCount && lineTop(block, line + 1) <= y)
        ++line;
    if (lineInBlock)
        *lineInBlock = line;
    return block;
}

int TTntRichEdit::firstVisibleLine()
{
    finishDeferring();
    return blockOfFirstVisibleLine(nullptr).blockNumber();
}

void TTntRichEdit::LineScroll(int lines)
{
    if (m_deferring && !WordWrap()) {
        // A line is a paragraph: note where the view is to go, and go there when the changes
        // are laid out, rather than laying them out now.
        const int from = m_pendingTopBlock.value_or(m_topBlockWhenDeferred);
        m_pendingTopBlock = int(std::clamp<qint64>(qint64(from) + lines, 0, document()->blockCount() - 1));
        m_revealSelection = false;
        return;
    }
    finishDeferring(); // the lines to scroll over must be laid out
    if (lines == 0)
        return;
    int line = 0;
    QTextBlock block = blockOfFirstVisibleLine(&line);

    if (!WordWrap()) {
        // A line is a paragraph: go straight to the paragraph by its number.
        const qint64 target = std::clamp<qint64>(qint64(block.blockNumber()) + lines, 0, document()->blockCount() - 1);
        block = document()->findBlockByNumber(int(target));
        line = 0;
    } else {
        // Step over the lines on the screen, a whole paragraph at a time where possible. The
        // scroll range may cover only what Qt has laid out so far, so the walk goes on to the
        // end of the text if need be, and scrollTo() clamps.
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        qint64 remaining = lines;
        while (remaining > 0) {
            layout->blockBoundingRect(block); // lays the block out
            const int after = block.layout()->lineCount() - 1 - line;
            if (remaining <= after) {
                line += int(remaining);
                remaining = 0;
            } else if (block.next().isValid()) {
                remaining -= after + 1;
                block = block.next();
                line = 0;
            } else {
                line += std::max(after, 0);
                remaining = 0;
            }
        }
        while (remaining < 0) {
            if (-remaining <= line) {
                line += int(remaining);
                remaining = 0;
            } else if (block.previous().isValid()) {
                remaining += line + 1;
                block = block.previous();
                layout->blockBoundingRect(block);
                line = std::max(block.layout()->lineCount() - 1, 0);
            } else {
                line = 0;
                remaining = 0;
            }
        }
    }

    // The first line goes right to the top, document margin included. Any other line goes to
    // its top rounded down the screen, so that it is still the first visible line afterwards.
    const bool first = block.blockNumber() == 0 && line == 0;
    scrollTo(first ? 0 : int(std::ceil(lineTop(block, line))));
}

void TTntRichEdit::scrollTo(int y)
{
    QScrollBar* bar = verticalScrollBar();
    if (y > bar->maximum()) {
        // While Qt lays a long text out in steps, the scroll range covers what is laid out so far.
        // Lay out a screen past y, and have the view take the size of the document up to there.
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        layout->hitTest(QPointF(0, y + viewport()->height()), Qt::FuzzyHit);
        Q_EMIT layout->documentSizeChanged(layout->documentSize());
    }
    bar->setValue(y);
}
