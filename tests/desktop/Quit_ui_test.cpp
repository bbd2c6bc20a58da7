// File > Quit of the application itself, its executable run on the display
// under the window manager with a fresh home folder, given keys and clicks
// through the X server as the user gives them: what an open Preferences window
// holds reaches the preferences file, and a Cancel at a save prompt keeps it
// open and unwritten until it closes.
#include "ApplicationOnTheDesktop.h"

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

class QuitOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    void TearDown() override
    {
        Stop();
        delete WinPreferences::Existing();
        desktop::ApplicationOnTheDesktop::TearDown();
    }

    fs::path PreferencesFile() const { return home / ".config" / Preferences::FileName; }
    bool FileHoldsTheThreshold() const
    {
        std::error_code ec;
        return fs::exists(PreferencesFile(), ec) &&
               Slurp(PreferencesFile()).find("LIGHT_THRESHOLD\t7.000000E-2\n") != std::string::npos;
    }
    std::string FileText() const
    {
        std::error_code ec;
        return fs::exists(PreferencesFile(), ec) ? Slurp(PreferencesFile()) : std::string("(no file)");
    }

    // A Preferences window of this process, where the application's shows
    // its controls: the two are made by the same code.
    WinPreferences* PreferencesTwin()
    {
        WinPreferences* twin = WinPreferences::Instance();
        LayOut(twin);
        twin->SegmentedControl1_Action(4); // Miscellaneous
        return twin;
    }
    QPoint MiscellaneousSegment(WinPreferences* twin)
    {
        for (QToolButton* segment : twin->SegmentedControl1()->findChildren<QToolButton*>())
            if (segment->text() == "Miscellaneous")
                return InWindow(segment);
        ADD_FAILURE() << "no Miscellaneous segment";
        return {};
    }

    // In the active Preferences window: Miscellaneous, the light Threshold
    // field set to 0.07, Tab.
    // Each step once the application's window thread is idle.
    void TypeTheThreshold(const ShownWindow& preferences)
    {
        WinPreferences* twin = PreferencesTwin();
        ASSERT_TRUE(WindowThreadIdle());
        input.Click(preferences.At(MiscellaneousSegment(twin)));
        ASSERT_TRUE(WindowThreadIdle());
        input.Click(preferences.At(InWindow(twin->FldLightThreshold())));
        input.Key(XK_Home);
        input.Key(XK_End, {XK_Shift_L});
        input.Type("0.07");
        ASSERT_TRUE(WindowThreadIdle());
        input.Key(XK_Tab);
        ASSERT_TRUE(WindowThreadIdle());
    }
};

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
