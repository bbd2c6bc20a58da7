/*
 * Runs the lighting window: it collects light sources from drops and pastes, shows the selected
 * one, and copies, exports or reports what it holds. Both ways in end in Src_Add_Specimen, which
 * stores a copy, adds its row and shows it through SelectTest. The list and src_spec run in
 * parallel, row i belonging to element i, and code that changes one must change the other.
 * Updating is held during bulk changes so that the list's change handler does not act on a
 * half-finished state.
 */
#include "lighting/WinLighting.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppMonitor.h"
#include "ui/MenuBar1.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionWindows.h"
#include "collection/DragRowText.h"
#include "collection/WinCollection.h"
#include "colour/ColorTables.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "graph/Graph2D.h"
#include "graph/GraphPicture.h"
#include "lighting/CriExport.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/LightSourcePaste.h"
#include "lighting/LightingDisplay.h"
#include "lighting/Tm30Report.h"
#include "reports/ReportText.h"
#include "specimen/PasteMemory.h"
#include "specimen/SpecModule.h"
#include "specimen/SpecimenMemory.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"
#include "ui/Pictures.h"
#include "ui/TextDrop.h"
#include "ui/SingleWindow.h"
#include "ui/ShownText.h"

#include <QPointer>
#include <QCoreApplication>
#include <QDate>
#include <QEvent>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QTableWidget>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <new>
#include "ui/QtText.h"

namespace {

SingleWindow<WinLighting> gWinLightingInstance;

constexpr const char* kCRIStorageMessage = "** Error ** Unable to allocate CRI storage.";
// The window stores its own copy of each source with its row of one cell.
constexpr SpecimenMemory::PasteKeeper kPasteKeeper{256, true};


} // namespace

// Event_Open runs after the window is shown and needs the graphs, which the constructor has
// created by then.
WinLighting* WinLighting::Instance()
{
    return gWinLightingInstance.Instance([] { return new WinLighting; }, [](WinLighting& w) {
        w.show();
        w.Event_Open();
    });
}

WinLighting* WinLighting::Existing() { return gWinLightingInstance.Existing(); }

WinLighting::WinLighting() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinLighting"));
    // Closing deletes the window, so it must be made with new, and a pointer that may outlive it
    // has to be guarded, like the QPointer in eventFilter.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

WinLighting::~WinLighting() = default;

// --- Window events ---

void WinLighting::Event_Open()
{
    EnableExportCRI = false;
    const std::pair<Graph2D*, LightingGraph> graphs[] = {
        {GraphSource, LightingGraph::Source}, {GraphCV, LightingGraph::CV},   {GraphLCS, LightingGraph::LCS},
        {GraphLHS, LightingGraph::LHS},       {GraphLCF, LightingGraph::LCF}, {GraphCSF, LightingGraph::CSF}};
    // Frame and background picture have to be set before Initialize. If the picture cannot be had,
    // the graph is initialised without it.
    for (const auto& [g, which] : graphs) {
        SetUpLightingGraph(*g, which);
        if (which == LightingGraph::CV) {
            if (const QPixmap* picture = CVG_Background())
                g->SetBackgroundImage(picture->toImage());
            g->ShowBackgroundImage = true;
        }
        g->Initialize();
        g->Refresh();
    }
    // A preference outside the table falls back to D65.
    int64_t index = appCollectionDefaults() ? appCollectionDefaults()->CollIlluminant : 4;
    if (index < 0 || index > 29)
        index = 4;
    // The 401 values run from 380 to 780 nm. ProcessPasteString later computes pasted records
    // under this illuminant.
    for (int i = 0; i < 401; ++i)
        CurrentIlluminant[static_cast<std::size_t>(i)] = ColorModule::gcillum(index, i);
}

void WinLighting::Event_Activate()
{
    for (Graph2D* g : {GraphSource, GraphLCS, GraphLHS, GraphLCF, GraphCSF, GraphCV}) {
        g->NeedsRedrawing = true;
        g->Refresh();
    }
}

void WinLighting::changeEvent(QEvent* event)
{
    // The event comes both when the window gains and when it loses activation; isActiveWindow lets
    // only the gain through.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    AppWindow::changeEvent(event);
}

