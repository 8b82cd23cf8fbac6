#include "dictionary/dictionarystore.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/unicode_utils.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/textservices.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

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

unsigned char termKeyByte(QStringView text)
{
    // Folding just the first code unit, as FoldToAnsi(text, 1) does, without building a string.
    if (text.isEmpty())
        return 0;
    const char16_t first = text.at(0).unicode();
    const char folded = IsKyrgyzLetter(first) ? KyrgyzLetterByte(first) : textservices::toAnsiByte(first);
    return static_cast<unsigned char>(textservices::ansiLowerByte(folded));
}

DictionaryStore::DictionaryStore(QString folder) : DictionaryStore(std::move(folder), Collation::system())
{}

DictionaryStore::DictionaryStore(QString folder, const Collation& collation)
    : m_folder(QDir(folder).absolutePath()), m_collation(&collation), m_termList(collation),
      m_translationList(collation)
{
    m_letterSections.first.fill(-1);
    m_letterSections.last.fill(-1);
}

QString DictionaryStore::dictionaryPath() const
{
    return QDir(m_folder).filePath(kDictionaryFileName.toString());
}

QString DictionaryStore::userTermsPath() const
{
    return QDir(m_folder).filePath(kUserTermsFileName.toString());
}

QString DictionaryStore::missingDictionaryText(const QString& path)
{
    return u"Словарь терминов " + QDir::toNativeSeparators(path) + u" не найдена." + u"\r\n" +
           u"Переустановите программу.";
}

bool DictionaryStore::load_dic(TermItems& vords, bool isUnicodePlatform, const ErrorMessage& showError)
{
    const QString path = dictionaryPath();
    if (!QFileInfo::exists(path)) {
        showError(kErrorCaption.toString(), missingDictionaryText(path));
        return false;
    }

    TTntStringList lines(*m_collation);
    lines.loadFromText(dictionaryfile::readText(path));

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
        showError(kErrorCaption.toString(), kDamagedDictionaryText.toString());

    // The user's terms never keep the dictionary from loading: a file that cannot be read is
    // told about, and the dictionary is listed without it.
    const QString upath = userTermsPath();
    UserTerms userTerms = UserTerms::Read;
    QList<qsizetype> userLinePlaces;
    if (QFileInfo::exists(upath)) {
        TTntStringList userLines(*m_collation);
        try {
            userLines.loadFromFile(upath);
        } catch (const PlatformError& error) {
            userTerms = UserTerms::Unreadable;
            showError(kErrorCaption.toString(), unreadableUserTermsText(error.message()));
        }
        if (userTerms == UserTerms::Read && userLines.loadDroppedText()) {
            userTerms = UserTerms::Damaged;
            showError(kErrorCaption.toString(), damagedUserTermsText(upath));
        }
        if (userTerms != UserTerms::Unreadable)
            userLinePlaces = lines.appendAll(userLines);
    }

    // From here on the previous dictionary is gone.
    vords.clear();
    m_termList = TTntStringList(*m_collation);
    m_translationList = TTntStringList(*m_collation);
    m_letterSections.first.fill(-1);
    m_letterSections.last.fill(-1);
    m_userEntries.clear();
    m_userTerms = userTerms;

    // The terms are packed into one buffer in list order, so that going through the list reads
    // memory in order; the translations stay where the file's text holds them. The sorted lines
    // lie scattered through that text, so each is fetched a little ahead of its turn.
    const qsizetype count = lines.count();
    constexpr qsizetype kAhead = 16;
    m_termList.reserve(count, count * 16);
    m_translationList.reserve(count, 0);
    auto nextUserLine = userLinePlaces.cbegin();
    for (qsizetype i = 0; i < count; ++i) {
        if (nextUserLine != userLinePlaces.cend() && *nextUserLine < i)
            ++nextUserLine;
        if (i + kAhead < count)
            prefetch(lines.at(i + kAhead).utf16());
        const QStringView line = lines.at(i);
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0)
            continue;
        if (nextUserLine != userLinePlaces.cend() && *nextUserLine == i)
            m_userEntries.push_back(m_termList.count());
        m_termList.append(line.first(bar));
        m_translationList.appendPart(lines, i, bar + 1, line.size() - bar - 1);
    }
    vords.assign(m_termList);

    m_letterSections = buildLetterSections(m_termList);
    return true;
}

bool DictionaryStore::isUserEntry(qsizetype i) const
{
    return std::binary_search(m_userEntries.begin(), m_userEntries.end(), i);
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

DictionaryStore::LetterSections buildLetterSections(const TTntStringList& terms)
{
    DictionaryStore::LetterSections sections;
    sections.first.fill(-1);
    sections.last.fill(-1);
    // An empty list fails here, as reading its first item does.
    unsigned char previous = termKeyByte(terms.at(0));
    sections.first[previous] = 0;
    const qsizetype count = terms.count();
    for (qsizetype b = 1; b < count; ++b) {
        const unsigned char key = termKeyByte(terms.at(b));
        if (key != previous) {
            // A run of `previous` ends; a later run of `key` keeps the section's first item.
            sections.last[previous] = static_cast<qint32>(b - 1);
            if (sections.first[key] == -1)
                sections.first[key] = static_cast<qint32>(b);
            previous = key;
        }
    }
    sections.last[previous] = static_cast<qint32>(count - 1);
    return sections;
}
