#pragma once

#include "platform/tntstringlist.h"

#include <QString>
#include <QStringView>

#include <utility>
#include <vector>

namespace lookup {

// Whether a text holds the search text, letter case aside and е and ё as one letter: both are
// upper-cased one code unit at a time, Ё as Е, and then compared exactly. An empty search text
// is found nowhere.
class Matcher
{
public:
    explicit Matcher(QStringView needle);

    bool matches(QStringView text) const;
    // Calls found(position) for every place in text where the search text starts, overlapping
    // places included, in order.
    template <typename Found> void forEachMatch(QStringView text, Found found) const;
    // What the search text covers in text, for marking it: a start and a length for each
    // stretch, in order, overlapping and touching places joined into one. Into `found`, which
    // it empties first, so that a caller that marks many texts reuses one buffer.
    void stretches(QStringView text, std::vector<std::pair<qsizetype, qsizetype>>& found) const;

    const QString& needle() const { return m_needle; }

private:
    bool matchesAt(const char16_t* at) const;
    // Candidates: positions whose unit upper-cases to the search text's first unit. Calls
    // visit(position) for each in order until it returns true; returns whether one did.
    template <typename Visit> bool scan(QStringView text, Visit visit) const;

    QString m_needle; // as given
    QString m_upper;  // upper-cased, Ё as Е
    const char16_t* m_table;
    // The code units whose upper case is the first (second) unit of m_upper.
    std::vector<char16_t> m_firsts;
    std::vector<char16_t> m_seconds;
};

// The places of the texts of two lists (the terms and the translations of a dictionary) in
// memory order, so that a search sweeps each shared buffer once instead of visiting a million
// texts scattered through it.
class SearchIndex
{
public:
    SearchIndex() = default;
    SearchIndex(const TTntStringList& terms, const TTntStringList& translations);

    qsizetype count() const { return m_count; }

    // hits[i] is set when term i or translation i holds the search text, as Matcher finds it.
    std::vector<bool> findHits(QStringView needle) const;

private:
    struct Place
    {
        quint64 key; // buffer in the high half, offset in the low half
        quint32 length;
        qint32 entry;
    };
    struct Layout
    {
        TTntStringList list;
        std::vector<Place> places;
    };
    static Layout layoutOf(const TTntStringList& list, qsizetype count);
    static void markHits(const Layout& layout, const Matcher& matcher, std::vector<bool>& hits);

    qsizetype m_count = 0;
    Layout m_terms;
    Layout m_translations;
};

} // namespace lookup
