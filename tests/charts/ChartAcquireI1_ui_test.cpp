// The reflective chart window's i1Pro, i1Pro3 and instrument-object
// acquisitions against the simulated libraries: readings of a patch averaged
// into specimens named after it, the map painted, the next patch framed, and
// refused readings beeped away without being counted.
#include "../measure/AcquisitionFixture.h"
#include "ChartFixtures.h"
#include "charts/WinMeasChartRefl.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/Instrument.h"
#include "instruments/SimLibrary.h"
#include "instruments/SimTargets.h"
#include "support/Tables.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Takes chart readings through the window's real code paths: a connect helper sets up a device,
// Open loads four patches and starts the run, and Press pairs one button press with one
// hand-called timer tick. The application's instrument settings are shared state, so they are
// filled in before a reading is taken. Outcomes are checked on the window's counters and labels,
// on the specimens filed in a collection and, for the order of device calls, in the simulator's
// log. Many tests queue factors that scale successive readings, so averages and extremes are
// checked as ratios instead of fixed spectra. A scripted instrument object replaces the libraries
// where GetSpecimen or GetSpecimen_M0M1M2 is called directly.
constexpr Color kWhite{255, 255, 255};

// An instrument object whose reads a test scripts.
class ScriptedInstrument : public Instrument {
public:
    // The grid must agree with the 36 values that GetSpecimenReflective fills: (730 - 380) / 10 +
    // 1 = 36. A test may change SamplesCount alone to make the announced count disagree with the
    // data.
    ScriptedInstrument()
    {
        Name = "MYIRO-1";
        SamplesCount = 36;
        SamplesNmStart = 380;
        SamplesNmEnd = 730;
        SamplesNmIncrement = 10;
    }
    // The condition is logged before it can fail, so Conditions also holds refused reads. A
    // refused read hands back 36 zeros and the code 7. Otherwise the spectrum is flat at a height
    // that depends on the condition, so mixed-up conditions show: at Level 0.5, conditions 0, 1
    // and 2 give 0.5, 0.55 and 0.6.
    int64_t GetSpecimenReflective(int64_t condition, std::vector<double>& data) override
    {
        Conditions.push_back(condition);
        data.assign(36, 0.0);
        if (condition == FailingCondition)
            return 7;
        for (std::size_t i = 0; i < data.size(); ++i)
            data[i] = Level * (1.0 + 0.1 * static_cast<double>(condition));
        return 0;
    }
    double Level = 0.5;
    // The tests here read conditions 0 to 2, so -1 matches none of them and lets every read
    // succeed.
    int64_t FailingCondition = -1;
    std::vector<int64_t> Conditions;
};

