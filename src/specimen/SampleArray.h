#pragma once
// A fixed-length array of N doubles that reads as zero until written, and
// whose memory is only the elements from 0 up to the highest one written.
// A specimen's arrays have fixed bounds (3001 raw samples, 401 grid points,
// the light-source metrics) but most specimens fill a few dozen samples and
// never touch the light-source arrays, so these take no memory at all.
//
// Reading never allocates: a const element, an iterator and `values()` see
// zeros beyond what is held. Elements laid in storage of the caller's and
// shared (Share) are never written where they lie: a write copies them first.
// Writing through operator[] or at() makes room up to that element
// (references to earlier elements may then move). An index at
// or beyond N is refused with std::out_of_range by at() and by a write.
#include "common/IndexIterator.h"
#include "common/StrictBounds.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

template <std::size_t N>
class SampleArray {
    static_assert(N > 0);

public:
    using value_type = double;
    using size_type = std::size_t;

    // Random access over all N elements, read-only; an element past the
    // held ones reads as a zero of the array's own.
    struct ReadHeld {
        const double& operator()(const SampleArray& a, std::size_t i) const { return a.Ref(i); }
    };
    using const_iterator = IndexIterator<const SampleArray, const double&, ReadHeld>;
    using iterator = const_iterator;

    SampleArray() = default;
    SampleArray(const SampleArray& other) { CopyFrom(other); }
    // Elements in storage the array does not own are copied rather than
    // taken, so that they never leave the array they were laid in for.
    SampleArray(SampleArray&& other)
    {
        if (other.Borrowed())
            CopyFrom(other);
        else
            values_ = std::exchange(other.values_, nullptr);
    }
    SampleArray& operator=(const SampleArray& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }
    SampleArray& operator=(SampleArray&& other)
    {
        if (this == &other)
            return *this;
        if (other.Borrowed()) {
            CopyFrom(other);
        } else {
            Release();
            values_ = std::exchange(other.values_, nullptr);
        }
        return *this;
    }
    ~SampleArray() { Release(); }

    static constexpr std::size_t size() { return N; }
    // The one block `n` held elements take, their count before them.
    static constexpr std::size_t BlockBytes(std::size_t n) { return (n + 1) * sizeof(double); }
    // Elements that take memory: 0 .. held() - 1.
    std::size_t held() const { return values_ ? Count(values_) & ~(kBorrowed | kShared) : 0; }
    // The held elements; every later one is zero.
    std::span<const double> values() const { return {Data(), held()}; }

    double operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= N);
        return i < held() ? Data()[i] : 0.0;
    }
    double& operator[](std::size_t i)
    {
        StopOutsideBounds(i >= N);
        Unshare();
        if (i >= held())
            Grow(i + 1);
        return Data()[i];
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
        if (n > held())
            Resize(std::min(n, N));
    }

    // Elements first .. first + values.size() - 1 become `values`.
    void Assign(std::span<const double> from, std::size_t first = 0)
    {
        if (from.empty())
            return;
        if (first > N || from.size() > N - first)
            throw std::out_of_range("SampleArray: values beyond the array");
        Unshare();
        Hold(first + from.size());
        std::copy(from.begin(), from.end(), Data() + first);
    }

    // Elements 0 .. from.size() - 1 become `from` and nothing is held beyond
    // them, in memory from take(bytes, alignment), which must outlive the
    // array and is never freed by it (storage laid out for many specimens).
    template <class Take>
    void AssignIn(Take&& take, std::span<const double> from)
    {
        if (from.empty())
            return;
        if (from.size() > N)
            throw std::out_of_range("SampleArray: values beyond the array");
        auto* block = static_cast<double*>(take(BlockBytes(from.size()), alignof(double)));
        double* values = block + 1;
        ::new (static_cast<void*>(block)) std::size_t(from.size() | kBorrowed);
        std::copy(from.begin(), from.end(), values);
        Release();
        values_ = values;
    }

    // Every element becomes `v`; zero gives the memory back.
    void fill(double v)
    {
        if (v == 0.0 && !std::signbit(v)) {
            Release();
            return;
        }
        Unshare();
        Hold(N);
        std::fill_n(Data(), N, v);
    }

    // Whether the elements lie in storage the array does not own.
    bool Laid() const { return Borrowed(); }
    // The held elements of an array laid in storage of its own, marked so
    // that they are never written again where they lie: a write first copies
    // them. For a reader that keeps them as they are (a grid made from them).
    std::span<const double> Share()
    {
        if (!Borrowed())
            return {};
        Count(values_) |= kShared;
        return values();
    }

    // This array reads the elements `other` holds laid in storage of its own
    // where they lie, instead of a copy of them: both are marked shared, so a
    // write to either copies them first. False, and nothing changed, where
    // `other` holds none laid there or more than N.
    template <std::size_t M>
    bool ShareLaid(SampleArray<M>& other)
    {
        if (!other.Borrowed() || other.held() > N || other.held() == 0)
            return false;
        double* const laid = other.values_;
        SampleArray<M>::Count(laid) |= SampleArray<M>::kShared;
        if (values_ != laid) {
            Release();
            values_ = laid;
        }
        return true;
    }

