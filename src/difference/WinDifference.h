#pragma once
// The "Difference" window: reference and test specimens in two lists, the
// differences of the selected pair, the pass/fail verdict on the chosen
// metric with statistics over all tests, a spectral difference graph, and a
// side panel of thresholds, weights, viewing conditions and graph settings.
//
// Specimens come in only through AddReference and AddTest (measuring
// windows, drops from a collection list, pastes), each as the window's own
// copy computed under the window's conditions. Each list row names its
// specimen in its last, hidden column, so test rows can be dragged into
// another order; result slot i belongs to test row i.
#include "collection/CollectionModel.h"
#include "collection/CollectionWidgets.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/DifferenceCalculation.h"
#include "difference/DifferenceExport.h"
#include "difference/DifferenceState.h"
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct MenuItemData;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSlider;
class QStackedWidget;
class QToolButton;
class SpecimenListModel;
class Specimen;

class WinDifference : public AppWindow, public DifferenceState {
    Q_OBJECT
public:
    using Graph2D = CollectionWidgets::Graph2D;
    using ColorPatch = CollectionWidgets::ColorPatch;
    using ColorSelector = CollectionWidgets::ColorSelector;
    using UpDownArrows = CollectionWidgets::UpDownArrows;

    // The one instance, created (built, opened and shown) on first use.
    static WinDifference* Instance();
    // The instance when one exists, without creating it.
    static WinDifference* Existing();

