// Connecting the serial instruments with the Connect button, the port guard,
// failed connections and the device cap, through the window.
#include "SerialSim.h"
#include "WinInstrumentFixture.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "instruments/Spectrolino.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// Connects simulated instruments through the window and checks the labels, lists and buttons
// afterwards. Serial instruments and the FD-7 need a press of Connect, while the eXact, the
// MYIRO-1 and the i1 devices connect as soon as they are chosen. Failures come from a simulator
// told to fail, from a VANTOREL_FRAMEWORKS folder that does not exist or from a library installed
// without one of its functions. The serial connections are static and outlive a window, so loops
// close the window and drop the connections they used before the next case.
class WinInstrumentConnect : public WinInstrumentTest {
protected:
    // Chooses the instrument and the first port, then presses Connect.
    WinInstrument* Connect(const char* instrument)
    {
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(0);
        w->BtnConnect->click();
        return w;
    }
};

TEST_F(WinInstrumentConnect, ColorEyeXTHConnectsReflectiveReadyForItsWhiteStep)
{
    // The simulated instrument must be there before Connect is pressed, otherwise nothing answers
    // at the port.
    NewSim(InstrumentSimulator::Kind::ColorEyeXTH);
    WinInstrument* w = Connect("ColorEye XTH");
    EXPECT_EQ(w->TxtConnect->text(), "Connected to ColorEye SN XTH0001234");
    EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(0, 160, 0));
    EXPECT_EQ(application->InstrumentSerialNumber, "XTH0001234");
    EXPECT_EQ(w->LblInstrSerNum->text(), "XTH0001234");
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    EXPECT_FALSE(w->PopInstrument->isEnabled());
    // "Reflective" is selected at once, so the type handling ran.
    EXPECT_EQ(w->PopType->currentText(), "Reflective");
    // 3 is the code that goes with "Reflective"; it is set by the type's change handling, so it
    // shows more than the selected text does.
    EXPECT_EQ(application->SpectrumType, 3);
    EXPECT_EQ(w->BtnCalibrate->text(), "White Calibrate");
    EXPECT_TRUE(w->BtnCalibrate->isEnabled());
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the XTH on the white calibration tile, then click White Calibrate.");
    // Rows gives the whole list, so an extra entry or another order fails as well as a missing
    // one.
    EXPECT_EQ(Rows(w->CmbGeometry), (QStringList{"Sphere-SCI", "Sphere-SCE", "Sphere-SCI+SCE"}));
    EXPECT_EQ(Rows(w->PopAperture), (QStringList{"5 mm", "10 mm"}));
    EXPECT_TRUE(w->PopAperture->isEnabled());
    EXPECT_EQ(w->TxtIlluminant->text(), "Xenon");
    EXPECT_FALSE(w->GrpOptions->isHidden());
    // A good connection reports through the labels alone, without a message.
    EXPECT_TRUE(rec.Messages.empty());
}

TEST_F(WinInstrumentConnect, SpectrolinoWaitsForAPortThenOffersThreeTypes)
{
    NewSim(InstrumentSimulator::Kind::Spectrolino);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("Spectrolino");
    // The Spectrolino keeps Connect disabled until a port is chosen, unlike the ColorEye XTH,
    // whose button is enabled from the start and checks the port when pressed.
    EXPECT_FALSE(w->BtnConnect->isEnabled());
    w->PopPort->setCurrentIndex(1);
    EXPECT_TRUE(w->BtnConnect->isEnabled());
    w->BtnConnect->click();
    EXPECT_EQ(w->TxtConnect->text(), "Connected to Spectrolino SN 123456");
    EXPECT_EQ(w->LblInstrSerNum->text(), "123456");
    EXPECT_EQ(Rows(w->PopType), (QStringList{"Emissive-Monitor", "Reflective", "Transmissive"}));
    // Three types are offered but none is chosen for the user, which is why the calibration group
    // is still hidden below.
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_TRUE(w->PopType->isEnabled());
    EXPECT_EQ(Rows(w->PopFilter), (QStringList{"None", "D65", "UV-Cut", "Polarizer"}));
    EXPECT_TRUE(w->PopFilter->isEnabled());
    EXPECT_FALSE(w->CmbGeometry->isEnabled());
    EXPECT_EQ(w->TxtIlluminant->text(), "A");
    EXPECT_TRUE(w->GrpCalibration->isHidden());

    // Choosing a type is what fills in the prompt and the caption. Transmissive starts on the
    // white tile too, so it shows "Calibrate" and not the light-box caption.
    w->PopType->setCurrentText("Transmissive");
    EXPECT_EQ(w->TxtCalibrate->text(), "Place the Spectrolino on the white calibration tile, then click Calibrate.");
    EXPECT_EQ(w->BtnCalibrate->text(), "Calibrate");
}

