/*
 * Exposes a TTntRichEdit to assistive technology through Qt's accessibility framework. A factory,
 * installed once, gives each view a RichEditAccessible that answers text, selection, caret,
 * boundary and geometry queries by reading the view's text, anchor, position and layout directly.
 * Word, sentence and character queries find the paragraph that holds an offset, then run
 * QTextBoundaryFinder over a bounded stretch of it, so a long paragraph costs little. Change
 * reports come in a pair of calls: textChanging, before the view edits its text, saves the old
 * tail and selection, and textChanged, after the edit, compares them with the new ones and sends
 * text, selection and caret events. Events go to the platform while accessibility is active, and
 * to a listener that tests can set.
 */
#include "platform/widgets/richeditaccessible.h"

#include "platform/widgets/tntrichedit.h"

#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// One listener for the whole program, built on first use; it stays empty until setEventListener
// sets one.
RichEditAccessible::EventListener& eventListener()
{
    static RichEditAccessible::EventListener listener;
    return listener;
}

// The platform gets the event only while accessibility is active; the listener gets it whenever
// one is set.
void send(QAccessibleEvent& event)
{
    if (QAccessible::isActive())
        QAccessible::updateAccessibility(&event);
    if (const RichEditAccessible::EventListener& listener = eventListener())
        listener(event);
}

// Any key but the view's class name gets nullptr, which leaves other objects to other factories.
QAccessibleInterface* makeInterface(const QString& key, QObject* object)
{
    // Qt asks with the name of each class that the object's class derives from, its own first.
    if (key != QLatin1StringView(TTntRichEdit::staticMetaObject.className()))
        return nullptr;
    auto* view = qobject_cast<TTntRichEdit*>(object);
    // Qt's cache of interfaces owns what a factory makes, and deletes it with the view.
    return view ? new RichEditAccessible(view) : nullptr;
}

// In a long paragraph, how far on either side of an offset its words and sentences are sought.
constexpr qsizetype kReach = RichText::kLongLength;

// The stretch of a paragraph's text in which the pieces around a place are sought: all of it, or
// in a long paragraph about kReach characters on either side of the place, cut after a space
// where there is one, and never inside a surrogate pair.
std::pair<qsizetype, qsizetype> stretchAround(QStringView text, qsizetype place)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    // With place = kReach + 10, from starts at 10 and moves just past the first space between
    // there and place; with no space, it stays there and only steps over a low surrogate, so the
    // stretch never begins inside a pair.
    if (place > kReach) {
        from = place - kReach;
        qsizetype cut = from;
        while (cut < place && !text[cut].isSpace())
            ++cut;
        if (cut < place)
            from = cut + 1;
        else if (text[from].isLowSurrogate())
            ++from;
    }
    // This mirrors the start: to moves back to just after the last space beyond place + 1, so the
    // character at place stays inside. text[to] exists because more than kReach characters follow
    // place.
    if (text.size() - place > kReach) {
        to = place + kReach;
        qsizetype cut = to;
        while (cut > place + 1 && !text[cut - 1].isSpace())
            --cut;
        if (cut > place + 1)
            to = cut;
        else if (text[to].isLowSurrogate())
            ++to;
    }
    return {from, to};
}

// The character (grapheme cluster) of a text that holds a place.
std::pair<qsizetype, qsizetype> graphemeAround(const QString& text, qsizetype place)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    finder.setPosition(place);
    // A place inside a cluster moves back to the cluster's start; the max turns the -1 that the
    // finder gives when there is no earlier boundary into 0.
    const qsizetype start = finder.isAtBoundary() ? place : std::max<qsizetype>(finder.toPreviousBoundary(), 0);
    finder.setPosition(start);
    // The finder gives -1 past the text's end, which is read as the text's size.
    const qsizetype end = finder.toNextBoundary();
    return {start, end < 0 ? text.size() : end};
}

