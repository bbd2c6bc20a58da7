// The FD-7, eXact and MYIRO-1 acquisitions of the specimen windows against
// the simulated vendor libraries: readings, series, filing, routing and
// every refused reading.
#include "AcquisitionFixture.h"
#include "collection/WinCollection.h"
#include "difference/WinDifference.h"
#include "instruments/FD7Module.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "instruments/SimLibrary.h"
#include "instruments/SimTargets.h"
#include "instruments/eXactModule.h"
#include "lighting/WinLighting.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdlib>

namespace {

// Drives the measuring windows through three simulated vendor libraries. A test connects and
// calibrates an instrument, opens its window, presses a simulated button or clicks Measure, and
// calls Timer1_Action itself in place of waiting for the timer. The results are then read from the
// front collection window.
class VendorAcquisitionTest : public AcquisitionTest {
protected:
    void SetUp() override
    {
        AcquisitionTest::SetUp();
        for (const SimLibrary* lib : {&fd7, &exact, &myiro}) {
            lib->Reset();
            // Without noise, repeated readings of one target are equal, which lets the tests
            // expect a deviation of exactly 0 and compare filed values with a second direct read.
            lib->NoiseFree();
        }
        ClearMyiroEvents();
    }
    void TearDown() override
    {
        // The vendor session ends first because the base TearDown unsets the path by which the
        // libraries are found.
        EndVendorSession();
        AcquisitionTest::TearDown();
    }

    // The instrument as the connection window leaves it, then the window opened.
    WinMeasSpecRefl* OpenFor(const std::string& instrument, int64_t type = 3)
    {
        application->InstrumentName = instrument;
        application->InstrumentConnected = true;
        application->SpectrumType = type;
        return WinMeasSpecRefl::Instance();
    }

    // A failed ASSERT in this helper leaves only the helper; the calling test goes on.
    void ConnectFD7(bool reflective)
    {
        std::string message;
        ASSERT_TRUE(FD7Module::Connect(*application, message)) << message;
        fd7.Target(kWhiteTile);
        // Tile and press are both in place before Calibrate, since the test cannot act while that
        // call runs.
        fd7.Control<void (*)(int)>("Sim_PressButton")(1);
        ASSERT_TRUE(FD7Module::Calibrate(reflective, 0, nullptr, message)) << message;
        // The target changes only after calibration, so the white tile is the reference and later
        // readings see the sample or the light source.
        fd7.Target(reflective ? kSample : kLightSource);
    }
    void ConnectExact()
    {
        ASSERT_TRUE(eXactModule::eXact_Connect());
        exact.Target(kWhiteTile);
        ASSERT_TRUE(eXactModule::eXact_CalibrateStep("Auto"));
        exact.Target(kSample);
    }
    void PressFD7(int word) { fd7.Control<void (*)(int)>("Sim_PressButton")(word); }

    std::shared_ptr<MYIRO> ConnectMYIRO(int64_t mode)
    {
        // EXPECT is used throughout because ASSERT needs a function that returns void, and this
        // one returns the driver.
        auto driver = std::make_shared<MYIRO>(*application);
        EXPECT_EQ(driver->Connect(), 0);
        driver->SetMeasureMode(mode);
        // Only the transmissive mode calibrates on the light box; the emissive modes use the white
        // tile here just as the reflective one does.
        myiro.Target(mode == Instrument::Transmissive ? kLightBox : kWhiteTile);
        EXPECT_EQ(driver->Calibrate(mode), 0);
        // Set again so that the driver ends in the requested mode whatever Calibrate did to it.
        driver->SetMeasureMode(mode);
        myiro.Target(kSample);
        // Session and caller share the driver. EndVendorSession drops the session's share, and the
        // test's own pointer goes when the test returns.
        application->currentInstrument = driver;
        return driver;
    }

    WinCollection* Current() const { return application->GetFrontDocWindow(); }
    // No collection window counts as nothing filed, so tests can ask before the first specimen
    // creates one.
    std::size_t Filed() const { return Current() ? Current()->Collection().spec.size() : 0; }
    static void Click(QPushButton* b) { b->click(); }

    SimLibrary fd7{"libfxAPI.so"};
    SimLibrary exact{"libeXact.so"};
    SimLibrary myiro{"libFDXSDK.so"};
};

} // namespace

