// The i1Pro3 acquisitions of the specimen windows and the reflective window's
// multi-condition readings against the simulated i1Pro3, i1Pro and eXact
// libraries, loaded by name as the application loads them.
#include "AcquisitionFixture.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/SimLibrary.h"
#include "instruments/SimTargets.h"
#include "instruments/eXactModule.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <filesystem>

namespace {

// Each test goes the same way: Connect opens a simulated device and fills in the application's
// instrument fields, a measuring window gets its count and is started, and Press sets the
// simulated button and runs the timer tick by hand. The tick takes the reading and files a
// specimen in the front collection once the count is reached. Last then fetches the values the
// simulator handed out, and ExpectStatistics recomputes from them what the filed record must hold.
// The simulated library keeps the target, the call log, the armed failure and the last reading
// between these steps, so a test sets or clears them just before the step they concern.
class AcquireI1Pro3Test : public AcquisitionTest {
protected:
    // The log is cleared last, so a test counts no call made while opening the device.
    // SpectrumType starts as 3 for the reflective window; tests of the other windows overwrite it
    // after Connect.
    void Connect(const char* kind, const char* illuminant, const char* mode = "ReflectanceSpot")
    {
        OpenI1Pro3(kind, mode);
        application->InstrumentName = kind;
        application->InstrumentSerialNumber = "3000001";
        application->InstrumentIlluminant = illuminant;
        application->SpectrumType = 3;
        pro3.Target(kSample);
        pro3.ClearLog();
    }
    static void Count(MeasureWindow& w, const char* n) { w.FldNMeasure->setText(n); }
    static void Start(MeasureWindow& w)
    {
        // One button both starts and stops, so clicking it while it reads "Stop" would end the
        // measuring. The check makes a repeated Start harmless.
        if (w.BtnStartStop->text() != "Stop")
            w.BtnStartStop->click();
    }
    // A press of the instrument's button, seen by the next tick.
    void Press(MeasureWindow& w, const SimLibrary& sim = SimLibrary("libi1Pro3.so")) const
    {
        sim.Control<void (*)()>("Sim_PressButton")();
        // The tick is called directly, so the reading is finished when Press returns and a test
        // can look at the result without running an event loop.
        w.Timer1_Action();
    }
    // The values of sample k of the last trigger under a result set.
    std::vector<double> Last(const char* set = nullptr, int64_t k = 0) const
    {
        // Choosing a set changes the option on the device itself and leaves it changed. With null
        // the set stays as the window's last reading left it, which is how single-condition tests
        // get the values the window saw.
        if (set)
            I1Pro3Module::I1Pro3SetOption(application->i1Pro3Device, "ResultIndexKey", set);
        // The library hands over floats. Widening them to double loses nothing, so minimum and
        // maximum can later be compared exactly.
        std::array<float, 36> v{};
        EXPECT_EQ(pro3.Control<int64_t (*)(int64_t, float*)>("Sim_LastReading")(k, v.data()), 0);
        return {v.begin(), v.end()};
    }
    int Calls(const std::string& part) const
    {
        // The part may stand anywhere in the logged call, so "ResultIndexKey" counts the
        // selections of M0, M1 and M2 alike, while "MeasurementMode,ReflectanceSpot" does not
        // match the M3 mode.
        int n = 0;
        for (const std::string& c : pro3.Calls())
            n += c.find(part) != std::string::npos ? 1 : 0;
        return n;
    }
    // Recomputes the four statistics of each of the 36 bands. Minimum and maximum must match
    // exactly, while mean and deviation get a tolerance because the order of the additions may
    // round differently. At least one reading is required, since the extremes are dereferenced.
    static void ExpectStatistics(const Specimen& s, const std::vector<std::vector<double>>& readings,
                                 double divisor = 1.0)
    {
        for (std::size_t j = 0; j < 36; ++j) {
            std::vector<double> x;
            // Each value is divided before the statistics are formed. The exact comparison of the
            // extremes therefore expects the window to divide single readings in the same way, by
            // 1000 in the light and monitor windows.
            for (const auto& r : readings)
                x.push_back(r[j] / divisor);
            double mean = 0;
            for (double v : x)
                mean += v / static_cast<double>(x.size());
            double ss = 0;
            for (double v : x)
                ss += (v - mean) * (v - mean);
            EXPECT_NEAR(s.DataOriginal[j], mean, 1e-12) << j;
            EXPECT_EQ(s.DataMin[j], *std::min_element(x.begin(), x.end())) << j;
            EXPECT_EQ(s.DataMax[j], *std::max_element(x.begin(), x.end())) << j;
            // This is the sample deviation with n - 1 below the line: readings of 0.2 and 0.4 have
            // the mean 0.3, squares adding up to 0.02 and a deviation of about 0.141. One reading
            // would divide by zero, so 0 is expected there.
            EXPECT_NEAR(s.DataStdDev[j], x.size() > 1 ? std::sqrt(ss / (x.size() - 1.0)) : 0.0, 1e-9) << j;
        }
    }

