#include "graph/LineRaster.h"

#include "common/Dispatch.h"

#include <algorithm>
#include <cmath>


inline void LineRaster::Add(int row, long long column, double value)
{
    // Cells left of the picture only carry their sum into its first column;
    // cells right of it show nothing.
    const int r = row - top_;
    if (column > hi_[r])
        return;
    column = std::max<long long>(column, lo_[r]);
    cells_[at_[r] + static_cast<std::size_t>(column - lo_[r])] += static_cast<float>(value);
}

void LineRaster::Edge(const Target& t, double xa, double ya, double xb, double yb)
{
    if (ya == yb)
        return;
    const double sign = ya < yb ? 1 : -1;
    if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
    }
    const double slope = (xb - xa) / (yb - ya);
    const int first = static_cast<int>(std::max(0.0, std::floor(ya)));
    const int end = static_cast<int>(std::min(static_cast<double>(t.height), std::ceil(yb)));
    for (int row = first; row < end; ++row) {
        const double y0 = std::max(ya, static_cast<double>(row)), y1 = std::min(yb, row + 1.0);
        if (!(y1 > y0))
            continue;
        pieces_.push_back({row, xa + (y0 - ya) * slope, xa + (y1 - ya) * slope, (y1 - y0) * sign});
    }
}

namespace {


// The corners of the rectangle a pen covers along a line: half the pen
// across the line on either side, in order around it.
VANTOREL_ALWAYS_INLINE void Corners(double x1, double y1, double x2, double y2, double penWidth, double* cx, double* cy)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double nx = -dy / length * penWidth / 2, ny = dx / length * penWidth / 2;
    cx[0] = x1 + nx;
    cx[1] = x2 + nx;
    cx[2] = x2 - nx;
    cx[3] = x1 - nx;
    cy[0] = y1 + ny;
    cy[1] = y2 + ny;
    cy[2] = y2 - ny;
    cy[3] = y1 - ny;
}

// The most cells a line is laid through in one grid (a line whose box takes
// more goes row by row through its edges' pieces).
constexpr std::size_t GridCells = std::size_t{1} << 16;

// Adds a piece of an edge that lies within column c of a row: the share of
// each cell right of it, the rest to the next cell.
VANTOREL_ALWAYS_INLINE void AddInColumn(float* row, int c, float midX, float cover)
{
    const float right = midX - static_cast<float>(c);
    row[c] += cover * (1 - right);
    row[c + 1] += cover * right;
}

// The smallest whole number not below x, for x not negative.
VANTOREL_ALWAYS_INLINE int CeilOf(float x)
{
    const int i = static_cast<int>(x);
    return i + (static_cast<float>(i) < x);
}

// Adds the pieces of an edge at most as flat as a diagonal to the cells of a
// small grid, `stride` cells a row, its ends in the grid's own coordinates;
// `across` is its x per unit of y, `rise` its y per unit of x unsigned (none
// for an upright edge). Row by row, each piece is at most a column wide: a
// part left of the next column's edge and a part right of it.
VANTOREL_ALWAYS_INLINE void SteepEdge(float* cells, int stride, float xa, float ya, float xb, float yb, float across, float rise)
{
    if (ya == yb)
        return;
    float sign = 1;
    if (ya > yb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
        sign = -1;
    }
    const int end = CeilOf(yb);
    float y0 = ya, x0 = xa;
    for (int r = static_cast<int>(ya); r < end; ++r) {
        const float y1 = std::min(yb, r + 1.0f);
        const float x1 = y1 == yb ? xb : xa + (y1 - ya) * across;
        const float lo = std::min(x0, x1), hi = std::max(x0, x1);
        const int c = static_cast<int>(lo);
        const float split = std::min(hi, c + 1.0f);
        const float cover = (y1 - y0) * sign;
        const float beyond = (hi - split) * rise * sign;
        float* row = cells + r * stride;
        AddInColumn(row, c, (lo + split) * 0.5f, cover - beyond);
        AddInColumn(row, c + 1, (split + hi) * 0.5f, beyond);
        y0 = y1;
        x0 = x1;
    }
}

