// The eXact: connected by choosing it, reflective only.
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/eXactModule.h"

#include <cmath>
#include <cstdlib>

using Control = ConnectionForm::Control;
using Group = ConnectionForm::Group;

namespace {

class EXactFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        form.ShowPortControls(false, false);
        form.Enable(Control::Connect, true);
        if (!eXactModule::eXact_Connect()) {
            form.Tell("Unable to connect to the eXact");
            form.Beep();
            return;
        }
        // Everything the window shows is read first, so a function not found
        // leaves the window as a failed connection does, the eXact let go.
        std::string serial, area, position;
        ReleasingOnError(
            [&] {
                eXactModule::eXact_SetOption("NetProfiler", "Off");
                serial = eXactModule::eXact_GetSerialNum();
                area = eXactModule::eXact_GetOption("Measurement_Area");
                position = eXactModule::eXact_Execute("MEAS GET FILTERPOSITION");
            },
            [] { eXactModule::eXact_Disconnect(); });
        session_.InstrumentSerialNumber = serial;
        form.SetConnectText("Connected to eXact SN " + serial, ConnectionForm::Tone::Green);
        form.InitSerialNumber(serial);
        form.InitType("Reflective");
        // Shown first, so that selecting the type runs its handling.
        form.ShowGroup(Group::Options);
        form.SelectType(0);
        form.Enable(Control::Type, false);
        form.InitFilter("None");
        form.InitGeometry("45/0");
        form.InitAperture(area);
        session_.eXact_filter_position = static_cast<int64_t>(std::trunc(std::strtod(position.c_str(), nullptr)));
        form.InitIlluminant("M0 (Illum. A),M1 (D50),M2 (UV Cut),M3 (Polarized),M0+M2+M3");
        session_.SpectrumType = 3;
        form.ShowGroup(Group::Calibration);
        form.SetCaption(Control::Calibrate, "Calibrate");
        form.Enable(Control::Calibrate, true);
        form.SetCaption(Control::Connect, "Disconnect");
        form.Show(Control::Connect, true);
        // Locked as after any connection, so the eXact is never left connected beside another choice.
        form.Enable(Control::Instrument, false);
    }

    void EndConnection() override { eXactModule::eXact_Disconnect(); }

    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        (void)type;
        if (eXactModule::eXact_CalibrateStep("Auto"))
            return true;
        form.ShowCalibrationFailed("Calibration failed.");
        return false;
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeEXactFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<EXactFamily>(session, state);
}
