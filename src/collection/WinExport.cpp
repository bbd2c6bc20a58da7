/*
 * Builds the export dialog from a table of control rows, reshapes it for the chosen file format
 * and passes the user's choices to a writer of the front collection window. Construction creates
 * the widgets from the rows, then looks them up by name to fill the member pointers, so the names
 * in the table and in the lookups must agree. Choosing a format finds its entry in the format
 * table and, through the writer name, the dialog state that shows or hides groups and boxes.
 * Export looks the format up again, checks that there is something to write, and calls the writer.
 * Cancel only hides the dialog, while a completed Export action closes it and so deletes it.
 */
#include "collection/WinExport.h"

#include "collection/CollectionWindows.h"
#include "collection/ExportChecks.h"
#include "collection/FileFormats.h"
#include "collection/WinCollection.h"
#include "common/FailureText.h"
#include "common/Platform.h"
#include "formats/TextExchangeExport.h"
#include "specimen/Specimen.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>

#include <algorithm>
#include <cstring>
#include <exception>
#include <map>
#include <vector>

namespace {

SingleWindow<WinExport> gWinExportInstance;

enum class Kind { Push, Group, Radio, Popup, Label, Pages, Check, Field };

// One control of the form: place in window coordinates, caption, first
// state (ticked, chosen row, page count), keyboard order within its container.
struct Row {
    // Becomes the widget's object name. Parents, the member pointers and the keyboard order are
    // all resolved through it, so it must be unique in the table.
    const char* Name;
    Kind Type;
    const char* Parent;  // empty: the window
    int Page;            // page of PagePanel1, -1 elsewhere
    // Nested controls use window coordinates too, not coordinates within their group; CreateRows
    // supplies the container's corner as the origin.
    int Left, Top, Width, Height;
    const char* Text;
    bool Shown;
    // Read according to Type: nonzero ticks a radio button or check box, a popup takes it as its
    // current index (-1 for none), and a page panel as its number of pages. For a label, 3 means
    // right-aligned on one line, and other values mean wrapped text at the top left.
    int Value;
    // Compared only among rows with the same Parent, so gaps are harmless and the same number may
    // appear in different groups.
    int Tab;
    int FontSize;  // 0: 10 points
};

// The export rows of the file format table, in the dialog's order.
std::vector<const FileFormat*> ExportFormats()
{
    // The pointers refer to the table's own elements, so the table must outlive the list.
    std::vector<const FileFormat*> out;
    for (const FileFormat& f : FileFormats())
        if (f.Kind == FileFormatKind::Export)
            out.push_back(&f);
    return out;
}

// The check boxes as they are built; popup rows come from the table.
const std::vector<Row>& FormRows()
{
    // A container must come before its contents, because CreateRows looks the parent up among
    // widgets that already exist. The position in the list also decides the batch: inserting a row
    // up to ChkRI means raising kFirstBatchEnd by one.
    static const std::vector<Row> rows = {
        {"BtnCancel", Kind::Push, "", -1, 90, 365, 69, 20, "Cancel", true, 0, 1, 11},
        {"BtnExport", Kind::Push, "", -1, 290, 365, 69, 20, "Export", true, 0, 2, 11},
        {"GrpSpecimensToExport", Kind::Group, "", -1, 10, 100, 150, 75, "Specimens to Export", true, 0, 13, 0},
        {"RdoAll", Kind::Radio, "GrpSpecimensToExport", -1, 20, 120, 100, 20, "All", true, 1, 0, 0},
        {"RdoSelected", Kind::Radio, "GrpSpecimensToExport", -1, 20, 145, 100, 20, "Selected", true, 0, 1, 0},
        {"GrpExportFormat", Kind::Group, "", -1, 10, 10, 430, 80, "Export Format", true, 0, 14, 0},
        {"PopFileFormat", Kind::Popup, "GrpExportFormat", -1, 20, 32, 150, 20, "", true, -1, 0, 11},
        {"TxtMessage", Kind::Label, "GrpExportFormat", -1, 180, 32, 250, 55, "", true, 0, 1, 11},
        {"GrpDataReference", Kind::Group, "", -1, 10, 188, 150, 75, "Data Reference", false, 0, 15, 0},
        {"RdoAbsolute", Kind::Radio, "GrpDataReference", -1, 20, 208, 100, 20, "Absolute", true, 1, 0, 0},
        {"RdoRelative", Kind::Radio, "GrpDataReference", -1, 20, 233, 100, 20, "Relative", true, 0, 1, 0},
        {"GrpDataFormat", Kind::Group, "", -1, 10, 275, 150, 75, "Data Format", true, 0, 18, 0},
        {"RdoDec", Kind::Radio, "GrpDataFormat", -1, 20, 295, 100, 20, "0 - 1", true, 1, 0, 0},
        {"RdoPct", Kind::Radio, "GrpDataFormat", -1, 20, 320, 100, 20, "0 - 100%", true, 0, 1, 0},
        {"PagePanel1", Kind::Pages, "", -1, 165, 97, 280, 260, "", true, 2, 19, 0},
        {"GrpDataToExport", Kind::Group, "PagePanel1", 0, 170, 100, 270, 250, "Data to Export", false, 0, 0, 0},
        {"ChkSpectrum", Kind::Check, "GrpDataToExport", 0, 180, 120, 75, 20, "Spectrum", true, 1, 0, 0},
        {"ChkXYZ", Kind::Check, "GrpDataToExport", 0, 180, 145, 75, 20, "XYZ", true, 0, 1, 0},
        {"ChkxyY", Kind::Check, "GrpDataToExport", 0, 265, 145, 75, 20, "xyY", true, 0, 2, 0},
        {"ChkLCHab", Kind::Check, "GrpDataToExport", 0, 265, 170, 75, 20, "L*C*h(ab)", true, 0, 4, 0},
        {"ChkLab", Kind::Check, "GrpDataToExport", 0, 180, 170, 75, 20, "L*a*b*", true, 0, 3, 0},
        {"ChkLabCh", Kind::Check, "GrpDataToExport", 0, 350, 170, 75, 20, "L*a*b*C*h", true, 0, 5, 0},
        {"ChkLChuv", Kind::Check, "GrpDataToExport", 0, 265, 195, 75, 20, "L*C*h*(uv)", false, 0, 7, 0},
        {"ChkLuv", Kind::Check, "GrpDataToExport", 0, 180, 195, 75, 20, "L*u*v*", false, 0, 6, 0},
        {"ChkJCh", Kind::Check, "GrpDataToExport", 0, 180, 220, 75, 20, "JCh", false, 0, 9, 0},
        {"ChkJab", Kind::Check, "GrpDataToExport", 0, 265, 220, 75, 20, "Jab", false, 0, 10, 0},
        {"ChkJChab", Kind::Check, "GrpDataToExport", 0, 350, 220, 75, 20, "JChab", false, 0, 11, 0},
        {"ChkLuvChs", Kind::Check, "GrpDataToExport", 0, 350, 195, 75, 20, "L*u*v*C*hs", false, 0, 8, 0},
        {"ChkStatusV", Kind::Check, "GrpDataToExport", 0, 180, 295, 75, 20, "Status V", false, 0, 15, 0},
        {"ChkRGB", Kind::Check, "GrpDataToExport", 0, 350, 245, 75, 20, "RGB", false, 0, 13, 0},
        {"Chknmpe", Kind::Check, "GrpDataToExport", 0, 265, 245, 75, 20, "nm,pe", false, 0, 12, 0},
        {"ChkICCT", Kind::Check, "GrpDataToExport", 0, 350, 270, 75, 20, "I,CCT", false, 0, 14, 0},
        {"ChkStatusE", Kind::Check, "GrpDataToExport", 0, 350, 295, 75, 20, "Status E", false, 0, 19, 0},
        {"ChkStatusA", Kind::Check, "GrpDataToExport", 0, 265, 295, 75, 20, "Status A", false, 0, 18, 0},
        {"ChkStatusI", Kind::Check, "GrpDataToExport", 0, 180, 320, 75, 20, "Status I", false, 0, 20, 0},
        {"ChkStatusT", Kind::Check, "GrpDataToExport", 0, 350, 320, 75, 20, "Status T", false, 0, 22, 0},
        {"ChkStatusM", Kind::Check, "GrpDataToExport", 0, 265, 320, 75, 20, "Status M", false, 0, 21, 0},
        {"ChkSpectralSum", Kind::Check, "GrpDataToExport", 0, 350, 145, 75, 20, "∑", true, 0, 24, 0},
        {"Chkuv", Kind::Check, "GrpDataToExport", 0, 180, 245, 75, 20, "u'v'", false, 0, 25, 0},
        {"BtnAll", Kind::Push, "GrpDataToExport", 0, 300, 120, 50, 20, "All", true, 0, 26, 0},
        {"BtnReset", Kind::Push, "GrpDataToExport", 0, 380, 120, 50, 20, "Reset", true, 0, 27, 0},
        {"ChkIndices", Kind::Check, "GrpDataToExport", 0, 180, 270, 75, 20, "Indices", false, 0, 28, 0},
        {"ChkRI", Kind::Check, "GrpDataToExport", 0, 265, 270, 75, 20, "RI", false, 0, 29, 0},
        {"Label3", Kind::Label, "PagePanel1", 1, 172, 105, 266, 26,
         "Do the specimens to export represent a chart, or spot measurements?", true, 0, 4, 0},
        {"PopChartOrSpot", Kind::Popup, "PagePanel1", 1, 250, 140, 100, 20, "Chart\nSpot", true, 0, 5, 0},
        {"Label1", Kind::Label, "PagePanel1", 1, 210, 205, 100, 20, "Number of columns", true, 3, 0, 0},
        {"FldNumColumns", Kind::Field, "PagePanel1", 1, 319, 205, 60, 20, "", true, 0, 2, 0},
        {"Label2", Kind::Label, "PagePanel1", 1, 210, 240, 100, 20, "Number of rows", true, 3, 1, 0},
        {"FldNumRows", Kind::Field, "PagePanel1", 1, 319, 240, 60, 20, "", true, 0, 3, 0},
    };
    return rows;
}

// The form's first batch: the buttons, the three left-hand groups, the
// format popup and the page panel with the data check boxes.
constexpr int kFirstBatchEnd = 43;

// Every check box a format may show, in the order the format choice sets them.
constexpr const char* kDataBoxes[] = {
    "ChkSpectralSum", "ChkXYZ",     "ChkxyY",     "ChkLab",     "ChkLCHab",   "ChkLabCh",   "ChkLuv",
    "ChkLChuv",       "ChkLuvChs",  "ChkJab",     "ChkJCh",     "ChkJChab",   "Chkuv",      "Chknmpe",
    "ChkRGB",         "ChkIndices", "ChkICCT",    "ChkStatusV", "ChkStatusA", "ChkStatusE", "ChkStatusI",
    "ChkStatusM",     "ChkStatusT"};
// Indices 1 to 5 are ChkXYZ, ChkxyY, ChkLab, ChkLCHab and ChkLabCh. Index 0, ChkSpectralSum, is
// left out, so reordering kDataBoxes changes what the Colorimetric choice shows.
constexpr int kColorimetric = 5;  // kDataBoxes[1..5]

// Which data check boxes a format offers.
enum class Boxes { Leave, SpectrumOnly, Colorimetric, Every };

// How the dialog looks for one format.
struct FormatState {
    // The key by which PopFileFormat_Change finds the entry. Popup rows that share a writer, such
    // as the comma and TAB spreadsheets, therefore share one look.
    const char* Writer;  // the format table's export operation
    const char* Name;    // set: only this row of that operation
    // Page 0 holds the data check boxes, page 1 the chart or spot question with the column and row
    // fields.
    int Page;
    const char* Note;
    // Visibility of the four groups. Hiding a group does not reset the buttons inside it.
    bool DataToExport, DataReference, DataFormat, SpecimensToExport;
    // Leave keeps the check boxes as the previously chosen format left them; it is used where the
    // whole data group is hidden.
    Boxes Data;
};

constexpr const char* kSpectralOnly =
    "Warning: Only the spectral data will be exported, no metadata will be written to the file.";

// A new writer needs an entry here and a branch in Dispatch. Without the entry, choosing its
// format leaves the dialog's look and the Export button's state unchanged.
constexpr FormatState kStates[] = {
    {"ExportInCamera", nullptr, 0,
     "Only a single emissive-light specimen will be exported to the InCamera illuminant file.", false, false, false,
     false, Boxes::Leave},
    {"ExportMeasureTool", nullptr, 0, "Only reflective specimens will be exported to the MeasureTool file.", false,
     true, false, true, Boxes::SpectrumOnly},
    {"ExportXRiteCGATS", nullptr, 1, "Only reflective specimens will be exported to the X-Rite CGATS file.", false,
     true, false, true, Boxes::SpectrumOnly},
    {"ExportCGATS17_ASCII", nullptr, 0,
     "Only reflective or transmissive specimens will be exported to the CGATS.17 file.", true, true, true, true,
     Boxes::Colorimetric},
    {"ExportSpreadsheetH", nullptr, 0, kSpectralOnly, false, false, false, true, Boxes::Leave},
    // Its writer takes the choice of all or selected specimens, so it is offered.
    {"ExportDataOnly", nullptr, 0, kSpectralOnly, false, false, false, true, Boxes::Leave},
    {"ExportVantorel3", nullptr, 0, "", true, true, false, true, Boxes::Every},
    {"ExportVantorel5", nullptr, 0, "", true, true, false, true, Boxes::Every},
};

// The captions hold characters outside ASCII, such as the sum sign, so they must be decoded as
// UTF-8.
QString FromUtf8(const char* s) { return QString::fromUtf8(s); }

// Compares the characters, since equal literals need not share an address.
bool Is(const char* a, const char* b) { return std::strcmp(a, b) == 0; }

// The spectrum types of the specimens behind `rows` (indices into spec).
std::vector<int64_t> TypesOf(const WinCollection& w, const std::vector<int64_t>& rows)
{
    // A row without a specimen is skipped, so the result can be shorter than `rows` and its
    // positions do not correspond to them. It is fit for counting only.
    std::vector<int64_t> types;
    for (int64_t k : rows)
        if (const Specimen* s = w.Collection().At(k))
            types.push_back(s->Type);
    return types;
}

std::vector<int64_t> AllTypes(const WinCollection& w)
{
    // Stops at the smaller of the two counts: with 5 rows and 4 specimens, k runs from 0 to 3.
    std::vector<int64_t> types;
    for (int64_t k = 0; k < w.RowCount() && k < w.Session().SpecimenCount(); ++k)
        if (const Specimen* s = w.Collection().At(k))
            types.push_back(s->Type);
    return types;
}

} // namespace

