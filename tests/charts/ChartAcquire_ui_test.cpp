// The chart windows' acquisitions: the shared reading cycle with small
// readings, then the vendor-library instruments through their simulated
// libraries, loaded by name as the application loads them.
#include "charts/ChartAcquisition.h"
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "difference/WinDifference.h"
#include "instruments/FD7Module.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/SimLibrary.h"
#include "instruments/SimTargets.h"
#include "instruments/eXactModule.h"
#include "measure/AcquisitionFixture.h"
#include "ChartFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <functional>

namespace {


// Shared ground for the tests below. Each test connects one simulated instrument or feeds readings
// straight into the acquisition cycle, then looks at the specimens filed in the front collection
// and at the chart window's own state. The helpers open a chart window on a three-patch chart,
// push single-value readings through a member's row, and count calls in a library's log.
class ChartVendorTest : public AcquisitionTest {
protected:
    void SetUp() override
    {
        AcquisitionTest::SetUp();
        // All four libraries are reset for every test, whichever of them it uses, so targets,
        // planted failures and call logs cannot carry over.
        for (const SimLibrary* lib : {&i1, &pro3, &fd7, &exact}) {
            lib->Reset();
            lib->NoiseFree();
        }
    }
    void TearDown() override
    {
        // Both windows are reached through Instance() and Existing(), so one left behind would
        // hand its patch index and sample count to the next test. Deleting null does nothing,
        // which covers tests that opened only one window or none.
        delete WinMeasChartRefl::Existing();
        delete WinMeasChartTrans::Existing();
        // Only the FD-7 test and the unplugging test connect this device, hence the guard. The
        // close comes before the base class takes its own part down.
        if (FD7Module::FDDevice)
            FD7Module::FD_CloseDevice(FD7Module::FDDevice);
        AcquisitionTest::TearDown();
    }
    // The chart is loaded before the count is typed in. The count is passed as text because it
    // goes into the same field a user would fill. The chart's three patches are A1, A2 and A3.
    template <typename W>
    W* Open(const char* count, ChartFile::ChartType type)
    {
        W* w = W::Instance();
        w->ChartLoaded(TestChart(type, 3));
        w->FldNMeasure->setText(count);
        return w;
    }
    WinMeasChartRefl* Refl(const char* count) { return Open<WinMeasChartRefl>(count, ChartFile::ChartType::Reflective); }
    WinMeasChartTrans* Trans(const char* count)
    {
        return Open<WinMeasChartTrans>(count, ChartFile::ChartType::Transmissive);
    }
    // One value at 380 nm through a member's row.
    static void Reading(WinMeasChart& w, double value, ChartMembers::Member member = ChartMembers::Member::XTH)
    {
        // The spectrum and its grid hold a single point, so the value lands in DataOriginal[0] and
        // a test can work out mean, minimum, maximum and deviation by hand from the numbers it
        // passes.
        ChartAcquisition::TakeReading(w, ChartMembers::RowOf(member), {value}, SpectralGrid{380, 380, 10, 1});
    }
    void LightBox(double value, double deviation)
    {
        // Puts a light-box reference in place without an instrument. Only index 0 is filled, which
        // is the one index that single-value readings use.
        application->RelSpecimen = std::make_shared<Specimen>();
        application->RelSpecimen->DataOriginal[0] = value;
        application->RelSpecimen->DataStdDev[0] = deviation;
        application->RelSpecDefined = true;
        application->RelSpecimenThreshold = 1.0;
    }
    // The simulated eXact, connected and calibrated on its white tile.
    void ConnectExact()
    {
        // The ASSERT macros return from the function they stand in, so this helper has to return
        // void.
        ASSERT_TRUE(eXactModule::eXact_Connect());
        // The target must be the white tile during calibration and the sample afterwards, or the
        // later readings would be taken from the tile.
        exact.Target(kWhiteTile);
        ASSERT_TRUE(eXactModule::eXact_CalibrateStep("Auto"));
        exact.Target(kSample);
        application->InstrumentName = "eXact";
    }
    // Counts the log entries that contain the text at any position, not only at the start:
    // "TriggerMeasurement" also finds "I1_TriggerMeasurement(...)".
    int Calls(const SimLibrary& lib, const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : lib.Calls())
            n += c.find(prefix) != std::string::npos ? 1 : 0;
        return n;
    }