    SimLibrary pro3{"libi1Pro3.so"};
};

} // namespace

// The label names the reading to come, so with a count of 3 it goes from 2 to 3 and back to 1 when
// the third reading files the specimen.
TEST_F(AcquireI1Pro3Test, ReflectivePressesOfBothModelsFileTheChosenConditionsStatistics)
{
    for (const char* kind : {"i1Pro3(LA)", "i1Pro3(SA)"}) {
        Connect(kind, "M1");
        WinCollection* c = Front();
        WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
        Count(*w, "3");
        w->FldIdentifier1->setText("patch");
        Start(*w);
        pro3.ClearLog(); // what Start drained
        std::vector<std::vector<double>> readings;
        for (const char* label : {"Measure 2 of 3", "Measure 3 of 3", "Measure 1 of 3"}) {
            Press(*w);
            // The simulator keeps the values of its last trigger, so they have to be collected
            // before the next press replaces them.
            readings.push_back(Last());
            EXPECT_EQ(w->TxtMeasureNum->text(), label);
            EXPECT_TRUE(w->Timer1->isActive());
        }
        const std::string mode = "I1PRO3_SetOption(0,MeasurementMode,ReflectanceSpot)";
        const std::string set = "I1PRO3_SetOption(0,ResultIndexKey,M1)";
        std::vector<std::string> expected;
        // Each press must make five calls, 15 in all. The mode has to be set before the trigger,
        // and the result set chosen after it but before the spectrum is fetched.
        for (int k = 0; k < 3; ++k)
            for (const std::string& call : {std::string("I1PRO3_GetButtonStatusD(0)"), mode,
                                            std::string("I1PRO3_TriggerMeasurement(0)"), set,
                                            std::string("I1PRO3_GetSpectrum(0,0)")})
                expected.push_back(call);
        EXPECT_EQ(pro3.Calls(), expected) << kind;
        ASSERT_EQ(c->ListModel()->rowCount(), 1);
        const Specimen& s = *Row(*c, 0);
        ExpectStatistics(s, readings);
        // A deviation above zero shows that three different readings went in, not one reading
        // counted three times.
        EXPECT_GT(s.DataStdDev[20], 0.0);
        // Under M1 the first band keeps its value; it is not blanked as it is under M3.
        EXPECT_GT(s.DataOriginal[0], 0.0);
        EXPECT_EQ(s.Instrument, kind);
        EXPECT_EQ(s.InstrIlluminant, "M1");
        EXPECT_EQ(s.InstrSerNum, "3000001");
        EXPECT_EQ(s.Id1, "patch");
        // The second model must begin with a window of its own, not with the count, label and
        // series left by the first.
        delete w;
    }
}

