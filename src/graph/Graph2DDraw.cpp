// The drawing steps of Graph2DCore: frame, title, ticks, grid, axes, labels,
// legend, regions, data and notes, all into the offscreen picture.
#include "graph/Graph2DCore.h"

#include "common/NumberFormat.h"
#include "graph/GraphDataDrawing.h"
#include "specimen/SpecModule.h"

#include <cmath>

namespace {

constexpr double MaxStepsPerAxis = 5000;
constexpr double MaxDecades = 400;
constexpr Color Black{0, 0, 0};
constexpr Color White{255, 255, 255};

bool isFiniteValue(double v) { return std::isfinite(v); }

template <typename F>
void StepAxis(double lo, double hi, double d, F&& f)
{
    if (!isFiniteValue(lo) || !isFiniteValue(hi) || !isFiniteValue(d) || d == 0)
        return;
    double t = std::ceil(lo / d) * d;
    const double expected = (hi - t) / d;
    if (!isFiniteValue(t) || !isFiniteValue(expected) || expected > MaxStepsPerAxis)
        return;
    for (int guard = 0; guard <= MaxStepsPerAxis + 2; ++guard) {
        if ((d < 0 && t < hi) || (d >= 0 && t > hi))
            return;
        f(t);
        t += d;
    }
}

template <typename F>
void StepDecades(double lo, double hi, int lastOffset, F&& f)
{
    if (!isFiniteValue(lo) || !isFiniteValue(hi))
        return;
    const double first = std::floor(lo);
    const double last = std::ceil(hi) + lastOffset;
    if (last - first > MaxDecades)
        return;
    for (double k = first; k <= last; k += 1)
        f(k);
}

bool IsMajor(double t, double major) { return t - std::floor(t / major) * major == 0; }

std::string LeftChars(const std::string& s, size_t n)
{
    size_t count = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (count == n)
                return s.substr(0, i);
            ++count;
        }
    }
    return s;
}

