#pragma once
// One of a light's two TM-30 spectra on the 380..780 nm 1 nm grid: its
// reference illuminant's or its own, each scaled as TM-30 scales them. TM-30
// makes them from the light's CCT and its grid alone, so a light keeps what
// they were made from (the CCT, or the grid as it was) and they are made
// again, by TM-30's own code, whenever they are read: 6.4 KB of values a
// light that nearly nobody reads are not held. A spectrum written element by
// element keeps its values. Either way it writes as 401 doubles and reads
// whole, through Read().
//
// A new one is all zeros and holds nothing. Copies are independent.
#include "common/StrictBounds.h"
#include "specimen/GridParts.h"
#include "specimen/Spectrum1nm.h"

#include <cstddef>
#include <memory>
#include <span>

class TMSpectrum {
public:
    static constexpr std::size_t kSize = Spectrum1nm::kSize;

    using value_type = double;
    using size_type = std::size_t;

    // The 401 values taken at once, for reading while the spectrum is not written.
    class Values : public GridValues {
    public:
        explicit Values(const TMSpectrum& spectrum);
    };

    using Element = GridElement<TMSpectrum>;

    TMSpectrum() = default;
    TMSpectrum(const TMSpectrum& other);
    TMSpectrum(TMSpectrum&& other);
    TMSpectrum& operator=(const TMSpectrum& other);
    TMSpectrum& operator=(TMSpectrum&& other);
    ~TMSpectrum();

    static constexpr std::size_t size() { return kSize; }
    static constexpr bool empty() { return false; }

    Element operator[](std::size_t i)
    {
        StopOutsideBounds(i >= kSize);
        return Element(*this, i);
    }
    Element at(std::size_t i);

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
    // What a spectrum set by SetReference or SetTest holds of the heap
    // beside the copy of the grid it keeps.
    static std::size_t MadeBytes();

private:
    friend class GridElement<TMSpectrum>;

    struct State;

    std::span<double, kSize> Hold();
    void MakeInto(std::span<double, kSize> out) const;

    struct Drop {
        void operator()(State* state) const;
    };
    // Nothing (all zeros), or what the values are held in or made from.
    std::unique_ptr<State, Drop> state_;
};
