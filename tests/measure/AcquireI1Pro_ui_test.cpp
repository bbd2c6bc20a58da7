// The i1Pro acquisitions of the specimen windows against the simulated i1Pro
// library, loaded by name as the application loads it.
#include "AcquisitionFixture.h"
#include "instruments/I1Pro.h"
#include "instruments/I1ProModule.h"
#include "instruments/SimLibrary.h"
#include "instruments/SimTargets.h"
#include "instruments/WinInstrument.h"
#include "lighting/CustomListBoxLighting.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

#include <cmath>

namespace {

// The windows are fed readings from an opened and calibrated i1Pro, and the filed specimens are
// compared with the raw values the simulator reports. SetUp opens the device; each test then
// calibrates for its kind of measurement, points the instrument at a target and sets the count.
// Readings are started in one of three ways: a press followed by a hand-made timer tick, a click
// on Measure, or a direct call of GetSpecimeni1, which needs neither Start nor a button. The
// simulator's log, its armed failure and the recorded beeps and messages carry over from step to
// step, so they are cleared before the step under test.
class AcquireI1ProTest : public AcquisitionTest {
protected:
    void SetUp() override
    {
        // The base fixture has to be set up first, because the lines below write to the
        // application and open the device.
        AcquisitionTest::SetUp();
        OpenDevice();
        application->InstrumentName = "i1Pro";
        application->InstrumentSerialNumber = "1000001";
    }

    void OpenDevice() { OpenI1Pro(); }
    void CalibrateReflective()
    {
        std::string message;
        // A failed ASSERT leaves this helper but not the test that called it. The target moves to
        // the sample only after calibrating, so the sample is not taken for the calibration
        // surface.
        ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(*application, "D", "M0 (Illum. A)", message)) << message;
        application->SpectrumType = 3;
        i1.Target(kSample);
    }
    WinMeasSpecRefl* OpenRefl(const char* count)
    {
        WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
        w->FldNMeasure->setText(count);
        return w;
    }
    // This only marks the button as pressed; nothing is read until the test runs a tick. Tests use
    // the gap to leave a press waiting before Start or after Stop.
    void Press() const { i1.Control<void (*)()>("Sim_PressButton")(); }
    // The values the simulated instrument handed over for its last reading.
    std::vector<double> LastReading() const
    {
        // Fetches sample 0 as floats and widens them to double without loss, so values that were
        // filed unchanged can be compared exactly.
        std::array<float, 36> values{};
        EXPECT_EQ(i1.Control<int64_t (*)(int64_t, float*)>("Sim_LastReading")(0, values.data()), 0);
        return {values.begin(), values.end()};
    }
    // Counts the calls that begin with the prefix: "I1_GetSpectrum" matches whatever the
    // arguments, and a longer prefix such as "I1_GetOption(0,LastError)" narrows it to one option.
    int Calls(const std::string& prefix) const
    {
        int n = 0;
        for (const std::string& c : i1.Calls())
            n += c.rfind(prefix, 0) == 0 ? 1 : 0;
        return n;
    }
    SimLibrary i1{"libi1Pro.so"};
};

} // namespace

