#include "colour/ColorModule.h"
#include "support/BothBuilds.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

// A namespace of its own: in a batch of files the using reaches no other.
namespace Ciecam02Tests {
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
// LittleCMS 2.14's cmsCIECAM02Forward gives both sets as well: the published ones with
// its D calculated from F and La, the ones below (to 1e-6) with D_value = 1.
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

// Monochromatic stimuli of equal radiance, X, Y, Z = 100 times the CIE 1931 2°
// colour-matching functions at 380-780 nm, seen against D65 with La = 100 and the
// average surround. From about 580 nm up (and at the short end) a Hunt-Pointer-Estévez
// response is negative. The reference J, C, h were computed once with LittleCMS 2.14's
// cmsCIECAM02Forward (D_value = 1, Yb = 20, AVG_SURROUND, white 95.047, 100, 108.883)
// on the same X, Y, Z.
TEST(XYZtoCIECAM02, MonochromaticStimuliGiveFiniteValuesMatchingLittleCms)
{
    struct Case {
        int nm;
        double xbar, ybar, zbar, J, C, h;
    };
    const Case cases[] = {
        {380, 0.001368, 0.000039, 0.006450001, 0.306451201, 19.465235032, 308.906526025},
        {390, 0.004243, 0.00012, 0.02005001, 0.569138808, 27.747743535, 308.375145926},
        {400, 0.01431, 0.000396, 0.06785001, 1.084498747, 39.635423668, 307.894634438},
        {410, 0.04351, 0.00121, 0.2074, 2.006843936, 53.700000407, 305.689735082},
        {420, 0.13438, 0.004, 0.6456, 3.912999018, 72.155497280, 301.210828490},
        {430, 0.2839, 0.0116, 1.3856, 7.100214477, 87.972897167, 291.379197511},
        {440, 0.34828, 0.023, 1.74706, 10.118044760, 95.271206393, 279.435716390},
        {450, 0.3362, 0.038, 1.77211, 12.814950876, 99.873062207, 265.471296062},
        {460, 0.2908, 0.06, 1.6692, 16.052692249, 106.823440162, 250.665488469},
        {470, 0.19536, 0.09098, 1.28764, 21.037170464, 110.961341608, 237.663013025},
        {480, 0.09564, 0.13902, 0.8129501, 28.214189619, 108.978430262, 221.208181041},
        {490, 0.03201, 0.20802, 0.46518, 36.512579198, 110.270005970, 198.843018741},
        {500, 0.0049, 0.323, 0.272, 47.438064322, 125.374321316, 177.684561147},
        {510, 0.0093, 0.503, 0.1582, 61.273342474, 151.306232736, 162.708412668},
        {520, 0.06327, 0.71, 0.07824999, 74.985067485, 175.920324393, 151.912356564},
        {530, 0.1655, 0.862, 0.04216, 84.624016347, 184.861288844, 144.442693651},
        {540, 0.2904, 0.954, 0.0203, 90.800307798, 186.691134262, 137.454079603},
        {550, 0.4334499, 0.9949501, 0.008749999, 94.479658877, 182.138555358, 129.856454696},
        {560, 0.5945, 0.995, 0.0039, 96.369668085, 171.375404188, 120.510826296},
        {570, 0.7621, 0.952, 0.0021, 96.287820385, 158.147167502, 108.097673893},
        {580, 0.9163, 0.87, 0.001650001, 94.087844970, 153.952175463, 92.567369736},
        {590, 1.0263, 0.757, 0.0011, 89.728736189, 156.553201651, 75.241471031},
        {600, 1.0622, 0.631, 0.0008, 83.520647493, 169.075229706, 59.531154481},
        {610, 1.0026, 0.503, 0.00034, 75.518000965, 187.311056273, 48.675493240},
        {620, 0.8544499, 0.381, 0.00019, 65.985461552, 198.219998270, 41.850368011},
        {630, 0.6424, 0.265, 0.00004999999, 54.713739166, 197.392883734, 37.837987356},
        {640, 0.4479, 0.175, 0.00002, 43.928402831, 188.346226364, 35.161055809},
        {650, 0.2835, 0.107, 0, 33.689901511, 171.595429500, 33.532093009},
        {660, 0.1649, 0.061, 0, 24.788746738, 150.128183499, 32.561881478},
        {670, 0.0874, 0.032, 0, 17.380020697, 126.297292898, 32.038670966},
        {680, 0.04677, 0.017, 0, 12.255046360, 105.832861657, 31.670105001},
        {690, 0.0227, 0.00821, 0, 8.187523270, 85.525756749, 31.408392245},
        {700, 0.01135916, 0.004102, 0, 5.568107592, 69.080488034, 31.306523161},
        {710, 0.005790346, 0.002091, 0, 3.826693927, 55.633694852, 31.278742670},
        {720, 0.002899327, 0.001047, 0, 2.603005144, 44.151093679, 31.257320852},
        {730, 0.001439971, 0.00052, 0, 1.762163970, 34.557039685, 31.241150806},
        {740, 0.0006900786, 0.0002492, 0, 1.169181365, 26.331503012, 31.228553486},
        {750, 0.0003323011, 0.00012, 0, 0.777706214, 19.762700902, 31.219362947},
        {760, 0.0001661505, 0.00006, 0, 0.528224476, 14.792450793, 31.212914185},
        {770, 0.00008307527, 0.00003, 0, 0.358747304, 10.870744377, 31.208074965},
        {780, 0.00004150994, 0.00001499, 0, 0.243541225, 7.835769703, 31.204465637},
    };
    double previousHue = 360.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.nm << " nm");
        double J, C, M, h, ac, bc;
        XYZtoCIECAM02(100.0 * c.xbar, 100.0 * c.ybar, 100.0 * c.zbar, 95.047, 100, 108.883, 100, 0.69, 1, 1,
                      J, C, M, h, ac, bc);
        ASSERT_TRUE(std::isfinite(J) && std::isfinite(C) && std::isfinite(M) && std::isfinite(h)
                    && std::isfinite(ac) && std::isfinite(bc));
        EXPECT_NEAR(J, c.J, 1e-6);
        EXPECT_NEAR(C, c.C, 1e-6);
        EXPECT_NEAR(h, c.h, 1e-6);
        // Along the spectrum from blue to red the hue goes round steadily, from
        // about 265 (450 nm) down through green and yellow to about 42 (620 nm).
        if (c.nm >= 450 && c.nm <= 620) {
            EXPECT_LT(h, previousHue);
            previousHue = h;
        }
    }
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

