#pragma once
// The i1Pro calibrations: each puts the library into the measurement mode of
// one specimen type (and for reflective readings the condition reported),
// then calibrates. The mode and index left in the library govern every later
// reading. Message: empty on success, else the library's error text.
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

} // namespace I1Pro
