#include "app/App.h"
#include "app/MenuBar1.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "colour/ColorTables.h"
#include "common/RecordingPlatform.h"
#include "graph/ColorSelector.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <new>
#include <stdexcept>

namespace {

// A collection window whose document writer answers as scripted.
class ScriptedSaveWindow : public WinCollection {
public:
    enum class Outcome { Saved, Failed, Throws, RunsOutOfMemory };
    Outcome Result = Outcome::Saved;
    int Saves = 0;
    QString SavedTo;
    bool SaveCollectionV5() override
    {
        ++Saves;
        SavedTo = CollectionFile();
        if (Result == Outcome::Throws)
            throw std::runtime_error("** Error ** The disk is full.");
        if (Result == Outcome::RunsOutOfMemory)
            throw std::bad_alloc();
        if (Result == Outcome::Failed)
            return false;
        ResetListModified();
        return true;
    }
};

class WinCollectionTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<WinCollection*>(w)) {
                if (auto* c = qobject_cast<WinCollection*>(w)) {
                    c->Session().SetModified(false);
                    c->close();
                }
            }
        AppWindowTest::TearDown();
    }

    // A reflective specimen measured from 380 to 730 nm in 10 nm steps.
    static std::shared_ptr<Specimen> NamedSpecimen(const std::string& id)
    {
        auto s = std::make_shared<Specimen>();
        s->Id1 = id;
        s->Type = 3;
        s->DataStart = 380;
        s->DataEnd = 730;
        s->DataInc = 10;
        s->NumData = 36;
        for (int i = 0; i < 36; ++i)
            s->DataOriginal[static_cast<std::size_t>(i)] = 0.2 + 0.01 * i;
        return s;
    }

    static bool HasWindowMenuEntry(const QWidget* w)
    {
        for (const auto& e : MenuBar1::Instance().WindowMenuItems())
            if (e->IsWindow(w))
                return true;
        return false;
    }

    static void AddEntry(QWidget* w)
    {
        MenuBar1::Instance().AppendWindowMenuItem(std::make_unique<WindowMenuItem>(w));
    }

    // A window read from a file, with one specimen added since, whose saves end as `result`.
    static QPointer<ScriptedSaveWindow> ChangedWindow(ScriptedSaveWindow::Outcome result)
    {
        QPointer<ScriptedSaveWindow> w = new ScriptedSaveWindow;
        AddEntry(w);
        w->Session().SetFile("/tmp/opened-from.vantorel");
        w->AddSpecimen(NamedSpecimen("A"));
        w->Result = result;
        return w;
    }

    // The place of a control in the window's content area.
    static QRect Place(WinCollection& w, QWidget* control)
    {
        return QRect(control->mapTo(w.Content(), QPoint(0, 0)), control->size());
    }

    static QStringList Rows(const QComboBox* p)
    {
        QStringList rows;
        for (int i = 0; i < p->count(); ++i)
            rows << p->itemText(i);
        return rows;
    }
};

} // namespace

TEST_F(WinCollectionTest, CreatesEveryControlOnceUnderItsName)
{
    WinCollection w;
    const char* names[] = {
        "Rectangle4", "Label23", "Rectangle2", "Label21", "TxtTotalSpecimens", "Rectangle3", "Label22",
        "GrpDifferences", "Label1", "Label2", "Label13", "Label3", "Label14", "LbldEab", "LbldE2000", "LbldE94",
        "LbldECMC", "LblRMSE", "SpectrumGraph", "GraphChromaticity", "BtnAppendAverage", "ColorPatch1",
        "Rectangle5", "Rectangle8", "FldDescription", "Label16", "BtnAddSpecimen", "LstId", "Rectangle7", "BtnEdit",
        "FldInfoNotes", "FldAcquireNotes", "FldInstrument", "FldInstrSerNum", "PopType", "FldGeometry",
        "FldAperture", "FldFilter", "FldLightSource", "FldNMeasure", "CmbBacking", "StaticText8612",
        "StaticText861213", "StaticText86121", "StaticText861211", "StaticText8612111", "StaticText86121111",
        "StaticText861211111", "StaticText8612111111", "StaticText86121111111", "StaticText861211111111",
        "FldIdentifier1", "CmbSurface", "FldCreated", "FldOriginator", "FldSerialNum", "FldProdDate", "FldModel",
        "FldManufacturer", "FldMaterial", "FldIdentifier3", "FldIdentifier2", "StaticText8611111",
        "StaticText86111111", "StaticText861111111", "StaticText8611111111", "StaticText861111111111", "Label17",
        "StaticText86", "StaticText861", "StaticText8611", "StaticText86111", "StaticText861111",
        "StaticText86111111111", "LstColorimetry", "Rectangle1", "Label20", "LblViewCon", "PnlProperties",
        "PopObserver", "PopLightUnits", "PopMonitorUnits", "PopViewCond", "PopRGBSpace", "ChkRelative",
        "StaticText22", "StaticText39", "FldCIECAM02La", "StaticText12", "Separator4", "StaticText23", "SldLa",
        "Separator5", "StaticText26", "StaticText29", "StaticText30", "StaticText28", "StaticText21",
        "StaticText211", "FldCustomIlluminant", "FldRelative", "Separator8", "StaticText25", "StaticText24",
        "Separator9", "PopIlluminant", "RdoSpecimen", "RdoLine", "CSelBackground", "CSelLine", "ChkShowGrid",
        "StaticText3", "FldLineWidth", "UpDownArrows3", "StaticText19", "Separator3", "StaticText43",
        "PopEmisLightScale", "ChkDataDisplay", "CSelGrid", "StaticText191", "ChkAutoScaling", "PopYAxisScaling",
        "Separator12", "Separator6", "Separator2", "Separator1", "StaticText20", "StaticText40", "PopCol9",
        "TxtCol3", "TxtCol4", "TxtCol5", "TxtCol6", "TxtCol7", "TxtCol9", "BtnUnsort", "Separator11", "PopCol7",
        "PopCol6", "PopCol5", "PopCol4", "TxtCol8", "PopCol3", "PopNCol", "PopCol8", "Label18", "Label4", "Label5",
        "TxtCols", "TxtRows", "Label19", "PopTransposeOrientation", "Label6", "PopTransposeSelect", "BtnTranspose",
        "Label24", "Separator13", "PopChromaGraph", "ChkShowMean", "BvlTranspose", "BvlList", "BvlGraph",
        "BvlChromaticity", "Rectangle6"};
    ASSERT_EQ(std::size(names), 165u);
    for (const char* name : names) {
        // The colour selectors' own inner rectangles are parts of those controls.
        int found = 0;
        for (QWidget* c : w.Content()->findChildren<QWidget*>(QString::fromLatin1(name)))
            if (!qobject_cast<ColorRectangle*>(c))
                ++found;
        EXPECT_EQ(found, 1) << name;
    }
    EXPECT_EQ(w.findChild<QToolButton*>("BtnEdit"), w.BtnEdit);
    EXPECT_EQ(w.findChild<CustomListBoxCollection*>("LstId"), w.LstId);
    EXPECT_EQ(w.findChild<CustomListBoxColllectionInspector*>("FldRelative"), w.FldRelative);
}

