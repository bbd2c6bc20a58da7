#pragma once
// The rows of a collection's specimen list. Column 0 shows the row's colour
// swatch, the last column holds the row's index into the window's specimen
// array (so rows can be sorted and moved without touching the array), the
// columns between hold text. Sized for tens of thousands of rows: the view
// asks only for the rows it shows.
#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>

#include <functional>
#include <vector>

class SpecimenListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit SpecimenListModel(QObject* parent = nullptr);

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

    // Appends a row with the identifier in column 1 and the array index in
    // the last column; returns the new row's number.
    int AddRow(const QString& id1, int64_t specIndex, const QColor& swatch = QColor());
    void RemoveRow(int row);
    void RemoveAllRows();
    QString Cell(int row, int column) const;
    void SetCell(int row, int column, const QString& text);
    QColor Swatch(int row) const;
    void SetSwatch(int row, const QColor& color);
    // The index into the specimen array held by the row's last cell; -1 when
    // the row does not exist or its cell holds no index.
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

private:
    struct Row {
        std::vector<QString> Cells;
        QColor Swatch;
    };
    QStringList headings_;
    std::vector<Row> rows_;
};