TEST_F(WinInstrumentConnect, PhotoResearchOffersTypesByTheAccessoryFitted)
{
    // The accessory decides the list. With several types none is selected (-1) and the caption
    // stays "Calibrate"; with a single one it is selected at once (0), and as it is emissive the
    // caption becomes "Next".
    struct Case {
        const char* accessory;
        QStringList types;
        int selected;
        const char* caption;
    } cases[] = {
        {"MS-75", {"Emissive-Monitor", "Reflective", "Transmissive"}, -1, "Calibrate"},
        {"CR-70", {"Emissive-Light"}, 0, "Next"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accessory);
        InstrumentSimulator& sim = NewSim(InstrumentSimulator::Kind::PhotoResearch);
        // Set before Connect, since the types offered are settled while connecting.
        sim.Accessory = c.accessory;
        WinInstrument* w = Connect("Photo Research");
        // The application takes the model read from the instrument, while the list goes on showing
        // the family name it was chosen by.
        EXPECT_EQ(application->InstrumentName, "PR-655");
        EXPECT_EQ(w->PopInstrument->currentText(), "Photo Research");
        EXPECT_EQ(w->TxtConnect->text(), "Connected to PR-655");
        EXPECT_EQ(application->InstrumentSerialNumber, "60123456");
        EXPECT_EQ(Rows(w->PopType), c.types);
        EXPECT_EQ(w->PopType->currentIndex(), c.selected);
        EXPECT_EQ(w->BtnCalibrate->text(), c.caption);
        EXPECT_TRUE(w->PopAperture->isEnabled());
        if (c.selected == 0) {
            EXPECT_FALSE(w->GrpCalibration->isHidden());
            EXPECT_TRUE(w->BtnCalibrate->isEnabled());
            // The light type's own handling ran: its code and geometry.
            EXPECT_EQ(application->SpectrumType, 0);
            EXPECT_EQ(w->TxtGeometry->text(), "d:0");
        } else {
            EXPECT_EQ(Rows(w->CmbIlluminant), (QStringList{"M0", "M1", "M2", "M3"}));
        }
        CloseWindow();
        // Dropped after the window closes, so that the next case connects to its own simulator and
        // reads its own accessory.
        PRxxx::SerConPR.reset();
    }
}

TEST_F(WinInstrumentConnect, APortMustBeChosenBeforeConnectingOrDisconnecting)
{
    NewSim(InstrumentSimulator::Kind::ColorEyeXTH);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("ColorEye XTH");
    // The button is enabled although no port is chosen, so the guard has to sit in the press
    // itself.
    ASSERT_TRUE(w->BtnConnect->isEnabled());
    w->BtnConnect->click();
    ASSERT_EQ(rec.MessageTexts(), std::vector<std::string>{"A port must be selected before connecting to the instrument."});
    EXPECT_EQ(rec.Beeps, 0);
    EXPECT_EQ(w->BtnConnect->text(), "Connect");
    EXPECT_TRUE(w->PopInstrument->isEnabled());
    EXPECT_TRUE(w->GrpOptions->isHidden());

    w->PopPort->setCurrentIndex(0);
    w->BtnConnect->click();
    ASSERT_EQ(w->BtnConnect->text(), "Disconnect");
    {
        // Clears the port without running its change handling, so the press below meets a
        // connected window that has no port selected.
        const QSignalBlocker block(w->PopPort);
        w->PopPort->setCurrentIndex(-1);
    }
    w->BtnConnect->click();
    // The texts add up over the test: one from the refused Connect above and one from the refused
    // Disconnect.
    EXPECT_EQ(rec.MessageTexts().size(), 2u);
    EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
    // The refusal must leave the connection as it was, with the port still open and the button
    // still offering to disconnect.
    EXPECT_TRUE(ColorEyeXTH::SerConXTH->IsOpen());
}

