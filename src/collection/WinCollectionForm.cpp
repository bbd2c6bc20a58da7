// The collection window's form: its frame and the creation of its controls,
// each with its place, texts, rows and settings and then its handlers.
#include "collection/WinCollection.h"

#include "app/CustomListBox.h"
#include "app/FormControls.h"
#include "app/MenuBar1.h"
#include "collection/SpecimenListModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <vector>

namespace {

// Window coordinates of the containers that controls are placed on.
constexpr QPoint kPanelOrigin(811, 308);
constexpr QPoint kGroupOrigin(465, 594);

using namespace FormControls;
using Graph2D = CollectionWidgets::Graph2D;

const QStringList& ColumnRows()
{
    static const QStringList rows = {
        "ID2", "ID3", "Material", "Manuf.", "Model", "Prod. Date", "Ser. Num.", "Orig.", "Creat. Date",
        "Surface", "Instr.", "Type", "Geom.", "Aper.", "Filter", "X", "Y", "Z", "x", "y",
        QString::fromUtf8("\u2211"), "L*", "a*", "b*", "C*(ab)", "h(ab)", "u*", "v*", "C*(uv)", "h(uv)",
        "s", "CIECAM02 J", "CIECAM02 C", "CIECAM02 h", "CIECAM02 a", "CIECAM02 b", "nm", "pe", "u'", "v'",
        "R", "G", "B", "SNI", "Photo.", "CCT", "V", "ISO1", "ISO2", "A:R/C", "A:G/M", "A:B/Y", "E:R/C",
        "E:G/M", "E:B/Y", "I:R/C", "I:G/M", "I:B/Y", "M:R/C", "M:G/M", "M:B/Y", "T:R/C", "T:G/M", "T:B/Y"};
    return rows;
}

} // namespace

