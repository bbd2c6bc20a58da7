// What the search window plots for a reference and a match, on a graph core.
#include "graph/Graph2DCore.h"
#include "search/SearchDisplay.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The graph as the search window sets it up: vertical limits 0 to 400.
struct SearchGraph : Graph2DCore {
    // The vertical limit of 400 is what caps the emissive axis in the cases below. The starting
    // label, format and scale matter where a test checks that a call changed them or left them
    // alone.
    SearchGraph()
    {
        SetScaleLimitsH(380, 780);
        SetScaleLimitsV(0, 400);
        SetScaleH("linear", 380, 780, 100, 10);
        SetScaleV("linear", 0, 100, 25, 25);
        TickMarkLabelFormatV = "0";
        ScaleLabelV = "Reflectance, %";
    }
};

// Sets just the type and the stored maximum, not the spectrum, so an axis test can ask for a
// maximum that no sample has.
Specimen WithType(int64_t type, double maxVal)
{
    Specimen s;
    s.Type = type;
    s.Derived().MaxVal = maxVal;
    return s;
}

} // namespace

TEST(SearchDisplay, VerticalAxisFollowsTheReferencesType)
{
    struct Case {
        int64_t type;
        double maxVal;
        const char* label;
        const char* format;
        double top, major, minor, factor;
    };
    // An emissive type takes its top from MaxVal, with steps of a half and a tenth: 2.5 gives 1.25
    // and 0.25. For 1000 the top stops at 400, but the steps stay 500 and 100. Types 3 and 4 get 0
    // to 100 whatever MaxVal is, and the factor 100 turns fractions into percent.
    const Case cases[] = {
        {0, 2.5, "Emission, W/m^2", "-0.0e-0", 2.5, 1.25, 0.25, 1},
        {1, 1000, "Emission, W/(m^2 sr)", "-0.0e-0", 400, 500, 100, 1},  // held to the limit, steps kept
        {3, 0.9, "Reflectance, %", "0.0", 100, 50, 10, 100},
        {4, 0.9, "Transmittance, %", "0.0", 100, 50, 10, 100},
    };
    for (const Case& c : cases) {
        SearchGraph g;
        const double factor = SetReferenceAxis(g, WithType(c.type, c.maxVal));
        EXPECT_EQ(g.ScaleLabelV, c.label) << c.type;
        EXPECT_EQ(g.TickMarkLabelFormatV, c.format) << c.type;
        EXPECT_EQ(g.ScaleMinV, 0) << c.type;
        EXPECT_DOUBLE_EQ(g.ScaleMaxV, c.top) << c.type;
        EXPECT_DOUBLE_EQ(g.ScaleDivMajorV, c.major) << c.type;
        EXPECT_DOUBLE_EQ(g.ScaleDivMinorV, c.minor) << c.type;
        EXPECT_EQ(factor, c.factor) << c.type;
    }

    // An observer empties the label and keeps the scale it finds.
    SearchGraph g;
    // This call leaves a percent scale in g for the next one to find. The format "0.0" then
    // differs from the constructor's "0", which shows that the scale was kept and not reset.
    SetReferenceAxis(g, WithType(3, 1));
    EXPECT_EQ(SetReferenceAxis(g, WithType(2, 1)), 100);
    EXPECT_EQ(g.ScaleLabelV, "");
    EXPECT_EQ(g.TickMarkLabelFormatV, "0.0");
    EXPECT_EQ(g.ScaleMaxV, 100);
}

TEST(SearchDisplay, AnEmissiveReferenceWithoutPositiveMaximumStillGetsAPositiveAxis)
{
    const double none = Specimen::kMaxValNone;  // no sample in the visible range
    // NaN needs its own case because each ordered comparison with it is false, so a test such as
    // maxVal <= 0 would let it through. For the same reason EXPECT_GT below fails if a NaN reaches
    // the scale.
    for (double maxVal : {0.0, -3.0, none, std::numeric_limits<double>::quiet_NaN()}) {
        for (int64_t type : {0, 1}) {
            SearchGraph g;
            SetReferenceAxis(g, WithType(type, maxVal));
            EXPECT_GT(g.ScaleMaxV, g.ScaleMinV) << maxVal;
            EXPECT_GT(g.ScaleDivMajorV, 0) << maxVal;
            EXPECT_GT(g.ScaleDivMinorV, 0) << maxVal;
        }
    }
}

TEST(SearchDisplay, AMatchIsPlottedInRedBesideItsReferenceOnTheReferencesAxis)
{
    Specimen ref = WithType(3, 0.6);
    ref.Id1 = "ref";
    ref.Data1nm[120] = 0.5;  // 500 nm
    Specimen match = WithType(0, 300);  // emissive, plotted with the reflective factor
    match.Id1 = "match";
    match.Data1nm[120] = 0.25;

    SearchGraph g;
    // A curve left from earlier, which PlotMatch must drop: the count below is 2, not 3.
    g.AddGroup(G2DGroup());
    PlotMatch(g, ref, match);
    ASSERT_EQ(g.DataGroups.size(), 2u);
    // Both names refer into DataGroups, so they must not be used after PlotReference below
    // replaces the groups.
    const G2DGroup& r = g.DataGroups[0];
    const G2DGroup& m = g.DataGroups[1];
    EXPECT_EQ(r.Name, "ref");
    EXPECT_EQ(m.Name, "match");
    EXPECT_EQ(r.LineColor, Color(0, 0, 0));
    EXPECT_EQ(m.LineColor, Color(255, 0, 0));
    // 380 to 780 nm in 1 nm steps, both ends included, so index 120 is 380 + 120 = 500 nm.
    ASSERT_EQ(r.Group.size(), 401u);
    EXPECT_EQ(r.Group.front().X, 380);
    EXPECT_EQ(r.Group.back().X, 780);
    EXPECT_EQ(r.Group[120].X, 500);
    EXPECT_DOUBLE_EQ(r.Group[120].Y, 50);
    EXPECT_DOUBLE_EQ(m.Group[120].Y, 25);
    for (const G2DGroup* c : {&r, &m}) {
        EXPECT_EQ(c->LineWidth, 2);
        EXPECT_EQ(c->Size, 2);
        EXPECT_EQ(c->LegendMarkerSize, 10);
        EXPECT_EQ(c->OutlineOpacity, 0);
        EXPECT_TRUE(c->Connect);
        EXPECT_TRUE(c->DrawWithGroupAttributes);
    }
    EXPECT_EQ(g.ScaleLabelV, "Reflectance, %");

    // The reference alone replaces both curves.
    PlotReference(g, ref);
    ASSERT_EQ(g.DataGroups.size(), 1u);
    EXPECT_EQ(g.DataGroups[0].Name, "ref");
    EXPECT_TRUE(g.TitleFontBold);
}

TEST(SearchDisplay, NumbersInTheirPlainForm)
{
    EXPECT_EQ(NumberText(0.05), "0.05");
    EXPECT_EQ(NumberText(0.1), "0.1");
    EXPECT_EQ(NumberText(0.15), "0.15");
    // The last digit kept is rounded, so 5678 ends as 568. The other values show that no trailing
    // zeros are added.
    EXPECT_EQ(NumberText(0.012345678), "0.01234568");
    EXPECT_EQ(NumberText(0), "0");
}
