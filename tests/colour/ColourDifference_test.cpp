#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

// A namespace of its own: in a batch of files the using reaches no other.
namespace ColourDifferenceTests {
using namespace ColorModule;

// Sharma, Wu and Dalal (2005), "The CIEDE2000 colour-difference formula: implementation
// notes, supplementary test data, and mathematical observations", Table 1:
// L1 a1 b1 L2 a2 b2 ΔE00 (kL = kC = kH = 1).
static const char* const kSharmaPairs = R"(
50.0000 2.6772 -79.7751 50.0000 0.0000 -82.7485 2.0425
50.0000 3.1571 -77.2803 50.0000 0.0000 -82.7485 2.8615
50.0000 2.8361 -74.0200 50.0000 0.0000 -82.7485 3.4412
50.0000 -1.3802 -84.2814 50.0000 0.0000 -82.7485 1.0000
50.0000 -1.1848 -84.8006 50.0000 0.0000 -82.7485 1.0000
50.0000 -0.9009 -85.5211 50.0000 0.0000 -82.7485 1.0000
50.0000 0.0000 0.0000 50.0000 -1.0000 2.0000 2.3669
50.0000 -1.0000 2.0000 50.0000 0.0000 0.0000 2.3669
50.0000 2.4900 -0.0010 50.0000 -2.4900 0.0009 7.1792
50.0000 2.4900 -0.0010 50.0000 -2.4900 0.0010 7.1792
50.0000 2.4900 -0.0010 50.0000 -2.4900 0.0011 7.2195
50.0000 2.4900 -0.0010 50.0000 -2.4900 0.0012 7.2195
50.0000 -0.0010 2.4900 50.0000 0.0009 -2.4900 4.8045
50.0000 -0.0010 2.4900 50.0000 0.0010 -2.4900 4.8045
50.0000 -0.0010 2.4900 50.0000 0.0011 -2.4900 4.7461
50.0000 2.5000 0.0000 50.0000 0.0000 -2.5000 4.3065
50.0000 2.5000 0.0000 73.0000 25.0000 -18.0000 27.1492
50.0000 2.5000 0.0000 61.0000 -5.0000 29.0000 22.8977
50.0000 2.5000 0.0000 56.0000 -27.0000 -3.0000 31.9030
50.0000 2.5000 0.0000 58.0000 24.0000 15.0000 19.4535
50.0000 2.5000 0.0000 50.0000 3.1736 0.5854 1.0000
50.0000 2.5000 0.0000 50.0000 3.2972 0.0000 1.0000
50.0000 2.5000 0.0000 50.0000 1.8634 0.5757 1.0000
50.0000 2.5000 0.0000 50.0000 3.2592 0.3350 1.0000
60.2574 -34.0099 36.2677 60.4626 -34.1751 39.4387 1.2644
63.0109 -31.0961 -5.8663 62.8187 -29.7946 -4.0864 1.2630
61.2901 3.7196 -5.3901 61.4292 2.2480 -4.9620 1.8731
35.0831 -44.1164 3.7933 35.0232 -40.0716 1.5901 1.8645
22.7233 20.0904 -46.6940 23.0331 14.9730 -42.5619 2.0373
36.4612 47.8580 18.3852 36.2715 50.5065 21.2231 1.4146
90.8027 -2.0831 1.4410 91.1528 -1.6435 0.0447 1.4441
90.9257 -0.5406 -0.9208 88.6381 -0.8985 -0.7239 1.5381
6.7747 -0.2908 -2.4247 5.8714 -0.0985 -2.2286 0.6377
2.0776 0.0795 -1.1350 0.9033 -0.0636 -0.5514 0.9082
)";