    SimLibrary i1{"libi1Pro.so"};
    SimLibrary pro3{"libi1Pro3.so"};
    SimLibrary fd7{"libfxAPI.so"};
    SimLibrary exact{"libeXact.so"};
};


} // namespace

// Readings 2, 6 and 4 give the mean 12 / 3 = 4. The deviation divides by n - 1: (4 + 4 + 0) / 2 =
// 4, whose root is 2. The largest value comes second, so the maximum cannot be mistaken for the
// last reading.
TEST_F(ChartVendorTest, ThreeReadingsOfAPatchMakeItsSpecimenAndMoveOn)
{
    WinCollection* c = Front();
    WinMeasChartRefl* w = Refl("3");
    w->FldMaterial->setText("Paper");
    w->ChkDifference->setChecked(true);
    // With the box ticked and this route chosen, the finished patch is also sent to the difference
    // window, which the last two checks look for.
    w->PopRouteDiff->setCurrentIndex(1);
    Reading(*w, 2);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 3");
    // The count is locked while a patch is under way, so the number of readings cannot be edited
    // halfway. It is released again once the specimen is filed.
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    Reading(*w, 6);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 3 of 3");
    Reading(*w, 4, ChartMembers::Member::EXact); // a member that routes

    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    EXPECT_DOUBLE_EQ(s.DataOriginal[0], 4.0);
    EXPECT_DOUBLE_EQ(s.DataMin[0], 2.0);
    EXPECT_DOUBLE_EQ(s.DataMax[0], 6.0);
    EXPECT_DOUBLE_EQ(s.DataStdDev[0], 2.0);
    EXPECT_EQ(s.Id1, "A1");
    EXPECT_EQ(s.Surface, "matte");
    EXPECT_EQ(s.Material, "Paper");
    EXPECT_EQ(s.ProductionDate, ""); // the placeholder
    EXPECT_EQ(s.NMeasurements, 3);
    EXPECT_EQ(s.Reference, "Absolute");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 3");
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: A2");
    // The patch just measured takes the specimen's colour in the chart, and the new row becomes
    // the selection.
    EXPECT_EQ(w->prgb[0], s.SpecColor);
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{0});
    ASSERT_NE(WinDifference::Existing(), nullptr);
    EXPECT_TRUE(WinDifference::Existing()->isVisible());
}

// Three single readings use up A1 to A3. The patch index then stays at 2, the last one, instead of
// running past the end, and later specimens get a running number from Untitled-0 while keeping the
// last patch's surface.
TEST_F(ChartVendorTest, PastTheLastPatchSpecimensAreUntitledWithTheLastSurface)
{
    WinCollection* c = Front();
    WinMeasChartRefl* w = Refl("1");
    for (double v : {0.1, 0.2, 0.3})
        Reading(*w, v);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-0");
    EXPECT_EQ(w->curpindex, 2);
    // A copy taken before the extra reading, to show that an untitled specimen repaints no patch
    // of the chart.
    const std::vector<Color> colours = w->prgb;
    Reading(*w, 0.4);
    ASSERT_EQ(c->ListModel()->rowCount(), 4);
    EXPECT_EQ(Row(*c, 3)->Id1, "Untitled-0");
    EXPECT_EQ(Row(*c, 3)->Surface, "satin");
    // With one reading the n - 1 divisor would be 0, so the deviation has to be given as 0 and not
    // come out as NaN.
    EXPECT_EQ(Row(*c, 3)->DataStdDev[0], 0.0); // one reading
    EXPECT_EQ(w->prgb, colours);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-1");
}

TEST_F(ChartVendorTest, WithNoCollectionOpenANewUntitledOneReceivesThePatch)
{
    WinMeasChartRefl* w = Refl("1");
    // Front() is deliberately not called here. This check proves that the collection found
    // afterwards was opened by the reading itself.
    ASSERT_EQ(application->GetFrontDocWindow(), nullptr);
    Reading(*w, 0.5);
    WinCollection* c = application->GetFrontDocWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->Collection().spec.size(), 1u);
}

