// The largest copy the application accepts in a memory control group of
// 1.5 GiB, found by stepping down from a size whose copy it refuses, pasted
// into every window that takes specimens, one after another in the one
// process, each tool window closed after its paste: each paste is added or
// refused with a message, the application lives on, and a refused paste
// gives back what it took.
#include "PastesInAGroup.h"

#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "difference/WinDifference.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/WinLighting.h"
#include "search/CustomListBoxSearch.h"
#include "search/WinSearch.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>

// A namespace of its own: the desktop tests' files are compiled in batches.
namespace pasting {

namespace fs = std::filesystem;
using desktop::AnonymousBytes;
using desktop::InMiB;
using desktop::ShownWindow;

constexpr uint64_t kMiB = uint64_t{1} << 20;
constexpr uint64_t kGroupLimit = 1536 * kMiB;
// What a refused paste may leave behind in the group's anonymous memory.
constexpr uint64_t kLeftAfterRefusal = 20 * kMiB;
// What a paste takes at the least for each specimen it adds: below it no
// paste happened.
constexpr uint64_t kPastedRowBytes = 40;

struct Kind {
    const char* name;
    bool lights;
    int64_t start;  // a size whose copy is refused
    int64_t least;  // a copy of this many must still be accepted
    double step;    // each size tried after a refusal, as a share of the one before
};

void PrintTo(const Kind& kind, std::ostream* out) { *out << kind.name; }

// A window that takes a paste: its title, the palette's button that opens it
// (0 for a new collection, from File New) and where its list lies in it.
struct Target {
    std::string name;
    std::string title;
    int button;
    QPoint list;
};

class PastesInASmallMemory : public desktop::PastesInAGroup, public ::testing::WithParamInterface<Kind> {
protected:
    void SetUp() override
    {
        desktop::PastesInAGroup::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        pool_ = desktop::KindPool(GetParam().lights);
        LearnPlaces();
    }

    // Where each window's list lies.
    void LearnPlaces()
    {
        const auto place = desktop::ListPlace;
        // Graph, Lighting, Calculator, Difference and Search: the palette's
        // fourth to eighth buttons.
        targets_ = {
            {"Difference's references", "Difference", 6, place(WinDifference::Instance()->LstReference)},
            {"Difference's tests", "Difference", 6, place(WinDifference::Instance()->LstTest)},
            {"the Calculator", "Calculate", 5, place(WinCalculate::Instance()->Lst1)},
            {"Lighting", "Lighting", 4, place(WinLighting::Instance()->LstTestSrc)},
            {"Search", "Search", 7, place(WinSearch::Instance()->LstReference)},
            {"Graph 2D", "Graph 2D", 3, place(WinGraph2D::Instance()->LstGraphSets)},
            {"a new collection", "", 0, place(NewCollection())},
        };
    }

    QWidget* NewCollection()
    {
        WinCollection* w = NewWindow("new");
        desktop::LayOut(w);
        return w->LstId;
    }

    // The application started on a document of `rows` rows in a group of its
    // own, all of them selected and copied: whether the copy was accepted.
    // Where it ended or refused, the process is gone again.
    bool OpenAndCopy(int64_t rows)
    {
        const fs::path path = folder / "copied.vantorel";
        desktop::WriteRowsOf(pool_, rows, path);
        if (auto started = StartInGroup(kGroupLimit, {path.string()}); !started) {
            ADD_FAILURE() << started.message();
            return false;
        }
        ShownWindow document;
        desktop::RunUntil([&] { return !app_->Running() || (document = windows_->Titled("copied")); },
                          desktop::kGroupWaitMs);
        if (!document || !app_->Running()) {
            ADD_FAILURE() << rows << " rows did not open: " << windows_->Titles() << "\n" << app_->Output();
            return false;
        }
        Settle();
        input.Key(XK_a, {XK_Control_L});
        Settle();
        input.Key(XK_c, {XK_Control_L});
        Settle();
        if (app_->Running() && !windows_->Message())
            return true;
        Stop();
        return false;
    }

