#include "userterms.h"

#include "textservices.h"
#include "tntstringlist.h"

#include <QFileInfo>

namespace userterms {

QString capitalised(QStringView term)
{
    QString result = term.toString();
    if (!result.isEmpty())
        result[0] = QChar(textservices::toUpperUnit(result.at(0).unicode()));
    return result;
}

QString translationOf(const QStringList& lines)
{
    return lines.join(u'\t');
}

void appendLine(const QString& path, const QString& line, const std::function<void()>& beforeWrite)
{
    TTntStringList lines;
    if (QFileInfo::exists(path))
        lines.loadFromFile(path);
    lines.append(line);
    if (beforeWrite)
        beforeWrite();
    lines.saveToFile(path);
}

QStringView termPart(QStringView line)
{
    const qsizetype bar = line.indexOf(u'|');
    return bar < 0 ? QStringView() : line.first(bar);
}

void deleteTerm(const QString& path, const std::optional<QString>& selected, const DeletionCallbacks& callbacks)
{
    if (!QFileInfo::exists(path))
        return;
    TTntStringList lines;
    try {
        lines.loadFromFile(path);
    } catch (...) {
        callbacks.onlyUserTerms(); // no line has matched; then the error is reported
        throw;
    }
    bool matched = false;
    if (selected) {
        const QString wanted = textservices::toLower(*selected);
        // A line removed brings the next one to its place, which is examined next.
        qsizetype i = 0;
        while (i < lines.count()) {
            if (textservices::toLower(termPart(lines.at(i))) != wanted) {
                ++i;
                continue;
            }
            matched = true;
            if (!callbacks.confirm()) {
                ++i;
                continue;
            }
            lines.removeAt(i);
            lines.saveToFile(path);
            callbacks.reload();
        }
    }
    if (!matched)
        callbacks.onlyUserTerms();
}

} // namespace userterms
