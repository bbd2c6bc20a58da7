#include "preferences/WinPreferences.h"

#include "app/App.h"
#include "app/FileTypes.h"
#include "settings/Preferences.h"
#include "colour/RgbSpaces.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"
#include "collection/ViewConditions.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "preferences/PRxxxWhiteReference.h"
#include "preferences/PreferencesRules.h"

#include <QCloseEvent>
#include <QImage>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

namespace {

QPointer<WinPreferences> gInstance;

struct CheckSetting {
    int Tab;
    const char* Control;
    bool AppState::*Setting;
};

struct ThresholdSetting {
    const char* Control;
    double AppState::*Setting;
};

const CheckSetting kChecks[] = {
    {0, "ChkEmisSpectrum", &AppState::ShowEmisSpectrum},
    {0, "ChkEmisCIEXYZ", &AppState::ShowEmisCIEXYZ},
    {0, "ChkEmisCIELAB", &AppState::ShowEmisCIELAB},
    {0, "ChkEmisCIELUV", &AppState::ShowEmisCIELUV},
    {0, "ChkEmisCIECAM02", &AppState::ShowEmisCIECAM02},
    {0, "ChkEmisDomPurity", &AppState::ShowEmisDomPurity},
    {0, "ChkEmisCIEUCS", &AppState::ShowEmisCIEUCS},
    {0, "ChkEmisRGB", &AppState::ShowEmisRGB},
    {0, "ChkEmisPhotometry", &AppState::ShowEmisPhotometry},
    {0, "ChkEmisRendering", &AppState::ShowEmisRendering},
    {1, "ChkMonSpectrum", &AppState::ShowMonSpectrum},
    {1, "ChkMonCIEXYZ", &AppState::ShowMonCIEXYZ},
    {1, "ChkMonCIELAB", &AppState::ShowMonCIELAB},
    {1, "ChkMonCIELUV", &AppState::ShowMonCIELUV},
    {1, "ChkMonCIECAM02", &AppState::ShowMonCIECAM02},
    {1, "ChkMonDomPurity", &AppState::ShowMonDomPurity},
    {1, "ChkMonCIEUCS", &AppState::ShowMonCIEUCS},
    {1, "ChkMonRGB", &AppState::ShowMonRGB},
    {1, "ChkMonPhotometry", &AppState::ShowMonPhotometry},
    {2, "ChkReflSpectrum", &AppState::ShowReflSpectrum},
    {2, "ChkReflCIEXYZ", &AppState::ShowReflCIEXYZ},
    {2, "ChkReflCIELAB", &AppState::ShowReflCIELAB},
    {2, "ChkReflCIELUV", &AppState::ShowReflCIELUV},
    {2, "ChkReflCIECAM02", &AppState::ShowReflCIECAM02},
    {2, "ChkReflDomPurity", &AppState::ShowReflDomPurity},
    {2, "ChkReflCIEUCS", &AppState::ShowReflCIEUCS},
    {2, "ChkReflRGB", &AppState::ShowReflRGB},
    {2, "ChkReflIndices", &AppState::ShowReflIndices},
    {2, "ChkReflStatusV", &AppState::ShowReflStatusV},
    {2, "ChkReflStatusISO1", &AppState::ShowReflStatusISO1},
    {2, "ChkReflStatusISO2", &AppState::ShowReflStatusISO2},
    {2, "ChkReflStatusA", &AppState::ShowReflStatusA},
    {2, "ChkReflStatusE", &AppState::ShowReflStatusE},
    {2, "ChkReflStatusI", &AppState::ShowReflStatusI},
    {2, "ChkReflStatusT", &AppState::ShowReflStatusT},
    {3, "ChkTransSpectrum", &AppState::ShowTransSpectrum},
    {3, "ChkTransCIEXYZ", &AppState::ShowTransCIEXYZ},
    {3, "ChkTransCIELAB", &AppState::ShowTransCIELAB},
    {3, "ChkTransCIELUV", &AppState::ShowTransCIELUV},
    {3, "ChkTransCIECAM02", &AppState::ShowTransCIECAM02},
    {3, "ChkTransDomPurity", &AppState::ShowTransDomPurity},
    {3, "ChkTransCIEUCS", &AppState::ShowTransCIEUCS},
    {3, "ChkTransRGB", &AppState::ShowTransRGB},
    {3, "ChkTransIndices", &AppState::ShowTransIndices},
    {3, "ChkTransStatusV", &AppState::ShowTransStatusV},
    {3, "ChkTransStatusA", &AppState::ShowTransStatusA},
    {3, "ChkTransStatusM", &AppState::ShowTransStatusM},
};

const ThresholdSetting kThresholds[] = {
    {"FldThreshdEab", &AppState::DiffThreshdEab},
    {"FldThreshdECMC", &AppState::DiffThreshdECMC},
    {"FldThreshdE94", &AppState::DiffThreshdE94},
    {"FldThreshdE2000", &AppState::DiffThreshdE2000},
    {"FldThreshdXt", &AppState::DiffThreshdXt},
    {"FldThreshdYt", &AppState::DiffThreshdYt},
    {"FldThreshdZt", &AppState::DiffThreshdZt},
    {"FldThreshdxc", &AppState::DiffThreshdxc},
    {"FldThreshdyc", &AppState::DiffThreshdyc},
    {"FldThreshdLstar", &AppState::DiffThreshdLstar},
    {"FldThreshdastar", &AppState::DiffThreshdastar},
    {"FldThreshdbstar", &AppState::DiffThreshdbstar},
    {"FldThreshdCstarab", &AppState::DiffThreshdCstarab},
    {"FldThreshdhab", &AppState::DiffThreshdhab},
    {"FldThreshdEC", &AppState::DiffThreshdEC},
    {"FldThreshdustar", &AppState::DiffThreshdustar},
    {"FldThreshdvstar", &AppState::DiffThreshdvstar},
    {"FldThreshdCstaruv", &AppState::DiffThreshdCstaruv},
    {"FldThreshdhuv", &AppState::DiffThreshdhuv},
    {"FldThreshdsuv", &AppState::DiffThreshdsuv},
    {"FldThreshdJCIE", &AppState::DiffThreshdJCIE},
    {"FldThreshdCCIE", &AppState::DiffThreshdCCIE},
    {"FldThreshdhCIE", &AppState::DiffThreshdHCIE},
    {"FldThreshdacCIE", &AppState::DiffThreshdacCIE},
    {"FldThreshdbcCIE", &AppState::DiffThreshdbcCIE},
    {"FldThreshdlux", &AppState::DiffThreshdlux},
    {"FldThreshdcd", &AppState::DiffThreshdcd},
    {"FldThreshdCCT", &AppState::DiffThreshdCCT},
    {"FldThreshdStatV", &AppState::DiffThreshdVdens},
    {"FldThreshdISO1", &AppState::DiffThreshdISO1},
    {"FldThreshdISO2", &AppState::DiffThreshdISO2},
    {"FldThreshdStatAR", &AppState::DiffThreshdAdensR},
    {"FldThreshdStatAG", &AppState::DiffThreshdAdensG},
    {"FldThreshdStatAB", &AppState::DiffThreshdAdensB},
    {"FldThreshdStatER", &AppState::DiffThreshdEdensR},
    {"FldThreshdStatEG", &AppState::DiffThreshdEdensG},
    {"FldThreshdStatEB", &AppState::DiffThreshdEdensB},
    {"FldThreshdStatIR", &AppState::DiffThreshdIdensR},
    {"FldThreshdStatIG", &AppState::DiffThreshdIdensG},
    {"FldThreshdStatIB", &AppState::DiffThreshdIdensB},
    {"FldThreshdStatMR", &AppState::DiffThreshdMdensR},
    {"FldThreshdStatMG", &AppState::DiffThreshdMdensG},
    {"FldThreshdStatMB", &AppState::DiffThreshdMdensB},
    {"FldThreshdStatTR", &AppState::DiffThreshdTdensR},
    {"FldThreshdStatTG", &AppState::DiffThreshdTdensG},
    {"FldThreshdStatTB", &AppState::DiffThreshdTdensB},
};

// The settings every step reads and writes; a missing application object is
// the nil-object error of the open event.
App& State()
{
    App* a = app();
    if (!a)
        throw std::runtime_error("no application object");
    return *a;
}

std::string Text(const QLineEdit* f) { return f->text().toStdString(); }
QString QText(const std::string& s) { return QString::fromStdString(s); }

// The default number-to-text form: as many decimals as the number needs.
QString NumberText(double v) { return QText(Format(v, "-0.##########")); }

// Selects a popup row only where the popup has it: a stored code out of
// range leaves the design row.
void SelectRow(QComboBox* c, int64_t row)
{
    if (row >= 0 && row < c->count())
        c->setCurrentIndex(static_cast<int>(row));
}

Color SwatchOf(const ColorSelector* c) { return c->RctColor()->FillColor; }
void SetSwatch(ColorSelector* c, Color color) { c->RctColor()->SetFillColor(color); }

// A size or width field taken back as the number it holds, cut toward zero;
// only the field handlers keep the bounds.
void StoreWhole(const QLineEdit* f, int64_t& setting)
{
    setting = TruncateToInt64(ValLocal(Text(f)));
}

// A weight or threshold typed into a field; a number the handler refuses
// leaves the setting as it was.
void StoreNumber(const QLineEdit* f, double& setting, bool positive)
{
    const double v = ValLocal(Text(f));
    if (!std::isfinite(v) || (positive ? v <= 0.0 : v < 0.0))
        return;
    setting = v;
}

} // namespace