void WinCollection::Layout()
{
    SetMarkedTitle(this, QStringLiteral("Untitled"));
    SetBackgroundColor(QColor(200, 200, 200));
    setMinimumSize(1020, 760);
    setMaximumSize(32000, 32000);
    SetContentSize(1020, 760, true);
    // The content area, not the frame, must stay at least 1020 by 760.
    Content()->setMinimumSize(1020, 760);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

void WinCollection::CreateControls()
{
    _CreateControls0();
    _CreateControls1();
    _CreateControls2();
    _CreateControls3();
    _CreateControls4();
    _CreateControls5();
    Content()->installEventFilter(this);
}

void WinCollection::_CreateControls0()
{
    QWidget* c = Content();
    const QPoint o(0, 0);

    Rectangle4 = MakeBar(c, "Rectangle4", 805, 267, 205, 18);
    Anchor(Rectangle4, false, true, true, false);
    Label23 = MakeTitle(Rectangle4, "Label23", 815, 75, "Properties");
    Rectangle2 = MakeBar(c, "Rectangle2", 235, 267, 220, 18);
    Anchor(Rectangle2, false, true, true, false);
    Label21 = MakeTitle(Rectangle2, "Label21", 247, 140, "Specimen Information");

    TxtTotalSpecimens = MakeLabel(c, "TxtTotalSpecimens", o, 46, 660, 155, 18, "0 Specimens", Qt::AlignHCenter);
    Anchor(TxtTotalSpecimens, true, false, false, true);

    Rectangle3 = MakeBar(c, "Rectangle3", 10, 267, 220, 18);
    Anchor(Rectangle3, true, true, true, false);
    Label22 = MakeTitle(Rectangle3, "Label22", 20, 178, "Specimens");

    GrpDifferences = Make<QGroupBox>(c, "GrpDifferences", o, 465, 594, 335, 85);
    GrpDifferences->setTitle(QStringLiteral("Differences"));
    GrpDifferences->setFont(SmallSystem(11, true));
    GrpDifferences->setVisible(false);
    Anchor(GrpDifferences, false, true, true, false);
    auto diffLabel = [this](const char* name, int left, int top, const char* text, Qt::Alignment align) {
        QLabel* l = MakeLabel(GrpDifferences, name, kGroupOrigin, left, top, 40, 20, text, align);
        l->setFont(SmallSystem(10));
        return l;
    };
    Label1 = diffLabel("Label1", 505, 611, "\u2206Eab", Qt::AlignRight);
    Label2 = diffLabel("Label2", 505, 631, "\u2206E2000", Qt::AlignRight);
    Label13 = diffLabel("Label13", 653, 611, "\u2206E94", Qt::AlignRight);
    Label3 = diffLabel("Label3", 653, 631, "\u2206ECMC", Qt::AlignRight);
    Label14 = diffLabel("Label14", 585, 654, "RMSD", Qt::AlignRight);
    LbldEab = diffLabel("LbldEab", 560, 611, "0.00", Qt::AlignLeft);
    LbldE2000 = diffLabel("LbldE2000", 560, 631, "0.00", Qt::AlignLeft);
    LbldE94 = diffLabel("LbldE94", 710, 611, "0.00", Qt::AlignLeft);
    LbldECMC = diffLabel("LbldECMC", 710, 631, "0.00", Qt::AlignLeft);
    LblRMSE = diffLabel("LblRMSE", 643, 654, "0.00", Qt::AlignLeft);

    SpectrumGraph = Make<Graph2D>(c, "SpectrumGraph", o, 233, 14, 500, 240);
    SetGraphDesign(SpectrumGraph);
    Anchor(SpectrumGraph, true, true, false, false);
    GraphChromaticity = Make<Graph2D>(c, "GraphChromaticity", o, 754, 14, 256, 256);
    SetGraphDesign(GraphChromaticity);
    Anchor(GraphChromaticity, true, true, false, false);

    BtnAppendAverage = Make<QPushButton>(c, "BtnAppendAverage", o, 555, 690, 145, 20);
    BtnAppendAverage->setText(QStringLiteral("Append Average to List"));
    BtnAppendAverage->setVisible(false);
    Anchor(BtnAppendAverage, false, true, true, false);
    connect(BtnAppendAverage, &QPushButton::clicked, this, [this] { BtnAppendAverage_Action(); });

    ColorPatch1 = Make<ColorPatch>(c, "ColorPatch1", o, 30, 26, 171, 216);
    ColorPatch1->ShowIdentifiers = true;
    ColorPatch1->NumColorsToShow = 0;
    ColorPatch1->NeedsRedrawing = false;
    ColorPatch1->setFocusPolicy(Qt::NoFocus);
    Anchor(ColorPatch1, true, true, false, false);

    Rectangle5 = MakeBar(c, "Rectangle5", 460, 285, 3, 465);
    Anchor(Rectangle5, false, true, true, false);
    Rectangle8 = MakeBar(c, "Rectangle8", 10, 285, 3, 465);
    Anchor(Rectangle8, true, true, false, false);

    FldDescription = Make<QPlainTextEdit>(c, "FldDescription", o, 16, 697, 210, 50);
    FldDescription->setToolTip(QStringLiteral("Collection description."));
    FldDescription->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FldDescription->setTabChangesFocus(true);
    FldDescription->setBackgroundVisible(false);
    Anchor(FldDescription, true, false, false, true);
    WatchFocus(FldDescription);

    Label16 = MakeLabel(c, "Label16", o, 20, 679, 100, 18, "Collection Note", Qt::AlignLeft, true);
    Anchor(Label16, true, false, false, true);

    BtnAddSpecimen = Make<QPushButton>(c, "BtnAddSpecimen", o, 204, 660, 21, 20);
    BtnAddSpecimen->setText(QStringLiteral("+"));
    BtnAddSpecimen->setToolTip(QStringLiteral("Add a specimen manually"));
    Anchor(BtnAddSpecimen, true, false, false, true);
    connect(BtnAddSpecimen, &QPushButton::clicked, this, [this] { BtnAddSpecimen_Action(); });

    LstId = Make<CustomListBoxCollection>(c, "LstId", o, 13, 288, 215, 367);
    listModel_ = new SpecimenListModel(session_, LstId);
    LstId->setModel(listModel_);
    SetListDesign(LstId);
    LstId->horizontalHeader()->setSortIndicatorShown(true);
    LstId->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    LstId->setSortingEnabled(true);
    LstId->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LstId->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    LstId->setDragEnabled(true);
    LstId->setAcceptDrops(true);  // LstId_Open: the list takes dropped text
    LstId->setDragDropMode(QAbstractItemView::DragDrop);
    LstId->setDefaultDropAction(Qt::CopyAction);
    LstId->setDropIndicatorShown(true);
    ApplyListWidths(LstId, QStringLiteral("22,*,0"));
    Anchor(LstId, true, true, true, true);
    listModel_->NumericColumn = [this](int column) {
        return column >= 0 && column < static_cast<int>(ColNumSort.size()) && ColNumSort[static_cast<std::size_t>(column)];
    };
    listModel_->SelectedRows = [this] { return SelectedRows(); };
    listModel_->DragReorderRows = [this] { return LstId_DragReorderRows(); };
    listModel_->DropText = [this](const QString& text) { LstId_DropObject(text); };
    // A refresh's list of selected rows is stale once the selection or the rows change.
    const auto forgetRows = [this] { refreshRows_ = nullptr; };
    connect(LstId->selectionModel(), &QItemSelectionModel::selectionChanged, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::modelReset, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsInserted, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsRemoved, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsMoved, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::layoutChanged, this, forgetRows);
    connect(LstId->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LstId_Change(); });
    connect(LstId->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) { LstId_SortColumn(col); });
    connect(LstId, &QAbstractItemView::doubleClicked, this, [this] { LstId_DoubleClick(); });
    LstId->installEventFilter(this);

    Rectangle7 = MakeBar(c, "Rectangle7", 235, 285, 3, 465);
    Anchor(Rectangle7, false, true, true, false);

    BtnEdit = MakeBevel(c, "BtnEdit", 318, 722, 55, 22, "Edit", "Lock/Unlock editing of Specimen Information", 10);
    BtnEdit->setFont(SmallSystem(10, true));
    BtnEdit->setFocusPolicy(Qt::TabFocus);
    Anchor(BtnEdit, false, true, true, false);
    connect(BtnEdit, &QToolButton::clicked, this, [this] { BtnEdit_Action(); });
}

