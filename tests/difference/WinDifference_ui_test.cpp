#include "collection/WinCollectionFixture.h"

#include "collection/ClipboardRecord.h"
#include "collection/SpecimenListModel.h"
#include "colour/ColorTables.h"
#include "common/NumberFormat.h"
#include "difference/DifferenceForm.h"
#include "difference/WinDiffExport.h"
#include "difference/WinDifference.h"
#include "colour/ColorModule.h"
#include "app/MenuBar1.h"
#include "support/Files.h"
#include "support/TempFolder.h"
#include "support/TextLines.h"

#include <QScrollBar>

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSlider>
#include <QStackedWidget>
#include <QToolButton>

#include <cstdio>
#include <fstream>
#include <functional>
#include <sstream>
#include <filesystem>
#include <memory>

namespace {

// A Difference window that counts the calculation's runs.
class CountingDifference : public WinDifference {
public:
    int Deltas = 0;
    int PassFails = 0;
    void CalculateDeltas() override
    {
        ++Deltas;
        WinDifference::CalculateDeltas();
    }
    void CalculatePassFail() override
    {
        ++PassFails;
        WinDifference::CalculatePassFail();
    }
};

class DifferenceWindowTest : public CollectionWindowTest {
protected:
    void TearDown() override
    {
        delete diff.data();
        CollectionWindowTest::TearDown();
    }

    CountingDifference* NewDifference()
    {
        diff = new CountingDifference;
        return static_cast<CountingDifference*>(diff.data());
    }

    static std::vector<std::string> Ids(const SpecimenListModel& m)
    {
        std::vector<std::string> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.Cell(r, 1).toStdString());
        return out;
    }

    static std::vector<int64_t> Indices(const SpecimenListModel& m)
    {
        std::vector<int64_t> out;
        for (int r = 0; r < m.rowCount(); ++r)
            out.push_back(m.SpecIndex(r));
        return out;
    }

    static void SelectRows(QTableView* list, std::initializer_list<int> rows)
    {
        list->clearSelection();
        for (int r : rows)
            list->selectionModel()->select(list->model()->index(r, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
    }

    // Leaves a field as the user does, after typing `text`.
    static void Commit(QLineEdit* field, const QString& text)
    {
        field->setText(text);
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

    static std::string Text(const QLabel* l) { return l->text().toStdString(); }

    QPointer<WinDifference> diff;
};

TEST_F(DifferenceWindowTest, OpensWithEveryControlAndShowsTheConditionsAndThresholdsInForce)
{
    application->CollObserver = 1;
    application->CollIlluminant = 2;
    application->DiffThreshdEab = 2;
    CountingDifference* w = NewDifference();

    for (const FormRow& r : DifferenceFormRows())
        EXPECT_NE(w->Content()->findChild<QWidget*>(QString::fromUtf8(r.Name)), nullptr) << r.Name;
    EXPECT_EQ(w->windowTitle(), "Difference");
    EXPECT_EQ(w->observer, 1);
    EXPECT_EQ(w->IlluminantIndex, 2);
    EXPECT_EQ(w->ColorimetryIlluminant[100], ColorModule::gcillum.at(2, 100));
    EXPECT_EQ(w->PopObserver->currentIndex(), 1);
    EXPECT_EQ(w->PopIlluminant->currentText(), "D50");
    EXPECT_EQ(Text(w->TxtObsIllum), "10\u00B0/D50 Abs");
    EXPECT_EQ(w->ThreshdEab, 2);
    EXPECT_EQ(w->FldThreshdEab->text(), "2");
    EXPECT_EQ(w->FldThreshdxc->text(), "0.002");
    EXPECT_EQ(w->FldThreshdSum->text(), "1");
    EXPECT_EQ(w->FldThreshdlux->text(), "10");
    EXPECT_EQ(Text(w->LblNRefSpecimens), "0 specimens");
    EXPECT_EQ(Text(w->LblNTestSpecimens), "0 specimens");
    EXPECT_EQ(w->PnlProperties->currentIndex(), 0);
    EXPECT_TRUE(w->BvlDeltaE->isChecked());
    EXPECT_EQ(w->PnlDensity->currentIndex(), 0);
    EXPECT_EQ(w->PassFail, "dE(ab)");
    EXPECT_EQ(w->SelectedList, 1);
    EXPECT_FALSE(w->EnableDiffExport);
    EXPECT_EQ(w->DiffGraph->ScaleLabelH, "Wavelength, nm");
    w->Event_Activate();
    EXPECT_EQ(MenuBar1::Instance().Model().FindItem("FileExport")->Text, "Export Differences...");

    w->BvlGraph_Action();
    EXPECT_EQ(w->PnlProperties->currentIndex(), 1);
    EXPECT_TRUE(w->BvlGraph->isChecked());
    EXPECT_FALSE(w->BvlDeltaE->isChecked());
    w->BvlChromaticity_Action();
    EXPECT_EQ(w->PnlProperties->currentIndex(), 2);
    EXPECT_FALSE(w->BvlGraph->isChecked());
}

TEST_F(DifferenceWindowTest, TheInstanceIsOneWindowUntilItCloses)
{
    WinDifference* a = WinDifference::Instance();
    EXPECT_EQ(WinDifference::Instance(), a);
    a->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
    WinDifference* b = WinDifference::Instance();
    EXPECT_EQ(b->RefModel()->rowCount(), 0);
    diff = b;
}

TEST_F(DifferenceWindowTest, DroppedRowsBecomeCopiesAndTheDifferencesAreCalculatedOnce)
{
    WinCollection* chart = NewWindow("Chart");
    for (const char* id : {"a", "b", "c"})
        chart->AddSpecimen(Measured(id));
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    w->Deltas = 0;

    w->LstTest_DropObject("2\t0");

    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"c", "a"}));
    EXPECT_EQ(Indices(*w->TestModel()), (std::vector<int64_t>{0, 1}));
    EXPECT_NE(w->test[0], chart->Collection().spec[2]);
    EXPECT_EQ(w->test[0]->NumData, chart->Collection().spec[2]->NumData);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "2 specimens");
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_TRUE(w->EnableDiffExport);
    EXPECT_EQ(w->SelectedTestRows(), std::vector<int>{0});
    EXPECT_EQ(w->SelectedList, 2);
    EXPECT_EQ(w->dEab.size(), 2u);
    EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 2);
    EXPECT_EQ(w->DiffGraph->DataGroups.size(), 1u);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(chart->ListModel()->rowCount(), 3);

    w->Event_EnableMenuItems();
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("FileExport")->Enabled);
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("EditCopy")->Enabled);

    // References dropped while tests exist keep the export as it was.
    w->EnableDiffExport = false;
    w->LstReference_DropObject("1");
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"white", "b"}));
    EXPECT_EQ(Text(w->LblNRefSpecimens), "2 specimens");
    EXPECT_FALSE(w->EnableDiffExport);
    w->Event_EnableMenuItems();
    EXPECT_FALSE(MenuBar1::Instance().Model().FindItem("FileExport")->Enabled);
    EXPECT_TRUE(MenuBar1::Instance().Model().FindItem("EditPaste")->Enabled);
}

