// The "Measure Monitor Chart" window: its pass over the chart, the manual
// step, the mode switch and the user's stop, then the pass end to end
// against the simulated i1Pro and i1Pro3 with the display following each
// patch shown.
#include "charts/WinMeasChartEmisMon.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/Instrument.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "instruments/MyiroFailures.h"
#include "instruments/SimLibrary.h"
#include "measure/AcquisitionFixture.h"
#include "measure/WinMonitorSpec.h"
#include "support/Files.h"
#include "support/SimulatedI1Pro.h"
#include "support/TempFolder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QSlider>
#include <QPushButton>
#include <QTimer>

#include <array>
#include <functional>

namespace {

// Builds the text of a monitor chart from rows of ID, R, G and B joined by tabs. NUMBER_OF_SETS is
// written from rows.size(), so the declared count and the rows agree; a test that needs them to
// differ has to write its own text.
std::string MonitorChart(const std::vector<std::array<const char*, 4>>& rows)
{
    std::string text = "VANTOREL 5 CHART\nCHART_TYPE\t\"EMISSIVE_MONITOR\"\nCHART_NAME\t\"Test chart\"\nNUMBER_OF_SETS\t" +
                       std::to_string(rows.size()) + "\nBEGIN_DATA_FORMAT\nID\tR\tG\tB\nEND_DATA_FORMAT\nBEGIN_DATA\n";
    for (const auto& r : rows)
        text += std::string("\"") + r[0] + "\"\t" + r[1] + "\t" + r[2] + "\t" + r[3] + "\n";
    return text + "END_DATA\n";
}

// Three pure primaries. Each patch lights one channel, so a specimen read under the wrong patch
// gives itself away by a peak in the wrong part of the spectrum.
const std::vector<std::array<const char*, 4>> kRgb = {{"A1", "255", "0", "0"}, {"A2", "0", "255", "0"},
                                                      {"A3", "0", "0", "255"}};

// A MYIRO-1 connected through its simulated library and set for the display.
std::shared_ptr<MYIRO> ConnectSimulatedMyiro(AppState& app)
{
    auto driver = std::make_shared<MYIRO>(app);
    // EXPECT is used here because a fatal ASSERT can only return from a void function, and this
    // one hands back the driver.
    EXPECT_EQ(driver->Connect(), 0);
    driver->SetMeasureMode(Instrument::EmissiveMonitor);
    EXPECT_EQ(driver->Calibrate(Instrument::EmissiveMonitor), 0);
    driver->SetMeasureMode(Instrument::EmissiveMonitor);
    // The window is given no driver of its own. The instrument reaches it through the application
    // state, so these fields have to be set before a pass starts.
    app.currentInstrument = driver;
    app.InstrumentName = "MYIRO-1";
    app.InstrumentConnected = true;
    app.SpectrumType = 1;
    return driver;
}

// Records what the pass asks of the i1Pro acquisition and of the swatch.
class RecordedWindow : public WinMeasChartEmisMon {
public:
    // The name is set before Event_Open so that the window opens with an i1Pro chosen and its pass
    // goes to GetSpecimeni1, which is overridden here; no device is needed. Opening happens in the
    // constructor body, when the recording members below already exist.
    RecordedWindow()
    {
        appState()->InstrumentName = "i1Pro";
        Event_Open();
    }
    // Notes the patch index and the label on show at that moment, and takes no reading. The hook
    // runs last, so a callback that posts a key or closes the window finds this call already
    // recorded.
    void GetSpecimeni1(int64_t p) override
    {
        calls.push_back(p);
        labels.push_back(TxtCurrentPatch->text().toStdString());
        if (onReading)
            onReading(p);
    }
    void SwatchShown(int64_t r, int64_t g, int64_t b) override { swatches.push_back({r, g, b}); }

