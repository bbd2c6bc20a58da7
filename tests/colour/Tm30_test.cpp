/*
 * Exercises the TM30 calculation end to end: reference spectrum, fidelity, gamut and the sixteen
 * hue-bin results. Each test obtains a spectrum and a colour temperature, calls TM30 through a
 * result holder, and compares the outputs with published numbers, with identities that must hold,
 * or with stored regression values. The module's global tables must be filled first, which the
 * fixture does once. Further tests cover the accepted temperature range, independence from the
 * input's scale, and hue bins that receive no sample.
 */
#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "support/Illuminants.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>
#include <vector>

namespace {

// Holds the output arguments of one TM30 call, already sized: 401 wavelengths, 99 samples, 16 hue
// bins. The scalars start at -1 and the vectors at zero so that a call which writes nothing can be
// recognised.
struct Tm30Result {
    std::vector<double> spdRef = std::vector<double>(401), spdTst = std::vector<double>(401);
    double refMax = -1, tstMax = -1, Rf = -1, Rg = -1;
    std::vector<double> Rfces = std::vector<double>(99), dE = std::vector<double>(99);
    std::vector<double> aref = std::vector<double>(16), bref = std::vector<double>(16);
    std::vector<double> atst = std::vector<double>(16), btst = std::vector<double>(16);
    std::vector<double> xref = std::vector<double>(16), yref = std::vector<double>(16);
    std::vector<double> xtst = std::vector<double>(16), ytst = std::vector<double>(16);
    std::vector<double> rcs = std::vector<double>(16), rhs = std::vector<double>(16), lcf = std::vector<double>(16);

    // Passes the members in the order TM30 declares its outputs. Many neighbours share a type, so
    // swapping two would still compile and put results under the wrong names.
    bool Run(double cct, const std::vector<double>& spd)
    {
        return ColorModule::TM30(cct, spd, spdRef, spdTst, refMax, tstMax, Rf, Rg, Rfces, dE, aref, bref, atst, btst,
                                 xref, yref, xtst, ytst, rcs, rhs, lcf);
    }
};

class Tm30 : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults3();
        ColorModule::SetColorDefaults4();
        ColorModule::SetColorDefaults6();
    }
};

TEST_F(Tm30, FluorescentF2MatchesTheTm30Calculator)
{
    // IES TM-30-18 calculator, CIE F2: Rf 70, Rg 86, CCT 4225 K, Duv 0.0019, and per bin:
    const int rfh[16] = {60, 61, 53, 68, 80, 88, 77, 73, 76, 62, 70, 77, 81, 71, 64, 65};
    // Whole percentages, compared after rounding: a stored chroma shift of -0.252 becomes -25.2
    // and matches -25.
    const int rcsPercent[16] = {-25, -18, -9, 5, 11, 4, -8, -15, -17, -15, -4, 5, 11, 7, -6, -16};
    const double rhs[16] = {-0.02, 0.14, 0.24, 0.20, 0.09, -0.07, -0.12, -0.08,
                            0.01, 0.17, 0.19, 0.11, -0.08, -0.15, -0.26, -0.17};
    const auto spd = Illuminant(8);
    double cct, up, vp;
    Describe(spd, cct, up, vp);
    EXPECT_NEAR(cct, 4225, 1); // Robertson; the calculator uses another CCT method
    // The calculator interpolates F2 linearly to 1 nm (Duv 0.00185 that way); the
    // Sprague-interpolated table, like the CIE chromaticity 0.3721, 0.3751, gives 0.0018.
    EXPECT_NEAR(ColorModule::PlanckianDuv(up, vp, cct), 0.0019, 0.00015);

    Tm30Result r;
    // Stops here on failure, since the checks below would otherwise read the holder's starting
    // values.
    ASSERT_TRUE(r.Run(cct, spd));
    EXPECT_EQ(std::lround(r.Rf), 70);
    EXPECT_EQ(std::lround(r.Rg), 86);
    for (int j = 0; j < 16; ++j) {
        EXPECT_EQ(std::lround(r.lcf[j]), rfh[j]) << "Rf,h" << j + 1;
        EXPECT_EQ(std::lround(100 * r.rcs[j]), rcsPercent[j]) << "Rcs,h" << j + 1;
        EXPECT_NEAR(r.rhs[j], rhs[j], 0.005) << "Rhs,h" << j + 1;
    }
}

