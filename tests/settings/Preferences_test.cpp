/*
 * Checks how the application's settings pass between an AppState and the tab-separated text file
 * that keeps them. FileText turns a state into text and Apply lays a text over a state, while
 * Read, Write, ReadPreferences and SavePreferences work through the disk. The tests start from the
 * start-up values, feed in lines and look at the fields, or write a state, read it back and
 * compare the two texts, which covers all the keys at once. A recording platform stands in for the
 * real one: it decides whether there is a preferences folder, and its message list shows that the
 * settings code shows nothing to the user itself. For files that could not be read in full, the
 * order is read first, then save, since that save must put the user's file aside.
 */
#include "settings/Preferences.h"

#include "colour/RgbSpaces.h"
#include "common/NumberFormat.h"
#include "testing/RecordingPlatform.h"
#include "specimen/Specimen.h"
#include "support/Files.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The file a first start writes: every key at its default, "|" for a TAB.
const char* const kDefaultFile = R"(RGB_SPACE|"sRGB"
LINK_RGB_TO_ILLUMINANT|"TRUE"
LIGHT_THRESHOLD|8.000000E-2
MONITOR_RGB|"sRGB"
MONITOR_GAMMA|2.40
MONITOR_PRIMARIES|0.3127|0.3290|0.6400|0.3300|0.3000|0.6000|0.1500|0.0600
COLLECTION_OBSERVER|"2_DEGREE"
COLLECTION_ILLUMINANT|"D65"
COLLECTION_CCOEF|0.0E+0
COLLECTION_CHROMA_INDUCTANCE_FACTOR|0.0E+0
COLLECTION_DEGREE_OF_ADAPTATION|0.0E+0
COLLECTION_AMBIENT_LUMINANCE|2.0E+2
COLLECTION_LIGHT_UNITS|"lx"
COLLECTION_MONITOR_UNITS|"cd/m^2"
COLLECTION_DRAW_WITH_SPECTRAL_BACKGROUND|"FALSE"
COLLECTION_SPECTRUM_BACKGROUND_COLOR|255|255|255
COLLECTION_DRAW_WITH_ORIGINAL_DATA|"FALSE"
COLLECTION_DRAW_WITH_SPECIMEN_COLOR|"FALSE"
COLLECTION_SPECTRUM_LINE_COLOR|0|0|0
COLLECTION_SPECTRUM_LINE_WIDTH|2
COLLECTION_SHOW_SPECTRUM_GRID|"TRUE"
COLLECTION_SPECTRUM_GRID_COLOR|240|240|240
COLLECTION_LOG_SCALE_MIN|0.01
COLLECTION_RT_SPECTRUM_SCALE|""
COLLECTION_RT_SCALE_FACTOR|100
COLLECTION_SPECTRUM_EMISSIVE_SCALING|"MAXIMUM OF EACH"
COLLECTION_SPECTRUM_Y_AXIS_SCALING|"LINEAR"
DIFFERENCE_OBSERVER|"2_DEGREE"
DIFFERENCE_ILLUMINANT|"D65"
DIFFERENCE_CHART_SURROUND_COLOR|0|0|0
DIFFERENCE_CMC_CHROMA_WEIGHTING|1.0E+0
DIFFERENCE_CMC_LIGHTNESS_WEIGHTING|1.0E+0
DIFFERENCE_CCOEF|0.0E+0
DIFFERENCE_CHROMA_INDUCTANCE_FACTOR|0.0E+0
DIFFERENCE_DEGREE_OF_ADAPTATION|0.0E+0
DIFFERENCE_AMBIENT_LUMINANCE|2.0E+2
DIFFERENCE_DE1994_CHROMA_WEIGHTING|1.0E+0
DIFFERENCE_DE1994_HUE_WEIGHTING|1.0E+0
DIFFERENCE_DE1994_LIGHTNESS_WEIGHTING|1.0E+0
DIFFERENCE_DE2000_CHROMA_WEIGHTING|1.0E+0
DIFFERENCE_DE2000_HUE_WEIGHTING|1.0E+0
DIFFERENCE_DE2000_LIGHTNESS_WEIGHTING|1.0E+0
DIFFERENCE_SPECTRUM_AXES_LINE_COLOR|192|192|192
DIFFERENCE_SPECTRUM_BACKGROUND_COLOR|255|255|255
DIFFERENCE_SPECTRUM_LINE_COLOR|0|0|0
DIFFERENCE_SPECTRUM_LINE_WIDTH|2
DIFFERENCE_SHOW_SPECTRUM_GRID|"FALSE"
DIFFERENCE_SPECTRUM_GRID_COLOR|240|240|240
DIFFERENCE_ZONE_1|0.0E+0
DIFFERENCE_ZONE_2|0.0E+0
DIFFERENCE_ZONE_3|0.0E+0
DIFFERENCE_ZONE_4|0.0E+0
DIFFERENCE_PASS/FAIL_METRIC|""
DIFFERENCE_THRESHOLD_DE_CIELAB|5.0E+0
DIFFERENCE_THRESHOLD_DE_CMC|5.0E+0
DIFFERENCE_THRESHOLD_DE_1994|5.0E+0
DIFFERENCE_THRESHOLD_DE_2000|5.0E+0
DIFFERENCE_THRESHOLD_CIEXYZ_X|5.0E+0
DIFFERENCE_THRESHOLD_CIEXYZ_Y|5.0E+0
DIFFERENCE_THRESHOLD_CIEXYZ_Z|5.0E+0
DIFFERENCE_THRESHOLD_CIEXYY_X|2.0E-3
DIFFERENCE_THRESHOLD_CIEXYY_Y|2.0E-3
DIFFERENCE_THRESHOLD_CIECAM02_J|5.0E+0
DIFFERENCE_THRESHOLD_CIECAM02_C|5.0E+0
DIFFERENCE_THRESHOLD_CIECAM02_H|5.0E+0
DIFFERENCE_THRESHOLD_CIECAM02_AC|5.0E+0
DIFFERENCE_THRESHOLD_CIECAM02_BC|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_L|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_A|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_B|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_C|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_H|5.0E+0
DIFFERENCE_THRESHOLD_CIELAB_EC|5.0E+0
DIFFERENCE_THRESHOLD_CIELUV_U|5.0E+0
DIFFERENCE_THRESHOLD_CIELUV_V|5.0E+0
DIFFERENCE_THRESHOLD_CIELUV_C|5.0E+0
DIFFERENCE_THRESHOLD_CIELUV_H|5.0E+0
DIFFERENCE_THRESHOLD_CIELUV_S|5.0E+0
DIFFERENCE_THRESHOLD_CD|5.0E+0
DIFFERENCE_THRESHOLD_LUX|1.0E+1
DIFFERENCE_THRESHOLD_CCT|1.0E+2
DIFFERENCE_THRESHOLD_STATUS_V|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_ISO1|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_ISO2|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_A_RED|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_A_GREEN|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_A_BLUE|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_E_RED|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_E_GREEN|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_E_BLUE|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_I_RED|5.0E+0
DIFFERENCE_THRESHOLD_STATUS_I_GREEN|5.0E+0
DIFFERENCE_THRESHOLD_STATUS_I_BLUE|5.0E+0
DIFFERENCE_THRESHOLD_STATUS_M_RED|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_M_GREEN|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_M_BLUE|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_T_RED|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_T_GREEN|2.0E-1
DIFFERENCE_THRESHOLD_STATUS_T_BLUE|2.0E-1
GRAPH2D_SHOW_AXES|"FALSE"
GRAPH2D_AXES_LINE_COLOR|192|192|192
GRAPH2D_SHOW_GRID|"FALSE"
GRAPH2D_GRID_LINE_COLOR|240|240|240
GRAPH2D_BACKGROUND_COLOR|255|255|255
GRAPH2D_SHOW_ARROWS|"FALSE"
GRAPH2D_ARROW_LENGTH|0
GRAPH2D_ARROW_WIDTH|0
GRAPH2D_CONNECT_POINTS|"FALSE"
GRAPH2D_CONNECTION_LINE_WIDTH|1
GRAPH2D_CONNECTION_LINE_COLOR|0|0|0
GRAPH2D_JOIN_ENDS|"FALSE"
GRAPH2D_PAIR_LINE_WIDTH|1
GRAPH2D_PAIR_LINE_COLOR|0|0|0
GRAPH2D_MARKER_SIZE|0
GRAPH2D_MARKER_OUTLINE_COLOR|0|0|0
GRAPH2D_MARKER_COLOR|0|0|0
GRAPH2D_USE_GROUP_ATTRIBUTES|"FALSE"
GRAPH2D_SHOW_SPECTRAL_LOCUS|"FALSE"
GRAPH2D_LOCUS_TYPE|"1931"
GRAPH2D_LOCUS_LINE_WIDTH|2
GRAPH2D_LOCUS_LINE_COLOR|0|0|0
GRAPH2D_H_AXIS|"X"
GRAPH2D_V_AXIS|"X"
SHOW_EMISSIVE_SPECTRUM|"TRUE"
SHOW_EMISSIVE_CIEXYZ|"TRUE"
SHOW_EMISSIVE_CIELAB|"TRUE"
SHOW_EMISSIVE_CIELUV|"TRUE"
SHOW_EMISSIVE_CIECAM02|"TRUE"
SHOW_EMISSIVE_DOMPURITY|"TRUE"
SHOW_EMISSIVE_CIEUCS|"TRUE"
SHOW_EMISSIVE_RGB|"TRUE"
SHOW_EMISSIVE_PHOTOMETRY|"TRUE"
SHOW_EMISSIVE_RENDERING|"TRUE"
SHOW_MONITOR_SPECTRUM|"TRUE"
SHOW_MONITOR_CIEXYZ|"TRUE"
SHOW_MONITOR_CIELAB|"TRUE"
SHOW_MONITOR_CIELUV|"TRUE"
SHOW_MONITOR_CIECAM02|"TRUE"
SHOW_MONITOR_DOMPURITY|"TRUE"
SHOW_MONITOR_CIEUCS|"TRUE"
SHOW_MONITOR_RGB|"TRUE"
SHOW_MONITOR_PHOTOMETRY|"TRUE"
SHOW_REFLECTIVE_SPECTRUM|"TRUE"
SHOW_REFLECTIVE_CIEXYZ|"TRUE"
SHOW_REFLECTIVE_CIELAB|"TRUE"
SHOW_REFLECTIVE_CIELUV|"TRUE"
SHOW_REFLECTIVE_CIECAM02|"TRUE"
SHOW_REFLECTIVE_DOMPURITY|"TRUE"
SHOW_REFLECTIVE_CIEUCS|"TRUE"
SHOW_REFLECTIVE_RGB|"TRUE"
SHOW_REFLECTIVE_INDICES|"TRUE"
SHOW_REFLECTIVE_STATUS_V|"TRUE"
SHOW_REFLECTIVE_STATUS_ISO1|"TRUE"
SHOW_REFLECTIVE_STATUS_ISO2|"TRUE"
SHOW_REFLECTIVE_STATUS_A|"TRUE"
SHOW_REFLECTIVE_STATUS_E|"TRUE"
SHOW_REFLECTIVE_STATUS_I|"TRUE"
SHOW_REFLECTIVE_STATUS_T|"TRUE"
SHOW_TRANSMISSIVE_SPECTRUM|"TRUE"
SHOW_TRANSMISSIVE_CIEXYZ|"TRUE"
SHOW_TRANSMISSIVE_CIELAB|"TRUE"
SHOW_TRANSMISSIVE_CIELUV|"TRUE"
SHOW_TRANSMISSIVE_CIECAM02|"TRUE"
SHOW_TRANSMISSIVE_DOMPURITY|"TRUE"
SHOW_TRANSMISSIVE_CIEUCS|"TRUE"
SHOW_TRANSMISSIVE_RGB|"TRUE"
SHOW_TRANSMISSIVE_INDICES|"TRUE"
SHOW_TRANSMISSIVE_STATUS_V|"TRUE"
SHOW_TRANSMISSIVE_STATUS_A|"TRUE"
SHOW_TRANSMISSIVE_STATUS_M|"TRUE"
REPORT_USE_LOGO_IMAGE|"FALSE"
SEARCH_TOLERANCE|0.0E+0
SEARCH_SPECTRUM_BACKGROUND_COLOR|255|255|255
SEARCH_SPECTRUM_LINE_COLOR|0|0|0
SEARCH_SPECTRUM_LINE_WIDTH|2
SEARCH_SHOW_SPECTRUM_GRID|"FALSE"
SEARCH_SPECTRUM_GRID_COLOR|240|240|240
)";

