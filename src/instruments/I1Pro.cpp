/*
 * Calibrates the i1Pro for the different kinds of spectrum and keeps track of which measurement
 * mode belongs to which. The session holds two records: i1Mode, the mode last set in the device,
 * and i1CalibratedModes, the mode calibrated for a spectrum type. The calibrations fill both,
 * mostly through SetAndCalibrate, and EnterModeFor uses them to put the device back into the right
 * mode when another type is to be read. ForgetModes clears both.
 */
#include "instruments/I1Pro.h"

#include "instruments/I1Library.h"
#include "instruments/I1ProModule.h"
#include "instruments/LightBoxReference.h"
#include "instruments/InstrumentSession.h"
#include "specimen/SpectrumType.h"

#include <string_view>

namespace I1Pro {
namespace {

// True means failure, and only then is `message` written.
bool Failed(int64_t code, std::string& message)
{
    if (code == 0)
        return false;
    message = I1Library::ErrorText(I1ProModule::I1GetErrorType(code), code);
    return true;
}

// Sets the options in order, then calibrates; stops at the first failure.
// On success the mode the library holds is what `type`'s windows read in; a
// failure leaves none known for them.
bool SetAndCalibrate(InstrumentSession& session, int64_t type,
                     std::initializer_list<std::pair<const char*, const char*>> options, std::string& message)
{
    std::string& calibrated = session.i1CalibratedModes.at(static_cast<std::size_t>(type));
    // Cleared first, so every early return below leaves this type without a calibrated mode.
    calibrated.clear();
    for (const auto& [key, value] : options) {
        if (Failed(I1ProModule::I1SetOption(session.i1Device, key, value), message))
            return false;
        // Compared as a string_view, since == on two char pointers would compare addresses. The
        // mode is noted at once because the device has already changed, even if a later option or
        // the calibration fails.
        if (std::string_view(key) == "MeasurementMode")
            session.i1Mode = value;
    }
    if (Failed(I1ProModule::I1Calibrate(session.i1Device), message))
        return false;
    message.clear();
    // Taken from i1Mode rather than from the options, so a call with no options records the mode
    // the device was already in.
    calibrated = session.i1Mode;
    return true;
}

} // namespace

bool Calibrate_i1_ReflectanceSpot(InstrumentSession& session, const std::string& revision, const std::string& condition,
                                  std::string& message)
{
    if (condition == "M0 (Illum. A)")
        return SetAndCalibrate(session, SpectrumType::Reflective,
                               {{"MeasurementMode", "ReflectanceSpot"}, {"ResultIndexKey", "M0"}}, message);
    if (condition == "M1 (D50)")
        return SetAndCalibrate(session, SpectrumType::Reflective,
                               {{"MeasurementMode", "DualReflectanceSpot"}, {"ResultIndexKey", "M1"}}, message);
    // Only here does the revision matter: "E" uses the dual mode and the others the single one.
    if (condition == "M2 (UV Cut)")
        return SetAndCalibrate(session, SpectrumType::Reflective,
                               {{"MeasurementMode", revision == "E" ? "DualReflectanceSpot" : "ReflectanceSpot"},
                                {"ResultIndexKey", "M2"}},
                               message);
    // Any other condition sets no option and calibrates in the current mode.
    return SetAndCalibrate(session, SpectrumType::Reflective, {}, message);
}

bool Calibrate_i1_DualReflectanceSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, SpectrumType::Reflective, {{"MeasurementMode", "DualReflectanceSpot"}}, message);
}

bool Calibrate_i1_AmbientSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, SpectrumType::Light, {{"MeasurementMode", "AmbientLightSpot"}}, message);
}

bool Calibrate_i1_EmissiveSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, SpectrumType::Monitor, {{"MeasurementMode", "EmissionSpot"}}, message);
}

bool Calibrate_i1_Flash(InstrumentSession& session, std::string& message)
{
    if (!SetAndCalibrate(session, SpectrumType::Light, {{"MeasurementMode", "AmbientLightScan"}}, message))
        return false;
    if (!Failed(I1ProModule::I1SetOption(session.i1Device, "RecognitionKey", "RecognitionFlash"), message))
        return true;
    // The calibration itself succeeded and recorded its mode. Without flash recognition that
    // record must go, or EnterModeFor would treat the type as ready.
    session.i1CalibratedModes[SpectrumType::Light].clear();
    return false;
}

bool Calibrate_i1_Transmissive(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, SpectrumType::Transmissive, {{"MeasurementMode", "EmissionSpot"}}, message);
}

// Takes four readings as the light box reference without calibrating the instrument or changing
// i1CalibratedModes. Any failure returns before the reference is stored, so a partial set of
// readings is never used.
bool Calibrate_i1_Transmissive2(InstrumentSession& session)
{
    if (I1ProModule::I1SetOption(session.i1Device, "MeasurementMode", "EmissionSpot") != 0)
        return false;
    session.i1Mode = "EmissionSpot";
    std::vector<std::vector<double>> readings(4, std::vector<double>(I1Library::kSpectrumValues, 0.0));
    for (auto& reading : readings) {
        if (I1ProModule::I1TriggerMeasurement(session.i1Device) != 0)
            return false;
        if (I1ProModule::I1GetSpectrum(session.i1Device, reading, 0) != 0)
            return false;
    }
    StoreLightBoxReference(session, 380, 730, 10, I1Library::kSpectrumValues, readings);
    return true;
}

// After a reflective calibration in "ReflectanceSpot" and a light one in "AmbientLightSpot",
// asking for the reflective type sets "ReflectanceSpot" again. A type out of range, not calibrated
// or already in its mode gives 0 without a library call.
int64_t EnterModeFor(InstrumentSession& session, int64_t spectrumType)
{
    if (spectrumType < 0 || spectrumType >= static_cast<int64_t>(session.i1CalibratedModes.size()))
        return 0;
    const std::string& mode = session.i1CalibratedModes[static_cast<std::size_t>(spectrumType)];
    if (mode.empty() || mode == session.i1Mode)
        return 0;
    const int64_t code = I1ProModule::I1SetOption(session.i1Device, "MeasurementMode", mode);
    // Updated only on success, so after a failure the next call tries again.
    if (code == 0)
        session.i1Mode = mode;
    return code;
}

void ForgetModes(InstrumentSession& session)
{
    // If the old mode stayed, a calibration without options would record it for a device that may
    // not be in it.
    session.i1Mode.clear();
    session.i1CalibratedModes = {};
}

} // namespace I1Pro
