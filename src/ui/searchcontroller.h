#pragma once

#include "dictionary/dictionary.h"

#include <QFutureWatcher>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>
#include <vector>

namespace lookup {
class IndexedDictionary;
class SearchRun;
} // namespace lookup

// Runs the full-text search on the window thread without holding it: the entries that hold the
// text are matched on a thread of the pool, then the run steps through them from a zero-delay
// timer in slices of a few milliseconds. Between slices, and at each change of the percentage of
// the entries examined, the window handles its events.
//
// What the search finds is told by signals, in list order; the window shows it. A change of the
// search text begins the search again from the first entry, or ends it as a search for the new
// text would be refused, so that the results are always those of the text that the edit holds.
class SearchController : public QObject
{
    Q_OBJECT

public:
    explicit SearchController(const lookup::IndexedDictionary& dictionary, QObject* parent = nullptr);
    ~SearchController() override;

    // Starts a search for text, which a search accepts (see lookup::searchRefusal).
    void start(const QString& text);
    // The search text is now text: a search under way begins again with it, or ends with
    // refused() when a search would refuse it. Nothing happens when it is the text searched for.
    void followText(const QString& text);
    // Gives the search under way up; it reports nothing more.
    void cancel();

    bool isRunning() const { return m_run != nullptr; }
    // The entries of the search under way, as they stood when it began.
    const dictionary::Dictionary& searched() const;
    int hits() const { return m_hits; }
    // The text of the search under way; empty when none runs.
    QString text() const;

Q_SIGNALS:
    // The search begins from the first entry, with no hit yet: at its start, and again after its
    // text has changed.
    void started();
    // The percentage of the entries examined has changed (1 to 99).
    void progressed(int percent);
    // An entry of searched() holds the text; hits() counts it already.
    void found(qsizetype entry);
    // The search went through all entries.
    void finished();
    // The text changed to one that a search refuses, with this message; the search has ended.
    void refused(const QString& message);

private:
    using Hits = std::optional<std::vector<bool>>;

    void begin(const QString& text);
    void matchingDone();
    void step();

    const lookup::IndexedDictionary& m_dictionary;
    std::unique_ptr<lookup::SearchRun> m_run;
    QFutureWatcher<Hits> m_matching;
    bool m_matched = false; // the run has its hits, or goes without them
    QTimer m_stepper;
    quint64 m_generation = 0; // counts the runs begun and given up, so that a step knows its own
    int m_hits = 0;
};
