/*
 * Serves the Edit menu for whichever text control has the focus. For points one shared object at
 * the focused widget; each command then looks up afresh the control that takes its keys, and
 * answers false when it finds nothing to act on. Copy alone can leave the field, for a list of its
 * window. Event_EnableMenuItems sets the menu's items by the same tests the commands make.
 */
#include "ui/TextFieldCommands.h"

#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "ui/TextPaste.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

// Where the field takes its keys: an editable pop-up's line.
QWidget* KeysOf(QWidget* field) { return TextPaste::ControlOf(field); }

bool HasSelection(const QWidget* keys)
{
    if (auto* line = qobject_cast<const QLineEdit*>(keys))
        return line->hasSelectedText();
    if (auto* area = qobject_cast<const QTextEdit*>(keys))
        return area->textCursor().hasSelection();
    if (auto* plain = qobject_cast<const QPlainTextEdit*>(keys))
        return plain->textCursor().hasSelection();
    return false;
}

enum class Command { Cut, Copy, Paste, SelectAll };

// What the field's key for the command does. A key sent to it would find the
// menu's own shortcut first.
void Run(QWidget* keys, Command command)
{
    // The three control classes have these slots by name, but no shared base declares them, so the
    // generic lambda is compiled once for each.
    const auto run = [command](auto* area) {
        if (command == Command::Cut)
            area->cut();
        else if (command == Command::Copy)
            area->copy();
        else if (command == Command::Paste)
            TextPaste::Paste(area);
        else
            area->selectAll();
    };
    if (auto* line = qobject_cast<QLineEdit*>(keys))
        run(line);
    else if (auto* area = qobject_cast<QTextEdit*>(keys))
        run(area);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(keys))
        run(plain);
}

bool DeclaresSignature(const QObject* target, const char* signature)
{
    // The lookup compares normalized signatures, so the string must hold no stray spaces;
    // inherited methods are found too.
    return target && target->metaObject()->indexOfMethod(signature) >= 0;
}

// A list of the window that copies the window's specimens: each list's Copy
// asks the front copy window, so any of them gives the same.
QObject* ListCopyOf(const QWidget* field)
{
    for (QAbstractItemView* list : field->window()->findChildren<QAbstractItemView*>())
        if (DeclaresSignature(list, "_EditCopy_Action()"))
            return list;
    return nullptr;
}

} // namespace

TextFieldCommands* TextFieldCommands::For(QWidget* focus)
{
    if (!focus || !KeysOf(focus))
        return nullptr;
    static auto* commands = new TextFieldCommands;  // lives for the whole run
    // Retargets a pointer kept from an earlier call as well. The QPointer turns null when the
    // widget is destroyed, hence the test of field_ in each command.
    commands->field_ = focus;
    return commands;
}

bool TextFieldCommands::_EditCut_Action()
{
    QWidget* keys = field_ ? KeysOf(field_) : nullptr;
    if (!keys || TextPaste::TakesNoEdits(keys) || !HasSelection(keys))
        return false;
    Run(keys, Command::Cut);
    return true;
}

bool TextFieldCommands::_EditCopy_Action()
{
    QWidget* keys = field_ ? KeysOf(field_) : nullptr;
    if (!keys)
        return false;
    if (HasSelection(keys)) {
        Run(keys, Command::Copy);
        return true;
    }
    bool copied = false;
    // A direct connection runs the list's method before invokeMethod returns, so its answer is in
    // `copied` by then; with no list it stays false.
    if (QObject* list = ListCopyOf(field_))
        QMetaObject::invokeMethod(list, "_EditCopy_Action", Qt::DirectConnection, Q_RETURN_ARG(bool, copied));
    return copied;
}

bool TextFieldCommands::_EditPaste_Action()
{
    QWidget* keys = field_ ? KeysOf(field_) : nullptr;
    if (!keys || TextPaste::TakesNoEdits(keys))
        return false;
    // The paste's own result is dropped: true here means the field takes edits, even if the
    // clipboard was empty.
    Run(keys, Command::Paste);
    return true;
}

bool TextFieldCommands::_EditSelectAll_Action()
{
    QWidget* keys = field_ ? KeysOf(field_) : nullptr;
    if (!keys)
        return false;
    Run(keys, Command::SelectAll);
    return true;
}

void TextFieldCommands::Event_EnableMenuItems()
{
    QWidget* keys = field_ ? KeysOf(field_) : nullptr;
    if (!keys)
        return;
    MenuModel& m = MenuBar1::Instance().Model();
    const QWidget* window = field_->window();
    const bool selected = HasSelection(keys);
    const bool editable = !TextPaste::TakesNoEdits(keys);
    if (!DeclaresSignature(window, "_EditCut_Action()"))
        m.SetEnabled("EditCut", editable && selected);
    if (!DeclaresSignature(window, "_EditCopy_Action()")) {
        const MenuItemData* copy = m.FindItem("EditCopy");
        // Without a selection the item can stay enabled but not become so. Enabled must therefore
        // be fresh from the window's enabling: once turned off here, it stays off until something
        // else sets it.
        m.SetEnabled("EditCopy", selected || (copy && copy->Enabled && ListCopyOf(field_)));
    }
    if (!DeclaresSignature(window, "_EditPaste_Action()"))
        m.SetEnabled("EditPaste", editable);
}
