// The Calibrate button of the connection window: each instrument's flow
// against the simulated libraries and serial instruments, what a click leaves
// (caption, button, prompt, the flag handed on) and each failure text.
#include "SerialSim.h"
#include "WinInstrumentFixture.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/FD7Module.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace {

// Drives the handler of the Calibrate button against simulated instruments and checks what each
// click leaves behind. A test connects a serial instrument, picks a device row or chooses a
// library instrument by name; Click then runs the handler and returns a snapshot that ExpectAfter
// compares. Simulators are told to fail or are moved to another target between clicks, so one test
// often walks a failure, a retry and a success in the same window. The order of clicks inside a
// test therefore matters: caption, enabled state and prompt carry over from one click to the next.
const QColor kBlack(0, 0, 0), kGreen(0, 160, 0), kRed(224, 0, 0);

class WinInstrumentCalibrate : public WinInstrumentTest {
protected:
    // Callers run SetDevices first: device rows come before the fixed names, so row 0 is a
    // simulated device only when one is present.
    WinInstrument* ChooseRow(int row)
    {
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentIndex(row);
        return w;
    }
    // The port is chosen before the press because Connect without a port only shows a message.
    // Nothing here checks that the connection succeeded; callers see it from the caption or the
    // first click.
    WinInstrument* ConnectSerial(const char* instrument)
    {
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(0);
        w->BtnConnect->click();
        return w;
    }
    // The state a click leaves.
    struct After {
        QString caption;
        bool enabled;
        bool flag;
    };
    // Calls the handler directly instead of click(), which Qt ignores on a disabled button. Tests
    // depend on this: SpectrolinoTransitions clicks again right after a click that left the button
    // disabled.
    static After Click(WinInstrument* w)
    {
        // The counter runs on through a window's life, so a click is measured by the difference,
        // not by the total.
        const int calls = w->FinishCalibrationCalls;
        w->BtnCalibrate_Action();
        EXPECT_EQ(w->FinishCalibrationCalls, calls + 1); // exactly once per click
        // The last flag belongs to this click only because the count above rose by one; otherwise
        // it could be left from an earlier click.
        return {w->BtnCalibrate->text(), w->BtnCalibrate->isEnabled(), w->FinishCalibrationLast};
    }
    static QColor Colour(const QLabel* label) { return label->palette().color(QPalette::WindowText); }
    static void ExpectAfter(const After& got, const char* caption, bool enabled, bool flag)
    {
        // EXPECT rather than ASSERT, so one run reports caption, enabled state and flag together
        // when several are wrong.
        EXPECT_EQ(got.caption, caption);
        EXPECT_EQ(got.enabled, enabled);
        EXPECT_EQ(got.flag, flag);
    }
};

TEST_F(WinInstrumentCalibrate, MyiroCalibratesThroughItsDriverObject)
{
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("MYIRO-1");
    w->PopType->setCurrentText("Emissive-Light");
    // The driver object decides the flow, whatever the name says.
    application->InstrumentName = "i1Pro";
    // Connecting has already filled the log; cleared here, its first entry is the first call the
    // calibration makes.
    myiro.ClearLog();
    ExpectAfter(Click(w), "Calibrate", true, true);
    EXPECT_EQ(myiro.Calls().front(), "FDX_SetCalibration(1)");
    // Only the text changes: no success colours.
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(Colour(w->TxtCalibrate), kBlack);
    EXPECT_TRUE(application->InstrumentConnected);

    // The number after the function name picks which call fails, counted from here, and the last
    // one is the code it returns. Here the next FDX_Calibration fails with 5.
    myiro.Fail("FDX_Calibration", 1, 5);
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    EXPECT_EQ(Colour(w->TxtCalibrate), kRed);
    EXPECT_TRUE(w->TxtCalibrate->font().bold());
}

