// A document opened in the application itself, its executable run on the
// display in a memory control group of 1.5 GiB: the largest the memory guard
// admits, found by stepping down from a size it refuses, takes Select All, a
// change of illuminant and a save, or refuses a step with a message, and the
// application lives on.
#include "ApplicationProcess.h"
#include "Desktop.h"
#include "GroupedApplication.h"

#include "support/MemoryGroup.h"
#include "support/TempFolder.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGroupLimit = 1536 * kMiB;
constexpr int kWaitMs = 90000;
// What a step of a window of many rows takes at the least for each row, well
// under what a selection's curves or a computing anew take: below it the
// step did not happen. Each step's peak is set against what the group held
// once the step before had settled, not against that step's peak: the heap
// keeps what the open's steps gave back, and on a busy machine their peak
// came as high as the selection's.
constexpr uint64_t kStepRowBytes = 40;

struct Kind {
    const char* name;
    bool lights;
    int64_t start;  // a size the guard refuses
    int64_t least;  // the guard must still admit this many
    double step;    // each size tried after a refusal, as a share of the one before
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// What became of a document of `rows` rows.
struct Opening {
    enum { Refused, Admitted, Ended } open = Ended;
    std::string outcome;  // the windows at the end, or that the application ended
    uint64_t selected = 0, computed = 0, saved = 0;  // the group's peak in each step
    uint64_t opened = 0;                             // the group's peak while opening
    uint64_t held = 0;                               // the group's count once open
    uint64_t computing = 0;                          // and once all were selected
    bool written = false;                            // the save replaced the file
    uint64_t refusedAt = 0, refusedPeak = 0;         // the group's count at a refusal, and its peak
    uint64_t machineLeast = UINT64_MAX;              // the machine's least free memory meanwhile
};

std::string InMiB(uint64_t bytes) { return std::to_string(bytes / kMiB) + " MiB"; }

// What the machine has free for a program (MemAvailable, in bytes); the
// guard asks it as well as the group.
uint64_t MachineAvailable()
{
    std::ifstream in("/proc/meminfo");
    std::string key;
    uint64_t kib = 0;
    while (in >> key >> kib) {
        if (key == "MemAvailable:")
            return kib * 1024;
        in.ignore(256, '\n');
    }
    return UINT64_MAX;
}

class OpenedDocumentSteps : public ::testing::TestWithParam<Kind> {
protected:
    void SetUp() override
    {
        ASSERT_WINDOW_MANAGER();
        if (const std::string why = desktop::WhyNoMemoryGroup(); !why.empty())
            GTEST_SKIP() << why;
        pool_ = desktop::KindPool(GetParam().lights);
    }

    fs::path Write(int64_t rows)
    {
        const fs::path path = folder_ / "steps.vcl";
        desktop::WriteRowsOf(pool_, rows, path);
        return path;
    }

    uint64_t Settle(const fs::path& group, desktop::ApplicationProcess& app)
    {
        return desktop::SettledPeak(group, app, 1500, kWaitMs);
    }

