/*
 * Checks the interpolation of coarse spectra onto a grid of 401 points from 380 to 780 nm, where
 * index i stands for 380 + i nm. Expected values come from quoted reference figures, from shapes
 * whose answer can be worked out by hand (levels, lines, cubics, a single impulse) and from
 * comparing one function's result with another's to the bit. Tests that hold for several steps
 * loop over one shared constant list, so they can run in any order. Output arrays often start from
 * a value no correct result holds, so that a point left unwritten, or one written by a refusing
 * call, shows up.
 */
#include "colour/ColorModule.h"
#include "colour/generated/illuminants_5nm.inc"
#include "colour/generated/indoor_daylight_ID50_ID65_5nm.inc"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using Resampler = std::function<bool(std::span<const double>, int64_t, int64_t, int64_t, int64_t,
                                     std::span<double>)>;

// Ties an interpolator to the step it accepts, so one test body can build matching arguments for
// each. A wrong `step` here would make the calls be refused, as the "step not the member's" case
// shows.
struct Member {
    const char* name;
    int step;
    Resampler fn;
};

// Built on first use and kept for the whole run; callers get a reference and must not change it.
// The 1.3 nm function is left out because its tests pass a fractional step, which the whole-number
// step of this list cannot hold.
const std::vector<Member>& Members()
{
    static const std::vector<Member> members = {
        {"10 nm", 10, ColorModule::Interpolate10To1nm}, {"5 nm", 5, ColorModule::Interpolate5To1nm},
        {"4 nm", 4, ColorModule::Interpolate4To1nm},    {"3 nm", 3, ColorModule::Interpolate3To1nm},
        {"2 nm", 2, ColorModule::Interpolate2To1nm},
    };
    return members;
}

// Takes the first 81 rows of one table column as a spectrum. Resample5 then places row 0 at 380
// nm, so the result is only right while the table starts there.
std::vector<double> Column5nm(int col, double scale)
{
    // 81 samples span the grid at 5 nm: 400 / 5 + 1.
    std::vector<double> v(81);
    for (int i = 0; i < 81; ++i)
        v[i] = ColorData::kIlluminants5nm[i][col] * scale;
    return v;
}

// EXPECT is used because an ASSERT cannot stand in a function that returns a value. If the call is
// refused, the -1 fill goes back to the caller and its comparisons fail as well.
std::vector<double> Resample5(const std::vector<double>& s)
{
    std::vector<double> out(401, -1.0);
    EXPECT_TRUE(ColorModule::Interpolate5To1nm(s, 380, 780, 5, 81, out));
    return out;
}

} // namespace

// Illuminant rows resampled from the 5 nm CIE tables at the table scale (published / 100),
// against the interpolated values quoted in the reference data's cross-checks.
TEST(Resampling, FiveNmIlluminantsMatchCie167Values)
{
    // Tolerances in this test follow the digits quoted: 5e-8 is half a unit in the seventh
    // decimal.
    const auto a = Resample5(Column5nm(1, 0.01));
    EXPECT_NEAR(a[2], 0.1023113, 5e-8);  // A at 382 nm

    const auto d65 = Resample5(Column5nm(5, 0.01));
    const auto peak = std::max_element(d65.begin(), d65.end());
    // 459 nm lies between the samples at 455 and 460 nm, so the maximum is an interpolated value
    // and not a sample that was merely copied.
    EXPECT_EQ(peak - d65.begin(), 459 - 380);
    EXPECT_NEAR(*peak, 1.1785776, 5e-8);

    std::vector<double> id50(81), id65(81);
    for (int i = 0; i < 81; ++i) {
        // The offset of 16 skips the rows ahead of 380 nm. The assertion after the loop holds it
        // to the table's own wavelength column, so a table with another first row fails there and
        // not through puzzling values.
        id50[i] = ColorData::kIndoorDaylightID50ID655nm[16 + i][1] * 0.01;
        id65[i] = ColorData::kIndoorDaylightID50ID655nm[16 + i][2] * 0.01;
    }
    ASSERT_EQ(ColorData::kIndoorDaylightID50ID655nm[16][0], 380);
    const auto r50 = Resample5(id50);
    const auto r65 = Resample5(id65);
    // These wavelengths lie in the first two and last two 5 nm intervals, where samples
    // extrapolated beyond the spectrum take part: 381 nm needs two before the start, 386 nm one,
    // 771 nm one after the end and 779 nm two.
    const struct { int nm; double id50, id65; } cases[] = {
        {381, 0.2320240965, 0.4673272153},
        {386, 0.2598576283, 0.4952470775},
        {771, 0.7210502691, 0.5811028486},
        {779, 0.6740134109, 0.5454865914},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(r50[c.nm - 380], c.id50, 6e-11) << c.nm;
        EXPECT_NEAR(r65[c.nm - 380], c.id65, 6e-11) << c.nm;
    }
    // An inner point for contrast: 531 nm draws on the real samples from 520 to 545 nm alone.
    EXPECT_NEAR(r50[531 - 380], 1.02715248, 6e-9);
}

