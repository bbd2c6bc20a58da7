/*
 * Runs the search window: it gathers reference specimens by drop or paste, searches the open
 * collections, and shows the matches as a list, a colour patch and a graph. The vectors spec and
 * matches run in parallel, and the last column of the reference list holds the index into both. A
 * search fills matches, choosing a reference fills the result list from its group, and choosing a
 * result adds that match to the patch and graph. Updating silences the selection handlers while
 * lists are rebuilt, and SearchCompleted keeps them idle until there are results.
 */
#include "search/WinSearch.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppMonitor.h"
#include "settings/AppWorkingSpace.h"
#include "ui/MenuBar1.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionModel.h"
#include "collection/CollectionWindows.h"
#include "collection/DragRowText.h"
#include "collection/ViewConditions.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "graph/ColorSelector.h"
#include "search/CustomListBoxSearch.h"
#include "search/SearchDisplay.h"
#include "search/SearchResultsExport.h"
#include "specimen/ColorSwatch.h"
#include "specimen/PasteMemory.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "ui/Pictures.h"
#include "ui/TextDrop.h"
#include "ui/WinProgress.h"
#include "ui/WindowRegistry.h"
#include "ui/SingleWindow.h"
#include "ui/ShownText.h"

#include <QPointer>
#include <QCheckBox>
#include <QEvent>
#include <QGuiApplication>
#include <QIcon>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <exception>
#include "ui/QtText.h"

namespace {

// The window keeps each pasted specimen itself, with its row of cells and
// colour box and its group of matches: some 500 bytes as a list of 100,000
// rows takes them, counted twice over.
constexpr SpecimenMemory::PasteKeeper kPasteKeeper{1024, false};

SingleWindow<WinSearch> gWinSearchInstance;


// The box is drawn with the monitor settings in force at the call, and the icon keeps that
// picture.
QIcon SwatchIcon(const Specimen& s)
{
    return QIcon(QPixmap::fromImage(SpecModule::MakeColorBox(s, AppMonitor())));
}

// Appends a row whose first cell is empty; returns its number.
int AppendRow(QTableWidget* list)
{
    // The count before the insertion is the new row's number: a list of 3 rows gives row 3.
    // Callers use the item in cell 0 without a null test, so it has to be created here.
    const int row = list->rowCount();
    list->insertRow(row);
    list->setItem(row, 0, new QTableWidgetItem(QString()));
    return row;
}

void SetCell(QTableWidget* list, int row, int column, const QString& text)
{
    // The table takes ownership of the item and deletes one it replaces.
    list->setItem(row, column, new QTableWidgetItem(text));
}

// Gives the top row of the first selected range, or -1 when nothing is selected.
int SelectedRow(const QTableWidget* list)
{
    const QList<QTableWidgetSelectionRange> ranges = list->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

} // namespace

WinSearch* WinSearch::Instance()
{
    // The window is shown before Event_Open runs. Event_Open appends to the collection list
    // without emptying it, so a second run on the same window would list the collections twice.
    return gWinSearchInstance.Instance([] { return new WinSearch; }, [](WinSearch& w) {
        w.show();
        w.Event_Open();
    });
}

WinSearch* WinSearch::Existing() { return gWinSearchInstance.Existing(); }

WinSearch::WinSearch() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinSearch"));
    // Qt deletes the window once it is closed, so a plain pointer kept beyond that would dangle.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
    // The frame around the graph is painted on the content widget, whose paint events reach
    // eventFilter through this.
    Content()->installEventFilter(this);
}

WinSearch::~WinSearch() = default;

// --- Window events ---

