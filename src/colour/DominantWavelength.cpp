// Dominant (or complementary) wavelength and excitation purity on the spectrum locus.
#include "colour/ColorTables.h"
#include "colour/Conversions.h"
#include "common/ThreadKept.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ColorModule {

namespace {

// Intercept, inlined into the search, which tries it on every candidate segment.
[[gnu::always_inline]] inline bool InterceptIn(double x1, double y1, double x2, double y2, double x3, double y3,
                                               double x4, double y4, double& t, double& s)
{
    const double d = (x4 - x3) * (y2 - y1) - (x2 - x1) * (y4 - y3);
    // No tolerance: only an exactly parallel (or degenerate) pair is refused; NaN fails too.
    if (d != 0.0 && !std::isnan(d)) {
        t = ((x4 - x3) * (y3 - y1) - (x3 - x1) * (y4 - y3)) / d;
        s = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / d;
        return true;
    }
    t = 0.0;
    return false;
}

} // namespace

bool Intercept(double x1, double y1, double x2, double y2,
               double x3, double y3, double x4, double y4, double& t, double& s)
{
    return InterceptIn(x1, y1, x2, y2, x3, y3, x4, y4, t, s);
}

namespace {

// Bounding boxes of runs of kLocusBlock consecutive locus points.
constexpr int kLocusBlock = 8;
constexpr int kLocusBlocks = (kGridSize + kLocusBlock - 1) / kLocusBlock;

struct LocusBlock {
    double xmin, xmax, ymin, ymax;
};

struct LocusIndex {
    const double* x = nullptr;  // the locus the boxes were taken of
    const double* y = nullptr;
    std::array<LocusBlock, kLocusBlocks> blocks{};
};

std::array<LocusIndex, 2> locusIndex;
// Rises with each IndexSpectrumLoci, so what was taken of an earlier locus at
// the same address is not used again.
std::atomic<unsigned> locusGeneration{0};

LocusIndex MakeIndex(const std::vector<double>& lx, const std::vector<double>& ly)
{
    LocusIndex index;
    if (lx.size() < static_cast<std::size_t>(kGridSize) || ly.size() < static_cast<std::size_t>(kGridSize))
        return index;
    for (int b = 0; b < kLocusBlocks; ++b) {
        LocusBlock& box = index.blocks[b];
        const int first = b * kLocusBlock;
        box = {lx[first], lx[first], ly[first], ly[first]};
        for (int i = first; i < std::min(first + kLocusBlock, kGridSize); ++i) {
            // A locus with a point that is not finite is searched point by point.
            if (!std::isfinite(lx[i]) || !std::isfinite(ly[i]))
                return {};
            box.xmin = std::min(box.xmin, lx[i]);
            box.xmax = std::max(box.xmax, lx[i]);
            box.ymin = std::min(box.ymin, ly[i]);
            box.ymax = std::max(box.ymax, ly[i]);
        }
    }
    index.x = lx.data();
    index.y = ly.data();
    return index;
}

// The boxes of this locus, or null where they were not taken of it.
const LocusIndex* IndexOf(const std::vector<double>& lx, const std::vector<double>& ly)
{
    for (const LocusIndex& index : locusIndex)
        if (index.x == lx.data() && index.y == ly.data() && index.x)
            return &index;
    return nullptr;
}

// A measure of a direction's angle, 0..4 counterclockwise from +x: it rises
// with the angle, the opposite direction lies 2 further on, and between two
// directions it never exceeds the angle between them. Cheaper than atan2.
double DiamondAngle(double u, double v)
{
    if (v >= 0)
        return u >= 0 ? v / (u + v) : 1 - u / (v - u);
    return u < 0 ? 2 - v / (-u - v) : 3 + u / (u - v);
}

// For one white and one indexed locus: by the direction of a line through the
// white (its diamond angle taken modulo 2, in kDirectionBins equal bins), the
// segments that line can meet, ascending. Where the direction lies further than
// kDirectionSlack from the directions a segment spans as seen from the white,
// Intercept's s cannot round into 0..1 for it: the rounding moves the crossing
// by some 1e-10 rad at the most while the white lies no closer to one end
// than kNearEnd of the other's distance. A segment with the white nearer an
// end, or so nearly on it that its directions cover about half the turn, is
// in every bin; one of no length is in none (Intercept refuses it).
constexpr int kDirectionBins = 2048;
constexpr double kBinsPerUnit = kDirectionBins / 2.0;
constexpr double kDirectionSlack = 1e-6;
constexpr double kNearEnd = 1e-4;
// Whites and lines of these magnitudes keep every product in the sums above
// well within the normal range, where the rounding is relative.
constexpr double kWhiteBound = 1e6;
constexpr double kLineLeast = 1e-100;
constexpr double kLineMost = 1e100;

struct SegmentsByDirection {
    uint64_t xw = 0, yw = 0;  // bits of the white's chromaticity
    const LocusIndex* index = nullptr;
    unsigned generation = 0;
    std::array<uint32_t, kDirectionBins + 1> first{};  // bin b's segments: segments[first[b] .. first[b + 1])
    std::vector<uint16_t> segments;
};

void TakeSegmentsByDirection(SegmentsByDirection& table, const LocusIndex& index, double xw, double yw)
{
    struct Span {
        int from = 0, bins = 0;
    };
    std::array<Span, kGridSize - 1> spans;
    for (int i = 0; i + 1 < kGridSize; ++i) {
        if (index.x[i] == index.x[i + 1] && index.y[i] == index.y[i + 1])
            continue;
        const double ax = index.x[i] - xw, ay = index.y[i] - yw;
        const double bx = index.x[i + 1] - xw, by = index.y[i + 1] - yw;
        const double na = std::fabs(ax) + std::fabs(ay), nb = std::fabs(bx) + std::fabs(by);
        if (std::min(na, nb) <= kNearEnd * std::max(na, nb)) {
            spans[i] = {0, kDirectionBins};
            continue;
        }
        const double pa = DiamondAngle(ax, ay), pb = DiamondAngle(bx, by);
        double start = pa, length = pb - pa;
        if (length < 0)
            length += 4;
        if (length > 2) {
            start = pb;
            length = 4 - length;
        }
        if (start >= 2)
            start -= 2;
        const int from = static_cast<int>(std::floor((start - kDirectionSlack) * kBinsPerUnit));
        const int to = static_cast<int>(std::floor((start + length + kDirectionSlack) * kBinsPerUnit));
        spans[i] = length > 2 - 1e-5 || to - from + 1 >= kDirectionBins ? Span{0, kDirectionBins}
                                                                        : Span{from, to - from + 1};
    }
    std::array<uint32_t, kDirectionBins> counts{};
    const auto eachBin = [&](const Span& span, auto&& f) {
        for (int k = 0; k < span.bins; ++k)
            f((span.from + k + kDirectionBins) % kDirectionBins);
    };
    for (int i = 0; i + 1 < kGridSize; ++i)
        eachBin(spans[i], [&](int b) { ++counts[b]; });
    table.first[0] = 0;
    for (int b = 0; b < kDirectionBins; ++b)
        table.first[b + 1] = table.first[b] + counts[b];
    table.segments.assign(table.first[kDirectionBins], 0);
    std::array<uint32_t, kDirectionBins> fill;
    std::copy_n(table.first.begin(), kDirectionBins, fill.begin());
    for (int i = 0; i + 1 < kGridSize; ++i)
        eachBin(spans[i], [&](int b) { table.segments[fill[b]++] = static_cast<uint16_t>(i); });
}

// Each thread keeps the tables of the few whites it has met more than once:
// a document's specimens share one, and a white met once is not worth a table
// (nor the room for them, made with the first).
struct DirectionTables {
    std::array<SegmentsByDirection, 4> tables;
    int next = 0;
};
struct SeenWhite {
    uint64_t xw = 0, yw = 0;
    const LocusIndex* index = nullptr;
    unsigned generation = 0;
};

const SegmentsByDirection* DirectionTableOf(const LocusIndex& index, double xw, double yw)
{
    thread_local SeenWhite seen;
    const uint64_t bx = std::bit_cast<uint64_t>(xw), by = std::bit_cast<uint64_t>(yw);
    const unsigned generation = locusGeneration.load(std::memory_order_relaxed);
    if (const DirectionTables* made = ThreadKeptIfMade<DirectionTables>())
        for (const SegmentsByDirection& table : made->tables)
            if (table.index == &index && table.xw == bx && table.yw == by && table.generation == generation)
                return &table;
    if (!(seen.index == &index && seen.xw == bx && seen.yw == by && seen.generation == generation)) {
        seen = {bx, by, &index, generation};
        return nullptr;
    }
    DirectionTables& cache = ThreadKept<DirectionTables>();
    SegmentsByDirection& table = cache.tables[cache.next];
    cache.next = (cache.next + 1) % static_cast<int>(cache.tables.size());
    TakeSegmentsByDirection(table, index, xw, yw);
    table.index = &index;
    table.xw = bx;
    table.yw = by;
    table.generation = generation;
    return &table;
}

} // namespace

