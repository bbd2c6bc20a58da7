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
#include <type_traits>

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

// What a column gives for a row: its text (Texts) or the number that text
// reads back as (Keys, a sort's), the two from the same steps so that a
// sort by the keys orders the rows as by the texts shown.
struct Texts {
    using Result = std::optional<std::string>;
    static Result Empty() { return std::string(); }
    static Result Text(std::string_view text) { return std::string(text); }
    static Result Number(double value, const NumberMask& mask) { return mask.Format(value); }
};
struct Keys {
    using Result = std::optional<double>;
    static Result Empty() { return 0.0; }
    static Result Text(std::string_view text) { return ValLocal(text); }
    static Result Number(double value, const NumberMask& mask) { return mask.ShownValue(value); }
};

// The columns' masks, parsed once.
const NumberMask kFixed1("#0.0"), kFixed2("#0.00"), kFixed3("#0.000"), kFixed5("#0.00000");
const NumberMask kSigned1("-#0.0"), kSigned2("-#0.00"), kSigned3("-#0.000"), kSigned5("-#0.00000");
const NumberMask kWhole("#0"), kComponent("###");

using SV = SpecimenValues;

// X, Y or Z; empty where there are no tristimulus values. Read once
// HasTristimulusValues has computed them.
template <class Out>
typename Out::Result Tristimulus(const Specimen& s, double SpecimenFields::*value, const NumberMask& mask)
{
    return HasTristimulusValues(s) ? Out::Number(s.*value, mask) : Out::Empty();
}

// A colour-space value: shown under the relative-emissive rule, else empty.
// Each value is computed only where it is shown.
template <class Out>
typename Out::Result Relative(const Specimen& s, const CollectionViewSettings& view, double SV::*value,
                              const NumberMask& mask)
{
    double v = 0;
    return ShowsRelativeValues(s.Type, view.RelCalculate) && s.TristimulusValueOf(value, v) ? Out::Number(v, mask)
                                                                                           : Out::Empty();
}

template <class Out>
typename Out::Result ColumnComponent(const Specimen& s, uint8_t Color::*component)
{
    if (!HasTristimulusValues(s))
        return Out::Empty();
    if constexpr (std::is_same_v<Out, Keys>) {
        // The clipped marker follows the digits: it reads back as nothing.
        return Out::Number(static_cast<double>(s.DisplayColor().*component), kComponent);
    } else {
        s.CompleteDisplayColor();
        std::string text = kComponent.Format(static_cast<double>(s.SpecColor.*component));
        if (s.RGBClipped)
            text += kClippedMarker;
        return text;
    }
}

// A quantity built on the chromaticity; empty where the spectrum has none.
template <class Out>
typename Out::Result Chromatic(const Specimen& s, double SV::*value, const NumberMask& mask)
{
    return HasChromaticity(s) ? Out::Number(s.ValueOf(value), mask) : Out::Empty();
}

template <class Out>
typename Out::Result RelativeChromatic(const Specimen& s, const CollectionViewSettings& view, double SV::*value,
                                       const NumberMask& mask)
{
    return HasChromaticity(s) ? Relative<Out>(s, view, value, mask) : Out::Empty();
}

