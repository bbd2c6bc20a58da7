#pragma once
// The simulated i1Pro and i1Pro3: devices found by enumeration, options by key,
// calibration per measurement mode on the white tile, and readings of the target.
#include "../common/SimControl.h"
#include "../common/SimWorld.h"

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace sim {

struct I1Device {
    std::map<std::string, std::string> options;
    bool open = false;
    std::set<std::string> calibrated;
    std::string mode;
    std::string index = "M0";
    std::string recognition;
    std::vector<std::array<std::array<float, 36>, 4>> samples; // per reading: M0, M1, M2, M3
};

class I1Sim {
public:
    explicit I1Sim(bool pro3) : pro3_(pro3) { Reset(); }

    void Reset()
    {
        devices_.clear();
        handles_.clear();
        button_ = false;
        unplugged_ = false;
        reportedSamples_ = -1;
        flashCount_ = 3;
        storedSamples_ = 1;
        AddDevices(1, pro3_ ? "i1Pro3(LA)" : "i1Pro");
    }

    void AddDevices(int n, const std::string& type)
    {
        for (int i = 0; i < n; ++i) {
            auto d = std::make_unique<I1Device>();
            const std::string serial = std::to_string((pro3_ ? 3000001 : 1000001) + devices_.size());
            d->options = {{"DeviceTypeKey", type}, {"SerialNumber", serial}, {"HWRevision", "D"},
                          {"LastError", "0"}, {"LastErrorNumber", "0"}, {"HasUVcutFilter", "0"}};
            if (!pro3_) {
                d->options["AvailableMeasurementModes"] =
                    "ReflectanceSpot;DualReflectanceSpot;EmissionSpot;AmbientLightSpot;AmbientLightScan";
            } else if (type == "i1Pro3(SA)") {
                d->options["AvailableMeasurementModes"] = "ReflectanceSpot;ReflectanceScan;EmissionSpot";
                d->options["HasPolarizer"] = "0";
                d->options["HasHeadSensor"] = "0";
                d->options["DeviceHeadSensorKey"] = "";
            } else {
                d->options["AvailableMeasurementModes"] =
                    "ReflectanceSpot;ReflectanceScan;ReflectanceM3Spot;ReflectanceM3Scan;EmissionSpot;AmbientLightSpot";
                d->options["HasPolarizer"] = "1";
                d->options["HasHeadSensor"] = "1";
                d->options["DeviceHeadSensorKey"] = "M3 polarizer head";
            }
            d->options["TimeUntilCalibrationExpire"] = "0";
            handles_.push_back(d.get());
            devices_.push_back(std::move(d));
        }
    }
    void ClearDevices()
    {
        devices_.clear();
        handles_.clear();
    }
    void SetDeviceOption(int index, const std::string& key, const std::string& value)
    {
        if (index >= 0 && index < static_cast<int>(devices_.size()))
            devices_[index]->options[key] = value;
    }
    void PressButton() { button_ = true; }
    void Unplug() { unplugged_ = true; }
    // Back on the bus as a fresh device: closed and uncalibrated.
    void Replug()
    {
        unplugged_ = false;
        button_ = false;
        for (auto& d : devices_) {
            d->open = false;
            d->calibrated.clear();
            d->samples.clear();
        }
    }
    void ReportSamples(int64_t n) { reportedSamples_ = n; }
    void SetFlashCount(int n) { flashCount_ = n; }
    void SetStoredSamples(int n) { storedSamples_ = n; }

    // --- the library functions ---
    int64_t GetDevices(void*** slot, int64_t& count)
    {
        *slot = handles_.data();
        count = unplugged_ ? 0 : static_cast<int64_t>(handles_.size());
        return 0;
    }
    int64_t Open(void* h)
    {
        I1Device* d = Find(h);
        if (!d)
            return pro3_ ? 9 : 10;
        if (unplugged_)
            return 12;
        d->open = true;
        return 0;
    }
    int64_t Close(void* h)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return code;
        d->open = false;
        d->calibrated.clear();
        d->samples.clear();
        return 0;
    }
    int64_t SetOption(void* h, const std::string& key, const std::string& value)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return code;
        if (key == "MeasurementMode") {
            if (!Listed(*d, value))
                return 10;
            d->mode = value;
        } else if (key == "ResultIndexKey") {
            if (value != "M0" && value != "M1" && value != "M2")
                return 10;
            d->index = value;
        } else if (key == "RecognitionKey") {
            d->recognition = value;
        } else if (key != "PrecisionCalibration") {
            return 10;
        }
        return 0;
    }
    uint32_t GetOption(void* h, const std::string& key, char* buffer, uint32_t* length)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return static_cast<uint32_t>(code);
        std::string value;
        if (key == "MeasurementMode")
            value = d->mode;
        else if (key == "ResultIndexKey")
            value = d->index;
        else if (auto it = d->options.find(key); it != d->options.end())
            value = it->second;
        else
            return 10;
        if (value.size() + 1 > *length) {
            *length = static_cast<uint32_t>(value.size() + 1);
            return 2;
        }
        std::memcpy(buffer, value.c_str(), value.size() + 1);
        *length = static_cast<uint32_t>(value.size());
        return 0;
    }
    int64_t Calibrate(void* h)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return code;
        if (d->mode.empty())
            return 15;
        if (world().target != WhiteTile)
            return 54;
        d->calibrated.insert(d->mode);
        if (pro3_ && d->options["TimeUntilCalibrationExpire"] == "0")
            d->options["TimeUntilCalibrationExpire"] = "7200";
        return 0;
    }
    int64_t Trigger(void* h)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return code;
        if (d->mode.empty())
            return 15;
        if (!d->calibrated.count(d->mode))
            return 13;
        const bool reflective = d->mode.find("Reflectance") != std::string::npos;
        const bool m3 = d->mode.find("M3") != std::string::npos;
        const bool flash = d->mode == "AmbientLightScan" && d->recognition == "RecognitionFlash";
        d->samples.clear();
        for (int s = 0; s < (flash ? flashCount_ : storedSamples_); ++s) {
            std::array<std::array<float, 36>, 4> reading{};
            const double v = NextVariation();
            for (int c = 0; c < 4; ++c)
                for (int i = 0; i < 36; ++i) {
                    const double nm = 380 + 10 * i;
                    reading[c][i] = static_cast<float>(
                        reflective ? Reflectance(nm, m3 ? 3 : c) * v : Emission(nm) * 50.0 * v / (s + 1));
                }
            d->samples.push_back(reading);
        }
        return 0;
    }
    int64_t AvailableSamples(void* h)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return 0;
        return reportedSamples_ >= 0 ? reportedSamples_ : static_cast<int64_t>(d->samples.size());
    }
    int64_t GetSpectrum(void* h, float* buffer, int64_t index)
    {
        int64_t code = 0;
        I1Device* d = Check(h, code);
        if (!d)
            return code;
        if (index < 0 || index >= static_cast<int64_t>(d->samples.size()))
            return 14;
        int condition = d->index == "M1" ? 1 : d->index == "M2" ? 2 : 0;
        if (!pro3_ && condition == 1 && d->mode != "DualReflectanceSpot")
            return 16;
        std::memcpy(buffer, d->samples[index][condition].data(), 36 * sizeof(float));
        return 0;
    }
    // The values of a sample of the last trigger under the condition now chosen,
    // as GetSpectrum would hand them over; 14 when there is no such sample.
    int64_t LastReading(int64_t index, float* buffer)
    {
        for (auto& d : devices_)
            if (d->open && index >= 0 && index < static_cast<int64_t>(d->samples.size())) {
                const int condition = d->index == "M1" ? 1 : d->index == "M2" ? 2 : 0;
                std::memcpy(buffer, d->samples[index][condition].data(), 36 * sizeof(float));
                return 0;
            }
        return 14;
    }
    int64_t Button(void* h)
    {
        int64_t code = 0;
        if (!Check(h, code))
            return code;
        const bool pressed = button_;
        button_ = false;
        return pressed ? 1000 : 1001;
    }

    std::string Name(void* h) const
    {
        for (std::size_t i = 0; i < handles_.size(); ++i)
            if (handles_[i] == h)
                return std::to_string(i);
        return h ? "?" : "null";
    }