    // --- Controls, in creation order within each kind ---
    QGroupBox *GroupBox1 = nullptr, *GroupBox3 = nullptr;
    QLabel *LblPassFail = nullptr, *Label9 = nullptr, *Label10 = nullptr, *Label11 = nullptr,
        *Label12 = nullptr, *LbldEab = nullptr, *LbldECMC = nullptr, *LbldE94 = nullptr, *LbldE2000 = nullptr,
        *Label13 = nullptr, *Label14 = nullptr, *Label15 = nullptr, *Label16 = nullptr,
        *StaticText68 = nullptr, *StaticText69 = nullptr, *LbldISO1 = nullptr, *LbldISO2 = nullptr,
        *StaticText72 = nullptr, *LbldEdensR = nullptr, *StaticText94 = nullptr, *LbldVdensr = nullptr,
        *TxtCCTLabel = nullptr, *StaticText97 = nullptr, *LbldAdensRt = nullptr, *StaticText71 = nullptr,
        *LbldMdensRt = nullptr, *StaticText73 = nullptr, *StaticText95 = nullptr, *LbldMdensGt = nullptr,
        *LbldAdensGt = nullptr, *StaticText96 = nullptr, *StaticText1 = nullptr, *LbldAdensBt = nullptr,
        *LbldMdensBt = nullptr, *StaticText75 = nullptr, *StaticText76 = nullptr, *StaticText77 = nullptr,
        *LbldEdensB = nullptr, *LbldIdensB = nullptr, *LbldTdensB = nullptr, *LbldTdensG = nullptr,
        *LbldIdensG = nullptr, *LbldEdensG = nullptr, *LbldTdensR = nullptr, *StaticText74 = nullptr,
        *StaticText93 = nullptr, *LbldIdensR = nullptr, *StaticText107 = nullptr, *LbldAdensRr = nullptr,
        *LbldAdensGr = nullptr, *LbldAdensBr = nullptr, *StaticText98 = nullptr, *StaticText104 = nullptr,
        *StaticText84 = nullptr, *LbldCCT = nullptr, *LbldPhoto = nullptr, *LbldVdenst = nullptr,
        *StaticText2 = nullptr, *StaticText3 = nullptr, *StaticText4 = nullptr, *StaticText5 = nullptr,
        *StaticText6 = nullptr, *StaticText7 = nullptr, *StaticText8 = nullptr, *StaticText9 = nullptr,
        *StaticText10 = nullptr, *StaticText11 = nullptr, *StaticText14 = nullptr, *StaticText15 = nullptr,
        *StaticText16 = nullptr, *StaticText17 = nullptr, *StaticText34 = nullptr, *StaticText22 = nullptr,
        *StaticText23 = nullptr, *StaticText24 = nullptr, *Lbldxc = nullptr, *Lbldyc = nullptr,
        *LbldXt = nullptr, *LbldYt = nullptr, *LbldZt = nullptr, *LbldJCIE = nullptr, *LbldCCIE = nullptr,
        *LbldhCIE = nullptr, *LbldLstar = nullptr, *Lbldastar = nullptr, *Lbldbstar = nullptr,
        *LbldCstarab = nullptr, *LbldHstarab = nullptr, *Lbldustar = nullptr, *Lbldvstar = nullptr,
        *LbldCstaruv = nullptr, *LbldHstaruv = nullptr, *Lbldsuv = nullptr, *LbldSum = nullptr,
        *StaticText25 = nullptr, *StaticText41 = nullptr, *StaticText42 = nullptr, *LbldacCIE = nullptr,
        *LbldbcCIE = nullptr, *StaticText61 = nullptr, *StaticText99 = nullptr, *StaticText100 = nullptr,
        *StaticText101 = nullptr, *TxtObsIllum = nullptr, *StaticText108 = nullptr, *LbldEc = nullptr,
        *Label17 = nullptr, *Label18 = nullptr, *Label19 = nullptr, *LblMetric = nullptr, *LblMean = nullptr,
        *LblStdDev = nullptr, *LblMaximum = nullptr, *LblNRefSpecimens = nullptr, *LblNTestSpecimens = nullptr,
        *Label1 = nullptr, *Label2 = nullptr, *Label73 = nullptr, *LblDiffSetFile = nullptr,
        *StaticText161112 = nullptr, *StaticText161111111 = nullptr, *StaticText16111111 = nullptr,
        *StaticText1611111 = nullptr, *StaticText161111 = nullptr, *StaticText16111 = nullptr,
        *StaticText1611 = nullptr, *Label80 = nullptr, *Label79 = nullptr, *Label78 = nullptr,
        *Label77 = nullptr, *Label76 = nullptr, *Label75 = nullptr, *Label74 = nullptr, *Label65 = nullptr,
        *Label64 = nullptr, *Label63 = nullptr, *Label62 = nullptr, *Label61 = nullptr, *Label60 = nullptr,
        *Label59 = nullptr, *Label58 = nullptr, *Label57 = nullptr, *Label56 = nullptr, *Label55 = nullptr,
        *Label54 = nullptr, *Label52 = nullptr, *Label51 = nullptr, *Label50 = nullptr, *Label49 = nullptr,
        *Label48 = nullptr, *Label47 = nullptr, *Label46 = nullptr, *Label45 = nullptr, *Label44 = nullptr,
        *Label43 = nullptr, *Label42 = nullptr, *Label41 = nullptr, *Label40 = nullptr, *Label39 = nullptr,
        *Label38 = nullptr, *Label37 = nullptr, *Label36 = nullptr, *Label35 = nullptr, *Label34 = nullptr,
        *Label28 = nullptr, *Label27 = nullptr, *Label26 = nullptr, *Label4 = nullptr, *Label5 = nullptr,
        *Label6 = nullptr, *Label7 = nullptr, *Label8 = nullptr, *Label25 = nullptr, *Label24 = nullptr,
        *Label23 = nullptr, *Label22 = nullptr, *Label21 = nullptr, *StaticText161 = nullptr,
        *Label29 = nullptr, *Label20 = nullptr, *StaticText12 = nullptr, *StaticText28 = nullptr,
        *StaticText29 = nullptr, *StaticText30 = nullptr, *StaticText19 = nullptr, *StaticText20 = nullptr,
        *StaticText39 = nullptr, *Label3 = nullptr, *StaticText37 = nullptr, *Label32 = nullptr,
        *Label33 = nullptr, *StaticText50 = nullptr, *Label31 = nullptr, *StaticText47 = nullptr,
        *StaticText49 = nullptr, *Label30 = nullptr, *StaticText46 = nullptr, *StaticText44 = nullptr,
        *StaticText45 = nullptr;
    QStackedWidget *PnlDensity = nullptr, *PnlProperties = nullptr;
    QFrame *Separator1 = nullptr, *Separator2 = nullptr, *Separator3 = nullptr, *Separator4 = nullptr,
        *Separator5 = nullptr, *Rectangle4 = nullptr, *Rectangle6 = nullptr, *Separator26 = nullptr,
        *Separator33 = nullptr, *Separator32 = nullptr, *Separator31 = nullptr, *Separator30 = nullptr,
        *Separator29 = nullptr, *Separator28 = nullptr, *Separator10 = nullptr, *Separator11 = nullptr,
        *Separator17 = nullptr, *Separator16 = nullptr;
    ColorPatch *ColorPatch1 = nullptr;
    CustomListBoxDifference *LstReference = nullptr, *LstTest = nullptr;
    Graph2D *DiffGraph = nullptr;
    QPushButton *BtnShowChart = nullptr, *BtnSaveDiffSet = nullptr, *BtnOpenDiffSet = nullptr;
    QToolButton *BvlChromaticity = nullptr, *BvlGraph = nullptr, *BvlDeltaE = nullptr;
    QLineEdit *FldThreshdEc = nullptr, *FldThreshdStatMB = nullptr, *FldThreshdStatAB = nullptr,
        *FldThreshdStatTB = nullptr, *FldThreshdStatIB = nullptr, *FldThreshdStatEB = nullptr,
        *FldThreshdISO2 = nullptr, *FldThreshdStatV = nullptr, *FldThreshdISO1 = nullptr,
        *FldThreshdStatAR = nullptr, *FldThreshdStatAG = nullptr, *FldThreshdStatER = nullptr,
        *FldThreshdStatEG = nullptr, *FldThreshdStatIR = nullptr, *FldThreshdStatIG = nullptr,
        *FldThreshdStatMR = nullptr, *FldThreshdStatMG = nullptr, *FldThreshdStatTR = nullptr,
        *FldThreshdStatTG = nullptr, *FldThreshdCCT = nullptr, *FldThreshdlux = nullptr,
        *FldThreshdcd = nullptr, *FldThreshdacCIE = nullptr, *FldThreshdbcCIE = nullptr,
        *FldThreshdhCIE = nullptr, *FldThreshdJCIE = nullptr, *FldThreshdCCIE = nullptr,
        *FldThreshdSum = nullptr, *FldThreshdsuv = nullptr, *FldThreshdustar = nullptr,
        *FldThreshdvstar = nullptr, *FldThreshdCstaruv = nullptr, *FldThreshdHstaruv = nullptr,
        *FldThreshdbstar = nullptr, *FldThreshdLstar = nullptr, *FldThreshdastar = nullptr,
        *FldThreshdHstarab = nullptr, *FldThreshdCstarab = nullptr, *FldThreshdECMC = nullptr,
        *FldThreshdE2000 = nullptr, *FldThreshdyc = nullptr, *FldThreshdxc = nullptr, *FldThreshdZt = nullptr,
        *FldThreshdE94 = nullptr, *FldThreshdEab = nullptr, *FldThreshdYt = nullptr, *FldThreshdXt = nullptr,
        *FldCIECAM02La = nullptr, *FldLineWidth = nullptr, *Fld2000kL = nullptr, *Fld1994kL = nullptr,
        *FldCMCl = nullptr, *Fld2000kC = nullptr, *Fld1994kC = nullptr, *FldCMCc = nullptr,
        *Fld1994kH = nullptr, *Fld2000kH = nullptr;
    QComboBox *PopPFMetric = nullptr, *PopIlluminant = nullptr, *PopObserver = nullptr, *PopViewCond = nullptr;
    QSlider *SldLa = nullptr;
    QCheckBox *ChkShowGrid = nullptr;
    ColorSelector *CSelBackground = nullptr, *CSelGrid = nullptr, *CSelLine = nullptr;
    UpDownArrows *UpDownArrows3 = nullptr;

