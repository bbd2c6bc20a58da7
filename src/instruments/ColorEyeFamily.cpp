// The ColorEye XTH, on a serial port; calibrated on white, then on black.
#include "instruments/ColorEyeXTH.h"
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/SerialLink.h"

using namespace InstrumentRules;
using Control = ConnectionForm::Control;
using Group = ConnectionForm::Group;

namespace {

// Runs a two-step calibration from one button, whose caption is the only record of the step due.
// Connect, Calibrate and StepCaption must therefore use exactly the same caption text, or a click
// matches neither step and does nothing.
class ColorEyeFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ShowPortControls(true, false);
        form.Enable(Control::Connect, true);
        form.Show(Control::Connect, true);
        session_.SpectrumType = 3;
    }

    std::optional<int> Connect(ConnectionForm& form, int port) override
    {
        std::string serial = ColorEyeXTH::ColorEyeXTH_Initialize(port);
        // The serial ends at the first carriage return; without one, find gives npos and the whole
        // reply is kept. "1234\r\n" becomes "1234", while a reply that starts with the return
        // becomes empty and counts as a failed connection.
        serial = serial.substr(0, serial.find('\r'));
        if (serial.empty()) {
            form.Tell("Unable to connect to the ColorEye XTH.");
            form.Beep();
            // The session's serial number and the calibration controls are still untouched here;
            // nullopt tells this failure from the 0 returned on success.
            return std::nullopt;
        }
        form.SetConnectText("Connected to ColorEye SN " + serial, ConnectionForm::Tone::Green);
        form.SetCaption(Control::Connect, "Disconnect");
        session_.InstrumentSerialNumber = serial;
        form.ShowGroup(Group::Calibration);
        form.SetCaption(Control::Calibrate, "White Calibrate");
        form.Enable(Control::Calibrate, true);
        form.SetCalibrateText(std::string(kXTHPrompt));
        form.InitType("Reflective");
        form.InitFilter("None");
        form.InitGeometry("Sphere-SCI,Sphere-SCE,Sphere-SCI+SCE");
        form.InitAperture("5 mm,10 mm");
        form.SetIlluminantText("Xenon");
        form.Enable(Control::Geometry, true);
        form.Enable(Control::Aperture, true);
        form.ShowGroup(Group::Options);
        return 0;
    }

    void EndConnection() override { ColorEyeXTH::ColorEyeXTH_Disconnect(); }

    bool LinkEnded() const override { return LinkGone(ColorEyeXTH::SerConXTH); }
    // The leading :: reaches the free function; without it the name would find this member, which
    // takes no arguments.
    std::optional<std::string> UnsaidLoss() const override { return ::UnsaidLoss(ColorEyeXTH::SerConXTH, ColorEyeXTH::kInstrument); }
    void LetGo() override { CloseLink(ColorEyeXTH::SerConXTH); }

    // True comes only after the black step. False covers a failed step and an unknown caption, but
    // also a white step that went well and leaves black to do, so it is not by itself an error.
    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        (void)type;
        const std::string caption = form.Caption(Control::Calibrate);
        if (caption == "White Calibrate") {
            if (!ColorEyeXTH::ColorEyeXTH_CalibrateW()) {
                form.ShowCalibrationFailed("White calibration failed.");
                return false;
            }
            // Changed only after success, so a failed white step is repeated by the next click.
            form.SetCaption(Control::Calibrate, "Black Calibrate");
            form.SetCalibratePrompt(
                "Remove the white tile, point the opening toward a dark area, then click Black Calibrate.");
            return false;
        }
        if (caption == "Black Calibrate") {
            if (!ColorEyeXTH::ColorEyeXTH_CalibrateB()) {
                form.ShowCalibrationFailed("Black calibration failed.");
                return false;
            }
            // Back to the first step, so a later click starts a new calibration on white.
            form.SetCaption(Control::Calibrate, "White Calibrate");
            form.ShowCalibrationSuccess();
            return true;
        }
        return false;
    }

protected:
    std::optional<std::string> StepCaption(const std::string& type) const override
    {
        (void)type;
        return "White Calibrate";
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeColorEyeFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<ColorEyeFamily>(session, state);
}