// M3 has its own measurement mode on the large-aperture model and yields a single result, so the
// window must not select a result set there.
TEST_F(AcquireI1Pro3Test, M3OnlyOnTheLargeApertureModelAndNeverWithAResultSet)
{
    Connect("i1Pro3(LA)", "M3");
    application->InstrumentFilter = "Polarizer";
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "2");
    // Start is not pressed in this test, and Qt ignores a click on a disabled button, so Measure
    // is enabled by hand.
    w->BtnMeasure->setEnabled(true);
    std::vector<std::vector<double>> readings;
    for (int k = 0; k < 2; ++k) {
        w->BtnMeasure->click();
        readings.push_back(Last());
    }
    EXPECT_EQ(Calls("MeasurementMode,ReflectanceM3Spot"), 2);
    EXPECT_EQ(Calls("ResultIndexKey"), 0);
    EXPECT_FALSE(w->Timer1->isActive()); // a single measurement while stopped
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    // The bands begin at 380 nm in steps of 10, so indexes 0 and 1 are 380 and 390 nm. The window
    // files them as zero under M3 though the instrument delivers values, and the expected readings
    // are blanked before the statistics to match.
    for (auto& r : readings)
        r[0] = r[1] = 0.0;
    ExpectStatistics(s, readings);
    EXPECT_EQ(s.InstrIlluminant, "M3");
    EXPECT_EQ(s.Filter, "Polarizer");
    delete w;

    // The small-aperture model reads "M3" as the plain reflective reading.
    Connect("i1Pro3(SA)", "M3");
    // The new window is left at its own count, and one click is enough to file a specimen. The
    // collection is still the one from above, hence two rows at the end.
    w = WinMeasSpecRefl::Instance();
    w->BtnMeasure->setEnabled(true);
    w->BtnMeasure->click();
    EXPECT_EQ(Calls("ReflectanceM3Spot"), 0);
    EXPECT_EQ(Calls("MeasurementMode,ReflectanceSpot"), 1);
    EXPECT_EQ(c->ListModel()->rowCount(), 2);
}

// One reading is already in the series when the refusals begin, so each case checks that it is
// neither lost nor joined by another: cursample stays at 2 and no row appears.
TEST_F(AcquireI1Pro3Test, EveryRefusedCallOfAReflectiveReadingIsShownAndCountsNothing)
{
    struct Case {
        const char* function;
        // The position of the refused call is counted from the moment the failure is armed. A
        // reading sets two options, first the mode and then the result set, so 1 and 2 single them
        // out.
        int64_t nth;
        int64_t code;
        const char* message;
    } cases[] = {
        {"I1PRO3_SetOption", 1, 10, "Invalid argument"},      // the mode
        {"I1PRO3_TriggerMeasurement", 1, 12, "Device not connected"},
        {"I1PRO3_SetOption", 2, 77, "Unknown error code 77"}, // the result set
        {"I1PRO3_GetSpectrum", 1, 14, "No data available"},
    };
    Connect("i1Pro3(LA)", "M0");
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "2");
    Start(*w);
    Press(*w); // reading 1 of 2 taken
    for (const Case& k : cases) {
        rec.Messages.clear();
        const int beeps = rec.Beeps;
        pro3.Fail(k.function, k.nth, k.code);
        Press(*w);
        EXPECT_EQ(rec.Beeps, beeps + 1) << k.function;
        ASSERT_EQ(rec.Messages.size(), 1u) << k.function;
        EXPECT_EQ(rec.Messages[0].Text, k.message);
        EXPECT_EQ(w->cursample, 2);
        EXPECT_EQ(c->ListModel()->rowCount(), 0);
        EXPECT_TRUE(w->Timer1->isActive());
    }
    // The device unplugged: every call answers "Device not connected".
    pro3.Control<void (*)()>("Sim_Unplug")();
    rec.Messages.clear();
    // The measuring action is called directly, so the reading is tried without first asking the
    // unplugged device about its button.
    w->BtnMeasure_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "Device not connected");
    EXPECT_EQ(w->cursample, 2);
    EXPECT_EQ(c->ListModel()->rowCount(), 0);

    // After Stop a press takes nothing.
    w->BtnStartStop->click();
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
}

