/*
 * Drives the collection window's specimen list and inspector through their widgets and handlers,
 * then compares what they show with the document's spec array. A test opens a window with
 * NewWindow, fills it with Measured specimens, picks rows with Select, acts, and reads the result
 * back through RowIds, RowIndices and SelectedRows. A row's position and its specimen's index in
 * spec are two different numbers once the list has been sorted or a row deleted, and many
 * expectations rest on that difference. Answers to prompts go into rec.DialogAnswers before the
 * action that opens the prompt, and the messages are read from rec afterwards. The modified flag
 * is usually reset after the setup, so that a later check sees the effect of the tested action
 * alone.
 */
#include "WinCollectionFixture.h"
#include "support/DecimalSeparator.h"
#include "support/SmallMachine.h"

#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionRecords.h"
#include "common/NumberFormat.h"
#include "common/ShownText.h"
#include "specimen/SpectrumType.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/WinProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableView>
#include <QKeySequence>
#include <QTest>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <stdexcept>
#include <string_view>

namespace {

// Whether a timer of `target` has fired since a moment: a view's deferred
// work (the scroll to a clicked cell) runs from such a timer.
class TimerWatch : public QObject {
public:
    // As an event filter the watch sees each event before `target` handles it. It must live in the
    // same thread as `target`, which Qt requires of a filter.
    explicit TimerWatch(QObject* target) { target->installEventFilter(this); }
    // Arms the watch afresh: timer events in the first `ms` milliseconds after this call do not
    // count. With 400, a timer event at 120 ms leaves Fired() false and one at 410 ms makes it
    // true.
    void From(qint64 ms)
    {
        clock_.start();
        from_ = ms;
        fired_ = false;
    }
    bool Fired() const { return fired_; }

protected:
    // The clock is invalid until From has been called, so timers that fire before the first arming
    // are ignored.
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Timer && clock_.isValid() && clock_.elapsed() >= from_)
            fired_ = true;
        // False passes the event on. Returning true would swallow the timer event, and the
        // deferred work being waited for would not run.
        return false;
    }

private:
    QElapsedTimer clock_;
    qint64 from_ = 0;
    bool fired_ = false;
};

using ListTest = CollectionWindowTest;

// Plays a visit to a field: focus in, optional typing, focus out. The events are sent directly, so
// their handlers have run when this returns, and the window need not be active.
void Leave(QWidget* field, const QString& typed = QString())
{
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(field, &in);
    // Null and empty differ here. The default argument is null and leaves the field's text alone,
    // while "" is empty but not null and clears the field.
    if (!typed.isNull()) {
        if (auto* e = qobject_cast<QLineEdit*>(field))
            e->setText(typed);
        else if (auto* l = qobject_cast<LineTextField*>(field))
            l->setText(typed);
        else if (auto* p = qobject_cast<LineTextPopup*>(field))
            p->Field()->setText(typed);
        else if (auto* c = qobject_cast<QComboBox*>(field))
            c->setCurrentText(typed);
    }
    // The focus leaves after the text is set, because the commit the tests look for happens on
    // leaving the field.
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(field, &out);
}

// The identifiers of the specimens Copy puts on the clipboard.
std::vector<std::string> CopiedIds(WinCollection& w)
{
    std::vector<std::shared_ptr<Specimen>> copied;
    std::string message;
    // The copied text is parsed back into specimens, so the result shows what a paste would read
    // and not merely what the list claims is selected. An empty text skips the parse and yields no
    // identifiers.
    const std::string text = w.ProcessCopyString().toStdString();
    if (!text.empty()) {
        EXPECT_TRUE(ClipboardRecord::ReadRecords(text, copied, message)) << message;
    }
    std::vector<std::string> ids;
    for (const auto& s : copied)
        ids.push_back(s->Id1);
    return ids;
}

// The rows the list highlights: those with any cell selected.
std::vector<int> HighlightedRows(const WinCollection& w)
{
    // Reads the selection model cell by cell and not through SelectedRows, so that a test can hold
    // the two against each other.
    std::vector<int> rows;
    const SpecimenListModel* m = w.ListModel();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            if (w.LstId->selectionModel()->isSelected(m->index(r, c))) {
                // One selected cell is enough. The break keeps a row from being listed once per
                // column.
                rows.push_back(r);
                break;
            }
    return rows;
}

} // namespace

// --- Adding ---

TEST_F(ListTest, AddingAppendsARowWithSwatchAndIndexAndMarksTheCollectionModified)
{
    WinCollection* w = NewWindow("A");
    // Anything the window's creation did to the flag is cleared, so the check further down can be
    // met by the add alone.
    w->ResetListModified();
    auto first = Measured("first");
    // The raw pointer stays valid because the test's own shared pointer lives to the end of the
    // test.
    Specimen* kept = first.get();
    w->AddSpecimen(first);

    EXPECT_EQ(w->Collection().spec.size(), 1u);
    EXPECT_EQ(w->Collection().spec[0].get(), kept);  // the very object, not a copy
    // The add also has to leave the specimen computed, not just stored: its 1 nm data is there and
    // Yt is above zero.
    EXPECT_TRUE(kept->Data1nmAvailable);
    EXPECT_GT(kept->Yt, 0.0);
    EXPECT_EQ(w->RowCount(), 1);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "1 specimen");
    EXPECT_EQ(RowIds(*w), std::vector<std::string>{"first"});
    // The index is the specimen's place in spec and counts from 0, so the first row has 0 although
    // the total reads 1.
    EXPECT_EQ(RowIndices(*w), std::vector<int64_t>{0});
    EXPECT_TRUE(w->ListModel()->Swatch(0).isValid());
    EXPECT_TRUE(w->ListModified());
    EXPECT_TRUE(w->EnableSave);
    EXPECT_TRUE(w->EnableSaveAs);
    EXPECT_TRUE(w->SelectedRows().empty());  // adding selects nothing

    w->AddSpecimen(Measured("second"));
    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "2 specimens");
}

// A new row holds no texts of its own: it shows its specimen's identifier
// (the shown part of a long one) until a text is set, also through a
// reorder, an edit of the identifier and the filling of other columns.
TEST_F(ListTest, ANewRowShowsItsIdentifierWithoutHoldingATextOfItsOwn)
{
    WinCollection* w = NewWindow("A");
    // Ten characters more than a cell shows, so that the cut text and the whole identifier differ.
    const std::string longId(ShownChars + 10, 'x');
    w->AddSpecimen(Measured("first"));
    w->AddSpecimen(Measured(longId));
    const SpecimenListModel* m = w->ListModel();
    // No cell texts are stored for the rows, so the identifiers checked next must be read from the
    // specimens.
    for (const CollectionRow& r : w->Collection().Rows)
        EXPECT_TRUE(r.Cells.empty());
    // RowIds gives the whole identifier, while the display role below gives its first ShownChars
    // characters.
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"first", longId}));
    EXPECT_EQ(m->data(m->index(1, 1), Qt::DisplayRole).toString().toStdString(), longId.substr(0, ShownChars));
    EXPECT_EQ(m->Cell(0, 0), "");
    EXPECT_EQ(m->data(m->index(0, 0), Qt::DisplayRole).toString(), "");
    // The last column holds the row's index into spec, whatever the number of columns; row 0 still
    // stands for spec[0] here.
    EXPECT_EQ(m->Cell(0, m->columnCount() - 1), "0");

    // Row 1 moves to the top, so spec[0], "first", is now shown by row 1. That is why the edit
    // below changes spec[0] but reports row 1.
    w->Session().MoveRows({1}, 0);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{longId, "first"}));
    w->Collection().spec[0]->Id1 = "renamed";
    w->Session().RowEdited(1);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{longId, "renamed"}));

    // With four columns, column 2 lies between the identifier and the index. The refresh fills it
    // from its heading, and this must not put a text of its own into the identifier column.
    w->ListModel()->SetColumnCount(4);
    w->ListModel()->SetHeading(2, "Type");
    w->ListRefresh();
    EXPECT_EQ(m->Cell(1, 2), "Reflective");
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{longId, "renamed"}));
    // A text set in column 1 takes precedence over the specimen's identifier from now on, for that
    // row alone: row 1 still follows its specimen.
    w->ListModel()->SetCell(0, 1, "typed");
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"typed", "renamed"}));
}

// An item view normally scrolls to make a clicked cell visible. For a cell wider than the view
// that would push column 0, with the swatches, out of sight, so the horizontal bar has to stay at
// 0.
TEST_F(ListTest, ClickingARowWithALongNameKeepsTheSwatchesInView)
{
    WinCollection* w = NewWindow("A");
    w->show();
    w->AddSpecimen(Measured("short"));
    w->AddSpecimen(Measured(std::string(400, 'N') + " the end of a very long name"));
    w->AddSpecimen(Measured("third"));
    QApplication::processEvents();
    QTableView* list = w->LstId;
    // The long name makes the list wider than its view; the platform's style
    // may scroll by items or by pixels.
    list->resizeColumnToContents(1);
    // One watch serves the four clicks below, two scroll modes with two rows each, and is armed
    // again for each of them.
    TimerWatch watch(list);
    for (auto mode : {QAbstractItemView::ScrollPerItem, QAbstractItemView::ScrollPerPixel})
    for (int row : {1, 2}) {
        list->setHorizontalScrollMode(mode);
        list->horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        // Without room to scroll, a bar at 0 would prove nothing, so the test stops here if the
        // list fits its view.
        ASSERT_GT(list->horizontalScrollBar()->maximum(), 0);
        const QRect cell = list->visualRect(list->model()->index(row, 1));
        // The view scrolls to a clicked cell from a timer, once a double click can no longer follow.
        watch.From(QApplication::doubleClickInterval());
        // The click lands a quarter of the way along the cell. In a cell 2000 pixels wide that is
        // about 500 from its left edge and not 1000, which is nearer to the part in view.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, cell.center() - QPoint(cell.width() / 4, 0));
        // The limit of 20 seconds is for a slow machine; the wait ends at the first timer event
        // past the double click interval.
        ASSERT_TRUE(QTest::qWaitFor([&] { return watch.Fired(); }, 20000));
        // The watch notes the timer event before the list acts on it, so pending events are run
        // once more before the scroll bar is read.
        QApplication::processEvents();
        EXPECT_EQ(w->SelectedRows(), std::vector<int>{row});
        EXPECT_EQ(list->horizontalScrollBar()->value(), 0) << "row " << row << " mode " << mode;
    }
    // Keys that move the selection do not scroll it sideways either.
    QTest::keyClick(list, Qt::Key_Up);
    QTest::keyClick(list, Qt::Key_End);
    QApplication::processEvents();
    EXPECT_EQ(list->horizontalScrollBar()->value(), 0);
}