// The mean of 10, 20 and 30 is 20, and 20 / 40 = 0.5. Only DataOriginal is divided by the light
// box: the maximum stays 30 and the deviation stays 10, both in raw units.
TEST_F(ChartVendorTest, TransmittanceIsTheMeanOverTheLightBoxCappedAtOne)
{
    WinCollection* c = Front();
    WinMeasChartTrans* w = Trans("3");
    const auto relative = ChartMembers::Member::TransSpectrolino;
    LightBox(40, 0);
    for (double v : {10.0, 20.0, 30.0})
        Reading(*w, v, relative);
    // Two of three readings must file nothing yet, so the row count below is still 1.
    for (double v : {50.0, 60.0})
        Reading(*w, v, relative);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    // Lowering the count with two readings already in hand makes the next reading finish the
    // patch. The readings lie between 50 and 60, so their ratio to 40 is at least 1.25 and is
    // capped at 1.
    w->FldNMeasure->setText("1");
    Reading(*w, 50, relative);
    ASSERT_EQ(c->ListModel()->rowCount(), 2);
    EXPECT_DOUBLE_EQ(Row(*c, 0)->DataOriginal[0], 0.5);
    EXPECT_DOUBLE_EQ(Row(*c, 0)->DataMax[0], 30.0); // the raw readings
    EXPECT_DOUBLE_EQ(Row(*c, 0)->DataStdDev[0], 10.0);
    // Patches of a transmissive chart carry no surface, and the specimen is filed without a
    // backing too.
    EXPECT_EQ(Row(*c, 0)->Surface, "");
    EXPECT_EQ(Row(*c, 0)->Backing, "");
    EXPECT_DOUBLE_EQ(Row(*c, 1)->DataOriginal[0], 1.0);
}

TEST_F(ChartVendorTest, TransmissiveI1ProNeedsTheLightBoxThenMeasuresTheChart)
{
    // Noise is switched off again after connecting, since the spectra are compared within 1e-6
    // below.
    OpenI1Pro();
    i1.NoiseFree();
    application->InstrumentName = "i1Pro";
    application->SpectrumType = 4;
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive(*application, message)) << message;
    WinCollection* c = Front();
    WinMeasChartTrans* w = Trans("2");
    w->BtnStartStop->click();
    // Looked up in the simulated library, this stands for the button on the instrument. A press is
    // only noticed at the next Timer1_Action, which the test calls itself instead of waiting for
    // the timer.
    auto press = i1.Control<void (*)()>("Sim_PressButton");

    // No light box measured: asked for, nothing triggered, nothing counted.
    i1.ClearLog();
    press();
    w->Timer1_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, kNoLightBoxReference);
    EXPECT_EQ(Calls(i1, "TriggerMeasurement"), 0);
    EXPECT_EQ(w->cursample, 1);
    // Polling goes on after the message, so the user can measure the light box and carry on
    // without starting again.
    EXPECT_TRUE(w->Timer1->isActive());

    // The light box is the target only for this second calibration step. The readings that follow
    // need the sample back.
    i1.Target(kLightBox);
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive2(*application));
    i1.Target(kSample);
    // A refused trigger beeps and counts nothing.
    i1.Fail("I1_TriggerMeasurement", 1, 52);
    press();
    w->Timer1_Action();
    // One beep, and the sample number stays at 1. The planted failure covers a single call, so the
    // next press succeeds.
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    // Eight presses at two readings a patch make four specimens: the three patches and one
    // untitled. Had a refused press been counted, the pairs would be shifted and the sums would
    // not come out.
    for (int k = 0; k < 8; ++k) {
        press();
        w->Timer1_Action();
    }
    ASSERT_EQ(c->ListModel()->rowCount(), 4);
    auto transmittance = i1.Control<double (*)(double)>("Sim_Transmittance");
    const char* names[] = {"A1", "A2", "A3", "Untitled-0"};
    for (int r = 0; r < 4; ++r) {
        const Specimen& s = *Row(*c, r);
        EXPECT_EQ(s.Id1, names[r]);
        EXPECT_EQ(s.NumData, 36);
        EXPECT_EQ(s.InstrSerNum, "");
        // Steps of 7 through 36 bands check 380, 450, 520, 590, 660 and 730 nm, so both ends of
        // the range are included.
        for (std::size_t j = 0; j < 36; j += 7)
            EXPECT_NEAR(s.DataOriginal[j], transmittance(380.0 + 10.0 * j), 1e-6) << r << " " << j;
    }
    EXPECT_EQ(w->curpindex, 2);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-1");
}

