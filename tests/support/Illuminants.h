#pragma once
// Standard illuminants as the colorimetry reads them; the illuminant table
// must be filled first.
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"

#include <vector>

// Illuminant `code` from 380 to 780 nm at 1 nm.
inline std::vector<double> Illuminant(int code)
{
    const double* row = ColorModule::gcillum.row(code);
    return std::vector<double>(row, row + 401);
}

// A light source whose spectrum is `spd` on the 1 nm grid, not yet computed.
inline Specimen LightOnTheGrid(const std::vector<double>& spd)
{
    Specimen s;
    s.Type = 0;
    s.DataStart = 380;
    s.DataEnd = 780;
    s.DataInc = 1;
    s.NumData = 401;
    for (std::size_t k = 0; k < 401 && k < spd.size(); ++k)
        s.DataOriginal[k] = spd[k];
    return s;
}

// CCT and u', v' as the colorimetry pipeline derives them: 2-degree chromaticity.
inline void Describe(const std::vector<double>& spd, double& cct, double& up, double& vp)
{
    double X, Y, Z, x, y;
    ColorModule::SpectrumToXYZIllumAbs(spd, 0, X, Y, Z);
    ColorModule::XYZtoxy(X, Y, Z, x, y);
    ColorModule::xytouv(x, y, up, vp);
    ColorModule::xytoCCT(x, y, cct);
}
