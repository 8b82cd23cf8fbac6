// The user terms file, on any bytes: the lines read from it are the decoder's lines; written by
// the program, they read back the same and whole; adding a term keeps every line, or, when the
// file holds more than its lines, refuses and changes nothing; deleting the entry of one of its
// lines removes exactly the lines that compare equal to it, and keeps the rest in order.
//
// Input: a byte of options, then the file's bytes. Options: bits 0-5 pick the line whose entry
// is deleted; bit 6, the Russian collation rather than the root one; bit 7, the deletion is not
// confirmed.

#include "fuzzsupport.h"
#include "platform/errors.h"
#include "platform/textfile.h"
#include "platform/tntstringlist.h"
#include "userterms/userterms.h"

using namespace fuzz;

namespace {

// What the program writes for lines: UTF-16LE with its mark, each line ended by CR LF.
QByteArray writtenForm(const QStringList& lines)
{
    QByteArray bytes("\xFF\xFE");
    for (const QString& line : lines) {
        for (const QChar c : QString(line + u"\r\n")) {
            bytes.append(static_cast<char>(c.unicode() & 0xFF));
            bytes.append(static_cast<char>(c.unicode() >> 8));
        }
    }
    return bytes;
}

QStringList readBack(const QString& path, bool* dropped = nullptr)
{
    TTntStringList list;
    list.loadFromFile(path);
    if (dropped)
        *dropped = list.loadDroppedText();
    return list.toStringList();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const unsigned char options = data[0];
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, static_cast<qsizetype>(size - 1));
    const Folder& folder = Folder::instance();
    const QString path = folder.filePath(dictionary::DictionaryStore::kUserTermsFileName);
    const Collation& sorting = collation(options & 0x40);

    // Read, and written back.
    folder.write(dictionary::DictionaryStore::kUserTermsFileName, bytes);
    bool damaged = false;
    const QStringList lines = readBack(path, &damaged);
    FUZZ_CHECK(lines == linesOf(bytes, textfile::BrokenUtf8::CleanLines));
    FUZZ_CHECK(damaged == textfile::decodeWhole(bytes).dropped);
    {
        TTntStringList list;
        list.loadFromFile(path);
        const QString copy = folder.filePath(u"written.txt");
        list.saveToFile(copy);
        FUZZ_CHECK(folder.read(u"written.txt") == writtenForm(lines));
        bool droppedAgain = true;
        FUZZ_CHECK(readBack(copy, &droppedAgain) == lines);
        FUZZ_CHECK(!droppedAgain);
    }

    // A term added.
    const QString added = u"Фузз|синоо\tтекшерүү"_qs;
    try {
        userterms::appendLine(path, added);
        FUZZ_CHECK(!damaged);
        FUZZ_CHECK(folder.read(dictionary::DictionaryStore::kUserTermsFileName) ==
                   writtenForm(lines + QStringList{added}));
    } catch (const FileError&) {
        FUZZ_CHECK(damaged);
        FUZZ_CHECK(folder.read(dictionary::DictionaryStore::kUserTermsFileName) == bytes);
    }

    // The entry of one line deleted, from the file as it was.
    folder.write(dictionary::DictionaryStore::kUserTermsFileName, bytes);
    const qsizetype picked = lines.isEmpty() ? -1 : (options & 0x3F) % lines.size();
    const QString line = picked < 0 ? QString() : lines.at(picked);
    const qsizetype bar = line.indexOf(u'|');
    const bool confirm = !(options & 0x80);
    int confirmed = 0;
    int reloaded = 0;
    int onlyUserTerms = 0;
    const userterms::DeletionCallbacks callbacks{[&] {
                                                     ++confirmed;
                                                     return confirm;
                                                 },
                                                 [&] { ++reloaded; }, [&] { ++onlyUserTerms; }};
    const std::optional<userterms::Entry> entry =
        bar < 0 ? std::nullopt : std::optional(userterms::Entry{line.left(bar), line.mid(bar + 1), true});
    QStringList kept;
    int matching = 0;
    for (const QString& l : lines) {
        if (entry && l.contains(u'|') && sorting.compare(l, line) == 0)
            ++matching;
        else
            kept.append(l);
    }
    try {
        userterms::deleteTerm(path, entry, sorting, callbacks);
        FUZZ_CHECK(!damaged || !entry);
        FUZZ_CHECK(confirmed == matching);
        FUZZ_CHECK(onlyUserTerms == (matching == 0 ? 1 : 0));
        if (confirm && matching > 0) {
            FUZZ_CHECK(reloaded == matching);
            FUZZ_CHECK(folder.read(dictionary::DictionaryStore::kUserTermsFileName) == writtenForm(kept));
        } else {
            FUZZ_CHECK(reloaded == 0);
            FUZZ_CHECK(folder.read(dictionary::DictionaryStore::kUserTermsFileName) == bytes);
        }
    } catch (const FileError&) {
        FUZZ_CHECK(damaged && entry);
        FUZZ_CHECK(confirmed == 0 && reloaded == 0);
        FUZZ_CHECK(folder.read(dictionary::DictionaryStore::kUserTermsFileName) == bytes);
    }
    return 0;
}
