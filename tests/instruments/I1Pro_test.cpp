/*
 * Runs the i1Pro library wrappers and the calibration routines built on them against a simulated
 * vendor library, and checks results, message texts and the exact calls that reach the library.
 * Each test starts with the first listed device open in app.i1Device and an empty call log. A test
 * then steers the simulation, by changing the target under the instrument or making a chosen call
 * fail, runs a routine, and compares sim.Calls() with the expected list. Mode changes are
 * remembered in app between routines, so the order of calibrations within a test matters.
 */
#include "SimFixture.h"

#include "instruments/I1Pro.h"
#include "instruments/I1ProModule.h"

#include <cmath>

// A namespace of its own: in a batch of files the using reaches no other.
namespace I1ProTests {
using namespace I1ProModule;

namespace {

class I1ProTest : public SimTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first, because app, which the lines below fill, comes from it.
        SimTest::SetUp();
        sim.Reset();
        std::array<void*, 9> list{};
        int64_t count = 0;
        I1GetDevices(list, count);
        app.i1Device = list[0];
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // device that did not open.
        ASSERT_EQ(I1OpenDevice(app.i1Device), 0);
        // Cleared last, so that listing and opening the device do not show up in the calls a test
        // expects.
        sim.ClearLog();
    }
    // Built after the base fixture and before SetUp runs, and destroyed before the base, so the
    // simulation is there for the whole of each test.
    SimLibrary sim{"libi1Pro.so"};
};

} // namespace

TEST_F(I1ProTest, ErrorTextsAndButton)
{
    EXPECT_EQ(I1GetErrorType(0), "No error");
    EXPECT_EQ(I1GetErrorType(54), "Not on white tile");
    EXPECT_EQ(I1GetErrorType(1001), "Button not pressed");
    for (int64_t code : {9, 3, 50, 1002, -1})
        EXPECT_EQ(I1GetErrorType(code), "") << code;

    EXPECT_FALSE(I1ButtonPressed(app.i1Device));
    // Control looks the function up by name, so the compiler cannot check the signature given
    // here; it has to match the simulation's own.
    sim.Control<void (*)()>("Sim_PressButton")();
    EXPECT_TRUE(I1ButtonPressed(app.i1Device));
    // Asking uses up the press: one press gives one true answer, and the next question finds the
    // button released.
    EXPECT_FALSE(I1ButtonPressed(app.i1Device)); // once
}

TEST_F(I1ProTest, DeviceListsKeepToTheirNineSlots)
{
    // Twelve devices are offered to a list of nine slots. The count that comes back is 9, the
    // slots filled, and not the 12 devices present, so a loop up to count stays inside the array.
    sim.Control<void (*)(int, const char*)>("Sim_SetDevices")(12, "i1Pro");
    std::array<void*, 9> list{};
    int64_t count = 0;
    EXPECT_EQ(I1GetDevices(list, count), 0);
    EXPECT_EQ(count, 9);
    for (void* handle : list)
        EXPECT_NE(handle, nullptr);
    // Different handles at both ends show that the slots hold separate devices and not one handle
    // repeated.
    EXPECT_NE(list[0], list[8]);
    // A handle of a closed device is refused with the library's code.
    EXPECT_EQ(I1OpenDevice(list[2]), 0);
    EXPECT_EQ(I1CloseDevice(list[2]), 0);
    // Code 11 is the one the calibration routines report as "Device not open".
    EXPECT_EQ(I1Calibrate(list[2]), 11);
}

TEST_F(I1ProTest, SpectrumAndOptionReads)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(app, "D", "M0 (Illum. A)", message));
    // The buffer is longer than a spectrum and filled with -1, a value the test can recognise, so
    // that every entry the library leaves alone can be told from one it wrote.
    std::vector<double> spectrum(40, -1.0);
    EXPECT_EQ(I1GetSpectrum(app.i1Device, spectrum, 0), 14); // nothing measured yet
    // A refused read leaves the caller's buffer as it was.
    EXPECT_EQ(spectrum[0], -1.0);
    ASSERT_EQ(I1TriggerMeasurement(app.i1Device), 0);
    EXPECT_EQ(I1GetNumberOfAvailableSamples(app.i1Device), 1);
    ASSERT_EQ(I1GetSpectrum(app.i1Device, spectrum, 0), 0);
    EXPECT_GT(spectrum[35], 0.8); // the white tile
    // A spectrum has 36 values, 380 to 730 nm in steps of 10, so index 35 is the last one written
    // and index 36 must still hold the filler.
    EXPECT_EQ(spectrum[36], -1.0);

    std::string value;
    int64_t length = 0;
    EXPECT_EQ(I1GetOption(app.i1Device, "DeviceTypeKey", value, length), 0);
    EXPECT_EQ(value, "i1Pro");
    EXPECT_EQ(length, 5);
    EXPECT_EQ(I1GetOption(app.i1Device, "NoSuchKey", value, length), 10);
    EXPECT_EQ(value, "");
    // After a refused key the length is 1024 and not the length of a text, so callers must go by
    // the return code before they use it.
    EXPECT_EQ(length, 1024);
}

