#pragma once

#include "dictionary/letterindex.h"
#include "platform/tntstringlist.h"

#include <vector>

namespace dictionary {

// What the last load made of the user terms file. Adding and deleting terms rewrite it whole,
// which must wait until it can be read whole.
enum class UserTermsState
{
    Read,       // read whole, or there is none
    Unreadable, // it is there, but could not be read: none of its terms are listed
    Damaged,    // it holds more than its lines could give (broken UTF-8, say)
};

// One loaded dictionary, as a value: the entries of the dictionary file and of the user terms
// file merged into one sorted list, the letter sections of its terms, and which entries the
// user's file made. Each load makes a new one, and none changes once made, so the list box, the
// index build and a running search can share it while a reload makes the next.
//
// Entry i is (TermList()[i], TranslationList()[i]).
class Dictionary
{
public:
    // No entries, every slot of the letter sections -1: the state before the first load.
    Dictionary();
    Dictionary(TTntStringList terms, TTntStringList translations, LetterSections letters,
               std::vector<qsizetype> userEntries, UserTermsState userTerms);

    qsizetype count() const { return m_terms.count(); }
    const TTntStringList& TermList() const { return m_terms; }
    const TTntStringList& TranslationList() const { return m_translations; }

    const LetterSections& letterSections() const { return m_letters; }
    const LetterIndex& FirstLetterIndex() const { return m_letters.first; }
    const LetterIndex& LastLetterIndex() const { return m_letters.last; }

    // Whether entry i comes from a line of the user terms file rather than from the dictionary.
    bool isUserEntry(qsizetype i) const;
    UserTermsState userTerms() const { return m_userTerms; }

private:
    TTntStringList m_terms;
    TTntStringList m_translations;
    LetterSections m_letters;
    std::vector<qsizetype> m_userEntries; // ascending
    UserTermsState m_userTerms = UserTermsState::Read;
};

} // namespace dictionary
