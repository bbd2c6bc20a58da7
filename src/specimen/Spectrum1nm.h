#pragma once
// A spectrum's 401 values on the 380..780 nm 1 nm grid. Most grids are the
// resampling of a specimen's own visible samples, so such a grid keeps only
// what it was made from (the samples, their first and last wavelength and
// step) and makes its values again whenever they are read: a specimen then
// holds no 3.2 KB of grid it can make itself. A grid written element by
// element keeps its values. Either way it writes as 401 doubles and reads
// whole, through Read(): reading never changes what is held, and the first
// write keeps the values.
//
// A new one is all zeros. Copies are independent.
#include "common/IndexIterator.h"
#include "common/StrictBounds.h"
#include "specimen/GridParts.h"
#include "specimen/SampleArray.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>

class Spectrum1nm {
public:
    static constexpr std::size_t kSize = GridValues::kSize;
    // The wavelengths of its first and last elements.
    static constexpr int64_t kFirstNm = 380;
    static constexpr int64_t kLastNm = 780;

    using value_type = double;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;

    // The 401 values taken at once: the values held, or those made from the
    // samples in room of its own.
    class Values : public GridValues {
    public:
        // `keep`: values made are also kept at hand on this thread.
        explicit Values(const Spectrum1nm& grid, bool keep = false);
    };

    using Element = GridElement<Spectrum1nm>;

    // Random access over the 401 elements, for writing.
    using iterator = IndexIterator<Spectrum1nm, Element>;

    Spectrum1nm() = default;
    Spectrum1nm(const Spectrum1nm& other);
    Spectrum1nm(Spectrum1nm&& other);
    Spectrum1nm& operator=(const Spectrum1nm& other);
    Spectrum1nm& operator=(Spectrum1nm&& other);
    ~Spectrum1nm() { Release(); }

    static constexpr std::size_t size() { return kSize; }
    static constexpr bool empty() { return false; }

    Element operator[](std::size_t i)
    {
        StopOutsideBounds(i >= kSize);
        return Element(*this, i);
    }
    Element at(std::size_t i)
    {
        Check(i);
        return Element(*this, i);
    }

    iterator begin() { return {this, 0}; }
    iterator end() { return {this, kSize}; }

    // Every value at once, for reading.
    Values Read() const { return Values(*this); }
    // The values Read() gives, into `out`: for a reader that keeps them.
    void ReadInto(std::span<double, kSize> out) const;
    // Asks the processor for what ReadInto reads, for a reader that goes
    // through many grids in turn: it calls this for a grid a few ahead of
    // the one it reads. Samples that lie apart in the heap otherwise reach
    // the processor only when the making asks for them.
    void Prefetch() const;

    // The sum over i = 0 .. 400, in that order, of d * d, d = other[i] - v[i]
    // (otherFirst) or v[i] - other[i], v its values. Made values are summed
    // as they are made and not kept, unless this thread has them at hand.
    double SquaredDifferences(std::span<const double, kSize> other, bool otherFirst) const;
    // The same with `other`'s values, read where they lie when it holds them
    // or this thread has them at hand, else made and kept at hand.
    double SquaredDifferences(const Spectrum1nm& other, bool otherFirst) const;

    // The values held for writing: a made grid keeps its values first.
    std::span<double, kSize> Hold();

    // Every element becomes `v`; +0 holds nothing.
    void fill(double v);

    // What Init1nmData makes of `samples` (sample j at startNm + j * step nm,
    // the last at endNm): a step of 2, 3, 4, 5 or 10 nm resampled (or drawn
    // straight between fewer than six samples; zeros where neither can be),
    // a step of 1 copied onto its own wavelengths with zeros elsewhere.
    // `linear`: the resampling raised no value to 0.
    static bool Makes(int64_t step);
    static void Make(std::span<const double> samples, int64_t startNm, int64_t endNm, int64_t step,
                     std::span<double, kSize> out, bool& linear);

    // The grid becomes Make of these samples, kept rather than its values.
    // With `shared` the samples are not copied: the caller keeps them as they
    // are, where they are, for as long as this grid and its copies made
    // without copying them (moves) live. `values` is what Make gave.
    // Samples held as singles are kept as singles.
    void SetMade(SampleSpan samples, int64_t startNm, int64_t endNm, int64_t step, bool shared,
                 std::span<const double, kSize> values);
    // The same before anything made its values: they are made when first read.
    void SetMade(SampleSpan samples, int64_t startNm, int64_t endNm, int64_t step, bool shared);

    // Whether the values are made from samples, and from which: empty when not.
    bool IsMade() const { return kind_ == Kind::Made; }
    SampleSpan MadeFrom() const
    {
        if (kind_ != Kind::Made)
            return {};
        if (single_)
            return std::span<const float>(reinterpret_cast<const float*>(p_), count_);
        return std::span<const double>(p_, count_);
    }
    // Whether the values are made from samples beginning at startNm, `step` nm apart.
    bool IsMadeAs(int64_t startNm, int64_t step) const
    {
        return kind_ == Kind::Made && start_ == startNm && step_ == step;
    }
    // Whether its samples lie where whoever shared them keeps them (SetMade).
    bool SharesSamples() const { return kind_ == Kind::Made && shared_; }
    // This grid becomes a copy of `other` that reads `other`'s shared samples
    // where they lie rather than copying them: for a grid that lives no
    // longer than whoever keeps those samples (the record `other` is in, or
    // what holds that record alive for it). A move of it copies them.
    void CopySharing(const Spectrum1nm& other);
    // Bytes of the heap this grid holds (samples its copies share counted
    // in each).
    std::size_t HeapBytes() const;
    // What a block of samples a grid owns takes beside them: the count of
    // the grids that share it.
    static constexpr std::size_t kOwnedSamplesExtra = sizeof(double);

    friend bool operator==(const Spectrum1nm& a, const Spectrum1nm& b);

private:
    friend class GridElement<Spectrum1nm>;

    enum class Kind : uint8_t { Zero, Held, Made };

    static void Check(std::size_t i)
    {
        if (i >= kSize)
            throw std::out_of_range("Spectrum1nm: index beyond the grid");
    }

    void MakeInto(std::span<double, kSize> out) const;
    void CopyFrom(const Spectrum1nm& other);
    void TakeFrom(Spectrum1nm& other);
    // Everything but the values' pointer, from `other`; owning what it holds.
    void KeepShapeOf(const Spectrum1nm& other);
    void Release() noexcept;

    // Held: kSize values; Made: count_ samples (singles with single_), owned
    // unless shared_, and when owned shared by the grid's copies.
    double* p_ = nullptr;
    // Names the made values, the same in every copy (MadeGrids::NewId).
    uint64_t id_ = 0;
    int16_t start_ = 0;
    int16_t end_ = 0;
    uint16_t count_ = 0;
    Kind kind_ = Kind::Zero;
    // In one byte, so that a grid takes three words: a step is at most 10.
    uint8_t step_ : 4 = 0;
    bool shared_ : 1 = false;
    bool single_ : 1 = false;
};
