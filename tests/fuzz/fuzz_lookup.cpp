// The incremental lookup on a loaded dictionary, for a typed text and each of its beginnings as
// the user types it: the lookup with the window's indexes gives what the plain algorithm gives
// (whole terms searched through the list, the narrowing made pass by pass), and the result is
// what the rules of the lookup say. The owner of the window's dictionary and indexes answers the
// same, before its indexes are ready (by going through the list) and after; once they are ready,
// where the lookup selects nothing, it may select what the user meant (an inflected form, the
// text without its punctuation, the Latin layout), which is then the term that the same search
// finds by going through the list.
//
// Input: a byte of options, the typed text (decoded as a text file is, so a UTF-8 text needs
// its byte-order mark), then "@@@@" and the dictionary's plain bytes. Options: bit 0, the
// Russian collation rather than the root one; the other bits pick a range for the narrowing.

#include "fuzzsupport.h"
#include "lookup/exactsearchindex.h"
#include "lookup/incrementallookup.h"
#include "lookup/indexeddictionary.h"
#include "lookup/meant.h"
#include "lookup/prefixindex.h"
#include "lookup/yeyo.h"
#include "lookupreference.h"
#include "platform/textfile.h"

#include <optional>

using namespace fuzz;

namespace {

using Step = lookup::Result::Step;

char16_t plainLower(char16_t c, bool yoAsYe)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t l = QChar::toLower(char32_t(c));
    const char16_t lower = l > 0xFFFF ? c : static_cast<char16_t>(l);
    return yoAsYe && lower == u'ё' ? u'е' : lower;
}

bool equalCaseAside(QStringView a, QStringView b, bool yoAsYe)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype k = 0; k < a.size(); ++k) {
        if (plainLower(a[k].unicode(), yoAsYe) != plainLower(b[k].unicode(), yoAsYe))
            return false;
    }
    return true;
}

int firstEqual(const TTntStringList& terms, QStringView text, bool yoAsYe)
{
    for (qsizetype i = 0; i < terms.count(); ++i) {
        if (equalCaseAside(terms.at(i), text, yoAsYe))
            return static_cast<int>(i);
    }
    return -1;
}

QString describe(const lookup::Result& r)
{
    return u"step " + QString::number(int(r.step)) + u" index " + QString::number(r.index) + u" exact " +
           QString::number(r.exact);
}

bool same(const lookup::Result& a, const lookup::Result& b)
{
    return a.step == b.step && a.index == b.index && a.exact == b.exact;
}

