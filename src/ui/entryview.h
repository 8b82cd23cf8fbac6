#pragma once

#include <QStringView>

class QWidget;
class TTntRichEdit;

// Suspends the drawing of a widget for the life of the guard, when no other widget's drawing is
// suspended, and resumes it on every way out.
class DrawingLock
{
public:
    explicit DrawingLock(QWidget* widget);
    ~DrawingLock();
    DrawingLock(const DrawingLock&) = delete;
    DrawingLock& operator=(const DrawingLock&) = delete;

private:
    bool m_locked;
};

// Writes one entry into the view: the term in bold in the highlight colour, "  -", then the
// translation's lines as bulleted paragraphs. The view shows the beginning of the entry.
void showEntry(TTntRichEdit& view, QStringView term, QStringView storedTranslation);
