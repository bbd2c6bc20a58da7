#pragma once
// The "Make Chart Image from Specimens" window: the inputs of a chart image
// made from specimens beside a canvas for the chart. Only the surround colour
// acts so far; the other controls hold what the user enters.
#include "common/Color.h"
#include "ui/AppWindow.h"
#include "ui/FocusWatcher.h"

#include <QString>

#include <string>

class ColorSelector;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableWidget;
class QToolButton;

class WinMakeImageFromSpecimens : public AppWindow {
    Q_OBJECT
public:
    // The open window, or a new one built from its form.
    static WinMakeImageFromSpecimens* Instance();
    // The open window, or null.
    static WinMakeImageFromSpecimens* Existing();

    bool ChartWidthDefined = false;
    bool ChartHeightDefined = false;
    std::string SeparatorString;
    bool ChartReflModified = false;
    bool ByRows = true;
    Color SurroundColor{255, 255, 255};

    QGroupBox *GroupBox1 = nullptr, *GroupBox2 = nullptr;
    QTableWidget* LstPatches = nullptr;
    QTabWidget* TabLayout = nullptr;
    QLineEdit *FldRectNumH = nullptr, *FldRectNumV = nullptr, *FldRectSpaceH = nullptr, *FldRectSpaceV = nullptr,
              *FldRectP1ULX = nullptr, *FldRectP1ULY = nullptr, *FldRectSizeW = nullptr, *FldRectSizeH = nullptr,
              *FldArbLocY = nullptr, *FldArbSizeV = nullptr, *FldArbSizeH = nullptr, *FldArbLocX = nullptr,
              *FldChartSizeH = nullptr, *FldChartName = nullptr, *FldChartSizeV = nullptr;
    QToolButton *BvlByColumns = nullptr, *BvlByRows = nullptr;
    QWidget* CanChart = nullptr;
    QPushButton *BtnAddPatches = nullptr, *BtnCreate = nullptr, *BtnOpen = nullptr, *BtnClear = nullptr;
    QComboBox *PopUnits = nullptr, *PopRGBSpace = nullptr, *PopObserver = nullptr, *PopIlluminant = nullptr;
    QRadioButton *RdoLab = nullptr, *RdoRGB = nullptr;
    ColorSelector* CSelSurround = nullptr;

    // The window's handlers: all but the surround colour's are still empty.
    bool LstPatches_CellClick(int row, int column, int x, int y);
    bool LstPatches_CellKeyDown(int row, int column, const QString& key);
    bool LstPatches_KeyDown(const QString& key);
    void FldArbLocY_Open();
    void FldArbSizeV_Open();
    void FldArbSizeH_Open();
    void FldArbLocX_Open();
    void BvlByColumns_Action();
    void BvlByRows_Action();
    void CanChart_Paint();
    void BtnAddPatches_Action();
    void BtnCreate_Action();
    void FldChartSizeH_Open();
    void FldChartSizeH_LostFocus();
    void BtnOpen_Action();
    void FldChartSizeV_Open();
    void FldChartSizeV_LostFocus();
    // Lets the user pick the patch surround colour, starting from the one shown.
    bool CSelSurround_MouseDown(int x, int y);
    void BtnClear_Action();
    void Event_Open();
    bool Event_CancelClose(bool appQuitting);

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinMakeImageFromSpecimens();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();

    bool closing_ = false;
    // The size fields' lost-focus handlers; goes before the fields do.
    FocusWatcher focus_;
};
