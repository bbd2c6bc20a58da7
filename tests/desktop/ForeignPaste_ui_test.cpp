// Another program's specimen records (tools/selection_owner, which tells the
// size, and xclip, whose INCR transfer tells none: processes outside the
// group) pasted into the application in a memory control group
// of its own, by Ctrl+V into Difference's references, the Calculator, a new
// collection and its custom light: a text the group cannot take in records is
// refused with the window's message and gives back what it held, a small one
// is added whole, the custom light reads the first record only; the
// application is never ended by the system. Every size is the share of the
// group's limit that it is of 1 GiB.
#include "ForeignOffer.h"

#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/WinDifference.h"
#include "specimen/PasteMemory.h"
#include "ui/X11Selection.h"

#include <QElapsedTimer>
#include <xcb/xcb.h>
#include <QImage>
#include <QPixmap>
#include <QScreen>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace foreignpaste {

namespace fs = std::filesystem;
using desktop::AnonymousBytes;
using desktop::InMiB;
using desktop::ShownWindow;

using namespace foreignoffer;

// A window that takes the paste: the palette's button that opens it (0 for
// a new collection), where its list lies, how many messages its refusal
// shows, and whether its list selects more than one row.
struct Target {
    const char* name;
    const char* title;
    int button;
    QPoint list;
    int messages;
    bool many;
};

class ForeignPastesInASmallMemory : public desktop::PastesInAGroup {
protected:
    void SetUp() override
    {
        desktop::PastesInAGroup::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        LearnPlaces();
    }

    void TearDown() override
    {
        owner_.reset();
        desktop::PastesInAGroup::TearDown();
    }

    void LearnPlaces()
    {
        const auto place = desktop::ListPlace;
        WinCollection* collection = NewWindow("new");
        desktop::LayOut(collection);
        custom_ = QRect(collection->FldCustomIlluminant->mapTo(collection, QPoint(0, 0)),
                        collection->FldCustomIlluminant->size());
        // A collection's refusal also says that there is not enough memory.
        difference_ = {"Difference's references", "Difference", 6, place(WinDifference::Instance()->LstReference), 1,
                       true};
        calculator_ = {"the Calculator", "Calculate", 5, place(WinCalculate::Instance()->Lst1), 1, false};
        collection_ = {"a new collection", "", 0, place(collection->LstId), 2, true};
    }

    uint64_t Settle() { return desktop::PastesInAGroup::Settle(500); }

    // The application in a group of its own, its palette in front.
    void StartAtThePalette()
    {
        ASSERT_TRUE(StartInGroup(kGroupLimit));
        ShownWindow tools;
        ASSERT_TRUE(Active("Tools", tools));
        Settle();
        front_ = nullptr;
        ++starts_;
    }

    // Another program, outside the group, owning the clipboard with `offer`:
    // selection_owner, with `options` where given, or xclip.
    void Own(const Offer& offer, const std::vector<std::string>& options = {},
             const std::vector<std::string>& after = {})
    {
        owner_.reset();
        // The owner ended lets the clipboard go; the application's own copy
        // may hold it instead.
        ASSERT_TRUE(desktop::RunUntil([&] { return lastOwner_ == XCB_NONE || ClipboardOwner() != lastOwner_; },
                                      10000));
        const uint32_t before = ClipboardOwner();
        std::vector<std::string> words = options;
        ASSERT_TRUE(byXclip_ || !desktop::SelectionOwnerPath().empty())
            << "no owner of the X11 selection was built (tools/selection_owner)";
        if (byXclip_) {
            words.insert(words.end(), {"-quiet", "-selection", "clipboard", "-t", "UTF8_STRING", "-i",
                                       offer.file.string()});
        } else {
            words.insert(words.end(), {"CLIPBOARD", "UTF8_STRING", offer.file.string()});
            words.insert(words.end(), after.begin(), after.end());
        }
        owner_ = std::make_unique<desktop::ApplicationProcess>(byXclip_ ? std::string("/usr/bin/xclip") : desktop::SelectionOwnerPath(),
                                                               words, folder.Path().string(),
                                                               (folder / "owner.txt").string());
        ASSERT_TRUE(desktop::RunUntil(
            [&] {
                lastOwner_ = ClipboardOwner();
                return lastOwner_ != XCB_NONE && lastOwner_ != before;
            },
            20000))
            << owner_->Output();
    }

