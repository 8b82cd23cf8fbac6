#pragma once

#include "dictionary/dictionary.h"
#include "lookup/fulltextsearch.h"

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace lookup {

// A search text must be at least this long.
inline constexpr qsizetype kMinSearchLength = 2;
inline constexpr QStringView kEmptySearchText = u"Искомый текст пустой";
inline constexpr QStringView kShortSearchText = u"Длина искомого текста должна быть не менее 2 символа.";

// Why a text cannot be searched for, as the search tells it, or nothing when it can.
std::optional<QString> searchRefusal(QStringView text);

// One full-text search, stepped through the entries in list order so that its caller can show
// each entry found as it comes and handle events between steps.
//
// The entries that hold the text are best found beforehand, all at once (setHits()). Should the
// text change during the search, the entries not yet examined are matched against the new text
// one by one; so are all of them when nothing was found beforehand.
class SearchRun
{
public:
    // dictionary: the entries as they stand when the search begins; a reload during the search
    // does not change them.
    SearchRun(std::shared_ptr<const Dictionary> dictionary, const QString& text);

    const Dictionary& dictionary() const { return *m_dictionary; }
    const QString& text() const { return m_text; }

    // hits[i]: entry i holds the text. Without them (the matching beforehand failed), each
    // entry is matched as it is reached.
    void setHits(std::optional<std::vector<bool>> hits);

    // The next entry, from where the last call stopped, that holds the text: its index, or -1
    // when the entries are done or the search has been cancelled. Before it examines an entry
    // whose percentage of the whole (its index * 100 / the count, truncated) differs from the
    // last one reported (0 at the start), it calls progress(percent), which may change the text
    // or cancel the search.
    qsizetype next(const std::function<void(int percent)>& progress);

    // The text now; when it differs from the one the search goes by, the entries not yet examined
    // are matched against it.
    void setText(const QString& text);
    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    bool matches(qsizetype entry) const;

    std::shared_ptr<const Dictionary> m_dictionary;
    QString m_text;
    std::optional<std::vector<bool>> m_hits;
    std::optional<Matcher> m_matcher; // matching one by one, against this text
    qsizetype m_next = 0;
    int m_percent = 0;
    bool m_cancelled = false;
};

} // namespace lookup
