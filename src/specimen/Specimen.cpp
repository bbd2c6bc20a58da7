#include "specimen/Specimen.h"
#include "specimen/CollectionConditions.h"
#include "specimen/StatusDensities.h"

#include "colour/ColorModule.h"
#include "common/Dispatch.h"
#include "common/FreedMemory.h"
#include "common/ParallelFor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <type_traits>
#include <unordered_map>
#include <span>
#include <stdexcept>

namespace {

constexpr int64_t kGridFirstNm = 380;
constexpr int64_t kGridLastNm = 780;

// The raw samples that lie inside 380..780 nm: indices first..last of DataOriginal,
// at startNm..endNm. Samples keep their own wavelengths: a start that is not on
// 380 + k * step is not shifted onto that grid.
struct VisiblePart {
    int64_t first = 0;    // index of the first visible raw sample
    int64_t last = -1;    // index of the last one; below first when none is visible
    int64_t startNm = kGridFirstNm;
    int64_t endNm = kGridFirstNm - 1;

    int64_t count() const { return last >= first ? last - first + 1 : 0; }
};

// Step and count come from files, the clipboard and instruments: refuse what
// cannot describe a spectrum before anything is written.
void CheckRawFields(const Specimen& s)
{
    if (s.DataInc < 1)
        throw std::out_of_range("** Error ** The spectrum's wavelength step must be at least 1 nm.");
    if (s.NumData < 1 || s.NumData > static_cast<int64_t>(Specimen::kRawSize)
        || s.NumData > static_cast<int64_t>(s.DataOriginal.size()))
        throw std::out_of_range("** Error ** The spectrum's number of samples must be 1 to 3001.");
}

// x / step for x >= 0: the usual steps by a constant, which compiles to a
// multiplication where a division by a variable takes tens of cycles (every
// record's colorimetry asks for its visible part several times).
template <class Wide>
Wide PerStep(Wide x, Wide step)
{
    if constexpr (std::is_same_v<Wide, int64_t>) {
        switch (step) {
        case 1: return x;
        case 2: return x / 2;
        case 5: return x / 5;
        case 10: return x / 10;
        default: break;
        }
    }
    return x / step;
}

// The visible part in integers of type Wide, wide enough for its sums and products.
template <class Wide>
VisiblePart VisibleIn(const Specimen& s)
{
    const Wide start = s.DataStart;
    const Wide inc = s.DataInc;
    const Wide end = std::min<int64_t>(s.DataEnd, kGridLastNm);
    const Wide first = start >= kGridFirstNm ? 0 : PerStep<Wide>(kGridFirstNm - start + inc - 1, inc);
    const Wide lastByEnd = end < start ? -1 : PerStep<Wide>(end - start, inc);
    // Samples beyond NumData - 1 are not part of the spectrum, whatever DataEnd says.
    const Wide last = std::min<Wide>(lastByEnd, s.NumData - 1);

    VisiblePart v;
    if (last < first)
        return v;
    v.first = static_cast<int64_t>(first);
    v.last = static_cast<int64_t>(last);
    v.startNm = static_cast<int64_t>(start + first * inc);
    v.endNm = static_cast<int64_t>(start + last * inc);
    return v;
}

VisiblePart FindVisiblePart(const Specimen& s)
{
    // A record without samples is valid: it has metadata and no spectrum,
    // whatever its wavelength fields say.
    if (s.NumData == 0)
        return {};
    CheckRawFields(s);
    // Exact in 128 bits, so that wild start, end or step values cannot
    // overflow; in 64 where every sum and product stays far within them.
    constexpr int64_t kTame = int64_t{1} << 40;
    const auto tame = [](int64_t x) { return x > -kTame && x < kTame; };
    if (tame(s.DataStart) && tame(s.DataEnd) && tame(s.DataInc))
        return VisibleIn<int64_t>(s);
    return VisibleIn<__int128>(s);
}

// The steps ResampleTo1nm brings onto the grid.
bool Resampled(int64_t step)
{
    return step == 2 || step == 3 || step == 4 || step == 5 || step == 10;
}

// The visible samples where they are all held, else an empty span.
SampleSpan HeldPart(const Specimen::RawArray& raw, const VisiblePart& v)
{
    const auto n = static_cast<std::size_t>(v.count());
    const SampleSpan held = raw.values();
    if (n == 0 || static_cast<std::size_t>(v.first) + n > held.size())
        return {};
    return held.subspan(static_cast<std::size_t>(v.first), n);
}

// A grid's values, taken the first time they are asked for. Not in a
// std::optional, whose construction zeroes all 3.2 KB.
class GridWhenAsked {
public:
    explicit GridWhenAsked(const Spectrum1nm& grid) : grid_(grid) {}
    GridWhenAsked(const GridWhenAsked&) = delete;
    GridWhenAsked& operator=(const GridWhenAsked&) = delete;
    std::span<const double> operator()() const
    {
        if (!values_)
            values_ = new (room_) Spectrum1nm::Values(grid_);
        return *values_;
    }

private:
    static_assert(std::is_trivially_destructible_v<Spectrum1nm::Values>);
    const Spectrum1nm& grid_;
    mutable const Spectrum1nm::Values* values_ = nullptr;
    alignas(Spectrum1nm::Values) mutable unsigned char room_[sizeof(Spectrum1nm::Values)];
};

// Sixteen bytes of samples side by side.
template <class T>
struct SampleLanes;
template <>
struct SampleLanes<float> {
    typedef float Lanes __attribute__((vector_size(16)));
};
template <>
struct SampleLanes<double> {
    typedef double Lanes __attribute__((vector_size(16)));
};

// Whether all `n` values are finite and none but the last below 0: looked
// at all together, without a branch per value.
template <class T>
bool FiniteNoneBelowZero(const T* v, std::size_t n)
{
    constexpr T kMax = std::numeric_limits<T>::max();
    // Sixteen bytes of values at a time, then the rest one by one.
    using Lanes = typename SampleLanes<T>::Lanes;
    using Mask = decltype(Lanes{} < Lanes{});
    constexpr std::size_t kLanes = 16 / sizeof(T);
    Mask held = Lanes{} == Lanes{};
    std::size_t j = 0;
    for (; j + kLanes < n; j += kLanes) {
        Lanes x;
        std::memcpy(&x, v + j, sizeof x);
        held &= (x >= T(0)) & (x <= kMax);  // false for a NaN too
    }
    bool all = true;
    for (std::size_t k = 0; k < kLanes; ++k)
        all &= held[k] != 0;
    for (; j + 1 < n; ++j)
        all &= (v[j] >= T(0)) & (v[j] <= kMax);
    return all && std::fabs(v[n - 1]) <= kMax;
}

// The folded weights for a specimen whose grid spectrum is still the
// unclipped resampling of its visible samples: each sample sits on its own
// grid point unchanged (a sample or the grid spectrum written since shows
// there), and every sample is finite. Null where the sums must be taken over
// the grid. A grid made from these very samples at this start and step holds
// each of them as it is, or raised to 0 where it is below (the last as it
// is), so its values need not be made to be compared.
// The weights live as long as `weights`, or as `keep`.
template <class Grid>
const ColorModule::BandWeights* FoldedBands(const Specimen& s, const Grid& grid, const VisiblePart& v,
                                            const ColorModule::IlluminantWeights& weights,
                                            std::shared_ptr<const ColorModule::BandWeights>& keep)
{
    if (!s.Data1nmLinear || !s.Data1nmAvailable || !Resampled(s.DataInc) || v.count() < 1)
        return nullptr;
    const SampleSpan samples = s.DataVOriginal.values();
    const auto n = static_cast<std::size_t>(v.count());
    if (samples.size() < n)
        return nullptr;
    const SampleSpan made = s.Data1nm.MadeFrom();
    const bool madeOfThem = s.Data1nm.IsMadeAs(v.startNm, s.DataInc) && made.size() == n
                            && ((made.data() == samples.data() && made.Singles() == samples.Singles())
                                || SameBits(made, samples.first(n)));
    if (madeOfThem) {
        // The samples' points rise with them: the last one is on the grid or none is.
        const auto first = static_cast<std::size_t>(v.startNm - kGridFirstNm);
        if (v.startNm < kGridFirstNm || first + (n - 1) * static_cast<std::size_t>(s.DataInc) >= Specimen::kGridSize)
            return nullptr;
        const bool held = samples.Singles() ? FiniteNoneBelowZero(static_cast<const float*>(samples.data()), n)
                                            : FiniteNoneBelowZero(static_cast<const double*>(samples.data()), n);
        if (!held)
            return nullptr;
    } else {
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t at =
                static_cast<std::size_t>(v.startNm - kGridFirstNm) + j * static_cast<std::size_t>(s.DataInc);
            if (at >= Specimen::kGridSize || !std::isfinite(samples[j]) || grid()[at] != samples[j])
                return nullptr;
        }
    }
    return ColorModule::FoldedWeightsOf(weights, {s.DataInc, v.startNm, v.endNm, v.count()}, keep);
}

} // namespace

