#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ColorModule;

// Reference values worked from the CIE 159:2004 equations (average surround c = 0.69,
// Nc = F = 1, Yb = 20) with complete adaptation D = 1:
//   CAT02 RGB of sample and white → Rc = 100·R/Rw ... → M_CAT02⁻¹ → M_HPE → R'a = 400·x/(27.13 + x) + 0.1,
//   x = (FL·R'/100)^0.42; k = 1/(5La + 1), FL = 0.2k⁴(5La) + 0.1(1 − k⁴)²(5La)^⅓; n = 0.2,
//   Nbb = Ncb = 0.725·5^0.2 = 1.0003, z = 1.48 + √0.2 = 1.9272;
//   a = R'a − 12G'a/11 + B'a/11, b = (R'a + G'a − 2B'a)/9, h = atan2(b, a);
//   A = (2R'a + G'a + B'a/20 − 0.305)·Nbb, J = 100(A/Aw)^(cz);
//   t = (50000/13)·Nc·Ncb·e_t·√(a² + b²)/(R'a + G'a + 21/20·B'a), e_t = (cos(h + 2) + 3.8)/4;
//   C = t^0.9·√(J/100)·(1.64 − 0.29ⁿ)^0.73, M = C·FL^0.25.
// The same working with CIE 159's own D = F[1 − (1/3.6)e^((−La − 42)/92)] reproduces the
// published worked examples (J 41.73, C 0.10, h 219.0; J 65.96, C 48.57, h 19.6;
// J 21.79, C 46.94, h 177.1; J 42.53, C 51.92, h 248.9), which checks the working.
TEST(XYZtoCIECAM02, MatchesCie159WorkedFromTheEquationsWithCompleteAdaptation)
{
    struct Case {
        double X, Y, Z, Xw, Yw, Zw, La;
        double J, C, h, M; // h < 0: hue not compared (a near-neutral colour)
    };
    const Case cases[] = {
        {19.01, 20.00, 21.78, 95.05, 100.00, 108.88, 318.31, 41.731116, 0.020652, -1, 0.021468},
        {57.06, 43.06, 31.96, 95.05, 100.00, 108.88, 31.83, 66.007845, 49.408865, 19.787289, 42.392475},
        {3.53, 6.56, 2.14, 109.85, 100.00, 35.58, 318.31, 21.787883, 46.989102, 177.265131, 48.844481},
        {19.01, 20.00, 21.78, 109.85, 100.00, 35.58, 31.83, 42.798369, 55.931731, 248.568528, 47.989051},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.X << ", " << c.Y << ", " << c.Z << " La " << c.La);
        double J, C, M, h, ac, bc;
        XYZtoCIECAM02(c.X, c.Y, c.Z, c.Xw, c.Yw, c.Zw, c.La, 0.69, 1.0, 1.0, J, C, M, h, ac, bc);
        EXPECT_NEAR(J, c.J, 1e-4);
        EXPECT_NEAR(C, c.C, 1e-4);
        EXPECT_NEAR(M, c.M, 1e-4);
        if (c.h >= 0) {
            EXPECT_NEAR(h, c.h, 1e-4);
        }
        EXPECT_NEAR(ac * ac + bc * bc, C * C, 1e-9);
        EXPECT_NEAR(std::atan2(bc, ac), h > 180 ? (h - 360) * M_PI / 180 : h * M_PI / 180, 1e-9);

        // F has no effect: D is fixed at 1.
        double J2, C2, M2, h2, ac2, bc2;
        XYZtoCIECAM02(c.X, c.Y, c.Z, c.Xw, c.Yw, c.Zw, c.La, 0.69, 1.0, 0.8, J2, C2, M2, h2, ac2, bc2);
        EXPECT_EQ(J2, J);
        EXPECT_EQ(C2, C);
        EXPECT_EQ(h2, h);
    }
}

TEST(XYZtoCIECAM02, WhiteHasLightnessHundredAndNoChroma)
{
    double J, C, M, h, ac, bc;
    XYZtoCIECAM02(95.047, 100, 108.883, 95.047, 100, 108.883, 100, 0.69, 1, 1, J, C, M, h, ac, bc);
    EXPECT_NEAR(J, 100.0, 1e-9);
    // Not exactly 0: the rounded CAT02 inverse and HPE matrices leave a trace of chroma.
    EXPECT_NEAR(C, 0.0, 0.01);
    EXPECT_NEAR(M, 0.0, 0.01);
    EXPECT_GE(h, 0.0);
    EXPECT_LT(h, 360.0);
    // No adapting luminance: every response is 0.1, so every sample looks like the white.
    XYZtoCIECAM02(20, 30, 10, 95.047, 100, 108.883, 0, 0.69, 1, 1, J, C, M, h, ac, bc);
    EXPECT_NEAR(J, 100.0, 1e-9);
    EXPECT_NEAR(C, 0.0, 1e-9);
}

// Li, Luo, Rigg and Hunt (2002), CMCCAT2000 worked example: 22.48, 22.74, 8.54 under
// (111.15, 100, 35.20) to (94.81, 100, 107.30), La1 = La2 = 200, F = 1 (D = 0.944)
// gives 19.53, 23.07, 24.97.
TEST(CATCMC2000, PublishedWorkedExample)
{
    double X, Y, Z;
    CATCMC2000(22.48, 22.74, 8.54, 111.15, 100, 35.20, 94.81, 100, 107.30, 1, 200, 200, X, Y, Z);
    EXPECT_NEAR(X, 19.53, 0.005);
    EXPECT_NEAR(Y, 23.07, 0.005);
    EXPECT_NEAR(Z, 24.97, 0.005);
}

TEST(CATCMC2000, DegreeOfAdaptationLimits)
{
    double X, Y, Z;
    // Same white, complete adaptation: the input comes back.
    CATCMC2000(30, 40, 50, 95.047, 100, 108.883, 95.047, 100, 108.883, 1, 1000, 1000, X, Y, Z);
    EXPECT_NEAR(X, 30, 1e-4);
    EXPECT_NEAR(Y, 40, 1e-4);
    EXPECT_NEAR(Z, 50, 1e-4);
    // F = 0: no adaptation, the input comes back (to the six-decimal inverse matrix).
    CATCMC2000(30, 40, 50, 111.15, 100, 35.20, 94.81, 100, 107.30, 0, 1000, 1000, X, Y, Z);
    EXPECT_NEAR(X, 30, 1e-4);
    EXPECT_NEAR(Y, 40, 1e-4);
    EXPECT_NEAR(Z, 50, 1e-4);
    // La = 2000 gives D ≈ 1.024 by the formula, limited to 1: same as La = 1000 (D = 1).
    double X1, Y1, Z1;
    CATCMC2000(30, 40, 50, 111.15, 100, 35.20, 94.81, 100, 107.30, 1, 2000, 2000, X, Y, Z);
    CATCMC2000(30, 40, 50, 111.15, 100, 35.20, 94.81, 100, 107.30, 1, 1000, 1000, X1, Y1, Z1);
    EXPECT_DOUBLE_EQ(X, X1);
    EXPECT_DOUBLE_EQ(Y, Y1);
    EXPECT_DOUBLE_EQ(Z, Z1);
    // With D = 1 the white itself is carried exactly onto white 2.
    CATCMC2000(111.15, 100, 35.20, 111.15, 100, 35.20, 94.81, 100, 107.30, 1, 1000, 1000, X, Y, Z);
    EXPECT_NEAR(X, 94.81, 1e-3);
    EXPECT_NEAR(Y, 100, 1e-3);
    EXPECT_NEAR(Z, 107.30, 1e-3);
}
