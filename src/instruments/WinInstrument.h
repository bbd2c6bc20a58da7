#pragma once
// The "Instrument Connection" window: choosing, connecting and setting up an
// instrument. The rules it follows are in instruments/InstrumentRules.h.
#include "app/AppWindow.h"
#include "instruments/InstrumentRules.h"

#include <QString>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct InstrumentSession;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;

class WinInstrument : public AppWindow {
    Q_OBJECT
public:
    // The one instance, created on first use.
    static WinInstrument* Instance();
    // The instance if one exists (tests, closing).
    static WinInstrument* Existing();

    // Controls, in the order they are created.
    QGroupBox* GrpConnection = nullptr;
    QLabel* TxtPort = nullptr;
    QPushButton* BtnConnect = nullptr;
    QComboBox* PopPort = nullptr;
    QLabel* TxtConnect = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* TxtBaud = nullptr;
    QComboBox* PopBaud = nullptr;
    QGroupBox* GrpInstrument = nullptr;
    QComboBox* PopInstrument = nullptr;
    QLabel* StaticText1 = nullptr;
    QGroupBox* GrpOptions = nullptr;
    QLabel* TxtGeometry = nullptr;
    QLabel* TxtIlluminant = nullptr;
    QLabel* LbLIlluminantLabel = nullptr;
    QLabel* LblGeometry = nullptr;
    QComboBox* PopAperture = nullptr;
    QLabel* LblAperture = nullptr;
    QComboBox* PopFilter = nullptr;
    QLabel* LblFilter = nullptr;
    QComboBox* PopType = nullptr;
    QLabel* LblType = nullptr;
    QLabel* TxtAperture = nullptr;
    QComboBox* CmbIlluminant = nullptr;
    QLabel* StaticText21 = nullptr;
    QLabel* LblInstrSerNum = nullptr;
    QLabel* TxtFilter = nullptr;
    QComboBox* CmbGeometry = nullptr;
    QGroupBox* GrpCalibration = nullptr;
    QLabel* TxtCalibrate = nullptr;
    QPushButton* BtnCalibrate = nullptr;
    QLabel* TxtCalExpire = nullptr;

    // The window's own state.
    int64_t fdmeasmode = 0;
    int64_t expire_time = 0;
    bool CalibrationSuccessful = false;

    void Event_Open();
    void Event_Close();
    void Event_Moved();

    void InitFilter(const std::string& list);
    void InitAperture(const std::string& list);
    void InitGeometry(const std::string& list);
    void InitType(const std::string& list);
    void ShowCalibrationSuccess();
    void ShowCalibrationFailed(const std::string& message);
    // The instrument list; also records which row names which device.
    void GetDeviceNames(std::string& names);
    void InitInstrument(const std::string& list);
    void InitIlluminant(const std::string& list);
    void GetExpireTime_i1Pro3();
    void InitSerialNumber(const std::string& serialNumber);

    void PopInstrument_Change();
    void BtnConnect_Action();
    void PopPort_Change();
    void PopBaud_Change();
    void PopType_Change();
    // One step of the connected instrument's calibration; ends by handing
    // its outcome to FinishCalibration.
    void BtnCalibrate_Action();
    // With true: the instrument settings, its measuring mode and condition,
    // then the measuring window asked for. False changes nothing.
    void FinishCalibration(bool calibrated);
    // What FinishCalibration was handed, for tests.
    int FinishCalibrationCalls = 0;
    bool FinishCalibrationLast = false;

    // The device rows of the last enumeration, in row order.
    const std::vector<InstrumentRules::DeviceRow>& DeviceRows() const { return deviceRows_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WinInstrument();
    void CreateControls();
    void FillList(QComboBox* list, const std::string& options, int selected);
    void ShowListOrLabel(QComboBox* list, QLabel* label, const std::string& options, void (WinInstrument::*handler)());
    void CloseEnumeratedDevices();
    void ChooseI1Device(int row);
    void ChooseMYIRO();
    void ChooseEXact();
    void ShowDeviceChosen(const std::string& types, const std::string& serialNumber);
    void ShowPortControls(bool port, bool baud);
    void CalibrationStep(const std::string& name);
    // The connect case of a key; the type row to select (0, or -1 for none),
    // or nullopt when no instrument connected.
    std::optional<int> ConnectCase(const std::string& key, int port);
    void Disconnect();
    // Closes every measuring window that exists, so none polls an instrument going away.
    static void CloseMeasuringWindows();
    // Ends the connection of an instrument the window keeps open by its key.
    static void EndConnection(const std::string& key);

    // The calibration flows; each returns the flag handed to FinishCalibration.
    bool CalibrateWithFlow();
    bool CalibrateInstrumentObject(const std::string& type);
    bool CalibrateFD7(const std::string& type);
    bool CalibrateI1Pro(const std::string& type);
    bool CalibrateI1Pro3(const std::string& type);
    bool CalibrateColorEye();
    bool CalibratePhotoResearch(const std::string& type);
    bool CalibrateSpectrolino(const std::string& type);
    // The light-box step of a two-click transmissive calibration.
    bool CalibrateLightBox(bool (*measure)(InstrumentSession&));
    // "Calibrating..." redrawn at once; in black for the library instruments.
    void ShowCalibrating(bool black);
    void SetCalibrateCaption(const char* caption);
    bool CalibrateCaptionIs(const char* caption) const;

    void PopFilter_Change();
    void PopAperture_Change();
    void CmbGeometry_TextChanged();
    void CmbIlluminant_Change();

    std::vector<InstrumentRules::DeviceRow> deviceRows_;
    // Devices opened by the enumeration and not closed since.
    std::array<bool, InstrumentRules::kMaxDevicesPerFamily> i1Open_{}, i1Pro3Open_{};
    bool closed_ = false;
};
