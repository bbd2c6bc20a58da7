// The connection window end to end: the serial instruments simulated by
// serialsim on a pseudo-terminal, reached through the application's own
// serial ports and clock (running 20 times faster on both sides), the vendor
// libraries by their simulators. Messages are recorded instead of shown.
#include "support/TestApplication.h"
#include "../charts/ChartFixtures.h"
#include "charts/WinMeasChartRefl.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"
#include "instruments/SerialSimPty.h"
#include "instruments/WinInstrument.h"
#include "measure/WinMeasSpecEmis.h"
#include "measure/WinMeasSpecEmisMon.h"
#include "measure/WinMeasSpecRefl.h"
#include "specimen/Specimen.h"

#include "ProcessWatch.h"
#include "WinInstrumentFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

namespace {

constexpr int kPtyScale = 20;
// The port's watch finds a loss within a quarter of a second: a guard far
// above it, which only a loss left unfound reaches, however loaded the machine.
constexpr qint64 kLossFoundGuardMs = 5000;
// How long a wait for what must come may take before the test gives up.
constexpr int kGenerousMs = 20000;

// Runs the event loop, timers included, until `done` holds or `ms` pass.
bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// A message box is modal: while it is up the event loop runs, timers
// included, for as long as a user takes to read it.
class ModalPtyPlatform : public PtyPlatform {
public:
    void MsgBox(const std::string& text) override
    {
        PtyPlatform::MsgBox(text);
        shownAt.push_back(clock.elapsed());
        waitedAt.push_back(TicksWaited);
        if (whenShown)
            whenShown();
        // A box over a box is recorded, not waited on, so a fault ends rather than hangs.
        if (readingMs > 0 && !up) {
            up = true;
            RunFor(readingMs);
            up = false;
        }
    }
    int readingMs = 0;
    bool up = false;
    QElapsedTimer clock;
    std::vector<qint64> shownAt; // ms of the clock when each message came
    std::vector<int64_t> waitedAt; // the ticks waited by then
    std::atomic<int64_t> waitedAtLoss{0}; // the ticks waited when the device went
    std::function<void()> whenShown; // looks at the windows under each message
};

class WinInstrumentPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
    }
    // Starts serialsim and the connection window that lists its port.
    WinInstrument* Start(const char* instrument, int scale = kPtyScale)
    {
        sim.Start(instrument, scale);
        device = std::getenv("VANTOREL_SERIAL_PORTS");
        pty = std::make_unique<ModalPtyPlatform>();
        pty->clock.start();
        pty->UseDynamicLoader = true; // the vendor libraries' simulators
        setPlatform(pty.get());
        application = std::make_unique<TestApplication>();
        application->MeasSpecSelected = true;
        return WinInstrument::Instance();
    }
    void Control(const char* line) { sim.Control(line); }
    void Connect(WinInstrument* w, const char* instrument)
    {
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(w->PopPort->count() - 1);
        w->BtnConnect->click();
    }
    static bool Shown(const char* className) { return ShownWindow(className) != nullptr; }
    static QColor Colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    void TearDown() override
    {
        if (WinInstrument* w = WinInstrument::Existing())
            w->close();
        CloseMeasuringWindowsAndCollections();
        application.reset();
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        ColorEyeXTH::SerConXTH.reset();
        setPlatform(nullptr);
        pty.reset();
        sim.Quit();
        unsetenv("VANTOREL_FRAMEWORKS");
    }

    // The instrument's cable pulled: its device goes away.
    void Unplug()
    {
        pty->waitedAtLoss = pty->TicksWaited.load();
        Control("unplug");
    }
    // Once the next command has been written, while the caller waits on the
    // instrument's answer: the simulator and its pseudo-terminal go, and
    // `at` is when (on the platform's clock).
    std::thread UnplugAfterTheNextCommand(std::atomic<qint64>& at) const
    {
        const auto pid = static_cast<pid_t>(sim.process.processId());
        ModalPtyPlatform* platform = pty.get();
        const int before = platform->Writes;
        return std::thread([pid, platform, before, &at] {
            QElapsedTimer limit;
            limit.start();
            while (platform->Writes == before && limit.elapsed() < 5000)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            at = platform->clock.elapsed();
            platform->waitedAtLoss = platform->TicksWaited.load();
            ::kill(pid, SIGKILL);
        });
    }
    // The window back at Connect, as the loss of the instrument leaves it.
    static bool AtConnect(const WinInstrument* w) { return w->BtnConnect->text() == "Connect"; }
    // After the loss: one message, then the window as a disconnection leaves
    // it, its measuring windows closed, with no word to the instrument.
    void ExpectOneMessageThenTheWindowAtConnect(WinInstrument* w, qint64 unpluggedAt, const char* instrument)
    {
        // Once the window is back at Connect with its measuring windows gone, nothing is left to say more.
        ASSERT_TRUE(RunUntil([&] { return !pty->Messages.empty() && AtConnect(w) && !OpenMeasuringWindow(); },
                             kGenerousMs));
        QCoreApplication::processEvents();
        ASSERT_EQ(pty->Messages.size(), 1u) << pty->MessageTexts().back();
        EXPECT_EQ(pty->MessageTexts()[0], std::string("The ") + instrument +
                                              " is no longer connected. Check its cable, then connect it again.");
        // Found by the port, not by a reply left to wait out its limit.
        EXPECT_LT(pty->waitedAt[0] - pty->waitedAtLoss, ReplyLimit(instrument)) << "ticks waited after the loss";
        EXPECT_LT(pty->shownAt[0] - unpluggedAt, kLossFoundGuardMs);
        ExpectDisconnected(w);
        ExpectThePortLetGo();
    }
    // The shortest wait for an answer the instrument named in its messages has.
    static int64_t ReplyLimit(const std::string& instrument)
    {
        if (instrument == "Spectrolino")
            return Spectrolino::kAnswerLimit;
        if (instrument == "ColorEye XTH")
            return ColorEyeXTH::kReplyLimit;
        return PRxxx::kQueryLimit;
    }
    void ExpectThePortLetGo() const { ::ExpectThePortLetGo(device, RunFor); }
    void ExpectDisconnected(const WinInstrument* w) const
    {
        ::ExpectDisconnected(w);
        EXPECT_FALSE(application->InstrumentConnected);
    }

    // Calibrated for `type` with `clicks` presses, the cable pulled, then
    // Start: the loss is said once and measuring does not begin.
    void StartWithThePortGone(const char* simulator, const char* instrument, const char* type, int clicks,
                              const char* windowClass, const char* named)
    {
        WinInstrument* w = Start(simulator);
        Connect(w, instrument);
        w->PopType->setCurrentText(type);
        for (int i = 0; i < clicks; ++i)
            w->BtnCalibrate->click();
        auto* m = qobject_cast<MeasureWindow*>(ShownWindow(windowClass));
        ASSERT_NE(m, nullptr) << w->TxtCalibrate->text().toStdString();
        ASSERT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
        pty->readingMs = 1500; // ticks would come while the message is up
        const qint64 unpluggedAt = pty->clock.elapsed();
        Unplug();
        ASSERT_TRUE(RunUntil([&] { return pty->APortIsLost(); }, 5000));
        m->BtnStartStop->click();
        ASSERT_TRUE(RunUntil([&] { return !pty->Messages.empty() && AtConnect(w); }, 5000));
        ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, named);
    }

    // Calibrated with `clicks` presses, nothing measuring, the cable pulled:
    // the port's own watch finds the loss, and the window says it once and
    // goes back to Connect without waiting for a click.
    void UnplugWhileIdle(const char* simulator, const char* instrument, int clicks, const char* named)
    {
        WinInstrument* w = Start(simulator);
        Connect(w, instrument);
        w->PopType->setCurrentText("Reflective");
        pty->Messages.clear(); // the Photo Research's word on its white reference
        pty->shownAt.clear();
        for (int i = 0; i < clicks; ++i)
            w->BtnCalibrate->click();
        ASSERT_NE(ShownWindow("WinMeasSpecRefl"), nullptr) << w->TxtCalibrate->text().toStdString();
        ASSERT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
        pty->readingMs = 1500; // the loop runs on while the message is up
        bool connectUnderTheMessage = false;
        pty->whenShown = [&] { connectUnderTheMessage = AtConnect(w) && !Shown("WinMeasSpecRefl"); };
        const qint64 unpluggedAt = pty->clock.elapsed();
        Unplug();
        ASSERT_TRUE(RunUntil([&] { return AtConnect(w); }, 5000));
        ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, named);
        // Whoever leaves the message up sees the window as the loss left it.
        EXPECT_TRUE(connectUnderTheMessage);
        pty->whenShown = nullptr;
    }

    // Connected (with `type` chosen), the cable pulled, then Calibrate: the
    // loss is said once and the window goes back to Connect.
    void CalibrateWithThePortGone(const char* simulator, const char* instrument, const char* type,
                                  const char* named)
    {
        WinInstrument* w = Start(simulator);
        application->RelSpecimen = std::make_shared<Specimen>(); // the Photo Research's light box
        Connect(w, instrument);
        if (*type)
            w->PopType->setCurrentText(type);
        ASSERT_TRUE(w->BtnCalibrate->isEnabled()) << w->TxtCalibrate->text().toStdString();
        const qint64 unpluggedAt = pty->clock.elapsed();
        Unplug();
        ASSERT_TRUE(RunUntil([&] { return pty->APortIsLost(); }, 5000));
        w->BtnCalibrate->click();
        ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, named);
    }

    // The cable pulled while Connect waits on an instrument that does not
    // answer (the clock slowed so the wait is long enough): the connection
    // fails with one message and leaves the window as a disconnection does.
    void ConnectWhileThePortGoes(const char* simulator, const char* instrument)
    {
        WinInstrument* w = Start(simulator, 2);
        Control("misbehave never");
        std::atomic<qint64> unpluggedAt{0};
        std::thread unplug = UnplugAfterTheNextCommand(unpluggedAt);
        Connect(w, instrument);
        unplug.join();
        EXPECT_GT(pty->Writes, 0);
        EXPECT_TRUE(RunUntil([&] { return !pty->Messages.empty() && AtConnect(w); }, kGenerousMs));
        QCoreApplication::processEvents();
        EXPECT_EQ(pty->Messages.size(), 1u);
        ExpectDisconnected(w);
        ExpectThePortLetGo();
    }

    // A Spectrolino calibrated for the reflective chart window, then for the
    // monitor window: both open, the instrument left in its emissive mode,
    // the chart of two patches loaded.
    struct ChartAndMonitor {
        WinMeasChartRefl* chart = nullptr;
        WinMeasSpecEmisMon* monitor = nullptr;
    };
    ChartAndMonitor SpectrolinoChartThenMonitor()
    {
        WinInstrument* w = Start("spectrolino");
        Connect(w, "Spectrolino");
        application->MeasSpecSelected = false;
        application->MeasChartSelected = true;
        w->PopType->setCurrentText("Reflective");
        w->BtnCalibrate->click();
        ChartAndMonitor opened;
        opened.chart = qobject_cast<WinMeasChartRefl*>(ShownWindow("WinMeasChartRefl"));
        application->MeasChartSelected = false;
        application->MeasSpecSelected = true;
        w->PopType->setCurrentText("Emissive-Monitor");
        w->BtnCalibrate->click();
        opened.monitor = qobject_cast<WinMeasSpecEmisMon*>(ShownWindow("WinMeasSpecEmisMon"));
        EXPECT_TRUE(opened.chart && opened.monitor) << w->TxtCalibrate->text().toStdString();
        if (opened.chart)
            opened.chart->ChartLoaded(TestChart(ChartFile::ChartType::Reflective, 2, "P"));
        return opened;
    }
    // The button pressed once: the one specimen it gives.
    const Specimen* PressForOneSpecimen()
    {
        Control("button");
        EXPECT_TRUE(RunUntil([&] { return FrontCollection() && FrontCollection()->RowCount() >= 1; }, 5000));
        RunFor(300); // a second window polling would file the press again
        EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
        if (!FrontCollection() || FrontCollection()->RowCount() != 1) {
            ADD_FAILURE() << "not one specimen";
            return nullptr;
        }
        return FrontCollection()->Collection().RowSpecimen(0);
    }
    // A reading within 0 to 1 (the simulator's level 0.5 times its curve), not an emission in thousands.
    static void ExpectWithinZeroAndOne(const Specimen& s)
    {
        for (int i = 0; i < s.NumData; ++i)
            ASSERT_LE(s.DataOriginal[static_cast<std::size_t>(i)], 1.0) << i;
        EXPECT_GT(s.DataOriginal[20], 0.1);
    }

    SerialSimProcess sim;
    std::string device; // the simulator's pseudo-terminal
    std::unique_ptr<ModalPtyPlatform> pty;
    std::unique_ptr<TestApplication> application;
};

