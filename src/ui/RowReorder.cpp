/*
 * Moves the selected rows of a table as whole rows, for a drag or a direct call. A drag starts
 * with the selection's data, and its drop is turned into a row boundary that MoveSelectedRows acts
 * on. The selection is the only record of what is being dragged, so it must last until the drop.
 */
#include "ui/RowReorder.h"

#include "ui/FormControls.h"

#include <QDrag>
#include <QDropEvent>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>
#include <set>
#include <vector>

RowReorderTable::RowReorderTable(QWidget* parent) : QTableWidget(parent)
{
    FormControls::SelectWholeRows(this, QAbstractItemView::ExtendedSelection);
    setDragDropMode(QAbstractItemView::InternalMove);
    setDragDropOverwriteMode(false);
    setDefaultDropAction(Qt::MoveAction);
    setDropIndicatorShown(true);
}

bool RowReorderTable::MoveSelectedRows(int before)
{
    // The set puts the rows in ascending order, whatever order they were selected in; the removal
    // below relies on that.
    std::set<int> selected;
    for (const QModelIndex& index : selectionModel()->selectedRows())
        selected.insert(index.row());
    if (selected.empty())
        return false;
    before = std::clamp(before, 0, rowCount());
    const int columns = columnCount();

    // Take the rows out, last first so the earlier indices stay valid.
    std::vector<std::vector<QTableWidgetItem*>> taken;
    taken.reserve(selected.size());
    // `before` counts rows as they stand before removal, so each one taken from above it shifts
    // the landing up. With rows 1 and 4 moved before 3, only row 1 counts: they land at 2 and 3.
    int landing = before;
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        std::vector<QTableWidgetItem*> cells(static_cast<std::size_t>(columns));
        // removeRow deletes the items still in a row, so they are taken out first.
        for (int c = 0; c < columns; ++c)
            cells[static_cast<std::size_t>(c)] = takeItem(*it, c);
        taken.push_back(std::move(cells));
        removeRow(*it);
        if (*it < before)
            --landing;
    }
    std::reverse(taken.begin(), taken.end());

    // With sorting on, setItem could move a row while its cells are still being filled.
    const bool sorting = isSortingEnabled();
    setSortingEnabled(false);
    for (std::size_t i = 0; i < taken.size(); ++i) {
        const int row = landing + static_cast<int>(i);
        insertRow(row);
        for (int c = 0; c < columns; ++c)
            setItem(row, c, taken[i][static_cast<std::size_t>(c)]);
    }
    setSortingEnabled(sorting);

    // The moved rows stay selected, as they were.
    clearSelection();
    const QItemSelection moved(model()->index(landing, 0),
                               model()->index(landing + static_cast<int>(taken.size()) - 1, columns - 1));
    selectionModel()->select(moved, QItemSelectionModel::Select);
    // NoUpdate moves the current cell without changing the selection just made.
    selectionModel()->setCurrentIndex(model()->index(landing, 0), QItemSelectionModel::NoUpdate);
    return true;
}

bool RowReorderTable::DropSelectedRows(QPoint at)
{
    int before = rowCount();
    const QModelIndex index = indexAt(at);
    if (index.isValid())
        before = at.y() < visualRect(index).center().y() ? index.row() : index.row() + 1;
    const bool moved = MoveSelectedRows(before);
    viewport()->update();
    return moved;
}

void RowReorderTable::startDrag(Qt::DropActions)
{
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData* data = model()->mimeData(indexes);
    if (!data)
        return;
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    // The drop has moved the rows; whatever the drag reports, nothing is
    // cleared here.
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void RowReorderTable::dropEvent(QDropEvent* event)
{
    // Only the list's own rows are taken (internal move).
    if (event->source() != this) {
        event->ignore();
        return;
    }
    DropSelectedRows(event->position().toPoint());
    event->setDropAction(Qt::MoveAction);
    event->accept();
    // The base dropEvent is not called, so the view's scrolling and drag state are ended here.
    stopAutoScroll();
    setState(NoState);
}
