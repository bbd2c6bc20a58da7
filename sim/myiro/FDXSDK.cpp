// The simulated MYIRO-1 library. Device events reach the registered callback
// during the call that causes them, or, when asked, from the library's own
// thread (the causing call waits until the event has been delivered).
#include "../common/SimControl.h"
#include "../common/SimWorld.h"

#include <array>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace {

using Callback = void (*)(int64_t, int64_t, int64_t);

enum Code : int32_t { Ok = 0, NotConnected = 1, NoDevice = 2, NotCalibrated = 4, BadArgument = 5,
                      Disconnected = 6, NoData = 7, NotOnWhiteTile = 8 };

struct State {
    Callback callback = nullptr;
    bool connected = false;
    bool unplugged = false;
    uint32_t ports = 1;
    int32_t measureType = 0;
    uint32_t calibrationType = 0;
    std::set<uint32_t> calibrated;
    uint8_t sound = 0xFF;
    bool hasMeasurement = false;
    int32_t measuredType = 0;
    std::array<std::array<float, 36>, 3> reflective{};
    std::array<float, 75> emissive{};
    int outcome = 3; // event that ends a measurement: 3 completed, 4 failed, 0 none
    bool failNext = false;
    bool eventThread = false;
    int64_t reportedCount = -1;
};

State& S()
{
    static State s;
    return s;
}

// Delivers events on a worker thread that lives as long as the process.
class EventThread {
public:
    void Deliver(Callback cb, int64_t event)
    {
        std::unique_lock<std::mutex> lock(m_);
        if (!worker_.joinable())
            worker_ = std::thread([this] { Run(); });
        const uint64_t ticket = ++posted_;
        queue_.push_back({cb, event});
        cv_.notify_all();
        cv_.wait(lock, [&] { return delivered_ >= ticket; });
    }
    ~EventThread()
    {
        {
            std::lock_guard<std::mutex> lock(m_);
            stop_ = true;
        }
        cv_.notify_all();
        if (worker_.joinable())
            worker_.join();
    }

private:
    void Run()
    {
        std::unique_lock<std::mutex> lock(m_);
        for (;;) {
            cv_.wait(lock, [&] { return stop_ || !queue_.empty(); });
            if (stop_)
                return;
            auto [cb, event] = queue_.front();
            queue_.pop_front();
            lock.unlock();
            cb(event, 0, 0);
            lock.lock();
            ++delivered_;
            cv_.notify_all();
        }
    }
    std::mutex m_;
    std::condition_variable cv_;
    std::deque<std::pair<Callback, int64_t>> queue_;
    std::thread worker_;
    uint64_t posted_ = 0, delivered_ = 0;
    bool stop_ = false;
};

void Send(int64_t event)
{
    State& s = S();
    if (!s.callback || event == 0)
        return;
    if (s.eventThread) {
        static EventThread thread;
        thread.Deliver(s.callback, event);
    } else {
        s.callback(event, 0, 0);
    }
}

uint32_t Serial(uint32_t port)
{
    return 12345 + port;
}

// Takes a measurement of the target under the set measure type and reports it.
void TakeMeasurement()
{
    State& s = S();
    const uint32_t needed = s.measureType == 0 ? 0 : s.measureType == 2 ? 1 : 2;
    if (!s.calibrated.count(needed) || s.outcome == 4 || s.failNext) {
        s.failNext = false;
        Send(4);
        return;
    }
    const double v = sim::NextVariation();
    s.measuredType = s.measureType;
    if (s.measureType == 0) {
        for (int c = 0; c < 3; ++c)
            for (int i = 0; i < 36; ++i)
                s.reflective[c][i] = static_cast<float>(sim::Reflectance(380 + 10 * i, c) * v);
    } else {
        for (int i = 0; i < 75; ++i)
            s.emissive[i] = static_cast<float>(sim::Emission(360 + 5 * i) * 10.0 * v);
    }
    s.hasMeasurement = true;
    Send(s.outcome);
}

bool Failing(const char* f, int64_t& code)
{
    return sim::Fail(f, code);
}

void ResetLib()
{
    const Callback keep = S().callback; // the application registers once per connection
    S() = State{};
    S().callback = keep;
}

} // namespace

SIM_EXPORT int32_t FDX_RegisterDeviceEventHandler(Callback callback)
{
    sim::ApiGuard guard;
    sim::Log("FDX_RegisterDeviceEventHandler()");
    int64_t c;
    if (Failing("FDX_RegisterDeviceEventHandler", c))
        return static_cast<int32_t>(c);
    S().callback = callback;
    return Ok;
}

