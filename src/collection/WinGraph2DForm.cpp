// The graph window's form: its 67 controls in creation order, with their
// places and initial contents, and the wiring of their events.
#include "collection/WinGraph2D.h"

#include "collection/CustomListBoxGraph2D.h"
#include "graph/GraphForms.h"
#include "ui/FormControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

using namespace FormControls;

namespace {

// Each placing helper is given an origin along with a control's place, so places on this form can
// all be written in the window's own coordinates. Controls that sit directly on the content use
// the zero origin.
constexpr QPoint kWinGraph2DFormWindow(0, 0);
// The same point at which Pnl2DProperties is placed, given as origin for the controls on its
// pages: Separator1 at 577, 384 lies 12 across and 64 down within its page. If the stack moves,
// this point and the page coordinates have to move with it.
constexpr QPoint kPanel(565, 320);

// The rows keep the order of the quantity table, because a popup's current index is used directly
// as the quantity: AddGraphSet passes both axis indexes on to NewGraphSetGroup. Sorting or
// filtering the rows here would make the axes plot other quantities than the ones named.
QStringList QuantityRows()
{
    QStringList rows;
    for (const AxisQuantity& q : GraphQuantities::Table())
        rows << QString::fromUtf8(q.Row);
    return rows;
}

// A field that admits `digits` typed digits ("#" one, "##" two); 0 admits anything.
QLineEdit* NumberField(QWidget* page, const char* name, int left, int top, int width, int height, const char* text,
                       int digits)
{
    // The validator judges typing, not setText, so a number that LstGraphSets_CellClick writes
    // from a group is shown even when it has more characters than may be typed.
    QLineEdit* f = MakeField(page, name, kPanel, left, top, width, height);
    f->setText(QString::fromUtf8(text));
    f->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // With digits 2 the pattern is \d{0,2}: "", "7" and "12" can be typed, "123" and "1.5" cannot.
    // The empty text passes too, so whoever reads the field has to cope with it. The field is the
    // validator's parent and deletes it.
    if (digits > 0)
        f->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), f));
    return f;
}

// Builds either list of the window; List has to offer the QTableWidget interface. Rows are added
// later, by AddGraphSet and ListSpecimensOf.
template <typename List>
List* GraphList(QWidget* w, const char* name, int left, int width, const QStringList& headings, const char* widths)
{
    auto* list = Make<List>(w, name, kWinGraph2DFormWindow, left, 20, width, 250);
    // The columns must exist before the labels are set, since Qt gives labels just to columns
    // already there.
    list->setColumnCount(static_cast<int>(headings.size()));
    list->setHorizontalHeaderLabels(headings);
    SetListDesign(list);
    SelectWholeRows(list, QAbstractItemView::SingleSelection);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // This stops rows being dragged out of the list. Drops into LstGraphSets are a separate
    // matter, switched on in LstGraphSets_Open.
    list->setDragEnabled(false);
    list->setShowGrid(true);
    // Room for the colour swatch that ListSpecimensOf sets as the icon of column 0, which is 22
    // wide in the specimens' list.
    list->setIconSize(QSize(20, 11));
    // A click on a heading would otherwise select cells of a whole column, while the handlers work
    // on one selected row.
    list->horizontalHeader()->setSectionsClickable(false);
    ApplyListWidths(list, QString::fromUtf8(widths));
    // Fixed sections cannot be dragged by the user. As the horizontal scroll bar is off, a widened
    // column could push the last one out of reach.
    for (int c = 0; c < list->columnCount(); ++c)
        list->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
    return list;
}

} // namespace

