/*
 * Checks the way from chart text to measured patches. The helpers build a small chart text and
 * parse it with ChartFile::Read; ChartRun::LoadChart then turns the result into arrays with one
 * entry per patch and a pointer to the current one. The reading tests follow the cycle
 * BeginReading, CountReading and CompletePatch, with ClearReadings as the way out, and look at the
 * record and sums the steps share. The last tests cover the typed count and date rules of
 * MeasureRules, which need no chart.
 */
#include "charts/ChartMap.h"
#include "charts/ChartRun.h"
#include "common/NumberFormat.h"
#include "measure/MeasureRules.h"
#include "specimen/Specimen.h"

#include <gtest/gtest.h>

using ChartFile::ChartType;

namespace {

// A parse failure is recorded with EXPECT, so the test goes on with whatever the chart holds by
// then.
ChartFile::ChartData Read(const std::string& text, ChartType type = ChartType::Reflective)
{
    ChartFile::ChartData chart;
    EXPECT_EQ(ChartFile::Read(text, type, chart), ChartFile::ReadStatus::Ok);
    return chart;
}

// A reflective chart 300 wide and 200 high with the given count line and rows.
std::string Reflective(const std::string& sets, const std::string& rows)
{
    // `sets` is a whole line with its own line end, or empty to leave the count out; BEGIN_DATA
    // must start a line of its own.
    return "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_NAME\t\"C\"\nCHART_WIDTH\t300\nCHART_HEIGHT\t200\n#\n" +
           sets + "BEGIN_DATA\n" + rows + "END_DATA\n";
}

// After name and surface come left, top, width and height. The lefts 10, 40 and 70 tell the rows
// apart, and at a width of 30 the patches touch without overlapping.
const std::string kThreeRows = "\"A1\"\t\"matte\"\t10\t20\t30\t40\n"
                               "\"A2\"\t\"gloss\"\t40\t20\t30\t40\n"
                               "\"A3\"\t\"satin\"\t70\t20\t30\t40\n";

} // namespace

TEST(ChartRunLoading, PatchesFollowTheRowsStored)
{
    struct Case {
        const char* what;
        std::string text;
        int64_t patches;
    };
    // The smaller of the count, cut to a whole number, and the rows present decides: 2.9 takes two
    // of three rows, while 5 finds only three.
    const Case cases[] = {
        {"three rows", Reflective("NUMBER_OF_SETS\t3\n", kThreeRows), 3},
        {"a count of 2.9 takes two", Reflective("NUMBER_OF_SETS\t2.9\n", kThreeRows), 2},
        {"END_DATA ends a short data block", Reflective("NUMBER_OF_SETS\t5\n", kThreeRows), 3},
        {"a keyword in lower case", Reflective("number_of_sets\t3\n", kThreeRows), 3},
        {"no count stores no patch", Reflective("", kThreeRows), 0},
        {"a count of 0 stores no patch", Reflective("NUMBER_OF_SETS\t0\n", kThreeRows), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh run for each case, because a reload keeps some values of the chart before it.
        ChartRun run;
        EXPECT_EQ(run.LoadChart(Read(c.text), ChartType::Reflective), c.patches);
        // The seven arrays are read with the same patch index, so they must have the same length.
        for (auto size : {run.pid.size(), run.psurface.size(), run.pleft.size(), run.ptop.size(),
                          run.pwidth.size(), run.pheight.size(), run.prgb.size()})
            EXPECT_EQ(size, static_cast<std::size_t>(c.patches));
        // With no patch there is no name to show, and the instruction is empty rather than a bare
        // "Measure patch: ".
        if (c.patches == 0) {
            EXPECT_EQ(run.Instruction(), "");
            EXPECT_EQ(run.curpatchname, "");
        }
    }
}

TEST(ChartRunLoading, FirstPatchCurrentAndEveryPatchWhite)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t3\n", kThreeRows)), ChartType::Reflective);
    EXPECT_EQ(run.chartxmax, 300);
    EXPECT_EQ(run.chartymax, 200);
    EXPECT_EQ(run.pindex, 0);
    EXPECT_EQ(run.curpindex, 0);
    EXPECT_EQ(run.curpatchname, "A1");
    EXPECT_EQ(run.Instruction(), "Measure patch: A1");
    EXPECT_EQ(run.CurrentSurface(), "matte");
    // Left is the first number of row A2 and height the fourth of row A3, so a shifted row or
    // column would show.
    EXPECT_EQ(run.pleft[1], 40);
    EXPECT_EQ(run.pheight[2], 40);
    for (const Color& c : run.prgb)
        EXPECT_EQ(c, Color(255, 255, 255));
}

