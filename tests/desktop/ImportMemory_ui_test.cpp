// File > Import > File... in the application itself, its executable run on
// the display in a memory control group whose limit leaves, once the file is
// chosen, no more than the import's memory guard asks for: a file the guard
// admits imports or ends in the memory message, and the application lives on.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "common/Sanitizers.h"
#include "formats/TextImports.h"
#include "specimen/SpecimenMemory.h"
#include "support/LongLineFiles.h"
#include "support/MemoryGroup.h"
#include "support/TempFolder.h"

#include <X11/keysym.h>

#include <filesystem>
#include <set>

namespace {

namespace fs = std::filesystem;

constexpr int kLimitMs = 60000;

// What became of one import.
struct Attempt {
    bool begun = false;   // the guard let it begin: the window made for it showed
    std::string outcome;  // the windows at the end, or that the application ended
    double peak = 0;      // the group's peak above what it held at the choice, in files
};

class ImportOnTheDesktop : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_WINDOW_MANAGER(); }

    // The application started in a group of its own, File > Import > File...
    // of `path` with the limit set, once the name is typed, to what the group
    // holds then, what the guard asks for the file and `slack`.
    Attempt Import(const fs::path& path, uint64_t slack)
    {
        Attempt a;
        const fs::path group = NewMemoryGroup();
        if (group.empty()) {
            ADD_FAILURE() << "no memory control group";
            return a;
        }
        {
            const TempFolder home("import_guard_home");
            desktop::ApplicationProcess app("/bin/sh",
                                            {"-c", "echo $$ > \"$1\" && exec \"$0\"", VANTOREL_PATH,
                                             (group / "cgroup.procs").string()},
                                            home.Path().string(), (path.parent_path() / "output.txt").string());
            desktop::ProcessWindows windows(app.Pid());
            // The palette is the last window the start shows.
            if (!desktop::RunUntil([&] { return windows.Active().Title == "Tools"; }, kLimitMs)) {
                ADD_FAILURE() << "no Tools palette: " << windows.Titles() << "\n" << app.Output();
                return a;
            }
            input.Key(XK_f, {XK_Alt_L});
            input.Key(XK_Up);  // Quit
            input.Key(XK_Up);  // Import
            input.Key(XK_Right);
            input.Key(XK_Return);  // File...
            if (!desktop::RunUntil([&] { return windows.Active().Title == "Open"; }, kLimitMs)) {
                ADD_FAILURE() << "no file dialog: " << windows.Titles();
                return a;
            }
            input.Type(path.string());
            desktop::RunFor(200);

            const uint64_t used = NumberIn(GroupFile(group, "memory.current", "memory.usage_in_bytes"));
            const uint64_t asked = used + ImportNeededBytes(fs::file_size(path)) + slack;
            // The guard counts the group's kernel memory as at least its share of
            // the limit, which stays under that of twice the limit asked.
            const uint64_t limit = asked + SpecimenMemory::KernelReserve(2 * asked);
            EXPECT_TRUE(WriteTo(GroupFile(group, "memory.max", "memory.limit_in_bytes"), std::to_string(limit)));
            input.Key(XK_Return);

            // The imported window, marked modified, or the message of a refusal.
            const auto ended = [&] {
                if (!app.Running())
                    return true;
                bool done = false;
                for (const desktop::ShownWindow& w : windows.All()) {
                    a.begun = a.begun || w.Title.rfind("long.txt", 0) == 0;
                    done = done || w.Title == "long.txt*";
                }
                return done || windows.Message();
            };
            desktop::RunUntil(ended, kLimitMs);
            desktop::RunFor(500);
            a.outcome = app.Running() ? windows.Titles() : "the application ended";
            const uint64_t peak = NumberIn(GroupFile(group, "memory.peak", "memory.max_usage_in_bytes"));
            a.peak = static_cast<double>(peak - used) / static_cast<double>(fs::file_size(path));
        }
        RemoveMemoryGroup(group);
        return a;
    }

    desktop::FakeInput input;
};

} // namespace

TEST_F(ImportOnTheDesktop, AFileTheMemoryGuardAdmitsImportsOrEndsInTheMemoryMessage)
{
#if defined(VANTOREL_ASAN)
    GTEST_SKIP() << "the sanitizer's memory is not the program's, and its shadow does not fit under a limit";
#endif
    if (!MemoryGroupsCanBeMade())
        GTEST_SKIP() << kNoMemoryGroup;

    // Large enough that what grows with the file, beside the import's own
    // copies of it, is more than the guard's fixed part.
    const std::set<std::string> chosen = {"MeasureTool, an unclosed quote", "version 3, one long number",
                                          "ColorBurst, one long field", "version 5, one long quoted name",
                                          "CGATS.17, one long field"};
    const TempFolder folder("import_guard");
    for (const BigFile& file : OneLongLineOrField(std::size_t{200} << 20)) {
        if (!chosen.count(file.name))
            continue;
        SCOPED_TRACE(file.name);
        const fs::path path = folder / "long.txt";
        ASSERT_TRUE(WriteBig(path, file));
        // The least the limit may leave over what the guard asks, so that it
        // admits the file: the group's count moves a little as the dialog closes.
        Attempt a;
        for (uint64_t slack = uint64_t{256} << 10; !a.begun && slack <= (uint64_t{4} << 20); slack *= 2)
            a = Import(path, slack);
        fs::remove(path);
        EXPECT_TRUE(a.begun) << "the guard refused the file: " << a.outcome;
        EXPECT_TRUE(a.outcome.find("long.txt*") != std::string::npos || a.outcome.find("Vantorel 6") != std::string::npos)
            << a.outcome << "; the group's peak " << a.peak << " times the file above what it held when the file was chosen";
    }
}
