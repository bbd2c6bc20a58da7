/*
 * Runs Specimen records through resampling, colorimetry and light-source metrics and checks the
 * results against published values, hand-worked numbers and plain rescans. A test usually writes a
 * raw spectrum with SetRaw, then either calls Init1nmData for the 1 nm grid alone or goes through
 * ComputeSpecimen for the whole computation. The grid has 401 points, so index k stands for 380 +
 * k nm throughout. Each ComputeSpecimen call that is meant to succeed comes after FillTables in
 * its test, while tests that only resample do without it. Many tests plant marker values before a
 * call, because which fields are reset, kept or set to NaN is part of the behaviour being checked.
 */
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <stdexcept>
#include <vector>

namespace {

// Only the matrix is kept: invGamma is there to receive the function's last output and is dropped,
// since ComputeSpecimen passes its own exponent of 1 / 2.4.
Array2D<double> SRGBMatrix()
{
    Array2D<double> m(3, 3);
    double invGamma = 0;
    ColorModule::CreateXYZtoRGBMatrix("sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0, m, invGamma);
    return m;
}

// Raw spectrum whose sample value is f(its wavelength).
template <typename F>
void SetRaw(Specimen& s, int64_t start, int64_t inc, int64_t count, F f)
{
    // Precondition: count must not exceed the 3001 places of DataOriginal, because the loop below
    // writes without checking. Tests of larger counts set the fields by hand instead.
    s.DataStart = start;
    s.DataInc = inc;
    s.NumData = count;
    // The end is inclusive, hence count - 1: 36 samples from 380 in steps of 10 end at 380 + 35 *
    // 10 = 730. A test that wants a contradictory DataEnd or NumData must overwrite it after this
    // call.
    s.DataEnd = start + (count - 1) * inc;
    // Places past count keep their old contents, which lets a test plant a stale value there or
    // claim more samples than were written.
    for (int64_t i = 0; i < count; ++i)
        s.DataOriginal[i] = f(static_cast<double>(start + i * inc));
}

// Fixes the arguments the tests do not vary, so a call differs only in observer, illuminant and
// relative mode. The false and nullptr after the reference switch off the second reference; the
// one test that needs it calls ComputeColorimetry directly.
void ComputeSpecimen(Specimen& s, int64_t observer, const std::vector<double>& illuminant,
             bool relative = false, const Specimen* reference = nullptr)
{
    // Built on the first call and shared by all later ones, so it must stay independent of the
    // specimen and the illuminant.
    static const Array2D<double> m = SRGBMatrix();
    s.ComputeColorimetry(observer, illuminant, relative, reference, false, nullptr,
                         64.0, 0.69, 1.0, 1.0, m, 1.0 / 2.4, 1);
}

} // namespace

TEST(SpecimenRecord, NewSpecimenHasFixedBoundsAndZeroDefaults)
{
    Specimen s;
    // Deduction from a braced list needs pointers of one type, so a field with a different
    // container type cannot simply be added to one of these loops.
    for (const auto* a : {&s.DataOriginal, &s.DataMax, &s.DataMin, &s.DataStdDev})
        EXPECT_EQ(a->size(), 3001u);
    // 401 is 380 to 780 nm inclusive at 1 nm; the raw arrays above are larger because they may
    // start anywhere and carry up to 3001 samples.
    EXPECT_EQ(s.Data1nm.size(), 401u);
    for (const auto* a : {&s.DataVOriginal, &s.Derived().Data1nmRel, &s.Derived().Data1nmRef})
        EXPECT_EQ(a->size(), 401u);
    for (const auto* a : {&s.Derived().TMSPDRef, &s.Derived().TMSPDTst})
        EXPECT_EQ(a->size(), 401u);
    EXPECT_EQ(s.Derived().TMRfces.size(), 99u);
    EXPECT_EQ(s.Derived().TMdEJab.size(), 99u);
    for (const auto* a : {&s.Derived().TMhbinaref, &s.Derived().TMhbinbref, &s.Derived().TMhbinatest, &s.Derived().TMhbinbtest, &s.Derived().TMxref, &s.Derived().TMyref,
                          &s.Derived().TMxtst, &s.Derived().TMytst, &s.Derived().TMrcs, &s.Derived().TMrhs, &s.Derived().TMlcf})
        EXPECT_EQ(a->size(), 16u);
    EXPECT_EQ(s.Derived().CRIR.size(), 14u);
    // ASSERT rather than EXPECT, so a wrong default stops at the first sample instead of reporting
    // up to 3001 times.
    for (double v : s.DataOriginal)
        ASSERT_EQ(v, 0.0);
    EXPECT_FALSE(s.Data1nmAvailable);
    EXPECT_FALSE(s.DrawWithSpecColor);
    EXPECT_FALSE(s.Derived().CIEWIAvailable);
    EXPECT_EQ(s.SpecColor, Color(0, 0, 0));
    EXPECT_EQ(s.Derived().CCT, 0.0);
    EXPECT_TRUE(s.Id1.empty());
}

TEST(SpecimenResampling, OneNanometreDataIsCopiedOntoItsGridPositions)
{
    Specimen full;
    // Each sample holds its own wavelength, so a shift by a single grid position shows up as an
    // error of exactly 1.
    SetRaw(full, 380, 1, 401, [](double nm) { return nm; });
    full.Init1nmData();
    const Spectrum1nm::Values fullGrid = full.Data1nm.Read();
    for (int k = 0; k <= 400; ++k)
        ASSERT_EQ(fullGrid[k], 380.0 + k);
    EXPECT_TRUE(full.Data1nmAvailable);
    // The ramp rises to the end, so the peak must be the very last point; a scan that stopped at
    // 779 nm would fail here.
    EXPECT_EQ(full.MaxVal1nm, 780.0);
    EXPECT_EQ(full.NmMax1nm, 780.0);

    // 400..700 nm: the grid outside keeps what it held.
    Specimen part;
    // A non-zero fill tells points that were left alone from points that were cleared to zero.
    std::fill(part.Data1nm.begin(), part.Data1nm.end(), 7.0);
    SetRaw(part, 400, 1, 301, [](double nm) { return nm / 1000; });
    part.Init1nmData();
    // Both edges are checked from either side: indices 20 and 320 are 400 and 700 nm, the first
    // and last samples, while 19 and 321 are 399 and 701 nm and must still hold the 7.
    EXPECT_EQ(part.Data1nm.Read()[20], 0.4);
    EXPECT_EQ(part.Data1nm.Read()[320], 0.7);
    EXPECT_EQ(part.Data1nm.Read()[19], 7.0);
    EXPECT_EQ(part.Data1nm.Read()[321], 7.0);

    // Entirely below 380 nm: nothing reaches the grid.
    Specimen below;
    std::fill(below.Data1nm.begin(), below.Data1nm.end(), 3.0);
    // 71 samples from 300 nm end at 370 nm, so even the last one would have a negative grid index.
    SetRaw(below, 300, 1, 71, [](double) { return 1.0; });
    below.Init1nmData();
    EXPECT_EQ(below.Data1nm.Read()[0], 3.0);
    EXPECT_EQ(below.Data1nm.Read()[400], 3.0);
}

TEST(SpecimenResampling, VisiblePartAndGridFollowTheSamplesTrueWavelengths)
{
    FillTables();
    struct Case {
        int64_t start, inc, count;
        int64_t vStart, vEnd, vNum;
    };
    // The expected columns count only samples within 380..780 nm. For 360 nm step 5 with 75
    // samples, the four at 360 to 375 drop out, leaving 71 up to 730. For 375 nm step 10 with 42
    // samples, both 375 and 785 drop out, leaving 40 from 385 to 775.
    const Case cases[] = {
        {380, 10, 36, 380, 730, 36},  // i1Pro
        {360, 10, 40, 380, 750, 38},  // ColorEye XTH
        {400, 10, 31, 400, 700, 31},  // eXact
        {360, 5, 75, 380, 730, 71},   // FD-7
        {375, 10, 42, 385, 775, 40},  // start between 10 nm grid points
        {382, 5, 79, 382, 772, 79},
        {386, 5, 79, 386, 776, 79},
    };
    const auto ramp = [](double nm) { return nm / 1000; };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " nm step " << c.inc);
        Specimen s;
        s.Type = 3;
        SetRaw(s, c.start, c.inc, c.count, ramp);
        ComputeSpecimen(s, 0, Illuminant(4));
        EXPECT_EQ(s.DataVStart, c.vStart);
        EXPECT_EQ(s.DataVEnd, c.vEnd);
        EXPECT_EQ(s.DataVNumData, c.vNum);
        EXPECT_DOUBLE_EQ(s.DataVOriginal[0], c.vStart / 1000.0);
        EXPECT_DOUBLE_EQ(s.DataVOriginal[c.vNum - 1], c.vEnd / 1000.0);
        // Sprague interpolation reproduces a straight line: every grid value inside
        // the measured range sits at its own wavelength, none shifted.
        const Spectrum1nm::Values grid = s.Data1nm.Read();
        // The comparison stays between the first and last visible samples, as grid points beyond
        // them are not interpolated. The small tolerance covers rounding in the interpolation.
        for (int64_t nm = c.vStart; nm <= c.vEnd; ++nm)
            ASSERT_NEAR(grid[nm - 380], nm / 1000.0, 1e-9) << nm;
        // vStart - 381 is the index of the point just before the first visible sample: for 400 nm
        // it is 19, or 399 nm. The condition keeps the index from becoming -1 when the data starts
        // at 380.
        if (c.vStart > 380) {
            EXPECT_EQ(s.Data1nm.Read()[c.vStart - 381], 0.0);
        }
        // vEnd - 379 is the index of the point just after the last visible sample: for 730 nm it
        // is 351, or 731 nm. With an end of 780 it would be 401, one past the grid.
        if (c.vEnd < 780) {
            EXPECT_EQ(s.Data1nm.Read()[c.vEnd - 379], 0.0);
        }
        // The raw peak is the last visible sample, at its own wavelength.
        EXPECT_DOUBLE_EQ(s.Derived().MaxVal, c.vEnd / 1000.0);
        EXPECT_EQ(s.Derived().NmMax, static_cast<double>(c.vEnd));
    }
}