// Works on its own copy of the text and turns each bar into a TAB, so the separators in the table
// above can be seen. It has no escape for a bar, so a default value that contains one could not be
// listed there.
std::string Tabs(std::string text)
{
    for (char& c : text)
        if (c == '|')
            c = '\t';
    return text;
}

// Serves both as the base that files are applied to and as the expected result when a file must
// change nothing.
AppState StartUpState()
{
    AppState s;
    s.SetStartUpValues();
    return s;
}

// The settings a file's text gives; `said` gets what the user would be told.
AppState ReadText(const std::string& text, std::string* said = nullptr)
{
    // The text goes on top of the start-up values, so a key that is absent, unknown or refused
    // shows up as its default in the result.
    AppState s = StartUpState();
    // No logo loader is passed here; tests that count image loads call Apply or Read themselves.
    const std::string message = Preferences::Apply(text, s);
    if (said)
        *said = message;
    return s;
}

// Primaries or a white that give no usable matrix would leave infinities or NaN in it after a
// division by zero, and those would pass unnoticed through ordinary comparisons. A matrix without
// elements counts as finite.
bool AllFinite(const Array2D<double>& m)
{
    for (double v : m.data())
        if (!std::isfinite(v))
            return false;
    return true;
}

// A value other than its default for every key.
void ChangeEveryKey(AppState& s)
{
    // The colour spaces go through the reader instead of being assigned, because matrix, gamma and
    // companding follow from the name. Setting only the name would leave a state that no file can
    // produce. The monitor is "Custom" so that the gamma and primaries given here really take
    // effect.
    Preferences::Apply("RGB_SPACE\t\"eciRGB v2\"\nMONITOR_RGB\t\"Custom\"\nMONITOR_GAMMA\t2.2\n"
                       "MONITOR_PRIMARIES\t0.3457\t0.3585\t0.7\t0.29\t0.17\t0.79\t0.14\t0.05\n",
                       s);
    s.LinkRGBToIlluminant = false;
    s.LightThreshold = 0.125;
    // The start-up state has no reference, so the default file has no line for one. These fields
    // must agree with each other: 380 to 780 in steps of 2 is (780 - 380) / 2 + 1 = 201 samples,
    // here running from 0.9 to 0.92.
    Specimen& ref = *s.PR_RefSpecimen;
    ref.Id1 = "White tile 7";
    ref.DataStart = 380;
    ref.DataEnd = 780;
    ref.DataInc = 2;
    ref.NumData = 201;
    for (int i = 0; i < 201; ++i)
        ref.DataOriginal[i] = 0.9 + i * 1.0e-4;
    // Without this flag FileText leaves out the PRxxx lines, and the reference would not be tested
    // at all.
    s.PR_RefSpecDefined = true;

    s.CollObserver = 1;
    // Position 19 is labelled LEDB1 and position 29, used below for the differences, LED-B1. The
    // two labels differ by a hyphen alone, so a loose comparison of names would mix them up.
    s.CollIlluminant = 19;
    s.CollCcoef = 0.59;
    s.CollChromInductFactor = 0.9;
    s.CollDegreeOfAdapt = 0.85;
    s.CollLuminanceAmbient = 64.5;
    s.CollLightUnits = 1;
    s.CollMonitorUnits = 1;
    s.CollSpecDrawWithSpectralBackground = true;
    s.CollSpecBackgroundColor = {1, 2, 3};
    s.CollSpecDrawWithOriginalData = true;
    s.CollSpecDrawWithSpecimenColor = true;
    s.CollSpecLineColor = {4, 5, 6};
    s.CollSpecLineWidth = 3;
    // One key in the file stands for both grid flags. They must be set alike, since a state with
    // different flags could not be read back.
    s.CollSpecShowGridH = s.CollSpecShowGridV = false;
    s.CollSpecGridLineColor = {7, 8, 9};
    // Far smaller than the default 0.01, so a writer with a fixed two decimals would turn it into
    // 0.00.
    s.CollSpecLogScaleMin = 0.00001;
    s.CollSpecRTScale = "0-1";
    s.CollSpecRTScaleFactor = 1.0;
    s.CollSpecScaleEmissiveLight = 2;
    s.CollSpecYAxisScaling = 1;

    s.DiffObserver = 1;
    s.DiffIlluminant = 29;
    s.DiffChartSurroundColor = {10, 11, 12};
    // x is stepped before it is stored, so the fields get 1.75, 2.0 and so on up to 4.5. The
    // values differ from one another, which makes two keys swapped between writer and reader
    // visible, and none equals a default of 0, 1 or 200.
    double x = 1.5;
    for (double* d : {&s.DiffCMCc, &s.DiffCMCl, &s.DiffCcoef, &s.DiffChromInductFactor, &s.DiffDegreeOfAdapt,
                      &s.DiffLuminanceAmbient, &s.DiffkC94, &s.DiffkH94, &s.DiffkL94, &s.DiffkC2000, &s.DiffkH2000,
                      &s.DiffkL2000})
        *d = (x += 0.25);
    s.DiffSpecAxesLineColor = {13, 14, 15};
    s.DiffSpecBackgroundColor = {16, 17, 18};
    s.DiffSpecLineColor = {19, 20, 21};
    s.DiffSpecLineWidth = 4;
    s.DiffSpecShowGridH = s.DiffSpecShowGridV = true;
    s.DiffSpecGridLineColor = {22, 23, 24};
    // The last zone has no finite decimal form, so it shows how many digits the file keeps: it
    // comes back as 0.3333333.
    s.DiffZoneValues = {0.5, 1.25, 2.5, 1.0 / 3.0};
    s.DiffPassFailMetric = "dE2000";
    // Starts above the common default of 5 and climbs by 0.125, which binary floating point holds
    // exactly. The fields whose defaults are higher stay clear of them too: the lux threshold is
    // 27th in the list and gets 7 + 27 * 0.125 = 10.375, not its default 10.
    x = 7.0;
    for (double* d :
         {&s.DiffThreshdEab, &s.DiffThreshdECMC, &s.DiffThreshdE94, &s.DiffThreshdE2000, &s.DiffThreshdXt,
          &s.DiffThreshdYt, &s.DiffThreshdZt, &s.DiffThreshdxc, &s.DiffThreshdyc, &s.DiffThreshdJCIE,
          &s.DiffThreshdCCIE, &s.DiffThreshdHCIE, &s.DiffThreshdacCIE, &s.DiffThreshdbcCIE, &s.DiffThreshdLstar,
          &s.DiffThreshdastar, &s.DiffThreshdbstar, &s.DiffThreshdCstarab, &s.DiffThreshdhab, &s.DiffThreshdEC,
          &s.DiffThreshdustar, &s.DiffThreshdvstar, &s.DiffThreshdCstaruv, &s.DiffThreshdhuv, &s.DiffThreshdsuv,
          &s.DiffThreshdcd, &s.DiffThreshdlux, &s.DiffThreshdCCT, &s.DiffThreshdVdens, &s.DiffThreshdISO1,
          &s.DiffThreshdISO2, &s.DiffThreshdAdensR, &s.DiffThreshdAdensG, &s.DiffThreshdAdensB,
          &s.DiffThreshdEdensR, &s.DiffThreshdEdensG, &s.DiffThreshdEdensB, &s.DiffThreshdIdensR,
          &s.DiffThreshdIdensG, &s.DiffThreshdIdensB, &s.DiffThreshdMdensR, &s.DiffThreshdMdensG,
          &s.DiffThreshdMdensB, &s.DiffThreshdTdensR, &s.DiffThreshdTdensG, &s.DiffThreshdTdensB})
        *d = (x += 0.125);

    for (bool* b : {&s.Graph2DShowAxes, &s.Graph2DShowArrows, &s.Graph2DConnectPoints, &s.Graph2DJoinEnds,
                    &s.Graph2DDrawWithGroupAttributes, &s.Graph2DShowLocus})
        *b = true;
    s.Graph2DShowGridH = s.Graph2DShowGridV = true;
    // Every channel of every colour gets its own number: the first colour is 30, 31, 32 and the
    // second 33, 34, 35. Swapped channels or swapped colours therefore change the text. The casts
    // are needed because c + 1 is an int, which braces do not narrow silently.
    uint8_t c = 30;
    for (Color* col : {&s.Graph2DAxesLineColor, &s.Graph2DGridLineColor, &s.Graph2DBackgroundColor,
                       &s.Graph2DConnectLineColor, &s.Graph2DPairLineColor, &s.Graph2DMarkerOutlineColor,
                       &s.Graph2DMarkerColor, &s.Graph2DLocusColor}) {
        *col = {c, static_cast<uint8_t>(c + 1), static_cast<uint8_t>(c + 2)};
        c = static_cast<uint8_t>(c + 3);
    }
    s.Graph2DArrowLength = 12;
    s.Graph2DArrowWidth = 6;
    s.Graph2DConnectLineWidth = 3;
    s.Graph2DPairLineWidth = 4;
    // A negative size must survive the file with its sign.
    s.Graph2DMarkerSize = -2;
    s.Graph2DLocusType = 1;
    s.Graph2DLocusLineWidth = 5;
    s.Graph2DHAxis = 23;
    s.Graph2DVAxis = 24;

    // These flags are true at start-up, so false is the value that makes their lines differ from
    // the defaults.
    for (bool* b : {&s.ShowEmisSpectrum, &s.ShowEmisCIEXYZ, &s.ShowEmisCIELAB, &s.ShowEmisCIELUV,
                    &s.ShowEmisCIECAM02, &s.ShowEmisDomPurity, &s.ShowEmisCIEUCS, &s.ShowEmisRGB,
                    &s.ShowEmisPhotometry, &s.ShowEmisRendering, &s.ShowMonSpectrum, &s.ShowMonCIEXYZ,
                    &s.ShowMonCIELAB, &s.ShowMonCIELUV, &s.ShowMonCIECAM02, &s.ShowMonDomPurity,
                    &s.ShowMonCIEUCS, &s.ShowMonRGB, &s.ShowMonPhotometry, &s.ShowReflSpectrum,
                    &s.ShowReflCIEXYZ, &s.ShowReflCIELAB, &s.ShowReflCIELUV, &s.ShowReflCIECAM02,
                    &s.ShowReflDomPurity, &s.ShowReflCIEUCS, &s.ShowReflRGB, &s.ShowReflIndices,
                    &s.ShowReflStatusV, &s.ShowReflStatusISO1, &s.ShowReflStatusISO2, &s.ShowReflStatusA,
                    &s.ShowReflStatusE, &s.ShowReflStatusI, &s.ShowReflStatusT, &s.ShowTransSpectrum,
                    &s.ShowTransCIEXYZ, &s.ShowTransCIELAB, &s.ShowTransCIELUV, &s.ShowTransCIECAM02,
                    &s.ShowTransDomPurity, &s.ShowTransCIEUCS, &s.ShowTransRGB, &s.ShowTransIndices,
                    &s.ShowTransStatusV, &s.ShowTransStatusA, &s.ShowTransStatusM})
        *b = false;

    // The writer gives the logo's path only while this flag is on, so both must be set for the
    // path to come back.
    s.PDFReportUseLogo = true;
    // The TAB inside the name is deliberate: it is also the separator of the file, so the reader
    // must take the quoted text up to its closing quote and not up to the first TAB.
    s.PDFReportLogoFile = "/home/user/My Logos/logo\tone.png";
    s.SearchTolerance = 0.05;
    s.SearchSpecBackgroundColor = {90, 91, 92};
    s.SearchSpecLineColor = {93, 94, 95};
    s.SearchSpecLineWidth = 7;
    s.SearchSpecShowGridH = s.SearchSpecShowGridV = true;
    s.SearchSpecGridLineColor = {96, 97, 98};
}

