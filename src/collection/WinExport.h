#pragma once
// The "Export" dialog: the user picks one of the export formats of the file
// format table, which specimens go out and what they carry; Export hands
// those choices to the front collection window's writer of that format.
// One dialog serves every collection window; it is modeless.
#include "ui/AppWindow.h"

#include <string>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class WinCollection;
struct FileFormat;
struct TextExportOptions;

class WinExport : public AppWindow {
    Q_OBJECT
public:
    // The open dialog, shown or hidden, unchanged; a freshly built one (its
    // Open handler run) when none is open.
    static WinExport* Instance();
    // The open dialog, or null.
    static WinExport* Existing();

    QPushButton *BtnCancel = nullptr, *BtnExport = nullptr, *BtnAll = nullptr, *BtnReset = nullptr;
    QGroupBox *GrpSpecimensToExport = nullptr, *GrpExportFormat = nullptr, *GrpDataReference = nullptr,
              *GrpDataFormat = nullptr, *GrpDataToExport = nullptr;
    QRadioButton *RdoAll = nullptr, *RdoSelected = nullptr, *RdoAbsolute = nullptr, *RdoRelative = nullptr,
                 *RdoDec = nullptr, *RdoPct = nullptr;
    QComboBox *PopFileFormat = nullptr, *PopChartOrSpot = nullptr;
    QLabel *TxtMessage = nullptr, *Label1 = nullptr, *Label2 = nullptr, *Label3 = nullptr;
    QStackedWidget* PagePanel1 = nullptr;
    QCheckBox *ChkSpectrum = nullptr, *ChkXYZ = nullptr, *ChkxyY = nullptr, *ChkLCHab = nullptr, *ChkLab = nullptr,
              *ChkLabCh = nullptr, *ChkLChuv = nullptr, *ChkLuv = nullptr, *ChkJCh = nullptr, *ChkJab = nullptr,
              *ChkJChab = nullptr, *ChkLuvChs = nullptr, *ChkStatusV = nullptr, *ChkRGB = nullptr,
              *Chknmpe = nullptr, *ChkICCT = nullptr, *ChkStatusE = nullptr, *ChkStatusA = nullptr,
              *ChkStatusI = nullptr, *ChkStatusT = nullptr, *ChkStatusM = nullptr, *ChkSpectralSum = nullptr,
              *Chkuv = nullptr, *ChkIndices = nullptr, *ChkRI = nullptr;
    QLineEdit *FldNumColumns = nullptr, *FldNumRows = nullptr;

    void BtnCancel_Action();
    void BtnExport_Action();
    void PopFileFormat_Change();
    void BtnAll_Action();
    void BtnReset_Action();
    void Event_Open();
    // Takes the data reference from the front collection window.
    void Event_Activate();

    // The data choices as the check boxes and RdoAll stand.
    TextExportOptions DataChoices() const;

protected:
    WinExport();
    void changeEvent(QEvent* event) override;
    // Opens clear of the windows kept above the others.
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void CreateRows(int first, int end);
    // Checks what `format` needs of `w` and calls its writer; a refusal is
    // shown as a message.
    void Dispatch(WinCollection& w, const FileFormat& format);

    bool closing_ = false;
};
