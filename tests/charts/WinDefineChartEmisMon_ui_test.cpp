/*
 * Drives the monitor chart editor through its controls and checks the patch list, the names, the
 * modified mark and the saved file. The fixture puts a recording platform in place, which notes
 * messages, beeps and file requests and gives the answers a test has set beforehand. Every test
 * gets a new window and an empty folder of its own. The tests work through the same parts a user
 * does: naming, adding, removing, saving, opening and closing.
 */
#include "charts/WinDefineChartEmisMon.h"
#include "common/NumberFormat.h"
#include "common/RecordingPlatform.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Opened as binary, so the line ends are compared exactly as they were written.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MonitorEditorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the window is built, so that whatever the window asks of the platform goes to
        // `rec`.
        setPlatform(&rec);
        savedSeparator = DecimalSeparator();
        SetDecimalSeparator('.');
        // The process number keeps test programs running at the same time out of each other's
        // folder.
        dir = fs::temp_directory_path() / ("vantorel_monitor_ui_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        w = WinDefineChartEmisMon::Instance();
    }
    void TearDown() override
    {
        // The window is looked up again instead of using `w`, since a test may have closed it;
        // deleting null does nothing. It has to go while `rec` is still the platform.
        delete WinDefineChartEmisMon::Existing();
        // Deletions that Qt has put off are carried out here, before the next test asks for its
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetDecimalSeparator(savedSeparator);
        setPlatform(nullptr);
        fs::remove_all(dir);
    }
    // Column 0 holds the colour swatch, 1 to 3 the channels and 4 the name. item() gives null for
    // a cell that does not exist, so tests make sure of the row count first.
    QString Cell(int row, int col) const { return w->LstPatch->item(row, col)->text(); }
    QString Rgb(int row) const { return Cell(row, 1) + "," + Cell(row, 2) + "," + Cell(row, 3); }

    RecordingPlatform rec;
    char savedSeparator = '.';
    fs::path dir;
    WinDefineChartEmisMon* w = nullptr;
};

} // namespace

TEST_F(MonitorEditorTest, NamingFollowsItsControls)
{
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");
    EXPECT_EQ(w->FldId->text(), "Untitled-0");
    EXPECT_EQ(w->PnlNaming->currentIndex(), 0);
    // The word SPACE stands for a blank; other text, such as "--", is used as typed.
    w->CmbSeparator->setEditText("SPACE");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled 0");
    w->CmbSeparator->setEditText("--");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled--0");
    w->CmbSeparator->setCurrentIndex(0);
    // A start number that is no number counts as 0.
    w->FldIdNum->setText("abc");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-0");

    // RGB naming carries the channel texts without padding.
    w->ChkRGBName->setChecked(true);
    EXPECT_EQ(w->PnlNaming->currentIndex(), 1);
    EXPECT_EQ(w->TxtExampleId->text(), "R0-G0-B0");
    w->SldRed->setValue(255);
    w->SldBlu->setValue(7);
    EXPECT_EQ(w->TxtExampleId->text(), "R255-G0-B7");
    // "none" stands for an empty separator, so R255 and G0 join directly.
    w->CmbSeparatorRG->setCurrentText("none");
    w->CmbSeparatorGB->setCurrentText("_");
    EXPECT_EQ(w->TxtExampleId->text(), "R255G0_B7");
    EXPECT_EQ(w->FldId->text(), "R255G0_B7");

    // Auto naming off keeps the name; the Auto tab turns it on again.
    w->TabPanel1->setCurrentIndex(1);
    EXPECT_TRUE(w->ChkAutoNaming->isEnabled());
    w->ChkAutoNaming->setChecked(false);
    // The channel label follows the slider, while the name field keeps its text because auto
    // naming is off.
    w->SldGrn->setValue(128);
    EXPECT_EQ(w->TxtNameG->text(), "G128");
    EXPECT_EQ(w->FldId->text(), "R255G0_B7");
    w->TabPanel1->setCurrentIndex(0);
    EXPECT_TRUE(w->ChkAutoNaming->isChecked());
    EXPECT_FALSE(w->ChkAutoNaming->isEnabled());
    // Changing names, sliders and tabs does not mark the chart; only its content counts.
    EXPECT_FALSE(w->ChartMonModified());

    // Samples set the digit counts offered.
    w->ChkRGBName->setChecked(false);
    w->FldIdNum->setText("0");
    // The example shows the fewest digits that number the cube: 3 samples make 27 patches and need
    // two, 10 make 1000 and need four.
    const std::pair<int, const char*> cases[] = {{3, "Untitled-00"}, {10, "Untitled-0000"}, {2, "Untitled-0"}};
    for (const auto& [n, example] : cases) {
        w->SldSamples->setValue(n);
        EXPECT_EQ(w->FldSamples->text(), QString::number(n));
        EXPECT_EQ(w->TxtExampleId->text(), example) << n;
    }
    EXPECT_EQ(w->PopNumDigits->count(), 4);
}

