#include "colour/ColorTables.h"
#include "colour/Resampling.h"
#include "colour/generated/illuminants_5nm.inc"
#include "colour/generated/indoor_daylight_ID50_ID65_5nm.inc"
#include "colour/generated/led_illuminants_1nm.inc"

#include <cmath>
#include <vector>

namespace ColorModule {

namespace {

constexpr int kCount5nm = 81;
constexpr int kTabulatedRows = 18; // A, C, D50, D55, D65, D75, F1..F12
constexpr int kLedRows = 9;
constexpr int kFirstLedCode = 19;
constexpr int kID50 = 28;
constexpr int kID65 = 29;

// Code of column c (1..18) of the 5 nm table: A..D75 are codes 0..5, F1..F12 7..18.
int TabulatedCode(int c)
{
    return c <= 6 ? c - 1 : c;
}

double RoundToDecimals(double v, double scale)
{
    return std::round(v * scale) / scale;
}

// One tabulated row on the 1 nm grid: the 5 nm values / 100 through the Sprague
// resampling, every value rounded to 7 decimals. The rounding gives back each 5 nm value
// as its exact decimal, and no interpolated value lies near enough to a rounding
// midpoint for double evaluation to matter.
void BuildTabulatedRow(int column, std::vector<double>& values, std::vector<double>& work,
                       std::vector<double>& row)
{
    for (int j = 0; j < kCount5nm; ++j)
        values[j] = ColorData::kIlluminants5nm[j][column] / 100.0;
    Interpolate5To1nm(values, kGridStart, kGridEnd, 5, kCount5nm, work);
    for (int k = 0; k < kGridSize; ++k)
        row[k] = RoundToDecimals(work[k], 1e7);
}

// Rows 28 and 29: the indoor daylight tables resampled on their own scale (100 at
// 560 nm), then times 0.01.
void BuildIndoorDaylightRow(int column, int code, std::vector<double>& values,
                            std::vector<double>& work)
{
    const auto& table = ColorData::kIndoorDaylightID50ID655nm;
    const int row380 = (kGridStart - static_cast<int>(table[0][0])) / 5;
    for (int j = 0; j < kCount5nm; ++j)
        values[j] = table[row380 + j][column];
    Interpolate5To1nm(values, kGridStart, kGridEnd, 5, kCount5nm, work);
    for (int k = 0; k < kGridSize; ++k)
        gcillum.at(code, k) = work[k] * 0.01;
}

} // namespace

// Fills rows 0..29 of gcillum, the standard illuminants by illuminant code. Row 30 (the
// menus' "Custom") is never written.
void SetColorDefaults3()
{
    static_assert(ColorData::kIlluminants5nmRows == kCount5nm
                  && ColorData::kIlluminants5nmCols == kTabulatedRows + 1);
    static_assert(ColorData::kLedIlluminants1nmRows == kGridSize
                  && ColorData::kLedIlluminants1nmCols == kLedRows + 1);

    std::vector<double> values(kCount5nm);
    std::vector<double> work(kGridSize);

    // The held 1 nm rows 0..18; E is 1.0 throughout.
    std::vector<std::vector<double>> held(kFirstLedCode, std::vector<double>(kGridSize, 1.0));
    for (int c = 1; c <= kTabulatedRows; ++c)
        BuildTabulatedRow(c, values, work, held[TabulatedCode(c)]);

    // The LED data are held to 10 decimals on their own scale; the table takes them
    // times 0.01 (a product, not a division by 100).
    for (int k = 0; k < kGridSize; ++k) {
        for (int r = 0; r < kFirstLedCode; ++r)
            gcillum.at(r, k) = held[r][k];
        for (int r = 0; r < kLedRows; ++r)
            gcillum.at(kFirstLedCode + r, k) =
                RoundToDecimals(ColorData::kLedIlluminants1nm[k][r + 1], 1e10) * 0.01;
    }
    static_assert(kFirstLedCode + kLedRows == kID50);

    BuildIndoorDaylightRow(1, kID50, values, work);
    BuildIndoorDaylightRow(2, kID65, values, work);
}

} // namespace ColorModule
