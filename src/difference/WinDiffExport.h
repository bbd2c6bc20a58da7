#pragma once
// The "Export Differences" options dialog: which test rows (all or the
// selected ones) and which difference quantities the difference export
// writes. It is not modal; "Done" hands its choices to the Difference window.
#include "difference/DifferenceExport.h"
#include "ui/AppWindow.h"

#include <map>
#include <string>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;

class WinDiffExport : public AppWindow {
    Q_OBJECT
public:
    // The open dialog, shown or hidden; a new one with the first choices when none is open.
    static WinDiffExport* Instance();
    // The open dialog, or null.
    static WinDiffExport* Existing();

    QGroupBox *GrpSpecimensToExport = nullptr, *GrpDataToExport = nullptr;
    QRadioButton *RdoAll = nullptr, *RdoSelected = nullptr;
    QPushButton *BtnAll = nullptr, *BtnReset = nullptr, *BtnCancel = nullptr, *BtnDone = nullptr;
    QCheckBox *ChkdE1976 = nullptr, *ChkdE1994 = nullptr, *ChkdECMC = nullptr, *ChkdE2000 = nullptr,
              *ChkSpectrum = nullptr, *ChkXYZ = nullptr, *ChkxyY = nullptr, *ChkSpectralSum = nullptr,
              *ChkLab = nullptr, *ChkLCHab = nullptr, *ChkLabCh = nullptr, *ChkLuv = nullptr, *ChkLChuv = nullptr,
              *ChkLuvChs = nullptr, *ChkJCh = nullptr, *ChkJab = nullptr, *ChkJChab = nullptr, *ChkICCT = nullptr,
              *ChkStatusV = nullptr, *ChkISO1 = nullptr, *ChkISO2 = nullptr, *ChkStatusA = nullptr,
              *ChkStatusE = nullptr, *ChkStatusI = nullptr, *ChkStatusM = nullptr, *ChkStatusT = nullptr;

    // The choices as the controls show them now.
    DiffExportOptions Options() const;

    void BtnDone_Action();
    void BtnCancel_Action();
    void BtnAll_Action();
    void BtnReset_Action();

protected:
    WinDiffExport();

private:
    void Layout();
    void CreateControls();
    // The check box of an option, by the option's name.
    QCheckBox* Check(const char* name) const;
};