// The whole log is compared, so the mode must be set before the trigger, the spectrum fetched
// after it, and no other call made in between.
TEST_F(ChartVendorTest, TransmissiveI1Pro3ReadsInTheLightBoxMode)
{
    OpenI1Pro3("i1Pro3(LA)");
    pro3.NoiseFree();
    application->InstrumentName = "i1Pro3(LA)";
    application->SpectrumType = 4;
    // The reference has to be taken from the light box before any sample is read, as transmittance
    // is the ratio of the two.
    pro3.Target(kLightBox);
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_Transmissive2(*application));
    pro3.Target(kSample);
    WinCollection* c = Front();
    WinMeasChartTrans* w = Trans("1");
    // click() does nothing on a disabled button, so the button is enabled first.
    w->BtnMeasure->setEnabled(true);
    pro3.ClearLog();
    w->BtnMeasure->click();
    EXPECT_EQ(pro3.Calls(), (std::vector<std::string>{"I1PRO3_SetOption(0,MeasurementMode,EmissionSpot)",
                                                      "I1PRO3_TriggerMeasurement(0)", "I1PRO3_GetSpectrum(0,0)"}));
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(Row(*c, 0)->Id1, "A1");
    auto transmittance = pro3.Control<double (*)(double)>("Sim_Transmittance");
    // Index 20 is 380 + 20 * 10 = 580 nm.
    EXPECT_NEAR(Row(*c, 0)->DataOriginal[20], transmittance(580.0), 1e-6);
    // A refused fetch is no reading of zeros.
    pro3.Fail("I1PRO3_GetSpectrum", 1, 52);
    // Here the trigger goes through and only the fetch fails. The measurement is dropped with a
    // beep, and the collection and the sample number stay as they were.
    w->BtnMeasure->click();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(w->cursample, 1);
}

TEST_F(ChartVendorTest, FD7ReadsAfterItsButtonAndARefusedMeasurementCountsNothing)
{
    std::string message;
    ASSERT_TRUE(FD7Module::Connect(*application, message)) << message;
    fd7.Target(kWhiteTile);
    // The press is already waiting when Calibrate is called, with the white tile as target.
    fd7.Control<void (*)(int)>("Sim_PressButton")(1);
    ASSERT_TRUE(FD7Module::Calibrate(true, 0, nullptr, message)) << message;
    fd7.Target(kSample);
    application->InstrumentName = "FD-7";
    application->InstrumentSerialNumber = "FD7-1";
    application->SpectrumType = 3;
    WinCollection* c = Front();
    WinMeasChartRefl* w = Refl("2");
    w->BtnStartStop->click();
    auto press = [&] { fd7.Control<void (*)(int)>("Sim_PressButton")(1); };

    w->Timer1_Action(); // no press
    // A tick without a press leaves the sample number alone, so polling by itself never takes a
    // reading.
    EXPECT_EQ(w->cursample, 1);
    fd7.Fail("DIDoMeasurement", 1, 0x80000007);
    press();
    w->Timer1_Action();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->Timer1->isActive());
    // A spectrum the library does not hand over is no reading of zeros either.
    fd7.Fail("DIGetSpectrum", 1, 0x80000007);
    press();
    w->Timer1_Action();
    EXPECT_EQ(rec.Beeps, 2);
    EXPECT_EQ(w->cursample, 1);
    // Two good readings complete the patch after two refused ones, which shows that neither
    // refusal was counted.
    for (int k = 0; k < 2; ++k) {
        press();
        w->Timer1_Action();
    }
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    EXPECT_EQ(s.Id1, "A1");
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.NumData, 36);
    // Empty although the application holds a serial number, unlike the eXact's specimens below,
    // which do carry theirs.
    EXPECT_EQ(s.InstrSerNum, "");
    EXPECT_GT(s.DataOriginal[20], 0.0);
    EXPECT_TRUE(w->Timer1->isActive());
}

