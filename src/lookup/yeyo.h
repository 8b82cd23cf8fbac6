#pragma once

#include <QString>
#include <QStringView>

// Most people type е for ё, while the dictionary writes ё as Russian dictionaries do: the lookup
// and the full-text search take the two as one letter. These are the system's case mappings
// with ё and Ё mapped further to е and Е, one code unit to one code unit.
namespace lookup::yeyo {

// Tables of 65,536 code units: lower-cased (upper-cased), ё as е.
const char16_t* lowerTable();
const char16_t* upperTable();

QString toLower(QStringView text);
QString toUpper(QStringView text);

// Whether the text holds е, ё, Е or Ё, so that taking ё as е can make a difference.
bool holdsYeOrYo(QStringView text);

} // namespace lookup::yeyo
