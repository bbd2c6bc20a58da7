#pragma once
// libFDXSDK, the MYIRO-1 library (libFDXSDK.so): one wrapper per library
// function, looked up at every call, and the device-event callback with the
// flags it raises. The library may call back on a thread of its own, so the
// flags are atomic and the callback touches nothing else.
#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace MYIROModule {

inline const std::string kLibrary = "libFDXSDK.so";

// The records exchanged with the library, in its byte layouts.
struct FDX_MeasureCondition {
    int32_t MeasureType = 0;
    int32_t MeasureOption = 0;
};
#pragma pack(push, 1)
struct FDX_MeasureData {
    float* Values = nullptr;
    uint32_t ValueCount = 0;
};
#pragma pack(pop)
struct FDX_CalcCondition {
    int32_t Condition = 0;
    uint8_t Reserved1[12] = {};
    int32_t CalcType = 0;
    uint8_t Reserved2[784] = {};
};
static_assert(sizeof(FDX_MeasureCondition) == 8 && sizeof(FDX_MeasureData) == 12 &&
              sizeof(FDX_CalcCondition) == 804);
constexpr std::size_t kPortRecordSize = 48;

inline std::atomic<bool> isMeasureCompleted{false};
inline std::atomic<bool> isMeasureFailed{false};
inline std::atomic<bool> isMeasureWait{false};
inline std::atomic<bool> isDisConnect{false};
inline std::atomic<bool> isCalibrationCompleted{false};
inline std::atomic<bool> isCalibrationFailed{false};

// The device-event callback: event code first, the other two ignored.
void FDXEventNotice(int64_t event, int64_t, int64_t);
void TestMethod();

int64_t FDX_RegisterEventHandler(void (*callback)(int64_t, int64_t, int64_t));
int64_t FDX_GetPortList(std::vector<uint8_t>& buffer, uint32_t& count, uint32_t capacity);
int64_t FDX_Connect(std::vector<uint8_t>& buffer, uint32_t value);
int64_t FDX_Disconnect();
int64_t FDX_SetSoundSetting(int64_t value);
int64_t FDX_SetMeasureCondition(FDX_MeasureCondition& condition);
int64_t FDX_SetCalibration(uint32_t type);
int64_t FDX_Calibration(uint32_t type);
int64_t FDX_StartMeasurement();
// The library gets the address of a copy of data: only the floats it points to reach the caller.
int64_t FDX_GetMeasureData(FDX_MeasureData data, uint32_t& a, uint32_t& b, uint32_t c, FDX_CalcCondition& calc);

// What ended the wait for a measurement, as the flags tell it.
enum class MeasureEvent { None, Completed, Failed, Disconnected };
MeasureEvent PendingMeasureEvent();
// The message of a failed or lost measurement; "" for the others.
std::string MeasureEventMessage(MeasureEvent event);

} // namespace MYIROModule
