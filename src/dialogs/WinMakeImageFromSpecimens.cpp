/*
 * Builds the window for defining a chart image from specimens and keeps track of its one instance.
 * Instance() goes through a shared holder that constructs the window on demand and is given
 * Event_Open as the opening step. The constructor sets the frame first, then creates the controls
 * in two passes, the second of which relies on the tab widget made by the first, and chains the
 * keyboard order last. Input reaches the handler methods through signal connections, an event
 * filter on the patch list and a focus watcher. The closing_ flag ties closing to lookup, so a
 * window that has accepted its close is not handed out again.
 */
#include "dialogs/WinMakeImageFromSpecimens.h"

#include "colour/ConditionNames.h"
#include "common/Platform.h"
#include "graph/ColorSelector.h"
#include "ui/FormControls.h"
#include "ui/Pictures.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

namespace {

SingleWindow<WinMakeImageFromSpecimens> gWinMakeImageFromSpecimensInstance;

using namespace FormControls;

// Origin for controls placed directly on the content widget, whose design coordinates are already
// relative to it. Controls inside a group or tab page pass that container's own position instead.
const QPoint kWinMakeImageFromSpecimensWindow(0, 0);

// Callers give only the horizontal alignment, since vertical centring is added here. A caller that
// needs another vertical position has to replace the whole alignment on the returned label.
QLabel* Caption(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, const char* text,
                Qt::Alignment align = Qt::AlignRight, bool bold = false)
{
    QLabel* l = MakeLabel(parent, name, origin, left, top, width, 20, text, align | Qt::AlignVCenter, bold);
    l->setFont(SmallSystem(10, bold));
    return l;
}

QLineEdit* Field(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    QLineEdit* f = MakeField(parent, name, origin, left, top, width, height);
    f->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 1px solid #7a7a7a; background: white; }"));
    return f;
}

// The height is fixed at 20. A null tooltip skips the call, so such a button keeps no tooltip
// text.
QPushButton* Push(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, const char* text,
                  const char* tooltip = nullptr)
{
    auto* b = Make<QPushButton>(parent, name, origin, left, top, width, 20);
    b->setText(QString::fromUtf8(text));
    if (tooltip)
        b->setToolTip(QString::fromUtf8(tooltip));
    return b;
}

// A patch-order button: an icon, and a press that leaves its drawn state as designed.
QToolButton* OrderButton(QWidget* parent, const char* name, QPoint origin, int left, const QPixmap* icon,
                         bool pressed)
{
    // MakeBevel takes no origin, so the subtraction is done by hand here: with left 165 and an
    // origin x of 10, the button sits at 155 in its page. The top is the same for each order
    // button, which keeps them in one row.
    QToolButton* b = MakeBevel(parent, name, left - origin.x(), 277 - origin.y(), 30, 30, "", "", 10);
    b->setToolTip(QString());
    if (icon)
        b->setIcon(QIcon(*icon));
    b->setIconSize(QSize(26, 26));
    b->setChecked(pressed);
    // A click flips a checkable button before clicked is emitted, so the handler puts the captured
    // state back. setChecked does not emit clicked, so this cannot loop. Slots run in the order
    // they were connected, so a handler the window connects later already sees the restored state.
    QObject::connect(b, &QToolButton::clicked, b, [b, pressed] { b->setChecked(pressed); });
    return b;
}

} // namespace

WinMakeImageFromSpecimens* WinMakeImageFromSpecimens::Instance()
{
    // A closed one, its deletion still pending, is replaced.
    return gWinMakeImageFromSpecimensInstance.Instance([] { return new WinMakeImageFromSpecimens; },
                              [](WinMakeImageFromSpecimens& w) { w.Event_Open(); },
                              &WinMakeImageFromSpecimens::closing_);
}

// Gives the holder no way to create a window, unlike Instance(), so asking here never opens one.
// The same closing_ flag is passed so that both lookups judge a closing window alike.
WinMakeImageFromSpecimens* WinMakeImageFromSpecimens::Existing()
{
    return gWinMakeImageFromSpecimensInstance.Existing(&WinMakeImageFromSpecimens::closing_);
}

// CustomizeWindowHint turns off the default title bar hints, so just the ones listed are
// requested: title, close and minimise, with no maximise button.
WinMakeImageFromSpecimens::WinMakeImageFromSpecimens()
    : AppWindow(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint |
                Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("WinMakeImageFromSpecimens"));
    // Qt destroys the object after an accepted close, but through a deferred delete. Between the
    // two the object still exists, and closing_ marks that interval. Code that keeps a pointer to
    // this window must not use it past the close.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinMakeImageFromSpecimens::Layout()
{
    setWindowTitle(QStringLiteral("Make Chart Image from Specimens"));
    SetContentSize(870, 650, true);
    setMinimumSize(64, 64);
    SetBackgroundColor(QColor(203, 203, 203));
}

