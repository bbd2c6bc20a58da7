#include "charts/WinDefineChart.h"
#include "charts/WinDefineChartEmisMon.h"
#include "charts/WinDefineChartRefl.h"
#include "charts/WinDefineChartTrans.h"
#include "common/NumberFormat.h"
#include "common/RecordingPlatform.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class ChartEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setPlatform(&rec);
        savedSeparator = DecimalSeparator();
        SetDecimalSeparator('.');
        dir = fs::temp_directory_path() / ("vantorel_chart_ui_" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        for (QWidget* w : {static_cast<QWidget*>(WinDefineChartRefl::Existing()),
                           static_cast<QWidget*>(WinDefineChartTrans::Existing()),
                           static_cast<QWidget*>(WinDefineChartEmisMon::Existing())})
            delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDecimalSeparator(savedSeparator);
        setPlatform(nullptr);
        fs::remove_all(dir);
    }

    // A reflective editor with the grid example of three by two patches.
    WinDefineChartRefl* EditorWithGrid()
    {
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
        w->PopNumDigits->setCurrentIndex(1);
        w->BtnAddPatches_Action();
        return w;
    }

    static std::vector<std::string> Column(QTableWidget* list, int col)
    {
        std::vector<std::string> out;
        for (int r = 0; r < list->rowCount(); ++r)
            out.push_back(list->item(r, col)->text().toStdString());
        return out;
    }

    RecordingPlatform rec;
    fs::path dir;
    char savedSeparator = '.';
};

} // namespace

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
    EXPECT_EQ(WinDefineChartTrans::Instance()->LstPatches->columnCount(), 5);
    EXPECT_EQ(WinDefineChartTrans::Instance()->CmbSurface, nullptr);
}

TEST_F(ChartEditorTest, NamingFollowsEveryControlAndMarksNothing)
{
    auto* w = WinDefineChartRefl::Instance();
    w->FldIdNum->setText("7");
    w->PopNumDigits->setCurrentIndex(2);
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-007");
    w->CmbSeparatorRG->setCurrentText("SPACE");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled 007");
    w->CmbSeparatorRG->setCurrentText("/");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled/007");
    w->BvlByRows_Action();
    w->BvlByRows_Action();
    EXPECT_TRUE(w->BvlByRows->isChecked());
    EXPECT_TRUE(w->ByRows);
    w->BvlByColumns_Action();
    EXPECT_FALSE(w->ByRows);
    EXPECT_FALSE(w->BvlByRows->isChecked());
    EXPECT_FALSE(w->ChartReflModified());
}

TEST_F(ChartEditorTest, PlusAddsTheGridAndLeavesTheLastNumber)
{
    auto* w = EditorWithGrid();
    EXPECT_EQ(Column(w->LstPatches, 0), (std::vector<std::string>{"Untitled-01", "Untitled-02", "Untitled-03",
                                                                  "Untitled-04", "Untitled-05", "Untitled-06"}));
    EXPECT_EQ(Column(w->LstPatches, 2), (std::vector<std::string>{"1", "3", "5", "1", "3", "5"}));
    EXPECT_EQ(Column(w->LstPatches, 3), (std::vector<std::string>{"2", "2", "2", "3.25", "3.25", "3.25"}));
    EXPECT_EQ(Column(w->LstPatches, 4), std::vector<std::string>(6, "1.50"));
    EXPECT_EQ(w->FldIdNum->text(), "6");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-06");
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_TRUE(w->BtnClearAll->isEnabled());

    // A request above the bound adds nothing and says so; a failed one is silent.
    w->FldRectNumH->setText("200");
    w->FldRectNumV->setText("51");
    w->BtnAddPatches_Action();
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    ASSERT_EQ(rec.Messages.size(), 1u);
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
    EXPECT_EQ(w->LstPatches->item(6, 2)->text(), "");
}

TEST_F(ChartEditorTest, ChartSizeFieldsEnablePlus)
{
    auto* w = WinDefineChartTrans::Instance();
    w->FldChartSizeH->setText("20");
    w->FldChartSizeH_LostFocus();
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
    w->FldChartSizeV->setText("25");
    w->FldChartSizeV_LostFocus();
    EXPECT_TRUE(w->BtnAddPatches->isEnabled());
    w->FldChartSizeV->setText("");
    w->FldChartSizeV_LostFocus();
    EXPECT_FALSE(w->BtnAddPatches->isEnabled());
}

