#pragma once
// The chart of differences: a reflective chart's patches placed on a fixed
// square picture and coloured by the zone their pair's difference falls in.
// Reading the chart, the window-to-viewport table, the sizing of the map
// and the zone limits; the window only draws and asks.
#include "common/Color.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DifferenceState;

namespace DiffChartMap {

// The map is drawn on a square picture of this side, whatever the chart.
constexpr int kPictureSide = 3600;
constexpr int kTransformCount = 21;

// A rectangle as xMin, xMax, yMin, yMax.
using Rect4 = std::array<double, 4>;

// Result codes of SetWindow and SetViewport.
enum : int64_t { TransformOk = 0, BadTransformIndex = 1, BadRectangle = 2, ViewportOutsideUnitSquare = 3 };
// The message a non-zero code shows.
std::string TransformErrorText(int64_t code);

// The 21 window-to-viewport transformations; the map uses the first.
struct Transforms {
    std::array<Rect4, kTransformCount> SL_Window{};
    std::array<Rect4, kTransformCount> SL_Viewport{};

    // Store a row and answer 0, or answer the code of the first test that fails.
    int64_t Set_Window(int64_t index, double xMin, double xMax, double yMin, double yMax);
    int64_t Set_Viewport(int64_t index, double xMin, double xMax, double yMin, double yMax);
    // Every row of both tables to the unit square; the first failure's code.
    int64_t Reset();
    // Chart units to (fractional) pixels of a picture of the given size.
    void TransformCoordinates(int64_t index, double x, double y, int pictureWidth, int pictureHeight, double& px,
                              double& py) const;
};

// What sizing the map for a chart of width x height gives. The window's new
// size keeps the map canvas (the window less its control column) in the
// chart's proportions, so sizing for the same chart again changes nothing.
struct Sizing {
    int64_t Code = TransformOk;
    bool RatiosSet = false;  // false: the chart's rectangle was refused, nothing below applies
    double AspectW = 0, AspectH = 0;
    int64_t Xmax = 0, Ymax = 0;  // last used pixel column and row of the picture
    int WindowWidth = 0, WindowHeight = 0;
};
Sizing SizeChart(Transforms& transforms, double width, double height, int windowWidth, int windowHeight,
                 int controlColumn);

// The size the window takes while the user drags it to width x height.
void KeepProportions(double aspectW, double aspectH, int& width, int& height);

// A chart as the map reads it.
struct Patch {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    std::string Name;
};
struct Chart {
    // A file without the size keywords keeps the previous chart's values.
    double ChartSizeH = 0, ChartSizeV = 0;
    std::vector<Patch> Patches;
    // The file's rows stopped early for want of memory; Patches hold those before.
    bool MemoryShort = false;
};
enum class ReadStatus { Ok, NotChart, NotReflective };
// Message of a failed read.
std::string ReadMessage(ReadStatus status);
// Reads the file's text. Patches are the rows the file holds, at most
// NUMBER_OF_SETS of them; on a failure `chart` is left as it was.
ReadStatus Read(std::string_view text, Chart& chart);

// The chart's name: the file name less a ".txt" in any letter case.
std::string ChartName(std::string_view fileName);

// One difference per patch, by position, in the metric the pass/fail pop-up
// names; -1 where there is none. Nothing is paired unless the differences
// were calculated and every patch has its reference and test.
std::vector<double> PairDifferences(std::size_t patchCount, const DifferenceState& differences,
                                    std::size_t referenceRows, std::size_t testRows);

// The five zone colours, lowest zone first.
extern const std::array<Color, 5> kZoneColors;
// The fill of a patch whose difference is d under the limits z.
Color ZoneColor(double d, const std::array<double, 4>& z);

// Sets limit k to v, pushing up the limits above that v reaches by the same
// rise. False, with the message to show, when v is not above the limit
// below (0 for the first); the limits are then unchanged.
bool EditZoneLimit(std::array<double, 4>& z, int k, double v, std::string& message);

}  // namespace DiffChartMap
