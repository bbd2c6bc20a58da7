// The simulated eXact library: one instrument, its latest reading in up to
// three spectral sets (M0, M2, M3) in percent, 400 to 700 nm at 10 nm.
#include "../common/SimControl.h"
#include "../common/SimWorld.h"

#include <array>
#include <map>
#include <string>

namespace {

struct State {
    bool present = true;
    bool connected = false;
    bool calibrated = false;
    // ready announces a new reading and is cleared by the first data read, while hasReading stays,
    // so the remaining values can still be read.
    bool ready = false;
    bool hasReading = false;
    int64_t setCount = 3;
    std::array<std::array<float, 31>, 3> sets{};
    std::map<std::string, std::string> options{{"Measurement_Area", "6mm"}, {"FilterPosition", "0"}};
    std::string reply; // the last text handed out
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

// The pointer leads into S().reply, so it holds only until the next text is handed out or the
// state is reset; a caller that needs the text longer has to copy it.
const char* Reply(const std::string& text)
{
    S().reply = text;
    return S().reply.c_str();
}

// Asking also counts the call towards a pending failure, so its place in a condition matters:
// behind a false && it is not reached. The code is dropped, as the functions that ask can only
// report 0 or an empty text.
bool Failing(const char* f)
{
    int64_t code;
    return sim::Fail(f, code);
}

} // namespace

SIM_EXPORT uint8_t Connect()
{
    sim::ApiGuard guard;
    sim::Log("Connect()");
    // Failing comes first, so the call counts even with no instrument present.
    if (Failing("Connect") || !S().present)
        return 0;
    S().connected = true;
    return 1;
}

SIM_EXPORT uint8_t Disconnect()
{
    sim::ApiGuard guard;
    sim::Log("Disconnect()");
    if (Failing("Disconnect"))
        return 0;
    S().connected = false;
    return 1;
}

SIM_EXPORT const char* GetSerialNum()
{
    sim::ApiGuard guard;
    sim::Log("GetSerialNum()");
    return Reply(S().connected && !Failing("GetSerialNum") ? "1234567" : "");
}

SIM_EXPORT const char* GetOption(const char* key)
{
    sim::ApiGuard guard;
    sim::Log(std::string("GetOption(") + key + ")");
    auto it = S().options.find(key);
    return Reply(S().connected && !Failing("GetOption") && it != S().options.end() ? it->second : "");
}

SIM_EXPORT uint8_t SetOption(const char* key, const char* value)
{
    sim::ApiGuard guard;
    sim::Log(std::string("SetOption(") + key + "," + value + ")");
    if (!S().connected || Failing("SetOption"))
        return 0;
    S().options[key] = value;
    return 1;
}

SIM_EXPORT const char* Execute(const char* command)
{
    sim::ApiGuard guard;
    sim::Log(std::string("Execute(") + command + ")");
    if (!S().connected || Failing("Execute"))
        return Reply("");
    if (std::string(command) == "MEAS GET FILTERPOSITION")
        return Reply(S().options["FilterPosition"]);
    return Reply("ERROR");
}

SIM_EXPORT uint8_t CalibrateStep(const char* step)
{
    sim::ApiGuard guard;
    sim::Log(std::string("CalibrateStep(") + step + ")");
    // Only the step Auto is known, and the white tile must be the target; a failed attempt leaves
    // an earlier calibration standing.
    if (!S().connected || Failing("CalibrateStep") || std::string(step) != "Auto" ||
        sim::world().target != sim::WhiteTile)
        return 0;
    S().calibrated = true;
    return 1;
}

SIM_EXPORT uint8_t IsDataReady()
{
    sim::ApiGuard guard;
    sim::Log("IsDataReady()");
    return S().connected && !Failing("IsDataReady") && S().ready ? 1 : 0;
}

SIM_EXPORT int64_t GetSpectralSetCount()
{
    sim::ApiGuard guard;
    sim::Log("GetSpectralSetCount()");
    return S().connected && S().hasReading ? S().setCount : 0;
}

SIM_EXPORT float GetSpectralData(int64_t set, int64_t index)
{
    sim::ApiGuard guard;
    sim::Log("GetSpectralData(" + std::to_string(set) + "," + std::to_string(index) + ")");
    State& s = S();
    // Cleared ahead of the tests, so even a refused index ends the announcement.
    s.ready = false; // reported once, until read
    if (!s.connected || !s.hasReading || set < 0 || set >= s.setCount || index < 0 || index > 30)
        return 0.0f;
    return s.sets[set][index];
}

SIM_COMMON_CONTROLS(ResetLib)

namespace {

// The instrument's button: a calibrated eXact measures the target.
void PressButton()
{
    State& s = S();
    // A press before connection or calibration is ignored without an error, so the press command
    // still answers "ok".
    if (!s.connected || !s.calibrated)
        return;
    // Taken once per press: all three sets share the factor, and one queued factor serves one
    // press.
    const double v = sim::NextVariation();
    // Reflectance's condition numbers for sets 0, 1 and 2. Condition 1 (M1) is not among them, so
    // set 1 holds M2.
    const int conditions[3] = {0, 2, 3};
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 31; ++i)
            s.sets[k][i] = static_cast<float>(sim::Reflectance(400 + 10 * i, conditions[k]) * 100.0 * v);
    s.hasReading = true;
    s.ready = true;
}

void Unplug()
{
    S().connected = false;
    S().present = false;
}

// Attached again; the application connects and calibrates anew.
void Replug()
{
    S().present = true;
    S().calibrated = false;
    S().ready = false;
}

std::map<std::string, sim::Handler> Handlers()
{
    auto h = sim::CommonHandlers(ResetLib);
    h["press"] = sim::Plain(PressButton);
    h["unplug"] = sim::Plain(Unplug);
    h["replug"] = sim::Plain(Replug);
    h["sets"] = sim::Number(0, 3, [](int64_t n) { S().setCount = n; });
    // Only Connect looks at present, so turning it off leaves an open connection working; unplug
    // also closes it.
    h["present"] = sim::Switch([](bool on) { S().present = on; });
    h["option"] = [](const sim::Words& a, std::string&) -> std::string {
        if (a.size() != 2)
            return sim::kUsage;
        S().options[a[0]] = a[1];
        return {};
    };
    return h;
}

// Built when the library is loaded, which is when the environment is read; the name given here
// makes the socket eXact.sock.
const sim::ControlChannel channel("eXact", sim::Exact, Handlers());

} // namespace

// The same helpers serve these exports and the control lines, so a press or unplug has the same
// effect from inside the process as from outside.
SIM_EXPORT void Sim_PressButton() { PressButton(); }
SIM_EXPORT void Sim_SetSetCount(int64_t n) { S().setCount = n; }
SIM_EXPORT void Sim_SetPresent(int on) { S().present = on != 0; }
SIM_EXPORT void Sim_Unplug() { Unplug(); }
SIM_EXPORT void Sim_Replug() { Replug(); }
SIM_EXPORT void Sim_SetOption(const char* key, const char* value) { S().options[key] = value; }