    // --- Form ---
    virtual void Layout();
    virtual void CreateControls();
    void _CreateControls0() { CreateStep(0); }
    void _CreateControls1() { CreateStep(1); }
    void _CreateControls2() { CreateStep(2); }
    void _CreateControls3() { CreateStep(3); }
    void _CreateControls4() { CreateStep(4); }
    void _CreateControls5() { CreateStep(5); }
    void _CreateControls6() { CreateStep(6); }
    void _CreateControls7() { CreateStep(7); }
    void _CreateControls8() { CreateStep(8); }
    void _CreateControls9() { CreateStep(9); }

    // --- Window events ---
    virtual void Event_Open();
    virtual void Event_Close();
    virtual void Event_Activate();
    virtual void Event_Paint(QPainter& g);
    Q_INVOKABLE virtual void Event_EnableMenuItems();
    Q_INVOKABLE virtual bool _FileExport_Action();
    // Copy and Paste act on the list that last had the focus, also while neither has it.
    Q_INVOKABLE virtual bool _EditCopy_Action();
    Q_INVOKABLE virtual bool _EditPaste_Action();
    MenuItemData* FileExport() const;
    MenuItemData* EditCopy() const;
    MenuItemData* EditPaste() const;

    // --- Lists ---
    SpecimenListModel* RefModel() const { return refModel_; }
    SpecimenListModel* TestModel() const { return testModel_; }
    virtual void AddReference(const Specimen& specimen);
    virtual void AddTest(const Specimen& specimen);
    virtual bool ResizeRef(int64_t count);
    virtual bool ResizeTest(int64_t count);
    virtual void DeleteRefSpecimens();
    virtual void DeleteTestSpecimens();
    // The specimen a row of the reference or test list shows; null when the
    // row's index column names none.
    std::shared_ptr<Specimen> RefOfRow(int row) const;
    std::shared_ptr<Specimen> TestOfRow(int row) const;
    // Selected rows of a list, top first; the first selected row or -1.
    std::vector<int> SelectedRefRows() const;
    std::vector<int> SelectedTestRows() const;
    int SelectedTestRow() const;

