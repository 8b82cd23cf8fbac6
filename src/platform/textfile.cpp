#include "textfile.h"

#include "errors.h"
#include "textservices.h"

#include <QFile>
#include <QSysInfo>

#include <algorithm>
#include <cstring>

namespace textfile {
namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// Bytes that follow a lead byte: a lead with bit 5 set starts a sequence of three bytes,
// any other byte of 0x80 or above one of two.
int continuationCount(unsigned char lead)
{
    return (lead & 0x20) ? 2 : 1;
}

char16_t sequenceValue(const unsigned char* s, int continuations)
{
    if (continuations == 1)
        return static_cast<char16_t>(((s[0] & 0x1F) << 6) | (s[1] & 0x3F));
    return static_cast<char16_t>(((s[0] & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
}

} // namespace

TextDecoder::TextDecoder(qint64 expectedBytes) : m_expectedBytes(std::max<qint64>(expectedBytes, 0))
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
    if (m_broken || bytes.isEmpty())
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
        if (m_ended) {
            m_dropped = true;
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
        break;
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

void TextDecoder::decodeUtf8(const unsigned char* p, const unsigned char* end)
{
    reserveFor(end - p + m_pendingCount);

    // Finish a sequence that the previous piece cut off.
    if (m_pendingCount > 0) {
        unsigned char sequence[3] = {m_pending[0], m_pending[1], 0};
        int have = m_pendingCount;
        const int need = continuationCount(sequence[0]) + 1;
        while (have < need && p < end)
            sequence[have++] = *p++;
        for (int i = 1; i < have; ++i) {
            if (!isContinuation(sequence[i])) {
                m_broken = true;
                return;
            }
        }
        if (have < need) {
            std::copy(sequence, sequence + have, m_pending);
            m_pendingCount = have;
            return;
        }
        m_pendingCount = 0;
        push(sequenceValue(sequence, need - 1));
    }

    auto* out = reinterpret_cast<char16_t*>(m_text.data());
    qsizetype length = m_length;
    while (p < end) {
        if (!m_ended && end - p >= 8) {
            // Fast path for Cyrillic text: four two-byte sequences in a row, decoded at once.
            quint64 v;
            std::memcpy(&v, p, 8);
            if ((v & 0xC0E0C0E0C0E0C0E0ull) == 0x80C080C080C080C0ull && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
                const quint64 units = ((v & 0x001F001F001F001Full) << 6) | ((v >> 8) & 0x003F003F003F003Full);
                const bool hasNul = ((units - 0x0001000100010001ull) & ~units & 0x8000800080008000ull) != 0;
                if (!hasNul) {
                    std::memcpy(out + length, &units, 8);
                    length += 4;
                    p += 8;
                    continue;
                }
            }
        }
        const unsigned char lead = *p;
        char16_t unit;
        if (lead < 0x80) {
            unit = lead;
            ++p;
        } else {
            const int continuations = continuationCount(lead);
            const qsizetype available = end - p - 1;
            for (int i = 1; i <= std::min<qsizetype>(continuations, available); ++i) {
                if (!isContinuation(p[i])) {
                    m_broken = true;
                    return;
                }
            }
            if (available < continuations) {
                std::copy(p, end, m_pending); // the rest of the sequence may come with the next piece
                m_pendingCount = static_cast<int>(end - p);
                break;
            }
            unit = sequenceValue(p, continuations);
            p += continuations + 1;
        }
        if (m_ended) {
            m_dropped = true; // past the NUL nothing is kept, but the bytes must still be well formed
            continue;
        }
        if (unit == 0)
            m_ended = true;
        else
            out[length++] = unit;
    }
    m_length = length;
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
    if (m_encoding == Encoding::Utf8 && m_pendingCount > 0)
        m_broken = true; // the text ends inside a sequence
    if ((m_encoding == Encoding::Utf16LE || m_encoding == Encoding::Utf16BE) && m_pendingCount > 0 && !m_ended)
        m_dropped = true; // a last odd byte
    if (m_broken) {
        m_dropped = true;
        return {};
    }
    m_text.resize(m_length);
    return std::exchange(m_text, {});
}

DecodedText decodeWhole(QByteArrayView bytes)
{
    TextDecoder decoder(bytes.size());
    decoder.feed(bytes);
    QString text = decoder.finish();
    return {std::move(text), decoder.droppedText(), bytes.size()};
}

QString decode(QByteArrayView bytes)
{
    return decodeWhole(bytes).text;
}

DecodedText readFile(const QString& path, const std::function<void(qint64 size)>& checkSize,
                     const std::function<void(char* block, qint64 size, qint64 offset)>& transform)
{
    constexpr qint64 kReadBlock = 256 << 10;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw FileError(QStringLiteral("Не удаётся открыть файл \"%1\".\n%2").arg(path, file.errorString()));
    const qint64 size = file.size();
    if (checkSize)
        checkSize(size);
    TextDecoder decoder(size);
    QByteArray block(std::clamp<qint64>(size, 1, kReadBlock), Qt::Uninitialized);
    qint64 offset = 0;
    for (;;) {
        const qint64 got = file.read(block.data(), block.size());
        if (got < 0)
            throw FileError(QStringLiteral("Ошибка чтения файла \"%1\".\n%2").arg(path, file.errorString()));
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
