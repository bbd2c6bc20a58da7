#pragma once
// The calculator window's lists that carry Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableWidget>

// The operand lists of the calculator window.
class CustomListBoxCalculate : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditPaste_Action();
    Q_INVOKABLE bool _EditCopy_Action();
};