void WinCollection::_CreateControls1()
{
    QWidget* c = Content();
    const QPoint o(0, 0);
    auto field = [&](const char* name, int left, int top, int width = 120) {
        QLineEdit* f = MakeField(c, name, o, left, top, width, 18);
        f->setReadOnly(true);
        Anchor(f, false, true, true, false);
        WatchFocus(f);
        return f;
    };
    auto label = [&](const char* name, int top, const char* text, int width = 80) {
        QLabel* l = MakeLabel(c, name, o, 244, top, width, 18, text, Qt::AlignRight);
        Anchor(l, false, true, true, false);
        return l;
    };
    auto combo = [&](const char* name, int top, const QStringList& rows, bool editable) {
        QComboBox* p = MakePopup(c, name, o, 331, top, 120, 18, rows, 0);
        p->setEditable(editable);
        if (editable)
            p->setCurrentIndex(0);
        p->setEnabled(false);
        Anchor(p, false, true, true, false);
        return p;
    };

    FldInfoNotes = Make<QTextEdit>(c, "FldInfoNotes", o, 306, 481, 145, 40);
    FldInfoNotes->setReadOnly(true);
    FldInfoNotes->setToolTip(QStringLiteral("Specimen note."));
    FldInfoNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FldInfoNotes->setTabChangesFocus(true);
    Anchor(FldInfoNotes, false, true, true, false);
    WatchFocus(FldInfoNotes);

    FldAcquireNotes = Make<QPlainTextEdit>(c, "FldAcquireNotes", o, 306, 678, 145, 40);
    FldAcquireNotes->setReadOnly(true);
    FldAcquireNotes->setToolTip(QStringLiteral("Specimen acquisition note."));
    FldAcquireNotes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FldAcquireNotes->setTabChangesFocus(true);
    Anchor(FldAcquireNotes, false, true, true, false);
    WatchFocus(FldAcquireNotes);

    FldInstrument = field("FldInstrument", 331, 521);
    FldInstrSerNum = field("FldInstrSerNum", 331, 538);
    PopType = combo("PopType", 556,
                    {"Emissive-Light", "Emissive-Monitor", "Observer", "Reflective", "Transmissive"}, false);
    connect(PopType, &QComboBox::currentIndexChanged, this, [this] { PopType_Change(); });
    FldGeometry = field("FldGeometry", 331, 572);
    FldAperture = field("FldAperture", 331, 589);
    FldFilter = field("FldFilter", 331, 606);
    FldLightSource = field("FldLightSource", 331, 623);
    FldNMeasure = field("FldNMeasure", 331, 640);
    CmbBacking = combo("CmbBacking", 659, {"White", "Black", "Self", "N/A"}, true);
    WatchFocus(CmbBacking);

    StaticText8612 = label("StaticText8612", 522, "Instrument:");
    StaticText861213 = label("StaticText861213", 539, "Instr. Serial:");
    StaticText86121 = label("StaticText86121", 555, "Spectrum Type:");
    StaticText861211 = label("StaticText861211", 572, "Geometry:");
    StaticText8612111 = label("StaticText8612111", 589, "Aperture:");
    StaticText86121111 = label("StaticText86121111", 606, "Filter:");
    StaticText861211111 = label("StaticText861211111", 623, "Light Source:");
    StaticText8612111111 = label("StaticText8612111111", 640, "Measurements:");
    StaticText86121111111 = label("StaticText86121111111", 658, "Backing:");
    StaticText861211111111 = label("StaticText861211111111", 676, "Meas. Note:", 58);

    FldIdentifier1 = field("FldIdentifier1", 331, 289);
    CmbSurface = combo("CmbSurface", 461, {"Matte", "Semigloss", "Gloss"}, true);
    WatchFocus(CmbSurface);
    FldCreated = field("FldCreated", 331, 442);
    FldCreated->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    connect(FldCreated, &QLineEdit::textChanged, this, [this] { FldCreated_TextChange(); });
    FldCreated_Open();
    FldOriginator = field("FldOriginator", 331, 425);
    FldSerialNum = field("FldSerialNum", 331, 408);
    // Its longer caption moves it right; it still ends where the column ends.
    FldProdDate = field("FldProdDate", 336, 388, 115);
    FldProdDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    connect(FldProdDate, &QLineEdit::textChanged, this, [this] { FldProdDate_TextChange(); });
    FldProdDate_Open();
    FldModel = field("FldModel", 331, 374);
    FldManufacturer = field("FldManufacturer", 331, 357);
    FldMaterial = field("FldMaterial", 331, 340);
}