// Two accepted presses make one specimen: the first only moves cursample from 1 to 2, the second
// files the series and sets the label back to the first reading while polling goes on.
TEST_F(VendorAcquisitionTest, ReflectiveFD7TakesAReadingAtEachPressOfItsSecondWord)
{
    ConnectFD7(true);
    application->InstrumentFilter = "UV-Cut";
    application->InstrumentSerialNumber = "7000123";
    WinMeasSpecRefl* w = OpenFor("FD-7");
    w->FldNMeasure->setText("2");
    w->FldIdentifier1->setText("Tile");
    Click(w->BtnStartStop);

    w->Timer1_Action(); // no press
    PressFD7(0);        // the light window's word
    w->Timer1_Action();
    EXPECT_EQ(w->cursample, 1);
    EXPECT_EQ(Filed(), 0u);

    PressFD7(1);
    w->Timer1_Action();
    EXPECT_EQ(w->cursample, 2);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // Once a reading is in, the count is locked, so the series cannot change length halfway.
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    PressFD7(1);
    w->Timer1_Action();
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.Id1, "Tile");
    EXPECT_EQ(s.Instrument, "FD-7");
    EXPECT_EQ(s.InstrSerNum, "7000123");
    EXPECT_EQ(s.NMeasurements, 2);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataInc, 10);
    EXPECT_EQ(s.NumData, 36);
    EXPECT_EQ(s.DataOriginal[0], 0.0); // UV cut at 380 and 390 nm
    // A maximum of 0 shows that the cut is applied to each reading before it is folded in; cutting
    // only the finished mean would leave the raw maximum here.
    EXPECT_EQ(s.DataMax[1], 0.0);
    EXPECT_GT(s.DataOriginal[2], 0.0);
    EXPECT_EQ(s.DataStdDev[2], 0.0); // two equal readings
    // The 36 values from 380 to 730 nm fill indices 0 to 35, so 36 is the first one past the grid.
    EXPECT_EQ(s.DataOriginal[36], 0.0);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    EXPECT_EQ(w->TxtAcquireDate->text().toStdString(), s.AcquireDate);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(VendorAcquisitionTest, FD7TriggerOrFetchThatFailsIsNoReading)
{
    ConnectFD7(true);
    WinMeasSpecRefl* w = OpenFor("FD-7");
    // With a count of 2, a wrongly counted reading would show as cursample 2. With a count of 1 it
    // would be filed and cursample would be back at 1, looking like no reading.
    w->FldNMeasure->setText("2");
    Click(w->BtnStartStop);
    for (const char* failing : {"DIDoMeasurement", "DIGetSpectrum"}) {
        const int beeps = rec.Beeps;
        // The named function fails once. In the first round the trigger itself is refused; in the
        // second the trigger succeeds and only the fetch of its values fails.
        fd7.Fail(failing, 1, 0x80000007);
        PressFD7(1);
        w->Timer1_Action();
        EXPECT_EQ(rec.Beeps, beeps + 1) << failing;
        EXPECT_EQ(w->cursample, 1) << failing; // no reading of zeros counted
        EXPECT_TRUE(w->Timer1->isActive()) << failing;
    }
    EXPECT_EQ(Filed(), 0u);
}

