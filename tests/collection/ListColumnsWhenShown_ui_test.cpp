// A list's quantity columns over a read whose values are computed as they
// are asked for: a row is filled when it is shown or asked for, a sort fills
// every row, and each text and order is what a list over specimens computed
// at once shows.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionModel.h"
#include "collection/ListColumns.h"
#include "collection/SpecimenListModel.h"
#include "common/NumberFormat.h"
#include "specimen/CollectionConditions.h"
#include "specimen/SpecModule.h"
#include "support/Tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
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

    static void ShowUnder(SpecimenListModel& list, const std::vector<const char*>& headings,
                          const CollectionViewSettings& view)
    {
        list.SetColumnCount(static_cast<int>(headings.size()) + 3);
        for (std::size_t i = 0; i < headings.size(); ++i)
            list.SetHeading(static_cast<int>(i) + 2, QString::fromUtf8(headings[i]));
        list.FillColumns(0, list.rowCount() - 1, view);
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

// A sort by any quantity column of rows not yet shown orders them as the
// texts shown by a list of specimens computed at once read back, rows of
// equal texts as they stood: each column on a read of its own, both ways,
// under two views, with patches read twice, transmissive ones, a black one,
// a light of one line (no temperature: "OOR"), a monitor and a specimen
// without samples among them.
TEST_F(ListColumnsWhenShown, ASortByEveryQuantityOrdersAsTheShownTextsOfSpecimensComputedAtOnce)
{
    ChartCollection::Options chart;
    chart.Reflective = 4400;
    chart.Emissive = 60;
    auto specimens = ChartCollection::MakeSpecimens(chart);
    const auto copyOf = [&](std::size_t i, const std::string& id) {
        auto copy = std::make_shared<Specimen>(*specimens[i]);
        copy->Id1 = id;
        specimens.push_back(copy);
        return copy;
    };
    for (std::size_t i = 0; i < 4400; i += 7)
        specimens[i]->Type = SpectrumType::Transmissive;
    for (std::size_t i = 0; i < 40; ++i)
        copyOf(i * 101, "twin " + std::to_string(i));
    auto black = copyOf(5, "black");
    for (int64_t k = 0; k < black->NumData; ++k)
        black->DataOriginal[static_cast<std::size_t>(k)] = 0.0;
    auto line = copyOf(4400, "line");
    for (int64_t k = 0; k < line->NumData; ++k)
        line->DataOriginal[static_cast<std::size_t>(k)] = k == 4 ? 0.01 : 0.0;
    copyOf(4401, "monitor")->Type = SpectrumType::Monitor;
    copyOf(6, "no samples")->NumData = 0;
    std::string error;
    bytes_.clear();
    ASSERT_TRUE(WriteCollectionDocument(50, specimens, {"every key"}, bytes_, error)) << error;

    std::vector<const char*> headings;
    for (auto c = static_cast<std::size_t>(ListColumn::X); c < kListColumnNames.size(); ++c)
        headings.push_back(kListColumnNames[c].data());
    headings.push_back("Ser. Num.");
    CollectionViewSettings relative;
    relative.RelCalculate = true;
    relative.LightUnits = 1;
    const auto computed = Read(true);
    const int indexColumn = static_cast<int>(headings.size()) + 2;
    bool oor = false, empty = false, equal = false;
    for (const CollectionViewSettings& view : {CollectionViewSettings{}, relative}) {
        SpecimenListModel want(*computed);
        ShowUnder(want, headings, view);
        want.NumericColumn = [](int column) { return column >= 2; };
        for (std::size_t h = 0; h < headings.size(); ++h) {
            SCOPED_TRACE(headings[h]);
            const int column = static_cast<int>(h) + 2;
            const auto read = Read();
            SpecimenListModel list(*read);
            ShowUnder(list, headings, view);
            list.NumericColumn = want.NumericColumn;
            want.sort(indexColumn, Qt::AscendingOrder);  // back in the order read
            // Rows here and there filled before the sort.
            for (int row = 0; row < list.rowCount(); row += 101)
                ASSERT_EQ(list.Cell(row, column), want.Cell(row, column)) << row;
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                std::vector<std::pair<double, int64_t>> keyed;
                for (int row = 0; row < want.rowCount(); ++row) {
                    const QString text = want.Cell(row, column);
                    oor = oor || text == "OOR";
                    empty = empty || text.isEmpty();
                    equal = equal || (row > 0 && text == want.Cell(row - 1, column) && !text.isEmpty());
                    keyed.emplace_back(ValLocal(text.toStdString()), want.SpecIndex(row));
                }
                std::stable_sort(keyed.begin(), keyed.end(), [order](const auto& a, const auto& b) {
                    return order == Qt::AscendingOrder ? a.first < b.first : b.first < a.first;
                });
                list.sort(column, order);
                want.sort(column, order);
                for (int row = 0; row < list.rowCount(); ++row) {
                    ASSERT_EQ(list.SpecIndex(row), keyed[static_cast<std::size_t>(row)].second) << order << " " << row;
                    ASSERT_EQ(want.SpecIndex(row), keyed[static_cast<std::size_t>(row)].second) << order << " " << row;
                }
            }
            for (int row = 0; row < list.rowCount(); row += 37)
                ASSERT_EQ(list.Cell(row, column), want.Cell(row, column)) << row;
        }
    }
    EXPECT_TRUE(oor);
    EXPECT_TRUE(empty);
    EXPECT_TRUE(equal);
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

// A numeric sort of cells already filled orders the rows as a stable sort of
// what their texts read back as, either way: keys all equal, keys that differ
// only in their high bits (small whole numbers), keys far apart beside keys
// a few units in the last place apart, and texts that read as 0, -0, the
// extremes or nothing, alone and on the pool.
TEST(NumericListSort, OrdersAsAStableSortOfWhatTheTextsReadBackAs)
{
    const std::vector<std::string> odd = {"",  "OOR", "-0",   "0",   "-0.00", "1e300", "-1e300", "3",  "10",
                                          "9", "-2.5", "2.5", "1e-300", "-1e-300", "0.1", "12,5", "2.50"};
    const std::vector<std::pair<const char*, std::function<std::string(int)>>> cases = {
        {"equal", [](int) { return std::string("2.50"); }},
        {"whole", [](int i) { return std::to_string((i * 37) % 1001 - 500); }},
        {"odd", [&odd](int i) { return odd[static_cast<std::size_t>(i * 7) % odd.size()]; }},
        // Wide apart, and a few units in the last place apart.
        {"close", [](int i) { return i % 3 == 0 ? std::to_string(i * 1e6) : "1.000000000000000" + std::to_string(i % 9); }},
    };
    for (const auto& [name, text] : cases) {
        for (int rows : {7, 5000}) {
            SCOPED_TRACE(std::string(name) + " " + std::to_string(rows));
            CollectionModel model;
            SpecimenListModel list(model);
            for (int i = 0; i < rows; ++i)
                list.AddRow(QString::fromStdString(text(i)), i, QColor());
            list.NumericColumn = [](int column) { return column == 1; };
            for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
                std::vector<int64_t> want(static_cast<std::size_t>(rows));
                for (int row = 0; row < rows; ++row)
                    want[static_cast<std::size_t>(row)] = list.SpecIndex(row);
                const auto key = [&](int64_t spec) { return ValLocal(text(static_cast<int>(spec))); };
                std::stable_sort(want.begin(), want.end(), [&](int64_t a, int64_t b) {
                    return order == Qt::AscendingOrder ? key(a) < key(b) : key(b) < key(a);
                });
                list.sort(1, order);
                for (int row = 0; row < rows; ++row)
                    ASSERT_EQ(list.SpecIndex(row), want[static_cast<std::size_t>(row)]) << order << " " << row;
            }
        }
    }
}

} // namespace
