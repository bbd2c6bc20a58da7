/*
 * Drives the chart editors and their chooser as a user would, by filling widgets and calling the
 * button actions directly, then checks lists, names, files and messages. A fixture puts a
 * recording platform in place of the real one: tests queue answers for message boxes and file
 * dialogs, and read back what was asked. The editors are single instances reached through
 * Instance() and Existing(), so each test has to leave none behind for the next. A second fixture
 * builds on the first for the monitor editor, and the later tests cover row dragging and the
 * layout of the naming controls.
 */
#include "charts/WinDefineChart.h"
#include "charts/WinDefineChartEmisMon.h"
#include "charts/WinDefineChartRefl.h"
#include "charts/WinDefineChartTrans.h"
#include "common/NumberFormat.h"
#include "testing/RecordingPlatform.h"
#include "support/TextFit.h"
#include "ui/RowReorder.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Common ground for the tests. The platform pointer, the decimal separator and the editor
// instances outlive a single test, so SetUp and TearDown have to set and undo them in pairs.
class ChartEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        savedSeparator = DecimalSeparator();
        // The tests type and expect numbers such as "1.50" and "3.25", so the separator is fixed
        // to a point whatever the machine's own setting; TearDown puts the saved one back.
        SetDecimalSeparator('.');
    }
    void TearDown() override
    {
        // Existing() gives null for an editor that is not there, and deleting null does nothing,
        // so this works for tests that open none, one or several. The chooser is not in this list;
        // the test that uses it deletes it itself.
        for (QWidget* w : {static_cast<QWidget*>(WinDefineChartRefl::Existing()),
                           static_cast<QWidget*>(WinDefineChartTrans::Existing()),
                           static_cast<QWidget*>(WinDefineChartEmisMon::Existing())})
            delete w;
        // An editor that was closed is destroyed through a deferred delete, and no event loop runs
        // between tests to carry that out, so the pending deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDecimalSeparator(savedSeparator);
        // rec is a member of the fixture and dies with it, so the platform pointer must be dropped
        // before that. It goes last, after the editors that may still use it are gone.
        setPlatform(nullptr);
    }

    // A reflective editor with the grid example of three by two patches.
    WinDefineChartRefl* EditorWithGrid()
    {
        // The step from patch to patch is size plus space: 1.5 + 0.5 = 2 across and 1 + 0.25 =
        // 1.25 down, starting at x 1 and y 2. Tests that compare positions depend on these
        // numbers.
        auto* w = WinDefineChartRefl::Instance();
        w->FldRectNumH->setText("3");
        w->FldRectNumV->setText("2");
        w->FldRectP1ULX->setText("1");
        w->FldRectP1ULY->setText("2");
        w->FldRectSizeW->setText("1.50");
        w->FldRectSizeH->setText("1");
        w->FldRectSpaceH->setText("0.5");
        w->FldRectSpaceV->setText("0.25");
        w->FldIdNum->setText("1");
        // Entry 1 stands for two digits, so the first name is "Untitled-01".
        w->PopNumDigits->setCurrentIndex(1);
        // In a new editor the Plus button is disabled until both chart sizes are entered. Calling
        // the action directly adds the patches without them.
        w->BtnAddPatches_Action();
        return w;
    }

    // Reads one column from top to bottom as text. Each cell in it must hold an item, because
    // item() gives null for a cell that was never filled.
    static std::vector<std::string> Column(QTableWidget* list, int col)
    {
        std::vector<std::string> out;
        for (int r = 0; r < list->rowCount(); ++r)
            out.push_back(list->item(r, col)->text().toStdString());
        return out;
    }

    RecordingPlatform rec;
    TempFolder temp{"chart_ui"};
    // Members are initialised in the order they are declared, so temp has to stand before dir,
    // which takes its path from it.
    fs::path dir = temp.Path();
    char savedSeparator = '.';
};

} // namespace

// Pins the starting values that other tests build on, such as the name "Untitled-0", the "-"
// separator and the unmodified state.
TEST_F(ChartEditorTest, ANewEditorShowsTheFormsInitialState)
{
    auto* w = WinDefineChartRefl::Instance();
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");
    EXPECT_EQ(w->SeparatorString, "-");
    EXPECT_TRUE(w->ByRows);
    EXPECT_TRUE(w->BvlByRows->isChecked());
    EXPECT_FALSE(w->BvlByColumns->isChecked());
    EXPECT_FALSE(w->ChartReflModified());
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
    EXPECT_EQ(w->CmbSurface->currentText(), "matte");
    EXPECT_EQ(w->PopUnits->currentText(), "cm");
    EXPECT_EQ(w->LstPatches->columnCount(), 6);
    // A transmissive row has no surface, hence one column fewer than the reflective list and a
    // null CmbSurface. Code that handles both editors cannot count on that combo box being there.
    EXPECT_EQ(WinDefineChartTrans::Instance()->LstPatches->columnCount(), 5);
    EXPECT_EQ(WinDefineChartTrans::Instance()->CmbSurface, nullptr);
}

// The example name is rebuilt on every change of a naming control, with no button pressed in
// between.
TEST_F(ChartEditorTest, NamingFollowsEveryControlAndMarksNothing)
{
    auto* w = WinDefineChartRefl::Instance();
    w->FldIdNum->setText("7");
    // Entry 2 pads to three digits, so 7 becomes "007".
    w->PopNumDigits->setCurrentIndex(2);
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-007");
    // "SPACE" is a word in the list that stands for a blank in the name; the "/" further down is
    // used as it is.
    w->CmbSeparatorRG->setCurrentText("SPACE");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled 007");
    w->CmbSeparatorRG->setCurrentText("/");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled/007");
    w->BvlByRows_Action();
    // The second call stands for a click on the button that is already down. It must stay down
    // instead of toggling off, since one of the two directions has to hold.
    w->BvlByRows_Action();
    EXPECT_TRUE(w->BvlByRows->isChecked());
    EXPECT_TRUE(w->ByRows);
    w->BvlByColumns_Action();
    EXPECT_FALSE(w->ByRows);
    EXPECT_FALSE(w->BvlByRows->isChecked());
    // Naming controls only shape patches still to be added, so changing them does not count as a
    // change to the chart.
    EXPECT_FALSE(w->ChartReflModified());
}

