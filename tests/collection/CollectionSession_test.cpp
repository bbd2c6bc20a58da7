// One open collection without its window: every change goes through the
// session, which says what changed.
#include "collection/CollectionSession.h"
#include "formats/AllocationFailure.h"
#include "formats/CollectionImport.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/SessionConditions.h"
#include "support/Files.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <new>
#include <string>
#include <vector>

namespace {

// Every notice as a line, in order.
struct Recorder : CollectionListener {
    // Notices are kept in the order they arrive, and tests mostly compare the whole vector, so a
    // notice that is extra, lacking or out of order fails them. A test that doesn't care about its
    // set-up clears this first.
    std::vector<std::string> Notices;
    void RowsAdded(int64_t first, int64_t count) override
    {
        // Written as first row, plus sign, number of rows: "added 0+2" is one notice for two rows
        // starting at row 0, not two notices.
        Notices.push_back("added " + std::to_string(first) + "+" + std::to_string(count));
    }
    void RowsRemoved(const std::vector<int64_t>& rows) override
    {
        // The row numbers are written just as the session passes them, so a test sees whether the
        // session sorted them and dropped repeats.
        std::string line = "removed";
        for (int64_t r : rows)
            line += " " + std::to_string(r);
        Notices.push_back(line);
    }
    void RowsReordered() override { Notices.push_back("reordered"); }
    void RowChanged(int64_t row) override { Notices.push_back("changed " + std::to_string(row)); }
    void ConditionsChanged(const ConditionsChange& c) override
    {
        // Each word is added only when its flag is set, so a change of both gives "conditions
        // illuminant recalculated" and neither gives plain "conditions".
        Notices.push_back(std::string("conditions") + (c.Illuminant ? " illuminant" : "") +
                          (c.Recalculated ? " recalculated" : ""));
    }
    void ModifiedChanged(bool m) override { Notices.push_back(m ? "modified" : "saved"); }
    void FileChanged() override { Notices.push_back("file"); }
    void DescriptionChanged() override { Notices.push_back("note"); }
};

// Gives each test a fresh session under fixed conditions with one recorder listening. The
// conditions are set before the recorder is added, so setting them leaves nothing in Notices.
struct SessionTest : testing::Test {
    SessionTest()
    {
        UseD65AndSRGB(session);
        session.AddListener(&rec);
    }
    // Reads the ids through RowSpecimen, in the order of the rows as shown, so moves and sorts can
    // be seen in the result.
    std::vector<std::string> Ids() const
    {
        std::vector<std::string> ids;
        for (int64_t r = 0; r < session.RowCount(); ++r)
            ids.push_back(session.Model().RowSpecimen(r)->Id1);
        return ids;
    }
    std::filesystem::path Temp(const char* name) const { return temp / (std::string("session") + name); }
    TempFolder temp{"session"};
    CollectionSession session;
    Recorder rec;
};

} // namespace

