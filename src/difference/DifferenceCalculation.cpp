/*
 * Pairs test specimens with references, fills the result arrays of DifferenceState and judges the
 * pairs against the threshold of the chosen metric. CalculateDeltas must run first: it sizes the
 * arrays and has PairDifferences fill one slot per test row. CalculatePassFail then reads the
 * metric named by PassFail through MetricValue and MetricThreshold, writes testpf and returns the
 * statistics. NaN stands for a missing value throughout, failing comparisons and being shown as
 * not available. The label tables at the end tie label names to result arrays, thresholds and
 * number masks.
 */
#include "difference/DifferenceCalculation.h"

#include "collection/ColorValues.h"
#include "collection/DifferenceRows.h"
#include "colour/ColorModule.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// NaN rather than 0, since 0 is a genuine difference between equal specimens.
constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Wipes slot i in every array DifferenceArrays lists, so a pair that cannot be compared keeps no
// numbers from an earlier calculation.
void ClearSlot(DifferenceState& d, std::size_t i)
{
    for (std::vector<double>* a : d.DifferenceArrays())
        (*a)[i] = kNone;
}

double ValueOrNone(const std::optional<double>& v) { return v ? *v : kNone; }

} // namespace

// A single reference serves every test row; otherwise rows pair by position. With 3 references,
// test row 2 gets reference 2 and test row 3 gets -1, as does any row when there are no
// references.
int64_t PairedReferenceRow(int64_t testRow, int64_t referenceRows)
{
    if (testRow < 0)
        return -1;
    if (referenceRows == 1)
        return 0;
    return testRow < referenceRows ? testRow : -1;
}

void CalculateDeltas(DifferenceState& d, const std::vector<const Specimen*>& refRows,
                     const std::vector<const Specimen*>& testRows)
{
    // The slots are written by index below, so the arrays must have one element per test row
    // first.
    d.ResizeResults(testRows.size());
    // Both objects live until the function returns, spanning the prefetches and every pair
    // calculated.
    const ValuesForReader reading(refRows);
    const ValuesForReader readingTests(testRows);
    const auto refs = static_cast<int64_t>(refRows.size());
    // The specimens and their values lie apart in the heap: each pair is
    // asked of memory a few pairs ahead, so that the pairs do not wait for
    // memory one after another.
    constexpr std::size_t kAhead = 4;
    // Requests past the last test row are ignored, which lets the loops below run ahead without
    // bounds checks of their own. Null rows are skipped.
    const auto ahead = [&](std::size_t i, void (Specimen::*prefetch)() const) {
        if (i >= testRows.size())
            return;
        if (const Specimen* T = testRows[i])
            (T->*prefetch)();
        // One reference of every test stays at hand.
        const int64_t r = refs > 1 ? PairedReferenceRow(static_cast<int64_t>(i), refs) : -1;
        if (r >= 0)
            if (const Specimen* R = refRows[static_cast<std::size_t>(r)])
                (R->*prefetch)();
    };
    // These two loops start the pipeline: fields of pairs 0 to 7 and values of pairs 0 to 3. The
    // main loop carries on from there, so pair 8 has its fields asked for at i = 0, its values at
    // i = 4 and is calculated at i = 8.
    for (std::size_t i = 0; i < 2 * kAhead; ++i)
        ahead(i, &Specimen::PrefetchFields);
    for (std::size_t i = 0; i < kAhead; ++i)
        ahead(i, &Specimen::PrefetchValues);
    for (std::size_t i = 0; i < testRows.size(); ++i) {
        ahead(i + 2 * kAhead, &Specimen::PrefetchFields);
        ahead(i + kAhead, &Specimen::PrefetchValues);
        const int64_t r = PairedReferenceRow(static_cast<int64_t>(i), refs);
        const Specimen* T = testRows[i];
        const Specimen* R = r >= 0 ? refRows[static_cast<std::size_t>(r)] : nullptr;
        // Set only when both specimens exist but differ in type; a missing partner is not a
        // mismatch, though both cases end with a cleared slot and a failed test.
        d.Mismatch[i] = T && R && T->Type != R->Type;
        if (!T || !R || d.Mismatch[i]) {
            ClearSlot(d, i);
            d.testpf[i] = false;
            continue;
        }
        PairDifferences(d, i, *T, *R);
    }
}

