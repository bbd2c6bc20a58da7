/*
 * Checks the illuminant table gcillum against literal values, against the generated 5 nm and
 * daylight tables, and against sums with the matching functions gx31, gy31 and gz31. The suite
 * setup fills these global tables once, and the tests then read them by wavelength through
 * IlluminantAt or by index, where index k stands for 380 + k nm. Cie1931 reduces a row to three
 * sums, from which chromaticities and luminous levels follow. Many comparisons are exact, so even
 * a change in the order or kind of arithmetic that fills the table can make a test fail.
 */
#include "colour/ColorModule.h"
#include "colour/generated/daylight_basis_S0S1S2.inc"
#include "colour/generated/illuminants_5nm.inc"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <utility>

using ColorModule::gcillum;

namespace {

class IlluminantTables : public ::testing::Test {
protected:
    // GoogleTest runs this once before the first selected test of the suite, so a single test
    // picked by a filter still finds the tables filled.
    static void SetUpTestSuite()
    {
        ColorModule::SetColorDefaults1();
        ColorModule::SetColorDefaults3();
    }
};

// The row index is the illuminant code and the column is the distance from 380 nm: 380 gives 0,
// 560 gives 180 and 780 gives 400. Callers keep nm within 380 to 780.
double IlluminantAt(int code, int nm)
{
    return gcillum.at(code, nm - 380);
}

// CIE 1931 2-degree sums over 380..780 nm at 1 nm.
struct Sums { double X, Y, Z; };
Sums Cie1931(int code)
{
    // These are plain sums without normalisation. A common factor cancels in x and y, but the
    // luminous level test uses Y as it stands, so scaling here would break it.
    Sums s{0, 0, 0};
    for (int k = 0; k <= 400; ++k) {
        const double v = gcillum.at(code, k);
        s.X += v * ColorModule::gx31[k];
        s.Y += v * ColorModule::gy31[k];
        s.Z += v * ColorModule::gz31[k];
    }
    return s;
}

// The Double nearest to a decimal value given as published number x 10^exp10, read back
// from its shortest decimal text so that it does not depend on any arithmetic.
double NearestDouble(double published, int exp10)
{
    char text[64];
    // A published 9.7951 with exponent -2 becomes the text 9.7951e-2, which strtod reads as
    // 0.097951; multiplying by 0.01 could round to a neighbouring Double. The value must be one
    // that %g prints without an exponent of its own, or the text would carry two.
    std::snprintf(text, sizeof text, "%.10ge%d", published, exp10);
    return std::strtod(text, nullptr);
}

} // namespace

