// The simulated vendor libraries driven from outside the process: every
// control reaches them through simctl, as a person at a terminal would, while
// the application's own drivers and windows do the measuring.
#include "measure/AcquisitionFixture.h"
#include "instruments/FD7Module.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/Instrument.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "instruments/eXactModule.h"
#include "tools/ChildProcess.h"
#include "support/TempFolder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

// One simctl run: its answer, every line of it.
std::vector<std::string> Simctl(const std::vector<std::string>& words)
{
    std::vector<std::string> argv = {SIMCTL_PATH};
    argv.insert(argv.end(), words.begin(), words.end());
    ChildProcess simctl(argv);
    std::vector<std::string> lines;
    // ReadLine gives the text "(no answer)" when no further line comes, and that alone ends the
    // loop; an empty line is kept as part of the answer.
    for (std::string line; (line = simctl.ReadLine(10000)) != "(no answer)";)
        lines.push_back(line);
    return lines;
}

// The last line of the answer: "ok" or "error: ...".
std::string Ask(const std::vector<std::string>& words)
{
    const auto lines = Simctl(words);
    // A run that printed nothing must not pass for "ok", nor may back() be called on an empty
    // vector.
    return lines.empty() ? "(nothing)" : lines.back();
}

// The desktop's clock, so that a wait in the application really lasts while
// simctl runs beside it.
class RealClock : public RecordingPlatform {
public:
    // Sixty ticks to the second, counted from construction. Multiplying before dividing keeps the
    // short spans: 50 ms is 50 * 60 / 1000 = 3 ticks, while 50 / 1000 first would give 0.
    int64_t Ticks() override
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start_).count() *
               60 / 1000;
    }
    void WaitTicks(int64_t ticks) override
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(ticks * 1000 / 60));
    }

private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Puts simctl beside the acquisition fixture. The suite names the control folder once for all
// tests, and each test ends its vendor session before the base fixture is torn down. The simulated
// libraries stay loaded from one test to the next, so a test resets its instrument through simctl
// before relying on its state.
class SimControlTest : public AcquisitionTest {
protected:
    static void SetUpTestSuite()
    {
        // Before any library loads: each opens its channel when it loads. The
        // folder goes when the program ends.
        static const TempFolder folder("simctl");
        // simctl finds the libraries through this variable too, so both sides have to see the same
        // folder.
        setenv("VANTOREL_SIM_CONTROL", folder.Path().c_str(), 1);
    }
    void SetUp() override
    {
        AcquisitionTest::SetUp();
        ClearMyiroEvents();
    }
    void TearDown() override
    {
        EndVendorSession();
        AcquisitionTest::TearDown();
    }
    // Starts a measuring series as a user would: instrument and conditions go into the settings,
    // the number of readings into the field, and only then is the start button clicked. The tests
    // delete the returned window themselves at their end.
    WinMeasSpecRefl* OpenFor(const std::string& instrument, const char* count)
    {
        application->InstrumentName = instrument;
        application->InstrumentIlluminant = "A";
        application->InstrumentFilter = "None";
        application->SpectrumType = 3;
        WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
        w->FldNMeasure->setText(count);
        w->BtnStartStop->click();
        return w;
    }
    WinCollection* Current() const { return application->GetFrontDocWindow(); }
    std::size_t Filed() const { return Current() ? Current()->Collection().spec.size() : 0; }
};

} // namespace

TEST_F(SimControlTest, LibrariesAnswerOnlyOnceLoadedAndRefuseLinesTheyDoNotKnow)
{
    {
        // A library stays loaded once a test has loaded it: asked where no
        // library has opened its channel, simctl finds the FD-7 not loaded
        // whichever tests ran before.
        const TempFolder none("simctl_none");
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        const std::string folder = std::getenv("VANTOREL_SIM_CONTROL");
        setenv("VANTOREL_SIM_CONTROL", none.Path().c_str(), 1);
        // Each says what loads it: the connection window opening, the
        // instrument chosen, or Connect.
        EXPECT_EQ(Ask({"fd7", "press"}),
                  "error: the FD-7 library is not loaded; choose the instrument and click Connect first");
        EXPECT_EQ(Ask({"i1pro", "press"}), "error: the i1Pro library is not loaded; open the connection window first");
        EXPECT_EQ(Ask({"i1pro3", "press"}),
                  "error: the i1Pro3 library is not loaded; open the connection window first");
        EXPECT_EQ(Ask({"myiro", "press"}), "error: the MYIRO-1 library is not loaded; choose the instrument first");
        // Put back for the rest of the suite. The checks above are EXPECT and not ASSERT, since a
        // failed ASSERT would leave the test before this line.
        setenv("VANTOREL_SIM_CONTROL", folder.c_str(), 1);
    }
    std::array<void*, 9> list{};
    int64_t count = 0;
    I1ProModule::I1GetDevices(list, count); // loads the library
    EXPECT_EQ(Ask({"i1pro", "reset"}), "ok");
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {"i1pro", "frobnicate"}, {"i1pro", "target", "moon"}, {"i1pro", "display", "2", "0", "0"},
             {"i1pro", "fail", "I1_GetSpectrum", "0", "5"}, {"i1pro", "sets", "2"}}) {
        // rfind with position 0 matches at the start only, so this asks for the prefix and leaves
        // the wording free.
        EXPECT_EQ(Ask(bad).rfind("error: ", 0), 0u) << bad[1];
    }
    // Without this the log would also hold the calls made earlier, and the exact comparison below
    // would fail.
    EXPECT_EQ(Ask({"i1pro", "clearlog"}), "ok");
    I1ProModule::I1GetDevices(list, count);
    EXPECT_EQ(Simctl({"i1pro", "log"}), (std::vector<std::string>{"I1_GetDevices()", "ok"}));
}

