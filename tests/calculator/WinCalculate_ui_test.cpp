// The Calculate window: its form, operands dropped from a collection or
// pasted, the operation choice, the Calculate command with its refusals,
// the clear buttons, copy and the Edit menu.
#include "ui/MenuBar1.h"
#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionModel.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "collection/WinGraph2D.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/TopLevelWindows.h"
#include "support/AppWindowTest.h"
#include "support/CountingSpecimen.h"
#include "support/TextFit.h"
#include "ui/FocusWatcher.h"
#include "ui/TextDrop.h"
#include "ui/WinProgress.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QDropEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Fixture for tests that drive the Calculate window through its own handlers: text naming
// collection rows is dropped into a list, the operation choices are set by index, and
// BtnCalculate_Action runs the sum. Results are then read from the collection's spec vector, and
// refusals from the messages and beeps that rec gathers.
class Calculate : public AppWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first so that the window is made on top of what it sets up;
        // TearDown undoes the two in reverse order.
        AppWindowTest::SetUp();
        win = WinCalculate::Instance();
    }

    void TearDown() override
    {
        // The windows go before the base fixture is torn down. Deleting the Calculate window also
        // sets win to null, since it is a QPointer.
        DeleteAllWindows();
        AppWindowTest::TearDown();
    }

    // A collection in front holding flat spectra A (0.5), B (0.25), C (0.1) and a lamp.
    WinCollection* Collection()
    {
        // The order of adding fixes the row numbers the drops use: A is 0, B is 1, C is 2 and the
        // lamp is 3. The first result added later therefore lands at index 4. The lamp has type 0
        // and the others type 3, which is what the type mismatch cases rely on.
        WinCollection* c = application->NewCollectionWindow();
        c->AddSpecimen(FlatSpecimen("A", 3, 0.5));
        c->AddSpecimen(FlatSpecimen("B", 3, 0.25));
        c->AddSpecimen(FlatSpecimen("C", 3, 0.1));
        c->AddSpecimen(FlatSpecimen("lamp", 0, 2.0));
        // Makes this the front collection, the one that dropped row numbers refer to and that
        // results are added to.
        windowRegistry().notifyActivated(c);
        return c;
    }

    // Ids from index "from" to the end. Tests pass 4 to skip the specimens of Collection() and see
    // just the results; a start at or past the end gives an empty vector.
    static std::vector<std::string> Names(const std::vector<std::shared_ptr<Specimen>>& a, std::size_t from = 0)
    {
        std::vector<std::string> names;
        for (std::size_t i = from; i < a.size(); ++i)
            names.push_back(a[i]->Id1);
        return names;
    }

    // Texts of column 0 from top to bottom, to compare what the list shows with what its speclist
    // holds. A row without an item in that column would be a null dereference.
    static std::vector<std::string> Rows(const CustomListBoxCalculate* list)
    {
        std::vector<std::string> rows;
        for (int r = 0; r < list->rowCount(); ++r)
            rows.push_back(list->item(r, 0)->text().toStdString());
        return rows;
    }

    static std::vector<WinCollection*> Collections() { return CollectionWindows(); }

    // Gives an empty string when nothing was reported, because back() on an empty vector is
    // undefined.
    std::string LastMessage() const { return rec.Messages.empty() ? std::string() : rec.Messages.back().Text; }

    QPointer<WinCalculate> win;
};

TEST_F(Calculate, OpensWithListOneAloneAndEveryButtonDisabled)
{
    EXPECT_EQ(win->windowTitle(), "Calculate");
    EXPECT_EQ(win->ContentWidth(), 760);
    EXPECT_EQ(win->ContentHeight(), 240);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->Grp1->isVisible());
    EXPECT_TRUE(win->Lst1->isVisible());
    // The element type is spelled out because the widgets are of different classes, from which the
    // loop could not deduce a common one.
    for (QWidget* w : std::initializer_list<QWidget*>{win->Grp2, win->Grp3, win->Grp4, win->Lst2, win->PopOp1,
                                                        win->LblOp1, win->PopNorm, win->FldVal1, win->LblVal1,
                                                        win->FldVal2, win->LblVal2})
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    for (QPushButton* b : {win->BtnCalculate, win->BtnClearAll, win->BtnClearList1, win->BtnClearList2,
                           win->BtnClearList3, win->BtnClearList4}) {
        EXPECT_TRUE(b->isVisible()) << b->objectName().toStdString();
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    // Index -1 is a combo box with nothing chosen, which the refusal tests later set on purpose.
    for (QComboBox* p : {win->PopOp1, win->PopOp2, win->PopOp3, win->PopNorm})
        EXPECT_EQ(p->currentIndex(), -1);
    EXPECT_EQ(win->PopOp1->count(), 10);
    EXPECT_EQ(win->PopOp1->itemText(9), "Average by rows Lists 1, 2, 3, 4");
    // A second call returns the window that is already open instead of making another.
    EXPECT_EQ(WinCalculate::Instance(), win.data());
}

