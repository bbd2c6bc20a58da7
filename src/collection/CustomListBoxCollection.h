#pragma once
// The collection window's lists that carry Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableView>
#include <QTableWidget>

// The specimen list of a collection window (a view over the specimen array).
class CustomListBoxCollection : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();

protected:
    // Home and End (with or without Ctrl) go to the first and last row and
    // select it, as in a list; Shift extends the selection.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

public:
    // A row brought into view is only scrolled to up or down: the list is
    // never scrolled sideways, so the swatches stay in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

// The one-specimen drop fields of a collection window's inspector.
class CustomListBoxColllectionInspector : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
