// The connection window end to end: the serial instruments simulated by
// serialsim on a pseudo-terminal, reached through the application's own
// serial ports and clock (running 20 times faster on both sides), the vendor
// libraries by their simulators. Messages are recorded instead of shown.
#include "app/App.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"
#include "instruments/SerialSimPty.h"
#include "instruments/WinInstrument.h"

#include "WinInstrumentFixture.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

constexpr int kScale = 20;

class WinInstrumentPty : public ::testing::Test {
protected:
    void SetUp() override
    {
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
    }
    // Starts serialsim and the connection window that lists its port.
    WinInstrument* Start(const char* instrument)
    {
        sim.Start(instrument, kScale);
        pty = std::make_unique<PtyPlatform>();
        pty->UseDynamicLoader = true; // the vendor libraries' simulators
        setPlatform(pty.get());
        application = std::make_unique<App>();
        application->MeasSpecSelected = true;
        timer.start();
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
        for (QWidget* window : App::AllWindows())
            if (window->objectName().startsWith("WinMeas"))
                window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        application.reset();
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        ColorEyeXTH::SerConXTH.reset();
        setPlatform(nullptr);
        pty.reset();
        sim.Quit();
        unsetenv("VANTOREL_FRAMEWORKS");
        // Nothing hangs: every road here is a few seconds of the scaled clock.
        EXPECT_LT(timer.elapsed(), 20000);
    }

    SerialSimProcess sim;
    std::unique_ptr<PtyPlatform> pty;
    std::unique_ptr<App> application;
    QElapsedTimer timer;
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
    QElapsedTimer click;
    click.start();
    w->BtnCalibrate->click();
    EXPECT_LE(click.elapsed(), ColorEyeXTH::kReplyLimit * 1000 / 60 / kScale + 2000);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    ASSERT_EQ(pty->Messages.size(), 1u);
    EXPECT_EQ(pty->MessageTexts()[0].rfind("The ColorEye XTH did not answer", 0), 0u) << pty->MessageTexts()[0];
    EXPECT_TRUE(w->BtnCalibrate->isEnabled());
    EXPECT_FALSE(application->InstrumentConnected);
}

} // namespace
