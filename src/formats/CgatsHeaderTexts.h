#pragma once
// The header keywords the CGATS.17 importers (plain, X-Rite, ColorBurst, and
// SOCS) keep and copy into every specimen read after them.
#include "specimen/Specimen.h"

#include <string>
#include <string_view>

// Held as the specimens' texts, so that every specimen read after them
// shares each.
struct CgatsHeaderTexts {
    SpecimenText Created, Originator, Instrumentation, Geometry, Filter, Polarization, Backing, Manufacturer,
        Material, ProdDate, Serial;
};

// The text a keyword line sets; null for another keyword.
SpecimenText* CgatsHeaderText(CgatsHeaderTexts& texts, std::string_view keyword);

// Copies the texts into a specimen: the instrumentation whole, and the filter
// "Polarizer" whenever a polarization is named.
void CopyCgatsHeaderTexts(const CgatsHeaderTexts& texts, Specimen& s);
