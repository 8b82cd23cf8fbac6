#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <deque>
#include <functional>
#include <vector>

// The content of a rich text view, kept flat: the texts of all paragraphs one after another in
// one string, a table of paragraphs, and runs of character formats. Nothing here is laid out.
//
// Document positions count every character of the paragraphs plus one position for the break
// that ends each paragraph; the last paragraph's break position is the end of the text. So the
// text "ab", break, "c" has the positions a=0, b=1, break=2, c=3, end=4. A position counted with
// every break as the two characters CR LF ("CR-LF position") is the document position plus the
// number of paragraphs before it.
//
// Text is only ever added at the end, so the start of a paragraph never moves once it exists:
// appending costs the same whatever the size of the text, and finding a position's paragraph
// is a binary search.
class RichText
{
public:
    // A paragraph of more than this many characters is long: a view that wraps lines cuts it
    // into pieces. The long paragraphs are known without looking at every paragraph.
    static constexpr qsizetype kLongLength = 4096;

    // The format of a character. A break has a format too: the one an empty paragraph after it
    // shows its text in.
    struct Format
    {
        bool autoColor = true; // no colour of its own: the palette's text colour applies
        QColor color;          // invalid when autoColor
        bool bold = false;
        bool italic = false;
        bool underline = false;
        bool strikeOut = false;
        QColor background; // invalid: none, the view's own shows
        bool operator==(const Format&) const = default;
    };

    struct Paragraph
    {
        qsizetype textStart = 0; // in the joined texts
        int offsetTwips = 0;
        bool bullet = false;
    };

    // A stretch of a paragraph in one format, in positions counted from the paragraph's start.
    struct Span
    {
        qsizetype from;
        qsizetype length;
        const Format* format;
    };

    RichText();

    // One empty paragraph, plain formats.
    void clear();

    int paragraphCount() const { return int(m_paragraphs.size()); }
    const Paragraph& paragraph(int p) const { return m_paragraphs[size_t(p)]; }
    QStringView paragraphText(int p) const;
    qsizetype paragraphLength(int p) const { return textEnd(p) - m_paragraphs[size_t(p)].textStart; }
    // The document position of a paragraph's first character.
    qsizetype paragraphStart(int p) const { return m_paragraphs[size_t(p)].textStart + p; }
    // The document position of the end of the text.
    qsizetype endPosition() const { return m_length + paragraphCount() - 1; }
    // Whether the text ends with a break: its last paragraph is empty and not the only one.
    bool endsWithBreak() const { return paragraphCount() > 1 && paragraphLength(paragraphCount() - 1) == 0; }

    // The long paragraphs from one on, in order.
    std::vector<int> longParagraphs(int from) const;
    // The characters of the paragraphs from first to before end, their breaks not counted.
    qsizetype length(int first, int end) const { return textStart(end) - textStart(first); }

    // The paragraph that holds a document position (a break belongs to the paragraph it ends).
    int paragraphAt(qsizetype position) const;
    qsizetype crlfOf(qsizetype position) const { return position + paragraphAt(position); }
    // The document position of a CR-LF position, clamped to the text. A position between the CR
    // and the LF of a break stands for the end of that paragraph.
    qsizetype positionOf(qsizetype crlfPosition) const;
    qsizetype crlfLength() const { return m_length + 2 * (qsizetype(paragraphCount()) - 1); }

    // The text between two document positions, with a line break (CR LF unless told otherwise)
    // for each break.
    QString text(qsizetype from, qsizetype to, QStringView lineBreak = u"\r\n") const;

    // Appends text at the end of the last paragraph: CR LF, a lone CR and a lone LF each start a
    // new paragraph, which takes the paragraph format of the last one. The characters and breaks
    // take the format.
    void append(QStringView text, const Format& format);
    // Starts a new paragraph at the end, its break in the format.
    void appendBreak(const Format& format);

    // The format of the character at a position.
    const Format& formatAt(qsizetype position) const;
    // The format that text inserted at a position would take: that of the character before it
    // in its paragraph, or at the start of a paragraph that of its first character, or in an
    // empty paragraph that of the break before it.
    const Format& formatBefore(qsizetype position) const;
    // Changes the format of every character from one position to another (breaks included).
    void changeFormat(qsizetype from, qsizetype to, const std::function<void(Format&)>& change);
    // The formats of a stretch of a paragraph, from a position counted from its start.
    std::vector<Span> spans(int p, qsizetype from, qsizetype to) const;

    void setParagraphFormat(int first, int last, const std::function<void(Paragraph&)>& change);

private:
    struct Run
    {
        qsizetype position; // where the run starts; it lasts to the next run
        int format;
    };

    // Where a paragraph's text starts in the joined texts; for the paragraph count, their end.
    qsizetype textStart(int p) const
    {
        return size_t(p) < m_paragraphs.size() ? m_paragraphs[size_t(p)].textStart : m_length;
    }
    qsizetype textEnd(int p) const { return textStart(p + 1); }
    int formatIndex(const Format& format);
    size_t runAt(qsizetype position) const;
    // Makes a run start at a position; returns its index.
    size_t splitAt(qsizetype position);
    void appendRun(qsizetype position, const Format& format);
    void appendText(QStringView text);
    void startParagraph();

    // Growing never moves what is there: a view of millions of paragraphs takes the next one
    // without copying the others to a larger array first. The texts are kept in chunks of about
    // kChunkLength characters, each starting with a paragraph; a paragraph lies in one chunk.
    static constexpr qsizetype kChunkLength = 1 << 20;
    std::vector<QString> m_chunks;
    std::vector<qsizetype> m_chunkStarts; // the characters before each chunk
    qsizetype m_length = 0;               // of all texts
    std::deque<Paragraph> m_paragraphs;
    std::deque<Run> m_runs;
    std::vector<int> m_long;       // the long paragraphs but the last one, which may still grow
    std::vector<Format> m_formats; // few: the runs refer to them by index
};
