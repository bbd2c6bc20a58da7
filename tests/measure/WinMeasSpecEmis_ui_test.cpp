/*
 * Follows the light window from construction through opening, Start, Measure, timer ticks and Stop
 * to closing. The recording window notes the chosen acquisition in calls, so the tests can compare
 * names instead of needing readings. Ticks are made by calling Timer1_Action directly, which keeps
 * the tests independent of real time. The instrument name, the spectrum type and an optional
 * driver object are shared through application, and changing them between steps shows when the
 * window reads them.
 */
#include "SpecimenWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

class WinMeasSpecEmisTest : public SpecimenWindowTest {};

TEST_F(WinMeasSpecEmisTest, AFreshFormRunsNoHandler)
{
    auto* w = new RecordingEmis; // built, not opened
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Measure Light Specimens"));
    EXPECT_EQ(w->Content()->size(), QSize(340, 615));
    EXPECT_EQ(w->TxtExampleId->text(), QStringLiteral("Untitled-0"));
    EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 1"));
    EXPECT_EQ(w->FldNMeasure->text(), QStringLiteral("1"));
    EXPECT_EQ(w->FldIdNum->text(), QStringLiteral("0"));
    // The increment and nsamples are still 0 here, although the label already reads 1 of 1.
    // Opening sets both to 1 and fills the identifier.
    EXPECT_EQ(w->FldIdInc->text(), QStringLiteral("0"));
    EXPECT_TRUE(w->FldIdentifier1->text().isEmpty());
    EXPECT_EQ(w->nsamples, 0);
    EXPECT_TRUE(w->BtnStartStop->isEnabled());
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_TRUE(w->BtnMeasure->isDefault());
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_EQ(w->ChkLighting->text(), QStringLiteral("Lighting - Test light sources"));
    EXPECT_FALSE(w->ChkLighting->isChecked());
    EXPECT_EQ(w->ChkLighting->parentWidget(), w->GroupBox2);
    EXPECT_EQ(w->PopRouteDiff->currentText(), QStringLiteral("Test"));
    EXPECT_TRUE(w->CheckBox1->isChecked());
    EXPECT_FALSE(w->CheckBox1->isEnabled());
    delete w;
}

TEST_F(WinMeasSpecEmisTest, StartAndStopWithTheFD7KeepMeasureOffAndReadEveryTick)
{
    Connect("FD-7");
    auto* w = Open<RecordingEmis>();
    // Two neighbouring values mark where clearing ends: Start must zero index 400 and leave the 3
    // at index 401.
    w->avgdata[400] = 3;
    w->avgdata[401] = 3;
    Click(w->BtnStartStop);
    EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Stop"));
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_EQ(w->avgdata[400], 0);
    EXPECT_EQ(w->avgdata[401], 3);
    w->Timer1_Action();
    w->Timer1_Action();
    EXPECT_EQ(w->calls, (std::vector<std::string>{"FD7", "FD7"}));
    // No library call reached the instrument: the light window drains nothing.
    EXPECT_TRUE(rec.Messages.empty());

    // Imitates a specimen interrupted at its second reading with the count field locked. Stop must
    // go back to reading 1 and unlock the field.
    w->cursample = 2;
    w->FldNMeasure->setEnabled(false);
    Click(w->BtnStartStop);
    EXPECT_EQ(w->BtnStartStop->text(), QStringLiteral("Start"));
    EXPECT_FALSE(w->Timer1->isActive());
    EXPECT_FALSE(w->BtnMeasure->isEnabled());
    EXPECT_EQ(w->cursample, 1);
    EXPECT_TRUE(w->FldNMeasure->isEnabled());
    EXPECT_EQ(w->TxtMeasureNum->text(), QStringLiteral("Measuring 1 of 1"));
}

