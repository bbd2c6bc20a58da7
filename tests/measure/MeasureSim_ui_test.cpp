// The reflective window against the simulated i1Pro library and the
// simulated ColorEye XTH on a test link.
#include "MeasureWindowFixture.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/I1ProModule.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "instruments/SimLibrary.h"
#include "support/SimulatedI1Pro.h"

#include <QLineEdit>

#include <algorithm>
#include <cstdlib>

namespace {

class MeasureI1ProTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        // The simulated libraries have to be in place before the device is opened from them.
        libraries = std::make_unique<SimulatedLibraries>(rec);
        application->i1Device = OpenSimulatedI1Pro();
        ASSERT_NE(application->i1Device, nullptr);
        application->InstrumentName = "i1Pro";
        application->InstrumentIlluminant = "M1";
        application->InstrumentConnected = true;
        // Drops the calls made while opening, so CallsOf counts just what the test causes.
        sim.ClearLog();
    }
    void TearDown() override
    {
        // The base closes the window first, while the library it may still call is there.
        MeasureWindowTest::TearDown();
        libraries.reset();
    }
    int64_t CallsOf(const std::string& prefix) const
    {
        const auto calls = sim.Calls();
        // rfind with position 0 matches at the start alone, so this counts the calls that begin
        // with the prefix.
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(prefix, 0) == 0; });
    }
    void PressButton() const { sim.Control<void (*)()>("Sim_PressButton")(); }

    std::unique_ptr<SimulatedLibraries> libraries;
    SimLibrary sim{"libi1Pro.so"};
};

class MeasureXthTest : public MeasureWindowTest {
protected:
    void SetUp() override
    {
        MeasureWindowTest::SetUp();
        rec.SerialPorts = {"/dev/ttyUSB0"};
        // These are static and outlive a test, so they are cleared here and again in TearDown to
        // keep a half-read reply from reaching the next one.
        ColorEyeXTH::xthbuf.clear();
        ColorEyeXTH::xthtriggered = false;
        port = AttachSimulator(rec, xth);
        ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(0), "XTH0001234");
        application->InstrumentName = "ColorEye XTH";
        application->InstrumentGeometry = "Sphere-SCI+SCE";
        application->InstrumentAperture = "10 mm";
        application->InstrumentConnected = true;
    }
    void TearDown() override
    {
        // Windows are closed before the serial link is taken away from under them.
        MeasureWindowTest::TearDown();
        ColorEyeXTH::SerConXTH.reset();
        ColorEyeXTH::xthtriggered = false;
        ColorEyeXTH::xthbuf.clear();
    }
    // Callers note the length of Written() first and pass it as from, which leaves what was sent
    // after that moment.
    std::string WrittenSince(std::size_t from) const { return port->Written().substr(from); }
    // One timer tick a second later.
    void Tick(RecordingRefl* w)
    {
        // The clock moves before the tick, so a stalled reply can run out of time without real
        // waiting.
        rec.Advance(60);
        w->Timer1_Action();
    }

    InstrumentSimulator xth{InstrumentSimulator::Kind::ColorEyeXTH};
    TestSerialPort* port = nullptr;
};

} // namespace

TEST_F(MeasureI1ProTest, StartDrainsHeldReadingsAndAPressIsReadOnTheNextTick)
{
    RecordingRefl* w = OpenRefl();
    // Start must reach the library here; by default the recorder just notes the flush.
    w->realFlush = true;
    // A library that reports a huge count is drained a bounded number of times.
    sim.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(1000000000);
    PressButton();
    w->BtnStartStop_Action();
    EXPECT_EQ(w->BtnStartStop->text(), "Stop");
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(CallsOf("I1_GetSpectrum"), 101); // 100 held at most, then the pressed one
    sim.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(-1);

    // Start has already recorded its flush, so the list is emptied to show what the tick alone
    // does.
    w->calls.clear();
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty()); // the press before Start was drained
    // One press and two ticks give one entry. The recorder takes no reading from the library, so
    // asking about the button must itself use up the press.
    PressButton();
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimeni1"}));
    EXPECT_TRUE(w->Timer1->isActive());

    // Stop, then Measure: the reading is taken and no tick follows.
    w->BtnStartStop_Action();
    EXPECT_FALSE(w->Timer1->isActive());
    w->calls.clear();
    w->BtnMeasure->click();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimeni1"}));
    // The pause inside the acquisition must not start a timer that was stopped before it.
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MeasureI1ProTest, AMissingLibraryFunctionEndsTheTickWithAMessage)
{
    RecordingRefl* w = OpenRefl();
    unsetenv("VANTOREL_FRAMEWORKS");
    // Changed after the window has opened, so it is the tick that meets the missing function.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_EQ(rec.Messages.size(), 1u);
}

