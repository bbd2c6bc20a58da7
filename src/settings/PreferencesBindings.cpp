#include "settings/PreferencesBindings.h"

namespace {

using K = BindingKind;

PrefBinding Check(const char* control, bool AppState::*setting, bool AppState::*also = nullptr)
{
    return {control, K::Check, setting, true, also};
}

PrefBinding Item(int tab, const char* control, bool AppState::*setting)
{
    return {control, K::Check, setting, true, nullptr, tab};
}

PrefBinding Swatch(const char* control, Color AppState::*setting, const char* prompt)
{
    return {control, K::Swatch, setting, true, nullptr, -1, prompt};
}

PrefBinding Row(const char* control, int64_t AppState::*setting, bool closes)
{
    return {control, K::Row, setting, closes};
}

PrefBinding Whole(const char* control, int64_t AppState::*setting, int64_t high = 99)
{
    return {control, K::Whole, setting, true, nullptr, -1, nullptr, 1, high, high};
}

PrefBinding Number(const char* control, double AppState::*setting, K kind)
{
    return {control, kind, setting};
}

} // namespace

const std::vector<PrefBinding>& PreferencesBindings()
{
    static const std::vector<PrefBinding> bindings = {
        // Collection page: the spectral graph.
        Row("PopCollYAxisScaling", &AppState::CollSpecYAxisScaling, false),
        Row("PopCollEmisLightScale", &AppState::CollSpecScaleEmissiveLight, false),
        Check("ChkCollShowGrid", &AppState::CollSpecShowGridH, &AppState::CollSpecShowGridV),
        Swatch("CSelCollGrid", &AppState::CollSpecGridLineColor, "Select the grid color"),
        Swatch("CSelCollBackground", &AppState::CollSpecBackgroundColor, "Select the background color"),
        Row("PopCollLightUnits", &AppState::CollLightUnits, false),
        Row("PopCollMonitorUnits", &AppState::CollMonitorUnits, false),
        // Collection page: the items to display, tab by tab.
        Item(0, "ChkEmisSpectrum", &AppState::ShowEmisSpectrum),
        Item(0, "ChkEmisCIEXYZ", &AppState::ShowEmisCIEXYZ),
        Item(0, "ChkEmisCIELAB", &AppState::ShowEmisCIELAB),
        Item(0, "ChkEmisCIELUV", &AppState::ShowEmisCIELUV),
        Item(0, "ChkEmisCIECAM02", &AppState::ShowEmisCIECAM02),
        Item(0, "ChkEmisDomPurity", &AppState::ShowEmisDomPurity),
        Item(0, "ChkEmisCIEUCS", &AppState::ShowEmisCIEUCS),
        Item(0, "ChkEmisRGB", &AppState::ShowEmisRGB),
        Item(0, "ChkEmisPhotometry", &AppState::ShowEmisPhotometry),
        Item(0, "ChkEmisRendering", &AppState::ShowEmisRendering),
        Item(1, "ChkMonSpectrum", &AppState::ShowMonSpectrum),
        Item(1, "ChkMonCIEXYZ", &AppState::ShowMonCIEXYZ),
        Item(1, "ChkMonCIELAB", &AppState::ShowMonCIELAB),
        Item(1, "ChkMonCIELUV", &AppState::ShowMonCIELUV),
        Item(1, "ChkMonCIECAM02", &AppState::ShowMonCIECAM02),
        Item(1, "ChkMonDomPurity", &AppState::ShowMonDomPurity),
        Item(1, "ChkMonCIEUCS", &AppState::ShowMonCIEUCS),
        Item(1, "ChkMonRGB", &AppState::ShowMonRGB),
        Item(1, "ChkMonPhotometry", &AppState::ShowMonPhotometry),
        Item(2, "ChkReflSpectrum", &AppState::ShowReflSpectrum),
        Item(2, "ChkReflCIEXYZ", &AppState::ShowReflCIEXYZ),
        Item(2, "ChkReflCIELAB", &AppState::ShowReflCIELAB),
        Item(2, "ChkReflCIELUV", &AppState::ShowReflCIELUV),
        Item(2, "ChkReflCIECAM02", &AppState::ShowReflCIECAM02),
        Item(2, "ChkReflDomPurity", &AppState::ShowReflDomPurity),
        Item(2, "ChkReflCIEUCS", &AppState::ShowReflCIEUCS),
        Item(2, "ChkReflRGB", &AppState::ShowReflRGB),
        Item(2, "ChkReflIndices", &AppState::ShowReflIndices),
        Item(2, "ChkReflStatusV", &AppState::ShowReflStatusV),
        Item(2, "ChkReflStatusISO1", &AppState::ShowReflStatusISO1),
        Item(2, "ChkReflStatusISO2", &AppState::ShowReflStatusISO2),
        Item(2, "ChkReflStatusA", &AppState::ShowReflStatusA),
        Item(2, "ChkReflStatusE", &AppState::ShowReflStatusE),
        Item(2, "ChkReflStatusI", &AppState::ShowReflStatusI),
        Item(2, "ChkReflStatusT", &AppState::ShowReflStatusT),
        Item(3, "ChkTransSpectrum", &AppState::ShowTransSpectrum),
        Item(3, "ChkTransCIEXYZ", &AppState::ShowTransCIEXYZ),
        Item(3, "ChkTransCIELAB", &AppState::ShowTransCIELAB),
        Item(3, "ChkTransCIELUV", &AppState::ShowTransCIELUV),
        Item(3, "ChkTransCIECAM02", &AppState::ShowTransCIECAM02),
        Item(3, "ChkTransDomPurity", &AppState::ShowTransDomPurity),
        Item(3, "ChkTransCIEUCS", &AppState::ShowTransCIEUCS),
        Item(3, "ChkTransRGB", &AppState::ShowTransRGB),
        Item(3, "ChkTransIndices", &AppState::ShowTransIndices),
        Item(3, "ChkTransStatusV", &AppState::ShowTransStatusV),
        Item(3, "ChkTransStatusA", &AppState::ShowTransStatusA),
        Item(3, "ChkTransStatusM", &AppState::ShowTransStatusM),
        // Graph 2D page.
        Row("PopHAxis", &AppState::Graph2DHAxis, true),
        Row("PopVAxis", &AppState::Graph2DVAxis, true),
        Check("ChkGraph2DShowGrid", &AppState::Graph2DShowGridH),
        Swatch("CSelGraph2DGrid", &AppState::Graph2DGridLineColor, "Select the grid color"),
        Swatch("CSelGraph2DAxes", &AppState::Graph2DAxesLineColor, "Select the axes color"),
        Swatch("CSelGraph2DBackground", &AppState::Graph2DBackgroundColor, "Select the background color"),
        Swatch("CSelMarker", &AppState::Graph2DMarkerColor, "Select the marker color"),
        Whole("FldMarkerSize", &AppState::Graph2DMarkerSize),
        Swatch("CSelMarkerOutline", &AppState::Graph2DMarkerOutlineColor, "Select the marker outline color"),
        Check("ChkConnect", &AppState::Graph2DConnectPoints),
        Check("ChkJoin", &AppState::Graph2DJoinEnds),
        Swatch("CSelConnect", &AppState::Graph2DConnectLineColor, "Select the connection line color"),
        Whole("FldConnectLineWidth", &AppState::Graph2DConnectLineWidth),
        Swatch("CSelPair", &AppState::Graph2DPairLineColor, "Select the pair line color"),
        Whole("FldPairLineWidth", &AppState::Graph2DPairLineWidth),
        Check("ChkArrowHeads", &AppState::Graph2DShowArrows),
        Whole("FldArrowLength", &AppState::Graph2DArrowLength),
        Whole("FldArrowWidth", &AppState::Graph2DArrowWidth),
        Check("ChkShowLocus", &AppState::Graph2DShowLocus),
        Row("PopLocus", &AppState::Graph2DLocusType, true),
        Swatch("CSelLocus", &AppState::Graph2DLocusColor, "Select the spectral locus line color"),
        Whole("FldLocusLineWidth", &AppState::Graph2DLocusLineWidth, 9),
        // Difference page.
        Check("ChkDiffShowGrid", &AppState::DiffSpecShowGridH),
        Swatch("CSelDiffGrid", &AppState::DiffSpecGridLineColor, "Select the grid color"),
        Swatch("CSelDiffAxesColor", &AppState::DiffSpecAxesLineColor, "Select the axes color"),
        Swatch("CSelDiffBackground", &AppState::DiffSpecBackgroundColor, "Select the background color"),
        Swatch("CSelDiffLine", &AppState::DiffSpecLineColor, "Select the line color"),
        {"FldDiffLineWidth", K::LineWidth, &AppState::DiffSpecLineWidth},
        Swatch("CSelDiffChartSurround", &AppState::DiffChartSurroundColor, "Select the surround color"),
        Row("PopDiffObserver", &AppState::DiffObserver, true),
        Row("PopDiffIlluminant", &AppState::DiffIlluminant, true),
        Number("FldCMCl", &AppState::DiffCMCl, K::Weight),
        Number("FldCMCc", &AppState::DiffCMCc, K::Weight),
        Number("Fld1994kL", &AppState::DiffkL94, K::Weight),
        Number("Fld1994kC", &AppState::DiffkC94, K::Weight),
        Number("Fld1994kH", &AppState::DiffkH94, K::Weight),
        Number("Fld2000kL", &AppState::DiffkL2000, K::Weight),
        Number("Fld2000kC", &AppState::DiffkC2000, K::Weight),
        Number("Fld2000kH", &AppState::DiffkH2000, K::Weight),
        Number("FldThreshdEab", &AppState::DiffThreshdEab, K::Threshold),
        Number("FldThreshdECMC", &AppState::DiffThreshdECMC, K::Threshold),
        Number("FldThreshdE94", &AppState::DiffThreshdE94, K::Threshold),
        Number("FldThreshdE2000", &AppState::DiffThreshdE2000, K::Threshold),
        Number("FldThreshdXt", &AppState::DiffThreshdXt, K::Threshold),
        Number("FldThreshdYt", &AppState::DiffThreshdYt, K::Threshold),
        Number("FldThreshdZt", &AppState::DiffThreshdZt, K::Threshold),
        Number("FldThreshdxc", &AppState::DiffThreshdxc, K::Threshold),
        Number("FldThreshdyc", &AppState::DiffThreshdyc, K::Threshold),
        Number("FldThreshdLstar", &AppState::DiffThreshdLstar, K::Threshold),
        Number("FldThreshdastar", &AppState::DiffThreshdastar, K::Threshold),
        Number("FldThreshdbstar", &AppState::DiffThreshdbstar, K::Threshold),
        Number("FldThreshdCstarab", &AppState::DiffThreshdCstarab, K::Threshold),
        Number("FldThreshdhab", &AppState::DiffThreshdhab, K::Threshold),
        Number("FldThreshdEC", &AppState::DiffThreshdEC, K::Threshold),
        Number("FldThreshdustar", &AppState::DiffThreshdustar, K::Threshold),
        Number("FldThreshdvstar", &AppState::DiffThreshdvstar, K::Threshold),
        Number("FldThreshdCstaruv", &AppState::DiffThreshdCstaruv, K::Threshold),
        Number("FldThreshdhuv", &AppState::DiffThreshdhuv, K::Threshold),
        Number("FldThreshdsuv", &AppState::DiffThreshdsuv, K::Threshold),
        Number("FldThreshdJCIE", &AppState::DiffThreshdJCIE, K::Threshold),
        Number("FldThreshdCCIE", &AppState::DiffThreshdCCIE, K::Threshold),
        Number("FldThreshdhCIE", &AppState::DiffThreshdHCIE, K::Threshold),
        Number("FldThreshdacCIE", &AppState::DiffThreshdacCIE, K::Threshold),
        Number("FldThreshdbcCIE", &AppState::DiffThreshdbcCIE, K::Threshold),
        Number("FldThreshdlux", &AppState::DiffThreshdlux, K::Threshold),
        Number("FldThreshdcd", &AppState::DiffThreshdcd, K::Threshold),
        Number("FldThreshdCCT", &AppState::DiffThreshdCCT, K::Threshold),
        Number("FldThreshdStatV", &AppState::DiffThreshdVdens, K::Threshold),
        Number("FldThreshdISO1", &AppState::DiffThreshdISO1, K::Threshold),
        Number("FldThreshdISO2", &AppState::DiffThreshdISO2, K::Threshold),
        Number("FldThreshdStatAR", &AppState::DiffThreshdAdensR, K::Threshold),
        Number("FldThreshdStatAG", &AppState::DiffThreshdAdensG, K::Threshold),
        Number("FldThreshdStatAB", &AppState::DiffThreshdAdensB, K::Threshold),
        Number("FldThreshdStatER", &AppState::DiffThreshdEdensR, K::Threshold),
        Number("FldThreshdStatEG", &AppState::DiffThreshdEdensG, K::Threshold),
        Number("FldThreshdStatEB", &AppState::DiffThreshdEdensB, K::Threshold),
        Number("FldThreshdStatIR", &AppState::DiffThreshdIdensR, K::Threshold),
        Number("FldThreshdStatIG", &AppState::DiffThreshdIdensG, K::Threshold),
        Number("FldThreshdStatIB", &AppState::DiffThreshdIdensB, K::Threshold),
        Number("FldThreshdStatMR", &AppState::DiffThreshdMdensR, K::Threshold),
        Number("FldThreshdStatMG", &AppState::DiffThreshdMdensG, K::Threshold),
        Number("FldThreshdStatMB", &AppState::DiffThreshdMdensB, K::Threshold),
        Number("FldThreshdStatTR", &AppState::DiffThreshdTdensR, K::Threshold),
        Number("FldThreshdStatTG", &AppState::DiffThreshdTdensG, K::Threshold),
        Number("FldThreshdStatTB", &AppState::DiffThreshdTdensB, K::Threshold),
        // Search page.
        Swatch("CSelSearchGraphLineColor", &AppState::SearchSpecLineColor, "Select the line color"),
        Swatch("CSelSearchSpecBackgroundColor", &AppState::SearchSpecBackgroundColor, "Select the background color"),
        Check("ChkSearchShowGrid", &AppState::SearchSpecShowGridH, &AppState::SearchSpecShowGridV),
        Swatch("CSelSearchSpecGridColor", &AppState::SearchSpecGridLineColor, "Select the grid color"),
        Whole("FldSearchLineWidth", &AppState::SearchSpecLineWidth),
    };
    return bindings;
}

const PrefBinding* FindPrefBinding(std::string_view control)
{
    for (const PrefBinding& b : PreferencesBindings())
        if (control == b.Control)
            return &b;
    return nullptr;
}
