// ISO 5-3 density response rows: reference values, row shapes, scaling to 100 and
// the relations between the rows.
#include "colour/ColorModule.h"
#include "colour/DensityRowFormation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The tables are filled once for the whole suite, and the tests only read them, apart from the one
// that fills them again to compare.
class DensityTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ColorModule::SetColorDefaults2(); }
};

// The table is held by pointer, so this list can be built at static initialisation and still see
// the values filled in later.
struct RowRef { const char* name; const Array2D<double>* table; int row; };

// The order must match the rows returned by FormDensityRows, since the last test pairs the two by
// index.
const RowRef kRows[] = {
    {"A red", &ColorModule::gdensA, 0}, {"A green", &ColorModule::gdensA, 1}, {"A blue", &ColorModule::gdensA, 2},
    {"E red", &ColorModule::gdensE, 0}, {"E green", &ColorModule::gdensE, 1}, {"E blue", &ColorModule::gdensE, 2},
    {"I red", &ColorModule::gdensI, 0}, {"I green", &ColorModule::gdensI, 1}, {"I blue", &ColorModule::gdensI, 2},
    {"M red", &ColorModule::gdensM, 0}, {"M green", &ColorModule::gdensM, 1}, {"M blue", &ColorModule::gdensM, 2},
    {"T red", &ColorModule::gdensT, 0}, {"T green", &ColorModule::gdensT, 1}, {"T blue", &ColorModule::gdensT, 2},
    {"visual", &ColorModule::gdensV, 0}, {"type 1", &ColorModule::gdensV, 1}, {"type 2", &ColorModule::gdensV, 2},
};

// An unknown name throws, so a misspelt row in a test's case list fails that test instead of
// quietly checking another row. The returned reference points into kRows and stays valid.
const RowRef& Row(const std::string& name)
{
    for (const RowRef& r : kRows)
        if (name == r.name)
            return r;
    throw std::invalid_argument(name);
}

// Valid for 380 to 780 nm, as column 0 stands for 380 nm. For example, 618 nm is read from column
// 238.
double At(const std::string& name, int nm)
{
    const RowRef& r = Row(name);
    return r.table->at(r.row, nm - 380);
}

std::vector<double> Values(const RowRef& r)
{
    return std::vector<double>(r.table->row(r.row), r.table->row(r.row) + 401);
}

bool IsStatusI(const RowRef& r) { return r.table == &ColorModule::gdensI; }

double Sum(const RowRef& r)
{
    double sum = 0;
    for (double v : Values(r))
        sum += v;
    return sum;
}

