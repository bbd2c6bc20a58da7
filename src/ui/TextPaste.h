#pragma once
// One road for a text pasted or dropped into a text field, text area or
// editable pop-up of any window, Qt's own controls among them: Ctrl+V,
// Shift+Insert, Edit > Paste, the context menu's Paste, a middle click's
// paste of the selection and a drop. What the control will hold of the text
// is counted before it goes in; a text that does not fit in the memory left
// is refused with a message and the control keeps its text, one that fits
// goes in as one edit.
#include "common/Platform.h"

class QObject;
class QWidget;

namespace TextPaste {

// The text control that events sent to `target` edit (a line field, a text
// area or its viewport, an editable pop-up or its line), or null.
QWidget* ControlOf(QObject* target);

// Whether `control` takes no edits: a line edit or text area set read-only,
// or a widget that is neither.
bool IsReadOnly(const QWidget* control);

// Pastes the clipboard's text, or the selection's, into `control` (as
// ControlOf gives). False when the control takes no paste (read-only).
bool Paste(QWidget* control, Platform::ClipboardKind kind = Platform::ClipboardKind::Clipboard);

// Sends every paste and drop of the application's text controls this way;
// installing it again changes nothing.
void Install();

} // namespace TextPaste