void WinMakeImageFromSpecimens::CreateControls()
{
    // The order matters: the second pass fetches the tab pages from TabLayout, which the first
    // pass creates. Both must finish before the array below is filled, because it copies the
    // control pointers by value.
    _CreateControls0();
    _CreateControls1();
    // Keyboard order at window level, then within the group and the tabs.
    QWidget* order[] = {FldRectNumH, FldRectNumV,  FldRectSpaceH, FldRectSpaceV, FldRectSizeW, FldRectSizeH,
                        FldRectP1ULX, FldRectP1ULY, FldArbLocX,   FldArbLocY,    FldArbSizeH,  FldArbSizeV,
                        BtnAddPatches, BtnCreate,   LstPatches,   FldChartSizeH, FldChartName, BtnOpen,
                        FldChartSizeV, PopUnits,    PopRGBSpace,  RdoLab,        RdoRGB,       PopObserver,
                        PopIlluminant, BtnClear};
    // Each call places one control directly after its predecessor, so the pairs must be linked
    // from front to back. Starting at 1 makes the first pair FldRectNumH and FldRectNumV. A new
    // control needs an entry in the array to get a defined place in the chain.
    for (std::size_t k = 1; k < std::size(order); ++k)
        setTabOrder(order[k - 1], order[k]);
}

void WinMakeImageFromSpecimens::_CreateControls0()
{
    QWidget* c = Content();
    GroupBox1 = Make<QGroupBox>(c, "GroupBox1", kWinMakeImageFromSpecimensWindow, 10, 450, 260, 190);
    GroupBox1->setTitle(QStringLiteral("Specimens"));
    GroupBox1->setFont(SmallSystem(10, true));
    // The origin repeats the group's own position, so the list lands at 10, 20 inside it (20 - 10
    // and 470 - 450). If the group moves, this point has to move with it.
    LstPatches = Make<QTableWidget>(GroupBox1, "LstPatches", QPoint(10, 450), 20, 470, 240, 150);
    LstPatches->setColumnCount(1);
    LstPatches->setHorizontalHeaderLabels({QStringLiteral("Id")});
    LstPatches->horizontalHeader()->setStretchLastSection(true);
    // With the last section stretched, the single column fills the list's width, and the fixed
    // mode keeps the user from dragging it to another size.
    LstPatches->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LstPatches->verticalHeader()->hide();
    SelectWholeRows(LstPatches, QAbstractItemView::ExtendedSelection);
    LstPatches->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows can be dragged to a new place within this list, but not to or from other widgets.
    LstPatches->setDragDropMode(QAbstractItemView::InternalMove);
    LstPatches->setDropIndicatorShown(false);
    LstPatches->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LstPatches->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstPatches->setShowGrid(false);
    // Lets eventFilter see key presses before the table handles them itself.
    LstPatches->installEventFilter(this);
    // cellClicked reports just row and column, so the pointer position is read from the cursor and
    // converted to the viewport coordinates that the handler takes.
    connect(LstPatches, &QTableWidget::cellClicked, this, [this](int row, int column) {
        const QPoint at = LstPatches->viewport()->mapFromGlobal(QCursor::pos());
        LstPatches_CellClick(row, column, at.x(), at.y());
    });

    TabLayout = Make<QTabWidget>(c, "TabLayout", kWinMakeImageFromSpecimensWindow, 10, 240, 260, 170);
    QWidget* automatic = new QWidget(TabLayout);
    QWidget* manual = new QWidget(TabLayout);
    // The order of these two calls fixes the page indices: 0 for Automatic and 1 for Manual.
    // _CreateControls1 looks the pages up by these numbers.
    TabLayout->addTab(automatic, QStringLiteral("Automatic"));
    TabLayout->addTab(manual, QStringLiteral("Manual"));
    TabLayout->setCurrentIndex(0);
    // Pages begin below the tab bar, so its height is part of the origin. FldRectNumH at 115, 313
    // thus ends up at x 105 and y 73 - kTabBarHeight within its page.
    const QPoint tab(10, 240 + kTabBarHeight);

    Caption(automatic, "StaticText18", tab, 31, 314, 60, "Number:");
    FldRectNumH = Field(automatic, "FldRectNumH", tab, 115, 313, 50, 18);
    Caption(automatic, "StaticText19", tab, 96, 315, 16, "H:");
    Caption(automatic, "StaticText20", tab, 172, 315, 16, "V:");
    FldRectNumV = Field(automatic, "FldRectNumV", tab, 191, 313, 50, 18);
    Caption(automatic, "StaticText28", tab, 31, 337, 60, "Spacing:");
    FldRectSpaceH = Field(automatic, "FldRectSpaceH", tab, 115, 336, 50, 18);
    Caption(automatic, "StaticText29", tab, 96, 338, 16, "H:");
    Caption(automatic, "StaticText30", tab, 172, 338, 16, "V:");
    FldRectSpaceV = Field(automatic, "FldRectSpaceV", tab, 191, 336, 50, 18);
    Caption(automatic, "StaticText31", tab, 31, 384, 60, "Patch 1, UL:");
    Caption(automatic, "StaticText32", tab, 96, 384, 16, "X:");
    Caption(automatic, "StaticText33", tab, 172, 384, 16, "Y:");
    FldRectP1ULX = Field(automatic, "FldRectP1ULX", tab, 115, 382, 50, 18);
    FldRectP1ULY = Field(automatic, "FldRectP1ULY", tab, 191, 382, 50, 18);
    Caption(automatic, "StaticText34", tab, 172, 361, 16, "H:");
    Caption(automatic, "StaticText35", tab, 31, 360, 60, "Size:");
    Caption(automatic, "StaticText36", tab, 96, 361, 16, "W:");
    FldRectSizeW = Field(automatic, "FldRectSizeW", tab, 115, 359, 50, 18);
    FldRectSizeH = Field(automatic, "FldRectSizeH", tab, 191, 359, 50, 18);

    FldArbLocY = Field(manual, "FldArbLocY", tab, 190, 280, 50, 18);
    // Each of these open handlers runs as soon as its own field is assigned. It may use that
    // field, but not controls created further down: FldArbSizeV, for example, does not exist yet
    // at this point.
    FldArbLocY_Open();
    FldArbSizeV = Field(manual, "FldArbSizeV", tab, 190, 301, 50, 18);
    FldArbSizeV_Open();
    Caption(manual, "StaticText40", tab, 171, 303, 16, "V:");
    Caption(manual, "StaticText37", tab, 171, 282, 16, "Y:");
    FldArbSizeH = Field(manual, "FldArbSizeH", tab, 114, 301, 50, 18);
    FldArbSizeH_Open();
    FldArbLocX = Field(manual, "FldArbLocX", tab, 114, 280, 50, 18);
    FldArbLocX_Open();
    Caption(manual, "StaticText41", tab, 95, 303, 16, "H:");
}

