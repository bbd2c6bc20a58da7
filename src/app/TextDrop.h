#pragma once
// Text dropped on a control: drags that carry text are accepted over it and a
// drop hands the text on; drags of anything else are refused.
#include <QString>

#include <functional>

class QEvent;

// For an event filter: true when `event` was a drag or drop event and has
// been dealt with; false for every other event.
bool HandleTextDrop(QEvent* event, const std::function<void(const QString& text)>& drop);