class ChartAcquireTest : public AcquisitionTest {
protected:
    static void SetUpTestSuite() { FillTables(); }
    // The window goes first, while the application and its instrument are still there. The
    // application's share of a scripted instrument is then released ahead of the base class's own
    // teardown.
    void TearDown() override
    {
        delete WinMeasChartRefl::Existing();
        application->currentInstrument.reset();
        AcquisitionTest::TearDown();
    }
    // Calibration comes before the sample is placed under the instrument, and the log is cleared
    // last so that it holds only what the test itself causes. A failed ASSERT leaves just this
    // helper: the calling test goes on, with the settings and target not applied.
    void ConnectI1Pro()
    {
        OpenI1Pro();
        std::string message;
        ASSERT_TRUE(I1Pro::Calibrate_i1_ReflectanceSpot(*application, "D", "M0 (Illum. A)", message)) << message;
        Settings("i1Pro", "1000001", "M0");
        i1.Target(kSample);
        i1.NoiseFree();
        i1.ClearLog();
    }
    void ConnectI1Pro3(const char* kind, const char* illuminant)
    {
        OpenI1Pro3(kind);
        Settings(kind, "3000001", illuminant);
        pro3.Target(kSample);
        pro3.NoiseFree();
        pro3.ClearLog();
    }
    // Spectrum type 3 is the reflective one: the tests below expect the same number back in a
    // filed specimen's Type.
    void Settings(const char* name, const char* serial, const char* illuminant)
    {
        application->InstrumentName = name;
        application->InstrumentSerialNumber = serial;
        application->InstrumentIlluminant = illuminant;
        application->InstrumentFilter = "None";
        application->SpectrumType = 3;
    }
    // The window with the chart loaded, `count` readings a patch, measuring.
    WinMeasChartRefl* Open(const char* count)
    {
        WinMeasChartRefl* w = WinMeasChartRefl::Instance();
        w->ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 4, "P"));
        w->FldNMeasure->setText(count);
        // Clicked last, once the chart and the count are in place. The caption check tells a run
        // that started from one that was refused.
        w->BtnStartStop->click();
        EXPECT_EQ(w->BtnStartStop->text(), "Stop");
        return w;
    }
    // A scripted instrument object connected under the condition.
    std::shared_ptr<ScriptedInstrument> Scripted(const char* illuminant)
    {
        auto instrument = std::make_shared<ScriptedInstrument>();
        // The application and the test share the object, so a test can change Level,
        // FailingCondition or SamplesCount between two readings of the same run.
        application->currentInstrument = instrument;
        Settings("MYIRO-1", "M1-0001", illuminant);
        return instrument;
    }
    // The press alone measures nothing; the window notices it in its timer action. Calling that
    // action directly makes one press exactly one tick, with no waiting for the real timer.
    static void Press(WinMeasChartRefl* w, const SimLibrary& sim)
    {
        sim.Control<void (*)()>("Sim_PressButton")();
        w->Timer1_Action();
    }
    SimLibrary i1{"libi1Pro.so"};
    SimLibrary pro3{"libi1Pro3.so"};
};

// Two readings, the second half the first: the statistics of that pair.
void ExpectPairStatistics(const Specimen& s)
{
    // Bands 0 and 1 are left out because M2 specimens hold zeros there, which would fail the check
    // that the maximum is above zero.
    for (std::size_t j = 2; j < 36; ++j) {
        const double hi = s.DataMax[j], lo = s.DataMin[j];
        ASSERT_GT(hi, 0.0);
        EXPECT_NEAR(lo, hi / 2, 1e-6 * hi) << j;
        EXPECT_NEAR(s.DataOriginal[j], (hi + lo) / 2, 1e-12) << j;
        // This is the sample deviation, divided by n - 1. For readings 1.0 and 0.5 the mean is
        // 0.75, the squared deviations add up to 0.125, and with n - 1 = 1 the root is 0.3536,
        // which is 0.5 / sqrt(2).
        EXPECT_NEAR(s.DataStdDev[j], (hi - lo) / std::sqrt(2.0), 1e-9) << j;
    }
}

TEST_F(ChartAcquireTest, I1ProButtonPressesMeasureTheChartPatchByPatch)
{
    WinCollection* c = Front();
    ConnectI1Pro();
    // A sample is already held when the run starts. If it counted as a reading, eight presses
    // would make nine readings, every pair would shift by one, and the label at the end would not
    // be back at "Measure 1 of 2".
    i1.Control<void (*)(int)>("Sim_SetStoredSamples")(1);
    WinMeasChartRefl* w = Open("2");
    // Queued after Start, so that nothing fetched while starting can take a factor meant for a
    // press. Two readings for each of four patches need eight.
    i1.QueueFactors({1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5});
    for (int press = 0; press < 8; ++press)
        Press(w, i1);

    ASSERT_EQ(c->Collection().spec.size(), 4u);
    const char* ids[] = {"P1", "P2", "P3", "P4"};
    // Neighbouring patches differ in surface, so a specimen filed with the surface of the patch
    // before or after it fails.
    const char* surfaces[] = {"matte", "gloss", "satin", "matte"};
    for (std::size_t k = 0; k < 4; ++k) {
        const Specimen& s = *c->Collection().spec[k];
        EXPECT_EQ(s.Id1, ids[k]);
        EXPECT_EQ(s.Surface, surfaces[k]);
        EXPECT_EQ(s.Model, "");
        EXPECT_EQ(s.InstrSerNum, "1000001");
        EXPECT_EQ(s.InstrIlluminant, "M0");
        EXPECT_EQ(s.NumData, 36);
        EXPECT_EQ(s.NMeasurements, 2);
        ExpectPairStatistics(s);
        EXPECT_EQ(w->prgb[k], s.SpecColor);
        EXPECT_NE(w->prgb[k], kWhite);
    }
    // The selection follows the newest specimen, here the fourth, in row 3.
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{3});
    // Finishing the last patch does not end the run: the window goes on to an untitled patch with
    // its timer active.
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-0");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    // The count can be edited again between patches; it is locked only while a patch is partly
    // measured.
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(rec.Beeps, 0);
}