    // Every paste road's refusal and addition, into each window.
    void RefusedAndAddedEverywhere()
    {
        const Offer large = WriteOffer(folder / "large", Scaled(700));
        const Offer middle = WriteOffer(folder / "middle", Scaled(360));
        const Offer small = WriteOffer(folder / "small", Scaled(20));
        ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
        for (const Target* target : {&difference_, &calculator_, &collection_}) {
            ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, large));
            ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, middle));
            ASSERT_NO_FATAL_FAILURE(ExpectAdded(*target, small));
            if (target->button > 0) {
                ASSERT_NO_FATAL_FAILURE(Close());
            }
        }
        EXPECT_EQ(starts_, 1) << "started anew after the system ended it";
    }

    bool byXclip_ = false;
    uint32_t lastOwner_ = XCB_NONE;

    void Front(const Target& target)
    {
        front_ = &target;
        ASSERT_TRUE(desktop::PastesInAGroup::Front(target.button, target.title, shown_));
        Settle();
    }

    // `offer` pasted by Ctrl+V at `at` in the window of `target`, started
    // anew where the system ended it.
    Outcome Paste(const Target& target, const Offer& offer, QPoint at, const char* road)
    {
        Outcome o;
        if (!app_ || !app_->Running()) {
            StartAtThePalette();
            if (HasFatalFailure())
                return o;
        }
        if (front_ != &target)
            Front(target);
        if (HasFatalFailure())
            return o;
        Own(offer);
        if (HasFatalFailure())
            return o;
        input.Click(shown_.At(at));
        MeasureAround(o, [&] { input.Key(XK_v, {XK_Control_L}); });
        const std::string outcome = o.killed             ? "killed"
                                    : o.messages == 0 ? "added"
                                                      : "refused with " + std::to_string(o.messages) + " messages";
        std::printf("%s, %s of %lld records (%s) into %s: %s to %s of %s, %s; anonymous %s, then %s\n", road,
                    InMiB(offer.bytes).c_str(), static_cast<long long>(offer.records), offer.file.filename().c_str(),
                    target.name, InMiB(o.before).c_str(), InMiB(o.peak).c_str(), InMiB(kGroupLimit).c_str(),
                    outcome.c_str(), InMiB(o.anonymousBefore).c_str(), InMiB(o.anonymousAfter).c_str());
        std::fflush(stdout);
        return o;
    }

    // The outcome of the paste where the application lived through it; a
    // failure where the system ended it (it is started anew for the next).
    std::optional<Outcome> Lived(const Target& target, const Offer& offer, QPoint at, const char* road)
    {
        const Outcome o = Paste(target, offer, at, road);
        if (HasFatalFailure())
            return std::nullopt;
        if (o.killed) {
            ADD_FAILURE() << "the application was ended; " << app_->Output();
            return std::nullopt;
        }
        return o;
    }

    // A text too large for the group: refused with the window's messages,
    // the rise within the text's bound, its memory given back.
    void ExpectRefused(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " into " << target.name);
        const std::optional<Outcome> pasted = Lived(target, offer, target.list, "to be refused");
        if (!pasted)
            return;
        const Outcome& o = *pasted;
        EXPECT_EQ(o.messages, target.messages);
        ExpectWithinTheBound(offer.bytes, o.before, o.peak, o.anonymousBefore, o.anonymousAfter);
    }

    void ExpectAdded(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " into " << target.name);
        const std::optional<Outcome> pasted = Lived(target, offer, target.list, "to be added");
        if (!pasted)
            return;
        const Outcome& o = *pasted;
        EXPECT_EQ(o.messages, 0);
        ExpectAddedWhole(offer, CopiedBack(target), target.many);
    }

    // What the list of `target` gives back, all its rows selected (or its
    // last one) and copied: our own read of the application's clipboard.
    std::string CopiedBack(const Target& target)
    {
        input.Click(shown_.At(target.list));
        // The window manager hands the click on late on a busy machine: one
        // that came after the keys below, Ctrl still held, would select or
        // toggle a row of its own.
        Settle();
        if (target.many)
            input.Key(XK_a, {XK_Control_L});
        else
            input.Key(XK_End, {XK_Control_L});
        Settle();
        input.Key(XK_c, {XK_Control_L});
        Settle();
        return X11ClipboardText();
    }

    // Closes the tool window in front: the next window opens from the palette.
    void Close()
    {
        input.Key(XK_w, {XK_Control_L});
        ASSERT_TRUE(Gone(shown_));
        front_ = nullptr;
        Settle();
    }

    QImage Grab(const QRect& area)
    {
        const QRect on = QRect(shown_.At(area.topLeft()), area.size());
        return QGuiApplication::primaryScreen()->grabWindow(0, on.x(), on.y(), on.width(), on.height()).toImage();
    }

    QRect custom_;
    Target difference_, calculator_, collection_;
    ShownWindow shown_;
    const Target* front_ = nullptr;
    std::unique_ptr<desktop::ApplicationProcess> owner_;
    int starts_ = 0;
};

} // namespace foreignpaste