// Colours seen under whites and adapting luminances that change from one call
// to the next, in any order, get what each gets as the first on its thread.
TEST(XYZtoCIECAM02, EachCallTakesItsOwnWhiteAndLuminance)
{
    struct Viewing {
        double Xw, Yw, Zw, La;
    };
    const Viewing viewings[] = {
        {95.047, 100, 108.883, 318.31}, {96.422, 100, 82.521, 318.31}, {96.422, 100, 82.521, 20},
        {96.422, 90, 82.521, 20},       {96.422, 90, 70.0, 20},        {100, 100, 100, 64},
    };
    struct Values {
        double v[6];
    };
    const auto compute = [](const Viewing& w, double c) {
        Values r{};
        XYZtoCIECAM02(19.31, 23.93, 10.14, w.Xw, w.Yw, w.Zw, w.La, c, 1.0, 1.0, r.v[0], r.v[1], r.v[2], r.v[3],
                      r.v[4], r.v[5]);
        return r;
    };
    std::vector<Values> first;
    for (const Viewing& w : viewings) {
        Values r{};
        std::thread([&] { r = compute(w, 0.69); }).join();
        first.push_back(r);
    }
    for (const std::size_t i : {0u, 1u, 0u, 2u, 3u, 4u, 3u, 5u, 5u, 1u}) {
        const Values got = compute(viewings[i], 0.69);
        for (int k = 0; k < 6; ++k)
            EXPECT_EQ(std::bit_cast<uint64_t>(got.v[k]), std::bit_cast<uint64_t>(first[i].v[k])) << i << " " << k;
    }
    // The surround comes with each call too.
    Values dim{};
    std::thread([&] { dim = compute(viewings[0], 0.59); }).join();
    compute(viewings[0], 0.69);
    EXPECT_EQ(compute(viewings[0], 0.59).v[0], dim.v[0]);
}

