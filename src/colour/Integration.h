#pragma once
// Quantities summed from 1 nm spectra (index i at 380 + i nm, indices 0..400 read):
// tristimulus values (CIE 15), ISO 5-3 status densities, CIE whiteness and tint,
// the spectral non-uniformity index and the spectral RMSE.
#include "colour/ColorTables.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace ColorModule {

// An illuminant times the three colour-matching functions, and the sum of
// its y products: what SpectrumToXYZRefl sums a sample against.
struct ReflWeights {
    std::array<double, kGridSize> x{}, y{}, z{};
    double norm = 0;
};

// An equally spaced spectrum's visible samples: `count` of them from startNm
// to endNm nm at `step` nm, brought onto the grid by ResampleTo1nm.
struct BandGrid {
    int64_t step = 0, startNm = 0, endNm = 0, count = 0;
    friend bool operator==(const BandGrid&, const BandGrid&) = default;
};

struct BandWeights;
struct IlluminantWeights;

// The folded weights one IlluminantWeights has handed out, for its first few
// grids: the specimens computed under it find theirs by the grid alone,
// without comparing the illuminant or counting a reference. A copy starts
// empty. Filled under its lock; each slot is written once, before it is
// counted in, and read only once counted.
class FoldTable {
public:
    FoldTable() = default;
    FoldTable(const FoldTable&) {}
    FoldTable& operator=(const FoldTable&)
    {
        Clear();
        return *this;
    }
    // Not while another thread looks in it.
    void Clear();

private:
    friend const BandWeights* FoldedWeightsOf(const IlluminantWeights&, const BandGrid&,
                                              std::shared_ptr<const BandWeights>&);
    static constexpr int kSlots = 8;
    struct Slot {
        BandGrid grid;
        std::shared_ptr<const BandWeights> bands;  // empty weights where the grid is refused
    };
    std::array<Slot, kSlots> slots_;
    std::atomic<int> filled_{0};
    std::mutex fill_;
};

// The sums of a colorimetry that depend only on the observer and the
// illuminant, built once for every specimen computed under the same
// conditions. The functions that take them give the same values, bit for
// bit, as those that take the observer and the illuminant.
struct IlluminantWeights {
    int64_t observer = 0;
    // On a line of its own: looking weights up compares it whole.
    alignas(64) std::array<double, kGridSize> illuminant{};
    ReflWeights refl;               // under the illuminant
    double Xn = 0, Yn = 0, Zn = 0;  // the illuminant's white, Yn = 100
    ReflWeights d65;                // CIE whiteness is taken under D65
    double xnD65 = 0, ynD65 = 0;    // the perfect diffuser under D65
    // Per grid point, side by side for one pass: refl x, y, z, d65 x, y, z, then
    // the three rows of the status A, E, I, M, T and V density tables.
    static constexpr int kFused = 24;
    std::array<std::array<double, kFused>, kGridSize> fused{};
    // Filled by FoldedWeightsOf as it is asked; MakeIlluminantWeights empties it.
    mutable FoldTable folds;
};

// What ComputeColorimetry takes from a reflective or transmissive grid
// spectrum whose visible part runs from `start` to `end` nm, summed in one
// pass over the grid: each value the same, bit for bit, as its own function
// gives it (SpectrumToXYZRefl, CIEWTI, SpectrumToSNI, SpectrumtoStatusA .. V
// with an increment of 1, and the plain sum of the 401 values).
struct ReflectiveValues {
    double Sum = 0;
    double X = 0, Y = 0, Z = 0;
    double W = 0, T = 0;
    bool WhitenessValid = false;
    double SNI = 0;
    double Densities[6][3] = {};  // A, E, I, M, T, V; each in table row order
};
// False, with nothing computed, when the visible part has no point on the grid.
bool ReflectiveColorimetry(const IlluminantWeights& weights, std::span<const double> spectrum, int64_t start,
                           int64_t end, ReflectiveValues& values);

// Only the tristimulus values of ReflectiveColorimetry (and with `whiteness`
// its W, T and WhitenessValid), the same to the bit: for a recalculation that
// keeps what depends on neither the observer nor the illuminant.
bool ReflectiveTristimulus(const IlluminantWeights& weights, std::span<const double> spectrum, int64_t start,
                           int64_t end, bool whiteness, ReflectiveValues& values);

// The weights of ReflectiveColorimetry's sums folded onto the samples of one
// grid. Resampling without clipping is linear in the samples, so each sum over
// the grid spectrum equals a sum over the samples with these weights.
struct BandWeights {
    // The fused sums of IlluminantWeights, then the plain sum of the grid values.
    static constexpr int kSums = IlluminantWeights::kFused + 1;
    BandGrid grid;
    std::vector<std::array<double, kSums>> w;  // one row per sample
};

// The folded weights of `weights` for `grid`: made once per observer,
// illuminant and grid (a few hundredths of a millisecond) and kept for the
// latest kKeptFolds of them, so that every computation under the same
// conditions sums the same way. Null for a grid ResampleTo1nm refuses and
// while folding is switched off.
inline constexpr std::size_t kKeptFolds = 64;
std::shared_ptr<const BandWeights> FoldedWeights(const IlluminantWeights& weights, const BandGrid& grid);
// The same weights, found once per grid in `weights`' own table and valid as
// long as `weights` is; where the table is full, held in `keep`.
const BandWeights* FoldedWeightsOf(const IlluminantWeights& weights, const BandGrid& grid,
                                   std::shared_ptr<const BandWeights>& keep);

