#pragma once
// One measured, imported, typed-in or computed spectrum: its metadata, the raw
// spectrum with per-sample statistics, the same spectrum on the 380..780 nm 1 nm
// grid and every colorimetric value derived from it for one set of conditions.
#include "common/Array2D.h"
#include "common/Color.h"
#include "common/CountedApart.h"
#include "common/Prefetch.h"
#include "common/SharedText.h"
#include "specimen/Spectrum1nm.h"
#include "specimen/SampleArray.h"
#include "specimen/SpecimenTexts.h"
#include "specimen/SpectrumType.h"
#include "specimen/TMSpectrum.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct CollectionConditions;
namespace ColorModule {
struct IlluminantWeights;
}

// What a specimen read into a collection has left to compute: every value
// beyond what its row shows, worked out under the conditions of the read (or
// of a recalculation since) the first time something asks for it.
class DeferredColorimetry {
public:
    DeferredColorimetry() = default;
    // A copy has nothing left to compute: the specimen's copy computes the
    // source's values first.
    DeferredColorimetry(const DeferredColorimetry&) {}
    DeferredColorimetry& operator=(const DeferredColorimetry&)
    {
        Clear();
        return *this;
    }
    ~DeferredColorimetry() { Clear(); }

    bool Pending() const { return pending_.load(std::memory_order_acquire); }
    // Whether any specimen of the process has values left to compute.
    static bool AnyPending() { return pendingCount_.Any(); }

private:
    friend class Specimen;
    void Set(std::shared_ptr<const CollectionConditions> conditions, int64_t type);
    void Clear();

    // Changed by every thread of a read or a completion, once a specimen.
    static inline SpreadCount pendingCount_;
    // The conditions (with their weights) the values are computed under,
    // shared by the specimens of a read or a recalculation.
    std::shared_ptr<const CollectionConditions> conditions_;
    // Type then: the values are that type's (a document's type is an Int16).
    int32_t type_ = 0;
    // The parts of the row left too, each computed once when first asked:
    // the sums (Xt .. Zn), the display colour (SpecColor, RGBClipped), and
    // of the grid its linearity (Data1nmLinear, which the sums' path
    // depends on) and its peak (MaxVal1nm, NmMax1nm). A part's bit is
    // cleared (release) once its fields are written.
    static constexpr uint8_t kSumsDue = 1, kColourDue = 2, kLinearDue = 4, kPeakDue = 8;
    static constexpr uint8_t kGridDue = kLinearDue | kPeakDue;
    static constexpr uint8_t kRowDue = kSumsDue | kColourDue | kGridDue;
    std::atomic<uint8_t> due_{0};
    std::atomic<bool> pending_{false};
    uint8_t countedOn_ = 0;  // the slot of pendingCount_ it is counted on

    // The specimen's completion lock (readers on several threads, the read's
    // pool or Select All, may ask for its values): a byte on a line the
    // completion reads anyway, so that threads completing specimens side by
    // side pass no lock's line between them. 0 free, 1 held, 2 held with a
    // thread waiting.
    class Lock {
    public:
        void lock() noexcept
        {
            uint8_t was = 0;
            if (state_.compare_exchange_strong(was, 1, std::memory_order_acquire, std::memory_order_relaxed))
                return;
            if (was != 2)
                was = state_.exchange(2, std::memory_order_acquire);
            while (was != 0) {
                state_.wait(2, std::memory_order_relaxed);
                was = state_.exchange(2, std::memory_order_acquire);
            }
        }
        void unlock() noexcept
        {
            if (state_.exchange(0, std::memory_order_release) == 2)
                state_.notify_all();
        }

    private:
        std::atomic<uint8_t> state_{0};
    };
    // Not copied: a copy has its own.
    mutable Lock lock_;
};

// The fixed bounds of a specimen's arrays.
struct SpecimenSizes {
    // Fixed array sizes: raw samples, grid points, TM-30 samples and hue bins, CIE indices.
    static constexpr std::size_t kRawSize = 3001;
    static constexpr std::size_t kGridSize = Spectrum1nm::kSize;
    static constexpr std::size_t kTMSamples = 99;
    static constexpr std::size_t kTMBins = 16;
    static constexpr std::size_t kCRISamples = 14;
    // TM-30's hue-bin arrays, TMhbinaref to TMlcf.
    static constexpr std::size_t kTMBinArrays = 11;