// Nothing answers at the port: a failed connection leaves the window as a
// disconnection does, another instrument to choose and nothing of the
// earlier one on show.
TEST_F(WinInstrumentConnect, FailedSerialConnectionsLeaveTheWindowAsADisconnectionDoes)
{
    struct Case {
        const char* instrument;
        const char* message;
    } cases[] = {
        {"ColorEye XTH", "Unable to connect to the ColorEye XTH."},
        {"Spectrolino", "Unable to connect to the Spectrolino."},
        {"Photo Research", "Unable to connect to the Photo Research instrument."},
    };
    // No simulator is created in this test, and that is what makes each of the three connections
    // fail.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        // Stands for an instrument used before, whose details must not be on show after the
        // failure.
        application->InstrumentSerialNumber = "earlier";
        rec.Messages.clear();
        rec.Beeps = 0;
        const int64_t before = rec.Now;
        WinInstrument* w = Connect(c.instrument);
        // The clock counts 60 ticks a second, so the limit is 60 * 60 = 3600 ticks.
        EXPECT_LE(rec.Now - before, 60 * 60); // within a minute of the instrument's clock
        ASSERT_FALSE(rec.Messages.empty());
        // The last message is the one compared, as a driver may report its own trouble before the
        // window does.
        EXPECT_EQ(rec.Messages.back().Text, c.message);
        EXPECT_EQ(rec.Beeps, 1);
        ExpectDisconnected(w);
        EXPECT_FALSE(application->InstrumentConnected);
        CloseWindow();
        // All three are dropped whichever was used, so that no half-opened port reaches the next
        // case.
        PRxxx::SerConPR.reset();
        Spectrolino::SerConLino.reset();
        ColorEyeXTH::SerConXTH.reset();
    }
}

// Counts out of range in the instrument's accessory list: its message, and
// the window as for a connection that failed, the port let go.
TEST_F(WinInstrumentConnect, APhotoResearchWithAnAccessoryCountOutOfRangeStaysUnconnected)
{
    InstrumentSimulator& sim = NewSim(InstrumentSimulator::Kind::PhotoResearch);
    // Makes the simulator report the 500 accessories that the message below quotes.
    sim.Misbehave = "range";
    application->InstrumentSerialNumber = "earlier";
    WinInstrument* w = Connect("Photo Research");
    EXPECT_EQ(rec.MessageTexts(),
              std::vector<std::string>{"** Error ** The instrument reported 500 accessories and 2 apertures."});
    ExpectDisconnected(w);
    // The model had already been read when the count was refused, so the test makes sure that it
    // was not taken over as the connected instrument, nor its serial number.
    EXPECT_NE(application->InstrumentName, PRxxx::prname); // not the model read
    EXPECT_EQ(application->InstrumentSerialNumber, "earlier");
    // The connection object still exists after the failure, so its state can be asked; it has to
    // be closed and not merely forgotten.
    EXPECT_FALSE(PRxxx::SerConPR->IsOpen());
}

// The FD-7 opened but not usable: closed again, its message without a beep,
// and the window as a disconnection leaves it.
TEST_F(WinInstrumentConnect, FailedFD7ConnectionsCloseTheDeviceAndLeaveTheWindowAsADisconnectionDoes)
{
    SimLibrary fd7{"libfxAPI.so"};
    // The cases stop the connection at different points: setting remote mode, reading the serial
    // number, and a model that is not accepted as an FD-7. In the last one no call fails; the
    // device answers and is still refused.
    struct Case {
        std::function<void()> arrange;
        const char* message;
    } cases[] = {
        {[&] { fd7.Fail("DIGetProperty", 1, 3); }, "FD-7 problem setting remote mode"},
        {[&] { fd7.Fail("DIGetDevInfo", 1, 3); }, "FD-7 problem getting the serial number"},
        {[&] { fd7.Control<void (*)(uint32_t)>("Sim_SetModel")(7); }, "No FD-7 instrument was found"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Reset comes before arrange: it clears the failure of the case before, and in the other
        // order it would wipe out the one just arranged.
        fd7.Reset();
        c.arrange();
        application->InstrumentSerialNumber = "earlier";
        rec.Messages.clear();
        rec.Beeps = 0;
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText("FD-7");
        w->BtnConnect->click();
        EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rec.Beeps, 0);
        // Asks the simulator itself, since the window could look disconnected while the device was
        // still open.
        EXPECT_EQ(fd7.Control<int (*)()>("Sim_IsOpen")(), 0);
        ExpectDisconnected(w);
        CloseWindow();
    }
}

