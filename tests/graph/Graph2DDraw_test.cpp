// What the graph draws, checked shape by shape through the recording painter.
#include "graph/Graph2DCore.h"
#include "graph/GraphDataDrawing.h"
#include "graph/GraphPainterRecording.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

namespace {

using DrawShape = GraphPainterRecording::Shape;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr Color Black{0, 0, 0};
constexpr Color Red{255, 0, 0};
constexpr Color Blue{0, 0, 255};
constexpr Color Grid{1, 2, 3};

// A 600 by 250 canvas with the data rectangle 0.85, 0.28 of 6 by 2.5 inches.
struct GraphDrawing : ::testing::Test {
    Graph2DCore g;
    void SetUp() override
    {
        g.canvasWidth_ = 600;
        g.canvasHeight_ = 250;
        g.SetDataRectangle(0.85, 0.28, 6, 2.5);
        g.SetDataRectSpacing(0.04);
        g.Initialize();
        g.ShowAxes = false;
        g.ScaleLineRectColor = Black;
        g.GridLineColor = Grid;
    }
    void Scales(double h0, double h1, double hMaj, double hMin, double v0, double v1, double vMaj, double vMin,
                const char* typeH = "linear", const char* typeV = "linear")
    {
        g.SetScaleLimitsH(h0, h1);
        g.SetScaleLimitsV(v0, v1);
        g.SetScaleH(typeH, h0, h1, hMaj, hMin);
        g.SetScaleV(typeV, v0, v1, vMaj, vMin);
    }
    GraphPainterRecording Draw()
    {
        GraphPainterRecording rec;
        g.NeedsRedrawing = true;
        EXPECT_TRUE(g.ComposeGraph(rec));
        return rec;
    }
    // Tick lines: black, one point wide.
    std::vector<DrawShape> Ticks(const GraphPainterRecording& rec)
    {
        std::vector<DrawShape> out;
        for (const DrawShape& s : rec.OfKind("line"))
            if (s.Border == Black && s.Width == g.OnePoint)
                out.push_back(s);
        return out;
    }
    std::vector<DrawShape> Vertical(const std::vector<DrawShape>& lines)
    {
        std::vector<DrawShape> out;
        for (const DrawShape& s : lines)
            if (s.X1 == s.X2)
                out.push_back(s);
        return out;
    }
    std::vector<DrawShape> Horizontal(const std::vector<DrawShape>& lines)
    {
        std::vector<DrawShape> out;
        for (const DrawShape& s : lines)
            if (s.Y1 == s.Y2 && s.X1 != s.X2)
                out.push_back(s);
        return out;
    }
};

std::vector<std::string> TextsWithAlign(const GraphPainterRecording& rec, int h, int v)
{
    std::vector<std::string> out;
    for (const DrawShape& s : rec.OfKind("text"))
        if (s.Text.HAlign == h && s.Text.VAlign == v)
            out.push_back(s.Text.Text);
    return out;
}

int LinesOfColorCountImpl(const GraphPainterRecording& rec, Color c)
{
    int n = 0;
    for (const DrawShape& s : rec.OfKind("line"))
        if (s.Border == c)
            ++n;
    return n;
}

} // namespace

TEST_F(GraphDrawing, FrameAndTitleFollowTheDataRectangle)
{
    Scales(380, 780, 100, 10, 0, 1, 0.5, 0.1);
    g.TitleText = "Spectrum";
    g.SetTitleFontSize(12);
    const auto rec = Draw();
    ASSERT_GE(rec.Shapes.size(), 2u);
    EXPECT_EQ(rec.Shapes[0].Kind, "fill");
    EXPECT_EQ(rec.Shapes[0].X2, 2520);
    const DrawShape frame = rec.OfKind("rect").at(0);
    EXPECT_EQ(frame.X2, 2189);
    EXPECT_EQ(frame.Y2, 929);
    double px = 0, py = 0;
    g.TransformCoordinates(0, 3.85, 1.53, px, py);
    EXPECT_DOUBLE_EQ(frame.X1, px);
    EXPECT_DOUBLE_EQ(frame.Y1, py);
    const auto texts = rec.OfKind("text");
    const auto title = std::find_if(texts.begin(), texts.end(), [](const DrawShape& s) { return s.Text.Text == "Spectrum"; });
    ASSERT_NE(title, texts.end());
    EXPECT_EQ(title->Text.Size, 60);
    EXPECT_EQ(title->Text.HAlign, AlignCentre);
    EXPECT_EQ(title->Text.VAlign, AlignBottom);
    EXPECT_TRUE(g.GraphNotEmpty);
}

