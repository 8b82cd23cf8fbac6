#pragma once

// What the fuzz targets share: cutting an input into parts, a folder for the files that a load
// reads, the load itself, and a check that stops the run with a message when a property fails.

#include "dictionary/dictionaryfile.h"
#include "dictionary/dictionarystore.h"
#include "platform/collation.h"
#include "platform/errors.h"
#include "platform/textfile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDir>
#include <QFile>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

// Stops the run, so that libFuzzer keeps the input, when a property does not hold.
[[noreturn]] inline void fail(const char* file, int line, const char* condition, const QString& detail)
{
    std::fprintf(stderr, "%s:%d: property failed: %s\n%s\n", file, line, condition, qUtf8Printable(detail));
    std::fflush(stderr);
    std::abort();
}

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::fail(__FILE__, __LINE__, #condition, QString());                                                   \
    } while (false)

#define FUZZ_CHECK_DETAIL(condition, detail)                                                                           \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzz::fail(__FILE__, __LINE__, #condition, (detail));                                                    \
    } while (false)

// A text's code units in hexadecimal, for the messages of failed checks.
inline QString units(QStringView text)
{
    QStringList hex;
    for (const QChar c : text)
        hex.append(QString::number(c.unicode(), 16));
    return u'[' + hex.join(u' ') + u']';
}

// The lines of a text file's bytes, as the program reads them: a dictionary file, whose broken
// UTF-8 has no lines at all, or a file of the user's, of which the lines that decode cleanly are
// read.
inline QStringList linesOf(QByteArrayView bytes, textfile::BrokenUtf8 broken = textfile::BrokenUtf8::EmptyText)
{
    const QString text = textfile::decodeWhole(bytes, broken).text;
    QStringList lines;
    for (const textfile::LineSpan& span : textfile::splitLines(text))
        lines.append(text.mid(span.offset, span.length));
    return lines;
}

// The input: its first byte holds options, the rest is cut in two at the first separator.
struct Input
{
    unsigned char options = 0;
    QByteArray first;
    QByteArray second;
    bool hasSecond = false; // whether the separator was there

    static constexpr QByteArrayView kSeparator = "@@@@";

    Input(const uint8_t* data, size_t size)
    {
        if (size == 0)
            return;
        options = data[0];
        const QByteArrayView rest(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
        const qsizetype at = rest.indexOf(kSeparator);
        if (at < 0) {
            first = rest.toByteArray();
            return;
        }
        first = rest.first(at).toByteArray();
        second = rest.sliced(at + kSeparator.size()).toByteArray();
        hasSecond = true;
    }

    bool option(int bit) const { return (options >> bit) & 1; }
};

// The collations that a target sorts with: the root collation (what a C locale gets) and
// Russian, which orders Ё after Е and tailors nothing else that the root one does.
inline const Collation& collation(bool russian)
{
    static const Collation root(QLocale::c());
    static const Collation ru(QLocale(QLocale::Russian, QLocale::Russia));
    return russian ? ru : root;
}

// The folder that holds the files of one run: in memory where the system has such a folder.
class Folder
{
public:
    static Folder& instance()
    {
        static Folder folder;
        return folder;
    }

    QString path() const { return m_dir.path(); }
    QString filePath(QStringView name) const { return QDir(m_dir.path()).filePath(name.toString()); }

    void write(QStringView name, QByteArrayView bytes) const
    {
        QFile file(filePath(name));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes.data(), bytes.size()) != bytes.size())
            fail(__FILE__, __LINE__, "the fuzz folder is writable", file.errorString());
    }

    QByteArray read(QStringView name) const
    {
        QFile file(filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void remove(QStringView name) const { QFile::remove(filePath(name)); }

private:
    Folder()
        : m_dir(QDir(QDir(u"/dev/shm"_qs).exists() ? u"/dev/shm"_qs : QDir::tempPath())
                    .filePath(u"bilimor-fuzz-XXXXXX"_qs))
    {
        if (!m_dir.isValid())
            fail(__FILE__, __LINE__, "a fuzz folder can be made", m_dir.errorString());
    }

    QTemporaryDir m_dir;
};

// Puts a dictionary (its plain bytes, scrambled here) and, when given, a user terms file into
// the folder; a user terms file of an earlier run is removed when none is given.
inline void writeFiles(QByteArrayView plainDictionary, const QByteArray* userTerms)
{
    const Folder& folder = Folder::instance();
    folder.write(dictionary::DictionaryStore::kDictionaryFileName,
                 dictionary::dictionaryfile::scrambled(plainDictionary.toByteArray()));
    if (userTerms)
        folder.write(dictionary::DictionaryStore::kUserTermsFileName, *userTerms);
    else
        folder.remove(dictionary::DictionaryStore::kUserTermsFileName);
}

// A store over the folder, loaded as the viewer loads it.
struct Loaded
{
    explicit Loaded(const Collation& collation) : store(Folder::instance().path(), collation) {}

    // load_dic, its result kept; true when the load was complete.
    bool load(bool unicode)
    {
        result = store.load_dic(unicode);
        return result.outcome == dictionary::LoadResult::Outcome::Loaded;
    }

    dictionary::DictionaryStore store;
    dictionary::LoadResult result;
};

// The dictionary of an input made of a text and, after the separator, a dictionary's plain bytes:
// loaded alone (no user terms) with the Unicode controls and the collation that option bit 0
// picks. Null when the input has no dictionary part or the load fails, as it does for a
// dictionary without entries.
inline std::unique_ptr<Loaded> loadDictionaryPart(const Input& input)
{
    if (!input.hasSecond)
        return nullptr;
    writeFiles(input.second, nullptr);
    auto loaded = std::make_unique<Loaded>(collation(input.option(0)));
    if (!loaded->load(true))
        return nullptr;
    return loaded;
}

} // namespace fuzz
