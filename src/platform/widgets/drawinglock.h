#pragma once

class QWidget;

namespace drawinglock {

// Suspends the painting of one widget at a time, for the whole program, while the program
// rebuilds it.
//
// With a widget: when no widget is locked, stops its painting (and its children's) and
// returns true; locking the widget that is already locked returns true as well; while another
// widget is locked, does nothing and returns false. With nullptr: resumes the painting of the
// locked widget, repaints it, and forgets it; returns true. A locked widget that is destroyed
// frees the lock.
bool LockWindowUpdate(QWidget* widget);

// The widget whose painting is suspended, or nullptr.
QWidget* lockedWindow();

} // namespace drawinglock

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
