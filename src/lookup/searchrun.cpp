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

SearchRun::SearchRun(std::shared_ptr<const Dictionary> dictionary, const QString& text)
    : m_dictionary(std::move(dictionary)), m_text(text)
{}

void SearchRun::setHits(std::optional<std::vector<bool>> hits)
{
    m_hits = std::move(hits);
    if (!m_hits && !m_matcher)
        m_matcher.emplace(m_text);
}

void SearchRun::setText(const QString& text)
{
    if (text == (m_matcher ? m_matcher->needle() : m_text))
        return;
    m_matcher.emplace(text);
}

bool SearchRun::matches(qsizetype entry) const
{
    if (m_matcher)
        return m_matcher->matches(m_dictionary->TermList().at(entry)) ||
               m_matcher->matches(m_dictionary->TranslationList().at(entry));
    return m_hits && (*m_hits)[static_cast<size_t>(entry)];
}

qsizetype SearchRun::next(const std::function<void(int percent)>& progress)
{
    const qsizetype count = m_dictionary->count();
    for (; m_next < count && !m_cancelled; ++m_next) {
        const int percent = static_cast<int>(m_next * 100 / count);
        if (percent != m_percent) {
            m_percent = percent;
            progress(percent);
            if (m_cancelled)
                break;
        }
        if (matches(m_next))
            return m_next++;
    }
    return -1;
}

} // namespace lookup
