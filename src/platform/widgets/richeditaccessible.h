#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class TTntRichEdit;

// What assistive technology (a screen reader, a braille display, a magnifier) is told of a
// TTntRichEdit, which paints its text itself and so has no text for Qt to tell: a read-only,
// multi-line text with Qt's text interface. It gives the text, the caret and the selection (and
// moves them), the text around an offset by characters, words, sentences, lines on the screen
// and paragraphs, where a character shows and which character is at a point, and the formats.
//
// Offsets count the text as the user reads it: every character of the paragraphs, and one "\n"
// between two paragraphs. They are the document positions of the view's RichText, so they need
// no conversion here. The view's own selection functions (selStart(), setSelStart(),
// selLength()...) count every line break as the two characters CR LF instead: a CR-LF position
// is the offset plus the number of paragraphs before it, RichText::crlfOf() and
// RichText::positionOf() convert, and a CR-LF position between the CR and the LF of a break is
// the offset of that break.
//
// Words and sentences end at a paragraph's break at the latest, and the break ends the word or
// sentence that it follows (the "\n" with the spaces before it, the sentence with its "\n"). In a
// long paragraph they are sought in a stretch of a few thousand characters around the offset, so
// that a question costs the same in a paragraph of any length: a longer word is told in pieces.
//
// A view registers the interface with QAccessible when it is made; from then on
// QAccessible::queryAccessibleInterface() of any view gives its RichEditAccessible, which Qt
// owns. The view tells about its changes through the static functions below.
class RichEditAccessible : public QAccessibleWidget, public QAccessibleTextInterface
{
public:
    explicit RichEditAccessible(TTntRichEdit* view);

    // Registers the interface's factory with QAccessible, once.
    static void install();

    // QAccessibleInterface.
    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;
    // The whole text is the value; the name and the description are the widget's accessible name
    // and description (or tool tip), as set by the window that holds the view.
    QString text(QAccessible::Text type) const override;
    // The scroll bars, not the viewport: the text that it shows is the view's own.
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

    // QAccessibleTextInterface. Offsets out of the text are clamped where something changes, and
    // answered with nothing (an empty text, -1 for the offsets) where something is asked. As
    // assistive technology uses it, -1 stands for the end of the text in the offset asked about
    // and in the end offset of text().
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    // The piece of the given kind that holds the offset, the one before it, the one after it. At
    // the end of the text, the last piece (an empty line after a final break), but no character.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                             int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                            int* endOffset) const override;
    int characterCount() const override;
    // In screen coordinates.
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    // The format of the run of characters that holds the offset, within its paragraph, as
    // "name:value;" pairs of the names that Qt's text widgets use.
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    // Telling about changes. The views tell only while someone listens: an assistive technology
    // (QAccessible::isActive()), or the listener set here. Qt passes events on only while an
    // assistive technology is active, so the listener is how tests hear them; it gets every event
    // that the views send, whether Qt passes it on or not.
    using EventListener = std::function<void(const QAccessibleEvent&)>;
    static void setEventListener(EventListener listener);
    static bool listened();

    // What a change of the text is to tell, taken before the change: the view's text from a
    // position to its end (a view only ever replaces its whole text, or appends), the caret and
    // the selection.
    struct TextChange
    {
        qsizetype from;
        QString removed;
        qsizetype anchor;
        qsizetype position;
    };
    // Before a change of the text from a position on; nothing while nobody listens.
    static std::optional<TextChange> textChanging(const TTntRichEdit& view, qsizetype from);
    // After it: the text removed, inserted or replaced, then the selection and the caret.
    static void textChanged(TTntRichEdit& view, const std::optional<TextChange>& change);
    // After a change of the selection or the caret from what they were.
    static void selectionChanged(TTntRichEdit& view, qsizetype anchor, qsizetype position);

private:
    // A piece of the text, in offsets: [start, end).
    using Segment = std::pair<qsizetype, qsizetype>;

    TTntRichEdit* view() const;
    QList<QWidget*> childWidgets() const;
    // The piece of a kind that holds an offset before the end of the text.
    Segment segmentHolding(qsizetype offset, QAccessible::TextBoundaryType type) const;
    std::optional<Segment> segmentAt(qsizetype offset, QAccessible::TextBoundaryType type) const;
    QString answer(const std::optional<Segment>& segment, int* startOffset, int* endOffset) const;
};