// The whole call list is compared, so a missing, extra or reordered call fails the test. The mode
// has to be set before the calibration, as the library calibrates in the mode it is in; Flash adds
// its recognition key after that.
TEST_F(I1ProTest, EachRoutineSetsItsModeThenCalibrates)
{
    using Routine = bool (*)(InstrumentSession&, std::string&);
    struct Case {
        Routine routine;
        std::vector<std::string> calls;
    } cases[] = {
        {I1Pro::Calibrate_i1_DualReflectanceSpot, {"I1_SetOption(0,MeasurementMode,DualReflectanceSpot)", "I1_Calibrate(0)"}},
        {I1Pro::Calibrate_i1_AmbientSpot, {"I1_SetOption(0,MeasurementMode,AmbientLightSpot)", "I1_Calibrate(0)"}},
        {I1Pro::Calibrate_i1_EmissiveSpot, {"I1_SetOption(0,MeasurementMode,EmissionSpot)", "I1_Calibrate(0)"}},
        {I1Pro::Calibrate_i1_Transmissive, {"I1_SetOption(0,MeasurementMode,EmissionSpot)", "I1_Calibrate(0)"}},
        {I1Pro::Calibrate_i1_Flash,
         {"I1_SetOption(0,MeasurementMode,AmbientLightScan)", "I1_Calibrate(0)",
          "I1_SetOption(0,RecognitionKey,RecognitionFlash)"}},
    };
    for (const Case& c : cases) {
        sim.ClearLog();
        // Text left from an earlier run must not survive a successful one, so the message starts
        // out filled.
        std::string message = "old text";
        EXPECT_TRUE(c.routine(app, message));
        EXPECT_EQ(message, "");
        EXPECT_EQ(sim.Calls(), c.calls);
    }
    // The mode follows from revision and condition together. M2 uses the dual mode on revision E
    // but the single mode when no revision is known; M1 uses the dual mode on D; M0 stays single
    // even on E. The combined M0+M1+M2 entry sets neither mode nor result index and goes straight
    // to the calibration.
    struct Reflective {
        const char* revision;
        const char* condition;
        std::vector<std::string> calls;
    } reflective[] = {
        {"E", "M2 (UV Cut)", {"I1_SetOption(0,MeasurementMode,DualReflectanceSpot)", "I1_SetOption(0,ResultIndexKey,M2)", "I1_Calibrate(0)"}},
        {"", "M2 (UV Cut)", {"I1_SetOption(0,MeasurementMode,ReflectanceSpot)", "I1_SetOption(0,ResultIndexKey,M2)", "I1_Calibrate(0)"}},
        {"D", "M1 (D50)", {"I1_SetOption(0,MeasurementMode,DualReflectanceSpot)", "I1_SetOption(0,ResultIndexKey,M1)", "I1_Calibrate(0)"}},
        {"E", "M0 (Illum. A)", {"I1_SetOption(0,MeasurementMode,ReflectanceSpot)", "I1_SetOption(0,ResultIndexKey,M0)", "I1_Calibrate(0)"}},
        {"E", "M0+M1+M2", {"I1_Calibrate(0)"}},
    };
    for (const Reflective& c : reflective) {
        sim.ClearLog();
        std::string message;
        EXPECT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(app, c.revision, c.condition, message));
        EXPECT_EQ(sim.Calls(), c.calls) << c.condition;
    }
}