// The specimen starts with observer 0 and the collection with 1, so finding 1 afterwards shows
// that the add replaced the specimen's own setting by the collection's.
TEST_F(ListTest, AddingComputesUnderTheCollectionsConditions)
{
    WinCollection* w = NewWindow("A");
    w->Collection().Conditions.observerindex = 1;
    auto s = Measured("s");
    s->observer = 0;
    w->AddSpecimen(s);
    EXPECT_EQ(s->observer, 1);
}

// Traces indices through a sort and a delete. "c", "a", "b" get 0, 1, 2 and sort to rows 1, 2, 0.
// Deleting "b" removes its row but leaves slot 2 taken, so "d" gets 3: rows 1, 0, 3 over an array
// of 4.
TEST_F(ListTest, ANewSpecimenComesLastAfterASortAndTheArrayNeverShrinks)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"c", "a", "b"})
        w->AddSpecimen(Measured(id));
    w->ResetListModified();
    w->LstId->sortByColumn(1, Qt::AscendingOrder);
    w->LstId_SortColumn(1);
    EXPECT_TRUE(w->ListModified());  // the order is saved
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "b", "c"}));

    Select(*w, {1});  // "b", index 2
    // The prompt opens inside LstId_KeyDown, so its answer has to be queued before the key is
    // sent.
    rec.DialogAnswers.push_back(MsgButton::Action);
    EXPECT_TRUE(w->LstId_KeyDown(Qt::Key_Backspace));
    w->AddSpecimen(Measured("d"));
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{1, 0, 3}));
    EXPECT_EQ(w->Collection().spec.size(), 4u);
}

// Growing the array adds null entries, so code that walks spec has to allow for them. A refused
// size leaves the array at 3 and gives one message, which makes two for -1 and INT64_MAX.
TEST_F(ListTest, ResizeStorageAddsEmptyEntriesAndRefusesAnImpossibleSize)
{
    WinCollection* w = NewWindow("A");
    EXPECT_TRUE(w->ResizeStorage(3));
    EXPECT_EQ(w->Collection().spec.size(), 3u);
    EXPECT_EQ(w->Collection().spec[2], nullptr);
    EXPECT_FALSE(w->ResizeStorage(-1));
    EXPECT_FALSE(w->ResizeStorage(INT64_MAX));
    EXPECT_EQ(w->Collection().spec.size(), 3u);
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>(2, "** Error ** Unable to allocate specimen storage.")));
}

// --- Sorting ---

TEST_F(ListTest, NumericCompareIsConsistentAndSortsNineBeforeTen)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"10", "9", "9.5", "9"})
        w->AddSpecimen(Measured(id));
    // 99 is not a possible outcome of the comparisons below, so a result left unwritten would be
    // noticed.
    int result = 99;
    EXPECT_FALSE(w->LstId_CompareRows(0, 1, 1, result));  // text column: the list compares
    // Turns column 1 into a numeric one, after which the window does the comparing itself and
    // reports so by returning true.
    w->ColNumSort[1] = true;
    // a and b are rows, holding 10, 9, 9.5 and 9 in that order. Each order of a pair must give the
    // opposite sign, as 0 against 1 gives 1 and 1 against 0 gives -1, and the two nines must give
    // 0 both ways; a sort needs this to be well defined.
    struct Case {
        int a, b, expected;
    } cases[] = {{0, 1, 1}, {1, 0, -1}, {1, 3, 0}, {3, 1, 0}, {2, 0, -1}, {1, 2, -1}};
    for (const Case& c : cases) {
        ASSERT_TRUE(w->LstId_CompareRows(c.a, c.b, 1, result));
        EXPECT_EQ(result, c.expected) << c.a << " vs " << c.b;
    }

    // Sorted as text, "10" would come first, since '1' is less than '9'. The two nines have
    // indices 1 and 3 and must stay in that order.
    w->LstId->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"9", "9", "9.5", "10"}));
    EXPECT_EQ(w->RowSpecIndex(0), 1);  // equal values keep their order
    w->LstId->sortByColumn(1, Qt::DescendingOrder);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"10", "9.5", "9", "9"}));
}

TEST_F(ListTest, NumericSortReadsCellsWithTheStartUpDecimalSeparator)
{
    // The separator is changed before the window is made and applies while this object lives.
    const ScopedDecimalSeparator comma(',');
    WinCollection* w = NewWindow("A");
    // "9,5" is added before "9,25" on purpose. If reading stopped at the comma both would be 9 and
    // keep this order; read as 9.5 and 9.25 they change places.
    for (const char* id : {"10", "9,5", "9,25"})
        w->AddSpecimen(Measured(id));
    w->ColNumSort[1] = true;
    w->LstId->sortByColumn(1, Qt::AscendingOrder);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"9,25", "9,5", "10"}));
}

// --- Selection and the inspector ---

TEST_F(ListTest, SelectingShowsTheFirstSelectedSpecimenInEveryField)
{
    WinCollection* w = NewWindow("A");
    // The two specimens differ in each value checked below, type included, so a field left over
    // from the other one shows up.
    auto a = Measured("alpha", 0);
    a->Material = "glass";
    a->NMeasurements = 0;
    a->Surface = "";
    a->DrawWithSpecColor = true;
    a->SpotColor = Color{10, 20, 30};
    w->AddSpecimen(a);
    auto b = Measured("beta", 3);
    b->Surface = "Gloss";
    b->NMeasurements = -4;
    b->AcquireDate = "YYYY-MM-DD";
    w->AddSpecimen(b);
    w->Session().SetDescription("note");

    // With two rows selected the inspector shows the first of them, "alpha".
    Select(*w, {0, 1});
    // Hidden by hand, so that its being visible afterwards is the work of SelectSpecimen.
    w->FldIdentifier1->setVisible(false);
    w->SelectSpecimen();
    EXPECT_TRUE(w->FldIdentifier1->isVisibleTo(w));
    EXPECT_EQ(w->FldIdentifier1->text(), "alpha");
    EXPECT_EQ(w->FldMaterial->text(), "glass");
    // Zero measurements are shown as a number and not as an empty field.
    EXPECT_EQ(w->FldNMeasure->text(), "0");
    EXPECT_EQ(w->FldDescription->toPlainText(), "note");
    EXPECT_EQ(w->PopType->currentIndex(), 0);
    // The surface popup depends on the type: hidden for type 0 here, shown for type 3 further
    // down.
    EXPECT_FALSE(w->CmbSurface->isVisibleTo(w));
    EXPECT_TRUE(w->RdoSpecimen->isChecked());
    EXPECT_FALSE(w->RdoLine->isChecked());
    // The colour control takes the specimen's own spot colour, of which red is 10.
    EXPECT_EQ(w->CSelLine->RctColor()->FillColor.r, 10);
    // The patch refers to the same object the list holds, so this compares pointers and not
    // values.
    EXPECT_EQ(w->ColorPatch1->RefSpecimen, a);
    // Both guards have to be down again when SelectSpecimen returns.
    EXPECT_FALSE(w->Selection_In_Progress);
    EXPECT_FALSE(w->Updating);

    Select(*w, {1});
    w->SelectSpecimen();
    EXPECT_EQ(w->FldMaterial->text(), "");  // nothing left from the one shown before
    EXPECT_EQ(w->CmbSurface->currentText(), "Gloss");
    EXPECT_TRUE(w->CmbSurface->isVisibleTo(w));
    EXPECT_EQ(w->FldNMeasure->text(), "-4");
    EXPECT_EQ(w->FldCreated->text(), "YYYY-MM-DD");

    // A type outside 0 to 4 leaves the popup where it was.
    b->Type = 5;
    w->SelectSpecimen();
    // The popup still shows 3, the type "beta" had before it was set to 5.
    EXPECT_EQ(w->PopType->currentIndex(), 3);
}

