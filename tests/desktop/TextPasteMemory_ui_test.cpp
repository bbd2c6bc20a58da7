// Another program's long plain text (xclip and tools/xdnd_source, processes
// outside the group) pasted and dropped into the text controls of the
// application in a memory control group of its own: Identifier 1, the Note
// and the Meas. Note of a collection in edit mode and a field of the
// Preferences. Each takes the start it shows, the group's rise stays within
// the text once and a little, what stays held afterwards is what the
// control shows and little more, also for pastes in a row and for Undo and
// Redo of a long one, and the system never ends the application. Every size
// is the share of the group's limit that it is of 1 GiB.
#include "ForeignOffer.h"
#include "PreferencesOnTheDesktop.h"

#include <QToolButton>
#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace textpaste {

namespace fs = std::filesystem;
using desktop::AnonymousBytes;
using desktop::InMiB;
using desktop::ShownWindow;
using namespace foreignoffer;

// What the paste may keep beyond what the control shows.
constexpr uint64_t kHeldBeside = 20 * 1000 * 1000;

class ForeignTextInASmallMemory : public desktop::PastesInAGroup {
protected:
    void SetUp() override
    {
        desktop::PastesInAGroup::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        if (!fs::exists("/usr/bin/xclip"))
            GTEST_SKIP() << "no xclip";
        WinCollection* collection = NewWindow("new");
        desktop::LayOut(collection);
        list_ = desktop::InWindow(collection->LstId);
        identifier_ = desktop::InWindow(collection->FldIdentifier1);
        note_ = desktop::InWindow(collection->FldInfoNotes);
        measNote_ = desktop::InWindow(collection->FldAcquireNotes);
        edit_ = desktop::ListPlace(collection->BtnEdit);
        WinPreferences* twin = WinPreferences::Instance();
        desktop::LayOut(twin);
        twin->SegmentedControl1_Action(4);  // Miscellaneous
        for (QToolButton* segment : twin->SegmentedControl1()->findChildren<QToolButton*>())
            if (segment->text() == "Miscellaneous")
                miscellaneous_ = desktop::InWindow(segment);
        threshold_ = desktop::InWindow(twin->FldLightThreshold());
        twin->hide();
        ASSERT_TRUE(StartInGroup(kGroupLimit));
        ASSERT_TRUE(Active("Tools", shown_));
        Settle();
    }

    void TearDown() override
    {
        owner_.reset();
        source_.reset();
        desktop::PastesInAGroup::TearDown();
        delete WinPreferences::Existing();
    }

    uint64_t Settle() { return desktop::PastesInAGroup::Settle(500); }

    // xclip, outside the group, owning the clipboard with `offer`.
    void Own(const Offer& offer)
    {
        owner_.reset();
        const uint32_t before = ClipboardOwner();
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            "/usr/bin/xclip",
            std::vector<std::string>{"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i", offer.file.string()},
            folder.Path().string(), (folder / "owner.txt").string());
        ASSERT_TRUE(Eventually("xclip owns the clipboard", [&] {
            const uint32_t now = ClipboardOwner();
            return now != XCB_NONE && now != before;
        })) << owner_->Output();
    }

    // A new collection with a specimen of another program's records, in
    // edit mode.
    void EditedCollection()
    {
        ASSERT_TRUE(desktop::PastesInAGroup::Front(0, "", shown_));
        Settle();
        const Offer record = WriteOffer(folder / "record", 1);
        ASSERT_NO_FATAL_FAILURE(Own(record));
        input.Click(shown_.At(list_));
        Settle();
        input.Key(XK_v, {XK_Control_L});
        Settle();
        input.Click(shown_.At(list_));
        Settle();
        input.Click(shown_.At(edit_));
        Settle();
    }

    // What `give` does to the control at `at`, the group measured around it.
    Outcome Measured(const std::string& what, uint64_t text, QPoint at, const std::function<void()>& give)
    {
        Outcome o;
        input.Click(shown_.At(at));
        MeasureAround(o, give);
        std::printf("%s, %s of text: %s to %s of %s%s, %d messages; anonymous %s, then %s\n", what.c_str(),
                    InMiB(text).c_str(), InMiB(o.before).c_str(), InMiB(o.peak).c_str(), InMiB(kGroupLimit).c_str(),
                    o.killed ? ", killed" : "", o.messages, InMiB(o.anonymousBefore).c_str(),
                    InMiB(o.anonymousAfter).c_str());
        std::fflush(stdout);
        return o;
    }

    // What the control at `at` shows, all of it copied: our own read of the
    // application's clipboard.
    std::string Shown(QPoint at)
    {
        input.Click(shown_.At(at));
        Settle();
        input.Key(XK_a, {XK_Control_L});
        input.Key(XK_c, {XK_Control_L});
        Settle();
        return X11ClipboardText();
    }

    // The paste lived through, said nothing, rose within the text's bound
    // and keeps what the control at `at` shows (as UTF-16) and little more;
    // the control shows a start of the text (or, where `taken` is false,
    // may show what it showed before).
    void ExpectHeld(const Outcome& o, uint64_t text, QPoint at, bool taken = true)
    {
        ASSERT_FALSE(o.killed) << app_->Output();
        EXPECT_EQ(o.messages, 0);
        EXPECT_LE(o.peak, o.before + text * 13 / 10 + kBesideTheText) << InMiB(o.peak - o.before) << " rise";
        const std::string shown = Shown(at);
        EXPECT_LE(o.anonymousAfter, o.anonymousBefore + 2 * shown.size() + kHeldBeside)
            << "kept " << InMiB(o.anonymousAfter - std::min(o.anonymousAfter, o.anonymousBefore)) << " for "
            << shown.size() << " bytes shown";
        if (taken) {
            EXPECT_EQ(shown.rfind("Line 0 of another program's text", 0), 0u) << shown.substr(0, 80);
        }
        EXPECT_LT(shown.size(), text);
    }

    // `offer` pasted by Ctrl+V `times` in a row into the control at `at`,
    // its text selected first.
    void ExpectPastedWithin(const std::string& what, const Offer& offer, QPoint at, int times = 1)
    {
        SCOPED_TRACE(what);
        ASSERT_NO_FATAL_FAILURE(Own(offer));
        const Outcome o = Measured(what, offer.bytes, at, [&] {
            input.Key(XK_a, {XK_Control_L});
            for (int i = 0; i < times; ++i) {
                input.Key(XK_v, {XK_Control_L});
                Settle();
            }
        });
        ExpectHeld(o, offer.bytes, at);
    }

    QPoint list_, identifier_, note_, measNote_, edit_, miscellaneous_, threshold_;
    ShownWindow shown_;
    std::unique_ptr<desktop::ApplicationProcess> owner_, source_;
};

} // namespace textpaste

