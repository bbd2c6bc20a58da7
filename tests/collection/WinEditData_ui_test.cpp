/*
 * Drives the data editor window through its real widgets and checks what reaches the collection
 * windows: spectra typed row by row, copies of an existing specimen, scale changes, refused
 * entries and movement by keys. A test opens the editor through its static entry points, acts on
 * fields, list and buttons, then reads the outcome from the collection's specimen list and from
 * the messages and beeps held in rec. The helpers share the pointer win and use it unchecked, so
 * OpenNew or OpenRow has to run before them. A derived fixture adds a collection window with
 * sample specimens for the tests that start from a stored row.
 */
#include "collection/CustomListBoxCollection.h"
#include "collection/WinCollection.h"
#include "collection/WinEditData.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Owns the helpers that act on the editor as a user would. Each helper works on whatever cell is
// current in the list, so the order of clicks and keys in a test matters.
class DataEditor : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        // Values such as 0.5 are read with this decimal sign. The comma test puts its own sign in
        // force afterwards, before it opens a window.
        application->DecimalChar = ".";
    }

    void TearDown() override
    {
        // The windows are gathered as guarded pointers before any is deleted. If deleting one
        // takes another with it, that entry turns null, and deleting null does nothing.
        std::vector<QPointer<QWidget>> open;
        for (WinCollection* w : Collections())
            open.emplace_back(w);
        // Editors are taken whether shown or hidden, while Collections leaves hidden windows out.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WinEditData*>(w))
                open.emplace_back(w);
        for (auto& w : open)
            delete w.data();
        // Runs last, so the windows are gone before the base fixture takes down what it set up.
        AppWindowTest::TearDown();
    }

    // Finds the collection windows by searching the top-level widgets. The flag tested is the
    // widget's own hidden state, which Qt also sets on a window that was never shown, so such a
    // window is left out, while a covered one counts.
    static std::vector<WinCollection*> Collections()
    {
        std::vector<WinCollection*> all;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<WinCollection*>(w); c && !c->testAttribute(Qt::WA_WState_Hidden))
                all.push_back(c);
        return all;
    }

    // The "+" button of a collection window.
    WinEditData* OpenNew()
    {
        WinEditData::OpenForNewSpecimen();
        win = WinEditData::Existing();
        // Lets pending show and layout events run, so that geometry and cell positions are settled
        // before a test reads them or clicks.
        QCoreApplication::processEvents();
        return win;
    }

    // Fills the three fields only. The rows in the list stay as they are until Enter is pressed.
    // setText is not held to a validator, so texts that could not be typed get in as well.
    void SetRange(const char* start, const char* end, const char* inc)
    {
        win->TxtNmStart->setText(QString::fromUtf8(start));
        win->TxtNmEnd->setText(QString::fromUtf8(end));
        win->TxtNmInc->setText(QString::fromUtf8(inc));
    }

    // A mouse click on a cell of the list.
    void ClickCell(int row, int column)
    {
        QTableWidget* list = win->LstData;
        // Scrolling comes first because visualItemRect gives the cell's place in the viewport at
        // the present scroll position. For a row out of view the click would otherwise land
        // outside the viewport.
        list->scrollToItem(list->item(row, column));
        const QPointF at = list->visualItemRect(list->item(row, column)).center();
        // Both events go to the viewport, the widget that receives mouse input in a scroll area.
        // The press lists the left button as held, the release lists none, as with a real click.
        QMouseEvent press(QEvent::MouseButtonPress, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, list->viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &release);
    }

    // The value editor that is open, or null.
    QLineEdit* Editor() const
    {
        // Looks at the current cell only. The cast passes null through, so a cell without an
        // editor gives null, and so does one holding another kind of widget.
        return qobject_cast<QLineEdit*>(win->LstData->indexWidget(win->LstData->currentIndex()));
    }

    // Gives -1 when nothing is being edited, so one comparison with a row number checks both that
    // an editor is open and where it is.
    int EditedRow() const { return Editor() ? win->LstData->currentRow() : -1; }

    // Types into the open value editor and ends with a key.
    void Type(const std::string& text, int key = Qt::Key_Return, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        // The text is set in one go and the key then commits it. A failed ASSERT leaves only this
        // helper, not the calling test, which goes on to its own checks.
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr) << "no value is being edited";
        editor->setText(QString::fromStdString(text));
        Press(key, mods);
    }

    void Press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        QLineEdit* editor = Editor();
        ASSERT_NE(editor, nullptr) << "no value is being edited";
        // Only the press is sent, straight to the editor, so keyboard focus does not matter. The
        // key can close the editor or move it to another row, so the pointer is not used after
        // this.
        QKeyEvent press(QEvent::KeyPress, key, mods);
        QApplication::sendEvent(editor, &press);
    }

    // Reads the item of the list, not an open editor, so it shows a typed value once it has been
    // committed.
    QString Value(int row) const { return win->LstData->item(row, 1)->text(); }

    // Holds when no editor is registered any more and the window is either deleted or hidden. A
    // hidden window still waiting for its deletion therefore counts as closed.
    bool EditorClosed() const { return !WinEditData::Existing() && (!win || !win->isVisible()); }

    // Turns null by itself when the window is deleted, which EditorClosed relies on.
    QPointer<WinEditData> win;
};