TEST(SpecimenResampling, SamplesBeyondTheCountAreNotPartOfTheSpectrum)
{
    FillTables();
    // 2 nm instrument whose last wavelength is 779 nm: 200 samples, the last at 778.
    Specimen s;
    s.Type = 3;
    SetRaw(s, 380, 2, 200, [](double) { return 0.5; });
    // Must follow SetRaw, which has just set DataEnd to 380 + 199 * 2 = 778. The visible end has
    // to come from the count and the step, not from this field.
    s.DataEnd = 779;
    s.DataOriginal[200] = 99.0;  // stale value past the count
    ComputeSpecimen(s, 0, Illuminant(4));
    EXPECT_EQ(s.DataVEnd, 778);
    EXPECT_EQ(s.DataVNumData, 200);
    EXPECT_EQ(s.Derived().MaxVal, 0.5);
    EXPECT_EQ(s.Data1nm.Read()[398], 0.5);
    // Index 400 is 780 nm, exactly where the stale sample 200 would land; zero shows that it
    // neither reached the grid nor influenced the interpolation.
    EXPECT_EQ(s.Data1nm.Read()[400], 0.0);

    // A header claiming 380..780 nm over 36 samples at 10 nm covers 380..730 only.
    Specimen t;
    t.Type = 3;
    SetRaw(t, 380, 10, 36, [](double) { return 0.5; });
    t.DataEnd = 780;
    // Sample 36 would stand at 740 nm, inside the range the header claims, so trusting DataEnd
    // would give a peak of 99.
    t.DataOriginal[36] = 99.0;
    ComputeSpecimen(t, 0, Illuminant(4));
    EXPECT_EQ(t.DataVEnd, 730);
    EXPECT_EQ(t.Derived().MaxVal, 0.5);
}

