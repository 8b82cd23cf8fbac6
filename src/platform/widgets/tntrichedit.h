#pragma once

#include "platform/widgets/richlayout.h"
#include "platform/widgets/richtext.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QColor>
#include <QString>
#include <QStringView>

#include <optional>
#include <span>

// A read-only rich text view whose text is a sequence of paragraphs.
//
// The program addresses text positions as if every paragraph break were the two characters
// CR LF ("CR-LF units"); every other character counts one UTF-16 code unit. So "a\r\nb\r\n" is
// the paragraphs "a", "b" and "" (a final empty paragraph is a text that ends with a line
// break). A CR-LF position that falls between the CR and the LF of a break stands for the end of
// that paragraph.
//
// The user can select and copy text (mouse, keyboard, context menu) but not change it; the
// program changes it through the functions below. The paragraphs are kept flat (RichText) and
// only those in view are laid out (RichLayout), so appending a line costs the same whatever
// the size of the text, a function that takes or returns a position costs O(log n) at most in
// the number of paragraphs, and showing or scrolling costs what the screen holds.
//
// While the view's painting is suspended (updatesEnabled() is false, as under
// drawinglock::LockWindowUpdate), scrolling the selection into view waits until painting has
// resumed: the next paint, user input, LineScroll() or firstVisibleLine().
//
// Colours: the view knows two kinds. setSelColor() gives text an explicit colour; for the
// system highlight colour, callers pass QPalette::Highlight of the application palette as it
// is at that moment. setSelAutoColor() gives text the automatic window-text colour, which
// follows the palette (QPalette::Text) whenever it changes.
//
// Assistive technology reads the view through RichEditAccessible, which the view tells about
// every change of its text, caret and selection while someone listens.
class TTntRichEdit : public QAbstractScrollArea
{
    Q_OBJECT

public:
    enum class Numbering
    {
        None,
        Bullet,
    };

    // The character format of a piece of text, as the program sees it.
    struct CharFormat
    {
        bool autoColor = true; // no explicit colour: the palette's text colour applies
        QColor color;          // the colour the text shows in
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        QColor background; // invalid: none, the view's own shows
    };

    // The paragraph offset that a bullet asks for at least: 10 points.
    static constexpr int kBulletOffsetTwips = 200;

    explicit TTntRichEdit(QWidget* parent = nullptr);
    ~TTntRichEdit() override;

    // Empties the view. The text and paragraph formats, and the insertion format, become plain.
    void Clear();
    // Replaces the whole content by plain text. CR LF, a lone CR and a lone LF each make a
    // paragraph break; nothing else does (a U+2029 paragraph separator becomes a U+2028 line
    // separator inside its paragraph). The caret goes to the start.
    void setText(QStringView text);
    // The whole text, with CR LF for every paragraph break.
    QString Text() const;
    // The length of Text(), in CR-LF units.
    int textLength() const;

    // The number of lines, that is of paragraphs, a final empty paragraph not counted.
    int LinesCount() const;
    // Appends a line. When the view is empty or its text ends with a break, inserts the line
    // and a break at the end; otherwise a break and the line. CR LF (or CR, or LF) inside the
    // line makes several paragraphs. A new paragraph takes the paragraph format of the one it
    // is split from, as pressing Enter does. The new characters take the insertion format when
    // the selection is collapsed at the end of the text, else the format in effect at the end
    // of the text. Afterwards the caret is at the end of the text and keeps that format.
    void LinesAdd(QStringView line);

    // How a paragraph appended with LinesAddStyled() looks: bold or regular, an explicit colour
    // or the automatic one, a bullet (with the 10-point offset) or none.
    struct ParagraphStyle
    {
        bool bold = false;
        std::optional<QColor> color;
        bool bullet = false;
    };
    // Appends a line as LinesAdd() does, with its characters and paragraphs formatted as it goes
    // in: the same view as adding it plain and formatting it through the selection afterwards,
    // at a fraction of the cost, for views built of many thousands of paragraphs.
    void LinesAddStyled(QStringView line, const ParagraphStyle& style);
    // A stretch of a line, in positions counted from the line's start.
    struct Mark
    {
        qsizetype from;
        qsizetype length;
    };
    // Appends a line as LinesAddStyled() does, with the marked stretches (in order, apart, and
    // holding no line break) on a background of their own, as a search marks what it found.
    void LinesAddMarked(QStringView line, const ParagraphStyle& style, std::span<const Mark> marks,
                        const QColor& background);
    // The CR-LF position of the first character of a line (a paragraph; the final empty
    // paragraph is a line here). -1 stands for the line that holds the caret. Returns -1 for a
    // line that does not exist.
    int LineIndex(int line) const;
    // Scrolls by a number of lines, down (the view shows later lines) when positive, up when
    // negative, as far as the text goes; the selection stays. With word wrap off a line is a
    // paragraph; with word wrap on it is a line on the screen.
    void LineScroll(int lines);
    // The line (paragraph) shown at the top of the view, partly or fully.
    int firstVisibleLine();