TEST_F(WinInstrumentCalibrate, EXactCalibratesOnTheWhiteTileAndAFailureIsShown)
{
    SimLibrary exact{"libeXact.so"};
    exact.Reset();
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("eXact");
    // Read from the window instead of written out, since the point is that a successful eXact
    // calibration leaves the prompt as it was. Only the flag tells success.
    const QString prompt = w->TxtCalibrate->text();
    ExpectAfter(Click(w), "Calibrate", true, true);
    EXPECT_EQ(w->TxtCalibrate->text(), prompt);

    // With nothing under the instrument the calibration itself fails, so no library function has
    // to be told to fail.
    exact.Target(kNothing);
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    EXPECT_EQ(Colour(w->TxtCalibrate), kRed);
}

// Each test starts with the FD-7 connected. The simulator is reset before the window is used, so
// the connection meets its default state, and the ASSERT in SetUp keeps a test body from running
// on an unconnected window.
class WinInstrumentFD7 : public WinInstrumentCalibrate {
protected:
    void SetUp() override
    {
        WinInstrumentCalibrate::SetUp();
        fd7.Reset();
        w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText("FD-7");
        w->BtnConnect->click();
        ASSERT_EQ(w->BtnConnect->text(), "Disconnect");
    }
    // Must come before Click, which returns only when the handler has finished waiting for the
    // button; there is no later moment at which the test could press it.
    void Press() const { fd7.Control<void (*)(int)>("Sim_PressButton")(1); }
    SimLibrary fd7{"libfxAPI.so"};
    WinInstrument* w = nullptr;
};

// Reflective sets its measurement condition before the button is asked for, while Emissive-Light
// has none and starts with the button. Both end by setting the measurement mode, so the table
// expects four calls and three.
TEST_F(WinInstrumentFD7, CalibratesByTypeOnceItsButtonIsPressed)
{
    struct Case {
        const char* type;
        int condition; // row of CmbIlluminant, -1 for none
        std::vector<std::string> calls;
    } cases[] = {
        {"Reflective", 2,
         {"DISetProperty(dev,4,160)", "DIGetButtonStatus(dev)", "DIDoCalibration(dev,37)", "DISetProperty(dev,0,0)"}},
        {"Emissive-Light", -1, {"DIGetButtonStatus(dev)", "DIDoCalibration(dev,7)", "DISetProperty(dev,0,3)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        w->PopType->setCurrentText(c.type);
        if (c.condition >= 0)
            w->CmbIlluminant->setCurrentIndex(c.condition);
        // The Reflective case ends with the button disabled, so in the second round this also
        // shows that choosing a type enables it again.
        ASSERT_TRUE(w->BtnCalibrate->isEnabled());
        Press();
        // Cleared after the press so that the log holds only the handler's calls; the whole list
        // is compared, order included.
        fd7.ClearLog();
        // A successful FD-7 calibration hands on true and yet leaves the button disabled.
        ExpectAfter(Click(w), "Calibrate", false, true);
        EXPECT_EQ(fd7.Calls(), c.calls);
        EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
        EXPECT_EQ(Colour(w->TxtCalibrate), kGreen);
    }
}

TEST_F(WinInstrumentFD7, EveryFailureEndsWithItsTextAndTheButtonDisabled)
{
    // A Reflective run calls DISetProperty twice, first for the condition and, after
    // DIDoCalibration, for the mode. Failing call 1 therefore gives the condition text and failing
    // call 2 the mode text. The error codes have the top bit set and must be shown as unsigned:
    // 0x80000005 is 2147483648 + 5 = 2147483653, where a signed 32-bit value would print as
    // -2147483643.
    struct Case {
        std::function<void()> arrange;
        const char* text;
    } cases[] = {
        {[&] { fd7.Fail("DISetProperty", 1, 3); }, "Unable to set the measurement condition."},
        {[&] { fd7.Fail("DIDoCalibration", 1, 0x80000005ll); }, "Calibration failed with error: 2147483653"},
        {[&] { fd7.Fail("DISetProperty", 2, 3); }, "Calibration failed setting the measurement mode."},
        {[&] { fd7.Fail("DIGetButtonStatus", 1, 0x80000008ll); },
         "The FD-7 did not report its button (error 2147483656). Calibration cancelled."},
    };
    w->PopType->setCurrentText("Reflective");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The previous case left the button disabled; enabled again, the false expected below can
        // only come from this click.
        w->BtnCalibrate->setEnabled(true);
        Press();
        c.arrange();
        ExpectAfter(Click(w), "Calibrate", false, false);
        EXPECT_EQ(w->TxtCalibrate->text(), c.text);
        EXPECT_EQ(Colour(w->TxtCalibrate), kRed);
    }
    EXPECT_FALSE(application->InstrumentConnected);
}

TEST_F(WinInstrumentFD7, AButtonNeverPressedEndsWithinItsLimitAndCalibrateCanBePressedAgain)
{
    w->PopType->setCurrentText("Reflective");
    // The simulation's own clock, in ticks, so the minute's wait is measured without relying on
    // real time.
    const int64_t before = rec.Now;
    // Unlike the FD-7's other failures, a timeout leaves the button enabled, which is what lets
    // the user try again.
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "The FD-7 button was not pressed within a minute. Calibration cancelled.");
    EXPECT_GE(rec.Now - before, FD7Module::kButtonTimeLimit);
    // The limit is noticed at a poll, so the wait may run over by up to one poll interval but not
    // by more.
    EXPECT_LE(rec.Now - before, FD7Module::kButtonTimeLimit + FD7Module::kButtonPollTicks);
    EXPECT_FALSE(application->InstrumentConnected);

    // The second try, with the button pressed this time, calibrates.
    Press();
    ExpectAfter(Click(w), "Calibrate", false, true);
    EXPECT_TRUE(application->InstrumentConnected);
}

