// The chart-measuring windows against the simulated instruments: the ColorEye
// XTH on a pseudo-terminal with both clocks running 20 times faster, and the
// i1Pro and i1Pro3 through their simulated libraries. Ticks come every 60
// ticks of the platform clock, the timer's period.
#include "ChartFixtures.h"
#include "ChartWindowRecorders.h"
#include "collection/WinCollection.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/SerialSim.h"
#include "instruments/SerialSimPty.h"
#include "instruments/VendorLibrary.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/SimulatedI1Pro.h"
#include "ui/QtPlatform.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <cstdlib>
#include <functional>

namespace {

constexpr int kScale = 20;
constexpr int64_t kPeriod = 60; // ticks between two timer ticks
// How long a reply may take in real time. The simulator is another process:
// on a loaded machine it can be held off the processor for many timer periods.
constexpr qint64 kReplyWaitMs = 10000;


class ColorEyeRoad : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        sim.Start("coloreye", kScale);
        qt = std::make_unique<QtPlatform>();
        setPlatform(qt.get());
        ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(static_cast<int64_t>(qt->SerialPortNames().size()) - 1),
                  "XTH0001234");
        application->InstrumentName = "ColorEye XTH";
        application->InstrumentGeometry = "Sphere-SCI";
        application->InstrumentAperture = "10 mm";
        w = new RecordingChartRefl;
        w->ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 1));
    }
    void TearDown() override
    {
        delete w;
        ColorEyeXTH::SerConXTH.reset();
        ColorEyeXTH::xthtriggered = false;
        ColorEyeXTH::xthbuf.clear();
        sim.Quit();
        AppWindowTest::TearDown();
    }
    void Control(const char* line) { sim.Control(line); }
    // One timer period, then a tick; true when it ran an acquisition.
    bool Tick()
    {
        const std::size_t before = w->R.Calls.size();
        qt->WaitTicks(kPeriod);
        w->Timer1_Action();
        return w->R.Calls.size() > before;
    }
    // Runs `step` until it returns true, for at most kReplyWaitMs.
    static bool Until(const std::function<bool()>& step)
    {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < kReplyWaitMs)
            if (step())
                return true;
        return false;
    }
    // Ticks until one runs an acquisition; `partial` counts the ticks before
    // it that found part of the reply.
    bool TickUntilRead(int* partial = nullptr)
    {
        return Until([&] {
            if (Tick())
                return true;
            if (partial && !ColorEyeXTH::xthbuf.empty())
                ++*partial;
            return false;
        });
    }

    SerialSimProcess sim;
    std::unique_ptr<QtPlatform> qt;
    RecordingChartRefl* w = nullptr;
};

} // namespace

TEST_F(ColorEyeRoad, ArmedWithT4AtStartReadOnTheButtonAndResetAtStop)
{
    w->BtnStartStop->click();
    Control("button");
    ASSERT_TRUE(TickUntilRead());
    EXPECT_EQ(w->R.Calls.back(), "GetSpecimenXTH 0");
    // The instrument answers with the code it was armed with.
    EXPECT_EQ(w->R.XthBuf.rfind("00,4\r\n", 0), 0u) << w->R.XthBuf;

    // Re-armed on the next tick, so the button gives another reading.
    EXPECT_FALSE(Tick());
    Control("button");
    EXPECT_TRUE(TickUntilRead());

    // Stop's "R" disarms it: the button sends nothing. The instrument answers
    // in order, so whatever the press sent comes before the version asked for
    // after it; only the answer to "R", when it came too late for Stop, may.
    EXPECT_FALSE(Tick()); // re-arms
    w->BtnStartStop->click();
    Control("button");
    ColorEyeXTH::SerConXTH->Write("v\r");
    std::string after;
    ASSERT_TRUE(Until([&] {
        qt->WaitTicks(1);
        after += ColorEyeXTH::SerConXTH->ReadAvailable();
        return after.find("XTH V") != std::string::npos;
    })) << after;
    const std::size_t version = after.find("XTH V");
    const std::string before = after.substr(0, version);
    EXPECT_TRUE(before.empty() || before == "XTH0001234\r\n") << before;
}

TEST_F(ColorEyeRoad, TwoButtonReadingsMakeThePatchSpecimen)
{
    application->InstrumentSerialNumber = "XTH0001234"; // as the connection window keeps it
    w->R.ReadXth = true;
    w->FldNMeasure->setText("2");
    w->BtnStartStop->click();
    for (int reading = 1; reading <= 2; ++reading) {
        EXPECT_FALSE(Tick()); // armed again after the last reading
        Control("button");
        ASSERT_TRUE(TickUntilRead()) << reading;
        EXPECT_TRUE(ColorEyeXTH::xthbuf.empty());
    }
    WinCollection* c = application->GetFrontDocWindow();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    const Specimen& s = *c->Collection().spec[0];
    EXPECT_EQ(s.Id1, "A1");
    EXPECT_EQ(s.Surface, "matte");
    EXPECT_EQ(s.DataStart, 360);
    EXPECT_EQ(s.NumData, 40);
    EXPECT_EQ(s.InstrSerNum, "XTH0001234");
    EXPECT_EQ(s.NMeasurements, 2);
    EXPECT_GT(s.DataOriginal[20], 0.0);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-0");
    c->Session().SetModified(false);
    delete c;
}

