#pragma once
// A table whose rows the user can drag to another place in the same table.
// The stock internal move works cell by cell: a drop onto a row overwrites it,
// and the view clears the dragged cells once the drag ends, which can blank
// the rows that moved. This one moves whole rows and clears nothing.
#include <QTableWidget>

class RowReorderTable : public QTableWidget {
public:
    explicit RowReorderTable(QWidget* parent = nullptr);

    // Moves the selected rows, in their order, to stand before row `before`
    // (the row count puts them last). Returns whether anything moved.
    bool MoveSelectedRows(int before);

    // A drop of the selected rows at `at` (viewport coordinates): the upper
    // half of a row puts them above it, the lower half below it, below the
    // last row last. Returns whether anything moved.
    bool DropSelectedRows(QPoint at);

protected:
    void startDrag(Qt::DropActions supportedActions) override;
    void dropEvent(QDropEvent* event) override;
};