// Transmittance is the sample's reading set against a light box reading, so the window refuses to
// trigger until that reference has been taken.
TEST_F(AcquireI1Pro3Test, TransmissiveReadingsTakeTheLightBoxModeAndNeedItsReference)
{
    Connect("i1Pro3(LA)", "", "EmissionSpot");
    application->SpectrumType = 4;
    // Noise would differ between the reference and the sample and spoil the comparison with the
    // simulator's exact transmittance.
    pro3.NoiseFree();
    WinCollection* c = Front();
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    Count(*w, "1");
    w->BtnMeasure->setEnabled(true);
    w->BtnMeasure->click();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, kNoLightBoxReference);
    EXPECT_EQ(Calls("TriggerMeasurement"), 0);

    // The reference is taken with the light box as target, and the sample is put back afterwards.
    // In the other order the sample would serve as its own reference.
    pro3.Target(kLightBox);
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_Transmissive2(*application));
    // The reflective window left its own mode since.
    ASSERT_EQ(I1Pro3Module::I1Pro3SetOption(application->i1Pro3Device, "MeasurementMode", "ReflectanceSpot"), 0);
    pro3.Target(kSample);
    pro3.ClearLog();
    w->BtnMeasure->click();
    // The mode set just before was a reflective one, so the EmissionSpot call proves that the
    // window sets its mode itself. No button query appears because the reading came from the
    // Measure button.
    EXPECT_EQ(pro3.Calls(), (std::vector<std::string>{"I1PRO3_SetOption(0,MeasurementMode,EmissionSpot)",
                                                      "I1PRO3_TriggerMeasurement(0)", "I1PRO3_GetSpectrum(0,0)"}));
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const Specimen& s = *Row(*c, 0);
    auto transmittance = pro3.Control<double (*)(double)>("Sim_Transmittance");
    // Filed transmittances are expected to stop at 1.0, so the simulator's value is capped in the
    // same way before comparing.
    for (int j = 0; j < 36; ++j)
        EXPECT_NEAR(s.DataOriginal[j], std::min(1.0, transmittance(380 + 10 * j)), 1e-6) << j;
    EXPECT_EQ(s.Surface, "N/A");
    // Connect gave the application a serial number, yet the transmissive record leaves it blank.
    EXPECT_EQ(s.InstrSerNum, "");

    // A refused mode only beeps and counts nothing.
    rec.Messages.clear();
    // Here a refusal gives a beep alone, whereas the reflective window also shows the error's
    // text.
    pro3.Fail("I1PRO3_SetOption", 1, 10);
    const int beeps = rec.Beeps;
    w->BtnMeasure->click();
    EXPECT_EQ(rec.Beeps, beeps + 1);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(c->ListModel()->rowCount(), 1);
}

// One trigger can leave several stored samples, and series do not end with it. With a count of 2,
// three samples complete one record and leave the third as reading 1 of the next, so cursample is
// 2.
TEST_F(AcquireI1Pro3Test, LightWindowReadsEveryStoredSampleAndEachSeriesGetsItsOwnRecord)
{
    Connect("i1Pro3(LA)", "", "AmbientLightSpot");
    application->SpectrumType = 0;
    pro3.Target(kLightSource);
    WinCollection* c = Front();
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    Count(*w, "2");
    w->ChkLighting->setChecked(true);
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(1);
    Start(*w);
    pro3.Control<void (*)(int)>("Sim_SetStoredSamples")(3);
    Press(*w);
    EXPECT_EQ(Calls("GetSpectrum(0,"), 3);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    const std::vector<std::vector<double>> first = {Last(nullptr, 0), Last(nullptr, 1)};
    ExpectStatistics(*Row(*c, 0), first, 1000.0);
    EXPECT_EQ(w->cursample, 2);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // The third sample belongs to the second record, which is checked later. It must be saved now
    // because the next trigger overwrites it.
    const std::vector<double> third = Last(nullptr, 2);
    // Routed to the Lighting window, then to the Difference window as a test.
    ASSERT_NE(WinLighting::Existing(), nullptr);
    EXPECT_EQ(WinLighting::Existing()->src_spec.size(), 1u);
    EXPECT_TRUE(WinLighting::Existing()->EnableExportCRI);
    ASSERT_NE(WinDifference::Existing(), nullptr);
    EXPECT_EQ(WinDifference::Existing()->TestModel()->rowCount(), 1);

    // A refused sample beeps and is not counted; the next completes the second series.
    pro3.Control<void (*)(int)>("Sim_SetStoredSamples")(2);
    pro3.Fail("I1PRO3_GetSpectrum", 1, 14);
    const int beeps = rec.Beeps;
    Press(*w);
    EXPECT_EQ(rec.Beeps, beeps + 1);
    ASSERT_EQ(c->ListModel()->rowCount(), 2);
    // Two rows sharing one record would both show the second series, so the pointers have to
    // differ.
    EXPECT_NE(Row(*c, 0), Row(*c, 1));
    // Sample 0 of this trigger was refused, so the second record consists of the sample left over
    // from before and sample 1.
    ExpectStatistics(*Row(*c, 1), {third, Last(nullptr, 1)}, 1000.0);
    ExpectStatistics(*Row(*c, 0), first, 1000.0); // the first record is untouched
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 2");
    EXPECT_EQ(Row(*c, 1)->Backing, "N/A");

    // A refused trigger: one beep, no message, nothing counted.
    pro3.Fail("I1PRO3_TriggerMeasurement", 1, 13);
    Press(*w);
    // The beep count was noted before the refused sample, so one beep comes from there and one
    // from this trigger.
    EXPECT_EQ(rec.Beeps, beeps + 2);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(w->cursample, 1);
}

