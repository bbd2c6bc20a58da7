// The chart windows' Photo Research, Spectrolino and ColorEye XTH readings
// against the simulated instruments on test links.
#include "charts/WinMeasChartRefl.h"
#include "charts/WinMeasChartTrans.h"
#include "collection/WinCollection.h"
#include "difference/WinDifference.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialInstruments.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"
#include "measure/SerialAcquisition.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/VisibleCollections.h"
#include "ChartFixtures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {


// Takes chart readings over serial links that end in simulators, so a reply can be split, cut
// short or left unfinished on command. A connect helper attaches the link and sets the
// application's instrument state, Open loads three patches into the window type asked for, and
// clicks on Measure or hand-called timer ticks take the readings. Time limits are checked on the
// recorder's clock, not in real time. The ColorEye XTH's connection, trigger flag and buffer are
// static and outlive a test, so the teardown resets them. Refusals are judged by the message, the
// reading number and, where nothing may be sent, the bytes written to the port.
class ChartSerialTest : public AppWindowTest {
protected:
    // The windows go first, while the instruments they use still exist. Deferred deletions are
    // then carried out by hand, and only after that is the static instrument state cleared, so
    // that an armed trigger or a partly filled buffer cannot reach the next test.
    void TearDown() override
    {
        delete WinMeasChartRefl::Existing();
        delete WinMeasChartTrans::Existing();
        delete WinDifference::Existing();
        CloseCollectionsUnsaved();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetSerialInstruments();
        ColorEyeXTH::SerConXTH.reset();
        ColorEyeXTH::xthtriggered = false;
        ColorEyeXTH::xthbuf.clear();
        AppWindowTest::TearDown();
    }
    void ConnectPR(int64_t type) { ConnectPhotoResearch(rec, *application, pr, prPort, type); }
    void ConnectSpectrolino(int64_t type) { ::ConnectSpectrolino(rec, *application, lino, linoPort, type); }
    // The ColorEye XTH on a test link, measuring SCI through 10 mm (code 4).
    void ConnectXTH()
    {
        rec.SerialPorts = {"xth"};
        xthPort = AttachSimulator(rec, xth);
        // The port has to be listed and the simulator attached before this call, which returns the
        // serial number of the instrument that answered. On failure only this helper is left, with
        // the settings below not applied.
        ASSERT_EQ(ColorEyeXTH::ColorEyeXTH_Initialize(0), "XTH0001234");
        application->InstrumentName = "ColorEye XTH";
        application->InstrumentGeometry = "Sphere-SCI";
        application->InstrumentAperture = "10 mm";
        application->SpectrumType = 3;
    }
    // The window type decides the chart type, so a reflective window cannot be given a
    // transmissive chart. Unlike a run begun with Start, the window is left idle here.
    template <typename W>
    W* Open(const char* count)
    {
        W* w = W::Instance();
        w->ChartLoaded(TestChart(std::is_same_v<W, WinMeasChartRefl> ? ChartFile::ChartType::Reflective
                                                                      : ChartFile::ChartType::Transmissive,
                                 3));
        w->FldNMeasure->setText(count);
        // Enabled by hand because click() does nothing on a disabled button, and several tests
        // press Measure without starting a run.
        w->BtnMeasure->setEnabled(true);
        return w;
    }
    // Null means either no visible collection or more than one, so a non-null result proves that
    // all patches went to a single collection.
    static WinCollection* Only()
    {
        const auto all = VisibleCollections();
        return all.size() == 1 ? all[0] : nullptr;
    }

    InstrumentSimulator pr{InstrumentSimulator::Kind::PhotoResearch};
    InstrumentSimulator lino{InstrumentSimulator::Kind::Spectrolino};
    InstrumentSimulator xth{InstrumentSimulator::Kind::ColorEyeXTH};
    TestSerialPort* xthPort = nullptr;
    TestSerialPort* prPort = nullptr;
    TestSerialPort* linoPort = nullptr;
};

} // namespace

