// The Photo Research and Spectrolino acquisitions of the specimen windows,
// against the simulated instruments.
#include "instruments/InstrumentAction.h"
#include "collection/WinCollection.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialInstruments.h"
#include "instruments/SerialSim.h"
#include "instruments/Spectrolino.h"
#include "instruments/VendorLibrary.h"
#include "lighting/WinLighting.h"
#include "measure/SerialAcquisition.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"
#include "specimen/Specimen.h"
#include "support/AppWindowTest.h"
#include "support/VisibleCollections.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// Fixture that joins both simulated instruments to the application's windows. A test first
// connects one of them for a spectrum type, then opens the window for that type and drives it by
// its buttons, by direct calls of the acquisition or by Timer1_Action. Time is read from rec.Now,
// and messages are collected in rec instead of being shown.
class SerialAcquisitionTest : public AppWindowTest {
protected:
    void TearDown() override
    {
        // The windows go before the instruments are reset and before the base class tears down, so
        // none of them is left holding on to either.
        CloseCollectionsUnsaved();
        for (QWidget* w : AllApplicationWindows())
            w->close();
        // A deferred delete normally waits for the event loop to run, and none runs here. Sending
        // these events by hand destroys the closed windows now, so the next test gets new ones
        // from Instance().
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ResetSerialInstruments();
        AppWindowTest::TearDown();
    }
    void ConnectPR(int64_t type) { ConnectPhotoResearch(rec, *application, pr, prPort, type); }
    // The leading :: is needed, since the member of the same name hides the free function and the
    // call would otherwise not compile.
    void ConnectSpectrolino(int64_t type) { ::ConnectSpectrolino(rec, *application, lino, linoPort, type); }
    // A press of Measure as the window hands it to the acquisition, with a
    // new record; an instrument that stops answering is shown as the windows show it.
    template <typename W>
    static std::shared_ptr<Specimen> PressPR(W* w)
    {
        auto record = std::make_shared<Specimen>();
        RunInstrumentAction([&] { w->GetSpecimenPRxxx(record); });
        return record;
    }
    // The simulator must have a reading waiting, so callers use Press first. The record is new on
    // each call, hence whatever has to last from one reading to the next must be kept by the
    // window.
    template <typename W>
    static std::shared_ptr<Specimen> ReadSpectrolino(W* w)
    {
        auto record = std::make_shared<Specimen>();
        RunInstrumentAction([&] { w->GetSpecimenSpectrolino(record); });
        return record;
    }
    static std::vector<WinCollection*> Collections() { return VisibleCollections(); }

    InstrumentSimulator pr{InstrumentSimulator::Kind::PhotoResearch};
    InstrumentSimulator lino{InstrumentSimulator::Kind::Spectrolino};
    // Both ports stay null until the matching Connect call, so a test may use only the port of the
    // instrument it connected.
    TestSerialPort* prPort = nullptr;
    TestSerialPort* linoPort = nullptr;
};

