#pragma once
// The rules behind a collection window's condition controls: which RGB
// working spaces an illuminant offers, each space's primaries, the surround
// factors of CIECAM02, the conditions label and the small text conversions
// of the side panel. Qt-free so they can be checked without a window.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One RGB working space: CIE 1931 x, y of the primaries and the white, the
// gamma and the companding code of ColorModule::XYZtoRGB.
struct RGBSpaceParams {
    const char* Name;
    double xr, yr, xg, yg, xb, yb, xw, yw, gamma;
    int64_t compand;
};

// The space of that name, compared without regard to case; nullptr for a
// name the table does not hold (also "Custom").
const RGBSpaceParams* FindRGBSpace(std::string_view name);

// The rows the RGB-space popup offers after the illuminant row `illuminantRow`
// was chosen. Linked to the illuminant, a row with a matching white offers
// only the spaces of that white; otherwise every space.
std::vector<std::string> RGBSpacesForIlluminant(std::string_view illuminantRow, bool linked);

// The conditions label: "2°/D65 Abs.", "10°/Cust. Rel.". A code outside its
// list leaves its piece empty; the separators stay.
std::string ObsIllumLabel(int64_t observer, int64_t illuminant, bool relative);

// CIECAM02 surround factors of a "dark", "dim" or "average" row.
struct SurroundFactors {
    double c, Nc, F;
};
bool SurroundForRow(std::string_view row, SurroundFactors& out);

// The spectrum graph's line width typed as text: the truncated number held
// to 1 to 9 (no number gives 1).
int64_t LineWidthFromText(std::string_view text);
// The width field's text after a press of the up or down arrow.
std::string LineWidthStep(std::string_view text, bool up);
// One arrow press on a whole number w: up gives w + 1 held to at most hi,
// down gives w - 1 held to at least lo; never overflows.
int64_t StepWhole(int64_t w, bool up, int64_t lo, int64_t hi);

// The width list of the specimen list with `columns` columns: "22," then
// one "*," per visible text column, then "0" for the hidden index column.
std::string ListWidthText(int columns);