// A field filled with a long text tends to end up scrolled to its end. Each one must hold the
// whole text and yet have its cursor, and so its visible part, at the start.
TEST_F(ListTest, EveryFieldShowsTheStartOfALongText)
{
    WinCollection* w = NewWindow("A");
    w->show();
    auto s = Measured("Press check chart, sheet 1 of the spring proofs");
    const std::string tail = ", a text much longer than its field is wide";
    // Pairs each text member of the specimen with the control that shows it, so that a single loop
    // can fill them and another can check them.
    const std::pair<SpecimenTextField Specimen::*, QWidget*> fields[] = {
        {&Specimen::Id1, w->FldIdentifier1},       {&Specimen::Id2, w->FldIdentifier2},
        {&Specimen::Id3, w->FldIdentifier3},       {&Specimen::Material, w->FldMaterial},
        {&Specimen::Manufacturer, w->FldManufacturer}, {&Specimen::Model, w->FldModel},
        {&Specimen::ProductionDate, w->FldProdDate}, {&Specimen::SerialNumber, w->FldSerialNum},
        {&Specimen::Originator, w->FldOriginator}, {&Specimen::AcquireDate, w->FldCreated},
        {&Specimen::Instrument, w->FldInstrument}, {&Specimen::InstrSerNum, w->FldInstrSerNum},
        {&Specimen::Geometry, w->FldGeometry},     {&Specimen::Aperture, w->FldAperture},
        {&Specimen::Filter, w->FldFilter},         {&Specimen::InstrIlluminant, w->FldLightSource},
        {&Specimen::Surface, w->CmbSurface->Field()}, {&Specimen::Backing, w->CmbBacking->Field()},
    };
    // The control's own name goes into the text, so no two members hold the same text and a field
    // showing the wrong member fails.
    for (const auto& [property, field] : fields)
        (*s).*property = field->objectName().toStdString() + tail;
    // Set after the loop, since the loop would overwrite it.
    s->Instrument = "i1Pro 2 ; Serial number 1234567" + tail;
    // Two lines, one of 40 characters and one of 480 without a space to break at.
    s->Note = s->AcquireNote = std::string(40, 'n') + "\n" + std::string(12 * 40, 'm');
    w->AddSpecimen(s);
    Select(*w, {0});
    for (const auto& [property, field] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        // A pop-up's line or the inspector's own line field.
        auto* line = qobject_cast<QLineEdit*>(field);
        auto* own = qobject_cast<LineTextField*>(field);
        EXPECT_EQ((line ? line->text() : own->text()).toStdString(), (*s).*property);  // the whole text is kept
        EXPECT_EQ(line ? line->cursorPosition() : own->cursorPosition(), 0);
        // Drawn, the field shows its first characters: the cursor stands at its left edge.
        field->grab();
        EXPECT_LT(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(), 8);
    }
    EXPECT_EQ(w->FldInfoNotes->textCursor().position(), 0);
    EXPECT_EQ(w->FldAcquireNotes->textCursor().position(), 0);
}

// UpdateInProgress holds back the panels but not the inspector: selecting "b" while it is set
// changes the identifier field, and the colour patch goes on referring to "a".
TEST_F(ListTest, WhileUpdatingTheInspectorChangesButNotThePanels)
{
    WinCollection* w = NewWindow("A");
    auto a = Measured("a");
    auto b = Measured("b");
    w->AddSpecimen(a);
    w->AddSpecimen(b);
    Select(*w, {0});
    w->SelectSpecimen();
    w->UpdateInProgress = true;
    Select(*w, {1});
    w->SelectSpecimen();
    w->UpdateInProgress = false;
    EXPECT_EQ(w->FldIdentifier1->text(), "b");
    EXPECT_EQ(w->ColorPatch1->RefSpecimen, a);
}

// Merely showing specimens must not count as editing them. The three types 3, 4 and 0 differ, so a
// type written back from the popup into another selected row would be visible.
TEST_F(ListTest, SelectingInEditModeWritesNothingIntoAnySpecimen)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("refl", 3));
    w->AddSpecimen(Measured("trans", 4));
    w->AddSpecimen(Measured("light", 0));
    // Edit mode has to be on, because with it off an unwanted write would be refused anyway and
    // the test would prove nothing.
    w->BtnEdit_Action();
    w->ResetListModified();

    // Moving the selection over specimens of other types, with several rows
    // selected, must not copy the shown type or any shown text into them.
    Select(*w, {0});
    w->SelectSpecimen();
    Select(*w, {1, 2});
    w->SelectSpecimen();
    // No text is given, so these are visits without typing, made while two specimens are selected
    // and the first of them is on show. Writing back the shown values would give "light" what
    // belongs to "trans".
    Leave(w->FldMaterial);
    Leave(w->FldNMeasure);
    Leave(w->CmbSurface);
    Leave(w->FldCreated);
    Select(*w, {2, 0});
    w->SelectSpecimen();

    // A field that has the focus while another specimen is shown in it.
    w->Collection().spec[1]->Material = "film";
    Select(*w, {0});
    w->SelectSpecimen();
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(w->FldMaterial, &in);
    Select(*w, {1, 2});
    w->SelectSpecimen();
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w->FldMaterial, &out);
    EXPECT_EQ(w->Collection().spec[2]->Material, "");

    // The types are still the ones the specimens were made with.
    EXPECT_EQ(w->Collection().spec[0]->Type, 3);
    EXPECT_EQ(w->Collection().spec[1]->Type, 4);
    EXPECT_EQ(w->Collection().spec[2]->Type, 0);
    EXPECT_FALSE(w->ListModified());
}

// Writes must go through the rows' indices. After the sort the selected rows 0 and 2 are "a" and
// "c", indices 1 and 0, so index 2, "b", is the specimen that has to stay as it was.
TEST_F(ListTest, EditsReachTheSpecimensOfTheSelectedRowsOnlyInEditMode)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"c", "a", "b"})
        w->AddSpecimen(Measured(id));
    w->LstId->sortByColumn(1, Qt::AscendingOrder);  // rows a, b, c = indices 1, 2, 0
    w->ResetListModified();
    Select(*w, {0, 2});
    w->SelectSpecimen();

    // Locked: nothing is written.
    Leave(w->CmbSurface, "Gloss");
    w->PopType->setCurrentIndex(4);
    EXPECT_EQ(w->Collection().spec[1]->Surface, "");
    EXPECT_EQ(w->Collection().spec[1]->Type, 3);
    EXPECT_FALSE(w->ListModified());

    w->BtnEdit_Action();
    // Puts the stored values back on show after the refused changes. The popup must return to 3,
    // because a combo box already at 4 reports no change when it is set to 4, and the choice below
    // would go unnoticed.
    w->SelectSpecimen();
    Leave(w->CmbSurface, "Gloss");
    EXPECT_EQ(w->Collection().spec[1]->Surface, "Gloss");
    EXPECT_EQ(w->Collection().spec[0]->Surface, "Gloss");
    EXPECT_EQ(w->Collection().spec[2]->Surface, "");
    EXPECT_TRUE(w->ListModified());

    w->PopType->setCurrentIndex(4);  // the user chooses "Transmissive"
    EXPECT_EQ(w->Collection().spec[1]->Type, 4);
    EXPECT_EQ(w->Collection().spec[0]->Type, 4);
    EXPECT_EQ(w->Collection().spec[2]->Type, 3);
    // A new type means new computed values; Yt has to remain a real number after that.
    EXPECT_TRUE(std::isfinite(w->Collection().spec[1]->Yt));
}

TEST_F(ListTest, EachInspectorControlWritesItsOwnSpecimenField)
{
    // Every property the inspector edits, as text, so that one look shows
    // which of them a commit changed.
    using Property = std::function<std::string(const Specimen&)>;
    // The getters turn numbers into text as well, so that one comparison of strings covers all 22
    // properties.
    const std::vector<std::pair<const char*, Property>> properties = {
        {"Id1", [](const Specimen& s) { return s.Id1.str(); }},
        {"Id2", [](const Specimen& s) { return s.Id2.str(); }},
        {"Id3", [](const Specimen& s) { return s.Id3.str(); }},
        {"Material", [](const Specimen& s) { return s.Material.str(); }},
        {"Manufacturer", [](const Specimen& s) { return s.Manufacturer.str(); }},
        {"Model", [](const Specimen& s) { return s.Model.str(); }},
        {"ProductionDate", [](const Specimen& s) { return s.ProductionDate.str(); }},
        {"SerialNumber", [](const Specimen& s) { return s.SerialNumber.str(); }},
        {"Originator", [](const Specimen& s) { return s.Originator.str(); }},
        {"AcquireDate", [](const Specimen& s) { return s.AcquireDate.str(); }},
        {"Surface", [](const Specimen& s) { return s.Surface.str(); }},
        {"Note", [](const Specimen& s) { return s.Note.str(); }},
        {"Instrument", [](const Specimen& s) { return s.Instrument.str(); }},
        {"InstrSerNum", [](const Specimen& s) { return s.InstrSerNum.str(); }},
        {"Type", [](const Specimen& s) { return std::to_string(s.Type); }},
        {"Geometry", [](const Specimen& s) { return s.Geometry.str(); }},
        {"Aperture", [](const Specimen& s) { return s.Aperture.str(); }},
        {"Filter", [](const Specimen& s) { return s.Filter.str(); }},
        {"InstrIlluminant", [](const Specimen& s) { return s.InstrIlluminant.str(); }},
        {"NMeasurements", [](const Specimen& s) { return std::to_string(s.NMeasurements); }},
        {"Backing", [](const Specimen& s) { return s.Backing.str(); }},
        {"AcquireNote", [](const Specimen& s) { return s.AcquireNote.str(); }},
    };
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    w->AddSpecimen(Measured("b"));
    // Both specimens are selected, so each commit has to reach both of them.
    Select(*w, {0, 1});
    w->SelectSpecimen();
    w->BtnEdit_Action();

    // `typed` goes into the control and `stored` is what the specimen must hold afterwards. They
    // differ where the input is converted: "20240301" becomes "2024-03-01", "Transmissive" becomes
    // type 4, and 3.7 measurements become 3.
    struct Case {
        QWidget* control;
        const char* typed;
        const char* property;
        const char* stored;
    } cases[] = {
        {w->FldIdentifier1, "id one", "Id1", "id one"},
        {w->FldIdentifier2, "id two", "Id2", "id two"},
        {w->FldIdentifier3, "id three", "Id3", "id three"},
        {w->FldMaterial, "paper", "Material", "paper"},
        {w->FldManufacturer, "Acme", "Manufacturer", "Acme"},
        {w->FldModel, "M-2", "Model", "M-2"},
        {w->FldProdDate, "20240301", "ProductionDate", "2024-03-01"},
        {w->FldSerialNum, "S 9", "SerialNumber", "S 9"},
        {w->FldOriginator, "lab", "Originator", "lab"},
        {w->FldCreated, "2024-3-5", "AcquireDate", "2024-03-05"},
        {w->CmbSurface, "Gloss", "Surface", "Gloss"},
        {w->FldInfoNotes, "a note", "Note", "a note"},
        {w->FldInstrument, "i1Pro", "Instrument", "i1Pro"},
        {w->FldInstrSerNum, "77", "InstrSerNum", "77"},
        {w->PopType, "Transmissive", "Type", "4"},
        {w->FldGeometry, "45/0", "Geometry", "45/0"},
        {w->FldAperture, "4 mm", "Aperture", "4 mm"},
        {w->FldFilter, "UV-Cut", "Filter", "UV-Cut"},
        {w->FldLightSource, "D50", "InstrIlluminant", "D50"},
        {w->FldNMeasure, "3.7", "NMeasurements", "3"},
        {w->CmbBacking, "Black", "Backing", "Black"},
        {w->FldAcquireNotes, "meas note", "AcquireNote", "meas note"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        // Taken anew for each case, since the cases before it have already changed these same
        // specimens.
        std::vector<std::vector<std::string>> before;
        for (const auto& spec : w->Collection().spec) {
            before.emplace_back();
            for (const auto& [name, get] : properties)
                before.back().push_back(get(*spec));
        }
        // Leave has no branch for the two kinds of multi-line fields and would visit them without
        // typing, so their focus events and text are handled here.
        if (auto* text = qobject_cast<QTextEdit*>(c.control)) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(text, &in);
            text->setPlainText(QString::fromUtf8(c.typed));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(text, &out);
        } else if (auto* plain = qobject_cast<QPlainTextEdit*>(c.control)) {
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(plain, &in);
            plain->setPlainText(QString::fromUtf8(c.typed));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(plain, &out);
        } else if (c.control == w->PopType) {
            w->PopType->setCurrentText(QString::fromUtf8(c.typed));  // the type acts on its change
        } else {
            Leave(c.control, QString::fromUtf8(c.typed));
        }
        // Both selected specimens take the value; nothing else changes.
        for (std::size_t i = 0; i < w->Collection().spec.size(); ++i)
            for (std::size_t p = 0; p < properties.size(); ++p) {
                // Read after the commit, through the same getter that filled `before`, so both
                // sides have the same form.
                const std::string now = properties[p].second(*w->Collection().spec[i]);
                // One side is made a std::string so that the characters are compared; two plain
                // char pointers would be compared as addresses.
                if (std::string(properties[p].first) == c.property)
                    EXPECT_EQ(now, c.stored) << "specimen " << i;
                else
                    EXPECT_EQ(now, before[i][p]) << "specimen " << i << " " << properties[p].first;
            }
    }
}