TEST_F(ChartSerialTest, PhotoResearchMeasurePressesFillTheChartAndRoute)
{
    ConnectPR(3);
    auto* w = Open<WinMeasChartRefl>("2");
    w->ChkDifference->setChecked(true);
    w->PopRouteDiff->setCurrentIndex(0);
    // A reply that comes in many pieces is gathered whole.
    pr.Control("misbehave split");
    // Three patches of two readings take six clicks. The seventh is the first reading of the
    // untitled patch that follows, hence "Measure 2 of 2" below.
    for (int k = 0; k < 7; ++k)
        w->BtnMeasure->click();
    WinCollection* c = Only();
    ASSERT_NE(c, nullptr);
    ASSERT_EQ(c->RowCount(), 3);
    const char* names[] = {"A1", "A2", "A3"};
    for (int r = 0; r < 3; ++r) {
        const Specimen& s = *c->Collection().spec[static_cast<std::size_t>(r)];
        EXPECT_EQ(s.Id1, names[r]);
        // 81 values at 5 nm cover 80 * 5 = 400 nm, so a grid ending at 780 starts at 380.
        EXPECT_EQ(s.NumData, 81);
        EXPECT_EQ(s.DataInc, 5);
        EXPECT_EQ(s.DataEnd, 780);
        EXPECT_EQ(s.DataVNumData, 81);
        EXPECT_EQ(s.InstrSerNum, "");
        EXPECT_EQ(s.Model, "");
        EXPECT_EQ(s.NMeasurements, 2);
        EXPECT_GT(s.DataOriginal[40], 0.9); // the white-level target against its own calibration
    }
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    EXPECT_EQ(w->TxtInstructions->text(), "Measure patch: Untitled-0");
    EXPECT_FALSE(w->Timer1->isActive()); // Measure leaves the timer alone
    ASSERT_NE(WinDifference::Existing(), nullptr);
    EXPECT_TRUE(WinDifference::Existing()->isVisible());
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ChartSerialTest, PhotoResearchRefusalsCountNothing)
{
    ConnectPR(4);
    auto* w = Open<WinMeasChartTrans>("2");
    w->BtnMeasure->click(); // reading 1 of 2
    ASSERT_EQ(w->cursample, 2);
    std::vector<PhotoResearchRefusal> cases = TransmissiveRefusals();
    // The patch's first reading was taken on the usual 5 nm grid, so one at 4 nm cannot be
    // averaged with it.
    cases.push_back({"increment 4", kPRxxxOtherGrid});
    for (const PhotoResearchRefusal& k : cases) {
        Misbehave(pr, k.Control);
        w->BtnMeasure->click();
        ASSERT_FALSE(rec.Messages.empty()) << k.Control;
        // Messages are not cleared between the cases, so the newest one is compared.
        EXPECT_EQ(rec.MessageTexts().back(), k.Message) << k.Control;
        EXPECT_EQ(w->cursample, 2) << k.Control;
    }
    EXPECT_EQ(Only(), nullptr);
    // A lower-case lens name is still the lens.
    Misbehave(pr, "accessory ms-75");
    // Completes the first patch, after which cursample is back at 1. The next refusal therefore
    // meets a patch without readings.
    w->BtnMeasure->click();
    ASSERT_NE(Only(), nullptr);
    EXPECT_LE(Only()->Collection().spec[0]->DataOriginal[40], 1.0);

    // A patch's first reading on another grid than the calibration's is refused too.
    pr.Control("increment 4");
    w->BtnMeasure->click();
    EXPECT_EQ(rec.MessageTexts().back(), kPRxxxOtherGrid);
    EXPECT_EQ(w->cursample, 1);
    pr.Control("increment 5");

    // Without a reference nothing is asked of the instrument.
    application->RelSpecDefined = false;
    // An unchanged byte count shows that the refusal came before any command was sent.
    const std::size_t written = prPort->Written().size();
    w->BtnMeasure->click();
    EXPECT_EQ(prPort->Written().size(), written);
    EXPECT_EQ(rec.MessageTexts().back(), kNoLightBoxReference);

    // A reply that never ends stops at its limit and ends the run.
    application->RelSpecDefined = true;
    // The run is started only now, so that the caption can show the endless reply ending it.
    w->BtnStartStop->click();
    pr.Control("misbehave never");
    const int64_t start = rec.Now;
    w->BtnMeasure->click();
    // The clock runs at 60 ticks a second, which leaves one second beyond the reading limit
    // itself.
    EXPECT_LE(rec.Now - start, 60 + PRxxx::kReadingLimit);
    EXPECT_EQ(rec.MessageTexts().back(), "The Photo Research instrument did not answer \"M5\" within 120 s.");
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    // The patch filed earlier stays; the failed reading adds no row.
    EXPECT_EQ(Only()->RowCount(), 1);
}