void WinCollection::_CreateControls2()
{
    QWidget* c = Content();
    const QPoint o(0, 0);
    auto label = [&](const char* name, int top, const char* text, int width = 80) {
        QLabel* l = MakeLabel(c, name, o, 244, top, width, 18, text, Qt::AlignRight);
        Anchor(l, false, true, true, false);
        return l;
    };

    FldIdentifier3 = MakeField(c, "FldIdentifier3", o, 331, 323, 120, 18);
    FldIdentifier2 = MakeField(c, "FldIdentifier2", o, 331, 306, 120, 18);
    for (QLineEdit* f : {FldIdentifier3, FldIdentifier2}) {
        f->setReadOnly(true);
        Anchor(f, false, true, true, false);
        WatchFocus(f);
    }
    StaticText8611111 = label("StaticText8611111", 391, "Production Date:");
    StaticText86111111 = label("StaticText86111111", 408, "Serial Number:");
    StaticText861111111 = label("StaticText861111111", 425, "Originator:");
    StaticText8611111111 = label("StaticText8611111111", 442, "Creation Date:");
    StaticText861111111111 = label("StaticText861111111111", 480, "Note:", 55);
    Label17 = label("Label17", 323, "Identifier 3:");
    StaticText86 = label("StaticText86", 306, "Identifier 2:");
    StaticText861 = label("StaticText861", 289, "Identifier 1:");
    StaticText8611 = label("StaticText8611", 340, "Material:");
    StaticText86111 = label("StaticText86111", 357, "Manufacturer:");
    StaticText861111 = label("StaticText861111", 374, "Model:");
    StaticText86111111111 = label("StaticText86111111111", 459, "Surface:");

    LstColorimetry = Make<QTableWidget>(c, "LstColorimetry", o, 463, 288, 335, 285);
    LstColorimetry->setColumnCount(7);
    LstColorimetry->setRowCount(0);
    LstColorimetry->horizontalHeader()->setVisible(false);
    LstColorimetry->verticalHeader()->setVisible(false);
    LstColorimetry->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    LstColorimetry->verticalHeader()->setDefaultSectionSize(16);
    LstColorimetry->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstColorimetry->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstColorimetry->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LstColorimetry->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstColorimetry->setShowGrid(false);
    LstColorimetry->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    {
        const int inner = 335 - 2 * LstColorimetry->frameWidth();
        const int percent[7] = {22, 10, 16, 10, 16, 10, 16};
        for (int col = 0; col < 7; ++col)
            LstColorimetry->setColumnWidth(col, inner * percent[col] / 100);
    }
    // Cells tagged "Clipped" get their background from the window's handler.
    LstColorimetry->setItemDelegate(new CellPaintDelegate(
        LstColorimetry,
        [this](QPainter& g, int row, int column, const QRect& cell) {
            LstColorimetry_CellBackgroundPaint(g, row, column, cell);
        },
        {}));
    Anchor(LstColorimetry, false, true, true, false);

    Rectangle1 = MakeBar(c, "Rectangle1", 460, 267, 340, 18);
    Anchor(Rectangle1, false, true, true, false);
    Label20 = MakeTitle(Rectangle1, "Label20", 470, 75, "Colorimetry");
    LblViewCon = MakeTitle(Rectangle1, "LblViewCon", 600, 135, "2\u00B0/D65 Abs.");
    LblViewCon->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    PnlProperties = Make<QStackedWidget>(c, "PnlProperties", o, 811, 308, 195, 440);
    for (int page = 0; page < 4; ++page) {
        auto* w = new QWidget(PnlProperties);
        w->setObjectName(QStringLiteral("PnlPropertiesPage%1").arg(page + 1));
        PnlProperties->addWidget(w);
    }
    PnlProperties->setCurrentIndex(0);
    Anchor(PnlProperties, false, true, true, false);
    QWidget* p1 = PnlProperties->widget(0);
    const QPoint po = kPanelOrigin;

    PopObserver = MakePopup(p1, "PopObserver", po, 821, 352, 80, 16,
                            ObserverMenuRows(), 0,
                            "Selects the Standard Observer for colorimetric calculations");
    connect(PopObserver, &QComboBox::currentIndexChanged, this, [this] { PopObserver_Change(); });
    PopLightUnits = MakePopup(p1, "PopLightUnits", po, 821, 528, 80, 16, {"lx", "W/(m^2)"}, 0,
                              "Selects emissive-light photometric lux or radiometric mW/(m^2) display");
    connect(PopLightUnits, &QComboBox::currentIndexChanged, this, [this] { PopLightUnits_Change(); });
    PopMonitorUnits = MakePopup(p1, "PopMonitorUnits", po, 911, 528, 85, 16, {"cd/m^2", "W/(m^2 sr)"}, 0,
                                "Selects emissive-monitor photometric cd/m^2 or radiometric mW/(m^2 sr) display");
    connect(PopMonitorUnits, &QComboBox::currentIndexChanged, this, [this] { PopMonitorUnits_Change(); });
    PopViewCond = MakePopup(p1, "PopViewCond", po, 839, 635, 125, 16, {"dark", "dim", "average"}, 2,
                            "Sample surround brightness");
    connect(PopViewCond, &QComboBox::currentIndexChanged, this, [this] { PopViewCond_Change(); });
    PopRGBSpace = MakePopup(p1, "PopRGBSpace", po, 839, 684, 125, 16,
                            {"Adobe 1998", "Apple", "HDTV", "SMPTE-C", "sRGB"}, 0);
    connect(PopRGBSpace, &QComboBox::currentIndexChanged, this, [this] { PopRGBSpace_Change(); });
    ChkRelative = MakeCheck(p1, "ChkRelative", po, 816, 424, 165, 20, "Relative Spectral Reference", false, true,
                            "Selects emissive-monitor relative calculations");
    {
        QFont narrower = ChkRelative->font();  // keeps its long caption in view
        narrower.setStretch(86);
        ChkRelative->setFont(narrower);
    }
    connect(ChkRelative, &QCheckBox::clicked, this, [this] { ChkRelative_Action(); });
    StaticText22 = MakeLabel(p1, "StaticText22", po, 816, 490, 145, 18, "Light Measurement Units", Qt::AlignLeft, true);
    StaticText39 = MakeLabel(p1, "StaticText39", po, 839, 617, 125, 18, "Surround", Qt::AlignHCenter);
    FldCIECAM02La = MakeField(p1, "FldCIECAM02La", po, 961, 589, 35, 18);
    FldCIECAM02La->setText(QStringLiteral("200"));
    FldCIECAM02La->setAlignment(Qt::AlignRight);
    FldCIECAM02La->setToolTip(QStringLiteral("Adapting field luminance"));
    WatchFocus(FldCIECAM02La);
    StaticText12 = MakeLabel(p1, "StaticText12", po, 821, 572, 145, 18, "Ambient Luminance", Qt::AlignHCenter);
    Separator4 = MakeSeparator(p1, "Separator4", po, 816, 548, 185, 4);
}

