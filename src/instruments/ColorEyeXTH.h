#pragma once
// The serial command language of the ColorEye XTH: version check, reset, white
// and black calibration, measuring on demand and the instrument's own trigger,
// with replies of 40 values from 360 to 750 nm for SCI and SCE.
#include "common/SerialTransport.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace ColorEyeXTH {

inline std::unique_ptr<SerialTransport> SerConXTH;
// How its messages name the instrument.
inline constexpr const char* kInstrument = "ColorEye XTH";
inline std::vector<double> xthdatasci = std::vector<double>(41); // element i at 360 + 10 i nm
inline std::vector<double> xthdatasce = std::vector<double>(41);
inline bool xthdataavailable = false;
inline bool xthtriggered = false;
inline std::string xthbuf;

// Ticks a calibration or measurement reply, and a trigger reply once begun, may take.
constexpr int64_t kReplyLimit = 20 * 60;
// A two-set reply is well under 2 KB.
constexpr std::size_t kMaxReply = 16 * 1024;

// The trimmed reply to the reset, empty when the port or the version check failed.
std::string ColorEyeXTH_Initialize(int64_t port);
void ColorEyeXTH_Disconnect();
bool ColorEyeXTH_CalibrateW();
bool ColorEyeXTH_CalibrateB();
// Arms the instrument for one reading, its reply to be gathered into an emptied xthbuf.
void ColorEyeXTH_Trigger(int64_t condition);
std::string ColorEyeXTH_Reset();
// Throws SerialReplyError when the reply does not complete in time or cannot be read.
void ColorEyeXTH_Measure(int64_t condition);
// Parses xthbuf as ParseReply does and returns the values it found.
int64_t ColorEyeXTH_GetTriggerData(int64_t condition);

// One timer tick of a trigger cycle: appends what has arrived to xthbuf; true
// (and xthtriggered cleared) once it ends with ">". Throws SerialReplyError,
// with xthbuf emptied and xthtriggered cleared, when a begun reply outgrows
// its bound or stalls past the limit.
bool ColorEyeXTH_CollectTrigger();

// The values a reply for a condition code carries: 40 a set; 0 for a code
// that is no condition.
int64_t ValuesExpected(int64_t condition);
// Reads the sets of a reply for a condition code and returns how many values
// it found, each set counted up to its first missing or unreadable value.
// The arrays change only when all ValuesExpected values were found.
int64_t ParseReply(const std::string& reply, int64_t condition);

} // namespace ColorEyeXTH
