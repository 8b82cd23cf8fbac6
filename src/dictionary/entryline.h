#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace dictionary {

// The line of an entry, as both files hold it: the term, "|", then the translation, whose lines
// are separated by TAB: "Закон|мыйзам<TAB>закон". The term ends at the first "|", so the
// translation may hold further ones; a line without "|" is no entry.
namespace entryline {

inline constexpr char16_t kTermEnd = u'|';
inline constexpr char16_t kLineBreak = u'\t'; // between the lines of a translation

struct Entry
{
    QStringView term;
    QStringView translation;
};

// The term and the translation of a line, or nothing for a line that is no entry.
std::optional<Entry> parse(QStringView line);

// The line of an entry.
QString compose(QStringView term, QStringView translation);

// A translation from its lines.
QString joinTranslation(const QStringList& lines);

} // namespace entryline

} // namespace dictionary