// The same for an edge flatter than a diagonal: `rise` is its y per unit of
// x, `across` its x per unit of y. Column by column, each piece is less than
// a row high: a part above the next row's edge and a part below it.
VANTOREL_ALWAYS_INLINE void FlatEdge(float* cells, int stride, float xa, float ya, float xb, float yb, float rise, float across)
{
    if (ya == yb)
        return;
    float sign = 1;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(ya, yb);
        sign = -1;
    }
    const int end = CeilOf(xb);
    float x0 = xa, y0 = ya;
    for (int c = static_cast<int>(xa); c < end; ++c) {
        const float x1 = std::min(xb, c + 1.0f);
        const float y1 = x1 == xb ? yb : ya + (x1 - xa) * rise;
        const float lo = std::min(y0, y1), hi = std::max(y0, y1);
        const int r = static_cast<int>(lo);
        const float edge = r + 1.0f;
        const bool crosses = hi > edge;
        // Where the piece crosses the next row's edge; upwards, it begins
        // in the lower row.
        const float xc = crosses ? x0 + (edge - y0) * across : x1;
        const float yc = crosses ? edge : y1;
        float* upper = cells + r * stride;
        const bool downwards = y0 <= y1 || !crosses;
        float* first = downwards ? upper : upper + stride;
        float* second = downwards ? upper + stride : upper;
        AddInColumn(first, c, (x0 + xc) * 0.5f, (yc - y0) * sign);
        AddInColumn(second, c, (xc + x1) * 0.5f, (y1 - yc) * sign);
        x0 = x1;
        y0 = y1;
    }
}

// Lays the covered share of a pixel in the colour. Without a branch: a
// share of nothing times the colour is nothing, and over leaves the pixel.
VANTOREL_ALWAYS_INLINE void Lay(std::uint32_t& pixel, float sum, std::uint32_t colour)
{
    const float cover = std::min(1.0f, std::abs(sum));
    const auto alpha = static_cast<std::uint32_t>(cover * 255 + 0.5f);
    pixel = PixelOver(PixelTimes(colour, alpha), pixel);
}

// Clears `count` cells, a multiple of four.
VANTOREL_ALWAYS_INLINE void ZeroCells(float* cells, int count)
{
#if defined(__SSE2__)
    for (int k = 0; k < count; k += 4)
        _mm_storeu_ps(cells + k, _mm_setzero_ps());
#else
    std::fill_n(cells, count, 0.0f);
#endif
}


// Lays four pixels of a row from their cells, `sum` carrying the row's
// running sum in and out; the same arithmetic as Lay, four at a time.
VANTOREL_ALWAYS_INLINE void LayFour(std::uint32_t* pixels, const float* cell, float& sum, std::uint32_t colour)
{
#if defined(__SSE2__)
    __m128 v = _mm_loadu_ps(cell);
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
    v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
    v = _mm_add_ps(v, _mm_set1_ps(sum));
    sum = _mm_cvtss_f32(_mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3)));
    const __m128 cover = _mm_min_ps(_mm_set1_ps(1.0f), _mm_andnot_ps(_mm_set1_ps(-0.0f), v));
    const __m128i alpha = _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(cover, _mm_set1_ps(255.0f)), _mm_set1_ps(0.5f)));
    // Each pixel's alpha in the four 16-bit lanes of its channels.
    const __m128i pairs = _mm_unpacklo_epi16(_mm_packs_epi32(alpha, alpha), _mm_packs_epi32(alpha, alpha));
    const __m128i a01 = _mm_unpacklo_epi32(pairs, pairs), a23 = _mm_unpackhi_epi32(pairs, pairs);
    const __m128i zero = _mm_setzero_si128();
    const __m128i c16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(colour)), zero);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(pixels));
    const __m128i r01 = OverLanes(TimesLanes(c16, a01), _mm_unpacklo_epi8(d, zero));
    const __m128i r23 = OverLanes(TimesLanes(c16, a23), _mm_unpackhi_epi8(d, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(pixels), _mm_packus_epi16(r01, r23));
#else
    for (int k = 0; k < 4; ++k) {
        sum += cell[k];
        Lay(pixels[k], sum, colour);
    }
#endif
}

