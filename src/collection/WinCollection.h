#pragma once
// The collection window: one per open collection document. The collection
// itself (specimens, rows, conditions, note, file, unsaved changes) lives in
// its CollectionSession, which every change goes through; the window follows
// the session's notices. The window holds the state of its two graphs and the
// controls of its form.
#include "collection/CollectionMemory.h"
#include "collection/CollectionSession.h"
#include "collection/CollectionWidgets.h"
#include "collection/DifferenceRows.h"
#include "collection/SpectrumDisplay.h"
#include "collection/ViewSettings.h"
#include "common/Array2D.h"
#include "common/Color.h"
#include "common/ThreadPool.h"
#include "ui/AppWindow.h"
#include "ui/FocusWatcher.h"
#include "ui/FormControls.h"
#include "ui/LongTextFields.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;
class CustomListBoxCollection;
class CustomListBoxColllectionInspector;
class SpecimenListModel;
struct MenuItemData;
class Specimen;
struct TextExportOptions;
struct TextExportConditions;
struct CollectionConditions;
struct TextImportResult;
struct CollectionRead;
struct CollectionExport;
struct CollectionExportRequest;
enum class ImportKind;
enum class ExportKind;

class WinCollection : public AppWindow, private CollectionListener {
    Q_OBJECT
public:
    using Graph2D = CollectionWidgets::Graph2D;
    using ColorPatch = CollectionWidgets::ColorPatch;
    using ColorSelector = CollectionWidgets::ColorSelector;
    using UpDownArrows = CollectionWidgets::UpDownArrows;

    // `showNow` false: shown once it holds its document (OpenCollection), so
    // that the empty window is not drawn first while the Progress window is.
    explicit WinCollection(bool showNow = true);
    ~WinCollection() override;

private:
    CollectionSession session_;  // declared first: the list model and the controls refer to it
    // The properties panel's pages past the first, made when first shown;
    // declared before the controls on them, which refer to it.
    FormControls::FormPages pages_;

public:
    // --- Document ---
    QString wexportfile;
    std::string PrintSettings;  // this window's page setup, for printing its graphs
    bool EnableSave = false;    // File Save is available
    bool EnableSaveAs = false;  // Save As, Export, Create Report and Copy are available

    // The open collection: specimens, rows, conditions, note, file and
    // whether it has changes not yet saved. Changes go through it; the
    // window refreshes from its notices.
    CollectionSession& Session() { return session_; }
    const CollectionSession& Session() const { return session_; }
    CollectionModel& Collection() { return session_.Model(); }
    const CollectionModel& Collection() const { return session_.Model(); }
    const CollectionConditions& Conditions() const { return session_.Conditions(); }
    // Number of rows.
    int64_t RowCount() const { return session_.RowCount(); }
    // The document's file; empty for a collection never saved.
    QString CollectionFile() const;
    bool ListModified() const { return session_.Modified(); }
    const std::string& Description() const { return session_.Description(); }

    // --- Viewing conditions the window adds ---
    std::string ObsIllum;  // e.g. "2°/D65"
    std::shared_ptr<Specimen> tRelSpecimen;
    int64_t SelectedList = 0;  // 0: paste goes to the custom illuminant, 1: to the reference

    // --- Colour-difference weights ---
    double CMCl = 0, CMCc = 0;
    double kL94 = 0, kC94 = 0, kH94 = 0;
    double kL2000 = 0, kC2000 = 0, kH2000 = 0;

    // --- Graphs ---
    std::vector<double> mags = std::vector<double>(14, 0.0);
    bool DrawWithOriginalData = true;
    bool DrawWithSpectralBackground = false;
    int64_t SpectrumLineWidth = 2;
    Color SpectrumBackgroundColor{255, 255, 255};
    Color SpecGridColor{192, 192, 192};
    int64_t ScaleEmissiveLight = 0;
    int64_t YAxisScaling = 0;

    // --- List and editing state ---
    std::array<bool, 10> ColNumSort{};  // per list column: sort by numeric value
    bool ToolEditValue = false;         // specimen information is editable
    bool Selection_In_Progress = false;
    // Set while specimens are added or deleted in bulk: refreshes wait.
    bool UpdateInProgress = false;
    bool Updating = false;  // set while the window fills its own controls
    bool ProdNotProcessed = true;
    bool CreatedNotProcessed = true;
    bool CollectionOpened = false;