TEST_F(MeasureXthTest, TriggerGatherReplyOverTicksThenArmAgain)
{
    RecordingRefl* w = OpenRefl();
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    std::size_t from = port->Written().size();
    w->BtnStartStop_Action();
    // 12 is the trigger code for Sphere-SCI+SCE at 10 mm, 4 for SCI plus 8 for SCE.
    EXPECT_EQ(WrittenSince(from), "T 12\r");
    EXPECT_TRUE(ColorEyeXTH::xthtriggered);

    xth.Misbehave = "split";
    Press(xth, *port, "button");
    from = port->Written().size();
    int ticks = 0;
    // The limit of 600 ticks lets the test fail instead of looping forever when no reply is
    // completed.
    while (w->calls.empty() && ticks < 600) {
        Tick(w);
        ++ticks;
    }
    EXPECT_GT(ticks, 2); // gathered piece by piece
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimenXTH 0", "GetSpecimenXTH 1"}));
    ASSERT_EQ(w->records.size(), 2u);
    // The two readings must land in separate specimens, or SCE would overwrite SCI.
    EXPECT_NE(w->records[0], w->records[1]);
    EXPECT_GT(ColorEyeXTH::xthdatasci[0], 0.0);
    EXPECT_EQ(WrittenSince(from), ""); // nothing sent while gathering

    Tick(w);
    EXPECT_EQ(WrittenSince(from), "T 12\r");

    // Stop resets the instrument and disables Measure; no tick arms it again.
    w->BtnStartStop_Action();
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_NE(WrittenSince(from).find("R\r"), std::string::npos);
}

TEST_F(MeasureXthTest, AStalledReplyIsDroppedWithAMessage)
{
    RecordingRefl* w = OpenRefl();
    w->BtnStartStop_Action();
    xth.Misbehave = "never";
    Press(xth, *port, "button");
    // Stops at the first message, so the single tick further down is the one right after the drop.
    for (int i = 0; i < 40 && rec.Messages.empty(); ++i)
        Tick(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    // With the flag cleared, the next tick sends a trigger instead of waiting for a reply that
    // will not come.
    EXPECT_FALSE(ColorEyeXTH::xthtriggered);
    EXPECT_TRUE(w->calls.empty());
    // The next tick arms the instrument again.
    const std::size_t from = port->Written().size();
    Tick(w);
    EXPECT_EQ(WrittenSince(from), "T 12\r");
}

TEST_F(MeasureXthTest, AReplyThatCannotBeReadStoresNothing)
{
    RecordingRefl* w = OpenRefl();
    w->BtnStartStop_Action();
    xth.Misbehave = "garbled";
    Press(xth, *port, "button");
    for (int i = 0; i < 10 && rec.Messages.empty(); ++i)
        Tick(w);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The ColorEye XTH sent a reading that cannot be read.");
    EXPECT_TRUE(w->calls.empty());
    // Leftover bytes would otherwise run into the next reply.
    EXPECT_TRUE(ColorEyeXTH::xthbuf.empty());
}

TEST_F(MeasureXthTest, MeasurePressReadsTheLastTriggerWithoutSending)
{
    // Set before the window opens. SCE alone means one reading, number 1.
    application->InstrumentGeometry = "Sphere-SCE";
    application->InstrumentAperture = "5 mm";
    RecordingRefl* w = OpenRefl();
    const std::size_t from = port->Written().size();
    // Called directly, since the XTH opens with Measure disabled and Qt ignores a click on a
    // disabled button.
    w->BtnMeasure_Action();
    EXPECT_EQ(WrittenSince(from), "");
    EXPECT_EQ(w->calls, (std::vector<std::string>{"GetSpecimenXTH 1"}));
}

TEST_F(MeasureWindowTest, ClosingWithAPhotoResearchLeavesRemoteMode)
{
    auto link = std::make_unique<TestSerialPort>();
    // Ownership moves to SerConPR below, so this pointer is good until the reset at the end.
    TestSerialPort* port = link.get();
    port->Open(0, 9600);
    PRxxx::SerConPR = std::move(link);
    application->InstrumentName = "PR-655";
    application->InstrumentConnected = true;
    RecordingRefl* w = OpenRefl();
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
    w->close();
    // Closing sends "Q" and shuts the port but keeps the object, which is why it can still be
    // inspected; the connected state stays set.
    EXPECT_EQ(port->Written(), "Q");
    EXPECT_FALSE(port->IsOpen());
    EXPECT_TRUE(application->InstrumentConnected);
    PRxxx::SerConPR.reset();
}
