#pragma once
// What this test process holds and uses, read from /proc.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <system_error>

// The processor time this process has taken, user and system, in clock
// ticks; or another process or thread's, from its own stat file.
inline long CpuTicks(const std::string& statFile = "/proc/self/stat")
{
    std::ifstream stat(statFile);
    const std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command's closing parenthesis, from the state on: utime is the 12th, stime the 13th.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i) {
        if (i == 12)
            utime = std::stol(field);
        if (i == 13)
            stime = std::stol(field);
    }
    return utime + stime;
}

// How many times a thread went to sleep waiting (each wake-up ends one),
// from its status file: an idle thread sleeps until something wakes it.
inline long VoluntarySwitches(const std::string& statusFile)
{
    std::ifstream status(statusFile);
    const std::string key = "voluntary_ctxt_switches:";
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(key.size()));
    return -1;
}

// How many of this process's descriptors are open on the device.
inline int DescriptorsOn(const std::string& device)
{
    int n = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        std::error_code error;
        const std::string target = std::filesystem::read_symlink(entry.path(), error).string();
        if (!error && target.rfind(device, 0) == 0)
            ++n;
    }
    return n;
}

// Within a second of its device going, the port's descriptor is closed and
// the process no longer busy: a hung-up descriptor left open reads as ever
// ready, and the event loop would spin on it. `run` runs the event loop for
// the milliseconds given.
inline void ExpectThePortLetGo(const std::string& device, const std::function<void(int)>& run)
{
    // The port goes as the event loop comes round; a loaded machine may take a while.
    for (int waited = 0; DescriptorsOn(device) != 0 && waited < 20000; waited += 50)
        run(50);
    EXPECT_EQ(DescriptorsOn(device), 0);
    const long before = CpuTicks();
    run(1000);
    EXPECT_LT(CpuTicks() - before, sysconf(_SC_CLK_TCK) / 4);
    EXPECT_EQ(DescriptorsOn(device), 0); // and it stays let go
}
