/*
 * Turns the values of one specimen into the text rows of the colour-values panel and decides which
 * of them apply. ColorValueRows lets CopyDisplayItemsIntoList pick the group names from
 * kDisplayGroups by spectrum type and user flags, then hands each name to AppendColorGroup, which
 * matches it and adds that group's rows. Before a value is formatted, predicates such as
 * HasTristimulusValues and HasChromaticity settle whether it exists; both complete the tristimulus
 * values first, so they can be asked in either order. PlanUpdateList stands apart: it maps row and
 * selection counts to a plan and touches no specimen.
 */
#include "collection/ColorValues.h"

#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "collection/DisplayItems.h"
#include "specimen/Specimen.h"
#include "specimen/StatusDensities.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using PanelText::Row;

using Flag = bool DisplayItems::*;

// One line per group: its flag for emissive light, emissive monitor,
// reflective and transmissive specimens (nullptr: the type has no such group).
struct DisplayGroupRow {
    std::string_view Name;
    // Indexed by the result of TypeColumn, so the order of the four entries and the numbers
    // returned there must change together.
    std::array<Flag, 4> Flags;
};

// Row order is display order, because the names are copied out from top to bottom. A name must
// also match a branch of AppendColorGroup or a name ColourStatusOf knows; otherwise the group can
// be switched on and still adds no row.
constexpr std::array<DisplayGroupRow, 19> kDisplayGroups = {{
    {"Spectrum", {&DisplayItems::ShowEmisSpectrum, &DisplayItems::ShowMonSpectrum, &DisplayItems::ShowReflSpectrum, &DisplayItems::ShowTransSpectrum}},
    {"CIEXYZ", {&DisplayItems::ShowEmisCIEXYZ, &DisplayItems::ShowMonCIEXYZ, &DisplayItems::ShowReflCIEXYZ, &DisplayItems::ShowTransCIEXYZ}},
    {"CIELAB", {&DisplayItems::ShowEmisCIELAB, &DisplayItems::ShowMonCIELAB, &DisplayItems::ShowReflCIELAB, &DisplayItems::ShowTransCIELAB}},
    {"CIELUV", {&DisplayItems::ShowEmisCIELUV, &DisplayItems::ShowMonCIELUV, &DisplayItems::ShowReflCIELUV, &DisplayItems::ShowTransCIELUV}},
    {"CIECAM02", {&DisplayItems::ShowEmisCIECAM02, &DisplayItems::ShowMonCIECAM02, &DisplayItems::ShowReflCIECAM02, &DisplayItems::ShowTransCIECAM02}},
    {"DomPurity", {&DisplayItems::ShowEmisDomPurity, &DisplayItems::ShowMonDomPurity, &DisplayItems::ShowReflDomPurity, &DisplayItems::ShowTransDomPurity}},
    {"CIEUCS", {&DisplayItems::ShowEmisCIEUCS, &DisplayItems::ShowMonCIEUCS, &DisplayItems::ShowReflCIEUCS, &DisplayItems::ShowTransCIEUCS}},
    {"RGB", {&DisplayItems::ShowEmisRGB, &DisplayItems::ShowMonRGB, &DisplayItems::ShowReflRGB, &DisplayItems::ShowTransRGB}},
    {"Photometry", {&DisplayItems::ShowEmisPhotometry, &DisplayItems::ShowMonPhotometry, nullptr, nullptr}},
    {"Rendering", {&DisplayItems::ShowEmisRendering, nullptr, nullptr, nullptr}},
    {"Indices", {nullptr, nullptr, &DisplayItems::ShowReflIndices, &DisplayItems::ShowTransIndices}},
    {"Status_V", {nullptr, nullptr, &DisplayItems::ShowReflStatusV, &DisplayItems::ShowTransStatusV}},
    {"Status_ISO1", {nullptr, nullptr, &DisplayItems::ShowReflStatusISO1, nullptr}},
    {"Status_ISO2", {nullptr, nullptr, &DisplayItems::ShowReflStatusISO2, nullptr}},
    {"Status_A", {nullptr, nullptr, &DisplayItems::ShowReflStatusA, &DisplayItems::ShowTransStatusA}},
    {"Status_E", {nullptr, nullptr, &DisplayItems::ShowReflStatusE, nullptr}},
    {"Status_I", {nullptr, nullptr, &DisplayItems::ShowReflStatusI, nullptr}},
    {"Status_T", {nullptr, nullptr, &DisplayItems::ShowReflStatusT, nullptr}},
    {"Status_M", {nullptr, nullptr, nullptr, &DisplayItems::ShowTransStatusM}},
}};