// A monitor calibration since left the i1Pro in the emission mode: the
// chart's reading puts it back into the reflective one first.
TEST_F(ChartAcquireTest, I1ProReadsInTheReflectiveModeAfterAMonitorCalibration)
{
    WinCollection* c = Front();
    ConnectI1Pro();
    i1.Target(1); // the white tile
    std::string message;
    ASSERT_TRUE(I1Pro::Calibrate_i1_EmissiveSpot(*application, message)) << message;
    i1.Target(kSample);
    WinMeasChartRefl* w = Open("1");
    // Cleared after Start, so the mode call looked for below must come from the reading itself.
    i1.ClearLog();
    Press(w, i1);

    const std::vector<std::string> calls = i1.Calls();
    // A call that is not in the log gives calls.size(). A missing mode call therefore fails the
    // comparison, while a missing trigger is caught by the specimen count that follows.
    const auto at = [&](const char* call) { return std::find(calls.begin(), calls.end(), call) - calls.begin(); };
    EXPECT_LT(at("I1_SetOption(0,MeasurementMode,ReflectanceSpot)"), at("I1_TriggerMeasurement(0)"));
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    const Specimen& s = *c->Collection().spec[0];
    // The type and the limit of 1.0 together show a reflectance: a spectrum taken as emission is
    // not bound to stay at or below 1.
    EXPECT_EQ(s.Type, 3);
    for (std::size_t j = 0; j < 36; ++j)
        ASSERT_LE(s.DataOriginal[j], 1.0) << j;
}

// The i1Pro3 left in the emission mode of a monitor calibration: the chart's
// plain and three-condition readings put it into the reflective mode first.
TEST_F(ChartAcquireTest, I1Pro3ReadsInTheReflectiveModeAfterAMonitorCalibration)
{
    // A single condition and the combined one are acquired by different methods, GetSpecimen and
    // GetSpecimen_M0M1M2, so each has to set the mode for itself.
    for (const char* illuminant : {"M0", "M0+M1+M2"}) {
        SCOPED_TRACE(illuminant);
        WinCollection* c = Front();
        OpenI1Pro3("i1Pro3(LA)", "EmissionSpot");
        Settings("i1Pro3(LA)", "3000001", illuminant);
        pro3.Target(kSample);
        pro3.NoiseFree();
        WinMeasChartRefl* w = Open("1");
        pro3.ClearLog();
        Press(w, pro3);

        const std::vector<std::string> calls = pro3.Calls();
        // Matches on part of a logged call, so the search does not depend on the function's prefix
        // or its other arguments. No match gives calls.size(), as in the i1Pro test above.
        const auto at = [&](const std::string& part) {
            return std::find_if(calls.begin(), calls.end(),
                                [&](const std::string& call) { return call.find(part) != std::string::npos; }) -
                   calls.begin();
        };
        EXPECT_LT(at("MeasurementMode,ReflectanceSpot"), at("TriggerMeasurement")) << calls.size();
        ASSERT_FALSE(c->Collection().spec.empty());
        for (const auto& s : c->Collection().spec) {
            EXPECT_EQ(s->Type, 3);
            for (std::size_t j = 0; j < 36; ++j)
                ASSERT_LE(s->DataOriginal[j], 1.0) << j;
        }
        // The window and the collection are both discarded, so that the next condition starts with
        // no run in progress and no specimens from this one.
        delete WinMeasChartRefl::Existing();
        CloseCollectionsUnsaved();
    }
}

