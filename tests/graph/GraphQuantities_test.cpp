// The graph window's quantities: the 49-row table, the value each reads from
// a specimen, the "Specimen" axis, the spectral locus and pair partners after
// a deletion.
#include "graph/GraphQuantities.h"

#include "calculator/OperandPaste.h"
#include "collection/ClipboardRecord.h"
#include "colour/ColorTables.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A perfect white reflector computed under D65 with the 2-degree observer.
std::shared_ptr<Specimen> WhiteUnderD65()
{
    // The tables are filled before the colorimetry runs. Observer argument 0 and Illuminant(4)
    // give the 2-degree observer and D65, which the expected white point in the tests below
    // depends on.
    FillTables();
    auto s = FlatSpecimen("white", 3, 1.0);
    s->ComputeColorimetry(0, Illuminant(4), false, nullptr, false, nullptr, 200, 0.69, 1, 1, IdentityMatrix(), 1.0, 0);
    return s;
}

} // namespace

// Rows are looked up by quantity number, counted from 0, so 48 is the last of the 49. The same
// numbers are passed to SelectColorValues, LocusRegion and NewGraphSetGroup, so moving a row
// changes what each of those calls means.
TEST(GraphQuantities, TheTableHoldsTheRowsLabelsFormatsAndRanges)
{
    const auto& t = GraphQuantities::Table();
    EXPECT_STREQ(t[5].Row, "\u2211");
    EXPECT_STREQ(t[7].Row, "a*");
    EXPECT_STREQ(t[8].Row, "b*");
    EXPECT_STREQ(t[48].AxisLabel, "Specimen");
    EXPECT_STREQ(t[48].ScaleFormat, "");
    EXPECT_EQ(t[0].WorldMax, 100);
    EXPECT_EQ(t[0].WorldLimitMax, 200);
    EXPECT_EQ(t[21].WorldMin, -400);
    // These are rows whose short row name differs from the text on the axis, so a table that
    // copied one into the other fails here.
    struct Label {
        int q;
        const char* row;
        const char* label;
    } differing[] = {{19, "CIECAM02 a", "CIECAM02 a(c)"}, {20, "CIECAM02 b", "CIECAM02 b(c)"},
                     {28, "Photo.", "Lux"},               {30, "V", "Status V"},
                     {33, "A:R/C", "Status A: R/C"},      {47, "T:B/Y", "Status T: B/Y"}};
    for (const Label& l : differing) {
        EXPECT_STREQ(t[l.q].Row, l.row);
        EXPECT_STREQ(t[l.q].AxisLabel, l.label);
    }
}

// Computed quantities are compared within a tolerance, because they come out of a summation over
// the spectrum. Members set by hand must come back exactly.
TEST(GraphQuantities, EachQuantityReadsItsValueFromTheSpecimen)
{
    const auto white = WhiteUnderD65();
    // The perfect diffuser under D65, 2 degrees: X 95.047, Y 100, Z 108.883,
    // x 0.3127, y 0.3290, u' 0.1978, v' 0.4683, L* 100, a* b* 0 (CIE 15:2004).
    struct Case {
        int q;
        double expected, tolerance;
    } cases[] = {{0, 95.047, 0.05}, {1, 100, 0.01},     {2, 108.883, 0.05}, {3, 0.3127, 0.0002},
                 {4, 0.3290, 0.0002}, {23, 0.1978, 0.0002}, {24, 0.4683, 0.0002}, {6, 100, 0.01},
                 {7, 0, 0.01},      {8, 0, 0.01}};
    for (const Case& c : cases) {
        // No expected value in either list is -1, so a quantity that SelectColorValues fails to
        // write shows up as a mismatch, even where the expected value is 0.
        double v = -1;
        SelectColorValues(*white, c.q, v);
        EXPECT_NEAR(v, c.expected, c.tolerance) << "quantity " << c.q;
    }
    // Every other numeric quantity is the specimen's own member, as stored.
    Specimen s;
    s.Derived().domwave = -495.5;
    s.Derived().TdensB = 1.25;
    s.Derived().Photometric = 321;
    s.Derived().CCT = 6504;
    // The three channels differ, so a swap among quantities 25, 26 and 27 is caught: 0xFF reads as
    // 255, 0x80 as 128 and 0x00 as 0.
    s.SpecColor = Color(0xFF, 0x80, 0x00);
    struct Member {
        int q;
        double expected;
    } members[] = {{21, -495.5}, {47, 1.25}, {28, 321}, {29, 6504}, {25, 255}, {26, 128}, {27, 0}};
    for (const Member& m : members) {
        double v = -1;
        SelectColorValues(s, m.q, v);
        EXPECT_EQ(v, m.expected) << "quantity " << m.q;
    }
}

