#include "collection/WinCollection.h"
#include "collection/WinExport.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppWorkingSpace.h"
#include "ui/MenuBar1.h"
#include "collection/CollectionLabels.h"
#include "collection/CollectionWindows.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/FileFormats.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinEditData.h"
#include "colour/ColorTables.h"
#include "common/FailureText.h"
#include "common/FreedMemory.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"
#include "ui/Pictures.h"
#include "ui/SelectedRows.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QShowEvent>
#include <QPlainTextEdit>
#include <QScreen>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>


WinCollection::WinCollection(bool showNow)
{
    setObjectName(QStringLiteral("WinCollection"));
    setAttribute(Qt::WA_DeleteOnClose);
    WindowRegistry::setDocumentWindow(this);
    Layout();
    CreateControls();
    session_.AddListener(this);
    Event_Open();
    if (showNow)
        show();
}

WinCollection::~WinCollection()
{
    // The means being worked out read the specimens: stopped first.
    pendingRefresh_.reset();
    // What the window held leaves the process, whichever thread made it.
    auto givingBack = std::make_shared<GivingBackFreedHeapEnds>(true);
    // A window destroyed without closing must not leave its entry behind.
    RemoveWindowMenuEntry();
    session_.RemoveListener(this);
    // The rows live in the session, which goes before the list's children do.
    UpdateInProgress = true;
    if (LstId)
        LstId->setModel(nullptr);
    delete listModel_;
    listModel_ = nullptr;
    // The specimens, rows, graphs and pictures are freed once the window's
    // members and children have gone; their pages then go back to the system.
    QTimer::singleShot(0, qApp, [givingBack]() mutable { givingBack.reset(); });
}

// --- Opening ---

void WinCollection::Event_Open()
{
    if (CollectionOpened)
        return;
    TellCollectionOpened();

    ColNumSort.fill(false);

    // The application's collection settings; their defaults when there is no
    // application object.
    const CollectionDefaults& d = AppCollectionDefaults();
    DrawWithOriginalData = d.CollSpecDrawWithOriginalData;
    DrawWithSpectralBackground = d.CollSpecDrawWithSpectralBackground;
    SpecGridColor = d.CollSpecGridLineColor;
    SpectrumLineWidth = d.CollSpecLineWidth;

    const QScreen* screen = QGuiApplication::primaryScreen();
    const PickTolerances pick = PickTolerancesForScreen(screen ? screen->geometry().width() : 0);

    Graph2D* sg = SpectrumGraph;
    if (const QPixmap* band = spectrum_background())
        sg->SetBackgroundImage(band->toImage());
    sg->ShowBackgroundImage = d.CollSpecDrawWithSpectralBackground;
    mags = {0.25, 0.3333, 0.5, 0.6667, 1, 1.25, 1.5, 2, 2.5, 3, 4, 5, 7.5, 10};
    sg->SetMagnifications(mags, 4);
    sg->MagEnabledH = false;  // the wavelength axis is never zoomed
    sg->SetDataRectangle(0.85, 0.28, 6.0, 2.5);
    sg->SetDataRectSpacing(0.04);
    sg->TickMarkLabelFormatH = "0";
    sg->SetScaleLabelSpacingV(0.75);
    sg->SetScaleLabelFontSize(10);
    sg->SetScaleLimitsH(380, 780);
    SetSpectrumGraphVAxis();
    sg->SetScaleH("linear", 380, 780, 100, 10);
    sg->SetTickMarkLabelFontSize(10);
    sg->TickMarkLabelFormatH = "0";
    sg->TickMarkLabelFormatV = "-0";
    sg->ShowGridH = d.CollSpecShowGridH;
    sg->ShowGridV = d.CollSpecShowGridV;
    sg->GridLineColor = SpecGridColor;
    sg->SetTitleSpacing(0.15);
    sg->SetTitleFontSize(12);
    sg->SetPickTolerance(pick.Spectrum, pick.Spectrum);
    sg->Initialize();

    Graph2D* cg = GraphChromaticity;
    cg->SetDataRectangle(0.75, 0.7, 6.0, 5.95);
    cg->SetDataRectSpacing(0.04);
    cg->SetTitleSpacing(0.09);
    cg->SetTitleFontSize(17);
    cg->SetScaleLimitsH(-128, 127);
    cg->SetScaleLimitsV(-128, 127);
    cg->ScaleLabelH = "a*";
    cg->SetScaleLabelSpacingH(0.6);
    cg->ScaleLabelV = "b*";
    cg->SetScaleLabelSpacingV(0.65);
    cg->SetScaleLabelFontSize(15);
    cg->ShowAxes = true;
    cg->SetScaleH("linear", -128, 127, 25, 25);
    cg->SetScaleV("linear", -128, 127, 25, 25);
    cg->SetTickMarkLabelFontSize(14);
    if (const QPixmap* plane = ab_T25_255x255())
        cg->SetBackgroundImage(plane->toImage());
    cg->ShowBackgroundImage = true;
    cg->TickMarkLabelFormatH = "-0";
    cg->TickMarkLabelFormatV = "-0";
    cg->SetPickTolerance(pick.Chromaticity, pick.Chromaticity);
    cg->Initialize();

    // The window's first conditions, before anything is computed under them.
    Collection().Conditions = NewWindowConditions();
    ObsIllum = ObsIllumCaption(Conditions().observerindex, Conditions().illuminantindex);

    kL94 = kC94 = kH94 = 1;
    kL2000 = kC2000 = kH2000 = 1;
    CMCl = CMCc = 1;

    CollectionOpened = true;
    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;
    // The list, not the first graph, holds the focus of a new window, so Edit
    // Paste reaches the collection before any row was clicked.
    LstId->setFocus();
}

