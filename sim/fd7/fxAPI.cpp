// The simulated FD-7 library: one device behind an opaque handle, properties
// by id, a button that sets its status words until they are read, reflective
// readings (36 values, 380 to 730 nm) and emissive ones in mW (75 values,
// 360 to 730 nm).
#include "../common/SimControl.h"
#include "../common/SimWorld.h"

#include <array>
#include <cstring>
#include <set>
#include <vector>

namespace {

enum Status : uint32_t { Ok = 0, NoDevice = 0x80000001u, InvalidHandle = 0x80000002u, BadArgument = 0x80000003u,
                         NotRemote = 0x80000004u, NotOnWhiteTile = 0x80000005u, NotCalibrated = 0x80000006u,
                         NoData = 0x80000007u, DeviceLost = 0x80000008u };

struct Device {
    int unused = 0;
};

struct State {
    Device device;
    bool present = true;
    bool open = false;
    bool unplugged = false;
    int64_t remote = 0;
    int64_t condition = 0;
    int64_t mode = 0;
    std::set<int64_t> calibrated;
    std::array<uint32_t, 4> words{};
    std::vector<float> measurement;
    uint32_t serial = 7000123;
    uint32_t model = 100;
};

State& S()
{
    static State s;
    return s;
}

void ResetLib()
{
    S() = State{};
}

std::string Name(void* h)
{
    return h == &S().device ? "dev" : h ? "?" : "null";
}

// 0 when the handle is the open device's, else its status.
uint32_t Check(void* h)
{
    if (S().unplugged)
        return DeviceLost;
    return h == &S().device && S().open ? Ok : InvalidHandle;
}

bool Failing(const char* f, uint32_t& status)
{
    int64_t code;
    if (!sim::Fail(f, code))
        return false;
    status = static_cast<uint32_t>(code);
    return true;
}

} // namespace

SIM_EXPORT uint32_t DIEnumDevice(void** cell)
{
    sim::ApiGuard guard;
    sim::Log("DIEnumDevice()");
    uint32_t st;
    if (Failing("DIEnumDevice", st))
        return st;
    if (!S().present || S().unplugged)
        return NoDevice;
    S().open = true;
    *cell = &S().device;
    return Ok;
}

SIM_EXPORT uint32_t DICloseDevice(void** handle)
{
    sim::ApiGuard guard;
    sim::Log("DICloseDevice(" + Name(*handle) + ")");
    uint32_t st;
    if (Failing("DICloseDevice", st))
        return st;
    if (const uint32_t bad = Check(*handle))
        return bad;
    S().open = false;
    S().remote = 0;
    S().calibrated.clear();
    return Ok;
}