    // --- Controls, in creation order ---
    QFrame* Rectangle4 = nullptr;
    QLabel* Label23 = nullptr;
    QFrame* Rectangle2 = nullptr;
    QLabel* Label21 = nullptr;
    QLabel* TxtTotalSpecimens = nullptr;
    QFrame* Rectangle3 = nullptr;
    QLabel* Label22 = nullptr;
    QGroupBox* GrpDifferences = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label13 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label14 = nullptr;
    QLabel* LbldEab = nullptr;
    QLabel* LbldE2000 = nullptr;
    QLabel* LbldE94 = nullptr;
    QLabel* LbldECMC = nullptr;
    QLabel* LblRMSE = nullptr;
    Graph2D* SpectrumGraph = nullptr;
    Graph2D* GraphChromaticity = nullptr;
    QPushButton* BtnAppendAverage = nullptr;
    ColorPatch* ColorPatch1 = nullptr;
    QFrame* Rectangle5 = nullptr;
    QFrame* Rectangle8 = nullptr;
    QPlainTextEdit* FldDescription = nullptr;
    QLabel* Label16 = nullptr;
    QPushButton* BtnAddSpecimen = nullptr;
    CustomListBoxCollection* LstId = nullptr;
    QFrame* Rectangle7 = nullptr;
    QToolButton* BtnEdit = nullptr;
    QTextEdit* FldInfoNotes = nullptr;
    QPlainTextEdit* FldAcquireNotes = nullptr;
    LineTextField* FldInstrument = nullptr;
    LineTextField* FldInstrSerNum = nullptr;
    QComboBox* PopType = nullptr;
    LineTextField* FldGeometry = nullptr;
    LineTextField* FldAperture = nullptr;
    LineTextField* FldFilter = nullptr;
    LineTextField* FldLightSource = nullptr;
    LineTextField* FldNMeasure = nullptr;
    LineTextPopup* CmbBacking = nullptr;
    QLabel* StaticText8612 = nullptr;
    QLabel* StaticText861213 = nullptr;
    QLabel* StaticText86121 = nullptr;
    QLabel* StaticText861211 = nullptr;
    QLabel* StaticText8612111 = nullptr;
    QLabel* StaticText86121111 = nullptr;
    QLabel* StaticText861211111 = nullptr;
    QLabel* StaticText8612111111 = nullptr;
    QLabel* StaticText86121111111 = nullptr;
    QLabel* StaticText861211111111 = nullptr;
    LineTextField* FldIdentifier1 = nullptr;
    LineTextPopup* CmbSurface = nullptr;
    LineTextField* FldCreated = nullptr;
    LineTextField* FldOriginator = nullptr;
    LineTextField* FldSerialNum = nullptr;
    LineTextField* FldProdDate = nullptr;
    LineTextField* FldModel = nullptr;
    LineTextField* FldManufacturer = nullptr;
    LineTextField* FldMaterial = nullptr;
    LineTextField* FldIdentifier3 = nullptr;
    LineTextField* FldIdentifier2 = nullptr;
    QLabel* StaticText8611111 = nullptr;
    QLabel* StaticText86111111 = nullptr;
    QLabel* StaticText861111111 = nullptr;
    QLabel* StaticText8611111111 = nullptr;
    QLabel* StaticText861111111111 = nullptr;
    QLabel* Label17 = nullptr;
    QLabel* StaticText86 = nullptr;
    QLabel* StaticText861 = nullptr;
    QLabel* StaticText8611 = nullptr;
    QLabel* StaticText86111 = nullptr;
    QLabel* StaticText861111 = nullptr;
    QLabel* StaticText86111111111 = nullptr;
    QTableWidget* LstColorimetry = nullptr;
    QFrame* Rectangle1 = nullptr;
    QLabel* Label20 = nullptr;
    QLabel* LblViewCon = nullptr;
    QStackedWidget* PnlProperties = nullptr;
    QComboBox* PopObserver = nullptr;
    QComboBox* PopLightUnits = nullptr;
    QComboBox* PopMonitorUnits = nullptr;
    QComboBox* PopViewCond = nullptr;
    QComboBox* PopRGBSpace = nullptr;
    QCheckBox* ChkRelative = nullptr;
    QLabel* StaticText22 = nullptr;
    QLabel* StaticText39 = nullptr;
    QLineEdit* FldCIECAM02La = nullptr;
    QLabel* StaticText12 = nullptr;
    QFrame* Separator4 = nullptr;
    QLabel* StaticText23 = nullptr;
    QSlider* SldLa = nullptr;
    QFrame* Separator5 = nullptr;
    QLabel* StaticText26 = nullptr;
    QLabel* StaticText29 = nullptr;
    QLabel* StaticText30 = nullptr;
    QLabel* StaticText28 = nullptr;
    QLabel* StaticText21 = nullptr;
    QLabel* StaticText211 = nullptr;
    CustomListBoxColllectionInspector* FldCustomIlluminant = nullptr;
    CustomListBoxColllectionInspector* FldRelative = nullptr;
    QFrame* Separator8 = nullptr;
    QLabel* StaticText25 = nullptr;
    QLabel* StaticText24 = nullptr;
    QFrame* Separator9 = nullptr;
    QComboBox* PopIlluminant = nullptr;
    FormControls::PageControl<QRadioButton> RdoSpecimen{pages_, "RdoSpecimen"};
    FormControls::PageControl<QRadioButton> RdoLine{pages_, "RdoLine"};
    FormControls::PageControl<ColorSelector> CSelBackground{pages_, "CSelBackground"};
    FormControls::PageControl<ColorSelector> CSelLine{pages_, "CSelLine"};
    FormControls::PageControl<QCheckBox> ChkShowGrid{pages_, "ChkShowGrid"};
    FormControls::PageControl<QLabel> StaticText3{pages_, "StaticText3"};
    FormControls::PageControl<QLineEdit> FldLineWidth{pages_, "FldLineWidth"};
    FormControls::PageControl<UpDownArrows> UpDownArrows3{pages_, "UpDownArrows3"};
    FormControls::PageControl<QLabel> StaticText19{pages_, "StaticText19"};
    FormControls::PageControl<QFrame> Separator3{pages_, "Separator3"};
    FormControls::PageControl<QLabel> StaticText43{pages_, "StaticText43"};
    FormControls::PageControl<QComboBox> PopEmisLightScale{pages_, "PopEmisLightScale"};
    FormControls::PageControl<QCheckBox> ChkDataDisplay{pages_, "ChkDataDisplay"};
    FormControls::PageControl<ColorSelector> CSelGrid{pages_, "CSelGrid"};
    FormControls::PageControl<QLabel> StaticText191{pages_, "StaticText191"};
    FormControls::PageControl<QCheckBox> ChkAutoScaling{pages_, "ChkAutoScaling"};
    FormControls::PageControl<QComboBox> PopYAxisScaling{pages_, "PopYAxisScaling"};
    FormControls::PageControl<QFrame> Separator12{pages_, "Separator12"};
    FormControls::PageControl<QFrame> Separator6{pages_, "Separator6"};
    FormControls::PageControl<QFrame> Separator2{pages_, "Separator2"};
    FormControls::PageControl<QFrame> Separator1{pages_, "Separator1"};
    FormControls::PageControl<QLabel> StaticText20{pages_, "StaticText20"};
    FormControls::PageControl<QLabel> StaticText40{pages_, "StaticText40"};
    FormControls::PageControl<QComboBox> PopCol9{pages_, "PopCol9"};
    FormControls::PageControl<QLabel> TxtCol3{pages_, "TxtCol3"};
    FormControls::PageControl<QLabel> TxtCol4{pages_, "TxtCol4"};
    FormControls::PageControl<QLabel> TxtCol5{pages_, "TxtCol5"};
    FormControls::PageControl<QLabel> TxtCol6{pages_, "TxtCol6"};
    FormControls::PageControl<QLabel> TxtCol7{pages_, "TxtCol7"};
    FormControls::PageControl<QLabel> TxtCol9{pages_, "TxtCol9"};
    FormControls::PageControl<QPushButton> BtnUnsort{pages_, "BtnUnsort"};
    FormControls::PageControl<QFrame> Separator11{pages_, "Separator11"};
    FormControls::PageControl<QComboBox> PopCol7{pages_, "PopCol7"};
    FormControls::PageControl<QComboBox> PopCol6{pages_, "PopCol6"};
    FormControls::PageControl<QComboBox> PopCol5{pages_, "PopCol5"};
    FormControls::PageControl<QComboBox> PopCol4{pages_, "PopCol4"};
    FormControls::PageControl<QLabel> TxtCol8{pages_, "TxtCol8"};
    FormControls::PageControl<QComboBox> PopCol3{pages_, "PopCol3"};
    FormControls::PageControl<QComboBox> PopNCol{pages_, "PopNCol"};
    FormControls::PageControl<QComboBox> PopCol8{pages_, "PopCol8"};
    FormControls::PageControl<QLabel> Label18{pages_, "Label18"};
    FormControls::PageControl<QLabel> Label4{pages_, "Label4"};
    FormControls::PageControl<QLabel> Label5{pages_, "Label5"};
    FormControls::PageControl<QLineEdit> TxtCols{pages_, "TxtCols"};
    FormControls::PageControl<QLineEdit> TxtRows{pages_, "TxtRows"};
    FormControls::PageControl<QLabel> Label19{pages_, "Label19"};
    FormControls::PageControl<QComboBox> PopTransposeOrientation{pages_, "PopTransposeOrientation"};
    FormControls::PageControl<QLabel> Label6{pages_, "Label6"};
    FormControls::PageControl<QComboBox> PopTransposeSelect{pages_, "PopTransposeSelect"};
    FormControls::PageControl<QPushButton> BtnTranspose{pages_, "BtnTranspose"};
    FormControls::PageControl<QLabel> Label24{pages_, "Label24"};
    FormControls::PageControl<QFrame> Separator13{pages_, "Separator13"};
    FormControls::PageControl<QComboBox> PopChromaGraph{pages_, "PopChromaGraph"};
    FormControls::PageControl<QCheckBox> ChkShowMean{pages_, "ChkShowMean"};
    QToolButton* BvlTranspose = nullptr;
    QToolButton* BvlList = nullptr;
    QToolButton* BvlGraph = nullptr;
    QToolButton* BvlChromaticity = nullptr;
    QFrame* Rectangle6 = nullptr;

