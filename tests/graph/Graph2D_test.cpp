// The graph control's state, mapping, scales, lists, drawing and zoom,
// driven without a window through a recording painter.
#include "graph/Graph2DCore.h"
#include "graph/GraphPainterRecording.h"
#include "graph/SpectrumAxes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace {

using Shape = GraphPainterRecording::Shape;
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Writes the two sizes and nothing else; page and picture follow at the next Initialize.
void SetCanvas(Graph2DCore& g, double w, double h)
{
    g.canvasWidth_ = w;
    g.canvasHeight_ = h;
}

// The worked example on a 600 by 250 canvas.
void SetUpSpectrum(Graph2DCore& g)
{
    // The size must be known before the axes are set up, because a canvas of zero size gets no
    // picture and ComposeGraph would then return false.
    SetCanvas(g, 600, 250);
    SetUpSpectrumAxes(g);
}

GraphPainterRecording Draw(Graph2DCore& g)
{
    GraphPainterRecording rec;
    g.NeedsRedrawing = true;
    // EXPECT and not ASSERT, since a fatal assertion can't be used in a function that returns a
    // value.
    EXPECT_TRUE(g.ComposeGraph(rec));
    g.NeedsRedrawing = false;
    return rec;
}

G2DGroup GroupOf(std::initializer_list<std::pair<double, double>> pts)
{
    G2DGroup g;
    // One point serves for the whole list, which works because AddPoint stores a copy.
    G2DPoint p;
    for (const auto& [x, y] : pts) {
        p.X = x;
        p.Y = y;
        g.AddPoint(p);
    }
    return g;
}

} // namespace

// ------------------------------------------------------------ state, page

TEST(Graph2DPage, NewControlHasNoPictureAndDefaultFrame)
{
    Graph2DCore g;
    // Picture pixels in one typographic point: 360 per inch / 72 = 5.
    EXPECT_EQ(g.OnePoint, 5);
    EXPECT_EQ(g.ScaleLineRectWidth, 5.7);
    EXPECT_EQ(g.ScaleLineRectHeight, 3.5);
    EXPECT_EQ(g.PageWidth, 0);
    EXPECT_FALSE(g.OffscreenPictureExists);
    GraphPainterRecording rec;
    // The request is raised so that the refusal can only come from the missing picture.
    g.NeedsRedrawing = true;
    EXPECT_FALSE(g.ComposeGraph(rec));
    EXPECT_TRUE(rec.Shapes.empty());
}

TEST(Graph2DPage, UsableAreaTakesTheCanvasProportions)
{
    struct Case {
        double w, h, pageW, pageH;
        int64_t picW, picH;
    };
    // A canvas at least as wide as it is high fills a width of 7, and a higher one fills a height
    // of 10. For 500 by 510 the width is 10 * 500 / 510 = 9.804, which at 360 pixels per inch
    // makes 3529 whole pixels.
    for (const Case& c : {Case{500, 500, 7, 7, 2520, 2520}, Case{600, 250, 7, 7 * 250.0 / 600, 2520, 1050},
                          Case{500, 510, 10 * 500.0 / 510, 10, 3529, 3600}}) {
        Graph2DCore g;
        SetCanvas(g, c.w, c.h);
        g.Initialize();
        EXPECT_NEAR(g.PageWidth, c.pageW, 1e-12) << c.w << "x" << c.h;
        EXPECT_NEAR(g.PageHeight, c.pageH, 1e-12);
        EXPECT_EQ(g.OffscreenPictureWidth, c.picW);
        EXPECT_EQ(g.OffscreenPictureHeight, c.picH);
        // Page and picture must share one proportion, or circles and text would be stretched when
        // the page is mapped onto the picture.
        EXPECT_NEAR(g.PageWidth / g.PageHeight, g.OffscreenAspectRatioH / g.OffscreenAspectRatioV, 1e-12);
    }
}

TEST(Graph2DPage, A4UsesCentimetresAndKeepsOnePoint)
{
    Graph2DCore g;
    SetCanvas(g, 600, 250);
    // The page size is selected before Initialize, which derives the usable area from it.
    g.SelectPageSize(1, 0);
    g.Initialize();
    EXPECT_EQ(g.PageUnits, 1);
    EXPECT_EQ(g.PageMaxWidth, 21);
    EXPECT_EQ(g.PageMaxHeight, 29.7);
    // The margins take 1.5 of the 21 centimetres. The wide canvas fills what is left, and OnePoint
    // stays at 5 because it doesn't depend on the page's units.
    EXPECT_DOUBLE_EQ(g.PageWidth, 19.5);
    EXPECT_EQ(g.OnePoint, 5);
}