// The end intervals keep levels and lines too, because the extrapolation weights add up to their
// divisor: 884 - 1960 + 3033 - 2648 + 1080 - 180 = 209. For samples 0, 1, 2 and so on, the same
// weights give -418 / 209 = -2, which is where the line would be two steps before the start.
TEST(Resampling, ConstantAndStraightLineAreReproducedOverTheirRangeOnly)
{
    for (const auto& m : Members()) {
        SCOPED_TRACE(m.name);
        const int64_t start = 400;
        // Each step in the list divides 300, so `end` comes out as 700. Working it back from n
        // keeps it on a sample should a step be added that does not divide 300.
        const int64_t n = (700 - start) / m.step + 1;
        const int64_t end = start + (n - 1) * m.step;
        std::vector<double> flat(n, 0.37), line(n);
        for (int64_t i = 0; i < n; ++i)
            line[i] = 0.2 + 0.01 * i;
        // The 9.0 fill proves that the zeros outside 400 to 700 nm are written by the call and not
        // left over.
        std::vector<double> out(401, 9.0);
        ASSERT_TRUE(m.fn(flat, start, end, m.step, n, out));
        for (int i = 0; i <= 400; ++i) {
            const int nm = 380 + i;
            EXPECT_NEAR(out[i], nm >= start && nm <= end ? 0.37 : 0.0, 1e-12) << nm;
        }
        ASSERT_TRUE(m.fn(line, start, end, m.step, n, out));
        for (int64_t nm = start; nm <= end; ++nm)
            EXPECT_NEAR(out[nm - 380], 0.2 + 0.01 * double(nm - start) / m.step, 1e-12) << nm;
    }
}

TEST(Resampling, CubicIsExactAwayFromTheEnds)
{
    // Sprague reproduces polynomials up to degree 5 from true samples; the end
    // extrapolation only disturbs the first and last two intervals.
    for (const auto& m : Members()) {
        SCOPED_TRACE(m.name);
        const int64_t n = 400 / m.step + 1;
        // The argument counts samples, not nanometres. The curve stays above 0 for i from 0 on
        // (its lowest dip, near i = 22, is about 2.2), so clamping at 0 never hides an error.
        auto f = [&](double i) { return 1.0 + 0.3 * i - 0.02 * i * i + 0.0004 * i * i * i; };
        std::vector<double> s(n);
        for (int64_t i = 0; i < n; ++i)
            s[i] = f(double(i));
        const int64_t end = 380 + (n - 1) * m.step;
        std::vector<double> out(401);
        ASSERT_TRUE(m.fn(s, 380, end, m.step, n, out));
        // Skips two intervals at each end. At 10 nm the check runs from 400 to 760 nm; at 3 nm,
        // where the last sample is at 779 nm, it runs from 386 to 773 nm.
        for (int64_t nm = 380 + 2 * m.step; nm <= end - 2 * m.step; ++nm)
            EXPECT_NEAR(out[nm - 380], f(double(nm - 380) / m.step), 1e-9) << nm;
    }
}

