#include "colour/Resampling.h"

#include "colour/ColorTables.h"
#include "common/Dispatch.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace ColorModule {

namespace {

// 24 x the six Sprague weights w-2 .. w+3 (CIE 167:2005) as polynomials in the
// fraction X of the interval, coefficients of X^0 .. X^5.
constexpr int64_t kSpraguePoly[6][6] = {
    {0, 2, -1, -9, 13, -5},
    {0, -16, 16, 39, -64, 25},
    {24, 0, -30, -70, 126, -50},
    {0, 16, 16, 66, -124, 50},
    {0, -2, -1, -33, 61, -25},
    {0, 0, 0, 7, -12, 5},
};

template <int S>
using WeightTable = std::array<std::array<double, 6>, S>;

// D x w(k / S) for k = 0 .. S-1, worked out in integers at compile time; a divisor
// that leaves any weight fractional stops the build.
template <int S, int64_t D>
consteval WeightTable<S> MakeWeights()
{
    int64_t spow[6] = {1, 0, 0, 0, 0, 0};
    for (int p = 1; p < 6; ++p)
        spow[p] = spow[p - 1] * S;
    const int64_t den = 24 * spow[5];
    WeightTable<S> table{};
    for (int k = 0; k < S; ++k) {
        int64_t kpow = 1;
        int64_t num[6] = {0, 0, 0, 0, 0, 0};
        for (int p = 0; p < 6; ++p) {
            for (int t = 0; t < 6; ++t)
                num[t] += kSpraguePoly[t][p] * kpow * spow[5 - p];
            kpow *= k;
        }
        for (int t = 0; t < 6; ++t) {
            if ((num[t] * D) % den != 0)
                throw "Sprague weight is not an integer for this divisor";
            table[k][t] = static_cast<double>(num[t] * D / den);
        }
    }
    return table;
}

constexpr int64_t kD10 = 160000, kD5 = 10000, kD4 = 8192, kD3 = 729, kD2 = 256, kD13 = 371293;
constexpr WeightTable<10> kW10 = MakeWeights<10, kD10>();
constexpr WeightTable<5> kW5 = MakeWeights<5, kD5>();
constexpr WeightTable<4> kW4 = MakeWeights<4, kD4>();
constexpr WeightTable<3> kW3 = MakeWeights<3, kD3>();
constexpr WeightTable<2> kW2 = MakeWeights<2, kD2>();
constexpr WeightTable<13> kW13 = MakeWeights<13, kD13>();

static_assert(kW10[1][0] == 1215 && kW10[1][2] == 157614 && kW10[5][1] == -15625);
static_assert(kW5[1][1] == -976 && kW13[6][5] == 3843 && kW3[1][3] == 250);

constexpr int64_t kMinSamples = 6;
constexpr int64_t kMaxSamples1_3 = 309;  // samples 0..308 reach 780.4 nm
// Longest extended sequence any accepted call can need: the 2 nm member's
// at most 203 samples, the 1.3 nm member's 309, plus four extrapolated values.
constexpr std::size_t kMaxExtended = kMaxSamples1_3 + 4;

// The end-point extrapolation of CIE 167:2005 (rows over 209): E-2 and E-1
// before a[0] from a[0] .. a[5], into e[0] and e[1].
inline void ExtendStart(const double* a, double* e)
{
    e[0] = (884 * a[0] - 1960 * a[1] + 3033 * a[2] - 2648 * a[3] + 1080 * a[4] - 180 * a[5]) / 209;
    e[1] = (508 * a[0] - 540 * a[1] + 488 * a[2] - 367 * a[3] + 144 * a[4] - 24 * a[5]) / 209;
}

// E+1 and E+2 after the last six samples a[0] .. a[5], into e[0] and e[1].
inline void ExtendEnd(const double* a, double* e)
{
    e[0] = (-24 * a[0] + 144 * a[1] - 367 * a[2] + 488 * a[3] - 540 * a[4] + 508 * a[5]) / 209;
    e[1] = (-180 * a[0] + 1080 * a[1] - 2648 * a[2] + 3033 * a[3] - 1960 * a[4] + 884 * a[5]) / 209;
}

// Extended sequence: E-2, E-1, a(0) .. a(N-1), E+1, E+2. Requires
// 6 <= n <= kMaxExtended - 4.
void Extend(const double* a, int64_t n, double* P)
{
    ExtendStart(a, P);
    std::copy(a, a + n, P + 2);
    ExtendEnd(a + n - 6, P + n + 2);
}

// The six values around interval j of the extended sequence, read where the
// samples lie but for the two intervals at either end.
class Around {
public:
    Around(const double* a, int64_t n) : a_(a), n_(n)
    {
        ExtendStart(a, head_.data());
        std::copy(a, a + 5, head_.begin() + 2);
        std::copy(a + n - 5, a + n, tail_.begin());
        ExtendEnd(a + n - 6, tail_.data() + 5);
    }
    const double* operator()(int64_t j) const
    {
        if (j < 2)
            return head_.data() + j;
        if (j >= n_ - 3)
            return tail_.data() + (j - (n_ - 3));
        return a_ + (j - 2);
    }

private:
    const double* a_;
    int64_t n_;
    std::array<double, 7> head_;  // E-2, E-1, a[0] .. a[4]
    std::array<double, 7> tail_;  // a[n-5] .. a[n-1], E+1, E+2
};

// Interpolated value at row w from the six extended values p[0..5] around an interval.
inline double Unclipped(const std::array<double, 6>& w, const double* p, double D)
{
    return (w[0] * p[0] + w[1] * p[1] + w[2] * p[2] + w[3] * p[3] + w[4] * p[4] + w[5] * p[5]) / D;
}

inline double Weigh(const std::array<double, 6>& w, const double* p, double D)
{
    return std::max(Unclipped(w, p, D), 0.0);
}

// A value below 0 becomes 0 when `clip`; `below` is set where one was.
template <bool clip>
inline double Clip(double v, bool& below)
{
    if constexpr (!clip) {
        return v;
    } else {
        below |= v < 0.0;
        return std::max(v, 0.0);
    }
}

template <int L>
struct LaneTypes;
template <>
struct LaneTypes<2> {
    typedef double Values __attribute__((vector_size(16)));
    typedef long long Mask __attribute__((vector_size(16)));
};
template <>
struct LaneTypes<4> {
    typedef double Values __attribute__((vector_size(32)));
    typedef long long Mask __attribute__((vector_size(32)));
};
template <int L>
using Lanes = typename LaneTypes<L>::Values;
template <int L>
using LaneMask = typename LaneTypes<L>::Mask;

// Positions k .. k + L - 1 of an interval side by side, each lane the same
// chain of products, sums and the one division as a position alone, raised
// to 0 as std::max(v, 0.0) raises it (a value that is not a number, or a
// zero of either sign, stays as it is). `w` holds the positions' weights,
// lane by lane, for each of the six values.
template <int L, bool clip>
[[gnu::always_inline]] inline void PositionValues(const std::array<Lanes<L>, 6>& w, const double* p, double D,
                                                  Lanes<L>& sum, LaneMask<L>& below)
{
    sum = w[0] * p[0];
    for (int t = 1; t < 6; ++t)
        sum += w[t] * p[t];
    sum /= D;
    if constexpr (clip) {
        const LaneMask<L> negative = sum < Lanes<L>{};
        below |= negative;
        sum = negative ? Lanes<L>{} : sum;
    }
}

// Position k of two intervals that follow on in the samples, side by side:
// lane 0 from the six values at p, lane 1 from the six one further on. Each
// lane is the chain of one position alone.
template <bool clip>
[[gnu::always_inline]] inline void NextIntervalsValues(const std::array<double, 6>& w, const double* p, double D,
                                                       Lanes<2>& sum, LaneMask<2>& below)
{
    Lanes<2> x;
    std::memcpy(&x, p, sizeof x);
    sum = w[0] * x;
    for (int t = 1; t < 6; ++t) {
        std::memcpy(&x, p + t, sizeof x);
        sum += w[t] * x;
    }
    sum /= D;
    if constexpr (clip) {
        const LaneMask<2> negative = sum < Lanes<2>{};
        below |= negative;
        sum = negative ? Lanes<2>{} : sum;
    }
}

template <int L, bool clip>
[[gnu::always_inline]] inline void Positions(const std::array<Lanes<L>, 6>& w, const double* p, double D, double* o,
                                             LaneMask<L>& below)
{
    Lanes<L> sum;
    PositionValues<L, clip>(w, p, D, sum, below);
    std::memcpy(o, &sum, sizeof sum);
}

// The weights of `count` runs of L positions from `first` on, lane by lane.
template <int L, int S, int count>
[[gnu::always_inline]] inline std::array<std::array<Lanes<L>, 6>, count> RunWeights(const WeightTable<S>& W, int first)
{
    std::array<std::array<Lanes<L>, 6>, count> runs{};
    for (int r = 0; r < count; ++r)
        for (int t = 0; t < 6; ++t)
            for (int l = 0; l < L; ++l)
                runs[r][t][l] = W[first + r * L + l][t];
    return runs;
}

template <int L>
[[gnu::always_inline]] inline bool Any(const LaneMask<L>& m)
{
    for (int l = 0; l < L; ++l)
        if (m[l] != 0)
            return true;
    return false;
}

// Takes nothing of the values as they are made.
struct NoSink {
    static constexpr bool kTakes = false;
};

// Sums the squared differences of the values made with `other`'s, index
// after index, as they are made: in registers, not stored and read back.
template <bool otherFirst>
struct SquaresSink {
    static constexpr bool kTakes = true;
    const double* other;
    int64_t next = 0;
    double sum = 0;
    [[gnu::always_inline]] void Take(double v)
    {
        const double d = otherFirst ? other[next] - v : v - other[next];
        sum += d * d;
        ++next;
    }
    // Zeros up to index `upTo`, where the grid lies beyond the samples.
    [[gnu::always_inline]] void Zeros(int64_t upTo)
    {
        while (next < upTo)
            Take(0.0);
    }
    template <int L>
    [[gnu::always_inline]] void Take(const Lanes<L>& v)
    {
        Lanes<L> o;
        std::memcpy(&o, other + next, sizeof o);
        const Lanes<L> d = otherFirst ? o - v : v - o;
        const Lanes<L> squares = d * d;
        for (int l = 0; l < L; ++l)
            sum += squares[l];
        next += L;
    }
};

// Whether the samples describe a spectrum the S nm member can bring onto the grid.
template <int S>
inline bool Describes(std::span<const double> a, int64_t startNm, int64_t endNm, int64_t incNm, int64_t n)
{
    if (n < kMinSamples || n > static_cast<int64_t>(a.size()))
        return false;
    if (incNm != S)
        return false;
    if (startNm < kGridStart || endNm > kGridEnd || startNm > endNm)
        return false;
    // Intervals 0..N-4 are placed from the start, the last two back from the end;
    // every position either way must land on the grid.
    const int64_t firstBase = startNm - kGridStart;
    if (n > static_cast<int64_t>(kMaxExtended) - 4 || firstBase + S * (n - 3) - 1 > kGridSize - 1)
        return false;
    return endNm - 2 * S >= kGridStart;
}

// `sink` is given the values made, index after index, where the intervals
// follow on from one another (else nothing is made), and then `out` is not
// written.
template <int L, int S, bool clip, class Sink = NoSink>
[[gnu::always_inline]] inline bool ResampleIn(const WeightTable<S>& W, int64_t divisor, std::span<const double> a,
                                              int64_t startNm, int64_t endNm, int64_t incNm, int64_t count,
                                              std::span<double> out, bool& clipped, Sink& taker)
{
    clipped = false;
    const int64_t n = count;
    if (!Describes<S>(a, startNm, endNm, incNm, count)
        || (!Sink::kTakes && out.size() < static_cast<std::size_t>(kGridSize)))
        return false;
    const int64_t firstBase = startNm - kGridStart;
    const int64_t lastAt = endNm - kGridStart;
    if constexpr (Sink::kTakes)
        if (lastAt != firstBase + S * (n - 1))
            return false;

    const Around around(a.data(), n);

    const double D = static_cast<double>(divisor);
    // Where a value fell below 0, lane by lane.
    LaneMask<L> belowWide{};
    LaneMask<2> belowPairs{};
    bool below = false;
    // A local sink: through the reference its sums would be stored back at
    // every step, in case `out` lay over them.
    Sink sink = taker;
    // The intervals fill the grid from the first sample to the last, so only
    // the rest is cleared, where the last sample lies where the steps reach.
    if constexpr (Sink::kTakes) {
        sink.Zeros(firstBase);
    } else if (lastAt == firstBase + S * (n - 1)) {
        std::fill(out.begin(), out.begin() + firstBase, 0.0);
        std::fill(out.begin() + lastAt + 1, out.begin() + kGridSize, 0.0);
    } else {
        std::fill(out.begin(), out.begin() + kGridSize, 0.0);
    }
    // Positions 1 .. S-1 of every interval: runs of L lanes, then pairs, then
    // one at a time; their weights gathered into lanes once, not at each interval.
    constexpr int kWide = L > 2 ? (S - 1) / L : 0;
    constexpr int kPairsFrom = 1 + kWide * L;
    constexpr int kPairs = (S - kPairsFrom) / 2;
    const auto wide = RunWeights<L, S, kWide>(W, 1);
    const auto pairs = RunWeights<2, S, kPairs>(W, kPairsFrom);
    // Where a position is left over after the runs and pairs (the last one),
    // it is made for two intervals at once where their samples lie side by
    // side: a division of two lanes costs the processor what one alone does.
    constexpr int kSingle = kPairsFrom + 2 * kPairs;
    // Inlined: a call out of the processor-specific code would leave its lanes.
    const auto interval = [&](int64_t j, const double* p, double single) __attribute__((always_inline)) {
        int64_t base;
        if (j <= n - 4)
            base = firstBase + incNm * j;
        else if (j == n - 3)
            base = endNm - 2 * S - kGridStart;
        else
            base = endNm - S - kGridStart;
        double* o = out.data() + base;
        // At the interval's start the weights are 0, D, 0...: the sample itself.
        const double first = Clip<clip>(p[2], below);
        if constexpr (Sink::kTakes)
            sink.Take(first);
        else
            o[0] = first;
        for (int r = 0; r < kWide; ++r) {
            const auto& w = wide[static_cast<std::size_t>(r)];
            if constexpr (Sink::kTakes) {
                Lanes<L> v;
                PositionValues<L, clip>(w, p, D, v, belowWide);
                sink.template Take<L>(v);
            } else
                Positions<L, clip>(w, p, D, o + 1 + r * L, belowWide);
        }
        for (int r = 0; r < kPairs; ++r) {
            const auto& w = pairs[static_cast<std::size_t>(r)];
            if constexpr (Sink::kTakes) {
                Lanes<2> v;
                PositionValues<2, clip>(w, p, D, v, belowPairs);
                sink.template Take<2>(v);
            } else
                Positions<2, clip>(w, p, D, o + kPairsFrom + 2 * r, belowPairs);
        }
        if constexpr (kSingle < S) {
            if constexpr (Sink::kTakes)
                sink.Take(single);
            else
                o[kSingle] = single;
        }
    };
    for (int64_t j = 0; j <= n - 2;) {
        const double* p = around(j);
        if constexpr (kSingle < S) {
            if (j + 1 <= n - 2 && around(j + 1) == p + 1) {
                Lanes<2> singles;
                NextIntervalsValues<clip>(W[kSingle], p, D, singles, belowPairs);
                interval(j, p, singles[0]);
                interval(j + 1, p + 1, singles[1]);
                j += 2;
                continue;
            }
            interval(j, p, Clip<clip>(Unclipped(W[kSingle], p, D), below));
        } else {
            interval(j, p, 0.0);
        }
        ++j;
    }
    clipped = below || Any<2>(belowPairs) || (L > 2 && Any<L>(belowWide));
    if constexpr (Sink::kTakes) {
        sink.Take(a[n - 1]);
        sink.Zeros(kGridSize);
        taker = sink;
    } else {
        out[endNm - kGridStart] = a[n - 1];
    }
    return true;
}

template <int S, bool clip = true, class Sink = NoSink>
bool Resample(const WeightTable<S>& W, int64_t divisor, std::span<const double> a, int64_t startNm,
              int64_t endNm, int64_t incNm, int64_t count, std::span<double> out, bool& clipped)
{
    Sink sink;
    return Resample<S, clip>(W, divisor, a, startNm, endNm, incNm, count, out, clipped, sink);
}

template <int S, bool clip, class Sink>
bool Resample(const WeightTable<S>& W, int64_t divisor, std::span<const double> a, int64_t startNm,
              int64_t endNm, int64_t incNm, int64_t count, std::span<double> out, bool& clipped, Sink& sink)
{
    // Four lanes where the processor has AVX (without fused multiply-add: each
    // product and sum is rounded on its own, as in the pairs), else pairs.
    return Dispatch::Run<Dispatch::Extension::Avx>(
        [&] { return ResampleIn<4, S, clip>(W, divisor, a, startNm, endNm, incNm, count, out, clipped, sink); },
        [&] { return ResampleIn<2, S, clip>(W, divisor, a, startNm, endNm, incNm, count, out, clipped, sink); });
}

template <int S>
bool Resample(const WeightTable<S>& W, int64_t divisor, std::span<const double> a, int64_t startNm, int64_t endNm,
              int64_t incNm, int64_t count, std::span<double> out, bool clip, bool& clipped)
{
    return clip ? Resample<S, true>(W, divisor, a, startNm, endNm, incNm, count, out, clipped)
                : Resample<S, false>(W, divisor, a, startNm, endNm, incNm, count, out, clipped);
}

} // namespace