// Covers a refusal at either step of a reading, the trigger or the fetch of the spectrum. Both
// must leave the patch exactly as the first reading left it.
TEST_F(ChartAcquireTest, RefusedCallOfTheSecondReadingIsNotCounted)
{
    struct Case {
        const char* function;
    } cases[] = {{"I1_TriggerMeasurement"}, {"I1_GetSpectrum"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.function);
        WinCollection* c = Front();
        ConnectI1Pro();
        WinMeasChartRefl* w = Open("3");
        // Every factor after the first is 0.5, so the result is the same whether or not the
        // refused press uses one up. The counted readings are 1.0, 0.5 and 0.5: the minimum is
        // half the maximum, and the mean is 2.0 / 3, two thirds of it.
        i1.QueueFactors({1.0, 0.5, 0.5, 0.5});
        Press(w, i1);
        i1.Fail(k.function, 1, 12);
        const int beeps = rec.Beeps;
        Press(w, i1);
        EXPECT_EQ(rec.Beeps, beeps + 1);
        // cursample is the 1-based number of the reading to be taken next, so one good reading
        // leaves it at 2 and the refusal must not move it.
        EXPECT_EQ(w->cursample, 2);
        EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 3");
        EXPECT_FALSE(w->FldNMeasure->isEnabled());
        EXPECT_TRUE(w->Timer1->isActive());
        // The refused reading left nothing: two more complete the patch from 1.0, 0.5, 0.5.
        Press(w, i1);
        Press(w, i1);
        ASSERT_EQ(c->Collection().spec.size(), 1u);
        const Specimen& s = *c->Collection().spec[0];
        for (std::size_t j = 2; j < 36; ++j) {
            EXPECT_NEAR(s.DataMin[j], s.DataMax[j] / 2, 1e-6 * s.DataMax[j]);
            EXPECT_NEAR(s.DataOriginal[j], s.DataMax[j] * 2 / 3, 1e-6 * s.DataMax[j]);
        }
        // The next case expects exactly one specimen and a patch at its first reading, so the
        // window and the collection are both made anew.
        delete WinMeasChartRefl::Existing();
        c->Session().SetModified(false);
        delete c;
    }
}

TEST_F(ChartAcquireTest, PatchCompletedWithoutACollectionGoesToANewUntitledOne)
{
    // Front is not called here: no collection is open until the finished patch needs one. The new
    // one is then found as the application's front document.
    ConnectI1Pro();
    WinMeasChartRefl* w = Open("1");
    Press(w, i1);
    WinCollection* c = application->GetFrontDocWindow();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    EXPECT_EQ(c->Collection().spec[0]->Id1, "P1");
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: P2");
}

