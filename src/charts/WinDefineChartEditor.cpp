/*
 * Builds and runs the chart editor shared by the reflective and transmissive charts, with type_
 * choosing the columns, the layout and the file format. Patches come from the "+" button or from
 * an opened file, both through AppendRow, and the table itself is the data: painting and saving
 * read the cells back from it. Edits set modified_, which the Done and close prompts in
 * ChartEditing query through a Document of callbacks. Those prompts lead to ChartSave or
 * ResetModified before the window goes. The canvas preview is redrawn from the table and the chart
 * size fields.
 */
#include "charts/WinDefineChartEditor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <filesystem>
#include <set>

#include "charts/ChartLayout.h"
#include "common/AtomicFile.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "ui/FieldLeaving.h"
#include "ui/FileTypes.h"
#include "ui/FormControls.h"
#include "ui/LineEdit.h"
#include "ui/LongTextFields.h"
#include "ui/Pictures.h"
#include "ui/RowReorder.h"
#include "ui/QtText.h"

using namespace FormControls;

namespace {

// Shown for any exception raised while the chart is composed or written, not just for a failed
// open.
constexpr char kSaveFailed[] = "** Error ** Unable to open chart file.";

std::string EditorText(const QLineEdit* f) { return f->text().toStdString(); }
std::string EditorText(const QPlainTextEdit* f) { return f->toPlainText().toStdString(); }

// Lets the window see the keys typed into a cell editor before the list
// acts on them (Tab and Return move the editor).
class CellKeyDelegate : public QStyledItemDelegate {
public:
    using Key = std::function<bool(int row, int column, const QString& key)>;
    // The parent owns the delegate; the list is merely referenced and has to outlive it.
    CellKeyDelegate(QObject* parent, QTableWidget* list, Key key)
        : QStyledItemDelegate(parent), list_(list), key_(std::move(key))
    {
    }

protected:
    // Returning true consumes the key press. Keys the callback declines go to the base class,
    // which gives them the usual delegate handling, such as committing the editor.
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(event);
            QString key;
            // The keys become the one-character strings that LstPatches_CellKeyDown compares with;
            // the keypad's Enter counts as Return.
            if (k->key() == Qt::Key_Tab)
                key = QStringLiteral("\t");
            else if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
                key = QStringLiteral("\r");
            if (!key.isEmpty()) {
                // The editor widget does not tell which cell it edits, so the current cell stands
                // for it. LstPatches_CellClick and MoveCellEditor therefore set the current cell
                // before they open an editor.
                const QModelIndex at = list_->currentIndex();
                if (key_(at.row(), at.column(), key))
                    return true;
            }
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    QTableWidget* list_;
    Key key_;
};

} // namespace

namespace ChartEditing {

// Returns true just when the file was written. No rows, a cancelled dialog and a failed write all
// give false, so a caller that must tell an empty list from the rest has to check the row count
// itself, as CancelClose does.
bool SaveWithDialog(ChartFile::ChartType type, const ChartFile::ChartInfo& info,
                    const std::vector<ChartFile::Row>& rows)
{
    if (rows.empty())
        return false;
    const std::string path = platform().SaveFileDialog(
        std::string(), info.Name + ".txt", FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    if (path.empty())
        return false;
    try {
        // Paths travel as UTF-8 strings, hence u8path, which converts them correctly on Windows as
        // well.
        WriteFileAtomically(std::filesystem::u8path(path), ChartFile::Write(type, info, rows));
    } catch (const std::exception&) {
        platform().MsgBox(kSaveFailed);
        return false;
    }
    // Reported after the write, so a path that failed is not recorded as used.
    platform().FileUsed(path);
    return true;
}

bool OpenWithDialog(ChartFile::ChartType type, ChartFile::ChartData& chart)
{
    const std::string path =
        platform().OpenFileDialog(std::string(), FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    // The error_code overload makes an unreadable path count as missing instead of throwing.
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(std::filesystem::u8path(path), ec))
        return false;
    const ChartFile::ReadStatus status = ChartFile::ReadFile(std::filesystem::u8path(path), type, chart);
    // The user is told why the file was refused, and the false result tells the caller not to use
    // whatever was put in chart.
    if (status != ChartFile::ReadStatus::Ok) {
        platform().MsgBox(ChartFile::Message(status, type));
        return false;
    }
    platform().FileUsed(path);
    // Running short of memory for rows is no refusal: the message is shown, and the caller still
    // receives the rows that were read.
    if (chart.MemoryShort)
        platform().MsgBox(ChartFile::kRowsMemoryMessage);
    return true;
}

void RemoveSelectedRows(QTableWidget* list, const std::function<void()>& removed)
{
    // The row numbers are copied first because removing rows changes the selection while it would
    // be walked. The set also sorts them for the loop below.
    std::set<int> selected;
    for (const QModelIndex& index : list->selectionModel()->selectedRows())
        selected.insert(index.row());
    // Goes from the last row to the first, so that the remaining numbers stay valid. With rows 2
    // and 5 selected, removing 2 first would turn row 5 into row 4. The callback runs once per
    // removed row, hence not at all when nothing is selected.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
        list->removeRow(*it);
        removed();
    }
}

// Handles the Done button. An unmodified chart closes at once; otherwise the answer decides what
// happens to the modified state before close runs the window's own close check.
void Done(const Document& d, const std::string& chartName)
{
    if (!d.Modified()) {
        d.Window->close();
        return;
    }
    switch (AskToSaveChanges("Do you want to save the changes you made in the chart \"" + chartName + "\"?")) {
    case MsgButton::Action:
        d.Save();
        d.Window->close();  // the close check asks again when nothing was written
        break;
    case MsgButton::Alternate:
        // Clears the modified state first, so that the close check lets the window go without
        // asking a second time.
        d.Discard();
        d.Window->close();
        break;
    case MsgButton::Cancel:
        break;
    }
}

// Decides whether a close request is refused: true keeps the window open, false lets it close. An
// unmodified window is let go without a question.
bool CancelClose(const Document& d)
{
    if (!d.Modified()) {
        d.Window->hide();
        return false;
    }
    switch (AskToSaveChanges("Do you want to save the changes you made to the chart?")) {
    case MsgButton::Action:
        // A cancelled or failed save keeps the window and its changes; an
        // empty list has nothing to save.
        return !d.Save() && d.Rows() > 0;
    case MsgButton::Alternate:
        d.Discard();
        d.Window->hide();
        return false;
    case MsgButton::Cancel:
        return true;
    }
    // An answer outside the three cases keeps the window open, so no changes are lost by it.
    return true;
}

}  // namespace ChartEditing

