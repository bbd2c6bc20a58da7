#pragma once
// The fixture of the desktop tests that paste specimens into the application
// run in a memory control group of its own: the group, the windows opened
// from the palette or by File New, and the messages of a refusal.
#include "ApplicationOnTheDesktop.h"
#include "GroupedApplication.h"

#include "support/MemoryGroup.h"
#include "ui/AppWindow.h"

#include <QPointer>
#include <QWidget>

#include <X11/keysym.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

namespace desktop {

constexpr uint64_t kGroupWaitMs = 90000;

inline std::string InMiB(uint64_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// The group's anonymous memory, as its memory.stat counts it.
inline uint64_t AnonymousBytes(const std::filesystem::path& group)
{
    std::ifstream in(group / "memory.stat");
    std::string name;
    uint64_t value = 0;
    while (in >> name >> value)
        if (name == "total_rss" || name == "anon")
            return value;
    return 0;
}

// The windows of this process ListPlace measured: they refer to this test's
// settings, so they go with its end, not live on into the next test.
inline std::vector<QPointer<QWidget>>& PlacedWindows()
{
    static std::vector<QPointer<QWidget>> windows;
    return windows;
}

// Where a list lies in its window, from a window of this process made by the
// same code, hidden again before the application starts.
inline QPoint ListPlace(QWidget* list)
{
    const QPoint at = InWindow(list);
    list->window()->hide();
    PlacedWindows().emplace_back(list->window());
    return at;
}

class PastesInAGroup : public ApplicationOnTheDesktop {
protected:
    // The window owning the clipboard (XCB_NONE: none), from a connection of the test's.
    static uint32_t ClipboardOwner()
    {
        xcb_connection_t* c = xcb_connect(nullptr, nullptr);
        uint32_t owner = XCB_NONE;
        if (!xcb_connection_has_error(c)) {
            const char name[] = "CLIPBOARD";
            xcb_intern_atom_reply_t* atom =
                xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof name - 1, name), nullptr);
            xcb_get_selection_owner_reply_t* r =
                atom ? xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom->atom), nullptr) : nullptr;
            owner = r ? r->owner : XCB_NONE;
            std::free(r);
            std::free(atom);
        }
        xcb_disconnect(c);
        return owner;
    }

    void SetUp() override
    {
        ApplicationOnTheDesktop::SetUp();
        if (HasFatalFailure())
            return;
        if (const std::string why = WhyNoMemoryGroup(); !why.empty())
            GTEST_SKIP() << why;
        AppWindow palette(Qt::Window);
        LayOut(&palette);
        paletteContent_ = palette.Content()->mapTo(&palette, QPoint(0, 0));
    }

    void TearDown() override
    {
        Stop();
        RemoveGroup();
        for (QPointer<QWidget>& w : PlacedWindows())
            delete w.data();
        PlacedWindows().clear();
        ApplicationOnTheDesktop::TearDown();
    }

    void RemoveGroup()
    {
        if (!group_.empty())
            RemoveMemoryGroup(group_);
        group_.clear();
    }

    // The application started with `arguments` in a group of its own of
    // `limit` bytes, the one before it ended.
    ::testing::AssertionResult StartInGroup(uint64_t limit, const std::vector<std::string>& arguments = {})
    {
        Stop();
        RemoveGroup();
        group_ = NewMemoryGroup();
        if (group_.empty() || !WriteTo(GroupFile(group_, "memory.max", "memory.limit_in_bytes"), std::to_string(limit)))
            return ::testing::AssertionFailure() << "no memory control group";
        std::vector<std::string> words{"-c", "echo $$ > \"$1\" && shift && exec \"$0\" \"$@\"", VANTOREL_PATH,
                                       (group_ / "cgroup.procs").string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        app_ = std::make_unique<ApplicationProcess>("/bin/sh", words, home.Path().string(),
                                                    (folder / "output.txt").string(), environment);
        windows_ = std::make_unique<ProcessWindows>(app_->Pid());
        return ::testing::AssertionSuccess();
    }

    uint64_t Settle(long quietMs = 700) { return SettledPeak(group_, *app_, quietMs, kGroupWaitMs); }

    // Answers every message with Return; how many there were.
    int AnswerMessages()
    {
        int answered = 0;
        while (app_->Running() && answered < 4 && windows_->Message()) {
            input.Key(XK_Return);
            RunUntil([&] { return !windows_->Message(); }, 2000);
            ++answered;
            // The next message of the same refusal comes once the window's
            // thread is on again.
            if (!WindowThreadIdle())
                break;
        }
        return answered;
    }

    struct Outcome {
        bool killed = false;
        int messages = 0;
        uint64_t before = 0, peak = 0, anonymousBefore = 0, anonymousAfter = 0;
    };

    // The group measured around `act`: where it stood, the peak it rose to
    // (the group's own, where it can be set back; the polled one elsewhere),
    // and what stayed once the messages were answered.
    void MeasureAround(Outcome& o, const std::function<void()>& act)
    {
        o.before = Settle();
        o.anonymousBefore = AnonymousBytes(group_);
        const std::filesystem::path peak = GroupFile(group_, "memory.peak", "memory.max_usage_in_bytes");
        const bool kept = WriteTo(peak, "0");
        act();
        o.peak = Settle();
        if (kept)
            o.peak = std::max(o.peak, NumberIn(peak));
        o.killed = !app_->Running();
        if (!o.killed) {
            o.messages = AnswerMessages();
            Settle();
            o.anonymousAfter = AnonymousBytes(group_);
        }
    }

    // The window titled `title` in front: opened by the palette's `button`
    // where it is not open yet (the active one where it is), or a new
    // collection by File New for button 0.
    ::testing::AssertionResult Front(int button, const std::string& title, ShownWindow& shown)
    {
        if (button == 0) {
            const std::vector<ShownWindow> before = windows_->All();
            input.Key(XK_n, {XK_Control_L});
            return NewActive(before, shown);
        }
        if ((shown = windows_->Titled(title)))
            return ::testing::AssertionSuccess();
        const ShownWindow palette = windows_->Titled("Tools");
        if (!palette)
            return ::testing::AssertionFailure() << "no Tools palette: " << windows_->Titles();
        input.Click(palette.At(paletteContent_ + QPoint(55, button * 27 + 13)));
        return Eventually("\"" + title + "\" shown", [&] { return bool(shown = windows_->Titled(title)); });
    }

    std::filesystem::path group_;
    QPoint paletteContent_;
};

} // namespace desktop
