#pragma once
// A simulator library's control channel: when VANTOREL_SIM_CONTROL names a
// folder, the library listens on <folder>/<library>.sock and takes one
// control line per connection (see ControlCommands.h), so that a person or a
// test can drive the simulated instrument from outside the process.
#include "ControlCommands.h"

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace sim {

using Words = std::vector<std::string>;
// A command's handler: the words after the command. It returns "" when done,
// or the reason it could not be; `output` receives text shown before "ok".
using Handler = std::function<std::string(const Words& args, std::string& output)>;

class ControlChannel {
public:
    // Opens the channel when the environment asks for one; `which` is the
    // library's bit in Libraries.
    ControlChannel(const char* library, uint32_t which, std::map<std::string, Handler> handlers);
    ControlChannel(const ControlChannel&) = delete;
    ControlChannel& operator=(const ControlChannel&) = delete;
};

// Held by every library function while a control channel is open, so that a
// control line never runs in the middle of the application's call.
class ApiGuard {
public:
    ApiGuard();
    ~ApiGuard();
    ApiGuard(const ApiGuard&) = delete;
    ApiGuard& operator=(const ApiGuard&) = delete;

private:
    bool locked_;
};

// The answer to one control line, with the library's lock held.
std::string RunControlLine(const std::string& line, const char* library, uint32_t which,
                           const std::map<std::string, Handler>& handlers);

// Handlers every library shares: target, display, noise, factor, fail, log,
// clearlog, and reset with the library's own reset.
std::map<std::string, Handler> CommonHandlers(void (*resetLibrary)());

// What a handler returns for arguments it cannot take: the answer then shows
// the command's usage.
inline const std::string kUsage = "usage";

// Handlers of the common shapes: no arguments, one whole number within
// [min, max], one on/off switch.
Handler Plain(std::function<void()> act);
Handler Number(int64_t min, int64_t max, std::function<void(int64_t)> set);
Handler Switch(std::function<void(bool)> set);

// Argument helpers for the handlers; false when the text is no such number.
bool ToInt(const std::string& text, int64_t& value);
bool ToDouble(const std::string& text, double& value);
bool ToSwitch(const std::string& text, bool& on);

} // namespace sim
