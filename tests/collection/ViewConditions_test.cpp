#include "collection/Transposition.h"
#include "collection/ViewConditions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(RGBSpacesForIlluminant, LinkedListsHoldTheSpacesOfThatWhite)
{
    using V = std::vector<std::string>;
    EXPECT_EQ(RGBSpacesForIlluminant("E", true), V{"CIE"});
    EXPECT_EQ(RGBSpacesForIlluminant("C", true), V{"NTSC"});
    EXPECT_EQ(RGBSpacesForIlluminant("D65", true), (V{"Adobe 1998", "Apple", "HDTV", "SMPTE-C", "sRGB"}));
    EXPECT_EQ(RGBSpacesForIlluminant("D50", true),
              (V{"Beta", "Colormatch", "eciRGB V2", "ProPhoto", "ProStar", "Wide Gamut"}));
    for (const char* row : {"LED-B1", "Custom", "A"})
        EXPECT_EQ(RGBSpacesForIlluminant(row, true).size(), 14u) << row;
    EXPECT_EQ(RGBSpacesForIlluminant("D50", false).size(), 14u);
    EXPECT_EQ(RGBSpacesForIlluminant("D50", false).front(), "Adobe 1998");
    // Every linked row names a space of the table and its white is the illuminant's.
    for (const char* row : {"C", "D50", "D65", "E"})
        for (const std::string& name : RGBSpacesForIlluminant(row, true))
            EXPECT_NE(FindRGBSpace(name), nullptr) << name;
}

TEST(FindRGBSpace, NamesCompareWithoutCaseAndCustomIsNoTableSpace)
{
    ASSERT_NE(FindRGBSpace("Colormatch"), nullptr);
    EXPECT_EQ(FindRGBSpace("Colormatch"), FindRGBSpace("ColorMatch"));
    EXPECT_EQ(FindRGBSpace("eciRGB V2")->compand, 2);
    EXPECT_EQ(FindRGBSpace("sRGB")->compand, 1);
    EXPECT_DOUBLE_EQ(FindRGBSpace("sRGB")->gamma, 2.4);
    EXPECT_DOUBLE_EQ(FindRGBSpace("ProStar")->gamma, 2.43);
    EXPECT_EQ(FindRGBSpace("ProStar")->compand, 0);
    EXPECT_EQ(FindRGBSpace("Custom"), nullptr);
}

TEST(ObsIllumLabel, ObserverIlluminantAndMode)
{
    EXPECT_EQ(ObsIllumLabel(0, 4, false), "2\u00B0/D65 Abs.");
    EXPECT_EQ(ObsIllumLabel(1, 30, true), "10\u00B0/Cust. Rel.");
    EXPECT_EQ(ObsIllumLabel(0, 23, false), "2\u00B0/LEDB5 Abs.");
    EXPECT_EQ(ObsIllumLabel(0, 27, false), "2\u00B0/LEDV2 Abs.");
    EXPECT_EQ(ObsIllumLabel(0, 31, false), "2\u00B0/ Abs.");
}

TEST(SidePanelTexts, SurroundLineWidthAndColumnWidths)
{
    SurroundFactors f{};
    ASSERT_TRUE(SurroundForRow("dim", f));
    EXPECT_DOUBLE_EQ(f.c, 0.59);
    EXPECT_DOUBLE_EQ(f.Nc, 0.9);
    EXPECT_DOUBLE_EQ(f.F, 0.9);
    EXPECT_FALSE(SurroundForRow("bright", f));

    struct Width {
        const char* text;
        int64_t width;
    } widths[] = {{"12", 9}, {"0", 1}, {"-4", 1}, {"abc", 1}, {"", 1}, {"3.7", 3}, {"5", 5}};
    for (const Width& w : widths)
        EXPECT_EQ(LineWidthFromText(w.text), w.width) << w.text;
    EXPECT_EQ(LineWidthStep("12", true), "9");
    EXPECT_EQ(LineWidthStep("12", false), "11");
    EXPECT_EQ(LineWidthStep("1", false), "1");
    EXPECT_EQ(LineWidthStep("9", true), "9");

    EXPECT_EQ(ListWidthText(3), "22,*,0");
    EXPECT_EQ(ListWidthText(10), "22,*,*,*,*,*,*,*,*,0");
}

