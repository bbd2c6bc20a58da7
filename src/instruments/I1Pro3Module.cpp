/*
 * Binds each i1Pro3 library function by its exported name and hands the call to the shared
 * I1Library helpers, which take the library name as their first argument. The wrappers keep no
 * state: the caller supplies the device handle and receives the library's code unchanged, except
 * for the button test, which turns it into a bool.
 */
#include "instruments/I1Pro3Module.h"

#include "instruments/I1Library.h"
#include "instruments/I1ProModule.h"


namespace I1Pro3Module {

// Code 9 has no entry in the i1Pro table and would give an empty text there, so it is answered
// first. Other codes unknown to that table still give an empty string.
std::string I1Pro3GetErrorType(int64_t code)
{
    // The i1Pro table with one code more.
    return code == 9 ? "Invalid device handle" : I1ProModule::I1GetErrorType(code);
}

bool I1Pro3ButtonPressed(void* device)
{
    // 1000 is the "Button is pressed" code in the shared table. Any other result, an error code
    // included, counts as not pressed.
    return I1Library::DeviceCall(kLibrary, "I1PRO3_GetButtonStatusD", device) == 1000;
}

int64_t I1Pro3GetNumberOfAvailableSamples(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1PRO3_GetNumberOfAvailableSamples", device);
}

int64_t I1Pro3Calibrate(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1PRO3_Calibrate", device);
}

int64_t I1Pro3TriggerMeasurement(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1PRO3_TriggerMeasurement", device);
}

int64_t I1Pro3GetSpectrum(void* device, std::vector<double>& spectrum, int64_t index)
{
    return I1Library::GetSpectrum(kLibrary, "I1PRO3_GetSpectrum", device, spectrum, index);
}

int64_t I1Pro3SetOption(void* device, const std::string& key, const std::string& value)
{
    return I1Library::SetOption(kLibrary, "I1PRO3_SetOption", device, key, value);
}

int64_t I1Pro3GetOption(void* device, const std::string& key, std::string& value, int64_t& length)
{
    return I1Library::GetOption(kLibrary, "I1PRO3_GetOption", device, key, value, length);
}

int64_t I1Pro3GetDevices(std::array<void*, 9>& list, uint32_t& count)
{
    // Instantiated with 32-bit unsigned types, where the i1Pro wrapper uses 64-bit signed ones, so
    // the two calls are not interchangeable.
    return I1Library::GetDevices<uint32_t, uint32_t>(kLibrary, "I1PRO3_GetDevices", list, count);
}

int64_t I1Pro3OpenDevice(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1PRO3_OpenDevice", device);
}

int64_t I1Pro3CloseDevice(void* device)
{
    return I1Library::DeviceCall(kLibrary, "I1PRO3_CloseDevice", device);
}

} // namespace I1Pro3Module
