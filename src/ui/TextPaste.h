#pragma once
// One road for a text pasted or dropped into a text field, text area or
// editable pop-up of any window: Ctrl+V, Shift+Insert, Edit > Paste, the
// context menu's Paste, a middle click's paste of the selection and a drop.
// What the control will hold of the text is counted before it goes in; a
// text that does not fit in the memory left is refused with a message and
// the control keeps its text, one that fits goes in as one edit. Another
// program's text is read once, counted as it comes. A control that is
// disabled or read-only takes nothing by any road.
//
// The controls come to it through Qt's own seams: the text areas' paste and
// drop (canInsertFromMimeData, insertFromMimeData, dropEvent), the line
// fields of ours (LineEdit), and a handler on each field of Qt's dialogs.
#include "common/Platform.h"

#include <optional>

class QDropEvent;
class QEvent;
class QLineEdit;
class QMenu;
class QMimeData;
class QObject;
class QWidget;

namespace TextPaste {

// The text control that events sent to `target` edit (a line field, a text
// area or its viewport, an editable pop-up or its line), or null.
QWidget* ControlOf(QObject* target);

// Whether `control` takes no edits: disabled, read-only, or no text control.
bool TakesNoEdits(const QWidget* control);

// Pastes the clipboard's text, or the selection's, into `control` (as
// ControlOf gives). False when the control takes no edits.
bool Paste(QWidget* control, Platform::ClipboardKind kind = Platform::ClipboardKind::Clipboard);

// Whether the clipboard (or the selection) offers a text that `control`
// takes: told from the formats of our own offer, and of another program's
// from whether it has one at all, without asking that program or Qt's
// clipboard, which would wait for the owner.
bool Offered(const QWidget* control, Platform::ClipboardKind kind = Platform::ClipboardKind::Clipboard);

// Fits Qt's context menu of a text area to the roads above: its Paste is the
// one road's, and every entry shows its key.
void AreaMenu(QWidget* area, QMenu* menu);

// Which of the clipboards `source` is the offer of, if it is one: a text
// area's paste hands it over as it is.
std::optional<Platform::ClipboardKind> OfferOf(const QMimeData* source);

// A drop of another program's text on `control`, given to `target` (the
// control or its viewport): read once, counted, then taken where it is
// dropped or refused. False, doing nothing, for a drop from this program or
// of no text, which the control takes as Qt does.
bool DropForeign(QWidget* control, QWidget* target, QDropEvent* e);

// A line field's context menu: Qt's entries, captions and keys, Paste told
// from the formats offered, which reads none of another program's text.
QMenu* LineMenu(QLineEdit* line);

// Takes the event of a line field by the roads above (a paste key, a middle
// click, the context menu, another program's drop) where it is one; false for
// any other, which the field takes as Qt does.
bool LineEvent(QLineEdit* line, QEvent* e);

// Gives each line field of a dialog of Qt's (a file dialog's name field) the
// roads above.
void WatchFields(QWidget* dialog);

} // namespace TextPaste
