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
//
// Elements that are all exactly singles (as a document stores them) may be
// held as singles: a read widens each exactly, so it sees the same double;
// the first write makes the array doubles again, so a value that is not a
// single keeps its precision.
#include "common/IndexIterator.h"
#include "common/StrictBounds.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <new>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <span>
#include <stdexcept>
#include <utility>

// Held elements, read-only: singles or doubles as the array holds them, each
// read as a double (a single widened exactly).
class SampleSpan {
public:
    using const_iterator = IndexIterator<const SampleSpan, double>;

    SampleSpan() = default;
    SampleSpan(std::span<const double> d) : p_(d.data()), n_(d.size()) {}
    SampleSpan(std::span<const float> f) : p_(f.data()), n_(f.size()), single_(true) {}

    std::size_t size() const { return n_; }
    bool empty() const { return n_ == 0; }
    // Whether the elements are singles.
    bool Singles() const { return single_; }
    // Where the elements lie.
    const void* data() const { return p_; }
    double operator[](std::size_t i) const
    {
        return single_ ? static_cast<double>(static_cast<const float*>(p_)[i]) : static_cast<const double*>(p_)[i];
    }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, n_}; }
    SampleSpan subspan(std::size_t at, std::size_t n) const
    {
        SampleSpan s = *this;
        s.p_ = single_ ? static_cast<const void*>(static_cast<const float*>(p_) + at)
                       : static_cast<const void*>(static_cast<const double*>(p_) + at);
        s.n_ = n;
        return s;
    }
    SampleSpan first(std::size_t n) const { return subspan(0, n); }
    std::span<const float> Floats() const
    {
        return single_ ? std::span<const float>(static_cast<const float*>(p_), n_) : std::span<const float>();
    }
    // The elements as doubles: where they lie, or singles widened into `room`
    // (at least size() long).
    std::span<const double> Widened(std::span<double> room) const
    {
        if (!single_)
            return {static_cast<const double*>(p_), n_};
        const float* f = static_cast<const float*>(p_);
        for (std::size_t i = 0; i < n_; ++i)
            room[i] = f[i];
        return room.first(n_);
    }
    // Whether every element of `a` equals that of `b`, bit for bit as doubles.
    friend bool SameBits(const SampleSpan& a, const SampleSpan& b)
    {
        if (a.n_ != b.n_)
            return false;
        if (a.n_ == 0 || (a.single_ == b.single_ && a.p_ == b.p_))
            return true;
        // Singles of the same bits widen to the same bits; singles that
        // differ may not (NaNs quieted alike), so those are widened.
        if (a.single_ && b.single_
            && std::memcmp(a.p_, b.p_, a.n_ * sizeof(float)) == 0)
            return true;
        for (std::size_t i = 0; i < a.n_; ++i)
            if (std::bit_cast<uint64_t>(a[i]) != std::bit_cast<uint64_t>(b[i]))
                return false;
        return true;
    }
    // Whether each of `values` is exactly a single (widened, the same bits).
    static bool AllSingles(std::span<const double> values)
    {
        bool exact = true;
        for (const double v : values)
            exact &= std::bit_cast<uint64_t>(static_cast<double>(static_cast<float>(v))) == std::bit_cast<uint64_t>(v);
        return exact;
    }

private:
    const void* p_ = nullptr;
    std::size_t n_ = 0;
    bool single_ = false;
};

template <std::size_t N>
class SampleArray {
    static_assert(N > 0);

public:
    using value_type = double;
    using size_type = std::size_t;

    // Random access over all N elements, read-only; an element past the
    // held ones reads as a zero of the array's own.
    using const_iterator = IndexIterator<const SampleArray, double>;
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
    // The same for n elements held as singles.
    static constexpr std::size_t SingleBlockBytes(std::size_t n) { return sizeof(double) + (n + 1) / 2 * sizeof(double); }
    // Elements that take memory: 0 .. held() - 1.
    std::size_t held() const { return values_ ? Count(values_) & ~(kBorrowed | kShared | kSingle) : 0; }
    // Whether the held elements are singles.
    bool Singles() const { return values_ && (Count(values_) & kSingle) != 0; }
    // The held elements; every later one is zero.
    SampleSpan values() const
    {
        if (Singles())
            return std::span<const float>(Floats(), held());
        return std::span<const double>(Data(), held());
    }

