// What follows a calibration (settings, mode, condition, prompt, the
// measuring window), closing the connection window and remembering its place.
#include "SerialSim.h"
#include "WinInstrumentFixture.h"
#include "instruments/ColorEyeXTH.h"
#include "measure/WinMeasSpecRefl.h"
#include "measure/WinMeasSpecTrans.h"

#include <QCoreApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// Checks what the connection window leaves behind once a calibration ends: the running settings in
// application, the measuring window that opens and its place, and the prompt or instrument call
// that goes with it. Tests choose an instrument and a type, set MeasSpecSelected or
// MeasChartSelected, and then call FinishCalibration directly or reach it through BtnCalibrate.
// Closing the connection window is the other half: connections end and the choices are cleared.
// Simulated libraries and ports stand behind the window, and their call logs and state show what
// reached the instrument.
class WinInstrumentFinish : public WinInstrumentTest {
protected:
    void TearDown() override
    {
        // The measuring windows go first here, while the connection window is still there; the
        // base TearDown closes them after it. application must still exist at this point, and the
        // base resets it.
        for (QWidget* window : AllApplicationWindows())
            if (window->objectName().startsWith("WinMeas"))
                window->close();
        WinInstrumentTest::TearDown();
    }
    static QWidget* Shown(const char* className) { return ShownWindow(className); }
    static int ShownMeasuringWindows()
    {
        int n = 0;
        // The bool adds 0 or 1. A window that was closed but not destroyed is still listed, so
        // visibility is what counts.
        for (QWidget* window : AllApplicationWindows())
            n += window->objectName().startsWith("WinMeas") && window->isVisible();
        return n;
    }
    WinInstrument* ChooseI1(const char* type, int devices = 1)
    {
        // The sixth character tells the libraries apart: '3' in "i1Pro3(LA)", the terminating null
        // in "i1Pro". A type shorter than five characters would be read past its end. The devices
        // are attached before Instance(), because SetUp leaves none.
        SetDevices(type[5] == '3' ? i1Pro3 : i1, devices, type);
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentIndex(0);
        return w;
    }
};

TEST_F(WinInstrumentFinish, FalseChangesNothing)
{
    WinInstrument* w = ChooseI1("i1Pro");
    w->PopType->setCurrentText("Reflective");
    application->MeasSpecSelected = true;
    // A marker no calibration would write, so finding it afterwards shows the setting was left
    // alone.
    application->InstrumentIlluminant = "before";
    w->FinishCalibration(false);
    EXPECT_FALSE(application->InstrumentConnected);
    EXPECT_EQ(application->SpecimenType, "");
    EXPECT_EQ(application->InstrumentIlluminant, "before");
    EXPECT_EQ(ShownMeasuringWindows(), 0);
}

TEST_F(WinInstrumentFinish, AReflectiveCalibrationOpensTheSpecimenWindowAtItsPlace)
{
    WinInstrument* w = ChooseI1("i1Pro");
    application->i1Revision = "E";
    w->PopType->setCurrentText("Reflective");
    w->CmbIlluminant->setCurrentText("M1 (D50)");
    application->MeasSpecSelected = true;
    application->MeasChartSelected = true; // specimens win
    application->WMeasSpecReflLeft = 230;
    application->WMeasSpecReflTop = 140;
    w->FinishCalibration(true);
    EXPECT_TRUE(application->InstrumentConnected);
    EXPECT_EQ(application->SpecimenType, "Reflective");
    EXPECT_EQ(application->InstrumentIlluminant, "D50");
    EXPECT_EQ(application->InstrumentFilter, "None");
    EXPECT_EQ(application->InstrumentAperture, "4 mm");
    EXPECT_EQ(application->InstrumentGeometry, "45:0");
    QWidget* refl = Shown("WinMeasSpecRefl");
    ASSERT_NE(refl, nullptr);
    EXPECT_EQ(ShownMeasuringWindows(), 1);
    EXPECT_EQ(refl->pos(), QPoint(230, 140));
    // The connection window stays as it was.
    EXPECT_FALSE(w->GrpCalibration->isHidden());

    // An open window is not made again: it moves to its place and comes forward.
    refl->move(10, 10);
    // Set after the move, so nothing stored by moving can replace it. 260,150 differs from both
    // 230,140 and 10,10, so the place checked below can come only from this second call.
    application->WMeasSpecReflLeft = 260;
    application->WMeasSpecReflTop = 150;
    w->FinishCalibration(true);
    // The same pointer shows that the window was reused and not replaced by a second one.
    EXPECT_EQ(Shown("WinMeasSpecRefl"), refl);
    EXPECT_EQ(refl->pos(), QPoint(260, 150));
}

