/*
 * Builds the window's form and hands out its one instance. Instance() passes a factory to the
 * file's SingleWindow holder; the constructor then runs Layout() for the frame and
 * CreateControls() for the contents, which fills the public control pointers. Each group box is
 * created before the controls inside it, and those are placed relative to an origin constant that
 * has to match the box. What the user enters stays in the controls themselves, so it lasts only as
 * long as the window.
 */
#include "lighting/WinMetamerism.h"

#include "graph/ColorPatch.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

using namespace FormControls;

namespace {

SingleWindow<WinMetamerism> gWinMetamerismInstance;

// Controls are placed in window coordinates; the group boxes' origins.
constexpr QPoint kWinMetamerismWindow(0, 0);
// Each origin repeats the position given to its box in CreateControls and is taken off the
// children's window coordinates: Listbox1 at (30, 329) lies at (10, 35) inside GroupBox4. Changing
// a box's position alone carries its children along; changing the constant alone shifts them
// within the box.
constexpr QPoint kSpecimens(20, 294);
constexpr QPoint kConditions(20, 14);
constexpr QPoint kIlluminant(20, 94);

// Makes a one-column, read-only list with single-row selection. A null heading gives a list
// without a header, as the illuminant lists need: at a height of 20 they have room for about one
// row.
QTableWidget* MakeSpecimenTable(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                       const char* heading)
{
    auto* list = Make<QTableWidget>(parent, name, origin, left, top, width, height);
    // Has to precede the heading, because setHorizontalHeaderLabels fills only columns that
    // already exist.
    list->setColumnCount(1);
    list->verticalHeader()->setVisible(false);
    list->horizontalHeader()->setStretchLastSection(true);
    // A click on a clickable header would select the column.
    list->horizontalHeader()->setSectionsClickable(false);
    list->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    if (heading)
        list->setHorizontalHeaderLabels({QString::fromUtf8(heading)});
    else
        list->horizontalHeader()->setVisible(false);
    SelectWholeRows(list, QAbstractItemView::SingleSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setShowGrid(false);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The list neither starts drags nor accepts drops.
    list->setDragEnabled(false);
    list->setAcceptDrops(false);
    list->setDropIndicatorShown(false);
    return list;
}

} // namespace

// The constructor is private, so the holder cannot create the window itself; the lambda, written
// inside a member, can. It runs only when the holder calls it.
WinMetamerism* WinMetamerism::Instance() { return gWinMetamerismInstance.Instance([] { return new WinMetamerism; }); }

WinMetamerism::WinMetamerism() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinMetamerism"));
    // Closing destroys the window and everything entered in it, so a pointer from Instance() must
    // not be kept beyond that. A window built later starts again from the settings in
    // CreateControls.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinMetamerism::Layout()
{
    setWindowTitle(QStringLiteral("Metamerism and Color Inconstancy"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    SetBackgroundColor(QColor(204, 204, 204));
    SetContentSize(800, 580, false);
}

// The boxes are built in a different order from the one on screen, where Conditions (14 to 79) is
// above Illuminant (94 to 284) and Specimens (294 to 484), with Calculate below them at 494.
void WinMetamerism::CreateControls()
{
    QWidget* w = Content();
    GroupBox4 = MakeBox(w, "GroupBox4", kWinMetamerismWindow, 20, 294, 490, 190, "Specimens", 10);
    Listbox1 = MakeSpecimenTable(GroupBox4, "Listbox1", kSpecimens, 30, 329, 200, 120, "Id");
    Label3 = MakeLabel(GroupBox4, "Label3", kSpecimens, 30, 309, 200, 20, "Reference");
    Label4 = MakeLabel(GroupBox4, "Label4", kSpecimens, 300, 309, 200, 20, "Test");
    Listbox4 = MakeSpecimenTable(GroupBox4, "Listbox4", kSpecimens, 300, 329, 200, 120, "Id");
    BtnClearObsSpec1 = MakeButton(GroupBox4, "BtnClearObsSpec1", kSpecimens, 110, 454, 69, 20, "Clear", 11);
    BtnClearObsSpec11 = MakeButton(GroupBox4, "BtnClearObsSpec11", kSpecimens, 350, 454, 69, 20, "Clear", 11);
    // Sits in the gap between the two specimen lists: Listbox1 ends at 230, the patch covers 235
    // to 295 and Listbox4 starts at 300. Widening a list would run into it.
    ColorPatch1 = Make<ColorPatch>(GroupBox4, "ColorPatch1", kSpecimens, 235, 330, 60, 60);
    // The patch starts with no colours to show.
    ColorPatch1->NumColorsToShow = 0;
    ColorPatch1->ShowIdentifiers = true;
    ColorPatch1->NeedsRedrawing = false;
    // Keeps the patch out of the Tab sequence, which is why the chain at the end passes it by.
    ColorPatch1->setFocusPolicy(Qt::NoFocus);
    ColorPatch1->setAttribute(Qt::WA_TranslucentBackground);

    GroupBox3 = MakeBox(w, "GroupBox3", kWinMetamerismWindow, 20, 14, 490, 65, "Conditions", 10);
    // A choice is known by its row, so the order matters: rows 0 to 3 are the MI entries and rows
    // 4 to 7 the CII entries.
    PopMI = MakePopup(GroupBox3, "PopMI", kConditions, 25, 50, 110, 16,
                      {"MI CIELAB 1976", "MI CIELUV 1976", "MI CIECAM02", "MI CIE 1994", "CII CIELAB 1976",
                       "CII CIELUV 1976", "CII CIECAM02", "CII CMCCON02"},
                      0);
    // Connected after the pop-up is filled, so filling it does not call the handler. The lambda
    // drops the index that the signal carries; a handler needing it would read it from PopMI.
    connect(PopMI, &QComboBox::currentIndexChanged, this, [this] { PopMI_Change(); });
    StaticText281 = MakeLabel(GroupBox3, "StaticText281", kConditions, 155, 30, 110, 18, "Observer", Qt::AlignHCenter);
    PopObserver = MakePopup(GroupBox3, "PopObserver", kConditions, 155, 50, 110, 16,
                            ObserverMenuRows(), 0,
                            "Selects the Standard Observer for colorimetric calculations");
    connect(PopObserver, &QComboBox::currentIndexChanged, this, [this] { PopObserver_Change(); });
    StaticText2811 = MakeLabel(GroupBox3, "StaticText2811", kConditions, 25, 30, 110, 18, "Type", Qt::AlignHCenter);
    StaticText2812 = MakeLabel(GroupBox3, "StaticText2812", kConditions, 280, 47, 20, 18, "kl", Qt::AlignRight);
    TextField1 = MakeField(GroupBox3, "TextField1", kConditions, 310, 46, 40, 22);
    TextField1->setText(QStringLiteral("1.0"));
    TextField1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    StaticText28121 = MakeLabel(GroupBox3, "StaticText28121", kConditions, 370, 47, 20, 18, "kc", Qt::AlignRight);
    TextField2 = MakeField(GroupBox3, "TextField2", kConditions, 400, 46, 40, 22);
    TextField2->setText(QStringLiteral("1.0"));
    TextField2->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    GroupBox1 = MakeBox(w, "GroupBox1", kWinMetamerismWindow, 20, 94, 490, 190, "Illuminant", 10);
    // The null heading hides the header, which would otherwise take up the list's small height.
    Listbox2 = MakeSpecimenTable(GroupBox1, "Listbox2", kIlluminant, 30, 129, 150, 20, nullptr);
    Listbox3 = MakeSpecimenTable(GroupBox1, "Listbox3", kIlluminant, 270, 129, 150, 20, nullptr);
    Label1 = MakeLabel(GroupBox1, "Label1", kIlluminant, 30, 109, 230, 20, "Reference");
    Label2 = MakeLabel(GroupBox1, "Label2", kIlluminant, 270, 109, 230, 20, "Test");
    PushButton1 = MakeButton(GroupBox1, "PushButton1", kIlluminant, 110, 254, 69, 20, "Reset", 10);
    PushButton2 = MakeButton(GroupBox1, "PushButton2", kIlluminant, 350, 254, 69, 20, "Reset", 10);
    BtnCalcObs1 = MakeButton(w, "BtnCalcObs1", kWinMetamerismWindow, 225, 494, 69, 20, "Calculate", 11);

    // Each call places its second control directly after its first, so the links form one chain
    // from Listbox1 to Calculate and have to run in this sequence. To insert a control, replace
    // one link with two: the earlier control to the new one, then the new one to the later.
    setTabOrder(Listbox1, Listbox4);
    setTabOrder(Listbox4, BtnClearObsSpec1);
    setTabOrder(BtnClearObsSpec1, BtnClearObsSpec11);
    setTabOrder(BtnClearObsSpec11, PopMI);
    setTabOrder(PopMI, PopObserver);
    setTabOrder(PopObserver, TextField1);
    setTabOrder(TextField1, TextField2);
    setTabOrder(TextField2, Listbox2);
    setTabOrder(Listbox2, Listbox3);
    setTabOrder(Listbox3, PushButton1);
    setTabOrder(PushButton1, PushButton2);
    setTabOrder(PushButton2, BtnCalcObs1);
}
