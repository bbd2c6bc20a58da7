/*
 * Lays out, at compile time, which fields a document record holds and in what order, with one
 * array for each layout. Versions 2 to 51 share one master table whose entries carry a mask of
 * layouts; FieldsIn filters it into an array per layout, while version 1 has a table of its own.
 * Readers walk these arrays front to back and take each field's bytes where the last one ended, so
 * a changed order, kind or mask shifts everything read after it.
 */
#pragma once
// The fields of every version's records as one table, known when the reader
// and the writers are compiled, so that each version's walk over its fields
// can be laid out as its own code.
#include "collection/CollectionRecords.h"

#include <array>
#include <cstddef>

namespace CollectionFormat {

// Masks of the layouts from a given one on, tested bit by bit in FieldsIn. Version 1 is in none of
// them.
inline constexpr unsigned kFrom2 = kLayoutV2 | kLayoutV3 | kLayoutV31 | kLayoutV32 | kLayoutV50;
// Complements kLayoutV2 within kFrom2: the spectrum type stands twice in the master table, as a
// code for version 2 and as a plain number under this mask, so each layout gets exactly one of the
// two.
inline constexpr unsigned kFrom3 = kFrom2 & ~kLayoutV2;
inline constexpr unsigned kFrom31 = kLayoutV31 | kLayoutV32 | kLayoutV50;
inline constexpr unsigned kFrom32 = kLayoutV32 | kLayoutV50;

// Without a mask the field belongs to every layout but version 1's, so entries of the version 1
// table must pass theirs.
constexpr RecordField TextField(SpecimenTextField SpecimenTexts::* field, const char* name, unsigned layouts = kFrom2)
{
    return {FieldKind::Text, field, nullptr, name, layouts};
}

constexpr RecordField Int16Field(int64_t SpecimenFields::* field, const char* name, unsigned layouts = kFrom2)
{
    return {FieldKind::Int16, nullptr, field, name, layouts};
}

// For fields whose stored form needs its own handling. The member that receives the result is
// given as text or as number, the other null: a filter code sets a text, a type code a number, and
// spare text has neither because it is read and dropped.
constexpr RecordField CodeField(FieldKind kind, SpecimenTextField SpecimenTexts::* text,
                                int64_t SpecimenFields::* number, const char* name, unsigned layouts)
{
    return {kind, text, number, name, layouts};
}

// The records of versions 2 to 51: one order, each version holding some of
// the fields. The names are those a save's losses lines give them.
inline constexpr RecordField kFields[] = {
    TextField(&Specimen::Id1, "first identifier"),
    TextField(&Specimen::Id2, "second identifier"),
    TextField(&Specimen::Id3, "third identifier"),
    TextField(&Specimen::Material, "material"),
    TextField(&Specimen::Manufacturer, "manufacturer"),
    TextField(&Specimen::Model, "model", kFrom31),
    TextField(&Specimen::SerialNumber, "serial number"),
    TextField(&Specimen::ProductionDate, "production date"),
    TextField(&Specimen::Surface, "surface"),
    TextField(&Specimen::Originator, "originator"),
    TextField(&Specimen::AcquireDate, "acquisition date"),
    CodeField(FieldKind::SpareText, nullptr, nullptr, "spare text", kLayoutV2),
    TextField(&Specimen::Note, "note"),
    TextField(&Specimen::Instrument, "instrument"),
    TextField(&Specimen::InstrSerNum, "instrument serial number", kLayoutV50),
    CodeField(FieldKind::TypeCodeV2, nullptr, &Specimen::Type, "spectrum type", kLayoutV2),
    Int16Field(&Specimen::Type, "spectrum type", kFrom3),
    TextField(&Specimen::Filter, "filter"),
    TextField(&Specimen::Geometry, "geometry"),
    TextField(&Specimen::Aperture, "aperture", kFrom32),
    TextField(&Specimen::Reference, "reference"),
    TextField(&Specimen::InstrIlluminant, "instrument illuminant"),
    TextField(&Specimen::Backing, "backing"),
    Int16Field(&Specimen::NMeasurements, "number of readings"),
    TextField(&Specimen::AcquireNote, "acquisition note"),
    Int16Field(&Specimen::DataStart, "first wavelength"),
    Int16Field(&Specimen::DataEnd, "last wavelength"),
    Int16Field(&Specimen::DataInc, "wavelength step"),
    Int16Field(&Specimen::NumData, "number of samples"),
};

// Separate because the order differs: the acquisition date comes second here, but after the
// originator in the other table. Its 14 texts and 8 two-byte numbers make an empty record of 14 +
// 16 = 30 bytes.
inline constexpr RecordField kFieldsV1[] = {
    TextField(&Specimen::Id1, "first identifier", kLayoutV1),
    TextField(&Specimen::AcquireDate, "acquisition date", kLayoutV1),
    TextField(&Specimen::Material, "material", kLayoutV1),
    TextField(&Specimen::Surface, "surface", kLayoutV1),
    TextField(&Specimen::Manufacturer, "manufacturer", kLayoutV1),
    TextField(&Specimen::ProductionDate, "production date", kLayoutV1),
    TextField(&Specimen::SerialNumber, "serial number", kLayoutV1),
    TextField(&Specimen::Originator, "originator", kLayoutV1),
    TextField(&Specimen::Note, "note", kLayoutV1),
    TextField(&Specimen::Instrument, "instrument", kLayoutV1),
    CodeField(FieldKind::TypeCodeV1, nullptr, &Specimen::Type, "spectrum type", kLayoutV1),
    CodeField(FieldKind::FilterCodeV1, &Specimen::Filter, nullptr, "filter", kLayoutV1),
    CodeField(FieldKind::GeometryCodeV1, &Specimen::Geometry, nullptr, "geometry", kLayoutV1),
    TextField(&Specimen::Reference, "reference", kLayoutV1),
    TextField(&Specimen::InstrIlluminant, "instrument illuminant", kLayoutV1),
    TextField(&Specimen::Backing, "backing", kLayoutV1),
    TextField(&Specimen::AcquireNote, "acquisition note", kLayoutV1),
    Int16Field(&Specimen::NMeasurements, "number of readings", kLayoutV1),
    Int16Field(&Specimen::DataStart, "first wavelength", kLayoutV1),
    Int16Field(&Specimen::DataEnd, "last wavelength", kLayoutV1),
    Int16Field(&Specimen::DataInc, "wavelength step", kLayoutV1),
    Int16Field(&Specimen::NumData, "number of samples", kLayoutV1),
};

// One layout's fields, picked out of the table once, at compile time.
template <unsigned Layout>
constexpr std::size_t CountIn()
{
    std::size_t n = 0;
    for (const RecordField& f : kFields)
        n += (f.Layouts & Layout) != 0;
    return n;
}

// Keeps the table's order. The array's size comes from CountIn, so both must apply the same mask
// test: with fewer slots than matches the constant evaluation would fail, with more the tail would
// hold blank fields.
template <unsigned Layout>
constexpr std::array<RecordField, CountIn<Layout>()> FieldsIn()
{
    std::array<RecordField, CountIn<Layout>()> fields{};
    std::size_t i = 0;
    for (const RecordField& f : kFields)
        if (f.Layouts & Layout)
            fields[i++] = f;
    return fields;
}

// Named objects, as the record readers take them by reference as template arguments. A field's
// index here is also its text slot while reading, and differs by layout: index 5 is the serial
// number for version 3 but the model for 31.
inline constexpr auto kFieldsV2 = FieldsIn<kLayoutV2>();
inline constexpr auto kFieldsV3 = FieldsIn<kLayoutV3>();
inline constexpr auto kFieldsV31 = FieldsIn<kLayoutV31>();
inline constexpr auto kFieldsV32 = FieldsIn<kLayoutV32>();
// Serves versions 5, 50 and 51 alike, which LayoutOf maps to one layout.
inline constexpr auto kFieldsV50 = FieldsIn<kLayoutV50>();

} // namespace CollectionFormat
