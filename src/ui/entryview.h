#pragma once

#include <QStringView>

class TTntRichEdit;

// Writes one entry into the view: the term in bold in the highlight colour, "  -", then the
// translation's lines as bulleted paragraphs. The view shows the beginning of the entry.
void showEntry(TTntRichEdit& view, QStringView term, QStringView storedTranslation);
