#pragma once
// Taking apart what a Photo Research instrument tells about the measurement
// files stored in it: a file's measurement list, one measurement line, and
// the specimen a stored reading becomes.
#include "instruments/PRxxx.h"

#include <cstdint>
#include <span>
#include <memory>
#include <string>
#include <vector>

class Specimen;

namespace PRxxxImport {

// The window title of a stored file: its name up to its first ".mea" (any
// case); a name without one keeps its whole text.
std::string StoredTitle(const std::string& name);

// The measurement lines of a reply to "D412,<name>": false when its status
// line is not "00000" (the file is refused), else the lines after it, without
// their line ends; blank lines are dropped.
bool StoredFileLines(const std::string& reply, std::vector<std::string>& lines);

// One measurement line: the measurement's id (before the first comma, as it
// stands) and its date text (after it, trimmed).
struct MeasurementLine {
    std::string Id;
    std::string DateText;
};
MeasurementLine SplitMeasurementLine(const std::string& line);

// "3-7-2012 14:05:33" (month-day-year time) as "2012-03-07 14:05:33".
std::string StoredAcquireDate(const std::string& dateText);

// Accessories: a lens ("MS...") leaves the type to the user, a cosine
// receptor ("CR...") measures light; any other gives light too.
bool IsLens(const std::string& accessoryName);
bool IsCosineReceptor(const std::string& accessoryName);

// A stored reading as a specimen of `type`: id, date, instrument, grid from
// the reading, values as sent. A lens reading of reflective type gets the
// geometry "45c/0".
std::shared_ptr<Specimen> StoredSpecimen(const PRxxx::Reading& reading, const MeasurementLine& line, int64_t type,
                                         bool lens, const std::string& instrument, const std::string& serial);

// Divides each value by the reference's 1 nm value at the point's wavelength;
// a point whose reference is 0 or below (or not on the grid) gives 0.
void DivideByReference(Specimen& s, std::span<const double> reference1nm);

} // namespace PRxxxImport
