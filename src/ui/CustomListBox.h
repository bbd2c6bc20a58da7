#pragma once
// The list controls that carry Edit Copy and Edit Paste for their window.
// While such a list has the keyboard focus, the menu command reaches its
// handler, which asks the front copy window for its specimen clipboard text
// (Copy) or hands it the clipboard's text (Paste). A list of another window
// class than its own addresses nothing.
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
};

// The one-specimen drop fields of a collection window's inspector.
class CustomListBoxColllectionInspector : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};

// The operand lists of the calculator window.
class CustomListBoxCalculate : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditPaste_Action();
    Q_INVOKABLE bool _EditCopy_Action();
};

// The reference and test lists of the difference window (views over their rows).
class CustomListBoxDifference : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};

// The specimen and graph-set lists of the graph window.
class CustomListBoxGraph2D : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};

// The test-source list of the lighting window.
class CustomListBoxLighting : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};

// The reference list of the search window: Copy puts the selected reference
// on the clipboard, Paste adds the clipboard's specimens as references.
class CustomListBoxSearch : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};
