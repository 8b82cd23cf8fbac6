#pragma once

#include <QColor>
#include <QString>
#include <QStringView>

#include <memory>

class TProgressBar;
class TTntRichEdit;
class TTntStatusBar;
namespace lookup {
class Matcher;
}

// Appends the result block of one entry to the view: the term in bold in the highlight colour,
// the translation's lines as bulleted paragraphs, then a paragraph holding a single space. What
// the search text covers, in the term and in the translation, stands on the mark colour.
void appendResultBlock(TTntRichEdit& view, QStringView term, QStringView translation, const lookup::Matcher& found);

// The background of the text that a search found: a translucent amber, which lets the text's
// own colour read through on a light palette and on a dark one alike.
QColor searchMarkColor();

// The state of the view and the status bar while a search fills the view: no word wrap, a
// progress bar over the first panel, "Выполняется поиск..." in the second. Whatever ends the
// search, the bar goes and word wrap comes back; a search that does not finish leaves the second
// panel as it found it.
class SearchViewState
{
public:
    SearchViewState(TTntRichEdit& view, TTntStatusBar& status);
    ~SearchViewState();
    SearchViewState(const SearchViewState&) = delete;
    SearchViewState& operator=(const SearchViewState&) = delete;

    TProgressBar& progress() { return *m_progress; }
    // The search begins again from the first entry: the bar at 0, the second panel as at the start.
    void restart();
    // The search went through to its end: the bar goes, word wrap comes back, and the second
    // panel is the caller's.
    void endProgress();
    void finish();

private:
    // The bar goes from the screen at once and is deleted once the events of the moment are
    // handled: what ends the search may run inside the bar's own change of value.
    struct DeleteLater
    {
        void operator()(TProgressBar* bar) const;
    };

    TTntRichEdit& m_view;
    TTntStatusBar& m_status;
    QString m_statusText;
    std::unique_ptr<TProgressBar, DeleteLater> m_progress;
    bool m_finished = false;
};