// MaxVal and NmMax are the first greatest visible sample: a later equal one,
// a sample that is not a number and one outside 380..780 nm do not count, and
// samples counted but never written count as zeros.
TEST(SpecimenResampling, PeakIsTheFirstGreatestVisibleSample)
{
    FillTables();
    const double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* what;
        int64_t start, count;
        std::vector<double> written;
        double maxVal, nmMax;
    };
    // Expected wavelengths follow from start + 10 * index. In the third case the three values of
    // 0.9 lie at 350 to 370 nm and do not count, so the peak is 0.4 at index 4, or 390 nm. In the
    // fourth, five values are written out of 12 counted, so the first unwritten zero, index 5 at
    // 430 nm, beats the negatives.
    const Case cases[] = {
        {"equal peaks", 380, 12, {0.1, 0.7, 0.2, 0.7, 0.7, 0.3, 0.1, 0.1, 0.7, 0.2, 0.1, 0.0}, 0.7, 390},
        {"not a number", 380, 12, {kNaN, 0.2, kNaN, 0.6, 0.1, kNaN, 0.6, 0.1, 0.1, 0.1, 0.1, 0.1}, 0.6, 410},
        {"peak below 380 nm", 350, 14, {0.9, 0.9, 0.9, 0.2, 0.4, 0.3, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 0.4, 390},
        {"negative, then unwritten zeros", 380, 12, {-0.5, -0.2, -0.3, -0.1, -0.4}, 0.0, 430},
        {"negative zero before zero", 380, 12, {-1.0, -0.0, 0.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0, -1.0},
         -0.0, 390},
        {"all not a number", 380, 12, std::vector<double>(12, kNaN), Specimen::kMaxValNone, 380},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Specimen s;
        s.Type = 3;
        // SetRaw is given the number of written values so that the lambda cannot read past the
        // vector; the claimed count, which may be larger, is put in afterwards.
        SetRaw(s, c.start, 10, static_cast<int64_t>(c.written.size()), [&](double nm) {
            return c.written[static_cast<std::size_t>((static_cast<int64_t>(nm) - c.start) / 10)];
        });
        s.NumData = c.count;
        s.DataEnd = c.start + (c.count - 1) * 10;
        ComputeSpecimen(s, 0, Illuminant(4));
        // Bits are compared because -0.0 == 0.0 holds for doubles. The negative-zero case needs
        // the sign kept: the 0.0 at 400 nm is not strictly greater than the -0.0 at 390 nm and
        // must not replace it.
        EXPECT_EQ(std::bit_cast<uint64_t>(s.Derived().MaxVal), std::bit_cast<uint64_t>(c.maxVal)) << s.Derived().MaxVal;
        EXPECT_EQ(s.Derived().NmMax, c.nmMax);
    }
}

TEST(SpecimenResampling, PeakSentinelsAndUnsupportedSteps)
{
    Specimen zeros;
    SetRaw(zeros, 380, 1, 401, [](double) { return 0.0; });
    zeros.Init1nmData();
    // A black spectrum still has a peak, zero at its first point, so the no-peak sentinel has to
    // lie below zero.
    EXPECT_EQ(zeros.MaxVal1nm, 0.0);
    EXPECT_EQ(zeros.NmMax1nm, 380.0);

    Specimen negative;
    SetRaw(negative, 380, 1, 401, [](double) { return -1.0; });
    negative.DataOriginal[100] = std::nan("");
    negative.Init1nmData();
    // -1 does not beat the sentinel and a comparison with NaN is false, so no point qualifies and
    // both fields report the no-peak values.
    EXPECT_EQ(negative.MaxVal1nm, Specimen::kMaxVal1nmNone);
    EXPECT_EQ(negative.NmMax1nm, Specimen::kNmMax1nmNone);

    // A 7 nm step is not resampled, yet the peak is taken from what the grid holds.
    Specimen seven;
    // Index 50 is 430 nm. The value is set before resampling, so finding it as the peak afterwards
    // proves that the unsupported step left the grid alone and the scan still ran.
    seven.Data1nm[50] = 2.0;
    SetRaw(seven, 380, 7, 50, [](double) { return 5.0; });
    seven.Init1nmData();
    EXPECT_EQ(seven.Data1nm.Read()[0], 0.0);
    EXPECT_EQ(seven.MaxVal1nm, 2.0);
    EXPECT_EQ(seven.NmMax1nm, 430.0);
    EXPECT_TRUE(seven.Data1nmAvailable);
}

// The peak is the first grid point of the greatest value, wherever the ties,
// the values that are not numbers and the signed zeros fall.
// The grid's and the samples' peaks are what a plain scan keeping the first
// strictly greater value finds, over grids of few distinct values (many
// ties, both zeros, values that are not numbers) and peaks at every place.
TEST(SpecimenResampling, PeaksAreWhatAPlainScanFinds)
{
    FillTables();
    // The fixed seed makes a failing round repeatable with the same standard library; the mapping
    // done by uniform_int_distribution is left to the implementation, so another library may draw
    // other cases.
    std::mt19937_64 random(2488);
    const double nan = std::nan("");
    // Only the first six entries are used in most rounds, so the NaN and the huge magnitudes must
    // stay in the last three places. The repeated 0.5 makes ties at the top more frequent.
    const double choices[] = {-1.0, -0.0, 0.0, 0.25, 0.5, 0.5, nan, 1e300, -1e300};
    std::uniform_int_distribution<int> pick(0, 8), place(0, 400), count(1, 401);
    for (int round = 0; round < 400; ++round) {
        // Every fourth round fills the whole grid; the others stop at a random length from 1 to
        // 401, which also brings in spectra of fewer than six samples.
        const int n = round % 4 == 0 ? 401 : count(random);
        std::vector<double> values(static_cast<std::size_t>(n));
        // In every third round the modulus 9 leaves all nine choices open. In the others, modulus
        // 6 folds picks 6, 7 and 8 onto entries 0, 1 and 2, giving finite values with many ties.
        for (double& v : values)
            v = choices[pick(random) % (round % 3 == 0 ? 9 : 6)];
        // A 2.0 beats all of the first six choices, so these rounds put a single peak at a random
        // place, except where a 1e300 was also drawn.
        if (round % 5 == 0)
            values[static_cast<std::size_t>(place(random) % n)] = 2.0;
        Specimen s;
        s.Type = 3;
        SetRaw(s, 380, 1, n, [&](double nm) { return values[static_cast<std::size_t>(nm - 380)]; });
        ComputeSpecimen(s, 0, Illuminant(4));
        // The plain scans.
        double maxVal = Specimen::kMaxValNone;
        int64_t peak = 0;
        // The strict > carries both rules at once: a later equal value does not replace the first,
        // and a NaN never compares greater. With no winner, peak stays 0 and the expected
        // wavelength is 380.
        for (int i = 0; i < n; ++i)
            if (values[static_cast<std::size_t>(i)] > maxVal) {
                maxVal = values[static_cast<std::size_t>(i)];
                peak = i;
            }
        // The second scan runs over the grid the specimen ended up with, not over the input
        // values, because with fewer than 401 samples the points without data take part in the
        // grid's peak too.
        const Spectrum1nm::Values grid(s.Data1nm);
        double maxVal1nm = Specimen::kMaxVal1nmNone;
        double nmMax1nm = Specimen::kNmMax1nmNone;
        for (int i = 0; i < 401; ++i)
            if (grid[static_cast<std::size_t>(i)] > maxVal1nm) {
                maxVal1nm = grid[static_cast<std::size_t>(i)];
                nmMax1nm = 380 + i;
            }
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " samples");
        EXPECT_EQ(std::bit_cast<uint64_t>(s.Derived().MaxVal), std::bit_cast<uint64_t>(maxVal));
        EXPECT_EQ(s.Derived().NmMax, static_cast<double>(380 + peak));
        EXPECT_EQ(std::bit_cast<uint64_t>(s.MaxVal1nm), std::bit_cast<uint64_t>(maxVal1nm));
        EXPECT_EQ(s.NmMax1nm, nmMax1nm);
    }
}

