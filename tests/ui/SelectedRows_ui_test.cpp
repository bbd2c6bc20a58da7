// The selected rows worked out from a selection's ranges agree with Qt's own
// row-by-row answer, whatever the ranges: whole rows, overlapping ranges,
// rows selected column by column, rows selected in part only.
#include "ui/SelectedRows.h"

#include <QItemSelectionModel>
#include <QStandardItemModel>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

std::vector<int> QtRows(const QItemSelectionModel& selection)
{
    std::vector<int> rows;
    for (const QModelIndex& idx : selection.selectedRows())
        rows.push_back(idx.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

struct Range {
    int top, left, bottom, right;
};

TEST(SelectedRowsOf, AgreesWithQtForEveryShapeOfSelection)
{
    QStandardItemModel model(40, 4);
    QItemSelectionModel selection(&model);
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
        QItemSelection s;
        for (const Range& r : cases[k])
            s.append(QItemSelectionRange(model.index(r.top, r.left), model.index(r.bottom, r.right)));
        selection.select(s, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection)) << "case " << k;
    }

    // Random ranges, many of them.
    std::mt19937 random(56);
    for (int trial = 0; trial < 50; ++trial) {
        QItemSelection s;
        for (int n = 0; n < 12; ++n) {
            const int top = static_cast<int>(random() % 40), bottom = std::min(39, top + static_cast<int>(random() % 5));
            const int left = static_cast<int>(random() % 4), right = std::min(3, left + static_cast<int>(random() % 4));
            s.append(QItemSelectionRange(model.index(top, left), model.index(bottom, right)));
        }
        selection.select(s, QItemSelectionModel::ClearAndSelect);
        EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection)) << "trial " << trial;
    }
    EXPECT_TRUE(SelectedRowsOf(nullptr).empty());

    // Rows removed under a selection: its ranges shrink or go, and what is
    // left still agrees.
    QItemSelection before;
    before.append(QItemSelectionRange(model.index(5, 0), model.index(9, 3)));
    before.append(QItemSelectionRange(model.index(20, 0), model.index(20, 3)));
    before.append(QItemSelectionRange(model.index(30, 1), model.index(31, 2)));
    selection.select(before, QItemSelectionModel::ClearAndSelect);
    model.removeRows(4, 3);
    model.removeRows(17, 1);
    model.removeColumns(1, 2);
    EXPECT_EQ(SelectedRowsOf(&selection), QtRows(selection));
    EXPECT_FALSE(SelectedRowsOf(&selection).empty());
}

TEST(SelectRowsWhole, RowsSelectedBeforeColumnsAreAddedAreSelectedAcrossThemAll)
{
    QStandardItemModel model(10, 3);
    QItemSelectionModel selection(&model);
    QItemSelection s;
    for (const Range& r : std::vector<Range>{{1, 0, 2, 2}, {2, 0, 3, 2}, {6, 0, 6, 2}, {8, 1, 8, 1}})
        s.append(QItemSelectionRange(model.index(r.top, r.left), model.index(r.bottom, r.right)));
    selection.select(s, QItemSelectionModel::ClearAndSelect);
    model.insertColumns(3, 2);
    ASSERT_TRUE(SelectedRowsOf(&selection).empty());  // the ranges end at the old last column

    SelectRowsWhole(&selection);
    EXPECT_EQ(SelectedRowsOf(&selection), (std::vector<int>{1, 2, 3, 6, 8}));
    EXPECT_EQ(selection.selection().size(), 3);  // overlapping and adjacent rows are one range
    for (int r = 0; r < 10; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool selected = r == 1 || r == 2 || r == 3 || r == 6 || r == 8;
            EXPECT_EQ(selection.isSelected(model.index(r, c)), selected) << r << "," << c;
        }
}

} // namespace
