#include "formats/MetadataRun.h"

#include "collection/ViewConditions.h"
#include "common/TextCompare.h"

#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The day of an SQL date-and-time: the text before the first blank.
std::string_view Day(std::string_view dateTime)
{
    return dateTime.substr(0, dateTime.find(' '));
}

const Specimen& At(const std::vector<std::shared_ptr<Specimen>>& spec, int64_t index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= spec.size())
        throw std::out_of_range("specimen index " + std::to_string(index) + " is outside the collection");
    const auto& s = spec[static_cast<std::size_t>(index)];
    if (!s)
        throw std::invalid_argument("specimen index " + std::to_string(index) + " holds no specimen");
    return *s;
}

// Equal ignoring case. Texts of a run are mostly the very same, held once
// or equal byte for byte: those are known equal without a letter's case.
bool SameIgnoringCase(const SpecimenTextField& a, const SpecimenTextField& b)
{
    const SharedText& x = a.Get();
    const SharedText& y = b.Get();
    return x == y || EqualsIgnoringCase(x.view(), y.view());
}

} // namespace

bool MetadataChanged(const std::vector<std::shared_ptr<Specimen>>& spec, int64_t previous,
                     int64_t index)
{
    if (previous < 0)
        return true;
    const Specimen& a = At(spec, previous);
    const Specimen& b = At(spec, index);
    static constexpr const SpecimenTextField Specimen::*own[] = {&Specimen::AcquireNote, &Specimen::Note,
                                                                 &Specimen::SerialNumber};
    for (auto field : own)
        if (!SameIgnoringCase(a.*field, b.*field))
            return true;
    if (a.DataEnd != b.DataEnd || a.DataInc != b.DataInc || a.DataStart != b.DataStart || a.Type != b.Type)
        return true;
    if (!EqualsIgnoringCase(Day(a.AcquireDate), Day(b.AcquireDate)))
        return true;
    // Every other text compared lies in the block of repeated texts: one
    // block held by both is equal throughout.
    if (a.RepeatedIdentity() == b.RepeatedIdentity())
        return false;
    static constexpr const SpecimenTextField Specimen::*repeated[] = {
        &Specimen::Aperture,     &Specimen::Backing,        &Specimen::Filter,
        &Specimen::Geometry,     &Specimen::InstrIlluminant, &Specimen::Instrument,
        &Specimen::InstrSerNum,  &Specimen::Manufacturer,   &Specimen::Material,
        &Specimen::Model,        &Specimen::Originator,     &Specimen::ProductionDate,
        &Specimen::Reference,    &Specimen::Surface};
    static_assert(std::size(repeated) == SpecimenTexts::kRepeated);
    for (auto field : repeated)
        if (!SameIgnoringCase(a.*field, b.*field))
            return true;
    return false;
}
