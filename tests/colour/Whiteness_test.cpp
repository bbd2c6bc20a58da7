/*
 * Tests two measures taken from 401-value spectra: the CIE whiteness and tint of a reflectance
 * under D65, and the spectral non-uniformity index. The whiteness tests fill the module's global
 * tables before each test, then compare CIEWTI's numbers and its verdict with the CIE formulas,
 * using chromaticities obtained from the module's own integration. The index tests need no fixture
 * and pass their spectrum and wavelength range directly.
 */
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class Whiteness : public ::testing::Test {
protected:
    void SetUp() override
    {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults3();
        ColorModule::SetColorDefaults5();
        const double* d65 = ColorModule::gcillum.row(4);
        // A fatal failure in SetUp keeps the test body from running, so an empty table shows up as
        // this message and not as odd whiteness values.
        ASSERT_FALSE(std::all_of(d65, d65 + 401, [](double v) { return v == 0.0; })) << "the illuminant table is empty";
    }

    // Chromaticity under D65 through the same integration the whiteness uses.
    static void xyUnderD65(int64_t observer, const std::vector<double>& s, double& x, double& y, double& Y)
    {
        // A view onto row 4 of the global table, not a copy; it is valid only while the table
        // keeps its storage.
        const std::span<const double> d65(ColorModule::gcillum.row(4), 401);
        double X, Z;
        ColorModule::SpectrumToXYZRefl(observer, d65, s, X, Y, Z);
        ColorModule::XYZtoxy(X, Y, Z, x, y);
    }
};

// Builds a straight line over 380 to 780 nm with both ends exact. Sloped(0.98, 0.86) gives 0.92 at
// index 200, which is 580 nm.
std::vector<double> Sloped(double at380, double at780)
{
    std::vector<double> s(401);
    for (int i = 0; i < 401; ++i)
        s[i] = at380 + (at780 - at380) * i / 400.0;
    return s;
}

} // namespace

TEST_F(Whiteness, PerfectDiffuserIsWhiteness100Tint0)
{
    for (int64_t observer : {0, 1}) {
        double W, T;
        EXPECT_TRUE(ColorModule::CIEWTI(observer, ColorModule::gperfectdiffuser, W, T));
        EXPECT_DOUBLE_EQ(W, 100.0);
        EXPECT_NEAR(T, 0.0, 1e-12);
    }
}

TEST_F(Whiteness, VerdictFollowsTheCieLimits)
{
    // A flat spectrum keeps the white point's chromaticity, so W equals Y and the tint is 0. Black
    // has x = y = 0, which makes W roughly 814, far above its limit of 5·0 - 280 = -280.
    const struct {
        const char* what;
        std::vector<double> s;
        bool inside;
    } cases[] = {
        {"flat 0.8: W 80 < 5Y - 280 = 120", std::vector<double>(401, 0.8), true},
        {"flat 0.6: W 60 not below 5Y - 280 = 20", std::vector<double>(401, 0.6), false},
        {"black", std::vector<double>(401, 0.0), false},
        {"slightly bluish", Sloped(0.93, 0.89), true},
        {"reddish: tint below -4", Sloped(0.70, 1.0), false},
        {"greenish-blue: tint above 2", Sloped(1.0, 0.80), false},
    };
    for (const auto& c : cases)
        for (int64_t observer : {0, 1}) {
            double W, T;
            EXPECT_EQ(ColorModule::CIEWTI(observer, c.s, W, T), c.inside) << c.what << " obs " << observer
                                                                         << " W " << W << " T " << T;
        }
}

// CIE 15: W = Y + 800 (xn - x) + 1700 (yn - y) for both observers; the tint is
// 1000 (xn - x) - 650 (yn - y) for the 2° and 900 (xn - x) - 650 (yn - y) for the 10° observer.
TEST_F(Whiteness, TintFactorIs900ForTheTenDegreeObserver)
{
    const std::vector<double> bluish = Sloped(0.98, 0.86);
    const std::vector<double> white(401, 1.0);
    const struct { int64_t observer; double factor; } cases[] = {{0, 1000}, {1, 900}};
    for (const auto& c : cases) {
        double xn, yn, Yn, x, y, Y;
        xyUnderD65(c.observer, white, xn, yn, Yn);
        xyUnderD65(c.observer, bluish, x, y, Y);
        // A difference of 0.001 separates the two factors by 0.1 in the tint, far more than the
        // 1e-9 tolerance below.
        ASSERT_GT(std::fabs(xn - x), 1e-3);  // large enough to tell 900 from 1000
        double W, T;
        ColorModule::CIEWTI(c.observer, bluish, W, T);
        EXPECT_NEAR(W, Y + 800 * (xn - x) + 1700 * (yn - y), 1e-9) << c.observer;
        EXPECT_NEAR(T, c.factor * (xn - x) - 650 * (yn - y), 1e-9) << c.observer;
    }
    // The black sample: x = y = 0.
    double xn, yn, Yn, W, T;
    // With x, y and Y all 0, the formulas reduce to the white point's terms alone.
    xyUnderD65(1, white, xn, yn, Yn);
    EXPECT_FALSE(ColorModule::CIEWTI(1, std::vector<double>(401, 0.0), W, T));
    EXPECT_NEAR(W, 800 * xn + 1700 * yn, 1e-9);
    EXPECT_NEAR(T, 900 * xn - 650 * yn, 1e-9);
}

TEST(SpectralNonUniformity, IndexOfFlatStepAndDarkSpectra)
{
    std::vector<double> s(401, 0.5);
    EXPECT_EQ(ColorModule::SpectrumToSNI(s, 380, 780, 1), 100.0);
    s[0] = 0.5;
    s[1] = 1.5;
    // The range 380 to 381 covers just these two samples. They average 1 and each lies 0.5 away,
    // so a spread of half the mean halves the index.
    EXPECT_NEAR(ColorModule::SpectrumToSNI(s, 380, 381, 1), 50.0, 1e-12);
    EXPECT_EQ(ColorModule::SpectrumToSNI(std::vector<double>(401, 0.00009), 380, 780, 1), 100.0);

    // Only the valid range counts.
    std::vector<double> t(401, 0.2);
    // Indexes below 20 and above 320 lie outside 400 to 700 nm. They cycle through 0, 5 and 10,
    // which would pull the index down if they were counted.
    for (int i = 0; i < 401; ++i)
        if (i < 20 || i > 320)
            t[i] = 5.0 * (i % 3);
    EXPECT_NEAR(ColorModule::SpectrumToSNI(t, 400, 700, 1), 100.0, 1e-9);
}

TEST(SpectralNonUniformity, RangeWithNoSampleOnTheGridHasNoIndex)
{
    const std::vector<double> s(401, 0.5);
    // In turn: a start beyond the table, an end before the start, a step of 0, a start below 380
    // nm and an end above 780 nm.
    const struct { int64_t start, end, inc; } cases[] = {
        {800, 780, 1}, {380, 370, 1}, {380, 780, 0}, {370, 780, 1}, {380, 790, 1}};
    for (const auto& c : cases)
        EXPECT_TRUE(std::isnan(ColorModule::SpectrumToSNI(s, c.start, c.end, c.inc))) << c.start << ".." << c.end;
    // A hundred samples reach only 479 nm, short of the requested end.
    EXPECT_TRUE(std::isnan(ColorModule::SpectrumToSNI(std::vector<double>(100, 0.5), 380, 780, 1)));
}
