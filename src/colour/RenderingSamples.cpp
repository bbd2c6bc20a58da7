#include "colour/ColorTables.h"
#include "colour/Resampling.h"
#include "colour/generated/cie133_tcs_5nm.inc"
#include "colour/generated/daylight_basis_S0S1S2.inc"

#include <cmath>
#include <cstdint>
#include <vector>

namespace ColorModule {

namespace {

// Row of a generated 5 nm table that holds 380 nm.
template <std::size_t Rows, std::size_t Cols>
int RowOf380(const double (&table)[Rows][Cols])
{
    return (kGridStart - static_cast<int>(table[0][0])) / 5;
}

// Sprague weights (CIE 167:2005) at k/10 of an interval, in units of 1/160000, for the
// six points P(m-2) .. P(m+3). At every tenth these are exact integers.
constexpr int64_t kSpragueTenths[10][6] = {
    {0, 0, 160000, 0, 0, 0},
    {1215, -9381, 157614, 12094, -1581, 39},
    {2048, -15616, 149504, 27904, -4096, 256},
    {2401, -18431, 135394, 47594, -7651, 693},
    {2304, -18176, 116224, 70144, -11776, 1280},
    {1875, -15625, 93750, 93750, -15625, 1875},
    {1280, -11776, 70144, 116224, -18176, 2304},
    {693, -7651, 47594, 135394, -18431, 2401},
    {256, -4096, 27904, 149504, -15616, 2048},
    {39, -1581, 12094, 157614, -9381, 1215},
};

// CIE 167:2005 end extrapolation, in units of 1/209: the second and the first point
// before P(0) from P(0) .. P(5); mirrored for the points after the last node.
constexpr int64_t kExtrapolateOuter[6] = {884, -1960, 3033, -2648, 1080, -180};
constexpr int64_t kExtrapolateInner[6] = {508, -540, 488, -367, 144, -24};

// Floor division for a positive divisor.
int64_t FloorDiv(int64_t a, int64_t b)
{
    int64_t q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// One daylight component, column `col` of the basis table, on the 1 nm grid, divided by
// 100. The 41 nodes at 10 nm have at most one decimal, so the whole interpolation runs
// in integers (units of 0.001 / 209 after the division by 100) and the rounding to six
// decimals is exact. An exact tie rounds down: that gives the held S1(625 nm) = -0.090313
// and S2(659 nm) = 0.084614.
std::vector<double> DaylightComponent(int col)
{
    constexpr int kNodes = 41;
    const int row380 = RowOf380(ColorData::kDaylightBasisS0S1S2);

    int64_t node[kNodes]; // node value / 100 in units of 0.001
    for (int n = 0; n < kNodes; ++n)
        node[n] = std::llround(ColorData::kDaylightBasisS0S1S2[row380 + 2 * n][col] * 10.0);

    // Extended series P(-2) .. P(42), each scaled by 209.
    int64_t ext[kNodes + 4];
    for (int n = 0; n < kNodes; ++n)
        ext[n + 2] = 209 * node[n];
    ext[0] = ext[1] = ext[kNodes + 2] = ext[kNodes + 3] = 0;
    for (int j = 0; j < 6; ++j) {
        ext[0] += kExtrapolateOuter[j] * node[j];
        ext[1] += kExtrapolateInner[j] * node[j];
        ext[kNodes + 2] += kExtrapolateInner[j] * node[kNodes - 1 - j];
        ext[kNodes + 3] += kExtrapolateOuter[j] * node[kNodes - 1 - j];
    }

    // Value in millionths = sum / (160000 * 209 / 1000).
    constexpr int64_t kDivisor = 160 * 209;
    std::vector<double> out(kGridSize);
    for (int m = 0; m < kNodes - 1; ++m) {
        out[10 * m] = static_cast<double>(node[m]) / 1000.0;
        for (int k = 1; k < 10; ++k) {
            int64_t sum = 0;
            for (int j = 0; j < 6; ++j)
                sum += kSpragueTenths[k][j] * ext[m + j];
            // Nearest integer to sum / kDivisor, a tie going down.
            const int64_t micro = -FloorDiv(kDivisor - 2 * sum, 2 * kDivisor);
            out[10 * m + k] = static_cast<double>(micro) / 1e6;
        }
    }
    out[kGridSize - 1] = static_cast<double>(node[kNodes - 1]) / 1000.0;
    return out;
}

} // namespace

// Fills the CIE 13.3-1995 test colour samples (rows 0..13 of gcrisample), resampled from
// 5 nm, then the daylight components S0, S1, S2 / 100.
void SetColorDefaults4()
{
    constexpr int kSamples = 14;
    constexpr int kCount = 81;
    const int row380 = RowOf380(ColorData::kCie133Tcs5nm);

    std::vector<double> scratch(kGridSize);
    std::vector<double> sample(kCount);
    for (int k = 0; k < kSamples; ++k) {
        for (int j = 0; j < kCount; ++j)
            sample[j] = ColorData::kCie133Tcs5nm[row380 + j][k + 1];
        Interpolate5To1nm(sample, kGridStart, kGridEnd, 5, kCount, scratch);
        for (int i = 0; i < kGridSize; ++i)
            gcrisample.at(k, i) = scratch[i];
    }
    gcrisampleColumns = ColumnsOf(gcrisample, kSamples);

    gs0 = DaylightComponent(1);
    gs1 = DaylightComponent(2);
    gs2 = DaylightComponent(3);
}

} // namespace ColorModule
