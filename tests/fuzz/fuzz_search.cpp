// The full-text search on a loaded dictionary: the entries that the search index finds, and
// those that the entry-by-entry search finds, are those whose term or translation holds the
// search text by a plain scan, both sides upper-cased one code unit at a time and Ё taken as Е.
// A search run stepped through the entries as the window steps it gives those entries in list
// order, with the hits found beforehand or without them; a change of the text begins a new run
// from the first entry, and a run cancelled part of the way gives nothing more.
//
// Input: a byte of options, a search text (decoded as a text file is, so a UTF-8 text needs its
// byte-order mark), then "@@@@" and the dictionary's plain bytes. Options: bit 0, the Russian
// collation rather than the root one; the other bits pick another search text out of the
// entries themselves, so that there is something to find: a piece of an entry with its case
// changed, or a piece that runs from one translation into what follows it in memory.

#include "fuzzsupport.h"
#include "lookup/fulltextsearch.h"
#include "lookup/searchrun.h"
#include "lookupreference.h"
#include "platform/textfile.h"

using namespace fuzz;

namespace {

char16_t plainUpper(char16_t c)
{
    if (QChar::isSurrogate(c))
        return c;
    const char32_t u = QChar::toUpper(char32_t(c));
    const char16_t upper = u > 0xFFFF ? c : static_cast<char16_t>(u);
    return upper == u'Ё' ? u'Е' : upper;
}

QString plainUpper(QStringView text)
{
    QString result;
    for (const QChar c : text)
        result.append(QChar(plainUpper(c.unicode())));
    return result;
}

bool holds(QStringView text, QStringView needle)
{
    return !needle.isEmpty() && plainUpper(text).contains(plainUpper(needle));
}

void checkSearch(const TTntStringList& terms, const TTntStringList& translations, const lookup::SearchIndex& index,
                 QStringView needle, qsizetype mustFind)
{
    const std::vector<bool> hits = index.findHits(needle);
    const std::vector<bool> oneByOne = lookup::reference::findHitsOneByOne(terms, translations, needle);
    FUZZ_CHECK(hits.size() == size_t(terms.count()) && oneByOne.size() == hits.size());
    for (qsizetype i = 0; i < terms.count(); ++i) {
        const bool want = holds(terms.at(i), needle) || holds(translations.at(i), needle);
        FUZZ_CHECK_DETAIL(hits[size_t(i)] == want, u"entry " + QString::number(i) + u" " + units(terms.at(i)) + u"|" +
                                                       units(translations.at(i)) + u", text " + units(needle));
        FUZZ_CHECK(oneByOne[size_t(i)] == want);
    }
    if (mustFind >= 0)
        FUZZ_CHECK(hits[size_t(mustFind)]);
}

// Steps runs through the entries as the window does: at the first report of a percentage of
// changeAt or more the text becomes `changed`, and a new run begins from the first entry with it
// (with its hits found beforehand when the first run had them); at the first later report of
// cancelAt or more in the run under way, that run is cancelled (past 100: never). Checks that the last run
// gives the entries that hold its text, in order, up to where it was cancelled, and reports its
// percentages in rising order.
void checkRun(const std::shared_ptr<const dictionary::Dictionary>& dictionary, const QString& text,
              const lookup::SearchIndex* index, int changeAt, const QString& changed, int cancelAt)
{
    using Kind = lookup::SearchRun::Step::Kind;
    const TTntStringList& terms = dictionary->TermList();
    const TTntStringList& translations = dictionary->TranslationList();
    const qsizetype count = dictionary->count();
    auto start = [&](const QString& needle) {
        auto run = std::make_unique<lookup::SearchRun>(dictionary, needle);
        run->setHits(index ? std::optional(index->findHits(needle)) : std::nullopt);
        return run;
    };
    std::unique_ptr<lookup::SearchRun> run = start(text);
    bool textChanged = false;
    int last = 0;
    std::vector<qsizetype> given;
    for (lookup::SearchRun::Step step = run->next(); step.kind != Kind::Done; step = run->next()) {
        if (step.kind == Kind::Hit) {
            given.push_back(step.value);
            continue;
        }
        const int percent = static_cast<int>(step.value);
        FUZZ_CHECK(percent > last && percent < 100);
        last = percent;
        if (percent >= changeAt && !textChanged) {
            textChanged = true;
            run = start(changed);
            given.clear();
            last = 0;
            continue;
        }
        if (percent >= cancelAt)
            run->cancel();
    }
    // The first entry examined after a report of `percent` or more.
    auto firstAt = [count](int percent) {
        qsizetype i = 0;
        while (i < count && i * 100 / count < percent)
            ++i;
        return i;
    };
    // A run cancelled before the change stays the first run. With few entries one report can
    // pass both points: then the change comes first, and the new run is cancelled at its own
    // report of that percentage.
    const QString& needle = textChanged ? changed : text;
    const qsizetype cancelledFrom = firstAt(cancelAt);
    std::vector<qsizetype> want;
    for (qsizetype i = 0; i < std::min(count, cancelledFrom); ++i) {
        if (holds(terms.at(i), needle) || holds(translations.at(i), needle))
            want.push_back(i);
    }
    FUZZ_CHECK_DETAIL(given == want, u"text " + units(text) + u", changed at " + QString::number(changeAt) + u" to " +
                                         units(changed) + u", cancelled at " + QString::number(cancelAt));
    FUZZ_CHECK(run->cancelled() == (cancelledFrom < count));
}

QString changeCase(QStringView text, int how)
{
    QString changed = text.toString();
    for (QChar& c : changed) {
        if (how == 1)
            c = c.toUpper();
        else if (how == 2)
            c = c.toLower();
        else if (how == 3 && (c == u'ё' || c == u'е'))
            c = c == u'ё' ? QChar(u'е') : QChar(u'ё');
    }
    return changed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const Input input(data, size);
    const std::unique_ptr<Loaded> loaded = loadDictionaryPart(input);
    if (!loaded)
        return 0;
    const TTntStringList& terms = loaded->store.TermList();
    const TTntStringList& translations = loaded->store.TranslationList();
    const lookup::SearchIndex index(terms, translations);
    const qsizetype count = terms.count();

    const QString typed = textfile::decode(input.first);
    checkSearch(terms, translations, index, typed, -1);

    // Bit 1: a piece of an entry, its case changed, which that entry at least holds. Which entry
    // and piece, the search text's bytes decide.
    const size_t pick = qHash(input.first, 0);
    const qsizetype entry = static_cast<qsizetype>(pick % size_t(count));
    const bool fromTerm = input.option(2);
    const QStringView text = fromTerm ? terms.at(entry) : translations.at(entry);
    const qsizetype from = text.isEmpty() ? 0 : static_cast<qsizetype>((pick >> 20) % size_t(text.size()));
    const qsizetype length = std::min<qsizetype>(text.size() - from, 2 + (input.options >> 5));
    if (input.option(1) && length > 0) {
        const QStringView piece = text.sliced(from, length);
        const QString changed = changeCase(piece, (input.options >> 3) & 3);
        // Changing the case can change the upper case too (the lower case of İ is i): then the
        // entry need not hold it.
        checkSearch(terms, translations, index, changed, plainUpper(changed) == plainUpper(piece) ? entry : -1);
    }

    // Else: a piece that runs past the end of a translation into the text that follows it in
    // the file, found only where an entry holds it.
    const TTntStringList::Location at = translations.location(entry);
    const QStringView buffer = translations.bufferText(at.buffer);
    const qsizetype end = qsizetype(at.offset) + at.length;
    const qsizetype start = std::max<qsizetype>(0, end - 1 - (input.options >> 5));
    const QStringView across = buffer.sliced(start, std::min<qsizetype>(buffer.size() - start, 4));
    if (!input.option(1) && !across.isEmpty())
        checkSearch(terms, translations, index, across, -1);
    // Search runs for the typed text, as the window makes them: with the hits found beforehand
    // and without, the text changed to a piece of it part of the way, or cancelled part of the way.
    if (typed.size() >= lookup::kMinSearchLength) {
        const std::shared_ptr<const dictionary::Dictionary>& dictionary = loaded->store.dictionary();
        const int changeAt = 1 + static_cast<int>((pick >> 8) % 120);
        const int cancelAt = 1 + static_cast<int>((pick >> 16) % 120);
        const QString shorter = typed.left(std::max<qsizetype>(lookup::kMinSearchLength, typed.size() / 2));
        checkRun(dictionary, typed, &index, 200, typed, 200);
        checkRun(dictionary, typed, nullptr, 200, typed, 200);
        checkRun(dictionary, typed, &index, changeAt, shorter, cancelAt);
        checkRun(dictionary, typed, nullptr, changeAt, shorter, cancelAt);
    }
    return 0;
}
