#include "platform/textfile.h"

#include "platform/errors.h"
#include "platform/fileerrors.h"
#include "platform/textservices.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace textfile {
namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// How many bytes the sequence that a lead byte starts takes; 0 for a byte that starts none (a
// continuation byte, or 0xF8 and above).
int sequenceLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if (lead < 0xC0)
        return 0;
    if (lead < 0xE0)
        return 2;
    if (lead < 0xF0)
        return 3;
    if (lead < 0xF8)
        return 4;
    return 0;
}

char32_t sequenceValue(const unsigned char* s, int length)
{
    switch (length) {
    case 1:
        return s[0];
    case 2:
        return ((s[0] & 0x1F) << 6) | (s[1] & 0x3F);
    case 3:
        return ((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F);
    default:
        return ((s[0] & 0x07) << 18) | ((s[1] & 0x3F) << 12) | ((s[2] & 0x3F) << 6) | (s[3] & 0x3F);
    }
}

// Whether a value is written in the only form that strict UTF-8 allows: the shortest, and not a
// surrogate. Only such bytes are taken for UTF-8 without a mark; they also give back exactly the
// same bytes when the text is encoded again.
bool isShortestForm(char32_t value, int length)
{
    switch (length) {
    case 2:
        return value >= 0x80;
    case 3:
        return value >= 0x800 && (value < 0xD800 || value > 0xDFFF);
    case 4:
        return value >= 0x10000 && value <= 0x10FFFF;
    default:
        return true;
    }
}

enum class Sequence
{
    Whole,
    Cut, // the bytes end inside it
    Broken,
};

// Reads the sequence at the start of the available bytes s[0..available).
Sequence readSequence(const unsigned char* s, qsizetype available, bool strict, char32_t* value, int* length)
{
    *length = sequenceLength(s[0]);
    if (*length == 0)
        return Sequence::Broken;
    for (int i = 1; i < std::min<qsizetype>(*length, available); ++i) {
        if (!isContinuation(s[i]))
            return Sequence::Broken;
    }
    if (available < *length)
        return Sequence::Cut;
    *value = sequenceValue(s, *length);
    // With a mark, a longer form than needed is taken for its value; a value that UTF-16 cannot
    // hold is broken all the same.
    if (strict ? !isShortestForm(*value, *length) : *value > 0x10FFFF)
        return Sequence::Broken;
    return Sequence::Whole;
}

} // namespace

TextDecoder::TextDecoder(qint64 expectedBytes, BrokenUtf8 broken)
    : m_expectedBytes(std::max<qint64>(expectedBytes, 0)), m_brokenRule(broken)
{}

void TextDecoder::feed(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    if (m_started) {
        decode(bytes);
        return;
    }
    m_head.append(bytes.data(), bytes.size());
    if (m_head.size() < 3)
        return; // not enough to tell a UTF-8 mark yet
    const QByteArray head = std::exchange(m_head, {});
    if (head.startsWith("\xFF\xFE"))
        start(Encoding::Utf16LE, 2);
    else if (head.startsWith("\xFE\xFF"))
        start(Encoding::Utf16BE, 2);
    else if (head.startsWith("\xEF\xBB\xBF"))
        start(Encoding::Utf8, 3);
    else
        start(Encoding::Ansi, 0);
    const qsizetype skip = m_encoding == Encoding::Utf8 ? 3 : (m_encoding == Encoding::Ansi ? 0 : 2);
    decode(QByteArrayView(head).sliced(skip));
}

void TextDecoder::start(Encoding encoding, qsizetype skip)
{
    m_started = true;
    m_encoding = encoding;
    m_guessing = encoding == Encoding::Ansi; // UTF-8 until the bytes say otherwise
    if (m_expectedBytes > skip) {
        const qint64 rest = m_expectedBytes - skip;
        reserveFor(
            static_cast<qsizetype>(encoding == Encoding::Utf16LE || encoding == Encoding::Utf16BE ? rest / 2 : rest));
    }
}

void TextDecoder::reserveFor(qsizetype units)
{
    const qsizetype needed = m_length + units;
    if (needed > m_text.size())
        m_text.resize(std::max(needed, m_text.size() * 2));
}

