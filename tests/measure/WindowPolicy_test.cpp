/*
 * Checks, without building a window or connecting an instrument, the rules that say how each of
 * the three measuring windows treats an instrument name. OnMeasure picks the routine for a press
 * of Measure, while OnTick picks what the timer asks and what it then runs. Opening and
 * MeasureEnabledAfterStart settle the buttons, and StartDrain settles which held readings Start
 * throws away. PolicyOf and ProgressOf hold the remaining differences between the windows. One
 * name may be treated differently from window to window, so most cases pair a window kind with a
 * name.
 */
#include "measure/WindowPolicy.h"

#include <gtest/gtest.h>

// A namespace of its own: in a batch of files the using reaches no other.
namespace WindowPolicyTests {
using namespace WindowPolicy;
using MeasureRules::AcquisitionRoutine;
using MeasureRules::TickQuery;

namespace {

constexpr auto kTrans = MeasureWindowKind::Transmissive;
constexpr auto kLight = MeasureWindowKind::Light;
constexpr auto kMon = MeasureWindowKind::Monitor;

TEST(WindowPolicy, MeasurePressRunsTheAcquisitionOfEachWindow)
{
    // The window matters as much as the name: a press reads a Spectrolino in the transmissive and
    // monitor windows, but runs nothing in the light window. An instrument without a routine, and
    // even an empty name, must give None.
    const struct {
        MeasureWindowKind kind;
        const char* name;
        AcquisitionRoutine acquisition;
    } cases[] = {
        {kTrans, "i1Pro", AcquisitionRoutine::I1},
        {kTrans, "i1Pro3(LA)", AcquisitionRoutine::I1Pro3},
        {kTrans, "i1Pro3(SA)", AcquisitionRoutine::I1Pro3},
        {kTrans, "PR-655", AcquisitionRoutine::PRxxx},
        {kTrans, "Photo Research", AcquisitionRoutine::PRxxx},
        {kTrans, "Spectrolino", AcquisitionRoutine::SpectrolinoAfterTrigger},
        {kTrans, "MYIRO-1", AcquisitionRoutine::None},
        {kTrans, "FD-7", AcquisitionRoutine::None},
        {kTrans, "SpectroScan T", AcquisitionRoutine::None},
        {kLight, "i1Pro", AcquisitionRoutine::I1},
        {kLight, "PR-730", AcquisitionRoutine::PRxxx},
        {kLight, "Spectrolino", AcquisitionRoutine::None},
        {kLight, "FD-7", AcquisitionRoutine::None},
        {kMon, "i1Pro3(SA)", AcquisitionRoutine::I1Pro3},
        {kMon, "Spectrolino", AcquisitionRoutine::SpectrolinoAfterTrigger},
        {kMon, "ColorEye XTH", AcquisitionRoutine::None},
        {kMon, "SpectroScan", AcquisitionRoutine::None},
        {kMon, "", AcquisitionRoutine::None},
    };
    // The kind is streamed as a number so that a failure tells which window's row it was, since
    // most names occur in several rows.
    for (const auto& c : cases)
        EXPECT_EQ(OnMeasure(c.kind, c.name), c.acquisition) << static_cast<int>(c.kind) << ' ' << c.name;
}

TEST(WindowPolicy, TickPollsByTheNameUnchanged)
{
    // The query is what a tick asks first, and the acquisition is what runs when the answer is
    // yes; Always runs it without asking. A Spectrolino gets the plain routine here, but the one
    // that waits for the trigger on a press. MYIRO-1 is the reverse of the Photo Research names:
    // the tick reads it and a press does not.
    const struct {
        MeasureWindowKind kind;
        const char* name;
        TickQuery query;
        AcquisitionRoutine acquisition;
    } cases[] = {
        {kTrans, "i1Pro", TickQuery::I1Button, AcquisitionRoutine::I1},
        {kTrans, "i1Pro3(LA)", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3},
        {kTrans, "Spectrolino", TickQuery::Always, AcquisitionRoutine::Spectrolino},
        {kTrans, "MYIRO-1", TickQuery::MyiroCompleted, AcquisitionRoutine::Generic},
        {kTrans, "PR-655", TickQuery::None, AcquisitionRoutine::None},
        {kTrans, "Photo Research", TickQuery::None, AcquisitionRoutine::None},
        {kTrans, "FD-7", TickQuery::None, AcquisitionRoutine::None},
        {kLight, "FD-7", TickQuery::Always, AcquisitionRoutine::FD7},
        {kLight, "Spectrolino", TickQuery::None, AcquisitionRoutine::None},
        {kLight, "MYIRO-1", TickQuery::MyiroCompleted, AcquisitionRoutine::Generic},
        {kLight, "i1Pro3(SA)", TickQuery::I1Pro3Button, AcquisitionRoutine::I1Pro3},
        {kMon, "i1Pro", TickQuery::I1Button, AcquisitionRoutine::I1},
        {kMon, "Spectrolino", TickQuery::Always, AcquisitionRoutine::Spectrolino},
        {kMon, "FD-7", TickQuery::None, AcquisitionRoutine::None},
        {kMon, "SpectroScan T", TickQuery::None, AcquisitionRoutine::None},
    };
    for (const auto& c : cases) {
        // Both halves of the plan are compared, since the right routine behind the wrong query
        // would run at the wrong time or not at all.
        const MeasureRules::TickPlan plan = OnTick(c.kind, c.name);
        EXPECT_EQ(plan.query, c.query) << static_cast<int>(c.kind) << ' ' << c.name;
        EXPECT_EQ(plan.acquisition, c.acquisition) << static_cast<int>(c.kind) << ' ' << c.name;
    }
}

TEST(WindowPolicy, OpeningButtonsByConnectionAndInstrument)
{
    // The pair is Start first, Measure second. Without a connection both are off, whatever the
    // name. With one, a Photo Research can be measured at once but not started, and the other
    // names tested must be started first.
    auto buttons = [](bool connected, const char* name) {
        const MeasureRules::OpenControls c = Opening(connected, name);
        return std::pair(c.startEnabled, c.measureEnabled);
    };
    EXPECT_EQ(buttons(false, "i1Pro"), std::pair(false, false));
    EXPECT_EQ(buttons(false, "PR-655"), std::pair(false, false));
    EXPECT_EQ(buttons(true, "PR-655"), std::pair(false, true));
    EXPECT_EQ(buttons(true, "Photo Research"), std::pair(false, true));
    for (const char* name : {"i1Pro", "i1Pro3(SA)", "Spectrolino", "MYIRO-1", "FD-7", "ColorEye XTH"})
        EXPECT_EQ(buttons(true, name), std::pair(true, false)) << name;
}

TEST(WindowPolicy, StartDrainsHeldReadingsWhereTheButtonIsPolledAndKeepsMeasureOffForTheFD7)
{
    using MeasureRules::Flush;
    // Only the transmissive window drains an i1Pro or i1Pro3 in these cases. The monitor window
    // still drains a Spectrolino, and the light window drains none of the names tried.
    EXPECT_EQ(StartDrain(kTrans, "i1Pro"), Flush::I1);
    EXPECT_EQ(StartDrain(kTrans, "i1Pro3(LA)"), Flush::I1Pro3);
    EXPECT_EQ(StartDrain(kTrans, "Spectrolino"), Flush::Spectrolino);
    EXPECT_EQ(StartDrain(kMon, "Spectrolino"), Flush::Spectrolino);
    EXPECT_EQ(StartDrain(kLight, "Spectrolino"), Flush::None);
    EXPECT_EQ(StartDrain(kLight, "i1Pro"), Flush::None);
    EXPECT_EQ(StartDrain(kMon, "i1Pro3(SA)"), Flush::None);
    // In the light window the FD-7 is read at each tick and a press has no routine for it, so
    // Measure stays off after Start. The exception holds for that window alone: the same name
    // leaves Measure on in the other two.
    EXPECT_FALSE(MeasureEnabledAfterStart(kLight, "FD-7"));
    EXPECT_TRUE(MeasureEnabledAfterStart(kLight, "i1Pro"));
    EXPECT_TRUE(MeasureEnabledAfterStart(kTrans, "FD-7"));
    EXPECT_TRUE(MeasureEnabledAfterStart(kMon, "FD-7"));
}

TEST(WindowPolicy, PerWindowDifferences)
{
    const Policy& t = PolicyOf(kTrans);
    const Policy& l = PolicyOf(kLight);
    const Policy& m = PolicyOf(kMon);
    EXPECT_EQ(t.clearLast, 400);
    EXPECT_EQ(l.clearLast, 400);
    EXPECT_EQ(m.clearLast, 3000);
    // Each joined check covers all three windows in the order t, l, m. A failure therefore tells
    // which setting is off, but not in which window.
    EXPECT_TRUE(t.clearOnOpen && !l.clearOnOpen && m.clearOnOpen);
    // The string checks compare the characters; EXPECT_EQ on two char pointers would compare their
    // addresses.
    EXPECT_STREQ(t.initialProgress, "Measure 1 of 1");
    EXPECT_STREQ(l.initialProgress, "Measuring 1 of 1");
    EXPECT_STREQ(m.initialProgress, "Measuring 1 of 1");
    EXPECT_TRUE(!t.startsDriverOnMeasure && l.startsDriverOnMeasure && m.startsDriverOnMeasure);
    EXPECT_TRUE(!t.enableSaveAs && l.enableSaveAs && m.enableSaveAs);
    EXPECT_TRUE(t.stopOnClose && !l.stopOnClose && !m.stopOnClose);
    EXPECT_TRUE(!t.hideSwatchOnStop && l.hideSwatchOnStop && !m.hideSwatchOnStop);
    EXPECT_TRUE(!t.swatchFollowsWindow && !l.swatchFollowsWindow && m.swatchFollowsWindow);
}

TEST(WindowPolicy, ProgressWordsOfEachAcquisition)
{
    // The wording depends on the window and the routine together. In the light window I1 begins
    // with "Measuring" and goes on with "Measure", while Generic says "Measure" both times. In the
    // monitor window I1 and Generic keep "Measuring" throughout, but Spectrolino and PRxxx keep
    // "Measure".
    const struct {
        MeasureWindowKind kind;
        AcquisitionRoutine acquisition;
        const char* first;
        const char* next;
    } cases[] = {
        {kTrans, AcquisitionRoutine::I1, "Measure 1 of ", "Measure "},
        {kTrans, AcquisitionRoutine::Generic, "Measure 1 of ", "Measure "},
        {kLight, AcquisitionRoutine::I1, "Measuring 1 of ", "Measure "},
        {kLight, AcquisitionRoutine::I1Pro3, "Measuring 1 of ", "Measure "},
        {kLight, AcquisitionRoutine::FD7, "Measuring 1 of ", "Measure "},
        {kLight, AcquisitionRoutine::Generic, "Measure 1 of ", "Measure "},
        {kLight, AcquisitionRoutine::PRxxx, "Measure 1 of ", "Measure "},
        {kMon, AcquisitionRoutine::I1, "Measuring 1 of ", "Measuring "},
        {kMon, AcquisitionRoutine::Generic, "Measuring 1 of ", "Measuring "},
        {kMon, AcquisitionRoutine::Spectrolino, "Measure 1 of ", "Measure "},
        {kMon, AcquisitionRoutine::PRxxx, "Measure 1 of ", "Measure "},
    };
    for (const auto& c : cases) {
        // Both fragments end in a blank, just where a number is due, so that blank is part of what
        // is compared.
        ProgressWords w = ProgressOf(c.kind, c.acquisition);
        EXPECT_STREQ(w.first, c.first) << static_cast<int>(c.kind) << ' ' << static_cast<int>(c.acquisition);
        EXPECT_STREQ(w.next, c.next) << static_cast<int>(c.kind) << ' ' << static_cast<int>(c.acquisition);
    }
}

} // namespace

} // namespace WindowPolicyTests
