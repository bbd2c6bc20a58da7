#include "collection/SpecimenListModel.h"

#include "collection/CollectionModel.h"
#include "collection/ListColumns.h"
#include "collection/ViewSettings.h"
#include "specimen/ColorSwatch.h"
#include "specimen/Specimen.h"

#include "common/NumberFormat.h"
#include "common/ParallelFor.h"
#include "ui/ShownText.h"
#include "ui/TextDrop.h"

#include <QMimeData>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <memory>
#include <numeric>
#include <optional>
#include <utility>
#include "ui/QtText.h"

const char* const SpecimenListModel::RowsMimeType = kDragRowsMimeType;

namespace {

// The rows in the order of their keys, rows of equal keys in the order they
// stand (as a stable sort by the keys gives them): a radix sort of the keys'
// bits made to order as the numbers do, 11 of them a pass, each pass that
// would move nothing skipped. The keys are set side by side (each row by one
// thread) into room left unwritten until then: 100,000 rows' room is fresh
// pages that zeroing would only touch once more.
class KeyOrder {
public:
    KeyOrder(std::size_t rows, bool descending) : n_(rows), descending_(descending), from_(new Keyed[rows]) {}

    // -0 and 0 are one key; a key is never a NaN (none reads back as one).
    void Set(std::size_t row, double key)
    {
        auto bits = std::bit_cast<uint64_t>(key + 0.0);
        bits = (bits & kSign) ? ~bits : bits | kSign;
        from_[row] = {descending_ ? ~bits : bits, static_cast<int64_t>(row)};
    }

    // Every row's key set: the rows in their keys' order.
    std::vector<int64_t> Rows()
    {
        // On the heap: a stack grown by 100 KB stays so.
        const auto held = std::make_unique<Counts>();
        Counts& counts = *held;
        for (std::size_t r = 0; r < n_; ++r) {
            const uint64_t bits = from_[r].Bits;
            for (int p = 0; p < kPasses; ++p)
                ++counts[static_cast<std::size_t>(p)][(bits >> (p * kBits)) & (kDigits - 1)];
        }
        std::vector<int> moving;
        for (int p = 0; p < kPasses; ++p) {
            const auto& count = counts[static_cast<std::size_t>(p)];
            if (std::find(count.begin(), count.end(), n_) == count.end())
                moving.push_back(p);
        }
        std::vector<int64_t> rows;
        rows.reserve(n_);
        if (!moving.empty()) {
            to_.reset(new Keyed[n_]);
            // Keys shown with a few digits differ within their highest bits:
            // the passes over those alone, kept where they leave every key in
            // order (rows of one key stay as they stood, as in any pass).
            // Otherwise the rows go back where they stood for every pass.
            if (moving.size() > 2) {
                Passes(counts, std::vector<int>(moving.end() - 2, moving.end()));
                bool ordered = true;
                for (std::size_t r = 1; r < n_; ++r)
                    ordered &= from_[r - 1].Bits <= from_[r].Bits;
                if (!ordered) {
                    for (std::size_t r = 0; r < n_; ++r)
                        to_[static_cast<std::size_t>(from_[r].Row)] = from_[r];
                    from_.swap(to_);
                    Passes(counts, moving);
                }
            } else {
                Passes(counts, moving);
            }
        }
        for (std::size_t r = 0; r < n_; ++r)
            rows.push_back(from_[r].Row);
        return rows;
    }

private:
    static constexpr int kBits = 11;
    static constexpr int kPasses = (64 + kBits - 1) / kBits;
    static constexpr std::size_t kDigits = std::size_t{1} << kBits;
    static constexpr uint64_t kSign = uint64_t{1} << 63;
    struct Keyed {
        uint64_t Bits;
        int64_t Row;
    };
    using Counts = std::array<std::array<std::size_t, kDigits>, kPasses>;

    // The keys placed by the digits of `passes`, lowest first.
    void Passes(const Counts& counts, const std::vector<int>& passes)
    {
        for (const int p : passes) {
            std::array<std::size_t, kDigits> at;
            std::size_t next = 0;
            for (std::size_t d = 0; d < kDigits; ++d)
                at[d] = std::exchange(next, next + counts[static_cast<std::size_t>(p)][d]);
            for (std::size_t r = 0; r < n_; ++r) {
                const Keyed& k = from_[r];
                to_[at[(k.Bits >> (p * kBits)) & (kDigits - 1)]++] = k;
            }
            from_.swap(to_);
        }
    }

