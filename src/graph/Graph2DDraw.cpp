// The drawing steps of Graph2DCore: frame, title, ticks, grid, axes, labels,
// legend, regions, data and notes, all into the offscreen picture.
#include "graph/Graph2DCore.h"

#include "common/NumberFormat.h"
#include "graph/GraphDataDrawing.h"
#include "specimen/SpecModule.h"
#include "common/ShownText.h"

#include <cmath>
#include <tuple>

namespace {

// Upper bound on the steps one axis may take. An axis that would need more gets no steps at all,
// not the first 5000 of them.
constexpr double MaxStepsPerAxis = 5000;
constexpr double MaxDecades = 400;
constexpr Color Black{0, 0, 0};
constexpr Color White{255, 255, 255};

bool isFiniteValue(double v) { return std::isfinite(v); }

// Calls f at each multiple of d from the first one inside the range up to hi, both ends included.
// With lo 0.5, hi 3 and d 1 the start is ceil(0.5) * 1 = 1, so f gets 1, 2 and 3. A negative d
// walks downwards: lo 2.5, hi 0 and d -1 start at ceil(-2.5) * -1 = 2 and give 2, 1 and 0. A zero
// or non-finite argument gives no calls.
template <typename F>
void StepAxis(double lo, double hi, double d, F&& f)
{
    if (!isFiniteValue(lo) || !isFiniteValue(hi) || !isFiniteValue(d) || d == 0)
        return;
    double t = std::ceil(lo / d) * d;
    // Steps that follow the first one. From 0 to 1 by 0.0001 this is 10000, over the limit, so
    // nothing is drawn. It is negative when no multiple of d falls in the range; that passes here
    // and ends at the first range test in the loop.
    const double expected = (hi - t) / d;
    if (!isFiniteValue(t) || !isFiniteValue(expected) || expected > MaxStepsPerAxis)
        return;
    // The counter ends the loop even where t is so large that adding d no longer changes it and
    // the range test would stay false.
    for (int guard = 0; guard <= MaxStepsPerAxis + 2; ++guard) {
        if ((d < 0 && t < hi) || (d >= 0 && t > hi))
            return;
        f(t);
        t += d;
    }
}

// Here lo and hi are exponents of ten, and f gets whole exponents from floor(lo) to ceil(hi) +
// lastOffset. The ends may lie outside the range, as with 0.3 to 2.5 and offset 0, which gives 0,
// 1, 2 and 3, so callers must test each value before drawing it.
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

// True when t is a whole multiple of major: 6 with major 2 leaves 6 - 3 * 2 = 0, while 5 leaves 1.
// A major of 0 produces NaN, which compares unequal, so the tick counts as minor.
bool IsMajor(double t, double major) { return t - std::floor(t / major) * major == 0; }

// Returns the first n characters of UTF-8 text. Bytes of the form 10xxxxxx continue a character
// and are not counted, so the cut falls just before the lead byte of character n + 1 and never
// splits one. Text of n characters or fewer comes back whole.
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

// Counts code points by the same lead-byte test as LeftChars, so the two agree on where a name
// becomes too long.
size_t CharCount(const std::string& s)
{
    size_t count = 0;
    for (const char ch : s)
        if ((static_cast<unsigned char>(ch) & 0xC0) != 0x80)
            ++count;
    return count;
}

// The dots count towards the limit: with whole 11, a name of 12 characters becomes its first 8
// plus three dots. The value of whole must be at least 3, because the unsigned subtraction would
// wrap below that.
std::string ItemLabel(const std::string& name, size_t whole)
{
    if (CharCount(name) <= whole)
        return name;
    return LeftChars(name, whole - 3) + "...";
}

double R(double v) { return std::round(v); } // halves away from zero

} // namespace

