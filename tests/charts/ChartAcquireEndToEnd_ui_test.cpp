// Measuring a chart as a user does: the instrument connected and calibrated
// in the connection window, which opens the reflective chart window; a chart
// of four patches loaded; Start; then presses of the simulated instrument's
// button (or Measure and the MYIRO-1's completion event) seen by the ticks.
#include "../measure/RecordingWindows.h"
#include "ChartFixtures.h"
#include "charts/WinMeasChartRefl.h"
#include "difference/WinDifference.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "instruments/MyiroFailures.h"
#include "instruments/WinInstrumentFixture.h"
#include "support/Tables.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class ChartEndToEnd : public WinInstrumentTest {
protected:
    static void SetUpTestSuite() { FillTables(); }
    void SetUp() override
    {
        WinInstrumentTest::SetUp();
        application->MeasChartSelected = true;
        application->MeasSpecSelected = false;
        MYIROModule::isMeasureCompleted = false;
        collection_ = ShowFrontCollection();
    }
    void TearDown() override
    {
        delete WinMeasChartRefl::Existing();
        delete WinDifference::Existing();
        if (collection_) {
            collection_->Session().SetModified(false);
            delete collection_.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        WinInstrumentTest::TearDown();
        MYIROModule::isMeasureCompleted = false;
    }
    // Connects and calibrates on the white tile; the chart window opens.
    WinMeasChartRefl* Connect(const char* instrument, const char* illuminant = nullptr)
    {
        WinInstrument* c = WinInstrument::Instance();
        // A vendor-library device is listed first once attached.
        if (c->PopInstrument->findText(instrument) >= 0)
            c->PopInstrument->setCurrentText(instrument);
        else
            c->PopInstrument->setCurrentIndex(0);
        EXPECT_EQ(application->InstrumentName, instrument);
        c->PopType->setCurrentText("Reflective");
        if (illuminant) {
            // Picked from the list: the combo box also takes typed text,
            // which changes no selection and so applies no condition.
            const int row = c->CmbIlluminant->findText(illuminant);
            EXPECT_GE(row, 0) << illuminant;
            c->CmbIlluminant->setCurrentIndex(row);
        }
        c->BtnCalibrate_Action();
        EXPECT_TRUE(c->FinishCalibrationLast) << c->TxtCalibrate->text().toStdString();
        WinMeasChartRefl* w = WinMeasChartRefl::Existing();
        EXPECT_TRUE(w && w->isVisible());
        if (!w)
            return nullptr;
        w->ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 4, "P"));
        w->FldNMeasure->setText("2");
        return w;
    }
    // The simulated MYIRO-1 connected and calibrated, a sample under it.
    WinMeasChartRefl* ConnectMyiro(const SimLibrary& myiro)
    {
        myiro.Reset();
        myiro.Target(kWhiteTile);
        WinMeasChartRefl* w = Connect("MYIRO-1");
        myiro.Target(kSample);
        return w;
    }
    // Four patches: their specimen ids, `perPatch` specimens each, the map painted.
    void ExpectChartMeasured(WinMeasChartRefl* w, const std::vector<std::string>& suffixes)
    {
        ASSERT_EQ(collection_->Collection().spec.size(), 4 * suffixes.size());
        std::size_t k = 0;
        for (const char* patch : {"P1", "P2", "P3", "P4"})
            for (const std::string& suffix : suffixes) {
                const Specimen& s = *collection_->Collection().spec[k++];
                EXPECT_EQ(s.Id1, patch + suffix);
                EXPECT_EQ(s.NMeasurements, 2);
                for (std::size_t j = 2; j < 36; ++j) {
                    EXPECT_GT(s.DataOriginal[j], 0.0) << s.Id1 << " " << j;
                    EXPECT_NEAR(s.DataMin[j], s.DataMax[j] / 2, 1e-6) << s.Id1 << " " << j;
                    EXPECT_NEAR(s.DataOriginal[j], 0.75 * s.DataMax[j], 1e-6) << s.Id1 << " " << j;
                }
            }
        for (std::size_t p = 0; p < 4; ++p)
            EXPECT_EQ(w->prgb[p], collection_->Collection().spec[(p + 1) * suffixes.size() - 1]->SpecColor);
        EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-0");
        EXPECT_TRUE(w->Timer1->isActive());
    }
    QPointer<WinCollection> collection_;
};

TEST_F(ChartEndToEnd, I1ProDrainsAtStartAndMeasuresFourPatchesFromEightPresses)
{
    SetDevices(i1, 1, "i1Pro");
    i1.Target(kWhiteTile);
    WinMeasChartRefl* w = Connect("i1Pro");
    ASSERT_NE(w, nullptr);
    i1.Target(kSample);
    i1.NoiseFree();
    i1.Control<void (*)()>("Sim_PressButton")(); // before Start: drained
    w->BtnStartStop->click();
    w->Timer1_Action();
    EXPECT_TRUE(collection_->Collection().spec.empty());
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");

    i1.QueueFactors({1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5});
    for (int press = 0; press < 8; ++press) {
        i1.Control<void (*)()>("Sim_PressButton")();
        w->Timer1_Action();
    }
    ExpectChartMeasured(w, {""});

    // Unplugged: Measure's reading is refused with a beep and the run goes on.
    i1.Control<void (*)()>("Sim_Unplug")();
    const int beeps = rec.Beeps;
    w->BtnMeasure->click();
    EXPECT_EQ(rec.Beeps, beeps + 1);
    EXPECT_EQ(collection_->Collection().spec.size(), 4u);
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->Timer1->isActive());
}