void WinCollection::_CreateControls3()
{
    QWidget* p1 = PnlProperties->widget(0);
    QWidget* p2 = PnlProperties->widget(1);
    const QPoint po = kPanelOrigin;

    StaticText23 = MakeLabel(p1, "StaticText23", po, 816, 554, 125, 18, "CIECAM02", Qt::AlignLeft, true);
    SldLa = Make<QSlider>(p1, "SldLa", po, 821, 586, 126, 28);
    SldLa->setOrientation(Qt::Horizontal);
    SldLa->setRange(1, 1000);  // La 0 has no meaning in CIECAM02
    SldLa->setValue(200);
    SldLa->setSingleStep(1);
    SldLa->setPageStep(20);
    SldLa->setTracking(true);
    SldLa->setTickPosition(QSlider::NoTicks);
    SldLa->setToolTip(QStringLiteral("Adapting field luminance"));
    connect(SldLa, &QSlider::valueChanged, this, [this] { SldLa_ValueChanged(); });
    Separator5 = MakeSeparator(p1, "Separator5", po, 816, 655, 185, 4);
    StaticText26 = MakeLabel(p1, "StaticText26", po, 816, 661, 125, 18, "RGB Space", Qt::AlignLeft, true);
    StaticText29 = MakeLabel(p1, "StaticText29", po, 911, 334, 85, 18, "Illuminant", Qt::AlignHCenter);
    StaticText30 = MakeLabel(p1, "StaticText30", po, 816, 314, 125, 18, "Viewing Conditions()", Qt::AlignLeft, true);
    StaticText28 = MakeLabel(p1, "StaticText28", po, 821, 334, 80, 18, "Observer", Qt::AlignHCenter);
    StaticText21 = MakeLabel(p1, "StaticText21", po, 828, 468, 145, 18, "Reference Specimen", Qt::AlignHCenter);
    StaticText211 = MakeLabel(p1, "StaticText211", po, 828, 397, 145, 18, "Custom Light Specimen", Qt::AlignHCenter);

    auto dropField = [&](const char* name, int top) {
        auto* f = Make<CustomListBoxColllectionInspector>(p1, name, po, 828, top, 145, 18);
        f->setColumnCount(1);
        f->horizontalHeader()->setVisible(false);
        f->verticalHeader()->setVisible(false);
        f->horizontalHeader()->setStretchLastSection(true);
        f->verticalHeader()->setDefaultSectionSize(16);
        f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        f->setSelectionMode(QAbstractItemView::SingleSelection);
        f->setEditTriggers(QAbstractItemView::NoEditTriggers);
        f->setShowGrid(false);
        f->setAcceptDrops(true);  // the field takes dropped text
        f->viewport()->setAcceptDrops(true);
        f->setDragDropMode(QAbstractItemView::DropOnly);
        f->viewport()->installEventFilter(this);
        WatchFocus(f);
        return f;
    };
    FldCustomIlluminant = dropField("FldCustomIlluminant", 378);
    FldRelative = dropField("FldRelative", 449);
    Separator8 = MakeSeparator(p1, "Separator8", po, 816, 484, 185, 4);
    StaticText25 = MakeLabel(p1, "StaticText25", po, 821, 510, 80, 18, "Light", Qt::AlignHCenter);
    StaticText24 = MakeLabel(p1, "StaticText24", po, 911, 510, 85, 18, "Monitor", Qt::AlignHCenter);
    Separator9 = MakeSeparator(p1, "Separator9", po, 816, 418, 185, 4);
    PopIlluminant = MakePopup(p1, "PopIlluminant", po, 911, 352, 85, 16,
                              IlluminantMenuRows(true),
                              4, "Selects the Standard Illuminant for colorimetric calculations");
    connect(PopIlluminant, &QComboBox::currentIndexChanged, this, [this] { PopIlluminant_Change(); });

    RdoSpecimen = Make<QRadioButton>(p2, "RdoSpecimen", po, 914, 539, 80, 20);
    RdoSpecimen->setText(QStringLiteral("Specimen"));
    RdoSpecimen->setToolTip(QStringLiteral("Graph drawn with specimen's color"));
    connect(RdoSpecimen, &QRadioButton::clicked, this, [this] { RdoSpecimen_Action(); });
    RdoLine = Make<QRadioButton>(p2, "RdoLine", po, 844, 539, 20, 20);
    RdoLine->setFont(SmallSystem(11));
    RdoLine->setToolTip(QStringLiteral("Graph drawn with swatch color"));
    RdoLine->setChecked(true);
    connect(RdoLine, &QRadioButton::clicked, this, [this] { RdoLine_Action(); });
    CSelBackground = Make<ColorSelector>(p2, "CSelBackground", po, 864, 487, 40, 20);
    connect(CSelBackground, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelBackground_MouseDown(x, y); });
    CSelLine = Make<ColorSelector>(p2, "CSelLine", po, 864, 539, 40, 20);
    connect(CSelLine, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelLine_MouseDown(x, y); });
    ChkShowGrid = MakeCheck(p2, "ChkShowGrid", po, 819, 411, 80, 20, "Grid", true, true, "Show spectrum graph grid");
    connect(ChkShowGrid, &QCheckBox::clicked, this, [this] { ChkShowGrid_Action(); });
    StaticText3 = MakeLabel(p2, "StaticText3", po, 878, 583, 70, 20, "Width", Qt::AlignHCenter);
    StaticText3->setFont(SmallSystem(11));
    FldLineWidth = MakeField(p2, "FldLineWidth", po, 878, 565, 70, 18);
    FldLineWidth->setText(QStringLiteral("2"));
    FldLineWidth->setAlignment(Qt::AlignRight);
    FldLineWidth->setFont(SmallSystem(11));
    connect(FldLineWidth, &QLineEdit::textChanged, this, [this] { FldLineWidth_TextChange(); });
    UpDownArrows3 = Make<UpDownArrows>(p2, "UpDownArrows3", po, 953, 564, 13, 21);
    connect(UpDownArrows3, &UpDownArrows::Down, this, [this] { UpDownArrows3_Down(); });
    connect(UpDownArrows3, &UpDownArrows::Up, this, [this] { UpDownArrows3_Up(); });
    StaticText19 = MakeLabel(p2, "StaticText19", po, 819, 463, 100, 20, "Background", Qt::AlignLeft, true);
    Separator3 = MakeSeparator(p2, "Separator3", po, 816, 601, 190, 4);
    StaticText43 = MakeLabel(p2, "StaticText43", po, 819, 607, 130, 20, "Emissive Scaling", Qt::AlignLeft, true);
    PopEmisLightScale = MakePopup(p2, "PopEmisLightScale", po, 825, 630, 170, 18,
                                  {"Maximum of each", "Maximum of all", "560 nm"}, 0, "Scaling method");
    connect(PopEmisLightScale, &QComboBox::currentIndexChanged, this, [this] { PopEmisLightScale_Change(); });
    ChkDataDisplay = MakeCheck(p2, "ChkDataDisplay", po, 819, 384, 175, 20, "Show 1 nm data", false, true,
                               "Graph 1 nm interpolated data");
    connect(ChkDataDisplay, &QCheckBox::clicked, this, [this] { ChkDataDisplay_Action(); });
    CSelGrid = Make<ColorSelector>(p2, "CSelGrid", po, 864, 433, 40, 20);
    connect(CSelGrid, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelGrid_MouseDown(x, y); });
}

