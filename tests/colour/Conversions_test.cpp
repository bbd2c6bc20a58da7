#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <random>
#include <tuple>
#include <utility>
#include <vector>

// A namespace of its own: in a batch of files the using reaches no other.
namespace ConversionsTests {
using namespace ColorModule;

namespace {
constexpr double kD65X = 95.047, kD65Y = 100.0, kD65Z = 108.883;
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

TEST(Conversions, SrgbRedMatchesPublishedLabAndLuv)
{
    // sRGB red primary under D65 (IEC 61966-2-1 matrix column); published CIELAB
    // 53.2408, 80.0925, 67.2032 and CIELUV 53.2408, 175.0151, 37.7564.
    double L, a, b, u, v, C, h, s;
    XYZtoLab(41.2456, 21.2673, 1.9334, kD65X, kD65Y, kD65Z, L, a, b);
    EXPECT_NEAR(L, 53.2408, 1e-4);
    EXPECT_NEAR(a, 80.0925, 1e-3);
    EXPECT_NEAR(b, 67.2032, 1e-3);
    XYZtoLuv(41.2456, 21.2673, 1.9334, kD65X, kD65Y, kD65Z, L, u, v);
    EXPECT_NEAR(L, 53.2408, 1e-4);
    EXPECT_NEAR(u, 175.0151, 1e-3);
    EXPECT_NEAR(v, 37.7564, 1e-3);
    LuvtoChs(L, u, v, C, h, s);
    EXPECT_NEAR(C, std::hypot(175.0151, 37.7564), 1e-3);
    EXPECT_NEAR(h, std::atan2(37.7564, 175.0151) * 180.0 / M_PI, 1e-4);
    EXPECT_NEAR(s, C / L, 1e-12);
}

TEST(Conversions, XyzEdgeCases)
{
    struct Case {
        const char* what;
        double X, Y, Z;
        double L, a, b, u, v, up, vp, x, y;
    };
    const double t = 216.0 / 24389.0;
    const Case cases[] = {
        {"black", 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
        {"the white itself", kD65X, kD65Y, kD65Z, 100, 0, 0, 0, 0, 0.197839, 0.468336, 0.312727, 0.329023},
        // At (6/29)^3 both branches give 6/29, so L* = 116·6/29 − 16 = 8.
        {"threshold ratio", t * kD65X, t * kD65Y, t * kD65Z, 8, 0, 0, 0, 0, 0.197839, 0.468336, 0.312727, 0.329023},
        // Negative Y takes the linear branch: L* = 116·(841/108·(−0.01)) = −9.0330.
        {"negative Y", 0, -1, 0, -116 * 841.0 / 108 * 0.01, 500 * 841.0 / 108 * 0.01, -200 * 841.0 / 108 * 0.01, 0, 0,
         0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double L, a, b, u, v, up, vp, x, y;
        XYZtoLab(c.X, c.Y, c.Z, kD65X, kD65Y, kD65Z, L, a, b);
        EXPECT_NEAR(L, c.L, 1e-5);
        EXPECT_NEAR(a, c.a, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
        XYZtoLuv(c.X, c.Y, c.Z, kD65X, kD65Y, kD65Z, L, u, v);
        EXPECT_NEAR(L, c.L, 1e-5);
        EXPECT_NEAR(u, c.u, 1e-9);
        EXPECT_NEAR(v, c.v, 1e-9);
        XYZtoLuvprime(c.X, c.Y, c.Z, kD65X, kD65Y, kD65Z, L, up, vp);
        EXPECT_NEAR(up, c.up, 1e-6);
        EXPECT_NEAR(vp, c.vp, 1e-6);
        XYZtoxy(c.X, c.Y, c.Z, x, y);
        EXPECT_NEAR(x, c.x, 1e-6);
        EXPECT_NEAR(y, c.y, 1e-6);
    }
    double L, a, b;
    XYZtoLab(0, 0, 0, kD65X, kD65Y, kD65Z, L, a, b);
    EXPECT_EQ(L, 0.0); // exactly: 116·4/29 − 16
}

TEST(Conversions, HueQuadrantsAndAchromaticColours)
{
    struct Case {
        double p, q, C, h;
    };
    const Case cases[] = {
        {0, 0, 0, 0},
        {5e-7, -5e-7, std::sqrt(5e-13), 0},
        {3, 0, 3, 0},
        {0, 2, 2, 90},
        {-1, 0, 1, 180},
        {0, -2, 2, 270},
        {1, 1, std::sqrt(2.0), 45},
        {-1, 1, std::sqrt(2.0), 135},
        {-1, -1, std::sqrt(2.0), 225},
        {1, -1, std::sqrt(2.0), 315},
        {1, -1e-17, 1, 0}, // rounds to 360 and wraps to 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p << ", " << c.q);
        double C, h, Cuv, huv, suv;
        abtoCh(c.p, c.q, C, h);
        EXPECT_NEAR(C, c.C, 1e-12);
        EXPECT_NEAR(h, c.h, 1e-9);
        EXPECT_LT(h, 360.0);
        LuvtoChs(50, c.p, c.q, Cuv, huv, suv);
        EXPECT_NEAR(huv, c.h, 1e-8);
        EXPECT_LT(huv, 360.0);
    }
    double C, h, s;
    LuvtoChs(0, 30, 40, C, h, s);
    EXPECT_EQ(C, 50.0);
    EXPECT_EQ(s, 0.0);
    LuvtoChs(-5, 30, 40, C, h, s);
    EXPECT_EQ(s, 0.0);
}

TEST(Conversions, UvPrimeFromChromaticity)
{
    double u, v;
    xytouv(0.3127, 0.3290, u, v);
    EXPECT_NEAR(u, 0.197830, 1e-6);
    EXPECT_NEAR(v, 0.468320, 1e-6);
    EXPECT_NEAR(v / 1.5, 0.312213, 1e-6);
}

TEST(Conversions, PopulationStandardDeviation)
{
    const std::vector<double> values{1, 2, 3, 4};
    EXPECT_NEAR(StandardDeviation(values, 4), std::sqrt(1.25), 1e-12);
    EXPECT_NEAR(StandardDeviation(values, 2), 0.5, 1e-12);
    EXPECT_EQ(StandardDeviation(values, 1), 0.0);
    EXPECT_TRUE(std::isnan(StandardDeviation(values, 0)));
    EXPECT_THROW(StandardDeviation(values, 5), std::out_of_range);
}

TEST(Intercept, CrossingParallelAndDegenerateLines)
{
    double t = 7, s = 7;
    ASSERT_TRUE(Intercept(0, 0, 2, 2, 0, 2, 2, 0, t, s));
    EXPECT_DOUBLE_EQ(t, 0.5);
    EXPECT_DOUBLE_EQ(s, 0.5);
    s = 7;
    EXPECT_FALSE(Intercept(0, 0, 1, 1, 0, 1, 1, 2, t, s));
    EXPECT_EQ(t, 0.0);
    EXPECT_EQ(s, 7.0);
    EXPECT_FALSE(Intercept(0, 0, 1, 1, 0.5, 0.2, 0.5, 0.2, t, s)); // zero-length segment
    EXPECT_FALSE(Intercept(kNaN, 0, 1, 1, 0, 1, 1, 0, t, s));
}

// Dominant wavelength on the real spectrum loci of both observers.
class DominantWavelength : public testing::Test {
protected:
    void SetUp() override
    {
        SetColorDefaults1();
        ASSERT_NEAR(gslx31[0], 0.17411, 1e-9) << "CIE 1931 locus not filled";
        ASSERT_NEAR(gslx64[140], 0.12524, 1e-9) << "CIE 1964 locus not filled";
        saved_ = CIEObserver;
    }
    void TearDown() override { CIEObserver = saved_; }
    int64_t saved_ = 0;
};

TEST_F(DominantWavelength, EdgeCases)
{
    struct Case {
        const char* what;
        double x, y;
        int64_t observer;
        double wavelength; // NaN: only the range check below
        double purity;     // NaN: only the range check below
        double wlLow, wlHigh, purityLow, purityHigh;
    };
    const double mx = (0.17411 + 0.73469) / 2, my = (0.00496 + 0.26531) / 2; // purple-line midpoint
    double xw, yw;
    XYZtoxy(kD65X, kD65Y, kD65Z, xw, yw);
    const Case cases[] = {
        {"sample at the white", xw, yw, 0, 0, 0, 0, 0, 0, 0},
        {"1931 locus point at 520 nm", gslx31[140], gsly31[140], 0, 520, 1, 0, 0, 0, 0},
        {"1964 locus point at 520 nm, 10° colorimetry", gslx64[140], gsly64[140], 1, 520, 1, 0, 0, 0, 0},
        {"1931 red end: nothing above 699 nm", 0.73469, 0.26531, 0, 699, 1, 0, 0, 0, 0},
        {"purple-line midpoint", mx, my, 0, kNaN, 1, -780, -380, 0, 0},
        {"inside the purple region", (mx + xw) / 2, (my + yw) / 2, 0, kNaN, 0.5, -780, -380, 0, 0},
        {"beyond the purple line", mx + (mx - xw) * 0.2, my + (my - yw) * 0.2, 0, kNaN, 1.2, -780, -380, 0, 0},
        {"black (x = y = 0)", 0, 0, 0, kNaN, kNaN, 380, 780, 1.0001, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double wl = -1, pe = -1;
        xytoDomNmPurity(c.x, c.y, kD65X, kD65Y, kD65Z, c.observer, wl, pe);
        if (std::isnan(c.wavelength)) {
            EXPECT_GT(wl, c.wlLow);
            EXPECT_LT(wl, c.wlHigh);
        } else {
            EXPECT_NEAR(wl, c.wavelength, 1e-6);
        }
        if (std::isnan(c.purity)) {
            EXPECT_GT(pe, c.purityLow);
            EXPECT_LT(pe, c.purityHigh);
        } else {
            EXPECT_NEAR(pe, c.purity, 1e-6);
        }
    }
}

TEST_F(DominantWavelength, TenDegreeColorimetryUsesTheTenDegreeLocus)
{
    // The 1964 locus point at 520 nm lies off the 1931 locus: measured against the
    // 1931 locus it would read as another wavelength with a purity below 1.
    double wl31, pe31, wl64, pe64;
    xytoDomNmPurity(gslx64[140], gsly64[140], kD65X, kD65Y, kD65Z, 0, wl31, pe31);
    xytoDomNmPurity(gslx64[140], gsly64[140], kD65X, kD65Y, kD65Z, 1, wl64, pe64);
    EXPECT_NEAR(wl64, 520, 1e-6);
    EXPECT_NEAR(pe64, 1, 1e-6);
    EXPECT_GT(std::fabs(wl31 - 520), 1.0);

    // The five-argument form follows CIEObserver.
    double wl, pe;
    CIEObserver = 1;
    xytoDomNmPurity(gslx64[140], gsly64[140], kD65X, kD65Y, kD65Z, wl, pe);
    EXPECT_EQ(wl, wl64);
    EXPECT_EQ(pe, pe64);
    CIEObserver = 0;
    xytoDomNmPurity(gslx64[140], gsly64[140], kD65X, kD65Y, kD65Z, wl, pe);
    EXPECT_EQ(wl, wl31);
}

TEST_F(DominantWavelength, NoCrossingReportsNoWavelengthAndNoPurity)
{
    struct Case {
        const char* what;
        double x, y, Xn, Yn, Zn;
    };
    const Case cases[] = {
        // White at (0.9, 0.9): the line x + y = 1.8 misses the locus and the purple line.
        {"white outside the diagram", 0.95, 0.85, 0.9, 0.9, -0.8},
        {"white summing to zero", 0.3, 0.3, 1, 1, -2},
        {"sample not a number", kNaN, 0.3, kD65X, kD65Y, kD65Z},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        double wl = -1, pe = -1;
        xytoDomNmPurity(c.x, c.y, c.Xn, c.Yn, c.Zn, 0, wl, pe);
        EXPECT_EQ(wl, 0.0);
        EXPECT_EQ(pe, 0.0);
    }
}

namespace {

// The plain search: every locus segment intersected, the last crossing kept.
void EverySegment(double x, double y, double Xn, double Yn, double Zn, int64_t observer, double& wavelength,
                  double& purity)
{
    const std::vector<double>& lx = observer == 0 ? gslx31 : gslx64;
    const std::vector<double>& ly = observer == 0 ? gsly31 : gsly64;
    const double sw = (Xn + Yn) + Zn;
    const double xw = Xn / sw, yw = Yn / sw;
    const int last = static_cast<int>(lx.size()) - 1;
    wavelength = purity = 0.0;
    double bx = 0, by = 0, t = 0, s = 0;
    bool found = false;
    for (int i = 0; i < last; ++i)
        if (Intercept(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s) && t >= 0.0 && s >= 0.0 && s <= 1.0) {
            wavelength = (380 + i) + s;
            bx = lx[i] + s * (lx[i + 1] - lx[i]);
            by = ly[i] + s * (ly[i + 1] - ly[i]);
            found = true;
        }
    if (!found)
        for (int i = 0; i < last; ++i)
            if (Intercept(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s) && t < 0.0 && s >= 0.0
                && s <= 1.0) {
                wavelength = -((380 + i) + s);
                double tp = 0, sp = 0;
                Intercept(xw, yw, x, y, lx[0], ly[0], lx[last], ly[last], tp, sp);
                bx = lx[0] + sp * (lx[last] - lx[0]);
                by = ly[0] + sp * (ly[last] - ly[0]);
                found = true;
            }
    if (found)
        purity = std::sqrt(((x - xw) * (x - xw) + (y - yw) * (y - yw)) / ((bx - xw) * (bx - xw) + (by - yw) * (by - yw)));
}

// Whether xytoDomNmPurity gives EverySegment's bits; the first few that do not are reported.
bool SameAsEverySegment(double x, double y, double Xn, double Yn, double Zn, int64_t observer, int& differing)
{
    double wl = -1, pe = -1, wlAll = -2, peAll = -2;
    xytoDomNmPurity(x, y, Xn, Yn, Zn, observer, wl, pe);
    EverySegment(x, y, Xn, Yn, Zn, observer, wlAll, peAll);
    const bool same = std::bit_cast<uint64_t>(wl) == std::bit_cast<uint64_t>(wlAll)
                      && std::bit_cast<uint64_t>(pe) == std::bit_cast<uint64_t>(peAll);
    if (!same && ++differing <= 5)
        ADD_FAILURE() << std::setprecision(17) << "x " << x << " y " << y << " white " << Xn << ", " << Yn << ", "
                      << Zn << " observer " << observer << ": " << wl << ", " << pe << " against " << wlAll << ", "
                      << peAll;
    return same;
}

} // namespace

// The narrowed search finds what intersecting every segment finds, to the bit:
// chromaticities across and beyond the diagram, on and just off the locus
// points (where a line passes through a point or runs along a segment), the
// white itself, under both observers and several whites.
TEST_F(DominantWavelength, NarrowedSearchFindsWhatEverySegmentGives)
{
    struct White {
        double X, Y, Z;
    };
    const White whites[] = {{kD65X, kD65Y, kD65Z}, {96.422, 100.0, 82.521}, {109.85, 100.0, 35.585}, {1, 1, 1}};
    std::vector<std::pair<double, double>> points;
    for (int i = -20; i <= 100; ++i)
        for (int j = -20; j <= 100; ++j)
            points.emplace_back(i * 0.01 + 0.0005, j * 0.01 - 0.0003);
    for (int observer = 0; observer < 2; ++observer) {
        const std::vector<double>& lx = observer == 0 ? gslx31 : gslx64;
        const std::vector<double>& ly = observer == 0 ? gsly31 : gsly64;
        for (std::size_t k = 0; k < lx.size(); k += 3) {
            points.emplace_back(lx[k], ly[k]);
            points.emplace_back(std::nextafter(lx[k], 1.0), ly[k]);
            points.emplace_back(0.5 * (lx[k] + lx[std::min(k + 1, lx.size() - 1)]),
                                0.5 * (ly[k] + ly[std::min(k + 1, ly.size() - 1)]));
        }
    }
    points.emplace_back(1e120, 3.0);
    int differing = 0;
    for (const White& w : whites) {
        const double sw = w.X + w.Y + w.Z;
        points.emplace_back(w.X / sw, w.Y / sw);
        for (int observer = 0; observer < 2; ++observer)
            for (const auto& [x, y] : points)
                SameAsEverySegment(x, y, w.X, w.Y, w.Z, observer, differing);
    }
    EXPECT_EQ(differing, 0);
}

// The same, for chromaticities chosen to catch a segment left out: random ones
// across and far beyond the diagram; ones on the line from the white through
// each locus point (so through a segment's end) and through the purple line's
// ends, just short of and just past them; ones a hair off the locus points and
// the purple line; ones a tiny step from the white. Whites include ones near
// the locus, on a locus point, on a segment, on the purple line, outside the
// diagram and of huge magnitude. Each white is met many times in a row, as a
// document's specimens meet theirs.
TEST_F(DominantWavelength, AdversarialChromaticitiesFindWhatEverySegmentGives)
{
    std::mt19937_64 random(106);
    std::uniform_real_distribution<double> wide(-0.5, 1.5), unit(0.0, 1.0);
    const auto tinyStep = [&] { return std::ldexp(unit(random) - 0.5, -static_cast<int>(unit(random) * 60)); };
    int differing = 0;
    for (int observer = 0; observer < 2; ++observer) {
        const std::vector<double>& lx = observer == 0 ? gslx31 : gslx64;
        const std::vector<double>& ly = observer == 0 ? gsly31 : gsly64;
        const std::size_t last = lx.size() - 1;
        // Whites as chromaticities, turned into X, Y, Z with Y = 1 below.
        std::vector<std::pair<double, double>> whites = {
            {0.31272, 0.32903}, {0.34567, 0.35850}, {0.44757, 0.40745}, {1.0 / 3, 1.0 / 3},  // D65, D50, A, E
            {0.18, 0.05},        {0.70, 0.28},        {0.08, 0.80},        {0.25, 0.70},       // near the locus
            {0.5 * (lx[0] + lx[last]), 0.5 * (ly[0] + ly[last])},                          // on the purple line
            {0.5 * (lx[200] + lx[201]), 0.5 * (ly[200] + ly[201])},                        // on a segment
            {lx[150], ly[150]}, {lx[last], ly[last]}, {lx[0], ly[0]},                      // on locus points
            {0.9, 0.9}, {-0.3, 0.2}, {0.2, 1.4},                                           // outside the diagram
        };
        for (const auto& [wx, wy] : whites) {
            const double Xn = wx / wy, Yn = 1.0, Zn = (1.0 - wx - wy) / wy;
            const double sw = (Xn + Yn) + Zn;
            const double xw = Xn / sw, yw = Yn / sw;
            std::vector<std::pair<double, double>> points;
            for (int k = 0; k < 3000; ++k)
                points.emplace_back(wide(random), wide(random));
            for (int k = 0; k < 200; ++k)
                points.emplace_back(wide(random) * 1e3, wide(random) * 1e-3);
            for (std::size_t i = 0; i <= last + 2; ++i) {
                // Locus point i, then the purple line's ends again as seen along the purple line.
                const double px = i <= last ? lx[i] : lx[(i - last - 1) * last] + 1e-9 * (lx[last] - lx[0]);
                const double py = i <= last ? ly[i] : ly[(i - last - 1) * last] + 1e-9 * (ly[last] - ly[0]);
                for (double f : {0.5, 1.0 - 1e-15, 1.0, 1.0 + 1e-15, 3.0, -0.7})
                    points.emplace_back(xw + f * (px - xw), yw + f * (py - yw));
                points.emplace_back(px + tinyStep(), py + tinyStep());
                points.emplace_back(std::nextafter(px, -1.0), std::nextafter(py, 2.0));
            }
            for (int k = 0; k < 200; ++k) {
                const double f = unit(random);
                points.emplace_back(lx[0] + f * (lx[last] - lx[0]) + tinyStep(), ly[0] + f * (ly[last] - ly[0]));
            }
            for (int e : {-1070, -1000, -400, -300, -200, -100, -60, -30, -15, -5})
                for (int k = 0; k < 8; ++k)
                    points.emplace_back(xw + std::ldexp(unit(random) - 0.5, e), yw + std::ldexp(unit(random) - 0.5, e));
            points.emplace_back(xw, yw);
            points.emplace_back(std::nextafter(xw, 2.0), yw);
            for (double v : {kNaN, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                             1e300, -1e300, 1e101, 1e99})
                points.insert(points.end(), {{v, 0.3}, {0.3, v}, {v, v}});
            for (const auto& [x, y] : points)
                SameAsEverySegment(x, y, Xn, Yn, Zn, observer, differing);
        }
        // Whites of other magnitudes and a white not a number, met twice and more.
        for (const auto& [X, Y, Z] : {std::tuple{95.047e200, 100.0e200, 108.883e200}, {1e-300, 1e-300, 1e-300},
                                     {2e6, 1.0, 1.0}, {kNaN, 1.0, 1.0}})
            for (int k = 0; k < 500; ++k)
                SameAsEverySegment(wide(random), wide(random), X, Y, Z, observer, differing);
    }
    EXPECT_EQ(differing, 0);
}

// A locus replaced after it was indexed is searched as it now stands, and once
// indexed again through its new bounds, also for a white met before.
TEST_F(DominantWavelength, ReplacedLocusIsSearchedAsItNowStands)
{
    std::mt19937_64 random(7);
    std::uniform_real_distribution<double> wide(-0.2, 1.0);
    int differing = 0;
    const auto compare = [&] {
        for (int k = 0; k < 3000; ++k)
            SameAsEverySegment(wide(random), wide(random), kD65X, kD65Y, kD65Z, 0, differing);
    };
    compare();
    // Its 450..600 nm part pulled towards the white, by move and by copy into the same storage.
    std::vector<double> x = gslx31, y = gsly31;
    for (int i = 70; i <= 220; ++i) {
        x[i] = 0.5 * (x[i] + 0.31272);
        y[i] = 0.5 * (y[i] + 0.32903);
    }
    gslx31 = std::vector<double>(x);
    gsly31 = std::vector<double>(y);
    compare();
    IndexSpectrumLoci();
    compare();
    std::vector<double> x2 = x;
    std::reverse(x2.begin() + 70, x2.begin() + 221);
    gslx31.assign(x2.begin(), x2.end());
    IndexSpectrumLoci();
    compare();
    EXPECT_EQ(differing, 0);
    SetColorDefaults1();  // the standard loci again for whatever runs next
}

} // namespace ConversionsTests
