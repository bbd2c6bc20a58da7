#pragma once
// Edit > Cut, Copy, Paste and Select All for the focused text field, text
// area or editable pop-up: each acts on the field's own text as its key
// does, so whatever the field does for the key (a long text's mark copied
// with the rest it stands for) it does for the menu too. A read-only field
// copies only. With nothing selected, Copy goes on to the window's copy of
// its specimens, which any of its lists gives.
#include <QObject>
#include <QPointer>

class QWidget;

class TextFieldCommands : public QObject {
    Q_OBJECT
public:
    // The commands of `focus` when it is a text field, else null. The one
    // object serves whichever field has the focus at the time.
    static TextFieldCommands* For(QWidget* focus);

    Q_INVOKABLE bool _EditCut_Action();
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
    Q_INVOKABLE bool _EditSelectAll_Action();
    // Runs after the window's enabling: items the window serves itself stay
    // as it set them.
    Q_INVOKABLE void Event_EnableMenuItems();

private:
    QPointer<QWidget> field_;
};
