#pragma once
// Thin antialiased lines laid straight onto 32-bit premultiplied pixels.
// Each line is the rectangle its pen covers (flat ends, no joins), and each
// pixel takes the share of its square that rectangle covers, pixel (i, j)
// being the square from (i, j) to (i + 1, j + 1). Lines are laid one by one,
// "over" what is there, as a painter fills each line of a batch on its own.
#include "graph/GraphPainter.h"

#include <cstddef>
#include <cstdint>
#include <vector>

// A premultiplied pixel times a / 255, every channel rounded as Qt's raster
// drawing rounds.
inline std::uint32_t PixelTimes(std::uint32_t s, std::uint32_t a)
{
    std::uint32_t t = (s & 0xff00ff) * a;
    t = ((t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8) & 0xff00ff;
    std::uint32_t u = ((s >> 8) & 0xff00ff) * a;
    u = (u + ((u >> 8) & 0xff00ff) + 0x800080) & 0xff00ff00;
    return u | t;
}

// Source over for premultiplied pixels.
inline std::uint32_t PixelOver(std::uint32_t s, std::uint32_t d)
{
    return s + PixelTimes(d, 255 - (s >> 24));
}

// Lays `rows` rows of `count` premultiplied pixels over a picture's, four
// at a time where the processor can: both must hold `count` rounded up to
// four on each row, and the pixels past `count` are laid as they are given
// (transparent ones leave the picture's as they were).
void LayPictureOver(std::uint32_t* row, std::ptrdiff_t stride, const std::uint32_t* from, std::ptrdiff_t fromStride,
                    int rows, int count);

class LineRaster {
public:
    struct Target {
        std::uint32_t* bits = nullptr;
        std::ptrdiff_t stride = 0;  // in pixels
        int width = 0, height = 0;
    };

    // Lays the line from (x1, y1) to (x2, y2), `penWidth` across, in the
    // premultiplied colour `colour` (0xAARRGGBB). A line without length or
    // with an end not finite lays nothing.
    void Draw(const Target& target, double x1, double y1, double x2, double y2, double penWidth,
              std::uint32_t colour);
    // Lays a batch of lines in order, each end (x, y) at (x * scale + dx,
    // y * scale + dy) of the target.
    void DrawAll(const Target& target, const GraphLine* lines, std::size_t count, double scale, double dx, double dy,
                 double penWidth, std::uint32_t colour);

private:
    struct Piece {
        int row;
        double xa, xb;  // where the edge enters and leaves the row
        double cover;   // its height within the row, signed by its direction
    };
    void Edge(const Target& target, double xa, double ya, double xb, double yb);
    void Add(int row, long long column, double value);

    std::vector<Piece> pieces_;
    int top_ = 0;
    std::vector<int> lo_, hi_;       // each row's cells, the first and the last
    std::vector<std::size_t> at_;    // where each row's cells begin
    std::vector<float> cells_;
    std::vector<float> grid_;  // a line's cells when they fit one grid
};
