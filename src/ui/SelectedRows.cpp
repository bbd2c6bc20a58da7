#include "ui/SelectedRows.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QPointer>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <utility>

namespace {

std::vector<int> WalkSelectedRows(const QItemSelectionModel* selection)
{
    std::vector<int> rows;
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

} // namespace

std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection)
{
    if (!selection || !selection->model())
        return {};
    if (const auto* keeping = dynamic_cast<const RowSelectionModel*>(selection))
        return keeping->SelectedRows();
    return WalkSelectedRows(selection);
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

RowSelectionModel::RowSelectionModel(QAbstractItemModel* model, QObject* parent)
    : QItemSelectionModel(model, parent)
{
    // Connected before anyone else can be: a reader called from this signal
    // finds the rows of the new selection, or none.
    connect(this, &QItemSelectionModel::selectionChanged, this, [this] {
        if (selecting_)
            selecting_ = false;
        else
            Forget();
    });
    connect(this, &QItemSelectionModel::modelChanged, this, &RowSelectionModel::WatchModel);
    WatchModel();
}

void RowSelectionModel::WatchModel()
{
    Forget();
    for (const QMetaObject::Connection& c : watching_)
        disconnect(c);
    watching_.clear();
    const QAbstractItemModel* m = model();
    if (!m)
        return;
    // Both the signal before a change and the one after: a reading between
    // the two is of neither state.
    const auto forget = [this] { Forget(); };
    using M = QAbstractItemModel;
    watching_ = {
        connect(m, &M::rowsAboutToBeInserted, this, forget),    connect(m, &M::rowsInserted, this, forget),
        connect(m, &M::rowsAboutToBeRemoved, this, forget),     connect(m, &M::rowsRemoved, this, forget),
        connect(m, &M::rowsAboutToBeMoved, this, forget),       connect(m, &M::rowsMoved, this, forget),
        connect(m, &M::columnsAboutToBeInserted, this, forget), connect(m, &M::columnsInserted, this, forget),
        connect(m, &M::columnsAboutToBeRemoved, this, forget),  connect(m, &M::columnsRemoved, this, forget),
        connect(m, &M::columnsAboutToBeMoved, this, forget),    connect(m, &M::columnsMoved, this, forget),
        connect(m, &M::layoutAboutToBeChanged, this, forget),   connect(m, &M::layoutChanged, this, forget),
        connect(m, &M::modelAboutToBeReset, this, forget),      connect(m, &M::modelReset, this, forget),
    };
}

void RowSelectionModel::select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command)
{
    select(QItemSelection(index, index), command);
}

void RowSelectionModel::select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command)
{
    std::optional<Kept> next = kept_ ? Following(*kept_, selection, command) : std::nullopt;
    // The rows after the command stand once Qt has changed the selection,
    // which it does before it signals the change.
    kept_ = std::move(next);
    const bool outer = selecting_;
    selecting_ = kept_.has_value();
    QItemSelectionModel::select(selection, command);
    selecting_ = outer;
}

std::optional<RowSelectionModel::Kept> RowSelectionModel::Following(const Kept& before, const QItemSelection& selection,
                                                                    QItemSelectionModel::SelectionFlags command) const
{
    if (command == NoUpdate)
        return before;
    // A current selection replaces the one before it, which the rows kept
    // cannot take back out; toggled and column-wise selections need the
    // rows' every cell.
    if (command & (Current | Toggle | Columns))
        return std::nullopt;
    const bool clear = command & Clear, add = command & Select, take = command & Deselect;
    const QAbstractItemModel* m = model();
    if (!m || (add && take) || m->rowCount() != before.rowCount || m->columnCount() != before.columnCount)
        return std::nullopt;
    const int lastColumn = before.columnCount - 1;
    std::vector<std::pair<int, int>> spans;
    if (add || take) {
        for (const QItemSelectionRange& range : selection) {
            const int first = range.top(), last = range.bottom();
            // Qt leaves out a range that is not valid. One widened to its rows
            // needs only rows that are, and takes them either way round.
            const bool rowsValid = first >= 0 && last >= 0 && first < before.rowCount && last < before.rowCount;
            if (command & Rows ? !rowsValid : !range.isValid())
                continue;
            const int top = std::min(first, last), bottom = std::max(first, last);
            if (range.model() != m || range.parent().isValid())
                return std::nullopt;
            // A row selected in part may be whole with the cells selected
            // before; any cell deselected leaves its row in part at most.
            if (add && !(command & Rows) && !(range.left() == 0 && range.right() >= lastColumn))
                return std::nullopt;
            spans.emplace_back(top, bottom);
        }
    }
    std::sort(spans.begin(), spans.end());
    // The rows each span adds, then listed at once: a Select All of a large
    // list lists every row while the key pressed after it waits.
    std::vector<std::pair<int, int>> runs;  // first row, count
    std::size_t count = 0;
    int next = 0;  // first row not yet listed
    for (const auto& [top, bottom] : spans) {
        const int from = std::max(top, next);
        if (bottom >= from) {
            runs.emplace_back(from, bottom - from + 1);
            count += static_cast<std::size_t>(bottom - from + 1);
        }
        next = std::max(next, bottom + 1);
    }
    std::vector<int> changed(count);
    auto at = changed.begin();
    for (const auto& [from, n] : runs) {
        std::iota(at, at + n, from);
        at += n;
    }
    Kept after{{}, before.rowCount, before.columnCount};
    const std::vector<int> none;
    const std::vector<int>& kept = clear ? none : before.rows;
    if (add && kept.empty()) {
        after.rows = std::move(changed);
    } else if (add) {
        after.rows.reserve(kept.size() + changed.size());
        std::set_union(kept.begin(), kept.end(), changed.begin(), changed.end(), std::back_inserter(after.rows));
    } else if (take)
        std::set_difference(kept.begin(), kept.end(), changed.begin(), changed.end(), std::back_inserter(after.rows));
    else
        after.rows = kept;
    return after;
}

void RowSelectionModel::clear()
{
    Forget();
    QItemSelectionModel::clear();
}

void RowSelectionModel::reset()
{
    // Qt's reset says nothing of it.
    Forget();
    QItemSelectionModel::reset();
}

std::vector<int> RowSelectionModel::SelectedRows() const
{
    const QAbstractItemModel* m = model();
    if (!m)
        return {};
    const int rowCount = m->rowCount();
    const int columnCount = m->columnCount();
    if (!kept_ || kept_->rowCount != rowCount || kept_->columnCount != columnCount)
        kept_ = Kept{WalkSelectedRows(this), rowCount, columnCount};
    return kept_->rows;
}

void KeepSelectedRows(QAbstractItemView* list)
{
    const QPointer<QItemSelectionModel> made = list->selectionModel();
    if (!list->model() || dynamic_cast<RowSelectionModel*>(made.data()))
        return;
    auto* keeping = new RowSelectionModel(list->model(), list);
    // As with the one Qt makes: it does not outlive its model.
    QObject::connect(list->model(), &QObject::destroyed, keeping, &QObject::deleteLater);
    list->setSelectionModel(keeping);
    // The one the list made for itself would stay until the model goes.
    if (made && made->parent() == list)
        made->deleteLater();
}
