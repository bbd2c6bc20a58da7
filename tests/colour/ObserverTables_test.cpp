// Observer, spectrum-locus and isotemperature tables against the CIE 1 nm tables
// (ISO/CIE 11664-1), the locus rule and Robertson's (1968) isotemperature lines.
#include "colour/ColorModule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

using ColorModule::gisotemp;

// The tables are globals of ColorModule, filled once before the first test of the suite runs. The
// tests share them and only read, apart from the last one, which runs the fill again and checks
// that it leaves them equal.
class ObserverTables : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ColorModule::SetColorDefaults1(); }
};

// Returns a reference to the global table, so iterators taken from the result stay usable. Any
// name other than the five tested falls through to gz64, so a further table needs its own line
// before the last return.
const std::vector<double>& Cmf(const std::string& name)
{
    if (name == "x31") return ColorModule::gx31;
    if (name == "y31") return ColorModule::gy31;
    if (name == "z31") return ColorModule::gz31;
    if (name == "x64") return ColorModule::gx64;
    if (name == "y64") return ColorModule::gy64;
    return ColorModule::gz64;
}

// Index on the 1 nm grid: 380 nm gives 0 and 780 nm gives 400. Nothing is range-checked here, so a
// caller either stays within 380 to 780 or reads through at().
int Idx(int nm) { return nm - 380; }

TEST_F(ObserverTables, HoldTheStandardsReferenceValues)
{
    struct Case { const char* table; int nm; double value; };
    const Case cases[] = {
        {"x31", 380, 0.001368}, {"y31", 380, 0.000039}, {"z31", 380, 0.006450001},
        {"x64", 380, 0.000159952}, {"y64", 380, 0.000017364}, {"z64", 380, 0.000704776},
        {"x31", 780, 0.0000415099}, {"y31", 780, 0.00001499}, {"z31", 780, 0},
        {"x64", 780, 0.0000334117}, {"y64", 780, 0.000013249}, {"z64", 780, 0},
        {"x31", 599, 1.0629096}, {"y31", 555, 1}, {"z31", 446, 1.7829682},
        {"x64", 595, 1.1343}, {"x64", 596, 1.1343}, {"y64", 557, 1}, {"z64", 445, 2.0273},
        {"x31", 442, 0.3501474}, {"x64", 443, 0.388396},
        {"z31", 649, 0.0000013333}, {"z64", 559, 0.000047},
        {"x31", 735, 0.000999949},
    };
    // Equality is exact: an entry must be the very double its decimal literal gives, so a table
    // rebuilt by arithmetic could fail here in the last bit.
    for (const Case& c : cases)
        EXPECT_EQ(Cmf(c.table).at(Idx(c.nm)), c.value) << c.table << " at " << c.nm << " nm";
}

TEST_F(ObserverTables, HaveExactly401ElementsAndPeakWhereTheStandardDoes)
{
    // The position is a set because a maximum may be shared: the 1964 x function has the same
    // 1.1343 at 595 and 596 nm.
    struct Case { const char* table; double largest; std::set<int> at; };
    const Case cases[] = {
        {"x31", 1.0629096, {599}}, {"y31", 1, {555}}, {"z31", 1.7829682, {446}},
        {"x64", 1.1343, {595, 596}}, {"y64", 1, {557}}, {"z64", 2.0273, {445}},
    };
    for (const Case& c : cases) {
        const std::vector<double>& t = Cmf(c.table);
        ASSERT_EQ(t.size(), 401u) << c.table;
        const double largest = *std::max_element(t.begin(), t.end());
        EXPECT_EQ(largest, c.largest) << c.table;
        std::set<int> at;
        // max_element alone would report just the first of equal maxima. The scan collects all of
        // them, so a third entry equal to the peak fails as surely as a lost one.
        for (int i = 0; i < 401; ++i)
            if (t[i] == largest)
                at.insert(380 + i);
        EXPECT_EQ(at, c.at) << c.table;
    }
}