// The monitor window takes one reading per press and files it divided by 1000. Its label reads
// "Measuring" in both states.
TEST_F(AcquireI1Pro3Test, MonitorReadingsAreDividedAndNamedAfterThePatch)
{
    Connect("i1Pro3(SA)", "", "EmissionSpot");
    application->SpectrumType = 1;
    pro3.Target(kDisplay);
    WinCollection* c = Front();
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Instance();
    Count(*w, "2");
    w->ChkAutoNaming->setChecked(true);
    w->FldRed->setText("255");
    w->FldGrn->setText("128");
    w->FldBlu->setText("0");
    w->CmbSeparatorRG->setCurrentText("-");
    w->CmbSeparatorGB->setCurrentText("_");
    w->ChkRGBName->setChecked(true);
    Start(*w);
    std::vector<std::vector<double>> readings;
    for (const char* label : {"Measuring 2 of 2", "Measuring 1 of 2"}) {
        Press(*w);
        readings.push_back(Last());
        EXPECT_EQ(w->TxtMeasureNum->text(), label);
    }
    EXPECT_EQ(Calls("MeasurementMode,EmissionSpot"), 2);
    ASSERT_EQ(c->ListModel()->rowCount(), 1);
    ExpectStatistics(*Row(*c, 0), readings, 1000.0);
    // The name joins the three colour fields with their letters and the two separators, each
    // separator in its own place: "-" before G and "_" before B.
    EXPECT_EQ(w->FldIdentifier1->text(), "R255-G128_B0");
    EXPECT_EQ(Row(*c, 0)->InstrSerNum, "");

    // The identifier number advances by the increment, truncated toward zero.
    w->ChkRGBName->setChecked(false);
    // With a count of 1 each press completes a specimen, and the number advances once per press.
    Count(*w, "1");
    // The sum is cut to a whole number, not the increment: 5 + 1.7 = 6.7 gives 6 and 5 - 1.5 = 3.5
    // gives 3, where cutting -1.5 to -1 first would give 4. Text that is no number adds nothing.
    for (auto [inc, next] : {std::pair<const char*, int64_t>{"1.7", 6}, {"-1.5", 3}, {"abc", 5}}) {
        w->FldIdNum->setText("5");
        w->FldIdInc->setText(inc);
        Press(*w);
        EXPECT_EQ(w->IdNum, next) << inc;
        EXPECT_EQ(w->FldIdNum->text().toStdString(), std::to_string(next));
    }
}

TEST_F(AcquireI1Pro3Test, M0M1M2FilesThreeConditionsSelectsTheLastAndRoutesThemInOrder)
{
    Connect("i1Pro3(LA)", "M0+M1+M2");
    // Without noise both readings are equal, so the values fetched after the second one can stand
    // for the first as well.
    pro3.NoiseFree();
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "2");
    w->FldIdentifier1->setText("Blue");
    w->ChkAutoNaming->setChecked(false);
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(1);
    Start(*w);
    Press(*w);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // The count is locked while a series is under way and released when it is filed.
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    // A refused fetch of M1 ends the reading: beep, message, nothing counted.
    pro3.Fail("I1PRO3_GetSpectrum", 2, 14);
    const int beeps = rec.Beeps;
    // One trigger is followed by three fetches, and the second is M1. M0 has already been read by
    // then, but it must not be counted alone, or the three conditions would hold different numbers
    // of readings.
    Press(*w);
    EXPECT_EQ(rec.Beeps, beeps + 1);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "No data available");
    EXPECT_EQ(w->cursample, 2);
    Press(*w);

    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{2});
    const char* ids[] = {"Blue M0", "Blue M1", "Blue M2"};
    const char* texts[] = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    const char* sets[] = {"M0", "M1", "M2"};
    for (int k = 0; k < 3; ++k) {
        const Specimen& s = *Row(*c, k);
        EXPECT_EQ(s.Id1, ids[k]);
        EXPECT_EQ(s.InstrIlluminant, texts[k]);
        EXPECT_EQ(s.NMeasurements, 2);
        EXPECT_EQ(s.AcquireDate, Row(*c, 0)->AcquireDate);
        std::vector<double> expected = Last(sets[k]);
        // M2 is filed without its first two bands, while M0 and M1 keep theirs.
        if (k == 2)
            expected[0] = expected[1] = 0.0;
        ExpectStatistics(s, {expected, expected});
        EXPECT_EQ(WinDifference::Existing()->TestOfRow(k)->Id1, ids[k]);
    }
    EXPECT_NE(Row(*c, 0)->DataOriginal[6], Row(*c, 1)->DataOriginal[6]); // M1 glows more at 440 nm
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    // The condition is added to the records' names only; the field keeps what was typed, so the
    // next specimen does not become "Blue M2 M0".
    EXPECT_EQ(w->FldIdentifier1->text(), "Blue");
}

