// The folding functions on any text and length: the conversion into the single-byte code page,
// the folding of the Kyrgyz letters over it, the key bytes, and the case mappings with е and ё
// taken as one letter.

#include "dictionary/dictionarystore.h"
#include "dictionary/kyrgyzfolding.h"
#include "fuzzsupport.h"
#include "lookup/incrementallookup.h"
#include "lookup/yeyo.h"
#include "platform/textservices.h"

#include <QStringDecoder>

#include <array>
#include <optional>

using namespace fuzz;

namespace {

struct Letter
{
    char16_t capital;
    char16_t small;
    char capitalByte;
    char smallByte;
};

// The six letters that windows-1251 lacks, as the folding gives them; the code page pairs
// the bytes of each capital and small letter.
constexpr std::array<Letter, 3> kKyrgyz = {{
    {u'\u04E8', u'\u04E9', '\xAA', '\xBA'}, // Ө ө
    {u'\u04AE', u'\u04AF', '\xAF', '\xBF'}, // Ү ү
    {u'\u04A2', u'\u04A3', '\xA1', '\xA2'}, // Ң ң
}};

std::optional<char> kyrgyzByte(char16_t c)
{
    for (const Letter& l : kKyrgyz) {
        if (c == l.capital)
            return l.capitalByte;
        if (c == l.small)
            return l.smallByte;
    }
    return std::nullopt;
}

// The byte of windows-1251 that decodes to each code unit, or -1.
const std::array<int, 0x10000>& ownBytes()
{
    static const std::array<int, 0x10000> table = [] {
        std::array<int, 0x10000> bytes;
        bytes.fill(-1);
        QStringDecoder cp1251("windows-1251", QStringDecoder::Flag::Stateless);
        for (int b = 255; b >= 0; --b) {
            const char byte = static_cast<char>(b);
            const QString decoded = cp1251(QByteArrayView(&byte, 1));
            if (decoded.size() == 1)
                bytes[decoded.at(0).unicode()] = b;
        }
        return bytes;
    }();
    return table;
}

// What the code page makes of one code unit: its own byte, else the byte of the base letter of
// a decomposable character, else '?'.
bool acceptableAnsi(char16_t c, char byte)
{
    const auto& own = ownBytes();
    if (own[c] >= 0)
        return static_cast<unsigned char>(byte) == own[c];
    if (byte == '?')
        return true;
    const QString decomposition = QChar::isSurrogate(c) ? QString() : QChar(c).decomposition();
    return !decomposition.isEmpty() && own[decomposition.at(0).unicode()] == static_cast<unsigned char>(byte);
}

char16_t plainLower(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t l = QChar::toLower(char32_t(c));
    return l > 0xFFFF ? c : static_cast<char16_t>(l);
}

char16_t plainUpper(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t u = QChar::toUpper(char32_t(c));
    return u > 0xFFFF ? c : static_cast<char16_t>(u);
}

void checkConversion(QStringView text, qint32 len)
{
    const QByteArray wide = dictionary::WideToAnsi(text, len);
    const QByteArray folded = dictionary::FoldToAnsi(text, len);
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    const qsizetype beforeNul = nul < 0 ? text.size() : nul;
    const qsizetype laterNul = text.size() > 1 ? text.sliced(1).indexOf(QChar(u'\0')) : -1;
    const qsizetype nulAfterFirst = laterNul < 0 ? text.size() : laterNul + 1;

    if (len < 0) {
        FUZZ_CHECK(wide.isEmpty() && folded.isEmpty());
        return;
    }
    // len 0: the text up to its NUL, and that NUL; else len bytes, NULs past the text's end.
    const qsizetype size = len == 0 ? beforeNul + 1 : len;
    FUZZ_CHECK(wide.size() == size);
    FUZZ_CHECK(folded.size() == size);
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = i < text.size() && (len != 0 || i < beforeNul) ? text.at(i).unicode() : u'\0';
        FUZZ_CHECK_DETAIL(wide.at(i) == textservices::toAnsiByte(unit), u"position " + QString::number(i));
        FUZZ_CHECK_DETAIL(acceptableAnsi(unit, wide.at(i)),
                          u"U+" + QString::number(unit, 16) + u" gave " + QString::number(uchar(wide.at(i)), 16));
        // Folding looks at position 0 always, then on up to len - 1 or a NUL after position 0.
        const bool looked = i == 0 || (i <= len - 1 && i < nulAfterFirst);
        const std::optional<char> letter = kyrgyzByte(unit);
        const char want = looked && letter ? *letter : wide.at(i);
        FUZZ_CHECK_DETAIL(folded.at(i) == want,
                          u"position " + QString::number(i) + u" of " + units(text) + u", len " + QString::number(len));
    }
}