TEST_F(I1ProTest, AFailingStepEndsTheRoutineWithItsText)
{
    std::string message;
    // Fail takes the function, which of its coming calls is to fail, and the code to return. The
    // failure is used up once it has happened.
    sim.Fail("I1_SetOption", 1, 11);
    EXPECT_FALSE(I1Pro::Calibrate_i1_EmissiveSpot(app, message));
    EXPECT_EQ(message, "Device not open");
    // The refused call is logged too, so one entry means the mode was tried and nothing followed
    // it.
    EXPECT_EQ(sim.Calls().size(), 1u); // no calibration after a failed mode

    sim.Target(kSample); // the calibration wants the white tile
    EXPECT_FALSE(I1Pro::Calibrate_i1_AmbientSpot(app, message));
    EXPECT_EQ(message, "Not on white tile");

    // Back on the tile, so that the injected code is what ends the next calibration and not the
    // wrong target.
    sim.Target(kWhiteTile);
    sim.Fail("I1_Calibrate", 1, 99);
    EXPECT_FALSE(I1Pro::Calibrate_i1_DualReflectanceSpot(app, message));
    // Code 99 has no text of its own, so the message is built from the number.
    EXPECT_EQ(message, "Unknown error code 99");

    sim.Fail("I1_SetOption", 2, 10); // the recognition key, after the calibration
    EXPECT_FALSE(I1Pro::Calibrate_i1_Flash(app, message));
    EXPECT_EQ(message, "Invalid argument");

    // The same routine straight after its failure: with the injected code used up it runs through
    // and replaces the old text.
    EXPECT_TRUE(I1Pro::Calibrate_i1_Flash(app, message));
    EXPECT_EQ(message, "");
}

// A reading goes back to the mode its window's last calibration left, and
// only from another mode; a type not calibrated reads as the library stands.
TEST_F(I1ProTest, AReadingReturnsToTheModeOfItsWindowsCalibration)
{
    // Three calibrations in a row leave three modes to return to: ReflectanceSpot for type 3,
    // EmissionSpot for type 4 and AmbientLightSpot for type 0. Ambient came last, so the library
    // stands in that mode when the table starts.
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(app, "D", "M0 (Illum. A)", message));
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive(app, message));
    ASSERT_TRUE(I1Pro::Calibrate_i1_AmbientSpot(app, message));
    const std::string set = "I1_SetOption(0,MeasurementMode,";
    // The rows are one sequence, each starting in the mode the row before left. Type 0 needs no
    // call at first, type 3 switches to ReflectanceSpot and a second 3 is silent; after type 4 has
    // moved to EmissionSpot, type 0 has to switch back. Reordering the rows changes the calls to
    // expect.
    struct Case {
        int64_t type;
        std::vector<std::string> calls;
    } cases[] = {
        {0, {}},
        {3, {set + "ReflectanceSpot)"}},
        {3, {}},
        {1, {}}, // the monitor, not calibrated: in the reflective mode still
        {4, {set + "EmissionSpot)"}},
        {0, {set + "AmbientLightSpot)"}},
        {2, {}},
        {5, {}},
        {-1, {}},
    };
    for (const Case& c : cases) {
        sim.ClearLog();
        EXPECT_EQ(I1Pro::EnterModeFor(app, c.type), 0) << c.type;
        EXPECT_EQ(sim.Calls(), c.calls) << c.type;
    }
}

TEST_F(I1ProTest, ARefusedModeIsTriedAgainAndAFailedCalibrationLeavesNoneToGoBackTo)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(app, "D", "M0 (Illum. A)", message));
    ASSERT_TRUE(I1Pro::Calibrate_i1_EmissiveSpot(app, message));
    const std::vector<std::string> reflective{"I1_SetOption(0,MeasurementMode,ReflectanceSpot)"};
    sim.Fail("I1_SetOption", 1, 52);
    // The library's code is handed back unchanged and the refused mode is not noted as reached.
    // That is why the next request for type 3 sends the same option again.
    EXPECT_EQ(I1Pro::EnterModeFor(app, 3), 52);
    sim.ClearLog();
    EXPECT_EQ(I1Pro::EnterModeFor(app, 3), 0);
    EXPECT_EQ(sim.Calls(), reflective);

    // Off the white tile the new reflective calibration fails in its new mode.
    sim.Target(kSample);
    // Revision D with M1 asks for the dual mode, which is set before the calibration fails. The
    // library is now in a mode that no successful calibration stands for.
    EXPECT_FALSE(I1Pro::Calibrate_i1_ReflectanceSpot(app, "D", "M1 (D50)", message));
    sim.ClearLog();
    EXPECT_EQ(I1Pro::EnterModeFor(app, 3), 0);
    EXPECT_EQ(I1Pro::EnterModeFor(app, 1), 0);
    // The single call belongs to type 1, whose emissive calibration still counts. Type 3 lost its
    // mode with the failed calibration, so it sends nothing and returns 0.
    EXPECT_EQ(sim.Calls(), std::vector<std::string>{"I1_SetOption(0,MeasurementMode,EmissionSpot)"});

    // Forgetting covers the emissive calibration as well: type 1, which had a mode to return to a
    // moment ago, now sends nothing.
    I1Pro::ForgetModes(app);
    sim.ClearLog();
    for (int64_t type : {0, 1, 3, 4})
        EXPECT_EQ(I1Pro::EnterModeFor(app, type), 0);
    EXPECT_TRUE(sim.Calls().empty());
}