// Fills slot i of the result arrays and expects them to be sized already. Both specimens must
// exist and be of one type, which CalculateDeltas checks before calling.
void PairDifferences(DifferenceState& d, std::size_t i, const Specimen& T, const Specimen& R)
{
    // Test minus reference; the CIECAM02 hue the short way round, a CCT only
    // where both have one.
    const PanelQuantities q = DifferenceQuantities(R, T);
    const SpecimenValues& t = T.Derived();
    const SpecimenValues& r = R.Derived();
    d.dXt[i] = ValueOrNone(q.Xt);
    d.dYt[i] = ValueOrNone(q.Yt);
    d.dZt[i] = ValueOrNone(q.Zt);
    d.dxc[i] = ValueOrNone(q.xc);
    d.dyc[i] = ValueOrNone(q.yc);
    d.dSum[i] = ValueOrNone(q.SumSpectrum);
    d.dLstar[i] = ValueOrNone(q.Lstar);
    d.dastar[i] = ValueOrNone(q.astar);
    d.dbstar[i] = ValueOrNone(q.bstar);
    d.dCstarab[i] = ValueOrNone(q.Cstarab);
    // Positive when the test's hue angle is the larger.
    d.dhab[i] = ColorModule::DeltaHab(r.astar, r.bstar, t.astar, t.bstar);
    d.dEc[i] = ColorModule::DeltaEc(t.astar, t.bstar, r.astar, r.bstar);
    d.dustar[i] = ValueOrNone(q.ustar);
    d.dvstar[i] = ValueOrNone(q.vstar);
    d.dCstaruv[i] = ValueOrNone(q.Cstaruv);
    // The hue difference is worked out from the raw values, so the optional u* difference serves
    // as the test that there is something to compare.
    d.dhuv[i] = q.ustar ? ColorModule::DeltaHuv(r.ustar, r.vstar, t.ustar, t.vstar) : kNone;
    d.dsuv[i] = ValueOrNone(q.suv);
    d.dJCIE[i] = ValueOrNone(q.JCAM02);
    d.dCCIE[i] = ValueOrNone(q.CCAM02);
    d.dhCIE[i] = ValueOrNone(q.HCAM02);
    d.dacCIE[i] = ValueOrNone(q.aCAM02);
    d.dbcCIE[i] = ValueOrNone(q.bCAM02);
    // LightUnits picks which quantity the one dPhoto array holds: 0 photometric, 1 radiometric,
    // anything else none. Changing the units therefore needs a new calculation.
    d.dPhoto[i] = d.LightUnits == 0 ? ValueOrNone(q.Photometric) : d.LightUnits == 1 ? ValueOrNone(q.Radiometric) : kNone;
    d.dCCT[i] = ValueOrNone(q.CCT);
    d.dVdens[i] = ValueOrNone(q.Vdens);
    d.dISO1[i] = ValueOrNone(q.ISO1dens);
    d.dISO2[i] = ValueOrNone(q.ISO2dens);
    d.dAdensR[i] = ValueOrNone(q.AdensR);
    d.dAdensG[i] = ValueOrNone(q.AdensG);
    d.dAdensB[i] = ValueOrNone(q.AdensB);
    d.dEdensR[i] = ValueOrNone(q.EdensR);
    d.dEdensG[i] = ValueOrNone(q.EdensG);
    d.dEdensB[i] = ValueOrNone(q.EdensB);
    d.dIdensR[i] = ValueOrNone(q.IdensR);
    d.dIdensG[i] = ValueOrNone(q.IdensG);
    d.dIdensB[i] = ValueOrNone(q.IdensB);
    d.dMdensR[i] = ValueOrNone(q.MdensR);
    d.dMdensG[i] = ValueOrNone(q.MdensG);
    d.dMdensB[i] = ValueOrNone(q.MdensB);
    d.dTdensR[i] = ValueOrNone(q.TdensR);
    d.dTdensG[i] = ValueOrNone(q.TdensG);
    d.dTdensB[i] = ValueOrNone(q.TdensB);
    // The reference is the standard of CMC(l:c).
    d.dEab[i] = ColorModule::DeltaE1976(t.Lstar, t.astar, t.bstar, r.Lstar, r.astar, r.bstar);
    // The reference goes first here, unlike in the three other total differences. CMC weights
    // depend on the standard, so swapping the two specimens would change the result.
    d.dECMC[i] = ColorModule::DeltaECMC(r.Lstar, r.astar, r.bstar, r.Cstarab, r.hab, t.Lstar, t.astar, t.bstar,
                                        t.Cstarab, t.hab, d.CMCl, d.CMCc);
    d.dE94[i] = ColorModule::DeltaE1994(t.Lstar, t.astar, t.bstar, t.Cstarab, t.hab, r.Lstar, r.astar, r.bstar,
                                        r.Cstarab, r.hab, d.kL94, d.kC94, d.kH94);
    d.dE2000[i] = ColorModule::DeltaE2000(t.Lstar, t.astar, t.bstar, r.Lstar, r.astar, r.bstar, d.kL2000, d.kC2000,
                                          d.kH2000);
}

