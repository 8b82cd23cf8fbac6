// The text decoder and the line splitter, on any bytes: the bytes read whole and in blocks of
// every size give the same text; the text is what the encoding's rules make of the bytes; no
// line holds a line break, and the lines with their breaks make up the whole text.

#include "fuzzsupport.h"
#include "platform/textfile.h"
#include "platform/textservices.h"
#include "platform/tntstringlist.h"

#include <QStringDecoder>

using namespace textfile;

using namespace fuzz;

namespace {

constexpr char16_t kLineSeparator = 0x2028;

bool isBreak(char16_t c)
{
    return c == u'\r' || c == u'\n' || c == kLineSeparator;
}

// The rules of a text file, written out plainly: what the bytes after the byte-order mark
// decode to, up to the first NUL, and whether anything that the bytes held was left out.
struct Expected
{
    Encoding encoding;
    QString text;
    bool dropped;
};

Expected utf16(QByteArrayView bytes, bool little)
{
    QString text;
    qsizetype i = 0;
    for (; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        const auto unit = static_cast<char16_t>(little ? (a | (b << 8)) : ((a << 8) | b));
        if (unit == 0)
            return {little ? Encoding::Utf16LE : Encoding::Utf16BE, text, i + 2 < bytes.size()};
        text.append(QChar(unit));
    }
    return {little ? Encoding::Utf16LE : Encoding::Utf16BE, text, i < bytes.size()};
}

// UTF-8 read by its rules, written out plainly: a lead byte's high bits give the length of its
// sequence (110xxxxx two bytes, 1110xxxx three, 11110xxx four); each byte that the sequence
// needs must be a continuation byte (10xxxxxx); no value may lie past U+10FFFF. Strict UTF-8
// also refuses a longer form than the value needs and the surrogates. Values past U+FFFF are
// kept as surrogate pairs; the text ends at the first NUL. A byte that starts no whole sequence
// is a broken place: it is left out, its line marked, and reading goes on at the next byte.
struct Utf8Reading
{
    qint64 multiByte = 0;   // sequences of more than one byte
    qint64 broken = 0;      // broken places, after the NUL too
    bool givesUp = false;   // without a mark: a broken place came when too many had (see below)
    QString text;           // up to the first NUL, U+FFFD where a broken byte stood
    QList<qsizetype> marks; // where in text the broken bytes stand
    bool afterNul = false;  // bytes follow the NUL
};

Utf8Reading readUtf8(QByteArrayView bytes, bool strict)
{
    Utf8Reading reading;
    bool ended = false;
    qsizetype i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        int length = 1;
        char32_t value = lead;
        bool whole = true;
        if (lead >= 0x80) {
            if ((lead & 0xE0) == 0xC0) {
                length = 2;
                value = lead & 0x1F;
            } else if ((lead & 0xF0) == 0xE0) {
                length = 3;
                value = lead & 0x0F;
            } else if ((lead & 0xF8) == 0xF0) {
                length = 4;
                value = lead & 0x07;
            } else {
                whole = false;
            }
            whole = whole && i + length <= bytes.size();
            for (int k = 1; whole && k < length; ++k) {
                const auto next = static_cast<unsigned char>(bytes[i + k]);
                whole = (next & 0xC0) == 0x80;
                value = (value << 6) | (next & 0x3F);
            }
            const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
            whole = whole && value <= 0x10FFFF &&
                    !(strict && (value < least[length] || (value >= 0xD800 && value <= 0xDFFF)));
        }
        if (!whole) {
            // Without a mark, 16 broken places and more with fewer than two sequences for each
            // are the code page's, not a damaged UTF-8 text.
            ++reading.broken;
            if (strict && reading.broken >= 16 && reading.multiByte < 2 * reading.broken)
                reading.givesUp = true;
            if (ended) {
                reading.afterNul = true;
            } else {
                reading.marks.append(reading.text.size());
                reading.text.append(QChar(QChar::ReplacementCharacter));
            }
            ++i;
            continue;
        }
        if (length > 1)
            ++reading.multiByte;
        i += length;
        if (ended) {
            reading.afterNul = true;
        } else if (value == 0) {
            ended = true;
        } else if (value >= 0x10000) {
            reading.text.append(QChar::highSurrogate(value));
            reading.text.append(QChar::lowSurrogate(value));
        } else {
            reading.text.append(QChar(static_cast<char16_t>(value)));
        }
    }
    return reading;
}

