#pragma once
// One of a light's two TM-30 spectra on the 380..780 nm 1 nm grid: its
// reference illuminant's or its own, each scaled as TM-30 scales them. TM-30
// makes them from the light's CCT and its grid alone, so a light keeps what
// they were made from (the CCT, or the grid as it was) and they are made
// again, by TM-30's own code, whenever they are read: 6.4 KB of values a
// light that nearly nobody reads are not held. A spectrum written element by
// element keeps its values. Either way it reads and writes as 401 doubles.
//
// A new one is all zeros and holds nothing. Copies are independent. Reading
// one element of a made spectrum makes it once into a small cache of the
// thread's own; whoever reads every value takes them at once with Read().
#include "common/StrictBounds.h"
#include "specimen/Spectrum1nm.h"

#include <array>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>

class TMSpectrum {
public:
    static constexpr std::size_t kSize = Spectrum1nm::kSize;

    using value_type = double;
    using size_type = std::size_t;

    // The 401 values taken at once, for reading while the spectrum is not written.
    class Values {
    public:
        explicit Values(const TMSpectrum& spectrum);
        Values(const Values&) = delete;
        Values& operator=(const Values&) = delete;

        static constexpr std::size_t size() { return kSize; }
        const double* data() const { return room_.data(); }
        const double* begin() const { return room_.data(); }
        const double* end() const { return room_.data() + kSize; }
        double operator[](std::size_t i) const
        {
            StopOutsideBounds(i >= kSize);
            return room_[i];
        }
        std::span<const double> span() const { return {room_.data(), kSize}; }
        operator std::span<const double>() const { return span(); }

    private:
        std::array<double, kSize> room_;
    };

    // One element for writing: reads as its value; an assignment keeps the
    // values before it writes.
    class Element {
    public:
        Element(TMSpectrum& spectrum, std::size_t i) : spectrum_(&spectrum), i_(i) {}
        operator double() const { return spectrum_->Get(i_); }
        Element& operator=(double v)
        {
            spectrum_->Hold()[i_] = v;
            return *this;
        }
        Element& operator=(const Element& other) { return *this = static_cast<double>(other); }

    private:
        TMSpectrum* spectrum_;
        std::size_t i_;
    };

    // Random access over the 401 values, read-only.
    class const_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using value_type = double;
        using difference_type = std::ptrdiff_t;
        using reference = double;
        using pointer = void;

        const_iterator() = default;
        const_iterator(const TMSpectrum* s, std::size_t i) : s_(s), i_(i) {}

        double operator*() const { return (*s_)[i_]; }
        double operator[](difference_type d) const { return (*s_)[i_ + d]; }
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
        const TMSpectrum* s_ = nullptr;
        std::size_t i_ = 0;
    };

    TMSpectrum() = default;
    TMSpectrum(const TMSpectrum& other);
    TMSpectrum(TMSpectrum&& other);
    TMSpectrum& operator=(const TMSpectrum& other);
    TMSpectrum& operator=(TMSpectrum&& other);
    ~TMSpectrum();

    static constexpr std::size_t size() { return kSize; }
    static constexpr bool empty() { return false; }

    double operator[](std::size_t i) const
    {
        StopOutsideBounds(i >= kSize);
        return Get(i);
    }
    Element operator[](std::size_t i)
    {
        StopOutsideBounds(i >= kSize);
        return Element(*this, i);
    }
    double at(std::size_t i) const;
    Element at(std::size_t i);

    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, kSize}; }

    Values Read() const { return Values(*this); }

    // Elements first .. first + from.size() - 1 become `from`.
    void Assign(std::span<const double> from, std::size_t first = 0);
    // Every element becomes `v`; +0 holds nothing.
    void fill(double v);

    // The spectrum becomes TM-30's reference illuminant at `cct`, scaled
    // (ColorModule::TM30ReferenceSpectrum), kept as that temperature.
    void SetReference(double cct);
    // The spectrum becomes `grid` scaled as TM-30 scales a test source
    // (ColorModule::TM30TestSpectrum), kept as a copy of `grid`: a grid made
    // from samples someone else keeps (Spectrum1nm::SharesSamples) is read
    // where they lie, so such a grid's owner keeps them for this one too.
    void SetTest(const Spectrum1nm& grid);

    // Whether the values are made when read rather than held.
    bool IsMade() const;
    // Bytes of the heap this spectrum holds.
    std::size_t HeapBytes() const;

private:
    struct State;

    double Get(std::size_t i) const;
    std::span<double, kSize> Hold();
    // The made values, from the thread's cache, made there where they are not.
    const double* Cached() const;
    void MakeInto(std::span<double, kSize> out) const;

    struct Drop {
        void operator()(State* state) const;
    };
    // Nothing (all zeros), or what the values are held in or made from.
    std::unique_ptr<State, Drop> state_;
};
