#pragma once
// What the 1 nm grids that make their values when read share: the names of
// made values and the thread's cache of the last few made, the values taken
// at once for reading, and one element for writing.
//
// A made grid is read whole or not at all: it has no element reads, so no
// loop can make it again for every element it reads (nor a loop over many
// grids make each of them once an element). Read() makes it once; its values
// live as long as the Values it gave, which cannot become a std::span or
// hand out a pointer while it is a temporary.
//
// A made grid may read the samples it is made from where their owner laid
// them (shared) rather than keep a copy: such a grid lives no longer than
// that owner keeps them, so a copy or a move of it takes a copy of the
// samples, and only a grid that lives within the owner shares them again.

#include "common/IndexIterator.h"
#include "common/StrictBounds.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

namespace MadeGrids {

constexpr std::size_t kSize = 401;

// A name for made values, never given twice; copies of a grid share it.
uint64_t NewId();
// The values named `id`, where this thread made or kept them last; null when gone.
const double* Find(uint64_t id);
// Keeps `values` named `id` on this thread, for a read that follows soon.
void Keep(uint64_t id, std::span<const double, kSize> values);
// Counts one grid made, on this thread.
void CountMade();
// Grids made so far on every thread, to tell whether a reader made each once.
uint64_t MadeCount();

// The values named `id` into `out`: copied from the thread's cache where they
// are, else made there by make(out).
template <class Make>
void FindOrMake(uint64_t id, std::span<double, kSize> out, Make&& make)
{
    if (const double* kept = Find(id)) {
        std::memcpy(out.data(), kept, kSize * sizeof(double));
    } else {
        make(out);
        CountMade();
    }
}

} // namespace MadeGrids

// The grid's values taken at once: where the grid holds them, or made into
// room of their own. For reading while the grid is not written (a write may
// move or free the values held). The owner's Values fills it.
class GridValues {
public:
    static constexpr std::size_t kSize = MadeGrids::kSize;

    // Reads by index: not contiguous, so that no std::span is made of a
    // temporary Values.
    using const_iterator = IndexIterator<const GridValues, double>;

    GridValues() = default;
    GridValues(const GridValues&) = delete;
    GridValues& operator=(const GridValues&) = delete;

    static constexpr std::size_t size() { return kSize; }
    double operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= kSize);
        return p_[i];
    }
    const_iterator begin() const& { return {this, 0}; }
    const_iterator end() const& { return {this, kSize}; }
    // Of a named Values only: a temporary's values end with the expression.
    const double* data() const& { return p_; }
    std::span<const double, kSize> span() const& { return std::span<const double, kSize>(p_, kSize); }
    operator std::span<const double>() const& { return span(); }
    const double* data() const&& = delete;
    std::span<const double, kSize> span() const&& = delete;
    operator std::span<const double>() const&& = delete;
    const_iterator begin() const&& = delete;
    const_iterator end() const&& = delete;

protected:
    // Reads the values where they lie.
    void Lie(const double* values) { p_ = values; }
    // The values named `id`: copied from the thread's cache where they are,
    // else made into room of their own by make(room).
    template <class Make>
    void MakeOrFind(uint64_t id, Make&& make)
    {
        MadeGrids::FindOrMake(id, room_, make);
        p_ = room_.data();
    }
    // Room of its own for the values, to be filled by the owner.
    std::span<double, kSize> Room()
    {
        p_ = room_.data();
        return room_;
    }

private:
    const double* p_ = nullptr;
    std::array<double, kSize> room_;
};

// One element for writing: an assignment keeps the grid's values before it
// writes (through the owner's Hold). It does not read as a value: reads go
// through the owner's Read().
template <class Owner>
class GridElement {
public:
    GridElement(Owner& grid, std::size_t i) : grid_(&grid), i_(i) {}
    GridElement(const GridElement&) = default;
    GridElement& operator=(double v)
    {
        grid_->Hold()[i_] = v;
        return *this;
    }
    GridElement& operator=(const GridElement&) = delete;
    GridElement& operator+=(double v) { return Apply([v](double& x) { x += v; }); }
    GridElement& operator-=(double v) { return Apply([v](double& x) { x -= v; }); }
    GridElement& operator*=(double v) { return Apply([v](double& x) { x *= v; }); }
    GridElement& operator/=(double v) { return Apply([v](double& x) { x /= v; }); }

private:
    template <class F>
    GridElement& Apply(F f)
    {
        f(grid_->Hold()[i_]);
        return *this;
    }

    Owner* grid_;
    std::size_t i_;
};