bool WinLighting::eventFilter(QObject* watched, QEvent* event)
{
    // Drops arrive at the viewport of the table, while focus events arrive at the table itself, so
    // the two are tested against different objects. The null checks cover events that come before
    // the list exists.
    if (LstTestSrc && watched == LstTestSrc->viewport())
        return TakeListDrop(event, LstTestSrc,
                            {[this](const QString& text) { LstTestSrc_DropObject(text); },
                             [this](std::string_view text) { ProcessPasteString(text); },
                             [self = QPointer<WinLighting>(this)] {
                                 // The pointer turns null once the window is deleted, so a late
                                 // call does nothing.
                                 if (self)
                                     self->PasteTooLarge();
                             }});
    if (LstTestSrc && watched == LstTestSrc && event->type() == QEvent::FocusIn)
        LstTestSrc_GotFocus();
    return AppWindow::eventFilter(watched, event);
}

// --- Sources ---

int WinLighting::SelectedRow() const
{
    // With several rows selected this is the top row of the first range, and -1 means that nothing
    // is selected.
    const QList<QTableWidgetSelectionRange> ranges = LstTestSrc->selectedRanges();
    return ranges.isEmpty() ? -1 : ranges.front().topRow();
}

// Adds an independent copy, so later changes to the caller's record do not reach this window.
void WinLighting::Src_Add_Specimen(const Specimen& s)
{
    const ValuesForReader reading(s);
    std::shared_ptr<Specimen> copy;
    try {
        copy = std::make_shared<Specimen>();
        SpecModule::CopySpecimen(s, *copy);
        // Brings the vector to the number of rows, so that the copy lands at the index of the row
        // added below. With 3 rows it is cut or filled to 3 and the copy becomes element 3.
        // Filling leaves null elements, which SelectTest skips.
        src_spec.resize(static_cast<std::size_t>(LstTestSrc->rowCount()));
        src_spec.push_back(copy);
    } catch (const std::bad_alloc&) {
        platform().MsgBox(kCRIStorageMessage);
        return;
    }
    // The row is inserted only after the copy is stored, so running out of memory above adds no
    // row without a source.
    const int row = LstTestSrc->rowCount();
    LstTestSrc->insertRow(row);
    LstTestSrc->setItem(row, 0, new QTableWidgetItem(ShownText(copy->Id1)));
    LstTestSrc->clearSelection();
    {
        // The new row is shown once, here, not again by the change handler.
        const QSignalBlocker quiet(LstTestSrc);
        LstTestSrc->selectRow(row);
    }
    LstTestSrc->viewport()->update();
    SelectTest(row);
}

void WinLighting::LstTestSrc_Open()
{
    LstTestSrc->setAcceptDrops(true);
    LstTestSrc->viewport()->setAcceptDrops(true);
    LstTestSrc->setDragDropMode(QAbstractItemView::DropOnly);
}

// Marks the source list as the one that ProcessCopyString copies from.
void WinLighting::LstTestSrc_GotFocus() { SelectedList = 1; }

void WinLighting::LstTestSrc_Change()
{
    if (Updating)
        return;
    const int row = SelectedRow();
    // A block of adjacent rows shows its top row. A selection in separate blocks leaves the
    // display as it is.
    if (row >= 0 && LstTestSrc->selectedRanges().size() == 1)
        SelectTest(row);
}

void WinLighting::LstTestSrc_DropObject(const QString& text)
{
    // The dropped text holds only row numbers, which are looked up in the front collection window.
    // Without such a window, or with text that does not parse, the drop is ignored.
    WinCollection* source = FrontCollection();
    std::vector<int64_t> indices;
    if (text.isEmpty() || !source || !ParseDragRowText(text.toStdString(), indices))
        return;
    {
        const ScopedFlag busy(Updating);
        for (int64_t k : indices) {
            const Specimen* found = source->Collection().At(k);
            // A number without a record is passed over, and the remaining ones are still added.
            if (!found)
                continue;
            const Specimen& s = *found;
            if (s.Type != SpectrumType::Light && s.Type != 5)
                continue;
            Src_Add_Specimen(s);
            EnableExportCRI = true;
        }
    }
    // Updating is released by now. If rows exist but none is selected, the first one is selected
    // and shown.
    if (SelectedRow() < 0 && LstTestSrc->rowCount() > 0) {
        LstTestSrc->selectRow(0);
        SelectTest(0);
    }
}

