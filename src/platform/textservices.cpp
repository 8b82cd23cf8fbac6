/*
 * Answers every case mapping and every windows-1251 conversion by looking up tables that are built
 * on first use, so each call costs one lookup per unit and never changes a length. The case tables
 * hold Qt's per-character toLower and toUpper for all 65,536 units. The code page tables come from
 * decoding all 256 bytes at once and inverting the result. Each set of tables is a function-local
 * static, and every later call reads the same tables.
 */
#include "platform/textservices.h"

#include <QChar>
#include <QStringDecoder>

#include <array>

namespace textservices {
namespace {

// The last unit of the basic plane; the loops over char32_t include it, so all 65,536 units get an
// entry.
constexpr char16_t kUnitCount = 0xFFFF;

struct CaseTables
{
    std::array<char16_t, 0x10000> lower{};
    std::array<char16_t, 0x10000> upper{};

    CaseTables()
    {
        for (char32_t c = 0; c <= kUnitCount; ++c) {
            const auto unit = static_cast<char16_t>(c);
            // A lone surrogate has no case and maps to itself.
            if (QChar::isSurrogate(c)) {
                lower[c] = upper[c] = unit;
                continue;
            }
            const char32_t l = QChar::toLower(c);
            const char32_t u = QChar::toUpper(c);
            // A mapping that leaves the basic plane would change the length: keep the unit.
            lower[c] = l <= kUnitCount ? static_cast<char16_t>(l) : unit;
            upper[c] = u <= kUnitCount ? static_cast<char16_t>(u) : unit;
        }
    }
};

const CaseTables& caseTables()
{
    // C++ constructs a local static once, on the first call, even when several threads call at the
    // same time.
    static const CaseTables tables;
    return tables;
}

void mapInPlace(QString& text, const std::array<char16_t, 0x10000>& table)
{
    for (QChar& c : text)
        c = QChar(table[c.unicode()]);
}

struct CodePage
{
    std::array<char16_t, 256> toUnicode{};
    std::array<char, 0x10000> fromUnicode{};
    std::array<char, 256> lower{};

    CodePage()
    {
        // Stateless decoding turns each byte into one unit on its own, so the decoded string lines
        // up with the 256 bytes.
        QStringDecoder decoder("windows-1251", QStringDecoder::Flag::Stateless);
        Q_ASSERT(decoder.isValid());
        std::array<char, 256> all{};
        for (int b = 0; b < 256; ++b)
            all[b] = static_cast<char>(b);
        const QString decoded = decoder(QByteArrayView(all.data(), all.size()));
        Q_ASSERT(decoded.size() == 256);

        std::array<bool, 0x10000> mapped{};
        for (int b = 0; b < 256; ++b) {
            const char16_t c = decoded.at(b).unicode();
            toUnicode[b] = c;
            // When two bytes decode to the same unit, the lower byte keeps the reverse entry.
            if (!mapped[c]) {
                fromUnicode[c] = static_cast<char>(b);
                mapped[c] = true;
            }
        }
        // A unit that no byte decodes to becomes '?'. When the first unit of its decomposition has
        // a byte, it takes that byte instead: U+00E9 decomposes to 'e' and U+0301, so it takes the
        // byte of 'e'.
        for (char32_t c = 0; c <= kUnitCount; ++c) {
            if (mapped[c])
                continue;
            fromUnicode[c] = '?';
            // Best fit: the base character of a decomposable character, when the code page has it.
            if (QChar::isSurrogate(c))
                continue;
            const QString decomposition = QChar(c).decomposition();
            if (!decomposition.isEmpty()) {
                const char16_t base = decomposition.at(0).unicode();
                if (mapped[base])
                    fromUnicode[c] = fromUnicode[base];
            }
        }
        for (int b = 0; b < 256; ++b) {
            // A byte's lower case is the byte of its Unicode lower case. It stays the byte itself
            // when that lower case is outside the plane or has no byte.
            const char32_t l = QChar::toLower(char32_t(toUnicode[b]));
            lower[b] = (l <= kUnitCount && mapped[l]) ? fromUnicode[l] : static_cast<char>(b);
        }
    }
};

const CodePage& codePage()
{
    static const CodePage page;
    return page;
}

// Each unit of the input mapped to one unit of the result.
template <typename Result, typename Input, typename Map> Result mapped(const Input& input, Map map)
{
    // Sizing once and leaving the units uninitialised is enough, because the loop writes every
    // unit.
    Result result(input.size(), Qt::Uninitialized);
    auto* out = result.data();
    for (const auto unit : input)
        *out++ = map(unit);
    return result;
}

} // namespace

char16_t toLowerUnit(char16_t c)
{
    return caseTables().lower[c];
}

const char16_t* lowerTable()
{
    return caseTables().lower.data();
}

const char16_t* upperTable()
{
    return caseTables().upper.data();
}

char16_t toUpperUnit(char16_t c)
{
    return caseTables().upper[c];
}

void toLowerInPlace(QString& text)
{
    mapInPlace(text, caseTables().lower);
}

void toUpperInPlace(QString& text)
{
    mapInPlace(text, caseTables().upper);
}

QString toLower(QStringView text)
{
    QString result = text.toString();
    toLowerInPlace(result);
    return result;
}

QString toUpper(QStringView text)
{
    QString result = text.toString();
    toUpperInPlace(result);
    return result;
}

char toAnsiByte(char16_t c)
{
    // The lookup never fails: a unit outside the code page gives its best-fit byte or '?'.
    return codePage().fromUnicode[c];
}

QByteArray toAnsi(QStringView text)
{
    const auto& table = codePage().fromUnicode;
    return mapped<QByteArray>(text, [&table](QChar c) { return table[c.unicode()]; });
}

char16_t fromAnsiByte(char b)
{
    // The cast to unsigned char makes bytes from 0x80 up index entries 128 to 255 rather than
    // negative ones.
    return codePage().toUnicode[static_cast<unsigned char>(b)];
}

QString fromAnsi(QByteArrayView bytes)
{
    const auto& table = codePage().toUnicode;
    return mapped<QString>(bytes, [&table](char b) { return QChar(table[static_cast<unsigned char>(b)]); });
}

char ansiLowerByte(char b)
{
    return codePage().lower[static_cast<unsigned char>(b)];
}

QByteArray ansiLower(QByteArrayView bytes)
{
    const auto& table = codePage().lower;
    return mapped<QByteArray>(bytes, [&table](char b) { return table[static_cast<unsigned char>(b)]; });
}

} // namespace textservices