TEST(SpecimenResampling, PeakIsTheFirstOfTheGreatest)
{
    struct Case {
        const char* what;
        std::vector<std::pair<int, double>> values;  // nm, value; the rest -1
        double peakNm;
        double peak;
    };
    const double nan = std::nan("");
    // The ties pair odd with even positions in both orders, and two cases involve the last point
    // at index 400, so a scan that handles points in groups cannot lose the first one or skip the
    // remainder.
    const Case cases[] = {
        {"tie, odd then even", {{381, 3.0}, {600, 3.0}}, 381, 3.0},
        {"tie, even then odd", {{382, 3.0}, {601, 3.0}, {700, 2.0}}, 382, 3.0},
        {"later greater", {{381, 3.0}, {600, 3.5}}, 600, 3.5},
        {"last point", {{400, 1.0}, {780, 1.5}}, 780, 1.5},
        {"last point tied", {{401, 1.5}, {780, 1.5}}, 401, 1.5},
        {"not a number before the peak", {{380, nan}, {381, nan}, {500, 0.5}}, 500, 0.5},
        {"minus zero first", {{390, -0.0}, {391, 0.0}, {392, 0.0}}, 390, -0.0},
        {"plus zero first", {{391, 0.0}, {392, -0.0}}, 391, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Specimen s;
        SetRaw(s, 380, 1, 401, [](double) { return -1.0; });
        // Overwrites single samples of the flat -1 spectrum. As -1 never counts as a peak, only
        // the listed points can win.
        for (const auto& [nm, v] : c.values)
            s.DataOriginal[static_cast<std::size_t>(nm - 380)] = v;
        s.Init1nmData();
        EXPECT_EQ(s.NmMax1nm, c.peakNm);
        EXPECT_EQ(s.MaxVal1nm, c.peak);
        // The equality above accepts either zero, so the sign is checked separately; the two
        // signed-zero cases differ only in this.
        EXPECT_EQ(std::signbit(s.MaxVal1nm), std::signbit(c.peak));
    }
}

TEST(SpecimenResampling, RawFieldsThatCannotDescribeASpectrumAreRefused)
{
    FillTables();
    struct Case {
        int64_t inc, count;
    };
    // A step of zero or below and a negative count are refused while samples are claimed. 3002 is
    // one more than the raw arrays hold, and the last case is far beyond them.
    const Case cases[] = {{0, 36}, {-10, 36}, {10, -1}, {1, 3002}, {1, 1000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.inc << " count " << c.count);
        Specimen s;
        s.Type = 3;
        // The fields are set directly because SetRaw would write 3002 or a million samples into an
        // array of 3001.
        s.DataStart = 380;
        s.DataEnd = 730;
        s.DataInc = c.inc;
        s.NumData = c.count;
        s.Derived().Lstar = 42.0;
        // Both entry points must refuse, since Init1nmData can be called on its own without the
        // colorimetry.
        EXPECT_THROW(s.Init1nmData(), std::out_of_range);
        EXPECT_THROW(ComputeSpecimen(s, 0, Illuminant(4)), std::out_of_range);
        EXPECT_FALSE(s.Data1nmAvailable);
        // The refusal has to come before any field changes: a spectrum that was processed but had
        // nothing visible would leave 379 here, not the initial 0, and the marker in Lstar must
        // survive.
        EXPECT_EQ(s.DataVEnd, 0);
        EXPECT_EQ(s.Derived().Lstar, 42.0);
    }
}

// White points of CIE 15 (Table T.3), X and Z at Y = 100.
TEST(SpecimenColorimetry, PerfectDiffuserGivesTheIlluminantWhiteAndNeutralLab)
{
    FillTables();
    struct Case {
        const char* name;
        int illuminant, observer;
        double X, Z;
    };
    const Case cases[] = {
        {"A 2", 0, 0, 109.850, 35.585},  {"A 10", 0, 1, 111.144, 35.200},
        {"C 2", 1, 0, 98.074, 118.232},  {"C 10", 1, 1, 97.285, 116.145},
        {"D50 2", 2, 0, 96.422, 82.521}, {"D50 10", 2, 1, 96.720, 81.427},
        {"D65 2", 4, 0, 95.047, 108.883}, {"D65 10", 4, 1, 94.811, 107.304},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Specimen s;
        s.Type = 3;
        // A reflectance of 1 everywhere returns the illuminant itself, so the sample's XYZ must
        // equal the white point. The white is compared with the published figures to 0.05, while
        // sample against white allows only rounding.
        SetRaw(s, 380, 1, 401, [](double) { return 1.0; });
        ComputeSpecimen(s, c.observer, Illuminant(c.illuminant));
        EXPECT_NEAR(s.Xn, c.X, 0.05);
        EXPECT_NEAR(s.Yn, 100.0, 1e-9);
        EXPECT_NEAR(s.Zn, c.Z, 0.05);
        EXPECT_NEAR(s.Xt, s.Xn, 1e-9);
        EXPECT_NEAR(s.Yt, 100.0, 1e-9);
        EXPECT_NEAR(s.Zt, s.Zn, 1e-9);
        EXPECT_NEAR(s.Derived().Lstar, 100.0, 1e-9);
        EXPECT_NEAR(s.Derived().astar, 0.0, 1e-9);
        EXPECT_NEAR(s.Derived().bstar, 0.0, 1e-9);
        EXPECT_NEAR(s.Derived().Cstarab, 0.0, 1e-9);
        // Exactly zero, although a* and b* are allowed some rounding noise: the angle of such
        // noise could be anything, so a neutral colour needs a fixed hue.
        EXPECT_EQ(s.Derived().hab, 0.0);
        EXPECT_EQ(s.observer, c.observer);
        // 401 ones add up without rounding in a double, so equality is fair here.
        EXPECT_EQ(s.Derived().SumSpectrum, 401.0);
        EXPECT_EQ(s.Derived().Radiometric, 401.0);
        // For this type the photometric value is on the scale where the white is 100; for the
        // emissive light in the next test it is an absolute sum times 683.002.
        EXPECT_NEAR(s.Derived().Photometric, 100.0, 1e-9);
    }
}

TEST(SpecimenColorimetry, EmissiveLightRelativeToItselfIsTheWhite)
{
    FillTables();
    Specimen s;
    s.Type = 0;
    SetRaw(s, 380, 1, 401, [](double nm) { return 0.01 * nm; });
    const std::vector<double> d65 = Illuminant(4);
    s.Init1nmData();
    // The specimen serves as its own reference, so its values are scaled to its own luminance.
    // That makes Y 100 and all the colour differences zero although the spectrum is a ramp far
    // from D65.
    ComputeSpecimen(s, 0, d65, true, &s);
    EXPECT_NEAR(s.Yt, 100.0, 1e-9);
    EXPECT_NEAR(s.Derived().Lstar, 100.0, 1e-9);
    EXPECT_NEAR(s.Derived().astar, 0.0, 1e-9);
    EXPECT_NEAR(s.Derived().bstar, 0.0, 1e-9);
    EXPECT_NEAR(s.Derived().ustar, 0.0, 1e-9);
    EXPECT_NEAR(s.Derived().vstar, 0.0, 1e-9);
    double sumY = 0;
    const Spectrum1nm::Values grid = s.Data1nm.Read();
    for (int k = 0; k <= 400; ++k)
        sumY += grid[k] * ColorModule::gy31[k];
    // The tolerance is relative, because the photometric value is large and an absolute one would
    // have to follow the spectrum's scale.
    EXPECT_NEAR(s.Derived().Photometric, 683.002 * sumY, 1e-6 * s.Derived().Photometric);

    // Relative mode without a reference is refused before anything is computed.
    Specimen lone;
    lone.Type = 0;
    SetRaw(lone, 380, 1, 401, [](double) { return 1.0; });
    EXPECT_THROW(ComputeSpecimen(lone, 0, d65, true, nullptr), std::invalid_argument);
    EXPECT_FALSE(lone.Data1nmAvailable);
}

TEST(SpecimenColorimetry, ARelativeReferenceWithoutLuminanceGivesNoRelativeValues)
{
    FillTables();
    const std::vector<double> d65 = Illuminant(4);
    const std::vector<double> illumA = Illuminant(0);
    Specimen empty;  // the reference in force before one is dropped
    Specimen dark;
    dark.Type = 0;
    SetRaw(dark, 380, 10, 41, [](double) { return 0.0; });
    dark.Init1nmData();
    Specimen broken;
    broken.Type = 0;
    // A NaN luminance is neither equal to zero nor less than it, so a guard written only as a test
    // for zero or below would let this reference through.
    SetRaw(broken, 380, 10, 41, [](double) { return std::numeric_limits<double>::quiet_NaN(); });
    broken.Init1nmData();
    for (const Specimen* reference : {&empty, &dark, &broken}) {
        for (const int64_t observer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << "reference " << (reference - &empty) << ", observer " << observer);
            Specimen a;
            a.Type = 0;
            // The specimen itself is a good light source, for which a temperature and rendering
            // indices would normally come out; any missing value below is therefore due to the
            // reference.
            SetRaw(a, 380, 1, 401, [&](double nm) { return illumA[static_cast<int>(nm) - 380]; });
            ComputeSpecimen(a, observer, d65, true, reference);
            // No value rather than an infinite one, and nothing built on the
            // missing chromaticity (which would read 0, 0 and give a dominant
            // wavelength of 477 nm), the temperature and colour rendering included.
            const std::pair<const char*, double> values[] = {
                {"X", a.Xt}, {"Y", a.Yt}, {"Z", a.Zt}, {"x", a.Derived().xc}, {"y", a.Derived().yc}, {"L*", a.Derived().Lstar},
                {"a*", a.Derived().astar}, {"b*", a.Derived().bstar}, {"C*", a.Derived().Cstarab}, {"u*", a.Derived().ustar}, {"v*", a.Derived().vstar},
                {"C*uv", a.Derived().Cstaruv}, {"huv", a.Derived().huv}, {"suv", a.Derived().suv}, {"J", a.Derived().JCAM02}, {"ac", a.Derived().aCAM02},
                {"u'", a.Derived().uprime}, {"v'", a.Derived().vprime}, {"nm", a.Derived().domwave}, {"pe", a.Derived().pe}, {"CCT", a.Derived().CCT},
                {"Ra", a.Derived().CRI8}, {"R14", a.Derived().CRI14}, {"Duv", a.Derived().duv}, {"R9", a.Derived().CRIR[8]}};
            // isnan is needed, as a NaN compares unequal even to itself. Zero would not do as a
            // result, since it is a possible reading for most of these quantities.
            for (const auto& [name, v] : values)
                EXPECT_TRUE(std::isnan(v)) << name << " " << v;
            // The flags must be down as well, so a reader who checks only them does not show the
            // NaN indices as results.
            EXPECT_FALSE(a.Derived().CRIAvailable);
            EXPECT_FALSE(a.Derived().TMAvailable);
            // What does not depend on the reference stays.
            EXPECT_GT(a.Derived().Photometric, 0.0);
            EXPECT_GT(a.Derived().SumSpectrum, 0.0);
        }
    }
}

