#pragma once
// The graph's drawing layer over a QPainter. Coordinates are pixels of the
// offscreen picture; `scale` maps them onto a device that holds the picture
// at another resolution.
#include "graph/GraphPainter.h"

#include <QFont>
#include <QImage>
#include <QLineF>
#include <QRectF>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class LineRaster;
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

    // Markers wider than this many device pixels are drawn as shapes: a
    // picture of their own would save little and take memory.
    static constexpr double LargestStamp = 48;
    // What one drawing's marker pictures may take; further looks are drawn
    // as shapes.
    static constexpr std::size_t StampMemory = std::size_t{8} << 20;
    // Lines up to this many device pixels across are laid pixel by pixel on
    // a picture; thinner ones Qt draws as hairlines, wider ones as shapes.
    static constexpr double WidestLaidLine = 8;

    // A marker whose picture would change no pixel it reaches is passed
    // over (off: every marker is laid, for tests); how many were.
    bool PassOverSettled = true;
    std::size_t PassedOver = 0;
    // For tests: whether painters made from now on, and their lines, pass
    // over what changes no pixel.
    static void SetPassingOver(bool on);

private:
    struct Stamps;
    struct Sighting;
    struct PixelDevice;
    bool SettledUnder(Stamps& s, int at, const std::uint32_t* row, qsizetype stride, int rows, int count);
    static bool Keeps(Stamps& s, int at, std::uint32_t under);
    static bool RunSettled(const PixelDevice& device, Stamps& s, const std::pair<double, double>* centres,
                           std::size_t n);
    // One marker look, taken note of on first use; null when the markers
    // cannot be stamped onto this device.
    Sighting* LookFor(const PixelDevice& device, double w, double h, Color fill, double fillOpacity, Color border,
                      double borderOpacity, double borderWidth);
    // Its stamps, made when first asked for.
    Stamps& StampsOf(Sighting& look);
    // Lays the marker centred on (cx, cy); false when it must be drawn as a
    // shape instead.
    bool Stamp(const PixelDevice& device, Stamps& stamps, double cx, double cy);
    // Stamp of the markers from `k` on while each can be stamped: where the
    // first that cannot lies (or the count).
    std::size_t StampFrom(const PixelDevice& device, Stamps& stamps,
                          const std::vector<std::pair<double, double>>& centres, std::size_t k);
    // Stamp's work, built for AVX2 as well.
    bool StampIn(const PixelDevice& device, Stamps& stamps, double cx, double cy);

    QPainter& p_;
    const QImage* background_;
    std::vector<QLineF> lines_;
    std::unique_ptr<LineRaster> raster_;
    std::unordered_map<std::uint64_t, std::vector<std::unique_ptr<Sighting>>> stamps_;
    std::size_t stampBytes_ = 0;
};