void WinLighting::PushButton1_Action()
{
    // Removing the rows can change the selection while src_spec still holds the old sources, so
    // the change handler is kept quiet until both are empty.
    const ScopedFlag busy(Updating);
    LstTestSrc->setRowCount(0);
    src_spec.clear();
}

// --- Display ---

void WinLighting::SelectTest(int64_t index)
{
    // An index outside the list or an empty element leaves the previous source on display.
    if (index < 0 || index >= static_cast<int64_t>(src_spec.size()) || !src_spec[static_cast<std::size_t>(index)])
        return;
    const Specimen& s = *src_spec[static_cast<std::size_t>(index)];
    const LightingLabels l = LightingLabelTexts(s);
    LbLOOR->setVisible(l.OutOfRange);
    Lblx->setText(Q(l.x));
    Lbly->setText(Q(l.y));
    Lbluprime->setText(Q(l.uprime));
    Lblvprime->setText(Q(l.vprime));
    // Set as plain text, so that markup characters in a note are shown and not interpreted.
    TxtNote->setPlainText(ShownText(l.Note));
    LblCRIRa->setText(Q(l.Ra));
    LblCRIR114->setText(Q(l.R114));
    LblCRIR9->setText(Q(l.R9));
    LblCRIR12->setText(Q(l.R12));

    DrawSpectralPower(*GraphSource, s);
    DrawColorVectorGraphic(*GraphCV, s);
    DrawSampleFidelity(*GraphCSF, s);
    DrawHueBinGraph(*GraphLCS, LightingGraph::LCS, s);
    DrawHueBinGraph(*GraphLHS, LightingGraph::LHS, s);
    DrawHueBinGraph(*GraphLCF, LightingGraph::LCF, s);
    // The Draw functions above only change content and set the redraw flag; this makes the change
    // visible.
    for (Graph2D* g : {GraphSource, GraphCV, GraphCSF, GraphLCS, GraphLHS, GraphLCF})
        g->Refresh();
}

// --- Clipboard ---

QString WinLighting::ProcessCopyString()
{
    if (SelectedList == 1)
        return ProcessCopyListCRI();
    if (SelectedList == 2)
        return ProcessCopyListTest();
    return QString();
}

QString WinLighting::ProcessCopyListCRI()
{
    // Copies a single record, also when several rows are selected: the one SelectedRow gives.
    const int row = SelectedRow();
    if (row < 0 || row >= static_cast<int>(src_spec.size()))
        return QString();
    return Q(ClipboardRecord::WriteRecords({src_spec[static_cast<std::size_t>(row)]}));
}

QString WinLighting::ProcessCopyListTest() { return QString(); }

void WinLighting::ProcessPasteString(std::string_view text)
{
    {
        // Each added source selects its own row, so Updating keeps the change handler from drawing
        // it a second time.
        const ScopedFlag busy(Updating);
        std::vector<std::shared_ptr<Specimen>> lights;
        std::string message;
        const MonitorProfile* a = appMonitorProfile();
        const Array2D<double> none(3, 3);
        // Without a monitor profile the call still gets valid arguments: a 3 by 3 matrix, an
        // inverse gamma of 1 and mode 0.
        if (!ReadLightSources(text, CurrentIlluminant, a ? a->MonXYZtoRGB : none, a ? a->MonInvGamma : 1.0,
                              a ? a->MonCompand : 0, lights, message, kPasteKeeper)) {
            // Refused for its size, the paste leaves the window as it was.
            if (message == SpecimenMemory::kStorageMessage) {
                PasteTooLarge();
                return;
            }
            platform().MsgBox(message);
        }
        // Each goes once copied, so a paste holds its sources about once.
        for (auto& s : lights) {
            Src_Add_Specimen(*s);
            s.reset();
        }
    }
    EnableExportCRI = true;
}

void WinLighting::PasteTooLarge() { platform().MsgBox(kCRIStorageMessage); }

// --- Menus ---

void WinLighting::Event_EnableMenuItems()
{
    MenuModel& m = MenuBar1::Instance().Model();
    // Copy and Paste are the source list's handlers: chosen while another
    // control has the focus, they reach none and do nothing.
    m.SetEnabled("EditPaste", true);
    m.SetEnabled("FileExport", EnableExportCRI);
    m.SetEnabled("EditCopy", EnableExportCRI);
    // Create Report stays enabled by its handler, also with no row selected.
}

