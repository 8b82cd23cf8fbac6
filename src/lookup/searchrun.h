#pragma once

#include "dictionary/dictionary.h"
#include "lookup/fulltextsearch.h"

#include <QString>
#include <QStringView>

#include <memory>
#include <optional>
#include <vector>

namespace lookup {

// A search text must be at least this long.
inline constexpr qsizetype kMinSearchLength = 2;
// Both kept word for word as users know them: the first without a full stop, the second with
// "2 символа".
inline constexpr QStringView kEmptySearchText = u"Искомый текст пустой";
inline constexpr QStringView kShortSearchText = u"Длина искомого текста должна быть не менее 2 символа.";

// Why a text cannot be searched for, as the search tells it, or nothing when it can.
std::optional<QString> searchRefusal(QStringView text);

// One full-text search, stepped through the entries in list order, so that its caller can show
// each entry found as it comes and handle events between steps.
//
// The entries that hold the text are best found beforehand, all at once (setHits()); without
// them, each entry is matched as it is reached. A search for another text is a new run.
class SearchRun
{
public:
    // dictionary: the entries as they stand when the search begins; a reload during the search
    // does not change them.
    SearchRun(std::shared_ptr<const dictionary::Dictionary> dictionary, QString text);

    const dictionary::Dictionary& dictionary() const { return *m_dictionary; }
    const QString& text() const { return m_text; }

    // hits[i]: entry i holds the text. Without them (the matching beforehand failed), each
    // entry is matched as it is reached.
    void setHits(std::optional<std::vector<bool>> hits);

    struct Step
    {
        enum class Kind
        {
            Hit,      // value: the index of an entry that holds the text
            Progress, // value: the percentage of the entries examined, which has changed
            Done,     // the entries are done, or the search has been cancelled
        };
        Kind kind;
        qsizetype value = -1;
    };

    // What the search comes to next, from where the last call stopped. Before it examines an
    // entry whose percentage of the whole (its index * 100 / the count, truncated) differs from
    // the last one reported (0 at the start), it reports the new percentage; the next call then
    // examines that entry.
    Step next();

    void cancel() { m_cancelled = true; }
    bool cancelled() const { return m_cancelled; }

private:
    bool matches(qsizetype entry) const;

    std::shared_ptr<const dictionary::Dictionary> m_dictionary;
    QString m_text;
    std::optional<std::vector<bool>> m_hits;
    std::optional<Matcher> m_matcher; // matching one by one, when nothing was found beforehand
    qsizetype m_next = 0;
    int m_percent = 0;
    bool m_cancelled = false;
};

} // namespace lookup