    // Whether ComputeColorimetry works out a spectrum of `type`'s colour
    // rendering and TM-30 metrics (type 5 is an old file's light).
    static constexpr bool GetsLightMetrics(int64_t type) { return type == SpectrumType::Light || type == 5; }
};

// A specimen's derived values beyond those its row shows: computed when
// something asks for them, so a specimen whose values were never asked for
// holds none of them (SpecimenFields::Derived).
struct SpecimenValues : SpecimenSizes {
    double MaxVal = 0;
    double NmMax = 0;
    double SumSpectrum = 0;
    double Radiometric = 0;
    double Photometric = 0;
    double xc = 0, yc = 0;
    double uprime = 0, vprime = 0;
    double Lstar = 0, astar = 0, bstar = 0;
    double Cstarab = 0, hab = 0;
    double ustar = 0, vstar = 0;
    double Cstaruv = 0, huv = 0, suv = 0;
    double JCAM02 = 0, CCAM02 = 0, HCAM02 = 0;
    double aCAM02 = 0, bCAM02 = 0;
    double domwave = 0, pe = 0;
    double AdensR = 0, AdensG = 0, AdensB = 0;
    double EdensR = 0, EdensG = 0, EdensB = 0;
    double IdensR = 0, IdensG = 0, IdensB = 0;
    double MdensR = 0, MdensG = 0, MdensB = 0;
    double TdensR = 0, TdensG = 0, TdensB = 0;
    double Vdens = 0;
    double ISO1dens = 0, ISO2dens = 0;
    double SNI = 0;
    double CIEWI = 0, CIETI = 0;
    bool CIEWIAvailable = false;
    double CCT = 0;
    double duv = 0;
    double CRI8 = 0;
    double CRI14 = 0;
    double TMRf = 0, TMRg = 0;
    // Whether the last colorimetry computed the CIE rendering indices and the
    // TM-30 indices: a light whose CCT lies outside their range keeps older values.
    bool CRIAvailable = false;
    bool TMAvailable = false;
    double TMSPDRefMax = 0, TMSPDTstMax = 0;

    // Derived arrays.
    SampleArray<kCRISamples> CRIR;  // R1..R14
    // Each test colour sample's colour difference between the source and its reference.
    SampleArray<kCRISamples> CRIdEab;
    SampleArray<kTMSamples> TMRfces;
    SampleArray<kTMSamples> TMdEJab;
    SampleArray<kTMBins> TMhbinaref;
    SampleArray<kTMBins> TMhbinbref;
    SampleArray<kTMBins> TMhbinatest;
    SampleArray<kTMBins> TMhbinbtest;
    SampleArray<kTMBins> TMxref;
    SampleArray<kTMBins> TMyref;
    SampleArray<kTMBins> TMxtst;
    SampleArray<kTMBins> TMytst;
    SampleArray<kTMBins> TMrcs;
    SampleArray<kTMBins> TMrhs;
    SampleArray<kTMBins> TMlcf;
    // Made from the CCT and the grid TM-30 took, when read.
    TMSpectrum TMSPDRef;
    TMSpectrum TMSPDTst;
    // A relative and a reference spectrum on the grid: no computation fills them.
    SampleArray<kGridSize> Data1nmRel;
    SampleArray<kGridSize> Data1nmRef;
};

// The one block of SpecimenValues a specimen owns once any is computed.
// Copies are deep; a specimen without one reads zeros.
class SpecimenValuesBlock {
public:
    SpecimenValuesBlock() = default;
    SpecimenValuesBlock(const SpecimenValuesBlock& other) : p_(other.Copy()) {}
    SpecimenValuesBlock(SpecimenValuesBlock&& other) noexcept : p_(other.p_.exchange(nullptr)) {}
    SpecimenValuesBlock& operator=(const SpecimenValuesBlock& other)
    {
        if (this != &other)
            delete p_.exchange(other.Copy());
        return *this;
    }
    SpecimenValuesBlock& operator=(SpecimenValuesBlock&& other) noexcept
    {
        if (this != &other)
            delete p_.exchange(other.p_.exchange(nullptr));
        return *this;
    }
    ~SpecimenValuesBlock() { delete p_.load(std::memory_order_relaxed); }