TEST_F(ObserverTables, ShortWaveLobesOfXbarPeakAt442And443nm)
{
    const auto lobePeak = [](const std::vector<double>& t) {
        // The search is confined to 400 up to, but not including, 500 nm because the main peak of
        // x-bar, near 600 nm, would win over the whole table. The distance is still taken from the
        // start of the table, so index 62 reads as 442 nm.
        const auto first = t.begin() + Idx(400), last = t.begin() + Idx(500);
        return static_cast<int>(std::max_element(first, last) - t.begin()) + 380;
    };
    EXPECT_EQ(lobePeak(ColorModule::gx31), 442);
    EXPECT_EQ(lobePeak(ColorModule::gx64), 443);
}

TEST_F(ObserverTables, ZbarIsExactlyZeroFromItsCutOffAndEverythingElsePositive)
{
    for (const char* name : {"x31", "y31", "z31", "x64", "y64", "z64"}) {
        const std::vector<double>& t = Cmf(name);
        // 781 lies one past the grid, so the four tables without a cut-off never reach the zero
        // branch. For z31 the entry at 649 nm must still be positive and the one at 650 nm exactly
        // 0.
        const int zeroFrom = std::string(name) == "z31" ? 650 : std::string(name) == "z64" ? 560 : 781;
        for (int nm = 380; nm <= 780; ++nm) {
            if (nm >= zeroFrom) {
                EXPECT_EQ(t[Idx(nm)], 0.0) << name << " at " << nm;
            } else {
                EXPECT_GT(t[Idx(nm)], 0.0) << name << " at " << nm;
            }
        }
    }
}

TEST_F(ObserverTables, SumsMatchTheStandardToSevenDecimals)
{
    struct Case { const char* table; double sum; };
    const Case cases[] = {
        {"x31", 106.8550853}, {"y31", 106.8564263}, {"z31", 106.8460824},
        {"x64", 116.6476002}, {"y64", 116.6616346}, {"z64", 116.6720966},
    };
    for (const Case& c : cases) {
        double sum = 0;
        for (double v : Cmf(c.table))
            sum += v;
        // The tolerance is half a unit of the seventh decimal. A single entry off by more than
        // 1e-7 is caught wherever it sits, but two entries that changed places are not, which the
        // tests of single values and peaks help to cover.
        EXPECT_NEAR(sum, c.sum, 5e-8) << c.table;
    }
}

double RoundToDigits(double v, int significant)
{
    // Rounds through decimal text, so the result is the double that a literal with those digits
    // would give; scaling and dividing in binary could miss it by a bit. With six digits,
    // 0.001158471 prints as 1.15847e-03 and is read back as 0.00115847.
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", significant - 1, v);
    return std::strtod(text, nullptr);
}

TEST_F(ObserverTables, XbarFrom735nmCarriesSixSignificantDigits)
{
    for (int nm = 735; nm <= 780; ++nm) {
        const double v = ColorModule::gx31[Idx(nm)];
        EXPECT_LT(v, 0.001) << nm;
        EXPECT_EQ(v, RoundToDigits(v, 6)) << nm;
    }
    // The neighbour below keeps its seven digits.
    EXPECT_EQ(ColorModule::gx31[Idx(734)], 0.00107643);
    // The value at 734 nm would pass a six-digit check too, as its seventh digit is zero. This one
    // has seven digits in use and shows that the shortening does not start earlier.
    EXPECT_EQ(ColorModule::gx31[Idx(733)], 0.001158471);
}

// Stored locus value relative to the rule x̄/(x̄+ȳ+z̄) rounded to five decimals: the
// 1931 exceptions, in units of 0.00001.
int LocusException(bool yCoordinate, int nm)
{
    static const std::set<int> xUp = {391, 431, 445, 464, 475, 479, 541, 552, 557, 575, 577, 620, 633, 644, 652};
    static const std::set<int> xDown = {389, 392, 412, 427, 451, 502, 506, 518, 531, 553, 554, 565, 566, 591, 596};
    static const std::set<int> yUp = {386, 414, 438, 450, 513, 528, 529, 542, 570, 586, 591, 605, 626, 640};
    static const std::set<int> yDown = {384, 434, 435, 458, 474, 488, 538, 569, 597, 613, 623, 636, 652};
    const std::set<int>& up = yCoordinate ? yUp : xUp;
    const std::set<int>& down = yCoordinate ? yDown : xDown;
    // Gives +1, -1 or 0 units to add to the rounded value. No wavelength stands in both sets of
    // one coordinate, so the order of the two look-ups does not matter.
    return up.count(nm) ? 1 : down.count(nm) ? -1 : 0;
}