// Whether every pixel of the rows' reach already is `colour`.
VANTOREL_ALWAYS_INLINE bool AllAre(const LineRaster::Target& t, int first, int rows, int left, int count,
                                   std::uint32_t colour)
{
    for (int r = 0; r < rows; ++r)
        if (!RowIs(t.bits + static_cast<std::ptrdiff_t>(first + r) * t.stride + left, count, colour))
            return false;
    return true;
}

// Lays a line well inside the picture, as a curve's are, through a grid of
// the cells of its box, in the coordinates of its corner cell; true when it
// is done (a line without length or place lays nothing), false when the line
// needs the general path.
VANTOREL_ALWAYS_INLINE bool LaySmallLine(const LineRaster::Target& t, double x1, double y1, double x2, double y2,
                               double penWidth, std::uint32_t colour, bool keepsItself, std::vector<float>& grid,
                               std::size_t& passed)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double square = dx * dx + dy * dy;
    if (!(square > 0) || !std::isfinite(square))
        return true;
    // Every corner lies within half the pen of an end, and only the pixels
    // under the pen's rectangle take a share of the colour: where all of a
    // box holding them already are the colour, the line is passed over
    // before its corners are found.
    if (keepsItself) {
        const double half = penWidth / 2;
        const double boxLeft = std::min(x1, x2) - half, boxRight = std::max(x1, x2) + half;
        const double boxTop = std::min(y1, y2) - half, boxBottom = std::max(y1, y2) + half;
        if (boxLeft >= 0 && boxTop >= 0 && boxRight < t.width - 5 && boxBottom <= t.height) {
            const int left = static_cast<int>(boxLeft), first = static_cast<int>(boxTop);
            const int count = (static_cast<int>(boxRight) - left + 4) / 4 * 4;
            if (AllAre(t, first, static_cast<int>(std::ceil(boxBottom)) - first, left, count, colour)) {
                ++passed;
                return true;
            }
        }
    }
    double cx[4], cy[4];
    Corners(x1, y1, x2, y2, penWidth, cx, cy);
    const double top = std::min({cy[0], cy[1], cy[2], cy[3]});
    const double bottom = std::max({cy[0], cy[1], cy[2], cy[3]});
    const double leftmost = std::min({cx[0], cx[1], cx[2], cx[3]});
    const double rightmost = std::max({cx[0], cx[1], cx[2], cx[3]});
    // Four pixels past the line's last are read and written back as they
    // were.
    if (!(leftmost >= 0 && top >= 0 && rightmost < t.width - 5 && bottom <= t.height))
        return false;
    const int left = static_cast<int>(leftmost), first = static_cast<int>(top);
    const int columns = static_cast<int>(rightmost) - left + 2;
    const int rows = static_cast<int>(std::ceil(bottom)) - first;
    // Two spare cells a row and a spare row, where a step adds its empty
    // part and an end that rounds onto the next cell lands; rows laid four
    // pixels at a time.
    const int stride = (columns + 5) / 4 * 4;
    // A colour laid over itself at any share gives itself: where every pixel
    // the rows below would write already is that colour, nothing changes.
    if (keepsItself && AllAre(t, first, rows, left, (columns + 2) / 4 * 4, colour)) {
        ++passed;
        return true;
    }
    const auto cellCount = static_cast<std::size_t>(rows + 1) * static_cast<std::size_t>(stride);
    if (cellCount > GridCells)
        return false;
    if (grid.size() < cellCount)
        grid.resize(cellCount);
    float* cells = grid.data();
    ZeroCells(cells, static_cast<int>(cellCount));
    float gx[4], gy[4];
    for (int k = 0; k < 4; ++k) {
        gx[k] = static_cast<float>(cx[k] - left);
        gy[k] = static_cast<float>(cy[k] - first);
    }
    // The two long sides run along the line, the two ends across it;
    // the slopes of both once.
    const auto fdx = static_cast<float>(dx), fdy = static_cast<float>(dy);
    if (std::abs(fdy) <= std::abs(fdx)) {
        const float rise = fdy / fdx, across = fdx / fdy;
        const float endRise = fdy != 0 ? std::abs(across) : 0;
        FlatEdge(cells, stride, gx[0], gy[0], gx[1], gy[1], rise, across);
        SteepEdge(cells, stride, gx[1], gy[1], gx[2], gy[2], -rise, endRise);
        FlatEdge(cells, stride, gx[2], gy[2], gx[3], gy[3], rise, across);
        SteepEdge(cells, stride, gx[3], gy[3], gx[0], gy[0], -rise, endRise);
    } else {
        const float across = fdx / fdy, rise = fdy / fdx;
        const float sideRise = fdx != 0 ? std::abs(rise) : 0;
        SteepEdge(cells, stride, gx[0], gy[0], gx[1], gy[1], across, sideRise);
        FlatEdge(cells, stride, gx[1], gy[1], gx[2], gy[2], -across, -rise);
        SteepEdge(cells, stride, gx[2], gy[2], gx[3], gy[3], across, sideRise);
        FlatEdge(cells, stride, gx[3], gy[3], gx[0], gy[0], -across, -rise);
    }
    for (int r = 0; r < rows; ++r) {
        std::uint32_t* line = t.bits + static_cast<std::ptrdiff_t>(first + r) * t.stride + left;
        const float* cell = cells + r * stride;
        float sum = 0;
        // The last cell only takes what a row's pieces leave over: it
        // sums to nothing.
        for (int c = 0; c + 1 < columns; c += 4)
            LayFour(line + c, cell + c, sum, colour);
    }
    return true;
}