TEST_F(WinInstrumentPty, ColorEyeCalibratesWhiteThenBlackAndClosingEndsIt)
{
    WinInstrument* w = Start("coloreye");
    Connect(w, "ColorEye XTH");
    ASSERT_EQ(w->TxtConnect->text(), "Connected to ColorEye SN XTH0001234");
    EXPECT_EQ(w->PopType->currentText(), "Reflective");
    w->BtnCalibrate->click();
    EXPECT_EQ(w->BtnCalibrate->text(), "Black Calibrate");
    EXPECT_FALSE(Shown("WinMeasSpecRefl"));
    w->BtnCalibrate->click();
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(Colour(w->TxtCalibrate), QColor(0, 160, 0));
    EXPECT_TRUE(application->InstrumentConnected);
    EXPECT_EQ(application->InstrumentIlluminant, "Xenon");
    EXPECT_EQ(application->InstrumentGeometry, "Sphere-SCI");
    EXPECT_TRUE(Shown("WinMeasSpecRefl"));

    w->close();
    EXPECT_FALSE(Shown("WinMeasSpecRefl"));
    EXPECT_FALSE(ColorEyeXTH::SerConXTH->IsOpen());
    EXPECT_FALSE(application->InstrumentConnected);
    EXPECT_TRUE(pty->Messages.empty());
}