double FiveDecimals(double v)
{
    char text[40];
    std::snprintf(text, sizeof text, "%.5f", v);
    return std::strtod(text, nullptr);
}

TEST_F(ObserverTables, LocusFollowsTheChromaticityRuleWithThe1931Exceptions)
{
    int xMatches31 = 0, yMatches31 = 0;
    for (int i = 0; i < 401; ++i) {
        const int nm = 380 + i;
        const double s31 = ColorModule::gx31[i] + ColorModule::gy31[i] + ColorModule::gz31[i];
        const double s64 = ColorModule::gx64[i] + ColorModule::gy64[i] + ColorModule::gz64[i];
        const double x31 = FiveDecimals(ColorModule::gx31[i] / s31) + 1e-5 * LocusException(false, nm);
        const double y31 = FiveDecimals(ColorModule::gy31[i] / s31) + 1e-5 * LocusException(true, nm);
        // The expected value is rounded a second time because adding 1e-5 in binary need not land
        // on the double nearest the five-decimal number, and the comparison is exact. The 1964
        // values below have no exceptions and are rounded once.
        EXPECT_EQ(ColorModule::gslx31[i], FiveDecimals(x31)) << nm;
        EXPECT_EQ(ColorModule::gsly31[i], FiveDecimals(y31)) << nm;
        EXPECT_EQ(ColorModule::gslx64[i], FiveDecimals(ColorModule::gx64[i] / s64)) << nm;
        EXPECT_EQ(ColorModule::gsly64[i], FiveDecimals(ColorModule::gy64[i] / s64)) << nm;
        // Rounding moves a value by at most 0.000005 and an exception by another 0.00001, together
        // 0.000015, so the bound of 0.00002 holds for all entries.
        EXPECT_LE(std::abs(ColorModule::gslx31[i] - ColorModule::gx31[i] / s31), 0.00002) << nm;
        EXPECT_LE(std::abs(ColorModule::gsly31[i] - ColorModule::gy31[i] / s31), 0.00002) << nm;
        xMatches31 += LocusException(false, nm) == 0;
        yMatches31 += LocusException(true, nm) == 0;
    }
    // These counts depend on the exception lists alone and guard them against edits: x has 15 up
    // and 15 down, 401 - 30 = 371, and y has 14 and 13, 401 - 27 = 374.
    EXPECT_EQ(xMatches31, 371);
    EXPECT_EQ(yMatches31, 374);
}

TEST_F(ObserverTables, LocusHoldsItsTellingValues)
{
    struct Case { int nm; double x31, y31, x64, y64; };
    const Case cases[] = {
        {380, 0.17411, 0.00496, 0.18133, 0.01969},
        {500, 0.00817, 0.53842, 0.00559, 0.67454},
        {555, 0.33736, 0.65885, 0.38116, 0.61816},
        {600, 0.62704, 0.37249, 0.63063, 0.36937},
        {700, 0.73469, 0.26531, 0.72036, 0.27964},
        {780, 0.73469, 0.26531, 0.71606, 0.28394},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ColorModule::gslx31.at(Idx(c.nm)), c.x31) << c.nm;
        EXPECT_EQ(ColorModule::gsly31.at(Idx(c.nm)), c.y31) << c.nm;
        EXPECT_EQ(ColorModule::gslx64.at(Idx(c.nm)), c.x64) << c.nm;
        EXPECT_EQ(ColorModule::gsly64.at(Idx(c.nm)), c.y64) << c.nm;
    }
    for (const auto* t : {&ColorModule::gslx31, &ColorModule::gsly31, &ColorModule::gslx64, &ColorModule::gsly64})
        EXPECT_EQ(t->size(), 401u);
    // Both coordinates are among the 1931 exceptions here.
    EXPECT_EQ(ColorModule::gslx31[Idx(591)], 0.58094);
    EXPECT_EQ(ColorModule::gsly31[Idx(591)], 0.41846);
    // With z-bar at 0 the two shifts must cancel: x goes up from 0.72697 and y down from 0.27303,
    // so the pair still adds up to 1.
    EXPECT_EQ(ColorModule::gslx31[Idx(652)], 0.72698);
    EXPECT_EQ(ColorModule::gsly31[Idx(652)], 0.27302);
}

