#pragma once
// The 18 density response rows as their knots give them (gdensA, gdensE, gdensI,
// gdensM, gdensT, gdensV, rows 0..2 each; 401 values from 380 nm), so the stored
// constants can be held to the steps that formed them.
#include <vector>

namespace ColorModule {

std::vector<std::vector<double>> FormDensityRows();

} // namespace ColorModule