TEST_F(IlluminantTables, TellingValuesAndChromaticityOfEveryRow)
{
    // LED rows: held decimals (LED scale / 100 already applied by the factor below).
    struct Case { int code; double v380, v560, v780, largest; int largestNm; double x, y; bool led; };
    const Case cases[] = {
        {0, 0.097951, 1.0, 2.41675, 2.41675, 780, 0.4476, 0.4074, false},
        {1, 0.33, 1.053, 0.591, 1.2409958, 476, 0.3101, 0.3162, false},
        {2, 0.24488, 1.0, 0.78274, 1.03003, 670, 0.3457, 0.3585, false},
        {3, 0.32584, 1.0, 0.71818, 1.0422954, 531, 0.3324, 0.3474, false},
        {4, 0.499755, 1.0, 0.633828, 1.1785776, 459, 0.3127, 0.3290, false},
        {5, 0.66703, 1.0, 0.58324, 1.3338987, 452, 0.2990, 0.3149, false},
        {6, 1.0, 1.0, 1.0, 1.0, 380, 0.3333, 0.3333, false},
        {7, 0.0187, 0.1433, 0.0043, 0.4367, 435, 0.3131, 0.3371, false},
        {8, 0.0118, 0.1616, 0.0027, 0.3498, 435, 0.3721, 0.3751, false},
        {9, 0.0082, 0.1663, 0.0021, 0.3185, 435, 0.4091, 0.3941, false},
        {10, 0.0057, 0.1633, 0.0019, 0.3028, 435, 0.4400, 0.4028, false},
        {11, 0.0187, 0.152, 0.004, 0.4076, 435, 0.3138, 0.3452, false},
        {12, 0.0105, 0.1722, 0.0021, 0.3261, 435, 0.3779, 0.3882, false},
        {13, 0.0256, 0.1258, 0.0081, 0.4414, 435, 0.3129, 0.3292, false},
        {14, 0.0121, 0.1176, 0.0132, 0.341, 435, 0.3458, 0.3586, false},
        {15, 0.009, 0.1274, 0.0112, 0.3262, 435, 0.3741, 0.3727, false},
        {16, 0.0111, 0.0338, 0.0009, 0.7369, 545, 0.3458, 0.3588, false},
        {17, 0.0091, 0.0283, 0.0009, 0.7284, 545, 0.3805, 0.3769, false},
        {18, 0.0096, 0.0308, 0.0005, 0.718459, 611, 0.4367, 0.4037, false},
        {19, 0.002748895, 14.2259957094, 0.6098845837, 21.0149979197, 607, 0.4560, 0.4078, true},
        {20, 0.0010212739, 14.6956389038, 0.5182585092, 19.5947787552, 604, 0.4357, 0.4012, true},
        {21, 0.0019185778, 15.0778388685, 0.2798521199, 19.1833522593, 448, 0.3756, 0.3723, true},
        {22, 0.0006646933, 16.4185414368, 0.4152642038, 26.1705602079, 451, 0.3422, 0.3502, true},
        {23, 0.0028253365, 16.095792462, 0.2746873399, 33.0160642189, 452, 0.3118, 0.3236, true},
        {24, 0.0031204617, 14.1879885411, 0.2488730914, 40.8368952457, 626, 0.4474, 0.4066, true},
        {25, 0.0010212459, 8.6002157765, 0.1693514912, 62.8376801575, 636, 0.4557, 0.4211, true},
        {26, 0.0072525726, 12.6815549045, 1.2210837373, 23.7264476448, 637, 0.4547, 0.4044, true},
        {27, 0.0130887918, 13.3514170976, 0.8382154061, 21.1790312721, 413, 0.3781, 0.3775, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("code " + std::to_string(c.code));
        // LED literals are multiplied by 0.01, not divided by 100, because the exact comparisons
        // below need the same rounding as the table. The factor 1.0 leaves the other rows'
        // literals unchanged.
        const double f = c.led ? 0.01 : 1.0;
        EXPECT_EQ(IlluminantAt(c.code, 380), c.v380 * f);
        EXPECT_EQ(IlluminantAt(c.code, 560), c.v560 * f);
        EXPECT_EQ(IlluminantAt(c.code, 780), c.v780 * f);
        int largestNm = 380;
        // The strict comparison keeps the shortest wavelength on a tie, which is why the constant
        // row 6 expects its largest value at 380 nm.
        for (int nm = 381; nm <= 780; ++nm)
            if (IlluminantAt(c.code, nm) > IlluminantAt(c.code, largestNm))
                largestNm = nm;
        EXPECT_EQ(largestNm, c.largestNm);
        EXPECT_EQ(IlluminantAt(c.code, largestNm), c.largest * f);
        const Sums s = Cie1931(c.code);
        // The tolerance is half a unit in the fourth decimal, the precision of the listed x and y.
        EXPECT_NEAR(s.X / (s.X + s.Y + s.Z), c.x, 5e-5);
        EXPECT_NEAR(s.Y / (s.X + s.Y + s.Z), c.y, 5e-5);
    }
}

TEST_F(IlluminantTables, InterpolatedValuesOfTheTabulatedRows)
{
    // End intervals depend on the extrapolated points; the mercury-line dips are kept.
    const struct { int code, nm; double value; } cases[] = {
        {0, 381, 0.1001276}, {0, 382, 0.1023113}, {0, 779, 2.4121628},
        {4, 381, 0.5054825}, {4, 759, 0.4677888}, {4, 760, 0.464182}, {4, 761, 0.4708566},
        {4, 779, 0.6361951}, {4, 460, 1.17812},
        {1, 475, 1.2409}, {5, 760, 0.42617}, {18, 610, 0.6853},
        {7, 381, 0.0196462}, {7, 779, 0.0044797},
        {9, 428, 0.0003467}, {15, 428, 0.0048101}, {10, 430, 0.021}, {12, 428, 0.0122248},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IlluminantAt(c.code, c.nm), c.value) << "code " << c.code << " at " << c.nm << " nm";

    // D65 and D75 are smallest at 760 nm.
    for (int code : {4, 5})
        for (int nm = 380; nm <= 780; ++nm)
            EXPECT_GE(IlluminantAt(code, nm), IlluminantAt(code, 760)) << code << " " << nm;
}

TEST_F(IlluminantTables, TabulatedRowsHoldTheir5nmValuesBitForBitAndZerosOnlyWhereTheInterpolationDips)
{
    // Column c of the 5 nm table -> illuminant code (E, code 6, is not tabulated).
    auto codeOf = [](int c) { return c <= 6 ? c - 1 : c; };
    // Columns 1 to 6 map to codes 0 to 5, and columns 7 to 18 are already equal to their codes.
    // The 81 rows run from 380 to 780 nm.
    for (int c = 1; c <= 18; ++c)
        for (int j = 0; j < 81; ++j)
            ASSERT_EQ(IlluminantAt(codeOf(c), 380 + 5 * j), NearestDouble(ColorData::kIlluminants5nm[j][c], -2))
                << "code " << codeOf(c) << " at " << 380 + 5 * j << " nm";

    const std::set<std::pair<int, int>> zeros = {
        {10, 427}, {10, 428}, {10, 429}, {16, 398}, {17, 397}, {17, 398},
        {18, 397}, {18, 398}, {18, 399}, {18, 411}, {18, 412}, {18, 427}, {18, 428}, {18, 429},
    };
    for (int code = 0; code <= 18; ++code)
        for (int nm = 380; nm <= 780; ++nm) {
            // The list is complete in both directions: a listed point must be exactly zero, and a
            // point outside it must be strictly positive. Code 10, for example, is zero from 427
            // to 429 nm and back at 0.021 at 430 nm.
            if (zeros.count({code, nm}))
                EXPECT_EQ(IlluminantAt(code, nm), 0.0) << code << " " << nm;
            else
                EXPECT_GT(IlluminantAt(code, nm), 0.0) << code << " " << nm;
        }
}

TEST_F(IlluminantTables, EveryInterpolatedValueHasAtMostSevenDecimals)
{
    for (int code = 0; code <= 18; ++code)
        for (int k = 0; k <= 400; ++k) {
            const double v = gcillum.at(code, k);
            // The rounded product and 1e7 are both exact integers in a Double, so their quotient
            // is the Double nearest to a seven-decimal number. Equality therefore means the table
            // holds that very Double.
            ASSERT_EQ(v, std::round(v * 1e7) / 1e7) << code << " " << k;
        }
}

TEST_F(IlluminantTables, EqualEnergyRowIsOneEverywhereAndRow30StaysZero)
{
    // Row 30 follows the last row with expected values, 29, so a fill that ran one row too far
    // would show up here.
    for (int k = 0; k <= 400; ++k) {
        EXPECT_EQ(gcillum.at(6, k), 1.0);
        EXPECT_EQ(gcillum.at(30, k), 0.0);
    }
}

TEST_F(IlluminantTables, DaylightRowsFollowTheCieDaylightMethodAt5nm)
{
    // S0 + M1 S1 + M2 S2 from the daylight components (5 nm points between the 10 nm
    // ones are their neighbours' mean), rounded half up to three decimals.
    const struct { int code, column; double m1, m2; } rows[] = {
        {2, 3, -1.039, 0.363}, {3, 4, -0.785, -0.198}, {5, 6, 0.145, -0.760}};
    // Row offset of 380 nm in the basis table, whose column 0 holds the wavelength and whose step
    // is 5 nm. A table starting at 300 nm would give 16.
    const int basis380 = (380 - static_cast<int>(ColorData::kDaylightBasisS0S1S2[0][0])) / 5;
    auto node = [&](int j, int s) {
        const auto& b = ColorData::kDaylightBasisS0S1S2;
        // Even j are the 10 nm points. For 385 nm, j is 1 and the result is the mean of the 380
        // and 390 nm rows; the last odd j, 79, still has its right neighbour at 780 nm.
        if (j % 2 == 0)
            return b[basis380 + j][s];
        return (b[basis380 + j - 1][s] + b[basis380 + j + 1][s]) / 2;
    };
    for (const auto& r : rows)
        for (int j = 0; j < 81; ++j) {
            const double sum = node(j, 1) + r.m1 * node(j, 2) + r.m2 * node(j, 3);
            // The added 1e-9 lifts sums that binary rounding leaves just below a half. A sum of
            // 99.9995 scales to 99999.5 and must become 100, but a result of 99999.99999999999
            // before floor would give 99.999.
            EXPECT_NEAR(ColorData::kIlluminants5nm[j][r.column], std::floor(sum * 1000 + 0.5 + 1e-9) / 1000,
                        1e-9) << "code " << r.code << " at " << 380 + 5 * j;
        }
}

TEST_F(IlluminantTables, IlluminantAAt5nmIsItsDefiningFunctionToSixSignificantFigures)
{
    const double c2 = 1.435e-2; // m K
    // Scaled so that 560 nm gives 100, since both the power and the quotient of exponentials are 1
    // there.
    auto a = [&](double nm) {
        const double l = nm * 1e-9;
        return 100 * std::pow(560 / nm, 5) * (std::exp(c2 / (2848 * 560e-9)) - 1) / (std::exp(c2 / (2848 * l)) - 1);
    };
    for (int nm = 380; nm <= 780; nm += 5) {
        const double f = a(nm);
        // Place value of the sixth significant digit: 9.7951 has a floored logarithm of 0 and a
        // unit of 1e-5, while 241.675 has 2 and a unit of 1e-3.
        const double unit = std::pow(10.0, std::floor(std::log10(f)) - 5);
        EXPECT_NEAR(IlluminantAt(0, nm), std::round(f / unit) * unit / 100, 1e-12) << nm;
    }
    // Between the 5 nm points the row holds the interpolation, not the function.
    EXPECT_NEAR(a(382) / 100, 0.1022727, 5e-8);
    // This differs from the function by about 3.9e-5, so a row filled from the function directly
    // would fail here.
    EXPECT_EQ(IlluminantAt(0, 382), 0.1023113);
}

TEST_F(IlluminantTables, LedRowsAreProductsWithOneHundredthAndShareOneLuminousLevel)
{
    // 0.3471750993 x 0.01 is one Double above 0.3471750993 / 100.
    EXPECT_EQ(IlluminantAt(27, 391), 0.0034717509930000004);
    EXPECT_NE(IlluminantAt(27, 391), 0.3471750993 / 100);

    for (int code = 7; code <= 27; ++code) {
        const double sumY = Cie1931(code).Y;
        // A product of 10000 means a sum of about 14.6413. The band for codes 7 to 18 surrounds
        // that value, reaching from about 9999.1 to 10001.2 after multiplying by 683.
        if (code >= 19)
            EXPECT_NEAR(683 * sumY, 10000.0, 1e-4) << code;
        else
            EXPECT_TRUE(sumY >= 14.640 && sumY <= 14.643) << code << ": " << sumY;
    }
    // The scan starts at 381 nm because the comparison is strict and 380 nm is the reference
    // itself.
    for (int code = 19; code <= 27; ++code)
        for (int nm = 381; nm <= 780; ++nm)
            EXPECT_GT(IlluminantAt(code, nm), IlluminantAt(code, 380)) << code << " " << nm;
}

TEST_F(IlluminantTables, IndoorDaylightRowsAreResampledAndScaled)
{
    EXPECT_EQ(IlluminantAt(28, 560), 1.0);
    EXPECT_EQ(IlluminantAt(29, 560), 1.0);
    EXPECT_EQ(IlluminantAt(28, 380), 22.55 * 0.01);
    EXPECT_EQ(IlluminantAt(28, 780), 0.6706000000000001);
    EXPECT_EQ(IlluminantAt(29, 380), 46.01 * 0.01);
    EXPECT_EQ(IlluminantAt(29, 460), 117.08 * 0.01);
    EXPECT_EQ(IlluminantAt(29, 760), 40.41 * 0.01);
    EXPECT_EQ(IlluminantAt(29, 780), 54.3 * 0.01);

    // First/last interval use two extrapolated points, the second/last but one one.
    const struct { int code, nm; double value; } tenDecimals[] = {
        {28, 381, 0.2320240965}, {28, 779, 0.6740134109}, {29, 381, 0.4673272153}, {29, 779, 0.5454865914},
        {28, 386, 0.2598576283}, {28, 771, 0.7210502691}, {29, 386, 0.4952470775}, {29, 771, 0.5811028486},
    };
    // The literals carry ten decimals, so the tolerance is half a unit in the last one.
    for (const auto& c : tenDecimals)
        EXPECT_NEAR(IlluminantAt(c.code, c.nm), c.value, 5e-11) << c.code << " " << c.nm;

    int largest = 380, smallest28 = 380, smallest29 = 380;
    for (int nm = 380; nm <= 780; ++nm) {
        if (IlluminantAt(28, nm) > IlluminantAt(28, largest)) largest = nm;
        if (IlluminantAt(28, nm) < IlluminantAt(28, smallest28)) smallest28 = nm;
        if (IlluminantAt(29, nm) < IlluminantAt(29, smallest29)) smallest29 = nm;
        EXPECT_GT(IlluminantAt(28, nm), 0.0);
        EXPECT_GT(IlluminantAt(29, nm), 0.0);
    }
    EXPECT_EQ(largest, 531);
    EXPECT_NEAR(IlluminantAt(28, 531), 1.02715248, 5e-9);
    EXPECT_EQ(smallest28, 380);
    EXPECT_EQ(smallest29, 760);

    const struct { int code; double x, y; } chroma[] = {{28, 0.3432, 0.3602}, {29, 0.3107, 0.3307}};
    for (const auto& c : chroma) {
        const Sums s = Cie1931(c.code);
        EXPECT_NEAR(s.X / (s.X + s.Y + s.Z), c.x, 5e-5) << c.code;
        EXPECT_NEAR(s.Y / (s.X + s.Y + s.Z), c.y, 5e-5) << c.code;
    }
}

TEST_F(IlluminantTables, BuildingAgainWritesTheSameValues)
{
    // Declared as an object and not as a reference, which would compare the table with itself.
    // Equality also means this test can run before or after the others without changing what they
    // read.
    const Array2D<double> first = gcillum;
    ColorModule::SetColorDefaults3();
    EXPECT_TRUE(gcillum == first);
}
