// One instrument after another in the same connection window: nothing the
// last one set (type, conditions, calibration expiry, a Connect button) is
// taken for the next.
#include "SerialSim.h"
#include "WinInstrumentFixture.h"
#include "collection/WinCollection.h"
#include "instruments/PRxxx.h"
#include "measure/WinMeasSpecEmis.h"
#include "specimen/Specimen.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <functional>

namespace {

// Each test runs several instruments through the single window returned by
// WinInstrument::Instance(), acting on its widgets as a user would. The session helpers end
// disconnected, so whatever the next instrument shows is either its own or left over;
// ConnectOnFirstPort alone leaves its instrument connected.
class WinInstrumentSequence : public WinInstrumentTest {
protected:
    // An i1Pro calibrated for reflective readings, then disconnected.
    WinInstrument* AfterAnI1ProSession()
    {
        SetDevices(i1, 1, "i1Pro");
        i1.Target(kWhiteTile);
        WinInstrument* w = WinInstrument::Instance();
        w->PopInstrument->setCurrentIndex(0);
        w->PopType->setCurrentText("Reflective");
        w->BtnCalibrate_Action();
        EXPECT_TRUE(w->FinishCalibrationLast) << w->TxtCalibrate->text().toStdString();
        // Pins the values the next instrument has to replace. The Photo Research test later
        // expects "1 deg" and 0, which would prove little if "4 mm" and 3 had never been set.
        EXPECT_EQ(application->InstrumentAperture, "4 mm");
        EXPECT_EQ(application->SpectrumType, 3);
        // One button does both jobs and its text tells the state, so reading "Connect" after the
        // click confirms that the session has ended.
        w->BtnConnect->click(); // Disconnect
        EXPECT_EQ(w->BtnConnect->text(), "Connect");
        return w;
    }
    void ConnectOnFirstPort(WinInstrument* w, const char* instrument)
    {
        // The port comes after the instrument and before the click: for the Photo Research and the
        // Spectrolino the button stays disabled until a port is picked.
        w->PopInstrument->setCurrentText(instrument);
        w->PopPort->setCurrentIndex(0);
        w->BtnConnect->click();
    }
    // Calibrates what is chosen for reflective readings on its first
    // condition, then disconnects.
    void CalibrateReflectiveThenDisconnect(WinInstrument* w)
    {
        // The caller must already have chosen the instrument, and connected it where it needs the
        // Connect button.
        w->PopType->setCurrentText("Reflective");
        w->BtnCalibrate_Action();
        EXPECT_TRUE(w->FinishCalibrationLast) << w->TxtCalibrate->text().toStdString();
        w->BtnConnect->click(); // Disconnect
        EXPECT_EQ(w->BtnConnect->text(), "Connect");
    }

    struct Conditions {
        std::string filter, illuminant;
        bool operator==(const Conditions&) const = default;
        // GoogleTest finds this overload through the argument's type and prints both strings when
        // a comparison fails.
        friend void PrintTo(const Conditions& c, std::ostream* os)
        {
            *os << "filter \"" << c.filter << "\", light source \"" << c.illuminant << '"';
        }
    };
    // An FD-7 light reading from Connect to the filed specimen: the
    // conditions that specimen carries.
    Conditions FD7LightReading(WinInstrument* w)
    {
        // Every call starts from a reset simulator, so the baseline reading and the ones after
        // other instruments begin alike.
        fd7.Reset();
        fd7.NoiseFree();
        w->PopInstrument->setCurrentText("FD-7");
        w->BtnConnect->click();
        EXPECT_EQ(w->BtnConnect->text(), "Disconnect");
        w->PopType->setCurrentText("Emissive-Light");
        fd7.Target(kWhiteTile);
        // The function is looked up by name, so the compiler cannot check the signature given
        // here; it must match the library's. The button is set to 1 for calibrating and to 0 for
        // the reading.
        fd7.Control<void (*)(int)>("Sim_PressButton")(1);
        w->BtnCalibrate_Action();
        EXPECT_TRUE(w->FinishCalibrationLast) << w->TxtCalibrate->text().toStdString();
        fd7.Target(kLightSource);
        // The cast gives null both for no window and for a window of another class. ASSERT macros
        // cannot be used in a function that returns a value, hence the recorded failure and the
        // empty result.
        auto* m = qobject_cast<WinMeasSpecEmis*>(ShownWindow("WinMeasSpecEmis"));
        if (!m) {
            ADD_FAILURE() << "no light window";
            return {};
        }
        m->BtnStartStop->click();
        fd7.Control<void (*)(int)>("Sim_PressButton")(0);
        // Calling the timer's action directly takes the reading without waiting for the event
        // loop.
        m->Timer1_Action();
        WinCollection* c = application->GetFrontDocWindow();
        if (!c || c->Collection().spec.empty()) {
            ADD_FAILURE() << "nothing filed";
            return {};
        }
        // The last specimen is the one just filed, so readings from earlier rounds in the same
        // collection do not matter. The reference is still read after the disconnect below, so the
        // collection has to outlive it.
        const Specimen& s = *c->Collection().spec.back();
        w->BtnConnect->click(); // Disconnect
        return {s.Filter, s.InstrIlluminant};
    }

