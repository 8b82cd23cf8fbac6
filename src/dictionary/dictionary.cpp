/*
 * Builds the Dictionary value from moved-in lists and answers whether an entry index came from the
 * user terms file, which all later readers share unchanged.
 */
#include "dictionary/dictionary.h"

#include <algorithm>

namespace dictionary {

Dictionary::Dictionary() : m_letters(LetterSections::none())
{}

Dictionary::Dictionary(TTntStringList terms, TTntStringList translations, LetterSections letters,
                       std::vector<qsizetype> userEntries, UserTermsState userTerms)
    : m_terms(std::move(terms)), m_translations(std::move(translations)), m_letters(letters),
      m_userEntries(std::move(userEntries)), m_userTerms(userTerms)
{}

bool Dictionary::isUserEntry(qsizetype i) const
{
    // Binary search needs m_userEntries ascending, as splitEntries appends them in list order.
    return std::binary_search(m_userEntries.begin(), m_userEntries.end(), i);
}

} // namespace dictionary