// Follows a message about the type, an empty list or a negative value. A numeric format error
// comes alone, without it.
const char* const kSummary = "Errors found. The specimen cannot be saved until the errors are corrected.";

TEST_F(DataEditor, NewSpecimenStartsUntitledWithTheVisibleRangeAndNoType)
{
    OpenNew();
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->windowTitle(), "Data Editor");
    EXPECT_TRUE(win->isVisible());
    EXPECT_EQ(win->TxtId1->text(), "Untitled");
    EXPECT_EQ(win->TxtNmStart->text(), "380");
    EXPECT_EQ(win->TxtNmEnd->text(), "780");
    EXPECT_EQ(win->TxtNmInc->text(), "10");
    EXPECT_EQ(win->TxtDefaultValue->text(), "0.0");
    // Index -1 means that no type is chosen. Done refuses in that state, so the user has to pick
    // one.
    EXPECT_EQ(win->PopType->currentIndex(), -1);
    EXPECT_EQ(win->PopDataRange->currentText(), "0-1");
    EXPECT_EQ(win->LstData->rowCount(), 0);
    EXPECT_EQ(win->LstData->horizontalHeaderItem(0)->text(), "nm");
    EXPECT_EQ(win->LstData->horizontalHeaderItem(1)->text(), "Value");
    EXPECT_EQ(WinEditData::Instance(), win.data());
    // The range fields take digits only, three, four and two of them.
    EXPECT_EQ(win->TxtNmStart->maxLength(), 3);
    EXPECT_EQ(win->TxtNmEnd->maxLength(), 4);
    EXPECT_EQ(win->TxtNmInc->maxLength(), 2);

    // Fixed width; a taller window gives the list the extra height and keeps
    // the buttons at the bottom.
    EXPECT_EQ(win->minimumWidth(), win->maximumWidth());
    const int listHeight = win->LstData->height();
    const int doneTop = win->BtnDone->y();
    win->resize(win->width(), win->height() + 100);
    // The layout has to run before the new positions are read. The list must take all of the 100
    // added pixels and the buttons must move down by the same 100.
    QCoreApplication::processEvents();
    EXPECT_EQ(win->LstData->height(), listHeight + 100);
    EXPECT_EQ(win->BtnDone->y(), doneTop + 100);
    EXPECT_EQ(win->BtnCancel->y(), doneTop + 100);
}