WinExport* WinExport::Instance()
{
    // A closed one, its deletion still pending, is replaced.
    return gWinExportInstance.Instance(
        [] { return new WinExport; },
        [](WinExport& w) {
            // The popup starts with no row chosen, so this is what first puts a format's look on
            // the dialog.
            w.Event_Open();
            w.show();
        },
        &WinExport::closing_);
}

WinExport* WinExport::Existing() { return gWinExportInstance.Existing(&WinExport::closing_); }

WinExport::WinExport()
    : AppWindow(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WinExport"));
    // close() deletes the object, whereas hide() keeps it with its ticks and texts. Cancel relies
    // on the second, the end of BtnExport_Action on the first.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinExport::showEvent(QShowEvent* event)
{
    AppWindow::showEvent(event);
    // Runs at every show, so a dialog that was hidden by Cancel is placed anew when it comes back.
    MoveClearOfWindowsAbove();
}

void WinExport::Layout()
{
    setWindowTitle(QStringLiteral("Export"));
    // The form table's coordinates are laid out for this size: the page panel ends at x = 445 and
    // the buttons at y = 385.
    SetContentSize(450, 400, false);
    SetBackgroundColor(QColor(202, 202, 202));
}

void WinExport::CreateControls()
{
    // Both batches must be complete before the lookups below. The second one also needs the first,
    // which creates PagePanel1.
    _CreateControls0();
    _CreateControls1();

    using FormControls::FindControl;
    QWidget* c = Content();
    // Pairs of member pointer and object name. The widget type asked for must match the row's
    // Kind; a renamed row needs the same change here.
    const std::pair<QPushButton**, const char*> pushes[] = {
        {&BtnCancel, "BtnCancel"}, {&BtnExport, "BtnExport"}, {&BtnAll, "BtnAll"}, {&BtnReset, "BtnReset"}};
    for (const auto& [m, n] : pushes)
        *m = FindControl<QPushButton>(c, n);
    const std::pair<QGroupBox**, const char*> groups[] = {{&GrpSpecimensToExport, "GrpSpecimensToExport"},
                                                          {&GrpExportFormat, "GrpExportFormat"},
                                                          {&GrpDataReference, "GrpDataReference"},
                                                          {&GrpDataFormat, "GrpDataFormat"},
                                                          {&GrpDataToExport, "GrpDataToExport"}};
    for (const auto& [m, n] : groups)
        *m = FindControl<QGroupBox>(c, n);
    const std::pair<QRadioButton**, const char*> radios[] = {{&RdoAll, "RdoAll"},           {&RdoSelected, "RdoSelected"},
                                                             {&RdoAbsolute, "RdoAbsolute"}, {&RdoRelative, "RdoRelative"},
                                                             {&RdoDec, "RdoDec"},           {&RdoPct, "RdoPct"}};
    for (const auto& [m, n] : radios)
        *m = FindControl<QRadioButton>(c, n);
    PopFileFormat = FindControl<QComboBox>(c, "PopFileFormat");
    PopChartOrSpot = FindControl<QComboBox>(c, "PopChartOrSpot");
    TxtMessage = FindControl<QLabel>(c, "TxtMessage");
    Label1 = FindControl<QLabel>(c, "Label1");
    Label2 = FindControl<QLabel>(c, "Label2");
    Label3 = FindControl<QLabel>(c, "Label3");
    PagePanel1 = FindControl<QStackedWidget>(c, "PagePanel1");
    FldNumColumns = FindControl<QLineEdit>(c, "FldNumColumns");
    FldNumRows = FindControl<QLineEdit>(c, "FldNumRows");
    // A new data check box needs a row in the form table, an entry here and one in DataChoices,
    // plus a place in kDataBoxes if formats are to show or hide it.
    const std::pair<QCheckBox**, const char*> checks[] = {
        {&ChkSpectrum, "ChkSpectrum"},     {&ChkXYZ, "ChkXYZ"},         {&ChkxyY, "ChkxyY"},
        {&ChkLCHab, "ChkLCHab"},           {&ChkLab, "ChkLab"},         {&ChkLabCh, "ChkLabCh"},
        {&ChkLChuv, "ChkLChuv"},           {&ChkLuv, "ChkLuv"},         {&ChkJCh, "ChkJCh"},
        {&ChkJab, "ChkJab"},               {&ChkJChab, "ChkJChab"},     {&ChkLuvChs, "ChkLuvChs"},
        {&ChkStatusV, "ChkStatusV"},       {&ChkRGB, "ChkRGB"},         {&Chknmpe, "Chknmpe"},
        {&ChkICCT, "ChkICCT"},             {&ChkStatusE, "ChkStatusE"}, {&ChkStatusA, "ChkStatusA"},
        {&ChkStatusI, "ChkStatusI"},       {&ChkStatusT, "ChkStatusT"}, {&ChkStatusM, "ChkStatusM"},
        {&ChkSpectralSum, "ChkSpectralSum"}, {&Chkuv, "Chkuv"},         {&ChkIndices, "ChkIndices"},
        {&ChkRI, "ChkRI"}};
    for (const auto& [m, n] : checks)
        *m = FindControl<QCheckBox>(c, n);

    // Return presses Export, only while it is enabled; Escape does nothing.
    BtnExport->setDefault(true);
    // Qt reports the main Return key and the keypad's Enter as different keys, so each gets its
    // own shortcut.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        auto* s = new QShortcut(QKeySequence(key), this);
        connect(s, &QShortcut::activated, this, [this] {
            if (BtnExport->isEnabled())
                BtnExport->click();
        });
    }

    connect(BtnCancel, &QPushButton::clicked, this, &WinExport::BtnCancel_Action);
    connect(BtnExport, &QPushButton::clicked, this, &WinExport::BtnExport_Action);
    // Connected after the popup has been filled, so the index changes during filling do not reach
    // the handler. The first one that does comes from Event_Open.
    connect(PopFileFormat, &QComboBox::currentIndexChanged, this, &WinExport::PopFileFormat_Change);
    connect(BtnAll, &QPushButton::clicked, this, &WinExport::BtnAll_Action);
    connect(BtnReset, &QPushButton::clicked, this, &WinExport::BtnReset_Action);

    // Keyboard order: each container's controls by their order, a container's
    // contents right after it.
    std::vector<QWidget*> order;
    // Walks the table depth first: a container itself is not added to the order, but its contents
    // are visited before its next sibling. The result is Cancel, Export, All, Selected, the format
    // popup, the reference and data format buttons, then the page panel's contents. The lambda
    // receives itself as an argument because it cannot otherwise call itself by name.
    auto add = [&](auto& self, const char* parent) -> void {
        std::vector<const Row*> kids;
        for (const Row& r : FormRows())
            if (Is(r.Parent, parent) && r.Type != Kind::Label)
                kids.push_back(&r);
        // Rows with equal Tab values keep their order in the table.
        std::stable_sort(kids.begin(), kids.end(), [](const Row* a, const Row* b) { return a->Tab < b->Tab; });
        for (const Row* r : kids) {
            auto* w = c->findChild<QWidget*>(FromUtf8(r->Name));
            if (r->Type != Kind::Group && r->Type != Kind::Pages)
                order.push_back(w);
            self(self, r->Name);
        }
    };
    add(add, "");
    // Links neighbours from first to last, since setTabOrder puts its second widget right after
    // its first. Starting at 1 also makes an empty or single-entry list a no-op.
    for (std::size_t k = 1; k < order.size(); ++k)
        setTabOrder(order[k - 1], order[k]);
}