TEST_F(DensityTables, HoldTheReferenceValues)
{
    struct Case { const char* row; int nm; double value; };
    // The comparison is exact: a stored constant must be the same double as the literal here. The
    // cases include the grid ends, the peaks and points near half height, and also values that the
    // knots alone miss by one unit, such as T green at 506 nm, which is 1.03 where E green has
    // 1.02.
    const Case cases[] = {
        {"A red", 380, 5.01e-62}, {"A red", 400, 1.26e-56}, {"A red", 600, 0.0126}, {"A red", 611, 1.89},
        {"A red", 618, 3.48}, {"A red", 636, 1.79}, {"A red", 650, 0.657}, {"A red", 700, 0.00821},
        {"A red", 780, 1.18e-05},
        {"A green", 380, 5.66e-30}, {"A green", 450, 1.43e-14}, {"A green", 500, 0.00143}, {"A green", 519, 1.72},
        {"A green", 531, 3.2}, {"A green", 548, 1.63}, {"A green", 550, 1.41}, {"A green", 600, 2.41e-05},
        {"A green", 780, 3.04e-34},
        {"A blue", 380, 8.24e-17}, {"A blue", 400, 3.27e-09}, {"A blue", 428, 1.74}, {"A blue", 441, 3.27},
        {"A blue", 450, 2.67}, {"A blue", 457, 1.76}, {"A blue", 500, 4.78e-05}, {"A blue", 780, 7.56e-43},
        {"E red", 380, 2.03e-18}, {"E red", 500, 5.79e-09}, {"E red", 550, 5.06e-05}, {"E red", 592, 1.61},
        {"E red", 600, 3.17}, {"E red", 601, 3.18}, {"E red", 621, 1.64}, {"E red", 750, 5.06e-07},
        {"E red", 780, 2.03e-08},
        {"T red", 380, 2.03e-18}, {"T red", 500, 5.79e-09}, {"T red", 550, 5.06e-05}, {"T red", 592, 1.61},
        {"T red", 600, 3.17}, {"T red", 601, 3.18}, {"T red", 621, 1.64}, {"T red", 750, 5.06e-07},
        {"T red", 780, 2.03e-08},
        {"E green", 380, 1.91e-22}, {"E green", 400, 1.91e-18}, {"E green", 500, 0.535}, {"E green", 506, 1.02},
        {"E green", 528, 1.91}, {"E green", 550, 1.26}, {"E green", 556, 0.981}, {"E green", 600, 0.0133},
        {"E green", 700, 4.45e-12}, {"E green", 780, 9.34e-19},
        {"E blue", 380, 0.00512}, {"E blue", 400, 0.248}, {"E blue", 417, 0.952}, {"E blue", 440, 1.9},
        {"E blue", 450, 1.73}, {"E blue", 469, 0.96}, {"E blue", 500, 0.0152}, {"E blue", 600, 4.86e-10},
        {"E blue", 780, 6.36e-22},
        {"M red", 380, 1.82e-65}, {"M red", 400, 2.88e-60}, {"M red", 600, 2.88e-08}, {"M red", 632, 1.88},
        {"M red", 640, 3.56}, {"M red", 650, 2.82}, {"M red", 656, 1.86}, {"M red", 700, 0.0448},
        {"M red", 750, 0.000402}, {"M red", 780, 6.4e-05},
        {"M green", 380, 9.16e-14}, {"M green", 400, 1.21e-11}, {"M green", 500, 0.143}, {"M green", 524, 1.22},
        {"M green", 545, 2.33}, {"M green", 550, 2.21}, {"M green", 563, 1.2}, {"M green", 600, 0.00388},
        {"M green", 700, 4.16e-15}, {"M green", 780, 1.66e-23},
        {"M blue", 380, 9.91e-11}, {"M blue", 400, 9.91e-06}, {"M blue", 434, 1.31}, {"M blue", 450, 2.47},
        {"M blue", 452, 2.5}, {"M blue", 471, 1.27}, {"M blue", 500, 0.0241}, {"M blue", 780, 1.11e-60},
        {"T green", 380, 1.51e-22}, {"T green", 400, 1.59e-18}, {"T green", 450, 1.78e-08}, {"T green", 500, 0.535},
        {"T green", 506, 1.03}, {"T green", 528, 1.91}, {"T green", 556, 0.981}, {"T green", 600, 0.0133},
        {"T green", 780, 9.34e-19},
        {"T blue", 380, 0.00421}, {"T blue", 400, 0.0843}, {"T blue", 425, 0.715}, {"T blue", 450, 1.32},
        {"T blue", 460, 1.41}, {"T blue", 496, 0.713}, {"T blue", 550, 0.000137}, {"T blue", 700, 9.08e-14},
        {"T blue", 780, 4.72e-18},
        {"visual", 380, 2e-05}, {"visual", 400, 9.24e-05}, {"visual", 500, 0.179}, {"visual", 520, 0.477},
        {"visual", 550, 0.857}, {"visual", 569, 0.946}, {"visual", 600, 0.755}, {"visual", 622, 0.481},
        {"visual", 700, 0.00753}, {"visual", 780, 9.24e-05},
        {"type 1", 380, 0.0451}, {"type 1", 393, 3.53}, {"type 1", 400, 6.22}, {"type 1", 407, 3.53},
        {"type 1", 450, 0.000136}, {"type 1", 600, 2.42e-14}, {"type 1", 780, 2.16e-25},
        {"type 2", 380, 0.666}, {"type 2", 400, 0.954}, {"type 2", 428, 1.16}, {"type 2", 450, 1.03},
        {"type 2", 473, 0.58}, {"type 2", 500, 0.114}, {"type 2", 600, 5.34e-12}, {"type 2", 780, 9.34e-33},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.row, c.nm), c.value) << c.row << " at " << c.nm << " nm";
}

