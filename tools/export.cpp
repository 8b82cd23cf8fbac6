/*
 * Turns dictionary entries into the bytes of other programs' formats and writes the StarDict ones
 * to disk. starDict drops entries the format cannot hold and sorts the rest with starDictCompare.
 * It merges equal words into one stretch of the dict data, then builds idx records that point into
 * dict, and finally ifo, whose counts need the finished idx. writeStarDict stores a StarDictFiles
 * result through three QSaveFile objects. dsl builds one UTF-16LE buffer, card by card, escaping
 * each piece with dslEscaped.
 */
#include "export.h"

#include "platform/fileerrors.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cerrno>
#include <limits>
#include <memory>

namespace dictexport {
namespace {

// A word of StarDict's list is shorter than 256 bytes.
constexpr qsizetype kMaxWordBytes = 255;

// Only A–Z are folded, so the bytes of a multi-byte UTF-8 character, such as a Cyrillic letter,
// compare as they are.
unsigned char asciiLower(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// The stored TAB separators become newlines, the line breaks of plain text of type 'm'.
QString translationText(QStringView stored)
{
    QString text = stored.toString();
    text.replace(u'\t', u'\n');
    return text;
}

// Writes the low size bytes, most significant first: 0x0102 with size 4 gives 00 00 01 02.
void appendBigEndian(QByteArray& bytes, quint64 value, int size)
{
    for (int shift = (size - 1) * 8; shift >= 0; shift -= 8)
        bytes.append(static_cast<char>((value >> shift) & 0xFF));
}

bool isBlank(QStringView text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.isSpace(); });
}

// Grows the array by two bytes for each UTF-16 unit and writes the units little-endian, whatever
// the host's byte order.
void appendUtf16LE(QByteArray& bytes, QStringView text)
{
    const qsizetype at = bytes.size();
    bytes.resize(at + text.size() * 2);
    qToLittleEndian<char16_t>(text.utf16(), text.size(), bytes.data() + at);
}

} // namespace

// Length is checked before the raw-byte pass, so case decides only between words of equal length
// that fold alike. "ab" against "abc" gives -1. "apple" against "Apple" gives 'a'(97) - 'A'(65) =
// 32, so "Apple" sorts first.
int starDictCompare(QByteArrayView a, QByteArrayView b)
{
    const qsizetype common = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = int(asciiLower(a[i])) - int(asciiLower(b[i]));
        if (difference != 0)
            return difference;
    }
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    // The same but for the case of ASCII letters: the bytes decide, as unsigned.
    for (qsizetype i = 0; i < common; ++i) {
        const int difference = int(static_cast<unsigned char>(a[i])) - int(static_cast<unsigned char>(b[i]));
        if (difference != 0)
            return difference;
    }
    return 0;
}

StarDictFiles starDict(const std::vector<Entry>& entries, QStringView bookName)
{
    StarDictFiles files;
    // words keeps each entry's UTF-8 at its own index. order keeps the indices of the entries that
    // are exported.
    std::vector<QByteArray> words(entries.size());
    std::vector<qsizetype> order;
    order.reserve(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        const Entry& entry = entries[i];
        const auto index = static_cast<qsizetype>(i);
        words[i] = entry.term.toUtf8();
        // Only the first failing test is recorded, so each left-out entry has one reason.
        if (words[i].isEmpty())
            files.omitted.append({index, QStringLiteral("the term is empty")});
        else if (words[i].size() > kMaxWordBytes)
            files.omitted.append(
                {index, QStringLiteral("the term is longer than %1 bytes in UTF-8").arg(kMaxWordBytes)});
        else if (entry.term.contains(QChar(0)) || entry.translation.contains(QChar(0)))
            files.omitted.append({index, QStringLiteral("the entry holds a NUL character")});
        else
            order.push_back(index);
    }
    // Stable, so that the entries of one term keep the order in which the viewer lists them.
    std::stable_sort(order.begin(), order.end(), [&words](qsizetype a, qsizetype b) {
        return starDictCompare(words[size_t(a)], words[size_t(b)]) < 0;
    });

    // One word for each term: readers such as sdcv show only one of the entries that share a word,
    // so the translations of a term listed more than once go together, a blank line between them.
    struct Word
    {
        qsizetype first;
        quint64 offset;
        quint64 size;
    };
    std::vector<Word> list;
    // The comparator returns 0 only for byte-equal words, so equal words are adjacent after
    // sorting. "Apple" and "apple" still become two separate words.
    for (size_t at = 0; at < order.size();) {
        const QByteArray& word = words[size_t(order[at])];
        const quint64 offset = quint64(files.dict.size());
        const qsizetype first = order[at];
        for (; at < order.size() && words[size_t(order[at])] == word; ++at) {
            // Every entry of a group but the first gets a separator. Three entries give
            // "t1\n\nt2\n\nt3".
            if (order[at] != first)
                files.dict.append("\n\n");
            files.dict.append(translationText(entries[size_t(order[at])].translation).toUtf8());
        }
        // The size is the byte length of the group's merged text in dict.
        list.push_back({first, offset, quint64(files.dict.size()) - offset});
    }

    // Offsets of 32 bits, unless the data outgrow them.
    const bool wide = quint64(files.dict.size()) > std::numeric_limits<quint32>::max();
    // The size field stays 4 bytes even with 64-bit offsets.
    const int offsetSize = wide ? 8 : 4;
    for (const Word& word : list) {
        // Each record is the word, a NUL, its offset and its size, in sorted order.
        files.idx.append(words[size_t(word.first)]);
        files.idx.append('\0');
        appendBigEndian(files.idx, word.offset, offsetSize);
        appendBigEndian(files.idx, word.size, 4);
    }

    QString ifo = u"StarDict's dict ifo file\n"_qs;
    ifo += wide ? u"version=3.0.0\nidxoffsetbits=64\n"_qs : u"version=2.4.2\n"_qs;
    QString name = bookName.toString();
    // A newline would end the bookname line of ifo early.
    name.replace(u'\n', u' ');
    ifo += u"bookname=" + name + u'\n';
    // wordcount counts merged words, not entries.
    ifo += QStringLiteral("wordcount=%1\n").arg(list.size());
    // This needs the finished idx, so ifo is built last.
    ifo += QStringLiteral("idxfilesize=%1\n").arg(files.idx.size());
    ifo += u"sametypesequence=m\n"_qs;
    files.ifo = ifo.toUtf8();
    return files;
}

