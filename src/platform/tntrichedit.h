#pragma once

#include <QColor>
#include <QString>
#include <QStringView>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextEdit>

#include <optional>
#include <utility>

class QTextCharFormat;

// A read-only rich text view whose text is a sequence of paragraphs.
//
// The program addresses text positions as if every paragraph break were the two characters
// CR LF ("CR-LF units"); every other character counts one UTF-16 code unit. Internally each
// paragraph is one block of the document, so "a\r\nb\r\n" is the blocks "a", "b" and "" (a
// final empty block is a text that ends with a line break). A CR-LF position that falls
// between the CR and the LF of a break stands for the end of that paragraph.
//
// The user can select and copy text but not change it; the program changes it through the
// functions below. A function that takes or returns a position costs O(log² n) at most in the
// number of paragraphs, and appending a line costs the same whatever the size of the text.
//
// While the view's painting is suspended (updatesEnabled() is false, as under
// drawinglock::LockWindowUpdate), changes are gathered and laid out once painting has
// resumed: at the next paint, user input, change through these functions, LineScroll() or
// firstVisibleLine(). So building a view of a hundred thousand paragraphs line by line costs
// a few microseconds a call. The view's own functions always report the text and selection as
// they are; QTextEdit's textCursor() may lag behind until then.
//
// Colours: the view knows two kinds. setSelColor() gives text an explicit colour; for the
// system highlight colour, callers pass QPalette::Highlight of the application palette as it
// is at that moment. setSelAutoColor() gives text the automatic window-text colour, which
// follows the palette (QPalette::Text) whenever it changes.
class TTntRichEdit : public QTextEdit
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
    // Bold (weight Bold) or regular. Italic, underline and strike-out go in both cases: the
    // style becomes "bold only" or "none".
    void setSelBold(bool bold);

    // The numbering of every paragraph that the selection touches, or of the caret's
    // paragraph when the selection is empty. A selection that ends at the very start of a
    // paragraph does not touch it. A bullet raises the paragraph offset (the distance of the
    // text from the bullet) to kBulletOffsetTwips when it is smaller; no numbering sets it to 0.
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

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;

private:
    // Deferred changes (see the class comment).
    void beginChange();
    void startDeferring();
    void finishDeferring();
    // Runs change with the document layout ignoring changes, then lays the whole document out
    // again, in steps as Qt does for a new text.
    template <typename Change> void withoutLayout(Change change);

    // The selection and insertion format, wherever they are kept at the moment.
    QTextCursor selection() const;
    // Makes cursor the selection; reveal scrolls its caret into view.
    void applySelection(const QTextCursor& cursor, bool reveal);
    // Makes the selection run from anchor to position (document positions), and scrolls it
    // into view. Setting the selection that is already there keeps the insertion format.
    void select(int anchor, int position);
    void mergeSelectionFormat(const QTextCharFormat& format);

    int crlfOf(int documentPosition) const;
    int documentOf(int crlfPosition) const;
    int endOfText() const;
    // The first and the last paragraph that the selection touches.
    std::pair<QTextBlock, QTextBlock> selectedParagraphs() const;
    void insertParagraphs(QTextCursor& cursor, QStringView text, const QTextCharFormat& format, bool breakFirst);
    QTextBlockFormat paragraphFormat(bool bullet, int twips) const;
    void setParagraphFormat(const QTextBlock& block, bool bullet, int twips);
    void paintBullets(const QRect& area);
    double twipsToPixels(int twips) const;
    QTextBlock blockOfFirstVisibleLine(int* lineInBlock) const;
    double lineTop(const QTextBlock& block, int lineInBlock) const;
    void scrollTo(int y);

    bool m_deferring = false;
    QTextCursor m_editBlock;        // holds the document's edit block open while deferring
    QTextCursor m_selection;        // the selection while deferring
    bool m_revealSelection = false; // whether the selection is to be scrolled into view
    // Scrolling asked for while changes are held back: the paragraph to come to the top, counted
    // from the one at the top when holding back began.
    std::optional<int> m_pendingTopBlock;
    int m_topBlockWhenDeferred = 0;
    int m_charactersBefore = 0; // the length of the document when deferring started
};