TEST_F(WinInstrumentFinish, LightForAChartPromptsForTheFilterAndOpensNothing)
{
    WinInstrument* w = ChooseI1("i1Pro");
    w->PopType->setCurrentText("Emissive-Light");
    application->MeasChartSelected = true;
    // Cleared once the type is chosen, so the exact comparison below holds FinishCalibration to
    // one message of its own.
    rec.Messages.clear();
    w->FinishCalibration(true);
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Attach the ambient filter to the i1Pro"});
    EXPECT_TRUE(application->InstrumentConnected);
    EXPECT_EQ(application->InstrumentIlluminant, "A"); // an i1Pro of another revision
    EXPECT_EQ(ShownMeasuringWindows(), 0);
}

TEST_F(WinInstrumentFinish, AnI1Pro3GetsItsModeAndTheConditionChosenEarlier)
{
    WinInstrument* w = ChooseI1("i1Pro3(LA)");
    w->PopType->setCurrentText("Reflective");
    w->CmbIlluminant->setCurrentText("M3 (Polarized)");
    // The condition was picked under Reflective; changing the type afterwards must not lose it, as
    // M3 and Polarizer are expected below.
    w->PopType->setCurrentText("Emissive-Monitor");
    application->MeasSpecSelected = true;
    // Choosing the instrument and types may have logged calls; from here the log holds what
    // FinishCalibration sends, which must be a single call.
    i1Pro3.ClearLog();
    w->FinishCalibration(true);
    const auto calls = i1Pro3.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_NE(calls[0].find("MeasurementMode,EmissionSpot"), std::string::npos) << calls[0];
    EXPECT_EQ(application->InstrumentIlluminant, "M3");
    EXPECT_EQ(application->InstrumentFilter, "Polarizer");
    EXPECT_NE(Shown("WinMeasSpecEmisMon"), nullptr);
}

TEST_F(WinInstrumentFinish, AnI1Pro3RefusingItsModeIsNotConnected)
{
    WinInstrument* w = ChooseI1("i1Pro3(SA)");
    w->PopType->setCurrentText("Reflective");
    application->MeasSpecSelected = true;
    // Armed after the choices are made, so that the refusal meets the mode set by
    // FinishCalibration.
    i1Pro3.Fail("I1PRO3_SetOption", 1, 15);
    w->FinishCalibration(true);
    EXPECT_FALSE(application->InstrumentConnected);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed setting the measurement mode.");
    EXPECT_EQ(ShownMeasuringWindows(), 0);
}

TEST_F(WinInstrumentFinish, ClosingEndsMeasuringAndTheSerialConnection)
{
    // Attached before Connect is clicked, since the simulator goes to the next port handed out.
    // The fixture owns it, so it outlives the window.
    NewSim(InstrumentSimulator::Kind::ColorEyeXTH);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("ColorEye XTH");
    w->PopPort->setCurrentIndex(0);
    w->BtnConnect->click();
    application->MeasSpecSelected = true;
    w->FinishCalibration(true);
    ASSERT_NE(Shown("WinMeasSpecRefl"), nullptr);
    WinMeasSpecTrans::Instance()->show(); // left open by the transmissive road
    ASSERT_TRUE(ColorEyeXTH::SerConXTH->IsOpen());

    // w must not be used after this, as closing may delete it. The port object stays until
    // TearDown, so it can still be asked whether it is open.
    CloseWindow();
    EXPECT_EQ(ShownMeasuringWindows(), 0);
    EXPECT_FALSE(ColorEyeXTH::SerConXTH->IsOpen());
    EXPECT_FALSE(application->InstrumentConnected);
    EXPECT_FALSE(application->MeasSpecSelected);
    EXPECT_FALSE(application->MeasChartSelected);
}

TEST_F(WinInstrumentFinish, ClosingEndsAMyiroConnectionAndWithoutOneClosesNoWindow)
{
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("MYIRO-1");
    w->PopType->setCurrentText("Reflective");
    application->MeasChartSelected = true;
    w->FinishCalibration(true);
    ASSERT_NE(Shown("WinMeasChartRefl"), nullptr);
    // Emptied so that a disconnect found below comes from closing the window.
    myiro.ClearLog();
    CloseWindow();
    EXPECT_EQ(ShownMeasuringWindows(), 0);
    const auto calls = myiro.Calls();
    EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.rfind("FDX_Disconnect", 0) == 0; }));

    // Not connected: no measuring window is closed, the choices are still cleared.
    WinMeasSpecTrans::Instance()->show();
    application->MeasSpecSelected = true;
    // CloseWindow acts on an existing window only, so a fresh one, never connected, is made to be
    // closed.
    WinInstrument::Instance();
    CloseWindow();
    EXPECT_NE(Shown("WinMeasSpecTrans"), nullptr);
    EXPECT_FALSE(application->MeasSpecSelected);
}