SIM_EXPORT int32_t FDX_GetDevicePortList(uint8_t* buffer, uint32_t* count, uint32_t limit)
{
    sim::ApiGuard guard;
    sim::Log("FDX_GetDevicePortList(" + std::to_string(limit) + ")");
    int64_t c;
    if (Failing("FDX_GetDevicePortList", c))
        return static_cast<int32_t>(c);
    State& s = S();
    *count = s.unplugged ? 0 : s.ports;
    for (uint32_t p = 0; p < std::min(limit, *count); ++p) {
        uint8_t* record = buffer + 48 * p;
        std::memset(record, 0, 48);
        std::memcpy(record, "USB", 3);
        const uint32_t serial = Serial(p);
        std::memcpy(record + 40, &serial, 4);
    }
    return Ok;
}

SIM_EXPORT int32_t FDX_Connect(uint8_t* buffer, uint32_t value)
{
    sim::ApiGuard guard;
    sim::Log("FDX_Connect(" + std::to_string(value) + ")");
    int64_t c;
    if (Failing("FDX_Connect", c))
        return static_cast<int32_t>(c);
    State& s = S();
    if (value != 10)
        return BadArgument;
    uint32_t serial = 0;
    std::memcpy(&serial, buffer + 40, 4);
    if (s.unplugged || s.ports == 0 || serial < Serial(0) || serial >= Serial(s.ports))
        return NoDevice;
    s.connected = true;
    return Ok;
}

SIM_EXPORT int32_t FDX_Disconnect()
{
    sim::ApiGuard guard;
    sim::Log("FDX_Disconnect()");
    int64_t c;
    if (Failing("FDX_Disconnect", c))
        return static_cast<int32_t>(c);
    if (!S().connected)
        return NotConnected;
    S().connected = false;
    return Ok;
}

SIM_EXPORT int32_t FDX_SetSoundSetting(uint8_t* setting)
{
    sim::ApiGuard guard;
    sim::Log("FDX_SetSoundSetting(" + std::to_string(*setting) + ")");
    int64_t c;
    if (Failing("FDX_SetSoundSetting", c))
        return static_cast<int32_t>(c);
    if (!S().connected)
        return S().unplugged ? Disconnected : NotConnected;
    S().sound = *setting;
    return Ok;
}

SIM_EXPORT int32_t FDX_SetMeasureCondition(const uint8_t* record)
{
    sim::ApiGuard guard;
    int32_t type = 0, option = 0;
    std::memcpy(&type, record, 4);
    std::memcpy(&option, record + 4, 4);
    sim::Log("FDX_SetMeasureCondition(" + std::to_string(type) + "," + std::to_string(option) + ")");
    int64_t c;
    if (Failing("FDX_SetMeasureCondition", c))
        return static_cast<int32_t>(c);
    if (!S().connected)
        return S().unplugged ? Disconnected : NotConnected;
    if (type != 0 && type != 2 && type != 3)
        return BadArgument;
    S().measureType = type;
    return Ok;
}

SIM_EXPORT int32_t FDX_SetCalibration(uint32_t type)
{
    sim::ApiGuard guard;
    sim::Log("FDX_SetCalibration(" + std::to_string(type) + ")");
    int64_t c;
    if (Failing("FDX_SetCalibration", c))
        return static_cast<int32_t>(c);
    if (!S().connected)
        return S().unplugged ? Disconnected : NotConnected;
    if (type > 2)
        return BadArgument;
    S().calibrationType = type;
    return Ok;
}

SIM_EXPORT int32_t FDX_Calibration(uint32_t type)
{
    sim::ApiGuard guard;
    sim::Log("FDX_Calibration(" + std::to_string(type) + ")");
    int64_t c;
    if (Failing("FDX_Calibration", c)) {
        Send(9);
        return static_cast<int32_t>(c);
    }
    State& s = S();
    if (!s.connected)
        return s.unplugged ? Disconnected : NotConnected;
    if (type > 2)
        return BadArgument;
    if (type == 0 && sim::world().target != sim::WhiteTile) {
        Send(9);
        return NotOnWhiteTile;
    }
    s.calibrated.insert(type);
    Send(8);
    return Ok;
}

SIM_EXPORT int32_t FDX_StartMeasurement()
{
    sim::ApiGuard guard;
    sim::Log("FDX_StartMeasurement()");
    int64_t c;
    if (Failing("FDX_StartMeasurement", c))
        return static_cast<int32_t>(c);
    if (!S().connected)
        return S().unplugged ? Disconnected : NotConnected;
    TakeMeasurement();
    return Ok;
}

