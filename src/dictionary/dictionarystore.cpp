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

namespace {

// The entries of the sorted lines: their terms and translations, and which of them the user's
// lines made.
struct Entries
{
    TTntStringList terms;
    TTntStringList translations;
    std::vector<qsizetype> userEntries;
};

Entries splitEntries(const TTntStringList& lines, const QList<qsizetype>& userLinePlaces, const Collation& collation)
{
    // The terms are packed into one buffer in list order, so that going through the list
    // reads memory in order; the translations stay where the file's text holds them. The
    // sorted lines lie scattered through that text, so each is fetched a little ahead of its
    // turn.
    const qsizetype count = lines.count();
    constexpr qsizetype kAhead = 16;
    Entries entries{TTntStringList(collation), TTntStringList(collation), {}};
    entries.terms.reserve(count, count * 16);
    entries.translations.reserve(count, 0);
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
            entries.userEntries.push_back(entries.terms.count());
        entries.terms.append(entry->term);
        entries.translations.appendPart(lines, i, entry->term.size() + 1, entry->translation.size());
    }
    return entries;
}

} // namespace

void DictionaryStore::read(bool isUnicodePlatform, LoadResult& result) const
{
    std::optional<TTntStringList> lines = readDictionaryLines(isUnicodePlatform, result);
    if (!lines)
        return;
    const MergedUserTerms userTerms = mergeUserTerms(*lines, result);
    Entries entries = splitEntries(*lines, userTerms.places, *m_collation);
    lines.reset();

    if (entries.terms.isEmpty()) {
        // No line held an entry: the previous dictionary is gone all the same, the list is left
        // empty, and the load fails as it always has, at the first term of an empty list.
        result.dictionary =
            std::make_shared<const Dictionary>(std::move(entries.terms), std::move(entries.translations),
                                               LetterSections::none(), std::move(entries.userEntries), userTerms.state);
        result.failure = LoadFailure{QStringLiteral("Индекс списка вне границ (0)"), false};
        result.outcome = LoadResult::Outcome::FailedWithoutEntries;
        return;
    }
    const LetterSections letters = buildLetterSections(entries.terms);
    result.dictionary = std::make_shared<const Dictionary>(std::move(entries.terms), std::move(entries.translations),
                                                           letters, std::move(entries.userEntries), userTerms.state);
}

std::optional<TTntStringList> DictionaryStore::readDictionaryLines(bool isUnicodePlatform, LoadResult& result) const
{
    // The file is simply opened: asking first whether it exists would leave a moment in which it
    // could vanish, and would take a link that leads nowhere readable (round in a loop, say) for
    // no file at all.
    const QString path = dictionaryPath();
    TTntStringList lines(*m_collation);
    try {
        lines.loadFromText(dictionaryfile::readText(path));
    } catch (const FileError& error) {
        if (error.code() != ENOENT)
            throw;
        result.messages.append({kErrorCaption.toString(), missingDictionaryText(path, m_alsoSearched)});
        result.outcome = LoadResult::Outcome::NoDictionaryFile;
        return std::nullopt;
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
        result.messages.append({kErrorCaption.toString(), kDamagedDictionaryText.toString()});
    return lines;
}

DictionaryStore::MergedUserTerms DictionaryStore::mergeUserTerms(TTntStringList& lines, LoadResult& result) const
{
    // The user's terms never keep the dictionary from loading: a file that cannot be read is
    // told about, and the dictionary is listed without it, or with the lines that could be read.
    auto tell = [&result](const QString& text) { result.messages.append({kErrorCaption.toString(), text}); };
    MergedUserTerms merged;
    TTntStringList userLines(*m_collation);
    try {
        userLines.loadFromFile(userTermsPath());
    } catch (const FileError& error) {
        if (error.code() == ENOENT)
            return merged; // none: the user has added no term yet
        merged.state = UserTermsState::Unreadable;
        tell(unreadableUserTermsText(error.message()));
        return merged;
    } catch (const PlatformError& error) {
        merged.state = UserTermsState::Unreadable;
        tell(unreadableUserTermsText(error.message()));
        return merged;
    }
    if (userLines.loadDroppedText()) {
        merged.state = UserTermsState::Damaged;
        tell(damagedUserTermsText(userTermsPath()));
    }
    merged.places = lines.appendAll(userLines);
    return merged;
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
