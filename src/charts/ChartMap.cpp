/*
 * Fits a chart into a canvas and finds the patch under a click. Layout stores the chart's pixel
 * size in the run and Pick divides by it, so Layout must run first, and again whenever the canvas
 * size changes.
 */
#include "charts/ChartMap.h"

#include "charts/ChartLayout.h"

namespace ChartMap {

std::optional<double> Scale(int canvasWidth, int canvasHeight, double chartWidth, double chartHeight)
{
    // Stricter than PreviewScale, which makes do with one positive size; here both are needed.
    if (!(chartWidth > 0) || !(chartHeight > 0))
        return std::nullopt;
    return ChartLayout::PreviewScale(canvasWidth, canvasHeight, chartWidth, chartHeight);
}

Drawing Layout(ChartRun& run, int canvasWidth, int canvasHeight)
{
    Drawing d;
    const std::optional<double> s = Scale(canvasWidth, canvasHeight, run.chartxmax, run.chartymax);
    if (!s) {
        // Zero sizes make Pick answer -1 until a later layout succeeds.
        run.chartixmax = run.chartiymax = 0;
        return d;
    }
    run.chartixmax = ChartLayout::ToPixels(run.chartxmax, *s);
    run.chartiymax = ChartLayout::ToPixels(run.chartymax, *s);
    d.Outline = {0, 0, static_cast<int>(run.chartixmax), static_cast<int>(run.chartiymax)};
    d.Patches.reserve(static_cast<std::size_t>(run.npatches));
    // The patch arrays of the run must hold at least npatches entries.
    for (int64_t i = 0; i < run.npatches; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // Each edge and size rounds on its own, as the chart's numbers give them.
        const Rect area{ChartLayout::ToPixels(run.pleft[k], *s), ChartLayout::ToPixels(run.ptop[k], *s),
                        ChartLayout::ToPixels(run.pwidth[k], *s), ChartLayout::ToPixels(run.pheight[k], *s)};
        d.Patches.push_back({area, run.prgb[k], i == run.pindex});
    }
    return d;
}

int64_t Pick(const ChartRun& run, int64_t x, int64_t y)
{
    if (run.chartixmax <= 0 || run.chartiymax <= 0 || !(run.chartxmax > 0) || !(run.chartymax > 0))
        return -1;
    // Uses the rounded pixel size: on a chart 200 wide drawn 400 pixels wide, a click at 100 lies
    // at 50.
    const double xc = static_cast<double>(x) * run.chartxmax / static_cast<double>(run.chartixmax);
    const double yc = static_cast<double>(y) * run.chartymax / static_cast<double>(run.chartiymax);
    for (int64_t i = 0; i < run.npatches; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (run.pleft[k] <= xc && xc <= run.pleft[k] + run.pwidth[k] && run.ptop[k] <= yc &&
            yc <= run.ptop[k] + run.pheight[k])
            return i;
    }
    return -1;
}

} // namespace ChartMap
