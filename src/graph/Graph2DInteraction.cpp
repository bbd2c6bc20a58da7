// Magnification, scrolling and picking of Graph2DCore.
#include "graph/Graph2DCore.h"

#include "common/NumberFormat.h"
#include "common/ShownText.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

// Repairs the caller's own vector in place before copying it, so the caller sees the corrected
// steps too. The view does not move here: MagIndexH and MagIndexV keep their values until ZoomKey
// or ResetMagnification runs.
void Graph2DCore::SetMagnifications(std::vector<double>& steps, int64_t defaultIndex)
{
    // The negated test also catches NaN, which s <= 0 would let through. ZoomRecompute divides by
    // these steps, so none may be zero.
    for (double& s : steps)
        if (!(s > 0))
            s = 1;
    // The upper bound comes first, so that an empty list, which gives -1 here, is raised to 0 by
    // the next line. A default of 5 with three steps becomes 2.
    int64_t index = std::min<int64_t>(defaultIndex, static_cast<int64_t>(steps.size()) - 1);
    index = std::max<int64_t>(index, 0);
    Magnifications = steps;
    MagDefaultIndex = index;
    MagnificationIndex = index;
}

void Graph2DCore::SetPickTolerance(double horizontal, double vertical)
{
    PickToleranceH = horizontal;
    PickToleranceV = vertical;
}

// Derives the visible window from the two step indices and the scroll position, which is the
// window's centre. With a default scale of 0 to 100 and magnification 4 the range is 25, so
// position 50 shows 37.5 to 62.5. Near a limit the window is cut: position 5 with a lower limit of
// 0 shows 0 to 17.5. An index outside the list makes at() throw.
void Graph2DCore::ZoomRecompute()
{
    // MagIndexH and MagIndexV are set by the caller.
    MagH = Magnifications.at(static_cast<size_t>(MagIndexH));
    MagV = Magnifications.at(static_cast<size_t>(MagIndexV));
    ScaleRangeH = (DefaultScaleMaxH - DefaultScaleMinH) / MagH;
    ScaleRangeV = (DefaultScaleMaxV - DefaultScaleMinV) / MagV;
    ScaleRangeH2 = ScaleRangeH / 2;
    ScaleRangeV2 = ScaleRangeV / 2;
    ScaleMinH = std::max(ScrollPosH - ScaleRangeH2, ScaleLimitMinH);
    ScaleMaxH = std::min(ScrollPosH + ScaleRangeH2, ScaleLimitMaxH);
    ScaleMinV = std::max(ScrollPosV - ScaleRangeV2, ScaleLimitMinV);
    ScaleMaxV = std::min(ScrollPosV + ScaleRangeV2, ScaleLimitMaxV);
    DefineWindow(1, ScaleMinH, ScaleMaxH, ScaleMinV, ScaleMaxV);
    // The centre must stay half a range away from each limit. Limits of 0 and 100 with a range of
    // 25 let it travel from 12.5 to 87.5.
    ScrollMinH = ScaleLimitMinH + ScaleRangeH2;
    ScrollMaxH = ScaleLimitMaxH - ScaleRangeH2;
    ScrollMinV = ScaleLimitMinV + ScaleRangeV2;
    ScrollMaxV = ScaleLimitMaxV - ScaleRangeV2;
    WorldRangeH = ScaleLimitMaxH - ScaleLimitMinH;
    WorldRangeV = ScaleLimitMaxV - ScaleLimitMinV;
    ScrHVisible = MagH > 1;
    ScrVVisible = MagV > 1;
    ScrollBarsChanged();
    if (GraphNotEmpty) {
        NeedsRedrawing = true;
        InvalidateCanvas();
    }
}