TEST_F(WinInstrumentPty, PhotoResearchCalibratesOnTheWhiteTileAndConnectsAgainAfterDisconnecting)
{
    WinInstrument* w = Start("photoresearch");
    Connect(w, "Photo Research");
    ASSERT_EQ(application->InstrumentName, "PR-655");
    w->PopType->setCurrentText("Reflective");
    ASSERT_EQ(pty->Messages.size(), 1u); // no white reference loaded
    w->BtnCalibrate->click();
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_TRUE(Shown("WinMeasSpecRefl"));

    w->BtnConnect->click(); // Disconnect
    EXPECT_FALSE(Shown("WinMeasSpecRefl"));
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    EXPECT_FALSE(PRxxx::SerConPR->IsOpen());
    Connect(w, "Photo Research");
    EXPECT_EQ(w->TxtConnect->text(), "Connected to PR-655");
}

TEST_F(WinInstrumentPty, PhotoResearchWithALightAccessoryGoesOnWithNext)
{
    WinInstrument* w = Start("photoresearch");
    Control("accessory CR-70");
    Connect(w, "Photo Research");
    ASSERT_EQ(w->PopType->currentText(), "Emissive-Light");
    EXPECT_EQ(w->BtnCalibrate->text(), "Next");
    // The light type needs no calibration: selecting it went straight on,
    // and "Next" does so again.
    EXPECT_TRUE(Shown("WinMeasSpecEmis"));
    EXPECT_EQ(application->SpectrumType, 0);
    w->BtnCalibrate->click();
    EXPECT_TRUE(w->FinishCalibrationLast);
    EXPECT_TRUE(Shown("WinMeasSpecEmis"));
    EXPECT_TRUE(pty->Messages.empty());
}