TEST_F(ColorEyeRoad, AReplySplitOverTicksIsTakenOnTheTickThatSeesItsEnd)
{
    Control("misbehave split");
    w->BtnStartStop->click();
    Control("button");
    int partial = 0;
    ASSERT_TRUE(TickUntilRead(&partial));
    EXPECT_GE(partial, 1);
    EXPECT_EQ(w->R.XthBuf.rfind("00,4\r\n", 0), 0u);
    EXPECT_EQ(w->R.XthBuf.back(), '>');
}

namespace {

// A control of a simulated library, reached through the same loader.
void SimControl(const char* library, const char* control) { VendorFn<void (*)()>(library, control)(); }

class ButtonRoad : public AppWindowTest {
protected:
    void SetUp() override
    {
        AppWindowTest::SetUp();
        libraries = std::make_unique<SimulatedLibraries>(rec);
    }
    void TearDown() override
    {
        libraries.reset();
        AppWindowTest::TearDown();
    }
    std::unique_ptr<SimulatedLibraries> libraries;
};

} // namespace

TEST_F(ButtonRoad, AnI1ProButtonReachesItsMemberOnTheNextTick)
{
    application->i1Device = OpenSimulatedI1Pro();
    ASSERT_NE(application->i1Device, nullptr);
    application->InstrumentName = "i1Pro";

    RecordingChartTrans trans;
    trans.ChartLoaded(TestChart(ChartFile::ChartType::Transmissive, 1));
    trans.BtnStartStop->click();
    trans.R.Calls.clear();
    trans.Timer1_Action();
    EXPECT_TRUE(trans.R.Calls.empty());
    SimControl("libi1Pro.so", "Sim_PressButton");
    trans.Timer1_Action();
    EXPECT_EQ(trans.R.Calls, std::vector<std::string>{"GetSpecimeni1"});
    trans.Timer1_Action();
    EXPECT_EQ(trans.R.Calls.size(), 1u);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ButtonRoad, AnI1Pro3ButtonReachesItsMemberOnTheNextTick)
{
    SimControl("libi1Pro3.so", "Sim_Reset");
    std::array<void*, 9> list{};
    uint32_t count = 0;
    I1Pro3Module::I1Pro3GetDevices(list, count);
    application->i1Pro3Device = list[0];
    ASSERT_EQ(I1Pro3Module::I1Pro3OpenDevice(application->i1Pro3Device), 0);
    application->InstrumentName = "i1Pro3(LA)";
    application->InstrumentIlluminant = "M3";

    RecordingChartRefl refl;
    refl.ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 1));
    refl.BtnStartStop->click();
    EXPECT_EQ(refl.R.Calls, std::vector<std::string>{"Flushi1Pro3"});
    refl.R.Calls.clear();
    refl.Timer1_Action();
    EXPECT_TRUE(refl.R.Calls.empty());
    SimControl("libi1Pro3.so", "Sim_PressButton");
    refl.Timer1_Action();
    EXPECT_EQ(refl.R.Calls, std::vector<std::string>{"GetSpecimeni1Pro3_M3"});
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ButtonRoad, TheCombinedColorEyeGeometryArmsNothing)
{
    InstrumentSimulator xth(InstrumentSimulator::Kind::ColorEyeXTH);
    rec.SerialPorts = {"xth"};
    TestSerialPort* port = AttachSimulator(rec, xth);
    ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(0), "XTH0001234");
    application->InstrumentName = "ColorEye XTH";
    application->InstrumentGeometry = "Sphere-SCI+SCE";
    application->InstrumentAperture = "5 mm";

    RecordingChartRefl refl;
    refl.ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 1));
    refl.BtnStartStop->click();
    EXPECT_EQ(rec.MessageTexts().back(), "** Error ** Charts are measured in one geometry; choose Sphere-SCI or "
                                         "Sphere-SCE in the Instrument Connection window.");
    EXPECT_EQ(refl.BtnStartStop->text(), "Start");
    Press(xth, *port, "button");
    rec.Advance(600);
    EXPECT_EQ(ColorEyeXTH::SerConXTH->ReadAvailable(), "");
    EXPECT_EQ(port->Written().find("T "), std::string::npos);
    ColorEyeXTH::SerConXTH.reset();
}
