#pragma once
// The fixture of the tests that run the application's own executable on the
// display under the window manager with a fresh home folder, and give it keys
// and clicks through the X server as the user gives them.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "collection/CollectionDocument.h"
#include "collection/WinCollectionFixture.h"
#include "instruments/ProcessWatch.h"
#include "support/TempFolder.h"

#include <QHeaderView>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace desktop {

// Each wait's bound: the sanitizer build starts the application in seconds.
constexpr int kApplicationLimitMs = 60000;

// The middle of `control` from its window's top left corner.
inline QPoint InWindow(const QWidget* control) { return control->mapTo(control->window(), control->rect().center()); }

// Laid out as on the screen, without being shown there.
inline void LayOut(QWidget* window)
{
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
}

class ApplicationOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
    }
    void TearDown() override
    {
        Stop();
        CollectionWindowTest::TearDown();
    }

    void Start(const std::vector<std::string>& arguments = {})
    {
        app_ = std::make_unique<ApplicationProcess>(VANTOREL_PATH, arguments, home.Path().string(),
                                                    (folder / "output.txt").string(), environment);
        ASSERT_TRUE(app_->Started()) << VANTOREL_PATH;
        windows_ = std::make_unique<ProcessWindows>(app_->Pid());
    }
    // Kills the application where it still runs.
    void Stop()
    {
        windows_.reset();
        app_.reset();
    }

    // Waits for `done`; otherwise fails saying what was waited for, the
    // application's windows and what it wrote.
    ::testing::AssertionResult Eventually(const std::string& what, const std::function<bool()>& done)
    {
        if (RunUntil(done, kApplicationLimitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " within " << kApplicationLimitMs << " ms; the application "
                                             << (app_->Running() ? "runs" : "has ended") << ", its windows: "
                                             << windows_->Titles() << "; its output:\n"
                                             << app_->Output();
    }
    // Waits until the window titled `title` is the active one.
    ::testing::AssertionResult Active(const std::string& title, ShownWindow& shown)
    {
        return Eventually("\"" + title + "\" active", [&] {
            shown = windows_->Active();
            return shown.Title == title;
        });
    }
    // Waits until a window that is none of those on the screen before is the
    // active one (a message, a prompt, a file dialog).
    std::string WindowThreadStat() const
    {
        const std::string pid = std::to_string(app_->Pid());
        return "/proc/" + pid + "/task/" + pid + "/stat";
    }
    // Waits until the application's window thread has taken no processor
    // tick for `quiet`: input given while it is busy may be dropped, as a
    // user's is.
    ::testing::AssertionResult WindowThreadIdle(std::chrono::milliseconds quiet = std::chrono::milliseconds(300))
    {
        const std::string stat = WindowThreadStat();
        long last = CpuTicks(stat);
        auto since = std::chrono::steady_clock::now();
        return Eventually("the window's thread idle", [&] {
            const auto now = std::chrono::steady_clock::now();
            if (const long ticks = CpuTicks(stat); ticks != last) {
                last = ticks;
                since = now;
            }
            return now - since >= quiet;
        });
    }
    ::testing::AssertionResult NewActive(const std::vector<ShownWindow>& before, ShownWindow& shown)
    {
        return Eventually("a new window active", [&] {
            shown = windows_->Active();
            return shown && std::none_of(before.begin(), before.end(),
                                         [&](const ShownWindow& w) { return w.Id == shown.Id; });
        });
    }
    ::testing::AssertionResult Gone(const ShownWindow& window)
    {
        return Eventually("\"" + window.Title + "\" gone", [&] {
            const std::vector<ShownWindow> all = windows_->All();
            return std::none_of(all.begin(), all.end(), [&](const ShownWindow& w) { return w.Id == window.Id; });
        });
    }

    // A document of `count` specimens in the test's folder; its path.
    std::string Document(const std::string& name, int count)
    {
        std::vector<std::shared_ptr<Specimen>> specimens;
        for (int i = 0; i < count; ++i)
            specimens.push_back(Measured("A" + std::to_string(i + 1), 3, 0.1 + 0.8 * i / std::max(count, 1)));
        const std::string path = (folder / name).string();
        std::string error;
        EXPECT_TRUE(SaveCollectionDocument(path, kCollectionVersionCurrent, specimens, {}, error)) << error;
        return path;
    }

    // A click on the ID1 heading of the collection window `collection`
    // titled `title` sorts its list: the collection is modified.
    ::testing::AssertionResult Modify(const ShownWindow& collection, const std::string& title)
    {
        WinCollection* twin = NewWindow(QString::fromStdString(title));
        twin->resize(collection.Geometry.size());
        LayOut(twin);
        QHeaderView* header = twin->LstId->horizontalHeader();
        const QPoint heading(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
        // A click given while the document is still being read is dropped, as
        // the user's would be: clicked again until one is taken.
        return Eventually("the collection marked modified", [&] {
            input.Click(collection.At(header->mapTo(twin, heading)));
            return RunUntil([&] { return bool(windows_->Titled(title + "*")); }, 1000);
        });
    }

    // What the application is started with besides the test's own ("NAME=value").
    std::vector<std::string> environment;
    TempFolder home{"desktop_home"};
    TempFolder folder{"desktop"};
    FakeInput input;
    std::unique_ptr<ApplicationProcess> app_;
    std::unique_ptr<ProcessWindows> windows_;
};

} // namespace desktop
