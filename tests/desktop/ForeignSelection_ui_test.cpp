// Our read of another program's X11 selection, against an owner in a process
// of its own (tools/selection_owner): every form it offers the text in, in
// one property and in INCR pieces, an owner ended in the middle, a text the
// memory cannot hold, and a paste that wants the first record only.
#include "ApplicationProcess.h"
#include "Desktop.h"

#include "specimen/PasteMemory.h"
#include "specimen/SpecimenMemory.h"
#include "support/TempFolder.h"
#include "ui/QtPlatform.h"
#include "ui/X11Selection.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace foreign {

namespace fs = std::filesystem;

// A text of `bytes` bytes that tells a cut or a reorder: every line numbered.
std::string Numbered(std::size_t bytes, const std::string& extra = "")
{
    std::string text = extra;
    for (int line = 0; text.size() < bytes; ++line)
        text += std::to_string(line) + "\tGr\xC3\xBCn 0.5\r\n";
    text.resize(bytes);
    return text;
}

class ForeignSelection : public ::testing::Test {
protected:
    void TearDown() override { SpecimenMemory::SetAvailableBytesForTesting(0); }

    // Another program owning `selection` with `text` as `target`, in pieces of
    // `piece` bytes past that size; ends itself after `pieces` pieces (-1: never).
    // `options`: selection_owner's, for an owner that misbehaves.
    ::testing::AssertionResult Own(const std::string& selection, const std::string& target, const std::string& text,
                                   std::size_t piece = 1 << 18, int pieces = -1,
                                   const std::vector<std::string>& options = {})
    {
        if (desktop::SelectionOwnerPath().empty())
            return ::testing::AssertionFailure() << "no owner of the X11 selection was built (tools/selection_owner)";
        const fs::path file = folder_.Path() / ("offered" + std::to_string(++owners_));
        std::ofstream(file, std::ios::binary) << text;
        const fs::path log = folder_.Path() / ("owner" + std::to_string(owners_) + ".txt");
        owner_ = std::make_unique<desktop::ApplicationProcess>(
            desktop::SelectionOwnerPath(), Words(options, {selection, target, file.string(), std::to_string(piece),
                                                   std::to_string(pieces)}),
            folder_.Path().string(), log.string());
        if (!desktop::RunUntil([&] { return owner_->Output().find("owned") != std::string::npos; }, 10000))
            return ::testing::AssertionFailure() << "the owner did not take the selection: " << owner_->Output();
        return ::testing::AssertionSuccess();
    }

    SelectionRead Read(const char* selection, SpecimenMemory::IncomingText& text, int64_t limitTicks = 5 * 60)
    {
        clock_.start();
        const SelectionWait wait{[this] { return clock_.elapsed() * 60 / 1000; }, [] { return true; }, limitTicks};
        return ReadX11Selection(selection, text, wait);
    }

    static std::vector<std::string> Words(std::vector<std::string> first, const std::vector<std::string>& then)
    {
        first.insert(first.end(), then.begin(), then.end());
        return first;
    }

    TempFolder folder_{"selection"};
    std::unique_ptr<desktop::ApplicationProcess> owner_;
    int owners_ = 0;
    QElapsedTimer clock_;
};

struct Offer {
    const char* selection;
    const char* target;
    std::size_t bytes;
    std::size_t piece;
};

TEST_F(ForeignSelection, EveryFormAnOwnerOffersIsReadWholeAsUtf8)
{
    const Offer offers[] = {
        {"CLIPBOARD", "UTF8_STRING", 5000, 1 << 18},                  // one property
        {"CLIPBOARD", "UTF8_STRING", 3000000, 65536},                 // INCR
        {"CLIPBOARD", "text/plain;charset=utf-8", 200000, 1 << 18},   // a program of MIME names
        {"PRIMARY", "UTF8_STRING", 1000000, 100000},                  // the middle click's, INCR
        {"CLIPBOARD", "UTF8_STRING", 2 * 1024 * 1024 + 3, 1 << 22},   // past one piece of the read, not INCR
    };
    for (const Offer& o : offers) {
        SCOPED_TRACE(testing::Message() << o.selection << " " << o.target << " " << o.bytes);
        const std::string text = Numbered(o.bytes);
        ASSERT_TRUE(Own(o.selection, o.target, text, o.piece));
        SpecimenMemory::IncomingText read;
        ASSERT_EQ(Read(o.selection, read), SelectionRead::Read);
        EXPECT_TRUE(read.Text() == text) << read.Text().size() << " bytes read";
    }

    // STRING is Latin-1: held as UTF-8.
    ASSERT_TRUE(Own("CLIPBOARD", "STRING", std::string("Gr\xFCn\t\xB0") + std::string(100000, 'x'), 30000));
    SpecimenMemory::IncomingText latin;
    ASSERT_EQ(Read("CLIPBOARD", latin), SelectionRead::Read);
    EXPECT_TRUE(latin.Text() == std::string("Gr\xC3\xBCn\t\xC2\xB0") + std::string(100000, 'x'));
}

TEST_F(ForeignSelection, ThePlatformReadsAnotherProgramsClipboardAndSelection)
{
    QtPlatform p;
    const std::string text = Numbered(1500000);
    ASSERT_TRUE(Own("CLIPBOARD", "UTF8_STRING", text, 100000));
    std::string read;
    EXPECT_EQ(p.ReadClipboardText([&](std::string_view t) { read = t; }), Platform::ClipboardRead::Read);
    EXPECT_TRUE(read == text) << read.size();

    ASSERT_TRUE(Own("PRIMARY", "UTF8_STRING", "a middle click"));
    EXPECT_EQ(p.ReadClipboardText([&](std::string_view t) { read = t; }, Platform::ClipboardKind::Selection),
              Platform::ClipboardRead::Read);
    EXPECT_EQ(read, "a middle click");

    // Our own copy is still read where it lies.
    p.SetClipboardText("our own\f");
    EXPECT_EQ(p.ReadClipboardText([&](std::string_view t) { read = t; }), Platform::ClipboardRead::Read);
    EXPECT_EQ(read, "our own\f");
}