bool writeStarDict(const QString& folder, const StarDictFiles& files, QString* reason, QStringView baseName)
{
    const QFileInfo info(folder);
    // An existing non-folder is reported here, before mkpath reaches it.
    if (info.exists() && !info.isDir()) {
        *reason = QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(folder));
        return false;
    }
    // errno is cleared so that the reason reflects mkpath alone. An empty reason text leaves the
    // suffix off.
    errno = 0;
    if (!QDir().mkpath(folder)) {
        const QString text = fileerrors::reasonText(errno);
        *reason = QStringLiteral("cannot make the folder %1").arg(QDir::toNativeSeparators(folder)) +
                  (text.isEmpty() ? QString() : u": " + text);
        return false;
    }
    const QDir dir(folder);
    const std::array<std::pair<QString, const QByteArray*>, 3> parts = {{
        {baseName + u".dict", &files.dict},
        {baseName + u".idx", &files.idx},
        {baseName + u".ifo", &files.ifo},
    }};
    // Nothing is replaced until every file is written whole; those not committed are discarded.
    std::array<std::unique_ptr<QSaveFile>, 3> targets;
    auto failed = [reason](const QSaveFile& file, int code) {
        *reason = QStringLiteral("cannot write %1: %2")
                      .arg(QDir::toNativeSeparators(file.fileName()), fileerrors::reason(file, code));
        return false;
    };
    // An early return destroys every QSaveFile made so far without committing it, which discards
    // its temporary file.
    for (size_t i = 0; i < parts.size(); ++i) {
        targets[i] = std::make_unique<QSaveFile>(dir.filePath(parts[i].first));
        QSaveFile& target = *targets[i];
        const QByteArray& bytes = *parts[i].second;
        errno = 0;
        // A short write counts as failure. The flush pushes buffered bytes out before commit.
        if (!target.open(QIODevice::WriteOnly) || target.write(bytes) != bytes.size() || !target.flush())
            return failed(target, errno);
    }
    // Commits run in the order dict, idx, ifo.
    for (const auto& target : targets) {
        errno = 0;
        if (!target->commit())
            return failed(*target, errno);
    }
    return true;
}

// "a(b)" as a Headword gives "a\(b\)". As Body it stays "a(b)". "<<x>>" gives "\<\<x\>\>" in
// either part.
QString dslEscaped(QStringView text, DslPart part)
{
    // "<<" and ">>" enclose a link to another card, in a headword and in the body alike. Every
    // angle bracket is escaped: a backslash before a lone one does no harm, and two that stand
    // together (or come to, once a neighbour is escaped) are a link.
    static constexpr QStringView kSpecial = u"[]{}~@#\\^<>";
    static constexpr QStringView kHeadwordSpecial = u"()";
    QString escaped;
    escaped.reserve(text.size() + 8);
    for (const QChar c : text) {
        if (kSpecial.contains(c) || (part == DslPart::Headword && kHeadwordSpecial.contains(c)))
            escaped += u'\\';
        escaped += c;
    }
    return escaped;
}

DslSource dsl(const std::vector<Entry>& entries, QStringView name)
{
    DslSource source;
    QString quotedName = name.toString();
    // The name sits between quotes in #NAME, so a quote inside it is removed.
    quotedName.remove(u'"');
    quotedName.replace(u'\n', u' ');
    QString text = u"#NAME \"" + quotedName + u"\"\r\n" + u"#INDEX_LANGUAGE \"Russian\"\r\n" +
                   u"#CONTENTS_LANGUAGE \"Kyrgyz\"\r\n\r\n";

    // The bytes FF FE are the UTF-16LE byte-order mark; every later piece goes through
    // appendUtf16LE.
    source.bytes = QByteArray("\xFF\xFE", 2);
    appendUtf16LE(source.bytes, text);
    for (size_t i = 0; i < entries.size(); ++i) {
        const auto index = static_cast<qsizetype>(i);
        const QStringView term = entries[i].term.trimmed();
        if (term.isEmpty()) {
            source.omitted.append({index, QStringLiteral("the term is empty")});
            continue;
        }
        text = dslEscaped(term, DslPart::Headword) + u"\r\n";
        bool bodyWritten = false;
        // Blank lines are skipped because a blank line would end the card.
        for (const QStringView line : entries[i].translation.tokenize(u'\t')) {
            if (isBlank(line))
                continue;
            text += u'\t' + dslEscaped(line, DslPart::Body) + u"\r\n";
            bodyWritten = true;
        }
        // The card is still held only in text, so an omitted entry leaves no stray headword in
        // bytes.
        if (!bodyWritten) {
            source.omitted.append({index, QStringLiteral("the translation is empty")});
            continue;
        }
        text += u"\r\n";
        appendUtf16LE(source.bytes, text);
    }
    return source;
}

} // namespace dictexport