TEST_F(SimControlTest, I1ProCalibratesThenMeasuresASampleAndAnUnpluggedOneBeeps)
{
    std::array<void*, 9> list{};
    int64_t count = 0;
    I1ProModule::I1GetDevices(list, count);
    ASSERT_EQ(Ask({"i1pro", "reset"}), "ok");
    // The first call loaded the library, without which simctl has nothing to reset. The list is
    // fetched again so that the device opened is one reported after the reset.
    I1ProModule::I1GetDevices(list, count);
    application->i1Device = list[0];
    ASSERT_EQ(I1ProModule::I1OpenDevice(application->i1Device), 0);
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(*application, "D", "M0 (Illum. A)", message)) << message;
    ASSERT_EQ(Ask({"i1pro", "target", "sample", "1"}), "ok");

    Front();
    WinMeasSpecRefl* w = OpenFor("i1Pro", "3");
    // A press waits in the simulated library until the window polls for it. The test calls the
    // timer's action itself, so each press is taken up at a known moment, and the third completes
    // the specimen.
    for (int k = 0; k < 3; ++k) {
        ASSERT_EQ(Ask({"i1pro", "press"}), "ok");
        w->Timer1_Action();
    }
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.NMeasurements, 3);
    // The sample's green band, far from the white tile's flat 0.9.
    EXPECT_GT(s.DataOriginal[15], 0.6);
    // The tile's flat 0.9 would pass the check above but not this one.
    EXPECT_LT(s.DataOriginal[30], 0.2);

    ASSERT_EQ(Ask({"i1pro", "press"}), "ok");
    w->Timer1_Action();
    ASSERT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 3");
    ASSERT_EQ(Ask({"i1pro", "unplug"}), "ok");
    // Cleared so that only the failed reading is counted. It must cost one beep and nothing else:
    // the reading already taken stays, the counter remains at 2 and no specimen is added.
    rec.Beeps = 0;
    w->BtnMeasure->click();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 3");
    EXPECT_EQ(Filed(), 1u);
    delete w;
}

TEST_F(SimControlTest, FD7CalibrationEndsWhenSimctlPressesTheButton)
{
    std::string message;
    ASSERT_TRUE(FD7Module::Connect(*application, message)) << message;
    ASSERT_EQ(Ask({"fd7", "reset"}), "ok");
    FD7Module::FD_CloseDevice(FD7Module::FDDevice);
    ASSERT_TRUE(FD7Module::Connect(*application, message)) << message;

    RealClock clock;
    clock.UseDynamicLoader = true;
    setPlatform(&clock);
    // Declared outside the callback so that the process outlives it and its answer can be read
    // after the calibration.
    std::unique_ptr<ChildProcess> press;
    // The press comes while the calibration waits for it, as a person's would.
    const bool calibrated = FD7Module::Calibrate(true, 0, [&] {
        // Only starts simctl and returns, so that the calibration goes on to its wait while the
        // press is on its way. Ask would hold it here until simctl had finished.
        press = std::make_unique<ChildProcess>(std::vector<std::string>{SIMCTL_PATH, "fd7", "press"});
    }, message);
    // clock is a local, so rec has to be the platform again before the test ends; for that reason
    // no ASSERT stands between the two setPlatform calls.
    setPlatform(&rec);
    // Unpressed, the calibration ends at its time limit, with a message.
    EXPECT_TRUE(calibrated) << message;
    // Still null if the calibration never called back, and the next line dereferences it.
    ASSERT_TRUE(press);
    EXPECT_EQ(press->ReadLine(), "ok");

    ASSERT_EQ(Ask({"fd7", "target", "sample"}), "ok");
    Front();
    WinMeasSpecRefl* w = OpenFor("FD-7", "1");
    ASSERT_EQ(Ask({"fd7", "press"}), "ok");
    w->Timer1_Action();
    EXPECT_EQ(Filed(), 1u);
    delete w;
}

TEST_F(SimControlTest, ExactButtonTakesAReading)
{
    ASSERT_TRUE(eXactModule::eXact_Connect());
    ASSERT_EQ(Ask({"exact", "reset"}), "ok");
    ASSERT_TRUE(eXactModule::eXact_Connect());
    ASSERT_TRUE(eXactModule::eXact_CalibrateStep("Auto"));
    ASSERT_EQ(Ask({"exact", "target", "sample", "2"}), "ok");
    Front();
    WinMeasSpecRefl* w = OpenFor("eXact", "2");
    w->Timer1_Action(); // nothing pressed yet
    // A poll without a press must not count as a reading, or the two presses below would not fill
    // the series exactly.
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(Ask({"exact", "press"}), "ok");
        w->Timer1_Action();
    }
    ASSERT_EQ(Filed(), 1u);
    EXPECT_EQ(Current()->Collection().spec[0]->NMeasurements, 2);
    delete w;
}

