/*
 * Builds, on first use, two tables of 65,536 entries from the system's lower- and upper-case
 * tables, with ё and Ё folded to е and Е. Text is mapped through them one code unit at a time, so
 * every result keeps its input's length.
 */
#include "lookup/yeyo.h"

#include "platform/textservices.h"

#include <array>

namespace lookup::yeyo {
namespace {

struct Tables
{
    std::array<char16_t, 0x10000> lower{};
    std::array<char16_t, 0x10000> upper{};

    Tables()
    {
        const char16_t* systemLower = textservices::lowerTable();
        const char16_t* systemUpper = textservices::upperTable();
        for (size_t c = 0; c < lower.size(); ++c) {
            // Both ё and Ё lower-case to ё, so both end as е here.
            lower[c] = systemLower[c] == u'ё' ? u'е' : systemLower[c];
            upper[c] = systemUpper[c] == u'Ё' ? u'Е' : systemUpper[c];
        }
    }
};

const Tables& tables()
{
    // A function-local static is built once, even when several threads call this first.
    static const Tables instance;
    return instance;
}

QString mapped(QStringView text, const std::array<char16_t, 0x10000>& table)
{
    QString result(text.size(), Qt::Uninitialized);
    QChar* out = result.data();
    for (const QChar c : text)
        *out++ = QChar(table[c.unicode()]);
    return result;
}

} // namespace

const char16_t* lowerTable()
{
    return tables().lower.data();
}

const char16_t* upperTable()
{
    return tables().upper.data();
}

QString toLower(QStringView text)
{
    return mapped(text, tables().lower);
}

QString toUpper(QStringView text)
{
    return mapped(text, tables().upper);
}

bool holdsYeOrYo(QStringView text)
{
    const char16_t* lower = lowerTable();
    for (const QChar c : text) {
        // The lower table sends е, ё, Е and Ё all to е.
        if (lower[c.unicode()] == u'е')
            return true;
    }
    return false;
}

} // namespace lookup::yeyo