TEST_F(WinInstrumentCalibrate, I1ProTransitions)
{
    SetDevices(i1, 1, "i1Pro");
    WinInstrument* w = ChooseRow(0);
    ASSERT_EQ(application->InstrumentName, "i1Pro");
    // Each row gives the type, the caption on the button before the click, what the device stands
    // on, and the state and text expected after. The first Transmissive step succeeds but hands on
    // false, because the light-box step is still to come. A light-box step keeps its caption, so
    // the same row again must calibrate again. "Black Calibrate" is no step of the i1Pro, so the
    // click stops at "Calibrating..." with false.
    struct Case {
        const char* type;
        const char* caption;
        int target;
        After after;
        const char* text;
    } cases[] = {
        {"Reflective", "Calibrate", kWhiteTile, {"Calibrate", true, true}, "Calibrated"},
        {"Emissive-Monitor", "Calibrate", kWhiteTile, {"Calibrate", true, true}, "Calibrated"},
        {"Transmissive", "Calibrate", kWhiteTile, {"Calibrate Trans.", true, false},
         "Place the i1Pro on the light box measurement spot then click Calibrate Trans."},
        {"Transmissive", "Calibrate Trans.", kLightBox, {"Calibrate Trans.", true, true}, "Calibrated"},
        {"Transmissive", "Calibrate Trans.", kLightBox, {"Calibrate Trans.", true, true}, "Calibrated"},
        {"Reflective", "Calibrate", kNothing, {"Calibrate", true, false}, nullptr},
        {"Reflective", "Black Calibrate", kWhiteTile, {"Black Calibrate", true, false}, "Calibrating..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.caption);
        {
            // Keeps the type's change handling from running, so the click starts from the caption
            // the row gives and not from one the choice would set. The block ends with these
            // braces, before the click.
            const QSignalBlocker block(w->PopType);
            w->PopType->setCurrentText(c.type);
        }
        w->BtnCalibrate->setText(c.caption);
        i1.Target(c.target);
        // The pointer from constData() stays valid through the call, because the temporary byte
        // array lives until the end of the full expression.
        ExpectAfter(Click(w), c.after.caption.toUtf8().constData(), c.after.enabled, c.after.flag);
        if (c.text)
            EXPECT_EQ(w->TxtCalibrate->text(), c.text);
        else
            EXPECT_EQ(Colour(w->TxtCalibrate), kRed); // the library's reason, in red
    }
}

TEST_F(WinInstrumentCalibrate, I1ProConditionComesFromTheFilterOrTheChosenCondition)
{
    SetDevices(i1, 1, "i1Pro");
    auto option = i1.Control<void (*)(int, const char*, const char*)>("Sim_SetDeviceOption");
    // The answer is what the device reports for HasUVcutFilter: "0" gives the filter "None" and
    // "1" gives "UV-Cut". A null filter leaves the filter unchecked, and a null mode means that no
    // call may set the measurement mode.
    struct Case {
        const char* revision;
        const char* answer;
        const char* filter;
        const char* mode;
    } cases[] = {
        {"D", "0", "None", "MeasurementMode,ReflectanceSpot"},
        {"D", "1", "UV-Cut", "MeasurementMode,ReflectanceSpotUVcut"},
        {"D", "7", nullptr, nullptr}, // neither: the condition is empty, the mode left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        option(0, "HasUVcutFilter", c.answer);
        WinInstrument* w = ChooseRow(0);
        application->i1Revision = c.revision;
        w->PopType->setCurrentText("Reflective");
        // Choosing the device and the type may call the library too; only calls made by the click
        // should count.
        i1.ClearLog();
        Click(w);
        if (c.filter) {
            EXPECT_EQ(application->InstrumentFilter, c.filter);
        }
        const auto calls = i1.Calls();
        // Both words must be in the same call, so reading the mode or setting a different option
        // does not count.
        const bool setMode = std::any_of(calls.begin(), calls.end(), [](const std::string& s) {
            return s.find("SetOption") != std::string::npos && s.find("MeasurementMode") != std::string::npos;
        });
        EXPECT_EQ(setMode, c.mode != nullptr);
        // The next case chooses row 0 again, and a combo box already on row 0 signals no change,
        // so without a new window the device would not be chosen anew.
        CloseWindow();
    }
}

TEST_F(WinInstrumentCalibrate, I1Pro3TransmissiveTakesTwoClicksAfterASuccessfulFirstStep)
{
    SetDevices(i1Pro3, 1, "i1Pro3(SA)");
    WinInstrument* w = ChooseRow(0);
    w->PopType->setCurrentText("Transmissive");
    // The first step succeeds and still hands on false: only the light-box step completes a
    // transmissive calibration.
    ExpectAfter(Click(w), "Calibrate Trans.", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the i1Pro3 on the light box measurement spot then click Calibrate Trans.");
    EXPECT_EQ(application->InstrumentFilter, "None");
    // Moves the device as the prompt asks; the second click needs the light box, not the white
    // tile.
    i1Pro3.Target(kLightBox);
    ExpectAfter(Click(w), "Calibrate Trans.", true, true);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
    EXPECT_EQ(Colour(w->TxtCalibrate), kGreen);
    // Calibrated, so the remaining time shows.
    EXPECT_TRUE(w->CalibrationSuccessful);
    // Only the start is compared, since the time that follows depends on the clock.
    EXPECT_TRUE(w->TxtCalExpire->text().startsWith("Expires in "));

    // A failed all-modes calibration ends the click: no light-box step follows.
    w->BtnCalibrate->setText("Calibrate");
    i1Pro3.Target(kNothing);
    // The successful light-box step above left its own calls in the log, and they would be found
    // by the search for "EmissionSpot" below.
    i1Pro3.ClearLog();
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    const auto calls = i1Pro3.Calls();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(),
                             [](const std::string& s) { return s.find("EmissionSpot") != std::string::npos; }));

    // A failed light-box step starts over.
    i1Pro3.Target(kLightBox);
    w->BtnCalibrate->setText("Calibrate Trans.");
    // The target is right this time, so the failure comes from the measurement call alone. The
    // caption then falls back to "Calibrate", which sends the user through the first step again.
    i1Pro3.Fail("I1PRO3_TriggerMeasurement", 1, 13);
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
}