// Looks the metric up by its PassFail name, ignoring case. An unknown name or a slot beyond the
// array gives NaN, so callers need no range check.
double MetricValue(const DifferenceState& d, std::size_t i)
{
    const std::string& m = d.PassFail;
    const std::vector<double>* a = EqualsIgnoringCase(m, "dE(ab)")    ? &d.dEab
                                   : EqualsIgnoringCase(m, "dE(CMC)") ? &d.dECMC
                                   : EqualsIgnoringCase(m, "dE94")    ? &d.dE94
                                   : EqualsIgnoringCase(m, "dE2000")  ? &d.dE2000
                                   : EqualsIgnoringCase(m, "dCCT")    ? &d.dCCT
                                                               : nullptr;
    if (!a || i >= a->size())
        return kNone;
    return (*a)[i];
}

// Accepts the same five names as MetricValue; a metric added to one must be added to the other. An
// unknown name gives NaN, against which no value passes.
double MetricThreshold(const DifferenceState& d)
{
    const std::string& m = d.PassFail;
    if (EqualsIgnoringCase(m, "dE(ab)"))
        return d.ThreshdEab;
    if (EqualsIgnoringCase(m, "dE(CMC)"))
        return d.ThreshdECMC;
    if (EqualsIgnoringCase(m, "dE94"))
        return d.ThreshdE94;
    if (EqualsIgnoringCase(m, "dE2000"))
        return d.ThreshdE2000;
    if (EqualsIgnoringCase(m, "dCCT"))
        return d.ThreshdCCT;
    return kNone;
}

PassFailStatistics CalculatePassFail(DifferenceState& d)
{
    const double threshold = MetricThreshold(d);
    // Four metrics are distances, but dCCT carries a sign, so its magnitude is what gets compared:
    // -150 against a threshold of 100 fails.
    const bool cct = EqualsIgnoringCase(d.PassFail, "dCCT");
    std::vector<std::size_t> slots(d.testpf.size());
    // Rejudges every slot, so this can be called again after a change of metric or threshold
    // without recalculating the differences.
    for (std::size_t i = 0; i < slots.size(); ++i) {
        d.testpf[i] = WithinThreshold(MetricValue(d, i), threshold, !cct);
        slots[i] = i;
    }
    return MetricStatistics(d, slots);
}

// Covers just the slots passed in, so a selection of rows can be summarised as well as the whole
// list. A slot listed twice counts twice.
PassFailStatistics MetricStatistics(const DifferenceState& d, const std::vector<std::size_t>& slots)
{
    std::vector<double> values;
    values.reserve(slots.size());
    double largest = 0;
    for (const std::size_t i : slots) {
        const double v = MetricValue(d, i);
        // One NaN would spoil the mean and deviation of all the others. Skipped slots do not count
        // towards Pairs either.
        if (std::isnan(v) || (i < d.Mismatch.size() && d.Mismatch[i]))
            continue;
        values.push_back(v);
        largest = std::max(largest, std::fabs(v));
    }
    PassFailStatistics stats;
    stats.Pairs = static_cast<int64_t>(values.size());
    // Pairs stays 0 here, which StatisticText turns into the not-available text.
    if (values.empty())
        return stats;
    // Needed as an output argument of the call; the minimum is not reported.
    double minimum = 0;
    SpecModule::CalculateStatistics(stats.Pairs, values, stats.Mean, minimum, stats.Maximum, stats.StdDev);
    // A temperature difference is as large below the reference as above it.
    if (EqualsIgnoringCase(d.PassFail, "dCCT"))
        stats.Maximum = largest;
    return stats;
}