TEST_F(ChartEditorTest, BackspaceAndDeleteRemoveTheSelectedRows)
{
    auto* w = EditorWithGrid();
    w->ResetChartReflModified();
    w->LstPatches->setFocus();
    QTest::keyClick(w->LstPatches, Qt::Key_Backspace);  // nothing selected
    EXPECT_EQ(w->LstPatches->rowCount(), 6);
    EXPECT_FALSE(w->ChartReflModified());

    w->LstPatches->selectRow(1);
    w->LstPatches->selectionModel()->select(w->LstPatches->model()->index(4, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QTest::keyClick(w->LstPatches, Qt::Key_Delete);
    EXPECT_EQ(Column(w->LstPatches, 0),
              (std::vector<std::string>{"Untitled-01", "Untitled-03", "Untitled-04", "Untitled-06"}));
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_TRUE(w->isWindowModified());

    w->LstPatches->selectRow(0);
    QTest::keyClick(w->LstPatches, Qt::Key_A);
    EXPECT_EQ(w->LstPatches->rowCount(), 4);
}

TEST_F(ChartEditorTest, TypedChartInformationMarksTheChart)
{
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
        rec.DialogAnswers.push_back(MsgButton::Alternate);
        w->BtnDone_Action();
        EXPECT_EQ(rec.Messages.size(), static_cast<std::size_t>(field + 1)) << "Done asks first";
        delete w;
    }
}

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
    rec.DialogAnswers = {MsgButton::Action, MsgButton::Action};
    w->BtnDone_Action();
    ASSERT_EQ(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[1].Text, "Do you want to save the changes you made to the chart?");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ChartReflModified());

    // A failed write: the message, the old file kept, still open and modified.
    { std::ofstream(file) << "old"; }
    rec.Messages.clear();
    rec.DialogAnswers = {MsgButton::Action, MsgButton::Action};
    rec.FileAnswers = {(dir / "missing" / "grid.txt").string(), (dir / "missing" / "grid.txt").string()};
    w->BtnDone_Action();
    ASSERT_GE(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[1].Text, "** Error ** Unable to open chart file.");
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_EQ(ReadAll(file), "old");

    // Save written: the window closes with the file in place.
    rec.Messages.clear();
    rec.DialogAnswers = {MsgButton::Action};
    rec.FileAnswers = {file.string()};
    w->BtnDone_Action();
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Untitled.txt");
    EXPECT_EQ(ReadAll(file).substr(0, 17), "Vantorel 5 Chart\n");
    delete WinDefineChartRefl::Existing();

    // The close button: Do Not Save closes, Cancel keeps.
    w = EditorWithGrid();
    w->show();
    rec.DialogAnswers = {MsgButton::Cancel};
    w->close();
    EXPECT_TRUE(w->isVisible());
    rec.DialogAnswers = {MsgButton::Alternate};
    w->close();
    EXPECT_FALSE(w->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDefineChartRefl::Existing(), nullptr);

    // An empty modified list: Save writes nothing and lets the window close.
    w = WinDefineChartRefl::Instance();
    w->show();
    w->BtnClearAll_Action();
    rec.DialogAnswers = {MsgButton::Action};
    w->close();
    EXPECT_FALSE(w->isVisible());
}

TEST_F(ChartEditorTest, SaveThenOpenGivesTheSameChart)
{
    const fs::path file = dir / "round.txt";
    auto* w = EditorWithGrid();
    w->FldChartName->setText("Round");
    w->FldManufacturer->setText("Maker \"X\"");
    w->FldDescribeUL->setPlainText("top\nleft");
    w->FldChartSizeH->setText("20");
    w->FldChartSizeV->setText("15");
    w->PopUnits->setCurrentIndex(1);
    w->LstPatches->item(0, 0)->setText("Id\twith tab");
    rec.FileAnswers = {file.string()};
    ASSERT_TRUE(w->ChartSave());
    EXPECT_FALSE(w->ChartReflModified());
    EXPECT_FALSE(w->isWindowModified());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Round.txt");
    delete w;

    w = WinDefineChartRefl::Instance();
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
    EXPECT_EQ(w->FldRectSizeW->text(), "1.50");
    EXPECT_EQ(w->FldRectP1ULY->text(), "2");
    EXPECT_TRUE(w->ChartReflModified());
    EXPECT_TRUE(w->BtnAddPatches->isEnabled());
    EXPECT_TRUE(w->BtnClearAll->isEnabled());

    // A refused file keeps the patches and the modified state as they were.
    w->ResetChartReflModified();
    const fs::path trans = dir / "trans.txt";
    { std::ofstream(trans) << "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\n"; }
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
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(t->ChartTransModified());
    EXPECT_EQ(t->LstPatches->rowCount(), 0);
}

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(WinDefineChart::Instance()->RdoEmissiveMonitor->isChecked());
    delete WinDefineChart::Instance();
}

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
        EXPECT_EQ(w->LstPatches->currentRow(), c.toRow) << c.row << "," << c.column << " " << int(c.key[0]);
        EXPECT_EQ(w->LstPatches->currentColumn(), c.toColumn) << c.row << "," << c.column << " " << int(c.key[0]);
    }
    EXPECT_FALSE(w->LstPatches_CellKeyDown(0, 0, "a"));

    // Transmissive: Id cells only.
    auto* t = WinDefineChartTrans::Instance();
    t->TabLayout->setCurrentIndex(1);
    for (int i = 0; i < 2; ++i)
        t->BtnAddPatches_Action();
    EXPECT_TRUE(t->LstPatches_CellKeyDown(1, 0, "\r"));
    EXPECT_EQ(t->LstPatches->currentRow(), 0);
    EXPECT_EQ(t->LstPatches->currentColumn(), 0);
    EXPECT_TRUE(t->LstPatches_CellKeyDown(0, 0, "\t"));
    EXPECT_EQ(t->LstPatches->currentRow(), 1);
    EXPECT_EQ(t->LstPatches->currentColumn(), 0);
}
