// The i1Pro and i1Pro3: enumerated devices, chosen by their row.
#include "instruments/CalibrationRules.h"
#include "instruments/I1Pro.h"
#include "instruments/I1Pro3.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/InstrumentFamilies.h"
#include "instruments/InstrumentSession.h"
#include "instruments/VendorLibrary.h"

#include <algorithm>

using namespace InstrumentRules;
using Control = ConnectionForm::Control;

namespace {

// Serves both instruments behind one interface. Choose turns a list row into the current device of
// the session, and the calibration, option and disconnect calls then work on that session handle.
// Calibration of a transmissive setup spans two clicks, and the caption of the Calibrate button is
// the only record of which step comes next.
class I1ProFamily : public InstrumentFamily {
public:
    using InstrumentFamily::InstrumentFamily;

    // Opens the row's device if needed, makes it the session's current device, then reads its
    // serial number. That read decides whether the connection is announced.
    void Choose(ConnectionForm& form, int row) override
    {
        form.ShowPortControls(false, false);
        // The row keeps the family and table position of the device it names.
        if (row < 0 || row >= static_cast<int>(state_.deviceRows.size()))
            return;
        // tablePosition indexes the handle, revision and open-flag tables and can differ from the
        // row. If the i1Pro at position 0 was refused during enumeration and the one at 1
        // accepted, row 0 has tablePosition 1.
        const DeviceRow& device = state_.deviceRows[row];
        const bool pro3 = device.family == DeviceRow::Family::I1Pro3;
        std::string serial;
        int64_t length = 0;
        int64_t code;
        // A device closed by an earlier disconnection is opened again.
        bool& open = pro3 ? state_.i1Pro3Open[device.tablePosition] : state_.i1Open[device.tablePosition];
        // The flag is a reference into the state, so the result of opening is kept for Disconnect
        // and CloseEnumeratedDevices. A device still open from the enumeration is not opened
        // twice.
        if (!open) {
            void* handle = pro3 ? session_.i1Pro3DeviceList[device.tablePosition]
                                : session_.i1DeviceList[device.tablePosition];
            open = (pro3 ? I1Pro3Module::I1Pro3OpenDevice(handle) : I1ProModule::I1OpenDevice(handle)) == 0;
        }
        if (pro3) {
            session_.i1Pro3Device = session_.i1Pro3DeviceList[device.tablePosition];
            session_.i1Pro3Revision = session_.i1Pro3DeviceRev[device.tablePosition];
            code = I1Pro3Module::I1Pro3GetOption(session_.i1Pro3Device, "SerialNumber", serial, length);
        } else {
            session_.i1Device = session_.i1DeviceList[device.tablePosition];
            session_.i1Revision = session_.i1DeviceRev[device.tablePosition];
            // Modes recorded for the device used before say nothing about this one, so they are
            // dropped before any reading can rely on them.
            I1Pro::ForgetModes(session_);
            code = I1ProModule::I1GetOption(session_.i1Device, "SerialNumber", serial, length);
        }
        // On failure the method ends before the serial number is stored and before the specimen
        // types are offered.
        if (code != 0) {
            form.Tell(pro3 ? "i1Pro3 error reported: " + I1Pro3Module::I1Pro3GetErrorType(code)
                           : "i1Pro error reported: " + I1ProModule::I1GetErrorType(code));
            form.Beep();
            return;
        }
        form.SetConnectText("Connected to " + (pro3 ? device.typeText : std::string("i1Pro")) + " SN " + serial,
                            ConnectionForm::Tone::Green);
        session_.InstrumentSerialNumber = serial;
        std::string types = "Emissive-Monitor,Emissive-Light,Reflective,Transmissive";
        // The i1Pro3 gets the fixed list above, while an i1Pro's types are derived from the
        // measurement modes it reports.
        if (!pro3) {
            std::string modes;
            I1ProModule::I1GetOption(session_.i1Device, "AvailableMeasurementModes", modes, length);
            types = I1ProSpecimenTypes(modes);
        }
        form.ShowDeviceChosen(types, session_.InstrumentSerialNumber);
    }

    // Closes the session's current handle, not the one looked up by row. Clearing the open flag is
    // what makes Choose open the device again, and keeps CloseEnumeratedDevices from closing it a
    // second time.
    void Disconnect(ConnectionForm& form, int row) override
    {
        (void)form;
        // Each family closes its own handle; the row is reopened when chosen again.
        if (row < 0 || row >= static_cast<int>(state_.deviceRows.size()))
            return;
        const DeviceRow& device = state_.deviceRows[row];
        if (device.family == DeviceRow::Family::I1Pro3) {
            I1Pro3Module::I1Pro3CloseDevice(session_.i1Pro3Device);
            state_.i1Pro3Open[device.tablePosition] = false;
        } else {
            I1Pro::ForgetModes(session_);
            I1ProModule::I1CloseDevice(session_.i1Device);
            state_.i1Open[device.tablePosition] = false;
        }
    }