TEST(Resampling, SamplesAreKeptNegativeValuesClampedButTheLastSampleIsNot)
{
    // Two samples are negative: the one at 410 nm must come out as 0, while the last, at 470 nm,
    // must keep its value of -0.1.
    const std::vector<double> s = {0.5, -0.2, 0.8, 0.4, 0.6, 0.9, 0.3, -0.1};
    std::vector<double> out(401);
    ASSERT_TRUE(ColorModule::Interpolate10To1nm(s, 400, 470, 10, 8, out));
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(out[20 + 10 * i], std::max(s[i], 0.0)) << i;
    EXPECT_EQ(out[90], -0.1);
    for (int i = 0; i <= 400; ++i) {
        if (i != 90) {
            EXPECT_GE(out[i], 0.0) << i;
        }
    }
}

TEST(Resampling, ImpulseResponseFollowsTheWeightTables)
{
    // A single 1 among zeros, far from either end: the output is the clamped
    // Sprague kernel, whose values are the weight tables over their divisor.
    {
        // With 41 samples from 540 nm, the 1 has twenty zeros on each side. The kernel reaches
        // three samples, so no extrapolated value sees the 1.
        std::vector<double> s(41, 0.0);
        s[20] = 1.0;  // 580 nm
        std::vector<double> out(401);
        ASSERT_TRUE(ColorModule::Interpolate2To1nm(s, 540, 620, 2, 41, out));
        const int c = 580 - 380;
        EXPECT_EQ(out[c], 1.0);
        // In 2 nm steps, odd offsets are midpoints between samples and carry the weights 150, -25
        // and 3 in turn; even offsets are samples and stay exactly 0.
        for (int side : {-1, 1}) {
            EXPECT_DOUBLE_EQ(out[c + side * 1], 150.0 / 256);
            EXPECT_EQ(out[c + side * 2], 0.0);
            EXPECT_EQ(out[c + side * 3], 0.0);  // -25/256 clamped
            EXPECT_EQ(out[c + side * 4], 0.0);
            EXPECT_DOUBLE_EQ(out[c + side * 5], 3.0 / 256);
            EXPECT_EQ(out[c + side * 6], 0.0);
        }
    }
    {
        std::vector<double> s(41, 0.0);
        s[20] = 1.0;
        std::vector<double> out(401);
        ASSERT_TRUE(ColorModule::Interpolate4To1nm(s, 380, 540, 4, 41, out));
        const int c = 80;
        // Indexed by distance from the 1 in nm. Entries 4, 8 and 12 are samples; 5 to 7 are 0
        // because the kernel is negative there. The midpoints agree with the 2 nm kernel: 4800 /
        // 8192 = 150 / 256 and 96 / 8192 = 3 / 256.
        const double expect[] = {8192, 7330, 4800, 1910, 0, 0, 0, 0, 0, 117, 96, 23, 0};
        for (int side : {-1, 1})
            for (int d = 0; d <= 12; ++d)
                EXPECT_DOUBLE_EQ(out[c + side * d], expect[d] / 8192) << side * d;
    }
    {
        // The 10 nm member's kernel, which is its table read column by column.
        std::vector<double> s(21, 0.0);
        // The 1 sits at 480 nm. To find the weight behind an offset, take the start of its
        // interval: c + 21 lies 1 nm into the interval that begins two samples after the 1, so it
        // reads W-2, row 1; c - 9 lies 1 nm into the interval that begins one sample before it, so
        // it reads W+1, row 1.
        s[10] = 1.0;
        std::vector<double> out(401);
        ASSERT_TRUE(ColorModule::Interpolate10To1nm(s, 380, 580, 10, 21, out));
        const int c = 100;
        EXPECT_DOUBLE_EQ(out[c + 1], 157614.0 / 160000);  // W0 row 1
        EXPECT_DOUBLE_EQ(out[c - 9], 12094.0 / 160000);   // W+1 row 1
        EXPECT_DOUBLE_EQ(out[c + 21], 1215.0 / 160000);   // W-2 row 1
        EXPECT_DOUBLE_EQ(out[c - 29], 39.0 / 160000);     // W+3 row 1
        EXPECT_DOUBLE_EQ(out[c + 25], 1875.0 / 160000);   // W-2 row 5
        EXPECT_DOUBLE_EQ(out[c + 5], 93750.0 / 160000);   // W0 row 5
        EXPECT_EQ(out[c + 11], 0.0);                      // W-1 row 1, clamped
        EXPECT_EQ(out[c - 19], 0.0);                      // W+2 row 1, clamped
    }
}

