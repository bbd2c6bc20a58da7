// The collection without a window: rows over a specimen array that only
// grows, and the one entry through which its conditions change.
#include "collection/CollectionModel.h"
#include "colour/ColorModule.h"
#include "specimen/Specimen.h"
#include "support/CountingSpecimen.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Builds an empty model with an illuminant and sRGB in force. Setting illuminantindex is only the
// choice; PutIlluminantInForce must follow to fill CurrentIlluminant. The conditions are written
// directly, without ChangeConditions, because no specimen exists yet that would need computing
// again.
CollectionModel StartModel(int illuminant)
{
    FillTables();
    CollectionModel m;
    m.Conditions.illuminantindex = illuminant;
    CollectionModel::PutIlluminantInForce(m.Conditions);
    CollectionModel::SetRGBSpace(m.Conditions, "sRGB", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    return m;
}

// Lists, in row order, the place in spec that each row points to. Row position and index part ways
// once rows are deleted or moved.
std::vector<int64_t> RowIndices(const CollectionModel& m)
{
    std::vector<int64_t> rows;
    for (const CollectionRow& r : m.Rows)
        rows.push_back(r.Index);
    return rows;
}

// Takes an index into spec, not a row, so it also reaches specimens whose row is gone. The cast is
// unchecked: the entry must be non-null and have been added as a CountingSpecimen.
CountingSpecimen& Counted(const CollectionModel& m, int64_t index)
{
    return static_cast<CountingSpecimen&>(*m.spec.at(static_cast<std::size_t>(index)));
}

} // namespace

TEST(CollectionModel, RowsIndexAnArrayThatOnlyGrows)
{
    CollectionModel m = StartModel(4);
    for (const char* id : {"a", "b", "c"})
        m.Add(FlatSpecimen<CountingSpecimen>(id, 3, 0.5));
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{0, 1, 2}));

    // RemoveRows takes row positions. It drops the row but leaves the specimen in spec, which is
    // why "b" is still found at index 1 below.
    m.RemoveRows({1});
    // The next specimen gets the next index, not the deleted one's.
    EXPECT_EQ(m.Add(FlatSpecimen<CountingSpecimen>("d", 3, 0.5)), 2);  // its row
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{0, 2, 3}));
    EXPECT_EQ(m.spec.size(), 4u);
    EXPECT_EQ(m.spec[1]->Id1, "b");
    // RowSpecimen goes through the row: row 1 now holds index 2, hence "c", while spec[1] is still
    // "b".
    EXPECT_EQ(m.RowSpecimen(1)->Id1, "c");

    m.MoveRows({2}, 0);
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{3, 0, 2}));
    m.RemoveAllRows();
    EXPECT_EQ(m.RowCount(), 0);
    // Add returns the row, which starts at 0 again, while the index goes on from the four
    // specimens still in the array.
    EXPECT_EQ(m.Add(FlatSpecimen<CountingSpecimen>("e", 3, 0.5)), 0);
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{4}));
}

TEST(CollectionModel, ReorderTakesOnlyAPermutationOfTheRows)
{
    CollectionModel m = StartModel(4);
    for (const char* id : {"a", "b", "c"})
        m.Add(FlatSpecimen<CountingSpecimen>(id, 3, 0.5));
    // A repeated row, a missing row and a row out of range are each refused, and the rows stay as
    // they were.
    EXPECT_FALSE(m.Reorder({0, 0, 1}));
    EXPECT_FALSE(m.Reorder({0, 1}));
    EXPECT_FALSE(m.Reorder({0, 1, 3}));
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{0, 1, 2}));
    // Entry r of the order names the old row that moves to r, so {2, 0, 1} brings the last row to
    // the front.
    EXPECT_TRUE(m.Reorder({2, 0, 1}));
    EXPECT_EQ(RowIndices(m), (std::vector<int64_t>{2, 0, 1}));
}