    std::vector<int64_t> calls;
    std::vector<std::string> labels;
    std::vector<std::array<int64_t, 3>> swatches;
    std::function<void(int64_t)> onReading;
};

// Points the simulated instrument at each patch the swatch shows.
class SimulatedWindow : public WinMeasChartEmisMon {
public:
    // The library is held by reference, so it has to be alive whenever a patch is shown.
    explicit SimulatedWindow(const SimLibrary& sim) : sim_(sim) { Event_Open(); }
    void SwatchShown(int64_t r, int64_t g, int64_t b) override
    {
        // Scales 0 to 255 down to 0 to 1: 255 gives 1.0 and 128 gives about 0.502. The divisor
        // must stay 255.0, since integer division would turn 128 into 0.
        sim_.Control<void (*)(double, double, double)>("Sim_SetDisplayColor")(r / 255.0, g / 255.0, b / 255.0);
    }

private:
    const SimLibrary& sim_;
};

// A MYIRO-1 stand-in: each started reading completes at once with the
// colour the display shows, 1500 at 550 nm for a full red.
class DisplayInstrument : public Instrument {
public:
    // The sample count includes both ends of the range: (780 - 360) / 5 + 1 = 85.
    DisplayInstrument()
    {
        SamplesCount = 85; // 360 to 780 nm at 5 nm
        SamplesNmStart = 360;
        SamplesNmEnd = 780;
        SamplesNmIncrement = 5;
    }
    // Raising the flag at once means that the next tick finds a finished reading, so tests step
    // the pass by ticks alone.
    void Measure() override
    {
        ++Measures;
        MYIROModule::isMeasureCompleted = true;
    }
    int64_t GetSpecimenEmissiveMonitor(std::vector<double>& data) override
    {
        // Taken down again on collection, so one finished flag stands for one reading.
        MYIROModule::isMeasureCompleted = false;
        data.assign(85, 0.0);
        // Index 38 is (550 - 360) / 5. A red of 255 gives 1500 and a red of 128 about 752.9, so
        // the value tells which patch was on display when the reading was taken.
        data[38] = red * 1500.0 / 255.0; // 550 nm
        // The counter drops on each call, also below zero. Setting failNext to 1 therefore refuses
        // exactly the next read, and a test has to assign it, not add to it. The data is filled in
        // even when the read is refused.
        return failNext-- > 0 ? -1 : 0;
    }
    int Measures = 0;
    int64_t red = 0;
    int failNext = 0;
};

// Hands the red of the shown patch to the instrument, the one channel DisplayInstrument turns into
// a value.
class MyiroWindow : public WinMeasChartEmisMon {
public:
    explicit MyiroWindow(DisplayInstrument& i) : i_(i) { Event_Open(); }
    void SwatchShown(int64_t r, int64_t, int64_t) override { i_.red = r; }

private:
    DisplayInstrument& i_;
};

// Tests create their window with new and, unless they remove it themselves, leave its deletion to
// TearDown.
class MonitorChartTest : public AcquisitionTest {
protected:
    // The MYIROModule flags outlast a test, so one left raised would look like a finished, failed
    // or lost measurement to the next. The window is deleted before the base class clears up,
    // because it works on the application state that class provides.
    void TearDown() override
    {
        MYIROModule::isMeasureCompleted = false;
        MYIROModule::isMeasureFailed = false;
        MYIROModule::isDisConnect = false;
        application->currentInstrument.reset();
        delete WinMeasChartEmisMon::Existing();
        WinMonitorSpec::HideIfBuilt();
        AcquisitionTest::TearDown();
    }
    // Takes the text through the chart reader straight to the window, without a file dialog. A
    // failed ASSERT here leaves only Load, so the calling test would carry on with whatever chart
    // the window had before.
    static void Load(WinMeasChartEmisMon& w, const std::string& text)
    {
        ChartFile::ChartData data;
        ASSERT_EQ(ChartFile::Read(text, ChartFile::ChartType::EmissiveMonitor, data), ChartFile::ReadStatus::Ok);
        w.ChartLoaded(data);
    }
    // The simulated i1Pro opened and calibrated for emission, as the connection leaves it.
    void OpenI1Pro()
    {
        application->i1Device = OpenSimulatedI1Pro();
        // A fatal failure returns from this helper alone, which is why its callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_NE(application->i1Device, nullptr);
        std::string message;
        ASSERT_TRUE(I1Pro::Calibrate_i1_EmissiveSpot(*application, message)) << message;
        application->InstrumentName = "i1Pro";
        application->SpectrumType = 1;
    }
    SimLibrary i1{"libi1Pro.so"};