// Works out the extrapolated samples independently and feeds them to the midpoint formula, the one
// formula that 2 nm steps need. The waves are uneven on purpose of the check: a level or a line
// would not show a swapped weight.
TEST(Resampling, EndIntervalsUseTheExtrapolatedValues)
{
    std::vector<double> a(201);
    for (int i = 0; i < 201; ++i)
        a[i] = 0.5 + 0.3 * std::sin(i * 0.37) + 0.1 * std::cos(i * 1.3);
    std::vector<double> out(401);
    ASSERT_TRUE(ColorModule::Interpolate2To1nm(a, 380, 780, 2, 201, out));
    // `em2` and `em1` stand two steps and one step before a[0]. Each is a weighted sum of the
    // first six samples, which is why fewer than six are refused.
    const double em2 = (884 * a[0] - 1960 * a[1] + 3033 * a[2] - 2648 * a[3] + 1080 * a[4] - 180 * a[5]) / 209;
    const double em1 = (508 * a[0] - 540 * a[1] + 488 * a[2] - 367 * a[3] + 144 * a[4] - 24 * a[5]) / 209;
    // Points at the last six samples, a[195] to a[200]. `ep1` and `ep2` use the weights of `em1`
    // and `em2` in reverse order, as the end mirrors the start.
    const double* e = &a[195];
    const double ep1 = (-24 * e[0] + 144 * e[1] - 367 * e[2] + 488 * e[3] - 540 * e[4] + 508 * e[5]) / 209;
    const double ep2 = (-180 * e[0] + 1080 * e[1] - 2648 * e[2] + 3033 * e[3] - 1960 * e[4] + 884 * e[5]) / 209;
    auto mid = [](double p0, double p1, double p2, double p3, double p4, double p5) {
        return std::max((3 * p0 - 25 * p1 + 150 * p2 + 150 * p3 - 25 * p4 + 3 * p5) / 256, 0.0);
    };
    // The midpoint lies between the third and fourth arguments, so out[1], between a[0] and a[1],
    // takes both extrapolated values and out[3] takes only `em1`. The two checks at the far end
    // mirror this.
    EXPECT_DOUBLE_EQ(out[1], mid(em2, em1, a[0], a[1], a[2], a[3]));
    EXPECT_DOUBLE_EQ(out[3], mid(em1, a[0], a[1], a[2], a[3], a[4]));
    EXPECT_DOUBLE_EQ(out[397], mid(a[196], a[197], a[198], a[199], a[200], ep1));
    EXPECT_DOUBLE_EQ(out[399], mid(a[197], a[198], a[199], a[200], ep1, ep2));
    EXPECT_EQ(out[400], a[200]);
}

TEST(Resampling, ThreeNmEndingOffTheSamplesIsPlacedBackFromTheEnd)
{
    // 380..779 nm in 3 nm steps: the whole range but 780 nm.
    std::vector<double> s(134, 0.25);
    // 134 samples reach 380 + 133 * 3 = 779 nm, so index 400 has to be set to 0 over the 7.0 fill.
    std::vector<double> out(401, 7.0);
    ASSERT_TRUE(ColorModule::Interpolate3To1nm(s, 380, 779, 3, 134, out));
    for (int i = 0; i < 400; ++i)
        EXPECT_NEAR(out[i], 0.25, 1e-12) << i;
    EXPECT_EQ(out[400], 0.0);
    // A spectrum that ran past 780 nm arrives with the range clipped to 780 nm: the
    // last two intervals and the last sample go back from 780 nm, nothing leaves the grid.
    ASSERT_TRUE(ColorModule::Interpolate3To1nm(s, 380, 780, 3, 134, out));
    // The same array held 0 here after the first call, so the second call did write the last
    // sample at 780 nm.
    EXPECT_EQ(out[400], 0.25);
}

