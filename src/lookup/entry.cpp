#include "lookup/entry.h"

namespace lookup {

QString displayTranslation(QStringView stored)
{
    QString display;
    display.reserve(stored.size() + stored.count(u'\t'));
    for (const QChar c : stored) {
        if (c == u'\t')
            display += u"\r\n";
        else
            display += c;
    }
    return display;
}

} // namespace lookup
