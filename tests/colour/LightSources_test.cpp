#include "colour/ColorModule.h"
#include "colour/generated/illuminants_5nm.inc"

#include <gtest/gtest.h>

#include <algorithm>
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
