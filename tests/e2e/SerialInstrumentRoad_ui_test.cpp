// The Photo Research and Spectrolino as a user meets them: serialsim on a
// pseudo-terminal, reached through the Tools palette, the connection window
// and the application's own serial ports, with both clocks running faster.
// Every dialog is recorded; the specimen-type chooser is answered.
#include "Road.h"

#include "app/WinTools.h"
#include "charts/WinMeasChartEmisMon.h"
#include "dialogs/WinImportPRxxx.h"
#include "dialogs/WinPRxxxType.h"
#include "instruments/InstrumentRules.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSimPty.h"
#include "instruments/Spectrolino.h"
#include "instruments/WinInstrument.h"
#include "measure/WinMeasSpecRefl.h"
#include "specimen/Specimen.h"
#include "ui/ModalWindow.h"
#include "support/Files.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>

namespace {

// The Photo Research's shortest wait is its 10 s query limit; the
// Spectrolino's status question has 18 ticks, so its clock runs slower.
constexpr int kPhotoResearchScale = 60;
constexpr int kSpectrolinoScale = 20;

class SerialInstrumentRoad : public RoadTest {
protected:
    // serialsim for `instrument` on the platform's last port.
    void Launch(const char* instrument)
    {
        scale = std::string(instrument) == "spectrolino" ? kSpectrolinoScale : kPhotoResearchScale;
        sim.Start(instrument, scale);
        pty = std::make_unique<PtyPlatform>();
        // The connection window looks for the vendor libraries too: their simulators.
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        pty->UseDynamicLoader = true;
        setPlatform(pty.get());
    }
    // The same, and the connection window as the palette's "Measure
    // Specimens" or "Measure Chart" opens it.
    WinInstrument* Start(const char* instrument, bool chart = false)
    {
        Launch(instrument);
        (chart ? WinTools::Existing()->BvlMeasChart : WinTools::Existing()->BvlMeasSpec)->click();
        WinInstrument* w = WinInstrument::Existing();
        EXPECT_TRUE(w && w->isVisible());
        return w;
    }
    static void Connect(WinInstrument* w, const char* instrument)
    {
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(w->PopPort->count() - 1);
        w->BtnConnect->click();
    }
    // Waits for the window's own timer to bring `done` about, at most 5 s.
    static bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 5000); }
    static std::size_t Filed(const WinCollection* c) { return c ? c->Collection().spec.size() : 0; }
    // Waits, the event loop running, until the window has asked the
    // instrument `n` more times.
    bool PolledAgain(int n) const
    {
        const int before = pty->Writes;
        return WaitFor([&] { return pty->Writes >= before + n; });
    }

    void TearDown() override
    {
        SetModalStandIn({});
        RoadTest::TearDown();
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        PRxxx::praccname.clear();
        pty.reset();
        sim.Quit();
        unsetenv("VANTOREL_FRAMEWORKS");
    }

    SerialSimProcess sim;
    std::unique_ptr<PtyPlatform> pty;
    int scale = 1;
};

} // namespace