TEST_F(DataEditor, TypedTenNanometreReflectiveSpectrumInPercentReachesTheCollectionAsFractions)
{
    WinCollection* coll = application->NewCollectionWindow();
    // Both settings are taken over by the new specimen. They are compared with its SpotColor and
    // DrawWithSpecColor at the end.
    application->CollSpecLineColor = Color(10, 20, 30);
    application->CollSpecDrawWithSpecimenColor = true;
    OpenNew();
    win->TxtId1->setText("Patch A1");
    win->PopType->setCurrentIndex(3);
    win->PopDataRange->setCurrentIndex(1);  // 0-100
    SetRange("380", "780", "10");
    win->BtnEnter->click();
    // Both ends count: (780 - 380) / 10 + 1 = 41 rows, so row 40 is 780 nm.
    ASSERT_EQ(win->LstData->rowCount(), 41);
    EXPECT_EQ(win->LstData->item(40, 0)->text(), "780");

    ClickCell(0, 1);
    ASSERT_EQ(EditedRow(), 0);
    // One click is enough for the whole list. Each Return commits the value and opens the editor
    // of the next row, so forty values lead from row 0 to row 40.
    for (int i = 0; i < 40; ++i)
        Type(std::to_string(10 + i) + ".5");
    // The last value is still in its editor when Done is clicked.
    ASSERT_EQ(EditedRow(), 40);
    // No key ends this value, so Done itself has to take it in. The text 99 arrives as 0.99 in the
    // last point.
    Editor()->setText("99");
    win->BtnDone->click();

    // The streamed text is evaluated only when the check fails, and then there is a message, so
    // front is not called on an empty list.
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts().front();
    ASSERT_EQ(coll->Collection().spec.size(), 1u);
    const Specimen& s = *coll->Collection().spec[0];
    EXPECT_EQ(s.Id1, "Patch A1");
    // The index chosen in the type list is stored as the type number itself.
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.DataInc, 10);
    EXPECT_EQ(s.NumData, 41);
    // With the 0-100 scale each typed value is divided by 100: row 0 holds 10.5 and is stored as
    // 0.105.
    for (int i = 0; i < 40; ++i)
        ASSERT_DOUBLE_EQ(s.DataOriginal[i], (10 + i + 0.5) / 100) << i;
    EXPECT_DOUBLE_EQ(s.DataOriginal[40], 0.99);
    EXPECT_EQ(s.SpotColor, Color(10, 20, 30));
    EXPECT_TRUE(s.DrawWithSpecColor);
    EXPECT_TRUE(coll->ListModified());
    EXPECT_TRUE(EditorClosed());
}

TEST_F(DataEditor, TypedOneNanometreEmissiveSpectrumIsStoredAsTyped)
{
    WinCollection* coll = application->NewCollectionWindow();
    OpenNew();
    win->TxtId1->setText("Lamp");
    win->PopType->setCurrentIndex(0);
    SetRange("380", "780", "1");
    // Return in a range field presses Enter.
    emit win->TxtNmInc->returnPressed();
    // One nanometre steps give (780 - 380) / 1 + 1 = 401 rows.
    ASSERT_EQ(win->LstData->rowCount(), 401);

    ClickCell(0, 1);
    // For i = 7 the text is 0.0071, which equals 0.0001 + 0.001 * 7 in the comparison below. Tab
    // commits and moves on just as Return does.
    for (int i = 0; i < 401; ++i)
        Type("0.00" + std::to_string(i % 10) + "1", Qt::Key_Tab);
    EXPECT_EQ(EditedRow(), 0);  // Tab in the last row wraps to the first
    win->BtnDone->click();

    EXPECT_TRUE(rec.Messages.empty());
    ASSERT_EQ(coll->Collection().spec.size(), 1u);
    const Specimen& s = *coll->Collection().spec[0];
    EXPECT_EQ(s.Id1, "Lamp");
    EXPECT_EQ(s.Type, 0);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.DataInc, 1);
    EXPECT_EQ(s.NumData, 401);
    // The expected value is a sum and the stored one comes from a text, so they may differ in the
    // last bits. ASSERT_DOUBLE_EQ allows for that.
    for (int i = 0; i < 401; ++i)
        ASSERT_DOUBLE_EQ(s.DataOriginal[i], 0.0001 + 0.001 * (i % 10)) << i;
    EXPECT_TRUE(EditorClosed());
}

