// The Spectrolino, on a serial port at a chosen baud rate.
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/SerialLink.h"
#include "instruments/Spectrolino.h"

using Control = ConnectionForm::Control;

namespace {

// The window gets a family object for one call and then drops it, so nothing may be remembered in
// a member here. What must last between calls sits in the session, in the shared SerConLino link
// and in the form, where the Calibrate button's caption tells which calibration step comes next.
class SpectrolinoFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ShowPortControls(true, true);
        // Usable once a port is picked; one picked for an earlier choice counts.
        form.Enable(Control::Connect, form.PortPicked());
        // The window hides Connect before each choice, so it has to be shown again here.
        form.Show(Control::Connect, true);
    }

    // Returns the type row to preselect, or nullopt when nothing connected, which makes the window
    // end the session through LetGo.
    std::optional<int> Connect(ConnectionForm& form, int port) override
    {
        // Covers both failures: 0 for a wrong answer and -1 for a port that does not open; success
        // gives 9600.
        if (Spectrolino::Spectrolino_Initialize(port) <= 0) {
            form.Tell("Unable to connect to the Spectrolino.");
            form.Beep();
            return std::nullopt;
        }
        const std::string serial = Spectrolino::Spectrolino_GetSerialNumber();
        form.SetConnectText("Connected to Spectrolino SN " + serial, ConnectionForm::Tone::Green);
        // The window compares this exact caption, both to treat the next click as a disconnection
        // and to act on a lost link.
        form.SetCaption(Control::Connect, "Disconnect");
        session_.InstrumentSerialNumber = serial;
        form.InitType("Emissive-Monitor,Reflective,Transmissive");
        form.InitFilter("None,D65,UV-Cut,Polarizer");
        form.InitGeometry("45/0");
        form.InitAperture("4 mm");
        form.SetIlluminantText("A");
        form.Enable(Control::Filter, true);
        form.Enable(Control::Geometry, false);
        form.Enable(Control::Aperture, false);
        // Only row 0 is selected by the window; -1 leaves the type list enabled but empty, so the
        // user must pick one.
        return -1;
    }

    void Disconnect(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ClearPort();
    }

    bool LinkEnded() const override { return LinkGone(Spectrolino::SerConLino); }
    std::optional<std::string> UnsaidLoss() const override { return ::UnsaidLoss(Spectrolino::SerConLino, Spectrolino::kInstrument); }
    void LetGo() override { CloseLink(Spectrolino::SerConLino); }

    // True only once the whole calibration is done, since the window then marks the instrument
    // connected and may open a measuring window.
    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        // Stays disabled unless a step below enables it.
        form.Enable(Control::Calibrate, false);
        form.ShowCalibrating(false);
        const std::string caption = form.Caption(Control::Calibrate);
        if (caption == "Calibrate") {
            std::string message;
            if (!Spectrolino::Spectrolino_Calibrate(session_, message)) {
                form.ShowCalibrationFailed(message);
                return false;
            }
            if (type == "Transmissive") {
                form.Enable(Control::Calibrate, true);
                form.SetCaption(Control::Calibrate, "Calibrate Trans.");
                form.SetCalibrateText(
                    "Place the Spectrolino on the light box measurement spot then click Calibrate Trans.");
                // The first step succeeded, but the light box reference is still to come, so the
                // calibration must not be finished yet.
                return false;
            }
            form.ShowCalibrationSuccess();
            return true;
        }
        if (caption == "Calibrate Trans.") {
            if (CalibrateLightBox(form, Spectrolino::Spectrolino_CalibrateTrans))
                return true;
            // The light box step did not succeed, so the button is given back for another try.
            form.Enable(Control::Calibrate, true);
        }
        return false;
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeSpectrolinoFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<SpectrolinoFamily>(session, state);
}
