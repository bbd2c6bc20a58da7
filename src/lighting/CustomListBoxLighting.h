#pragma once
// The lighting window's list that carries Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableWidget>

// The test-source list of the lighting window.
class CustomListBoxLighting : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
