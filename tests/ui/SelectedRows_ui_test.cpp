// The selected rows worked out from a selection's ranges agree with Qt's own
// row-by-row answer, whatever the ranges: whole rows, overlapping ranges,
// rows selected column by column, rows selected in part only; and a list's
// kept rows agree with it after every change of the selection or its rows.
#include "ui/SelectedRows.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// Gives Qt's answer in the form the tests compare. selectedRows() names a row once, by its cell in
// column 0, and only where every column of it is selected.
std::vector<int> QtRows(const QItemSelectionModel& selection)
{
    std::vector<int> rows;
    for (const QModelIndex& idx : selection.selectedRows())
        rows.push_back(idx.row());
    // Qt gives no order by row, and the vectors are compared element by element, so both sides
    // have to be ascending.
    std::sort(rows.begin(), rows.end());
    return rows;
}

// Corners are zero-based and inclusive, in the order of the braces: {6, 1, 8, 3} is rows 6 to 8,
// columns 1 to 3.
struct Range {
    int top, left, bottom, right;
};

TEST(SelectedRowsOf, AgreesWithQtForEveryShapeOfSelection)
{
    QStandardItemModel model(40, 4);
    QItemSelectionModel selection(&model);
    // The model has four columns, so a row counts only when the ranges together cover columns 0 to
    // 3 of it. In the seventh case row 7 has 1 to 3 from the first range and 0 from the second,
    // while rows 6 and 8 still lack column 0.
    const std::vector<std::vector<Range>> cases = {
        {},
        {{3, 0, 3, 3}},
        {{0, 0, 39, 3}},
        {{2, 0, 9, 3}, {5, 0, 12, 3}, {1, 0, 1, 3}},  // overlapping and out of order
        {{4, 0, 4, 1}, {4, 2, 4, 3}},                 // one row, two halves
        {{6, 1, 8, 3}},                               // in part only: no row
        {{6, 1, 8, 3}, {7, 0, 7, 0}, {10, 0, 11, 3}}, // completed for one row only
        {{0, 0, 0, 3}, {0, 0, 0, 3}},                 // the same row twice
    };
    for (std::size_t k = 0; k < cases.size(); ++k) {
        // append() keeps overlapping ranges side by side without merging them, so the doubled rows
        // really reach the selection model.
        QItemSelection s;
        for (const Range& r : cases[k])
            s.append(QItemSelectionRange(model.index(r.top, r.left), model.index(r.bottom, r.right)));
        selection.select(s, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection)) << "case " << k;
    }

    // Random ranges, many of them.
    std::mt19937 random(56);
    // The fixed seed gives the same ranges in every run, so a trial number in a failure can be
    // looked at again.
    for (int trial = 0; trial < 50; ++trial) {
        QItemSelection s;
        for (int n = 0; n < 12; ++n) {
            // Clipped to the last row: top 38 with 4 more rows would end at 42 and ends at 39.
            const int top = static_cast<int>(random() % 40), bottom = std::min(39, top + static_cast<int>(random() % 5));
            const int left = static_cast<int>(random() % 4), right = std::min(3, left + static_cast<int>(random() % 4));
            s.append(QItemSelectionRange(model.index(top, left), model.index(bottom, right)));
        }
        selection.select(s, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection)) << "trial " << trial;
    }
    // No selection model at all counts as no rows.
    EXPECT_TRUE(SelectedRowsOf(nullptr).empty());

    // Rows removed under a selection: its ranges shrink or go, and what is
    // left still agrees.
    QItemSelection before;
    // Removing rows 4 to 6 leaves 7 to 9 of the first range, now rows 4 to 6, and moves row 20 to
    // 17, which the next call removes. Columns 1 and 2 then take the whole last range with them.
    // Rows 4 to 6 remain.
    before.append(QItemSelectionRange(model.index(5, 0), model.index(9, 3)));
    before.append(QItemSelectionRange(model.index(20, 0), model.index(20, 3)));
    before.append(QItemSelectionRange(model.index(30, 1), model.index(31, 2)));
    selection.select(before, QItemSelectionModel::ClearAndSelect);
    model.removeRows(4, 3);
    model.removeRows(17, 1);
    model.removeColumns(1, 2);
    EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection));
    // Two empty answers would agree as well, so this makes sure that there was something to
    // compare.
    EXPECT_FALSE(SelectedRowsOf(&selection).empty());
}