    // True means a calibration is complete. False covers failure as well as the first of the two
    // transmissive steps.
    bool Calibrate(ConnectionForm& form, const std::string& type) override
    {
        return IsI1Pro3(session_.InstrumentName) ? CalibrateI1Pro3(form, type) : CalibrateI1Pro(form, type);
    }

    // When the rules give no mode for this name, type and condition, there is nothing to set and
    // the result is true without a library call. Otherwise only code 0 counts as success.
    bool SetMeasurementMode(const std::string& type, const std::string& condition) override
    {
        const auto mode = CalibrationRules::I1Pro3MeasurementMode(session_.InstrumentName, type, condition);
        return !mode || I1Pro3Module::I1Pro3SetOption(session_.i1Pro3Device, "MeasurementMode", *mode) == 0;
    }

protected:
    // No value means that this instrument has no option to ask about a filter. That is kept apart
    // from an answer, which ReflectiveFilterFromAnswer translates for the instrument's name.
    std::optional<std::string> DeviceFilter() override
    {
        const std::string name = Name();
        const std::string_view key = ReflectiveFilterOptionKey(name);
        if (key.empty())
            return std::nullopt;
        std::string answer;
        int64_t length = 0;
        if (name == "i1Pro")
            I1ProModule::I1GetOption(session_.i1Device, std::string(key), answer, length);
        else
            I1Pro3Module::I1Pro3GetOption(session_.i1Pro3Device, std::string(key), answer, length);
        return ReflectiveFilterFromAnswer(name, answer);
    }

    // Acts only for the two i1Pro3 names. The expiry is refreshed first because the comparison
    // below reads expire_time: below kMinExpireMinutes the user is prompted to calibrate, from
    // that value up the step finishes as calibrated.
    void StepWithoutPrompt(ConnectionForm& form, const std::string& type) override
    {
        (void)type;
        const std::string name = Name();
        if (name != "i1Pro3(LA)" && name != "i1Pro3(SA)")
            return;
        form.RefreshExpiry();
        if (state_.expire_time < kMinExpireMinutes)
            form.SetCalibrateText(std::string(kI1Pro3Prompt));
        else
            form.FinishCalibration(true);
    }

private:
    // Settles the filter and measurement condition, then runs the step named by the button's
    // caption. The button is disabled meanwhile, so every way out of the method has to enable it
    // again.
    bool CalibrateI1Pro(ConnectionForm& form, const std::string& type)
    {
        form.Enable(Control::Calibrate, false);
        const std::string choice = form.IlluminantChoice();
        std::string condition;
        // Any revision but "E" has its condition fixed by the hardware: answer "0" gives M0 with
        // filter "None", "1" gives M2 with "UV-Cut". Any other answer leaves condition empty, and
        // the reflectance calibration then uses the mode the library already holds. On revision
        // "E" the user's choice is the condition.
        if (session_.i1Revision != "E") {
            std::string answer;
            int64_t length = 0;
            if (I1ProModule::I1GetOption(session_.i1Device, "HasUVcutFilter", answer, length) != 0)
                answer.clear();
            if (answer == "0") {
                session_.InstrumentFilter = "None";
                condition = "M0 (Illum. A)";
            } else if (answer == "1") {
                session_.InstrumentFilter = "UV-Cut";
                condition = "M2 (UV Cut)";
            }
        } else {
            session_.InstrumentFilter = "None";
            condition = choice;
        }
        form.ShowCalibrating(true);
        bool calibrated = false;
        // Read before the branches because the first transmissive step changes the caption, and
        // the second step must wait for the next click.
        const std::string caption = form.Caption(Control::Calibrate);
        if (caption == "Calibrate") {
            std::string message;
            bool ok = false;
            // The M0+M1+M2 test has to come before the plain reflective one, which would otherwise
            // take that choice too and pass it on as a single condition.
            if (type == "Emissive-Monitor")
                ok = I1Pro::Calibrate_i1_EmissiveSpot(session_, message);
            else if (type == "Emissive-Light")
                ok = I1Pro::Calibrate_i1_AmbientSpot(session_, message);
            else if (type == "Emissive-Flash")
                ok = I1Pro::Calibrate_i1_Flash(session_, message);
            else if (type == "Reflective" && choice == "M0+M1+M2")
                ok = I1Pro::Calibrate_i1_DualReflectanceSpot(session_, message);
            else if (type == "Reflective")
                ok = I1Pro::Calibrate_i1_ReflectanceSpot(session_, session_.i1Revision, condition, message);
            else if (type == "Transmissive")
                ok = I1Pro::Calibrate_i1_Transmissive(session_, message);
            else {
                // An unknown type calibrates nothing. This early return skips the enabling at the
                // end, so it is done here.
                form.Enable(Control::Calibrate, true);
                return false;
            }
            if (!ok) {
                form.ShowCalibrationFailed(message);
            } else if (type == "Transmissive") {
                // The instrument is calibrated but the light box is not yet measured, so
                // calibrated stays false. The new caption sends the next click to the light-box
                // branch.
                form.SetCaption(Control::Calibrate, "Calibrate Trans.");
                form.SetCalibrateText("Place the i1Pro on the light box measurement spot then click Calibrate Trans.");
            } else {
                form.ShowCalibrationSuccess();
                calibrated = true;
            }
        } else if (caption == "Calibrate Trans.") {
            // The shared routine is given this instrument's reading function; its result becomes
            // the result of the whole calibration.
            calibrated = CalibrateLightBox(form, I1Pro::Calibrate_i1_Transmissive2);
        }
        form.Enable(Control::Calibrate, true);
        return calibrated;
    }

