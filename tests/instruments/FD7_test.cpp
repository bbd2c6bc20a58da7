/*
 * Takes the FD-7 functions through connecting, calibrating and reading against a simulated device
 * library. The simulator's controls press buttons, remove the device and make a chosen call fail,
 * and its call log pins which library calls are made and in what order. The open handle is kept in
 * FDDevice, which Connect sets and the later steps use, so a test must connect before it
 * calibrates or reads. Tests clear the log just before the step whose calls they compare.
 */
#include "SimFixture.h"

#include "instruments/FD7Module.h"

// A namespace of its own: in a batch of files the using reaches no other.
namespace FD7Tests {
using namespace FD7Module;

namespace {

class FD7Test : public SimTest {
protected:
    // The base fixture is set up first and torn down last. FDDevice outlives a test, so it is
    // cleared at both ends and no handle passes from one test to the next.
    void SetUp() override
    {
        SimTest::SetUp();
        sim.Reset();
        FDDevice = nullptr;
    }
    void TearDown() override
    {
        FDDevice = nullptr;
        SimTest::TearDown();
    }
    // The word must suit the step that waits for it: calibration goes on at word 1, and a reading
    // at the word equal to the first argument of Read.
    void Press(int word) const { sim.Control<void (*)(int)>("Sim_PressButton")(word); }
    // The press comes before the call because Calibrate polls for it; without one it would run
    // into the time limit and never reach the library's calibration.
    bool Calibrated(bool reflective, std::string& message)
    {
        Press(1);
        return Calibrate(reflective, 0, {}, message);
    }
    SimLibrary sim{"libfxAPI.so"};
};

} // namespace

TEST_F(FD7Test, ConnectingOpensChecksAndNamesTheInstrument)
{
    std::string message;
    ASSERT_TRUE(Connect(app, message));
    EXPECT_NE(FDDevice, nullptr);
    EXPECT_EQ(app.InstrumentSerialNumber, "7000123");
    // The remote mode is written and then read back, so a refused setting is noticed before the
    // serial number is asked for.
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{"DIEnumDevice()", "DISetProperty(dev,8,1)",
                                                     "DIGetProperty(dev,8)", "DIGetDevInfo(dev)"}));
    Disconnect();
    EXPECT_EQ(FDDevice, nullptr); // a closed handle is never used again
    EXPECT_EQ(sim.Calls().back(), "DICloseDevice(dev)");
}

TEST_F(FD7Test, ConnectionFailuresCloseTheDeviceWithTheirMessage)
{
    auto setModel = sim.Control<void (*)(uint32_t)>("Sim_SetModel");
    auto setPresent = sim.Control<void (*)(int)>("Sim_SetPresent");
    // In Fail the second argument picks which call fails and the third is the code it returns.
    struct Case {
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {[&] { setPresent(0); }, "FD-7 open device error"},
        // The remote mode is refused but reading it back succeeds with 0.
        {[&] { sim.Fail("DISetProperty", 1, 3); }, "FD-7 problem setting remote mode"},
        {[&] { sim.Fail("DIGetProperty", 1, 3); }, "FD-7 problem setting remote mode"},
        {[&] { sim.Fail("DIGetDevInfo", 1, 3); }, "FD-7 problem getting the serial number"},
        {[&] { setModel(7); }, "No FD-7 instrument was found"},
    };
    for (const Case& c : cases) {
        // The reset undoes the failure arranged by the previous row. "old" must survive each
        // failed connection, and Sim_IsOpen shows that a device opened before the failure was
        // closed again.
        sim.Reset();
        app.InstrumentSerialNumber = "old";
        c.arrange();
        std::string message;
        EXPECT_FALSE(Connect(app, message));
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(FDDevice, nullptr);
        EXPECT_EQ(app.InstrumentSerialNumber, "old");
        EXPECT_EQ(sim.Control<int (*)()>("Sim_IsOpen")(), 0);
    }
}

TEST_F(FD7Test, CalibrationWaitsForTheButtonWithALimit)
{
    std::string message;
    ASSERT_TRUE(Connect(app, message));
    sim.ClearLog();
    bool shown = false;
    const int64_t before = rec.Now;
    EXPECT_FALSE(Calibrate(true, 160, [&] { shown = true; }, message));
    EXPECT_TRUE(shown);
    EXPECT_EQ(message, "The FD-7 button was not pressed within a minute. Calibration cancelled.");
    EXPECT_GE(rec.Now - before, kButtonTimeLimit);
    EXPECT_EQ(sim.Calls().front(), "DISetProperty(dev,4,160)");
    const std::size_t polls = sim.Calls().size() - 1;
    // Every call after the first is a poll of the button. The limit divided by the interval, plus
    // one for the poll at the start, bounds them, so a loop that does not wait between polls fails
    // here.
    EXPECT_LE(polls, static_cast<std::size_t>(kButtonTimeLimit / kButtonPollTicks + 1));

    Press(1);
    sim.ClearLog();
    EXPECT_TRUE(Calibrate(true, 0, {}, message));
    // Property 0 is set to the reflective mode only after the calibration has succeeded.
    EXPECT_EQ(sim.Calls(), (std::vector<std::string>{"DISetProperty(dev,4,0)", "DIGetButtonStatus(dev)",
                                                     "DIDoCalibration(dev,37)", "DISetProperty(dev,0,0)"}));
    EXPECT_EQ(message, "");
}