TEST_F(ObserverTables, LocusShapeMatchesBothObservers)
{
    struct Extreme { const std::vector<double>* t; bool largest; double value; int nm; };
    const Extreme extremes[] = {
        {&ColorModule::gslx31, false, 0.00364, 504}, {&ColorModule::gsly31, true, 0.83409, 521},
        {&ColorModule::gsly31, false, 0.00477, 404},
        {&ColorModule::gslx64, false, 0.00428, 498}, {&ColorModule::gsly64, true, 0.81698, 515},
        {&ColorModule::gsly64, false, 0.01772, 417},
    };
    for (const Extreme& e : extremes) {
        // Both searches return the first of equal values, so the wavelength listed for an extreme
        // must be the shortest one that has it.
        const auto it = e.largest ? std::max_element(e.t->begin(), e.t->end())
                                  : std::min_element(e.t->begin(), e.t->end());
        EXPECT_EQ(*it, e.value);
        EXPECT_EQ(it - e.t->begin() + 380, e.nm);
    }
    // The other coordinate at the wavelength of four of these extremes, which ties the x and y
    // tables to each other on the grid.
    EXPECT_EQ(ColorModule::gsly31[Idx(504)], 0.63301);
    EXPECT_EQ(ColorModule::gslx31[Idx(521)], 0.08205);
    EXPECT_EQ(ColorModule::gsly64[Idx(498)], 0.63411);
    EXPECT_EQ(ColorModule::gslx64[Idx(515)], 0.08502);

    // 1931: constant tail from 699 nm; 1964: x peaks at 700-702 nm and falls again.
    for (int nm = 699; nm <= 780; ++nm) {
        EXPECT_EQ(ColorModule::gslx31[Idx(nm)], 0.73469) << nm;
        EXPECT_EQ(ColorModule::gsly31[Idx(nm)], 0.26531) << nm;
    }
    EXPECT_EQ(ColorModule::gslx31[Idx(698)], 0.73467);
    EXPECT_EQ(ColorModule::gsly31[Idx(698)], 0.26533);
    const double x64max = *std::max_element(ColorModule::gslx64.begin(), ColorModule::gslx64.end());
    EXPECT_EQ(x64max, 0.72036);
    // Comparing two truth values tests both directions: 700, 701 and 702 nm must hold the maximum,
    // and no other wavelength may.
    for (int nm = 380; nm <= 780; ++nm)
        EXPECT_EQ(ColorModule::gslx64[Idx(nm)] == x64max, nm >= 700 && nm <= 702) << nm;

    // Where z-bar is 0 the two stored Doubles add up to exactly 1.
    for (int nm = 650; nm <= 780; ++nm)
        EXPECT_EQ(ColorModule::gslx31[Idx(nm)] + ColorModule::gsly31[Idx(nm)], 1.0) << nm;
    for (int nm = 560; nm <= 780; ++nm)
        EXPECT_EQ(ColorModule::gslx64[Idx(nm)] + ColorModule::gsly64[Idx(nm)], 1.0) << nm;
}

TEST_F(ObserverTables, IsotemperatureTableHoldsRobertsonsRows)
{
    // r is the reciprocal temperature in MK^-1, so row 0 stands for an infinite temperature and
    // row 30 for 1e6 / 600, about 1667 K. u and v are the point on the locus, and t is the slope
    // of the isotemperature line through it.
    struct Case { int row; double r, u, v, t; };
    const Case cases[] = {
        {0, 0, 0.18006, 0.26352, -0.24341},
        {10, 100, 0.19032, 0.29326, -0.47888},
        {11, 125, 0.19462, 0.30141, -0.58204},
        {19, 325, 0.24792, 0.34655, -2.4681},
        {30, 600, 0.33724, 0.36051, -116.45},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(gisotemp.at(c.row, 0), c.r) << c.row;
        EXPECT_EQ(gisotemp.at(c.row, 1), c.u) << c.row;
        EXPECT_EQ(gisotemp.at(c.row, 2), c.v) << c.row;
        EXPECT_EQ(gisotemp.at(c.row, 3), c.t) << c.row;
    }
    for (int row = 0; row <= 30; ++row) {
        // Steps of 10 up to row 10, then of 25: row 11 gives 25 * 5 = 125 and row 30 gives 25 * 24
        // = 600. Both formulas give 100 at row 10.
        EXPECT_EQ(gisotemp.at(row, 0), row <= 10 ? 10.0 * row : 25.0 * (row - 6)) << row;
        EXPECT_LT(gisotemp.at(row, 3), 0.0) << row;
        if (row > 0) {
            // Strict order in each column means that no two neighbouring rows share a value, so a
            // repeated or exchanged row fails.
            for (int col = 0; col <= 2; ++col)
                EXPECT_GT(gisotemp.at(row, col), gisotemp.at(row - 1, col)) << row << "," << col;
            EXPECT_LT(gisotemp.at(row, 3), gisotemp.at(row - 1, 3)) << row;
        }
    }
}

