#pragma once
// What the Difference window knows besides its controls: its own copies of
// the reference and test specimens, the conditions their colorimetry is
// computed under, the colour-difference weights, the 47 thresholds, the
// pass/fail metric and one slot per test row in each result array.
// The window inherits it (class WinDifference : public AppWindow, public
// DifferenceState), so the calculation can be run and tested without a window.
#include "common/Array2D.h"
#include "common/Color.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Specimen;
struct CollectionDefaults;
struct DifferenceDefaults;
struct MonitorProfile;

struct DifferenceState {
    // The specimens: the window's own copies, one per list row.
    std::vector<std::shared_ptr<Specimen>> ref;
    std::vector<std::shared_ptr<Specimen>> test;
    // The kept specimens while a delete rebuilds a list.
    std::vector<std::shared_ptr<Specimen>> tref;
    std::vector<std::shared_ptr<Specimen>> ttest;

    // Colorimetric conditions of every specimen the window holds.
    int64_t observer = 0;
    int64_t IlluminantIndex = 0;
    std::vector<double> ColorimetryIlluminant = std::vector<double>(401);
    bool RelCalculate = false;
    bool RelRefCalculate = false;
    std::shared_ptr<Specimen> RelSpec;
    std::shared_ptr<Specimen> RelRefSpec;
    double LuminanceAmbient = 0;
    double Ccoef = 0;
    double ChromInductFactor = 0;
    double DegreeOfAdapt = 0;
    // The application's monitor matrix itself (shared, so a change of the
    // monitor space reaches the window); the gamma values are copies.
    const Array2D<double>* matXYZtoRGB = nullptr;
    double minvgamma = 0;
    double mgamma = 0;
    int64_t compand = 0;
    int64_t LightUnits = 0; // 0 photometric, 1 radiometric intensity differences

    // Colour-difference weights.
    double CMCl = 1.0, CMCc = 1.0;
    double kL94 = 1.0, kC94 = 1.0, kH94 = 1.0;
    double kL2000 = 1.0, kC2000 = 1.0, kH2000 = 1.0;

    // Thresholds: the largest difference of each quantity that still passes.
    double ThreshdEab = 0, ThreshdECMC = 0, ThreshdE94 = 0, ThreshdE2000 = 0;
    double ThreshdXt = 0, ThreshdYt = 0, ThreshdZt = 0, Threshdxc = 0, Threshdyc = 0, ThreshdSum = 0;
    double ThreshdLstar = 0, Threshdastar = 0, Threshdbstar = 0, ThreshdCstarab = 0, Threshdhab = 0, ThreshdEc = 0;
    double Threshdustar = 0, Threshdvstar = 0, ThreshdCstaruv = 0, Threshdhuv = 0, Threshdsuv = 0;
    double ThreshdJCIE = 0, ThreshdCCIE = 0, ThreshdHCIE = 0, ThreshdacCIE = 0, ThreshdbcCIE = 0;
    double Threshdlux = 0, Threshdcd = 0, ThreshdCCT = 0;
    double ThreshdVdens = 0, ThreshdISO1 = 0, ThreshdISO2 = 0;
    double ThreshdAdensR = 0, ThreshdAdensG = 0, ThreshdAdensB = 0;
    double ThreshdEdensR = 0, ThreshdEdensG = 0, ThreshdEdensB = 0;
    double ThreshdIdensR = 0, ThreshdIdensG = 0, ThreshdIdensB = 0;
    double ThreshdMdensR = 0, ThreshdMdensG = 0, ThreshdMdensB = 0;
    double ThreshdTdensR = 0, ThreshdTdensG = 0, ThreshdTdensB = 0;

    // The pass/fail metric: "dE(ab)", "dE(CMC)", "dE94", "dE2000" or "dCCT".
    std::string PassFail;

    // Results, one slot per test row position.
    std::vector<bool> Mismatch, testpf;
    std::vector<double> dXt, dYt, dZt, dxc, dyc, dSum;
    std::vector<double> dLstar, dastar, dbstar, dCstarab, dhab, dEc;
    std::vector<double> dustar, dvstar, dCstaruv, dhuv, dsuv;
    std::vector<double> dJCIE, dCCIE, dhCIE, dacCIE, dbcCIE;
    std::vector<double> dPhoto, dCCT, dVdens, dISO1, dISO2;
    std::vector<double> dAdensR, dAdensG, dAdensB, dEdensR, dEdensG, dEdensB;
    std::vector<double> dIdensR, dIdensG, dIdensB, dMdensR, dMdensG, dMdensB;
    std::vector<double> dTdensR, dTdensG, dTdensB;
    std::vector<double> dEab, dE94, dECMC, dE2000;

    bool EnableDiffExport = false; // differences exist to export and copy
    int64_t SelectedList = 1;      // the list copy and paste act on: 1 references, 2 tests
    int64_t LineWidth = 1;
    Color LineColor{0, 0, 0};
    std::string DiffSetFile;  // the difference-settings file last saved
    std::string wexportfile;  // the difference export being written

    // The 46 difference arrays, in the order the window grows them.
    std::array<std::vector<double>*, 46> DifferenceArrays();
    // Gives every result array `count` slots; new slots hold no value (NaN) and false.
    void ResizeResults(std::size_t count);

    // The conditions of a newly opened window, taken from the settings once:
    // the collections' observer and illuminant, the "average" surround at
    // 200 cd/m², the thresholds, the monitor conversion, the metric "dE(ab)".
    void TakeSettings(const CollectionDefaults& collection, const DifferenceDefaults& difference,
                      const MonitorProfile& monitor, const std::vector<double>& illuminantRow);
};

// One threshold: its field, the window's value, the application setting it
// starts from, whether committing the field re-evaluates pass and fail, and
// its key in difference-settings files.
struct ThresholdField {
    const char* Field;
    double DifferenceState::*Threshold;
    double DifferenceDefaults::*Setting;
    bool Reevaluates;
    const char* Key;
};
// The 47 thresholds in the order of the page's fields.
const std::array<ThresholdField, 47>& ThresholdFields();
// The threshold of a field; throws std::out_of_range for a name that is none.
const ThresholdField& ThresholdNamed(std::string_view field);

// One colour-difference weight: its field, the window's value and its key.
struct WeightField {
    const char* Field;
    double DifferenceState::*Weight;
    const char* Key;
};
const std::array<WeightField, 8>& WeightFields();
const WeightField& WeightNamed(std::string_view field);

// The CIECAM02 surround of a row of the surround popup ("dark", "dim",
// "average"; CIE 159:2004): false for any other text, leaving the outputs.
bool SurroundFactors(std::string_view row, double& c, double& Nc, double& F);

// The condition caption, "2°/D65 Abs" and the like.
std::string ObsIllumCaption(int64_t observer, int64_t illuminant, bool relative);

// A number typed into a field: blanks around it, an optional sign, digits
// with "." or "," as the decimal separator and an optional exponent, and
// nothing else. False for any other text.
bool ReadFieldNumber(std::string_view text, double& value);
// How a value in force is written back into its field ("5", "0.002").
std::string FieldText(double value);