TEST_F(DifferenceWindowTest, ADropThatNamesNoSpecimenAddsNothing)
{
    CountingDifference* w = NewDifference();
    w->LstTest_DropObject("0");  // no collection window open
    EXPECT_EQ(w->TestModel()->rowCount(), 0);
    EXPECT_TRUE(rec.Messages.empty());

    WinCollection* chart = NewWindow("Chart");
    chart->AddSpecimen(Measured("a"));
    chart->AddSpecimen(Measured("b"));
    for (const char* text : {"2", "0\t5", "-1", "abc", "0\t\t1", ""}) {
        rec.Messages.clear();
        w->LstReference_DropObject(QString::fromUtf8(text));
        EXPECT_EQ(w->RefModel()->rowCount(), 0) << text;
        EXPECT_EQ(rec.Messages.size(), 1u) << text;
    }
    w->LstReference_DropObject("1.7");
    EXPECT_EQ(Ids(*w->RefModel()), std::vector<std::string>{"b"});

    chart->setWindowTitle("DIFFERENCE");
    w->LstReference_DropObject("0");
    EXPECT_EQ(w->RefModel()->rowCount(), 1);
}

TEST_F(DifferenceWindowTest, CopiedTestsPasteBackAsReferences)
{
    CountingDifference* w = NewDifference();
    auto a = Measured("a", 3, 0.3);
    a->Material = "card";
    w->AddTest(*a);
    w->AddTest(*Measured("b", 3, 0.5));
    w->AddTest(*Measured("c", 4, 0.7));
    EXPECT_FALSE(w->EnableDiffExport);
    EXPECT_TRUE(w->SelectedTestRows().empty());

    SelectRows(w->LstTest, {0, 2});
    SelectRows(w->LstReference, {});
    w->LstTest_GotFocus();
    const QString copied = w->ProcessCopyString();
    EXPECT_EQ(copied.count(QLatin1Char('\f')), 2);
    EXPECT_EQ(copied, w->ProcessCopyListTest());

    w->LstReference_GotFocus();
    w->ProcessPasteString(copied);
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(w->ref[0]->Material, "card");
    EXPECT_EQ(w->ref[1]->Type, 4);
    EXPECT_EQ(w->TestModel()->rowCount(), 3);
    // Adding references leaves the export alone; adding tests to references offers it.
    EXPECT_FALSE(w->EnableDiffExport);
    w->LstTest_GotFocus();
    w->ProcessPasteString(QString::fromStdString(ClipboardRecord::WriteRecords({Measured("d")})));
    EXPECT_EQ(w->TestModel()->rowCount(), 4);
    EXPECT_TRUE(w->EnableDiffExport);

    // Text that is not specimen records is refused whole.
    const std::string good = ClipboardRecord::WriteRecords({Measured("e")});
    for (const std::string& text : {std::string("hello\f"), good + "x\ty\f", std::string("\f")}) {
        rec.Messages.clear();
        w->ProcessPasteString(QString::fromStdString(text));
        EXPECT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(w->TestModel()->rowCount(), 4);
    }
}