namespace {

// The first element of the greatest value above `floor` (values that are not
// numbers never count), or n where none lies above it: what a scan keeping the
// first strictly greater value finds. That is the first element equal to the
// greatest value, so the greatest is found first, runs of elements side by
// side (four runs, so that each comparison need not wait for the last), and
// then the first element equal to it, eight at a time.
std::size_t FirstGreatestIn(const double* v, std::size_t n, double floor)
{
    using Quad = double __attribute__((vector_size(32)));
    constexpr int kRuns = 4;
    constexpr std::size_t kStep = 4 * kRuns;
    const Quad low{floor, floor, floor, floor};
    Quad best[kRuns] = {low, low, low, low};
    std::size_t i = 0;
    for (; i + kStep <= n; i += kStep) {
        for (int q = 0; q < kRuns; ++q) {
            Quad x;
            std::memcpy(&x, v + i + 4 * q, sizeof x);
            best[q] = x > best[q] ? x : best[q];
        }
    }
    double greatest = floor;
    for (int q = 0; q < kRuns; ++q)
        for (int lane = 0; lane < 4; ++lane)
            if (best[q][lane] > greatest)
                greatest = best[q][lane];
    for (; i < n; ++i)
        if (v[i] > greatest)
            greatest = v[i];
    if (!(greatest > floor))
        return n;
    const Quad wanted{greatest, greatest, greatest, greatest};
    std::size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        Quad a, b;
        std::memcpy(&a, v + k, sizeof a);
        std::memcpy(&b, v + k + 4, sizeof b);
        const auto equal = (a == wanted) | (b == wanted);
        if ((equal[0] | equal[1]) | (equal[2] | equal[3]))
            break;
    }
    for (; k < n; ++k)
        if (v[k] == greatest)
            return k;
    return n;
}

// Built for AVX too, where a lane is chosen in one instruction.
std::size_t FirstGreatest(const double* v, std::size_t n, double floor)
{
    return Dispatch::Run<Dispatch::Extension::Avx>([&] { return FirstGreatestIn(v, n, floor); });
}

} // namespace

namespace {

// The colour spaces of tristimulus values against a white.
struct SpaceInputs {
    double X, Y, Z, Xw, Yw, Zw, La, c, Nc, F;
};
// CIELAB in three steps, each computed only where asked for: L* alone, L*a*b*,
// and C*ab and hab from a* and b*.
constexpr unsigned kChromaticitySpace = 1, kAppearanceSpace = 2, kLabSpace = 4, kLuvSpace = 8, kLightnessSpace = 16,
                   kLabHueSpace = 32;
constexpr unsigned kEverySpace = kChromaticitySpace | kAppearanceSpace | kLabSpace | kLuvSpace | kLabHueSpace;

// Those values where no specimen keeps them.
struct ColourSpaceValues {
    double xc = 0, yc = 0;
    double JCAM02 = 0, CCAM02 = 0, HCAM02 = 0, aCAM02 = 0, bCAM02 = 0;
    double Lstar = 0, astar = 0, bstar = 0, Cstarab = 0, hab = 0;
    double uprime = 0, vprime = 0, ustar = 0, vstar = 0, Cstaruv = 0, huv = 0, suv = 0;
};

// The same steps whatever keeps them, so that each value is the same to the bit.
template <class Values>
void ColourSpaces(const SpaceInputs& in, unsigned spaces, Values& d)
{
    namespace CM = ColorModule;
    if (spaces & kChromaticitySpace)
        CM::XYZtoxy(in.X, in.Y, in.Z, d.xc, d.yc);
    if (spaces & kAppearanceSpace) {
        double M = 0;
        CM::XYZtoCIECAM02(in.X, in.Y, in.Z, in.Xw, in.Yw, in.Zw, in.La, in.c, in.Nc, in.F, d.JCAM02, d.CCAM02, M,
                          d.HCAM02, d.aCAM02, d.bCAM02);
    }
    if (spaces & (kLabSpace | kLabHueSpace)) {
        CM::XYZtoLab(in.X, in.Y, in.Z, in.Xw, in.Yw, in.Zw, d.Lstar, d.astar, d.bstar);
        if (spaces & kLabHueSpace)
            CM::abtoCh(d.astar, d.bstar, d.Cstarab, d.hab);
    } else if (spaces & kLightnessSpace) {
        d.Lstar = CM::XYZtoLstar(in.Y, in.Yw);
    }
    if (spaces & kLuvSpace) {
        double Luv = 0;
        CM::XYZtoLuvprime(in.X, in.Y, in.Z, in.Xw, in.Yw, in.Zw, Luv, d.uprime, d.vprime);
        CM::XYZtoLuv(in.X, in.Y, in.Z, in.Xw, in.Yw, in.Zw, Luv, d.ustar, d.vstar);
        CM::LuvtoChs(Luv, d.ustar, d.vstar, d.Cstaruv, d.huv, d.suv);
    }
}

struct SpaceMemberOf {
    double SpecimenValues::*Kept;
    double ColourSpaceValues::*Own;
    unsigned Space;
};
using SV = SpecimenValues;
using CV = ColourSpaceValues;
const SpaceMemberOf kSpaceMembers[] = {
    {&SV::xc, &CV::xc, kChromaticitySpace},          {&SV::yc, &CV::yc, kChromaticitySpace},
    {&SV::JCAM02, &CV::JCAM02, kAppearanceSpace},    {&SV::CCAM02, &CV::CCAM02, kAppearanceSpace},
    {&SV::HCAM02, &CV::HCAM02, kAppearanceSpace},    {&SV::aCAM02, &CV::aCAM02, kAppearanceSpace},
    {&SV::bCAM02, &CV::bCAM02, kAppearanceSpace},    {&SV::Lstar, &CV::Lstar, kLightnessSpace},
    {&SV::astar, &CV::astar, kLabSpace},             {&SV::bstar, &CV::bstar, kLabSpace},
    {&SV::Cstarab, &CV::Cstarab, kLabHueSpace},      {&SV::hab, &CV::hab, kLabHueSpace},
    {&SV::uprime, &CV::uprime, kLuvSpace},           {&SV::vprime, &CV::vprime, kLuvSpace},
    {&SV::ustar, &CV::ustar, kLuvSpace},             {&SV::vstar, &CV::vstar, kLuvSpace},
    {&SV::Cstaruv, &CV::Cstaruv, kLuvSpace},         {&SV::huv, &CV::huv, kLuvSpace},
    {&SV::suv, &CV::suv, kLuvSpace},
};

// The first greatest visible sample and its wavelength; each one beyond
// those held is 0.
void RawPeak(const Specimen& s, const VisiblePart& v, double& maxVal, double& nmMax)
{
    const SampleSpan held = s.DataOriginal.values();
    maxVal = Specimen::kMaxValNone;
    int64_t peak = v.first;
    const int64_t heldEnd = std::min(v.last + 1, static_cast<int64_t>(held.size()));
    if (v.first < heldEnd) {
        const auto from = static_cast<std::size_t>(v.first), n = static_cast<std::size_t>(heldEnd - v.first);
        // At most the grid's count: the visible part.
        std::array<double, Specimen::kGridSize> room;
        const std::span<const double> part = held.subspan(from, n).Widened(room);
        const std::size_t k = FirstGreatest(part.data(), n, Specimen::kMaxValNone);
        if (k < n) {
            maxVal = part[k];
            peak = v.first + static_cast<int64_t>(k);
        }
    }
    if (v.count() > 0 && v.last >= heldEnd && 0.0 > maxVal) {
        maxVal = 0.0;
        peak = std::max(v.first, heldEnd);
    }
    nmMax = static_cast<double>(v.count() > 0 ? s.DataStart + s.DataInc * peak : v.startNm);
}

// The colour space a derived value belongs to and where the space's values
// hold it, found in one look; null for the others.
const SpaceMemberOf* SpaceMemberFor(double SpecimenValues::*quantity)
{
    for (const SpaceMemberOf& m : kSpaceMembers)
        if (m.Kept == quantity)
            return &m;
    return nullptr;
}

} // namespace

