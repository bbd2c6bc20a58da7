/*
 * Runs the MYIRO driver against a simulated libFDXSDK.so and checks the library calls it makes,
 * the codes it returns, its sample grids and its event flags. Library events arrive through
 * FDXEventNotice, which raises global flags; waiting for and reading a measurement depend on those
 * flags. The flags and the loaded library outlast a single test, so the fixture resets both before
 * a test and lowers the flags again after it. A typical test connects, sets a mode, calibrates,
 * clears the call log and compares what follows.
 */
#include "SimFixture.h"

#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"

#include <cmath>
#include <cstring>

// A namespace of its own: in a batch of files the using reaches no other.
namespace MYIROTests {
using namespace MYIROModule;

namespace {

// The flags are globals in MYIROModule, so one left raised would show up in the next test as an
// event that it never caused.
void LowerFlags()
{
    for (auto* flag : {&isMeasureCompleted, &isMeasureFailed, &isMeasureWait, &isDisConnect,
                       &isCalibrationCompleted, &isCalibrationFailed})
        *flag = false;
}

class MYIROTest : public SimTest {
protected:
    void SetUp() override
    {
        SimTest::SetUp();
        sim.Reset();
        LowerFlags();
    }
    void TearDown() override
    {
        LowerFlags();
        SimTest::TearDown();
    }
    // Leaves the driver connected, calibrated and in the given mode, with an empty log so that
    // indexes into sim.Calls() count from here. An ASSERT that fails in here returns from this
    // helper alone; the calling test is marked failed but runs on.
    void Connected(int64_t mode)
    {
        ASSERT_EQ(driver.Connect(), 0);
        driver.SetMeasureMode(mode);
        // Transmissive is calibrated as mode 2, because Calibrate(Transmissive) would go on to
        // measure the light box, which the tests below do on their own.
        ASSERT_EQ(driver.Calibrate(mode == Instrument::Transmissive ? 2 : mode), 0);
        driver.SetMeasureMode(mode);
        sim.ClearLog();
    }
    // The type given to Control is the signature the function is called through, so it has to
    // match the one in the simulated library.
    void Press() { sim.Control<void (*)()>("Sim_PressButton")(); }

