#pragma once
// Memory control groups of a test's own, which hold a child process to a
// limit and have the system kill it past the limit.
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <thread>

// Why a test that needs a memory control group of its own skips: the one
// reason, so the run's end names it once.
inline constexpr const char* kNoMemoryGroup =
    "no memory control group can be made here: that takes root, or a group whose memory controller is handed "
    "down to this user";

// A memory control group made anew below the process's own (version 1, or
// version 2 where its parent hands the memory controller down), or empty
// where the machine gives none. Each has a name of its own: the group a
// test made before may still be on its way out.
inline std::filesystem::path NewMemoryGroup()
{
    std::ifstream in("/proc/self/cgroup");
    std::string line;
    static int made = 0;
    const std::string name = "vantorel-test-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
    while (std::getline(in, line)) {
        const std::size_t first = line.find(':'), second = line.find(':', first + 1);
        if (second == std::string::npos)
            continue;
        const std::string controllers = line.substr(first + 1, second - first - 1);
        const std::string own = line.substr(second + 1).substr(1);
        std::filesystem::path group;
        if (controllers == "memory")
            group = std::filesystem::path("/sys/fs/cgroup/memory") / own / name;
        else if (controllers.empty() && std::filesystem::exists("/sys/fs/cgroup/cgroup.controllers"))
            group = std::filesystem::path("/sys/fs/cgroup") / own / name;
        else
            continue;
        std::error_code ec;
        if (!std::filesystem::create_directory(group, ec) || ec)
            continue;
        if (std::filesystem::exists(group / "memory.max") || std::filesystem::exists(group / "memory.limit_in_bytes"))
            return group;
        std::filesystem::remove(group, ec);
    }
    return {};
}

// Removes a group whose processes have ended. The kernel may still count a
// process it has just reaped as the group's for a moment (busy), the longer
// the busier the machine (seen past ten seconds), so the removal is tried
// until it succeeds or a generous limit passes; one still busy after that
// stays behind, empty, under a name no later test uses.
inline bool RemoveMemoryGroup(const std::filesystem::path& group)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
        std::error_code ec;
        if (std::filesystem::remove(group, ec) || !std::filesystem::exists(group))
            return true;
        if (std::chrono::steady_clock::now() >= limit)
            return false;
        // Asked again a moment later: the kernel tells no one when it lets go.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

// Whether a memory control group can be made here (NewMemoryGroup).
inline bool MemoryGroupsCanBeMade()
{
    const std::filesystem::path probe = NewMemoryGroup();
    std::error_code ec;
    return !probe.empty() && std::filesystem::remove(probe, ec);
}

// The group's file of that name in version 2, or of its version-1 name.
inline std::filesystem::path GroupFile(const std::filesystem::path& group, const char* version2, const char* version1)
{
    return std::filesystem::exists(group / version2) ? group / version2 : group / version1;
}

// The number a group's file begins with; 0 where there is none.
inline uint64_t NumberIn(const std::filesystem::path& file)
{
    std::ifstream in(file);
    uint64_t n = 0;
    in >> n;
    return n;
}

inline bool WriteTo(const std::filesystem::path& file, const std::string& text)
{
    std::ofstream out(file);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}