TEST_F(DensityTables, RowsPeakAndSpreadWhereTheResponsesDo)
{
    // Largest value and where it stands; band: at least 0.1 % of it; half: at least half.
    struct Case { const char* row; double largest; int peakFrom, peakTo, bandFrom, bandTo, halfFrom, halfTo; };
    // For A red, half of 3.48 is 1.74; 611 nm holds 1.89 and 636 nm holds 1.79, so these are the
    // outermost wavelengths that still reach half. The limit itself counts: type 2 at 473 nm is
    // 0.58, exactly half of 1.16.
    const Case cases[] = {
        {"A red", 3.48, 618, 618, 598, 709, 611, 636},
        {"A green", 3.2, 531, 531, 502, 586, 519, 548},
        {"A blue", 3.27, 441, 441, 416, 487, 428, 457},
        {"E red", 3.18, 601, 602, 574, 694, 592, 621},
        {"E green", 1.91, 528, 530, 475, 609, 506, 556},
        {"E blue", 1.9, 440, 442, 380, 507, 417, 469},
        {"I red", 6.07, 625, 625, 571, 679, 616, 634},
        {"I green", 6.07, 535, 535, 481, 589, 526, 544},
        {"I blue", 7.24, 430, 430, 381, 489, 424, 436},
        {"M red", 3.56, 640, 640, 620, 726, 632, 656},
        {"M green", 2.33, 545, 545, 479, 602, 524, 563},
        {"M blue", 2.5, 452, 452, 410, 509, 434, 471},
        {"T red", 3.18, 601, 602, 574, 694, 592, 621},
        {"T green", 1.91, 528, 530, 475, 609, 506, 556},
        {"T blue", 1.41, 460, 464, 380, 533, 425, 496},
        {"visual", 0.946, 569, 571, 422, 731, 520, 622},
        {"type 1", 6.22, 400, 400, 380, 426, 393, 407},
        {"type 2", 1.16, 428, 433, 380, 532, 380, 473},
    };
    for (const Case& c : cases) {
        const RowRef& r = Row(c.row);
        const std::vector<double> v = Values(r);
        const double largest = *std::max_element(v.begin(), v.end());
        EXPECT_EQ(largest, c.largest) << c.row;
        std::vector<int> peak, band, half;
        for (int i = 0; i < 401; ++i) {
            if (v[i] == largest) peak.push_back(380 + i);
            // Status I: the stretch outside which the row is 0.
            if (IsStatusI(r) ? v[i] != 0 : v[i] >= 0.001 * largest) band.push_back(380 + i);
            if (v[i] >= 0.5 * largest) half.push_back(380 + i);
        }
        // None of the three lists can be empty, because the largest value is positive and so
        // belongs to each of them; front() and back() are therefore valid.
        EXPECT_EQ(peak.front(), c.peakFrom) << c.row;
        EXPECT_EQ(peak.back(), c.peakTo) << c.row;
        EXPECT_EQ(peak.size(), static_cast<size_t>(c.peakTo - c.peakFrom + 1)) << c.row;
        EXPECT_EQ(band.front(), c.bandFrom) << c.row;
        EXPECT_EQ(band.back(), c.bandTo) << c.row;
        EXPECT_EQ(half.front(), c.halfFrom) << c.row;
        EXPECT_EQ(half.back(), c.halfTo) << c.row;
    }
}

TEST_F(DensityTables, EveryRowSumsToAHundredSoAUnitSpectrumHasNoDensity)
{
    for (const RowRef& r : kRows) {
        const double sum = Sum(r);
        EXPECT_NEAR(sum, 100.0, 0.05) << r.name;
        // This bound is slightly the tighter of the two: a density of 0.0002 corresponds to a sum
        // about 0.046 away from 100.
        EXPECT_NEAR(-std::log10(sum / 100.0), 0.0, 0.0002) << r.name;
    }
    // The status I rows are given in full, so their sums are exact.
    EXPECT_NEAR(Sum(Row("I red")), 99.985180, 1e-9);
    // Green is the red profile moved by 90 nm, and its whole band of 481-589 nm still fits on the
    // grid, so both sums agree.
    EXPECT_NEAR(Sum(Row("I green")), 99.985180, 1e-9);
    EXPECT_NEAR(Sum(Row("I blue")), 100.01052266, 1e-9);
    EXPECT_NEAR(-std::log10(Sum(Row("I red")) / 100.0), 0.0000644, 5e-8);
}