void WinSearch::Event_Open()
{
    // The collection windows open now, front-most first, each checked.
    for (QWidget* w : AllApplicationWindows()) {
        // Other windows, collection windows of another kind and hidden ones get no row.
        auto* c = qobject_cast<WinCollection*>(w);
        if (!c || !IsDocumentKind(c) || !c->isVisible())
            continue;
        const int row = AppendRow(LstCollection);
        auto* check = LstCollection->item(row, 0);
        // Without the editable flag the box can be ticked but the cell cannot be typed in.
        check->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        check->setCheckState(Qt::Checked);
        // SpectralSearch finds a row's windows by this title. Were two windows both called "A",
        // each of the two rows would pick both, and a match in either would be listed twice.
        SetCell(LstCollection, row, 1, WindowName(c));
    }

    // The application's defaults for new collections, not any window's.
    const CollectionDefaults* defaults = appCollectionDefaults();
    // Without application defaults the indexes fall back to 0 and 4.
    Conditions.observerindex = defaults ? defaults->CollObserver : 0;
    Conditions.illuminantindex = defaults ? defaults->CollIlluminant : 4;
    CollectionModel::PutIlluminantInForce(Conditions);
    Conditions.LuminanceAmbient = 200;
    Conditions.Ccoef = 0.69;
    Conditions.ChromInductFactor = 1;
    Conditions.DegreeOfAdapt = 1;
    // The matrix set here is a first value; AddSpecimen takes it again before each computation.
    if (const WorkingSpace* space = appWorkingSpace()) {
        Conditions.matXYZtoRGB = space->gXYZtoRGB;
        Conditions.minvgamma = space->ginvgamma;
    }
    Conditions.compand = 0;
    Conditions.RelCalculate = false;
    // Both relative calculations are off, yet their specimens are empty objects, not null
    // pointers.
    Conditions.RelSpec = std::make_shared<Specimen>();
    Conditions.RelRefCalculate = false;
    Conditions.RelRefSpec = std::make_shared<Specimen>();

    // Event_EnableMenuItems offers Paste while this list has the focus, so a new window can take a
    // paste at once.
    LstReference->setFocus();

    Graph2D* g = SpectrumGraph;
    g->SetDataRectangle(0.85, 0.3, 6, 2);
    g->SetDataRectSpacing(0.04);
    g->TickMarkLabelFormatH = "0";
    g->ScaleLabelV = "Reflectance, %";
    // At 0.85 the rotated label would sit wholly left of the canvas, unread.
    g->SetScaleLabelSpacingV(0.75);
    g->SetScaleLabelFontSize(10);
    g->SetScaleLimitsH(380, 780);
    // The vertical limits run to 400 although the scale set below opens at 0 to 100.
    g->SetScaleLimitsV(0, 400);
    g->SetScaleH("linear", 380, 780, 100, 10);
    g->SetScaleV("linear", 0, 100, 25, 25);
    g->SetTickMarkLabelFontSize(10);
    g->TickMarkLabelFormatV = "0";
    g->ShowGridH = true;
    g->ShowGridV = true;
    g->ShowLegend = true;
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Qt's geometry is in scaled pixels: a width of 1920 gives 3 and 2560 gives 6, while a
    // 3840-pixel screen at 200% reports 1920 and gets 3. Without a screen it is 3.
    const double pick = screen && screen->geometry().width() >= 2000 ? 6 : 3;
    g->SetPickTolerance(pick, pick);
    if (const QPixmap* band = spectrum_background())
        g->SetBackgroundImage(band->toImage());
    // The picture is handed over but stays hidden until this flag is turned on.
    g->ShowBackgroundImage = false;
    g->Initialize();
}

void WinSearch::Event_Paint(QPainter& g)
{
    // A widget's geometry is in its parent's coordinates. A graph at (100, 50) of 400 by 300 gets
    // a frame at (92, 42) of 416 by 308, whose bottom, 350, is the graph's own.
    const QRect r = SpectrumGraph->geometry();
    g.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor(0, 0, 0));
    pen.setWidth(3);
    g.setPen(pen);
    g.setBrush(QColor(255, 255, 255));
    // Reaches 8 beyond the graph left, top and right, and ends at its bottom.
    g.drawRoundedRect(QRectF(r.left() - 8, r.top() - 8, r.width() + 16, r.height() + 8), 8, 8);
    // The flag alone is set during painting; RedrawGraph is the method that also calls Refresh.
    SpectrumGraph->NeedsRedrawing = true;
}

void WinSearch::Event_Activate()
{
    // The menu bar's model is shared, so the export item is renamed whenever this window becomes
    // the active one.
    MenuBar1::Instance().Model().SetText("FileExport", "Export Search Results...");
}

void WinSearch::changeEvent(QEvent* event)
{
    // Qt sends this event on losing activation as well as on gaining it; the second test lets
    // through the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    AppWindow::changeEvent(event);
}

void WinSearch::keyPressEvent(QKeyEvent* event)
{
    // A main window has no default button of its own: the keys the focused
    // control leaves unused arrive here.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && BtnSearch->isEnabled()) {
        // Clicking the button takes the same path as the mouse. Returning without the base call
        // uses up the key; with the button disabled it goes to the base class.
        BtnSearch->click();
        return;
    }
    AppWindow::keyPressEvent(event);
}