const SpecimenValues& SpecimenValuesBlock::None()
{
    static const SpecimenValues none;
    return none;
}

SpecimenValues& SpecimenValuesBlock::MakeNew()
{
    auto* made = new SpecimenValues;
    SpecimenValues* expected = nullptr;
    if (p_.compare_exchange_strong(expected, made, std::memory_order_acq_rel))
        return *made;
    // Another thread made it first.
    delete made;
    return *expected;
}

SampleSpan Specimen::HeldVisibleSamples() const
{
    try {
        return HeldPart(DataOriginal, FindVisiblePart(*this));
    } catch (const std::out_of_range&) {
        return {};
    }
}

void Specimen::Init1nmData()
{
    // The values left from a read are those of the grid as it was.
    Settle();
    MakeGrid();
}

bool Specimen::MakeGrid(bool later)
{
    const VisiblePart v = FindVisiblePart(*this);

    // The visible part holds at most 401 samples (one per nm at the finest step).
    // It is read straight from the samples held; only samples counted but never
    // written (zeros) need a copy.
    const auto n = static_cast<std::size_t>(v.count());
    std::array<double, kGridSize> unheld;
    SampleSpan source = HeldPart(DataOriginal, v);
    if (source.size() != n) {
        const RawArray& raw = DataOriginal;
        for (std::size_t j = 0; j < n; ++j)
            unheld[j] = raw[static_cast<std::size_t>(v.first) + j];
        source = std::span<const double>(unheld.data(), n);
    }
    // Widened only where a step below needs doubles: a read's samples are
    // mostly laid already and their grid made later.
    std::span<const double> visible;
    const auto widened = [&] {
        if (visible.size() != n)
            visible = source.Widened(unheld);
        return visible;
    };
    // Samples a document read laid here already are left where they lie.
    const SampleSpan laid = DataVOriginal.values();
    if (laid.size() < n || !SameBits(laid.first(n), source))
        DataVOriginal.Assign(widened());

    Data1nmLinear = false;
    // A step of 1 leaves the grid outside the samples as it was: made from
    // them only where that is zeros, or where they cover the grid.
    const bool made = Spectrum1nm::Makes(DataInc)
                      && (DataInc != 1 || n == kGridSize || (!Data1nm.IsMade() && Data1nm.HeapBytes() == 0));
    std::array<double, kGridSize> grid;
    if (made && later && DataInc != 1) {
        const bool shared = DataVOriginal.Laid();
        const SampleSpan samples = shared ? DataVOriginal.Share().first(n) : DataVOriginal.values().first(n);
        Data1nm.SetMade(samples, v.startNm, v.endNm, DataInc, shared);
        Data1nmAvailable = true;
        return false;
    }
    if (made) {
        bool linear = false;
        Spectrum1nm::Make(widened(), v.startNm, v.endNm, DataInc, grid, linear);
        if (DataInc != 1)
            Data1nmLinear = linear;
        // The grid keeps the samples it is made from: those laid beside the
        // specimen where they lie, else a copy of its own.
        const bool shared = DataVOriginal.Laid();
        const SampleSpan samples = shared ? DataVOriginal.Share().first(n) : DataVOriginal.values().first(n);
        Data1nm.SetMade(samples, v.startNm, v.endNm, DataInc, shared, grid);
    } else {
        if (DataInc == 1 && n > 0)
            std::copy_n(widened().begin(), n, Data1nm.Hold().begin() + (v.startNm - kGridFirstNm));
        const Spectrum1nm::Values held = Data1nm.Read();
        std::copy(held.begin(), held.end(), grid.begin());
    }

    const std::size_t peak = FirstGreatest(grid.data(), kGridSize, kMaxVal1nmNone);
    MaxVal1nm = peak < kGridSize ? grid[peak] : kMaxVal1nmNone;
    NmMax1nm = peak < kGridSize ? static_cast<double>(kGridFirstNm + static_cast<int64_t>(peak)) : kNmMax1nmNone;
    Data1nmAvailable = true;
    return true;
}

void Specimen::GridLinearity()
{
    // As Spectrum1nm::Make finds it for the samples the grid was laid with,
    // without making the grid: a step of 1 is not resampled, and a part the
    // resampling does not take is drawn straight.
    bool linear = false;
    const VisiblePart v = FindVisiblePart(*this);
    if (DataInc != 1 && Data1nm.IsMadeAs(v.startNm, DataInc)) {
        const SampleSpan made = Data1nm.MadeFrom();
        std::array<double, kGridSize> room;
        const std::span<const double> samples = made.Widened(room);
        const auto n = static_cast<int64_t>(samples.size());
        linear = n > 0 && ColorModule::ResampleTakes(samples, v.startNm, v.endNm, DataInc, n)
                 && !ColorModule::ResampleClips(samples, v.startNm, v.endNm, DataInc, n);
    }
    Data1nmLinear = linear;
}

void Specimen::GridPeak()
{
    // As MakeGrid finds it; the values read as any reader reads them, so a
    // grid this thread made a moment ago is not made again.
    FindVisiblePart(*this);
    // Kept at hand: the rest of a completion on this thread reads it too.
    const Spectrum1nm::Values values(Data1nm, true);
    const std::span<const double, kGridSize> grid = values.span();
    const std::size_t peak = FirstGreatest(grid.data(), kGridSize, kMaxVal1nmNone);
    MaxVal1nm = peak < kGridSize ? grid[peak] : kMaxVal1nmNone;
    NmMax1nm = peak < kGridSize ? static_cast<double>(kGridFirstNm + static_cast<int64_t>(peak)) : kNmMax1nmNone;
}

