#pragma once
// The eXact library (libeXact.so): one wrapper per library function, looked
// up at every call. The library serves one instrument and its latest reading.
#include <cstdint>
#include <string>
#include <vector>

namespace eXactModule {

inline const std::string kLibrary = "libeXact.so";
constexpr int64_t kSetValues = 31; // 400 to 700 nm at 10 nm

bool eXact_Connect();
bool eXact_Disconnect();
std::string eXact_GetSerialNum();
std::string eXact_GetOption(const std::string& key);
bool eXact_SetOption(const std::string& key, const std::string& value);
std::string eXact_Execute(const std::string& command);
bool eXact_CalibrateStep(const std::string& step);
bool eXact_IsDataReady();
int64_t eXact_GetSpectralSetCount();
double eXact_GetSpectralData(int64_t set, int64_t index);
// Fills values 0 to 30 with the set's values as fractions, all or nothing.
void eXact_GetSpectrum(int64_t set, std::vector<double>& values);

// The illuminant and filter stored for a chosen condition; false for a text
// that is not one of the five.
bool ConditionSettings(const std::string& condition, std::string& illuminant, std::string& filter);
// The sets a reading under the stored illuminant and filter consists of; none
// for a combination that reads nothing.
std::vector<int64_t> SetsToRead(const std::string& illuminant, const std::string& filter);
// The message when a reading holds `count` sets and the condition needs `set`.
std::string MissingSetMessage(int64_t count, int64_t set);
// One reading after a ready report: the set count, then each set of the
// condition. False with a message when the reading lacks a set it needs, so
// no missing set becomes a spectrum of zeros.
bool ReadReading(const std::string& illuminant, const std::string& filter,
                 std::vector<std::vector<double>>& spectra, std::string& message);

} // namespace eXactModule
