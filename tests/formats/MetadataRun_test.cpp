/*
 * Compares pairs of specimens that start out equal and differ by one edit, and checks what
 * MetadataChanged answers for them. Base supplies the common values; each table row names an edit,
 * applied as a callback to the second specimen, and the expected answer. One table keeps to
 * separately built specimens, the next also compares a specimen with an edited copy of itself and
 * swaps the two indices. The last test fixes the answers for a first row, for indices outside the
 * array and for a null entry.
 */
#include "formats/MetadataRun.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A new object comes from each call, so an edit to one result leaves the other alone. The sampling
// is consistent in itself: 36 samples from 380 in steps of 10 end at 380 + 35 * 10 = 730.
std::shared_ptr<Specimen> Base()
{
    auto s = std::make_shared<Specimen>();
    s->Type = 3;
    s->Material = "Coated paper";
    s->Model = "Chart";
    s->Surface = "Matte";
    s->AcquireDate = "2024-05-06 07:08:09";
    s->ProductionDate = "2024-01-02";
    s->DataStart = 380;
    s->DataEnd = 730;
    s->DataInc = 10;
    s->NumData = 36;
    return s;
}

struct MetadataCase {
    const char* what;
    std::function<void(Specimen&)> change;
    bool changed;
};

TEST(MetadataChanged, ComparesMetadataSamplingAndTypeOnly)
{
    // Letter case does not count as a change, but a trailing blank does, so texts are not trimmed
    // before they are compared. AcquireDate counts by its day, so 07:08:09 against 18:00:00 is no
    // change, while ProductionDate counts to its last character.
    const std::vector<MetadataCase> cases = {
        {"nothing", [](Specimen&) {}, false},
        {"letter case of a text", [](Specimen& s) { s.Surface = "MATTE"; }, false},
        {"a trailing blank", [](Specimen& s) { s.Model = "Chart "; }, true},
        {"time of day", [](Specimen& s) { s.AcquireDate = "2024-05-06 18:00:00"; }, false},
        {"day", [](Specimen& s) { s.AcquireDate = "2024-05-07 07:08:09"; }, true},
        {"production date after a blank", [](Specimen& s) { s.ProductionDate = "2024-01-02 x"; }, true},
        {"readings, samples, identifiers, colour",
         [](Specimen& s) {
             // These fields vary from one reading to the next, so altering them all at once must
             // still give false. NumData is among them although DataInc, tested further down, does
             // count.
             s.NMeasurements = 4;
             s.NumData = 12;
             s.Id1 = "other";
             s.Id2 = "x";
             s.Id3 = "y";
             s.Derived().Lstar = 50;
         },
         false},
        {"backing", [](Specimen& s) { s.Backing = "white"; }, true},
        {"instrument serial number", [](Specimen& s) { s.InstrSerNum = "1"; }, true},
        {"reference", [](Specimen& s) { s.Reference = "paper"; }, true},
        {"step", [](Specimen& s) { s.DataInc = 5; }, true},
        {"type", [](Specimen& s) { s.Type = 4; }, true},
    };
    for (const MetadataCase& c : cases) {
        auto b = Base();
        c.change(*b);
        const std::vector<std::shared_ptr<Specimen>> spec = {Base(), b};
        EXPECT_EQ(MetadataChanged(spec, 0, 1), c.changed) << c.what;
    }
}

// Specimens of a document read hold one block of repeated texts; others hold
// equal texts each in its own objects. Both must compare alike.
TEST(MetadataChanged, TextsHeldOnceOrApartCompareAlike)
{
    struct Case {
        const char* what;
        bool sharedBlock;
        std::function<void(Specimen&)> change;
        bool changed;
    };
    // The pairs of equal length differ by one letter, once at the very end, so comparing lengths
    // or stopping before the last letter would give a wrong answer. "12003456" extends "1200345",
    // which a comparison over the shorter length would miss.
    const std::vector<Case> cases = {
        {"one block, nothing else", true, [](Specimen&) {}, false},
        {"one block, another note", true, [](Specimen& s) { s.Note = "scratch"; }, true},
        {"one block, another acquire note", true, [](Specimen& s) { s.AcquireNote = "row B"; }, true},
        {"one block, another serial number", true, [](Specimen& s) { s.SerialNumber = "12003456"; }, true},
        {"one block, another day", true, [](Specimen& s) { s.AcquireDate = "2024-05-07 07:08:09"; }, true},
        {"one block, another type", true, [](Specimen& s) { s.Type = 4; }, true},
        {"one block, another step", true, [](Specimen& s) { s.DataInc = 5; }, true},
        {"equal texts apart", false, [](Specimen&) {}, false},
        {"same length, one letter apart", false, [](Specimen& s) { s.Material = "Coated papor"; }, true},
        {"same length, the last letter apart", false, [](Specimen& s) { s.Reference = "White tilf"; }, true},
        {"letter case apart", false, [](Specimen& s) { s.Material = "COATED paper"; }, false},
        {"an empty text against one", false, [](Specimen& s) { s.Geometry = ""; }, true},
    };
    const auto make = [] {
        auto s = Base();
        s->AcquireNote = "Strip reading, row A";
        s->SerialNumber = "1200345";
        s->Geometry = "45/0";
        s->Reference = "White tile";
        return s;
    };
    for (const Case& c : cases) {
        auto a = make();
        auto b = c.sharedBlock ? std::make_shared<Specimen>(*a) : make();
        c.change(*b);
        // This check comes after the edit on purpose. A copy must still have the same
        // RepeatedIdentity as its source, so a match of the identities alone cannot settle the
        // answer: the edited note, date, type or step has to be found as well.
        ASSERT_EQ(a->RepeatedIdentity() == b->RepeatedIdentity(), c.sharedBlock) << c.what;
        const std::vector<std::shared_ptr<Specimen>> spec = {a, b};
        EXPECT_EQ(MetadataChanged(spec, 0, 1), c.changed) << c.what;
        // The answer must not depend on which of the two rows comes first.
        EXPECT_EQ(MetadataChanged(spec, 1, 0), c.changed) << c.what;
    }
    // Every repeated text empty: no block at all against a block of empty texts.
    auto none = std::make_shared<Specimen>();
    auto emptied = std::make_shared<Specimen>();
    // Setting a text and clearing it again leaves a specimen whose texts are empty but whose
    // identity differs from one that was never written to. The assertion below makes sure that
    // this is the state being compared.
    emptied->Model = "x";
    emptied->Model = "";
    ASSERT_NE(none->RepeatedIdentity(), emptied->RepeatedIdentity());
    EXPECT_FALSE(MetadataChanged({none, emptied}, 0, 1));
}

TEST(MetadataChanged, FirstRowOpensARunAndBadIndicesThrow)
{
    const std::vector<std::shared_ptr<Specimen>> spec = {Base(), nullptr};
    EXPECT_TRUE(MetadataChanged(spec, -1, 99));  // the array is not read
    EXPECT_FALSE(MetadataChanged(spec, 0, 0));
    EXPECT_THROW(MetadataChanged(spec, 0, 2), std::out_of_range);
    EXPECT_THROW(MetadataChanged(spec, 0, -1), std::out_of_range);
    // Index 1 lies inside the array but holds a null pointer, which is reported by another
    // exception type than an index outside it.
    EXPECT_THROW(MetadataChanged(spec, 0, 1), std::invalid_argument);
}

} // namespace
