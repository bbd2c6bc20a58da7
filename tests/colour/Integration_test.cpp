/*
 * Checks the functions that turn a spectrum of 401 points, 380 to 780 nm at 1 nm, into XYZ,
 * whiteness and status densities. Some tests compare with published white points, others compare
 * the general, one-pass and side-by-side forms with the single-purpose functions, often to the
 * last bit. TableIlluminant supplies illuminants interpolated from the 5 nm table, while Ramp and
 * constant grids supply spectra. The sums read global tables, so these must be filled first: the
 * Integration fixture does so with SetColorDefaults1, and the tests outside it call FillTables.
 */
#include "colour/ColorModule.h"
#include "colour/Integration.h"
#include "colour/generated/illuminants_5nm.inc"
#include "support/BothBuilds.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Grid = std::vector<double>;

// An illuminant of the 5 nm CIE table on the 1 nm grid at the table scale (published / 100).
Grid TableIlluminant(int column)
{
    // 81 points at 5 nm span 80 intervals, which gives 80 x 5 + 1 = 401 points at 1 nm.
    Grid v(81), out(401);
    for (int i = 0; i < 81; ++i)
        v[i] = ColorData::kIlluminants5nm[i][column] / 100;
    // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns one. A failed interpolation is reported and the caller carries on.
    EXPECT_TRUE(ColorModule::Interpolate5To1nm(v, 380, 780, 5, 81, out));
    return out;
}

// Columns of the 5 nm table, one higher than the codes of the same illuminants in gcillum, where
// D65 is row 4.
constexpr int kColA = 1, kColD65 = 5;

// A smooth wave of about two periods that stays between a - |b| and a + |b|. Ramp(0.5, 0.4) thus
// lies within 0.1 and 0.9, so it stays positive like a real reflectance.
Grid Ramp(double a, double b)
{
    Grid g(401);
    for (int i = 0; i < 401; ++i)
        g[i] = a + b * std::sin(i * 0.031);
    return g;
}

class Integration : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ColorModule::SetColorDefaults1(); }
};

struct XYZ {
    double X, Y, Z;
};

} // namespace

// White points of CIE illuminants, 1 nm summation over 380-780 nm. CIE 15:2004
// Table T.3 (5 nm, 380-780 nm) gives D65 as 95.04, 100, 108.88 (x 0.31272, y 0.32903)
// and 94.81, 100, 107.32 (x 0.31382, y 0.33100); ASTM E308 gives 95.047, 108.883 for
// the 2° observer. Illuminant A: x 0.44757, y 0.40745 and x 0.45117, y 0.40594.
TEST_F(Integration, WhitePointsOfD65AndAAgreeWithCie15)
{
    const Grid d65 = TableIlluminant(kColD65), a = TableIlluminant(kColA);
    // With a reflectance of 1 at each wavelength, the result is the white point of the illuminant
    // itself.
    Grid diffuser(401, 1.0);
    // Observer 0 is the 2° observer and 1 the 10° one. The last row has a wider tolerance for X
    // and Z than the others.
    const struct {
        int observer;
        const Grid* illum;
        double X, Z, tolXZ, x, y;
    } cases[] = {
        {0, &d65, 95.047, 108.883, 0.01, 0.31272, 0.32903},
        {1, &d65, 94.81, 107.32, 0.01, 0.31382, 0.33100},
        {0, &a, 109.85, 35.585, 0.01, 0.44757, 0.40745},
        {1, &a, 111.144, 35.200, 0.02, 0.45117, 0.40594},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.observer);
        double X, Y, Z;
        ColorModule::SpectrumToXYZRefl(c.observer, *c.illum, diffuser, X, Y, Z);
        // Y is normalised by the illuminant's own Y sum, so for the diffuser it must be 100 up to
        // a few units in the last place, whatever the illuminant.
        EXPECT_DOUBLE_EQ(Y, 100.0);
        EXPECT_NEAR(X, c.X, c.tolXZ);
        EXPECT_NEAR(Z, c.Z, c.tolXZ);
        EXPECT_NEAR(X / (X + Y + Z), c.x, 5e-5);
        EXPECT_NEAR(Y / (X + Y + Z), c.y, 5e-5);

        // The same white from the illuminant against itself.
        double Xr, Yr, Zr;
        // The observer comes third here but first in SpectrumToXYZRefl. Sample and reference are
        // the same spectrum, so the result must be the white point found above.
        ColorModule::SpectrumToXYZIllumRel(*c.illum, *c.illum, c.observer, Xr, Yr, Zr);
        EXPECT_NEAR(Xr, X, 1e-9);
        EXPECT_NEAR(Yr, 100.0, 1e-12);
        EXPECT_NEAR(Zr, Z, 1e-9);
    }
}