TEST_F(WinCollectionTest, OpensAsAnEmptyCollectionAtItsMinimumSize)
{
    WinCollection w;
    QApplication::processEvents();
    EXPECT_EQ(WindowName(&w), "Untitled");
    EXPECT_EQ(w.windowTitle(), "Untitled[*]");  // the place of the unsaved-changes mark
    EXPECT_EQ(w.ContentWidth(), 1020);
    EXPECT_EQ(w.ContentHeight(), 760);
    EXPECT_EQ(w.Content()->minimumSize(), QSize(1020, 760));
    EXPECT_TRUE(w.Collection().spec.empty());
    EXPECT_EQ(w.RowCount(), 0);
    EXPECT_FALSE(w.ListModified());
    EXPECT_FALSE(w.EnableSave);
    EXPECT_TRUE(w.CollectionFile().isEmpty());
    EXPECT_EQ(w.TxtTotalSpecimens->text(), "0 Specimens");
    EXPECT_EQ(w.LblViewCon->text(), QString::fromUtf8("2\u00B0/D65 Abs."));
    EXPECT_EQ(w.Label22->text(), "Specimens");
    EXPECT_EQ(w.Label21->text(), "Specimen Information");
    EXPECT_EQ(w.Label20->text(), "Colorimetry");
    EXPECT_EQ(w.Label23->text(), "Properties");
    EXPECT_EQ(w.Label16->text(), "Collection Note");
    EXPECT_EQ(w.BtnAddSpecimen->text(), "+");
    EXPECT_EQ(w.BtnAddSpecimen->toolTip(), "Add a specimen manually");
    EXPECT_EQ(w.FldDescription->toolTip(), "Collection description.");

    // The list: swatch, identifier and a hidden index column.
    EXPECT_EQ(w.ListModel()->columnCount(), 3);
    EXPECT_EQ(w.ListModel()->Headings(), QStringList({" ", "ID1", ""}));
    EXPECT_EQ(w.LstId->columnWidth(0), 22);
    EXPECT_TRUE(w.LstId->isColumnHidden(2));
    EXPECT_EQ(w.ListModel()->rowCount(), 0);
    EXPECT_EQ(w.LstId->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(WinCollectionTest, OpenEventTakesTheCollectionDefaults)
{
    WinCollection w;
    EXPECT_TRUE(w.CollectionOpened);
    EXPECT_EQ(w.ColNumSort.size(), 10u);
    for (bool numeric : w.ColNumSort)
        EXPECT_FALSE(numeric);
    EXPECT_EQ(w.Conditions().observerindex, 0);
    EXPECT_EQ(w.Conditions().illuminantindex, 4);
    EXPECT_EQ(w.ObsIllum, "2\u00B0/D65");
    EXPECT_EQ(w.Conditions().CurrentIlluminant.size(), 401u);
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 200);
    EXPECT_EQ(w.Conditions().Ccoef, 0.69);
    EXPECT_EQ(w.Conditions().ChromInductFactor, 1.0);
    EXPECT_EQ(w.Conditions().DegreeOfAdapt, 1.0);
    for (double k : {w.kL94, w.kC94, w.kH94, w.kL2000, w.kC2000, w.kH2000, w.CMCl, w.CMCc})
        EXPECT_EQ(k, 1);
    ASSERT_TRUE(w.Conditions().RelSpec && w.Conditions().RelRefSpec && w.Conditions().CustomIlluminant);
    EXPECT_NE(w.Conditions().RelSpec, w.Conditions().RelRefSpec);
    EXPECT_FALSE(w.Conditions().RelCalculate);
    EXPECT_FALSE(w.Conditions().RelRefCalculate);
    EXPECT_FALSE(w.DrawWithOriginalData);
    EXPECT_EQ(w.SpecGridColor, Color(240, 240, 240));
    EXPECT_EQ(w.SpectrumLineWidth, 2);
    EXPECT_EQ(w.mags, (std::vector<double>{0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10}));

    const auto* sg = w.SpectrumGraph;
    EXPECT_FALSE(sg->MagEnabledH);
    EXPECT_EQ(sg->MagnificationIndex, 4);
    EXPECT_EQ(sg->DefaultScaleMinH, 380);
    EXPECT_EQ(sg->DefaultScaleMaxH, 780);
    EXPECT_EQ(sg->DefaultScaleDivMajorH, 100);
    EXPECT_EQ(sg->DefaultScaleDivMinorH, 10);
    EXPECT_EQ(sg->TickMarkLabelFormatV, "-0");
    EXPECT_TRUE(sg->ShowGridH);
    EXPECT_EQ(sg->GridLineColor, Color(240, 240, 240));
    const auto* cg = w.GraphChromaticity;
    EXPECT_EQ(cg->ScaleLabelH, "a*");
    EXPECT_EQ(cg->ScaleLabelV, "b*");
    EXPECT_EQ(cg->DefaultScaleMinV, -128);
    EXPECT_EQ(cg->DefaultScaleMaxV, 127);
    EXPECT_TRUE(cg->ShowBackgroundImage);
    EXPECT_TRUE(sg->NeedsRedrawing);
    EXPECT_TRUE(cg->NeedsRedrawing);

    // A second Open event changes nothing.
    w.Collection().Conditions.LuminanceAmbient = 50;
    auto rel = w.Conditions().RelSpec;
    w.Event_Open();
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 50);
    EXPECT_EQ(w.Conditions().RelSpec, rel);
}