// Returns false, with the picture untouched, when there is no offscreen picture or no redraw is
// due. GraphNotEmpty is set only after the steps because EraseGraph clears it at their start.
bool Graph2DCore::ComposeGraph(GraphPainter& picture)
{
    if (!OffscreenPictureExists || !NeedsRedrawing)
        return false;
    ComposeSteps(picture, nullptr, nullptr);
    GraphNotEmpty = true;
    return true;
}

// Draws all but the data groups, and leaves in data the frame needed to draw them elsewhere on the
// same scale. Notes go to the separate surface above, so that they can still lie over the data.
bool Graph2DCore::ComposeAroundData(GraphPainter& below, GraphPainter* above, GraphData& data)
{
    if (!OffscreenPictureExists || !NeedsRedrawing)
        return false;
    ComposeSteps(below, above, &data);
    return true;
}

// The order is the stacking order: each step paints over the ones before it. BindGraphAttributes
// must come first, since the steps after it read the windows, viewports and frame rectangle it
// computes. A null data means that data and notes are drawn here on the same surface.
void Graph2DCore::ComposeSteps(GraphPainter& picture, GraphPainter* above, GraphData* data)
{
    // Clears surface_ on every way out, the early return and exceptions included, so no pointer to
    // a caller's painter outlives the call. The drawing steps dereference surface_ unchecked and
    // may therefore run only inside this function.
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
    // The data are drawn elsewhere from copies.
    data->Frame = DataFrame();
    // With no surface above, the notes are not drawn in this mode. Reset holds a reference to
    // surface_ itself, so switching it here still ends in null.
    if (above && !Notes.empty()) {
        surface_ = above;
        DrawNotes();
    }
}

// A copy by value of window 1, viewport 1 and the bar flags, valid for the scale last bound. Take
// it after BindGraphAttributes; an earlier copy would describe the previous scale.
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

