#pragma once
// The search window's list that carries Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableWidget>

// The reference list of the search window: Copy puts the selected reference
// on the clipboard, Paste adds the clipboard's specimens as references.
class CustomListBoxSearch : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
