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
    bool valid = increment > 0 && table.rows() >= 3 && table.cols() >= static_cast<std::size_t>(kGridSize);
    int64_t i0 = 0, i1 = -1;
    if (valid) {
        const double inc = static_cast<double>(increment);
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
    for (int r = 0; r < 3; ++r) {
        const double* w = table.row(r);
        double sum = 0;
        for (int64_t i = 0; i < kGridSize; ++i) {
            const double v = spectrum[i < i0 ? i0 : (i > i1 ? i1 : i)];
            sum = w[i] * v + sum;
        }
        dens[r] = -(std::log(sum / 100) / std::log(10.0));
    }
    d0 = dens[0];
    d1 = dens[1];
    d2 = dens[2];
}

} // namespace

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
    StatusDensities(gdensV, spectrum, start, end, increment, densVisual, densISO1, densISO2);
}

} // namespace ColorModule