    bool Held() const { return p_.load(std::memory_order_acquire) != nullptr; }
    const SpecimenValues& Get() const
    {
        const SpecimenValues* v = p_.load(std::memory_order_acquire);
        return v ? *v : None();
    }
    SpecimenValues& Make()
    {
        if (SpecimenValues* v = p_.load(std::memory_order_acquire))
            return *v;
        return MakeNew();
    }
    // Gives the block back: every value reads zero again.
    void Reset() { delete p_.exchange(nullptr); }
    // Asks memory for the block's numbers (what lies before its arrays),
    // where one is held.
    void PrefetchNumbers() const
    {
        if (const SpecimenValues* v = p_.load(std::memory_order_relaxed)) {
            const auto* at = reinterpret_cast<const char*>(v);
            PrefetchBytes(at, static_cast<std::size_t>(reinterpret_cast<const char*>(&v->CRIR) - at));
        }
    }
    // The block held or null, for asking memory ahead of a read.
    const SpecimenValues* HeldBlock() const { return p_.load(std::memory_order_relaxed); }

private:
    static const SpecimenValues& None();
    SpecimenValues& MakeNew();
    SpecimenValues* Copy() const
    {
        const SpecimenValues* v = p_.load(std::memory_order_acquire);
        return v ? new SpecimenValues(*v) : nullptr;
    }
    std::atomic<SpecimenValues*> p_{nullptr};
};

// A specimen's text field.
using SpecimenText = SharedText;

// What a specimen holds: its metadata, spectra and derived values.
struct SpecimenFields : SpecimenSizes, SpecimenTexts {
    // Fixed-bound arrays that read as zero until written and take memory only
    // for what is written: most spectra use a few dozen of the 3001 raw
    // samples, and only light sources fill the colour-rendering arrays.
    using RawArray = SampleArray<kRawSize>;
    using GridArray = SampleArray<kGridSize>;

    // "Nothing found" values of the derived fields.
    static constexpr double kMaxValNone = -9.999999e+99;     // MaxVal: no raw sample inside 380..780 nm
    static constexpr double kMaxVal1nmNone = -9.99999999e-99; // MaxVal1nm: no grid value above it
    static constexpr double kNmMax1nmNone = -999.0;          // NmMax1nm, paired with kMaxVal1nmNone
    static constexpr double kCCTNone = -1.0;                 // CCT: no temperature found
    // Xt, Yt, Zt and what is built on them relative to a reference without luminance.
    static constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

    // The texts (SpecimenTexts: Id1 .. Reference) are a base.
    int64_t NMeasurements = 0;

    // Codes.
    int64_t Type = SpectrumType::Light; // a code of SpectrumType.h
    int64_t observer = 0;         // observer code of the last colorimetry
    int64_t IlluminantIndex = 0;  // illuminant code of the collection it was read or pasted in

    // Raw spectrum: sample i at DataStart + i * DataInc nm; NumData samples are valid.
    int64_t DataStart = 0;
    int64_t DataEnd = 0;
    int64_t DataInc = 0;
    int64_t NumData = 0;
    RawArray DataOriginal;
    RawArray DataMax;
    RawArray DataMin;
    RawArray DataStdDev;

    // The part of the raw spectrum inside 380..780 nm, and the grid spectrum.
    int64_t DataVStart = 0;
    int64_t DataVEnd = 0;
    int64_t DataVNumData = 0;
    GridArray DataVOriginal;  // a grid made from these samples may share them
    Spectrum1nm Data1nm;  // element k at 380 + k nm; made from the visible samples where it can be
    bool Data1nmAvailable = false;
    // Set by Init1nmData when Data1nm is the resampling of the visible samples
    // (a step of 2 to 10 nm) with no value raised to 0: its sums may then be
    // taken over the samples themselves.
    bool Data1nmLinear = false;
    double MaxVal1nm = 0;
    double NmMax1nm = 0;

    // The row's values: its tristimulus values and white.
    double Xt = 0, Yt = 0, Zt = 0;
    double Xn = 0, Yn = 0, Zn = 0;
    // The CIECAM02 inputs the read sets.
    double CIECAM02La = 0;
    double CIECAM02ccoef = 0;
    double CIECAM02Nc = 0;
    double CIECAM02F = 0;

    // Whether any of the other derived values (Specimen::Derived) are held.
    bool HoldsDerived() const { return derived_.Held(); }