// A date is converted on leaving its field and both the field and the two selected specimens
// receive the converted form. A text that is no date gives one message, not one per specimen, and
// leaves the stored dates alone.
TEST_F(ListTest, DateCommitsNormaliseAndRefuseBadDatesOnce)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    w->AddSpecimen(Measured("b"));
    Select(*w, {0, 1});
    w->SelectSpecimen();
    w->BtnEdit_Action();

    // Compact dates and those without leading zeros are written out in full, as "2021-3-4" becomes
    // "2021-03-04". A date with a time passes through unchanged.
    struct Case {
        LineTextField* field;
        const char* typed;
        SpecimenTextField Specimen::*property;
        const char* stored;
    } cases[] = {
        {w->FldProdDate, "20210304", &Specimen::ProductionDate, "2021-03-04"},
        {w->FldCreated, "2021-3-4", &Specimen::AcquireDate, "2021-03-04"},
        {w->FldCreated, "2021-03-04 10:11:12", &Specimen::AcquireDate, "2021-03-04 10:11:12"},
    };
    for (const Case& c : cases) {
        Leave(c.field, c.typed);
        EXPECT_EQ(c.field->text().toStdString(), c.stored);
        // Plain pointers are needed here, because std::shared_ptr has no ->* operator for a
        // pointer to member.
        EXPECT_EQ(w->Collection().spec[0].get()->*c.property, c.stored);
        EXPECT_EQ(w->Collection().spec[1].get()->*c.property, c.stored);
    }
    EXPECT_TRUE(rec.Messages.empty());

    // There is no month 13. The refused text is removed from the field, while the specimens keep
    // 2021-03-04 from the first case.
    Leave(w->FldProdDate, "2021-13-01");
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Could not convert the text to a valid date."});
    EXPECT_TRUE(w->FldProdDate->text().isEmpty());
    EXPECT_EQ(w->Collection().spec[0]->ProductionDate, "2021-03-04");

    // Emptied, the field keeps the stored dates and shows its hint.
    Leave(w->FldProdDate, "");
    EXPECT_EQ(w->Collection().spec[1]->ProductionDate, "2021-03-04");
    EXPECT_EQ(w->FldProdDate->placeholderText(), "YYYY-MM-DD");
    // Still the one message from the refused date: emptying the field is not an error.
    EXPECT_EQ(rec.Messages.size(), 1u);

    // Locked, a date is not stored.
    w->BtnEdit_Action();
    Leave(w->FldProdDate, "1999");
    EXPECT_EQ(w->Collection().spec[0]->ProductionDate, "2021-03-04");
}

// The Edit button takes no focus, so the field being typed in still has it
// when edit mode is left: what it holds is committed or refused there.
TEST_F(ListTest, LeavingEditModeWithTheButtonCommitsOrRefusesTheFieldBeingTyped)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    Select(*w, {0});
    w->SelectSpecimen();
    w->BtnEdit_Action();

    // Edit mode must be on when this is called, and it is off afterwards. The commit has to happen
    // inside BtnEdit_Action; the focus out that follows arrives in locked mode and must neither
    // write nor complain a second time.
    const auto typeThenClickEdit = [&](LineTextField* field, const QString& typed) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        field->setText(typed);
        w->BtnEdit_Action();  // leaves edit mode, the field still focused
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(field, &out);  // the focus moves on later
    };
    typeThenClickEdit(w->FldProdDate, "2021-13-01");
    // Exactly one message, although the field is left twice in effect, first by the button and
    // then by the focus.
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Could not convert the text to a valid date."});
    EXPECT_EQ(w->Collection().spec[0]->ProductionDate, "");
    EXPECT_FALSE(w->ToolEditValue);

    rec.Messages.clear();
    // Edit mode is switched on again, since the typing helper ended by switching it off.
    w->BtnEdit_Action();
    typeThenClickEdit(w->FldCreated, "2021-3-4");
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(w->Collection().spec[0]->AcquireDate, "2021-03-04");

    w->BtnEdit_Action();
    typeThenClickEdit(w->FldMaterial, "vellum");
    EXPECT_EQ(w->Collection().spec[0]->Material, "vellum");
}

// The same text is offered twice. Locked, the handler stores nothing but leaves the field as
// typed; in edit mode the unchanged field is then stored.
TEST_F(ListTest, DescriptionIsStoredOnlyInEditMode)
{
    WinCollection* w = NewWindow("A");
    w->FldDescription->setPlainText("typed");
    w->FldDescription_LostFocus();
    EXPECT_EQ(w->Description(), "");
    EXPECT_FALSE(w->ListModified());
    w->BtnEdit_Action();
    w->FldDescription_LostFocus();
    EXPECT_EQ(w->Description(), "typed");
    EXPECT_TRUE(w->ListModified());
}

// --- Deleting ---

TEST_F(ListTest, DeletingKeepsTheOtherRowsWithTheirIndicesAndSelectsTheLast)
{
    // Five specimens with indices 0 to 4. Deleting rows 1 and 3 must leave indices 0, 2 and 4, not
    // a renumbered 0, 1, 2.
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c", "d", "e"})
        w->AddSpecimen(Measured(id));
    w->ResetListModified();
    Select(*w, {1, 3});
    rec.DialogAnswers.push_back(MsgButton::Action);
    // U opens the same prompt as Delete and Backspace. True means the key was consumed, so the
    // list does not also use it to search.
    EXPECT_TRUE(w->LstId_KeyDown(Qt::Key_U));
    ASSERT_EQ(rec.Messages.size(), 1u);
    const MessageDialog& d = rec.Messages[0].Dialog;
    EXPECT_EQ(d.Message, "Do you want to delete the selected specimens from the collection?");
    EXPECT_EQ(d.Explanation, "This operation cannot be undone.");
    EXPECT_EQ(d.ActionCaption, "Delete");
    EXPECT_EQ(d.CancelCaption, "Cancel");
    EXPECT_EQ(d.Icon, MsgIcon::Caution);

    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{0, 2, 4}));
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "c", "e"}));
    EXPECT_EQ(w->RowCount(), 3);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "3 specimens");
    // The last remaining row, 2, is selected after a delete, and the inspector has moved on to its
    // specimen.
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(w->FldIdentifier1->text(), "e");
    // The array keeps its five entries. Shrinking it would shift the indices that the remaining
    // rows hold.
    EXPECT_EQ(w->Collection().spec.size(), 5u);
    EXPECT_TRUE(w->ListModified());
    // The update guard and the wait cursor belong to the delete itself and must both be gone once
    // it ends.
    EXPECT_FALSE(w->UpdateInProgress);
    EXPECT_EQ(w->cursor().shape(), Qt::ArrowCursor);
}