// Installs a platform that records what it is asked, so that the preferences file lies where the
// test can reach it and messages can be counted.
class PreferencesTest : public ::testing::Test {
protected:
    void SetUp() override { setPlatform(&rec); }
    void TearDown() override
    {
        // The platform is held by pointer and rec dies with the fixture, so the pointer must be
        // taken back first, or the next test would start with a dangling one.
        setPlatform(nullptr);
        // The separator is shared by the whole process. A test that sets a comma and fails
        // half-way would otherwise change how later tests write and read numbers.
        SetDecimalSeparator('.');
    }
    // Asks for the location on each call instead of keeping it, because it follows the platform
    // and becomes empty once the platform reports no folders.
    fs::path File() { return Preferences::Location(); }

    RecordingPlatform rec;
};

} // namespace

// Compares the whole file byte for byte, so a new key, a changed default, another number format or
// a moved line all need a matching change in the table above.
TEST_F(PreferencesTest, FirstStartWritesEveryKeyAtItsDefaultInWriterOrder)
{
    ASSERT_TRUE(Preferences::SavePreferences(StartUpState()));
    EXPECT_EQ(File().filename(), "Vantorel 5 Preferences");
    EXPECT_EQ(Slurp(File()), Tabs(kDefaultFile));
    EXPECT_TRUE(rec.Messages.empty());
}

// Proves first that every default line has changed, then takes the state through a real file and
// compares the texts. Without the first half, a key that the reader ignores would still seem to
// pass, because its default would be written again.
TEST_F(PreferencesTest, EveryKeyReadsBackWhatWasWritten)
{
    AppState changed = StartUpState();
    ChangeEveryKey(changed);
    const std::string text = Preferences::FileText(changed);

    // Every line differs from its default, so a key the reader drops shows below.
    const std::vector<std::string> defaults = Lines(Tabs(kDefaultFile));
    const std::vector<std::string> lines = Lines(text);
    for (const std::string& line : defaults) {
        // The TAB belongs to the searched key. Without it SHOW_REFLECTIVE_STATUS_I would find the
        // line of SHOW_REFLECTIVE_STATUS_ISO1, which comes earlier in the file.
        const std::string key = line.substr(0, line.find('\t') + 1);
        const auto found = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.starts_with(key); });
        // Must stop the test here, since the next line dereferences the iterator.
        ASSERT_NE(found, lines.end()) << key;
        EXPECT_NE(*found, line);
    }

    Preferences::Write(File(), changed);
    AppState read = StartUpState();
    int loads = 0;
    // The callback stands in for loading the logo image. It counts its calls and returns no image,
    // so the test needs no picture on disk; the path it receives must still contain the TAB.
    ASSERT_TRUE(Preferences::Read(File(), read, [&](const fs::path& p) {
        ++loads;
        EXPECT_EQ(p, changed.PDFReportLogoFile);
        return std::shared_ptr<QImage>();
    }));
    // Comparing the written texts checks all keys without listing the fields, and it uses the
    // precision of the file, so digits lost in the first write do not count as differences.
    EXPECT_EQ(Preferences::FileText(read), text);
    EXPECT_EQ(loads, 1);

    // Spot checks of values behind the text.
    EXPECT_EQ(read.grgbname, "eciRGB v2");
    EXPECT_EQ(read.gcompand, 2);
    EXPECT_EQ(read.MonRGBName, "Custom");
    EXPECT_NEAR(read.MonGamma, 2.2, 1e-12);
    EXPECT_EQ(read.CollIlluminant, 19);
    EXPECT_EQ(read.DiffIlluminant, 29);
    EXPECT_NEAR(read.DiffZoneValues[3], 0.3333333, 1e-12);
    EXPECT_EQ(read.Graph2DHAxis, 23);
    EXPECT_EQ(read.Graph2DVAxis, 24);
    EXPECT_EQ(read.Graph2DMarkerSize, -2);
    EXPECT_DOUBLE_EQ(read.SearchTolerance, 0.05);
    EXPECT_EQ(read.PDFReportLogoFile, changed.PDFReportLogoFile);
    EXPECT_FALSE(read.ShowTransStatusM);
    EXPECT_TRUE(read.PR_RefSpecDefined);
    EXPECT_TRUE(rec.Messages.empty());
}