TEST(SpecimenColorimetry, LightSourceGetsCctRenderingAndTm30)
{
    FillTables();
    Specimen a;
    a.Type = 0;
    const std::vector<double> illumA = Illuminant(0);
    SetRaw(a, 380, 1, 401, [&](double nm) { return illumA[static_cast<int>(nm) - 380]; });
    ComputeSpecimen(a, 0, Illuminant(4));
    EXPECT_NEAR(a.Derived().CCT, 2856.0, 1.0);  // CIE 15: illuminant A, 2856 K
    // Illuminant A is a Planckian light and is judged against a Planckian reference of the same
    // temperature, so the indices come out close to 100.
    EXPECT_GT(a.Derived().CRI8, 99.0);
    EXPECT_GT(a.Derived().TMRf, 99.0);
    EXPECT_NEAR(a.Derived().TMRg, 100.0, 1.0);
    EXPECT_GT(a.Derived().TMSPDRefMax, 0.0);
    EXPECT_TRUE(a.Derived().CRIAvailable);
    EXPECT_TRUE(a.Derived().TMAvailable);
    EXPECT_FALSE(a.Derived().CIEWIAvailable);
    EXPECT_EQ(a.Derived().AdensR, 0.0);  // densities are for reflective and transmissive only

    // A monitor primary gets a CCT (or -1) but no colour rendering.
    Specimen mon;
    mon.Type = 1;
    SetRaw(mon, 380, 1, 401, [&](double nm) { return illumA[static_cast<int>(nm) - 380]; });
    // A marker, not an expected result: finding 12 afterwards shows that the field is left alone
    // for this type rather than computed or cleared.
    mon.Derived().CRI8 = 12.0;
    ComputeSpecimen(mon, 0, Illuminant(4));
    EXPECT_NEAR(mon.Derived().CCT, 2856.0, 1.0);
    EXPECT_EQ(mon.Derived().CRI8, 12.0);

    // A saturated red lies beyond the isotemperature lines: no CCT, no rendering,
    // TM-30 keeps what it had.
    Specimen red;
    red.Type = 0;
    // A narrow Gaussian at 650 nm with a standard deviation of 5 nm, practically a single
    // wavelength at the red end.
    SetRaw(red, 380, 1, 401, [](double nm) { return std::exp(-0.5 * std::pow((nm - 650.0) / 5.0, 2)); });
    red.Derived().TMRf = 42.0;
    red.Derived().CRIR[3] = 8.0;
    ComputeSpecimen(red, 0, Illuminant(4));
    // -1 means that no temperature was found. The two index families then behave differently: the
    // CRI fields and duv are reset to zero, wiping the marker 8 in CRIR[3], while the TM-30 score
    // keeps its 42.
    EXPECT_EQ(red.Derived().CCT, -1.0);
    EXPECT_EQ(red.Derived().CRI8, 0.0);
    EXPECT_EQ(red.Derived().CRI14, 0.0);
    EXPECT_EQ(red.Derived().duv, 0.0);
    EXPECT_EQ(red.Derived().CRIR[3], 0.0);
    EXPECT_EQ(red.Derived().TMRf, 42.0);
    // What was not computed says so, so no stale or zero index passes for one.
    red.Derived().CRIAvailable = red.Derived().TMAvailable = true;
    ComputeSpecimen(red, 0, Illuminant(4));
    // Both flags were raised by hand before this second run, so false now means the computation
    // lowered them; after the first run it could have been just the initial value.
    EXPECT_FALSE(red.Derived().CRIAvailable);
    EXPECT_FALSE(red.Derived().TMAvailable);
}