// --- Closing ---

bool WinCollection::Event_CancelClose(bool /*appQuitting*/)
{
    // The Window-menu entry goes only once the close is decided, so a window
    // that stays open can always be closed again.
    try {
        if (!ListModified() || listModel_->rowCount() == 0) {
            RemoveWindowMenuEntry();
            return false;
        }
        switch (AskToSaveChanges("Do you want to save the changes you made in the collection \"" +
                                 WindowName(this).toStdString() + "\"?")) {
        case MsgButton::Action: {
            const std::string chosen =
                platform().SaveFileDialog(std::string(), "Untitled" + FirstExtension(CurrentDocumentFormat()),
                                          {FileType{"Collection", {FirstExtension(CurrentDocumentFormat())}}});
            if (chosen.empty())
                return true;  // nothing saved: the window keeps its changes
            const std::filesystem::path previous = session_.File();
            session_.SetFile(chosen);
            bool saved = false;
            std::string failure = "** Error ** The collection could not be saved.";
            try {
                saved = SaveCollectionV5();
            } catch (const std::exception& e) {
                failure = SaveFailureText(e);
            }
            if (!saved) {
                session_.SetFile(previous);
                platform().MsgBox(failure);
                return true;
            }
            platform().FileUsed(chosen);
            RemoveWindowMenuEntry();
            return false;
        }
        case MsgButton::Alternate:
            ResetListModified();
            RemoveWindowMenuEntry();
            return false;
        case MsgButton::Cancel:
        default:
            return true;
        }
    } catch (const std::exception& e) {
        platform().MsgBox(FailureText("close the window", e, "The window stays open with its collection."));
        return true;
    }
}

void WinCollection::closeEvent(QCloseEvent* event)
{
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    // Nothing of the window's goes on working once it is closed.
    pendingRefresh_.reset();
    event->accept();
}

void WinCollection::RemoveWindowMenuEntry()
{
    MenuBar1& bar = MenuBar1::Instance();
    for (const auto& entry : bar.WindowMenuItems()) {
        if (entry->IsWindow(this)) {
            bar.RemoveWindowMenuItem(entry.get());
            break;
        }
    }
}

void WinCollection::Event_Deactivate()
{
    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;
}

void WinCollection::Event_Resizing() {}


void WinCollection::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    // The controls show the window's own conditions from the first show on,
    // not only once a window manager has activated it.
    if (!shownOnce_) {
        shownOnce_ = true;
        Event_Activate();
    }
}

void WinCollection::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        if (isActiveWindow())
            Event_Activate();
        else
            Event_Deactivate();
    }
    AppWindow::changeEvent(event);
}

// --- Menus ---

namespace {
} // namespace