void TextDecoder::decode(QByteArrayView bytes)
{
    if (bytes.isEmpty())
        return;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    switch (m_encoding) {
    case Encoding::Utf16LE:
    case Encoding::Utf16BE:
        decodeUtf16(p, end);
        break;
    case Encoding::Utf8:
        decodeUtf8(p, end);
        break;
    case Encoding::Ansi:
        if (m_guessing)
            decodeUtf8(p, end);
        else
            decodeAnsi(p, end);
        break;
    }
}

void TextDecoder::decodeAnsi(const unsigned char* p, const unsigned char* end)
{
    if (m_ended) {
        m_dropped = m_dropped || p < end;
        return;
    }
    reserveFor(end - p);
    for (; p < end; ++p) {
        push(textservices::fromAnsiByte(static_cast<char>(*p)));
        if (m_ended) {
            m_dropped = m_dropped || p + 1 < end;
            return;
        }
    }
}

void TextDecoder::decodeUtf16(const unsigned char* p, const unsigned char* end)
{
    if (m_ended) {
        m_dropped = true;
        return;
    }
    const bool little = m_encoding == Encoding::Utf16LE;
    auto unitOf = [little](unsigned char first, unsigned char second) {
        return static_cast<char16_t>(little ? (first | (second << 8)) : ((first << 8) | second));
    };
    reserveFor((end - p + m_pendingCount) / 2);
    if (m_pendingCount == 1) {
        m_pendingCount = 0;
        push(unitOf(m_pending[0], *p++));
    }
    for (; end - p >= 2 && !m_ended; p += 2)
        push(unitOf(p[0], p[1]));
    if (m_ended) {
        m_dropped = m_dropped || p < end;
        return;
    }
    if (p < end) {
        m_pending[0] = *p; // an odd byte: its partner may come with the next piece
        m_pendingCount = 1;
    }
}

bool TextDecoder::tooBrokenForUtf8() const
{
    // A few broken places are told apart from the code page only by the sequences around them:
    // the first 16 are let through whatever came before them.
    constexpr qint64 kBrokenPlacesLetThrough = 16;
    return m_brokenPlaces >= kBrokenPlacesLetThrough && m_multiByte < 2 * m_brokenPlaces;
}

void TextDecoder::markBroken(unsigned char byte)
{
    ++m_brokenPlaces;
    if (m_ended) {
        m_dropped = true;
        return;
    }
    m_broken.push_back({m_length, byte});
    m_text[m_length++] = QChar(QChar::ReplacementCharacter);
}

void TextDecoder::decodeUtf8(const unsigned char* p, const unsigned char* end)
{
    reserveFor(end - p + m_pendingCount);
    if (m_pendingCount > 0) {
        // The sequence that the previous piece cut off, completed from the start of this one: the
        // sequences that start among the kept bytes are read from a copy that joins the two.
        unsigned char joined[7];
        const int had = std::exchange(m_pendingCount, 0);
        const int taken = static_cast<int>(std::min<qsizetype>(4, end - p));
        std::copy(m_pending, m_pending + had, joined);
        std::copy(p, p + taken, joined + had);
        const unsigned char* stop = decodeUtf8Run(joined, joined + had + taken, joined + had);
        if (!m_guessing && m_encoding == Encoding::Ansi) {
            decodeAnsi(p + taken, end); // the copy's bytes are done, in the code page
            return;
        }
        if (stop < joined + had) {
            // Still cut off: this piece is too short to end the sequence.
            m_pendingCount = static_cast<int>(joined + had + taken - stop);
            std::copy(stop, static_cast<const unsigned char*>(joined + had + taken), m_pending);
            return;
        }
        p += stop - (joined + had);
    }
    const unsigned char* stop = decodeUtf8Run(p, end, end);
    if (stop < end) {
        std::copy(stop, end, m_pending); // the rest of the sequence may come with the next piece
        m_pendingCount = static_cast<int>(end - stop);
    }
}