    // Display.
    Color SpecColor;                 // own colour through the display matrix
    bool RGBClipped = false;         // SpecColor was scaled into the display gamut
    Color SpotColor;                 // user's curve colour
    bool DrawWithSpecColor = false;  // draw the curve in SpecColor instead of SpotColor

protected:
    // Every other derived value, held once computed: reached through
    // Specimen::Derived, which computes what a read left first.
    SpecimenValuesBlock derived_;
};

class Specimen : public SpecimenFields {
public:
    Specimen() = default;
    virtual ~Specimen() = default;
    // A copy holds the source's values, those left to compute computed for
    // it alone: the source keeps none of them.
    Specimen(const Specimen& other) : SpecimenFields(RowCompleted(other)) { TakeValuesOf(other); }
    Specimen& operator=(const Specimen& other)
    {
        if (this != &other) {
            SpecimenFields::operator=(RowCompleted(other));
            deferred_.Clear();
            TakeValuesOf(other);
        }
        return *this;
    }

    // Brings the raw spectrum onto the 1 nm grid (Data1nm), finds its peak
    // (MaxVal1nm, NmMax1nm) and sets Data1nmAvailable. Refuses a raw spectrum whose
    // step or sample count cannot describe one (std::out_of_range, nothing changed).
    virtual void Init1nmData();
    // The raw samples Init1nmData takes as DataVOriginal, where every one of
    // them is held; empty otherwise or where the raw fields are refused.
    SampleSpan HeldVisibleSamples() const;

    // Fills every derived field for one observer (0 = CIE 1931 2°, other = CIE 1964 10°),
    // illuminant SPD (401 grid values), optional reference for relative emissive
    // colorimetry, CIECAM02 viewing conditions and display RGB space. Fields a
    // spectrum type does not get keep their values. Relative to a reference whose
    // Y is 0 or not a number, Xt, Yt, Zt and the values built on them (xc, yc,
    // u'v', dominant wavelength, CCT, colour rendering) are kNoValue and the TM-30
    // values are not available. CCT and colour rendering come from the CIE 1931 2°
    // chromaticity. relative2 and reference2 take part in no computation.
    // Throws std::invalid_argument for an emissive specimen in relative mode
    // without a reference, std::out_of_range for bad raw fields or an illuminant
    // shorter than the grid.
    // The same under a collection's conditions: observer, CurrentIlluminant,
    // RelCalculate with RelSpec, RelRefCalculate with RelRefSpec, the CIECAM02
    // values, matXYZtoRGB, minvgamma and compand.
    virtual void ComputeColorimetry(const CollectionConditions& conditions);
    void ComputeColorimetry(int64_t observer, const std::vector<double>& illuminant,
                            bool relative, const Specimen* reference,
                            bool relative2, const Specimen* reference2,
                            double La, double c, double Nc, double F,
                            const Array2D<double>& matrix, double invGamma,
                            int64_t companding);

    // The conditions the thirteen-value form stands for, to be used for many
    // specimens (with PrepareWeights) instead of calling that form for each.
    static CollectionConditions ConditionsOf(int64_t observer, const std::vector<double>& illuminant,
                                             bool relative, const Specimen* reference,
                                             bool relative2, const Specimen* reference2,
                                             double La, double c, double Nc, double F,
                                             const Array2D<double>& matrix, double invGamma,
                                             int64_t companding);

    // Only the CIECAM02 values, under the viewing conditions of `conditions`
    // (La, c, Nc, F), for a specimen whose colorimetry is otherwise up to date
    // under them: the same values as ComputeColorimetry gives.
    void ComputeAppearance(const CollectionConditions& conditions);

    // The same with what depends only on the observer and the illuminant
    // (MakeIlluminantWeights of the conditions' observer and CurrentIlluminant)
    // worked out beforehand, once for every specimen computed under them.
    void ComputeColorimetry(const CollectionConditions& conditions, const ColorModule::IlluminantWeights& weights);