// Index 0 maps page positions to the whole picture, and index 1 maps data values to the data
// rectangle. Change either the scale or the page layout and this must run again before anything is
// drawn.
void Graph2DCore::BindGraphAttributes()
{
    DefineWindow(0, 0, PageWidth, 0, PageHeight);
    // Pixel positions run from 0 to size - 1, so a picture 800 wide gets the range 0 to 799.
    DefineViewport(0, 0, static_cast<double>(OffscreenPictureWidth - 1), 0,
                   static_cast<double>(OffscreenPictureHeight - 1));
    DefineWindow(1, ScaleMinH, ScaleMaxH, ScaleMinV, ScaleMaxV);
    // Read back from window 1, so these lines must follow the DefineWindow call for it.
    ScaleRangeH = WindowMaxH[1] - WindowMinH[1];
    ScaleRangeV = WindowMaxV[1] - WindowMinV[1];
    ScaleRangeH2 = ScaleRangeH / 2;
    ScaleRangeV2 = ScaleRangeV / 2;
    ScaleLineRectMidH = DataRectX + 0.5 * DataRectWidth;
    ScaleLineRectMidV = DataRectY + 0.5 * DataRectHeight;
    // The frame is the data rectangle widened by the spacing on all sides: X 1, width 4 and
    // spacing 0.1 give a frame from 0.9 with width 4.2. The centre stays the same, which is why
    // the midpoints come from the data rectangle.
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
    // The rectangle is passed by its centre, not by a corner, together with its rounded pixel
    // size.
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

// The font and style arguments are ignored here. Ten shown characters at size 12 give 0.5 * 12 *
// 10 = 60, in the unit of size.
double Graph2DCore::CalculateStringLength(const std::string& text, double size, const std::string&, bool, bool)
{
    // Without a font: about half an em per character.
    return 0.5 * size * static_cast<double>(CharCount(std::string(ShownPart(text))));
}

// Turns points into page units: inches when PageUnits is 0, centimetres for any other value.
double Graph2DCore::GapPoints(double points) const
{
    return points * (PageUnits == 0 ? PointsToInches : PointsToCentimeters);
}

// ------------------------------------------------------- axis geometry

std::pair<double, double> Graph2DCore::AxisPoint1(const Axis& a, double along, double across)
{
    // T1 takes the horizontal value first. For a vertical axis the arguments are swapped going in
    // and the results swapped coming out, so callers get along first and across second for both
    // axes.
    if (a.Horizontal)
        return T1(along, across);
    const auto [x, y] = T1(across, along);
    return {y, x};
}

// The page position of the frame edge where the tick labels stand: the lower edge for the
// horizontal axis, the left edge for the vertical one.
double Graph2DCore::FrameNear(const Axis& a) const { return a.Horizontal ? ScaleLineRectV : ScaleLineRectH; }

double Graph2DCore::FrameFar(const Axis& a) const
{
    return a.Horizontal ? ScaleLineRectV + ScaleLineRectHeight : ScaleLineRectH + ScaleLineRectWidth;
}

double Graph2DCore::AlongAxis(const Axis& a, double value) { return AxisPoint1(a, value, FrameNear(a)).first; }

// Takes a page position through T0, whereas AlongAxis takes a data value through T1. Ticks and
// labels combine the two: they follow the scale along the axis but keep a fixed distance from the
// frame across it.
double Graph2DCore::AcrossAxis(const Axis& a, double page)
{
    return a.Horizontal ? T0(ScaleLineRectH, page).second : T0(page, ScaleLineRectV).first;
}

void Graph2DCore::AxisLine(const Axis& a, double along1, double across1, double along2, double across2, Color color)
{
    if (a.Horizontal)
        surface_->DrawLine(along1, across1, along2, across2, color, OnePoint, 100);
    else
        surface_->DrawLine(across1, along1, across2, along2, color, OnePoint, 100);
}

// ------------------------------------------------------------------ ticks

void Graph2DCore::DrawTicks(const Axis& a)
{
    // Dot and bar scales share the linear ticks and differ only in their labels. An unknown type
    // draws no ticks.
    switch (ScaleKindOf(a.Type)) {
    case ScaleKind::Linear:
    case ScaleKind::Dot:
    case ScaleKind::Bar: (this->*a.TicksLinear)(); break;
    case ScaleKind::Log: (this->*a.TicksLog)(); break;
    case ScaleKind::Unknown: break;
    }
}

void Graph2DCore::DrawTicksH() { DrawTicks(AxisH()); }

void Graph2DCore::DrawTicksV() { DrawTicks(AxisV()); }

// A tick out of each of the two edges of the frame across the axis.
void Graph2DCore::DrawTick(const Axis& a, double value, double length)
{
    const double along = AlongAxis(a, value);
    const double near = FrameNear(a);
    const double far = FrameFar(a);
    AxisLine(a, along, AcrossAxis(a, near), along, AcrossAxis(a, near - length), ScaleLineRectColor);
    AxisLine(a, along, AcrossAxis(a, far), along, AcrossAxis(a, far + length), ScaleLineRectColor);
}

// Walks the minor divisions and lengthens those that are also major: with minor 1 and major 5, the
// ticks at 0, 5 and 10 are long and the rest short.
void Graph2DCore::DrawTicksLinear(const Axis& a)
{
    StepAxis(a.Min, a.Max, a.DivMinor, [&](double t) {
        DrawTick(a, t, IsMajor(t, a.DivMajor) ? TickMarkSizeMajor : TickMarkSizeMinor);
    });
}

void Graph2DCore::DrawTicksLog(const Axis& a)
{
    // Each pass covers a full decade with both ends, from 1 to 10 times 10^i, so the offset -1
    // drops a final pass that is not needed. For a range of 0 to 2 the passes are i = 0 and 1, and
    // j = 9 in the second reaches 100, the exponent 2.
    StepDecades(a.Min, a.Max, -1, [&](double i) {
        for (int j = 0; j <= 9; ++j) {
            const double p = std::pow(10.0, i);
            const double lv = SpecModule::Log10(p + j * p);
            if (!(a.Min <= lv && lv <= a.Max))
                continue;
            DrawTick(a, lv, IsMajor(lv, a.DivMajor) ? TickMarkSizeMajor : TickMarkSizeMinor);
        }
    });
}

void Graph2DCore::DrawTicksHLinear() { DrawTicksLinear(AxisH()); }

void Graph2DCore::DrawTicksVLinear() { DrawTicksLinear(AxisV()); }

void Graph2DCore::DrawTicksHLog() { DrawTicksLog(AxisH()); }

void Graph2DCore::DrawTicksVLog() { DrawTicksLog(AxisV()); }

// ------------------------------------------------------------------- grid

// Grid lines across the data at each major division, or at each decade.
void Graph2DCore::DrawGrid(const Axis& a)
{
    if (!a.ShowGrid)
        return;
    auto line = [&](double t) {
        const auto [along, across] = AxisPoint1(a, t, a.OtherMin);
        AxisLine(a, along, across, along, AxisPoint1(a, t, a.OtherMax).second, GridLineColor);
    };
    // Dot, bar and unknown scales get no grid lines, even with ShowGrid set.
    const ScaleKind kind = ScaleKindOf(a.Type);
    if (kind == ScaleKind::Linear)
        StepAxis(a.Min, a.Max, a.DivMajor, line);
    else if (kind == ScaleKind::Log)
        StepDecades(a.Min, a.Max, 0, [&](double k) {
            if (a.Min <= k && k <= a.Max)
                line(k);
        });
}

void Graph2DCore::DrawGridH() { DrawGrid(AxisH()); }

void Graph2DCore::DrawGridV() { DrawGrid(AxisV()); }

// ----------------------------------------------------------- tick labels

// Numbers stand centred under the horizontal axis and end left of the
// vertical one; point names slant under the horizontal axis.
GraphText Graph2DCore::TickLabelShape(const Axis& a, bool names) const
{
    GraphText t;
    t.FillColor = TickMarkLabelColor;
    t.Size = TickMarkLabelFontSize * OnePoint;
    t.Font = TickMarkLabelFont;
    // Names on the horizontal axis are aligned by their end, so the slanted text finishes at its
    // tick instead of being centred on it.
    t.HAlign = a.Horizontal && !names ? AlignCentre : AlignEnd;
    t.VAlign = a.Horizontal ? AlignStartTop : AlignCentre;
    // Minus 30 degrees, in radians.
    if (a.Horizontal && names)
        t.Rotation = -M_PI / 6;
    return t;
}

// A page position beyond the longest tick, so labels clear the marks. Labels of the vertical axis
// keep a further gap of 1.5 points.
double Graph2DCore::TickLabelAcross(const Axis& a)
{
    if (a.Horizontal)
        return ScaleLineRectV - TickMarkSizeMajor;
    return ScaleLineRectH - TickMarkSizeMajor - GapPoints(1.5);
}

// Overwrites only the position and the text of t, so a caller can prepare the shape once and reuse
// it for each label of the axis.
void Graph2DCore::DrawTickLabel(const Axis& a, GraphText& t, double along, double across, std::string text)
{
    t.X = a.Horizontal ? along : across;
    t.Y = a.Horizontal ? across : along;
    t.Text = std::move(text);
    surface_->DrawText(t);
}

void Graph2DCore::DrawTickLabels(const Axis& a)
{
    switch (ScaleKindOf(a.Type)) {
    case ScaleKind::Linear: (this->*a.LabelsLinear)(); break;
    case ScaleKind::Log: (this->*a.LabelsLog)(); break;
    case ScaleKind::Dot: (this->*a.LabelsDot)(); break;
    case ScaleKind::Bar: (this->*a.LabelsBar)(); break;
    case ScaleKind::Unknown: break;
    }
}

void Graph2DCore::DrawTickLabelsH() { DrawTickLabels(AxisH()); }

void Graph2DCore::DrawTickLabelsV() { DrawTickLabels(AxisV()); }

void Graph2DCore::DrawTickLabelsLinear(const Axis& a)
{
    if (!a.ShowTickLabels)
        return;
    GraphText t = TickLabelShape(a, false);
    const double across = AcrossAxis(a, TickLabelAcross(a));
    // Uses the same start, end and step as the linear grid, so each label stands at a grid line.
    StepAxis(a.Min, a.Max, a.DivMajor,
             [&](double v) { DrawTickLabel(a, t, AlongAxis(a, v), across, Format(v, a.TickLabelFormat)); });
}

// A label at each decade and at five times it.
void Graph2DCore::DrawTickLabelsLog(const Axis& a)
{
    if (!a.ShowTickLabels)
        return;
    GraphText t = TickLabelShape(a, false);
    const double across = AcrossAxis(a, TickLabelAcross(a));
    StepDecades(a.Min, a.Max, 0, [&](double k) {
        const double p = std::pow(10.0, k);
        if (a.Min <= k && k <= a.Max)
            DrawTickLabel(a, t, AlongAxis(a, k), across, Format(p, a.TickLabelFormat));
        // Tested apart from the decade itself, because either can be visible without the other.
        // For a range of 0.5 to 1.5, decade 0 is outside but 5 has the exponent 0.699 and is
        // labelled; decade 1 is labelled as 10, and 50 at 1.699 is left out.
        const double f = 5 * p;
        const double lf = SpecModule::Log10(f);
        if (a.Min <= lf && lf <= a.Max)
            DrawTickLabel(a, t, AlongAxis(a, lf), across, Format(f, a.TickLabelFormat));
    });
}

void Graph2DCore::DrawTickLabelsHLinear() { DrawTickLabelsLinear(AxisH()); }

void Graph2DCore::DrawTickLabelsVLinear() { DrawTickLabelsLinear(AxisV()); }

void Graph2DCore::DrawTickLabelsHLog() { DrawTickLabelsLog(AxisH()); }

void Graph2DCore::DrawTickLabelsVLog() { DrawTickLabelsLog(AxisV()); }

namespace {
// The name of point `index` of the first group, or false when there is none.
bool PointName(const std::vector<G2DGroup>& groups, double index, std::string& name)
{
    // Written as a negated comparison so that NaN is rejected too, before the cast to size_t.
    if (groups.empty() || !(index >= 0) || index >= static_cast<double>(groups[0].Group.size()))
        return false;
    name = groups[0].Group[static_cast<size_t>(index)].Name;
    return true;
}
} // namespace

// Labels the major divisions with the point names of the first group. When counted, successive
// labels take successive points; otherwise the axis value itself is the index. Starting at 0 with
// major 2, the positions 0, 2 and 4 take points 0, 1 and 2 when counted, and points 0, 2 and 4
// when not. With major 1 both ways agree.
void Graph2DCore::DrawTickLabelsNames(const Axis& a, bool counted)
{
    if (!a.ShowTickLabels || DataGroups.empty())
        return;
    GraphText t = TickLabelShape(a, true);
    const double across = AcrossAxis(a, TickLabelAcross(a));
    const size_t whole = a.Horizontal ? 20 : 11;
    // The index of the first label, computed from the same first multiple that StepAxis starts at.
    // A zero division gives NaN here, but StepAxis then makes no calls.
    double n = std::trunc(std::ceil(a.Min / a.DivMajor) * a.DivMajor);
    StepAxis(a.Min, a.Max, a.DivMajor, [&](double x) {
        std::string name;
        if (PointName(DataGroups, counted ? n : std::trunc(x), name))
            DrawTickLabel(a, t, AlongAxis(a, x), across, ItemLabel(name, whole));
        // Advances even where no name was found, so positions before the first point do not shift
        // the names that follow: from -1 by 1, nothing is drawn at -1 and point 0 still lands at
        // 0.
        n += 1;
    });
}

void Graph2DCore::DrawTickLabelsHDot() { DrawTickLabelsNames(AxisH(), true); }

void Graph2DCore::DrawTickLabelsHBar() { DrawTickLabelsNames(AxisH(), false); }

void Graph2DCore::DrawTickLabelsVDot() { DrawTickLabelsNames(AxisV(), true); }

void Graph2DCore::DrawTickLabelsVBar()
{
    // Vertical bar labels count their points as the dot labels do.
    DrawTickLabelsVDot();
}

// ----------------------------------------------------------- scale labels

GraphText Graph2DCore::ScaleLabelShape(const std::string& text) const
{
    GraphText t;
    t.Text = text;
    t.Size = ScaleLabelFontSize * OnePoint;
    t.Font = ScaleLabelFont;
    t.Bold = ScaleLabelBold;
    t.FillColor = Black;
    return t;
}

void Graph2DCore::DrawScaleLabelH()
{
    if (!ShowScaleLabelH)
        return;
    GraphText t = ScaleLabelShape(ScaleLabelH);
    std::tie(t.X, t.Y) = T0(ScaleLineRectMidH, ScaleLineRectV - ScaleLabelSpacingH);
    t.HAlign = AlignCentre;
    t.VAlign = AlignBottom;
    surface_->DrawText(t);
}

// Reads upwards, centred on the frame's middle.
void Graph2DCore::DrawScaleLabelV()
{
    if (!ShowScaleLabelV)
        return;
    GraphText t = ScaleLabelShape(ScaleLabelV);
    std::tie(t.X, t.Y) = T0(ScaleLineRectH - ScaleLabelSpacingV, ScaleLineRectMidV);
    // Six times a quarter of pi is 270 degrees, which turns the text to read upwards.
    t.Rotation = 6 * std::atan(1.0);
    t.HAlign = AlignStartTop;
    t.VAlign = AlignCentre;
    // The text is aligned by its start, so it is moved by half its calculated length to centre it.
    // The length must use the same size and font settings as the text itself, or the label drifts
    // off the middle.
    t.OffsetY = CalculateStringLength(ScaleLabelV, t.Size, ScaleLabelFont, ScaleLabelBold, false) / 2;
    surface_->DrawText(t);
}

// ------------------------------------------------------- axes and arrows

void Graph2DCore::DrawAxes()
{
    if (!ShowAxes)
        return;
    // The two lines pass through the data value 0 and span the scale limits, not just the range
    // now in view.
    DrawSegment(ScaleLimitMinH, 0, ScaleLimitMaxH, 0, AxesColor, OnePoint, 100);
    DrawSegment(0, ScaleLimitMinV, 0, ScaleLimitMaxV, AxesColor, OnePoint, 100);
}

void Graph2DCore::DrawSegment(double x1, double y1, double x2, double y2, Color color, double width,
                              double opacity, double* outEnds)
{
    // The frame is built anew for each call, so a segment follows the window bound at that moment.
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
    // The image spans the full scale limits, and this finds the part of it now in view. With
    // limits 0 to 10, an image 1000 wide and a scale of 2 to 5, left is 200 and width is 300.
    WindowToViewport2D(ScaleMinH, ScaleMaxV, ScaleLimitMinH, ScaleLimitMaxH, ScaleLimitMinV, ScaleLimitMaxV, 0, W, 0,
                       H, px1, py1);
    WindowToViewport2D(ScaleMaxH, ScaleMinV, ScaleLimitMinH, ScaleLimitMaxH, ScaleLimitMinV, ScaleLimitMaxV, 0, W, 0,
                       H, px2, py2);
    const double left = R(px1);
    // Image rows count downwards while the scale counts upwards, hence the subtraction from H.
    // With limits 0 to 10, height 1000 and a scale of 5 to 8, top is 1000 - 800 = 200 and height
    // is 500 - 200 = 300.
    const double top = H - R(py1);
    const double width = R(px2) - left;
    const double height = (H - R(py2)) - top;
    const auto [dx, dy] = T0(DataRectX, DataRectY + DataRectHeight);
    const double dw = R(DataRectWidth * PageResolution);
    const double dh = R(DataRectHeight * PageResolution);
    // Converting a NaN or out-of-range double to int is undefined behaviour, so such values end
    // the step before the casts below. Limits that coincide can lead to them.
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
    // At most eight groups are listed. The signed type matters: an empty list gives -1 and returns
    // below, where an unsigned size would wrap.
    const int64_t last = std::min<int64_t>(static_cast<int64_t>(DataGroups.size()) - 1, 7);
    if (last < 0)
        return;
    const double lift = 0.5 * TickMarkLabelFontSize * OnePoint;
    for (int64_t i = 0; i <= last; ++i) {
        const G2DGroup& g = DataGroups.Groups()[static_cast<size_t>(i)];
        // Two rows of four: group 5 goes to row 1, column 1. Row 1 stands further from the frame
        // than row 0.
        const int64_t r = i / 4;
        const int64_t c = i % 4;
        const double x = DataRectX + static_cast<double>(c) * DataRectWidth / 4;
        const double y = ScaleLineRectV + ScaleLineRectHeight + 2 * TickMarkSizeMajor * static_cast<double>(r + 1);
        const auto [px, py] = T0(x, y);
        // The line and the marker are raised by half the label size, to sit level with the middle
        // of the bottom-aligned name.
        surface_->DrawLine(px + 0.05 * PageResolution, py - lift, px + 0.2 * PageResolution, py - lift, g.LineColor,
                           g.LineWidth * OnePoint, 100);
        surface_->DrawOval(px, py - lift, g.LegendMarkerSize * OnePoint, g.LegendMarkerSize * OnePoint, g.FillColor,
                           100, g.OutlineColor, 100, g.OutlineWidth * OnePoint);
        const auto [lx, ly] = T0(x + 0.25, y);
        GraphText t;
        t.X = lx;
        t.Y = ly;
        // Longer names are cut at 15 characters without the dots that ItemLabel adds.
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
    // Picture and page may count in opposite directions, so the edges are sorted instead of
    // assuming which corner has the smaller value.
    const double frameLeft = std::min(x1, x2), frameRight = std::max(x1, x2);
    const double frameTop = std::min(y1, y2), frameBottom = std::max(y1, y2);
    for (const G2DGroup& note : Notes) {
        if (!note.Visible)
            continue;
        for (const G2DPoint& p : note.Group) {
            if (!p.Visible)
                continue;
            // A note whose anchor point lies outside the visible window is left out entirely, not
            // moved to the edge.
            if (!ClipPoint2D(p.X, p.Y, WindowMinH[1], WindowMaxH[1], WindowMinV[1], WindowMaxV[1]))
                continue;
            double px = 0, py = 0;
            TransformCoordinates(1, p.X, p.Y, px, py);
            GraphText t;
            t.X = px;
            t.Y = py;
            t.Text = p.TextString;
            t.Font.clear();
            // A generic lambda, because groups and points are different types that carry the same
            // attribute names.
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
            // This chooses the style only. The position, the text and the visibility of each note
            // still come from its point.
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

// Only the data may be drawn as bars; regions keep their shape on a bar scale.
void Graph2DCore::DrawData() { DrawGroups(DataGroups, true); }

// Draws the whole list with the same DataFrame that ComposeAroundData hands out, so data drawn
// elsewhere from that frame use the same scale as the regions drawn here.
void Graph2DCore::DrawGroups(const std::vector<G2DGroup>& list, bool barsAllowed)
{
    DrawDataGroups(*surface_, DataFrame(), list, 0, list.size(), barsAllowed);
}