TEST_F(MonitorEditorTest, PlusAddsSetsAndManualPatches)
{
    // 3D set of two samples, numbered from the start number, which stays.
    w->FldIdNum->setText("007");
    // "007" is read as 7, so the eight patches are numbered 7 to 14, and the field is rewritten as
    // "7".
    w->BtnAddPatches_Action();
    ASSERT_EQ(w->LstPatch->rowCount(), 8);
    EXPECT_EQ(Rgb(1), "255,0,0");
    EXPECT_EQ(Rgb(2), "0,255,0");
    EXPECT_EQ(Rgb(4), "0,0,255");
    EXPECT_EQ(Cell(0, 4), "Untitled-7");
    EXPECT_EQ(Cell(7, 4), "Untitled-14");
    // The swatch cell carries an icon and no text.
    EXPECT_TRUE(Cell(0, 0).isEmpty());
    EXPECT_FALSE(w->LstPatch->item(0, 0)->icon().isNull());
    EXPECT_EQ(w->FldIdNum->text(), "7");
    EXPECT_TRUE(w->ChartMonModified());
    EXPECT_TRUE(w->isWindowModified());

    // RGB names in three digits.
    w->LstPatch->setRowCount(0);
    w->ChkRGBName->setChecked(true);
    w->BtnAddPatches_Action();
    // Names in the list are padded to three digits, unlike the example text, which shows R0-G0-B0.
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
    EXPECT_EQ(Rgb(1), "128,0,128");
    EXPECT_EQ(Cell(1, 4), "R128-G000-B128");

    // Counts outside 2 to 17 add nothing but still mark the chart.
    for (const char* samples : {"1", "1000", "0", "x"}) {
        w->FldSamples->setText(samples);
        // The mark is cleared in each round, so that only this press of the button can have set
        // it.
        w->ResetChartMonModified();
        w->BtnAddPatches_Action();
        EXPECT_EQ(w->LstPatch->rowCount(), 3) << samples;
        EXPECT_TRUE(w->ChartMonModified()) << samples;
    }

    // A manual patch takes the sliders and the name field.
    w->TabPanel1->setCurrentIndex(1);
    // Auto naming goes off before the name is typed; otherwise moving the slider afterwards would
    // replace "Mine".
    w->ChkAutoNaming->setChecked(false);
    w->FldId->setText("Mine");
    w->SldRed->setValue(12);
    w->BtnAddPatches_Action();
    EXPECT_EQ(Rgb(3), "12,0,0");
    EXPECT_EQ(Cell(3, 4), "Mine");
}

TEST_F(MonitorEditorTest, SamplesFieldCheck)
{
    // Just above the limit: the message appears, the field is emptied and the slider keeps its
    // value.
    w->FldSamples->setText("18");
    w->FldSamples_LostFocus();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Value must be between 2 and 17, inclusive"});
    EXPECT_TRUE(w->FldSamples->text().isEmpty());
    EXPECT_EQ(w->SldSamples->value(), 2);
    // Text that is no number only beeps; the message count stays at the one from before.
    w->FldSamples->setText("abc");
    w->FldSamples_LostFocus();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(rec.Messages.size(), 1u);
    // Cut to 5, whose 125 patches need three digits, so 3 becomes the choice shown.
    w->FldSamples->setText("5.9");
    w->FldSamples_LostFocus();
    EXPECT_EQ(w->SldSamples->value(), 5);
    EXPECT_EQ(w->PopNumDigits->currentText(), "3");
}

TEST_F(MonitorEditorTest, BackspaceRemovesTheSelectedRows)
{
    w->BtnAddPatches_Action();  // eight patches
    w->ResetChartMonModified();
    // With no row selected the key still counts as handled, but nothing is removed and the chart
    // stays unmarked.
    EXPECT_TRUE(w->LstPatch_KeyDown("\b"));
    EXPECT_FALSE(w->ChartMonModified());
    // In this mode each selectRow adds to the selection instead of replacing it.
    w->LstPatch->setSelectionMode(QAbstractItemView::MultiSelection);
    // The first, a middle and the last row. Removing a row moves up those below it, so the names
    // left, 1 and 3 at the top, show that the right ones went.
    for (int row : {0, 2, 7})
        w->LstPatch->selectRow(row);
    EXPECT_FALSE(w->LstPatch_KeyDown("x"));
    EXPECT_TRUE(w->LstPatch_KeyDown("\b"));
    ASSERT_EQ(w->LstPatch->rowCount(), 5);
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
    // A double quote encloses the fields in the file, so one inside a name is written as an
    // apostrophe.
    w->LstPatch->item(0, 4)->setText("a\"b");
    w->FldChartName->setText("Mon");
    rec.FileAnswers = {file.string()};
    ASSERT_TRUE(w->ChartSave());
    EXPECT_EQ(rec.FileRequests.back().SuggestedName, "Mon.txt");
    EXPECT_FALSE(w->ChartMonModified());
    const std::string text = ReadAll(file);
    // The first 64 characters are exactly the three header lines: 17 + 30 + 17.
    EXPECT_EQ(text.substr(0, 64), "Vantorel 5 Chart\nCHART_TYPE\t\"Emissive_monitor\"\nCHART_NAME\t\"Mon\"\n");
    EXPECT_NE(text.find("NUMBER_OF_SETS\t8\nBEGIN_DATA\n\"a'b\"\t0\t0\t0\n\"R255-G000-B000\"\t255\t0\t0\n"),
              std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 9), "END_DATA\n");

    // A refused file keeps the list; a good one replaces it and marks it.
    const fs::path refl = dir / "refl.txt";
    { std::ofstream(refl) << "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\n"; }
    rec.FileAnswers = {refl.string()};
    w->BtnOpen_Action();
    EXPECT_EQ(rec.MessageTexts().back(), "Error, not an emissive-monitor chart file");
    EXPECT_EQ(w->LstPatch->rowCount(), 8);
    EXPECT_FALSE(w->ChartMonModified());

    // Changed so that the "Mon" expected after opening can only come from the file.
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
    // Emptied so that the two questions below stand at 0 and 1.
    rec.Messages.clear();
    // The answers are used in order: Save for the first question, Cancel for the second.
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
    // Closing only schedules the deletion; it has to be carried out before Existing() can give
    // null and Instance() builds a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDefineChartEmisMon::Existing(), nullptr);
    w = WinDefineChartEmisMon::Instance();
    EXPECT_EQ(w->LstPatch->rowCount(), 0);
    EXPECT_EQ(w->FldChartName->text(), "Untitled");
}