// Left in the emission mode of a monitor calibration, the instrument is put
// into the reflective mode before the three-condition trigger.
TEST_F(AcquireI1Pro3Test, M0M1M2AfterAMonitorCalibrationReadsInTheReflectiveMode)
{
    Connect("i1Pro3(LA)", "M0+M1+M2", "EmissionSpot");
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Start(*w);
    pro3.ClearLog();
    Press(*w);
    const std::vector<std::string> calls = pro3.Calls();
    // Gives the position of the first matching call, or the length of the log when there is none.
    // If the mode were not set at all, it would count as later than the trigger and the check
    // would fail.
    const auto at = [&](const std::string& part) {
        return std::find_if(calls.begin(), calls.end(),
                            [&](const std::string& call) { return call.find(part) != std::string::npos; }) -
               calls.begin();
    };
    EXPECT_LT(at("MeasurementMode,ReflectanceSpot"), at("TriggerMeasurement"));
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    for (int k = 0; k < 3; ++k)
        for (std::size_t j = 0; j < 36; ++j)
            ASSERT_LE(Row(*c, k)->DataOriginal[j], 1.0) << k << " at " << j;
}

// The count is 2 and one M0 reading is taken when the illuminant changes. Continuing that series
// would complete it and return cursample to 1; instead the old reading is dropped and two presses
// of the new kind give three rows.
TEST_F(AcquireI1Pro3Test, ThePassOfAnotherAcquisitionIsNotContinued)
{
    Connect("i1Pro3(LA)", "M0");
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "2");
    Start(*w);
    Press(*w); // reading 1 of a single-condition series
    application->InstrumentIlluminant = "M0+M1+M2";
    Press(*w);
    EXPECT_EQ(w->cursample, 2); // the first reading of a new pass
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    Press(*w);
    EXPECT_EQ(c->ListModel()->rowCount(), 3);
}

TEST_F(AcquireI1Pro3Test, I1ProM0M1M2BeepsWithoutAMessageWhenRefused)
{
    SimLibrary i1("libi1Pro.so");
    i1.Reset();
    std::array<void*, 9> list{};
    int64_t n = 0;
    I1ProModule::I1GetDevices(list, n);
    application->i1Device = list[0];
    ASSERT_EQ(I1ProModule::I1OpenDevice(list[0]), 0);
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_DualReflectanceSpot(*application, message)) << message;
    application->InstrumentName = "i1Pro";
    application->InstrumentIlluminant = "M0+M1+M2";
    application->SpectrumType = 3;
    i1.Target(kSample);
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "1");
    w->FldIdentifier1->setText("Leaf");
    Start(*w);
    // This is the single trigger that serves all three conditions, so refusing it leaves nothing
    // to fetch.
    i1.Fail("I1_TriggerMeasurement", 1, 13);
    const int beeps = rec.Beeps;
    Press(*w, i1);
    EXPECT_EQ(rec.Beeps, beeps + 1);
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    i1.ClearLog();
    Press(*w, i1);
    // After one trigger the three results are selected and fetched in turn. Unlike the i1Pro3, no
    // measurement mode is set here.
    EXPECT_EQ(i1.Calls(), (std::vector<std::string>{"I1_GetButtonStatusD(0)", "I1_TriggerMeasurement(0)",
                                                    "I1_SetOption(0,ResultIndexKey,M0)", "I1_GetSpectrum(0,0)",
                                                    "I1_SetOption(0,ResultIndexKey,M1)", "I1_GetSpectrum(0,0)",
                                                    "I1_SetOption(0,ResultIndexKey,M2)", "I1_GetSpectrum(0,0)"}));
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    EXPECT_EQ(Row(*c, 1)->Id1, "Leaf M1");
    // Index 1 is 390 nm, which is blanked under M2 but kept under M1.
    EXPECT_EQ(Row(*c, 2)->DataOriginal[1], 0.0);
    EXPECT_GT(Row(*c, 1)->DataOriginal[1], 0.0);
}

