/*
 * A 1 nm grid is kept in one of three forms: nothing at all for zeros, a full array of its own, or
 * the coarser samples it is made from. Samples are turned into a grid when read, and MadeGrids
 * finds values already made by the grid's id. Hold changes either other form into a full array
 * before anything is written. Copies of a made grid share its owned samples through a count, while
 * lent samples are copied unless CopySharing is used.
 */
#include "specimen/Spectrum1nm.h"

#include "colour/Integration.h"
#include "colour/Resampling.h"
#include "common/Prefetch.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <cmath>
#include <new>
#include <stdexcept>
#include <utility>

namespace {

// The wavelength of out[0], so a sample at 400 nm belongs at index 20.
constexpr int64_t kSpectrum1nmFirstNm = 380;

// Uninitialised and without a count before it, so Release frees it by plain delete and never
// through ReleaseSamples.
double* NewValues(std::size_t n) { return static_cast<double*>(::operator new(n * sizeof(double))); }

// Samples a grid owns are never written once made, so its copies share them
// and count their holders in a word before them (a copy of a specimen, or a
// curve drawn from it, costs no copy of its samples).
struct SampleHolders {
    std::atomic<uint32_t> count{1};
    // Fills the header up so that doubles laid right behind it stay aligned.
    uint32_t unused = 0;
};
static_assert(sizeof(SampleHolders) == Spectrum1nm::kOwnedSamplesExtra);

// Room for n samples, singles or doubles, with one holder.
double* NewSamples(std::size_t n, bool single)
{
    // 31 singles take 124 bytes behind the header, 31 doubles 248.
    void* block = ::operator new(sizeof(SampleHolders) + n * (single ? sizeof(float) : sizeof(double)));
    new (block) SampleHolders;
    // The pointer is typed double even where singles lie there; the grid's single_ says how to
    // read it.
    return reinterpret_cast<double*>(static_cast<SampleHolders*>(block) + 1);
}

// Valid just for pointers from NewSamples: a held array or lent samples have no header before
// them.
SampleHolders& HoldersOf(double* samples) { return reinterpret_cast<SampleHolders*>(samples)[-1]; }

double* ShareSamples(double* samples)
{
    // Relaxed is enough, as the caller's own holder keeps the block alive meanwhile.
    HoldersOf(samples).count.fetch_add(1, std::memory_order_relaxed);
    return samples;
}

void ReleaseSamples(double* samples) noexcept
{
    SampleHolders& holders = HoldersOf(samples);
    if (holders.count.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        holders.~SampleHolders();
        ::operator delete(&holders);
    }
}

} // namespace

Spectrum1nm::Values::Values(const Spectrum1nm& grid, bool keep)
{
    // With keep, values made here are also stored under the grid's id, so that a later read can
    // find them.
    switch (grid.kind_) {
    case Kind::Held:
        Lie(grid.p_);
        return;
    case Kind::Zero: {
        const std::span<double, kSize> room = Room();
        std::fill(room.begin(), room.end(), 0.0);
        return;
    }
    case Kind::Made:
        MakeOrFind(grid.id_, [&](std::span<double, kSize> out) {
            grid.MakeInto(out);
            if (keep)
                MadeGrids::Keep(grid.id_, out);
        });
        return;
    }
}

void Spectrum1nm::ReadInto(std::span<double, kSize> out) const
{
    switch (kind_) {
    case Kind::Held: std::copy_n(p_, kSize, out.begin()); return;
    case Kind::Zero: std::fill(out.begin(), out.end(), 0.0); return;
    case Kind::Made: MadeGrids::FindOrMake(id_, out, [&](std::span<double, kSize> room) { MakeInto(room); }); return;
    }
}

void Spectrum1nm::Prefetch() const
{
    // For a made grid it is the samples that a read will touch, not the grid: 31 singles are 124
    // bytes.
    const std::size_t bytes = kind_ == Kind::Held   ? kSize * sizeof(double)
                              : kind_ == Kind::Made ? count_ * (single_ ? sizeof(float) : sizeof(double))
                                                    : 0;
    if (p_ && bytes > 0)
        PrefetchBytes(p_, bytes);
}

double Spectrum1nm::SquaredDifferences(std::span<const double, kSize> other, bool otherFirst) const
{
    // With no values at hand, the sum is taken straight from the samples, without laying out the
    // whole grid. Step 1 needs no resampling and goes the usual way, as does a case the direct sum
    // declines by returning false.
    if (kind_ == Kind::Made && step_ != 1 && !MadeGrids::Find(id_)) {
        double sum = 0;
        std::array<double, kSize> room;
        if (ColorModule::ResampledSquaredDifferences(MadeFrom().Widened(room), start_, end_, step_, count_, other,
                                                     otherFirst, sum)) {
            MadeGrids::CountMade();
            return sum;
        }
    }
    const Values v(*this);
    return otherFirst ? ColorModule::SquaredDifferences(other, v.span())
                      : ColorModule::SquaredDifferences(v.span(), other);
}

