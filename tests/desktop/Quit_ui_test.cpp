// File > Quit of the application itself, its executable run on the display
// under the window manager with a fresh home folder, given keys and clicks
// through the X server as the user gives them: what an open Preferences window
// holds reaches the preferences file, and a Cancel at a save prompt keeps it
// open and unwritten until it closes.
#include "PreferencesOnTheDesktop.h"

#include "preferences/WinPreferences.h"
#include "settings/Preferences.h"
#include "support/Files.h"

#include <QToolButton>

#include <X11/keysym.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;
using desktop::InWindow;
using desktop::LayOut;
using desktop::ShownWindow;

class QuitOnTheDesktop : public desktop::PreferencesOnTheDesktop {};

} // namespace

TEST_F(QuitOnTheDesktop, QuitWritesWhatAnOpenPreferencesWindowHolds)
{
    Start();
    // The palette is the last window the start shows.
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    input.Key(XK_comma, {XK_Control_L});
    ShownWindow preferences;
    ASSERT_TRUE(Active("Preferences", preferences));
    ASSERT_NO_FATAL_FAILURE(TypeTheThreshold(preferences));

    input.Key(XK_q, {XK_Control_L});
    ASSERT_TRUE(Eventually("the application's end", [&] { return !app_->Running(); }));
    EXPECT_EQ(app_->ExitCode(), 0) << app_->Output();
    EXPECT_TRUE(FileHoldsTheThreshold()) << FileText();
}

TEST_F(QuitOnTheDesktop, ACancelAtTheSavePromptKeepsPreferencesOpenAndUnwrittenUntilItCloses)
{
    Start({Document("small.vantorel", 3)});
    ShownWindow collection;
    ASSERT_TRUE(Active("small", collection));

    ASSERT_TRUE(Modify(collection, "small"));

    input.Key(XK_comma, {XK_Control_L});
    ShownWindow preferences;
    ASSERT_TRUE(Active("Preferences", preferences));
    ASSERT_NO_FATAL_FAILURE(TypeTheThreshold(preferences));

    // Quit asks whether to save the collection: Escape is its Cancel.
    const std::vector<ShownWindow> before = windows_->All();
    input.Key(XK_q, {XK_Control_L});
    ShownWindow prompt;
    ASSERT_TRUE(NewActive(before, prompt));
    input.Key(XK_Escape);
    ASSERT_TRUE(Gone(prompt));
    ASSERT_TRUE(app_->Running()) << app_->Output();
    EXPECT_TRUE(windows_->Titled("small*"));
    ASSERT_TRUE(windows_->Titled("Preferences")) << windows_->Titles();
    EXPECT_FALSE(FileHoldsTheThreshold()) << FileText();

    // Its own close writes it, the application still running. The click
    // waits for the window's thread to be idle after the prompt's going,
    // since input given while it is busy may be dropped.
    if (windows_->Active().Title != "Preferences") {
        ASSERT_TRUE(WindowThreadIdle());
        input.Click(preferences.At(MiscellaneousSegment(WinPreferences::Existing())));
    }
    ASSERT_TRUE(Active("Preferences", preferences));
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Eventually("the Preferences window closed", [&] { return !windows_->Titled("Preferences"); }));
    EXPECT_TRUE(FileHoldsTheThreshold()) << FileText();
    EXPECT_TRUE(app_->Running()) << app_->Output();
    EXPECT_TRUE(windows_->Titled("small*"));
}
