#pragma once
// The grid's wavelengths in metres and their fifth powers, which Planck's law
// reads at every grid position: worked out once, the same values each use
// would compute itself.
#include "colour/ColorTables.h"

#include <array>

namespace ColorModule {

struct PlanckGrid {
    std::array<double, kGridSize> lambda{};   // (380 + i) * 1e-9
    std::array<double, kGridSize> lambda5{};  // pow(lambda, 5)
};

const PlanckGrid& GridWavelengths();

} // namespace ColorModule