WinPreferences* WinPreferences::Instance()
{
    if (!gInstance) {
        gInstance = new WinPreferences;
        gInstance->Event_Open();
    }
    return gInstance.data();
}

WinPreferences* WinPreferences::Existing() { return gInstance.data(); }

WinPreferences::WinPreferences() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinPreferences"));
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinPreferences::SegmentedControl1_Action(int index)
{
    if (index >= 0 && index < PnlPrefs()->count())
        PnlPrefs()->setCurrentIndex(index);
}

// ---------------------------------------------------------------- opening

void WinPreferences::Event_Open()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        const auto left = static_cast<int>(std::trunc((area.width() - 820) / 2.0));
        const auto top = static_cast<int>(std::trunc((area.height() - 629) / 2.0));
        move(left, top);
    }
    try {
        OpenCollectionDefaults();
        OpenCollectionGraph();
        OpenItemsToDisplay();
        OpenGraph2D();
        OpenDifference();
        OpenThresholds();
        OpenSearch();
        OpenMiscellaneousAndReports();
        openComplete_ = true;
    } catch (const std::exception&) {
        platform().MsgBox("There is a problem initializing the Preference window.");
    }
}

void WinPreferences::OpenCollectionDefaults()
{
    App& s = State();
    SelectRow(PopDefObs(), s.CollObserver);
    SelectRow(PopDefIllum(), s.CollIlluminant);
    ChkLinkRGBToIlluminant()->setChecked(s.LinkRGBToIlluminant);
    const std::vector<std::string> names =
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked());
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ",") + n;
    InitRGBSpace(list);
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(names[i], s.grgbname)) {
            PopRGBSpace()->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

void WinPreferences::OpenCollectionGraph()
{
    App& s = State();
    SelectRow(PopCollYAxisScaling(), s.CollSpecYAxisScaling);
    if (s.CollSpecRTScale == "0-1")
        RdoCollScale1()->setChecked(true);
    else
        RdoCollScale100()->setChecked(true);
    FldCollLogScaleMin()->setText(QText(Format(s.CollSpecLogScaleMin, "0.0####")));
    SelectRow(PopCollEmisLightScale(), s.CollSpecScaleEmissiveLight);
    ChkCollShowGrid()->setChecked(s.CollSpecShowGridH);
    SetSwatch(CSelCollGrid(), s.CollSpecGridLineColor);
    FldCollLineWidth()->setText(QText(Format(static_cast<double>(s.CollSpecLineWidth), "##")));
    if (s.CollSpecDrawWithSpecimenColor)
        RdoCollLineSpecimen()->setChecked(true);
    SetSwatch(CSelCollLine(), s.CollSpecLineColor);
    SetSwatch(CSelCollBackground(), s.CollSpecBackgroundColor);
    ChkDataDisplay()->setChecked(!s.CollSpecDrawWithOriginalData);
    SelectRow(PopCollLightUnits(), s.CollLightUnits);
    SelectRow(PopCollMonitorUnits(), s.CollMonitorUnits);
    SldCollLa()->setValue(static_cast<int>(std::clamp(std::trunc(s.CollLuminanceAmbient), 1.0, 1000.0)));
    FldCIECAM02La()->setText(NumberText(s.CollLuminanceAmbient));
    PopCollViewCond()->setCurrentIndex(PreferencesRules::SurroundRowForF(s.CollDegreeOfAdapt));
    // The row shown is the surround in use, also when selecting it changed nothing.
    PopCollViewCond_Change();
}

void WinPreferences::OpenItemsToDisplay()
{
    App& s = State();
    for (const CheckSetting& c : kChecks)
        Control<QCheckBox>(c.Control)->setChecked(s.*c.Setting);
}

void WinPreferences::OpenGraph2D()
{
    App& s = State();
    SelectRow(PopHAxis(), s.Graph2DHAxis);
    SelectRow(PopVAxis(), s.Graph2DVAxis);
    ChkGraph2DShowGrid()->setChecked(s.Graph2DShowGridH);
    SetSwatch(CSelGraph2DGrid(), s.Graph2DGridLineColor);
    SetSwatch(CSelGraph2DAxes(), s.Graph2DAxesLineColor);
    SetSwatch(CSelGraph2DBackground(), s.Graph2DBackgroundColor);
    // Exclusive radio buttons are switched off by switching the other one on.
    (s.Graph2DDrawWithGroupAttributes ? RdoMarker() : RdoSpecimen1())->setChecked(true);
    SetSwatch(CSelMarker(), s.Graph2DMarkerColor);
    FldMarkerSize()->setText(QString::number(s.Graph2DMarkerSize));
    SetSwatch(CSelMarkerOutline(), s.Graph2DMarkerOutlineColor);
    ChkConnect()->setChecked(s.Graph2DConnectPoints);
    ChkJoin()->setChecked(s.Graph2DJoinEnds);
    SetSwatch(CSelConnect(), s.Graph2DConnectLineColor);
    FldConnectLineWidth()->setText(QString::number(s.Graph2DConnectLineWidth));
    SetSwatch(CSelPair(), s.Graph2DPairLineColor);
    FldPairLineWidth()->setText(QString::number(s.Graph2DPairLineWidth));
    ChkArrowHeads()->setChecked(s.Graph2DShowArrows);
    FldArrowLength()->setText(QString::number(s.Graph2DArrowLength));
    FldArrowWidth()->setText(QString::number(s.Graph2DArrowWidth));
    ChkShowLocus()->setChecked(s.Graph2DShowLocus);
    SelectRow(PopLocus(), s.Graph2DLocusType);
    SetSwatch(CSelLocus(), s.Graph2DLocusColor);
    FldLocusLineWidth()->setText(QString::number(s.Graph2DLocusLineWidth));
}

void WinPreferences::OpenDifference()
{
    App& s = State();
    ChkDiffShowGrid()->setChecked(s.DiffSpecShowGridH);
    SetSwatch(CSelDiffGrid(), s.DiffSpecGridLineColor);
    SetSwatch(CSelDiffAxesColor(), s.DiffSpecAxesLineColor);
    SetSwatch(CSelDiffBackground(), s.DiffSpecBackgroundColor);
    SetSwatch(CSelDiffLine(), s.DiffSpecLineColor);
    FldDiffLineWidth()->setText(QString::number(s.DiffSpecLineWidth));
    SetSwatch(CSelDiffChartSurround(), s.DiffChartSurroundColor);
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    for (std::size_t k = 0; k < 4; ++k)
        zones[k]->setText(NumberText(s.DiffZoneValues.at(k)));
    SelectRow(PopDiffObserver(), s.DiffObserver);
    SelectRow(PopDiffIlluminant(), s.DiffIlluminant);
    SldDiffLa()->setValue(static_cast<int>(std::clamp(std::trunc(s.DiffLuminanceAmbient), 1.0, 1000.0)));
    FldDiffCIECAM02La()->setText(NumberText(s.DiffLuminanceAmbient));
    PopDiffViewCond()->setCurrentIndex(PreferencesRules::SurroundRowForF(s.DiffDegreeOfAdapt));
    PopDiffViewCond_Change();
    FldCMCl()->setText(NumberText(s.DiffCMCl));
    FldCMCc()->setText(NumberText(s.DiffCMCc));
    Fld1994kL()->setText(NumberText(s.DiffkL94));
    Fld1994kC()->setText(NumberText(s.DiffkC94));
    Fld1994kH()->setText(NumberText(s.DiffkH94));
    Fld2000kL()->setText(NumberText(s.DiffkL2000));
    Fld2000kC()->setText(NumberText(s.DiffkC2000));
    Fld2000kH()->setText(NumberText(s.DiffkH2000));
    for (int row = 0; row < PopPFMetric()->count(); ++row)
        if (EqualsIgnoringCase(PopPFMetric()->itemText(row).toStdString(), s.DiffPassFailMetric)) {
            PopPFMetric()->setCurrentIndex(row);
            break;
        }
}

void WinPreferences::OpenThresholds()
{
    App& s = State();
    for (const ThresholdSetting& t : kThresholds)
        Control<QLineEdit>(t.Control)->setText(NumberText(s.*t.Setting));
}

void WinPreferences::OpenSearch()
{
    App& s = State();
    SldSearchTolerance()->setValue(static_cast<int>(std::trunc(s.SearchTolerance * 100.0)));
    FldSearchTolerance()->setText(NumberText(s.SearchTolerance));
    SetSwatch(CSelSearchGraphLineColor(), s.SearchSpecLineColor);
    SetSwatch(CSelSearchSpecBackgroundColor(), s.SearchSpecBackgroundColor);
    ChkSearchShowGrid()->setChecked(s.SearchSpecShowGridH);
    SetSwatch(CSelSearchSpecGridColor(), s.SearchSpecGridLineColor);
    FldSearchLineWidth()->setText(QString::number(s.SearchSpecLineWidth));
}

void WinPreferences::OpenMiscellaneousAndReports()
{
    App& s = State();
    if (s.PR_RefSpecDefined) {
        if (!s.PR_RefSpecimen)
            throw std::runtime_error("no white reference");
        TxtPRxxxWhiteReference()->setText(QText(s.PR_RefSpecimen->Id1));
    }
    FldLightThreshold()->setText(NumberText(s.LightThreshold));
    for (int row = 0; row < PopRGBMonitor()->count(); ++row)
        if (EqualsIgnoringCase(PopRGBMonitor()->itemText(row).toStdString(), s.MonRGBName)) {
            PopRGBMonitor()->setCurrentIndex(row);
            break;
        }
    FldGamma()->setText(NumberText(1.0 / s.MonInvGamma));
    QLineEdit* fields[8] = {FldWx(), FldWy(), FldRx(), FldRy(), FldGx(), FldGy(), FldBx(), FldBy()};
    for (std::size_t i = 0; i < 8; ++i)
        fields[i]->setText(QText(Format(s.MonPrimaries.at(i), "0.0000")));
    ChkPDFReportLogoImage()->setChecked(s.PDFReportUseLogo);
    LblPDFReportLogoFile()->setText(QText(s.PDFReportLogoFile.string()));
}

// ---------------------------------------------------------------- closing

void WinPreferences::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        closed_ = true;
        try {
            Event_Close();
        } catch (const std::exception&) {
            // What moved before the error stays; the file keeps its old content.
        }
    }
    AppWindow::closeEvent(event);
}