// The piece of a text that holds a place, between two boundaries that start or end an item, as
// Qt's own text interfaces take them: for words a word, or what lies between two words; for
// sentences a sentence with the spaces after it.
std::pair<qsizetype, qsizetype> itemAround(QTextBoundaryFinder::BoundaryType type, const QString& text, qsizetype place)
{
    QTextBoundaryFinder finder(type, text);
    // Boundaries with neither reason are passed over; only those that start or end a word or
    // sentence bound the piece.
    const auto atItem = [&finder] {
        return bool(finder.boundaryReasons() & (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
    };
    finder.setPosition(place);
    while (finder.position() > 0 && !atItem())
        finder.toPreviousBoundary();
    // The walk back stops at offset 0, and the max keeps start at 0 should the finder run out.
    const qsizetype start = std::max<qsizetype>(finder.position(), 0);
    finder.setPosition(place);
    // The forward search starts at the next boundary after place, so a place that sits on a
    // boundary gets the piece that begins there, not the one that ends there.
    qsizetype end = finder.toNextBoundary();
    while (end >= 0 && end < text.size() && !atItem())
        end = finder.toNextBoundary();
    return {start, end < 0 ? text.size() : end};
}

int clampedToInt(qint64 value)
{
    // Clamping rather than truncating lets a far-off coordinate in a very tall text saturate
    // instead of wrapping round.
    return int(std::clamp<qint64>(value, INT_MIN, INT_MAX));
}

QString rgb(const QColor& color)
{
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

} // namespace

RichEditAccessible::RichEditAccessible(TTntRichEdit* view) : QAccessibleWidget(view, QAccessible::EditableText)
{}

void RichEditAccessible::install()
{
    // A local static is initialised once, so repeated calls install the factory a single time.
    static const bool installed = [] {
        QAccessible::installFactory(makeInterface);
        return true;
    }();
    Q_UNUSED(installed);
}

TTntRichEdit* RichEditAccessible::view() const
{
    // The cast holds because the constructor takes only a TTntRichEdit.
    return static_cast<TTntRichEdit*>(widget());
}

// The interface.

void* RichEditAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // Only the text interface is added here; every other interface comes from QAccessibleWidget.
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RichEditAccessible::state() const
{
    QAccessible::State state = QAccessibleWidget::state();
    // These three flags are set whatever state the widget itself reports.
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

QString RichEditAccessible::text(QAccessible::Text type) const
{
    // The value is the whole text, with the paragraphs joined by "\n".
    if (type == QAccessible::Value)
        return text(0, characterCount());
    return QAccessibleWidget::text(type);
}

QList<QWidget*> RichEditAccessible::childWidgets() const
{
    QList<QWidget*> widgets;
    // Child widgets such as scroll bars are exposed, but not the viewport, which the view paints
    // itself, and not windows parented to the view. childCount, child and indexOfChild each
    // rebuild this list, so their indices agree only while the children stay the same.
    for (QObject* child : view()->children()) {
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && widget != view()->viewport() && !widget->isWindow())
            widgets.append(widget);
    }
    return widgets;
}

int RichEditAccessible::childCount() const
{
    return int(childWidgets().size());
}

QAccessibleInterface* RichEditAccessible::child(int index) const
{
    const QList<QWidget*> widgets = childWidgets();
    return index >= 0 && index < widgets.size() ? QAccessible::queryAccessibleInterface(widgets[index]) : nullptr;
}

int RichEditAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return child ? int(childWidgets().indexOf(qobject_cast<QWidget*>(child->object()))) : -1;
}

// The caret and the selection.

void RichEditAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = 0;
    const TTntRichEdit& edit = *view();
    // Only index 0 exists; an anchor equal to the position means no selection, answered as 0 and
    // 0.
    if (selectionIndex != 0 || edit.m_anchor == edit.m_position)
        return;
    *startOffset = int(std::min(edit.m_anchor, edit.m_position));
    *endOffset = int(std::max(edit.m_anchor, edit.m_position));
}

