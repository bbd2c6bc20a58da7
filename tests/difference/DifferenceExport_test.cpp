/*
 * Checks the text of a difference export piece by piece and then as a whole file. Column names,
 * threshold lines and data rows are produced separately from the same type and ticked boxes, so
 * they have to agree on groups and order. The helpers fill a DifferenceState directly and no
 * differences are calculated. The last test joins the pieces and adds row selection and
 * statistics.
 */
#include "difference/DifferenceExport.h"

#include "difference/DifferenceCalculation.h"
#include "support/TextLines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

// Every check box ticked, or the state "Select All" leaves.
DiffExportOptions Every()
{
    DiffExportOptions o;
    // The boxes come from the table as pointers to members, so a box added there is ticked here
    // without a change, and the counts expected below then have to follow.
    for (const DiffExportCheck& c : DiffExportChecks())
        o.*c.Option = true;
    return o;
}

DiffExportOptions SelectAllState()
{
    DiffExportOptions o = Every();
    // Clears six groups of three differences each, which is why the threshold blocks below shrink
    // by 18 lines: 42 to 24, 56 to 38 and 48 to 30.
    o.ChkLab = o.ChkLCHab = o.ChkLuv = o.ChkLChuv = o.ChkJCh = o.ChkJab = false;
    return o;
}

// A window state with `n` slots whose every difference is `value` and every threshold 1.
DifferenceState State(std::size_t n, double value)
{
    DifferenceState d;
    d.PassFail = "dE(ab)";
    d.ResizeResults(n);
    // The table hands out pointers to the state's own arrays, so filling through them changes d
    // itself.
    for (std::vector<double>* a : d.DifferenceArrays())
        a->assign(n, value);
    for (const ThresholdField& t : ThresholdFields())
        d.*t.Threshold = 1;
    return d;
}

} // namespace

TEST(DifferenceExportColumns, NamesFollowTheTypeAndTheTickedBoxes)
{
    DiffExportOptions initial;  // ∆E1976 and ∆L*a*b*
    EXPECT_EQ(Write_Reflective_Format(initial),
              "DE_1976\tDE_1976_Q\tD_LAB_L\tD_LAB_L_Q\tD_LAB_A\tD_LAB_A_Q\tD_LAB_B\tD_LAB_B_Q\t");
    EXPECT_EQ(Write_Transmissive_Format(initial), Write_Reflective_Format(initial));
    // Emissive exports have no totals.
    EXPECT_EQ(Write_Emissive_Light_Format(initial), "D_LAB_L\tD_LAB_L_Q\tD_LAB_A\tD_LAB_A_Q\tD_LAB_B\tD_LAB_B_Q\t");
    EXPECT_EQ(Write_Emissive_Monitor_Format(Every()), Write_Emissive_Light_Format(Every()));
    EXPECT_EQ(DiffColumnNames(2, Every()), "");

    DiffExportOptions luv;
    // A new options object starts with these two ticked, so they must be cleared before another
    // group can be seen alone.
    luv.ChkdE1976 = luv.ChkLab = false;
    luv.ChkLuv = true;
    EXPECT_EQ(Write_Reflective_Format(luv), "D_LUV_L\tD_LAB_L_Q\tD_LUV_U\tD_LUV_U_Q\tD_LUV_V\tD_LUV_V_Q\t");

    struct Case {
        int64_t Type;
        std::size_t Names;
    };
    // Names come in pairs of a value and its verdict, so 84 names stand for 42 differences. Types
    // 3 and 4 have 60 and 52 differences, four more than their threshold lines in the next test,
    // because the totals have columns but no line in that block.
    for (const Case& c : {Case{0, 84}, Case{3, 120}, Case{4, 104}}) {
        const std::vector<std::string> names = Fields(DiffColumnNames(c.Type, Every()), '\t');
        EXPECT_EQ(names.size(), c.Names) << c.Type;
        // Starts at 1 and steps by two to visit the verdict names, which sit at the odd positions.
        for (std::size_t k = 1; k < names.size(); k += 2)
            EXPECT_EQ(names[k].substr(names[k].size() - 2), "_Q") << names[k];
    }
    EXPECT_EQ(Fields(DiffColumnNames(0, Every()), '\t').back(), "D_DCCT_Q");
}

