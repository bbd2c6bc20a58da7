#pragma once
// Planck's law on the grid: the wavelengths it reads, and the Planckian locus
// for the CIE 1931 2-degree observer, exact and tabled.
#include "colour/ColorTables.h"

#include <array>

namespace ColorModule {

struct PlanckGrid {
    std::array<double, kGridSize> lambda{};   // (380 + i) * 1e-9
    std::array<double, kGridSize> lambda5{};  // pow(lambda, 5)
};

// The grid's wavelengths in metres and their fifth powers, worked out once:
// the same values each use would compute itself.
const PlanckGrid& GridWavelengths();

// CIE 1960 u, v of a blackbody at T kelvin, summed over the grid.
void PlanckianUV(double T, double& u, double& v);

// The locus between these reciprocal temperatures (mired, 1e6 / T) is also
// tabled: every temperature the colour rendering searches around.
inline constexpr double kTabledLocusStart = 16.0;
inline constexpr double kTabledLocusEnd = 1040.0;
// What a distance from a tabled point may differ by from the distance from
// PlanckianUV's: several times the largest difference found over the table.
inline constexpr double kTabledLocusError = 1.0e-14;

// PlanckianUV(1e6 / mired) from the table, for a search that needs many points
// of the locus; false outside the table.
bool TabledPlanckianUV(double mired, double& u, double& v);

} // namespace ColorModule
