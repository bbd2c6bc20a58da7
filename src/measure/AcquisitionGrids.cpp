/*
 * Answers from its arguments alone which grid, scale, condition and texts belong to a reading; no
 * state is kept, and CutUV alone changes something, the vector passed to it.
 */
#include "measure/AcquisitionGrids.h"

#include "collection/ViewConditions.h"
#include "common/TextCompare.h"
#include "instruments/eXactModule.h"

namespace AcquisitionGrids {

SpectralGrid GridOf(ReadingKind acquisition)
{
    // The last number is the count with both ends included: 360 to 730 nm in steps of 5 is 370 / 5
    // + 1 = 75.
    switch (acquisition) {
    case ReadingKind::FD7Light: return {360, 730, 5, 75};
    case ReadingKind::FD7Reflective: return {380, 730, 10, 36};
    case ReadingKind::XTH: return {360, 750, 10, 40};
    case ReadingKind::eXact: return {400, 700, 10, eXactModule::kSetValues};
    case ReadingKind::RemoteMYIRO: return {380, 730, 10, 36};
    }
    return {};
}

double ValueDivisor(ReadingKind acquisition)
{
    return acquisition == ReadingKind::FD7Light ? 1000.0 : 1.0;
}

// The filter counts only under "M0" or "A": "A" with "UV-Cut" gives 2, but "M1" with "UV-Cut"
// stays 1. Unrecognised texts fall back to 0.
int64_t ReflectiveCondition(const std::string& illuminant, const std::string& filter)
{
    if (EqualsIgnoringCase(illuminant, "M0") || EqualsIgnoringCase(illuminant, "A")) {
        if (EqualsIgnoringCase(filter, "D50"))
            return 1;
        if (EqualsIgnoringCase(filter, "UV-Cut"))
            return 2;
        return 0;
    }
    if (EqualsIgnoringCase(illuminant, "M1") || EqualsIgnoringCase(illuminant, "D50"))
        return 1;
    if (EqualsIgnoringCase(illuminant, "M2") || EqualsIgnoringCase(illuminant, "UV-Cut"))
        return 2;
    return 0;
}

bool CutsUV(const std::string& illuminant, const std::string& filter, bool testIlluminant)
{
    return EqualsIgnoringCase(filter, "UV-Cut") || (testIlluminant && EqualsIgnoringCase(illuminant, "M2"));
}

void CutUV(std::vector<double>& reading)
{
    // Works by position, not wavelength, and the size test keeps readings shorter than two values
    // within bounds.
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