// Sets the window's title, colour and size limits, then makes the content, not the window, open at
// 960 by 560.
void WinGraph2D::Layout()
{
    setWindowTitle(QStringLiteral("Graph 2D"));
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    SetBackgroundColor(QColor(0xCC, 0xCC, 0xCC));
    SetContentSize(960, 560, true);
    // Qt opens no window below its minimum, so the opening height is the least.
    Content()->setMinimumSize(942, 560);
    Content()->setMaximumSize(32000, 32000);
    // Pending layout work is done now, because the next statement measures the window against its
    // content and would otherwise use stale sizes.
    if (layout())
        layout()->activate();
    // Window size less content size is what surrounds the content, and the wanted content size is
    // added to that. If the window is 584 high around a content of 560, the result is 584 + 560 -
    // 560 = 584; with a content of 540 it would be 604.
    resize(width() + 960 - Content()->width(), height() + 560 - Content()->height());
    if (layout())
        layout()->activate();
}

// Builds the controls, gives them their starting values and wires them last. The order of creation
// matters: Qt's default Tab order follows it, and among siblings a later one is drawn over an
// earlier one.
void WinGraph2D::CreateControls()
{
    QWidget* w = Content();
    auto arrows = [](QWidget* parent, const char* name, int left, int top) {
        return Make<UpDownArrows>(parent, name, kPanel, left, top, 13, 21);
    };
    // A swatch takes no keyboard focus, so pressing it does not by itself pull the focus out of an
    // option field being edited.
    auto selector = [](QWidget* parent, const char* name, int left, int top) {
        auto* c = Make<ColorSelector>(parent, name, kPanel, left, top, 40, 20);
        c->setFocusPolicy(Qt::NoFocus);
        return c;
    };
    // Captions under number fields are 20 wider than the field and start 10 further left, which
    // gives both the same centre: the size field at 734, 40 wide, and its caption at 724, 60 wide,
    // are both centred on 754.
    auto centred = [](QWidget* parent, const char* name, int left, int top, int width, const char* text) {
        return MakeLabel(parent, name, kPanel, left, top, width, 20, text, Qt::AlignHCenter);
    };

    StaticText2 = MakeLabel(w, "StaticText2", kWinGraph2DFormWindow, 745, 0, 100, 20, "Specimen", Qt::AlignLeft, true);
    Pnl2DProperties = Make<QStackedWidget>(w, "Pnl2DProperties", kWinGraph2DFormWindow, 565, 320, 375, 220);
    // The order of adding fixes the page numbers: 0 holds the graph's options, 1 those of the
    // selected set, 2 those of the locus. The loop takes references so that the array itself is
    // filled.
    QWidget* page[3];
    for (QWidget*& p : page) {
        p = new QWidget(Pnl2DProperties);
        Pnl2DProperties->addWidget(p);
    }

    Separator1 = MakeSeparator(page[1], "Separator1", kPanel, 577, 384, 345, 4);
    ArwMarkerSize = arrows(page[1], "ArwMarkerSize", 779, 344);
    // The starting texts are more than decoration: OptionsShown reads marker size, connecting line
    // width and arrow length and width from the fields, so the first set added takes these values
    // unless the user has changed them.
    FldMarkerSize = NumberField(page[1], "FldMarkerSize", 734, 345, 40, 18, "7", 2);
    StaticText13 = centred(page[1], "StaticText13", 724, 362, 60, "Size");
    RdoSpecimen = Make<QRadioButton>(page[1], "RdoSpecimen", kPanel, 650, 344, 74, 20);
    RdoSpecimen->setText(QStringLiteral("Specimen"));
    RdoSpecimen->setToolTip(QStringLiteral("Draw graph with specimen's color"));
    // It has no text of its own; the swatch CSelMarker, starting at 600 where this button ends,
    // stands as its label. Both radio buttons need the same parent, as Qt makes them exclude each
    // other among siblings.
    RdoMarker = Make<QRadioButton>(page[1], "RdoMarker", kPanel, 580, 344, 20, 20);
    RdoMarker->setFont(SmallSystem(11));
    RdoMarker->setToolTip(QStringLiteral("Draw graph with swatch color"));
    RdoSpecimen->setChecked(true);
    StaticText15 = MakeLabel(page[1], "StaticText15", kPanel, 570, 323, 100, 20, "Marker", Qt::AlignLeft, true);
    ArwPairLineWidth = arrows(page[1], "ArwPairLineWidth", 885, 442);
    FldPairLineWidth = NumberField(page[1], "FldPairLineWidth", 838, 441, 40, 20, "1", 1);
    StaticText4 = centred(page[1], "StaticText4", 828, 460, 60, "Line width");
    ChkPair = MakeCheck(page[1], "ChkPair", kPanel, 570, 441, 50, 20, "Pair", false, true);
    Separator2 = MakeSeparator(page[0], "Separator2", kPanel, 575, 373, 350, 4);
    Separator3 = MakeSeparator(page[0], "Separator3", kPanel, 575, 489, 350, 4);
    ChkShowGrid = MakeCheck(page[0], "ChkShowGrid", kPanel, 570, 465, 80, 20, "Grid", false, true, "Show graph grid");
    ArwLocusLineWidth = arrows(page[2], "ArwLocusLineWidth", 866, 349);
    // Zero digits means no validator, so unlike the other number fields this one lets any text be
    // typed.
    FldLocusLineWidth = NumberField(page[2], "FldLocusLineWidth", 820, 349, 40, 20, "1", 0);
    FldLocusLineWidth->setFont(SmallSystem(11));
    StaticText7 = centred(page[2], "StaticText7", 810, 369, 60, "Line Width");
    StaticText7->setFont(SmallSystem(11));
    ChkShowLocus = MakeCheck(page[2], "ChkShowLocus", kPanel, 570, 323, 120, 20, "Spectral Locus", false, false,
                             "Show spectral locus");
    ChkShowLocus->setFont(SmallSystem(11, true));
    Separator5 = MakeSeparator(page[0], "Separator5", kPanel, 575, 457, 350, 4);
    StaticText21 = MakeLabel(page[0], "StaticText21", kPanel, 570, 415, 60, 20, "Axes", Qt::AlignLeft, true);
    StaticText22 = centred(page[0], "StaticText22", 635, 415, 100, "Horizontal");
    StaticText23 = centred(page[0], "StaticText23", 755, 415, 100, "Vertical");
    // Starting rows count from 0, so 7 and 8 are the eighth and ninth entries of the quantity
    // table. A change in the table's order changes the axes the window opens with.
    PopHAxis = MakePopup(page[0], "PopHAxis", kPanel, 635, 434, 100, 20, QuantityRows(), 7);
    PopVAxis = MakePopup(page[0], "PopVAxis", kPanel, 755, 434, 100, 20, QuantityRows(), 8);
    ChkConnect = MakeCheck(page[1], "ChkConnect", kPanel, 570, 392, 80, 20, "Connect", false, true,
                           "Connect group points with a line");
    ChkJoin = MakeCheck(page[1], "ChkJoin", kPanel, 665, 392, 80, 20, "Join", false, true,
                        "Join the first and last points in the group");
    ArwConnectLineWidth = arrows(page[1], "ArwConnectLineWidth", 885, 393);
    StaticText5 = centred(page[1], "StaticText5", 828, 412, 60, "Line width");
    FldConnectLineWidth = NumberField(page[1], "FldConnectLineWidth", 838, 392, 40, 20, "1", 1);
    Separator6 = MakeSeparator(page[1], "Separator6", kPanel, 577, 433, 345, 4);
    // Starts empty with nothing chosen. RebuildPairGroups refills it with one row per graph set
    // whenever a set is added, renamed or deleted.
    PopPairGroup = MakePopup(page[1], "PopPairGroup", kPanel, 630, 441, 100, 20, {}, -1);
    StaticText14 = MakeLabel(page[1], "StaticText14", kPanel, 819, 344, 45, 20, "Outline", Qt::AlignRight);
    ChkArrowHeads = MakeCheck(page[1], "ChkArrowHeads", kPanel, 570, 489, 100, 20, "Arrowheads", false, true);
    StaticText24 = centred(page[1], "StaticText24", 676, 508, 60, "Length");
    ArwArrowLength = arrows(page[1], "ArwArrowLength", 731, 490);
    FldArrowLength = NumberField(page[1], "FldArrowLength", 686, 489, 40, 20, "6", 1);
    FldArrowWidth = NumberField(page[1], "FldArrowWidth", 762, 489, 40, 20, "6", 1);
    ArwArrowWidth = arrows(page[1], "ArwArrowWidth", 807, 490);
    StaticText25 = centred(page[1], "StaticText25", 752, 508, 60, "Width");
    StaticText18 = MakeLabel(page[0], "StaticText18", kPanel, 571, 323, 35, 20, "Title", Qt::AlignLeft, true);
    FldTitle = MakeField(page[0], "FldTitle", kPanel, 585, 342, 333, 22);
    StaticText17 = MakeLabel(page[0], "StaticText17", kPanel, 570, 497, 100, 20, "Background", Qt::AlignLeft, true);
    StaticText41 = centred(page[1], "StaticText41", 630, 460, 100, "Pair with Group");
    PopLocus = MakePopup(page[2], "PopLocus", kPanel, 595, 349, 115, 20,
                         {QStringLiteral("1931 2-degree"), QStringLiteral("1964 10-degree")}, 0);
    CSelLocus = selector(page[2], "CSelLocus", 745, 349);
    CSelGrid = selector(page[0], "CSelGrid", 671, 465);
    CSelBackground = selector(page[0], "CSelBackground", 671, 498);
    CSelMarker = selector(page[1], "CSelMarker", 600, 344);
    CSelMarkerOutline = selector(page[1], "CSelMarkerOutline", 870, 344);
    CSelConnect = selector(page[1], "CSelConnect", 764, 392);
    CSelPair = selector(page[1], "CSelPair", 764, 441);
    Label01 = MakeLabel(page[0], "Label01", kPanel, 570, 378, 60, 20, "Type", Qt::AlignLeft, true);
    PopGraphType = MakePopup(page[0], "PopGraphType", kPanel, 635, 378, 100, 20, {QStringLiteral("Linear")}, 0);
    PopPolarType = MakePopup(page[0], "PopPolarType", kPanel, 755, 378, 100, 20,
                             {QStringLiteral("C*h(ab)"), QStringLiteral("C*h(uv)"), QStringLiteral("C*h(02)")}, 0);
    PopPolarType->hide();
    PopPolarType->setEnabled(false);
    Separator7 = MakeSeparator(page[0], "Separator7", kPanel, 575, 411, 350, 4);
    StaticText1 = MakeLabel(w, "StaticText1", kWinGraph2DFormWindow, 560, 0, 54, 20, "Group", Qt::AlignLeft, true);

    ClrGraph = Make<Graph2DWindowGraph>(w, "ClrGraph", kWinGraph2DFormWindow, 20, 13, 527, 527);
    SetGraphDesign(ClrGraph);
    // The graph gets the address of the window's member, not a copy, so printing sees later
    // changes to the page setup.
    ClrGraph->Settings = &PrintSettings;

    // The handlers know columns by number: here 0 is the swatch, 1 the check box and 2 the Id1
    // text, while in LstGraphSets 0 is the check box and 1 the name. Reordering means changing
    // ListSpecimensOf, AddGraphSet and the CellAction methods too.
    LstSpecimens = GraphList<CustomListBoxGraph2D>(
        w, "LstSpecimens", 745, 195, {QStringLiteral(" "), QStringLiteral("Show"), QStringLiteral("Id1")}, "22,40,*");
    LstGraphSets = GraphList<CustomListBoxGraph2D>(w, "LstGraphSets", 560, 170,
                                                   {QStringLiteral("Show"), QStringLiteral("Name")}, "40,*");
    Rectangle6 = MakeBar(w, "Rectangle6", 560, 300, 3, 230);
    Rectangle4 = MakeBar(w, "Rectangle4", 560, 280, 380, 20);
    Label73 = MakeTitle(Rectangle4, "Label73", 565, 75, "Properties");
    BvlGraph2D = MakeBevel(w, "BvlGraph2D", 564, 300, 50, 20, "Graph", "Graph properties", 10);
    BvlGroup2D = MakeBevel(w, "BvlGroup2D", 625, 300, 50, 20, "Group", "Group properties", 10);
    BvlLocus2D = MakeBevel(w, "BvlLocus2D", 685, 300, 50, 20, "Locus", "Locus properties", 10);
    // The pressed button and the page shown are set separately and must agree, because setChecked
    // does not emit the clicked signal that BvlGraph2D_Action is wired to.
    BvlGraph2D->setChecked(true);
    Pnl2DProperties->setCurrentIndex(0);

    // Wired last, so that the starting values set above run no handler while controls are still
    // missing.
    ConnectEvents();
}