// A density of no light (zero or negative weighted sum) is no number.
template <class Out>
typename Out::Result Density(const Specimen& s, bool shown, double SV::*density)
{
    if (!shown || !HasChromaticity(s))
        return Out::Empty();
    const double value = s.ValueOf(density);
    return std::isfinite(value) ? Out::Number(value, kSigned3) : Out::Empty();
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

// The text of one column, or its key: each quantity computed as it is asked for.
template <class Out>
typename Out::Result ColumnValue(ListColumn column, const Specimen& s, const CollectionViewSettings& view)
{
    const bool refl = s.Type == SpectrumType::Reflective;
    const bool trans = s.Type == SpectrumType::Transmissive;
    // The quantities from X on are computed from the spectrum.
    if (column >= ListColumn::X && !HasColourValues(s))
        return Out::Empty();
    switch (column) {
    case ListColumn::None: return std::nullopt;
    case ListColumn::ID2: return Out::Text(s.Id2);
    case ListColumn::ID3: return Out::Text(s.Id3);
    case ListColumn::Material: return Out::Text(s.Material);
    case ListColumn::Manuf: return Out::Text(s.Manufacturer);
    case ListColumn::Model: return Out::Text(s.Model);
    case ListColumn::ProdDate: return Out::Text(s.ProductionDate);
    case ListColumn::SerNum: return Out::Text(s.SerialNumber);
    case ListColumn::Orig: return Out::Text(s.Originator);
    case ListColumn::CreatDate: return Out::Text(s.AcquireDate);
    case ListColumn::Surface: return Out::Text(s.Surface);
    case ListColumn::Instr: return Out::Text(s.Instrument);
    case ListColumn::Type: {
        const char* word = TypeWord(s.Type);
        if (word == nullptr)
            return std::nullopt;
        return Out::Text(word);
    }
    case ListColumn::Geom: return Out::Text(s.Geometry);
    case ListColumn::Aper: return Out::Text(s.Aperture);
    case ListColumn::Filter: return Out::Text(s.Filter);

    case ListColumn::X: return Tristimulus<Out>(s, &SpecimenFields::Xt, kFixed2);
    case ListColumn::Y: return Tristimulus<Out>(s, &SpecimenFields::Yt, kFixed2);
    case ListColumn::Z: return Tristimulus<Out>(s, &SpecimenFields::Zt, kFixed2);
    case ListColumn::xc: return Chromatic<Out>(s, &SV::xc, kFixed5);
    case ListColumn::yc: return Chromatic<Out>(s, &SV::yc, kFixed5);
    case ListColumn::Sum: return Out::Number(s.ValueOf(&SV::SumSpectrum), kFixed2);
    case ListColumn::Lstar: return Relative<Out>(s, view, &SV::Lstar, kFixed2);
    case ListColumn::astar: return Relative<Out>(s, view, &SV::astar, kSigned2);
    case ListColumn::bstar: return Relative<Out>(s, view, &SV::bstar, kSigned2);
    case ListColumn::Cab: return Relative<Out>(s, view, &SV::Cstarab, kFixed2);
    case ListColumn::hab: return Relative<Out>(s, view, &SV::hab, kFixed2);
    case ListColumn::ustar: return RelativeChromatic<Out>(s, view, &SV::ustar, kSigned2);
    case ListColumn::vstar: return RelativeChromatic<Out>(s, view, &SV::vstar, kSigned2);
    case ListColumn::Cuv: return RelativeChromatic<Out>(s, view, &SV::Cstaruv, kFixed2);
    case ListColumn::huv: return RelativeChromatic<Out>(s, view, &SV::huv, kFixed2);
    case ListColumn::s: return RelativeChromatic<Out>(s, view, &SV::suv, kFixed2);

    case ListColumn::CamJ: return RelativeChromatic<Out>(s, view, &SV::JCAM02, kFixed2);
    case ListColumn::CamC: return RelativeChromatic<Out>(s, view, &SV::CCAM02, kFixed2);
    case ListColumn::CamH: return RelativeChromatic<Out>(s, view, &SV::HCAM02, kFixed2);
    case ListColumn::Cama: return RelativeChromatic<Out>(s, view, &SV::aCAM02, kSigned2);
    case ListColumn::Camb: return RelativeChromatic<Out>(s, view, &SV::bCAM02, kSigned2);
    case ListColumn::nm: return Chromatic<Out>(s, &SV::domwave, kSigned1);
    case ListColumn::pe: return Chromatic<Out>(s, &SV::pe, kFixed1);
    case ListColumn::uprime: return RelativeChromatic<Out>(s, view, &SV::uprime, kSigned5);
    case ListColumn::vprime: return RelativeChromatic<Out>(s, view, &SV::vprime, kSigned5);
    case ListColumn::R: return ColumnComponent<Out>(s, &Color::r);
    case ListColumn::G: return ColumnComponent<Out>(s, &Color::g);
    case ListColumn::B: return ColumnComponent<Out>(s, &Color::b);

    // Only reflective and transmissive spectra have an SNI; other types hold 0
    // or a value left from before.
    case ListColumn::SNI: return (refl || trans) ? Out::Number(s.ValueOf(&SV::SNI), kSigned2) : Out::Empty();
    case ListColumn::Photo:
        if (view.LightUnits == 0)
            return Out::Number(s.ValueOf(&SV::Photometric), kFixed1);
        if (view.LightUnits == 1)
            return Out::Number(s.ValueOf(&SV::Radiometric), kFixed3);
        return std::nullopt;
    // Only emissive spectra have a CCT; a temperature not found shows as the
    // value panel shows it, one not computed (no tristimulus values) not at all.
    case ListColumn::CCT:
        if ((s.Type != SpectrumType::Light && s.Type != SpectrumType::Monitor) || !HasTristimulusValues(s))
            return Out::Empty();
        if (const double cct = s.ValueOf(&SV::CCT); cct > 0)
            return Out::Number(cct, kWhole);
        return Out::Text("OOR");
    case ListColumn::V: return Density<Out>(s, refl || trans, &SV::Vdens);
    case ListColumn::ISO1: return Density<Out>(s, refl, &SV::ISO1dens);
    case ListColumn::ISO2: return Density<Out>(s, refl, &SV::ISO2dens);
    case ListColumn::AR: return Density<Out>(s, refl || trans, &SV::AdensR);
    case ListColumn::AG: return Density<Out>(s, refl || trans, &SV::AdensG);
    case ListColumn::AB: return Density<Out>(s, refl || trans, &SV::AdensB);
    case ListColumn::ER: return Density<Out>(s, refl, &SV::EdensR);
    case ListColumn::EG: return Density<Out>(s, refl, &SV::EdensG);
    case ListColumn::EB: return Density<Out>(s, refl, &SV::EdensB);
    case ListColumn::IR: return Density<Out>(s, refl, &SV::IdensR);
    case ListColumn::IG: return Density<Out>(s, refl, &SV::IdensG);
    case ListColumn::IB: return Density<Out>(s, refl, &SV::IdensB);
    case ListColumn::MR: return Density<Out>(s, trans, &SV::MdensR);
    case ListColumn::MG: return Density<Out>(s, trans, &SV::MdensG);
    case ListColumn::MB: return Density<Out>(s, trans, &SV::MdensB);
    case ListColumn::TR: return Density<Out>(s, refl, &SV::TdensR);
    case ListColumn::TG: return Density<Out>(s, refl, &SV::TdensG);
    case ListColumn::TB: return Density<Out>(s, refl, &SV::TdensB);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> ListColumnText(ListColumn column, const Specimen& s,
                                          const CollectionViewSettings& view)
{
    return ColumnValue<Texts>(column, s, view);
}

std::optional<double> ListColumnKey(ListColumn column, const Specimen& s, const CollectionViewSettings& view)
{
    return ColumnValue<Keys>(column, s, view);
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
            texts[i] = ColumnValue<Texts>(columns[i], specimen, view);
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