void WinPreferences::Event_Close()
{
    // Controls an early-stopped opening never filled hold design values, not settings.
    if (!openComplete_)
        return;
    App& s = State();
    s.MonRGBChanged = !EqualsIgnoringCase(s.MonRGBName, PopRGBMonitor()->currentText().toStdString());
    CloseCollectionDefaults();
    if (!CloseMonitorSpace())
        s.MonRGBChanged = false;
    s.CollObserver = PopDefObs()->currentIndex();
    s.CollIlluminant = PopDefIllum()->currentIndex();
    const double t = ValLocal(Text(FldLightThreshold()));
    s.LightThreshold = t;
    if (s.RelSpecDefined)
        s.RelSpecimenThreshold = s.RelSpecimenAverage * t;
    CloseCollectionGraph();
    CloseItemsToDisplay();
    CloseGraph2D();
    CloseDifference();
    CloseThresholds();
    CloseSearch();
    if (!s.PR_RefSpecimen)
        throw std::runtime_error("no white reference");
    s.PR_RefSpecimen->Id1 = TxtPRxxxWhiteReference()->text().toStdString();
    s.Save_Preferences();
}

void WinPreferences::CloseCollectionDefaults()
{
    App& s = State();
    const std::string name = PopRGBSpace()->currentText().toStdString();
    Array2D<double> m(3, 3);
    double g = 0;
    ColorModule::CreateXYZtoRGBMatrix(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, m, g);
    s.grgbname = name;
    Preferences::CopyInto(s.gXYZtoRGB, m);
    s.ginvgamma = g;
    s.gcompand = Preferences::CompandOf(name);
}