TEST_F(WinInstrumentConnect, AnEXactOrMyiroThatDoesNotConnectSaysSo)
{
    SimLibrary exact{"libeXact.so"};
    exact.Reset();
    // No press of Connect follows in this test, because choosing the eXact or the MYIRO-1 is
    // already the attempt to connect.
    exact.Control<void (*)(int)>("Sim_SetPresent")(0);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentText("eXact");
    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{"Unable to connect to the eXact"});
    EXPECT_EQ(rec.Beeps, 1);
    EXPECT_TRUE(w->PopInstrument->isEnabled());
    EXPECT_TRUE(w->GrpOptions->isHidden());

    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    myiro.Control<void (*)(uint32_t)>("Sim_SetPortCount")(0);
    w->PopInstrument->setCurrentText("MYIRO-1");
    // The MYIRO-1 reports its failure in the connection label, where the eXact used a message.
    EXPECT_EQ(w->TxtConnect->text(), "Failed to connect to MYIRO-1");
    // Counted over the whole test: one beep for the eXact and one for the MYIRO-1.
    EXPECT_EQ(rec.Beeps, 2);
    EXPECT_TRUE(w->PopInstrument->isEnabled());
    EXPECT_TRUE(w->GrpOptions->isHidden());
}

TEST_F(WinInstrumentConnect, AnI1DeviceWhoseSerialNumberCannotBeReadStaysUnchosen)
{
    struct Case {
        const SimLibrary* lib;
        const char* type;
        const char* function;
        int64_t code;
        const char* message;
    } cases[] = {
        {&i1, "i1Pro", "I1_GetOption", 52, "i1Pro error reported: Device communication error"},
        {&i1Pro3, "i1Pro3(SA)", "I1PRO3_GetOption", 11, "i1Pro3 error reported: Device not open"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        // Both families are emptied first, so that row 0 is the one device of this case and
        // nothing is left from the case before.
        SetDevices(i1, 0, "i1Pro");
        SetDevices(i1Pro3, 0, "i1Pro3(LA)");
        SetDevices(*c.lib, 1, c.type);
        rec.Messages.clear();
        rec.Beeps = 0;
        WinInstrument* w = WinInstrument::Instance();
        // Set after the window was opened, so the first call counted from here is one made by the
        // choice and not one made while the devices were being listed.
        c.lib->Fail(c.function, 1, c.code);
        w->PopInstrument->setCurrentIndex(0);
        ASSERT_EQ(rec.MessageTexts(), std::vector<std::string>{c.message});
        EXPECT_EQ(rec.Beeps, 1);
        // The name is taken over even though the choice failed, so it does not show that an
        // instrument is connected; the label below does.
        EXPECT_EQ(application->InstrumentName, c.type);
        EXPECT_TRUE(w->PopInstrument->isEnabled());
        EXPECT_EQ(w->TxtConnect->text(), "No instrument connected");
        EXPECT_EQ(w->TxtConnect->palette().color(QPalette::WindowText), QColor(224, 0, 0));
        EXPECT_TRUE(w->GrpOptions->isHidden());
        EXPECT_FALSE(w->GrpConnection->isHidden());
        EXPECT_TRUE(w->PopPort->isHidden());
        CloseWindow();
    }
}

// What a failed choice or connection leaves, whatever failed: the six fixed
// names still listed, the Connection group shown, no specimen type offered.
void ExpectNoTypeAndTheFixedNames(const WinInstrument* w)
{
    EXPECT_FALSE(w->PopType->isEnabled());
    EXPECT_EQ(w->PopType->currentIndex(), -1);
    EXPECT_FALSE(w->GrpConnection->isHidden());
    // Device rows come first and vary in number, so the fixed names are found from the end. With
    // one device of each family there are 8 rows: "MYIRO-1" is row 8 - 6 = 2 and "Photo Research"
    // row 7.
    const int n = w->PopInstrument->count();
    // ASSERT because n - 6 would be negative for a shorter list. It ends only this function; the
    // calling test goes on.
    ASSERT_GE(n, 6);
    EXPECT_EQ(w->PopInstrument->itemText(n - 6), "MYIRO-1");
    EXPECT_EQ(w->PopInstrument->itemText(n - 1), "Photo Research");
    EXPECT_FALSE(w->TxtConnect->text().startsWith("Connected"));
}

// A library that cannot be loaded when a device row or a library instrument
// is chosen: the drivers' message once, and the choice fails as any other.
TEST_F(WinInstrumentConnect, ALibraryLostBeforeAChoiceIsOneMessageAndAFailedChoice)
{
    struct Case {
        const char* instrument;
        int row; // or -1: chosen by name
        const char* library;
    } cases[] = {
        {"i1Pro", 0, "libi1Pro.so"},
        {"i1Pro3(LA)", 1, "libi1Pro3.so"},
        {"MYIRO-1", -1, "libFDXSDK.so"},
        {"eXact", -1, "libeXact.so"},
    };
    SetDevices(i1, 1, "i1Pro");
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        WinInstrument* w = WinInstrument::Instance();
        // One i1Pro, one i1Pro3 and the six fixed names: the devices must be listed while their
        // libraries can still be loaded.
        ASSERT_EQ(w->PopInstrument->count(), 8);
        rec.Messages.clear();
        setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
        // Device rows are chosen by number, because their text also carries the serial number and
        // would not match the bare name.
        if (c.row >= 0)
            w->PopInstrument->setCurrentIndex(c.row);
        else
            w->PopInstrument->setCurrentText(c.instrument);
        // Restored straight after the choice, so that only the choice meets the lost library and
        // the checks, the closing and the next window do not.
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        // One message in total, however many of the library's functions the choice would have
        // needed.
        ASSERT_EQ(rec.MessageTexts().size(), 1u);
        EXPECT_NE(rec.Messages[0].Text.find(c.library), std::string::npos) << rec.Messages[0].Text;
        EXPECT_EQ(application->InstrumentName, c.instrument);
        ExpectNoTypeAndTheFixedNames(w);
        EXPECT_TRUE(w->PopInstrument->isEnabled()); // the user can choose again
        EXPECT_TRUE(w->GrpOptions->isHidden());
        if (std::string(c.instrument) == "MYIRO-1") {
            EXPECT_EQ(w->TxtConnect->text(), "Failed to connect to MYIRO-1");
        }
        CloseWindow();
    }
}

