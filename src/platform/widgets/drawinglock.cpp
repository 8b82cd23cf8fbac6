#include "platform/widgets/drawinglock.h"

#include <QPointer>
#include <QWidget>

namespace drawinglock {
namespace {
QPointer<QWidget> g_locked;
}

bool LockWindowUpdate(QWidget* widget)
{
    if (!widget) {
        if (g_locked) {
            g_locked->setUpdatesEnabled(true);
            g_locked->update();
        }
        g_locked = nullptr;
        return true;
    }
    if (g_locked)
        return g_locked == widget;
    widget->setUpdatesEnabled(false);
    g_locked = widget;
    return true;
}

QWidget* lockedWindow()
{
    return g_locked.data();
}

} // namespace drawinglock

DrawingLock::DrawingLock(QWidget* widget)
    // Inside another lock of the same widget (an entry shown while a search fills the view), the
    // outer lock stays in charge of resuming the drawing.
    : m_locked(!drawinglock::lockedWindow() && drawinglock::LockWindowUpdate(widget))
{}

DrawingLock::~DrawingLock()
{
    if (m_locked)
        drawinglock::LockWindowUpdate(nullptr);
}
