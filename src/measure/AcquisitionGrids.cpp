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

int64_t XTHCode(const std::string& geometry, const std::string& aperture)
{
    static const struct {
        const char* Geometry;
        int64_t At5, At10;
    } table[] = {{"Sphere-SCI", 2, 4}, {"Sphere-SCE", 1, 8}, {"Sphere-SCI+SCE", 3, 12}};
    for (const auto& row : table) {
        if (!SameText(geometry, row.Geometry))
            continue;
        if (SameText(aperture, "5 mm"))
            return row.At5;
        if (SameText(aperture, "10 mm"))
            return row.At10;
    }
    return -1;
}

std::vector<int64_t> XTHModes(int64_t code)
{
    switch (code) {
    case 2:
    case 4: return {0};
    case 1:
    case 8: return {1};
    case 3:
    case 12: return {0, 1};
    default: return {};
    }
}

std::string XTHSuffix(int64_t mode)
{
    return mode == 0 ? " SCI" : " SCE";
}

std::string XTHGeometry(int64_t mode)
{
    return mode == 0 ? "Sphere-SCI" : "Sphere-SCE";
}

eXactCall eXactDispatch(const std::string& illuminant, const std::string& filter)
{
    const std::vector<int64_t> sets = eXactModule::SetsToRead(illuminant, filter);
    if (sets.size() == 1)
        return {eXactCall::OneSet, sets.front()};
    if (sets.size() == 3)
        return {eXactCall::ThreeSets, -1};
    return {};
}

} // namespace AcquisitionGrids