TEST_F(GraphDrawing, LinearTicksLabelsAndGrid)
{
    Scales(380, 780, 100, 10, 0, 1, 0.5, 0.1);
    g.ShowGridH = true;
    g.TickMarkLabelFormatH = "0";
    const auto rec = Draw();
    const auto ticks = Ticks(rec);
    // 41 horizontal positions and 11 vertical ones, each ticked on two sides.
    EXPECT_EQ(Vertical(ticks).size(), 82u);
    EXPECT_EQ(Horizontal(ticks).size(), 22u);
    EXPECT_EQ(TextsWithAlign(rec, AlignCentre, AlignStartTop), (std::vector<std::string>{"400", "500", "600", "700"}));
    EXPECT_EQ(TextsWithAlign(rec, AlignEnd, AlignCentre), (std::vector<std::string>{"0.0", "0.5", "1.0"}));
    EXPECT_EQ(LinesOfColorCountImpl(rec, Grid), 4);

    // The top tick of 0 to 1 in steps of 0.1 comes out just below 1: minor.
    const auto left = Horizontal(ticks);
    const double majorLen = g.TickMarkSizeMajor * 360;
    int majors = 0;
    for (const DrawShape& s : left)
        if (std::fabs(std::fabs(s.X2 - s.X1) - majorLen) < 2)
            ++majors;
    EXPECT_EQ(majors, 4); // 0 and 0.5 on both sides
}

TEST_F(GraphDrawing, NegativeLabelsAndEmptyRanges)
{
    Scales(0, 10, 1, 1, -100, 100, 25, 25);
    g.TickMarkLabelFormatV = "-0";
    auto rec = Draw();
    const auto labels = TextsWithAlign(rec, AlignEnd, AlignCentre);
    ASSERT_EQ(labels.size(), 9u);
    EXPECT_EQ(labels.front(), "-100");
    EXPECT_EQ(labels.back(), "100");

    // Minimum above maximum with a positive step: nothing along that axis.
    g.SetScaleLimitsH(380, 780);
    g.SetScaleH("linear", 800, 900, 100, 10);
    rec = Draw();
    EXPECT_TRUE(TextsWithAlign(rec, AlignCentre, AlignStartTop).empty());
    EXPECT_TRUE(Vertical(Ticks(rec)).empty());
}

TEST_F(GraphDrawing, UnworkableStepsDrawNoTicksAndReturn)
{
    for (double step : {0.0, kNaN, 1e-12, std::numeric_limits<double>::infinity()}) {
        Scales(380, 780, step, step, 0, 1, 0.5, 0.1);
        g.ShowGridH = true;
        const auto rec = Draw();
        EXPECT_TRUE(Vertical(Ticks(rec)).empty()) << step;
        EXPECT_TRUE(TextsWithAlign(rec, AlignCentre, AlignStartTop).empty()) << step;
        EXPECT_EQ(LinesOfColorCountImpl(rec, Grid), 0) << step;
    }
    // A non-finite range end on a logarithmic axis draws nothing there either.
    Scales(380, 780, 100, 10, -2, 2, 1, 1, "linear", "log");
    g.ScaleMinV = -std::numeric_limits<double>::infinity();
    const auto rec = Draw();
    EXPECT_TRUE(TextsWithAlign(rec, AlignEnd, AlignCentre).empty());
}