// windows-1251, byte by byte, through Qt's own codec, up to the first NUL.
Expected ansi(QByteArrayView bytes)
{
    const qsizetype nul = bytes.indexOf('\0');
    QStringDecoder cp1251("windows-1251", QStringDecoder::Flag::Stateless);
    QString text = cp1251(nul < 0 ? bytes : bytes.first(nul));
    return {Encoding::Ansi, text, nul >= 0 && nul + 1 < bytes.size()};
}

// A UTF-8 reading as the text it gives: with a broken place, no text at all, or the lines
// without one, each ended by LF.
Expected utf8(const Utf8Reading& reading, BrokenUtf8 rule)
{
    if (reading.broken == 0)
        return {Encoding::Utf8, reading.text, reading.afterNul};
    if (rule == BrokenUtf8::EmptyText)
        return {Encoding::Utf8, QString(), true};
    QString kept;
    for (const LineSpan& span : splitLines(reading.text)) {
        const bool clean = std::none_of(reading.marks.begin(), reading.marks.end(), [&](qsizetype at) {
            return at >= qsizetype(span.offset) && at < qsizetype(span.offset + span.length);
        });
        if (clean)
            kept += QStringView(reading.text).sliced(span.offset, span.length) + u'\n';
    }
    return {Encoding::Utf8, kept, true};
}

Expected expected(QByteArrayView bytes, BrokenUtf8 rule)
{
    if (bytes.startsWith("\xFF\xFE"))
        return utf16(bytes.sliced(2), true);
    if (bytes.startsWith("\xFE\xFF"))
        return utf16(bytes.sliced(2), false);
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        // With a mark, longer forms and surrogates are taken for their values.
        return utf8(readUtf8(bytes.sliced(3), false), rule);
    }
    // Without a mark: strict UTF-8 with sequences of more than one byte, at least two for each
    // broken place, is UTF-8, whole or damaged; anything else is the code page.
    const Utf8Reading reading = readUtf8(bytes, true);
    if (!reading.givesUp && reading.multiByte > 0 && reading.multiByte >= 2 * reading.broken)
        return utf8(reading, rule);
    return ansi(bytes);
}

// Where Qt's decoder reads the bytes after a mark, or bytes without one, as well-formed UTF-8
// without a NUL, the text is what Qt reads (a second mark is text: Qt must not take it as one).
void checkAgainstQtUtf8(QByteArrayView bytes, const Expected& want, const QString& text)
{
    if (want.encoding != Encoding::Utf8 || want.dropped || bytes.contains('\0'))
        return;
    const QByteArrayView body = bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString qt = decoder(body);
    if (decoder.hasError())
        return;
    FUZZ_CHECK_DETAIL(qt == text, units(qt) + u" read by Qt, " + units(text) + u" decoded");
}

struct Decoded
{
    QString text;
    bool dropped;
    Encoding encoding;
};

Decoded decodeInBlocks(QByteArrayView bytes, qsizetype block, qint64 expectedBytes)
{
    TextDecoder decoder(expectedBytes);
    for (qsizetype at = 0; at < bytes.size(); at += block)
        decoder.feed(bytes.sliced(at, std::min(block, bytes.size() - at)));
    QString text = decoder.finish();
    return {text, decoder.droppedText(), decoder.encoding()};
}