TEST_F(WinInstrumentConnect, AnI1ProLibraryLackingItsOptionFunctionFailsTheChoice)
{
    SetDevices(i1, 1, "i1Pro");
    WinInstrument* w = WinInstrument::Instance();
    // Installed after the window was opened, so the device is already listed from the complete
    // library. The last argument names the function left out of those listed before it.
    InstallLibraryWithout(rec, "libi1Pro.so", {"I1_GetDevices", "I1_OpenDevice", "I1_CloseDevice", "I1_GetOption"},
                          "I1_GetOption");
    w->PopInstrument->setCurrentIndex(0);
    ASSERT_EQ(rec.MessageTexts().size(), 1u);
    EXPECT_NE(rec.Messages[0].Text.find("I1_GetOption"), std::string::npos);
    ExpectNoTypeAndTheFixedNames(w);
    // The list stays enabled, so the user can choose another instrument after the failure.
    EXPECT_TRUE(w->PopInstrument->isEnabled());
}

// The FD-7 connected, "Reflective" chosen, then disconnected: the type list
// stays behind in the hidden options group.
class AfterAnFD7 : public WinInstrumentConnect {
protected:
    WinInstrument* LeaveATypeList()
    {
        // Clears any failure left on the simulator, as the connection below has to succeed for a
        // type list to exist.
        fd7.Reset();
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentText("FD-7");
        w->BtnConnect->click();
        w->PopType->setCurrentText("Reflective");
        EXPECT_EQ(w->PopType->currentText(), "Reflective");
        // The second press of the same button disconnects.
        w->BtnConnect->click();
        EXPECT_EQ(w->BtnConnect->text(), "Connect");
        // The state the tests rely on: the box is still enabled after disconnecting, so without
        // further care the next instrument would inherit it. EXPECT is used because ASSERT cannot
        // stand in a function that returns a value.
        EXPECT_TRUE(w->PopType->isEnabled());
        // The caller counts its messages from here.
        rec.Messages.clear();
        return w;
    }
    SimLibrary fd7{"libfxAPI.so"};
};