bool WinSearch::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Content() && event->type() == QEvent::Paint) {
        // The painter ends with this block, before the content widget handles the event itself, as
        // Qt allows one active painter on a widget. Returning false lets that handling go on.
        QPainter g(Content());
        Event_Paint(g);
        return false;
    }
    // Qt's item views receive drag and drop events on their viewport, so that is the object
    // compared. The handlers take row text dragged from a collection, specimen records as text,
    // and text that is too large.
    if (LstReference && watched == LstReference->viewport())
        return TakeListDrop(event, LstReference,
                            {[this](const QString& text) { LstReference_DropObject(text); },
                             [this](std::string_view text) { ProcessPasteString(text); },
                             [self = QPointer<WinSearch>(this)] {
                                 // The window deletes itself on closing; the QPointer turns null
                                 // with it, where a bare this would dangle.
                                 if (self)
                                     self->PasteTooLarge();
                             }});
    // The swatch handlers return true, which ends the press here; presses on other watched objects
    // go to the base class.
    if (event->type() == QEvent::MouseButtonPress) {
        const QPoint p = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (watched == RctLine)
            return RctLine_MouseDown(p.x(), p.y());
        if (watched == RctGrid)
            return RctGrid_MouseDown(p.x(), p.y());
        if (watched == RctBackground)
            return RctBackground_MouseDown(p.x(), p.y());
    }
    return AppWindow::eventFilter(watched, event);
}

// --- References ---

bool WinSearch::AddSpecimen(std::shared_ptr<Specimen> s)
{
    if (!s)
        return false;
    // The working space's matrix is the application's own, followed as it changes.
    if (const WorkingSpace* space = appWorkingSpace())
        Conditions.matXYZtoRGB = space->gXYZtoRGB;
    // The computation comes before anything is stored, so a specimen that throws leaves spec,
    // matches and the list as they were.
    try {
        s->ComputeColorimetry(Conditions);
    } catch (const std::exception& e) {
        platform().MsgBox("** Error ** The specimen \"" + s->Id1 + "\" could not be added. " + e.what());
        return false;
    }
    // Both vectors grow together, so that one index serves the specimen and its group. The new
    // group stays empty until the next search.
    spec.push_back(s);
    matches.emplace_back();
    // After the third addition this is 2, the index of the specimen just stored.
    const int64_t n = static_cast<int64_t>(spec.size()) - 1;
    const int row = AppendRow(LstReference);
    SetCell(LstReference, row, 1, ShownText(s->Id1));
    // SelectedReference reads this number back, so a row is tied to its specimen by the cell and
    // not by its position.
    SetCell(LstReference, row, LstReference->columnCount() - 1, QString::number(n));
    LstReference->item(row, 0)->setIcon(SwatchIcon(*s));
    return true;
}

void WinSearch::LstReference_Open()
{
    LstReference->setAcceptDrops(true);
    LstReference->viewport()->setAcceptDrops(true);
    // Drops are taken in, but rows cannot be dragged out.
    LstReference->setDragDropMode(QAbstractItemView::DropOnly);
}

void WinSearch::LstReference_DropObject(const QString& text)
{
    // Held for the whole scope, early returns included, so a selection change while rows are added
    // makes SelectReference return at once.
    const ScopedFlag busy(Updating);
    // Parsing the text yields indices and no collection, so they are looked up in the front-most
    // collection window.
    WinCollection* source = FrontCollection();
    if (!source || WindowName(source).compare(WindowName(this), Qt::CaseInsensitive) == 0)
        return;
    // Every index must name a specimen of the source before anything is added.
    std::vector<int64_t> indices;
    const bool parsed = ParseDragRowText(text.toStdString(), indices);
    std::vector<std::shared_ptr<Specimen>> originals;
    for (int64_t k : indices) {
        // The loop stops at the first index without a specimen, and the size test below catches
        // it: for 4, 99, 5 with no 99, one original stands against three indices and nothing is
        // added.
        std::shared_ptr<Specimen> s = source->Session().SpecimenAt(k);
        if (!s)
            break;
        originals.push_back(std::move(s));
    }
    if (!parsed || originals.size() != indices.size()) {
        platform().MsgBox("** Error ** The dropped text names no specimen of the collection \"" +
                          WindowName(source).toStdString() + "\".");
        return;
    }
    const int n = static_cast<int>(originals.size());
    ProgressShown progress(QStringLiteral("Copying %1 specimens").arg(n), n);
    for (int i = 0; i < n; ++i) {
        progress.Step(i + 1);
        // The reference is this window's own copy: computing it under the
        // search's conditions leaves the collection's specimen as it was.
        auto copy = std::make_shared<Specimen>();
        SpecModule::CopySpecimen(*originals[static_cast<std::size_t>(i)], *copy);
        // A copy that cannot be computed brings up its own message in AddSpecimen, and the loop
        // goes on with the next.
        AddSpecimen(copy);
    }
}

