#include "ui/searchview.h"

#include "lookup/entry.h"
#include "lookup/fulltextsearch.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tntrichedit.h"

#include <QApplication>
#include <QPalette>

namespace {

// The marks of a text; the buffers are the thread's own, so that the blocks of a long search
// allocate nothing for their marks.
std::span<const TTntRichEdit::Mark> marksOf(QStringView text, const lookup::Matcher& found)
{
    thread_local std::vector<std::pair<qsizetype, qsizetype>> stretches;
    thread_local std::vector<TTntRichEdit::Mark> marks;
    found.stretches(text, stretches);
    marks.clear();
    for (const auto& [from, length] : stretches)
        marks.push_back({from, length});
    return marks;
}

} // namespace

QColor searchMarkColor()
{
    return QColor(255, 176, 0, 110);
}

void appendResultBlock(TTntRichEdit& view, QStringView term, QStringView translation, const lookup::Matcher& found)
{
    // Each paragraph goes in with its formats, rather than plain and then formatted through the
    // selection: the same view, at a cost that stays small for tens of thousands of results.
    const QColor mark = searchMarkColor();
    view.LinesAddMarked(term, {true, QApplication::palette().color(QPalette::Highlight), false}, marksOf(term, found),
                        mark);
    const QString display = lookup::displayTranslation(translation);
    view.LinesAddMarked(display, {false, std::nullopt, true}, marksOf(display, found), mark);
    view.LinesAddStyled(u" ", {});
}

SearchViewState::SearchViewState(TTntRichEdit& view, TTntStatusBar& status)
    : m_view(view), m_status(status), m_statusText(status.panelText(1)), m_progress(new TProgressBar(&status))
{
    m_view.setWordWrap(false);
    m_status.setPanelText(1, QStringLiteral("Выполняется поиск..."));
    m_progress->setValue(0);
    m_progress->setGeometry(1, 2, m_status.panelWidth(0), m_status.height() - 2);
    m_progress->show();
}

void SearchViewState::DeleteLater::operator()(TProgressBar* bar) const
{
    bar->hide();
    bar->deleteLater();
}

SearchViewState::~SearchViewState()
{
    m_progress.reset();
    m_view.setWordWrap(true);
    if (!m_finished)
        m_status.setPanelText(1, m_statusText);
}

void SearchViewState::restart()
{
    m_status.setPanelText(1, QStringLiteral("Выполняется поиск..."));
    m_progress->setValue(0);
}

void SearchViewState::endProgress()
{
    m_progress.reset();
}

void SearchViewState::finish()
{
    m_progress.reset();
    m_view.setWordWrap(true);
    m_finished = true;
}
