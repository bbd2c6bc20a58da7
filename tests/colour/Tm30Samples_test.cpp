/*
 * Checks the colour sample data that SetColorDefaults6 writes into the module's global tables: the
 * reflectance matrix gtc and the display and hue-bin colour vectors. The fixture fills the tables
 * once for the suite, and the tests then read those shared globals, through small helpers where
 * whole colours are compared. Spot values catch shifted rows or columns, while extremes, sizes and
 * distinctness catch damage elsewhere. The last test runs the fill a second time and expects the
 * same contents.
 */
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>
#include <vector>

// A namespace of its own: in a batch of files the using reaches no other.
namespace Tm30SamplesTests {
using namespace ColorModule;

namespace {

using C3 = std::tuple<int64_t, int64_t, int64_t>;

class Tm30Samples : public ::testing::Test {
protected:
    // Runs once before the suite's first test, so later tests see the same globals. A test that
    // altered them would affect those after it.
    static void SetUpTestSuite() { SetColorDefaults6(); }
};

// Sample numbers start at 1 and vector indexes at 0, so CES99 is read from index 98; at() throws
// for a number outside the table.
C3 Display(int ces)
{
    return {gtcr.at(ces - 1), gtcg.at(ces - 1), gtcb.at(ces - 1)};
}

C3 HueBin(int bin)
{
    return {gtm30binR.at(bin - 1), gtm30binG.at(bin - 1), gtm30binB.at(bin - 1)};
}

} // namespace

TEST_F(Tm30Samples, SamplesKeepTheirTabulatedValuesInRowOrder)
{
    // A wavelength's column is its distance from 380 nm: 405 nm is column 25 and 780 nm is column
    // 400.
    const int nms[10] = {380, 400, 405, 450, 500, 550, 600, 650, 700, 780};
    const struct { int ces; double v[10]; } rows[] = {
        {1, {0.6359, 0.6359, 0.64015, 0.6301, 0.5095, 0.5103, 0.7617, 0.8657, 0.8926, 0.8926}},
        {3, {0.00001, 0.01167, 0.00511, 0.0541, 0.05392, 0.04123, 0.05863, 0.15003, 0.20393, 0.32268}},
        {62, {0.17009, 0.20849, 0.22043, 0.34749, 0.41302, 0.3187, 0.30579, 0.32267, 0.66321, 0.98299}},
        {99, {0.2092, 0.2092, 0.22044, 0.1926, 0.1165, 0.0827, 0.2475, 0.6013, 0.6338, 0.6338}},
    };
    for (const auto& r : rows)
        for (int j = 0; j < 10; ++j)
            EXPECT_EQ(gtc.at(r.ces - 1, nms[j] - 380), r.v[j]) << "CES" << r.ces << " at " << nms[j] << " nm";

    // Single breaks in otherwise flat long-wavelength runs.
    EXPECT_EQ(gtc.at(18, 715 - 380), 0.51444);
    // The neighbour 5 nm below lacks the extra last digit, so the pair fails if the run is
    // smoothed to one value.
    EXPECT_EQ(gtc.at(18, 710 - 380), 0.5144);
    EXPECT_EQ(gtc.at(25, 705 - 380), 0.90888);
    EXPECT_EQ(gtc.at(25, 700 - 380), 0.9088);
}

TEST_F(Tm30Samples, EveryEntryIsWrittenAndNoneIsNegative)
{
    // Fatal checks, because the loops below index by these sizes.
    ASSERT_EQ(gtc.rows(), 99u);
    ASSERT_EQ(gtc.cols(), 401u);
    double largest5nm = 0;
    for (int r = 0; r < 99; ++r) {
        // The last column must be strictly positive: a row filled short of 780 nm would leave a
        // zero there.
        EXPECT_GT(gtc.at(r, 400), 0.0) << r;
        for (int i = 0; i <= 400; ++i) {
            EXPECT_GE(gtc.at(r, i), 0.0) << r << " " << i;
            // Only the 5 nm grid counts towards the maximum; columns in between are checked for
            // sign alone.
            if (i % 5 == 0)
                largest5nm = std::max(largest5nm, gtc.at(r, i));
        }
    }
    EXPECT_EQ(largest5nm, 0.98299);
    EXPECT_EQ(gtc.at(0, 400), 0.8926);
    EXPECT_EQ(gtc.at(61, 400), 0.98299);
    EXPECT_EQ(gtc.at(98, 400), 0.6338);
}

TEST_F(Tm30Samples, DisplayAndHueBinColours)
{
    const struct { int ces; C3 rgb; } samples[] = {
        {1, C3{241, 188, 204}}, {2, C3{202, 97, 130}}, {7, C3{146, 56, 67}},
        {21, C3{255, 179, 95}}, {53, C3{0, 140, 99}}, {99, C3{173, 76, 120}},
    };
    for (const auto& s : samples)
        EXPECT_EQ(Display(s.ces), s.rgb) << "CES" << s.ces;
    EXPECT_EQ(HueBin(1), (C3{163, 92, 96}));
    EXPECT_EQ(HueBin(16), (C3{186, 122, 142}));

    for (const auto* t : {&gtcr, &gtcg, &gtcb})
        EXPECT_EQ(t->size(), 99u);
    for (const auto* t : {&gtm30binR, &gtm30binG, &gtm30binB})
        EXPECT_EQ(t->size(), 16u);
}

TEST_F(Tm30Samples, ColourTablesSpanTheirRangesWithoutRepeats)
{
    std::set<int> redZero, red255;
    std::set<C3> seen;
    for (int ces = 1; ces <= 99; ++ces) {
        const auto [r, g, b] = Display(ces);
        if (r == 0) redZero.insert(ces);
        if (r == 255) red255.insert(ces);
        // A set drops duplicates, so 99 remaining entries mean that no two samples share a colour.
        seen.insert(Display(ces));
    }
    EXPECT_EQ(redZero, (std::set<int>{53, 57, 58, 64, 66, 67}));
    EXPECT_EQ(red255, (std::set<int>{21, 24, 26}));
    EXPECT_EQ(seen.size(), 99u);
    EXPECT_EQ(*std::min_element(gtcg.begin(), gtcg.end()), 56);
    EXPECT_EQ(*std::max_element(gtcg.begin(), gtcg.end()), 225);
    EXPECT_EQ(*std::min_element(gtcb.begin(), gtcb.end()), 36);
    EXPECT_EQ(*std::max_element(gtcb.begin(), gtcb.end()), 229);

    std::set<C3> bins;
    for (int bin = 1; bin <= 16; ++bin)
        bins.insert(HueBin(bin));
    EXPECT_EQ(bins.size(), 16u);
    const struct { const std::vector<int64_t>* t; int64_t lo, hi; } ranges[] = {
        {&gtm30binR, 41, 216}, {&gtm30binG, 88, 186}, {&gtm30binB, 69, 178}};
    for (const auto& r : ranges) {
        EXPECT_EQ(*std::min_element(r.t->begin(), r.t->end()), r.lo);
        EXPECT_EQ(*std::max_element(r.t->begin(), r.t->end()), r.hi);
    }
}

TEST_F(Tm30Samples, FillingAgainWritesTheSameValues)
{
    // These are copies, taken before the refill. Vector equality compares lengths too, so a fill
    // that appended instead of overwriting would fail.
    const Array2D<double> samples = gtc;
    const std::vector<int64_t> r = gtcr, binB = gtm30binB;
    SetColorDefaults6();
    EXPECT_TRUE(gtc == samples);
    EXPECT_EQ(gtcr, r);
    EXPECT_EQ(gtm30binB, binB);
}

} // namespace Tm30SamplesTests