// Follows a series of three from the first press to the filed record: the label runs ahead to the
// next reading, the count field stays locked, and the third reading files the mean and starts over
// at 1.
TEST_F(AcquireI1ProTest, ReflectiveButtonPressesMakeOneSpecimenOfThreeReadings)
{
    CalibrateReflective();
    WinCollection* c = Front();
    WinMeasSpecRefl* w = OpenRefl("3");
    w->ChkAudio->setChecked(true);
    w->FldIdentifier1->setText("patch A");
    w->BtnStartStop->click();
    ASSERT_EQ(w->BtnStartStop->text(), "Stop");

    std::vector<std::vector<double>> readings;
    const char* labels[] = {"Measure 2 of 3", "Measure 3 of 3", "Measure 1 of 3"};
    for (const char* label : labels) {
        Press();
        w->Timer1_Action();
        // The values are collected after each tick because the simulator keeps those of its last
        // reading.
        readings.push_back(LastReading());
        EXPECT_EQ(w->TxtMeasureNum->text(), label);
        EXPECT_TRUE(w->Timer1->isActive());
        // The field is free again only after the third reading; a count changed in the middle of a
        // series would move its end.
        EXPECT_EQ(w->FldNMeasure->isEnabled(), readings.size() == 3);
    }
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    for (std::size_t j = 0; j < 36; ++j) {
        const double a = readings[0][j], b = readings[1][j], d = readings[2][j];
        const double mean = (a + b + d) / 3;
        // The divisor is 2, one less than the three readings.
        const double sd = std::sqrt(((a - mean) * (a - mean) + (b - mean) * (b - mean) + (d - mean) * (d - mean)) / 2);
        // Mean and deviation get a tolerance for rounding, while minimum and maximum must be one
        // of the readings, bit for bit.
        EXPECT_NEAR(s.DataOriginal[j], mean, 1e-12);
        EXPECT_EQ(s.DataMin[j], std::min({a, b, d}));
        EXPECT_EQ(s.DataMax[j], std::max({a, b, d}));
        EXPECT_NEAR(s.DataStdDev[j], sd, 1e-9);
    }
    EXPECT_GT(s.DataStdDev[20], 0.0); // the readings differ a little
    EXPECT_EQ(s.Id1, "patch A");
    EXPECT_EQ(s.Instrument, "i1Pro");
    EXPECT_EQ(s.InstrSerNum, "1000001");
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.NMeasurements, 3);
    // 36 bands from 380 nm in steps of 10 end at 380 + 35 x 10 = 730.
    EXPECT_EQ(std::vector<int64_t>({s.DataStart, s.DataEnd, s.DataInc, s.NumData}),
              std::vector<int64_t>({380, 730, 10, 36}));
    EXPECT_EQ(w->TxtAcquireDate->text().toStdString(), s.AcquireDate);
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{0});
    // The progress tone after readings 1 and 2, the completion tone after 3.
    const std::vector<std::pair<int, int>> notes = {{90, 127}, {90, 0}, {90, 127}, {90, 0}, {72, 127}, {72, 0}};
    EXPECT_EQ(rec.Notes, notes);
}

// With a count of 1 the mean, minimum and maximum are the reading itself and the deviation is 0,
// so the blanking of 380 and 390 nm can be checked exactly in all four.
TEST_F(AcquireI1ProTest, UvCutReadingOfOneIsTheSpectrumWithoutItsUvBand)
{
    CalibrateReflective();
    i1.NoiseFree();
    application->InstrumentFilter = "UV-Cut";
    WinCollection* c = Front();
    WinMeasSpecRefl* w = OpenRefl("1");
    w->BtnStartStop->click();
    Press();
    w->Timer1_Action();
    const std::vector<double> reading = LastReading();
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    for (std::size_t j = 0; j < 36; ++j) {
        const double expected = j < 2 ? 0.0 : reading[j];
        EXPECT_EQ(s.DataOriginal[j], expected) << j;
        EXPECT_EQ(s.DataMin[j], expected);
        EXPECT_EQ(s.DataMax[j], expected);
        EXPECT_EQ(s.DataStdDev[j], 0.0);
    }
    // The instrument did deliver a value at 380 nm, so the zero in the record comes from the
    // window and not from the reading.
    EXPECT_GT(reading[0], 0.0);
    // The first element past the 36 bands must stay untouched.
    EXPECT_EQ(s.DataOriginal[36], 0.0);
}

