// A list's quantity columns over a read whose values are computed as they
// are asked for: a row is filled when it is shown or asked for, a sort fills
// every row, and each text and order is what a list over specimens computed
// at once shows.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionModel.h"
#include "collection/SpecimenListModel.h"
#include "specimen/CollectionConditions.h"
#include "specimen/SpecModule.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

class ListColumnsWhenShown : public ::testing::Test {
protected:
    void SetUp() override
    {
        FillTables();
        Write(300, 30);
        conditions_ = ChartCollection::Conditions(0, 2);
        PrepareWeights(conditions_);
    }

    void Write(int reflective, int emissive)
    {
        ChartCollection::Options chart;
        chart.Reflective = reflective;
        chart.Emissive = emissive;
        std::string error;
        bytes_.clear();
        ASSERT_TRUE(WriteCollectionDocument(50, ChartCollection::MakeSpecimens(chart), {"shown"}, bytes_, error))
            << error;
    }

    // The document read, its values left to compute, or computed at once.
    std::unique_ptr<CollectionModel> Read(bool computed = false) const
    {
        CollectionReadOptions options;
        options.Conditions = &conditions_;
        CollectionDocument doc;
        std::string error;
        EXPECT_TRUE(ReadCollectionDocument(bytes_, doc, error, options)) << error;
        auto model = std::make_unique<CollectionModel>();
        model->Conditions = conditions_;
        model->spec = doc.Specimens;
        for (std::size_t i = 0; i < model->spec.size(); ++i) {
            if (computed) {
                CollectionConditions c = conditions_;
                ApplyConditions(*model->spec[i], c);
            }
            model->AddRow(static_cast<int64_t>(i));
        }
        return model;
    }

    static void Show(SpecimenListModel& list, const std::vector<const char*>& headings)
    {
        list.SetColumnCount(static_cast<int>(headings.size()) + 3);
        for (std::size_t i = 0; i < headings.size(); ++i)
            list.SetHeading(static_cast<int>(i) + 2, QString::fromUtf8(headings[i]));
        list.FillColumns(0, list.rowCount() - 1, CollectionViewSettings{});
    }

    static std::vector<QString> Texts(const SpecimenListModel& list, int row)
    {
        std::vector<QString> texts;
        for (int c = 1; c < list.columnCount(); ++c)
            texts.push_back(list.data(list.index(row, c), Qt::DisplayRole).toString());
        return texts;
    }

    std::vector<uint8_t> bytes_;
    CollectionConditions conditions_;
};

TEST_F(ListColumnsWhenShown, AColumnComputesForTheRowsShownAndASortForEveryRow)
{
    // The last has quantities beyond the colour spaces, for which a
    // specimen's values are computed whole: no more kept than for the others.
    struct Case {
        std::vector<const char*> Headings;
    };
    const Case cases[] = {
        {{"L*"}},
        {{"CIECAM02 h", "u'", "x", "s", "C*(ab)"}},
        {{"L*", "A:R/C", "CCT", "R"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Headings.front());
        const auto read = Read(), computed = Read(true);
        SpecimenListModel list(*read), want(*computed);
        Show(list, c.Headings);
        Show(want, c.Headings);
        constexpr int kShown = 12;
        for (int row = 0; row < kShown; ++row)
            EXPECT_EQ(Texts(list, row), Texts(want, row)) << row;
        EXPECT_FALSE(Texts(list, 0)[1].isEmpty());
        for (int row = kShown; row < list.rowCount(); ++row) {
            EXPECT_TRUE(read->spec[static_cast<std::size_t>(row)]->ColorimetryPending()) << row;
            EXPECT_FALSE(read->spec[static_cast<std::size_t>(row)]->HoldsDerived()) << row;
        }
        EXPECT_FALSE(read->spec[0]->HoldsDerived());

        for (SpecimenListModel* l : {&list, &want}) {
            l->NumericColumn = [](int column) { return column == 2; };
            l->sort(2, Qt::DescendingOrder);
        }
        for (int row = 0; row < list.rowCount(); ++row) {
            ASSERT_EQ(list.SpecIndex(row), want.SpecIndex(row)) << row;
            EXPECT_EQ(Texts(list, row), Texts(want, row)) << row;
        }
        // Only the quantities shown were computed for every row, none kept.
        for (const auto& s : read->spec)
            EXPECT_FALSE(s->HoldsDerived()) << s->Id1;
    }
}

// A list long enough for its keys to be computed side by side, some rows
// filled before the sort and the others not: the same order, both ways.
TEST_F(ListColumnsWhenShown, ASortOfManyRowsFilledAndNotOrdersAsOneComputedAtOnce)
{
    Write(6000, 200);
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        SCOPED_TRACE(order);
        const auto read = Read(), computed = Read(true);
        SpecimenListModel list(*read), want(*computed);
        Show(list, {"Material", "L*", "CIECAM02 h"});
        Show(want, {"Material", "L*", "CIECAM02 h"});
        // Rows shown here and there, filled before the sort.
        for (int row = 0; row < list.rowCount(); row += 97)
            EXPECT_EQ(Texts(list, row), Texts(want, row)) << row;
        for (SpecimenListModel* l : {&list, &want}) {
            l->NumericColumn = [](int column) { return column == 3 || column == 4; };
            l->sort(3, order);
        }
        for (int row = 0; row < list.rowCount(); ++row)
            ASSERT_EQ(list.SpecIndex(row), want.SpecIndex(row)) << row;
        for (int row = 0; row < list.rowCount(); row += 89)
            EXPECT_EQ(Texts(list, row), Texts(want, row)) << row;
        // In the order of the texts shown, equal ones in the order read.
        for (int row = 1; row < list.rowCount(); ++row) {
            double before = list.Cell(row - 1, 3).toDouble(), now = list.Cell(row, 3).toDouble();
            if (order == Qt::DescendingOrder)
                std::swap(before, now);
            ASSERT_LE(before, now) << row;
            if (before == now) {
                ASSERT_LT(list.SpecIndex(row - 1), list.SpecIndex(row)) << row;
            }
        }
    }
}

// A row not yet shown shows what it would have shown had it been filled at
// once, after the specimens' values change in place.
TEST_F(ListColumnsWhenShown, ARowNotYetShownKeepsWhatItWouldHaveShownBeforeAChange)
{
    const auto read = Read(), computed = Read(true);
    SpecimenListModel list(*read), want(*computed);
    Show(list, {"L*", "Material", "A:R/C"});
    Show(want, {"L*", "Material", "A:R/C"});
    // An edit of rows 5 and 6 (an inspector's), then a recalculation.
    const std::vector<int64_t> edited = {5, 6};
    list.SpecimensAboutToChange(&edited);
    for (int64_t row : edited)
        read->spec[static_cast<std::size_t>(row)]->Material = "edited";
    EXPECT_TRUE(read->spec[100]->ColorimetryPending());
    list.SpecimensAboutToChange(nullptr);
    CollectionConditions other = ChartCollection::Conditions(1, 0);
    PrepareWeights(other);
    for (const auto& s : read->spec)
        s->ComputeColorimetry(other);
    for (int row = 0; row < list.rowCount(); ++row)
        EXPECT_EQ(Texts(list, row), Texts(want, row)) << row;

    // A window that fills every row again after a recalculation settles none.
    const auto again = Read();
    SpecimenListModel refilled(*again);
    refilled.RefilledAfterChange = [] { return true; };
    Show(refilled, {"L*"});
    refilled.SpecimensAboutToChange(nullptr);
    for (const auto& s : again->spec)
        EXPECT_TRUE(s->ColorimetryPending()) << s->Id1;
}

} // namespace