TEST_F(Integration, IlluminantTableD65GivesTheCie15WhitePoint)
{
    // The fixture only runs SetColorDefaults1; the illuminant table and the perfect diffuser read
    // below need these further calls.
    ColorModule::SetColorDefaults3();
    ColorModule::SetColorDefaults5();
    const double* row = ColorModule::gcillum.row(4);
    // Stops early with a clear message, because an all-zero illuminant would otherwise show up
    // only as NaN results in the comparisons below.
    ASSERT_FALSE(std::all_of(row, row + 401, [](double v) { return v == 0.0; })) << "the illuminant table is empty";
    const std::span<const double> d65(row, 401);
    double X, Y, Z;
    ColorModule::SpectrumToXYZRefl(0, d65, ColorModule::gperfectdiffuser, X, Y, Z);
    EXPECT_NEAR(X, 95.047, 0.01);
    EXPECT_NEAR(Y, 100.0, 1e-12);
    EXPECT_NEAR(Z, 108.883, 0.01);
    ColorModule::SpectrumToXYZRefl(1, d65, ColorModule::gperfectdiffuser, X, Y, Z);
    EXPECT_NEAR(X, 94.81, 0.01);
    EXPECT_NEAR(Z, 107.32, 0.01);
}

TEST_F(Integration, EqualEnergyStimulusIsNearlyAchromatic)
{
    const Grid ones(401, 1.0);
    for (int64_t observer : {0, 1}) {
        double X, Y, Z;
        // Type 2 gets an empty illuminant and must still succeed, so this type may not read that
        // argument.
        ASSERT_TRUE(ColorModule::SpectrumToXYZ(ones, 2, observer, {}, X, Y, Z));
        EXPECT_EQ(Y, 100.0);
        EXPECT_NEAR(X, 100.0, 0.02);
        EXPECT_NEAR(Z, 100.0, 0.02);
    }
}

TEST_F(Integration, SpectrumToXYZMatchesTheDedicatedFormsBitForBit)
{
    const Grid s = Ramp(0.5, 0.4), d65 = TableIlluminant(kColD65), ones(401, 1.0);
    for (int64_t observer : {0, 1}) {
        SCOPED_TRACE(observer);
        XYZ abs, refl, eq, t;
        ColorModule::SpectrumToXYZIllumAbs(s, observer, abs.X, abs.Y, abs.Z);
        ColorModule::SpectrumToXYZRefl(observer, d65, s, refl.X, refl.Y, refl.Z);
        ColorModule::SpectrumToXYZRefl(observer, ones, s, eq.X, eq.Y, eq.Z);
        // Types 0 and 1 share the absolute form, 2 is reflectance under equal energy, and 3 and 4
        // are reflectance under the given illuminant.
        const struct { int64_t type; XYZ expect; } cases[] = {
            {0, abs}, {1, abs}, {2, eq}, {3, refl}, {4, refl}};
        for (const auto& c : cases) {
            // D65 is passed for each type, yet the expected values of types 0 to 2 were computed
            // without it, so those types must ignore it.
            ASSERT_TRUE(ColorModule::SpectrumToXYZ(s, c.type, observer, d65, t.X, t.Y, t.Z)) << c.type;
            EXPECT_EQ(t.X, c.expect.X) << c.type;
            EXPECT_EQ(t.Y, c.expect.Y) << c.type;
            EXPECT_EQ(t.Z, c.expect.Z) << c.type;
        }
    }
}

