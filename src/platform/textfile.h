#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <functional>
#include <vector>

// The text files of the program: how their bytes are decoded and how the text is cut into lines.
namespace textfile {

enum class Encoding
{
    Utf16LE, // starts with FF FE
    Utf16BE, // starts with FE FF
    Utf8,    // starts with EF BB BF
    Ansi,    // anything else: the system single-byte code page
};

// What a UTF-8 text in which a sequence is broken decodes to.
enum class BrokenUtf8
{
    EmptyText,  // nothing: such a text has no lines at all
    CleanLines, // the lines that decode cleanly; the others are left out
};

// Decodes a text file fed in pieces, in order. The byte-order mark decides the encoding; the
// text ends at its first NUL. A UTF-8 text is broken where a lead byte lacks a continuation byte
// that its sequence needs (even at the very end), a byte starts no sequence, or a four-byte
// sequence lies beyond U+10FFFF; four-byte sequences give surrogate pairs.
//
// Without a mark, strict UTF-8 throughout with at least one multi-byte sequence is UTF-8. Bytes
// that hold valid multi-byte sequences and only a few broken places (at most one for every two
// sequences) are damaged UTF-8, as a hand edit or a cut copy leaves it; any other bytes are in the
// system single-byte code page, where hardly any two letters in a row make a UTF-8 sequence.
class TextDecoder
{
public:
    // expectedBytes, when known, lets the decoder allocate its result once.
    explicit TextDecoder(qint64 expectedBytes = 0, BrokenUtf8 broken = BrokenUtf8::EmptyText);

    void feed(QByteArrayView bytes);
    QString finish();

    // After finish(): the encoding that the text was decoded from.
    Encoding encoding() const { return m_encoding; }
    // After finish(): whether the text lost something that the bytes held, by the rules above
    // (a broken UTF-8 text, what follows a NUL, a last odd byte of UTF-16). Writing such a text
    // back would lose that part of the file.
    bool droppedText() const { return m_dropped; }

private:
    // A byte of a broken UTF-8 sequence, and where it stood: before unit `at` of the text, where
    // a placeholder holds its place until finish().
    struct BrokenByte
    {
        qsizetype at;
        unsigned char byte;
    };

    void start(Encoding encoding, qsizetype skip);
    void decode(QByteArrayView bytes);
    void decodeAnsi(const unsigned char* p, const unsigned char* end);
    void decodeUtf8(const unsigned char* p, const unsigned char* end);
    void decodeUtf16(const unsigned char* p, const unsigned char* end);
    // Decodes the sequences of [p, end) that start before startLimit; returns where it stopped: at
    // startLimit, at the start of a sequence that end cuts off, or at end. When the text turns out
    // not to be UTF-8 on the way, the rest of [p, end) is decoded in the code page.
    const unsigned char* decodeUtf8Run(const unsigned char* p, const unsigned char* end,
                                       const unsigned char* startLimit);
    void markBroken(unsigned char byte);
    // Whether the broken places so far are too many for a damaged UTF-8 text.
    bool tooBrokenForUtf8() const;
    // A text without a mark has turned out not to be UTF-8: decodes again, in the code page, the
    // bytes of the text so far (its units and broken bytes give them back exactly).
    void fallBackToAnsi();
    // Removes the lines that hold a broken place, or the whole text.
    void dropBrokenLines();
    void reserveFor(qsizetype units);
    void push(char16_t unit)
    {
        if (m_ended)
            m_dropped = true;
        else if (unit == 0)
            m_ended = true;
        else
            m_text[m_length++] = QChar(unit);
    }

    qint64 m_expectedBytes;
    BrokenUtf8 m_brokenRule;
    QByteArray m_head; // the first bytes, kept until the mark can be told
    bool m_started = false;
    Encoding m_encoding = Encoding::Ansi;
    bool m_guessing = false; // no mark, and UTF-8 so far
    QString m_text;
    qsizetype m_length = 0;
    bool m_ended = false; // a NUL has ended the text; UTF-8 is still checked to its end
    bool m_dropped = false;
    qint64 m_multiByte = 0;                 // valid multi-byte UTF-8 sequences
    qint64 m_brokenPlaces = 0;              // bytes that start no valid UTF-8 sequence, after the NUL too
    std::vector<BrokenByte> m_broken;       // those before the NUL, in order
    unsigned char m_pending[3] = {0, 0, 0}; // the start of a sequence that the next piece ends
    int m_pendingCount = 0;
};

// A decoded text, and whether decoding dropped anything that the bytes held.
struct DecodedText
{
    QString text;
    bool dropped = false;
    qint64 bytes = 0; // how many bytes were read
};

DecodedText decodeWhole(QByteArrayView bytes, BrokenUtf8 broken = BrokenUtf8::EmptyText);
QString decode(QByteArrayView bytes);

// Reads a text file in blocks and decodes it, so that its bytes are never all in memory beside
// their text. checkSize, when given, sees the file's size before anything is read (and may
// raise); transform, when given, changes each block in place before it is decoded, given the
// block's offset in the file. Raises a FileError when the file cannot be opened or read.
DecodedText readFile(const QString& path, const std::function<void(qint64 size)>& checkSize = {},
                     const std::function<void(char* block, qint64 size, qint64 offset)>& transform = {},
                     BrokenUtf8 broken = BrokenUtf8::EmptyText);

// A line of a text: its first code unit and its length.
struct LineSpan
{
    quint32 offset;
    quint32 length;
};

// Lines end at CR, LF or U+2028; after a line end one CR, then one LF, then one U+2028 are
// skipped, so CR LF is one break and LF CR two. A break at the end starts no further line.
std::vector<LineSpan> splitLines(QStringView text);

} // namespace textfile
