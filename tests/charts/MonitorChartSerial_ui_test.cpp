// The monitor chart pass end to end against the simulated Photo Research and
// Spectrolino instruments: the level each shown patch puts before the
// instrument follows into that patch's specimen.
#include "charts/WinMeasChartEmisMon.h"
#include "collection/WinCollection.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"
#include "measure/WinMonitorSpec.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/VisibleCollections.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Puts each shown patch's red level before the instrument; the Spectrolino's
// button is pressed for each of its readings, as the user would.
class SerialChartWindow : public WinMeasChartEmisMon {
public:
    SerialChartWindow(InstrumentSimulator& sim, TestSerialPort& port) : sim_(sim), port_(port) { Event_Open(); }
    void SwatchShown(int64_t r, int64_t, int64_t) override { Press(sim_, port_, "target " + std::to_string(r / 255.0)); }
    void GetSpecimenSpectrolino(int64_t p) override
    {
        Press(sim_, port_, "button");
        WinMeasChartEmisMon::GetSpecimenSpectrolino(p);
    }

private:
    InstrumentSimulator& sim_;
    TestSerialPort& port_;
};

class MonitorChartSerialTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        delete WinMeasChartEmisMon::Existing();
        WinMonitorSpec::HideIfBuilt();
        CloseCollectionsUnsaved();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        PRxxx::praccname.clear();
        AppWindowTest::TearDown();
    }
    SerialChartWindow* OpenWindow(TestSerialPort& port)
    {
        auto* w = new SerialChartWindow(sim, port);
        ChartFile::ChartData data;
        EXPECT_EQ(ChartFile::Read("VANTOREL 5 CHART\nCHART_TYPE\t\"EMISSIVE_MONITOR\"\nNUMBER_OF_SETS\t3\nBEGIN_DATA\n"
                                  "\"Full\"\t255\t0\t0\n\"Half\"\t128\t0\t0\n\"Quarter\"\t64\t0\t0\nEND_DATA\n",
                                  ChartFile::ChartType::EmissiveMonitor, data),
                  ChartFile::ReadStatus::Ok);
        w->ChartLoaded(data);
        w->FldNMeasure->setText("2");
        return w;
    }
    // Three specimens named after their patches, each at its patch's level.
    void ExpectSpecimensFollowThePatches()
    {
        const std::vector<WinCollection*> collections = VisibleCollections();
        ASSERT_EQ(collections.size(), 1u);
        const WinCollection& c = *collections[0];
        ASSERT_EQ(c.RowCount(), 3);
        const char* ids[] = {"Full", "Half", "Quarter"};
        const double levels[] = {1.0, 128 / 255.0, 64 / 255.0};
        for (int i = 0; i < 3; ++i) {
            const Specimen& s = *c.Collection().spec[static_cast<std::size_t>(i)];
            EXPECT_EQ(s.Id1, ids[i]);
            EXPECT_EQ(s.NMeasurements, 2);
            EXPECT_EQ(s.Type, 1);
            EXPECT_NEAR(s.DataOriginal[0] / c.Collection().spec[0]->DataOriginal[0], levels[i], 1e-3) << ids[i];
        }
    }

    InstrumentSimulator sim{InstrumentSimulator::Kind::PhotoResearch};
};

class MonitorChartSpectrolinoTest : public MonitorChartSerialTest {
protected:
    MonitorChartSpectrolinoTest() { sim = InstrumentSimulator{InstrumentSimulator::Kind::Spectrolino}; }
    // Calibrated, as the connection window leaves it, with `spectrumType`
    // the type chosen last; the window with its chart of three patches.
    SerialChartWindow* Connect(int64_t spectrumType)
    {
        rec.SerialPorts = {"ttyS0"};
        sim.WhiteMeasured = true;
        TestSerialPort* port = AttachSimulator(rec, sim);
        EXPECT_EQ(Spectrolino::Spectrolino_Initialize(0), 9600);
        if (spectrumType == 3) {
            EXPECT_TRUE(Spectrolino::Spectrolino_SetModeReflective());
        }
        application->InstrumentName = "Spectrolino";
        application->InstrumentConnected = true;
        application->InstrumentFilter = "None";
        application->SpectrumType = spectrumType;
        return OpenWindow(*port);
    }
};

} // namespace

TEST_F(MonitorChartSerialTest, PhotoResearchPassGivesEachPatchItsSpecimen)
{
    rec.SerialPorts = {"ttyS0"};
    TestSerialPort* port = AttachSimulator(rec, sim);
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    PRxxx::PRxxx_GetAccessories();
    sim.Control("accessory MS-75");
    application->InstrumentName = "PR-655";
    application->InstrumentConnected = true;
    application->SpectrumType = 1;
    SerialChartWindow* w = OpenWindow(*port);
    w->BtnStartStop->click();
    ExpectSpecimensFollowThePatches();
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
}

TEST_F(MonitorChartSerialTest, AReplyNeverFinishedEndsThePassWithOneMessage)
{
    rec.SerialPorts = {"ttyS0"};
    TestSerialPort* port = AttachSimulator(rec, sim);
    ASSERT_TRUE(PRxxx::PRxxx_Connect(0));
    PRxxx::PRxxx_GetAccessories();
    application->InstrumentName = "PR-655";
    application->InstrumentConnected = true;
    application->SpectrumType = 1;
    SerialChartWindow* w = OpenWindow(*port);
    sim.Control("misbehave never");
    w->BtnStartStop->click();
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_NE(rec.MessageTexts()[0].find("not answer"), std::string::npos) << rec.MessageTexts()[0];
    EXPECT_TRUE(VisibleCollections().empty());
    EXPECT_EQ(w->TxtCurrentPatch->text(), "Finished");
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
}

TEST_F(MonitorChartSpectrolinoTest, SpectrolinoPassGivesEachPatchItsSpecimen)
{
    SerialChartWindow* w = Connect(1);
    w->BtnStartStop->click();
    ExpectSpecimensFollowThePatches();
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
}

// Left in its reflective mode by a reflective calibration, the Spectrolino is
// put into the emissive mode by Start: the patches are emissions, not
// reflectances divided by 1000.
TEST_F(MonitorChartSpectrolinoTest, StartPutsASpectrolinoLeftReflectiveIntoItsEmissiveMode)
{
    SerialChartWindow* w = Connect(3); // its reflective calibration came last
    w->BtnStartStop->click();
    ExpectSpecimensFollowThePatches();
    const std::vector<WinCollection*> collections = VisibleCollections();
    ASSERT_EQ(collections.size(), 1u);
    const Specimen& full = *collections[0]->Collection().spec.at(0);
    EXPECT_GT(full.DataOriginal[20], 0.1);
    EXPECT_LE(full.DataOriginal[20], 1.0);
}
