// Tab and Shift+Tab in every list of rows of every window: the focus goes on
// to the next or previous control and the selection stays as it was (a
// table's own Tab walks its cells, and with them its rows).
#include "OnTheApplication.h"
#include "collection/WinCollectionFixture.h"
#include "support/AllWindows.h"
#include "ui/MenuBar1.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

class ListTabKeys : public OnTheApplication<CollectionWindowTest> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

std::string NameOf(const QWidget* w)
{
    return std::string(w->window()->metaObject()->className()) + "." + w->objectName().toStdString();
}

// The lists of `window` that select whole rows and that Tab can reach.
std::vector<QAbstractItemView*> RowLists(QWidget* window)
{
    std::vector<QAbstractItemView*> lists;
    for (QAbstractItemView* v : window->findChildren<QAbstractItemView*>())
        if (v->window() == window && v->isVisibleTo(window) && v->isEnabled() &&
            v->selectionBehavior() == QAbstractItemView::SelectRows && (v->focusPolicy() & Qt::TabFocus))
            lists.push_back(v);
    return lists;
}

std::vector<int> SelectedRows(const QAbstractItemView* list)
{
    std::vector<int> rows;
    for (const QModelIndex& i : list->selectionModel()->selectedRows())
        rows.push_back(i.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

} // namespace

TEST_F(ListTabKeys, TabAndShiftTabLeaveEveryListOfRowsAndKeepItsSelection)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    for (const char* id : {"A1", "A2", "A3"})
        collection->AddSpecimen(Measured(id));
    const std::vector<QWidget*> windows = ShowAllWindows(collection);
    // Every list that pastes is filled by its own Paste with the collection's rows.
    collection->LstId->selectAll();
    const std::string records = collection->ProcessCopyString().toStdString();

    std::set<std::string> tried;
    for (QWidget* window : windows) {
        if (!window)
            continue;
        for (QAbstractItemView* list : RowLists(window)) {
            SCOPED_TRACE(NameOf(list));
            ShowInFront(window);
            ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == window; }));
            list->setFocus(Qt::OtherFocusReason);
            ASSERT_EQ(QApplication::focusWidget(), list);
            if (list->model()->rowCount() < 3 && list->metaObject()->indexOfMethod("_EditPaste_Action()") >= 0) {
                rec.Clipboard = records;
                MenuBar1::Instance().Dispatch("EditPaste", window);
            }
            // The window's own handlers stay out of it: the rows are only there
            // to be walked through.
            const QSignalBlocker quietList(list);
            const QSignalBlocker quietSelection(list->selectionModel());
            if (auto* table = qobject_cast<QTableWidget*>(list); table && table->rowCount() < 3) {
                table->setColumnCount(std::max(table->columnCount(), 1));
                table->setRowCount(3);
            }
            ASSERT_GE(list->model()->rowCount(), 2) << "no rows to walk through";
            list->setCurrentIndex(list->model()->index(1, 0));
            list->selectionModel()->select(list->model()->index(1, 0),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            const std::vector<int> selected = SelectedRows(list);
            ASSERT_EQ(selected, std::vector<int>{1});

            for (const Qt::KeyboardModifiers held : {Qt::KeyboardModifiers(Qt::NoModifier),
                                                     Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
                SCOPED_TRACE(held == Qt::NoModifier ? "Tab" : "Shift+Tab");
                list->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(list, Qt::Key_Tab, held);
                QWidget* now = QApplication::focusWidget();
                EXPECT_TRUE(now && now != list && !list->isAncestorOf(now))
                    << "the focus stays in the list";
                EXPECT_EQ(SelectedRows(list), selected);
                EXPECT_EQ(list->currentIndex().row(), 1);
                // And back from there (Shift+Tab from Identifier 1 to the
                // specimen list): the list takes the focus, not another row.
                if (!now)
                    continue;
                QTest::keyClick(now, Qt::Key_Tab, held == Qt::NoModifier ? Qt::ShiftModifier : Qt::NoModifier);
                EXPECT_EQ(QApplication::focusWidget(), list);
                EXPECT_EQ(SelectedRows(list), selected);
                EXPECT_EQ(list->currentIndex().row(), 1);
            }
            tried.insert(NameOf(list));
        }
    }
    // The walk found the lists a user walks through most.
    for (const char* name : {"WinCollection.LstId", "WinGraph2D.LstSpecimens", "WinGraph2D.LstGraphSets",
                             "WinDifference.LstReference", "WinDifference.LstTest", "WinSearch.LstCollection",
                             "WinSearch.LstReference", "WinSearch.LstResults", "WinCalculate.Lst1",
                             "WinCollection.LstColorimetry",
                             "WinLighting.LstTestSrc"})
        EXPECT_EQ(tried.count(name), 1u) << name << " was not tried";
}