TEST_F(Tm30, IdenticalRenderingsGiveFullFidelityAndNoShift)
{
    // Test sources equal to their reference: Planckian, blended and daylight.
    for (double cct : {1000.0, 3000.0, 4000.0, 4500.0, 5000.0, 6500.0, 25000.0}) {
        SCOPED_TRACE(cct);
        Tm30Result ref;
        // The flat spectrum serves only to obtain spdRef for this temperature; its own scores are
        // not looked at. Feeding spdRef back makes test and reference the same light.
        ASSERT_TRUE(ref.Run(cct, std::vector<double>(401, 1.0)));
        Tm30Result r;
        ASSERT_TRUE(r.Run(cct, ref.spdRef)) << cct;
        // Full fidelity is slightly above 100 because the TM-30 scale ends in 10·ln(exp(R/10) +
        // 1). With R = 100 that is 100 + 10·ln(1 + exp(-10)), or 100.000454.
        EXPECT_NEAR(r.Rf, 100.000454, 1e-6) << cct;
        EXPECT_NEAR(r.Rg, 100.0, 1e-9) << cct;
        for (int i = 0; i < 99; ++i) {
            EXPECT_NEAR(r.dE[i], 0.0, 1e-9);
            EXPECT_NEAR(r.Rfces[i], 100.000454, 1e-6);
        }
        for (int j = 0; j < 16; ++j) {
            // The exemption covers 1000 K alone. An empty bin at another temperature falls through
            // and fails the comparisons below.
            if (r.aref[j] == ColorModule::kTMNotAvailable && cct == 1000.0)
                continue; // an empty bin, see below
            EXPECT_NEAR(r.lcf[j], 100.000454, 1e-6);
            EXPECT_NEAR(r.rcs[j], 0.0, 1e-9);
            EXPECT_NEAR(r.rhs[j], 0.0, 1e-9);
            EXPECT_NEAR(r.xtst[j], r.xref[j], 1e-9);
            EXPECT_NEAR(r.ytst[j], r.yref[j], 1e-9);
            // Reference points are scaled onto the unit circle, so the test points show shifts
            // relative to radius 1.
            EXPECT_NEAR(r.xref[j] * r.xref[j] + r.yref[j] * r.yref[j], 1.0, 1e-12);
            // A bin's mean reference hue lies inside the bin.
            const double h = std::atan2(r.yref[j], r.xref[j]) * 180 / std::numbers::pi;
            // atan2 gives -180 to 180 degrees, while bins count from 0 to 360. A hue of -10
            // becomes 350 and belongs to j = 15, which spans 337.5 to 360.
            const double hue = h < 0 ? h + 360 : h;
            EXPECT_GE(hue, 22.5 * j - 1e-9);
            EXPECT_LT(hue, 22.5 * (j + 1) + 1e-9);
        }
    }
}

TEST_F(Tm30, ReferenceIsPlanckianToDaylightBlendedBetween4000And5000K)
{
    std::vector<double> P(401), D(401), flat(401, 1.0);
    // Takes its argument by value, so the caller's spectrum stays as it was. The result has a
    // gy64-weighted sum of 100, the scale TM30 gives its output spectra.
    auto normalised = [](std::vector<double> s) {
        double sum = 0;
        for (int j = 0; j < 401; ++j)
            sum += ColorModule::gy64[j] * s[j];
        for (auto& v : s)
            v *= 100 / sum;
        return s;
    };
    struct Case {
        double cct, w;
    };
    // w is the Planckian share, falling linearly from 1 at 4000 K to 0 at 5000 K: at 4800 K it is
    // (5000 - 4800) / 1000 = 0.2.
    for (const Case c : {Case{1000, 1}, Case{4000, 1}, Case{4500, 0.5}, Case{4800, 0.2}, Case{5000, 0}, Case{25000, 0}}) {
        // Both spectra are computed even when one has weight 0, so both must be finite: zero times
        // infinity would put NaN into the blend.
        ColorModule::CreatePlanckianIlluminant(c.cct, P);
        ColorModule::CreateDIlluminant(c.cct, D);
        std::vector<double> blend(401);
        for (int j = 0; j < 401; ++j)
            blend[j] = c.w * P[j] + (1 - c.w) * D[j];
        // Scaling comes after mixing. Normalising P and D separately first would change their
        // proportions wherever their weighted sums differ.
        const auto expected = normalised(blend);
        Tm30Result r;
        ASSERT_TRUE(r.Run(c.cct, flat));
        for (int j = 0; j < 401; ++j)
            ASSERT_NEAR(r.spdRef[j], expected[j], 1e-9) << c.cct << " K at " << 380 + j;
        EXPECT_EQ(r.refMax, *std::max_element(r.spdRef.begin(), r.spdRef.end()));
        EXPECT_EQ(r.tstMax, *std::max_element(r.spdTst.begin(), r.spdTst.end()));
    }
}