// Each case sets a condition, ticks once with nothing ready, then presses and ticks again. Exactly
// one specimen must be filed, holding the data set that belongs to the condition.
TEST_F(VendorAcquisitionTest, eXactReadsTheSetOfItsConditionWhenDataAreReady)
{
    ConnectExact();
    WinMeasSpecRefl* w = OpenFor("eXact");
    Click(w->BtnStartStop);
    auto press = [&] { exact.Control<void (*)()>("Sim_PressButton")(); };
    // Set is the eXact's own data set index, not the number ReflectiveCondition returns: A with
    // UV-Cut is set 1 here but condition 2 there. The filter matters with A; D50 with UV-Cut still
    // reads set 0.
    const struct {
        const char* Illuminant;
        const char* Filter;
        int64_t Set;
    } cases[] = {{"A", "None", 0}, {"D50", "UV-Cut", 0}, {"A", "UV-Cut", 1}, {"A", "Polarizer", 2}};
    std::size_t filed = 0;
    for (const auto& c : cases) {
        application->InstrumentIlluminant = c.Illuminant;
        application->InstrumentFilter = c.Filter;
        w->Timer1_Action(); // nothing ready
        EXPECT_EQ(Filed(), filed);
        press();
        w->Timer1_Action();
        // The expected values are read straight from the module after the window has taken its
        // own. The vector is sized beforehand to the grid's (700 - 400) / 10 + 1 = 31 values.
        std::vector<double> expected(31);
        eXactModule::eXact_GetSpectrum(c.Set, expected);
        ASSERT_EQ(Filed(), ++filed) << c.Illuminant << " " << c.Filter;
        const Specimen& s = *Current()->Collection().spec.back();
        EXPECT_EQ(s.DataStart, 400);
        EXPECT_EQ(s.DataEnd, 700);
        EXPECT_EQ(s.NumData, 31);
        EXPECT_EQ(s.InstrIlluminant, c.Illuminant);
        EXPECT_DOUBLE_EQ(s.DataOriginal[30], expected[30]) << c.Set;
        EXPECT_DOUBLE_EQ(s.DataOriginal[0], expected[0]) << c.Set;
    }
    // A condition outside the table reads nothing.
    application->InstrumentFilter = "D65";
    // The illuminant is still A from the last case, so the pair is A with D65. The press makes
    // data ready, which leaves the condition as the only reason for reading nothing.
    press();
    w->Timer1_Action();
    EXPECT_EQ(Filed(), filed);
}

TEST_F(VendorAcquisitionTest, eXactSetTheReadingLacksIsRefusedWithAMessage)
{
    ConnectExact();
    WinMeasSpecRefl* w = OpenFor("eXact");
    application->InstrumentIlluminant = "A";
    application->InstrumentFilter = "Polarizer";
    Click(w->BtnStartStop);
    // The reading now carries one set, index 0, while A with Polarizer asks for index 2. Those are
    // the two numbers the expected message is built from.
    exact.Control<void (*)(int64_t)>("Sim_SetSetCount")(1);
    exact.Control<void (*)()>("Sim_PressButton")();
    w->Timer1_Action();
    EXPECT_EQ(Filed(), 0u);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, eXactModule::MissingSetMessage(1, 2));
    // Stopped, so the message does not come back at every tick.
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(VendorAcquisitionTest, MYIROMeasureThenTheCompletedEventThenTheTickFilesTheSpecimen)
{
    ConnectMYIRO(Instrument::Reflective);
    application->InstrumentIlluminant = "M2";
    application->InstrumentFilter = "None";
    WinMeasSpecRefl* w = OpenFor("MYIRO-1");
    w->FldIdentifier1->setText("Leaf");
    Click(w->BtnStartStop);
    w->Timer1_Action(); // nothing measured yet
    EXPECT_EQ(Filed(), 0u);
    Click(w->BtnMeasure);
    // Measure has already completed when the click returns, so no waiting is needed before the
    // values are read.
    EXPECT_TRUE(MYIROModule::isMeasureCompleted);
    std::vector<double> m2;
    // Taken directly from the driver as the yardstick for the filed values.
    application->currentInstrument->GetSpecimenReflective(2, m2);
    // Set again so that the tick finds a completed measurement whatever the direct read did to the
    // flag.
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.Id1, "Leaf");
    EXPECT_EQ(s.NumData, 36);
    EXPECT_EQ(s.DataOriginal[0], 0.0); // M2 cuts 380 and 390 nm
    // Index 20 is 380 + 20 * 10 = 580 nm, well clear of the cut, so the driver's value must arrive
    // unchanged.
    EXPECT_DOUBLE_EQ(s.DataOriginal[20], m2[20]);
    EXPECT_EQ(s.DataStdDev[20], 0.0); // one reading
    // The tick consumes the event by clearing the flag; without that, the next tick would file the
    // same measurement again.
    EXPECT_FALSE(MYIROModule::isMeasureCompleted);
    w->Timer1_Action(); // the same measurement is not taken twice
    EXPECT_EQ(Filed(), 1u);
}