TEST(SpecimenColorimetry, LightMetricsAreTheCie1931OnesWhateverTheObserver)
{
    FillTables();
    for (const int code : {0, 8}) {  // A and F2
        SCOPED_TRACE(code);
        const std::vector<double> spd = Illuminant(code);
        Specimen two, ten;
        // Both specimens get the same spectrum and differ only in the observer passed below, so
        // any difference in the light metrics would come from the observer.
        for (Specimen* s : {&two, &ten}) {
            s->Type = 0;
            SetRaw(*s, 380, 1, 401, [&](double nm) { return spd[static_cast<int>(nm) - 380]; });
        }
        ComputeSpecimen(two, 0, Illuminant(4));
        ComputeSpecimen(ten, 1, Illuminant(4));
        EXPECT_EQ(ten.Derived().CCT, two.Derived().CCT);
        EXPECT_DOUBLE_EQ(ten.Derived().duv, two.Derived().duv);
        EXPECT_EQ(ten.Derived().CRI8, two.Derived().CRI8);
        EXPECT_EQ(ten.Derived().CRI14, two.Derived().CRI14);
        // CRIR counts from zero, so index k holds R(k + 1) and index 8 is R9.
        for (std::size_t k = 0; k < Specimen::kCRISamples; ++k)
            EXPECT_EQ(ten.Derived().CRIR[k], two.Derived().CRIR[k]) << "R" << k + 1;
        EXPECT_DOUBLE_EQ(ten.Derived().TMRf, two.Derived().TMRf);
        EXPECT_DOUBLE_EQ(ten.Derived().TMRg, two.Derived().TMRg);
        EXPECT_TRUE(ten.Derived().TMAvailable);
        // Everything else stays in the collection's observer.
        EXPECT_GT(std::abs(ten.Derived().xc - two.Derived().xc) + std::abs(ten.Derived().uprime - two.Derived().uprime), 1e-3);
        EXPECT_EQ(ten.observer, 1);
    }

    // Illuminant A is its own reference: 2856 K and Ra 100 in either observer.
    Specimen a;
    a.Type = 0;
    const std::vector<double> illumA = Illuminant(0);
    SetRaw(a, 380, 1, 401, [&](double nm) { return illumA[static_cast<int>(nm) - 380]; });
    ComputeSpecimen(a, 1, Illuminant(4));
    EXPECT_NEAR(a.Derived().xc, 0.45117, 5e-5);  // CIE 15: the 10-degree chromaticity of A
    EXPECT_NEAR(a.Derived().yc, 0.40594, 5e-5);
    EXPECT_NEAR(a.Derived().CCT, 2856.0, 1.0);
    // Rounding to a whole number accepts values from 99.5 upwards. A wrong observer in the
    // reference would lower the index, as the sample and its reference would no longer match.
    EXPECT_EQ(std::lround(a.Derived().CRI8), 100);
    EXPECT_NEAR(a.Derived().TMRf, 100.0, 0.5);
}

TEST(SpecimenColorimetry, FieldsATypeDoesNotGetKeepTheirValues)
{
    FillTables();
    const std::vector<double> d65 = Illuminant(4);
    Specimen s;
    s.Type = 3;
    // The peak is 0.2 + 0.6 = 0.8 at 550 nm, which is itself a sample, so NmMax and MaxVal below
    // can be given directly.
    SetRaw(s, 400, 10, 31, [](double nm) { return 0.2 + 0.6 * std::exp(-0.5 * std::pow((nm - 550) / 40, 2)); });
    // Markers for fields this type does not compute; the checks after the call expect them back
    // unchanged.
    s.Derived().CCT = 1234.0;
    s.Derived().TMRf = 55.0;
    ComputeSpecimen(s, 0, d65);
    EXPECT_EQ(s.Derived().CCT, 1234.0);
    EXPECT_EQ(s.Derived().CRI8, 0.0);
    EXPECT_EQ(s.Derived().TMRf, 55.0);
    EXPECT_EQ(s.Derived().NmMax, 550.0);
    EXPECT_NEAR(s.Derived().MaxVal, 0.8, 1e-12);
    EXPECT_GT(s.Derived().AdensR, 0.0);
    EXPECT_GT(s.Derived().Vdens, 0.0);
    // Saved before the type changes, to be compared after the second computation on the same
    // record.
    const double densR = s.Derived().AdensR, sni = s.Derived().SNI, wi = s.Derived().CIEWI, ti = s.Derived().CIETI;

    // The second reference takes part in nothing.
    Specimen other = s;
    Specimen junk;
    junk.Type = 0;
    static const Array2D<double> m = SRGBMatrix();
    // Works on a copy so that s keeps its results for the comparison. The helper cannot be used,
    // as it always passes false and nullptr for the second reference.
    other.ComputeColorimetry(0, d65, false, nullptr, true, &junk, 64.0, 0.69, 1.0, 1.0, m, 1.0 / 2.4, 1);
    EXPECT_EQ(other.Derived().Lstar, s.Derived().Lstar);
    EXPECT_EQ(other.Derived().hab, s.Derived().hab);

    // Now a light source: reflective-only fields stay as they were.
    s.Type = 0;
    // The record is reused on purpose: the densities and whiteness of the earlier run are still in
    // it and must come through untouched. Such leftovers are valid only as far as their flags say,
    // and CIEWIAvailable is false.
    ComputeSpecimen(s, 0, d65);
    EXPECT_EQ(s.Derived().AdensR, densR);
    EXPECT_EQ(s.Derived().SNI, sni);
    EXPECT_EQ(s.Derived().CIEWI, wi);
    EXPECT_EQ(s.Derived().CIETI, ti);
    EXPECT_FALSE(s.Derived().CIEWIAvailable);
}

