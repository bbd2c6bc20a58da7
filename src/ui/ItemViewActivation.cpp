/*
 * An application-wide event filter that catches window activation events at the viewports of item
 * views and, where the palette's active and inactive colours are equal, handles them in the
 * viewport's place.
 */
#include "ui/ItemViewActivation.h"

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QWidget>

namespace {

class ActivationFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::WindowActivate && event->type() != QEvent::WindowDeactivate)
            return false;
        if (!watched->isWidgetType())
            return false;
        auto* viewport = static_cast<QWidget*>(watched);
        auto* view = qobject_cast<QAbstractItemView*>(viewport->parentWidget());
        // An item view has other child widgets too; only its viewport is meant.
        if (!view || view->viewport() != viewport)
            return false;
        if (!viewport->palette().isEqual(QPalette::Active, QPalette::Inactive))
            return false;
        // What the viewport does with it as a widget; nothing of it changes.
        const QObjectList children = viewport->children();
        // This loops over a copy of the list, so a handler that adds a child does not disturb it.
        for (QObject* child : children)
            if (child->isWidgetType()) {
                auto* w = static_cast<QWidget*>(child);
                if (w->isVisible() && !w->isWindow())
                    QCoreApplication::sendEvent(w, event);
            }
        return true;
    }
};

} // namespace

void QuietItemViewActivation(QCoreApplication& application)
{
    static QPointer<QObject> installed;
    // The pointer turns null when the application goes, so a later application gets a filter of
    // its own.
    if (installed && installed->parent() == &application)
        return;
    installed = new ActivationFilter(&application);
    application.installEventFilter(installed);
}
