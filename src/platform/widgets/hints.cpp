#include "platform/widgets/hints.h"

#include <QCoreApplication>
#include <QEvent>
#include <QVariant>
#include <QWidget>

namespace application {
namespace {

const char* const kHintProperty = "bilimorHint";

QWidget* hintOwner(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (!w->property(kHintProperty).toString().isEmpty())
            return w;
    }
    return nullptr;
}

} // namespace

void setHint(QWidget* widget, const QString& hint)
{
    widget->setProperty(kHintProperty, hint);
    widget->setToolTip(hint.section(u'|', 0, 0));
}

QString longHint(const QString& hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    return bar < 0 ? hint : hint.mid(bar + 1);
}

HintTracker& HintTracker::instance()
{
    static HintTracker* tracker = new HintTracker; // lives as long as the application
    return *tracker;
}

HintTracker::HintTracker()
{
    if (QCoreApplication* app = QCoreApplication::instance()) {
        setParent(app);
        app->installEventFilter(this);
    }
}

void HintTracker::pointerAt(QWidget* widget)
{
    const QWidget* owner = hintOwner(widget);
    const QString hint = owner ? longHint(owner->property(kHintProperty).toString()) : QString();
    if (hint == m_hint)
        return;
    m_hint = hint;
    Q_EMIT hintChanged();
}

bool HintTracker::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* widget = static_cast<QWidget*>(watched);
    // Enter comes to each widget entered, the outermost first; leaving a child for its parent
    // sends Leave alone, and leaving a window leaves the program.
    if (event->type() == QEvent::Enter)
        pointerAt(widget);
    else if (event->type() == QEvent::Leave)
        pointerAt(widget->isWindow() ? nullptr : widget->parentWidget());
    return false;
}

} // namespace application