TEST_F(WinCollectionTest, OpenEventCopiesTheApplicationsCollectionSettings)
{
    application->CollObserver = 1;
    application->CollIlluminant = 29;
    application->CollSpecLineWidth = 5;
    application->CollSpecDrawWithOriginalData = true;
    application->CollSpecShowGridV = false;
    application->CollLuminanceAmbient = 64;  // the window keeps its own surround
    application->grgbname = "sRGB";
    application->ginvgamma = 1 / 2.2;
    WinCollection w;
    EXPECT_EQ(w.ObsIllum, "10\u00B0/ID65");
    ASSERT_EQ(w.Conditions().CurrentIlluminant.size(), 401u);
    for (std::size_t i = 0; i < 401; i += 100)
        EXPECT_EQ(w.Conditions().CurrentIlluminant[i], ColorModule::gcillum.at(29, i));
    EXPECT_EQ(w.SpectrumLineWidth, 5);
    EXPECT_TRUE(w.DrawWithOriginalData);
    EXPECT_FALSE(w.SpectrumGraph->ShowGridV);
    EXPECT_EQ(w.Conditions().LuminanceAmbient, 200);
    EXPECT_EQ(w.Conditions().RGBspace, "sRGB");
    EXPECT_NEAR(w.Conditions().mgamma, 2.2, 1e-12);
}

TEST_F(WinCollectionTest, TheSidePanelShowsTheWindowsConditionsOnceItIsShown)
{
    // No activation has reached the window yet: showing it is enough.
    application->CollObserver = 1;
    application->CollIlluminant = 6;  // E
    application->grgbname = "sRGB";
    WinCollection w;
    EXPECT_FALSE(w.isActiveWindow());
    EXPECT_EQ(w.PopObserver->currentIndex(), 1);
    EXPECT_EQ(w.PopIlluminant->currentText(), "E");
    EXPECT_EQ(w.PopRGBSpace->currentText(), "sRGB");
}

TEST_F(WinCollectionTest, SpecimenInformationStartsEmptyAndLocked)
{
    WinCollection w;
    const std::pair<QLabel*, const char*> labels[] = {
        {w.StaticText861, "Identifier 1:"},   {w.StaticText86, "Identifier 2:"},
        {w.Label17, "Identifier 3:"},         {w.StaticText8611, "Material:"},
        {w.StaticText86111, "Manufacturer:"}, {w.StaticText861111, "Model:"},
        {w.StaticText8611111, "Production Date:"}, {w.StaticText86111111, "Serial Number:"},
        {w.StaticText861111111, "Originator:"}, {w.StaticText8611111111, "Creation Date:"},
        {w.StaticText86111111111, "Surface:"}, {w.StaticText861111111111, "Note:"},
        {w.StaticText8612, "Instrument:"},    {w.StaticText861213, "Instr. Serial:"},
        {w.StaticText86121, "Spectrum Type:"}, {w.StaticText861211, "Geometry:"},
        {w.StaticText8612111, "Aperture:"},   {w.StaticText86121111, "Filter:"},
        {w.StaticText861211111, "Light Source:"}, {w.StaticText8612111111, "Measurements:"},
        {w.StaticText86121111111, "Backing:"}, {w.StaticText861211111111, "Meas. Note:"}};
    for (const auto& [label, text] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf8(text));

    for (QLineEdit* f : {w.FldIdentifier1, w.FldIdentifier2, w.FldIdentifier3, w.FldMaterial, w.FldManufacturer,
                         w.FldModel, w.FldProdDate, w.FldSerialNum, w.FldOriginator, w.FldCreated, w.FldInstrument,
                         w.FldInstrSerNum, w.FldGeometry, w.FldAperture, w.FldFilter, w.FldLightSource,
                         w.FldNMeasure}) {
        EXPECT_TRUE(f->isReadOnly()) << f->objectName().toStdString();
        EXPECT_TRUE(f->text().isEmpty());
    }
    EXPECT_TRUE(w.FldInfoNotes->isReadOnly());
    EXPECT_TRUE(w.FldAcquireNotes->isReadOnly());
    EXPECT_EQ(w.FldProdDate->placeholderText(), "YYYY-MM-DD");
    EXPECT_EQ(w.FldCreated->placeholderText(), "YYYY-MM-DD");
    EXPECT_EQ(Rows(w.PopType),
              QStringList({"Emissive-Light", "Emissive-Monitor", "Observer", "Reflective", "Transmissive"}));
    EXPECT_EQ(w.PopType->currentText(), "Emissive-Light");
    EXPECT_EQ(Rows(w.CmbSurface), QStringList({"Matte", "Semigloss", "Gloss"}));
    EXPECT_EQ(w.CmbSurface->currentText(), "Matte");
    EXPECT_EQ(Rows(w.CmbBacking), QStringList({"White", "Black", "Self", "N/A"}));
    EXPECT_EQ(w.CmbBacking->currentText(), "White");
    for (QComboBox* p : {w.PopType, w.CmbSurface, w.CmbBacking})
        EXPECT_FALSE(p->isEnabled());
    EXPECT_EQ(w.BtnEdit->text(), "Edit");
    EXPECT_FALSE(w.BtnEdit->isChecked());

    // Unlocking frees the fields; locking an empty collection marks nothing.
    w.BtnEdit_Action();
    EXPECT_TRUE(w.ToolEditValue);
    EXPECT_FALSE(w.FldMaterial->isReadOnly());
    EXPECT_TRUE(w.PopType->isEnabled());
    w.BtnEdit_Action();
    EXPECT_TRUE(w.FldMaterial->isReadOnly());
    EXPECT_FALSE(w.ListModified());
}

