/*
 * Checks the rules of the measuring windows as plain functions, with no window or instrument: text
 * fields or an instrument name with its settings go in, and a text, number, code or plan of action
 * comes out. Naming, counting and date rules come first, then the dispatch rules, which choose
 * what a timer tick, a Measure press, Start, Stop and opening do for an instrument. Most tests
 * walk a table of cases and print the inputs of a failing row. The fixture sets the decimal
 * separator, the one piece of shared state they set up.
 */
#include "measure/MeasureRules.h"

#include "common/NumberFormat.h"
#include "measure/Series.h"

#include <gtest/gtest.h>

#include <limits>

// A namespace of its own: in a batch of files the using reaches no other.
namespace MeasureRulesTests {
using namespace MeasureRules;

namespace {

// The ends of the int64_t range, where the saturation test expects results to stop instead of
// wrapping.
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

class MeasureRulesTest : public ::testing::Test {
protected:
    // Inputs such as "2.7" and "0.5" are written with a point, so the separator is set before each
    // test instead of relying on what ran earlier.
    void SetUp() override { SetDecimalSeparator('.'); }
};

} // namespace

TEST_F(MeasureRulesTest, ExampleJoinsPrefixSeparatorAndPaddedValue)
{
    // Apart from the expected example, the members are texts as typed or chosen. The combo entry
    // goes through SeparatorFor first, which turns "space" and "none" into " " and "" in either
    // case and passes other entries on as they are.
    struct Case {
        const char* prefix;
        const char* combo;
        const char* value;
        const char* digits;
        const char* example;
    };
    // Digits is a minimum width that leaves the sign out: "-5" at 3 digits becomes "-005", and the
    // "-" separator before it gives "Untitled--005". Text that is no number counts as 0.
    const Case cases[] = {
        {"Untitled", "_", "7", "3", "Untitled_007"},
        {"Untitled", "space", "7", "3", "Untitled 007"},
        {"Untitled", "SPACE", "7", "3", "Untitled 007"},
        {"Untitled", "none", "7", "3", "Untitled007"},
        {"Untitled", "NONE", "7", "3", "Untitled007"},
        {"Untitled", ".", "7", "3", "Untitled.007"},
        {"Untitled", "--", "7", "3", "Untitled--007"},
        {"Untitled", "-", "123", "2", "Untitled-123"}, // never shortened
        {"Untitled", "-", "abc", "1", "Untitled-0"},
        {"", "none", "0", "5", "00000"},
        {"Untitled", "-", "-5", "3", "Untitled--005"},
        {"Untitled", "-", "2.6", "1", "Untitled-3"}, // the example rounds, the counter cuts
    };
    for (const Case& c : cases) {
        const auto example = NamingExample(c.prefix, SeparatorFor(c.combo), c.value, c.digits);
        // An assertion that ends the test, because the next line dereferences the optional.
        ASSERT_TRUE(example) << c.example;
        EXPECT_EQ(*example, c.example);
    }
    // Digits outside 1 to 5 leave the example as it was.
    EXPECT_FALSE(NamingExample("Untitled", "-", "7", "6"));
    // An empty digits text is refused too; there is no default width to fall back on.
    EXPECT_FALSE(NamingExample("Untitled", "-", "7", ""));
}

TEST_F(MeasureRulesTest, ValueAndIncrementReadAsWholeNumbers)
{
    // The fraction is cut toward zero, so -2.9 gives -2 where rounding down would give -3.
    EXPECT_EQ(WholeNumber("2.7"), 2);
    EXPECT_EQ(WholeNumber("-2.9"), -2);
    EXPECT_EQ(WholeNumber("letters"), 0);

    struct Case {
        int64_t from;
        const char* increment;
        int64_t to;
    };
    // The increment is added with its fraction and the sum is cut afterwards: 3 + -0.5 = 2.5 gives
    // 2, while cutting the increment first would leave 3. In the same way -1 + 0.5 = -0.5 gives 0.
    // An increment that is no number adds nothing.
    const Case cases[] = {
        {10, "5", 15}, {3, "-1", 2},  {4, "0", 4},   {2, "1", 3},      {2, "0.5", 2},
        {-3, "0.5", -2}, {3, "-0.5", 2}, {0, "x", 0}, {-1, "0.5", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NextIdNum(c.from, c.increment), c.to) << c.from << " + " << c.increment;
}

TEST_F(MeasureRulesTest, ValuesBeyondInt64AreHeldToItsRange)
{
    // Converting a double outside the int64_t range is undefined in C++, so the limit has to be
    // applied before the conversion.
    EXPECT_EQ(WholeNumber("1e30"), kMax);
    EXPECT_EQ(WholeNumber("-1e30"), kMin);
    EXPECT_EQ(NextIdNum(kMax, "1"), kMax);
    EXPECT_EQ(NextIdNum(kMin, "-1"), kMin);
    // Reaches the bound exactly, whereas the two sums before it would step past it.
    EXPECT_EQ(NextIdNum(kMax - 1, "1"), kMax);
    EXPECT_EQ(NextIdNum(5, "1e30"), kMax);
    EXPECT_EQ(NextIdNum(-5, "-1e30"), kMin);
}

TEST_F(MeasureRulesTest, RepeatCountAndArrows)
{
    // A count is at least 1, whether the field is zero, empty, negative or no number. There is no
    // upper limit here: 150 stays 150.
    EXPECT_EQ(RepeatCount("0"), 1);
    EXPECT_EQ(RepeatCount(""), 1);
    EXPECT_EQ(RepeatCount("abc"), 1);
    EXPECT_EQ(RepeatCount("-4"), 1);
    EXPECT_EQ(RepeatCount("2.9"), 2);
    EXPECT_EQ(RepeatCount("150"), 150);

    // The limit of 99 belongs to the up arrow alone. From a typed 150, up falls back to 99 while
    // down steps to 149; down stops at 1.
    EXPECT_EQ(CountAfterUp("150"), "99");
    EXPECT_EQ(CountAfterDown("150"), "149");
    EXPECT_EQ(CountAfterUp("99"), "99");
    EXPECT_EQ(CountAfterDown("1"), "1");
    EXPECT_EQ(CountAfterUp("3"), "4");
    EXPECT_EQ(CountAfterDown("3"), "2");
    // Taking 1 from the smallest int64_t would overflow, so the count must be raised to 1 without
    // that subtraction.
    EXPECT_EQ(CountAfterDown("-9223372036854775808"), "1");

    EXPECT_EQ(MeasureProgress(2, 3), "Measure 2 of 3");
    EXPECT_EQ(ClearedProgress(3), "Measuring 1 of 3");
}

TEST_F(MeasureRulesTest, ProductionDatesAcceptedAndNormalised)
{
    // Pairs of typed and stored text. A zero month drops the day with it, so "2024-00-15" keeps
    // just "2024", and a zero day leaves year and month. The day is held to 31 whatever the month,
    // which is why "2024-02-31" passes.
    const std::pair<const char*, const char*> accepted[] = {
        {"2024", "2024"},           {"202403", "2024-03"},       {"2024-3", "2024-03"},
        {"2024-03", "2024-03"},     {"20240315", "2024-03-15"},  {"2024-3-15", "2024-03-15"},
        {"2024-3-5", "2024-03-05"}, {"2024-03-15", "2024-03-15"}, {"2024-00-15", "2024"},
        {"2024-03-00", "2024-03"},  {"2024-02-31", "2024-02-31"},
    };
    for (const auto& [typed, stored] : accepted) {
        const auto date = NormaliseProductionDate(typed);
        ASSERT_TRUE(date) << typed;
        EXPECT_EQ(*date, stored);
    }
    // Years 1000 and 3000 are both refused, and so is anything after the day, even one space. The
    // placeholder is no date either; IsDatePlaceholder recognises it separately, in either case.
    for (const char* refused : {"", "1000", "3000", "2024-13", "2024-03-32", "2024/03/15", "24-03-15", "2024-",
                                "2024-03-15 ", "2024-03-15T10", "YYYY-MM-DD"})
        EXPECT_FALSE(NormaliseProductionDate(refused)) << refused;

    EXPECT_TRUE(IsDatePlaceholder("YYYY-MM-DD"));
    EXPECT_TRUE(IsDatePlaceholder("yyyy-mm-dd"));
    EXPECT_FALSE(IsDatePlaceholder(""));
}

TEST_F(MeasureRulesTest, XthTriggerCodesByGeometryAndAperture)
{
    struct Case {
        const char* geometry;
        const char* aperture;
        int64_t code;
    };
    // The code for both readings is the sum of the single ones: 2 + 1 = 3 at 5 mm and 4 + 8 = 12
    // at 10 mm. An aperture or geometry outside the table gives 0, and letter case does not
    // matter.
    const Case cases[] = {
        {"Sphere-SCI", "5 mm", 2},      {"Sphere-SCI", "10 mm", 4},      {"Sphere-SCE", "5 mm", 1},
        {"Sphere-SCE", "10 mm", 8},     {"Sphere-SCI+SCE", "5 mm", 3},   {"Sphere-SCI+SCE", "10 mm", 12},
        {"Sphere-SCI", "4 mm", 0},      {"45/0", "10 mm", 0},            {"sphere-sci+sce", "10 MM", 12},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XthTriggerCode(c.geometry, c.aperture), c.code) << c.geometry << " " << c.aperture;
    // Reading 0 belongs to SCI and 1 to SCE, with SCI first when both are taken. The vectors stand
    // in parentheses because the macro would split its arguments at a comma inside braces.
    EXPECT_EQ(XthReadings("Sphere-SCI"), (std::vector<int64_t>{0}));
    EXPECT_EQ(XthReadings("Sphere-SCE"), (std::vector<int64_t>{1}));
    EXPECT_EQ(XthReadings("Sphere-SCI+SCE"), (std::vector<int64_t>{0, 1}));
    EXPECT_TRUE(XthReadings("45/0").empty());
}

TEST_F(MeasureRulesTest, TickDispatchByInstrumentAndCondition)
{
    // The query is what a tick asks before it measures, the acquisition is the routine to run, and
    // set tells apart the eXact readings that share one routine.
    struct Case {
        const char* name;
        const char* illuminant;
        const char* filter;
        TickQuery query;
        AcquisitionRoutine acquisition;
        int64_t set;
    };
    // The M3 routine is for the i1Pro3(LA); the (SA) model takes its ordinary one. For the eXact
    // under A the filter picks set 0, 1 or 2, and an unknown filter gives no acquisition although
    // the query stays. Under D50 the filter leaves the set at 0.
    const Case cases[] = {
        {"i1Pro", "M0", "", TickQuery::I1Button, AcquisitionRoutine::I1, 0},
        {"i1Pro", "M0+M1+M2", "", TickQuery::I1Button, AcquisitionRoutine::I1_M0M1M2, 0},
        {"i1Pro3(LA)", "M3", "", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3_M3, 0},
        {"i1Pro3(LA)", "M0+M1+M2", "", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3_M0M1M2, 0},
        {"i1Pro3(LA)", "M1", "", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3, 0},
        {"i1Pro3(SA)", "M3", "", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3, 0},
        {"i1Pro3(SA)", "M0+M1+M2", "", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3_M0M1M2, 0},
        {"eXact", "A", "None", TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 0},
        {"eXact", "A", "UV-Cut", TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 1},
        {"eXact", "A", "Polarizer", TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 2},
        {"eXact", "A", "D65", TickQuery::EXactDataReady, AcquisitionRoutine::None, 0},
        {"eXact", "D50", "UV-Cut", TickQuery::EXactDataReady, AcquisitionRoutine::EXact, 0},
        {"eXact", "M0+M2+M3", "None", TickQuery::EXactDataReady, AcquisitionRoutine::EXact_M0M2M3, 0},
        {"eXact", "M1", "None", TickQuery::EXactDataReady, AcquisitionRoutine::None, 0},
        {"FD-7", "M0", "", TickQuery::Always, AcquisitionRoutine::FD7, 0},
        {"Spectrolino", "A", "", TickQuery::Always, AcquisitionRoutine::Spectrolino, 0},
        {"MYIRO-1", "M0+M1+M2", "", TickQuery::MyiroCompleted, AcquisitionRoutine::Generic_M0M1M2, 0},
        {"MYIRO-1", "M2", "", TickQuery::MyiroCompleted, AcquisitionRoutine::Generic, 0},
        {"ColorEye XTH", "D65", "", TickQuery::XthReply, AcquisitionRoutine::XTH, 0},
        {"PR-655", "", "", TickQuery::None, AcquisitionRoutine::None, 0},
        {"SpectroScan", "", "", TickQuery::None, AcquisitionRoutine::None, 0},
        {"SpectroScan T", "", "", TickQuery::None, AcquisitionRoutine::None, 0},
    };
    for (const Case& c : cases) {
        const TickPlan plan = ReflectiveTick(c.name, c.illuminant, c.filter);
        EXPECT_EQ(plan.query, c.query) << c.name << " " << c.illuminant << " " << c.filter;
        EXPECT_EQ(plan.acquisition, c.acquisition) << c.name << " " << c.illuminant << " " << c.filter;
        EXPECT_EQ(plan.set, c.set) << c.name << " " << c.illuminant << " " << c.filter;
    }
}

TEST_F(MeasureRulesTest, MeasureDispatchByInstrumentAndCondition)
{
    struct Case {
        const char* name;
        const char* illuminant;
        AcquisitionRoutine acquisition;
    };
    // A press differs from a tick in places: the PR instruments are measured here and not on
    // ticks, the eXact and FD-7 the other way round, and the Spectrolino uses its after-trigger
    // routine.
    const Case cases[] = {
        {"PR-655", "", AcquisitionRoutine::PRxxx},
        {"Photo Research", "", AcquisitionRoutine::PRxxx},
        {"i1Pro", "M2", AcquisitionRoutine::I1},
        {"i1Pro", "M0+M1+M2", AcquisitionRoutine::I1_M0M1M2},
        {"i1Pro3(SA)", "M3", AcquisitionRoutine::I1Pro3},
        {"i1Pro3(LA)", "M3", AcquisitionRoutine::I1Pro3_M3},
        {"i1Pro3(LA)", "M0+M1+M2", AcquisitionRoutine::I1Pro3_M0M1M2},
        {"Spectrolino", "", AcquisitionRoutine::SpectrolinoAfterTrigger},
        {"ColorEye XTH", "", AcquisitionRoutine::XTH},
        {"eXact", "A", AcquisitionRoutine::None},
        {"FD-7", "", AcquisitionRoutine::None},
        {"SpectroScan", "", AcquisitionRoutine::None},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReflectiveMeasure(c.name, c.illuminant), c.acquisition) << c.name << " " << c.illuminant;
}

TEST_F(MeasureRulesTest, StartStopAndOpeningByInstrument)
{
    // Start names the flush that drops held readings and what becomes of the Measure button.
    // Unchanged is a result of its own, distinct from Enable and Disable.
    EXPECT_EQ(ReflectiveStart("i1Pro").flush, Flush::I1);
    EXPECT_EQ(ReflectiveStart("i1Pro").measure, ButtonChange::Enable);
    EXPECT_EQ(ReflectiveStart("i1Pro3(SA)").flush, Flush::I1Pro3);
    EXPECT_EQ(ReflectiveStart("Spectrolino").flush, Flush::Spectrolino);
    EXPECT_TRUE(ReflectiveStart("ColorEye XTH").xthTrigger);
    EXPECT_EQ(ReflectiveStart("ColorEye XTH").measure, ButtonChange::Unchanged);
    EXPECT_EQ(ReflectiveStart("FD-7").measure, ButtonChange::Disable);
    EXPECT_EQ(ReflectiveStart("eXact").measure, ButtonChange::Unchanged);
    EXPECT_TRUE(ReflectiveStop("ColorEye XTH").xthReset);
    EXPECT_EQ(ReflectiveStop("ColorEye XTH").measure, ButtonChange::Disable);
    EXPECT_EQ(ReflectiveStop("MYIRO-1").measure, ButtonChange::Disable);
    EXPECT_EQ(ReflectiveStop("i1Pro").measure, ButtonChange::Enable);
    EXPECT_EQ(ReflectiveStop("Spectrolino").measure, ButtonChange::Enable);
    EXPECT_EQ(ReflectiveStop("SpectroScan").measure, ButtonChange::Unchanged);

    struct Case {
        const char* name;
        bool connected;
        bool start, measure, count;
    };
    // The PR instruments are measured by button, so they open with Measure enabled and Start
    // disabled, the reverse of the other connected ones. The XTH alone locks the count, and
    // without a connection the count stays editable.
    const Case cases[] = {
        {"i1Pro", false, false, false, true},
        {"ColorEye XTH", true, true, false, false},
        {"eXact", true, true, false, true},
        {"MYIRO-1", true, true, false, true}, // Measure waits for Start
        {"PR-670", true, false, true, true},
        {"Photo Research", true, false, true, true},
        {"Spectrolino", true, true, false, true},
        {"FD-7", true, true, false, true},
    };
    for (const Case& c : cases) {
        const OpenControls o = ReflectiveOpen(c.name, c.connected);
        EXPECT_EQ(o.startEnabled, c.start) << c.name;
        EXPECT_EQ(o.measureEnabled, c.measure) << c.name;
        EXPECT_EQ(o.countEnabled, c.count) << c.name;
    }
}

} // namespace MeasureRulesTests