TEST_F(GraphDrawing, LogarithmicTicksAndLabels)
{
    Scales(380, 780, 100, 10, -2, 2, 1, 1, "linear", "log");
    g.TickMarkLabelFormatV = "-0.0###";
    g.ShowGridV = true;
    const auto rec = Draw();
    EXPECT_EQ(TextsWithAlign(rec, AlignEnd, AlignCentre),
              (std::vector<std::string>{"0.01", "0.05", "0.1", "0.5", "1.0", "5.0", "10.0", "50.0", "100.0"}));
    // Four decades of ten ticks on both sides (powers of ten come twice).
    EXPECT_EQ(Horizontal(Ticks(rec)).size(), 80u);
    EXPECT_EQ(LinesOfColorCountImpl(rec, Grid), 5);

    // Inside one decade only the 5 is labelled.
    g.SetScaleV("log", 0.35, 0.6, 1, 1);
    const auto narrow = Draw();
    EXPECT_TRUE(TextsWithAlign(narrow, AlignEnd, AlignCentre).empty());
    EXPECT_EQ(Horizontal(Ticks(narrow)).size(), 2u); // the tick at 3
}

TEST_F(GraphDrawing, DotAndBarLabelsNameTheFirstGroupsPoints)
{
    G2DGroup items;
    G2DPoint p;
    for (int i = 0; i < 99; ++i) {
        p.X = i;
        p.Y = 0.5;
        p.Name = "CES" + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        items.AddPoint(p);
    }
    items.Group[0].Name = "A name of 21 letters!";
    items.Group[5].Name = "Exactly twenty chars";
    Scales(0, 98, 5, 1, 0, 1, 0.5, 0.5, "bar", "linear");
    g.AddGroup(items);
    auto rec = Draw();
    auto labels = TextsWithAlign(rec, AlignEnd, AlignStartTop);
    ASSERT_EQ(labels.size(), 20u);
    EXPECT_EQ(labels[0], "A name of 21 lett...");
    EXPECT_EQ(labels[1], "Exactly twenty chars");
    EXPECT_EQ(labels[2], "CES11");
    EXPECT_EQ(labels[19], "CES96");
    for (const DrawShape& s : rec.OfKind("text"))
        if (s.Text.Text == "CES11") {
            EXPECT_NEAR(s.Text.Rotation, -M_PI / 6, 1e-12);
        }

    // As a dot axis the labels name consecutive points.
    g.SetScaleH("dot", 0, 98, 5, 1);
    rec = Draw();
    labels = TextsWithAlign(rec, AlignEnd, AlignStartTop);
    ASSERT_EQ(labels.size(), 20u);
    EXPECT_EQ(labels[2], "CES03");
    EXPECT_EQ(labels[19], "CES20");

    // A vertical dot axis cuts names at 11 characters; a range past the
    // points skips the labels it has no point for.
    g.SetScaleLimitsV(0, 120);
    g.SetScaleV("dot", 0, 120, 1, 1);
    rec = Draw();
    labels = TextsWithAlign(rec, AlignEnd, AlignCentre);
    ASSERT_EQ(labels.size(), 99u);
    EXPECT_EQ(labels[0], "A name o...");
    EXPECT_EQ(labels[2], "CES03");
}

TEST_F(GraphDrawing, LegendShowsEightGroupsInTwoRows)
{
    Scales(380, 780, 100, 10, 0, 1, 0.5, 0.1);
    g.ShowLegend = true;
    g.TickMarkLabelFormatH = "0";
    for (int i = 0; i < 9; ++i) {
        G2DGroup group;
        group.Name = i == 0 ? "A rather long group name" : "G" + std::to_string(i);
        group.Visible = i != 1;
        group.LineColor = Red;
        g.AddGroup(group);
    }
    const auto rec = Draw();
    const auto names = TextsWithAlign(rec, AlignStart, AlignBottom);
    EXPECT_EQ(names, (std::vector<std::string>{"A rather long g", "G1", "G2", "G3", "G4", "G5", "G6", "G7"}));
    const auto markers = rec.OfKind("oval");
    ASSERT_EQ(markers.size(), 8u);
    // Row 1 lies 2 x 0.1 inch above row 0; group 4 starts the second row.
    EXPECT_NEAR(markers[0].Y1 - markers[4].Y1, 0.2 * 360, 1.5);
    EXPECT_NEAR(markers[4].X1, markers[0].X1, 1e-9);
    EXPECT_EQ(LinesOfColorCountImpl(rec, Red), 8);
}