    // The rows of LstId.
    SpecimenListModel* ListModel() const { return listModel_; }

    // The one way the window's conditions change: `next` comes into force,
    // every specimen with a row is computed once when its colorimetry depends
    // on what changed, and the list, swatches, panels and graphs are refreshed
    // once.
    void ChangeConditions(const CollectionConditions& next);

    // --- Menu-item accessors: the item of that name in the shared menu bar ---
    MenuItemData* HelpMenu() const;
    MenuItemData* HelpAboutVantorel() const;
    MenuItemData* HelpPreferences() const;
    MenuItemData* HelpHelp() const;
    MenuItemData* WindowMenu() const;
    MenuItemData* UntitledMenu3() const;
    MenuItemData* EditMenu() const;
    MenuItemData* EditSelectAll() const;
    MenuItemData* UntitledSeparator2() const;
    MenuItemData* EditPaste() const;
    MenuItemData* EditCopy() const;
    MenuItemData* EditCut() const;
    MenuItemData* FileMenu() const;
    MenuItemData* FileQuit() const;
    MenuItemData* UntitledMenu0() const;
    MenuItemData* FilePrint() const;
    MenuItemData* FilePageSetup() const;
    MenuItemData* UntitledSeparator1() const;
    MenuItemData* FileExport() const;
    MenuItemData* FileImport() const;
    MenuItemData* ImportPRxxx() const;
    MenuItemData* ImportFile() const;
    MenuItemData* UntitledSeparator3() const;
    MenuItemData* FileCreateReport() const;
    MenuItemData* UntitledSeparator0() const;
    MenuItemData* FileReverttoSaved() const;
    MenuItemData* FileSaveGraph() const;
    MenuItemData* FileSaveAs() const;
    MenuItemData* FileSave() const;
    MenuItemData* UntitledSeparator() const;
    MenuItemData* FileClose() const;
    MenuItemData* FileOpenRecent() const;
    MenuItemData* FileOpen() const;
    MenuItemData* FileNew() const;