TEST(DeltaE2000, SharmaWuDalalPairsInBothOrders)
{
    std::istringstream in(kSharmaPairs);
    int pair = 0;
    double L1, a1, b1, L2, a2, b2, expected;
    while (in >> L1 >> a1 >> b1 >> L2 >> a2 >> b2 >> expected) {
        ++pair;
        SCOPED_TRACE(testing::Message() << "pair " << pair);
        EXPECT_NEAR(DeltaE2000(L1, a1, b1, L2, a2, b2, 1, 1, 1), expected, 0.5e-4);
        EXPECT_NEAR(DeltaE2000(L2, a2, b2, L1, a1, b1, 1, 1, 1), expected, 0.5e-4);
    }
    EXPECT_EQ(pair, 34);
}

TEST(DeltaE2000, NeutralAndIdenticalColours)
{
    // Neutral pair: only the lightness term, |ΔL'| / (kL·SL); L̄' = 50 gives SL = 1.
    EXPECT_NEAR(DeltaE2000(40, 0, 0, 60, 0, 0, 1, 1, 1), 20.0, 1e-12);
    EXPECT_NEAR(DeltaE2000(40, 0, 0, 60, 0, 0, 2, 1, 1), 10.0, 1e-12);
    EXPECT_EQ(DeltaE2000(50, 10, -3, 50, 10, -3, 1, 1, 1), 0.0);
}

