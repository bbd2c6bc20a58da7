/*
 * Checks how a chart is laid out in whole pixels on a canvas and how a pixel is traced back to a
 * patch. Layout returns the drawing and also stores the outline's pixel size in the ChartRun. Pick
 * reads that size to convert a pixel to chart units, so Layout has to run first on the same run.
 */
#include "charts/ChartMap.h"

#include <gtest/gtest.h>

namespace {

// A chart of the given size with patches given as left, top, width, height.
ChartRun Chart(double width, double height, std::vector<std::array<double, 4>> patches)
{
    ChartRun run;
    run.chartxmax = width;
    run.chartymax = height;
    // The count and the parallel patch lists must agree, as one index addresses the same patch in
    // each of them.
    run.npatches = static_cast<int64_t>(patches.size());
    for (std::size_t i = 0; i < patches.size(); ++i) {
        run.pid.push_back("P" + std::to_string(i));
        run.psurface.emplace_back();
        run.pleft.push_back(patches[i][0]);
        run.ptop.push_back(patches[i][1]);
        run.pwidth.push_back(patches[i][2]);
        run.pheight.push_back(patches[i][3]);
        run.prgb.emplace_back(255, 255, 255);
    }
    if (run.npatches > 0)
        run.SetPatchPointer(0);
    return run;
}

} // namespace

TEST(ChartMap, ScalesByTheLimitingSideLessOnePixel)
{
    struct Case {
        double width, height;
        int canvas;
        ChartMap::Rect outline;
    };
    // The first case scales by 479 / 300, so the height is 200 * 1.597 = 319.3, drawn as 319.
    const Case cases[] = {
        {300, 200, 480, {0, 0, 479, 319}},
        {300, 200, 420, {0, 0, 419, 279}},
        {100, 400, 480, {0, 0, 120, 479}}, // taller than wide: s = 479 / 400
    };
    for (const Case& c : cases) {
        ChartRun run = Chart(c.width, c.height, {{10, 20, 30, 40}});
        const ChartMap::Drawing d = ChartMap::Layout(run, c.canvas, c.canvas);
        EXPECT_EQ(d.Outline, c.outline) << c.width << "x" << c.height << " in " << c.canvas;
        EXPECT_EQ(run.chartixmax, c.outline.w);
        EXPECT_EQ(run.chartiymax, c.outline.h);
    }
}

TEST(ChartMap, PatchDrawnInWholePixelsAndPickedBack)
{
    ChartRun run = Chart(300, 200, {{10, 20, 30, 40}, {100, 100, 20, 20}});
    const ChartMap::Drawing d = ChartMap::Layout(run, 480, 480);
    ASSERT_EQ(d.Patches.size(), 2u);
    // At 479 / 300 the left edge 10 becomes 15.97 and the height 40 becomes 63.87, both rounded to
    // the nearest pixel.
    EXPECT_EQ(d.Patches[0].Area, (ChartMap::Rect{16, 32, 48, 64}));
    EXPECT_TRUE(d.Patches[0].Current);
    EXPECT_FALSE(d.Patches[1].Current);
    EXPECT_EQ(d.Patches[0].Fill, Color(255, 255, 255));

    // Moving the pointer to the other patch shows that Pick goes by position and not by the
    // current patch.
    run.SetPatchPointer(1);
    EXPECT_EQ(ChartMap::Pick(run, 40, 60), 0); // (25.05, 37.62) in chart units
    EXPECT_EQ(ChartMap::Pick(run, 300, 300), -1);
}

TEST(ChartMap, ASharedEdgePicksTheEarlierPatch)
{
    // The second patch's left edge is the first's right edge at x = 100.
    ChartRun run = Chart(479, 479, {{0, 0, 100, 100}, {100, 0, 100, 100}});
    // Called for the pixel size it stores in the run. On a chart of 479 units the scale is exactly
    // 1, so pixel 100 lies right on the shared edge.
    ChartMap::Layout(run, 480, 480);
    EXPECT_EQ(ChartMap::Pick(run, 100, 50), 0);
    EXPECT_EQ(ChartMap::Pick(run, 101, 50), 1);
}

TEST(ChartMap, PastTheChartNoPatchIsFramed)
{
    ChartRun run = Chart(300, 200, {{10, 20, 30, 40}});
    // With one patch, index 1 is the position just past the end, which the run reaches once the
    // chart is finished.
    run.SetPatchPointer(1);
    for (const ChartMap::Patch& p : ChartMap::Layout(run, 480, 480).Patches)
        EXPECT_FALSE(p.Current);
}

TEST(ChartMap, NoChartSizeDrawsNothingAndPicksNothing)
{
    // Both sides must be above zero; a single missing side is enough to stop the drawing.
    const std::pair<double, double> sizes[] = {{0, 200}, {300, 0}, {-5, 200}, {0, 0}};
    for (const auto& [w, h] : sizes) {
        ChartRun run = Chart(w, h, {{10, 20, 30, 40}});
        const ChartMap::Drawing d = ChartMap::Layout(run, 480, 480);
        EXPECT_TRUE(d.Patches.empty());
        EXPECT_EQ(d.Outline, ChartMap::Rect{});
        EXPECT_EQ(ChartMap::Pick(run, 0, 0), -1);
    }
    // Before the first paint there is no pixel size to pick with.
    ChartRun unpainted = Chart(300, 200, {{0, 0, 300, 200}});
    EXPECT_EQ(ChartMap::Pick(unpainted, 10, 10), -1);
}
