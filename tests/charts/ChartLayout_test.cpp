/*
 * Compares fixed tables with the results of patch naming, grid generation, number text and preview
 * scaling. Form fields go in as text: ReadGridRequest turns eight of them into a GridRequest,
 * which GenerateGrid either expands into numbered cells or refuses with a status. The preview test
 * first gets a scale from PreviewScale and then passes it to ToPixels with lengths in chart units.
 * The decimal separator is state that outlives a test, so the test that changes it puts it back.
 */
#include "charts/ChartLayout.h"

#include <gtest/gtest.h>

#include "common/NumberFormat.h"

// A namespace of its own: in a batch of files the using reaches no other.
namespace ChartLayoutTests {
using namespace ChartLayout;

TEST(ChartNaming, Table) {
    struct Case {
        // "none" and "space" are words, matched in upper or lower case; other text such as "_" is
        // the separator itself.
        const char* box;
        const char* number;
        // A minimum width, not a limit: 7 with 3 digits gives 007, while 345 with 2 digits stays
        // 345.
        const char* digits;
        const char* id;
    };
    // The number is read as a value before it is padded, so "007" gives 7 with one digit and 0007
    // with four. An empty number counts as 0.
    const Case cases[] = {
        {"-", "0", "1", "Untitled-0"},   {"-", "7", "3", "Untitled-007"},
        {"none", "7", "3", "Untitled007"}, {"space", "7", "3", "Untitled 007"},
        {"_", "7", "3", "Untitled_007"}, {"/", "7", "3", "Untitled/007"},
        {"SPACE", "7", "3", "Untitled 007"}, {"None", "7", "3", "Untitled007"},
        {"-", "", "2", "Untitled-00"},   {"-", "345", "2", "Untitled-345"},
        {"-", "007", "1", "Untitled-7"}, {"-", "007", "4", "Untitled-0007"},
        {"-", "12345", "2", "Untitled-12345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExampleId("Untitled", SeparatorFromText(c.box), c.number, c.digits), c.id) << c.box << c.number;
    EXPECT_EQ(ExampleId("", "-", "3", "1"), "-3");
    // A digit count of 6 or an empty one gives no id at all, not a default width.
    EXPECT_FALSE(ExampleId("U", "-", "3", "6").has_value());
    EXPECT_FALSE(ExampleId("U", "-", "3", "").has_value());
}

namespace {

// The arguments are columns, rows, left, top, width, height, gap across and gap down. The pitch is
// 1.5 + 0.5 = 2 across and 1 + 0.25 = 1.25 down, so columns start at 1, 3, 5 and rows at 2, 3.25.
GridRequest Example() {
    return ReadGridRequest("3", "2", "1", "2", "1.5", "1", "0.5", "0.25");
}

}  // namespace

TEST(ChartGrid, ByRowsAndByColumns) {
    struct Expect {
        double left, top;
    };
    const Expect byRows[] = {{1, 2}, {3, 2}, {5, 2}, {1, 3.25}, {3, 3.25}, {5, 3.25}};
    const Expect byColumns[] = {{1, 2}, {1, 3.25}, {3, 2}, {3, 3.25}, {5, 2}, {5, 3.25}};
    for (bool rows : {true, false}) {
        std::vector<GridCell> cells;
        ASSERT_EQ(GenerateGrid(Example(), 1, rows, cells), GridStatus::Ok);
        ASSERT_EQ(cells.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            const Expect& e = rows ? byRows[i] : byColumns[i];
            EXPECT_DOUBLE_EQ(cells[i].Left, e.left) << i;
            EXPECT_DOUBLE_EQ(cells[i].Top, e.top) << i;
            // Numbers follow the filling order from the first number passed in, so the cell at (3,
            // 2) is number 2 by rows but 3 by columns.
            EXPECT_EQ(cells[i].Number, static_cast<int64_t>(i) + 1);
        }
    }
}

TEST(ChartGrid, RequestTests) {
    struct Case {
        const char *cols, *rows, *x, *width, *gap;
        GridStatus status;
        std::size_t count;
    };
    // Counts are cut to whole numbers: 2.9 columns become 2, giving 4 cells, and 0.5 becomes 0 and
    // is refused. The limit of 10000 cells is inclusive. 1e18 by 1e18 does not fit a 64-bit
    // product, yet it must still come out as TooMany.
    const Case cases[] = {
        {"2.9", "2", "1", "1.5", "0.5", GridStatus::Ok, 4},
        {"0.5", "2", "1", "1.5", "0.5", GridStatus::Invalid, 0},
        {"3", "2", "0", "1.5", "0", GridStatus::Ok, 6},
        {"3", "2", "1", "0", "0.5", GridStatus::Invalid, 0},
        {"3", "2", "1", "", "0.5", GridStatus::Invalid, 0},
        {"3", "2", "1", "1.5", "-1", GridStatus::Invalid, 0},
        {"3", "2", "-1", "1.5", "0", GridStatus::Invalid, 0},
        {"3", "", "1", "1.5", "", GridStatus::Invalid, 0},
        {"100", "100", "1", "1.5", "0", GridStatus::Ok, 10000},
        {"100", "101", "1", "1.5", "0", GridStatus::TooMany, 0},
        {"1e18", "1e18", "1", "1.5", "0", GridStatus::TooMany, 0},
        // 1e400 reads as an infinity: patches at NaN and infinity.
        {"3", "2", "1e400", "1.5", "0", GridStatus::Invalid, 0},
        {"3", "2", "1", "1e400", "0", GridStatus::Invalid, 0},
        {"3", "2", "1", "1.5", "1e400", GridStatus::Invalid, 0},
        // Finite fields whose positions are not: a third column at 2e308, a
        // second one past the largest double, a pitch of 2e308 even at column 0.
        {"3", "2", "0", "1e308", "0", GridStatus::Invalid, 0},
        {"2", "2", "0", "1e308", "0", GridStatus::Ok, 4},
        {"2", "2", "1.7e308", "1e308", "0", GridStatus::Invalid, 0},
        {"1", "2", "0", "1e308", "1e308", GridStatus::Invalid, 0},
        {"3", "2", "1.7976931348623157e308", "1", "0", GridStatus::Ok, 6},
        {"3", "2", "1", "3.4e38", "3.4e38", GridStatus::Ok, 6},
    };
    for (const Case& c : cases) {
        std::vector<GridCell> cells;
        EXPECT_EQ(GenerateGrid(ReadGridRequest(c.cols, c.rows, c.x, "2", c.width, "1", c.gap, c.gap), 0, true, cells),
                  c.status)
            << c.cols << " " << c.rows << " " << c.x << " " << c.width << " " << c.gap;
        // A refused request must leave no cells behind, so the count is checked as well as the
        // status.
        EXPECT_EQ(cells.size(), c.count);
    }
}

TEST(ChartGrid, WiderPatchesByRowsAndByColumns) {
    // 3 across, 2 down from (1, 2), 2 by 1.5 with gaps 0.5 and 0.25.
    const GridRequest q = ReadGridRequest("3", "2", "1", "2", "2", "1.5", "0.5", "0.25");
    // The pitch is 2 + 0.5 = 2.5 across and 1.5 + 0.25 = 1.75 down. The expected texts hold a
    // point, so they rely on the separator being '.' here.
    const char* byRows[][2] = {{"1", "2"}, {"3.5", "2"}, {"6", "2"}, {"1", "3.75"}, {"3.5", "3.75"}, {"6", "3.75"}};
    const char* byColumns[][2] = {{"1", "2"}, {"1", "3.75"}, {"3.5", "2"}, {"3.5", "3.75"}, {"6", "2"}, {"6", "3.75"}};
    for (bool rows : {true, false}) {
        std::vector<GridCell> cells;
        ASSERT_EQ(GenerateGrid(q, 1, rows, cells), GridStatus::Ok);
        ASSERT_EQ(cells.size(), 6u);
        for (std::size_t i = 0; i < 6; ++i) {
            EXPECT_EQ(GeneralText(cells[i].Left), (rows ? byRows : byColumns)[i][0]) << i;
            EXPECT_EQ(GeneralText(cells[i].Top), (rows ? byRows : byColumns)[i][1]) << i;
        }
        EXPECT_EQ(cells.back().Number, 6);
    }
}

TEST(ChartGrid, GeneralTextReadsBackWithTheUserSeparator) {
    const char saved = DecimalSeparator();
    for (char sep : {'.', ','}) {
        SetDecimalSeparator(sep);
        // The comparison is exact: 0.1 + 0.2 needs 17 significant digits, and a shorter text would
        // read back as the different double 0.3.
        for (double v : {3.25, 0.1 + 0.2, 1e-7, 123456789.125, 5.0}) EXPECT_EQ(ValLocal(GeneralText(v)), v) << sep;
    }
    SetDecimalSeparator(',');
    EXPECT_EQ(GeneralText(3.25), "3,25");
    SetDecimalSeparator(saved);
}

TEST(ChartPreview, Scales) {
    struct Case {
        double w, h;
        double scale;
        int outlineW, outlineH;
    };
    // The scale is the smaller of 379 / w and 379 / h, one pixel less than the canvas. For 20 by
    // 15 that is 18.95 rather than 25.27, and the height 15 * 18.95 = 284.25 rounds to 284.
    const Case cases[] = {
        {20, 15, 18.95, 379, 284},
        {10, 10, 37.9, 379, 379},
        {8.5, 11, 379.0 / 11, 293, 379},
        {30, 20, 379.0 / 30, 379, 253},
        {20, 0, 18.95, 379, 0},  // an undefined axis sets no limit
    };
    for (const Case& c : cases) {
        const auto scale = PreviewScale(380, 380, c.w, c.h);
        ASSERT_TRUE(scale.has_value()) << c.w << "x" << c.h;
        EXPECT_NEAR(*scale, c.scale, 1e-12);
        EXPECT_EQ(ToPixels(c.w, *scale), c.outlineW);
        EXPECT_EQ(ToPixels(c.h, *scale), c.outlineH);
    }
    const double s20 = *PreviewScale(380, 380, 20, 15);
    EXPECT_EQ(ToPixels(1, s20), 19);
    EXPECT_EQ(ToPixels(2, s20), 38);
    const double s30 = *PreviewScale(380, 380, 30, 20);
    // At 379 / 30 = 12.63 pixels a unit, 1.5 gives 18.95 and rounds up to 19, while 2 gives 25.27
    // and rounds down to 25.
    EXPECT_EQ(ToPixels(1.5, s30), 19);
    EXPECT_EQ(ToPixels(2, s30), 25);
    EXPECT_EQ(ToPixels(3, s30), 38);
    EXPECT_EQ(ToPixels(2.5, s30), 32);
    // With neither axis above zero there is nothing to scale by, so the result is empty.
    EXPECT_FALSE(PreviewScale(380, 380, 0, 0).has_value());
    EXPECT_FALSE(PreviewScale(380, 380, -3, 0).has_value());
    // Huge lengths are held at 1000000 pixels, because 1e300 times the scale would not fit an
    // integer.
    EXPECT_EQ(ToPixels(1e300, s20), 1000000);
}

} // namespace ChartLayoutTests