double Spectrum1nm::SquaredDifferences(const Spectrum1nm& other, bool otherFirst) const
{
    // Nothing below keeps values on this thread, so those found at hand stay
    // where they are until the sum is done.
    const double* at = other.kind_ == Kind::Held   ? other.p_
                       : other.kind_ == Kind::Made ? MadeGrids::Find(other.id_)
                                                   : nullptr;
    if (at)
        return SquaredDifferences(std::span<const double, kSize>(at, kSize), otherFirst);
    // Reached for zeros and for a made grid not at hand. Its values are kept, so comparing many
    // grids with the same other one makes them once while they stay kept.
    const Values v(other, true);
    return SquaredDifferences(v.span(), otherFirst);
}

bool Spectrum1nm::Makes(int64_t step)
{
    return step == 1 || step == 2 || step == 3 || step == 4 || step == 5 || step == 10;
}

// Sets linear to true just where ResampleTo1nm succeeds without clipping; a plain copy at step 1,
// the straight-line fallback and zeros all leave it false.
void Spectrum1nm::Make(std::span<const double> samples, int64_t startNm, int64_t endNm, int64_t step,
                       std::span<double, kSize> out, bool& linear)
{
    linear = false;
    const auto n = static_cast<int64_t>(samples.size());
    if (step == 1) {
        std::fill(out.begin(), out.end(), 0.0);
        // Samples from 400 nm on start at out[20], and the rest stays zero. They must fit within
        // the grid.
        std::copy(samples.begin(), samples.end(), out.begin() + (startNm - kSpectrum1nmFirstNm));
        return;
    }
    // A part too short for Sprague's polynomial is drawn straight between its
    // samples, so a specimen that holds values never computes as black.
    bool clipped = false;
    if (n > 0 && ColorModule::ResampleTo1nm(samples, startNm, endNm, step, n, out, true, clipped))
        linear = !clipped;
    else if (n == 0 || !ColorModule::LinearTo1nm(samples, startNm, step, n, out))
        std::fill(out.begin(), out.end(), 0.0);
}

void Spectrum1nm::MakeInto(std::span<double, kSize> out) const
{
    bool linear = false;
    std::array<double, kSize> room;
    Make(MadeFrom().Widened(room), start_, end_, step_, out, linear);
}

// The values must be those the samples make, since readers will get them in place of a computed
// grid. They are kept after the other SetMade has given the grid its new id.
void Spectrum1nm::SetMade(SampleSpan samples, int64_t startNm, int64_t endNm, int64_t step,
                          bool shared, std::span<const double, kSize> values)
{
    SetMade(samples, startNm, endNm, step, shared);
    // Read again soon, by the colorimetry that follows.
    MadeGrids::Keep(id_, values);
}

void Spectrum1nm::SetMade(SampleSpan samples, int64_t startNm, int64_t endNm, int64_t step, bool shared)
{
    // Checked before anything changes, so a refused step leaves the grid as it was.
    if (!Makes(step))
        throw std::out_of_range("Spectrum1nm: a step the grid is not made from");
    // The copy is made before Release: a failed allocation then leaves the grid intact, and the
    // samples may lie in this grid's own memory.
    double* kept = nullptr;
    const bool single = samples.Singles();
    if (!shared && !samples.empty()) {
        kept = NewSamples(samples.size(), single);
        std::memcpy(kept, samples.data(), samples.size() * (single ? sizeof(float) : sizeof(double)));
    }
    Release();
    // Shared samples are not copied or freed here, so they must outlive the grid. The cast drops
    // const for storage alone; a made grid's samples are not written through p_.
    p_ = shared ? static_cast<double*>(const_cast<void*>(samples.data())) : kept;
    single_ = single;
    // A new id for new samples keeps values stored under the old one from being found for them.
    id_ = MadeGrids::NewId();
    start_ = static_cast<int16_t>(startNm);
    end_ = static_cast<int16_t>(endNm);
    count_ = static_cast<uint16_t>(samples.size());
    step_ = static_cast<uint8_t>(step);
    kind_ = Kind::Made;
    shared_ = shared;
}

// Makes the grid writable. The values are computed before Release, which may free the samples they
// come from. Release also clears the id, so values changed later are not confused with those
// stored for the samples.
std::span<double, Spectrum1nm::kSize> Spectrum1nm::Hold()
{
    if (kind_ != Kind::Held) {
        double* values = NewValues(kSize);
        if (kind_ == Kind::Made) {
            MakeInto(std::span<double, kSize>(values, kSize));
            MadeGrids::CountMade();
        }
        else
            std::fill_n(values, kSize, 0.0);
        Release();
        p_ = values;
        kind_ = Kind::Held;
    }
    return std::span<double, kSize>(p_, kSize);
}