// Goes from no file to files with nothing but blank lines and then to no folder at all. In each
// case the settings must stay exactly as they were.
TEST_F(PreferencesTest, NoFileOrAnEmptyFileChangesNothing)
{
    const std::string before = Preferences::FileText(StartUpState());
    AppState s = StartUpState();
    Preferences::ReadPreferences(s);
    EXPECT_EQ(Preferences::FileText(s), before);

    // The third text also has lines of blanks and a lone TAB, which must not be taken for a file
    // of some other kind or for keys.
    for (const char* text : {"", "\n\n\r\n", "   \n\t\n"}) {
        Put(File(), text);
        Preferences::ReadPreferences(s);
        EXPECT_EQ(Preferences::FileText(s), before) << text;
    }
    EXPECT_FALSE(s.PR_RefSpecDefined);
    EXPECT_EQ(Preferences::FileText(s).find("PRxxx"), std::string::npos);

    // From here on the location is an empty path. Reading must leave quietly, and saving must
    // return false instead of writing to some path relative to the working folder.
    rec.FoldersUnavailable = true;
    EXPECT_TRUE(Preferences::Location().empty());
    Preferences::ReadPreferences(s);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_FALSE(Preferences::SavePreferences(s));
    EXPECT_TRUE(rec.Messages.empty());  // the application says it
    EXPECT_EQ(std::string(Preferences::kSaveErrorMessage), "** Error ** Unable to save the preferences file.");
}

TEST_F(PreferencesTest, LinesAreMatchedByKeyWithoutRegardToCase)
{
    // Each case pairs a text with a condition on the resulting state. In the number cases, a log
    // scale minimum at or below zero is read as an exponent: -3 gives 10^-3 = 0.001 and 0.0 gives
    // 10^0 = 1. Line widths are cut towards zero, 3.9 to 3 and -1.5 to -1. Colour channels are cut
    // the same way and held within 0 to 255, so 300, -5 and 12.9 become 255, 0 and 12.
    struct Case {
        const char* text;
        std::function<bool(const AppState&)> holds;
    };
    // Of two lines with the same key the later one wins, so the tolerance given as 1 and then 2
    // ends at 2. The key must fill the line up to the TAB: a blank before it or a longer name such
    // as SEARCH_TOLERANCE_X matches nothing. CR, LF and CR LF each end a line. An unknown word
    // does not always keep the setting: "PEAK" selects emissive scaling 2, and an unquoted 1931
    // selects locus type 1.
    const Case cases[] = {
        {"rgb_space\t\"Adobe 1998\"", [](const AppState& s) { return s.grgbname == "Adobe 1998" && s.gcompand == 0; }},
        {"SEARCH_TOLERANCE\t1\nSEARCH_TOLERANCE\t2", [](const AppState& s) { return s.SearchTolerance == 2; }},
        {" SEARCH_TOLERANCE\t1", [](const AppState& s) { return s.SearchTolerance == 0; }},
        {"SEARCH_TOLERANCE_X\t1", [](const AppState& s) { return s.SearchTolerance == 0; }},
        {"SEARCH_TOLERANCE\t1\rDIFFERENCE_ZONE_2\t3\r\nDIFFERENCE_ZONE_4\t4",
         [](const AppState& s) { return s.SearchTolerance == 1 && s.DiffZoneValues[1] == 3 && s.DiffZoneValues[3] == 4; }},
        // Booleans: only a quoted TRUE, in any case, is true.
        {"SHOW_REFLECTIVE_CIELAB\t\"FALSE\"", [](const AppState& s) { return !s.ShowReflCIELAB && s.ShowTransCIELAB && s.ShowEmisCIELAB; }},
        {"LINK_RGB_TO_ILLUMINANT\tTRUE", [](const AppState& s) { return !s.LinkRGBToIlluminant; }},
        {"GRAPH2D_SHOW_GRID\t\"true\"", [](const AppState& s) { return s.Graph2DShowGridH && s.Graph2DShowGridV; }},
        {"COLLECTION_SHOW_SPECTRUM_GRID\t\"FALSE\"", [](const AppState& s) { return !s.CollSpecShowGridH && !s.CollSpecShowGridV; }},
        // Quoted texts run to the next double quote.
        {"DIFFERENCE_PASS/FAIL_METRIC\t\"a\tb\"", [](const AppState& s) { return s.DiffPassFailMetric == "a\tb"; }},
        {"DIFFERENCE_PASS/FAIL_METRIC\t\"dE\"2000\"", [](const AppState& s) { return s.DiffPassFailMetric == "dE"; }},
        {"DIFFERENCE_PASS/FAIL_METRIC\t\"\"", [](const AppState& s) { return s.DiffPassFailMetric.empty(); }},
        // Word keys.
        {"COLLECTION_OBSERVER\t10_DEGREE", [](const AppState& s) { return s.CollObserver == 0; }},
        {"DIFFERENCE_OBSERVER\t\"10_degree\"", [](const AppState& s) { return s.DiffObserver == 1; }},
        {"COLLECTION_ILLUMINANT\t\"d65\"\nDIFFERENCE_ILLUMINANT\t\"LEDB1\"",
         [](const AppState& s) { return s.CollIlluminant == 4 && s.DiffIlluminant == 19; }},
        {"COLLECTION_ILLUMINANT\t\"ID65\"\nCOLLECTION_ILLUMINANT\t\"LED-B1\"", [](const AppState& s) { return s.CollIlluminant == 29; }},
        {"COLLECTION_LIGHT_UNITS\t\"W/(m^2)\"\nCOLLECTION_MONITOR_UNITS\t\"CD/M^2\"",
         [](const AppState& s) { return s.CollLightUnits == 1 && s.CollMonitorUnits == 0; }},
        {"COLLECTION_SPECTRUM_EMISSIVE_SCALING\t\"maximum of all\"", [](const AppState& s) { return s.CollSpecScaleEmissiveLight == 1; }},
        {"COLLECTION_SPECTRUM_EMISSIVE_SCALING\t\"PEAK\"", [](const AppState& s) { return s.CollSpecScaleEmissiveLight == 2; }},
        {"COLLECTION_SPECTRUM_Y_AXIS_SCALING\t\"\"", [](const AppState& s) { return s.CollSpecYAxisScaling == 1; }},
        {"GRAPH2D_LOCUS_TYPE\t1931", [](const AppState& s) { return s.Graph2DLocusType == 1; }},
        {"GRAPH2D_LOCUS_TYPE\t\"1964\"\nGRAPH2D_LOCUS_TYPE\t\"1931\"", [](const AppState& s) { return s.Graph2DLocusType == 0; }},
        // Axis labels count letter case and blanks.
        {"GRAPH2D_H_AXIS\t\"x\"\nGRAPH2D_V_AXIS\t\"y\"", [](const AppState& s) { return s.Graph2DHAxis == 3 && s.Graph2DVAxis == 4; }},
        {"GRAPH2D_H_AXIS\t\"l*\"\nGRAPH2D_V_AXIS\t\"x \"", [](const AppState& s) { return s.Graph2DHAxis == 0 && s.Graph2DVAxis == 0; }},
        {"GRAPH2D_H_AXIS\t\"\xE2\x88\x91\"\nGRAPH2D_V_AXIS", [](const AppState& s) { return s.Graph2DHAxis == 5 && s.Graph2DVAxis == 24; }},
        // Numbers.
        {"COLLECTION_LOG_SCALE_MIN\t-3", [](const AppState& s) { return std::fabs(s.CollSpecLogScaleMin - 0.001) < 1e-15; }},
        {"COLLECTION_LOG_SCALE_MIN\t0.0", [](const AppState& s) { return s.CollSpecLogScaleMin == 1.0; }},
        {"LOG_SCALE_MIN\t0.00001", [](const AppState& s) { return s.CollSpecLogScaleMin == 0.00001; }},
        {"DIFFERENCE_SPECTRUM_LINE_WIDTH\t3.9\nSEARCH_SPECTRUM_LINE_WIDTH\t-1.5",
         [](const AppState& s) { return s.DiffSpecLineWidth == 3 && s.SearchSpecLineWidth == -1; }},
        {"DIFFERENCE_ZONE_3\t7", [](const AppState& s) { return s.DiffZoneValues == std::vector<double>{0, 0, 7, 0}; }},
        {"GRAPH2D_MARKER_COLOR\t300\t-5\t12.9", [](const AppState& s) { return s.Graph2DMarkerColor == Color(255, 0, 12); }},
    };
    // Every case gets fresh start-up values from ReadText, so the order of the cases does not
    // matter, and the text itself names the case that fails.
    for (const Case& c : cases)
        EXPECT_TRUE(c.holds(ReadText(c.text))) << c.text;
}

// The file holds labels while the state holds positions, so each position must have a label that
// leads back to it. If two positions shared a label, one of them could not read back and would
// fail here.
TEST_F(PreferencesTest, EveryIlluminantAndAxisQuantityReadsBackAtItsPosition)
{
    for (int64_t code = 0; code < 30; ++code) {
        AppState s = StartUpState();
        s.CollIlluminant = code;
        // The second key runs through the positions backwards. 29 - code is never equal to code,
        // so a reader that crosses the two keys is caught at every step; the axes below do the
        // same, apart from the middle position 24.
        s.DiffIlluminant = 29 - code;
        const AppState back = ReadText(Preferences::FileText(s));
        EXPECT_EQ(back.CollIlluminant, code);
        EXPECT_EQ(back.DiffIlluminant, 29 - code);
    }
    for (int64_t axis = 0; axis < 49; ++axis) {
        AppState s = StartUpState();
        s.Graph2DHAxis = axis;
        s.Graph2DVAxis = 48 - axis;
        const AppState back = ReadText(Preferences::FileText(s));
        EXPECT_EQ(back.Graph2DHAxis, axis);
        EXPECT_EQ(back.Graph2DVAxis, 48 - axis);
    }
}