TEST_F(SerialAcquisitionTest, PhotoResearchMeasurePressesFileOneAveragedSpecimen)
{
    ConnectPR(3);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    // Start/Stop is for polling an instrument's own button. With the Photo Research instrument
    // connected, readings come from Measure alone.
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
    w->FldNMeasure->setText("2");
    // With two readings per specimen the first press files nothing. It moves the label on and
    // locks the count, which must not change while a series is under way.
    w->BtnMeasure->click();
    EXPECT_TRUE(Collections().empty());
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    EXPECT_FALSE(w->FldNMeasure->isEnabled());
    w->BtnMeasure->click();
    // No collection window was open: a new one takes the specimen.
    ASSERT_EQ(Collections().size(), 1u);
    WinCollection* c = Collections()[0];
    ASSERT_EQ(c->RowCount(), 1);
    const Specimen& s = *c->Collection().spec[0];
    EXPECT_EQ(s.Type, 3);
    // 380 to 780 nm in 5 nm steps gives 400 / 5 + 1 = 81 points.
    EXPECT_EQ(s.NumData, 81);
    EXPECT_EQ(s.DataInc, 5);
    EXPECT_EQ(s.DataEnd, 780);
    EXPECT_EQ(s.NMeasurements, 2);
    EXPECT_EQ(s.Instrument, "PR-655");
    EXPECT_EQ(s.InstrSerNum, "60123456");
    EXPECT_EQ(s.Reference, "Absolute");
    // The simulator's readings k = 5, 6 of a level that grows 1 % per reading
    // over a calibration of readings 1 to 4 (mean 1.015).
    EXPECT_NEAR(s.DataMin[0], 1.01 / 1.015, 1e-3);
    EXPECT_NEAR(s.DataMax[0], 1.02 / 1.015, 1e-3);
    // The two readings average (1.01 + 1.02) / 2 = 1.015, the same as the calibration's mean, so
    // the stored ratio is 1 while the extremes lie about half a percent to either side.
    EXPECT_NEAR(s.DataOriginal[0], 1.015 / 1.015, 1e-3);
    EXPECT_GT(s.DataStdDev[0], 0.0);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(SerialAcquisitionTest, PhotoResearchFailuresTakeNothing)
{
    ConnectPR(4);
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    // Each refusal is provoked in turn in the same window. The sample counter must still be 1
    // afterwards, so a refused reading does not use up a place in the series.
    for (const PhotoResearchRefusal& c : TransmissiveRefusals()) {
        Misbehave(pr, c.Control);
        PressPR(w);
        ASSERT_FALSE(rec.Messages.empty()) << c.Control;
        EXPECT_EQ(rec.MessageTexts().back(), c.Message) << c.Control;
        EXPECT_EQ(w->cursample, 1);
    }
    EXPECT_TRUE(Collections().empty());

    // An unfinished reply ends at its limit.
    pr.Control("misbehave never");
    // The limit is checked on the test's own clock, with 60 ticks allowed for the rest of the
    // exchange on top of the reading limit.
    const int64_t start = rec.Now;
    PressPR(w);
    EXPECT_LE(rec.Now - start, 60 + PRxxx::kReadingLimit);
    EXPECT_EQ(rec.MessageTexts().back(), "The Photo Research instrument did not answer \"M5\" within 120 s.");
    EXPECT_FALSE(w->Timer1->isActive());

    // Without a calibration nothing is asked of the instrument.
    pr.Control("misbehave none");
    application->RelSpecDefined = false;
    // An unchanged amount written to the port proves that the reference is checked before the
    // first command is sent, not after a reading has been taken.
    const std::size_t written = prPort->Written().size();
    PressPR(w);
    EXPECT_EQ(prPort->Written().size(), written);
    EXPECT_EQ(rec.MessageTexts().back(), kNoLightBoxReference);
    EXPECT_TRUE(Collections().empty());
}

TEST_F(SerialAcquisitionTest, PhotoResearchReadingOnAnotherGridIsRefusedMidSeries)
{
    ConnectPR(3);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->FldNMeasure->setText("2");
    PressPR(w);
    // Points at 10 nm steps cannot be averaged with the 5 nm points already in the series. The
    // reading is refused, but the first one is kept: the counter stays at 2 and one more reading
    // on the old grid completes the specimen.
    pr.Control("increment 10");
    PressPR(w);
    EXPECT_EQ(rec.MessageTexts().back(), kPRxxxOtherGrid);
    EXPECT_EQ(w->cursample, 2);
    pr.Control("increment 5");
    PressPR(w);
    ASSERT_EQ(Collections().size(), 1u);
    EXPECT_EQ(Collections()[0]->Collection().spec[0]->NMeasurements, 2);
}

TEST_F(SerialAcquisitionTest, SpectrolinoButtonAndMeasureInTheReflectiveWindow)
{
    ConnectSpectrolino(3);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->BtnStartStop->click();
    ASSERT_TRUE(w->IsMeasuring());
    // The timer's action is called directly, so the test decides when a poll happens and need not
    // wait for a real timer.
    w->Timer1_Action(); // nothing waiting
    EXPECT_TRUE(Collections().empty());
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    ASSERT_EQ(Collections().size(), 1u);
    WinCollection* c = Collections()[0];
    ASSERT_EQ(c->RowCount(), 1);
    EXPECT_EQ(c->Collection().spec[0]->NumData, 36);
    EXPECT_EQ(c->Collection().spec[0]->DataEnd, 730);
    EXPECT_EQ(c->Collection().spec[0]->InstrSerNum, "123456");
    // The simulator's level of 0.5 times its shape factor of 0.65 at the first point.
    EXPECT_NEAR(c->Collection().spec[0]->DataOriginal[0], 0.5 * 0.65, 1e-4);
    EXPECT_EQ(c->Collection().spec[0]->DataStdDev[0], 0.0); // one reading
    // Polling goes on after a specimen is filed, so the operator can take a whole row of specimens
    // with the instrument's button. Measure works in between without such a press.
    EXPECT_TRUE(w->Timer1->isActive());
    w->BtnMeasure->click();
    EXPECT_EQ(c->RowCount(), 2);
    EXPECT_TRUE(rec.Messages.empty());

    // After Stop a press of the instrument's button is not polled for.
    w->BtnStartStop->click();
    EXPECT_FALSE(w->Timer1->isActive());
    Press(lino, *linoPort, "button");
    // This would let a timer that was still running deliver its poll. With the timer stopped the
    // waiting press stays unread and the row count does not change.
    QCoreApplication::processEvents();
    EXPECT_EQ(c->RowCount(), 2);
    EXPECT_FALSE(w->Timer1->isActive());
}

// An answer with another code is no reading waiting: each poll ends after the
// question's own wait and says nothing. Silence still waits out the answer
// limit, says so once and ends measuring.
TEST_F(SerialAcquisitionTest, SpectrolinoPollsEndAtOnceOnAnotherAnswerAndAtTheLimitOnSilence)
{
    ConnectSpectrolino(3);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->BtnStartStop->click();
    // A reading really is waiting, so the polls below come back empty because of the unusable
    // answer and not for lack of a press.
    Press(lino, *linoPort, "button");
    lino.Control("misbehave garbled"); // ": 185 9 0 ..." to every question
    constexpr int64_t kQuestionWait = 15;
    for (int poll = 0; poll < 3; ++poll) {
        const int64_t start = rec.Now;
        w->Timer1_Action();
        // The bound is far below the answer limit: a poll that waited for a better answer would
        // overrun it. Two ticks are left as tolerance.
        EXPECT_LE(rec.Now - start, kQuestionWait + 2) << poll;
    }
    EXPECT_TRUE(rec.Messages.empty());
    EXPECT_TRUE(Collections().empty());
    EXPECT_TRUE(w->Timer1->isActive());

    // From here the port takes what is written and nothing replies, which makes it silent rather
    // than garbled.
    linoPort->OnWrite = [](TestSerialPort&, const std::string&) {};
    const int64_t start = rec.Now;
    w->Timer1_Action();
    EXPECT_GE(rec.Now - start, kQuestionWait + Spectrolino::kAnswerLimit);
    EXPECT_LE(rec.Now - start, kQuestionWait + Spectrolino::kAnswerLimit + 2);
    // The whole list is compared, so this also shows that the three garbled polls left no message.
    // Measuring ends here, as otherwise each later poll would wait out the limit again.
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"The Spectrolino did not answer \"; 7\" within 3 s."});
    EXPECT_FALSE(w->Timer1->isActive());
}

