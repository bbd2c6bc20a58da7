#include "colour/Integration.h"

#include "colour/ColorTables.h"
#include "colour/Conversions.h"
#include "colour/Resampling.h"
#include "common/Dispatch.h"
#include "common/ThreadKept.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <stdexcept>

namespace ColorModule {

namespace {

constexpr double kKm = 683.002;  // maximum luminous efficacy, lm/W, for both observers
constexpr int64_t kD65Row = 4;

struct Cmf {
    const double* x;
    const double* y;
    const double* z;
};

void RequireGrid(std::span<const double> a)
{
    if (a.size() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("spectrum shorter than the 1 nm grid");
}

Cmf Observer(int64_t observer)
{
    const auto& x = observer == 0 ? gx31 : gx64;
    const auto& y = observer == 0 ? gy31 : gy64;
    const auto& z = observer == 0 ? gz31 : gz64;
    RequireGrid(x);
    RequireGrid(y);
    RequireGrid(z);
    return {x.data(), y.data(), z.data()};
}

// Sums of the spectrum against the bare colour-matching functions.
void SumPlain(const Cmf& c, const double* s, double& sx, double& sy, double& sz)
{
    double ax = 0, ay = 0, az = 0;
    for (int i = 0; i < kGridSize; ++i) {
        ax = s[i] * c.x[i] + ax;
        ay = s[i] * c.y[i] + ay;
        az = s[i] * c.z[i] + az;
    }
    sx = ax;
    sy = ay;
    sz = az;
}

// Sums of the sample against illuminant x colour-matching function.
void SumPreweighted(const ReflWeights& w, const double* rho, double& sx, double& sy, double& sz)
{
    double ax = 0, ay = 0, az = 0;
    for (int i = 0; i < kGridSize; ++i) {
        ax = rho[i] * w.x[i] + ax;
        ay = rho[i] * w.y[i] + ay;
        az = rho[i] * w.z[i] + az;
    }
    sx = ax;
    sy = ay;
    sz = az;
}

// The products of the illuminant with each function, and the normaliser:
// the illuminant against y-bar.
void Preweigh(const Cmf& c, const double* illum, ReflWeights& w)
{
    double an = 0;
    for (int i = 0; i < kGridSize; ++i) {
        w.x[i] = illum[i] * c.x[i];
        w.y[i] = illum[i] * c.y[i];
        w.z[i] = illum[i] * c.z[i];
        an = w.y[i] + an;
    }
    w.norm = an;
}

double SumY(const Cmf& c, const double* s)
{
    double a = 0;
    for (int i = 0; i < kGridSize; ++i)
        a = s[i] * c.y[i] + a;
    return a;
}

} // namespace

void SpectrumToXYZRefl(int64_t observer, std::span<const double> illuminant,
                       std::span<const double> sample, double& X, double& Y, double& Z)
{
    RequireGrid(sample);
    ReflWeights w;
    MakeReflWeights(observer, illuminant, w);
    SpectrumToXYZRefl(w, sample, X, Y, Z);
}

void MakeIlluminantWeights(int64_t observer, std::span<const double> illuminant, IlluminantWeights& w)
{
    RequireGrid(illuminant);
    const Cmf c = Observer(observer);
    w.folds.Clear();
    w.observer = observer;
    std::copy_n(illuminant.begin(), kGridSize, w.illuminant.begin());
    Preweigh(c, illuminant.data(), w.refl);
    SpectrumToXYZIllumRel(illuminant, illuminant, observer, w.Xn, w.Yn, w.Zn);

    const std::span<const double> d65(gcillum.row(kD65Row), kGridSize);
    Preweigh(c, d65.data(), w.d65);
    double X, Y, Z;
    SpectrumToXYZRefl(w.d65, gperfectdiffuser, X, Y, Z);
    XYZtoxy(X, Y, Z, w.xnD65, w.ynD65);

    const Array2D<double>* tables[6] = {&gdensA, &gdensE, &gdensI, &gdensM, &gdensT, &gdensV};
    for (int i = 0; i < kGridSize; ++i) {
        auto& f = w.fused[i];
        f[0] = w.refl.x[i];
        f[1] = w.refl.y[i];
        f[2] = w.refl.z[i];
        f[3] = w.d65.x[i];
        f[4] = w.d65.y[i];
        f[5] = w.d65.z[i];
        for (int t = 0; t < 6; ++t)
            for (int r = 0; r < 3; ++r)
                f[6 + 3 * t + r] = tables[t]->at(r, i);
    }
}

namespace {

// One grid point into every sum: the first six take the spectrum's value,
// the density rows the value that stands for this point (the nearest visible one).
inline void Accumulate(const std::array<double, IlluminantWeights::kFused>& f, double v, double vDensity,
                       double* acc)
{
    for (int k = 0; k < 6; ++k)
        acc[k] = v * f[k] + acc[k];
    for (int k = 6; k < IlluminantWeights::kFused; ++k)
        acc[k] = f[k] * vDensity + acc[k];
}

// The tristimulus values and the whiteness from the first six sums.
void FinishTristimulus(const IlluminantWeights& w, const double* acc, bool whiteness, ReflectiveValues& values)
{
    values.X = (100 * acc[0]) / w.refl.norm;
    values.Y = (100 * acc[1]) / w.refl.norm;
    values.Z = (100 * acc[2]) / w.refl.norm;
    if (whiteness)
        values.WhitenessValid = WhitenessAndTint(w.observer, w.xnD65, w.ynD65, (100 * acc[3]) / w.d65.norm,
                                                 (100 * acc[4]) / w.d65.norm, (100 * acc[5]) / w.d65.norm,
                                                 values.W, values.T);
}

// Every value of ReflectiveValues from the fused sums, the plain sum and the non-uniformity.
void FinishColorimetry(const IlluminantWeights& w, const double* acc, double sum, double sni,
                       ReflectiveValues& values)
{
    values.Sum = sum;
    FinishTristimulus(w, acc, true, values);
    values.SNI = sni;
    for (int t = 0; t < 6; ++t)
        for (int r = 0; r < 3; ++r)
            values.Densities[t][r] = DensityFromSum(acc[6 + 3 * t + r]);
}

// The visible part's first and last grid indices; false when it has no point on the grid.
bool VisibleOnGrid(int64_t start, int64_t end, int64_t& i0, int64_t& i1)
{
    i0 = start - kGridStart;
    i1 = end - kGridStart;
    return !(i0 < 0 || i0 > i1 || i1 > kGridSize - 1);
}

} // namespace

bool ReflectiveTristimulus(const IlluminantWeights& w, std::span<const double> spectrum, int64_t start, int64_t end,
                           bool whiteness, ReflectiveValues& values)
{
    RequireGrid(spectrum);
    int64_t i0, i1;
    if (!VisibleOnGrid(start, end, i0, i1))
        return false;
    const double* s = spectrum.data();
    double acc[6] = {};
    const int sums = whiteness ? 6 : 3;
    for (int i = 0; i < kGridSize; ++i) {
        const auto& f = w.fused[i];
        for (int k = 0; k < sums; ++k)
            acc[k] = s[i] * f[k] + acc[k];
    }
    FinishTristimulus(w, acc, whiteness, values);
    return true;
}

bool ReflectiveColorimetry(const IlluminantWeights& w, std::span<const double> spectrum, int64_t start, int64_t end,
                           ReflectiveValues& values)
{
    RequireGrid(spectrum);
    // The visible part on the grid, as SpectrumToSNI and the densities find it.
    int64_t i0, i1;
    if (!VisibleOnGrid(start, end, i0, i1))
        return false;

    const double* s = spectrum.data();
    alignas(16) double acc[IlluminantWeights::kFused] = {};
    double sum = 0, visibleSum = 0;
    int64_t i = 0;
    for (const double first = s[i0]; i < i0; ++i) {
        Accumulate(w.fused[i], s[i], first, acc);
        sum += s[i];
    }
    for (; i <= i1; ++i) {
        Accumulate(w.fused[i], s[i], s[i], acc);
        sum += s[i];
        visibleSum += s[i];
    }
    for (const double last = s[i1]; i < kGridSize; ++i) {
        Accumulate(w.fused[i], s[i], last, acc);
        sum += s[i];
    }

    FinishColorimetry(w, acc, sum, SNIFromSum(spectrum, i0, i1, visibleSum), values);
    return true;
}

namespace {

std::atomic<bool> gFolding{true};

// Folded weights already made, the newest last, with what they were made of.
struct FoldEntry {
    int64_t observer = 0;
    std::array<double, kGridSize> illuminant{};
    std::shared_ptr<const BandWeights> bands;
};

struct FoldCache {
    std::mutex lock;
    std::vector<FoldEntry> entries;
};

FoldCache& Folds()
{
    static FoldCache cache;
    return cache;
}

// Each sample's weight is the sum over the grid of every weight times the
// grid values that sample gives alone (resampled without clipping). The
// density rows read the first and last visible values beyond the visible
// part, as ReflectiveColorimetry does. A sample reaches only the grid points
// near it (and near an end), so only those are visited.
std::shared_ptr<const BandWeights> Fold(const IlluminantWeights& w, const BandGrid& g)
{
    const int64_t i0 = g.startNm - kGridStart, i1 = g.endNm - kGridStart;
    if (g.count < 1 || g.count > kGridSize || i0 < 0 || i0 > i1 || i1 > kGridSize - 1)
        return nullptr;
    constexpr int kF = IlluminantWeights::kFused;
    // The density weights beyond the visible part, summed once.
    double before[kF] = {}, after[kF] = {};
    for (int64_t i = 0; i < kGridSize; ++i) {
        double* side = i < i0 ? before : i > i1 ? after : nullptr;
        if (side)
            for (int k = 6; k < kF; ++k)
                side[k] += w.fused[i][k];
    }
    auto bands = std::make_shared<BandWeights>();
    bands->grid = g;
    bands->w.resize(static_cast<std::size_t>(g.count));
    std::vector<double> unit(static_cast<std::size_t>(g.count), 0.0);
    std::array<double, kGridSize> u;
    for (std::size_t j = 0; j < unit.size(); ++j) {
        unit[j] = 1.0;
        bool clipped = false;
        if (!ResampleTo1nm(unit, g.startNm, g.endNm, g.step, g.count, u, false, clipped))
            return nullptr;
        unit[j] = 0.0;
        double acc[BandWeights::kSums] = {};
        // Outside the visible part the grid values are 0.
        for (int64_t i = i0; i <= i1; ++i) {
            if (u[i] == 0.0)
                continue;
            const double v = u[i];
            const auto& f = w.fused[i];
            for (int k = 0; k < kF; ++k)
                acc[k] += f[k] * v;
            acc[kF] += v;
        }
        for (int k = 6; k < kF; ++k)
            acc[k] += before[k] * u[i0] + after[k] * u[i1];
        std::copy_n(acc, BandWeights::kSums, bands->w[j].begin());
    }
    return bands;
}

// The first `sums` folded sums of the samples.
template <int sums>
void SumBands(const BandWeights& b, std::span<const double> samples, double* acc)
{
    const std::size_t n = std::min(samples.size(), b.w.size());
    for (std::size_t j = 0; j < n; ++j) {
        const double a = samples[j];
        const auto& row = b.w[j];
        for (int k = 0; k < sums; ++k)
            acc[k] = a * row[k] + acc[k];
    }
}

// SNIFromSum with one division and the squares added in four chains side by
// side: the same to within rounding.
[[gnu::always_inline]] inline double SNIInChains(std::span<const double> spectrum, int64_t first, int64_t last,
                                                 double sum)
{
    const int64_t n = last - first + 1;
    const double mean = sum / static_cast<double>(n);
    if (mean < 0.0001)
        return 100;
    const double percent = 100 / mean;
    const double* s = spectrum.data() + first;
    double sq[4] = {};
    int64_t j = 0;
    for (; j + 4 <= n; j += 4) {
        for (int c = 0; c < 4; ++c) {
            const double d = (s[j + c] - mean) * percent;
            sq[c] = d * d + sq[c];
        }
    }
    for (; j < n; ++j) {
        const double d = (s[j] - mean) * percent;
        sq[0] = d * d + sq[0];
    }
    return 100 - std::sqrt(((sq[0] + sq[1]) + (sq[2] + sq[3])) / static_cast<double>(n));
}

bool CoversSamples(const BandWeights& b, std::span<const double> samples)
{
    return samples.size() == b.w.size();
}

} // namespace

void SetBandFolding(bool on)
{
    gFolding = on;
}

bool BandFolding()
{
    return gFolding;
}

std::shared_ptr<const BandWeights> FoldedWeights(const IlluminantWeights& w, const BandGrid& grid)
{
    if (!gFolding)
        return nullptr;
    const auto matches = [&](const FoldEntry& e) {
        return e.bands->grid == grid && e.observer == w.observer
               && std::memcmp(e.illuminant.data(), w.illuminant.data(), sizeof w.illuminant) == 0;
    };
    // The entry this thread found last: the specimens of a document mostly
    // share one grid, and threads computing them side by side need not queue
    // for the shared list. What it hands out is counted in an owner of the
    // thread's own (itself holding the weights), so that threads handing out
    // the same weights do not all count on one shared cache line.
    struct Last {
        FoldEntry entry;
        std::shared_ptr<const BandWeights> handed;
    };
    Last& last = ThreadKept<Last>();
    const auto keep = [&last](const FoldEntry& e) {
        last.entry = e;
        const auto owner = std::make_shared<const std::shared_ptr<const BandWeights>>(e.bands);
        last.handed = std::shared_ptr<const BandWeights>(owner, owner->get());
    };
    if (last.entry.bands && matches(last.entry))
        return last.entry.bands->w.empty() ? nullptr : last.handed;
    FoldCache& cache = Folds();
    std::lock_guard<std::mutex> hold(cache.lock);
    for (auto e = cache.entries.rbegin(); e != cache.entries.rend(); ++e) {
        if (matches(*e)) {
            keep(*e);
            return e->bands->w.empty() ? nullptr : last.handed;
        }
    }
    std::shared_ptr<const BandWeights> made = Fold(w, grid);
    if (!made) {
        // Kept too, so that the refusal is not worked out again.
        auto refused = std::make_shared<BandWeights>();
        refused->grid = grid;
        made = std::move(refused);
    }
    if (cache.entries.size() >= kKeptFolds)
        cache.entries.erase(cache.entries.begin());
    cache.entries.push_back({w.observer, w.illuminant, made});
    keep(cache.entries.back());
    return made->w.empty() ? nullptr : last.handed;
}

void FoldTable::Clear()
{
    for (Slot& slot : slots_)
        slot = Slot();
    filled_.store(0, std::memory_order_relaxed);
}

const BandWeights* FoldedWeightsOf(const IlluminantWeights& w, const BandGrid& grid,
                                   std::shared_ptr<const BandWeights>& keep)
{
    if (!gFolding)
        return nullptr;
    FoldTable& table = w.folds;
    const auto found = [&](int filled) -> const FoldTable::Slot* {
        for (int i = 0; i < filled; ++i)
            if (table.slots_[i].grid == grid)
                return &table.slots_[i];
        return nullptr;
    };
    const auto weights = [](const FoldTable::Slot& slot) {
        return slot.bands->w.empty() ? nullptr : slot.bands.get();
    };
    if (const FoldTable::Slot* slot = found(table.filled_.load(std::memory_order_acquire)))
        return weights(*slot);
    const std::lock_guard<std::mutex> hold(table.fill_);
    const int filled = table.filled_.load(std::memory_order_relaxed);
    if (const FoldTable::Slot* slot = found(filled))
        return weights(*slot);
    std::shared_ptr<const BandWeights> made = FoldedWeights(w, grid);
    if (filled == FoldTable::kSlots) {
        keep = std::move(made);
        return keep.get();
    }
    if (!made) {
        // Kept too, so that the refusal is not looked up again.
        auto refused = std::make_shared<BandWeights>();
        refused->grid = grid;
        made = std::move(refused);
    }
    FoldTable::Slot& slot = table.slots_[filled];
    slot.grid = grid;
    slot.bands = std::move(made);
    table.filled_.store(filled + 1, std::memory_order_release);
    return weights(slot);
}

// Built for AVX too (without fused multiply-add, so each sum is rounded as
// in the plain build): the sums take four weights at a time there.
bool ReflectiveColorimetry(const IlluminantWeights& w, const BandWeights& bands, std::span<const double> samples,
                           std::span<const double> spectrum, ReflectiveValues& values)
{
    return Dispatch::Run<Dispatch::Extension::Avx>([&] {
        RequireGrid(spectrum);
        int64_t i0, i1;
        if (!CoversSamples(bands, samples) || !VisibleOnGrid(bands.grid.startNm, bands.grid.endNm, i0, i1))
            return false;
        alignas(16) double acc[BandWeights::kSums] = {};
        SumBands<BandWeights::kSums>(bands, samples, acc);
        const double sum = acc[IlluminantWeights::kFused];
        FinishColorimetry(w, acc, sum, SNIInChains(spectrum, i0, i1, sum), values);
        return true;
    });
}

bool ReflectiveTristimulus(const IlluminantWeights& w, const BandWeights& bands, std::span<const double> samples,
                           bool whiteness, ReflectiveValues& values)
{
    if (!CoversSamples(bands, samples))
        return false;
    double acc[6] = {};
    if (whiteness)
        SumBands<6>(bands, samples, acc);
    else
        SumBands<3>(bands, samples, acc);
    FinishTristimulus(w, acc, whiteness, values);
    return true;
}

bool WeightsMatch(const IlluminantWeights& w, int64_t observer, std::span<const double> illuminant)
{
    return w.observer == observer && illuminant.size() >= static_cast<std::size_t>(kGridSize)
           && std::equal(w.illuminant.begin(), w.illuminant.end(), illuminant.begin());
}

void MakeReflWeights(int64_t observer, std::span<const double> illuminant, ReflWeights& weights)
{
    RequireGrid(illuminant);
    Preweigh(Observer(observer), illuminant.data(), weights);
}

void SpectrumToXYZRefl(const ReflWeights& a, const ReflWeights& b, std::span<const double> sample, double& Xa,
                       double& Ya, double& Za, double& Xb, double& Yb, double& Zb)
{
    RequireGrid(sample);
    const double* rho = sample.data();
    double ax = 0, ay = 0, az = 0, bx = 0, by = 0, bz = 0;
    for (int i = 0; i < kGridSize; ++i) {
        ax = rho[i] * a.x[i] + ax;
        ay = rho[i] * a.y[i] + ay;
        az = rho[i] * a.z[i] + az;
        bx = rho[i] * b.x[i] + bx;
        by = rho[i] * b.y[i] + by;
        bz = rho[i] * b.z[i] + bz;
    }
    Xa = (100 * ax) / a.norm;
    Ya = (100 * ay) / a.norm;
    Za = (100 * az) / a.norm;
    Xb = (100 * bx) / b.norm;
    Yb = (100 * by) / b.norm;
    Zb = (100 * bz) / b.norm;
}

namespace {

// The six sums of the two-illuminant SpectrumToXYZRefl for a group of eight
// samples, a lane each: every lane adds in the grid's order, as that function
// does, whether the eight lanes are one vector or two.
template <std::size_t width>
struct Lanes {
    static constexpr std::size_t kVectors = 8 / width;
    typedef double Vector __attribute__((vector_size(8 * width)));
    Vector sums[6][kVectors];

