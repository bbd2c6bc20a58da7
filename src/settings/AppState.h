#pragma once
// Every user setting and the run-time state that the windows share.
// The application object inherits it (class App : public QObject, public
// AppState), so windows read and write app()->CollObserver and the like
// directly. It is plain standard C++ so the preferences file can be read and
// written, and tested, without a window.
//
// Defaults are the values a fresh object holds; SetStartUpValues() gives the
// values start-up sets before the preferences file is read.
#include "common/Array2D.h"
#include "common/Color.h"
#include "settings/InstrumentSession.h"
#include "settings/DisplayItems.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

class Specimen;
class QImage; // only the Qt layer creates or looks into the logo picture

struct AppState : DisplayItems, InstrumentSession {
    // --- Working RGB space and monitor ---
    std::string grgbname;
    bool LinkRGBToIlluminant = true;
    std::string MonRGBName;
    double MonGamma = 0;
    std::vector<double> MonPrimaries = std::vector<double>(8); // white x, y; red x, y; green x, y; blue x, y
    Array2D<double> gXYZtoRGB{3, 3};
    double ginvgamma = 0;
    int64_t gcompand = 0; // 1 sRGB curve, 2 eciRGB v2 curve, 0 plain gamma
    int64_t MonCompand = 0;
    double MonInvGamma = 0;
    std::vector<double> MonWhite = std::vector<double>(3); // X, Y, Z with Y = 100
    Array2D<double> MonXYZtoRGB{3, 3};

    // --- Collection defaults ---
    int64_t CollObserver = 0;   // 0 CIE 1931 2-degree, 1 CIE 1964 10-degree
    int64_t CollIlluminant = 4; // D65
    double CollCcoef = 0.0;     // CIECAM02 c, Nc and F
    double CollChromInductFactor = 0.0;
    double CollDegreeOfAdapt = 0.0;
    double CollLuminanceAmbient = 200.0; // La in cd/m2
    int64_t CollLightUnits = 0;          // 0 lx, 1 W/m2
    int64_t CollMonitorUnits = 0;        // 0 cd/m2, 1 W/(m2 sr)
    bool CollSpecDrawWithSpectralBackground = false;
    Color CollSpecBackgroundColor{255, 255, 255};
    bool CollSpecDrawWithOriginalData = false; // false draws the 1 nm data
    bool CollSpecDrawWithSpecimenColor = false;
    Color CollSpecLineColor{0, 0, 0};
    int64_t CollSpecLineWidth = 2;
    bool CollSpecShowGridH = true;
    bool CollSpecShowGridV = true;
    Color CollSpecGridLineColor{240, 240, 240};
    double CollSpecLogScaleMin = 0.01;
    std::string CollSpecRTScale; // "0-1" or "0-100%"; empty draws as percent
    double CollSpecRTScaleFactor = 100.0;
    int64_t CollSpecScaleEmissiveLight = 0; // 0 each maximum, 1 maximum of all, 2 value at 560 nm
    int64_t CollSpecYAxisScaling = 0;       // 0 linear, 1 logarithmic

    // --- Difference defaults and thresholds ---
    int64_t DiffObserver = 0;
    int64_t DiffIlluminant = 4;
    Color DiffChartSurroundColor{0, 0, 0};
    double DiffCMCc = 1.0;
    double DiffCMCl = 1.0;
    double DiffCcoef = 0.0;
    double DiffChromInductFactor = 0.0;
    double DiffDegreeOfAdapt = 0.0;
    double DiffLuminanceAmbient = 200.0;
    double DiffkC94 = 1.0;
    double DiffkH94 = 1.0;
    double DiffkL94 = 1.0;
    double DiffkC2000 = 1.0;
    double DiffkH2000 = 1.0;
    double DiffkL2000 = 1.0;
    Color DiffSpecAxesLineColor{192, 192, 192};
    Color DiffSpecBackgroundColor{255, 255, 255};
    Color DiffSpecLineColor{0, 0, 0};
    int64_t DiffSpecLineWidth = 2;
    bool DiffSpecShowGridH = false;
    bool DiffSpecShowGridV = false;
    Color DiffSpecGridLineColor{240, 240, 240};
    std::vector<double> DiffZoneValues = std::vector<double>(4); // chart-map zone limits; never resized
    std::string DiffPassFailMetric;

