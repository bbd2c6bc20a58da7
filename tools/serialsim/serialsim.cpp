// Puts a simulated serial instrument on a pseudo-terminal:
//   serialsim photoresearch|spectrolino|coloreye [--link <path>]
// prints the device path on its first line, then answers on it as the
// instrument would. Control lines on standard input (see
// InstrumentSimulator::Control) press the button, change the target and the
// accessories or make the instrument misbehave; besides them
//   unplug   the device goes away as an unplugged USB-serial adapter does
//   replug   a new device; its path follows the "ok"
//   quit     ends the simulator
// Each line is answered on standard output once taken in: "ok", or
// "error: <why>" for a line it does not take. With VANTOREL_SIM_CONTROL set
// the same lines are also taken on <folder>/<instrument>.sock (simctl). With --link, <path> is kept as a
// symbolic link to the device while it is plugged in, so that a program can
// find it again after a replug. VANTOREL_CLOCK_SCALE speeds its reply timing
// up as it speeds up the application's clock.
#include "ControlSocket.h"
#include "InstrumentSimulator.h"
#include "ToolUsage.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

struct Pending {
    Clock::time_point Due;
    std::string Bytes;
};

// One pseudo-terminal: the simulator's end, and the device end held open
// (raw, so that CR and LF pass unchanged) to keep it alive between the
// application's connections.
struct Device {
    int Master = -1;
    int Keep = -1;
    std::string Path;

    bool Plug(std::string& error)
    {
        Master = posix_openpt(O_RDWR | O_NOCTTY);
        if (Master < 0 || grantpt(Master) != 0 || unlockpt(Master) != 0) {
            error = std::string("no pseudo-terminal: ") + std::strerror(errno);
            Unplug();
            return false;
        }
        Path = ptsname(Master);
        Keep = open(Path.c_str(), O_RDWR | O_NOCTTY);
        termios raw{};
        tcgetattr(Keep, &raw);
        cfmakeraw(&raw);
        tcsetattr(Keep, TCSANOW, &raw);
        return true;
    }
    // Closing both ends removes the device; whoever still holds it open gets
    // errors on every read and write.
    void Unplug()
    {
        if (Keep >= 0)
            close(Keep);
        if (Master >= 0)
            close(Master);
        Keep = Master = -1;
        Path.clear();
    }
    bool Plugged() const { return Master >= 0; }
};

void Link(const std::string& link, const std::string& target)
{
    if (link.empty())
        return;
    unlink(link.c_str());
    if (!target.empty() && symlink(target.c_str(), link.c_str()) != 0)
        std::perror("link");
}

void Answer(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    const char* usage = "usage: serialsim photoresearch|spectrolino|coloreye [--link <path>]\n";
    std::string link;
    if (argc == 4 && std::strcmp(argv[2], "--link") == 0)
        link = argv[3];
    if (argc < 2)
        return ToolUsage::Refused(usage);
    if (argv[1][0] == '-')
        return ToolUsage::For(argv[1], usage);
    if (argc != 2 && link.empty())
        return ToolUsage::For(argv[2], usage);
    const std::string which = argv[1];
    InstrumentSimulator::Kind kind;
    if (which == "photoresearch")
        kind = InstrumentSimulator::Kind::PhotoResearch;
    else if (which == "spectrolino")
        kind = InstrumentSimulator::Kind::Spectrolino;
    else if (which == "coloreye")
        kind = InstrumentSimulator::Kind::ColorEyeXTH;
    else {
        std::fprintf(stderr, "unknown instrument %s\n", which.c_str());
        return ToolUsage::Refused(usage);
    }
    double scale = 1.0;
    if (const char* s = std::getenv("VANTOREL_CLOCK_SCALE"))
        scale = std::max(1.0, std::atof(s));

    Device device;
    std::string why;
    if (!device.Plug(why)) {
        std::fprintf(stderr, "%s\n", why.c_str());
        return 1;
    }
    Link(link, device.Path);
    // With VANTOREL_SIM_CONTROL, control lines also come one per connection
    // on <folder>/<instrument>.sock, as simctl sends them. The socket is open
    // before the device path is printed, so whoever waits for the path can
    // send at once.
    int listening = -1;
    std::string socketPath;
    if (const char* folder = std::getenv("VANTOREL_SIM_CONTROL"); folder && *folder) {
        listening = sim::ListenOnControlSocket(folder, which, socketPath, why);
        if (listening < 0)
            std::fprintf(stderr, "control channel not opened: %s\n", why.c_str());
    }
    Answer(device.Path);

    InstrumentSimulator sim(kind);
    std::deque<Pending> pending;
    auto schedule = [&](const std::vector<InstrumentSimulator::Chunk>& chunks) {
        Clock::time_point at = pending.empty() ? Clock::now() : std::max(Clock::now(), pending.back().Due);
        for (const auto& c : chunks) {
            at += std::chrono::microseconds(static_cast<int64_t>(static_cast<double>(c.Delay) * 1e6 / 60.0 / scale));
            pending.push_back({at, c.Bytes});
        }
    };
    // One control line's answer; `quit` is set by "quit".
    bool quit = false;
    auto handle = [&](const std::string& line) -> std::string {
        if (line == "quit") {
            quit = true;
            return "ok";
        }
        if (line == "unplug") {
            if (!device.Plugged())
                return "error: the device is unplugged already";
            device.Unplug();
            Link(link, "");
            pending.clear();
            return "ok";
        }
        if (line == "replug") {
            if (device.Plugged())
                return "error: the device is plugged in; unplug it first";
            if (!device.Plug(why))
                return "error: " + why;
            // The instrument kept its power and its state; only the adapter
            // went away.
            Link(link, device.Path);
            return "ok " + device.Path;
        }
        schedule(sim.Control(line, &why));
        return why.empty() ? "ok" : "error: " + why;
    };

    auto finish = [&] {
        Link(link, "");
        if (listening >= 0)
            unlink(socketPath.c_str());
    };

    std::string control;
    bool stdinOpen = true;
    for (;;) {
        pollfd fds[3] = {{device.Master, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}, {listening, POLLIN, 0}};
        poll(fds, 3, 2);
        if (device.Plugged() && (fds[0].revents & POLLIN)) {
            char buffer[4096];
            const ssize_t n = read(device.Master, buffer, sizeof buffer);
            if (n > 0)
                schedule(sim.Receive(std::string(buffer, static_cast<std::size_t>(n))));
        }
        if (stdinOpen && (fds[1].revents & (POLLIN | POLLHUP))) {
            char buffer[1024];
            const ssize_t n = read(0, buffer, sizeof buffer);
            if (n <= 0)
                stdinOpen = false;
            else
                control.append(buffer, static_cast<std::size_t>(n));
            for (std::size_t end; !quit && (end = control.find('\n')) != std::string::npos;) {
                const std::string line = control.substr(0, end);
                control.erase(0, end + 1);
                // Tests wait for the answer before relying on the new state;
                // "quit" ends without one.
                const std::string answer = handle(line);
                if (!quit)
                    Answer(answer);
            }
        }
        if (listening >= 0 && (fds[2].revents & POLLIN)) {
            int connection = -1;
            std::string line;
            if (sim::TakeControlLine(listening, connection, line))
                sim::AnswerControlLine(connection, handle(line));
        }
        if (quit) {
            finish();
            return 0;
        }
        while (!pending.empty() && pending.front().Due <= Clock::now()) {
            const std::string& bytes = pending.front().Bytes;
            if (device.Plugged() && !bytes.empty() && write(device.Master, bytes.data(), bytes.size()) < 0)
                std::perror("write");
            pending.pop_front();
        }
    }
}
