#pragma once
// The graph window's lists that carry Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableWidget>

// The specimen and graph-set lists of the graph window.
class CustomListBoxGraph2D : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
