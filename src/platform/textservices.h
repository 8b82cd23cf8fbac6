#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Everything that depends on the system's code page or case tables goes through here.
//
// The case mappings work one UTF-16 code unit at a time and never change a length; the
// single-byte code page is windows-1251, the code page that holds the Cyrillic letters.
namespace textservices {

// Per-code-unit case mapping: one code unit to one code unit.
char16_t toLowerUnit(char16_t c);
// The case mappings as tables of 65,536 code units, for loops over many texts.
const char16_t* lowerTable();
const char16_t* upperTable();
char16_t toUpperUnit(char16_t c);
QString toLower(QStringView text);
QString toUpper(QStringView text);
void toLowerInPlace(QString& text);
void toUpperInPlace(QString& text);

// The system single-byte code page, one byte per code unit. A character that the code page
// lacks becomes its best-fit character (the base letter of an accented one) or '?'.
char toAnsiByte(char16_t c);
QByteArray toAnsi(QStringView text);
char16_t fromAnsiByte(char b);
QString fromAnsi(QByteArrayView bytes);

// The code page's own lower-case mapping, byte by byte.
char ansiLowerByte(char b);
QByteArray ansiLower(QByteArrayView bytes);

} // namespace textservices