TEST_F(ForeignSelection, AnOwnerEndedInTheMiddleOfATransferLeavesNothingWithinTheLimit)
{
    ASSERT_TRUE(Own("CLIPBOARD", "UTF8_STRING", Numbered(2000000), 65536, 3));
    SpecimenMemory::IncomingText read;
    // A clock of the test's that moves a tick each time the read waits: the
    // read ends by its own limit on that clock, not by the owner's going.
    int64_t ticks = 0;
    const SelectionWait wait{[&] { return ticks; }, [&] { return ++ticks > 0; }, 60};
    EXPECT_EQ(ReadX11Selection("CLIPBOARD", read, wait), SelectionRead::Empty);
    EXPECT_GT(ticks, wait.limitTicks);
    EXPECT_TRUE(read.Text().empty());
    EXPECT_FALSE(read.Refused());
}

TEST_F(ForeignSelection, ATextTheMemoryCannotHoldIsRefusedBeforeItsBytesAreHeld)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000000);
    // INCR, told the size first; one property, learnt without its bytes.
    for (const Offer& o : {Offer{"CLIPBOARD", "UTF8_STRING", 3000000, 65536},
                           Offer{"CLIPBOARD", "UTF8_STRING", 1200000, 1 << 22}}) {
        SCOPED_TRACE(o.bytes);
        ASSERT_TRUE(Own(o.selection, o.target, Numbered(o.bytes), o.piece));
        SpecimenMemory::IncomingText read;
        EXPECT_EQ(Read(o.selection, read), SelectionRead::TooLarge);
        EXPECT_TRUE(read.Refused());
        EXPECT_TRUE(read.Text().empty());
    }
    QtPlatform p;
    bool called = false;
    EXPECT_EQ(p.ReadClipboardText([&](std::string_view) { called = true; }), Platform::ClipboardRead::TooLarge);
    EXPECT_FALSE(called);
}

TEST_F(ForeignSelection, APasteOfTheFirstRecordHoldsOnlyIt)
{
    SpecimenMemory::SetAvailableBytesForTesting(1000000);
    const std::string first = "the first record\f";
    ASSERT_TRUE(Own("CLIPBOARD", "UTF8_STRING", Numbered(8000000, first), 65536));
    SpecimenMemory::IncomingText read('\f');
    ASSERT_EQ(Read("CLIPBOARD", read), SelectionRead::Read);
    EXPECT_EQ(read.Text(), first);
    // The owner's transfer ran to its end: it answers the next read.
    SpecimenMemory::IncomingText again('\f');
    EXPECT_EQ(Read("CLIPBOARD", again), SelectionRead::Read);
    EXPECT_EQ(again.Text(), first);
}

struct Misbehaving {
    const char* what;
    std::vector<std::string> options;
    std::size_t bytes;
    SelectionRead read;
};

TEST_F(ForeignSelection, AReplyOfNoTextFormPastesNothingAndAWholeListIsLookedOver)
{
    const Misbehaving owners[] = {
        {"a reply of another type", {"--type=INTEGER"}, 4000, SelectionRead::Empty},
        {"atoms for text", {"--type=ATOM", "--format=32"}, 4000, SelectionRead::Empty},
        {"format 16", {"--format=16"}, 4000, SelectionRead::Empty},
        {"format 32", {"--format=32"}, 4000, SelectionRead::Empty},
        {"INCR pieces of another type", {"--type=INTEGER"}, 300000, SelectionRead::Empty},
        {"no answer at all", {"--no-notify"}, 4000, SelectionRead::Empty},
        {"its text listed after 100,000 other targets", {"--targets=100000"}, 4000, SelectionRead::Read},
        {"INCR without a size", {"--told=0"}, 3000000, SelectionRead::Read},
    };
    for (const Misbehaving& o : owners) {
        SCOPED_TRACE(o.what);
        const std::string text = Numbered(o.bytes);
        ASSERT_TRUE(Own("CLIPBOARD", "UTF8_STRING", text, 65536, -1, o.options));
        SpecimenMemory::IncomingText read;
        // The test's clock moves a tick at each wait: no answer ends the read by its limit.
        int64_t ticks = 0;
        const SelectionWait wait{[&] { return ticks; }, [&] { return ++ticks > 0; }, 60};
        ASSERT_EQ(ReadX11Selection("CLIPBOARD", read, wait), o.read);
        if (o.read == SelectionRead::Read)
            EXPECT_TRUE(read.Text() == text) << read.Text().size() << " bytes read";
        else
            EXPECT_TRUE(read.Text().empty());
    }
}

TEST_F(ForeignSelection, ATricklingTransferEndsWhenTheWaitIsGivenUp)
{
    // Ten bytes a piece, each well within the owner's limit.
    ASSERT_TRUE(Own("CLIPBOARD", "UTF8_STRING", Numbered(100000), 10, -1, {"--told=0", "--every-ms=50"}));
    SpecimenMemory::IncomingText read;
    int waits = 0;
    const SelectionWait wait{[] { return int64_t(0); }, [&] { return ++waits < 40; }};
    EXPECT_EQ(ReadX11Selection("CLIPBOARD", read, wait), SelectionRead::Abandoned);
    EXPECT_EQ(waits, 40);
    EXPECT_TRUE(read.Text().empty());
    EXPECT_FALSE(read.Refused());
}

} // namespace foreign