TEST(SelectRowsWhole, RowsSelectedBeforeColumnsAreAddedAreSelectedAcrossThemAll)
{
    QStandardItemModel model(10, 3);
    QItemSelectionModel selection(&model);
    QItemSelection s;
    // Rows 1 to 3 come from two ranges sharing row 2, and row 8 has a single selected cell.
    for (const Range& r : std::vector<Range>{{1, 0, 2, 2}, {2, 0, 3, 2}, {6, 0, 6, 2}, {8, 1, 8, 1}})
        s.append(QItemSelectionRange(model.index(r.top, r.left), model.index(r.bottom, r.right)));
    selection.select(s, QItemSelectionModel::ClearAndSelect);
    model.insertColumns(3, 2);
    ASSERT_TRUE(SelectedRowsOf(&selection).empty());  // the ranges end at the old last column

    // One selected cell is enough for its row to be made whole, which is why row 8 is expected
    // although it was never fully selected.
    SelectRowsWhole(&selection);
    EXPECT_EQ(SelectedRowsOf(&selection), (std::vector<int>{1, 2, 3, 6, 8}));
    EXPECT_EQ(selection.selection().size(), 3);  // overlapping and adjacent rows are one range
    // Every cell is checked, so a row selected too far or a new column left out would show.
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool selected = r == 1 || r == 2 || r == 3 || r == 6 || r == 8;
            EXPECT_EQ(selection.isSelected(model.index(r, c)), selected) << r << "," << c;
        }
}

// Each change read at once, twice, and from the selection's own signal: a
// row kept from before a change would show in one of them.
TEST(RowSelectionModel, KeptRowsFollowEveryChangeOfTheSelectionAndItsRows)
{
    QStandardItemModel model(30, 3);
    // 7 and 30 share no factor, so the 30 texts all differ, and row 5 gets "05". The leading zero
    // makes text order the same as number order, and sorting really moves rows.
    for (int r = 0; r < 30; ++r)
        model.setItem(r, 0, new QStandardItem(QStringLiteral("%1").arg((r * 7) % 30, 2, 10, QLatin1Char('0'))));
    RowSelectionModel selection(&model);
    using F = QItemSelectionModel;
    // The column count is read at each call, so the rows are still whole after a step has added or
    // removed a column.
    const auto rows = [&](int top, int bottom) {
        return QItemSelection(model.index(top, 0), model.index(bottom, model.columnCount() - 1));
    };
    // Stays empty when a step emits no selectionChanged.
    std::optional<std::pair<std::vector<int>, std::vector<int>>> inSignal;  // ours, Qt's
    QObject::connect(&selection, &QItemSelectionModel::selectionChanged, &selection,
                     [&] { inSignal = std::make_pair(SelectedRowsOf(&selection), QtRows(selection)); });

    // Each step starts from what the one before left, so their order matters: 2 to 5 and 9 to 12,
    // less 4 to 10, leaves 2, 3, 11 and 12; toggling 1 to 3 then leaves 1, 11 and 12. A command
    // with Current replaces what the last command chose instead of adding to it. The indexes are
    // made only when a step runs, as earlier ones would be out of date.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"a selection", [&] { selection.select(rows(2, 5), F::ClearAndSelect); }},
        {"rows added to it", [&] { selection.select(rows(9, 12), F::Select); }},
        {"rows taken from it", [&] { selection.select(rows(4, 10), F::Deselect); }},
        {"rows toggled", [&] { selection.select(rows(1, 3), F::Toggle); }},
        {"one cell", [&] { selection.select(model.index(20, 1), F::Select); }},
        {"the current row", [&] { selection.setCurrentIndex(model.index(25, 0), F::Select | F::Rows); }},
        {"a drag's rows", [&] { selection.select(rows(14, 16), F::Select | F::Current); }},
        {"the drag's rows again", [&] { selection.select(rows(14, 18), F::Select | F::Current); }},
        {"rows inserted above", [&] { model.insertRows(0, 3); }},
        {"rows removed inside", [&] { model.removeRows(4, 2); }},
        {"rows removed around", [&] { model.removeRows(10, 6); }},
        {"rows sorted", [&] { model.sort(0); }},
        {"rows sorted back", [&] { model.sort(0, Qt::DescendingOrder); }},
        {"a column added", [&] { model.insertColumns(3, 1); }},
        {"the rows made whole", [&] { SelectRowsWhole(&selection); }},
        {"a column removed", [&] { model.removeColumns(1, 1); }},
        {"the selection cleared", [&] { selection.clearSelection(); }},
        {"a new selection", [&] { selection.select(rows(0, 6), F::ClearAndSelect); }},
        {"the selection model reset", [&] { selection.reset(); }},
        {"a selection after the reset", [&] { selection.select(rows(3, 4), F::ClearAndSelect); }},
        {"the model reset", [&] {
             // clear() drops the rows and columns too, so the sizes are set again for the next
             // step to have rows 7 to 11.
             model.clear();
             model.setRowCount(12);
             model.setColumnCount(2);
         }},
        {"a selection of the new rows", [&] { selection.select(rows(7, 11), F::ClearAndSelect); }},
        {"the selection model cleared", [&] { selection.clear(); }},
    };
    for (const auto& [name, change] : steps) {
        // Emptied first, so that a step without the signal is not judged by an earlier step's
        // reading.
        inSignal.reset();
        change();
        const std::vector<int> qt = QtRows(selection);
        EXPECT_EQ(SelectedRowsOf(&selection), qt) << name;
        EXPECT_EQ(SelectedRowsOf(&selection), qt) << name << ", read again";
        if (inSignal) {
            EXPECT_EQ(inSignal->first, inSignal->second) << name << ", read in the signal";
        }
    }
}