using foreignpaste::ForeignPastesInASmallMemory;

TEST_F(ForeignPastesInASmallMemory, RecordsTheGroupCannotTakeAreRefusedAndASmallTextIsAddedWhole)
{
    RefusedAndAddedEverywhere();
}

TEST_F(ForeignPastesInASmallMemory, AnOwnerThatTellsNoSizeIsHeldWithinTheSameBound)
{
    byXclip_ = true;
    RefusedAndAddedEverywhere();
}

TEST_F(ForeignPastesInASmallMemory, EscEndsATricklingReadAndTheOtherInputMeanwhileIsDropped)
{
    namespace fp = foreignpaste;
    // Ten bytes a piece, each in a second: well within the owner's limit, for hours.
    const fp::Offer offer = fp::WriteOffer(folder / "trickled", 200000);
    ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
    ASSERT_NO_FATAL_FAILURE(Front(collection_));
    ASSERT_NO_FATAL_FAILURE(Own(offer, {"--told=0", "--every-ms=1000"}, {"10"}));
    input.Click(shown_.At(collection_.list));
    Settle();
    input.Key(XK_v, {XK_Control_L});
    desktop::RunUntil([] { return false; }, 1500);
    // Given while the text comes in: a second paste and the window's close.
    input.Key(XK_v, {XK_Control_L});
    input.Key(XK_F4, {XK_Alt_L});
    desktop::RunUntil([] { return false; }, 500);
    input.Key(XK_Escape);
    // The application answers once the read is over (what was given until
    // then is dropped): a new collection opens.
    const std::size_t shown = windows_->All().size();
    ASSERT_TRUE(Eventually("a new collection opened", [&] {
        input.Key(XK_n, {XK_Control_L});
        return desktop::RunUntil([&] { return windows_->All().size() > shown; }, 1000);
    }));
    // The close given meanwhile was not carried out.
    EXPECT_TRUE(windows_->Titled(shown_.Title)) << windows_->Titles();
    EXPECT_FALSE(windows_->Message()) << "a message was shown";
}

TEST_F(ForeignPastesInASmallMemory, TheCustomLightReadsTheFirstRecordOfALargeText)
{
    namespace fp = foreignpaste;
    ChartCollection::Options lights;
    lights.Reflective = 0;
    lights.Emissive = 1;
    const std::string first = ClipboardRecord::WriteRecord(*ChartCollection::MakeSpecimens(lights).front());
    const fp::Offer offer = fp::WriteOffer(folder / "custom", fp::Scaled(360), first);
    ASSERT_NO_FATAL_FAILURE(StartAtThePalette());
    ASSERT_NO_FATAL_FAILURE(Front(collection_));
    const QImage empty = Grab(custom_);
    const QPoint field = custom_.center();
    const std::optional<Outcome> pasted = Lived(collection_, offer, field, "to be read to its first record");
    ASSERT_TRUE(pasted);
    const Outcome& o = *pasted;
    EXPECT_EQ(o.messages, 0);
    EXPECT_LE(o.peak, o.before + fp::kBesideTheText) << "more than the first record was held";
    EXPECT_NE(Grab(custom_), empty) << "the field shows no light";
}