    // ComputeColorimetry in parts, for a document read and a collection's
    // recalculation. Now: the checks that refuse bad raw fields, the grid
    // spectrum laid (its values made when read), the observer and the
    // CIECAM02 inputs. The values the row's swatch shows (Xt, Yt, Zt, Xn, Yn,
    // Zn) are computed under `conditions` (their Weights matching them) when
    // the swatch is made (CompleteRowValues), everything else when first
    // asked for (CompleteColorimetry).
    // Every value then equals what ComputeColorimetry under `conditions`
    // gives. Where it could not (relative colorimetry, no weights, values to
    // keep over a change of the conditions alone that were computed already)
    // it is ComputeColorimetry.
    void ComputeRowColorimetry(const std::shared_ptr<const CollectionConditions>& conditions);
    // Computes the values left to compute at the read, once; safe from several
    // threads. Derived() calls it; a reader of the row's fields (Xt .. Zn,
    // SpecColor, RGBClipped, the grid's peak and linearity) calls it or the
    // call that completes that field (CompleteRowValues, CompleteTristimulus,
    // CompleteDisplayColor, CompleteGridPeak) first. Those fields are written
    // once, by the row's completion, before that call returns to any reader;
    // the rest of the completion writes only the values block. While a
    // ValuesForReader is open on the thread the values go there and the
    // specimen keeps none.
    void CompleteColorimetry() const
    {
        // The process-wide mark first: read often, it stays at hand.
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            CompleteForReader();
    }
    bool ColorimetryPending() const { return deferred_.Pending(); }
    // Asks memory ahead for what a reader of the specimen's texts and values
    // touches, computing nothing. Each step takes its addresses from what the
    // step before brought in, so a walk takes them a specimen or more apart:
    // 0 the specimen, 1 its own texts and its blocks of repeated texts and of
    // values, 2 the texts of its repeated block.
    void Prefetch(int step) const;

    // The derived values beyond the row's, those a read left computed first:
    // none (all zero) where nothing computed or wrote them. The const form
    // keeps nothing while a ValuesForReader is open on the thread (its
    // values live as long as that is open); the other makes the block when
    // first used (safe from several threads) and keeps it, for a writer.
    const SpecimenValues& Derived() const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            return DerivedDeferred();
        return derived_.Get();
    }
    SpecimenValues& Derived()
    {
        Settle();
        return derived_.Make();
    }
    // One of them, computed alone where it can be and not kept (the colour
    // spaces of a specimen a read left); the others through Derived().
    double ValueOf(double SpecimenValues::*quantity) const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            return ValueOfDeferred(quantity);
        return derived_.Get().*quantity;
    }
    // ValueOf where the sums Xt .. Zn are finite, false (nothing computed
    // beyond the sums) where they are not: for a column of one value.
    bool TristimulusValueOf(double SpecimenValues::*quantity, double& value) const;
    // All of them: those a read left computed into `room` and not kept (for
    // a reader that needs them once, as an average of 100,000 does), the
    // specimen's own otherwise. Each is what Derived() would give.
    const SpecimenValues& ValuesAside(SpecimenValues& room) const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            return ValuesAsideDeferred(room);
        return derived_.Get();
    }
    // As ValuesAside, where the values a read left are worked out only as
    // far as a mean of the selection reads them: the peak, the dominant
    // wavelength, the whiteness and the colour rendering of such a specimen
    // are not computed and hold nothing to read.
    const SpecimenValues& MeanValuesAside(SpecimenValues& room) const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            return ValuesAsideDeferred(room, true);
        return derived_.Get();
    }
    // SpecColor, where a read left it worked out with the row's values alone.
    Color DisplayColor() const
    {
        CompleteDisplayColor();
        return SpecColor;
    }
    // a*, b* and SpecColor, as ValueOf and DisplayColor give them, worked
    // out together where a read left them: an a*b* point.
    void PointValues(double& astar, double& bstar, Color& color) const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending()) {
            PointValuesDeferred(astar, bstar, color);
            return;
        }
        astar = derived_.Get().astar;
        bstar = derived_.Get().bstar;
        color = SpecColor;
    }
    // Only the values a row shows (Xt, Yt, Zt, Xn, Yn, Zn, SpecColor,
    // RGBClipped) and the grid's peak and linearity, where a read or a
    // recalculation left them to compute too: for the swatch.
    void CompleteRowValues() const { CompleteRowParts(DeferredColorimetry::kRowDue); }
    // Parts of them alone, each computed once by the first that asks: the
    // sums Xt .. Zn (and the grid's linearity they depend on); SpecColor and
    // RGBClipped (with the sums); the grid's peak MaxVal1nm, NmMax1nm.
    void CompleteTristimulus() const { CompleteRowParts(DeferredColorimetry::kSumsDue); }
    void CompleteDisplayColor() const { CompleteRowParts(DeferredColorimetry::kColourDue); }
    void CompleteGridPeak() const { CompleteRowParts(DeferredColorimetry::kPeakDue); }

    // For a reader of many specimens in turn, which lie apart in the heap:
    // asks memory for the fields after the texts (the codes, the row's
    // values, where the derived values are, what is left to compute) a few
    // specimens ahead, and for the derived values' numbers (not their
    // arrays) once those fields are in.
    void PrefetchFields() const { PrefetchBytes(&Type, sizeof(Specimen) - FieldsOffset()); }
    void PrefetchValues() const { derived_.PrefetchNumbers(); }

    // The CIE 13.3 and TM-30 results of a light from its Data1nm's values (`grid`),
    // CCT and the given CIE 1931 u', v' (ComputeColorimetry runs it for types 0 and 5).
    void ComputeLightMetrics(std::span<const double> grid, double uprime1931, double vprime1931);