    // Declared before the driver, so it is constructed first and destroyed last.
    SimLibrary sim{"libFDXSDK.so"};
    MYIRO driver{app};
};

} // namespace

TEST(MYIROEvents, TheCallbackOnlyRaisesItsFlags)
{
    // This test has no fixture, so it lowers the shared flags itself, here and at its end.
    LowerFlags();
    for (int64_t event : {0, 2, 5, 7, 10, -1})
        FDXEventNotice(event, 3, 4);
    EXPECT_EQ(PendingMeasureEvent(), MeasureEvent::None);
    // Event 1 counts only after a completed measurement: here it leaves isMeasureWait down, while
    // the same event after event 3 raises it.
    FDXEventNotice(1, 0, 0);
    EXPECT_FALSE(isMeasureWait);
    FDXEventNotice(3, 9, 9);
    FDXEventNotice(3, 0, 0);
    EXPECT_TRUE(isMeasureCompleted);
    FDXEventNotice(1, 0, 0);
    EXPECT_TRUE(isMeasureWait);
    FDXEventNotice(8, 0, 0);
    FDXEventNotice(9, 0, 0);
    EXPECT_TRUE(isCalibrationCompleted && isCalibrationFailed);
    // No flag is lowered between these events, so the order of precedence shows: event 4 after a
    // completion gives Failed, and event 6 after that gives Disconnected.
    FDXEventNotice(4, 0, 0);
    EXPECT_EQ(PendingMeasureEvent(), MeasureEvent::Failed);
    FDXEventNotice(6, 0, 0);
    EXPECT_EQ(PendingMeasureEvent(), MeasureEvent::Disconnected);
    EXPECT_EQ(MeasureEventMessage(MeasureEvent::Disconnected), "The MYIRO-1 has been disconnected.");
    LowerFlags();
}

TEST_F(MYIROTest, ANewDriverAndItsModes)
{
    EXPECT_EQ(driver.Name, "MYIRO-1");
    EXPECT_EQ(driver.AvailableMeasureModesString(), "Emissive-Monitor,Emissive-Light,Reflective");
    EXPECT_EQ(driver.AvailableGeometriesString(), "45:0");
    ASSERT_EQ(driver.Connect(), 0);
    sim.ClearLog();
    // Both grids end at 730 nm: 36 samples in steps of 10 reach 380 + 35 * 10, and 75 samples in
    // steps of 5 reach 360 + 74 * 5.
    struct Case {
        int64_t mode, count, start, increment;
        const char* condition;
    } cases[] = {{0, 36, 380, 10, "FDX_SetMeasureCondition(0,0)"}, {1, 75, 360, 5, "FDX_SetMeasureCondition(2,0)"},
                 {2, 75, 360, 5, "FDX_SetMeasureCondition(3,0)"}, {3, 75, 360, 5, "FDX_SetMeasureCondition(3,0)"},
                 {7, 75, 360, 5, "FDX_SetMeasureCondition(0,0)"}};
    for (const Case& c : cases) {
        // With the log emptied for each mode, the comparison below also proves that a mode change
        // makes exactly one library call.
        sim.ClearLog();
        driver.SetMeasureMode(c.mode);
        EXPECT_EQ(driver.CurrentMeasureMode, c.mode);
        EXPECT_EQ(driver.SamplesCount, c.count);
        EXPECT_EQ(driver.SamplesNmStart, c.start);
        EXPECT_EQ(driver.SamplesNmEnd, 730);
        EXPECT_EQ(driver.SamplesNmIncrement, c.increment);
        EXPECT_EQ(sim.Calls(), std::vector<std::string>{c.condition});
    }
    EXPECT_EQ(driver.AvailableGeometriesString(), "");
}

TEST_F(MYIROTest, ConnectingReadsThePortListIntoRoomForEveryPort)
{
    sim.Control<void (*)(uint32_t)>("Sim_SetPortCount")(3);
    EXPECT_EQ(driver.Connect(), 0);
    // The port list is read twice: first with no room, to learn the count, then with room for the
    // 3 ports set above. The event handler is registered before connecting.
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{"FDX_RegisterDeviceEventHandler()", "FDX_GetDevicePortList(0)",
                                                     "FDX_GetDevicePortList(3)", "FDX_Connect(10)",
                                                     "FDX_SetSoundSetting(0)"}));
    EXPECT_EQ(driver.SerialNumber, "12345");
    EXPECT_EQ(app.InstrumentSerialNumber, "12345");

    MYIRO other(app);
    sim.Control<void (*)(uint32_t)>("Sim_SetPortCount")(0);
    sim.ClearLog();
    EXPECT_EQ(other.Connect(), 2); // no device: the connect call's code
    EXPECT_EQ(other.SerialNumber, "");
    // The connect call is the last in the log, so a refused connection skips the sound setting
    // that followed it above.
    EXPECT_EQ(sim.Calls().back(), "FDX_Connect(10)");
}

TEST_F(MYIROTest, ReadingsOfEachModeAndTheButton)
{
    Connected(Instrument::Reflective);
    std::vector<double> m0, m1, m2;
    EXPECT_EQ(driver.GetSpecimenReflective(0, m0), MYIRO::kNoReading); // nothing measured yet
    sim.Target(kSample);
    driver.Measure();
    EXPECT_TRUE(isMeasureCompleted);
    sim.ClearLog();
    ASSERT_EQ(GetSpecimenReflectiveM0M1M2(driver, m0, m1, m2), 0);
    // Reading the data lowers the completion flag, so the flag cannot stand for a measurement
    // already read.
    EXPECT_FALSE(isMeasureCompleted);
    // Each condition costs two calls, a size query with a null buffer and then the fill, so
    // indexes 4 and 5 are the third pair, the one for m2.
    EXPECT_EQ(sim.Calls()[4], "FDX_GetMeasureData(null,0,0,2,10)");
    EXPECT_EQ(sim.Calls()[5], "FDX_GetMeasureData(buffer,36,36,2,10)");
    ASSERT_EQ(m0.size(), 36u);
    EXPECT_NE(m0[6], m1[6]); // 440 nm: the brightener under M1
    EXPECT_NE(m0[0], m2[0]); // 380 nm: no UV under M2

    Connected(Instrument::EmissiveMonitor);
    sim.Control<void (*)(double, double, double)>("Sim_SetDisplayColor")(1, 0, 0);
    Press(); // the instrument's own button
    EXPECT_TRUE(isMeasureCompleted);
    std::vector<double> data;
    ASSERT_EQ(driver.GetSpecimenEmissiveMonitor(data), 0);
    ASSERT_EQ(data.size(), 75u);
    EXPECT_GT(data[50], data[18]); // 610 nm red above 450 nm
    EXPECT_EQ(driver.GetSpecimenEmissive(data), 7); // a monitor reading is no light reading
    // The refused read overwrites the monitor reading left in data with zeros, so no old spectrum
    // can pass for a new one.
    EXPECT_EQ(data, std::vector<double>(75, 0.0));
}

