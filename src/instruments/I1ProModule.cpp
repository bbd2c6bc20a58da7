/*
 * Binds the i1Pro library's exported functions to typed calls, mostly through the I1Library
 * helpers that the i1Pro3 wrappers share. Device calls take the caller's handle and pass the
 * library's code back, and the text table here also serves the i1Pro3. The global option has no
 * device argument, so it looks its function up directly, and the reset at quitting is built on it.
 */
#include "instruments/I1ProModule.h"

#include "instruments/I1Library.h"

#include <map>

namespace I1ProModule {

std::string I1GetErrorType(int64_t code)
{
    // Built once, at the first call, and constant afterwards.
    static const std::map<int64_t, std::string> texts = {
        {0, "No error"}, {1, "Exception"}, {2, "Bad buffer"}, {10, "Invalid argument"},
        {11, "Device not open"}, {12, "Device not connected"}, {13, "Device not calibrated"},
        {14, "No data available"}, {15, "No measure mode set"}, {16, "Invalid result filter"},
        {17, "No reference chart line"}, {18, "No substrate white"}, {51, "Device already in use"},
        {52, "Device communication error"}, {53, "USB power problem"}, {54, "Not on white tile"},
        {60, "Strip recognition error"}, {61, "Chart correlation failed"}, {62, "Insufficient movement"},
        {63, "Excessive movement"}, {64, "Early scan start"}, {65, "User timeout"},
        {66, "Incomplete scan"}, {67, "Device not moved"}, {71, "Device corrupt"},
        {72, "Wavelength shift"}, {1000, "Button is pressed"}, {1001, "Button not pressed"}};
    // A lookup with find leaves unknown codes visible as an empty text: 54 gives "Not on white
    // tile", while 55 gives "".
    auto it = texts.find(code);
    return it == texts.end() ? std::string() : it->second;
}

bool I1ButtonPressed(void* device)
{
    // The pressed button is reported as code 1000, not as 0 or 1. Code 1001 and all error codes
    // read as not pressed.
    return I1Library::DeviceCall(kLibrary, "I1_GetButtonStatusD", device) == 1000;
}

int64_t I1GetNumberOfAvailableSamples(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1_GetNumberOfAvailableSamples", device);
}

int64_t I1Calibrate(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1_Calibrate", device);
}

int64_t I1TriggerMeasurement(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1_TriggerMeasurement", device);
}

int64_t I1GetSpectrum(void* device, std::vector<double>& spectrum, int64_t index)
{
    return I1Library::GetSpectrum(kLibrary, "I1_GetSpectrum", device, spectrum, index);
}

int64_t I1SetOption(void* device, const std::string& key, const std::string& value)
{
    return I1Library::SetOption(kLibrary, "I1_SetOption", device, key, value);
}

int64_t I1GetOption(void* device, const std::string& key, std::string& value, int64_t& length)
{
    return I1Library::GetOption(kLibrary, "I1_GetOption", device, key, value, length);
}

int64_t I1GetDevices(std::array<void*, 9>& list, int64_t& count)
{
    // The count is a 64-bit signed integer here, unlike the 32-bit one of the i1Pro3 call.
    return I1Library::GetDevices<int64_t, int64_t>(kLibrary, "I1_GetDevices", list, count);
}

int64_t I1OpenDevice(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1_OpenDevice", device);
}

int64_t I1CloseDevice(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1_CloseDevice", device);
}

int64_t I1SetGlobalOption(const std::string& key, const std::string& value)
{
    // The lookup can throw FunctionNotFoundError, which ResetOptions relies on. The strings behind
    // both pointers belong to the caller and outlive the call.
    auto fn = VendorFn<int64_t (*)(const char*, const char*)>(kLibrary, "I1_SetGlobalOption");
    return fn(key.c_str(), value.c_str());
}

std::string ResetOptions()
{
    try {
        I1SetGlobalOption("Reset", "All");
    } catch (const FunctionNotFoundError& e) {
        // The same exception type covers both cases, so this flag tells them apart: a missing
        // library falls through to the empty result, a missing function returns its message.
        if (!e.LibraryMissing)
            return e.what();
    }
    return {};
}

} // namespace I1ProModule
