#pragma once
// One adapter per instrument family (i1Pro and i1Pro3, MYIRO-1, eXact, FD-7,
// Photo Research, Spectrolino, ColorEye XTH): what choosing, connecting,
// a specimen type, calibrating and disconnecting do for that family. The
// connection window builds its form and hands it to the adapter of the
// instrument in use, as a ConnectionForm.
#include "instruments/InstrumentRules.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct InstrumentSession;

// What the connection window keeps between clicks for the adapters.
struct ConnectionState {
    int64_t fdmeasmode = 0;
    int64_t expire_time = 0;
    bool CalibrationSuccessful = false;
    // The device rows of the last enumeration, in row order.
    std::vector<InstrumentRules::DeviceRow> deviceRows;
    // Devices opened by the enumeration and not closed since.
    std::array<bool, InstrumentRules::kMaxDevicesPerFamily> i1Open{}, i1Pro3Open{};
};

// The connection window as the adapters see it.
class ConnectionForm {
public:
    enum class Control { Connect, Calibrate, Type, Filter, Aperture, Geometry, Illuminant, Instrument };
    enum class Group { Connection, Options, Calibration };
    enum class Tone { Black, Green };

    virtual ~ConnectionForm() = default;

    virtual void Enable(Control control, bool enabled) = 0;
    virtual void Show(Control control, bool shown) = 0;
    // The caption of the Connect or Calibrate button.
    virtual void SetCaption(Control button, const std::string& caption) = 0;
    virtual std::string Caption(Control button) const = 0;
    virtual void ShowGroup(Group group) = 0;

    virtual void ShowPortControls(bool port, bool baud) = 0;
    virtual bool PortPicked() const = 0;
    // Forgets the port and hides it.
    virtual void ClearPort() = 0;
    // The connection text, drawn at once.
    virtual void SetConnectText(const std::string& text, std::optional<Tone> tone = std::nullopt) = 0;
    // Lets the window draw what it was told before a long call.
    virtual void Settle() = 0;

    virtual void InitType(const std::string& list) = 0;
    virtual void InitFilter(const std::string& list) = 0;
    virtual void InitGeometry(const std::string& list) = 0;
    virtual void InitAperture(const std::string& list) = 0;
    virtual void InitIlluminant(const std::string& list) = 0;
    virtual void InitSerialNumber(const std::string& serialNumber) = 0;
    // Selects a type row and runs its handling.
    virtual void SelectType(int row) = 0;
    virtual void SetIlluminantText(const std::string& text) = 0;
    // The illuminant label and its caption, shown or hidden together.
    virtual void ShowIlluminantLabel(bool shown) = 0;
    // An enumerated or library device was chosen: its types, the serial
    // number, and Disconnect offered.
    virtual void ShowDeviceChosen(const std::string& types, const std::string& serialNumber) = 0;
    // The measurement condition chosen in the illuminant list.
    virtual std::string IlluminantChoice() const = 0;

    virtual void SetCalibrateText(const std::string& text) = 0;
    // A prompt in plain black.
    virtual void SetCalibratePrompt(const std::string& text) = 0;
    virtual void ResetCalibrateColour() = 0;
    virtual void ShowCalibrating(bool black) = 0;
    virtual void ShowCalibrationSuccess() = 0;
    virtual void ShowCalibrationFailed(const std::string& message) = 0;
    // The i1Pro3's remaining calibration time, read again and shown.
    virtual void RefreshExpiry() = 0;
    virtual void FinishCalibration(bool calibrated) = 0;

    virtual void Tell(const std::string& message) = 0;
    virtual void Beep() = 0;
    // Runs a step; a library function not found or a serial instrument that
    // stops answering is said and ends the step. False when it ended so.
    virtual bool Guarded(const std::function<void()>& step) = 0;
};

class InstrumentFamily {
public:
    InstrumentFamily(InstrumentSession& session, ConnectionState& state) : session_(session), state_(state) {}
    virtual ~InstrumentFamily() = default;

    // The instrument was chosen in the list (row: its position there).
    virtual void Choose(ConnectionForm& form, int row) { (void)form, (void)row; }
    // The Connect button: the type row to select (0, or -1 for none), or
    // nullopt when nothing connected.
    virtual std::optional<int> Connect(ConnectionForm& form, int port)
    {
        (void)form, (void)port;
        return std::nullopt;
    }
    // Lets the instrument go (Disconnect, the window closing).
    virtual void EndConnection() {}
    // Whether the instrument's serial link has ended (its port found gone, or
    // closed by another window); false for an instrument on no serial link.
    virtual bool LinkEnded() const { return false; }
    // The message of a port found gone that nobody has said yet, if any.
    virtual std::optional<std::string> UnsaidLoss() const { return std::nullopt; }
    // Closes the instrument's port without a word to the instrument, which
    // is gone or never answered.
    virtual void LetGo() {}
    // The Disconnect button, row being the instrument's row.
    virtual void Disconnect(ConnectionForm& form, int row)
    {
        (void)form, (void)row;
        EndConnection();
    }
    // A specimen type was chosen: its options, then the calibration step.
    virtual void TypeChosen(ConnectionForm& form, const std::string& type);
    // One click of the Calibrate button; true when calibrated.
    virtual bool Calibrate(ConnectionForm& form, const std::string& type)
    {
        (void)form, (void)type;
        return false;
    }
    // Puts the instrument in the mode of a calibrated type; false when refused.
    virtual bool SetMeasurementMode(const std::string& type, const std::string& condition)
    {
        (void)type, (void)condition;
        return true;
    }
    // False when the instrument refused the aperture at that row.
    virtual bool SetAperture(int row)
    {
        (void)row;
        return true;
    }

protected:
    // The instrument name with a Photo Research model widened to the family.
    std::string Name() const;
    void CalibrationStep(ConnectionForm& form, const std::string& type);
    // The caption a calibration step starts with; nullopt keeps the shown one.
    virtual std::optional<std::string> StepCaption(const std::string& type) const
    {
        (void)type;
        return "Calibrate";
    }
    // What a calibration step does after the fixed prompt, when there is none.
    virtual void StepWithoutPrompt(ConnectionForm& form, const std::string& type) { (void)form, (void)type; }
    // The reflective filter list the device itself gives; nullopt for none.
    virtual std::optional<std::string> DeviceFilter() { return std::nullopt; }
    // Whether a type turns the Calibrate button into "Next".
    virtual bool NextAfterType(const std::string& type) const
    {
        (void)type;
        return false;
    }
    // The light-box step of a two-click transmissive calibration.
    bool CalibrateLightBox(ConnectionForm& form, bool (*measure)(InstrumentSession&));

    InstrumentSession& session_;
    ConnectionState& state_;
};

// The adapter of the instrument named; a driver object in the session takes
// precedence over the name. An unknown name gets one that does nothing.
std::unique_ptr<InstrumentFamily> FamilyFor(InstrumentSession& session, ConnectionState& state,
                                            std::string_view name);

// The enumerated i1Pro and i1Pro3 devices; a library that cannot be reached
// lists no device and says nothing, and the other still looks. Fills
// state.deviceRows and returns the instrument list.
std::string EnumerateDevices(InstrumentSession& session, ConnectionState& state);
// Closes every device the enumeration left open.
void CloseEnumeratedDevices(ConnectionForm& form, InstrumentSession& session, ConnectionState& state);
// Reads an i1Pro3(LA)'s remaining minutes into state.expire_time; false when
// nothing calibrated yet, so there is nothing to show.
bool ReadCalibrationExpiry(InstrumentSession& session, ConnectionState& state);