// The user's road: choose, pick the type, click Calibrate.
TEST_F(WinInstrumentFinish, AnI1ProCalibratedOnTheWhiteTileOpensTheReflectiveWindow)
{
    WinInstrument* w = ChooseI1("i1Pro");
    w->PopType->setCurrentText("Reflective");
    application->MeasSpecSelected = true;
    application->WMeasSpecReflLeft = 200;
    application->WMeasSpecReflTop = 90;
    i1.Target(kWhiteTile);
    w->BtnCalibrate->click();
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(w->TxtCalibrate->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    EXPECT_TRUE(w->TxtCalibrate->font().bold());
    QWidget* refl = Shown("WinMeasSpecRefl");
    ASSERT_NE(refl, nullptr);
    EXPECT_EQ(refl->pos(), QPoint(200, 90));
    EXPECT_TRUE(application->InstrumentConnected);
}

TEST_F(WinInstrumentFinish, AnI1Pro3TransmissiveOpensItsWindowOnlyAfterTheLightBox)
{
    WinInstrument* w = ChooseI1("i1Pro3(LA)");
    w->PopType->setCurrentText("Transmissive");
    application->MeasSpecSelected = true;
    // The light box is not yet the target, so this click must leave the instrument unconnected;
    // the second click, on the light box, completes it.
    w->BtnCalibrate->click();
    EXPECT_EQ(Shown("WinMeasSpecTrans"), nullptr);
    EXPECT_FALSE(application->InstrumentConnected);
    i1Pro3.Target(kLightBox);
    w->BtnCalibrate->click();
    EXPECT_NE(Shown("WinMeasSpecTrans"), nullptr);
    EXPECT_EQ(application->SpecimenType, "Transmissive");
}

// Presses the FD-7's button a while into the calibration's wait.
class PressingPlatform : public RecordingPlatform {
public:
    std::function<void()> Press;
    // A point on the platform's clock, compared with Now, not a length of time.
    int64_t PressAt = 0;
    void WaitTicks(int64_t ticks) override
    {
        RecordingPlatform::WaitTicks(ticks);
        // Checked after the base wait, so the press comes at the end of the first wait that
        // reaches PressAt: with PressAt 300, a wait ending at 310 presses at 310. Clearing Press
        // makes it happen once; Press must not wait itself, as it is still set while it runs.
        if (Press && Now >= PressAt) {
            Press();
            Press = nullptr;
        }
    }
};

TEST_F(WinInstrumentFinish, TheFD7CalibratesWhenItsButtonIsPressedDuringTheWait)
{
    PressingPlatform pressing;
    pressing.UseDynamicLoader = true;
    setPlatform(&pressing);
    SimLibrary fd7{"libfxAPI.so"};
    fd7.Reset();
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("FD-7");
    w->BtnConnect->click();
    w->PopType->setCurrentText("Emissive-Light");
    application->MeasSpecSelected = true;
    // 300 ticks from now, taken just before the click so that time spent connecting does not
    // count.
    pressing.PressAt = pressing.Now + 5 * 60;
    pressing.Press = [&] { fd7.Control<void (*)(int)>("Sim_PressButton")(1); };
    w->BtnCalibrate->click();
    EXPECT_GE(pressing.Now, pressing.PressAt);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_FALSE(w->BtnCalibrate->isEnabled());
    // Messages go to this platform while it is set, so rec would not show them.
    EXPECT_EQ(pressing.MessageTexts(), std::vector<std::string>{"Attach the ambient filter to the FD-7"});
    EXPECT_NE(Shown("WinMeasSpecEmis"), nullptr);
    // Closing the connection window ends the FD-7's connection and its window.
    CloseWindow();
    EXPECT_EQ(fd7.Control<int (*)()>("Sim_IsOpen")(), 0);
    EXPECT_EQ(Shown("WinMeasSpecEmis"), nullptr);
    // pressing ends with this test, while TearDown still needs a platform. The checks above are
    // EXPECTs, which do not return early and skip this.
    setPlatform(&rec);
}

TEST_F(WinInstrumentFinish, MovingRemembersTheLastPlace)
{
    WinInstrument* w = WinInstrument::Instance();
    w->show();
    w->move(120, 80);
    // A second move to another place shows that the last one wins; processEvents then delivers
    // events still queued.
    w->move(321, 123);
    QCoreApplication::processEvents();
    EXPECT_EQ(application->WInstrumentLeft, 321);
    EXPECT_EQ(application->WInstrumentTop, 123);
}

} // namespace