// 48 is a valid row but has no number to read from a specimen, while -1, 49 and 1000 lie outside
// the table. In all four cases the caller's variable must keep what it held, so callers have to
// give it a value first.
TEST(GraphQuantities, SpecimenAndUnknownQuantitiesLeaveTheValueAlone)
{
    Specimen s;
    s.Derived().astar = 12;
    for (int q : {48, -1, 49, 1000}) {
        double v = 7.5;
        SelectColorValues(s, q, v);
        EXPECT_EQ(v, 7.5) << "quantity " << q;
    }
}

// The limit is the last position in the largest set, its size less one, but at least 1. The shown
// maximum is the smaller of that limit and maxShown. Sizes 5 and 40 with 23 shown give a limit of
// 39 and a maximum of 23; a single set of 5 gives 4 and 4. Sets of one or no specimens, or no sets
// at all, would give 0 or less and are raised to 1.
TEST(GraphQuantities, TheSpecimenAxisIsSizedFromTheLargestSetAndNeverCollapses)
{
    struct Case {
        std::vector<std::size_t> sizes;
        int64_t maxShown;
        double limitMax, max;
    } cases[] = {
        {{30}, 23, 29, 23},    {{30}, 47, 29, 29},   {{5, 40}, 23, 39, 23}, {{40, 5}, 47, 39, 39},
        {{5}, 23, 4, 4},       {{1}, 23, 1, 1},      {{0}, 23, 1, 1},       {{}, 47, 1, 1},
    };
    for (const Case& c : cases) {
        const SpecimenScale s = SpecimenAxisScale(c.sizes, c.maxShown);
        EXPECT_EQ(s.LimitMin, 0);
        EXPECT_EQ(s.Min, 0);
        EXPECT_EQ(s.LimitMax, c.limitMax);
        EXPECT_EQ(s.Max, c.max);
        // A range of zero width could not be scaled to a picture, so the minimum must stay
        // strictly below the maximum.
        EXPECT_LT(s.Min, s.Max);
    }
}

TEST(GraphQuantities, TheLocusFollowsTheChromaticityAxesOnly)
{
    FillTables();
    const Color red(255, 0, 0);
    // The 401 points run in steps of 1 nm from 380 to 780, so index 140 is 520 nm. The third
    // argument picks the observer: 0 for 1931, 1 for 1964.
    const G2DGroup xy = LocusRegion(3, 4, 0, red, 2);
    ASSERT_EQ(xy.Group.size(), 401u);
    EXPECT_EQ(xy.Name, "locus");
    EXPECT_TRUE(xy.Connect && xy.JoinEnds && xy.DrawWithGroupAttributes);
    EXPECT_EQ(xy.LineWidth, 2);
    EXPECT_EQ(xy.LineColor, red);
    EXPECT_EQ(xy.FillColor, red);
    EXPECT_EQ(xy.OutlineWidth, 0);
    // CIE 1931 spectrum locus at 520 nm: x 0.07430, y 0.83380 (CIE 15:2004, table T.1).
    EXPECT_NEAR(xy.Group[140].X, 0.0743, 0.0002);
    EXPECT_NEAR(xy.Group[140].Y, 0.8338, 0.0002);
    // Exchanging the axes must exchange the coordinates exactly, hence equality without a
    // tolerance.
    const G2DGroup yx = LocusRegion(4, 3, 0, red, 1);
    EXPECT_EQ(yx.Group[140].X, xy.Group[140].Y);
    EXPECT_EQ(yx.Group[140].Y, xy.Group[140].X);
    // u'v' from x, y: u' = 4x / (12y + 3 - 2x), v' = 9y / (12y + 3 - 2x).
    const G2DGroup uv = LocusRegion(23, 24, 0, red, 1);
    // With x 0.0743 and y 0.8338, d is about 12.857, which gives u' near 0.0231 and v' near
    // 0.5837.
    const double x = xy.Group[140].X, y = xy.Group[140].Y, d = 12 * y + 3 - 2 * x;
    EXPECT_NEAR(uv.Group[140].X, 4 * x / d, 1e-12);
    EXPECT_NEAR(uv.Group[140].Y, 9 * y / d, 1e-12);
    // The 1964 locus at 520 nm, from the published colour-matching functions
    // 0.117749, 0.761757, 0.060709: x 0.12524, y 0.81019.
    const G2DGroup ten = LocusRegion(3, 4, 1, red, 1);
    EXPECT_NEAR(ten.Group[140].X, 0.12524, 0.0001);
    EXPECT_NEAR(ten.Group[140].Y, 0.81019, 0.0001);
    // An empty group is the answer for x paired with v', for axes that are not chromaticities, for
    // the same axis twice, for a quantity out of range and for an observer type other than 0 or 1.
    for (auto [h, v, type] : {std::tuple{3, 24, 0}, {7, 8, 0}, {3, 3, 0}, {48, 4, 0}, {-1, 4, 0}, {3, 4, 2}})
        EXPECT_TRUE(LocusRegion(h, v, type, red, 1).Group.empty()) << h << " " << v << " " << type;
}

