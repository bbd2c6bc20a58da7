/*
 * Works out the figures of the differences panel and the averages panel and turns them into
 * labelled text rows. kPlainQuantities pairs a slot of PanelQuantities with the specimen field
 * that feeds it, and tables built from it at compile time serve both the difference and the mean;
 * hue angles and the CCT are handled separately. Apart from early returns, both calculations
 * finish in DropWhatDoesNotApply, so a figure without meaning reaches the rows as an empty
 * optional. PanelRows then fetches the group keys for the deciding specimen's type and has
 * AppendDifferenceGroup add the rows one key at a time. The mean has a serial and a threaded path,
 * which add the same terms in the same order.
 */
#include "collection/DifferenceRows.h"

#include "colour/ColorModule.h"
#include "common/MappedMemory.h"
#include "common/NumberFormat.h"
#include "common/ParallelFor.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"
#include "specimen/StatusDensities.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <numbers>
#include <type_traits>
#include <utility>

namespace {

using PanelText::Row;

using Quantity = std::optional<double> PanelQuantities::*;
using QuantityField = SpecimenQuantity;

// The quantities that are plain numbers: difference second minus first, mean
// over the selection. Hue angles and the CCT have rules of their own.
constexpr std::array<std::pair<Quantity, QuantityField>, 41> kPlainQuantities = {{
    {&PanelQuantities::SumSpectrum, &SpecimenValues::SumSpectrum},
    {&PanelQuantities::Xt, &Specimen::Xt},
    {&PanelQuantities::Yt, &Specimen::Yt},
    {&PanelQuantities::Zt, &Specimen::Zt},
    {&PanelQuantities::xc, &SpecimenValues::xc},
    {&PanelQuantities::yc, &SpecimenValues::yc},
    {&PanelQuantities::Lstar, &SpecimenValues::Lstar},
    {&PanelQuantities::astar, &SpecimenValues::astar},
    {&PanelQuantities::bstar, &SpecimenValues::bstar},
    {&PanelQuantities::Cstarab, &SpecimenValues::Cstarab},
    {&PanelQuantities::ustar, &SpecimenValues::ustar},
    {&PanelQuantities::vstar, &SpecimenValues::vstar},
    {&PanelQuantities::Cstaruv, &SpecimenValues::Cstaruv},
    {&PanelQuantities::suv, &SpecimenValues::suv},
    {&PanelQuantities::JCAM02, &SpecimenValues::JCAM02},
    {&PanelQuantities::CCAM02, &SpecimenValues::CCAM02},
    {&PanelQuantities::aCAM02, &SpecimenValues::aCAM02},
    {&PanelQuantities::bCAM02, &SpecimenValues::bCAM02},
    {&PanelQuantities::uprime, &SpecimenValues::uprime},
    {&PanelQuantities::vprime, &SpecimenValues::vprime},
    {&PanelQuantities::SNI, &SpecimenValues::SNI},
    {&PanelQuantities::Photometric, &SpecimenValues::Photometric},
    {&PanelQuantities::Radiometric, &SpecimenValues::Radiometric},
    {&PanelQuantities::Vdens, &SpecimenValues::Vdens},
    {&PanelQuantities::ISO1dens, &SpecimenValues::ISO1dens},
    {&PanelQuantities::ISO2dens, &SpecimenValues::ISO2dens},
    {&PanelQuantities::AdensR, &SpecimenValues::AdensR},
    {&PanelQuantities::AdensG, &SpecimenValues::AdensG},
    {&PanelQuantities::AdensB, &SpecimenValues::AdensB},
    {&PanelQuantities::EdensR, &SpecimenValues::EdensR},
    {&PanelQuantities::EdensG, &SpecimenValues::EdensG},
    {&PanelQuantities::EdensB, &SpecimenValues::EdensB},
    {&PanelQuantities::IdensR, &SpecimenValues::IdensR},
    {&PanelQuantities::IdensG, &SpecimenValues::IdensG},
    {&PanelQuantities::IdensB, &SpecimenValues::IdensB},
    {&PanelQuantities::MdensR, &SpecimenValues::MdensR},
    {&PanelQuantities::MdensG, &SpecimenValues::MdensG},
    {&PanelQuantities::MdensB, &SpecimenValues::MdensB},
    {&PanelQuantities::TdensR, &SpecimenValues::TdensR},
    {&PanelQuantities::TdensG, &SpecimenValues::TdensG},
    {&PanelQuantities::TdensB, &SpecimenValues::TdensB},
}};

// The plain quantities by where they are held, each with its place among
// them: a mean's sums then add without asking which a quantity is.
template <class Field>
struct HeldQuantities {
    // Place in kPlainQuantities of the j-th quantity held in Field. Only the first Count entries
    // of At and Fields mean anything; the arrays have full size because the number is not known
    // until HeldIn has run.
    std::array<std::size_t, kPlainQuantities.size()> At{};
    std::array<double Field::*, kPlainQuantities.size()> Fields{};
    std::size_t Count = 0;
};

// Collects the quantities for which `of` gives a member pointer into Field; a null one means the
// quantity is held elsewhere and is skipped. If only places 0 and 4 qualified, At would start 0, 4
// and Count would be 2. The list order is kept.
template <class Field>
constexpr HeldQuantities<Field> HeldIn(double Field::* (SpecimenQuantity::*of)() const)
{
    HeldQuantities<Field> held;
    for (std::size_t k = 0; k < kPlainQuantities.size(); ++k)
        if (const auto field = (kPlainQuantities[k].second.*of)()) {
            held.At[held.Count] = k;
            held.Fields[held.Count++] = field;
        }
    return held;
}

constexpr HeldQuantities<SpecimenFields> kOwnQuantities = HeldIn<SpecimenFields>(&SpecimenQuantity::Own);
constexpr HeldQuantities<SpecimenValues> kDerivedQuantities = HeldIn<SpecimenValues>(&SpecimenQuantity::Member);
// A quantity found in neither type would be missing from both tables: its sum would stay 0 and be
// shown as a mean of 0. The two counts therefore have to add up to the whole list.
static_assert(kOwnQuantities.Count + kDerivedQuantities.Count == kPlainQuantities.size());

// What a spectrum without chromaticity (Y not above 0) has no value of.
constexpr std::array<Quantity, 32> kChromaticQuantities = {
    &PanelQuantities::xc, &PanelQuantities::yc, &PanelQuantities::ustar, &PanelQuantities::vstar,
    &PanelQuantities::Cstaruv, &PanelQuantities::suv, &PanelQuantities::Huv, &PanelQuantities::JCAM02,
    &PanelQuantities::CCAM02, &PanelQuantities::HCAM02, &PanelQuantities::aCAM02, &PanelQuantities::bCAM02,
    &PanelQuantities::uprime, &PanelQuantities::vprime, &PanelQuantities::Vdens, &PanelQuantities::ISO1dens,
    &PanelQuantities::ISO2dens, &PanelQuantities::AdensR, &PanelQuantities::AdensG, &PanelQuantities::AdensB,
    &PanelQuantities::EdensR, &PanelQuantities::EdensG, &PanelQuantities::EdensB, &PanelQuantities::IdensR,
    &PanelQuantities::IdensG, &PanelQuantities::IdensB, &PanelQuantities::MdensR, &PanelQuantities::MdensG,
    &PanelQuantities::MdensB, &PanelQuantities::TdensR, &PanelQuantities::TdensG, &PanelQuantities::TdensB};

// Drops what does not apply: the chromatic quantities when one specimen has
// no chromaticity, and any result that is no finite number.
void DropWhatDoesNotApply(PanelQuantities& q, bool allChromatic)
{
    // The callers fill in every quantity first and clear here, so this has to run after the last
    // assignment to q.
    if (!allChromatic) {
        for (Quantity quantity : kChromaticQuantities)
            (q.*quantity).reset();
    }
    // A single NaN or infinite input carries through a difference or a sum, so testing the result
    // is enough to catch it; the cell is then left empty.
    for (const auto& [quantity, field] : kPlainQuantities)
        if (q.*quantity && !std::isfinite(*(q.*quantity)))
            (q.*quantity).reset();
    // The hue angles are not in kPlainQuantities and need a pass of their own. Huv and HCAM02 may
    // already have been cleared above, hence the test for a value before it is read.
    for (Quantity hue : {&PanelQuantities::Hab, &PanelQuantities::Huv, &PanelQuantities::HCAM02})
        if (q.*hue && !std::isfinite(*(q.*hue)))
            (q.*hue).reset();
}

bool HasCCT(const SpecimenValues& v)
{
    return v.CCT > 0;  // -1 (not found), 0 (never computed) and NaN are no temperature
}

// Value text of a quantity; empty where it is not available. A negative
// difference keeps its minus sign under every mask.
std::string MaskedText(const std::optional<double>& value, const char* mask)
{
    return value ? Format(*value, mask) : std::string();
}

// Tells two missing cases apart: a pair of different types gives an empty cell, while comparable
// specimens without a usable CCT give "OOR".
std::string CCTCell(const PanelQuantities& q)
{
    if (!q.Comparable)
        return {};
    return q.CCT ? Format(*q.CCT, "#0") + " K" : "OOR";
}

// The panel's quantity of a specimen's field.
constexpr Quantity QuantityOf(QuantityField field)
{
    // Linear search, first match wins. The nullptr after the loop stands for a field that has no
    // slot in the panel, and it must not be applied to a PanelQuantities.
    for (const auto& [quantity, f] : kPlainQuantities)
        if (f == field)
            return quantity;
    return nullptr;
}

// Evaluated at compile time over the first five entries of kStatusDensities. DifferenceStatusRow
// applies the result of QuantityOf without testing it for null, and this check is what allows
// that.
constexpr bool EveryColourStatusHasItsQuantities()
{
    for (const StatusDensity& status : std::span(kStatusDensities).first<5>())
        for (QuantityField field : status.Densities)
            if (QuantityOf(field) == nullptr)
                return false;
    return true;
}
static_assert(EveryColourStatusHasItsQuantities(), "a colour status density without its panel quantity");

// Adds one row with the three densities of a colour status. The slots are looked up from the
// status's own field list, so the order of Densities decides which value stands under R/C, G/M and
// B/Y.
void DifferenceStatusRow(std::vector<PanelRow>& rows, bool d, const PanelQuantities& q, const StatusDensity& status)
{
    const auto& [r, g, b] = status.Densities;
    rows.push_back(Row(std::string(status.Caption), d ? "\u2206R/C" : "\u00B5R/C", MaskedText(q.*QuantityOf(r), "-#0.000"),
                       d ? "\u2206G/M" : "\u00B5G/M", MaskedText(q.*QuantityOf(g), "-#0.000"),
                       d ? "\u2206B/Y" : "\u00B5B/Y", MaskedText(q.*QuantityOf(b), "-#0.000")));
}

// Label characters differ by row: Δ U+0394 and ∆ U+2206 in the differences
// panel, µ U+00B5 and μ U+03BC in the averages panel.
void AppendDifferenceGroup(std::string_view key, PanelKind kind, const PanelQuantities& q,
                 const Specimen& deciding, const CollectionViewSettings& view,
                 std::vector<PanelRow>& rows)
{
    const bool d = kind == PanelKind::Differences;
    // Decided by the deciding specimen alone, also for an average over specimens of several types.
    // When false, the CIELAB, CIELUV, CIECAM02 and CIEUCS groups add no rows.
    const bool colourSpace = ShowsRelativeValues(deciding.Type, view.RelCalculate);
    if (EqualsIgnoringCase(key, "Spectrum")) {
        rows.push_back(Row("Spectrum", d ? "\u2206\u2211" : "\u00B5\u2211", MaskedText(q.SumSpectrum, "#0.00")));
    } else if (EqualsIgnoringCase(key, "CIEXYZ")) {
        // The same Y text is used in the XYZ row and in the xyY row, so the two cannot differ in
        // rounding.
        const std::string y = MaskedText(q.Yt, "-#0.00");
        rows.push_back(Row("XYZ", d ? "\u0394X" : "\u00B5X", MaskedText(q.Xt, "-#0.00"), d ? "\u0394Y" : "\u00B5Y", y,
                           d ? "\u0394Z" : "\u00B5Z", MaskedText(q.Zt, "-#0.00")));
        rows.push_back(Row("xyY", d ? "\u0394x" : "\u00B5x", MaskedText(q.xc, "-0.00000"), d ? "\u0394y" : "\u00B5y",
                           MaskedText(q.yc, "-0.00000"), d ? "\u0394Y" : "\u00B5Y", y));
    } else if (EqualsIgnoringCase(key, "CIELAB")) {
        if (!colourSpace)
            return;
        const std::string L = MaskedText(q.Lstar, "-#0.00");
        rows.push_back(Row("L*a*b*", d ? "\u0394L*" : "\u00B5L*", L, d ? "\u0394a*" : "\u00B5a*",
                           MaskedText(q.astar, "-#0.00"), d ? "\u0394b*" : "\u00B5b*", MaskedText(q.bstar, "-#0.00")));
        // Caption and last label change with the panel because q.Hab holds different things: a
        // metric hue difference (H*) for a pair, a mean hue angle (h) for a selection. The uv row
        // below does the same with q.Huv.
        rows.push_back(Row(d ? "L*C*H*(ab)" : "L*C*h(ab)", d ? "\u0394L*" : "\u00B5L*", L,
                           d ? "\u0394C*" : "\u00B5C*", MaskedText(q.Cstarab, "-#0.00"),
                           d ? "\u0394H*" : "\u00B5h", MaskedText(q.Hab, "-#0.00")));
    } else if (EqualsIgnoringCase(key, "CIELUV")) {
        if (!colourSpace)
            return;
        const std::string L = MaskedText(q.Lstar, "-#0.00");
        rows.push_back(Row("L*u*v*", d ? "\u0394L*" : "\u03BCL*", L, d ? "\u0394u*" : "\u03BCu*",
                           MaskedText(q.ustar, "-#0.00"), d ? "\u0394v*" : "\u03BCv*", MaskedText(q.vstar, "-#0.00")));
        rows.push_back(Row(d ? "L*C*H*s(uv)" : "L*C*hs(uv)", d ? "\u0394L*" : "\u03BCL*", L,
                           d ? "\u0394C*" : "\u03BCC*", MaskedText(q.Cstaruv, "-#0.00"),
                           d ? "\u0394H*" : "\u03BCh", MaskedText(q.Huv, "-#0.00")));
    } else if (EqualsIgnoringCase(key, "CIECAM02")) {
        if (!colourSpace)
            return;
        const std::string J = MaskedText(q.JCAM02, "-#0.00");
        rows.push_back(Row("CAM02 JCH", d ? "\u0394J" : "\u00B5J", J, d ? "\u0394C" : "\u00B5C",
                           MaskedText(q.CCAM02, "-#0.00"), d ? "\u0394H" : "\u00B5H", MaskedText(q.HCAM02, "-#0.00")));
        rows.push_back(Row("CAM02 Jab", d ? "\u0394J" : "\u00B5J", J, d ? "\u0394ac" : "\u00B5ac",
                           MaskedText(q.aCAM02, "-#0.00"), d ? "\u0394bc" : "\u00B5bc", MaskedText(q.bCAM02, "-#0.00")));
    } else if (EqualsIgnoringCase(key, "CIEUCS")) {
        if (!colourSpace)
            return;
        rows.push_back(Row("UCS", d ? "\u0394u'" : "\u00B5u'", MaskedText(q.uprime, "-#0.00000"),
                           d ? "\u0394v'" : "\u00B5v'", MaskedText(q.vprime, "-#0.00000")));
    } else if (EqualsIgnoringCase(key, "Indices")) {
        rows.push_back(Row("SNI", d ? "\u0394SNI" : "\u00B5SNI", MaskedText(q.SNI, "-#0.00")));
    } else if (EqualsIgnoringCase(key, "Photometry")) {
        // Photometric rows exist only for the Light and Monitor types; another type leaves the
        // group empty.
        if (deciding.Type != SpectrumType::Light && deciding.Type != SpectrumType::Monitor)
            return;
        const bool light = deciding.Type == SpectrumType::Light;
        // Light and monitor specimens have separate unit settings. The value 1 selects the
        // radiometric figure and its unit together, so unit text and number must be switched by
        // this same flag.
        const bool radiometric = (light ? view.LightUnits : view.MonitorUnits) == 1;
        std::string unit;
        if (light)
            unit = radiometric ? (d ? "\u0394W/(m^2)" : "\u03BCW/(m^2):") : (d ? "\u0394lux" : "\u03BClux:");
        else
            unit = radiometric ? (d ? "\u0394W/(m^2 sr)" : "\u03BCW/(m^2 sr):") : (d ? "\u0394cd/m^2" : "\u03BCcd/m^2:");
        // The unit itself serves as the row's caption, with the value beside it.
        rows.push_back(Row(unit, radiometric ? MaskedText(q.Radiometric, "#0.000") : MaskedText(q.Photometric, "#0.0")));
        rows.push_back(Row(d ? "\u0394CCT:" : "\u03BCCCT:", CCTCell(q)));
    } else if (EqualsIgnoringCase(key, "Status_V")) {
        rows.push_back(Row("Status V", d ? "\u2206V" : "\u00B5V", MaskedText(q.Vdens, "-#0.000")));
    } else if (const StatusDensity* status = ColourStatusOf(key)) {
        DifferenceStatusRow(rows, d, q, *status);
    }
    // "DomPurity", "RGB", "Rendering", "Status_ISO1" and "Status_ISO2" have no
    // difference or mean rows.
}

} // namespace

