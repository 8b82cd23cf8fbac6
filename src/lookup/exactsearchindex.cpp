/*
 * Builds once an open-addressed table of hashes and item indexes, probed linearly from hash &
 * mask; find walks the same chain until a match or an empty slot. hashOf and equalCaseAside
 * lower-case each unit alike, so items differing only in case share one chain.
 */
#include "lookup/exactsearchindex.h"

#include "platform/textservices.h"

#include <bit>

namespace lookup {

ExactSearchIndex::ExactSearchIndex(const TTntStringList& items) : m_items(items)
{
    const auto count = static_cast<quint64>(items.count());
    // At least twice the item count, so at least half the slots stay empty and every probe ends;
    // 100 items give 256 slots.
    const quint64 size = std::bit_ceil(std::max<quint64>(16, count * 2));
    m_slots.assign(size, Slot{0, -1});
    m_mask = size - 1;
    for (qsizetype i = 0; i < items.count(); ++i) {
        const QStringView item = items.at(i);
        const quint32 hash = hashOf(item);
        quint64 slot = hash & m_mask;
        for (;; slot = (slot + 1) & m_mask) {
            Slot& s = m_slots[slot];
            if (s.index < 0) {
                s = {hash, static_cast<qint32>(i)};
                break;
            }
            // An equal item already there came earlier in the list and stays the answer.
            if (s.hash == hash && equalCaseAside(items.at(s.index), item))
                break;
        }
    }
}

int ExactSearchIndex::find(QStringView text) const
{
    // A default-built index has no slots to probe.
    if (m_slots.empty())
        return -1;
    const quint32 hash = hashOf(text);
    for (quint64 slot = hash & m_mask;; slot = (slot + 1) & m_mask) {
        const Slot& s = m_slots[slot];
        // Slots are never emptied, so an equal item would lie before this empty slot.
        if (s.index < 0)
            return -1;
        if (s.hash == hash && equalCaseAside(m_items.at(s.index), text))
            return s.index;
    }
}

int ExactSearchIndex::findByScan(const TTntStringList& items, QStringView text)
{
    for (qsizetype i = 0; i < items.count(); ++i) {
        if (equalCaseAside(items.at(i), text))
            return static_cast<int>(i);
    }
    return -1;
}

quint32 ExactSearchIndex::hashOf(QStringView text)
{
    // FNV-1a over the lower-cased code units.
    quint32 hash = 2166136261u;
    for (const QChar c : text) {
        const char16_t unit = textservices::toLowerUnit(c.unicode());
        // Each unit feeds the hash as its low byte, then its high byte.
        hash = (hash ^ (unit & 0xFF)) * 16777619u;
        hash = (hash ^ (unit >> 8)) * 16777619u;
    }
    return hash;
}

bool ExactSearchIndex::equalCaseAside(QStringView a, QStringView b)
{
    // Comparison is unit by unit, so differing lengths never match.
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (textservices::toLowerUnit(a[k].unicode()) != textservices::toLowerUnit(b[k].unicode()))
            return false;
    }
    return true;
}

} // namespace lookup