TEST_F(ChartAcquireTest, I1Pro3ThreeConditionsFileThreeSpecimensColouredAndRoutedByM2)
{
    WinCollection* c = Front();
    ConnectI1Pro3("i1Pro3(LA)", "M0+M1+M2");
    WinMeasChartRefl* w = Open("2");
    w->ChkDifference->setChecked(true);
    // Entry 0 routes the specimens to the references, read back below with RefOfRow. The i1Pro
    // test that follows uses entry 1 and TestOfRow.
    w->PopRouteDiff->setCurrentIndex(0);
    pro3.QueueFactors({1.0, 0.5});
    Press(w, pro3);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // Between two readings the window keeps running data for the patch in avgdataM0. It must be
    // non-zero here and zero again once the patch is filed, or the next patch would start from
    // this one's values.
    EXPECT_GT(w->avgdataM0[10], 0.0);
    Press(w, pro3);

    ASSERT_EQ(c->Collection().spec.size(), 3u);
    const char* ids[] = {"P1 M0", "P1 M1", "P1 M2"};
    const char* texts[] = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    for (std::size_t k = 0; k < 3; ++k) {
        const Specimen& s = *c->Collection().spec[k];
        EXPECT_EQ(s.Id1, ids[k]);
        EXPECT_EQ(s.InstrIlluminant, texts[k]);
        // The three specimens come from the same presses, so they carry one acquisition date.
        EXPECT_EQ(s.AcquireDate, c->Collection().spec[0]->AcquireDate);
        EXPECT_EQ(s.Model, "");
        ExpectPairStatistics(s);
        EXPECT_EQ(WinDifference::Existing()->RefOfRow(static_cast<int>(k))->Id1, ids[k]);
    }
    // Only the filtered condition loses its first two bands, in the maximum as well as in the
    // average. M0 keeps its values there, so the cut must be made for each condition separately.
    for (std::size_t j : {0u, 1u}) {
        EXPECT_EQ(c->Collection().spec[2]->DataOriginal[j], 0.0);
        EXPECT_EQ(c->Collection().spec[2]->DataMax[j], 0.0);
        EXPECT_GT(c->Collection().spec[0]->DataOriginal[j], 0.0);
    }
    // Three specimens share one patch on the map. It takes the colour of M2, the last one filed,
    // whose row is also the one selected.
    EXPECT_EQ(w->prgb[0], c->Collection().spec[2]->SpecColor);
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(w->avgdataM0[10], 0.0);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ChartAcquireTest, I1ProThreeConditionsFileEachConditionsSpectrumColouredByM2AndRoutedInOrder)
{
    application->SetStartUpValues(); // the display's RGB space, so specimens have colours to tell apart
    WinCollection* c = Front();
    OpenI1Pro();
    std::string message;
    // The connection window's calibration for "M0+M1+M2": the mode that yields all three.
    ASSERT_TRUE(I1Pro::Calibrate_i1_DualReflectanceSpot(*application, message)) << message;
    Settings("i1Pro", "1000001", "M0+M1+M2");
    i1.Target(kSample);
    i1.NoiseFree();
    WinMeasChartRefl* w = Open("2");
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(1); // Test
    i1.QueueFactors({1.0, 0.5});
    Press(w, i1);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    // Nothing is filed for a half-measured patch, in any of the conditions.
    EXPECT_TRUE(c->Collection().spec.empty());
    Press(w, i1);

    ASSERT_EQ(c->Collection().spec.size(), 3u);
    const char* conditions[] = {"M0", "M1", "M2"};
    const char* texts[] = {"M0 (Illum. A)", "M1 (D50)", "M2 (UV Cut)"};
    // Returns the simulator's own copy of its last spectrum, so the filed values are compared with
    // what the device produced and not just with one another.
    auto lastReading = i1.Control<int64_t (*)(int64_t, float*)>("Sim_LastReading");
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(conditions[k]);
        const Specimen& s = *c->Collection().spec[k];
        EXPECT_EQ(s.Id1, std::string("P1 ") + conditions[k]);
        EXPECT_EQ(s.InstrIlluminant, texts[k]);
        EXPECT_EQ(s.InstrSerNum, "1000001");
        EXPECT_EQ(s.Model, "");
        EXPECT_EQ(s.NumData, 36);
        EXPECT_EQ(s.NMeasurements, 2);
        EXPECT_EQ(s.AcquireDate, c->Collection().spec[0]->AcquireDate);
        // The second press's spectrum of this condition, half of the first's.
        ASSERT_EQ(I1ProModule::I1SetOption(application->i1Device, "ResultIndexKey", conditions[k]), 0);
        float half[36];
        ASSERT_EQ(lastReading(0, half), 0);
        for (std::size_t j = 0; j < 36; ++j) {
            // With factors 1.0 and 0.5 the first reading is twice the second. If the second is 0.2
            // in a band, the first is 0.4: mean 0.3 = 1.5 * 0.2, minimum 0.2, maximum 0.4. M2's
            // first two bands are expected as zero instead.
            const double x = k == 2 && j < 2 ? 0.0 : half[j];
            EXPECT_NEAR(s.DataOriginal[j], 1.5 * x, 1e-9) << j;
            EXPECT_NEAR(s.DataMin[j], x, 1e-9) << j;
            EXPECT_NEAR(s.DataMax[j], 2 * x, 1e-9) << j;
        }
        EXPECT_EQ(WinDifference::Existing()->TestOfRow(static_cast<int>(k))->Id1, s.Id1);
    }
    // The three conditions are told apart at 440 nm, where the sample glows.
    EXPECT_NE(c->Collection().spec[0]->DataOriginal[6], c->Collection().spec[1]->DataOriginal[6]);
    EXPECT_NE(c->Collection().spec[0]->DataOriginal[6], c->Collection().spec[2]->DataOriginal[6]);
    EXPECT_EQ(w->prgb[0], c->Collection().spec[2]->SpecColor);
    // Rules out a patch painted from the first condition, which the equality above could not do if
    // the colours were the same.
    EXPECT_NE(w->prgb[0], c->Collection().spec[0]->SpecColor);
    EXPECT_EQ(c->SelectedRows(), std::vector<int>{2});
    EXPECT_EQ(w->avgdataM1[10], 0.0);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: P2");
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(rec.Beeps, 0);
}

