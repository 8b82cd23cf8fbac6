#pragma once

#include "dictionary/dictionary.h"
#include "dictionary/filelocations.h"
#include "platform/tntstringlist.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Collation;

namespace dictionary {

// A message that the load gives the user: a message box with an error icon and an OK button.
struct LoadMessage
{
    QString caption;
    QString text;
};

// Why a load ended before it was complete.
struct LoadFailure
{
    QString message; // the error's own text
    bool fileError;  // a file could not be read: the message names it and says why
};

// What a load did, with everything it has to tell, for its caller to show.
struct LoadResult
{
    enum class Outcome
    {
        Loaded,               // complete: `dictionary` replaces the previous one
        NoDictionaryFile,     // the dictionary file is missing: its message, and nothing has changed
        Failed,               // `failure` ended it before anything changed
        FailedWithoutEntries, // the files hold no entry: `dictionary` is the empty one, and `failure` says so
    };
    Outcome outcome = Outcome::Loaded;
    // The dictionary that replaces the previous one; none when nothing has changed.
    std::shared_ptr<const Dictionary> dictionary;
    // The messages, in the order in which they arose; the load goes on after each.
    QList<LoadMessage> messages;
    std::optional<LoadFailure> failure;
};

// The dictionary store: it reads the dictionary file and the user terms file of a folder and
// keeps the dictionary of the last load.
class DictionaryStore
{
public:
    static constexpr QStringView kDictionaryFileName = u"Bilimor.dic";
    static constexpr QStringView kUserTermsFileName = u"Термины пользователя.txt";

    static constexpr QStringView kErrorCaption = u"Ошибка";
    // Kept word for word as users know it: "загрузски", and the space before the line break.
    static constexpr QStringView kDamagedDictionaryText =
        u"Произошла ошибка при загрузски словаря. \r\nПереустановите программу.";

    // folder: the folder that holds both files, the executable's own.
    explicit DictionaryStore(QString folder);
    DictionaryStore(QString folder, const Collation& collation);
    // The files where the layout of the program puts them.
    explicit DictionaryStore(const filelocations::FileLocations& files);
    DictionaryStore(const filelocations::FileLocations& files, const Collation& collation);

    QString dictionaryPath() const;
    QString userTermsPath() const;
    // The message of a missing dictionary file.
    static QString missingDictionaryText(const QString& path);
    // The same, and on a line of its own another place where the dictionary was looked for
    // (FileLocations::alsoSearched) when there is one.
    static QString missingDictionaryText(const QString& path, const QString& alsoSearched);
    // The messages of a user terms file that could not be read (error: the report of the
    // failure, which names the file) or that is damaged.
    static QString unreadableUserTermsText(const QString& error);
    static QString damagedUserTermsText(const QString& path);

    // Reads both files into a new dictionary, which replaces the last one when the load gets that
    // far; returns what it did. It raises nothing: every failure is in the result.
    //
    // A missing dictionary file gives its message and changes nothing; a dictionary of fewer
    // than 100 lines gives its message and the load goes on. A user terms file that cannot be
    // read, or only in part, gives its message, and the load goes on with what could be read of
    // it (see userTerms()). A dictionary file that cannot be read fails the load with nothing
    // changed; files that hold no entry fail it with the dictionary emptied.
    LoadResult load_dic(bool isUnicodePlatform);

    // The dictionary of the last load that got that far; an empty one before.
    const std::shared_ptr<const Dictionary>& dictionary() const { return m_dictionary; }
    const TTntStringList& TermList() const { return m_dictionary->TermList(); }
    const TTntStringList& TranslationList() const { return m_dictionary->TranslationList(); }
    qsizetype count() const { return m_dictionary->count(); }
    const LetterSections& letterSections() const { return m_dictionary->letterSections(); }
    const LetterIndex& FirstLetterIndex() const { return m_dictionary->FirstLetterIndex(); }
    const LetterIndex& LastLetterIndex() const { return m_dictionary->LastLetterIndex(); }
    bool isUserEntry(qsizetype i) const { return m_dictionary->isUserEntry(i); }
    UserTermsState userTerms() const { return m_dictionary->userTerms(); }

    const Collation& collation() const { return *m_collation; }

private:
    // The steps of the load; each raises the error that ends it.
    void read(bool isUnicodePlatform, LoadResult& result) const;
    // The lines of the dictionary file, sorted; none when there is no file (then told).
    std::optional<TTntStringList> readDictionaryLines(bool isUnicodePlatform, LoadResult& result) const;
    // Merges the lines of the user terms file into the sorted lines; tells what the user terms
    // file's state is, and where the lines it added stand.
    struct MergedUserTerms
    {
        UserTermsState state = UserTermsState::Read;
        QList<qsizetype> places; // ascending
    };
    MergedUserTerms mergeUserTerms(TTntStringList& lines, LoadResult& result) const;

    QString m_dictionaryPath;
    QString m_userTermsPath;
    QString m_alsoSearched;
    const Collation* m_collation;
    std::shared_ptr<const Dictionary> m_dictionary;
};

} // namespace dictionary
