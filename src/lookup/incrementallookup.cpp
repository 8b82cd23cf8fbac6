/*
 * Works out where the term list goes while the user types. lookUp first tries a whole-term match
 * on the text as typed, then on its normalised form, then with е and ё taken as one letter.
 * Failing those, it takes the section of the normalised text's first letter and narrows within it
 * to the item that shares the longest beginning with the text. Result then turns the chosen step
 * into a row to select and a row to scroll to the top. sharedBeginning and findWholeYoAsYe compare
 * characters through the yeyo lower-casing table.
 */
#include "lookup/incrementallookup.h"

#include "lookup/yeyo.h"
#include "platform/textservices.h"

namespace lookup {
namespace {

// How many leading code units a and b share once both are mapped through the table.
qsizetype sharedBeginning(const char16_t* lower, QStringView a, QStringView b)
{
    // Only the shorter length is compared, so a text that is a prefix of the other yields its own
    // full length.
    const qsizetype length = std::min(a.size(), b.size());
    qsizetype k = 0;
    while (k < length && lower[a[k].unicode()] == lower[b[k].unicode()])
        ++k;
    return k;
}

} // namespace

QString normalised(QStringView typed)
{
    QString n = textservices::toLower(typed);
    // A single character stays lower-case: only longer texts get a capital first letter.
    if (n.size() > 1)
        n[0] = QChar(textservices::toUpperUnit(n[0].unicode()));
    return n;
}

Section sectionOf(unsigned char b, const dictionary::LetterSections& letters)
{
    Section section{letters.first[b], letters.last[b]};
    static const unsigned char ye = dictionary::termKeyByte(u"е");
    static const unsigned char yo = dictionary::termKeyByte(u"ё");
    if (b != ye && b != yo)
        return section;
    // е and ё share one section: if е's items run 100..120 and ё's run 121..125, the section is
    // 100..125.
    const unsigned char twin = b == ye ? yo : ye;
    // When the twin letter has no items, the letter's own section stands, even if that section is
    // also empty (-1).
    if (letters.first[twin] == -1)
        return section;
    if (section.first == -1)
        return {letters.first[twin], letters.last[twin]};
    return {std::min(section.first, letters.first[twin]), std::max(section.last, letters.last[twin])};
}

int findWholeYoAsYe(const TTntStringList& items, QStringView text)
{
    const char16_t* lower = yeyo::lowerTable();
    for (qsizetype i = 0; i < items.count(); ++i) {
        const QStringView item = items.at(i);
        // A match needs equal length and every code unit the same after folding, so a longer item
        // that merely begins with the text never matches.
        if (item.size() == text.size() && sharedBeginning(lower, item, text) == text.size())
            return static_cast<int>(i);
    }
    return -1;
}

int narrow(const TTntStringList& items, int c, int d, QStringView n)
{
    const char16_t* lower = yeyo::lowerTable();
    int a = c;
    // Starting at 1 means a = c is replaced only by an item that shares at least two characters.
    // If none does, c is returned.
    qsizetype longest = 1; // an item must agree in at least two characters
    for (int i = c; i <= d; ++i) {
        const qsizetype shared = sharedBeginning(lower, items.at(i), n);
        if (shared > longest) {
            longest = shared;
            a = i;
            if (shared == n.size())
                break; // no later item can agree in more, and the lowest index wins ties
        }
    }
    return a;
}

int Result::selectedRow() const
{
    switch (step) {
    case Step::Unchanged:
    case Step::OneLetter:
        return kKeep;
    case Step::WholeTerm:
    case Step::Meant:
        return index;
    case Step::NoSection:
        return -1;
    case Step::Narrowed:
        return exact ? index : -1;
    }
    return kKeep;
}

int Result::topRow() const
{
    switch (step) {
    case Step::Unchanged:
    case Step::NoSection:
        return kKeep;
    case Step::OneLetter:
        return index;
    case Step::WholeTerm:
    case Step::Meant:
        // For index 5 the top row is 3, which leaves two rows above the item. For an index of 2 or
        // less the scroll position is kept.
        return index > 2 ? index - 2 : kKeep;
    case Step::Narrowed:
        if (exact)
            return index > 2 ? index - 2 : kKeep;
        return index;
    }
    return kKeep;
}

Result lookUp(QStringView typed, const TTntStringList& items, const dictionary::LetterSections& letters,
              const FindExact& findExact, const Narrow& narrowing, const FindExact& findYoAsYe)
{
    if (typed.isEmpty())
        return {};
    int a = findExact(typed);
    if (a != -1)
        return {Result::Step::WholeTerm, a};

    const QString n = normalised(typed);
    // This retry is skipped for one character, since such a text normalises only to its lower-case
    // form.
    if (n.size() > 1) {
        a = findExact(n);
        if (a != -1)
            return {Result::Step::WholeTerm, a};
    }

    // No term is the text as typed: one may be, when е and ё count as one letter ("елка").
    if (yeyo::holdsYeOrYo(typed)) {
        a = findYoAsYe ? findYoAsYe(typed) : findWholeYoAsYe(items, typed);
        if (a != -1)
            return {Result::Step::WholeTerm, a};
    }

    // The key byte of the folded, lower-cased text: its first character decides it.
    const Section section = sectionOf(dictionary::termKeyByte(n), letters);
    if (section.first == -1)
        return {Result::Step::NoSection};
    // With one character there is nothing to narrow, so the section's first item becomes the top
    // row.
    if (n.size() == 1)
        return {Result::Step::OneLetter, section.first};

    a = narrowing ? narrowing(section.first, section.last, n) : narrow(items, section.first, section.last, n);
    // QString == compares case-sensitively, so exact holds only when the item is n exactly, with a
    // capitalised first letter.
    return {Result::Step::Narrowed, a, items.at(a) == n};
}

} // namespace lookup
