#pragma once
// The i1Pro calibrations: each puts the library into the measurement mode of
// one specimen type (and for reflective readings the condition reported),
// then calibrates. The mode and index left in the library govern every later
// reading, so each is recorded in the session for the windows of its type.
// Message: empty on success, else the library's error text.
#include <cstdint>
#include <string>

struct InstrumentSession;

namespace I1Pro {

// condition: "M0 (Illum. A)", "M1 (D50)" or "M2 (UV Cut)"; any other text
// calibrates in the mode the library already holds.
bool Calibrate_i1_ReflectanceSpot(InstrumentSession& session, const std::string& revision, const std::string& condition,
                                  std::string& message);
bool Calibrate_i1_DualReflectanceSpot(InstrumentSession& session, std::string& message);
bool Calibrate_i1_AmbientSpot(InstrumentSession& session, std::string& message);
bool Calibrate_i1_EmissiveSpot(InstrumentSession& session, std::string& message);
bool Calibrate_i1_Flash(InstrumentSession& session, std::string& message);
bool Calibrate_i1_Transmissive(InstrumentSession& session, std::string& message);
// Four readings of the bare light box become the relative reference; false,
// with nothing written, when a library call failed.
bool Calibrate_i1_Transmissive2(InstrumentSession& session);

// Before a reading in the window of a spectrum type (0 light, 1 monitor,
// 3 reflective, 4 transmissive): when a calibration for another type has
// since left the library in another mode, the mode of that type's last
// calibration is set again. Nothing is set for a type not calibrated since
// the connection, which reads in whatever mode the library holds. Only the
// reflective calibrations and readings set the result index, so it needs no
// setting back. 0, or the library's code for the refused mode.
int64_t EnterModeFor(InstrumentSession& session, int64_t spectrumType);
// No mode known: at connection and disconnection.
void ForgetModes(InstrumentSession& session);

} // namespace I1Pro