TEST_F(AcquireI1Pro3Test, ExactDataReadyFilesM0M2M3AndTooFewSetsFileNothing)
{
    SimLibrary x("libeXact.so");
    x.Reset();
    x.NoiseFree();
    ASSERT_TRUE(eXactModule::eXact_Connect());
    ASSERT_TRUE(eXactModule::eXact_CalibrateStep("Auto"));
    x.Target(kSample);
    application->InstrumentName = "eXact";
    application->InstrumentIlluminant = "M0+M2+M3";
    application->InstrumentFilter = "None";
    application->SpectrumType = 3;
    WinCollection* c = Front();
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Count(*w, "1");
    w->FldIdentifier1->setText("Blue");
    w->ChkAutoNaming->setChecked(false);
    Start(*w);
    w->Timer1_Action(); // nothing ready: no reading
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    // Three conditions need three sets. With two the window shows a message, files nothing and
    // stops itself, which is why Start is pressed again below.
    x.Control<void (*)(int64_t)>("Sim_SetSetCount")(2);
    Press(*w, x);
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    Start(*w);

    x.Control<void (*)(int64_t)>("Sim_SetSetCount")(3);
    x.ClearLog();
    Press(*w, x);
    // Sets 0, 1 and 2, 31 values each, after the readiness and the set count.
    const std::vector<std::string> calls = x.Calls();
    // Three opening calls and 3 x 31 values make 96. Set 1 therefore begins at index 34, and the
    // last call is value 30 of set 2.
    ASSERT_EQ(calls.size(), 3u + 93u);
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 3),
              (std::vector<std::string>{"IsDataReady()", "GetSpectralSetCount()", "GetSpectralSetCount()"}));
    EXPECT_EQ(calls[3], "GetSpectralData(0,0)");
    EXPECT_EQ(calls[3 + 31], "GetSpectralData(1,0)");
    EXPECT_EQ(calls.back(), "GetSpectralData(2,30)");
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    const char* ids[] = {"Blue M0", "Blue M2", "Blue M3"};
    const char* texts[] = {"M0 (Illum. A)", "M2 (UV Cut)", "M3 (A)"};
    for (int k = 0; k < 3; ++k) {
        const Specimen& s = *Row(*c, k);
        EXPECT_EQ(s.Id1, ids[k]);
        EXPECT_EQ(s.InstrIlluminant, texts[k]);
        EXPECT_EQ(std::vector<int64_t>({s.DataStart, s.DataEnd, s.DataInc, s.NumData}),
                  std::vector<int64_t>({400, 700, 10, 31}));
        // The instrument gives percentages and the record holds fractions, so 45 is filed as 0.45.
        // No band is blanked under M2, as this range begins at 400 nm, above the two that are cut
        // for the i1 models.
        for (int j = 0; j < 31; ++j)
            EXPECT_NEAR(s.DataOriginal[j], eXactModule::eXact_GetSpectralData(k, j) / 100.0, 1e-12);
        EXPECT_EQ(s.DataOriginal[31], 0.0);
    }
    EXPECT_NE(Row(*c, 0)->DataOriginal[4], Row(*c, 1)->DataOriginal[4]); // 440 nm: M2 has no glow
    // The connection belongs to the module and not to the fixture, so it has to be closed here.
    eXactModule::eXact_Disconnect();
}

TEST_F(AcquireI1Pro3Test, AMissingLibraryIsShownOnceAndStopsMeasuring)
{
    Connect("i1Pro3(LA)", "M0+M1+M2");
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    Start(*w);
    ASSERT_TRUE(w->Timer1->isActive());
    const TempFolder temp("no_frameworks");
    const std::string empty = temp.Path().string();
    // The library folder is exchanged for an empty one only after Start has succeeded, so the
    // failure falls in the reading itself. The temporary folder must outlive that reading.
    setenv("VANTOREL_FRAMEWORKS", empty.c_str(), 1);
    w->BtnMeasure_Action();
    // A three-condition reading needs several library calls, but the first failure ends it with
    // one message and stops the window, so no later tick repeats it.
    EXPECT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->cursample, 1);
}