    std::size_t n_;
    bool descending_;
    std::unique_ptr<Keyed[]> from_, to_;
};

} // namespace

std::optional<std::string_view> SpecimenListModel::CellText(CollectionRow& r, int column) const
{
    if (column >= 2)
        MakeColumns(r);
    if (!r.ShowsId1) {
        if (column >= 0 && column < static_cast<int>(r.Cells.size()))
            return std::string_view(r.Cells[static_cast<std::size_t>(column)]);
        return std::nullopt;
    }
    if (column != 1)
        return column == 0 ? std::optional<std::string_view>(kNoText) : std::nullopt;
    const Specimen* s = collection_.At(r.Index);
    return s ? s->Id1.view() : std::string_view(kNoText);
}

std::vector<std::string>& SpecimenListModel::HeldCells(CollectionRow& r) const
{
    // A cell written keeps the row's other cells as they were to be shown.
    MakeColumns(r);
    if (r.ShowsId1) {
        const Specimen* s = collection_.At(r.Index);
        r.Cells.assign(2, std::string());
        if (s)
            r.Cells[1] = s->Id1;
        r.ShowsId1 = false;
    }
    return r.Cells.Held();
}

SpecimenListModel::SpecimenListModel(CollectionModel& collection, QObject* parent)
    : QAbstractTableModel(parent), collection_(collection)
{
    headings_ = {QStringLiteral(" "), QStringLiteral("ID1"), QString()};
}

SpecimenListModel::SpecimenListModel(CollectionSession& session, QObject* parent)
    : SpecimenListModel(session.Model(), parent)
{
    session_ = &session;
    session.AddListener(this);
}

SpecimenListModel::~SpecimenListModel()
{
    if (session_)
        session_->RemoveListener(this);
}

void SpecimenListModel::RowsAboutToBeAdded(int64_t first, int64_t count)
{
    beginInsertRows(QModelIndex(), static_cast<int>(first), static_cast<int>(first + count - 1));
}

void SpecimenListModel::RowsAdded(int64_t first, int64_t count)
{
    // A new row shows its specimen's identifier until its columns are filled.
    for (int64_t row = first; row < first + count; ++row) {
        CollectionRow& r = collection_.Rows[static_cast<std::size_t>(row)];
        r.Cells.clear();
        r.ShowsId1 = true;
    }
    endInsertRows();
}

void SpecimenListModel::RowsAboutToBeRemoved(const std::vector<int64_t>&) { beginResetModel(); }
void SpecimenListModel::RowsRemoved(const std::vector<int64_t>&) { endResetModel(); }

void SpecimenListModel::RowsAboutToBeReordered() { BeginRowOrderChange(); }
void SpecimenListModel::RowsReordered() { EndRowOrderChange(); }

void SpecimenListModel::BeginRowOrderChange()
{
    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    movingIndexes_ = persistentIndexList();
    movingSpecs_.clear();
    movingSpecs_.reserve(static_cast<std::size_t>(movingIndexes_.size()));
    for (const QModelIndex& idx : movingIndexes_)
        movingSpecs_.push_back(SpecIndex(idx.row()));
}