void WinMakeImageFromSpecimens::_CreateControls1()
{
    QWidget* c = Content();
    QWidget* automatic = TabLayout->widget(0);
    QWidget* manual = TabLayout->widget(1);
    // Must stay equal to the origin in _CreateControls0, since both passes place controls on the
    // same pages.
    const QPoint tab(10, 240 + kTabBarHeight);

    Caption(manual, "StaticText38", tab, 95, 282, 16, "X:");
    Caption(manual, "StaticText42", tab, 20, 302, 70, "Size:");
    Caption(manual, "StaticText39", tab, 20, 282, 70, "Location, UL:");
    BvlByColumns = OrderButton(automatic, "BvlByColumns", tab, 165, by_columns(), false);
    connect(BvlByColumns, &QToolButton::clicked, this, &WinMakeImageFromSpecimens::BvlByColumns_Action);
    // Rows is drawn pressed and columns raised from the start, and OrderButton restores that
    // picture after each click. The drawn state therefore cannot be read as the user's choice.
    BvlByRows = OrderButton(automatic, "BvlByRows", tab, 90, by_rows(), true);
    connect(BvlByRows, &QToolButton::clicked, this, &WinMakeImageFromSpecimens::BvlByRows_Action);

    // An empty area until charts are drawn; the window's grey shows through.
    CanChart = Make<QWidget>(c, "CanChart", kWinMakeImageFromSpecimensWindow, 280, 10, 580, 580);
    // Top-aligned: the tab row of TabLayout begins 10 points lower.
    Caption(c, "StaticText251", kWinMakeImageFromSpecimensWindow, 20, 230, 200, "Patch Generation", Qt::AlignLeft, true)
        ->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    BtnAddPatches = Push(c, "BtnAddPatches", kWinMakeImageFromSpecimensWindow, 40, 419, 60, "+", "Adds the patches to the chart");
    BtnAddPatches->setFont(SmallSystem(14, true));
    BtnAddPatches->setEnabled(false);
    connect(BtnAddPatches, &QPushButton::clicked, this, &WinMakeImageFromSpecimens::BtnAddPatches_Action);
    BtnCreate = Push(c, "BtnCreate", kWinMakeImageFromSpecimensWindow, 534, 610, 60, "Create", "Click here when finished defining the chart");
    connect(BtnCreate, &QPushButton::clicked, this, &WinMakeImageFromSpecimens::BtnCreate_Action);

    GroupBox2 = Make<QGroupBox>(c, "GroupBox2", kWinMakeImageFromSpecimensWindow, 10, 10, 260, 215);
    GroupBox2->setTitle(QStringLiteral("Chart Information"));
    GroupBox2->setFont(SmallSystem(10, true));
    // Position of GroupBox2, to be kept in step with the rectangle it is created with.
    // FldChartSizeH at 78, 64 becomes 68, 54 inside the group.
    const QPoint group(10, 10);
    FldChartSizeH = Field(GroupBox2, "FldChartSizeH", group, 78, 64, 40, 18);
    // Leaving the field is reported through focus_ because QLineEdit has no signal for focus loss
    // alone; editingFinished also fires on Return.
    focus_.Watch(FldChartSizeH, [this] { FldChartSizeH_LostFocus(); });
    FldChartSizeH_Open();
    Caption(GroupBox2, "Label2", group, 25, 64, 23, "Size", Qt::AlignRight, true);
    FldChartName = Field(GroupBox2, "FldChartName", group, 90, 34, 170, 18);
    FldChartName->setText(QStringLiteral("Untitled"));
    FldChartName->setToolTip(QStringLiteral("Chart name"));
    BtnOpen = Push(GroupBox2, "BtnOpen", group, 20, 33, 60, "Open");
    connect(BtnOpen, &QPushButton::clicked, this, &WinMakeImageFromSpecimens::BtnOpen_Action);
    FldChartSizeV = Field(GroupBox2, "FldChartSizeV", group, 146, 64, 40, 18);
    focus_.Watch(FldChartSizeV, [this] { FldChartSizeV_LostFocus(); });
    FldChartSizeV_Open();
    Caption(GroupBox2, "StaticText26", group, 127, 64, 16, "V:");
    Caption(GroupBox2, "StaticText27", group, 59, 64, 16, "H:");
    PopUnits = MakePopup(GroupBox2, "PopUnits", group, 198, 64, 50, 18, {"cm", "in"}, 0);
    PopRGBSpace = MakePopup(GroupBox2, "PopRGBSpace", group, 155, 109, 100, 20,
                            {"Adobe 1998", "Apple", "Beta", "CIE", "ColorMatch", "eciRGB v2", "HDTV", "LCD", "NTSC",
                             "ProPhoto", "ProStar", "SMPTE-C", "sRGB", "Wide Gamut"},
                            0);
    Caption(GroupBox2, "Label1", group, 20, 89, 80, "Output Space", Qt::AlignLeft, true);
    RdoLab = Make<QRadioButton>(GroupBox2, "RdoLab", group, 30, 109, 60, 20);
    RdoLab->setText(QStringLiteral("L*a*b*"));
    // Radio buttons with the same parent exclude each other in Qt, so choosing RGB clears this one
    // without further code.
    RdoLab->setChecked(true);
    RdoRGB = Make<QRadioButton>(GroupBox2, "RdoRGB", group, 105, 109, 50, 20);
    RdoRGB->setText(QStringLiteral("RGB"));
    Caption(GroupBox2, "Label3", group, 20, 134, 110, "Viewing Conditions", Qt::AlignLeft, true);
    PopObserver = MakePopup(GroupBox2, "PopObserver", group, 40, 154, 80, 20, ObserverMenuRows(), 0);
    QStringList illuminants = IlluminantMenuRows(false);
    // Replaces the text of certain rows in place, so the number and order of rows stay as
    // IlluminantMenuRows gave them and an index keeps its meaning. Each row in the table must
    // exist in that list, since operator[] does not extend it. The length is passed explicitly, so
    // the text needs no terminator.
    for (const auto& [row, text] : kImageDialogIlluminantRows)
        illuminants[static_cast<qsizetype>(row)] = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    PopIlluminant = MakePopup(GroupBox2, "PopIlluminant", group, 160, 154, 80, 20, illuminants, 4);
    Caption(GroupBox2, "Label4", group, 30, 174, 100, "Observer", Qt::AlignHCenter);
    Caption(GroupBox2, "Label5", group, 150, 174, 100, "Illuminant", Qt::AlignHCenter);
    Caption(GroupBox2, "Label6", group, 20, 198, 50, "Surround", Qt::AlignLeft, true);
    CSelSurround = Make<ColorSelector>(GroupBox2, "CSelSurround", group, 80, 198, 40, 20);
    connect(CSelSurround, &ColorSelector::MouseDown, this, &WinMakeImageFromSpecimens::CSelSurround_MouseDown);

    BtnClear = Push(c, "BtnClear", kWinMakeImageFromSpecimensWindow, 178, 419, 60, "Clear", "Adds the patches to the chart");
    BtnClear->setFont(SmallSystem(10, true));
    BtnClear->setEnabled(false);
    connect(BtnClear, &QPushButton::clicked, this, &WinMakeImageFromSpecimens::BtnClear_Action);
    // Both are marked default; disabled, Return presses neither.
    BtnAddPatches->setDefault(true);
    BtnClear->setDefault(true);
}