    virtual void LstReference_GotFocus();
    virtual void LstTest_GotFocus();
    virtual void LstReference_Change();
    virtual void LstTest_Change();
    // Paints the verdict of a test row into the "P/F" cell.
    virtual bool LstTest_CellTextPaint(QPainter& g, int row, int column, const QRect& cell);
    virtual bool LstReference_KeyDown(int key);
    virtual bool LstTest_KeyDown(int key);
    virtual void LstReference_DropObject(const QString& text);
    virtual void LstTest_DropObject(const QString& text);
    virtual void LstReference_Open();
    virtual void LstTest_Open();
    // Test rows were dragged into another order.
    virtual void LstTest_RowsReordered();

    // --- Clipboard ---
    QString ProcessCopyString();
    QString ProcessCopyListRef();
    QString ProcessCopyListTest();
    void ProcessPasteString(std::string_view text);
    // A paste the memory cannot hold is refused with the focused list's message.
    void PasteTooLarge();

    // --- The difference calculation ---
    virtual void CalculateDeltas();
    virtual void CalculatePassFail();
    virtual void SelectTest(int64_t row);
    virtual void ClearDifferences();
    virtual void RecalcColorimetry();
    virtual void UpdateObsIllum();

    // --- Panel and settings buttons ---
    virtual void BtnShowChart_Action();
    virtual void BvlDeltaE_Action();
    virtual void BvlGraph_Action();
    virtual void BvlChromaticity_Action();
    virtual void BtnSaveDiffSet_Action();
    virtual void BtnOpenDiffSet_Action();
    virtual void Save_Diff_Settings();
    virtual void Open_Diff_Settings();

    // --- Difference export ---
    // Asks for a file and writes the test rows the options choose; rows of
    // another spectrum type than the first are left out with a message.
    virtual void ExportDiff(const DiffExportOptions& options);

