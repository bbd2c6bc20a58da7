/*
 * Declares a single-window editor whose controls are public members and whose handlers carry each
 * user action to a few shared methods. Naming state runs from the controls through NamingChanged
 * into the example label and the manual name. Row changes are followed by SetChartMonModified, and
 * the closing steps use modified_ to decide what to ask. Access goes through Instance or Existing,
 * since the constructor is private.
 */
#pragma once
// The "Define Emissive-Monitor Chart" editor: a list of named RGB patches,
// generated as sets or added one by one, saved as a chart file.
#include "charts/WinDefineChartEditor.h"
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTabWidget;
class QTableWidget;
class QToolButton;

class WinDefineChartEmisMon : public AppWindow {
    Q_OBJECT
public:
    static WinDefineChartEmisMon* Instance();
    static WinDefineChartEmisMon* Existing();

    // These hold the separators as they appear in names, already converted from the box texts. The
    // first joins prefix and number; the other two stand between R and G and between G and B.
    std::string SeparatorString;
    std::string SeparatorStringRG;
    std::string SeparatorStringGB;
    int64_t IdNum = 0;

    // CreateControls fills in these pointers during construction, so the handlers use them without
    // null checks.
    QCheckBox* ChkAutoNaming = nullptr;
    QLabel* TxtExampleId = nullptr;
    QCheckBox* ChkRGBName = nullptr;
    QStackedWidget* PnlNaming = nullptr;
    QLineEdit* FldIdRoot = nullptr;
    QComboBox* CmbSeparator = nullptr;
    QLineEdit* FldIdNum = nullptr;
    QComboBox* PopNumDigits = nullptr;
    QLabel* TxtNameB = nullptr;
    QComboBox* CmbSeparatorGB = nullptr;
    QLabel* TxtNameG = nullptr;
    QComboBox* CmbSeparatorRG = nullptr;
    QLabel* TxtNameR = nullptr;
    QTabWidget* TabPanel1 = nullptr;
    QLineEdit* FldSamples = nullptr;
    QLineEdit* FldId = nullptr;
    QToolButton* Bvl3DChart = nullptr;
    QToolButton* Bvl1DChart = nullptr;
    QSlider* SldSamples = nullptr;
    QSlider* SldBlu = nullptr;
    QSlider* SldGrn = nullptr;
    QSlider* SldRed = nullptr;
    QLineEdit* FldBlu = nullptr;
    QLineEdit* FldGrn = nullptr;
    QLineEdit* FldRed = nullptr;
    QLabel* TxtColor = nullptr;
    QComboBox* PopColor = nullptr;
    QPushButton* BtnOpen = nullptr;
    // Created as a RowReorderTable, though declared by its base type.
    QTableWidget* LstPatch = nullptr;
    QPushButton* BtnAddPatches = nullptr;
    QPushButton* BtnDone = nullptr;
    QLineEdit* FldChartName = nullptr;
    QPushButton* BtnClearAll = nullptr;

    // Handlers.
    void BtnAddPatches_Action();
    void TabPanel1_Change();
    void Bvl3DChart_Action();
    void Bvl1DChart_Action();
    void FldSamples_LostFocus();
    void SldSamples_ValueChanged();
    void PopColor_Change();
    void ChannelSlider_ValueChanged(QSlider* slider, QLineEdit* field, QLabel* label, const char* letter);
    void ChannelField_LostFocus(QSlider* slider, QLineEdit* field, QLabel* label, const char* letter);
    bool LstPatch_KeyDown(const QString& key);
    void BtnDone_Action();
    void BtnOpen_Action() { ChartOpen(); }
    void BtnClearAll_Action() { EraseChart(); }
    void Event_Open();
    // True keeps the window open.
    bool Event_CancelClose(bool appQuitting);
    // Q_INVOKABLE lets these be called by name through Qt's meta-object system, so renaming one
    // can break a caller without a compile error.
    Q_INVOKABLE void Event_EnableMenuItems();
    Q_INVOKABLE bool _FileSaveAs_Action();
    Q_INVOKABLE bool _FileClose_Action();

    // Own methods.
    void NamingChanged();
    void SetNumDigits();
    void SetChartMonModified();
    void ResetChartMonModified();
    // True when a file was written.
    bool ChartSave();
    void ChartOpen();
    // Does not mark the chart as modified; the caller does so after its last row.
    void AddPatchToList(const std::string& name, int64_t red, int64_t green, int64_t blue);
    void EraseChart();
    bool ChartMonModified() const { return modified_; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinDefineChartEmisMon();
    void CreateControls();
    ChartEditing::Document AsDocument();
    // Change it only through SetChartMonModified and ResetChartMonModified, which keep the title
    // mark equal to it.
    bool modified_ = false;
};
