#include "ui/searchview.h"

#include "lookup/entry.h"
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