TEST_F(Calculate, EveryCaptionFitsInEachStageOfTheForm)
{
    Collection();
    // List 1 is filled once, before the loop. Nothing is cleared between stages, so Lists 2 and 4
    // grow from one stage to the next.
    win->Lst1_DropObject("0\t1\t2\t3");
    struct Stage {
        const char* what;
        int op1, norm, op2, op3;
    } stages[] = {
        {"scale by", 6, -1, -1, -1},
        {"normalise at a wavelength", 5, 2, -1, -1},
        {"four lists", 0, -1, 1, 2},
    };
    for (const Stage& st : stages) {
        SCOPED_TRACE(st.what);
        // The choices are set from the first operation onwards, as the later controls open
        // depending on the earlier ones. A -1 takes back what the previous stage chose.
        win->PopOp1->setCurrentIndex(st.op1);
        win->PopNorm->setCurrentIndex(st.norm);
        win->PopOp2->setCurrentIndex(st.op2);
        win->PopOp3->setCurrentIndex(st.op3);
        win->Lst2_DropObject("3");
        win->Lst4_DropObject("1\t2");
        // Gathers the misfits other than those of PopOp1. Calling rfind with position 0 can match
        // at the very start alone, so it works as a prefix test.
        std::vector<std::string> found;
        // "Operation 1" is narrower than its longest rows and shortens the chosen one.
        for (const std::string& f : text_fit::TextsThatDoNotFit(win))
            if (f.rfind("PopOp1:", 0) != 0)
                found.push_back(f);
        // found.front() is safe to write here because gtest evaluates the streamed part after a
        // failure, when found has at least one entry.
        EXPECT_TRUE(found.empty()) << found.front();
    }
}