SIM_EXPORT int32_t FDX_GetMeasureData(const uint8_t* data, uint32_t* a, uint32_t* b, uint32_t third,
                                      const uint8_t* calc)
{
    float* values = nullptr;
    uint32_t valueCount = 0;
    std::memcpy(&values, data, 8);
    std::memcpy(&valueCount, data + 8, 4);
    int32_t condition = 0, calcType = 0;
    std::memcpy(&condition, calc, 4);
    std::memcpy(&calcType, calc + 16, 4);
    sim::Log("FDX_GetMeasureData(" + std::string(values ? "buffer" : "null") + "," + std::to_string(valueCount) +
             "," + std::to_string(third) + "," + std::to_string(condition) + "," + std::to_string(calcType) + ")");
    int64_t c;
    if (Failing("FDX_GetMeasureData", c))
        return static_cast<int32_t>(c);
    State& s = S();
    if (!s.connected)
        return s.unplugged ? Disconnected : NotConnected;
    *b = 1;
    if (!s.hasMeasurement) {
        *a = 0;
        return Ok;
    }
    const bool reflective = calcType == 10;
    if ((calcType != 10 && calcType != 12 && calcType != 13) || condition < 0 || condition > 2)
        return BadArgument;
    if (reflective != (s.measuredType == 0) || (calcType == 12 && s.measuredType != 2) ||
        (calcType == 13 && s.measuredType != 3))
        return NoData;
    const uint32_t n = reflective ? 36 : 75;
    *a = s.reportedCount >= 0 ? static_cast<uint32_t>(s.reportedCount) : n;
    if (values) {
        const float* from = reflective ? s.reflective[condition].data() : s.emissive.data();
        std::memcpy(values, from, std::min(n, valueCount) * sizeof(float));
    }
    return Ok;
}

SIM_COMMON_CONTROLS(ResetLib)

namespace {

// The instrument's own button: it measures and reports without being asked.
void PressButton()
{
    if (S().connected)
        TakeMeasurement();
}

void Unplug()
{
    S().unplugged = true;
    S().connected = false;
    Send(6);
}

// On a port again; the application connects and calibrates anew.
void Replug()
{
    S().unplugged = false;
    S().calibrated.clear();
    S().hasMeasurement = false;
}

std::map<std::string, sim::Handler> Handlers()
{
    auto h = sim::CommonHandlers(ResetLib);
    h["press"] = sim::Plain(PressButton);
    h["unplug"] = sim::Plain(Unplug);
    h["replug"] = sim::Plain(Replug);
    h["ports"] = sim::Number(0, 16, [](int64_t n) { S().ports = static_cast<uint32_t>(n); });
    h["event"] = sim::Number(0, 1000, [](int64_t n) { Send(n); });
    h["eventthread"] = sim::Switch([](bool on) { S().eventThread = on; });
    h["outcome"] = [](const sim::Words& a, std::string&) -> std::string {
        if (a.size() != 1 || (a[0] != "0" && a[0] != "3" && a[0] != "4"))
            return sim::kUsage;
        S().outcome = a[0][0] - '0';
        return {};
    };
    h["failnext"] = sim::Plain([] { S().failNext = true; });
    h["samplecount"] = sim::Number(-1, 1000, [](int64_t n) { S().reportedCount = n; });
    return h;
}

const sim::ControlChannel channel("FDXSDK", sim::Myiro, Handlers());

} // namespace

SIM_EXPORT void Sim_PressButton() { PressButton(); }
SIM_EXPORT void Sim_Unplug() { Unplug(); }
SIM_EXPORT void Sim_Replug() { Replug(); }
SIM_EXPORT void Sim_SendEvent(int64_t event) { Send(event); }
SIM_EXPORT void Sim_SetPortCount(uint32_t n) { S().ports = n; }
SIM_EXPORT void Sim_SetEventThread(int on) { S().eventThread = on != 0; }
// 3 completes every later measurement, 4 makes it fail, 0 leaves it without an event.
SIM_EXPORT void Sim_SetMeasureOutcome(int event) { S().outcome = event; }
// Only the next measurement fails (event 4, nothing measured); later ones end as set.
SIM_EXPORT void Sim_FailNextMeasurement() { S().failNext = true; }
SIM_EXPORT void Sim_ReportSampleCount(int64_t n) { S().reportedCount = n; }
SIM_EXPORT int Sim_SoundSetting() { return S().sound; }
