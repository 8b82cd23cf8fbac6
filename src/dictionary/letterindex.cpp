#include "dictionary/letterindex.h"

#include "dictionary/kyrgyzfolding.h"
#include "platform/textservices.h"

namespace dictionary {

unsigned char termKeyByte(QStringView text)
{
    // Folding just the first code unit, as FoldToAnsi(text, 1) does, without building a string.
    if (text.isEmpty())
        return 0;
    const char16_t first = text.at(0).unicode();
    const char folded = IsKyrgyzLetter(first) ? KyrgyzLetterByte(first) : textservices::toAnsiByte(first);
    return static_cast<unsigned char>(textservices::ansiLowerByte(folded));
}

LetterSections LetterSections::none()
{
    LetterSections sections;
    sections.first.fill(-1);
    sections.last.fill(-1);
    return sections;
}

LetterSections buildLetterSections(const TTntStringList& terms)
{
    LetterSections sections = LetterSections::none();
    // An empty list fails here, as reading its first item does.
    unsigned char previous = termKeyByte(terms.at(0));
    sections.first[previous] = 0;
    const qsizetype count = terms.count();
    for (qsizetype b = 1; b < count; ++b) {
        const unsigned char key = termKeyByte(terms.at(b));
        if (key != previous) {
            // A run of `previous` ends; a later run of `key` keeps the section's first item.
            sections.last[previous] = static_cast<qint32>(b - 1);
            if (sections.first[key] == -1)
                sections.first[key] = static_cast<qint32>(b);
            previous = key;
        }
    }
    sections.last[previous] = static_cast<qint32>(count - 1);
    return sections;
}

} // namespace dictionary