// Counts the non-null flags in each column and keeps the largest count. The table gives 10 for
// light, 9 for monitor, 16 for reflective and 12 for transmissive, so the result is 16.
constexpr std::size_t LongestTypeList()
{
    std::size_t longest = 0;
    for (std::size_t t = 0; t < 4; ++t) {
        std::size_t n = 0;
        for (const auto& g : kDisplayGroups)
            if (g.Flags[t] != nullptr)
                ++n;
        longest = std::max(longest, n);
    }
    return longest;
}

// Column of the table for a spectrum type; -1 for observer and unknown codes.
int TypeColumn(int64_t type)
{
    switch (type) {
    case SpectrumType::Light: return 0;
    case SpectrumType::Monitor: return 1;
    case SpectrumType::Reflective: return 2;
    case SpectrumType::Transmissive: return 3;
    default: return -1;
    }
}

std::string Component(uint8_t c)
{
    return Format(static_cast<double>(c), "###");
}

// Adds one row with the three densities of a colour status. The status holds pointers to members
// of SpecimenValues, so the same code serves every status that has three densities.
void StatusRow(std::vector<PanelRow>& rows, const Specimen& s, const StatusDensity& status)
{
    const ValuesForReader reading(s);
    const auto& [rField, gField, bField] = status.Densities;
    const SpecimenValues& v = s.Derived();
    const double r = v.*rField, g = v.*gField, b = v.*bField;
    // One density that is not finite drops the whole row, so no row with a gap is shown. A Y of 0
    // drops it too, even where the three numbers are finite.
    if (!HasChromaticity(s) || !std::isfinite(r) || !std::isfinite(g) || !std::isfinite(b))
        return;
    rows.push_back(Row(std::string(status.Caption), "R/C", Format(r, "-#0.000"), "G/M", Format(g, "-#0.000"),
                       "B/Y", Format(b, "-#0.000")));
}

