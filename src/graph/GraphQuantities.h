#pragma once
// What the Graph 2D window plots: its 49 axis quantities (the rows of both
// axis pop-ups) with their labels, tick formats and ranges, the value of a
// quantity read from a specimen, the scale of the "Specimen" axis, the
// spectral-locus region and the renumbering of pair partners after sets are
// deleted. No widget here: the window places these values.
#include "common/Color.h"
#include "graph/G2DGroup.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Specimen;

struct AxisQuantity {
    const char* Row;          // the pop-up row
    const char* AxisLabel;    // the axis title
    const char* ScaleFormat;  // tick-label mask
    double WorldMin, WorldMax, WorldInc, WorldLimitMin, WorldLimitMax;
};

namespace GraphQuantities {

inline constexpr std::size_t kCount = 49;
// The last row: each specimen at its position in its set, on a "dot" scale.
inline constexpr int64_t kSpecimen = 48;
// Chromaticity rows, between which the spectral locus is drawn.
inline constexpr int64_t kx = 3, ky = 4, kuprime = 23, kvprime = 24;

const std::array<AxisQuantity, kCount>& Table();

} // namespace GraphQuantities

// Stores the specimen's value of quantity q (0 to 47) into `value`; for 48
// ("Specimen") and any other q it leaves `value` as it was.
void SelectColorValues(const Specimen& s, int64_t q, double& value);

// The "Specimen" axis: positions 0 to n, n one less than the largest set's
// count (at least 1, so the range never collapses), of which at most
// maxShown + 1 are shown at a time.
struct SpecimenScale {
    double LimitMin = 0, LimitMax = 1, Min = 0, Max = 1;
};
SpecimenScale SpecimenAxisScale(const std::vector<std::size_t>& setSizes, int64_t maxShown);

// The spectral locus as the window's one region, named "locus": for the
// axis pairs x-y, y-x, u'-v' and v'-u' the 401 locus points (380 to 780 nm) of
// the 1931 (locusType 0) or 1964 (1) observer, closed by the purple line; no
// points for any other pair or type.
G2DGroup LocusRegion(int64_t horizontal, int64_t vertical, int64_t locusType, Color color, int64_t lineWidth);

// A pair partner after the sets at `deleted` (old indices) were removed:
// the partner's new index, or -1 when the partner itself went.
int64_t RenumberedPairGroup(int64_t pairGroup, const std::vector<int64_t>& deleted);

// The drawing attributes a new graph set takes from the option controls.
struct GraphSetOptions {
    double Size = 7, LineWidth = 1, ArrowLength = 6, ArrowWidth = 6;
    bool Connect = false, JoinEnds = false, Pair = false, DrawWithGroupAttributes = false;
    Color FillColor{255, 255, 255}, PairLineColor{255, 255, 255};
    Color PointOutline{255, 255, 255};  // every new point's outline
};

// The data group of a new graph set: one point per specimen, in order, at
// the specimen's values of the horizontal and vertical quantities (its
// position in the set on a "Specimen" axis), filled with the specimen's
// colour and named by its Id1.
G2DGroup NewGraphSetGroup(const std::string& name, const std::vector<std::shared_ptr<Specimen>>& specimens,
                          int64_t horizontal, int64_t vertical, const GraphSetOptions& options);