TEST_F(WinInstrumentPty, SpectrolinoTransmissiveTakesTwoClicks)
{
    WinInstrument* w = Start("spectrolino");
    Connect(w, "Spectrolino");
    ASSERT_EQ(w->TxtConnect->text(), "Connected to Spectrolino SN 123456");
    w->PopType->setCurrentText("Transmissive");
    w->BtnCalibrate->click();
    ASSERT_EQ(w->BtnCalibrate->text(), "Calibrate Trans.") << w->TxtCalibrate->text().toStdString();
    EXPECT_FALSE(Shown("WinMeasSpecTrans"));
    w->BtnCalibrate->click();
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_FALSE(w->BtnCalibrate->isEnabled());
    EXPECT_TRUE(Shown("WinMeasSpecTrans"));
}

TEST_F(WinInstrumentPty, AnInstrumentThatStopsAnsweringFailsWithinItsLimit)
{
    WinInstrument* w = Start("coloreye");
    Connect(w, "ColorEye XTH");
    ASSERT_EQ(w->BtnCalibrate->text(), "White Calibrate");
    Control("misbehave never");
    const int64_t waitedBefore = pty->TicksWaited;
    w->BtnCalibrate->click();
    // The reply's limit, and a little for the waits around it.
    EXPECT_LE(pty->TicksWaited - waitedBefore, ColorEyeXTH::kReplyLimit + 60) << "ticks waited";
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    ASSERT_EQ(pty->Messages.size(), 1u);
    EXPECT_EQ(pty->MessageTexts()[0].rfind("The ColorEye XTH did not answer", 0), 0u) << pty->MessageTexts()[0];
    EXPECT_TRUE(w->BtnCalibrate->isEnabled());
    EXPECT_FALSE(application->InstrumentConnected);
}