    // The window of `target` in front with its list clicked: the palette's
    // button, or File New. A window already open is the active one.
    ::testing::AssertionResult Front(const Target& target, ShownWindow& shown)
    {
        if (auto opened = desktop::PastesInAGroup::Front(target.button, target.title, shown); !opened)
            return opened;
        Settle();
        input.Click(shown.At(target.list));
        desktop::RunFor(300);
        return ::testing::AssertionSuccess();
    }

    // Closes the tool window in front, so that the next paste meets what
    // this one gave back and the palette lies open again.
    ::testing::AssertionResult Close(const ShownWindow& shown)
    {
        input.Key(XK_w, {XK_Control_L});
        if (auto gone = Gone(shown); !gone)
            return gone;
        Settle();
        return ::testing::AssertionSuccess();
    }

    // Steps down to the largest copy accepted and pastes it into every window.
    void PasteTheLargestCopyEverywhere()
    {
        const Kind& kind = GetParam();
        int64_t rows = kind.start;
        ASSERT_FALSE(OpenAndCopy(rows)) << rows << " rows, the size to step down from, copied";
        bool copied = false;
        while (!copied && rows >= kind.least) {
            rows = static_cast<int64_t>(static_cast<double>(rows) * kind.step);
            copied = OpenAndCopy(rows);
        }
        SCOPED_TRACE(testing::Message() << "a copy of " << rows << " rows");
        ASSERT_TRUE(copied) << "no copy accepted down to " << kind.least << " rows";

        std::string peaks;
        for (const Target& target : targets_) {
            SCOPED_TRACE(target.name);
            ShownWindow shown;
            ASSERT_TRUE(Front(target, shown));
            const uint64_t before = Settle();
            const uint64_t anonymous = AnonymousBytes(group_);
            input.Key(XK_v, {XK_Control_L});
            const uint64_t peak = Settle();
            ASSERT_TRUE(app_->Running()) << "the application ended at the paste into " << target.name << "; "
                                         << peaks;
            const int messages = AnswerMessages();
            Settle();
            const uint64_t left = AnonymousBytes(group_);
            const std::string figures = target.name + " " + InMiB(before) + " to " + InMiB(peak) +
                                        (messages ? " refused" : " added") + ", then " + InMiB(left) + " anonymous";
            std::printf("%s\n", figures.c_str());
            std::fflush(stdout);
            peaks += figures + "; ";
            if (messages > 0) {
                EXPECT_LE(left, anonymous + kLeftAfterRefusal)
                    << "the refused paste kept " << InMiB(left - std::min(left, anonymous));
            } else {
                EXPECT_GE(peak, before + kPastedRowBytes * static_cast<uint64_t>(rows)) << "nothing was pasted";
            }
            const bool last = &target == &targets_.back();
            if (!last && target.button > 0 && (&target + 1)->title != target.title) {
                ASSERT_TRUE(Close(shown));
            }
        }
        std::printf("%s, a copy of %lld rows, of %s: %s\n", kind.name, static_cast<long long>(rows),
                    InMiB(kGroupLimit).c_str(), peaks.c_str());
    }

    std::vector<std::shared_ptr<Specimen>> pool_;
    std::vector<Target> targets_;
};

} // namespace pasting

using pasting::PastesInASmallMemory;

TEST_P(PastesInASmallMemory, TheLargestCopyAcceptedPastesIntoEveryWindowOrIsRefusedWithAMessage)
{
    PasteTheLargestCopyEverywhere();
}

INSTANTIATE_TEST_SUITE_P(Kinds, PastesInASmallMemory,
                         ::testing::Values(pasting::Kind{"lights", true, 190000, 60000, 0.97},
                                           pasting::Kind{"patches", false, 280000, 120000, 0.97}),
                         [](const auto& info) { return std::string(info.param.name); });