TEST_F(WinCollectionTest, ColorimetryColumnStartsHidden)
{
    WinCollection w;
    EXPECT_EQ(w.LstColorimetry->rowCount(), 0);
    EXPECT_EQ(w.LstColorimetry->columnCount(), 7);
    EXPECT_FALSE(w.GrpDifferences->isVisibleTo(&w));
    EXPECT_EQ(w.GrpDifferences->title(), "Differences");
    EXPECT_FALSE(w.BtnAppendAverage->isVisibleTo(&w));
    EXPECT_EQ(w.BtnAppendAverage->text(), "Append Average to List");
    EXPECT_EQ(w.Label1->text(), QString::fromUtf8("\u2206Eab"));
    EXPECT_EQ(w.Label2->text(), QString::fromUtf8("\u2206E2000"));
    EXPECT_EQ(w.Label13->text(), QString::fromUtf8("\u2206E94"));
    EXPECT_EQ(w.Label3->text(), QString::fromUtf8("\u2206ECMC"));
    EXPECT_EQ(w.Label14->text(), "RMSD");
    for (QLabel* v : {w.LbldEab, w.LbldE2000, w.LbldE94, w.LbldECMC, w.LblRMSE})
        EXPECT_EQ(v->text(), "0.00");
    EXPECT_EQ(w.Label1->parentWidget(), w.GrpDifferences);
}

TEST_F(WinCollectionTest, ConditionsPageShowsTheDefaultConditions)
{
    WinCollection w;
    EXPECT_EQ(w.PnlProperties->count(), 4);
    EXPECT_EQ(w.PnlProperties->currentIndex(), 0);
    EXPECT_EQ(Rows(w.PopObserver), QStringList({QString::fromUtf8("1931 2\u00B0"), QString::fromUtf8("1964 10\u00B0")}));
    EXPECT_EQ(w.PopObserver->currentIndex(), 0);
    ASSERT_EQ(w.PopIlluminant->count(), 31);
    EXPECT_EQ(w.PopIlluminant->itemText(0), "A");
    EXPECT_EQ(w.PopIlluminant->itemText(19), "LED-B1");
    EXPECT_EQ(w.PopIlluminant->itemText(29), "ID65");
    EXPECT_EQ(w.PopIlluminant->itemText(30), "Custom");
    EXPECT_EQ(w.PopIlluminant->currentText(), "D65");
    EXPECT_EQ(Rows(w.PopRGBSpace), QStringList({"Adobe 1998", "Apple", "HDTV", "SMPTE-C", "sRGB"}));
    EXPECT_EQ(w.PopRGBSpace->currentText(), "Adobe 1998");
    EXPECT_EQ(Rows(w.PopLightUnits), QStringList({"lx", "W/(m^2)"}));
    EXPECT_EQ(Rows(w.PopMonitorUnits), QStringList({"cd/m^2", "W/(m^2 sr)"}));
    EXPECT_EQ(Rows(w.PopViewCond), QStringList({"dark", "dim", "average"}));
    EXPECT_EQ(w.PopViewCond->currentText(), "average");
    EXPECT_EQ(w.ChkRelative->text(), "Relative Spectral Reference");
    EXPECT_FALSE(w.ChkRelative->isChecked());
    EXPECT_EQ(w.SldLa->minimum(), 1);
    EXPECT_EQ(w.SldLa->maximum(), 1000);
    EXPECT_EQ(w.SldLa->value(), 200);
    EXPECT_EQ(w.SldLa->singleStep(), 1);
    EXPECT_EQ(w.SldLa->pageStep(), 20);
    EXPECT_EQ(w.FldCIECAM02La->text(), "200");
    EXPECT_EQ(w.FldCustomIlluminant->rowCount(), 0);
    // Shown since the window was: the reference's empty name.
    ASSERT_EQ(w.FldRelative->rowCount(), 1);
    EXPECT_EQ(w.FldRelative->item(0, 0)->text(), "");
    EXPECT_EQ(w.StaticText211->text(), "Custom Light Specimen");
    EXPECT_EQ(w.StaticText21->text(), "Reference Specimen");
}