TEST_F(DifferenceWindowTest, ManyPastedTestsAreCalculatedOnce)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    std::vector<std::shared_ptr<Specimen>> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(Measured("t" + std::to_string(i), 3, 0.2 + i / 1000.0));
    w->Deltas = w->PassFails = 0;
    w->LstTest_GotFocus();
    w->ProcessPasteString(QString::fromStdString(ClipboardRecord::WriteRecords(many)));
    EXPECT_EQ(w->TestModel()->rowCount(), 300);
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_EQ(w->PassFails, 1);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "300 specimens");

    // The reference rows stay level with the test rows they face.
    w->LstReference_GotFocus();
    w->ProcessPasteString(QString::fromStdString(ClipboardRecord::WriteRecords(many)));
    w->show();
    w->LstTest->verticalScrollBar()->setValue(40);
    EXPECT_EQ(w->LstTest->verticalScrollBar()->value(), 40);
    EXPECT_EQ(w->LstReference->verticalScrollBar()->value(), 40);
}

TEST_F(DifferenceWindowTest, DraggedTestRowsKeepTheirOwnSpecimensAndResults)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    w->AddTest(*Measured("a", 3));
    w->AddTest(*Measured("b", 3));
    w->AddTest(*Measured("c", 4));
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{false, false, true}));

    // Drag row 2 to the top, as the list's own drop does it.
    SelectRows(w->LstTest, {2});
    w->Deltas = 0;
    QModelIndexList dragged = {w->TestModel()->index(2, 1)};
    std::unique_ptr<QMimeData> mime(w->TestModel()->mimeData(dragged));
    w->TestModel()->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex());
    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{true, false, false}));

    // Deleting the top row removes c, the specimen it shows.
    SelectRows(w->LstTest, {0});
    EXPECT_TRUE(w->LstTest_KeyDown(Qt::Key_Backspace));
    EXPECT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(w->test.size(), 2u);
    EXPECT_EQ(w->TestOfRow(0)->Id1, "a");
    EXPECT_EQ(w->TestOfRow(1)->Id1, "b");
    EXPECT_EQ(Indices(*w->TestModel()), (std::vector<int64_t>{0, 1}));
    EXPECT_EQ(w->Mismatch, (std::vector<bool>{false, false}));
    EXPECT_TRUE(w->SelectedTestRows().empty());

    // Every row selected empties the list.
    SelectRows(w->LstTest, {0, 1});
    EXPECT_TRUE(w->LstTest_KeyDown(Qt::Key_Delete));
    EXPECT_EQ(w->TestModel()->rowCount(), 0);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "0 specimens");
    EXPECT_EQ(w->ColorPatch1->NumColorsToShow, 1);
    EXPECT_TRUE(w->DiffGraph->DataGroups.empty());
    EXPECT_FALSE(w->LstTest_KeyDown(Qt::Key_Left));
}

TEST_F(DifferenceWindowTest, OnlyPairedRowsOfOneTypePaintAVerdict)
{
    CountingDifference* w = NewDifference();
    for (const char* id : {"r0", "r1", "r2"})
        w->AddReference(*Measured(id, 3));
    for (int i = 0; i < 5; ++i)
        w->AddTest(*Measured("t" + std::to_string(i), i == 1 ? 4 : 3));
    w->testpf.assign(5, true);
    auto painted = [w](int row) {
        QImage cell(50, 18, QImage::Format_RGB32);
        cell.fill(Qt::white);
        QPainter g(&cell);
        EXPECT_FALSE(w->LstTest_CellTextPaint(g, row, 2, cell.rect()));
        g.end();
        for (int y = 0; y < cell.height(); ++y)
            for (int x = 0; x < cell.width(); ++x)
                if (cell.pixel(x, y) != QColor(Qt::white).rgb())
                    return true;
        return false;
    };
    EXPECT_TRUE(painted(0));
    EXPECT_FALSE(painted(1)); // the types differ
    EXPECT_TRUE(painted(2));
    EXPECT_FALSE(painted(3)); // no reference of its own
    EXPECT_FALSE(painted(4));

    // Showing a pair selects its reference alone.
    SelectRows(w->LstTest, {2});
    EXPECT_EQ(w->SelectedRefRows(), std::vector<int>{2});
    SelectRows(w->LstTest, {4});
    EXPECT_EQ(w->LblPassFail->text(), "");
    EXPECT_TRUE(w->LbldEab->text().isEmpty());
}