    // A MYIRO-1 window started on a chart, two readings a patch.
    MyiroWindow* StartMyiro(const std::shared_ptr<DisplayInstrument>& myiro,
                            const std::vector<std::array<const char*, 4>>& rows)
    {
        // The order matters: instrument and name before the window is built, the count before the
        // click, because the click itself starts the first reading. The window comes back with its
        // pass under way, and the test calls the ticks.
        application->currentInstrument = myiro;
        application->InstrumentName = "MYIRO-1";
        auto* w = new MyiroWindow(*myiro);
        Load(*w, MonitorChart(rows));
        w->FldNMeasure->setText("2");
        w->BtnStartStop->click();
        return w;
    }

    // A window on a chart of three patches, two readings each, measuring
    // with the simulated MYIRO-1 set for the display.
    SimulatedWindow* SimulatedMyiroWindow(const SimLibrary& fdx, std::shared_ptr<MYIRO>& driver)
    {
        fdx.Reset();
        // The driver goes back through the reference so that a test can change its mode during a
        // pass. The pass itself is not started here.
        driver = ConnectSimulatedMyiro(*application);
        auto* w = new SimulatedWindow(fdx);
        Load(*w, MonitorChart(kRgb));
        w->FldNMeasure->setText("2");
        return w;
    }

    // Queues the key instead of sending it, so that the pass meets it when it next processes
    // events and not inside the reading that posted it. The event must come from new, because Qt's
    // queue takes ownership and deletes it.
    static void PostEscape(QWidget* to)
    {
        QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    }
};

} // namespace

TEST_F(MonitorChartTest, NewWindowOpensInAutomaticModeWithNothingToMeasure)
{
    auto* w = new RecordedWindow;
    EXPECT_EQ(w->windowTitle(), "Measure Monitor Chart");
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 1");
    EXPECT_EQ(w->FldNSecs->text(), "1");
    EXPECT_TRUE(w->ChkAutoMeasure->isChecked());
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_EQ(w->ChartNPatches, 0);
    EXPECT_EQ(w->nsamples, 1);
    EXPECT_EQ(w->cursample, 1);
    // With no chart nothing is measured; a Start pass finishes at once.
    w->BtnStartStop_Action();
    // The actions are called directly, because click() does nothing on a disabled button.
    w->BtnMeasure_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_TRUE(w->ChkAutoMeasure->isEnabled());
}

TEST_F(MonitorChartTest, StartPassShowsEachPatchWaitsAndReadsItsCount)
{
    auto* w = new RecordedWindow;
    Load(*w, MonitorChart(kRgb));
    EXPECT_EQ(w->TxtNPatches->text(), "Number of Patches: 3");
    EXPECT_TRUE(w->BtnStartStop->isEnabled());
    w->FldNMeasure->setText("2");
    w->FldNSecs->setText("2.5");
    std::vector<bool> disabledDuring;
    // Sampled inside the readings. After the pass the controls are enabled again, so a check made
    // then could not show that they had been locked.
    w->onReading = [&](int64_t) {
        disabledDuring.push_back(!w->BtnStartStop->isEnabled() && !w->BtnOpenChart->isEnabled() &&
                                 !w->ChkAutoMeasure->isEnabled());
    };
    const int64_t before = rec.Now;
    w->BtnStartStop->click();
    EXPECT_EQ(w->calls, (std::vector<int64_t>{0, 0, 1, 1, 2, 2}));
    EXPECT_EQ(w->labels[0], "Measuring Patch: A1");
    EXPECT_EQ(w->labels[2], "Measuring Patch: A2");
    EXPECT_EQ(w->labels[5], "Measuring Patch: A3");
    EXPECT_EQ(w->swatches, (std::vector<std::array<int64_t, 3>>{{255, 0, 0}, {0, 255, 0}, {0, 0, 255}}));
    // The clock counts 60 ticks a second, so 2.5 seconds are 150 ticks. Six readings cost three
    // waits: the wait follows a change of patch and is not repeated before the second reading of
    // the same patch.
    EXPECT_EQ(rec.Now - before, 3 * 150);
    EXPECT_EQ(disabledDuring, std::vector<bool>(6, true));
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_FALSE(w->PrgPatch->isVisible());
    EXPECT_TRUE(w->ChkAutoMeasure->isEnabled());
    EXPECT_TRUE(w->BtnStartStop->isEnabled());
}