TEST_F(DataEditor, KeysMoveTheValueEditorAroundTheList)
{
    OpenNew();
    SetRange("400", "440", "10");
    win->BtnEnter->click();
    ASSERT_EQ(win->LstData->rowCount(), 5);

    ClickCell(2, 0);  // a wavelength cell only selects its row
    EXPECT_EQ(Editor(), nullptr);
    ClickCell(0, 1);
    ASSERT_EQ(EditedRow(), 0);
    // Going back from the first of the five rows wraps to the last, row 4, and Return there wraps
    // forward to row 0. The arrow keys wrap in the same way.
    Press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(EditedRow(), 4);
    Press(Qt::Key_Return);
    EXPECT_EQ(EditedRow(), 0);
    Press(Qt::Key_Up);
    EXPECT_EQ(EditedRow(), 4);
    Press(Qt::Key_Down);
    EXPECT_EQ(EditedRow(), 0);
    // Shift turns the direction of Return around, but the value is still committed: 0.7 stays in
    // row 0 while the editor goes to row 4.
    Type("0.7", Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(EditedRow(), 4);
    EXPECT_EQ(Value(0), "0.7");
}

TEST_F(DataEditor, SwitchingTheScaleRescalesOnceAndBack)
{
    OpenNew();
    SetRange("400", "420", "10");
    // Enter fills every new row with this default, so rows 0 and 1 hold 0.5 and only row 2 is
    // overwritten.
    win->TxtDefaultValue->setText("0.5");
    win->BtnEnter->click();
    ClickCell(2, 1);
    // The list accepts a text that is no number. It is judged when the scale changes or Done is
    // pressed.
    Type("words");

    win->PopDataRange->setCurrentIndex(1);
    EXPECT_EQ(Value(0), "50");
    EXPECT_EQ(Value(2), "0");  // not a number: counts as 0
    EXPECT_EQ(win->DataRange, 1);
    // Choosing the scale already in force must not multiply again, or 50 would become 5000.
    win->PopDataRange->setCurrentIndex(1);
    EXPECT_EQ(Value(0), "50");
    win->PopDataRange->setCurrentIndex(0);
    EXPECT_EQ(Value(0), "0.5");
    EXPECT_EQ(win->DataRange, 0);
}

TEST_F(DataEditor, EnterRefusesABadRangeAndEmptiesTheList)
{
    struct Case {
        const char *start, *end, *inc;
        // A pointer to member lets the table name a field before the editor exists. It is applied
        // to win when the case runs.
        QLineEdit* WinEditData::*field;
        const char* message;
    };
    // The increment is held against a fixed list, not against the span: 8 divides the 400 nm
    // between 380 and 780 exactly and is refused all the same. An end below the start is refused
    // under the end field's message.
    const Case cases[] = {
        {"150", "780", "10", &WinEditData::TxtNmStart,
         "Error found. The starting wavelength must be greater than or equal to 200."},
        {"500", "400", "10", &WinEditData::TxtNmEnd,
         "Error found. The ending wavelength must be less than or equal to 1100."},
        {"380", "780", "7", &WinEditData::TxtNmInc, "Error found. The increment must be one of 1, 2, 3, 4, 5, 10."},
        {"380", "780", "6", &WinEditData::TxtNmInc, "Error found. The increment must be one of 1, 2, 3, 4, 5, 10."},
        {"380", "780", "8", &WinEditData::TxtNmInc, "Error found. The increment must be one of 1, 2, 3, 4, 5, 10."},
        {"380", "780", "", &WinEditData::TxtNmInc, "Error found. The increment must be one of 1, 2, 3, 4, 5, 10."},
    };
    OpenNew();
    for (const Case& c : cases) {
        // Every case starts from a valid list of 41 rows. The empty list found afterwards then
        // shows that the refused Enter cleared it.
        SetRange("380", "780", "10");
        win->BtnEnter->click();
        ASSERT_EQ(win->LstData->rowCount(), 41);
        rec.Messages.clear();
        rec.Beeps = 0;

        SetRange(c.start, c.end, c.inc);
        win->BtnEnter->click();
        EXPECT_EQ(win->LstData->rowCount(), 0) << c.message;
        EXPECT_EQ(rec.Beeps, 1);
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{c.message});
        // The field at fault has its whole text selected, so that typing replaces it. For the
        // empty increment both sides are the empty text.
        QLineEdit* field = win->*c.field;
        EXPECT_EQ(field->selectedText(), field->text()) << c.message;
    }
}