    double DiffThreshdEab = 5.0;
    double DiffThreshdECMC = 5.0;
    double DiffThreshdE94 = 5.0;
    double DiffThreshdE2000 = 5.0;
    double DiffThreshdXt = 5.0;
    double DiffThreshdYt = 5.0;
    double DiffThreshdZt = 5.0;
    double DiffThreshdxc = 0.002;
    double DiffThreshdyc = 0.002;
    double DiffThreshdJCIE = 5.0;
    double DiffThreshdCCIE = 5.0;
    double DiffThreshdHCIE = 5.0;
    double DiffThreshdacCIE = 5.0;
    double DiffThreshdbcCIE = 5.0;
    double DiffThreshdLstar = 5.0;
    double DiffThreshdastar = 5.0;
    double DiffThreshdbstar = 5.0;
    double DiffThreshdCstarab = 5.0;
    double DiffThreshdhab = 5.0;
    double DiffThreshdEC = 5.0;
    double DiffThreshdustar = 5.0;
    double DiffThreshdvstar = 5.0;
    double DiffThreshdCstaruv = 5.0;
    double DiffThreshdhuv = 5.0;
    double DiffThreshdsuv = 5.0;
    double DiffThreshdcd = 5.0;
    double DiffThreshdlux = 10.0;
    double DiffThreshdCCT = 100.0;
    double DiffThreshdVdens = 0.2;
    double DiffThreshdISO1 = 0.2;
    double DiffThreshdISO2 = 0.2;
    double DiffThreshdAdensR = 0.2;
    double DiffThreshdAdensG = 0.2;
    double DiffThreshdAdensB = 0.2;
    double DiffThreshdEdensR = 0.2;
    double DiffThreshdEdensG = 0.2;
    double DiffThreshdEdensB = 0.2;
    double DiffThreshdIdensR = 5.0; // status I starts at 5.0, unlike the other densities
    double DiffThreshdIdensG = 5.0;
    double DiffThreshdIdensB = 5.0;
    double DiffThreshdMdensR = 0.2;
    double DiffThreshdMdensG = 0.2;
    double DiffThreshdMdensB = 0.2;
    double DiffThreshdTdensR = 0.2;
    double DiffThreshdTdensG = 0.2;
    double DiffThreshdTdensB = 0.2;
    double DiffThreshdSum = 1.0; // spectral sum; kept for the run only

    // --- Graph 2D ---
    bool Graph2DShowAxes = false;
    Color Graph2DAxesLineColor{192, 192, 192};
    bool Graph2DShowGridH = false;
    bool Graph2DShowGridV = false;
    Color Graph2DGridLineColor{240, 240, 240};
    Color Graph2DBackgroundColor{255, 255, 255};
    bool Graph2DShowArrows = false;
    int64_t Graph2DArrowLength = 0;
    int64_t Graph2DArrowWidth = 0;
    bool Graph2DConnectPoints = false;
    int64_t Graph2DConnectLineWidth = 1;
    Color Graph2DConnectLineColor{0, 0, 0};
    bool Graph2DJoinEnds = false;
    int64_t Graph2DPairLineWidth = 1;
    Color Graph2DPairLineColor{0, 0, 0};
    int64_t Graph2DMarkerSize = 0;
    Color Graph2DMarkerOutlineColor{0, 0, 0};
    Color Graph2DMarkerColor{0, 0, 0};
    bool Graph2DDrawWithGroupAttributes = false; // true: the group's marker colours
    bool Graph2DShowLocus = false;
    int64_t Graph2DLocusType = 0; // 0 CIE 1931, 1 CIE 1964
    int64_t Graph2DLocusLineWidth = 2;
    Color Graph2DLocusColor{0, 0, 0};
    int64_t Graph2DHAxis = 0; // position in the axis-quantity table
    int64_t Graph2DVAxis = 0;

    // --- PDF report and search ---
    bool PDFReportUseLogo = false;
    std::filesystem::path PDFReportLogoFile; // empty: no logo file
    std::shared_ptr<QImage> PDFReportLogo;   // loaded from the file; never written
    double SearchTolerance = 0;
    Color SearchSpecBackgroundColor{255, 255, 255};
    Color SearchSpecLineColor{0, 0, 0};
    int64_t SearchSpecLineWidth = 2;
    bool SearchSpecShowGridH = false;
    bool SearchSpecShowGridV = false;
    Color SearchSpecGridLineColor{240, 240, 240};

    // --- Remembered window positions ---
    int64_t WInstrumentLeft = 0, WInstrumentTop = 0;
    int64_t WMeasSpecReflLeft = 0, WMeasSpecReflTop = 0;
    int64_t WMeasSpecTransLeft = 0, WMeasSpecTransTop = 0;
    int64_t WMeasSpecEmisLeft = 0, WMeasSpecEmisTop = 0;
    int64_t WMeasSpecEmisMonLeft = 0, WMeasSpecEmisMonTop = 0;
    int64_t WMeasChartReflLeft = 0, WMeasChartReflTop = 0;
    int64_t WMeasChartTransLeft = 0, WMeasChartTransTop = 0;
    int64_t WMeasChartEmisMonLeft = 0, WMeasChartEmisMonTop = 0;
    int64_t WToolsLeft = 0, WToolsTop = 0; // kept, never used to place the palette

    // --- Other shared state ---
    int64_t mWinID = 0;      // collection windows created in this run
    std::string DecimalChar; // the locale's decimal separator, found at start-up
    bool MonRGBChanged = false;
    std::vector<std::filesystem::path> RecentCollections; // newest first, at most 20

    // The start-up values set before the preferences file is read: window
    // counter 0, measuring and connection windows at 151, 40, no instrument,
    // working and monitor space sRGB with the D65 white, and new empty
    // Photo Research and relative references, neither defined. DecimalChar is
    // left to the caller, which knows the locale.
    void SetStartUpValues();
    // The monitor space of start-up: sRGB with its primaries and the D65 white.
    void SetMonitorSRGB();
};