    SimLibrary fd7{"libfxAPI.so"};
};

TEST_F(WinInstrumentSequence, APhotoResearchLightAccessoryAfterAnI1ProTakesItsOwnTypeAndConditions)
{
    WinInstrument* w = AfterAnI1ProSession();
    NewSim(InstrumentSimulator::Kind::PhotoResearch).Accessory = "CR-70";
    ConnectOnFirstPort(w, "Photo Research");
    // The test never sets the type: the i1Pro session left "Reflective", so this value has to come
    // from connecting.
    ASSERT_EQ(w->PopType->currentText(), "Emissive-Light");
    EXPECT_EQ(application->SpectrumType, 0);
    // What the light measurement goes on with is the Photo Research's.
    EXPECT_TRUE(application->InstrumentConnected);
    EXPECT_EQ(application->InstrumentAperture, "1 deg");
    EXPECT_EQ(application->InstrumentGeometry, "d:0");
    EXPECT_EQ(application->InstrumentFilter, "None");
    EXPECT_EQ(application->InstrumentIlluminant, "");
    EXPECT_EQ(w->TxtAperture->text(), "");
    // The streamed part is evaluated only on failure, when the list is not empty, so index 0
    // exists.
    EXPECT_TRUE(rec.Messages.empty()) << rec.MessageTexts()[0];
}

TEST_F(WinInstrumentSequence, AfterDisconnectingNoExpiryOrConditionOfTheLastInstrumentShows)
{
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    i1Pro3.Target(kWhiteTile);
    WinInstrument* w = WinInstrument::Instance();
    w->PopInstrument->setCurrentIndex(0);
    w->PopType->setCurrentText("Reflective");
    w->BtnCalibrate_Action();
    ASSERT_TRUE(w->FinishCalibrationLast) << w->TxtCalibrate->text().toStdString();
    // Without an expiry on show first, finding the label empty after the disconnect would prove
    // nothing.
    ASSERT_TRUE(w->TxtCalExpire->text().startsWith("Expires in "));
    w->BtnConnect->click(); // Disconnect
    EXPECT_EQ(w->TxtCalExpire->text(), "");
    for (const QLabel* label : {w->TxtIlluminant, w->TxtFilter, w->TxtAperture, w->TxtGeometry})
        EXPECT_EQ(label->text(), "") << label->objectName().toStdString();

    // The next instrument shows no expiry of its own either.
    NewSim(InstrumentSimulator::Kind::Spectrolino);
    ConnectOnFirstPort(w, "Spectrolino");
    w->PopType->setCurrentText("Reflective");
    // The group must be visible, or the empty expiry label below would say nothing about what the
    // user sees.
    EXPECT_FALSE(w->GrpCalibration->isHidden());
    EXPECT_EQ(w->TxtCalExpire->text(), "");
}

// No press of Connect may lock the instrument choice: the button is offered
// only to the instruments that connect with it, whatever was chosen before.
TEST_F(WinInstrumentSequence, ConnectIsOfferedOnlyToTheInstrumentsThatConnectWithIt)
{
    SimLibrary exact{"libeXact.so"};
    exact.Reset();
    exact.Control<void (*)(int)>("Sim_SetPresent")(0);
    SimLibrary myiro{"libFDXSDK.so"};
    myiro.Reset();
    myiro.Control<void (*)(uint32_t)>("Sim_SetPortCount")(0);
    // The libraries outlive the test: both answer again afterwards.
    struct Restore {
        // Being a destructor, this also runs when an ASSERT leaves the test early. The object is
        // declared after both libraries and so is destroyed before them, while its references are
        // still valid.
        SimLibrary& a;
        SimLibrary& b;
        ~Restore()
        {
            a.Reset();
            b.Reset();
        }
    } restore{exact, myiro};
    SetDevices(i1, 1, "i1Pro");
    WinInstrument* w = WinInstrument::Instance();
    struct Case {
        const char* name;
        std::function<void()> choose;
    } failed[] = {
        {"i1Pro whose serial number cannot be read",
         [&] {
             // Set inside the lambda, so the failure is in place before the choice in each of the
             // four rounds.
             i1.Fail("I1_GetOption", 1, 52);
             w->PopInstrument->setCurrentIndex(0);
         }},
        {"eXact not answering", [&] { w->PopInstrument->setCurrentText("eXact"); }},
        {"MYIRO-1 not attached", [&] { w->PopInstrument->setCurrentText("MYIRO-1"); }},
        {"no choice", [&] { w->PopInstrument->setCurrentIndex(-1); }},
    };
    // Four serial instruments times four failed choices gives 16 changes, each starting from a
    // usable Connect button.
    for (const char* serial : {"Spectrolino", "Photo Research", "ColorEye XTH", "FD-7"}) {
        for (const Case& c : failed) {
            SCOPED_TRACE(std::string(serial) + ", then " + c.name);
            // A serial instrument chosen first leaves its port picked and Connect usable.
            w->PopInstrument->setCurrentText(serial);
            w->PopPort->setCurrentIndex(0);
            ASSERT_FALSE(w->BtnConnect->isHidden());
            ASSERT_TRUE(w->BtnConnect->isEnabled());
            c.choose();
            EXPECT_TRUE(w->BtnConnect->isHidden());
            EXPECT_TRUE(w->PopPort->isHidden());
            EXPECT_TRUE(w->PopBaud->isHidden());
            EXPECT_TRUE(w->PopInstrument->isEnabled());
        }
    }
    // The serial instruments show it again, the Photo Research and the
    // Spectrolino disabled until a port is picked.
    for (const char* serial : {"Spectrolino", "Photo Research"}) {
        SCOPED_TRACE(serial);
        // The round before ends with port 0 picked; unless that is cleared, the Photo Research
        // would not start from the disabled state checked below.
        w->PopPort->setCurrentIndex(-1);
        w->PopInstrument->setCurrentText(serial);
        EXPECT_FALSE(w->BtnConnect->isHidden());
        EXPECT_FALSE(w->BtnConnect->isEnabled());
        w->PopPort->setCurrentIndex(0);
        EXPECT_TRUE(w->BtnConnect->isEnabled());
    }
}

// The light reading files the FD-7's own conditions, never the condition
// another instrument left in the hidden condition list.
TEST_F(WinInstrumentSequence, AnFD7LightReadingAfterAnyOtherInstrumentFilesWhatItFilesInAFreshSession)
{
    application->MeasSpecSelected = true;
    SimLibrary exact{"libeXact.so"};
    SimLibrary myiro{"libFDXSDK.so"};
    exact.Reset();
    myiro.Reset();
    SetDevices(i1, 1, "i1Pro");
    // The order matters: the cases below choose the i1Pro as index 0 and the i1Pro3 as index 1.
    SetDevices(i1Pro3, 1, "i1Pro3(LA)");
    WinInstrument* w = WinInstrument::Instance();
    // The baseline has to be taken before any other instrument has been used in this window.
    const Conditions fresh = FD7LightReading(w);
    // Checking the literal values keeps a failed baseline, which returns two empty strings, from
    // matching later failed readings. The extra parentheses keep the macro from splitting at the
    // comma in the braces.
    EXPECT_EQ(fresh, (Conditions{"Ambient", ""}));

    struct Case {
        const char* before;
        std::function<void()> session;
    } cases[] = {
        {"MYIRO-1",
         [&] {
             w->PopInstrument->setCurrentText("MYIRO-1");
             myiro.Target(kWhiteTile);
             CalibrateReflectiveThenDisconnect(w);
         }},
        {"eXact",
         [&] {
             exact.Target(kWhiteTile);
             w->PopInstrument->setCurrentText("eXact");
             CalibrateReflectiveThenDisconnect(w);
         }},
        {"i1Pro",
         [&] {
             i1.Target(kWhiteTile);
             w->PopInstrument->setCurrentIndex(0);
             // Set after the instrument is chosen and before the helper selects "Reflective", so
             // it is in force when the type changes.
             application->i1Revision = "E"; // all four conditions offered
             CalibrateReflectiveThenDisconnect(w);
         }},
        {"i1Pro3(LA)",
         [&] {
             i1Pro3.Target(kWhiteTile);
             w->PopInstrument->setCurrentIndex(1);
             CalibrateReflectiveThenDisconnect(w);
         }},
        {"FD-7 reflective",
         [&] {
             fd7.Reset();
             w->PopInstrument->setCurrentText("FD-7");
             // The shared helper does not connect, so this case does it first and sets the button
             // to 1 for the calibration.
             w->BtnConnect->click();
             fd7.Control<void (*)(int)>("Sim_PressButton")(1);
             CalibrateReflectiveThenDisconnect(w);
         }},
        {"Photo Research",
         [&] {
             NewSim(InstrumentSimulator::Kind::PhotoResearch);
             ConnectOnFirstPort(w, "Photo Research");
             CalibrateReflectiveThenDisconnect(w);
         }},
    };
    // All cases share one window, so each reading also follows everything the earlier cases did,
    // not just the session named in the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before);
        c.session();
        EXPECT_EQ(FD7LightReading(w), fresh);
    }
}

} // namespace