// Folding is on unless switched off (for comparing with the sums over the grid).
void SetBandFolding(bool on);
bool BandFolding();

// ReflectiveColorimetry and ReflectiveTristimulus with the sums taken over the
// visible samples of `bands`' grid; `spectrum` is their resampling without a
// clipped value, read for the non-uniformity alone. Each value equals the one
// summed over the grid to within rounding.
bool ReflectiveColorimetry(const IlluminantWeights& weights, const BandWeights& bands,
                           std::span<const double> samples, std::span<const double> spectrum,
                           ReflectiveValues& values);
bool ReflectiveTristimulus(const IlluminantWeights& weights, const BandWeights& bands,
                           std::span<const double> samples, bool whiteness, ReflectiveValues& values);

// Throws std::out_of_range for an illuminant shorter than the grid.
void MakeIlluminantWeights(int64_t observer, std::span<const double> illuminant, IlluminantWeights& weights);
// Whether the weights were made of this observer and illuminant.
bool WeightsMatch(const IlluminantWeights& weights, int64_t observer, std::span<const double> illuminant);

// The products of an illuminant with the observer's functions. Throws
// std::out_of_range for an illuminant shorter than the grid.
void MakeReflWeights(int64_t observer, std::span<const double> illuminant, ReflWeights& weights);
// SpectrumToXYZRefl with the products taken beforehand.
void SpectrumToXYZRefl(const ReflWeights& weights, std::span<const double> sample,
                       double& X, double& Y, double& Z);
// The same sample under two illuminants in one pass.
void SpectrumToXYZRefl(const ReflWeights& a, const ReflWeights& b, std::span<const double> sample,
                       double& Xa, double& Ya, double& Za, double& Xb, double& Yb, double& Zb);
// The tristimulus values of one sample under two illuminants.
struct XYZPair {
    double Xa = 0, Ya = 0, Za = 0;
    double Xb = 0, Yb = 0, Zb = 0;
};
// The two-illuminant SpectrumToXYZRefl of the first out.size() samples,
// each the same to the bit as that function gives it: eight samples are
// summed side by side, each in its own order. Throws std::out_of_range for
// fewer samples.
void SamplesToXYZRefl(const ReflWeights& a, const ReflWeights& b, const SampleColumns& samples,
                      std::span<XYZPair> out);
// CIEWTI for the weights' observer.
bool CIEWTI(const IlluminantWeights& weights, std::span<const double> spectrum, double& W, double& T);

// Observer code 0 sums against the CIE 1931 2° functions, every other code the
// CIE 1964 10° functions. An array shorter than 401 values throws
// std::out_of_range before any output is written.

// Reflectance or transmittance factors under an illuminant; Y = 100 for the perfect diffuser.
void SpectrumToXYZRefl(int64_t observer, std::span<const double> illuminant,
                       std::span<const double> sample, double& X, double& Y, double& Z);
// Absolute emissive values: 683.002 x the sums (cd/m2 from radiance, lx from irradiance).
void SpectrumToXYZIllumAbs(std::span<const double> spectrum, int64_t observer,
                           double& X, double& Y, double& Z);
// Emissive values relative to a reference spectrum, whose Y is 100.
void SpectrumToXYZIllumRel(std::span<const double> spectrum, std::span<const double> reference,
                           int64_t observer, double& X, double& Y, double& Z);
// By spectrum type: 0 and 1 absolute, 2 equal-energy relative, 3 and 4 under the
// illuminant (read only for types 3 and 4). Any other type gives 0, 0, 0 and false.
bool SpectrumToXYZ(std::span<const double> spectrum, int64_t spectrumType, int64_t observer,
                   std::span<const double> illuminant, double& X, double& Y, double& Z);

// ISO 5-3 densities of a reflectance or transmittance spectrum valid from start to
// end nm (indices trunc((nm - 380) / increment)); the first and last valid values
// stand for the wavelengths outside that range. Outputs in table row order: red,
// green, blue (status V: visual, ISO type 1, ISO type 2 printing density). A range
// with no valid sample on the grid gives NaN in all three.
void SpectrumtoStatusA(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB);
void SpectrumtoStatusE(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB);
void SpectrumtoStatusI(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB);
void SpectrumtoStatusM(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB);
void SpectrumtoStatusT(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB);
void SpectrumtoStatusV(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densVisual, double& densISO1, double& densISO2);

// The last steps of CIEWTI, SpectrumToSNI and the densities, from their sums.
bool WhitenessAndTint(int64_t observer, double xn, double yn, double X, double Y, double Z, double& W, double& T);
double SNIFromSum(std::span<const double> spectrum, int64_t first, int64_t last, double sum);
double DensityFromSum(double sum);

// CIE whiteness W and tint T of a reflectance spectrum under D65 (CIE 15). True when
// 40 < W < 5Y - 280 and -4 < T < 2, the range in which the formulas apply; W and T
// are written either way.
bool CIEWTI(int64_t observer, std::span<const double> spectrum, double& W, double& T);

// 100 minus the RMS percent deviation of the spectrum from its mean between start
// and end nm; 100 for a mean below 0.0001, NaN for a range with no sample on the grid.
double SpectrumToSNI(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment);

// Root-mean-square difference of two 1 nm spectra over all 401 grid points.
double RMSE(std::span<const double> first, std::span<const double> second);
// Its two steps: the sum over i = 0 .. 400, in that order, of the squares of
// first[i] - second[i], and the RMSE of such a sum.
double SquaredDifferences(std::span<const double> first, std::span<const double> second);
double RMSEOfSquares(double sum);

} // namespace ColorModule
