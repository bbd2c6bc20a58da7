#pragma once
// When a field's check of what it holds runs: once, as the focus goes to
// another field or window. The focus going to the field's own context menu
// or a pop-up list (Qt's pop-up reason) comes back to it and is not leaving
// it; nor is the focus its own check's message box takes while the check
// runs.
#include <functional>

class QEvent;
class QObject;

namespace FieldLeaving {

// Whether `event` takes the focus out of a field: a focus loss for any
// reason but a pop-up's.
bool Leaves(const QEvent* event);

// Runs `check` of `field` unless the field's check is already running;
// true where it ran.
bool Run(const QObject* field, const std::function<void()>& check);
// The same where `event` leaves `field`.
bool Check(const QObject* field, const QEvent* event, const std::function<void()>& check);

} // namespace FieldLeaving