private:
    friend class ValuesForReader;
    std::size_t FieldsOffset() const
    {
        return static_cast<std::size_t>(reinterpret_cast<const char*>(&Type) - reinterpret_cast<const char*>(this));
    }
    // The completion that keeps its values: for what writes the specimen next.
    void Settle() const
    {
        if (DeferredColorimetry::AnyPending() && deferred_.Pending())
            CompleteDeferred();
    }
    void CompleteForReader() const;
    const SpecimenValues& DerivedDeferred() const;
    void CompleteDeferred() const;
    const SpecimenValues& ValuesAsideDeferred(SpecimenValues& room, bool forMeans = false) const;
    double ValueOfDeferred(double SpecimenValues::*quantity) const;
    void PointValuesDeferred(double& astar, double& bstar, Color& color) const;
    void CompleteRowParts(uint8_t parts) const
    {
        if (DeferredColorimetry::AnyPending() && (deferred_.due_.load(std::memory_order_acquire) & parts) != 0)
            CompleteRowPartsDeferred(parts);
    }
    void CompleteRowPartsDeferred(uint8_t parts) const;
    // The same with the completion lock held.
    void RowPartsHeld(uint8_t parts) const;
    // The parts of `due` that asking for `parts` computes, those they
    // depend on with them.
    static uint8_t PartsToCompute(uint8_t due, uint8_t parts);
    // Computes those parts (under the completion lock, or by a writer).
    void RowParts(uint8_t parts, const CollectionConditions& c);
    static const SpecimenFields& RowCompleted(const Specimen& s)
    {
        s.CompleteRowValues();
        return s;
    }
    // After a copy of `other`'s fields: its values, those left to compute
    // computed into this specimen's own block.
    void TakeValuesOf(const Specimen& other);
    // With `later`, a grid made from the samples is laid without its values,
    // its peak and linearity left to GridLinearity and GridPeak; false where
    // they were found.
    bool MakeGrid(bool later = false);
    void GridLinearity();
    void GridPeak();
    // What a computation works under: the type it computes the values of
    // (the read's, for values a read left), and whether it completes what a
    // read left, writing none of the fields the read set (the type, the
    // observer, the viewing conditions) that readers may be reading. With
    // Into, the values go there and no field of the specimen is written;
    // with ForMeans too, only those a mean of the selection reads.
    struct Computing {
        int64_t Type = 0;
        bool Completing = false;
        SpecimenValues* Into = nullptr;
        bool ForMeans = false;
    };
    void RowSums(const CollectionConditions& c, int64_t type);
    void RowColour(const CollectionConditions& c);
    void DropDeferred();
    void LightMetricFields(SpecimenValues& d, std::span<const double> grid, double uprime1931, double vprime1931);
    void ComputeFields(const CollectionConditions& conditions, const ColorModule::IlluminantWeights& weights,
                       bool spectraAsComputed, const Computing& as);
    // Before a computation replaces the values: what is left to compute is
    // computed first where the replacement keeps some of them.
    void SettleDeferred(const CollectionConditions& conditions);
    void ComputeDeferred();

    // The CIECAM02 fields from Xt, Yt, Zt against the white Xw, Yw, Zw.
    void SetAppearance(double Xw, double Yw, double Zw, double La, double c, double Nc, double F);
    void SetAppearanceInputs(double La, double c, double Nc, double F);

    DeferredColorimetry deferred_;
};

// One of a specimen's Double values, whether held on the specimen (the
// row's: Xt .. Zn) or among its derived values: for tables of quantities.
class SpecimenQuantity {
public:
    constexpr SpecimenQuantity() = default;
    constexpr SpecimenQuantity(std::nullptr_t) {}
    constexpr SpecimenQuantity(double SpecimenFields::*own) : own_(own) {}
    constexpr SpecimenQuantity(double SpecimenValues::*derived) : derived_(derived) {}