bool Interpolate10To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                        int64_t incNm, int64_t count, std::span<double> result1nm)
{
    bool clipped = false;
    return Resample<10>(kW10, kD10, spectrum, startNm, endNm, incNm, count, result1nm, clipped);
}

bool Interpolate5To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm)
{
    bool clipped = false;
    return Resample<5>(kW5, kD5, spectrum, startNm, endNm, incNm, count, result1nm, clipped);
}

bool Interpolate4To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm)
{
    bool clipped = false;
    return Resample<4>(kW4, kD4, spectrum, startNm, endNm, incNm, count, result1nm, clipped);
}

bool Interpolate3To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm)
{
    bool clipped = false;
    return Resample<3>(kW3, kD3, spectrum, startNm, endNm, incNm, count, result1nm, clipped);
}

bool Interpolate2To1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm,
                       int64_t incNm, int64_t count, std::span<double> result1nm)
{
    bool clipped = false;
    return Resample<2>(kW2, kD2, spectrum, startNm, endNm, incNm, count, result1nm, clipped);
}

bool ResampleTo1nm(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count,
                   std::span<double> result1nm, bool clip, bool& clipped)
{
    clipped = false;
    switch (incNm) {
    case 2: return Resample<2>(kW2, kD2, spectrum, startNm, endNm, incNm, count, result1nm, clip, clipped);
    case 3: return Resample<3>(kW3, kD3, spectrum, startNm, endNm, incNm, count, result1nm, clip, clipped);
    case 4: return Resample<4>(kW4, kD4, spectrum, startNm, endNm, incNm, count, result1nm, clip, clipped);
    case 5: return Resample<5>(kW5, kD5, spectrum, startNm, endNm, incNm, count, result1nm, clip, clipped);
    case 10: return Resample<10>(kW10, kD10, spectrum, startNm, endNm, incNm, count, result1nm, clip, clipped);
    default: return false;
    }
}

