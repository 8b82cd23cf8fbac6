#pragma once

#include <QCollator>
#include <QLocale>
#include <QStringView>

#include <array>
#include <memory>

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

    QLocale locale() const { return m_collator.locale(); }

    // Negative, zero or positive as a sorts before, with or after b.
    int compare(QStringView a, QStringView b) const { return m_collator.compare(a, b); }

    // The first bytes of a text's sort key, packed so that comparing two prefix keys as numbers
    // compares those bytes. Different prefix keys order two texts as compare() does; equal
    // prefix keys decide nothing, and compare() must settle the order.
    using PrefixKey = std::array<quint64, 2>;
    PrefixKey prefixKey(QStringView text) const;

private:
    static QLocale collationLocale(const QLocale& locale);

    QCollator m_collator;
    struct IcuCloser
    {
        void operator()(UCollator* collator) const;
    };
    std::unique_ptr<UCollator, IcuCloser> m_icu;
};