TEST_F(FD7Test, CalibrationFailuresAndTheirTexts)
{
    std::string message;
    ASSERT_TRUE(Connect(app, message));
    // A reflective calibration sets the condition first, so failing the first DISetProperty gives
    // the condition's text. An emissive one sets no condition, and the same failure further down
    // hits the mode instead.
    sim.Fail("DISetProperty", 1, 1);
    EXPECT_FALSE(Calibrated(true, message));
    EXPECT_EQ(message, "Unable to set the measurement condition.");
    sim.Fail("DIDoCalibration", 1, 0xFFFFFFFFll);
    EXPECT_FALSE(Calibrated(false, message));
    // The code is printed as an unsigned 32-bit number, not as -1.
    EXPECT_EQ(message, "Calibration failed with error: 4294967295");
    sim.Fail("DISetProperty", 1, 2);
    EXPECT_FALSE(Calibrated(false, message)); // emissive: the mode is the first property set
    EXPECT_EQ(message, "Calibration failed setting the measurement mode.");
}

TEST_F(FD7Test, ReadingsComeOnTheTriggerWordAlone)
{
    std::string message;
    ASSERT_TRUE(Connect(app, message));
    ASSERT_TRUE(Calibrated(false, message));
    sim.Target(kLightSource);
    sim.NoiseFree();
    std::vector<double> values(75, 0.0);
    // It starts true so that a Read without a press has to clear it. Read returns 0 in that case
    // too, so this flag alone tells "no reading yet" from a reading taken.
    bool pressed = true;
    EXPECT_EQ(Read(0, 75, values, pressed), 0);
    EXPECT_FALSE(pressed);
    Press(1); // the other word
    EXPECT_EQ(Read(0, 75, values, pressed), 0);
    EXPECT_FALSE(pressed);
    Press(0);
    ASSERT_EQ(Read(0, 75, values, pressed), 0);
    EXPECT_TRUE(pressed);
    EXPECT_NEAR(values[40] / 1000, 1.0, 1e-5); // 560 nm, in mW

    // A failed read must leave the caller's values as they were, whether the measurement or the
    // fetching of the spectrum fails.
    std::vector<double> kept(75, 0.25);
    Press(0);
    sim.Fail("DIGetSpectrum", 1, 0x80000000ll);
    EXPECT_EQ(Read(0, 75, kept, pressed), 2147483648ll);
    EXPECT_EQ(kept, std::vector<double>(75, 0.25));
    Press(0);
    sim.Fail("DIDoMeasurement", 1, 9);
    EXPECT_EQ(Read(0, 75, kept, pressed), 9);
    EXPECT_EQ(kept, std::vector<double>(75, 0.25));
}

TEST_F(FD7Test, HandleAndButtonWordsAtTheEdges)
{
    // The variable's own address is a value that is not null and is no device handle, so any
    // change to it shows.
    void* handle = &handle;
    sim.Control<void (*)(int)>("Sim_SetPresent")(0);
    EXPECT_EQ(FD_OpenDevice(handle), 0x80000001ll);
    EXPECT_EQ(handle, &handle); // a null cell changes nothing
    sim.Control<void (*)(int)>("Sim_SetPresent")(1);
    ASSERT_EQ(FD_OpenDevice(handle), 0);
    EXPECT_NE(handle, &handle);
    // The fives show that a failed status call clears the words, so an old press cannot be taken
    // for a new one.
    std::array<int64_t, 4> words{5, 5, 5, 5};
    sim.Fail("DIGetButtonStatus", 1, 1);
    EXPECT_EQ(FD_GetButtonStatus(handle, words), 1);
    EXPECT_EQ(words, (std::array<int64_t, 4>{0, 0, 0, 0}));
    // Closing sets handle to null, so the old value is kept to try it afterwards.
    void* closed = handle;
    EXPECT_EQ(FD_CloseDevice(handle), 0);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(FD_DoMeasurement(closed), 0x80000002ll); // the library refuses a closed handle
}

// Calibrated for light and then for reflective readings, the device is in the
// reflective mode: a light reading puts it back into the ambient mode first,
// and only when it is in the other mode.
TEST_F(FD7Test, AReadingTakesTheModeOfItsWindow)
{
    std::string message;
    ASSERT_TRUE(Connect(app, message));
    ASSERT_TRUE(Calibrated(false, message));
    // The order matters: the second calibration leaves the device in the reflective mode, from
    // which the first light reading has to switch.
    ASSERT_TRUE(Calibrated(true, message));
    sim.Target(kLightSource);
    sim.NoiseFree();
    std::vector<double> values(75, 0.0);
    bool pressed = false;
    const std::vector<std::string> light = {"DIGetButtonStatus(dev)", "DISetProperty(dev,0,3)", "DIDoMeasurement(dev)",
                                            "DIGetSpectrum(dev,0,75)"};
    // The first round expects all four calls. The second leaves out light[1], the mode setting,
    // because the device is already in the ambient mode.
    for (const auto& expected : {light, std::vector<std::string>{light[0], light[2], light[3]}}) {
        Press(0);
        sim.ClearLog();
        ASSERT_EQ(Read(0, 75, values, pressed), 0);
        EXPECT_TRUE(pressed);
        EXPECT_EQ(sim.Calls(), expected);
        EXPECT_NEAR(values[40] / 1000, 1.0, 1e-5); // the light at 560 nm, in mW
    }
    Press(1);
    sim.ClearLog();
    ASSERT_EQ(Read(1, 36, values, pressed), 0);
    // Entry 0 is the button poll, so entry 1 must be the switch back to the reflective mode.
    EXPECT_EQ(sim.Calls().at(1), "DISetProperty(dev,0,0)");
}

} // namespace FD7Tests