void IndexSpectrumLoci()
{
    locusIndex[0] = MakeIndex(gslx31, gsly31);
    locusIndex[1] = MakeIndex(gslx64, gsly64);
    locusGeneration.fetch_add(1, std::memory_order_relaxed);
}

void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn, int64_t observer,
                     double& wavelength, double& purity)
{
    // Chromaticities of 10° colorimetry belong on the 10° locus.
    const std::vector<double>& lx = observer == 0 ? gslx31 : gslx64;
    const std::vector<double>& ly = observer == 0 ? gsly31 : gsly64;

    const double sw = (Xn + Yn) + Zn;
    const double xw = Xn / sw;
    const double yw = Yn / sw;

    wavelength = 0.0;
    purity = 0.0;
    if (lx.size() < static_cast<std::size_t>(kGridSize) || ly.size() < static_cast<std::size_t>(kGridSize))
        return;

    constexpr int kLast = kGridSize - 1;
    double bx = 0.0, by = 0.0;
    bool found = false;
    double t = 0.0, s = 0.0;

    // Which side of the line through the white and the sample each locus point
    // lies on: the numerator of Intercept's s. A segment whose ends both lie
    // clearly on one side cannot give 0 <= s <= 1, so it is not intersected;
    // the margin is far above the rounding of these sums, so every segment
    // Intercept would accept is still tried and the result is unchanged.
    const double dx = x - xw;
    const double dy = y - yw;
    const double margin = 1e-9 * (1.0 + std::fabs(dx) + std::fabs(dy)) * (2.0 + std::fabs(xw) + std::fabs(yw));
    const auto sideOf = [&](int i) {
        const double n = dx * (ly[i] - yw) - (lx[i] - xw) * dy;
        return static_cast<int>(n > margin) - static_cast<int>(n < -margin);
    };
    // A run of locus points whose bounding box lies beyond twice the margin
    // on one side has every point on that side (the sums' rounding is far
    // below the margin, and no sum can overflow at these magnitudes), so its
    // inner segments are not intersected and its points need no sum of their own.
    constexpr double kModest = 1e100;
    const LocusIndex* index = std::fabs(dx) < kModest && std::fabs(dy) < kModest && std::fabs(xw) < kModest
                                      && std::fabs(yw) < kModest
                                  ? IndexOf(lx, ly)
                                  : nullptr;
    std::array<int, kLast> tried;
    int count = 0;
    const auto tryIfCrossing = [&](int i, int sideI, int sideNext) {
        tried[count] = i;
        count += static_cast<int>(sideI == 0 || sideI != sideNext);
    };
    std::array<int, kGridSize> side;
    const double lineSize = std::fabs(dx) + std::fabs(dy);
    const SegmentsByDirection* byDirection
        = index && lineSize >= kLineLeast && lineSize <= kLineMost && std::fabs(xw) < kWhiteBound
                  && std::fabs(yw) < kWhiteBound
              ? DirectionTableOf(*index, xw, yw)
              : nullptr;
    if (byDirection) {
        // Only the segments of the line's direction, and of those only the
        // ones whose ends are not clearly on one side.
        double p = DiamondAngle(dx, dy);
        if (p >= 2)
            p -= 2;
        int bin = static_cast<int>(p * kBinsPerUnit);
        if (bin >= kDirectionBins)
            bin -= kDirectionBins;
        for (uint32_t k = byDirection->first[bin]; k < byDirection->first[bin + 1]; ++k) {
            const int i = byDirection->segments[k];
            tryIfCrossing(i, sideOf(i), sideOf(i + 1));
        }
    } else if (index) {
        std::array<int, kLocusBlocks> blockSide;
        for (int b = 0; b < kLocusBlocks; ++b) {
            const LocusBlock& box = index->blocks[b];
            const int first = b * kLocusBlock;
            const int end = std::min(first + kLocusBlock, kGridSize);
            // n is linear in the point: its least and greatest over the box.
            const double low = dx * ((dx > 0 ? box.ymin : box.ymax) - yw) - ((dy > 0 ? box.xmax : box.xmin) - xw) * dy;
            const double high = dx * ((dx > 0 ? box.ymax : box.ymin) - yw) - ((dy > 0 ? box.xmin : box.xmax) - xw) * dy;
            blockSide[b] = low > 2 * margin ? 1 : high < -2 * margin ? -1 : 0;
            if (blockSide[b] == 0)
                for (int i = first; i < end; ++i)
                    side[i] = sideOf(i);
        }
        // Points of a block on one side throughout have no side of their own.
        const auto sideAt = [&](int i) {
            const int of = blockSide[i / kLocusBlock];
            return of != 0 ? of : side[i];
        };
        for (int b = 0; b < kLocusBlocks; ++b) {
            const int first = b * kLocusBlock;
            const int end = std::min(first + kLocusBlock, kLast);
            // Of a block on one side throughout only the segment into the
            // next block can cross.
            const int from = blockSide[b] != 0 ? std::max(first, end - 1) : first;
            for (int i = from; i < end; ++i)
                tryIfCrossing(i, sideAt(i), sideAt(i + 1));
        }
    } else {
        for (int i = 0; i < kGridSize; ++i)
            side[i] = sideOf(i);
        for (int i = 0; i < kLast; ++i)
            tryIfCrossing(i, side[i], side[i + 1]);
    }

    // Every crossing is taken, so the one on the highest-numbered segment decides.
    for (int k = 0; k < count; ++k) {
        const int i = tried[k];
        if (InterceptIn(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s)
            && t >= 0.0 && s >= 0.0 && s <= 1.0) {
            wavelength = (kGridStart + i) + s;
            bx = lx[i] + s * (lx[i + 1] - lx[i]);
            by = ly[i] + s * (ly[i + 1] - ly[i]);
            found = true;
        }
    }

    if (!found) {
        // Purple region: the locus lies behind the white; purity is measured on the purple line.
        for (int k = 0; k < count; ++k) {
            const int i = tried[k];
            if (InterceptIn(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s)
                && t < 0.0 && s >= 0.0 && s <= 1.0) {
                wavelength = -((kGridStart + i) + s);
                double tp = 0.0, sp = 0.0;
                Intercept(xw, yw, x, y, lx[0], ly[0], lx[kLast], ly[kLast], tp, sp);
                bx = lx[0] + sp * (lx[kLast] - lx[0]);
                by = ly[0] + sp * (ly[kLast] - ly[0]);
                found = true;
            }
        }
    }

    // Without a crossing there is no boundary point to measure against.
    if (!found)
        return;

    purity = std::sqrt(((x - xw) * (x - xw) + (y - yw) * (y - yw))
                       / ((bx - xw) * (bx - xw) + (by - yw) * (by - yw)));
}

void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn,
                     double& wavelength, double& purity)
{
    xytoDomNmPurity(x, y, Xn, Yn, Zn, CIEObserver, wavelength, purity);
}

} // namespace ColorModule