void Specimen::ComputeColorimetry(int64_t observerCode, const std::vector<double>& illuminant,
                                  bool relative, const Specimen* reference,
                                  bool relative2, const Specimen* reference2,
                                  double La, double c, double Nc, double F,
                                  const Array2D<double>& matrix, double invGamma,
                                  int64_t companding)
{
    ComputeColorimetry(ConditionsOf(observerCode, illuminant, relative, reference, relative2, reference2, La, c, Nc, F,
                                    matrix, invGamma, companding));
}

CollectionConditions Specimen::ConditionsOf(int64_t observerCode, const std::vector<double>& illuminant,
                                            bool relative, const Specimen* reference,
                                            bool relative2, const Specimen* reference2,
                                            double La, double c, double Nc, double F,
                                            const Array2D<double>& matrix, double invGamma,
                                            int64_t companding)
{
    // The references are only borrowed for this call: empty owners.
    auto borrowed = [](const Specimen* s) { return std::shared_ptr<Specimen>(std::shared_ptr<Specimen>(), const_cast<Specimen*>(s)); };
    CollectionConditions conditions;
    conditions.observerindex = observerCode;
    conditions.CurrentIlluminant = illuminant;
    conditions.RelCalculate = relative;
    conditions.RelSpec = borrowed(reference);
    conditions.RelRefCalculate = relative2;
    conditions.RelRefSpec = borrowed(reference2);
    conditions.LuminanceAmbient = La;
    conditions.Ccoef = c;
    conditions.ChromInductFactor = Nc;
    conditions.DegreeOfAdapt = F;
    conditions.matXYZtoRGB = matrix;
    conditions.minvgamma = invGamma;
    conditions.compand = companding;
    return conditions;
}

void Specimen::ComputeColorimetry(const CollectionConditions& conditions)
{
    // Refused here too, before a field is written.
    FindVisiblePart(*this);
    if (conditions.CurrentIlluminant.size() < kGridSize)
        throw std::out_of_range("Illuminant does not cover the 1 nm grid");
    if (conditions.Weights
        && ColorModule::WeightsMatch(*conditions.Weights, conditions.observerindex, conditions.CurrentIlluminant)) {
        ComputeColorimetry(conditions, *conditions.Weights);
        return;
    }
    auto weights = std::make_unique<ColorModule::IlluminantWeights>();
    ColorModule::MakeIlluminantWeights(conditions.observerindex, conditions.CurrentIlluminant, *weights);
    ComputeColorimetry(conditions, *weights);
}

void Specimen::ComputeColorimetry(const CollectionConditions& conditions, const ColorModule::IlluminantWeights& weights)
{
    SettleDeferred(conditions);
    ComputeFields(conditions, weights, conditions.SpectraAsComputed, {Type, false});
}

void Specimen::SettleDeferred(const CollectionConditions& conditions)
{
    if (!deferred_.Pending())
        return;
    // A type's values stay with it when its type changes; a recalculation of
    // the conditions alone keeps what the spectrum gives by itself. Otherwise
    // every value left is replaced.
    if (Type != deferred_.type_ || conditions.SpectraAsComputed) {
        Settle();
        return;
    }
    DropDeferred();
}

void Specimen::DropDeferred()
{
    // The grid's own findings are the grid's, whatever the conditions.
    if (const uint8_t gridDue = deferred_.due_.load(std::memory_order_relaxed) & DeferredColorimetry::kGridDue) {
        try {
            RowParts(gridDue, *deferred_.conditions_);
        } catch (const std::out_of_range&) {
        }
    }
    deferred_.Clear();
}