// Whether every pixel of the box that holds the boxes LaySmallLine checks
// for each of `n` lines already is `colour`, each line well inside the
// picture: then each would be passed over, so all of them are at once,
// without the cost of a check apiece.
VANTOREL_ALWAYS_INLINE bool RunSettled(const LineRaster::Target& t, const GraphLine* lines, std::size_t n,
                                       double scale, double dx, double dy, double penWidth, std::uint32_t colour)
{
    const double half = penWidth / 2;
    double left = lines[0].X1 * scale + dx, right = left, top = lines[0].Y1 * scale + dy, bottom = top;
    bool inside = true;
    for (std::size_t k = 0; k < n; ++k) {
        const GraphLine& l = lines[k];
        const double x1 = l.X1 * scale + dx, y1 = l.Y1 * scale + dy, x2 = l.X2 * scale + dx, y2 = l.Y2 * scale + dy;
        const double boxLeft = std::min(x1, x2) - half, boxRight = std::max(x1, x2) + half;
        const double boxTop = std::min(y1, y2) - half, boxBottom = std::max(y1, y2) + half;
        // Comparisons that fail for a coordinate not a number, too.
        inside &= (boxLeft >= 0) & (boxTop >= 0) & (boxRight < t.width - 5) & (boxBottom <= t.height);
        left = std::min(left, boxLeft);
        right = std::max(right, boxRight);
        top = std::min(top, boxTop);
        bottom = std::max(bottom, boxBottom);
    }
    if (!inside)
        return false;
    const int first = static_cast<int>(top), from = static_cast<int>(left);
    const int count = (static_cast<int>(right) - from + 4) / 4 * 4;
    return AllAre(t, first, static_cast<int>(std::ceil(bottom)) - first, from, count, colour);
}

// Lays lines from `k` on while each lies well inside the picture; where the
// first that does not lies (or `count`). Built for AVX2 as well: in the
// application the plain SSE form of these loops took markedly longer.
std::size_t LaySmallLinesIn(const LineRaster::Target& t, const GraphLine* lines, std::size_t k, std::size_t count,
                            double scale, double dx, double dy, double penWidth, std::uint32_t colour,
                            bool keepsItself, std::vector<float>& grid, std::size_t& passed)
{
    // A curve in a mass of its own colour passes over most of its lines.
    return InSettledRuns(
        k, count, keepsItself, passed,
        [&](std::size_t from, std::size_t n) {
            return RunSettled(t, lines + from, n, scale, dx, dy, penWidth, colour);
        },
        [&](std::size_t at) {
            const GraphLine& l = lines[at];
            return LaySmallLine(t, l.X1 * scale + dx, l.Y1 * scale + dy, l.X2 * scale + dx, l.Y2 * scale + dy,
                                penWidth, colour, keepsItself, grid, passed);
        });
}