size_t CharCount(const std::string& s)
{
    size_t count = 0;
    for (const char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string ItemLabel(const std::string& name, size_t whole)
{
    if (CharCount(name) <= whole)
        return name;
    return LeftChars(name, whole - 3) + "...";
}

double R(double v) { return std::round(v); } // halves away from zero

} // namespace

bool Graph2DCore::ComposeGraph(GraphPainter& picture)
{
    if (!OffscreenPictureExists || !NeedsRedrawing)
        return false;
    ComposeSteps(picture, nullptr, nullptr);
    GraphNotEmpty = true;
    return true;
}

bool Graph2DCore::ComposeAroundData(GraphPainter& below, GraphPainter* above, GraphData& data)
{
    if (!OffscreenPictureExists || !NeedsRedrawing)
        return false;
    ComposeSteps(below, above, &data);
    return true;
}

void Graph2DCore::ComposeSteps(GraphPainter& picture, GraphPainter* above, GraphData* data)
{
    struct Reset {
        GraphPainter*& p;
        ~Reset() { p = nullptr; }
    } reset{surface_};
    surface_ = &picture;
    BindGraphAttributes();
    EraseGraph();
    DrawScaleLineRect();
    DrawBackgroundImage();
    DrawTitle();
    DrawTicksH();
    DrawTicksV();
    DrawGridH();
    DrawGridV();
    DrawAxes();
    DrawTickLabelsH();
    DrawTickLabelsV();
    DrawScaleLabelH();
    DrawScaleLabelV();
    DrawLegend();
    DrawRegions();
    if (!data) {
        DrawData();
        DrawNotes();
        return;
    }
    // The data are drawn elsewhere from copies; the groups' curves are
    // shared, not copied.
    data->Frame = DataFrame();
    data->Groups = DataGroups;
    if (above && !Notes.empty()) {
        surface_ = above;
        DrawNotes();
    }
}

GraphDataFrame Graph2DCore::DataFrame() const
{
    GraphDataFrame f;
    f.WindowMinH = WindowMinH[1];
    f.WindowMaxH = WindowMaxH[1];
    f.WindowMinV = WindowMinV[1];
    f.WindowMaxV = WindowMaxV[1];
    f.ViewportMinH = ViewportMinH[1];
    f.ViewportMaxH = ViewportMaxH[1];
    f.ViewportMinV = ViewportMinV[1];
    f.ViewportMaxV = ViewportMaxV[1];
    f.PictureHeight = static_cast<double>(OffscreenPictureHeight);
    f.OnePoint = OnePoint;
    f.BarsH = HScaleType == "bar";
    f.BarsV = VScaleType == "bar";
    return f;
}

void Graph2DCore::BindGraphAttributes()
{
    DefineWindow(0, 0, PageWidth, 0, PageHeight);
    DefineViewport(0, 0, static_cast<double>(OffscreenPictureWidth - 1), 0,
                   static_cast<double>(OffscreenPictureHeight - 1));
    DefineWindow(1, ScaleMinH, ScaleMaxH, ScaleMinV, ScaleMaxV);
    ScaleRangeH = WindowMaxH[1] - WindowMinH[1];
    ScaleRangeV = WindowMaxV[1] - WindowMinV[1];
    ScaleRangeH2 = ScaleRangeH / 2;
    ScaleRangeV2 = ScaleRangeV / 2;
    ScaleLineRectMidH = DataRectX + 0.5 * DataRectWidth;
    ScaleLineRectMidV = DataRectY + 0.5 * DataRectHeight;
    ScaleLineRectH = DataRectX - DataRectSpacing;
    ScaleLineRectV = DataRectY - DataRectSpacing;
    ScaleLineRectWidth = DataRectWidth + 2 * DataRectSpacing;
    ScaleLineRectHeight = DataRectHeight + 2 * DataRectSpacing;
    DefineViewport(1, DataRectX * PageResolution, (DataRectX + DataRectWidth) * PageResolution,
                   DataRectY * PageResolution, (DataRectY + DataRectHeight) * PageResolution);
    SyncScrollBars();
}

void Graph2DCore::EraseGraph()
{
    surface_->FillRect(0, 0, static_cast<double>(OffscreenPictureWidth), static_cast<double>(OffscreenPictureHeight),
                       White);
    GraphNotEmpty = false;
}

void Graph2DCore::DrawScaleLineRect()
{
    const auto [px, py] = T0(ScaleLineRectMidH, ScaleLineRectMidV);
    surface_->DrawRect(px, py, R(ScaleLineRectWidth * PageResolution), R(ScaleLineRectHeight * PageResolution),
                       ScaleLineRectFillColor, ScaleLineRectColor, ScaleLineRectLineSize);
}

void Graph2DCore::DrawTitle()
{
    const auto [px, py] = T0(ScaleLineRectMidH, ScaleLineRectV + ScaleLineRectHeight + TitleSpacing);
    GraphText t;
    t.X = px;
    t.Y = py;
    t.Text = TitleText;
    t.Font = TitleFont;
    t.Bold = TitleFontBold;
    t.Size = TitleFontSize * OnePoint;
    t.FillColor = TitleColor;
    t.HAlign = AlignCentre;
    t.VAlign = AlignBottom;
    surface_->DrawText(t);
}

double Graph2DCore::CalculateStringLength(const std::string& text, double size, const std::string&, bool, bool)
{
    // Without a font: about half an em per character.
    return 0.5 * size * static_cast<double>(CharCount(text));
}

double Graph2DCore::GapPoints(double points) const
{
    return points * (PageUnits == 0 ? PointsToInches : PointsToCentimeters);
}

GraphText Graph2DCore::TickLabelShape() const
{
    GraphText t;
    t.FillColor = TickMarkLabelColor;
    t.Size = TickMarkLabelFontSize * OnePoint;
    t.Font = TickMarkLabelFont;
    return t;
}

// ------------------------------------------------------------------ ticks

void Graph2DCore::DrawTicksH()
{
    if (ScaleTypeH == "linear")
        DrawTicksHLinear();
    else if (ScaleTypeH == "log")
        DrawTicksHLog();
    else if (ScaleTypeH == "dot" || ScaleTypeH == "bar")
        DrawTicksHLinear();
}

void Graph2DCore::DrawTicksV()
{
    if (ScaleTypeV == "linear")
        DrawTicksVLinear();
    else if (ScaleTypeV == "log")
        DrawTicksVLog();
    else if (ScaleTypeV == "dot" || ScaleTypeV == "bar")
        DrawTicksVLinear();
}

void Graph2DCore::DrawTicksHLinear()
{
    StepAxis(ScaleMinH, ScaleMaxH, ScaleDivMinorH, [&](double t) {
        const double x = T1(t, ScaleLineRectV).first;
        const double len = IsMajor(t, ScaleDivMajorH) ? TickMarkSizeMajor : TickMarkSizeMinor;
        surface_->DrawLine(x, T0(ScaleLineRectH, ScaleLineRectV).second, x,
                           T0(ScaleLineRectH, ScaleLineRectV - len).second, ScaleLineRectColor, OnePoint, 100);
        const double top = ScaleLineRectV + ScaleLineRectHeight;
        surface_->DrawLine(x, T0(ScaleLineRectH, top).second, x, T0(ScaleLineRectH, top + len).second,
                           ScaleLineRectColor, OnePoint, 100);
    });
}

void Graph2DCore::DrawTicksVLinear()
{
    StepAxis(ScaleMinV, ScaleMaxV, ScaleDivMinorV, [&](double t) {
        const double y = T1(ScaleLineRectH, t).second;
        const double len = IsMajor(t, ScaleDivMajorV) ? TickMarkSizeMajor : TickMarkSizeMinor;
        surface_->DrawLine(T0(ScaleLineRectH, ScaleLineRectV).first, y, T0(ScaleLineRectH - len, ScaleLineRectV).first,
                           y, ScaleLineRectColor, OnePoint, 100);
        const double right = ScaleLineRectH + ScaleLineRectWidth;
        surface_->DrawLine(T0(right, ScaleLineRectV).first, y, T0(right + len, ScaleLineRectV).first, y,
                           ScaleLineRectColor, OnePoint, 100);
    });
}

void Graph2DCore::DrawTicksHLog()
{
    StepDecades(ScaleMinH, ScaleMaxH, -1, [&](double i) {
        for (int j = 0; j <= 9; ++j) {
            const double p = std::pow(10.0, i);
            const double lv = SpecModule::Log10(p + j * p);
            if (!(ScaleMinH <= lv && lv <= ScaleMaxH))
                continue;
            const double len = IsMajor(lv, ScaleDivMajorH) ? TickMarkSizeMajor : TickMarkSizeMinor;
            const double x = T1(lv, ScaleLineRectV).first;
            surface_->DrawLine(x, T0(ScaleLineRectH, ScaleLineRectV).second, x,
                               T0(ScaleLineRectH, ScaleLineRectV - len).second, ScaleLineRectColor, OnePoint, 100);
            const double top = ScaleLineRectV + ScaleLineRectHeight;
            surface_->DrawLine(x, T0(ScaleLineRectH, top).second, x, T0(ScaleLineRectH, top + len).second,
                               ScaleLineRectColor, OnePoint, 100);
        }
    });
}

void Graph2DCore::DrawTicksVLog()
{
    StepDecades(ScaleMinV, ScaleMaxV, -1, [&](double i) {
        for (int j = 0; j <= 9; ++j) {
            const double p = std::pow(10.0, i);
            const double lv = SpecModule::Log10(p + j * p);
            if (!(ScaleMinV <= lv && lv <= ScaleMaxV))
                continue;
            const double len = IsMajor(lv, ScaleDivMajorV) ? TickMarkSizeMajor : TickMarkSizeMinor;
            const double y = T1(ScaleLineRectH, lv).second;
            surface_->DrawLine(T0(ScaleLineRectH, ScaleLineRectV).first, y,
                               T0(ScaleLineRectH - len, ScaleLineRectV).first, y, ScaleLineRectColor, OnePoint, 100);
            const double right = ScaleLineRectH + ScaleLineRectWidth;
            surface_->DrawLine(T0(right, ScaleLineRectV).first, y, T0(right + len, ScaleLineRectV).first, y,
                               ScaleLineRectColor, OnePoint, 100);
        }
    });
}

// ------------------------------------------------------------------- grid

void Graph2DCore::DrawGridH()
{
    if (!ShowGridH)
        return;
    auto line = [&](double t) {
        const auto [x, y] = T1(t, ScaleMinV);
        surface_->DrawLine(x, y, x, T1(t, ScaleMaxV).second, GridLineColor, OnePoint, 100);
    };
    if (ScaleTypeH == "linear")
        StepAxis(ScaleMinH, ScaleMaxH, ScaleDivMajorH, line);
    else if (ScaleTypeH == "log")
        StepDecades(ScaleMinH, ScaleMaxH, 0, [&](double k) {
            if (ScaleMinH <= k && k <= ScaleMaxH)
                line(k);
        });
}

void Graph2DCore::DrawGridV()
{
    if (!ShowGridV)
        return;
    auto line = [&](double t) {
        const auto [x, y] = T1(ScaleMinH, t);
        surface_->DrawLine(x, y, T1(ScaleMaxH, t).first, y, GridLineColor, OnePoint, 100);
    };
    if (ScaleTypeV == "linear")
        StepAxis(ScaleMinV, ScaleMaxV, ScaleDivMajorV, line);
    else if (ScaleTypeV == "log")
        StepDecades(ScaleMinV, ScaleMaxV, 0, [&](double k) {
            if (ScaleMinV <= k && k <= ScaleMaxV)
                line(k);
        });
}

// ----------------------------------------------------------- tick labels

void Graph2DCore::DrawTickLabelsH()
{
    if (ScaleTypeH == "linear")
        DrawTickLabelsHLinear();
    else if (ScaleTypeH == "log")
        DrawTickLabelsHLog();
    else if (ScaleTypeH == "dot")
        DrawTickLabelsHDot();
    else if (ScaleTypeH == "bar")
        DrawTickLabelsHBar();
}

void Graph2DCore::DrawTickLabelsV()
{
    if (ScaleTypeV == "linear")
        DrawTickLabelsVLinear();
    else if (ScaleTypeV == "log")
        DrawTickLabelsVLog();
    else if (ScaleTypeV == "dot")
        DrawTickLabelsVDot();
    else if (ScaleTypeV == "bar")
        DrawTickLabelsVBar();
}

void Graph2DCore::DrawTickLabelsHLinear()
{
    if (!ShowTickMarkLabelsH)
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignCentre;
    t.VAlign = AlignStartTop;
    const double ay = ScaleLineRectV - TickMarkSizeMajor;
    StepAxis(ScaleMinH, ScaleMaxH, ScaleDivMajorH, [&](double v) {
        t.X = T1(v, ScaleLineRectV).first;
        t.Y = T0(ScaleLineRectH, ay).second;
        t.Text = Format(v, TickMarkLabelFormatH);
        surface_->DrawText(t);
    });
}

void Graph2DCore::DrawTickLabelsVLinear()
{
    if (!ShowTickMarkLabelsV)
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignEnd;
    t.VAlign = AlignCentre;
    const double ax = ScaleLineRectH - TickMarkSizeMajor - GapPoints(1.5);
    StepAxis(ScaleMinV, ScaleMaxV, ScaleDivMajorV, [&](double v) {
        t.X = T0(ax, v).first;
        t.Y = T1(ScaleLineRectH, v).second;
        t.Text = Format(v, TickMarkLabelFormatV);
        surface_->DrawText(t);
    });
}

void Graph2DCore::DrawTickLabelsHLog()
{
    if (!ShowTickMarkLabelsH)
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignCentre;
    t.VAlign = AlignStartTop;
    const double ay = ScaleLineRectV - TickMarkSizeMajor;
    StepDecades(ScaleMinH, ScaleMaxH, 0, [&](double k) {
        const double p = std::pow(10.0, k);
        if (ScaleMinH <= k && k <= ScaleMaxH) {
            t.X = T1(k, ScaleLineRectV).first;
            t.Y = T0(k, ay).second;
            t.Text = Format(p, TickMarkLabelFormatH);
            surface_->DrawText(t);
        }
        const double f = 5 * p;
        const double lf = SpecModule::Log10(f);
        if (ScaleMinH <= lf && lf <= ScaleMaxH) {
            t.X = T1(lf, ScaleLineRectV).first;
            t.Y = T0(k, ay).second;
            t.Text = Format(f, TickMarkLabelFormatH);
            surface_->DrawText(t);
        }
    });
}

void Graph2DCore::DrawTickLabelsVLog()
{
    if (!ShowTickMarkLabelsV)
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignEnd;
    t.VAlign = AlignCentre;
    const double ax = ScaleLineRectH - TickMarkSizeMajor - GapPoints(1.5);
    StepDecades(ScaleMinV, ScaleMaxV, 0, [&](double k) {
        const double p = std::pow(10.0, k);
        if (ScaleMinV <= k && k <= ScaleMaxV) {
            t.X = T0(ax, k).first;
            t.Y = T1(ScaleLineRectH, k).second;
            t.Text = Format(p, TickMarkLabelFormatV);
            surface_->DrawText(t);
        }
        const double f = 5 * p;
        const double lf = SpecModule::Log10(f);
        if (ScaleMinV <= lf && lf <= ScaleMaxV) {
            t.X = T0(ax, k).first;
            t.Y = T1(ScaleLineRectH, lf).second;
            t.Text = Format(f, TickMarkLabelFormatV);
            surface_->DrawText(t);
        }
    });
}

namespace {
// The name of point `index` of the first group, or false when there is none.
bool PointName(const std::vector<G2DGroup>& groups, double index, std::string& name)
{
    if (groups.empty() || !(index >= 0) || index >= static_cast<double>(groups[0].Group.size()))
        return false;
    name = groups[0].Group[static_cast<size_t>(index)].Name;
    return true;
}
} // namespace

void Graph2DCore::DrawTickLabelsHDot()
{
    if (!ShowTickMarkLabelsH || DataGroups.empty())
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignEnd;
    t.VAlign = AlignStartTop;
    t.Rotation = -M_PI / 6;
    double n = std::trunc(std::ceil(ScaleMinH / ScaleDivMajorH) * ScaleDivMajorH);
    StepAxis(ScaleMinH, ScaleMaxH, ScaleDivMajorH, [&](double x) {
        std::string name;
        if (PointName(DataGroups, n, name)) {
            t.X = T1(x, ScaleLineRectV).first;
            t.Y = T0(ScaleLineRectH, ScaleLineRectV - TickMarkSizeMajor).second;
            t.Text = ItemLabel(name, 20);
            surface_->DrawText(t);
        }
        n += 1;
    });
}

void Graph2DCore::DrawTickLabelsHBar()
{
    if (!ShowTickMarkLabelsH || DataGroups.empty())
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignEnd;
    t.VAlign = AlignStartTop;
    t.Rotation = -M_PI / 6;
    StepAxis(ScaleMinH, ScaleMaxH, ScaleDivMajorH, [&](double x) {
        std::string name;
        if (PointName(DataGroups, std::trunc(x), name)) {
            t.X = T1(x, ScaleLineRectV).first;
            t.Y = T0(ScaleLineRectH, ScaleLineRectV - TickMarkSizeMajor).second;
            t.Text = ItemLabel(name, 20);
            surface_->DrawText(t);
        }
    });
}

void Graph2DCore::DrawTickLabelsVDot()
{
    if (!ShowTickMarkLabelsV || DataGroups.empty())
        return;
    GraphText t = TickLabelShape();
    t.HAlign = AlignEnd;
    t.VAlign = AlignCentre;
    const double ax = ScaleLineRectH - TickMarkSizeMajor - GapPoints(1.5);
    double n = std::trunc(std::ceil(ScaleMinV / ScaleDivMajorV) * ScaleDivMajorV);
    StepAxis(ScaleMinV, ScaleMaxV, ScaleDivMajorV, [&](double x) {
        std::string name;
        if (PointName(DataGroups, n, name)) {
            t.X = T0(ax, x).first;
            t.Y = T1(ScaleLineRectH, x).second;
            t.Text = ItemLabel(name, 11);
            surface_->DrawText(t);
        }
        n += 1;
    });
}

void Graph2DCore::DrawTickLabelsVBar()
{
    // Vertical bar labels count their points as the dot labels do.
    DrawTickLabelsVDot();
}

// ----------------------------------------------------------- scale labels

void Graph2DCore::DrawScaleLabelH()
{
    if (!ShowScaleLabelH)
        return;
    const auto [px, py] = T0(ScaleLineRectMidH, ScaleLineRectV - ScaleLabelSpacingH);
    GraphText t;
    t.X = px;
    t.Y = py;
    t.Text = ScaleLabelH;
    t.Size = ScaleLabelFontSize * OnePoint;
    t.Font = ScaleLabelFont;
    t.Bold = ScaleLabelBold;
    t.HAlign = AlignCentre;
    t.VAlign = AlignBottom;
    t.FillColor = Black;
    surface_->DrawText(t);
}

void Graph2DCore::DrawScaleLabelV()
{
    if (!ShowScaleLabelV)
        return;
    const auto [px, py] = T0(ScaleLineRectH - ScaleLabelSpacingV, ScaleLineRectMidV);
    GraphText t;
    t.X = px;
    t.Y = py;
    t.Text = ScaleLabelV;
    t.Size = ScaleLabelFontSize * OnePoint;
    t.Font = ScaleLabelFont;
    t.Bold = ScaleLabelBold;
    t.Rotation = 6 * std::atan(1.0);
    t.HAlign = AlignStartTop;
    t.VAlign = AlignCentre;
    t.FillColor = Black;
    const double w = CalculateStringLength(ScaleLabelV, t.Size, ScaleLabelFont, ScaleLabelBold, false);
    t.OffsetY = w / 2;
    surface_->DrawText(t);
}

// ------------------------------------------------------- axes and arrows

void Graph2DCore::DrawAxes()
{
    if (!ShowAxes)
        return;
    DrawSegment(ScaleLimitMinH, 0, ScaleLimitMaxH, 0, AxesColor, OnePoint, 100);
    DrawSegment(0, ScaleLimitMinV, 0, ScaleLimitMaxV, AxesColor, OnePoint, 100);
}

void Graph2DCore::DrawSegment(double x1, double y1, double x2, double y2, Color color, double width,
                              double opacity, double* outEnds)
{
    DrawDataSegment(*surface_, DataFrame(), x1, y1, x2, y2, color, width, opacity, outEnds);
}

void Graph2DCore::DrawArrow(double x1, double y1, double x2, double y2, double setBack, double headLength,
                            double headWidth, Color fillColor, Color outlineColor)
{
    DrawArrowHead(*surface_, OnePoint, x1, y1, x2, y2, setBack, headLength, headWidth, fillColor, outlineColor);
}

void Graph2DCore::DrawBackgroundImage()
{
    if (!ShowBackgroundImage || BackgroundImageWidth <= 0 || BackgroundImageHeight <= 0)
        return;
    const double W = BackgroundImageWidth;
    const double H = BackgroundImageHeight;
    double px1 = 0, py1 = 0, px2 = 0, py2 = 0;
    WindowToViewport2D(ScaleMinH, ScaleMaxV, ScaleLimitMinH, ScaleLimitMaxH, ScaleLimitMinV, ScaleLimitMaxV, 0, W, 0,
                       H, px1, py1);
    WindowToViewport2D(ScaleMaxH, ScaleMinV, ScaleLimitMinH, ScaleLimitMaxH, ScaleLimitMinV, ScaleLimitMaxV, 0, W, 0,
                       H, px2, py2);
    const double left = R(px1);
    const double top = H - R(py1);
    const double width = R(px2) - left;
    const double height = (H - R(py2)) - top;
    const auto [dx, dy] = T0(DataRectX, DataRectY + DataRectHeight);
    const double dw = R(DataRectWidth * PageResolution);
    const double dh = R(DataRectHeight * PageResolution);
    for (double v : {left, top, width, height, dx, dy, dw, dh})
        if (!isFiniteValue(v) || std::fabs(v) > 1e9)
            return;
    surface_->DrawBackgroundImage(static_cast<int>(left), static_cast<int>(top), static_cast<int>(width),
                                  static_cast<int>(height), static_cast<int>(R(dx)), static_cast<int>(R(dy)),
                                  static_cast<int>(dw), static_cast<int>(dh));
}

// ------------------------------------------------------------------ legend

void Graph2DCore::DrawLegend()
{
    if (!ShowLegend)
        return;
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(DataGroups.size()) - 1, 7);
    if (last < 0)
        return;
    const double lift = 0.5 * TickMarkLabelFontSize * OnePoint;
    for (int64_t i = 0; i <= last; ++i) {
        const G2DGroup& g = DataGroups[static_cast<size_t>(i)];
        const int64_t r = i / 4;
        const int64_t c = i % 4;
        const double x = DataRectX + static_cast<double>(c) * DataRectWidth / 4;
        const double y = ScaleLineRectV + ScaleLineRectHeight + 2 * TickMarkSizeMajor * static_cast<double>(r + 1);
        const auto [px, py] = T0(x, y);
        surface_->DrawLine(px + 0.05 * PageResolution, py - lift, px + 0.2 * PageResolution, py - lift, g.LineColor,
                           g.LineWidth * OnePoint, 100);
        surface_->DrawOval(px, py - lift, g.LegendMarkerSize * OnePoint, g.LegendMarkerSize * OnePoint, g.FillColor,
                           100, g.OutlineColor, 100, g.OutlineWidth * OnePoint);
        const auto [lx, ly] = T0(x + 0.25, y);
        GraphText t;
        t.X = lx;
        t.Y = ly;
        t.Text = LeftChars(g.Name, 15);
        t.Font.clear();
        t.Size = TickMarkLabelFontSize * OnePoint;
        t.FillColor = TitleColor;
        t.HAlign = AlignStart;
        t.VAlign = AlignBottom;
        surface_->DrawText(t);
    }
}