TEST(ChartRunLoading, TransmissiveRowsHaveNoSurface)
{
    // The rows have five fields instead of six, and the numbers 1 to 4 all differ, so two swapped
    // columns cannot pass unnoticed.
    const std::string text = "Vantorel 5 Chart\nCHART_TYPE\t\"transmissive\"\nCHART_WIDTH\t10\nCHART_HEIGHT\t5\n"
                             "NUMBER_OF_SETS\t1\nBEGIN_DATA\n\"T1\"\t1\t2\t3\t4\nEND_DATA\n";
    ChartRun run;
    ASSERT_EQ(run.LoadChart(Read(text, ChartType::Transmissive), ChartType::Transmissive), 1);
    EXPECT_EQ(run.pid[0], "T1");
    // The surface array still gets an entry, an empty one, which keeps it in step with the others.
    EXPECT_EQ(run.psurface[0], "");
    EXPECT_EQ(run.pleft[0], 1);
    EXPECT_EQ(run.ptop[0], 2);
    EXPECT_EQ(run.pwidth[0], 3);
    EXPECT_EQ(run.pheight[0], 4);
}

TEST(ChartRunLoading, ASecondSmallerChartReplacesTheFirst)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t3\n", kThreeRows)), ChartType::Reflective);
    // The pointer stands on the third patch and the first is coloured, so the reload has to reset
    // both: index 2 does not exist in the one-patch chart.
    run.SetPatchPointer(2);
    run.prgb[0] = Color(1, 2, 3);
    // A name line with a blank for its TAB is no keyword; width and height are missing.
    const std::string second = "Vantorel 5 Chart\nCHART_TYPE\t\"Reflective\"\nCHART_NAME \"B\"\n"
                               "NUMBER_OF_SETS\t1\nBEGIN_DATA\n\"B1\"\t\"s\"\t0\t0\t5\t5\nEND_DATA\n";
    const ChartFile::ChartData chart = Read(second);
    EXPECT_FALSE(chart.Name.has_value());
    EXPECT_EQ(run.LoadChart(chart, ChartType::Reflective), 1);
    EXPECT_EQ(run.pid.size(), 1u);
    EXPECT_EQ(run.prgb[0], Color(255, 255, 255));
    EXPECT_EQ(run.curpatchname, "B1");
    EXPECT_EQ(run.chartxmax, 300); // kept from the first chart
    // The same run is laid out twice; the second result must still have one patch, none added by
    // the repeat.
    ChartMap::Layout(run, 480, 480);
    EXPECT_EQ(ChartMap::Layout(run, 480, 480).Patches.size(), 1u);
}

TEST(ChartRunPointer, PastTheChartNamesRunUntitledWithTheLastSurface)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t3\n", kThreeRows)), ChartType::Reflective);
    // Three patches have the indices 0 to 2, so 3 is the first position past the chart. The number
    // in the name is the pointer less the patch count: 3 - 3 = 0, then 4 - 3 = 1 after advancing.
    // curpindex stays on the last patch, which supplies the surface.
    run.SetPatchPointer(3);
    EXPECT_EQ(run.curpatchname, "Untitled-0");
    EXPECT_EQ(run.curpindex, 2);
    EXPECT_EQ(run.CurrentSurface(), "satin");
    run.AdvancePatchPointer();
    EXPECT_EQ(run.curpatchname, "Untitled-1");
    EXPECT_EQ(run.Instruction(), "Measure patch: Untitled-1");
}

TEST(ChartRunReadings, ThreeReadingsGatherIntoOneRecordAndComplete)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t3\n", kThreeRows)), ChartType::Reflective);
    run.nsamples = 3;
    run.ClearReadings();
    EXPECT_EQ(run.ClearedLabel(), "Measuring 1 of 3");
    run.sumx[5] = 7; // left over from an earlier patch

    // The address is kept to show that all three readings go into one record.
    Specimen* first = &run.BeginReading();
    // The first reading of a patch clears the sums; the later ones must keep them, as the value 1
    // set below shows.
    EXPECT_EQ(run.sumx[5], 0);
    // CountReading gives true only for the reading that fills the patch: false, false, true with
    // three samples.
    EXPECT_FALSE(run.CountReading());
    EXPECT_EQ(run.NextReadingLabel(), "Measure 2 of 3");
    // Picking another patch in the middle moves only the pointer.
    run.SetPatchPointer(1);
    run.sumx[5] = 1;
    EXPECT_EQ(&run.BeginReading(), first);
    EXPECT_EQ(run.sumx[5], 1);
    EXPECT_FALSE(run.CountReading());
    EXPECT_EQ(&run.BeginReading(), first);
    EXPECT_TRUE(run.CountReading());

    // The finished record is handed over, and `done` keeps it alive for the write through `first`
    // below. The colour goes to patch 1, where the pointer stands now, not to patch 0, where the
    // readings began; then the pointer moves on to A3.
    const std::shared_ptr<Specimen> done = run.CompletePatch(Color(10, 20, 30));
    EXPECT_EQ(done.get(), first);
    EXPECT_EQ(run.prgb[1], Color(10, 20, 30));
    EXPECT_EQ(run.prgb[0], Color(255, 255, 255));
    EXPECT_EQ(run.cursample, 1);
    EXPECT_EQ(run.curpatchname, "A3");
    // The mark on the finished record must not turn up in the next one, which proves that a new
    // record was begun.
    first->Id1 = "done";
    EXPECT_EQ(run.BeginReading().Id1, "");
}