// Follows the Plus button through its outcomes: a full grid, a request that is too large, a size
// that cannot be used, and a single patch from the second tab.
TEST_F(ChartEditorTest, PlusAddsTheGridAndLeavesTheLastNumber)
{
    auto* w = EditorWithGrid();
    EXPECT_EQ(Column(w->LstPatches, 0), (std::vector<std::string>{"Untitled-01", "Untitled-02", "Untitled-03",
                                                                  "Untitled-04", "Untitled-05", "Untitled-06"}));
    // The grid is filled row by row: x runs 1, 1 + 2 = 3, 3 + 2 = 5 and starts over, while y stays
    // at 2 for three patches and then becomes 2 + 1.25 = 3.25.
    EXPECT_EQ(Column(w->LstPatches, 2), (std::vector<std::string>{"1", "3", "5", "1", "3", "5"}));
    EXPECT_EQ(Column(w->LstPatches, 3), (std::vector<std::string>{"2", "2", "2", "3.25", "3.25", "3.25"}));
    // The size cells carry the typed text, so "1.50" keeps its last zero.
    EXPECT_EQ(Column(w->LstPatches, 4), std::vector<std::string>(6, "1.50"));
    // The number field ends on the last number used: start 1 plus six patches gives 6, not 7.
    EXPECT_EQ(w->FldIdNum->text(), "6");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-06");
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_TRUE(w->BtnClearAll->isEnabled());

    // A request above the bound adds nothing and says so; a failed one is silent.
    w->FldRectNumH->setText("200");
    // 200 by 51 asks for 10200 patches.
    w->FldRectNumV->setText("51");
    w->BtnAddPatches_Action();
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    ASSERT_EQ(rec.Messages.size(), 1u);
    // The counts still ask for 10200 patches, yet no second message follows, so the zero width
    // ends the request before the bound is reported.
    w->FldRectSizeW->setText("0");
    w->BtnAddPatches_Action();
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    EXPECT_EQ(rec.Messages.size(), 1u);

    // "Arbitrary": the typed texts, never refused.
    w->TabLayout->setCurrentIndex(1);
    w->FldId->setText("X");
    w->BtnAddPatches_Action();
    ASSERT_EQ(w->LstPatches->rowCount(), 7);
    EXPECT_EQ(w->LstPatches->item(6, 0)->text(), "X");
    EXPECT_EQ(w->LstPatches->item(6, 1)->text(), "matte");
    // No position was typed, so the cell is empty, but it does have an item; otherwise this read
    // would go through a null pointer.
    EXPECT_EQ(w->LstPatches->item(6, 2)->text(), "");
}

// Plus depends on both chart sizes: one alone is not enough, and emptying either of the pair later
// disables it again, as the vertical size shows here.
TEST_F(ChartEditorTest, ChartSizeFieldsEnablePlus)
{
    auto* w = WinDefineChartTrans::Instance();
    w->FldChartSizeH->setText("20");
    // setText moves no keyboard focus, so the handler that checks the field on leaving it is
    // called by hand.
    w->FldChartSizeH_LostFocus();
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
    w->FldChartSizeV->setText("25");
    w->FldChartSizeV_LostFocus();
    EXPECT_TRUE(w->BtnAddPatches->isEnabled());
    w->FldChartSizeV->setText("");
    w->FldChartSizeV_LostFocus();
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
}

