#include "colour/ColorModule.h"
#include "colour/generated/illuminants_5nm.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

class LightSources : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults4();
    }
};

TEST_F(LightSources, PlanckianAt2856KIsOneAt560nm)
{
    std::vector<double> spd(401);
    ASSERT_TRUE(ColorModule::CreatePlanckianIlluminant(2856, spd));
    EXPECT_NEAR(spd[0], 0.098018, 5e-7);
    EXPECT_EQ(spd[180], 1.0);
    EXPECT_NEAR(spd[400], 2.415773, 5e-7);
}

TEST_F(LightSources, PlanckianAt6500KPeaksAt446nm)
{
    std::vector<double> spd(401);
    ColorModule::CreatePlanckianIlluminant(6500, spd);
    const auto peak = std::max_element(spd.begin(), spd.end());
    EXPECT_EQ(380 + (peak - spd.begin()), 446);
    EXPECT_NEAR(*peak, 1.122292, 5e-7);
}

// Planck's law relative to 560 nm in extended precision, whose exponent
// holds e^x far beyond the doubles' range.
long double PlanckRelative(double T, int nm)
{
    const long double c2 = 0.014388L;
    const auto x = [&](int at) { return c2 / (static_cast<long double>(at) * 1e-9L * static_cast<long double>(T)); };
    return std::pow(560.0L / nm, 5.0L) * std::expm1(x(560)) / std::expm1(x(nm));
}

TEST_F(LightSources, PlanckianIsPlancksLawWhereverItsValuesAreDoubles)
{
    // From the lowest temperature whose 780 nm value (about 0.19 e^(7247 / T)
    // times the 560 nm one) is below the largest double, up to the largest.
    std::vector<double> spd(401);
    for (double T : {10.5, 11.0, 30.0, 36.0, 80.0, 1000.0, 2856.0, 6500.0, 25000.0, 1e6, 1e12, 1e16, 1e20, 3.4e38,
                     1e308, 1.7e308, DBL_MAX}) {
        SCOPED_TRACE(T);
        ColorModule::CreatePlanckianIlluminant(T, spd);
        EXPECT_EQ(spd[180], 1.0);
        for (int i = 0; i < 401; ++i) {
            const long double want = PlanckRelative(T, 380 + i);
            ASSERT_TRUE(std::isfinite(spd[i])) << 380 + i << " nm";
            // Short-wave values of the coldest ones lie below the normal doubles.
            ASSERT_LE(std::fabs(spd[i] - want), std::max(1e-12L * want, static_cast<long double>(DBL_MIN)))
                << 380 + i << " nm: " << spd[i] << " for " << want;
        }
    }
}

TEST_F(LightSources, PlanckianMeetsRayleighJeansAtVeryHighTemperatures)
{
    // Where c2 / (lambda T) is below about 1e-12 the two laws agree to that.
    std::vector<double> spd(401);
    for (double T : {1e17, 1e20, 3.4e38, 1e308, DBL_MAX}) {
        ColorModule::CreatePlanckianIlluminant(T, spd);
        for (int i = 0; i < 401; ++i) {
            const double rj = std::pow(560.0 / (380 + i), 4);
            ASSERT_NEAR(spd[i], rj, 1e-12 * rj) << T << " K at " << 380 + i << " nm";
        }
    }
}

TEST_F(LightSources, PlanckianBeyondTheDoublesIsInfiniteNeverNaN)
{
    // Below about 10.2 K the long-wave values exceed the largest double.
    std::vector<double> spd(401);
    for (double T : {10.0, 1.0, 1e-308, 5e-324}) {
        ColorModule::CreatePlanckianIlluminant(T, spd);
        EXPECT_EQ(spd[180], 1.0);
        EXPECT_EQ(spd[400], HUGE_VAL) << T;
        for (double v : spd)
            ASSERT_FALSE(std::isnan(v)) << T;
    }
}

TEST_F(LightSources, DaylightUsesTheCieComponentsWithUnroundedCoefficients)
{
    struct Case {
        double T, M1, M2;
    };
    // M1, M2 worked from the CIE daylight-locus polynomials.
    const Case cases[] = {{6504, -0.301586, -0.713464}, {5000, -1.044921, 0.347757}, {3000, -1.705683, 9.082962}};
    std::vector<double> spd(401);
    for (const auto& c : cases) {
        ASSERT_TRUE(ColorModule::CreateDIlluminant(c.T, spd));
        for (int i = 0; i < 401; ++i)
            ASSERT_NEAR(spd[i], ColorModule::gs0[i] + c.M1 * ColorModule::gs1[i] + c.M2 * ColorModule::gs2[i], 1e-5)
                << c.T << " K at " << 380 + i << " nm";
        EXPECT_NEAR(spd[180], 1.0, 1e-12);
    }
}