bool WinPreferences::CloseMonitorSpace()
{
    App& s = State();
    QLineEdit* fields[8] = {FldWx(), FldWy(), FldRx(), FldRy(), FldGx(), FldGy(), FldBx(), FldBy()};
    std::array<double, 8> p{};
    for (std::size_t i = 0; i < 8; ++i)
        p[i] = ValLocal(Text(fields[i]));
    const std::string message = PreferencesRules::StoreMonitorSpace(s, PopRGBMonitor()->currentText().toStdString(), p,
                                                                    ValLocal(Text(FldGamma())));
    if (message.empty())
        return true;
    platform().MsgBox(message + " The monitor RGB space was not changed.");
    return false;
}

void WinPreferences::CloseCollectionGraph()
{
    App& s = State();
    if (RdoCollScale1()->isChecked()) {
        s.CollSpecRTScale = "0-1";
        s.CollSpecRTScaleFactor = 1.0;
    } else {
        s.CollSpecRTScale = "0-100";
        s.CollSpecRTScaleFactor = 100.0;
    }
    const double n = ValLocal(Text(FldCollLogScaleMin()));
    if (n >= 0.00001 && n <= 1.0)
        s.CollSpecLogScaleMin = n;
    s.CollSpecShowGridH = ChkCollShowGrid()->isChecked();
    s.CollSpecShowGridV = s.CollSpecShowGridH;
    s.CollSpecGridLineColor = SwatchOf(CSelCollGrid());
    s.CollSpecLineWidth = LineWidthFromText(Text(FldCollLineWidth()));
    if (RdoCollLine()->isChecked()) {
        s.CollSpecDrawWithSpecimenColor = false;
        s.CollSpecLineColor = SwatchOf(CSelCollLine());
    } else {
        s.CollSpecDrawWithSpecimenColor = true;
    }
    s.CollSpecDrawWithSpectralBackground = false;
    s.CollSpecBackgroundColor = SwatchOf(CSelCollBackground());
}

void WinPreferences::CloseItemsToDisplay()
{
    App& s = State();
    for (const CheckSetting& c : kChecks)
        s.*c.Setting = Control<QCheckBox>(c.Control)->isChecked();
}

