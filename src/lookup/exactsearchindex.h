#pragma once

#include "platform/tntstringlist.h"

#include <QStringView>

#include <vector>

namespace lookup {

// Finds the first item of a list that equals a text as a whole, letter case aside (both
// lower-cased one code unit at a time), without going through the list: a hash table of the
// lower-cased items, built once. Building reads the list only, so it can run on another thread
// while the list is in use.
class ExactSearchIndex
{
public:
    ExactSearchIndex() = default;
    explicit ExactSearchIndex(const TTntStringList& items);

    // The index of the first item equal to text, case aside; -1 when there is none.
    int find(QStringView text) const;

    // The same answer, found by going through the list from its first item.
    static int findByScan(const TTntStringList& items, QStringView text);

private:
    struct Slot
    {
        quint32 hash;
        qint32 index; // -1: empty
    };
    static quint32 hashOf(QStringView text);
    static bool equalCaseAside(QStringView a, QStringView b);

    TTntStringList m_items;
    std::vector<Slot> m_slots;
    quint64 m_mask = 0;
};

} // namespace lookup
