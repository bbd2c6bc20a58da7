/*
 * Drives the i1Pro and i1Pro3 through one table of library functions, so the same reading code
 * serves both. A plan says which mode to set, which result sets to fetch and whether stored
 * samples are read instead. TriggerI1Reading must succeed before FetchI1Reading or
 * FetchStoredSample can deliver its spectra. Code 0 means success throughout, and a nonzero code
 * stops the step and goes back to the caller, where I1ErrorMessage can turn it into text.
 */
#include "measure/I1Reading.h"

#include "common/TextCompare.h"
#include "instruments/I1Library.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/InstrumentSession.h"
#include "measure/I1ProCycle.h"
#include "measure/MeasureRules.h"
#include "specimen/SpectrumType.h"

#include <algorithm>
#include <optional>

const I1Functions& I1ProFunctions()
{
    static const I1Functions f{I1ProModule::I1SetOption, I1ProModule::I1TriggerMeasurement,
                               I1ProModule::I1GetSpectrum, I1ProModule::I1GetNumberOfAvailableSamples,
                               I1ProModule::I1GetErrorType};
    return f;
}

const I1Functions& I1Pro3Functions()
{
    static const I1Functions f{I1Pro3Module::I1Pro3SetOption, I1Pro3Module::I1Pro3TriggerMeasurement,
                               I1Pro3Module::I1Pro3GetSpectrum, I1Pro3Module::I1Pro3GetNumberOfAvailableSamples,
                               I1Pro3Module::I1Pro3GetErrorType};
    return f;
}

int64_t EnterI1Mode(const I1Functions& lib, InstrumentSession& session, int64_t spectrumType)
{
    // The instrument is recognised by the address of its table, so `lib` must be the reference
    // from I1ProFunctions itself; a copy would be treated as an i1Pro3.
    if (&lib == &I1ProFunctions())
        return I1Pro::EnterModeFor(session, spectrumType);
    // Nothing records the i1Pro3's mode: the one of the window's type is set for every reading.
    std::optional<I1Pro3Reading> reading;
    switch (spectrumType) {
    case SpectrumType::Reflective: reading = I1Pro3Reading::Reflective; break;
    case SpectrumType::Transmissive: reading = I1Pro3Reading::Transmissive; break;
    case SpectrumType::Light: reading = I1Pro3Reading::Light; break;
    case SpectrumType::Monitor: reading = I1Pro3Reading::Monitor; break;
    // An unknown type reports success without touching the instrument.
    default: return 0;
    }
    return lib.SetOption(session.i1Pro3Device, "MeasurementMode", I1Pro3Plan(*reading, "").Mode);
}

std::string I1ErrorMessage(const I1Functions& lib, int64_t code)
{
    return I1Library::ErrorText(lib.GetErrorType(code), code);
}

I1ReadingPlan I1Pro3Plan(I1Pro3Reading reading, const std::string& instrumentIlluminant)
{
    I1ReadingPlan plan;
    switch (reading) {
    case I1Pro3Reading::Reflective: {
        plan.Mode = "ReflectanceSpot";
        // One trigger measures M0, M1 and M2; the option picks the one fetched.
        std::string set;
        // Matching ignores case but stores the library's spelling, so "m1" selects "M1". Any other
        // text leaves the set empty, and FetchI1Reading then skips the option.
        for (const char* condition : {"M0", "M1", "M2"})
            if (EqualsIgnoringCase(instrumentIlluminant, condition))
                set = condition;
        plan.ResultSets = {set};
        break;
    }
    case I1Pro3Reading::ReflectiveM3:
        plan.Mode = "ReflectanceM3Spot";
        plan.ResultSets = {""};
        break;
    case I1Pro3Reading::Transmissive:
        // The light-box reference's mode, whatever another window selected since.
        plan.Mode = "EmissionSpot";
        plan.ResultSets = {""};
        break;
    case I1Pro3Reading::Light:
        plan.Mode = "AmbientLightSpot";
        // ResultSets stays empty here, so FetchI1Reading would return no spectra; these samples
        // are read with StoredSampleCount and FetchStoredSample.
        plan.StoredSamples = true;
        break;
    case I1Pro3Reading::Monitor:
        plan.Mode = "EmissionSpot";
        plan.ResultSets = {""};
        break;
    }
    return plan;
}

