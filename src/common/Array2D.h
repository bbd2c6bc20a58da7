#pragma once
// Row-major two-dimensional array with inclusive upper bounds converted to
// element counts by the caller (upper bounds N, M -> Array2D(N + 1, M + 1)).
#include "common/StrictBounds.h"

#include <cstddef>
#include <stdexcept>
#include <vector>

template <typename T>
class Array2D {
public:
    Array2D() = default;
    Array2D(std::size_t rows, std::size_t cols, const T& value = T())
        : rows_(rows), cols_(cols), data_(rows * cols, value) {}

    std::size_t rows() const { return rows_; }
    std::size_t cols() const { return cols_; }
    bool empty() const { return data_.empty(); }

    // Checked access: an index outside the array throws std::out_of_range.
    T& at(std::size_t r, std::size_t c) { check(r, c); return data_[r * cols_ + c]; }
    const T& at(std::size_t r, std::size_t c) const { check(r, c); return data_[r * cols_ + c]; }

    // Unchecked access for hot loops whose bounds were checked once outside.
    T& operator()(std::size_t r, std::size_t c)
    {
        StopOutsideBounds(r >= rows_ || c >= cols_);
        return data_[r * cols_ + c];
    }
    const T& operator()(std::size_t r, std::size_t c) const
    {
        StopOutsideBounds(r >= rows_ || c >= cols_);
        return data_[r * cols_ + c];
    }

    T* row(std::size_t r) { check(r, 0); return data_.data() + r * cols_; }
    const T* row(std::size_t r) const { check(r, 0); return data_.data() + r * cols_; }

    void resize(std::size_t rows, std::size_t cols, const T& value = T())
    {
        rows_ = rows;
        cols_ = cols;
        data_.assign(rows * cols, value);
    }
    void fill(const T& value) { std::fill(data_.begin(), data_.end(), value); }

    std::vector<T>& data() { return data_; }
    const std::vector<T>& data() const { return data_; }

    bool operator==(const Array2D&) const = default;

private:
    void check(std::size_t r, std::size_t c) const
    {
        if (r >= rows_ || c >= cols_)
            throw std::out_of_range("Array2D index out of range");
    }

    std::size_t rows_ = 0;
    std::size_t cols_ = 0;
    std::vector<T> data_;
};