TEST_F(VendorAcquisitionTest, MYIROReadingWithoutValuesIsNoReading)
{
    auto driver = ConnectMYIRO(Instrument::Reflective);
    WinMeasSpecRefl* w = OpenFor("MYIRO-1");
    // A count of 2 again, so that a reading counted by mistake stays visible in cursample.
    w->FldNMeasure->setText("2");
    Click(w->BtnStartStop);
    // A failed measurement leaves nothing to read; the library's success with
    // no values must not become a reading of zeros.
    myiro.Control<void (*)()>("Sim_FailNextMeasurement")();
    Click(w->BtnMeasure);
    MYIROModule::isMeasureCompleted = true;
    // Calling GetSpecimen directly puts the refusal in the reading itself, not in the tick's test
    // of the flag. Each of the three refusals adds one beep, so the expected totals run 1, 2, 3.
    w->GetSpecimen();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    // Fewer values than the sample count.
    Click(w->BtnMeasure);
    myiro.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(0);
    w->GetSpecimen();
    EXPECT_EQ(rec.Beeps, 2);
    EXPECT_EQ(w->cursample, 1);
    // A sample count the series arrays cannot hold.
    myiro.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(-1);
    // Written straight into the driver, so the limit is tested on the count the window reads from
    // it, without a measurement of that size.
    driver->SamplesCount = 3002;
    w->GetSpecimen();
    EXPECT_EQ(rec.Beeps, 3);
    EXPECT_EQ(Filed(), 0u);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(VendorAcquisitionTest, NoInstrumentObjectTakesNoReadingAndRaisesNothing)
{
    WinMeasSpecRefl* w = OpenFor("MYIRO-1");
    Click(w->BtnStartStop);
    // The flag makes the tick go on to take a reading, where it meets the absent driver. The
    // three-condition method is then called directly, as the tick would not choose it here.
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    w->GetSpecimen_M0M1M2();
    EXPECT_EQ(Filed(), 0u);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(rec.Beeps, 0);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(VendorAcquisitionTest, RemoteMYIROWaitsForTheEventAndReadsTheMeasurement)
{
    ConnectMYIRO(Instrument::Reflective);
    application->InstrumentIlluminant = "M0";
    application->InstrumentFilter = "UV-Cut";
    WinMeasSpecRefl* w = OpenFor("MYIRO-1");

    // Refused start: one beep, nothing else.
    myiro.Fail("FDX_StartMeasurement", 1, -1);
    // This method starts the measurement and waits for its event within the call, so neither
    // Measure nor a tick is involved.
    w->GetSpecimenRemoteMYIRO();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_TRUE(rec.Messages.empty());

    // A failed measurement, and one that never ends, count nothing and say so.
    myiro.Control<void (*)()>("Sim_FailNextMeasurement")();
    w->GetSpecimenRemoteMYIRO();
    myiro.Control<void (*)(int)>("Sim_SetMeasureOutcome")(0);
    const int64_t before = rec.Now;
    w->GetSpecimenRemoteMYIRO();
    // The wait for an event that does not come is bounded, so the window regains control within
    // kMeasureTimeLimit.
    EXPECT_LE(rec.Now - before, MYIRO::kMeasureTimeLimit);
    // Two messages for three failures: the refused start only beeps, so the failed measurement
    // comes first and the timeout second.
    ASSERT_EQ(rec.Messages.size(), 2u);
    EXPECT_EQ(rec.Messages[0].Text, MYIRO::ResultText(MYIRO::kMeasureFailed));
    EXPECT_EQ(rec.Messages[1].Text, MYIRO::ResultText(MYIRO::kMeasureTimeout));
    EXPECT_EQ(Filed(), 0u);
    EXPECT_EQ(w->cursample, 1);

    // Measurements complete again from here. The earlier failures must not have used up a place in
    // the series, so this one reading files the specimen.
    myiro.Control<void (*)(int)>("Sim_SetMeasureOutcome")(3);
    w->GetSpecimenRemoteMYIRO();
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.NumData, 36);
    // The filter alone brings about the cut, as the illuminant is M0: 390 nm is cleared and 400 nm
    // is kept.
    EXPECT_EQ(s.DataOriginal[1], 0.0);
    EXPECT_GT(s.DataOriginal[2], 0.0);

    // Unplugged: said so at once.
    myiro.Control<void (*)()>("Sim_Unplug")();
    w->GetSpecimenRemoteMYIRO();
    EXPECT_EQ(Filed(), 1u);
    EXPECT_FALSE(rec.Messages.empty());
}

// Which acquisitions hand their specimen to the Difference window.
TEST_F(VendorAcquisitionTest, OnlyTheeXactAndMYIROReadingsRouteToTheDifferenceWindow)
{
    // All three instruments are connected at once, but the window is opened for the FD-7. Only
    // that reading therefore goes through the tick; the others call their own methods directly.
    ConnectFD7(true);
    ConnectExact();
    ConnectMYIRO(Instrument::Reflective);
    application->InstrumentIlluminant = "A";
    application->InstrumentFilter = "None";
    WinMeasSpecRefl* w = OpenFor("FD-7");
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(0);
    Click(w->BtnStartStop);

    // Existing is asked first so that counting never opens the Difference window, which would hide
    // whether routing did.
    auto references = [] { return WinDifference::Existing() ? WinDifference::Existing()->ref.size() : 0u; };
    const struct {
        const char* Name;
        std::function<void()> Take;
        std::size_t Routed;
    } cases[] = {
        {"reflective FD-7", [&] { PressFD7(1); w->Timer1_Action(); }, 0},
        {"eXact", [&] { exact.Control<void (*)()>("Sim_PressButton")(); w->GetSpecimen_eXact(0); }, 1},
        {"remote MYIRO-1", [&] { w->GetSpecimenRemoteMYIRO(); }, 1},
        {"MYIRO-1", [&] { Click(w->BtnMeasure); w->GetSpecimen(); }, 1},
    };
    std::size_t filed = 0, routed = 0;
    // Both totals accumulate: filed runs 1, 2, 3, 4 while routed runs 0, 1, 2, 3, so the FD-7
    // reading is filed but not handed on.
    for (const auto& c : cases) {
        c.Take();
        EXPECT_EQ(Filed(), ++filed) << c.Name;
        routed += c.Routed;
        EXPECT_EQ(references(), routed) << c.Name;
    }
    ASSERT_NE(WinDifference::Existing(), nullptr);
    EXPECT_TRUE(WinDifference::Existing()->isVisible());
    // The routed entry is a copy of the filed specimen.
    EXPECT_NE(WinDifference::Existing()->ref.back().get(), Current()->Collection().spec.back().get());
    EXPECT_EQ(WinDifference::Existing()->ref.back()->Id1, Current()->Collection().spec.back()->Id1);
}

TEST_F(VendorAcquisitionTest, AfterStopNoTickTakesAPressAndAReadingLeavesPollingOff)
{
    ConnectFD7(true);
    WinMeasSpecRefl* w = OpenFor("FD-7");
    Click(w->BtnStartStop);
    Click(w->BtnStartStop);
    EXPECT_FALSE(w->Timer1->isActive());
    PressFD7(1);
    // Even a call after Stop leaves polling off.
    std::shared_ptr<Specimen> record = std::make_shared<Specimen>();
    // What counts is the state afterwards: a reading that switched the timer on again as it ended
    // would undo Stop.
    w->GetSpecimenFD7(record);
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
}

TEST_F(VendorAcquisitionTest, AMissingLibraryFunctionIsShownOnceAndStopsMeasuring)
{
    ConnectFD7(true);
    WinMeasSpecRefl* w = OpenFor("FD-7");
    Click(w->BtnStartStop);
    // The path changes only after connecting and starting, so the failure arises while taking a
    // reading, not while opening the instrument.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    std::shared_ptr<Specimen> record = std::make_shared<Specimen>();
    w->GetSpecimenFD7(record);
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    // Restored before TearDown, which still has to close the FD-7 through its library.
    setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
}

TEST_F(VendorAcquisitionTest, MYIROThreeConditionsFileLeafM0M1M2AndAnyFailedReadIsNoReading)
{
    ConnectMYIRO(Instrument::Reflective);
    application->InstrumentIlluminant = "M0+M1+M2";
    WinMeasSpecRefl* w = OpenFor("MYIRO-1");
    // With automatic naming off the identifier stays Leaf, so the filed names differ only by their
    // condition suffix.
    w->ChkAutoNaming->setChecked(false);
    w->FldIdentifier1->setText("Leaf");
    Click(w->BtnStartStop);

    // The M0 or M1 read failing refuses the pass as the M2 read does (two
    // library calls a condition).
    for (int nth : {1, 3, 5}) {
        Click(w->BtnMeasure);
        myiro.Fail("FDX_GetMeasureData", nth, 7);
        w->Timer1_Action();
        // One beep for each refused pass, however far it got: (1 + 1) / 2 = 1, then 2, then 3.
        EXPECT_EQ(rec.Beeps, (nth + 1) / 2);
        EXPECT_EQ(Filed(), 0u);
        EXPECT_EQ(w->cursample, 1);
    }
    Click(w->BtnMeasure);
    std::vector<std::vector<double>> read(3);
    // All three conditions are read from the one measurement before the window takes it, giving a
    // yardstick for each filed specimen.
    for (int64_t c = 0; c < 3; ++c)
        application->currentInstrument->GetSpecimenReflective(c, read[c]);
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    ASSERT_EQ(Filed(), 3u);
    const auto& spec = Current()->Collection().spec;
    const char* ids[] = {"Leaf M0", "Leaf M1", "Leaf M2"};
    const char* conditions[] = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    for (std::size_t c = 0; c < 3; ++c) {
        EXPECT_EQ(spec[c]->Id1, ids[c]);
        EXPECT_EQ(spec[c]->InstrIlluminant, conditions[c]);
        EXPECT_EQ(spec[c]->NumData, 36);
        // The three come from a single pass and share its date, which marks them as belonging
        // together.
        EXPECT_EQ(spec[c]->AcquireDate, spec[0]->AcquireDate);
        EXPECT_DOUBLE_EQ(spec[c]->DataOriginal[20], read[c][20]);
    }
    // Only the M2 specimen loses its short wavelengths; the cut must not spread to the others of
    // the pass.
    EXPECT_GT(spec[0]->DataOriginal[0], 0.0);
    EXPECT_EQ(spec[2]->DataOriginal[0], 0.0); // M2 without 380 and 390 nm
    EXPECT_EQ(spec[2]->DataOriginal[1], 0.0);
    // After the pass the last of the three, row 2, is the selected one.
    EXPECT_EQ(Current()->SelectedRows(), std::vector<int>{2});
}

TEST_F(VendorAcquisitionTest, LightFD7DividesByAThousandAndRoutesToLightingOnly)
{
    ConnectFD7(false);
    application->InstrumentName = "FD-7";
    application->InstrumentConnected = true;
    application->SpectrumType = 0;
    application->InstrumentFilter = "UV-Cut"; // the light window makes no filter test
    application->InstrumentSerialNumber = "7000123";
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    w->ChkLighting->setChecked(true);
    w->ChkDifference->setChecked(true);
    Click(w->BtnStartStop);
    PressFD7(1); // the reflective window's word
    w->Timer1_Action();
    EXPECT_EQ(Filed(), 0u);

    PressFD7(0);
    w->Timer1_Action();
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.DataStart, 360);
    EXPECT_EQ(s.DataEnd, 730);
    EXPECT_EQ(s.DataInc, 5);
    EXPECT_EQ(s.NumData, 75);
    EXPECT_GT(s.DataOriginal[0], 0.0);
    EXPECT_LT(s.DataMax[74], 5.0); // mW divided by 1000
    EXPECT_EQ(s.Surface, "N/A");
    EXPECT_EQ(s.Backing, "N/A");
    // The light window leaves the serial number empty although the session has one, whereas the
    // reflective window records it.
    EXPECT_EQ(s.InstrSerNum, "");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 1");
    ASSERT_NE(WinLighting::Existing(), nullptr);
    EXPECT_EQ(WinLighting::Existing()->src_spec.size(), 1u);
    EXPECT_TRUE(WinLighting::Existing()->EnableExportCRI);
    // Difference was ticked too, but a light FD-7 reading goes to Lighting alone, so that window
    // is never created.
    EXPECT_EQ(WinDifference::Existing(), nullptr);
}

