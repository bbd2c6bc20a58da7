// How the density response constants are formed from their knots: the fifteen
// logarithmic rows by a spline on the logarithm and two roundings, the three status I
// rows as listed, and the reference values the knots miss by one unit.
#include "colour/DensityRowFormation.h"

#include "colour/ColorTables.h"
#include "colour/CubicSpline.h"

#include "colour/generated/iso5_3_density_knots_log10_370_770.inc"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <vector>

namespace ColorModule {

namespace {

using Row = std::vector<double>;

constexpr int kKnotCount = 41;      // 370, 380, ..., 770 nm
constexpr double kFirstKnotNm = 370.0;
constexpr int kSplineEndNm = 770;   // the curve ends here; 771..780 nm copy 770 nm
static_assert(ColorData::kIso53DensityKnotsLog10370770Rows == kKnotCount);
static_assert(ColorData::kIso53DensityKnotsLog10370770[0][0] == 370.0);
static_assert(ColorData::kIso53DensityKnotsLog10370770[kKnotCount - 1][0] == 770.0);

// The decimal of `digits` significant digits nearest to v, as the double nearest to it.
double RoundSignificant(double v, int digits)
{
    if (v == 0.0 || !std::isfinite(v))
        return v;
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    return std::strtod(text, nullptr);
}

// One logarithmic row from its 41 knots (log10 of the response, 370..770 nm):
// a natural cubic spline on the logarithm, the relative response 10^(s - max s) to
// three digits, 771..780 nm copied from 770 nm, then scaled to a sum of 100 and
// rounded to three digits again.
Row LogarithmicRow(const std::array<double, kKnotCount>& knots)
{
    std::vector<double> x(kKnotCount);
    for (int k = 0; k < kKnotCount; ++k)
        x[k] = kFirstKnotNm + 10.0 * k;
    const NaturalCubicSpline curve(x, std::vector<double>(knots.begin(), knots.end()));

    const int splineCount = kSplineEndNm - kGridStart + 1;
    std::vector<double> s(splineCount);
    for (int i = 0; i < splineCount; ++i)
        s[i] = curve(kGridStart + i);
    const double peak = *std::max_element(s.begin(), s.end());

    Row relative(kGridSize);
    for (int i = 0; i < splineCount; ++i)
        relative[i] = RoundSignificant(std::pow(10.0, s[i] - peak), 3);
    for (int i = splineCount; i < kGridSize; ++i)
        relative[i] = relative[splineCount - 1];

    double sum = 0.0;
    for (double r : relative)
        sum += r;
    const double scale = 100.0 / sum;
    Row row(kGridSize);
    for (int i = 0; i < kGridSize; ++i)
        row[i] = RoundSignificant(scale * relative[i], 3);
    return row;
}

std::array<double, kKnotCount> Knots(int column)
{
    std::array<double, kKnotCount> knots{};
    for (int k = 0; k < kKnotCount; ++k)
        knots[k] = ColorData::kIso53DensityKnotsLog10370770[k][column];
    return knots;
}

// The 18 rows in fill order: gdensA, gdensE, gdensI, gdensM, gdensT, gdensV, rows 0..2 each.
enum RowId {
    kARed, kAGreen, kABlue,
    kERed, kEGreen, kEBlue,
    kIRed, kIGreen, kIBlue,
    kMRed, kMGreen, kMBlue,
    kTRed, kTGreen, kTBlue,
    kVisual, kType1, kType2,
    kRowCount
};

// Knot column of each logarithmic row in the knots table (0 for the status I rows).
constexpr int kKnotColumn[kRowCount] = {
    1, 2, 3,      // status A
    4, 5, 6,      // status E
    0, 0, 0,      // status I
    7, 8, 9,      // status M
    10, 11, 12,   // status T
    13, 14, 15};  // visual, type 1, type 2

// Type 1 at 370 nm. The 1995 tabulated 1.640 leaves the row lopsided about its
// 400 nm peak (3.55 at 393 nm against 3.53 at 407 nm); this knot restores the
// symmetry from 380 to 420 nm and the reference values at 380 and 393 nm.
constexpr double kType1Knot370 = 1.522;

// Reference values that the knots miss by one unit of the last digit; they hold.
struct FixedValue {
    RowId row;
    int fromNm, toNm;
    double value;
};
constexpr FixedValue kFixedValues[] = {
    {kMRed, 770, 780, 6.4e-05},
    {kTGreen, 506, 506, 1.03},
    {kTBlue, 380, 380, 0.00421},
    {kType2, 770, 780, 9.34e-33},
};

// Status I red at 625 + d nm, which is also its value at 625 - d nm; 0 beyond d = 54.
constexpr double kStatusIRedHalf[] = {
    6.07, 6.03, 5.92, 5.73, 5.48, 5.16, 4.77, 4.29, 3.73, 3.1,
    2.44, 1.79, 1.18, 0.65, 0.214, -0.128, -0.392, -0.562, -0.634, -0.617,
    -0.535, -0.415, -0.287, -0.173, -0.0877, -0.0288, 0.0183, 0.0516, 0.0678, 0.0679,
    0.0561, 0.0381, 0.0199, 0.00652, 0.00035, 0, 0.000713, 0.00117, 0.00139, 0.00142,
    0.00131, 0.00109, 0.00082, 0.000531, 0.000253, 0, -0.000218, -0.000368, -0.000432, -0.000414,
    -0.000337, -0.00023, -0.000125, -4.6e-05, -7e-06, 0};
constexpr int kStatusIRedCentreNm = 625;
constexpr int kStatusIGreenShiftNm = 90;   // green at w nm is red at w + 90 nm

// Status I blue from 380 nm; 0 from 490 nm on.
constexpr double kStatusIBlue[] = {
    0, -0.00169, -0.00236, -0.00365, -0.00595, -0.00876, -0.0111, -0.0119, -0.0102, -0.006,
    0, 0.000514, 0.00506, 0.0126, 0.0214, 0.0294, 0.0346, 0.0352, 0.0296, 0.0175,
    -0.000641, -0.0284, -0.0615, -0.0993, -0.139, -0.177, -0.209, -0.229, -0.234, -0.219,
    -0.185, -0.135, -0.0823, -0.0296, 0.0327, 0.122, 0.258, 0.462, 0.747, 1.12,
    1.57, 2.09, 2.71, 3.43, 4.22, 5.03, 5.78, 6.42, 6.89, 7.16,
    7.24, 7.16, 6.89, 6.42, 5.78, 5.03, 4.22, 3.43, 2.71, 2.09,
    1.57, 1.12, 0.747, 0.462, 0.258, 0.122, 0.0327, -0.0296, -0.0823, -0.135,
    -0.185, -0.219, -0.234, -0.229, -0.209, -0.177, -0.139, -0.0993, -0.0615, -0.0284,
    -0.000641, 0.0221, 0.0376, 0.0443, 0.0432, 0.0361, 0.0259, 0.0155, 0.00714, 0.00216,
    0, -0.00137, -0.00231, -0.00271, -0.00259, -0.00211, -0.00143, -0.000772, -0.00028, -3.88e-05,
    0, -4.9e-06, -8.21e-06, -9.61e-06, -9.21e-06, -7.51e-06, -5.1e-06, -2.8e-06, -1e-06, -2e-07};

double StatusIRed(int nm)
{
    const int d = std::abs(nm - kStatusIRedCentreNm);
    return d < static_cast<int>(std::size(kStatusIRedHalf)) ? kStatusIRedHalf[d] : 0.0;
}

Row StatusIRow(RowId id)
{
    Row row(kGridSize, 0.0);
    for (int i = 0; i < kGridSize; ++i) {
        const int nm = kGridStart + i;
        if (id == kIRed)
            row[i] = StatusIRed(nm);
        else if (id == kIGreen)
            row[i] = StatusIRed(nm + kStatusIGreenShiftNm);
        else if (i < static_cast<int>(std::size(kStatusIBlue)))
            row[i] = kStatusIBlue[i];
    }
    return row;
}

Row BuildRow(RowId id)
{
    if (id == kIRed || id == kIGreen || id == kIBlue)
        return StatusIRow(id);
    std::array<double, kKnotCount> knots = Knots(kKnotColumn[id]);
    if (id == kType1)
        knots[0] = kType1Knot370;
    Row row = LogarithmicRow(knots);
    for (const FixedValue& f : kFixedValues)
        if (f.row == id)
            for (int nm = f.fromNm; nm <= f.toNm; ++nm)
                row[nm - kGridStart] = f.value;
    return row;
}

} // namespace

std::vector<std::vector<double>> FormDensityRows()
{
    std::vector<Row> rows;
    rows.reserve(kRowCount);
    for (int id = 0; id < kRowCount; ++id)
        rows.push_back(BuildRow(static_cast<RowId>(id)));
    return rows;
}

} // namespace ColorModule