int RichEditAccessible::selectionCount() const
{
    return view()->m_anchor != view()->m_position ? 1 : 0;
}

void RichEditAccessible::addSelection(int startOffset, int endOffset)
{
    // The view has one selection: a new one takes its place.
    setSelection(0, startOffset, endOffset);
}

void RichEditAccessible::removeSelection(int selectionIndex)
{
    // Collapses the selection onto the caret, which stays where it was.
    if (selectionIndex == 0)
        view()->select(view()->m_position, view()->m_position);
}

void RichEditAccessible::setSelection(int selectionIndex, int startOffset, int endOffset)
{
    if (selectionIndex != 0)
        return;
    // Offsets outside 0 to the end are clamped rather than refused.
    const qsizetype end = view()->m_text.endPosition();
    // The caret goes to the end offset, as when the user selects from the start to the end.
    view()->select(std::clamp<qsizetype>(startOffset, 0, end), std::clamp<qsizetype>(endOffset, 0, end));
}

int RichEditAccessible::cursorPosition() const
{
    return int(view()->m_position);
}

void RichEditAccessible::setCursorPosition(int position)
{
    const qsizetype at = std::clamp<qsizetype>(position, 0, view()->m_text.endPosition());
    view()->select(at, at);
}

// The text.

int RichEditAccessible::characterCount() const
{
    // The count includes one character for each paragraph break, the "\n" that text() puts between
    // paragraphs.
    return int(view()->m_text.endPosition());
}

QString RichEditAccessible::text(int startOffset, int endOffset) const
{
    const RichText& text = view()->m_text;
    const qsizetype end = text.endPosition();
    const qsizetype from = std::clamp<qsizetype>(startOffset, 0, end);
    // An end of -1 means the end of the text; an end before the start is clamped to the start and
    // gives empty text.
    const qsizetype to = endOffset == -1 ? end : std::clamp<qsizetype>(endOffset, from, end);
    return text.text(from, to, u"\n");
}

RichEditAccessible::Segment RichEditAccessible::segmentHolding(qsizetype offset,
                                                               QAccessible::TextBoundaryType type) const
{
    TTntRichEdit& edit = *view();
    const RichText& text = edit.m_text;
    const int p = text.paragraphAt(offset);
    const qsizetype start = text.paragraphStart(p);
    const qsizetype length = text.paragraphLength(p);
    // For a paragraph at offset 10 of length 5 with another after it, ParagraphBoundary gives {10,
    // 16}, taking in the "\n".
    const bool breaks = p + 1 < text.paragraphCount(); // a "\n" follows the paragraph
    QTextBoundaryFinder::BoundaryType items = QTextBoundaryFinder::Word;
    switch (type) {
    case QAccessible::NoBoundary:
        return {0, text.endPosition()};
    case QAccessible::ParagraphBoundary:
        return {start, start + length + (breaks ? 1 : 0)};
    case QAccessible::LineBoundary: {
        // The lines on the screen: with word wrap off, the paragraphs.
        edit.relayout();
        auto [from, to] = edit.m_layout.lineSpan(offset);
        // The last line of a paragraph takes in the break after it, as a paragraph does.
        if (to == start + length && breaks)
            ++to;
        return {from, to};
    }
    case QAccessible::SentenceBoundary:
        items = QTextBoundaryFinder::Sentence;
        break;
    case QAccessible::CharBoundary:
    case QAccessible::WordBoundary:
        break;
    }
    const QStringView paragraph = text.paragraphText(p);
    const qsizetype place = offset - start;
    const auto [from, to] = stretchAround(paragraph, place);
    // The stretch covers [from, to) of the paragraph; pieces found in it are moved back by start +
    // from.
    QString stretch = paragraph.sliced(from, to - from).toString();
    // An offset on the paragraph's break gives place == length; appending the break keeps that
    // place inside the stretch, and lets a sentence or gap take it in.
    if (to == length && breaks)
        stretch += u'\n';
    // For a paragraph at 10, a stretch from 0 and a word found at {3, 7}, the answer is {13, 17}.
    const auto [a, b] = type == QAccessible::CharBoundary ? graphemeAround(stretch, place - from)
                                                          : itemAround(items, stretch, place - from);
    return {start + from + a, start + from + b};
}

