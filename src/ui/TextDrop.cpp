#include "ui/TextDrop.h"

#include <QDropEvent>
#include <QMimeData>

bool IsDragOfRows(const QMimeData* data)
{
    return data && data->hasFormat(QString::fromLatin1(kDragRowsMimeType)) && data->hasText();
}

bool TakeTextDrop(QEvent* event, const std::function<void(const QString&)>& dropped)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* e = static_cast<QDropEvent*>(event);
        if (IsDragOfRows(e->mimeData()))
            e->acceptProposedAction();
        else
            e->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* e = static_cast<QDropEvent*>(event);
        if (IsDragOfRows(e->mimeData())) {
            const QString text = e->mimeData()->text();
            e->acceptProposedAction();
            dropped(text);
        } else {
            e->ignore();
        }
        return true;
    }
    default:
        return false;
    }
}
