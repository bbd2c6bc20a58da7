// ISO 5-3 density responses on the 1 nm grid: status A, E, I, M and T (red, green,
// blue), and visual, type 1 and type 2 printing density. Each row is a set of linear
// weights scaled to sum to 100. The rows are constants: formed once from their knots
// (a spline on the logarithm, rounded to three digits, scaled and rounded again), they
// are stored as that table, so a start formats and parses none of the 7,218 values.
#include "colour/ColorTables.h"

#include "colour/generated/iso5_3_density_1nm.inc"

#include <vector>

namespace ColorModule {

namespace {

constexpr int kRowCount = 18;  // gdensA, gdensE, gdensI, gdensM, gdensT, gdensV, rows 0..2 each
static_assert(ColorData::kIso53Density1nmRows == kGridSize);
static_assert(ColorData::kIso53Density1nmCols == kRowCount + 1);
static_assert(ColorData::kIso53Density1nm[0][0] == kGridStart);
static_assert(ColorData::kIso53Density1nm[kGridSize - 1][0] == kGridStart + kGridSize - 1);

} // namespace

// Fills the density responses. All 18 rows are staged first, so a failure while
// staging leaves the tables as they were; the copy then goes wavelength by wavelength.
void SetColorDefaults2()
{
    std::vector<std::vector<double>> staging(kRowCount, std::vector<double>(kGridSize));
    for (int id = 0; id < kRowCount; ++id)
        for (int k = 0; k < kGridSize; ++k)
            staging[id][k] = ColorData::kIso53Density1nm[k][id + 1];

    Array2D<double>* const tables[] = {&gdensA, &gdensE, &gdensI, &gdensM, &gdensT, &gdensV};
    for (int k = 0; k < kGridSize; ++k)
        for (int id = 0; id < kRowCount; ++id)
            tables[id / 3]->at(id % 3, k) = staging[id].at(k);
}

} // namespace ColorModule