std::vector<double> ConditionI1Pro3Reading(I1Pro3Reading reading, const std::vector<double>& raw,
                                           const std::string& instrumentFilter,
                                           const std::string& instrumentIlluminant)
{
    int64_t type = 3;
    switch (reading) {
    case I1Pro3Reading::ReflectiveM3: {
        // Type 4 passes the values through unscaled and uncut, so the filter has no effect on M3
        // readings. Only the illuminant "M3" zeroes the first two values, which exist because the
        // result has 36.
        std::vector<double> x = ConditionI1Reading(raw, 4, "", "");
        if (EqualsIgnoringCase(instrumentIlluminant, "M3"))
            x[0] = x[1] = 0.0;
        return x;
    }
    case I1Pro3Reading::Reflective: type = 3; break;
    case I1Pro3Reading::Transmissive: type = 4; break;
    case I1Pro3Reading::Light: type = 0; break;
    case I1Pro3Reading::Monitor: type = 1; break;
    }
    return ConditionI1Reading(raw, type, instrumentFilter, instrumentIlluminant);
}

bool TriggerI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan, int64_t& code)
{
    // With an empty mode the instrument keeps its current one. If setting the mode fails, nothing
    // is triggered, so no measurement is made in the wrong mode.
    code = plan.Mode.empty() ? 0 : lib.SetOption(device, "MeasurementMode", plan.Mode);
    if (code == 0)
        code = lib.TriggerMeasurement(device);
    return code == 0;
}

bool FetchI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                    std::vector<std::vector<double>>& spectra, int64_t& code)
{
    spectra.clear();
    // Spectra collect in a local list and reach the caller only when every set was read. If M2
    // fails after M0 and M1, the caller gets an empty list and the failing code, not two spectra
    // that look complete.
    std::vector<std::vector<double>> read;
    for (const std::string& set : plan.ResultSets) {
        // The option must be set before GetSpectrum, because it chooses which result of the one
        // trigger is returned.
        code = set.empty() ? 0 : lib.SetOption(device, "ResultIndexKey", set);
        std::vector<double> spectrum(I1Library::kSpectrumValues, 0.0);
        if (code == 0)
            code = lib.GetSpectrum(device, spectrum, 0);
        if (code != 0)
            return false;
        read.push_back(std::move(spectrum));
    }
    spectra = std::move(read);
    // Needed for a plan without result sets, where the loop never assigns the code.
    code = 0;
    return true;
}

bool TakeI1Reading(const I1Functions& lib, void* device, const I1ReadingPlan& plan,
                   std::vector<std::vector<double>>& spectra, int64_t& code)
{
    // A refused trigger skips FetchI1Reading and its clearing, so the old spectra are dropped
    // here.
    spectra.clear();
    return TriggerI1Reading(lib, device, plan, code) && FetchI1Reading(lib, device, plan, spectra, code);
}

int64_t StoredSampleCount(const I1Functions& lib, void* device)
{
    // A negative count becomes 0, so callers can loop on the result directly, and
    // kMaxStoredSamples bounds the loop.
    return std::clamp<int64_t>(lib.GetNumberOfAvailableSamples(device), 0, kMaxStoredSamples);
}

bool FetchStoredSample(const I1Functions& lib, void* device, int64_t k, std::vector<double>& spectrum,
                       int64_t& code)
{
    // Reads into a local buffer, so a failed fetch leaves the caller's spectrum unchanged.
    std::vector<double> read(I1Library::kSpectrumValues, 0.0);
    code = lib.GetSpectrum(device, read, k);
    if (code != 0)
        return false;
    spectrum = std::move(read);
    return true;
}

// Reads and discards what the instrument still holds, so that old samples are not taken for new
// ones. The count is fixed before the loop and capped, so the loop ends even if samples keep
// arriving; a negative count reads nothing. A button press found afterwards costs one more read.
// Result codes are ignored, as the values are thrown away.
void DrainI1(const I1Functions& lib, void* device, bool (*buttonPressed)(void* device))
{
    std::vector<double> scratch(401);
    const int64_t held = std::min<int64_t>(lib.GetNumberOfAvailableSamples(device), MeasureRules::kMaxFlushReadings);
    for (int64_t i = 0; i < held; ++i)
        lib.GetSpectrum(device, scratch, 0);
    if (buttonPressed(device))
        lib.GetSpectrum(device, scratch, 0);
}
