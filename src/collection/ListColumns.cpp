#include "collection/ListColumns.h"

#include "collection/ColorValues.h"
#include "common/NumberFormat.h"
#include "common/TextCompare.h"
#include "specimen/Specimen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <bit>
#include <cstdint>
#include <string_view>

namespace {

// A heading's key: its bytes lowered, padded with zeros, and its length in
// the last byte, so that one fixed-size comparison matches a name.
using NameKey = std::array<char, 16>;

constexpr NameKey KeyOf(std::string_view name)
{
    NameKey key{};
    for (std::size_t c = 0; c < name.size(); ++c)
        key[c] = LowerAscii(name[c]);
    key.back() = static_cast<char>(name.size());
    return key;
}

constexpr std::array<NameKey, kListColumnNames.size()> kNameKeys = [] {
    std::array<NameKey, kListColumnNames.size()> keys{};
    for (std::size_t i = 0; i < kListColumnNames.size(); ++i)
        keys[i] = KeyOf(kListColumnNames[i]);
    return keys;
}();
static_assert(std::ranges::all_of(kListColumnNames,
                                  [](std::string_view name) { return name.size() < std::tuple_size_v<NameKey>; }));

// The names by their keys' hash, each slot holding a name's index or -1, so
// that a heading is compared with one name or two rather than all of them.
constexpr std::size_t kSlotBits = 7;
static_assert(kListColumnNames.size() < (std::size_t{1} << kSlotBits));

constexpr std::size_t SlotOf(const NameKey& key)
{
    const auto words = std::bit_cast<std::array<uint64_t, 2>>(key);
    const uint64_t mixed = words[0] * 0x9E3779B97F4A7C15ull ^ words[1] * 0xC2B2AE3D27D4EB4Full;
    return static_cast<std::size_t>(mixed >> (64 - kSlotBits));
}

constexpr std::array<int8_t, std::size_t{1} << kSlotBits> kNameSlots = [] {
    std::array<int8_t, std::size_t{1} << kSlotBits> slots{};
    slots.fill(-1);
    for (std::size_t i = 0; i < kNameKeys.size(); ++i) {
        std::size_t at = SlotOf(kNameKeys[i]);
        while (slots[at] >= 0)
            at = (at + 1) % slots.size();
        slots[at] = static_cast<int8_t>(i);
    }
    return slots;
}();

const char* TypeWord(int64_t type)
{
    switch (type) {
    case SpectrumType::Light: return "Light";
    case SpectrumType::Monitor: return "Monitor";
    case SpectrumType::Observer: return "Observer";
    case SpectrumType::Reflective: return "Reflective";
    case SpectrumType::Transmissive: return "Transmissive";
    default: return nullptr;
    }
}

// X, Y, Z and the display colour; empty where there are no tristimulus values.
std::string Tristimulus(const Specimen& s, double value, const char* mask)
{
    return HasTristimulusValues(s) ? Format(value, mask) : std::string();
}

// A colour-space value: shown under the relative-emissive rule, else empty.
std::string Relative(const Specimen& s, const CollectionViewSettings& view, double value,
                     const char* mask)
{
    return ShowsRelativeValues(s.Type, view.RelCalculate) ? Tristimulus(s, value, mask) : std::string();
}

std::string ColumnComponent(const Specimen& s, uint8_t Color::*component)
{
    if (!HasTristimulusValues(s))
        return {};
    // The display colour comes with the row's values.
    s.CompleteRowValues();
    std::string text = Format(static_cast<double>(s.SpecColor.*component), "###");
    if (s.RGBClipped)
        text += kClippedMarker;
    return text;
}

// A quantity built on the chromaticity; empty where the spectrum has none.
std::string Chromatic(const Specimen& s, double value, const char* mask)
{
    return HasChromaticity(s) ? Format(value, mask) : std::string();
}

std::string RelativeChromatic(const Specimen& s, const CollectionViewSettings& view, double value,
                              const char* mask)
{
    return HasChromaticity(s) ? Relative(s, view, value, mask) : std::string();
}

// A density of no light (zero or negative weighted sum) is no number.
std::string Density(const Specimen& s, bool shown, double value)
{
    return shown && HasChromaticity(s) && std::isfinite(value) ? Format(value, "-#0.000") : std::string();
}

} // namespace

