#pragma once
// The difference window's lists that carry Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableView>

// The reference and test lists of the difference window (views over their rows).
class CustomListBoxDifference : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