    // --- Window events ---
    void Event_Open();
    // True keeps the window open; `appQuitting` is not used.
    virtual bool Event_CancelClose(bool appQuitting);
    Q_INVOKABLE void Event_EnableMenuItems();
    void Event_Activate();
    void Event_Paint(QPainter& g);
    void Event_Resizing();
    void Event_Deactivate();

    // --- File-menu handlers (reached by name from the menu bar) ---
    Q_INVOKABLE bool _FileSave_Action();
    Q_INVOKABLE bool _FileSaveAs_Action();
    Q_INVOKABLE bool _FileExport_Action();
    Q_INVOKABLE bool _FileSaveGraph_Action();
    Q_INVOKABLE bool _FilePrint_Action();
    Q_INVOKABLE bool _FilePageSetup_Action();
    Q_INVOKABLE bool _FileCreateReport_Action();

    // --- Collection operations ---
    // Reads the document `path` into the window. A damaged document keeps
    // the specimens read before the damage and leaves the window without a
    // file. False when the window holds nothing of it (the user has been told
    // why). `begun`: the read of `path` BeginOpening began for a new window.
    bool OpenCollection(const QString& path, std::unique_ptr<BegunCollectionRead> begun = nullptr);
    // The conditions a new window reads its document under, and that read
    // begun on the pool's threads while the window is made.
    static CollectionConditions OpeningConditions();
    static std::unique_ptr<BegunCollectionRead> BeginOpening(const QString& path);
    // Shows the Progress window as the reading of `path` starts it. Shown
    // before the window for the document is made, the window manager maps it
    // while that is done.
    static void ShowOpeningProgress(const QString& path);
    // Stores a specimen in the collection and gives it the last row; the
    // collection is changed.
    void AddSpecimen(std::shared_ptr<Specimen> s);
    void SetListModified();
    void ResetListModified();
    // Writes the collection as a version-50 document to its file;
    // true when the document was written completely.
    virtual bool SaveCollectionV5();
    void SelectSpecimen();
    void DeselectAll();
    // Extends the stored specimens by n empty entries; false after a message when it cannot.
    bool ResizeStorage(int64_t n);
    // Removes the selected rows; their specimens stay stored.
    void DeleteSpecimens();
    void UpdateList();
    void UpdateObsIllum();
    void SetSpectrumGraphVAxis();
    void UpdateSpectrumGraph();
    // Fills the spectrum graph with the curves of `plotted`, in that order.
    void PlotSpectra(const std::vector<const Specimen*>& specimens);
    // While the averages panel and the spectrum graph of a large selection
    // are worked out in steps between events (the graph shows the picture
    // before until its curves are done).
    bool RefreshInProgress() const { return pendingRefresh_ != nullptr; }
    // Works out the rest now and shows it.
    void FinishRefresh();
    void UpdateChromaticityGraph();
    void ListRefresh();
    // The colour-values panel of the specimen stored under `row` (a specimen index).
    void ShowColorValues(int64_t row);
    // The names of the value groups shown for a spectrum type, from list[0]
    // on; last is the index of the last name written, -1 for none.
    void CopyDisplayItemsIntoList(int64_t type, std::vector<std::string>& list, int64_t& last);
    // The panel of two selected specimens, and its two-colour patch.
    void ShowDifferences();
    void ShowTwoColors();
    // The panel of the means of three or more selected specimens.
    void ShowAverages();
    void CreateSpecimenReportPDF();
    // The import of files with one value per line (the name ImportFile is
    // the menu item's accessor).
    void ImportFileByFirstLine();
    // Reads the CGATS.17 file named as the collection's file into this new, empty
    // window; the window keeps no file. A file that yields no specimen
    // closes the window after its message.
    void ImportCGATS17_ASCII();
    // The importers of the other text files the import command recognises,
    // in the same way: each reads the collection's file into this new, empty
    // window, which keeps no file; after a fault the specimens read before it
    // stay, with the message; a file that yields no specimen closes the
    // window after its message.
    void ImportVantorel5();
    void ImportXRiteCGATS17();
    void ImportColorBurstCGATS17();
    void ImportSOCS();
    void ImportMeasureTool();
    void ImportMurakamiExcel();
    void ImportColorMunki();
    void ImportSpectro1();
    void ImportSekonicC7000();
    void ImportSpreadsheetH();
    void ImportStellarNet();
    void ImportSolarLaserSDH();
    // Reached by no command: a radiometer's wavelength and value text.
    void ImportRadInst();

