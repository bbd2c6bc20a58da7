// The Lighting window's form: its properties and its 31 controls in build
// order with their places, initial settings and events.
#include "lighting/WinLighting.h"

#include "graph/Graph2D.h"
#include "graph/GraphForms.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/LightingDisplay.h"
#include "ui/FormControls.h"
#include "ui/LongTextFields.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>

using namespace FormControls;

namespace {

// The three points are origins for placing children. Coordinates are written for the whole window,
// and the parent's origin is taken off them: PushButton1 at (83, 480) with kGroup (10, 10) lands
// at (73, 470) inside GroupBox3. kGroup and kRect must therefore equal the positions given to
// GroupBox3 and Rectangle1 below; changing just one of the pair shifts the children inside their
// parent.
constexpr QPoint kWinLightingFormWindow(0, 0);
constexpr QPoint kGroup(10, 10);
constexpr QPoint kRect(20, 540);

// Fixes the 50 by 20 size shared by the value labels, so callers give only the parent, the place
// and the starting text.
QLabel* Value(QWidget* parent, const char* name, QPoint origin, int left, int top, const char* text)
{
    return MakeLabel(parent, name, origin, left, top, 50, 20, text);
}

} // namespace

// The content size leaves a margin of 10 around the lowest and widest control: GraphCSF ends at
// 255 + 690 = 945 across and 520 + 190 = 710 down.
void WinLighting::Layout()
{
    setWindowTitle(QStringLiteral("Lighting"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    SetContentSize(955, 720, false);
}

// Fills the public control pointers, which are null until their line here has run. A parent has to
// be built before its children, and handlers that can fire during the build must not count on
// controls further down.
void WinLighting::CreateControls()
{
    QWidget* w = Content();

    GroupBox3 = Make<QGroupBox>(w, "GroupBox3", kWinLightingFormWindow, 10, 10, 226, 509);
    GroupBox3->setTitle(QStringLiteral("Test Light Sources"));
    GroupBox3->setFont(SmallSystem(10, true));
    PushButton1 = Make<QPushButton>(GroupBox3, "PushButton1", kGroup, 83, 480, 80, 20);
    PushButton1->setText(QStringLiteral("Clear"));
    PushButton1->setAutoDefault(false);
    connect(PushButton1, &QPushButton::clicked, this, [this] { PushButton1_Action(); });
    LstTestSrc = Make<CustomListBoxLighting>(GroupBox3, "LstTestSrc", kGroup, 18, 30, 210, 430);
    LstTestSrc->setColumnCount(1);
    LstTestSrc->horizontalHeader()->setVisible(false);
    LstTestSrc->verticalHeader()->setVisible(false);
    // The single column fills the list's width, which is why the horizontal scroll bar can stay
    // off.
    LstTestSrc->horizontalHeader()->setStretchLastSection(true);
    SelectWholeRows(LstTestSrc, QAbstractItemView::SingleSelection);
    LstTestSrc->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstTestSrc->setShowGrid(false);
    LstTestSrc->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstTestSrc->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // This stops rows from being dragged out; it does not govern what may be dropped on the list.
    LstTestSrc->setDragEnabled(false);
    LstTestSrc->setDropIndicatorShown(false);
    LstTestSrc->verticalHeader()->setDefaultSectionSize(18);
    // The signal also fires when code changes the selection, and it carries no row, so the handler
    // has to ask the list which one is selected.
    connect(LstTestSrc, &QTableWidget::itemSelectionChanged, this, [this] { LstTestSrc_Change(); });
    // Qt delivers mouse and drop events to the viewport but key and focus events to the table
    // itself. The filter sits on both, and eventFilter has to tell them apart by the watched
    // object.
    LstTestSrc->viewport()->installEventFilter(this);
    LstTestSrc->installEventFilter(this);
    // Runs with the selection signal and the filters already connected, but with the graphs, the
    // note and the value labels still null.
    LstTestSrc_Open();

    // The tick formats are set after SetGraphDesign so that they replace any the design sets.
    auto graph = [w](const char* name, int left, int top, int width, int height) {
        auto* g = Make<Graph2D>(w, name, kWinLightingFormWindow, left, top, width, height);
        SetGraphDesign(g);
        g->TickMarkLabelFormatH = "-0.0";
        g->TickMarkLabelFormatV = "-0.0";
        return g;
    };
    // Build order also decides stacking, as later siblings lie on top. GraphSource reaches down to
    // 200 while GraphCV starts at 190, and GraphCSF starts at 520 while GraphCV and GraphLCF end
    // at 530; in these strips of 10 the graph built later covers the other. This order differs
    // from that of ReportGraphs.
    GraphSource = graph("GraphSource", 255, 50, 340, 150);
    GraphCSF = graph("GraphCSF", 255, 520, 690, 190);
    GraphCV = graph("GraphCV", 255, 190, 340, 340);
    GraphLCS = graph("GraphLCS", 605, 130, 340, 130);
    GraphLHS = graph("GraphLHS", 605, 265, 340, 130);
    GraphLCF = graph("GraphLCF", 605, 400, 340, 130);

    TxtNote = Make<LongTextEdit>(w, "TxtNote", kWinLightingFormWindow, 605, 70, 308, 45);
    // Disabling keeps the user from editing the note. It would also grey the text, so the
    // palette's Disabled group is set to black on white below.
    TxtNote->setEnabled(false);
    TxtNote->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    TxtNote->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QPalette notePalette = TxtNote->palette();
    notePalette.setColor(QPalette::Disabled, QPalette::Base, Qt::white);
    notePalette.setColor(QPalette::Disabled, QPalette::Text, Qt::black);
    TxtNote->setPalette(notePalette);
    Label34 = MakeLabel(w, "Label34", kWinLightingFormWindow, 605, 55, 40, 20, "Note:", Qt::AlignLeft, true);
    // Each value starts 25 to the right of its caption, a caption width of 20 plus a gap of 5:
    // "v':" at 847, its value at 872. Move the two together.
    Lblvprime = Value(w, "Lblvprime", kWinLightingFormWindow, 872, 31, "Untitled");
    Label33 = MakeLabel(w, "Label33", kWinLightingFormWindow, 847, 31, 20, 20, "v':", Qt::AlignRight, true);
    Lbluprime = Value(w, "Lbluprime", kWinLightingFormWindow, 787, 31, "Untitled");
    Label31 = MakeLabel(w, "Label31", kWinLightingFormWindow, 762, 31, 20, 20, "u':", Qt::AlignRight, true);
    Lbly = Value(w, "Lbly", kWinLightingFormWindow, 704, 31, "Untitled");
    Label32 = MakeLabel(w, "Label32", kWinLightingFormWindow, 679, 31, 20, 20, "y:", Qt::AlignRight, true);
    Lblx = Value(w, "Lblx", kWinLightingFormWindow, 619, 31, "Untitled");
    Label30 = MakeLabel(w, "Label30", kWinLightingFormWindow, 594, 31, 20, 20, "x:", Qt::AlignRight, true);

    Rectangle1 = Make<QFrame>(w, "Rectangle1", kWinLightingFormWindow, 20, 540, 216, 150);
    Rectangle1->setFrameShape(QFrame::Box);
    Rectangle1->setLineWidth(1);
    // Without this the frame would not paint its own background and the white Window colour set
    // below would not show. WindowText colours the box line.
    Rectangle1->setAutoFillBackground(true);
    QPalette boxPalette = Rectangle1->palette();
    boxPalette.setColor(QPalette::Window, Qt::white);
    boxPalette.setColor(QPalette::WindowText, Qt::black);
    Rectangle1->setPalette(boxPalette);
    Label1 = MakeLabel(Rectangle1, "Label1", kRect, 78, 545, 100, 20, "CIE 13.3-1995", Qt::AlignHCenter, true);
    Label2 = MakeLabel(Rectangle1, "Label2", kRect, 70, 585, 40, 20, "Ra", Qt::AlignRight);
    Label3 = MakeLabel(Rectangle1, "Label3", kRect, 70, 610, 40, 20, "R1-14", Qt::AlignRight);
    Label4 = MakeLabel(Rectangle1, "Label4", kRect, 70, 635, 40, 20, "R9", Qt::AlignRight);
    Label5 = MakeLabel(Rectangle1, "Label5", kRect, 70, 660, 40, 20, "R12", Qt::AlignRight);
    LblCRIRa = Value(Rectangle1, "LblCRIRa", kRect, 120, 585, "");
    LblCRIR114 = Value(Rectangle1, "LblCRIR114", kRect, 120, 610, "");
    LblCRIR9 = Value(Rectangle1, "LblCRIR9", kRect, 120, 635, "");
    LblCRIR12 = Value(Rectangle1, "LblCRIR12", kRect, 120, 660, "");
    Label6 = MakeLabel(Rectangle1, "Label6", kRect, 78, 560, 100, 20, "(CRI)", Qt::AlignHCenter, true);

    // Built hidden with its message already in place, so that only its visibility has to change.
    LbLOOR = MakeLabel(w, "LbLOOR", kWinLightingFormWindow, 255, 20, 327, 20, kAnalysisUnavailable,
                       Qt::AlignLeft, true);
    QFont system = QApplication::font();
    system.setBold(true);
    LbLOOR->setFont(system);
    // Comes after setFont, which would otherwise overwrite a font size chosen to fit the label.
    ShrinkToFit(LbLOOR);
    LbLOOR->setStyleSheet(QStringLiteral("color: rgb(224, 0, 0);"));
    LbLOOR->setVisible(false);

    setTabOrder(PushButton1, LstTestSrc);
}
