/*
 * Pins down the difference chart map with hand-set values, from the chart file through to the
 * colour and limits of the zones. Charts reach the tests as text built in memory, so parsing runs
 * without files on disk. The transform tests share one pattern: Reset first, then set a window and
 * a viewport, then map a point. In the pairing and zone tests -1 stands for a patch without a
 * difference, which ZoneColor paints white.
 */
#include "difference/DiffChartMap.h"

#include "difference/DifferenceState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// A namespace of its own: in a batch of files the using reaches no other.
namespace DiffChartMapTests {
using namespace DiffChartMap;

namespace {

// The type is put in quotes here, so the case without quotes has to write out its text by hand.
// The body is appended as it stands and must bring its own line ends.
std::string ChartText(const std::string& header, const std::string& type, const std::string& body)
{
    return header + "\nCHART_TYPE\t\"" + type + "\"\n" + body;
}

// Row i is named P followed by i and has i as its left edge, which lets a test tell rows apart:
// row 2 must come back as P2 with Left 2 and Height 2. Zero rows give an empty string.
std::string PatchLines(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "\"P" + std::to_string(i) + "\"\t\"Paper\"\t" + std::to_string(i) + "\t0\t1\t2\n";
    return s;
}

} // namespace

// Some rows break two rules at once to fix the order of the checks: index 25 with the reversed
// rectangle {1, 0, 0, 1} must report the index. Indexes 0 to 20 are accepted. An edge pair must be
// strictly increasing, so 5 to 5 is refused as well.
TEST(DiffChartMapTest, TransformTableChecksIndexThenRectangleThenUnitSquare)
{
    struct Case {
        bool viewport;
        int64_t index;
        Rect4 r;
        int64_t code;
    };
    const Case cases[] = {
        {false, -1, {0, 1, 0, 1}, BadTransformIndex}, {false, 21, {0, 1, 0, 1}, BadTransformIndex},
        {false, 0, {0, 1, 0, 1}, TransformOk},        {false, 20, {0, 1, 0, 1}, TransformOk},
        {false, 0, {5, 5, 0, 1}, BadRectangle},       {false, 0, {0, 1, 2, 1}, BadRectangle},
        {true, 0, {0, 1, 0, 1}, TransformOk},         {true, 0, {-0.01, 1, 0, 1}, ViewportOutsideUnitSquare},
        {true, 0, {0, 1.0001, 0, 1}, ViewportOutsideUnitSquare},
        {true, 0, {0.5, 0.5, 0, 1}, BadRectangle},    {true, 25, {1, 0, 0, 1}, BadTransformIndex},
    };
    for (const Case& c : cases) {
        Transforms t;
        t.Reset();
        const int64_t code = c.viewport ? t.Set_Viewport(c.index, c.r[0], c.r[1], c.r[2], c.r[3])
                                        : t.Set_Window(c.index, c.r[0], c.r[1], c.r[2], c.r[3]);
        EXPECT_EQ(code, c.code) << c.index << " " << c.r[0] << " " << c.r[1];
        // A refused call must leave the rectangle as Reset set it. The test is limited to index 0
        // because the refused indexes, such as -1, have no entry to look at.
        if (code != TransformOk && c.index == 0) {
            EXPECT_EQ((c.viewport ? t.SL_Viewport : t.SL_Window)[0], (Rect4{0, 1, 0, 1}));
        }
    }
    EXPECT_EQ(TransformErrorText(BadRectangle), "Invalid rectangle definition");
    EXPECT_EQ(TransformErrorText(ViewportOutsideUnitSquare), "Viewport not within the NDC unit square");
}

TEST(DiffChartMapTest, ChartUnitsMapToPicturePixelsWithoutTurningY)
{
    Transforms t;
    t.Reset();
    double px = 0, py = 0;
    // A side of 3600 pixels runs from 0 to 3599, so the far edge of the unit window lands on 3599
    // and not on 3600.
    t.TransformCoordinates(0, 1, 1, 3600, 3600, px, py);
    EXPECT_DOUBLE_EQ(px, 3599);
    EXPECT_DOUBLE_EQ(py, 3599);

    // With a viewport of half height, y = 100 is the top of the window and lands at 0.5 of 3599.
    // The midpoint y = 50 lands at a quarter of it, while x still uses the full width.
    t.Set_Window(0, 0, 200, 0, 100);
    t.Set_Viewport(0, 0, 1, 0, 0.5);
    t.TransformCoordinates(0, 200, 100, 3600, 3600, px, py);
    EXPECT_DOUBLE_EQ(px, 3599);
    EXPECT_DOUBLE_EQ(py, 3599 / 2.0);
    t.TransformCoordinates(0, 100, 50, 3600, 3600, px, py);
    EXPECT_DOUBLE_EQ(px, 3599 / 2.0);
    EXPECT_DOUBLE_EQ(py, 3599 / 4.0);

    // The same check with the axes exchanged, so that a mix-up of width and height cannot pass.
    t.Set_Window(0, 0, 100, 0, 200);
    t.Set_Viewport(0, 0, 0.5, 0, 1);
    t.TransformCoordinates(0, 100, 200, 3600, 3600, px, py);
    EXPECT_DOUBLE_EQ(px, 3599 / 2.0);
    EXPECT_DOUBLE_EQ(py, 3599);
}

TEST(DiffChartMapTest, SizingGivesTheCanvasTheChartsProportionsAndIsStableWhenRepeated)
{
    Transforms t;
    t.Reset();
    // A wide chart in the 750 x 500 window with its 250-point control column.
    Sizing s = SizeChart(t, 10, 7, 750, 500, 250);
    EXPECT_EQ(s.Code, TransformOk);
    EXPECT_DOUBLE_EQ(s.AspectW, 1);
    EXPECT_DOUBLE_EQ(s.AspectH, 0.7);
    EXPECT_EQ(s.Xmax, 3599);
    // The longer side gets the full 3600 pixels and the shorter one 0.7 of them, 2520, whose last
    // pixel is 2519.
    EXPECT_EQ(s.Ymax, 2519);
    EXPECT_EQ(s.WindowWidth, 750);
    // The control column comes off the width before the ratio is applied: (750 - 250) * 0.7 = 350.
    EXPECT_EQ(s.WindowHeight, 350);
    EXPECT_EQ(t.SL_Window[0], (Rect4{0, 10, 0, 7}));
    EXPECT_EQ(t.SL_Viewport[0], (Rect4{0, 1, 0, 0.7}));
    // Reading the same chart again keeps the window as it is.
    s = SizeChart(t, 10, 7, 750, 350, 250);
    // The height is worked out from the width and not from the height passed in, so feeding 350
    // back gives 350 again instead of shrinking the window further.
    EXPECT_EQ(s.WindowHeight, 350);

    // A tall chart: the width follows the height.
    s = SizeChart(t, 7, 10, 750, 500, 250);
    EXPECT_DOUBLE_EQ(s.AspectW, 0.7);
    EXPECT_DOUBLE_EQ(s.AspectH, 1);
    EXPECT_EQ(s.Xmax, 2519);
    EXPECT_EQ(s.Ymax, 3599);
    // Here the height is kept and the column is added after scaling: 500 * 0.7 + 250 = 600.
    EXPECT_EQ(s.WindowWidth, 600);
    EXPECT_EQ(s.WindowHeight, 500);

    // A square chart takes the wide branch.
    s = SizeChart(t, 5, 5, 750, 500, 250);
    EXPECT_EQ(s.Ymax, 3599);

    // A chart without a width is refused before anything is set.
    const Rect4 before = t.SL_Window[0];
    s = SizeChart(t, 0, 7, 750, 500, 250);
    EXPECT_EQ(s.Code, BadRectangle);
    EXPECT_FALSE(s.RatiosSet);
    EXPECT_EQ(t.SL_Window[0], before);
}

// No control column is taken off here, unlike in SizeChart: 800 * 0.7 = 560. For a tall chart the
// height is kept and the width follows, 400 * 0.5 = 200, whatever width came in.
TEST(DiffChartMapTest, ResizingKeepsTheChartsProportionsOverTheWholeWindow)
{
    int w = 800, h = 500;
    KeepProportions(1, 0.7, w, h);
    EXPECT_EQ(h, 560);
    w = 700;
    h = 400;
    KeepProportions(0.5, 1, w, h);
    EXPECT_EQ(w, 200);
    w = 300;
    h = 300;
    KeepProportions(1, 1, w, h);
    EXPECT_EQ(w, 300);
}

TEST(DiffChartMapTest, ReadingTakesSizeAndTheRowsTheFileHolds)
{
    struct Case {
        const char* what;
        std::string text;
        ReadStatus status;
        std::size_t patches;
    };
    const std::string sizes = "CHART_WIDTH\t20\nCHART_HEIGHT\t10.5\n";
    // Header and type are matched without regard to case, but a trailing blank or missing quotes
    // is enough to refuse the file. The set count is cut to a whole number, 24.9 to 24, and is
    // only an upper bound on the rows taken. The count of 1e15 with a single row shows that
    // storage must not be sized from the count alone.
    const Case cases[] = {
        {"lower-case header", ChartText("vantorel 5 chart", "Reflective", sizes + "NUMBER_OF_SETS\t3\nBEGIN_DATA\n" + PatchLines(3)),
         ReadStatus::Ok, 3},
        {"version 3 header", ChartText("Vantorel 3 Chart", "reflective", "NUMBER_OF_SETS\t1\nBEGIN_DATA\n" + PatchLines(1)),
         ReadStatus::Ok, 1},
        {"trailing blank", ChartText("Vantorel 5 Chart ", "Reflective", ""), ReadStatus::NotChart, 0},
        {"transmissive", ChartText("Vantorel 5 Chart", "transmissive", ""), ReadStatus::NotReflective, 0},
        {"no quotes", "Vantorel 5 Chart\nCHART_TYPE\tReflective\n", ReadStatus::NotReflective, 0},
        {"24.9 sets", ChartText("Vantorel 5 Chart", "Reflective", "NUMBER_OF_SETS\t24.9\nBEGIN_DATA\n" + PatchLines(30)),
         ReadStatus::Ok, 24},
        {"fewer lines than sets", ChartText("Vantorel 5 Chart", "Reflective", "NUMBER_OF_SETS\t10\nBEGIN_DATA\n" + PatchLines(4)),
         ReadStatus::Ok, 4},
        {"no sets", ChartText("Vantorel 5 Chart", "Reflective", "NUMBER_OF_SETS\t0\nBEGIN_DATA\n" + PatchLines(4)),
         ReadStatus::Ok, 0},
        {"huge count, one row", ChartText("Vantorel 5 Chart", "Reflective", "NUMBER_OF_SETS\t1e15\nBEGIN_DATA\n" + PatchLines(1)),
         ReadStatus::Ok, 1},
    };
    for (const Case& c : cases) {
        // Each case needs a fresh chart, because Read leaves earlier sizes in place when the text
        // has no size keywords.
        Chart chart;
        EXPECT_EQ(Read(c.text, chart), c.status) << c.what;
        EXPECT_EQ(chart.Patches.size(), c.patches) << c.what;
    }

    Chart chart;
    ASSERT_EQ(Read(cases[0].text, chart), ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(chart.ChartSizeH, 20);
    EXPECT_DOUBLE_EQ(chart.ChartSizeV, 10.5);
    EXPECT_EQ(chart.Patches[2].Name, "P2");
    EXPECT_DOUBLE_EQ(chart.Patches[2].Left, 2);
    EXPECT_DOUBLE_EQ(chart.Patches[2].Height, 2);
    // A second chart without size keywords keeps the first one's size; a
    // smaller one leaves none of the first chart's rows behind.
    ASSERT_EQ(Read(cases[1].text, chart), ReadStatus::Ok);
    EXPECT_DOUBLE_EQ(chart.ChartSizeH, 20);
    EXPECT_EQ(chart.Patches.size(), 1u);
    EXPECT_EQ(ReadMessage(ReadStatus::NotReflective), "Error, not a reflective chart file");
    EXPECT_EQ(ReadMessage(ReadStatus::NotChart), "Error, not a recognized Vantorel chart file");

    // The three-letter ending is removed in capitals too, while the longer .text stays part of the
    // name.
    EXPECT_EQ(ChartName("Patches.TXT"), "Patches");
    EXPECT_EQ(ChartName("Patches.text"), "Patches.text");
}

// The last two arguments are the numbers of references and tests. Having more specimens than
// patches is fine, as the call with two patches shows, but too few on either side leaves the whole
// chart unpaired rather than part of it.
TEST(DiffChartMapTest, PatchesPairWithDifferencesByPositionOnlyWhenEveryPatchHasAPair)
{
    DifferenceState d;
    d.EnableDiffExport = true;
    d.PassFail = "de2000";
    d.dEab = {1, 2, 3};
    // The NaN in the middle must come out as -1 without moving its neighbours, since a patch finds
    // its value by position.
    d.dE2000 = {0.5, std::numeric_limits<double>::quiet_NaN(), 2.5};
    EXPECT_EQ(PairDifferences(3, d, 3, 3), (std::vector<double>{0.5, -1, 2.5}));
    d.PassFail = "dE(ab)";
    EXPECT_EQ(PairDifferences(2, d, 3, 3), (std::vector<double>{1, 2}));
    // A single reference for three tests, or a test short: nothing paired.
    EXPECT_EQ(PairDifferences(3, d, 1, 3), (std::vector<double>(3, -1)));
    EXPECT_EQ(PairDifferences(3, d, 3, 2), (std::vector<double>(3, -1)));
    d.PassFail = "dCCT";
    EXPECT_EQ(PairDifferences(3, d, 3, 3), (std::vector<double>(3, -1)));
    d.PassFail = "dE(ab)";
    d.EnableDiffExport = false;
    EXPECT_EQ(PairDifferences(3, d, 3, 3), (std::vector<double>(3, -1)));
    // Arrays shorter than the chart are never read past their end.
    d.EnableDiffExport = true;
    // Four patches meet three stored values: the first three keep theirs and the fourth gets -1.
    EXPECT_EQ(PairDifferences(4, d, 4, 4), (std::vector<double>{1, 2, 3, -1}));
}

// Each limit belongs to the zone below it, so 1 still has the first colour and 1.0001 the next.
// Four limits make five coloured zones, the last one open above 4.
TEST(DiffChartMapTest, ZoneColoursTakeTheZoneBelowAnEqualLimit)
{
    const std::array<double, 4> z{1, 2, 3, 4};
    const Color white(255, 255, 255);
    EXPECT_EQ(ZoneColor(-1, z), white);
    EXPECT_EQ(ZoneColor(0, z), white);
    // The full value is judged, not one rounded to two decimals, which would turn 0.004 into 0.00
    // and paint it white.
    EXPECT_EQ(ZoneColor(0.004, z), Color(0x74, 0xFF, 0x80));
    EXPECT_EQ(ZoneColor(1, z), Color(0x74, 0xFF, 0x80));
    EXPECT_EQ(ZoneColor(1.0001, z), Color(0xC0, 0xFF, 0x74));
    EXPECT_EQ(ZoneColor(3, z), Color(0xFF, 0xFF, 0x90));
    EXPECT_EQ(ZoneColor(4, z), Color(0xFF, 0xC4, 0x90));
    EXPECT_EQ(ZoneColor(4.01, z), Color(0xFF, 0x98, 0xA0));
}

// Limits must stay strictly increasing. A new limit pushes each following limit it reaches or
// passes to one more than its predecessor: 2.5 in {1, 2, 3, 4} gives 3.5, 4.5 and 5.5. In {1, 2,
// 5, 6} the push stops at 5, which already lies above 3.5. Lower limits are not moved; a value not
// above the one below is refused.
TEST(DiffChartMapTest, EditingALimitPushesTheLimitsItReaches)
{
    constexpr double kInf = std::numeric_limits<double>::infinity();
    struct Case {
        std::array<double, 4> before;
        int k;
        double v;
        std::array<double, 4> after;
        const char* message;
    };
    const Case cases[] = {
        {{1, 2, 3, 4}, 0, 2.5, {2.5, 3.5, 4.5, 5.5}, ""},
        {{1, 2, 3, 4}, 0, 2, {2, 3, 4, 5}, ""},
        {{1, 2, 5, 6}, 0, 2.5, {2.5, 3.5, 5, 6}, ""},
        {{1, 2, 3, 4}, 1, 3.5, {1, 3.5, 4.5, 5.5}, ""},
        {{1, 2, 3, 4}, 3, 100, {1, 2, 3, 100}, ""},
        {{1, 2, 3, 4}, 1, 2, {1, 2, 3, 4}, ""},
        {{1, 2, 3, 4}, 2, 1.5, {1, 2, 3, 4}, "The difference zone value must be greater than 2.00"},
        {{1, 2, 3, 4}, 1, 1, {1, 2, 3, 4}, "The difference zone value must be greater than 1.00"},
        {{1, 2, 3, 4}, 0, 0, {1, 2, 3, 4}, "The difference zone value must be greater than 0."},
        {{1, 2, 3, 4}, 0, -1, {1, 2, 3, 4}, "The difference zone value must be greater than 0."},
        // A typed 1e400: an infinite limit, and above it limits pushed to infinity too.
        {{1, 2, 3, 4}, 0, kInf, {1, 2, 3, 4}, "The difference zone value must be greater than 0."},
        {{1, 2, 3, 4}, 2, kInf, {1, 2, 3, 4}, "The difference zone value must be greater than 2.00"},
        {{1, 2, 3, 4}, 3, kInf, {1, 2, 3, 4}, "The difference zone value must be greater than 3.00"},
        {{1, 2, 3, 4}, 1, -kInf, {1, 2, 3, 4}, "The difference zone value must be greater than 1.00"},
    };
    for (const Case& c : cases) {
        std::array<double, 4> z = c.before;
        std::string message;
        // Success and an empty message must go together, so the expected result is derived from
        // the message column.
        EXPECT_EQ(EditZoneLimit(z, c.k, c.v, message), std::string(c.message).empty()) << c.k << " " << c.v;
        // After a refusal the limits must equal the ones before the edit, with no partial push
        // left behind.
        EXPECT_EQ(z, c.after) << c.k << " " << c.v;
        EXPECT_EQ(message, c.message);
    }
}

} // namespace DiffChartMapTests