    // --- Exports (from the Export dialog): each asks for its file and
    // writes it whole, or leaves no file ---
    void ExportCGATS17_ASCII(bool allSpecimens, bool asDecimal, bool withSpectrum, bool withXYZ, bool withxyY,
                             bool withLab, bool withLCHab, bool withLabCh);
    void ExportDataOnly(bool allSpecimens);
    void ExportXRiteCGATS(bool allSpecimens, bool relative, const std::string& chartOrSpot, int64_t patchCount,
                          int64_t columnCount);
    // `separator` "," writes a ".csv" file, anything else a TAB-separated ".tsv".
    void ExportSpreadsheetH(bool allSpecimens, const std::string& separator);
    // The reflective specimens of the rows that take part as a MeasureTool
    // chart file; `relative` divides them by the collection's reference.
    void ExportMeasureTool(bool all, bool relative);
    // The first selected emissive-light specimen, in list order, as an
    // InCamera illuminant file; a message and no file when none is selected.
    void ExportInCamera();

    // --- Version-3 text exchange file ---
    // Exports the listed specimens (all rows, or the selected ones) in list
    // order, after asking for the file; the Export dialog's choices.
    void ExportVantorel3(const TextExportOptions& options);
    // Fills this new, empty window from a version-3 file. The collection has
    // no file of its own afterwards. False, after the message, when the file
    // gave no specimen: the caller closes the window.
    bool ImportVantorel3(const QString& path);
    // File > Import's road: fills this new, empty window from a file's text,
    // read once and recognised as `kind` by the caller. The collection has no
    // file of its own afterwards. False, after the importer's message, when
    // the file gave no specimen: the caller closes the window.
    bool ImportReadText(std::string_view text, ImportKind kind);

    // --- Saving and the collection's conditions ---
    // Writers of versions 32 and 2 (as SaveCollectionV5). A write that fails
    // throws std::runtime_error with the message to show; the old file stays.
    virtual bool SaveCollectionV3();
    virtual bool SaveCollectionV2();
    // A document file's display name without its document extensions.
    static QString RemoveFileExtensionFromString(const QString& name);
    // Puts a collection file at the front of the recent-collections list.
    void AddToRecentList(const QString& file);
    // Recomputes every specimen that has a list row, then refreshes the columns.
    void RecalcColorimetry();
    void UpdateRGB(const std::string& name, double xr, double yr, double xg, double yg, double xb, double yb,
                   double xw, double yw, double gamma);
    void UpdateListColorBoxes();
    void ClearColorValues();
    // Fills the quantity columns of one list row from its specimen.
    void FillColumnData(int64_t row);
    // What the list cells and value panels show values under.
    CollectionViewSettings ViewSettings() const;

