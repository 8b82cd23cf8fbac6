#pragma once

#include "platform/tntstringlist.h"

#include <QStringView>

#include <array>

namespace dictionary {

// The letter index of a term list: where the terms of each first letter lie, so that the lookup
// looks through one letter's terms instead of the whole list. A letter is told by its key byte.

// The key byte of a text: its first character folded into the single-byte code page and
// lower-cased there; 0 for an empty text.
unsigned char termKeyByte(QStringView text);

// A table of entry indexes by key byte, -1 where no entry has that key byte.
using LetterIndex = std::array<qint32, 256>;

// The section of a key byte runs from the first entry with that key byte to the last, whatever
// lies between them: the collation may put entries of other key bytes in between, as it
// interleaves the terms that begin with Е and Ё.
struct LetterSections
{
    LetterIndex first; // FirstLetterIndex
    LetterIndex last;  // LastLetterIndex

    // Every slot -1, as before the first load and for an empty list.
    static LetterSections none();
};

// The sections of a list of terms: for each key byte, the first and the last term with that
// key byte. Raises a ListIndexError for an empty list.
LetterSections buildLetterSections(const TTntStringList& terms);

} // namespace dictionary
