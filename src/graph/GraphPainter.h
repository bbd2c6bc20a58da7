#pragma once
// The drawing layer under Graph2D: the few vector shapes a graph is made of,
// in pixels of the offscreen picture (y grows downwards). A QPainter-backed
// implementation draws them; a recording one lets tests check what was drawn.
#include "common/Color.h"

#include <string>
#include <utility>
#include <vector>

// Text-alignment codes shared by every text of a graph.
//   horizontal: 0 and 1 start at the anchor, 2 centred, 4 end at the anchor
//   vertical:   0 baseline on the anchor, 1 top at the anchor, 2 centred,
//               5 the bottom of the text box on the anchor (text above it)
enum GraphAlign : int {
    AlignStart = 0,
    AlignStartTop = 1,
    AlignCentre = 2,
    AlignEnd = 4,
    AlignBottom = 5,
};

struct GraphLine {
    double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;
};

struct GraphText {
    double X = 0, Y = 0;        // anchor
    std::string Text;
    std::string Font;            // empty or "System": the default face
    double Size = 12;            // pixels
    bool Bold = false, Italic = false, Underline = false;
    Color FillColor;
    double FillOpacity = 100;
    Color BorderColor;
    double BorderOpacity = 0;
    double BorderWidth = 0;
    int HAlign = 0, VAlign = 0;
    double Rotation = 0;         // radians about the anchor; 3*pi/2 reads upwards
    double OffsetX = 0, OffsetY = 0;
    // When set, the text is moved (never cut) so that it lies inside these
    // picture bounds, as far as it fits.
    bool KeepInside = false;
    double InsideLeft = 0, InsideTop = 0, InsideRight = 0, InsideBottom = 0;
};

class GraphPainter {
public:
    virtual ~GraphPainter() = default;

    // Fills without a border (erasing the picture).
    virtual void FillRect(double x, double y, double w, double h, Color fill) = 0;
    // A filled rectangle centred on (cx, cy) with a border.
    virtual void DrawRect(double cx, double cy, double w, double h, Color fill, Color border,
                          double borderWidth) = 0;
    virtual void DrawLine(double x1, double y1, double x2, double y2, Color color, double width,
                          double opacity) = 0;
    // An ellipse centred on (cx, cy), w across and h high.
    virtual void DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity,
                          Color border, double borderOpacity, double borderWidth) = 0;
    // Many shapes of one kind and look, drawn as the same calls one by one
    // would draw them; a painter may do it in fewer calls.
    virtual void DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity);
    virtual void DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                           double fillOpacity, Color border, double borderOpacity, double borderWidth);
    // A closed, filled polygon with a thin border.
    virtual void DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill,
                             Color border) = 0;
    virtual void DrawText(const GraphText& text) = 0;
    // Copies the source rectangle of the graph's background image scaled into
    // the destination rectangle.
    virtual void DrawBackgroundImage(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) = 0;
};