TEST(ChartRunReadings, StopAfterTwoOfThreeLosesThemAndKeepsThePatch)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t3\n", kThreeRows)), ChartType::Reflective);
    run.nsamples = 3;
    run.ClearReadings();
    // The name marks the unfinished record, so that its reuse after the stop would be seen.
    run.BeginReading().Id1 = "two readings";
    run.CountReading();
    run.BeginReading();
    run.CountReading();
    run.sumx2[400] = 3;
    // Clearing in mid-patch drops the record, the sums and the count but leaves the pointer, so
    // the same patch is measured again from its first reading.
    run.ClearReadings();
    EXPECT_EQ(run.cursample, 1);
    EXPECT_EQ(run.sumx2[400], 0);
    EXPECT_EQ(run.PatchRecord, nullptr);
    EXPECT_EQ(run.pindex, 0);
    EXPECT_TRUE(run.BeginsPatch());
    EXPECT_EQ(run.BeginReading().Id1, "");
}

TEST(ChartRunReadings, PastTheChartNoPatchIsColoured)
{
    ChartRun run;
    run.LoadChart(Read(Reflective("NUMBER_OF_SETS\t1\n", kThreeRows)), ChartType::Reflective);
    run.nsamples = 1;
    run.ClearReadings();
    // The only patch has index 0, so the pointer is now past the chart. The colour must be dropped
    // and not land on the last patch, yet the pointer still advances, from Untitled-0 to
    // Untitled-1.
    run.SetPatchPointer(1);
    run.BeginReading();
    ASSERT_TRUE(run.CountReading());
    run.CompletePatch(Color(1, 1, 1));
    EXPECT_EQ(run.prgb[0], Color(255, 255, 255));
    EXPECT_EQ(run.curpatchname, "Untitled-1");
}

// The chart windows' count and date fields follow the specimen windows' rules.
TEST(ChartFields, TypedAndSteppedCounts)
{
    // The separator is shared by the whole process. Only EXPECT is used below, so the line
    // restoring it is reached even when a check fails.
    const char saved = DecimalSeparator();
    SetDecimalSeparator('.');
    // Text that is no number and values below 1 give 1, and fractions are cut. A typed count has
    // no limit at 99, unlike one stepped up.
    const std::pair<const char*, int64_t> typed[] = {{"abc", 1}, {"0", 1}, {"-4", 1}, {"", 1}, {"2.9", 2}, {"150", 150}};
    for (const auto& [text, n] : typed)
        EXPECT_EQ(MeasureRules::RepeatCount(text), n) << text;
    // Only the step up is capped: 150 goes up to 99 but down to 149. The twenty-digit texts do not
    // fit an int64_t and must end at the limits instead of wrapping round.
    const std::tuple<const char*, int64_t, const char*> steps[] = {
        {"99", +1, "99"}, {"150", +1, "99"}, {"150", -1, "149"}, {"1", -1, "1"}, {"5", +1, "6"}, {"5", -1, "4"},
        {"99999999999999999999", +1, "99"}, {"-99999999999999999999", -1, "1"}};
    for (const auto& [text, step, result] : steps)
        EXPECT_EQ(step > 0 ? MeasureRules::CountAfterUp(text) : MeasureRules::CountAfterDown(text), result)
            << text << " " << step;
    SetDecimalSeparator(saved);
}

TEST(ChartFields, AcceptedAndRejectedDates)
{
    // Without hyphens the length decides: four digits are a year, six add the month, eight the
    // day. A month of 00 leaves only the year, and a day of 00 leaves year and month. The day is
    // held to 31 whatever the month, and a fourth part is ignored.
    const std::pair<const char*, const char*> accepted[] = {
        {"2020", "2020"},           {"202005", "2020-05"},       {"2020-5", "2020-05"},
        {"2020-05", "2020-05"},     {"20200503", "2020-05-03"},  {"2020-5-3", "2020-05-03"},
        {"2020-05-3", "2020-05-03"}, {"2020-5-03", "2020-05-03"}, {"1001", "1001"},
        {"2999", "2999"},           {"2020-00-15", "2020"},      {"2020-05-00", "2020-05"},
        {"2021-02-31", "2021-02-31"}, {"2020-5-3-9", "2020-05-03"}};
    for (const auto& [typed, result] : accepted) {
        // A refusal becomes the word "refused", so a failure shows it beside the expected date.
        EXPECT_EQ(MeasureRules::NormaliseProductionDate(typed).value_or("refused"), result) << typed;
    }
    // 1000 and 3000 lie just outside the years taken, 13 and 32 just outside month and day; five
    // or seven bare digits cannot be split into parts.
    const char* rejected[] = {"",      "1000",    "3000",    "2020-13-01", "2020-05-32", "2020/05/03",
                              "20-5-2020", "20205", "2020050", "yyyy-mm-dd", "2020-05-03 10:15"};
    for (const char* typed : rejected) {
        EXPECT_FALSE(MeasureRules::NormaliseProductionDate(typed)) << typed;
    }
}