void WinSearch::ProcessPasteString(std::string_view text)
{
    const ScopedFlag busy(Updating);
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    // A failed read ends here with its message, before any specimen is added.
    if (!ClipboardRecord::ReadRecords(text, pasted, message, kPasteKeeper)) {
        platform().MsgBox(message);
        return;
    }
    // Specimens read from the text go in as they are, without the copy that a drop makes.
    for (const auto& s : pasted)
        AddSpecimen(s);
}

void WinSearch::PasteTooLarge() { platform().MsgBox(SpecimenMemory::kStorageMessage); }

QString WinSearch::ProcessCopyString()
{
    // One reference is copied, even when several rows are selected; with none the result is an
    // empty string.
    const int64_t r = SelectedReference();
    if (r < 0)
        return QString();
    return Q(ClipboardRecord::WriteRecords({spec[static_cast<std::size_t>(r)]}));
}

// --- Search ---

std::vector<SearchSource> WinSearch::OpenCollections() const
{
    std::vector<SearchSource> sources;
    // Windows are gathered afresh for each search, hidden ones too, and the checked titles then
    // decide which are searched. One opened after this window has no row, so it is left out unless
    // it shares a listed title.
    for (QWidget* w : AllApplicationWindows())
        if (auto* c = qobject_cast<WinCollection*>(w))
            sources.push_back({WindowName(c).toStdString(), c->Collection().RowSpecimens()});
    return sources;
}

std::vector<SearchCollectionRow> WinSearch::CollectionRows() const
{
    std::vector<SearchCollectionRow> rows;
    for (int r = 0; r < LstCollection->rowCount(); ++r) {
        const QTableWidgetItem* check = LstCollection->item(r, 0);
        const QTableWidgetItem* title = LstCollection->item(r, 1);
        // A missing title cell gives an empty title, and a missing check cell counts as unchecked.
        rows.push_back({title ? title->text().toStdString() : std::string(),
                        check && check->checkState() == Qt::Checked});
    }
    return rows;
}

void WinSearch::BtnSearch_Action()
{
    {
        // The flag has a block of its own because it must be down again before the selection code
        // below: SelectReference returns at once while it is up.
        const ScopedFlag busy(Updating);
        LstResults->setRowCount(0);
        // Down while the groups are emptied and refilled, and raised again even if some matches
        // could not be stored.
        SearchCompleted = false;
        const std::size_t lost = SpectralSearch(spec, CollectionRows(), OpenCollections(), Tolerance, matches);
        for (std::size_t k = 0; k < lost; ++k)
            platform().MsgBox(kSearchStorageMessage);
        SearchCompleted = true;
    }
    // When a reference is already selected, selecting its row again would signal no change, which
    // is why SelectReference is then called directly.
    if (LstReference->rowCount() == 0)
        return;
    // The change handlers show the reference and then its first match.
    if (SelectedRow(LstReference) < 0)
        LstReference->selectRow(0);
    else
        SelectReference();
    // SelectReference leaves the list without a selection, so this counts as a change. Row 0
    // exists even without matches, as the "No matches found" row, which SelectResults ignores.
    LstResults->selectRow(0);
}

void WinSearch::BtnClear_Action()
{
    // Emptying the lists can change their selection; with the flag up the handlers do not look
    // into the emptied vectors.
    const ScopedFlag busy(Updating);
    for (SearchResultGroup& g : matches)
        g.Clear();
    matches.clear();
    spec.clear();
    LstReference->setRowCount(0);
    LstResults->setRowCount(0);
    // This also turns off Copy and Export in Event_EnableMenuItems.
    SearchCompleted = false;
}

