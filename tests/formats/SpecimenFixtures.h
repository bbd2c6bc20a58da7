#pragma once
// Specimens for the export and import tests: a spectrum given as a function
// of the wavelength, sampled on its own grid and computed under D65 and the
// 2-degree observer, so its 1 nm spectrum is filled as in a collection.
#include "collection/CollectionDocument.h"
#include "specimen/Specimen.h"
#include "support/Illuminants.h"
#include "support/Tables.h"
#include "support/TextLines.h"

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

inline CollectionConditions D65Conditions()
{
    FillTables();
    CollectionConditions c;
    c.illuminantindex = 4;
    c.CurrentIlluminant = Illuminant(4);
    return c;
}

inline std::shared_ptr<Specimen> MakeSpectrum(const std::string& id, int64_t type, int64_t start, int64_t end,
                                              int64_t inc, const std::function<double(int64_t)>& value)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = id;
    s->Type = type;
    s->DataStart = start;
    s->DataEnd = end;
    s->DataInc = inc;
    s->NumData = (end - start) / inc + 1;
    for (int64_t k = 0; k < s->NumData; ++k)
        s->DataOriginal[static_cast<std::size_t>(k)] = value(start + k * inc);
    const CollectionConditions c = D65Conditions();
    s->ComputeColorimetry(c.observerindex, c.CurrentIlluminant, false, nullptr, false, nullptr, c.LuminanceAmbient,
                          c.Ccoef, c.ChromInductFactor, c.DegreeOfAdapt, c.matXYZtoRGB, c.minvgamma, c.compand);
    return s;
}

// A smooth reflectance with a little structure: 0.05 at 380 nm rising to 0.9.
inline double Ramp(int64_t nm) { return 0.05 + 0.85 * static_cast<double>(nm - 380) / 400.0; }

inline std::vector<const Specimen*> Pointers(const std::vector<std::shared_ptr<Specimen>>& v)
{
    std::vector<const Specimen*> out;
    for (const auto& s : v)
        out.push_back(s.get());
    return out;
}