TEST_F(MonitorChartTest, EscapeStopsThePassAndCtrlPeriodToo)
{
    for (const Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
        auto* w = new RecordedWindow;
        Load(*w, MonitorChart({{"P1", "1", "1", "1"}, {"P2", "2", "2", "2"}, {"P3", "3", "3", "3"},
                               {"P4", "4", "4", "4"}, {"P5", "5", "5", "5"}}));
        w->onReading = [&](int64_t p) {
            // The key is queued while patch 1 is being read, and the pass has to notice it before
            // patch 2. Of five patches only 0 and 1 are then recorded; a key that went unnoticed
            // would give five calls.
            if (p == 1)
                QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress,
                                                             mods == Qt::NoModifier ? Qt::Key_Escape : Qt::Key_Period,
                                                             mods));
        };
        w->BtnStartStop_Action();
        EXPECT_EQ(w->calls, (std::vector<int64_t>{0, 1}));
        EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
        EXPECT_TRUE(w->ChkAutoMeasure->isEnabled());
        // Deleted here so that the second round, with Ctrl and the period key, starts from a new
        // window.
        delete w;
    }
}

TEST_F(MonitorChartTest, ManualStepWalksTheChartAndModeSwitchNamesTheNextPatch)
{
    auto* w = new RecordedWindow;
    Load(*w, MonitorChart({{"M1", "10", "20", "30"}, {"M2", "40", "50", "60"}}));
    w->ChkAutoMeasure->setChecked(false);
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Measuring Patch: M1");
    w->BtnMeasure->click();
    EXPECT_EQ(w->CurrentPatchNum, 1);
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Measuring Patch: M2");
    w->BtnMeasure->click();
    // After the last patch the pointer wraps to 0, so a further press begins the chart again and
    // does not read beyond its end.
    EXPECT_EQ(w->CurrentPatchNum, 0);
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_FALSE(w->PrgPatch->isVisible());
    w->BtnMeasure->click();
    EXPECT_EQ(w->calls, (std::vector<int64_t>{0, 1, 0}));
    // The third press left the pointer at 1, partway through the chart, and the box is locked for
    // the user there. setChecked still works on a disabled box, so the test can switch the mode
    // all the same.
    EXPECT_FALSE(w->ChkAutoMeasure->isEnabled());
    w->ChkAutoMeasure->setChecked(true);
    EXPECT_EQ(w->TxtCurrentPatch->text(), "");

    // A stop still moves on to the next patch; a shorter chart loaded with the
    // pointer beyond it starts again at patch 0.
    w->ChkAutoMeasure->setChecked(false);
    w->onReading = [&](int64_t) { PostEscape(w); };
    w->FldNMeasure->setText("3");
    w->BtnMeasure_Action();
    // The pointer still stood at 1. Escape arrives after the first of three readings, so the calls
    // go from 3 to 4 and not to 6, and the pointer moves on from the last patch to 0.
    EXPECT_EQ(w->calls.size(), 4u);
    EXPECT_EQ(w->CurrentPatchNum, 0);
    w->onReading = nullptr;
    // Index 1 is valid for the two patches loaded so far but lies past the end of the chart loaded
    // next, which has one.
    w->CurrentPatchNum = 1;
    Load(*w, MonitorChart({{"S1", "0", "0", "0"}}));
    EXPECT_EQ(w->CurrentPatchNum, 0);
}