TEST_F(Tm30, OutsideTheCctRangeNothingIsWritten)
{
    const auto spd = Illuminant(8);
    // Just beyond each end of the range. The limits themselves, 1000 and 25000, are accepted in
    // the tests above.
    for (double cct : {999.999, 25000.001, -1.0}) {
        Tm30Result r;
        EXPECT_FALSE(r.Run(cct, spd)) << cct;
        EXPECT_EQ(r.Rf, -1);
        EXPECT_EQ(r.Rg, -1);
        EXPECT_EQ(r.refMax, -1);
        EXPECT_EQ(std::accumulate(r.spdRef.begin(), r.spdRef.end(), 0.0), 0.0);
        EXPECT_EQ(std::accumulate(r.lcf.begin(), r.lcf.end(), 0.0), 0.0);
    }
}

TEST_F(Tm30, TheScaleOfTheTestSpectrumChangesNothing)
{
    auto spd = Illuminant(10);
    Tm30Result a, b;
    // The temperature is passed in by hand and kept the same for both runs, so the scale of the
    // spectrum is the only difference between them.
    ASSERT_TRUE(a.Run(2939, spd));
    const auto original = spd;
    for (auto& v : spd)
        v *= 37.5;
    ASSERT_TRUE(b.Run(2939, spd));
    EXPECT_NEAR(a.Rf, b.Rf, 1e-9);
    EXPECT_NEAR(a.Rg, b.Rg, 1e-9);
    double sumRef = 0, sumTst = 0;
    for (int j = 0; j < 401; ++j) {
        EXPECT_NEAR(a.spdTst[j], b.spdTst[j], 1e-12);
        sumRef += ColorModule::gy64[j] * b.spdRef[j];
        sumTst += ColorModule::gy64[j] * b.spdTst[j];
    }
    EXPECT_NEAR(sumRef, 100, 1e-9);
    EXPECT_NEAR(sumTst, 100, 1e-9);
    for (int j = 0; j < 16; ++j)
        EXPECT_NEAR(a.rcs[j], b.rcs[j], 1e-12);
    // Exact equality is right here: both sides come from the same multiplication of the same
    // doubles.
    for (int j = 0; j < 401; ++j)
        EXPECT_EQ(spd[j], original[j] * 37.5) << "the input is not modified";
}

TEST_F(Tm30, AnEmptyHueBinIsNotAvailableAndLeftOutOfTheGamut)
{
    // Under the 1000 K Planckian reference a few of the 99 samples' hues leave some
    // bins empty.
    const auto spd = Illuminant(10);
    Tm30Result r;
    ASSERT_TRUE(r.Run(1000, spd));
    // Filled in ascending bin order, which the polygon below needs to join neighbouring corners.
    std::vector<int> used;
    for (int j = 0; j < 16; ++j) {
        // aref acts as the marker for the whole bin: if it is not available, the other ten per-bin
        // outputs must say so as well.
        if (r.aref[j] == ColorModule::kTMNotAvailable) {
            for (auto* out : {&r.bref, &r.atst, &r.btst, &r.xref, &r.yref, &r.xtst, &r.ytst, &r.rcs, &r.rhs, &r.lcf})
                EXPECT_EQ((*out)[j], ColorModule::kTMNotAvailable) << j;
            continue;
        }
        used.push_back(j);
        for (auto* out : {&r.bref, &r.atst, &r.btst, &r.xtst, &r.ytst, &r.rcs, &r.rhs, &r.lcf})
            EXPECT_TRUE(std::isfinite((*out)[j])) << j;
    }
    // Without an empty bin this test would prove nothing, and with fewer than three used bins
    // there is no polygon to measure.
    ASSERT_LT(used.size(), 16u);
    ASSERT_GE(used.size(), 3u);
    ASSERT_TRUE(std::isfinite(r.Rf));

    // Rg is the ratio of the polygons through the bins that hold samples.
    auto shoelace = [&used](const std::vector<double>& a, const std::vector<double>& b) {
        double s = 0;
        for (std::size_t k = 0; k < used.size(); ++k) {
            // The modulo closes the polygon and skips empty bins: with used = {0, 3, 7} the edges
            // are 0-3, 3-7 and 7-0.
            const int j = used[k], n = used[(k + 1) % used.size()];
            s += a[j] * b[n] - a[n] * b[j];
        }
        return std::fabs(s) / 2;
    };
    EXPECT_NEAR(r.Rg, 100 * shoelace(r.atst, r.btst) / shoelace(r.aref, r.bref), 0.5);
}

