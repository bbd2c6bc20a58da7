#pragma once
// What each specimen acquisition of the measuring windows reads: its
// wavelength grid and the scale of its values, the reflective reading
// condition, the UV-cut rule and what a ColorEye XTH specimen records of its
// condition.
#include "measure/Series.h"

#include <cstdint>
#include <string>
#include <vector>

namespace AcquisitionGrids {

// The readings whose wavelength grid or scale differs.
enum class ReadingKind { FD7Light, FD7Reflective, XTH, eXact, RemoteMYIRO };

// The wavelength grid of an acquisition's readings.
SpectralGrid GridOf(ReadingKind acquisition);
// What a value is divided by before it enters the series (the FD-7's light in mW).
double ValueDivisor(ReadingKind acquisition);

// The condition of a generic reflective reading: 0 M0, 1 M1, 2 M2.
int64_t ReflectiveCondition(const std::string& illuminant, const std::string& filter);

// Whether the two shortest wavelengths of a reflective reading are cut:
// the filter "UV-Cut", or (when testIlluminant) the illuminant "M2".
bool CutsUV(const std::string& illuminant, const std::string& filter, bool testIlluminant);
// Sets values 0 and 1 to 0.
void CutUV(std::vector<double>& reading);

// What a ColorEye XTH specimen of a mode (0 SCI, any other SCE) records:
// the suffix of its identifier (" SCI" / " SCE") and its geometry.
std::string XTHSuffix(int64_t mode);
std::string XTHGeometry(int64_t mode);

} // namespace AcquisitionGrids
