/*
 * Checks the logic behind measuring a monitor chart, without a window or an instrument. Chart
 * texts built by the helpers go through ChartFile::Read into LoadPatches, which makes the patch
 * table. The other tests call the step sequence, the settling time, the choice of instrument and
 * the patch pointer directly with plain values.
 */
#include "charts/MonitorChartRun.h"

#include <gtest/gtest.h>

// A namespace of its own: in a batch of files the using reaches no other.
namespace MonitorChartRunTests {
using namespace MonitorChartRun;

namespace {

ChartFile::ChartData ReadMonitor(const std::string& text)
{
    ChartFile::ChartData data;
    EXPECT_EQ(ChartFile::Read(text, ChartFile::ChartType::EmissiveMonitor, data), ChartFile::ReadStatus::Ok);
    return data;
}

std::string MonitorFile(const std::string& sets, const std::string& rows)
{
    // The count is passed as text, so that entries such as "24.9" and "-4" reach the reader as
    // written.
    return "VANTOREL 5 CHART\nCHART_TYPE\t\"EMISSIVE_MONITOR\"\nCHART_NAME\t\"Mon\"\nNUMBER_OF_SETS\t" + sets +
           "\nBEGIN_DATA_FORMAT\nID\tR\tG\tB\nEND_DATA_FORMAT\nBEGIN_DATA\n" + rows + "END_DATA\n";
}

std::string Rows(int n)
{
    std::string rows;
    for (int i = 0; i < n; ++i)
        rows += "\"P" + std::to_string(i) + "\"\t1\t2\t3\n";
    return rows;
}

} // namespace

TEST(MonitorChartRun, PassTakesEachPatchItsReadingsInOrder)
{
    // Three patches with two readings each make six steps, and BeginsPatch is set on the first
    // step of each patch.
    Pass pass(3, 2);
    std::vector<int64_t> patches;
    std::vector<bool> begins;
    for (Step s; pass.Next(s);) {
        patches.push_back(s.Patch);
        begins.push_back(s.BeginsPatch);
    }
    EXPECT_EQ(patches, (std::vector<int64_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(begins, (std::vector<bool>{true, false, true, false, true, false}));

    Step s;
    EXPECT_FALSE(Pass(0, 2).Next(s));
    Pass stopped(5, 1);
    ASSERT_TRUE(stopped.Next(s));
    // Four patches are still to come, but after Stop no further step is given.
    stopped.Stop();
    EXPECT_FALSE(stopped.Next(s));
}

TEST(MonitorChartRun, SettleTicksAreCutAndCapped)
{
    // One unit is 60 ticks, the product is cut, and the limit is 600. 4.1 gives 245 and not 246,
    // because 4.1 * 60 falls just short of 246 in floating point. 1e300 fits no int64_t, so the
    // limit must apply before the conversion.
    const std::vector<std::pair<const char*, int64_t>> cases = {
        {"1", 60}, {"2.5", 150}, {"0.01", 0}, {"4.1", 245}, {"8.2", 491}, {"abc", 0}, {"", 0}, {"-3", 0},
        {"10", 600}, {"3600", 600}, {"1e300", 600}};
    for (const auto& [text, ticks] : cases)
        EXPECT_EQ(SettleTicks(text), ticks) << text;
}

TEST(MonitorChartRun, InstrumentChoosesItsAcquisition)
{
    // Upper and lower case count the same, and i1Pro3 must not be taken for i1Pro, with which it
    // begins. "PR" counts only at the start, so "XPR" finds nothing.
    EXPECT_EQ(ForInstrument("i1Pro"), MonitorInstrument::I1Pro);
    EXPECT_EQ(ForInstrument("I1PRO"), MonitorInstrument::I1Pro);
    EXPECT_EQ(ForInstrument("i1Pro3(LA)"), MonitorInstrument::I1Pro3);
    EXPECT_EQ(ForInstrument("i1Pro3(sa)"), MonitorInstrument::I1Pro3);
    EXPECT_EQ(ForInstrument("PR-655"), MonitorInstrument::PRxxx);
    EXPECT_EQ(ForInstrument("pr730"), MonitorInstrument::PRxxx);
    EXPECT_EQ(ForInstrument("XPR"), MonitorInstrument::None);
    EXPECT_EQ(ForInstrument("Spectrolino"), MonitorInstrument::Spectrolino);
    EXPECT_EQ(ForInstrument("MYIRO-1"), MonitorInstrument::None);
    EXPECT_EQ(ForInstrument(""), MonitorInstrument::None);
}

TEST(MonitorChartRun, LoadingCutsCountAndValues)
{
    PatchTable t = LoadPatches(ReadMonitor(MonitorFile("24.9", Rows(30))));
    EXPECT_EQ(t.ChartNPatches, 24);
    EXPECT_EQ(t.ChartId.size(), 24u);

    // Channel values are cut towards zero and not held to 0 to 255: 12.7 gives 12 and -3 stays.
    // Text that is no number gives 0.
    t = LoadPatches(ReadMonitor(MonitorFile("1", "\"A1\"\t12.7\t-3\tx\n")));
    ASSERT_EQ(t.ChartNPatches, 1);
    EXPECT_EQ(t.ChartId[0], "A1");
    EXPECT_EQ(t.ChartR[0], 12);
    EXPECT_EQ(t.ChartG[0], -3);
    EXPECT_EQ(t.ChartB[0], 0);
}

TEST(MonitorChartRun, TableFollowsTheRowsRead)
{
    // A count beyond the rows leaves no invented patch; none or a negative count stores nothing.
    EXPECT_EQ(LoadPatches(ReadMonitor(MonitorFile("10", Rows(3)))).ChartNPatches, 3);
    EXPECT_EQ(LoadPatches(ReadMonitor(MonitorFile("-4", Rows(3)))).ChartNPatches, 0);
    const PatchTable t = LoadPatches(ReadMonitor(MonitorFile("0", Rows(3))));
    EXPECT_EQ(t.ChartNPatches, 0);
    EXPECT_TRUE(t.ChartId.empty() && t.ChartR.empty() && t.ChartG.empty() && t.ChartB.empty());
}

TEST(MonitorChartRun, PatchPointerWrapsAndRestartsBeyondTheChart)
{
    // The pointer is made valid before it moves: 23 in a chart of 10 becomes 0, then 1. From the
    // last patch it returns to 0, and an empty chart gives 0.
    EXPECT_EQ(NextPatch(0, 2), 1);
    EXPECT_EQ(NextPatch(1, 2), 0);
    EXPECT_EQ(NextPatch(23, 10), 1); // a shorter chart loaded since: patch 0 was measured
    EXPECT_EQ(ValidPatch(23, 10), 0);
    EXPECT_EQ(ValidPatch(4, 10), 4);
    EXPECT_EQ(NextPatch(0, 0), 0);
}

} // namespace MonitorChartRunTests