MenuItemData* WinCollection::HelpMenu() const { return MenuItem("HelpMenu"); }
MenuItemData* WinCollection::HelpAboutVantorel() const { return MenuItem("HelpAboutVantorel"); }
MenuItemData* WinCollection::HelpPreferences() const { return MenuItem("HelpPreferences"); }
MenuItemData* WinCollection::HelpHelp() const { return MenuItem("HelpHelp"); }
MenuItemData* WinCollection::WindowMenu() const { return MenuItem("WindowMenu"); }
MenuItemData* WinCollection::UntitledMenu3() const { return MenuItem("UntitledMenu3"); }
MenuItemData* WinCollection::EditMenu() const { return MenuItem("EditMenu"); }
MenuItemData* WinCollection::EditSelectAll() const { return MenuItem("EditSelectAll"); }
MenuItemData* WinCollection::UntitledSeparator2() const { return MenuItem("UntitledSeparator2"); }
MenuItemData* WinCollection::EditPaste() const { return MenuItem("EditPaste"); }
MenuItemData* WinCollection::EditCopy() const { return MenuItem("EditCopy"); }
MenuItemData* WinCollection::EditCut() const { return MenuItem("EditCut"); }
MenuItemData* WinCollection::FileMenu() const { return MenuItem("FileMenu"); }
MenuItemData* WinCollection::FileQuit() const { return MenuItem("FileQuit"); }
MenuItemData* WinCollection::UntitledMenu0() const { return MenuItem("UntitledMenu0"); }
MenuItemData* WinCollection::FilePrint() const { return MenuItem("FilePrint"); }
MenuItemData* WinCollection::FilePageSetup() const { return MenuItem("FilePageSetup"); }
MenuItemData* WinCollection::UntitledSeparator1() const { return MenuItem("UntitledSeparator1"); }
MenuItemData* WinCollection::FileExport() const { return MenuItem("FileExport"); }
MenuItemData* WinCollection::FileImport() const { return MenuItem("FileImport"); }
MenuItemData* WinCollection::ImportPRxxx() const { return MenuItem("ImportPRxxx"); }
MenuItemData* WinCollection::ImportFile() const { return MenuItem("ImportFile"); }
MenuItemData* WinCollection::UntitledSeparator3() const { return MenuItem("UntitledSeparator3"); }
MenuItemData* WinCollection::FileCreateReport() const { return MenuItem("FileCreateReport"); }
MenuItemData* WinCollection::UntitledSeparator0() const { return MenuItem("UntitledSeparator0"); }
MenuItemData* WinCollection::FileReverttoSaved() const { return MenuItem("FileReverttoSaved"); }
MenuItemData* WinCollection::FileSaveGraph() const { return MenuItem("FileSaveGraph"); }
MenuItemData* WinCollection::FileSaveAs() const { return MenuItem("FileSaveAs"); }
MenuItemData* WinCollection::FileSave() const { return MenuItem("FileSave"); }
MenuItemData* WinCollection::UntitledSeparator() const { return MenuItem("UntitledSeparator"); }
MenuItemData* WinCollection::FileClose() const { return MenuItem("FileClose"); }
MenuItemData* WinCollection::FileOpenRecent() const { return MenuItem("FileOpenRecent"); }
MenuItemData* WinCollection::FileOpen() const { return MenuItem("FileOpen"); }
MenuItemData* WinCollection::FileNew() const { return MenuItem("FileNew"); }

void WinCollection::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    m.SetEnabled("EditPaste", true);
    m.SetEnabled("FileSave", EnableSave);
    const bool saveAs = EnableSaveAs || ListModified();
    m.SetEnabled("FileSaveAs", saveAs);
    m.SetEnabled("FileCreateReport", saveAs);
    m.SetEnabled("FileExport", saveAs);
    m.SetEnabled("EditCopy", saveAs);
}

bool WinCollection::_FileExport_Action()
{
    // One dialog for every collection window, not attached to this one.
    WinExport* dialog = WinExport::Instance();
    dialog->show();
    // A measuring window opened since may have come over it.
    dialog->MoveClearOfWindowsAbove();
    dialog->raise();
    dialog->activateWindow();
    dialog->Event_Activate();
    return false;
}

bool WinCollection::_FileSaveGraph_Action()
{
    // A graph still being filled in steps is saved as it will stand.
    FinishRefresh();
    (SpectrumGraph->HasFocus ? SpectrumGraph : GraphChromaticity)->SaveGraph();
    return false;
}

bool WinCollection::_FilePrint_Action()
{
    // A graph still being filled in steps is printed as it will stand.
    FinishRefresh();
    (SpectrumGraph->HasFocus ? SpectrumGraph : GraphChromaticity)->PrintGraph();
    return false;
}

bool WinCollection::_FilePageSetup_Action()
{
    // Starts from the platform's defaults, not from the stored settings.
    std::string setup;
    if (platform().PageSetupDialog(setup))
        PrintSettings = setup;
    return true;
}

bool WinCollection::_FileCreateReport_Action()
{
    CreateSpecimenReportPDF();
    return true;
}

// --- Collection operations ---