void WinGraph2D::ConnectEvents()
{
    connect(ArwMarkerSize, &UpDownArrows::Down, this, [this] { ArwMarkerSize_Down(); });
    connect(ArwMarkerSize, &UpDownArrows::Up, this, [this] { ArwMarkerSize_Up(); });
    // The toggled signal also comes when code sets a switch, as LstGraphSets_CellClick does while
    // showing a set's options; it raises Updating for that time. Choosing one radio button toggles
    // both, so both handlers run.
    connect(RdoSpecimen, &QRadioButton::toggled, this, [this] { RdoSpecimen_Action(); });
    connect(RdoMarker, &QRadioButton::toggled, this, [this] { RdoMarker_Action(); });
    connect(ArwPairLineWidth, &UpDownArrows::Down, this, [this] { ArwPairLineWidth_Down(); });
    connect(ArwPairLineWidth, &UpDownArrows::Up, this, [this] { ArwPairLineWidth_Up(); });
    connect(ChkPair, &QCheckBox::toggled, this, [this] { ChkPair_Action(); });
    connect(ChkShowGrid, &QCheckBox::toggled, this, [this] { ChkShowGrid_Action(); });
    connect(ArwLocusLineWidth, &UpDownArrows::Down, this, [this] { ArwLocusLineWidth_Down(); });
    connect(ArwLocusLineWidth, &UpDownArrows::Up, this, [this] { ArwLocusLineWidth_Up(); });
    connect(ChkShowLocus, &QCheckBox::toggled, this, [this] { ChkShowLocus_Action(); });
    connect(PopHAxis, &QComboBox::currentIndexChanged, this, [this] { PopHAxis_Change(); });
    connect(PopVAxis, &QComboBox::currentIndexChanged, this, [this] { PopVAxis_Change(); });
    connect(ChkConnect, &QCheckBox::toggled, this, [this] { ChkConnect_Action(); });
    connect(ChkJoin, &QCheckBox::toggled, this, [this] { ChkJoin_Action(); });
    connect(ArwConnectLineWidth, &UpDownArrows::Down, this, [this] { ArwConnectLineWidth_Down(); });
    connect(ArwConnectLineWidth, &UpDownArrows::Up, this, [this] { ArwConnectLineWidth_Up(); });
    // This signal too follows changes made by code. RebuildPairGroups blocks it while refilling
    // the popup, and LstGraphSets_CellClick sets the row under Updating.
    connect(PopPairGroup, &QComboBox::currentIndexChanged, this, [this] { PopPairGroup_Change(); });
    connect(ChkArrowHeads, &QCheckBox::toggled, this, [this] { ChkArrowHeads_Action(); });
    connect(ArwArrowLength, &UpDownArrows::Down, this, [this] { ArwArrowLength_Down(); });
    connect(ArwArrowLength, &UpDownArrows::Up, this, [this] { ArwArrowLength_Up(); });
    connect(ArwArrowWidth, &UpDownArrows::Down, this, [this] { ArwArrowWidth_Down(); });
    connect(ArwArrowWidth, &UpDownArrows::Up, this, [this] { ArwArrowWidth_Up(); });
    connect(PopLocus, &QComboBox::currentIndexChanged, this, [this] { PopLocus_Change(); });
    const std::pair<ColorSelector*, bool (WinGraph2D::*)(int, int)> selectors[] = {
        {CSelLocus, &WinGraph2D::CSelLocus_MouseDown},
        {CSelGrid, &WinGraph2D::CSelGrid_MouseDown},
        {CSelBackground, &WinGraph2D::CSelBackground_MouseDown},
        {CSelMarker, &WinGraph2D::CSelMarker_MouseDown},
        {CSelMarkerOutline, &WinGraph2D::CSelMarkerOutline_MouseDown},
        {CSelConnect, &WinGraph2D::CSelConnect_MouseDown},
        {CSelPair, &WinGraph2D::CSelPair_MouseDown},
    };
    // The handler is copied into each lambda, since the loop's binding is gone by the time a
    // swatch is pressed. The handlers' bool result is dropped here.
    for (const auto& [sel, handler] : selectors)
        connect(sel, &ColorSelector::MouseDown, this, [this, h = handler](int x, int y) { (this->*h)(x, y); });
    connect(PopGraphType, &QComboBox::currentIndexChanged, this, [this] { PopGraphType_Change(); });
    connect(PopPolarType, &QComboBox::currentIndexChanged, this, [this] { PopPolarType_Change(); });
    // Qt emits itemChanged for any change to an item, including one being put into the table, so
    // ListSpecimensOf blocks the list's signals while filling it. A user's tick arrives with
    // column 1.
    connect(LstSpecimens, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { LstSpecimens_CellAction(item->row(), item->column()); });
    // The press comes when the row is already selected but before the check box changes, which
    // happens on release. So the set's options are shown first and LstGraphSets_CellAction
    // follows.
    connect(LstGraphSets, &QTableWidget::cellPressed, this,
            [this](int row, int column) { LstGraphSets_CellClick(row, column); });
    // Reports both a ticked box in column 0 and a finished rename in column 1. Code that inserts
    // rows or alters item flags blocks the list's signals to keep this handler out.
    connect(LstGraphSets, &QTableWidget::itemChanged, this,
            [this](QTableWidgetItem* item) { LstGraphSets_CellAction(item->row(), item->column()); });
    // Qt delivers mouse and drop events of a scrolling view to its viewport and key events to the
    // view itself, so both are filtered.
    LstGraphSets->viewport()->installEventFilter(this);
    LstGraphSets->installEventFilter(this);
    connect(BvlGraph2D, &QToolButton::clicked, this, [this] { BvlGraph2D_Action(); });
    connect(BvlGroup2D, &QToolButton::clicked, this, [this] { BvlGroup2D_Action(); });
    connect(BvlLocus2D, &QToolButton::clicked, this, [this] { BvlLocus2D_Action(); });
    // The lost-focus handlers of the fields.
    const std::pair<QLineEdit*, void (WinGraph2D::*)()> fields[] = {
        {FldMarkerSize, &WinGraph2D::FldMarkerSize_LostFocus},
        {FldPairLineWidth, &WinGraph2D::FldPairLineWidth_LostFocus},
        {FldLocusLineWidth, &WinGraph2D::FldLocusLineWidth_LostFocus},
        {FldConnectLineWidth, &WinGraph2D::FldConnectLineWidth_LostFocus},
        {FldArrowLength, &WinGraph2D::FldArrowLength_LostFocus},
        {FldArrowWidth, &WinGraph2D::FldArrowWidth_LostFocus},
        {FldTitle, &WinGraph2D::FldTitle_LostFocus},
    };
    // Each field's handler runs as the field loses the focus, which is when typed text is taken
    // up. The watcher is a member of the window and so is destroyed before the child widgets it
    // watches.
    for (const auto& [f, handler] : fields)
        focus_.Watch(f, [this, handler = handler] { (this->*handler)(); });
    Content()->installEventFilter(this);
}