using textpaste::ForeignTextInASmallMemory;

TEST_F(ForeignTextInASmallMemory, EachTextControlHoldsWhatItShowsOfALongPaste)
{
    namespace tp = textpaste;
    const tp::Offer large = tp::WriteLines(folder / "large", tp::Scaled(280));
    const tp::Offer middle = tp::WriteLines(folder / "middle", tp::Scaled(150));
    ASSERT_NO_FATAL_FAILURE(EditedCollection());
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("Identifier 1", large, identifier_));
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("Note", large, note_));
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("Meas. Note", large, measNote_));
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("three pastes in a row into Identifier 1", middle, identifier_, 3));
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("three pastes in a row into the Note", middle, note_, 3));

    // Undo and Redo of a long paste.
    ASSERT_NO_FATAL_FAILURE(ExpectPastedWithin("Note before its Undo", large, note_));
    const Outcome undone = Measured("Undo and Redo of it", large.bytes, note_, [&] {
        input.Key(XK_z, {XK_Control_L});
        Settle();
        input.Key(XK_z, {XK_Control_L, XK_Shift_L});
    });
    ExpectHeld(undone, large.bytes, note_);

    // A field of the Preferences, which takes a number and nothing else.
    input.Key(XK_comma, {XK_Control_L});
    desktop::ShownWindow preferences;
    ASSERT_TRUE(Active("Preferences", preferences));
    Settle();
    std::swap(shown_, preferences);
    input.Click(shown_.At(miscellaneous_));
    Settle();
    ASSERT_NO_FATAL_FAILURE(Own(large));
    const Outcome field = Measured("the Preferences' light threshold", large.bytes, threshold_, [&] {
        input.Key(XK_a, {XK_Control_L});
        input.Key(XK_v, {XK_Control_L});
    });
    ExpectHeld(field, large.bytes, threshold_, false);
}

TEST_F(ForeignTextInASmallMemory, ALongDropOnTheNoteIsHeldAsItShows)
{
    namespace tp = textpaste;
    const tp::Offer dropped = tp::WriteLines(folder / "dropped", tp::Scaled(200));
    ASSERT_NO_FATAL_FAILURE(EditedCollection());
    const Outcome o = Measured("a drop on the Note", dropped.bytes, note_, [&] {
        input.Key(XK_a, {XK_Control_L});
        input.Key(XK_Delete);
        Settle();
        const QPoint at = shown_.At(note_);
        source_ = std::make_unique<desktop::ApplicationProcess>(
            XDND_SOURCE_PATH, std::vector<std::string>{std::to_string(at.x()), std::to_string(at.y()), dropped.file.string()},
            folder.Path().string(), (folder / "source.txt").string());
        EXPECT_TRUE(Eventually("the drop finished", [&] {
            return source_->Output().find("finished") != std::string::npos || !app_->Running();
        })) << source_->Output();
    });
    ExpectHeld(o, dropped.bytes, note_);
    EXPECT_NE(source_->Output().find("finished copy"), std::string::npos) << source_->Output();
}
