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

// Decodes a text file fed in pieces, in order. The byte-order mark decides the encoding; the
// text ends at its first NUL. A UTF-8 text in which a sequence is broken (a lead byte lacks a
// continuation byte that its sequence needs, even at the very end; a byte starts no sequence; a
// four-byte sequence lies beyond U+10FFFF) decodes to an empty text; four-byte sequences give
// surrogate pairs. Without a mark, bytes that are valid UTF-8 throughout and hold at least one
// multi-byte sequence are UTF-8; any other bytes are in the system single-byte code page.
class TextDecoder
{
public:
    // expectedBytes, when known, lets the decoder allocate its result once.
    explicit TextDecoder(qint64 expectedBytes = 0);

    void feed(QByteArrayView bytes);
    QString finish();

    // After finish(): the encoding that the text was decoded from.
    Encoding encoding() const { return m_encoding; }
    // After finish(): whether the text lost something that the bytes held, by the rules above
    // (a broken UTF-8 text, what follows a NUL, a last odd byte of UTF-16). Writing such a text
    // back would lose that part of the file.
    bool droppedText() const { return m_dropped; }

private:
    void start(Encoding encoding, qsizetype skip);
    void decode(QByteArrayView bytes);
    void decodeAnsi(const unsigned char* p, const unsigned char* end);
    void decodeUtf8(const unsigned char* p, const unsigned char* end);
    void decodeUtf16(const unsigned char* p, const unsigned char* end);
    // A text without a mark has turned out not to be UTF-8: decodes again, in the code page,
    // the bytes of the text so far, then the bytes of the sequence that failed (cut, those that
    // came with earlier pieces, and the rest of this piece from where it starts).
    void fallBackToAnsi(const unsigned char* cut, int cutCount, const unsigned char* p, const unsigned char* end);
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
    QByteArray m_head; // the first bytes, kept until the mark can be told
    bool m_started = false;
    Encoding m_encoding = Encoding::Ansi;
    bool m_guessing = false;     // no mark, and every byte so far is strict UTF-8
    bool m_sawMultiByte = false; // while guessing: a multi-byte sequence has come
    QString m_text;
    qsizetype m_length = 0;
    bool m_ended = false;  // a NUL has ended the text; UTF-8 is still checked to its end
    bool m_broken = false; // a UTF-8 sequence is broken
    bool m_dropped = false;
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

DecodedText decodeWhole(QByteArrayView bytes);
QString decode(QByteArrayView bytes);

// Reads a text file in blocks and decodes it, so that its bytes are never all in memory beside
// their text. checkSize, when given, sees the file's size before anything is read (and may
// raise); transform, when given, changes each block in place before it is decoded, given the
// block's offset in the file. Raises a FileError when the file cannot be opened or read.
DecodedText readFile(const QString& path, const std::function<void(qint64 size)>& checkSize = {},
                     const std::function<void(char* block, qint64 size, qint64 offset)>& transform = {});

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
