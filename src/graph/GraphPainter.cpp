/*
 * Gives the batch calls a default that draws shape by shape, in list order, through the virtual
 * single-shape calls, so a painter need override them only to draw faster.
 */
#include "graph/GraphPainter.h"

void GraphPainter::DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity)
{
    for (const GraphLine& l : lines)
        DrawLine(l.X1, l.Y1, l.X2, l.Y2, color, width, opacity);
}

void GraphPainter::DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                             double fillOpacity, Color border, double borderOpacity, double borderWidth)
{
    for (const auto& [cx, cy] : centres)
        DrawOval(cx, cy, w, h, fill, fillOpacity, border, borderOpacity, borderWidth);
}
