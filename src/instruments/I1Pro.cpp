#include "instruments/I1Pro.h"

#include "instruments/I1Library.h"
#include "instruments/I1ProModule.h"
#include "instruments/LightBoxReference.h"
#include "instruments/InstrumentSession.h"

namespace I1Pro {
namespace {

bool Failed(int64_t code, std::string& message)
{
    if (code == 0)
        return false;
    message = I1Library::ErrorText(I1ProModule::I1GetErrorType(code), code);
    return true;
}

// Sets the options in order, then calibrates; stops at the first failure.
bool SetAndCalibrate(InstrumentSession& session, std::initializer_list<std::pair<const char*, const char*>> options,
                     std::string& message)
{
    for (const auto& [key, value] : options)
        if (Failed(I1ProModule::I1SetOption(session.i1Device, key, value), message))
            return false;
    if (Failed(I1ProModule::I1Calibrate(session.i1Device), message))
        return false;
    message.clear();
    return true;
}

} // namespace

bool Calibrate_i1_ReflectanceSpot(InstrumentSession& session, const std::string& revision, const std::string& condition,
                                  std::string& message)
{
    if (condition == "M0 (Illum. A)")
        return SetAndCalibrate(session, {{"MeasurementMode", "ReflectanceSpot"}, {"ResultIndexKey", "M0"}}, message);
    if (condition == "M1 (D50)")
        return SetAndCalibrate(session, {{"MeasurementMode", "DualReflectanceSpot"}, {"ResultIndexKey", "M1"}}, message);
    if (condition == "M2 (UV Cut)")
        return SetAndCalibrate(session, {{"MeasurementMode", revision == "E" ? "DualReflectanceSpot" : "ReflectanceSpot"},
                                     {"ResultIndexKey", "M2"}},
                               message);
    return SetAndCalibrate(session, {}, message);
}

bool Calibrate_i1_DualReflectanceSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, {{"MeasurementMode", "DualReflectanceSpot"}}, message);
}

bool Calibrate_i1_AmbientSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, {{"MeasurementMode", "AmbientLightSpot"}}, message);
}

bool Calibrate_i1_EmissiveSpot(InstrumentSession& session, std::string& message)
{
    return SetAndCalibrate(session, {{"MeasurementMode", "EmissionSpot"}}, message);
}

bool Calibrate_i1_Flash(InstrumentSession& session, std::string& message)
{
    if (!SetAndCalibrate(session, {{"MeasurementMode", "AmbientLightScan"}}, message))
        return false;
    return !Failed(I1ProModule::I1SetOption(session.i1Device, "RecognitionKey", "RecognitionFlash"), message);
}

bool Calibrate_i1_Transmissive(InstrumentSession& session, std::string& message)
{
    return Calibrate_i1_EmissiveSpot(session, message);
}

bool Calibrate_i1_Transmissive2(InstrumentSession& session)
{
    if (I1ProModule::I1SetOption(session.i1Device, "MeasurementMode", "EmissionSpot") != 0)
        return false;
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

} // namespace I1Pro