TEST(Graph2DPage, SettersClampAtTheirLowerBounds)
{
    Graph2DCore g;
    SetCanvas(g, 500, 500);
    g.Initialize();
    // 0.05 lies under the floor of 10 / 72, about 0.139, and is raised to it.
    g.SetScaleLabelSpacingV(0.05);
    EXPECT_DOUBLE_EQ(g.ScaleLabelSpacingV, 10.0 / 72);
    g.SetTitleFontSize(-3);
    EXPECT_EQ(g.TitleFontSize, 0);
    // The first and third arguments are negative, and the left and top margins come out as 0.
    g.SetPageMargins(-1, 0.25, -2, 0.5);
    EXPECT_EQ(g.PageMarginLeft, 0);
    EXPECT_EQ(g.PageMarginTop, 0);
    // The resolution can't go below 1, and OnePoint is worked out again from the clamped value,
    // not from the 0.5 passed in.
    g.SetPageResolution(0.5);
    EXPECT_EQ(g.PageResolution, 1);
    EXPECT_DOUBLE_EQ(g.OnePoint, 1.0 / 72);
}

TEST(Graph2DPage, PictureFollowsTheCanvasAndWaitsForALaidOutCanvas)
{
    Graph2DCore g;
    SetCanvas(g, 0, 0);
    // A canvas not yet laid out is no error: Initialize makes no picture and can be called again
    // once there is a size.
    g.Initialize();
    EXPECT_FALSE(g.OffscreenPictureExists);

    SetCanvas(g, 500, 500);
    g.Initialize();
    ASSERT_TRUE(g.OffscreenPictureExists);
    EXPECT_EQ(g.OffscreenPictureHeight, 2520);

    // After a resize the picture is made again with the new proportions, so
    // the page maps onto it undistorted.
    SetCanvas(g, 600, 250);
    g.Initialize();
    EXPECT_EQ(g.OffscreenPictureWidth, 2520);
    EXPECT_EQ(g.OffscreenPictureHeight, 1050);
}

// ---------------------------------------------------------------- mapping

TEST(Graph2DMapping, WorkedExampleThroughTheDataTransform)
{
    Graph2DCore g;
    SetUpSpectrum(g);
    Draw(g);
    double px = 0, py = 0;
    // The data area is 2160 pixels wide for 400 units, or 5.4 per unit, and starts at 306: 306 +
    // 200 * 5.4 = 1386. Vertically 900 pixels stand for 0 to 1 and rows count downwards: 948.2 -
    // 450 = 498.2.
    g.TransformCoordinates(1, 580, 0.5, px, py);
    EXPECT_NEAR(px, 1386, 1e-9);
    EXPECT_NEAR(py, 498.2, 1e-9);
    g.TransformCoordinates(1, 380, 0, px, py);
    EXPECT_NEAR(px, 306, 1e-9);
    EXPECT_NEAR(py, 948.2, 1e-9);

    // A window may run backwards; its first value still lands on the left edge.
    g.DefineWindow(1, 780, 380, 0, 1);
    g.TransformCoordinates(1, 780, 0, px, py);
    EXPECT_NEAR(px, 306, 1e-9);
    // A window without width offers nothing to divide by. The point then goes to column 0 and row
    // 1049, the last of 1050, and not to infinity.
    g.DefineWindow(1, 5, 5, 0, 1);
    g.TransformCoordinates(1, 600, 0.3, px, py);
    EXPECT_EQ(px, 0);
    EXPECT_EQ(py, 1049);

    // The transforms in use are 0 and 1; any other index must throw and not write past them.
    EXPECT_THROW(g.DefineWindow(2, 0, 1, 0, 1), std::out_of_range);
    double v = -1;
    // The target range may run backwards too: a quarter of the way from 10000 to 0 is 7500. A
    // vertical scroll bar needs this, with its 0 at the top.
    g.MapWnToVp1D(2.5, 0, 10, 10000, 0, v);
    EXPECT_EQ(v, 7500);
}

