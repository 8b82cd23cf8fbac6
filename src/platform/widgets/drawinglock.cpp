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