    // Specimen clipboard text of the selected rows, and pasting it.
    QString ProcessCopyString();
    // The same text for Edit Copy, or nothing where the memory cannot hold it
    // on its way to the clipboard, after a message saying so.
    std::optional<std::string> CopyText();
    void ProcessPasteString(std::string_view text);
    void ProcessPasteStringCustIllumRef(std::string_view text);
    // A paste the memory cannot hold is refused with this window's messages.
    void PasteTooLarge() { CollectionMemory::RefuseStorage(); }

    // --- Text exchange exports (the Export dialog calls them) ---
    // The rows an export writes, as specimen indices in list order: every
    // row, or only the selected ones.
    std::vector<int64_t> ExportRows(bool all) const;
    // The collection settings a text export states or follows.
    TextExportConditions ExportConditions() const;
    // Asks for a file and writes the version-5 text exchange file of the
    // chosen rows; says why when nothing or nothing whole could be written.
    void ExportVantorel5(const TextExportOptions& options);

    // The specimen index held by a row of LstId (-1 when none).
    int64_t RowSpecIndex(int row) const;
    // Rows of LstId that are selected, top to bottom.
    std::vector<int> SelectedRows() const;
    // Edits the specimens of the selected rows through the session; how many.
    int64_t EditSelected(const std::function<void(Specimen&)>& edit);

    // --- Control handlers ---
    void FldDescription_LostFocus();
    void BtnAddSpecimen_Action();
    void LstId_Change();
    void LstId_DropObject(const QString& text);
    // Backspace, Delete and a plain lower-case "u" open the delete prompt;
    // with Shift, Ctrl, Alt or Meta held the letter is an ordinary key.
    bool LstId_KeyDown(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void LstId_SortColumn(int column);
    bool LstId_DragReorderRows();
    // Numeric order of two rows in a column marked in ColNumSort: result is
    // 1, -1 or 0 (equal); false leaves the comparison to the list.
    bool LstId_CompareRows(int row1, int row2, int column, int& result) const;
    void LstId_DoubleClick();
    void BtnEdit_Action();
    void FldInfoNotes_LostFocus();
    void FldAcquireNotes_LostFocus();
    void FldInstrument_LostFocus();
    void FldInstrSerNum_LostFocus();
    void PopType_Change();
    void FldGeometry_LostFocus();
    void FldAperture_LostFocus();
    void FldFilter_LostFocus();
    void FldLightSource_LostFocus();
    void FldNMeasure_LostFocus();
    void CmbBacking_LostFocus();
    void FldIdentifier1_LostFocus();
    void CmbSurface_LostFocus();
    void FldCreated_GotFocus();
    void FldCreated_Open();
    void FldCreated_LostFocus();
    void FldCreated_TextChange();
    void FldOriginator_LostFocus();
    void FldSerialNum_LostFocus();
    void FldProdDate_LostFocus();
    void FldProdDate_GotFocus();
    void FldProdDate_Open();
    void FldProdDate_TextChange();
    void FldModel_LostFocus();
    void FldManufacturer_LostFocus();
    void FldMaterial_LostFocus();
    void FldIdentifier3_LostFocus();
    void FldIdentifier2_LostFocus();
    void BtnAppendAverage_Action();
    bool LstColorimetry_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell);
    void PopObserver_Change();
    void PopLightUnits_Change();
    void PopMonitorUnits_Change();
    void PopViewCond_Change();
    void PopRGBSpace_Change();
    void ChkRelative_Action();
    void FldCIECAM02La_LostFocus();
    void SldLa_ValueChanged();
    void FldCustomIlluminant_DropObject(const QString& text);
    void FldCustomIlluminant_GotFocus();
    void FldRelative_DropObject(const QString& text);
    void FldRelative_GotFocus();
    void PopIlluminant_Change();
    void BvlChromaticity_Action();
    void BvlGraph_Action();
    void BvlList_Action();
    void BvlTranspose_Action();
    void RdoSpecimen_Action();
    void RdoLine_Action();
    bool CSelBackground_MouseDown(int x, int y);
    bool CSelLine_MouseDown(int x, int y);
    bool CSelGrid_MouseDown(int x, int y);
    void ChkShowGrid_Action();
    void FldLineWidth_TextChange();
    void UpDownArrows3_Down();
    void UpDownArrows3_Up();
    void PopEmisLightScale_Change();
    void ChkDataDisplay_Action();
    void PopYAxisScaling_Change();
    void PopChromaGraph_Change();
    void PopCol3_Change();
    void PopCol4_Change();
    void PopCol5_Change();
    void PopCol6_Change();
    void PopCol7_Change();
    void PopCol8_Change();
    void PopCol9_Change();
    void PopNCol_Change();
    void BtnUnsort_Action();
    void BtnTranspose_Action();

