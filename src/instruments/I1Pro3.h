#pragma once
// The i1Pro3 calibrations: a precision calibration of every measurement mode
// the instrument lists (or of its M3 modes), the two transmissive steps and
// the test for the M3 head. i1Pro3_errortype holds the code of the latest
// library call, or of the call that failed.
#include <cstdint>
#include <string>

struct InstrumentSession;

namespace I1Pro3 {

inline int64_t i1Pro3_errortype = 0;

// True only when every option, every listed mode's setting and calibration
// succeeded and at least one mode was calibrated.
bool Calibrate_i1Pro3_AllModes(InstrumentSession& session);
bool Calibrate_i1Pro3_AllM3Modes(InstrumentSession& session);
bool Calibrate_i1Pro3_Transmissive(InstrumentSession& session, std::string& message);
bool IsM3HeadMounted(InstrumentSession& session);
// Four readings of the bare light box become the relative reference; false,
// with nothing written, when a library call failed.
bool Calibrate_i1Pro3_Transmissive2(InstrumentSession& session);

} // namespace I1Pro3
