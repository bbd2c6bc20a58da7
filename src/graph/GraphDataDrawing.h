#pragma once
// Drawing of data groups and regions through transform 1, apart from the
// control: it reads only its arguments, so contiguous ranges of groups can be
// drawn on other threads into pictures of their own.
#include "common/Color.h"
#include "graph/G2DGroup.h"
#include "graph/GraphPainter.h"

#include <stop_token>
#include <cstddef>
#include <vector>

// Transform 1 and the sizes the data drawing needs, copied from the control.
struct GraphDataFrame {
    double WindowMinH = 0, WindowMaxH = 0, WindowMinV = 0, WindowMaxV = 0;
    double ViewportMinH = 0, ViewportMaxH = 0, ViewportMinV = 0, ViewportMaxV = 0;
    double PictureHeight = 0;  // pixels of the offscreen picture
    double OnePoint = 1;
    bool BarsH = false, BarsV = false;  // the "bar" scale types

    bool operator==(const GraphDataFrame&) const = default;

    // The picture pixel of a data point. Inline: a curve maps each of its
    // samples.
    void Map(double x, double y, double& px, double& py) const
    {
        px = MapH(x);
        py = MapV(y);
    }
    // Each coordinate of Map apart: curves over the same wavelengths share
    // their columns.
    double MapH(double x) const
    {
        if (WindowMaxH - WindowMinH == 0 || WindowMaxV - WindowMinV == 0)
            return 0;
        return ViewportMinH + (ViewportMaxH - ViewportMinH) * (x - WindowMinH) / (WindowMaxH - WindowMinH);
    }
    double MapV(double y) const
    {
        double vy = 0;
        if (WindowMaxH - WindowMinH != 0 && WindowMaxV - WindowMinV != 0)
            vy = ViewportMinV + (ViewportMaxV - ViewportMinV) * (y - WindowMinV) / (WindowMaxV - WindowMinV);
        return (PictureHeight - 1) - vy;
    }
    bool Inside(double x, double y) const { return InsideH(x) && InsideV(y); }
    bool InsideH(double x) const { return x >= WindowMinH && x <= WindowMaxH; }
    bool InsideV(double y) const { return y >= WindowMinV && y <= WindowMaxV; }
};

// Cuts the segment to the rectangle; false when nothing of it is inside.
bool ClipSegment(double x1, double y1, double x2, double y2, double minH, double maxH, double minV, double maxV,
                 double& cx1, double& cy1, double& cx2, double& cy2);

// A segment in data units cut to window 1 and drawn with flat ends. When it
// was drawn, `outEnds` (five values) gets its picture ends and a 1.
void DrawDataSegment(GraphPainter& painter, const GraphDataFrame& frame, double x1, double y1, double x2, double y2,
                     Color color, double width, double opacity, double* outEnds = nullptr);

// An arrowhead at (x2, y2) in picture pixels, pointing along the line from
// (x1, y1), its tip set back along the line; lengths in points.
void DrawArrowHead(GraphPainter& painter, double onePoint, double x1, double y1, double x2, double y2, double setBack,
                   double headLength, double headWidth, Color fillColor, Color outlineColor);

// Draws groups [begin, end) of `list` in order; a pair group is looked up in
// the whole list. Stops between groups once `stop` is set.
void DrawDataGroups(GraphPainter& painter, const GraphDataFrame& frame, const std::vector<G2DGroup>& list,
                    std::size_t begin, std::size_t end, bool barsAllowed, std::stop_token stop = {});

// The number of samples of the visible groups of `list`.
std::size_t DataSampleCount(const std::vector<G2DGroup>& list);