    // Follows the same two-click scheme as the i1Pro, but calibrates all of the instrument's
    // listed modes, or its M3 modes, in one pass instead of a single mode for the type.
    bool CalibrateI1Pro3(ConnectionForm& form, const std::string& type)
    {
        form.Enable(Control::Calibrate, false);
        if (EqualsIgnoringCase(session_.InstrumentName, "i1Pro3(LA)")) {
            // Polarizer needs both the mounted M3 head and the M3 choice; either one alone does
            // not set it.
            if (I1Pro3::IsM3HeadMounted(session_) && form.IlluminantChoice() == "M3 (Polarized)")
                session_.InstrumentFilter = "Polarizer";
        } else {
            session_.InstrumentFilter = "None";
        }
        bool calibrated = false;
        const std::string caption = form.Caption(Control::Calibrate);
        if (caption == "Calibrate") {
            form.ShowCalibrating(true);
            // The filter settled above picks the pass: with "Polarizer" only modes whose name
            // contains "M3" are calibrated, otherwise every listed mode.
            const bool ok = session_.InstrumentFilter == "Polarizer" ? I1Pro3::Calibrate_i1Pro3_AllM3Modes(session_)
                                                                     : I1Pro3::Calibrate_i1Pro3_AllModes(session_);
            if (!ok) {
                // The light-box step follows only a calibration that succeeded.
                form.ShowCalibrationFailed("Calibration failed.");
            } else if (type == "Transmissive") {
                std::string message;
                // The pass above leaves the library in the last mode it calibrated, so this step
                // sets the emission mode and calibrates again before the light box is read.
                if (I1Pro3::Calibrate_i1Pro3_Transmissive(session_, message)) {
                    form.SetCaption(Control::Calibrate, "Calibrate Trans.");
                    form.SetCalibrateText(
                        "Place the i1Pro3 on the light box measurement spot then click Calibrate Trans.");
                } else {
                    form.ShowCalibrationFailed(message);
                }
            } else {
                form.ShowCalibrationSuccess();
                calibrated = true;
            }
        } else if (caption == "Calibrate Trans.") {
            calibrated = CalibrateLightBox(form, I1Pro3::Calibrate_i1Pro3_Transmissive2);
        }
        form.Enable(Control::Calibrate, true);
        // The remaining time is shown once a calibration succeeded.
        if (calibrated)
            state_.CalibrationSuccessful = true;
        form.RefreshExpiry();
        return calibrated;
    }
};

} // namespace

std::unique_ptr<InstrumentFamily> MakeI1ProFamily(InstrumentSession& session, ConnectionState& state)
{
    return std::make_unique<I1ProFamily>(session, state);
}

