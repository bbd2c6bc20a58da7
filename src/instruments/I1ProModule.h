#pragma once
// The i1Pro library (libi1Pro.so), one wrapper per library function, each
// looking its function up at every call. Results are the library's codes,
// 0 for success; I1GetErrorType gives their texts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace I1ProModule {

inline const std::string kLibrary = "libi1Pro.so";

std::string I1GetErrorType(int64_t code);
bool I1ButtonPressed(void* device);
int64_t I1GetNumberOfAvailableSamples(void* device);
int64_t I1Calibrate(void* device);
int64_t I1TriggerMeasurement(void* device);
// On 0 elements 0 to 35 hold the spectrum (380 to 730 nm at 10 nm); otherwise untouched.
int64_t I1GetSpectrum(void* device, std::vector<double>& spectrum, int64_t index);
int64_t I1SetOption(void* device, const std::string& key, const std::string& value);
int64_t I1GetOption(void* device, const std::string& key, std::string& value, int64_t& length);
// Fills at most the nine slots; count is bounded to them.
int64_t I1GetDevices(std::array<void*, 9>& list, int64_t& count);
int64_t I1OpenDevice(void* device);
int64_t I1CloseDevice(void* device);
int64_t I1SetGlobalOption(const std::string& key, const std::string& value);

// The quit reset of the library's options. A library that is not installed
// is no error here; a library without the function is: its message, else "".
std::string ResetOptions();

} // namespace I1ProModule
