// The search window's form: its properties, its 33 controls in creation
// order with their places and initial properties, and their events.
#include "search/WinSearch.h"

#include "graph/ColorSelector.h"
#include "graph/GraphForms.h"
#include "search/CustomListBoxSearch.h"
#include "ui/FormControls.h"

#include <QCheckBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace FormControls;

namespace {

// Window coordinates of the page panel, which its controls are placed on.
constexpr QPoint kWinSearchFormWindow(0, 0);
// Equals the left and top given to PnlProperties in _CreateControls0; the two must change
// together. Controls on the pages are still given window positions, so SldTolerance at 717, 96
// sits 15 right of and 36 below the panel's corner.
constexpr QPoint kSearchPanel(702, 60);

// A list of one selectable row at a time, headings from one tab-separated text.
template <typename List>
List* MakeList(QWidget* parent, const char* name, int left, int top, const char* headings, const char* widths,
               bool focusRing)
{
    // The left edge picks the width: 580, used by LstResults, gives 350, and the lists at 20 and
    // 300 get 260. Moving LstResults without changing this test would shrink it to 260.
    auto* list = Make<List>(parent, name, kWinSearchFormWindow, left, top, left == 580 ? 350 : 260, 338);
    // split keeps empty parts, so a trailing tab still makes a column: " \tId1\t" gives three
    // headings, the last one blank, matching the three widths "22,*,0".
    const QStringList h = QString::fromUtf8(headings).split(QLatin1Char('\t'));
    list->setColumnCount(static_cast<int>(h.size()));
    list->setHorizontalHeaderLabels(h);
    SetListDesign(list);
    SelectWholeRows(list, QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    list->setDragEnabled(false);
    list->setDropIndicatorShown(false);
    list->horizontalHeader()->setSectionsClickable(false);
    list->setIconSize(QSize(20, 11));
    list->setAttribute(Qt::WA_MacShowFocusRect, focusRing);
    // The widths text needs one entry per heading, as in "22,138,*,50" for the four columns of
    // LstResults.
    ApplyListWidths(list, QString::fromUtf8(widths));
    // Columns keep the widths of the form: the user cannot drag them.
    for (int c = 0; c < list->columnCount(); ++c)
        list->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    return list;
}

// A rectangle with a black outline, filled with `fill`; `parentOrigin` is
// the window position of the widget it is placed on.
ColorRectangle* MakeRect(QWidget* parent, const char* name, QPoint parentOrigin, int left, int top, int width,
                         int height, Color fill)
{
    // Only the fill differs between callers, so a swatch and the grey frame around it share the
    // same one-pixel outline.
    auto* r = Make<ColorRectangle>(parent, name, parentOrigin, left, top, width, height);
    r->FillColor = fill;
    r->BorderColor = Color(0, 0, 0);
    r->BorderThickness = 1;
    return r;
}

} // namespace

// Sets the window's own properties; the controls are built separately by CreateControls.
void WinSearch::Layout()
{
    setWindowTitle(QStringLiteral("Search"));
    // Qt paints a child widget's background from its palette only when this is on, so the grey set
    // below depends on it.
    Content()->setAutoFillBackground(true);
    // Works on a copy of the palette, so the other colour roles keep their values when it is set
    // back.
    QPalette pal = Content()->palette();
    pal.setColor(QPalette::Window, QColor(203, 203, 203));
    Content()->setPalette(pal);
    // Changing a window flag hides a window that is already visible, so this belongs before the
    // window is shown.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    // The properties panel ends at 932 and the buttons at 641, which leaves a margin of 20 on the
    // right and at the bottom.
    SetContentSize(952, 661, false);
}

// The order matters: _CreateControls1 chains the Tab order through pointers that _CreateControls0
// fills, and they are null until then.
void WinSearch::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
}

