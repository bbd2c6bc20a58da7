#pragma once
// One reading of an i1Pro or i1Pro3: which calls it makes, in order, and the
// reading itself, every call's code examined so that a refused mode, result
// set or fetch never lets a spectrum of zeros or a stale sample be counted.
#include <cstdint>
#include <string>
#include <vector>

struct InstrumentSession;

// The wrappers of one of the two libraries; both libraries take the same calls.
struct I1Functions {
    int64_t (*SetOption)(void* device, const std::string& key, const std::string& value);
    int64_t (*TriggerMeasurement)(void* device);
    int64_t (*GetSpectrum)(void* device, std::vector<double>& spectrum, int64_t index);
    int64_t (*GetNumberOfAvailableSamples)(void* device);
    std::string (*GetErrorType)(int64_t code);
};
const I1Functions& I1ProFunctions();
const I1Functions& I1Pro3Functions();

// Before a reading of `lib` in the window of a spectrum type: the i1Pro is
// put back into the mode of that type's calibration (I1Pro::EnterModeFor);
// the i1Pro3 is set to the mode of that type's plan (I1Pro3Plan). 0, or the
// refused call's code.
int64_t EnterI1Mode(const I1Functions& lib, InstrumentSession& session, int64_t spectrumType);

// The message for a library code; "Unknown error code N" where the table has none.
std::string I1ErrorMessage(const I1Functions& lib, int64_t code);

// What a reading asks of the library.
struct I1ReadingPlan {
    std::string Mode;                    // "MeasurementMode" set before the trigger; empty: none
    std::vector<std::string> ResultSets; // one fetch each, "ResultIndexKey" set first unless empty
    bool StoredSamples = false;          // fetch every sample the instrument holds, one reading each
};

// The i1Pro3 specimen windows.
enum class I1Pro3Reading { Reflective, ReflectiveM3, Transmissive, Light, Monitor };

I1ReadingPlan I1Pro3Plan(I1Pro3Reading reading, const std::string& instrumentIlluminant);

// The values of one i1Pro3 reading that enter the series: those of the i1Pro
// for the window's spectrum type; the M3 reading clears 380 and 390 nm under
// the condition "M3" whatever the filter.
std::vector<double> ConditionI1Pro3Reading(I1Pro3Reading reading, const std::vector<double>& raw,
                                           const std::string& instrumentFilter,
                                           const std::string& instrumentIlluminant);

// The most stored samples one trigger is read for; a larger count from the
// instrument is bounded to it.
constexpr int64_t kMaxStoredSamples = 100;

// Mode and trigger; false with the refused call's code.
bool TriggerI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan, int64_t& code);

// The plan's fetches after the trigger (index 0): one spectrum of 36 values
// per result set, as read. False with the code of the first refused call;
// spectra then holds nothing.
bool FetchI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                    std::vector<std::vector<double>>& spectra, int64_t& code);

// Trigger and fetches.
bool TakeI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                   std::vector<std::vector<double>>& spectra, int64_t& code);

// The number of stored samples after an accepted trigger, within 0 .. kMaxStoredSamples.
int64_t StoredSampleCount(const I1Functions& lib, void* device);

// Stored sample k as read; false with the code, the spectrum untouched.
bool FetchStoredSample(const I1Functions& lib, void* device, int64_t k, std::vector<double>& spectrum,
                       int64_t& code);

// Before a measuring run: fetches and drops what the instrument reports held
// (at most kMaxFlushReadings), and one more when its button reports a press,
// so the first poll does not take a reading made before Start. Codes are not
// examined.
void DrainI1(const I1Functions& lib, void* device, bool (*buttonPressed)(void* device));
