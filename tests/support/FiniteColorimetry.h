/*
 * Checks a specimen's computed numbers and returns the names of those that are NaN or infinite, so
 * a failing test can say which value went wrong. Scalars are tested through a table of name and
 * value pairs, and the 1 nm spectrum is then scanned as a single item.
 */
#pragma once
// The derived values of a specimen that are not finite numbers, by name.
#include "specimen/Specimen.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

// Only reads the specimen and computes nothing, so the colorimetry has to be up to date before the
// call. An empty result means that every value listed here is finite.
inline std::vector<std::string> NonFiniteColorimetry(const Specimen& s)
{
    // The values are copied when the table is built; a field missing from it goes unchecked.
    const std::pair<const char*, double> values[] = {
        {"Xt", s.Xt}, {"Yt", s.Yt}, {"Zt", s.Zt}, {"xc", s.Derived().xc}, {"yc", s.Derived().yc},
        {"uprime", s.Derived().uprime}, {"vprime", s.Derived().vprime}, {"Lstar", s.Derived().Lstar}, {"astar", s.Derived().astar},
        {"bstar", s.Derived().bstar}, {"Cstarab", s.Derived().Cstarab}, {"hab", s.Derived().hab}, {"ustar", s.Derived().ustar},
        {"vstar", s.Derived().vstar}, {"Cstaruv", s.Derived().Cstaruv}, {"huv", s.Derived().huv}, {"suv", s.Derived().suv},
        {"JCAM02", s.Derived().JCAM02}, {"CCAM02", s.Derived().CCAM02}, {"HCAM02", s.Derived().HCAM02}, {"aCAM02", s.Derived().aCAM02},
        {"bCAM02", s.Derived().bCAM02}, {"domwave", s.Derived().domwave}, {"pe", s.Derived().pe}, {"MdensR", s.Derived().MdensR},
        {"TdensB", s.Derived().TdensB}, {"Vdens", s.Derived().Vdens}, {"ISO1dens", s.Derived().ISO1dens}, {"CIEWI", s.Derived().CIEWI},
        {"CIETI", s.Derived().CIETI}, {"MaxVal", s.Derived().MaxVal}, {"SumSpectrum", s.Derived().SumSpectrum},
        {"Radiometric", s.Derived().Radiometric}, {"Photometric", s.Derived().Photometric}, {"CCT", s.Derived().CCT}, {"duv", s.Derived().duv},
        {"SNI", s.Derived().SNI}, {"MaxVal1nm", s.MaxVal1nm}, {"CRI8", s.Derived().CRI8}, {"CRI14", s.Derived().CRI14}, {"TMRf", s.Derived().TMRf},
        {"TMRg", s.Derived().TMRg}};
    std::vector<std::string> out;
    for (const auto& [name, v] : values)
        if (!std::isfinite(v))
            out.push_back(name);
    const auto grid = s.Data1nm.Read();
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        if (!std::isfinite(grid[i])) {
            // One entry stands for the whole grid: the scan stops at the first bad sample, so 401
            // bad samples would still add one name.
            out.push_back("Data1nm");
            break;
        }
    return out;
}