TEST_F(SerialInstrumentRoad, PhotoResearchMeasurePressesFileTheSimulatedSpectrumInTheFrontCollection)
{
    WinInstrument* w = Start("photoresearch");
    Connect(w, "Photo Research");
    ASSERT_EQ(w->TxtConnect->text(), "Connected to PR-655");
    w->PopType->setCurrentText("Reflective");
    EXPECT_EQ(pty->MessageTexts(), std::vector<std::string>{std::string(InstrumentRules::kPRNoReferenceMessage)});
    w->BtnCalibrate->click();
    ASSERT_EQ(w->TxtCalibrate->text(), "Calibrated");
    WinMeasSpecRefl* m = WinMeasSpecRefl::Existing();
    ASSERT_TRUE(m && m->isVisible());
    EXPECT_FALSE(m->BtnStartStop->isEnabled());

    WinCollection* back = FileNew(WinTools::Existing());
    WinCollection* front = FileNew(WinTools::Existing());
    ASSERT_EQ(application->GetFrontDocWindow(), front);
    m->FldNMeasure->setText("3");
    for (int press = 1; press <= 3; ++press) {
        EXPECT_EQ(Filed(front), 0u) << press;
        m->BtnMeasure->click();
    }
    ASSERT_EQ(Filed(front), 1u);
    EXPECT_EQ(Filed(back), 0u);
    const Specimen& s = *front->Collection().spec[0];
    EXPECT_EQ(s.Type, 3);
    EXPECT_EQ(s.DataStart, 380);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.DataInc, 5);
    EXPECT_EQ(s.NumData, 81);
    EXPECT_EQ(s.NMeasurements, 3);
    EXPECT_EQ(s.Instrument, "PR-655");
    EXPECT_EQ(s.InstrSerNum, "60123456");
    // The simulator's level rises 1 % a reading, in fours: calibration readings
    // 1 to 4 (mean 1.015), then readings 5 to 7 (1.01, 1.02, 1.03) over the
    // same spectral shape; without a white-tile file the values are S / W.
    for (std::size_t i : {0u, 40u, 80u}) {
        EXPECT_NEAR(s.DataOriginal[i], 1.02 / 1.015, 1e-3) << i;
        EXPECT_NEAR(s.DataMin[i], 1.01 / 1.015, 1e-3) << i;
        EXPECT_NEAR(s.DataMax[i], 1.03 / 1.015, 1e-3) << i;
    }
    EXPECT_EQ(pty->Messages.size(), 1u);

    // A reply never finished ends at its time limit, said once; nothing filed.
    sim.Control("misbehave never");
    m->FldNMeasure->setText("1");
    const int64_t waitedBefore = pty->TicksWaited;
    m->BtnMeasure->click();
    // The reading's limit, and a little for the waits around it.
    EXPECT_LE(pty->TicksWaited - waitedBefore, PRxxx::kReadingLimit + 60) << "ticks waited";
    ASSERT_EQ(pty->Messages.size(), 2u);
    EXPECT_EQ(pty->MessageTexts().back(), "The Photo Research instrument did not answer \"M5\" within 120 s.");
    EXPECT_EQ(Filed(front), 1u);
    EXPECT_EQ(m->cursample, 1);

    // The half reply left behind does not spoil the next reading.
    sim.Control("misbehave none");
    m->BtnMeasure->click();
    ASSERT_EQ(Filed(front), 2u);
    EXPECT_EQ(front->Collection().spec[1]->NumData, 81);
    EXPECT_GT(front->Collection().spec[1]->DataOriginal[40], 0.9);
    EXPECT_EQ(pty->Messages.size(), 2u);
    EXPECT_FALSE(m->Timer1->isActive());
}

TEST_F(SerialInstrumentRoad, SpectrolinoButtonAndMeasureFileUntilStopThenAPressTakesNothing)
{
    WinInstrument* w = Start("spectrolino");
    Connect(w, "Spectrolino");
    ASSERT_EQ(w->TxtConnect->text(), "Connected to Spectrolino SN 123456");
    w->PopType->setCurrentText("Reflective");
    w->BtnCalibrate->click();
    ASSERT_EQ(w->TxtCalibrate->text(), "Calibrated");
    WinMeasSpecRefl* m = WinMeasSpecRefl::Existing();
    ASSERT_TRUE(m && m->isVisible());
    WinCollection* c = FileNew(WinTools::Existing());

    m->BtnStartStop->click();
    ASSERT_TRUE(m->Timer1->isActive());
    // Each press of the instrument's button is one specimen, at the level before it.
    const double levels[] = {0.4, 0.2};
    for (std::size_t k = 0; k < 2; ++k) {
        sim.Control("target " + std::to_string(levels[k]));
        sim.Control("button");
        ASSERT_TRUE(WaitFor([&] { return Filed(c) == k + 1; })) << k;
        // 380 nm is where the simulated shape is 0.65 of the level.
        EXPECT_NEAR(c->Collection().spec[k]->DataOriginal[0], 0.65 * levels[k], 1e-4) << k;
    }
    EXPECT_EQ(c->Collection().spec[0]->NumData, 36);
    EXPECT_EQ(c->Collection().spec[0]->InstrSerNum, "123456");
    m->BtnMeasure->click();
    EXPECT_EQ(Filed(c), 3u);

    m->BtnStartStop->click();
    EXPECT_FALSE(m->Timer1->isActive());
    const int writes = pty->Writes;
    sim.Control("button");
    QCoreApplication::processEvents();
    EXPECT_EQ(pty->Writes, writes);  // stopped: nothing asks
    EXPECT_EQ(Filed(c), 3u);
    // Nor does Start take the reading held since.
    m->BtnStartStop->click();
    ASSERT_TRUE(PolledAgain(3));
    EXPECT_EQ(Filed(c), 3u);
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
}

