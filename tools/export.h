#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringView>

#include <vector>

// The entries of a loaded dictionary in the formats that other dictionary programs read: a
// StarDict dictionary (for sdcv, GoldenDict, StarDict itself) and a DSL source (for dictionary
// makers and the desktop viewers that read DSL).
//
// A translation is given as the viewer stores it, its lines separated by TAB. Both formats get
// plain text: the translation's lines as lines, the labels such as "(юр.)" as the text they are.
namespace dictexport {

struct Entry
{
    QStringView term;
    QStringView translation; // lines separated by TAB
};

// An entry that a format cannot hold, left out of it: its place among the given entries, and why.
struct Omission
{
    qsizetype index;
    QString reason;
};

// The base name of the StarDict files: bilimor.ifo, bilimor.idx and bilimor.dict; those of the
// Kyrgyz→Russian dictionary are bilimor-ky.*, so that both may lie in one folder.
inline constexpr QStringView kStarDictBaseName = u"bilimor";
inline constexpr QStringView kKyrgyzStarDictBaseName = u"bilimor-ky";
// The name that readers show for the dictionary, and for the Kyrgyz→Russian one.
inline constexpr QStringView kBookName = u"Bilimor";
inline constexpr QStringView kKyrgyzBookName = u"Bilimor (кыргызча-орусча)";

struct StarDictFiles
{
    QByteArray ifo;
    QByteArray idx;
    QByteArray dict;
    QList<Omission> omitted;
};

// The order of StarDict's word list: the UTF-8 bytes compared with only the ASCII letters folded
// to lower case, then, where that finds them equal, compared byte for byte. Bytes compare as
// unsigned. Negative, zero or positive as a sorts before, with or after b.
int starDictCompare(QByteArrayView a, QByteArrayView b);

// The StarDict dictionary of entries: one word a term, with its translation's lines joined by
// "\n" as plain text (type 'm'). A term given more than once is one word all the same, as readers
// such as sdcv show only one entry of a word: its translations follow one another in the given
// order, a blank line between them. An entry whose
// term is empty, longer than 255 bytes in UTF-8, or holds a NUL (or a translation that holds one)
// is left out, as the format cannot hold it.
StarDictFiles starDict(const std::vector<Entry>& entries, QStringView bookName = kBookName);

// Writes the files into folder, made when it is missing, as baseName + .ifo, .idx and .dict. Each
// file is replaced only once all three are written whole; false with the reason (naming the
// file) otherwise.
bool writeStarDict(const QString& folder, const StarDictFiles& files, QString* reason,
                   QStringView baseName = kStarDictBaseName);

// Where a text stands in a DSL card: parentheses mark an optional part only in a headword.
enum class DslPart
{
    Headword,
    Body,
};

// text with every character that DSL gives a meaning to preceded by a backslash.
QString dslEscaped(QStringView text, DslPart part);

struct DslSource
{
    QByteArray bytes; // UTF-16LE with a byte-order mark
    QList<Omission> omitted;
};

// The DSL source of entries, in their order: the headers, then a card an entry, the term on a
// line of its own and each translation line on its own line after a TAB, a blank line after the
// card. The spaces at the ends of a term are dropped (a line that begins with one is a body line)
// and so are blank translation lines (a blank line ends a card); an entry left with no term or no
// translation line is left out.
DslSource dsl(const std::vector<Entry>& entries, QStringView name = kBookName);

} // namespace dictexport
