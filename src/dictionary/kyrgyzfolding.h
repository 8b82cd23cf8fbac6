#pragma once

#include <QByteArray>
#include <QStringView>

namespace dictionary {

// Folding of UTF-16 text into the system's single-byte code page. The six letters of the
// Kyrgyz alphabet that the Cyrillic code page lacks get fixed bytes, chosen so that the
// code page's own case pairs keep them apart and pair capitals with small letters:
//
//   Ө U+04E8 -> AA    ө U+04E9 -> BA
//   Ү U+04AE -> AF    ү U+04AF -> BF
//   Ң U+04A2 -> A1    ң U+04A3 -> A2
//
// The text is read as if a NUL followed its last code unit, as a C string would be.

// The text converted with the system code page. len is a count of code units; 0 means the
// whole text up to its first NUL, and the result then ends with that NUL's zero byte.
QByteArray WideToAnsi(QStringView text, qint32 len);

bool IsKyrgyzLetter(char16_t ch);

// The byte of a Kyrgyz letter; '?' for any other code unit.
char KyrgyzLetterByte(char16_t ch);

// WideToAnsi, with the Kyrgyz letters among the first len code units (or up to the first
// NUL, whichever comes sooner; position 0 always) replaced by their bytes.
QByteArray FoldToAnsi(QStringView text, qint32 len);

} // namespace dictionary