// Adds the rows of one named group, or none when its values do not apply; an early return leaves
// the rows added so far untouched. The name is compared without regard to case.
void AppendColorGroup(std::string_view name, const Specimen& s, const CollectionViewSettings& view,
                 std::vector<PanelRow>& rows)
{
    const ValuesForReader reading(s);
    const bool tristimulus = HasTristimulusValues(s);
    // Two conditions in one: the type and setting allow relative values, and Y is finite. A light
    // with RelCalculate off therefore shows XYZ but no CIELAB, CIELUV, CIECAM02 or CIEUCS rows,
    // whatever its flags say.
    const bool colourSpace = ShowsRelativeValues(s.Type, view.RelCalculate) && tristimulus;
    const bool chromaticity = HasChromaticity(s);
    if (EqualsIgnoringCase(name, "Spectrum")) {
        s.CompleteGridPeak();
        // The peak and its wavelength must come from the same data, so both switch on
        // DrawWithOriginalData together. The sum is taken from Derived() in either case.
        const double maxVal = view.DrawWithOriginalData ? s.Derived().MaxVal : s.MaxVal1nm;
        const double nmMax = view.DrawWithOriginalData ? s.Derived().NmMax : s.NmMax1nm;
        rows.push_back(Row("Spectrum", "\u2211", Format(s.Derived().SumSpectrum, "#0.00"), "Max.",
                           Format(maxVal, "#0.0000"), "nm", Format(nmMax, "###")));
    } else if (EqualsIgnoringCase(name, "CIEXYZ")) {
        if (!tristimulus)
            return;
        const std::string y = Format(s.Yt, "#0.00");
        rows.push_back(Row("XYZ", "X", Format(s.Xt, "#0.00"), "Y", y, "Z", Format(s.Zt, "#0.00")));
        // A finite Y of 0 passes the test above but not this one: the XYZ row is shown and the xyY
        // row is left out.
        if (chromaticity)
            rows.push_back(Row("xyY", "x", Format(s.Derived().xc, "0.00000"), "y", Format(s.Derived().yc, "0.00000"), "Y", y));
    } else if (EqualsIgnoringCase(name, "CIELAB")) {
        // Chromaticity is not asked for here, so a reflective specimen with Y = 0 keeps its CIELAB
        // rows while the CIELUV and CIECAM02 rows are dropped.
        if (!colourSpace)
            return;
        const std::string L = Format(s.Derived().Lstar, "#0.00");
        rows.push_back(Row("L*a*b*", "L*", L, "a*", Format(s.Derived().astar, "-#0.00"), "b*", Format(s.Derived().bstar, "-#0.00")));
        rows.push_back(Row("L*C*h(ab)", "L*", L, "C*", Format(s.Derived().Cstarab, "#0.00"), "h", Format(s.Derived().hab, "#0.00")));
    } else if (EqualsIgnoringCase(name, "CIELUV")) {
        if (!colourSpace || !chromaticity)  // u* and v* are built on u', v'
            return;
        const std::string L = Format(s.Derived().Lstar, "#0.00");
        rows.push_back(Row("L*u*v*", "L*", L, "u*", Format(s.Derived().ustar, "-#0.00"), "v*", Format(s.Derived().vstar, "-#0.00")));
        rows.push_back(Row("L*C*h(uv)", "L*", L, "C*", Format(s.Derived().Cstaruv, "#0.00"), "h", Format(s.Derived().huv, "#0.00")));
    } else if (EqualsIgnoringCase(name, "CIECAM02")) {
        if (!colourSpace || !chromaticity)
            return;
        const std::string J = Format(s.Derived().JCAM02, "#0.00");
        rows.push_back(Row("CAM02 JCh", "J", J, "C", Format(s.Derived().CCAM02, "#0.00"), "h", Format(s.Derived().HCAM02, "#0.00")));
        rows.push_back(Row("CAM02 Jab", "J", J, "ac", Format(s.Derived().aCAM02, "-#0.00"), "bc", Format(s.Derived().bCAM02, "-#0.00")));
    } else if (EqualsIgnoringCase(name, "DomPurity")) {
        // Needs a positive Y but not relative colorimetry, so an emissive specimen shows this row
        // with RelCalculate off as well.
        if (!chromaticity)
            return;
        rows.push_back(Row("Dom. wl.", "nm", Format(s.Derived().domwave, "-#0.0"), "pe", Format(s.Derived().pe, "#0.00")));
    } else if (EqualsIgnoringCase(name, "CIEUCS")) {
        if (!colourSpace || !chromaticity)
            return;
        rows.push_back(Row("UCS 1976", "u'", Format(s.Derived().uprime, "-#0.00000"), "v'", Format(s.Derived().vprime, "-#0.00000")));
    } else if (EqualsIgnoringCase(name, "RGB")) {
        if (!tristimulus)
            return;
        // Must run before SpecColor and RGBClipped are read below.
        s.CompleteDisplayColor();
        PanelRow row = Row(view.RGBspace, "R", Component(s.SpecColor.r), "G", Component(s.SpecColor.g),
                           "B", Component(s.SpecColor.b));
        // Cells 2, 4 and 6 hold the R, G and B values. One flag covers the colour as a whole, so
        // all three are tagged together and the labels stay untagged.
        if (s.RGBClipped)
            row.Tags[2] = row.Tags[4] = row.Tags[6] = kClippedTag;
        rows.push_back(std::move(row));
    } else if (EqualsIgnoringCase(name, "Indices")) {
        // One flag decides both WI and TI: they show numbers together or "oor" together. SNI is
        // shown either way.
        const bool wi = s.Derived().CIEWIAvailable;
        rows.push_back(Row("Indices", "SNI", Format(s.Derived().SNI, "-#0.00"), "WI",
                           wi ? Format(s.Derived().CIEWI, "#0.00") : "oor", "TI",
                           wi ? Format(s.Derived().CIETI, "-#0.00") : "oor"));
    } else if (EqualsIgnoringCase(name, "Photometry")) {
        if (s.Type != SpectrumType::Light && s.Type != SpectrumType::Monitor)
            return;
        // A units setting of 1 selects radiometric values; any other number falls back to
        // photometric ones. Light and monitor each have their own setting.
        const bool radiometric = (s.Type == SpectrumType::Light ? view.LightUnits : view.MonitorUnits) == 1;
        const char* unit = s.Type == SpectrumType::Light ? (radiometric ? "W/(m^2)" : "lux")
                                       : (radiometric ? "W/(m^2 sr)" : "cd/m^2");
        // The unit serves as the row's title and the first label stays empty, which keeps the
        // value in cell 2 like the other rows.
        rows.push_back(Row(unit, "", radiometric ? Format(s.Derived().Radiometric, "#0.000")
                                                 : Format(s.Derived().Photometric, "#0.0")));
        // Asks only for a finite Y. Where no temperature was found the row still appears, and
        // CCTText fills it with "OOR".
        if (tristimulus)
            rows.push_back(Row("CCT", "", CCTText(s.Derived().CCT)));
    } else if (EqualsIgnoringCase(name, "Status_V")) {
        if (chromaticity && std::isfinite(s.Derived().Vdens))
            rows.push_back(Row("Status V", "", Format(s.Derived().Vdens, "-#0.000")));
    } else if (const StatusDensity* status = ColourStatusOf(name)) {
        StatusRow(rows, s, *status);
    }
    // "Rendering", "Status_ISO1", "Status_ISO2" and unknown names add no rows.
}

} // namespace