    // --- Thresholds, metric, conditions, graph appearance and weights ---
    // A threshold field lost the focus: its text becomes its threshold.
    virtual void Threshold_LostFocus(const ThresholdField& threshold, QLineEdit* field);
    Q_INVOKABLE void FldThreshdEc_LostFocus();
    Q_INVOKABLE void FldThreshdStatMB_LostFocus();
    Q_INVOKABLE void FldThreshdStatAB_LostFocus();
    Q_INVOKABLE void FldThreshdStatTB_LostFocus();
    Q_INVOKABLE void FldThreshdStatIB_LostFocus();
    Q_INVOKABLE void FldThreshdStatEB_LostFocus();
    Q_INVOKABLE void FldThreshdISO2_LostFocus();
    Q_INVOKABLE void FldThreshdStatV_LostFocus();
    Q_INVOKABLE void FldThreshdISO1_LostFocus();
    Q_INVOKABLE void FldThreshdStatAR_LostFocus();
    Q_INVOKABLE void FldThreshdStatAG_LostFocus();
    Q_INVOKABLE void FldThreshdStatER_LostFocus();
    Q_INVOKABLE void FldThreshdStatEG_LostFocus();
    Q_INVOKABLE void FldThreshdStatIR_LostFocus();
    Q_INVOKABLE void FldThreshdStatIG_LostFocus();
    Q_INVOKABLE void FldThreshdStatMR_LostFocus();
    Q_INVOKABLE void FldThreshdStatMG_LostFocus();
    Q_INVOKABLE void FldThreshdStatTR_LostFocus();
    Q_INVOKABLE void FldThreshdStatTG_LostFocus();
    Q_INVOKABLE void FldThreshdCCT_LostFocus();
    Q_INVOKABLE void FldThreshdlux_LostFocus();
    Q_INVOKABLE void FldThreshdcd_LostFocus();
    Q_INVOKABLE void FldThreshdacCIE_LostFocus();
    Q_INVOKABLE void FldThreshdbcCIE_LostFocus();
    Q_INVOKABLE void FldThreshdhCIE_LostFocus();
    Q_INVOKABLE void FldThreshdJCIE_LostFocus();
    Q_INVOKABLE void FldThreshdCCIE_LostFocus();
    Q_INVOKABLE void FldThreshdSum_LostFocus();
    Q_INVOKABLE void FldThreshdsuv_LostFocus();
    Q_INVOKABLE void FldThreshdustar_LostFocus();
    Q_INVOKABLE void FldThreshdvstar_LostFocus();
    Q_INVOKABLE void FldThreshdCstaruv_LostFocus();
    Q_INVOKABLE void FldThreshdHstaruv_LostFocus();
    Q_INVOKABLE void FldThreshdbstar_LostFocus();
    Q_INVOKABLE void FldThreshdLstar_LostFocus();
    Q_INVOKABLE void FldThreshdastar_LostFocus();
    Q_INVOKABLE void FldThreshdHstarab_LostFocus();
    Q_INVOKABLE void FldThreshdCstarab_LostFocus();
    Q_INVOKABLE void FldThreshdECMC_LostFocus();
    Q_INVOKABLE void FldThreshdE2000_LostFocus();
    Q_INVOKABLE void FldThreshdyc_LostFocus();
    Q_INVOKABLE void FldThreshdxc_LostFocus();
    Q_INVOKABLE void FldThreshdZt_LostFocus();
    Q_INVOKABLE void FldThreshdE94_LostFocus();
    Q_INVOKABLE void FldThreshdEab_LostFocus();
    Q_INVOKABLE void FldThreshdYt_LostFocus();
    Q_INVOKABLE void FldThreshdXt_LostFocus();
    virtual void PopPFMetric_Change();
    Q_INVOKABLE virtual void FldCIECAM02La_LostFocus();
    virtual void SldLa_ValueChanged();
    virtual void PopIlluminant_Change();
    virtual void PopObserver_Change();
    virtual void PopViewCond_Change();
    virtual void ChkShowGrid_Action();
    virtual bool CSelBackground_MouseDown(int x, int y);
    virtual bool CSelGrid_MouseDown(int x, int y);
    virtual bool CSelLine_MouseDown(int x, int y);
    virtual void UpDownArrows3_Down();
    virtual void UpDownArrows3_Up();
    virtual void FldLineWidth_TextChange();
    // A weight field lost the focus: its text becomes its weight.
    virtual void Weight_LostFocus(const WeightField& weight, QLineEdit* field);
    Q_INVOKABLE void FldCMCl_LostFocus();
    Q_INVOKABLE void FldCMCc_LostFocus();
    Q_INVOKABLE void Fld1994kL_LostFocus();
    Q_INVOKABLE void Fld1994kC_LostFocus();
    Q_INVOKABLE void Fld1994kH_LostFocus();
    Q_INVOKABLE void Fld2000kL_LostFocus();
    Q_INVOKABLE void Fld2000kC_LostFocus();
    Q_INVOKABLE void Fld2000kH_LostFocus();

