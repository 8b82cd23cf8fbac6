/*
 * Builds made-up dictionaries for the benchmarks. entries() draws unique, capitalized Russian
 * terms, taken from the system hunspell word list or a small built-in list, and gives each a bar
 * and one to four tab-separated pieces of invented Kyrgyz words. writeDictionary() joins the lines
 * as UTF-8 behind a byte-order mark, optionally saves that text as the plain file, and saves it
 * passed through dictionaryfile::scrambled as the dictionary file. The cached* functions generate
 * only when their files are missing, in a folder named by the entry count, so later runs reuse it.
 */
#include "generator.h"

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarystore.h"
#include "platform/tntstringlist.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

namespace generator {
namespace {

const QStringList kFallbackWords = {
    u"абзац"_qs,    u"адрес"_qs,   u"банк"_qs,   u"бюджет"_qs,  u"вектор"_qs,   u"выбор"_qs,   u"график"_qs,
    u"граница"_qs,  u"договор"_qs, u"доход"_qs,  u"ёмкость"_qs, u"жалоба"_qs,   u"закон"_qs,   u"запись"_qs,
    u"износ"_qs,    u"йод"_qs,     u"кодекс"_qs, u"корень"_qs,  u"лицензия"_qs, u"линия"_qs,   u"множество"_qs,
    u"налог"_qs,    u"объём"_qs,   u"отчёт"_qs,  u"право"_qs,   u"прибыль"_qs,  u"расход"_qs,  u"ресурс"_qs,
    u"сигнал"_qs,   u"суд"_qs,     u"тариф"_qs,  u"угол"_qs,    u"уровень"_qs,  u"фонд"_qs,    u"функция"_qs,
    u"хранение"_qs, u"цена"_qs,    u"число"_qs,  u"шкала"_qs,   u"щит"_qs,      u"экспорт"_qs, u"юрист"_qs,
    u"язык"_qs,
};

const QStringList kSyllables = {
    u"ка"_qs, u"ла"_qs, u"мы"_qs, u"зам"_qs, u"сот"_qs, u"бур"_qs, u"өң"_qs,  u"үй"_qs, u"кү"_qs,
    u"ба"_qs, u"та"_qs, u"ры"_qs, u"ңы"_qs,  u"жы"_qs,  u"мал"_qs, u"төр"_qs, u"ык"_qs, u"үч"_qs,
    u"ар"_qs, u"ке"_qs, u"сө"_qs, u"дүк"_qs, u"чы"_qs,  u"лык"_qs, u"туу"_qs, u"гө"_qs, u"нүн"_qs,
};

// Joins two to four syllables: bounded(3) yields 0 to 2, so a draw of 1 gives three syllables.
QString kyrgyzWord(QRandomGenerator& random)
{
    QString word;
    for (int i = 2 + random.bounded(3); i > 0; --i)
        word += kSyllables.at(random.bounded(kSyllables.size()));
    return word;
}

} // namespace

QStringList russianWords()
{
    // The function-local static reads the file once per process; every later call returns the same
    // list.
    static const QStringList words = [] {
        QFile file(QStringLiteral("/usr/share/hunspell/ru_RU.dic"));
        if (!file.open(QIODevice::ReadOnly))
            return kFallbackWords;
        QStringList result;
        const QList<QByteArray> lines = file.readAll().split('\n');
        // A hunspell line reads as word/flags, so only the part before the slash is kept, and
        // words under two letters or with a dot are skipped.
        for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the count
            const QString word = QString::fromUtf8(lines.at(i).split('/').first()).trimmed();
            if (word.size() >= 2 && !word.contains(u'.'))
                result.append(word);
        }
        // A list of 1000 words or fewer counts as unusable and gives way to the built-in words.
        return result.size() > 1000 ? result : kFallbackWords;
    }();
    return words;
}

QStringList entries(qsizetype n, quint32 seed)
{
    const QStringList words = russianWords();
    QRandomGenerator random(seed);
    QStringList result;
    result.reserve(n);
    QSet<QString> terms;
    while (result.size() < n) {
        // Mostly one word, often two or three, as in a glossary.
        const int wordCount = std::array{1, 1, 1, 2, 2, 3}[random.bounded(6)];
        QString term;
        for (int w = 0; w < wordCount; ++w) {
            if (w > 0)
                term += u' ';
            term += words.at(random.bounded(words.size()));
        }
        // Uniqueness is checked after capitalizing, and a repeated term is drawn again without
        // adding a line, so the result holds n distinct terms.
        term[0] = term[0].toUpper();
        if (terms.contains(term))
            continue;
        terms.insert(term);
        QString line = term + u'|';
        // Lines come out like "Term|a b\tc": tabs between pieces, spaces between words, and the
        // checks on line.back() keep any separator from following the bar directly.
        for (int piece = 1 + random.bounded(4); piece > 0; --piece) {
            if (line.back() != u'|')
                line += u'\t';
            for (int w = 1 + random.bounded(3); w > 0; --w) {
                if (line.back() != u'|' && line.back() != u'\t')
                    line += u' ';
                line += kyrgyzWord(random);
            }
        }
        result.append(line);
    }
    return result;
}

void writeDictionary(const QStringList& entries, const QString& folder, const QString& plainPath)
{
    // UTF-8 byte-order mark, which utf16TextBytes subtracts and starDict skips with mid(3).
    QByteArray text("\xEF\xBB\xBF");
    for (const QString& line : entries) {
        text += line.toUtf8();
        text += '\n';
    }
    QDir().mkpath(folder);
    // An empty path writes only the dictionary file.
    if (!plainPath.isEmpty()) {
        QFile plain(plainPath);
        if (plain.open(QIODevice::WriteOnly | QIODevice::Truncate))
            plain.write(text);
    }
    QFile dictionary(QDir(folder).filePath(dictionary::DictionaryStore::kDictionaryFileName.toString()));
    if (dictionary.open(QIODevice::WriteOnly | QIODevice::Truncate))
        dictionary.write(dictionary::dictionaryfile::scrambled(std::move(text)));
}

QString cachedDictionary(qsizetype n, const QString& cacheRoot)
{
    const QString folder = QDir(cacheRoot).filePath(QString::number(n));
    const QString plain = QDir(folder).filePath(QStringLiteral("plain.txt"));
    // If either file is missing, both are written again, so the plain text always matches the
    // dictionary.
    if (!QFileInfo::exists(QDir(folder).filePath(dictionary::DictionaryStore::kDictionaryFileName.toString())) ||
        !QFileInfo::exists(plain))
        writeDictionary(entries(n), folder, plain);
    return folder;
}

QString cachedUserTerms(qsizetype n, const QString& cacheRoot)
{
    const QString folder = QDir(cacheRoot).filePath(u"user-" + QString::number(n));
    const QString userTerms = QDir(folder).filePath(dictionary::DictionaryStore::kUserTermsFileName.toString());
    const QString dictionary = QDir(folder).filePath(dictionary::DictionaryStore::kDictionaryFileName.toString());
    if (QFileInfo::exists(userTerms) && QFileInfo::exists(dictionary))
        return folder;
    QDir().mkpath(folder);
    // QFile::copy does not overwrite an existing file, so a leftover dictionary is removed first.
    QFile::remove(dictionary);
    QFile::copy(
        QDir(cachedDictionary(10000, cacheRoot)).filePath(dictionary::DictionaryStore::kDictionaryFileName.toString()),
        dictionary);
    TTntStringList lines;
    // A fixed seed gives the same user terms on every run.
    for (const QString& line : entries(n, 20261215))
        lines.append(line);
    lines.saveToFile(userTerms);
    return folder;
}

} // namespace generator