// Sends real key events to the list, unlike the tests that call the key handlers themselves.
TEST_F(ChartEditorTest, BackspaceAndDeleteRemoveTheSelectedRows)
{
    auto* w = EditorWithGrid();
    // Adding the grid marked the chart, so the mark is cleared first; otherwise the check after
    // the empty Backspace would prove nothing.
    w->ResetChartReflModified();
    w->LstPatches->setFocus();
    QTest::keyClick(w->LstPatches, Qt::Key_Backspace);  // nothing selected
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    EXPECT_FALSE(w->ChartReflModified());

    w->LstPatches->selectRow(1);
    // The Select flag adds row 4 to the selection without dropping row 1. The two rows are apart
    // on purpose: removing one shifts the rows below it, and the wrong names would be left if the
    // removal did not allow for that.
    w->LstPatches->selectionModel()->select(w->LstPatches->model()->index(4, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(w->LstPatches, Qt::Key_Delete);
    EXPECT_EQ(Column(w->LstPatches, 0),
              (std::vector<std::string>{"Untitled-01", "Untitled-03", "Untitled-04", "Untitled-06"}));
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_TRUE(w->isWindowModified());

    // With a row selected, an ordinary letter key must not remove it.
    w->LstPatches->selectRow(0);
    QTest::keyClick(w->LstPatches, Qt::Key_A);
    EXPECT_EQ(w->LstPatches->rowCount(), 4);
}

TEST_F(ChartEditorTest, TypedChartInformationMarksTheChart)
{
    // Each field gets an editor of its own, because once one change has set the mark, the next
    // field could no longer show that it sets it too.
    for (int field = 0; field < 4; ++field) {
        auto* w = WinDefineChartRefl::Instance();
        ASSERT_FALSE(w->ChartReflModified());
        switch (field) {
        case 0: w->FldChartName->setText("Mine"); break;
        case 1: w->FldDescribeLL->setPlainText("corner"); break;
        case 2: w->PopUnits->setCurrentIndex(1); break;
        case 3: w->FldChartSizeV->setText("11"); break;
        }
        EXPECT_TRUE(w->ChartReflModified()) << field;
        EXPECT_TRUE(w->isWindowModified()) << field;
        // Alternate is the "Do Not Save" button.
        rec.DialogAnswers.push_back(MsgButton::Alternate);
        w->BtnDone_Action();
        // The messages add up over the loop, so field + 1 means exactly one question per round:
        // after "Do Not Save" the closing window does not ask a second time.
        EXPECT_EQ(rec.Messages.size(), static_cast<std::size_t>(field + 1)) << "Done asks first";
        // Without this, Instance() could hand the next round the same editor with its mark still
        // set.
        delete w;
    }
}

// There are two separate questions: Done asks first, naming the chart, and the window's own close
// check asks again if the chart is still modified by then. The order of the queued answers follows
// that sequence.
TEST_F(ChartEditorTest, DoneAndCloseChecks)
{
    const fs::path file = dir / "grid.txt";

    // Not modified: Done closes at once.
    auto* w = WinDefineChartRefl::Instance();
    w->show();
    w->BtnDone_Action();
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(rec.Messages.empty());
    delete w;

    // Cancel keeps everything; the message names the chart.
    w = EditorWithGrid();
    w->show();
    rec.DialogAnswers.push_back(MsgButton::Cancel);
    w->BtnDone_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "Do you want to save the changes you made in the chart \"Untitled\"?");
    EXPECT_EQ(rec.Messages[0].Dialog.Explanation, "Your changes will be lost if you do not save them.");
    EXPECT_EQ(rec.Messages[0].Dialog.ActionCaption, "Save...");
    EXPECT_EQ(rec.Messages[0].Dialog.AlternateCaption, "Do Not Save");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ChartReflModified());

    // Save, then the dialog cancelled: the close check asks; Save and cancel
    // again keeps the window open and modified.
    rec.Messages.clear();
    // The first answer goes to Done and the second to the close check. No file answer is queued,
    // which makes the file dialog count as cancelled both times.
    rec.DialogAnswers = {MsgButton::Action, MsgButton::Action};
    w->BtnDone_Action();
    ASSERT_EQ(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[1].Text, "Do you want to save the changes you made to the chart?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ChartReflModified());

    // A failed write: the message, the old file kept, still open and modified.
    Put(file, "old");
    rec.Messages.clear();
    rec.DialogAnswers = {MsgButton::Action, MsgButton::Action};
    // The folder "missing" does not exist, so the file cannot be opened for writing. Two paths are
    // queued because the close check leads to a second attempt.
    rec.FileAnswers = {(dir / "missing" / "grid.txt").string(), (dir / "missing" / "grid.txt").string()};
    w->BtnDone_Action();
    // Message 0 is Done's question and message 1 the error. Only a lower limit is set, since the
    // close check adds messages of its own.
    ASSERT_GE(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[1].Text, "** Error ** Unable to open chart file.");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_EQ(Slurp(file), "old");

    // Save written: the window closes with the file in place.
    rec.Messages.clear();
    // One answer is enough here: a successful save clears the modified mark, and an unmodified
    // window closes without asking.
    rec.DialogAnswers = {MsgButton::Action};
    rec.FileAnswers = {file.string()};
    w->BtnDone_Action();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Untitled.txt");
    // The first 17 characters are the header line with its line end.
    EXPECT_EQ(Slurp(file).substr(0, 17), "Vantorel 5 Chart\n");
    delete WinDefineChartRefl::Existing();

    // The close button: Do Not Save closes, Cancel keeps.
    w = EditorWithGrid();
    w->show();
    rec.DialogAnswers = {MsgButton::Cancel};
    // close() skips Done, so only the window's own check asks.
    w->close();
    EXPECT_TRUE(w->isVisible());
    rec.DialogAnswers = {MsgButton::Alternate};
    w->close();
    EXPECT_FALSE(w->isVisible());
    // The closed window is destroyed by a deferred delete. Once that is delivered, Existing()
    // gives null and the next Instance() builds a new editor.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDefineChartRefl::Existing(), nullptr);

    // An empty modified list: Save writes nothing and lets the window close.
    w = WinDefineChartRefl::Instance();
    w->show();
    w->BtnClearAll_Action();
    // With patches in the list, Save without a chosen file kept the window open. With an empty
    // list there is nothing to lose, so the same answer lets it close.
    rec.DialogAnswers = {MsgButton::Action};
    w->close();
    EXPECT_FALSE(w->isVisible());
}

// Saves a chart holding characters the file format reserves, reads it back into a new editor, and
// then offers a file of the wrong type.
TEST_F(ChartEditorTest, SaveThenOpenGivesTheSameChart)
{
    const fs::path file = dir / "round.txt";
    auto* w = EditorWithGrid();
    w->FldChartName->setText("Round");
    // Values stand between double quotes in the file, so a quote inside one is written as a single
    // quote and comes back that way.
    w->FldManufacturer->setText("Maker \"X\"");
    w->FldDescribeUL->setPlainText("top\nleft");
    w->FldChartSizeH->setText("20");
    w->FldChartSizeV->setText("15");
    w->PopUnits->setCurrentIndex(1);
    // A tab separates fields and a line end closes a row, so both turn into blanks on the way to
    // the file; otherwise this Id would split into two fields.
    w->LstPatches->item(0, 0)->setText("Id\twith tab");
    rec.FileAnswers = {file.string()};
    ASSERT_TRUE(w->ChartSave());
    EXPECT_FALSE(w->ChartReflModified());
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Round.txt");
    delete w;

    w = WinDefineChartRefl::Instance();
    // This text has to give way to the one from the file, which shows that opening replaces what
    // was typed before.
    w->FldManufacturer->setText("kept?");
    rec.FileAnswers = {file.string()};
    w->BtnOpen_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(w->FldChartName->text(), "Round");
    EXPECT_EQ(w->FldManufacturer->text(), "Maker 'X'");
    EXPECT_EQ(w->FldDescribeUL->toPlainText(), "top left");
    EXPECT_EQ(w->PopUnits->currentText(), "in");
    EXPECT_EQ(w->FldChartSizeH->text(), "20");
    ASSERT_EQ(w->LstPatches->rowCount(), 6);
    EXPECT_EQ(w->LstPatches->item(0, 0)->text(), "Id with tab");
    EXPECT_EQ(w->LstPatches->item(0, 2)->text(), "1");
    EXPECT_EQ(w->LstPatches->item(5, 3)->text(), "3.25");
    // Opening fills the grid fields as well, with values that match the first patch: width 1.50
    // and top position 2.
    EXPECT_EQ(w->FldRectSizeW->text(), "1.50");
    EXPECT_EQ(w->FldRectP1ULY->text(), "2");
    // A chart just opened counts as modified, although it equals the file it came from.
    EXPECT_TRUE(w->ChartReflModified());
    // Plus is available because both chart sizes, 20 and 15, came with the file.
    EXPECT_TRUE(w->BtnAddPatches->isEnabled());
    EXPECT_TRUE(w->BtnClearAll->isEnabled());

    // A refused file keeps the patches and the modified state as they were.
    w->ResetChartReflModified();
    const fs::path trans = dir / "trans.txt";
    Put(trans, "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\n");
    rec.FileAnswers = {trans.string()};
    w->BtnOpen_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "Error, not a reflective chart file");
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    EXPECT_FALSE(w->ChartReflModified());

    // The transmissive editor reads it, and writes lower-case units.
    auto* t = WinDefineChartTrans::Instance();
    rec.FileAnswers = {trans.string()};
    t->BtnOpen_Action();
    // The count is still 1, the earlier refusal, so this editor accepted the same file without a
    // message.
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(t->ChartTransModified());
    EXPECT_EQ(t->LstPatches->rowCount(), 0);
}