TEST_F(I1ProTest, TransmissiveReferenceOfTheLightBox)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive(app, message));
    sim.Target(kLightBox);
    // Without noise the four readings are identical, which is what lets the deviation below be
    // compared with exactly 0.
    sim.NoiseFree();
    sim.ClearLog();
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive2(app));
    // One mode setting, then four times a trigger and a read: 1 + 4 * 2 = 9 calls.
    EXPECT_EQ(sim.Calls().size(), 9u);
    const Specimen& ref = *app.RelSpecimen;
    EXPECT_EQ(ref.NumData, 36);
    EXPECT_EQ(ref.DataStart, 380);
    EXPECT_EQ(ref.DataInc, 10);
    // The simulated box: 50 * (0.5 + (nm - 360) / 370), the same four times.
    EXPECT_NEAR(ref.DataOriginal[0], 50 * (0.5 + 20.0 / 370), 1e-4);
    // The first band is 380 nm, so the mean above is 50 * (0.5 + 20 / 370), about 27.70, and four
    // equal readings deviate by nothing.
    EXPECT_EQ(ref.DataStdDev[0], 0.0);
    EXPECT_TRUE(app.RelSpecDefined);
}

TEST_F(I1ProTest, AFailedLightBoxReadingWritesNothing)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive(app, message));
    sim.Target(kLightBox);
    for (const char* step : {"I1_SetOption", "I1_TriggerMeasurement", "I1_GetSpectrum"}) {
        // Recognisable old values, set anew for each step, so that a partial write by any of the
        // three failures would show.
        app.RelSpecimen->DataOriginal[0] = 5.0;
        app.RelSpecimenAverage = 5.0;
        // The mode is set once, so its first call fails. Trigger and read fail on their fourth
        // call, after three good readings, which shows that nothing is stored until all four are
        // in.
        sim.Fail(step, std::string(step) == "I1_SetOption" ? 1 : 4, 52);
        EXPECT_FALSE(I1Pro::Calibrate_i1_Transmissive2(app)) << step;
        EXPECT_EQ(app.RelSpecimen->DataOriginal[0], 5.0);
        EXPECT_EQ(app.RelSpecimen->NumData, 0);
        EXPECT_EQ(app.RelSpecimenAverage, 5.0);
        EXPECT_FALSE(app.RelSpecDefined);
    }
}

TEST_F(I1ProTest, QuitResetIsQuietWithoutTheLibrary)
{
    EXPECT_EQ(ResetOptions(), "");
    EXPECT_EQ(sim.Calls(), std::vector<std::string>{"I1_SetGlobalOption(Reset,All)"});
    // The folder is looked up again at the next call, so changing the variable takes effect
    // although the library has already been used.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    EXPECT_EQ(ResetOptions(), "");
    EXPECT_TRUE(rec.Messages.empty());
    // An ordinary wrapper throws when its library cannot be found; ResetOptions, above, swallows
    // the same condition and shows no message.
    EXPECT_THROW(I1Calibrate(app.i1Device), FunctionNotFoundError);
}

TEST_F(I1ProTest, AFlashStoresSeveralReadingsToDrain)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Flash(app, message));
    sim.Target(kLightSource);
    ASSERT_EQ(I1TriggerMeasurement(app.i1Device), 0);
    const int64_t n = I1GetNumberOfAvailableSamples(app.i1Device);
    // One trigger stores three readings, so a caller has to ask for the number and read each index
    // from 0 to n - 1.
    ASSERT_EQ(n, 3);
    std::vector<double> first(36), last(36);
    EXPECT_EQ(I1GetSpectrum(app.i1Device, first, 0), 0);
    EXPECT_EQ(I1GetSpectrum(app.i1Device, last, n - 1), 0);
    // Index 18 is 380 + 18 * 10 = 560 nm, the middle of the range.
    EXPECT_GT(first[18], last[18]); // the flash fades
    // The index counts from 0, so n is one past the end and gives the same code as a read before
    // any measurement.
    EXPECT_EQ(I1GetSpectrum(app.i1Device, last, n), 14);
}

} // namespace I1ProTests