private:
    template <std::size_t>
    friend class SampleArray;

    // The count of held elements sits just before them in their one
    // allocation, so an array that holds nothing is a single null pointer.
    static constexpr double kZero = 0.0;
    // Marks, in the count, elements the array does not own.
    static constexpr std::size_t kBorrowed = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
    // Marks elements someone else reads as they are (Share).
    static constexpr std::size_t kShared = kBorrowed >> 1;

    bool Borrowed() const { return values_ && (Count(values_) & kBorrowed) != 0; }
    bool Shared() const { return values_ && (Count(values_) & kShared) != 0; }
    // Shared elements are left where they lie; the array writes a copy.
    void Unshare()
    {
        if (Shared())
            CopyFrom(*this);
    }

    double* Data() const { return values_; }
    const double& Ref(std::size_t i) const
    {
        StopOutsideBounds(i >= N);
        return i < held() ? values_[i] : kZero;
    }

    static std::size_t& Count(double* values) { return *std::launder(reinterpret_cast<std::size_t*>(values - 1)); }

    static void Check(std::size_t i)
    {
        if (i >= N)
            throw std::out_of_range("SampleArray: index beyond the array");
    }

    // Room for n elements and their count; `zeroed` clears the elements.
    static double* Allocate(std::size_t n, bool zeroed)
    {
        static_assert(sizeof(std::size_t) == sizeof(double) && alignof(std::size_t) <= alignof(double));
        auto* block = static_cast<double*>(::operator new(BlockBytes(n)));
        double* values = block + 1;
        ::new (static_cast<void*>(block)) std::size_t(n);
        if (zeroed)
            std::fill_n(values, n, 0.0);
        return values;
    }

    void Release() noexcept
    {
        if (values_ && (Count(values_) & kBorrowed) == 0)
            ::operator delete(static_cast<void*>(values_ - 1));
        values_ = nullptr;
    }

    // Room up to element need - 1, with some to spare so that a writer going
    // one element at a time does not copy the array at every step.
    void Grow(std::size_t need)
    {
        Check(need - 1);
        const std::size_t h = held();
        Resize(std::min(N, std::max({need, h + h / 2, std::size_t{8}})));
    }

    void Resize(std::size_t n)
    {
        double* grown = Allocate(n, true);
        std::copy_n(values_, held(), grown);
        Release();
        values_ = grown;
    }

    void CopyFrom(const SampleArray& other)
    {
        double* copy = nullptr;
        if (const std::size_t n = other.held()) {
            copy = Allocate(n, false);
            std::copy_n(other.values_, n, copy);
        }
        Release();
        values_ = copy;
    }

    double* values_ = nullptr;
};