// Commands of every kind, whole rows and cells, corners either way round,
// with the rows changing now and then: the rows worked out from those kept
// before agree after each with the rows walked from the same selection
// without keeping, and with Qt's own answer where every range is valid.
TEST(RowSelectionModel, RowsWorkedOutFromTheRowsBeforeAgreeAfterAnyCommand)
{
    QStandardItemModel model(40, 4);
    RowSelectionModel selection(&model);
    // A plain selection model on the same item model, given the same commands. Both have to get
    // each command, or their selections part for good.
    QItemSelectionModel walked(&model);
    using F = QItemSelectionModel;
    std::optional<std::vector<int>> inSignal;
    QObject::connect(&selection, &QItemSelectionModel::selectionChanged, &selection,
                     [&] { inSignal = SelectedRowsOf(&selection); });
    // Clear and NoUpdate select nothing whatever ranges come with them, and Columns widens each
    // range to all rows of its columns.
    const std::vector<F::SelectionFlags> commands = {
        F::ClearAndSelect, F::Select, F::Deselect, F::Toggle, F::Select | F::Current, F::Deselect | F::Current,
        F::ClearAndSelect | F::Rows, F::Select | F::Rows, F::Deselect | F::Rows, F::Toggle | F::Rows,
        F::Clear, F::NoUpdate, F::Select | F::Columns,
    };
    std::mt19937 random(146);
    // Gives 0 to n - 1, so n must be above zero.
    const auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    for (int step = 0; step < 800; ++step) {
        SCOPED_TRACE(step);
        // Happens at steps 96, 193 and so on. The first row is at most 34 of 40, so three rows can
        // always be removed, and inserting three brings the count back to 40.
        if (step % 97 == 96) {
            model.removeRows(below(model.rowCount() - 5), 3);
            model.insertRows(below(model.rowCount()), 3);
        }
        const int rows = model.rowCount(), columns = model.columnCount();
        const F::SelectionFlags command = commands[static_cast<std::size_t>(below(static_cast<int>(commands.size())))];
        QItemSelection s;
        bool valid = true;
        for (int n = below(3) + 1; n > 0; --n) {
            int top = below(rows), bottom = std::min(rows - 1, top + below(6));
            int left = 0, right = columns - 1;
            // About one range in three gets columns of its own, so that rows are also selected or
            // taken away in part.
            if (below(3) == 0) {
                left = below(columns);
                right = std::min(columns - 1, left + below(columns));
            }
            // About one range in eight has its corners exchanged: rows 5 to 8 become 8 to 5, which
            // Qt counts as invalid. A single cell is unchanged by this and stays valid.
            if (below(8) == 0) {
                std::swap(top, bottom);
                std::swap(left, right);
                valid = valid && top == bottom && left == right;
            }
            s.append(QItemSelectionRange(model.index(top, left), model.index(bottom, right)));
        }
        walked.select(s, command);
        const std::vector<int> expected = SelectedRowsOf(&walked);
        // Removing rows above may have emitted the signal as well; that reading is dropped, so
        // only this command's is compared.
        inSignal.reset();
        selection.select(s, command);
        if (inSignal) {
            EXPECT_EQ(*inSignal, expected) << "in the signal";
        }
        EXPECT_EQ(SelectedRowsOf(&selection), expected);
        // After a command with an invalid range, the walked rows alone are the measure.
        if (valid) {
            EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection));
        }
    }
}

TEST(RowSelectionModel, AListKeepsItsRowsWithTheModelItIsGiven)
{
    QStandardItemModel model(8, 2);
    QTableView list;
    list.setSelectionBehavior(QAbstractItemView::SelectRows);
    list.setSelectionMode(QAbstractItemView::ExtendedSelection);
    list.setModel(&model);
    // Has to follow setModel(), which gives the view a new plain selection model.
    KeepSelectedRows(&list);
    ASSERT_NE(dynamic_cast<RowSelectionModel*>(list.selectionModel()), nullptr);
    list.selectRow(3);
    EXPECT_EQ(SelectedRowsOf(list.selectionModel()), (std::vector<int>{3}));
    list.selectAll();
    EXPECT_EQ(SelectedRowsOf(list.selectionModel()).size(), 8u);
    // Rows 5 to 7 are left and move up to 0 to 2, still selected.
    model.removeRows(0, 5);
    EXPECT_EQ(SelectedRowsOf(list.selectionModel()), (std::vector<int>{0, 1, 2}));
    // A second call must leave the selection as it is: a fresh selection model would start empty
    // and lose the three rows.
    KeepSelectedRows(&list);  // once is enough
    EXPECT_EQ(SelectedRowsOf(list.selectionModel()), (std::vector<int>{0, 1, 2}));
}

} // namespace