// One press yields three sets, filed in the order M0, M2, M3 as rows 0, 1 and 2. The patch name
// gets the condition as a suffix, and the chart moves on by one patch, not three.
TEST_F(ChartVendorTest, EXactThreeConditionsMakeThreeSpecimensAndColourThePatchByM3)
{
    ConnectExact();
    application->InstrumentSerialNumber = "X-1";
    application->InstrumentIlluminant = "M0+M2+M3";
    application->SpectrumType = 3;
    WinCollection* c = Front();
    WinMeasChartRefl* w = Refl("1");
    w->BtnStartStop->click();
    auto press = [&] { exact.Control<void (*)()>("Sim_PressButton")(); };

    // A reading reporting two sets holds no M3: a beep, nothing read.
    exact.Control<void (*)(int64_t)>("Sim_SetSetCount")(2);
    press();
    // Cleared after the press, so the count below covers only what the tick itself calls.
    exact.ClearLog();
    w->Timer1_Action();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(Calls(exact, "GetSpectralData"), 0);
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    EXPECT_TRUE(w->Timer1->isActive());

    exact.Control<void (*)(int64_t)>("Sim_SetSetCount")(3);
    press();
    w->Timer1_Action();
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    const char* ids[] = {"A1 M0", "A1 M2", "A1 M3"};
    const char* conditions[] = {"M0 (Illum. A)", "M2 (UV Cut)", "M3 (A)"};
    for (int r = 0; r < 3; ++r) {
        const Specimen& s = *Row(*c, r);
        EXPECT_EQ(s.Id1, ids[r]);
        EXPECT_EQ(s.InstrIlluminant, conditions[r]);
        EXPECT_EQ(s.InstrSerNum, "X-1");
        EXPECT_EQ(s.DataStart, 400);
        EXPECT_EQ(s.NumData, 31);
        // The three specimens come from one reading and share its time.
        EXPECT_EQ(s.AcquireDate, Row(*c, 0)->AcquireDate);
        std::vector<double> set(31);
        // Set r is read again straight from the module and must match row r, which would expose
        // sets filed under the wrong condition.
        eXactModule::eXact_GetSpectrum(r, set);
        EXPECT_DOUBLE_EQ(s.DataOriginal[10], set[10]) << r;
    }
    // The last of the three, M3, is left selected, and its colour is the one the patch shows.
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(w->prgb[0], Row(*c, 2)->SpecColor);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: A2");
}

TEST_F(ChartVendorTest, EXactOneSetAveragesItsReadings)
{
    ConnectExact();
    application->InstrumentIlluminant = "A";
    application->InstrumentFilter = "None";
    WinCollection* c = Front();
    WinMeasChartRefl* w = Refl("2");
    // A set the reading lacks is refused with a beep.
    w->GetSpecimen_eXact(5);
    // The reading is refused before it counts, so the two presses below still make exactly one
    // specimen.
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    w->BtnStartStop->click();
    for (int k = 0; k < 2; ++k) {
        exact.Control<void (*)()>("Sim_PressButton")();
        w->Timer1_Action();
    }
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(Row(*c, 0)->Id1, "A1");
    EXPECT_EQ(Row(*c, 0)->NumData, 31);
}

