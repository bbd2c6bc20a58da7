#pragma once
// A control that takes dropped text (rows dragged from a collection list):
// its window's event filter hands the control's drag and drop events here.
#include <QString>

#include <functional>

class QEvent;

// Accepts a drag that carries text and refuses any other; on a drop of text
// calls `dropped` with it. True when `event` was a drag or drop event.
bool TakeTextDrop(QEvent* event, const std::function<void(const QString&)>& dropped);