TEST_F(SerialInstrumentRoad, ImportPRxxxListsTheStoredFilesAndImportsTwoIntoTwoWindows)
{
    Launch("photoresearch");
    sim.Control("stored RUN1 3 MS-75");
    sim.Control("stored Lamp.mea 2 CR-70");
    int chooser = 0;
    SetModalStandIn([&](QWidget* t) {
        ++chooser;
        auto* type = qobject_cast<WinPRxxxType*>(t);
        type->RdoReflective->setChecked(true);
        type->BtnDone_Action();
    });
    ASSERT_TRUE(Choose(WinTools::Existing(), "File", "Import", "Photo Research..."));
    WinImportPRxxx* w = WinImportPRxxx::Existing();
    ASSERT_TRUE(w && w->isVisible());
    w->PopPort->setCurrentIndex(w->PopPort->count() - 1);
    w->BtnConnect->click();
    ASSERT_EQ(w->TxtConnect->text(), "Connected to 60123456");
    ASSERT_EQ(w->LstDirectory->rowCount(), 3);
    const std::pair<const char*, const char*> listed[] = {{"RUN1", "3"}, {"RUN2", "1"}, {"Lamp.mea", "2"}};
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(w->LstDirectory->item(r, 0)->text(), listed[r].first);
        EXPECT_EQ(w->LstDirectory->item(r, 1)->text(), listed[r].second);
    }

    for (int r : {0, 2})
        w->LstDirectory->selectionModel()->select(w->LstDirectory->model()->index(r, 0),
                                                  QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->BtnImport->click();
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
    EXPECT_EQ(chooser, 1); // the lens file only: a light file needs no asking
    std::map<std::string, WinCollection*> byTitle;
    for (WinCollection* c : CollectionWindows())
        byTitle[WindowName(c).toStdString()] = c;
    ASSERT_EQ(byTitle.size(), 2u);
    ASSERT_TRUE(byTitle.count("RUN1") && byTitle.count("Lamp"));
    // Reflective: 3 measurements, the first the white they are divided by.
    // The simulator's readings 1 to 3 are 1.01, 1.02, 1.03 of its level.
    const WinCollection& run1 = *byTitle["RUN1"];
    ASSERT_EQ(Filed(&run1), 2u);
    EXPECT_EQ(run1.Collection().spec[0]->Type, 3);
    EXPECT_EQ(run1.Collection().spec[0]->NumData, 81);
    EXPECT_EQ(run1.Collection().spec[0]->AcquireDate, "2012-03-07 14:02:33");
    EXPECT_NEAR(run1.Collection().spec[0]->DataOriginal[40], 1.02 / 1.01, 2e-3);
    EXPECT_NEAR(run1.Collection().spec[1]->DataOriginal[40], 1.03 / 1.01, 2e-3);
    // Light, read as it is: readings 4 and 5 at 1.00 and 1.01 of level 0.5 of
    // illuminant A, which is 0.097951 of its 560 nm value at 380 nm.
    const WinCollection& lamp = *byTitle["Lamp"];
    ASSERT_EQ(Filed(&lamp), 2u);
    EXPECT_EQ(lamp.Collection().spec[0]->Type, 0);
    EXPECT_NEAR(lamp.Collection().spec[0]->DataOriginal[0], 0.5 * 0.097951 * 1.00, 1e-4);
    EXPECT_NEAR(lamp.Collection().spec[1]->DataOriginal[0], 0.5 * 0.097951 * 1.01, 1e-4);
    EXPECT_TRUE(w->BtnImport->isEnabled());
    EXPECT_FALSE(w->Busy());
}

