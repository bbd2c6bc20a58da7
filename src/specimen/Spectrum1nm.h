#pragma once
// A spectrum's values on the 380..780 nm 1 nm grid, held in the object itself:
// a specimen carries them wherever it lies (in a document's storage beside
// its other fields) instead of in an allocation of its own, and a copy of the
// specimen always owns its copy of them. A new one is all zeros. It reads and
// writes as a contiguous container of fixed size, so it goes wherever a span
// of doubles is taken.
#include "common/StrictBounds.h"

#include <array>
#include <cstddef>
#include <stdexcept>

class Spectrum1nm {
public:
    static constexpr std::size_t kSize = 401;

    using value_type = double;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = double&;
    using const_reference = const double&;
    using pointer = double*;
    using const_pointer = const double*;
    using iterator = double*;
    using const_iterator = const double*;

    Spectrum1nm() : values_{} {}

    static constexpr std::size_t size() { return kSize; }
    static constexpr bool empty() { return false; }

    double* data() { return values_.data(); }
    const double* data() const { return values_.data(); }

    double* begin() { return values_.data(); }
    double* end() { return values_.data() + kSize; }
    const double* begin() const { return values_.data(); }
    const double* end() const { return values_.data() + kSize; }
    const double* cbegin() const { return begin(); }
    const double* cend() const { return end(); }

    double& operator[](std::size_t i)
    {
        StopOutsideBounds(i >= kSize);
        return values_[i];
    }
    const double& operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= kSize);
        return values_[i];
    }
    double& at(std::size_t i)
    {
        Check(i);
        return values_[i];
    }
    const double& at(std::size_t i) const
    {
        Check(i);
        return values_[i];
    }

    void fill(double v) { values_.fill(v); }

    friend bool operator==(const Spectrum1nm& a, const Spectrum1nm& b) = default;

private:
    static void Check(std::size_t i)
    {
        if (i >= kSize)
            throw std::out_of_range("Spectrum1nm: index beyond the grid");
    }

    std::array<double, kSize> values_;
};