namespace {

template <class Sink>
bool ResampleTaking(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count,
                    std::span<double> out, Sink& sink)
{
    bool clipped = false;
    switch (incNm) {
    case 2: return Resample<2, true>(kW2, kD2, spectrum, startNm, endNm, incNm, count, out, clipped, sink);
    case 3: return Resample<3, true>(kW3, kD3, spectrum, startNm, endNm, incNm, count, out, clipped, sink);
    case 4: return Resample<4, true>(kW4, kD4, spectrum, startNm, endNm, incNm, count, out, clipped, sink);
    case 5: return Resample<5, true>(kW5, kD5, spectrum, startNm, endNm, incNm, count, out, clipped, sink);
    case 10: return Resample<10, true>(kW10, kD10, spectrum, startNm, endNm, incNm, count, out, clipped, sink);
    default: return false;
    }
}

template <bool otherFirst>
bool SquaresTaken(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count,
                  std::span<const double, 401> other, double& sum)
{
    SquaresSink<otherFirst> sink{other.data()};
    if (!ResampleTaking(spectrum, startNm, endNm, incNm, count, {}, sink))
        return false;
    sum = sink.sum;
    return true;
}

} // namespace

bool ResampledSquaredDifferences(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm,
                                 int64_t count, std::span<const double, 401> other, bool otherFirst, double& sum)
{
    return otherFirst ? SquaresTaken<true>(spectrum, startNm, endNm, incNm, count, other, sum)
                      : SquaresTaken<false>(spectrum, startNm, endNm, incNm, count, other, sum);
}