// Pulled out in the middle of a reading: the reading fails at once as the
// call that waited, with one message saying so.
TEST_F(WinInstrumentPty, APhotoResearchUnpluggedMidReadingIsReportedAtOnce)
{
    WinInstrument* w = Start("photoresearch");
    Control("accessory CR-70");
    Connect(w, "Photo Research");
    auto* m = qobject_cast<WinMeasSpecEmis*>(ShownWindow("WinMeasSpecEmis"));
    ASSERT_NE(m, nullptr);
    Control("misbehave never");
    std::atomic<qint64> unpluggedAt{0};
    std::thread unplug = UnplugAfterTheNextCommand(unpluggedAt);
    m->BtnMeasure->click();
    unplug.join();
    EXPECT_GT(pty->Writes, 0);
    EXPECT_EQ(m->cursample, 1); // nothing counted; the window goes with the disconnection
    ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, "Photo Research instrument");
}

// Closing the light window ends the Photo Research's remote mode and lets
// go of its port: the connection window then shows it disconnected, and
// connecting again opens a light window that measures.
TEST_F(WinInstrumentPty, APhotoResearchWhoseLightWindowClosedIsShownDisconnectedAndConnectsAgain)
{
    WinInstrument* w = Start("photoresearch");
    Control("accessory CR-70");
    Connect(w, "Photo Research");
    ASSERT_NE(ShownWindow("WinMeasSpecEmis"), nullptr);
    ShownWindow("WinMeasSpecEmis")->close();
    EXPECT_TRUE(RunUntil([&] { return AtConnect(w) && !PRxxx::SerConPR->IsOpen(); }, kGenerousMs));
    ExpectDisconnected(w);
    EXPECT_FALSE(PRxxx::SerConPR->IsOpen());

    Connect(w, "Photo Research");
    auto* m = qobject_cast<WinMeasSpecEmis*>(ShownWindow("WinMeasSpecEmis"));
    ASSERT_NE(m, nullptr);
    m->FldNMeasure->setText("2");
    m->BtnMeasure->click();
    EXPECT_EQ(m->cursample, 2);
    EXPECT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
}

// Pulled out between the readings of a polled series: one message, however
// long it stays up, and the polling ends.
TEST_F(WinInstrumentPty, ASpectrolinoUnpluggedMidSeriesGivesOneMessageAndStopsPolling)
{
    WinInstrument* w = Start("spectrolino");
    Connect(w, "Spectrolino");
    w->PopType->setCurrentText("Reflective");
    w->BtnCalibrate->click();
    auto* m = qobject_cast<WinMeasSpecRefl*>(ShownWindow("WinMeasSpecRefl"));
    ASSERT_NE(m, nullptr);
    m->FldNMeasure->setText("3");
    m->BtnStartStop->click();
    Control("button");
    ASSERT_TRUE(RunUntil([&] { return m->cursample == 2; }, 5000));
    pty->readingMs = 1500; // many ticks while the message is up
    const qint64 unpluggedAt = pty->clock.elapsed();
    Unplug();
    ASSERT_TRUE(RunUntil([&] { return !pty->Messages.empty(); }, 5000));
    ASSERT_TRUE(RunUntil([&] { return AtConnect(w); }, 5000));
    ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, "Spectrolino");
}

TEST_F(WinInstrumentPty, AColorEyeUnpluggedWhileMeasuringGivesOneMessageAndStopsPolling)
{
    WinInstrument* w = Start("coloreye");
    Connect(w, "ColorEye XTH");
    w->BtnCalibrate->click();
    w->BtnCalibrate->click();
    auto* m = qobject_cast<WinMeasSpecRefl*>(ShownWindow("WinMeasSpecRefl"));
    ASSERT_NE(m, nullptr);
    m->BtnStartStop->click();
    const int polled = pty->Reads;
    ASSERT_TRUE(RunUntil([&] { return pty->Reads >= polled + 3; }, 5000));  // measuring is under way
    pty->readingMs = 1500;
    const qint64 unpluggedAt = pty->clock.elapsed();
    Unplug();
    ASSERT_TRUE(RunUntil([&] { return !pty->Messages.empty(); }, 5000));
    ASSERT_TRUE(RunUntil([&] { return AtConnect(w); }, 5000));
    ExpectOneMessageThenTheWindowAtConnect(w, unpluggedAt, "ColorEye XTH");
}