TEST(CollectionModel, ReorderPutsEachRowWhereTheOrderSays)
{
    // Several cycles, rows that stay, a swap; each row's cells go with it.
    const std::vector<std::vector<int64_t>> orders = {
        {0, 1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1, 0}, {1, 2, 0, 3, 5, 4, 6}, {3, 0, 6, 1, 2, 5, 4}};
    for (const auto& order : orders) {
        CollectionModel m = StartModel(4);
        for (const char* id : {"a", "b", "c", "d", "e", "f", "g"})
            m.Add(FlatSpecimen<CountingSpecimen>(id, 3, 0.5));
        // Marks each row with the letter of its starting place, so afterwards row r must show 'a'
        // + order[r]. With {3, 0, 6, 1, 2, 5, 4}, row 0 shows "d"; rows 0, 3, 1 and rows 2, 6, 4
        // form two cycles and row 5 stays.
        for (std::size_t r = 0; r < m.Rows.size(); ++r)
            m.Rows[r].Cells.assign(1, std::string(1, static_cast<char>('a' + r)));
        ASSERT_TRUE(m.Reorder(order));
        for (std::size_t r = 0; r < order.size(); ++r) {
            EXPECT_EQ(m.Rows[r].Index, order[r]);
            ASSERT_EQ(m.Rows[r].Cells.size(), 1u);
            EXPECT_EQ(m.Rows[r].Cells[0], std::string(1, static_cast<char>('a' + order[r])));
        }
    }
}

TEST(CollectionModel, AddKeepsTheSpecimenAndComputesItUnderTheConditions)
{
    CollectionModel m = StartModel(2);  // D50
    // A flat value of 1.0 makes a perfect white, so its XYZ must equal the white point of the
    // light in force.
    auto white = FlatSpecimen<CountingSpecimen>("white", 3, 1.0);
    m.Add(white);
    // The model shares the caller's specimen instead of copying it, so the results of Add can be
    // read through white.
    EXPECT_EQ(m.spec[0].get(), white.get());
    EXPECT_EQ(white->Computed, 1);
    // CIE 15 white point of D50, 2°.
    EXPECT_NEAR(white->Xt, 96.422, 0.05);
    EXPECT_NEAR(white->Yt, 100.0, 1e-6);
    EXPECT_NEAR(white->Zt, 82.521, 0.05);
    EXPECT_THROW(m.Add(nullptr), std::invalid_argument);
}

TEST(CollectionModel, AChangeComputesEachSpecimenWithARowOnce)
{
    CollectionModel m = StartModel(4);
    // id is a char pointer; comparing it with a std::string compares the text, not the addresses.
    for (const char* id : {"white", "grey", "gone", "lamp"})
        m.Add(FlatSpecimen<CountingSpecimen>(id, id == std::string("lamp") ? 0 : 3, 1.0));
    // Specimen 2 loses its row but stays in spec, so the loop below can show that specimens
    // without a row are not computed.
    m.RemoveRows({2});

    struct Case {
        const char* name;
        void (*change)(CollectionConditions&);
        bool recalculated;
    };
    const Case cases[] = {
        {"observer", [](CollectionConditions& c) { c.observerindex = 1; }, true},
        {"illuminant", [](CollectionConditions& c) {
             c.illuminantindex = 0;
             CollectionModel::PutIlluminantInForce(c);
         }, true},
        {"RGB space", [](CollectionConditions& c) {
             CollectionModel::SetRGBSpace(c, "Adobe 1998", 0, 0, 0, 0, 0, 0, 0, 0, 0);
         }, true},
        {"surround", [](CollectionConditions& c) { c.Ccoef = 0.59; c.ChromInductFactor = 0.9; c.DegreeOfAdapt = 0.9; }, true},
        {"La", [](CollectionConditions& c) { c.LuminanceAmbient = 64; }, true},
        {"light units", [](CollectionConditions& c) { c.LightUnits = 1; }, false},
        {"monitor units", [](CollectionConditions& c) { c.MonitorUnits = 1; }, false},
        {"nothing", [](CollectionConditions&) {}, false},
    };
    // The cases build on each other, since each starts from the conditions the last one left.
    // After the loop observer 1, illuminant 0 and Adobe 1998 are all in force, and the checks that
    // follow rely on that.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        for (int64_t i = 0; i < 4; ++i)
            Counted(m, i).Computed = 0;
        // Changes are made on a copy and handed over whole; ChangeConditions compares it with the
        // conditions in force to decide what to compute. Editing m.Conditions in place would leave
        // it no difference to find.
        CollectionConditions next = m.Conditions;
        k.change(next);
        const ConditionsChange change = m.ChangeConditions(next);
        EXPECT_EQ(change.Recalculated, k.recalculated);
        EXPECT_TRUE(change.Failure.empty());
        const int once = k.recalculated ? 1 : 0;
        EXPECT_EQ(Counted(m, 0).Computed, once);
        EXPECT_EQ(Counted(m, 1).Computed, once);
        EXPECT_EQ(Counted(m, 3).Computed, once);
        EXPECT_EQ(Counted(m, 2).Computed, 0);  // its row was deleted
    }
    // Everything now stands as a specimen computed afresh under the final conditions.
    Specimen fresh = *m.spec[0];
    // fresh is a plain Specimen copied from the counting one, so this call leaves the counter
    // alone. The same inputs through the same arithmetic allow exact comparison below; a stale
    // value from any earlier case would show up.
    fresh.ComputeColorimetry(m.Conditions.observerindex, m.Conditions.CurrentIlluminant, false, nullptr, false,
                             nullptr, m.Conditions.LuminanceAmbient, m.Conditions.Ccoef,
                             m.Conditions.ChromInductFactor, m.Conditions.DegreeOfAdapt, m.Conditions.matXYZtoRGB,
                             m.Conditions.minvgamma, m.Conditions.compand);
    const Specimen& white = *m.spec[0];
    EXPECT_EQ(white.Xt, fresh.Xt);
    EXPECT_EQ(white.Derived().JCAM02, fresh.Derived().JCAM02);
    EXPECT_EQ(white.Derived().hab, fresh.Derived().hab);
    EXPECT_EQ(white.SpecColor, fresh.SpecColor);
    // CIE 15 white point of illuminant A, 10°.
    EXPECT_NEAR(white.Xt, 111.144, 0.05);
    EXPECT_NEAR(white.Zt, 35.200, 0.05);
    EXPECT_EQ(m.Conditions.RGBspace, "Adobe 1998");
    EXPECT_EQ(m.Conditions.LightUnits, 1);
}