TEST_F(DataEditor, DoneRefusesBadEntriesAndAddsNothing)
{
    struct Case {
        const char* name;
        int type;
        bool enter;
        const char* badValue;  // typed into row 1
        std::vector<std::string> messages;
    };
    const Case cases[] = {
        {"no type, no rows", -1, false, nullptr,
         {"Error found. The specimen type has not been selected.", kSummary}},
        {"no rows", 3, false, nullptr, {"Error found. The spectral data list is empty.", kSummary}},
        {"negative value", 3, true, "-0.1", {"Error found. Spectral values cannot be negative.", kSummary}},
        {"comma with a point in force", 3, true, "0,5", {"A numeric format error was discovered for 390 nm."}},
        {"letters", 3, true, "n/a", {"A numeric format error was discovered for 390 nm."}},
    };
    WinCollection* coll = application->NewCollectionWindow();
    for (const Case& c : cases) {
        OpenNew();
        // The editor stays open after a refusal, and opening it again for a new specimen keeps its
        // rows, so the rows of the case before are removed by hand.
        win->LstData->setRowCount(0);
        win->PopType->setCurrentIndex(c.type);
        if (c.enter) {
            // The range fields are back at 380 to 780 by 10, so row 1 is 390 nm, the wavelength
            // named in the format errors.
            win->BtnEnter->click();
            ClickCell(1, 1);
            Type(c.badValue);
        }
        rec.Messages.clear();
        win->BtnDone->click();
        EXPECT_EQ(rec.MessageTexts(), c.messages) << c.name;
        EXPECT_TRUE(coll->Collection().spec.empty()) << c.name;
        EXPECT_TRUE(win->isVisible()) << c.name;
        // Cases with a single message are those with an unreadable number. Only there does the
        // test expect the editor to reopen on the value.
        if (c.messages.size() == 1) {
            EXPECT_EQ(EditedRow(), 1) << c.name;  // the refused value is put into edit mode
        }
    }
}

TEST_F(DataEditor, WithACommaInForceAPointIsRefusedAndACommaTaken)
{
    application->DecimalChar = ",";
    WinCollection* coll = application->NewCollectionWindow();
    OpenNew();
    win->PopType->setCurrentIndex(4);
    SetRange("400", "420", "10");
    win->BtnEnter->click();  // the default "0.0" is in the other notation
    win->BtnDone->click();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"A numeric format error was discovered for 400 nm."});
    EXPECT_TRUE(coll->Collection().spec.empty());

    // The refusal left row 0 in edit mode, so the three values follow without a click. The last
    // one, 1, has no decimal sign and is accepted too.
    ASSERT_EQ(EditedRow(), 0);
    Type("0,25");
    Type("0,5");
    Type("1");
    win->BtnDone->click();
    ASSERT_EQ(coll->Collection().spec.size(), 1u);
    EXPECT_DOUBLE_EQ(coll->Collection().spec[0]->DataOriginal[0], 0.25);
    EXPECT_DOUBLE_EQ(coll->Collection().spec[0]->DataOriginal[1], 0.5);
    EXPECT_DOUBLE_EQ(coll->Collection().spec[0]->DataOriginal[2], 1.0);
    EXPECT_EQ(coll->Collection().spec[0]->Type, 4);
}

TEST_F(DataEditor, RangeFieldsChangedAfterEnterNoLongerDescribeTheRows)
{
    WinCollection* coll = application->NewCollectionWindow();
    OpenNew();
    win->PopType->setCurrentIndex(3);
    win->BtnEnter->click();  // 380 to 780 at 10
    ClickCell(0, 1);
    Type("0.3");
    // A step of 5 is allowed, but 41 rows from 380 would then end at 580, not at 780. A step of 6
    // is not allowed at all. Either way there is one message and the list is left alone.
    for (const char* inc : {"5", "6"}) {
        rec.Messages.clear();
        win->TxtNmInc->setText(inc);
        win->BtnDone->click();
        ASSERT_EQ(rec.Messages.size(), 1u) << inc;
        EXPECT_TRUE(coll->Collection().spec.empty()) << inc;
        EXPECT_EQ(win->LstData->rowCount(), 41);
        EXPECT_EQ(Value(0), "0.3");  // the typed values are kept
    }
    // The last message comes from the pass with 6, which is refused for the step itself.
    EXPECT_EQ(rec.Messages.back().Text, "Error found. The increment must be one of 1, 2, 3, 4, 5, 10.");
    win->TxtNmInc->setText("10");
    // From 380 to 700 by 10 makes 33 rows, while the list still has 41.
    win->TxtNmEnd->setText("700");
    rec.Messages.clear();
    win->BtnDone->click();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("no longer match"), std::string::npos);
    EXPECT_TRUE(coll->Collection().spec.empty());

    // Counting from 380 by 10, the last wavelength not above 785 is 780, which makes 41 rows
    // again. The range therefore fits the list, and the end is stored as typed.
    win->TxtNmEnd->setText("785");
    win->BtnDone->click();
    ASSERT_EQ(coll->Collection().spec.size(), 1u);
    EXPECT_EQ(coll->Collection().spec[0]->DataEnd, 785);
    EXPECT_EQ(coll->Collection().spec[0]->NumData, 41);
}