void SpecimenListModel::EndRowOrderChange(const std::vector<int>& newRowOf)
{
    // Without the new rows, each persistent index finds its specimen's first
    // row: the few moving specimens are looked up as the rows are passed,
    // rather than every row entered in a table.
    std::vector<int> rowOfMoving;
    if (newRowOf.empty() && !movingIndexes_.isEmpty()) {
        std::vector<std::pair<int64_t, std::size_t>> bySpec;
        bySpec.reserve(movingSpecs_.size());
        for (std::size_t i = 0; i < movingSpecs_.size(); ++i)
            bySpec.emplace_back(movingSpecs_[i], i);
        std::sort(bySpec.begin(), bySpec.end());
        rowOfMoving.assign(movingSpecs_.size(), -1);
        for (int r = 0; r < rowCount(); ++r) {
            const int64_t spec = SpecIndex(r);
            auto it = std::lower_bound(bySpec.begin(), bySpec.end(), std::pair<int64_t, std::size_t>{spec, 0});
            for (; it != bySpec.end() && it->first == spec; ++it)
                if (rowOfMoving[it->second] < 0)
                    rowOfMoving[it->second] = r;
        }
    }
    QModelIndexList after;
    after.reserve(movingIndexes_.size());
    for (qsizetype i = 0; i < movingIndexes_.size(); ++i) {
        const QModelIndex& idx = movingIndexes_[i];
        int row = -1;
        if (!newRowOf.empty()) {
            if (idx.row() < static_cast<int>(newRowOf.size()))
                row = newRowOf[static_cast<std::size_t>(idx.row())];
        } else {
            row = rowOfMoving[static_cast<std::size_t>(i)];
        }
        after.append(row >= 0 ? index(row, idx.column()) : QModelIndex());
    }
    changePersistentIndexList(movingIndexes_, after);
    movingIndexes_.clear();
    movingSpecs_.clear();
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void SpecimenListModel::RowChanged(int64_t row)
{
    CollectionRow& r = collection_.Rows[static_cast<std::size_t>(row)];
    if (const Specimen* s = collection_.At(r.Index); s && !r.ShowsId1) {
        if (r.Cells.size() < 2)
            r.Cells.resize(2);
        r.Cells[1] = s->Id1;
    }
    emit dataChanged(index(static_cast<int>(row), 0), index(static_cast<int>(row), columnCount() - 1));
}

int SpecimenListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(collection_.Rows.size());
}

int SpecimenListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size());
}

QVariant SpecimenListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    CollectionRow& r = collection_.Rows[static_cast<std::size_t>(index.row())];
    const int c = index.column();
    switch (role) {
    case Qt::DisplayRole:
        // The view measures what it shows: only the shown part of a long text.
        if (c <= 0)
            return QString();
        if (c == columnCount() - 1)
            return Cell(index.row(), c);
        if (const std::optional<std::string_view> text = CellText(r, c))
            return ShownText(*text);
        return QString();
    case Qt::EditRole:
        return c > 0 ? Cell(index.row(), c) : QString();
    case SpecIndexRole:
        return QVariant::fromValue<qint64>(r.Index);
    case Qt::BackgroundRole:
        if (c == 0)
            MakeSwatch(collection_.Rows[static_cast<std::size_t>(index.row())]);
        if (c == 0 && r.HasSwatch)
            return QColor(r.Swatch.r, r.Swatch.g, r.Swatch.b);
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
    // The texts stored per row never include the index column, which is
    // always the last one: cells of columns that go are dropped, new ones are empty.
    const auto kept = static_cast<std::size_t>(std::max(count - 1, 0));
    if (count > old) {
        beginInsertColumns(QModelIndex(), old, count - 1);
        while (headings_.size() < count)
            headings_.append(QString());
        endInsertColumns();
    } else {
        beginRemoveColumns(QModelIndex(), count, old - 1);
        headings_ = headings_.mid(0, count);
        // Rows still to be filled fill only the columns that stay.
        if (dueColumns_ && dueColumns_->Columns.size() + 2 > kept)
            dueColumns_->Columns.resize(kept > 2 ? kept - 2 : 0);
        for (CollectionRow& r : collection_.Rows) {
            // A row showing its Id1 loses it with column 1.
            if (r.ShowsId1 && kept < 2)
                HeldCells(r);
            if (r.Cells.size() > kept)
                r.Cells.resize(kept);
        }
        endRemoveColumns();
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, 0), index(rowCount() - 1, count - 1));
}

int SpecimenListModel::AddRow(const QString& id1, int64_t specIndex, const QColor& swatch)
{
    const int row = rowCount();
    beginInsertRows(QModelIndex(), row, row);
    collection_.AddRow(specIndex);
    CollectionRow& r = collection_.Rows.back();
    r.Cells.assign(2, std::string());
    r.Cells[1] = id1.toStdString();
    if (swatch.isValid()) {
        r.Swatch = Color::RGB(swatch.red(), swatch.green(), swatch.blue());
        r.HasSwatch = true;
    }
    endInsertRows();
    return row;
}

void SpecimenListModel::RemoveRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    if (session_) {
        session_->RemoveRows({row});
        return;
    }
    beginRemoveRows(QModelIndex(), row, row);
    collection_.RemoveRows({row});
    endRemoveRows();
}