TEST_F(PreferencesTest, OlderCollectionKeyNamesReadLikeTheCurrentOnes)
{
    // Twelve lines under the names without the COLLECTION_ prefix or with DEFAULT_ in its place.
    // They must reach the same fields by the same rules, including the exponent form of the log
    // scale minimum: -2 means 10^-2 = 0.01.
    const AppState s = ReadText("DEFAULT_OBSERVER\t\"10_DEGREE\"\n"
                                "DEFAULT_ILLUMINANT\t\"F11\"\n"
                                "DRAW_WITH_SPECIMEN_COLOR\t\"TRUE\"\n"
                                "SPECTRUM_BACKGROUND_COLOR\t1\t2\t3\n"
                                "SHOW_SPECTRUM_GRID\t\"FALSE\"\n"
                                "SPECTRUM_GRID_COLOR\t4\t5\t6\n"
                                "SPECTRUM_LINE_COLOR\t7\t8\t9\n"
                                "SPECTRUM_LINE_WIDTH\t5\n"
                                "DRAW_WITH_SPECTRAL_BACKGROUND\t\"TRUE\"\n"
                                "LOG_SCALE_MIN\t-2\n"
                                "RT_SCALE_FACTOR\t1\n"
                                "RT_SPECTRUM_SCALE\t\"0-1\"\n");
    EXPECT_EQ(s.CollObserver, 1);
    EXPECT_EQ(s.CollIlluminant, 17);
    EXPECT_TRUE(s.CollSpecDrawWithSpecimenColor);
    EXPECT_EQ(s.CollSpecBackgroundColor, Color(1, 2, 3));
    EXPECT_FALSE(s.CollSpecShowGridH);
    EXPECT_FALSE(s.CollSpecShowGridV);
    EXPECT_EQ(s.CollSpecGridLineColor, Color(4, 5, 6));
    EXPECT_EQ(s.CollSpecLineColor, Color(7, 8, 9));
    EXPECT_EQ(s.CollSpecLineWidth, 5);
    EXPECT_TRUE(s.CollSpecDrawWithSpectralBackground);
    EXPECT_NEAR(s.CollSpecLogScaleMin, 0.01, 1e-15);
    EXPECT_EQ(s.CollSpecRTScaleFactor, 1.0);
    EXPECT_EQ(s.CollSpecRTScale, "0-1");

    // The writer knows only the current names.
    const std::string text = Preferences::FileText(s);
    // The newline in front ties the search to the start of a line. Otherwise SPECTRUM_ would be
    // found in the middle of current names such as COLLECTION_SPECTRUM_LINE_COLOR.
    EXPECT_EQ(text.find("\nDEFAULT_"), std::string::npos);
    EXPECT_EQ(text.find("\nSPECTRUM_"), std::string::npos);
    EXPECT_NE(text.find("COLLECTION_ILLUMINANT\t\"F11\"\n"), std::string::npos);
}

TEST_F(PreferencesTest, NumbersAreWrittenWithAPointAndReadWithPointOrComma)
{
    // With a comma as the user's separator the file must still be written with points, so that a
    // file can move between computers with different settings.
    SetDecimalSeparator(',');
    AppState s = StartUpState();
    s.SearchTolerance = 0.05;
    s.CollSpecLogScaleMin = 0.00125;
    const std::string text = Preferences::FileText(s);
    EXPECT_NE(text.find("LIGHT_THRESHOLD\t8.000000E-2\n"), std::string::npos);
    EXPECT_NE(text.find("MONITOR_GAMMA\t2.40\n"), std::string::npos);
    EXPECT_NE(text.find("SEARCH_TOLERANCE\t5.0E-2\n"), std::string::npos);
    EXPECT_NE(text.find("COLLECTION_LOG_SCALE_MIN\t0.00125\n"), std::string::npos);

    // (A custom monitor space keeps the file's gamma; a named one takes its own.)
    const AppState comma =
        ReadText("LIGHT_THRESHOLD\t1,5E-1\nMONITOR_RGB\t\"Custom\"\nMONITOR_GAMMA\t1,80\nSEARCH_TOLERANCE\t0,05");
    EXPECT_DOUBLE_EQ(comma.LightThreshold, 0.15);
    EXPECT_DOUBLE_EQ(comma.MonGamma, 1.8);
    EXPECT_DOUBLE_EQ(comma.SearchTolerance, 0.05);
    // The comma texts above were read while the comma was the separator; this reads the same
    // threshold, 1.5E-1 = 0.15, with the point in force.
    SetDecimalSeparator('.');
    const AppState point = ReadText("LIGHT_THRESHOLD\t1.5E-1");
    EXPECT_DOUBLE_EQ(point.LightThreshold, 0.15);
}

// Each line spoils a number in another way: no TAB, letters, nothing after the TAB, NaN, a colour
// with its third channel missing, a value beyond the range of a double, and a lone minus sign. The
// setting must keep its start-up value and must not fall to zero.
TEST_F(PreferencesTest, AValueThatIsNoNumberKeepsTheSetting)
{
    const AppState s = ReadText("LIGHT_THRESHOLD\n"
                                "SEARCH_TOLERANCE\tabc\n"
                                "MONITOR_GAMMA\t\n"
                                "COLLECTION_SPECTRUM_LINE_WIDTH\tNaN\n"
                                "GRAPH2D_MARKER_SIZE\twide\n"
                                "COLLECTION_SPECTRUM_BACKGROUND_COLOR\t255\t128\t\n"
                                "DIFFERENCE_THRESHOLD_CCT\t1e999\n"
                                "COLLECTION_LOG_SCALE_MIN\t-\n");
    const AppState d = StartUpState();
    EXPECT_EQ(s.LightThreshold, d.LightThreshold);
    EXPECT_EQ(s.SearchTolerance, d.SearchTolerance);
    EXPECT_EQ(s.MonGamma, 2.4);
    EXPECT_EQ(s.CollSpecLineWidth, 2);
    EXPECT_EQ(s.Graph2DMarkerSize, 0);
    // A colour is taken whole or not at all. The first two channels were good numbers, but storing
    // them alone would have given 255, 128, 255.
    EXPECT_EQ(s.CollSpecBackgroundColor, Color(255, 255, 255));
    EXPECT_EQ(s.DiffThreshdCCT, 100.0);
    EXPECT_EQ(s.CollSpecLogScaleMin, 0.01);

    // A number at or below zero is still a gamma the reader takes: 1.0.
    for (const char* g : {"0.00", "-2"}) {
        // The name must be "Custom", as a named space would replace the gamma by its own and hide
        // the result. A gamma of 0 taken literally would also make the inverse gamma a division by
        // zero.
        const AppState z = ReadText(std::string("MONITOR_RGB\t\"Custom\"\nMONITOR_GAMMA\t") + g);
        EXPECT_EQ(z.MonGamma, 1.0) << g;
        EXPECT_EQ(z.MonInvGamma, 1.0) << g;
    }
}

TEST_F(PreferencesTest, WorkingSpaceIsRebuiltInPlaceAndAnUnknownNameKeepsIt)
{
    AppState s = StartUpState();
    // Remembers where the elements lie, so that the test can tell a matrix filled in place from
    // one whose storage was replaced.
    const double* matrix = s.gXYZtoRGB.data().data();
    Array2D<double> eci(3, 3);
    double eciInv = 0;
    // The expected matrix comes from the same function the colour code offers. The zeros for
    // primaries, white and gamma are harmless because a named space brings its own.
    ColorModule::CreateXYZtoRGBMatrix("eciRGB v2", 0, 0, 0, 0, 0, 0, 0, 0, 0, eci, eciInv);

    // The name is written in capitals to show that letter case does not matter here either.
    Preferences::Apply("RGB_SPACE\t\"ECIRGB V2\"", s);
    EXPECT_EQ(s.gXYZtoRGB, eci);
    EXPECT_EQ(s.gXYZtoRGB.data().data(), matrix);
    EXPECT_EQ(s.ginvgamma, eciInv);
    EXPECT_EQ(s.gcompand, 2);

    const AppState srgb = StartUpState();
    // "Custom" is refused for the working space, although MONITOR_RGB accepts it: the file has
    // primaries for the monitor only. After a refused name the matrix, gamma and companding must
    // all still belong to sRGB, not just the name.
    for (const char* name : {"Bogus", "", "Custom"}) {
        const AppState u = ReadText(std::string("RGB_SPACE\t\"") + name + "\"");
        EXPECT_EQ(u.grgbname, "sRGB") << name;
        EXPECT_EQ(u.gXYZtoRGB, srgb.gXYZtoRGB) << name;
        EXPECT_EQ(u.ginvgamma, srgb.ginvgamma) << name;
        EXPECT_EQ(u.gcompand, 1) << name;
    }
}