// Tests the number of pairs rather than the value, so a true mean of 0 is still shown as a number.
std::string StatisticText(const PassFailStatistics& stats, double value)
{
    return stats.Pairs > 0 ? Format(value, "#0.00") : std::string(kNotAvailable);
}

// The limit itself passes. A NaN value or threshold makes the comparison false, so a missing
// difference never passes.
bool WithinThreshold(double value, double threshold, bool distance)
{
    return (distance ? value : std::fabs(value)) <= threshold;
}

std::string DifferenceText(double value, const char* mask)
{
    return std::isnan(value) ? std::string(kNotAvailable) : Format(value, mask);
}

// Holds member pointers rather than values, so the one static table serves any DifferenceState and
// stays valid when its arrays are resized. Label and array names do not always match: LbldHstarab
// shows dhab and LbldHstaruv shows dhuv.
const std::vector<ValueLabel>& SectionLabels()
{
    using S = DifferenceState;
    static const std::vector<ValueLabel> labels = {
        {"LbldXt", &S::dXt, &S::ThreshdXt, "-#0.0", false},
        {"LbldYt", &S::dYt, &S::ThreshdYt, "-#0.0", false},
        {"LbldZt", &S::dZt, &S::ThreshdZt, "-#0.0", false},
        {"Lbldxc", &S::dxc, &S::Threshdxc, "-#0.0000", false},
        {"Lbldyc", &S::dyc, &S::Threshdyc, "-#0.0000", false},
        {"LbldSum", &S::dSum, &S::ThreshdSum, "-#0.0", false},
        {"LbldLstar", &S::dLstar, &S::ThreshdLstar, "-#0.0", false},
        {"Lbldastar", &S::dastar, &S::Threshdastar, "-#0.0", false},
        {"Lbldbstar", &S::dbstar, &S::Threshdbstar, "-#0.0", false},
        {"LbldCstarab", &S::dCstarab, &S::ThreshdCstarab, "-#0.0", false},
        {"LbldHstarab", &S::dhab, &S::Threshdhab, "-#0.0", false},
        {"LbldEc", &S::dEc, &S::ThreshdEc, "#0.0", true},
        {"Lbldustar", &S::dustar, &S::Threshdustar, "-#0.0", false},
        {"Lbldvstar", &S::dvstar, &S::Threshdvstar, "-#0.0", false},
        {"LbldCstaruv", &S::dCstaruv, &S::ThreshdCstaruv, "-#0.0", false},
        {"LbldHstaruv", &S::dhuv, &S::Threshdhuv, "-#0.0", false},
        {"Lbldsuv", &S::dsuv, &S::Threshdsuv, "-#0.0", false},
        {"LbldJCIE", &S::dJCIE, &S::ThreshdJCIE, "-#0.0", false},
        {"LbldCCIE", &S::dCCIE, &S::ThreshdCCIE, "-#0.0", false},
        {"LbldhCIE", &S::dhCIE, &S::ThreshdHCIE, "-#0.0", false},
        {"LbldacCIE", &S::dacCIE, &S::ThreshdacCIE, "-#0.0", false},
        {"LbldbcCIE", &S::dbcCIE, &S::ThreshdbcCIE, "-#0.0", false},
    };
    return labels;
}

// Types 0 and 1 share page 1. Page 0 stands for a type without a page, and PageLabels answers it
// with an empty list.
int DensityPage(int64_t testType)
{
    switch (testType) {
    case 0:
    case 1:
        return 1;
    case 3:
        return 2;
    case 4:
        return 3;
    default:
        return 0;
    }
}