TEST_F(ChartEndToEnd, I1Pro3ThreeConditionsAndM3)
{
    struct Case {
        const char* choice;     // in the connection window
        const char* illuminant; // the setting it makes
        std::vector<std::string> suffixes;
    } cases[] = {{"M0+M1+M2", "M0+M1+M2", {" M0", " M1", " M2"}}, {"M3 (Polarized)", "M3", {""}}};
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    for (const Case& k : cases) {
        SCOPED_TRACE(k.illuminant);
        i1Pro3.Target(kWhiteTile);
        WinMeasChartRefl* w = Connect("i1Pro3(LA)", k.choice);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(application->InstrumentIlluminant, k.illuminant);
        i1Pro3.Target(kSample);
        i1Pro3.NoiseFree();
        w->BtnStartStop->click();
        i1Pro3.QueueFactors({1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5});
        for (int press = 0; press < 8; ++press) {
            i1Pro3.Control<void (*)()>("Sim_PressButton")();
            w->Timer1_Action();
        }
        ExpectChartMeasured(w, k.suffixes);
        w->BtnStartStop->click();
        delete w;
        collection_->Session().SetModified(false);
        delete collection_.data();
        collection_ = ShowFrontCollection();
    }
}

TEST_F(ChartEndToEnd, MyiroMeasureThenCompletionEventThenTick)
{
    SimLibrary myiro{"libFDXSDK.so"};
    WinMeasChartRefl* w = ConnectMyiro(myiro);
    ASSERT_NE(w, nullptr);
    ASSERT_NE(application->currentInstrument, nullptr);
    myiro.NoiseFree();
    w->BtnStartStop->click();
    myiro.QueueFactors({1.0, 0.5, 1.0, 0.5, 1.0, 0.5, 1.0, 0.5});
    for (int press = 0; press < 8; ++press) {
        w->BtnMeasure->click();
        ASSERT_TRUE(MYIROModule::isMeasureCompleted);
        w->Timer1_Action();
        w->Timer1_Action(); // taken once
    }
    ExpectChartMeasured(w, {""});

    w->BtnStartStop->click();
}

// Each way a MYIRO-1 measurement can end badly is said once, counts nothing,
// stores nothing, and the next Measure is taken as usual.
TEST_F(ChartEndToEnd, MyiroFailedLostOrOverdueMeasurementIsSaidOnce)
{
    std::vector<MyiroFailure> cases(MyiroFailures().begin(), MyiroFailures().end());
    cases.push_back({"unplugged", [](const SimLibrary& s) { s.Control<void (*)()>("Sim_Unplug")(); },
                     "The MYIRO-1 reported a failed measurement."});
    SimLibrary myiro{"libFDXSDK.so"};
    WinMeasChartRefl* w = ConnectMyiro(myiro);
    ASSERT_NE(w, nullptr);
    w->FldNMeasure->setText("9"); // no patch completes here
    w->BtnStartStop->click();
    for (const MyiroFailure& k : cases) {
        SCOPED_TRACE(k.what);
        k.cause(myiro);
        rec.Messages.clear();
        const int beeps = rec.Beeps;
        const int64_t reading = w->cursample;
        w->BtnMeasure->click();
        // Ticks a second apart until well past the time limit.
        for (int tick = 0; tick <= MYIRO::kMeasureTimeLimit / 60 + 1; ++tick) {
            rec.WaitTicks(60);
            w->Timer1_Action();
        }
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, k.message);
        EXPECT_EQ(rec.Beeps, beeps);
        EXPECT_TRUE(collection_->Collection().spec.empty());
        EXPECT_EQ(w->cursample, reading);
        EXPECT_TRUE(w->Timer1->isActive());
        if (std::string(k.what) == "unplugged")
            break;

        // The instrument back in order: the next Measure counts as the next reading.
        myiro.Control<void (*)(int)>("Sim_SetMeasureOutcome")(3);
        w->BtnMeasure->click();
        w->Timer1_Action();
        EXPECT_EQ(w->cursample, reading + 1);
        EXPECT_EQ(rec.Messages.size(), 1u);
    }
    EXPECT_TRUE(collection_->Collection().spec.empty());
}

// The connection window owns the mode: after the monitor type is chosen
// there, a press of the MYIRO-1's own button during the reflective chart's
// run is refused for its mode, and the run stops with one message.
TEST_F(ChartEndToEnd, MyiroPressAfterAnotherTypeIsChosenStopsTheRunWithOneMessage)
{
    SimLibrary myiro{"libFDXSDK.so"};
    WinMeasChartRefl* w = ConnectMyiro(myiro);
    ASSERT_NE(w, nullptr);
    w->BtnStartStop->click();
    w->BtnMeasure->click();
    w->Timer1_Action();
    ASSERT_EQ(w->cursample, 2);

    WinInstrument::Instance()->PopType->setCurrentText("Emissive-Monitor");
    ASSERT_TRUE(w->Measuring());
    rec.Messages.clear();
    const int beeps = rec.Beeps;
    for (int press = 0; press < 2; ++press) {
        myiro.Control<void (*)()>("Sim_PressButton")();
        if (w->Timer1->isActive())
            w->Timer1_Action();
    }

    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"The MYIRO-1 is not set up for this kind of reading."}));
    EXPECT_EQ(rec.Beeps, beeps);
    EXPECT_FALSE(w->Measuring());
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(collection_->Collection().spec.empty());
}

} // namespace
