#include "graph/Graph2DCore.h"

#include "specimen/SpecModule.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>
#include <utility>

Graph2DCore::Graph2DCore()
    : WindowMinH(2, 0.0), WindowMaxH(2, 0.0), WindowMinV(2, 0.0), WindowMaxV(2, 0.0),
      ViewportMinH(2, 0.0), ViewportMaxH(2, 0.0), ViewportMinV(2, 0.0), ViewportMaxV(2, 0.0)
{
}

// ---------------------------------------------------------------- set-up

void Graph2DCore::Initialize()
{
    PointsToInches = 1.0 / 72.0;
    PointsToCentimeters = 2.54 / 72.0;
    MagH = 1;
    MagV = 1;
    GraphNotEmpty = false;
    BindPageAttributes();
    MakeOffscreen();
}

void Graph2DCore::BindPageAttributes()
{
    if (PageSize == 1) {
        PageMaxWidth = PageOrientation == 1 ? 29.7 : 21;
        PageMaxHeight = PageOrientation == 1 ? 21 : 29.7;
        PageUnits = 1;
    } else {
        PageMaxWidth = PageOrientation == 1 ? 11 : 8.5;
        PageMaxHeight = PageOrientation == 1 ? 8.5 : 11;
        PageUnits = 0;
    }
    PageWidth = PageMaxWidth - PageMarginLeft - PageMarginRight;
    PageHeight = PageMaxHeight - PageMarginTop - PageMarginBottom;

    const double w = CanvasWidth();
    const double h = CanvasHeight();
    BoundCanvasWidth = w;
    BoundCanvasHeight = h;
    const double m = std::max(w, h);
    if (!(m > 0)) {
        // Not laid out yet: no proportions to take, and no picture follows.
        OffscreenAspectRatioH = 0;
        OffscreenAspectRatioV = 0;
        return;
    }
    OffscreenAspectRatioH = std::max(w, 0.0) / m;
    OffscreenAspectRatioV = std::max(h, 0.0) / m;
    if (OffscreenAspectRatioV <= OffscreenAspectRatioH)
        PageHeight = OffscreenAspectRatioV * PageWidth;
    else
        PageWidth = OffscreenAspectRatioH * PageHeight;
}

void Graph2DCore::MakeOffscreen()
{
    OffscreenWidth = static_cast<int64_t>(std::trunc(PageResolution * PageWidth));
    OffscreenHeight = static_cast<int64_t>(std::trunc(PageResolution * PageHeight));
    // The picture follows the canvas: it is made again whenever its size must
    // change, so a resized graph is never shown distorted. A canvas that is
    // not laid out yet gets no picture.
    if (OffscreenAspectRatioH <= 0 || OffscreenAspectRatioV <= 0 || OffscreenWidth < 1 || OffscreenHeight < 1)
        return;
    if (OffscreenPictureExists && OffscreenPictureWidth == OffscreenWidth && OffscreenPictureHeight == OffscreenHeight)
        return;
    OffscreenPictureExists = true;
    OffscreenPictureWidth = OffscreenWidth;
    OffscreenPictureHeight = OffscreenHeight;
    OffscreenCreated();
}

void Graph2DCore::SetPageMargins(double left, double right, double top, double bottom)
{
    PageMarginLeft = std::max(left, 0.0);
    PageMarginRight = std::max(right, 0.0);
    PageMarginTop = std::max(top, 0.0);
    PageMarginBottom = std::max(bottom, 0.0);
}

void Graph2DCore::SelectPageSize(int64_t size, int64_t orientation)
{
    PageSize = size;
    PageOrientation = orientation;
}

void Graph2DCore::SetPageResolution(double resolution)
{
    PageResolution = std::max(resolution, 1.0);
    OnePoint = PageResolution * (PageUnits == 0 ? PointsToInches : PointsToCentimeters);
}

void Graph2DCore::SetDataRectangle(double x, double y, double width, double height)
{
    DataRectX = x;
    DataRectY = y;
    DataRectWidth = width;
    DataRectHeight = height;
}