namespace {

// The least and greatest weight each of an interval's six values takes over
// its positions 1 .. S-1, and the sum of their largest magnitudes.
template <int S>
struct ClipBounds {
    std::array<double, 6> least{}, greatest{};
    double weightSum = 0;
    double centreWeight = 0;  // the divisor less the outer values' greatest weights
};

template <int S, int64_t D>
consteval ClipBounds<S> MakeClipBounds(const WeightTable<S>& W)
{
    ClipBounds<S> b;
    for (int k = 1; k < S; ++k) {
        double sum = 0;
        for (int t = 0; t < 6; ++t)
            sum += W[k][t];
        // The bound rests on every position's weights adding up to the divisor.
        if (sum != static_cast<double>(D))
            throw "Sprague weights do not add up to the divisor";
    }
    for (int t = 0; t < 6; ++t) {
        double lo = W[1][t], hi = lo;
        for (int k = 1; k < S; ++k) {
            lo = std::min(lo, W[k][t]);
            hi = std::max(hi, W[k][t]);
        }
        b.least[t] = lo;
        b.greatest[t] = hi;
        b.weightSum += std::max(hi, -lo);
    }
    // InnerLowerBound rests on the outer values never weighing below 0.
    if (b.least[0] < 0 || b.least[5] < 0)
        throw "an outer Sprague weight is negative";
    b.centreWeight = static_cast<double>(D) - b.greatest[0] - b.greatest[5];
    return b;
}

constexpr auto kClip10 = MakeClipBounds<10, kD10>(kW10);
constexpr auto kClip5 = MakeClipBounds<5, kD5>(kW5);
constexpr auto kClip4 = MakeClipBounds<4, kD4>(kW4);
constexpr auto kClip3 = MakeClipBounds<3, kD3>(kW3);
constexpr auto kClip2 = MakeClipBounds<2, kD2>(kW2);

// Lanes or a lone value. Through a reference: a wide vector returned by
// value would cross the plain build's calling convention.
template <class V>
[[gnu::always_inline]] inline void Load(const double* p, V& x)
{
    std::memcpy(&x, p, sizeof x);
}

// A value at position k of an interval is (sum of w[k][t] p[t]) / D; as the
// weights add up to D it is p[2] + sum of w[k][t] (p[t] - p[2]) / D, which is
// at least p[2] + sum of min(least[t] d[t], greatest[t] d[t]) / D,
// d[t] = p[t] - p[2]. Into `bound`, times D, for the interval whose six
// values are at p (V double) or for the intervals side by side from p on.
template <class V, int S>
[[gnu::always_inline]] inline void LowerBound(const ClipBounds<S>& b, double D, const double* p, V& bound)
{
    V centre;
    Load(p + 2, centre);
    bound = centre * D;
    for (int t = 0; t < 6; ++t) {
        if (t == 2)
            continue;
        V d;
        Load(p + t, d);
        d -= centre;
        const V lo = b.least[t] * d, hi = b.greatest[t] * d;
        bound += lo < hi ? lo : hi;
    }
}

// LowerBound where the six values are not below 0: then w[k][t] d[t] is at
// least -greatest[t] p[2] for the outer two, whose weights are never below 0,
// a bound hardly looser for two terms fewer.
template <class V, int S>
[[gnu::always_inline]] inline void InnerLowerBound(const ClipBounds<S>& b, const double* p, V& bound)
{
    V centre;
    Load(p + 2, centre);
    bound = centre * b.centreWeight;
    for (const int t : {1, 3, 4}) {
        V d;
        Load(p + t, d);
        d -= centre;
        const V lo = b.least[t] * d, hi = b.greatest[t] * d;
        bound += lo < hi ? lo : hi;
    }
}

// Whether a value the resampling makes at positions 1 .. S-1 of the interval
// whose six values are at p falls below 0, made as it makes them.
template <int S>
inline bool AnyBelow(const WeightTable<S>& W, const double* p, double D)
{
    for (int k = 1; k < S; ++k)
        if (Unclipped(W[k], p, D) < 0.0)
            return true;
    return false;
}

// Whether ResampleIn<..., clip = true> would raise a value to 0, for
// arguments it takes. An interval's first value is its sample as it is (the
// last sample is never raised); the others are made in full only where
// LowerBound does not clear `threshold`, which is more than the rounding of
// the bound and of a value's own sum can take (each below 1e-14 of
// weightSum x the largest extended value). Samples that are not finite or
// near the largest double leave no room for a bound: every interval is then
// made in full. Branch-free over the intervals first; only where a bound
// fell short are they gone through again one by one.
template <int L, int S>
[[gnu::always_inline]] inline bool ClipsIn(const WeightTable<S>& W, const ClipBounds<S>& b, int64_t divisor,
                                           const double* a, int64_t n)
{
    const Around around(a, n);
    const double D = static_cast<double>(divisor);
    const Lanes<L> zero{};
    const Lanes<L> huge = zero + 1e300;

    // Samples 0 .. n-2 in chunks of L from the start, the last one
    // overlapping (n - 1 >= 5 > L); then the last sample and the values
    // beyond either end, which are not raised themselves.
    LaneMask<L> negative{}, wild{};
    Lanes<L> largest{};
    const auto take = [&](const Lanes<L>& x) __attribute__((always_inline)) {
        const Lanes<L> magnitude = x < zero ? -x : x;
        wild |= ~(magnitude <= huge);  // not a number fails too
        largest = largest < magnitude ? magnitude : largest;
    };
    for (int64_t i = 0;; i += L) {
        Lanes<L> x;
        Load(a + std::min<int64_t>(i, n - 1 - L), x);
        negative |= x < zero;
        take(x);
        if (i >= n - 1 - L)
            break;
    }
    const double* head = around(0);      // E-2, E-1, a[0] .. a[4]
    const double* tail = around(n - 2);  // a[n-4] .. a[n-1], E+1, E+2
    Lanes<L> ends = zero + head[0];
    ends[1] = head[1];
    take(ends);
    ends = zero + tail[4];
    ends[1] = tail[5];
    take(ends);
    take(zero + a[n - 1]);
    if (Any<L>(negative))
        return true;
    if (Any<L>(wild)) {
        for (int64_t j = 0; j <= n - 2; ++j)
            if (AnyBelow<S>(W, around(j), D))
                return true;
        return false;
    }
    double most = 0;
    for (int l = 0; l < L; ++l)
        most = std::max(most, largest[l]);
    const double threshold = 1e-12 * b.weightSum * most + 1e-300;

    // The two intervals at either end reach beyond the samples, side by side
    // where Around holds them; those between read the samples where they lie.
    LaneMask<2> unsureEnds;
    {
        Lanes<2> start, end;
        LowerBound<Lanes<2>, S>(b, D, head, start);
        LowerBound<Lanes<2>, S>(b, D, around(n - 3), end);
        const Lanes<2> edge = Lanes<2>{} + threshold;
        unsureEnds = ~(start > edge) | ~(end > edge);  // not a number is unsure
    }
    LaneMask<L> unsure{};
    const int64_t middle = n - 5;  // intervals 2 .. n-4, at a + j - 2
    // Their values are the samples, none below 0 but perhaps the last.
    if (middle >= L && !(a[n - 1] < 0.0)) {
        const Lanes<L> wideThreshold = zero + threshold;
        for (int64_t i = 0;; i += L) {
            Lanes<L> bound;
            InnerLowerBound<Lanes<L>, S>(b, a + std::min<int64_t>(i, middle - L), bound);
            unsure |= ~(bound > wideThreshold);
            if (i >= middle - L)
                break;
        }
    } else if (middle > 0) {
        unsure[0] = -1;  // one by one below
    }
    if (!Any<2>(unsureEnds) && !Any<L>(unsure)) [[likely]]
        return false;
    for (int64_t j = 0; j <= n - 2; ++j) {
        const double* p = around(j);
        double bound;
        LowerBound<double, S>(b, D, p, bound);
        if (!(bound > threshold) && AnyBelow<S>(W, p, D))
            return true;
    }
    return false;
}

template <int S>
bool Clips(const WeightTable<S>& W, const ClipBounds<S>& b, int64_t divisor, std::span<const double> a,
           int64_t startNm, int64_t endNm, int64_t incNm, int64_t count)
{
    if (!Describes<S>(a, startNm, endNm, incNm, count))
        return false;
    return Dispatch::Run<Dispatch::Extension::Avx>(
        [&] { return ClipsIn<4, S>(W, b, divisor, a.data(), count); },
        [&] { return ClipsIn<2, S>(W, b, divisor, a.data(), count); });
}

} // namespace

