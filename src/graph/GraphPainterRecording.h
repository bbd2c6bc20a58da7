#pragma once
// A GraphPainter that keeps every shape it is given, for tests.
#include "graph/GraphPainter.h"

#include <string>
#include <vector>

class GraphPainterRecording : public GraphPainter {
public:
    struct Shape {
        std::string Kind;  // "fill", "rect", "line", "oval", "polygon", "text", "image"
        double X1 = 0, Y1 = 0, X2 = 0, Y2 = 0; // line ends; centre and size of rect and oval
        Color Fill, Border;
        double Width = 0;   // line or border width
        double FillOpacity = 100, BorderOpacity = 100;
        std::vector<std::pair<double, double>> Corners;
        GraphText Text;
        int Src[4] = {0, 0, 0, 0};
        int Dst[4] = {0, 0, 0, 0};
    };

    std::vector<Shape> Shapes;

    std::vector<Shape> OfKind(const std::string& kind) const;
    // The texts drawn, in order.
    std::vector<std::string> Texts() const;
    void Clear() { Shapes.clear(); }

    void FillRect(double x, double y, double w, double h, Color fill) override;
    void DrawRect(double cx, double cy, double w, double h, Color fill, Color border, double borderWidth) override;
    void DrawLine(double x1, double y1, double x2, double y2, Color color, double width, double opacity) override;
    void DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity, Color border,
                  double borderOpacity, double borderWidth) override;
    void DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill, Color border) override;
    void DrawText(const GraphText& text) override;
    void DrawBackgroundImage(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) override;
};