// Done hides the chooser and shows an editor, while Cancel destroys the chooser. That difference
// decides whether the last choice is remembered.
TEST_F(ChartEditorTest, ChooserShowsTheChosenEditor)
{
    WinDefineChart* chooser = WinDefineChart::Instance();
    chooser->show();
    EXPECT_TRUE(chooser->RdoEmissiveMonitor->isChecked());
    chooser->RdoReflective->setChecked(true);
    chooser->BtnDone_Action();
    EXPECT_FALSE(chooser->isVisible());
    ASSERT_NE(WinDefineChartRefl::Existing(), nullptr);
    EXPECT_TRUE(WinDefineChartRefl::Existing()->isVisible());
    // The same object comes back, still set to Reflective, because Done only hid it.
    EXPECT_EQ(WinDefineChart::Instance(), chooser);
    EXPECT_TRUE(chooser->RdoReflective->isChecked());

    // The same editor again, with its contents.
    WinDefineChartRefl::Existing()->FldId->setText("kept");
    chooser->show();
    chooser->BtnDone_Action();
    EXPECT_EQ(WinDefineChartRefl::Existing()->FldId->text(), "kept");

    chooser->show();
    chooser->RdoTransmissive->setChecked(true);
    chooser->BtnDone_Action();
    ASSERT_NE(WinDefineChartTrans::Existing(), nullptr);
    EXPECT_TRUE(WinDefineChartTrans::Existing()->isVisible());

    chooser->show();
    chooser->RdoEmissiveMonitor->setChecked(true);
    chooser->BtnDone_Action();
    EXPECT_TRUE(rec.Messages.empty());
    ASSERT_NE(WinDefineChartEmisMon::Existing(), nullptr);
    EXPECT_TRUE(WinDefineChartEmisMon::Existing()->isVisible());

    // Cancel discards the chooser: the next one starts on Emissive-Monitor.
    chooser->show();
    chooser->RdoReflective->setChecked(true);
    chooser->BtnCancel_Action();
    // Cancel leaves the chooser to a deferred delete as well; until it is delivered, Instance()
    // could still give the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WinDefineChart::Instance()->RdoEmissiveMonitor->isChecked());
    // TearDown does not cover the chooser, so it is removed here.
    delete WinDefineChart::Instance();
}

// Calls the cell key handler with a row, a column and the typed character; it returns true when it
// has handled the key and moved the current cell.
TEST_F(ChartEditorTest, TabAndReturnMoveTheCellEditor)
{
    auto* w = EditorWithGrid();  // six rows
    struct Case {
        int row, column;
        const char* key;
        int toRow, toColumn;
    };
    // Reflective: between Id and Surface.
    const Case refl[] = {{0, 0, "\t", 0, 1}, {0, 1, "\t", 1, 0}, {5, 1, "\t", 0, 0},
                         {2, 1, "\r", 3, 1}, {5, 0, "\r", 0, 1}, {5, 1, "\r", 0, 0}};
    for (const Case& c : refl) {
        EXPECT_TRUE(w->LstPatches_CellKeyDown(c.row, c.column, QString::fromLatin1(c.key)));
        // The key is printed as its character code, since a tab or a return would not be visible
        // in the failure text.
        EXPECT_EQ(w->LstPatches->currentRow(), c.toRow) << c.row << "," << c.column << " " << int(c.key[0]);
        EXPECT_EQ(w->LstPatches->currentColumn(), c.toColumn) << c.row << "," << c.column << " " << int(c.key[0]);
    }
    EXPECT_FALSE(w->LstPatches_CellKeyDown(0, 0, "a"));

    // Transmissive: Id cells only.
    auto* t = WinDefineChartTrans::Instance();
    // The second tab adds one patch per press without asking for grid values, so two presses give
    // two rows.
    t->TabLayout->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i)
        t->BtnAddPatches_Action();
    // With one column to visit, Return and Tab do the same: on to the next row, and from the last,
    // row 1, back to row 0.
    EXPECT_TRUE(t->LstPatches_CellKeyDown(1, 0, "\r"));
    EXPECT_EQ(t->LstPatches->currentRow(), 0);
    EXPECT_EQ(t->LstPatches->currentColumn(), 0);
    EXPECT_TRUE(t->LstPatches_CellKeyDown(0, 0, "\t"));
    EXPECT_EQ(t->LstPatches->currentRow(), 1);
    EXPECT_EQ(t->LstPatches->currentColumn(), 0);
}

