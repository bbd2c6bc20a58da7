#pragma once
// The rows of a flat list that are wholly selected, top to bottom, worked out
// from the selection's ranges: time in proportion to the ranges and the rows
// they hold, not to rows times ranges as asking row by row is.
#include <QItemSelectionModel>

#include <optional>
#include <vector>

class QAbstractItemView;

std::vector<int> SelectedRowsOf(const QItemSelectionModel* selection);

// Widens every range of the selection to all the columns of its rows, so a
// list that selects whole rows keeps them whole when it gains columns.
void SelectRowsWhole(QItemSelectionModel* selection);

// A selection model that keeps the rows SelectedRowsOf last found until the
// selection or the model's rows or columns change. Every reading of a large
// selection visits each range's two persistent indexes, several times over,
// and they lie wherever the heap had room when the selection was made: the
// readers of one state (the panels, the graphs, a command) need them visited
// once. Where rows are selected or deselected whole, or the selection
// cleared, the rows kept before give the rows after from the command's own
// ranges alone.
class RowSelectionModel : public QItemSelectionModel {
    Q_OBJECT
public:
    explicit RowSelectionModel(QAbstractItemModel* model, QObject* parent = nullptr);

    void select(const QModelIndex& index, QItemSelectionModel::SelectionFlags command) override;
    void select(const QItemSelection& selection, QItemSelectionModel::SelectionFlags command) override;
    void clear() override;
    void reset() override;

    // The selected rows, found again only after a change.
    std::vector<int> SelectedRows() const;

private:
    struct Kept {
        std::vector<int> rows;
        // Checked too, should the model change its shape without saying so.
        int rowCount = 0;
        int columnCount = 0;
    };

    void Forget()
    {
        kept_.reset();
        selecting_ = false;
    }
    void WatchModel();
    std::optional<Kept> Following(const Kept& before, const QItemSelection& selection,
                                  QItemSelectionModel::SelectionFlags command) const;

    mutable std::optional<Kept> kept_;
    // While Qt carries out a command whose rows are already kept, until it
    // signals the change: any other change after that forgets them.
    bool selecting_ = false;
    std::vector<QMetaObject::Connection> watching_;
};

// Gives `list` a RowSelectionModel over its model; called once its model is set.
void KeepSelectedRows(QAbstractItemView* list);