TEST_F(Integration, UnknownSpectrumTypeGivesZerosAndFailureWithoutReadingArrays)
{
    for (int64_t type : {5, -1, 100}) {
        // Starting from 7 shows that the zeros are written by the call. The empty spans show that
        // the type is checked before any length, since a short array would throw.
        double X = 7, Y = 7, Z = 7;
        EXPECT_FALSE(ColorModule::SpectrumToXYZ({}, type, 0, {}, X, Y, Z)) << type;
        EXPECT_EQ(X, 0.0);
        EXPECT_EQ(Y, 0.0);
        EXPECT_EQ(Z, 0.0);
    }
}

TEST_F(Integration, AbsoluteAndRelativeScales)
{
    const Grid ones(401, 1.0), s = Ramp(2.0, 1.5), r = Ramp(1.0, -0.6);
    // The start value is 0.0 because accumulate sums in the type of that argument; an integer 0
    // would cut off the fraction at each step.
    const double sumY31 = std::accumulate(ColorModule::gy31.begin(), ColorModule::gy31.end(), 0.0);
    double X, Y, Z;
    ColorModule::SpectrumToXYZIllumAbs(ones, 0, X, Y, Z);
    // A constant spectrum of 1 leaves only the factor times the matching function sum: 683.002 x
    // 106.8564263 is about 72983.15.
    EXPECT_NEAR(Y, 683.002 * sumY31, 1e-9);
    EXPECT_NEAR(Y, 683.002 * 106.8564263, 1e-4);  // CMF sum over 380-780 nm

    Grid s2(s);
    for (double& v : s2)
        v *= 2;
    XYZ a, b, ref, rel;
    ColorModule::SpectrumToXYZIllumAbs(s, 1, a.X, a.Y, a.Z);
    ColorModule::SpectrumToXYZIllumAbs(s2, 1, b.X, b.Y, b.Z);
    // Doubling changes only the exponent of a Double, so each product and sum doubles without new
    // rounding and exact equality is right.
    EXPECT_EQ(b.X, 2 * a.X);
    EXPECT_EQ(b.Y, 2 * a.Y);
    EXPECT_EQ(b.Z, 2 * a.Z);

    ColorModule::SpectrumToXYZIllumAbs(r, 1, ref.X, ref.Y, ref.Z);
    ColorModule::SpectrumToXYZIllumRel(s, r, 1, rel.X, rel.Y, rel.Z);
    // X, Y and Z are all divided by the Y of the reference, and the factor 683.002 cancels. The
    // tolerance is relative because the two ways of computing round differently.
    EXPECT_NEAR(rel.X, 100 * a.X / ref.Y, 1e-10 * rel.X);
    EXPECT_NEAR(rel.Y, 100 * a.Y / ref.Y, 1e-10 * rel.Y);
    EXPECT_NEAR(rel.Z, 100 * a.Z / ref.Y, 1e-10 * rel.Z);
}

TEST_F(Integration, IlluminantScaleCancelsAndOnlyObserverZeroIsTwoDegree)
{
    const Grid s = Ramp(0.4, 0.3), d65 = TableIlluminant(kColD65);
    Grid d65x4(d65), d65x3(d65);
    for (double& v : d65x4)
        v *= 4;
    for (double& v : d65x3)
        v *= 3;
    XYZ a, b, c;
    ColorModule::SpectrumToXYZRefl(0, d65, s, a.X, a.Y, a.Z);
    ColorModule::SpectrumToXYZRefl(0, d65x4, s, b.X, b.Y, b.Z);
    ColorModule::SpectrumToXYZRefl(0, d65x3, s, c.X, c.Y, c.Z);
    // A factor of 4 is a power of two and cancels without a trace, while a factor of 3 rounds in
    // each point, so that case is only compared within 1e-12 of the value.
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Z, b.Z);
    EXPECT_NEAR(a.X, c.X, 1e-12 * a.X);
    EXPECT_NEAR(a.Z, c.Z, 1e-12 * a.Z);

    XYZ o1, o;
    ColorModule::SpectrumToXYZRefl(1, d65, s, o1.X, o1.Y, o1.Z);
    EXPECT_NE(o1.X, a.X);
    // Each value other than 0 selects the same matching functions as observer 1, including
    // negative and large ones; none of them is rejected.
    for (int64_t observer : {2, -1, 1000}) {
        ColorModule::SpectrumToXYZRefl(observer, d65, s, o.X, o.Y, o.Z);
        EXPECT_EQ(o.X, o1.X) << observer;
        EXPECT_EQ(o.Y, o1.Y) << observer;
        EXPECT_EQ(o.Z, o1.Z) << observer;
    }
}