TEST(XYZtoCIECAM02, EveryPositiveAdaptingLuminanceGivesFiniteValues)
{
    // M = C FL^0.25: FL worked in extended precision, where 5 La is finite
    // for every double. It grows as (5 La)^(1/3) once k^4 is negligible.
    const auto flRoot = [](double La) {
        const long double five = 5.0L * La, k = 1.0L / (five + 1.0L), k4 = k * k * k * k;
        return std::pow(0.2L * k4 * five + 0.1L * (1.0L - k4) * (1.0L - k4) * std::cbrt(five), 0.25L);
    };
    for (double La : {5e-324, 1e-308, 0.1, 318.31, 3e307, 3.5e307, 3.6e307, 1e308, 1.7e308,
                      std::numeric_limits<double>::max()}) {
        SCOPED_TRACE(La);
        double J, C, M, h, ac, bc;
        XYZtoCIECAM02(19.31, 23.93, 10.14, 95.047, 100, 108.883, La, 0.69, 1.0, 1.0, J, C, M, h, ac, bc);
        for (double v : {J, C, M, h, ac, bc})
            EXPECT_TRUE(std::isfinite(v)) << J << " " << C << " " << M << " " << h << " " << ac << " " << bc;
        if (La >= 0.1) {
            EXPECT_NEAR(M / C, flRoot(La), 1e-12 * flRoot(La));
        }
    }
}

// Many colours under one white give what one call gives each, to the bit, in
// every build of the steps taken side by side: colours in and out of gamut (a
// negative cone response, compressed by its magnitude), black, a value that is
// not a number, counts that leave part of a vector and span several blocks.
TEST(XYZtoCIECAM02JCMh, ManyColoursGiveWhatEachGivesAlone)
{
    std::mt19937_64 random(106);
    std::uniform_real_distribution<double> value(-5.0, 120.0);
    std::vector<double> X, Y, Z;
    for (int i = 0; i < 300; ++i) {
        X.push_back(value(random));
        Y.push_back(std::abs(value(random)));
        Z.push_back(value(random));
    }
    const double monochromatic[][3] = {{0.1368, 0.0039, 0.645}, {0.49, 32.3, 27.2}, {102.63, 75.7, 0.11}};
    for (const auto& m : monochromatic) {
        X.push_back(m[0]);
        Y.push_back(m[1]);
        Z.push_back(m[2]);
    }
    for (const double odd : {0.0, -0.0, std::numeric_limits<double>::quiet_NaN()}) {
        X.push_back(odd);
        Y.push_back(odd);
        Z.push_back(odd);
    }
    const struct {
        double Xw, Yw, Zw, La, c, Nc;
    } whites[] = {{95.047, 100, 108.883, 100, 0.69, 1.0}, {109.85, 100, 35.585, 20, 0.525, 0.8}};
    const auto bits = [](double v) { return std::bit_cast<uint64_t>(v); };
    for (const auto& w : whites) {
        for (const std::size_t count : {X.size(), std::size_t{99}, std::size_t{13}, std::size_t{1}}) {
            SCOPED_TRACE(std::to_string(count) + " colours under " + std::to_string(w.Xw));
            const auto builds = EveryBuild([&] {
                std::vector<double> J(count), C(count), M(count), h(count);
                const auto in = [&](const std::vector<double>& v) { return std::span(v.data(), count); };
                XYZtoCIECAM02JCMh(in(X), in(Y), in(Z), w.Xw, w.Yw, w.Zw, w.La, w.c, w.Nc, J, C, M, h);
                return std::vector<std::vector<double>>{J, C, M, h};
            });
            for (std::size_t i = 0; i < count; ++i) {
                double alone[4];
                XYZtoCIECAM02JCMh(X[i], Y[i], Z[i], w.Xw, w.Yw, w.Zw, w.La, w.c, w.Nc, alone[0], alone[1], alone[2],
                                  alone[3]);
                for (const auto& build : builds)
                    for (int k = 0; k < 4; ++k)
                        ASSERT_EQ(bits(build[k][i]), bits(alone[k])) << "colour " << i << ", output " << k;
            }
        }
    }
    std::vector<double> shorter(2);
    EXPECT_THROW(XYZtoCIECAM02JCMh(X, Y, Z, 95.047, 100, 108.883, 100, 0.69, 1.0, shorter, shorter, shorter, shorter),
                 std::out_of_range);
}

} // namespace Ciecam02Tests