    double operator()(int k, std::size_t lane) const { return sums[k][lane / width][lane % width]; }
};

template <std::size_t width>
[[gnu::always_inline]] inline void SumSideBySide(const ReflWeights& a, const ReflWeights& b, const double* group,
                                                 Lanes<width>& out)
{
    using Vector = typename Lanes<width>::Vector;
    constexpr std::size_t V = Lanes<width>::kVectors;
    Vector acc[6][V] = {};
    for (int i = 0; i < kGridSize; ++i) {
        Vector v[V];
        for (std::size_t h = 0; h < V; ++h)
            std::memcpy(&v[h], group + 8 * i + width * h, sizeof v[h]);
        const double w[6] = {a.x[i], a.y[i], a.z[i], b.x[i], b.y[i], b.z[i]};
        for (int k = 0; k < 6; ++k)
            for (std::size_t h = 0; h < V; ++h)
                acc[k][h] = v[h] * w[k] + acc[k][h];
    }
    for (int k = 0; k < 6; ++k)
        for (std::size_t h = 0; h < V; ++h)
            out.sums[k][h] = acc[k][h];
}

template <std::size_t width>
[[gnu::always_inline]] inline void SumGroups(const ReflWeights& a, const ReflWeights& b, const SampleColumns& samples,
                                             std::span<XYZPair> out)
{
    constexpr std::size_t L = SampleColumns::kLanes;
    for (std::size_t first = 0; first < out.size(); first += L) {
        Lanes<width> sum;
        SumSideBySide(a, b, samples.values.data() + first * kGridSize, sum);
        const std::size_t n = std::min(L, out.size() - first);
        for (std::size_t s = 0; s < n; ++s) {
            XYZPair& p = out[first + s];
            p.Xa = (100 * sum(0, s)) / a.norm;
            p.Ya = (100 * sum(1, s)) / a.norm;
            p.Za = (100 * sum(2, s)) / a.norm;
            p.Xb = (100 * sum(3, s)) / b.norm;
            p.Yb = (100 * sum(4, s)) / b.norm;
            p.Zb = (100 * sum(5, s)) / b.norm;
        }
    }
}

} // namespace

SampleColumns ColumnsOf(const Array2D<double>& rows, std::size_t count)
{
    if (rows.rows() < count || rows.cols() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("sample table smaller than asked for");
    constexpr std::size_t L = SampleColumns::kLanes;
    SampleColumns c(count);
    for (std::size_t s = 0; s < count; ++s)
        for (std::size_t i = 0; i < static_cast<std::size_t>(kGridSize); ++i)
            c.values[((s / L) * kGridSize + i) * L + s % L] = rows.at(s, i);
    return c;
}

// Built for AVX-512 and AVX too (without fused multiply-add): eight or four
// lanes of a sum at a time.
void SamplesToXYZRefl(const ReflWeights& a, const ReflWeights& b, const SampleColumns& samples,
                      std::span<XYZPair> out)
{
    constexpr std::size_t L = SampleColumns::kLanes;
    static_assert(L == 8);
    if (samples.count < out.size() || samples.values.size() < (out.size() + L - 1) / L * L * kGridSize)
        throw std::out_of_range("fewer samples than asked for");
    Dispatch::Run<Dispatch::Extension::Avx512>([&] { SumGroups<8>(a, b, samples, out); },
                                               [&] {
                                                   Dispatch::Run<Dispatch::Extension::Avx>(
                                                       [&] { SumGroups<4>(a, b, samples, out); });
                                               });
}

void SpectrumToXYZRefl(const ReflWeights& w, std::span<const double> sample, double& X, double& Y, double& Z)
{
    RequireGrid(sample);
    double sx, sy, sz;
    SumPreweighted(w, sample.data(), sx, sy, sz);
    X = (100 * sx) / w.norm;
    Y = (100 * sy) / w.norm;
    Z = (100 * sz) / w.norm;
}

void SpectrumToXYZIllumAbs(std::span<const double> spectrum, int64_t observer,
                           double& X, double& Y, double& Z)
{
    RequireGrid(spectrum);
    const Cmf c = Observer(observer);
    double sx, sy, sz;
    SumPlain(c, spectrum.data(), sx, sy, sz);
    X = kKm * sx;
    Y = kKm * sy;
    Z = kKm * sz;
}

void SpectrumToXYZIllumRel(std::span<const double> spectrum, std::span<const double> reference,
                           int64_t observer, double& X, double& Y, double& Z)
{
    RequireGrid(spectrum);
    RequireGrid(reference);
    const Cmf c = Observer(observer);
    double sx, sy, sz;
    SumPlain(c, spectrum.data(), sx, sy, sz);
    const double n = SumY(c, reference.data());
    X = (100 * sx) / n;
    Y = (100 * sy) / n;
    Z = (100 * sz) / n;
}

bool SpectrumToXYZ(std::span<const double> spectrum, int64_t spectrumType, int64_t observer,
                   std::span<const double> illuminant, double& X, double& Y, double& Z)
{
    switch (spectrumType) {
    case 0:
    case 1:
        SpectrumToXYZIllumAbs(spectrum, observer, X, Y, Z);
        return true;
    case 2: {
        // Equal energy: the bare functions, normalised by the sum of y-bar; the same
        // figures as an illuminant of 1 everywhere.
        RequireGrid(spectrum);
        const Cmf c = Observer(observer);
        double sx, sy, sz;
        SumPlain(c, spectrum.data(), sx, sy, sz);
        double n = 0;
        for (int i = 0; i < kGridSize; ++i)
            n = c.y[i] + n;
        X = (100 * sx) / n;
        Y = (100 * sy) / n;
        Z = (100 * sz) / n;
        return true;
    }
    case 3:
    case 4:
        SpectrumToXYZRefl(observer, illuminant, spectrum, X, Y, Z);
        return true;
    default:
        // No such spectrum type: no figures rather than 0 / 0.
        X = Y = Z = 0;
        return false;
    }
}

} // namespace ColorModule