void WinCollection::SetListModified()
{
    session_.SetModified(true);
    // Also when the collection was modified already: File > Save comes back.
    ModifiedChanged(true);
}

void WinCollection::ResetListModified() { session_.SetModified(false); }

void WinCollection::ModifiedChanged(bool modified)
{
    setWindowModified(modified);
    if (modified) {
        EnableSave = true;
        EnableSaveAs = true;
    }
}

QString WinCollection::CollectionFile() const { return QString::fromStdString(session_.File().string()); }


void WinCollection::DeselectAll()
{
    if (!LstId)
        return;
    LstId->clearSelection();
    // Under a bulk change the list's own refresh stays idle and would leave
    // the panels showing rows no longer selected.
    if (SelectedRows().empty())
        ShowNoSelection();
}

int64_t WinCollection::RowSpecIndex(int row) const { return Collection().SpecIndex(row); }

std::vector<int> WinCollection::SelectedRows() const
{
    if (refreshRows_)
        return *refreshRows_;
    return LstId ? SelectedRowsOf(LstId->selectionModel()) : std::vector<int>();
}

// --- Drops, painting and resizing of the form ---

bool WinCollection::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Content()) {
        if (event->type() == QEvent::Paint) {
            QPainter g(Content());
            Event_Paint(g);
        } else if (event->type() == QEvent::Resize) {
            ApplyAnchors();
            Event_Resizing();
        }
        return false;
    }
    if (watched == LstId && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (LstId_KeyDown(key->key(), key->modifiers()))
            return true;
        return false;
    }
    if ((FldCustomIlluminant && watched == FldCustomIlluminant->viewport()) ||
        (FldRelative && watched == FldRelative->viewport()))
        return CollectionDrops::TakeSlotDrop(*this, FldCustomIlluminant && watched == FldCustomIlluminant->viewport(),
                                             event);
    if (LstId && watched == LstId->viewport())
        return CollectionDrops::TakeSpecimenDrop(*this, event);
    return AppWindow::eventFilter(watched, event);
}

// --- Specimen column ---

void WinCollection::BtnAddSpecimen_Action() { WinEditData::OpenForNewSpecimen(); }

void WinCollection::LstId_DoubleClick() { WinEditData::OpenForSelectedRow(*this); }

// --- Specimen information column ---

void WinCollection::BtnEdit_Action()
{
    // The button takes no focus: leaving edit mode commits, or refuses with
    // its message, what is being typed, as leaving the field would.
    if (ToolEditValue)
        focus_.LeaveFocusedField();
    ToolEditValue = !ToolEditValue;
    BtnEdit->setChecked(ToolEditValue);
    QPalette pal = BtnEdit->palette();
    pal.setColor(QPalette::ButtonText, ToolEditValue ? QColor(255, 255, 0) : QColor(0, 0, 0));
    BtnEdit->setPalette(pal);
    // Fields that show no specimen take no edit, in edit mode or not.
    SetInspectorEditable(ToolEditValue && !inspectorEmpty_);
    if (!ToolEditValue && listModel_->rowCount() > 0)
        SetListModified();
}

int64_t WinCollection::EditSelected(const std::function<void(Specimen&)>& edit)
{
    const std::vector<int> selected = SelectedRows();
    return session_.EditRows(std::vector<int64_t>(selected.begin(), selected.end()), edit);
}

// --- Colorimetry column ---


bool WinCollection::LstColorimetry_CellBackgroundPaint(QPainter& g, int row, int column, const QRect& cell)
{
    if (row >= LstColorimetry->rowCount())
        return false;
    const QTableWidgetItem* item = LstColorimetry->item(row, column);
    if (!item || item->data(Qt::UserRole).toString() != QLatin1String("Clipped"))
        return false;
    g.fillRect(cell, QColor(255, 255, 0));
    return true;
}

// --- Properties panel ---

void WinCollection::ShowPage(int page)
{
    PnlProperties->setCurrentIndex(page - 1);
    QToolButton* buttons[] = {BvlChromaticity, BvlGraph, BvlList, BvlTranspose};
    for (int i = 0; i < 4; ++i)
        buttons[i]->setChecked(i == page - 1);
}

void WinCollection::BvlChromaticity_Action() { ShowPage(1); }
void WinCollection::BvlGraph_Action() { ShowPage(2); }
void WinCollection::BvlList_Action() { ShowPage(3); }
void WinCollection::BvlTranspose_Action() { ShowPage(4); }

void WinCollection::FldCustomIlluminant_GotFocus() { SelectedList = 0; }
void WinCollection::FldRelative_GotFocus() { SelectedList = 1; }