TEST_F(WinInstrumentPty, APhotoResearchUnpluggedWhileIdleIsSaidOnceWithNobodyAsking)
{
    UnplugWhileIdle("photoresearch", "Photo Research", 1, "Photo Research instrument");
}

TEST_F(WinInstrumentPty, ASpectrolinoUnpluggedWhileIdleIsSaidOnceWithNobodyAsking)
{
    UnplugWhileIdle("spectrolino", "Spectrolino", 1, "Spectrolino");
}

TEST_F(WinInstrumentPty, AColorEyeUnpluggedWhileIdleIsSaidOnceWithNobodyAsking)
{
    UnplugWhileIdle("coloreye", "ColorEye XTH", 2, "ColorEye XTH");
}

// A port gone before Start gives one message, not one for Start and another
// for the first tick.
TEST_F(WinInstrumentPty, StartWithASpectrolinoReflectivePortGoneGivesOneMessage)
{
    StartWithThePortGone("spectrolino", "Spectrolino", "Reflective", 1, "WinMeasSpecRefl", "Spectrolino");
}

TEST_F(WinInstrumentPty, StartWithASpectrolinoTransmissivePortGoneGivesOneMessage)
{
    StartWithThePortGone("spectrolino", "Spectrolino", "Transmissive", 2, "WinMeasSpecTrans", "Spectrolino");
}

TEST_F(WinInstrumentPty, StartWithAColorEyePortGoneGivesOneMessage)
{
    StartWithThePortGone("coloreye", "ColorEye XTH", "Reflective", 2, "WinMeasSpecRefl", "ColorEye XTH");
}

// Calibrated for the monitor after the reflective window opened, the
// instrument is left in its emissive mode: the reflective window puts it back
// into its own before it reads, and files a reflectance as reflective.
TEST_F(WinInstrumentPty, ASpectrolinoReadingInEachOpenWindowAfterATypeChangeIsFiledAsThatWindows)
{
    WinInstrument* w = Start("spectrolino");
    Connect(w, "Spectrolino");
    w->PopType->setCurrentText("Reflective");
    w->BtnCalibrate->click();
    auto* refl = qobject_cast<WinMeasSpecRefl*>(ShownWindow("WinMeasSpecRefl"));
    ASSERT_NE(refl, nullptr) << w->TxtCalibrate->text().toStdString();
    w->PopType->setCurrentText("Emissive-Monitor");
    w->BtnCalibrate->click();
    auto* mon = qobject_cast<WinMeasSpecEmisMon*>(ShownWindow("WinMeasSpecEmisMon"));
    ASSERT_NE(mon, nullptr) << w->TxtCalibrate->text().toStdString();
    ASSERT_TRUE(refl->isVisible());

    auto readIn = [&](MeasureWindow* m, int64_t rows) {
        m->BtnStartStop->click();
        Control("button");
        EXPECT_TRUE(RunUntil([&] { return FrontCollection() && FrontCollection()->RowCount() == rows; }, 5000));
        m->BtnStartStop->click();
    };
    readIn(mon, 1);
    readIn(refl, 2);
    readIn(mon, 3);
    ASSERT_TRUE(pty->Messages.empty()) << pty->MessageTexts()[0];
    WinCollection* c = FrontCollection();
    ASSERT_EQ(c->RowCount(), 3);
    // The simulator reads level 0.5 times its curve (four decimals); emissive values are a
    // thousand times that, which the monitor window divides again.
    for (int row : {0, 1, 2}) {
        const Specimen& s = *c->Collection().RowSpecimen(row);
        EXPECT_EQ(s.Type, row == 1 ? 3 : 1) << row;
        for (int i = 0; i < s.NumData; ++i)
            ASSERT_LE(s.DataOriginal[static_cast<std::size_t>(i)], 1.0) << row << " at " << i;
        EXPECT_GT(s.DataOriginal[20], 0.1) << row;
    }
    EXPECT_NEAR(c->Collection().RowSpecimen(1)->DataOriginal[20], c->Collection().RowSpecimen(0)->DataOriginal[20], 1e-4);
}

