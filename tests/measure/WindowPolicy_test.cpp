#include "measure/WindowPolicy.h"

#include <gtest/gtest.h>

using namespace WindowPolicy;

namespace {

constexpr auto kTrans = MeasureWindowKind::Transmissive;
constexpr auto kLight = MeasureWindowKind::Light;
constexpr auto kMon = MeasureWindowKind::Monitor;

TEST(WindowPolicy, MeasurePressRunsTheAcquisitionOfEachWindow)
{
    const struct {
        MeasureWindowKind kind;
        const char* name;
        bool driver;
        Reading reading;
    } cases[] = {
        {kTrans, "i1Pro", false, {Acquisition::I1}},
        {kTrans, "i1Pro3(LA)", false, {Acquisition::I1Pro3}},
        {kTrans, "i1Pro3(SA)", false, {Acquisition::I1Pro3}},
        {kTrans, "PR-655", false, {Acquisition::PRxxx}},
        {kTrans, "Photo Research", false, {Acquisition::PRxxx}},
        {kTrans, "Spectrolino", false, {Acquisition::Spectrolino, Gate::SpectrolinoTriggered}},
        // The transmissive window never starts a driver's measurement.
        {kTrans, "MYIRO-1", true, {}},
        {kTrans, "FD-7", false, {}},
        {kTrans, "SpectroScan T", false, {}},
        {kLight, "i1Pro", false, {Acquisition::I1}},
        {kLight, "PR-730", false, {Acquisition::PRxxx}},
        {kLight, "Spectrolino", false, {}},
        {kLight, "FD-7", false, {}},
        {kLight, "MYIRO-1", true, {Acquisition::StartMeasurement}},
        // A driver object wins over whatever the name says.
        {kLight, "i1Pro", true, {Acquisition::StartMeasurement}},
        {kMon, "i1Pro3(SA)", false, {Acquisition::I1Pro3}},
        {kMon, "Spectrolino", false, {Acquisition::Spectrolino, Gate::SpectrolinoTriggered}},
        {kMon, "ColorEye XTH", false, {}},
        {kMon, "SpectroScan", false, {}},
        {kMon, "MYIRO-1", true, {Acquisition::StartMeasurement}},
        {kMon, "", false, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnMeasure(c.kind, c.name, c.driver), c.reading) << static_cast<int>(c.kind) << ' ' << c.name;
}

TEST(WindowPolicy, TickPollsByTheNameUnchanged)
{
    const struct {
        MeasureWindowKind kind;
        const char* name;
        Reading reading;
    } cases[] = {
        {kTrans, "i1Pro", {Acquisition::I1, Gate::I1ButtonPressed}},
        {kTrans, "i1Pro3(LA)", {Acquisition::I1Pro3, Gate::I1Pro3ButtonPressed}},
        {kTrans, "Spectrolino", {Acquisition::Spectrolino}},
        {kTrans, "MYIRO-1", {Acquisition::Generic, Gate::MeasureCompleted}},
        // A Photo Research instrument is read only by Measure.
        {kTrans, "PR-655", {}},
        {kTrans, "Photo Research", {}},
        {kTrans, "FD-7", {}},
        {kLight, "FD-7", {Acquisition::FD7}},
        {kLight, "Spectrolino", {}},
        {kLight, "MYIRO-1", {Acquisition::Generic, Gate::MeasureCompleted}},
        {kLight, "i1Pro3(SA)", {Acquisition::I1Pro3, Gate::I1Pro3ButtonPressed}},
        {kMon, "i1Pro", {Acquisition::I1, Gate::I1ButtonPressed}},
        {kMon, "Spectrolino", {Acquisition::Spectrolino}},
        {kMon, "FD-7", {}},
        {kMon, "SpectroScan T", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnTick(c.kind, c.name), c.reading) << static_cast<int>(c.kind) << ' ' << c.name;
}

TEST(WindowPolicy, OpeningButtonsByConnectionAndInstrument)
{
    EXPECT_EQ(Opening(false, "i1Pro"), (OpeningButtons{false, false}));
    EXPECT_EQ(Opening(false, "PR-655"), (OpeningButtons{false, false}));
    EXPECT_EQ(Opening(true, "PR-655"), (OpeningButtons{false, true}));
    EXPECT_EQ(Opening(true, "Photo Research"), (OpeningButtons{false, true}));
    for (const char* name : {"i1Pro", "i1Pro3(SA)", "Spectrolino", "MYIRO-1", "FD-7", "ColorEye XTH"})
        EXPECT_EQ(Opening(true, name), (OpeningButtons{true, false})) << name;
}

TEST(WindowPolicy, StartDrainsOnlyInTheTransmissiveWindowAndKeepsMeasureOffForTheFD7)
{
    EXPECT_EQ(StartDrain(kTrans, "i1Pro"), Drain::I1);
    EXPECT_EQ(StartDrain(kTrans, "i1Pro3(LA)"), Drain::I1Pro3);
    EXPECT_EQ(StartDrain(kTrans, "Spectrolino"), Drain::None);
    EXPECT_EQ(StartDrain(kLight, "i1Pro"), Drain::None);
    EXPECT_EQ(StartDrain(kMon, "i1Pro3(SA)"), Drain::None);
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
    EXPECT_TRUE(t.clearOnOpen);
    EXPECT_FALSE(l.clearOnOpen);
    EXPECT_TRUE(m.clearOnOpen);
    EXPECT_STREQ(t.initialProgress, "Measure 1 of 1");
    EXPECT_STREQ(l.initialProgress, "Measuring 1 of 1");
    EXPECT_STREQ(m.initialProgress, "Measuring 1 of 1");
    EXPECT_TRUE(t.enableCountOnOpen && !l.enableCountOnOpen && !m.enableCountOnOpen);
    EXPECT_TRUE(!t.enableSaveAs && l.enableSaveAs && m.enableSaveAs);
    EXPECT_TRUE(t.stopOnClose && !l.stopOnClose && !m.stopOnClose);
    EXPECT_TRUE(!t.hideSwatchOnStop && l.hideSwatchOnStop && !m.hideSwatchOnStop);
    EXPECT_TRUE(!t.swatchFollowsWindow && !l.swatchFollowsWindow && m.swatchFollowsWindow);
}

TEST(WindowPolicy, ProgressWordsOfEachAcquisition)
{
    const struct {
        MeasureWindowKind kind;
        Acquisition acquisition;
        const char* first;
        const char* next;
    } cases[] = {
        {kTrans, Acquisition::I1, "Measure 1 of ", "Measure "},
        {kTrans, Acquisition::Generic, "Measure 1 of ", "Measure "},
        {kLight, Acquisition::I1, "Measuring 1 of ", "Measure "},
        {kLight, Acquisition::I1Pro3, "Measuring 1 of ", "Measure "},
        {kLight, Acquisition::FD7, "Measuring 1 of ", "Measure "},
        {kLight, Acquisition::Generic, "Measure 1 of ", "Measure "},
        {kLight, Acquisition::PRxxx, "Measure 1 of ", "Measure "},
        {kMon, Acquisition::I1, "Measuring 1 of ", "Measuring "},
        {kMon, Acquisition::Generic, "Measuring 1 of ", "Measuring "},
        {kMon, Acquisition::Spectrolino, "Measure 1 of ", "Measure "},
        {kMon, Acquisition::PRxxx, "Measure 1 of ", "Measure "},
    };
    for (const auto& c : cases) {
        ProgressWords w = ProgressOf(c.kind, c.acquisition);
        EXPECT_STREQ(w.first, c.first) << static_cast<int>(c.kind) << ' ' << static_cast<int>(c.acquisition);
        EXPECT_STREQ(w.next, c.next) << static_cast<int>(c.kind) << ' ' << static_cast<int>(c.acquisition);
    }
}

} // namespace