void Graph2DCore::SetTitleFontSize(double v) { TitleFontSize = std::max(v, 0.0); }
void Graph2DCore::SetTitleSpacing(double v) { TitleSpacing = std::max(v, 0.0); }
void Graph2DCore::SetDataRectSpacing(double v) { DataRectSpacing = std::max(v, 0.0); }
void Graph2DCore::SetScaleLabelFontSize(double v) { ScaleLabelFontSize = std::max(v, 0.0); }
void Graph2DCore::SetScaleLabelSpacingH(double v) { ScaleLabelSpacingH = std::max(v, 0.0); }
void Graph2DCore::SetScaleLabelSpacingV(double v)
{
    // At least one caption height, so the rotated caption clears the frame.
    const double captionHeight = ScaleLabelFontSize * (PageUnits == 0 ? PointsToInches : PointsToCentimeters);
    ScaleLabelSpacingV = std::max(v, captionHeight);
}
void Graph2DCore::SetTickMarkSizeMajor(double v) { TickMarkSizeMajor = std::max(v, 0.0); }
void Graph2DCore::SetTickMarkSizeMinor(double v) { TickMarkSizeMinor = std::max(v, 0.0); }
void Graph2DCore::SetTickMarkLabelFontSize(double v) { TickMarkLabelFontSize = std::max(v, 0.0); }

// ------------------------------------------------------ mapping, clipping

void Graph2DCore::DefineWindow(int64_t n, double minH, double maxH, double minV, double maxV)
{
    WindowMinH.at(n) = minH;
    WindowMaxH.at(n) = maxH;
    WindowMinV.at(n) = minV;
    WindowMaxV.at(n) = maxV;
}

void Graph2DCore::DefineViewport(int64_t n, double minH, double maxH, double minV, double maxV)
{
    ViewportMinH.at(n) = minH;
    ViewportMaxH.at(n) = maxH;
    ViewportMinV.at(n) = minV;
    ViewportMaxV.at(n) = maxV;
}

void Graph2DCore::TransformCoordinates(int64_t n, double x, double y, double& px, double& py)
{
    double vx = 0;
    double vy = 0;
    WindowToViewport2D(x, y, WindowMinH.at(n), WindowMaxH.at(n), WindowMinV.at(n), WindowMaxV.at(n),
                       ViewportMinH.at(n), ViewportMaxH.at(n), ViewportMinV.at(n), ViewportMaxV.at(n), vx, vy);
    px = vx;
    py = static_cast<double>(OffscreenPictureHeight - 1) - vy;
}

void Graph2DCore::WindowToViewport2D(double x, double y, double wMinH, double wMaxH, double wMinV, double wMaxV,
                                     double vMinH, double vMaxH, double vMinV, double vMaxV, double& vx, double& vy)
{
    if (wMaxH - wMinH == 0 || wMaxV - wMinV == 0)
        return;
    vx = vMinH + (vMaxH - vMinH) * (x - wMinH) / (wMaxH - wMinH);
    vy = vMinV + (vMaxV - vMinV) * (y - wMinV) / (wMaxV - wMinV);
}

void Graph2DCore::ViewportToWindow2D(double x, double y, double wMinH, double wMaxH, double wMinV, double wMaxV,
                                     double vMinH, double vMaxH, double vMinV, double vMaxV, double& wx, double& wy)
{
    if (vMaxH - vMinH == 0 || vMaxV - vMinV == 0)
        return;
    wx = wMinH + (wMaxH - wMinH) * (x - vMinH) / (vMaxH - vMinH);
    wy = wMinV + (wMaxV - wMinV) * (y - vMinV) / (vMaxV - vMinV);
}

void Graph2DCore::MapWnToVp1D(double x, double wMin, double wMax, double vMin, double vMax, double& v)
{
    if (wMax - wMin == 0)
        return;
    v = vMin + (vMax - vMin) * (x - wMin) / (wMax - wMin);
}

bool Graph2DCore::ClipPoint2D(double x, double y, double minH, double maxH, double minV, double maxV)
{
    return x >= minH && x <= maxH && y >= minV && y <= maxV;
}

bool Graph2DCore::ClipLine2D(double x1, double y1, double x2, double y2, double minH, double maxH, double minV,
                             double maxV, double& cx1, double& cy1, double& cx2, double& cy2)
{
    return ClipSegment(x1, y1, x2, y2, minH, maxH, minV, maxV, cx1, cy1, cx2, cy2);
}