void SpecimenListModel::RemoveRows(const std::vector<int>& rows)
{
    if (session_) {
        session_->RemoveRows(std::vector<int64_t>(rows.begin(), rows.end()));
        return;
    }
    beginResetModel();
    collection_.RemoveRows(std::vector<int64_t>(rows.begin(), rows.end()));
    endResetModel();
}

void SpecimenListModel::RemoveAllRows()
{
    if (session_) {
        std::vector<int64_t> all(static_cast<std::size_t>(rowCount()));
        std::iota(all.begin(), all.end(), 0);
        session_->RemoveRows(std::move(all));
        return;
    }
    beginResetModel();
    collection_.RemoveAllRows();
    endResetModel();
}

QString SpecimenListModel::Cell(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount())
        return {};
    CollectionRow& r = collection_.Rows[static_cast<std::size_t>(row)];
    if (column == columnCount() - 1)
        return QString::number(r.Index);
    const std::optional<std::string_view> text = CellText(r, column);
    return text ? QString::fromUtf8(text->data(), static_cast<qsizetype>(text->size())) : QString();
}

void SpecimenListModel::SetCell(int row, int column, const QString& text)
{
    // The last column shows the row's index, which no text replaces.
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() - 1)
        return;
    std::vector<std::string>& cells = HeldCells(collection_.Rows[static_cast<std::size_t>(row)]);
    if (static_cast<int>(cells.size()) <= column)
        cells.resize(static_cast<std::size_t>(column) + 1);
    cells[static_cast<std::size_t>(column)] = text.toStdString();
    emit dataChanged(index(row, column), index(row, column));
}

QColor SpecimenListModel::Swatch(int row) const
{
    if (row < 0 || row >= rowCount())
        return QColor();
    CollectionRow& r = collection_.Rows[static_cast<std::size_t>(row)];
    MakeSwatch(r);
    return r.HasSwatch ? QColor(r.Swatch.r, r.Swatch.g, r.Swatch.b) : QColor();
}

void SpecimenListModel::SetSwatch(int row, const QColor& color)
{
    if (row < 0 || row >= rowCount())
        return;
    SetSwatches(row, row, [&color](int) { return std::optional<QColor>(color); });
}

void SpecimenListModel::SetSwatches(int first, int last, const std::function<std::optional<QColor>(int row)>& colorOf)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    for (int row = first; row <= last; ++row) {
        const std::optional<QColor> color = colorOf(row);
        if (!color)
            continue;
        CollectionRow& r = collection_.Rows[static_cast<std::size_t>(row)];
        r.SwatchDue = false;
        r.HasSwatch = color->isValid();
        if (r.HasSwatch)
            r.Swatch = Color::RGB(color->red(), color->green(), color->blue());
    }
    emit dataChanged(index(first, 0), index(last, 0));
}

namespace {

// What a swatch is worked out from.
bool SameSwatchMonitor(const MonitorProfile& a, const MonitorProfile& b)
{
    return a.MonWhite == b.MonWhite && a.MonXYZtoRGB == b.MonXYZtoRGB && a.MonInvGamma == b.MonInvGamma;
}

} // namespace

void SpecimenListModel::SetSwatchesWhenShown(int first, int last, const MonitorProfile& monitor)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    // One monitor for all the rows still to be worked out.
    if (swatchMonitor_ && !SameSwatchMonitor(*swatchMonitor_, monitor))
        SettleSwatches();
    if (!swatchMonitor_)
        swatchMonitor_ = monitor;
    for (int row = first; row <= last; ++row)
        collection_.Rows[static_cast<std::size_t>(row)].SwatchDue = true;
    emit dataChanged(index(first, 0), index(last, 0));
}

void SpecimenListModel::MakeSwatch(CollectionRow& r) const
{
    if (!r.SwatchDue)
        return;
    r.SwatchDue = false;
    if (const Specimen* s = collection_.At(r.Index); s && swatchMonitor_) {
        const QColor color = SpecModule::ColorBoxColor(*s, *swatchMonitor_);
        r.HasSwatch = color.isValid();
        if (r.HasSwatch)
            r.Swatch = Color::RGB(color.red(), color.green(), color.blue());
    }
}