void WinPreferences::CloseGraph2D()
{
    App& s = State();
    s.Graph2DHAxis = PopHAxis()->currentIndex();
    s.Graph2DVAxis = PopVAxis()->currentIndex();
    s.Graph2DShowGridH = ChkGraph2DShowGrid()->isChecked();
    s.Graph2DGridLineColor = SwatchOf(CSelGraph2DGrid());
    s.Graph2DAxesLineColor = SwatchOf(CSelGraph2DAxes());
    s.Graph2DBackgroundColor = SwatchOf(CSelGraph2DBackground());
    s.Graph2DDrawWithGroupAttributes = RdoMarker()->isChecked();
    s.Graph2DMarkerColor = SwatchOf(CSelMarker());
    StoreWhole(FldMarkerSize(), s.Graph2DMarkerSize);
    s.Graph2DMarkerOutlineColor = SwatchOf(CSelMarkerOutline());
    s.Graph2DConnectPoints = ChkConnect()->isChecked();
    s.Graph2DJoinEnds = ChkJoin()->isChecked();
    s.Graph2DConnectLineColor = SwatchOf(CSelConnect());
    StoreWhole(FldConnectLineWidth(), s.Graph2DConnectLineWidth);
    s.Graph2DPairLineColor = SwatchOf(CSelPair());
    StoreWhole(FldPairLineWidth(), s.Graph2DPairLineWidth);
    s.Graph2DShowArrows = ChkArrowHeads()->isChecked();
    StoreWhole(FldArrowLength(), s.Graph2DArrowLength);
    StoreWhole(FldArrowWidth(), s.Graph2DArrowWidth);
    s.Graph2DShowLocus = ChkShowLocus()->isChecked();
    s.Graph2DLocusType = PopLocus()->currentIndex();
    s.Graph2DLocusColor = SwatchOf(CSelLocus());
    StoreWhole(FldLocusLineWidth(), s.Graph2DLocusLineWidth);
}

void WinPreferences::CloseDifference()
{
    App& s = State();
    s.DiffSpecShowGridH = ChkDiffShowGrid()->isChecked();
    s.DiffSpecGridLineColor = SwatchOf(CSelDiffGrid());
    s.DiffSpecAxesLineColor = SwatchOf(CSelDiffAxesColor());
    s.DiffSpecBackgroundColor = SwatchOf(CSelDiffBackground());
    s.DiffSpecLineColor = SwatchOf(CSelDiffLine());
    s.DiffSpecLineWidth = LineWidthFromText(Text(FldDiffLineWidth()));
    s.DiffChartSurroundColor = SwatchOf(CSelDiffChartSurround());
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    for (std::size_t k = 0; k < 4; ++k)
        s.DiffZoneValues.at(k) = ValLocal(Text(zones[k]));
    s.DiffObserver = PopDiffObserver()->currentIndex();
    s.DiffIlluminant = PopDiffIlluminant()->currentIndex();
    s.DiffLuminanceAmbient = SldDiffLa()->value();
    if (auto la = PreferencesRules::PositiveLa(Text(FldDiffCIECAM02La())))
        s.DiffLuminanceAmbient = *la;
    SurroundFactors f{};
    if (SurroundForRow(PopDiffViewCond()->currentText().toStdString(), f))
        s.DiffDegreeOfAdapt = f.F;
    StoreNumber(FldCMCl(), s.DiffCMCl, true);
    StoreNumber(FldCMCc(), s.DiffCMCc, true);
    StoreNumber(Fld1994kL(), s.DiffkL94, true);
    StoreNumber(Fld1994kC(), s.DiffkC94, true);
    StoreNumber(Fld1994kH(), s.DiffkH94, true);
    StoreNumber(Fld2000kL(), s.DiffkL2000, true);
    StoreNumber(Fld2000kC(), s.DiffkC2000, true);
    StoreNumber(Fld2000kH(), s.DiffkH2000, true);
    if (PopPFMetric()->currentIndex() >= 0)
        s.DiffPassFailMetric = PopPFMetric()->currentText().toStdString();
}

void WinPreferences::CloseThresholds()
{
    App& s = State();
    for (const ThresholdSetting& t : kThresholds)
        StoreNumber(Control<QLineEdit>(t.Control), s.*t.Setting, false);
}

void WinPreferences::CloseSearch()
{
    App& s = State();
    // The tolerance field takes no typing: the slider's handler keeps the setting.
    s.SearchSpecLineColor = SwatchOf(CSelSearchGraphLineColor());
    s.SearchSpecBackgroundColor = SwatchOf(CSelSearchSpecBackgroundColor());
    s.SearchSpecShowGridH = ChkSearchShowGrid()->isChecked();
    s.SearchSpecShowGridV = s.SearchSpecShowGridH;
    s.SearchSpecGridLineColor = SwatchOf(CSelSearchSpecGridColor());
    StoreWhole(FldSearchLineWidth(), s.SearchSpecLineWidth);
}

// ---------------------------------------------------------------- handlers

bool WinPreferences::PickColor(ColorSelector* selector, const char* prompt, Color& setting)
{
    Color c = SwatchOf(selector);
    platform().SelectColor(c, prompt);
    SetSwatch(selector, c);
    setting = c;
    return true;
}

void WinPreferences::PopCollYAxisScaling_Change() { State().CollSpecYAxisScaling = PopCollYAxisScaling()->currentIndex(); }

void WinPreferences::RdoCollScale1_Action()
{
    if (!RdoCollScale1()->isChecked())
        return;
    State().CollSpecRTScale = "0-1";
    State().CollSpecRTScaleFactor = 1.0;
}

void WinPreferences::RdoCollScale100_Action()
{
    if (!RdoCollScale100()->isChecked())
        return;
    State().CollSpecRTScale = "0-100%";
    State().CollSpecRTScaleFactor = 100.0;
}

void WinPreferences::FldCollLogScaleMin_LostFocus()
{
    const double n = ValLocal(Text(FldCollLogScaleMin()));
    if (n >= 0.00001 && n <= 1.0) {
        State().CollSpecLogScaleMin = n;
        return;
    }
    platform().Beep();
    platform().MsgBox("The value must be a number between 0.00001 and 1.0, inclusive.");
}

void WinPreferences::ChkCollShowGrid_Action()
{
    State().CollSpecShowGridH = ChkCollShowGrid()->isChecked();
    State().CollSpecShowGridV = ChkCollShowGrid()->isChecked();
}

void WinPreferences::ChkDataDisplay_Action() { State().CollSpecDrawWithOriginalData = !ChkDataDisplay()->isChecked(); }

void WinPreferences::PopCollEmisLightScale_Change()
{
    const int row = PopCollEmisLightScale()->currentIndex();
    if (row >= 0)
        State().CollSpecScaleEmissiveLight = row;
}

void WinPreferences::RdoCollLineSpecimen_Action() { State().CollSpecDrawWithSpecimenColor = true; }

void WinPreferences::RdoCollLine_Action()
{
    State().CollSpecLineColor = SwatchOf(CSelCollLine());
    State().CollSpecDrawWithSpecimenColor = false;
}

