#pragma once

#include <QString>
#include <QStringView>

namespace lookup {

// A stored translation as it is shown: each TAB, which separates the lines of a translation,
// becomes a line break (CR LF); every other character stays.
QString displayTranslation(QStringView stored);

} // namespace lookup