TEST_F(WinCollectionTest, GraphListAndTransposePagesShowTheirDefaults)
{
    WinCollection w;
    EXPECT_EQ(Rows(w.PopYAxisScaling), QStringList({"Linear", "Logarithmic"}));
    EXPECT_EQ(w.PopYAxisScaling->currentIndex(), 0);
    EXPECT_EQ(w.ChkDataDisplay->isChecked(), !w.DrawWithOriginalData);
    EXPECT_EQ(w.ChkDataDisplay->text(), "Show 1 nm data");
    EXPECT_TRUE(w.ChkShowGrid->isChecked());
    EXPECT_TRUE(w.RdoLine->isChecked());
    EXPECT_FALSE(w.RdoSpecimen->isChecked());
    EXPECT_TRUE(w.RdoLine->text().isEmpty());
    EXPECT_EQ(w.FldLineWidth->text(), "2");
    EXPECT_EQ(Rows(w.PopEmisLightScale), QStringList({"Maximum of each", "Maximum of all", "560 nm"}));
    EXPECT_EQ(Rows(w.PopChromaGraph), QStringList({"xy", "a*b*", "u*v*", "u'v'", "ac,bc"}));
    EXPECT_FALSE(w.PopChromaGraph->isEnabled());
    EXPECT_FALSE(w.ChkAutoScaling->isVisibleTo(w.PnlProperties->widget(1)));
    EXPECT_TRUE(w.ChkAutoScaling->isChecked());
    EXPECT_FALSE(w.ChkShowMean->isVisibleTo(w.PnlProperties->widget(1)));
    for (auto* sel : {w.CSelGrid, w.CSelBackground, w.CSelLine}) {
        EXPECT_EQ(sel->RctColor()->FillColor, sel == w.CSelGrid ? w.SpecGridColor : Color(255, 255, 255));
        EXPECT_EQ(sel->size(), QSize(40, 20));
    }

    // List page: at most seven extra columns, each popup offering the 64 quantities.
    EXPECT_EQ(Rows(w.PopNCol), QStringList({"0", "1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(w.PopNCol->currentIndex(), -1);
    EXPECT_EQ(w.StaticText40->text(), "Number of Columns to Add:");
    EXPECT_EQ(w.BtnUnsort->text(), "Unsort");
    const std::pair<QLabel*, QComboBox*> pairs[] = {{w.TxtCol3, w.PopCol3}, {w.TxtCol4, w.PopCol4},
                                                    {w.TxtCol5, w.PopCol5}, {w.TxtCol6, w.PopCol6},
                                                    {w.TxtCol7, w.PopCol7}, {w.TxtCol8, w.PopCol8},
                                                    {w.TxtCol9, w.PopCol9}};
    int k = 1;
    for (const auto& [label, popup] : pairs) {
        EXPECT_EQ(label->text(), QStringLiteral("Column %1:").arg(k++));
        EXPECT_FALSE(label->isVisibleTo(w.PnlProperties->widget(2)));
        EXPECT_FALSE(popup->isVisibleTo(w.PnlProperties->widget(2)));
        ASSERT_EQ(popup->count(), 64);
        EXPECT_EQ(popup->currentIndex(), -1);  // no extra column chosen yet
        EXPECT_EQ(popup->itemText(14), "Filter");
        EXPECT_EQ(popup->itemText(15), "X");
        EXPECT_EQ(popup->itemText(18), "x");
        EXPECT_EQ(popup->itemText(63), "T:B/Y");
    }

    EXPECT_EQ(Rows(w.PopTransposeSelect), QStringList({"All", "Selected"}));
    EXPECT_EQ(Rows(w.PopTransposeOrientation), QStringList({"Horizontal to Vertical", "Vertical to Horizontal"}));
    EXPECT_TRUE(w.TxtCols->text().isEmpty());
    EXPECT_TRUE(w.TxtRows->text().isEmpty());
    EXPECT_EQ(w.BtnTranspose->text(), "Transpose");
    EXPECT_EQ(w.Label18->text(), "Original Target Dimensions");
    EXPECT_EQ(w.Label19->text(), "Change Measurement Order");
}

TEST_F(WinCollectionTest, EveryCaptionAndTooltipReadsAsTheFormGivesIt)
{
    WinCollection w;
    struct Text {
        const char* control;
        const char* caption;
        const char* tooltip;
    };
    // Column by column, top to bottom; an empty tooltip means none.
    const Text texts[] = {
        // Title bars and the specimen column.
        {"Label22", "Specimens", ""},
        {"Label21", "Specimen Information", ""},
        {"Label20", "Colorimetry", ""},
        {"LblViewCon", "2\u00B0/D65 Abs.", ""},
        {"Label23", "Properties", ""},
        {"TxtTotalSpecimens", "0 Specimens", ""},
        {"BtnAddSpecimen", "+", "Add a specimen manually"},
        {"Label16", "Collection Note", ""},
        // Specimen information.
        {"StaticText861", "Identifier 1:", ""},
        {"StaticText86", "Identifier 2:", ""},
        {"Label17", "Identifier 3:", ""},
        {"StaticText8611", "Material:", ""},
        {"StaticText86111", "Manufacturer:", ""},
        {"StaticText861111", "Model:", ""},
        {"StaticText8611111", "Production Date:", ""},
        {"StaticText86111111", "Serial Number:", ""},
        {"StaticText861111111", "Originator:", ""},
        {"StaticText8611111111", "Creation Date:", ""},
        {"StaticText86111111111", "Surface:", ""},
        {"StaticText861111111111", "Note:", ""},
        {"StaticText8612", "Instrument:", ""},
        {"StaticText861213", "Instr. Serial:", ""},
        {"StaticText86121", "Spectrum Type:", ""},
        {"StaticText861211", "Geometry:", ""},
        {"StaticText8612111", "Aperture:", ""},
        {"StaticText86121111", "Filter:", ""},
        {"StaticText861211111", "Light Source:", ""},
        {"StaticText8612111111", "Measurements:", ""},
        {"StaticText86121111111", "Backing:", ""},
        {"StaticText861211111111", "Meas. Note:", ""},
        {"BtnEdit", "Edit", "Lock/Unlock editing of Specimen Information"},
        // Colorimetry: the captions' first character is the increment sign.
        {"GrpDifferences", "Differences", ""},
        {"Label1", "\u2206Eab", ""},
        {"LbldEab", "0.00", ""},
        {"Label13", "\u2206E94", ""},
        {"LbldE94", "0.00", ""},
        {"Label2", "\u2206E2000", ""},
        {"LbldE2000", "0.00", ""},
        {"Label3", "\u2206ECMC", ""},
        {"LbldECMC", "0.00", ""},
        {"Label14", "RMSD", ""},
        {"LblRMSE", "0.00", ""},
        {"BtnAppendAverage", "Append Average to List", ""},
        // The page buttons and the conditions page.
        {"BvlChromaticity", "Colorimetry", "Colorimetry properties"},
        {"BvlGraph", "Graph", "Spectral graph properties"},
        {"BvlList", "List", "Specimen list properties"},
        {"BvlTranspose", "Transpose", "Transpose specimens"},
        {"StaticText30", "Viewing Conditions", ""},
        {"StaticText28", "Observer", ""},
        {"StaticText29", "Illuminant", ""},
        {"StaticText211", "Custom Light Specimen", ""},
        {"ChkRelative", "Relative Spectral Reference", "Selects emissive-monitor relative calculations"},
        {"StaticText21", "Reference Specimen", ""},
        {"StaticText22", "Light Measurement Units", ""},
        {"StaticText25", "Light", ""},
        {"StaticText24", "Monitor", ""},
        {"StaticText23", "CIECAM02", ""},
        {"StaticText12", "Ambient Luminance", ""},
        {"FldCIECAM02La", "200", "Adapting field luminance"},
        {"StaticText39", "Surround", ""},
        {"StaticText26", "RGB Space", ""},
        // Graph page.
        {"StaticText191", "Vertical Axis", ""},
        {"ChkAutoScaling", "Auto scaling", ""},
        {"ChkShowMean", "Show Mean", ""},
        {"ChkDataDisplay", "Show 1 nm data", "Graph 1 nm interpolated data"},
        {"ChkShowGrid", "Grid", "Show spectrum graph grid"},
        {"StaticText19", "Background", ""},
        {"StaticText20", "Line", ""},
        {"RdoLine", "", "Graph drawn with swatch color"},
        {"RdoSpecimen", "Specimen", "Graph drawn with specimen's color"},
        {"FldLineWidth", "2", ""},
        {"StaticText3", "Width", ""},
        {"StaticText43", "Emissive Scaling", ""},
        {"Label24", "Chromaticity Graph", ""},
        // List columns page.
        {"BtnUnsort", "Unsort", ""},
        {"StaticText40", "Number of Columns to Add:", ""},
        {"TxtCol3", "Column 1:", ""},
        {"TxtCol4", "Column 2:", ""},
        {"TxtCol5", "Column 3:", ""},
        {"TxtCol6", "Column 4:", ""},
        {"TxtCol7", "Column 5:", ""},
        {"TxtCol8", "Column 6:", ""},
        {"TxtCol9", "Column 7:", ""},
        // Transposition page.
        {"Label6", "Transpose:", ""},
        {"Label18", "Original Target Dimensions", ""},
        {"Label4", "Columns:", ""},
        {"Label5", "Rows:", ""},
        {"Label19", "Change Measurement Order", ""},
        {"BtnTranspose", "Transpose", ""},
    };
    const auto captionOf = [](const QWidget* c) -> QString {
        if (auto* l = qobject_cast<const QLabel*>(c))
            return l->text();
        if (auto* b = qobject_cast<const QAbstractButton*>(c))
            return b->text();
        if (auto* g = qobject_cast<const QGroupBox*>(c))
            return g->title();
        if (auto* f = qobject_cast<const QLineEdit*>(c))
            return f->text();
        return QStringLiteral("(no caption)");
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.control);
        const QWidget* c = w.Content()->findChild<QWidget*>(QString::fromLatin1(t.control));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(captionOf(c).toStdString(), t.caption);
        EXPECT_EQ(c->toolTip().toStdString(), t.tooltip);
    }
    // The tooltips of the controls that carry no caption.
    const std::pair<const char*, const char*> tips[] = {
        {"FldDescription", "Collection description."},
        {"FldInfoNotes", "Specimen note."},
        {"FldAcquireNotes", "Specimen acquisition note."},
        {"PopObserver", "Selects the Standard Observer for colorimetric calculations"},
        {"PopIlluminant", "Selects the Standard Illuminant for colorimetric calculations"},
        {"PopLightUnits", "Selects emissive-light photometric lux or radiometric mW/(m^2) display"},
        {"PopMonitorUnits", "Selects emissive-monitor photometric cd/m^2 or radiometric mW/(m^2 sr) display"},
        {"SldLa", "Adapting field luminance"},
        {"PopViewCond", "Sample surround brightness"},
        {"PopRGBSpace", ""},
        {"PopYAxisScaling", "Vertical axis scaling"},
        {"PopEmisLightScale", "Scaling method"},
    };
    for (const auto& [control, tip] : tips) {
        SCOPED_TRACE(control);
        const QWidget* c = w.Content()->findChild<QWidget*>(QString::fromLatin1(control));
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->toolTip().toStdString(), tip);
    }
}

TEST_F(WinCollectionTest, ControlsStandWhereTheFormPutsThem)
{
    WinCollection w;
    QApplication::processEvents();
    const std::pair<QWidget*, QRect> places[] = {
        {w.ColorPatch1, QRect(30, 26, 171, 216)},     {w.SpectrumGraph, QRect(233, 14, 500, 240)},
        {w.GraphChromaticity, QRect(754, 14, 256, 256)}, {w.LstId, QRect(13, 288, 215, 367)},
        {w.Rectangle3, QRect(10, 267, 220, 18)},      {w.Label22, QRect(20, 267, 178, 18)},
        {w.Rectangle6, QRect(805, 285, 3, 465)},      {w.FldProdDate, QRect(336, 388, 115, 18)},
        {w.FldInfoNotes, QRect(306, 481, 145, 40)},   {w.BtnEdit, QRect(318, 722, 55, 22)},
        {w.LstColorimetry, QRect(463, 288, 335, 285)}, {w.Label14, QRect(585, 654, 40, 20)},
        {w.PnlProperties, QRect(811, 308, 195, 440)}, {w.BvlGraph, QRect(871, 288, 39, 20)},
        {w.PopIlluminant, QRect(911, 352, 85, 16)},   {w.LblViewCon, QRect(600, 267, 135, 18)},
    };
    for (const auto& [control, rect] : places)
        EXPECT_EQ(Place(w, control), rect) << control->objectName().toStdString();
}

TEST_F(WinCollectionTest, ResizingMovesTheRightColumnsAndStretchesTheList)
{
    WinCollection w;
    QApplication::processEvents();
    w.Content()->resize(1120, 800);
    QApplication::processEvents();
    EXPECT_EQ(Place(w, w.LstId), QRect(13, 288, 315, 407));
    EXPECT_EQ(Place(w, w.Rectangle3), QRect(10, 267, 320, 18));
    EXPECT_EQ(Place(w, w.Rectangle2), QRect(335, 267, 220, 18));
    EXPECT_EQ(Place(w, w.Rectangle6), QRect(905, 285, 3, 465));
    EXPECT_EQ(Place(w, w.FldMaterial), QRect(431, 340, 120, 18));
    EXPECT_EQ(Place(w, w.PnlProperties), QRect(911, 308, 195, 440));
    EXPECT_EQ(Place(w, w.FldDescription), QRect(16, 737, 210, 50));
    EXPECT_EQ(Place(w, w.SpectrumGraph), QRect(233, 14, 500, 240));
    EXPECT_EQ(Place(w, w.Rectangle8), QRect(10, 285, 3, 465));
}

TEST_F(WinCollectionTest, IdentifierColumnTakesTheRestOfTheListAndCanBeDragged)
{
    WinCollection w;
    QApplication::processEvents();
    EXPECT_EQ(w.LstId->columnWidth(1), w.LstId->viewport()->width() - 22);
    EXPECT_EQ(w.LstId->horizontalHeader()->sectionResizeMode(1), QHeaderView::Interactive);
    w.Content()->resize(1120, 760);
    QApplication::processEvents();
    EXPECT_EQ(w.LstId->columnWidth(1), w.LstId->viewport()->width() - 22);
    EXPECT_EQ(w.LstId->columnWidth(0), 22);
    EXPECT_TRUE(w.LstId->isColumnHidden(2));
}

TEST_F(WinCollectionTest, PaintingAnyPartOrDeactivatingAsksBothGraphsForAFullRedraw)
{
    WinCollection w;
    QApplication::processEvents();
    w.SpectrumGraph->NeedsRedrawing = false;
    w.GraphChromaticity->NeedsRedrawing = false;
    w.Content()->repaint(QRect(2, 740, 4, 4));  // far from both graphs
    EXPECT_TRUE(w.SpectrumGraph->NeedsRedrawing);
    EXPECT_TRUE(w.GraphChromaticity->NeedsRedrawing);

    w.SpectrumGraph->NeedsRedrawing = false;
    w.GraphChromaticity->NeedsRedrawing = false;
    w.Event_Deactivate();
    EXPECT_TRUE(w.SpectrumGraph->NeedsRedrawing);
    EXPECT_TRUE(w.GraphChromaticity->NeedsRedrawing);
}

TEST_F(WinCollectionTest, BevelButtonsSwitchPagesKeepingOnePressed)
{
    WinCollection w;
    auto pressed = [&] {
        return std::vector<bool>{w.BvlChromaticity->isChecked(), w.BvlGraph->isChecked(), w.BvlList->isChecked(),
                                 w.BvlTranspose->isChecked()};
    };
    EXPECT_EQ(pressed(), (std::vector<bool>{true, false, false, false}));
    w.BvlList->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 2);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, false, true, false}));
    w.BvlList->click();  // the pressed button again keeps its page
    EXPECT_EQ(w.PnlProperties->currentIndex(), 2);
    EXPECT_EQ(pressed(), (std::vector<bool>{false, false, true, false}));
    w.BvlTranspose->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 3);
    w.BvlGraph->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 1);
    w.BvlChromaticity->click();
    EXPECT_EQ(w.PnlProperties->currentIndex(), 0);
    EXPECT_EQ(pressed(), (std::vector<bool>{true, false, false, false}));
}

