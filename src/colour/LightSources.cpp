#include "colour/ColorModule.h"
#include "colour/LightMetrics.h"
#include "colour/Planck.h"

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

// Planck's law with c1 = 3.74183e-16 W m^2 and c2 = 0.014388 m K, scaled to 1 at 560 nm.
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
    thread_local Last last;
    if (!last.made || last.T != std::bit_cast<uint64_t>(T)) {
        constexpr double c1 = 3.74183e-16;
        constexpr double c2 = 0.014388;
        const PlanckGrid& grid = GridWavelengths();
        for (int i = 0; i < kGridSize; ++i)
            last.spd[i] = c1 / (grid.lambda5[i] * (std::exp(c2 / (grid.lambda[i] * T)) - 1.0));
        const double at560 = last.spd[180];
        for (int i = 0; i < kGridSize; ++i)
            last.spd[i] /= at560;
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
    const double M1 = (-1.34666 - 1.77864 * xD + 5.90745 * yD) / M;
    const double M2 = (0.03656 - 31.44505 * xD + 30.06408 * yD) / M;
    for (int i = 0; i < kGridSize; ++i)
        spd[i] = gs0[i] + M1 * gs1[i] + M2 * gs2[i];
    return true;
}

} // namespace ColorModule