ChartCanvas::ChartCanvas(QWidget* parent, Paint paint, Click click)
    : QWidget(parent), paint_(std::move(paint)), click_(std::move(click))
{
}

// The drawing itself is the owner's: the canvas opens a painter on itself and passes it to the
// callback, which must not keep it beyond the call.
void ChartCanvas::paintEvent(QPaintEvent*)
{
    QPainter g(this);
    paint_(g);
}

void ChartCanvas::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    // Without a click handler, or when the handler returns false, the press is left to QWidget,
    // which by default lets it go on to the parent.
    if (click_ && click_(at.x(), at.y()))
        event->accept();
    else
        QWidget::mousePressEvent(event);
}

// The controls must exist before Event_Open, which writes to the naming fields and reads the
// digits popup.
WinDefineChartEditor::WinDefineChartEditor(ChartFile::ChartType type, const char* objectName, const char* title)
    : AppWindow(Qt::Window), type_(type)
{
    setObjectName(QString::fromUtf8(objectName));
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt replaces the "[*]" placeholder with its modified mark while setWindowModified(true) is in
    // force and hides it otherwise.
    setWindowTitle(QString::fromUtf8(title) + QStringLiteral("[*]"));
    SetContentSize(700, 640, false);
    SetBackgroundColor(QColor(204, 204, 204));
    CreateControls();
    Event_Open();
}