namespace {

// The monitor chart window whose swatch sets the simulator's display target:
// each shown patch's red level becomes the level the instrument reads.
class TargetFollowingWindow : public WinMeasChartEmisMon {
public:
    explicit TargetFollowingWindow(SerialSimProcess& sim) : sim_(sim) {}
    void SwatchShown(int64_t r, int64_t, int64_t) override
    {
        Shown.push_back(r);
        sim_.Control("target " + std::to_string(static_cast<double>(r) / 255.0));
    }
    std::vector<int64_t> Shown;

private:
    SerialSimProcess& sim_;
};

} // namespace

TEST_F(SerialInstrumentRoad, MonitorChartPassOfThreePatchesFollowsEachShownPatch)
{
    WinInstrument* w = Start("photoresearch", true);
    Connect(w, "Photo Research");
    ASSERT_EQ(w->TxtConnect->text(), "Connected to PR-655");
    w->PopType->setCurrentText("Emissive-Monitor");
    ASSERT_EQ(w->BtnCalibrate->text(), "Next");
    auto* chart = new TargetFollowingWindow(sim); // the window Next brings up
    w->BtnCalibrate->click();
    ASSERT_EQ(WinMeasChartEmisMon::Existing(), chart);
    ASSERT_TRUE(chart->isVisible());
    chart->Event_Open(); // as for the window Instance() makes

    const std::string file = TestFile("Monitor3.txt");
    Put(file, "VANTOREL 5 CHART\nCHART_TYPE\t\"EMISSIVE_MONITOR\"\nNUMBER_OF_SETS\t3\nBEGIN_DATA\n"
              "\"Full\"\t255\t0\t0\n\"Half\"\t128\t0\t0\n\"Quarter\"\t64\t0\t0\nEND_DATA\n");
    pty->FileAnswers.push_back(file);
    chart->BtnOpenChart->click();
    ASSERT_EQ(chart->ChartNPatches, 3);
    chart->FldNMeasure->setText("2");
    chart->FldNSecs->setText("0.5");
    WinCollection* c = FileNew(WinTools::Existing());
    chart->BtnStartStop->click();

    EXPECT_EQ(chart->Shown, (std::vector<int64_t>{255, 128, 64}));
    EXPECT_EQ(chart->TxtCurrentPatch->text(), "Finished");
    ASSERT_EQ(Filed(c), 3u);
    // Readings 1 to 6 at 1.01, 1.02, 1.03, 1.00, 1.01, 1.02 of the level: each
    // pair averages 1.015, at 0.65 of it at 380 nm.
    const char* ids[] = {"Full", "Half", "Quarter"};
    const double levels[] = {1.0, 128 / 255.0, 64 / 255.0};
    for (std::size_t i = 0; i < 3; ++i) {
        const Specimen& s = *c->Collection().spec[i];
        EXPECT_EQ(s.Id1, ids[i]);
        EXPECT_EQ(s.Type, 1);
        EXPECT_EQ(s.NMeasurements, 2);
        EXPECT_NEAR(s.DataOriginal[0] / (0.65 * 1.015 * levels[i]), 1.0, 1e-3) << ids[i];
    }
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
}