TEST_F(DataEditor, WithNoCollectionOpenDoneOpensANewOne)
{
    // Makes sure that the window found at the end can only have come from Done.
    ASSERT_TRUE(Collections().empty());
    OpenNew();
    win->TxtId1->setText("Orphan");
    win->PopType->setCurrentIndex(3);
    win->BtnEnter->click();
    win->BtnDone->click();
    EXPECT_TRUE(rec.Messages.empty());
    const auto open = Collections();
    ASSERT_EQ(open.size(), 1u);
    ASSERT_EQ(open[0]->Collection().spec.size(), 1u);
    EXPECT_EQ(open[0]->Collection().spec[0]->Id1, "Orphan");
    EXPECT_EQ(open[0]->Collection().spec[0]->NumData, 41);
    EXPECT_TRUE(EditorClosed());
}

TEST_F(DataEditor, CancelAddsNothingAndTheNextOpeningIsFresh)
{
    WinCollection* coll = application->NewCollectionWindow();
    OpenNew();
    win->PopType->setCurrentIndex(3);
    win->BtnEnter->click();
    ClickCell(0, 1);
    Type("0.9");
    win->BtnCancel->click();
    EXPECT_TRUE(coll->Collection().spec.empty());
    EXPECT_TRUE(EditorClosed());

    // A guarded pointer turns null if the old window is deleted in the meantime. A plain address
    // could be reused by the new window and compare equal.
    QPointer<WinEditData> old = win;
    OpenNew();
    EXPECT_NE(win.data(), old.data());
    EXPECT_EQ(win->LstData->rowCount(), 0);
}

// Adds a collection window and opens the editor on one of its rows. The window is deleted by the
// base TearDown together with the other visible collection windows.
class DataEditorExisting : public DataEditor {
protected:
    // Adds a specimen of (700 - 400) / 10 + 1 = 31 points. The values have more than six decimals,
    // so rounding in the editor shows in what is stored. The returned pointer is the very object
    // the collection holds, so a test can compare it or change it afterwards.
    std::shared_ptr<Specimen> AddSample(const std::string& id, int64_t type)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = type;
        s->DataStart = 400;
        s->DataEnd = 700;
        s->DataInc = 10;
        s->NumData = 31;
        s->NMeasurements = 3;
        s->Instrument = "i1Pro";
        for (int i = 0; i < 31; ++i) {
            s->DataOriginal[i] = 0.0123456789 * (i + 1);
            s->DataStdDev[i] = 0.001;
        }
        coll->AddSpecimen(s);
        return s;
    }

    void SetUp() override
    {
        DataEditor::SetUp();
        coll = application->NewCollectionWindow();
    }

    bool OpenRow(int row)
    {
        // The selection is cleared first, so a negative row leaves nothing selected.
        coll->LstId->clearSelection();
        if (row >= 0)
            coll->LstId->selectRow(row);
        const bool opened = WinEditData::OpenForSelectedRow(*coll);
        // When the opening is refused there is no editor, and win is null after this.
        win = WinEditData::Existing();
        QCoreApplication::processEvents();
        return opened;
    }

    WinCollection* coll = nullptr;
};