TEST_F(WinCollectionTest, MenusFollowTheSaveFlags)
{
    WinCollection w;
    MenuModel& m = MenuBar1::Instance().Model();
    struct Case {
        bool save, saveAs, modified;
        bool expectSave, expectOthers;
    };
    const Case cases[] = {{false, false, false, false, false},
                          {false, false, true, false, true},
                          {false, true, false, false, true},
                          {true, true, false, true, true}};
    for (const Case& c : cases) {
        w.Session().SetModified(c.modified);
        w.EnableSave = c.save;
        w.EnableSaveAs = c.saveAs;
        m.SetEnabled("EditPaste", false);
        w.Event_EnableMenuItems();
        EXPECT_TRUE(m.FindItem("EditPaste")->Enabled);
        EXPECT_EQ(m.FindItem("FileSave")->Enabled, c.expectSave);
        for (const char* item : {"FileSaveAs", "FileCreateReport", "FileExport", "EditCopy"})
            EXPECT_EQ(m.FindItem(item)->Enabled, c.expectOthers) << item;
    }
    w.Session().SetModified(false);
    EXPECT_EQ(w.ImportFile(), m.FindItem("ImportFile"));
    EXPECT_EQ(w.FileSave()->Text, "Save...");
}

TEST_F(WinCollectionTest, PageSetupKeepsSettingsOnlyWhenConfirmed)
{
    WinCollection w;
    w.PrintSettings = "stored";
    rec.PrintAnswers = {false};
    EXPECT_TRUE(w._FilePageSetup_Action());
    EXPECT_EQ(w.PrintSettings, "stored");
    rec.PrintAnswers = {true};
    EXPECT_TRUE(w._FilePageSetup_Action());
    EXPECT_EQ(w.PrintSettings, "");  // the dialog's settings replace the stored ones
    EXPECT_EQ(rec.PageSetups, 2);
}

