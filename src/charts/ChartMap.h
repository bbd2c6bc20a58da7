#pragma once
// The chart map of the chart-measuring windows: the chart scaled into the
// canvas with its aspect kept, each patch as a rectangle in whole pixels, and
// a click turned back into the patch it hits.
#include "charts/ChartRun.h"
#include "common/Color.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace ChartMap {

// Pixels per chart unit for a canvas; none while the chart has no positive
// width and height (the map is then the cleared canvas).
std::optional<double> Scale(int canvasWidth, int canvasHeight, double chartWidth, double chartHeight);

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

struct Patch {
    Rect Area;
    Color Fill;
    bool Current = false; // framed in blue
};

// What one paint draws, patches in file order (a later one covers an
// earlier one); `Outline` runs round the whole chart from pixel (0, 0).
struct Drawing {
    std::vector<Patch> Patches;
    Rect Outline;
};

// Lays the map out for a canvas and records the chart's size in pixels in
// the run, for picking. An empty drawing while there is no scale.
Drawing Layout(ChartRun& run, int canvasWidth, int canvasHeight);

// The first patch, in file order, whose rectangle (edges included) holds the
// click; -1 for none, or while the map has not been painted at a size.
int64_t Pick(const ChartRun& run, int64_t x, int64_t y);

} // namespace ChartMap
