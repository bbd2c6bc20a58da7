#pragma once
// Standard illuminants as the colorimetry reads them; the illuminant table
// must be filled first.
#include "colour/ColorModule.h"

#include <vector>

// Illuminant `code` from 380 to 780 nm at 1 nm.
inline std::vector<double> Illuminant(int code)
{
    const double* row = ColorModule::gcillum.row(code);
    return std::vector<double>(row, row + 401);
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
