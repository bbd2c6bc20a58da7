#include "colour/ColorModule.h"
#include "colour/LightMetrics.h"
#include "colour/Planck.h"
#include "common/ThreadKept.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace ColorModule {

namespace {

void RequireSpectrumGrid(const std::vector<double>& spd)
{
    if (spd.size() < static_cast<std::size_t>(kGridSize))
        throw std::out_of_range("spectrum shorter than the 1 nm grid");
}

constexpr double kC2 = 0.014388;  // m K

// What the ratio of Planck's law at each grid wavelength to its value at
// 560 nm takes from the wavelengths alone.
struct PlanckRatioGrid {
    std::array<double, kGridSize> c2OverLambda{};  // c2 / lambda, K
    std::array<double, kGridSize> c2Apart{};       // c2 (1 / 560 nm - 1 / lambda)
    std::array<double, kGridSize> lnFifth{};       // 5 ln(560 nm / lambda)
};

const PlanckRatioGrid& PlanckRatios()
{
    static const PlanckRatioGrid grid = [] {
        PlanckRatioGrid g;
        const PlanckGrid& w = GridWavelengths();
        const double at560 = w.lambda[180];
        for (int i = 0; i < kGridSize; ++i) {
            g.c2OverLambda[i] = kC2 / w.lambda[i];
            // The difference of the wavelengths is exact, so no digits cancel near 560 nm.
            g.c2Apart[i] = kC2 * ((i - 180) * 1.0e-9) / (w.lambda[i] * at560);
            g.lnFifth[i] = 5.0 * std::log(560.0 / (i + kGridStart));
        }
        return g;
    }();
    return grid;
}

} // namespace

const PlanckGrid& GridWavelengths()
{
    static const PlanckGrid grid = [] {
        PlanckGrid g;
        for (int i = 0; i < kGridSize; ++i) {
            g.lambda[i] = (i + kGridStart) * 1.0e-9;
            g.lambda5[i] = std::pow(g.lambda[i], 5);
        }
        return g;
    }();
    return grid;
}

// Planck's law with c1 = 3.74183e-16 W m^2 and c2 = 0.014388 m K, scaled to 1
// at 560 nm. From 100 K to 1e6 K it is taken as written: e^x does not
// overflow there, and e^x - 1 is good to about 1e-14. Outside, the ratio to
// 560 nm, (560/l)^5 (e^x560 - 1) / (e^x - 1) with x = c2 / (l T), is taken
// as exp(5 ln(560/l) + x560 - x) (1 - e^-x560) / (1 - e^-x): no exponential
// overflows where the ratio itself is a double, and expm1 keeps the digits
// that e^x - 1 loses at small x (very high T).
bool CreatePlanckianIlluminant(double T, std::vector<double>& spd)
{
    RequireSpectrumGrid(spd);
    // The last temperature's spectrum, kept: a light source's colour rendering
    // and its TM-30 reference both ask for the one of its CCT.
    struct Last {
        uint64_t T = 0;
        bool made = false;
        std::array<double, kGridSize> spd{};
    };
    Last& last = ThreadKept<Last>();
    if (!last.made || last.T != std::bit_cast<uint64_t>(T)) {
        if (T >= 100.0 && T <= 1.0e6) {
            constexpr double c1 = 3.74183e-16;
            const PlanckGrid& grid = GridWavelengths();
            for (int i = 0; i < kGridSize; ++i)
                last.spd[i] = c1 / (grid.lambda5[i] * (std::exp(kC2 / (grid.lambda[i] * T)) - 1.0));
            const double at560 = last.spd[180];
            for (int i = 0; i < kGridSize; ++i)
                last.spd[i] /= at560;
        } else {
            const PlanckRatioGrid& grid = PlanckRatios();
            const double below560 = -std::expm1(-grid.c2OverLambda[180] / T);
            for (int i = 0; i < kGridSize; ++i) {
                const double below = -std::expm1(-grid.c2OverLambda[i] / T);
                last.spd[i] = std::exp(grid.lnFifth[i] + grid.c2Apart[i] / T) * (below560 / below);
            }
            last.spd[180] = 1.0;
        }
        last.T = std::bit_cast<uint64_t>(T);
        last.made = true;
    }
    std::copy(last.spd.begin(), last.spd.end(), spd.begin());
    return true;
}

// CIE daylight (CIE 15): daylight-locus chromaticity from T, then S0 + M1 S1 + M2 S2.
// The basis tables are held divided by 100, so the result is 1 at 560 nm.
bool CreateDIlluminant(double T, std::vector<double>& spd)
{
    RequireSpectrumGrid(spd);
    const double T2 = T * T;
    const double T3 = T2 * T;
    double xD;
    if (T <= 7000.0)
        xD = -4.607e9 / T3 + 2.9678e6 / T2 + 99.11 / T + 0.244063;
    else
        xD = -2.0064e9 / T3 + 1.9018e6 / T2 + 247.48 / T + 0.23704;
    const double yD = -3.0 * xD * xD + 2.87 * xD - 0.275;
    const double M = 0.02387 + 0.2554 * xD - 0.73218 * yD;
    double M1 = (-1.34666 - 1.77864 * xD + 5.90745 * yD) / M;
    double M2 = (0.03656 - 31.44505 * xD + 30.06408 * yD) / M;
    if (!std::isfinite(M1) || !std::isfinite(M2)) {
        // Far below 1 K x_D or its square leaves the doubles while M1 and M2
        // tend to finite limits: the same ratios divided through by x_D^2,
        // in s = 1 / x_D (only the first polynomial reaches here).
        const double s = T3 / (-4.607e9 + 2.9678e6 * T + 99.11 * T2 + 0.244063 * T3);
        const double q = -3.0 + 2.87 * s - 0.275 * s * s;  // y_D / x_D^2
        const double m = 0.02387 * s * s + 0.2554 * s - 0.73218 * q;
        M1 = (-1.34666 * s * s - 1.77864 * s + 5.90745 * q) / m;
        M2 = (0.03656 * s * s - 31.44505 * s + 30.06408 * q) / m;
    }
    for (int i = 0; i < kGridSize; ++i)
        spd[i] = gs0[i] + M1 * gs1[i] + M2 * gs2[i];
    return true;
}

} // namespace ColorModule
