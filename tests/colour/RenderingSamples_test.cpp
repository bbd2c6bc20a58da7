/*
 * Checks the test colour samples and the three daylight components that SetColorDefaults4 writes
 * into global tables of ColorModule. The fixture fills them once, and the tests read them on the 1
 * nm grid, where index 0 is 380 nm. Comparisons are exact, so expected values are decimal literals
 * or numbers parsed from decimal text. The last test fills the tables again and compares them with
 * copies taken before.
 */
#include "colour/ColorModule.h"
#include "colour/generated/daylight_basis_S0S1S2.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

using ColorModule::gcrisample;
using ColorModule::gs0;
using ColorModule::gs1;
using ColorModule::gs2;

namespace {

class RenderingSamples : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ColorModule::SetColorDefaults4(); }
};

} // namespace

TEST_F(RenderingSamples, TestColourSamplesKeepTheirPublishedValuesInRowOrder)
{
    const int nms[5] = {380, 450, 560, 650, 780};
    const double published[14][5] = {
        {0.219, 0.225, 0.272, 0.450, 0.467}, {0.070, 0.127, 0.299, 0.336, 0.314},
        {0.065, 0.074, 0.380, 0.216, 0.516}, {0.074, 0.161, 0.312, 0.148, 0.197},
        {0.295, 0.360, 0.308, 0.175, 0.219}, {0.151, 0.556, 0.253, 0.258, 0.485},
        {0.378, 0.522, 0.260, 0.438, 0.581}, {0.104, 0.439, 0.264, 0.676, 0.730},
        {0.066, 0.042, 0.041, 0.758, 0.839}, {0.050, 0.083, 0.678, 0.716, 0.759},
        {0.111, 0.110, 0.188, 0.078, 0.338}, {0.120, 0.300, 0.025, 0.019, 0.645},
        {0.104, 0.372, 0.553, 0.748, 0.747}, {0.036, 0.045, 0.147, 0.084, 0.399},
    };
    for (int row = 0; row < 14; ++row)
        for (int j = 0; j < 5; ++j)
            EXPECT_EQ(gcrisample.at(row, nms[j] - 380), published[row][j])
                << "TCS" << row + 1 << " at " << nms[j] << " nm";

    // Range over all samples and the 1 nm grid points that are 5 nm points.
    double lo = 1, hi = 0;
    for (int row = 0; row < 14; ++row)
        for (int i = 0; i <= 400; i += 5) {
            lo = std::min(lo, gcrisample.at(row, i));
            hi = std::max(hi, gcrisample.at(row, i));
        }
    EXPECT_EQ(lo, 0.016);
    EXPECT_EQ(hi, 0.839);

    for (int i = 0; i <= 400; ++i) {
        // Row 14 is a fifteenth row after the 14 samples and must stay zero.
        EXPECT_EQ(gcrisample.at(14, i), 0.0);
        for (int row = 0; row < 14; ++row)
            EXPECT_GE(gcrisample.at(row, i), 0.0);
    }
}

TEST_F(RenderingSamples, DaylightComponentsAtTheirTellingWavelengths)
{
    const struct { int nm; double s0, s1, s2; } cases[] = {
        {380, 0.634, 0.385, 0.03},
        {385, 0.614509, 0.354212, 0.022256},
        {405, 1.020629, 0.457395, -0.009652},
        {454, 1.267526, 0.348757, -0.028854},
        {500, 1.131, 0.162, -0.015},
        {555, 1.024969, 0.008898, -0.001523},
        {560, 1.0, 0.0, 0.0},
        {673, 0.846248, -0.141545, 0.100906},
        {700, 0.743, -0.133, 0.096},
        {755, 0.535355, -0.085195, 0.056375},
        {775, 0.702479, -0.113696, 0.074753},
        {780, 0.65, -0.104, 0.068},
    };
    ASSERT_EQ(gs0.size(), 401u);
    ASSERT_EQ(gs1.size(), 401u);
    ASSERT_EQ(gs2.size(), 401u);
    for (const auto& c : cases) {
        const int i = c.nm - 380;
        EXPECT_EQ(gs0[i], c.s0) << c.nm;
        EXPECT_EQ(gs1[i], c.s1) << c.nm;
        EXPECT_EQ(gs2[i], c.s2) << c.nm;
    }
    // The two in-between values that fall exactly halfway between six-decimal values.
    EXPECT_EQ(gs1[625 - 380], -0.090313);
    EXPECT_EQ(gs2[659 - 380], 0.084614);
}

TEST_F(RenderingSamples, DaylightNodesAreThePublishedValuesAndSignsAreKept)
{
    const auto& basis = ColorData::kDaylightBasisS0S1S2;
    // Finds the row of 380 nm from the first wavelength of the basis, which runs in 5 nm steps; a
    // start at 300 nm would give row 16. Below, 2 * n then picks every 10 nm node, and s + 1 skips
    // the wavelength column.
    const int row380 = (380 - static_cast<int>(basis[0][0])) / 5;
    const std::vector<double>* tables[3] = {&gs0, &gs1, &gs2};
    for (int n = 0; n <= 40; ++n)
        for (int s = 0; s < 3; ++s) {
            char text[64];
            // Appending e-2 divides by 100 in decimal, so 63.4 becomes the double nearest 0.634,
            // where a binary division could differ in the last bit. It relies on %.10g printing no
            // exponent of its own.
            std::snprintf(text, sizeof text, "%.10ge-2", basis[row380 + 2 * n][s + 1]);
            EXPECT_EQ((*tables[s])[10 * n], std::strtod(text, nullptr)) << "S" << s << " at " << 380 + 10 * n;
        }

    int minAt = 0, maxAt = 0;
    for (int i = 0; i <= 400; ++i) {
        const int nm = 380 + i;
        if (gs0[i] < gs0[minAt]) minAt = i;
        if (gs0[i] > gs0[maxAt]) maxAt = i;
        // Both components are exactly 0 at 560 nm and so not negative there, which is why S1 turns
        // negative at 561 and S2 stops at 559.
        EXPECT_EQ(gs1[i] < 0, nm >= 561) << nm;
        EXPECT_EQ(gs2[i] < 0, nm >= 395 && nm <= 559) << nm;
    }
    EXPECT_EQ(minAt + 380, 759);
    EXPECT_EQ(gs0[minAt], 0.476451);
    EXPECT_EQ(maxAt + 380, 454);
    EXPECT_EQ(gs0[maxAt], 1.267526);
}

TEST_F(RenderingSamples, FillingAgainWritesTheSameValues)
{
    const Array2D<double> samples = gcrisample;
    const std::vector<double> s0 = gs0, s1 = gs1, s2 = gs2;
    ColorModule::SetColorDefaults4();
    EXPECT_TRUE(gcrisample == samples);
    EXPECT_EQ(gs0, s0);
    EXPECT_EQ(gs1, s1);
    EXPECT_EQ(gs2, s2);
}