std::pair<double, double> Graph2DCore::T0(double x, double y)
{
    double px = 0, py = 0;
    TransformCoordinates(0, x, y, px, py);
    return {px, py};
}

std::pair<double, double> Graph2DCore::T1(double x, double y)
{
    double px = 0, py = 0;
    TransformCoordinates(1, x, y, px, py);
    return {px, py};
}

// ----------------------------------------------------------------- scales

namespace {
std::string Lower(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return s;
}
} // namespace

ScaleKind ScaleKindOf(const std::string& word)
{
    static constexpr std::pair<std::string_view, ScaleKind> words[] = {
        {"linear", ScaleKind::Linear}, {"log", ScaleKind::Log}, {"dot", ScaleKind::Dot}, {"bar", ScaleKind::Bar}};
    for (const auto& [w, kind] : words)
        if (word == w)
            return kind;
    return ScaleKind::Unknown;
}

Graph2DCore::Axis Graph2DCore::AxisH()
{
    return {true,
            ScaleTypeH,
            HScaleType,
            ScaleMinH,
            ScaleMaxH,
            ScaleDivMajorH,
            ScaleDivMinorH,
            ScaleRangeH,
            ScaleLimitMinH,
            ScaleLimitMaxH,
            MagH,
            DefaultScaleTypeH,
            DefaultScaleMinH,
            DefaultScaleMaxH,
            DefaultScaleRangeH,
            DefaultScaleDivMajorH,
            DefaultScaleDivMinorH,
            ShowTickMarkLabelsH,
            ShowGridH,
            TickMarkLabelFormatH,
            ScaleMinV,
            ScaleMaxV,
            &Graph2DCore::DrawTicksHLinear,
            &Graph2DCore::DrawTicksHLog,
            &Graph2DCore::DrawTickLabelsHLinear,
            &Graph2DCore::DrawTickLabelsHLog,
            &Graph2DCore::DrawTickLabelsHDot,
            &Graph2DCore::DrawTickLabelsHBar};
}

Graph2DCore::Axis Graph2DCore::AxisV()
{
    return {false,
            ScaleTypeV,
            VScaleType,
            ScaleMinV,
            ScaleMaxV,
            ScaleDivMajorV,
            ScaleDivMinorV,
            ScaleRangeV,
            ScaleLimitMinV,
            ScaleLimitMaxV,
            MagV,
            DefaultScaleTypeV,
            DefaultScaleMinV,
            DefaultScaleMaxV,
            DefaultScaleRangeV,
            DefaultScaleDivMajorV,
            DefaultScaleDivMinorV,
            ShowTickMarkLabelsV,
            ShowGridV,
            TickMarkLabelFormatV,
            ScaleMinH,
            ScaleMaxH,
            &Graph2DCore::DrawTicksVLinear,
            &Graph2DCore::DrawTicksVLog,
            &Graph2DCore::DrawTickLabelsVLinear,
            &Graph2DCore::DrawTickLabelsVLog,
            &Graph2DCore::DrawTickLabelsVDot,
            &Graph2DCore::DrawTickLabelsVBar};
}

void Graph2DCore::SetScale(const Axis& a, const std::string& type, double minimum, double maximum, double major,
                           double minor)
{
    const std::string word = Lower(type);
    a.Word = word;
    if (minor == 0)
        minor = major;
    if (ScaleKindOf(word) == ScaleKind::Unknown)
        return;
    a.DefaultType = word;
    a.DefaultMin = std::max(minimum, a.LimitMin);
    a.DefaultMax = std::min(maximum, a.LimitMax);
    a.DefaultRange = a.DefaultMax - a.DefaultMin;
    a.DefaultDivMajor = major;
    a.DefaultDivMinor = minor;
    a.Type = word;
    a.Min = a.DefaultMin;
    a.Max = a.DefaultMax;
    a.Range = (a.Max - a.Min) / a.Mag;
    a.DivMajor = major;
    a.DivMinor = minor;
}

void Graph2DCore::SetScaleH(const std::string& type, double minimum, double maximum, double major, double minor)
{
    SetScale(AxisH(), type, minimum, maximum, major, minor);
}

void Graph2DCore::SetScaleV(const std::string& type, double minimum, double maximum, double major, double minor)
{
    SetScale(AxisV(), type, minimum, maximum, major, minor);
}

