#pragma once
// The "Graph 2D" window: graph sets of specimens, dropped from a collection
// list or pasted, plotted in ClrGraph as one chosen quantity against another
// (GraphQuantities.h), with the options of the selected set, of the graph
// and of the spectral locus on three pages. The window keeps its own copies
// of the specimens.
//
// Row k of LstGraphSets, setlist[k], ClrGraph->DataGroups[k] and row k of
// PopPairGroup are one graph set; every change keeps them in step.
#include "collection/CollectionWidgets.h"
#include "common/Color.h"
#include "graph/GraphQuantities.h"
#include "specimen/SpecimenGroup.h"
#include "ui/AppWindow.h"
#include "ui/FocusWatcher.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CustomListBoxGraph2D;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPainter;
class QRadioButton;
class QStackedWidget;
class QToolButton;
struct MenuItemData;

// The window's graph: prints with the window's own page setup.
class Graph2DWindowGraph : public CollectionWidgets::Graph2D {
    Q_OBJECT
public:
    explicit Graph2DWindowGraph(QWidget* parent = nullptr) : CollectionWidgets::Graph2D(parent) {}
    std::string* Settings = nullptr;

protected:
    std::string* FrontPrintSettings() override { return Settings; }
};

class WinGraph2D : public AppWindow {
    Q_OBJECT
public:
    using ColorSelector = CollectionWidgets::ColorSelector;
    using UpDownArrows = CollectionWidgets::UpDownArrows;

    // The one instance, created on first use.
    static WinGraph2D* Instance();
    // The instance when one exists, without creating it.
    static WinGraph2D* Existing();

    // --- State ---
    std::vector<SpecimenGroup> setlist;
    std::vector<bool> ShowGraphSet;
    std::array<std::string, GraphQuantities::kCount> AxisLabel, ScaleFormat;
    std::array<double, GraphQuantities::kCount> WorldMin{}, WorldMax{}, WorldInc{}, WorldLimitMin{}, WorldLimitMax{};
    bool Updating = false;
    bool ShowLocus = false;
    int64_t LocusType = 0;
    int64_t LocusLineWidth = 0;
    Color LocusColor{0, 0, 0};
    Color GridColor{240, 240, 240};
    double aspect_ratio = 0;
    std::string PrintSettings;

    // --- Controls ---
    QLabel* StaticText2 = nullptr;
    QStackedWidget* Pnl2DProperties = nullptr;
    QFrame* Separator1 = nullptr;
    UpDownArrows* ArwMarkerSize = nullptr;
    QLineEdit* FldMarkerSize = nullptr;
    QLabel* StaticText13 = nullptr;
    QRadioButton* RdoSpecimen = nullptr;
    QRadioButton* RdoMarker = nullptr;
    QLabel* StaticText15 = nullptr;
    UpDownArrows* ArwPairLineWidth = nullptr;
    QLineEdit* FldPairLineWidth = nullptr;
    QLabel* StaticText4 = nullptr;
    QCheckBox* ChkPair = nullptr;
    QFrame* Separator2 = nullptr;
    QFrame* Separator3 = nullptr;
    QCheckBox* ChkShowGrid = nullptr;
    UpDownArrows* ArwLocusLineWidth = nullptr;
    QLineEdit* FldLocusLineWidth = nullptr;
    QLabel* StaticText7 = nullptr;
    QCheckBox* ChkShowLocus = nullptr;
    QFrame* Separator5 = nullptr;
    QLabel* StaticText21 = nullptr;
    QLabel* StaticText22 = nullptr;
    QLabel* StaticText23 = nullptr;
    QComboBox* PopHAxis = nullptr;
    QComboBox* PopVAxis = nullptr;
    QCheckBox* ChkConnect = nullptr;
    QCheckBox* ChkJoin = nullptr;
    UpDownArrows* ArwConnectLineWidth = nullptr;
    QLabel* StaticText5 = nullptr;
    QLineEdit* FldConnectLineWidth = nullptr;
    QFrame* Separator6 = nullptr;
    QComboBox* PopPairGroup = nullptr;
    QLabel* StaticText14 = nullptr;
    QCheckBox* ChkArrowHeads = nullptr;
    QLabel* StaticText24 = nullptr;
    UpDownArrows* ArwArrowLength = nullptr;
    QLineEdit* FldArrowLength = nullptr;
    QLineEdit* FldArrowWidth = nullptr;
    UpDownArrows* ArwArrowWidth = nullptr;
    QLabel* StaticText25 = nullptr;
    QLabel* StaticText18 = nullptr;
    QLineEdit* FldTitle = nullptr;
    QLabel* StaticText17 = nullptr;
    QLabel* StaticText41 = nullptr;
    QComboBox* PopLocus = nullptr;
    ColorSelector* CSelLocus = nullptr;
    ColorSelector* CSelGrid = nullptr;
    ColorSelector* CSelBackground = nullptr;
    ColorSelector* CSelMarker = nullptr;
    ColorSelector* CSelMarkerOutline = nullptr;
    ColorSelector* CSelConnect = nullptr;
    ColorSelector* CSelPair = nullptr;
    QLabel* Label01 = nullptr;
    QComboBox* PopGraphType = nullptr;
    QComboBox* PopPolarType = nullptr;
    QFrame* Separator7 = nullptr;
    QLabel* StaticText1 = nullptr;
    Graph2DWindowGraph* ClrGraph = nullptr;
    CustomListBoxGraph2D* LstSpecimens = nullptr;
    CustomListBoxGraph2D* LstGraphSets = nullptr;
    QFrame* Rectangle6 = nullptr;
    QFrame* Rectangle4 = nullptr;
    QLabel* Label73 = nullptr;
    QToolButton* BvlGraph2D = nullptr;
    QToolButton* BvlGroup2D = nullptr;
    QToolButton* BvlLocus2D = nullptr;