TEST_F(WinInstrumentCalibrate, ColorEyeCalibratesWhiteThenBlack)
{
    InstrumentSimulator& sim = NewSim(InstrumentSimulator::Kind::ColorEyeXTH);
    WinInstrument* w = ConnectSerial("ColorEye XTH");
    ASSERT_EQ(w->BtnCalibrate->text(), "White Calibrate");

    // A failed step keeps its caption, so the next click repeats that step: white fails and is
    // repeated, then black fails and is repeated. Only the successful black step hands on true,
    // and it brings "White Calibrate" back for the next round.
    sim.Misbehave = "error";
    ExpectAfter(Click(w), "White Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "White calibration failed.");
    sim.Misbehave = "none";
    ExpectAfter(Click(w), "Black Calibrate", true, false);
    // Black and plain after the earlier failure display.
    EXPECT_EQ(w->TxtCalibrate->text(),
              "Remove the white tile, point the opening toward a dark area, then click Black Calibrate.");
    EXPECT_EQ(Colour(w->TxtCalibrate), kBlack);
    EXPECT_FALSE(w->TxtCalibrate->font().bold());
    sim.Misbehave = "error";
    ExpectAfter(Click(w), "Black Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Black calibration failed.");
    sim.Misbehave = "none";
    ExpectAfter(Click(w), "White Calibrate", true, true);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");

    // Neither of the ColorEye's two steps has this caption, so the click calibrates nothing and
    // hands on false.
    w->BtnCalibrate->setText("Calibrate");
    ExpectAfter(Click(w), "Calibrate", true, false);
}

TEST_F(WinInstrumentCalibrate, PhotoResearchCalibratesReflectiveAndGoesOnWithNext)
{
    InstrumentSimulator& sim = NewSim(InstrumentSimulator::Kind::PhotoResearch);
    WinInstrument* w = ConnectSerial("Photo Research");
    w->PopType->setCurrentText("Reflective");
    ExpectAfter(Click(w), "Calibrate", true, true);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");

    // An emissive type captions "Next": the click goes on without calibrating.
    w->PopType->setCurrentText("Emissive-Monitor");
    ASSERT_EQ(w->BtnCalibrate->text(), "Next");
    // Comparing with the text before the click shows that "Next" does not even write
    // "Calibrating...".
    const QString prompt = w->TxtCalibrate->text();
    ExpectAfter(Click(w), "Next", true, true);
    EXPECT_EQ(w->TxtCalibrate->text(), prompt);

    // ...while "Calibrate" with an emissive type runs nothing.
    w->BtnCalibrate->setText("Calibrate");
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrating...");

    w->PopType->setCurrentText("Transmissive");
    sim.Misbehave = "never";
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(Colour(w->TxtCalibrate), kRed);
}

// "Next" or "White Calibrate" left on the button by one choice never makes a
// click after another choice skip calibrating or do nothing.
TEST_F(WinInstrumentCalibrate, ACaptionLeftByAnEarlierChoiceNeverSkipsCalibrating)
{
    // Must come before the window is opened, so that row 0 is the i1Pro that each case changes to
    // after disconnecting.
    SetDevices(i1, 1, "i1Pro");
    struct Case {
        InstrumentSimulator::Kind kind;
        const char* instrument;
        const char* type; // or null: the type the connection chose
        const char* caption;
    } cases[] = {
        {InstrumentSimulator::Kind::PhotoResearch, "Photo Research", "Emissive-Monitor", "Next"},
        {InstrumentSimulator::Kind::ColorEyeXTH, "ColorEye XTH", nullptr, "White Calibrate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        NewSim(c.kind);
        WinInstrument* w = ConnectSerial(c.instrument);
        if (c.type)
            w->PopType->setCurrentText(c.type);
        ASSERT_EQ(w->BtnCalibrate->text(), c.caption);
        if (c.type) {
            // The same instrument, now reflective, calibrates.
            w->PopType->setCurrentText("Reflective");
            EXPECT_EQ(w->BtnCalibrate->text(), "Calibrate");
            ExpectAfter(Click(w), "Calibrate", true, true);
            EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
            // The reflective check replaced the caption, so the emissive type is chosen again to
            // put "Next" back before disconnecting.
            w->PopType->setCurrentText(c.type);
            ASSERT_EQ(w->BtnCalibrate->text(), c.caption);
        }

        w->BtnConnect->click(); // disconnect
        w->PopInstrument->setCurrentIndex(0); // the i1Pro
        ASSERT_TRUE(application->InstrumentName == "i1Pro");
        EXPECT_EQ(w->BtnCalibrate->text(), "Calibrate");
        w->PopType->setCurrentText("Reflective");
        i1.Target(kWhiteTile);
        i1.ClearLog();
        ExpectAfter(Click(w), "Calibrate", true, true);
        EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");
        const auto calls = i1.Calls();
        // The text "Calibrated" alone could be left over, so the log must also hold a call that
        // starts with I1_Calibrate; rfind at position 0 is a starts-with test.
        EXPECT_TRUE(std::any_of(calls.begin(), calls.end(),
                                [](const std::string& call) { return call.rfind("I1_Calibrate", 0) == 0; }));
        CloseWindow();
        // The serial connections are static and outlive the window; both are dropped so that the
        // next case opens its own. Resetting the one that was not used does no harm.
        PRxxx::SerConPR.reset();
        ColorEyeXTH::SerConXTH.reset();
    }
}

TEST_F(WinInstrumentCalibrate, SpectrolinoTransitions)
{
    InstrumentSimulator& sim = NewSim(InstrumentSimulator::Kind::Spectrolino);
    WinInstrument* w = ConnectSerial("Spectrolino");
    w->PopType->setCurrentText("Reflective");
    ExpectAfter(Click(w), "Calibrate", false, true);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibrated");

    w->PopType->setCurrentText("Transmissive");
    ExpectAfter(Click(w), "Calibrate Trans.", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(),
              "Place the Spectrolino on the light box measurement spot then click Calibrate Trans.");
    ExpectAfter(Click(w), "Calibrate Trans.", false, true);
    // Stays in force for both clicks that follow: the garbled light-box step sends the caption
    // back to "Calibrate", and the click after it then fails in the first step.
    sim.Misbehave = "garbled";
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    // A failed first step names the step and leaves the button disabled.
    ExpectAfter(Click(w), "Calibrate", false, false);
    EXPECT_EQ(Colour(w->TxtCalibrate), kRed);
    // The exact text is not fixed here, only that a failure replaced the progress text.
    EXPECT_NE(w->TxtCalibrate->text(), "Calibrating...");
}

TEST_F(WinInstrumentCalibrate, TheSpectroScanAndUnknownNamesChangeNothing)
{
    WinInstrument* w = WinInstrument::Instance();
    // No instrument is chosen in this test, so the button and the prompt are put into a known
    // state by hand and the names are written straight into the application.
    w->BtnCalibrate->setEnabled(true);
    w->TxtCalibrate->setText("prompt");
    for (const char* name : {"SpectroScan", "SpectroScan T", "Something"}) {
        application->InstrumentName = name;
        ExpectAfter(Click(w), "Calibrate", true, false);
        EXPECT_EQ(w->TxtCalibrate->text(), "prompt");
    }
}

TEST_F(WinInstrumentCalibrate, AMissingLibraryEndsTheClickAsAFailure)
{
    SetDevices(i1, 1, "i1Pro");
    WinInstrument* w = ChooseRow(0);
    w->PopType->setCurrentText("Reflective");
    rec.Messages.clear();
    // Set only after the device and type were chosen with the library present, so the loss is
    // first met by the click.
    setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
    ExpectAfter(Click(w), "Calibrate", true, false);
    EXPECT_EQ(w->TxtCalibrate->text(), "Calibration failed.");
    ASSERT_EQ(rec.Messages.size(), 1u);
    // Only the beginning is compared; the exact count above shows that a lost library is reported
    // once and not for each call that needs it.
    EXPECT_EQ(rec.Messages[0].Text.rfind("** Error ** The instrument library", 0), 0u);
}

} // namespace