TEST_F(VendorAcquisitionTest, MYIROLightMonitorAndTransmissiveReadings)
{
    auto driver = ConnectMYIRO(Instrument::EmissiveLight);
    // ConnectMYIRO leaves the reflective sample as the target, so a light source replaces it
    // before the first reading.
    myiro.Target(kLightSource);
    application->InstrumentName = "MYIRO-1";
    application->InstrumentConnected = true;
    application->InstrumentFilter = "None";
    application->InstrumentIlluminant = "M2"; // cuts nothing of a light reading
    application->SpectrumType = 0;
    WinMeasSpecEmis* light = WinMeasSpecEmis::Instance();
    Click(light->BtnStartStop);
    Click(light->BtnMeasure);
    std::vector<double> raw;
    driver->GetSpecimenEmissive(raw);
    MYIROModule::isMeasureCompleted = true;
    light->Timer1_Action();
    ASSERT_EQ(Filed(), 1u);
    EXPECT_EQ(Current()->Collection().spec[0]->NumData, 75);
    EXPECT_DOUBLE_EQ(Current()->Collection().spec[0]->DataOriginal[0], raw[0]); // not scaled, not cut
    EXPECT_EQ(light->TxtMeasureNum->text(), "Measure 1 of 1");

    // The driver is switched to monitor mode and calibrated for it before the monitor window
    // opens, as the earlier calibration was for light.
    driver->SetMeasureMode(Instrument::EmissiveMonitor);
    ASSERT_EQ(driver->Calibrate(Instrument::EmissiveMonitor), 0);
    application->SpectrumType = 1;
    WinMeasSpecEmisMon* monitor = WinMeasSpecEmisMon::Instance();
    monitor->FldNMeasure->setText("2");
    Click(monitor->BtnStartStop);
    for (int reading = 1; reading <= 2; ++reading) {
        Click(monitor->BtnMeasure);
        // The flag is not set by hand here: Measure raises it and the tick takes the reading. The
        // first reading only advances the label; the second files the mean.
        monitor->Timer1_Action();
        if (reading == 1) {
            EXPECT_EQ(monitor->TxtMeasureNum->text(), "Measuring 2 of 2");
        }
    }
    // The last measurement can still be read after filing. As both readings are equal, it also
    // stands for their mean.
    driver->GetSpecimenEmissiveMonitor(raw);
    ASSERT_EQ(Filed(), 2u);
    // Monitor values are divided by 1000 on the way in, unlike the light reading above, which is
    // stored as the driver gives it.
    EXPECT_DOUBLE_EQ(Current()->Collection().spec[1]->DataOriginal[40], raw[40] / 1000.0);
    EXPECT_EQ(monitor->TxtMeasureNum->text(), "Measuring 1 of 2");
}