// Creates the widgets, sets their starting values and connects them. Positions are written in
// window coordinates, with the corner of the enclosing group or page passed along as origin, so
// moving a group means changing its origin point too. Signals are connected after the starting
// values they would react to.
void WinDefineChartEditor::CreateControls()
{
    QWidget* c = Content();
    const QPoint window(0, 0);
    const bool refl = Reflective();

    // The "Patches" group.
    GroupBox1 = Make<QGroupBox>(c, "GroupBox1", window, 290, 396, 400, 236);
    GroupBox1->setTitle(QStringLiteral("Patches"));
    GroupBox1->setFont(SmallSystem(10, true));
    const QPoint g1(290, 396);
    LstPatches = Make<RowReorderTable>(GroupBox1, "LstPatches", g1, 296, 416, 388, 174);
    const QStringList headings = refl ? QStringList{"Id", "Surface", "Left", "Top", "Width", "Height"}
                                      : QStringList{"Id", "Left", "Top", "Width", "Height"};
    // Both sets add up to 370 of the table's 388 pixels, which leaves room for the vertical scroll
    // bar. The horizontal bar is off, so wider columns would be cut off.
    const std::vector<int> widths = refl ? std::vector<int>{140, 60, 40, 40, 45, 45}
                                         : std::vector<int>{202, 42, 42, 42, 42};
    LstPatches->setColumnCount(static_cast<int>(headings.size()));
    LstPatches->setHorizontalHeaderLabels(headings);
    for (int i = 0; i < static_cast<int>(widths.size()); ++i)
        LstPatches->setColumnWidth(i, widths[static_cast<std::size_t>(i)]);
    LstPatches->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LstPatches->verticalHeader()->hide();
    LstPatches->verticalHeader()->setDefaultSectionSize(18);
    LstPatches->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstPatches->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LstPatches->setGridStyle(Qt::DotLine);
    SelectWholeRows(LstPatches, QAbstractItemView::ExtendedSelection);
    // The view opens no editor by itself. Editing starts through LstPatches_CellClick and
    // MoveCellEditor, which first make the cell editable.
    LstPatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The table is passed as the parent because setItemDelegate does not take ownership.
    LstPatches->setItemDelegate(new CellKeyDelegate(
        LstPatches, LstPatches,
        [this](int row, int column, const QString& key) { return LstPatches_CellKeyDown(row, column, key); }));
    // Lets eventFilter see Backspace and Delete before the table does.
    LstPatches->installEventFilter(this);
    connect(LstPatches, &QTableWidget::cellClicked, this,
            [this](int row, int column) { LstPatches_CellClick(row, column, 0, 0); });

    BtnAddPatches = Make<QPushButton>(GroupBox1, "BtnAddPatches", g1, 330, 600, 60, 20);
    BtnAddPatches->setText(QStringLiteral("+"));
    BtnAddPatches->setFont(SmallSystem(14, true));
    // Stays disabled until both chart size fields hold a positive number or a chart has been
    // opened.
    BtnAddPatches->setEnabled(false);
    BtnAddPatches->setDefault(true);
    BtnAddPatches->setToolTip(QStringLiteral("Adds the patches to the chart"));
    BtnDone = Make<QPushButton>(GroupBox1, "BtnDone", g1, 560, 600, 60, 20);
    BtnDone->setText(QStringLiteral("Done"));
    BtnDone->setToolTip(QStringLiteral("Click here when finished defining the chart"));
    BtnClearAll = Make<QPushButton>(GroupBox1, "BtnClearAll", g1, 435, 600, 80, 20);
    BtnClearAll->setText(QStringLiteral("Clear All"));
    BtnClearAll->setEnabled(false);
    connect(BtnAddPatches, &QPushButton::clicked, this, [this] { BtnAddPatches_Action(); });
    connect(BtnDone, &QPushButton::clicked, this, [this] { BtnDone_Action(); });
    connect(BtnClearAll, &QPushButton::clicked, this, [this] { BtnClearAll_Action(); });

    CanChart = new ChartCanvas(c, [this](QPainter& g) { CanChart_Paint(g); });
    CanChart->setObjectName(QStringLiteral("CanChart"));
    CanChart->setGeometry(310, 10, 380, 380);
    CanChart->setFocusPolicy(Qt::NoFocus);

    TabLayout = Make<QTabWidget>(c, "TabLayout", window, 10, 390, 270, 240);
    auto* rect = new QWidget;
    rect->setObjectName(QStringLiteral("Rectangular"));
    auto* arb = new QWidget;
    arb->setObjectName(QStringLiteral("Arbitrary"));
    TabLayout->addTab(rect, QStringLiteral("Rectangular"));
    TabLayout->addTab(arb, QStringLiteral("Arbitrary"));
    // The pages' top left corner in the window, below the tab bar.
    const QPoint page(12, 416);

    // The transmissive page sits a little further left and lower.
    const int dx = refl ? 0 : -10, dyLabel = refl ? 0 : 10, dyField = refl ? 0 : 9;
    auto label = [&](QWidget* parent, const char* name, QPoint origin, int l, int t, int w, int h, const char* text,
                     Qt::Alignment align = Qt::AlignRight, bool bold = false) {
        return MakeLabel(parent, name, origin, l, t, w, h, text, align | Qt::AlignVCenter, bold);
    };
    // The helpers with an r place controls on the Rectangular page and apply the transmissive
    // shift. A label written at (30, 462) lands at (20, 472) there, and a field at (124, 462)
    // lands at (114, 471).
    auto rlabel = [&](const char* name, int l, int t, int w, int h, const char* text,
                      Qt::Alignment align = Qt::AlignRight) {
        return label(rect, name, page, l + dx, t + dyLabel, w, h, text, align);
    };
    auto rfield = [&](const char* name, int l, int t, int w, int h) {
        return MakeField(rect, name, page, l + dx, t + dyField, w, h);
    };
    rlabel("StaticText18", 30, 462, 60, 20, "Number:");
    FldRectNumH = rfield("FldRectNumH", 124, 462, 50, 18);
    rlabel("StaticText19", 95, 462, 26, 20, "Hor:");
    rlabel("StaticText20", 181, 462, 26, 20, "Ver:");
    FldRectNumV = rfield("FldRectNumV", 210, 462, 50, 18);
    rlabel("StaticText28", 30, 485, 60, 20, "Spacing:");
    FldRectSpaceH = rfield("FldRectSpaceH", 124, 485, 50, 18);
    rlabel("StaticText29", 95, 485, 26, 20, "Hor:");
    rlabel("StaticText30", 181, 485, 26, 20, "Ver:");
    FldRectSpaceV = rfield("FldRectSpaceV", 210, 485, 50, 18);
    rlabel("StaticText31", 30, 532, 60, 20, "Patch 1, UL:");
    rlabel("StaticText32", 95, 532, 26, 20, "X:");
    rlabel("StaticText33", 181, 532, 26, 20, "Y:");
    FldRectP1ULX = rfield("FldRectP1ULX", 124, 531, 50, 18);
    FldRectP1ULY = rfield("FldRectP1ULY", 210, 531, 50, 18);
    rlabel("StaticText34", 181, 508, 26, 20, "Hgt:");
    rlabel("StaticText35", 30, 508, 60, 20, "Size:");
    rlabel("StaticText36", 95, 508, 26, 20, "Wid:");
    FldRectSizeW = rfield("FldRectSizeW", 124, 508, 50, 18);
    FldRectSizeH = rfield("FldRectSizeH", 210, 508, 50, 18);

    FldArbLocY = MakeField(arb, "FldArbLocY", page, 200, 430, 50, 18);
    FldArbSizeV = MakeField(arb, "FldArbSizeV", page, 200, 451, 50, 18);
    label(arb, "StaticText40", page, 171, 453, 26, 20, "Ver:");
    label(arb, "StaticText37", page, 171, 432, 26, 20, "Y:");
    FldArbSizeH = MakeField(arb, "FldArbSizeH", page, 114, 451, 50, 18);
    FldArbLocX = MakeField(arb, "FldArbLocX", page, 114, 430, 50, 18);
    label(arb, "StaticText41", page, 85, 453, 26, 20, "Hor:");
    label(arb, "StaticText38", page, 85, 432, 26, 20, "X:");
    label(arb, "StaticText42", page, 20, 452, 60, 20, "Size:");
    label(arb, "StaticText39", page, 20, 432, 60, 20, "Location:");
    FldArbLocY_Open();
    FldArbSizeV_Open();
    FldArbSizeH_Open();
    FldArbLocX_Open();

    FldId = MakeField(arb, "FldId", page, 114, 474, 136, 18);
    label(arb, "StaticText44", page, 51, 473, 60, 20, "Id:");

    // Naming controls.
    QLabel* separatorHeading = rlabel("StaticText46", 130, 552, 60, 20, "Separator:", Qt::AlignLeft);
    rlabel("StaticText45", 26, 552, 120, 20, "Prefix:", Qt::AlignLeft);
    rlabel("StaticText1", 20, 595, 50, 18, "Example:");
    FldIdRoot = rfield("FldIdRoot", 26, 572, 100, 18);
    // Set before the signal is connected: NamingChanged reads PopNumDigits and writes
    // TxtExampleId, and neither has been created at this point.
    FldIdRoot->setText(QStringLiteral("Untitled"));
    connect(FldIdRoot, &QLineEdit::textChanged, this, [this] { FldIdRoot_TextChange(); });
    CmbSeparatorRG = MakePopup(rect, "CmbSeparatorRG", page, 130 + dx, 572 + dyField, 50, 18,
                               {"-", "_", "space", "none"}, 0);
    LineEdit::MakeEditable(CmbSeparatorRG);
    // "space" must show whole in the separator box: the box grows to the
    // left, the prefix field gives up that room, and the value and digits
    // keep their places.
    if (const int grow = WidthToShowRows(CmbSeparatorRG, 50) - 50; grow > 0) {
        // Just the left edge moves. If the rows need 62 pixels, grow is 12: the box starts 12
        // pixels further left with its right edge in place, the prefix field becomes 12 narrower,
        // and the heading follows the box.
        CmbSeparatorRG->setGeometry(CmbSeparatorRG->geometry().adjusted(-grow, 0, 0, 0));
        FldIdRoot->resize(FldIdRoot->width() - grow, FldIdRoot->height());
        separatorHeading->move(separatorHeading->x() - grow, separatorHeading->y());
    }
    connect(CmbSeparatorRG, &QComboBox::currentTextChanged, this, [this] { CmbSeparatorRG_Change(); });
    FldIdNum = rfield("FldIdNum", 184, 572, 36, 18);
    FldIdNum->setText(QStringLiteral("0"));
    FldIdNum_Open();
    connect(FldIdNum, &QLineEdit::textChanged, this, [this] { FldIdNum_TextChange(); });
    rlabel("StaticText3", 224, 552, 35, 20, "Digits:", Qt::AlignLeft);
    PopNumDigits = MakePopup(rect, "PopNumDigits", page, 224 + dx, 573 + dyField, 40, 20, {"1", "2", "3", "4", "5"}, 0);
    PopNumDigits->setFont(SmallSystem(11));
    connect(PopNumDigits, &QComboBox::currentIndexChanged, this, [this] { PopNumDigits_Change(); });
    rlabel("StaticText2", 184, 552, 40, 20, "Value:", Qt::AlignLeft);
    TxtExampleId = rlabel("TxtExampleId", 80, 595, 164, 18, "Untitled-0", Qt::AlignLeft);
    auto bevel = [&](const char* name, int l, const QPixmap* picture, bool pressed) {
        // No origin is passed to MakeBevel, so the page corner is subtracted here.
        QToolButton* b = MakeBevel(rect, name, l + dx - page.x(), 425 + dyField - page.y(), 30, 30, "", nullptr, 10);
        if (picture)
            b->setIcon(QIcon(*picture));
        b->setIconSize(QSize(24, 24));
        b->setChecked(pressed);
        return b;
    };
    BvlByColumns = bevel("BvlByColumns", 170, by_columns(), false);
    // Starts pressed to agree with ByRows, which Event_Open sets to true.
    BvlByRows = bevel("BvlByRows", 100, by_rows(), true);
    connect(BvlByColumns, &QToolButton::clicked, this, [this] { BvlByColumns_Action(); });
    connect(BvlByRows, &QToolButton::clicked, this, [this] { BvlByRows_Action(); });

    // "Chart Information".
    GroupBox2 = Make<QGroupBox>(c, "GroupBox2", window, 10, 10, 290, 380);
    GroupBox2->setTitle(QStringLiteral("Chart Information"));
    GroupBox2->setFont(SmallSystem(10, true));
    const QPoint g2(10, 10);
    FldChartName = MakeField(GroupBox2, "FldChartName", g2, 90, 59, 200, 18);
    FldChartName->setText(QStringLiteral("Untitled"));
    FldChartName->setToolTip(QStringLiteral("Chart name"));
    BtnOpen = Make<QPushButton>(GroupBox2, "BtnOpen", g2, 20, 30, 60, 20);
    BtnOpen->setText(QStringLiteral("Open"));
    BtnOpen->setAutoDefault(false);
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpen_Action(); });
    label(GroupBox2, "StaticText14", g2, 10, 81, 74, 20, "Manufacturer:");
    label(GroupBox2, "StaticText15", g2, 10, 103, 74, 20, "Material:");
    FldManufacturer = MakeField(GroupBox2, "FldManufacturer", g2, 90, 81, 200, 18);
    FldMaterial = MakeField(GroupBox2, "FldMaterial", g2, 90, 103, 200, 18);
    label(GroupBox2, "StaticText25", g2, 20, 181, 200, 20, "Corner Descriptions", Qt::AlignLeft, true);
    // Tops of the UL, LL, UR and LR areas.
    const int ul = 202, ll = refl ? 249 : 252, ur = refl ? 296 : 294, lr = refl ? 343 : 337;
    auto area = [&](const char* name, int top) {
        auto* a = Make<LongPlainTextEdit>(GroupBox2, name, g2, 52, top, 240, 40);
        // Tab leaves the area for the next field instead of typing a tab character into the
        // description.
        a->setTabChangesFocus(true);
        a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        return a;
    };
    FldDescribeUL = area("FldDescribeUL", refl ? ul : 210);
    label(GroupBox2, "StaticText21", g2, 24, refl ? 202 : 210, 24, 20, "UL:");
    label(GroupBox2, "StaticText22", g2, 24, refl ? 295 : ur - 1, 24, 20, "UR:");
    label(GroupBox2, "StaticText23", g2, 24, ll + 3, 24, 20, "LL:");
    label(GroupBox2, "StaticText24", g2, 24, lr + 3, 24, 20, "LR:");
    label(GroupBox2, "StaticText17", g2, refl ? 12 : 20, 155, 60, 20, "Chart size:", refl ? Qt::AlignRight : Qt::AlignLeft,
          true);
    FldChartSizeH = MakeField(GroupBox2, "FldChartSizeH", g2, 115, 156, 40, 18);
    FldChartSizeV = MakeField(GroupBox2, "FldChartSizeV", g2, 188, 156, 40, 18);
    FldChartSizeH_Open();
    FldChartSizeV_Open();
    // Leaving either size field reaches the matching LostFocus method through eventFilter, and
    // that decides whether patches can be added.
    FldChartSizeH->installEventFilter(this);
    FldChartSizeV->installEventFilter(this);
    label(GroupBox2, "StaticText26", g2, 159, 155, 26, 20, "Ver:");
    label(GroupBox2, "StaticText27", g2, 86, 155, 26, 20, "Hor:");
    FldDescribeUR = area("FldDescribeUR", ur);
    FldDescribeLR = area("FldDescribeLR", lr);
    FldDescribeLL = area("FldDescribeLL", ll);
    PopUnits = MakePopup(GroupBox2, "PopUnits", g2, 240, refl ? 158 : 156, 50, 18, {"cm", "in"}, 0);
    // The surface popup exists for reflective charts alone; code shared by both types tests
    // CmbSurface before using it.
    if (refl) {
        CmbSurface = MakePopup(GroupBox2, "CmbSurface", g2, 90, 126, 124, 18, {"matte", "semigloss", "gloss", "metallic"}, 0);
        LineEdit::MakeEditable(CmbSurface);
        label(GroupBox2, "StaticText43", g2, 10, 125, 74, 20, "Surface:");
    }
    label(GroupBox2, "Label01", g2, 10, 59, 74, 20, "Name:");
    // Gives the labels created so far the same small font and carries over whether each was bold.
    for (QLabel* l : findChildren<QLabel*>())
        l->setFont(SmallSystem(10, l->font().bold()));

    // Focus order: the patches, the layout pages, the chart information.
    std::vector<QWidget*> order = {LstPatches,    BtnAddPatches, BtnDone,       BtnClearAll,  TabLayout,
                                   FldRectNumH,   FldRectNumV,   FldRectSpaceH, FldRectSpaceV, FldRectSizeW,
                                   FldRectSizeH,  FldRectP1ULX,  FldRectP1ULY,  FldIdRoot,    CmbSeparatorRG,
                                   FldIdNum,      PopNumDigits,  FldArbLocX,    FldArbLocY,   FldArbSizeH,
                                   FldArbSizeV,   FldId,         FldChartName,  FldManufacturer, FldMaterial};
    if (CmbSurface)
        order.push_back(CmbSurface);
    for (QWidget* w : std::initializer_list<QWidget*>{FldChartSizeH, FldChartSizeV, FldDescribeUL, FldDescribeLL,
                                                      FldDescribeUR, FldDescribeLR, BtnOpen, PopUnits})
        order.push_back(w);
    // setTabOrder links two widgets at a time, so the whole order is chained pair by pair,
    // starting from the first. A new field joins the order through its place in the list.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Comes last, so that filling in the starting texts and popup rows does not mark a new chart
    // as modified.
    MarkChartInformationEdits();
}

