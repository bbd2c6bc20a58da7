/*
 * Runs the control channel inside the application's process. A ControlChannel opens the socket and
 * starts a detached thread in Serve, which passes each line to RunControlLine; that looks up the
 * first word in the library's handler map and calls the handler with the API mutex held. Library
 * functions take the same mutex through ApiGuard, but only once a channel is open. Handlers answer
 * with an empty string, a reason, or kUsage, which is replaced with text from kControlCommands.
 * The Plain, Number and Switch factories and the parsers do the common argument checks.
 */
#include "SimControl.h"

#include "ControlSocket.h"
#include "SimWorld.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <thread>

namespace sim {
namespace {

std::atomic<bool> channelOpen{false};

// Built on first use, so a library function called during start-up finds it ready. It is recursive
// so that a thread already holding it, such as a handler calling a guarded library function, does
// not deadlock.
std::recursive_mutex& ApiMutex()
{
    static std::recursive_mutex m;
    return m;
}

std::string UsageOf(const std::string& word, uint32_t which)
{
    std::string text;
    for (const ControlCommand& c : kControlCommands) {
        const std::string usage = c.Usage;
        // rfind with position 0 tests for a prefix. The added space keeps event from matching
        // eventthread, and fail from matching failnext.
        if ((c.Takes & which) && (usage == word || usage.rfind(word + " ", 0) == 0))
            text += (text.empty() ? "usage: " : " | ") + usage;
    }
    return text.empty() ? "unexpected arguments" : text;
}

struct Server {
    std::string Library;
    uint32_t Which;
    std::map<std::string, Handler> Handlers;
    int Fd = -1;
};

// Takes connections while the process runs: one line in, one answer out.
void Serve(Server* server)
{
    for (;;) {
        int connection = -1;
        std::string line;
        if (!TakeControlLine(server->Fd, connection, line)) {
            // These errors mean the listening descriptor itself is unusable, so accepting again
            // could not work; a refused peer sets EPERM and the loop goes on.
            if (errno == EBADF || errno == EINVAL || errno == ENOTSOCK)
                return;
            continue;
        }
        AnswerControlLine(connection, RunControlLine(line, server->Library.c_str(), server->Which, server->Handlers));
    }
}

// Removes the sockets when the process ends; a server itself is never freed,
// as its thread may still be waiting for a connection then.
struct SocketRemover {
    std::vector<std::string> Paths;
    ~SocketRemover()
    {
        for (const std::string& p : Paths)
            unlink(p.c_str());
    }
};
SocketRemover remover;

bool TargetNamed(const std::string& name, int& kind)
{
    static const std::map<std::string, int> kinds = {{"nothing", Nothing}, {"white", WhiteTile},
                                                     {"lightbox", LightBox}, {"sample", Sample},
                                                     {"light", LightSource}, {"display", Display}};
    const auto found = kinds.find(name);
    if (found == kinds.end())
        return false;
    kind = found->second;
    return true;
}

} // namespace

bool ToInt(const std::string& text, int64_t& value)
{
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // strtoll stops at the first character it cannot use, so 12x leaves end at the x and is
    // refused. An empty text leaves end at the terminator and needs its own test; errno catches
    // numbers beyond 64 bits.
    if (text.empty() || *end != '\0' || errno != 0)
        return false;
    value = v;
    return true;
}

bool ToDouble(const std::string& text, double& value)
{
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    // No errno test is needed for overflow: 1e999 gives infinity, which isfinite refuses along
    // with a typed inf or nan.
    if (text.empty() || *end != '\0' || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

bool ToSwitch(const std::string& text, bool& on)
{
    if (text != "on" && text != "off")
        return false;
    on = text == "on";
    return true;
}

Handler Plain(std::function<void()> act)
{
    return [act](const Words& a, std::string&) -> std::string {
        if (!a.empty())
            return kUsage;
        act();
        return {};
    };
}

Handler Number(int64_t min, int64_t max, std::function<void(int64_t)> set)
{
    return [min, max, set](const Words& a, std::string&) -> std::string {
        int64_t n = 0;
        // The setter runs only after all these tests have passed; with limits 0 and 3, the line
        // "sets 4" is answered with the usage and changes nothing.
        if (a.size() != 1 || !ToInt(a[0], n) || n < min || n > max)
            return kUsage;
        set(n);
        return {};
    };
}

Handler Switch(std::function<void(bool)> set)
{
    return [set](const Words& a, std::string&) -> std::string {
        bool on = false;
        if (a.size() != 1 || !ToSwitch(a[0], on))
            return kUsage;
        set(on);
        return {};
    };
}

// The choice is kept in locked_, because a channel may open between constructor and destructor,
// and the destructor must not unlock a mutex this guard never took.
ApiGuard::ApiGuard() : locked_(channelOpen.load())
{
    if (locked_)
        ApiMutex().lock();
}

ApiGuard::~ApiGuard()
{
    if (locked_)
        ApiMutex().unlock();
}

std::string RunControlLine(const std::string& line, const char* library, uint32_t which,
                           const std::map<std::string, Handler>& handlers)
{
    std::istringstream in(line);
    Words words;
    for (std::string w; in >> w;)
        words.push_back(w);
    if (words.empty())
        return "error: an empty line; simctl --help lists the commands";
    const auto found = handlers.find(words[0]);
    if (found == handlers.end())
        return "error: the " + std::string(library) + " library does not know \"" + words[0] +
               "\"; simctl --help lists the commands";
    std::string output;
    std::string why;
    {
        // Covers the handler alone and not the socket traffic, so a slow client does not stall the
        // application's calls.
        std::lock_guard<std::recursive_mutex> lock(ApiMutex());
        why = found->second(Words(words.begin() + 1, words.end()), output);
    }
    if (why == kUsage)
        why = UsageOf(words[0], which);
    // The output is used only on success. A log that is not empty ends in a newline, which puts
    // "ok" on a line of its own.
    return why.empty() ? output + "ok" : "error: " + why;
}

ControlChannel::ControlChannel(const char* library, uint32_t which, std::map<std::string, Handler> handlers)
{
    const char* folder = std::getenv("VANTOREL_SIM_CONTROL");
    if (!folder || !*folder)
        return;
    std::string path, why;
    const int fd = ListenOnControlSocket(folder, library, path, why);
    if (fd < 0) {
        std::fprintf(stderr, "simulator control channel not opened: %s\n", why.c_str());
        return;
    }
    remover.Paths.push_back(path);
    auto* server = new Server{library, which, std::move(handlers), fd};
    // Set before the thread starts, so a library call begun from here on takes the mutex before a
    // control line can run.
    channelOpen = true;
    std::thread(Serve, server).detach();
}

std::map<std::string, Handler> CommonHandlers(void (*resetLibrary)())
{
    std::map<std::string, Handler> h;
    h["target"] = [](const Words& a, std::string&) -> std::string {
        int kind = 0;
        int64_t variant = 0;
        if (a.empty() || a.size() > 2 || !TargetNamed(a[0], kind) || (a.size() == 2 && !ToInt(a[1], variant)))
            return kUsage;
        world().target = kind;
        world().variant = static_cast<int>(variant);
        return {};
    };
    h["display"] = [](const Words& a, std::string&) -> std::string {
        double rgb[3];
        if (a.size() != 3)
            return kUsage;
        for (int i = 0; i < 3; ++i)
            if (!ToDouble(a[i], rgb[i]) || rgb[i] < 0 || rgb[i] > 1)
                return kUsage;
        // Reached only when all three values are valid, so a refused line leaves the old target
        // and colour.
        world().target = Display;
        world().red = rgb[0];
        world().green = rgb[1];
        world().blue = rgb[2];
        return {};
    };
    h["noise"] = Switch([](bool on) { world().noiseFree = !on; });
    h["factor"] = [](const Words& a, std::string&) -> std::string {
        double f = 0;
        if (a.size() != 1 || !ToDouble(a[0], f))
            return kUsage;
        world().queuedFactors.push_back(f);
        return {};
    };
    h["fail"] = [](const Words& a, std::string&) -> std::string {
        int64_t nth = 0, code = 0;
        if (a.size() != 3 || !ToInt(a[1], nth) || nth < 1 || !ToInt(a[2], code))
            return kUsage;
        // "fail Connect 2 5" lets one Connect through and gives the one after it code 5.
        SetFailure(a[0] == "any" ? nullptr : a[0].c_str(), nth, code);
        return {};
    };
    h["log"] = [](const Words& a, std::string& output) -> std::string {
        if (!a.empty())
            return kUsage;
        output = LogText();
        return {};
    };
    h["clearlog"] = Plain([] { ClearLog(); });
    h["reset"] = Plain([resetLibrary] {
        ResetWorld();
        resetLibrary();
    });
    return h;
}

} // namespace sim