// A press of Connect that connects nothing never offers the list another
// instrument left, so no calibration can start on an unconnected instrument.
TEST_F(AfterAnFD7, AConnectPressThatConnectsNothingOffersNoType)
{
    SimLibrary exact{"libeXact.so"};
    SimLibrary myiro{"libFDXSDK.so"};
    // The messages list holds one part for each message expected. It is empty for the MYIRO-1,
    // whose failed choice is reported in the connection label and not as a message.
    struct Case {
        const char* instrument;
        std::function<void()> arrange;
        std::vector<std::string> messages; // that part of the message
        bool connectsWithTheButton;
    } cases[] = {
        // No connect case for these: the press calls no driver.
        {"eXact", [&] { exact.Reset(); exact.Control<void (*)(int)>("Sim_SetPresent")(0); },
         {"Unable to connect to the eXact"}, false},
        {"MYIRO-1", [&] { myiro.Reset(); myiro.Control<void (*)(uint32_t)>("Sim_SetPortCount")(0); }, {}, false},
        // The FD-7 library lost between the choice and the press: a failed
        // connection, which leaves the window as a disconnection does.
        {"FD-7", [] {}, {"libfxAPI.so"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        // Comes before arrange, because it needs the FD-7 to connect and it clears the messages
        // that the choice below may add to.
        WinInstrument* w = LeaveATypeList();
        c.arrange();
        w->PopInstrument->setCurrentText(c.instrument);
        ASSERT_TRUE(w->BtnConnect->isEnabled());
        ASSERT_EQ(w->BtnConnect->text(), "Connect");
        const int finishes = w->FinishCalibrationCalls;
        // Only the FD-7 connects on the press, so only there is the library taken away between the
        // choice and the press.
        if (std::string(c.instrument) == "FD-7")
            setenv("VANTOREL_FRAMEWORKS", "/nonexistent", 1);
        w->BtnConnect->click();
        // Restored before the first ASSERT that follows, so that a failing check cannot leave the
        // folder pointing nowhere.
        setenv("VANTOREL_FRAMEWORKS", VANTOREL_SIM_DIR, 1);
        const std::vector<std::string> got = rec.MessageTexts();
        // Must hold before the loop, which uses the same index in both lists.
        ASSERT_EQ(got.size(), c.messages.size());
        for (std::size_t i = 0; i < got.size(); ++i)
            EXPECT_NE(got[i].find(c.messages[i]), std::string::npos) << got[i];
        if (c.connectsWithTheButton) {
            ExpectDisconnected(w);
        } else {
            ExpectNoTypeAndTheFixedNames(w);
            EXPECT_EQ(w->BtnConnect->text(), "Connect");
            // Unlike a failed connection, this press leaves the instrument list locked and shows
            // the options group, so the type box inside must offer nothing.
            EXPECT_FALSE(w->PopInstrument->isEnabled());
            EXPECT_FALSE(w->GrpOptions->isHidden());
        }
        // The calibration was not finished by the press either, neither as a success nor as a
        // failure.
        EXPECT_EQ(w->FinishCalibrationCalls, finishes);
        EXPECT_FALSE(application->InstrumentConnected);
        CloseWindow();
    }
    // Present again for the tests that follow.
    exact.Reset();
    myiro.Reset();
}

// A function missing after the instrument answered: it is let go again, as
// after any failed connection, so none stays open (the FD-7 in remote mode)
// beside a window that reports no connection.
TEST_F(WinInstrumentConnect, AFunctionMissingAfterTheInstrumentAnsweredLetsItGo)
{
    SimLibrary fd7{"libfxAPI.so"};
    fd7.Reset();
    auto fd7Open = fd7.Control<int (*)()>("Sim_IsOpen");
    SimLibrary exact{"libeXact.so"};
    SimLibrary myiro{"libFDXSDK.so"};
    exact.Reset();
    myiro.Reset();
    // The empty check comes first because back() on an empty vector is undefined; an empty log
    // then counts as not let go.
    auto calledLast = [](const SimLibrary& lib, const char* function) {
        const auto calls = lib.Calls();
        return !calls.empty() && calls.back().rfind(function, 0) == 0;
    };
    // Each library lacks a function needed only after the instrument has answered. For the eXact
    // and the MYIRO-1 the proof of release is that the disconnect call is the last in the log; for
    // the FD-7 the simulator says whether the device is open.
    struct Case {
        const char* instrument;
        std::function<void()> install;
        const char* missing;
        std::function<bool()> letGo;
    } cases[] = {
        {"eXact",
         [&] {
             InstallLibraryWithout(rec, "libeXact.so",
                                   {"Connect", "Disconnect", "SetOption", "Sim_ClearLog", "Sim_CallLog"}, "SetOption");
         },
         "SetOption", [&] { return calledLast(exact, "Disconnect()"); }},
        {"MYIRO-1",
         [&] {
             InstallLibraryWithout(rec, "libFDXSDK.so",
                                   {"FDX_RegisterDeviceEventHandler", "FDX_GetDevicePortList", "FDX_Connect",
                                    "FDX_Disconnect", "FDX_SetSoundSetting", "Sim_ClearLog", "Sim_CallLog"},
                                   "FDX_SetSoundSetting");
         },
         "FDX_SetSoundSetting", [&] { return calledLast(myiro, "FDX_Disconnect()"); }},
        {"FD-7",
         [&] {
             InstallLibraryWithout(rec, "libfxAPI.so",
                                   {"DIEnumDevice", "DICloseDevice", "DISetProperty", "DIGetProperty", "DIGetDevInfo"},
                                   "DIGetDevInfo");
         },
         "DIGetDevInfo", [&] { return fd7Open() == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.instrument);
        WinInstrument* w = WinInstrument::Instance();
        rec.Messages.clear();
        c.install();
        // This alone connects the eXact and the MYIRO-1 and so meets the missing function; the
        // FD-7 needs the press as well.
        w->PopInstrument->setCurrentText(c.instrument);
        if (std::string(c.instrument) == "FD-7")
            w->BtnConnect->click();
        ASSERT_EQ(rec.MessageTexts().size(), 1u);
        EXPECT_NE(rec.Messages[0].Text.find(c.missing), std::string::npos) << rec.Messages[0].Text;
        // Asked before CloseWindow, so that a release made by closing the window cannot pass for
        // one made by the failed connection.
        EXPECT_TRUE(c.letGo());
        if (std::string(c.instrument) == "FD-7")
            ExpectDisconnected(w); // a failed connection
        else
            ExpectNoTypeAndTheFixedNames(w);
        EXPECT_EQ(w->BtnConnect->text(), "Connect");
        CloseWindow();
    }
}

TEST_F(WinInstrumentConnect, AtMostNineDevicesOfEachFamilyAreListed)
{
    // Both families are over the limit, 11 and 10 against 9, so the cut is tested by more than one
    // device and by exactly one.
    SetDevices(i1, 11, "i1Pro");
    SetDevices(i1Pro3, 10, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    // 24 rows: the i1Pro devices are 0 to 8, the i1Pro3 devices 9 to 17 and the fixed names 18 to
    // 23.
    EXPECT_EQ(w->PopInstrument->count(), 9 + 9 + 6);
    EXPECT_EQ(application->ni1Devices, 9);
    EXPECT_EQ(application->ni1Pro3Devices, 9);
    EXPECT_EQ(w->PopInstrument->itemText(18), "MYIRO-1");
    // The last i1Pro3 row names the ninth i1Pro3.
    w->PopInstrument->setCurrentIndex(17);
    // Row 17 less the 9 i1Pro rows before it is index 8, the last one in the list of i1Pro3
    // devices.
    EXPECT_EQ(application->i1Pro3Device, application->i1Pro3DeviceList[8]);
    // The row holds the name, a space and the serial number; replacing the space by " SN " gives
    // the wording of the label.
    EXPECT_EQ(w->TxtConnect->text().toStdString(), "Connected to " + w->PopInstrument->itemText(17).replace(" ", " SN ").toStdString());

    // Cleared so that only the calls made while closing are counted.
    i1.ClearLog();
    i1Pro3.ClearLog();
    w->close();
    auto closes = [](const SimLibrary& lib, const char* function) {
        const auto calls = lib.Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [&](const std::string& c) { return c.rfind(function, 0) == 0; });
    };
    // Closing the window closes all the listed devices and not just the chosen one, and none
    // beyond the nine of each family.
    EXPECT_EQ(closes(i1, "I1_CloseDevice"), 9);
    EXPECT_EQ(closes(i1Pro3, "I1PRO3_CloseDevice"), 9);
}

} // namespace