TEST_F(DifferenceWindowTest, ThresholdAndWeightFieldsTakeNumbersOnly)
{
    CountingDifference* w = NewDifference();
    w->PassFails = w->Deltas = 0;

    Commit(w->FldThreshdEab, "2.5");
    EXPECT_EQ(w->ThreshdEab, 2.5);
    EXPECT_EQ(w->PassFails, 1);
    Commit(w->FldThreshdLstar, "3");
    EXPECT_EQ(w->ThreshdLstar, 3);
    EXPECT_EQ(w->PassFails, 1);
    Commit(w->FldThreshdHstarab, "4");
    EXPECT_EQ(w->Threshdhab, 4);

    struct Refused {
        QLineEdit* Field;
        const char* Text;
        double* Value;
        const char* Restored;
    };
    const Refused cases[] = {
        {w->FldThreshdEab, "abc", &w->ThreshdEab, "2.5"}, {w->FldThreshdEab, "-1", &w->ThreshdEab, "2.5"},
        {w->FldThreshdEab, "", &w->ThreshdEab, "2.5"},    {w->FldCMCl, "0", &w->CMCl, "1"},
        {w->Fld2000kH, "-2", &w->kH2000, "1"},            {w->FldCIECAM02La, "0", &w->LuminanceAmbient, "200"},
        {w->FldCIECAM02La, "x", &w->LuminanceAmbient, "200"},
    };
    for (const Refused& c : cases) {
        const double before = *c.Value;
        const int beeps = rec.Beeps;
        rec.Messages.clear();
        Commit(c.Field, QString::fromUtf8(c.Text));
        EXPECT_EQ(*c.Value, before) << c.Text;
        EXPECT_EQ(rec.Beeps, beeps + 1) << c.Text;
        EXPECT_EQ(rec.Messages.size(), 1u) << c.Text;
        EXPECT_EQ(c.Field->text(), c.Restored) << c.Text;
    }

    w->PassFails = w->Deltas = 0;
    Commit(w->FldCMCl, "2");
    EXPECT_EQ(w->CMCl, 2);
    EXPECT_EQ(w->Deltas, 1);
    EXPECT_EQ(w->PassFails, 1);

    w->PassFails = 0;
    Commit(w->FldCIECAM02La, "350.6");
    EXPECT_EQ(w->LuminanceAmbient, 350.6);
    EXPECT_EQ(w->PassFails, 1);
    EXPECT_EQ(w->SldLa->value(), 351);
    w->SldLa->setValue(1000);
    EXPECT_EQ(w->FldCIECAM02La->text(), "1000");
    EXPECT_EQ(w->LuminanceAmbient, 1000);
}

TEST_F(DifferenceWindowTest, ConditionsAndLineWidthFollowTheirControls)
{
    CountingDifference* w = NewDifference();
    w->PopViewCond->setCurrentText("dim");
    EXPECT_EQ(w->Ccoef, 0.59);
    EXPECT_EQ(w->ChromInductFactor, 0.9);
    EXPECT_EQ(w->DegreeOfAdapt, 0.9);

    // With no pair the statistics are not available.
    w->PopPFMetric->setCurrentText("dCCT");
    EXPECT_EQ(Text(w->LblMetric), "dCCT");
    EXPECT_EQ(Text(w->LblMean), kNotAvailable);
    EXPECT_EQ(Text(w->LblMaximum), kNotAvailable);

    w->PopIlluminant->setCurrentIndex(19);
    EXPECT_EQ(w->IlluminantIndex, 19);
    EXPECT_EQ(w->ColorimetryIlluminant[200], ColorModule::gcillum.at(19, 200));
    EXPECT_EQ(Text(w->TxtObsIllum), "2\u00B0/LEDB1 Abs");
    w->PopObserver->setCurrentIndex(1);
    EXPECT_EQ(w->observer, 1);
    EXPECT_EQ(Text(w->TxtObsIllum), "10\u00B0/LEDB1 Abs");

    w->FldLineWidth->setText("9");
    w->UpDownArrows3_Up();
    EXPECT_EQ(w->FldLineWidth->text(), "9");
    w->FldLineWidth->setText("3.7");
    w->UpDownArrows3_Up();
    EXPECT_EQ(w->FldLineWidth->text(), "4");
    EXPECT_EQ(w->LineWidth, 4);
    w->FldLineWidth->setText("1");
    w->UpDownArrows3_Down();
    EXPECT_EQ(w->FldLineWidth->text(), "1");

    rec.ColorAnswers.push_back(Color(10, 20, 30));
    EXPECT_TRUE(w->CSelGrid_MouseDown(1, 1));
    EXPECT_EQ(w->DiffGraph->GridLineColor, Color(10, 20, 30));
    EXPECT_EQ(w->DiffGraph->AxesColor, Color(10, 20, 30));
    EXPECT_EQ(rec.ColorPrompts.back(), "Select the grid color");
}

} // namespace