void checkLines(const QString& text)
{
    // The lines lie in order; each is followed by one break (CR, then LF, then U+2028, each at
    // most once, at least one of them), except the last, which may end the text.
    const std::vector<LineSpan> lines = splitLines(text);
    FUZZ_CHECK(text.isEmpty() == lines.empty());
    qsizetype at = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const LineSpan span = lines[i];
        FUZZ_CHECK(span.offset == static_cast<quint32>(at));
        FUZZ_CHECK(span.offset + qsizetype(span.length) <= text.size());
        const QStringView line = QStringView(text).sliced(span.offset, span.length);
        for (const QChar c : line)
            FUZZ_CHECK_DETAIL(!isBreak(c.unicode()), u"line " + QString::number(i) + u" " + units(line));
        at = span.offset + qsizetype(span.length);
        const qsizetype breakStart = at;
        for (const char16_t mark : {u'\r', u'\n', kLineSeparator}) {
            if (at < text.size() && text.at(at) == QChar(mark))
                ++at;
        }
        FUZZ_CHECK_DETAIL(at > breakStart || at == text.size(), u"line " + QString::number(i) + u" ends on no break");
    }
    FUZZ_CHECK(at == text.size());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const DecodedText whole = decodeWhole(bytes);
    const Expected want = expected(bytes, BrokenUtf8::EmptyText);
    FUZZ_CHECK_DETAIL(whole.text == want.text, units(whole.text) + u" decoded, " + units(want.text) + u" expected");
    FUZZ_CHECK(whole.dropped == want.dropped);
    FUZZ_CHECK(decodeInBlocks(bytes, qMax<qsizetype>(bytes.size(), 1), 0).encoding == want.encoding);
    FUZZ_CHECK(whole.bytes == bytes.size());
    FUZZ_CHECK(!whole.text.contains(QChar(u'\0')));
    checkAgainstQtUtf8(bytes, want, whole.text);

    // In blocks of every size, with the size known beforehand, unknown, or wrong.
    for (qsizetype block = 1; block <= bytes.size(); ++block) {
        for (const qint64 expectedBytes : {qint64(bytes.size()), qint64(0), qint64(block)}) {
            const Decoded pieces = decodeInBlocks(bytes, block, expectedBytes);
            FUZZ_CHECK_DETAIL(pieces.text == whole.text, u"blocks of " + QString::number(block) + u": " +
                                                             units(pieces.text) + u" against " + units(whole.text));
            FUZZ_CHECK(pieces.dropped == whole.dropped);
            FUZZ_CHECK(pieces.encoding == want.encoding);
        }
    }

    checkLines(whole.text);

    // Of a broken UTF-8 text, the lines that decode cleanly, in blocks of any size as well; the
    // string list reads them, and knows what was dropped.
    const DecodedText clean = decodeWhole(bytes, BrokenUtf8::CleanLines);
    const Expected wantClean = expected(bytes, BrokenUtf8::CleanLines);
    FUZZ_CHECK_DETAIL(clean.text == wantClean.text,
                      units(clean.text) + u" decoded, " + units(wantClean.text) + u" expected");
    FUZZ_CHECK(clean.dropped == whole.dropped);
    for (qsizetype block = 1; block <= std::min<qsizetype>(bytes.size(), 8); ++block) {
        TextDecoder decoder(0, BrokenUtf8::CleanLines);
        for (qsizetype at = 0; at < bytes.size(); at += block)
            decoder.feed(bytes.sliced(at, std::min(block, bytes.size() - at)));
        FUZZ_CHECK(decoder.finish() == clean.text);
    }
    TTntStringList list;
    list.loadFromBytes(bytes);
    const std::vector<LineSpan> lines = splitLines(clean.text);
    FUZZ_CHECK(list.count() == static_cast<qsizetype>(lines.size()));
    for (size_t i = 0; i < lines.size(); ++i)
        FUZZ_CHECK(list.at(static_cast<qsizetype>(i)) ==
                   QStringView(clean.text).sliced(lines[i].offset, lines[i].length));
    FUZZ_CHECK(list.loadDroppedText() == whole.dropped);
    return 0;
}