TEST_F(DensityTables, ValuesAreThreeDigitDecimalsAndPositiveOutsideStatusI)
{
    for (const RowRef& r : kRows) {
        const std::vector<double> v = Values(r);
        for (int i = 0; i < 401; ++i) {
            char text[40];
            // Two decimals in exponent form make three significant digits. A value that survives
            // printing and reading back, as 0.0126 does through "1.26e-02", carries no further
            // digits.
            std::snprintf(text, sizeof text, "%.2e", v[i]);
            EXPECT_EQ(v[i], std::strtod(text, nullptr)) << r.name << " at " << 380 + i;
            if (!IsStatusI(r)) {
                EXPECT_GT(v[i], 0.0) << r.name << " at " << 380 + i;
            }
        }
        // 771..780 nm copy 770 nm.
        for (int nm = 771; nm <= 780; ++nm)
            EXPECT_EQ(v[nm - 380], v[770 - 380]) << r.name << " at " << nm;
    }
    EXPECT_EQ(At("A red", 770), 1.18e-05);
    EXPECT_EQ(At("M blue", 770), 1.11e-60);
    EXPECT_EQ(At("I red", 770), 0.0);

    // The smallest positive values are kept, not flushed to zero.
    double smallest = 1;
    for (const RowRef& r : kRows)
        for (double x : Values(r))
            if (x > 0) smallest = std::min(smallest, x);
    EXPECT_EQ(smallest, 1.82e-65);
}

TEST_F(DensityTables, LogarithmicRowsRiseStrictlyToTheirPeakAndFallStrictlyTo770nm)
{
    for (const RowRef& r : kRows) {
        // Three-digit values cannot keep status T blue and type 2 strict on their
        // broad shoulders (type 2 is 1.15 at 424-426 nm), so they are left out.
        if (IsStatusI(r) || std::string(r.name) == "T blue" || std::string(r.name) == "type 2")
            continue;
        const std::vector<double> v = Values(r);
        const double largest = *std::max_element(v.begin(), v.end());
        // The peak may be flat after rounding, so its first and last index are found separately
        // and the plateau is left out of both strict comparisons. E red, for example, rises up to
        // 601 nm and starts to fall after 602 nm.
        const int first = static_cast<int>(std::find(v.begin(), v.end(), largest) - v.begin());
        int last = first;
        while (v[last + 1] == largest) ++last;
        for (int i = 1; i <= first; ++i)
            EXPECT_LT(v[i - 1], v[i]) << r.name << " at " << 380 + i;
        // Index 390 is 770 nm. The later entries repeat that value and could not pass a strict
        // comparison.
        for (int i = last + 1; i <= 390; ++i)
            EXPECT_GT(v[i - 1], v[i]) << r.name << " at " << 380 + i;
    }
    EXPECT_EQ(At("A red", 617), 3.46);
    EXPECT_EQ(At("A red", 619), 3.45);
}

TEST_F(DensityTables, StraightRunsOfKnotsGiveGeometricTails)
{
    // Along a run each value is 10^(step/10) times its neighbour, up to the
    // three-digit rounding of both.
    struct Case { const char* row; int from, to; double log10PerNm; };
    // A red grows by 10^0.27, about 1.86 times, per nm. Over the 20 nm from 380 to 400 nm that
    // makes 5.4 decades, which takes 5.01e-62 to 1.26e-56.
    const Case cases[] = {
        {"A red", 381, 560, 0.27},
        {"M green", 625, 770, -0.12},
    };
    // Each value is divided by the one 1 nm below, so a run starts one past its first wavelength.
    // Rounding to three digits shifts a value by at most 0.5 %, so a ratio of two can be off by
    // about 1 %, which the tolerance of 0.011 covers.
    for (const Case& c : cases)
        for (int nm = c.from; nm <= c.to; ++nm)
            EXPECT_NEAR(At(c.row, nm) / At(c.row, nm - 1) / std::pow(10.0, c.log10PerNm), 1.0, 0.011)
                << c.row << " at " << nm;
}

