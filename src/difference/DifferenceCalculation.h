#pragma once
// The difference calculation of the Difference window: each test row paired
// with a reference, every difference of the pair into the row's slot, the
// pass/fail verdict of each pair on the chosen metric, and the statistics of
// that metric over the pairs.
//
// Slot i of every result array belongs to test row i as the rows stood at
// the last pass. A slot whose row has no reference, or whose two specimens
// are of different spectrum types, holds no value (NaN): it is shown,
// exported and counted as not available.
#include "difference/DifferenceState.h"

#include <cstdint>
#include <string>
#include <vector>

class Specimen;

// The reference row that test row `testRow` faces: the one reference for
// every test, otherwise the reference of the same row; -1 for none.
int64_t PairedReferenceRow(int64_t testRow, int64_t referenceRows);

// The pass over the test rows: refRows[k] is the specimen of reference row k,
// testRows[i] that of test row i. Sizes the result arrays to the test rows.
void CalculateDeltas(DifferenceState& d, const std::vector<const Specimen*>& refRows,
                     const std::vector<const Specimen*>& testRows);

// The differences of one matched pair, test T against reference R, into slot i.
void PairDifferences(DifferenceState& d, std::size_t i, const Specimen& T, const Specimen& R);

// The value of the metric named by PassFail in slot i (NaN when the slot has
// none or the metric is unknown) and the threshold it is judged against.
double MetricValue(const DifferenceState& d, std::size_t i);
double MetricThreshold(const DifferenceState& d);

struct PassFailStatistics {
    int64_t Pairs = 0;  // slots that hold a value of the metric
    double Mean = 0;
    double StdDev = 0;  // population standard deviation; 0 for one pair
    double Maximum = 0; // for "dCCT" the largest absolute difference
};

// testpf of every slot that holds a value: true when the metric's value is
// at most its threshold; slots without a value fail. Returns the statistics
// of the metric over the slots that hold a value.
PassFailStatistics CalculatePassFail(DifferenceState& d);
// The statistics of the metric over the given slots that hold a value.
PassFailStatistics MetricStatistics(const DifferenceState& d, const std::vector<std::size_t>& slots);
// A statistic as the window and the export write it: "#0.00", or "n/a"
// when no slot held a value.
std::string StatisticText(const PassFailStatistics& stats, double value);

// A difference within its threshold: its absolute value (a distance: its
// value) at most the threshold. Not a number is never within.
bool WithinThreshold(double value, double threshold, bool distance);
// A difference as a label shows it: the mask, or "n/a" for no value.
std::string DifferenceText(double value, const char* mask);
inline constexpr const char* kNotAvailable = "n/a";

// A value label of the selected pair: the array it shows, its threshold, its mask.
struct ValueLabel {
    const char* Label;
    std::vector<double> DifferenceState::*Array;
    double DifferenceState::*Threshold;
    const char* Mask;
    bool Distance; // never negative: judged by its value, not its absolute value
};
// The labels of the "Test Specimen" sections, in the order they are written.
const std::vector<ValueLabel>& SectionLabels();
// The labels of one page of the density panel (1 photometry, 2 reflective,
// 3 transmissive) for a test of that type; empty for the empty page.
std::vector<ValueLabel> PageLabels(int page, int64_t testType);
// The page of the density panel for a test's spectrum type.
int DensityPage(int64_t testType);
// The four totals, in the order they are written, each with its metric's name.
struct TotalLabel {
    ValueLabel Label;
    const char* Metric;
};
const std::vector<TotalLabel>& TotalLabels();
