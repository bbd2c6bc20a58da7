/*
 * Computes whiteness and tint of a sample under D65, and two measures on spectra: how uniform one
 * is over a range and how far two lie apart. Both CIEWTI overloads end in WhitenessAndTint; one
 * works out the white point on each call, the other takes weights and white prepared beforehand.
 * The uniformity and the RMSE are each split in two, so that a caller that already has the sum can
 * go straight to the last step.
 */
#include "colour/Integration.h"

#include "colour/ColorTables.h"
#include "colour/Conversions.h"

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace ColorModule {

namespace {
constexpr int64_t kWhitenessD65Row = 4;
} // namespace

// CIE 15 whiteness and tint under D65. The tint's factor on the x difference is
// 1000 for the 2° observer and 900 for the 10° observer.
bool WhitenessAndTint(int64_t observer, double xn, double yn, double X, double Y, double Z, double& W, double& T)
{
    double x, y;
    XYZtoxy(X, Y, Z, x, y);
    const double tintFactor = observer == 0 ? 1000.0 : 900.0;
    W = Y + 800 * (xn - x) + 1700 * (yn - y);
    T = tintFactor * (xn - x) - 650 * (yn - y);
    // W and T are set whatever the result, which only tells whether they lie within the formula's
    // limits. At Y = 100, W must be between 40 and 220; at Y = 64 the upper limit is 40 too, so no
    // sample that dark or darker passes.
    return W > 40 && W < 5 * Y - 280 && T > -4 && T < 2;
}

bool CIEWTI(int64_t observer, std::span<const double> spectrum, double& W, double& T)
{
    const std::span<const double> d65(gcillum.row(kWhitenessD65Row), kGridSize);
    double Xn, Yn, Zn, xn, yn;
    // The white point comes from the perfect diffuser under the same observer and illuminant as
    // the sample, so a perfect white has no x or y difference and gets W = Y and T = 0.
    SpectrumToXYZRefl(observer, d65, gperfectdiffuser, Xn, Yn, Zn);
    XYZtoxy(Xn, Yn, Zn, xn, yn);
    double X, Y, Z;
    SpectrumToXYZRefl(observer, d65, spectrum, X, Y, Z);
    return WhitenessAndTint(observer, xn, yn, X, Y, Z, W, T);
}

// The weights and the white point in w must belong to w.observer, which also selects the tint
// factor.
bool CIEWTI(const IlluminantWeights& w, std::span<const double> spectrum, double& W, double& T)
{
    double X, Y, Z;
    SpectrumToXYZRefl(w.d65, spectrum, X, Y, Z);
    return WhitenessAndTint(w.observer, w.xnD65, w.ynD65, X, Y, Z, W, T);
}

double SpectrumToSNI(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment)
{
    if (increment <= 0)
        return std::numeric_limits<double>::quiet_NaN();
    const double inc = static_cast<double>(increment);
    // Element 0 lies at kGridStart and neighbours are one increment apart: a start 20 nm above
    // kGridStart with an increment of 10 gives index 2.
    const double f0 = std::trunc((start - kGridStart) / inc);
    // Counts whole steps, so a part step at the end is dropped: 400 to 435 by 10 gives 3 steps,
    // hence 4 samples.
    const double fn = std::trunc((end - start) / inc);
    // A range with no sample on the grid (start after end, or off the array).
    if (f0 < 0 || fn < 0 || f0 + fn > kGridSize - 1 || f0 + fn >= static_cast<double>(spectrum.size()))
        return std::numeric_limits<double>::quiet_NaN();
    const int64_t i0 = static_cast<int64_t>(f0);
    const int64_t n = static_cast<int64_t>(fn);

    double sum = 0;
    for (int64_t j = 0; j <= n; ++j)
        sum += spectrum[i0 + j];
    return SNIFromSum(spectrum, i0, i0 + n, sum);
}

// Both indices are included, and sum must be the total of exactly those samples. The range must
// lie inside the spectrum and hold at most kGridSize samples, the room in d.
double SNIFromSum(std::span<const double> spectrum, int64_t first, int64_t last, double sum)
{
    const int64_t n = last - first;
    const double mean = sum / static_cast<double>(n + 1);
    if (mean < 0.0001)
        return 100;  // black or nearly so counts as uniform
    // The deviations have no order among them; only their sum keeps one.
    std::array<double, kGridSize> d;
    for (int64_t j = 0; j <= n; ++j)
        d[j] = 100 * std::fabs(spectrum[first + j] - mean) / mean;
    double sq = 0;
    for (int64_t j = 0; j <= n; ++j)
        sq += d[j] * d[j];
    // Values 40 and 60 have mean 50 and deviations of 20 % each, giving 100 - 20 = 80. The result
    // is not clamped: deviations above 100 % on root mean square make it negative.
    return 100 - std::sqrt(sq / static_cast<double>(n + 1));
}

double SquaredDifferences(std::span<const double> first, std::span<const double> second)
{
    if (first.size() < static_cast<std::size_t>(kGridSize) || second.size() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("spectrum shorter than the 1 nm grid");
    double sum = 0;
    for (int i = 0; i < kGridSize; ++i) {
        const double d = first[i] - second[i];
        sum += d * d;
    }
    return sum;
}

// Divides by the full grid size, so the sum must cover the whole grid, as that of
// SquaredDifferences does.
double RMSEOfSquares(double sum) { return std::sqrt(sum / kGridSize); }

double RMSE(std::span<const double> first, std::span<const double> second)
{
    return RMSEOfSquares(SquaredDifferences(first, second));
}

} // namespace ColorModule