// The initialiser is a constant expression, so the value is in place before any dynamic
// initialiser runs, in other source files too.
const std::size_t kDisplayItemListSize = LongestTypeList();

std::vector<std::string> NewDisplayItemList()
{
    return std::vector<std::string>(kDisplayItemListSize);
}

void CopyDisplayItemsIntoList(int64_t type, const DisplayItems& flags,
                              std::vector<std::string>& list, int64_t& last)
{
    // Doubles as the next free slot and the number of names written, which is why last comes out
    // as -1 when nothing matches. A reflective specimen with only CIELAB and Status_T switched on
    // gets "CIELAB" in entry 0, "Status_T" in entry 1 and last = 1.
    int64_t count = 0;
    const int column = TypeColumn(type);
    if (column >= 0) {
        for (const auto& group : kDisplayGroups) {
            const Flag flag = group.Flags[static_cast<std::size_t>(column)];
            // The null test has to come first: reading a flag through a null member pointer is
            // undefined behaviour.
            if (flag == nullptr || !(flags.*flag))
                continue;
            if (static_cast<std::size_t>(count) >= list.size())
                list.resize(static_cast<std::size_t>(count) + 1);
            list[static_cast<std::size_t>(count)] = std::string(group.Name);
            ++count;
        }
    }
    last = count - 1;
}

bool HasColourValues(const Specimen& specimen)
{
    return specimen.NumData > 0;
}

bool HasTristimulusValues(const Specimen& specimen)
{
    // Yt may be read only after this call. Y alone is tested and stands for X and Z as well.
    specimen.CompleteTristimulus();
    return std::isfinite(specimen.Yt);
}

bool HasChromaticity(const Specimen& specimen)
{
    specimen.CompleteTristimulus();
    return specimen.Yt > 0;  // also false for NaN
}

