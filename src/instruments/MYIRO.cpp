/*
 * Drives the MYIRO-1 through the FDX wrappers: SetMeasureMode fixes the size of a reading, Measure
 * starts one, and a read method fetches its values. The end of a measurement arrives as event
 * flags, which WaitForMeasurement polls in a loop and MYIROWatch::Poll tests once per call.
 * Measure lowers those flags before it starts, so an old event cannot end the new wait. Results
 * are 0 for success, a library code, or one of the driver's own negative codes.
 */
#include "instruments/MYIRO.h"

#include "common/Platform.h"
#include "instruments/LightBoxReference.h"
#include "instruments/MYIROModule.h"
#include "instruments/InstrumentSession.h"

#include <algorithm>
#include <cstring>

using namespace MYIROModule;

namespace {
// 380 to 730 nm in steps of 10: (730 - 380) / 10 + 1 = 36.
constexpr int64_t kReflectiveValues = 36;
// 360 to 730 nm in steps of 5: (730 - 360) / 5 + 1 = 75.
constexpr int64_t kEmissiveValues = 75;
} // namespace

MYIRO::MYIRO(InstrumentSession& session) : session_(session)
{
    Name = "MYIRO-1";
}

std::string MYIRO::AvailableGeometriesString()
{
    return CurrentMeasureMode == Reflective ? "45:0" : "";
}

// Lists the ports twice: a capacity of 0 asks for the count, then a buffer sized from it is
// filled. With no port reported the buffer is one zeroed record, and the code from FDX_Connect
// decides the outcome.
int64_t MYIRO::Connect()
{
    FDX_RegisterEventHandler(&FDXEventNotice);
    isDisConnect = false;
    uint32_t count = 0;
    std::vector<uint8_t> ports(kPortRecordSize, 0);
    FDX_GetPortList(ports, count, 0);
    if (count > kMaxPorts)
        return kPortListTooLong;
    // Room for every port the library reported; the first one is connected.
    ports.assign(std::max<uint32_t>(count, 1) * kPortRecordSize, 0);
    const uint32_t capacity = count;
    FDX_GetPortList(ports, count, capacity);
    if (const int64_t code = FDX_Connect(ports, 10))
        return code;
    uint32_t serial = 0;
    // The serial number is four bytes at offset 40 of the first 48-byte record.
    std::memcpy(&serial, ports.data() + 40, sizeof serial);
    SerialNumber = std::to_string(serial);
    session_.InstrumentSerialNumber = SerialNumber;
    return FDX_SetSoundSetting(0);
}

int64_t MYIRO::Disconnect()
{
    return FDX_Disconnect();
}

// The SamplesCount set here decides which read methods work afterwards: 36 for the reflective one,
// 75 for the others. A mode outside the switch keeps the previous grid but still sends the default
// condition.
void MYIRO::SetMeasureMode(int64_t mode)
{
    Instrument::SetMeasureMode(mode);
    FDX_MeasureCondition condition;
    switch (mode) {
    case Reflective:
        SamplesCount = kReflectiveValues;
        SamplesNmStart = 380;
        SamplesNmEnd = 730;
        SamplesNmIncrement = 10;
        break;
    case EmissiveLight:
    case EmissiveMonitor:
    case Transmissive:
        SamplesCount = kEmissiveValues;
        SamplesNmStart = 360;
        SamplesNmEnd = 730;
        SamplesNmIncrement = 5;
        condition.MeasureType = mode == EmissiveLight ? 2 : 3;
        break;
    default: break;
    }
    FDX_SetMeasureCondition(condition);
}

void MYIRO::ConfigureMeasurementType()
{
    FDX_MeasureCondition condition;
    FDX_SetMeasureCondition(condition);
}

// A mode out of range returns 0, the same as success, without calling the library. Transmissive is
// calibrated as type 2 and then takes the light-box readings as well.
int64_t MYIRO::Calibrate(int64_t mode)
{
    if (mode < Reflective || mode > Transmissive)
        return 0;
    const uint32_t type = mode == Transmissive ? 2 : static_cast<uint32_t>(mode);
    FDX_SetCalibration(type);
    if (const int64_t code = FDX_Calibration(type))
        return code; // no light-box reference after a failed calibration
    return mode == Transmissive ? CalibrateTransmissive() : 0;
}

void MYIRO::Measure()
{
    PrepareToMeasure();
    // A start the library refuses (an unplugged device) sends no event: the
    // waiting window learns of it as a failed measurement.
    if (FDX_StartMeasurement() != 0)
        isMeasureFailed = true;
}

void MYIRO::PrepareToMeasure()
{
    // A failure or unplugging reported for an earlier measurement must not end this one.
    isMeasureCompleted = false;
    isMeasureFailed = false;
    isDisConnect = false;
}

// Fetches in two calls: the first passes no buffer and learns the number of values in a, the
// second passes that number back with room for 36 floats. A larger count is refused before the
// buffer is handed over.
int64_t MYIRO::GetSpecimenReflective(int64_t condition, std::vector<double>& data)
{
    data.assign(kReflectiveValues, 0.0);
    isMeasureCompleted = false;
    if (SamplesCount != kReflectiveValues)
        return kWrongMode;
    uint32_t a = 0, b = 0;
    FDX_CalcCondition calc;
    calc.Condition = static_cast<int32_t>(condition);
    calc.CalcType = 10;
    if (const int64_t code = FDX_GetMeasureData(FDX_MeasureData{}, a, b, 0, calc))
        return code;
    if (a == 0)
        return kNoReading;
    if (a > static_cast<uint32_t>(SamplesCount))
        return kTooManyValues;
    std::vector<float> buffer(SamplesCount, 0.0f);
    FDX_MeasureData record{buffer.data(), static_cast<uint32_t>(buffer.size())};
    const uint32_t reported = a;
    if (const int64_t code = FDX_GetMeasureData(record, a, b, reported, calc))
        return code;
    return CopyReading(a, buffer, data);
}