namespace {

QColor TextColour(const QLabel* l) { return l->palette().color(QPalette::WindowText); }

TEST_F(DifferenceWindowTest, TheSelectedPairShowsItsValuesColouredByTheirThresholds)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("ref", 3, 0.5));
    w->AddTest(*Measured("near", 3, 0.51));
    w->AddTest(*Measured("far", 3, 0.9));
    w->AddTest(*Measured("glass", 4, 0.5));
    ASSERT_EQ(w->SelectedTestRows(), std::vector<int>{0});

    const QColor green(0, 144, 0), red(224, 32, 0);
    EXPECT_EQ(w->LbldEab->text().toStdString(), Format(w->dEab[0], "#0.0"));
    EXPECT_EQ(TextColour(w->LbldEab), w->dEab[0] <= w->ThreshdEab ? green : red);
    EXPECT_EQ(w->LblPassFail->text(), "Pass");
    EXPECT_EQ(TextColour(w->LblPassFail), green);
    EXPECT_EQ(w->PnlDensity->currentIndex(), 2);
    EXPECT_FALSE(w->LbldVdensr->text().isEmpty());
    EXPECT_EQ(w->LblMetric->text(), "dE(ab)");
    EXPECT_FALSE(w->LblMean->text().isEmpty());

    SelectRows(w->LstTest, {1});
    EXPECT_GT(w->dEab[1], w->ThreshdEab);
    EXPECT_EQ(w->LblPassFail->text(), "Fail");
    EXPECT_EQ(TextColour(w->LbldEab), red);
    EXPECT_EQ(TextColour(w->LblPassFail), red);

    // Another metric decides the verdict alone.
    w->PopPFMetric->setCurrentText("dE94");
    EXPECT_EQ(w->PassFail, "dE94");
    w->ThreshdE94 = w->dE94[1];
    SelectRows(w->LstTest, {0});
    SelectRows(w->LstTest, {1});
    EXPECT_EQ(w->LblPassFail->text(), "Pass");

    SelectRows(w->LstTest, {2});
    EXPECT_EQ(w->LblPassFail->text(), "Mismatched types");
    EXPECT_EQ(TextColour(w->LblPassFail), QColor(255, 240, 0));
    EXPECT_TRUE(w->LbldEab->text().isEmpty());
    EXPECT_TRUE(w->ColorPatch1->isHidden());
    SelectRows(w->LstTest, {0});
    EXPECT_FALSE(w->ColorPatch1->isHidden());
    EXPECT_FALSE(w->LbldEab->text().isEmpty());
}

// Every change of condition, metric or threshold refreshes the group of the
// selected pair along with the list, without a new click on the row.
TEST_F(DifferenceWindowTest, TheSelectedPairsGroupAgreesWithTheListAfterEveryChange)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("ref", 3, 0.5));
    w->AddTest(*Measured("near", 3, 0.51));
    w->AddTest(*Measured("far", 3, 0.6));
    SelectRows(w->LstTest, {1});

    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"illuminant A", [&] { w->PopIlluminant->setCurrentIndex(0); }},
        {"10 degree observer", [&] { w->PopObserver->setCurrentIndex(1); }},
        {"dark surround", [&] { w->PopViewCond->setCurrentText("dark"); }},
        {"metric dE2000", [&] { w->PopPFMetric->setCurrentText("dE2000"); }},
        {"threshold above", [&] { Commit(w->FldThreshdE2000, QString::number(w->dE2000[1] + 0.5)); }},
        {"threshold below", [&] { Commit(w->FldThreshdE2000, QString::number(w->dE2000[1] / 2)); }},
        {"metric dE(ab)", [&] { w->PopPFMetric->setCurrentText("dE(ab)"); }},
        {"illuminant D65", [&] { w->PopIlluminant->setCurrentIndex(w->PopIlluminant->findText("D65")); }},
    };
    for (const auto& [what, change] : changes) {
        SCOPED_TRACE(what);
        change();
        ASSERT_EQ(w->testpf.size(), 2u);
        EXPECT_EQ(w->LblPassFail->text(), w->testpf[1] ? "Pass" : "Fail");
        EXPECT_EQ(w->LbldEab->text().toStdString(), Format(w->dEab[1], "#0.0"));
        EXPECT_EQ(w->LbldE2000->text().toStdString(), Format(w->dE2000[1], "#0.0"));
    }
}

} // namespace