void WinDefineChartEditor::MarkChartInformationEdits()
{
    // Typed chart information is a change that no file holds yet, so the
    // close prompts must offer to save it.
    for (QLineEdit* f : {FldChartName, FldManufacturer, FldMaterial, FldChartSizeH, FldChartSizeV})
        connect(f, &QLineEdit::textChanged, this, [this] { SetModified(); });
    for (QPlainTextEdit* a : {FldDescribeUL, FldDescribeUR, FldDescribeLL, FldDescribeLR})
        connect(a, &QPlainTextEdit::textChanged, this, [this] { SetModified(); });
    connect(PopUnits, &QComboBox::currentIndexChanged, this, [this] { SetModified(); });
}

// Limits typing to a number without a sign. With 4 and 4 digits and a point as separator the
// pattern is \d{0,4}(\.\d{0,4})?, which takes "12.5", ".5" and empty text but not "-1" or "12345".
// The validator does not check text put in by setText, so values loaded from a file are shown as
// they are.
void WinDefineChartEditor::SetDecimalMask(QLineEdit* field, int integerDigits, int decimals)
{
    // Every digit optional; the user's decimal separator.
    QString pattern = QStringLiteral("\\d{0,%1}").arg(integerDigits);
    // A field without decimals gets no separator either, as FldIdNum does with its 8 digits.
    if (decimals > 0)
        pattern += QStringLiteral("(%1\\d{0,%2})?")
                       .arg(QRegularExpression::escape(QString(QChar(DecimalSeparator()))))
                       .arg(decimals);
    // The field is the validator's parent and deletes it.
    field->setValidator(new QRegularExpressionValidator(QRegularExpression(pattern), field));
}