SIM_EXPORT uint32_t DIGetDevInfo(void* h, uint8_t* record)
{
    sim::ApiGuard guard;
    sim::Log("DIGetDevInfo(" + Name(h) + ")");
    uint32_t st;
    if (Failing("DIGetDevInfo", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    std::memcpy(record + 8, &S().serial, 4);
    std::memcpy(record + 100, &S().model, 4);
    return Ok;
}

SIM_EXPORT uint32_t DISetProperty(void* h, int64_t id, int64_t* value)
{
    sim::ApiGuard guard;
    sim::Log("DISetProperty(" + Name(h) + "," + std::to_string(id) + "," + std::to_string(*value) + ")");
    uint32_t st;
    if (Failing("DISetProperty", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    State& s = S();
    if (id == 8) {
        s.remote = *value != 0;
        return Ok;
    }
    if (!s.remote)
        return NotRemote;
    if (id == 4 && (*value == 0 || *value == 2 || *value == 160))
        s.condition = *value;
    else if (id == 0 && (*value == 0 || *value == 3))
        s.mode = *value;
    else
        return BadArgument;
    return Ok;
}

SIM_EXPORT uint32_t DIGetProperty(void* h, int64_t id, int64_t* value)
{
    sim::ApiGuard guard;
    sim::Log("DIGetProperty(" + Name(h) + "," + std::to_string(id) + ")");
    uint32_t st;
    if (Failing("DIGetProperty", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    switch (id) {
    case 8: *value = S().remote; return Ok;
    case 4: *value = S().condition; return Ok;
    case 0: *value = S().mode; return Ok;
    default: return BadArgument;
    }
}

SIM_EXPORT uint32_t DIGetButtonStatus(void* h, uint8_t* words)
{
    sim::ApiGuard guard;
    sim::Log("DIGetButtonStatus(" + Name(h) + ")");
    uint32_t st;
    if (Failing("DIGetButtonStatus", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    std::memcpy(words, S().words.data(), 16);
    S().words = {};
    return Ok;
}

SIM_EXPORT uint32_t DIDoCalibration(void* h, int64_t mode)
{
    sim::ApiGuard guard;
    sim::Log("DIDoCalibration(" + Name(h) + "," + std::to_string(mode) + ")");
    uint32_t st;
    if (Failing("DIDoCalibration", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    if (!S().remote)
        return NotRemote;
    if (mode != 37 && mode != 7)
        return BadArgument;
    if (mode == 37 && sim::world().target != sim::WhiteTile)
        return NotOnWhiteTile;
    S().calibrated.insert(mode);
    return Ok;
}

SIM_EXPORT uint32_t DIDoMeasurement(void* h)
{
    sim::ApiGuard guard;
    sim::Log("DIDoMeasurement(" + Name(h) + ")");
    uint32_t st;
    if (Failing("DIDoMeasurement", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    State& s = S();
    if (!s.calibrated.count(s.mode == 0 ? 37 : 7))
        return NotCalibrated;
    const double v = sim::NextVariation();
    s.measurement.clear();
    if (s.mode == 0) {
        const int condition = s.condition == 2 ? 1 : s.condition == 160 ? 2 : 0;
        for (int i = 0; i < 36; ++i)
            s.measurement.push_back(static_cast<float>(sim::Reflectance(380 + 10 * i, condition) * v));
    } else {
        for (int i = 0; i < 75; ++i)
            s.measurement.push_back(static_cast<float>(sim::Emission(360 + 5 * i) * 1000.0 * v));
    }
    return Ok;
}

SIM_EXPORT uint32_t DIGetSpectrum(void* h, int64_t kind, float* buffer, int64_t count)
{
    sim::ApiGuard guard;
    sim::Log("DIGetSpectrum(" + Name(h) + "," + std::to_string(kind) + "," + std::to_string(count) + ")");
    uint32_t st;
    if (Failing("DIGetSpectrum", st))
        return st;
    if (const uint32_t bad = Check(h))
        return bad;
    const std::vector<float>& m = S().measurement;
    if (m.empty())
        return NoData;
    if (kind != 0 || count != static_cast<int64_t>(m.size()))
        return BadArgument;
    std::memcpy(buffer, m.data(), m.size() * sizeof(float));
    return Ok;
}

SIM_COMMON_CONTROLS(ResetLib)

namespace {

// Back on the bus as a fresh device: closed and uncalibrated.
void Replug()
{
    State& s = S();
    s.unplugged = false;
    s.open = false;
    s.remote = 0;
    s.calibrated.clear();
    s.measurement.clear();
    s.words = {};
}

std::map<std::string, sim::Handler> Handlers()
{
    auto h = sim::CommonHandlers(ResetLib);
    // A press without a word is the button as every window sees it: word 0
    // for the light window, word 1 for calibration and the reflective ones.
    h["press"] = [](const sim::Words& a, std::string&) -> std::string {
        int64_t word = 0;
        if (a.empty()) {
            S().words[0] = S().words[1] = 1;
            return {};
        }
        if (a.size() != 1 || !sim::ToInt(a[0], word) || word < 0 || word > 3)
            return sim::kUsage;
        S().words[static_cast<std::size_t>(word)] = 1;
        return {};
    };
    h["unplug"] = sim::Plain([] { S().unplugged = true; });
    h["replug"] = sim::Plain(Replug);
    h["present"] = sim::Switch([](bool on) { S().present = on; });
    h["model"] = sim::Number(0, 0xFFFFFFFF, [](int64_t n) { S().model = static_cast<uint32_t>(n); });
    return h;
}

const sim::ControlChannel channel("fxAPI", sim::FD7, Handlers());

} // namespace

// Presses the button: status word `word` reads non-zero once.
SIM_EXPORT void Sim_PressButton(int word) { S().words.at(word) = 1; }
SIM_EXPORT void Sim_SetPresent(int on) { S().present = on != 0; }
SIM_EXPORT void Sim_SetModel(uint32_t model) { S().model = model; }
SIM_EXPORT void Sim_Unplug() { S().unplugged = true; }
SIM_EXPORT void Sim_Replug() { Replug(); }
SIM_EXPORT int Sim_IsOpen() { return S().open ? 1 : 0; }
