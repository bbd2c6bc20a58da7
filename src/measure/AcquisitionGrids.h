#pragma once
// What each specimen acquisition of the measuring windows reads: its
// wavelength grid and the scale of its values, the reflective reading
// condition, the UV-cut rule, the ColorEye XTH trigger codes and the eXact
// spectral set of a measurement condition.
#include "measure/Series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AcquisitionGrids {

enum class Acquisition { FD7Light, FD7Reflective, XTH, eXact, RemoteMYIRO };

// The wavelength grid of an acquisition's readings.
SpectralGrid GridOf(Acquisition acquisition);
// What a value is divided by before it enters the series (the FD-7's light in mW).
double ValueDivisor(Acquisition acquisition);

// The condition of a generic reflective reading: 0 M0, 1 M1, 2 M2.
int64_t ReflectiveCondition(const std::string& illuminant, const std::string& filter);

// Whether the two shortest wavelengths of a reflective reading are cut:
// the filter "UV-Cut", or (when testIlluminant) the illuminant "M2".
bool CutsUV(const std::string& illuminant, const std::string& filter, bool testIlluminant);
// Sets values 0 and 1 to 0.
void CutUV(std::vector<double>& reading);

// The ColorEye XTH trigger code of a geometry and aperture; -1 when there is none.
int64_t XTHCode(const std::string& geometry, const std::string& aperture);
// The acquisition modes of a code's reply in filing order: 0 SCI, 1 SCE.
std::vector<int64_t> XTHModes(int64_t code);
// " SCI" / " SCE" and "Sphere-SCI" / "Sphere-SCE"; any mode but 0 is SCE.
std::string XTHSuffix(int64_t mode);
std::string XTHGeometry(int64_t mode);

// What an eXact reading that is ready becomes under a condition.
struct eXactCall {
    enum Kind { None, OneSet, ThreeSets } What = None;
    int64_t Set = -1; // the set of a OneSet reading
};
eXactCall eXactDispatch(const std::string& illuminant, const std::string& filter);

} // namespace AcquisitionGrids