// A press made while stopped stays pending in the instrument. Start has to discard it, or it would
// be taken as the first reading of the new series.
TEST_F(AcquireI1ProTest, AfterStopAPressTakesNothingAfterStartItDoes)
{
    CalibrateReflective();
    WinCollection* c = Front();
    WinMeasSpecRefl* w = OpenRefl("3");
    w->BtnStartStop->click();
    Press();
    w->Timer1_Action();
    Press();
    w->Timer1_Action();
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 3 of 3");
    w->BtnStartStop->click(); // Stop
    EXPECT_FALSE(w->Timer1->isActive());
    Press();
    // Clearing the log here lets the final count cover Start and the three new presses together.
    i1.ClearLog();
    // The timer is off: nothing ticks. Start drains the held press, then the
    // next three readings make a specimen of their own.
    EXPECT_EQ(Calls("I1_TriggerMeasurement"), 0);
    w->BtnStartStop->click();
    for (int k = 0; k < 3; ++k) {
        Press();
        w->Timer1_Action();
    }
    // Three triggers for three presses: neither the held press nor the draining at Start caused
    // one.
    EXPECT_EQ(Calls("I1_TriggerMeasurement"), 3);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(Row(*c, 0)->NMeasurements, 3);
}

TEST_F(AcquireI1ProTest, WithNoCollectionWindowANewUntitledOneReceivesIt)
{
    CalibrateReflective();
    WinMeasSpecRefl* w = OpenRefl("1");
    w->BtnStartStop->click();
    // Front() is deliberately not called, and this makes sure that no collection is left that
    // could receive the specimen.
    ASSERT_EQ(application->GetFrontDocWindow(), nullptr);
    Press();
    w->Timer1_Action();
    WinCollection* c = application->GetFrontDocWindow();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(c->windowTitle().startsWith("Untitled"));
    EXPECT_EQ(c->ListModel()->rowCount(), 1);
    // Creating the collection must not interrupt the measuring.
    EXPECT_TRUE(w->Timer1->isActive());
}

// Reading 1 of 2 is in the series when the failure comes. Afterwards the counter, the label and
// the series must be as before, and the window must still be running so that the reading can be
// repeated.
TEST_F(AcquireI1ProTest, FailuresEndTheReadingAtOnceAndCountNothing)
{
    struct Case {
        const char* name;
        const char* function; // a failing call, or null
        bool unplug;
        int beeps;
    } cases[] = {
        {"trigger", "I1_TriggerMeasurement", false, 1},
        {"read", "I1_GetSpectrum", false, 1},
        {"unplugged", nullptr, true, 1},
    };
    for (const Case& k : cases) {
        // Each case opens and calibrates the device anew, so no failure or half-filled series
        // reaches the next one.
        OpenDevice();
        CalibrateReflective();
        WinCollection* c = Front();
        WinMeasSpecRefl* w = OpenRefl("2");
        w->BtnStartStop->click();
        Press();
        w->Timer1_Action(); // reading 1 of 2
        ASSERT_EQ(w->cursample, 2);
        if (k.function)
            i1.Fail(k.function, 1, 52);
        if (k.unplug)
            i1.Control<void (*)()>("Sim_Unplug")();
        rec.Beeps = 0;
        Press();
        // The reading is started by Measure, not by a tick, so it runs whether or not the button
        // query gets an answer. It must beep exactly once.
        w->BtnMeasure->click();
        EXPECT_EQ(rec.Beeps, k.beeps) << k.name;
        EXPECT_EQ(w->cursample, 2) << k.name;
        EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2") << k.name;
        EXPECT_EQ(w->series.Count(), 1) << k.name;
        EXPECT_EQ(c->ListModel()->rowCount(), 0) << k.name;
        EXPECT_TRUE(w->Timer1->isActive()) << k.name;
        // Both windows go before the next case, which expects an empty collection and a series at
        // its beginning.
        delete w;
        delete c;
    }
}

TEST_F(AcquireI1ProTest, AMissingLibraryFunctionIsShownOnceAndStopsTheWindow)
{
    CalibrateReflective();
    // The control is looked up before WithoutI1ProTrigger changes what the library offers, and the
    // pointer kept here is used below in place of Press().
    auto press = i1.Control<void (*)()>("Sim_PressButton");
    WithoutI1ProTrigger();
    WinCollection* c = Front();
    WinMeasSpecRefl* w = OpenRefl("1");
    w->BtnStartStop->click();
    // Whatever Start may have shown is discarded, so the single message counted below belongs to
    // the tick.
    rec.Messages.clear();
    press();
    w->Timer1_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("I1_TriggerMeasurement"), std::string::npos);
    // A function that cannot be found would fail again at each tick, so the window stops itself,
    // where a refused reading leaves it running.
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    EXPECT_EQ(w->cursample, 1);
}