// A partner moves down by the number of deleted sets before it: 4 with 3 and 1 deleted becomes 2.
// A partner that is itself deleted becomes -1, the mark for no partner, and -1 stays as it is.
TEST(GraphQuantities, PairPartnersFollowTheirSetsAcrossADeletion)
{
    struct Case {
        int64_t partner;
        std::vector<int64_t> deleted;
        int64_t expected;
    } cases[] = {{-1, {0}, -1}, {0, {1}, 0}, {2, {1}, 1}, {1, {1}, -1}, {4, {3, 1}, 2}, {3, {}, 3}};
    for (const Case& c : cases)
        EXPECT_EQ(RenumberedPairGroup(c.partner, c.deleted), c.expected) << c.partner;
}

TEST(GraphQuantities, ANewSetTakesTheOptionsAndItsSpecimensValues)
{
    const auto white = WhiteUnderD65();
    auto grey = FlatSpecimen("grey", 3, 0.2);
    // Values set by hand let the test tell which member each axis reads without computing this
    // specimen.
    grey->Derived().Lstar = 51.8;
    grey->Derived().astar = 1;
    grey->Derived().bstar = -2;
    grey->SpecColor = Color(10, 20, 30);
    GraphSetOptions o;
    o.Size = 12;
    o.Connect = true;
    o.DrawWithGroupAttributes = true;
    o.PointOutline = Color(1, 2, 3);
    // Quantity 7 across and 6 up put a* in X and L* in Y, so the grey point lands at (1, 51.8).
    const G2DGroup g = NewGraphSetGroup("Untitled-0", {grey, white}, 7, 6, o);
    EXPECT_EQ(g.Name, "Untitled-0");
    EXPECT_EQ(g.Size, 12);
    EXPECT_TRUE(g.Connect);
    EXPECT_TRUE(g.DrawWithGroupAttributes);
    EXPECT_EQ(g.LineColor, Color(0, 0, 0));
    EXPECT_EQ(g.PairGroup, -1);
    EXPECT_FALSE(g.Arrows);
    ASSERT_EQ(g.Group.size(), 2u);
    EXPECT_EQ(g.Group[0].X, 1);
    EXPECT_EQ(g.Group[0].Y, 51.8);
    EXPECT_EQ(g.Group[0].Name, "grey");
    // The fill comes from the specimen's own colour, while the outline and size come from the
    // options.
    EXPECT_EQ(g.Group[0].FillColor, Color(10, 20, 30));
    EXPECT_EQ(g.Group[0].OutlineColor, Color(1, 2, 3));
    EXPECT_EQ(g.Group[0].Size, 12);
    EXPECT_NEAR(g.Group[1].Y, 100, 0.01);
    // On a "Specimen" axis each point stands at its position in the set.
    const G2DGroup byPosition = NewGraphSetGroup("s", {grey, white, grey}, 48, 6, o);
    // The grey specimen stands in the set twice, so X has to come from the place in the list,
    // counted from 0, and not from a search for the specimen.
    EXPECT_EQ(byPosition.Group[2].X, 2);
}

TEST(GraphQuantities, APastedCustomIlluminantRecordIsComputedUnderTheGivenStandardIlluminant)
{
    FillTables();
    auto custom = FlatSpecimen("custom", 3, 1.0);
    custom->IlluminantIndex = 30;
    const std::string text = ClipboardRecord::WriteRecords({custom});
    std::vector<std::shared_ptr<Specimen>> read;
    std::string message;
    // Without a standard illuminant, passed as -1, the record is refused.
    EXPECT_FALSE(OperandPaste::ReadOperands(text, -1, IdentityMatrix(), 1.0, 0, read, message));
    ASSERT_TRUE(OperandPaste::ReadOperands(text, 4, IdentityMatrix(), 1.0, 0, read, message)) << message;
    ASSERT_EQ(read.size(), 1u);
    // Under D65, not the empty row: the white point x 0.3127, y 0.3290, Y 100.
    EXPECT_NEAR(read[0]->Derived().xc, 0.3127, 0.0002);
    EXPECT_NEAR(read[0]->Derived().yc, 0.3290, 0.0002);
    EXPECT_NEAR(read[0]->Yt, 100, 0.01);
}