void WinPreferences::FldCollLineWidth_TextChange() { State().CollSpecLineWidth = LineWidthFromText(Text(FldCollLineWidth())); }
void WinPreferences::UpDownArrows4_Up() { FldCollLineWidth()->setText(QText(LineWidthStep(Text(FldCollLineWidth()), true))); }
void WinPreferences::UpDownArrows4_Down() { FldCollLineWidth()->setText(QText(LineWidthStep(Text(FldCollLineWidth()), false))); }

bool WinPreferences::CSelCollGrid_MouseDown() { return PickColor(CSelCollGrid(), "Select the grid color", State().CollSpecGridLineColor); }
bool WinPreferences::CSelCollLine_MouseDown() { return PickColor(CSelCollLine(), "Select the line color", State().CollSpecLineColor); }
bool WinPreferences::CSelCollBackground_MouseDown()
{
    return PickColor(CSelCollBackground(), "Select the background color", State().CollSpecBackgroundColor);
}

void WinPreferences::InitRGBSpace(const std::string& list)
{
    QComboBox* pop = PopRGBSpace();
    pop->clear();
    pop->addItems(QText(list).split(QLatin1Char(',')));
    pop->setCurrentIndex(0);
}

namespace {
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ",") + n;
    return list;
}
} // namespace

void WinPreferences::PopDefIllum_Change()
{
    InitRGBSpace(JoinNames(
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked())));
}

void WinPreferences::PopDefObs_Change() { State().CollObserver = PopDefObs()->currentIndex(); }