const unsigned char* TextDecoder::decodeUtf8Run(const unsigned char* p, const unsigned char* end,
                                                const unsigned char* startLimit)
{
    const bool strict = m_guessing;
    char32_t value = 0;
    int length = 0;
    auto* out = reinterpret_cast<char16_t*>(m_text.data());
    qsizetype written = m_length;
    while (p < startLimit) {
        if (!m_ended && end - p >= 8) {
            // Fast path for Cyrillic text: four two-byte sequences in a row, decoded at once. Lead
            // bytes C0 and C1 (longer forms than needed) go the slow way.
            quint64 v;
            std::memcpy(&v, p, 8);
            const quint64 leadBits = v & 0x001E001E001E001Eull;
            const bool shortest = ((leadBits - 0x0001000100010001ull) & ~leadBits & 0x8000800080008000ull) == 0;
            if ((v & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull && shortest &&
                QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                const quint64 units = ((v & 0x001F001F001F001Full) << 6) | ((v >> 8) & 0x003F003F003F003Full);
                std::memcpy(out + written, &units, 8);
                written += 4;
                p += 8;
                m_multiByte += 4;
                continue;
            }
        }
        if (*p < 0x80) {
            value = *p++;
        } else {
            switch (readSequence(p, end - p, strict, &value, &length)) {
            case Sequence::Broken:
                // The byte is left out, and reading goes on at the next one.
                m_length = written;
                markBroken(*p++);
                if (m_guessing && tooBrokenForUtf8()) {
                    fallBackToAnsi();
                    decodeAnsi(p, end);
                    return end;
                }
                out = reinterpret_cast<char16_t*>(m_text.data());
                written = m_length;
                continue;
            case Sequence::Cut:
                m_length = written;
                return p;
            case Sequence::Whole:
                break;
            }
            p += length;
            ++m_multiByte;
        }
        if (m_ended) {
            m_dropped = true; // past the NUL nothing is kept, but the bytes are still read
            continue;
        }
        if (value == 0) {
            m_ended = true;
        } else if (value >= 0x10000) {
            out[written++] = QChar::highSurrogate(value);
            out[written++] = QChar::lowSurrogate(value);
        } else {
            out[written++] = static_cast<char16_t>(value);
        }
    }
    m_length = written;
    return p;
}

void TextDecoder::fallBackToAnsi()
{
    // Strict UTF-8 gives back its own bytes when encoded again, and the broken bytes were kept
    // with their places, so the bytes read so far need not have been. Nothing that followed a NUL
    // is in the text, and none of it would be kept in the code page either.
    m_guessing = false;
    QByteArray before;
    before.reserve(m_length + qsizetype(m_broken.size()));
    qsizetype from = 0;
    for (const BrokenByte& broken : m_broken) {
        before += QStringView(m_text.constData() + from, broken.at - from).toUtf8();
        before += static_cast<char>(broken.byte);
        from = broken.at + 1; // past its placeholder
    }
    before += QStringView(m_text.constData() + from, m_length - from).toUtf8();
    m_broken = {};
    const bool ended = std::exchange(m_ended, false);
    m_length = 0;
    decodeAnsi(reinterpret_cast<const unsigned char*>(before.constData()),
               reinterpret_cast<const unsigned char*>(before.constData()) + before.size());
    m_ended = m_ended || ended;
}

void TextDecoder::dropBrokenLines()
{
    if (m_brokenRule == BrokenUtf8::EmptyText) {
        m_length = 0;
        return;
    }
    // Each line that holds a placeholder goes; the others are joined again, each ended by LF, so
    // that the text splits into exactly them.
    const QStringView text(m_text.constData(), m_length);
    QString kept;
    kept.reserve(m_length);
    auto broken = m_broken.cbegin();
    for (const LineSpan& line : splitLines(text)) {
        const qsizetype lineEnd = qsizetype(line.offset) + line.length;
        bool clean = true;
        for (; broken != m_broken.cend() && broken->at < lineEnd; ++broken)
            clean = false;
        if (clean) {
            kept += text.sliced(line.offset, line.length);
            kept += u'\n';
        }
    }
    m_broken = {};
    m_length = kept.size();
    m_text = std::move(kept);
}

QString TextDecoder::finish()
{
    if (!m_started) {
        const QByteArray head = std::exchange(m_head, {});
        if (head.size() >= 2 && head.startsWith("\xFF\xFE"))
            start(Encoding::Utf16LE, 2);
        else if (head.size() >= 2 && head.startsWith("\xFE\xFF"))
            start(Encoding::Utf16BE, 2);
        else
            start(Encoding::Ansi, 0); // too short for a UTF-8 mark
        const qsizetype skip = m_encoding == Encoding::Ansi ? 0 : 2;
        decode(QByteArrayView(head).sliced(std::min(skip, head.size())));
    }
    const bool utf8 = m_encoding == Encoding::Utf8 || m_guessing;
    if (utf8 && m_pendingCount > 0) {
        // The text ends inside a sequence: its bytes are broken, each on its own.
        const int cut = std::exchange(m_pendingCount, 0);
        reserveFor(cut);
        for (int i = 0; i < cut; ++i) {
            markBroken(m_pending[i]);
            if (m_guessing && tooBrokenForUtf8()) {
                fallBackToAnsi();
                decodeAnsi(m_pending + i + 1, m_pending + cut);
                break;
            }
        }
    }
    if (m_guessing) {
        m_guessing = false;
        if (m_multiByte > 0 && m_multiByte >= 2 * m_brokenPlaces)
            m_encoding = Encoding::Utf8; // whole, or damaged in a few places
        else if (m_brokenPlaces > 0)
            fallBackToAnsi();
    }
    if (m_encoding == Encoding::Utf8 && m_brokenPlaces > 0) {
        m_dropped = true;
        dropBrokenLines();
    }
    if ((m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) && m_pendingCount > 0 && !m_ended)
        m_dropped = true; // a last odd byte
    m_text.resize(m_length);
    return std::exchange(m_text, {});
}

DecodedText decodeWhole(QByteArrayView bytes, BrokenUtf8 broken)
{
    TextDecoder decoder(bytes.size(), broken);
    decoder.feed(bytes);
    QString text = decoder.finish();
    return {std::move(text), decoder.droppedText(), bytes.size()};
}

QString decode(QByteArrayView bytes)
{
    return decodeWhole(bytes).text;
}

DecodedText readFile(const QString& path, const std::function<void(qint64 size)>& checkSize,
                     const std::function<void(char* block, qint64 size, qint64 offset)>& transform, BrokenUtf8 broken)
{
    constexpr qint64 kReadBlock = 256 << 10;
    QFile file(path);
    fileerrors::openOrRaise(file, QIODevice::ReadOnly, QStringLiteral("Не удаётся открыть файл \"%1\"."));
    const qint64 size = file.size();
    if (checkSize)
        checkSize(size);
    TextDecoder decoder(size, broken);
    QByteArray block(std::clamp<qint64>(size, 1, kReadBlock), Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        errno = 0;
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0) {
            const int code = errno;
            throw FileError(QStringLiteral("Ошибка чтения файла \"%1\".\n%2").arg(path, fileerrors::reason(file, code)),
                            fileerrors::failureCode(file, code));
        }
        if (got == 0)
            break;
        if (transform)
            transform(block.data(), got, offset);
        offset += got;
        decoder.feed(QByteArrayView(block.constData(), got));
    }
    QString text = decoder.finish();
    return {std::move(text), decoder.droppedText(), offset};
}

std::vector<LineSpan> splitLines(QStringView text)
{
    std::vector<LineSpan> lines;
    const char16_t* const begin = text.utf16();
    const char16_t* const end = begin + text.size();
    const char16_t* p = begin;
    while (p < end) {
        const char16_t* start = p;
        while (p < end && *p != u'\r' && *p != u'\n' && *p != kLineSeparator)
            ++p;
        lines.push_back({static_cast<quint32>(start - begin), static_cast<quint32>(p - start)});
        if (p < end && *p == u'\r')
            ++p;
        if (p < end && *p == u'\n')
            ++p;
        if (p < end && *p == kLineSeparator)
            ++p;
    }
    return lines;
}

} // namespace textfile