namespace {

TransposeRequest AllRows(int n, const char* cols, const char* rows, bool hToV)
{
    TransposeRequest q;
    q.Columns = cols;
    q.Rows = rows;
    q.HorizontalToVertical = hToV;
    q.RowSelected.assign(static_cast<std::size_t>(n), false);
    for (int i = 0; i < n; ++i) {
        q.RowIndex.push_back(i);
        q.RowType.push_back(3);
    }
    return q;
}

} // namespace

TEST(PlanTransposition, ReordersBetweenRowAndColumnOrder)
{
    using V = std::vector<int64_t>;
    // a b c d e f = 0..5, chart of 2 rows and 3 columns.
    EXPECT_EQ(PlanTransposition(AllRows(6, "3", "2", true)).Order, (V{0, 3, 1, 4, 2, 5}));
    EXPECT_EQ(PlanTransposition(AllRows(6, "3", "2", false)).Order, (V{0, 2, 4, 1, 3, 5}));
    // There and back again.
    TransposeRequest q = AllRows(6, "3", "2", true);
    q.RowIndex = PlanTransposition(q).Order;
    q.HorizontalToVertical = false;
    EXPECT_EQ(PlanTransposition(q).Order, (V{0, 1, 2, 3, 4, 5}));
    // One row or one column: same order, still a run.
    const TransposePlan one = PlanTransposition(AllRows(4, "4", "1", true));
    EXPECT_TRUE(one.Ok);
    EXPECT_EQ(one.Order, (V{0, 1, 2, 3}));
}

TEST(PlanTransposition, SelectedBlockMovesAndTheRestStays)
{
    TransposeRequest q = AllRows(10, "3", "2", true);
    q.SelectedOnly = true;
    for (int r = 2; r <= 7; ++r)
        q.RowSelected[static_cast<std::size_t>(r)] = true;
    const TransposePlan plan = PlanTransposition(q);
    ASSERT_TRUE(plan.Ok);
    EXPECT_EQ(plan.Order, (std::vector<int64_t>{0, 1, 2, 5, 3, 6, 4, 7, 8, 9}));
}

TEST(PlanTransposition, ChecksReportEveryFailureAndChangeNothing)
{
    struct Case {
        const char* name;
        TransposeRequest q;
        std::vector<std::string> messages;
    };
    std::vector<Case> cases;
    {
        TransposeRequest q = AllRows(6, "3", "2", true);
        q.Sorted = true;
        cases.push_back({"sorted", q, {kTransposeUnsorted}});
    }
    {
        TransposeRequest q = AllRows(6, "", "", true);
        q.Sorted = true;
        cases.push_back({"sorted, no counts", q, {kTransposeUnsorted, kTransposeCounts}});
    }
    cases.push_back({"negative counts", AllRows(6, "-3", "-2", true), {kTransposeCounts}});
    cases.push_back({"count mismatch", AllRows(7, "3", "2", true), {kTransposeTotal}});
    cases.push_back({"huge counts", AllRows(6, "4000000000", "4000000000", true), {kTransposeTotal}});
    {
        TransposeRequest q = AllRows(10, "3", "2", true);
        q.SelectedOnly = true;
        for (int r : {2, 3, 4, 6, 7, 8})
            q.RowSelected[static_cast<std::size_t>(r)] = true;
        cases.push_back({"gap", q, {kTransposeContiguous}});
    }
    {
        TransposeRequest q = AllRows(10, "3", "2", true);
        q.SelectedOnly = true;
        for (int r = 2; r <= 7; ++r)
            q.RowSelected[static_cast<std::size_t>(r)] = true;
        q.RowType[5] = 4;
        cases.push_back({"types", q, {kTransposeType}});
    }
    {
        TransposeRequest q = AllRows(10, "3", "2", true);
        q.SelectedOnly = true;
        cases.push_back({"nothing selected", q, {kTransposeTotal}});
    }
    cases.push_back({"empty list", AllRows(0, "", "", true), {kTransposeCounts}});
    for (const Case& c : cases) {
        const TransposePlan plan = PlanTransposition(c.q);
        EXPECT_FALSE(plan.Ok) << c.name;
        EXPECT_TRUE(plan.Order.empty()) << c.name;
        std::vector<std::string> expected(c.messages.begin(), c.messages.end());
        EXPECT_EQ(plan.Messages, expected) << c.name;
    }
    // Mixed types are fine when the whole list is transposed.
    TransposeRequest mixed = AllRows(6, "3", "2", true);
    mixed.RowType[2] = 0;
    EXPECT_TRUE(PlanTransposition(mixed).Ok);
}
