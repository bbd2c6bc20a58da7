#pragma once
// A fixed-length array of N doubles that reads as zero until written, and
// whose memory is only the elements from 0 up to the highest one written.
// A specimen's arrays have fixed bounds (3001 raw samples, 401 grid points,
// the light-source metrics) but most specimens fill a few dozen samples and
// never touch the light-source arrays, so these take no memory at all.
//
// Reading never allocates: a const element, an iterator and `values()` see
// zeros beyond what is held. Writing through operator[] or at() makes room up
// to that element (references to earlier elements may then move). An index at
// or beyond N is refused with std::out_of_range by at() and by a write.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

template <std::size_t N>
class SampleArray {
    static_assert(N > 0 && N <= UINT32_MAX);

public:
    using value_type = double;
    using size_type = std::size_t;

    // Random access over all N elements, read-only.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using pointer = const double*;
        using reference = const double&;

        const_iterator() = default;
        const_iterator(const SampleArray* a, std::size_t i) : a_(a), i_(i) {}

        reference operator*() const { return a_->Ref(i_); }
        reference operator[](difference_type d) const { return a_->Ref(i_ + d); }
        const_iterator& operator++() { ++i_; return *this; }
        const_iterator operator++(int) { const_iterator t = *this; ++i_; return t; }
        const_iterator& operator--() { --i_; return *this; }
        const_iterator operator--(int) { const_iterator t = *this; --i_; return t; }
        const_iterator& operator+=(difference_type d) { i_ += d; return *this; }
        const_iterator& operator-=(difference_type d) { i_ -= d; return *this; }
        friend const_iterator operator+(const_iterator it, difference_type d) { return it += d; }
        friend const_iterator operator+(difference_type d, const_iterator it) { return it += d; }
        friend const_iterator operator-(const_iterator it, difference_type d) { return it -= d; }
        friend difference_type operator-(const const_iterator& a, const const_iterator& b)
        {
            return static_cast<difference_type>(a.i_) - static_cast<difference_type>(b.i_);
        }
        friend bool operator==(const const_iterator& a, const const_iterator& b) { return a.i_ == b.i_; }
        friend auto operator<=>(const const_iterator& a, const const_iterator& b) { return a.i_ <=> b.i_; }

    private:
        const SampleArray* a_ = nullptr;
        std::size_t i_ = 0;
    };
    using iterator = const_iterator;

    SampleArray() = default;
    SampleArray(const SampleArray& other) { CopyFrom(other); }
    SampleArray(SampleArray&& other) noexcept
        : data_(std::move(other.data_)), held_(std::exchange(other.held_, 0)) {}
    SampleArray& operator=(const SampleArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    SampleArray& operator=(SampleArray&& other) noexcept
    {
        data_ = std::move(other.data_);
        held_ = std::exchange(other.held_, 0);
        return *this;
    }

    static constexpr std::size_t size() { return N; }
    // Elements that take memory: 0 .. held() - 1.
    std::size_t held() const { return held_; }
    // The held elements; every later one is zero.
    std::span<const double> values() const { return {data_.get(), held_}; }

    double operator[](std::size_t i) const { return i < held_ ? data_[i] : 0.0; }
    double& operator[](std::size_t i)
    {
        if (i >= held_)
            Grow(i + 1);
        return data_[i];
    }
    double at(std::size_t i) const
    {
        Check(i);
        return (*this)[i];
    }
    double& at(std::size_t i)
    {
        Check(i);
        return (*this)[i];
    }

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, N}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // Makes room for elements 0 .. n - 1 at once, for a writer that knows how
    // many it will fill.
    void Hold(std::size_t n)
    {
        if (n > held_)
            Resize(std::min(n, N));
    }

    // Elements first .. first + values.size() - 1 become `values`.
    void Assign(std::span<const double> from, std::size_t first = 0)
    {
        if (from.empty())
            return;
        if (first > N || from.size() > N - first)
            throw std::out_of_range("SampleArray: values beyond the array");
        Hold(first + from.size());
        std::copy(from.begin(), from.end(), data_.get() + first);
    }

    // Every element becomes `v`; zero gives the memory back.
    void fill(double v)
    {
        if (v == 0.0 && !std::signbit(v)) {
            data_.reset();
            held_ = 0;
            return;
        }
        Hold(N);
        std::fill_n(data_.get(), N, v);
    }

private:
    static constexpr double kZero = 0.0;

    const double& Ref(std::size_t i) const { return i < held_ ? data_[i] : kZero; }

    static void Check(std::size_t i)
    {
        if (i >= N)
            throw std::out_of_range("SampleArray: index beyond the array");
    }

    // Room up to element need - 1, with some to spare so that a writer going
    // one element at a time does not copy the array at every step.
    void Grow(std::size_t need)
    {
        Check(need - 1);
        Resize(std::min(N, std::max({need, std::size_t{held_} + held_ / 2, std::size_t{8}})));
    }

    void Resize(std::size_t n)
    {
        auto grown = std::make_unique<double[]>(n);  // zeros
        std::copy_n(data_.get(), held_, grown.get());
        data_ = std::move(grown);
        held_ = static_cast<uint32_t>(n);
    }

    void CopyFrom(const SampleArray& other)
    {
        if (other.held_ == 0) {
            data_.reset();
            held_ = 0;
            return;
        }
        auto copy = std::make_unique_for_overwrite<double[]>(other.held_);
        std::copy_n(other.data_.get(), other.held_, copy.get());
        data_ = std::move(copy);
        held_ = other.held_;
    }

    std::unique_ptr<double[]> data_;
    uint32_t held_ = 0;
};
