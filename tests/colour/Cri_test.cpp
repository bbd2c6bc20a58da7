#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class Cri : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults3();
        ColorModule::SetColorDefaults4();
    }
};

TEST_F(Cri, FluorescentIlluminantsRoundToThePublishedRa)
{
    // CIE 15: Ra of F1..F12.
    const int published[12] = {76, 64, 57, 51, 72, 59, 90, 95, 90, 81, 83, 83};
    FillTables();
    for (int k = 0; k < 12; ++k) {
        const auto spd = Illuminant(7 + k);
        double cct, up, vp, Ra = 0, mean = 0, duv = 0;
        Describe(spd, cct, up, vp);
        std::vector<double> R(14);
        ColorModule::CRI(spd, cct, up, vp, Ra, mean, duv, R);
        EXPECT_EQ(std::lround(Ra), published[k]) << "F" << k + 1;

        // The same through a light's colorimetry, whatever the collection's observer.
        for (const int64_t observer : {0, 1}) {
            Specimen light = LightOnTheGrid(spd);
            light.ComputeColorimetry(observer, Illuminant(4), false, nullptr, false, nullptr, 64.0, 0.69, 1.0,
                                     1.0, IdentityMatrix(), 1.0, 0);
            EXPECT_EQ(std::lround(light.Derived().CRI8), published[k]) << "F" << k + 1 << ", observer " << observer;
        }
    }
}

TEST_F(Cri, ASourceThatIsItsOwnReferenceScoresAHundred)
{
    struct Case {
        double T;
        bool planckian;
    };
    for (const Case c : {Case{2856, true}, Case{4999, true}, Case{5000, false}, Case{6504, false}}) {
        std::vector<double> spd(401);
        if (c.planckian)
            ColorModule::CreatePlanckianIlluminant(c.T, spd);
        else
            ColorModule::CreateDIlluminant(c.T, spd);
        double cct, up, vp;
        Describe(spd, cct, up, vp);
        // The reference is chosen by the CCT handed in, not the one found.
        double Ra = 0, mean = 0, duv = 1;
        std::vector<double> R(14, -1);
        ColorModule::CRI(spd, c.T, up, vp, Ra, mean, duv, R);
        for (int j = 0; j < 14; ++j)
            EXPECT_EQ(R[j], 100) << c.T << " K, R" << j + 1;
        EXPECT_EQ(Ra, 100);
        EXPECT_EQ(mean, 100);

        // Against its own reference the distance is nil.
        std::vector<double> sample(401, 0.5);
        double dc = 1, ri = 0;
        ASSERT_TRUE(ColorModule::CRIsingle(c.T, up, vp, spd, sample, dc, ri));
        EXPECT_NEAR(dc, 0.0, 1e-6) << c.T;
    }
}

TEST_F(Cri, DuvIsMeasuredFromThePlanckianLocusAlsoAbove5000K)
{
    // D65 renders against a daylight reference, yet its Duv is its distance from the
    // Planckian locus: +0.0032.
    const auto spd = Illuminant(4);
    double cct, up, vp, Ra = 0, mean = 0, duv = 0;
    Describe(spd, cct, up, vp);
    std::vector<double> R(14);
    ColorModule::CRI(spd, cct, up, vp, Ra, mean, duv, R);
    EXPECT_NEAR(duv, 0.0032, 0.00005);

    std::vector<double> sample(401, 0.5);
    double dc = 1, ri = 0;
    ColorModule::CRIsingle(std::round(cct), up, vp, spd, sample, dc, ri);
    EXPECT_LT(std::fabs(dc), 0.001); // close to its own daylight reference

    // Below the locus the sign turns negative.
    std::vector<double> warm(401);
    ColorModule::CreatePlanckianIlluminant(3000, warm);
    Describe(warm, cct, up, vp);
    ColorModule::CRI(warm, cct, up, vp - 0.006, Ra, mean, duv, R);
    // 0.004 below in CIE 1960 v; the locus rises about 21 degrees there, so the
    // distance square to it is 0.004 cos 21 = 0.0037.
    EXPECT_NEAR(duv, -0.0037, 0.0001);
}

TEST_F(Cri, ALightWithNegativePowerGetsNoIndicesRatherThanNaN)
{
    // Daylight far below 4000 K is extrapolated into negative power; its
    // chromaticity still finds a CCT, but some samples render at a negative Y.
    FillTables();
    std::vector<double> spd(401);
    for (double T : {500.0, 36.0, 1e-308}) {
        SCOPED_TRACE(T);
        ColorModule::CreateDIlluminant(T, spd);
        ASSERT_LT(*std::min_element(spd.begin(), spd.end()), 0.0);
        Specimen light = LightOnTheGrid(spd);
        light.ComputeColorimetry(0, Illuminant(4), false, nullptr, false, nullptr, 64.0, 0.69, 1.0, 1.0,
                                 IdentityMatrix(), 1.0, 0);
        ASSERT_GE(light.Derived().CCT, 1000.0);
        EXPECT_FALSE(light.Derived().CRIAvailable);
        EXPECT_FALSE(light.Derived().TMAvailable);
        EXPECT_EQ(light.Derived().CRI8, 0.0);
        EXPECT_EQ(light.Derived().CRI14, 0.0);
        for (std::size_t j = 0; j < 14; ++j)
            EXPECT_EQ(light.Derived().CRIR[j], 0.0) << j;
    }
}

TEST_F(Cri, TheCctIsRoundedAndOnlyAcceptedFrom1000To25000K)
{
    struct Case {
        double cct;
        bool computed;
    };
    const Case cases[] = {{999.4, false}, {999.6, true}, {25000, true}, {25000.4, true}, {25001, false}, {-1, false}};
    for (const auto& c : cases) {
        std::vector<double> spd(401);
        ColorModule::CreatePlanckianIlluminant(std::clamp(c.cct, 1000.0, 25000.0), spd);
        double cctFound, up, vp;
        Describe(spd, cctFound, up, vp);
        double Ra = 5, mean = 5, duv = 7;
        std::vector<double> R(15, 5);
        ColorModule::CRI(spd, c.cct, up, vp, Ra, mean, duv, R);
        if (c.computed) {
            EXPECT_GT(Ra, 90) << c.cct;
            EXPECT_NE(duv, 7) << c.cct;
        } else {
            EXPECT_EQ(Ra, 0) << c.cct;
            EXPECT_EQ(mean, 0) << c.cct;
            for (int j = 0; j < 14; ++j)
                EXPECT_EQ(R[j], 0) << c.cct;
            EXPECT_EQ(duv, 7) << c.cct; // left alone
        }
        EXPECT_EQ(R[14], 5) << "only R1..R14 are written";
    }
}

} // namespace
