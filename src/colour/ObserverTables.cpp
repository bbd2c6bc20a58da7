// CIE 1931 2-degree and CIE 1964 10-degree colour-matching functions (ISO/CIE 11664-1,
// 1 nm table), their spectrum loci, and Robertson's (1968) isotemperature lines.
#include "colour/ColorTables.h"
#include "colour/Conversions.h"

#include "colour/generated/cie1931_2deg_cmf_1nm.inc"
#include "colour/generated/cie1964_10deg_cmf_1nm.inc"
#include "colour/generated/robertson1968_isotemperature.inc"
#include "colour/generated/spectrum_locus_xy_1nm_derived.inc"

#include <cstddef>
#include <iterator>
#include <vector>

namespace ColorModule {

namespace {

// The CMF data start at 360 nm; row 20 is 380 nm and row 420 is 780 nm.
constexpr int kCmfFirstRow = 20;
static_assert(ColorData::kCie19312degCmf1nm[kCmfFirstRow][0] == 380.0);
static_assert(ColorData::kCie19312degCmf1nm[kCmfFirstRow + kGridSize - 1][0] == 780.0);
static_assert(ColorData::kCie196410degCmf1nm[kCmfFirstRow][0] == 380.0);
static_assert(ColorData::kCie196410degCmf1nm[kCmfFirstRow + kGridSize - 1][0] == 780.0);
static_assert(ColorData::kSpectrumLocusXy1nmDerivedRows == kGridSize);
static_assert(ColorData::kSpectrumLocusXy1nmDerived[0][0] == 380.0);
static_assert(ColorData::kSpectrumLocusXy1nmDerived[kGridSize - 1][0] == 780.0);
static_assert(ColorData::kRobertson1968IsotemperatureRows == 31);
static_assert(ColorData::kRobertson1968IsotemperatureCols == 4);

// x-bar from 735 to 780 nm, where every value is below 0.001, is held at six
// significant digits (the 7-digit figures rounded half up).
constexpr int kXbarSixDigitFirst = 735 - kGridStart;
constexpr double kXbar735to780[] = {
    0.000999949, 0.000928736, 0.000862433, 0.000800750, 0.000743396, 0.000690079,
    0.000640516, 0.000594502, 0.000551865, 0.000512429, 0.000476021, 0.000442454,
    0.000411512, 0.000382981, 0.000356649, 0.000332301, 0.000309759, 0.000288887,
    0.000269539, 0.000251568, 0.000234826, 0.000219171, 0.000204526, 0.000190841,
    0.000178065, 0.000166151, 0.000155024, 0.000144622, 0.000134910, 0.000125852,
    0.000117413, 0.000109552, 0.000102225, 0.0000953945, 0.0000890239, 0.0000830753,
    0.0000775127, 0.0000723130, 0.0000674578, 0.0000629284, 0.0000587065, 0.0000547703,
    0.0000510992, 0.0000476765, 0.0000444857, 0.0000415099};
static_assert(kXbarSixDigitFirst + std::size(kXbar735to780) == kGridSize);

// z-bar at 649 nm, its last value above 0, as the standard prints it.
constexpr int kZbar649 = 649 - kGridStart;
constexpr double kZbar649Value = 0.0000013333;

template <std::size_t Rows, std::size_t Cols>
std::vector<double> GridColumn(const double (&table)[Rows][Cols], int firstRow, int col)
{
    std::vector<double> values(kGridSize);
    for (int i = 0; i < kGridSize; ++i)
        values[i] = table[firstRow + i][col];
    return values;
}

} // namespace

// Fills the observer, locus and isotemperature tables. Each one-dimensional table is
// built complete and then swapped in, so none is ever seen half filled.
void SetColorDefaults1()
{
    gslx31 = GridColumn(ColorData::kSpectrumLocusXy1nmDerived, 0, 1);
    gsly31 = GridColumn(ColorData::kSpectrumLocusXy1nmDerived, 0, 2);
    gslx64 = GridColumn(ColorData::kSpectrumLocusXy1nmDerived, 0, 3);
    gsly64 = GridColumn(ColorData::kSpectrumLocusXy1nmDerived, 0, 4);
    IndexSpectrumLoci();

    std::vector<double> xbar = GridColumn(ColorData::kCie19312degCmf1nm, kCmfFirstRow, 1);
    for (std::size_t k = 0; k < std::size(kXbar735to780); ++k)
        xbar[kXbarSixDigitFirst + k] = kXbar735to780[k];
    gx31 = std::move(xbar);
    gy31 = GridColumn(ColorData::kCie19312degCmf1nm, kCmfFirstRow, 2);
    std::vector<double> zbar = GridColumn(ColorData::kCie19312degCmf1nm, kCmfFirstRow, 3);
    zbar[kZbar649] = kZbar649Value;
    gz31 = std::move(zbar);

    gx64 = GridColumn(ColorData::kCie196410degCmf1nm, kCmfFirstRow, 1);
    gy64 = GridColumn(ColorData::kCie196410degCmf1nm, kCmfFirstRow, 2);
    gz64 = GridColumn(ColorData::kCie196410degCmf1nm, kCmfFirstRow, 3);

    // Written in place: columns 0..3 are R (MK^-1), u, v and the slope dv/du of the line.
    for (std::size_t row = 0; row < 31; ++row)
        for (std::size_t col = 0; col < 4; ++col)
            gisotemp.at(row, col) = ColorData::kRobertson1968Isotemperature[row][col];
}

} // namespace ColorModule
