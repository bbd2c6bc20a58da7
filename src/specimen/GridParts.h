#pragma once
// What the 1 nm grids that make their values when read share: the values
// taken at once for reading, and one element for writing.

#include "common/StrictBounds.h"

#include <array>
#include <cstddef>
#include <span>

// The grid's values taken at once: where the grid holds them, or made into
// room of their own. For reading while the grid is not written (a write may
// move or free the values held). The owner's Values fills it.
class GridValues {
public:
    static constexpr std::size_t kSize = 401;

    GridValues() = default;
    GridValues(const GridValues&) = delete;
    GridValues& operator=(const GridValues&) = delete;

    static constexpr std::size_t size() { return kSize; }
    const double* data() const { return p_; }
    const double* begin() const { return p_; }
    const double* end() const { return p_ + kSize; }
    double operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= kSize);
        return p_[i];
    }
    std::span<const double> span() const { return {p_, kSize}; }
    operator std::span<const double>() const { return span(); }

protected:
    const double* p_ = nullptr;
    std::array<double, kSize> room_;
};

// One element for writing: reads as its value, and an assignment keeps the
// grid's values before it writes (through the owner's Get and Hold).
template <class Owner>
class GridElement {
public:
    GridElement(Owner& grid, std::size_t i) : grid_(&grid), i_(i) {}
    operator double() const { return grid_->Get(i_); }
    GridElement& operator=(double v)
    {
        grid_->Hold()[i_] = v;
        return *this;
    }
    GridElement& operator=(const GridElement& other) { return *this = static_cast<double>(other); }
    GridElement& operator+=(double v) { return *this = static_cast<double>(*this) + v; }
    GridElement& operator-=(double v) { return *this = static_cast<double>(*this) - v; }
    GridElement& operator*=(double v) { return *this = static_cast<double>(*this) * v; }
    GridElement& operator/=(double v) { return *this = static_cast<double>(*this) / v; }

private:
    Owner* grid_;
    std::size_t i_;
};