// The windows that drain the instrument at Start ask the query there, the
// others at their first tick: either way its failure is said once and the
// window is left not measuring.
TEST_F(AcquireI1ProTest, AButtonQueryThatFailsIsShownOnceAndLeavesEveryWindowStopped)
{
    WithoutI1ProFunction("I1_GetButtonStatusD");
    const struct {
        const char* name;
        // A lambda without captures converts to a plain function pointer only if its return type
        // agrees, hence the casts to the common base in the rows below.
        MeasureWindow* (*open)();
        bool drainsAtStart;
    } windows[] = {
        {"reflective", [] { return static_cast<MeasureWindow*>(WinMeasSpecRefl::Instance()); }, true},
        {"transmissive", [] { return static_cast<MeasureWindow*>(WinMeasSpecTrans::Instance()); }, true},
        {"light", [] { return static_cast<MeasureWindow*>(WinMeasSpecEmis::Instance()); }, false},
        {"monitor", [] { return static_cast<MeasureWindow*>(WinMeasSpecEmisMon::Instance()); }, false},
    };
    for (const auto& k : windows) {
        MeasureWindow* w = k.open();
        rec.Messages.clear();
        w->BtnStartStop->click();
        // For the light and monitor windows Start succeeds in silence, and the failure appears
        // with the first tick. The other two have already reported it inside the click.
        if (!k.drainsAtStart) {
            ASSERT_EQ(w->BtnStartStop->text(), "Stop") << k.name;
            ASSERT_TRUE(rec.Messages.empty()) << k.name;
            w->Timer1_Action();
        }
        ASSERT_EQ(rec.Messages.size(), 1u) << k.name;
        EXPECT_NE(rec.Messages[0].Text.find("I1_GetButtonStatusD"), std::string::npos) << k.name;
        // No tick follows to show it again.
        EXPECT_EQ(w->BtnStartStop->text(), "Start") << k.name;
        EXPECT_FALSE(w->Timer1->isActive()) << k.name;
        delete w;
    }
}

// Calibration has two steps, and a reading asked for between them must be refused before the
// trigger. The second step takes the light box as reference, after which the sample can be
// measured.
TEST_F(AcquireI1ProTest, TransmissiveNeedsTheLightBoxThenGivesTheSampleTransmittance)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive(*application, message)) << message;
    application->SpectrumType = 4;
    i1.NoiseFree();
    WinCollection* c = Front();
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    auto record = std::make_shared<Specimen>();
    i1.ClearLog();
    // Calling the acquisition directly leaves out Start and its draining, so the log holds the
    // calls of this reading alone.
    w->GetSpecimeni1(record);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, kNoLightBoxReference);
    EXPECT_EQ(Calls("I1_TriggerMeasurement"), 0);
    EXPECT_EQ(w->cursample, 1);

    i1.Target(kLightBox);
    ASSERT_TRUE(I1Pro::Calibrate_i1_Transmissive2(*application));
    i1.Target(kSample);
    w->GetSpecimeni1(record);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    const std::vector<double> raw = LastReading();
    auto transmittance = i1.Control<double (*)(double)>("Sim_Transmittance");
    for (std::size_t j = 0; j < 36; ++j) {
        // Dividing the sample by the light box cancels the lamp's own spectrum, which leaves the
        // simulator's transmittance at each wavelength.
        EXPECT_NEAR(s.DataOriginal[j], transmittance(380.0 + 10.0 * j), 1e-6) << j;
        // The mean is a ratio but the maximum remains the undivided reading, so the two fields of
        // this record are on different scales.
        EXPECT_EQ(s.DataMax[j], raw[j]); // the raw reading
    }
    EXPECT_EQ(s.Type, 4);
    // The transmissive record carries no serial number although SetUp gave the application one.
    EXPECT_EQ(s.InstrSerNum, "");
    EXPECT_EQ(s.Surface, "N/A");
}