    // The text a field held when it gained the focus: leaving it writes
    // into the specimens only when the user changed it (a long text's mark
    // deleted and a "…" typed in its place leaves the text as it was).
    bool FieldChanged(const QWidget* field) const { return focus_.Changed(field) || longTexts_.MarkTaken(field); }
    // What an inspector field stands for: its text followed by what it did
    // not show of a long one; and a text shown in it from its start.
    std::string FieldText(const QWidget* field) const { return longTexts_.Text(field); }
    void ShowInField(QWidget* field, std::string text) { longTexts_.Show(field, std::move(text)); }
    // The inspector's fields as one set, whose limits a test may lower.
    LongTextFields& LongTexts() { return longTexts_; }

    // One row per control of the inspector panel, in the panel's order, which
    // is also its Tab order. The rows drive the showing of a specimen, the
    // commits, the Tab order and the lock; the handlers named in a row are
    // the controls' entry points.
    struct InspectorField {
        QWidget* (*Control)(const WinCollection&);
        // As a RecordField holds them, so that a row and its field compare alike.
        SpecimenTextField SpecimenTexts::* Text;  // the member the control shows: a text
        int64_t SpecimenFields::* Number;     // or a number
        const char* Record;                   // the member's field in the documents (RecordField::Name)
        // Its place in the order a specimen is shown in; 0 for the type
        // popup, which shows the type by its row once the fields are filled.
        int Filling;
        // Shown from its start, with what it does not show kept (LongTextFields).
        bool LongText;
        void (WinCollection::*LostFocus)();  // none for the popup, which commits on its change
        void (WinCollection::*GotFocus)();
    };
    static std::span<const InspectorField> InspectorTable();
    static const InspectorField& InspectorRow(const WinCollection& w, const QWidget* control);
    // The inspector's specimen controls, in their tab order.
    std::vector<QWidget*> InspectorFields() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool shownOnce_ = false;  // the first show has run the activation steps
    uint64_t specimenShows_ = 0;  // times SelectSpecimen has shown a specimen whole

    void Layout();
    void CreateControls();
    void _CreateControls0() { CreateStep(0); }
    void _CreateControls1() { CreateStep(1); }
    void _CreateControls2() { CreateStep(2); }
    void _CreateControls3() { CreateStep(3); }
    void _CreateControls4() { CreateStep(4); }
    void _CreateControls5() { CreateStep(5); }
    // Makes the controls of one creation step from the form's table.
    void CreateStep(int step);
    // How this window's controls are made from the table.
    FormControls::FormDesign Design();
    // The rows of the list page's column popups: the quantities a column can show.
    static const QStringList& ColumnQuantityRows();
    void BindControls(const FormControls::ControlIndex& controls);
    void ConnectEvents(const FormControls::ControlIndex& controls);
    // Binds each handled event of the controls `controls` holds to its handler.
    void ConnectHandlers(const FormControls::ControlIndex& controls);
    // A page of the properties panel made: its controls' events bound.
    void BindPage(int page);

    // Registers a child of the content area with the edges it follows.
    void Anchor(QWidget* w, bool left, bool top, bool right, bool bottom);
    void ApplyAnchors();
    // Removes this window's Window-menu entry, if it has one.
    void RemoveWindowMenuEntry();
    // Stores a field's text, when typed, in its member of the selected
    // specimens while editing is unlocked; how many took it.
    int64_t CommitText(QWidget* field);
    // Whether they take an edit: only in edit mode, with a specimen shown.
    void SetInspectorEditable(bool editable);
    // Shows `shown`'s members in the inspector's fields; the type popup is
    // left to the caller.
    void FillInspector(const std::shared_ptr<Specimen>& shown);
    // Watches the inspector's fields for their focus handlers and sets their Tab order.
    void ConnectInspector();
    void ShowPage(int page);
    // The window's conditions under which specimens read from a file are
    // computed; for a window whose conditions are `conditions`.
    CollectionConditions ReadingConditions() const;
    static CollectionConditions ReadingConditions(const CollectionConditions& conditions);
    // A new window's first conditions.
    static CollectionConditions NewWindowConditions();
    // After a document or an import filled the list: selects and shows the
    // first row and fills the columns.
    void ShowFirstRow();
    // Runs one of those importers' core over the collection's file and shows what it gave.
    void ImportText(void (*import)(std::string_view, const CollectionConditions&, TextImportResult&));
    // Shows what an import read: the note, the file's illuminant, the message,
    // the rows. False when no row came of it.
    bool TakeImport(CollectionRead& read, const std::string& message);
    // Writes one document version to the collection's file (SaveCollectionV5 and kin).
    bool SaveDocumentVersion(int version);
    // The specimen of a list row; null when the row holds no valid index.
    Specimen* RowSpecimen(int row) const;
    // A dropped or pasted specimen as the custom illuminant, or as the
    // relative reference with relative mode on.
    void UseCustomIlluminant(const std::shared_ptr<Specimen>& s);
    void UseRelativeReference(const std::shared_ptr<Specimen>& s);
    // An export of the rows (every row, or the selected ones) under the
    // collection's settings and today's date.
    CollectionExportRequest ExportRequest(ExportKind kind, bool all) const;
    // Builds the export, says a refusal, asks for its file and writes it.
    void RunExport(const CollectionExportRequest& request);
    // Asks for the export file (the title and the export's extension
    // proposed), keeps it in wexportfile and writes the export's text there;
    // false when cancelled or not written (after a message).
    bool SaveExport(const CollectionExport& out);
    // Reads a dropped row index; null when it names no specimen of the front window.
    std::shared_ptr<Specimen> DroppedSpecimen(const QString& text) const;
    // A popup's row as one of the conditions' choices (observer, units).
    void ChangeConditionRow(QComboBox* popup, int64_t CollectionConditions::*condition);
    // Builds the custom RGB space once the custom RGB window accepts its values.
    void CustomRGBSpaceAccepted(const std::array<double, 9>& values);

