#pragma once
// A collection that loses in a save everything each document version can
// lose: every text of every specimen past a field's 255 bytes, first
// identifiers of 300 bytes, a collection note too long for a field, and the
// types and wavelength steps that version 2 cannot keep.
#include "specimen/Specimen.h"

#include <memory>
#include <string>
#include <vector>

namespace everyloss {

inline std::vector<SpecimenTextField Specimen::*> Texts()
{
    return {&Specimen::Id1,          &Specimen::Id2,          &Specimen::Id3,         &Specimen::Material,
            &Specimen::Manufacturer, &Specimen::Model,        &Specimen::SerialNumber, &Specimen::ProductionDate,
            &Specimen::Surface,      &Specimen::Originator,   &Specimen::AcquireDate, &Specimen::Note,
            &Specimen::Instrument,   &Specimen::InstrSerNum,  &Specimen::Filter,      &Specimen::Geometry,
            &Specimen::Aperture,     &Specimen::Reference,    &Specimen::InstrIlluminant, &Specimen::Backing,
            &Specimen::AcquireNote};
}

// Reflective at 10 nm, emissive-monitor, a type outside 0 to 4, then steps
// of 5 nm (taken onto 10 nm by version 2) and 7 nm (which it cannot take).
inline std::vector<std::shared_ptr<Specimen>> Specimens()
{
    const struct {
        int64_t type, inc;
    } kinds[] = {{3, 10}, {3, 10}, {1, 10}, {9, 10}, {3, 5}, {3, 7}};
    std::vector<std::shared_ptr<Specimen>> all;
    for (std::size_t i = 0; i < std::size(kinds); ++i) {
        auto s = std::make_shared<Specimen>();
        for (auto text : Texts())
            (*s).*text = std::string(300, static_cast<char>('A' + i));
        s->Type = kinds[i].type;
        s->NMeasurements = 1;
        s->DataStart = 400;
        s->DataInc = kinds[i].inc;
        s->NumData = 11;
        s->DataEnd = 400 + 10 * kinds[i].inc;
        for (std::size_t k = 0; k < 11; ++k)
            s->DataOriginal[k] = 0.5;
        all.push_back(s);
    }
    return all;
}

inline std::string Description() { return std::string(300, 'd'); }

// How many lines a save of each version gives: the texts it keeps, the
// collection note, and the values it cannot keep at all.
inline std::size_t Kinds(int version)
{
    switch (version) {
    case 50: return 21 + 1;  // every text cut
    case 32: return 20 + 1 + 1;  // no instrument serial number
    default: return 18 + 1 + 3 + 2 + 2;  // no model, serial number, aperture; two types, two steps
    }
}

} // namespace everyloss
