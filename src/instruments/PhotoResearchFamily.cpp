// The Photo Research instruments, on a serial port; the model name replaces
// the family name once connected.
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/PRxxx.h"
#include "instruments/SerialLink.h"

using namespace InstrumentRules;
using Control = ConnectionForm::Control;
using Group = ConnectionForm::Group;

namespace {

// Both emissive types go without calibration: StepCaption gives them no caption, NextAfterType
// lets them pass and StepWithoutPrompt finishes the step at once. The match is exact, so a new
// emissive type name has to be added here as well as in the InitType lists.
bool Emissive(const std::string& type) { return type == "Emissive-Monitor" || type == "Emissive-Light"; }

class PhotoResearchFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ShowPortControls(true, false);
        // Usable once a port is picked; one picked for an earlier choice counts.
        form.Enable(Control::Connect, form.PortPicked());
        form.Show(Control::Connect, true);
    }

    // Opens the port, queries the instrument, then fills the form from the PRxxx variables.
    // Returns nullopt when the port does not open, 0 when the form offers a single type and -1
    // when it offers three. A failed query leaves by exception instead.
    std::optional<int> Connect(ConnectionForm& form, int port) override
    {
        if (!PRxxx::PRxxx_Connect(port)) {
            form.Tell("Unable to connect to the Photo Research instrument.");
            form.Beep();
            return std::nullopt;
        }
        try {
            PRxxx::PRxxx_GetInstrName();
            form.SetConnectText("Getting serial number...", ConnectionForm::Tone::Green);
            PRxxx::PRxxx_GetSerial();
            form.SetConnectText("Getting accessory list...");
            PRxxx::PRxxx_GetAccessories();
            form.SetConnectText("Getting current setup...");
            PRxxx::PRxxx_GetSetup();
        } catch (const SerialReplyError&) {
            // An instrument whose setup cannot be read is not connected; its
            // message follows.
            form.SetConnectText("", ConnectionForm::Tone::Black);
            // Closed before the rethrow, so that a half-identified instrument does not keep the
            // port. A port lost during the queries comes here too, as SerialPortLostError derives
            // from SerialReplyError, and the bare throw keeps that derived type for the caller.
            PRxxx::PRxxx_Close();
            throw;
        }
        session_.InstrumentName = PRxxx::prname;
        session_.InstrumentSerialNumber = PRxxx::prserial;
        form.SetConnectText("Connected to " + session_.InstrumentName);
        int row = -1;
        // An empty accessory name is harmless: substr(0, 2) of it is empty, and the instrument
        // takes the branch with three types.
        if (PRxxx::prcurraccname.substr(0, 2) == "CR") {
            form.InitType("Emissive-Light");
            row = 0;
            form.Enable(Control::Aperture, true);
            form.InitGeometry("0/d");
            // Calibrate compares the button's caption with this very text to skip the measurement,
            // so the two must change together.
            form.SetCaption(Control::Calibrate, "Next");
            form.Show(Control::Calibrate, true);
            form.Enable(Control::Calibrate, true);
            form.ShowGroup(Group::Calibration);
        } else {
            form.InitType("Emissive-Monitor,Reflective,Transmissive");
            form.InitIlluminant("M0,M1,M2,M3");
            form.InitAperture(PRxxx::praperturestring);
            form.Enable(Control::Aperture, true);
        }
        form.SetCaption(Control::Connect, "Disconnect");
        return row;
    }

    void EndConnection() override { PRxxx::PRxxx_Close(); }

    // Ends the connection before clearing the port choice.
    void Disconnect(ConnectionForm& form, int row) override
    {
        (void)row;
        EndConnection();
        form.ClearPort();
    }

    bool LinkEnded() const override { return LinkGone(PRxxx::SerConPR); }
    // The leading :: is needed: inside the class the plain name finds this member, which takes no
    // arguments, and hides the free function.
    std::optional<std::string> UnsaidLoss() const override { return ::UnsaidLoss(PRxxx::SerConPR, PRxxx::kInstrument); }
    // Closes the link directly and sends nothing, where EndConnection goes through PRxxx_Close.
    void LetGo() override { CloseLink(PRxxx::SerConPR); }

    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        // An emissive type needs no calibration: "Next" goes straight on.
        if (form.Caption(Control::Calibrate) == "Next")
            return true;
        // The button stays disabled while the readings run and is enabled again after success and
        // after a reported failure, so that the user can repeat the step.
        form.Enable(Control::Calibrate, false);
        form.ShowCalibrating(false);
        // Stays false for a type that is neither reflective nor transmissive; such a call measures
        // nothing and shows no message.
        bool calibrated = false;
        if (type == "Reflective" || type == "Transmissive") {
            std::string message;
            calibrated = type == "Reflective" ? PRxxx::PRxxx_Calibrate_Refl(session_, message)
                                              : PRxxx::PRxxx_Calibrate_Trans(session_, message);
            if (calibrated) {
                form.ShowCalibrationSuccess();
            } else {
                form.Tell(message);
                form.ShowCalibrationFailed("Calibration failed.");
            }
        }
        form.Enable(Control::Calibrate, true);
        return calibrated;
    }

    bool SetAperture(int row) override { return PRxxx::PRxxx_SetAperture(row); }

protected:
    std::optional<std::string> StepCaption(const std::string& type) const override
    {
        if (Emissive(type))
            return std::nullopt;
        return "Calibrate";
    }

    bool NextAfterType(const std::string& type) const override { return Emissive(type); }

    // Does the work of the calibration step for each type: emissive types are finished
    // immediately, the others get the text that tells the user what to do. An unknown type changes
    // nothing.
    void StepWithoutPrompt(ConnectionForm& form, const std::string& type) override
    {
        if (Emissive(type)) {
            form.FinishCalibration(true);
        } else if (type == "Reflective") {
            form.SetCalibrateText(std::string(kPRReflectivePrompt));
            // Only the reflective type warns about a missing reference; the prompt is already set
            // by then, so it stands behind the message.
            if (!session_.PR_RefSpecDefined)
                form.Tell(std::string(kPRNoReferenceMessage));
        } else if (type == "Transmissive") {
            form.SetCalibrateText(std::string(kPRTransmissivePrompt));
        }
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakePhotoResearchFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<PhotoResearchFamily>(session, state);
}