TEST(DeltaE1976AndDeltaEc, EuclideanDistances)
{
    EXPECT_DOUBLE_EQ(DeltaE1976(50, 3, 4, 50, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(DeltaE1976(10, 0, 0, 50, 30, 0), 50.0);
    EXPECT_DOUBLE_EQ(DeltaEc(3, 4, 0, 0), 5.0);
    EXPECT_DOUBLE_EQ(DeltaEc(0, 0, 3, 4), 5.0);
}

TEST(DeltaHab, SignFollowsTheDirectionFromColourOneToColourTwo)
{
    struct Case {
        double a1, b1, a2, b2, expected;
    };
    const Case cases[] = {
        {1, 0, 0, 1, std::sqrt(2.0)},
        {0, 1, 1, 0, -std::sqrt(2.0)},
        {1, 0, -1, 0, -2},
        {-1, 0, 1, 0, -2},
        {10, 5, 10, 5, 0},
        {20, 20, 40, 40, 0},                 // same hue, different chroma
        {10, 0, 10, 2e-6, 0},                // |ΔH| ≈ 2e-6, below 3.16e-5
        {10, 0, 10, 1e-4, 1e-4},             // just above the threshold
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a1 << "," << c.b1 << " -> " << c.a2 << "," << c.b2);
        EXPECT_NEAR(DeltaHab(c.a1, c.b1, c.a2, c.b2), c.expected, 1e-9);
        EXPECT_NEAR(DeltaHuv(c.a1, c.b1, c.a2, c.b2), c.expected, 1e-9);
    }
    EXPECT_EQ(DeltaHab(10, 0, 10, 2e-6), 0.0); // exactly zero, not a tiny signed value
    // ΔH*ab = 2·sqrt(C1·C2)·sin(Δh/2): C = 10 and 20, Δh = +30°.
    const double k = M_PI / 180.0;
    EXPECT_NEAR(DeltaHab(10 * std::cos(40 * k), 10 * std::sin(40 * k), 20 * std::cos(70 * k),
                         20 * std::sin(70 * k)),
                2 * std::sqrt(200.0) * std::sin(15 * k), 1e-9);
}

// CMC(l:c) (ISO 105-J03) and CIE94 (CIE 116), worked by hand with colour 1 as the
// standard, given as L, C*ab, hab (a* = C cos h, b* = C sin h). T from the standard:
//   h1 = 163.99: 0.36 + |0.4 cos(198.99°)| = 0.7382     h1 = 164:    0.56 + |0.2 cos(332°)| = 0.7366
//   h1 = 345:    0.56 + |0.2 cos(513°)|    = 0.7382     h1 = 345.01: 0.36 + |0.4 cos(380.01°)| = 0.7359
//   h1 = 30:     0.36 + |0.4 cos(65°)|     = 0.5290     h1 = 100:    0.36 + |0.4 cos(135°)| = 0.6428
//   h1 = 250:    0.56 + |0.2 cos(418°)|    = 0.6660
// SL, SC, F from L1 and C1 (L1 = 12 < 16 gives SL = 0.511); ΔH² = ΔE*ab² − ΔL² − ΔC*ab²;
// CIE94 with SC = 1 + 0.045·sqrt(C1·C2), SH = 1 + 0.015·sqrt(C1·C2).
TEST(DeltaECMCAndDeltaE1994, HandWorkedPairsOnBothSidesOfTheHueLimits)
{
    struct Case {
        double L1, C1, h1, L2, C2, h2;
        double cmc21, cmc11, cie94;
    };
    const Case cases[] = {
        {50, 30, 163.99, 52, 32, 170, 2.571334, 3.024009, 3.101033},
        {50, 30, 164, 52, 32, 170, 2.572371, 3.024891, 3.098398},
        {50, 30, 345, 48, 28, 340, 2.174375, 2.694583, 2.803393},
        {50, 30, 345.01, 48, 28, 340, 2.181294, 2.700170, 2.805609},
        {12, 20, 30, 14, 25, 35, 4.239081, 5.427590, 3.513555},
        {70, 60, 250, 68, 55, 245, 3.340422, 3.602886, 3.632012},
        {40, 10, 100, 41, 12, 90, 2.935384, 3.070676, 2.341843},
    };
    const double k = M_PI / 180.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h1 = " << c.h1);
        const double a1 = c.C1 * std::cos(c.h1 * k), b1 = c.C1 * std::sin(c.h1 * k);
        const double a2 = c.C2 * std::cos(c.h2 * k), b2 = c.C2 * std::sin(c.h2 * k);
        const double cmc21 = DeltaECMC(c.L1, a1, b1, c.C1, c.h1, c.L2, a2, b2, c.C2, c.h2, 2, 1);
        const double cie94 = DeltaE1994(c.L1, a1, b1, c.C1, c.h1, c.L2, a2, b2, c.C2, c.h2, 1, 1, 1);
        EXPECT_NEAR(cmc21, c.cmc21, 1e-5);
        EXPECT_NEAR(DeltaECMC(c.L1, a1, b1, c.C1, c.h1, c.L2, a2, b2, c.C2, c.h2, 1, 1), c.cmc11, 1e-5);
        EXPECT_NEAR(cie94, c.cie94, 1e-5);
        // CIE94 is symmetric in the two colours and ignores both hue arguments;
        // CMC ignores colour 2's hue argument.
        EXPECT_NEAR(DeltaE1994(c.L2, a2, b2, c.C2, 0, c.L1, a1, b1, c.C1, 123, 1, 1, 1), cie94, 1e-12);
        EXPECT_EQ(DeltaECMC(c.L1, a1, b1, c.C1, c.h1, c.L2, a2, b2, c.C2, 999, 2, 1), cmc21);
    }
}

TEST(DeltaECMC, LightnessWeightAtSixteen)
{
    // Only a lightness difference: ΔE = |ΔL| / (l·SL).
    EXPECT_NEAR(DeltaECMC(16, 0, 0, 0, 0, 15, 0, 0, 0, 0, 1, 1), 1.0 / (0.040975 * 16 / (1 + 0.01765 * 16)), 1e-9);
    EXPECT_NEAR(DeltaECMC(15.999, 0, 0, 0, 0, 14.999, 0, 0, 0, 0, 1, 1), 1.0 / 0.511, 1e-9);
    EXPECT_EQ(DeltaECMC(50, 10, 20, std::hypot(10, 20), 63.4, 50, 10, 20, std::hypot(10, 20), 63.4, 2, 1), 0.0);
}

} // namespace ColourDifferenceTests
