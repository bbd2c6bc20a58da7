#pragma once
// The i1Pro3 library (libi1Pro3.so), one wrapper per library function, each
// looking its function up at every call. Results are the library's codes,
// 0 for success; I1Pro3GetErrorType gives their texts.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace I1Pro3Module {

inline const std::string kLibrary = "libi1Pro3.so";

std::string I1Pro3GetErrorType(int64_t code);
bool I1Pro3ButtonPressed(void* device);
int64_t I1Pro3GetNumberOfAvailableSamples(void* device);
int64_t I1Pro3Calibrate(void* device);
int64_t I1Pro3TriggerMeasurement(void* device);
// On 0 elements 0 to 35 hold the spectrum (380 to 730 nm at 10 nm); otherwise untouched.
int64_t I1Pro3GetSpectrum(void* device, std::vector<double>& spectrum, int64_t index);
int64_t I1Pro3SetOption(void* device, const std::string& key, const std::string& value);
int64_t I1Pro3GetOption(void* device, const std::string& key, std::string& value, int64_t& length);
// Fills at most the nine slots; count is bounded to them.
int64_t I1Pro3GetDevices(std::array<void*, 9>& list, uint32_t& count);
int64_t I1Pro3OpenDevice(void* device);
int64_t I1Pro3CloseDevice(void* device);

} // namespace I1Pro3Module