// ------------------------------------------------------------------- notes

void Graph2DCore::DrawNotes()
{
    // A note by the edge of the data (the label of the first or last bar)
    // stays inside the frame instead of running over its line.
    const double inset = ScaleLineRectLineSize / 2 + OnePoint;
    const auto [x1, y1] = T0(ScaleLineRectH, ScaleLineRectV);
    const auto [x2, y2] = T0(ScaleLineRectH + ScaleLineRectWidth, ScaleLineRectV + ScaleLineRectHeight);
    const double frameLeft = std::min(x1, x2), frameRight = std::max(x1, x2);
    const double frameTop = std::min(y1, y2), frameBottom = std::max(y1, y2);
    for (const G2DGroup& note : Notes) {
        if (!note.Visible)
            continue;
        for (const G2DPoint& p : note.Group) {
            if (!p.Visible)
                continue;
            if (!ClipPoint2D(p.X, p.Y, WindowMinH[1], WindowMaxH[1], WindowMinV[1], WindowMaxV[1]))
                continue;
            double px = 0, py = 0;
            TransformCoordinates(1, p.X, p.Y, px, py);
            GraphText t;
            t.X = px;
            t.Y = py;
            t.Text = p.TextString;
            t.Font.clear();
            auto set = [&](const auto& s) {
                t.Bold = s.TextBold;
                t.Italic = s.TextItalic;
                t.Underline = s.TextUnderline;
                t.Size = s.Size * OnePoint;
                t.FillOpacity = s.FillOpacity;
                t.FillColor = s.FillColor;
                t.BorderOpacity = s.OutlineOpacity;
                t.BorderColor = s.OutlineColor;
                t.BorderWidth = s.OutlineWidth * OnePoint;
                t.HAlign = static_cast<int>(s.HAlign);
                t.VAlign = static_cast<int>(s.VAlign);
                t.Rotation = s.TextRotation;
            };
            if (note.DrawWithGroupAttributes)
                set(note);
            else
                set(p);
            t.KeepInside = true;
            t.InsideLeft = frameLeft + inset;
            t.InsideRight = frameRight - inset;
            t.InsideTop = frameTop + inset;
            t.InsideBottom = frameBottom - inset;
            surface_->DrawText(t);
        }
    }
}

// ----------------------------------------------------- data and regions

void Graph2DCore::DrawRegions() { DrawGroups(Regions, false); }

void Graph2DCore::DrawData() { DrawGroups(DataGroups, true); }

void Graph2DCore::DrawGroups(std::vector<G2DGroup>& list, bool barsAllowed)
{
    DrawDataGroups(*surface_, DataFrame(), list, 0, list.size(), barsAllowed);
}
