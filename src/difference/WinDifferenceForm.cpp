// The Difference window's form: its frame and the creation of its controls
// from the form's table, each under its name, then the binding of every
// control to its member and of the handled events to their handlers.
#include "difference/WinDifference.h"

#include "ui/MenuBar1.h"
#include "collection/SpecimenListModel.h"
#include "difference/DifferenceForm.h"
#include "ui/FormControls.h"
#include "ui/SelectedRows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <stdexcept>
#include <string>

using namespace FormControls;

// Sizes and flags the window without touching its controls. Qt hides a window whose flags change,
// so this belongs before the window is first shown.
void WinDifference::Layout()
{
    setWindowTitle(QStringLiteral("Difference"));
    SetBackgroundColor(QColor(203, 203, 203));
    SetContentSize(1175, 732, true);
    // The content area, not the frame, keeps the least size.
    Content()->setMinimumSize(865, 645);
    // The upper limit is set on the window itself, while the least size above is set on the
    // content. The starting size of 1175 by 732 lies between the two.
    setMaximumSize(32000, 32000);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

// Works in three stages that cannot change places. The rows must exist before BindControls can
// look them up by name, and ConnectEvents uses the bound members and both list models.
void WinDifference::CreateControls()
{
    // Adding the step size less one rounds the division up, so a short last step still runs. With
    // a step of 40 and 250 rows, (250 + 39) / 40 gives 7 steps, the last holding 10 rows. An empty
    // table gives 0.
    const int steps = (static_cast<int>(DifferenceFormRows().size()) + kCreationStepSize - 1) / kCreationStepSize;
    for (int step = 0; step < steps; ++step)
        CreateStep(step);
    BindControls();
    ConnectEvents();
}

// With a step size of 40, step 2 starts at row 80. The count is not cut to the table's length
// here, so the last step can ask for rows past its end.
void WinDifference::CreateStep(int step) { CreateRows(step * kCreationStepSize, kCreationStepSize); }

// Describes how this form departs from the shared form builder, then lets the builder create the
// rows from first onwards. The rows become children of Content, where BindControls later finds
// them by name.
void WinDifference::CreateRows(int first, int count)
{
    FormDesign design;
    design.LabelAlignment = Qt::AlignRight;
    design.FieldAlignment = Qt::AlignRight;
    design.InsetRightLabels = true;
    // Gives this window the making of its own list kind, with its model, headings and widths. Null
    // comes back for every other kind.
    design.MakeOwn = [this](const FormRow& r, QWidget* parent, QPoint origin) -> QWidget* {
        const int L = r.Left, T = r.Top, W = r.Width, H = r.Height;
        if (r.Kind == FormKind::CustomListBoxDifference) {
            auto* list = Make<CustomListBoxDifference>(parent, r.Name, origin, L, T, W, H);
            // The row's name picks the store: LstTest gets testRows_, and another list of this
            // kind gets refRows_. Both pointers are dereferenced here, so the stores must exist
            // before the controls are created.
            auto* model = new SpecimenListModel(std::string_view(r.Name) == "LstTest" ? *testRows_ : *refRows_, list);
            // The headings come as one string parted by line breaks, and empty parts count. Two
            // headings gain one column below and make 3; text that splits into four parts stays at
            // 4, its last column being the index.
            const QStringList headings = QString::fromUtf8(r.Text).split(QLatin1Char('\n'));
            // The hidden index column closes every row.
            model->SetColumnCount(static_cast<int>(headings.size()) + (headings.size() == 2 ? 1 : 0));
            // A column past the given headings, such as the added index column, gets an empty one,
            // which also keeps the subscript within the list.
            for (int c = 0; c < model->columnCount(); ++c)
                model->SetHeading(c, c < headings.size() ? headings[c] : QString());
            // The model is set before the selection and header calls below. Setting it gives the
            // view a new selection model, and a resize mode can only be set for a header section
            // that exists.
            list->setModel(model);
            KeepSelectedRows(list);
            SetListDesign(list);
            list->horizontalHeader()->setSectionsClickable(false);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            // The closing 0 is the width of the index column. The list with four columns also has
            // a width of 50 for column 2, where the pass or fail verdict is painted.
            ApplyListWidths(list, model->columnCount() == 4 ? QStringLiteral("24,*,50,0") : QStringLiteral("24,*,0"));
            // Fixed sections cannot be dragged by the user, so the index column cannot be pulled
            // open.
            for (int c = 0; c < model->columnCount(); ++c)
                list->horizontalHeader()->setSectionResizeMode(c, QHeaderView::Fixed);
            return list;
        }
        return nullptr;
    };
    // The qualifier is needed: within the class the bare name finds the member CreateRows, which
    // takes only two arguments, and not the builder's function.
    FormControls::CreateRows(Content(), DifferenceFormRows(), first, count, design);
}

// Links the members to the created controls by name at run time. The compiler checks that a member
// exists but not that the form's table has a row of the same name, so a rename has to be made in
// both places.
void WinDifference::BindControls()
{
    const ControlIndex controls(Content());
// Each name serves three times: as the member assigned, through decltype as the control type to
// look for, and through # as the text to search. BIND(LblMean) becomes LblMean =
// controls.Find<...>("LblMean").
#define BIND(c) c = controls.Find<std::remove_pointer_t<decltype(c)>>(#c)
    BIND(GroupBox1); BIND(LblPassFail); BIND(Label9); BIND(Label10); BIND(Label11); BIND(Label12);
    BIND(LbldEab); BIND(LbldECMC); BIND(LbldE94); BIND(LbldE2000); BIND(Label13); BIND(Label14); BIND(Label15);
    BIND(Label16); BIND(PnlDensity); BIND(StaticText68); BIND(StaticText69); BIND(LbldISO1); BIND(LbldISO2);
    BIND(StaticText72); BIND(LbldEdensR); BIND(StaticText94); BIND(LbldVdensr); BIND(TxtCCTLabel);
    BIND(StaticText97); BIND(LbldAdensRt); BIND(StaticText71); BIND(LbldMdensRt); BIND(StaticText73);
    BIND(StaticText95); BIND(LbldMdensGt); BIND(LbldAdensGt); BIND(StaticText96); BIND(StaticText1);
    BIND(LbldAdensBt); BIND(LbldMdensBt); BIND(StaticText75); BIND(StaticText76); BIND(StaticText77);
    BIND(LbldEdensB); BIND(LbldIdensB); BIND(LbldTdensB); BIND(LbldTdensG); BIND(LbldIdensG); BIND(LbldEdensG);
    BIND(LbldTdensR); BIND(StaticText74); BIND(StaticText93); BIND(LbldIdensR); BIND(StaticText107);
    BIND(LbldAdensRr); BIND(LbldAdensGr); BIND(LbldAdensBr); BIND(StaticText98); BIND(StaticText104);
    BIND(StaticText84); BIND(LbldCCT); BIND(LbldPhoto); BIND(LbldVdenst); BIND(StaticText2); BIND(StaticText3);
    BIND(StaticText4); BIND(StaticText5); BIND(StaticText6); BIND(StaticText7); BIND(StaticText8);
    BIND(StaticText9); BIND(StaticText10); BIND(StaticText11); BIND(StaticText14); BIND(StaticText15);
    BIND(StaticText16); BIND(StaticText17); BIND(StaticText34); BIND(StaticText22); BIND(StaticText23);
    BIND(StaticText24); BIND(Lbldxc); BIND(Lbldyc); BIND(LbldXt); BIND(LbldYt); BIND(LbldZt); BIND(LbldJCIE);
    BIND(LbldCCIE); BIND(LbldhCIE); BIND(LbldLstar); BIND(Lbldastar); BIND(Lbldbstar); BIND(LbldCstarab);
    BIND(LbldHstarab); BIND(Lbldustar); BIND(Lbldvstar); BIND(LbldCstaruv); BIND(LbldHstaruv); BIND(Lbldsuv);
    BIND(LbldSum); BIND(StaticText25); BIND(StaticText41); BIND(StaticText42); BIND(LbldacCIE);
    BIND(LbldbcCIE); BIND(StaticText61); BIND(StaticText99); BIND(StaticText100); BIND(StaticText101);
    BIND(TxtObsIllum); BIND(Separator1); BIND(Separator2); BIND(Separator3); BIND(Separator4);
    BIND(Separator5); BIND(StaticText108); BIND(LbldEc); BIND(GroupBox3); BIND(Label17); BIND(Label18);
    BIND(Label19); BIND(LblMetric); BIND(LblMean); BIND(LblStdDev); BIND(LblMaximum); BIND(LblNRefSpecimens);
    BIND(LblNTestSpecimens); BIND(ColorPatch1); BIND(Label1); BIND(Label2); BIND(LstReference); BIND(LstTest);
    BIND(DiffGraph); BIND(BtnShowChart); BIND(Rectangle4); BIND(Label73); BIND(Rectangle6);
    BIND(BvlChromaticity); BIND(BvlGraph); BIND(BvlDeltaE); BIND(PnlProperties); BIND(Separator26);
    BIND(BtnSaveDiffSet); BIND(BtnOpenDiffSet); BIND(LblDiffSetFile); BIND(StaticText161112);
    BIND(StaticText161111111); BIND(StaticText16111111); BIND(StaticText1611111); BIND(StaticText161111);
    BIND(StaticText16111); BIND(StaticText1611); BIND(Separator33); BIND(Separator32); BIND(Separator31);
    BIND(Separator30); BIND(Separator29); BIND(Separator28); BIND(Label80); BIND(FldThreshdEc);
    BIND(FldThreshdStatMB); BIND(Label79); BIND(Label78); BIND(FldThreshdStatAB); BIND(FldThreshdStatTB);
    BIND(FldThreshdStatIB); BIND(FldThreshdStatEB); BIND(FldThreshdISO2); BIND(Label77); BIND(FldThreshdStatV);
    BIND(Label76); BIND(FldThreshdISO1); BIND(Label75); BIND(Label74); BIND(FldThreshdStatAR); BIND(Label65);
    BIND(FldThreshdStatAG); BIND(Label64); BIND(FldThreshdStatER); BIND(Label63); BIND(FldThreshdStatEG);
    BIND(Label62); BIND(Label61); BIND(FldThreshdStatIR); BIND(Label60); BIND(FldThreshdStatIG); BIND(Label59);
    BIND(Label58); BIND(FldThreshdStatMR); BIND(Label57); BIND(FldThreshdStatMG); BIND(Label56);
    BIND(FldThreshdStatTR); BIND(Label55); BIND(FldThreshdStatTG); BIND(Label54); BIND(FldThreshdCCT);
    BIND(Label52); BIND(FldThreshdlux); BIND(Label51); BIND(FldThreshdcd); BIND(Label50); BIND(Label49);
    BIND(FldThreshdacCIE); BIND(Label48); BIND(FldThreshdbcCIE); BIND(FldThreshdhCIE); BIND(Label47);
    BIND(FldThreshdJCIE); BIND(Label46); BIND(FldThreshdCCIE); BIND(Label45); BIND(FldThreshdSum);
    BIND(Label44); BIND(FldThreshdsuv); BIND(Label43); BIND(FldThreshdustar); BIND(Label42);
    BIND(FldThreshdvstar); BIND(Label41); BIND(Label40); BIND(FldThreshdCstaruv); BIND(Label39);
    BIND(FldThreshdHstaruv); BIND(FldThreshdbstar); BIND(Label38); BIND(FldThreshdLstar); BIND(Label37);
    BIND(FldThreshdastar); BIND(Label36); BIND(Label35); BIND(FldThreshdHstarab); BIND(Label34);
    BIND(FldThreshdCstarab); BIND(FldThreshdECMC); BIND(FldThreshdE2000); BIND(FldThreshdyc);
    BIND(FldThreshdxc); BIND(FldThreshdZt); BIND(FldThreshdE94); BIND(FldThreshdEab); BIND(FldThreshdYt);
    BIND(FldThreshdXt); BIND(Label28); BIND(Label27); BIND(Label26); BIND(Label4); BIND(Label5); BIND(Label6);
    BIND(Label7); BIND(Label8); BIND(Label25); BIND(Label24); BIND(Label23); BIND(Label22); BIND(Label21);
    BIND(StaticText161); BIND(PopPFMetric); BIND(Label29); BIND(Label20); BIND(FldCIECAM02La); BIND(SldLa);
    BIND(StaticText12); BIND(StaticText28); BIND(StaticText29); BIND(PopIlluminant); BIND(PopObserver);
    BIND(StaticText30); BIND(ChkShowGrid); BIND(CSelBackground); BIND(StaticText19); BIND(CSelGrid);
    BIND(CSelLine); BIND(StaticText20); BIND(UpDownArrows3); BIND(FldLineWidth); BIND(Separator10);
    BIND(PopViewCond); BIND(StaticText39); BIND(Label3); BIND(Separator11); BIND(Separator17);
    BIND(Separator16); BIND(StaticText37); BIND(Label32); BIND(Label33); BIND(StaticText50); BIND(Label31);
    BIND(StaticText47); BIND(Fld2000kL); BIND(Fld1994kL); BIND(FldCMCl); BIND(StaticText49); BIND(Label30);
    BIND(StaticText46); BIND(Fld2000kC); BIND(Fld1994kC); BIND(FldCMCc); BIND(StaticText44);
    BIND(StaticText45); BIND(Fld1994kH); BIND(Fld2000kH);
#undef BIND
    // The casts are unchecked and rely on MakeOwn having given both lists a SpecimenListModel.
    // Putting a proxy or another model on a list would make these pointers invalid.
    refModel_ = static_cast<SpecimenListModel*>(LstReference->model());
    testModel_ = static_cast<SpecimenListModel*>(LstTest->model());
}

// Runs once after binding. Direct signals go to handlers through lambdas, while focus, key and
// similar events pass through this window's event filter. Scrolling is linked one way only: the
// test list moves the reference list, which stops at its own end if it is shorter.
void WinDifference::ConnectEvents()
{
    Content()->installEventFilter(this);

    for (CustomListBoxDifference* list : {LstReference, LstTest}) {
        list->installEventFilter(this);
        // A Qt item view gets keys and focus itself, but mouse and drop events reach its viewport,
        // so the filter sits on both.
        list->viewport()->installEventFilter(this);
        // With overwrite mode on, a table view lets a drop replace the cells under it and a move
        // blank its source cells. Off, dropped rows are inserted and moved rows are taken out.
        list->setDragDropOverwriteMode(false);
    }
    // The connection belongs to the selection model of this moment. A later setModel on the list
    // would bring a new one and leave this handler unheard.
    connect(LstReference->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { LstReference_Change(); });
    connect(LstTest->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LstTest_Change(); });
    refModel_->DropText = [this](const QString& text) { LstReference_DropObject(text); };
    testModel_->DropText = [this](const QString& text) { LstTest_DropObject(text); };
    testModel_->SelectedRows = [this] { return SelectedTestRows(); };
    // Marks the coming layout change as a drag, because layoutChanged itself does not tell its
    // cause. Layout changes without the mark leave the results alone.
    testModel_->DragReorderRows = [this] {
        reordering_ = true;
        return false;
    };
    // Rows dragged within the list move in one change of its layout.
    connect(testModel_, &QAbstractItemModel::layoutChanged, this, [this] {
        if (reordering_) {
            // Cleared before the handler runs, so one drag leads to one recalculation.
            reordering_ = false;
            LstTest_RowsReordered();
        }
    });
    // The "P/F" cells get their verdict from the window.
    LstTest->setItemDelegateForColumn(
        2, new CellPaintDelegate(LstTest, {}, [this](QPainter& g, int row, int column, const QRect& cell) {
            // The verdict is painted afresh from the result arrays and is not stored in the model,
            // so changed results show only after a repaint. The handler's return value is dropped
            // here.
            LstTest_CellTextPaint(g, row, column, cell);
        }));
    // The reference rows stay level with the test rows.
    connect(LstTest->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this](int value) { LstReference->verticalScrollBar()->setValue(value); });
    LstReference_Open();
    LstTest_Open();

    connect(BtnShowChart, &QPushButton::clicked, this, [this] { BtnShowChart_Action(); });
    connect(BvlChromaticity, &QToolButton::clicked, this, [this] { BvlChromaticity_Action(); });
    connect(BvlGraph, &QToolButton::clicked, this, [this] { BvlGraph_Action(); });
    connect(BvlDeltaE, &QToolButton::clicked, this, [this] { BvlDeltaE_Action(); });
    connect(BtnSaveDiffSet, &QPushButton::clicked, this, [this] { BtnSaveDiffSet_Action(); });
    connect(BtnOpenDiffSet, &QPushButton::clicked, this, [this] { BtnOpenDiffSet_Action(); });

    // The table names its fields as text. FieldOf's result is used without a test, so each name
    // must belong to a line edit on the form.
    for (const ThresholdField& t : ThresholdFields())
        FieldOf(t.Field)->installEventFilter(this);
    for (const WeightField& w : WeightFields())
        FieldOf(w.Field)->installEventFilter(this);
    FldCIECAM02La->installEventFilter(this);

    // From here on, a combo box index, slider value or line width set by code also runs its
    // handler, as a user's change would. ChkShowGrid differs: clicked is not raised by setChecked.
    connect(PopPFMetric, &QComboBox::currentIndexChanged, this, [this] { PopPFMetric_Change(); });
    connect(SldLa, &QSlider::valueChanged, this, [this] { SldLa_ValueChanged(); });
    connect(PopIlluminant, &QComboBox::currentIndexChanged, this, [this] { PopIlluminant_Change(); });
    connect(PopObserver, &QComboBox::currentIndexChanged, this, [this] { PopObserver_Change(); });
    connect(ChkShowGrid, &QCheckBox::clicked, this, [this] { ChkShowGrid_Action(); });
    connect(CSelBackground, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelBackground_MouseDown(x, y); });
    connect(CSelGrid, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelGrid_MouseDown(x, y); });
    connect(CSelLine, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelLine_MouseDown(x, y); });
    connect(UpDownArrows3, &UpDownArrows::Down, this, [this] { UpDownArrows3_Down(); });
    connect(UpDownArrows3, &UpDownArrows::Up, this, [this] { UpDownArrows3_Up(); });
    connect(FldLineWidth, &QLineEdit::textChanged, this, [this] { FldLineWidth_TextChange(); });
    connect(PopViewCond, &QComboBox::currentIndexChanged, this, [this] { PopViewCond_Change(); });
}

// Searches the content by name at every call, so it works as soon as the controls are created,
// bound or not. BindControls uses an index instead for its long run of lookups.
QLineEdit* WinDifference::FieldOf(const char* name) const { return FindControl<QLineEdit>(Content(), name); }

void WinDifference::Event_Paint(QPainter& g)
{
    // The white frame behind the graph; the graph draws itself over it.
    g.setRenderHint(QPainter::Antialiasing, true);
    // The frame reaches 8 pixels past the graph at the left, top and right, but ends 4 above its
    // bottom. A graph at (100, 50) of 400 by 300 gives a frame at (92, 42) of 416 by 304, so its
    // lower edge at 346 lies behind the graph, which ends at 350.
    const QRect frame(DiffGraph->x() - 8, DiffGraph->y() - 8, DiffGraph->width() + 16, DiffGraph->height() + 4);
    // Filling comes before the outline because the 3-pixel pen straddles the edge; a later fill
    // would cover the inner part of the line.
    g.fillRect(frame, Qt::white);
    g.setPen(QPen(Qt::black, 3));
    g.setBrush(Qt::NoBrush);
    g.drawRect(frame);
}