TEST_F(VendorAcquisitionTest, TransmissiveNeedsTheLightBoxThenGivesTransmittance)
{
    auto driver = ConnectMYIRO(Instrument::EmissiveLight);
    application->InstrumentName = "MYIRO-1";
    application->InstrumentConnected = true;
    application->SpectrumType = 4;
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    Click(w->BtnStartStop);
    // Raising the flag is enough to reach the reading, which is refused for want of a reference
    // before any specimen is made.
    MYIROModule::isMeasureCompleted = true;
    w->Timer1_Action();
    EXPECT_EQ(Filed(), 0u);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, kNoLightBoxReference);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");

    // The light box as the reference, then the same box measured again: 1.0.
    driver->SetMeasureMode(Instrument::Transmissive);
    myiro.Target(kLightBox);
    // The transmissive calibration stores the light box spectrum as RelSpecimen and sets
    // RelSpecDefined, without which the reading above was refused.
    ASSERT_EQ(driver->Calibrate(Instrument::Transmissive), 0);
    ASSERT_TRUE(application->RelSpecDefined);
    // The reading itself is taken in the light mode; the transmissive mode serves only for the
    // reference.
    driver->SetMeasureMode(Instrument::EmissiveLight);
    // The refusal had stopped the window, so it must be started again before a tick takes
    // anything.
    Click(w->BtnStartStop);
    driver->Measure();
    w->Timer1_Action();
    ASSERT_EQ(Filed(), 1u);
    const Specimen& s = *Current()->Collection().spec[0];
    EXPECT_EQ(s.NumData, 75);
    // The box divided by its own reference is 1.0 at every wavelength; index 40 is 360 + 40 * 5 =
    // 560 nm.
    EXPECT_NEAR(s.DataOriginal[40], 1.0, 1e-6);
    EXPECT_DOUBLE_EQ(s.DataMax[40], application->RelSpecimen->DataOriginal[40]); // raw, not relative
}