TEST(Resampling, OnePointThreeNmTakesEveryTenthFineGridPoint)
{
    // 309 is the smallest count that covers the grid: sample 307 falls at 779.1 nm and sample 308
    // at 780.4 nm.
    std::vector<double> s(309);
    for (int i = 0; i < 309; ++i)
        s[i] = 0.4 + 0.2 * std::sin(i * 0.05);
    std::vector<double> out(401, -5.0);
    ASSERT_TRUE(ColorModule::Interpolate1_3To1nm(s, 380, 781, 1.3, 309, out));
    EXPECT_EQ(out[0], s[0]);
    // On a 0.1 nm grid, sample i falls at point 13 * i and output m at point 10 * m. They meet at
    // every tenth sample: sample 10 and output 13 are both point 130.
    EXPECT_EQ(out[13], s[10]);   // 393 nm
    EXPECT_EQ(out[390], s[300]); // 770 nm
    // A smooth curve between samples: 381 nm is 10/13 of the way from sample 0 to 1.
    for (int m = 0; m <= 400; ++m) {
        // The first two intervals end at 2.6 nm, so outputs 0 to 2 fall in them; the last two
        // begin at sample 306, 397.8 nm from the start, so outputs 398 to 400 do. The looser
        // tolerance is for these.
        const bool endInterval = m < 3 || m > 397;  // extrapolated neighbours
        EXPECT_NEAR(out[m], 0.4 + 0.2 * std::sin((m / 1.3) * 0.05), endInterval ? 2e-5 : 1e-6) << m;
    }

    // 301 samples end at 770.0 nm, stored unclamped; beyond it the grid is 0.
    std::vector<double> t(s.begin(), s.begin() + 301);
    t[300] = -0.5;
    // The range and step are passed as 0 and the call still succeeds with the samples in place:
    // for this function, positions follow from the count alone.
    ASSERT_TRUE(ColorModule::Interpolate1_3To1nm(t, 0, 0, 0.0, 301, out));
    EXPECT_EQ(out[390], -0.5);
    // `out` still holds the first call's values here, so zeros show that the tail is cleared.
    for (int m = 391; m <= 400; ++m)
        EXPECT_EQ(out[m], 0.0) << m;
}

