// Magnification steps, the zoom keys, scrolling and picking.
#include "graph/Graph2DCore.h"
#include "graph/GraphPainterRecording.h"

#include <gtest/gtest.h>

namespace {

// Ascending factors with 1 at index 4 and the largest, 10, at index 13. The tests use these
// positions directly: 4 is the default, and three steps up from it give 1.25, 1.5 and then 2.
std::vector<double> StandardSteps()
{
    return {0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10};
}

struct GraphZoom : ::testing::Test {
    Graph2DCore g;
    void SetUp() override
    {
        // The canvas size goes in before Initialize, which works out the page and picture from it;
        // with a zero canvas there would be no picture to draw into.
        g.canvasWidth_ = 600;
        g.canvasHeight_ = 250;
        g.SetDataRectangle(0.85, 0.28, 6, 2.5);
        g.Initialize();
        g.MagEnabledH = true;
        g.MagEnabLEDV = true;
        auto steps = StandardSteps();
        // SetMagnifications writes mended steps back into its argument, so it gets a named vector
        // and not a temporary. The second argument is the index of the default step.
        g.SetMagnifications(steps, 4);
        // Limits have to come before the scales: SetScaleH and SetScaleV clamp both ends to them,
        // and an axis without limits collapses to 0 to 0.
        g.SetScaleLimitsH(380, 780);
        g.SetScaleLimitsV(0, 100);
        g.SetScaleH("linear", 380, 780, 100, 10);
        g.SetScaleV("linear", 0, 100, 10, 10);
        g.HasFocus = true;
    }
    // Raises the redraw request, composes once and clears the request again, so a test that finds
    // NeedsRedrawing set afterwards knows that a later call asked for it. A failed ASSERT leaves
    // only this helper, not the test that called it.
    void Draw()
    {
        GraphPainterRecording rec;
        g.NeedsRedrawing = true;
        ASSERT_TRUE(g.ComposeGraph(rec));
        g.NeedsRedrawing = false;
    }
};

} // namespace

TEST_F(GraphZoom, CommandEqualsMagnifiesAboutTheScrollPosition)
{
    g.ScrollPosH = 580;
    g.ScrollPosV = 50;
    EXPECT_TRUE(g.ZoomKey("=", true));
    // One step up from index 4 gives 1.25, so 400 / 1.25 = 320 units are shown, half of them on
    // each side of 580: 420 to 740.
    EXPECT_EQ(g.MagnificationIndex, 5);
    EXPECT_DOUBLE_EQ(g.ScaleMinH, 420);
    EXPECT_DOUBLE_EQ(g.ScaleMaxH, 740);
    // The scroll position is the middle of the range shown, so it stays half a range inside the
    // limits: 380 + 160 = 540 and 780 - 160 = 620.
    EXPECT_DOUBLE_EQ(g.ScrollMinH, 540);
    EXPECT_DOUBLE_EQ(g.ScrollMaxH, 620);
    EXPECT_EQ(g.WorldRangeH, 400);
    EXPECT_TRUE(g.ScrHVisible);
    Draw();
    EXPECT_DOUBLE_EQ(g.ScrollPosH, 580);
    // The bar runs from 0 to 10000 over the scroll range: (580 - 540) / (620 - 540) is one half,
    // hence 5000.
    EXPECT_EQ(g.ScrHValue, 5000);
    EXPECT_EQ(g.MagnificationText(), "x1.25");
}

TEST_F(GraphZoom, AMagnifiedGraphLabelsAndClipsToTheRangeShown)
{
    G2DGroup line;
    line.Connect = true;
    line.LineColor = Color(255, 0, 0);
    G2DPoint p;
    for (double x : {380.0, 780.0}) {
        p.X = x;
        p.Y = 50;
        line.AddPoint(p);
    }
    g.AddGroup(line);
    g.TickMarkLabelFormatH = "0";
    g.ScrollPosH = 580;
    g.ScrollPosV = 50;
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(g.ZoomKey("=", true)); // factor 2: 480 to 680
    GraphPainterRecording rec;
    g.NeedsRedrawing = true;
    ASSERT_TRUE(g.ComposeGraph(rec));
    std::vector<std::string> labelsH;
    std::vector<GraphPainterRecording::Shape> red;
    for (const auto& s : rec.Shapes) {
        // Labels of the horizontal axis are told apart by their alignment: centred on the tick and
        // hung from their top edge.
        if (s.Kind == "text" && s.Text.HAlign == AlignCentre && s.Text.VAlign == AlignStartTop)
            labelsH.push_back(s.Text.Text);
        if (s.Kind == "line" && s.Border == Color(255, 0, 0))
            red.push_back(s);
    }
    // With ticks every 100 units, only 500 and 600 fall inside 480 to 680; labels for the rest of
    // the axis must not appear.
    EXPECT_EQ(labelsH, (std::vector<std::string>{"500", "600"}));
    // The line is cut at the edges of the data rectangle.
    ASSERT_EQ(red.size(), 1u);
    EXPECT_NEAR(red[0].X1, g.ViewportMinH[1], 1e-9);
    EXPECT_NEAR(red[0].X2, g.ViewportMaxH[1], 1e-9);
}

