#pragma once

#include "dictionary/letterindex.h"

#include <QString>
#include <QStringView>

#include <functional>

// Finding a term while the user types it: where the list goes for the text in the lookup edit.
//
// Е and ё count as one letter in the lookup (see yeyo.h), but only after the whole-term search
// has found nothing as typed: "все" and "всё" each select their own term.
//
// The one-letter names follow the description of the lookup that the program was built from:
//   T  the typed text, as it stands in the edit
//   N  (n) the normalised text: T lower-cased, its first character upper-cased when it is longer
//   b  the key byte of N's first letter (see letterindex.h)
//   c  the first item of b's section of the list, d its last
//   p  a prefix length, in the narrowing
//   a  the item that the list is brought to: selected, or made its top row
namespace lookup {

// The typed text lower-cased, and when it is longer than one character, its first character
// upper-cased: "aBC" gives "Abc", "B" gives "b".
QString normalised(QStringView typed);

// The list's search for a whole term, letter case aside: the index of the first match or -1.
using FindExact = std::function<int(QStringView)>;
// The narrowing of the section c..d for the normalised text n; see narrow() below.
using Narrow = std::function<int(int c, int d, QStringView n)>;

// The items that the lookup examines for a text whose key byte is b: from the first item with
// that key byte to the last, whatever lies between. The key bytes of е and ё share one section,
// from the first item with either to the last with either. first is -1 when no item has them.
struct Section
{
    int first = -1;
    int last = -1;
};
Section sectionOf(unsigned char b, const dictionary::LetterSections& letters);

struct Result
{
    enum class Step
    {
        Unchanged, // empty text: the list, its selection and the view stay as they are
        WholeTerm, // a term equals the text, case aside: bring `index` to view and select it
        NoSection, // no term begins with the text's letter: remove the selection
        OneLetter, // one character: `index` (its section's first item) becomes the top row
        Narrowed,  // `index` agrees with the text longest; selected when `exact`, else the top row
        Meant,     // no term is the text, but `index` is what it means (see lookup::findMeant)
    };

    Result() = default;
    Result(Step step, int index = -1, bool exact = false, QString hint = {})
        : step(step), index(index), exact(exact), hint(std::move(hint))
    {}

    Step step = Step::Unchanged;
    int index = -1;
    bool exact = false;
    QString hint; // with Meant: how the term was found, "законодательства → Законодательство"

    // Where the list goes, decided here once for the window and for whoever shows it otherwise.
    static constexpr int kKeep = -2; // the selection, or the top row, stays as it was
    // The item selected afterwards: an index, -1 for none, or kKeep.
    int selectedRow() const;
    // The item that becomes the list's top row, or kKeep. A selected item is brought to view with
    // two rows above it where there are as many; with fewer, the list keeps its place (selecting
    // the item then scrolls it into view).
    int topRow() const;
};

// What a change of the lookup edit's text to `typed` does to the list whose items are `items`.
// Without a narrowing function, narrow() goes through the section; without findYoAsYe, the
// whole-term search that takes е and ё as one letter goes through the list.
Result lookUp(QStringView typed, const TTntStringList& items, const dictionary::LetterSections& letters,
              const FindExact& findExact, const Narrow& narrowing = {}, const FindExact& findYoAsYe = {});

// The first item that equals text as a whole, letter case aside and е and ё taken as one
// letter; -1 when there is none. Goes through the list.
int findWholeYoAsYe(const TTntStringList& items, QStringView text);

// The narrowing: among the items c..d (d included), the lowest index of those that agree with n
// in the largest number of leading characters, lower-cased and е and ё as one letter, that any
// of them reaches, when that is at least two; c when none agrees in two, or when d < c. One pass
// over the range, which stops early at an item that holds all of n.
int narrow(const TTntStringList& items, int c, int d, QStringView n);

} // namespace lookup