TEST_F(MYIROTest, AFailedOrOverlongReadIsNoReading)
{
    Connected(Instrument::Reflective);
    driver.Measure();
    std::vector<double> data;
    sim.Fail("FDX_GetMeasureData", 2, 7); // the fill after a good query
    EXPECT_EQ(driver.GetSpecimenReflective(0, data), 7);
    EXPECT_EQ(data, std::vector<double>(36, 0.0));
    // The reported size is checked between the query and the fill: with 80 values announced, the
    // null-buffer query stays the last call and nothing is copied.
    sim.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(80);
    EXPECT_EQ(driver.GetSpecimenReflective(0, data), MYIRO::kTooManyValues);
    EXPECT_EQ(sim.Calls().back(), "FDX_GetMeasureData(null,0,0,0,10)");
    // A reflective read while an emissive mode is set writes nothing past its array.
    driver.SetMeasureMode(Instrument::EmissiveLight);
    EXPECT_EQ(driver.GetSpecimenReflective(0, data), MYIRO::kWrongMode);
}

TEST_F(MYIROTest, TransmissiveCalibrationTakesTheLightBoxReference)
{
    ASSERT_EQ(driver.Connect(), 0);
    driver.SetMeasureMode(Instrument::Transmissive);
    sim.Target(kLightBox);
    // Without noise the readings agree exactly, which is what lets the deviation below be compared
    // with 0.0.
    sim.NoiseFree();
    sim.ClearLog();
    ASSERT_EQ(driver.Calibrate(Instrument::Transmissive), 0);
    const std::vector<std::string> calls = sim.Calls();
    EXPECT_EQ(calls[0], "FDX_SetCalibration(2)");
    EXPECT_EQ(calls[1], "FDX_Calibration(2)");
    EXPECT_EQ(calls[2], "FDX_SetCalibration(2)");
    // The three calls named above and exactly eight more, so an added or dropped library call
    // shows here.
    EXPECT_EQ(calls.size(), 3u + 4 * 2);
    const Specimen& ref = *app.RelSpecimen;
    EXPECT_EQ(ref.NumData, 75);
    EXPECT_EQ(ref.DataStart, 360);
    EXPECT_EQ(ref.DataInc, 5);
    EXPECT_NEAR(ref.DataOriginal[74], 10 * 1.5, 1e-5); // the box at 730 nm
    EXPECT_EQ(ref.DataStdDev[74], 0.0);
    EXPECT_TRUE(app.RelSpecDefined);
}

TEST_F(MYIROTest, EveryFailureOfTheLightBoxEndsItWithNothingWritten)
{
    ASSERT_EQ(driver.Connect(), 0);
    driver.SetMeasureMode(Instrument::Transmissive);
    sim.Target(kLightBox);
    // The outcome is the number of the event that ends a measurement: 3 completes it, 4 fails it
    // and 0 sends none.
    auto setOutcome = sim.Control<void (*)(int)>("Sim_SetMeasureOutcome");
    // The number given to Fail picks which call of that function fails. FDX_SetCalibration is
    // called before and after FDX_Calibration, so its second call is the one that prepares for
    // measuring.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        int64_t result;
    } cases[] = {
        {"calibration", [&] { sim.Fail("FDX_Calibration", 1, 4); }, 4},
        {"set-up", [&] { sim.Fail("FDX_SetCalibration", 2, 5); }, 5},
        {"failed event", [&] { setOutcome(4); }, MYIRO::kMeasureFailed},
        {"no event", [&] { setOutcome(0); }, MYIRO::kMeasureTimeout},
        {"third read", [&] { sim.Fail("FDX_GetMeasureData", 3, 7); }, 7},
    };
    for (const Case& c : cases) {
        // Undoes the outcome of the case before; otherwise the 0 of "no event" would carry over
        // and "third read" would time out before its read.
        setOutcome(3);
        c.arrange();
        const int64_t before = rec.Now;
        EXPECT_EQ(driver.Calibrate(Instrument::Transmissive), c.result) << c.what;
        // Even with no event the whole calibration stays within one measurement's limit, so the
        // first timeout ends it and no further measurement is waited for.
        EXPECT_LE(rec.Now - before, MYIRO::kMeasureTimeLimit) << c.what;
        EXPECT_EQ(app.RelSpecimen->NumData, 0) << c.what;
        EXPECT_FALSE(app.RelSpecDefined) << c.what;
    }
    EXPECT_FALSE(MYIRO::ResultText(MYIRO::kMeasureTimeout).empty());
    // One failure does not end the next measurement's wait.
    setOutcome(3);
    EXPECT_EQ(driver.Calibrate(Instrument::Transmissive), 0);
}