namespace {

TEST_F(DifferenceWindowTest, OpenedSettingsFillTheFieldsAndEachIsInForceWhenItsFieldCommits)
{
    const TempFolder temp("diffsettings");
    const std::filesystem::path& dir = temp.Path();
    const std::string file = (dir / "lab.TXT").string();

    CountingDifference* w = NewDifference();
    w->FldThreshdEab->setText("2.5");
    w->FldCMCl->setText("2");
    w->PopPFMetric->setCurrentText("dE2000");
    rec.FileAnswers.push_back(file);
    w->BtnSaveDiffSet_Action();
    EXPECT_EQ(w->DiffSetFile, file);
    EXPECT_TRUE(w->LblDiffSetFile->text().isEmpty());

    CountingDifference* other = NewDifference();
    EXPECT_EQ(other->ThreshdEab, 5.0);
    other->Deltas = other->PassFails = 0;
    rec.FileAnswers.push_back(file);
    const std::string metric = other->PopPFMetric->currentText().toStdString();
    other->BtnOpenDiffSet_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(Text(other->LblDiffSetFile), "lab");
    EXPECT_EQ(other->FldThreshdEab->text(), "2.5");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    // Nothing is in force yet, and the metric is the popup's own.
    EXPECT_EQ(other->ThreshdEab, 5.0);
    EXPECT_NE(other->CMCl, 2.0);
    EXPECT_EQ(other->PopPFMetric->currentText().toStdString(), metric);
    EXPECT_EQ(other->Deltas, 0);
    EXPECT_EQ(other->PassFails, 0);
    // Leaving a field commits its value.
    other->FldThreshdEab_LostFocus();
    other->FldCMCl_LostFocus();
    EXPECT_EQ(other->ThreshdEab, 2.5);
    EXPECT_EQ(other->CMCl, 2.0);

    // A file with a value no field takes loads it as text; its field refuses
    // it when it commits. A key missing from the file keeps its field.
    const std::string odd = (dir / "odd.txt").string();
    Put(odd, "Vantorel Difference Settings\nTHRESHOLD_DE_1976\t-3\n");
    rec.FileAnswers.push_back(odd);
    other->BtnOpenDiffSet_Action();
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(Text(other->LblDiffSetFile), "odd");
    EXPECT_EQ(other->FldThreshdEab->text(), "-3");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    EXPECT_EQ(other->ThreshdEab, 2.5);

    // A file that is not a settings file changes no field; its name shows.
    const std::string bad = (dir / "notes.txt").string();
    Put(bad, "Some notes\nDE_CMC_L\t9\n");
    rec.FileAnswers.push_back(bad);
    other->BtnOpenDiffSet_Action();
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The file is not a Vantorel difference settings file."});
    EXPECT_EQ(Text(other->LblDiffSetFile), "notes");
    EXPECT_EQ(other->FldCMCl->text(), "2");
    EXPECT_EQ(other->CMCl, 2.0);
    delete w;
}

} // namespace

namespace {

TEST_F(DifferenceWindowTest, EditPasteBeforeEitherListHadTheFocusAddsReferences)
{
    CountingDifference* w = NewDifference();
    rec.Clipboard = ClipboardRecord::WriteRecords({Measured("a"), Measured("b")});
    EXPECT_TRUE(MenuBar1::Instance().Dispatch("EditPaste", w));
    EXPECT_EQ(Ids(*w->RefModel()), (std::vector<std::string>{"a", "b"}));
    SelectRows(w->LstReference, {1});
    rec.Clipboard.clear();
    EXPECT_TRUE(MenuBar1::Instance().Dispatch("EditCopy", w));
    EXPECT_EQ(std::count(rec.Clipboard.begin(), rec.Clipboard.end(), '\f'), 1);
}

} // namespace

