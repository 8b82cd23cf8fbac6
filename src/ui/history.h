#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The entries that the user reached, to go back and forward through as a browser does: reaching
// an entry while back in the history drops the entries ahead, and only the last kMost are kept.
class History
{
public:
    static constexpr int kMost = 200;

    struct Entry
    {
        bool kyrgyz = false; // a headword of the Kyrgyz→Russian list, else a Russian term
        QString term;
        bool operator==(const Entry&) const = default;
    };

    // The entry is reached: it becomes the current one, unless it is that already. Returns
    // whether the history changed.
    bool visit(const Entry& entry);
    // The entry before (after) the current one, which becomes the current one; none at the start
    // (the end).
    std::optional<Entry> back();
    std::optional<Entry> forward();
    bool canGoBack() const { return m_current > 0; }
    bool canGoForward() const { return m_current + 1 < int(m_entries.size()); }

    // The entries reached last, newest first, each once, at most `most`.
    std::vector<Entry> recent(int most) const;

    // The entries as settings keep them, oldest first ("ru:Закон", "ky:мыйзам"); restoring them
    // makes the newest the current one, and passes over what is no such entry.
    QStringList saved() const;
    void restore(const QStringList& saved);

private:
    std::vector<Entry> m_entries;
    int m_current = -1; // the entry shown, or the one gone back to
};