TEST_F(Calculate, ADropAppendsTheCollectionsOwnSpecimensAndShowsOperation1)
{
    WinCollection* c = Collection();
    // A drop event on the list, as a drag from the collection's rows ends.
    QMimeData rows;
    // Zero-based collection rows separated by tabs, in the order they are to be added: "2\t0"
    // gives C, then A.
    rows.setText("2\t0");
    // Marks the data as rows dragged from a collection, besides the plain text that carries the
    // row numbers.
    rows.setData(QString::fromLatin1(kDragRowsMimeType), QByteArray("rows"));
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
    // Drag events of a scroll area arrive at its viewport, so they are sent there and not to the
    // list itself.
    QApplication::sendEvent(win->Lst1->viewport(), &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &rows, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(win->Lst1->viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
    // The handler is called directly this time. It appends to the two rows from the event, and a
    // row already in the list may be added again.
    win->Lst1_DropObject("2");
    ASSERT_EQ(win->speclist1.size(), 3u);
    // Pointers are compared, not values: the list shares the collection's specimens and holds no
    // copies.
    EXPECT_EQ(win->speclist1[0], c->Collection().spec[2]);
    EXPECT_EQ(win->speclist1[1], c->Collection().spec[0]);
    EXPECT_EQ(win->speclist1[2], c->Collection().spec[2]);  // the same object twice
    EXPECT_EQ(Rows(win->Lst1), (std::vector<std::string>{"C", "A", "C"}));
    EXPECT_TRUE(win->LblOp1->isVisible());
    EXPECT_TRUE(win->PopOp1->isVisible());
    EXPECT_TRUE(win->BtnCalculate->isEnabled());
    EXPECT_TRUE(win->BtnClearAll->isEnabled());
    EXPECT_FALSE(win->BtnClearList1->isEnabled());
    EXPECT_FALSE(WinProgress::Instance()->isVisible());
    EXPECT_TRUE(rec.Messages.empty());

    // List 2 shows Operation 2 unless an average by rows is chosen; a drop never hides it.
    win->PopOp1->setCurrentIndex(7);
    // Row 7 is an average by rows, so the drop must leave Operation 2 hidden.
    win->Lst2_DropObject("1");
    EXPECT_FALSE(win->PopOp2->isVisible());
    win->PopOp1->setCurrentIndex(0);
    win->Lst2_DropObject("1");
    EXPECT_TRUE(win->PopOp2->isVisible());
    EXPECT_TRUE(win->LblOp2->isVisible());
    // The label is already visible from the step before. This checks that neither choosing row 8
    // nor the drop that follows takes it away.
    win->PopOp1->setCurrentIndex(8);
    win->Lst2_DropObject("1");
    EXPECT_TRUE(win->LblOp2->isVisible());
}

TEST_F(Calculate, DropsThatNameNoSpecimenChangeNothingAndSaySo)
{
    // The collection has rows 0 to 3, so 4 is one past the end. The other cases fail as text: a
    // negative number, words, and an empty field between two tabs. Two of them begin with a usable
    // row, and still nothing of the drop is kept.
    struct Case {
        const char* text;
        const char* message;
    } cases[] = {
        {"0\t4", "holds no specimen 4. Nothing was added."},
        {"1\t-1", "** Error ** The dropped text names no specimen of a collection."},
        {"some text", "** Error ** The dropped text names no specimen of a collection."},
        {"1\t\t2", "** Error ** The dropped text names no specimen of a collection."},
    };
    Collection();
    for (const Case& c : cases) {
        // Cleared for each case, so that a message left by the previous drop cannot satisfy the
        // check.
        rec.Messages.clear();
        win->Lst3_DropObject(c.text);
        // Looked for as a part of the message, because the first case gives just the tail of its
        // text.
        EXPECT_NE(LastMessage().find(c.message), std::string::npos) << c.text << ": " << LastMessage();
        EXPECT_TRUE(win->speclist3.empty());
        EXPECT_EQ(win->Lst3->rowCount(), 0);
        EXPECT_FALSE(win->BtnCalculate->isEnabled());
    }
}

TEST_F(Calculate, ADropFromACollectionTitledCalculateOrWithNoneOpenAddsNothing)
{
    win->Lst1_DropObject("0");
    EXPECT_EQ(LastMessage(), "** Error ** No collection window is open to take the dropped specimens from.");
    WinCollection* c = Collection();
    // The lower-case title shows that the comparison ignores case. Such a collection is passed
    // over without a message, unlike the case above where no collection is open.
    c->setWindowTitle("calculate");
    rec.Messages.clear();
    win->Lst1_DropObject("0");
    EXPECT_TRUE(win->speclist1.empty());
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(Calculate, EachOperationShowsWhatItNeeds)
{
    Collection();
    win->Lst1_DropObject("0");
    struct Case {
        int row;
        bool norm, value, list2, op2, list3, list4;
    } cases[] = {
        {1, false, false, true, true, false, false},  // Subtract
        {4, false, false, false, false, false, false}, // Average
        {5, true, false, false, false, false, false},  // Normalize
        {6, false, true, false, false, false, false},  // Scale by
        {9, false, false, true, false, true, true},    // Average by rows Lists 1, 2, 3, 4
    };
    for (const Case& c : cases) {
        // Puts the form back to its start, so that what one operation opened cannot pass for the
        // work of the next.
        win->BtnClearAll_Action();
        win->Lst1_DropObject("0");
        win->PopOp1->setCurrentIndex(c.row);
        SCOPED_TRACE(c.row);
        EXPECT_EQ(win->PopNorm->isVisible(), c.norm);
        EXPECT_EQ(win->FldVal1->isVisible(), c.value);
        EXPECT_EQ(win->Grp2->isVisible(), c.list2);
        EXPECT_EQ(win->Lst2->isVisible(), c.list2);
        EXPECT_EQ(win->PopOp2->isVisible(), c.op2);
        EXPECT_EQ(win->Grp3->isVisible(), c.list3);
        EXPECT_EQ(win->Grp4->isVisible(), c.list4);
    }
    win->PopOp1->setCurrentIndex(6);
    EXPECT_EQ(win->LblVal1->text(), "Factor");
    win->PopOp1->setCurrentIndex(5);
    // Normalising needs a number just for the third choice, the free wavelength. The value field
    // is the one that takes the scale factor, with its label changed from "Factor" to "nm".
    win->PopNorm->setCurrentIndex(2);
    EXPECT_TRUE(win->FldVal1->isVisible());
    EXPECT_EQ(win->LblVal1->text(), "nm");
    win->PopNorm->setCurrentIndex(1);
    EXPECT_FALSE(win->FldVal1->isVisible());

    // The arithmetic chain opens stage by stage.
    win->PopOp1->setCurrentIndex(0);
    // Choosing Operation 2 opens List 3, and choosing Operation 3 opens List 4. The indices are
    // set in code, so the lists in between can stay empty.
    win->PopOp2->setCurrentIndex(1);
    EXPECT_TRUE(win->Grp3->isVisible());
    EXPECT_TRUE(win->PopOp3->isVisible());
    win->PopOp3->setCurrentIndex(3);
    EXPECT_TRUE(win->Grp4->isVisible());
}

TEST_F(Calculate, SubtractAddsEveryPairToTheFrontCollectionInOrder)
{
    WinCollection* c = Collection();
    win->Lst1_DropObject("0\t1");
    win->PopOp1->setCurrentIndex(1);
    // Two operands against three give six results. List 1 is the outer loop and List 2 the inner
    // one: A with C, lamp and B, then B with the same three.
    win->Lst2_DropObject("2\t3\t1");
    // Selects a row so that the later check for an empty selection has something to find cleared.
    c->LstId->selectRow(3);
    // The Calculate window comes to the front, as it does when a user clicks its button. The
    // results must still go to the collection that was in front before it.
    windowRegistry().notifyActivated(win);
    win->BtnCalculate_Action();
    // Two is the number of List 1 operands, not of the six results.
    EXPECT_EQ(win->num_operands, 2);
    EXPECT_TRUE(rec.Messages.empty()) << LastMessage();
    ASSERT_EQ(c->Collection().spec.size(), 10u);
    EXPECT_EQ(Names(c->Collection().spec, 4), (std::vector<std::string>{"A-C", "A-lamp", "A-B", "B-C", "B-lamp", "B-B"}));
    EXPECT_EQ(c->RowCount(), 10);
    const Specimen& ac = *c->Collection().spec[4];
    // A minus C is 0.5 - 0.1 = 0.4; a flat spectrum has this value at whichever index is read.
    EXPECT_NEAR(ac.DataOriginal[100], 0.4, 1e-12);
    EXPECT_EQ(ac.NumData, 401);
    EXPECT_EQ(ac.Type, 3);
    // The results of one run share one time stamp.
    for (std::size_t i = 5; i < 10; ++i)
        EXPECT_EQ(c->Collection().spec[i]->AcquireDate, ac.AcquireDate);
    // Keeps the comparison above from passing on six empty stamps.
    EXPECT_EQ(ac.AcquireDate.size(), 19u);
    EXPECT_TRUE(c->SelectedRows().empty());
    // The run must leave nothing half open: the collection's update flag is down again, and the
    // progress window is hidden with its text emptied.
    EXPECT_FALSE(c->UpdateInProgress);
    EXPECT_TRUE(c->ListModified());
    EXPECT_FALSE(WinProgress::Instance()->isVisible());
    EXPECT_TRUE(WinProgress::Instance()->TxtMessage->text().isEmpty());
}

TEST_F(Calculate, OneListOperationsAddTheirResults)
{
    WinCollection* c = Collection();
    win->Lst1_DropObject("0\t3");
    // The scale factor appears in the result's name as it was typed, "2.50" and not 2.5.
    struct Case {
        int row;
        const char* value;
        std::vector<std::string> names;
    } cases[] = {
        {6, "2.50", {"A scaled by 2.50", "lamp scaled by 2.50"}},
        {5, "", {"A norm. by max.", "lamp norm. by max."}},
    };
    for (const Case& k : cases) {
        // The second case adds to the same collection, so its results start at 6 and not at 4. The
        // size before the run marks where to read from.
        const std::size_t before = c->Collection().spec.size();
        win->PopOp1->setCurrentIndex(k.row);
        win->PopNorm->setCurrentIndex(0);
        win->FldVal1->setText(k.value);
        win->BtnCalculate_Action();
        EXPECT_EQ(Names(c->Collection().spec, before), k.names);
    }
    // Each result takes its own operand's type.
    EXPECT_EQ(c->Collection().spec[4]->Type, 3);
    // The results lie at 4 and 5 for the scaling and at 6 and 7 for the normalising, with A before
    // the lamp in both pairs.
    EXPECT_EQ(c->Collection().spec[5]->Type, 0);
    // The lamp is flat at 2.0, and 2.0 times 2.50 is 5.0.
    EXPECT_NEAR(c->Collection().spec[5]->DataOriginal[0], 5.0, 1e-12);
    // Normalising by the maximum divides the flat 2.0 by itself, which gives 1.0 up to the last
    // point, index 400.
    EXPECT_NEAR(c->Collection().spec[7]->DataOriginal[400], 1.0, 1e-12);
    EXPECT_TRUE(rec.Messages.empty()) << LastMessage();
}

TEST_F(Calculate, RefusalsSayWhyAndAddNothing)
{
    WinCollection* c = Collection();
    // Row 4, a spectrum of zeros, whose maximum cannot be divided by.
    c->AddSpecimen(FlatSpecimen("black", 3, 0.0));
    // A beep goes with a refused entry in the value field; a missing choice or an unsuitable list
    // gives the message alone. "1e400" is too large for a double and so counts as infinite, and
    // 379.9 lies just below the lowest wavelength. In the last two cases row 1 alone would be
    // acceptable, yet nothing is added: the operands are checked before any result is kept.
    struct Case {
        const char* what;
        const char* list1;
        const char* list3;  // List 2 stays empty
        int op;
        int norm;
        const char* value;
        const char* message;
        int beeps;
    } cases[] = {
        {"no operation", "0", "", -1, -1, "", "Choose an operation in \"Operation 1\" first.", 0},
        {"a gap in the lists", "0", "1", 0, -1, "",
         "List 2 is empty. The arithmetic takes Lists 1 to 3 in turn, with none left out.", 0},
        {"scale by zero", "0", "", 6, -1, "0", "The scale factor must be greater than zero.", 1},
        {"scale by text", "0", "", 6, -1, "abc", "The scale factor must be greater than zero.", 1},
        {"scale by an infinity", "0", "", 6, -1, "1e400", "The scale factor must be greater than zero.", 1},
        {"wavelength too short", "0", "", 5, 2, "379.9", "The wavelength must be between 380 and 780 nm, inclusive.",
         1},
        {"no reference", "0", "", 5, -1, "", "Choose what to normalise by: \"Maximum\", \"560 nm\" or \"Wavelength\".",
         0},
        {"zero maximum", "0\t4", "", 5, 0, "",
         "\"black\" in row 2 of List 1 cannot be normalised: its maximum is zero. Nothing was normalised.", 0},
        {"mixed types", "0\t3", "", 4, -1, "",
         "Only specimens of one type can be averaged: \"lamp\" in row 2 of List 1 is of another type than \"A\". "
         "Nothing was averaged.",
         0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        win->BtnClearAll_Action();
        win->Lst1_DropObject(k.list1);
        if (*k.list3)
            win->Lst3_DropObject(k.list3);
        win->PopOp1->setCurrentIndex(k.op);
        win->PopNorm->setCurrentIndex(k.norm);
        win->FldVal1->setText(k.value);
        // Messages and beeps are reset after the form is filled, so that those counted come from
        // the Calculate command.
        rec.Messages.clear();
        rec.Beeps = 0;
        win->BtnCalculate_Action();
        EXPECT_EQ(LastMessage(), k.message);
        EXPECT_EQ(rec.Beeps, k.beeps);
        // Still the four specimens of Collection() and "black". The next check makes sure the
        // refused run did not open a collection of its own either.
        EXPECT_EQ(c->Collection().spec.size(), 5u);
        EXPECT_EQ(Collections().size(), 1u);
    }
}

TEST_F(Calculate, ResultsGoToANewCollectionWhenNoneIsOpen)
{
    WinCollection* c = Collection();
    win->Lst1_DropObject("0\t1");
    // The operands outlive their collection because List 1 holds shared pointers to them.
    delete c;
    ASSERT_TRUE(Collections().empty());
    win->PopOp1->setCurrentIndex(4);
    win->BtnCalculate_Action();
    const auto all = Collections();
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Names(all[0]->Collection().spec), (std::vector<std::string>{"List1 Average"}));
    // The average of A and B: (0.5 + 0.25) / 2 = 0.375.
    EXPECT_NEAR(all[0]->Collection().spec[0]->DataOriginal[200], 0.375, 1e-12);
    EXPECT_EQ(all[0]->Collection().spec[0]->NMeasurements, 2);
    EXPECT_FALSE(all[0]->UpdateInProgress);
}

TEST_F(Calculate, TheTargetsPanelsShowNoSelectionAfterARun)
{
    // One, two and three selected rows each show a panel of their own.
    for (std::initializer_list<int> rows : {std::initializer_list<int>{0}, {0, 1}, {0, 1, 2}}) {
        WinCollection* c = Collection();
        // The rows are gathered first and selected in one call, so the collection sees one change
        // of selection. The Rows flag widens the column 0 cells to whole rows.
        QItemSelection selection;
        for (int r : rows)
            selection.select(c->LstId->model()->index(r, 0), c->LstId->model()->index(r, 0));
        c->LstId->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        // The panels must be filled before the run; otherwise the checks for empty ones below
        // would prove nothing.
        ASSERT_GT(c->LstColorimetry->rowCount(), 0);
        ASSERT_FALSE(c->SpectrumGraph->DataGroups.empty());
        win->Lst1_DropObject("0\t1");
        win->PopOp1->setCurrentIndex(4);
        win->BtnCalculate_Action();
        ASSERT_EQ(Names(c->Collection().spec, 4), std::vector<std::string>{"List1 Average"});
        EXPECT_TRUE(c->SelectedRows().empty());
        const std::string shown = std::to_string(rows.size()) + " selected before";
        EXPECT_EQ(c->LstColorimetry->rowCount(), 0) << shown;
        EXPECT_TRUE(c->ColorPatch1->isHidden()) << shown;
        EXPECT_TRUE(c->GrpDifferences->isHidden()) << shown;
        EXPECT_TRUE(c->BtnAppendAverage->isHidden()) << shown;
        EXPECT_TRUE(c->SpectrumGraph->DataGroups.empty()) << shown;
        // Nor does the inspector show a specimen no longer selected.
        for (QWidget* f : c->InspectorFields())
            EXPECT_TRUE(FocusWatcher::Text(f).isEmpty()) << shown << ", " << f->objectName().toStdString();
        EXPECT_EQ(c->PopType->currentIndex(), -1) << shown;
        // Empties the lists and takes back the operation, and the collection is deleted after it.
        // The next pass thus starts with fresh operands and with its first result at index 4
        // again.
        win->BtnClearList1_Action();
        delete c;
    }
}

TEST_F(Calculate, AnAverageByRowsStopsAtATypeMismatchKeepingTheRowsBefore)
{
    WinCollection* c = Collection();
    win->Lst1_DropObject("0\t1\t2");
    win->PopOp1->setCurrentIndex(7);
    // Row by row this pairs A with C, B with the lamp, and C with A. The first pair is of one type
    // and is averaged; the second mixes types 3 and 0 and ends the run, so the third is not
    // reached.
    win->Lst2_DropObject("2\t3\t0");
    win->BtnCalculate_Action();
    EXPECT_EQ(win->num_operands, 1);
    EXPECT_EQ(Names(c->Collection().spec, 4), (std::vector<std::string>{"A averaged"}));
    // This message counts rows from 0, so row 1 is the pair of B and the lamp. The refusal of a
    // plain average counts from 1.
    EXPECT_EQ(LastMessage(), "Processing stopped due to a type mismatch at row 1");
}

TEST_F(Calculate, ClearListOneEmptiesEveryList)
{
    Collection();
    win->Lst1_DropObject("0");
    win->PopOp1->setCurrentIndex(0);
    win->Lst2_DropObject("1");
    win->PopOp2->setCurrentIndex(0);
    win->Lst3_DropObject("2");
    win->BtnClearList1_Action();
    // Pointers to the lists, because an initializer_list of the vectors would hold copies.
    for (auto* a : {&win->speclist1, &win->speclist2, &win->speclist3, &win->speclist4})
        EXPECT_TRUE(a->empty());
    for (auto* l : {win->Lst1, win->Lst2, win->Lst3, win->Lst4})
        EXPECT_EQ(l->rowCount(), 0);
    EXPECT_EQ(win->PopOp1->currentIndex(), -1);
    EXPECT_FALSE(win->PopOp1->isVisible());
    EXPECT_FALSE(win->Grp2->isVisible());
    EXPECT_FALSE(win->BtnClearList1->isVisible());
    EXPECT_TRUE(win->BtnCalculate->isEnabled());

    // Clear List 2 keeps List 1 and its operation.
    win->Lst1_DropObject("0");
    win->PopOp1->setCurrentIndex(0);
    win->Lst2_DropObject("1");
    // Without List 2 there is nothing for Operation 2 to work on, so its choice is hidden. The
    // group stays open, since the operation chosen for List 1 still asks for a second list.
    win->BtnClearList2_Action();
    EXPECT_EQ(win->speclist1.size(), 1u);
    EXPECT_TRUE(win->speclist2.empty());
    EXPECT_EQ(win->PopOp1->currentIndex(), 0);
    EXPECT_TRUE(win->Grp2->isVisible());
    EXPECT_FALSE(win->PopOp2->isVisible());
}

TEST_F(Calculate, CopyWritesTheSelectedOperandAndNeverEmptiesTheClipboard)
{
    Collection();
    win->Lst3_DropObject("1\t0");
    windowRegistry().notifyActivated(win);
    // A marker text: a copy without a selected row reports true, as handled, but must leave this
    // in place.
    rec.Clipboard = "kept";
    win->SelectedList = 3;
    EXPECT_TRUE(win->Lst3->_EditCopy_Action());
    EXPECT_EQ(rec.Clipboard, "kept");

    // The drop "1\t0" put B in row 0 and A in row 1, so the copied record is A's.
    win->Lst3->selectRow(1);
    EXPECT_TRUE(win->Lst3->_EditCopy_Action());
    const std::string copied = rec.Clipboard;
    EXPECT_EQ(copied.substr(0, 2), "A\t");
    // A form feed ends a record, so finding exactly one shows that the unselected B was not copied
    // along.
    EXPECT_EQ(copied.back(), '\f');
    EXPECT_EQ(std::count(copied.begin(), copied.end(), '\f'), 1);
    // 0 stands for no list, which leaves nothing to copy.
    win->SelectedList = 0;
    EXPECT_TRUE(win->ProcessCopyString().isEmpty());
}

TEST_F(Calculate, EditCopyIsEnabledOnlyWithASelectedRowInTheFocusedList)
{
    Collection();
    win->Lst2_DropObject("0");
    // Qt gives the keyboard focus to widgets of the active window. Without this the list would not
    // get its focus event, and SelectedList would not become 2.
    QApplication::setActiveWindow(win);
    MenuModel& m = MenuBar1::Instance().Model();
    win->Lst2->setFocus();
    ASSERT_EQ(win->focusWidget(), win->Lst2);
    EXPECT_EQ(win->SelectedList, 2);
    win->Event_EnableMenuItems();
    // Copy needs a selected row, while Paste is available as soon as a list has the focus, even
    // with nothing selected.
    EXPECT_FALSE(m.FindItem("EditCopy")->Enabled);
    EXPECT_TRUE(m.FindItem("EditPaste")->Enabled);
    win->Lst2->selectRow(0);
    win->Event_EnableMenuItems();
    EXPECT_TRUE(m.FindItem("EditCopy")->Enabled);
    // A selected row in a list without the focus does not count.
    win->BtnCalculate->setFocus();
    win->Event_EnableMenuItems();
    EXPECT_FALSE(m.FindItem("EditCopy")->Enabled);
}

TEST_F(Calculate, APasteAppendsOperandsThatKeepTheirRecordsConditions)
{
    auto s = FlatSpecimen("paper", 3, 0.8);
    s->IlluminantIndex = 2;  // D50
    s->CIECAM02La = 200;
    const std::string text = ClipboardRecord::WriteRecords({s, FlatSpecimen("film", 4, 0.3)});

    // Tells the paste which list to append to; in use the focus sets it, as the Edit menu test
    // shows.
    win->SelectedList = 2;
    win->PopOp1->setCurrentIndex(7);
    win->ProcessPasteString(text);
    ASSERT_EQ(win->speclist2.size(), 2u);
    EXPECT_EQ(Rows(win->Lst2), (std::vector<std::string>{"paper", "film"}));
    // A flat reflectance of 0.8 has Y = 80 under whatever light it is computed with.
    EXPECT_NEAR(win->speclist2[0]->Yt, 80.0, 0.01);  // computed on pasting
    EXPECT_TRUE(win->BtnClearList2->isEnabled());
    EXPECT_TRUE(win->BtnCalculate->isEnabled());
    EXPECT_FALSE(win->PopOp2->isVisible());  // an average by rows is chosen

    // Copying the operand again writes its illuminant and viewing conditions.
    win->Lst2->selectRow(0);
    const std::string again = win->ProcessCopyString().toStdString();
    std::vector<std::shared_ptr<Specimen>> back;
    std::string message;
    ASSERT_TRUE(ClipboardRecord::ReadRecords(again, back, message)) << message;
    EXPECT_EQ(back[0]->IlluminantIndex, 2);
    // The tolerance leaves room for the rounding of a value that has passed through the record's
    // text.
    EXPECT_NEAR(back[0]->CIECAM02La, 200, 1e-3);
}

TEST_F(Calculate, APasteNamingNoStandardIlluminantOrNoListAddsNothing)
{
    auto s = FlatSpecimen("odd", 3, 0.5);
    s->IlluminantIndex = 31;
    // The first record is good and the second is not. Neither may be added: a paste is taken whole
    // or refused whole.
    const std::string text = ClipboardRecord::WriteRecords({FlatSpecimen("ok", 3, 0.5), s});
    win->SelectedList = 1;
    win->ProcessPasteString(text);
    EXPECT_TRUE(win->speclist1.empty());
    EXPECT_EQ(win->Lst1->rowCount(), 0);
    EXPECT_TRUE(LastMessage().starts_with("** Error ** ")) << LastMessage();
    EXPECT_NE(LastMessage().find("illuminant code 31"), std::string::npos) << LastMessage();
    EXPECT_FALSE(win->BtnCalculate->isEnabled());

    rec.Messages.clear();
    // With no list selected the paste has nowhere to go and is dropped without a message, even
    // though this record is a good one.
    win->SelectedList = 0;
    win->ProcessPasteString(ClipboardRecord::WriteRecords({FlatSpecimen("ok", 3, 0.5)}));
    EXPECT_TRUE(win->speclist1.empty());
    EXPECT_TRUE(rec.Messages.empty());
}

} // namespace

namespace {

// A copy from a collection under its custom light names illuminant 30, which
// carries no spectrum: the calculator computes it under the collection
// illuminant of the preferences, as Graph 2D does, and refuses nothing.
TEST_F(Calculate, ACopyUnderTheCustomLightPastesAsInGraph2D)
{
    WinCollection* c = Collection();
    c->SelectedList = 0;
    // Gives the collection a flat lamp as its custom light, which the conditions below then choose
    // as illuminant 30.
    c->ProcessPasteStringCustIllumRef(ClipboardRecord::WriteRecords({FlatSpecimen("lamp", 0, 1.0)}));
    CollectionConditions next = c->Conditions();
    next.illuminantindex = 30;
    next.observerindex = 0;
    // The illuminant is put in force before the collection changes to it, so that the light is in
    // place when the conditions that name it are applied.
    CollectionModel::PutIlluminantInForce(next);
    c->ChangeConditions(next);
    ASSERT_EQ(c->Conditions().illuminantindex, 30);
    c->LstId->selectRow(0);
    windowRegistry().notifyActivated(c);
    ASSERT_TRUE(c->LstId->_EditCopy_Action());
    const std::string copy = rec.Clipboard;
    std::vector<std::shared_ptr<Specimen>> records;
    std::string message;
    ASSERT_TRUE(ClipboardRecord::ReadRecords(rec.Clipboard, records, message)) << message;
    // Makes sure the copy really names illuminant 30; with another one the paste would not reach
    // the case tested here.
    ASSERT_EQ(records.at(0)->IlluminantIndex, 30);

    // Set after the copy was taken, so it can affect the pastes alone. A flat custom lamp would
    // give x and y near 0.333, far from A's 0.4476 and 0.4074, so the result shows which light was
    // used.
    application->CollIlluminant = 0;  // A
    win->SelectedList = 1;
    win->ProcessPasteString(copy);
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
    ASSERT_EQ(win->speclist1.size(), 1u);
    // A flat reflector under A and the 2-degree observer: x 0.4476, y 0.4074 (CIE 15:2004).
    const Specimen& operand = *win->speclist1[0];
    EXPECT_NEAR(operand.Derived().xc, 0.4476, 0.0003);
    EXPECT_NEAR(operand.Derived().yc, 0.4074, 0.0003);
    // The copied row 0 is A, flat at 0.5, hence Y = 50.
    EXPECT_NEAR(operand.Yt, 50.0, 0.01);

    WinGraph2D* graph = WinGraph2D::Instance();
    graph->ProcessPasteString(copy);
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
    ASSERT_EQ(graph->setlist.size(), 1u);
    const Specimen& plotted = *graph->setlist[0].Specimens.at(0);
    // Both windows get the same text and must agree to within a few units in the last place,
    // closer than the tolerance against the published values above.
    EXPECT_DOUBLE_EQ(plotted.Derived().xc, operand.Derived().xc);
    EXPECT_DOUBLE_EQ(plotted.Derived().yc, operand.Derived().yc);
}

} // namespace
