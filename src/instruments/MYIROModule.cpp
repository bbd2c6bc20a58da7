/*
 * Forwards calls to the MYIRO-1 library and collects its events. The FDX functions find their
 * library entry by name, pass the arguments on and widen the 32-bit result to 64 bits. Once
 * registered, FDXEventNotice keeps incoming events as flags, and PendingMeasureEvent turns the
 * measurement flags into one answer. Lowering those flags before a new measurement is left to the
 * driver.
 */
#include "instruments/MYIROModule.h"

#include "instruments/VendorLibrary.h"

#include <stdexcept>

namespace MYIROModule {

void TestMethod() {}

void FDXEventNotice(int64_t event, int64_t, int64_t)
{
    switch (event) {
    case 1:
        if (isMeasureCompleted)
            isMeasureWait = true;
        if (isMeasureFailed)
            isMeasureWait = true;
        break;
    case 3:
        isMeasureCompleted = true;
        TestMethod();
        break;
    case 4: isMeasureFailed = true; break;
    case 6: isDisConnect = true; break;
    case 8: isCalibrationCompleted = true; break;
    case 9: isCalibrationFailed = true; break;
    default: break;
    }
}

namespace {
template <typename Fn>
Fn Lookup(const char* function)
{
    return VendorFn<Fn>(kLibrary, function);
}
} // namespace

int64_t FDX_RegisterEventHandler(void (*callback)(int64_t, int64_t, int64_t))
{
    return Lookup<int32_t (*)(void (*)(int64_t, int64_t, int64_t))>("FDX_RegisterDeviceEventHandler")(callback);
}

// A capacity of 0 still needs room for one record; a capacity of 3 needs 3 * 48 = 144 bytes. The
// size is checked here because the library gets a bare pointer.
int64_t FDX_GetPortList(std::vector<uint8_t>& buffer, uint32_t& count, uint32_t capacity)
{
    auto fn = Lookup<int32_t (*)(uint8_t*, uint32_t*, uint32_t)>("FDX_GetDevicePortList");
    // The library may fill as many records as the capacity allows.
    if (buffer.size() < std::max<std::size_t>(capacity, 1) * kPortRecordSize)
        throw std::length_error("port list buffer smaller than its capacity");
    return fn(buffer.data(), &count, capacity);
}

int64_t FDX_Connect(std::vector<uint8_t>& buffer, uint32_t value)
{
    auto fn = Lookup<int32_t (*)(uint8_t*, uint32_t)>("FDX_Connect");
    if (buffer.size() < kPortRecordSize)
        throw std::length_error("port record too small");
    return fn(buffer.data(), value);
}

int64_t FDX_Disconnect()
{
    return Lookup<int32_t (*)()>("FDX_Disconnect")();
}

int64_t FDX_SetSoundSetting(int64_t value)
{
    auto fn = Lookup<int32_t (*)(uint8_t*)>("FDX_SetSoundSetting");
    // Only the low byte is kept, so 256 would become 0, and the library receives its address
    // rather than the value.
    uint8_t setting = static_cast<uint8_t>(value & 0xFF);
    return fn(&setting);
}

int64_t FDX_SetMeasureCondition(FDX_MeasureCondition& condition)
{
    return Lookup<int32_t (*)(FDX_MeasureCondition*)>("FDX_SetMeasureCondition")(&condition);
}

int64_t FDX_SetCalibration(uint32_t type)
{
    return Lookup<int32_t (*)(uint32_t)>("FDX_SetCalibration")(type);
}

int64_t FDX_Calibration(uint32_t type)
{
    return Lookup<int32_t (*)(uint32_t)>("FDX_Calibration")(type);
}

int64_t FDX_StartMeasurement()
{
    return Lookup<int32_t (*)()>("FDX_StartMeasurement")();
}

int64_t FDX_GetMeasureData(FDX_MeasureData data, uint32_t& a, uint32_t& b, uint32_t c, FDX_CalcCondition& calc)
{
    auto fn = Lookup<int32_t (*)(FDX_MeasureData*, uint32_t*, uint32_t*, uint32_t, FDX_CalcCondition*)>(
        "FDX_GetMeasureData");
    return fn(&data, &a, &b, c, &calc);
}

// Several flags can be up at once, so the order decides: an unplugged instrument outranks a
// failure, and a failure outranks a completed measurement. Reading lowers nothing, so the same
// event is returned until its flag is cleared.
MeasureEvent PendingMeasureEvent()
{
    if (isDisConnect)
        return MeasureEvent::Disconnected;
    if (isMeasureFailed)
        return MeasureEvent::Failed;
    if (isMeasureCompleted)
        return MeasureEvent::Completed;
    return MeasureEvent::None;
}

std::string MeasureEventMessage(MeasureEvent event)
{
    switch (event) {
    case MeasureEvent::Failed: return "The MYIRO-1 reported a failed measurement.";
    case MeasureEvent::Disconnected: return "The MYIRO-1 has been disconnected.";
    default: return "";
    }
}

} // namespace MYIROModule