void WinDefineChartEditor::FldArbLocY_Open() { SetDecimalMask(FldArbLocY, 4, 4); }
void WinDefineChartEditor::FldArbSizeV_Open() { SetDecimalMask(FldArbSizeV, 4, 4); }
void WinDefineChartEditor::FldArbSizeH_Open() { SetDecimalMask(FldArbSizeH, 4, 4); }
void WinDefineChartEditor::FldArbLocX_Open() { SetDecimalMask(FldArbLocX, 4, 4); }
void WinDefineChartEditor::FldIdNum_Open() { SetDecimalMask(FldIdNum, 8, 0); }
void WinDefineChartEditor::FldChartSizeH_Open() { SetDecimalMask(FldChartSizeH, 4, Reflective() ? 5 : 4); }
void WinDefineChartEditor::FldChartSizeV_Open() { SetDecimalMask(FldChartSizeV, 4, Reflective() ? 5 : 4); }

// Sets the state that matches the controls as built. The separator has to be set before
// NamingChanged, which composes the example from it.
void WinDefineChartEditor::Event_Open()
{
    modified_ = false;
    SeparatorString = "-";
    FldIdNum->setText(QStringLiteral("0"));
    // Called directly because FldIdNum already holds "0", and setting the same text again emits no
    // textChanged.
    NamingChanged();
    ByRows = true;
}

// Composes the example Id from prefix, separator, value and digits. The label is more than a hint:
// BtnAddPatches_Action takes the Ids of grid patches from it.
void WinDefineChartEditor::NamingChanged()
{
    const auto id = ChartLayout::ExampleId(EditorText(FldIdRoot), SeparatorString, EditorText(FldIdNum),
                                           PopNumDigits->currentText().toStdString());
    // When no Id can be formed, the label keeps the last one.
    if (id)
        TxtExampleId->setText(Q(*id));
}

void WinDefineChartEditor::FldIdRoot_TextChange() { NamingChanged(); }
void WinDefineChartEditor::FldIdNum_TextChange() { NamingChanged(); }
void WinDefineChartEditor::PopNumDigits_Change() { NamingChanged(); }