TEST_F(DataEditorExisting, EditingACopyShowsItsValuesAndAddsAFurtherSpecimen)
{
    auto original = AddSample("Tile 7", 3);
    ASSERT_TRUE(OpenRow(0));
    ASSERT_NE(win, nullptr);
    EXPECT_EQ(win->TxtId1->text(), "Tile 7 copy");
    // isHidden reads the widget's own state, so the result does not depend on whether the window
    // around it is visible.
    for (QWidget* hidden : std::initializer_list<QWidget*>{win->PopType, win->LblType, win->TxtNmStart, win->TxtNmEnd,
                                                           win->TxtNmInc, win->TxtDefaultValue, win->BtnEnter})
        EXPECT_TRUE(hidden->isHidden());
    EXPECT_FALSE(win->PopDataRange->isHidden());
    EXPECT_EQ(win->PopDataRange->currentText(), "0-1");
    ASSERT_EQ(win->LstData->rowCount(), 31);
    EXPECT_EQ(win->LstData->item(30, 0)->text(), "700");
    EXPECT_EQ(Value(0), "0.012346");  // six decimals at most

    ClickCell(2, 1);
    Type("0.5");
    // Changing the scale turns the shown values into percent, 0.5 into 50. Done has to divide them
    // back, so the copy holds 0.5 again.
    win->PopDataRange->setCurrentIndex(1);
    EXPECT_EQ(Value(2), "50");
    win->BtnDone->click();

    EXPECT_TRUE(rec.Messages.empty());
    ASSERT_EQ(coll->Collection().spec.size(), 2u);
    // The first entry is still the same object with its name and full precision, so the edits went
    // into a separate specimen.
    EXPECT_EQ(coll->Collection().spec[0], original);
    EXPECT_EQ(original->Id1, "Tile 7");
    EXPECT_DOUBLE_EQ(original->DataOriginal[2], 0.0123456789 * 3);
    const Specimen& copy = *coll->Collection().spec[1];
    EXPECT_NE(&copy, original.get());
    EXPECT_EQ(copy.Id1, "Tile 7 copy");
    EXPECT_EQ(copy.Type, 3);
    EXPECT_EQ(copy.DataStart, 400);
    EXPECT_EQ(copy.DataEnd, 700);
    EXPECT_EQ(copy.NumData, 31);
    // What is stored is the rounded text, not the 0.0123456789 it was made from. It passed through
    // the percent scale on the way.
    EXPECT_DOUBLE_EQ(copy.DataOriginal[0], 0.012346);  // the value as shown
    EXPECT_DOUBLE_EQ(copy.DataOriginal[2], 0.5);
    // What the copy brought stays.
    EXPECT_EQ(copy.NMeasurements, 3);
    EXPECT_EQ(copy.Instrument, "i1Pro");
    EXPECT_DOUBLE_EQ(copy.DataStdDev[0], 0.001);
}

// A name longer than the field holds: the field shows its start, and the copy
// is named with the whole name followed by " copy", or, after a character typed
// at the start, with that character before it.
TEST_F(DataEditorExisting, ACopyOfALongNamedSpecimenKeepsTheWholeName)
{
    std::string name;
    // Each piece is 8 bytes but 7 characters, since the accented letter takes two bytes in UTF-8.
    // A cut at a byte count would thus differ from one at a character count.
    while (name.size() < 100000)
        name += "Tile \xC3\xA9 ";
    AddSample(name, 3);
    // Both passes open row 0, the original, so the second is not a copy of the first copy.
    for (const bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "a character typed" : "unchanged");
        ASSERT_TRUE(OpenRow(0));
        ASSERT_TRUE(win->TxtId1->text().endsWith(LongTextFields::MarkOf(win->TxtId1)));
        // The last character is the mark that stands for the rest of the name, so it is dropped
        // before the comparison.
        EXPECT_TRUE(QString::fromStdString(name).startsWith(win->TxtId1->text().chopped(1)));
        if (typed) {
            // A keystroke at the front changes the shown start and leaves the mark in place.
            // setText would replace the whole content.
            win->TxtId1->setCursorPosition(0);
            QTest::keyClick(win->TxtId1, 'X');
        }
        win->BtnDone->click();
        EXPECT_TRUE(rec.Messages.empty());
        // Comparing inside EXPECT_TRUE keeps a failure from printing both names of some 100000
        // bytes. Only the first 20 bytes and the size are shown.
        EXPECT_TRUE(coll->Collection().spec.back()->Id1 == (typed ? "X" : "") + name + " copy") << coll->Collection().spec.back()->Id1.substr(0, 20) << ", " << coll->Collection().spec.back()->Id1.size();
    }
    EXPECT_TRUE(coll->Collection().spec[0]->Id1 == name) << coll->Collection().spec[0]->Id1.substr(0, 20) << ", " << coll->Collection().spec[0]->Id1.size();
}

