// Editing in the collection window: its fields, and sorting, dragging and
// filling its list.
#include "collection/WinCollectionTestFixture.h"

// Drives a WinCollection directly, without a mouse or keyboard: specimens go in through
// AddSpecimen, edits arrive as focus events, and sorts and drops are calls on the list model. Rows
// and specimens are separate sequences: sorting or moving rows leaves Collection().spec alone, and
// SpecIndex(row) leads from a row to its specimen. Tests that check ListModified reset it after
// filling the list, because adding specimens is itself a change.
TEST_F(WinCollectionTest, LeavingAFieldWritesOnlyWhatTheUserChanged)
{
    WinCollection w;
    for (const char* id : {"A", "B", "C"}) {
        w.AddSpecimen(NamedSpecimen(id));
        w.Collection().spec.back()->Material = std::string("paper ") + id;
    }
    w.ResetListModified();
    w.BtnEdit_Action();  // unlock
    w.LstId->selectRow(0);
    // Select without Clear adds row 2 to row 0, so "B" stays outside the selection and must keep
    // its material.
    w.LstId->selectionModel()->select(w.ListModel()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.FldMaterial->setText("paper A");  // as shown for the first specimen

    // Focus in must come before the typed text, since a change is judged against what the field
    // held on entry. A null QString means nothing was typed.
    auto leave = [&](QWidget* field, const QString& typed) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        if (!typed.isNull())
            static_cast<LineTextField*>(field)->setText(typed);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    };

    leave(w.FldMaterial, QString());  // focus passes through: nothing written
    EXPECT_EQ(w.Collection().spec[2]->Material, "paper C");
    EXPECT_FALSE(w.ListModified());

    leave(w.FldMaterial, "card");
    EXPECT_EQ(w.Collection().spec[0]->Material, "card");
    EXPECT_EQ(w.Collection().spec[1]->Material, "paper B");
    EXPECT_EQ(w.Collection().spec[2]->Material, "card");
    EXPECT_TRUE(w.ListModified());

    // Locked, a change is not stored.
    w.BtnEdit_Action();
    leave(w.FldMaterial, "glass");
    EXPECT_EQ(w.Collection().spec[0]->Material, "card");
}

TEST_F(WinCollectionTest, ListSortsByTextOrByNumberAndKeepsEachRowsIndex)
{
    WinCollection w;
    // Ignoring case gives a2, B1, b10; a case-sensitive sort would put B1 first. "a2" was added
    // second, hence index 1 in row 0.
    for (const char* id : {"b10", "a2", "B1"})
        w.AddSpecimen(NamedSpecimen(id));
    SpecimenListModel* m = w.ListModel();
    m->sort(1, Qt::AscendingOrder);
    EXPECT_EQ(m->Cell(0, 1), "a2");
    EXPECT_EQ(m->Cell(1, 1), "B1");
    EXPECT_EQ(m->Cell(2, 1), "b10");
    EXPECT_EQ(m->SpecIndex(0), 1);

    // The index column sorts numerically once flagged.
    m->SetCell(0, 1, "x");
    w.ColNumSort[2] = true;
    m->sort(2, Qt::AscendingOrder);
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(m->SpecIndex(r), r);

    // Row 2 goes to the front, so the indices 0, 1, 2 become 2, 0, 1.
    m->MoveRows({2}, 0);
    EXPECT_EQ(m->SpecIndex(0), 2);
    EXPECT_EQ(m->SpecIndex(1), 0);
    EXPECT_EQ(w.TxtTotalSpecimens->text(), "3 specimens");
}

TEST_F(WinCollectionTest, DraggedRowsCarryTheirIndicesAndMoveWithinTheList)
{
    WinCollection w;
    for (const char* id : {"A", "B", "C", "D"})
        w.AddSpecimen(NamedSpecimen(id));
    w.ResetListModified();
    SpecimenListModel* m = w.ListModel();
    w.LstId->selectionModel()->select(m->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.LstId->selectionModel()->select(m->index(3, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // The index passed in names row 1 alone, yet the text lists rows 1 and 3: the selection
    // decides what is dragged. The caller owns the returned object.
    std::unique_ptr<QMimeData> drag(m->mimeData({m->index(1, 1)}));
    EXPECT_EQ(drag->text(), "1\t3");

    // Dropped on its own list the rows move to the drop place, in order.
    m->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, QModelIndex());
    std::vector<int64_t> order;
    for (int r = 0; r < m->rowCount(); ++r)
        order.push_back(m->SpecIndex(r));
    EXPECT_EQ(order, (std::vector<int64_t>{1, 3, 0, 2}));
    EXPECT_EQ(m->Cell(0, 1), "B");
    EXPECT_TRUE(w.ListModified());
}

// How long it takes is bench_everyday_ops' BM_FillList.
TEST_F(WinCollectionTest, TenThousandSpecimensFillTheListInOrder)
{
    WinCollection w;
    std::vector<std::shared_ptr<Specimen>> made;
    for (int i = 0; i < 10000; ++i)
        made.push_back(NamedSpecimen("S" + std::to_string(i)));
    for (auto& s : made)
        w.AddSpecimen(std::move(s));
    w.LstId->scrollToBottom();
    // Lets the pending scroll and layout work run on the full list before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(w.ListModel()->rowCount(), 10000);
    EXPECT_EQ(w.ListModel()->SpecIndex(9999), 9999);
    EXPECT_EQ(w.ListModel()->Cell(9999, 1), "S9999");
}