// An instrument unplugged in the middle of a patch: the reading it had in
// hand is lost, nothing is counted and no reading of zeros is filed.
TEST_F(ChartVendorTest, UnpluggedFD7OrEXactCountsNothing)
{
    // Each case says how to connect and press its instrument, and which members to call directly
    // once it is unplugged. memberBeeps is how many beeps those direct calls make in total: for
    // the eXact two calls with one beep each, for the FD-7 none.
    struct Case {
        const char* instrument;
        std::function<void()> connect;
        std::function<void()> press;
        const SimLibrary& lib;
        std::function<void(WinMeasChartRefl&)> member; // called straight after, as a tick would
        int memberBeeps;
    } cases[] = {
        {"FD-7",
         [&] {
             std::string message;
             ASSERT_TRUE(FD7Module::Connect(*application, message)) << message;
             fd7.Target(kWhiteTile);
             fd7.Control<void (*)(int)>("Sim_PressButton")(1);
             ASSERT_TRUE(FD7Module::Calibrate(true, 0, nullptr, message)) << message;
             fd7.Target(kSample);
         },
         [&] { fd7.Control<void (*)(int)>("Sim_PressButton")(1); }, fd7,
         [](WinMeasChartRefl& w) {
             Specimen record;
             w.GetSpecimenFD7(record);
         },
         0}, // no press can be reported
        {"eXact",
         [&] {
             ConnectExact();
             application->InstrumentIlluminant = "A";
             application->InstrumentFilter = "None";
         },
         [&] { exact.Control<void (*)()>("Sim_PressButton")(); }, exact,
         [](WinMeasChartRefl& w) {
             w.GetSpecimen_eXact(0);
             w.GetSpecimen_eXact_M0M2M3();
         },
         2}, // it holds no set to read
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.instrument);
        k.connect();
        application->InstrumentName = k.instrument;
        application->SpectrumType = 3;
        WinCollection* c = Front();
        WinMeasChartRefl* w = Refl("2");
        w->BtnStartStop->click();
        k.press();
        w->Timer1_Action();
        // One reading is now in hand, so the loss happens in the middle of a patch and not at its
        // start.
        ASSERT_EQ(w->cursample, 2);

        // The press comes before the unplugging, so a measurement is pending when the connection
        // goes.
        k.press();
        k.lib.Control<void (*)()>("Sim_Unplug")();
        // The recorder keeps counting across both cases, so beeps are compared with this figure
        // and not with 0.
        const int beeps = rec.Beeps;
        w->Timer1_Action();
        EXPECT_EQ(rec.Beeps, beeps);
        k.member(*w);
        EXPECT_EQ(rec.Beeps, beeps + k.memberBeeps);
        EXPECT_TRUE(rec.Messages.empty());
        EXPECT_EQ(c->ListModel()->rowCount(), 0);
        // The patch still waits for its second reading: the first one has not been discarded, and
        // the lost one has not taken its place.
        EXPECT_EQ(w->cursample, 2);
        EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
        EXPECT_TRUE(w->Timer1->isActive());
        // The next case expects a new window and an empty collection, as its row count is checked
        // from 0.
        delete w;
        c->Session().SetModified(false);
        delete c;
    }
}

// The eXact's worked figures, through its one-set and its M0+M2+M3 rows: the
// figures in one condition (M2), the others steady at 0.5.
TEST_F(ChartVendorTest, EXactWorkedFigures)
{
    // The deviation divides by n - 1. For 0.2 and 0.4 the squares add up to 0.01 + 0.01 = 0.02,
    // divided by 1; for 0.30, 0.33 and 0.36 they add up to 0.0018, divided by 2 = 0.0009, whose
    // root is 0.03.
    struct Case {
        const char* count;
        bool conditions;
        // Kept in rising order, because the minimum and maximum are checked against the first and
        // last entry.
        std::vector<double> readings;
        double mean, deviation;
    } cases[] = {
        {"3", false, {0.2, 0.4, 0.6}, 0.4, 0.2},
        {"2", true, {0.2, 0.4}, 0.3, std::sqrt(0.02)},
        {"3", true, {0.30, 0.33, 0.36}, 0.33, 0.03},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.readings.size());
        WinCollection* c = Front();
        WinMeasChartRefl* w = Refl(k.count);
        for (double x : k.readings) {
            if (k.conditions)
                ChartAcquisition::TakeConditionReading(
                    *w, ChartMembers::RowOf(ChartMembers::Member::EXact_M0M2M3),
                    {std::vector<double>(31, 0.5), std::vector<double>(31, x), std::vector<double>(31, 0.5)});
            else
                Reading(*w, x, ChartMembers::Member::EXact);
        }
        ASSERT_EQ(c->ListModel()->rowCount(), k.conditions ? 3 : 1);
        const Specimen& s = *Row(*c, k.conditions ? 1 : 0);
        // Condition readings have 31 equal bands, so band 10 stands for any of them. One-value
        // readings have only index 0.
        const std::size_t j = k.conditions ? 10 : 0;
        EXPECT_NEAR(s.DataOriginal[j], k.mean, 1e-12);
        EXPECT_NEAR(s.DataStdDev[j], k.deviation, 1e-12);
        EXPECT_DOUBLE_EQ(s.DataMin[j], k.readings.front());
        EXPECT_DOUBLE_EQ(s.DataMax[j], k.readings.back());
        if (k.conditions) {
            EXPECT_EQ(Row(*c, 1)->Id1, "A1 M2");
            EXPECT_DOUBLE_EQ(Row(*c, 0)->DataOriginal[j], 0.5);
            // Equal readings must give a deviation of exactly 0, with no rounding left over.
            EXPECT_EQ(Row(*c, 2)->DataStdDev[j], 0.0);
        }
        delete w;
        c->Session().SetModified(false);
        delete c;
    }
}
