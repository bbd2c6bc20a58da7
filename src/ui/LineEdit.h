#pragma once
// The line field of every window: a QLineEdit that takes a paste, a middle
// click's paste of the selection and another program's drop by the one
// counted road of TextPaste, and opens a context menu that reads none of the
// clipboard's text. Wherever a window makes a line field (or an editable
// pop-up its line, or a list its cell editor) it makes one of these.
#include <QLineEdit>

class QComboBox;

class LineEdit : public QLineEdit {
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Makes `box` editable with a line of this kind.
    static void MakeEditable(QComboBox* box);
    // The cell editors of every list's text are of this kind.
    static void UseForCellEditors();

protected:
    bool event(QEvent* e) override;
};
