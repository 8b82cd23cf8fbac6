#include "lookup/indexeddictionary.h"

#include "dictionary/entryline.h"
#include "lookup/meant.h"
#include "lookup/yeyo.h"
#include "platform/collation.h"

#include <QCoreApplication>
#include <QMutex>
#include <QPromise>
#include <QThreadPool>

namespace lookup {
namespace {

QMutex g_hookMutex;
std::function<void()> g_buildHook;

// Runs work(promise) on a thread of the global pool and gives its result through the future,
// whose end (unlike that of a std::async future) never waits for the work. Cancelling the future
// makes promise.isCanceled() true; work that has not started then does not run.
template <typename T, typename Work> QFuture<T> runOnPool(Work work)
{
    auto promise = std::make_shared<QPromise<T>>();
    QFuture<T> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, work = std::move(work)]() mutable {
        if (!promise->isCanceled())
            promise->addResult(work(*promise));
        promise->finish();
    });
    return future;
}

// The indexes of a dictionary, or null when the build was cancelled or failed (out of memory,
// say): the lookup and the search then go through the list.
std::shared_ptr<const Indexes> buildIndexes(const dictionary::Dictionary& dictionary,
                                            const QPromise<std::shared_ptr<const Indexes>>& build)
{
    try {
        const TTntStringList& terms = dictionary.TermList();
        if (build.isCanceled())
            return nullptr;
        // The Kyrgyz list first: its build needs the most memory for the moment, which it then
        // gives back before the other indexes hold theirs.
        ReverseList kyrgyz(dictionary, Collation::kyrgyz());
        if (build.isCanceled())
            return nullptr;
        ExactSearchIndex exact(terms);
        if (build.isCanceled())
            return nullptr;
        PrefixIndex prefix(terms);
        if (build.isCanceled())
            return nullptr;
        SearchIndex search(terms, dictionary.TranslationList());
        if (build.isCanceled())
            return nullptr;
        TypoIndex typo(terms);
        return std::make_shared<const Indexes>(
            Indexes{std::move(exact), std::move(prefix), std::move(search), std::move(typo), std::move(kyrgyz)});
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Hunspell's dictionary, loaded once for every owner: the owners are used on one thread, the
// window's, and a load takes a good part of a second.
QFuture<std::shared_ptr<const WordForms>> sharedWordForms()
{
    static const QFuture<std::shared_ptr<const WordForms>> forms = runOnPool<std::shared_ptr<const WordForms>>(
        [](const QPromise<std::shared_ptr<const WordForms>>&) { return std::make_shared<const WordForms>(); });
    return forms;
}

} // namespace

IndexedDictionary::IndexedDictionary(QString folder) : IndexedDictionary(dictionary::filelocations::inFolder(folder))
{}

IndexedDictionary::IndexedDictionary(const dictionary::filelocations::FileLocations& files)
    : m_store(files), m_forms(sharedWordForms())
{}

IndexedDictionary::~IndexedDictionary()
{
    m_build.cancel();
}

const WordForms* IndexedDictionary::wordForms() const
{
    if (!m_forms.isValid() || !m_forms.isFinished() || m_forms.isCanceled() || m_forms.resultCount() == 0)
        return nullptr;
    return m_forms.result().get();
}

void IndexedDictionary::waitForWordForms() const
{
    QFuture<std::shared_ptr<const WordForms>> forms = m_forms;
    if (forms.isValid())
        forms.waitForFinished();
}

void IndexedDictionary::setBuildHook(std::function<void()> hook)
{
    const QMutexLocker lock(&g_hookMutex);
    g_buildHook = std::move(hook);
}

dictionary::LoadResult IndexedDictionary::load(bool isUnicodePlatform)
{
    dictionary::LoadResult result = m_store.load_dic(isUnicodePlatform);
    if (result.dictionary)
        startBuild();
    return result;
}

void IndexedDictionary::startBuild()
{
    m_build.cancel();
    m_build = runOnPool<std::shared_ptr<const Indexes>>(
        [dictionary = m_store.dictionary()](const QPromise<std::shared_ptr<const Indexes>>& build) {
            std::function<void()> hook;
            {
                const QMutexLocker lock(&g_hookMutex);
                hook = g_buildHook;
            }
            if (hook)
                hook();
            return buildIndexes(*dictionary, build);
        });
}

std::shared_ptr<const Indexes> IndexedDictionary::readyIndexes() const
{
    if (!m_build.isValid() || !m_build.isFinished() || m_build.isCanceled() || m_build.resultCount() == 0)
        return nullptr;
    return m_build.result();
}

void IndexedDictionary::waitForIndexes() const
{
    QFuture<std::shared_ptr<const Indexes>> build = m_build; // the same build
    if (build.isValid())
        build.waitForFinished();
}

int IndexedDictionary::findExact(QStringView text) const
{
    if (const auto indexes = readyIndexes())
        return indexes->exact.find(text);
    return ExactSearchIndex::findByScan(dictionary().TermList(), text);
}

int IndexedDictionary::findListed(QStringView text) const
{
    if (const int exact = findExact(text); exact != -1)
        return exact;
    // The list is sorted by its lines, term + "|" + translation. The lines whose term the
    // comparison takes for text all begin with it and then "|", so they stand together, from the
    // first line that does not sort before text + "|".
    const dictionary::Dictionary& entries = dictionary();
    const Collation& collation = store().collation();
    const QString probe = text + u'|';
    qsizetype first = 0;
    qsizetype last = entries.count();
    while (first < last) {
        const qsizetype middle = first + (last - first) / 2;
        const QString line =
            dictionary::entryline::compose(entries.TermList().at(middle), entries.TranslationList().at(middle));
        if (collation.compare(line, probe) < 0)
            first = middle + 1;
        else
            last = middle;
    }
    if (first < entries.count() && collation.compare(entries.TermList().at(first), text) == 0)
        return static_cast<int>(first);
    return -1;
}

Result IndexedDictionary::lookUp(QStringView typed) const
{
    const TTntStringList& terms = dictionary().TermList();
    const dictionary::LetterSections& letters = dictionary().letterSections();
    const auto indexes = readyIndexes();
    if (!indexes)
        return lookup::lookUp(typed, terms, letters,
                              [&](QStringView text) { return ExactSearchIndex::findByScan(terms, text); });
    const Result result = lookup::lookUp(
        typed, terms, letters, [&](QStringView text) { return indexes->exact.find(text); },
        [&](int c, int d, QStringView n) { return indexes->prefix.narrow(c, d, n); },
        [&](QStringView text) { return indexes->prefix.findWhole(text); });
    if (result.step == Result::Step::Unchanged || result.step == Result::Step::OneLetter || result.selectedRow() >= 0)
        return result;
    // Nothing is selected: what the user meant may be, found through the indexes, so that it adds
    // little to a keystroke.
    const std::optional<Meant> meant = findMeant(typed, terms, findWhole(*indexes), wordForms());
    if (!meant)
        return result;
    return {Result::Step::Meant, meant->index, true, meant->hint};
}

std::vector<GlossTerm> IndexedDictionary::gloss(QStringView text) const
{
    const TTntStringList& terms = dictionary().TermList();
    if (const auto indexes = readyIndexes())
        return lookup::gloss(text, terms, findWhole(*indexes), wordForms());
    // A text holds many terms: going through the list for each would take long at a million
    // entries, so whole terms, letter case aside, are found through a table made once here. The
    // few phrases that differ from their term in е and ё alone go through the list.
    const ExactSearchIndex exact(terms);
    return lookup::gloss(
        text, terms,
        [&](QStringView phrase) {
            const int found = exact.find(phrase);
            return found != -1 || !yeyo::holdsYeOrYo(phrase) ? found : findWholeYoAsYe(terms, phrase);
        },
        wordForms());
}

FindExact IndexedDictionary::findWhole(const Indexes& indexes)
{
    return [&indexes](QStringView text) {
        const int found = indexes.exact.find(text);
        return found != -1 || !yeyo::holdsYeOrYo(text) ? found : indexes.prefix.findWhole(text);
    };
}

namespace {

int letterCount(QStringView text)
{
    return int(std::count_if(text.begin(), text.end(), [](QChar c) { return c.isLetter(); }));
}

// The thread where Hunspell suggests words, and its Hunspell, loaded there once and kept.
QThreadPool& suggestingThread()
{
    static QThreadPool* pool = [] {
        auto* thread = new QThreadPool(QCoreApplication::instance());
        thread->setMaxThreadCount(1);
        thread->setExpiryTimeout(-1);
        return thread;
    }();
    return *pool;
}

const WordForms& suggestingForms()
{
    static const WordForms forms; // used by the suggesting thread alone
    return forms;
}

void sortNearest(std::vector<NearTerm>& near, int most)
{
    std::stable_sort(near.begin(), near.end(), [](const NearTerm& a, const NearTerm& b) {
        return a.distance != b.distance ? a.distance < b.distance : a.index < b.index;
    });
    if (near.size() > size_t(most))
        near.resize(size_t(most));
}

} // namespace

std::vector<NearTerm> IndexedDictionary::suggestions(QStringView typed, int most) const
{
    const QString text = withoutEdges(typed);
    if (letterCount(text) < 4)
        return {};
    const auto indexes = readyIndexes();
    return indexes ? indexes->typo.near(text, most) : TypoIndex::nearByScan(dictionary().TermList(), text, most);
}

QFuture<std::vector<NearTerm>> IndexedDictionary::withHunspellSuggestions(const QString& typed, int most) const
{
    auto promise = std::make_shared<QPromise<std::vector<NearTerm>>>();
    QFuture<std::vector<NearTerm>> future = promise->future();
    promise->start();
    suggestingThread().start([promise, near = suggestions(typed, most), text = withoutEdges(typed),
                              dictionary = m_store.dictionary(), indexes = readyIndexes(), most]() mutable {
        if (!promise->isCanceled() && indexes && letterCount(text) >= 4 && !text.contains(u' ')) {
            const FindExact whole = findWhole(*indexes);
            for (const QString& word : suggestingForms().suggestions(text)) {
                const int index = whole(word);
                const bool listed =
                    std::any_of(near.begin(), near.end(), [index](const NearTerm& n) { return n.index == index; });
                if (index != -1 && !listed)
                    near.push_back({index, editDistance(text, dictionary->TermList().at(index), 64)});
            }
            sortNearest(near, most);
        }
        promise->addResult(std::move(near));
        promise->finish();
    });
    return future;
}

QFuture<std::optional<std::vector<bool>>> IndexedDictionary::findHits(const QString& text) const
{
    using Hits = std::optional<std::vector<bool>>;
    return runOnPool<Hits>(
        [dictionary = m_store.dictionary(), indexes = readyIndexes(), text](const QPromise<Hits>&) -> Hits {
            try {
                if (indexes)
                    return indexes->search.findHits(text);
                return SearchIndex(dictionary->TermList(), dictionary->TranslationList()).findHits(text);
            } catch (const std::exception&) {
                return std::nullopt;
            }
        });
}

} // namespace lookup
