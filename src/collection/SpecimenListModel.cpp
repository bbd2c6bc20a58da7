#include "collection/SpecimenListModel.h"

#include "common/NumberFormat.h"

#include <QMimeData>

#include <algorithm>
#include <numeric>

const char* const SpecimenListModel::RowsMimeType = "application/x-vantorel-list-rows";

SpecimenListModel::SpecimenListModel(QObject* parent) : QAbstractTableModel(parent)
{
    headings_ = {QStringLiteral(" "), QStringLiteral("ID1"), QString()};
}

int SpecimenListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SpecimenListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant SpecimenListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const Row& r = rows_[static_cast<std::size_t>(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return c > 0 && c < static_cast<int>(r.Cells.size()) ? r.Cells[static_cast<std::size_t>(c)] : QString();
    case Qt::BackgroundRole:
        if (c == 0 && r.Swatch.isValid())
            return r.Swatch;
        // Alternate rows white and light grey.
        return (index.row() % 2 == 0) ? QColor(255, 255, 255) : QColor(248, 248, 248);
    default:
        return {};
    }
}

QVariant SpecimenListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < headings_.size())
        return headings_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags SpecimenListModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::ItemIsDropEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled;
}

QString SpecimenListModel::Heading(int column) const
{
    return column >= 0 && column < headings_.size() ? headings_[column] : QString();
}

void SpecimenListModel::SetHeading(int column, const QString& text)
{
    if (column < 0 || column >= headings_.size())
        return;
    headings_[column] = text;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void SpecimenListModel::SetColumnCount(int count)
{
    count = std::max(count, 0);
    const int old = static_cast<int>(headings_.size());
    if (count == old)
        return;
    if (count > old) {
        beginInsertColumns(QModelIndex(), old, count - 1);
        while (headings_.size() < count)
            headings_.append(QString());
        for (Row& r : rows_)
            r.Cells.resize(static_cast<std::size_t>(count));
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, old - 1);
        headings_ = headings_.mid(0, count);
        for (Row& r : rows_)
            r.Cells.resize(static_cast<std::size_t>(count));
        endRemoveColumns();
    }
}

int SpecimenListModel::AddRow(const QString& id1, int64_t specIndex, const QColor& swatch)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    Row r;
    r.Cells.resize(static_cast<std::size_t>(std::max<qsizetype>(headings_.size(), 2)));
    r.Cells[1] = id1;
    r.Cells.back() = QString::number(specIndex);
    r.Swatch = swatch;
    rows_.push_back(std::move(r));
    endInsertRows();
    return row;
}

void SpecimenListModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    rows_.erase(rows_.begin() + row);
    endRemoveRows();
}

void SpecimenListModel::RemoveAllRows()
{
    beginResetModel();
    rows_.clear();
    endResetModel();
}

QString SpecimenListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0)
        return {};
    const Row& r = rows_[static_cast<std::size_t>(row)];
    return column < static_cast<int>(r.Cells.size()) ? r.Cells[static_cast<std::size_t>(column)] : QString();
}

void SpecimenListModel::SetCell(int row, int column, const QString& text)
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return;
    Row& r = rows_[static_cast<std::size_t>(row)];
    if (static_cast<int>(r.Cells.size()) <= column)
        r.Cells.resize(static_cast<std::size_t>(column) + 1);
    r.Cells[static_cast<std::size_t>(column)] = text;
    emit dataChanged(index(row, column), index(row, column));
}

QColor SpecimenListModel::Swatch(int row) const
{
    return row >= 0 && row < rowCount() ? rows_[static_cast<std::size_t>(row)].Swatch : QColor();
}

void SpecimenListModel::SetSwatch(int row, const QColor& color)
{
    if (row < 0 || row >= rowCount())
        return;
    rows_[static_cast<std::size_t>(row)].Swatch = color;
    emit dataChanged(index(row, 0), index(row, 0));
}

int64_t SpecimenListModel::SpecIndex(int row) const
{
    const QString cell = Cell(row, columnCount() - 1);
    if (cell.isEmpty())
        return -1;
    bool ok = false;
    const qlonglong v = cell.toLongLong(&ok);
    return ok ? v : -1;
}

void SpecimenListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || rows_.empty())
        return;
    const bool numeric = NumericColumn && NumericColumn(column);
    const auto c = static_cast<std::size_t>(column);
    auto text = [c](const Row& r) { return c < r.Cells.size() ? r.Cells[c] : QString(); };
    auto less = [&](const Row& a, const Row& b) {
        if (numeric)
            // Cells are written with the start-up decimal separator.
            return ValLocal(text(a).toStdString()) < ValLocal(text(b).toStdString());
        return QString::compare(text(a), text(b), Qt::CaseInsensitive) < 0;
    };
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList before = persistentIndexList();
    std::vector<int> order_(rows_.size());
    std::iota(order_.begin(), order_.end(), 0);
    std::stable_sort(order_.begin(), order_.end(), [&](int x, int y) {
        const Row& a = rows_[static_cast<std::size_t>(x)];
        const Row& b = rows_[static_cast<std::size_t>(y)];
        return order == Qt::AscendingOrder ? less(a, b) : less(b, a);
    });
    std::vector<int> newRowOf(rows_.size());
    std::vector<Row> sorted;
    sorted.reserve(rows_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) {
        newRowOf[static_cast<std::size_t>(order_[i])] = static_cast<int>(i);
        sorted.push_back(std::move(rows_[static_cast<std::size_t>(order_[i])]));
    }
    rows_ = std::move(sorted);
    QModelIndexList after;
    for (const QModelIndex& idx : before)
        after.append(index(newRowOf[static_cast<std::size_t>(idx.row())], idx.column()));
    changePersistentIndexList(before, after);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SpecimenListModel::Reorder(const std::vector<int>& order)
{
    if (order.size() != rows_.size())
        return;
    beginResetModel();
    std::vector<Row> moved;
    moved.reserve(rows_.size());
    for (int old : order)
        moved.push_back(rows_.at(static_cast<std::size_t>(old)));
    rows_ = std::move(moved);
    endResetModel();
}

void SpecimenListModel::MoveRows(std::vector<int> rows, int destination)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(), [this](int r) { return r < 0 || r >= rowCount(); }),
               rows.end());
    if (rows.empty())
        return;
    destination = std::clamp(destination, 0, rowCount());
    std::vector<int> order;
    std::vector<bool> moving(rows_.size(), false);
    for (int r : rows)
        moving[static_cast<std::size_t>(r)] = true;
    for (int r = 0; r <= rowCount(); ++r) {
        if (r == destination)
            order.insert(order.end(), rows.begin(), rows.end());
        if (r < rowCount() && !moving[static_cast<std::size_t>(r)])
            order.push_back(r);
    }
    Reorder(order);
}

Qt::DropActions SpecimenListModel::supportedDropActions() const { return Qt::CopyAction | Qt::MoveAction; }
Qt::DropActions SpecimenListModel::supportedDragActions() const { return Qt::CopyAction | Qt::MoveAction; }

QStringList SpecimenListModel::mimeTypes() const
{
    return {QStringLiteral("text/plain"), QString::fromLatin1(RowsMimeType)};
}

QMimeData* SpecimenListModel::mimeData(const QModelIndexList& indexes) const
{
    std::vector<int> rows;
    if (SelectedRows)
        rows = SelectedRows();
    else
        for (const QModelIndex& idx : indexes)
            rows.push_back(idx.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    // The drag's text: the rows' specimen indices, top row first, TAB-separated.
    QStringList specIndices, rowNumbers;
    for (int r : rows) {
        specIndices << Cell(r, columnCount() - 1);
        rowNumbers << QString::number(r);
    }
    auto* mime = new QMimeData;
    mime->setText(specIndices.join(QLatin1Char('\t')));
    // Which model the rows came from, so a drop can tell a move within the list.
    const QString owner = QString::number(reinterpret_cast<quintptr>(this));
    mime->setData(QString::fromLatin1(RowsMimeType), (owner + QLatin1Char(';') + rowNumbers.join(QLatin1Char(','))).toUtf8());
    return mime;
}

bool SpecimenListModel::canDropMimeData(const QMimeData* data, Qt::DropAction, int, int, const QModelIndex&) const
{
    return data && (data->hasText() || data->hasFormat(QString::fromLatin1(RowsMimeType)));
}

bool SpecimenListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    if (!data)
        return false;
    const QByteArray own = data->data(QString::fromLatin1(RowsMimeType));
    const QString owner = QString::number(reinterpret_cast<quintptr>(this));
    if (!own.isEmpty()) {
        const QString s = QString::fromUtf8(own);
        const int semi = s.indexOf(QLatin1Char(';'));
        if (semi > 0 && s.left(semi) == owner) {
            int dest = row;
            if (dest < 0)
                dest = parent.isValid() ? parent.row() : rowCount();
            if (DragReorderRows && DragReorderRows())
                return false;
            std::vector<int> rows;
            for (const QString& part : s.mid(semi + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                rows.push_back(part.toInt());
            MoveRows(rows, dest);
            // The view must not remove the dragged rows as after a move out.
            return false;
        }
    }
    if (data->hasText() && DropText)
        DropText(data->text());
    return false;
}
