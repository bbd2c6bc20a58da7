/*
 * Calibrates an i1Pro3 by setting options on the handle in session.i1Pro3Device through the
 * I1Pro3Module wrappers. The mode passes share CalibrateModes, which works through the library's
 * own mode list. The transmissive path takes two calls: the first puts the library in EmissionSpot
 * and calibrates it, the second reads the bare light box and stores the reference. The result
 * codes go into the shared i1Pro3_errortype.
 */
#include "instruments/I1Pro3.h"

#include "common/Platform.h"
#include "instruments/I1Library.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/LightBoxReference.h"
#include "instruments/InstrumentSession.h"

#include <vector>

namespace I1Pro3 {
namespace {

// Records the code before testing it. Callers return at the first false, so i1Pro3_errortype keeps
// the code of the call that failed.
bool Ok(int64_t code)
{
    i1Pro3_errortype = code;
    return code == 0;
}

// Splits at semicolons and drops empty pieces: "A;;B;" gives A and B, and an empty list gives no
// fields.
std::vector<std::string> Fields(const std::string& list)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = list.find(';', start);
        std::string field = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!field.empty()) // a separator at the end names no mode
            fields.push_back(std::move(field));
        if (end == std::string::npos)
            return fields;
        start = end + 1;
    }
}

// Stops at the first failing call. After a full pass the library stays in the last mode
// calibrated, so later steps must set the mode they need.
bool CalibrateModes(InstrumentSession& session, bool m3Only)
{
    void* device = session.i1Pro3Device;
    if (!Ok(I1Pro3Module::I1Pro3SetOption(device, "PrecisionCalibration", "1")))
        return false;
    std::string list;
    int64_t length = 0;
    if (!Ok(I1Pro3Module::I1Pro3GetOption(device, "AvailableMeasurementModes", list, length)))
        return false;
    int calibrated = 0;
    for (const std::string& mode : Fields(list)) {
        if (!m3Only || mode.find("M3") != std::string::npos) {
            if (!Ok(I1Pro3Module::I1Pro3SetOption(device, "MeasurementMode", mode)))
                return false;
            if (!Ok(I1Pro3Module::I1Pro3Calibrate(device)))
                return false;
            // With m3Only, a list of five modes of which two contain "M3" ends at 2; a list
            // without any ends at 0 and counts as failure.
            ++calibrated;
        }
        platform().WaitTicks(0);
    }
    // A pass that calibrated nothing has not made the instrument ready.
    return calibrated > 0;
}

} // namespace

bool Calibrate_i1Pro3_AllModes(InstrumentSession& session)
{
    return CalibrateModes(session, false);
}

bool Calibrate_i1Pro3_AllM3Modes(InstrumentSession& session)
{
    return CalibrateModes(session, true);
}

bool Calibrate_i1Pro3_Transmissive(InstrumentSession& session, std::string& message)
{
    // The first turn sets the mode and the second calibrates it. The order matters because the
    // calibration applies to the mode the library holds.
    for (bool calibrate : {false, true}) {
        const int64_t code = calibrate ? I1Pro3Module::I1Pro3Calibrate(session.i1Pro3Device)
                                       : I1Pro3Module::I1Pro3SetOption(session.i1Pro3Device, "MeasurementMode", "EmissionSpot");
        if (!Ok(code)) {
            message = I1Library::ErrorText(I1Pro3Module::I1Pro3GetErrorType(code), code);
            return false;
        }
    }
    message.clear();
    return true;
}

// Asks for the head's key only when the sensor option answers "1". If the second call leaves value
// unfilled, it still holds "1", which does not contain "M3", so the result is false.
bool IsM3HeadMounted(InstrumentSession& session)
{
    std::string value;
    int64_t length = 0;
    i1Pro3_errortype = I1Pro3Module::I1Pro3GetOption(session.i1Pro3Device, "HasHeadSensor", value, length);
    if (value != "1" || i1Pro3_errortype != 0)
        return false;
    i1Pro3_errortype = I1Pro3Module::I1Pro3GetOption(session.i1Pro3Device, "DeviceHeadSensorKey", value, length);
    return value.find("M3") != std::string::npos;
}

bool Calibrate_i1Pro3_Transmissive2(InstrumentSession& session)
{
    void* device = session.i1Pro3Device;
    if (!Ok(I1Pro3Module::I1Pro3SetOption(device, "MeasurementMode", "EmissionSpot")))
        return false;
    // All four readings are collected before anything is stored, so a failure at the third leaves
    // the former reference in place.
    std::vector<std::vector<double>> readings(4, std::vector<double>(I1Library::kSpectrumValues, 0.0));
    for (auto& reading : readings) {
        if (!Ok(I1Pro3Module::I1Pro3TriggerMeasurement(device)))
            return false;
        if (!Ok(I1Pro3Module::I1Pro3GetSpectrum(device, reading, 0)))
            return false;
    }
    // 380 to 730 nm in steps of 10 makes 36 bands, elements 0 to 35 of each reading.
    StoreLightBoxReference(session, 380, 730, 10, I1Library::kSpectrumValues, readings);
    return true;
}

} // namespace I1Pro3