void SpecimenListModel::SettleSwatches()
{
    if (!swatchMonitor_)
        return;
    for (CollectionRow& r : collection_.Rows)
        MakeSwatch(r);
    swatchMonitor_.reset();
}

int64_t SpecimenListModel::SpecIndex(int row) const { return collection_.SpecIndex(row); }

void SpecimenListModel::FillColumns(int first, int last, const CollectionViewSettings& view)
{
    first = std::max(first, 0);
    last = std::min(last, rowCount() - 1);
    if (first > last)
        return;
    std::vector<std::string> headings;
    for (int c = 2; c <= columnCount() - 2; ++c)
        headings.push_back(Heading(c).toStdString());
    std::vector<ListColumn> columns = FindListColumns(headings);
    if (columns.empty())
        return;
    // Rows still to be filled under other columns or another view keep what
    // those would have shown.
    if (dueColumns_ && (dueColumns_->Columns != columns || !(dueColumns_->View == view))) {
        for (int row = 0; row < rowCount(); ++row)
            if (row < first || row > last)
                MakeColumns(collection_.Rows[static_cast<std::size_t>(row)]);
    }
    dueColumns_ = DueColumns{std::move(columns), view};
    for (int row = first; row <= last; ++row)
        collection_.Rows[static_cast<std::size_t>(row)].ColumnsDue = true;
    emit dataChanged(index(first, 2), index(last, std::max(columnCount() - 2, 2)));
}

void SpecimenListModel::MakeColumns(CollectionRow& r) const
{
    if (!r.ColumnsDue)
        return;
    r.ColumnsDue = false;
    const Specimen* s = collection_.At(r.Index);
    if (!s || !dueColumns_)
        return;
    std::vector<std::optional<std::string>> texts;
    FillColumnTexts(dueColumns_->Columns, *s, dueColumns_->View, texts);
    // A heading that names no quantity leaves its cell as it was.
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (!texts[i])
            continue;
        const std::size_t c = i + 2;
        std::vector<std::string>& cells = HeldCells(r);
        if (cells.size() <= c)
            cells.resize(c + 1);
        cells[c] = std::move(*texts[i]);
    }
}

void SpecimenListModel::SpecimensAboutToChange(const std::vector<int64_t>* rows)
{
    SettleSwatches();
    if (!dueColumns_)
        return;
    if (rows) {
        for (int64_t row : *rows)
            if (row >= 0 && row < rowCount())
                MakeColumns(collection_.Rows[static_cast<std::size_t>(row)]);
    } else if (!(RefilledAfterChange && RefilledAfterChange())) {
        SettleColumns();
    }
}

std::optional<double> SpecimenListModel::DueKey(const CollectionRow& r, int column) const
{
    if (!r.ColumnsDue || !dueColumns_ || column < 2)
        return std::nullopt;
    const auto at = static_cast<std::size_t>(column - 2);
    const Specimen* s = collection_.At(r.Index);
    if (!s || at >= dueColumns_->Columns.size())
        return std::nullopt;
    return ListColumnKey(dueColumns_->Columns[at], *s, dueColumns_->View);
}

void SpecimenListModel::SettleColumns()
{
    if (!dueColumns_)
        return;
    for (CollectionRow& r : collection_.Rows)
        MakeColumns(r);
    dueColumns_.reset();
}