void WinDefineChartEditor::CmbSeparatorRG_Change()
{
    // The popup shows words such as "space" and "none", so the text is translated into the
    // characters to insert, and this must happen before the example is rebuilt.
    SeparatorString = ChartLayout::SeparatorFromText(CmbSeparatorRG->currentText().toStdString());
    NamingChanged();
}

// Works with BvlByColumns_Action as a pair of exclusive buttons. Setting both states also presses
// the button again when the user clicks the one already down, and setChecked emits no clicked
// signal, so the two handlers do not call each other.
void WinDefineChartEditor::BvlByRows_Action()
{
    BvlByColumns->setChecked(false);
    BvlByRows->setChecked(true);
    ByRows = true;
}

void WinDefineChartEditor::BvlByColumns_Action()
{
    BvlByRows->setChecked(false);
    BvlByColumns->setChecked(true);
    ByRows = false;
}

// Updates the width's half of the condition for adding patches. An empty or zero width disables
// the button; a positive one enables it if the height is defined too. With the height not yet
// defined, the button keeps its present state, for example the enabled one that ChartOpen leaves.
void WinDefineChartEditor::FldChartSizeH_LostFocus()
{
    ChartWidthDefined = ValLocal(EditorText(FldChartSizeH)) > 0;
    if (!ChartWidthDefined)
        BtnAddPatches->setEnabled(false);
    else if (ChartHeightDefined)
        BtnAddPatches->setEnabled(true);
}

// The height's counterpart of FldChartSizeH_LostFocus; the two share the defined flags, so the
// fields can be filled in either order.
void WinDefineChartEditor::FldChartSizeV_LostFocus()
{
    ChartHeightDefined = ValLocal(EditorText(FldChartSizeV)) > 0;
    if (!ChartHeightDefined)
        BtnAddPatches->setEnabled(false);
    else if (ChartWidthDefined)
        BtnAddPatches->setEnabled(true);
}

// Adds one row at the end from cells in column order. Missing cells become empty items and surplus
// ones are dropped, so each new row has an item in every column. The caller marks the chart
// modified and refreshes the preview.
void WinDefineChartEditor::AppendRow(const ChartFile::Row& cells)
{
    const int row = LstPatches->rowCount();
    LstPatches->insertRow(row);
    for (int col = 0; col < LstPatches->columnCount(); ++col) {
        const std::size_t i = static_cast<std::size_t>(col);
        auto* item = new QTableWidgetItem(i < cells.size() ? Q(cells[i]) : QString());
        // The editable flag is left out on purpose of the edit handlers: a cell receives it when a
        // click or a key opens its editor.
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
        LstPatches->setItem(row, col, item);
    }
}

// Adds a whole grid or a single patch, depending on the open layout page. Both go through the row
// helper, which puts the cells in the order of the table's columns, with the surface second when
// the chart is reflective.
void WinDefineChartEditor::BtnAddPatches_Action()
{
    const std::string surface = CmbSurface ? CmbSurface->currentText().toStdString() : std::string();
    auto row = [&](std::string id, std::string left, std::string top, std::string width, std::string height) {
        ChartFile::Row cells{std::move(id)};
        if (Reflective())
            cells.push_back(surface);
        for (std::string* s : {&left, &top, &width, &height})
            cells.push_back(std::move(*s));
        AppendRow(cells);
    };
    // Page 0 is "Rectangular", the first tab added.
    if (TabLayout->currentIndex() == 0) {
        const auto request = ChartLayout::ReadGridRequest(EditorText(FldRectNumH), EditorText(FldRectNumV), EditorText(FldRectP1ULX),
                                                          EditorText(FldRectP1ULY), EditorText(FldRectSizeW), EditorText(FldRectSizeH),
                                                          EditorText(FldRectSpaceH), EditorText(FldRectSpaceV));
        std::vector<ChartLayout::GridCell> cells;
        const auto status =
            ChartLayout::GenerateGrid(request, TruncateToInt64(ValLocal(EditorText(FldIdNum))), ByRows, cells);
        // A request over the limit adds no rows at all instead of a cut-off grid.
        if (status == ChartLayout::GridStatus::TooMany) {
            platform().MsgBox("** Error ** One press of \"+\" adds at most " +
                              std::to_string(ChartLayout::kMaxGridPatches) + " patches.");
        } else if (status == ChartLayout::GridStatus::Ok) {
            // Holds back repainting while the rows are inserted, so a large grid is drawn once at
            // the end.
            LstPatches->setUpdatesEnabled(false);
            for (const auto& cell : cells) {
                // Writing the number fires textChanged, whose handler rebuilds the example label
                // at once; the next statement then reads the finished Id from that label. Blocking
                // the field's signals here would give all the patches the same Id. Afterwards the
                // field shows the number of the last patch.
                FldIdNum->setText(QString::number(cell.Number));
                row(TxtExampleId->text().toStdString(), ChartLayout::GeneralText(cell.Left),
                    ChartLayout::GeneralText(cell.Top), EditorText(FldRectSizeW), EditorText(FldRectSizeH));
            }
            LstPatches->setUpdatesEnabled(true);
            CanChart->update();
        }
    } else {
        row(EditorText(FldId), EditorText(FldArbLocX), EditorText(FldArbLocY), EditorText(FldArbSizeH), EditorText(FldArbSizeV));
        // Selects the Id so that typing the next one replaces it.
        FldId->selectAll();
        CanChart->update();
    }
    BtnClearAll->setEnabled(true);
    SetModified();
}

// Opens an editor in the clicked cell if its column may be edited. The two position arguments are
// unused, and the result is false on each path.
bool WinDefineChartEditor::LstPatches_CellClick(int row, int column, int, int)
{
    if (column < 0 || column > LastEditableColumn() || row < 0 || row >= LstPatches->rowCount())
        return false;
    if (QTableWidgetItem* item = LstPatches->item(row, column)) {
        // Must precede editItem, which refuses an item without the editable flag.
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        LstPatches->setCurrentCell(row, column);
        LstPatches->editItem(item);
    }
    // For a reflective chart the click itself counts as a change, whether or not the text is
    // altered afterwards.
    if (Reflective())
        SetModified();
    return false;
}