// Rows 0 to 42, ending with ChkRI.
void WinExport::_CreateControls0() { CreateRows(0, kFirstBatchEnd); }
// The remaining rows, from Label3 on, all of which lie on page 1 of the panel created by the first
// batch.
void WinExport::_CreateControls1() { CreateRows(kFirstBatchEnd, static_cast<int>(FormRows().size())); }

// Creates the rows from `first` up to but not including `end`. It keeps no state between calls
// beyond the widgets themselves: a later call finds its containers by name and their corners in
// the FormOrigin property.
void WinExport::CreateRows(int first, int end)
{
    using namespace FormControls;
    const std::vector<Row>& rows = FormRows();
    for (int i = first; i < end; ++i) {
        const Row& r = rows[static_cast<std::size_t>(i)];
        QWidget* parent = Content();
        QPoint origin(0, 0);
        // An empty parent name leaves the window's content as parent, with origin 0,0.
        if (*r.Parent) {
            auto* container = FindControl<QWidget>(Content(), r.Parent);
            // The container's window position, stored when it was made. RdoAll at 20,120 in a
            // group at 10,100 therefore lies 10 right of and 20 below the group's corner.
            origin = container->property("FormOrigin").toPoint();
            parent = container;
            // Contents of a page panel must be children of the page, not of the panel, to appear
            // and vanish with it. The origin stays the panel's corner: GrpDataToExport at 170,100
            // is 5,3 from the panel's 165,97. For rows inside a group this cast gives null and
            // Page is not used.
            if (auto* pages = qobject_cast<QStackedWidget*>(container))
                parent = pages->widget(r.Page);
        }
        QWidget* made = nullptr;
        switch (r.Type) {
        case Kind::Push: {
            auto* b = Make<QPushButton>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            b->setText(FromUtf8(r.Text));
            b->setAutoDefault(false);
            made = b;
            break;
        }
        case Kind::Group: {
            auto* g = Make<QGroupBox>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            g->setTitle(FromUtf8(r.Text));
            // Only the caption is bold: the contents set their own font.
            g->setFont(SmallSystem(10, true));
            made = g;
            break;
        }
        case Kind::Radio:
        case Kind::Check: {
            QAbstractButton* b = nullptr;
            if (r.Type == Kind::Radio)
                b = Make<QRadioButton>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            else
                b = Make<QCheckBox>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            b->setText(FromUtf8(r.Text));
            // Radio buttons exclude one another only among siblings, so All, Absolute and "0 - 1"
            // can be ticked together because each has its own group as parent.
            b->setChecked(r.Value != 0);
            made = b;
            break;
        }
        case Kind::Popup: {
            if (!Is(r.Name, "PopFileFormat")) {
                // The caption holds the entries, one to a line: "Chart\nSpot" with Value 0 gives
                // two entries with Chart chosen.
                made = MakePopup(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height,
                                 FromUtf8(r.Text).split(QLatin1Char('\n')), r.Value);
                break;
            }
            // The two spreadsheet rows are wider than the popup and differ at their end.
            auto* p = Make<ElidingPopup>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            for (const FileFormat* f : ExportFormats())
                p->addItem(FromUtf8(f->Name));
            // Adding the first item to an empty combo box selects it, so the row's -1 has to be
            // set afterwards. It must be -1 for Event_Open's switch to index 0 to count as a
            // change and send the signal.
            p->setCurrentIndex(r.Value);
            made = p;
            break;
        }
        case Kind::Label: {
            QLabel* l = MakeLabel(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height, r.Text,
                                  r.Value == 3 ? Qt::AlignRight : Qt::AlignLeft);
            // Long texts such as the format's note need to wrap within the label's height; the
            // right-aligned captions stand on one line beside their fields.
            if (r.Value != 3) {
                l->setWordWrap(true);
                l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            }
            made = l;
            break;
        }
        case Kind::Pages: {
            auto* p = Make<QStackedWidget>(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            // The pages start empty and are filled by later rows, which choose theirs by index.
            // Value must therefore exceed the highest Page used in the table.
            for (int k = 0; k < r.Value; ++k)
                p->addWidget(new QWidget(p));
            p->setCurrentIndex(0);
            made = p;
            break;
        }
        case Kind::Field:
            made = MakeField(parent, r.Name, origin, r.Left, r.Top, r.Width, r.Height);
            break;
        }
        // Set in window coordinates, so that groups can be nested to any depth without adding up
        // offsets.
        made->setProperty("FormOrigin", QPoint(r.Left, r.Top));
        if (r.FontSize)
            made->setFont(SmallSystem(r.FontSize));
        // An explicit hide() persists when the parent is shown, so the control stays out of sight
        // until PopFileFormat_Change calls setVisible(true) on it.
        if (!r.Shown)
            made->hide();
    }
}

void WinExport::changeEvent(QEvent* event)
{
    // The event also arrives when the window loses activation, which must not trigger the update.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Event_Activate();
    AppWindow::changeEvent(event);
}

void WinExport::closeEvent(QCloseEvent* event)
{
    // Set before the deletion takes effect, so that Instance can tell a dialog on its way out from
    // a usable one.
    closing_ = true;
    AppWindow::closeEvent(event);
}

void WinExport::Event_Open()
{
    TxtMessage->clear();
    // Sends currentIndexChanged only if the index was different, as it is after construction and
    // after Cancel. PopFileFormat_Change then runs at once, which is why the message is cleared
    // before and not after this line.
    PopFileFormat->setCurrentIndex(0);
}

// Brings the data reference in line with the front collection whenever the dialog becomes active,
// since that collection may have changed meanwhile. A choice made by hand is thus replaced at the
// next activation. Without a collection the buttons stay as they are.
void WinExport::Event_Activate()
{
    WinCollection* w = FrontCollection();
    if (!w)
        return;
    (w->Conditions().RelCalculate ? RdoRelative : RdoAbsolute)->setChecked(true);
}

void WinExport::BtnCancel_Action()
{
    TxtMessage->clear();
    // Runs PopFileFormat_Change immediately, so Export is disabled after it. Choosing a known
    // format enables the button again.
    PopFileFormat->setCurrentIndex(-1);
    BtnExport->setEnabled(false);
    hide();
}

// Goes from the popup's text to the format table's row, and from that row's writer to the entry in
// kStates. When either lookup fails, the dialog is only repainted.
void WinExport::PopFileFormat_Change()
{
    const FileFormat* format = FindFileFormat(FileFormatKind::Export, PopFileFormat->currentText().toStdString());
    const FormatState* state = nullptr;
    if (format)
        for (const FormatState& s : kStates)
            if (Is(s.Writer, format->Writer))
                state = &s;
    if (state) {
        PagePanel1->setCurrentIndex(state->Page);
        TxtMessage->setText(FromUtf8(state->Note));
        GrpDataToExport->setVisible(state->DataToExport);
        GrpDataReference->setVisible(state->DataReference);
        GrpDataFormat->setVisible(state->DataFormat);
        GrpSpecimensToExport->setVisible(state->SpecimensToExport);
        // Only visibility changes for the boxes in kDataBoxes: ticks set under one format survive
        // a switch to another. ChkSpectrum is not in that list and is shown and ticked here.
        if (state->Data != Boxes::Leave) {
            ChkSpectrum->show();
            ChkSpectrum->setChecked(true);
            for (int k = 0; k < static_cast<int>(std::size(kDataBoxes)); ++k) {
                // For Colorimetric, k = 1 to 5 are shown and k = 0 and 6 onward hidden.
                // SpectrumOnly fails both tests, so the whole list is hidden.
                const bool shown = state->Data == Boxes::Every ||
                                   (state->Data == Boxes::Colorimetric && k >= 1 && k <= kColorimetric);
                FormControls::FindControl<QCheckBox>(Content(), kDataBoxes[k])->setVisible(shown);
            }
        }
        BtnExport->setEnabled(true);
    }
    update();
}

void WinExport::BtnAll_Action()
{
    // Boxes the present format hides are set as well; nothing here asks for visibility.
    ChkSpectrum->setChecked(true);
    // Of each family the combined box, not its two parts.
    for (QCheckBox* b : {ChkXYZ, ChkxyY, ChkSpectralSum, ChkLabCh, ChkLuvChs, ChkJChab, Chkuv, Chknmpe, ChkRGB,
                         ChkICCT, ChkStatusV, ChkStatusA, ChkStatusE, ChkStatusI, ChkStatusM, ChkStatusT})
        b->setChecked(true);
    // The parts may have been ticked by hand, so they are cleared rather than left alone. With
    // L*a*b*C*h ticked, for example, L*a*b* and L*C*h(ab) are switched off.
    for (QCheckBox* b : {ChkLab, ChkLCHab, ChkLuv, ChkLChuv, ChkJCh, ChkJab})
        b->setChecked(false);
}

void WinExport::BtnReset_Action()
{
    // Spectrum alone is also the state in which the form table creates these boxes.
    ChkSpectrum->setChecked(true);
    for (QCheckBox* b : {ChkXYZ, ChkxyY, ChkSpectralSum, ChkLab, ChkLCHab, ChkLabCh, ChkLuv, ChkLChuv, ChkLuvChs,
                         ChkJCh, ChkJab, ChkJChab, Chkuv, Chknmpe, ChkRGB, ChkICCT, ChkStatusV, ChkStatusA,
                         ChkStatusE, ChkStatusI, ChkStatusM, ChkStatusT})
        b->setChecked(false);
}

// Gathers the dialog's choices for the two Vantorel writers. The ticks are read whether or not a
// box is visible, which lets Dispatch call this after hiding the window.
TextExportOptions WinExport::DataChoices() const
{
    TextExportOptions o;
    o.RdoAll = RdoAll->isChecked();
    // Each pair joins an option field, as a pointer to member, to its check box, so one loop can
    // copy them all.
    const std::pair<bool TextExportOptions::*, QCheckBox*> boxes[] = {
        {&TextExportOptions::ChkSpectrum, ChkSpectrum}, {&TextExportOptions::ChkXYZ, ChkXYZ},
        {&TextExportOptions::ChkxyY, ChkxyY},           {&TextExportOptions::ChkSpectralSum, ChkSpectralSum},
        {&TextExportOptions::ChkLab, ChkLab},           {&TextExportOptions::ChkLCHab, ChkLCHab},
        {&TextExportOptions::ChkLabCh, ChkLabCh},       {&TextExportOptions::ChkLuv, ChkLuv},
        {&TextExportOptions::ChkLChuv, ChkLChuv},       {&TextExportOptions::ChkLuvChs, ChkLuvChs},
        {&TextExportOptions::ChkJCh, ChkJCh},           {&TextExportOptions::ChkJab, ChkJab},
        {&TextExportOptions::ChkJChab, ChkJChab},       {&TextExportOptions::Chkuv, Chkuv},
        {&TextExportOptions::Chknmpe, Chknmpe},         {&TextExportOptions::ChkRGB, ChkRGB},
        {&TextExportOptions::ChkICCT, ChkICCT},         {&TextExportOptions::ChkIndices, ChkIndices},
        {&TextExportOptions::ChkRI, ChkRI},             {&TextExportOptions::ChkStatusV, ChkStatusV},
        {&TextExportOptions::ChkStatusA, ChkStatusA},   {&TextExportOptions::ChkStatusE, ChkStatusE},
        {&TextExportOptions::ChkStatusI, ChkStatusI},   {&TextExportOptions::ChkStatusM, ChkStatusM},
        {&TextExportOptions::ChkStatusT, ChkStatusT}};
    for (const auto& [option, box] : boxes)
        o.*option = box->isChecked();
    return o;
}

// Runs one export from the current choices. The format is looked up afresh from the popup's text
// and not remembered from PopFileFormat_Change. The dialog stays open only when there is no front
// collection.
void WinExport::BtnExport_Action()
{
    const FileFormat* format = FindFileFormat(FileFormatKind::Export, PopFileFormat->currentText().toStdString());
    if (format) {
        WinCollection* w = FrontCollection();
        if (!w) {
            // Nothing to export from: the dialog stays with its choices.
            platform().MsgBox(kExportNoCollection);
            return;
        }
        // An exception must not escape through Qt's signal delivery, so a writer's failure becomes
        // a message here.
        try {
            Dispatch(*w, *format);
        } catch (const std::exception& e) {
            platform().MsgBox(FailureText("export the collection", e, "No export file was written."));
        }
    }
    // Reached after an export, a refusal or a reported failure, and also when the format is
    // unknown. A close event is delivered even if Dispatch has already hidden the window, so
    // closing_ is set in that case too.
    close();
}

// Picks the writer by name and first checks the formats that need certain specimens or a chart
// layout. A failed check fills `refusal` and skips both hide() and the writer. The other branches
// hide the dialog before writing, except the data-only one. Hiding does not destroy the controls,
// so their states can still be read for the writer's arguments.
void WinExport::Dispatch(WinCollection& w, const FileFormat& format)
{
    // A string_view makes the == comparisons below compare text instead of pointers.
    const std::string_view writer = format.Writer;
    const bool all = RdoAll->isChecked();
    std::string refusal;
    if (writer == "ExportMeasureTool") {
        // Only the rows the writer takes count.
        if (CountOfType(TypesOf(w, w.ExportRows(all)), 3) == 0)
            refusal = kExportNoReflectiveMeasureTool;
        else {
            hide();
            w.ExportMeasureTool(all, RdoRelative->isChecked());
        }
    } else if (writer == "ExportInCamera") {
        // The writer itself takes the selected rows and says when none fits.
        if (CountOfType(AllTypes(w), 0) == 0)
            refusal = kExportNoEmissiveLight;
        else {
            hide();
            w.ExportInCamera();
        }
    } else if (writer == "ExportXRiteCGATS") {
        // The writer writes the reflective specimens of the rows it takes.
        const ChartCheck chart =
            CheckXRiteChart(PopChartOrSpot->currentText().toStdString(), FldNumColumns->text().toStdString(),
                            FldNumRows->text().toStdString(), CountOfType(TypesOf(w, w.ExportRows(all)), 3));
        // An empty message means the layout was accepted; only then are PatchCount and Columns
        // passed on. The check receives the number of type 3 specimens, not of rows: with 10 rows
        // of which 4 are type 3, it gets 4.
        refusal = chart.Message;
        if (refusal.empty()) {
            hide();
            w.ExportXRiteCGATS(all, RdoRelative->isChecked(), PopChartOrSpot->currentText().toStdString(),
                               chart.PatchCount, chart.Columns);
        }
    } else if (writer == "ExportCGATS17_ASCII") {
        hide();
        // `true` from RdoDec stands for the "0 - 1" scale and `false` for "0 - 100%". The boxes
        // passed are ChkSpectrum and the five the Colorimetric choice shows, so ticks hidden under
        // this format have no effect.
        w.ExportCGATS17_ASCII(all, RdoDec->isChecked(), ChkSpectrum->isChecked(), ChkXYZ->isChecked(),
                              ChkxyY->isChecked(), ChkLab->isChecked(), ChkLCHab->isChecked(), ChkLabCh->isChecked());
    } else if (writer == "ExportVantorel3") {
        hide();
        w.ExportVantorel3(DataChoices());
    } else if (writer == "ExportVantorel5") {
        hide();
        w.ExportVantorel5(DataChoices());
    } else if (writer == "ExportSpreadsheetH") {
        hide();
        // The table's extension tells the comma file from the TAB one.
        w.ExportSpreadsheetH(all, FirstExtension(format) == ".csv" ? "," : "\t");
    } else if (writer == "ExportDataOnly") {
        // The dialog stays on screen behind the file dialog.
        w.ExportDataOnly(all);
    }
    // Shown while the dialog is still visible, since a refused branch has not hidden it;
    // BtnExport_Action closes it once the message is dismissed.
    if (!refusal.empty())
        platform().MsgBox(refusal);
}
