// File > Open of the application itself, run on the display under the window
// manager with a fresh home folder: once its dialog is answered or cancelled,
// the folders the dialog showed cost the idle application nothing, whatever
// changes there, and Quit still ends it.
#include "ApplicationOnTheDesktop.h"

#include "collection/CollectionDocument.h"
#include "instruments/ProcessWatch.h"

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;

class FileDialogOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    void SetUp() override
    {
        desktop::ApplicationOnTheDesktop::SetUp();
        if (HasFatalFailure())
            return;
        // A document among many files, as a user's folder of measurements
        // is, in the application's home: typed from there, the dialog lists
        // no folder on the way, such as /tmp, where others' files come and go.
        fs::create_directories(documents);
        for (int k = 0; k < 2000; ++k)
            std::ofstream(documents / ("note" + std::to_string(k) + ".txt")) << k;
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(document.string(), kCollectionVersionCurrent,
                                           {Measured("A1"), Measured("A2", 3, 0.3)}, {}, error))
            << error;
    }
    ::testing::AssertionResult Active(const std::string& title)
    {
        desktop::ShownWindow shown;
        return ApplicationOnTheDesktop::Active(title, shown);
    }

    // Types `path` a folder at a time, each once the window's thread is idle:
    // the dialog lists a folder as its name is completed, and keys given
    // while the application does not answer are dropped, as a user's are.
    void TypeWhenIdle(const std::string& path)
    {
        for (std::size_t from = 0; from < path.size();) {
            const std::size_t slash = path.find('/', from);
            const std::size_t to = slash == std::string::npos ? path.size() : slash + 1;
            ASSERT_TRUE(WindowThreadIdle());
            input.Type(path.substr(from, to - from));
            from = to;
        }
        ASSERT_TRUE(WindowThreadIdle());
    }
    // What the window's thread does while a file is made and removed in the
    // documents' folder every 100 ms for three seconds (the pace of the
    // changes, not a wait): how often it woke, and its processor seconds.
    struct Spent {
        long wakes;
        double cpu;
    };
    static constexpr int kChanges = 30;
    Spent WindowThreadWhileTheFolderChanges()
    {
        const std::string stat = WindowThreadStat();
        const std::string status = stat.substr(0, stat.rfind('/') + 1) + "status";
        const long wakesBefore = VoluntarySwitches(status);
        const long before = CpuTicks(stat);
        for (int k = 0; k < kChanges; ++k) {
            std::ofstream(documents / "churn.tmp") << k;
            fs::remove(documents / "churn.tmp");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return {VoluntarySwitches(status) - wakesBefore, double(CpuTicks(stat) - before) / double(sysconf(_SC_CLK_TCK))};
    }

    fs::path documents = home / "documents";
    fs::path document = documents / "small.vantorel";
};

} // namespace

// Answered, the dialog opens the document; cancelled, it was taken into the
// folder first. Either way the window's thread stays idle (it took over half
// of each second refreshing the hidden dialog's listing), and Quit ends the
// application with the dialog still kept.
TEST_F(FileDialogOnTheDesktop, TheIdleApplicationSpendsNothingOnTheFoldersAnOpenDialogShowed)
{
    struct Road {
        const char* name;
        std::string typed;
        const char* after;
    };
    const Road roads[] = {
        {"answered", "~/documents/small.vantorel", "small"},
        {"cancelled", "~/documents/", nullptr},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        Start();
        ASSERT_TRUE(Active("Tools"));
        // A key given while the application still starts is dropped, as
        // the user's would be: given again until the dialog comes.
        ASSERT_TRUE(Eventually("the Open dialog", [&] {
            input.Key(XK_o, {XK_Control_L});
            return desktop::RunUntil([&] { return windows_->Active().Title == "Open"; }, 2000);
        }));
        ASSERT_NO_FATAL_FAILURE(TypeWhenIdle(road.typed));
        if (road.after) {
            // A completion list the name brought up may take the first Return.
            ASSERT_TRUE(Eventually("the Open dialog answered", [&] {
                if (windows_->Titled("Open"))
                    input.Key(XK_Return);
                return desktop::RunUntil([&] { return !windows_->Titled("Open"); }, 2000);
            }));
        } else {
            input.Key(XK_Return);
            // Into the folder, which the dialog then lists; then Escape,
            // again where the first closed only the name's completions.
            desktop::RunFor(1500);
            ASSERT_TRUE(Eventually("the Open dialog cancelled", [&] {
                if (windows_->Titled("Open"))
                    input.Key(XK_Escape);
                return desktop::RunUntil([&] { return !windows_->Titled("Open"); }, 1000);
            }));
        }
        if (road.after) {
            ASSERT_TRUE(Active(road.after));
        } else {
            // Quit's key goes to whichever of its windows is active then.
            ASSERT_TRUE(Eventually("a window of the application's active", [&] { return bool(windows_->Active()); }));
        }
        // What the open and the dialog had under way ends first: the listing
        // of the folder the dialog was showing when it went takes seconds in
        // a slow build, and is done once, not for the changes that follow.
        ASSERT_TRUE(WindowThreadIdle(std::chrono::milliseconds(500)));

        // Idle, the thread sleeps throughout; a dialog still watching the
        // folder wakes it for every change, several times. Processor time,
        // which a loaded machine does not add to, catches a thread that spins
        // without sleeping: idle, it is a few ticks at most.
        const Spent spent = WindowThreadWhileTheFolderChanges();
        EXPECT_LT(spent.wakes, kChanges) << "times the window's thread woke while the folder changed";
        EXPECT_LT(spent.cpu, 0.3) << "processor seconds of the window's thread in 3 s";

        input.Key(XK_q, {XK_Control_L});
        ASSERT_TRUE(Eventually("the application's end", [&] { return !app_->Running(); }));
        EXPECT_EQ(app_->ExitCode(), 0) << app_->Output();
        Stop();
    }
}