TEST_F(GraphDrawing, NotesAreClippedByTheirAnchor)
{
    Scales(0, 10, 1, 1, 0, 10, 1, 1);
    G2DGroup note;
    G2DPoint p;
    p.TextString = "edge";
    p.X = 10;
    p.Y = 0;
    p.Size = 3;
    note.AddPoint(p);
    p.TextString = "outside";
    p.X = 10.0001;
    note.AddPoint(p);
    p.TextString = "nan";
    p.X = kNaN;
    note.AddPoint(p);
    p.TextString = "hidden";
    p.X = 5;
    p.Visible = false;
    note.AddPoint(p);
    g.AddNote(note);

    G2DGroup grouped;
    grouped.DrawWithGroupAttributes = true;
    p.Visible = true;
    p.TextString = "big";
    p.Size = 99;
    grouped.AddPoint(p);
    grouped.Size = 12;
    grouped.TextRotation = 3 * M_PI / 2;
    g.AddNote(grouped);

    const auto rec = Draw();
    std::vector<DrawShape> notes;
    for (const DrawShape& s : rec.OfKind("text"))
        if (s.Text.Text == "edge" || s.Text.Text == "big" || s.Text.Text == "outside" || s.Text.Text == "nan" ||
            s.Text.Text == "hidden")
            notes.push_back(s);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[0].Text.Text, "edge");
    EXPECT_EQ(notes[0].Text.Size, 15);
    EXPECT_EQ(notes[1].Text.Text, "big");
    EXPECT_EQ(notes[1].Text.Size, 60);
    // Group attributes replace the point's, the alignment codes included
    // (a stored note keeps rotation 0: AddNote does not copy it).
    EXPECT_EQ(notes[1].Text.Rotation, 0);
}

TEST_F(GraphDrawing, ConnectingLinesStepOverHiddenAndUnplottablePoints)
{
    Scales(0, 10, 1, 1, -2, 2, 1, 1, "linear", "log");
    G2DGroup group = [] {
        G2DGroup gr;
        G2DPoint p;
        const double pts[][2] = {{1, 1}, {2, 10}, {3, 0}, {4, 100}};
        for (const auto& xy : pts) {
            p.X = xy[0];
            p.Y = xy[1];
            gr.AddPoint(p);
        }
        gr.Group[1].Visible = false;
        return gr;
    }();
    group.Connect = true;
    group.JoinEnds = true;
    group.LineColor = Red;
    group.LineWidth = 2;
    group.FillColor = Blue;
    group.DrawWithGroupAttributes = true;
    g.AddGroup(group);
    const auto rec = Draw();
    // The point with Y = 0 has no logarithm: segments to and from it are not
    // drawn and it gets no marker; the closing segment 3 -> 0 is drawn.
    const auto lines = [&] {
        std::vector<DrawShape> out;
        for (const DrawShape& s : rec.OfKind("line"))
            if (s.Border == Red)
                out.push_back(s);
        return out;
    }();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Width, 10);
    for (const DrawShape& s : rec.Shapes)
        for (double v : {s.X1, s.Y1, s.X2, s.Y2})
            EXPECT_TRUE(std::isfinite(v)) << s.Kind;
    EXPECT_EQ(rec.OfKind("oval").size(), 2u);
}

