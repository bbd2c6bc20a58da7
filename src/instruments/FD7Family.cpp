// The FD-7: connected with the Connect button, calibrated with its own button.
#include "instruments/FD7Module.h"
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"

using Control = ConnectionForm::Control;
using Group = ConnectionForm::Group;

namespace {

// Connects the window's controls to the sequences in FD7Module. Choosing the instrument only
// prepares the Connect button, and the device is opened in Connect. The device handle is kept in
// FD7Module, not in this object.
class FD7Family : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ShowPortControls(false, false);
        form.Enable(Control::Connect, true);
        form.Show(Control::Connect, true);
    }

    // An empty result means the connection failed and the user has been told why.
    std::optional<int> Connect(ConnectionForm& form, int port) override
    {
        (void)port;
        std::string message;
        if (!FD7Module::Connect(session_, message)) {
            form.Tell(message);
            // Matched by its exact text, so this string must stay the same as the one
            // FD7Module::Connect sets; otherwise a failed opening would show the options instead
            // of beeping.
            if (message == "FD-7 open device error")
                form.Beep();
            else
                form.ShowGroup(Group::Options);
            return std::nullopt;
        }
        form.SetConnectText("Connected to FD-7 SN " + session_.InstrumentSerialNumber, ConnectionForm::Tone::Green);
        form.SetCaption(Control::Connect, "Disconnect");
        form.InitType("Emissive-Light,Reflective");
        form.Show(Control::Filter, false);
        form.Show(Control::Geometry, false);
        form.Show(Control::Aperture, false);
        form.ShowGroup(Group::Options);
        return -1;
    }

    void EndConnection() override { FD7Module::Disconnect(); }

    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        // Stays disabled whatever the outcome, until the window enables it again,
        // except after the button's time limit: the user may simply try again.
        form.Enable(Control::Calibrate, false);
        std::string message;
        // Only the exact type "Reflective" gives a reflective calibration; any other text is
        // calibrated as ambient light. The callback runs after the condition is set and before the
        // wait for the button.
        if (!FD7Module::Calibrate(type == "Reflective", state_.fdmeasmode, [&form] { form.ShowCalibrating(true); },
                                  message)) {
            form.ShowCalibrationFailed(message);
            if (message == FD7Module::kButtonTimeoutMessage)
                form.Enable(Control::Calibrate, true);
            return false;
        }
        form.ShowCalibrationSuccess();
        return true;
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeFD7Family(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<FD7Family>(session, state);
}