TEST_F(Integration, ShortArraysThrowAndLeaveTheOutputsLongerArraysUseTheFirst401)
{
    const Grid shortOne(400, 1.0), ones(401, 1.0), d65 = TableIlluminant(kColD65);
    // Three distinct markers, checked after all the throwing calls, show that the lengths are
    // tested before any output is written.
    double X = -1, Y = -2, Z = -3;
    EXPECT_THROW(ColorModule::SpectrumToXYZRefl(0, d65, shortOne, X, Y, Z), std::out_of_range);
    EXPECT_THROW(ColorModule::SpectrumToXYZRefl(0, shortOne, ones, X, Y, Z), std::out_of_range);
    EXPECT_THROW(ColorModule::SpectrumToXYZIllumAbs(shortOne, 0, X, Y, Z), std::out_of_range);
    EXPECT_THROW(ColorModule::SpectrumToXYZIllumRel(ones, shortOne, 0, X, Y, Z), std::out_of_range);
    // Type 3 reads the illuminant, so a short one must throw here even though the spectrum has its
    // full length.
    EXPECT_THROW(ColorModule::SpectrumToXYZ(ones, 3, 0, shortOne, X, Y, Z), std::out_of_range);
    EXPECT_EQ(X, -1);
    EXPECT_EQ(Y, -2);
    EXPECT_EQ(Z, -3);

    Grid longer = Ramp(0.5, 0.2), longD65(d65);
    // Copied before the resize, so it keeps exactly the 401 points that the longer array starts
    // with.
    const Grid exact(longer);
    // The appended values are far larger than the real ones, so reading even one point past index
    // 400 would change the sums visibly.
    longer.resize(3001, 50.0);
    longD65.resize(500, 1e6);
    XYZ a, b;
    ColorModule::SpectrumToXYZRefl(0, d65, exact, a.X, a.Y, a.Z);
    ColorModule::SpectrumToXYZRefl(0, longD65, longer, b.X, b.Y, b.Z);
    EXPECT_EQ(a.X, b.X);
    EXPECT_EQ(a.Y, b.Y);
    EXPECT_EQ(a.Z, b.Z);
}

TEST_F(Integration, ZeroIlluminantGivesNotANumber)
{
    const Grid zeros(401, 0.0), ones(401, 1.0);
    double X, Y, Z;
    // The normalising Y sum is zero, so the results come from 0 / 0. The function neither throws
    // nor replaces them with zeros, and callers must expect NaN.
    ColorModule::SpectrumToXYZRefl(0, zeros, ones, X, Y, Z);
    EXPECT_TRUE(std::isnan(X) && std::isnan(Y) && std::isnan(Z));
}