// At the design height of 650 the group gets 650 - 10 - 450 = 190, the height it was created with.
// From a content height of 460 downwards the result would be zero or less, and the lower bound
// holds it at 1. The pointer test covers resize events that arrive before the controls exist.
void WinMakeImageFromSpecimens::resizeEvent(QResizeEvent* event)
{
    AppWindow::resizeEvent(event);
    // The specimens group keeps 10 points to the bottom edge.
    if (GroupBox1)
        GroupBox1->resize(GroupBox1->width(), std::max(1, ContentHeight() - 10 - GroupBox1->y()));
}

bool WinMakeImageFromSpecimens::eventFilter(QObject* watched, QEvent* event)
{
    // The type test has to come first, as it is what makes the cast to QKeyEvent valid. Returning
    // true swallows the key, so the table never sees it; anything else goes on to the base class.
    // The text is empty for keys that produce no character, such as the arrows.
    if (watched == LstPatches && event->type() == QEvent::KeyPress)
        if (LstPatches_KeyDown(static_cast<QKeyEvent*>(event)->text()))
            return true;
    return AppWindow::eventFilter(watched, event);
}

void WinMakeImageFromSpecimens::closeEvent(QCloseEvent* event)
{
    // The veto is asked before closing_ is set. Otherwise a window that stays open would be taken
    // for a closing one, and Instance() would replace it.
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    // Set before the base class handles the event, so a lookup made during the close already sees
    // the flag.
    closing_ = true;
    AppWindow::closeEvent(event);
}