// Four rows a b c d: removing 1 and 3 leaves a c, and moving row 1 to the front gives c a. The
// empty removal must add no notice at all.
TEST_F(SessionTest, RowChangesAreAnnouncedAndMarkTheCollectionModifiedOnce)
{
    for (const char* id : {"a", "b", "c", "d"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    EXPECT_EQ(session.RowCount(), 4);
    EXPECT_GT(session.Model().RowSpecimen(0)->Yt, 0.0);  // computed under the conditions in force
    session.RemoveRows({3, 1, 1, 9});                      // unsorted, repeated, out of range
    session.MoveRows({1}, 0);
    session.RowEdited(0);
    session.RemoveRows({});
    EXPECT_EQ(Ids(), (std::vector<std::string>{"c", "a"}));
    // "modified" comes once, after the first row is added. The later changes find the collection
    // already modified and announce only themselves.
    EXPECT_EQ(rec.Notices, (std::vector<std::string>{"added 0+1", "modified", "added 1+1", "added 2+1", "added 3+1",
                                                     "removed 1 3", "reordered", "changed 0"}));
    EXPECT_TRUE(session.Modified());
}

TEST_F(SessionTest, AConditionsChangeIsAnnouncedOnlyWhenSomethingChanged)
{
    session.AddSpecimen(FlatSpecimen("a", 3, 0.5));
    rec.Notices.clear();
    // Kept as a number, so that it can be compared with what the same row holds after the
    // conditions change.
    const double underD65 = session.Model().RowSpecimen(0)->Xt;
    // Handing back the conditions already in force must be silent: no notice, not even a plain
    // "conditions".
    session.ChangeConditions(session.Conditions());
    EXPECT_TRUE(rec.Notices.empty());

    CollectionConditions a = session.Conditions();
    // The change is made on a copy, index first and then the illuminant put in force. The session
    // learns of it only through ChangeConditions, which is what announces it.
    a.illuminantindex = 0;
    CollectionModel::PutIlluminantInForce(a);
    session.ChangeConditions(a);
    EXPECT_EQ(rec.Notices, std::vector<std::string>{"conditions illuminant recalculated"});
    EXPECT_NE(session.Model().RowSpecimen(0)->Xt, underD65);
}

TEST_F(SessionTest, SavedAndReopenedTheCollectionHasItsFileRowsAndNote)
{
    for (const char* id : {"a", "b"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.25));
    session.SetDescription("the note");
    const std::filesystem::path file = Temp(".vantorel");
    std::string error;
    ASSERT_TRUE(session.Save(file, 50, error)) << error;
    EXPECT_EQ(session.File(), file);
    EXPECT_FALSE(session.Modified());

    CollectionSession reopened;
    // Set on the model directly and before the recorder is added, so no notice comes of it. The
    // conditions must equal those of the saved session, or the Yt values compared below would not
    // agree to 1e-9.
    reopened.Model().Conditions = session.Conditions();
    Recorder seen;
    reopened.AddListener(&seen);
    ASSERT_TRUE(reopened.Open(file, error)) << error;
    EXPECT_EQ(reopened.RowCount(), 2);
    EXPECT_EQ(reopened.Model().RowSpecimen(1)->Id1, "b");
    reopened.Model().RowSpecimen(1)->CompleteColorimetry();  // as a reader asks for them
    EXPECT_NEAR(reopened.Model().RowSpecimen(1)->Yt, session.Model().RowSpecimen(1)->Yt, 1e-9);
    EXPECT_EQ(reopened.Description(), "the note");
    EXPECT_EQ(reopened.File(), file);
    EXPECT_FALSE(reopened.Modified());
    // Both rows arrive in a single notice, then the note, then the file. No "modified" is among
    // them, as a collection just opened has no changes to save.
    EXPECT_EQ(seen.Notices, (std::vector<std::string>{"added 0+2", "note", "file"}));
    std::filesystem::remove(file);

    CollectionSession missing;
    EXPECT_FALSE(missing.Open(Temp(".absent"), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(missing.RowCount(), 0);
    EXPECT_TRUE(missing.File().empty());
}

TEST_F(SessionTest, AnImportReadsTheFileOnceAndLeavesANewModifiedCollection)
{
    const std::filesystem::path source = TestDataDir() / "imports" / "vantorel5_two_runs.txt";
    CollectionImport read = ImportCollectionFile(source.string(), session.ReadingConditions());
    ASSERT_FALSE(read.Refused) << read.Message;
    EXPECT_EQ(read.Kind, ImportKind::Vantorel5);
    ASSERT_FALSE(read.Specimens.empty());
    // Counted before the session takes the import, so the expected number doesn't depend on what
    // TakeImport leaves in read.
    const auto count = static_cast<int64_t>(read.Specimens.size());
    // Gives the session a file beforehand, so that the empty File() checked below shows the import
    // let go of it.
    session.SetFile(source);
    rec.Notices.clear();
    session.TakeImport(read);
    EXPECT_EQ(session.RowCount(), count);
    EXPECT_EQ(session.Conditions().illuminantindex, 2);  // the file's D50
    EXPECT_EQ(session.Description(), "Two runs");
    EXPECT_TRUE(session.File().empty());
    EXPECT_TRUE(session.Modified());
    // The file's illuminant came into force before its rows arrived.
    EXPECT_EQ(rec.Notices.front().rfind("conditions illuminant", 0), 0u);
}

TEST_F(SessionTest, ListenersHearInTheirOrderAndAreToldBeforeRowsChange)
{
    // Each line says what the session held when the notice came.
    struct Witness : CollectionListener {
        Witness(const CollectionSession& s, std::vector<std::string>& log, std::string name)
            : session(s), lines(log), who(std::move(name)) {}
        // The row count is read at the moment of the notice: a "before" line must still show the
        // old count and the line after the change the new one, as in "before-remove 2" and "remove
        // 1".
        void Say(const char* what) { lines.push_back(who + " " + what + " " + std::to_string(session.RowCount())); }
        void RowsAboutToBeAdded(int64_t, int64_t) override { Say("before-add"); }
        void RowsAdded(int64_t, int64_t) override { Say("add"); }
        void RowsAboutToBeRemoved(const std::vector<int64_t>&) override { Say("before-remove"); }
        void RowsRemoved(const std::vector<int64_t>&) override { Say("remove"); }
        void RowsAboutToBeReordered() override { Say("before-reorder"); }
        void RowsReordered() override { Say("reorder"); }
        const CollectionSession& session;
        std::vector<std::string>& lines;
        std::string who;
    };
    std::vector<std::string> lines;
    // Both witnesses write to one log, which shows how their notices interleave: every listener
    // hears the "before" notice ahead of the change, and only then does any hear that it is done.
    Witness list(session, lines, "list"), window(session, lines, "window");
    session.AddListener(&list);
    session.AddListener(&window);
    session.AddListener(&list);  // once only
    session.AddSpecimen(FlatSpecimen("a", 3, 0.5));
    session.AddSpecimen(FlatSpecimen("b", 3, 0.5));
    lines.clear();
    session.Reorder({1, 0}, false);
    // Row 0 is named twice and row 1 not at all, so this is no order of the two rows.
    EXPECT_FALSE(session.Reorder({0, 0}));  // refused before anyone is told
    session.RemoveRows({0});
    EXPECT_EQ(lines, (std::vector<std::string>{"list before-reorder 2", "window before-reorder 2", "list reorder 2",
                                               "window reorder 2", "list before-remove 2", "window before-remove 2",
                                               "list remove 1", "window remove 1"}));
    // The witnesses are locals and end before the fixture's session does, so they are taken off
    // the session while they still exist.
    session.RemoveListener(&list);
    session.RemoveListener(&window);
}

TEST_F(SessionTest, EditsOfRowsAreAnnouncedAndASortLeavesTheModifiedStateAlone)
{
    for (const char* id : {"a", "b"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    // Adding the rows marked the collection modified. Cleared here, the flag shows that the sort
    // leaves it alone and that the edit sets it again.
    session.SetModified(false);
    rec.Notices.clear();
    EXPECT_TRUE(session.Reorder({1, 0}, false));
    EXPECT_FALSE(session.Modified());
    // Row 7 doesn't exist and is passed over, so the count returned is 1. After the reorder row 0
    // is "b", which is the specimen edited.
    EXPECT_EQ(session.EditRows({0, 7}, [](Specimen& s) { s.Material = "paper"; }), 1);
    EXPECT_EQ(session.Model().RowSpecimen(0)->Material, "paper");
    EXPECT_EQ(session.Model().RowSpecimen(0)->Id1, "b");
    EXPECT_EQ(rec.Notices, (std::vector<std::string>{"reordered", "changed 0", "modified"}));
}

TEST_F(SessionTest, ADraggedRowsTextNamesTheSpecimenItCopies)
{
    for (const char* id : {"a", "b"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    // Nothing has been reordered, so stored specimen 1 is also row 1, "b". With its flag cleared,
    // the check on the copy shows that ReferenceCopy provides the 1 nm data itself.
    session.Model().spec[1]->Data1nmAvailable = false;  // as read, before its 1 nm data
    struct Case {
        const char* text;
        const char* id;  // null: names no specimen
    };
    // The text up to the first tab is read as a row number: spaces around it and a plus sign are
    // accepted, and "1.9" is cut to 1. With two rows, "2" is already out of range, and "1x" is
    // refused rather than read as 1.
    const Case cases[] = {{"1\tb\tmore", "b"}, {" 0 ", "a"}, {"+1", "b"}, {"1.9", "b"}, {"", nullptr},
                          {"b\t1", nullptr},   {"1x", nullptr}, {"2", nullptr}, {"-1", nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::shared_ptr<Specimen> copy = session.ReferenceCopy(c.text);
        if (!c.id) {
            EXPECT_EQ(copy, nullptr);
            continue;
        }
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->Id1, c.id);
        EXPECT_TRUE(copy->Data1nmAvailable);
        // A copy of its own: the source's row may change or go.
        EXPECT_NE(copy.get(), session.Model().RowSpecimen(c.id[0] - 'a'));
    }
}

TEST_F(SessionTest, AnAverageOfRowsIsAppendedAsTheLastRow)
{
    for (const char* id : {"a", "b", "c"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    rec.Notices.clear();
    std::string error;
    // A refusal must leave the rows alone, so no notice may follow it.
    EXPECT_FALSE(session.AppendAverage({1}, error));  // one specimen has no average
    EXPECT_TRUE(rec.Notices.empty());
    ASSERT_TRUE(session.AppendAverage({0, 2, 7}, error)) << error;  // a row without a specimen adds nothing
    EXPECT_EQ(session.RowCount(), 4);
    EXPECT_EQ(session.Model().RowSpecimen(3)->Id1, "Untitled average");
    EXPECT_EQ(rec.Notices.front(), "added 3+1");
}

TEST_F(SessionTest, ATranspositionIsPlannedOverTheRowsAsTheyStand)
{
    for (const char* id : {"a", "b", "c", "d", "e", "f"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.5));
    session.MoveRows({5}, 0);  // f a b c d e: the plan speaks of rows, not of stored order
    TransposeRequest q;
    q.Columns = "2";
    q.Rows = "2";
    q.SelectedOnly = true;
    const TransposePlan plan = session.PlanTransposition(q, {4, 1, 2, 3, 99});  // unsorted, one out of range
    ASSERT_TRUE(plan.Ok);
    // Rows 1 to 4 form a grid of two by two. Transposing it swaps its second and third places, 1 2
    // 3 4 becoming 1 3 2 4, while rows 0 and 5 outside the selection stay where they are and 99 is
    // ignored.
    EXPECT_EQ(plan.Order, (std::vector<int64_t>{0, 1, 3, 2, 4, 5}));
    // With SelectedOnly set and no rows selected there is nothing to transpose, so the plan is not
    // Ok.
    EXPECT_FALSE(session.PlanTransposition(q, {}).Ok);
}

// Memory that runs out while the document is laid out: the file on disk is the
// last one saved, and the collection keeps every row and its changes, as the
// message says.
TEST_F(SessionTest, ASaveThatRanOutOfMemorySaysSoAndWhatItKept)
{
    for (const char* id : {"a", "b"})
        session.AddSpecimen(FlatSpecimen(id, 3, 0.25));
    const std::filesystem::path file = Temp(".vantorel");
    std::string error;
    ASSERT_TRUE(session.Save(file, 50, error)) << error;
    const std::string saved = Slurp(file);
    // Grows the collection well past the two rows on disk, so that saving it asks for a block big
    // enough to meet the limit set below.
    for (int i = 0; i < 400; ++i)
        session.AddSpecimen(FlatSpecimen("added " + std::to_string(i), 3, 0.5));
    ASSERT_TRUE(session.Modified());

    // Declared outside the block, so that the message can be checked once allocations work again.
    // If the save returns instead of throwing, this stays empty and the comparison fails.
    std::string text;
    {
        AllocationFailure::AtLeast large(64 * 1024);  // the document's bytes, never a single specimen
        try {
            EXPECT_FALSE(session.Save(50, error));
        } catch (const std::bad_alloc& e) {
            // The limit still holds here, so the message has to be put together with small
            // allocations only.
            text = SaveFailureText(e);
        }
    }
    EXPECT_EQ(text, "** Error ** There is not enough memory to save the collection. Any file of that name was left "
                    "as it was, and the collection keeps its changes.");
    EXPECT_EQ(Slurp(file), saved);
    EXPECT_TRUE(session.Modified());
    EXPECT_EQ(session.File(), file);
    // Two rows saved at first and 400 added make 402, so the last is row 401, "added 399". The
    // assertion stops the test before a row that isn't there could be read.
    ASSERT_EQ(session.RowCount(), 402);
    EXPECT_EQ(session.Model().RowSpecimen(401)->Id1, "added 399");

    // Once memory is there again the same collection saves whole.
    ASSERT_TRUE(session.Save(50, error)) << error;
    CollectionSession reopened;
    reopened.Model().Conditions = session.Conditions();
    ASSERT_TRUE(reopened.Open(file, error)) << error;
    EXPECT_EQ(reopened.RowCount(), 402);
    std::filesystem::remove(file);
}