TEST(Graph2DMapping, LineClipping)
{
    struct Case {
        double x1, y1, x2, y2;
        bool visible;
        double cx1, cy1, cx2, cy2;
    };
    // Each row holds the two ends, whether anything is visible and the clipped ends. In the first,
    // the slope is 25 / 10 = 2.5, so the line enters at x = 0 with y = 7.5 and leaves at y = 10
    // with x = 1.
    const Case cases[] = {
        {-5, -5, 5, 20, true, 0, 7.5, 1, 10},
        {-5, 5, 15, 5, true, 0, 5, 10, 5},
        {11, 0, 12, 5, false, 0, 0, 0, 0},
        {2, 3, 4, 5, true, 2, 3, 4, 5},
        {2, 11, 4, 12, false, 0, 0, 0, 0},
        // Misses the corner; the second pass meets a zero difference that
        // must not be divided by.
        {5, 20, 20, 5, false, 0, 0, 0, 0},
    };
    Graph2DCore g;
    for (const Case& c : cases) {
        double a = 0, b = 0, d = 0, e = 0;
        const bool r = g.ClipLine2D(c.x1, c.y1, c.x2, c.y2, 0, 10, 0, 10, a, b, d, e);
        EXPECT_EQ(r, c.visible) << c.x1 << "," << c.y1;
        // The clipped ends mean something only for a visible line, so a rejected one is checked
        // just for infinities below.
        if (r && c.visible) {
            EXPECT_DOUBLE_EQ(a, c.cx1);
            EXPECT_DOUBLE_EQ(b, c.cy1);
            EXPECT_DOUBLE_EQ(d, c.cx2);
            EXPECT_DOUBLE_EQ(e, c.cy2);
        }
        for (double v : {a, b, d, e})
            EXPECT_FALSE(std::isinf(v));
    }
    // The edges belong to the inside. NaN must count as outside, and since every ordered
    // comparison with it is false, the check has to ask whether a point is inside, not whether it
    // is outside.
    EXPECT_TRUE(g.ClipPoint2D(10, 0, 0, 10, 0, 10));
    EXPECT_FALSE(g.ClipPoint2D(NaN, 5, 0, 10, 0, 10));
}

// ----------------------------------------------------------------- scales

TEST(Graph2DScales, SetScaleClampsToLimitsAndKeepsUnknownWords)
{
    Graph2DCore g;
    g.SetScaleLimitsH(380, 780);
    // The type word is matched without regard to case, 300 to 900 is cut to the limits, and a
    // minor division of 0 takes the major one's 100.
    g.SetScaleH("LINEAR", 300, 900, 100, 0);
    EXPECT_EQ(g.ScaleTypeH, "linear");
    EXPECT_EQ(g.HScaleType, "linear");
    EXPECT_EQ(g.ScaleMinH, 380);
    EXPECT_EQ(g.ScaleMaxH, 780);
    EXPECT_EQ(g.DefaultScaleRangeH, 400);
    EXPECT_EQ(g.ScaleDivMinorH, 100);

    // An unknown word is remembered in HScaleType, while ScaleTypeH, the type in force, and the
    // range stay as they were.
    g.SetScaleH("polar", 0, 1, 1, 1);
    EXPECT_EQ(g.HScaleType, "polar");
    EXPECT_EQ(g.ScaleTypeH, "linear");
    EXPECT_EQ(g.ScaleMinH, 380);

    // No vertical limits have been set, so both ends are clamped to 0.
    g.SetScaleV("linear", 0, 100, 10, 10);
    EXPECT_EQ(g.ScaleMinV, 0);
    EXPECT_EQ(g.ScaleMaxV, 0);

    // Magnification divides only the range, 100 / 2 = 50; the stored upper end stays at 100.
    g.MagH = 2;
    g.SetScaleLimitsH(0, 100);
    g.SetScaleH("linear", 0, 100, 10, 10);
    EXPECT_EQ(g.ScaleRangeH, 50);
    EXPECT_EQ(g.ScaleMaxH, 100);
}

// ------------------------------------------------------------------ lists