std::optional<RichEditAccessible::Segment> RichEditAccessible::segmentAt(qsizetype offset,
                                                                         QAccessible::TextBoundaryType type) const
{
    const RichText& text = view()->m_text;
    const qsizetype end = text.endPosition();
    if (offset < end)
        return segmentHolding(offset, type);
    // At the end there is no character; the last piece is the one that the end closes, or after a
    // final break the empty line that follows it.
    if (type == QAccessible::CharBoundary)
        return std::nullopt;
    // The last paragraph is not empty, so the end closes its last piece: for the text "ab cd", a
    // word query at offset 5 gives "cd" at {3, 5}.
    if (text.paragraphLength(text.paragraphCount() - 1) > 0)
        return segmentHolding(end - 1, type);
    // An empty last paragraph means the text ends with a break; the empty line after it is the
    // empty segment at the end.
    if (type == QAccessible::LineBoundary || type == QAccessible::ParagraphBoundary)
        return Segment{end, end};
    return std::nullopt;
}

QString RichEditAccessible::answer(const std::optional<Segment>& segment, int* startOffset, int* endOffset) const
{
    // No piece is answered with both offsets at -1 and empty text.
    if (!segment) {
        *startOffset = *endOffset = -1;
        return {};
    }
    *startOffset = int(segment->first);
    *endOffset = int(segment->second);
    return text(*startOffset, *endOffset);
}

QString RichEditAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                         int* endOffset) const
{
    const qsizetype end = view()->m_text.endPosition();
    // -1 stands for the end of the text, as Qt's text interface passes it.
    const qsizetype at = offset == -1 ? end : offset;
    if (at < 0 || at > end)
        return answer(std::nullopt, startOffset, endOffset);
    return answer(segmentAt(at, boundaryType), startOffset, endOffset);
}

QString RichEditAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                             int* endOffset) const
{
    const qsizetype end = view()->m_text.endPosition();
    const qsizetype at = offset == -1 ? end : offset;
    if (at < 0 || at > end || boundaryType == QAccessible::NoBoundary)
        return answer(std::nullopt, startOffset, endOffset);
    const std::optional<Segment> here = segmentAt(at, boundaryType);
    // With no piece at the end, the piece before is the one that ends at the offset itself.
    const qsizetype start = here ? here->first : at;
    if (start == 0)
        return answer(std::nullopt, startOffset, endOffset);
    // The character just before the current piece's start picks out the previous piece.
    Segment before = segmentHolding(start - 1, boundaryType);
    // Pieces of a long paragraph sought in different stretches of it do not overlap all the same.
    before.second = std::min(before.second, start);
    return answer(before, startOffset, endOffset);
}

QString RichEditAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                                            int* endOffset) const
{
    const RichText& text = view()->m_text;
    const qsizetype end = text.endPosition();
    const qsizetype at = offset == -1 ? end : offset;
    if (at < 0 || at > end || boundaryType == QAccessible::NoBoundary)
        return answer(std::nullopt, startOffset, endOffset);
    const std::optional<Segment> here = segmentAt(at, boundaryType);
    // No piece here, or the empty line at the end: nothing follows.
    if (!here || here->first == end)
        return answer(std::nullopt, startOffset, endOffset);
    if (here->second < end) {
        Segment after = segmentHolding(here->second, boundaryType);
        // The start is clamped for the same reason that textBeforeOffset clamps the end.
        after.first = std::max(after.first, here->second);
        return answer(after, startOffset, endOffset);
    }
    // After the last line that a final break closes, the empty line that follows it.
    const bool finalBreak = text.paragraphLength(text.paragraphCount() - 1) == 0;
    // For the text "ab\n" (end 3), a line query at 0 finds {0, 3}; it reaches the end, so the next
    // line is the empty one at {3, 3}.
    if (finalBreak && (boundaryType == QAccessible::LineBoundary || boundaryType == QAccessible::ParagraphBoundary))
        return answer(Segment{end, end}, startOffset, endOffset);
    return answer(std::nullopt, startOffset, endOffset);
}

