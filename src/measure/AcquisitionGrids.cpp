#include "measure/AcquisitionGrids.h"

#include "collection/ViewConditions.h"
#include "instruments/eXactModule.h"

namespace AcquisitionGrids {

SpectralGrid GridOf(Acquisition acquisition)
{
    switch (acquisition) {
    case Acquisition::FD7Light: return {360, 730, 5, 75};
    case Acquisition::FD7Reflective: return {380, 730, 10, 36};
    case Acquisition::XTH: return {360, 750, 10, 40};
    case Acquisition::eXact: return {400, 700, 10, eXactModule::kSetValues};
    case Acquisition::RemoteMYIRO: return {380, 730, 10, 36};
    }
    return {};
}

double ValueDivisor(Acquisition acquisition)
{
    return acquisition == Acquisition::FD7Light ? 1000.0 : 1.0;
}

int64_t ReflectiveCondition(const std::string& illuminant, const std::string& filter)
{
    if (SameText(illuminant, "M0") || SameText(illuminant, "A")) {
        if (SameText(filter, "D50"))
            return 1;
        if (SameText(filter, "UV-Cut"))
            return 2;
        return 0;
    }
    if (SameText(illuminant, "M1") || SameText(illuminant, "D50"))
        return 1;
    if (SameText(illuminant, "M2") || SameText(illuminant, "UV-Cut"))
        return 2;
    return 0;
}

bool CutsUV(const std::string& illuminant, const std::string& filter, bool testIlluminant)
{
    return SameText(filter, "UV-Cut") || (testIlluminant && SameText(illuminant, "M2"));
}

void CutUV(std::vector<double>& reading)
{
    for (std::size_t k = 0; k < 2 && k < reading.size(); ++k)
        reading[k] = 0.0;
}

std::string XTHSuffix(int64_t mode)
{
    return mode == 0 ? " SCI" : " SCE";
}

std::string XTHGeometry(int64_t mode)
{
    return mode == 0 ? "Sphere-SCI" : "Sphere-SCE";
}

} // namespace AcquisitionGrids