    // --- Numeric options ---
    void ArwMarkerSize_Down();
    void ArwMarkerSize_Up();
    void FldMarkerSize_LostFocus();
    void ArwConnectLineWidth_Down();
    void ArwConnectLineWidth_Up();
    void FldConnectLineWidth_LostFocus();
    void ArwPairLineWidth_Down();
    void ArwPairLineWidth_Up();
    void FldPairLineWidth_LostFocus();
    void ArwArrowLength_Down();
    void ArwArrowLength_Up();
    void FldArrowLength_LostFocus();
    void ArwArrowWidth_Down();
    void ArwArrowWidth_Up();
    void FldArrowWidth_LostFocus();
    void ArwLocusLineWidth_Down();
    void ArwLocusLineWidth_Up();
    void FldLocusLineWidth_LostFocus();

    // --- Switches, pairing, title, locus ---
    void RdoSpecimen_Action();
    void RdoMarker_Action();
    void ChkConnect_Action();
    void ChkJoin_Action();
    void ChkPair_Action();
    void PopPairGroup_Change();
    void ChkArrowHeads_Action();
    void ChkShowGrid_Action();
    void FldTitle_LostFocus();
    void ChkShowLocus_Action();
    void PopLocus_Change();

    // --- Colours (each reports the click as handled) ---
    bool CSelLocus_MouseDown(int x, int y);
    bool CSelGrid_MouseDown(int x, int y);
    bool CSelBackground_MouseDown(int x, int y);
    bool CSelMarker_MouseDown(int x, int y);
    bool CSelMarkerOutline_MouseDown(int x, int y);
    bool CSelConnect_MouseDown(int x, int y);
    bool CSelPair_MouseDown(int x, int y);

    // --- Axes and graph type ---
    void PopHAxis_Change();
    void PopVAxis_Change();
    void PopGraphType_Change();
    void PopPolarType_Change();

    // --- Graph sets ---
    void LstGraphSets_Open();
    bool LstGraphSets_CellClick(int row, int column);
    void LstGraphSets_CellAction(int row, int column);
    void LstGraphSets_DropObject(const QString& text);
    // Backspace, Delete or a lower-case "u" asks to delete the selected set.
    bool LstGraphSets_KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers);
    void LstSpecimens_CellAction(int row, int column);
    void DeleteGroups();
    QString ProcessCopyString();
    void ProcessPasteString(std::string_view text);
    // A paste the memory cannot hold is refused with this window's message.
    void PasteTooLarge();

    // --- Pages ---
    void BvlGraph2D_Action();
    void BvlGroup2D_Action();
    void BvlLocus2D_Action();

    // --- Graph ---
    void InitializeGraph();
    void DrawLocus();

    // --- Window and menus ---
    void Event_Open();
    void Event_Activate();
    // The size the window takes while the user drags it to width x height.
    QSize Event_Resizing(int width, int height) const;
    void Event_Paint(QPainter& g);
    void Event_Close();
    Q_INVOKABLE void Event_EnableMenuItems();
    Q_INVOKABLE bool _FilePrint_Action();
    Q_INVOKABLE bool _FilePageSetup_Action();
    Q_INVOKABLE bool _FileSaveGraph_Action();
    // Copy and Paste are enabled whatever has the focus: they act as from the lists.
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
    MenuItemData* FilePrint() const;
    MenuItemData* FilePageSetup() const;
    MenuItemData* FileSaveGraph() const;

    // The selected row of LstGraphSets, -1 for none.
    int SelectedSet() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    WinGraph2D();
    void Layout();
    void CreateControls();
    void ConnectEvents();

    void Redraw();
    // The selected set's data group, or null when none is selected.
    G2DGroup* SelectedGroup();
    // An arrow step of a numeric option: the field's whole number moved by
    // one within [1, upper], written back; the new value.
    int StepField(QLineEdit* field, int delta, int upper);
    // An arrow of a group option: stepped, then stored into the selected group.
    void StepGroupOption(QLineEdit* field, int delta, double G2DGroup::*member, bool points);
    void GroupFieldLeft(QLineEdit* field, double G2DGroup::*member, bool points);
    void LocusWidthChanged();
    // A switch of the selected set, unless none is selected or Updating.
    void SetGroupFlag(bool G2DGroup::*member, bool value);
    Color PickColor(ColorSelector* selector, const char* prompt);
    bool GroupColorPicked(ColorSelector* selector, const char* prompt, Color G2DGroup::*member, bool points);
    // The horizontal (or vertical) axis set for quantity q, every point's
    // coordinate recomputed.
    void AxisUpdate(bool horizontal, int q);
    GraphSetOptions OptionsShown() const;
    // Appends a set of the given specimens (copied) with its row, group and
    // pair-group row; false, after a message, with nothing added.
    bool AddGraphSet(std::vector<std::shared_ptr<Specimen>> specimens, bool takeFocus);
    void ListSpecimensOf(int set);
    void RebuildPairGroups();

    // The option fields' lost-focus handlers; goes before the fields do.
    FocusWatcher focus_;
};
