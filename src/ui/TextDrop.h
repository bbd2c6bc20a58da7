#pragma once
// A control that takes dropped text (rows dragged from a collection list):
// its window's event filter hands the control's drag and drop events here.
#include <QString>

#include <functional>

class QEvent;
class QMimeData;

// The format a drag of collection list rows carries beside its text, within
// the application and between its processes.
inline constexpr const char* kDragRowsMimeType = "application/x-vantorel-list-rows";

// The drag is of our own list rows: their text is all a list takes. Told
// from the formats offered, so another program's text, which is let go, is
// never asked for.
bool IsDragOfRows(const QMimeData* data);

// Accepts a drag of list rows and refuses any other; on a drop of list
// rows calls `dropped` with their text. True when `event` was a drag or
// drop event.
bool TakeTextDrop(QEvent* event, const std::function<void(const QString&)>& dropped);