TEST_F(MYIROTest, OneMeasurementFailsOnDemandAndTheNextCompletes)
{
    Connected(Instrument::Reflective);
    sim.Target(kSample);
    sim.Control<void (*)()>("Sim_FailNextMeasurement")();
    driver.Measure();
    EXPECT_EQ(MYIRO::WaitForMeasurement(), MYIRO::kMeasureFailed);
    EXPECT_FALSE(isMeasureCompleted);
    // The test lowers no flag after the failure, so the 0 from the next wait shows that the old
    // failure does not carry over.
    driver.Measure();
    EXPECT_EQ(MYIRO::WaitForMeasurement(), 0);
    std::vector<double> data;
    EXPECT_EQ(driver.GetSpecimenReflective(0, data), 0);
    EXPECT_GT(data[20], 0.0);
}

TEST_F(MYIROTest, UnpluggingEndsTheWaitAndLaterCallsFail)
{
    Connected(Instrument::EmissiveLight);
    sim.Control<void (*)()>("Sim_Unplug")();
    EXPECT_EQ(PendingMeasureEvent(), MeasureEvent::Disconnected);
    std::vector<double> data;
    EXPECT_EQ(driver.GetSpecimenEmissive(data), 6);
    EXPECT_EQ(data, std::vector<double>(75, 0.0));
    EXPECT_EQ(driver.Calibrate(Instrument::Transmissive), 6);
    // A measurement the library refuses to start ends its wait at once.
    const int64_t start = rec.Now;
    driver.Measure();
    EXPECT_EQ(MYIRO::WaitForMeasurement(), MYIRO::kMeasureFailed);
    EXPECT_EQ(rec.Now, start);
}

TEST_F(MYIROTest, EventsFromTheLibrarysOwnThread)
{
    sim.Control<void (*)(int)>("Sim_SetEventThread")(1);
    Connected(Instrument::EmissiveLight);
    sim.Target(kLightSource);
    driver.Measure();
    // Checked straight after Measure with no wait between, so the event from the other thread must
    // have arrived by the time Measure returns.
    EXPECT_TRUE(isMeasureCompleted);
    std::vector<double> data;
    EXPECT_EQ(driver.GetSpecimenEmissive(data), 0);
    EXPECT_NEAR(data[40], 1.0 * 10, 0.1); // 560 nm of the A-like source, scaled to 1 there
    // Switched off again because later tests use the same loaded library.
    sim.Control<void (*)(int)>("Sim_SetEventThread")(0);
}

TEST_F(MYIROTest, SoundSettingTakesTheLowByte)
{
    ASSERT_EQ(driver.Connect(), 0);
    sim.ClearLog();
    // The low 8 bits are what gets through: 256 is 0x100 and gives 0, 257 gives 1, and -1, with
    // all its bits set, gives 255.
    for (auto [value, byte] : {std::pair<int64_t, int>{256, 0}, {257, 1}, {-1, 255}}) {
        EXPECT_EQ(FDX_SetSoundSetting(value), 0);
        EXPECT_EQ(sim.Control<int (*)()>("Sim_SoundSetting")(), byte);
    }
    // The library's own code, negative here, comes back from Disconnect unchanged.
    sim.Fail("FDX_Disconnect", 1, -5);
    EXPECT_EQ(driver.Disconnect(), -5);
}

} // namespace MYIROTests