std::size_t LaySmallLines(const LineRaster::Target& t, const GraphLine* lines, std::size_t k, std::size_t count,
                          double scale, double dx, double dy, double penWidth, std::uint32_t colour,
                          bool keepsItself, std::vector<float>& grid, std::size_t& passed)
{
    return Dispatch::Run<Dispatch::Extension::Avx2>([&] {
        return LaySmallLinesIn(t, lines, k, count, scale, dx, dy, penWidth, colour, keepsItself, grid, passed);
    });
}

// Cuts the line to the picture grown by more than half the pen on every
// side: what lies beyond cannot reach a pixel, and what is left keeps every
// row, column and cast within the picture's reach. Each end moved is put on
// the side it crosses, its other coordinate taken along the line from the
// end that stays, so a line along a row stays on it. A line inside is kept
// as it is; false when nothing is left.
bool CutToPicture(const LineRaster::Target& t, double penWidth, double& x1, double& y1, double& x2, double& y2)
{
    const double margin = penWidth + 2;
    const double left = -margin, top = -margin, right = t.width + margin, bottom = t.height + margin;
    enum { Left = 1, Right = 2, Above = 4, Below = 8 };
    auto outside = [&](double x, double y) {
        return (x < left ? Left : x > right ? Right : 0) | (y < top ? Above : y > bottom ? Below : 0);
    };
    for (int cut = 0; cut < 4; ++cut) {
        const int a = outside(x1, y1), b = outside(x2, y2);
        if (!(a | b))
            return true;
        if (a & b)
            return false;
        const int side = a ? a : b;
        double x, y;
        if (side & (Left | Right)) {
            x = side & Left ? left : right;
            y = y1 + (y2 - y1) / (x2 - x1) * (x - x1);
        } else {
            y = side & Above ? top : bottom;
            x = x1 + (x2 - x1) / (y2 - y1) * (y - y1);
        }
        (a ? x1 : x2) = x;
        (a ? y1 : y2) = y;
    }
    return !outside(x1, y1) && !outside(x2, y2);
}

} // namespace