TEST_F(GraphDrawing, PairLinesArrowsAndABadPairIndex)
{
    Scales(0, 10, 1, 1, 0, 10, 1, 1);
    G2DGroup a = [] {
        G2DGroup gr;
        G2DPoint p;
        for (double x : {1.0, 2.0, 3.0}) {
            p.X = x;
            p.Y = 1;
            p.Size = 6;
            gr.AddPoint(p);
        }
        gr.Group[1].Visible = false;
        return gr;
    }();
    G2DGroup b = [] {
        G2DGroup gr;
        G2DPoint p;
        for (double x : {1.0, 2.0, 3.0}) {
            p.X = x;
            p.Y = 5;
            gr.AddPoint(p);
        }
        return gr;
    }();
    a.Pair = true;
    a.PairGroup = 1;
    a.Arrows = true;
    a.ArrowLength = 4;
    a.ArrowWidth = 2;
    a.PairLineColor = Blue;
    g.AddGroup(a);
    g.AddGroup(b);
    G2DGroup self = b;
    self.Pair = true;
    self.PairGroup = 2; // paired with itself: lines of no length, no arrowheads
    self.Arrows = true;
    self.PairLineColor = Red;
    g.AddGroup(self);
    G2DGroup past = b;
    past.Pair = true;
    past.PairGroup = 7; // past the end of the list: skipped
    g.AddGroup(past);

    const auto rec = Draw();
    std::vector<DrawShape> pairs;
    for (const DrawShape& s : rec.OfKind("line"))
        if (s.Border == Blue)
            pairs.push_back(s);
    ASSERT_EQ(pairs.size(), 2u);
    double px = 0, py = 0;
    g.TransformCoordinates(1, 2, 5, px, py);
    EXPECT_DOUBLE_EQ(pairs[1].X2, px); // G's third point pairs with P's second
    const auto arrows = rec.OfKind("polygon");
    ASSERT_EQ(arrows.size(), 2u);
    // The tip stands half of G's marker (6 points) short of the end.
    const auto tip = arrows[0].Corners[0];
    EXPECT_NEAR(std::hypot(tip.first - pairs[0].X2, tip.second - pairs[0].Y2), 15, 1);
    EXPECT_EQ(LinesOfColorCountImpl(rec, Red), 3);
}

TEST_F(GraphDrawing, BarsRunFromTheZeroLine)
{
    Scales(0, 15, 1, 1, -1, 1, 0.5, 0.5, "bar", "linear");
    G2DGroup bars;
    G2DPoint p;
    const double values[] = {0.5, -0.5, 0, 2};
    for (int i = 0; i < 4; ++i) {
        p.X = i;
        p.Y = values[i];
        p.OutlineColor = Red;
        p.OutlineWidth = 3;
        bars.AddPoint(p);
    }
    g.AddGroup(bars);
    g.AddRegion(bars); // regions keep their markers on bar graphs
    const auto rec = Draw();
    const auto red = [&] {
        std::vector<DrawShape> out;
        for (const DrawShape& s : rec.OfKind("line"))
            if (s.Border == Red)
                out.push_back(s);
        return out;
    }();
    ASSERT_EQ(red.size(), 3u); // the point at 2 lies outside the window
    double bx = 0, by = 0, px = 0, py = 0;
    g.TransformCoordinates(1, 0, 0, bx, by);
    g.TransformCoordinates(1, 1, -0.5, px, py);
    EXPECT_DOUBLE_EQ(red[1].X1, px);
    EXPECT_DOUBLE_EQ(red[1].Y1, by);
    EXPECT_DOUBLE_EQ(red[1].Y2, py);
    EXPECT_EQ(red[1].Width, 15);
    EXPECT_EQ(rec.OfKind("oval").size(), 3u);

    // A vertical bar scale gives horizontal bars.
    g.SetScaleH("linear", 0, 15, 1, 1);
    g.SetScaleV("bar", -1, 1, 0.5, 0.5);
    g.DeleteAllRegions();
    const auto across = Draw();
    for (const DrawShape& s : across.OfKind("line"))
        if (s.Border == Red) {
            EXPECT_DOUBLE_EQ(s.Y1, s.Y2);
        }
}

TEST_F(GraphDrawing, ZeroLinesAndBackgroundImageFollowTheWindow)
{
    Scales(-10, 10, 5, 5, 10, 20, 5, 5);
    g.ShowAxes = true;
    g.AxesColor = Blue;
    g.ShowBackgroundImage = true;
    g.BackgroundImageWidth = 200;
    g.BackgroundImageHeight = 100;
    auto rec = Draw();
    // Only the vertical zero line: 0 lies outside 10 to 20.
    ASSERT_EQ(LinesOfColorCountImpl(rec, Blue), 1);
    const auto image = rec.OfKind("image").at(0);
    EXPECT_EQ(image.Src[0], 0);
    EXPECT_EQ(image.Src[2], 200);
    EXPECT_EQ(image.Src[3], 100);
    EXPECT_EQ(image.Dst[2], 2160);

    // Zoomed to the left half, the left half of the image fills the rectangle.
    g.ScaleMaxH = 0;
    rec = Draw();
    EXPECT_EQ(rec.OfKind("image").at(0).Src[2], 100);
}