void Spectrum1nm::fill(double v)
{
    // Negative zero takes the long way, because the empty form reads back as positive zero.
    if (v == 0.0 && !std::signbit(v)) {
        Release();
        return;
    }
    const std::span<double, kSize> values = Hold();
    std::fill(values.begin(), values.end(), v);
}

std::size_t Spectrum1nm::HeapBytes() const
{
    switch (kind_) {
    case Kind::Zero: return 0;
    case Kind::Held: return kSize * sizeof(double);
    case Kind::Made:
        // Each holder reports shared-by-count samples in full, so a sum over copies counts one
        // block several times. Lent samples count as nothing.
        return shared_ || !p_ ? 0 : count_ * (single_ ? sizeof(float) : sizeof(double)) + kOwnedSamplesExtra;
    }
    return 0;
}

// The new memory is taken before the old is released, so a failed allocation changes nothing. The
// other grid must not be this one, as Release would wipe the shape that KeepShapeOf then reads;
// callers check this.
void Spectrum1nm::CopyFrom(const Spectrum1nm& other)
{
    double* values = nullptr;
    if (other.kind_ == Kind::Held) {
        values = NewValues(kSize);
        std::copy_n(other.p_, kSize, values);
    } else if (other.kind_ == Kind::Made && other.count_ > 0 && !other.shared_) {
        values = ShareSamples(other.p_);
    } else if (other.kind_ == Kind::Made && other.count_ > 0) {
        // A copy owns its samples: it may outlive where the others lie.
        const std::size_t bytes = other.count_ * (other.single_ ? sizeof(float) : sizeof(double));
        values = NewSamples(other.count_, other.single_);
        std::memcpy(values, other.p_, bytes);
    }
    Release();
    p_ = values;
    KeepShapeOf(other);
}

void Spectrum1nm::CopySharing(const Spectrum1nm& other)
{
    if (this == &other)
        return;
    if (!other.SharesSamples()) {
        CopyFrom(other);
        return;
    }
    Release();
    p_ = other.p_;
    KeepShapeOf(other);
    // Set last, since KeepShapeOf clears it. This copy must not outlive the lent samples.
    shared_ = true;
}

void Spectrum1nm::KeepShapeOf(const Spectrum1nm& other)
{
    // The id goes along because the same samples make the same values, so a copy finds what was
    // stored for the first grid.
    id_ = other.id_;
    start_ = other.start_;
    end_ = other.end_;
    count_ = other.count_;
    step_ = other.step_;
    kind_ = other.kind_;
    shared_ = false;
    single_ = other.single_;
}

void Spectrum1nm::Release() noexcept
{
    // Must look at the kind before it is reset: samples give up one holder, while a held array is
    // freed outright. The grid ends as zeros, and a second call does nothing more.
    if (p_ && !shared_) {
        if (kind_ == Kind::Made)
            ReleaseSamples(p_);
        else
            ::operator delete(p_);
    }
    p_ = nullptr;
    id_ = 0;
    start_ = end_ = 0;
    count_ = 0;
    step_ = 0;
    kind_ = Kind::Zero;
    shared_ = false;
    single_ = false;
}

Spectrum1nm::Spectrum1nm(const Spectrum1nm& other) { CopyFrom(other); }

// Not noexcept, because moving from a grid with lent samples copies them and may fail to allocate.
Spectrum1nm::Spectrum1nm(Spectrum1nm&& other) { TakeFrom(other); }

Spectrum1nm& Spectrum1nm::operator=(const Spectrum1nm& other)
{
    if (this != &other)
        CopyFrom(other);
    return *this;
}

Spectrum1nm& Spectrum1nm::operator=(Spectrum1nm&& other)
{
    if (this != &other)
        TakeFrom(other);
    return *this;
}

void Spectrum1nm::TakeFrom(Spectrum1nm& other)
{
    // Shared samples stay with the one who shared them: copied.
    if (other.shared_) {
        CopyFrom(other);
        return;
    }
    Release();
    // The pointer is taken out first so that releasing the other grid does not free it, and the
    // shape is read before that release clears it.
    p_ = std::exchange(other.p_, nullptr);
    KeepShapeOf(other);
    other.Release();
}

// Compares values, not forms: a held and a made grid can be equal, 0.0 equals -0.0, and a grid
// with a NaN differs even from itself.
bool operator==(const Spectrum1nm& a, const Spectrum1nm& b)
{
    const Spectrum1nm::Values x = a.Read();
    const Spectrum1nm::Values y = b.Read();
    return std::equal(x.begin(), x.end(), y.begin());
}
