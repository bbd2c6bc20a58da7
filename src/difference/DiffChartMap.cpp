/*
 * Turns chart text into patches, maps chart coordinates to picture pixels and picks the colour of
 * each difference zone. Read fills a Chart, whose size SizeChart stores in row 0 of the Transforms
 * tables; TransformCoordinates then uses that row, so sizing must come before mapping.
 * PairDifferences yields one value per patch with -1 for none, which ZoneColor paints white. Apart
 * from the tables in Transforms no state is kept here: callers own the chart, the limits and the
 * results.
 */
#include "difference/DiffChartMap.h"

#include "charts/ChartFile.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "difference/DifferenceState.h"

#include <algorithm>
#include <cmath>

namespace DiffChartMap {

namespace {

bool ValidIndex(int64_t index) { return index >= 0 && index < kTransformCount; }

// Halves away from zero, as the window's sizes are rounded.
int64_t Nearest(double v) { return static_cast<int64_t>(std::llround(v)); }

}  // namespace

std::string TransformErrorText(int64_t code)
{
    switch (code) {
    case BadTransformIndex: return "Invalid transformation index";
    case BadRectangle: return "Invalid rectangle definition";
    case ViewportOutsideUnitSquare: return "Viewport not within the NDC unit square";
    default: return {};
    }
}

int64_t Transforms::Set_Window(int64_t index, double xMin, double xMax, double yMin, double yMax)
{
    if (!ValidIndex(index))
        return BadTransformIndex;
    // Written so that NaN bounds fail too.
    if (!(xMin < xMax) || !(yMin < yMax))
        return BadRectangle;
    SL_Window[static_cast<std::size_t>(index)] = {xMin, xMax, yMin, yMax};
    return TransformOk;
}

int64_t Transforms::Set_Viewport(int64_t index, double xMin, double xMax, double yMin, double yMax)
{
    if (!ValidIndex(index))
        return BadTransformIndex;
    if (!(xMin < xMax) || !(yMin < yMax))
        return BadRectangle;
    // Bounds of exactly 0 and 1 are accepted. The row is stored after all the tests, so a refused
    // call leaves the earlier viewport in force.
    if (xMin < 0 || xMax > 1 || yMin < 0 || yMax > 1)
        return ViewportOutsideUnitSquare;
    SL_Viewport[static_cast<std::size_t>(index)] = {xMin, xMax, yMin, yMax};
    return TransformOk;
}

int64_t Transforms::Reset()
{
    for (int64_t i = 0; i < kTransformCount; ++i) {
        if (const int64_t code = Set_Window(i, 0, 1, 0, 1))
            return code;
        if (const int64_t code = Set_Viewport(i, 0, 1, 0, 1))
            return code;
    }
    return TransformOk;
}

void Transforms::TransformCoordinates(int64_t index, double x, double y, int pictureWidth, int pictureHeight,
                                      double& px, double& py) const
{
    // An index out of range is clamped to the nearest row here, whereas the setters refuse it.
    const Rect4& w = SL_Window[static_cast<std::size_t>(std::clamp<int64_t>(index, 0, kTransformCount - 1))];
    const Rect4& v = SL_Viewport[static_cast<std::size_t>(std::clamp<int64_t>(index, 0, kTransformCount - 1))];
    // Rows start out all zero, so an unset window would divide by zero below; px and py then keep
    // the values the caller gave them.
    if (w[1] == w[0] || w[3] == w[2])
        return;
    // With a window of 0 to 200, a viewport of 0 to 1 and a picture 3600 wide, x = 100 gives u =
    // 0.5 and px = 3599 * 0.5 = 1799.5. Points outside the window are not clipped.
    const double u = v[0] + (v[1] - v[0]) * (x - w[0]) / (w[1] - w[0]);
    const double t = v[2] + (v[3] - v[2]) * (y - w[2]) / (w[3] - w[2]);
    px = (pictureWidth - 1) * u;
    py = (pictureHeight - 1) * t;
}

Sizing SizeChart(Transforms& transforms, double width, double height, int windowWidth, int windowHeight,
                 int controlColumn)
{
    Sizing s;
    // Set_Window also screens the chart's size: a zero, negative or NaN side is refused here,
    // before the divisions below.
    s.Code = transforms.Set_Window(0, 0, width, 0, height);
    if (s.Code != TransformOk)
        return s;
    // The canvas beside the control column takes the chart's proportions.
    const double canvasWidth = std::max(1, windowWidth - controlColumn);
    s.WindowWidth = windowWidth;
    s.WindowHeight = windowHeight;
    // The longer side gets aspect 1 and fills the picture. A 300 x 200 chart in a window 800 wide
    // with a 200 control column has a canvas of 600, so the window becomes 400 high, Xmax is 3599
    // and Ymax is 2400 - 1 = 2399.
    if (width >= height) {
        s.AspectW = 1;
        s.AspectH = height / width;
        s.WindowHeight = static_cast<int>(std::max<int64_t>(1, Nearest(canvasWidth * height / width)));
        s.Xmax = kPictureSide - 1;
        s.Ymax = Nearest(kPictureSide * s.AspectH) - 1;
    } else {
        s.AspectW = width / height;
        s.AspectH = 1;
        s.WindowWidth = controlColumn + static_cast<int>(std::max<int64_t>(1, Nearest(windowHeight * width / height)));
        s.Xmax = Nearest(kPictureSide * s.AspectW) - 1;
        s.Ymax = kPictureSide - 1;
    }
    s.RatiosSet = true;
    s.Code = transforms.Set_Viewport(0, 0, s.AspectW, 0, s.AspectH);
    return s;
}

void KeepProportions(double aspectW, double aspectH, int& width, int& height)
{
    if (aspectW > aspectH)
        height = static_cast<int>(width * aspectH);
    else
        width = static_cast<int>(height * aspectW);
}

std::string ReadMessage(ReadStatus status)
{
    switch (status) {
    case ReadStatus::NotChart: return ChartFile::Message(ChartFile::ReadStatus::NotChartFile, ChartFile::ChartType::Reflective);
    case ReadStatus::NotReflective: return ChartFile::Message(ChartFile::ReadStatus::WrongType, ChartFile::ChartType::Reflective);
    case ReadStatus::Ok: break;
    }
    return {};
}

ReadStatus Read(std::string_view text, Chart& chart)
{
    // Parsing goes into a local, and both failure cases return before `chart` is first written.
    ChartFile::ChartData data;
    switch (ChartFile::Read(text, ChartFile::ChartType::Reflective, data)) {
    case ChartFile::ReadStatus::Ok: break;
    case ChartFile::ReadStatus::WrongType: return ReadStatus::NotReflective;
    default: return ReadStatus::NotChart;
    }
    if (data.Width)
        chart.ChartSizeH = ValAnySeparator(*data.Width);
    if (data.Height)
        chart.ChartSizeV = ValAnySeparator(*data.Height);
    // The patches are the rows the file holds, never more than it announces.
    const std::size_t announced =
        data.Sets ? static_cast<std::size_t>(std::max<int64_t>(0, *data.Sets)) : chart.Patches.size();
    // With 10 sets announced and 8 rows present, 8 patches are made; a negative announcement
    // counts as 0.
    const std::size_t count = std::min(announced, data.Rows.size());
    std::vector<Patch> patches(count);
    for (std::size_t i = 0; i < count; ++i) {
        const ChartFile::Row& row = data.Rows[i];
        // A short row is padded with zeros instead of being read past its end.
        auto field = [&row](std::size_t k) { return k < row.size() ? ValAnySeparator(row[k]) : 0.0; };
        patches[i] = {field(2), field(3), field(4), field(5), row.empty() ? std::string() : row[0]};
    }
    chart.Patches = std::move(patches);
    chart.MemoryShort = data.MemoryShort;
    return ReadStatus::Ok;
}

std::string ChartName(std::string_view fileName)
{
    // "Map.TXT" becomes "Map"; a name shorter than four characters is returned whole.
    if (fileName.size() >= 4 && EqualsIgnoringCase(fileName.substr(fileName.size() - 4), ".txt"))
        fileName.remove_suffix(4);
    return std::string(fileName);
}

std::vector<double> PairDifferences(std::size_t patchCount, const DifferenceState& d, std::size_t referenceRows,
                                    std::size_t testRows)
{
    std::vector<double> delta(patchCount, -1.0);
    if (!d.EnableDiffExport || patchCount > referenceRows || patchCount > testRows)
        return delta;
    const std::vector<double>* values = nullptr;
    if (EqualsIgnoringCase(d.PassFail, "dE(ab)"))
        values = &d.dEab;
    else if (EqualsIgnoringCase(d.PassFail, "dE(CMC)"))
        values = &d.dECMC;
    else if (EqualsIgnoringCase(d.PassFail, "dE94"))
        values = &d.dE94;
    else if (EqualsIgnoringCase(d.PassFail, "dE2000"))
        values = &d.dE2000;
    // A metric outside these four, dCCT among them, leaves every patch at -1.
    if (!values)
        return delta;
    // A slot without a value stays without one.
    for (std::size_t i = 0; i < patchCount && i < values->size(); ++i)
        if (std::isfinite((*values)[i]))
            delta[i] = (*values)[i];
    return delta;
}

const std::array<Color, 5> kZoneColors = {Color(116, 255, 128), Color(192, 255, 116), Color(255, 255, 144),
                                           Color(255, 196, 144), Color(255, 152, 160)};

Color ZoneColor(double d, const std::array<double, 4>& z)
{
    // Catches the -1 of a patch without a difference as well as an exact 0.
    if (d <= 0)
        return Color(255, 255, 255);
    // Each limit belongs to the zone below it: with limits 1, 2, 3 and 4, a difference of 2 takes
    // the second colour and 4.5 the fifth.
    for (std::size_t k = 0; k < z.size(); ++k)
        if (d <= z[k])
            return kZoneColors[k];
    return kZoneColors[4];
}

bool EditZoneLimit(std::array<double, 4>& z, int k, double v, std::string& message)
{
    const double lower = k == 0 ? 0.0 : z[static_cast<std::size_t>(k - 1)];
    // An infinite limit could never be raised past by the one above it.
    if (!FiniteAbove(v, lower)) {
        message = k == 0 ? std::string("The difference zone value must be greater than 0.")
                         : "The difference zone value must be greater than " + Format(lower, "#0.00");
        return false;
    }
    // Taken before z[k] changes. Setting the first of {1, 2, 3, 6} to 2.5 is a rise of 1.5: 2
    // becomes 3.5, 3 becomes 4.5, and 6 stays because it is already above 4.5.
    const double rise = v - z[static_cast<std::size_t>(k)];
    double below = v;
    for (std::size_t j = static_cast<std::size_t>(k) + 1; j < z.size(); ++j) {
        // In ascending limits the ones above a free limit are free too, so the loop can stop.
        // Lowering a limit stops here at once and moves nothing else.
        if (z[j] > below)
            break;
        z[j] += rise;
        below = z[j];
    }
    z[static_cast<std::size_t>(k)] = v;
    return true;
}

}  // namespace DiffChartMap
