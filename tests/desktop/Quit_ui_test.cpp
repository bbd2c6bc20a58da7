// File > Quit of the application itself, its executable run on the display
// under the window manager with a fresh home folder, given keys and clicks
// through the X server as the user gives them: what an open Preferences window
// holds reaches the preferences file, and a Cancel at a save prompt keeps it
// open and unwritten until it closes.
#include "ApplicationOnTheDesktop.h"

#include "collection/CollectionDocument.h"
#include "preferences/WinPreferences.h"
#include "settings/Preferences.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <QHeaderView>
#include <QToolButton>

#include <X11/keysym.h>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;
using desktop::ShownWindow;

// The middle of `control` from its window's top left corner.
QPoint InWindow(const QWidget* control) { return control->mapTo(control->window(), control->rect().center()); }

// Laid out as on the screen, without being shown there.
void LayOut(QWidget* window)
{
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->show();
}

class QuitOnTheDesktop : public ApplicationOnTheDesktop {
protected:
    void TearDown() override
    {
        Stop();
        delete WinPreferences::Existing();
        ApplicationOnTheDesktop::TearDown();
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
    void TypeTheThreshold(const ShownWindow& preferences)
    {
        WinPreferences* twin = PreferencesTwin();
        input.Click(preferences.At(MiscellaneousSegment(twin)));
        input.Click(preferences.At(InWindow(twin->FldLightThreshold())));
        input.Key(XK_Home);
        input.Key(XK_End, {XK_Shift_L});
        input.Type("0.07");
        input.Key(XK_Tab);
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
    TypeTheThreshold(preferences);

    input.Key(XK_q, {XK_Control_L});
    ASSERT_TRUE(Eventually("the application's end", [&] { return !app_->Running(); }));
    EXPECT_EQ(app_->ExitCode(), 0) << app_->Output();
    EXPECT_TRUE(FileHoldsTheThreshold()) << FileText();
}

TEST_F(QuitOnTheDesktop, ACancelAtTheSavePromptKeepsPreferencesOpenAndUnwrittenUntilItCloses)
{
    const std::string document = (folder / "small.vantorel").string();
    std::string error;
    ASSERT_TRUE(SaveCollectionDocument(document, kCollectionVersionCurrent,
                                       {Measured("A1"), Measured("A2", 3, 0.3), Measured("A3", 3, 0.7)}, {}, error))
        << error;
    Start({document});
    ShownWindow collection;
    ASSERT_TRUE(Active("small", collection));

    // A click on the ID1 heading sorts the list: the collection is modified.
    WinCollection* twin = NewWindow("small");
    twin->resize(collection.Geometry.size());
    LayOut(twin);
    QHeaderView* header = twin->LstId->horizontalHeader();
    const QPoint heading(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    // A click given while the document is still being read is dropped, as
    // the user's would be: clicked again until one is taken.
    ASSERT_TRUE(Eventually("the collection marked modified", [&] {
        input.Click(collection.At(header->mapTo(twin, heading)));
        return desktop::RunUntil([&] { return bool(windows_->Titled("small*")); }, 1000);
    }));

    input.Key(XK_comma, {XK_Control_L});
    ShownWindow preferences;
    ASSERT_TRUE(Active("Preferences", preferences));
    TypeTheThreshold(preferences);

    // Quit asks whether to save the collection: Escape is its Cancel.
    std::vector<xcb_window_t> before;
    for (const ShownWindow& w : windows_->All())
        before.push_back(w.Id);
    input.Key(XK_q, {XK_Control_L});
    ShownWindow prompt;
    ASSERT_TRUE(Eventually("a save prompt active", [&] {
        prompt = windows_->Active();
        return prompt && std::find(before.begin(), before.end(), prompt.Id) == before.end();
    }));
    input.Key(XK_Escape);
    ASSERT_TRUE(Eventually("the save prompt gone", [&] {
        const std::vector<ShownWindow> all = windows_->All();
        return std::none_of(all.begin(), all.end(), [&](const ShownWindow& w) { return w.Id == prompt.Id; });
    }));
    ASSERT_TRUE(app_->Running()) << app_->Output();
    EXPECT_TRUE(windows_->Titled("small*"));
    ASSERT_TRUE(windows_->Titled("Preferences")) << windows_->Titles();
    EXPECT_FALSE(FileHoldsTheThreshold()) << FileText();

    // Its own close writes it, the application still running.
    if (windows_->Active().Title != "Preferences")
        input.Click(preferences.At(MiscellaneousSegment(WinPreferences::Existing())));
    ASSERT_TRUE(Active("Preferences", preferences));
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Eventually("the Preferences window closed", [&] { return !windows_->Titled("Preferences"); }));
    EXPECT_TRUE(FileHoldsTheThreshold()) << FileText();
    EXPECT_TRUE(app_->Running()) << app_->Output();
    EXPECT_TRUE(windows_->Titled("small*"));
}