// Counts the lines for each type and set of boxes, then compares some blocks word for word. Three
// thresholds get values of their own so that a line reading the wrong field shows up among the
// ones.
TEST(DifferenceExportThresholds, BlocksHoldTheTickedGroupsInCrLfLines)
{
    // No slots are needed, since a threshold block reads the limits and not the differences.
    DifferenceState d = State(0, 0);
    d.ThreshdLstar = 2.5;
    d.Threshdyc = 0.002;
    d.ThreshdCCT = 100;
    struct Case {
        int64_t Type;
        DiffExportOptions Options;
        int Lines;
    };
    for (const Case& c : {Case{0, Every(), 42}, Case{3, Every(), 56}, Case{4, Every(), 48},
                          Case{0, SelectAllState(), 24}, Case{3, SelectAllState(), 38},
                          Case{4, SelectAllState(), 30}, Case{3, DiffExportOptions{}, 3}, Case{2, Every(), 0}}) {
        const std::string block = DiffThresholdBlock(d, c.Type, c.Options);
        int crlf = 0;
        std::vector<std::string> lines = Lines(block, &crlf);
        EXPECT_EQ(static_cast<int>(lines.size()), c.Lines) << c.Type;
        // Lines counts the CR LF endings separately. Equal counts prove that no line ends in a
        // bare line feed.
        EXPECT_EQ(crlf, c.Lines) << c.Type;
    }
    const std::vector<std::string> initial = Lines(Write_Reflective_Thresholds(d, DiffExportOptions{}));
    EXPECT_EQ(initial, (std::vector<std::string>{"THRESHOLD_LAB_L\t2.5", "THRESHOLD_LAB_A\t1", "THRESHOLD_LAB_B\t1"}));

    DiffExportOptions xy;
    xy.ChkLab = false;
    xy.ChkXYZ = xy.ChkxyY = xy.ChkICCT = true;
    EXPECT_EQ(Lines(Write_Emissive_Light_Thresholds(d, xy)),
              (std::vector<std::string>{"THRESHOLD_XYZ_X\t1", "THRESHOLD_XYZ_Y\t1", "THRESHOLD_XYZ_Z\t1",
                                        "THRESHOLD_XYY_X\t1", "THRESHOLD_XYY_Y\t0.002", "THRESHOLD_XYY_CAPY\t1",
                                        "THRESHOLD_DCCT\t100"}));
    // No CCT threshold outside emissive exports.
    EXPECT_EQ(Lines(Write_Transmissive_Thresholds(d, xy)).size(), 6u);
    EXPECT_EQ(Write_Emissive_Monitor_Thresholds(d, Every()), Write_Emissive_Light_Thresholds(d, Every()));
}

// Compares names and rows field by field, because a reader of the export finds a value only by its
// position under the column names.
TEST(DifferenceExportRows, EveryRowLinesUpWithTheColumnNames)
{
    // Emissive rows too carry every group their column-name line names.
    DifferenceState d = State(1, -0.5);
    for (const int64_t type : {0, 1, 3, 4}) {
        // The column names leave out the identifier, so it is put in front here to match the first
        // field of the row.
        const std::string names = "ID1\t" + DiffColumnNames(type, Every());
        const std::string row = DiffDataRow(d, "T1", 0, type, Every());
        ASSERT_EQ(row.substr(row.size() - 2), "\r\n");
        // The line end is cut off first; otherwise the last field would read as Pass plus CR LF
        // and fail the comparison.
        const std::vector<std::string> fields = Fields(row.substr(0, row.size() - 2), '\t');
        const std::vector<std::string> columns = Fields(names, '\t');
        ASSERT_EQ(fields.size(), columns.size()) << type;
        for (std::size_t k = 1; k < fields.size(); k += 2) {
            // The difference is written with its sign but judged by its size: -0.5 lies within the
            // threshold of 1.
            EXPECT_EQ(fields[k], "-0.5") << columns[k];
            EXPECT_EQ(fields[k + 1], "Pass") << columns[k + 1];
        }
    }

    // Equality passes, a sign never helps, no value fails.
    DiffExportOptions lab;
    lab.ChkdE1976 = false;
    d.dLstar[0] = -1;
    d.dastar[0] = 1.0000001;
    d.dbstar[0] = std::nan("");
    // The tab inside the identifier becomes a blank, as it would otherwise shift the fields after
    // it, while the quote is kept. -1 equals the threshold in size and passes; 1.0000001 is
    // written in full and fails.
    EXPECT_EQ(DiffDataRow(d, "a\tb\"c", 0, 3, lab), "a b\"c\t-1\tPass\t1.0000001\tFail\tn/a\tFail\r\n");
    // The threshold is used with its sign, so even a difference of 0 exceeds -1 and fails.
    d.Threshdbstar = -1;
    d.dbstar[0] = 0;
    EXPECT_EQ(Fields(DiffDataRow(d, "", 0, 3, lab), '\t').back(), "Fail\r\n");
    // With no box that brings a column the row is its identifier alone.
    DiffExportOptions none;
    none.ChkdE1976 = none.ChkLab = false;
    // This box is ticked on purpose: it brings no column, so the row must still end right after
    // the identifier.
    none.ChkSpectrum = true;
    EXPECT_EQ(DiffDataRow(d, "T", 0, 4, none), "T\r\n");
}