// Geometry.

QRect RichEditAccessible::characterRect(int offset) const
{
    TTntRichEdit& edit = *view();
    if (offset < 0 || offset > edit.m_text.endPosition())
        return {};
    // Sync brings the layout up to date before its rectangles are read.
    edit.sync();
    const QRectF box = edit.m_layout.characterRect(offset);
    // From the content's coordinates to the viewport's, then to the screen's.
    const QPoint topLeft(int(std::floor(box.left())) - edit.horizontalScrollBar()->value(),
                         clampedToInt(qint64(std::floor(box.top())) - edit.m_layout.scrollY()));
    // A width of at least 1 keeps the place after a line's last character visible to a screen
    // reader.
    const QSize size(std::max(int(std::ceil(box.width())), 1), int(std::ceil(box.height())));
    return {edit.viewport()->mapToGlobal(topLeft), size};
}

int RichEditAccessible::offsetAtPoint(const QPoint& point) const
{
    TTntRichEdit& edit = *view();
    const QPoint local = edit.viewport()->mapFromGlobal(point);
    // A point outside the viewport gives -1 rather than the nearest character.
    if (!edit.viewport()->rect().contains(local))
        return -1;
    edit.sync();
    // This is the inverse of the mapping in characterRect: viewport to content, adding both scroll
    // offsets.
    const QPointF content(local.x() + edit.horizontalScrollBar()->value(), double(local.y() + edit.m_layout.scrollY()));
    return int(edit.m_layout.characterAt(content));
}

void RichEditAccessible::scrollToSubstring(int startIndex, int endIndex)
{
    TTntRichEdit& edit = *view();
    const qsizetype end = edit.m_text.endPosition();
    // As LineScroll() does: what waited for painting to resume comes first, or gives way.
    if (edit.updatesEnabled())
        edit.sync();
    else
        edit.m_revealPending = false;
    edit.relayout();
    // The start shows where the whole piece does not fit.
    edit.reveal(std::clamp<qsizetype>(endIndex, 0, end));
    edit.reveal(std::clamp<qsizetype>(startIndex, 0, end));
    if (edit.updatesEnabled())
        edit.updateScrollBars();
    edit.viewport()->update();
}

QString RichEditAccessible::attributes(int offset, int* startOffset, int* endOffset) const
{
    *startOffset = *endOffset = -1;
    const TTntRichEdit& edit = *view();
    const RichText& text = edit.m_text;
    if (offset < 0 || offset >= text.endPosition())
        return {};
    const int p = text.paragraphAt(offset);
    const qsizetype start = text.paragraphStart(p);
    // The length takes in the break, so an offset on a paragraph's break still finds a span.
    const qsizetype length = text.paragraphLength(p) + (p + 1 < text.paragraphCount() ? 1 : 0);
    const std::vector<RichText::Span> spans = text.spans(p, 0, length);
    const auto span = std::find_if(spans.begin(), spans.end(),
                                   [&](const RichText::Span& s) { return start + s.from + s.length > offset; });
    if (span == spans.end())
        return {};
    *startOffset = int(start + span->from);
    *endOffset = int(start + span->from + span->length);

    const RichText::Format& format = *span->format;
    const QFont font = edit.font();
    QString result;
    // The attributes are written as "name:value;" pairs, one after another.
    const auto add = [&result](QStringView name, const QString& value) { result += name + u':' + value + u';'; };
    add(u"font-family", u'"' + font.family() + u'"');
    if (font.pointSizeF() > 0)
        add(u"font-size", QString::number(font.pointSizeF()) + u"pt");
    // The font comes from the widget; the span's format can only make it bold or italic, so a bold
    // span gives "font-weight:700;".
    add(u"font-weight", QString::number(format.bold ? int(QFont::Bold) : int(font.weight())));
    add(u"font-style", format.italic || font.italic() ? QStringLiteral("italic") : QStringLiteral("normal"));
    add(u"text-underline-style", format.underline ? QStringLiteral("solid") : QStringLiteral("none"));
    add(u"text-underline-type", format.underline ? QStringLiteral("single") : QStringLiteral("none"));
    add(u"text-line-through-type", format.strikeOut ? QStringLiteral("single") : QStringLiteral("none"));
    // An automatic colour is the palette's text colour; the background is always the palette's
    // base.
    add(u"color", rgb(format.autoColor ? edit.palette().color(QPalette::Text) : format.color));
    add(u"background-color", rgb(edit.palette().color(QPalette::Base)));
    return result;
}

