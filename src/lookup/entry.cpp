/*
 * Builds the display text in one pass, reserving one extra unit per separator, since each becomes
 * the two units CR LF.
 */
#include "lookup/entry.h"

#include "dictionary/entryline.h"

namespace lookup {

QString displayTranslation(QStringView stored)
{
    QString display;
    display.reserve(stored.size() + stored.count(dictionary::entryline::kLineBreak));
    for (const QChar c : stored) {
        if (c == dictionary::entryline::kLineBreak)
            display += u"\r\n";
        else
            display += c;
    }
    return display;
}

} // namespace lookup