TEST_F(LightSources, DaylightAt6504KMatchesTheTabulatedD65)
{
    // CIE 15 D65 at 10 nm (published / 100), which was worked with rounded M1, M2.
    std::vector<double> spd(401);
    ColorModule::CreateDIlluminant(6504, spd);
    for (int r = 0; r < ColorData::kIlluminants5nmRows; ++r) {
        const int nm = static_cast<int>(ColorData::kIlluminants5nm[r][0]);
        if (nm % 10 != 0)
            continue; // between the basis nodes the 1 nm basis is Sprague-interpolated
        EXPECT_NEAR(spd[nm - 380], ColorData::kIlluminants5nm[r][5] / 100.0, 0.005) << nm;
    }
    double X = 0, Y = 0, Z = 0;
    for (int i = 0; i < 401; ++i) {
        X += spd[i] * ColorModule::gx31[i];
        Y += spd[i] * ColorModule::gy31[i];
        Z += spd[i] * ColorModule::gz31[i];
    }
    // On the CIE daylight locus: x_D = 0.31271, y_D = -3 x_D^2 + 2.87 x_D - 0.275 = 0.32912.
    EXPECT_NEAR(X / (X + Y + Z), 0.31271, 0.0001);
    EXPECT_NEAR(Y / (X + Y + Z), 0.32912, 0.0001);
}

TEST_F(LightSources, DaylightIsContinuousAcross7000K)
{
    std::vector<double> a(401), b(401);
    ColorModule::CreateDIlluminant(7000, a);
    ColorModule::CreateDIlluminant(7000.001, b);
    for (int i = 0; i < 401; ++i)
        EXPECT_NEAR(a[i], b[i], 1e-4);
}

TEST_F(LightSources, DaylightIsFiniteForEveryPositiveTemperature)
{
    // Towards 0 K, M1 and M2 tend to 3 (5.90745) / (-3 (0.73218)) and
    // 3 (30.06408) / (-3 (0.73218)) (the y_D terms); towards the largest
    // double to the values of x_D = 0.23704.
    const auto limit = [](double xD) {
        const double yD = -3.0 * xD * xD + 2.87 * xD - 0.275;
        const double M = 0.02387 + 0.2554 * xD - 0.73218 * yD;
        return std::pair{(-1.34666 - 1.77864 * xD + 5.90745 * yD) / M, (0.03656 - 31.44505 * xD + 30.06408 * yD) / M};
    };
    struct Case {
        double T, M1, M2;
    };
    const double cold1 = 5.90745 / -0.73218, cold2 = 30.06408 / -0.73218;
    const auto [hot1, hot2] = limit(0.23704);
    const Case cases[] = {{5e-324, cold1, cold2}, {1e-308, cold1, cold2}, {1e-100, cold1, cold2},
                          {1e-30, cold1, cold2},  {1.7e308, hot1, hot2},  {DBL_MAX, hot1, hot2}};
    std::vector<double> spd(401);
    for (const Case& c : cases) {
        ColorModule::CreateDIlluminant(c.T, spd);
        for (int i = 0; i < 401; ++i) {
            const double want = ColorModule::gs0[i] + c.M1 * ColorModule::gs1[i] + c.M2 * ColorModule::gs2[i];
            ASSERT_NEAR(spd[i], want, 1e-12) << c.T << " K at " << 380 + i << " nm";
        }
    }
    for (double T : {1.0, 10.0, 30.0, 36.0, 1e-5, 1e-50, 3.4e38, 1e308}) {
        ColorModule::CreateDIlluminant(T, spd);
        for (double v : spd)
            ASSERT_TRUE(std::isfinite(v)) << T;
    }
}

TEST_F(LightSources, WriteOnlyTheGridAndRefuseAShortArray)
{
    std::vector<double> spd(403, -7.0);
    ColorModule::CreatePlanckianIlluminant(4000, spd);
    EXPECT_EQ(spd[401], -7.0);
    EXPECT_EQ(spd[402], -7.0);
    ColorModule::CreateDIlluminant(30000, spd); // extrapolated, still filled
    EXPECT_NEAR(spd[180], 1.0, 1e-12);
    EXPECT_EQ(spd[401], -7.0);

    std::vector<double> shortSpd(400);
    EXPECT_THROW(ColorModule::CreatePlanckianIlluminant(4000, shortSpd), std::out_of_range);
    EXPECT_THROW(ColorModule::CreateDIlluminant(4000, shortSpd), std::out_of_range);
}

} // namespace