TEST(DifferenceExportFile, FrameCountsAndStatisticsCoverTheRowsWritten)
{
    // Three reflective rows dragged into the order specimen 2, 0, 1, and an
    // emissive row: slot r holds the differences of the specimen at row r.
    DifferenceState d = State(4, 0);
    // The 9 belongs to the emissive row. If that row entered the statistics, the maximum would be
    // 9.00 instead of 3.00.
    d.dEab = {3, 1, 2, 9};
    d.ThreshdEab = 2;
    // Each row gives its identifier, slot, type and whether it is selected. The first row sets the
    // type of the export, and rows of another type are counted in OtherType instead of being
    // written.
    const std::vector<DiffExportRow> rows = {{"S2", 0, 3, true}, {"S0", 1, 3, false}, {"S1", 2, 3, true},
                                             {"L", 3, 0, true}};
    DiffExportOptions o;
    o.ChkLab = false;
    const DiffExportText all = ExportDifferences(d, rows, o);
    EXPECT_EQ(all.Written, 3);
    EXPECT_EQ(all.OtherType, 1);
    const std::vector<std::string> lines = Lines(all.Text);
    // The values 3, 1 and 2 have mean 2 and squared deviations 1, 1 and 0. Dividing by the count
    // of three gives the square root of 2/3, written as 0.82. With a threshold of 2, the 3 fails
    // and the 2 still passes.
    const std::vector<std::string> expected = {"Vantorel Differences",
                                               "STATISTICS_DE_METRIC\tdE(ab)",
                                               "ALL_MEAN\t2.00",
                                               "ALL_MAXIMUM\t3.00",
                                               "ALL_STD_DEV\t0.82",
                                               "THRESHOLD_DE1976\t2",
                                               "NUMBER_OF_SETS\t3",
                                               "BEGIN_FORMAT",
                                               "ID1\tDE_1976\tDE_1976_Q\t",
                                               "END_FORMAT",
                                               "BEGIN_DATA",
                                               "S2\t3\tFail",
                                               "S0\t1\tPass",
                                               "S1\t2\tPass",
                                               "END_DATA"};
    EXPECT_EQ(lines, expected);

    // Selected rows only: the statistics are theirs.
    o.RdoAll = false;
    const std::vector<std::string> selected = Lines(ExportDifferences(d, rows, o).Text);
    // S2 and S1 are selected with 3 and 2, so the mean is 2.50, and the set count drops to 2 with
    // them.
    EXPECT_EQ(selected[2], "ALL_MEAN\t2.50");
    EXPECT_EQ(selected[6], "NUMBER_OF_SETS\t2");

    // The largest temperature difference is the largest either way.
    d.PassFail = "dCCT";
    // The maximum is taken by size, so -300 wins over 50 and is written without its sign.
    d.dCCT = {-300, 50, 20, 0};
    o.RdoAll = true;
    const std::vector<std::string> cct = Lines(ExportDifferences(d, rows, o).Text);
    EXPECT_EQ(cct[1], "STATISTICS_DE_METRIC\tdCCT");
    EXPECT_EQ(cct[3], "ALL_MAXIMUM\t300.00");

    // No row with a value: the statistics are not available.
    d.dCCT = {std::nan(""), std::nan(""), std::nan(""), 0};
    const std::vector<std::string> empty = Lines(ExportDifferences(d, rows, o).Text);
    EXPECT_EQ(empty[2], "ALL_MEAN\tn/a");
    EXPECT_EQ(empty[3], "ALL_MAXIMUM\tn/a");
    EXPECT_EQ(empty[4], "ALL_STD_DEV\tn/a");

    // An observer first: no columns and no rows.
    const DiffExportText observer = ExportDifferences(d, {{"O", 0, 2, true}}, o);
    EXPECT_EQ(observer.Written, 0);
    EXPECT_NE(observer.Text.find("ID1\t\nEND_FORMAT\nBEGIN_DATA\nEND_DATA\n"), std::string::npos);
    EXPECT_EQ(DiffExportFileName("Difference"), "Difference_Diff.txt");
}