TEST_F(PreferencesTest, MonitorSpaceFollowsNameGammaAndPrimaries)
{
    // The companding code follows the name: 1 for sRGB, 2 for eciRGB v2 and 0 for the spaces with
    // a plain gamma, to which "Custom" belongs.
    for (const auto& [name, compand] : {std::pair{"srgb", 1}, {"eciRGB v2", 2}, {"Adobe 1998", 0}, {"Custom", 0}})
        EXPECT_EQ(ReadText(std::string("MONITOR_RGB\t\"") + name + "\"").MonCompand, compand) << name;

    const AppState srgb = StartUpState();
    // A named space keeps its own matrix and gamma; the file's chromaticities are still stored.
    AppState named = ReadText("MONITOR_RGB\t\"sRGB\"\nMONITOR_GAMMA\t1.80\n"
                              "MONITOR_PRIMARIES\t0.3457\t0.3585\t0.7\t0.29\t0.17\t0.79\t0.14\t0.05");
    EXPECT_EQ(named.MonXYZtoRGB, srgb.MonXYZtoRGB);
    EXPECT_NEAR(named.MonGamma, 2.4, 1e-12);
    EXPECT_EQ(named.MonPrimaries, (std::vector<double>{0.3457, 0.3585, 0.7, 0.29, 0.17, 0.79, 0.14, 0.05}));
    // The white is worked out from the stored chromaticities with Y at 100: X = 100 * 0.3457 /
    // 0.3585 = 96.4296. It follows the file even though the matrix does not.
    EXPECT_NEAR(named.MonWhite[0], 96.4296, 1e-3);

    const AppState custom = ReadText("MONITOR_RGB\t\"Custom\"\nMONITOR_GAMMA\t2.20\n"
                                     "MONITOR_PRIMARIES\t0.3127\t0.329\t0.7\t0.29\t0.17\t0.79\t0.14\t0.05");
    Array2D<double> expected(3, 3);
    double inv = 0;
    // Mind the order of the arguments: the function takes red, green and blue first and then the
    // white, while the MONITOR_PRIMARIES line begins with the white.
    ColorModule::CreateXYZtoRGBMatrix("Custom", 0.7, 0.29, 0.17, 0.79, 0.14, 0.05, 0.3127, 0.329, 2.2, expected, inv);
    EXPECT_EQ(custom.MonXYZtoRGB, expected);
    EXPECT_NEAR(custom.MonInvGamma, 1 / 2.2, 1e-12);
    EXPECT_NEAR(custom.MonGamma, 2.2, 1e-12);
    // X = 100 * 0.3127 / 0.329 = 95.046, and below Z = 100 * (1 - 0.3127 - 0.329) / 0.329 =
    // 108.906.
    EXPECT_NEAR(custom.MonWhite[0], 95.046, 5e-4);
    EXPECT_EQ(custom.MonWhite[1], 100.0);
    EXPECT_NEAR(custom.MonWhite[2], 108.906, 5e-4);
}

TEST_F(PreferencesTest, MonitorValuesThatGiveNoSpaceKeepSRGB)
{
    const AppState srgb = StartUpState();
    // Compares all monitor fields together, because a refused space must leave none of them
    // behind: a new white beside the old matrix would be a state that fits no space.
    auto isSRGB = [&](const AppState& s) {
        return s.MonRGBName == "sRGB" && s.MonCompand == 1 && s.MonXYZtoRGB == srgb.MonXYZtoRGB &&
               s.MonInvGamma == srgb.MonInvGamma && s.MonGamma == srgb.MonGamma &&
               s.MonPrimaries == srgb.MonPrimaries && s.MonWhite == srgb.MonWhite;
    };
    // An unknown name keeps the name, matrix, gamma and companding. White and primaries are not
    // compared here, since the line has values of its own for them, such as 0.3 and 0.3 for the
    // white.
    const AppState bogus = ReadText("MONITOR_RGB\t\"Bogus\"\nMONITOR_PRIMARIES\t0.3\t0.3\t0.64\t0.33\t0.3\t0.6\t0.15\t0.06");
    EXPECT_EQ(bogus.MonRGBName, "sRGB");
    EXPECT_EQ(bogus.MonCompand, 1);
    EXPECT_EQ(bogus.MonXYZtoRGB, srgb.MonXYZtoRGB);
    EXPECT_EQ(bogus.MonGamma, srgb.MonGamma);

    // In the first text the white has y = 0, which would divide by zero. In the second the three
    // primaries lie on one straight line, so their matrix has no inverse. The third has the bad
    // white without any name, so it meets the start-up space.
    const char* const files[] = {
        "MONITOR_RGB\t\"Custom\"\nMONITOR_PRIMARIES\t0.3127\t0\t0.64\t0.33\t0.3\t0.6\t0.15\t0.06",
        "MONITOR_RGB\t\"Custom\"\nMONITOR_PRIMARIES\t0.3127\t0.329\t0.1\t0.1\t0.2\t0.2\t0.3\t0.3",
        "MONITOR_PRIMARIES\t0.3127\t0\t0.64\t0.33\t0.3\t0.6\t0.15\t0.06",
    };
    for (const char* text : files) {
        const AppState s = ReadText(text);
        EXPECT_TRUE(isSRGB(s)) << text;
        EXPECT_TRUE(AllFinite(s.MonXYZtoRGB)) << text;
    }

    // A named space with a white y of 0 keeps its white but still gets its own matrix.
    const AppState adobe = ReadText("MONITOR_RGB\t\"Adobe 1998\"\nMONITOR_PRIMARIES\t0.3\t0\t0\t0\t0\t0\t0\t0");
    EXPECT_EQ(adobe.MonWhite, srgb.MonWhite);
    EXPECT_EQ(adobe.MonPrimaries, srgb.MonPrimaries);
    EXPECT_NEAR(adobe.MonGamma, 2.2, 1e-12);
    EXPECT_TRUE(AllFinite(adobe.MonXYZtoRGB));
}