// CIE 1960 (u, v) of a Planckian radiator at reciprocal temperature r (MK^-1),
// weighted with the 1931 functions on the 1 nm grid; r = 0 is the λ^-4 limit.
void PlanckUv(double r, double& u, double& v)
{
    double X = 0, Y = 0, Z = 0;
    for (int i = 0; i < 401; ++i) {
        const double lambda = (380 + i) * 1e-9;
        const double a = 0.014388 * r * 1e-6 / lambda;   // c2 / (λT)
        // Scaled by 1/r, which leaves u, v unchanged and has a finite limit at r = 0.
        const double p = r == 0 ? std::pow(lambda, -4) / 0.014388 * 1e-6
                                : std::pow(lambda, -5) * (r * 1e-6) / std::expm1(a);
        X += p * ColorModule::gx31[i];
        Y += p * ColorModule::gy31[i];
        Z += p * ColorModule::gz31[i];
    }
    // u and v are ratios of sums, so a factor common to the whole spectrum cancels. That is why
    // the r = 0 branch needs only the right shape over wavelength, not the same scale as the
    // other.
    const double d = X + 15 * Y + 3 * Z;
    u = 4 * X / d;
    v = 6 * Y / d;
}

TEST_F(ObserverTables, IsotemperatureLinesLieOnThePlanckianLocusAndAreNormalToIt)
{
    for (int row = 0; row <= 30; ++row) {
        const double r = gisotemp.at(row, 0);
        double u, v;
        PlanckUv(r, u, v);
        EXPECT_NEAR(gisotemp.at(row, 1), u, 1e-4) << "R " << r;
        EXPECT_NEAR(gisotemp.at(row, 2), v, 1e-4) << "R " << r;

        // For row 0 this step asks for r = -0.01, which is no real temperature. There r and
        // expm1(a) are both negative, so the weight stays positive and runs smoothly through r =
        // 0, and the central difference works for that row too.
        const double h = 0.01;
        double u0, v0, u1, v1;
        PlanckUv(r - h, u0, v0);
        PlanckUv(r + h, u1, v1);
        // (u1 - u0, v1 - v0) runs along the locus, and a line at right angles to it has the slope
        // -du/dv. The slopes reach from about -0.24 to -116, so they are compared as a ratio,
        // within 0.5 percent, rather than by difference.
        const double normalSlope = -(u1 - u0) / (v1 - v0);
        EXPECT_NEAR(gisotemp.at(row, 3) / normalSlope, 1.0, 0.005) << "R " << r;
    }
}

TEST_F(ObserverTables, RunningTheSetUpAgainChangesNothing)
{
    // Both lists and isoBefore are copies; references would compare each refilled table with
    // itself. Comparing whole vectors also catches a fill that appends instead of overwriting.
    const std::vector<std::vector<double>> before = {
        ColorModule::gx31, ColorModule::gy31, ColorModule::gz31, ColorModule::gx64, ColorModule::gy64,
        ColorModule::gz64, ColorModule::gslx31, ColorModule::gsly31, ColorModule::gslx64, ColorModule::gsly64};
    const Array2D<double> isoBefore = gisotemp;
    ColorModule::SetColorDefaults1();
    const std::vector<std::vector<double>> after = {
        ColorModule::gx31, ColorModule::gy31, ColorModule::gz31, ColorModule::gx64, ColorModule::gy64,
        ColorModule::gz64, ColorModule::gslx31, ColorModule::gsly31, ColorModule::gslx64, ColorModule::gsly64};
    EXPECT_EQ(before, after);
    EXPECT_EQ(isoBefore, gisotemp);
}

} // namespace