private:
    I1Device* Find(void* h)
    {
        for (void* known : handles_)
            if (known == h)
                return static_cast<I1Device*>(h);
        return nullptr;
    }
    // The open device behind a handle, or null with the library's code.
    I1Device* Check(void* h, int64_t& code)
    {
        I1Device* d = Find(h);
        if (!d || !d->open) {
            code = pro3_ ? 9 : (d ? 11 : 10);
            return nullptr;
        }
        if (unplugged_) {
            code = 12;
            return nullptr;
        }
        return d;
    }
    static bool Listed(const I1Device& d, const std::string& mode)
    {
        const std::string list = ";" + d.options.at("AvailableMeasurementModes") + ";";
        return !mode.empty() && list.find(";" + mode + ";") != std::string::npos;
    }

    bool pro3_;
    std::vector<std::unique_ptr<I1Device>> devices_;
    std::vector<void*> handles_;
    bool button_ = false;
    bool unplugged_ = false;
    int64_t reportedSamples_ = -1;
    int flashCount_ = 3;
    int storedSamples_ = 1; // samples a spot trigger leaves, as after readings taken off line
};

// The control lines of an i1 library besides the common ones.
inline std::map<std::string, Handler> I1Handlers(I1Sim& lib, void (*reset)())
{
    auto h = CommonHandlers(reset);
    h["press"] = Plain([&lib] { lib.PressButton(); });
    h["unplug"] = Plain([&lib] { lib.Unplug(); });
    h["replug"] = Plain([&lib] { lib.Replug(); });
    auto devices = [&lib](bool replace) {
        return [&lib, replace](const Words& a, std::string&) -> std::string {
            int64_t n = 0;
            if (a.size() != 2 || !ToInt(a[0], n) || n < 0 || n > 16)
                return kUsage;
            if (replace)
                lib.ClearDevices();
            lib.AddDevices(static_cast<int>(n), a[1]);
            return {};
        };
    };
    h["devices"] = devices(true);
    h["adddevices"] = devices(false);
    h["option"] = [&lib](const Words& a, std::string&) -> std::string {
        int64_t index = 0;
        if (a.size() != 3 || !ToInt(a[0], index))
            return kUsage;
        lib.SetDeviceOption(static_cast<int>(index), a[1], a[2]);
        return {};
    };
    h["samples"] = Number(-1, 1000, [&lib](int64_t n) { lib.ReportSamples(n); });
    h["flashes"] = Number(0, 1000, [&lib](int64_t n) { lib.SetFlashCount(static_cast<int>(n)); });
    h["stored"] = Number(0, 1000, [&lib](int64_t n) { lib.SetStoredSamples(static_cast<int>(n)); });
    return h;
}

} // namespace sim