// The one-pass sums give each value exactly as its own function does, for
// visible parts that begin late, end early, hold one point or fill the grid,
// and refuse a part with no point on the grid.
TEST(ReflectiveColorimetry, EveryValueEqualsItsOwnFunctionBitForBit)
{
    FillTables();
    Grid spectrum(401);
    // The squared index makes the wave oscillate faster towards long wavelengths, with values
    // between 0.05 and 0.95, so neighbouring points differ and a shifted index would change the
    // results.
    for (int i = 0; i < 401; ++i)
        spectrum[i] = 0.05 + 0.9 * std::fabs(std::sin(0.017 * i * i + 0.3));
    const struct {
        int64_t start, end;
    } parts[] = {{380, 780}, {380, 730}, {400, 700}, {555, 555}, {381, 779}, {700, 780}};
    for (int64_t observer : {0, 1}) {
        // The weights depend only on observer and illuminant, so one set serves all the visible
        // parts below.
        ColorModule::IlluminantWeights w;
        ColorModule::MakeIlluminantWeights(observer, TableIlluminant(kColA), w);
        for (const auto& p : parts) {
            SCOPED_TRACE(std::to_string(observer) + " " + std::to_string(p.start) + ".." + std::to_string(p.end));
            ColorModule::ReflectiveValues v;
            ASSERT_TRUE(ColorModule::ReflectiveColorimetry(w, spectrum, p.start, p.end, v));
            double X, Y, Z, W, T;
            // Neither this call nor CIEWTI takes the visible part, so XYZ, W and T cover the whole
            // grid for each part. Only SNI and the densities depend on start and end.
            ColorModule::SpectrumToXYZRefl(observer, TableIlluminant(kColA), spectrum, X, Y, Z);
            // Comparing the bits is stricter than comparing Doubles: it tells 0.0 from -0.0 and
            // lets a NaN match an identical NaN.
            EXPECT_EQ(std::bit_cast<uint64_t>(v.X), std::bit_cast<uint64_t>(X));
            EXPECT_EQ(std::bit_cast<uint64_t>(v.Y), std::bit_cast<uint64_t>(Y));
            EXPECT_EQ(std::bit_cast<uint64_t>(v.Z), std::bit_cast<uint64_t>(Z));
            EXPECT_EQ(v.WhitenessValid, ColorModule::CIEWTI(observer, spectrum, W, T));
            // W and T are compared even when the whiteness is not valid, so both paths must leave
            // the same numbers in that case too.
            EXPECT_EQ(std::bit_cast<uint64_t>(v.W), std::bit_cast<uint64_t>(W));
            EXPECT_EQ(std::bit_cast<uint64_t>(v.T), std::bit_cast<uint64_t>(T));
            const double sni = ColorModule::SpectrumToSNI(spectrum, p.start, p.end, 1);
            EXPECT_EQ(std::bit_cast<uint64_t>(v.SNI), std::bit_cast<uint64_t>(sni));
            double sum = 0;
            // Added in index order, because floating-point sums depend on the order and the bits
            // must match.
            for (double x : spectrum)
                sum += x;
            EXPECT_EQ(std::bit_cast<uint64_t>(v.Sum), std::bit_cast<uint64_t>(sum));
            using Status = void (*)(std::span<const double>, int64_t, int64_t, int64_t, double&, double&, double&);
            // The order here fixes the first index of Densities: A, E, I, M, T, V are 0 to 5. The
            // second index is the position of the three outputs.
            const Status statuses[6] = {ColorModule::SpectrumtoStatusA, ColorModule::SpectrumtoStatusE,
                                        ColorModule::SpectrumtoStatusI, ColorModule::SpectrumtoStatusM,
                                        ColorModule::SpectrumtoStatusT, ColorModule::SpectrumtoStatusV};
            for (int t = 0; t < 6; ++t) {
                double d[3];
                statuses[t](spectrum, p.start, p.end, 1, d[0], d[1], d[2]);
                for (int r = 0; r < 3; ++r)
                    EXPECT_EQ(std::bit_cast<uint64_t>(v.Densities[t][r]), std::bit_cast<uint64_t>(d[r])) << t << r;
            }
        }
        ColorModule::ReflectiveValues none;
        // The first part begins past the last grid point at 780 nm, and the second ends before it
        // starts. Both are refused by returning false and not by throwing.
        EXPECT_FALSE(ColorModule::ReflectiveColorimetry(w, spectrum, 781, 790, none));
        EXPECT_FALSE(ColorModule::ReflectiveColorimetry(w, spectrum, 500, 499, none));
    }
}