// Moves editing to another cell for the Tab and Return handling. Making the target current lets
// the view commit and close the editor being left, and it gives CellKeyDelegate the right cell for
// the next key. A cell without an item is left alone.
void WinDefineChartEditor::MoveCellEditor(int row, int column)
{
    QTableWidgetItem* item = LstPatches->item(row, column);
    if (!item)
        return;
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    LstPatches->setCurrentCell(row, column);
    LstPatches->editItem(item);
}

// Chooses the cell that Tab or Return goes to. With 3 rows and last = 3, Tab goes from (0,3) to
// (1,0) and from (2,3) back to (0,0). Return goes down a column, from (0,1) to (1,1), then from
// the bottom (2,1) to the top of the next column (0,2), and from (2,3) to (0,0).
bool WinDefineChartEditor::LstPatches_CellKeyDown(int row, int column, const QString& key)
{
    const int rows = LstPatches->rowCount();
    // False hands the key back to the delegate's default handling. The check for an empty table
    // also protects the remainder by rows below.
    if (rows == 0 || (key != QStringLiteral("\t") && key != QStringLiteral("\r")))
        return false;
    const int last = LastEditableColumn();
    if (last == 0) {
        // Only the Id is edited here: both keys go to the next row's Id.
        MoveCellEditor((row + 1) % rows, 0);
    } else if (key == QStringLiteral("\t")) {
        if (column >= last)
            MoveCellEditor((row + 1) % rows, 0);
        else
            MoveCellEditor(row, column + 1);
    } else if (row >= rows - 1) {
        MoveCellEditor(0, column >= last ? 0 : column + 1);
    } else {
        MoveCellEditor(row + 1, column);
    }
    return true;
}

// Removes the selected rows on "\b", the string eventFilter sends for both Backspace and Delete.
// With nothing selected the chart is not marked modified, yet the key still counts as handled.
bool WinDefineChartEditor::LstPatches_KeyDown(const QString& key)
{
    if (key != QStringLiteral("\b"))
        return false;
    ChartEditing::RemoveSelectedRows(LstPatches, [this] { SetModified(); });
    CanChart->update();
    return true;
}

// Draws the preview from the current texts of the size fields and the table, with nothing cached,
// so a changed cell appears at the next repaint. Patches are painted in table order, and a later
// one covers an earlier one where they overlap.
void WinDefineChartEditor::CanChart_Paint(QPainter& g)
{
    g.fillRect(CanChart->rect(), palette().color(QPalette::Window));
    const auto scale = ChartLayout::PreviewScale(CanChart->width(), CanChart->height(), ValLocal(EditorText(FldChartSizeH)),
                                                 ValLocal(EditorText(FldChartSizeV)));
    // Without a usable scale just the background is painted.
    if (!scale)
        return;
    g.setPen(QPen(Qt::black, 1));
    // With a pen one pixel wide, drawRect covers one pixel more than the given width and height,
    // so both are reduced by 1. A frame of 10 by 10 is drawn as 9 by 9 and fills 10 pixels each
    // way.
    auto frame = [&g](int x, int y, int w, int h) {
        if (w > 0 && h > 0)
            g.drawRect(x, y, w - 1, h - 1);
    };
    // Left, top, width and height follow one another from this column on; the columns before it
    // hold no geometry.
    const int first = FirstGeometryColumn();
    auto cell = [&](int row, int col) {
        const QTableWidgetItem* item = LstPatches->item(row, col);
        // A missing item counts as 0, which as a width or height means that nothing is drawn.
        return ChartLayout::ToPixels(item ? ValLocal(item->text().toStdString()) : 0.0, *scale);
    };
    for (int row = 0; row < LstPatches->rowCount(); ++row) {
        const int x = cell(row, first), y = cell(row, first + 1), w = cell(row, first + 2), h = cell(row, first + 3);
        if (w > 0 && h > 0)
            g.fillRect(x, y, w, h, Qt::white);
        frame(x, y, w, h);
    }
    // The chart's outline comes last, so that patches touching the edge do not paint over it.
    frame(0, 0, ChartLayout::ToPixels(ValLocal(EditorText(FldChartSizeH)), *scale),
          ChartLayout::ToPixels(ValLocal(EditorText(FldChartSizeV)), *scale));
}

// Sets two things that must stay in step: modified_ decides whether closing asks about saving, and
// the window flag controls the mark in the title.
void WinDefineChartEditor::SetModified()
{
    modified_ = true;
    setWindowModified(true);
}

// Called after a successful save and when the user discards changes; in both cases the next close
// check passes without a question.
void WinDefineChartEditor::ResetModified()
{
    modified_ = false;
    setWindowModified(false);
}

// Empties the patch list but leaves the chart information fields as they are. It serves both
// "Clear All" and ChartOpen.
void WinDefineChartEditor::EraseChart()
{
    LstPatches->setRowCount(0);
    SetModified();
    CanChart->update();
}

void WinDefineChartEditor::BtnClearAll_Action() { EraseChart(); }

void WinDefineChartEditor::BtnOpen_Action()
{
    ChartOpen();
    BtnClearAll->setEnabled(true);
}

