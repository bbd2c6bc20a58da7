// Puts a simulated serial instrument on a pseudo-terminal:
//   serialsim photoresearch|spectrolino|coloreye
// prints the device path on its first line, then answers on it as the
// instrument would. Control lines on standard input (see
// InstrumentSimulator::Control) press the button, change the target and the
// accessories or make the instrument misbehave; each is answered "ok" on
// standard output once taken in. VANTOREL_CLOCK_SCALE speeds
// its reply timing up as it speeds up the application's clock.
#include "InstrumentSimulator.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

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

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: serialsim photoresearch|spectrolino|coloreye\n");
        return 2;
    }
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
        return 2;
    }
    double scale = 1.0;
    if (const char* s = std::getenv("VANTOREL_CLOCK_SCALE"))
        scale = std::max(1.0, std::atof(s));

    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        std::perror("pseudo-terminal");
        return 1;
    }
    const char* path = ptsname(master);
    // Holding the other end open keeps the terminal alive between the
    // application's connections, raw so that CR and LF pass unchanged.
    const int keep = open(path, O_RDWR | O_NOCTTY);
    termios raw{};
    tcgetattr(keep, &raw);
    cfmakeraw(&raw);
    tcsetattr(keep, TCSANOW, &raw);
    std::printf("%s\n", path);
    std::fflush(stdout);

    InstrumentSimulator sim(kind);
    std::deque<Pending> pending;
    auto schedule = [&](const std::vector<InstrumentSimulator::Chunk>& chunks) {
        Clock::time_point at = pending.empty() ? Clock::now() : std::max(Clock::now(), pending.back().Due);
        for (const auto& c : chunks) {
            at += std::chrono::microseconds(static_cast<int64_t>(static_cast<double>(c.Delay) * 1e6 / 60.0 / scale));
            pending.push_back({at, c.Bytes});
        }
    };
    std::string control;
    bool stdinOpen = true;
    for (;;) {
        pollfd fds[2] = {{master, POLLIN, 0}, {stdinOpen ? 0 : -1, POLLIN, 0}};
        poll(fds, 2, 2);
        if (fds[0].revents & POLLIN) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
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
            for (std::size_t end; (end = control.find('\n')) != std::string::npos;) {
                const std::string line = control.substr(0, end);
                control.erase(0, end + 1);
                if (line == "quit")
                    return 0;
                schedule(sim.Control(line));
                // Tests wait for this before relying on the new state.
                std::printf("ok\n");
                std::fflush(stdout);
            }
        }
        while (!pending.empty() && pending.front().Due <= Clock::now()) {
            const std::string& bytes = pending.front().Bytes;
            if (!bytes.empty() && write(master, bytes.data(), bytes.size()) < 0)
                std::perror("write");
            pending.pop_front();
        }
    }
}