// Initial values of the slider and the line width field are set before their signals are
// connected, so their handlers do not run while later controls are still null. Keep that order
// when adding controls.
void WinSearch::_CreateControls0()
{
    QWidget* w = Content();

    LstCollection = MakeList<QTableWidget>(w, "LstCollection", 20, 273, " \tCollection", "22,*", false);
    LstCollection->setFocusPolicy(Qt::StrongFocus);
    Label1 = MakeLabel(w, "Label1", kWinSearchFormWindow, 20, 253, 100, 20, "Search Within:", Qt::AlignLeft, true);
    Label2 = MakeLabel(w, "Label2", kWinSearchFormWindow, 300, 253, 100, 20, "For Matches To:", Qt::AlignLeft, true);

    BtnSearch = Make<QPushButton>(w, "BtnSearch", kWinSearchFormWindow, 530, 621, 80, 20);
    BtnSearch->setText(QStringLiteral("Search"));
    BtnSearch->setDefault(true);
    BtnSearch->setAutoDefault(false);
    connect(BtnSearch, &QPushButton::clicked, this, [this] { BtnSearch_Action(); });

    SpectrumGraph = Make<Graph2D>(w, "SpectrumGraph", kWinSearchFormWindow, 195, 30, 480, 200);
    SetGraphDesign(SpectrumGraph);
    SpectrumGraph->setFocusPolicy(Qt::NoFocus);

    BtnClear = Make<QPushButton>(w, "BtnClear", kWinSearchFormWindow, 235, 621, 100, 20);
    BtnClear->setText(QStringLiteral("Clear"));
    // In a dialog, an auto-default button takes over Return while it has the focus; with this off,
    // Clear cannot displace Search as the default.
    BtnClear->setAutoDefault(false);
    connect(BtnClear, &QPushButton::clicked, this, [this] { BtnClear_Action(); });

    LstResults = MakeList<QTableWidget>(w, "LstResults", 580, 273, " \tId1\tCollection\tRMSD", "22,138,*,50", true);
    connect(LstResults, &QTableWidget::itemSelectionChanged, this, [this] { LstResults_Change(); });
    Label3 = MakeLabel(w, "Label3", kWinSearchFormWindow, 580, 253, 100, 20, "Search Results:", Qt::AlignLeft, true);

    ColorPatch1 = Make<ColorPatch>(w, "ColorPatch1", kWinSearchFormWindow, 20, 20, 150, 208);
    ColorPatch1->ShowIdentifiers = true;
    ColorPatch1->NumColorsToShow = 0;
    ColorPatch1->setFocusPolicy(Qt::NoFocus);

    LstReference = MakeList<CustomListBoxSearch>(w, "LstReference", 300, 273, " \tId1\t", "22,*,0", true);
    connect(LstReference, &QTableWidget::itemSelectionChanged, this, [this] { LstReference_Change(); });
    // An item view receives mouse and drop events on its viewport, so the filter goes there, and
    // eventFilter sees the viewport as the watched object, not LstReference.
    LstReference->viewport()->installEventFilter(this);
    // Runs after the selection signal is connected, so a selection change made here would reach
    // LstReference_Change while PnlProperties and everything created below are still null.
    LstReference_Open();

    // Both pages fill the panel from its top left corner, so kSearchPanel serves as the origin for
    // either. Page 0 holds the tolerance controls, page 1 the graph appearance.
    PnlProperties = Make<QStackedWidget>(w, "PnlProperties", kWinSearchFormWindow, 702, 60, 230, 190);
    auto* page0 = new QWidget(PnlProperties);
    auto* page1 = new QWidget(PnlProperties);
    PnlProperties->addWidget(page0);
    PnlProperties->addWidget(page1);

    SldTolerance = Make<QSlider>(page0, "SldTolerance", kSearchPanel, 717, 96, 150, 28);
    SldTolerance->setOrientation(Qt::Horizontal);
    SldTolerance->setRange(5, 15);
    SldTolerance->setSingleStep(1);
    SldTolerance->setPageStep(1);
    // The start value 5, the field text "0.05" and the initial Tolerance of 0.05 have to agree,
    // because no handler runs here to bring them into line.
    SldTolerance->setValue(5);
    SldTolerance->setTickPosition(QSlider::NoTicks);
    SldTolerance->setTracking(true);
    connect(SldTolerance, &QSlider::valueChanged, this, [this] { SldTolerance_ValueChanged(); });
    // A little wider than 100 so the bold caption is not cut.
    StaticText37 = MakeLabel(page0, "StaticText37", kSearchPanel, 712, 68, 110, 18, "Search Tolerance");
    StaticText37->setFont(SmallSystem(11, true));
    FldTolerance = MakeField(page0, "FldTolerance", kSearchPanel, 877, 98, 40, 20);
    FldTolerance->setText(QStringLiteral("0.05"));
    FldTolerance->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FldTolerance->setEnabled(false);

    RctLineBack = MakeRect(page1, "RctLineBack", kSearchPanel, 732, 201, 40, 20, Color(204, 204, 204));
    // A child of its frame, so its origin is the frame's window position, repeated here by hand.
    // The inset is 735 - 732 = 3, and 34 + 2 * 3 = 40 fills the frame's width evenly. Moving a
    // frame means changing both lines.
    RctLine = MakeRect(RctLineBack, "RctLine", QPoint(732, 201), 735, 204, 34, 14, Color(0, 0, 0));
    RctGridBack = MakeRect(page1, "RctGridBack", kSearchPanel, 732, 93, 40, 20, Color(204, 204, 204));
    RctGrid = MakeRect(RctGridBack, "RctGrid", QPoint(732, 93), 735, 96, 34, 14, Color(240, 240, 240));
    RctBackgroundBack = MakeRect(page1, "RctBackgroundBack", kSearchPanel, 732, 147, 40, 20, Color(204, 204, 204));
    RctBackground = MakeRect(RctBackgroundBack, "RctBackground", QPoint(732, 147), 735, 150, 34, 14,
                             Color(255, 255, 255));
    // Only the swatch itself takes a click, not its grey frame.
    for (ColorRectangle* swatch : {RctLine, RctGrid, RctBackground}) {
        swatch->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        // The swatches have no click signal connected; their mouse events reach the window through
        // eventFilter.
        swatch->installEventFilter(this);
    }

    Separator2 = MakeSeparator(page1, "Separator2", kSearchPanel, 707, 171, 220, 4);
    Separator1 = MakeSeparator(page1, "Separator1", kSearchPanel, 707, 117, 220, 4);
    StaticText20 = MakeLabel(page1, "StaticText20", kSearchPanel, 707, 177, 100, 20, "Line", Qt::AlignLeft, true);
    StaticText19 = MakeLabel(page1, "StaticText19", kSearchPanel, 707, 123, 100, 20, "Background", Qt::AlignLeft, true);

    UpDownArrows3 = Make<UpDownArrows>(page1, "UpDownArrows3", kSearchPanel, 886, 201, 13, 21);
    connect(UpDownArrows3, &UpDownArrows::Down, this, [this] { UpDownArrows3_Down(); });
    connect(UpDownArrows3, &UpDownArrows::Up, this, [this] { UpDownArrows3_Up(); });
    FldLineWidth = MakeField(page1, "FldLineWidth", kSearchPanel, 842, 201, 40, 20);
    FldLineWidth->setText(QStringLiteral("1"));
    FldLineWidth->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // textChanged also fires when code calls setText, not just on typing, so any handler that
    // writes this field runs FldLineWidth_TextChange too.
    connect(FldLineWidth, &QLineEdit::textChanged, this, [this] { FldLineWidth_TextChange(); });
    StaticText3 = MakeLabel(page1, "StaticText3", kSearchPanel, 828, 221, 70, 20, "Line width", Qt::AlignHCenter);

    ChkShowGrid = MakeCheck(page1, "ChkShowGrid", kSearchPanel, 707, 66, 80, 20, "Grid", false, true,
                            "Show spectrum graph grid");
    connect(ChkShowGrid, &QCheckBox::clicked, this, [this] { ChkShowGrid_Action(); });

    BvlGraph = MakeBevel(w, "BvlGraph", 772, 40, 60, 20, "Graph", "Spectral graph properties", 8);
    BvlGraph->setChecked(false);
    connect(BvlGraph, &QToolButton::clicked, this, [this] { BvlGraph_Action(); });
    BvlDeltaE = MakeBevel(w, "BvlDeltaE", 702, 40, 60, 20, "Tolerance", "Search properties", 8);
    // setChecked does not emit clicked, so BvlDeltaE_Action does not run here. The pressed button
    // and the page index set below must therefore be kept in step by hand: Tolerance with page 0.
    BvlDeltaE->setChecked(true);
    connect(BvlDeltaE, &QToolButton::clicked, this, [this] { BvlDeltaE_Action(); });
    PnlProperties->setCurrentIndex(0);
}

void WinSearch::_CreateControls1()
{
    QWidget* w = Content();
    Rectangle4 = MakeBar(w, "Rectangle4", 698, 20, 233, 20);
    Label73 = MakeTitle(Rectangle4, "Label73", 703, 75, "Properties");
    // Starts where the title bar ends, at 40, and its 210 reach down to 250, level with the bottom
    // of PnlProperties.
    Rectangle6 = MakeBar(w, "Rectangle6", 698, 40, 3, 210);

    // Keyboard order of the controls that take the focus.
    setTabOrder(LstCollection, BtnSearch);
    // Each call places its second control right after its first, so the calls must follow the
    // chain from start to end.
    setTabOrder(BtnSearch, BtnClear);
    setTabOrder(BtnClear, LstResults);
    setTabOrder(LstResults, LstReference);
    setTabOrder(LstReference, SldTolerance);
    // These two are on different pages. Tab skips hidden controls, so only those of the page in
    // front are reached.
    setTabOrder(SldTolerance, FldLineWidth);
    setTabOrder(FldLineWidth, ChkShowGrid);
}
