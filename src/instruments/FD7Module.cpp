/*
 * Wraps the functions of the FD-7 library and builds the connection, calibration and reading
 * sequences on them. The sequences share the device handle FDDevice and measuringMode, the mode
 * last set successfully. Connect has to succeed before Calibrate or Read. Calibrate leaves the
 * device in the mode of the calibrated type, and Read changes it when the button element asks for
 * the other one. A library function that cannot be found surfaces as FunctionNotFoundError rather
 * than as a status.
 */
#include "instruments/FD7Module.h"

#include "common/Platform.h"
#include "instruments/VendorLibrary.h"
#include "instruments/InstrumentSession.h"

#include <cstring>

namespace FD7Module {
namespace {

template <typename Fn>
Fn FD7Lookup(const char* function)
{
    return VendorFn<Fn>(kLibrary, function);
}

// Widening from unsigned keeps high codes positive: 0xFFFFFFFF becomes 4294967295, not -1.
int64_t Widen(uint32_t status)
{
    return static_cast<int64_t>(status);
}

// Copied with memcpy because the bytes need not be aligned for a 32-bit read; the value is taken
// in the machine's own byte order.
uint32_t Word(const uint8_t* bytes)
{
    uint32_t w = 0;
    std::memcpy(&w, bytes, sizeof w);
    return w;
}

} // namespace

int64_t FD_OpenDevice(void*& handle)
{
    auto fn = FD7Lookup<uint32_t (*)(void**)>("DIEnumDevice");
    void* cell = nullptr;
    const uint32_t status = fn(&cell);
    // The caller's handle is replaced only when the library supplied one.
    if (cell)
        handle = cell;
    return Widen(status);
}

int64_t FD_CloseDevice(void*& handle)
{
    auto fn = FD7Lookup<uint32_t (*)(void**)>("DICloseDevice");
    const uint32_t status = fn(&handle);
    handle = nullptr;
    return Widen(status);
}

int64_t FD_GetDevInfo(void* handle, uint8_t* record)
{
    return Widen(FD7Lookup<uint32_t (*)(void*, uint8_t*)>("DIGetDevInfo")(handle, record));
}

int64_t FD_SetProperty(void* handle, int64_t id, int64_t& value)
{
    return Widen(FD7Lookup<uint32_t (*)(void*, int64_t, int64_t*)>("DISetProperty")(handle, id, &value));
}

int64_t FD_GetProperty(void* handle, int64_t id, int64_t& value)
{
    return Widen(FD7Lookup<uint32_t (*)(void*, int64_t, int64_t*)>("DIGetProperty")(handle, id, &value));
}

int64_t FD_GetButtonStatus(void* handle, std::array<int64_t, 4>& words)
{
    auto fn = FD7Lookup<uint32_t (*)(void*, uint8_t*)>("DIGetButtonStatus");
    // Starts at zero, so words the library does not write read as not pressed. Bytes 4 to 7 become
    // words[1], the element Calibrate waits on.
    uint8_t buffer[16] = {};
    const uint32_t status = fn(handle, buffer);
    for (std::size_t k = 0; k < 4; ++k)
        words[k] = Word(buffer + 4 * k);
    return Widen(status);
}

int64_t FD_DoCalibration(void* handle, int64_t mode)
{
    return Widen(FD7Lookup<uint32_t (*)(void*, int64_t)>("DIDoCalibration")(handle, mode));
}

int64_t FD_DoMeasurement(void* handle)
{
    return Widen(FD7Lookup<uint32_t (*)(void*)>("DIDoMeasurement")(handle));
}

int64_t FD_GetSpectrum(void* handle, int64_t kind, std::vector<double>& values, int64_t count)
{
    auto fn = FD7Lookup<uint32_t (*)(void*, int64_t, float*, int64_t)>("DIGetSpectrum");
    // Checked before the library is called, as it writes `count` floats through a bare pointer and
    // the results are then copied into `values` without a further check.
    if (count < 0 || static_cast<std::size_t>(count) > values.size())
        throw std::out_of_range("spectrum array shorter than the count asked for");
    std::vector<float> buffer(static_cast<std::size_t>(count), 0.0f);
    const uint32_t status = fn(handle, kind, buffer.data(), count);
    if (status != 0)
        return Widen(status);
    for (int64_t i = 0; i < count; ++i)
        values[i] = static_cast<double>(buffer[i]);
    return 0;
}

namespace {

// The steps after the device opened; each failure closes it.
bool ConnectOpened(InstrumentSession& session, std::string& message)
{
    int64_t remote = 1;
    FD_SetProperty(FDDevice, kPropertyRemote, remote);
    // Only a read-back of 1 shows remote mode: a read that succeeds with
    // another value, or writes nothing, is a failure too.
    remote = 0;
    FD_GetProperty(FDDevice, kPropertyRemote, remote);
    if (remote != 1) {
        FD_CloseDevice(FDDevice);
        message = "FD-7 problem setting remote mode";
        return false;
    }
    uint8_t info[kDevInfoSize] = {};
    if (FD_GetDevInfo(FDDevice, info) != 0) {
        FD_CloseDevice(FDDevice);
        message = "FD-7 problem getting the serial number";
        return false;
    }
    // The serial number is the word at byte 8 of the record. It reaches the session only after the
    // word at byte 100 has proved to be 100, so a refused device leaves the session's number as it
    // was.
    const std::string serial = std::to_string(Word(info + 8));
    if (Word(info + 100) != 100) {
        FD_CloseDevice(FDDevice);
        message = "No FD-7 instrument was found";
        return false;
    }
    session.InstrumentSerialNumber = serial;
    message.clear();
    return true;
}

} // namespace

bool Connect(InstrumentSession& session, std::string& message)
{
    // Nothing is known of the mode of a newly opened device, so the first Read sets it unless a
    // calibration has done so.
    measuringMode = -1;
    const int64_t opened = FD_OpenDevice(FDDevice);
    // An error status ends the connection here only when there is no handle; with one, the checks
    // in ConnectOpened decide.
    if (opened != 0 && !FDDevice) {
        FD_CloseDevice(FDDevice);
        message = "FD-7 open device error";
        return false;
    }
    try {
        return ConnectOpened(session, message);
    } catch (const FunctionNotFoundError&) {
        // A missing function fails the connection like any other step: the
        // device is not left open in remote mode, nor its handle kept.
        try {
            // The close function may be the missing one. Its exception is swallowed here so that
            // the first one is passed on below.
            FD_CloseDevice(FDDevice);
        } catch (const FunctionNotFoundError&) {
        }
        FDDevice = nullptr;
        throw;
    }
}

void Disconnect()
{
    measuringMode = -1;
    int64_t remote = 0;
    // Remote mode is left before closing, because FD_CloseDevice clears the handle this call
    // needs.
    FD_SetProperty(FDDevice, kPropertyRemote, remote);
    FD_CloseDevice(FDDevice);
}

bool ConditionValue(const std::string& choice, int64_t& value)
{
    if (choice == "M0 (Illum. A)")
        value = 0;
    else if (choice == "M1 (D50)")
        value = 2;
    else if (choice == "M2 (UV Cut)")
        value = 160;
    else
        return false;
    return true;
}

bool Calibrate(bool reflective, int64_t condition, const std::function<void()>& calibrating, std::string& message)
{
    // Comes before the callback, so the window does not announce a calibration whose condition was
    // refused.
    if (reflective && FD_SetProperty(FDDevice, kPropertyCondition, condition) != 0) {
        message = "Unable to set the measurement condition.";
        return false;
    }
    if (calibrating)
        calibrating();
    Platform& p = platform();
    const int64_t start = p.Ticks();
    for (;;) {
        std::array<int64_t, 4> words{};
        // A failing status call would never report the button: waiting on is pointless.
        if (const int64_t status = FD_GetButtonStatus(FDDevice, words)) {
            message = "The FD-7 did not report its button (error " + std::to_string(status) + "). Calibration cancelled.";
            return false;
        }
        // Tested before the time limit, so a press seen in the last poll still counts. With 6
        // ticks between polls and a limit of 3600, there are at most about 600 polls.
        if (words[1] != 0)
            break;
        if (p.Ticks() - start >= kButtonTimeLimit) {
            message = kButtonTimeoutMessage;
            return false;
        }
        p.WaitTicks(kButtonPollTicks);
    }
    if (const int64_t status = FD_DoCalibration(FDDevice, reflective ? 37 : 7)) {
        message = "Calibration failed with error: " + std::to_string(status);
        return false;
    }
    int64_t mode = reflective ? kReflectiveMode : kAmbientMode;
    // The mode counts as unknown until the call succeeds. If it fails, Read will set the mode
    // itself instead of relying on the old value.
    measuringMode = -1;
    if (FD_SetProperty(FDDevice, kPropertyMeasurementMode, mode) != 0) {
        message = "Calibration failed setting the measurement mode.";
        return false;
    }
    measuringMode = mode;
    message.clear();
    return true;
}

// Returns 0 both for a good reading and for no press, so `pressed` must be checked before `values`
// is used. A triggerElement outside 0 to 3 throws std::out_of_range.
int64_t Read(int64_t triggerElement, int64_t count, std::vector<double>& values, bool& pressed)
{
    std::array<int64_t, 4> words{};
    FD_GetButtonStatus(FDDevice, words);
    pressed = words.at(static_cast<std::size_t>(triggerElement)) != 0;
    if (!pressed)
        return 0;
    // A calibration for the other window's type since leaves the other mode.
    int64_t mode = triggerElement == 0 ? kAmbientMode : kReflectiveMode;
    if (mode != measuringMode) {
        // On failure measuringMode keeps the earlier mode, so the next press tries the change
        // again.
        if (const int64_t status = FD_SetProperty(FDDevice, kPropertyMeasurementMode, mode))
            return status;
        measuringMode = mode;
    }
    if (const int64_t status = FD_DoMeasurement(FDDevice))
        return status;
    return FD_GetSpectrum(FDDevice, 0, values, count);
}

} // namespace FD7Module