// The monitor calibration left the instrument emissive: the chart window's
// Start puts it back into the reflective mode, so its patch is a reflectance.
TEST_F(WinInstrumentPty, ASpectrolinoChartReadingAfterAMonitorCalibrationIsAReflectance)
{
    const ChartAndMonitor w = SpectrolinoChartThenMonitor();
    ASSERT_TRUE(w.chart && w.monitor);
    w.chart->BtnStartStop->click();
    const Specimen* s = PressForOneSpecimen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Id1, "P1");
    EXPECT_EQ(s->Type, 3);
    ExpectWithinZeroAndOne(*s);
}

// Start in the monitor window stops the started chart window, its patch
// under way dropped: the press is the monitor's, in its mode and type,
// whichever window would have polled first.
TEST_F(WinInstrumentPty, StartInTheMonitorWindowStopsTheChartWindowAndFilesThePress)
{
    const ChartAndMonitor w = SpectrolinoChartThenMonitor();
    ASSERT_TRUE(w.chart && w.monitor);
    w.chart->FldNMeasure->setText("2");
    w.chart->BtnStartStop->click();
    Control("button");
    ASSERT_TRUE(RunUntil([&] { return w.chart->cursample == 2; }, 5000));

    w.monitor->BtnStartStop->click();
    EXPECT_EQ(w.monitor->BtnStartStop->text(), "Stop");
    EXPECT_EQ(w.chart->BtnStartStop->text(), "Start");
    EXPECT_FALSE(w.chart->Timer1->isActive());
    EXPECT_EQ(w.chart->cursample, 1);
    EXPECT_TRUE(w.chart->FldNMeasure->isEnabled());
    const Specimen* s = PressForOneSpecimen();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->Type, 1);
    ExpectWithinZeroAndOne(*s); // the monitor window divides the emission by 1000
    EXPECT_EQ(w.chart->cursample, 1);
}

TEST_F(WinInstrumentPty, CalibratingASpectrolinoWithItsPortGoneEndsTheConnection)
{
    CalibrateWithThePortGone("spectrolino", "Spectrolino", "Reflective", "Spectrolino");
}

TEST_F(WinInstrumentPty, CalibratingAColorEyeWithItsPortGoneEndsTheConnection)
{
    CalibrateWithThePortGone("coloreye", "ColorEye XTH", "", "ColorEye XTH");
}

TEST_F(WinInstrumentPty, CalibratingAPhotoResearchWithItsPortGoneEndsTheConnection)
{
    CalibrateWithThePortGone("photoresearch", "Photo Research", "Transmissive", "Photo Research instrument");
}

TEST_F(WinInstrumentPty, ASpectrolinoPortGoneWhileConnectingEndsInTheWindowAtConnect)
{
    ConnectWhileThePortGoes("spectrolino", "Spectrolino");
}

TEST_F(WinInstrumentPty, AColorEyePortGoneWhileConnectingEndsInTheWindowAtConnect)
{
    ConnectWhileThePortGoes("coloreye", "ColorEye XTH");
}

TEST_F(WinInstrumentPty, APhotoResearchPortGoneWhileConnectingEndsInTheWindowAtConnect)
{
    ConnectWhileThePortGoes("photoresearch", "Photo Research");
}

// The port a ColorEye XTH was connected on is not offered to the next
// instrument; connecting one on it anyway fails at once, and the window is
// as a disconnection leaves it, with nothing of the ColorEye on show.
TEST_F(WinInstrumentPty, ThePortOfTheLastInstrumentIsNotPickedForTheNext)
{
    WinInstrument* w = Start("coloreye");
    Connect(w, "ColorEye XTH");
    ASSERT_EQ(w->BtnConnect->text(), "Disconnect");
    w->BtnConnect->click();
    for (const char* next : {"Spectrolino", "Photo Research"}) {
        SCOPED_TRACE(next);
        w->PopInstrument->setCurrentText(next);
        EXPECT_EQ(w->PopPort->currentIndex(), -1);
        EXPECT_FALSE(w->BtnConnect->isEnabled());
    }

    Connect(w, "Photo Research"); // returns after the connection's own short waits; a hang meets the test's timeout
    ASSERT_EQ(pty->MessageTexts(), std::vector<std::string>{"Unable to connect to the Photo Research instrument."});
    ExpectDisconnected(w);
    EXPECT_EQ(DescriptorsOn(device), 0); // the port let go for the next instrument
}

} // namespace