TEST(SpecimenColorimetry, IlluminantShorterThanTheGridIsRefused)
{
    Specimen s;
    s.Type = 3;
    SetRaw(s, 380, 10, 36, [](double) { return 0.5; });
    // 81 values would cover 380 to 780 nm in 5 nm steps, but the illuminant is read at each of the
    // 401 grid points. It is refused before the grid is filled, as the flag below shows.
    EXPECT_THROW(ComputeSpecimen(s, 0, std::vector<double>(81, 1.0)), std::out_of_range);
    EXPECT_FALSE(s.Data1nmAvailable);
}

TEST(SpecimenColorimetry, WhitenessOnlyWithinItsLimitsAndObserverDataOnTheEqualEnergyScale)
{
    FillTables();
    Specimen grey;
    grey.Type = 3;
    SetRaw(grey, 380, 10, 41, [](double) { return 0.5; });
    // Unlike a type that gets no whiteness at all, a reflective sample outside the limits has
    // these fields cleared, so the markers 5 and 6 must become 0.
    grey.Derived().CIEWI = 5.0;
    grey.Derived().CIETI = 6.0;
    ComputeSpecimen(grey, 0, Illuminant(4));
    EXPECT_FALSE(grey.Derived().CIEWIAvailable);  // W = 50 is above 5Y - 280 = -30
    EXPECT_EQ(grey.Derived().CIEWI, 0.0);
    EXPECT_EQ(grey.Derived().CIETI, 0.0);
    EXPECT_NEAR(grey.Yt, 50.0, 1e-9);
    EXPECT_NEAR(grey.Derived().Vdens, -std::log10(0.5), 1e-4);

    Specimen flat;
    flat.Type = 2;
    SetRaw(flat, 380, 5, 81, [](double) { return 1.0; });
    // Illuminant A is passed in but must have no effect for this type: with it, x would be near
    // 0.451 in the 10-degree observer instead of 1/3.
    ComputeSpecimen(flat, 1, Illuminant(0));
    EXPECT_NEAR(flat.Yt, 100.0, 1e-9);
    EXPECT_NEAR(flat.Derived().xc, 1.0 / 3.0, 1e-3);  // illuminant E lies near x = y = 1/3
    EXPECT_NEAR(flat.Yn, 100.0, 1e-9);
    EXPECT_EQ(flat.Derived().AdensR, 0.0);
}

TEST(SpecimenResampling, WildWavelengthFieldsLeaveNothingVisible)
{
    FillTables();
    constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t start, end, inc;
    };
    // With four samples each, no case reaches 380..780 nm. In the third the samples run kMin, -1,
    // kMax - 1, and the fourth no longer fits in 64 bits. In the fourth case they are -3, -2, -1
    // and 0 times 2^61, so the last one stands at 0 nm.
    const Case cases[] = {
        {kMin, kMin + 3000, 1},
        {kMax - 3000, kMax, 1},
        {kMin, kMax, kMax},
        {-3 * (int64_t{1} << 61), kMax, int64_t{1} << 61},
        {800, 1000, 10},
        {300, 370, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ".." << c.end << " step " << c.inc);
        Specimen s;
        s.Type = 3;
        s.DataStart = c.start;
        s.DataEnd = c.end;
        s.DataInc = c.inc;
        s.NumData = 4;
        s.Data1nm[7] = 1.0;
        ComputeSpecimen(s, 0, Illuminant(4));
        EXPECT_EQ(s.DataVNumData, 0);
        // An empty range is written as 380..379, so that end - start + 1 gives 0 and a loop from
        // start to end does not run.
        EXPECT_EQ(s.DataVStart, 380);
        EXPECT_EQ(s.DataVEnd, 379);
        EXPECT_EQ(s.Derived().MaxVal, Specimen::kMaxValNone);
        EXPECT_TRUE(s.Data1nmAvailable);
    }
    // A record without samples (valid in a document) computes to nothing,
    // whatever its step, including none.
    for (const int64_t inc : {int64_t{0}, int64_t{1}, int64_t{10}, int64_t{-3}}) {
        SCOPED_TRACE(testing::Message() << "no samples, step " << inc);
        Specimen s;
        s.Type = 0;
        // NumData keeps its initial 0 here. The steps 0 and -3 are accepted only for that reason;
        // with samples present, a step of zero or below throws.
        s.DataInc = inc;
        ComputeSpecimen(s, 0, Illuminant(4));
        EXPECT_EQ(s.DataVNumData, 0);
        EXPECT_EQ(s.Yt, 0.0);
        EXPECT_TRUE(s.Data1nmAvailable);
    }
}

// Steps so wide that one sample lands on the grid, either side of where the
// sums and products are taken in 64 bits instead of 128.
TEST(SpecimenResampling, AHugeStepShowsTheOneSampleOnTheGrid)
{
    FillTables();
    for (const int64_t inc : {int64_t{1} << 30, (int64_t{1} << 38) - 7, int64_t{1} << 39, int64_t{1} << 41,
                              int64_t{1} << 60}) {
        SCOPED_TRACE(inc);
        Specimen s;
        s.Type = 3;
        // Puts the fourth sample exactly at 380 nm, with its neighbours one huge step away. Even
        // for 2^60 the product 3 * inc still fits in 64 bits, so the test itself does not
        // overflow.
        s.DataStart = 380 - 3 * inc;
        // Ends 5 nm past the last sample, at 385, so the visible end of 380 has to be derived from
        // the samples and not copied from this field.
        s.DataEnd = s.DataStart + 3 * inc + 5;
        s.DataInc = inc;
        s.NumData = 4;
        ComputeSpecimen(s, 0, Illuminant(4));
        EXPECT_EQ(s.DataVNumData, 1);
        EXPECT_EQ(s.DataVStart, 380);
        EXPECT_EQ(s.DataVEnd, 380);
    }
}