void WinSearch::LstResults_Change() { SelectResults(); }

void WinSearch::SldTolerance_ValueChanged()
{
    // The slider counts hundredths: 25 gives 0.25. At 0 SpectralSearch returns with every group
    // empty, since an RMSE must be strictly below the tolerance.
    Tolerance = SldTolerance->value() / 100.0;
    FldTolerance->setText(Q(NumberText(Tolerance)));
}

// --- Display ---

int64_t WinSearch::SelectedReference() const
{
    const int row = SelectedRow(LstReference);
    if (row < 0)
        return -1;
    const QTableWidgetItem* cell = LstReference->item(row, LstReference->columnCount() - 1);
    bool ok = false;
    // A missing cell gives -1 and leaves ok false.
    const qlonglong r = cell ? cell->text().toLongLong(&ok) : -1;
    // Callers index spec and matches with the result without a further test, so it must lie within
    // both: with three references "2" passes, while "3" or text that is no number gives -1.
    if (!ok || r < 0 || r >= static_cast<qlonglong>(spec.size()) || static_cast<std::size_t>(r) >= matches.size())
        return -1;
    return r;
}

void WinSearch::LstReference_Change() { SelectReference(); }

void WinSearch::SelectReference()
{
    // Until a search has completed, choosing a reference leaves the patch, the results and the
    // graph alone.
    if (Updating || !SearchCompleted)
        return;
    // A cleared selection shows nothing new.
    const int64_t r = SelectedReference();
    if (r < 0)
        return;
    const std::shared_ptr<Specimen>& ref = spec[static_cast<std::size_t>(r)];
    ColorPatch1->RefSpecimen = ref;
    // With a count of 1 the match of an earlier choice is not shown beside the new reference;
    // SelectResults raises it to 2.
    ColorPatch1->NumColorsToShow = 1;
    ColorPatch1->update();

    {
        // Filling the list selects nothing, and selecting nothing shows nothing.
        const QSignalBlocker quiet(LstResults);
        LstResults->setRowCount(0);
        const SearchResultGroup& g = matches[static_cast<std::size_t>(r)];
        // This row has no entry in the group, so SelectResults turns it away: its index 0 is not
        // below a count of 0.
        if (g.Empty()) {
            const int row = AppendRow(LstResults);
            SetCell(LstResults, row, 1, QStringLiteral("No matches found"));
        }
        for (std::size_t j = 0; j < g.Count(); ++j) {
            // The list was just emptied, so row j shows entry j of the group. SelectResults uses
            // the row number as that index, so sorting or filtering the list would break the link.
            const int row = AppendRow(LstResults);
            SetCell(LstResults, row, 1, g.Specimens[j] ? ShownText(g.Specimens[j]->Id1) : QString());
            if (g.Specimens[j])
                LstResults->item(row, 0)->setIcon(SwatchIcon(*g.Specimens[j]));
            SetCell(LstResults, row, 2, Q(g.CollectionName[j]));
            // Four decimals fit the column; the export writes the full value.
            SetCell(LstResults, row, 3, Q(Format(g.Metric1[j], "0.0000")));
        }
        LstResults->clearSelection();
    }

    // The graph starts again from the reference; the spectrum of a match is added when a result is
    // chosen.
    PlotReference(*SpectrumGraph, *ref);
    RedrawGraph();
}

void WinSearch::SelectResults()
{
    if (Updating || !SearchCompleted)
        return;
    const int64_t r = SelectedReference();
    if (r < 0)
        return;
    // The row number is also the entry's index in the group. No selection, the "No matches found"
    // row and a null specimen all end at the test below.
    const int k = SelectedRow(LstResults);
    const SearchResultGroup& g = matches[static_cast<std::size_t>(r)];
    if (k < 0 || static_cast<std::size_t>(k) >= g.Count() || !g.Specimens[static_cast<std::size_t>(k)])
        return;
    const std::shared_ptr<Specimen>& match = g.Specimens[static_cast<std::size_t>(k)];
    ColorPatch1->TestSpecimen = match;
    ColorPatch1->NumColorsToShow = 2;
    ColorPatch1->update();
    // The reference is passed again with the match, so the plot does not depend on what the graph
    // showed before.
    PlotMatch(*SpectrumGraph, *spec[static_cast<std::size_t>(r)], *match);
    RedrawGraph();
}

