/*
 * Checks the test double that takes the place of the platform layer: it logs messages, dialogs,
 * notes and beeps, and answers prompts from queues the test fills. The platform in use is state
 * shared by the whole process, set through setPlatform, with a default behind it that
 * setDefaultPlatform replaces. A test that installs its own local object therefore clears it again
 * before that object goes out of scope.
 */
#include "testing/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

namespace {
int answer42() { return 42; }
} // namespace

TEST(RecordingPlatform, TheBuiltInStandInServesUntilOneIsInstalled)
{
    // Clears the installed platform so that platform() falls back to the default.
    setPlatform(nullptr);
    Platform& builtIn = platform();
    builtIn.MsgBox("before");
    EXPECT_EQ(builtIn.OpenFileDialog("Open", {}), "");

    RecordingPlatform rec;
    setPlatform(&rec);
    EXPECT_EQ(&platform(), &rec);
    platform().MsgBox("** Error ** Unable to open export file.");
    setPlatform(nullptr);
    EXPECT_EQ(&platform(), &builtIn);
    // Just one message: "before" went to the built-in platform, as rec was not yet installed.
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Kind, "MsgBox");
    EXPECT_EQ(rec.Messages[0].Text, "** Error ** Unable to open export file.");
}

// The product installs its platform at start-up and has no stand-in behind it.
TEST(RecordingPlatform, WithNoneInstalledAndNoDefaultThePlatformRefuses)
{
    setPlatform(nullptr);
    // Keeps a reference to the default while it can still be reached, since the end of the test
    // has to put it back for the tests that run after.
    Platform& testDefault = platform();
    setDefaultPlatform(nullptr);
    EXPECT_THROW(platform(), std::logic_error);
    RecordingPlatform rec;
    setPlatform(&rec);
    EXPECT_EQ(&platform(), &rec);
    setPlatform(nullptr);
    setDefaultPlatform(&testDefault);
    EXPECT_EQ(&platform(), &testDefault);
}

TEST(RecordingPlatform, DialogsAnswerFromTheQueueThenAsACancellingUser)
{
    RecordingPlatform rec;
    MessageDialog prompt;
    prompt.Message = "Do you want to save?";
    prompt.ActionCaption = "Save...";
    prompt.AlternateCaption = "Do Not Save";
    prompt.CancelVisible = prompt.AlternateVisible = true;

    // One answer for two prompts: the first call uses up Alternate, the second finds the queue
    // empty and gets Cancel.
    rec.DialogAnswers = {MsgButton::Alternate};
    EXPECT_EQ(rec.ShowMessageDialog(prompt), MsgButton::Alternate);
    EXPECT_EQ(rec.ShowMessageDialog(prompt), MsgButton::Cancel);
    MessageDialog info;
    info.Message = "Done.";
    EXPECT_EQ(rec.ShowMessageDialog(info), MsgButton::Action); // its only button
    ASSERT_EQ(rec.Messages.size(), 3u);
    EXPECT_EQ(rec.Messages[0].Dialog.AlternateCaption, "Do Not Save");
    EXPECT_EQ(rec.Messages[1].Answer, MsgButton::Cancel);

    // Save and open draw on the same queue, so the open dialog after it finds no path left and
    // returns an empty one.
    rec.FileAnswers = {"/tmp/a.vantorel"};
    EXPECT_EQ(rec.SaveFileDialog("", "Untitled.vantorel", {{"Vantorel", {".vantorel"}}}), "/tmp/a.vantorel");
    EXPECT_EQ(rec.OpenFileDialog("", {}), "");
    ASSERT_EQ(rec.FileRequests.size(), 2u);
    EXPECT_EQ(rec.FileRequests[0].SuggestedName, "Untitled.vantorel");
    EXPECT_EQ(rec.FileRequests[1].Kind, "Open");

    Color c(1, 2, 3);
    EXPECT_FALSE(rec.SelectColor(c, "Choose"));
    EXPECT_EQ(c, Color(1, 2, 3));
    rec.ColorAnswers = {Color(9, 8, 7)};
    EXPECT_TRUE(rec.SelectColor(c, "Choose"));
    EXPECT_EQ(c, Color(9, 8, 7));

    std::string setup;
    EXPECT_FALSE(rec.PrintDialog(setup));
}

TEST(RecordingPlatform, ClockAdvancesOnlyThroughWaitsAndTheTest)
{
    RecordingPlatform rec;
    EXPECT_EQ(rec.Ticks(), 0);
    rec.WaitTicks(30);
    // A negative wait adds nothing: 0 + 30 + 0 + 2 gives 32, where subtracting would give 27.
    rec.WaitTicks(-5);
    rec.Advance(2);
    EXPECT_EQ(rec.Ticks(), 32);
}

TEST(RecordingPlatform, FoldersAreTemporaryAndRemovedAfterwards)
{
    // Declared outside the block so the path outlives rec, whose destruction removes the folder.
    std::string prefs;
    {
        RecordingPlatform rec;
        prefs = rec.PreferencesFolder();
        ASSERT_FALSE(prefs.empty());
        EXPECT_TRUE(std::filesystem::is_directory(prefs));
        EXPECT_NE(prefs, rec.ApplicationDataFolder());
    }
    EXPECT_FALSE(std::filesystem::exists(prefs));

    RecordingPlatform none;
    none.FoldersUnavailable = true;
    EXPECT_EQ(none.PreferencesFolder(), "");
    EXPECT_EQ(none.ApplicationDataFolder(), "");
}

TEST(RecordingPlatform, FakeLibrariesResolveTheirSymbols)
{
    RecordingPlatform rec;
    setPlatform(&rec);
    rec.AddLibrary("libFDXSDK.so", {{"FDX_Connect", reinterpret_cast<void*>(&answer42)}});
    EXPECT_EQ(rec.OpenLibrary("libmissing.so"), nullptr);
    // Registered by bare file name, the library is still found when asked for with a folder in
    // front.
    LibraryHandle lib = rec.OpenLibrary("/some/folder/libFDXSDK.so");
    ASSERT_NE(lib, nullptr);
    auto fn = FindFunction<int (*)()>(lib, "FDX_Connect");
    ASSERT_NE(fn, nullptr);
    EXPECT_EQ(fn(), 42);
    EXPECT_EQ(rec.FindSymbol(lib, "FDX_Missing"), nullptr);
    EXPECT_EQ(rec.OpenLibraries(), 1);
    rec.CloseLibrary(lib);
    EXPECT_EQ(rec.OpenLibraries(), 0);
    // The handle's value is still held here, but once closed it resolves no symbol.
    EXPECT_EQ(rec.FindSymbol(lib, "FDX_Connect"), nullptr);
    setPlatform(nullptr);
}

TEST(RecordingPlatform, SoundAndClipboardAreRecorded)
{
    RecordingPlatform rec;
    rec.Beep();
    rec.PlayNote(60, 100);
    // A zero second value is logged as an entry of its own, in call order.
    rec.PlayNote(60, 0);
    rec.SetClipboardText("a\tb");
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(rec.Notes, (std::vector<std::pair<int, int>>{{60, 100}, {60, 0}}));
    EXPECT_EQ(rec.ClipboardText(), "a\tb");
}
