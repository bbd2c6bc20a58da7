// Dominant (or complementary) wavelength and excitation purity on the spectrum locus.
#include "colour/ColorTables.h"
#include "colour/Conversions.h"

#include <array>
#include <cmath>

namespace ColorModule {

bool Intercept(double x1, double y1, double x2, double y2,
               double x3, double y3, double x4, double y4, double& t, double& s)
{
    const double d = (x4 - x3) * (y2 - y1) - (x2 - x1) * (y4 - y3);
    // No tolerance: only an exactly parallel (or degenerate) pair is refused; NaN fails too.
    if (d != 0.0 && !std::isnan(d)) {
        t = ((x4 - x3) * (y3 - y1) - (x3 - x1) * (y4 - y3)) / d;
        s = ((x2 - x1) * (y3 - y1) - (x3 - x1) * (y2 - y1)) / d;
        return true;
    }
    t = 0.0;
    return false;
}

void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn, int64_t observer,
                     double& wavelength, double& purity)
{
    // Chromaticities of 10° colorimetry belong on the 10° locus.
    const std::vector<double>& lx = observer == 0 ? gslx31 : gslx64;
    const std::vector<double>& ly = observer == 0 ? gsly31 : gsly64;

    const double sw = (Xn + Yn) + Zn;
    const double xw = Xn / sw;
    const double yw = Yn / sw;

    wavelength = 0.0;
    purity = 0.0;
    if (lx.size() < static_cast<std::size_t>(kGridSize) || ly.size() < static_cast<std::size_t>(kGridSize))
        return;

    constexpr int kLast = kGridSize - 1;
    double bx = 0.0, by = 0.0;
    bool found = false;
    double t = 0.0, s = 0.0;

    // Which side of the line through the white and the sample each locus point
    // lies on: the numerator of Intercept's s. A segment whose ends both lie
    // clearly on one side cannot give 0 <= s <= 1, so it is not intersected;
    // the margin is far above the rounding of these sums, so every segment
    // Intercept would accept is still tried and the result is unchanged.
    const double dx = x - xw;
    const double dy = y - yw;
    const double margin = 1e-9 * (1.0 + std::fabs(dx) + std::fabs(dy)) * (2.0 + std::fabs(xw) + std::fabs(yw));
    std::array<int, kGridSize> side;
    for (int i = 0; i < kGridSize; ++i) {
        const double n = dx * (ly[i] - yw) - (lx[i] - xw) * dy;
        side[i] = static_cast<int>(n > margin) - static_cast<int>(n < -margin);
    }
    // The segments left to intersect, in order, gathered without a branch.
    std::array<int, kLast> tried;
    int count = 0;
    for (int i = 0; i < kLast; ++i) {
        tried[count] = i;
        count += static_cast<int>(side[i] == 0 || side[i] != side[i + 1]);
    }

    // Every crossing is taken, so the one on the highest-numbered segment decides.
    for (int k = 0; k < count; ++k) {
        const int i = tried[k];
        if (Intercept(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s)
            && t >= 0.0 && s >= 0.0 && s <= 1.0) {
            wavelength = (kGridStart + i) + s;
            bx = lx[i] + s * (lx[i + 1] - lx[i]);
            by = ly[i] + s * (ly[i + 1] - ly[i]);
            found = true;
        }
    }

    if (!found) {
        // Purple region: the locus lies behind the white; purity is measured on the purple line.
        for (int k = 0; k < count; ++k) {
            const int i = tried[k];
            if (Intercept(xw, yw, x, y, lx[i], ly[i], lx[i + 1], ly[i + 1], t, s)
                && t < 0.0 && s >= 0.0 && s <= 1.0) {
                wavelength = -((kGridStart + i) + s);
                double tp = 0.0, sp = 0.0;
                Intercept(xw, yw, x, y, lx[0], ly[0], lx[kLast], ly[kLast], tp, sp);
                bx = lx[0] + sp * (lx[kLast] - lx[0]);
                by = ly[0] + sp * (ly[kLast] - ly[0]);
                found = true;
            }
        }
    }

    // Without a crossing there is no boundary point to measure against.
    if (!found)
        return;

    purity = std::sqrt(((x - xw) * (x - xw) + (y - yw) * (y - yw))
                       / ((bx - xw) * (bx - xw) + (by - yw) * (by - yw)));
}

void xytoDomNmPurity(double x, double y, double Xn, double Yn, double Zn,
                     double& wavelength, double& purity)
{
    xytoDomNmPurity(x, y, Xn, Yn, Zn, CIEObserver, wavelength, purity);
}

} // namespace ColorModule
