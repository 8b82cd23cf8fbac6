#pragma once

#include "platform/tntstringlist.h"

#include <QString>

#include <array>
#include <functional>
#include <vector>

class Collation;

// What loading needs of the term list control: its items, in the merged order.
class TermItems
{
public:
    virtual ~TermItems() = default;
    virtual void clear() = 0;
    // The items become the given terms, in their order.
    virtual void assign(const TTntStringList& terms) = 0;
};

// Items that only keep the terms, for loading without a list control.
class PlainTermItems : public TermItems
{
public:
    void clear() override { m_terms = TTntStringList(); }
    void assign(const TTntStringList& terms) override { m_terms = terms; }
    const TTntStringList& terms() const { return m_terms; }

private:
    TTntStringList m_terms;
};

// Shows a message box with an error icon and an OK button, and waits for the user.
using ErrorMessage = std::function<void(const QString& caption, const QString& text)>;

// The key byte of a text: its first character folded into the single-byte code page and
// lower-cased there; 0 for an empty text.
unsigned char termKeyByte(QStringView text);

// The dictionary that the program shows and searches: the entries of the dictionary file and
// of the user terms file, merged into one sorted list.
class DictionaryStore
{
public:
    static constexpr QStringView kDictionaryFileName = u"Bilimor.dic";
    static constexpr QStringView kUserTermsFileName = u"Термины пользователя.txt";

    static constexpr QStringView kErrorCaption = u"Ошибка";
    static constexpr QStringView kDamagedDictionaryText =
        u"Произошла ошибка при загрузски словаря. \r\nПереустановите программу.";

    // folder: the folder that holds both files, the executable's own.
    explicit DictionaryStore(QString folder);
    DictionaryStore(QString folder, const Collation& collation);

    QString dictionaryPath() const;
    QString userTermsPath() const;
    static QString missingDictionaryText(const QString& path);
    // The messages of a user terms file that could not be read (error: the report of the
    // failure, which names the file) or that is damaged.
    static QString unreadableUserTermsText(const QString& error);
    static QString damagedUserTermsText(const QString& path);

    // Reads both files and rebuilds the entries, the items of vords and the letter sections.
    // Returns false when there is no dictionary file, true when the load went through.
    //
    // A missing dictionary file shows its message and returns with nothing changed; a
    // dictionary of fewer than 100 lines shows its message and the load goes on. A user terms
    // file that cannot be read, or only in part, shows its message, and the load goes on with
    // what could be read of it (see userTerms()). Any other failure raises an exception: when
    // the dictionary cannot be read, nothing has changed; when the files hold no entry, the
    // items and both lists are empty and every slot is -1.
    bool load_dic(TermItems& vords, bool isUnicodePlatform, const ErrorMessage& showError);

    // What the last load made of the user terms file. Adding and deleting terms rewrite it
    // whole, which must wait until it can be read whole.
    enum class UserTerms
    {
        Read,       // read whole, or there is none
        Unreadable, // it is there, but could not be read: none of its terms are listed
        Damaged,    // it holds more than its lines could give (broken UTF-8, say)
    };
    UserTerms userTerms() const { return m_userTerms; }

    // Whether entry i comes from a line of the user terms file rather than from the dictionary.
    bool isUserEntry(qsizetype i) const;

    // Entry i is (TermList()[i], TranslationList()[i]).
    const TTntStringList& TermList() const { return m_termList; }
    const TTntStringList& TranslationList() const { return m_translationList; }
    qsizetype count() const { return m_termList.count(); }

    // A table of entry indexes by key byte, -1 where no entry has that key byte.
    using LetterIndex = std::array<qint32, 256>;
    // The section of a key byte runs from the first entry with that key byte to the last,
    // whatever lies between them: the collation may put entries of other key bytes in between,
    // as it interleaves the terms that begin with Е and Ё.
    struct LetterSections
    {
        LetterIndex first; // FirstLetterIndex
        LetterIndex last;  // LastLetterIndex
    };
    const LetterIndex& FirstLetterIndex() const { return m_letterSections.first; }
    const LetterIndex& LastLetterIndex() const { return m_letterSections.last; }
    const LetterSections& letterSections() const { return m_letterSections; }

    const Collation& collation() const { return *m_collation; }

private:
    QString m_folder;
    const Collation* m_collation;
    TTntStringList m_termList;
    TTntStringList m_translationList;
    LetterSections m_letterSections;
    std::vector<qsizetype> m_userEntries; // ascending
    UserTerms m_userTerms = UserTerms::Read;
};

// The sections of a list of terms: for each key byte, the first and the last term with that
// key byte. Raises a ListIndexError for an empty list.
DictionaryStore::LetterSections buildLetterSections(const TTntStringList& terms);