TEST_F(SerialAcquisitionTest, SpectrolinoExtremesSpanEveryReadingOfASpecimen)
{
    ConnectSpectrolino(3);
    WinMeasSpecRefl* w = WinMeasSpecRefl::Instance();
    w->FldNMeasure->setText("3");
    // The highest level comes first, the lowest second and the middle one last, so extremes taken
    // from the last reading or started afresh with each record would be wrong. Times 0.65 they
    // give 0.26 and 0.13, with a mean of 0.195.
    const double levels[] = {0.4, 0.2, 0.3};
    for (double level : levels) {
        lino.Control("target " + std::to_string(level));
        Press(lino, *linoPort, "button");
        ReadSpectrolino(w); // each call with a record of its own
    }
    ASSERT_EQ(Collections().size(), 1u);
    const Specimen& s = *Collections()[0]->Collection().spec[0];
    const double shape = 0.65;
    EXPECT_NEAR(s.DataMin[0], 0.2 * shape, 1e-9);
    EXPECT_NEAR(s.DataMax[0], 0.4 * shape, 1e-9);
    EXPECT_NEAR(s.DataOriginal[0], 0.3 * shape, 1e-9);
    EXPECT_EQ(s.NMeasurements, 3);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 3");
}

TEST_F(SerialAcquisitionTest, PhotoResearchMonitorAndLightKeepTheInstrumentsValues)
{
    ConnectPR(1);
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Instance();
    EXPECT_FALSE(w->BtnStartStop->isEnabled());
    w->FldNMeasure->setText("2");
    w->BtnMeasure->click();
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 2 of 2");
    w->BtnMeasure->click();
    ASSERT_EQ(Collections().size(), 1u);
    const Specimen& s = *Collections()[0]->Collection().spec[0];
    EXPECT_EQ(s.Type, 1);
    EXPECT_EQ(s.Surface, "N/A");
    EXPECT_EQ(s.Backing, "N/A");
    EXPECT_TRUE(s.InstrSerNum.empty());
    // No reference is divided out here, so the stored mean is the instrument's own value: 0.5 *
    // 0.65 = 0.325, times the 1.015 average of the first two readings, about 0.3299.
    EXPECT_NEAR(s.DataOriginal[0], 0.5 * 0.65 * 1.015, 1e-3);
    EXPECT_EQ(w->TxtMeasureNum->text(), "Measure 1 of 2");

    // The light window needs a cosine receptor.
    application->SpectrumType = 0;
    WinMeasSpecEmis* light = WinMeasSpecEmis::Instance();
    light->BtnMeasure->click();
    EXPECT_EQ(rec.MessageTexts().back(), "The CR-xxx must be mounted and selected for emissive light measurements.");
    // The accessory is looked at again on each press, so after the change the same window measures
    // without being reopened. The specimen joins the collection that is already open.
    pr.Control("accessory CR-70");
    light->BtnMeasure->click();
    EXPECT_EQ(Collections()[0]->RowCount(), 2);
    EXPECT_EQ(Collections()[0]->Collection().spec[1]->Type, 0);
}

