#pragma once

#include <QStringView>

class TTntRichEdit;

// Appends the result block of one entry to the view: the term in bold in the highlight colour,
// the translation's lines as bulleted paragraphs, then a paragraph holding a single space.
void appendResultBlock(TTntRichEdit& view, QStringView term, QStringView translation);