// Rebuilds the device rows, i1Pro devices first and then i1Pro3, and returns the list made from
// them. Each library is queried in its own guarded block, so a missing one does not keep the other
// from being listed.
std::string EnumerateDevices(InstrumentSession& session, ConnectionState& state)
{
    state.deviceRows.clear();
    // A maker's library the user has not installed, or one that lacks a
    // function, lists none of its devices and says nothing: the window opens
    // on every install, and the instrument that needs the library says so
    // when it is chosen. The other library and the fixed names still follow.
    auto quietly = [](auto&& enumerate) {
        // Only a failed lookup of a library or function is swallowed; other exceptions still reach
        // the caller.
        try {
            enumerate();
        } catch (const FunctionNotFoundError&) {
        }
    };
    quietly([&] {
        int64_t count = 0;
        const int64_t code = I1ProModule::I1GetDevices(session.i1DeviceList, count);
        session.ni1Devices = count;
        if (code != 0)
            return;
        // The bound also holds the index inside the fixed tables, whatever count is.
        for (int i = 0; i < std::min<int64_t>(count, kMaxDevicesPerFamily); ++i) {
            void* device = session.i1DeviceList[i];
            if (I1ProModule::I1OpenDevice(device) != 0)
                continue;
            // Marked before the type is checked, so a device that is opened but then refused a row
            // is still closed by CloseEnumeratedDevices.
            state.i1Open[i] = true;
            std::string type, serial, revision;
            int64_t length = 0;
            if (I1ProModule::I1GetOption(device, "DeviceTypeKey", type, length) != 0
                || !AcceptedDeviceType(DeviceRow::Family::I1Pro, type))
                continue;
            I1ProModule::I1GetOption(device, "SerialNumber", serial, length);
            // The row stores the table index i, not its own place in the list, because devices
            // skipped above leave gaps.
            state.deviceRows.push_back({DeviceRow::Family::I1Pro, i, type, serial});
            I1ProModule::I1GetOption(device, "HWRevision", revision, length);
            session.i1DeviceRev[i] = revision;
        }
    });
    quietly([&] {
        uint32_t count = 0;
        const int64_t code = I1Pro3Module::I1Pro3GetDevices(session.i1Pro3DeviceList, count);
        session.ni1Pro3Devices = count;
        if (code != 0)
            return;
        for (int i = 0; i < std::min<int64_t>(count, kMaxDevicesPerFamily); ++i) {
            void* device = session.i1Pro3DeviceList[i];
            if (I1Pro3Module::I1Pro3OpenDevice(device) != 0)
                continue;
            // As with the i1Pro, set before the type check so that a refused device is closed
            // later too.
            state.i1Pro3Open[i] = true;
            std::string type, serial, revision;
            int64_t length = 0;
            if (I1Pro3Module::I1Pro3GetOption(device, "DeviceTypeKey", type, length) != 0
                || !AcceptedDeviceType(DeviceRow::Family::I1Pro3, type))
                continue;
            I1Pro3Module::I1Pro3GetOption(device, "SerialNumber", serial, length);
            state.deviceRows.push_back({DeviceRow::Family::I1Pro3, i, type, serial});
            I1Pro3Module::I1Pro3GetOption(device, "HWRevision", revision, length);
            session.i1Pro3DeviceRev[i] = revision;
        }
    });
    return InstrumentList(state.deviceRows);
}

// Goes by the open flags rather than the rows, which also reaches devices that were opened but
// never listed. Each close has its own Guarded call.
void CloseEnumeratedDevices(ConnectionForm& form, InstrumentSession& session, ConnectionState& state)
{
    for (int i = 0; i < kMaxDevicesPerFamily; ++i) {
        if (state.i1Open[i])
            form.Guarded([&] { I1ProModule::I1CloseDevice(session.i1DeviceList[i]); });
        if (state.i1Pro3Open[i])
            form.Guarded([&] { I1Pro3Module::I1Pro3CloseDevice(session.i1Pro3DeviceList[i]); });
    }
    // Cleared after the closing loop, which needs the flags. From here on, choosing a row opens
    // its device again.
    state.i1Open = {};
    state.i1Pro3Open = {};
}

// False means there is no expiry to show because no calibration has succeeded. Only "i1Pro3(LA)",
// in any letter case, asks the library for the remaining time; for other names expire_time stays
// as it was and the result is true.
bool ReadCalibrationExpiry(InstrumentSession& session, ConnectionState& state)
{
    if (!state.CalibrationSuccessful)
        return false;
    if (EqualsIgnoringCase(session.InstrumentName, "i1Pro3(LA)")) {
        std::string answer;
        int64_t length = 0;
        I1Pro3Module::I1Pro3GetOption(session.i1Pro3Device, "TimeUntilCalibrationExpire", answer, length);
        state.expire_time = ExpireMinutes(answer);
    }
    return true;
}