TEST_F(MonitorChartTest, LoadingFollowsTheRowsRead)
{
    auto* w = new RecordedWindow;
    Load(*w, MonitorChart(kRgb));
    // A count beyond the rows: only the rows, none of the earlier chart left.
    Load(*w, "VANTOREL 5 CHART\nCHART_TYPE\t\"EMISSIVE_MONITOR\"\nNUMBER_OF_SETS\t24.9\nBEGIN_DATA\n\"Z\"\t1\t2\t3\nEND_DATA\n");
    // The text declares 24.9 sets but holds one row, and the row is what counts.
    EXPECT_EQ(w->ChartNPatches, 1);
    EXPECT_EQ(w->ChartId, std::vector<std::string>{"Z"});
    // The second text has no CHART_NAME, so the label keeps the name of the first chart.
    EXPECT_EQ(w->TxtChartName->text(), "Test chart");
    w->BtnStartStop_Action();
    EXPECT_EQ(w->calls, std::vector<int64_t>{0});
}

TEST_F(MonitorChartTest, OpenButtonRefusesAnotherChartType)
{
    auto* w = new RecordedWindow;
    const TempFolder temp("monitor_chart");
    const std::string path = (temp / "refl_chart.txt").string();
    Put(path, "VANTOREL 5 CHART\nCHART_TYPE\t\"REFLECTIVE\"\n");
    // Answers the file dialog that the open action asks for. The file stops after its type line,
    // so the type alone must be enough to refuse it, and the window stays without patches.
    rec.FileAnswers.push_back(path);
    w->BtnOpenChart_Action();
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(rec.MessageTexts()[0], "Error, not an emissive-monitor chart file");
    EXPECT_EQ(w->ChartNPatches, 0);
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
}

TEST_F(MonitorChartTest, I1ProPassMakesOneSpecimenPerPatchFollowingItsColour)
{
    ASSERT_NO_FATAL_FAILURE(OpenI1Pro());
    WinCollection* c = Front();
    auto* w = new SimulatedWindow(i1);
    Load(*w, MonitorChart(kRgb));
    w->FldNMeasure->setText("2");
    w->FldModel->setText("Display X");
    w->BtnStartStop->click();
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    const char* ids[] = {"A1", "A2", "A3"};
    for (int i = 0; i < 3; ++i) {
        const Specimen& s = *Row(*c, i);
        EXPECT_EQ(s.Id1, ids[i]);
        EXPECT_EQ(s.NMeasurements, 2);
        EXPECT_EQ(s.Material, "N/A");
        EXPECT_EQ(s.Model, "Display X");
        EXPECT_EQ(s.Type, 1);
        EXPECT_EQ(s.Reference, "Absolute");
    }
    // Red, green and blue patches peak at the long, middle and short end.
    auto at = [&](int row, int nm) { return Row(*c, row)->DataOriginal[static_cast<std::size_t>((nm - 380) / 10)]; };
    // The index fits a spectrum that starts at 380 nm in steps of 10: 450 nm is 7, 540 nm is 16
    // and 620 nm is 24. Two bands of one spectrum are compared, so the test depends on its shape
    // and not on exact values.
    EXPECT_GT(at(0, 620), at(0, 450));
    EXPECT_GT(at(1, 540), at(1, 450));
    EXPECT_GT(at(2, 450), at(2, 620));
    // The counter has to be back at the first reading, ready for another pass.
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 2");
    EXPECT_EQ(w->cursample, 1);
}

