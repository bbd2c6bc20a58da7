#pragma once
// What the desktop tests of the application in a memory control group of
// their own share: a large document made cheaply, and the group's count
// once a step of the application has settled.
#include "ApplicationProcess.h"
#include "ChartCollection.h"
#include "Desktop.h"

#include "collection/CollectionDocument.h"
#include "common/Sanitizers.h"
#include "instruments/ProcessWatch.h"
#include "specimen/Specimen.h"
#include "support/MemoryGroup.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Why the application cannot be run in a memory control group of the
// test's own here; empty where it can.
inline std::string WhyNoMemoryGroup()
{
#if defined(VANTOREL_ASAN)
    return "the sanitizer's memory is not the program's, and its shadow does not fit under a limit";
#else
    return MemoryGroupsCanBeMade() ? std::string() : kNoMemoryGroup;
#endif
}

// A few thousand specimens of one kind (lights or chart patches), to be
// written many times over: the records are as many as a document says, the
// test's own memory stays small.
inline std::vector<std::shared_ptr<Specimen>> KindPool(bool lights)
{
    ChartCollection::Options chart;
    chart.Reflective = lights ? 0 : 4000;
    chart.Emissive = lights ? 4000 : 0;
    return ChartCollection::MakeSpecimens(chart);
}

// A version-50 document of `rows` rows at `path`, the specimens of `pool`
// written over and over: as many records as asked, the test's own memory
// small.
inline void WriteRowsOf(const std::vector<std::shared_ptr<Specimen>>& pool, int64_t rows,
                        const std::filesystem::path& path)
{
    std::vector<std::shared_ptr<Specimen>> specimens;
    specimens.reserve(static_cast<std::size_t>(rows));
    for (int64_t i = 0; i < rows; ++i)
        specimens.push_back(pool[static_cast<std::size_t>(i) % pool.size()]);
    std::string error;
    EXPECT_TRUE(SaveCollectionDocument(path.string(), 50, specimens, {}, error)) << error;
}

// The nanoseconds the threads of process `pid` have run or waited for a
// core to run on (/proc/<pid>/task/*/schedstat), or its processor ticks in
// nanoseconds where the kernel keeps no such counts. A process that waits
// for a core has work to do: on a busy machine it runs little while its
// steps go on.
inline uint64_t RunnableNs(pid_t pid)
{
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    uint64_t ns = 0;
    bool counted = false;
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream in(task.path() / "schedstat");
        uint64_t ran = 0, waited = 0;
        if (in >> ran >> waited) {
            ns += ran + waited;
            counted = counted || ran > 0;
        }
    }
    if (counted)
        return ns;
    const long ticks = CpuTicks("/proc/" + std::to_string(pid) + "/stat");
    return ticks < 0 ? 0 : static_cast<uint64_t>(ticks) * 1000000000 / static_cast<uint64_t>(::sysconf(_SC_CLK_TCK));
}

// The group's count, polled until it has kept within a MiB and the
// application has been all but idle for `quietMs`, neither running nor
// waiting for a core: the step's work is done, in the window's steps too.
// Gives the highest count seen.
inline uint64_t SettledPeak(const std::filesystem::path& group, ApplicationProcess& app, long quietMs,
                            int limitMs = 90000)
{
    constexpr uint64_t kMiB = uint64_t{1} << 20;
    const std::filesystem::path current = GroupFile(group, "memory.current", "memory.usage_in_bytes");
    uint64_t high = NumberIn(current), last = high;
    bool begun = false;
    uint64_t busy = 0;
    auto still = std::chrono::steady_clock::now();
    RunUntil(
        [&] {
            // Its stat file goes once it has ended.
            if (!app.Running())
                return true;
            const uint64_t now = NumberIn(current);
            high = std::max(high, now);
            const auto at = std::chrono::steady_clock::now();
            const uint64_t ns = RunnableNs(app.Pid());
            // Under a tenth of a core since the last quiet moment.
            const auto quiet = std::chrono::duration_cast<std::chrono::milliseconds>(at - still).count();
            if (!begun || (now > last ? now - last : last - now) > kMiB ||
                static_cast<double>(ns - busy) / 1e6 > 0.1 * static_cast<double>(quiet) + 20) {
                begun = true;
                last = now;
                busy = ns;
                still = at;
            }
            return quiet > quietMs;
        },
        limitMs);
    return high;
}

} // namespace desktop