// Calls the delete directly, past the prompt. With the list empty the colorimetry table and graphs
// must be empty too, and the next specimen gets index 2, because the two deleted ones still occupy
// slots 0 and 1.
TEST_F(ListTest, DeletingEveryRowEmptiesTheListAndTheNextIndexFollowsTheArray)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b"})
        w->AddSpecimen(Measured(id));
    w->ResetListModified();
    Select(*w, {0, 1});
    // The graph must have something on it first, or finding it empty later would mean nothing.
    ASSERT_FALSE(w->SpectrumGraph->DataGroups.empty());
    w->DeleteSpecimens();
    EXPECT_EQ(w->ListModel()->rowCount(), 0);
    EXPECT_EQ(w->RowCount(), 0);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "0 specimens");
    EXPECT_TRUE(w->ListModified());
    // Nothing deleted stays on show.
    EXPECT_EQ(w->LstColorimetry->rowCount(), 0);
    EXPECT_TRUE(w->SpectrumGraph->DataGroups.empty());
    // This graph may keep its groups, but none of them may still hold a point.
    for (const G2DGroup& g : w->GraphChromaticity->DataGroups)
        EXPECT_TRUE(g.Group.empty());
    w->AddSpecimen(Measured("c"));
    EXPECT_EQ(RowIndices(*w), std::vector<int64_t>{2});
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "1 specimen");
}

// The label starts as "0 Specimens" and becomes "0 specimens", so the change of one letter shows
// that the count was written again although the number is the same.
TEST_F(ListTest, ConfirmingADeleteInAnEmptyListCountsNoneAndMarksTheCollectionModified)
{
    WinCollection* w = NewWindow("A");
    ASSERT_EQ(w->TxtTotalSpecimens->text(), "0 Specimens");
    ASSERT_FALSE(w->EnableSave);
    rec.DialogAnswers.push_back(MsgButton::Action);
    EXPECT_TRUE(w->LstId_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(w->TxtTotalSpecimens->text(), "0 specimens");
    EXPECT_TRUE(w->ListModified());
    EXPECT_TRUE(w->isWindowModified());
    EXPECT_TRUE(w->EnableSave);
    EXPECT_TRUE(w->EnableSaveAs);
}

TEST_F(ListTest, CancelOrAnotherKeyDeletesNothing)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c"})
        w->AddSpecimen(Measured(id));
    Select(*w, {0});
    rec.DialogAnswers.push_back(MsgButton::Cancel);
    // A cancelled prompt still uses up the key, while A is handed back and opens no prompt, which
    // is why one message is counted for the two keys.
    EXPECT_TRUE(w->LstId_KeyDown(Qt::Key_U));  // consumed
    EXPECT_FALSE(w->LstId_KeyDown(Qt::Key_A));
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(w->ListModel()->rowCount(), 3);

    // Confirmed with nothing selected: the rows come back and the last is shown.
    {
        // Without a selection refresh, which would select the last row itself.
        w->UpdateInProgress = true;
        w->LstId->clearSelection();
        w->UpdateInProgress = false;
    }
    w->ResetListModified();
    rec.DialogAnswers.push_back(MsgButton::Action);
    w->LstId_KeyDown(Qt::Key_Backspace);
    // The three rows are still there with their indices, the last is selected, and the confirmed
    // delete counts as a change even though no specimen went.
    EXPECT_EQ(RowIndices(*w), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{2});
    EXPECT_TRUE(w->ListModified());
}

// Plain U counts, but U with Shift, Ctrl or Alt does not, so shortcuts and capitals stay free for
// other uses.
TEST_F(ListTest, OnlyBackspaceDeleteAndAPlainLowerCaseUOpenTheDeletePrompt)
{
    WinCollection* w = NewWindow("A");
    w->AddSpecimen(Measured("a"));
    w->show();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        bool prompts;
    } cases[] = {
        {Qt::Key_Backspace, Qt::NoModifier, true}, {Qt::Key_Delete, Qt::NoModifier, true},
        {Qt::Key_U, Qt::NoModifier, true},         {Qt::Key_U, Qt::ShiftModifier, false},
        {Qt::Key_U, Qt::ControlModifier, false},   {Qt::Key_U, Qt::AltModifier, false},
        {Qt::Key_A, Qt::NoModifier, false},        {Qt::Key_Down, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        rec.Messages.clear();
        // An answer is queued for each key, prompt or not, so an unexpected prompt is cancelled
        // and counted. One that was not used is cleared below and cannot answer the next case.
        rec.DialogAnswers.push_back(MsgButton::Cancel);
        // Through the list's own key events, as the keyboard sends them.
        QTest::keyClick(w->LstId, c.key, c.modifiers);
        EXPECT_EQ(rec.Messages.size(), c.prompts ? 1u : 0u);
        rec.DialogAnswers.clear();
        ReleaseModifiers();
    }
    // Each prompt was cancelled, so the specimen has to survive all eight keys.
    EXPECT_EQ(w->ListModel()->rowCount(), 1);
}

// --- The selection the actions take ---

TEST_F(ListTest, ActionsTakeTheHighlightedRowWhateverTheNumberOfColumns)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c", "d", "e"})
        w->AddSpecimen(Measured(id));
    // Row 2, "c", is selected once and never selected again in the loop, so the selection itself
    // has to survive each change of columns.
    Select(*w, {2});
    // The counts go up and down, so that columns are both added and removed while the row is
    // selected. The total is the extra ones plus three: the swatch, the identifier and the index.
    for (int extra : {3, 1, 7, 0, 2}) {
        SCOPED_TRACE(extra);
        w->PopNCol->setCurrentIndex(extra);
        ASSERT_EQ(w->ListModel()->columnCount(), extra + 3);
        EXPECT_EQ(HighlightedRows(*w), std::vector<int>{2});
        EXPECT_EQ(w->SelectedRows(), std::vector<int>{2});
        // New columns must join the selection as well; otherwise the row would look half
        // highlighted.
        for (int c = 0; c < extra + 3; ++c)
            EXPECT_TRUE(w->LstId->selectionModel()->isSelected(w->ListModel()->index(2, c))) << "column " << c;
        EXPECT_EQ(CopiedIds(*w), std::vector<std::string>{"c"});
        EXPECT_EQ(w->FldIdentifier1->text(), "c");
    }
    // A refresh of the panels finds the row selected and selects no other.
    w->PopObserver->setCurrentIndex(1);
    EXPECT_EQ(HighlightedRows(*w), std::vector<int>{2});
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{2});

    w->ResetListModified();
    rec.DialogAnswers.push_back(MsgButton::Action);
    w->LstId_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "b", "d", "e"}));
    // Four rows are left, and the last of them, 3, takes the selection.
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{3});
}

// A selection belongs to the specimens and not to the positions: rows moved by a drag take their
// highlight along, and copy and delete then act on them in their new places.
TEST_F(ListTest, RowsDraggedWithinTheListStaySelectedWhereTheyNowStand)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c", "d", "e"})
        w->AddSpecimen(Measured(id));
    Select(*w, {1, 3});
    SpecimenListModel* m = w->ListModel();
    // The index passed in is row 1, yet the drag carries both selected rows, 1 and 3. The caller
    // owns the returned data, hence the unique_ptr.
    std::unique_ptr<QMimeData> drag(m->mimeData({m->index(1, 1)}));
    // Row 5 is the place after the last row, counted before "b" and "d" are taken out. They end up
    // as rows 3 and 4, in the order they had.
    m->dropMimeData(drag.get(), Qt::MoveAction, 5, 0, QModelIndex());
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"a", "c", "e", "b", "d"}));
    EXPECT_EQ(HighlightedRows(*w), (std::vector<int>{3, 4}));
    EXPECT_EQ(w->SelectedRows(), (std::vector<int>{3, 4}));
    EXPECT_EQ(CopiedIds(*w), (std::vector<std::string>{"b", "d"}));

    // A single row dragged to the top.
    Select(*w, {2});
    drag.reset(m->mimeData({m->index(2, 1)}));
    // Dropped at 0, "e" goes from row 2 to the top and the others move down by one.
    m->dropMimeData(drag.get(), Qt::MoveAction, 0, 0, QModelIndex());
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"e", "a", "c", "b", "d"}));
    EXPECT_EQ(w->SelectedRows(), std::vector<int>{0});
    EXPECT_EQ(w->FldIdentifier1->text(), "e");

    // Deleting now has to take "e", at its new place, and not "c", which stands at row 2 where "e"
    // was.
    rec.DialogAnswers.push_back(MsgButton::Action);
    w->LstId_KeyDown(Qt::Key_Delete);
    EXPECT_EQ(RowIds(*w), (std::vector<std::string>{"a", "c", "b", "d"}));
}

TEST_F(ListTest, RowsSortedStaySelectedWhereTheyNowStand)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"c", "a", "e", "b", "d"})
        w->AddSpecimen(Measured(id));
    // After the descending sort "b" and "a" stand at rows 3 and 4 and are copied in that order, as
    // the list shows them; ascending, they are rows 0 and 1.
    Select(*w, {1, 3});  // "a" and "b"
    w->ListModel()->sort(1, Qt::DescendingOrder);
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"e", "d", "c", "b", "a"}));
    EXPECT_EQ(HighlightedRows(*w), (std::vector<int>{3, 4}));
    EXPECT_EQ(CopiedIds(*w), (std::vector<std::string>{"b", "a"}));
    w->ListModel()->sort(1, Qt::AscendingOrder);
    ASSERT_EQ(RowIds(*w), (std::vector<std::string>{"a", "b", "c", "d", "e"}));
    EXPECT_EQ(HighlightedRows(*w), (std::vector<int>{0, 1}));
}

// --- Dragging and dropping ---