ListColumn FindListColumn(std::string_view heading)
{
    // Compared with case, "x" and "y" would reach the tristimulus X and Y.
    if (heading == "x")
        heading = "xc";
    else if (heading == "y")
        heading = "yc";
    // A row added on its own matches its headings again, so the heading is
    // looked up by its key rather than compared with every name.
    if (heading.size() >= std::tuple_size_v<NameKey>)
        return ListColumn::None;
    const NameKey key = KeyOf(heading);
    for (std::size_t at = SlotOf(key); kNameSlots[at] >= 0; at = (at + 1) % kNameSlots.size())
        if (kNameKeys[static_cast<std::size_t>(kNameSlots[at])] == key)
            return static_cast<ListColumn>(kNameSlots[at]);
    return ListColumn::None;
}

std::vector<ListColumn> FindListColumns(const std::vector<std::string>& headings)
{
    std::vector<ListColumn> columns;
    columns.reserve(headings.size());
    for (const auto& h : headings)
        columns.push_back(FindListColumn(h));
    return columns;
}

namespace {

// The text of one column: each quantity computed as it is asked for.
std::optional<std::string> CompleteColumnText(ListColumn column, const Specimen& s, const CollectionViewSettings& view)
{
    const bool refl = s.Type == SpectrumType::Reflective;
    const bool trans = s.Type == SpectrumType::Transmissive;
    // The quantities from X on are computed from the spectrum.
    if (column >= ListColumn::X && !HasColourValues(s))
        return std::string();
    switch (column) {
    case ListColumn::None: return std::nullopt;
    case ListColumn::ID2: return s.Id2;
    case ListColumn::ID3: return s.Id3;
    case ListColumn::Material: return s.Material;
    case ListColumn::Manuf: return s.Manufacturer;
    case ListColumn::Model: return s.Model;
    case ListColumn::ProdDate: return s.ProductionDate;
    case ListColumn::SerNum: return s.SerialNumber;
    case ListColumn::Orig: return s.Originator;
    case ListColumn::CreatDate: return s.AcquireDate;
    case ListColumn::Surface: return s.Surface;
    case ListColumn::Instr: return s.Instrument;
    case ListColumn::Type: {
        const char* word = TypeWord(s.Type);
        if (word == nullptr)
            return std::nullopt;
        return std::string(word);
    }
    case ListColumn::Geom: return s.Geometry;
    case ListColumn::Aper: return s.Aperture;
    case ListColumn::Filter: return s.Filter;

    case ListColumn::X: return Tristimulus(s, s.Xt, "#0.00");
    case ListColumn::Y: return Tristimulus(s, s.Yt, "#0.00");
    case ListColumn::Z: return Tristimulus(s, s.Zt, "#0.00");
    case ListColumn::xc: return Chromatic(s, s.ValueOf(&SpecimenValues::xc), "#0.00000");
    case ListColumn::yc: return Chromatic(s, s.ValueOf(&SpecimenValues::yc), "#0.00000");
    case ListColumn::Sum: return Format(s.ValueOf(&SpecimenValues::SumSpectrum), "#0.00");
    case ListColumn::Lstar: return Relative(s, view, s.ValueOf(&SpecimenValues::Lstar), "#0.00");
    case ListColumn::astar: return Relative(s, view, s.ValueOf(&SpecimenValues::astar), "-#0.00");
    case ListColumn::bstar: return Relative(s, view, s.ValueOf(&SpecimenValues::bstar), "-#0.00");
    case ListColumn::Cab: return Relative(s, view, s.ValueOf(&SpecimenValues::Cstarab), "#0.00");
    case ListColumn::hab: return Relative(s, view, s.ValueOf(&SpecimenValues::hab), "#0.00");
    case ListColumn::ustar: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::ustar), "-#0.00");
    case ListColumn::vstar: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::vstar), "-#0.00");
    case ListColumn::Cuv: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::Cstaruv), "#0.00");
    case ListColumn::huv: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::huv), "#0.00");
    case ListColumn::s: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::suv), "#0.00");

    case ListColumn::CamJ: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::JCAM02), "#0.00");
    case ListColumn::CamC: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::CCAM02), "#0.00");
    case ListColumn::CamH: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::HCAM02), "#0.00");
    case ListColumn::Cama: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::aCAM02), "-#0.00");
    case ListColumn::Camb: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::bCAM02), "-#0.00");
    case ListColumn::nm: return Chromatic(s, s.ValueOf(&SpecimenValues::domwave), "-#0.0");
    case ListColumn::pe: return Chromatic(s, s.ValueOf(&SpecimenValues::pe), "#0.0");
    case ListColumn::uprime: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::uprime), "-#0.00000");
    case ListColumn::vprime: return RelativeChromatic(s, view, s.ValueOf(&SpecimenValues::vprime), "-#0.00000");
    case ListColumn::R: return ColumnComponent(s, &Color::r);
    case ListColumn::G: return ColumnComponent(s, &Color::g);
    case ListColumn::B: return ColumnComponent(s, &Color::b);

    // Only reflective and transmissive spectra have an SNI; other types hold 0
    // or a value left from before.
    case ListColumn::SNI: return (refl || trans) ? Format(s.ValueOf(&SpecimenValues::SNI), "-#0.00") : std::string();
    case ListColumn::Photo:
        if (view.LightUnits == 0)
            return Format(s.ValueOf(&SpecimenValues::Photometric), "#0.0");
        if (view.LightUnits == 1)
            return Format(s.ValueOf(&SpecimenValues::Radiometric), "#0.000");
        return std::nullopt;
    // Only emissive spectra have a CCT; a temperature not found shows as the
    // value panel shows it, one not computed (no tristimulus values) not at all.
    case ListColumn::CCT:
        if ((s.Type != SpectrumType::Light && s.Type != SpectrumType::Monitor) || !HasTristimulusValues(s))
            return std::string();
        if (!(s.ValueOf(&SpecimenValues::CCT) > 0))
            return std::string("OOR");
        return Format(s.ValueOf(&SpecimenValues::CCT), "#0");
    case ListColumn::V: return Density(s, refl || trans, s.ValueOf(&SpecimenValues::Vdens));
    case ListColumn::ISO1: return Density(s, refl, s.ValueOf(&SpecimenValues::ISO1dens));
    case ListColumn::ISO2: return Density(s, refl, s.ValueOf(&SpecimenValues::ISO2dens));
    case ListColumn::AR: return Density(s, refl || trans, s.ValueOf(&SpecimenValues::AdensR));
    case ListColumn::AG: return Density(s, refl || trans, s.ValueOf(&SpecimenValues::AdensG));
    case ListColumn::AB: return Density(s, refl || trans, s.ValueOf(&SpecimenValues::AdensB));
    case ListColumn::ER: return Density(s, refl, s.ValueOf(&SpecimenValues::EdensR));
    case ListColumn::EG: return Density(s, refl, s.ValueOf(&SpecimenValues::EdensG));
    case ListColumn::EB: return Density(s, refl, s.ValueOf(&SpecimenValues::EdensB));
    case ListColumn::IR: return Density(s, refl, s.ValueOf(&SpecimenValues::IdensR));
    case ListColumn::IG: return Density(s, refl, s.ValueOf(&SpecimenValues::IdensG));
    case ListColumn::IB: return Density(s, refl, s.ValueOf(&SpecimenValues::IdensB));
    case ListColumn::MR: return Density(s, trans, s.ValueOf(&SpecimenValues::MdensR));
    case ListColumn::MG: return Density(s, trans, s.ValueOf(&SpecimenValues::MdensG));
    case ListColumn::MB: return Density(s, trans, s.ValueOf(&SpecimenValues::MdensB));
    case ListColumn::TR: return Density(s, refl, s.ValueOf(&SpecimenValues::TdensR));
    case ListColumn::TG: return Density(s, refl, s.ValueOf(&SpecimenValues::TdensG));
    case ListColumn::TB: return Density(s, refl, s.ValueOf(&SpecimenValues::TdensB));
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ListColumnText(ListColumn column, const Specimen& s,
                                          const CollectionViewSettings& view)
{
    return CompleteColumnText(column, s, view);
}

void FillColumnTexts(const std::vector<ListColumn>& columns, const Specimen& specimen,
                     const CollectionViewSettings& view,
                     std::vector<std::optional<std::string>>& texts)
{
    // What holds for the whole row is asked once, not once a column; so are
    // the values beyond the colour spaces, which are computed whole.
    const ValuesForReader reading;
    const bool values = HasColourValues(specimen);
    texts.resize(columns.size());
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (!values && columns[i] >= ListColumn::X)
            texts[i].emplace();
        else
            texts[i] = CompleteColumnText(columns[i], specimen, view);
    }
}

std::vector<std::optional<std::string>> FillColumnTexts(const std::vector<std::string>& headings,
                                                        const Specimen& specimen,
                                                        const CollectionViewSettings& view)
{
    std::vector<std::optional<std::string>> texts;
    FillColumnTexts(FindListColumns(headings), specimen, view, texts);
    return texts;
}