TEST_F(DataEditorExisting, AnEmissiveSpecimenHasNoScaleChoiceAndThePlusButtonRestoresNewMode)
{
    AddSample("Lamp", 0);
    ASSERT_TRUE(OpenRow(0));
    EXPECT_TRUE(win->PopDataRange->isHidden());
    EXPECT_TRUE(win->LblDataRange->isHidden());
    EXPECT_EQ(win->PopType->currentIndex(), 0);

    // The open editor is switched over rather than replaced, so the fields hidden for a copy have
    // to be shown again.
    WinEditData::OpenForNewSpecimen();
    EXPECT_EQ(WinEditData::Existing(), win.data());
    for (QWidget* shown : std::initializer_list<QWidget*>{win->PopType, win->TxtNmStart, win->TxtNmEnd, win->TxtNmInc,
                                                          win->TxtDefaultValue, win->PopDataRange, win->BtnEnter})
        EXPECT_FALSE(shown->isHidden());
    EXPECT_EQ(win->TxtId1->text(), "Untitled");
    EXPECT_EQ(win->TxtNmStart->text(), "380");
    EXPECT_EQ(win->PopType->currentIndex(), -1);
    EXPECT_EQ(win->LstData->rowCount(), 31);  // kept until Enter
}

TEST_F(DataEditorExisting, ADoubleClickWithNoRowSelectedDoesNothing)
{
    AddSample("Tile", 3);
    EXPECT_FALSE(OpenRow(-1));
    EXPECT_EQ(WinEditData::Existing(), nullptr);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(DataEditorExisting, AnExistingSpecimenWithAnEightNanometreStepIsNotStored)
{
    auto s = AddSample("Odd step", 3);
    // The collection shares this object, so the changes reach it after the adding. The end, 400 +
    // 8 * 30 = 640, matches 31 points, which leaves the step as the only thing to refuse.
    s->DataInc = 8;
    s->DataEnd = 400 + 8 * 30;
    ASSERT_TRUE(OpenRow(0));
    win->BtnDone->click();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Error found. The increment must be one of 1, 2, 3, 4, 5, 10."});
    EXPECT_EQ(coll->Collection().spec.size(), 1u);
    EXPECT_TRUE(win->isVisible());
}

} // namespace

TEST_F(DataEditor, AValueCellTakesAClickAfterARefusedValue)
{
    OpenNew();
    win->show();
    SetRange("400", "440", "10");
    win->PopType->setCurrentIndex(3);
    win->BtnEnter->click();
    // The refused value reaches Done in two ways: already committed by Return, or still in its
    // open editor.
    for (bool typedReturn : {true, false}) {
        SCOPED_TRACE(typedReturn ? "value ended with Return" : "Done pressed while editing");
        ClickCell(1, 1);
        ASSERT_NE(Editor(), nullptr);
        if (typedReturn)
            Type("-1");
        else
            Editor()->setText("-1");
        rec.Messages.clear();
        QTest::mouseClick(win->BtnDone, Qt::LeftButton);
        EXPECT_EQ(rec.MessageTexts().front(), "Error found. Spectral values cannot be negative.");
        // Row 3 is a different cell and row 1 the refused one itself. Both have to open for
        // editing after the message.
        for (int row : {3, 1}) {
            ClickCell(row, 1);
            EXPECT_EQ(EditedRow(), row);
        }
        // The editor is on row 1, so this replaces the refused value and the second pass starts
        // from a list without negative values.
        Type("0.5");
    }
}

// The name field takes Return as a line field does, pressing Enter while it
// is shown, and a copy of a long name's mark carries the whole name.
TEST_F(DataEditorExisting, TheNameFieldPressesEnterOnReturnAndCopiesALongNameWhole)
{
    OpenNew();
    win->PopType->setCurrentIndex(3);
    win->TxtId1->setFocus();
    QTest::keyClick(win->TxtId1, Qt::Key_Return);
    EXPECT_EQ(win->LstData->rowCount(), 41);  // 380 to 780 nm by 10
    EXPECT_EQ(win->TxtId1->text(), "Untitled");
    win->close();

    std::string name;
    while (name.size() < 100000)
        name += "Tile \xC3\xA9 ";
    AddSample(name, 3);
    ASSERT_TRUE(OpenRow(0));
    ASSERT_TRUE(win->TxtId1->text().endsWith(LongTextFields::MarkOf(win->TxtId1)));
    win->TxtId1->setFocus();
    // A known text goes in first, so a copy command that does nothing is noticed.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::keyClick(win->TxtId1, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(win->TxtId1, Qt::Key_C, Qt::ControlModifier);
    const std::string copied = QGuiApplication::clipboard()->text().toStdString();
    // The field shows only a shortened text, so the clipboard has to receive the part behind the
    // mark as well, including the added " copy".
    EXPECT_TRUE(copied == name + " copy") << copied.size() << " bytes copied";
}