void LineRaster::Draw(const Target& t, double x1, double y1, double x2, double y2, double penWidth,
                      std::uint32_t colour)
{
    const double dx = x2 - x1, dy = y2 - y1;
    const double square = dx * dx + dy * dy;
    if (!(square > 0) || !std::isfinite(square) || !(penWidth > 0) || t.width <= 0 || t.height <= 0)
        return;
    if (!CutToPicture(t, penWidth, x1, y1, x2, y2) || (x1 == x2 && y1 == y2))
        return;
    std::size_t passed = 0;
    if (LaySmallLine(t, x1, y1, x2, y2, penWidth, colour, false, grid_, passed))
        return;

    double cx[4], cy[4];
    Corners(x1, y1, x2, y2, penWidth, cx, cy);
    const double top = std::min({cy[0], cy[1], cy[2], cy[3]});
    const double bottom = std::max({cy[0], cy[1], cy[2], cy[3]});
    if (!(bottom > 0) || !(top < t.height))
        return;

    // Each edge cut into its pieces within the pixel rows it crosses.
    pieces_.clear();
    for (int k = 0; k < 4; ++k)
        Edge(t, cx[k], cy[k], cx[(k + 1) % 4], cy[(k + 1) % 4]);
    if (pieces_.empty())
        return;

    // Each row's cells span its pieces, those left of the picture folded
    // into one cell before its first column.
    top_ = pieces_.front().row;
    int last = top_;
    for (const Piece& p : pieces_) {
        top_ = std::min(top_, p.row);
        last = std::max(last, p.row);
    }
    const auto rows = static_cast<std::size_t>(last - top_ + 1);
    lo_.assign(rows, t.width);
    hi_.assign(rows, -1);
    auto clampColumn = [&t](double x) {
        return static_cast<int>(std::clamp(std::floor(x), -1.0, static_cast<double>(t.width)));
    };
    for (const Piece& p : pieces_) {
        const int r = p.row - top_;
        lo_[r] = std::min(lo_[r], clampColumn(std::min(p.xa, p.xb)));
        hi_[r] = std::max(hi_[r], std::min(t.width - 1, clampColumn(std::max(p.xa, p.xb)) + 1));
    }
    at_.resize(rows);
    std::size_t cells = 0;
    for (std::size_t r = 0; r < rows; ++r) {
        at_[r] = cells;
        if (hi_[r] >= lo_[r])
            cells += static_cast<std::size_t>(hi_[r] - lo_[r] + 1);
    }
    cells_.assign(cells, 0.0f);

    // Each piece adds, in the cell of each column it crosses, the share of
    // the cell right of it, and the rest to the next cell: summed along the
    // row, the cells give the area covered.
    for (const Piece& p : pieces_) {
        const double left = std::min(p.xa, p.xb), right = std::max(p.xa, p.xb);
        const double c0 = std::floor(left);
        if (right <= c0 + 1) {
            const double mid = (p.xa + p.xb) / 2 - c0;
            const auto c = static_cast<long long>(std::max(c0, -2.0));
            Add(p.row, c, p.cover * (1 - mid));
            Add(p.row, c + 1, p.cover * mid);
            continue;
        }
        const double span = right - left;
        double from = left;
        if (from < -1) {
            Add(p.row, -1, p.cover * (std::min(right, -1.0) - from) / span);
            from = -1;
        }
        const double to = std::min(right, t.width + 1.0);
        for (double c = std::floor(from); c < to; ++c) {
            const double a = std::max(from, c), b = std::min(to, c + 1);
            if (!(b > a))
                continue;
            const double share = p.cover * (b - a) / span;
            const double mid = (a + b) / 2 - c;
            Add(p.row, static_cast<long long>(c), share * (1 - mid));
            Add(p.row, static_cast<long long>(c) + 1, share * mid);
        }
    }

    for (std::size_t r = 0; r < rows; ++r) {
        if (hi_[r] < 0 || hi_[r] < lo_[r])
            continue;
        std::uint32_t* line = t.bits + static_cast<std::ptrdiff_t>(top_ + static_cast<int>(r)) * t.stride;
        const float* cell = cells_.data() + at_[r];
        float sum = 0;
        for (int x = lo_[r]; x <= hi_[r]; ++x, ++cell) {
            sum += *cell;
            if (x >= 0)
                Lay(line[x], sum, colour);
        }
    }
}

bool LineRaster::KeepsItself(std::uint32_t colour)
{
    if (!PassOverSettled)
        return false;
    if (checked_ && checkedColour_ == colour)
        return keepsItself_;
    // Only an opaque colour can; then at every share a line can lay.
    bool keeps = colour >> 24 == 255;
    for (std::uint32_t a = 0; keeps && a <= 255; ++a)
        keeps = PixelOver(PixelTimes(colour, a), colour) == colour;
    checked_ = true;
    checkedColour_ = colour;
    keepsItself_ = keeps;
    return keeps;
}

void LineRaster::DrawAll(const Target& t, const GraphLine* lines, std::size_t count, double scale, double dx,
                         double dy, double penWidth, std::uint32_t colour)
{
    if (!(penWidth > 0) || t.width <= 0 || t.height <= 0)
        return;
    const bool keepsItself = KeepsItself(colour);
    std::size_t k = 0;
    while (k < count) {
        k = LaySmallLines(t, lines, k, count, scale, dx, dy, penWidth, colour, keepsItself, grid_, PassedOver);
        if (k < count) {
            const GraphLine& l = lines[k++];
            Draw(t, l.X1 * scale + dx, l.Y1 * scale + dy, l.X2 * scale + dx, l.Y2 * scale + dy, penWidth, colour);
        }
    }
}