TEST_F(ListTest, DragTextIsTheSelectedRowsIndicesInListOrder)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        w->AddSpecimen(Measured(id));
    w->LstId->sortByColumn(1, Qt::DescendingOrder);  // f e d c b a
    // Rows f to a have indices 5 to 0, so row 2 is index 3 and row 5 is index 0. The text lists
    // them by row, "3\t0", although row 5 is named first here.
    Select(*w, {5, 2});
    // An empty list of indices is passed on purpose: the text is built from the current selection.
    std::unique_ptr<QMimeData> mime(w->ListModel()->mimeData({}));
    EXPECT_EQ(mime->text(), "3\t0");
    Select(*w, {4});
    mime.reset(w->ListModel()->mimeData({}));
    EXPECT_EQ(mime->text(), "1");
}

TEST_F(ListTest, DroppedRowsAddCopiesComputedUnderTheTargetsConditions)
{
    WinCollection* target = NewWindow("Target");
    // The target computes with observer 1 and the source with 0, which tells apart a specimen
    // computed for the target from one taken over as it was.
    target->Collection().Conditions.observerindex = 1;
    target->AddSpecimen(Measured("own"));
    target->ResetListModified();
    WinCollection* source = NewWindow("Source");  // a drag leaves its source in front
    for (const char* id : {"a", "b", "c"})
        source->AddSpecimen(Measured(id));
    source->ResetListModified();
    source->LstId->sortByColumn(1, Qt::DescendingOrder);  // c b a
    Select(*source, {2, 0});

    // The drag's data as the source list makes it, dropped on the target list.
    std::unique_ptr<QMimeData> drag(source->ListModel()->mimeData({}));
    ASSERT_EQ(drag->text(), "2\t0");
    // Row -1 and column -1 mean no particular place, and the copies are added after "own".
    target->ListModel()->dropMimeData(drag.get(), Qt::CopyAction, -1, -1, {});
    EXPECT_EQ(RowIds(*target), (std::vector<std::string>{"own", "c", "a"}));
    EXPECT_EQ(RowIndices(*target), (std::vector<int64_t>{0, 1, 2}));
    EXPECT_EQ(target->SelectedRows(), std::vector<int>{2});
    // The copy follows the target's observer, while the original at the source's index 2, "c",
    // keeps its own.
    EXPECT_EQ(target->Collection().spec[1]->observer, 1);
    EXPECT_EQ(source->Collection().spec[2]->observer, 0);
    // Two different objects. Sharing one would let an edit in either collection change the other,
    // which the change of material below checks as well.
    EXPECT_NE(target->Collection().spec[1], source->Collection().spec[2]);
    EXPECT_TRUE(target->ListModified());
    EXPECT_FALSE(target->UpdateInProgress);
    // The progress window has to be closed and its message cleared by the end of the drop.
    EXPECT_FALSE(WinProgress::Instance()->isVisible());
    EXPECT_TRUE(WinProgress::Instance()->TxtMessage->text().isEmpty());

    target->Collection().spec[1]->Material = "changed";
    EXPECT_EQ(source->Collection().spec[2]->Material, "");
    EXPECT_FALSE(source->ListModified());
    EXPECT_EQ(source->ListModel()->rowCount(), 3);
}

// A drop that cannot get its storage must change nothing. It gives two messages, one from the
// storage and one from the drop, and leaves the target with its own row and unmodified.
TEST_F(ListTest, RowsTheMachineHasNoMemoryToCopyAreNotDropped)
{
    WinCollection* target = NewWindow("Target");
    target->AddSpecimen(Measured("own"));
    target->ResetListModified();
    WinCollection* source = NewWindow("Source");
    for (const char* id : {"a", "b"})
        source->AddSpecimen(Measured(id));
    Select(*source, {0, 1});
    // The limit is in force for as long as this object lives, so it is set after the windows and
    // their specimens have been made.
    const SmallMachine machine(1024);
    target->LstId_DropObject("0\t1");
    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"** Error ** Unable to allocate specimen storage.",
                                                             "There is not enough memory to open the collection."}));
    EXPECT_EQ(RowIds(*target), std::vector<std::string>{"own"});
    EXPECT_FALSE(target->ListModified());
}

TEST_F(ListTest, ForeignOrUnsoundDropTextIsIgnored)
{
    WinCollection* target = NewWindow("Target");
    target->AddSpecimen(Measured("own"));
    target->ResetListModified();
    WinCollection* source = NewWindow("Source");
    for (const char* id : {"a", "b", "c"})
        source->AddSpecimen(Measured(id));
    Select(*source, {1});
    rec.DialogAnswers.push_back(MsgButton::Action);
    source->LstId_KeyDown(Qt::Key_U);  // index 1 now has no row
    // Makes the source the window last activated, the one a drop takes its rows from.
    windowRegistry().notifyActivated(source);

    ASSERT_EQ(source->SelectedRows(), std::vector<int>{1});  // "c", index 2
    // Only "2", the dragged rows' text, is row text of this drag; "0" is listed
    // but not dragged, 1 was deleted, 3 and 99 were never there.
    for (const char* text : {"", "hello", "0\t", "\t0", "2\t\t2", " 2", "2 ", "+2", "-1", "0", "1", "3", "2\t99",
                             "2\t2", "0\t2", "99999999999999999999", "2,0", "2\n"}) {
        // A text is taken whole or not at all: "2\t99" names the dragged row and still adds
        // nothing. The number with twenty digits is beyond the range of a 64-bit integer.
        target->LstId_DropObject(QString::fromUtf8(text));
        EXPECT_EQ(target->ListModel()->rowCount(), 1) << "dropped: " << text;
    }
    EXPECT_FALSE(target->ListModified());
    EXPECT_FALSE(target->UpdateInProgress);

    // Rows dropped back on their own list, or from a window of the same title.
    source->LstId_DropObject("2");
    EXPECT_EQ(source->ListModel()->rowCount(), 2);
    // Windows are told apart by title here: with the source's title the target refuses a text it
    // accepts as soon as its own title is back. That last drop also shows that the refusals above
    // were due to the texts.
    target->setWindowTitle("Source");
    target->LstId_DropObject("2");
    EXPECT_EQ(target->ListModel()->rowCount(), 1);
    target->setWindowTitle("Target");
    target->LstId_DropObject("2");
    EXPECT_EQ(RowIds(*target), (std::vector<std::string>{"own", "c"}));
}

TEST_F(ListTest, ReorderingMarksTheCollectionModifiedAndLetsTheListMoveRows)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b", "c"})
        w->AddSpecimen(Measured(id));
    w->ResetListModified();
    // False lets the list go on and move the rows itself; the handler's own part is to mark the
    // collection modified.
    EXPECT_FALSE(w->LstId_DragReorderRows());
    EXPECT_TRUE(w->ListModified());
}