    // What the session says changed.
    void RowsAdded(int64_t first, int64_t count) override;
    void RowsRemoved(const std::vector<int64_t>& rows) override;
    // Refreshes what a change of conditions touched, each display once.
    void ConditionsChanged(const ConditionsChange& change) override;
    void ModifiedChanged(bool modified) override;
    // The count under the list, from the rows.
    void ShowRowCount();

    struct AnchorInfo {
        QWidget* Widget;
        QRect Original;
        bool Left, Top, Right, Bottom;
    };
    std::vector<AnchorInfo> anchors_;
    SpecimenListModel* listModel_ = nullptr;
    // While a refresh runs: its selected rows, worked out once for every panel.
    const std::vector<int>* refreshRows_ = nullptr;
    // The averages panel and the spectrum graph of a selection of so many
    // rows or more are worked out in steps, the curves in slices of so many,
    // one step an event-loop pass, so that a key pressed meanwhile is answered.
    static constexpr std::size_t kRefreshInSteps = 20000;
    static constexpr std::size_t kSpectraSlice = 8192;
    struct PendingRefresh {
        std::vector<int> rows;
        int panelsShown = 0;  // of the chromaticity graph and the averages panel, in that order
        SpectraPlot plot;
        // The averages' specimens, in list order, and their means, worked
        // out on the pool while the window goes on with the curves (the
        // panels read the rows' values the means complete); read by the
        // window once the task has said it is done.
        std::vector<const Specimen*> averaged;
        std::optional<PanelQuantities> means;
        std::uint64_t meansId = 0;  // of the task last begun for them
        bool meansArrived = false;
        bool waitingForMeans = false;  // the steps stopped until they arrive
        // Last, so that it is stopped and joined before the rest goes.
        ThreadPool::Task averages;
    };
    std::unique_ptr<PendingRefresh> pendingRefresh_;
    std::uint64_t refreshGeneration_ = 0;
    std::uint64_t meansBegun_ = 0;
    // Begins the pending refresh's means on the pool.
    void StartMeans(PendingRefresh& pending);
    // The averages panel, of the means given where they were worked out for
    // the same specimens, otherwise worked out here.
    void ShowAveragesOf(const PendingRefresh* pending);
    void SpecimensAboutToChange(const std::vector<int64_t>* rows) override;
    // The averages, chromaticity and spectrum of the selected `rows`.
    void RefreshAverages(const std::vector<int>& rows);
    // The panel, patch, graphs and inspector of a list without a selected row.
    void ShowNoSelection();
    // No specimen is on show in the inspector, which then takes no edit.
    bool inspectorEmpty_ = true;
    std::weak_ptr<const Specimen> inspected_;  // the specimen the inspector last showed
    void StepRefresh();
    void StepRefreshLater();
    // Shows the next panel of a refresh in steps; false when both are shown.
    bool ShowNextPanel(PendingRefresh& pending);
    void ShowSpectra(SpectraPlot& plot);
    SpectrumDisplayOptions SpectrumOptions() const;
    // The pages a selection leaves when it shrinks by as many rows as a
    // refresh in steps takes go back once the window has stayed so a while.
    CollectionMemory::ShrunkSelection shrunk_{kRefreshInSteps};
    // Asks again at the end of the wait shrunk_ last started.
    void GiveBackShrunkSelectionLater();
    // The inspector's fields' focus handlers; goes before the fields do.
    FocusWatcher focus_;
    LongTextFields longTexts_;
    bool closingDecided_ = false;
};