void Specimen::ComputeFields(const CollectionConditions& conditions, const ColorModule::IlluminantWeights& weights,
                             bool spectraAsComputed, const Computing& as)
{
    const int64_t type = as.Type;
    const bool relative = conditions.RelCalculate;
    const Specimen* reference = conditions.RelSpec.get();
    const double La = conditions.LuminanceAmbient;
    const double c = conditions.Ccoef;
    const double Nc = conditions.ChromInductFactor;
    const double F = conditions.DegreeOfAdapt;
    const Array2D<double>& matrix = conditions.matXYZtoRGB;
    const double invGamma = conditions.minvgamma;
    const int64_t companding = conditions.compand;

    namespace CM = ColorModule;
    SpecimenValues& d = as.Into ? *as.Into : derived_.Make();
    // A completion writes only the values: the specimen's own fields hold
    // what they would write (the row's completion wrote them), and readers
    // may be reading them.
    const bool own = !as.Completing && !as.Into;
    const bool forMeans = as.ForMeans && as.Into;
    const int64_t observerCode = weights.observer;
    const std::span<const double> illuminant(weights.illuminant);

    // Everything that can refuse the call does so before a field is written.
    const VisiblePart v = FindVisiblePart(*this);
    const bool emissive = type == SpectrumType::Light || type == SpectrumType::Monitor;
    const bool surface = type == SpectrumType::Reflective || type == SpectrumType::Transmissive;
    if (emissive && relative) {
        if (reference == nullptr)
            throw std::invalid_argument("Relative colorimetry needs a reference specimen");
        if (reference->Data1nm.size() < kGridSize)
            throw std::out_of_range("Reference grid spectrum is smaller than the grid");
    }

    double X = 0, Y = 0, Z = 0;

    const int64_t vStart = v.startNm, vEnd = v.endNm;
    if (own) {
        DataVStart = vStart;
        DataVEnd = vEnd;
        DataVNumData = v.count();
    }

    // After a change of conditions alone, a surface colour keeps what its
    // spectrum gives by itself; the whiteness too under the same observer.
    const bool keepSpectrumValues = spectraAsComputed && Data1nmAvailable && surface;
    const bool keepWhiteness = keepSpectrumValues && observer == observerCode;

    if (!Data1nmAvailable)
        MakeGrid();
    // Every step below reads the same grid values: taken once, where one needs them.
    const GridWhenAsked grid(Data1nm);

    if (own)
        observer = observerCode;

    if (!forMeans)
        RawPeak(*this, v, d.MaxVal, d.NmMax);

    if (own) {
        Xn = weights.Xn;
        Yn = weights.Yn;
        Zn = weights.Zn;
    }

    // A reflective or transmissive spectrum's sums, all in one pass: over its
    // own samples where its grid spectrum is their plain resampling.
    CM::ReflectiveValues fused;
    std::shared_ptr<const CM::BandWeights> keepBands;
    const CM::BandWeights* bands = surface ? FoldedBands(*this, grid, v, weights, keepBands) : nullptr;
    std::array<double, kGridSize> sampleRoom;
    const std::span<const double> samples =
        bands ? DataVOriginal.values().first(static_cast<std::size_t>(v.count())).Widened(sampleRoom)
              : std::span<const double>();
    const bool whitenessSums = type == SpectrumType::Reflective && !keepWhiteness;
    bool reflective = false;
    if (keepSpectrumValues)
        reflective = bands ? CM::ReflectiveTristimulus(weights, *bands, samples, whitenessSums, fused)
                           : CM::ReflectiveTristimulus(weights, grid(), vStart, vEnd, whitenessSums, fused);
    else if (surface)
        reflective = bands ? CM::ReflectiveColorimetry(weights, *bands, samples, grid(), fused)
                           : CM::ReflectiveColorimetry(weights, grid(), vStart, vEnd, fused);
    const bool kept = reflective && keepSpectrumValues;

    double Xw = weights.Xn, Yw = weights.Yn, Zw = weights.Zn;
    // Relative to a reference without luminance there is no relative value:
    // the tristimulus values and all that is built on them (the chromaticity,
    // the temperature and colour rendering from it) are left not a number.
    bool relativeValues = true;
    double tX = Xt, tY = Yt, tZ = Zt;
    if (emissive && !relative) {
        CM::SpectrumToXYZIllumAbs(grid(), observerCode, X, Y, Z);
        tX = X;
        tY = Y;
        tZ = Z;
    } else if (emissive) {
        double Xr = 0, Yr = 0, Zr = 0;
        CM::SpectrumToXYZ(grid(), type, observerCode, illuminant, X, Y, Z);
        const Spectrum1nm::Values referenceGrid = reference->Data1nm.Read();
        CM::SpectrumToXYZ(referenceGrid, reference->Type, observerCode, illuminant, Xr, Yr, Zr);
        relativeValues = std::isfinite(Yr) && Yr != 0.0;
        if (relativeValues) {
            tX = 100.0 * X / Yr;
            tY = 100.0 * Y / Yr;
            tZ = 100.0 * Z / Yr;
            Xw = 100.0 * Xr / Yr;
            Yw = 100.0;
            Zw = 100.0 * Zr / Yr;
        } else {
            tX = tY = tZ = kNoValue;
            Xw = Yw = Zw = kNoValue;
        }
    } else if (type == SpectrumType::Observer) {
        CM::SpectrumToXYZ(grid(), 2, observerCode, illuminant, X, Y, Z);
        tX = X;
        tY = Y;
        tZ = Z;
    } else if (reflective) {
        X = fused.X;
        Y = fused.Y;
        Z = fused.Z;
        tX = X;
        tY = Y;
        tZ = Z;
    } else if (surface) {
        CM::SpectrumToXYZRefl(weights.refl, grid(), X, Y, Z);
        tX = X;
        tY = Y;
        tZ = Z;
    }

    if (own) {
        Xt = tX;
        Yt = tY;
        Zt = tZ;
    }

    if (!kept) {
        double sum = 0;
        if (reflective) {
            sum = fused.Sum;
        } else {
            const std::span<const double> values = grid();
            for (std::size_t k = 0; k < kGridSize; ++k)
                sum += values[k];
        }
        d.SumSpectrum = sum;
        d.Radiometric = sum;
    }
    d.Photometric = Y;

    if (own)
        SetAppearanceInputs(La, c, Nc, F);
    ColourSpaces({tX, tY, tZ, Xw, Yw, Zw, La, c, Nc, F}, kEverySpace, d);

    // The display colour is the specimen's field alone.
    if (own) {
        int64_t r = 0, g = 0, b = 0;
        RGBClipped = CM::XYZtoRGB(tX, tY, tZ, matrix, invGamma, companding, r, g, b);
        SpecColor = Color::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
    }

    // CCT, Duv and the colour rendering are defined on the CIE 1931 2° observer,
    // whatever the collection's: a light's own 2° chromaticity where xc, yc are not it.
    double x1931 = d.xc, y1931 = d.yc, u1931 = d.uprime, v1931 = d.vprime;
    if (emissive && observerCode != 0 && relativeValues) {
        double X2 = 0, Y2 = 0, Z2 = 0;
        CM::SpectrumToXYZIllumAbs(grid(), 0, X2, Y2, Z2);
        CM::XYZtoxyuv(X2, Y2, Z2, x1931, y1931, u1931, v1931);
    }
    if (emissive) {
        double cct = kCCTNone;
        d.CCT = !relativeValues ? kNoValue : CM::xytoCCT(x1931, y1931, cct) ? cct : kCCTNone;
    }

    d.CRIAvailable = false;
    d.TMAvailable = false;
    if (!relativeValues) {
        d.xc = d.yc = d.uprime = d.vprime = kNoValue;
        d.ustar = d.vstar = d.Cstaruv = d.huv = d.suv = kNoValue;
        if (type == SpectrumType::Light) {
            d.CRI8 = d.CRI14 = d.duv = kNoValue;
            d.CRIR.Assign(std::vector<double>(kCRISamples, kNoValue));
            d.CRIdEab.Assign(std::vector<double>(kCRISamples, kNoValue));
        }
    } else if (GetsLightMetrics(type) && !forMeans) {
        LightMetricFields(d, grid(), u1931, v1931);
    }

    // Dominant wavelength always against the illuminant's white, also in relative mode,
    // and on the spectrum locus of the observer the chromaticity was integrated with.
    if (!forMeans) {
        if (relativeValues)
            CM::xytoDomNmPurity(d.xc, d.yc, weights.Xn, weights.Yn, weights.Zn, observerCode, d.domwave, d.pe);
        else
            d.domwave = d.pe = kNoValue;
    }

    if (surface && !kept)
        d.SNI = reflective ? fused.SNI : CM::SpectrumToSNI(grid(), vStart, vEnd, 1);

    if (!(kept && keepWhiteness && type == SpectrumType::Reflective) && !forMeans) {
        d.CIEWIAvailable = false;
        if (type == SpectrumType::Reflective) {
            double W = fused.W, T = fused.T;
            if (reflective ? fused.WhitenessValid : CM::CIEWTI(weights, grid(), W, T)) {
                d.CIEWI = W;
                d.CIETI = T;
                d.CIEWIAvailable = true;
            } else {
                d.CIEWI = 0;
                d.CIETI = 0;
            }
        }
    }

    if (kept) {
        // The densities read the spectrum alone.
    } else if (reflective) {
        for (std::size_t t = 0; t < kStatusDensities.size(); ++t)
            for (std::size_t r = 0; r < 3; ++r)
                d.*kStatusDensities[t].Densities[r] = fused.Densities[t][r];
    } else if (surface) {
        for (const StatusDensity& status : kStatusDensities) {
            const auto& [r, g, b] = status.Densities;
            status.Compute(grid(), vStart, vEnd, 1, d.*r, d.*g, d.*b);
        }
    }
}

void Specimen::SetAppearanceInputs(double La, double c, double Nc, double F)
{
    CIECAM02La = La;
    CIECAM02ccoef = c;
    CIECAM02Nc = Nc;
    CIECAM02F = F;
}

void Specimen::SetAppearance(double Xw, double Yw, double Zw, double La, double c, double Nc, double F)
{
    ColourSpaces({Xt, Yt, Zt, Xw, Yw, Zw, La, c, Nc, F}, kAppearanceSpace, derived_.Make());
}

namespace {
// A text's block holds its count and length before its characters: a short
// one lies in one line or two.
void PrefetchText(const SharedText& text)
{
    if (const void* block = text.Identity())
        PrefetchBytes(block, 32);
}
} // namespace

void Specimen::Prefetch(int step) const
{
    if (step == 0) {
        PrefetchBytes(this, sizeof(Specimen));
    } else if (step == 1) {
        for (const SharedText& text : own_)
            PrefetchText(text);
        if (const RepeatedBlock* block = repeated_.get())
            PrefetchBytes(block, sizeof(RepeatedBlock));
        if (const SpecimenValues* values = derived_.HeldBlock())
            PrefetchBytes(values, sizeof(SpecimenValues));
    } else if (const RepeatedBlock* block = repeated_.get()) {
        for (const SharedText& text : block->texts)
            PrefetchText(text);
    }
}

namespace {
// A pending specimen's colour-space values and display colour, worked out
// from its row's values under the read's conditions, as the whole
// computation works them out.
void RowColourSpaces(const Specimen& s, const CollectionConditions& c, unsigned spaces, ColourSpaceValues& v)
{
    ColourSpaces({s.Xt, s.Yt, s.Zt, s.Xn, s.Yn, s.Zn, c.LuminanceAmbient, c.Ccoef, c.ChromInductFactor, c.DegreeOfAdapt},
                 spaces, v);
}
} // namespace