bool ResampleClips(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count)
{
    switch (incNm) {
    case 2: return Clips<2>(kW2, kClip2, kD2, spectrum, startNm, endNm, incNm, count);
    case 3: return Clips<3>(kW3, kClip3, kD3, spectrum, startNm, endNm, incNm, count);
    case 4: return Clips<4>(kW4, kClip4, kD4, spectrum, startNm, endNm, incNm, count);
    case 5: return Clips<5>(kW5, kClip5, kD5, spectrum, startNm, endNm, incNm, count);
    case 10: return Clips<10>(kW10, kClip10, kD10, spectrum, startNm, endNm, incNm, count);
    default: return false;
    }
}

bool ResampleTakes(std::span<const double> spectrum, int64_t startNm, int64_t endNm, int64_t incNm, int64_t count)
{
    switch (incNm) {
    case 2: return Describes<2>(spectrum, startNm, endNm, incNm, count);
    case 3: return Describes<3>(spectrum, startNm, endNm, incNm, count);
    case 4: return Describes<4>(spectrum, startNm, endNm, incNm, count);
    case 5: return Describes<5>(spectrum, startNm, endNm, incNm, count);
    case 10: return Describes<10>(spectrum, startNm, endNm, incNm, count);
    default: return false;
    }
}

bool Interpolate1_3To1nm(std::span<const double> spectrum, int64_t /*startNm*/, int64_t /*endNm*/,
                         double /*incNm*/, int64_t count, std::span<double> result1nm)
{
    const int64_t n = count;
    if (n < kMinSamples || n > kMaxSamples1_3 || n > static_cast<int64_t>(spectrum.size())
        || result1nm.size() < static_cast<std::size_t>(kGridSize))
        return false;

    std::array<double, kMaxExtended> P;
    Extend(spectrum.data(), n, P.data());

    // Grid point m lies at 10 m on a 0.1 nm fine grid on which sample i sits at
    // 13 i; only the fine positions that reach the 1 nm grid are computed.
    const double D = static_cast<double>(kD13);
    const int64_t lastPos = 13 * (n - 1);
    for (int64_t m = 0; m < kGridSize; ++m) {
        const int64_t pos = 10 * m;
        if (pos > lastPos) {
            result1nm[m] = 0.0;
            continue;
        }
        const int64_t j = pos / 13;
        const int64_t k = pos % 13;
        if (k == 0)
            result1nm[m] = j == n - 1 ? spectrum[n - 1] : std::max(spectrum[j], 0.0);
        else
            result1nm[m] = Weigh(kW13[k], P.data() + j, D);
    }
    return true;
}