// A single call works through all six stored readings. With a count of 3 it files a record after
// the third and another after the sixth, and ends with the counter back at 1.
TEST_F(AcquireI1ProTest, LightWindowFilesTwoRecordsFromSixStoredReadingsAndRoutesBoth)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Flash(*application, message)) << message;
    application->SpectrumType = 0;
    i1.Control<void (*)(int)>("Sim_SetFlashCount")(6);
    i1.Target(kLightSource);
    i1.NoiseFree();
    WinCollection* c = Front();
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    w->FldNMeasure->setText("3");
    w->ChkLighting->setChecked(true);
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(1); // Test
    auto record = std::make_shared<Specimen>();
    w->GetSpecimeni1(record);

    // Each series has a record of its own; the caller's is the last filed.
    ASSERT_EQ(c->ListModel()->rowCount(), 2);
    EXPECT_NE(Row(*c, 0), Row(*c, 1));
    // The pointer passed in is replaced when a new series begins. A caller that keeps using it
    // holds the second record and not the first.
    EXPECT_EQ(record, Row(*c, 1));
    const Specimen& a = *Row(*c, 0);
    const Specimen& b = *Row(*c, 1);
    // Reading k of the flash is 1 / (k + 1) of the first: records of readings 1-3 and 4-6.
    const std::size_t j = 20;
    // The scale and the division by 3 cancel in the ratio, leaving about 0.6167 / 1.8333 = 0.336.
    EXPECT_NEAR(b.DataOriginal[j] / a.DataOriginal[j], (1.0 / 4 + 1.0 / 5 + 1.0 / 6) / (1.0 + 1.0 / 2 + 1.0 / 3), 1e-6);
    // The first record spans 1 to 1/3, a ratio of 3; the second spans 1/4 to 1/6, a ratio of 1.5.
    EXPECT_NEAR(a.DataMax[j] / a.DataMin[j], 3.0, 1e-6);
    EXPECT_NEAR(b.DataMax[j] / b.DataMin[j], 6.0 / 4.0, 1e-6);
    EXPECT_LT(a.DataMax[j], 1.0); // divided by 1000
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{1});
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 3");

    WinLighting* l = WinLighting::Existing();
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->LstTestSrc->rowCount(), 2);
    EXPECT_TRUE(l->EnableExportCRI);
    WinDifference* d = WinDifference::Existing();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LstTest->model()->rowCount(), 2);
    // Route 1 stands for the test list, so the reference list stays empty.
    EXPECT_EQ(d->LstReference->model()->rowCount(), 0);
}

TEST_F(AcquireI1ProTest, LightWindowReadsNothingWhenNoSampleIsStored)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_EmissiveSpot(*application, message)) << message;
    i1.Target(kLightSource);
    // A report of zero samples is not an error: there is nothing to fetch, so neither a beep nor a
    // step of the counter follows.
    i1.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(0);
    Front();
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    auto record = std::make_shared<Specimen>();
    i1.ClearLog();
    w->GetSpecimeni1(record);
    EXPECT_EQ(Calls("I1_GetSpectrum"), 0);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_EQ(rec.Beeps, 0);
}

TEST_F(AcquireI1ProTest, MonitorWindowDividesByAThousandAndRoutesNothing)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_EmissiveSpot(*application, message)) << message;
    application->SpectrumType = 1;
    i1.Control<void (*)(double, double, double)>("Sim_SetDisplayColor")(1, 1, 1);
    WinCollection* c = Front();
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Instance();
    w->FldNMeasure->setText("3");
    auto record = std::make_shared<Specimen>();
    w->GetSpecimeni1(record);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 2 of 3");
    const std::vector<double> raw = LastReading();
    // After one reading the sum is that reading divided by 1000, which shows that the division
    // happens before adding up. It has to be checked before the next readings join the sum.
    EXPECT_NEAR(w->series.Sum(23), raw[23] / 1000.0, 1e-15);
    w->GetSpecimeni1(record);
    w->GetSpecimeni1(record);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(Row(*c, 0)->Type, 1);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
    EXPECT_EQ(WinLighting::Existing(), nullptr);
}