    // The selection, in CR-LF units.
    int selStart() const;
    // Collapses the selection at a position, clamped to the text, and scrolls it into view.
    void setSelStart(int position);
    int selLength() const;
    // Extends the selection forward from its start by a length, clamped to the text, and
    // scrolls it into view.
    void setSelLength(int length);
    // The selected text, with CR LF for paragraph breaks.
    QString selText() const;

    // The character format of the selection; with an empty selection, the insertion format
    // (the format that text inserted at the caret takes).
    void setSelColor(const QColor& color);
    void setSelAutoColor();
    // The font style, a set of these.
    enum Style
    {
        Bold = 1,
        Italic = 2,
        Underline = 4,
        StrikeOut = 8,
    };
    void setSelStyle(int styles);
    // Bold (weight Bold) or regular. Italic, underline and strike-out go in both cases: the
    // style becomes "bold only" or "none".
    void setSelBold(bool bold) { setSelStyle(bold ? Bold : 0); }

    // The numbering of every paragraph that the selection touches, or of the caret's
    // paragraph when the selection is empty. A selection that ends at the very start of a
    // paragraph touches it too (so an empty last line of a translation gets its bullet). A bullet raises the paragraph
    // offset (the distance of the text from the bullet) to kBulletOffsetTwips when it is smaller; no numbering sets it
    // to 0.
    void setSelNumbering(Numbering numbering);
    // Sets the paragraph offset of the same paragraphs: the distance of the text from the
    // bullet in a bulleted paragraph, the indent of the lines after the first in another.
    void setSelParagraphOffsetTwips(int twips);

    Numbering numberingAt(int line) const;
    int paragraphOffsetTwips(int line) const;
    // The format of the character that starts at a CR-LF position. At a break or at the end of
    // the text, the format that text inserted there would take.
    CharFormat charFormatAt(int crlfPosition) const;

    bool WordWrap() const;
    // Wraps lines at the width of the view, or not at all. The content, its formats and the
    // selection stay.
    void setWordWrap(bool wrap);

    // Where a CR-LF position shows, in the viewport's coordinates: the top left of its caret.
    QPoint posFromChar(int position);
    // The CR-LF position nearest to a point of the viewport.
    int charFromPos(QPoint point);
    // The line (paragraph) that holds a CR-LF position.
    int lineFromChar(int position) const;
    // Copies the selection to the clipboard, with line breaks as the platform has them.
    void copy() const;
    void selectAll();

Q_SIGNALS:
    // The user picked a paragraph (counted from 0): a click that selected nothing, or Enter with
    // the caret in it.
    void paragraphActivated(int paragraph);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class RichEditAccessible;

    enum class Move
    {
        NextChar,
        PreviousChar,
        NextWord,
        PreviousWord,
        NextLine,
        PreviousLine,
        StartOfLine,
        EndOfLine,
        NextPage,
        PreviousPage,
        StartOfDocument,
        EndOfDocument,
    };

    // Empties the view, as Clear() does, without telling anyone.
    void clearContent();
    // Settles what waited for painting to resume, when it has.
    void sync();
    void relayout();
    void updateScrollBars();
    // Makes the selection run from anchor to position (document positions), and scrolls it into
    // view. Setting the selection that is already there keeps the insertion format.
    void select(qsizetype anchor, qsizetype position);
    void setCaret(qsizetype position, bool extend);
    RichText::Format insertionFormat() const;
    void changeSelectionFormat(const std::function<void(RichText::Format&)>& change);
    void setSelectedParagraphs(const std::function<void(RichText::Paragraph&)>& change);
    // Appends a line (see LinesAdd) in a format, its marked stretches in that format on the
    // background given.
    void appendLine(QStringView line, const RichText::Format& format, const RichText::Paragraph* style,
                    std::span<const Mark> marks = {}, const QColor& background = {});
    void paintUnit(QPainter& painter, int unit, QPointF origin);
    qsizetype positionAt(QPoint viewportPoint);
    qsizetype moved(Move move);
    void revealCaret();
    // Scrolls as little as shows a document position, across as well with word wrap off.
    void reveal(qsizetype position);

    RichText m_text;
    RichLayout m_layout;
    bool m_wrap = true;
    qsizetype m_anchor = 0;
    qsizetype m_position = 0;
    // The format of text inserted at the caret, when it was set while nothing was selected.
    std::optional<RichText::Format> m_insertion;
    bool m_revealPending = false;
    bool m_settingBars = false;
    double m_preferredX = -1; // where moving by lines keeps the caret, in content coordinates
    QBasicTimer m_autoScroll;
    QBasicTimer m_tripleClick;
    bool m_selecting = false;
    // What a double click selected, so that dragging on selects whole words.
    std::optional<std::pair<qsizetype, qsizetype>> m_wordSelection;
};