// --- Closing ---

TEST_F(WinCollectionTest, UnchangedOrEmptyCollectionsCloseWithoutAQuestion)
{
    for (bool modified : {false, true}) {
        QPointer<WinCollection> w = new WinCollection;
        AddEntry(w);
        w->Session().SetModified(modified);  // an empty list never prompts
        EXPECT_TRUE(w->close());
        EXPECT_TRUE(rec.Messages.empty());
        EXPECT_FALSE(HasWindowMenuEntry(w));
    }
}

TEST_F(WinCollectionTest, CancelKeepsTheWindowItsChangesAndItsEntry)
{
    QPointer<WinCollection> w = new WinCollection;
    w->setWindowTitle("Untitled 3");
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Cancel, MsgButton::Cancel};
    EXPECT_FALSE(w->close());
    ASSERT_EQ(rec.Messages.size(), 1u);
    const MessageDialog& d = rec.Messages[0].Dialog;
    EXPECT_EQ(d.Message, "Do you want to save the changes you made in the collection \"Untitled 3\"?");
    EXPECT_EQ(d.Explanation, "Your changes will be lost if you do not save them.");
    EXPECT_EQ(d.ActionCaption, "Save...");
    EXPECT_EQ(d.CancelCaption, "Cancel");
    EXPECT_EQ(d.AlternateCaption, "Do Not Save");
    EXPECT_TRUE(d.CancelVisible && d.AlternateVisible);
    EXPECT_TRUE(w->ListModified());
    EXPECT_TRUE(HasWindowMenuEntry(w));
    // Closing again asks again.
    EXPECT_FALSE(w->close());
    EXPECT_EQ(rec.Messages.size(), 2u);
}

TEST_F(WinCollectionTest, DoNotSaveClosesAndDropsTheChanges)
{
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Alternate};
    EXPECT_TRUE(w->close());
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_TRUE(rec.FileRequests.empty());
    EXPECT_FALSE(HasWindowMenuEntry(w));
}

TEST_F(WinCollectionTest, SaveWritesTheChosenFileThenCloses)
{
    QPointer<ScriptedSaveWindow> w = new ScriptedSaveWindow;
    AddEntry(w);
    w->Session().SetFile("/tmp/opened-from.vantorel");
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Action};
    rec.FileAnswers = {"/tmp/chosen.vantorel"};
    EXPECT_TRUE(w->close());
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled.vantorel");
    EXPECT_EQ(w->Saves, 1);
    EXPECT_EQ(w->SavedTo, "/tmp/chosen.vantorel");
    EXPECT_FALSE(HasWindowMenuEntry(w));
}