TEST_F(GraphZoom, RangeCutAtALimitAndTheBarsFollowIt)
{
    g.ScrollPosH = 580;
    g.ScrollPosV = 90;
    ASSERT_TRUE(g.ZoomKey("=", true));
    ASSERT_TRUE(g.ZoomKey("=", true));
    ASSERT_TRUE(g.ZoomKey("=", true)); // factor 2
    // Factor 2 leaves 50 units, which about 90 would be 65 to 115. The upper end is cut at the
    // limit and the lower end isn't moved down to make up for it, so 35 units remain.
    EXPECT_DOUBLE_EQ(g.ScaleMinV, 65);
    EXPECT_DOUBLE_EQ(g.ScaleMaxV, 100);
    Draw();
    // Drawing moves the scroll position to the middle of the cut range, (65 + 100) / 2 = 82.5.
    // That is also the highest position allowed, so the vertical bar stands at 0.
    EXPECT_DOUBLE_EQ(g.ScrollPosV, 82.5);
    EXPECT_DOUBLE_EQ(g.ScrollMaxV, 82.5);
    EXPECT_EQ(g.ScrVValue, 0);

    // The top of the vertical bar shows the upper end of the axis.
    g.ScrollV(0);
    EXPECT_DOUBLE_EQ(g.ScaleMaxV, 100);
    // The horizontal bar runs the other way from the vertical one: 0 shows the lower end of its
    // axis and 10000 the upper end.
    g.ScrollH(0);
    EXPECT_DOUBLE_EQ(g.ScaleMinH, 380);
    g.ScrollH(10000);
    EXPECT_DOUBLE_EQ(g.ScaleMaxH, 780);
    EXPECT_TRUE(g.NeedsRedrawing);
}

TEST_F(GraphZoom, KeysAtTheEndsAndKeysThatChangeNothing)
{
    // Setting the index directly changes no range; it only puts the next key press at the end of
    // the list. The key is still taken there, and the index neither wraps round nor leaves the
    // list.
    g.MagnificationIndex = 13;
    EXPECT_TRUE(g.ZoomKey("+", true));
    EXPECT_EQ(g.MagnificationIndex, 13);
    g.MagnificationIndex = 0;
    EXPECT_TRUE(g.ZoomKey("-", true));
    EXPECT_EQ(g.MagnificationIndex, 0);
    EXPECT_TRUE(g.ZoomKey("0", true));
    EXPECT_EQ(g.MagnificationIndex, 4);
    EXPECT_TRUE(g.ZoomKey("=", false)); // taken, but no step
    EXPECT_EQ(g.MagnificationIndex, 4);

    g.HasFocus = false;
    EXPECT_FALSE(g.ZoomKey("=", true));
    Graph2DCore bare;
    // Focus is given so that the refusal can't come from its absence: this graph has been given no
    // magnification steps.
    bare.HasFocus = true;
    EXPECT_FALSE(bare.ZoomKey("=", true));
}

TEST_F(GraphZoom, OnlyTheFollowingAxisZooms)
{
    // The step index is shared by both axes, but a switched-off axis keeps factor 1 and its full
    // range, whatever its scroll position.
    g.MagEnabledH = false;
    g.ScrollPosH = 580;
    g.ScrollPosV = 50;
    ASSERT_TRUE(g.ZoomKey("=", true));
    EXPECT_DOUBLE_EQ(g.ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g.ScaleMaxH, 780);
    EXPECT_EQ(g.MagH, 1);
    EXPECT_EQ(g.MagV, 1.25);
}

TEST_F(GraphZoom, ResetWorksWithoutTheFocus)
{
    g.ScrollPosH = 580;
    g.ScrollPosV = 50;
    ASSERT_TRUE(g.ZoomKey("=", true));
    // ZoomKey would refuse here, so the reset can't be going through the focus check.
    g.HasFocus = false;
    g.ResetMagnification();
    EXPECT_EQ(g.MagnificationIndex, 4);
    EXPECT_EQ(g.MagH, 1);
    EXPECT_DOUBLE_EQ(g.ScaleMinH, 380);
    EXPECT_DOUBLE_EQ(g.ScaleMaxH, 780);
    EXPECT_FALSE(g.ScrHVisible);
}