// The emissive and transmissive reads share this and differ in calcType. When an error is
// returned, data holds 75 zeros.
int64_t MYIRO::ReadOnce(int32_t calcType, std::vector<double>& data)
{
    data.assign(kEmissiveValues, 0.0);
    isMeasureCompleted = false;
    if (SamplesCount != kEmissiveValues)
        return kWrongMode;
    uint32_t a = 0, b = 0;
    FDX_CalcCondition calc;
    calc.CalcType = calcType;
    std::vector<float> buffer(SamplesCount, 0.0f);
    FDX_MeasureData record{buffer.data(), static_cast<uint32_t>(buffer.size())};
    if (const int64_t code = FDX_GetMeasureData(record, a, b, 1, calc))
        return code;
    return CopyReading(a, buffer, data);
}

int64_t MYIRO::CopyReading(uint32_t count, const std::vector<float>& buffer, std::vector<double>& data)
{
    // Only a delivered reading that fits its array becomes values.
    if (count == 0)
        return kNoReading;
    if (count > static_cast<uint32_t>(SamplesCount))
        return kTooManyValues;
    for (int64_t i = 0; i < SamplesCount; ++i) {
        data[i] = static_cast<double>(buffer[i]);
        platform().WaitTicks(0);
    }
    return 0;
}

int64_t MYIRO::GetSpecimenEmissive(std::vector<double>& data)
{
    return ReadOnce(12, data);
}

int64_t MYIRO::GetSpecimenEmissiveMonitor(std::vector<double>& data)
{
    return ReadOnce(13, data);
}

int64_t MYIRO::GetSpecimenTransmissive(std::vector<double>& data)
{
    return ReadOnce(13, data);
}

// The flags are read before the clock, so an event that arrives at the limit still counts. 600
// ticks of 1/60 s are 10 seconds.
int64_t MYIRO::WaitForMeasurement()
{
    Platform& p = platform();
    const int64_t start = p.Ticks();
    for (;;) {
        const MeasureEvent event = PendingMeasureEvent();
        if (event != MeasureEvent::None)
            return EventResult(event);
        if (p.Ticks() - start >= kMeasureTimeLimit)
            return kMeasureTimeout;
        p.WaitTicks(1);
    }
}

int64_t MYIRO::EventResult(MeasureEvent event)
{
    switch (event) {
    case MeasureEvent::Completed: return 0;
    case MeasureEvent::Failed: return kMeasureFailed;
    case MeasureEvent::Disconnected: return kDisconnected;
    case MeasureEvent::None: break;
    }
    return kMeasureTimeout;
}

void MYIROWatch::Started()
{
    started_ = platform().Ticks();
}

// With no measurement started nothing is overdue, yet a raised flag is still reported, such as an
// instrument unplugged while idle. An overdue wait carries the event None, which EventResult turns
// into kMeasureTimeout.
int64_t MYIROWatch::Poll()
{
    const MeasureEvent event = PendingMeasureEvent();
    const bool overdue = started_ >= 0 && platform().Ticks() - started_ >= MYIRO::kMeasureTimeLimit;
    if (event == MeasureEvent::None && !overdue)
        return kPending;
    started_ = -1;
    // The completed flag stays up here; the read that fetches the values lowers it.
    if (event == MeasureEvent::Completed)
        return 0;
    // Lowered before anyone says it, so a tick during the message does not say it again.
    isMeasureFailed = false;
    isDisConnect = false;
    return MYIRO::EventResult(event);
}

// Needs a mode with 75 values set beforehand, since the monitor read returns kWrongMode otherwise.
// A failure in one of the four passes returns before the reference is stored, so the earlier one
// stays.
int64_t MYIRO::CalibrateTransmissive()
{
    if (const int64_t code = FDX_SetCalibration(2))
        return code;
    std::vector<std::vector<double>> readings(4);
    for (auto& reading : readings) {
        Measure();
        if (const int64_t code = WaitForMeasurement())
            return code;
        if (const int64_t code = GetSpecimenEmissiveMonitor(reading))
            return code;
    }
    StoreLightBoxReference(session_, 360, 730, 5, kEmissiveValues, readings);
    return 0;
}

std::string MYIRO::ResultText(int64_t code)
{
    switch (code) {
    case kNoReading: return "The MYIRO-1 holds no measurement to read.";
    case kTooManyValues: return "The MYIRO-1 reported more values than a reading holds.";
    case kWrongMode: return WrongModeText("MYIRO-1");
    case kMeasureTimeout: return "The MYIRO-1 did not finish the measurement in time.";
    case kMeasureFailed: return MeasureEventMessage(MeasureEvent::Failed);
    case kDisconnected: return MeasureEventMessage(MeasureEvent::Disconnected);
    case kPortListTooLong: return "The MYIRO-1 library reported too many ports.";
    default: return "";
    }
}