// Telling about changes.

void RichEditAccessible::setEventListener(EventListener listener)
{
    eventListener() = std::move(listener);
}

bool RichEditAccessible::listened()
{
    // Lets callers skip the copying that textChanging does when nobody would hear of the change.
    return QAccessible::isActive() || bool(eventListener());
}

std::optional<RichEditAccessible::TextChange> RichEditAccessible::textChanging(const TTntRichEdit& view, qsizetype from)
{
    if (!listened())
        return std::nullopt;
    // Saves the tail of the text from `from` to the end, with the old anchor and position;
    // textChanged compares them with the new ones.
    return TextChange{from, view.m_text.text(from, view.m_text.endPosition(), u"\n"), view.m_anchor, view.m_position};
}

void RichEditAccessible::textChanged(TTntRichEdit& view, const std::optional<TextChange>& change)
{
    if (!change)
        return;
    // removed and inserted are whole tails from `from`, not just the edited characters: turning
    // "abcd" into "abxd" with from = 2 gives removed "cd" and inserted "xd", so an update event.
    const QString inserted = view.m_text.text(change->from, view.m_text.endPosition(), u"\n");
    const int from = int(change->from);
    const int caret = int(view.m_position);
    // Two empty tails send no text event; two equal tails that are not empty still send an update.
    if (change->removed.isEmpty() && !inserted.isEmpty()) {
        QAccessibleTextInsertEvent event(&view, from, inserted);
        event.setCursorPosition(caret);
        send(event);
    } else if (!change->removed.isEmpty() && inserted.isEmpty()) {
        QAccessibleTextRemoveEvent event(&view, from, change->removed);
        event.setCursorPosition(caret);
        send(event);
    } else if (!change->removed.isEmpty()) {
        QAccessibleTextUpdateEvent event(&view, from, change->removed, inserted);
        event.setCursorPosition(caret);
        send(event);
    }
    // Selection and caret events follow the text event, measured against the selection saved
    // before the change.
    selectionChanged(view, change->anchor, change->position);
}

void RichEditAccessible::selectionChanged(TTntRichEdit& view, qsizetype anchor, qsizetype position)
{
    if (!listened())
        return;
    const qsizetype start = std::min(anchor, position);
    const qsizetype end = std::max(anchor, position);
    const qsizetype newStart = std::min(view.m_anchor, view.m_position);
    const qsizetype newEnd = std::max(view.m_anchor, view.m_position);
    // A caret that moves with nothing selected before or after changes no selection.
    if ((start != end || newStart != newEnd) && (start != newStart || end != newEnd)) {
        // As Qt's line edit tells it: -1 for both ends when nothing is selected.
        const bool none = newStart == newEnd;
        QAccessibleTextSelectionEvent event(&view, none ? -1 : int(newStart), none ? -1 : int(newEnd));
        event.setCursorPosition(int(view.m_position));
        send(event);
    }
    // The caret event is sent whenever the position moved, whether or not a selection event went
    // out.
    if (position != view.m_position) {
        QAccessibleTextCursorEvent event(&view, int(view.m_position));
        send(event);
    }
}