bool WinMakeImageFromSpecimens::LstPatches_CellClick(int, int, int, int) { return false; }
bool WinMakeImageFromSpecimens::LstPatches_CellKeyDown(int, int, const QString&) { return false; }
// False makes eventFilter hand the key on to the base class instead of swallowing it.
bool WinMakeImageFromSpecimens::LstPatches_KeyDown(const QString&) { return false; }
void WinMakeImageFromSpecimens::FldArbLocY_Open() {}
void WinMakeImageFromSpecimens::FldArbSizeV_Open() {}
void WinMakeImageFromSpecimens::FldArbSizeH_Open() {}
void WinMakeImageFromSpecimens::FldArbLocX_Open() {}
void WinMakeImageFromSpecimens::BvlByColumns_Action() {}
void WinMakeImageFromSpecimens::BvlByRows_Action() {}
void WinMakeImageFromSpecimens::CanChart_Paint() {}
void WinMakeImageFromSpecimens::BtnAddPatches_Action() {}
void WinMakeImageFromSpecimens::BtnCreate_Action() {}
void WinMakeImageFromSpecimens::FldChartSizeH_Open() {}
void WinMakeImageFromSpecimens::FldChartSizeH_LostFocus() {}
void WinMakeImageFromSpecimens::BtnOpen_Action() {}
void WinMakeImageFromSpecimens::FldChartSizeV_Open() {}
void WinMakeImageFromSpecimens::FldChartSizeV_LostFocus() {}
void WinMakeImageFromSpecimens::BtnClear_Action() {}
void WinMakeImageFromSpecimens::Event_Open() {}
// False means no veto, so closeEvent goes on to accept the close.
bool WinMakeImageFromSpecimens::Event_CancelClose(bool) { return false; }

// The position of the press plays no part; a press anywhere on the selector opens the picker.
bool WinMakeImageFromSpecimens::CSelSurround_MouseDown(int, int)
{
    // The picker starts from the colour shown; whatever it leaves is applied.
    Color c = CSelSurround->RctColor()->FillColor;
    platform().SelectColor(c, "Select the patch surround color");
    // The swatch and SurroundColor are set together from the same value so that the colour shown
    // and the colour stored agree. There is no test for a changed colour: if the picker leaves c
    // as it was, SurroundColor still takes over the colour on display.
    CSelSurround->RctColor()->SetFillColor(c);
    SurroundColor = c;
    return true;
}