TEST_F(MonitorChartTest, FailedTriggerLeavesItsPatchWithoutAMixedSpecimen)
{
    ASSERT_NO_FATAL_FAILURE(OpenI1Pro());
    WinCollection* c = Front();
    auto* w = new SimulatedWindow(i1);
    Load(*w, MonitorChart(kRgb));
    w->FldNMeasure->setText("2");
    // The second trigger of the pass (patch A1's second reading) fails.
    i1.Fail("I1_TriggerMeasurement", 2, 1);
    // A1 already has one good reading when the failure comes. That reading must be dropped:
    // carried over, it would be combined with those of A2 into a specimen of two colours. The pass
    // goes on, which leaves two rows.
    w->BtnStartStop->click();
    EXPECT_GE(rec.Beeps, 1);
    ASSERT_EQ(c->ListModel()->rowCount(), 2);
    EXPECT_EQ(Row(*c, 0)->Id1, "A2");
    EXPECT_EQ(Row(*c, 1)->Id1, "A3");
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
}

TEST_F(MonitorChartTest, MyiroTicksWalkTheChartOnePatchAfterItsSpecimen)
{
    auto myiro = std::make_shared<DisplayInstrument>();
    WinCollection* c = Front();
    MyiroWindow* w = StartMyiro(myiro, {{"R", "255", "0", "0"}, {"H", "128", "0", "0"}});
    EXPECT_EQ(w->BtnStartStop->text(), "Stop");
    EXPECT_TRUE(w->Timer1->isActive());
    // The click starts the first reading itself; the ticks collect it and those that follow.
    EXPECT_EQ(myiro->Measures, 1);
    // A refused read counts nothing and is taken again.
    myiro->failNext = 1;
    w->Timer1_Action();
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_EQ(w->cursample, 1);
    // Two patches of two readings need four good reads, so four ticks are enough only if the
    // refused one was started again without losing a tick.
    for (int tick = 0; tick < 4; ++tick)
        w->Timer1_Action();
    ASSERT_EQ(c->ListModel()->rowCount(), 2);
    EXPECT_EQ(Row(*c, 0)->Id1, "R");
    // The raw 1500 is stored as 1.5. For H, 128 * 1.5 / 255 is about 0.753; a reading taken before
    // the swatch changed would pull that value towards 1.5.
    EXPECT_DOUBLE_EQ(Row(*c, 0)->DataOriginal[38], 1.5);
    EXPECT_EQ(Row(*c, 0)->NumData, 85);
    EXPECT_EQ(Row(*c, 0)->DataStart, 360);
    EXPECT_EQ(Row(*c, 1)->Id1, "H");
    EXPECT_NEAR(Row(*c, 1)->DataOriginal[38], 128 * 1.5 / 255, 1e-12);
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(MonitorChartTest, MyiroFailedEventEndsPollingWithAMessage)
{
    auto myiro = std::make_shared<DisplayInstrument>();
    WinCollection* c = Front();
    MyiroWindow* w = StartMyiro(myiro, kRgb);
    w->Timer1_Action(); // reading 1 of 2
    // Raised by hand after one good reading, so that the failure falls in the middle of a patch.
    MYIROModule::isMeasureFailed = true;
    w->Timer1_Action();
    EXPECT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->cursample, 1); // the short patch gives no specimen
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
    // The button has to follow the connected state, whichever value the fixture gives it.
    EXPECT_TRUE(w->BtnOpenChart->isEnabled() == application->InstrumentConnected);
}

TEST_F(MonitorChartTest, SecondsFieldFollowsTheSliderWithinItsRange)
{
    auto* w = new RecordedWindow;
    // The slider counts tenths of a second from 1 to 100, and the field is rewritten from it. 2.34
    // becomes 23 and "2.3"; 0.25 is 2.5 tenths and rounds up to 3; 0.04 rounds to 0 and is raised
    // to 1; 25 is held at 100. Text that is not a number ends at the lowest setting.
    const struct {
        const char* typed;
        int slider;
        const char* shown;
    } cases[] = {{"2.34", 23, "2.3"}, {"0.25", 3, "0.3"}, {"0.04", 1, "0.1"}, {"25", 100, "10.0"}, {"abc", 1, "0.1"}};
    for (const auto& c : cases) {
        w->FldNSecs->setText(c.typed);
        w->FldNSecs_LostFocus();
        EXPECT_EQ(w->SldNSecs->value(), c.slider) << c.typed;
        EXPECT_EQ(w->FldNSecs->text(), c.shown) << c.typed;
    }
}