double HueAngleDifference(double h1, double h2)
{
    // fmod keeps the sign of h2 - h1 and leaves a value strictly between -360 and 360, so one
    // correction by a full turn is enough. From 350 to 10: -340 becomes 20. From 10 to 350: 340
    // becomes -20. Exactly -180 becomes 180, which keeps the range half open.
    double d = std::fmod(h2 - h1, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

namespace {

constexpr double kDegree = std::numbers::pi / 180.0;

// The mean direction of angles whose cosines and sines add up to (sx, sy).
std::optional<double> HueAngleMeanOfSums(double sx, double sy, std::size_t count)
{
    // Without this test an empty list would go on to atan2(0, 0), which gives 0 and would pass for
    // a real mean, since the threshold below is 0 as well and the comparison is strict.
    if (count == 0)
        return std::nullopt;
    // Angles spread evenly round the circle have no mean direction.
    if (std::hypot(sx, sy) < 1e-9 * static_cast<double>(count))
        return std::nullopt;
    // atan2 gives -180 to 180 degrees, so adding one turn to a negative result brings it into 0 to
    // 360. NaN sums pass through these comparisons and come out as NaN, which DropWhatDoesNotApply
    // clears for the panel.
    double mean = std::atan2(sy, sx) / kDegree;
    if (mean < 0)
        mean += 360.0;
    // A mean a rounding error below 0 would otherwise show as 360.00.
    if (mean >= 360.0 - 1e-9)
        mean = 0.0;
    return mean;
}

} // namespace

// Adds the angles as unit vectors, since a plain average fails across 0: 350 and 10 give about 0
// here and not 180. For 0 and 180 the vectors cancel and there is no result.
std::optional<double> HueAngleMean(const std::vector<double>& angles)
{
    double sx = 0, sy = 0;
    for (double h : angles) {
        sx += std::cos(h * kDegree);
        sy += std::sin(h * kDegree);
    }
    return HueAngleMeanOfSums(sx, sy, angles.size());
}

PanelQuantities DifferenceQuantities(const Specimen& first, const Specimen& second)
{
    PanelQuantities q;
    // Only the flag is set and the quantities stay empty. CCTCell needs the flag to leave its cell
    // blank in place of "OOR".
    if (first.Type != second.Type) {
        q.Comparable = false;
        return q;
    }
    // Decided once, before Derived() is called below, and used for both branches, so exactly one
    // of them fills the plain quantities. The cheap global test comes first and spares the two
    // specimens the question when nothing is pending.
    const bool asked =
        DeferredColorimetry::AnyPending() && (first.ColorimetryPending() || second.ColorimetryPending());
    if (asked) {
        for (const auto& [quantity, field] : kPlainQuantities)
            q.*quantity = field.Of(second) - field.Of(first);
    }
    const SpecimenValues& v1 = first.Derived();
    const SpecimenValues& v2 = second.Derived();
    if (!asked) {
        // Both computed: each value is read where it is held, without asking
        // for each whether it is left to compute (the sums are complete).
        first.CompleteTristimulus();
        second.CompleteTristimulus();
        // Raw member reads do not complete anything themselves, so they have to come after
        // Derived() and CompleteTristimulus(). At leads back to the panel slot and Fields to the
        // value, always second minus first.
        for (std::size_t j = 0; j < kOwnQuantities.Count; ++j)
            q.*kPlainQuantities[kOwnQuantities.At[j]].first =
                second.*kOwnQuantities.Fields[j] - first.*kOwnQuantities.Fields[j];
        for (std::size_t j = 0; j < kDerivedQuantities.Count; ++j)
            q.*kPlainQuantities[kDerivedQuantities.At[j]].first =
                v2.*kDerivedQuantities.Fields[j] - v1.*kDerivedQuantities.Fields[j];
    }
    // The second specimen is the compared colour and the first the reference, so
    // the metric hue difference is negative when the second lies counter-clockwise
    // of the first (a*=10,b*=0 then a*=0,b*=10 gives -14.14), unlike the plain
    // hue-angle difference of CIECAM02 below.
    q.Hab = ColorModule::DeltaHab(v2.astar, v2.bstar, v1.astar, v1.bstar);
    q.Huv = ColorModule::DeltaHuv(v2.ustar, v2.vstar, v1.ustar, v1.vstar);
    // The arguments run first, then second, opposite to the two calls above. With 350 for the
    // first and 10 for the second the result is +20.
    q.HCAM02 = HueAngleDifference(v1.HCAM02, v2.HCAM02);
    // A difference with one usable CCT would be meaningless, for example 6500 - (-1) = 6501, so
    // both are required and otherwise the slot stays empty.
    if (HasCCT(v1) && HasCCT(v2))
        q.CCT = v2.CCT - v1.CCT;
    DropWhatDoesNotApply(q, HasChromaticity(first) && HasChromaticity(second));
    return q;
}

PanelQuantities MeanQuantities(const std::vector<const Specimen*>& selection)
{
    // A default-made stop token can never be asked to stop, so the call always returns a value and
    // the dereference holds.
    return *MeanQuantities(selection, std::stop_token());
}

std::optional<PanelQuantities> MeanQuantities(const std::vector<const Specimen*>& selection, std::stop_token stop)
{
    // An empty selection returns every quantity empty, which also keeps the division by the count
    // further down away from 0.
    PanelQuantities q;
    if (selection.empty())
        return q;
    // Indexed by place in kPlainQuantities, not by place in the two held tables; At translates
    // between them. Both paths below add into these same sums.
    std::array<double, kPlainQuantities.size()> sums{};
    double habX = 0, habY = 0, huvX = 0, huvY = 0, camX = 0, camY = 0;
    double cct = 0;
    bool allCCT = true;
    bool allChromaticity = true;
    // Values a read left are computed for the average and not kept.
    const bool sideBySide = selection.size() >= 2048 && DeferredColorimetry::AnyPending();
    if (!sideBySide) {
        // One visit of each specimen: every sum still adds in list order.
        // The specimens and their derived values lie wherever they were
        // made: each is asked of memory a few specimens ahead, so that the
        // sums do not wait for one after another (values to compute aside,
        // they are not asked ahead).
        const bool ahead = !DeferredColorimetry::AnyPending();
        // The specimen is asked for 8 places ahead and its derived values 4 ahead. The order
        // matters: finding the derived values means reading the specimen, which should have
        // arrived by then.
        constexpr std::size_t kAhead = 4;
        // Steps through the object 64 bytes at a time, touching one address per cache line of that
        // size. A prefetch is only a hint and changes no result.
        const auto prefetch = [](const void* at, std::size_t bytes) {
            for (std::size_t b = 0; b < bytes; b += 64)
                __builtin_prefetch(static_cast<const char*>(at) + b);
        };
        if (ahead) {
            // The main loop asks only for places i + 8 and i + 4, so the first 8 specimens and the
            // first 4 derived values would never be asked for without this start. With 10
            // specimens, places 0 to 7 are asked here and 8 and 9 in the loop.
            for (std::size_t i = 0; i < std::min(2 * kAhead, selection.size()); ++i)
                prefetch(selection[i], sizeof(Specimen));
            for (std::size_t i = 0; i < std::min(kAhead, selection.size()); ++i)
                prefetch(&selection[i]->Derived(), sizeof(SpecimenValues));
        }
        // One scratch object for the whole loop. The reference v may lead into it, so v must not
        // be kept beyond its own turn.
        SpecimenValues room;
        for (std::size_t i = 0; i < selection.size(); ++i) {
            // Asked at places 0, 4096, 8192 and so on, which keeps the test cheap; a request made
            // before the start is noticed before anything is added.
            if (i % 4096 == 0 && stop.stop_requested())
                return std::nullopt;
            if (ahead && i + 2 * kAhead < selection.size())
                prefetch(selection[i + 2 * kAhead], sizeof(Specimen));
            if (ahead && i + kAhead < selection.size())
                prefetch(&selection[i + kAhead]->Derived(), sizeof(SpecimenValues));
            const Specimen* s = selection[i];
            const SpecimenValues& v = s->MeanValuesAside(room);
            for (std::size_t j = 0; j < kDerivedQuantities.Count; ++j)
                sums[kDerivedQuantities.At[j]] += v.*kDerivedQuantities.Fields[j];
            for (std::size_t j = 0; j < kOwnQuantities.Count; ++j)
                sums[kOwnQuantities.At[j]] += s->*kOwnQuantities.Fields[j];
            // Hue angles are summed as cosine and sine parts and turned back into an angle at the
            // end, as in HueAngleMean.
            habX += std::cos(v.hab * kDegree);
            habY += std::sin(v.hab * kDegree);
            huvX += std::cos(v.huv * kDegree);
            huvY += std::sin(v.huv * kDegree);
            camX += std::cos(v.HCAM02 * kDegree);
            camY += std::sin(v.HCAM02 * kDegree);
            // As HasCCT.
            allCCT = allCCT && v.CCT > 0;
            // Added even when the CCT is unusable. That does no harm, because allCCT never returns
            // to true and the sum is then not used.
            cct += v.CCT;
            allChromaticity = allChromaticity && HasChromaticity(*s);
        }
    }
    // Many left to compute: what each specimen adds is worked out side by
    // side a piece of the selection at a time and then added in list order,
    // the same additions as above, so the sums are the same whatever the
    // number of threads.
    struct Terms {
        std::array<double, kPlainQuantities.size()> Plain;
        double HabX, HabY, HuvX, HuvY, CamX, CamY, CCT;
        bool Chromatic;
    };
    // Bounds the memory whatever the selection's size. With 8-byte doubles a Terms takes 41 * 8 +
    // 7 * 8 + 8 = 392 bytes, so a full piece is about 3.2 million bytes.
    constexpr std::size_t kPiece = 8192;
    // Megabytes of them, in memory of their own: the heap of the pool thread
    // the means may be worked out on would keep their pages once freed.
    static_assert(std::is_trivially_copyable_v<Terms> && std::is_trivially_destructible_v<Terms>);
    // Owns the mapping for the length of the function, early returns included. The destructor
    // unmaps without destroying the elements, which is why Terms has to be trivially destructible.
    struct MappedTerms {
        explicit MappedTerms(std::size_t n) : count(n)
        {
            if (n > 0) {
                at = static_cast<Terms*>(MapMemory(n * sizeof(Terms)));
                // Starts the life of the elements in the raw memory and sets them to zero.
                std::uninitialized_value_construct_n(at, n);
            }
        }
        ~MappedTerms()
        {
            if (at)
                UnmapMemory(at, count * sizeof(Terms));
        }
        // Two copies would unmap the same memory twice.
        MappedTerms(const MappedTerms&) = delete;
        MappedTerms& operator=(const MappedTerms&) = delete;
        Terms& operator[](std::size_t i) { return at[i]; }
        std::size_t count;
        Terms* at = nullptr;
    };
    // On the serial path the size is 0: nothing is mapped and `at` stays null. Otherwise one
    // buffer is made and reused for every piece.
    MappedTerms terms(sideBySide ? std::min(kPiece, selection.size()) : 0);
    // For 20000 specimens the pieces start at 0, 8192 and 16384, and the last one holds 3616.
    for (std::size_t from = 0; sideBySide && from < selection.size(); from += kPiece) {
        const std::size_t n = std::min(kPiece, selection.size() - from);
        // Short chunks: a piece's last ones keep few threads waiting.
        ParallelFor(n, 64, [&](std::size_t begin, std::size_t end) {
            // Leaves this chunk's terms unset or still holding the previous piece. They are never
            // added, because a stop request cannot be withdrawn and the test after ParallelFor
            // sees it too.
            if (stop.stop_requested())
                return;
            // One per chunk, so that no two threads write to the same scratch values.
            SpecimenValues room;
            for (std::size_t i = begin; i < end; ++i) {
                const Specimen* s = selection[from + i];
                const SpecimenValues& v = s->MeanValuesAside(room);
                // i counts within the piece: the specimen is at from + i, but its terms are at i,
                // since the buffer is reused.
                Terms& t = terms[i];
                for (std::size_t j = 0; j < kDerivedQuantities.Count; ++j)
                    t.Plain[kDerivedQuantities.At[j]] = v.*kDerivedQuantities.Fields[j];
                for (std::size_t j = 0; j < kOwnQuantities.Count; ++j)
                    t.Plain[kOwnQuantities.At[j]] = s->*kOwnQuantities.Fields[j];
                t.HabX = std::cos(v.hab * kDegree);
                t.HabY = std::sin(v.hab * kDegree);
                t.HuvX = std::cos(v.huv * kDegree);
                t.HuvY = std::sin(v.huv * kDegree);
                t.CamX = std::cos(v.HCAM02 * kDegree);
                t.CamY = std::sin(v.HCAM02 * kDegree);
                t.CCT = v.CCT;
                t.Chromatic = HasChromaticity(*s);
            }
        });
        if (stop.stop_requested())
            return std::nullopt;
        // Floating-point sums depend on the order of addition, so this part stays on one thread
        // and follows the list.
        for (std::size_t i = 0; i < n; ++i) {
            const Terms& t = terms[i];
            for (std::size_t k = 0; k < kPlainQuantities.size(); ++k)
                sums[k] += t.Plain[k];
            habX += t.HabX;
            habY += t.HabY;
            huvX += t.HuvX;
            huvY += t.HuvY;
            camX += t.CamX;
            camY += t.CamY;
            allCCT = allCCT && t.CCT > 0;
            cct += t.CCT;
            allChromaticity = allChromaticity && t.Chromatic;
        }
    }
    const double n = static_cast<double>(selection.size());
    for (std::size_t k = 0; k < kPlainQuantities.size(); ++k)
        q.*kPlainQuantities[k].first = sums[k] / n;
    q.Hab = HueAngleMeanOfSums(habX, habY, selection.size());
    q.Huv = HueAngleMeanOfSums(huvX, huvY, selection.size());
    q.HCAM02 = HueAngleMeanOfSums(camX, camY, selection.size());
    // One specimen without a usable CCT leaves the mean empty, and the row shows "OOR".
    if (allCCT)
        q.CCT = cct / n;
    // One specimen without chromaticity removes the chromatic means of the whole selection, since
    // it has no value to contribute to them.
    DropWhatDoesNotApply(q, allChromaticity);
    return q;
}

DifferenceSummary DifferenceSummaryOf(const Specimen& first, const Specimen& second,
                                      const DifferenceWeights& w)
{
    const ValuesForReader reading(first);
    const ValuesForReader reading2(second);
    DifferenceSummary sum;
    if (first.Type != second.Type) {
        // The numbers stay 0 and the texts empty; the note is all there is to show, so Comparable
        // has to be looked at before the numbers are used.
        sum.Comparable = false;
        sum.Note = kNotComparableNote;
        return sum;
    }
    // The order matters for CMC, whose weights are taken from the standard: swapping a and b would
    // in general give another dECMC.
    const Specimen& a = second;  // colour 1 of each formula, the standard of CMC
    const Specimen& b = first;
    sum.dEab = ColorModule::DeltaE1976(a.Derived().Lstar, a.Derived().astar, a.Derived().bstar, b.Derived().Lstar, b.Derived().astar, b.Derived().bstar);
    sum.dECMC = ColorModule::DeltaECMC(a.Derived().Lstar, a.Derived().astar, a.Derived().bstar, a.Derived().Cstarab, a.Derived().hab, b.Derived().Lstar, b.Derived().astar,
                                       b.Derived().bstar, b.Derived().Cstarab, b.Derived().hab, w.CMCl, w.CMCc);
    sum.dE94 = ColorModule::DeltaE1994(a.Derived().Lstar, a.Derived().astar, a.Derived().bstar, a.Derived().Cstarab, a.Derived().hab, b.Derived().Lstar, b.Derived().astar,
                                       b.Derived().bstar, b.Derived().Cstarab, b.Derived().hab, w.kL94, w.kC94, w.kH94);
    sum.dE2000 = ColorModule::DeltaE2000(a.Derived().Lstar, a.Derived().astar, a.Derived().bstar, b.Derived().Lstar, b.Derived().astar, b.Derived().bstar,
                                         w.kL2000, w.kC2000, w.kH2000);
    sum.RMSD = ColorModule::RMSE(first, second);
    sum.LbldEab = Format(sum.dEab, "-#0.00");
    sum.LbldE2000 = Format(sum.dE2000, "-#0.00");
    sum.LbldE94 = Format(sum.dE94, "-#0.00");
    sum.LbldECMC = Format(sum.dECMC, "-#0.00");
    sum.LblRMSE = Format(sum.RMSD, "-#0.000");
    return sum;
}

std::vector<PanelRow> PanelRows(PanelKind kind, const PanelQuantities& q, const Specimen* deciding,
                                const CollectionViewSettings& view, const DisplayItems& flags)
{
    const ValuesForReader reading(deciding);
    std::vector<PanelRow> rows;
    rows.push_back(Row(kind == PanelKind::Differences ? "Differences" : "Averages", view.ObsIllum));
    rows.push_back(Row(""));
    if (deciding == nullptr)
        return rows;
    std::vector<std::string> keys = NewDisplayItemList();
    // `last` is an inclusive index, so -1 stands for no keys at all and the loop below then does
    // not run.
    int64_t last = -1;
    CopyDisplayItemsIntoList(deciding->Type, flags, keys, last);
    for (int64_t i = 0; i <= last; ++i)
        AppendDifferenceGroup(keys[static_cast<std::size_t>(i)], kind, q, *deciding, view, rows);
    return rows;
}

std::vector<PanelRow> ShowDifferencesRows(const Specimen& first, const Specimen& second,
                                          const CollectionViewSettings& view, const DisplayItems& flags)
{
    // Both readers are opened before DifferenceQuantities reads the pair and stay open until the
    // rows are built.
    const ValuesForReader reading(first);
    const ValuesForReader readingSecond(second);
    return PanelRows(PanelKind::Differences, DifferenceQuantities(first, second), &first, view, flags);
}

std::vector<PanelRow> ShowAveragesRows(const std::vector<const Specimen*>& selection,
                                       const CollectionViewSettings& view, const DisplayItems& flags)
{
    // back() on an empty vector is undefined, so an empty selection becomes a null deciding
    // specimen, for which PanelRows returns just its two header rows.
    const Specimen* deciding = selection.empty() ? nullptr : selection.back();
    return PanelRows(PanelKind::Averages, MeanQuantities(selection), deciding, view, flags);
}
