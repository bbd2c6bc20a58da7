/*
 * Turns each drawing call into one Shape appended to Shapes, in call order, and paints nothing, so
 * what was drawn can be queried afterwards. The Kind string says how a shape's other fields are to
 * be read, and OfKind and Texts select by it, so a Kind changed in a draw method must change in
 * its readers too.
 */
#include "graph/GraphPainterRecording.h"

std::vector<GraphPainterRecording::Shape> GraphPainterRecording::OfKind(const std::string& kind) const
{
    std::vector<Shape> out;
    // The match is exact, so an unknown kind gives an empty result; the copies stay valid while
    // more shapes are recorded.
    for (const Shape& s : Shapes)
        if (s.Kind == kind)
            out.push_back(s);
    return out;
}

std::vector<std::string> GraphPainterRecording::Texts() const
{
    std::vector<std::string> out;
    // Empty texts are listed too, since DrawText here records them where GraphPainterQt returns
    // early.
    for (const Shape& s : Shapes)
        if (s.Kind == "text")
            out.push_back(s.Text.Text);
    return out;
}

void GraphPainterRecording::FillRect(double x, double y, double w, double h, Color fill)
{
    Shape s;
    s.Kind = "fill";
    s.X1 = x;
    s.Y1 = y;
    // A size, not the far corner: 30 by 5 at (10, 20) is kept as 10, 20, 30, 5.
    s.X2 = w;
    s.Y2 = h;
    s.Fill = fill;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawRect(double cx, double cy, double w, double h, Color fill, Color border,
                                     double borderWidth)
{
    Shape s;
    s.Kind = "rect";
    s.X1 = cx;
    s.Y1 = cy;
    s.X2 = w;
    s.Y2 = h;
    s.Fill = fill;
    s.Border = border;
    s.Width = borderWidth;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawLine(double x1, double y1, double x2, double y2, Color color, double width,
                                     double opacity)
{
    Shape s;
    s.Kind = "line";
    s.X1 = x1;
    s.Y1 = y1;
    s.X2 = x2;
    s.Y2 = y2;
    // A line's colour is kept as Border; Fill is left at its default.
    s.Border = color;
    s.Width = width;
    s.BorderOpacity = opacity;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity,
                                     Color border, double borderOpacity, double borderWidth)
{
    Shape s;
    s.Kind = "oval";
    s.X1 = cx;
    s.Y1 = cy;
    s.X2 = w;
    s.Y2 = h;
    s.Fill = fill;
    s.FillOpacity = fillOpacity;
    s.Border = border;
    s.BorderOpacity = borderOpacity;
    s.Width = borderWidth;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill,
                                        Color border)
{
    Shape s;
    s.Kind = "polygon";
    s.Corners = corners;
    s.Fill = fill;
    s.Border = border;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawText(const GraphText& text)
{
    Shape s;
    s.Kind = "text";
    // The anchor before alignment, rotation and KeepInside: X 100 with OffsetX -4 gives 96.
    // Opacity is kept only inside Text.
    s.X1 = text.X + text.OffsetX;
    s.Y1 = text.Y + text.OffsetY;
    s.Fill = text.FillColor;
    s.Text = text;
    Shapes.push_back(s);
}

void GraphPainterRecording::DrawBackgroundImage(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh)
{
    Shape s;
    s.Kind = "image";
    const int src[4] = {sx, sy, sw, sh};
    const int dst[4] = {dx, dy, dw, dh};
    for (int i = 0; i < 4; ++i) {
        s.Src[i] = src[i];
        s.Dst[i] = dst[i];
    }
    Shapes.push_back(s);
}