void WinCollection::_CreateControls4()
{
    QWidget* p2 = PnlProperties->widget(1);
    QWidget* p3 = PnlProperties->widget(2);
    QWidget* p4 = PnlProperties->widget(3);
    const QPoint po = kPanelOrigin;

    StaticText191 = MakeLabel(p2, "StaticText191", po, 819, 313, 100, 20, "Vertical Axis", Qt::AlignLeft, true);
    ChkAutoScaling = MakeCheck(p2, "ChkAutoScaling", po, 819, 358, 100, 20, "Auto scaling", true, false);
    ChkAutoScaling->setVisible(false);
    PopYAxisScaling = MakePopup(p2, "PopYAxisScaling", po, 824, 334, 180, 18, {"Linear", "Logarithmic"}, 0,
                                "Vertical axis scaling");
    connect(PopYAxisScaling, &QComboBox::currentIndexChanged, this, [this] { PopYAxisScaling_Change(); });
    Separator12 = MakeSeparator(p2, "Separator12", po, 816, 380, 190, 4);
    Separator6 = MakeSeparator(p2, "Separator6", po, 816, 405, 190, 4);
    Separator2 = MakeSeparator(p2, "Separator2", po, 816, 511, 190, 4);
    Separator1 = MakeSeparator(p2, "Separator1", po, 816, 457, 190, 4);
    StaticText20 = MakeLabel(p2, "StaticText20", po, 819, 517, 100, 20, "Line", Qt::AlignLeft, true);

    StaticText40 = MakeLabel(p3, "StaticText40", po, 809, 364, 140, 20, "Number of Columns to Add:", Qt::AlignRight);
    auto colPopup = [&](const char* name, int top, void (WinCollection::*handler)()) {
        QComboBox* p = MakePopup(p3, name, po, 889, top, 110, 18, ColumnRows(), 1);
        p->setVisible(false);
        connect(p, &QComboBox::currentIndexChanged, this, [this, handler] { (this->*handler)(); });
        return p;
    };
    auto colLabel = [&](const char* name, int top, const char* text) {
        QLabel* l = MakeLabel(p3, name, po, 824, top, 60, 20, text, Qt::AlignRight);
        l->setVisible(false);
        return l;
    };
    PopCol9 = colPopup("PopCol9", 541, &WinCollection::PopCol9_Change);
    TxtCol3 = colLabel("TxtCol3", 391, "Column 1:");
    TxtCol4 = colLabel("TxtCol4", 416, "Column 2:");
    TxtCol5 = colLabel("TxtCol5", 441, "Column 3:");
    TxtCol6 = colLabel("TxtCol6", 465, "Column 4:");
    TxtCol7 = colLabel("TxtCol7", 490, "Column 5:");
    TxtCol9 = colLabel("TxtCol9", 540, "Column 7:");
    BtnUnsort = Make<QPushButton>(p3, "BtnUnsort", po, 889, 317, 80, 20);
    BtnUnsort->setText(QStringLiteral("Unsort"));
    connect(BtnUnsort, &QPushButton::clicked, this, [this] { BtnUnsort_Action(); });
    Separator11 = MakeSeparator(p3, "Separator11", po, 816, 349, 190, 4);
    PopCol7 = colPopup("PopCol7", 491, &WinCollection::PopCol7_Change);
    PopCol6 = colPopup("PopCol6", 466, &WinCollection::PopCol6_Change);
    PopCol5 = colPopup("PopCol5", 442, &WinCollection::PopCol5_Change);
    PopCol4 = colPopup("PopCol4", 417, &WinCollection::PopCol4_Change);
    TxtCol8 = colLabel("TxtCol8", 515, "Column 6:");
    PopCol3 = colPopup("PopCol3", 392, &WinCollection::PopCol3_Change);
    // Seven extra columns at most: ColNumSort has room for ten list columns.
    PopNCol = MakePopup(p3, "PopNCol", po, 953, 365, 50, 18, {"0", "1", "2", "3", "4", "5", "6", "7"}, -1);
    connect(PopNCol, &QComboBox::currentIndexChanged, this, [this] { PopNCol_Change(); });
    PopCol8 = colPopup("PopCol8", 516, &WinCollection::PopCol8_Change);

    Label18 = MakeLabel(p4, "Label18", po, 831, 349, 150, 20, "Original Target Dimensions", Qt::AlignLeft, true);
    Label4 = MakeLabel(p4, "Label4", po, 841, 374, 65, 20, "Columns:", Qt::AlignRight);
    Label5 = MakeLabel(p4, "Label5", po, 841, 404, 65, 20, "Rows:", Qt::AlignRight);
    TxtCols = MakeField(p4, "TxtCols", po, 911, 374, 60, 20);
}

