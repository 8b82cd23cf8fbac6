#include "ui/searchcontroller.h"

#include "lookup/indexeddictionary.h"
#include "lookup/searchrun.h"

#include <QElapsedTimer>

namespace {

// The longest a slice of the search keeps the window from its events.
constexpr qint64 kSliceMilliseconds = 5;

} // namespace

SearchController::SearchController(const lookup::IndexedDictionary& dictionary, QObject* parent)
    : QObject(parent), m_dictionary(dictionary)
{
    m_stepper.setSingleShot(true);
    m_stepper.setInterval(0);
    connect(&m_stepper, &QTimer::timeout, this, &SearchController::step);
    connect(&m_matching, &QFutureWatcherBase::finished, this, &SearchController::matchingDone);
}

SearchController::~SearchController()
{
    cancel();
}

const dictionary::Dictionary& SearchController::searched() const
{
    return m_run->dictionary();
}

QString SearchController::text() const
{
    return m_run ? m_run->text() : QString();
}

void SearchController::start(const QString& text)
{
    cancel();
    begin(text);
}

void SearchController::followText(const QString& text)
{
    if (!m_run || text == m_run->text())
        return;
    if (const std::optional<QString> refusal = lookup::searchRefusal(text)) {
        cancel();
        Q_EMIT refused(*refusal);
        return;
    }
    cancel();
    begin(text);
}

void SearchController::cancel()
{
    ++m_generation;
    m_stepper.stop();
    // The matching, should it still run, is left behind: its result is dropped unseen.
    m_matching.future().cancel();
    m_matching.setFuture({});
    m_run.reset();
}

void SearchController::begin(const QString& text)
{
    // The entries as they are now: a reload during the search replaces the window's, not these.
    m_run = std::make_unique<lookup::SearchRun>(m_dictionary.sharedDictionary(), text);
    ++m_generation;
    m_hits = 0;
    m_matched = false;
    Q_EMIT started();
    // Every entry is matched against the text at once, on another thread, while the window goes
    // on handling events (a million entries take a good part of a second).
    m_matching.setFuture(m_dictionary.findHits(text));
}

void SearchController::matchingDone()
{
    // A matching that was given up may still report its end.
    if (!m_run || m_matched || !m_matching.isFinished() || m_matching.isCanceled())
        return;
    m_matched = true;
    QFuture<Hits> matching = m_matching.future();
    m_run->setHits(matching.resultCount() > 0 ? matching.takeResult() : std::nullopt);
    m_stepper.start();
}

void SearchController::step()
{
    // The signals below run the window's handlers at once; one of them may end this run, or
    // begin another.
    const quint64 generation = m_generation;
    const auto current = [this, generation] { return m_run && m_generation == generation; };
    QElapsedTimer slice;
    slice.start();
    while (current()) {
        const lookup::SearchRun::Step next = m_run->next();
        switch (next.kind) {
        case lookup::SearchRun::Step::Kind::Progress:
            Q_EMIT progressed(static_cast<int>(next.value));
            // The window handles its events at each change of the percentage.
            if (current())
                m_stepper.start();
            return;
        case lookup::SearchRun::Step::Kind::Hit:
            ++m_hits;
            Q_EMIT found(next.value);
            break;
        case lookup::SearchRun::Step::Kind::Done:
            m_run.reset();
            Q_EMIT finished();
            return;
        }
        if (slice.elapsed() >= kSliceMilliseconds) {
            if (current())
                m_stepper.start();
            return;
        }
    }
}