TEST(CollectionModel, ChangeReportsWhatChanged)
{
    CollectionModel m = StartModel(4);
    m.Add(FlatSpecimen<CountingSpecimen>("white", 3, 1.0));

    CollectionConditions next = m.Conditions;
    next.observerindex = 1;
    ConditionsChange c = m.ChangeConditions(next);
    EXPECT_TRUE(c.Observer && c.Label() && c.Swatches());
    EXPECT_FALSE(c.Illuminant || c.RGBSpace || c.Units || c.Appearance || c.Relative);

    // The copy is taken anew before each change; reusing the old one would also undo whatever was
    // changed since.
    next = m.Conditions;
    CollectionModel::SetRGBSpace(next, "HDTV", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    c = m.ChangeConditions(next);
    EXPECT_TRUE(c.RGBSpace && c.Recalculated);
    EXPECT_FALSE(c.Swatches());  // the swatches follow XYZ, not the working space

    // The same space under another spelling computes nothing again but keeps the name.
    next = m.Conditions;
    CollectionModel::SetRGBSpace(next, "hdtv", 0, 0, 0, 0, 0, 0, 0, 0, 0);
    // The name differs, so RGBSpace is reported, but the name is matched without regard to case
    // and yields the same space, so there is nothing to compute.
    c = m.ChangeConditions(next);
    EXPECT_TRUE(c.RGBSpace);
    EXPECT_FALSE(c.Recalculated);
    EXPECT_EQ(m.Conditions.RGBspace, "hdtv");

    next = m.Conditions;
    next.LightUnits = 1;
    c = m.ChangeConditions(next);
    EXPECT_TRUE(c.Units && c.Any());
    EXPECT_FALSE(c.Label() || c.Recalculated || c.Swatches());
}

TEST(CollectionModel, RelativeReferenceComputesEmissiveSpecimensAgainstIt)
{
    CollectionModel m = StartModel(4);
    auto monitor = FlatSpecimen<CountingSpecimen>("monitor", 1, 2.0);
    auto paper = FlatSpecimen<CountingSpecimen>("paper", 3, 0.5);
    m.Add(monitor);
    m.Add(paper);
    // Kept from before relative mode, to show that turning it on leaves the paper's Y exactly as
    // it was.
    const double paperY = paper->Yt;

    CollectionConditions next = m.Conditions;
    next.RelCalculate = true;
    // The reference has the monitor's own flat 2.0, so the ratio is 1 throughout and the monitor
    // must come out as Y = 100, L* = 100 and a* = 0.
    next.RelSpec = FlatSpecimen<CountingSpecimen>("reference", 1, 2.0);
    next.RelSpec->Init1nmData();  // a reference arrives on the grid (drop, paste)
    const ConditionsChange c = m.ChangeConditions(next);
    EXPECT_TRUE(c.Relative && c.Recalculated && c.Label() && c.Swatches());
    // Relative to an equal spectrum: the white itself.
    EXPECT_NEAR(monitor->Yt, 100.0, 1e-9);
    EXPECT_NEAR(monitor->Derived().Lstar, 100.0, 1e-9);
    EXPECT_NEAR(monitor->Derived().astar, 0.0, 1e-9);
    EXPECT_EQ(paper->Yt, paperY);  // only emissive specimens are relative

    // A reference missing in relative mode fails that specimen, not the rest.
    next = m.Conditions;
    // RelCalculate is still true in this copy, so the emissive monitor is left with nothing to be
    // measured against.
    next.RelSpec = nullptr;
    paper->Computed = 0;
    // The failure names the specimen in quotes. The monitor comes before the paper in the rows, so
    // the paper's count of 1 shows that the pass goes on after a failure.
    EXPECT_NE(m.ChangeConditions(next).Failure.find("\"monitor\""), std::string::npos);
    EXPECT_EQ(paper->Computed, 1);
}

TEST(CollectionModel, CustomIlluminantCountsOnlyOnceChosen)
{
    CollectionModel m = StartModel(0);  // A
    auto white = FlatSpecimen<CountingSpecimen>("white", 3, 1.0);
    m.Add(white);
    auto lamp = FlatSpecimen<CountingSpecimen>("equal energy", 0, 1.0);
    // Puts the lamp on the 1 nm grid, from which PutIlluminantInForce later takes the light's
    // values.
    lamp->Init1nmData();

    CollectionConditions next = m.Conditions;
    next.CustomIlluminant = lamp;
    next.CustomIlluminantDefined = true;
    white->Computed = 0;
    // Illuminant 0 is still chosen, so the custom light is stored and reported but no specimen is
    // computed.
    ConditionsChange c = m.ChangeConditions(next);
    EXPECT_TRUE(c.CustomIlluminant);
    EXPECT_FALSE(c.Recalculated);
    EXPECT_EQ(white->Computed, 0);

    next = m.Conditions;
    // Index 30 chooses the custom light; the call after it brings the lamp's grid into
    // CurrentIlluminant, which is what specimens are computed with.
    next.illuminantindex = 30;
    CollectionModel::PutIlluminantInForce(next);
    c = m.ChangeConditions(next);
    EXPECT_TRUE(c.Illuminant && c.Recalculated);
    EXPECT_EQ(white->Computed, 1);
    const Spectrum1nm::Values lampGrid = lamp->Data1nm.Read();
    EXPECT_EQ(m.Conditions.CurrentIlluminant, std::vector<double>(lampGrid.begin(), lampGrid.end()));
    // Equal energy: the white's chromaticity is (1/3, 1/3).
    EXPECT_NEAR(white->Derived().xc, 1.0 / 3.0, 2e-4);
    EXPECT_NEAR(white->Derived().yc, 1.0 / 3.0, 2e-4);
    // Without a custom light defined, "Custom" puts nothing in force.
    CollectionConditions none;
    none.illuminantindex = 30;
    CollectionModel::PutIlluminantInForce(none);
    // The result is 401 zeros rather than an empty vector, so its length still matches the grid.
    EXPECT_EQ(none.CurrentIlluminant, std::vector<double>(401, 0.0));
}

TEST(CollectionModel, GrowAddsEmptyEntriesOrNothing)
{
    CollectionModel m;
    // Grow appends null entries, so code that walks spec after it has to expect null pointers.
    EXPECT_TRUE(m.Grow(3));
    EXPECT_EQ(m.spec.size(), 3u);
    EXPECT_EQ(m.spec[2], nullptr);
    // A negative count or one too large to hold returns false and leaves the three entries
    // untouched; nothing is added in part.
    EXPECT_FALSE(m.Grow(-1));
    EXPECT_FALSE(m.Grow(INT64_MAX));
    EXPECT_EQ(m.spec.size(), 3u);
}
