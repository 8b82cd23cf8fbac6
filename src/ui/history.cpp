/*
 * Keeps the entries reached as a list with a current index, as a browser's history does. visit
 * cuts off whatever lies ahead of the current entry, appends the new one, trims the oldest beyond
 * kMost and makes the newest current, while back and forward only move the index. saved and
 * restore write and read the list with a "ru:" or "ky:" prefix per entry.
 */
#include "ui/history.h"

#include <algorithm>

namespace {

constexpr QStringView kRussian = u"ru:";
constexpr QStringView kKyrgyz = u"ky:";

} // namespace

bool History::visit(const Entry& entry)
{
    // An empty term, or the entry already current, leaves the history as it is and returns false.
    if (entry.term.isEmpty() || (m_current >= 0 && m_entries[size_t(m_current)] == entry))
        return false;
    // With A B C D and B current, visiting E drops C and D, giving A B E with E current; with no
    // entries, m_current + 1 is 0 and nothing is erased.
    m_entries.erase(m_entries.begin() + (m_current + 1), m_entries.end());
    m_entries.push_back(entry);
    if (m_entries.size() > size_t(kMost))
        m_entries.erase(m_entries.begin(), m_entries.end() - kMost);
    m_current = int(m_entries.size()) - 1;
    return true;
}

std::optional<History::Entry> History::back()
{
    if (!canGoBack())
        return std::nullopt;
    return m_entries[size_t(--m_current)];
}

std::optional<History::Entry> History::forward()
{
    if (!canGoForward())
        return std::nullopt;
    return m_entries[size_t(++m_current)];
}

std::vector<History::Entry> History::recent(int most) const
{
    std::vector<Entry> found;
    // Walks from the newest, skipping entries already taken: A B A C with most 3 gives C A B.
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend() && int(found.size()) < most; ++entry) {
        if (std::find(found.begin(), found.end(), *entry) == found.end())
            found.push_back(*entry);
    }
    return found;
}

QStringList History::saved() const
{
    QStringList saved;
    for (const Entry& entry : m_entries)
        saved.append((entry.kyrgyz ? kKyrgyz : kRussian) + entry.term);
    return saved;
}

void History::restore(const QStringList& saved)
{
    m_entries.clear();
    for (const QString& line : saved) {
        const bool kyrgyz = line.startsWith(kKyrgyz);
        // Both prefixes are three characters, so one mid serves either; the length test passes
        // over a bare prefix, which would be an empty term that visit refuses.
        if ((kyrgyz || line.startsWith(kRussian)) && line.size() > kRussian.size())
            m_entries.push_back({kyrgyz, line.mid(kRussian.size())});
    }
    if (m_entries.size() > size_t(kMost))
        m_entries.erase(m_entries.begin(), m_entries.end() - kMost);
    // With nothing restored the index is -1, so neither back nor forward is possible.
    m_current = int(m_entries.size()) - 1;
}
