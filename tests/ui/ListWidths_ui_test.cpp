// A list's "*" column takes the width of the texts shown and an equal share
// of what the fixed columns leave. A measure kept from the one before must
// give what a fresh one gives: after the texts, the rows, the font or the
// first row shown changed and the list was resized before any event was
// handled. A row that comes into view widens the column it does not fit.
#include "ui/FormControls.h"

#include <QApplication>
#include <QFont>
#include <QHeaderView>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// The widest text of column 1 in the rows the list now shows.
int ShownTextsWidth(const QTableView& list)
{
    const QHeaderView* rows = list.verticalHeader();
    int last = rows->visualIndexAt(list.viewport()->height() - 1);
    if (last < 0)
        last = list.model()->rowCount() - 1;
    int widest = 0;
    for (int visual = std::max(0, rows->visualIndexAt(0)); visual <= last; ++visual) {
        const int row = rows->logicalIndex(visual);
        if (!rows->isSectionHidden(row))
            widest = std::max(widest, list.sizeHintForIndex(list.model()->index(row, 1)).width());
    }
    // A column's grid line takes a pixel, as Qt measures columns.
    return list.showGrid() ? widest + 1 : widest;
}

// What the column is given by a fresh measure of the list as it now is.
int FreshWidth(QTableView& list)
{
    const int texts = ShownTextsWidth(list);
    const int content = std::max(list.horizontalHeader()->sectionSizeHint(1), texts);
    return std::max(1, content + std::max(0, list.viewport()->width() - 22 - content));
}

// Rows of a swatch column, a "Patch <row>" column and a hidden one.
void FillPatches(QStandardItemModel& model)
{
    for (int r = 0; r < model.rowCount(); ++r) {
        model.setItem(r, 0, new QStandardItem(""));
        model.setItem(r, 1, new QStandardItem(QStringLiteral("Patch %1").arg(r)));
        model.setItem(r, 2, new QStandardItem(""));
    }
}

// The list shown over `model`, its columns "22,*,0".
void ShowList(QTableView& list, QStandardItemModel& model)
{
    list.setModel(&model);
    list.resize(300, 400);
    FormControls::ApplyListWidths(&list, QStringLiteral("22,*,0"));
    list.show();
}

struct Change {
    const char* what;
    std::function<void(QTableView&, QStandardItemModel&)> change;
};

TEST(ListWidths, AStarColumnResizedAfterAChangeIsMeasuredAsAfresh)
{
    const Change changes[] = {
        {"nothing", [](QTableView&, QStandardItemModel&) {}},
        {"a text widened", [](QTableView&, QStandardItemModel& m) {
             m.item(3, 1)->setText(QString(60, QLatin1Char('W')));
         }},
        {"the widest text narrowed", [](QTableView&, QStandardItemModel& m) { m.item(5, 1)->setText("i"); }},
        {"a wide row put first", [](QTableView&, QStandardItemModel& m) {
             m.insertRow(0, {new QStandardItem(""), new QStandardItem(QString(70, QLatin1Char('M'))), new QStandardItem("")});
         }},
        {"the widest row taken out", [](QTableView&, QStandardItemModel& m) { m.removeRow(5); }},
        {"a larger font", [](QTableView& l, QStandardItemModel&) {
             QFont f = l.font();
             f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 2 : 24);
             l.setFont(f);
         }},
        {"scrolled down", [](QTableView& l, QStandardItemModel&) { l.verticalScrollBar()->setValue(1100); }},
        {"the first rows hidden", [](QTableView& l, QStandardItemModel&) {
             for (int r = 0; r < 5; ++r)
                 l.setRowHidden(r, true);
         }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // 1,500 rows; the widest text of those shown first is the sixth, and
        // wider ones lie out of sight, one of them where the list scrolls to.
        QStandardItemModel model(1500, 3);
        FillPatches(model);
        model.item(5, 1)->setText(QString(30, QLatin1Char('W')));
        model.item(1102, 1)->setText(QString(40, QLatin1Char('W')));
        model.item(1400, 1)->setText(QString(50, QLatin1Char('W')));
        QTableView list;
        ShowList(list, model);
        EXPECT_EQ(list.columnWidth(1), FreshWidth(list));
        EXPECT_EQ(list.columnWidth(0), 22);
        EXPECT_TRUE(list.isColumnHidden(2));

        // A change and a resize in one go, before the events that follow are handled.
        list.resize(320, 380);
        c.change(list, model);
        list.resize(340, 360);
        EXPECT_EQ(list.columnWidth(1), FreshWidth(list));
    }
}

TEST(ListWidths, ARowComingIntoViewWidensItsColumnAndOneGoingOutOfItKeepsIt)
{
    QStandardItemModel model(10000, 3);
    FillPatches(model);
    model.item(6000, 1)->setText(QString(60, QLatin1Char('W')));
    QTableView list;
    ShowList(list, model);
    QApplication::processEvents();
    const int wide = list.sizeHintForIndex(model.index(6000, 1)).width();
    const int before = list.columnWidth(1);
    ASSERT_LT(before, wide) << "the wide text out of sight was measured";

    list.scrollTo(model.index(6000, 1));
    QApplication::processEvents();
    EXPECT_GE(list.columnWidth(1), wide);

    list.scrollToTop();
    QApplication::processEvents();
    EXPECT_GE(list.columnWidth(1), wide);
}

} // namespace