namespace {

TEST_F(DifferenceWindowTest, StatisticsOfNoPairAreNotAvailable)
{
    CountingDifference* w = NewDifference();
    w->AddTest(*Measured("t", 3));
    w->PopPFMetric->setCurrentText("dE94");
    EXPECT_EQ(Text(w->LblMetric), "dE94");
    for (const QLabel* l : {w->LblMean, w->LblStdDev, w->LblMaximum})
        EXPECT_EQ(Text(l), "n/a");
}

TEST_F(DifferenceWindowTest, ExportDialogCollectsItsChoicesAndGoesAway)
{
    CountingDifference* w = NewDifference();
    ASSERT_TRUE(w->_FileExport_Action());
    WinDiffExport* d = WinDiffExport::Existing();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(d->windowTitle(), "Export Differences");
    EXPECT_EQ(d->Content()->size(), QSize(320, 400));
    EXPECT_TRUE(d->BtnDone->isDefault());

    auto ticked = [d] {
        std::vector<std::string> out;
        const DiffExportOptions o = d->Options();
        for (const DiffExportCheck& c : DiffExportChecks())
            if (o.*c.Option)
                out.push_back(c.Name);
        return out;
    };
    EXPECT_TRUE(d->Options().RdoAll);
    EXPECT_EQ(ticked(), (std::vector<std::string>{"ChkdE1976", "ChkLab"}));
    EXPECT_FALSE(d->ChkSpectrum->isVisibleTo(d));
    EXPECT_FALSE(d->ChkSpectrum->isEnabled());
    EXPECT_EQ(d->ChkSpectralSum->text().toStdString(), "∆∑");

    d->BtnAll_Action();
    const std::vector<std::string> all = ticked();
    EXPECT_EQ(all.size(), 20u);
    for (const char* clear : {"ChkLab", "ChkLCHab", "ChkLuv", "ChkLChuv", "ChkJCh", "ChkJab"})
        EXPECT_EQ(std::count(all.begin(), all.end(), clear), 0) << clear;
    EXPECT_TRUE(d->Options().ChkSpectrum);
    d->BtnReset_Action();
    EXPECT_TRUE(ticked().empty());
    d->RdoSelected->setChecked(true);
    EXPECT_FALSE(d->Options().RdoAll);

    // Cancel keeps the dialog and its choices, and Done usable.
    d->BtnCancel_Action();
    EXPECT_FALSE(d->isVisible());
    w->_FileExport_Action();
    EXPECT_EQ(WinDiffExport::Existing(), d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->Options().RdoAll);
    EXPECT_TRUE(d->BtnDone->isEnabled());

    // Done with no Difference window open closes the dialog and opens no window.
    ASSERT_EQ(WinDifference::Existing(), nullptr);
    d->BtnDone_Action();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinDiffExport::Existing(), nullptr);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
    EXPECT_TRUE(rec.FileRequests.empty());
    // The next one starts afresh.
    w->_FileExport_Action();
    EXPECT_TRUE(WinDiffExport::Existing()->Options().RdoAll);
    delete WinDiffExport::Existing();
}

TEST_F(DifferenceWindowTest, ExportWritesEachRowsOwnSpecimenAndSlot)
{
    const TempFolder temp("diffexport");
    const std::filesystem::path& dir = temp.Path();
    const std::string file = (dir / "out.txt").string();

    CountingDifference* w = NewDifference();
    w->ExportDiff(DiffExportOptions{});  // no tests: nothing asked, nothing written
    EXPECT_TRUE(rec.FileRequests.empty());

    w->AddReference(*Measured("white", 3, 0.9));
    w->AddTest(*Measured("a", 3, 0.5));
    w->AddTest(*Measured("b", 3, 0.7));
    w->AddTest(*Measured("c", 4, 0.5));
    // Drag b to the top: rows b, a, c.
    SelectRows(w->LstTest, {1});
    QModelIndexList dragged = {w->TestModel()->index(1, 1)};
    std::unique_ptr<QMimeData> mime(w->TestModel()->mimeData(dragged));
    w->TestModel()->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex());
    ASSERT_EQ(Ids(*w->TestModel()), (std::vector<std::string>{"b", "a", "c"}));

    rec.FileAnswers.push_back(file);
    w->ExportDiff(DiffExportOptions{});
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Difference_Diff.txt");
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{DiffExportLeftOutMessage(1)});

    const std::vector<std::string> lines = Lines(Slurp(file));
    ASSERT_GE(lines.size(), 14u);
    EXPECT_EQ(lines[0], "Vantorel Differences");
    EXPECT_EQ(lines[9], "NUMBER_OF_SETS\t2");
    const std::vector<std::string> names = Fields(lines[11]);
    const std::shared_ptr<Specimen> ref = w->RefOfRow(0);
    for (int row = 0; row < 2; ++row) {
        const std::vector<std::string> fields = Fields(lines[static_cast<std::size_t>(14 + row)]);
        ASSERT_EQ(fields.size(), names.size());
        const std::shared_ptr<Specimen> t = w->TestOfRow(row);
        EXPECT_EQ(fields[0], t->Id1);
        const double dE = ColorModule::DeltaE1976(t->Lstar, t->astar, t->bstar, ref->Lstar, ref->astar, ref->bstar);
        EXPECT_NEAR(std::stod(fields[1]), dE, 1e-9) << t->Id1;
        EXPECT_NEAR(std::stod(fields[3]), t->Lstar - ref->Lstar, 1e-9) << t->Id1;
    }
    EXPECT_EQ(lines[16], "END_DATA");

    // A file that cannot be written says so and leaves nothing.
    rec.Messages.clear();
    const std::string blocked = (dir / "missing" / "out.txt").string();
    rec.FileAnswers.push_back(blocked);
    w->ExportDiff(DiffExportOptions{});
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0].rfind(kDiffExportWriteError, 0), 0u);
    EXPECT_FALSE(std::filesystem::exists(blocked));
}

} // namespace