    double operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= N);
        if (i >= held())
            return 0.0;
        return Singles() ? static_cast<double>(Floats()[i]) : Data()[i];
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
    void Assign(std::span<const double> from, std::size_t first = 0) { Assign(SampleSpan(from), first); }
    void Assign(SampleSpan from, std::size_t first = 0)
    {
        if (from.empty())
            return;
        if (first > N || from.size() > N - first)
            throw std::out_of_range("SampleArray: values beyond the array");
        Unshare();
        Hold(first + from.size());
        if (from.Singles())
            std::copy(from.Floats().begin(), from.Floats().end(), Data() + first);
        else
            std::copy_n(static_cast<const double*>(from.data()), from.size(), Data() + first);
    }

    // Elements 0 .. from.size() - 1 become `from` and nothing is held beyond
    // them, in memory from take(bytes, alignment), which must outlive the
    // array and is never freed by it (storage laid out for many specimens).
    // With `singles` (each of `from` is exactly a single, as a document
    // stores them) they are held as singles: the same values in half the room.
    template <class Take>
    void AssignIn(Take&& take, std::span<const double> from, bool singles = false)
    {
        if (from.empty())
            return;
        if (from.size() > N)
            throw std::out_of_range("SampleArray: values beyond the array");
        const bool single = singles && SampleSpan::AllSingles(from);
        auto* block = static_cast<double*>(
            take(single ? SingleBlockBytes(from.size()) : BlockBytes(from.size()), alignof(double)));
        double* values = block + 1;
        ::new (static_cast<void*>(block)) std::size_t(from.size() | kBorrowed | (single ? kSingle : 0));
        if (single) {
            float* f = reinterpret_cast<float*>(values);
            for (std::size_t i = 0; i < from.size(); ++i)
                f[i] = static_cast<float>(from[i]);
        } else {
            std::copy(from.begin(), from.end(), values);
        }
        Release();
        values_ = values;
    }
    // The same from held elements, as they are held.
    template <class Take>
    void AssignIn(Take&& take, SampleSpan from)
    {
        if (!from.Singles()) {
            std::array<double, 0> none;
            AssignIn(std::forward<Take>(take), from.Widened(none));
            return;
        }
        if (from.empty())
            return;
        if (from.size() > N)
            throw std::out_of_range("SampleArray: values beyond the array");
        auto* block = static_cast<double*>(take(SingleBlockBytes(from.size()), alignof(double)));
        double* values = block + 1;
        ::new (static_cast<void*>(block)) std::size_t(from.size() | kBorrowed | kSingle);
        std::copy(from.Floats().begin(), from.Floats().end(), reinterpret_cast<float*>(values));
        Release();
        values_ = values;
    }

    // Element i becomes `v`: where the elements are singles laid in storage
    // not shared and `v` is exactly a single, written where it lies.
    void Put(std::size_t i, double v)
    {
        if (i < held() && Borrowed() && !Shared() && Singles()
            && std::bit_cast<uint64_t>(static_cast<double>(static_cast<float>(v))) == std::bit_cast<uint64_t>(v)) {
            reinterpret_cast<float*>(values_)[i] = static_cast<float>(v);
            return;
        }
        (*this)[i] = v;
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
    SampleSpan Share()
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
    // Marks, in the count, elements the array does not own.
    static constexpr std::size_t kBorrowed = std::size_t{1} << (sizeof(std::size_t) * 8 - 1);
    // Marks elements someone else reads as they are (Share).
    static constexpr std::size_t kShared = kBorrowed >> 1;
    // Marks elements held as singles.
    static constexpr std::size_t kSingle = kShared >> 1;

    bool Borrowed() const { return values_ && (Count(values_) & kBorrowed) != 0; }
    bool Shared() const { return values_ && (Count(values_) & kShared) != 0; }
    // Shared elements are left where they lie; the array writes a copy.
    // Singles become doubles, so that what is written keeps its precision.
    void Unshare()
    {
        if (values_ && (Count(values_) & (kShared | kSingle)) != 0)
            CopyFrom(*this, true);
    }

    double* Data() const { return values_; }
    const float* Floats() const { return reinterpret_cast<const float*>(values_); }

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
        Unshare();
        double* grown = Allocate(n, true);
        std::copy_n(values_, held(), grown);
        Release();
        values_ = grown;
    }

    // A copy of its own of `other`'s elements: as singles where they are
    // held so, unless `doubles`.
    void CopyFrom(const SampleArray& other, bool doubles = false)
    {
        double* copy = nullptr;
        if (const std::size_t n = other.held()) {
            if (other.Singles() && !doubles) {
                auto* block = static_cast<double*>(::operator new(SingleBlockBytes(n)));
                copy = block + 1;
                ::new (static_cast<void*>(block)) std::size_t(n | kSingle);
                std::copy_n(other.Floats(), n, reinterpret_cast<float*>(copy));
            } else {
                copy = Allocate(n, false);
                if (other.Singles())
                    std::copy_n(other.Floats(), n, copy);
                else
                    std::copy_n(other.values_, n, copy);
            }
        }
        Release();
        values_ = copy;
    }

    double* values_ = nullptr;
};