TEST_F(ChartSerialTest, SpectrolinoIsReadWhenItHoldsAReadingAndCutUnderUvCut)
{
    ConnectSpectrolino(3);
    // The cut comes from the filter setting here, not from an M2 illuminant; it clears the first
    // two bands and keeps the third.
    application->InstrumentFilter = "UV-Cut";
    auto* w = Open<WinMeasChartRefl>("1");
    w->BtnStartStop->click();
    // A tick with no reading waiting is normal: it files nothing and gives no message.
    w->Timer1_Action(); // nothing held
    EXPECT_EQ(Only(), nullptr);
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    ASSERT_NE(Only(), nullptr);
    const Specimen& s = *Only()->Collection().spec[0];
    EXPECT_EQ(s.Id1, "A1");
    EXPECT_EQ(s.DataOriginal[1], 0.0);
    EXPECT_GT(s.DataOriginal[2], 0.0);
    EXPECT_EQ(s.InstrSerNum, "");
    EXPECT_TRUE(w->Timer1->isActive());
    // Measure triggers, then reads.
    w->BtnMeasure->click();
    // With one reading a patch, each reading files a row, so Measure adds its own even while the
    // ticks are running.
    EXPECT_EQ(Only()->RowCount(), 2);
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(ChartSerialTest, SpectrolinoTransmissiveTicksAndMeasureAgainstTheLightBox)
{
    ConnectSpectrolino(4);
    auto* w = Open<WinMeasChartTrans>("1");
    w->BtnStartStop->click();
    lino.Control("target 0.25");
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    w->BtnMeasure->click();
    ASSERT_NE(Only(), nullptr);
    ASSERT_EQ(Only()->RowCount(), 2);
    // The value is relative to the light-box reference, so a target of 0.25 is expected as 0.5 and
    // not as 0.25.
    EXPECT_NEAR(Only()->Collection().spec[0]->DataOriginal[10], 0.5, 1e-6);
    EXPECT_EQ(Only()->Collection().spec[1]->Id1, "A2");
    EXPECT_TRUE(w->Timer1->isActive());

    // Without the light box the run stops with one message.
    application->RelSpecDefined = false;
    // The press leaves a reading waiting, so the tick has something to take and runs into the
    // missing reference.
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    EXPECT_EQ(rec.MessageTexts().back(), kNoLightBoxReference);
    EXPECT_EQ(w->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(Only()->RowCount(), 2);
}

TEST_F(ChartSerialTest, ColorEyeDataSetIsOneReadingAndItsBufferIsEmptied)
{
    // No link is attached: the settings are made by hand and the decoded values are written
    // straight into the static arrays.
    application->InstrumentName = "ColorEye XTH";
    application->InstrumentSerialNumber = "XTH0001234";
    application->InstrumentGeometry = "Sphere-SCE";
    application->SpectrumType = 3;
    auto* w = Open<WinMeasChartRefl>("2");
    Specimen record;
    // Two readings of 0.2 and 0.4 average 0.3. Their squared deviations add up to 0.02, and with n
    // - 1 = 1 the standard deviation is sqrt(0.02).
    for (double level : {0.2, 0.4}) {
        for (std::size_t i = 0; i < 40; ++i) {
            // The geometry is Sphere-SCE, so this array must be ignored; taking it by mistake
            // would give an average of 0.9.
            ColorEyeXTH::xthdatasci[i] = 0.9;
            ColorEyeXTH::xthdatasce[i] = level;
        }
        ColorEyeXTH::xthbuf = "00,8\r\n>";
        w->GetSpecimenXTH(1, record);
        // Text left in the buffer would be taken for part of the next reply, so each data set has
        // to empty it.
        EXPECT_TRUE(ColorEyeXTH::xthbuf.empty());
    }
    ASSERT_NE(Only(), nullptr);
    const Specimen& s = *Only()->Collection().spec[0];
    EXPECT_EQ(s.DataStart, 360);
    EXPECT_EQ(s.DataEnd, 750);
    // 360 to 750 in steps of 10 is 39 steps and so 40 values, which makes index 39 below the last
    // band.
    EXPECT_EQ(s.NumData, 40);
    EXPECT_EQ(s.InstrSerNum, "XTH0001234");
    EXPECT_EQ(s.Geometry, "Sphere-SCE");
    EXPECT_NEAR(s.DataOriginal[39], 0.3, 1e-12);
    EXPECT_NEAR(s.DataStdDev[39], std::sqrt(0.02), 1e-12);
    EXPECT_EQ(WinDifference::Existing(), nullptr);
}

TEST_F(ChartSerialTest, AnInstrumentWithoutAnOpenPortStopsTheRunWithOneMessage)
{
    // A reference is supplied so that the closed port is the only thing left to stop the reading.
    application->RelSpecDefined = true;
    application->RelSpecimen = std::make_shared<Specimen>();
    for (const char* instrument : {"Spectrolino", "PR-655"}) {
        SCOPED_TRACE(instrument);
        application->InstrumentName = instrument;
        application->SpectrumType = 3;
        auto* w = Open<WinMeasChartRefl>("1");
        w->BtnStartStop->click();
        ASSERT_EQ(w->BtnStartStop->text(), "Stop");
        rec.Messages.clear();
        // Each instrument is driven the way its readings are taken: the Spectrolino is polled by
        // the ticks, the PR-655 answers a click on Measure.
        if (std::string(instrument) == "Spectrolino")
            w->Timer1_Action();
        else
            w->BtnMeasure->click();
        EXPECT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(w->BtnStartStop->text(), "Start");
        EXPECT_FALSE(w->Timer1->isActive());
        EXPECT_EQ(Only(), nullptr);
    }
}

// A reply short of its 40 values, or one that never ends, is said once and
// ends the run; the patch's earlier reading is dropped and none is counted.
TEST_F(ChartSerialTest, ColorEyeReplyShortOrNeverFinishedEndsTheRunCountingNothing)
{
    const std::string unreadable = "The ColorEye XTH sent a reading that cannot be read.";
    struct Case {
        const char* misbehave;
        bool measure; // Measure's "M" command, else the armed trigger's reply
        std::string message;
    } cases[] = {
        {"range", false, unreadable},
        {"never", false, "The ColorEye XTH did not finish its reading within 20 s."},
        {"range", true, unreadable},
        {"never", true, "The ColorEye XTH did not answer \"M 4\" within 20 s."},
    };
    ConnectXTH();
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.misbehave) + (k.measure ? " measure" : " trigger"));
        // Undoes the previous case's fault, because the first reading of each case must succeed.
        xth.Control("misbehave none");
        auto* w = Open<WinMeasChartRefl>("2");
        w->BtnStartStop->click(); // arms the trigger
        ASSERT_EQ(w->BtnStartStop->text(), "Stop");
        auto triggered = [&] {
            Press(xth, *xthPort, "button");
            // Thirty steps of 60 ticks allow 30 s, more than the 20 s limit of a reply. The loop
            // ends sooner once a message appears or the trigger flag drops, which means the
            // reading was taken.
            for (int tick = 0; tick < 30 && rec.Messages.empty() && ColorEyeXTH::xthtriggered; ++tick) {
                rec.Advance(60);
                w->Timer1_Action();
            }
        };
        // Reading 1 of 2 taken well.
        if (k.measure)
            w->BtnMeasure->click();
        else
            triggered();
        ASSERT_EQ(w->cursample, 2);
        ASSERT_TRUE(rec.Messages.empty());

        xth.Control(std::string("misbehave ") + k.misbehave);
        const int64_t start = rec.Now;
        if (k.measure) {
            w->BtnMeasure->click();
        } else {
            w->Timer1_Action(); // armed again
            ASSERT_TRUE(ColorEyeXTH::xthtriggered);
            triggered();
        }
        ASSERT_EQ(rec.Messages.size(), 1u);
        EXPECT_EQ(rec.Messages[0].Text, k.message);
        // The reply's limit (counted from its first bytes, seen at a tick), then
        // at most the reset's at Stop.
        EXPECT_LE(rec.Now - start, 2 * ColorEyeXTH::kReplyLimit + 3 * 60);
        EXPECT_EQ(w->BtnStartStop->text(), "Start");
        EXPECT_FALSE(w->Timer1->isActive());
        // Back to 1 and not 2: ending the run also drops the good reading taken before the
        // failure.
        EXPECT_EQ(w->cursample, 1);
        EXPECT_EQ(Only(), nullptr);
        EXPECT_TRUE(ColorEyeXTH::xthbuf.empty());
        rec.Messages.clear();
        delete w;
    }
}

TEST_F(ChartSerialTest, PhotoResearchWithoutItsWhiteReferenceAsksForCalibrationAndSendsNothing)
{
    ConnectPR(3);
    auto* w = Open<WinMeasChartRefl>("2");
    w->BtnMeasure->click(); // reading 1 of 2
    ASSERT_EQ(w->cursample, 2);
    // The reference is lost in the middle of a patch. The reading already taken is kept, as the
    // number staying at 2 shows, so the patch can go on once the instrument has been calibrated.
    application->RelSpecDefined = false;
    const std::size_t written = prPort->Written().size();
    w->BtnMeasure->click();
    ASSERT_EQ(rec.Messages.size(), 1u);
    EXPECT_EQ(rec.Messages[0].Text, "The Photo Research instrument has not been calibrated. Calibrate it before "
                                    "measuring reflective specimens.");
    EXPECT_EQ(prPort->Written().size(), written);
    EXPECT_EQ(w->cursample, 2);
    EXPECT_EQ(Only(), nullptr);
}