namespace {

TEST_F(DifferenceWindowTest, ATransmissivePairFillsItsDensityPageAndClearingEmptiesEveryResult)
{
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("filter", 4, 0.5));
    w->AddTest(*Measured("sample", 4, 0.4));
    EXPECT_EQ(w->PnlDensity->currentIndex(), 3);
    ASSERT_FALSE(std::isnan(w->dVdens[0]));
    EXPECT_GT(w->dVdens[0], 0.0);  // less light through: denser
    EXPECT_EQ(Text(w->LbldVdenst), Format(w->dVdens[0], "-#0.000"));
    EXPECT_FALSE(w->LbldMdensRt->text().isEmpty());

    const QString caption = w->TxtObsIllum->text();
    w->ClearDifferences();
    int results = 0;
    for (const QLabel* l : w->Content()->findChildren<QLabel*>()) {
        const QString name = l->objectName();
        if (name.startsWith("Lbld") || name == "LblPassFail" || name == "LblMetric" || name == "LblMean" ||
            name == "LblStdDev" || name == "LblMaximum") {
            ++results;
            EXPECT_TRUE(l->text().isEmpty()) << name.toStdString();
        }
    }
    EXPECT_EQ(results, 55);
    EXPECT_EQ(w->TxtObsIllum->text(), caption);
    EXPECT_EQ(Text(w->LblNTestSpecimens), "1 specimen");
}

} // namespace

TEST_F(DifferenceWindowTest, ChangedConditionsGiveEveryCopyWhatAFullComputationGives)
{
    // After each change of the conditions every copy holds the values a copy
    // computed from scratch under the window's conditions holds, to the bit,
    // whichever part the change recomputed.
    CountingDifference* w = NewDifference();
    w->AddReference(*Measured("white", 3, 0.9));
    auto light = Measured("lamp", 0, 2.0);
    WinCollection* chart = NewWindow("Chart");
    for (int k = 0; k < 6; ++k)
        chart->AddSpecimen(Measured("t" + std::to_string(k), k == 5 ? 4 : 3, 0.1 + 0.15 * k));
    chart->AddSpecimen(light);
    w->LstTest_DropObject("0\t1\t2\t3\t4\t5\t6");
    ASSERT_EQ(w->TestModel()->rowCount(), 7);

    auto expectFresh = [&](const char* step) {
        static const Array2D<double> none(3, 3);
        for (const auto& copies : {w->ref, w->test})
            for (const auto& s : copies) {
                Specimen fresh = *s;
                fresh.ComputeColorimetry(w->observer, w->ColorimetryIlluminant, w->RelCalculate, w->RelSpec.get(),
                                         w->RelRefCalculate, w->RelRefSpec.get(), w->LuminanceAmbient, w->Ccoef,
                                         w->ChromInductFactor, w->DegreeOfAdapt,
                                         w->matXYZtoRGB ? *w->matXYZtoRGB : none, w->minvgamma, w->compand);
                const double held[] = {s->Xt, s->Yt, s->Zt, s->Lstar, s->astar, s->bstar, s->JCAM02, s->CCAM02,
                                       s->HCAM02, s->aCAM02, s->bCAM02, s->CIECAM02La, s->CIECAM02F, s->domwave};
                const double made[] = {fresh.Xt, fresh.Yt, fresh.Zt, fresh.Lstar, fresh.astar, fresh.bstar,
                                       fresh.JCAM02, fresh.CCAM02, fresh.HCAM02, fresh.aCAM02, fresh.bCAM02,
                                       fresh.CIECAM02La, fresh.CIECAM02F, fresh.domwave};
                for (std::size_t k = 0; k < std::size(held); ++k)
                    EXPECT_EQ(held[k], made[k]) << step << ": " << s->Id1 << " value " << k;
            }
    };
    expectFresh("dropped");
    w->SldLa->setValue(w->SldLa->value() + 1);
    expectFresh("La step");
    EXPECT_EQ(w->test[0]->CIECAM02La, w->LuminanceAmbient);
    Commit(w->FldCIECAM02La, "87.5");
    expectFresh("La typed");
    w->PopViewCond->setCurrentText("dark");
    expectFresh("surround");
    w->PopIlluminant->setCurrentIndex(w->PopIlluminant->currentIndex() == 4 ? 2 : 4);
    expectFresh("illuminant");
    w->PopObserver->setCurrentIndex(1);
    expectFresh("observer");
    w->SldLa->setValue(w->SldLa->value() + 1);
    expectFresh("La step under the new observer");
}
