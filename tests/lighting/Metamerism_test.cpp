/*
 * Checks the metamerism index of MI_Lab and the display colours of CMCCON02RGB with sources whose
 * outcome is known beforehand. Results come back through reference parameters, which most tests
 * preset to -1 so that an untouched one can be told from a written one.
 */
#include "LightSources.h"
#include "lighting/Metamerism.h"

#include <gtest/gtest.h>

namespace {

MonitorSpace SRGB()
{
    MonitorSpace m;
    // sRGB (IEC 61966-2-1) XYZ to linear RGB, white D65.
    const double rows[3][3] = {{3.2406, -1.5372, -0.4986}, {-0.9689, 1.8758, 0.0415}, {0.0557, -0.2040, 1.0570}};
    // The matrix expects a white of Y = 1, but White below has Y = 100, hence the division. For
    // red, (3.2406 * 95.047 - 1.5372 * 100 - 0.4986 * 108.883) / 100 is about 1.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            m.XYZtoRGB.at(r, c) = rows[r][c] / 100;
    m.InvGamma = 1 / 2.2;
    m.White = {95.047, 100, 108.883};
    return m;
}

std::vector<double> Grey() { return std::vector<double>(401, 0.5); }

} // namespace

TEST(Metamerism, MILabTakesTemperaturesFrom1000To25000)
{
    FillTables();
    for (double T : {999.0, 1000.0, 4999.0, 5000.0, 25000.0, 25001.0}) {
        SCOPED_TRACE(T);
        // The test source is the reference illuminant itself: no metamerism.
        std::vector<double> source(401);
        // The reference changes from Planckian to daylight at 5000 K, so 4999 and 5000 take
        // different branches. The source has to come from the same family, or the index would not
        // be 0.
        if (T < 5000)
            ColorModule::CreatePlanckianIlluminant(T, source);
        else
            ColorModule::CreateDIlluminant(T, source);
        double mi = -1, L1 = -1, a1 = -1, b1 = -1, L2 = -1, a2 = -1, b2 = -1;
        int64_t r1 = -1, g1 = -1, bb1 = -1, r2 = -1, g2 = -1, bb2 = -1;
        const bool ok = MI_Lab(T, source, Grey(), mi, L1, a1, b1, L2, a2, b2, r1, g1, bb1, r2, g2, bb2, SRGB());
        EXPECT_EQ(ok, T >= 1000 && T <= 25000);
        if (!ok) {
            EXPECT_EQ(mi, -1);
            EXPECT_EQ(r2, -1);
            continue;
        }
        EXPECT_NEAR(mi, 0, 1e-9);
        EXPECT_NEAR(L1, L2, 1e-9);
        EXPECT_EQ(r1, r2);
    }
}

TEST(Metamerism, ADarkSourceWritesNothing)
{
    FillTables();
    const std::vector<double> dark(401, 0.0);
    double mi = -1, L1 = -1, a1 = -1, b1 = -1, L2 = -1, a2 = -1, b2 = -1;
    int64_t r1 = -1, g1 = -1, bb1 = -1, r2 = -1, g2 = -1, bb2 = -1;
    // 4000 K is within the accepted range, so the refusal comes from the dark source alone.
    EXPECT_FALSE(MI_Lab(4000, dark, Grey(), mi, L1, a1, b1, L2, a2, b2, r1, g1, bb1, r2, g2, bb2, SRGB()));
    EXPECT_EQ(mi, -1);
    EXPECT_EQ(L2, -1);
    CMCCON02RGB(Grey(), dark, r1, g1, bb1, r2, g2, bb2, SRGB());
    EXPECT_EQ(r1, -1);
    EXPECT_EQ(bb2, -1);
}

TEST(Metamerism, UnderD65TheTwoDisplayColoursAgree)
{
    FillTables();
    std::vector<double> d65 = Illuminant(4);
    for (double& v : d65)
        v *= 3.7; // any scale: the source white is taken to Y = 100
    std::vector<double> sample(401);
    // A ramp from 0.2 at the first wavelength to 0.8 at the last.
    for (int i = 0; i < 401; ++i)
        sample[static_cast<std::size_t>(i)] = 0.2 + 0.6 * i / 400.0;
    int64_t r1, g1, b1, r2, g2, b2;
    CMCCON02RGB(sample, d65, r1, g1, b1, r2, g2, b2, SRGB());
    // The colours are whole numbers, so two nearly equal results may round to neighbouring values.
    EXPECT_NEAR(r1, r2, 1);
    EXPECT_NEAR(g1, g2, 1);
    EXPECT_NEAR(b1, b2, 1);
}