// Searches a fixed list of fields, then the densities in kStatusDensities, so a status added to
// that table is covered without a change here. L*, a* and b* are not in the list, in step with the
// CIELAB branch of AppendColorGroup.
bool BuiltOnChromaticity(SpecimenQuantity field)
{
    using S = SpecimenValues;
    static constexpr double S::*kFields[] = {
        &S::xc,     &S::yc,     &S::uprime, &S::vprime, &S::ustar,  &S::vstar, &S::Cstaruv, &S::huv,
        &S::suv,    &S::JCAM02, &S::CCAM02, &S::HCAM02, &S::aCAM02, &S::bCAM02, &S::domwave, &S::pe,
        &S::CCT,    &S::CRI8,   &S::CRI14,  &S::duv,    &S::TMRf,   &S::TMRg};
    for (double S::*f : kFields)
        if (SpecimenQuantity(f) == field)
            return true;
    for (const StatusDensity& status : kStatusDensities)
        for (double S::*f : status.Densities)
            if (SpecimenQuantity(f) == field)
                return true;
    return false;
}

bool HasValueOf(const Specimen& specimen, SpecimenQuantity field)
{
    // The field search runs only for a specimen without chromaticity. With Y = 0 a finite L* still
    // counts as a value, while a finite x does not.
    return std::isfinite(field.Of(specimen)) && (HasChromaticity(specimen) || !BuiltOnChromaticity(field));
}

// Asks nothing of the specimen, so the caller can work out `chromaticity` once and reuse it for
// each field.
bool HasValue(double value, SpecimenQuantity field, bool chromaticity)
{
    return std::isfinite(value) && (chromaticity || !BuiltOnChromaticity(field));
}

// relCalculate matters for light and monitor only. Reflective and transmissive give true
// regardless of it, and any other type gives false.
bool ShowsRelativeValues(int64_t type, bool relCalculate)
{
    if (type == SpectrumType::Light || type == SpectrumType::Monitor)
        return relCalculate;
    return type == SpectrumType::Reflective || type == SpectrumType::Transmissive;
}

std::string CCTText(double cct)
{
    // Written as a negation so that NaN is caught too; a test for cct <= 0 would let it through to
    // Format.
    if (!(cct > 0))
        return "OOR";
    return Format(cct, "#0") + " K";
}

std::vector<PanelRow> ColorValueRows(const Specimen& specimen, const CollectionViewSettings& view,
                                     const DisplayItems& flags)
{
    const ValuesForReader reading(specimen);
    std::vector<std::string> names = NewDisplayItemList();
    int64_t last = -1;
    CopyDisplayItemsIntoList(specimen.Type, flags, names, last);

    std::vector<PanelRow> rows;
    rows.push_back(Row("Colorimetry"));
    rows.push_back(Row(""));
    // The title and the blank row are already in place, so a specimen without samples yields
    // exactly those two rows.
    if (!HasColourValues(specimen))
        return rows;
    // Runs to last, not to the size of names, because the entries after last are empty. With last
    // = -1 the loop does not run.
    for (int64_t i = 0; i <= last; ++i)
        AppendColorGroup(names[static_cast<std::size_t>(i)], specimen, view, rows);
    return rows;
}

// Chooses the panel from the number of selected rows. A field that a branch does not set keeps the
// default from RefreshPlan, so each branch names only what differs.
RefreshPlan PlanUpdateList(bool updateInProgress, int64_t rowCount, int64_t selectedCount)
{
    RefreshPlan plan;
    // The default plan has Panel None. Returning it while an update is running keeps a refresh
    // from starting another one inside it.
    if (updateInProgress || rowCount < 1)
        return plan;
    if (selectedCount <= 1) {
        plan.Panel = RefreshPanel::Single;
        // The list has at least one row at this point, so with nothing selected there is a last
        // row to select.
        plan.SelectLastRow = selectedCount < 1;
        plan.HideDifferencesBox = true;
        plan.PatchVisible = true;
        plan.NumColorsToShow = 1;
    } else if (selectedCount == 2) {
        plan.Panel = RefreshPanel::Differences;
        plan.AppendAverageVisible = true;
        plan.PatchVisible = true;
        plan.NumColorsToShow = 2;
    } else {
        // Three or more rows: PatchVisible stays false and NumColorsToShow stays 0, so the plan
        // does not ask for a patch.
        plan.Panel = RefreshPanel::Averages;
        plan.AppendAverageVisible = true;
    }
    return plan;
}
