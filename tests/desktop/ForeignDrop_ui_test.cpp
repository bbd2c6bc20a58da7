// Another program's specimen records dragged over XDND (tools/xdnd_source,
// a process outside the group) and dropped on a new collection's list and on
// Difference's references, the application in a memory control group of its
// own: the records are added, a text the group cannot take is refused with
// the window's messages within the bound a paste keeps and gives back what it
// held, the Note takes what it shows of a long text and writes it into the
// selected specimens once the drop is over, and Esc ends a drop whose text
// trickles in. Every size is the share of the group's limit that it is
// of 1 GiB.
#include "ForeignOffer.h"

#include "difference/WinDifference.h"
#include "ui/LongTextFields.h"

#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace foreigndrop {

namespace fs = std::filesystem;
using desktop::AnonymousBytes;
using desktop::InMiB;
using desktop::ShownWindow;
using namespace foreignoffer;

struct Target {
    const char* name;
    const char* title;
    int button; // the palette's button that opens it; 0: File New
    QPoint list;
    int messages; // of a refusal
};

class ForeignDropsInASmallMemory : public desktop::PastesInAGroup {
protected:
    void SetUp() override
    {
        desktop::PastesInAGroup::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        WinCollection* collection = NewWindow("new");
        desktop::LayOut(collection);
        collection_ = {"a new collection", "", 0, desktop::InWindow(collection->LstId), 2};
        note_ = {"a new collection's Note", "", 0, desktop::InWindow(collection->FldInfoNotes), 1};
        edit_ = desktop::ListPlace(collection->BtnEdit);
        difference_ = {"Difference's references", "Difference", 6,
                       desktop::ListPlace(WinDifference::Instance()->LstReference), 1};
        ASSERT_TRUE(StartInGroup(kGroupLimit));
        ASSERT_TRUE(Active("Tools", shown_));
        Settle(500);
    }

    void TearDown() override
    {
        source_.reset();
        desktop::PastesInAGroup::TearDown();
    }

    void Front(const Target& target)
    {
        ASSERT_TRUE(desktop::PastesInAGroup::Front(target.button, target.title, shown_));
        Settle(500);
    }

    // `file` dragged by another program onto the list of `target` and
    // dropped there: its source started, with `options` where given.
    void StartDrop(const Target& target, const fs::path& file, const std::vector<std::string>& options = {},
                   const std::vector<std::string>& after = {})
    {
        const QPoint at = shown_.At(target.list);
        std::vector<std::string> words = options;
        words.insert(words.end(), {std::to_string(at.x()), std::to_string(at.y()), file.string()});
        words.insert(words.end(), after.begin(), after.end());
        source_ = std::make_unique<desktop::ApplicationProcess>(XDND_SOURCE_PATH, words, folder.Path().string(),
                                                                (folder / "source.txt").string());
    }

    // The source has its answer: how the target ended the drop.
    bool Finished() const { return source_ && source_->Output().find("finished") != std::string::npos; }

    struct Outcome {
        bool killed = false;
        int messages = 0;
        uint64_t before = 0, peak = 0, anonymousBefore = 0, anonymousAfter = 0;
    };

    Outcome Drop(const Target& target, const Offer& offer)
    {
        Outcome o;
        o.before = Settle(500);
        o.anonymousBefore = AnonymousBytes(group_);
        const fs::path peak = GroupFile(group_, "memory.peak", "memory.max_usage_in_bytes");
        const bool kept = WriteTo(peak, "0");
        StartDrop(target, offer.file, dropOptions_);
        // A refusal of the records is said while the drop is handed over.
        EXPECT_TRUE(Eventually("the drop finished or refused",
                               [&] { return Finished() || windows_->Message() || !app_->Running(); }))
            << source_->Output();
        o.peak = Settle(500);
        if (kept)
            o.peak = std::max(o.peak, NumberIn(peak));
        o.killed = !app_->Running();
        if (!o.killed) {
            o.messages = AnswerMessages();
            Settle(500);
            o.anonymousAfter = AnonymousBytes(group_);
        }
        std::printf("drop of %s (%lld records) on %s: %s to %s of %s, %d messages%s; anonymous %s, then %s\n",
                    InMiB(offer.bytes).c_str(), static_cast<long long>(offer.records), target.name,
                    InMiB(o.before).c_str(), InMiB(o.peak).c_str(), InMiB(kGroupLimit).c_str(), o.messages,
                    o.killed ? ", killed" : "", InMiB(o.anonymousBefore).c_str(), InMiB(o.anonymousAfter).c_str());
        std::fflush(stdout);
        return o;
    }

    void ExpectRefused(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " dropped on " << target.name);
        const Outcome o = Drop(target, offer);
        ASSERT_FALSE(o.killed) << app_->Output();
        EXPECT_EQ(o.messages, target.messages);
        // Never a move: the source keeps its text.
        EXPECT_TRUE(desktop::RunUntil([&] { return Finished(); }, 10000)) << source_->Output();
        EXPECT_EQ(source_->Output().find("finished other"), std::string::npos) << source_->Output();
        ExpectWithinTheBound(offer.bytes, o.before, o.peak, o.anonymousBefore, o.anonymousAfter);
    }

    void ExpectNoted(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " dropped on " << target.name);
        const Outcome o = Drop(target, offer);
        ASSERT_FALSE(o.killed) << app_->Output();
        EXPECT_EQ(o.messages, 0);
        EXPECT_NE(source_->Output().find("finished copy"), std::string::npos) << source_->Output();
    }

    void ExpectAdded(const Target& target, const Offer& offer)
    {
        SCOPED_TRACE(testing::Message() << InMiB(offer.bytes) << " dropped on " << target.name);
        const Outcome o = Drop(target, offer);
        ASSERT_FALSE(o.killed) << app_->Output();
        EXPECT_EQ(o.messages, 0);
        EXPECT_NE(source_->Output().find("finished copy"), std::string::npos) << source_->Output();
        ExpectAddedWhole(offer, CopiedBack(target), true);
    }

    // Every row of the list of `target`, selected and copied: our own read
    // of the application's clipboard.
    std::string CopiedBack(const Target& target)
    {
        input.Click(shown_.At(target.list));
        Settle(500);
        input.Key(XK_a, {XK_Control_L});
        Settle(500);
        input.Key(XK_c, {XK_Control_L});
        Settle(500);
        return X11ClipboardText();
    }

    Target collection_, difference_, note_;
    QPoint edit_;
    std::vector<std::string> dropOptions_; // of the source, for the next drops
    ShownWindow shown_;
    std::unique_ptr<desktop::ApplicationProcess> source_;
};

} // namespace foreigndrop