TEST(Graph2DArrow, ArrowOfNoLengthIsNotDrawn)
{
    Graph2DCore g;
    g.canvasWidth_ = 100;
    g.canvasHeight_ = 100;
    g.Initialize();
    g.SetScaleLimitsH(0, 1);
    g.SetScaleLimitsV(0, 1);
    g.SetScaleH("linear", 0, 1, 1, 1);
    g.SetScaleV("linear", 0, 1, 1, 1);
    GraphPainterRecording rec;
    // DrawArrow runs only inside a draw; check through a group paired with itself.
    G2DGroup self;
    G2DPoint p;
    p.X = 0.5;
    p.Y = 0.5;
    self.AddPoint(p);
    self.Pair = true;
    self.PairGroup = 0;
    self.Arrows = true;
    g.AddGroup(self);
    g.NeedsRedrawing = true;
    ASSERT_TRUE(g.ComposeGraph(rec));
    EXPECT_TRUE(rec.OfKind("polygon").empty());
}

// Groups of different lengths and kinds drawn in one pass draw as each does
// alone: nothing one group works out is left over for the next.
TEST(GraphDataGroups, GroupsDrawnInOnePassDrawAsEachAlone)
{
    GraphDataFrame f;
    f.WindowMinH = 0;
    f.WindowMaxH = 10;
    f.WindowMinV = 0;
    f.WindowMaxV = 10;
    f.ViewportMaxH = 100;
    f.ViewportMaxV = 100;
    f.PictureHeight = 101;
    std::vector<G2DGroup> list(5);
    // A long group of points, every one inside, one hidden, markers of their own.
    for (int k = 0; k < 9; ++k) {
        G2DPoint p;
        p.X = k + 0.5;
        p.Y = 1 + k;
        p.Visible = k != 4;
        p.Size = 1 + k;
        list[0].AddPoint(p);
    }
    list[0].Connect = true;
    // Shorter curves whose samples leave the window where the first's were
    // inside, over one array of wavelengths (some beyond the window), the
    // first with fewer values, the third as long over wavelengths of its own.
    const auto xs = std::make_shared<const std::vector<double>>(std::vector<double>{1, 2, 3, 11, 5});
    const auto ys = [](std::vector<double> v) {
        return CurveArray(std::make_shared<const std::vector<double>>(std::move(v)));
    };
    list[1].SetCurve(xs, ys({5, 12, -3}));
    list[3].SetCurve(xs, ys({2, 4, 6, 8, 9}));
    list[4].SetCurve(std::make_shared<const std::vector<double>>(std::vector<double>{9, 8, 7, 6, 4}),
                     ys({1, 3, 5, 7, 9}));
    for (const int k : {1, 3, 4}) {
        list[k].Connect = true;
        list[k].LineColor = Red;
    }
    // A short group of points with the group's marker, joined end to start.
    for (int k = 0; k < 3; ++k) {
        G2DPoint p;
        p.X = 9 - k;
        p.Y = 11 - 4 * k;
        list[2].AddPoint(p);
    }
    list[2].Connect = true;
    list[2].JoinEnds = true;
    list[2].DrawWithGroupAttributes = true;
    list[2].FillColor = Blue;

    GraphPainterRecording together, apart;
    DrawDataGroups(together, f, list, 0, list.size(), false);
    for (std::size_t i = 0; i < list.size(); ++i)
        DrawDataGroups(apart, f, list, i, i + 1, false);
    ASSERT_FALSE(together.OfKind("line").empty());
    ASSERT_FALSE(together.OfKind("oval").empty());
    ASSERT_EQ(together.Shapes.size(), apart.Shapes.size());
    for (std::size_t k = 0; k < apart.Shapes.size(); ++k) {
        const DrawShape &a = together.Shapes[k], &b = apart.Shapes[k];
        EXPECT_EQ(a.Kind, b.Kind) << k;
        EXPECT_EQ(a.X1, b.X1) << k;
        EXPECT_EQ(a.Y1, b.Y1) << k;
        EXPECT_EQ(a.X2, b.X2) << k;
        EXPECT_EQ(a.Y2, b.Y2) << k;
        EXPECT_EQ(a.Width, b.Width) << k;
        EXPECT_TRUE(a.Fill == b.Fill) << k;
    }
}
