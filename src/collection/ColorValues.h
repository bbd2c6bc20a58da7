#pragma once
// The colour-values panel of one specimen, the display groups chosen per
// spectrum type, and what a selection refresh of the collection window does.
// Everything here turns values the specimen already holds into the panel's
// row texts; nothing is computed and no window is touched.
#include "collection/ViewSettings.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct DisplayItems;
class Specimen;
class SpecimenQuantity;

// One row of LstColorimetry: the title in column 0, then up to three pairs of
// a label (1, 3, 5) and a value (2, 4, 6). Tags[c] is the cell tag; only the
// RGB row's value cells of a clipped colour carry kClippedTag.
struct PanelRow {
    std::array<std::string, 7> Cells;
    std::array<std::string, 7> Tags;
};

namespace PanelText {
// A row of the title and up to six cells; the cells not given stay empty.
inline PanelRow Row(std::string title, std::string c1 = {}, std::string c2 = {}, std::string c3 = {},
                    std::string c4 = {}, std::string c5 = {}, std::string c6 = {})
{
    PanelRow row;
    row.Cells = {std::move(title), std::move(c1), std::move(c2), std::move(c3),
                 std::move(c4), std::move(c5), std::move(c6)};
    return row;
}
} // namespace PanelText

inline constexpr const char* kClippedTag = "Clipped";

// The display groups in their one order; the name list of a spectrum type is
// a subsequence of it.
inline constexpr std::array<std::string_view, 19> kDisplayGroupNames = {
    "Spectrum", "CIEXYZ", "CIELAB", "CIELUV", "CIECAM02", "DomPurity", "CIEUCS", "RGB",
    "Photometry", "Rendering", "Indices", "Status_V", "Status_ISO1", "Status_ISO2",
    "Status_A", "Status_E", "Status_I", "Status_T", "Status_M"};

// Length of a name list: the most groups any spectrum type has in the table.
extern const std::size_t kDisplayItemListSize;

// A fresh name list of kDisplayItemListSize empty entries.
std::vector<std::string> NewDisplayItemList();

// Writes the names of the groups the application shows for a spectrum type,
// in display order, from entry 0 up, and sets last to the index of the last
// name written (-1 for none: observer and unknown types, or every flag off).
// Entries after last keep what they held; a list too short for the type is
// lengthened, never shortened.
void CopyDisplayItemsIntoList(int64_t type, const DisplayItems& flags,
                              std::vector<std::string>& list, int64_t& last);

// A specimen without samples (a document may hold one) has its metadata and
// no colour values: its value cells are empty and its panel has no rows.
bool HasColourValues(const Specimen& specimen);

// Relative emissive colorimetry against a reference without luminance leaves
// X, Y, Z and everything built on them (the colour spaces, the chromaticity,
// the dominant wavelength, the display colour, the CCT and colour rendering)
// without a value: they are shown and exported as not applying, as for a
// quantity the spectrum type does not have.
bool HasTristimulusValues(const Specimen& specimen);

// CIELAB, CIELUV, CIECAM02 and u'v' values are shown for reflective and
// transmissive specimens, for emissive ones only under relative colorimetry.
bool ShowsRelativeValues(int64_t type, bool relCalculate);

// Chromaticity and everything derived from it (x, y, u', v' with u*, v*,
// dominant wavelength and purity, CIECAM02) and the densities exist only for a
// spectrum with a positive Y; for the others the computed values stay but
// are shown as not applying.
bool HasChromaticity(const Specimen& specimen);

// Whether `field` is one of the values above, or the CCT or a colour
// rendering result, which are found from the chromaticity too.
bool BuiltOnChromaticity(SpecimenQuantity field);

// Whether a value of `field` exists for the specimen: a finite number, and
// for a value built on the chromaticity a specimen that has one. The reports
// and exports decide by it what they leave empty, as the list and the panel
// do by HasChromaticity. Read per value: the caller has the specimen's
// values computed first (Specimen::CompleteColorimetry).
bool HasValueOf(const Specimen& specimen, SpecimenQuantity field);
// The same for `value`, the field's value already read, and whether the
// specimen has a chromaticity (HasChromaticity): for a reader of many
// values of one specimen.
bool HasValue(double value, SpecimenQuantity field, bool chromaticity);

// The rows of the colour-values panel for one specimen: "Colorimetry", a
// blank row, then the rows of each group listed for its type. The panel's
// condition label takes view.ObsIllum.
std::vector<PanelRow> ColorValueRows(const Specimen& specimen, const CollectionViewSettings& view,
                                     const DisplayItems& flags);

// The text of the CCT of an emissive specimen: "6504 K", or "OOR" when no
// temperature was found (not greater than 0, or not a number).
std::string CCTText(double cct);

// What a selection refresh (UpdateList) does for the list's state.
enum class RefreshPanel { None, Single, Differences, Averages };
struct RefreshPlan {
    RefreshPanel Panel = RefreshPanel::None;  // None: change nothing at all
    bool SelectLastRow = false;   // select the last row and make it current first
    bool AppendAverageVisible = false;
    bool HideDifferencesBox = false;  // only for one specimen; the panels set it otherwise
    bool PatchVisible = false;
    int NumColorsToShow = 0;      // 0: leave the patch's colours as they are
};
RefreshPlan PlanUpdateList(bool updateInProgress, int64_t rowCount, int64_t selectedCount);