TEST_F(WinMeasSpecEmisTest, StopHidesTheSwatchOnlyWhileMeasuringAMonitor)
{
    Connect("i1Pro", 0);
    auto* w = Open<RecordingEmis>();
    Click(w->BtnStartStop);
    EXPECT_TRUE(w->BtnMeasure->isEnabled());
    Click(w->BtnStartStop);
    EXPECT_EQ(WinMonitorSpec::Existing(), nullptr); // never built by hiding

    // The swatch is now on screen, but the spectrum type is still 0, so a full Start and Stop must
    // leave it there.
    WinMonitorSpec::Instance();
    Click(w->BtnStartStop);
    Click(w->BtnStartStop);
    EXPECT_TRUE(WinMonitorSpec::Existing()->isVisible());

    // The type changes while the window is open, so it has to be read at a button press and not
    // remembered from opening.
    application->SpectrumType = 1;
    Click(w->BtnStartStop);
    Click(w->BtnStartStop);
    EXPECT_FALSE(WinMonitorSpec::Existing()->isVisible());
}

TEST_F(WinMeasSpecEmisTest, MeasureRunsTheAcquisitionOrStartsTheDriverAndKeepsSaveAsAvailable)
{
    // An empty list means that Measure runs no acquisition for that name. Both i1Pro3 variants
    // share one acquisition here.
    const struct {
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {
        {"i1Pro", {"i1"}},           {"i1Pro3(LA)", {"i1Pro3"}}, {"i1Pro3(SA)", {"i1Pro3"}},
        {"PR-730", {"PRxxx"}},       {"Photo Research", {"PRxxx"}}, {"FD-7", {}},
        {"Spectrolino", {}},         {"ColorEye XTH", {}},
    };
    for (const auto& c : cases) {
        Connect(c.name);
        auto* w = Open<RecordingEmis>();
        w->BtnMeasure_Action();
        EXPECT_EQ(w->calls, c.calls) << c.name;
        delete w;
    }

    // With a driver object, Measure only starts its measurement, whatever the name.
    WinCollection* collection = FrontCollection();
    // By name alone, i1Pro would record an i1 call, as in the first row above. The empty calls
    // list therefore shows that the driver object takes precedence.
    Connect("i1Pro");
    auto driver = std::make_shared<CountingInstrument>();
    application->currentInstrument = driver;
    auto* w = Open<RecordingEmis>();
    w->BtnMeasure_Action();
    EXPECT_EQ(driver->measures, 1);
    EXPECT_TRUE(w->calls.empty());
    EXPECT_TRUE(collection->EnableSaveAs);
}

TEST_F(WinMeasSpecEmisTest, TicksKeepSaveAsAvailableWithoutAReading)
{
    Connect("MYIRO-1");
    auto* w = Open<RecordingEmis>();
    w->Timer1_Action(); // no collection open: nothing to make savable, no error
    WinCollection* collection = FrontCollection();
    w->Timer1_Action();
    EXPECT_TRUE(w->calls.empty());
    EXPECT_TRUE(collection->EnableSaveAs);

    // Neither a Spectrolino nor a Photo Research instrument is polled here.
    for (const char* name : {"Spectrolino", "PR-655", "Photo Research"}) {
        // Only the name is replaced, with the window left open, so each tick must choose by the
        // name current at that moment.
        application->InstrumentName = name;
        w->calls.clear();
        w->Timer1_Action();
        EXPECT_TRUE(w->calls.empty()) << name;
    }
}

TEST_F(WinMeasSpecEmisTest, MovingIsRememberedAndClosingDestroysTheWindowAndItsTimer)
{
    Connect("FD-7");
    WinMeasSpecEmis* w = WinMeasSpecEmis::Instance();
    w->show();
    w->move(321, 123);
    QCoreApplication::processEvents();
    EXPECT_EQ(application->WMeasSpecEmisLeft, w->x());
    EXPECT_EQ(application->WMeasSpecEmisTop, w->y());

    Click(w->BtnStartStop);
    // The timer is watched through a QPointer because w may not be touched once the window is
    // deleted. Closing stops the timer immediately, while the deletion waits for the posted
    // events; the pointer then turns null, which shows that the timer went with its window.
    QPointer<QTimer> timer = w->Timer1;
    w->close();
    EXPECT_FALSE(timer->isActive());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(WinMeasSpecEmis::Existing(), nullptr);
    EXPECT_TRUE(timer.isNull());

    // The next request is a fresh, stopped window.
    WinMeasSpecEmis* again = WinMeasSpecEmis::Instance();
    EXPECT_EQ(again->BtnStartStop->text(), QStringLiteral("Start"));
    EXPECT_EQ(again->FldIdNum->text(), QStringLiteral("0"));
    EXPECT_EQ(again->nsamples, 1);
}

} // namespace