TEST_F(DensityTables, StatusEAndTShareRedAndDifferInGreenAsDocumented)
{
    for (int nm = 380; nm <= 780; ++nm)
        EXPECT_EQ(At("E red", nm), At("T red", nm)) << nm;

    EXPECT_EQ(At("E green", 480), 0.0191);
    EXPECT_EQ(At("T green", 480), 0.0191);
    EXPECT_EQ(At("E green", 482), 0.0319);
    EXPECT_EQ(At("T green", 482), 0.0321);
    EXPECT_NE(At("E green", 484), At("T green", 484));
    EXPECT_NE(At("E green", 506), At("T green", 506));

    // Status E green falls exactly a hundredfold per 10 nm below 480 nm.
    for (int k = 0; k <= 10; ++k) {
        // The expected value is built as decimal text because multiplying by powers of ten could
        // miss the nearest double. It runs from 1.91e-22 at 380 nm to 1.91e-2 at 480 nm.
        char text[40];
        std::snprintf(text, sizeof text, "1.91e%d", -22 + 2 * k);
        EXPECT_EQ(At("E green", 380 + 10 * k), std::strtod(text, nullptr)) << 380 + 10 * k;
    }
    EXPECT_NEAR(At("T green", 380) / At("E green", 380), 0.79, 0.005);
    // The loop stops short of 480 nm, where both rows hold 0.0191; by 482 nm status T is the
    // larger.
    for (int nm = 380; nm < 479; ++nm)
        EXPECT_LT(At("T green", nm), At("E green", nm)) << nm;
}

