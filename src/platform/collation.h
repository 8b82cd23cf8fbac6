#pragma once

#include <QCollator>
#include <QLocale>
#include <QStringView>

#include <array>
#include <memory>
#include <optional>

struct UCollator;

// The comparison that sorts the dictionary and merges the user's lines into it: the
// collation of the user's locale, letter case ignored. Under the C or POSIX locale the
// root collation of Unicode is used rather than code-point order, so that letters such as
// Ё, Ң, Ө, Ү still sort beside Е, Н, О, У.
class Collation
{
public:
    explicit Collation(const QLocale& locale);
    ~Collation();
    Collation(const Collation&) = delete;
    Collation& operator=(const Collation&) = delete;

    // The collation of the locale that the environment gives.
    static const Collation& system();
    // The collation of the Kyrgyz alphabet, where Ң follows Н, Ө follows О and Ү follows У.
    static const Collation& kyrgyz();

    QLocale locale() const { return m_collator.locale(); }

    // Negative, zero or positive as a sorts before, with or after b. Texts that differ in a
    // letter are most often told apart by the ranks of their units, without the collator.
    int compare(QStringView a, QStringView b) const
    {
        if (const int byRanks = compareByRanks(a, b); byRanks != 0)
            return byRanks;
        return m_collator.compare(a, b);
    }
    // Negative, zero or positive as a sorts before, with or after b by their letters alone,
    // letter case and accents aside (е and ё are one letter; in Kyrgyz ң, ө and ү are letters of
    // their own).
    int comparePrimary(QStringView a, QStringView b) const;
    // As comparePrimary() for the text's beginning: zero when the text begins with prefix by
    // its letters, else negative or positive as the text sorts before or after every text that
    // does. The texts that begin with a prefix stand together in the order of compare().
    int comparePrimaryPrefix(QStringView text, QStringView prefix) const;

    // The same comparison, made by the collator alone.
    int compareByCollator(QStringView a, QStringView b) const { return m_collator.compare(a, b); }

    // The ranks of a text's first units, packed so that comparing two prefix keys as numbers
    // compares those ranks, for a text whose first prefixUnits() units (or all of them, when it
    // has fewer) each compare as a letter of its own. Different prefix keys order two texts as
    // compare() does; equal prefix keys decide nothing, and compare() must settle the order.
    // Nothing for any other text.
    struct PrefixKey
    {
        quint64 high = 0;
        quint64 low = 0;
        friend constexpr auto operator<=>(const PrefixKey&, const PrefixKey&) = default;
    };
    qsizetype prefixUnits() const { return 2 * m_unitsPerWord; }
    std::optional<PrefixKey> prefixKey(QStringView text) const;

    // The place of a code unit's primary weight among those of the units that the collation
    // weighs with one primary weight and that begin no contraction with another letter; 0 for any
    // other unit. Derived from the collation itself: two texts whose first units all have ranks
    // and differ in them compare as those ranks do.
    quint16 rank(char16_t unit) const { return m_ranks[unit]; }

private:
    static QLocale collationLocale(const QLocale& locale);

    void deriveRanks();
    // Negative or positive when the ranks of the units decide the order, zero when only the
    // collator can tell.
    int compareByRanks(QStringView a, QStringView b) const;

    QCollator m_collator;
    std::array<quint16, 0x10000> m_ranks{};
    int m_rankBits = 16;
    qsizetype m_unitsPerWord = 4;
    struct IcuCloser
    {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, IcuCloser> m_icu;
    std::unique_ptr<UCollator, IcuCloser> m_primary; // the same collation, of letters alone
};