// A plain QTableView takes Home and End to the first and last column and changes the row only with
// Ctrl. Here both forms go to the first or last row.
TEST_F(ListTest, HomeAndEndSelectTheFirstAndLastRowAndShiftExtends)
{
    WinCollection* w = NewWindow("A");
    w->show();
    for (const char* id : {"a", "b", "c", "d", "e"})
        w->AddSpecimen(Measured(id));
    w->LstId->setFocus();
    // The rectangle is asked for at each click, since scrolling may have moved the row in between.
    auto click = [w](int row) {
        const QRect cell = w->LstId->visualRect(w->ListModel()->index(row, 1));
        QTest::mouseClick(w->LstId->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
    };
    // `selected` holds the rows selected after the key and `current` the row the keyboard stands
    // on. Shift extends from the clicked row 2, so Home gives 0 to 2 and End gives 2 to 4.
    struct Case {
        Qt::KeyboardModifiers modifiers;
        int key;
        std::vector<int> selected;
        int current;
    } cases[] = {
        {Qt::NoModifier, Qt::Key_Home, {0}, 0},
        {Qt::NoModifier, Qt::Key_End, {4}, 4},
        {Qt::ControlModifier, Qt::Key_Home, {0}, 0},
        {Qt::ControlModifier, Qt::Key_End, {4}, 4},
        {Qt::ShiftModifier, Qt::Key_Home, {0, 1, 2}, 0},
        {Qt::ShiftModifier, Qt::Key_End, {2, 3, 4}, 4},
        {Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_End, {2, 3, 4}, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers).toString().toStdString());
        // Each case starts from a click on row 2, which drops the earlier selection and sets the
        // point that Shift extends from.
        click(2);
        ASSERT_EQ(w->SelectedRows(), std::vector<int>{2});
        QTest::keyClick(w->LstId, static_cast<Qt::Key>(c.key), c.modifiers);
        EXPECT_EQ(w->SelectedRows(), c.selected);
        EXPECT_EQ(w->LstId->currentIndex().row(), c.current);
    }
    // The inspector follows the row the key selected.
    click(1);
    QTest::keyClick(w->LstId, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(w->FldIdentifier1->text(), "e");
}

// Every row selected with Ctrl+A and deleted: the inspector shows no specimen
// and takes no edit, in edit mode too; the collection's note stays. A
// specimen shown again frees the fields.
TEST_F(ListTest, DeletingEveryRowEmptiesAndLocksTheInspectorButTheNote)
{
    WinCollection* w = NewWindow("A");
    for (const char* id : {"a", "b"}) {
        auto s = Measured(id);
        // Each of these fields gets a text, so that finding it empty after the delete means it was
        // cleared and not that it had been empty before.
        s->Id2 = s->Material = s->Note = s->AcquireNote = s->Surface = s->Backing = s->AcquireDate = "kept";
        s->NMeasurements = 3;
        s->Type = SpectrumType::Reflective;
        w->AddSpecimen(s);
    }
    w->show();
    w->activateWindow();
    // The keys below rely on real keyboard focus, which a widget has only in the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    w->BtnEdit_Action();
    // The note as typed and left in edit mode: the collection's own.
    w->FldDescription->setPlainText("the collection's");
    // Stores the note in the collection before the delete, so it is the collection's and must
    // outlive the specimens.
    w->FldDescription_LostFocus();
    w->LstId->setFocus();
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    ASSERT_EQ(w->SelectedRows().size(), 2u);
    rec.DialogAnswers.push_back(MsgButton::Action);
    QTest::keyClick(w->LstId, Qt::Key_Delete);
    ASSERT_EQ(w->RowCount(), 0);

    for (QWidget* f : w->InspectorFields()) {
        SCOPED_TRACE(f->objectName().toStdString());
        EXPECT_TRUE(FocusWatcher::Text(f).isEmpty());
        // Text widgets are locked by being read-only and other controls by being disabled, so the
        // kind of widget decides which of the two is checked.
        if (auto* line = qobject_cast<QLineEdit*>(f))
            EXPECT_TRUE(line->isReadOnly());
        else if (auto* area = qobject_cast<QPlainTextEdit*>(f))
            EXPECT_TRUE(area->isReadOnly());
        else if (auto* text = qobject_cast<QTextEdit*>(f))
            EXPECT_TRUE(text->isReadOnly());
        else
            EXPECT_FALSE(f->isEnabled());
    }
    // -1 is a combo box with nothing chosen, which differs from 0, a type of its own.
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_EQ(w->FldDescription->toPlainText(), "the collection's");
    w->FldMaterial->setFocus();
    // A real key press checks the lock from the user's side as well as by its property.
    QTest::keyClick(w->FldMaterial, Qt::Key_Q);
    EXPECT_TRUE(w->FldMaterial->text().isEmpty());

    // Edit mode is still on from before, so showing a specimen is enough to make the fields
    // editable again.
    w->AddSpecimen(Measured("c"));
    Select(*w, {0});
    EXPECT_EQ(w->FldIdentifier1->text(), "c");
    EXPECT_FALSE(w->FldMaterial->isReadOnly());
    EXPECT_TRUE(w->PopType->isEnabled());
}

// Selection changes by click, Ctrl+A, Delete and a Calculator run, with Edit
// on and off: which specimen the inspector shows, whether its fields take
// typing, and which specimens a Material typed and left by Tab reaches.
TEST_F(ListTest, TheInspectorTakesEditsForEverySelectionWhateverCameBefore)
{
    enum class Step { Click0, Click2, CtrlA, Pair01, Delete, CalculatorRun };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* shows;                // the Material on show; empty: no specimen
        std::vector<std::string> written; // with Edit on; none with Edit off
    };
    // `written` follows the order of spec. Ctrl+A after a click keeps "mat-c" on show, while with
    // nothing shown before it brings up "mat-a"; the typed text reaches each selected specimen
    // either way. A calculator run adds "List1 Average" as a fourth specimen and leaves nothing
    // selected.
    const Case cases[] = {
        {"none to one", {Step::CalculatorRun, Step::Click2}, "mat-c", {"c"}},
        {"none to several", {Step::CalculatorRun, Step::CtrlA}, "mat-a", {"a", "b", "c", "List1 Average"}},
        {"none to two", {Step::CalculatorRun, Step::Pair01}, "mat-a", {"a", "b"}},
        {"one to none", {Step::Click2, Step::CalculatorRun}, "", {}},
        {"several to none", {Step::CtrlA, Step::CalculatorRun}, "", {}},
        {"several to one", {Step::CtrlA, Step::Click2}, "mat-c", {"c"}},
        {"one to several", {Step::Click2, Step::CtrlA}, "mat-c", {"a", "b", "c"}},
        {"two deleted, one left", {Step::Pair01, Step::Delete}, "mat-c", {"c"}},
        {"every row deleted", {Step::CtrlA, Step::Delete}, "", {}},
    };
    // Nine cases, each with Edit on and off, make 18 runs, and each run has a window of its own.
    for (const Case& c : cases)
        for (const bool edit : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (edit ? ", Edit on" : ", Edit off"));
            WinCollection* w = NewWindow("inspected");
            for (const char* id : {"a", "b", "c"}) {
                auto s = Measured(id);
                s->Material = std::string("mat-") + id;
                w->AddSpecimen(s);
            }
            w->show();
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            if (edit)
                w->BtnEdit_Action();
            for (Step step : c.steps) {
                // Keys go to the list, so it takes back the focus that an earlier step may have
                // moved.
                w->LstId->setFocus();
                switch (step) {
                case Step::Click0:
                case Step::Click2: {
                    const QRect cell = w->LstId->visualRect(w->ListModel()->index(step == Step::Click0 ? 0 : 2, 1));
                    QTest::mouseClick(w->LstId->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
                    break;
                }
                case Step::CtrlA:
                    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
                    break;
                case Step::Pair01:
                    Select(*w, {0, 1});
                    break;
                case Step::Delete:
                    rec.DialogAnswers.push_back(MsgButton::Action);
                    QTest::keyClick(w->LstId, Qt::Key_Delete);
                    break;
                case Step::CalculatorRun: {
                    WinCalculate* calculator = WinCalculate::Instance();
                    // The calculator takes the dropped rows from the collection window that was
                    // last active, so this one is announced first.
                    windowRegistry().notifyActivated(w);
                    // The same tab-separated indices that a drag from the list carries: specimens
                    // "a" and "b".
                    calculator->Lst1_DropObject("0\t1");
                    calculator->PopOp1->setCurrentIndex(4);  // the average
                    calculator->BtnCalculate_Action();
                    delete calculator;
                    // The list's keys and the field checks need this window active again after the
                    // calculator has been used.
                    w->activateWindow();
                    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
                    break;
                }
                }
            }
            const bool shown = *c.shows != '\0';
            EXPECT_EQ(w->FldMaterial->text().toStdString(), c.shows);
            // Typing needs both edit mode and a specimen on show; if either is missing, each field
            // must be locked.
            const bool takes = edit && shown;
            for (QWidget* f : w->InspectorFields()) {
                SCOPED_TRACE(f->objectName().toStdString());
                if (auto* line = qobject_cast<QLineEdit*>(f))
                    EXPECT_EQ(line->isReadOnly(), !takes);
                else if (auto* area = qobject_cast<QPlainTextEdit*>(f))
                    EXPECT_EQ(area->isReadOnly(), !takes);
                else if (auto* text = qobject_cast<QTextEdit*>(f))
                    EXPECT_EQ(text->isReadOnly(), !takes);
                else
                    EXPECT_EQ(f->isEnabled(), takes);
            }

            w->FldMaterial->setFocus();
            // Selecting the old text makes "NEW" replace it, so the material is exactly "NEW"
            // wherever the edit arrived.
            w->FldMaterial->selectAll();
            QTest::keyClicks(w->FldMaterial, "NEW");
            QTest::keyClick(w->FldMaterial, Qt::Key_Tab);
            // Tab has to leave the field even when it is locked.
            EXPECT_FALSE(w->FldMaterial->hasFocus());
            std::vector<std::string> written;
            // Goes through spec and not the rows, so that a write into a specimen outside the
            // selection would be found. Entries can be null, hence the first test.
            for (const auto& s : w->Collection().spec)
                if (s && s->Material == "NEW")
                    written.push_back(s->Id1);
            EXPECT_EQ(written, edit ? c.written : std::vector<std::string>{});
            // Clears the modified mark so that the window goes without an unsaved change, and
            // deletes it so that the next run starts from a fresh one.
            w->Session().SetModified(false);
            delete w;
        }
}

// The inspector's controls top to bottom, which is their Tab order, and the
// Edit button below them: written out here, not read from the window's own
// table, so that a row out of place there shows.
const std::vector<std::string> kInspectorTabOrder = {
    "FldIdentifier1", "FldIdentifier2", "FldIdentifier3", "FldMaterial",     "FldManufacturer", "FldModel",
    "FldProdDate",    "FldSerialNum",   "FldOriginator",  "FldCreated",      "CmbSurface",      "FldInfoNotes",
    "FldInstrument",  "FldInstrSerNum", "PopType",        "FldGeometry",     "FldAperture",     "FldFilter",
    "FldLightSource", "FldNMeasure",    "CmbBacking",     "FldAcquireNotes", "BtnEdit"};

// Tab from Identifier 1 walks the inspector top to bottom, the panel's order,
// to the Edit button below it.
TEST_F(ListTest, TabWalksTheInspectorTopToBottom)
{
    WinCollection* w = NewWindow("tabs");
    w->AddSpecimen(Measured("a"));
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    // Edit mode is on, so the walk goes over fields that accept typing.
    w->BtnEdit_Action();
    const std::vector<std::string>& expected = kInspectorTabOrder;
    // The control a focused part belongs to: an editable box's own field.
    const auto control = [&](QWidget* focus) {
        for (QWidget* c = focus; c; c = c->parentWidget())
            if (std::find(expected.begin(), expected.end(), c->objectName().toStdString()) != expected.end())
                return c->objectName().toStdString();
        return focus ? "other: " + focus->objectName().toStdString() : std::string("nothing");
    };
    w->FldIdentifier1->setFocus();
    std::vector<std::string> walked = {control(QApplication::focusWidget())};
    // The first control is already in the list, so 22 Tabs fill the 23 places. The count also ends
    // the walk if the focus gets stuck.
    while (walked.size() < expected.size()) {
        // Sent to the widget that has the focus, which for an editable box is a part inside it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked.push_back(control(QApplication::focusWidget()));
    }
    EXPECT_EQ(walked, expected);
    w->Session().SetModified(false);
}