void WinPreferences::ChkLinkRGBToIlluminant_Action()
{
    State().LinkRGBToIlluminant = ChkLinkRGBToIlluminant()->isChecked();
    const std::string previous = PopRGBSpace()->currentText().toStdString();
    const std::vector<std::string> names =
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked());
    InitRGBSpace(JoinNames(names));
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(names[i], previous)) {
            PopRGBSpace()->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

void WinPreferences::SldCollLa_ValueChanged()
{
    const int v = SldCollLa()->value();
    FldCIECAM02La()->setText(QString::number(v));
    State().CollLuminanceAmbient = v;
}

void WinPreferences::FldCIECAM02La_LostFocus()
{
    const auto la = PreferencesRules::PositiveLa(Text(FldCIECAM02La()));
    if (!la) {
        platform().Beep();
        platform().MsgBox("The adapting luminance La must be greater than 0.");
        FldCIECAM02La()->setText(NumberText(State().CollLuminanceAmbient));
        return;
    }
    State().CollLuminanceAmbient = *la;
    // Moving the slider writes its whole number back; a slider that stays keeps the typed value.
    SldCollLa()->setValue(static_cast<int>(std::clamp(std::round(*la), 1.0, 1000.0)));
}

void WinPreferences::PopCollLightUnits_Change() { State().CollLightUnits = PopCollLightUnits()->currentIndex(); }
void WinPreferences::PopCollMonitorUnits_Change() { State().CollMonitorUnits = PopCollMonitorUnits()->currentIndex(); }

void WinPreferences::PopCollViewCond_Change()
{
    SurroundFactors f{};
    if (!SurroundForRow(PopCollViewCond()->currentText().toStdString(), f))
        return;
    State().CollCcoef = f.c;
    State().CollChromInductFactor = f.Nc;
    State().CollDegreeOfAdapt = f.F;
}

void WinPreferences::SetTabChecks(int tab, bool ticked)
{
    for (const CheckSetting& c : kChecks)
        if (c.Tab == tab)
            Control<QCheckBox>(c.Control)->setChecked(ticked);
}

void WinPreferences::PopRGBMonitor_Change()
{
    const RGBSpaceParams* space = FindRGBSpace(PopRGBMonitor()->currentText().toStdString());
    if (!space)
        return; // "Custom" starts from the values on show
    const double values[8] = {space->xw, space->yw, space->xr, space->yr, space->xg, space->yg, space->xb, space->yb};
    QLineEdit* fields[8] = {FldWx(), FldWy(), FldRx(), FldRy(), FldGx(), FldGy(), FldBx(), FldBy()};
    for (std::size_t i = 0; i < 8; ++i)
        fields[i]->setText(QText(Format(values[i], "0.0000")));
    FldGamma()->setText(QText(Format(space->gamma, "0.0000")));
}

void WinPreferences::ChkPDFReportLogoImage_Action()
{
    State().PDFReportUseLogo = ChkPDFReportLogoImage()->isChecked();
    BtnOpenLogoFile()->setEnabled(ChkPDFReportLogoImage()->isChecked());
}

void WinPreferences::SldSearchTolerance_ValueChanged()
{
    State().SearchTolerance = SldSearchTolerance()->value() / 100.0;
    FldSearchTolerance()->setText(NumberText(State().SearchTolerance));
}

void WinPreferences::SldDiffLa_ValueChanged()
{
    const int v = SldDiffLa()->value();
    FldDiffCIECAM02La()->setText(QString::number(v));
    State().DiffLuminanceAmbient = v;
}

void WinPreferences::PopDiffViewCond_Change()
{
    SurroundFactors f{};
    if (!SurroundForRow(PopDiffViewCond()->currentText().toStdString(), f))
        return;
    State().DiffCcoef = f.c;
    State().DiffChromInductFactor = f.Nc;
    State().DiffDegreeOfAdapt = f.F;
}

void WinPreferences::ChkDiffShowGrid_Action()
{
    State().DiffSpecShowGridH = ChkDiffShowGrid()->isChecked();
    State().DiffSpecShowGridV = ChkDiffShowGrid()->isChecked();
}

void WinPreferences::FldDiffLineWidth_TextChange() { State().DiffSpecLineWidth = LineWidthFromText(Text(FldDiffLineWidth())); }

// ---------------------------------------------------------------- difference page

namespace {

// A refused entry beeps, says why and puts the accepted value back.
void Refuse(QLineEdit* field, const std::string& message, const QString& accepted)
{
    platform().Beep();
    platform().MsgBox(message);
    field->setText(accepted);
}

} // namespace

void WinPreferences::PopPFMetric_Change()
{
    if (PopPFMetric()->currentIndex() >= 0)
        State().DiffPassFailMetric = PopPFMetric()->currentText().toStdString();
}

void WinPreferences::FldThreshold_LostFocus(QLineEdit* field)
{
    for (const ThresholdSetting& t : kThresholds) {
        if (field->objectName() != QLatin1String(t.Control))
            continue;
        double& setting = State().*t.Setting;
        const double v = ValLocal(Text(field));
        if (!std::isfinite(v) || v < 0.0)
            return Refuse(field, "The threshold must be 0 or greater.", NumberText(setting));
        setting = v;
        return;
    }
}

void WinPreferences::FldZone_LostFocus(int k)
{
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    QLineEdit* field = zones[k];
    // Passing through a field changes nothing; only an edit is checked.
    if (!field->isModified())
        return;
    std::vector<double>& stored = State().DiffZoneValues;
    std::array<double, 4> limits{stored.at(0), stored.at(1), stored.at(2), stored.at(3)};
    const std::string message = PreferencesRules::PushZones(limits, k, ValLocal(Text(field)));
    if (!message.empty()) {
        platform().MsgBox(message);
        field->setText(QText(Format(stored.at(static_cast<std::size_t>(k)), "#0.00")));
        field->selectAll();
        return;
    }
    for (std::size_t j = 0; j < 4; ++j)
        if (limits[j] != stored[j] || static_cast<int>(j) == k) {
            stored[j] = limits[j];
            zones[j]->setText(QText(Format(limits[j], "#0.00")));
        }
}

bool WinPreferences::CSelDiffChartSurround_MouseDown()
{
    return PickColor(CSelDiffChartSurround(), "Select the surround color", State().DiffChartSurroundColor);
}
bool WinPreferences::CSelDiffGrid_MouseDown() { return PickColor(CSelDiffGrid(), "Select the grid color", State().DiffSpecGridLineColor); }
bool WinPreferences::CSelDiffAxesColor_MouseDown()
{
    return PickColor(CSelDiffAxesColor(), "Select the axes color", State().DiffSpecAxesLineColor);
}
bool WinPreferences::CSelDiffBackground_MouseDown()
{
    return PickColor(CSelDiffBackground(), "Select the background color", State().DiffSpecBackgroundColor);
}
bool WinPreferences::CSelDiffLine_MouseDown() { return PickColor(CSelDiffLine(), "Select the line color", State().DiffSpecLineColor); }
void WinPreferences::UpDownArrows2_Up() { FldDiffLineWidth()->setText(QText(LineWidthStep(Text(FldDiffLineWidth()), true))); }
void WinPreferences::UpDownArrows2_Down() { FldDiffLineWidth()->setText(QText(LineWidthStep(Text(FldDiffLineWidth()), false))); }
void WinPreferences::PopDiffObserver_Change() { State().DiffObserver = PopDiffObserver()->currentIndex(); }
void WinPreferences::PopDiffIlluminant_Change() { State().DiffIlluminant = PopDiffIlluminant()->currentIndex(); }

void WinPreferences::FldDiffCIECAM02La_LostFocus()
{
    const auto la = PreferencesRules::PositiveLa(Text(FldDiffCIECAM02La()));
    if (!la)
        return Refuse(FldDiffCIECAM02La(), "The adapting luminance La must be greater than 0.",
                      NumberText(State().DiffLuminanceAmbient));
    State().DiffLuminanceAmbient = *la;
    SldDiffLa()->setValue(static_cast<int>(std::clamp(std::round(*la), 1.0, 1000.0)));
}

void WinPreferences::FldWeight_LostFocus(QLineEdit* field)
{
    App& s = State();
    const std::pair<QLineEdit*, double*> weights[] = {
        {FldCMCl(), &s.DiffCMCl},     {FldCMCc(), &s.DiffCMCc},     {Fld1994kL(), &s.DiffkL94},
        {Fld1994kC(), &s.DiffkC94},   {Fld1994kH(), &s.DiffkH94},   {Fld2000kL(), &s.DiffkL2000},
        {Fld2000kC(), &s.DiffkC2000}, {Fld2000kH(), &s.DiffkH2000}};
    for (const auto& [f, setting] : weights) {
        if (f != field)
            continue;
        const double v = ValLocal(Text(field));
        if (!std::isfinite(v) || v <= 0.0)
            return Refuse(field, "The weighting factor must be greater than 0.", NumberText(*setting));
        *setting = v;
    }
}

// ---------------------------------------------------------------- search page

void WinPreferences::FldSearchLineWidth_TextChange() { State().SearchSpecLineWidth = LineWidthFromText(Text(FldSearchLineWidth())); }
void WinPreferences::UpDownArrows3_Up() { FldSearchLineWidth()->setText(QText(LineWidthStep(Text(FldSearchLineWidth()), true))); }
void WinPreferences::UpDownArrows3_Down() { FldSearchLineWidth()->setText(QText(LineWidthStep(Text(FldSearchLineWidth()), false))); }

void WinPreferences::ChkSearchShowGrid_Action()
{
    State().SearchSpecShowGridH = ChkSearchShowGrid()->isChecked();
    State().SearchSpecShowGridV = ChkSearchShowGrid()->isChecked();
}

bool WinPreferences::CSelSearchSpecBackgroundColor_MouseDown()
{
    return PickColor(CSelSearchSpecBackgroundColor(), "Select the background color", State().SearchSpecBackgroundColor);
}
bool WinPreferences::CSelSearchSpecGridColor_MouseDown()
{
    return PickColor(CSelSearchSpecGridColor(), "Select the grid color", State().SearchSpecGridLineColor);
}
bool WinPreferences::CSelSearchGraphLineColor_MouseDown()
{
    return PickColor(CSelSearchGraphLineColor(), "Select the line color", State().SearchSpecLineColor);
}

// ---------------------------------------------------------------- graph 2D page

void WinPreferences::PopHAxis_Change() { State().Graph2DHAxis = PopHAxis()->currentIndex(); }
void WinPreferences::PopVAxis_Change() { State().Graph2DVAxis = PopVAxis()->currentIndex(); }
void WinPreferences::PopLocus_Change() { State().Graph2DLocusType = PopLocus()->currentIndex(); }

void WinPreferences::ChkGraph2DShowGrid_Action()
{
    const bool on = ChkGraph2DShowGrid()->isChecked();
    State().Graph2DShowGridH = on;
    State().Graph2DShowGridV = on;
    State().Graph2DShowAxes = on;
}

void WinPreferences::ChkShowLocus_Action() { State().Graph2DShowLocus = ChkShowLocus()->isChecked(); }
void WinPreferences::ChkConnect_Action() { State().Graph2DConnectPoints = ChkConnect()->isChecked(); }
void WinPreferences::ChkJoin_Action() { State().Graph2DJoinEnds = ChkJoin()->isChecked(); }
void WinPreferences::ChkArrowHeads_Action() { State().Graph2DShowArrows = ChkArrowHeads()->isChecked(); }
void WinPreferences::RdoMarker_Action() { State().Graph2DDrawWithGroupAttributes = RdoMarker()->isChecked(); }
void WinPreferences::RdoSpecimen1_Action() { State().Graph2DDrawWithGroupAttributes = !RdoSpecimen1()->isChecked(); }

namespace {

// Each whole-number field of the Graph 2D page: its setting and the bounds its
// focus loss keeps; the arrows stop at 1 and at
// `ArrowHigh`.
struct GraphWhole {
    int64_t* Setting = nullptr;
    int64_t Low = 1;
    int64_t High = 99;
    int64_t ArrowHigh = 99;
};

GraphWhole GraphWholeOf(WinPreferences& w, App& s, const QLineEdit* field)
{
    if (field == w.FldLocusLineWidth())
        return {&s.Graph2DLocusLineWidth, 1, 9, 9};
    if (field == w.FldArrowWidth())
        return {&s.Graph2DArrowWidth};
    if (field == w.FldArrowLength())
        return {&s.Graph2DArrowLength};
    if (field == w.FldConnectLineWidth())
        return {&s.Graph2DConnectLineWidth};
    if (field == w.FldPairLineWidth())
        return {&s.Graph2DPairLineWidth};
    if (field == w.FldMarkerSize())
        return {&s.Graph2DMarkerSize};
    return {};
}

} // namespace

void WinPreferences::FldGraphWhole_LostFocus(QLineEdit* field)
{
    const GraphWhole g = GraphWholeOf(*this, State(), field);
    if (g.Setting)
        *g.Setting = PreferencesRules::WholeClamped(Text(field), g.Low, g.High);
}

void WinPreferences::GraphArrow(QLineEdit* field, bool up)
{
    const GraphWhole g = GraphWholeOf(*this, State(), field);
    const int64_t v = StepWhole(TruncateToInt64(ValLocal(Text(field))), up, 1, g.ArrowHigh);
    field->setText(QString::number(v));
    // The arrows store what they show: each bounds only the side it moves toward.
    if (g.Setting)
        *g.Setting = v;
}

// ---------------------------------------------------------------- miscellaneous and reports pages

void WinPreferences::FldMonitor_LostFocus(QLineEdit* field)
{
    App& s = State();
    double v = 0;
    const bool number = PreferencesRules::ReadMonitorNumber(Text(field), v);
    if (field == FldGamma()) {
        if (!number || v < 1e-9)
            return Refuse(field, "The gamma value must be greater than 0.0", NumberText(s.MonGamma));
        s.MonGamma = v;
        return;
    }
    QLineEdit* fields[8] = {FldWx(), FldWy(), FldRx(), FldRy(), FldGx(), FldGy(), FldBx(), FldBy()};
    for (std::size_t i = 0; i < 8; ++i) {
        if (fields[i] != field)
            continue;
        const QString accepted = QText(Format(s.MonPrimaries.at(i), "0.0000"));
        static constexpr const char* names[] = {"white", "red", "green", "blue"};
        if (!number)
            return Refuse(field, std::string("The ") + names[i / 2] + (i % 2 ? " y" : " x") + " value must be a number",
                          accepted);
        const std::string message =
            PreferencesRules::CheckChromaticity(static_cast<int>(i / 2), i % 2 == 1, v, s.MonPrimaries.at(i ^ 1));
        if (!message.empty())
            return Refuse(field, message, accepted);
        s.MonPrimaries[i] = v;
    }
}

void WinPreferences::FldLightThreshold_LostFocus()
{
    App& s = State();
    double t = ValLocal(Text(FldLightThreshold()));
    if (!std::isfinite(t) || t < 1e-9) {
        platform().Beep();
        platform().MsgBox("The Light Threshold Value was read as " + Format(t, "-0.##########") +
                          ". The value must be greater than 0.0, resetting to 0.0001");
        t = 0.0001;
        // The field shows what was stored, so closing cannot store the refused text.
        FldLightThreshold()->setText(NumberText(t));
    }
    s.LightThreshold = t;
    if (s.RelSpecDefined)
        s.RelSpecimenThreshold = s.RelSpecimenAverage * t;
}

void WinPreferences::BtnOpenPRxxxRef_Action()
{
    const std::string chosen = platform().OpenFileDialog("", FileTypeRegistry::DialogTypes(DocumentOpenFilter));
    if (chosen.empty())
        return;
    AppState& s = State();
    const std::string message = LoadPRxxxWhiteReference(chosen, s);
    if (!message.empty()) {
        platform().MsgBox(message);
        return;
    }
    TxtPRxxxWhiteReference()->setText(QText(s.PR_RefSpecimen->Id1));
}

void WinPreferences::BtnOpenLogoFile_Action()
{
    const std::string chosen = platform().OpenFileDialog("", FileTypeRegistry::DialogTypes(FileTypesImages::All()));
    if (chosen.empty())
        return; // cancelled: the previous file, picture and label stay
    const std::filesystem::path file(chosen);
    auto picture = std::make_shared<QImage>();
    if (!std::filesystem::exists(file) || !picture->load(QText(file.string())) || picture->isNull()) {
        platform().MsgBox("The report logo file has not been loaded.");
        return;
    }
    State().PDFReportLogoFile = file;
    State().PDFReportLogo = picture;
    LblPDFReportLogoFile()->setText(QText(file.filename().string()));
}