// One expected result set. The code is the number passed to Illuminant, and cct is what Describe
// must return for that spectrum.
struct RegressionRow {
    const char* name;
    int code;
    double cct, Ra, R9, Rf, Rg;
};

// CCT, Ra, R9, Rf and Rg of the standard illuminants, worked with these algorithms
// on the 1 nm tables (regression values; Ra of F1..F12 and Rf, Rg of F2 are also
// published and checked above).
TEST_F(Tm30, StandardIlluminantsKeepTheirWorkedValues)
{
    const RegressionRow rows[] = {
        {"F1", 7, 6427, 75.875, -47, 80.66, 89.86},      {"F2", 8, 4224, 64.125, -84, 70.12, 86.42},
        {"F3", 9, 3446, 56.750, -102, 63.08, 84.38},     {"F4", 10, 2939, 51.375, -111, 56.65, 83.52},
        {"F5", 11, 6344, 71.750, -68, 77.86, 87.45},     {"F6", 12, 4148, 59.000, -105, 66.51, 83.48},
        {"F7", 13, 6494, 90.250, 61, 91.48, 98.93},      {"F8", 14, 4997, 95.375, 98, 95.45, 101.70},
        {"F9", 15, 4148, 90.375, 70, 91.00, 99.73},      {"F10", 16, 4998, 81.000, 27, 79.48, 99.33},
        {"F11", 17, 3999, 82.625, 25, 80.04, 101.06},    {"F12", 18, 3001, 83.125, 1, 77.43, 102.62},
        {"LED-B1", 19, 2733, 81.875, 13, 84.08, 96.15},  {"LED-B2", 20, 2997, 82.625, 18, 84.29, 96.58},
        {"LED-B3", 21, 4102, 84.875, 24, 85.32, 97.87},  {"LED-B4", 22, 5109, 76.875, -1, 76.94, 95.54},
        {"LED-B5", 23, 6598, 80.125, 7, 79.51, 94.18},   {"LED-BH1", 24, 2851, 91.750, 73, 85.22, 106.78},
        {"LED-RGB1", 25, 2840, 57.250, -34, 71.02, 107.02}, {"LED-V1", 26, 2724, 95.250, 98, 87.35, 101.93},
        {"LED-V2", 27, 4070, 95.750, 95, 94.08, 99.32},  {"A", 0, 2856, 100, 100, 99.99, 100.00},
    };
    for (const auto& row : rows) {
        const auto spd = Illuminant(row.code);
        double cct, up, vp;
        Describe(spd, cct, up, vp);
        // Compared exactly, so Describe has to yield whole kelvins for these spectra. The same
        // value then feeds both CRI and TM30.
        EXPECT_EQ(cct, row.cct) << row.name;

        double Ra = 0, mean = 0, duv = 0;
        std::vector<double> R(14);
        ColorModule::CRI(spd, cct, up, vp, Ra, mean, duv, R);
        // Ra is the mean of eight whole-number indices, so the table can hold it exactly: 75.875
        // is 607 / 8. That allows the tight tolerance.
        EXPECT_NEAR(Ra, row.Ra, 1e-9) << row.name;
        // R counts from 0, so index 8 is R9, which lies outside the eight averaged into Ra.
        EXPECT_EQ(R[8], row.R9) << row.name;

        Tm30Result r;
        ASSERT_TRUE(r.Run(cct, spd)) << row.name;
        // The table is rounded to two decimals, which hides up to 0.005; the tolerance is just
        // above that.
        EXPECT_NEAR(r.Rf, row.Rf, 0.0051) << row.name;
        EXPECT_NEAR(r.Rg, row.Rg, 0.0051) << row.name;
    }
}

} // namespace