namespace {

// The monitor editor, opened afresh for each test.
class MonitorEditorTest : public ChartEditorTest {
protected:
    void SetUp() override
    {
        // The base SetUp must run first so that the recording platform is in place before the
        // editor is created. The inherited TearDown deletes the editor.
        ChartEditorTest::SetUp();
        w = WinDefineChartEmisMon::Instance();
    }
    QString Cell(int row, int col) const { return w->LstPatch->item(row, col)->text(); }
    // Columns 1 to 3 hold red, green and blue; column 0 is the colour sample and column 4 the
    // name.
    QString Rgb(int row) const { return Cell(row, 1) + "," + Cell(row, 2) + "," + Cell(row, 3); }

    // This pointer dangles once the editor has closed and its deferred delete was delivered; a
    // test that goes on after that must fetch a new one.
    WinDefineChartEmisMon* w = nullptr;
};

} // namespace

// The editor keeps its width and grows in height only, from 284 to 32000.
TEST_F(MonitorEditorTest, ItsHeightRunsFrom284To32000AndItsWidthStays)
{
    w->show();
    // resize() sets the height of the whole window, while the limits apply to the content, so the
    // difference is measured once and added to each request.
    const int menu = w->height() - w->ContentHeight();
    // Each pair is the height asked for and the one expected: 100 is raised to 284, 600 fits, and
    // 40000 is cut to 32000.
    for (const auto& [asked, content] : {std::pair{100, 284}, {600, 600}, {40000, 32000}}) {
        w->resize(900, asked + menu);
        QApplication::processEvents();
        EXPECT_EQ(w->ContentHeight(), content) << asked;
        EXPECT_EQ(w->ContentWidth(), 650) << asked;
    }
}

// Goes through both ways of naming, by number and by colour, and through the switch that decides
// whether the name field follows along.
TEST_F(MonitorEditorTest, NamingFollowsItsControls)
{
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");
    EXPECT_EQ(w->FldId->text(), "Untitled-0");
    EXPECT_EQ(w->PnlNaming->currentIndex(), 0);
    w->CmbSeparator->setEditText("SPACE");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled 0");
    // The separator box takes free text, here two characters, besides the entries in its list.
    w->CmbSeparator->setEditText("--");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled--0");
    w->CmbSeparator->setCurrentIndex(0);
    // Text that is not a number counts as 0 in the name.
    w->FldIdNum->setText("abc");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");

    // RGB naming carries the channel texts without padding.
    w->ChkRGBName->setChecked(true);
    EXPECT_EQ(w->PnlNaming->currentIndex(), 1);
    EXPECT_EQ(w->TxtExampleId->text(), "R0-G0-B0");
    w->SldRed->setValue(255);
    w->SldBlu->setValue(7);
    EXPECT_EQ(w->TxtExampleId->text(), "R255-G0-B7");
    // The two separators are independent: "none" joins red and green directly, while "_" still
    // stands between green and blue.
    w->CmbSeparatorRG->setCurrentText("none");
    w->CmbSeparatorGB->setCurrentText("_");
    EXPECT_EQ(w->TxtExampleId->text(), "R255G0_B7");
    EXPECT_EQ(w->FldId->text(), "R255G0_B7");

    // Auto naming off keeps the name; the Auto tab turns it on again.
    w->TabPanel1->setCurrentIndex(1);
    EXPECT_TRUE(w->ChkAutoNaming->isEnabled());
    w->ChkAutoNaming->setChecked(false);
    w->SldGrn->setValue(128);
    // The green part follows its slider even with auto naming off; only the finished name in the
    // field is left alone.
    EXPECT_EQ(w->TxtNameG->text(), "G128");
    EXPECT_EQ(w->FldId->text(), "R255G0_B7");
    w->TabPanel1->setCurrentIndex(0);
    EXPECT_TRUE(w->ChkAutoNaming->isChecked());
    EXPECT_FALSE(w->ChkAutoNaming->isEnabled());
    EXPECT_FALSE(w->ChartMonModified());

    // Samples set the digit counts offered.
    w->ChkRGBName->setChecked(false);
    w->FldIdNum->setText("0");
    // The digit count follows from the number of patches in a 3D set, samples to the third power:
    // 3 gives 27, two digits; 10 gives 1000, four digits; 2 gives 8, one digit.
    const std::pair<int, const char*> cases[] = {{3, "Untitled-00"}, {10, "Untitled-0000"}, {2, "Untitled-0"}};
    for (const auto& [n, example] : cases) {
        w->SldSamples->setValue(n);
        EXPECT_EQ(w->FldSamples->text(), QString::number(n));
        EXPECT_EQ(w->TxtExampleId->text(), example) << n;
    }
    EXPECT_EQ(w->PopNumDigits->count(), 4);
}