// The library's functions under a prefix, with the given result types of the
// option read and the enumeration, and the enumeration's count type.
#define I1_SIM_EXPORTS(P, GetOptionResult, GetDevicesResult, CountType)                              \
    namespace {                                                                                       \
    sim::I1Sim& Lib() { static sim::I1Sim s(std::string(#P) == "I1PRO3_"); return s; }                \
    void ResetLib() { Lib().Reset(); }                                                                \
    bool Failing(const char* f, int64_t& code) { return sim::Fail(f, code); }                         \
    }                                                                                                 \
    SIM_EXPORT int64_t P##GetButtonStatusD(void* d)                                                   \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "GetButtonStatusD(" + Lib().Name(d) + ")");                                       \
        int64_t c;                                                                                    \
        return Failing(#P "GetButtonStatusD", c) ? c : Lib().Button(d);                               \
    }                                                                                                 \
    SIM_EXPORT int64_t P##GetNumberOfAvailableSamples(void* d)                                        \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "GetNumberOfAvailableSamples(" + Lib().Name(d) + ")");                            \
        int64_t c;                                                                                    \
        return Failing(#P "GetNumberOfAvailableSamples", c) ? c : Lib().AvailableSamples(d);          \
    }                                                                                                 \
    SIM_EXPORT int64_t P##Calibrate(void* d)                                                          \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "Calibrate(" + Lib().Name(d) + ")");                                              \
        int64_t c;                                                                                    \
        return Failing(#P "Calibrate", c) ? c : Lib().Calibrate(d);                                   \
    }                                                                                                 \
    SIM_EXPORT int64_t P##TriggerMeasurement(void* d)                                                 \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "TriggerMeasurement(" + Lib().Name(d) + ")");                                     \
        int64_t c;                                                                                    \
        return Failing(#P "TriggerMeasurement", c) ? c : Lib().Trigger(d);                            \
    }                                                                                                 \
    SIM_EXPORT int64_t P##GetSpectrum(void* d, float* buffer, int64_t index)                          \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "GetSpectrum(" + Lib().Name(d) + "," + std::to_string(index) + ")");              \
        int64_t c;                                                                                    \
        return Failing(#P "GetSpectrum", c) ? c : Lib().GetSpectrum(d, buffer, index);                \
    }                                                                                                 \
    SIM_EXPORT int64_t P##SetOption(void* d, const char* key, const char* value)                      \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "SetOption(" + Lib().Name(d) + "," + key + "," + value + ")");                    \
        int64_t c;                                                                                    \
        return Failing(#P "SetOption", c) ? c : Lib().SetOption(d, key, value);                       \
    }                                                                                                 \
    SIM_EXPORT GetOptionResult P##GetOption(void* d, const char* key, char* buffer, uint32_t* length) \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "GetOption(" + Lib().Name(d) + "," + key + ")");                                  \
        int64_t c;                                                                                    \
        if (Failing(#P "GetOption", c))                                                               \
            return static_cast<GetOptionResult>(c);                                                  \
        return Lib().GetOption(d, key, buffer, length);                                               \
    }                                                                                                 \
    SIM_EXPORT GetDevicesResult P##GetDevices(void*** slot, CountType* count)                         \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "GetDevices()");                                                                  \
        int64_t c;                                                                                    \
        int64_t n = 0;                                                                                \
        const int64_t result = Lib().GetDevices(slot, n);                                             \
        *count = static_cast<CountType>(n);                                                           \
        return static_cast<GetDevicesResult>(Failing(#P "GetDevices", c) ? c : result);               \
    }                                                                                                 \
    SIM_EXPORT int64_t P##OpenDevice(void* d)                                                         \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "OpenDevice(" + Lib().Name(d) + ")");                                             \
        int64_t c;                                                                                    \
        return Failing(#P "OpenDevice", c) ? c : Lib().Open(d);                                       \
    }                                                                                                 \
    SIM_EXPORT int64_t P##CloseDevice(void* d)                                                        \
    {                                                                                                 \
        sim::ApiGuard guard;                                                                          \
        sim::Log(#P "CloseDevice(" + Lib().Name(d) + ")");                                            \
        int64_t c;                                                                                    \
        return Failing(#P "CloseDevice", c) ? c : Lib().Close(d);                                     \
    }                                                                                                 \
    SIM_COMMON_CONTROLS(ResetLib)                                                                     \
    SIM_EXPORT void Sim_SetDevices(int n, const char* type)                                           \
    {                                                                                                 \
        Lib().ClearDevices();                                                                         \
        Lib().AddDevices(n, type);                                                                    \
    }                                                                                                 \
    SIM_EXPORT void Sim_AddDevices(int n, const char* type) { Lib().AddDevices(n, type); }            \
    SIM_EXPORT void Sim_SetDeviceOption(int index, const char* key, const char* value)                \
    {                                                                                                 \
        Lib().SetDeviceOption(index, key, value);                                                     \
    }                                                                                                 \
    SIM_EXPORT void Sim_PressButton() { Lib().PressButton(); }                                        \
    SIM_EXPORT void Sim_Unplug() { Lib().Unplug(); }                                                  \
    SIM_EXPORT void Sim_Replug() { Lib().Replug(); }                                                  \
    SIM_EXPORT void Sim_ReportSampleCount(int64_t n) { Lib().ReportSamples(n); }                      \
    SIM_EXPORT void Sim_SetFlashCount(int n) { Lib().SetFlashCount(n); }                            \
    SIM_EXPORT void Sim_SetStoredSamples(int n) { Lib().SetStoredSamples(n); }                      \
    SIM_EXPORT double Sim_Transmittance(double nm) { return sim::Transmittance(nm); }                \
    SIM_EXPORT int64_t Sim_LastReading(int64_t index, float* buffer) { return Lib().LastReading(index, buffer); }
