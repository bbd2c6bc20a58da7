#pragma once
// The "Instrument Connection" window: choosing, connecting and setting up an
// instrument. It builds the form; what each instrument family does with it is
// in instruments/InstrumentFamily.h, the rules in instruments/InstrumentRules.h.
#include "settings/WindowSession.h"
#include "instruments/InstrumentFamily.h"
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTimer;

class WinInstrument : public AppWindow, public ConnectionState, public ConnectionForm {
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

    void Event_Open();
    void Event_Close();
    void Event_Moved();

    void InitFilter(const std::string& list) override;
    void InitAperture(const std::string& list) override;
    void InitGeometry(const std::string& list) override;
    void InitType(const std::string& list) override;
    void ShowCalibrationSuccess() override;
    void ShowCalibrationFailed(const std::string& message) override;
    // The instrument list; also records which row names which device.
    void GetDeviceNames(std::string& names);
    void InitInstrument(const std::string& list);
    void InitIlluminant(const std::string& list) override;
    void GetExpireTime_i1Pro3();
    void InitSerialNumber(const std::string& serialNumber) override;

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
    void FinishCalibration(bool calibrated) override;
    // What FinishCalibration was handed, for tests.
    int FinishCalibrationCalls = 0;
    bool FinishCalibrationLast = false;

    // The device rows of the last enumeration, in row order.
    const std::vector<InstrumentRules::DeviceRow>& DeviceRows() const { return deviceRows; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    WinInstrument();
    void CreateControls();
    void FillList(QComboBox* list, const std::string& options, int selected);
    void ShowListOrLabel(QComboBox* list, QLabel* label, const std::string& options, void (WinInstrument::*handler)());
    // The adapter of the instrument named; null without an application.
    std::unique_ptr<InstrumentFamily> Family(const std::string& name);
    std::string TypeText() const;
    void Disconnect();
    // The disconnection's window and state steps; the instrument is told
    // only when it can answer.
    void EndSession(bool instrumentAnswers);
    // A serial link may have ended: the window goes back to Connect when the
    // connected instrument's link has.
    void LinkEnded();
    // Closes every measuring window that exists, so none polls an instrument going away.
    static void CloseMeasuringWindows();

    void PopFilter_Change();
    void PopAperture_Change();
    void CmbGeometry_TextChanged();
    void CmbIlluminant_Change();

    // The form as the adapters drive it.
    void Enable(Control control, bool enabled) override;
    void Show(Control control, bool shown) override;
    void SetCaption(Control button, const std::string& caption) override;
    std::string Caption(Control button) const override;
    void ShowGroup(Group group) override;
    void ShowPortControls(bool port, bool baud) override;
    bool PortPicked() const override;
    void ClearPort() override;
    void SetConnectText(const std::string& text, std::optional<Tone> tone) override;
    void Settle() override;
    void SelectType(int row) override;
    void SetIlluminantText(const std::string& text) override;
    void ShowIlluminantLabel(bool shown) override;
    void ShowDeviceChosen(const std::string& types, const std::string& serialNumber) override;
    std::string IlluminantChoice() const override;
    void SetCalibrateText(const std::string& text) override;
    void SetCalibratePrompt(const std::string& text) override;
    void ResetCalibrateColour() override;
    void ShowCalibrating(bool black) override;
    void RefreshExpiry() override { GetExpireTime_i1Pro3(); }
    void Tell(const std::string& message) override;
    void Beep() override;
    bool Guarded(const std::function<void()>& step) override;
    QWidget* ControlWidget(Control control) const;

    WindowSession session_;
    bool closed_ = false;
    // Runs LinkEnded once the handler that ended the link has returned; the
    // window's own, so nothing of it outlives the window.
    QTimer* linkEnded_ = nullptr;
};