TEST(Resampling, ArgumentsThatCannotDescribeASpectrumOnTheGridAreRefused)
{
    std::vector<double> s(60, 0.5);
    struct Case { const char* what; int64_t start, end, inc, count; size_t size; };
    for (const auto& m : Members()) {
        SCOPED_TRACE(m.name);
        const int S = m.step;
        // `size` is the length of the array handed over, which may be less than `count` claims. In
        // the last case the range is only one step long, so placing the last two intervals back
        // from its end would begin before 380 nm.
        const Case cases[] = {
            {"five samples", 400, 400 + 4 * S, S, 5, 60},
            {"no samples", 400, 400, S, 0, 60},
            {"negative count", 400, 400 + 5 * S, S, -3, 60},
            {"count beyond the array", 400, 400 + 5 * S, S, 7, 6},
            {"step of 0", 400, 400 + 5 * S, 0, 6, 60},
            {"step not the member's", 400, 400 + 5 * (S + 1), S + 1, 6, 60},
            {"start below 380", 370, 370 + 5 * S, S, 6, 60},
            {"end beyond 780", 780 - 4 * S, 780 + S, S, 6, 60},
            {"start after end", 500, 400, S, 6, 60},
            {"samples run past 780", 700, 780, S, 60, 60},
            {"end too close to 380", 380, 380 + S, S, 6, 60},
        };
        for (const auto& c : cases) {
            std::vector<double> in(s.begin(), s.begin() + c.size);
            std::vector<double> out(401, 3.25);
            EXPECT_FALSE(m.fn(in, c.start, c.end, c.inc, c.count, out)) << c.what;
            // Compares the whole array, since a refusal must come before the first write: callers
            // keep what they had.
            EXPECT_EQ(out, std::vector<double>(401, 3.25)) << c.what;
        }
        // One element short of the 401 the grid needs.
        std::vector<double> shortOut(400, 3.25);
        EXPECT_FALSE(m.fn(s, 400, 400 + 5 * S, S, 6, shortOut));
        EXPECT_EQ(shortOut, std::vector<double>(400, 3.25));
        // The smallest count that works.
        std::vector<double> out(401);
        EXPECT_TRUE(m.fn(s, 400, 400 + 5 * S, S, 6, out));
        // Six samples make five intervals, so the last sample is 5 * S nm after 400 nm, at index
        // 20 + 5 * S.
        EXPECT_EQ(out[20 + 5 * S], 0.5);
    }

    // 320 elements are enough for a count of 310, so that call is refused for running past the
    // grid and not for the array's length.
    std::vector<double> many(320, 0.5), out(401, 3.25);
    EXPECT_FALSE(ColorModule::Interpolate1_3To1nm(many, 380, 781, 1.3, 310, out));
    EXPECT_FALSE(ColorModule::Interpolate1_3To1nm(many, 380, 781, 1.3, 5, out));
    EXPECT_FALSE(ColorModule::Interpolate1_3To1nm(std::span<const double>(many).first(100), 380, 781, 1.3, 101, out));
    EXPECT_EQ(out, std::vector<double>(401, 3.25));
}

