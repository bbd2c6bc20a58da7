#include "ui/SelectedRows.h"

#include <QAbstractItemModel>

#include <algorithm>
#include <utility>

std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection)
{
    std::vector<int> rows;
    if (!selection || !selection->model())
        return rows;
    const QAbstractItemModel* model = selection->model();
    const int lastColumn = model->columnCount() - 1;
    std::vector<std::pair<int, int>> whole;  // row spans of ranges across every column
    std::vector<int> partial;                // rows some range covers in part only
    for (const QItemSelectionRange& range : selection->selection()) {
        // Each corner read once: a large selection's ranges lie all over the
        // heap. A corner whose row or column has gone reads -1.
        const int top = range.top();
        const int bottom = range.bottom();
        const int left = range.left();
        const int right = range.right();
        if (top < 0 || left < 0 || bottom < top || right < left || range.parent().isValid())
            continue;
        if (left == 0 && right >= lastColumn)
            whole.emplace_back(top, bottom);
        else
            for (int r = top; r <= bottom; ++r)
                partial.push_back(r);
    }
    std::sort(whole.begin(), whole.end());
    int next = 0;  // first row not yet listed
    for (const auto& [top, bottom] : whole) {
        for (int r = std::max(top, next); r <= bottom; ++r)
            rows.push_back(r);
        next = std::max(next, bottom + 1);
    }
    if (!partial.empty()) {
        // A row is selected when its columns are, whichever ranges hold them.
        std::sort(partial.begin(), partial.end());
        partial.erase(std::unique(partial.begin(), partial.end()), partial.end());
        const std::size_t listed = rows.size();
        for (int r : partial)
            if (!std::binary_search(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(listed), r)
                && selection->isRowSelected(r, QModelIndex()))
                rows.push_back(r);
        std::inplace_merge(rows.begin(), rows.begin() + static_cast<std::ptrdiff_t>(listed), rows.end());
    }
    return rows;
}

void SelectRowsWhole(QItemSelectionModel* selection)
{
    if (!selection || !selection->model())
        return;
    const QAbstractItemModel* model = selection->model();
    const int lastColumn = model->columnCount() - 1;
    if (lastColumn < 0)
        return;
    std::vector<std::pair<int, int>> spans;
    bool whole = true;
    for (const QItemSelectionRange& range : selection->selection()) {
        if (!range.isValid() || range.parent().isValid())
            continue;
        spans.emplace_back(range.top(), range.bottom());
        whole = whole && range.left() <= 0 && range.right() >= lastColumn;
    }
    if (whole)
        return;
    std::sort(spans.begin(), spans.end());
    QItemSelection rows;
    for (std::size_t i = 0; i < spans.size();) {
        const int top = spans[i].first;
        int bottom = spans[i].second;
        for (++i; i < spans.size() && spans[i].first <= bottom + 1; ++i)
            bottom = std::max(bottom, spans[i].second);
        rows.append(QItemSelectionRange(model->index(top, 0), model->index(bottom, lastColumn)));
    }
    selection->select(rows, QItemSelectionModel::ClearAndSelect);
}
