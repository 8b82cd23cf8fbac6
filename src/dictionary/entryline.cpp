/*
 * Splits and builds the term|translation lines of both files; parse undoes compose whenever the
 * term holds no "|".
 */
#include "dictionary/entryline.h"

namespace dictionary {

namespace entryline {

std::optional<Entry> parse(QStringView line)
{
    const qsizetype end = line.indexOf(kTermEnd);
    if (end < 0)
        return std::nullopt;
    // The views point into line, which must outlive them; "а|б|в" gives "а" and "б|в".
    return Entry{line.first(end), line.sliced(end + 1)};
}

QString compose(QStringView term, QStringView translation)
{
    QString line;
    line.reserve(term.size() + 1 + translation.size());
    line.append(term).append(QChar(kTermEnd)).append(translation);
    return line;
}

QString joinTranslation(const QStringList& lines)
{
    return lines.join(QChar(kLineBreak));
}

} // namespace entryline

} // namespace dictionary