// Collects the fields and the table into the form that the chart writer takes. Sizes and cells are
// passed on as the text shown, without conversion, so the decimal separator stays as typed.
// Returns true once the file is written.
bool WinDefineChartEditor::ChartSave()
{
    const int rows = LstPatches->rowCount();
    ChartFile::ChartInfo info;
    info.Name = EditorText(FldChartName);
    info.Units = PopUnits->currentText().toStdString();
    info.Width = EditorText(FldChartSizeH);
    info.Height = EditorText(FldChartSizeV);
    info.DescribeUL = EditorText(FldDescribeUL);
    info.DescribeUR = EditorText(FldDescribeUR);
    info.DescribeLL = EditorText(FldDescribeLL);
    info.DescribeLR = EditorText(FldDescribeLR);
    info.Manufacturer = EditorText(FldManufacturer);
    info.Material = EditorText(FldMaterial);
    std::vector<ChartFile::Row> data;
    data.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        ChartFile::Row cells;
        // Cells are saved in column order, the same order in which AppendRow fills them when a
        // chart is opened.
        for (int col = 0; col < LstPatches->columnCount(); ++col) {
            const QTableWidgetItem* item = LstPatches->item(r, col);
            cells.push_back(item ? item->text().toStdString() : std::string());
        }
        data.push_back(std::move(cells));
    }
    if (!ChartEditing::SaveWithDialog(type_, info, data))
        return false;
    // Comes after the write, so a cancelled or failed save keeps the chart marked as modified.
    ResetModified();
    return true;
}

// Loads a chart into the editor. The patch list is replaced, while a chart information field that
// the file does not give keeps its present text.
void WinDefineChartEditor::ChartOpen()
{
    // The file is read and checked before anything is erased, so a refused
    // file leaves the editor as it was.
    ChartFile::ChartData chart;
    if (!ChartEditing::OpenWithDialog(type_, chart))
        return;
    EraseChart();
    if (chart.Name)
        FldChartName->setText(Q(*chart.Name));
    // The indexes follow the popup's rows: 0 is "cm", 1 is "in". A unit that is not recognised as
    // centimetres selects inches.
    if (chart.Units)
        PopUnits->setCurrentIndex(ChartFile::UnitsAreCm(*chart.Units) ? 0 : 1);
    if (chart.Width)
        FldChartSizeH->setText(Q(*chart.Width));
    if (chart.Height)
        FldChartSizeV->setText(Q(*chart.Height));
    // Pairs each optional description with its area. The pairs hold pointers into chart, so they
    // are valid as long as that local is.
    const std::pair<const std::optional<std::string>*, QPlainTextEdit*> areas[] = {
        {&chart.DescribeUL, FldDescribeUL},
        {&chart.DescribeUR, FldDescribeUR},
        {&chart.DescribeLL, FldDescribeLL},
        {&chart.DescribeLR, FldDescribeLR}};
    for (const auto& [value, area] : areas)
        if (*value)
            area->setPlainText(Q(**value));
    if (chart.Manufacturer)
        FldManufacturer->setText(Q(*chart.Manufacturer));
    if (chart.Material)
        FldMaterial->setText(Q(*chart.Material));
    LstPatches->setUpdatesEnabled(false);
    for (const ChartFile::Row& row : chart.Rows)
        AppendRow(row);
    LstPatches->setUpdatesEnabled(true);
    // Fills the grid fields from the first patch, so that further patches can be added with the
    // same size. Indexes 2 to 5 are left, top, width and height after the Id and the surface, and
    // the row must have all six cells.
    if (Reflective() && !chart.Rows.empty()) {
        const ChartFile::Row& first = chart.Rows.front();
        FldRectP1ULX->setText(Q(first[2]));
        FldRectP1ULY->setText(Q(first[3]));
        FldRectSizeW->setText(Q(first[4]));
        FldRectSizeH->setText(Q(first[5]));
    }
    // A chart just opened counts as modified, so closing it asks about saving.
    SetModified();
    // Enabled directly, since setting the size texts above triggers no focus change and therefore
    // neither LostFocus method.
    BtnAddPatches->setEnabled(true);
    FldChartName->setFocus();
    CanChart->update();
}

// Packs the window and its callbacks for ChartEditing. The callbacks capture this and read the
// state when called, so a save made during a prompt is seen by the checks after it. The result
// must not outlive the window.
ChartEditing::Document WinDefineChartEditor::AsDocument()
{
    return {this, [this] { return modified_; }, [this] { return ChartSave(); }, [this] { ResetModified(); },
            [this] { return LstPatches->rowCount(); }};
}

// Works in two stages: Done asks with the chart's name and then closes the window, which brings
// closeEvent and CancelClose into play. They ask again just when changes are still pending.
void WinDefineChartEditor::BtnDone_Action() { ChartEditing::Done(AsDocument(), EditorText(FldChartName)); }

bool WinDefineChartEditor::Event_CancelClose(bool) { return ChartEditing::CancelClose(AsDocument()); }

void WinDefineChartEditor::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open. Accepting it lets the base class go on, and the
    // window is then deleted because of WA_DeleteOnClose.
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    AppWindow::closeEvent(event);
}

void WinDefineChartEditor::keyPressEvent(QKeyEvent* event)
{
    // "+" is the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Return presses "+" when it is enabled. While it is disabled, the key is still consumed
        // here and does nothing.
        if (BtnAddPatches->isEnabled())
            BtnAddPatches_Action();
        return;
    }
    AppWindow::keyPressEvent(event);
}

bool WinDefineChartEditor::_FileClose_Action()
{
    close();
    return true;
}

// Watches three widgets: the two chart size fields for loss of focus and the patch list for
// deletion keys. The focus events are not consumed here; they go on to the base class at the end,
// so the fields still process them.
bool WinDefineChartEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        if (watched == FldChartSizeH)
            FieldLeaving::Check(watched, event, [this] { FldChartSizeH_LostFocus(); });
        else if (watched == FldChartSizeV)
            FieldLeaving::Check(watched, event, [this] { FldChartSizeV_LostFocus(); });
    } else if (watched == LstPatches && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Backspace or Delete with Shift or Control is not taken as a request to remove rows and
        // is passed on.
        const bool plain = !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        // While a cell is being edited, its keys go to the editor widget and not to the table, so
        // Backspace there deletes text instead of rows.
        if (plain && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete))
            return LstPatches_KeyDown(QStringLiteral("\b"));
    }
    return AppWindow::eventFilter(watched, event);
}
