#pragma once
// The fixture of the tests that run the application's own executable on the
// display (ApplicationProcess.h), with a home folder of the test's own and
// input given through the X server as the user gives it.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "collection/WinCollectionFixture.h"
#include "support/TempFolder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class ApplicationOnTheDesktop : public CollectionWindowTest {
protected:
    // Each wait's bound: the sanitizer build starts the application in seconds.
    static constexpr int kLimitMs = 60000;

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
        app_ = std::make_unique<desktop::ApplicationProcess>(VANTOREL_PATH, arguments, home.Path().string(),
                                                             (folder / "output.txt").string());
        ASSERT_TRUE(app_->Started()) << VANTOREL_PATH;
        windows_ = std::make_unique<desktop::ProcessWindows>(app_->Pid());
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
        if (desktop::RunUntil(done, kLimitMs))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << what << " within " << kLimitMs << " ms; the application "
                                             << (app_->Running() ? "runs" : "has ended") << ", its windows: "
                                             << windows_->Titles() << "; its output:\n"
                                             << app_->Output();
    }
    // Waits until the window titled `title` is the active one.
    ::testing::AssertionResult Active(const std::string& title, desktop::ShownWindow& shown)
    {
        return Eventually("\"" + title + "\" active", [&] {
            shown = windows_->Active();
            return shown.Title == title;
        });
    }

    TempFolder home{"desktop_home"};
    TempFolder folder{"desktop"};
    desktop::FakeInput input;
    std::unique_ptr<desktop::ApplicationProcess> app_;
    std::unique_ptr<desktop::ProcessWindows> windows_;
};