bool Specimen::TristimulusValueOf(double SpecimenValues::*quantity, double& value) const
{
    // A colour-space value a read left: the sums and the value in one visit
    // under the lock, as CompleteTristimulus and ValueOf give them.
    if (DeferredColorimetry::AnyPending() && deferred_.Pending()) {
        if (const SpaceMemberOf* member = SpaceMemberFor(quantity)) {
            const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
            if (deferred_.pending_.load(std::memory_order_relaxed)) {
                RowPartsHeld(DeferredColorimetry::kSumsDue);
                if (!std::isfinite(Yt))
                    return false;
                ColourSpaceValues v;
                RowColourSpaces(*this, *deferred_.conditions_, member->Space, v);
                value = v.*(member->Own);
                return true;
            }
        }
    }
    CompleteTristimulus();
    if (!std::isfinite(Yt))
        return false;
    value = ValueOf(quantity);
    return true;
}

double Specimen::ValueOfDeferred(double SpecimenValues::*quantity) const
{
    // A colour-space value a read left is worked out from the row's values
    // alone, as the whole computation works it out, and not kept: one
    // column of 100,000 rows needs no more.
    if (const SpaceMemberOf* member = SpaceMemberFor(quantity)) {
        const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
        if (deferred_.pending_.load(std::memory_order_relaxed)) {
            RowPartsHeld(DeferredColorimetry::kSumsDue);
            ColourSpaceValues v;
            RowColourSpaces(*this, *deferred_.conditions_, member->Space, v);
            return v.*(member->Own);
        }
    }
    // The raw spectrum's peak reads its samples alone.
    if ((quantity == &SpecimenValues::MaxVal || quantity == &SpecimenValues::NmMax) && deferred_.Pending()) {
        try {
            double maxVal = 0, nmMax = 0;
            RawPeak(*this, FindVisiblePart(*this), maxVal, nmMax);
            return quantity == &SpecimenValues::MaxVal ? maxVal : nmMax;
        } catch (const std::out_of_range&) {
        }
    }
    // Any other: the whole computation, kept by the reader open or by none.
    if (ValuesForReader* reader = ValuesForReader::Current())
        return reader->Of(*this).*quantity;
    SpecimenValues room;
    return ValuesAside(room).*quantity;
}

void Specimen::PointValuesDeferred(double& astar, double& bstar, Color& color) const
{
    CompleteDisplayColor();
    {
        const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
        if (deferred_.pending_.load(std::memory_order_relaxed)) {
            // As ValueOfDeferred and DisplayColor make them, in one visit.
            ColourSpaceValues v;
            RowColourSpaces(*this, *deferred_.conditions_, kLabSpace, v);
            astar = v.astar;
            bstar = v.bstar;
            color = SpecColor;
            return;
        }
    }
    const SpecimenValues& d = Derived();
    astar = d.astar;
    bstar = d.bstar;
    color = SpecColor;
}

void Specimen::ComputeAppearance(const CollectionConditions& conditions)
{
    // The white of relative emissive colorimetry is the reference's, not kept: all again.
    if ((Type == SpectrumType::Light || Type == SpectrumType::Monitor) && conditions.RelCalculate) {
        ComputeColorimetry(conditions);
        return;
    }
    Settle();
    SetAppearanceInputs(conditions.LuminanceAmbient, conditions.Ccoef, conditions.ChromInductFactor,
                        conditions.DegreeOfAdapt);
    SetAppearance(Xn, Yn, Zn, conditions.LuminanceAmbient, conditions.Ccoef, conditions.ChromInductFactor,
                  conditions.DegreeOfAdapt);
}

const SpecimenValues& Specimen::ValuesAsideDeferred(SpecimenValues& room, bool forMeans) const
{
    // The row's values and the grid's findings first: they are the
    // specimen's and kept; the computation below writes nothing of it.
    CompleteRowValues();
    {
        const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
        if (!deferred_.pending_.load(std::memory_order_relaxed))
            return derived_.Get();
        if (Data1nmAvailable && deferred_.due_.load(std::memory_order_relaxed) == 0) {
            const CollectionConditions& c = *deferred_.conditions_;
            // As the block would start: values a type does not get stay.
            room = derived_.Held() ? derived_.Get() : SpecimenValues();
            try {
                const_cast<Specimen*>(this)->ComputeFields(c, *c.Weights, false, {deferred_.type_, true, &room, forMeans});
            } catch (const std::exception&) {
                room = derived_.Held() ? derived_.Get() : SpecimenValues();
            }
            return room;
        }
    }
    Settle();
    return derived_.Get();
}

namespace {

// What a light's metrics are written into before the specimen keeps them, kept
// by each thread for its next light instead of fresh heap memory for each.
struct LightOutputs {
    std::vector<double> R, dE, spdRef, spdTst, Rfces, dEJab;
    std::vector<std::vector<double>> bins;

    // Every output zero again, as a new one would be.
    LightOutputs& Cleared()
    {
        for (auto [v, n] : {std::pair{&R, Specimen::kCRISamples}, std::pair{&dE, Specimen::kCRISamples},
                            std::pair{&spdRef, Specimen::kGridSize}, std::pair{&spdTst, Specimen::kGridSize},
                            std::pair{&Rfces, Specimen::kTMSamples}, std::pair{&dEJab, Specimen::kTMSamples}})
            v->assign(n, 0.0);
        bins.resize(Specimen::kTMBinArrays);
        for (auto& bin : bins)
            bin.assign(Specimen::kTMBins, 0.0);
        return *this;
    }
};

LightOutputs& ThreadLightOutputs()
{
    thread_local LightOutputs outputs;
    return outputs.Cleared();
}

} // namespace

void Specimen::ComputeLightMetrics(std::span<const double> grid, double uprime1931, double vprime1931)
{
    Settle();
    LightMetricFields(derived_.Make(), grid, uprime1931, vprime1931);
}

void Specimen::LightMetricFields(SpecimenValues& d, std::span<const double> grid, double uprime1931,
                                 double vprime1931)
{
    namespace CM = ColorModule;
    d.CRIAvailable = false;
    d.TMAvailable = false;
    LightOutputs& out = ThreadLightOutputs();
    double Ra = 0, Rmean = 0, Duv = 0;
    std::vector<double>& R = out.R;
    std::vector<double>& dE = out.dE;
    d.CRIAvailable = CM::CRI(grid, d.CCT, uprime1931, vprime1931, Ra, Rmean, Duv, R, &dE);
    d.CRI8 = Ra;
    d.CRI14 = Rmean;
    d.duv = Duv;
    d.CRIR.Assign(R);
    d.CRIdEab.Assign(dE);

    std::vector<double>& spdRef = out.spdRef;
    std::vector<double>& spdTst = out.spdTst;
    double spdRefMax = 0, spdTstMax = 0, Rf = 0, Rg = 0;
    std::vector<double>& Rfces = out.Rfces;
    std::vector<double>& dEJab = out.dEJab;
    std::vector<std::vector<double>>& bins = out.bins;
    if (CM::TM30(d.CCT, grid, spdRef, spdTst, spdRefMax, spdTstMax, Rf, Rg, Rfces, dEJab,
                 bins[0], bins[1], bins[2], bins[3], bins[4], bins[5], bins[6], bins[7],
                 bins[8], bins[9], bins[10])) {
        d.TMSPDRef.SetReference(d.CCT);
        d.TMSPDTst.SetTest(Data1nm);
        d.TMSPDRefMax = spdRefMax;
        d.TMSPDTstMax = spdTstMax;
        d.TMRf = Rf;
        d.TMRg = Rg;
        d.TMAvailable = true;
        d.TMRfces.Assign(Rfces);
        d.TMdEJab.Assign(dEJab);
        SampleArray<kTMBins>* const targets[] = {&d.TMhbinaref, &d.TMhbinbref, &d.TMhbinatest, &d.TMhbinbtest,
                                                  &d.TMxref, &d.TMyref, &d.TMxtst, &d.TMytst,
                                                  &d.TMrcs, &d.TMrhs, &d.TMlcf};
        static_assert(sizeof targets / sizeof targets[0] == kTMBinArrays);
        for (std::size_t i = 0; i < kTMBinArrays; ++i)
            targets[i]->Assign(bins[i]);
    }
}