// The squared differences of a resampling with another grid, summed as the
// values are made: the bits of the sum over the values ResampleTo1nm writes,
// either way round; nothing where it refuses or places intervals back from
// the end.
TEST(Resampling, SquaredDifferencesAreThoseOfTheValuesWritten)
{
    std::vector<double> other(401);
    for (int i = 0; i < 401; ++i)
        other[i] = 0.4 + 0.3 * std::cos(0.05 * i);
    const std::span<const double, 401> against(other.data(), 401);
    // Compares bits, because a NaN sum would not equal itself under ==, and because == would take
    // 0 and -0 for the same.
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    for (const auto& m : Members()) {
        SCOPED_TRACE(m.name);
        const int S = m.step;
        const int64_t n = 400 / S + 1;
        std::vector<double> s(static_cast<std::size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            s[i] = 0.1 + 0.3 * std::sin(0.37 * static_cast<double>(i));  // some interpolated values fall below 0
        // Index 3 lies within even the shortest range below, which has six samples, so the NaN
        // reaches the sum in each of them.
        s[3] = std::nan("");
        for (const auto& [start, count] : {std::pair<int64_t, int64_t>{380, n}, {400, (300 / S) + 1}, {390, 6}}) {
            SCOPED_TRACE(start);
            const int64_t end = start + (count - 1) * S;
            for (const bool withNaN : {false, true}) {
                std::vector<double> in = s;
                if (!withNaN)
                    in[3] = 0.2;
                std::vector<double> out(401);
                bool clipped = false;
                ASSERT_TRUE(ColorModule::ResampleTo1nm(in, start, end, S, count, out, true, clipped));
                for (const bool otherFirst : {false, true}) {
                    // The expected sum runs over all 401 points, so the zeros outside the sampled
                    // range count against `other` as well.
                    double expected = otherFirst ? ColorModule::SquaredDifferences(other, out)
                                                 : ColorModule::SquaredDifferences(out, other);
                    // A sum of squares cannot be -1, so the value tells a written result from an
                    // untouched one.
                    double sum = -1;
                    ASSERT_TRUE(ColorModule::ResampledSquaredDifferences(in, start, end, S, count, against,
                                                                         otherFirst, sum));
                    EXPECT_TRUE(same(sum, expected)) << sum << " " << expected;
                }
            }
        }
        std::vector<double> many(60, 0.5);
        // In order: too few samples, a step that does not fit the range and count, a start before
        // the grid, samples running past 780 nm, and a range too short for the last two intervals.
        for (const auto& [startNm, endNm, inc, count] :
             {std::tuple<int64_t, int64_t, int64_t, int64_t>{400, 400 + 4 * S, S, 5}, {400, 400 + 5 * S, S + 1, 6},
              {370, 370 + 5 * S, S, 6}, {700, 780, S, 60}, {380, 380 + S, S, 6}}) {
            double sum = -1;
            EXPECT_FALSE(ColorModule::ResampledSquaredDifferences(many, startNm, endNm, inc, count, against, true, sum));
            EXPECT_EQ(sum, -1);
        }
    }
    // 380..779 nm in 3 nm steps with the range clipped to 780 nm: its last
    // intervals go back from the end, so the caller makes the grid whole.
    std::vector<double> s(134, 0.25);
    double sum = -1;
    EXPECT_FALSE(ColorModule::ResampledSquaredDifferences(s, 380, 780, 3, 134, against, true, sum));
    EXPECT_EQ(sum, -1);
}

// A value away from the ends depends on its interval's six samples alone, to
// the bit: the same samples one step further on give the same values, though
// each interval then has other intervals beside it.
TEST(Resampling, AValueDependsOnItsSixSamplesNotOnWhereItsIntervalFalls)
{
    for (const auto& m : Members()) {
        SCOPED_TRACE(m.name);
        const int64_t S = m.step;
        const int64_t n = 400 / S + 1;
        std::vector<double> s(static_cast<std::size_t>(n));
        for (int64_t i = 0; i < n; ++i)
            s[i] = 0.3 + 0.25 * std::sin(0.71 * static_cast<double>(i)) + 0.1 * std::cos(2.3 * static_cast<double>(i));
        // Drops the first sample and moves the start up by one step, so each remaining sample
        // keeps its wavelength while its index falls by one.
        const std::vector<double> later(s.begin() + 1, s.end());
        std::vector<double> whole(401), shifted(401);
        bool clipped = false;
        ASSERT_TRUE(ColorModule::ResampleTo1nm(s, 380, 380 + (n - 1) * S, S, n, whole, true, clipped));
        ASSERT_TRUE(ColorModule::ResampleTo1nm(later, 380 + S, 380 + (n - 1) * S, S, n - 1, shifted, true, clipped));
        // The shifted spectrum's first two intervals end at 3 * S, and both spectra begin their
        // last two at S * (n - 3); beyond these limits extrapolated samples may differ. At 10 nm
        // this compares 410 to 759 nm.
        for (int64_t x = 3 * S; x < S * (n - 3); ++x)
            ASSERT_EQ(std::memcmp(&whole[x], &shifted[x], sizeof(double)), 0) << 380 + x << " nm";
    }
}

// Raising to 0 takes each value the linear resampling gives as it is, or 0
// where it fell below; `clipped` says whether any did, wherever in an interval
// it lies. Grid points beyond the samples are 0 whatever the array held.
TEST(Resampling, ClippingRaisesExactlyTheValuesBelowZero)
{
    // Each pattern maps a sample index to its value. The check on `below` further down goes by
    // position in this list, so new patterns belong after the first five.
    std::vector<std::function<double(int)>> patterns = {
        [](int i) { return 0.45 + 0.4 * std::sin(0.21 * i); },           // smooth: nothing below 0
        [](int i) { return i % 3 == 0 ? 0.9 : 0.02; },                   // steps that overshoot
        [](int i) { return i == 7 ? 0.8 : 0.0; },                        // a spike between zeros
        [](int i) { return i == 4 ? -0.1 : 0.5; },                       // a sample below 0 itself
        [](int i) { return i % 2 == 0 ? 0.0 : std::nan(""); },           // not a number
    };
    // A spike on a level that only the deepest dips beside it go below: one
    // position of an interval or a few.
    for (double level = 0.0005; level < 0.05; level *= 1.25)
        patterns.push_back([level](int i) { return i == 7 ? 0.9 : level; });
    for (const int step : {2, 3, 4, 5, 10}) {
        for (const int start : {380, 383, 420}) {
            // At most 40 samples, and never fewer than 37 (10 nm from 420 nm), so the special
            // samples at 4 and 7 are always present and clear of the end intervals.
            const int count = std::min(40, (780 - start) / step + 1);
            const int end = start + step * (count - 1);
            for (std::size_t p = 0; p < patterns.size(); ++p) {
                SCOPED_TRACE(testing::Message() << step << " nm from " << start << ", pattern " << p);
                std::vector<double> samples(static_cast<std::size_t>(count));
                for (int i = 0; i < count; ++i)
                    samples[static_cast<std::size_t>(i)] = patterns[p](i);
                std::vector<double> raised(401, 7.0), linear(401, 7.0);
                // `none` starts as true so that the call without raising has to set it to false.
                bool clipped = false, none = true;
                ASSERT_TRUE(ColorModule::ResampleTo1nm(samples, start, end, step, count, raised, true, clipped));
                ASSERT_TRUE(ColorModule::ResampleTo1nm(samples, start, end, step, count, linear, false, none));
                EXPECT_FALSE(none);
                bool below = false;
                for (int i = 0; i < 401; ++i) {
                    const double v = linear[static_cast<std::size_t>(i)];
                    below |= v < 0.0;
                    // NaN and -0 both fail the test v < 0 and must pass through with their bits
                    // unchanged, which is why the comparison is not made with ==.
                    const double want = v < 0.0 ? 0.0 : v;
                    const double got = raised[static_cast<std::size_t>(i)];
                    EXPECT_TRUE(std::memcmp(&got, &want, sizeof got) == 0) << i << ": " << got << " " << want;
                    if (i < start - 380 || i > end - 380) {
                        EXPECT_EQ(got, 0.0) << i;
                    }
                }
                EXPECT_EQ(clipped, below);
                // Only the first five patterns have an outcome known beforehand. For the levels it
                // depends on the step and the level, so there it is enough that `clipped` agrees
                // with the linear values.
                if (p < 5) {
                    EXPECT_EQ(below, p == 1 || p == 2 || p == 3);
                }
            }
        }
    }
}

TEST(Resampling, TheStraightLineOfAShortSpectrumRefusesWhatSpragueTakesOrWhatLeavesTheGrid)
{
    const std::vector<double> s(8, 0.5);
    struct Case { const char* what; int64_t start, inc, count; size_t size, outSize; };
    // The INT64_MAX step makes 500 + step overflow a signed 64-bit integer, so the bound has to be
    // checked without forming that sum.
    const Case cases[] = {
        {"no samples", 500, 10, 0, 8, 401},
        {"six samples, Sprague's", 500, 10, 6, 8, 401},
        {"count beyond the array", 500, 10, 3, 2, 401},
        {"step of 0", 500, 0, 3, 8, 401},
        {"start below 380", 370, 10, 3, 8, 401},
        {"last sample beyond 780", 770, 10, 3, 8, 401},
        {"a step that overflows the wavelength", 500, INT64_MAX, 2, 8, 401},
        {"short result", 500, 10, 3, 8, 400},
    };
    for (const Case& c : cases) {
        std::vector<double> out(c.outSize, 3.25);
        EXPECT_FALSE(ColorModule::LinearTo1nm(std::span<const double>(s).first(c.size), c.start, c.inc, c.count, out))
            << c.what;
        EXPECT_EQ(out, std::vector<double>(c.outSize, 3.25)) << c.what;
    }
    std::vector<double> out(401, 3.25);
    // Samples at 760, 770 and 780 nm: one ending exactly on the last grid point is accepted. Index
    // 379, 759 nm, lies just before the first sample and must be cleared to 0.
    ASSERT_TRUE(ColorModule::LinearTo1nm(s, 760, 10, 3, out));
    EXPECT_EQ(out[400], 0.5);
    EXPECT_EQ(out[379], 0.0);
}
