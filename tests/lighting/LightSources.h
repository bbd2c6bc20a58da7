#pragma once
// Light sources for the Lighting tests: a standard illuminant as a measured
// emissive specimen on the 1 nm grid, computed as a collection would.
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"
#include "support/Illuminants.h"
#include "support/Tables.h"

#include <memory>
#include <string>
#include <vector>

inline std::shared_ptr<Specimen> LightFromIlluminant(int code, const std::string& name, int64_t observer = 0)
{
    FillTables();
    auto s = std::make_shared<Specimen>();
    s->Id1 = name;
    s->Type = 0;
    s->DataStart = 380;
    s->DataEnd = 780;
    s->DataInc = 1;
    s->NumData = 401;
    const std::vector<double> spd = Illuminant(code);
    for (int i = 0; i < 401; ++i)
        s->DataOriginal[static_cast<std::size_t>(i)] = spd[static_cast<std::size_t>(i)];
    s->ComputeColorimetry(observer, Illuminant(4), false, nullptr, false, nullptr, 200, 0.69, 1, 1,
                          Array2D<double>(3, 3), 1, 0);
    return s;
}

// A light of the given 1 nm spectrum from 380 nm, computed as above.
inline std::shared_ptr<Specimen> LightOfSpectrum(const std::string& name, const std::vector<double>& spd)
{
    auto s = LightFromIlluminant(0, name);
    s->DataOriginal.Assign(spd);
    s->Data1nmAvailable = false;
    s->ComputeColorimetry(0, Illuminant(4), false, nullptr, false, nullptr, 200, 0.69, 1, 1, Array2D<double>(3, 3), 1, 0);
    return s;
}

// Illuminant A computed as a collection does relative to the empty reference
// (Relative ticked before a reference was dropped): no tristimulus values,
// and so no chromaticity, CCT or colour rendering.
inline std::shared_ptr<Specimen> LightWithoutTristimulusValues()
{
    auto s = LightFromIlluminant(0, "A");
    const Specimen empty;
    s->ComputeColorimetry(0, Illuminant(4), true, &empty, false, nullptr, 200, 0.69, 1, 1, Array2D<double>(3, 3), 1, 0);
    return s;
}