TEST_F(ChartAcquireTest, I1Pro3M3SetsItsModeBeforeEveryTriggerAndClearsUv)
{
    WinCollection* c = Front();
    ConnectI1Pro3("i1Pro3(LA)", "M3");
    WinMeasChartRefl* w = Open("1");
    Press(w, pro3);
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    const Specimen& s = *c->Collection().spec[0];
    // M3 files the instrument's name as the model, whereas the other readings in these tests that
    // check Model expect it empty.
    EXPECT_EQ(s.Model, "i1Pro3(LA)");
    EXPECT_EQ(s.Instrument, "i1Pro3(LA)");
    EXPECT_EQ(s.InstrIlluminant, "M3");
    EXPECT_EQ(s.DataOriginal[0], 0.0);
    EXPECT_EQ(s.DataOriginal[1], 0.0);
    EXPECT_GT(s.DataOriginal[2], 0.0);
    bool modeSet = false;
    // The log was cleared when the instrument was connected, so a matching call can only come from
    // starting the run or from the reading.
    for (const std::string& call : pro3.Calls())
        modeSet |= call.find("MeasurementMode") != std::string::npos && call.find("ReflectanceM3Spot") != std::string::npos;
    EXPECT_TRUE(modeSet);

    // A refused mode beeps and counts nothing.
    pro3.Fail("I1PRO3_SetOption", 1, 9);
    const int beeps = rec.Beeps;
    // The first patch is already filed, so an unchanged count of 1 together with "P2" shows that
    // the refusal neither added a specimen nor moved the chart on.
    Press(w, pro3);
    EXPECT_EQ(rec.Beeps, beeps + 1);
    EXPECT_EQ(c->Collection().spec.size(), 1u);
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: P2");
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ChartAcquireTest, InstrumentObjectReadingsTakeItsGridAndRefuseWhatItCannotHold)
{
    WinCollection* c = Front();
    auto instrument = Scripted("M2");
    WinMeasChartRefl* w = Open("1");

    // Out of its reflective mode: more values announced than a reading holds.
    instrument->SamplesCount = 401;
    w->GetSpecimen();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_TRUE(c->Collection().spec.empty());
    EXPECT_EQ(w->cursample, 1);

    instrument->SamplesCount = 36;
    w->GetSpecimen();
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    const Specimen& s = *c->Collection().spec[0];
    EXPECT_EQ(instrument->Conditions.back(), 2); // "M2"
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.NumData, 36);
    EXPECT_EQ(s.Model, "");
    // The instrument delivered 0.6 in this band too; the window itself clears it for M2.
    EXPECT_EQ(s.DataOriginal[0], 0.0);
    // A single reading is its own average: level 0.5 under condition 2 is 0.5 * 1.2 = 0.6.
    EXPECT_DOUBLE_EQ(s.DataOriginal[5], 0.5 * 1.2);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ChartAcquireTest, InstrumentObjectThreeConditionsCountOnlyWhenEveryReadSucceeded)
{
    WinCollection* c = Front();
    auto instrument = Scripted("M0+M1+M2");
    WinMeasChartRefl* w = Open("2");

    // One failing condition voids the whole reading, including any condition read without trouble.
    // The patch then counts as not yet begun, so the count field stays editable.
    instrument->FailingCondition = 1;
    w->GetSpecimen_M0M1M2();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->FldNMeasure->isEnabled());

    instrument->FailingCondition = -1;
    w->GetSpecimen_M0M1M2();
    // The patch's readings are 0.5 and 0.25 times each condition's scale. M2, for example, gets
    // 0.6 and 0.3, so its mean is 0.375 * 1.2 = 0.45 and its minimum 0.3.
    instrument->Level = 0.25;
    w->GetSpecimen_M0M1M2();
    ASSERT_EQ(c->Collection().spec.size(), 3u);
    for (std::size_t k = 0; k < 3; ++k) {
        const double scale = 1.0 + 0.1 * static_cast<double>(k);
        EXPECT_DOUBLE_EQ(c->Collection().spec[k]->DataOriginal[5], 0.375 * scale);
        EXPECT_DOUBLE_EQ(c->Collection().spec[k]->DataMin[5], 0.25 * scale);
    }
    EXPECT_EQ(c->Collection().spec[2]->Id1, "P1 M2");
    EXPECT_EQ(c->Collection().spec[2]->DataOriginal[1], 0.0);
    EXPECT_EQ(w->prgb[0], c->Collection().spec[2]->SpecColor);
}

} // namespace