void DeferredColorimetry::Set(std::shared_ptr<const CollectionConditions> conditions, int64_t type)
{
    conditions_ = std::move(conditions);
    type_ = static_cast<int32_t>(type);
    if (!pending_.load(std::memory_order_relaxed)) {
        countedOn_ = pendingCount_.Add();
        pending_.store(true, std::memory_order_release);
    }
}

void DeferredColorimetry::Clear()
{
    due_.store(0, std::memory_order_release);
    if (pending_.exchange(false, std::memory_order_acq_rel))
        pendingCount_.Remove(countedOn_);
    conditions_.reset();
}

void Specimen::ComputeRowColorimetry(const std::shared_ptr<const CollectionConditions>& conditions)
{
    const CollectionConditions& c = *conditions;
    // A type's values stay with it when its type changes.
    if (deferred_.Pending() && Type != deferred_.type_)
        Settle();
    // Values kept over a change of the conditions alone are computed now,
    // unless none was computed yet: computed afresh later, they are the same.
    // A type beyond what is kept of it is computed now too.
    if (!c.Weights || c.RelCalculate || (c.SpectraAsComputed && !deferred_.Pending())
        || Type != static_cast<int32_t>(Type)) {
        ComputeColorimetry(c);
        return;
    }
    // What refuses the whole computation refuses it now.
    const VisiblePart v = FindVisiblePart(*this);
    // Every value left is replaced by those under c, the grid's own aside.
    const uint8_t gridDue = deferred_.due_.load(std::memory_order_relaxed) & DeferredColorimetry::kGridDue;
    deferred_.Clear();
    DataVStart = v.startNm;
    DataVEnd = v.endNm;
    DataVNumData = v.count();
    const bool laidLater = !Data1nmAvailable && !MakeGrid(true);
    observer = c.Weights->observer;
    CIECAM02La = c.LuminanceAmbient;
    CIECAM02ccoef = c.Ccoef;
    CIECAM02Nc = c.ChromInductFactor;
    CIECAM02F = c.DegreeOfAdapt;
    deferred_.Set(conditions, Type);
    deferred_.due_.store(DeferredColorimetry::kSumsDue | DeferredColorimetry::kColourDue
                             | (laidLater ? DeferredColorimetry::kGridDue : gridDue),
                         std::memory_order_release);
}

void Specimen::RowSums(const CollectionConditions& c, int64_t type)
{
    namespace CM = ColorModule;
    const CM::IlluminantWeights& weights = *c.Weights;
    const VisiblePart v = FindVisiblePart(*this);
    const bool emissive = type == SpectrumType::Light || type == SpectrumType::Monitor;
    const bool surface = type == SpectrumType::Reflective || type == SpectrumType::Transmissive;
    Xn = weights.Xn;
    Yn = weights.Yn;
    Zn = weights.Zn;
    // The tristimulus values as ComputeFields sums them, to the bit.
    const GridWhenAsked grid(Data1nm);
    double X = 0, Y = 0, Z = 0;
    if (emissive) {
        CM::SpectrumToXYZIllumAbs(grid(), weights.observer, X, Y, Z);
    } else if (type == SpectrumType::Observer) {
        CM::SpectrumToXYZ(grid(), 2, weights.observer, std::span<const double>(weights.illuminant), X, Y, Z);
    } else if (surface) {
        CM::ReflectiveValues fused;
        std::shared_ptr<const CM::BandWeights> keepBands;
        const CM::BandWeights* bands = FoldedBands(*this, grid, v, weights, keepBands);
        bool reflective = false;
        std::array<double, kGridSize> sampleRoom;
        if (bands)
            reflective = CM::ReflectiveTristimulus(
                weights, *bands, DataVOriginal.values().first(static_cast<std::size_t>(v.count())).Widened(sampleRoom),
                false, fused);
        else
            reflective = CM::ReflectiveTristimulus(weights, grid(), DataVStart, DataVEnd, false, fused);
        if (reflective) {
            X = fused.X;
            Y = fused.Y;
            Z = fused.Z;
        } else {
            CM::SpectrumToXYZRefl(weights.refl, grid(), X, Y, Z);
        }
    }
    if (emissive || surface || type == SpectrumType::Observer) {
        Xt = X;
        Yt = Y;
        Zt = Z;
    }
}

void Specimen::RowColour(const CollectionConditions& c)
{
    // The swatch's colour as ComputeFields converts it.
    int64_t r = 0, g = 0, b = 0;
    RGBClipped = ColorModule::XYZtoRGB(Xt, Yt, Zt, c.matXYZtoRGB, c.minvgamma, c.compand, r, g, b);
    SpecColor = Color::RGB(static_cast<int>(r), static_cast<int>(g), static_cast<int>(b));
}

uint8_t Specimen::PartsToCompute(uint8_t due, uint8_t parts)
{
    using D = DeferredColorimetry;
    uint8_t doing = due & parts;
    // The colour is converted from the sums, whose path the linearity chooses.
    if (doing & D::kColourDue)
        doing |= due & D::kSumsDue;
    if (doing & D::kSumsDue)
        doing |= due & D::kLinearDue;
    return doing;
}

void Specimen::RowParts(uint8_t parts, const CollectionConditions& c)
{
    using D = DeferredColorimetry;
    // The values are those of the type at the read, whatever it is now.
    if (parts & D::kLinearDue)
        GridLinearity();
    if (parts & D::kSumsDue)
        RowSums(c, deferred_.type_);
    if (parts & D::kColourDue)
        RowColour(c);
    if (parts & D::kPeakDue)
        GridPeak();
}

void Specimen::CompleteRowPartsDeferred(uint8_t parts) const
{
    const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
    RowPartsHeld(parts);
}

void Specimen::RowPartsHeld(uint8_t parts) const
{
    const uint8_t due = deferred_.due_.load(std::memory_order_relaxed);
    const uint8_t doing = PartsToCompute(due, parts);
    if (doing == 0)
        return;
    auto& self = const_cast<Specimen&>(*this);
    // Kept by the specimen until its values are complete; not copied, as a
    // copy would count on the line every completing thread writes.
    try {
        self.RowParts(doing, *deferred_.conditions_);
    } catch (const std::exception&) {
    }
    // Only a holder of the lock changes the bits, so a store does what a
    // locked and-not would, for one bus lock less a key.
    self.deferred_.due_.store(static_cast<uint8_t>(due & ~doing), std::memory_order_release);
}

void Specimen::CompleteDeferred() const
{
    const std::lock_guard<DeferredColorimetry::Lock> hold(deferred_.lock_);
    if (!deferred_.pending_.load(std::memory_order_relaxed))
        return;
    // The values are the specimen's own, worked out late: never a const object.
    const_cast<Specimen*>(this)->ComputeDeferred();
}

