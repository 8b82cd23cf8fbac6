/*
 * Writes the three kinds of content the translation view shows: one Russian entry, the suggestions
 * for a text that found no term, and one Kyrgyz headword's entry. Each writer takes a DrawingLock
 * on the view for the length of the call, clears the view, writes its paragraphs and ends with an
 * empty selection at position 0, so the view opens at the top. showEntry adds plain lines and
 * styles them afterwards by selecting ranges. The other two add paragraphs that already carry
 * their style.
 */
#include "ui/entryview.h"

#include "lookup/entry.h"
#include "platform/widgets/drawinglock.h"
#include "platform/widgets/tntrichedit.h"

#include <QApplication>
#include <QPalette>

void showEntry(TTntRichEdit& view, QStringView term, QStringView storedTranslation)
{
    const QString display = lookup::displayTranslation(storedTranslation);
    const auto termLength = static_cast<int>(term.size());
    // The lock lives until the function returns, across the clear, the writing and every change of
    // selection below.
    const DrawingLock lock(&view);

    view.Clear();
    // An empty selection at 0 with automatic colour and no bold sets the format that the lines
    // added next start with.
    view.setSelStart(0);
    view.setSelLength(0);
    view.setSelAutoColor();
    view.setSelBold(false);

    // The first paragraph is the term followed by three characters, two spaces and a dash.
    view.LinesAdd(QString(term.toString() + u"  -"));
    view.LinesAdd(display);

    // Only the term's own characters are coloured and bolded, not the "  -" after it.
    view.setSelStart(0);
    view.setSelLength(termLength);
    view.setSelColor(QApplication::palette().color(QPalette::Highlight));
    view.setSelBold(true);

    // The translation starts after the term, "  -" and the line break.
    view.setSelStart(termLength + 5);
    // The bullet numbering covers every paragraph of the displayed translation.
    view.setSelLength(static_cast<int>(display.size()));
    view.setSelNumbering(TTntRichEdit::Numbering::Bullet);
    view.setSelAutoColor();
    view.setSelBold(false);

    view.setSelStart(0);
    view.setSelLength(0);
}

// The returned index counts paragraphs. With terms, the heading is 0, the terms are 1 to n, the
// empty line is n + 1 and the offer is n + 2; three terms put the offer at 5. Without terms the
// offer is 0, and with an empty addOffer the result is -1.
int showSuggestions(TTntRichEdit& view, const QStringList& terms, const QString& addOffer)
{
    const DrawingLock lock(&view);
    view.Clear();
    const QColor link = QApplication::palette().color(QPalette::Link);
    if (!terms.isEmpty()) {
        view.LinesAddStyled(u"Возможно, вы искали:", {});
        for (const QString& term : terms)
            view.LinesAddStyled(term, {false, link, true});
    }
    int offer = -1;
    if (!addOffer.isEmpty()) {
        // After the terms and an empty line between, or alone.
        if (!terms.isEmpty())
            view.LinesAddStyled(u"", {});
        offer = terms.isEmpty() ? 0 : int(terms.size()) + 2;
        view.LinesAddStyled(addOffer, {false, link, false});
    }
    view.LinesAddStyled(u"", {}); // so that the empty paragraph at the end takes no bullet
    view.setSelStart(0);
    view.setSelLength(0);
    return offer;
}

// The headword is paragraph 0 and term i is paragraph i + 1. An empty list leaves the headword and
// the closing empty line only.
void showKyrgyzEntry(TTntRichEdit& view, QStringView headword, const QStringList& russianTerms)
{
    const DrawingLock lock(&view);
    view.Clear();
    view.LinesAddStyled(headword, {true, QApplication::palette().color(QPalette::Highlight), false});
    const QColor link = QApplication::palette().color(QPalette::Link);
    for (const QString& term : russianTerms)
        view.LinesAddStyled(term, {false, link, true});
    view.LinesAddStyled(u"", {}); // so that the empty paragraph at the end takes no bullet
    view.setSelStart(0);
    view.setSelLength(0);
}