// What the rules say of the plain result, checked with plain scans of the list.
void checkRules(QStringView typed, const lookup::Result& r, const TTntStringList& terms,
                const dictionary::LetterSections& letters)
{
    const QString n = lookup::normalised(typed);
    const bool yeOrYo =
        std::any_of(typed.begin(), typed.end(), [](QChar c) { return plainLower(c.unicode(), true) == u'е'; });
    int whole = firstEqual(terms, typed, false);
    if (whole < 0 && n.size() > 1)
        whole = firstEqual(terms, n, false);
    if (whole < 0 && yeOrYo)
        whole = firstEqual(terms, typed, true);
    if (whole >= 0) {
        FUZZ_CHECK_DETAIL(r.step == Step::WholeTerm && r.index == whole,
                          describe(r) + u", term " + QString::number(whole));
        return;
    }
    FUZZ_CHECK(r.step != Step::WholeTerm);

    // The section: the entries from the first to the last whose key byte is the text's, е and ё
    // as one.
    const unsigned char key = dictionary::termKeyByte(n);
    const unsigned char ye = dictionary::termKeyByte(u"е");
    const unsigned char yo = dictionary::termKeyByte(u"ё");
    auto inSection = [&](unsigned char k) { return k == key || ((key == ye || key == yo) && (k == ye || k == yo)); };
    int first = -1;
    int last = -1;
    for (qsizetype i = 0; i < terms.count(); ++i) {
        if (inSection(dictionary::termKeyByte(terms.at(i)))) {
            if (first < 0)
                first = static_cast<int>(i);
            last = static_cast<int>(i);
        }
    }
    const lookup::Section section = lookup::sectionOf(key, letters);
    FUZZ_CHECK(section.first == first && section.last == last);
    if (first < 0) {
        FUZZ_CHECK(r.step == Step::NoSection);
        return;
    }
    if (n.size() == 1) {
        FUZZ_CHECK(r.step == Step::OneLetter && r.index == first);
        return;
    }
    FUZZ_CHECK(r.step == Step::Narrowed);
    FUZZ_CHECK(r.index >= first && r.index <= last);
    FUZZ_CHECK(r.exact == (terms.at(r.index) == n));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Input input(data, size);
    const std::unique_ptr<Loaded> loaded = loadDictionaryPart(input);
    if (!loaded)
        return 0;
    const TTntStringList& terms = loaded->store.TermList();
    const dictionary::LetterSections& letters = loaded->store.letterSections();
    const int count = static_cast<int>(terms.count());

    // What the window builds for its lookup.
    const lookup::ExactSearchIndex exactIndex(terms);
    const lookup::PrefixIndex prefixIndex(terms);
    const lookup::FindExact exactScan = [&](QStringView t) { return lookup::ExactSearchIndex::findByScan(terms, t); };
    const lookup::FindExact exactByIndex = [&](QStringView t) { return exactIndex.find(t); };
    const lookup::Narrow byPasses = [&](int c, int d, QStringView n) {
        return lookup::reference::narrowByPasses(terms, c, d, n);
    };
    const lookup::Narrow byIndex = [&](int c, int d, QStringView n) { return prefixIndex.narrow(c, d, n); };
    const lookup::FindExact wholeScan = [&](QStringView t) { return lookup::findWholeYoAsYe(terms, t); };
    const lookup::FindExact wholeByIndex = [&](QStringView t) { return prefixIndex.findWhole(t); };

    // The owner loads the folder with the program's collation, which the root one stands for
    // here (the fuzzers run in the C locale).
    std::optional<lookup::IndexedDictionary> owner;
    if (!input.option(0)) {
        owner.emplace(Folder::instance().path());
        FUZZ_CHECK(owner->load(true).outcome == dictionary::LoadResult::Outcome::Loaded);
        FUZZ_CHECK(owner->dictionary().TermList().toStringList() == terms.toStringList());
        // The word forms are loaded once for the process: waited for, so that the owner and the
        // check below use the same ones.
        owner->waitForWordForms();
    }

    // The owner answers as the plain lookup does. Where that selects nothing and the owner's
    // indexes are ready, the owner may select what the user meant: the term that the same search
    // finds by going through the list.
    const lookup::FindExact wholeScanned = [&](QStringView t) {
        const int found = lookup::ExactSearchIndex::findByScan(terms, t);
        return found != -1 || !lookup::yeyo::holdsYeOrYo(t) ? found : lookup::findWholeYoAsYe(terms, t);
    };
    const auto checkOwner = [&](QStringView text, const lookup::Result& plain, const lookup::Result& owned) {
        if (owned.step != Step::Meant) {
            FUZZ_CHECK_DETAIL(same(plain, owned),
                              units(text) + u": plain " + describe(plain) + u", owner " + describe(owned));
            return;
        }
        FUZZ_CHECK(plain.step != Step::Unchanged && plain.step != Step::OneLetter && plain.selectedRow() < 0);
        const std::optional<lookup::Meant> meant = lookup::findMeant(text, terms, wholeScanned, owner->wordForms());
        FUZZ_CHECK_DETAIL(meant && meant->index == owned.index && owned.exact,
                          units(text) + u": owner " + describe(owned));
    };

    const QString typed = textfile::decode(input.first);
    for (qsizetype k = 1; k <= std::min<qsizetype>(typed.size(), 40); ++k) {
        const QStringView text = QStringView(typed).first(k);
        const lookup::Result plain = lookup::lookUp(text, terms, letters, exactScan, byPasses, wholeScan);
        const lookup::Result onePass = lookup::lookUp(text, terms, letters, exactScan);
        const lookup::Result indexed = lookup::lookUp(text, terms, letters, exactByIndex, byIndex, wholeByIndex);
        FUZZ_CHECK_DETAIL(same(plain, onePass),
                          units(text) + u": plain " + describe(plain) + u", one pass " + describe(onePass));
        FUZZ_CHECK_DETAIL(same(plain, indexed),
                          units(text) + u": plain " + describe(plain) + u", indexed " + describe(indexed));
        checkRules(text, plain, terms, letters);
        if (owner) {
            // Ready or not: the indexes are used only when the build has ended by now.
            checkOwner(text, plain, owner->lookUp(text));
            FUZZ_CHECK(owner->findExact(text) == lookup::ExactSearchIndex::findByScan(terms, text));
        }

        // The searches on their own, on any range of the list.
        FUZZ_CHECK(exactIndex.find(text) == lookup::ExactSearchIndex::findByScan(terms, text));
        FUZZ_CHECK(prefixIndex.findWhole(text) == lookup::findWholeYoAsYe(terms, text));
        const int c = (input.options >> 1) % (count + 1);
        const int d = c + (input.options >> 4) - 2;
        if (c < count && d < count) {
            const QString n = lookup::normalised(text);
            const int passes = lookup::reference::narrowByPasses(terms, c, d, n);
            FUZZ_CHECK(lookup::narrow(terms, c, d, n) == passes);
            FUZZ_CHECK_DETAIL(prefixIndex.narrow(c, d, n) == passes,
                              u"range " + QString::number(c) + u".." + QString::number(d) + u" " + units(n));
        }
    }
    if (owner) {
        owner->waitForIndexes();
        FUZZ_CHECK(owner->readyIndexes() != nullptr);
        for (qsizetype k = 1; k <= std::min<qsizetype>(typed.size(), 40); ++k) {
            const QStringView text = QStringView(typed).first(k);
            const lookup::Result plain = lookup::lookUp(text, terms, letters, exactScan, byPasses, wholeScan);
            checkOwner(text, plain, owner->lookUp(text));
            FUZZ_CHECK(owner->findExact(text) == lookup::ExactSearchIndex::findByScan(terms, text));
        }
    }
    return 0;
}