    Opening Open(const fs::path& path)
    {
        Opening a;
        const fs::path group = NewMemoryGroup();
        if (group.empty() || !WriteTo(GroupFile(group, "memory.max", "memory.limit_in_bytes"), std::to_string(kGroupLimit))) {
            ADD_FAILURE() << "no memory control group";
            return a;
        }
        {
            const TempFolder home("steps_home");
            desktop::ApplicationProcess app(
                "/bin/sh", {"-c", "echo $$ > \"$1\" && exec \"$0\" \"$2\"", VANTOREL_PATH, (group / "cgroup.procs").string(), path.string()},
                home.Path().string(), (folder_ / "output.txt").string());
            desktop::ProcessWindows windows(app.Pid());
            const std::string title = path.filename().string();
            // The document's window, or the guard's message; not the About
            // window every start shows for a moment under the same title: on
            // a busy machine it was still listed when the test looked, and a
            // document not yet read counted as refused.
            desktop::ShownWindow document;
            desktop::RunUntil(
                [&] {
                    a.machineLeast = std::min(a.machineLeast, MachineAvailable());
                    if (!app.Running())
                        return true;
                    document = windows.Titled(title);
                    if (windows.Message())
                        a.open = Opening::Refused;
                    return document || a.open == Opening::Refused;
                },
                kWaitMs);
            if (a.open == Opening::Refused) {
                a.refusedAt = NumberIn(GroupFile(group, "memory.current", "memory.usage_in_bytes"));
                a.refusedPeak = NumberIn(GroupFile(group, "memory.peak", "memory.max_usage_in_bytes"));
            }
            if (document && a.open != Opening::Refused) {
                a.open = Opening::Admitted;
                a.opened = Settle(group, app);
                a.held = NumberIn(GroupFile(group, "memory.current", "memory.usage_in_bytes"));
                input.Key(XK_a, {XK_Control_L});
                a.selected = Settle(group, app);
                a.computing = NumberIn(GroupFile(group, "memory.current", "memory.usage_in_bytes"));
                // The illuminant's menu, below the menu bar, and the one
                // above the one in use.
                input.Click(document.At(QPoint(950, 377)));
                desktop::RunFor(700);
                input.Key(XK_Up);
                desktop::RunFor(300);
                input.Key(XK_Return);
                a.computed = Settle(group, app);
                const auto before = fs::last_write_time(path);
                input.Key(XK_s, {XK_Control_L});
                desktop::RunUntil([&] { return !app.Running() || fs::last_write_time(path) != before; }, kWaitMs);
                a.saved = Settle(group, app);
                a.written = fs::last_write_time(path) != before;
            }
            a.outcome = app.Running() ? windows.Titles() : "the application ended";
            if (!app.Running())
                a.open = a.open == Opening::Admitted ? Opening::Admitted : Opening::Ended;
        }
        RemoveMemoryGroup(group);
        return a;
    }

    std::vector<std::shared_ptr<Specimen>> pool_;
    TempFolder folder_{"opened_steps"};
    desktop::FakeInput input;
};

} // namespace

TEST_P(OpenedDocumentSteps, TheLargestDocumentTheGuardAdmitsTakesTheNextSteps)
{
    const Kind& kind = GetParam();
    int64_t rows = kind.start;
    Opening a = Open(Write(rows));
    ASSERT_EQ(a.open, Opening::Refused) << rows << " rows, the size to step down from: " << a.outcome;
    std::string refusals;
    while (a.open == Opening::Refused && rows >= kind.least) {
        refusals += "\n  " + std::to_string(rows) + " rows refused with the group at " + InMiB(a.refusedAt)
                    + " (at most " + InMiB(a.refusedPeak) + "), the machine's free memory at least "
                    + InMiB(a.machineLeast);
        rows = static_cast<int64_t>(static_cast<double>(rows) * kind.step);
        a = Open(Write(rows));
    }
    SCOPED_TRACE(testing::Message() << rows << " rows");
    std::printf("%s refusals:%s\n", kind.name, refusals.c_str());
    ASSERT_GE(rows, kind.least) << "the guard refuses far more than the steps take:" << refusals;
    ASSERT_EQ(a.open, Opening::Admitted) << a.outcome;
    const std::string peaks = "the group held " + InMiB(a.held) + " once open (at most " + InMiB(a.opened)
                              + " opening), at most " + InMiB(a.selected)
                              + " selected (" + InMiB(a.computing) + " after), " + InMiB(a.computed) + " computed anew, " + InMiB(a.saved)
                              + " saved, of " + InMiB(kGroupLimit);
    std::printf("%s of %lld rows: %s\n", kind.name, static_cast<long long>(rows), peaks.c_str());
    ASSERT_NE(a.outcome, "the application ended") << peaks;
    // A step refused with a message leaves it alive, and nothing further is asked.
    if (a.outcome.find("Vantorel 6") == std::string::npos) {
        EXPECT_GE(a.selected, a.held + kStepRowBytes * static_cast<uint64_t>(rows)) << "no Select All; " << peaks;
        EXPECT_GE(a.computed, a.computing + kStepRowBytes * static_cast<uint64_t>(rows))
            << "no change of illuminant; " << peaks;
        EXPECT_TRUE(a.written) << "not saved; " << peaks;
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, OpenedDocumentSteps,
                         ::testing::Values(Kind{"lights", true, 250000, 150000, 0.97},
                                           Kind{"patches", false, 640000, 400000, 0.95}),
                         [](const auto& info) { return std::string(info.param.name); });