void WinCollection::_CreateControls5()
{
    QWidget* c = Content();
    QWidget* p2 = PnlProperties->widget(1);
    QWidget* p4 = PnlProperties->widget(3);
    const QPoint po = kPanelOrigin;

    TxtRows = MakeField(p4, "TxtRows", po, 911, 404, 60, 20);
    Label19 = MakeLabel(p4, "Label19", po, 831, 439, 165, 20, "Change Measurement Order", Qt::AlignLeft, true);
    PopTransposeOrientation = MakePopup(p4, "PopTransposeOrientation", po, 834, 468, 155, 20,
                                        {"Horizontal to Vertical", "Vertical to Horizontal"}, 0);
    Label6 = MakeLabel(p4, "Label6", po, 831, 319, 60, 20, "Transpose:", Qt::AlignLeft, true);
    PopTransposeSelect = MakePopup(p4, "PopTransposeSelect", po, 896, 319, 100, 20, {"All", "Selected"}, 0);
    BtnTranspose = Make<QPushButton>(p4, "BtnTranspose", po, 871, 514, 80, 20);
    BtnTranspose->setText(QStringLiteral("Transpose"));
    connect(BtnTranspose, &QPushButton::clicked, this, [this] { BtnTranspose_Action(); });

    Label24 = MakeLabel(p2, "Label24", po, 819, 665, 130, 20, "Chromaticity Graph", Qt::AlignLeft, true);
    Separator13 = MakeSeparator(p2, "Separator13", po, 816, 660, 190, 4);
    PopChromaGraph = MakePopup(p2, "PopChromaGraph", po, 825, 690, 170, 18,
                               {"xy", "a*b*", "u*v*", "u'v'", "ac,bc"}, 0);
    PopChromaGraph->setEnabled(false);
    connect(PopChromaGraph, &QComboBox::currentIndexChanged, this, [this] { PopChromaGraph_Change(); });
    ChkShowMean = MakeCheck(p2, "ChkShowMean", po, 918, 358, 85, 20, "Show Mean", false, false);
    ChkShowMean->setVisible(false);

    BvlTranspose = MakeBevel(c, "BvlTranspose", 956, 288, 50, 20, "Transpose", "Transpose specimens", 8);
    connect(BvlTranspose, &QToolButton::clicked, this, [this] { BvlTranspose_Action(); });
    BvlList = MakeBevel(c, "BvlList", 913, 288, 40, 20, "List", "Specimen list properties", 8);
    connect(BvlList, &QToolButton::clicked, this, [this] { BvlList_Action(); });
    BvlGraph = MakeBevel(c, "BvlGraph", 871, 288, 39, 20, "Graph", "Spectral graph properties", 8);
    connect(BvlGraph, &QToolButton::clicked, this, [this] { BvlGraph_Action(); });
    BvlChromaticity = MakeBevel(c, "BvlChromaticity", 811, 288, 57, 20, "Colorimetry", "Colorimetry properties", 8);
    BvlChromaticity->setChecked(true);
    connect(BvlChromaticity, &QToolButton::clicked, this, [this] { BvlChromaticity_Action(); });
    for (QToolButton* b : {BvlTranspose, BvlList, BvlGraph, BvlChromaticity})
        Anchor(b, false, true, true, false);

    Rectangle6 = MakeBar(c, "Rectangle6", 805, 285, 3, 465);
    Anchor(Rectangle6, false, true, true, false);
}