bool WinLighting::_FileExport_Action()
{
    MessageDialog d;
    d.Message = "Do you want to include the individual patch values?";
    d.ActionCaption = "Yes";
    d.CancelCaption = "Cancel";
    d.AlternateCaption = "No";
    d.CancelVisible = true;
    d.AlternateVisible = true;
    const MsgButton pressed = platform().ShowMessageDialog(d);
    // Cancel matches neither branch, so nothing is exported, and the command still counts as
    // handled.
    if (pressed == MsgButton::Action)
        ExportCRI(true);
    else if (pressed == MsgButton::Alternate)
        ExportCRI(false);
    return true;
}

void WinLighting::ExportCRI(bool withSamples)
{
    const int rows = LstTestSrc->rowCount();
    // An empty list ends here, before the user is asked for a file name.
    if (rows == 0)
        return;
    const std::string path = platform().SaveFileDialog(
        "Export CRI", "Untitled.txt", FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    if (path.empty())
        return;
    // Takes at most as many sources as there are rows. Only the shared pointers are copied, not
    // the records.
    std::vector<std::shared_ptr<Specimen>> sources(src_spec.begin(),
                                                   src_spec.begin() + std::min<std::size_t>(rows, src_spec.size()));
    std::string message;
    if (!WriteCRIExport(path, sources, withSamples, message))
        platform().MsgBox(message);
    else
        platform().FileUsed(path);
}

bool WinLighting::_FileCreateReport_Action()
{
    CreateTM30ReportPDF();
    return true;
}

std::vector<Graph2D*> WinLighting::ReportGraphs() const
{
    // This order is a contract: the widths in CreateTM30ReportPDF and the places in
    // DrawTM30ReportPage are matched to it by position. Moving one graph means moving its entry in
    // all three.
    return {GraphSource, GraphCV, GraphLCS, GraphLHS, GraphLCF, GraphCSF};
}

void WinLighting::CreateTM30ReportPDF()
{
    // Without a selected source there is no page to write and no name to offer.
    const int selected = SelectedRow();
    if (selected < 0 || selected >= static_cast<int>(src_spec.size()))
        return;
    // The suggested file name is the text of the selected row's cell; a row without a cell gives
    // just the extension.
    const QTableWidgetItem* cell = LstTestSrc->item(selected, 0);
    const std::string name = (cell ? cell->text().toStdString() : std::string()) + ".pdf";
    const std::string path = platform().SaveFileDialog("Save Report", name, {FileType{"PDF", {".pdf"}}});
    if (path.empty())
        return;

    std::unique_ptr<PdfDocument> pdf = platform().NewPdfDocument(kLetterWidth, kLetterHeight);
    TM30ReportGraphs graphs;
    const std::vector<Graph2D*> shown = ReportGraphs();
    // Three pixels a point: about 216 dots per inch on the page.
    const int widths[6] = {234, 252, 252, 252, 252, 558};
    // The widths are those of the places on the page, so a 234-point place gets a picture 702
    // pixels wide.
    for (std::size_t i = 0; i < shown.size(); ++i)
        graphs.Pictures[i] = GraphPicture(shown[i], 3 * widths[i]);
    const std::string date = QDate::currentDate().toString(Qt::ISODate).toStdString();
    const std::string version = QCoreApplication::applicationVersion().toStdString();
    int written = 0;
    const int count = static_cast<int>(LstTestSrc->selectedRanges().size());
    for (int row = 0; row < LstTestSrc->rowCount(); ++row) {
        if (!LstTestSrc->item(row, 0) || !LstTestSrc->item(row, 0)->isSelected() ||
            row >= static_cast<int>(src_spec.size()))
            continue;
        DrawTM30ReportPage(*pdf, *src_spec[static_cast<std::size_t>(row)], graphs, date, version);
        if (++written < count)
            pdf->NextPage();
    }
    std::string message;
    // The path is recorded as used only after the file has been written; a failure shows the
    // writer's message under the general one.
    if (!pdf->Output(path, message))
        platform().MsgBox(std::string(kUnableToWriteReport) + "\n" + message);
    else
        platform().FileUsed(path);
}