// Writes a full reference and reads it back, then gives the reader too few and too many samples
// for the declared count.
TEST_F(PreferencesTest, PhotoResearchReferenceRoundTripsAndItsCountIsChecked)
{
    AppState s = StartUpState();
    Specimen& ref = *s.PR_RefSpecimen;
    ref.DataStart = 380;
    ref.DataEnd = 780;
    ref.DataInc = 1;
    ref.NumData = 401;
    for (int i = 0; i < 401; ++i)
        ref.DataOriginal[i] = 0.8 + std::sin(i * 0.01) * 0.1234567;
    s.PR_RefSpecDefined = true;
    const std::string text = Preferences::FileText(s);
    const std::size_t dec = text.find("PRxxx_REF_DEC\t");
    ASSERT_NE(dec, std::string::npos);
    // A TAB follows every sample, the last one included, so the character just before the end of
    // the line is a TAB. The reader must not count the empty piece after it as another sample.
    EXPECT_EQ(text[text.find('\n', dec) - 1], '\t');
    // The fields that describe the samples have to come before them, since the reader needs the
    // count when it reaches the sample line; an empty name is still written, as a pair of quotes.
    EXPECT_LT(text.find("PRxxx_REF_ID\t\"\"\n"), dec);
    EXPECT_LT(text.find("MONITOR_PRIMARIES"), text.find("PRxxx_REF_ID"));

    const AppState read = ReadText(text);
    ASSERT_TRUE(read.PR_RefSpecDefined);
    const Specimen& back = *read.PR_RefSpecimen;
    EXPECT_EQ(back.DataStart, 380);
    EXPECT_EQ(back.DataEnd, 780);
    EXPECT_EQ(back.DataInc, 1);
    EXPECT_EQ(back.NumData, 401);
    // The tolerance is relative to the sample because the file rounds to a number of digits.
    // ASSERT stops at the first bad index instead of reporting up to 401 of them.
    for (int i = 0; i < 401; ++i)
        ASSERT_NEAR(back.DataOriginal[i], ref.DataOriginal[i], 1e-6 * std::fabs(ref.DataOriginal[i])) << i;
    // The reader must also fill the 1 nm data, not just the original samples. With a step of 1
    // both have the same value at the same index.
    EXPECT_NEAR(back.Data1nm.Read()[200], ref.DataOriginal[200], 1e-6);

    // 400 to 700 in steps of 100 declares four samples, and each text below adds its own sample
    // line to this head.
    const std::string head = "PRxxx_REF_START\t400\nPRxxx_REF_END\t700\nPRxxx_REF_INC\t100\nPRxxx_REF_NPTS\t4\n";
    // Two values for four samples are accepted: the two that are given are stored and the rest
    // stay 0.
    const AppState fewer = ReadText(head + "PRxxx_REF_DEC\t1\t2\t");
    EXPECT_TRUE(fewer.PR_RefSpecDefined);
    EXPECT_EQ(fewer.PR_RefSpecimen->DataOriginal[1], 2.0);
    EXPECT_EQ(fewer.PR_RefSpecimen->DataOriginal[2], 0.0);
    // Of six values the first four are stored. Index 4 must still be 0, which shows that the
    // declared count limits the writing and not the length of the line.
    const AppState more = ReadText(head + "PRxxx_REF_DEC\t1\t2\t3\t4\t5\t6");
    EXPECT_EQ(more.PR_RefSpecimen->DataOriginal[3], 4.0);
    EXPECT_EQ(more.PR_RefSpecimen->DataOriginal[4], 0.0);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(PreferencesTest, AReferenceThatDescribesNoSpectrumIsNotTaken)
{
    // A count beyond the 3001-sample array is not taken; nor is a missing count or step.
    const char* const files[] = {
        "PRxxx_REF_INC\t1\nPRxxx_REF_NPTS\t5000\nPRxxx_REF_DEC\t1\t2",
        "PRxxx_REF_INC\t1\nPRxxx_REF_NPTS\t-3\nPRxxx_REF_DEC\t1\t2",
        "PRxxx_REF_DEC\t1\t2",
        "PRxxx_REF_NPTS\t2\nPRxxx_REF_INC\t0\nPRxxx_REF_DEC\t1\t2",
    };
    // The counts 5000 and -3, the missing count and the step of 0 must all end the same way: no
    // reference, no sample stored and a message for the caller.
    for (const char* text : files) {
        std::string said;
        const AppState s = ReadText(text, &said);
        EXPECT_FALSE(s.PR_RefSpecDefined) << text;
        // The refused count must not stay in the specimen either, since later code that loops up
        // to NumData would run past the array.
        EXPECT_LE(s.PR_RefSpecimen->NumData, 3001) << text;
        EXPECT_EQ(s.PR_RefSpecimen->DataOriginal[0], 0.0) << text;
        EXPECT_EQ(said, Preferences::kBadReferenceMessage) << text;
        EXPECT_TRUE(said.starts_with("** Error ** ")) << text;
        EXPECT_TRUE(rec.Messages.empty()) << text;  // the core only says it; the application shows it
    }
    // 3001 is the largest count that fits and must still be accepted, even with a single sample
    // given.
    const AppState full = ReadText("PRxxx_REF_INC\t1\nPRxxx_REF_NPTS\t3001\nPRxxx_REF_DEC\t1");
    EXPECT_TRUE(full.PR_RefSpecDefined);
    EXPECT_EQ(full.PR_RefSpecimen->NumData, 3001);
}

TEST_F(PreferencesTest, AMissingReferenceStopsTheReadingWhereItIsMet)
{
    AppState s = StartUpState();
    s.PR_RefSpecimen.reset();
    // Without a specimen to fill, reading ends at the first PRxxx line. The tolerance before it is
    // applied, while the line width after it keeps its start-up value 2 and does not become 9.
    Preferences::Apply("SEARCH_TOLERANCE\t1\nPRxxx_REF_ID\t\"W\"\nSEARCH_SPECTRUM_LINE_WIDTH\t9", s);
    EXPECT_EQ(s.SearchTolerance, 1.0);
    EXPECT_EQ(s.SearchSpecLineWidth, 2);
    EXPECT_FALSE(s.PR_RefSpecDefined);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(PreferencesTest, TheLogoIsLoadedOnlyWhenItIsInUse)
{
    struct Case {
        const char* text;
        int loads;
    };
    // The first two cases have the same lines in opposite order and both must load once, so the
    // decision cannot be made at the path line: the flag may come after it. An empty or missing
    // path loads nothing, even with the flag on.
    const Case cases[] = {
        {"REPORT_USE_LOGO_IMAGE\t\"TRUE\"\nREPORT_LOGO_FILE\t\"/logos/a.png\"", 1},
        {"REPORT_LOGO_FILE\t\"/logos/a.png\"\nREPORT_USE_LOGO_IMAGE\t\"TRUE\"", 1},
        {"REPORT_USE_LOGO_IMAGE\t\"FALSE\"\nREPORT_LOGO_FILE\t\"/logos/a.png\"", 0},
        {"REPORT_USE_LOGO_IMAGE\t\"TRUE\"\nREPORT_LOGO_FILE\t\"\"", 0},
        {"REPORT_USE_LOGO_IMAGE\t\"TRUE\"", 0},
    };
    for (const Case& c : cases) {
        AppState s = StartUpState();
        int loads = 0;
        Preferences::Apply(c.text, s, [&](const fs::path& p) {
            ++loads;
            EXPECT_EQ(p, fs::path("/logos/a.png"));
            return std::shared_ptr<QImage>();
        });
        EXPECT_EQ(loads, c.loads) << c.text;
    }
    // The path is kept although the flag is off and no image is loaded.
    EXPECT_EQ(ReadText("REPORT_USE_LOGO_IMAGE\t\"FALSE\"\nREPORT_LOGO_FILE\t\"/logos/a.png\"").PDFReportLogoFile,
              fs::path("/logos/a.png"));
    EXPECT_TRUE(ReadText("REPORT_LOGO_FILE\t\"\"").PDFReportLogoFile.empty());

    AppState s = StartUpState();
    s.PDFReportLogoFile = "/logos/a.png";
    // With the flag off the writer leaves the path line out altogether. With the flag on it is
    // written even when the path is empty, between the flag and the search tolerance.
    EXPECT_EQ(Preferences::FileText(s).find("REPORT_LOGO_FILE"), std::string::npos);
    s.PDFReportUseLogo = true;
    s.PDFReportLogoFile.clear();
    EXPECT_NE(Preferences::FileText(s).find("REPORT_USE_LOGO_IMAGE\t\"TRUE\"\nREPORT_LOGO_FILE\t\"\"\nSEARCH_TOLERANCE"),
              std::string::npos);
}

TEST_F(PreferencesTest, AQuotedValueCannotBreakTheLineStructure)
{
    AppState s = StartUpState();
    // Written as it stands, this text would end its own line and start a second one that sets
    // RGB_SPACE, with the writer's closing quote completing the name. The writer therefore turns
    // CR and LF into a blank each and a double quote into a single one; the TAB may stay.
    s.DiffPassFailMetric = "dE\r\nRGB_SPACE\t\"Adobe 1998";
    s.CollSpecRTScale = "0-\"1\"";
    const AppState read = ReadText(Preferences::FileText(s));
    EXPECT_EQ(read.grgbname, "sRGB");
    EXPECT_EQ(read.DiffPassFailMetric, "dE  RGB_SPACE\t'Adobe 1998");
    EXPECT_EQ(read.CollSpecRTScale, "0-'1'");
}

TEST_F(PreferencesTest, SavingReplacesTheFileWholeAndAFailedSaveKeepsTheOldOne)
{
    AppState s = StartUpState();
    ASSERT_TRUE(Preferences::SavePreferences(s));
    const std::string first = Slurp(File());
    // Saving over an existing file must work as well as creating one, and must give the same
    // bytes.
    ASSERT_TRUE(Preferences::SavePreferences(s));
    EXPECT_EQ(Slurp(File()), first);
    // Looks through the whole folder, because a temporary file left over from a save may have any
    // name in front of its ending.
    for (const auto& e : fs::directory_iterator(File().parent_path()))
        EXPECT_FALSE(e.path().filename().string().ends_with(".tmp")) << e.path();  // none left behind

    // The file cannot be replaced: the old file stays as it was.
    fs::permissions(File(), fs::perms::owner_read);
    s.SearchTolerance = 3;
    EXPECT_FALSE(Preferences::SavePreferences(s));
    // The tolerance was changed before the failed save, so equal contents prove that no part of
    // the new text reached the file.
    EXPECT_EQ(Slurp(File()), first);
    // Gives back the write permission, so that the file can be replaced or deleted again after the
    // test.
    fs::permissions(File(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_TRUE(std::string(Preferences::kSaveErrorMessage).starts_with("** Error ** "));
}

TEST_F(PreferencesTest, ATruncatedOrCorruptFileNeverBreaksTheSettings)
{
    AppState changed = StartUpState();
    ChangeEveryKey(changed);
    const std::string text = Preferences::FileText(changed);
    // Cuts the text every 37 characters, which ends it at many different places, also inside keys,
    // numbers and quotes. A monitor line cut short is the likeliest way to a bad matrix, so the
    // matrices and the white are checked each time.
    for (std::size_t cut = 0; cut < text.size(); cut += 37) {
        AppState s = StartUpState();
        ASSERT_NO_THROW(Preferences::Apply(text.substr(0, cut), s)) << cut;
        ASSERT_TRUE(AllFinite(s.gXYZtoRGB) && AllFinite(s.MonXYZtoRGB)) << cut;
        ASSERT_TRUE(std::isfinite(s.MonGamma) && std::isfinite(s.MonWhite[0]) && std::isfinite(s.MonWhite[2])) << cut;
    }

    // Bytes of no meaning, and a file far too big to be ours.
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        // A simple generator with a fixed start, so the noise is the same in every run and a
        // failure can be repeated. The product wraps at 32 bits, as unsigned arithmetic does, and
        // the top byte is used because the low bits of such a generator repeat quickly.
        x = x * 1664525u + 1013904223u;
        noise += static_cast<char>(x >> 24);
    }
    AppState s = StartUpState();
    ASSERT_NO_THROW(Preferences::Apply(noise, s));
    // The noise between two good texts also joins onto the last and first lines around it.
    ASSERT_NO_THROW(Preferences::Apply(text + noise + text, s));

    // Of a file far too big to be ours only the first 8 MB are read.
    Put(File(), std::string(9 * 1024 * 1024, '\n') + "SEARCH_TOLERANCE\t4\n");
    AppState big = StartUpState();
    EXPECT_TRUE(Preferences::Read(File(), big));
    EXPECT_EQ(big.SearchTolerance, 0.0);
}

TEST_F(PreferencesTest, ALargeFileAppliesItsFirstLinesAndIsKeptAsideBeforeTheNextSave)
{
    std::string text = "RGB_SPACE\t\"Adobe 1998\"\nSEARCH_TOLERANCE\t4\n";
    // Fills the file with a key the reader does not know. The tolerance 4 lies in the part that is
    // read and the 7 after the loop beyond it, so the result must be 4, although a later line
    // would normally win.
    while (text.size() < 9 * 1024 * 1024)
        text += "SOME_FUTURE_KEY\t\"a value this version does not know\"\n";
    text += "SEARCH_TOLERANCE\t7\n";  // beyond the bound
    Put(File(), text);

    AppState s = StartUpState();
    // The message already names the file the user's text will be moved to, but the move itself
    // waits for the first save.
    const std::string said = Preferences::ReadPreferences(s);
    EXPECT_TRUE(said.starts_with("** Error ** The preferences file \"" + File().string() + "\" is larger than 8 MB"))
        << said;
    EXPECT_NE(said.find("renamed \"Vantorel 5 Preferences (not read)\""), std::string::npos) << said;
    EXPECT_EQ(s.grgbname, "Adobe 1998");
    EXPECT_EQ(s.SearchTolerance, 4.0);

    // Closing the Preferences window writes the settings beside the user's file, never over it.
    ASSERT_TRUE(Preferences::SavePreferences(s));
    const fs::path aside = File().parent_path() / "Vantorel 5 Preferences (not read)";
    EXPECT_EQ(Slurp(aside), text);
    EXPECT_EQ(Slurp(File()), Preferences::FileText(s));
    // The unread file has been moved by now, so a second save finds only the program's own file
    // and must not put that aside as well.
    ASSERT_TRUE(Preferences::SavePreferences(s));  // later saves replace the new file
    EXPECT_EQ(Slurp(aside), text);
    EXPECT_FALSE(fs::exists(File().parent_path() / "Vantorel 5 Preferences (not read 2)"));
    EXPECT_TRUE(rec.Messages.empty());  // the application says it
}

// A power cut during a write can leave NUL bytes after the good lines or
// over some of them: the lines are read as ever, those bytes make lines
// that match no key, and the user's settings hold.
TEST_F(PreferencesTest, NulBytesAmongGoodLinesLeaveTheirSettingsApplied)
{
    AppState changed = StartUpState();
    ChangeEveryKey(changed);
    const std::string text = Preferences::FileText(changed);
    // Finds the first line end at or after half of the text and steps over it, so middle is the
    // start of a line and middle - 1 is the newline before it. The cases below insert their bytes
    // at these two places.
    const std::size_t middle = text.find('\n', text.size() / 2) + 1;
    // Built from a count and a character, because a "\0" literal turned into a string would stop
    // at the NUL and be empty.
    const std::string nul(1, '\0');
    const struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"4 kB of NUL after the lines", text + std::string(4096, '\0')},
        {"a NUL line in the middle", text.substr(0, middle) + nul + "\n" + text.substr(middle)},
        {"a NUL after a value", text.substr(0, middle - 1) + nul + text.substr(middle - 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Empties the folder, so that a file put aside during an earlier case cannot be mistaken
        // for one of this case.
        for (const auto& e : fs::directory_iterator(File().parent_path()))
            fs::remove_all(e.path());
        Put(File(), c.file);
        AppState s = StartUpState();
        EXPECT_EQ(Preferences::ReadPreferences(s), "");
        // Equal texts show that no setting was lost, including the one whose line has the NUL
        // between its value and its end.
        EXPECT_EQ(Preferences::FileText(s), text);
        // Nothing was left unread, so the next save replaces the file.
        ASSERT_TRUE(Preferences::SavePreferences(s));
        EXPECT_EQ(Slurp(File()), text);
        EXPECT_FALSE(fs::exists(File().parent_path() / "Vantorel 5 Preferences (not read)"));
    }
}

TEST_F(PreferencesTest, AFileThatCannotBeReadKeepsTheDefaultsAndIsNeverWrittenOver)
{
    const std::string before = Preferences::FileText(StartUpState());
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
        const char* said;
    };
    // The binary text needs its length of 25 because it starts with a NUL. Its SEARCH_TOLERANCES
    // has one letter too many, so no line in it has a known key, and that is what marks a file as
    // not being ours. The folder has something inside, so it cannot simply be removed as an empty
    // one.
    const Case cases[] = {
        {"only NUL bytes", [](const fs::path& f) { Put(f, std::string(4096, '\0')); }, "is not a preferences file"},
        {"binary", [](const fs::path& f) { Put(f, std::string("\0\x01\x02\nSEARCH_TOLERANCES\t4\n\xff", 25)); },
         "is not a preferences file"},
        {"someone else's text", [](const fs::path& f) { Put(f, "Dear diary,\nno keys here.\n"); },
         "is not a preferences file"},
        {"a folder", [](const fs::path& f) { fs::create_directories(f / "inside"); }, "is not a file"},
    };
    for (const Case& c : cases) {
        // remove_all is needed since one case leaves a folder in the place of the file; the loop
        // after it clears what was put aside.
        fs::remove_all(File());
        for (const auto& e : fs::directory_iterator(File().parent_path()))
            fs::remove_all(e.path());
        c.make(File());
        AppState s = StartUpState();
        const std::string said = Preferences::ReadPreferences(s);
        EXPECT_TRUE(said.starts_with("** Error ** The preferences file ")) << c.name << ": " << said;
        EXPECT_NE(said.find(c.said), std::string::npos) << c.name << ": " << said;
        EXPECT_NE(said.find("the settings are the defaults"), std::string::npos) << c.name;
        EXPECT_EQ(Preferences::FileText(s), before) << c.name;

        // The save must succeed in all cases, also when a folder stands in the way: that is
        // renamed like a file, and a new file with the defaults takes its place.
        ASSERT_TRUE(Preferences::SavePreferences(s)) << c.name;
        const fs::path aside = File().parent_path() / "Vantorel 5 Preferences (not read)";
        EXPECT_TRUE(fs::exists(aside)) << c.name;
        EXPECT_EQ(Slurp(File()), before) << c.name;
    }

    // An aside name already taken is not written over either.
    fs::remove_all(File());
    // The last case left its folder under the first aside name and nothing has cleared it since,
    // so this file has to go to the name ending in 2.
    Put(File(), "not ours\n");
    AppState s = StartUpState();
    const std::string said = Preferences::ReadPreferences(s);
    EXPECT_NE(said.find("renamed \"Vantorel 5 Preferences (not read 2)\""), std::string::npos) << said;
    ASSERT_TRUE(Preferences::SavePreferences(s));
    EXPECT_EQ(Slurp(File().parent_path() / "Vantorel 5 Preferences (not read 2)"), "not ours\n");
}

// Reading a file the program wrote gives the state that wrote it, also when
// the file it was read from had no primaries line.
TEST_F(PreferencesTest, AMonitorGammaWithoutPrimariesReadsToAFixedPoint)
{
    struct Case {
        const char* text;
        double gamma;  // a named space takes its own
    };
    // A gamma of 151 is dropped wherever a named space supplies its own. In the last case the
    // white y would be written with four decimals as 0.0000 and be refused on the next reading, so
    // it must already be refused on the first, or the two states would differ.
    const Case cases[] = {
        {"MONITOR_GAMMA\t151", 2.4},
        {"MONITOR_RGB\t\"Adobe 1998\"\nMONITOR_GAMMA\t151", 2.2},
        {"MONITOR_RGB\t\"Custom\"\nMONITOR_GAMMA\t1.8", 1.8},
        // A gamma after the primaries, or a name alone, is derived all the same.
        {"MONITOR_PRIMARIES\t0.3127\t0.329\t0.64\t0.33\t0.3\t0.6\t0.15\t0.06\nMONITOR_GAMMA\t2.2", 2.4},
        {"MONITOR_RGB\t\"Adobe 1998\"", 2.2},
        // A white y too small for the file to write counts as none.
        {"MONITOR_PRIMARIES\t0.3127\t0.00000001\t0.64\t0.33\t0.3\t0.6\t0.15\t0.06", 2.4},
    };
    for (const Case& c : cases) {
        const AppState first = ReadText(c.text);
        EXPECT_NEAR(first.MonGamma, c.gamma, 1e-12) << c.text;
        EXPECT_NEAR(first.MonInvGamma, 1 / c.gamma, 1e-12) << c.text;
        const std::string written = Preferences::FileText(first);
        const AppState again = ReadText(written);
        // Writes, reads and writes again: the second text must equal the first. Gamma and matrix
        // are then compared exactly, as the text alone would hide a difference below its rounding.
        EXPECT_EQ(Preferences::FileText(again), written) << c.text;
        EXPECT_EQ(again.MonGamma, first.MonGamma) << c.text;
        EXPECT_EQ(again.MonXYZtoRGB, first.MonXYZtoRGB) << c.text;
    }
}

// Reference fields read after its samples: the reference is taken as the
// file it writes would give it, or, when that describes no spectrum, not at
// all; either way the written file reads back to the same state.
TEST_F(PreferencesTest, AReferenceChangedAfterItsSamplesReadsToAFixedPoint)
{
    // 380 to 400 in steps of 10 makes three samples, so the reference is complete and good before
    // the extra line changes it.
    const std::string reference = "PRxxx_REF_ID\t\"W\"\nPRxxx_REF_START\t380\nPRxxx_REF_END\t400\n"
                                  "PRxxx_REF_INC\t10\nPRxxx_REF_NPTS\t3\nPRxxx_REF_DEC\t1\t2\t3\t\n";
    struct Case {
        const char* after;
        bool defined;
    };
    // A count lowered to 2 still describes a spectrum and is kept with fewer samples. A step or a
    // count of 0 describes none, so the reference that was already read has to be dropped again.
    for (const Case c : {Case{"PRxxx_REF_NPTS\t2\n", true}, Case{"PRxxx_REF_INC\t0\n", false},
                         Case{"PRxxx_REF_NPTS\t0\n", false}}) {
        std::string said;
        const AppState first = ReadText(reference + c.after, &said);
        EXPECT_EQ(first.PR_RefSpecDefined, c.defined) << c.after;
        // The message must come exactly when the reference is dropped.
        EXPECT_EQ(said.empty(), c.defined) << c.after;
        const std::string written = Preferences::FileText(first);
        EXPECT_EQ(Preferences::FileText(ReadText(written)), written) << c.after;
        if (c.defined) {
            // The 1 nm data must be worked out again from the two remaining samples. Data left
            // over from all three would differ from what the written file gives.
            EXPECT_EQ(first.PR_RefSpecimen->Data1nm, ReadText(written).PR_RefSpecimen->Data1nm) << c.after;
        }
    }
}