// --- Graph appearance ---

void WinSearch::RedrawGraph()
{
    // Raised before Refresh, so that the refresh finds it set.
    SpectrumGraph->NeedsRedrawing = true;
    SpectrumGraph->Refresh();
}

Color WinSearch::PickSwatchColor(ColorRectangle* swatch, const char* prompt)
{
    // A cancelled picker leaves the starting colour, which is applied all the same.
    Color c = swatch->FillColor;
    // The picker changes the colour through its first argument.
    platform().SelectColor(c, prompt);
    swatch->SetFillColor(c);
    return c;
}

bool WinSearch::RctLine_MouseDown(int, int)
{
    const Color c = PickSwatchColor(RctLine, "Select the line color");
    // With nothing plotted the graph has no group to colour, and the swatch alone changes.
    if (!SpectrumGraph->DataGroups.empty())
        SpectrumGraph->DataGroups.front().LineColor = c;
    RedrawGraph();
    return true;
}

bool WinSearch::RctGrid_MouseDown(int, int)
{
    SpectrumGraph->GridLineColor = PickSwatchColor(RctGrid, "Select the grid color");
    RedrawGraph();
    return true;
}

bool WinSearch::RctBackground_MouseDown(int, int)
{
    SpectrumGraph->ScaleLineRectFillColor = PickSwatchColor(RctBackground, "Select the background color");
    RedrawGraph();
    return true;
}

// The arrows rewrite the field's text; FldLineWidth_TextChange is what puts a width on the graph.
void WinSearch::UpDownArrows3_Down() { FldLineWidth->setText(Q(LineWidthStep(FldLineWidth->text().toStdString(), false))); }

void WinSearch::UpDownArrows3_Up() { FldLineWidth->setText(Q(LineWidthStep(FldLineWidth->text().toStdString(), true))); }

void WinSearch::FldLineWidth_TextChange()
{
    // A typed width is held to what the arrows offer, so no text draws a line of 0 or less.
    if (!SpectrumGraph->DataGroups.empty())
        SpectrumGraph->DataGroups.front().LineWidth =
            static_cast<double>(LineWidthFromText(FldLineWidth->text().toStdString()));
    RedrawGraph();
}

void WinSearch::ChkShowGrid_Action()
{
    if (Updating)
        return;
    // One box drives the grid lines of both directions.
    SpectrumGraph->ShowGridH = ChkShowGrid->isChecked();
    SpectrumGraph->ShowGridV = ChkShowGrid->isChecked();
    RedrawGraph();
}

void WinSearch::BvlGraph_Action()
{
    // Page 1 belongs to this button and page 0 to BvlDeltaE. Both checked states are set by hand,
    // so that exactly one button looks pressed whichever was clicked.
    PnlProperties->setCurrentIndex(1);
    BvlDeltaE->setChecked(false);
    BvlGraph->setChecked(true);
}

void WinSearch::BvlDeltaE_Action()
{
    PnlProperties->setCurrentIndex(0);
    BvlGraph->setChecked(false);
    BvlDeltaE->setChecked(true);
}

// --- Menus ---

void WinSearch::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    // Copy and Paste are the reference list's: elsewhere nothing would serve them.
    const bool inList = focusWidget() == LstReference;
    // Paste needs no finished search, as it is how references come in.
    m.SetEnabled("EditPaste", inList);
    m.SetEnabled("FileExport", SearchCompleted);
    // Copy serves the selected reference: with none it would do nothing.
    m.SetEnabled("EditCopy", inList && SearchCompleted && SelectedReference() >= 0);
}

bool WinSearch::_FileExport_Action()
{
    // The answer is true whatever comes of the export, which shows its own failure message.
    ExportSearchResults();
    return true;
}

void WinSearch::ExportSearchResults()
{
    if (LstReference->rowCount() == 0)
        return;
    const std::string path =
        platform().SaveFileDialog("Export Search Results", "Untitled.txt", {FileType{"Text Files", {".txt"}}});
    // An empty path means that no file was chosen, and nothing is written.
    if (path.empty())
        return;
    std::string message;
    // Index i of spec and matches names the same reference, which is the pairing the writer
    // expects. The path is reported as used after a successful write, not after a failed one.
    if (!WriteSearchResults(path, spec, matches, Tolerance, message))
        platform().MsgBox(message);
    else
        platform().FileUsed(path);
}