// The one-pass sums against published values, not only against the other
// functions: the perfect diffuser under A is A's white point (CIE 15:2004,
// as in WhitePointsOfD65AndAAgreeWithCie15), and a uniform tenth reflectance
// has a density of 1 in every status response (D = -log10 R).
TEST(ReflectiveColorimetry, TheDiffuserGivesTheWhitePointAndATenthADensityOfOne)
{
    FillTables();
    const struct {
        int64_t observer;
        double X, Z, tol;
    } cases[] = {{0, 109.85, 35.585, 0.01}, {1, 111.144, 35.200, 0.02}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.observer);
        ColorModule::IlluminantWeights w;
        ColorModule::MakeIlluminantWeights(c.observer, TableIlluminant(kColA), w);
        ColorModule::ReflectiveValues white, tenth;
        ASSERT_TRUE(ColorModule::ReflectiveColorimetry(w, Grid(401, 1.0), 380, 780, white));
        EXPECT_NEAR(white.X, c.X, c.tol);
        EXPECT_NEAR(white.Y, 100.0, 1e-9);
        EXPECT_NEAR(white.Z, c.Z, c.tol);
        ASSERT_TRUE(ColorModule::ReflectiveColorimetry(w, Grid(401, 0.1), 380, 780, tenth));
        EXPECT_NEAR(tenth.Y, 10.0, 1e-9);
        // A row sum that is off by 0.04 % shifts the density by about 0.0004 / 2.3026, or 1.7e-4,
        // which is just inside the tolerance of 2e-4.
        for (int t = 0; t < 6; ++t)
            for (int r = 0; r < 3; ++r)
                EXPECT_NEAR(tenth.Densities[t][r], 1.0, 2e-4) << t << r;  // rows sum to 100 within 0.04 %
    }
}

// The rendering samples summed side by side, as the colour rendering and TM-30
// sum them: every sample's six values the same to the bit as summed alone, in
// each of the processor's builds and the plain one, for whole and part groups
// of eight.
TEST(SamplesToXYZRefl, EachSampleEqualsItsOwnSumBitForBit)
{
    FillTables();
    // Two different observers and illuminants, so that a mix-up between the first and second half
    // of a result cannot go unnoticed.
    ColorModule::ReflWeights a, b;
    ColorModule::MakeReflWeights(0, TableIlluminant(kColA), a);
    ColorModule::MakeReflWeights(1, TableIlluminant(kColD65), b);
    // The counts cover groups of eight with and without a rest: 99 is 12 x 8 + 3, 13 is 8 + 5, 14
    // is 8 + 6, 8 is one whole group and 1 is only a rest.
    const struct {
        const Array2D<double>& rows;
        const ColorModule::SampleColumns& columns;
        std::size_t count;
    } tables[] = {{ColorModule::gtc, ColorModule::gtcColumns, 99},
                  {ColorModule::gtc, ColorModule::gtcColumns, 13},
                  {ColorModule::gcrisample, ColorModule::gcrisampleColumns, 14},
                  {ColorModule::gcrisample, ColorModule::gcrisampleColumns, 8},
                  {ColorModule::gcrisample, ColorModule::gcrisampleColumns, 1}};
    for (const auto& t : tables) {
        const auto builds = EveryBuild([&] {
            // The size of out decides how many samples are summed, which is how the same table can
            // be run with fewer samples than it holds.
            std::vector<ColorModule::XYZPair> out(t.count);
            ColorModule::SamplesToXYZRefl(a, b, t.columns, out);
            return out;
        });
        for (std::size_t s = 0; s < t.count; ++s) {
            SCOPED_TRACE(std::to_string(t.count) + " samples, sample " + std::to_string(s));
            // Filled in the order Xa, Ya, Za, Xb, Yb, Zb, the same order as the values array that
            // it is compared with.
            double alone[6];
            ColorModule::SpectrumToXYZRefl(a, b, std::span<const double>(t.rows.row(s), 401), alone[0], alone[1],
                                           alone[2], alone[3], alone[4], alone[5]);
            for (const auto& build : builds) {
                const ColorModule::XYZPair& got = build[s];
                const double values[6] = {got.Xa, got.Ya, got.Za, got.Xb, got.Yb, got.Zb};
                for (int k = 0; k < 6; ++k)
                    EXPECT_EQ(std::bit_cast<uint64_t>(values[k]), std::bit_cast<uint64_t>(alone[k])) << k;
            }
        }
    }
    // More samples than the table holds are refused before anything is summed.
    std::vector<ColorModule::XYZPair> tooMany(15);
    EXPECT_THROW(ColorModule::SamplesToXYZRefl(a, b, ColorModule::gcrisampleColumns, tooMany), std::out_of_range);
}