// The inspector's one table against what the window does with each row: the
// control shows the member that the row's document field names, for one
// selected specimen (long texts with their mark) and for several; typed and
// left by Tab, it writes that member into every selected specimen (one text
// they share) and nothing else; Tab walks the rows in order; and no row takes typing with Edit off or
// once every row is deleted.
TEST_F(ListTest, EachInspectorRowShowsWritesTabsAndLocksTheMemberItNames)
{
    using CollectionFormat::RecordField;
    // Looks up a document field by name and fails loudly on an unknown one, so a misspelt table
    // row cannot pass unnoticed. The return type is spelled out because a lambda would otherwise
    // return a copy.
    const auto record = [](const char* name) -> const RecordField& {
        for (const RecordField& f : CollectionFormat::RecordFields())
            if (std::string_view(f.Name) == name)
                return f;
        throw std::logic_error(std::string("no record field ") + name);
    };
    // Every member a document holds, as text, by its field's name.
    const auto values = [](const Specimen& s) {
        // A field holds a pointer to a text member or to a number, and the null one tells which.
        // Fields with neither are left out of the map.
        std::map<std::string, std::string> v;
        for (const RecordField& f : CollectionFormat::RecordFields())
            if (f.Text)
                v[f.Name] = s.*f.Text;
            else if (f.Number)
                v[f.Name] = std::to_string(s.*f.Number);
        return v;
    };
    const auto& table = WinCollection::InspectorTable();
    // One row for each name in kInspectorTabOrder except the Edit button.
    ASSERT_EQ(table.size(), 22u);
    // Date rows are recognised by the end of their record name; they need an input that is a date
    // and store it in converted form.
    const auto isDate = [](const WinCollection::InspectorField& row) {
        return std::string_view(row.Record).ends_with(" date");
    };

    WinCollection* w = NewWindow("table");
    // Longer than even a multi-line area shows. It goes to "b" alone, so one specimen has cut
    // texts and the other two have short ones.
    const std::string longTail(LongTextFields::kAreaChars + 100, 'x');
    for (const char* id : {"a", "b", "c"}) {
        auto s = Measured(id);
        // Each text names its field and its specimen, as in "Material of a" if the field is called
        // Material, so a value from the wrong member or the wrong specimen cannot match.
        for (const RecordField& f : CollectionFormat::RecordFields())
            if (f.Text)
                (*s).*f.Text = std::string(f.Name) + " of " + id + (*id == 'b' ? longTail : "");
        // Gives 3, 4 and 5 for "a", "b" and "c".
        s->NMeasurements = 3 + (*id - 'a');
        w->AddSpecimen(s);
    }
    // A reference, so the checks below see each write as it lands in the collection.
    const auto& spec = w->Collection().spec;
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));

    // Compares each control with the member its row names. `cut` says whether the specimen's texts
    // are too long to be shown whole.
    const auto shows = [&](const Specimen& s, bool cut) {
        for (const auto& row : table) {
            QWidget* c = row.Control(*w);
            SCOPED_TRACE(c->objectName().toStdString());
            const RecordField& f = record(row.Record);
            // A row without a long text is the type popup, which is compared by its index.
            if (!row.LongText) {
                EXPECT_EQ(static_cast<QComboBox*>(c)->currentIndex(), s.*f.Number);
                continue;
            }
            const std::string whole = f.Text ? (s.*f.Text).str() : std::to_string(s.*f.Number);
            // FieldText gives the whole value even where the widget shows a part of it; the next
            // check reads the widget's own text, which must end in the mark exactly when a text
            // was cut. Numbers are short and have no mark.
            EXPECT_EQ(w->FieldText(c), whole);
            EXPECT_EQ(FocusWatcher::Text(c).endsWith(LongTextFields::MarkOf(c)), cut && f.Text);
        }
    };
    Select(*w, {1});
    shows(*spec[1], true);
    // Rows 0 and 2 leave "b" out, so later writes can be checked for sparing an unselected
    // specimen between two selected ones.
    Select(*w, {0, 2});
    w->SelectSpecimen();  // several: the first of them
    shows(*spec[0], false);

    // Judges by whether the shown text changed. When typing is accepted the "q" stays in the
    // field, so this is called where a refusal is expected.
    const auto takesTyping = [&](QWidget* c) {
        const QString before = FocusWatcher::Text(c);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_End);
        QTest::keyClicks(c, "q");
        return FocusWatcher::Text(c) != before;
    };
    const auto selectAll = [](QWidget* c) {
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->selectAll();
        else if (auto* popup = qobject_cast<LineTextPopup*>(c))
            popup->Field()->selectAll();
        else if (auto* t = qobject_cast<QTextEdit*>(c))
            t->selectAll();
        else if (auto* p = qobject_cast<QPlainTextEdit*>(c))
            p->selectAll();
    };
    // A snapshot of all three specimens at the moment of the call, not of one fixed earlier state.
    const auto before = [&] {
        std::vector<std::map<std::string, std::string>> v;
        for (const auto& s : spec)
            v.push_back(values(*s));
        return v;
    };
    const auto unchanged = before();
    for (const auto& row : table) {
        SCOPED_TRACE(row.Control(*w)->objectName().toStdString() + ", Edit off");
        EXPECT_FALSE(takesTyping(row.Control(*w)));
    }
    // Moving the focus to the list makes the last visited field lose it, which is when a write
    // would happen, so the comparison comes after this.
    w->LstId->setFocus();
    EXPECT_EQ(before(), unchanged);

    w->BtnEdit_Action();
    const std::vector<std::string>& rows = kInspectorTabOrder;
    // `tabled` is the order of the window's table and `walked` the order the focus really takes.
    // Both are compared with the list written out above.
    std::vector<std::string> tabled, walked;
    for (const auto& row : table)
        tabled.push_back(row.Control(*w)->objectName().toStdString());
    // The button is not a row of the table but is the stop after its last one.
    tabled.push_back("BtnEdit");
    EXPECT_EQ(tabled, rows);
    w->FldIdentifier1->setFocus();
    // The focus may sit in a part of a box, so the loop climbs to the listed control; if none is
    // found it records "other" and goes on.
    while (walked.size() < rows.size()) {
        QWidget* c = QApplication::focusWidget();
        while (c && std::find(rows.begin(), rows.end(), c->objectName().toStdString()) == rows.end())
            c = c->parentWidget();
        walked.push_back(c ? c->objectName().toStdString() : "other");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(walked, rows);

    // Each row typed into and left by Tab, with the first and the last specimen selected.
    auto expected = before();
    for (const auto& row : table) {
        QWidget* c = row.Control(*w);
        SCOPED_TRACE(c->objectName().toStdString());
        c->setFocus();
        std::string stored;
        if (!row.LongText) {
            QTest::keyClick(c, Qt::Key_End);  // the last type
            stored = "4";
        } else {
            selectAll(c);
            // Dates are typed without leading zeros and must be stored as "2024-05-06"; the number
            // row takes 42, and any other row a text with its own name in it.
            const std::string typed = isDate(row) ? "2024-5-6" : row.Number ? "42" : "new " + std::string(row.Record);
            QTest::keyClicks(c, QString::fromStdString(typed));
            stored = isDate(row) ? "2024-05-06" : typed;
        }
        // Leaving by Tab commits. The key goes to the focused part, because an editable box hands
        // its focus to its inner field.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The two selected specimens; index 1 is expected to keep its long texts for the check
        // further down.
        for (std::size_t i : {0u, 2u})
            expected[i][row.Record] = stored;
        EXPECT_EQ(before(), expected);
        // Held once however many are selected: a long Note goes into each.
        if (row.Text) {
            EXPECT_TRUE(((*spec[0]).*row.Text).SharesWith((*spec[2]).*row.Text));
        }
    }
    EXPECT_TRUE(rec.Messages.empty());

    // A long text edited before its mark is written whole.
    Select(*w, {1});
    // Number and type rows have no long text, and a date with "^" in front would be refused, so
    // these are passed over.
    for (const auto& row : table) {
        if (!row.Text || isDate(row))
            continue;
        QWidget* c = row.Control(*w);
        SCOPED_TRACE(c->objectName().toStdString() + ", long");
        c->setFocus();
        // Puts the cursor at the very start, far from the mark. A line field is told its position,
        // and the multi-line ones are sent Ctrl+Home.
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->setCursorPosition(0);
        else if (auto* popup = qobject_cast<LineTextPopup*>(c))
            popup->Field()->setCursorPosition(0);
        else
            QTest::keyClick(c, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(c, "^");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The hidden part has to come back with the edit: "^" in front of the full text, tail
        // included. Storing what the field displayed would lose the tail and keep the mark.
        EXPECT_EQ((*spec[1]).*row.Text, "^" + std::string(row.Record) + " of b" + longTail);
    }

    // Every row deleted: nothing on show, and nothing takes typing in edit mode.
    w->LstId->setFocus();
    QTest::keyClick(w->LstId, Qt::Key_A, Qt::ControlModifier);
    rec.DialogAnswers.push_back(MsgButton::Action);
    QTest::keyClick(w->LstId, Qt::Key_Delete);
    ASSERT_EQ(w->RowCount(), 0);
    for (const auto& row : table) {
        QWidget* c = row.Control(*w);
        SCOPED_TRACE(c->objectName().toStdString() + ", none shown");
        // An empty text stands for no specimen, and for the type popup the index -1 does.
        if (row.LongText)
            EXPECT_TRUE(FocusWatcher::Text(c).isEmpty());
        else
            EXPECT_EQ(static_cast<QComboBox*>(c)->currentIndex(), -1);
        EXPECT_FALSE(takesTyping(c));
    }
    // Leaves no unsaved change behind when the test ends.
    w->Session().SetModified(false);
}
