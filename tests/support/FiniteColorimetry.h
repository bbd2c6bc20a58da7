#pragma once
// The derived values of a specimen that are not finite numbers, by name.
#include "specimen/Specimen.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

inline std::vector<std::string> NonFiniteColorimetry(const Specimen& s)
{
    const std::pair<const char*, double> values[] = {
        {"Xt", s.Xt}, {"Yt", s.Yt}, {"Zt", s.Zt}, {"xc", s.xc}, {"yc", s.yc},
        {"uprime", s.uprime}, {"vprime", s.vprime}, {"Lstar", s.Lstar}, {"astar", s.astar},
        {"bstar", s.bstar}, {"Cstarab", s.Cstarab}, {"hab", s.hab}, {"ustar", s.ustar},
        {"vstar", s.vstar}, {"Cstaruv", s.Cstaruv}, {"huv", s.huv}, {"suv", s.suv},
        {"JCAM02", s.JCAM02}, {"CCAM02", s.CCAM02}, {"HCAM02", s.HCAM02}, {"aCAM02", s.aCAM02},
        {"bCAM02", s.bCAM02}, {"domwave", s.domwave}, {"pe", s.pe}, {"MdensR", s.MdensR},
        {"TdensB", s.TdensB}, {"Vdens", s.Vdens}, {"ISO1dens", s.ISO1dens}, {"CIEWI", s.CIEWI},
        {"CIETI", s.CIETI}, {"MaxVal", s.MaxVal}, {"SumSpectrum", s.SumSpectrum},
        {"Radiometric", s.Radiometric}, {"Photometric", s.Photometric}, {"CCT", s.CCT}, {"duv", s.duv},
        {"SNI", s.SNI}, {"MaxVal1nm", s.MaxVal1nm}, {"CRI8", s.CRI8}, {"CRI14", s.CRI14}, {"TMRf", s.TMRf},
        {"TMRg", s.TMRg}};
    std::vector<std::string> out;
    for (const auto& [name, v] : values)
        if (!std::isfinite(v))
            out.push_back(name);
    const auto grid = s.Data1nm.Read();
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        if (!std::isfinite(grid[i])) {
            out.push_back("Data1nm");
            break;
        }
    return out;
}
