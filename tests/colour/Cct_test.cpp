#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

class Cct : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ColorModule::SetColorDefaults1(); }

    // CIE 1931 x, y of a spectrum on the grid.
    static void Chromaticity(const std::vector<double>& spd, double& x, double& y)
    {
        double X = 0, Y = 0, Z = 0;
        for (int i = 0; i < 401; ++i) {
            X += spd[i] * ColorModule::gx31[i];
            Y += spd[i] * ColorModule::gy31[i];
            Z += spd[i] * ColorModule::gz31[i];
        }
        x = X / (X + Y + Z);
        y = Y / (X + Y + Z);
    }
};

struct CctCase {
    double x, y;
    bool found;
    double cct;
};

TEST_F(Cct, RobertsonReproducesTheReferenceChromaticities)
{
    const CctCase cases[] = {
        {0.44757, 0.40745, true, 2856},       // illuminant A (ISO/CIE 11664-2), nominal 2856 K
        {0.31271, 0.32902, true, 6503},       // D65 (ISO/CIE 11664-2), nominal 6504 K
        {1.0 / 3.0, 1.0 / 3.0, true, 5454},   // equal-energy white
        {0.25, 0.25, true, 28848},
        {0.64, 0.33, false, -1},              // saturated red, no isotemperature line pair
    };
    for (const auto& c : cases) {
        double cct = 12345;
        EXPECT_EQ(ColorModule::xytoCCT(c.x, c.y, cct), c.found) << c.x << ", " << c.y;
        EXPECT_EQ(cct, c.cct) << c.x << ", " << c.y;
    }
}

TEST_F(Cct, FollowsThePlanckianLocusAndGivesUpBelowItsLastLine)
{
    std::vector<double> spd(401);
    for (double T : {1700.0, 2000.0, 3000.0, 4500.0, 6500.0, 10000.0, 20000.0}) {
        ColorModule::CreatePlanckianIlluminant(T, spd);
        double x, y, cct;
        Chromaticity(spd, x, y);
        ASSERT_TRUE(ColorModule::xytoCCT(x, y, cct)) << T;
        // Robertson's interpolation holds to a fraction of a mired.
        EXPECT_NEAR(1e6 / cct, 1e6 / T, 0.2) << T;
    }
    // 1500 K lies beyond the 600 MK^-1 line.
    ColorModule::CreatePlanckianIlluminant(1500, spd);
    double x, y, cct = 0;
    Chromaticity(spd, x, y);
    EXPECT_FALSE(ColorModule::xytoCCT(x, y, cct));
    EXPECT_EQ(cct, -1);
}

TEST_F(Cct, BetweenTheFirstTwoLinesIsAbove100000K)
{
    const double u = (ColorModule::gisotemp(0, 1) + ColorModule::gisotemp(1, 1)) / 2;
    const double v = (ColorModule::gisotemp(0, 2) + ColorModule::gisotemp(1, 2)) / 2;
    const double den = 2 * u - 8 * v + 4;
    double cct = 0;
    ASSERT_TRUE(ColorModule::xytoCCT(3 * u / den, 2 * v / den, cct));
    EXPECT_GT(cct, 100000);
}

TEST_F(Cct, NotANumberOrAZeroDenominatorFindsNothing)
{
    double cct = 0;
    EXPECT_FALSE(ColorModule::xytoCCT(std::nan(""), 0.3, cct));
    EXPECT_EQ(cct, -1);
    EXPECT_FALSE(ColorModule::xytoCCT(1.5, 0.0, cct)); // 6y + 1.5 - x = 0
    EXPECT_EQ(cct, -1);
}

TEST_F(Cct, DuvIsTheSignedDistanceFromThePlanckianLocus)
{
    // On the locus: 0. D65 lies 0.0032 above it (ANSI C78.377 / CIE 15 usage).
    std::vector<double> spd(401);
    ColorModule::CreatePlanckianIlluminant(3000, spd);
    double x, y, up, vp;
    Chromaticity(spd, x, y);
    ColorModule::xytouv(x, y, up, vp);
    EXPECT_NEAR(ColorModule::PlanckianDuv(up, vp, 3000), 0.0, 1e-6);

    ColorModule::xytouv(0.31272, 0.32903, up, vp);
    EXPECT_NEAR(ColorModule::PlanckianDuv(up, vp, 6504), 0.0032, 0.00005);

    // 0.005 straight down in CIE 1960 v from the 3000 K point is below the locus.
    Chromaticity(spd, x, y);
    ColorModule::xytouv(x, y, up, vp);
    const double below = ColorModule::PlanckianDuv(up, vp - 1.5 * 0.005, 3000);
    EXPECT_LT(below, -0.004);
    EXPECT_GT(below, -0.0051);
}

} // namespace
