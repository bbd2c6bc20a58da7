/*
 * Turns a spectrum into three densities at once, one for each row of a response table. The six
 * public functions differ only in the table they pass to StatusDensities, which maps start and end
 * to grid indices, forms the three weighted sums and hands each to DensityFromSum. The tables are
 * shared globals that SetColorDefaults2 fills, so it has to run first. Unusable input gives NaN in
 * all three outputs rather than an exception.
 */
#include "colour/Integration.h"

#include "colour/ColorTables.h"

#include <cmath>
#include <limits>

namespace ColorModule {

namespace {

// ISO 5-3 density: -log10 of the spectrum weighted by each row of a response table
// whose rows sum to 100. Wavelengths outside the valid range take the nearest valid value.
void StatusDensities(const Array2D<double>& table, std::span<const double> spectrum, int64_t start,
                     int64_t end, int64_t increment, double& d0, double& d1, double& d2)
{
    double dens[3];
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Checked before anything else because increment is a divisor below and the loops index three
    // rows up to kGridSize without bounds checks.
    bool valid = increment > 0 && table.rows() >= 3 && table.cols() >= static_cast<std::size_t>(kGridSize);
    int64_t i0 = 0, i1 = -1;
    if (valid) {
        const double inc = static_cast<double>(increment);
        // With a grid starting at 380 and an increment of 1, a spectrum from 400 to 700 gives i0 =
        // 20 and i1 = 320.
        const double f0 = std::trunc((start - kGridStart) / inc);
        const double f1 = std::trunc((end - kGridStart) / inc);
        // A spectrum with no sample on the grid has no density.
        valid = f0 >= 0 && f0 <= f1 && f1 <= kGridSize - 1
                && f1 < static_cast<double>(spectrum.size());
        if (valid) {
            i0 = static_cast<int64_t>(f0);
            i1 = static_cast<int64_t>(f1);
        }
    }
    if (!valid) {
        d0 = d1 = d2 = nan;
        return;
    }
    // The three rows in one pass, in the same order of additions as one row
    // at a time; the grid points outside i0..i1 take the edge values.
    const double* w0 = table.row(0);
    const double* w1 = table.row(1);
    const double* w2 = table.row(2);
    const double* v = spectrum.data();
    double s0 = 0, s1 = 0, s2 = 0;
    int64_t i = 0;
    // The index i carries on through all three loops, so each grid point is weighted exactly once.
    // With i0 = 20, points 0 to 19 take v[20]; with i0 = 0 this loop does nothing.
    for (const double first = v[i0]; i < i0; ++i) {
        s0 = w0[i] * first + s0;
        s1 = w1[i] * first + s1;
        s2 = w2[i] * first + s2;
    }
    for (; i <= i1; ++i) {
        s0 = w0[i] * v[i] + s0;
        s1 = w1[i] * v[i] + s1;
        s2 = w2[i] * v[i] + s2;
    }
    // Elements past i1 are never read, so the spectrum may be shorter than the grid as long as it
    // reaches i1.
    for (const double last = v[i1]; i < kGridSize; ++i) {
        s0 = w0[i] * last + s0;
        s1 = w1[i] * last + s1;
        s2 = w2[i] * last + s2;
    }
    dens[0] = DensityFromSum(s0);
    dens[1] = DensityFromSum(s1);
    dens[2] = DensityFromSum(s2);
    d0 = dens[0];
    d1 = dens[1];
    d2 = dens[2];
}

} // namespace

double DensityFromSum(double sum)
{
    // A sum of 100 gives density 0, 10 gives 1 and 1 gives 2. A zero sum gives positive infinity
    // and a negative one NaN. ReflectiveColorimetry's densities pass through here too.
    return -(std::log(sum / 100) / std::log(10.0));
}

void SpectrumtoStatusA(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB)
{
    StatusDensities(gdensA, spectrum, start, end, increment, densR, densG, densB);
}

void SpectrumtoStatusE(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB)
{
    StatusDensities(gdensE, spectrum, start, end, increment, densR, densG, densB);
}

void SpectrumtoStatusI(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB)
{
    StatusDensities(gdensI, spectrum, start, end, increment, densR, densG, densB);
}

void SpectrumtoStatusM(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB)
{
    StatusDensities(gdensM, spectrum, start, end, increment, densR, densG, densB);
}

void SpectrumtoStatusT(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densR, double& densG, double& densB)
{
    StatusDensities(gdensT, spectrum, start, end, increment, densR, densG, densB);
}

void SpectrumtoStatusV(std::span<const double> spectrum, int64_t start, int64_t end, int64_t increment,
                       double& densVisual, double& densISO1, double& densISO2)
{
    // The rows here are visual, type 1 and type 2 printing density, not red, green and blue.
    StatusDensities(gdensV, spectrum, start, end, increment, densVisual, densISO1, densISO2);
}

} // namespace ColorModule