void checkLetters(QStringView text)
{
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        const std::optional<char> letter = kyrgyzByte(c);
        FUZZ_CHECK(dictionary::IsKyrgyzLetter(c) == letter.has_value());
        FUZZ_CHECK(dictionary::KyrgyzLetterByte(c) == (letter ? *letter : '?'));
        if (letter) {
            // Capital and small letter fold to a pair of the code page's case mapping.
            FUZZ_CHECK(textservices::ansiLowerByte(dictionary::KyrgyzLetterByte(plainUpper(c))) ==
                       dictionary::KyrgyzLetterByte(plainLower(c)));
        }
    }
}

void checkKeyBytes(QStringView text)
{
    auto keyOf = [](QStringView t) {
        return t.isEmpty()
                   ? 0
                   : static_cast<unsigned char>(textservices::ansiLowerByte(dictionary::FoldToAnsi(t, 1).at(0)));
    };
    FUZZ_CHECK(dictionary::termKeyByte(text) == keyOf(text));
    // The typed text's key byte, from its normalised form folded whole, is its first unit's.
    const QString n = lookup::normalised(text);
    FUZZ_CHECK(n.size() == text.size());
    if (!n.isEmpty()) {
        const auto whole = static_cast<qint32>(n.size());
        FUZZ_CHECK(dictionary::termKeyByte(n) ==
                   static_cast<unsigned char>(textservices::ansiLowerByte(dictionary::FoldToAnsi(n, whole).at(0))));
    }
}

void checkCase(QStringView text)
{
    const QString lower = textservices::toLower(text);
    const QString upper = textservices::toUpper(text);
    const QString yeLower = lookup::yeyo::toLower(text);
    const QString yeUpper = lookup::yeyo::toUpper(text);
    FUZZ_CHECK(lower.size() == text.size() && upper.size() == text.size());
    FUZZ_CHECK(yeLower.size() == text.size() && yeUpper.size() == text.size());
    bool ye = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        FUZZ_CHECK(lower.at(i).unicode() == plainLower(c));
        FUZZ_CHECK(upper.at(i).unicode() == plainUpper(c));
        const char16_t l = plainLower(c) == u'ё' ? u'е' : plainLower(c);
        const char16_t u = plainUpper(c) == u'Ё' ? u'Е' : plainUpper(c);
        FUZZ_CHECK_DETAIL(yeLower.at(i).unicode() == l, u"U+" + QString::number(c, 16));
        FUZZ_CHECK_DETAIL(yeUpper.at(i).unicode() == u, u"U+" + QString::number(c, 16));
        ye = ye || l == u'е';
    }
    FUZZ_CHECK(lookup::yeyo::holdsYeOrYo(text) == ye);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Two bytes of length (little-endian, signed), then the text as UTF-16LE code units.
    if (size < 2)
        return 0;
    const auto raw = static_cast<qint16>(data[0] | (data[1] << 8));
    QString text;
    for (size_t i = 2; i + 1 < size; i += 2)
        text.append(QChar(static_cast<char16_t>(data[i] | (data[i + 1] << 8))));
    // A length past the text reads NULs there; keep it near the text, as callers do.
    const qint32 len = raw < 0 ? raw : static_cast<qint32>(raw % (text.size() + 4));

    checkConversion(text, len);
    checkConversion(text, static_cast<qint32>(text.size()));
    checkConversion(text, 0);
    checkLetters(text);
    checkKeyBytes(text);
    checkCase(text);
    return 0;
}