TEST(Graph2DLists, AddPointCopiesThePoint)
{
    G2DGroup group;
    G2DPoint p;
    for (double x : {1.0, 2.0, 3.0}) {
        p.X = x;
        p.Name = "n" + std::to_string(static_cast<int>(x));
        group.AddPoint(p);
    }
    // Changes to the client's point after AddPoint must not reach the stored one.
    p.X = 4;
    p.Name = "changed";
    ASSERT_EQ(group.Group.size(), 3u);
    EXPECT_EQ(group.Group[2].X, 3);
    EXPECT_EQ(group.Group[2].Name, "n3");
    group.DeleteAllPoints();
    group.AddPoint(p);
    EXPECT_EQ(group.Group.size(), 1u);
}

TEST(Graph2DLists, LogAxisStoresLogarithmsOfACopy)
{
    Graph2DCore g;
    g.SetScaleLimitsV(-2, 2);
    // The log type has to be in force before AddGroup, because values are converted when a group
    // is added. The ends of the scale are given as exponents.
    g.SetScaleV("log", -2, 2, 1, 1);
    G2DGroup client = GroupOf({{1, 10}, {2, 100}});
    g.AddGroup(client);
    g.AddGroup(client);
    // The caller's points are never changed, so adding twice stores the same.
    EXPECT_EQ(client.Group[0].Y, 10);
    EXPECT_EQ(client.Group[1].Y, 100);
    for (const G2DGroup& stored : g.DataGroups) {
        // Base ten: 10 is stored as 1 and 100 as 2. X stays as given, since the horizontal axis
        // isn't logarithmic yet.
        EXPECT_EQ(stored.Group[0].Y, 1);
        EXPECT_EQ(stored.Group[1].Y, 2);
        EXPECT_EQ(stored.Group[1].X, 2);
    }
    // Regions and notes keep their plain values even on a logarithmic axis.
    g.AddRegion(client);
    g.AddNote(client);
    EXPECT_EQ(g.Regions[0].Group[0].Y, 10);
    EXPECT_EQ(g.Notes[0].Group[1].Y, 100);

    g.SetScaleLimitsH(-2, 2);
    g.SetScaleH("log", -2, 2, 1, 1);
    // The logarithm of 0 is minus infinity and that of -1 is NaN; both are stored as they come,
    // without an error.
    g.AddGroup(GroupOf({{0, 1}, {-1, 1}}));
    EXPECT_TRUE(std::isinf(g.DataGroups.back().Group[0].X));
    EXPECT_TRUE(std::isnan(g.DataGroups.back().Group[1].X));
}

TEST(Graph2DLists, CopiesDrawingFieldsButNotTextAttributes)
{
    Graph2DCore g;
    G2DGroup client;
    client.HAlign = 2;
    client.TextBold = true;
    client.FontSize = 12;
    client.Font = "Helvetica";
    client.Size = 7;
    client.FillColor = Color(255, 0, 0);
    client.Name = "red";
    client.Visible = false;
    g.AddNote(client);
    const G2DGroup& e = g.Notes[0];
    // The client's alignment, bold, size and font don't reach the stored entry, whereas the
    // drawing fields, the name and the visibility below do.
    EXPECT_EQ(e.HAlign, 0);
    EXPECT_FALSE(e.TextBold);
    EXPECT_EQ(e.FontSize, 10);
    EXPECT_EQ(e.Font, "System");
    EXPECT_EQ(e.Size, 7);
    EXPECT_EQ(e.FillColor, Color(255, 0, 0));
    EXPECT_EQ(e.Name, "red");
    EXPECT_FALSE(e.Visible);
}

TEST(Graph2DLists, DeleteByIndexIgnoresIndexesOutsideTheList)
{
    Graph2DCore g;
    for (const char* name : {"a", "b", "c"}) {
        G2DGroup group;
        group.Name = name;
        group.PairGroup = 2;
        g.AddGroup(group);
    }
    // With three entries, 3 is the first index past the end.
    g.DeleteGroup(3);
    g.DeleteGroup(-1);
    EXPECT_EQ(g.DataGroups.size(), 3u);
    g.DeleteGroup(1);
    ASSERT_EQ(g.DataGroups.size(), 2u);
    // The entries behind the deleted one move down, so c is now at index 1 and indexes a caller
    // has kept no longer fit.
    EXPECT_EQ(g.DataGroups[1].Name, "c");
    EXPECT_EQ(g.DataGroups[0].PairGroup, 2);
    g.DeleteAllGroups();
    // There has never been a region here; deleting from the empty list must do nothing.
    g.DeleteRegion(0);
    EXPECT_TRUE(g.DataGroups.empty());
}