TEST(GraphZoomSteps, SetMagnificationsMendsStepsAndIndex)
{
    Graph2DCore g;
    std::vector<double> steps{2, 0, -1};
    // Factors of zero or below become 1, and the default index 7, past the end of three steps, is
    // pulled back to the last one, 2.
    g.SetMagnifications(steps, 7);
    EXPECT_EQ(steps, (std::vector<double>{2, 1, 1}));
    EXPECT_EQ(g.Magnifications, steps);
    EXPECT_EQ(g.MagnificationIndex, 2);
    std::vector<double> none;
    g.SetMagnifications(none, 4);
    EXPECT_EQ(g.MagDefaultIndex, 0);
    g.ResetMagnification(); // no steps: nothing happens
    EXPECT_EQ(g.MagH, 1);
}

// ---------------------------------------------------------------- picking

namespace {

// The canvas press that lands on world point (x, y): the picture covers the
// canvas less 16 pixels at the right and at the bottom.
std::pair<double, double> PressAt(Graph2DCore& g, double x, double y, double cw, double ch)
{
    // TransformCoordinates needs the mapping of a drawn graph, so the tests draw before they call
    // this.
    double px = 0, py = 0;
    g.TransformCoordinates(1, x, y, px, py);
    const double coveredW = cw - 16, coveredH = ch - 16;
    const double v = g.ViewportMaxV[0] - py; // viewport rows count upwards
    // The inverse of the mapping a pick makes. On a 250-pixel canvas 234 rows are covered; a point
    // with py equal to ViewportMaxV[0] has v = 0 and lands on row 233, the lowest covered one.
    return {px * coveredW / g.ViewportMaxH[0], coveredH - 1 - v * coveredH / g.ViewportMaxV[0]};
}

} // namespace

TEST_F(GraphZoom, PickingLabelsThePointUnderThePointer)
{
    G2DGroup a;
    G2DPoint p;
    p.Name = "A";
    p.X = 450;
    p.Y = 23.46;
    a.AddPoint(p);
    G2DGroup b;
    p.Name = "B";
    p.X = 451;
    p.Y = 23.5;
    p.Visible = false; // hidden points are picked too
    b.AddPoint(p);
    g.SetPickTolerance(5, 5);
    g.AddGroup(a);
    Draw();

    auto [x, y] = PressAt(g, 450, 23.46, 600, 250);
    EXPECT_TRUE(g.PickAt(x, y, 600, 250));
    EXPECT_TRUE(g.DisplayLabel);
    // Both values are written with one decimal, so 23.46 shows as 23.5.
    EXPECT_EQ(g.LabelText, "A: 450.0; 23.5");
    EXPECT_EQ(g.LabelX, x);
    // LabelY is turned over against the canvas height with 2 taken off: a press at row 100 would
    // give 148.
    EXPECT_EQ(g.LabelY, 250 - y - 2);

    // Of two points within the tolerance the later group's wins.
    g.AddGroup(b);
    // The press is exactly on A and one unit from B, so it is the order of the groups that decides
    // and not the distance.
    EXPECT_TRUE(g.PickAt(x, y, 600, 250));
    EXPECT_EQ(g.LabelText, "B: 451.0; 23.5");

    // Far from both: the label goes off.
    std::tie(x, y) = PressAt(g, 700, 80, 600, 250);
    // The return value says that the press was handled, even when it hits nothing; DisplayLabel
    // tells whether a point was found.
    EXPECT_TRUE(g.PickAt(x, y, 600, 250));
    EXPECT_FALSE(g.DisplayLabel);
    g.ReleasePick();
    EXPECT_TRUE(g.NeedsRedrawing);
}

TEST_F(GraphZoom, PickingNearTheFarCornerUsesTheCoveredExtent)
{
    // Near the upper right of the data window the canvas's full size and the
    // extent the picture covers differ by several axis units.
    G2DGroup a;
    G2DPoint p;
    p.Name = "corner";
    p.X = 770;
    p.Y = 95;
    a.AddPoint(p);
    g.AddGroup(a);
    // The tolerance is tight on purpose of the check: dividing by 600 where 584 pixels are covered
    // would put the press about 12 units too far left, well outside 1.
    g.SetPickTolerance(1, 1);
    Draw();
    const auto [x, y] = PressAt(g, 770, 95, 600, 250);
    EXPECT_TRUE(g.PickAt(x, y, 600, 250));
    EXPECT_TRUE(g.DisplayLabel);
}

TEST(GraphPicking, NoGroupsOrNoExtent)
{
    Graph2DCore g;
    EXPECT_FALSE(g.PickAt(10, 10, 100, 100));
    G2DGroup a;
    a.AddPoint(G2DPoint{});
    g.AddGroup(a);
    // With a tolerance this wide any point would be hit, so only the lack of a picture can keep
    // the label off.
    g.SetPickTolerance(1e9, 1e9);
    EXPECT_TRUE(g.PickAt(10, 10, 100, 100)); // no picture drawn yet: nothing hit
    EXPECT_FALSE(g.DisplayLabel);
}
