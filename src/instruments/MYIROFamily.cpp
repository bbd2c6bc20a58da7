// The MYIRO-1, driven through its object.
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/MYIRO.h"

using Control = ConnectionForm::Control;

namespace {

// Links the MYIRO-1 driver to the connection form. Choose creates the driver and keeps it in
// session_.currentInstrument, where the other methods find it; they also cope with an empty
// pointer. The driver's result codes become form texts and a yes or no here.
class MYIROFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    void Choose(ConnectionForm& form, int row) override
    {
        (void)row;
        auto driver = std::make_shared<MYIRO>(session_);
        session_.currentInstrument = driver;
        form.ShowPortControls(false, false);
        form.SetConnectText("Connecting to " + driver->Name, ConnectionForm::Tone::Black);
        form.Settle();
        const std::string failed = "Failed to connect to " + driver->Name;
        // Starts as a failure, so a Connect that returned no result is not shown as connected.
        int64_t code = -1;
        ReleasingOnError([&] { code = driver->Connect(); },
                         [&] {
                             form.SetConnectText(failed);
                             driver->Disconnect();
                         });
        if (code != 0) {
            form.SetConnectText(failed);
            form.Beep();
            return;
        }
        session_.InstrumentSerialNumber = driver->SerialNumber;
        form.SetConnectText("Connected to " + driver->Name + " SN " + driver->SerialNumber,
                            ConnectionForm::Tone::Green);
        form.ShowDeviceChosen(driver->AvailableMeasureModesString(), driver->SerialNumber);
    }

    void EndConnection() override
    {
        if (Instrument* driver = session_.currentInstrument.get())
            driver->Disconnect();
    }

    // Without a driver the base class handles the choice. Light leaves the illuminant list alone,
    // monitor empties it, and reflective fills and enables it. CalibrationStep also follows for
    // transmissive and for names without a mode.
    void TypeChosen(ConnectionForm& form, const std::string& type) override
    {
        Instrument* driver = session_.currentInstrument.get();
        if (!driver) {
            InstrumentFamily::TypeChosen(form, type);
            return;
        }
        // Its transmissive readings come through the light-box step, not a mode of their own.
        const int64_t mode = Instrument::MeasureModeFromName(type);
        if (mode >= 0 && mode != Instrument::Transmissive) {
            session_.SpectrumType = *InstrumentRules::SpectrumTypeCode(type);
            // The mode goes to the driver before the lists are asked for, because its geometry
            // list is "45:0" in reflective mode and empty otherwise.
            driver->SetMeasureMode(mode);
            form.InitFilter(driver->AvailableReflectiveFiltersString());
            form.InitGeometry(driver->AvailableGeometriesString());
            form.InitAperture(driver->AvailableAperturesString());
            if (mode == Instrument::EmissiveMonitor) {
                form.InitIlluminant("");
            } else if (mode == Instrument::Reflective) {
                form.InitIlluminant(driver->AvailableIlluminantsString());
                form.Enable(Control::Illuminant, true);
            }
        }
        CalibrationStep(form, type);
    }

    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        Instrument* driver = session_.currentInstrument.get();
        if (!driver)
            return false;
        form.ShowCalibrating(true);
        const int64_t mode = Instrument::MeasureModeFromName(type);
        // A name without a mode, for which MeasureModeFromName gives a negative number, is
        // calibrated as reflective.
        if (driver->Calibrate(mode < 0 ? Instrument::Reflective : mode) != 0) {
            form.ShowCalibrationFailed("Calibration failed.");
            return false;
        }
        // Only the text: this flow shows no success colours.
        form.SetCalibrateText("Calibrated");
        return true;
    }

    // Unlike TypeChosen, this passes Transmissive to the driver too, which gives it the 75-value
    // grid. True is returned even without a driver or for a name without a mode, so it is no proof
    // that a mode was set.
    bool SetMeasurementMode(const std::string& type, const std::string& condition) override
    {
        (void)condition;
        if (Instrument* driver = session_.currentInstrument.get())
            if (const int64_t mode = Instrument::MeasureModeFromName(type); mode >= 0)
                driver->SetMeasureMode(mode);
        return true;
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeMYIROFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<MYIROFamily>(session, state);
}
