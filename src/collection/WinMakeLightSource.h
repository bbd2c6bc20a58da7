#pragma once
// The "Create Light Source" window: adds a series of Planckian or CIE daylight
// light-source specimens, at rising temperatures, to the current collection.
#include "ui/AppWindow.h"

#include <QPointer>

#include <memory>
#include <string>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Specimen;

class WinMakeLightSource : public AppWindow {
    Q_OBJECT
public:
    // The one window, created on first use.
    static WinMakeLightSource* Instance();

    QGroupBox* GroupBox1 = nullptr;
    QRadioButton* RdoPlanckian = nullptr;
    QRadioButton* RdoDSeries = nullptr;
    QLabel* LblCCT = nullptr;
    QLineEdit* FldInitialCCT = nullptr;
    QLabel* LblCCT2 = nullptr;
    QLabel* LblCCT1 = nullptr;
    QLineEdit* FldCCTInc = nullptr;
    QLabel* LblCCT3 = nullptr;
    QLabel* LblCCT4 = nullptr;
    QLineEdit* FldNumIllum = nullptr;
    QPushButton* BtnCreate = nullptr;

    // The most specimens one Create makes; more is taken for a typing slip.
    static constexpr int64_t kMaxQuantity = 1000;

    // One synthetic emissive-light specimen at T kelvin, named P<T> or D<T>,
    // on the 1 nm grid with its 1 nm data prepared; dated `date` ("YYYY-MM-DD").
    static std::shared_ptr<Specimen> MakeLightSourceSpecimen(bool planckian, double T, const std::string& date);

    void BtnCreate_Action();

private:
    WinMakeLightSource();
    void CreateControls();
};