// Covers the three kinds of patches Plus can add here: a 3D set, a 1D ramp and a single manual
// patch.
TEST_F(MonitorEditorTest, PlusAddsSetsAndManualPatches)
{
    // 3D set of two samples, numbered from the start number, which stays.
    w->FldIdNum->setText("007");
    w->BtnAddPatches_Action();
    ASSERT_EQ(w->LstPatch->rowCount(), 8);
    // Red changes fastest, then green, then blue. With two samples the row is red + 2 * green + 4
    // * blue, each counted as 0 or 1, so row 4 is pure blue and row 6 is green with blue.
    EXPECT_EQ(Rgb(1), "255,0,0");
    EXPECT_EQ(Rgb(2), "0,255,0");
    EXPECT_EQ(Rgb(4), "0,0,255");
    EXPECT_EQ(Cell(0, 4), "Untitled-7");
    // Eight patches from 7 on end at 14. The typed "007" does not set the padding; one digit is
    // chosen, so the names are not filled up with zeros.
    EXPECT_EQ(Cell(7, 4), "Untitled-14");
    EXPECT_TRUE(Cell(0, 0).isEmpty());
    // The colour sample is an icon in a cell without text.
    EXPECT_FALSE(w->LstPatch->item(0, 0)->icon().isNull());
    EXPECT_EQ(w->FldIdNum->text(), "7");
    EXPECT_TRUE(w->ChartMonModified());
    EXPECT_TRUE(w->isWindowModified());

    // RGB names in three digits.
    w->LstPatch->setRowCount(0);
    w->ChkRGBName->setChecked(true);
    w->BtnAddPatches_Action();
    // Names in the list are filled up to three digits, whereas the example text shows "R0-G0-B0"
    // for the same colour.
    EXPECT_EQ(Cell(0, 4), "R000-G000-B000");
    EXPECT_EQ(Cell(6, 4), "R000-G255-B255");

    // 1D ramp in magenta, RGB-named whatever the naming mode.
    w->LstPatch->setRowCount(0);
    w->ChkRGBName->setChecked(false);
    w->Bvl1DChart->click();
    EXPECT_FALSE(w->Bvl3DChart->isChecked());
    EXPECT_FALSE(w->PopColor->isHidden());
    w->PopColor->setCurrentText("Magenta");
    w->SldSamples->setValue(3);
    w->BtnAddPatches_Action();
    ASSERT_EQ(w->LstPatch->rowCount(), 3);
    // Three samples lie at 0, 127.5 and 255, and the middle one is rounded up to 128. Magenta uses
    // red and blue, so green stays at 0.
    EXPECT_EQ(Rgb(1), "128,0,128");
    EXPECT_EQ(Cell(1, 4), "R128-G000-B128");

    // Counts outside 2 to 17 add nothing but still mark the chart.
    for (const char* samples : {"1", "1000", "0", "x"}) {
        w->FldSamples->setText(samples);
        // Cleared in every round so that the mark seen below comes from this press of Plus.
        w->ResetChartMonModified();
        w->BtnAddPatches_Action();
        EXPECT_EQ(w->LstPatch->rowCount(), 3) << samples;
        EXPECT_TRUE(w->ChartMonModified()) << samples;
    }

    // A manual patch takes the sliders and the name field.
    w->TabPanel1->setCurrentIndex(1);
    // With auto naming left on, moving the red slider would write a colour name over "Mine".
    w->ChkAutoNaming->setChecked(false);
    w->FldId->setText("Mine");
    w->SldRed->setValue(12);
    w->BtnAddPatches_Action();
    EXPECT_EQ(Rgb(3), "12,0,0");
    EXPECT_EQ(Cell(3, 4), "Mine");
}

// Leaving the field has three outcomes: a number out of range gives a message and empties the
// field, text that is no number gives a beep, and a usable number moves the slider.
TEST_F(MonitorEditorTest, SamplesFieldCheck)
{
    w->FldSamples->setText("18");
    w->FldSamples_LostFocus();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Value must be between 2 and 17, inclusive"});
    EXPECT_TRUE(w->FldSamples->text().isEmpty());
    EXPECT_EQ(w->SldSamples->value(), 2);
    w->FldSamples->setText("abc");
    w->FldSamples_LostFocus();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(rec.Messages.size(), 1u);
    // The fraction is cut off, not rounded, so 5.9 becomes 5. The digit count follows: 5 * 5 * 5 =
    // 125 patches need three digits.
    w->FldSamples->setText("5.9");
    w->FldSamples_LostFocus();
    EXPECT_EQ(w->SldSamples->value(), 5);
    EXPECT_EQ(w->PopNumDigits->currentText(), "3");
}

TEST_F(MonitorEditorTest, BackspaceRemovesTheSelectedRows)
{
    w->BtnAddPatches_Action();  // eight patches
    w->ResetChartMonModified();
    // With nothing selected the key still counts as handled, but nothing changes and the chart
    // stays unmarked.
    EXPECT_TRUE(w->LstPatch_KeyDown("\b"));
    EXPECT_FALSE(w->ChartMonModified());
    // In this mode selectRow() adds to the selection; otherwise each call would replace the row
    // before it.
    w->LstPatch->setSelectionMode(QAbstractItemView::MultiSelection);
    for (int row : {0, 2, 7})
        w->LstPatch->selectRow(row);
    EXPECT_FALSE(w->LstPatch_KeyDown("x"));
    EXPECT_TRUE(w->LstPatch_KeyDown("\b"));
    ASSERT_EQ(w->LstPatch->rowCount(), 5);
    // Names start at 0, so each number equals its old row. Without 0, 2 and 7 the list holds 1, 3,
    // 4, 5 and 6.
    EXPECT_EQ(Cell(0, 4), "Untitled-1");
    EXPECT_EQ(Cell(1, 4), "Untitled-3");
    EXPECT_TRUE(w->ChartMonModified());
}