TEST_F(WinCollectionTest, ASaveThatRunsOutOfMemorySaysSoInWordsFromEveryCommand)
{
    const std::string said = "** Error ** There is not enough memory to save the collection. Any file of that name "
                             "was left as it was, and the collection keeps its changes.";
    const std::vector<std::pair<const char*, std::function<void(ScriptedSaveWindow&)>>> commands = {
        {"Save", [](ScriptedSaveWindow& w) { w._FileSave_Action(); }},
        {"Save As", [](ScriptedSaveWindow& w) { w._FileSaveAs_Action(); }},
        {"the closing prompt's Save", [](ScriptedSaveWindow& w) { EXPECT_FALSE(w.close()); }},
    };
    for (const auto& [name, command] : commands) {
        RecordingPlatform local;
        setPlatform(&local);
        QPointer<ScriptedSaveWindow> w = ChangedWindow(ScriptedSaveWindow::Outcome::RunsOutOfMemory);
        local.DialogAnswers = {MsgButton::Action};
        local.FileAnswers = {"/tmp/chosen.vantorel"};
        command(*w);
        ASSERT_FALSE(local.MessageTexts().empty()) << name;
        EXPECT_EQ(local.MessageTexts().back(), said) << name;
        EXPECT_TRUE(w->ListModified()) << name;
        w->Result = ScriptedSaveWindow::Outcome::Saved;
        local.DialogAnswers = {MsgButton::Alternate};
        EXPECT_TRUE(w->close()) << name;
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPlatform(&rec);
    }
}

TEST_F(WinCollectionTest, ACancelledOrFailedSaveKeepsTheWindowOpenWithItsChanges)
{
    enum class Step { DialogCancelled, WriteFails, WriteThrows };
    for (Step step : {Step::DialogCancelled, Step::WriteFails, Step::WriteThrows}) {
        RecordingPlatform local;
        setPlatform(&local);
        QPointer<ScriptedSaveWindow> w = ChangedWindow(step == Step::WriteThrows ? ScriptedSaveWindow::Outcome::Throws
                                                                                 : ScriptedSaveWindow::Outcome::Failed);
        local.DialogAnswers = {MsgButton::Action};
        if (step != Step::DialogCancelled)
            local.FileAnswers = {"/tmp/chosen.vantorel"};
        EXPECT_FALSE(w->close()) << static_cast<int>(step);
        EXPECT_TRUE(w->ListModified());
        EXPECT_TRUE(HasWindowMenuEntry(w));
        EXPECT_EQ(w->CollectionFile(), "/tmp/opened-from.vantorel");
        if (step == Step::DialogCancelled) {
            EXPECT_EQ(w->Saves, 0);
        } else {
            ASSERT_EQ(local.MessageTexts().size(), 2u);
            EXPECT_EQ(local.MessageTexts()[1],
                      step == Step::WriteThrows
                          ? "** Error ** The disk is full. Any file of that name was left as it was, and the "
                            "collection keeps its changes."
                          : "** Error ** The collection could not be saved.");
        }
        // The window can still be closed afterwards.
        local.DialogAnswers = {MsgButton::Alternate};
        EXPECT_TRUE(w->close());
        EXPECT_FALSE(HasWindowMenuEntry(w));
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setPlatform(&rec);
    }
}

namespace {
// A platform whose next message dialog fails.
class FailingDialogPlatform : public RecordingPlatform {
public:
    bool FailNext = true;
    MsgButton ShowMessageDialog(const MessageDialog& dialog) override
    {
        if (FailNext) {
            FailNext = false;
            throw std::runtime_error("no display");
        }
        return RecordingPlatform::ShowMessageDialog(dialog);
    }
};
} // namespace

TEST_F(WinCollectionTest, AFailureWhileClosingLeavesAWindowThatStillCloses)
{
    FailingDialogPlatform failing;
    setPlatform(&failing);
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(HasWindowMenuEntry(w));  // File Close can still find it
    EXPECT_TRUE(w->ListModified());
    ASSERT_FALSE(failing.MessageTexts().empty());
    EXPECT_EQ(failing.MessageTexts().back().rfind("** Error ** ", 0), 0u);

    failing.DialogAnswers = {MsgButton::Alternate};
    application->CloseThisWindow(w);
    EXPECT_FALSE(HasWindowMenuEntry(w));
    EXPECT_TRUE(w.isNull() || !w->isVisible());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setPlatform(&rec);
}

TEST_F(WinCollectionTest, FileCloseWithCancelKeepsWindowAndEntry)
{
    QPointer<WinCollection> w = new WinCollection;
    AddEntry(w);
    w->AddSpecimen(NamedSpecimen("A"));
    rec.DialogAnswers = {MsgButton::Cancel};
    application->CloseThisWindow(w);
    ASSERT_FALSE(w.isNull());
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(HasWindowMenuEntry(w));
}

// --- Editing specimen information ---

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
    w.LstId->selectionModel()->select(w.ListModel()->index(2, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w.FldMaterial->setText("paper A");  // as shown for the first specimen

    auto leave = [&](QWidget* field, const QString& typed) {
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        if (!typed.isNull())
            static_cast<QLineEdit*>(field)->setText(typed);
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

// --- The specimen list ---

TEST_F(WinCollectionTest, ListSortsByTextOrByNumberAndKeepsEachRowsIndex)
{
    WinCollection w;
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

TEST_F(WinCollectionTest, TenThousandSpecimensFillTheListQuickly)
{
    WinCollection w;
    std::vector<std::shared_ptr<Specimen>> made;
    for (int i = 0; i < 10000; ++i)
        made.push_back(NamedSpecimen("S" + std::to_string(i)));
    QElapsedTimer timer;
    timer.start();
    for (auto& s : made)
        w.AddSpecimen(std::move(s));
    const qint64 filled = timer.elapsed();
    w.LstId->scrollToBottom();
    QApplication::processEvents();
    EXPECT_EQ(w.ListModel()->rowCount(), 10000);
    EXPECT_EQ(w.ListModel()->SpecIndex(9999), 9999);
    EXPECT_LT(timer.elapsed(), 5000);
    std::printf("filled in %lld ms, shown in %lld ms\n", static_cast<long long>(filled),
                static_cast<long long>(timer.elapsed()));
}
