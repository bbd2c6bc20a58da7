#pragma once
// The "Search" window: reference specimens dropped or pasted into it are
// searched for in the collection windows checked in its list; the selected
// reference is shown with its matches, their collections and RMSD in a list,
// a colour patch and a spectrum graph. The search, the plots and the export
// are core functions (SpectralSearch, SearchDisplay, SearchResultsExport).
#include "collection/CollectionWidgets.h"
#include "search/SearchResultGroup.h"
#include "search/SpectralSearch.h"
#include "specimen/CollectionConditions.h"
#include "ui/AppWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

class QCheckBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QPainter;
class QPushButton;
class QSlider;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class ColorRectangle;
class CustomListBoxSearch;
class Specimen;

class WinSearch : public AppWindow {
    Q_OBJECT
public:
    using Graph2D = CollectionWidgets::Graph2D;
    using ColorPatch = CollectionWidgets::ColorPatch;
    using UpDownArrows = CollectionWidgets::UpDownArrows;

    // The one instance, created (and opened) on first use.
    static WinSearch* Instance();
    // The instance when one exists, without creating it.
    static WinSearch* Existing();
    ~WinSearch() override;

    // --- State ---
    // The references: copies owned by this window (a dropped specimen is
    // copied, so computing it here never changes its collection's).
    std::vector<std::shared_ptr<Specimen>> spec;
    // matches[i] holds the matches of spec[i].
    std::vector<SearchResultGroup> matches;
    // The conditions every reference is computed under, fixed at opening.
    CollectionConditions Conditions;
    int64_t& ObserverIndex = Conditions.observerindex;
    double Tolerance = 0.05;
    bool Updating = false;
    bool SearchCompleted = false;

    // --- Controls, in creation order ---
    QTableWidget* LstCollection = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* BtnSearch = nullptr;
    Graph2D* SpectrumGraph = nullptr;
    QPushButton* BtnClear = nullptr;
    QTableWidget* LstResults = nullptr;
    QLabel* Label3 = nullptr;
    ColorPatch* ColorPatch1 = nullptr;
    CustomListBoxSearch* LstReference = nullptr;
    QStackedWidget* PnlProperties = nullptr;
    QSlider* SldTolerance = nullptr;
    QLabel* StaticText37 = nullptr;
    QLineEdit* FldTolerance = nullptr;
    ColorRectangle* RctLineBack = nullptr;
    ColorRectangle* RctLine = nullptr;
    ColorRectangle* RctGridBack = nullptr;
    ColorRectangle* RctGrid = nullptr;
    ColorRectangle* RctBackgroundBack = nullptr;
    ColorRectangle* RctBackground = nullptr;
    QFrame* Separator2 = nullptr;
    QFrame* Separator1 = nullptr;
    QLabel* StaticText20 = nullptr;
    QLabel* StaticText19 = nullptr;
    UpDownArrows* UpDownArrows3 = nullptr;
    QLineEdit* FldLineWidth = nullptr;
    QLabel* StaticText3 = nullptr;
    QCheckBox* ChkShowGrid = nullptr;
    QToolButton* BvlGraph = nullptr;
    QToolButton* BvlDeltaE = nullptr;
    QFrame* Rectangle4 = nullptr;
    QLabel* Label73 = nullptr;
    QFrame* Rectangle6 = nullptr;

    // --- References ---
    // Takes the specimen itself as the next reference, computed under the
    // window's conditions; false, after a message, when it cannot be computed.
    bool AddSpecimen(std::shared_ptr<Specimen> s);
    // Adds every specimen of specimen clipboard text; an unsound text shows
    // its message and adds nothing.
    void ProcessPasteString(std::string_view text);
    // A paste the memory cannot hold is refused with this window's message.
    void PasteTooLarge();
    // The specimen clipboard text of the selected reference (empty for none).
    QString ProcessCopyString();
    void LstReference_Open();
    // Copies of the front collection's specimens that the drag text names.
    void LstReference_DropObject(const QString& text);

    // --- Search ---
    void BtnSearch_Action();
    void BtnClear_Action();
    void LstResults_Change();
    void SldTolerance_ValueChanged();
    // The open collection windows as the search sees them, front-most first.
    std::vector<SearchSource> OpenCollections() const;
    std::vector<SearchCollectionRow> CollectionRows() const;

    // --- Display ---
    void LstReference_Change();
    void SelectReference();
    void SelectResults();
    // The reference shown in the selected row; -1 when no row is selected.
    int64_t SelectedReference() const;

    // --- Graph appearance ---
    bool RctLine_MouseDown(int x, int y);
    bool RctGrid_MouseDown(int x, int y);
    bool RctBackground_MouseDown(int x, int y);
    void UpDownArrows3_Down();
    void UpDownArrows3_Up();
    void FldLineWidth_TextChange();
    void ChkShowGrid_Action();
    void BvlGraph_Action();
    void BvlDeltaE_Action();

    // --- Window and menus ---
    void Event_Open();
    void Event_Paint(QPainter& g);
    void Event_Activate();
    Q_INVOKABLE void Event_EnableMenuItems();
    Q_INVOKABLE bool _FileExport_Action();
    void ExportSearchResults();

protected:
    void changeEvent(QEvent* event) override;
    // Return and Enter press the default button, Search.
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    WinSearch();
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    // Sets a swatch from the colour picker and returns the colour to apply.
    Color PickSwatchColor(ColorRectangle* swatch, const char* prompt);
    void RedrawGraph();
};
