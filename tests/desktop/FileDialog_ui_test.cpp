// File > Open of the application itself, run on the display under the window
// manager with a fresh home folder: once its dialog is answered or cancelled,
// the folders the dialog showed cost the idle application nothing, whatever
// changes there, and Quit still ends it.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "collection/CollectionDocument.h"
#include "collection/WinCollectionFixture.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <X11/keysym.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <thread>

namespace {

namespace fs = std::filesystem;
using desktop::ShownWindow;

// Each wait's bound: the sanitizer build starts the application in seconds.
constexpr int kLimitMs = 60000;

// Processor seconds the thread `tid` of `pid` has used, from /proc.
double ThreadCpuSeconds(pid_t pid, pid_t tid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/task/" + std::to_string(tid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const std::size_t end = text.rfind(')');
    if (end == std::string::npos)
        return -1;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    long long user = 0, system = 0;
    // After the name: state is field 3; utime and stime are 14 and 15.
    for (int k = 3; k <= 15 && fields >> field; ++k) {
        if (k == 14)
            user = std::stoll(field);
        if (k == 15)
            system = std::stoll(field);
    }
    return double(user + system) / double(sysconf(_SC_CLK_TCK));
}

class FileDialogOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        // A document among many files, as a user's folder of measurements is.
        fs::create_directories(documents);
        for (int k = 0; k < 2000; ++k)
            std::ofstream(documents / ("note" + std::to_string(k) + ".txt")) << k;
        std::string error;
        ASSERT_TRUE(SaveCollectionDocument(document.string(), kCollectionVersionCurrent,
                                           {Measured("A1"), Measured("A2", 3, 0.3)}, {}, error))
            << error;
    }
    void TearDown() override
    {
        windows_.reset();
        app_.reset();
        CollectionWindowTest::TearDown();
    }

    void Start()
    {
        app_ = std::make_unique<desktop::ApplicationProcess>(VANTOREL_PATH, std::vector<std::string>{},
                                                             home.Path().string(), (folder / "output.txt").string());
        ASSERT_TRUE(app_->Started()) << VANTOREL_PATH;
        windows_ = std::make_unique<desktop::ProcessWindows>(app_->Pid());
    }

    ::testing::AssertionResult Eventually(const std::string& what, const std::function<bool()>& done)
    {
        if (desktop::RunUntil(done, kLimitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " within " << kLimitMs << " ms; the application "
                                             << (app_->Running() ? "runs" : "has ended") << ", its windows: "
                                             << windows_->Titles() << "; its output:\n"
                                             << app_->Output();
    }
    ::testing::AssertionResult Active(const std::string& title)
    {
        return Eventually("\"" + title + "\" active", [&] { return windows_->Active().Title == title; });
    }

    // The window's thread's processor time while a file is made and removed
    // in the documents' folder every 100 ms for three seconds.
    double WindowThreadCpuWhileTheFolderChanges()
    {
        const double before = ThreadCpuSeconds(app_->Pid(), app_->Pid());
        for (int k = 0; k < 30; ++k) {
            std::ofstream(documents / "churn.tmp") << k;
            fs::remove(documents / "churn.tmp");
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        return ThreadCpuSeconds(app_->Pid(), app_->Pid()) - before;
    }

    TempFolder home{"desktop_home"};
    TempFolder folder{"desktop"};
    fs::path documents = folder / "documents";
    fs::path document = documents / "small.vantorel";
    desktop::FakeInput input;
    std::unique_ptr<desktop::ApplicationProcess> app_;
    std::unique_ptr<desktop::ProcessWindows> windows_;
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
        {"answered", document.string(), "small"},
        {"cancelled", documents.string() + "/", nullptr},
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
        input.Type(road.typed);
        input.Key(XK_Return);
        if (!road.after) {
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
        // What the open and the dialog had under way ends.
        desktop::RunFor(1500);

        const double cpu = WindowThreadCpuWhileTheFolderChanges();
        // A generous bound for a loaded machine: idle, it is a few ticks at most.
        EXPECT_LT(cpu, 0.3) << "processor seconds of the window's thread in 3 s";

        input.Key(XK_q, {XK_Control_L});
        ASSERT_TRUE(Eventually("the application's end", [&] { return !app_->Running(); }));
        EXPECT_EQ(app_->ExitCode(), 0) << app_->Output();
        windows_.reset();
        app_.reset();
    }
}
