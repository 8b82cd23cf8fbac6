#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/entryline.h"
#include "dictionary/kyrgyzfolding.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/textservices.h"

#include <QDir>

namespace dictionary {

namespace {

constexpr qsizetype kMinDictionaryLines = 100;

void prefetch(const void* address)
{
#if defined(__GNUC__)
    __builtin_prefetch(address);
#else
    Q_UNUSED(address);
#endif
}

} // namespace

DictionaryStore::DictionaryStore(QString folder) : DictionaryStore(std::move(folder), Collation::system())
{}

DictionaryStore::DictionaryStore(QString folder, const Collation& collation)
    : DictionaryStore(filelocations::inFolder(QDir(folder).absolutePath()), collation)
{}

DictionaryStore::DictionaryStore(const filelocations::FileLocations& files)
    : DictionaryStore(files, Collation::system())
{}

DictionaryStore::DictionaryStore(const filelocations::FileLocations& files, const Collation& collation)
    : m_dictionaryPath(files.dictionaryPath), m_userTermsPath(files.userTermsPath), m_alsoSearched(files.alsoSearched),
      m_collation(&collation), m_dictionary(std::make_shared<const Dictionary>())
{}

QString DictionaryStore::dictionaryPath() const
{
    return m_dictionaryPath;
}

QString DictionaryStore::userTermsPath() const
{
    return m_userTermsPath;
}

// The text is kept word for word as users know it, "не найдена" included.
QString DictionaryStore::missingDictionaryText(const QString& path)
{
    return u"Словарь терминов " + QDir::toNativeSeparators(path) + u" не найдена." + u"\r\n" +
           u"Переустановите программу.";
}

QString DictionaryStore::missingDictionaryText(const QString& path, const QString& alsoSearched)
{
    const QString text = missingDictionaryText(path);
    return alsoSearched.isEmpty() ? text : text + u"\r\n" + u"Искали также: " + QDir::toNativeSeparators(alsoSearched);
}

LoadResult DictionaryStore::load_dic(bool isUnicodePlatform)
{
    LoadResult result;
    try {
        read(isUnicodePlatform, result);
    } catch (const std::exception& error) { // a file that cannot be read, no entries, out of memory
        const auto* platformError = dynamic_cast<const PlatformError*>(&error);
        result.failure = LoadFailure{platformError ? platformError->message() : QString::fromUtf8(error.what()),
                                     dynamic_cast<const FileError*>(&error) != nullptr};
        result.outcome = result.dictionary ? LoadResult::Outcome::FailedWithoutEntries : LoadResult::Outcome::Failed;
    }
    if (result.dictionary)
        m_dictionary = result.dictionary;
    return result;
}

void DictionaryStore::read(bool isUnicodePlatform, LoadResult& result) const
{
    auto tell = [&result](const QString& text) { result.messages.append({kErrorCaption.toString(), text}); };

    // Each file is simply opened: asking first whether it exists would leave a moment in which it
    // could vanish, and would take a link that leads nowhere readable (round in a loop, say) for
    // no file at all.
    const QString path = dictionaryPath();
    TTntStringList lines(*m_collation);
    try {
        lines.loadFromText(dictionaryfile::readText(path));
    } catch (const FileError& error) {
        if (error.code() != ENOENT)
            throw;
        tell(missingDictionaryText(path, m_alsoSearched));
        result.outcome = LoadResult::Outcome::NoDictionaryFile;
        return;
    }

    if (!isUnicodePlatform) {
        // Without Unicode controls the Kyrgyz letters reach the screen as the characters that
        // the code page holds at their bytes.
        for (qsizetype i = 0; i < lines.count(); ++i) {
            const QStringView line = lines.at(i);
            lines.replace(i, textservices::fromAnsi(FoldToAnsi(line, static_cast<qint32>(line.size()))));
        }
    }

    lines.setSorted(true);
    if (lines.count() < kMinDictionaryLines)
        tell(kDamagedDictionaryText.toString());

    // The user's terms never keep the dictionary from loading: a file that cannot be read is
    // told about, and the dictionary is listed without it.
    const QString upath = userTermsPath();
    UserTermsState userTerms = UserTermsState::Read;
    QList<qsizetype> userLinePlaces;
    {
        TTntStringList userLines(*m_collation);
        bool there = true;
        try {
            userLines.loadFromFile(upath);
        } catch (const FileError& error) {
            there = error.code() != ENOENT; // none: the user has added no term yet
            if (there) {
                userTerms = UserTermsState::Unreadable;
                tell(unreadableUserTermsText(error.message()));
            }
        } catch (const PlatformError& error) {
            userTerms = UserTermsState::Unreadable;
            tell(unreadableUserTermsText(error.message()));
        }
        if (there && userTerms == UserTermsState::Read && userLines.loadDroppedText()) {
            userTerms = UserTermsState::Damaged;
            tell(damagedUserTermsText(upath));
        }
        if (there && userTerms != UserTermsState::Unreadable)
            userLinePlaces = lines.appendAll(userLines);
    }

    // The terms are packed into one buffer in list order, so that going through the list
    // reads memory in order; the translations stay where the file's text holds them. The
    // sorted lines lie scattered through that text, so each is fetched a little ahead of its
    // turn.
    const qsizetype count = lines.count();
    constexpr qsizetype kAhead = 16;
    TTntStringList terms(*m_collation);
    TTntStringList translations(*m_collation);
    std::vector<qsizetype> userEntries;
    terms.reserve(count, count * 16);
    translations.reserve(count, 0);
    auto nextUserLine = userLinePlaces.cbegin();
    for (qsizetype i = 0; i < count; ++i) {
        if (nextUserLine != userLinePlaces.cend() && *nextUserLine < i)
            ++nextUserLine;
        if (i + kAhead < count)
            prefetch(lines.at(i + kAhead).utf16());
        const std::optional<entryline::Entry> entry = entryline::parse(lines.at(i));
        if (!entry)
            continue;
        if (nextUserLine != userLinePlaces.cend() && *nextUserLine == i)
            userEntries.push_back(terms.count());
        terms.append(entry->term);
        translations.appendPart(lines, i, entry->term.size() + 1, entry->translation.size());
    }

    if (terms.isEmpty()) {
        // The letter sections of no terms fail the load; the previous dictionary is gone all the
        // same, and the list is left empty.
        result.dictionary = std::make_shared<const Dictionary>(terms, translations, LetterSections::none(),
                                                               std::move(userEntries), userTerms);
    }
    const LetterSections letters = buildLetterSections(terms);
    result.dictionary = std::make_shared<const Dictionary>(std::move(terms), std::move(translations), letters,
                                                           std::move(userEntries), userTerms);
}

QString DictionaryStore::unreadableUserTermsText(const QString& error)
{
    return u"Термины пользователя не загружены.\n" + error +
           u"\nСловарь загружен без них. Добавлять и удалять термины нельзя, пока этот файл не удастся "
           u"прочитать.";
}

QString DictionaryStore::damagedUserTermsText(const QString& path)
{
    return u"Файл терминов пользователя \"" + QDir::toNativeSeparators(path) +
           u"\" повреждён: не все его строки удаётся прочитать.\nЗагружены только прочитанные термины. "
           u"Добавлять и удалять термины нельзя, пока файл не исправлен в текстовом редакторе.";
}

} // namespace dictionary