TEST_F(SimControlTest, MyiroButtonReadingsAndAnUnpluggedStartBeeps)
{
    auto driver = std::make_shared<MYIRO>(*application);
    ASSERT_EQ(driver->Connect(), 0);
    ASSERT_EQ(Ask({"myiro", "reset"}), "ok");
    ASSERT_EQ(driver->Connect(), 0);
    driver->SetMeasureMode(Instrument::Reflective);
    ASSERT_EQ(driver->Calibrate(Instrument::Reflective), 0);
    // Set again so that the readings do not depend on the mode the calibration leaves behind.
    driver->SetMeasureMode(Instrument::Reflective);
    application->currentInstrument = driver;
    ASSERT_EQ(Ask({"myiro", "target", "sample", "3"}), "ok");

    Front();
    WinMeasSpecRefl* w = OpenFor("MYIRO-1", "2");
    for (int k = 0; k < 2; ++k) {
        ASSERT_EQ(Ask({"myiro", "press"}), "ok");
        // The reading is complete by the time simctl has answered, so the window's next poll can
        // take it without a wait.
        EXPECT_TRUE(MYIROModule::isMeasureCompleted);
        w->Timer1_Action();
    }
    ASSERT_EQ(Filed(), 1u);
    EXPECT_EQ(Current()->Collection().spec[0]->NMeasurements, 2);

    // The remote start of an unplugged instrument is refused: one beep.
    ASSERT_EQ(Ask({"myiro", "unplug"}), "ok");
    rec.Beeps = 0;
    w->GetSpecimenRemoteMYIRO();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(Filed(), 1u);
    // The filed series was followed by a new one, which the refused start has not advanced.
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");

    // Plugged in again, it connects and measures as before.
    ASSERT_EQ(Ask({"myiro", "replug"}), "ok");
    ASSERT_EQ(driver->Connect(), 0);
    // The target is still sample 3 from above; the white one has to be in place before
    // calibrating.
    ASSERT_EQ(Ask({"myiro", "target", "white"}), "ok");
    EXPECT_EQ(driver->Calibrate(Instrument::Reflective), 0);
    delete w;
}

TEST_F(SimControlTest, I1Pro3MeasuresTheDisplayColourSetByHandAndAnUnpluggedOneBeeps)
{
    std::array<void*, 9> list{};
    uint32_t count = 0;
    I1Pro3Module::I1Pro3GetDevices(list, count);
    ASSERT_EQ(Ask({"i1pro3", "reset"}), "ok");
    I1Pro3Module::I1Pro3GetDevices(list, count);
    application->i1Pro3Device = list[0];
    ASSERT_EQ(I1Pro3Module::I1Pro3OpenDevice(list[0]), 0);
    // Done once for all modes, as the test goes on to use emission and then reflectance without
    // calibrating again.
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_AllModes(*application));

    // A monitor reading measures what the display shows, as simctl set it.
    ASSERT_EQ(I1Pro3Module::I1Pro3SetOption(list[0], "MeasurementMode", "EmissionSpot"), 0);
    const struct {
        const char* red;
        const char* blue;
        double peakNm;
    } colours[] = {{"1", "0", 610}, {"0", "1", 450}};
    for (const auto& c : colours) {
        ASSERT_EQ(Ask({"i1pro3", "display", c.red, "0", c.blue}), "ok");
        ASSERT_EQ(I1Pro3Module::I1Pro3TriggerMeasurement(list[0]), 0);
        std::vector<double> spectrum(36);
        ASSERT_EQ(I1Pro3Module::I1Pro3GetSpectrum(list[0], spectrum, 0), 0);
        const auto peak = std::max_element(spectrum.begin(), spectrum.end()) - spectrum.begin();
        // The 36 values run from 380 to 730 nm in steps of 10, so red must peak at index 23 (610
        // nm) and blue at index 7 (450 nm).
        EXPECT_EQ(380 + 10 * peak, c.peakNm);
    }

    ASSERT_EQ(I1Pro3Module::I1Pro3SetOption(list[0], "MeasurementMode", "ReflectanceSpot"), 0);
    ASSERT_EQ(Ask({"i1pro3", "target", "sample", "0"}), "ok");
    application->InstrumentSerialNumber = "3000001";
    Front();
    WinMeasSpecRefl* w = OpenFor("i1Pro3(LA)", "2");
    ASSERT_EQ(Ask({"i1pro3", "press"}), "ok");
    w->Timer1_Action();
    ASSERT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    ASSERT_EQ(Ask({"i1pro3", "unplug"}), "ok");
    rec.Beeps = 0;
    w->BtnMeasure->click();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // One reading of two was taken before the unplugging, and an unfinished series files nothing.
    EXPECT_EQ(Filed(), 0u);
    delete w;
}