void Specimen::ComputeDeferred()
{
    const std::shared_ptr<const CollectionConditions> c = std::move(deferred_.conditions_);
    // Under the type of the read; the type, observer and viewing conditions
    // the specimen shows (the read's, or a user's since) are not written:
    // others may be reading them.
    try {
        if (const uint8_t due = deferred_.due_.load(std::memory_order_relaxed)) {
            RowParts(due, *c);
            deferred_.due_.store(0, std::memory_order_release);
        }
        // Nothing of the spectrum's own was computed to be kept.
        ComputeFields(*c, *c->Weights, false, {deferred_.type_, true});
    } catch (const std::exception&) {
        // Raw fields changed since the read into ones that cannot be computed:
        // the values of the read's part stand.
    }
    deferred_.Clear();
}

namespace {

template <bool RowValuesOnly = false, class Each>
void CompleteEach(std::size_t count, const Each& each)
{
    // A computation takes some microseconds: below this many, threads cost more than they save.
    constexpr std::size_t kAlone = 2048;
    if (!DeferredColorimetry::AnyPending())
        return;
    if constexpr (!RowValuesOnly) {
        if (ValuesForReader* reader = ValuesForReader::Current()) {
            reader->Fill(count, each);
            return;
        }
    }
    std::size_t pending = 0;
    for (std::size_t i = 0; i < count && pending < kAlone; ++i)
        if (const Specimen* s = each(i); s && s->ColorimetryPending())
            ++pending;
    const auto run = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i)
            if (const Specimen* s = each(i)) {
                if constexpr (RowValuesOnly)
                    s->CompleteRowValues();
                else
                    s->CompleteColorimetry();
            }
    };
    if (pending < kAlone)
        run(0, count);
    else
        ParallelFor(count, 512, run);
}

} // namespace

void Specimen::CompleteForReader() const
{
    if (ValuesForReader* reader = ValuesForReader::Current())
        reader->Of(*this);
    else
        CompleteDeferred();
}

const SpecimenValues& Specimen::DerivedDeferred() const
{
    if (ValuesForReader* reader = ValuesForReader::Current())
        return reader->Of(*this);
    CompleteDeferred();
    return derived_.Get();
}

void Specimen::TakeValuesOf(const Specimen& other)
{
    if (!(DeferredColorimetry::AnyPending() && other.deferred_.Pending()))
        return;
    // What a reader open here holds already, else worked out for this copy.
    if (ValuesForReader* reader = ValuesForReader::Current()) {
        const SpecimenValues& v = reader->Of(other);
        if (&v != &derived_.Get())
            derived_.Make() = v;
        return;
    }
    SpecimenValues& mine = derived_.Make();
    const SpecimenValues& v = other.ValuesAside(mine);
    if (&v != &mine)
        mine = v;
}

namespace {
thread_local ValuesForReader* openReader = nullptr;
// Below this many specimens' values, giving the heaps' pages back costs more than it saves.
constexpr std::size_t kGivenBackFrom = 2048;
} // namespace

struct ValuesForReader::Room {
    std::unordered_map<const Specimen*, std::unique_ptr<SpecimenValues>> held;
    const Specimen* last = nullptr;
    const SpecimenValues* lastValues = nullptr;
};

void ValuesForReader::Open()
{
    // Its room is made when first needed.
    open_ = true;
    outer_ = openReader;
    if (!outer_)
        openReader = this;
}

void ValuesForReader::Open(const Specimen* s)
{
    Open();
    if (s && s->ColorimetryPending())
        Of(*s);
}

void ValuesForReader::Open(const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    Open();
    CompleteColorimetry(specimens);
}

void ValuesForReader::Open(const std::vector<const Specimen*>& specimens)
{
    Open();
    CompleteColorimetry(specimens);
}

void ValuesForReader::Close()
{
    if (outer_)
        return;
    openReader = nullptr;
    if (!room_)
        return;
    const bool many = room_->held.size() >= kGivenBackFrom;
    delete room_;
    room_ = nullptr;
    if (many)
        ReturnFreedMemory();
}

ValuesForReader* ValuesForReader::Current()
{
    return openReader;
}

std::size_t ValuesForReader::Held() const
{
    return !open_ ? 0 : outer_ ? outer_->Held() : room_ ? room_->held.size() : 0;
}

const SpecimenValues& ValuesForReader::Of(const Specimen& s)
{
    if (outer_)
        return outer_->Of(s);
    if (!room_)
        room_ = new Room;
    Room& r = *room_;
    if (r.last == &s)
        return *r.lastValues;
    const SpecimenValues* values = nullptr;
    if (const auto found = r.held.find(&s); found != r.held.end()) {
        values = found->second.get();
    } else {
        auto room = std::make_unique<SpecimenValues>();
        values = &s.ValuesAside(*room);
        if (values == room.get())
            r.held.emplace(&s, std::move(room));
    }
    r.last = &s;
    r.lastValues = values;
    return *values;
}

void ValuesForReader::Fill(std::size_t count, const std::function<const Specimen*(std::size_t)>& each)
{
    if (!open_)
        Open();
    if (outer_) {
        outer_->Fill(count, each);
        return;
    }
    if (!room_)
        room_ = new Room;
    Room& r = *room_;
    std::vector<const Specimen*> due;
    for (std::size_t i = 0; i < count; ++i)
        if (const Specimen* s = each(i); s && s->ColorimetryPending() && !r.held.contains(s))
            due.push_back(s);
    std::sort(due.begin(), due.end());
    due.erase(std::unique(due.begin(), due.end()), due.end());
    std::vector<std::unique_ptr<SpecimenValues>> rooms(due.size());
    const auto run = [&](std::size_t begin, std::size_t end) {
        for (std::size_t i = begin; i < end; ++i) {
            rooms[i] = std::make_unique<SpecimenValues>();
            if (&due[i]->ValuesAside(*rooms[i]) != rooms[i].get())
                rooms[i].reset();
        }
    };
    // A computation takes some microseconds: below this many, threads cost more than they save.
    if (due.size() < 2048)
        run(0, due.size());
    else
        ParallelFor(due.size(), 512, run);
    r.held.reserve(r.held.size() + due.size());
    for (std::size_t i = 0; i < due.size(); ++i)
        if (rooms[i])
            r.held.emplace(due[i], std::move(rooms[i]));
    r.last = nullptr;
}

void CompleteColorimetry(const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    CompleteEach(specimens.size(), [&](std::size_t i) -> const Specimen* { return specimens[i].get(); });
}

void CompleteColorimetry(const std::vector<const Specimen*>& specimens)
{
    CompleteEach(specimens.size(), [&](std::size_t i) { return specimens[i]; });
}

void CompleteRowValues(const std::vector<const Specimen*>& specimens)
{
    CompleteEach<true>(specimens.size(), [&](std::size_t i) { return specimens[i]; });
}

double ColorModule::RMSE(const Specimen& first, const Specimen& second)
{
    // A made grid is summed as it is made: the resampling then runs while the
    // sum waits on its own last step. The other is kept at hand, as the one
    // a loop of these holds against many.
    if (second.Data1nm.IsMade())
        return RMSEOfSquares(second.Data1nm.SquaredDifferences(first.Data1nm, true));
    if (first.Data1nm.IsMade())
        return RMSEOfSquares(first.Data1nm.SquaredDifferences(second.Data1nm, false));
    const Spectrum1nm::Values a = first.Data1nm.Read();
    const Spectrum1nm::Values b = second.Data1nm.Read();
    return RMSE(a, b);
}
