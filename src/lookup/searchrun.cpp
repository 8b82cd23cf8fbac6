/*
 * Refuses empty or too-short search texts and steps one search through the entries, returning a
 * progress change or a hit on each call. Until setHits() is called, neither the hit list nor the
 * matcher is set, so no entry matches.
 */
#include "lookup/searchrun.h"

namespace lookup {

std::optional<QString> searchRefusal(QStringView text)
{
    if (text.isEmpty())
        return kEmptySearchText.toString();
    if (text.size() < kMinSearchLength)
        return kShortSearchText.toString();
    return std::nullopt;
}

SearchRun::SearchRun(std::shared_ptr<const dictionary::Dictionary> dictionary, QString text)
    : m_dictionary(std::move(dictionary)), m_text(std::move(text))
{}

void SearchRun::setHits(std::optional<std::vector<bool>> hits)
{
    m_hits = std::move(hits);
    if (!m_hits)
        m_matcher.emplace(m_text);
}

bool SearchRun::matches(qsizetype entry) const
{
    if (m_matcher)
        return m_matcher->matches(m_dictionary->TermList().at(entry)) ||
               m_matcher->matches(m_dictionary->TranslationList().at(entry));
    return m_hits && (*m_hits)[static_cast<size_t>(entry)];
}

SearchRun::Step SearchRun::next()
{
    const qsizetype count = m_dictionary->count();
    for (; m_next < count && !m_cancelled; ++m_next) {
        // The percentage is returned before the entry is examined, and the return skips the
        // increment. On the next call the percentage is unchanged and the same entry is examined:
        // with 200 entries, entry 2 first reports 1%.
        if (const int percent = static_cast<int>(m_next * 100 / count); percent != m_percent) {
            m_percent = percent;
            return {Step::Kind::Progress, percent};
        }
        // Post-increment returns the hit's index and moves past it, since the return skips the
        // loop's own increment.
        if (matches(m_next))
            return {Step::Kind::Hit, m_next++};
    }
    return {Step::Kind::Done};
}

} // namespace lookup