// Returns false only without steps or without focus. Any other key, even one that changes no step,
// recomputes the view and returns true.
bool Graph2DCore::ZoomKey(const std::string& key, bool command)
{
    if (Magnifications.empty() || !HasFocus)
        return false;
    const int64_t last = static_cast<int64_t>(Magnifications.size()) - 1;
    if ((key == "=" || key == "+") && command)
        MagnificationIndex = std::min(MagnificationIndex + 1, last);
    else if (key == "-" && command)
        MagnificationIndex = std::max<int64_t>(MagnificationIndex - 1, 0);
    else if (key == "0" && command)
        MagnificationIndex = MagDefaultIndex;
    // Bounds what the branches above leave unchecked: the default taken by "0", and the index kept
    // when no branch applies.
    MagnificationIndex = std::clamp<int64_t>(MagnificationIndex, 0, last);
    const int64_t defaultIndex = std::clamp<int64_t>(MagDefaultIndex, 0, last);
    // An axis with magnification disabled stays at the default step while the other one zooms.
    MagIndexH = MagEnabledH ? MagnificationIndex : defaultIndex;
    MagIndexV = MagEnabLEDV ? MagnificationIndex : defaultIndex;
    ZoomRecompute();
    return true;
}

void Graph2DCore::ResetMagnification()
{
    // Clients reset before they rebuild a graph, whether or not it holds the
    // focus at that moment.
    if (Magnifications.empty())
        return;
    MagnificationIndex = std::clamp<int64_t>(MagDefaultIndex, 0, static_cast<int64_t>(Magnifications.size()) - 1);
    MagIndexH = MagnificationIndex;
    MagIndexV = MagnificationIndex;
    ZoomRecompute();
}

// Moves the window without changing its size, so it relies on the half range left by the last
// ZoomRecompute. A mapped position of 50 with a half range of 12.5 gives 37.5 to 62.5.
void Graph2DCore::ScrollH(int value)
{
    ScrHValue = value;
    MapWnToVp1D(value, ScrollBarMinimum, ScrollBarMaximum, ScrollMinH, ScrollMaxH, ScrollPosH);
    ScaleMinH = ScrollPosH - ScaleRangeH2;
    ScaleMaxH = ScrollPosH + ScaleRangeH2;
    WindowMinH[1] = ScaleMinH;
    WindowMaxH[1] = ScaleMaxH;
    if (GraphNotEmpty) {
        NeedsRedrawing = true;
        InvalidateCanvas();
    }
}

void Graph2DCore::ScrollV(int value)
{
    ScrVValue = value;
    // The top of the bar shows the upper end of the axis.
    MapWnToVp1D(ScrollBarMaximum - value, ScrollBarMinimum, ScrollBarMaximum, ScrollMinV, ScrollMaxV, ScrollPosV);
    ScaleMinV = ScrollPosV - ScaleRangeV2;
    ScaleMaxV = ScrollPosV + ScaleRangeV2;
    WindowMinV[1] = ScaleMinV;
    WindowMaxV[1] = ScaleMaxV;
    if (GraphNotEmpty) {
        NeedsRedrawing = true;
        InvalidateCanvas();
    }
}

// Works the opposite way to ScrollH and ScrollV: it takes window 1 as given and derives the scroll
// positions and bar values from it. The ranges must already match that window, because the centre
// is found from its lower edge plus half a range.
void Graph2DCore::SyncScrollBars()
{
    ScrollMinH = ScaleLimitMinH + ScaleRangeH2;
    ScrollMaxH = ScaleLimitMaxH - ScaleRangeH2;
    ScrollMinV = ScaleLimitMinV + ScaleRangeV2;
    ScrollMaxV = ScaleLimitMaxV - ScaleRangeV2;
    ScrollPosH = WindowMinH[1] + ScaleRangeH2;
    ScrollPosV = WindowMinV[1] + ScaleRangeV2;
    // Converting a NaN, an infinity or a value too large for int is undefined, so the bar keeps
    // its current value or the number is clamped before the cast.
    auto toBar = [](double v, int current) {
        if (!std::isfinite(v))
            return current;
        return static_cast<int>(std::clamp(std::trunc(v), double(ScrollBarMinimum), double(ScrollBarMaximum)));
    };
    double h = ScrHValue;
    MapWnToVp1D(ScrollPosH, ScrollMinH, ScrollMaxH, ScrollBarMinimum, ScrollBarMaximum, h);
    ScrHValue = toBar(h, ScrHValue);
    double v = ScrVValue;
    // The bar ends are swapped to match ScrollV, so a higher window gives a smaller bar value.
    MapWnToVp1D(ScrollPosV, ScrollMinV, ScrollMaxV, ScrollBarMaximum, ScrollBarMinimum, v);
    ScrVValue = toBar(v, ScrVValue);
    // An empty scroll interval has nothing to scroll.
    ScrHVisible = WorldRangeH > ScaleRangeH && ScrollMaxH != ScrollMinH;
    ScrVVisible = WorldRangeV > ScaleRangeV && ScrollMaxV != ScrollMinV;
    ScrollBarsChanged();
}

