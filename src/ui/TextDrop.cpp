#include "ui/TextDrop.h"

#include <QDropEvent>
#include <QMimeData>

bool TakeTextDrop(QEvent* event, const std::function<void(const QString&)>& dropped)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasText())
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (e->mimeData()->hasText()) {
            const QString text = e->mimeData()->text();
            e->acceptProposedAction();
            dropped(text);
        }
        return true;
    }
    default:
        return false;
    }
}