    constexpr explicit operator bool() const { return own_ || derived_; }
    // The field it reads: one of the two, the other null.
    constexpr double SpecimenFields::*Own() const { return own_; }
    constexpr double SpecimenValues::*Member() const { return derived_; }
    double Of(const Specimen& s) const
    {
        if (!own_)
            return s.ValueOf(derived_);
        if (own_ == &SpecimenFields::MaxVal1nm || own_ == &SpecimenFields::NmMax1nm)
            s.CompleteGridPeak();
        else
            s.CompleteTristimulus();
        return s.*own_;
    }
    // The same with the specimen's derived values `v` taken beforehand.
    double Of(const Specimen& s, const SpecimenValues& v) const { return own_ ? s.*own_ : v.*derived_; }
    double& Of(Specimen& s) const
    {
        if (!own_)
            return s.Derived().*derived_;
        s.CompleteRowValues();
        return s.*own_;
    }

    friend constexpr bool operator==(const SpecimenQuantity& a, const SpecimenQuantity& b)
    {
        return a.own_ == b.own_ && a.derived_ == b.derived_;
    }

private:
    double SpecimenFields::*own_ = nullptr;
    double SpecimenValues::*derived_ = nullptr;
};

// The values of the specimens one reader reads (an export, a report, a
// panel, a window's copies), not kept: while one is open on a thread, the
// values a read left to compute that the thread asks for (Derived() const,
// CompleteColorimetry(), ValueOf()) are computed into room of its own, held
// until it closes, and no specimen keeps a block for them. Opened while
// another is open on the thread, it adds to that one. The specimens it is
// given have theirs computed at once, side by side where many are left.
// Specimens read under one are not changed while it is open.
// Where no specimen of the process has values left to compute, it is not
// opened at all: a reader of computed specimens pays one check.
class ValuesForReader {
public:
    ValuesForReader()
    {
        if (DeferredColorimetry::AnyPending())
            Open();
    }
    explicit ValuesForReader(const Specimen& s) : ValuesForReader(&s) {}
    explicit ValuesForReader(const Specimen* s)  // none where null
    {
        if (DeferredColorimetry::AnyPending())
            Open(s);
    }
    explicit ValuesForReader(const std::vector<std::shared_ptr<Specimen>>& specimens)
    {
        if (DeferredColorimetry::AnyPending())
            Open(specimens);
    }
    explicit ValuesForReader(const std::vector<const Specimen*>& specimens)
    {
        if (DeferredColorimetry::AnyPending())
            Open(specimens);
    }
    ~ValuesForReader()
    {
        if (open_)
            Close();
    }
    ValuesForReader(const ValuesForReader&) = delete;
    ValuesForReader& operator=(const ValuesForReader&) = delete;

    // The one open on this thread, or null.
    static ValuesForReader* Current();
    // How many specimens' values it holds.
    std::size_t Held() const;
    // The values of the `count` specimens `each` gives (nulls skipped),
    // computed side by side where many are left.
    void Fill(std::size_t count, const std::function<const Specimen*(std::size_t)>& each);

private:
    friend class Specimen;
    struct Room;
    void Open();
    void Open(const Specimen* s);
    void Open(const std::vector<std::shared_ptr<Specimen>>& specimens);
    void Open(const std::vector<const Specimen*>& specimens);
    void Close();
    // The values of `s`, computed when first asked.
    const SpecimenValues& Of(const Specimen& s);

    bool open_ = false;
    ValuesForReader* outer_ = nullptr;
    // Its own, given back by Close: null where it adds to an outer one, or holds none yet.
    Room* room_ = nullptr;
};

// Specimen::CompleteColorimetry of each (null entries skipped), side by side
// on a few of the pool's threads where many have values left to compute.
void CompleteColorimetry(const std::vector<std::shared_ptr<Specimen>>& specimens);
void CompleteColorimetry(const std::vector<const Specimen*>& specimens);
// Specimen::CompleteRowValues of each, the same way.
void CompleteRowValues(const std::vector<const Specimen*>& specimens);

namespace ColorModule {
// Root-mean-square difference of the Data1nm of two specimens.
double RMSE(const Specimen& first, const Specimen& second);
} // namespace ColorModule
