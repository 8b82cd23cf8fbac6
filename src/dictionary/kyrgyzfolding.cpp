/*
 * Converts UTF-16 text to code-page bytes through WideToAnsi, then FoldToAnsi overwrites the byte
 * at each position holding a Kyrgyz letter with that letter's byte, found by a linear scan of the
 * six-entry table.
 */
#include "dictionary/kyrgyzfolding.h"

#include "platform/textservices.h"

#include <array>

namespace dictionary {

namespace {

struct KyrgyzLetter
{
    char16_t letter;
    char byte;
};

constexpr std::array<KyrgyzLetter, 6> kKyrgyzLetters = {{
    {u'\u04E8', '\xAA'}, // Ө
    {u'\u04AE', '\xAF'}, // Ү
    {u'\u04A2', '\xA1'}, // Ң
    {u'\u04E9', '\xBA'}, // ө
    {u'\u04AF', '\xBF'}, // ү
    {u'\u04A3', '\xA2'}, // ң
}};

// Past the end reads as 0, so FoldToAnsi needs no bounds check on i.
char16_t unitAt(QStringView text, qsizetype i)
{
    return i < text.size() ? text.at(i).unicode() : u'\0';
}

} // namespace

QByteArray WideToAnsi(QStringView text, qint32 len)
{
    if (len == 0) {
        const qsizetype nul = text.indexOf(QChar(u'\0'));
        QByteArray result = textservices::toAnsi(nul < 0 ? text : text.first(nul));
        result.append('\0');
        return result;
    }
    if (len < 0)
        return {};
    QByteArray result = textservices::toAnsi(text.first(std::min<qsizetype>(len, text.size())));
    result.resize(len, '\0'); // the code units past the end are NULs
    return result;
}

bool IsKyrgyzLetter(char16_t ch)
{
    for (const KyrgyzLetter& k : kKyrgyzLetters) {
        if (k.letter == ch)
            return true;
    }
    return false;
}

char KyrgyzLetterByte(char16_t ch)
{
    for (const KyrgyzLetter& k : kKyrgyzLetters) {
        if (k.letter == ch)
            return k.byte;
    }
    return '?';
}

QByteArray FoldToAnsi(QStringView text, qint32 len)
{
    QByteArray r = WideToAnsi(text, len);
    qsizetype i = 0;
    for (;;) {
        const char16_t unit = unitAt(text, i);
        // Guards positions past the result, such as every position for negative len, whose result
        // is empty.
        if (unit != 0 && IsKyrgyzLetter(unit) && i < r.size())
            r[i] = KyrgyzLetterByte(unit);
        ++i;
        // With len 3, positions 0, 1 and 2 are folded, fewer if a NUL comes first.
        if (i > len - 1 || unitAt(text, i) == 0)
            break;
    }
    return r;
}

} // namespace dictionary
