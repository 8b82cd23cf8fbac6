#pragma once

#include "dictionary/dictionarystore.h"
#include "lookup/exactsearchindex.h"
#include "lookup/fulltextsearch.h"
#include "lookup/gloss.h"
#include "lookup/incrementallookup.h"
#include "lookup/prefixindex.h"
#include "lookup/reverselist.h"
#include "lookup/typoindex.h"
#include "lookup/wordforms.h"

#include <QFuture>
#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Who owns the term list and its indexes, and when they are ready.
//
// The main window owns one IndexedDictionary, and with it everything of the loaded dictionary:
//
//  - The DictionaryStore inside reads the dictionary file and the user terms file. Each load that
//    gets far enough makes one Dictionary value (the terms, the translations, the letter
//    sections), which replaces the previous one when load() returns. It never changes
//    afterwards, so the list box, a running search and the index build share it safely, also
//    across threads, while a later load makes the next one.
//
//  - The Indexes of that dictionary (the whole-term search, the narrowing of the lookup, the
//    full-text search, the terms near a mistyped text, and the Kyrgyz→Russian list) are built
//    together after each load, in one task on a thread
//    of Qt's global pool. They are ready some time after the load (about half a second at a million entries), or never,
//    when the build fails (out of memory, say).
//
//  - The WordForms, Hunspell's Russian dictionary, are loaded once for the program, when the
//    first owner is made, on a thread of the pool; from then on only the window thread, where
//    the owners are used, uses them.
//
// The rule for using them is here and nowhere else: "ready or scan". Every question below is
// answered from the indexes when they are ready, and otherwise by going through the list, with
// the same answer either way. Nothing waits for a build on the window thread: a load while a
// build runs cancels that build and drops its result without waiting for it, and so does the
// end of the owner.
namespace lookup {

struct Indexes
{
    ExactSearchIndex exact; // whole terms, letter case aside
    PrefixIndex prefix;     // the narrowing, and whole terms with е and ё as one letter
    SearchIndex search;     // the full-text search
    TypoIndex typo;         // the terms near a mistyped text
    ReverseList kyrgyz;     // the Kyrgyz→Russian list
};

class IndexedDictionary
{
public:
    // folder: the folder that holds the dictionary file and the user terms file.
    explicit IndexedDictionary(QString folder);
    // files: where the dictionary file and the user terms file are.
    explicit IndexedDictionary(const dictionary::filelocations::FileLocations& files);
    ~IndexedDictionary();
    IndexedDictionary(const IndexedDictionary&) = delete;
    IndexedDictionary& operator=(const IndexedDictionary&) = delete;

    // Loads the dictionary again (see DictionaryStore::load_dic). When that gives a new
    // dictionary, the build of the old one's indexes is abandoned and that of the new one's begins.
    dictionary::LoadResult load(bool isUnicodePlatform);

    const dictionary::DictionaryStore& store() const { return m_store; }
    const dictionary::Dictionary& dictionary() const { return *m_store.dictionary(); }
    const std::shared_ptr<const dictionary::Dictionary>& sharedDictionary() const { return m_store.dictionary(); }

    // The indexes of the current dictionary once they are ready; null until then.
    std::shared_ptr<const Indexes> readyIndexes() const;
    // Waits until the current build has ended. For tests and benchmarks: the program never waits.
    void waitForIndexes() const;
    // The current build, to be told when it ends (its result may be null: see readyIndexes()).
    QFuture<std::shared_ptr<const Indexes>> indexesBuild() const { return m_build; }

    // The first term that equals text as a whole, letter case aside; -1 when there is none.
    int findExact(QStringView text) const;
    // A term that the list takes for the same as text: equal as findExact() finds it, or under the
    // comparison that sorts and merges the list (which passes over invisible characters, say);
    // -1 when there is none.
    int findListed(QStringView text) const;
    // Where the list goes when the lookup edit's text becomes `typed` (see lookup::lookUp). Where
    // that selects no term and the indexes are ready, what the user meant (see lookup::findMeant)
    // is selected instead, with its hint.
    Result lookUp(QStringView typed) const;
    // The terms near a mistyped text of at least four letters, nearest first (at most `most`):
    // those within two edits.
    std::vector<NearTerm> suggestions(QStringView typed, int most = 8) const;
    // The same with those of Hunspell's suggestions for a single word that the list holds, merged
    // in. Hunspell takes up to a tenth of a second for some words, so this runs on a thread of its
    // own, with a Hunspell of its own; dropping the future abandons it.
    QFuture<std::vector<NearTerm>> withHunspellSuggestions(const QString& typed, int most = 8) const;
    // The terms of the list that occur in a text, inflected or not, in list order (see
    // lookup::gloss), with the word forms once they are loaded. Until the indexes are ready, whole
    // terms are found through a table of the list made for this call, and with е and ё as one
    // letter by going through the list.
    std::vector<GlossTerm> gloss(QStringView text) const;
    // The Russian word forms, once they are loaded (in the background, when the first owner is
    // made); null until then. Without a Hunspell dictionary they recognise nothing.
    const WordForms* wordForms() const;
    // Waits until the word forms are loaded. For tests and benchmarks.
    void waitForWordForms() const;
    // The entries that hold the text (hits[i] for entry i), found on a thread of the pool. No
    // value when the matching failed. Cancelling or dropping the future abandons the matching.
    QFuture<std::optional<std::vector<bool>>> findHits(const QString& text) const;

    // Seam for tests: a function that every build runs first, on the build's thread; an empty
    // one removes it.
    static void setBuildHook(std::function<void()> hook);

private:
    void startBuild();
    // Whole terms through the indexes, letter case aside, and with е and ё as one letter.
    static FindExact findWhole(const Indexes& indexes);

    dictionary::DictionaryStore m_store;
    QFuture<std::shared_ptr<const Indexes>> m_build;
    QFuture<std::shared_ptr<const WordForms>> m_forms;
};

} // namespace lookup