bool LinearTo1nm(std::span<const double> spectrum, int64_t startNm, int64_t incNm, int64_t count,
                 std::span<double> result1nm)
{
    if (count < 1 || count >= kMinSamples || count > static_cast<int64_t>(spectrum.size()) || incNm < 1
        || result1nm.size() < static_cast<std::size_t>(kGridSize))
        return false;
    // In 128 bits: a step from a file cannot overflow the last wavelength.
    const __int128 last = static_cast<__int128>(startNm) + static_cast<__int128>(count - 1) * incNm;
    if (startNm < kGridStart || last > kGridEnd)
        return false;
    std::fill_n(result1nm.begin(), kGridSize, 0.0);
    const auto n = static_cast<std::size_t>(count);
    const auto step = static_cast<std::size_t>(incNm);
    const auto first = static_cast<std::size_t>(startNm - kGridStart);
    for (std::size_t j = 0; j + 1 < n; ++j) {
        const double a = spectrum[j], b = spectrum[j + 1];
        for (std::size_t k = 0; k < step; ++k)
            result1nm[first + j * step + k] =
                std::max(a + (b - a) * static_cast<double>(k) / static_cast<double>(step), 0.0);
    }
    result1nm[first + (n - 1) * step] = spectrum[n - 1];
    return true;
}

} // namespace ColorModule