// Built anew on each call because page 1 depends on the test type: dPhoto is held against
// Threshdcd for a monitor and Threshdlux otherwise.
std::vector<ValueLabel> PageLabels(int page, int64_t testType)
{
    using S = DifferenceState;
    switch (page) {
    case 1:
        return {{"LbldPhoto", &S::dPhoto, testType == SpectrumType::Monitor ? &S::Threshdcd : &S::Threshdlux,
                 "-#0.0", false},
                {"LbldCCT", &S::dCCT, &S::ThreshdCCT, "-#0.0", false}};
    case 2:
        return {{"LbldVdensr", &S::dVdens, &S::ThreshdVdens, "-#0.000", false},
                {"LbldISO1", &S::dISO1, &S::ThreshdISO1, "-#0.000", false},
                {"LbldISO2", &S::dISO2, &S::ThreshdISO2, "-#0.000", false},
                {"LbldAdensRr", &S::dAdensR, &S::ThreshdAdensR, "-#0.000", false},
                {"LbldAdensGr", &S::dAdensG, &S::ThreshdAdensG, "-#0.000", false},
                {"LbldAdensBr", &S::dAdensB, &S::ThreshdAdensB, "-#0.000", false},
                {"LbldEdensR", &S::dEdensR, &S::ThreshdEdensR, "-#0.000", false},
                {"LbldEdensG", &S::dEdensG, &S::ThreshdEdensG, "-#0.000", false},
                {"LbldEdensB", &S::dEdensB, &S::ThreshdEdensB, "-#0.000", false},
                {"LbldIdensR", &S::dIdensR, &S::ThreshdIdensR, "-#0.000", false},
                {"LbldIdensG", &S::dIdensG, &S::ThreshdIdensG, "-#0.000", false},
                {"LbldIdensB", &S::dIdensB, &S::ThreshdIdensB, "-#0.000", false},
                {"LbldTdensR", &S::dTdensR, &S::ThreshdTdensR, "-#0.000", false},
                {"LbldTdensG", &S::dTdensG, &S::ThreshdTdensG, "-#0.000", false},
                {"LbldTdensB", &S::dTdensB, &S::ThreshdTdensB, "-#0.000", false}};
    // Several arrays appear on both density pages under different labels: dVdens is LbldVdensr on
    // page 2 and LbldVdenst here, with the same threshold. The dMdens arrays are listed on this
    // page alone.
    case 3:
        return {{"LbldVdenst", &S::dVdens, &S::ThreshdVdens, "-#0.000", false},
                {"LbldAdensRt", &S::dAdensR, &S::ThreshdAdensR, "-#0.000", false},
                {"LbldAdensGt", &S::dAdensG, &S::ThreshdAdensG, "-#0.000", false},
                {"LbldAdensBt", &S::dAdensB, &S::ThreshdAdensB, "-#0.000", false},
                {"LbldMdensRt", &S::dMdensR, &S::ThreshdMdensR, "-#0.000", false},
                {"LbldMdensGt", &S::dMdensG, &S::ThreshdMdensG, "-#0.000", false},
                {"LbldMdensBt", &S::dMdensB, &S::ThreshdMdensB, "-#0.000", false}};
    default:
        return {};
    }
}

// The text after each label is the metric's name as MetricValue and MetricThreshold compare it, so
// the spellings must stay in step. The fifth metric, dCCT, has its label on page 1 of PageLabels.
const std::vector<TotalLabel>& TotalLabels()
{
    using S = DifferenceState;
    static const std::vector<TotalLabel> labels = {
        {{"LbldEab", &S::dEab, &S::ThreshdEab, "#0.0", true}, "dE(ab)"},
        {{"LbldECMC", &S::dECMC, &S::ThreshdECMC, "#0.0", true}, "dE(CMC)"},
        {{"LbldE94", &S::dE94, &S::ThreshdE94, "#0.0", true}, "dE94"},
        {{"LbldE2000", &S::dE2000, &S::ThreshdE2000, "#0.0", true}, "dE2000"},
    };
    return labels;
}