TEST_F(SerialAcquisitionTest, SpectrolinoTransmissiveNeedsTheLightBoxAndTheLightWindowReadsDirectly)
{
    ConnectSpectrolino(4);
    WinMeasSpecTrans* w = WinMeasSpecTrans::Instance();
    w->BtnStartStop->click();
    lino.Control("target 0.25");
    w->BtnMeasure->click();
    ASSERT_EQ(Collections().size(), 1u);
    const Specimen& s = *Collections()[0]->Collection().spec[0];
    // Light box at level 0.5, specimen at 0.25, both in the instrument's emissive units.
    EXPECT_NEAR(s.DataOriginal[10], 0.5, 1e-6);
    EXPECT_EQ(s.Surface, "N/A");
    EXPECT_TRUE(s.InstrSerNum.empty());

    // The reference is lost while the window is still polling. The next poll finds the press,
    // reports the missing light box, ends measuring and files nothing, so the message does not
    // come back with each tick.
    application->RelSpecDefined = false;
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    EXPECT_EQ(rec.MessageTexts().back(), kNoLightBoxReference);
    EXPECT_FALSE(w->IsMeasuring());
    EXPECT_EQ(Collections()[0]->RowCount(), 1);

    // The light window has no caller for it: called directly.
    application->SpectrumType = 0;
    application->InstrumentFilter = "UV-Cut";
    WinMeasSpecEmis* light = WinMeasSpecEmis::Instance();
    Press(lino, *linoPort, "button");
    ReadSpectrolino(light);
    ASSERT_EQ(Collections()[0]->RowCount(), 2);
    const Specimen& lamp = *Collections()[0]->Collection().spec[1];
    EXPECT_EQ(lamp.Type, 0);
    EXPECT_EQ(lamp.Backing, "N/A");
    // The UV cut clears point 1, at 390 nm, and leaves point 2, at 400 nm, as the first that
    // carries light.
    EXPECT_EQ(lamp.DataOriginal[1], 0.0);
    EXPECT_GT(lamp.DataOriginal[2], 0.0);
}

TEST_F(SerialAcquisitionTest, SpectrolinoMonitorDividesByAThousand)
{
    ConnectSpectrolino(1);
    WinMeasSpecEmisMon* w = WinMeasSpecEmisMon::Instance();
    w->BtnStartStop->click();
    Press(lino, *linoPort, "button");
    w->Timer1_Action();
    ASSERT_EQ(Collections().size(), 1u);
    // 0.5 * 0.65 = 0.325 in the instrument's units is filed as 0.000325, hence the fine tolerance.
    EXPECT_NEAR(Collections()[0]->Collection().spec[0]->DataOriginal[0], 0.5 * 0.65 / 1000.0, 1e-7);
    EXPECT_TRUE(w->Timer1->isActive());
    w->BtnStartStop->click();
    EXPECT_FALSE(w->Timer1->isActive());
    // A press while stopped is dropped at the next Start.
    Press(lino, *linoPort, "button");
    // Start discards what the instrument has stored. Otherwise the first poll would file a reading
    // made before measuring began.
    w->BtnStartStop->click();
    w->Timer1_Action();
    EXPECT_EQ(Collections()[0]->RowCount(), 1);
}

} // namespace