// Takes the press from canvas pixels to viewport to data units, then looks for a sample near it.
// The result tells whether there are data groups, not whether a sample was hit.
bool Graph2DCore::PickAt(double x, double y, double canvasWidth, double canvasHeight)
{
    if (DataGroups.empty())
        return false;
    // The picture covers the canvas less 16 pixels right and below; map the
    // press through that extent so the label names the point under the pointer.
    const double coveredW = canvasWidth - 16;
    const double coveredH = canvasHeight - 16;
    if (!(coveredW > 0) || !(coveredH > 0))
        return true;
    const double u = x * ViewportMaxH[0] / coveredW;
    // Canvas y grows downwards and the viewport upwards, hence the flip. With 300 covered pixels,
    // y = 299 gives 0.
    const double v = (coveredH - y - 1) * ViewportMaxV[0] / coveredH;
    if (!(u >= ViewportMinH[1] && u <= ViewportMaxH[1] && v >= ViewportMinV[1] && v <= ViewportMaxV[1]))
        return true;
    // A window or viewport without extent maps nothing back: nothing is hit.
    if (ViewportMaxH[1] - ViewportMinH[1] == 0 || ViewportMaxV[1] - ViewportMinV[1] == 0 ||
        WindowMaxH[1] - WindowMinH[1] == 0 || WindowMaxV[1] - WindowMinV[1] == 0)
        return true;
    double wx = 0, wy = 0;
    ViewportToWindow2D(u, v, WindowMinH[1], WindowMaxH[1], WindowMinV[1], WindowMaxV[1], ViewportMinH[1],
                       ViewportMaxH[1], ViewportMinV[1], ViewportMaxV[1], wx, wy);
    std::vector<double> room;
    // Groups and samples are searched from last to first. DrawDataGroups paints in ascending
    // order, so where markers overlap the one on top is found.
    for (size_t gi = DataGroups.size(); gi-- > 0;) {
        const G2DGroup& group = DataGroups.Groups()[gi];
        const bool curve = group.HasCurve();
        const std::span<const double> ys = curve ? group.CurveY.Read(room) : std::span<const double>();
        for (size_t pi = curve ? group.CurveSize() : group.Group.size(); pi-- > 0;) {
            const double px = curve ? (*group.CurveX)[pi] : group.Group[pi].X;
            const double py = curve ? ys[pi] : group.Group[pi].Y;
            // The tolerances are in data units and both ends count: px = 10 with a tolerance of
            // 0.5 accepts 9.5 to 10.5.
            if (px - PickToleranceH <= wx && wx <= px + PickToleranceH && py - PickToleranceV <= wy &&
                wy <= py + PickToleranceV) {
                const std::string& name = curve ? group.Name : group.Group[pi].Name;
                LabelX = x;
                // The label height is measured from the bottom of the canvas: y = 100 on a canvas
                // 300 high gives 198.
                LabelY = canvasHeight - y - 2;
                LabelText = std::string(ShownPart(name)) + ": " + Format(px, TickMarkLabelFormatH) + "; "
                            + Format(py, TickMarkLabelFormatV);
                DisplayLabel = true;
                NeedsRedrawing = true;
                InvalidateCanvas();
                return true;
            }
            DisplayLabel = false;
        }
    }
    return true;
}

void Graph2DCore::ReleasePick()
{
    DisplayLabel = false;
    NeedsRedrawing = true;
    InvalidateCanvas();
}

std::string Graph2DCore::MagnificationText() const
{
    std::string text = "x";
    // Only the vertical magnification is shown, so with that axis disabled the text stays at the
    // default step while the horizontal one zooms.
    text += Format(MagV, "#0.00");
    return text;
}