// The record takes the name that was shown before the reading, "Untitled-09". Only then does the
// number go from 9 to 10, and the example and the identifier field follow.
TEST_F(AcquireI1ProTest, AutoNamingAdvancesAfterTheSpecimenAndRoutesItAsTest)
{
    CalibrateReflective();
    WinCollection* c = Front();
    WinMeasSpecRefl* w = OpenRefl("1");
    w->FldIdRoot->setText("Untitled");
    w->CmbSeparator->setCurrentText("-");
    // The second entry stands for two digits, so 9 is written as "09" and 10 needs no padding.
    w->PopNumDigits->setCurrentIndex(1);
    w->FldIdNum->setText("9");
    w->FldIdInc->setText("1");
    // The box is clicked and not set, because setChecked emits no clicked signal. As a click
    // toggles, it is made only when the box is not yet ticked.
    if (!w->ChkAutoNaming->isChecked())
        w->ChkAutoNaming->click();
    ASSERT_EQ(w->FldIdentifier1->text(), "Untitled-09");
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(1); // "Test", with the Difference window closed
    w->BtnStartStop->click();
    Press();
    w->Timer1_Action();

    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(Row(*c, 0)->Id1, "Untitled-09");
    EXPECT_EQ(w->FldIdNum->text(), "10");
    EXPECT_EQ(w->TxtExampleId->text(), "Untitled-10");
    EXPECT_EQ(w->FldIdentifier1->text(), "Untitled-10");
    EXPECT_EQ(w->FldIdentifier1->selectedText(), "Untitled-10"); // one reading per specimen
    WinDifference* d = WinDifference::Existing();
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->LstTest->model()->rowCount(), 1);
    EXPECT_EQ(d->LstReference->model()->rowCount(), 0);
}

// The Difference window already open and holding specimens: each completed
// specimen joins the chosen list; unticked, nothing reaches it.
TEST_F(AcquireI1ProTest, ReflectiveSpecimenJoinsTheOpenDifferenceWindowsChosenList)
{
    CalibrateReflective();
    WinCollection* c = Front();
    WinDifference* d = WinDifference::Instance();
    ASSERT_TRUE(d->isVisible());
    Specimen earlier;
    earlier.Id1 = "earlier";
    d->AddReference(earlier);
    d->AddTest(earlier);
    WinMeasSpecRefl* w = OpenRefl("2");
    w->BtnStartStop->click();
    struct Case {
        bool ticked;
        int route;
        int references, tests;
    };
    // Both lists start with one entry. Route 1 adds a test (1, 2) and route 0 a reference (2, 2);
    // an unticked box or a route of -1, no entry chosen, changes nothing.
    const Case cases[] = {{true, 1, 1, 2}, {true, 0, 2, 2}, {false, 1, 2, 2}, {true, -1, 2, 2}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.route);
        w->ChkDifference->setChecked(k.ticked);
        w->PopRouteDiff->setCurrentIndex(k.route);
        const int before = d->LstReference->model()->rowCount() + d->LstTest->model()->rowCount();
        Press();
        w->Timer1_Action(); // the first of two readings files nothing yet
        EXPECT_EQ(d->LstReference->model()->rowCount() + d->LstTest->model()->rowCount(), before);
        Press();
        w->Timer1_Action();
        EXPECT_EQ(d->LstReference->model()->rowCount(), k.references);
        EXPECT_EQ(d->LstTest->model()->rowCount(), k.tests);
    }
    // Each of the four specimens is filed in the collection, whether or not it was routed.
    EXPECT_EQ(c->ListModel()->rowCount(), 4);
    EXPECT_EQ(WinDifference::Existing(), d);
}