TEST_F(MonitorChartTest, ClosingDuringAPassStopsItFirst)
{
    application->MeasChartSelected = true;
    // A QPointer turns null when its object is destroyed, so the test can ask at the end whether
    // the window is gone without touching freed memory.
    QPointer<RecordedWindow> w = new RecordedWindow;
    Load(*w, MonitorChart(kRgb));
    w->show();
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());
    // Kept outside the window, whose own calls vector disappears with it.
    std::vector<int64_t> calls;
    w->onReading = [&](int64_t p) {
        calls.push_back(p);
        // Closing from inside a reading is the hard case: the pass is still on the call stack, so
        // the window may not be destroyed until the pass has returned.
        w->close();
    };
    w->BtnStartStop_Action();
    EXPECT_EQ(calls, std::vector<int64_t>{0});
    QCoreApplication::processEvents();
    // processEvents called outside an event loop leaves deferred deletions waiting, so they are
    // sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    EXPECT_FALSE(application->MeasChartSelected);
    // The spectrum window is hidden and not destroyed, as Existing() still has to give a window
    // here.
    EXPECT_FALSE(WinMonitorSpec::Existing()->isVisible());
}

TEST_F(MonitorChartTest, I1Pro3PassMakesOneSpecimenPerPatch)
{
    SimLibrary i3{"libi1Pro3.so"};
    i3.Reset();
    i3.Control<void (*)(int, const char*)>("Sim_SetDevices")(1, "i1Pro3(SA)");
    std::array<void*, 9> list{};
    uint32_t count = 0;
    I1Pro3Module::I1Pro3GetDevices(list, count);
    // The handle has to be in the application state before the calibration, which is passed
    // nothing but the application.
    application->i1Pro3Device = list[0];
    ASSERT_EQ(I1Pro3Module::I1Pro3OpenDevice(list[0]), 0);
    ASSERT_TRUE(I1Pro3::Calibrate_i1Pro3_AllModes(*application));
    // The name is what the window goes by when it chooses the acquisition, so it is set before the
    // pass.
    application->InstrumentName = "i1Pro3(SA)";
    application->SpectrumType = 1;
    WinCollection* c = Front();
    auto* w = new SimulatedWindow(i3);
    Load(*w, MonitorChart(kRgb));
    w->FldNMeasure->setText("2");
    w->BtnStartStop->click();
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    auto at = [&](int row, int nm) { return Row(*c, row)->DataOriginal[static_cast<std::size_t>((nm - 380) / 10)]; };
    EXPECT_EQ(Row(*c, 2)->Id1, "A3");
    EXPECT_GT(at(0, 620), at(0, 450));
    EXPECT_GT(at(2, 450), at(2, 620));
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measuring 1 of 2");
}

TEST_F(MonitorChartTest, MyiroPassOnTheSimulatedLibraryFollowsEachPatch)
{
    SimLibrary fdx{"libFDXSDK.so"};
    std::shared_ptr<MYIRO> driver;
    WinCollection* c = Front();
    SimulatedWindow* w = SimulatedMyiroWindow(fdx, driver);
    w->BtnStartStop->click();
    // Three patches of two readings, one collected by each tick.
    for (int tick = 0; tick < 6; ++tick)
        w->Timer1_Action();
    ASSERT_EQ(c->ListModel()->rowCount(), 3);
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_FALSE(w->Timer1->isActive());
    auto at = [&](int row, int nm) {
        const Specimen& s = *Row(*c, row);
        // The index comes from the start and step of the specimen itself, so no fixed 380 nm start
        // is assumed. For a table from 360 nm in steps of 5, 620 nm would be index 52.
        return s.DataOriginal[static_cast<std::size_t>((nm - s.DataStart) / s.DataInc)];
    };
    const char* ids[] = {"A1", "A2", "A3"};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Row(*c, i)->Id1, ids[i]);
        EXPECT_EQ(Row(*c, i)->NMeasurements, 2);
    }
    EXPECT_GT(at(0, 620), at(0, 450));
    EXPECT_GT(at(1, 540), at(1, 450));
    EXPECT_GT(at(2, 450), at(2, 620));
    EXPECT_TRUE(rec.MessageTexts().empty());
}