void Graph2DCore::SetScaleLimitsH(double lower, double upper)
{
    ScaleLimitMinH = lower;
    ScaleLimitMaxH = upper;
}

void Graph2DCore::SetScaleLimitsV(double lower, double upper)
{
    ScaleLimitMinV = lower;
    ScaleLimitMaxV = upper;
}

// ------------------------------------------------------------- data lists

void Graph2DCore::CopyGroup(const G2DGroup& from, G2DGroup& to)
{
    to.ArrowLength = from.ArrowLength;
    to.Arrows = from.Arrows;
    to.ArrowWidth = from.ArrowWidth;
    to.Connect = from.Connect;
    to.DrawWithGroupAttributes = from.DrawWithGroupAttributes;
    to.FillColor = from.FillColor;
    to.FillOpacity = from.FillOpacity;
    to.JoinEnds = from.JoinEnds;
    to.LegendMarkerSize = from.LegendMarkerSize;
    to.LineColor = from.LineColor;
    to.LineOpacity = from.LineOpacity;
    to.LineWidth = from.LineWidth;
    to.Name = from.Name;
    to.OutlineColor = from.OutlineColor;
    to.OutlineOpacity = from.OutlineOpacity;
    to.OutlineWidth = from.OutlineWidth;
    to.Pair = from.Pair;
    to.PairGroup = from.PairGroup;
    to.PairLineColor = from.PairLineColor;
    to.PairLineOpacity = from.PairLineOpacity;
    to.PairLineWidth = from.PairLineWidth;
    to.Size = from.Size;
    to.Visible = from.Visible;
    to.CurveX = from.CurveX;
    to.CurveY = from.CurveY;
}

bool Graph2DCore::AddGroup(const G2DGroup& group) { return AddGroupPoints(group, nullptr); }

bool Graph2DCore::AddGroup(G2DGroup&& group) { return AddGroupPoints(group, &group.Group); }

bool Graph2DCore::AddGroupPoints(const G2DGroup& group, std::vector<G2DPoint>* taken)
{
    try {
        G2DGroup& entry = DataGroups.emplace_back();
        CopyGroup(group, entry);
        const bool logH = ScaleTypeH == "log";
        const bool logV = ScaleTypeV == "log";
        if (taken)
            entry.Group = std::move(*taken);
        else
            entry.Group = group.Group;
        // The logarithms go into the stored copy only; the caller's points stay as given.
        if (logH || logV)
            for (G2DPoint& point : entry.Group) {
                if (logH)
                    point.X = SpecModule::Log10(point.X);
                if (logV)
                    point.Y = SpecModule::Log10(point.Y);
            }
        if (entry.HasCurve() && (logH || logV)) {
            auto logs = [](const std::vector<double>& v) {
                auto out = std::make_shared<std::vector<double>>(v);
                for (double& x : *out)
                    x = SpecModule::Log10(x);
                return out;
            };
            if (logH)
                entry.CurveX = logs(*entry.CurveX);
            if (logV)
                entry.CurveY = entry.CurveY.Logarithms();
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool Graph2DCore::AddRegion(const G2DGroup& group)
{
    try {
        Regions.emplace_back();
        G2DGroup& entry = Regions.back();
        CopyGroup(group, entry);
        for (const G2DPoint& point : group.Group)
            entry.AddPoint(point);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool Graph2DCore::AddNote(const G2DGroup& group)
{
    try {
        Notes.emplace_back();
        G2DGroup& entry = Notes.back();
        CopyGroup(group, entry);
        for (const G2DPoint& point : group.Group)
            entry.AddPoint(point);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

void Graph2DCore::DeleteAllGroups() { DataGroups.clear(); }
void Graph2DCore::DeleteAllRegions() { Regions.clear(); }
void Graph2DCore::DeleteAllNotes() { Notes.clear(); }

void Graph2DCore::DeleteGroup(int64_t index)
{
    if (index >= 0 && index < static_cast<int64_t>(DataGroups.size()))
        DataGroups.erase(DataGroups.cbegin() + index);
}

void Graph2DCore::DeleteRegion(int64_t index)
{
    if (index >= 0 && index < static_cast<int64_t>(Regions.size()))
        Regions.erase(Regions.begin() + index);
}
