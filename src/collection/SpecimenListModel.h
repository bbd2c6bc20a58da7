#pragma once
// The rows of a collection's specimen list, over the rows of its core
// CollectionModel. Over a CollectionSession the list follows the session's
// notices, and its own row moves (a sort, a drag) go through the session. Column 0 shows the row's colour swatch, the last column
// reads the row's index into the specimen array (held as the row's item data,
// SpecIndexRole, and shown in digits), the columns between hold the texts last
// filled in. Sized for tens of thousands of rows: the view asks only for the
// rows it shows.
#include "collection/CollectionSession.h"
#include "collection/ListColumns.h"
#include "colour/MonitorProfile.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CollectionModel;
struct CollectionViewSettings;

class SpecimenListModel : public QAbstractTableModel, private CollectionListener {
    Q_OBJECT
public:
    // Rows kept by the list itself.
    SpecimenListModel(CollectionModel& collection, QObject* parent = nullptr);
    // The rows of an open collection.
    SpecimenListModel(CollectionSession& session, QObject* parent = nullptr);
    ~SpecimenListModel() override;

    // Item data of every cell: the row's index into the specimen array (qint64).
    static constexpr int SpecIndexRole = Qt::UserRole + 1;

    // Mime type of rows dragged within the list (their row numbers).
    static const char* const RowsMimeType;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    void sort(int column, Qt::SortOrder order) override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

    // Headings; their number is the column count.
    QStringList Headings() const { return headings_; }
    QString Heading(int column) const;
    void SetHeading(int column, const QString& text);
    // Changes the column count; new columns are empty, removed ones dropped.
    void SetColumnCount(int count);

    // Appends a row for entry specIndex with the identifier in column 1;
    // returns the new row's number.
    int AddRow(const QString& id1, int64_t specIndex, const QColor& swatch = QColor());
    void RemoveRow(int row);
    void RemoveAllRows();
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QColor Swatch(int row) const;
    void SetSwatch(int row, const QColor& color);
    // Sets the swatches of rows first to last in one change of the list;
    // a row for which colorOf gives no colour keeps its swatch.
    void SetSwatches(int first, int last, const std::function<std::optional<QColor>(int row)>& colorOf);
    // Rows first to last take their specimens' swatches under `monitor`, each
    // worked out when the row is first shown or asked for (of 10,000 rows a
    // list shows a few dozen); a row without a specimen keeps its swatch.
    void SetSwatchesWhenShown(int first, int last, const MonitorProfile& monitor);
    // Works out every swatch still to be worked out: before the specimens'
    // values change, so each row shows what it would have shown at once.
    void SettleSwatches();
    // The index into the specimen array the row stands for; -1 when the row
    // does not exist.
    int64_t SpecIndex(int row) const;
    // Moves rows to stand before `destination` (a row of the list as it was),
    // keeping their order.
    void MoveRows(std::vector<int> rows, int destination);
    // Puts the rows into the given order (order[i] is the old row of new row i).
    void Reorder(const std::vector<int>& order);

    // Column c compares as numbers when this answers true.
    std::function<bool(int)> NumericColumn;
    // Rows of the list, selected rows, for building a drag's index text.
    std::function<std::vector<int>()> SelectedRows;
    // Called before rows dragged within the list are moved; the move happens
    // unless it returns true.
    std::function<bool()> DragReorderRows;
    // Called with the text of a drop that comes from elsewhere.
    std::function<void(const QString&)> DropText;

    // Builds the quantity columns (2 to the one before the index) of rows
    // first to last from each row's specimen, as their headings name them:
    // each row when it is first shown or asked for, so that a column of
    // 100,000 rows computes its quantity for the few dozen shown (a sort
    // asks for every row).
    void FillColumns(int first, int last, const CollectionViewSettings& view);
    // Fills every row's columns still to be filled: before the specimens'
    // values change, so each row shows what it would have shown at once.
    void SettleColumns();
    // Swatches and columns settled before the values of `rows` (all where
    // null) change.
    void SpecimensAboutToChange(const std::vector<int64_t>* rows) override;
    // Whether every row's columns are filled again after a change of every
    // specimen's values (a recalculation), so that none need be settled first.
    std::function<bool()> RefilledAfterChange;

    // Removes rows (row numbers) in one change of the list.
    void RemoveRows(const std::vector<int>& rows);

private:
    void RowsAboutToBeAdded(int64_t first, int64_t count) override;
    void RowsAdded(int64_t first, int64_t count) override;
    void RowsAboutToBeRemoved(const std::vector<int64_t>& rows) override;
    void RowsRemoved(const std::vector<int64_t>& rows) override;
    void RowsAboutToBeReordered() override;
    void RowsReordered() override;
    void RowChanged(int64_t row) override;


    // A change of the rows' order that views follow row by row: their
    // selection and current row move with the rows. newRowOf[old row] gives
    // a row's new place; without it a row is found again by its specimen's
    // index, which no two rows of a collection share.
    void BeginRowOrderChange();
    void EndRowOrderChange(const std::vector<int>& newRowOf = {});

    // The text a row holds for a column (the index column aside): its cell,
    // or its specimen's Id1 where it shows that; none beyond its cells.
    std::optional<std::string_view> CellText(CollectionRow& r, int column) const;
    // The row's cells for writing, those it shows made first.
    std::vector<std::string>& HeldCells(CollectionRow& r) const;
    static inline const std::string kNoText;
    // Works out the row's swatch if it is still to be worked out.
    void MakeSwatch(CollectionRow& r) const;
    // Fills the row's columns if they are still to be filled.
    void MakeColumns(CollectionRow& r) const;
    // The number the text column `column` of a row still to be filled would
    // get reads back as, where it gets one, without filling the row or
    // making the text: a sort's key.
    std::optional<double> DueKey(const CollectionRow& r, int column) const;

    // The columns and view of the rows whose columns are still to be filled.
    struct DueColumns {
        std::vector<ListColumn> Columns;
        CollectionViewSettings View;
    };

    CollectionModel& collection_;
    CollectionSession* session_ = nullptr;
    QStringList headings_;
    QModelIndexList movingIndexes_;     // persistent indexes during an order change
    std::vector<int64_t> movingSpecs_;  // and the specimen indices of their rows
    // The monitor of the swatches still to be worked out, while any are.
    std::optional<MonitorProfile> swatchMonitor_;
    std::optional<DueColumns> dueColumns_;
};
