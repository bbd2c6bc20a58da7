/*
 * Finds which header text a CGATS keyword sets and later stamps the gathered texts onto a
 * specimen. The lookup returns a pointer into the caller's own struct, so the caller stores the
 * value there and the copy reads it back from the same struct.
 */
#include "formats/CgatsHeaderTexts.h"

#include "formats/LineTokenizer.h"

#include <utility>

SpecimenText* CgatsHeaderText(CgatsHeaderTexts& texts, std::string_view keyword)
{
    using T = CgatsHeaderTexts;
    // Pointers to members let one static table serve whichever struct is passed in.
    static const std::pair<const char*, SpecimenText T::*> slots[] = {
        {"SAMPLE_BACKING", &T::Backing},   {"CREATED", &T::Created},
        {"ORIGINATOR", &T::Originator},    {"INSTRUMENTATION", &T::Instrumentation},
        {"MEASUREMENT_GEOMETRY", &T::Geometry}, {"FILTER", &T::Filter},
        {"POLARIZATION", &T::Polarization}, {"MANUFACTURER", &T::Manufacturer},
        {"MATERIAL", &T::Material},         {"PROD_DATE", &T::ProdDate},
        {"SERIAL", &T::Serial}};
    for (const auto& [name, member] : slots)
        if (SameKeyword(keyword, name))
            return &(texts.*member);
    return nullptr;
}

void CopyCgatsHeaderTexts(const CgatsHeaderTexts& texts, Specimen& s)
{
    // Assignments are unconditional: a keyword that was not read blanks the specimen's field.
    s.AcquireDate = texts.Created;
    s.Originator = texts.Originator;
    s.Instrument = texts.Instrumentation;
    s.Geometry = texts.Geometry;
    if (texts.Polarization.empty())
        s.Filter = texts.Filter;
    else
        s.Filter = "Polarizer";
    s.Backing = texts.Backing;
    s.Manufacturer = texts.Manufacturer;
    s.Material = texts.Material;
    s.ProductionDate = texts.ProdDate;
    s.SerialNumber = texts.Serial;
}
