// What a collection window asks of the memory, asked without a window.
#include "collection/CollectionMemory.h"

#include "collection/ClipboardRecord.h"
#include "collection/CollectionSession.h"
#include "specimen/SpecimenMemory.h"
#include "support/CountingSpecimen.h"
#include "support/SessionConditions.h"
#include "support/SmallMachine.h"
#include "testing/RecordingPlatform.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using CollectionMemory::ShrunkSelection;

// The shrink that starts a wait, measured down from the most rows selected: 40000 to 20000 reaches
// it, 40000 to 20001 is one row short.
constexpr std::size_t kStep = 20000;

// Counts how often the selection gives its pages back. The callback holds this object's address,
// so a GiveBacks must stay where it was built and not be copied or moved.
struct GiveBacks {
    int given = 0;
    ShrunkSelection shrunk{kStep, [this] { ++given; }};
    // Sizes the selection and says whether a wait started.
    bool Size(std::size_t rows) { return shrunk.Sized(rows); }
};

TEST(ShrunkSelection, AShrinkByTheStepFromTheMostGivesBackOnceAtTheWaitsEnd)
{
    GiveBacks g;
    EXPECT_FALSE(g.Size(40000));
    // Measured from the most selected, not from the size before.
    EXPECT_FALSE(g.Size(20001));
    EXPECT_TRUE(g.Size(20000));
    // Wait() names the wait under way. WaitEnded takes that name, so a late timer can be told from
    // the current one, and returns true when the wait has to run again.
    const uint64_t wait = g.shrunk.Wait();
    EXPECT_FALSE(g.shrunk.WaitEnded(wait, false));
    EXPECT_EQ(g.given, 1);
    EXPECT_FALSE(g.shrunk.WaitEnded(wait, false));
    EXPECT_EQ(g.given, 1);
    // The pages are back: the next shrink is measured from what is left.
    EXPECT_FALSE(g.Size(1));
    // The most is now 20000, so going down to 1 is a shrink of 19999, one short of the step, and
    // no wait is under way to end.
    EXPECT_FALSE(g.shrunk.WaitEnded(g.shrunk.Wait(), false));
    EXPECT_EQ(g.given, 1);
}

TEST(ShrunkSelection, AWaitEndsInNothingOnceAnotherTookItsPlaceOrItWasCancelled)
{
    GiveBacks g;
    g.Size(40000);
    ASSERT_TRUE(g.Size(1));
    const uint64_t first = g.shrunk.Wait();
    // Still far below the most: the wait starts again.
    ASSERT_TRUE(g.Size(5));
    const uint64_t second = g.shrunk.Wait();
    // The second shrink replaced the wait, so ending the first one under its old name does
    // nothing.
    EXPECT_FALSE(g.shrunk.WaitEnded(first, false));
    EXPECT_EQ(g.given, 0);
    // As large as the most again: the pages serve it.
    EXPECT_FALSE(g.Size(40000));
    // Growing back to 40000 cancels the wait without starting another, so even the latest name is
    // void.
    EXPECT_FALSE(g.shrunk.WaitEnded(second, false));
    EXPECT_EQ(g.given, 0);

    // A change within the step leaves the wait under way.
    ASSERT_TRUE(g.Size(1));
    const uint64_t third = g.shrunk.Wait();
    // 40000 to 25000 is 15000, under the step: no new wait starts, yet the third stays valid and
    // gives back when it ends.
    EXPECT_FALSE(g.Size(25000));
    EXPECT_FALSE(g.shrunk.WaitEnded(third, false));
    EXPECT_EQ(g.given, 1);
    // After the give-back the most is 25000, the size at that moment: 5001 is 19999 below it, 5000
    // is the full 20000.
    EXPECT_FALSE(g.Size(5001));
    EXPECT_TRUE(g.Size(5000));
}

