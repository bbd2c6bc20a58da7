#pragma once
// Thin antialiased lines laid straight onto 32-bit premultiplied pixels.
// Each line is the rectangle its pen covers (flat ends, no joins), and each
// pixel takes the share of its square that rectangle covers, pixel (i, j)
// being the square from (i, j) to (i + 1, j + 1). Lines are laid one by one,
// "over" what is there, as a painter fills each line of a batch on its own.
#include "graph/GraphPainter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// What the pixel-laying loops call is compiled into them, in their own
// instructions.
#if defined(__GNUC__)
#define VANTOREL_ALWAYS_INLINE __attribute__((always_inline)) inline
#else
#define VANTOREL_ALWAYS_INLINE inline
#endif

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

#if defined(__SSE2__)
// A premultiplied pixel's channels as 16-bit lanes times a / 255 lane by
// lane, rounded as PixelTimes rounds.
VANTOREL_ALWAYS_INLINE __m128i TimesLanes(__m128i x, __m128i a)
{
    __m128i t = _mm_mullo_epi16(x, a);
    t = _mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80));
    return _mm_srli_epi16(t, 8);
}

// 255 less each pixel's alpha, in the four lanes of its channels.
VANTOREL_ALWAYS_INLINE __m128i InverseAlphaLanes(__m128i s)
{
    const __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
    return _mm_sub_epi16(_mm_set1_epi16(255), a);
}

// PixelOver of two pixels held as 16-bit lanes.
VANTOREL_ALWAYS_INLINE __m128i OverLanes(__m128i s, __m128i d)
{
    return _mm_add_epi16(s, TimesLanes(d, InverseAlphaLanes(s)));
}
#endif

// Whether each of a row's first `count` pixels is `colour`, four compared
// at a time.
VANTOREL_ALWAYS_INLINE bool RowIs(const std::uint32_t* row, int count, std::uint32_t colour)
{
    int k = 0;
#if defined(__SSE2__)
    const __m128i c = _mm_set1_epi32(static_cast<int>(colour));
    __m128i other = _mm_setzero_si128();
    for (; k + 4 <= count; k += 4)
        other = _mm_or_si128(other, _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k)), c));
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(other, _mm_setzero_si128())) != 0xffff)
        return false;
#endif
    for (; k < count; ++k)
        if (row[k] != colour)
            return false;
    return true;
}

// Lays `count` premultiplied pixels over a row's, four at a time (the
// pixels past `count` up to a multiple of four as well).
VANTOREL_ALWAYS_INLINE void RowOver(std::uint32_t* row, const std::uint32_t* from, int count)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (int k = 0; k < count; k += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + k));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + k));
        const __m128i r01 = OverLanes(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero));
        const __m128i r23 = OverLanes(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(row + k), _mm_packus_epi16(r01, r23));
    }
#else
    for (int k = 0; k < count; ++k)
        row[k] = PixelOver(from[k], row[k]);
#endif
}

// Lays `rows` rows of `count` premultiplied pixels over a picture's, four
// at a time where the processor can: both must hold `count` rounded up to
// four on each row, and the pixels past `count` are laid as they are given
// (transparent ones leave the picture's as they were).
VANTOREL_ALWAYS_INLINE void LayPictureOver(std::uint32_t* row, std::ptrdiff_t stride, const std::uint32_t* from,
                                           std::ptrdiff_t fromStride, int rows, int count)
{
    for (int r = 0; r < rows; ++r, row += stride, from += fromStride)
        RowOver(row, from, count);
}

// Goes through items [k, count) of a batch that mostly change nothing, as
// a crowd of curves of one colour does: while `tryRuns`, runs of them are
// asked of `settled(k, n)` at once (true: the n from k change nothing and
// are passed over), longer while they pass and shorter where one does not,
// which is then gone through item by item with `each(k)` (false: stop
// there). Where it stopped, or `count`.
template <class Settled, class Each>
VANTOREL_ALWAYS_INLINE std::size_t InSettledRuns(std::size_t k, std::size_t count, bool tryRuns, std::size_t& passed,
                                                 Settled&& settled, Each&& each)
{
    constexpr std::size_t longest = 32, shortest = 4;
    std::size_t run = shortest;
    while (k < count) {
        std::size_t end = count;
        if (tryRuns && count - k >= run) {
            if (settled(k, run)) {
                passed += run;
                k += run;
                run = std::min(run * 2, longest);
                continue;
            }
            end = k + run;
            run = std::max(run / 2, shortest);
        }
        for (; k < end; ++k)
            if (!each(k))
                return k;
    }
    return count;
}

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

    // Whether `colour` laid over a pixel of itself, at any share of the
    // pixel, leaves it as it is (the last colour asked for is kept).
    bool KeepsItself(std::uint32_t colour);

    // A batch's line whose every pixel already is its colour, in a colour
    // that keeps itself, changes nothing and is passed over (off: every line
    // is laid, for tests); how many were.
    bool PassOverSettled = true;
    std::size_t PassedOver = 0;

private:
    bool checked_ = false;
    std::uint32_t checkedColour_ = 0;
    bool keepsItself_ = false;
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