TEST_F(MonitorEditorTest, SaveOpenAndPrompts)
{
    const fs::path file = dir / "mon.txt";
    // Nothing to save: no dialog.
    EXPECT_FALSE(w->ChartSave());
    EXPECT_TRUE(rec.FileRequests.empty());

    w->ChkRGBName->setChecked(true);
    w->BtnAddPatches_Action();
    w->LstPatch->item(0, 4)->setText("a\"b");
    w->FldChartName->setText("Mon");
    rec.FileAnswers = {file.string()};
    ASSERT_TRUE(w->ChartSave());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Mon.txt");
    EXPECT_FALSE(w->ChartMonModified());
    const std::string text = Slurp(file);
    // The first 64 characters are the header, type and name lines with their line ends.
    EXPECT_EQ(text.substr(0, 64), "Vantorel 5 Chart\nCHART_TYPE\t\"Emissive_monitor\"\nCHART_NAME\t\"Mon\"\n");
    // In the file the name comes first and the three channels follow, although the list shows the
    // name last. The quote in the edited name has become a single one.
    EXPECT_NE(text.find("NUMBER_OF_SETS\t8\nBEGIN_DATA\n\"a'b\"\t0\t0\t0\n\"R255-G000-B000\"\t255\t0\t0\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 9), "END_DATA\n");

    // A refused file keeps the list; a good one replaces it and marks it.
    const fs::path refl = dir / "refl.txt";
    Put(refl, "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\n");
    rec.FileAnswers = {refl.string()};
    w->BtnOpen_Action();
    EXPECT_EQ(rec.MessageTexts().back(), "Error, not an emissive-monitor chart file");
    EXPECT_EQ(w->LstPatch->rowCount(), 8);
    EXPECT_FALSE(w->ChartMonModified());

    w->FldChartName->setText("other");
    rec.FileAnswers = {file.string()};
    w->BtnOpen_Action();
    ASSERT_EQ(w->LstPatch->rowCount(), 8);
    EXPECT_EQ(w->FldChartName->text(), "Mon");
    EXPECT_EQ(Cell(0, 4), "a'b");
    EXPECT_EQ(Rgb(7), "255,255,255");
    EXPECT_TRUE(w->ChartMonModified());

    // Done: Save with the dialog cancelled asks again on close; Cancel keeps.
    w->show();
    rec.Messages.clear();
    // The first answer is Save, but no file is left to choose, so the chart stays modified and the
    // close check uses up the second answer, Cancel.
    rec.DialogAnswers = {MsgButton::Action, MsgButton::Cancel};
    w->BtnDone_Action();
    ASSERT_EQ(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[0].Text, "Do you want to save the changes you made in the chart \"Mon\"?");
    EXPECT_EQ(rec.Messages[1].Text, "Do you want to save the changes you made to the chart?");
    EXPECT_TRUE(w->isVisible());

    // Do Not Save closes; the next editor starts afresh.
    rec.DialogAnswers = {MsgButton::Alternate};
    w->BtnDone_Action();
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDefineChartEmisMon::Existing(), nullptr);
    // The old editor is gone at this point, so the fixture's pointer has to be set again before it
    // is used.
    w = WinDefineChartEmisMon::Instance();
    EXPECT_EQ(w->LstPatch->rowCount(), 0);
    EXPECT_EQ(w->FldChartName->text(), "Untitled");
}

namespace {

// Drops the list's selected rows at the upper or lower quarter of `row`, as
// the end of a drag within the list does.
void DropAt(QTableWidget* list, int row, bool lower)
{
    const QRect cell = list->visualRect(list->model()->index(row, 0));
    const int y = lower ? cell.bottom() - cell.height() / 4 : cell.top() + cell.height() / 4;
    static_cast<RowReorderTable*>(list)->DropSelectedRows(QPoint(cell.center().x(), y));
}

void SelectRows(QTableWidget* list, std::initializer_list<int> rows)
{
    // The rows are added one by one below, so an earlier selection has to be cleared first.
    list->clearSelection();
    for (int r : rows)
        list->selectionModel()->select(list->model()->index(r, 0),
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

// Cuts out the lines between the two data markers. It expects both markers and at least one data
// line between them, because the line end that opens the end marker is that of the last row.
std::vector<std::string> DataLines(const std::string& text)
{
    std::vector<std::string> lines;
    // 12 is the length of the begin marker with both its line ends, so begin points at the first
    // data row.
    const std::size_t begin = text.find("\nBEGIN_DATA\n") + 12, end = text.find("\nEND_DATA\n", begin);
    std::istringstream in(text.substr(begin, end + 1 - begin));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace

// Compares saved files instead of cells, so a row that lost or mixed up a column in the move would
// show as a changed line.
TEST_F(ChartEditorTest, DraggedRowsMoveWholeInEveryEditor)
{
    // The editors have different names for the same operations, so each is wrapped in functions
    // the loop can call. make has to run first, since the other functions use Existing() without a
    // check for null.
    struct Editor {
        const char* what;
        std::function<QTableWidget*()> make;
        std::function<bool()> modified;
        std::function<void()> reset;
        std::function<bool()> save;
    };
    auto grid = [](WinDefineChartEditor* w) {
        w->FldRectNumH->setText("3");
        w->FldRectNumV->setText("2");
        w->FldRectP1ULX->setText("1");
        w->FldRectP1ULY->setText("2");
        w->FldRectSizeW->setText("1");
        w->FldRectSizeH->setText("1");
        w->FldRectSpaceH->setText("1");
        w->FldRectSpaceV->setText("1");
        w->FldIdNum->setText("1");
        w->BtnAddPatches_Action();
        return w->LstPatches;
    };
    const Editor editors[] = {
        {"reflective", [&] { return grid(WinDefineChartRefl::Instance()); },
         [] { return WinDefineChartRefl::Existing()->ChartReflModified(); },
         [] { WinDefineChartRefl::Existing()->ResetChartReflModified(); },
         [] { return WinDefineChartRefl::Existing()->ChartSave(); }},
        {"transmissive", [&] { return grid(WinDefineChartTrans::Instance()); },
         [] { return WinDefineChartTrans::Existing()->ChartTransModified(); },
         [] { WinDefineChartTrans::Existing()->ResetChartTransModified(); },
         [] { return WinDefineChartTrans::Existing()->ChartSave(); }},
        {"monitor",
         [] {
             auto* m = WinDefineChartEmisMon::Instance();
             m->FldIdNum->setText("1");
             m->BtnAddPatches_Action();  // eight patches
             return m->LstPatch;
         },
         [] { return WinDefineChartEmisMon::Existing()->ChartMonModified(); },
         [] { WinDefineChartEmisMon::Existing()->ResetChartMonModified(); },
         [] { return WinDefineChartEmisMon::Existing()->ChartSave(); }},
    };
    int n = 0;
    for (const Editor& e : editors) {
        SCOPED_TRACE(e.what);
        QTableWidget* list = e.make();
        // Drop positions are worked out from the rows on screen, so the window has to be shown
        // before them.
        list->window()->show();
        const fs::path before = dir / ("before" + std::to_string(n) + ".txt");
        const fs::path after = dir / ("after" + std::to_string(n++) + ".txt");
        rec.FileAnswers = {before.string()};
        ASSERT_TRUE(e.save());
        const std::vector<std::string> rows = DataLines(Slurp(before));
        // The steps below use rows up to the fifth and one after it. The grids give six rows, the
        // monitor set eight.
        ASSERT_GE(rows.size(), 6u);
        e.reset();

        // The first row onto the lower half of the third: it lands after it,
        // nothing written over. Then the first and fifth onto the upper half
        // of the fourth: they land before it, in their order.
        SelectRows(list, {0});
        DropAt(list, 2, true);
        SelectRows(list, {0, 4});
        DropAt(list, 3, false);
        std::vector<std::string> expected = rows;
        std::rotate(expected.begin(), expected.begin() + 1, expected.begin() + 3);  // 1 2 0 3 4 5
        // Copies are taken first, then the later row is erased before the earlier one so that its
        // index still holds. From 1 2 0 3 4 5 this leaves 2 0 3 5, and putting 1 and 4 back at
        // place 2 gives 2 0 1 4 3 5.
        const std::string first = expected[0], fifth = expected[4];
        expected.erase(expected.begin() + 4);
        expected.erase(expected.begin());  // 2 0 3 5 ...
        expected.insert(expected.begin() + 2, {first, fifth});
        // The moved rows stay selected at their new places, 2 and 3.
        EXPECT_EQ(list->selectionModel()->selectedRows().size(), 2);
        EXPECT_TRUE(list->selectionModel()->isRowSelected(2) && list->selectionModel()->isRowSelected(3));

        // A drop below the last row puts the row last.
        SelectRows(list, {1});
        const QRect last = list->visualRect(list->model()->index(list->rowCount() - 1, 0));
        static_cast<RowReorderTable*>(list)->DropSelectedRows(QPoint(last.center().x(), last.bottom() + 20));
        // Row 1 goes to the end and the rest move up: 2 0 1 4 3 5 becomes 2 1 4 3 5 0.
        std::rotate(expected.begin() + 1, expected.begin() + 2, expected.end());

        // Reordering alone does not mark the chart as modified, yet the next save writes the new
        // order.
        EXPECT_FALSE(e.modified());
        EXPECT_FALSE(list->window()->isWindowModified());
        rec.FileAnswers = {after.string()};
        ASSERT_TRUE(e.save());
        EXPECT_EQ(DataLines(Slurp(after)), expected);
    }
}

// Both editors share this row of controls, so one loop over their common base class checks them in
// turn.
TEST_F(ChartEditorTest, TheNamingRowShowsEveryTextWholeWithoutOverlap)
{
    for (WinDefineChartEditor* w : {static_cast<WinDefineChartEditor*>(WinDefineChartRefl::Instance()),
                                    static_cast<WinDefineChartEditor*>(WinDefineChartTrans::Instance())}) {
        SCOPED_TRACE(w->windowTitle().toStdString());
        w->show();
        w->FldIdNum->setText("1234");
        const std::vector<QWidget*> row = {w->FldIdRoot, w->CmbSeparatorRG, w->FldIdNum, w->PopNumDigits};
        // The controls are listed from left to right, and each has to end before the next begins;
        // touching edges would fail as well.
        for (std::size_t i = 1; i < row.size(); ++i)
            EXPECT_LT(row[i - 1]->geometry().right(), row[i]->geometry().left()) << i;
        EXPECT_LE(w->PopNumDigits->geometry().right(), w->PopNumDigits->parentWidget()->width());

        // The number's room inside its frame holds four digits.
        QStyleOptionFrame opt;
        opt.initFrom(w->FldIdNum);
        opt.lineWidth = w->FldIdNum->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, w->FldIdNum);
        // The usable width is what the style leaves inside the frame, less two pixels on each side
        // for the text margin.
        const int room =
            w->FldIdNum->style()->subElementRect(QStyle::SE_LineEditContents, &opt, w->FldIdNum).width() - 2 * 2;
        EXPECT_LE(w->FldIdNum->fontMetrics().horizontalAdvance("1234"), room);

        const auto cut = text_fit::TextsThatDoNotFit(w->TabLayout);
        // If something is cut off, the first such text is shown in the failure; front() must not
        // be called on an empty list, hence the check.
        EXPECT_TRUE(cut.empty()) << (cut.empty() ? "" : cut.front());
    }
}