    // The field of a threshold or weight.
    QLineEdit* FieldOf(const char* name) const;
    // The text a difference-settings file keeps under a key.
    std::string SettingText(const std::string& key) const;

    ~WinDifference() override;

protected:
    // Built, opened and shown by Instance(); tests make their own.
    WinDifference();
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One creation step: the step's batch of rows of the form's table.
    void CreateStep(int step);
    void CreateRows(int first, int count);
    void BindControls();
    void ConnectEvents();
    void SetListCount(QLabel* label, int rows);
    // Adds one copy; false when nothing was added.
    bool AddCopy(const Specimen& specimen, bool asTest);
    // Adds every specimen, then brings the differences up to date once.
    void AddSpecimens(std::vector<std::shared_ptr<Specimen>> specimens, bool asTest);
    // The same with the progress window counting them.
    void DropSpecimens(const std::vector<std::shared_ptr<Specimen>>& specimens, bool asTest);
    // What follows adding references or tests: the differences, the
    // export flag, the selection and the pair shown.
    void AfterReferencesAdded();
    void AfterTestsAdded();
    // The conditions every copy is computed under, the illuminant's weights
    // kept from one call to the next while observer and illuminant stay.
    CollectionConditions CopyConditions() const;
    void ComputeCopy(Specimen& s) const;
    // Only the CIECAM02 values of every copy: what a change of La or the
    // surround changes.
    void RecalcAppearance();
    mutable std::shared_ptr<const ColorModule::IlluminantWeights> copyWeights_;
    // While a batch adds copies: the conditions they are all computed under.
    std::unique_ptr<CollectionConditions> batchConditions_;
    struct ScopedConditions {
        explicit ScopedConditions(WinDifference& w) : w_(w)
        {
            w_.batchConditions_ = std::make_unique<CollectionConditions>(w_.CopyConditions());
        }
        ~ScopedConditions() { w_.batchConditions_.reset(); }
        ScopedConditions(const ScopedConditions&) = delete;
        ScopedConditions& operator=(const ScopedConditions&) = delete;
        WinDifference& w_;
    };
    // Beeps, says why and puts the value in force back into the field.
    void RefuseField(QLineEdit* field, double inForce, const char* message);
    bool PickColor(ColorSelector* selector, const char* prompt, Color& picked);
    void RedrawGraph();
    // Writes one value label of the selected pair, and the verdict when it is the metric's.
    void ShowValue(const ValueLabel& v, std::size_t row, bool verdict);

    // The rows of the two lists (their specimens live in ref and test).
    std::unique_ptr<CollectionModel> refRows_ = std::make_unique<CollectionModel>();
    std::unique_ptr<CollectionModel> testRows_ = std::make_unique<CollectionModel>();
    SpecimenListModel* refModel_ = nullptr;
    SpecimenListModel* testModel_ = nullptr;
    // Set while a batch of specimens is added: the per-specimen calculation waits for the batch.
    bool batch_ = false;
    // The unit of the photometric difference of the pair shown.
    QString PnlDensityUnit_;
    // Set while test rows are dragged into another order.
    bool reordering_ = false;
    // Set while a refused field is put back, so its focus loss is not taken again.
    bool refusing_ = false;
};