// The reflective road in one piece: connection window, white tile, the
// measuring window at its place, Start, a button press, Stop, Measure.
TEST_F(AcquireI1ProTest, ConnectedAndCalibratedInTheConnectionWindowThenMeasuredByTheButton)
{
    // SetUp has already filled in the name. It is emptied so that the check below proves the
    // connection window sets it.
    application->InstrumentName.clear();
    application->InstrumentConnected = false;
    application->WMeasSpecReflLeft = 210;
    application->WMeasSpecReflTop = 95;
    WinInstrument* connection = WinInstrument::Instance();
    connection->PopInstrument->setCurrentIndex(0); // the i1Pro
    ASSERT_EQ(application->InstrumentName, "i1Pro");
    connection->PopType->setCurrentText("Reflective");
    application->MeasSpecSelected = true;
    connection->BtnCalibrate->click(); // on the white tile
    EXPECT_EQ(connection->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(connection->TxtCalibrate->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    EXPECT_TRUE(application->InstrumentConnected);
    // Existing() does not create a window, so this one must have been opened in the course of the
    // calibration, at the position stored above.
    WinMeasSpecRefl* w = WinMeasSpecRefl::Existing();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->pos(), QPoint(210, 95));
    i1.Target(kSample);
    i1.NoiseFree();

    WinCollection* c = Front();
    // Two readings held and a press from before Start are drained, not filed.
    i1.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(2);
    Press();
    i1.ClearLog();
    w->BtnStartStop->click();
    i1.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(-1);
    ASSERT_EQ(w->BtnStartStop->text(), "Stop");
    EXPECT_TRUE(w->Timer1->isActive());
    // Two held readings and the one for the waiting press make three fetches, all within Start.
    EXPECT_EQ(Calls("I1_GetSpectrum"), 3);
    // A tick without a new press files nothing, so the earlier press has been used up.
    w->Timer1_Action();
    EXPECT_EQ(c->ListModel()->rowCount(), 0);

    Press();
    w->Timer1_Action();
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    const std::vector<double> reading = LastReading();
    for (std::size_t j = 0; j < 36; ++j)
        EXPECT_EQ(s.DataOriginal[j], reading[j]);
    EXPECT_EQ(s.Instrument, "i1Pro");
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.Geometry, "45:0");
    EXPECT_TRUE(w->Timer1->isActive());

    // Stop, then Measure: the reading is filed and no tick follows.
    w->BtnStartStop->click();
    EXPECT_FALSE(w->Timer1->isActive());
    // Measure takes a single reading while stopped and must not start the timer again.
    w->BtnMeasure->click();
    EXPECT_EQ(c->ListModel()->rowCount(), 2);
    EXPECT_FALSE(w->Timer1->isActive());
    delete connection;
}

// A failed sample costs one beep and is passed over, but the loop goes on. Six fetches with the
// second one refused give five readings: three for a specimen and two towards the next, so the
// counter stands at 3.
TEST_F(AcquireI1ProTest, LightWindowSkipsAFailedStoredReadingAndTakesTheRest)
{
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_Flash(*application, message)) << message;
    application->SpectrumType = 0;
    i1.Control<void (*)(int)>("Sim_SetFlashCount")(6);
    i1.Target(kLightSource);
    WinCollection* c = Front();
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    w->FldNMeasure->setText("3");
    // The failure is armed before the log is cleared; clearing removes the recorded calls and
    // leaves the failure in place.
    i1.Fail("I1_GetSpectrum", 2, 52);
    i1.ClearLog();
    auto record = std::make_shared<Specimen>();
    w->GetSpecimeni1(record);
    EXPECT_EQ(rec.Beeps, 1);
    // The error is asked for once, after the one refused fetch.
    EXPECT_EQ(Calls("I1_GetOption(0,LastError)"), 1);
    EXPECT_EQ(Calls("I1_GetSpectrum"), 6);
    // Readings 1, 3 and 4 make the first specimen; 5 and 6 wait for a third.
    EXPECT_EQ(c->ListModel()->rowCount(), 1);
    EXPECT_EQ(w->cursample, 3);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 3 of 3");
}
