#include "lookup/indexeddictionary.h"

#include "dictionary/entryline.h"
#include "platform/collation.h"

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
        ExactSearchIndex exact(terms);
        if (build.isCanceled())
            return nullptr;
        PrefixIndex prefix(terms);
        if (build.isCanceled())
            return nullptr;
        SearchIndex search(terms, dictionary.TranslationList());
        return std::make_shared<const Indexes>(Indexes{std::move(exact), std::move(prefix), std::move(search)});
    } catch (const std::exception&) {
        return nullptr;
    }
}

} // namespace

IndexedDictionary::IndexedDictionary(QString folder) : m_store(std::move(folder))
{}

IndexedDictionary::IndexedDictionary(const dictionary::filelocations::FileLocations& files) : m_store(files)
{}

IndexedDictionary::~IndexedDictionary()
{
    m_build.cancel();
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
    if (const auto indexes = readyIndexes()) {
        return lookup::lookUp(
            typed, terms, letters, [&](QStringView text) { return indexes->exact.find(text); },
            [&](int c, int d, QStringView n) { return indexes->prefix.narrow(c, d, n); },
            [&](QStringView text) { return indexes->prefix.findWhole(text); });
    }
    return lookup::lookUp(typed, terms, letters,
                          [&](QStringView text) { return ExactSearchIndex::findByScan(terms, text); });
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
