#include "ui/searchview.h"

#include "lookup/entry.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/tntrichedit.h"

#include <QApplication>
#include <QPalette>

void appendResultBlock(TTntRichEdit& view, QStringView term, QStringView translation)
{
    // Each paragraph goes in with its formats, rather than plain and then formatted through the
    // selection: the same view, at a cost that stays small for tens of thousands of results.
    view.LinesAddStyled(term, {true, QApplication::palette().color(QPalette::Highlight), false});
    view.LinesAddStyled(lookup::displayTranslation(translation), {false, std::nullopt, true});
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