TEST_F(DensityTables, StatusIBandsKeepTheirNegativeLobes)
{
    // Above 690 nm the matching red wavelength would lie past the 780 nm end of the grid, so the
    // rest of green is checked against 0 below.
    for (int w = 380; w <= 690; ++w)
        EXPECT_EQ(At("I green", w), At("I red", w + 90)) << w;
    for (int w = 691; w <= 780; ++w)
        EXPECT_EQ(At("I green", w), 0.0) << w;
    // Red is mirrored about 625 nm. The upper end of the grid is 155 nm away, so the comparison
    // reaches down to 470 nm.
    for (int d = 0; d <= 155; ++d)
        if (625 + d <= 780) {
            EXPECT_EQ(At("I red", 625 + d), At("I red", 625 - d)) << d;
        }
    // Blue is mirrored about 430 nm only as far as 400 and 460 nm, where both sides hold
    // -0.000641. Beyond that the two tails differ, so the range must not be widened.
    for (int d = 0; d <= 30; ++d)
        EXPECT_EQ(At("I blue", 430 + d), At("I blue", 430 - d)) << d;

    struct Case { const char* row; int nm; double value; };
    // These points pin the signs and the zero crossings inside the bands as well as the peaks. Red
    // at 607 and 643 nm, both 18 nm from the centre, shares its deepest value of -0.634.
    const Case cases[] = {
        {"I red", 625, 6.07}, {"I red", 600, -0.0288}, {"I red", 610, -0.128}, {"I red", 620, 5.16},
        {"I red", 643, -0.634}, {"I red", 607, -0.634}, {"I red", 570, 0}, {"I red", 571, -7e-06}, {"I red", 679, -7e-06},
        {"I red", 680, 0}, {"I red", 580, 0}, {"I red", 590, 0}, {"I red", 660, 0}, {"I red", 670, 0},
        {"I blue", 380, 0}, {"I blue", 381, -0.00169}, {"I blue", 387, -0.0119}, {"I blue", 473, -0.00271},
        {"I blue", 391, 0.000514}, {"I blue", 400, -0.000641}, {"I blue", 408, -0.234}, {"I blue", 410, -0.185},
        {"I blue", 430, 7.24}, {"I blue", 489, -2e-07}, {"I blue", 490, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(At(c.row, c.nm), c.value) << c.row << " at " << c.nm;

    // Zero more than 30 nm from the profile's non-zero points (600-650 and 400-460 nm).
    for (int nm = 380; nm <= 780; ++nm) {
        if (nm < 570 || nm > 680) {
            EXPECT_EQ(At("I red", nm), 0.0) << nm;
        }
        if (nm > 490) {
            EXPECT_EQ(At("I blue", nm), 0.0) << nm;
        }
    }
}

TEST_F(DensityTables, PrintingAndVisualRowsHaveTheirSymmetries)
{
    // Equality is exact because both sides are compared after rounding to three digits.
    for (int d = 0; d <= 20; ++d)
        EXPECT_EQ(At("type 1", 400 - d), At("type 1", 400 + d)) << d;
    EXPECT_EQ(At("type 1", 420), 0.0451);
    EXPECT_EQ(At("type 1", 390), 1.79);
    EXPECT_EQ(At("type 1", 410), 1.79);

    // The tail from 770 nm on equals the value at 400 nm, 9.24e-05.
    for (int nm = 770; nm <= 780; ++nm)
        EXPECT_EQ(At("visual", nm), At("visual", 400)) << nm;
}

// CIE illuminant A by its defining formula (c2 = 1.435e-2 m·K, T = 2848 K), relative.
double IlluminantA(double nm)
{
    const double c2 = 1.435e-2, t = 2848.0;
    // The result is 1 at 560 nm, where both factors become 1. The wavelength goes in as nm and is
    // converted to metres in the exponent; expm1 supplies the e^x - 1 of the radiation law.
    return std::pow(560.0 / nm, 5) * std::expm1(c2 / (t * 560e-9)) / std::expm1(c2 / (t * nm * 1e-9));
}

TEST_F(DensityTables, VisualRowFollowsIlluminantATimesYbarInsideTheBand)
{
    // The suite set-up fills only the density tables, so gy31 has to be loaded here before it is
    // read.
    ColorModule::SetColorDefaults1();
    double productPeak = 0, visualPeak = 0;
    for (int i = 0; i < 401; ++i) {
        // Both curves are divided by their own maximum, so the row's scaling to 100 drops out and
        // only the shapes are compared.
        productPeak = std::max(productPeak, IlluminantA(380 + i) * ColorModule::gy31[i]);
        visualPeak = std::max(visualPeak, At("visual", 380 + i));
    }
    for (int nm = 410; nm <= 740; nm += 10) {
        const double product = IlluminantA(nm) * ColorModule::gy31[nm - 380] / productPeak;
        EXPECT_NEAR(At("visual", nm) / visualPeak / product, 1.0, 0.005) << nm;
    }
    const double at770 = IlluminantA(770) * ColorModule::gy31[390] / productPeak;
    // At 770 nm the row no longer follows the product but stands about 1.4 times above it, which
    // is why the loop before ends at 740 nm.
    EXPECT_NEAR(At("visual", 770) / visualPeak / at770, 1.4, 0.05);
}

TEST_F(DensityTables, FillingAgainChangesNothing)
{
    // These are copies taken by value, so the second fill cannot change them and an accumulating
    // or partial fill would show up as a difference.
    const Array2D<double> before[] = {ColorModule::gdensA, ColorModule::gdensE, ColorModule::gdensI,
                                      ColorModule::gdensM, ColorModule::gdensT, ColorModule::gdensV};
    ColorModule::SetColorDefaults2();
    const Array2D<double> after[] = {ColorModule::gdensA, ColorModule::gdensE, ColorModule::gdensI,
                                     ColorModule::gdensM, ColorModule::gdensT, ColorModule::gdensV};
    for (int t = 0; t < 6; ++t)
        EXPECT_EQ(before[t], after[t]) << t;
}

// The stored constants are what their knots form, to the bit: the table was written
// from these steps, and a knot or step changed without it shows here.
TEST_F(DensityTables, EveryStoredValueIsTheOneItsKnotsFormToTheBit)
{
    const std::vector<std::vector<double>> formed = ColorModule::FormDensityRows();
    ASSERT_EQ(formed.size(), std::size(kRows));
    for (std::size_t i = 0; i < formed.size(); ++i) {
        const std::vector<double> stored = Values(kRows[i]);
        // The lengths must agree before the loop below indexes both vectors with the same k.
        ASSERT_EQ(formed[i].size(), stored.size()) << kRows[i].name;
        // Comparing bytes is stricter than comparing values: 0.0 and -0.0 are equal as doubles but
        // differ here.
        for (std::size_t k = 0; k < stored.size(); ++k)
            EXPECT_EQ(std::memcmp(&formed[i][k], &stored[k], sizeof(double)), 0)
                << kRows[i].name << " at " << 380 + k << " nm: formed " << formed[i][k] << ", stored " << stored[k];
    }
}

} // namespace