using foreigndrop::ForeignDropsInASmallMemory;

TEST_F(ForeignDropsInASmallMemory, RecordsAreAddedAndATextTheGroupCannotTakeIsRefused)
{
    namespace fd = foreigndrop;
    const fd::Offer small = fd::WriteOffer(folder / "small", fd::Scaled(20));
    const fd::Offer large = fd::WriteOffer(folder / "large", fd::Scaled(360));
    for (const fd::Target* target : {&collection_, &difference_}) {
        ASSERT_NO_FATAL_FAILURE(Front(*target));
        ASSERT_NO_FATAL_FAILURE(ExpectRefused(*target, large));
        ASSERT_NO_FATAL_FAILURE(ExpectAdded(*target, small));
    }
}

// A text control takes what it shows of a text: a long one dropped on the
// Note, its styled form (offered first) read no further than the Note lays
// out whole, is cut to the start of its plain text before it is held, within
// the bound a paste keeps, and the Note keeps what it shows and little more:
// at most a text's worth of characters with their layout, which Qt's takes
// up to some 60 bytes a character of such records, TABs among them.
TEST_F(ForeignDropsInASmallMemory, ALongTextDroppedOnTheNoteIsCutToWhatItShows)
{
    namespace fd = foreigndrop;
    const fd::Offer small = fd::WriteOffer(folder / "small", fd::Scaled(2));
    std::string styled;
    for (int i = 0; i < 100; ++i)
        styled += "<p><b>x</b></p>";
    const fd::Offer html = fd::WriteOffer(folder / "html", fd::Scaled(360), styled);
    ASSERT_NO_FATAL_FAILURE(Front(note_));
    // The Note of the specimen shown, in edit mode.
    ASSERT_NO_FATAL_FAILURE(ExpectAdded(collection_, small));
    input.Click(shown_.At(edit_));
    Settle(500);
    dropOptions_ = {"--html", "--told=0"};
    const Outcome o = Drop(note_, html);
    dropOptions_.clear();
    ASSERT_FALSE(o.killed) << app_->Output();
    EXPECT_EQ(o.messages, 0);
    EXPECT_NE(source_->Output().find("finished copy"), std::string::npos) << source_->Output();
    EXPECT_LE(o.peak, o.before + html.bytes * 13 / 10 + fd::kBesideTheText) << desktop::InMiB(o.peak - o.before) << " rise";
    EXPECT_LE(o.anonymousAfter, o.anonymousBefore + 62 * LongTextFields::kAreaChars + 20 * 1000 * 1000)
        << "kept " << desktop::InMiB(o.anonymousAfter - std::min(o.anonymousAfter, o.anonymousBefore));
    // Written into every selected specimen once the drop's handling is
    // over, not while its read waits (where the Note had not taken it yet):
    // one of them shown alone holds it.
    input.Click(shown_.At(collection_.list));
    Settle(500);
    input.Click(shown_.At(note_.list));
    Settle(500);
    input.Key(XK_a, {XK_Control_L});
    Settle(500);
    input.Key(XK_c, {XK_Control_L});
    Settle(500);
    std::string dropped(1000, '\0');
    std::ifstream(html.file, std::ios::binary).read(dropped.data(), static_cast<std::streamsize>(dropped.size()));
    EXPECT_EQ(foreignoffer::X11ClipboardText().substr(0, dropped.size()), dropped);
    ASSERT_NO_FATAL_FAILURE(ExpectNoted(note_, small));
}

TEST_F(ForeignDropsInASmallMemory, EscEndsADropWhoseTextTrickles)
{
    namespace fd = foreigndrop;
    // Ten bytes a piece, each in a second: within the owner's limit, for hours.
    const fd::Offer offer = fd::WriteOffer(folder / "trickled", 200000);
    ASSERT_NO_FATAL_FAILURE(Front(collection_));
    StartDrop(collection_, offer.file, {"--told=0", "--every-ms=1000"}, {"10"});
    ASSERT_TRUE(Eventually("the drop accepted", [&] {
        return source_->Output().find("accepted") != std::string::npos;
    })) << source_->Output();
    desktop::RunUntil([] { return false; }, 1500);
    EXPECT_FALSE(Finished()) << source_->Output();
    input.Key(XK_Escape);
    // Ended as soon as the source's next piece comes, given up, nothing said.
    EXPECT_TRUE(desktop::RunUntil([&] { return Finished(); }, 5000)) << source_->Output();
    EXPECT_NE(source_->Output().find("finished none"), std::string::npos) << source_->Output();
    const std::size_t shown = windows_->All().size();
    ASSERT_TRUE(Eventually("a new collection opened", [&] {
        input.Key(XK_n, {XK_Control_L});
        return desktop::RunUntil([&] { return windows_->All().size() > shown; }, 1000);
    }));
    EXPECT_FALSE(windows_->Message()) << "a message was shown";
}