TEST(SpecimenColorimetry, DominantWavelengthUsesTheLocusOfTheObserverInUse)
{
    FillTables();
    for (const double peak : {480.0, 520.0, 580.0}) {
        for (const int observer : {0, 1}) {
            SCOPED_TRACE(testing::Message() << peak << " nm, observer " << observer);
            Specimen s;
            s.Type = 3;
            // With a standard deviation of 3 nm the light is almost monochromatic, so its
            // chromaticity lies next to the locus and the dominant wavelength must be the peak
            // itself. Reading one observer's chromaticity against the other's locus would shift
            // it.
            SetRaw(s, 380, 1, 401, [peak](double nm) { return std::exp(-0.5 * std::pow((nm - peak) / 3.0, 2)); });
            ComputeSpecimen(s, observer, Illuminant(4));
            EXPECT_NEAR(s.Derived().domwave, peak, 0.5);
            EXPECT_LE(s.Derived().pe, 1.001);  // the locus table is rounded to 5 decimals
        }
    }
}

TEST(SpectralRmse, DistanceBetweenTwoSpecimens)
{
    Specimen a, b;
    // The grids are filled directly, as the distance is taken between 1 nm grids and needs no raw
    // data. A constant difference of 0.1 gives a root mean square of 0.1.
    std::fill(a.Data1nm.begin(), a.Data1nm.end(), 0.5);
    std::fill(b.Data1nm.begin(), b.Data1nm.end(), 0.4);
    EXPECT_NEAR(ColorModule::RMSE(a, b), 0.1, 1e-12);
    EXPECT_EQ(ColorModule::RMSE(a, b), ColorModule::RMSE(b, a));
    EXPECT_EQ(ColorModule::RMSE(a, a), 0.0);
    // One point of 401 differing by 1: sqrt(1 / 401).
    b.Data1nm = a.Data1nm;
    b.Data1nm[200] += 1.0;
    EXPECT_NEAR(ColorModule::RMSE(a, b), std::sqrt(1.0 / 401), 1e-12);
    const Spectrum1nm::Values grid = a.Data1nm.Read();
    // Spectra of 401 and 400 points are refused rather than compared over their common length.
    EXPECT_THROW(ColorModule::RMSE(grid, std::vector<double>(400, 0.0)), std::out_of_range);
}

// Fewer than six samples are too few for Sprague's polynomial: each sample
// stands at its own wavelength and the grid runs straight between them, so
// a specimen that holds values never computes as black.
TEST(SpecimenResampling, ASpectrumOfOneToFiveSamplesIsDrawnStraightBetweenThem)
{
    FillTables();
    // 0.5 at 550 nm under D65, CIE 1931 2°: k = 100 / sum(S ybar) = 100 / 10567.258
    // over the 1 nm grid (the 5 nm D65 table by Sprague), X = 0.5 k S(550) xbar(550)
    // with S(550) = 104.046, xbar, ybar, zbar = 0.4334499, 0.9949501, 0.0008750.
    const double X = 0.2133890, Y = 0.4898176, Z = 0.0043077;
    // With one sample there is no neighbour, so the step must not matter; all the supported steps
    // have to give the same result.
    for (int64_t step : {1, 2, 3, 4, 5, 10}) {
        SCOPED_TRACE(step);
        Specimen one;
        one.Type = SpectrumType::Reflective;
        SetRaw(one, 550, step, 1, [](double) { return 0.5; });
        ComputeSpecimen(one, 0, Illuminant(4));
        const Spectrum1nm::Values grid = one.Data1nm.Read();
        EXPECT_EQ(grid[170], 0.5);
        // Together with the 0.5 at index 170 this accounts for all 401 points: a lone sample does
        // not spread to its neighbours.
        EXPECT_EQ(std::count(grid.begin(), grid.end(), 0.0), 400);
        EXPECT_NEAR(one.Xt, X, 1e-6);
        EXPECT_NEAR(one.Yt, Y, 1e-6);
        EXPECT_NEAR(one.Zt, Z, 1e-6);
    }

    struct Case {
        int64_t start, step, count;
        int64_t nm;
        double value;  // on the line between the samples around nm
    };
    const auto f = [](double nm) { return (nm - 500.0) / 100.0; };  // 0.4 at 540, 0.5 at 550 ...
    // With f the samples at 540, 550 and 560 nm are 0.4, 0.5 and 0.6, so 545 nm reads 0.45, while
    // 539 and 561 nm lie outside and stay 0. For 600 nm step 2, the point 607 falls between 1.06
    // and 1.08. At 380 nm f gives -1.2, which becomes 0.
    const Case cases[] = {
        {540, 10, 3, 545, 0.45}, {540, 10, 3, 560, 0.6}, {540, 10, 3, 561, 0.0}, {540, 10, 3, 539, 0.0},
        {600, 2, 5, 607, 1.07},  {600, 3, 2, 602, 1.02}, {600, 4, 4, 610, 1.10}, {600, 5, 5, 619, 1.19},
        {380, 10, 2, 380, -0.0},  // a sample below 0 is raised to 0, as the resampling does
        {770, 5, 3, 780, 2.8},    // the last sample as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + " " + std::to_string(c.step) + " " + std::to_string(c.count) + " at " +
                     std::to_string(c.nm));
        Specimen s;
        SetRaw(s, c.start, c.step, c.count, f);
        s.Init1nmData();
        EXPECT_NEAR(s.Data1nm.Read()[static_cast<std::size_t>(c.nm - 380)], c.value, 1e-12);
    }

    // Three samples 0.2, 0.5, 0.8 at 540, 550, 560 nm: the sums over the straight
    // lines, worked out from the same tables.
    Specimen three;
    three.Type = SpectrumType::Reflective;
    const double v[] = {0.2, 0.5, 0.8};
    // Maps 540, 550 and 560 nm to indices 0, 1 and 2; it fits only this start and step.
    SetRaw(three, 540, 10, 3, [&](double nm) { return v[static_cast<int>(nm - 540) / 10]; });
    ComputeSpecimen(three, 0, Illuminant(4));
    EXPECT_NEAR(three.Xt, 4.783532, 1e-5);
    EXPECT_NEAR(three.Yt, 10.115127, 1e-5);
    EXPECT_NEAR(three.Zt, 0.084373, 1e-5);

    // Any other step still leaves the grid as it was.
    Specimen seven;
    SetRaw(seven, 550, 7, 1, [](double) { return 0.5; });
    seven.Init1nmData();
    const Spectrum1nm::Values grid = seven.Data1nm.Read();
    // The short-spectrum rule does not widen the set of supported steps: a single sample at a 7 nm
    // step leaves even its own wavelength at 0.
    EXPECT_EQ(std::count(grid.begin(), grid.end(), 0.0), 401);
}
