#pragma once
// The command language of the Spectrolino and the SpectroScan: one command
// line, a fixed wait, then the answer that belongs to the command.
#include "common/SerialTransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct InstrumentSession;

namespace Spectrolino {

inline std::unique_ptr<SerialTransport> SerConLino;
// How its messages name the instrument.
inline constexpr const char* kInstrument = "Spectrolino";

// Ticks an answer that has not begun, or is still arriving, may take after
// the command's fixed wait.
constexpr int64_t kAnswerLimit = 3 * 60;

// 9600 when the instrument answered, 0 when it answered wrongly, -1 when the port does not open.
int64_t Spectrolino_Initialize(int64_t port);
std::string Spectrolino_GetSerialNumber();
bool Spectrolino_Reset();
bool Spectrolino_SetModeReflective();
bool Spectrolino_SetModeEmissive();
bool Spectrolino_SetModeMeasurementAbs();
// The mode its calibration leaves for a spectrum type: emissive and absolute
// for a monitor or transmissive reading (1, 4), reflective for any other.
// Only an instrument last put in the other mode is sent anything: one in
// that mode already, or in none set since it was connected (its calibration
// sets one), is left as it is. False when it refused.
bool Spectrolino_SetModeFor(int64_t spectrumType);
// Whether the instrument was last put in another mode than a reading of that
// spectrum type needs; a mode not set since it was connected is not.
bool Spectrolino_InOtherModeThan(int64_t spectrumType);
bool Spectrolino_SetIlluminantA();
bool Spectrolino_SetIlluminantD65();
bool Spectrolino_MeasureReferenceWhite();
bool Spectrolino_MeasureReferenceDark();
// The filter code (0 to 6 named), -1 when the answer was wrong.
int64_t Spectrolino_GetFilter();
// 1 when a measurement is ready.
int64_t Spectrolino_IsMeasurementAvailable();
// 0 when elements 0 to 35 hold the spectrum (380 to 730 nm at 10 nm); -1
// with the array untouched when the answer is missing or incomplete.
int64_t Spectrolino_GetSpectrum(std::vector<double>& spectrum);
// 1 when the instrument acknowledged the measurement, else 0.
int64_t Spectrolino_TriggerMeasurement();

// The name of a filter code: "" for a code without one.
std::string FilterName(int64_t code);

// Reset, reflective mode, illuminant, white reference, then the dark
// reference and absolute mode or the filter check by the spectrum type. False
// with the failing step's text in `message`.
bool Spectrolino_Calibrate(InstrumentSession& session, std::string& message);
// Four emissive readings of the light box stored as the relative reference.
bool Spectrolino_CalibrateTrans(InstrumentSession& session);

// The answer of a command as the operations check it, from its colon to its
// line end: the first complete answer with `code`, else, with `orAnother`,
// the first complete answer at all; empty when none is complete.
std::string PickAnswer(const std::string& reply, int64_t code, bool orAnother);

} // namespace Spectrolino