void SpecimenListModel::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount() || rowCount() == 0)
        return;
    const bool numeric = NumericColumn && NumericColumn(column);
    const int rows = rowCount();
    const bool quantity = dueColumns_ && column >= 2 && column < columnCount() - 1;
    // A quantity column's rows still to be filled are filled for their keys:
    // the row's values they are computed from side by side first.
    if (quantity && !numeric) {
        std::vector<const Specimen*> due;
        for (const CollectionRow& r : collection_.Rows)
            if (r.ColumnsDue)
                due.push_back(collection_.At(r.Index));
        CompleteRowValues(due);
    }
    std::vector<QString> texts(numeric ? 0 : static_cast<std::size_t>(rows));
    std::optional<KeyOrder> keyed;
    if (numeric)
        keyed.emplace(static_cast<std::size_t>(rows), order != Qt::AscendingOrder);
    if (numeric && column == columnCount() - 1) {
        for (int r = 0; r < rows; ++r)
            keyed->Set(static_cast<std::size_t>(r), ValLocal(Cell(r, column).toStdString()));
    } else if (numeric) {
        // Cells are written with the start-up decimal separator. A row still
        // to be filled gives its key alone, computed side by side with the
        // others' (each row's values computed by the thread that reads them)
        // and the row left to be filled when shown; a filled row only reads
        // its cell. A row whose key needs its cells made is read afterwards.
        std::unique_ptr<uint8_t[]> later(new uint8_t[static_cast<std::size_t>(rows)]);
        const auto keys = [&](std::size_t begin, std::size_t end) {
            for (std::size_t r = begin; r < end; ++r) {
                CollectionRow& row = collection_.Rows[r];
                later[r] = 0;
                if (row.ColumnsDue && quantity) {
                    if (const std::optional<double> due = DueKey(row, column))
                        keyed->Set(r, *due);
                    else
                        later[r] = 1;
                } else if (row.ColumnsDue) {
                    later[r] = 1;
                } else {
                    const std::optional<std::string_view> text = CellText(row, column);
                    keyed->Set(r, text ? ValLocal(*text) : ValLocal(std::string_view()));
                }
            }
        };
        // Below this many rows, threads cost more than they save.
        constexpr std::size_t kAlone = 4096;
        if (static_cast<std::size_t>(rows) < kAlone)
            keys(0, static_cast<std::size_t>(rows));
        else
            ParallelFor(static_cast<std::size_t>(rows), 1024, keys);
        for (std::size_t r = 0; r < static_cast<std::size_t>(rows); ++r)
            if (later[r]) {
                const std::optional<std::string_view> text = CellText(collection_.Rows[r], column);
                keyed->Set(r, text ? ValLocal(*text) : ValLocal(std::string_view()));
            }
    } else {
        for (int r = 0; r < rows; ++r)
            texts[static_cast<std::size_t>(r)] = Cell(r, column);
    }
    std::vector<int64_t> oldRows;
    if (numeric) {
        oldRows = keyed->Rows();
    } else {
        oldRows.resize(static_cast<std::size_t>(rows));
        std::iota(oldRows.begin(), oldRows.end(), 0);
        std::stable_sort(oldRows.begin(), oldRows.end(), [&](int64_t x, int64_t y) {
            const auto less = [&](int64_t a, int64_t b) {
                return QString::compare(texts[static_cast<std::size_t>(a)], texts[static_cast<std::size_t>(b)],
                                        Qt::CaseInsensitive) < 0;
            };
            return order == Qt::AscendingOrder ? less(x, y) : less(y, x);
        });
    }
    if (session_) {
        // The session's notices carry the views' rows along.
        session_->Reorder(oldRows, false);
        return;
    }
    std::vector<int> newRowOf(static_cast<std::size_t>(rows));
    for (std::size_t i = 0; i < oldRows.size(); ++i)
        newRowOf[static_cast<std::size_t>(oldRows[i])] = static_cast<int>(i);
    BeginRowOrderChange();
    collection_.Reorder(oldRows);
    EndRowOrderChange(newRowOf);
}

void SpecimenListModel::Reorder(const std::vector<int>& order)
{
    if (order.size() != collection_.Rows.size())
        return;
    if (session_) {
        session_->Reorder(std::vector<int64_t>(order.begin(), order.end()));
        return;
    }
    BeginRowOrderChange();
    collection_.Reorder(std::vector<int64_t>(order.begin(), order.end()));
    EndRowOrderChange();
}

void SpecimenListModel::MoveRows(std::vector<int> rows, int destination)
{
    if (session_) {
        session_->MoveRows(std::vector<int64_t>(rows.begin(), rows.end()), destination);
        return;
    }
    BeginRowOrderChange();
    collection_.MoveRows(std::vector<int64_t>(rows.begin(), rows.end()), destination);
    EndRowOrderChange();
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
    return IsDragOfRows(data);
}

bool SpecimenListModel::dropMimeData(const QMimeData* data, Qt::DropAction, int row, int, const QModelIndex& parent)
{
    // Another program's text is let go unread: only rows are taken.
    if (!IsDragOfRows(data))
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
    if (DropText)
        DropText(data->text());
    return false;
}
