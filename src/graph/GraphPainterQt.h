#pragma once
// The graph's drawing layer over a QPainter. Coordinates are pixels of the
// offscreen picture; `scale` maps them onto a device that holds the picture
// at another resolution.
#include "graph/GraphPainter.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>

#include <vector>

class QPainter;

// The font of a graph text: "System" or empty is the application font.
QFont GraphFont(const std::string& name, double pixelSize, bool bold, bool italic, bool underline = false);

// Where a graph text is drawn on the picture: the bounds of its line, turned
// and moved as the text is.
QRectF GraphTextBox(const GraphText& text);

class GraphPainterQt : public GraphPainter {
public:
    GraphPainterQt(QPainter& painter, double scale, const QImage* backgroundImage);
    ~GraphPainterQt() override;

    void FillRect(double x, double y, double w, double h, Color fill) override;
    void DrawRect(double cx, double cy, double w, double h, Color fill, Color border, double borderWidth) override;
    void DrawLine(double x1, double y1, double x2, double y2, Color color, double width, double opacity) override;
    void DrawOval(double cx, double cy, double w, double h, Color fill, double fillOpacity, Color border,
                  double borderOpacity, double borderWidth) override;
    void DrawLines(const std::vector<GraphLine>& lines, Color color, double width, double opacity) override;
    void DrawOvals(const std::vector<std::pair<double, double>>& centres, double w, double h, Color fill,
                   double fillOpacity, Color border, double borderOpacity, double borderWidth) override;
    void DrawPolygon(const std::vector<std::pair<double, double>>& corners, Color fill, Color border) override;
    void DrawText(const GraphText& text) override;
    void DrawBackgroundImage(int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) override;

private:
    QPainter& p_;
    const QImage* background_;
    std::vector<QLineF> lines_;
};