// The connection window owns the mode: a pass under way after the MYIRO-1
// was calibrated and set for reflective readings there measures nothing the
// window can read, so the pass ends with one message instead of measuring
// the patch again and again.
TEST_F(MonitorChartTest, MyiroPassAfterAnotherTypeIsSetUpEndsWithOneMessage)
{
    SimLibrary fdx{"libFDXSDK.so"};
    std::shared_ptr<MYIRO> driver;
    WinCollection* c = Front();
    SimulatedWindow* w = SimulatedMyiroWindow(fdx, driver);
    w->BtnStartStop->click();
    w->Timer1_Action(); // reading 1 of 2 of the first patch
    // Makes sure that the change of mode below falls in a half-measured patch.
    ASSERT_EQ(w->cursample, 2);

    fdx.Target(1); // the calibration tile
    ASSERT_EQ(driver->Calibrate(Instrument::Reflective), 0);
    driver->SetMeasureMode(Instrument::Reflective);
    // Cleared so that the comparison below covers only what the ticks report.
    rec.Messages.clear();
    const int beeps = rec.Beeps;
    // The limit of six keeps a pass that never stops from hanging the test.
    for (int tick = 0; tick < 6 && w->Timer1->isActive(); ++tick)
        w->Timer1_Action();

    EXPECT_EQ(rec.MessageTexts(), (std::vector<std::string>{"The MYIRO-1 is not set up for this kind of reading."}));
    EXPECT_EQ(rec.Beeps, beeps);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(c->ListModel()->rowCount(), 0);
}

// A failed, unplugged or never-ending MYIRO-1 measurement ends the pass with
// one message and leaves its patch without a specimen.
TEST_F(MonitorChartTest, MyiroFailedLostOrOverdueMeasurementEndsThePassOnce)
{
    SimLibrary fdx{"libFDXSDK.so"};
    std::shared_ptr<MYIRO> driver;
    WinCollection* c = Front();
    SimulatedWindow* w = SimulatedMyiroWindow(fdx, driver);
    for (const MyiroFailure& k : MyiroFailures()) {
        SCOPED_TRACE(k.what);
        // One window serves every failure in the table, so each round puts the outcome back before
        // it starts.
        fdx.Control<void (*)(int)>("Sim_SetMeasureOutcome")(3);
        w->BtnStartStop->click();
        // The click has already started the first reading. Setting the cause between click and
        // tick lets that reading succeed and makes the second one fail, so a partly measured patch
        // is at stake.
        k.cause(fdx); // to the measurement the next tick starts
        rec.Messages.clear();
        w->Timer1_Action(); // reading 1 of 2 of the current patch
        EXPECT_EQ(w->cursample, 2);
        // Ticks a second apart until well past the time limit.
        for (int tick = 0; tick <= MYIRO::kMeasureTimeLimit / 60 + 1; ++tick) {
            // The clock is moved by hand, so an overdue measurement costs no real time. With a
            // limit of 600 ticks, say, the loop would run 600 / 60 + 2 = 12 times. The action is
            // also called after the timer has stopped, to show that late ticks add no second
            // message.
            rec.WaitTicks(60);
            w->Timer1_Action();
        }
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, k.message);
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_EQ(w->BtnStartStop->text(), "Start");
        // The one good reading is dropped with the pass. The next round relies on this when it
        // expects 2 after a single tick.
        EXPECT_EQ(w->cursample, 1);
        EXPECT_EQ(c->ListModel()->rowCount(), 0);
    }
    // In order again, the same patch is measured whole.
    fdx.Control<void (*)(int)>("Sim_SetMeasureOutcome")(3);
    w->BtnStartStop->click();
    for (int tick = 0; tick < 6; ++tick)
        w->Timer1_Action();
    EXPECT_EQ(c->ListModel()->rowCount(), 3);
}