TEST(ShrunkSelection, WhileSomethingIsDrawnTheWaitStartsAgain)
{
    GiveBacks g;
    g.Size(40000);
    ASSERT_TRUE(g.Size(0));
    const uint64_t wait = g.shrunk.Wait();
    // While drawing goes on the wait is put off, not used up: the same name stays good until a
    // call with false gives the pages back.
    EXPECT_TRUE(g.shrunk.WaitEnded(wait, true));
    EXPECT_TRUE(g.shrunk.WaitEnded(wait, true));
    EXPECT_EQ(g.given, 0);
    EXPECT_FALSE(g.shrunk.WaitEnded(wait, false));
    EXPECT_EQ(g.given, 1);
    // Nothing is waited for before a shrink.
    GiveBacks fresh;
    EXPECT_FALSE(fresh.shrunk.WaitEnded(fresh.shrunk.Wait(), false));
    EXPECT_EQ(fresh.given, 0);
}

// Gives each test a session with specimens a, b and c at 0 to 2 and a platform that records
// messages. The destructor unhooks the platform in its body, before the member rec is destroyed,
// so the global pointer never dangles.
struct CollectionMemoryTest : testing::Test {
    CollectionMemoryTest()
    {
        setPlatform(&rec);
        UseD65AndSRGB(session);
        for (const char* id : {"a", "b", "c"})
            session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    }
    ~CollectionMemoryTest() override { setPlatform(nullptr); }
    RecordingPlatform rec;
    CollectionSession session;
};

TEST_F(CollectionMemoryTest, ACopyIsTheRecordsInTheOrderGivenUnderTheCollectionsConditions)
{
    // Gives "c" a luminance of its own that differs from the collection's, so the check on the
    // pasted record shows that the copy carries the collection's value.
    session.SpecimenAt(2)->CIECAM02La = 80;
    ASSERT_NE(session.Conditions().LuminanceAmbient, 80);
    // Rows -1 and 3 lie outside 0 to 2 and are skipped without failing the copy, which leaves c,
    // then a.
    const std::optional<std::string> text = CollectionMemory::CopyText(session, {2, -1, 0, 3});
    ASSERT_TRUE(text);
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    ASSERT_TRUE(ClipboardRecord::ReadRecords(*text, pasted, message)) << message;
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(pasted[0]->Id1, "c");
    EXPECT_EQ(pasted[1]->Id1, "a");
    EXPECT_EQ(pasted[0]->CIECAM02La, session.Conditions().LuminanceAmbient);
    // Copying no rows succeeds with an empty text; an empty optional is kept for a refusal, so
    // callers must tell the two apart.
    EXPECT_EQ(CollectionMemory::CopyText(session, {}), std::string());
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(CollectionMemoryTest, ACopyOrDropTheMemoryCannotHoldIsRefusedWithItsMessages)
{
    const std::string text = *CollectionMemory::CopyText(session, {0, 1, 2});
    {
        // The text alone fits, not what it takes on its way out.
        const SmallMachine machine(text.size());
        EXPECT_FALSE(CollectionMemory::CopyText(session, {0, 1, 2}));
    }
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{SpecimenMemory::kCopyMemoryMessage});

    rec.Messages.clear();
    const std::vector<std::shared_ptr<Specimen>> dropped{session.SpecimenAt(0), session.SpecimenAt(1)};
    const uint64_t both = SpecimenMemory::SpecimenBytes(*dropped[0]) + SpecimenMemory::SpecimenBytes(*dropped[1]);
    {
        // The limit is inclusive: memory for exactly both specimens is enough, and one byte less
        // refuses the drop with two messages in a fixed order.
        const SmallMachine machine(both);
        EXPECT_TRUE(CollectionMemory::CopiesFit(dropped));
    }
    EXPECT_TRUE(rec.Messages.empty());
    {
        const SmallMachine machine(both - 1);
        EXPECT_FALSE(CollectionMemory::CopiesFit(dropped));
    }
    EXPECT_EQ(rec.MessageTexts(),
              (std::vector<std::string>{SpecimenMemory::kStorageMessage, SpecimenMemory::kNotEnoughMessage}));
}

TEST(ReportMemory, AReportFitsWhereAllItsPagesDo)
{
    // With 1048576 bytes, 100 pages fit and 200 do not; a report of no pages fits too.
    const SmallMachine machine(1 << 20);
    EXPECT_TRUE(CollectionMemory::ReportFits(0));
    EXPECT_TRUE(CollectionMemory::ReportFits(100));
    EXPECT_FALSE(CollectionMemory::ReportFits(200));
}

} // namespace