void WinCollection::Anchor(QWidget* w, bool left, bool top, bool right, bool bottom)
{
    anchors_.push_back({w, w->geometry(), left, top, right, bottom});
}

void WinCollection::ApplyAnchors()
{
    const int dx = Content()->width() - 1020;
    const int dy = Content()->height() - 760;
    for (const AnchorInfo& a : anchors_) {
        QRect g = a.Original;
        if (a.Right && a.Left)
            g.setWidth(g.width() + dx);
        else if (a.Right)
            g.moveLeft(g.left() + dx);
        if (a.Bottom && a.Top)
            g.setHeight(g.height() + dy);
        else if (a.Bottom)
            g.moveTop(g.top() + dy);
        a.Widget->setGeometry(g);
    }
}

void WinCollection::Event_Paint(QPainter& g)
{
    g.setRenderHint(QPainter::Antialiasing, true);
    const QRect spectrum(SpectrumGraph->x() - 8, SpectrumGraph->y() - 8, SpectrumGraph->width() + 16,
                         SpectrumGraph->height() + 16);
    // The chromaticity frame keeps the graph's own size, offset up and left.
    const QRect chroma(GraphChromaticity->x() - 8, GraphChromaticity->y() - 8, GraphChromaticity->width(),
                       GraphChromaticity->height());
    const QRect patch(ColorPatch1->x() - 20, ColorPatch1->y() - 20, ColorPatch1->width() + 40,
                      ColorPatch1->height() + 40);
    g.fillRect(spectrum, Qt::white);
    g.fillRect(chroma, Qt::white);
    g.setPen(QPen(Qt::black, 3));
    g.setBrush(Qt::NoBrush);
    g.drawRect(spectrum);
    g.drawRect(chroma);
    g.drawRect(patch);
    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;
}
