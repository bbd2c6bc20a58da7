#pragma once
// The FD-7 library (libfxAPI.so): one wrapper per library function, looked up
// at every call, the process's one device handle, and the connection,
// calibration and reading sequences the windows run. Statuses are the
// library's unsigned 32-bit values, 0 for success.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct InstrumentSession;

namespace FD7Module {

inline const std::string kLibrary = "libfxAPI.so";
inline void* FDDevice = nullptr;

constexpr int64_t kPropertyMeasurementMode = 0;
// Values of the measurement mode: reflective, and ambient light.
constexpr int64_t kReflectiveMode = 0;
constexpr int64_t kAmbientMode = 3;
// The mode last set, -1 when none is known.
inline int64_t measuringMode = -1;
constexpr int64_t kPropertyCondition = 4;
constexpr int64_t kPropertyRemote = 8;
constexpr std::size_t kDevInfoSize = 128;
// The calibration waits for the button with a pause between polls and a limit.
constexpr int64_t kButtonPollTicks = 6;
constexpr int64_t kButtonTimeLimit = 60 * 60;
// The message of a calibration whose button was not pressed in time.
inline constexpr const char* kButtonTimeoutMessage =
    "The FD-7 button was not pressed within a minute. Calibration cancelled.";

int64_t FD_OpenDevice(void*& handle);
// Clears the handle once the library has closed it, so no closed handle is used again.
int64_t FD_CloseDevice(void*& handle);
int64_t FD_GetDevInfo(void* handle, uint8_t* record);
int64_t FD_SetProperty(void* handle, int64_t id, int64_t& value);
int64_t FD_GetProperty(void* handle, int64_t id, int64_t& value);
int64_t FD_GetButtonStatus(void* handle, std::array<int64_t, 4>& words);
int64_t FD_DoCalibration(void* handle, int64_t mode);
int64_t FD_DoMeasurement(void* handle);
// On 0 elements 0 to count-1 hold the values; otherwise the array is untouched.
int64_t FD_GetSpectrum(void* handle, int64_t kind, std::vector<double>& values, int64_t count);

// Opens the device, puts it into remote mode and checks it is an FD-7. On
// success the serial number is in session.InstrumentSerialNumber; otherwise
// message holds the failure and the device is closed.
bool Connect(InstrumentSession& session, std::string& message);
void Disconnect();
// The property-4 value of a condition choice ("M0 (Illum. A)" 0, "M1 (D50)"
// 2, "M2 (UV Cut)" 160); false for another choice.
bool ConditionValue(const std::string& choice, int64_t& value);
// Sets the condition (reflective only), calls calibrating(), waits for the
// button (at most a minute, ending early when its status cannot be read),
// calibrates and sets the measurement mode. False with the message.
bool Calibrate(bool reflective, int64_t condition, const std::function<void()>& calibrating, std::string& message);
// One reading when the button's trigger element is set: pressed tells
// whether it was; a non-zero status is a failed measurement. The light
// window's element (0) measures in the ambient mode, the reflective one's (1)
// in the reflective mode: the mode is set first when the device is in the other.
int64_t Read(int64_t triggerElement, int64_t count, std::vector<double>& values, bool& pressed);

} // namespace FD7Module
