#pragma once

#include <QStringList>
#include <QStringView>

class TTntRichEdit;

// Writes one entry into the view: the term in bold in the highlight colour, "  -", then the
// translation's lines as bulleted paragraphs. The view shows the beginning of the entry.
void showEntry(TTntRichEdit& view, QStringView term, QStringView storedTranslation);

// Writes the terms offered for a text that found none: "Возможно, вы искали:", then each term on
// a bulleted line of its own, in the link colour (paragraph i + 1 holds term i); then, when
// addOffer is not empty, an empty line and addOffer ("Добавить термин «…»") in the link colour, or
// addOffer alone when no term is offered. Returns the paragraph of addOffer, or -1.
int showSuggestions(TTntRichEdit& view, const QStringList& terms, const QString& addOffer = {});

// Writes a Kyrgyz headword's entry: the headword in bold in the highlight colour, then the
// Russian terms it translates, each on a bulleted line of its own in the link colour. Paragraph
// i + 1 holds term i.
void showKyrgyzEntry(TTntRichEdit& view, QStringView headword, const QStringList& russianTerms);