namespace {

TEST_F(ChartAcquireTest, AMissingLibraryFunctionIsShownOnceAndEndsTheRun)
{
    WinCollection* c = Front();
    ConnectI1Pro();
    auto press = i1.Control<void (*)()>("Sim_PressButton");
    WithoutI1ProTrigger();
    // The run starts even without the trigger function; its absence is met only when a tick tries
    // to take a reading.
    WinMeasChartRefl* w = Open("2");
    rec.Messages.clear();
    press();
    w->Timer1_Action();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("I1_TriggerMeasurement"), std::string::npos);
    // A call the device refuses beeps and lets the run go on, but a function the library does not
    // have stops it, since no later reading could succeed.
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(c->Collection().spec.empty());
    EXPECT_EQ(w->cursample, 1);
}

// Each held sample takes one fetch, and a pending press adds one more: 3 held with the button
// pressed makes 4.
TEST_F(ChartAcquireTest, DrainFetchesWhatIsHeldAndOneMoreForAPressedButton)
{
    struct Case {
        int64_t held;
        bool pressed;
        int fetches;
    } cases[] = {{0, false, 0}, {3, false, 3}, {3, true, 4}, {0, true, 1}};
    ConnectI1Pro();
    WinMeasChartRefl* w = WinMeasChartRefl::Instance();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::to_string(k.held) + (k.pressed ? " pressed" : ""));
        i1.Control<void (*)(int64_t)>("Sim_ReportSampleCount")(k.held);
        if (k.pressed)
            i1.Control<void (*)()>("Sim_PressButton")();
        // Cleared after the simulator is prepared, so that only the calls made by Flushi1 are
        // counted.
        i1.ClearLog();
        w->Flushi1();
        int fetches = 0;
        for (const std::string& call : i1.Calls())
            fetches += call.rfind("I1_GetSpectrum", 0) == 0 ? 1 : 0;
        EXPECT_EQ(fetches, k.fetches);
    }
}

TEST_F(ChartAcquireTest, StopInTheMiddleOfAPatchDropsItsReadings)
{
    WinCollection* c = Front();
    ConnectI1Pro();
    WinMeasChartRefl* w = Open("2");
    // The 4.0 belongs to the reading dropped by Stop, leaving 1.0 and 0.5 for the patch. If it
    // were kept, the patch would be filed from 4.0 and 1.0, with a minimum of a quarter of the
    // maximum instead of half.
    i1.QueueFactors({4.0, 1.0, 0.5});
    Press(w, i1);
    w->BtnStartStop->click(); // Stop
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    w->BtnStartStop->click(); // Start again: the same patch from its first reading
    Press(w, i1);
    Press(w, i1);
    ASSERT_EQ(c->Collection().spec.size(), 1u);
    const Specimen& s = *c->Collection().spec[0];
    EXPECT_EQ(s.Id1, "P1");
    EXPECT_NEAR(s.DataMin[10], s.DataMax[10] / 2, 1e-6); // the 4.0 reading is gone
    EXPECT_EQ(WinDifference::Existing(), nullptr);       // not routed while unticked
}

} // namespace
