#pragma once
// A session bus of a test's own, and where the application listens without one.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <sys/types.h>

#include "common/SessionRequest.h"

namespace desktop {

// A session bus of the test's own, its socket in the test's folder; with a
// configuration file, that bus's.
class OwnSessionBus {
public:
    explicit OwnSessionBus(const std::filesystem::path& folder, const std::filesystem::path& configuration = {})
    {
        const std::string command =
            "dbus-daemon --fork --print-address=1 --print-pid=1 --address=unix:dir=" + folder.string() +
            (configuration.empty() ? " --session" : " --config-file=" + configuration.string());
        if (FILE* out = popen(command.c_str(), "r")) {
            char line[1024];
            if (std::fgets(line, sizeof line, out))
                address_ = std::string(line, std::strcspn(line, "\n"));
            if (std::fgets(line, sizeof line, out))
                pid_ = std::atoi(line);
            pclose(out);
        }
    }
    ~OwnSessionBus()
    {
        if (pid_ > 0)
            kill(pid_, SIGTERM);
    }
    OwnSessionBus(const OwnSessionBus&) = delete;
    OwnSessionBus& operator=(const OwnSessionBus&) = delete;

    const std::string& Address() const { return address_; }

private:
    std::string address_;
    pid_t pid_ = -1;
};

// The socket the application on `display` listens on without a session
// bus, in the runtime folder `folder`.
inline std::filesystem::path SocketFile(const std::filesystem::path& folder, const char* display = std::getenv("DISPLAY"))
{
    const std::string shown = session::DisplayOf([&](const char* name) -> const char* {
        return std::strcmp(name, "DISPLAY") == 0 ? display : nullptr;
    });
    return folder / ("org.vantorel.Vantorel6." + session::ApplicationKey(session::MachineId(), shown) + ".socket");
}

} // namespace desktop
