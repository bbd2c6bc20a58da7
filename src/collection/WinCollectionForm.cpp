// The collection window's form: its frame, the creation of its controls
// from the form's table, then the set-up of the few with a design of their
// own and the binding of the handled events to their handlers.
#include "collection/WinCollection.h"

#include "ui/MenuBar1.h"
#include "collection/CollectionForm.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>

using namespace FormControls;

// Builds the collection window from the rows of CollectionFormRows and wires it to its handlers.
// CreateControls makes the widgets step by step, with Design supplying those that need their own
// set-up, then BindControls points the members at them by name and ConnectEvents attaches the
// events; the order matters, since each stage uses what the one before made. Pages of
// PnlProperties are deferred through pages_ and wired by BindPage when they are made. BindControls
// also records the anchored geometries from which ApplyAnchors later places the controls, and
// Event_Paint draws the frames behind the graphs and the colour patch.
const QStringList& WinCollection::ColumnQuantityRows()
{
    // Built once, on the first call, and shared by the pop-ups whose table text is "@COLUMNS".
    // Some entries differ only in case, such as "X" and "x", so a search by text has to be
    // case-sensitive.
    static const QStringList rows = {
        "ID2", "ID3", "Material", "Manuf.", "Model", "Prod. Date", "Ser. Num.", "Orig.", "Creat. Date",
        "Surface", "Instr.", "Type", "Geom.", "Aper.", "Filter", "X", "Y", "Z", "x", "y",
        QString::fromUtf8("\u2211"), "L*", "a*", "b*", "C*(ab)", "h(ab)", "u*", "v*", "C*(uv)", "h(uv)",
        "s", "CIECAM02 J", "CIECAM02 C", "CIECAM02 h", "CIECAM02 a", "CIECAM02 b", "nm", "pe", "u'", "v'",
        "R", "G", "B", "SNI", "Photo.", "CCT", "V", "ISO1", "ISO2", "A:R/C", "A:G/M", "A:B/Y", "E:R/C",
        "E:G/M", "E:B/Y", "I:R/C", "I:G/M", "I:B/Y", "M:R/C", "M:G/M", "M:B/Y", "T:R/C", "T:G/M", "T:B/Y"};
    return rows;
}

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
    // The controls' own font, which the pop-ups take from here.
    Content()->setFont(SmallSystem(10));
    // Division rounded up, so a last, partly filled step is still made. With a step size of 50,
    // 101 rows would give (101 + 49) / 50 = 3 steps, and 100 rows would give 2.
    const int steps = (static_cast<int>(CollectionFormRows().size()) + kCollectionStepSize - 1) / kCollectionStepSize;
    for (int step = 0; step < steps; ++step)
        CreateStep(step);
    // The index is taken after the last step, because the binding and the connecting below look
    // the controls up in it.
    const ControlIndex controls(Content());
    BindControls(controls);
    ConnectEvents(controls);
    Content()->installEventFilter(this);
}

void WinCollection::CreateStep(int step)
{
    // Step 0 starts at row 0, step 1 at kCollectionStepSize, and so on. The count passed is the
    // full step size even for the last step, where fewer rows may remain.
    FormControls::CreateRows(Content(), CollectionFormRows(), step * kCollectionStepSize, kCollectionStepSize, Design());
}

// Gathers the three callbacks by which the shared form code asks this window about a row: whether
// it waits for a later page, what a pop-up lists, and how a control of special design is made.
// MakeOwn holds this, so the design must not be used after the window is gone.
FormControls::FormDesign WinCollection::Design()
{
    FormDesign design;
    // Rows that wait on a page of PnlProperties are held back here and made by the CreatePage call
    // given to pages_ in BindControls.
    design.Later = [](const FormRow& r) { return FormPages::Waits(CollectionFormRows(), r, "PnlProperties"); };
    design.PopupRows = [](const char* text) {
        // The view makes == compare characters; on the bare pointers it would compare addresses.
        // The two marked names get their rows from this window's lists, and other text goes to
        // PopupRowsOf.
        const std::string_view t(text);
        return t == "@COLUMNS" ? ColumnQuantityRows() : t == "@ILLUM_CUSTOM" ? IlluminantMenuRows(true) : PopupRowsOf(text);
    };
    // PopupRows is copied into the closure because design is a local that is returned. It
    // therefore has to be assigned before this line, or the copy would be empty and calling it
    // would throw.
    design.MakeOwn = [this, rows = design.PopupRows](const FormRow& r, QWidget* parent, QPoint origin) -> QWidget* {
        const int L = r.Left, T = r.Top, W = r.Width, H = r.Height;
        switch (r.Kind) {
        case FormKind::PopupMenu:
            return MakePopupInParentFont(parent, r.Name, origin, L, T, W, H, rows(r.Text), r.Value);
        case FormKind::TextField: {
            // Generic because it serves two field classes, the LineTextField and the one from
            // MakeField, and hands back the same pointer type it was given.
            const auto fill = [&r](auto* f) {
                f->setFont(FontOf(r, 10, false));
                f->setText(QString::fromUtf8(r.Text));
                // A negative alignment in the table leaves the field's own default in place.
                if (r.Alignment >= 0)
                    f->setAlignment(AlignmentOf(r.Alignment, Qt::AlignLeft));
                f->setReadOnly(r.Style & kReadOnly);
                return f;
            };
            // A record's text: a line that carries the mark of a long text as the areas do.
            if (r.Value == 1)
                return fill(Make<LineTextField>(parent, r.Name, origin, L, T, W, H));
            // The plain platform field, without the narrow fields' padding of the shared make.
            return fill(MakeField(parent, r.Name, origin, L, T, W, H));
        }
        // A non-zero Value makes a LongTextEdit, zero a LongPlainTextEdit. The two are different
        // classes, so the cast gives the conditional a common pointer type.
        case FormKind::TextArea: {
            // Areas that copy, cut and drag the mark of a long text with what it stands for.
            QAbstractScrollArea* a = r.Value ? static_cast<QAbstractScrollArea*>(Make<LongTextEdit>(parent, r.Name, origin, L, T, W, H))
                                             : Make<LongPlainTextEdit>(parent, r.Name, origin, L, T, W, H);
            a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // Set by property name because QAbstractScrollArea has no setters for these two, while
            // both Qt text editors define the properties. With tabChangesFocus, Tab moves to the
            // next control and does not insert a tab.
            a->setProperty("tabChangesFocus", true);
            a->setProperty("readOnly", bool(r.Style & kReadOnly));
            return a;
        }
        case FormKind::ComboBox: {
            // An editable pop-up whose line carries the mark of a long text as the line fields do.
            auto* p = new LineTextPopup(PopupRowsOf(r.Text), parent);
            p->setObjectName(QString::fromUtf8(r.Name));
            // The table's coordinates are turned into the parent's by taking off its origin: a
            // Left of 120 in a parent whose origin is at 100 becomes 20.
            p->setGeometry(L - origin.x(), T - origin.y(), W, H);
            // A font set explicitly no longer follows the parent's, so it is set only where the
            // inherited one differs.
            if (parent->font() != SmallSystem(10))
                p->setFont(SmallSystem(10));
            return p;
        }
        case FormKind::CustomListBoxCollection: {
            auto* list = Make<CustomListBoxCollection>(parent, r.Name, origin, L, T, W, H);
            // listModel_ is first set here, while the controls are being made, and ConnectEvents
            // relies on it afterwards. setModel also gives the view a new selection model, so
            // connections to that one have to come later.
            listModel_ = new SpecimenListModel(session_, list);
            list->setModel(listModel_);
            KeepSelectedRows(list);
            SetListDesign(list);
            list->horizontalHeader()->setSortIndicatorShown(true);
            // Section -1 means no sort column. It is set before sorting is switched on because
            // setSortingEnabled(true) sorts at once by the current indicator, which could
            // otherwise reorder the rows by a column.
            list->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
            list->setSortingEnabled(true);
            list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            list->setDragEnabled(true);
            list->setAcceptDrops(true);  // LstId_Open: the list takes dropped text
            list->setDragDropMode(QAbstractItemView::DragDrop);
            // Copy is the default because after a drag that ends as a move, Qt's view removes the
            // dragged rows itself.
            list->setDefaultDropAction(Qt::CopyAction);
            list->setDropIndicatorShown(true);
            ApplyListWidths(list, QStringLiteral("22,*,0"));
            return list;
        }
        case FormKind::ValueTable: {
            auto* t = Make<QTableWidget>(parent, r.Name, origin, L, T, W, H);
            t->setColumnCount(r.Value);
            t->setRowCount(0);
            t->horizontalHeader()->setVisible(false);
            t->verticalHeader()->setVisible(false);
            t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
            t->verticalHeader()->setDefaultSectionSize(16);
            t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            // A list of rows like the others, not a grid of cells to walk.
            SelectWholeRows(t, QAbstractItemView::ExtendedSelection);
            t->setEditTriggers(QAbstractItemView::NoEditTriggers);
            t->setShowGrid(false);
            t->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
            // The frame takes its width on both sides, so the percentages below apply to what
            // remains for the columns.
            const int inner = W - 2 * t->frameWidth();
            // The shares add up to 100. With an inner width of 300 the columns get 66, 30, 48, 30,
            // 48, 30 and 48; integer division rounds down, so the sum cannot exceed the inner
            // width and push the last column out of view, where no scroll bar would reach it.
            const int percent[7] = {22, 10, 16, 10, 16, 10, 16};
            // Bounded by both the table's column count and the seven shares; columns beyond the
            // seventh would keep Qt's default width.
            for (int col = 0; col < r.Value && col < 7; ++col)
                t->setColumnWidth(col, inner * percent[col] / 100);
            return t;
        }
        case FormKind::DropField: {
            auto* f = Make<CustomListBoxColllectionInspector>(parent, r.Name, origin, L, T, W, H);
            f->setColumnCount(1);
            f->horizontalHeader()->setVisible(false);
            f->verticalHeader()->setVisible(false);
            // The single column fills the whole width, which matters because the horizontal scroll
            // bar is off.
            f->horizontalHeader()->setStretchLastSection(true);
            f->verticalHeader()->setDefaultSectionSize(16);
            f->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            f->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            f->setSelectionMode(QAbstractItemView::SingleSelection);
            f->setEditTriggers(QAbstractItemView::NoEditTriggers);
            f->setShowGrid(false);
            f->setAcceptDrops(true);  // the field takes dropped text
            f->viewport()->setAcceptDrops(true);
            // DropOnly lets text be dropped here but starts no drag from the field.
            f->setDragDropMode(QAbstractItemView::DropOnly);
            return f;
        }
        default:
            // Null says that this window has no design of its own for the kind.
            return nullptr;
        }
    };
    return design;
}

void WinCollection::BindControls(const ControlIndex& controls)
{
// Takes the name to look up from the member's own spelling and the widget class from its declared
// type. A member and its row in the form's table must therefore keep the same name; renaming one
// alone breaks the lookup.
#define BIND(c) c = controls.Find<std::remove_pointer_t<decltype(c)>>(#c)
    BIND(Rectangle4); BIND(Label23); BIND(Rectangle2); BIND(Label21); BIND(TxtTotalSpecimens); BIND(Rectangle3);
    BIND(Label22); BIND(GrpDifferences); BIND(Label1); BIND(Label2); BIND(Label13); BIND(Label3); BIND(Label14);
    BIND(LbldEab); BIND(LbldE2000); BIND(LbldE94); BIND(LbldECMC); BIND(LblRMSE); BIND(SpectrumGraph);
    BIND(GraphChromaticity); BIND(BtnAppendAverage); BIND(ColorPatch1); BIND(Rectangle5); BIND(Rectangle8);
    BIND(FldDescription); BIND(Label16); BIND(BtnAddSpecimen); BIND(LstId); BIND(Rectangle7); BIND(BtnEdit);
    BIND(FldInfoNotes); BIND(FldAcquireNotes); BIND(FldInstrument); BIND(FldInstrSerNum); BIND(PopType);
    BIND(FldGeometry); BIND(FldAperture); BIND(FldFilter); BIND(FldLightSource); BIND(FldNMeasure); BIND(CmbBacking);
    BIND(StaticText8612); BIND(StaticText861213); BIND(StaticText86121); BIND(StaticText861211);
    BIND(StaticText8612111); BIND(StaticText86121111); BIND(StaticText861211111); BIND(StaticText8612111111);
    BIND(StaticText86121111111); BIND(StaticText861211111111); BIND(FldIdentifier1); BIND(CmbSurface);
    BIND(FldCreated); BIND(FldOriginator); BIND(FldSerialNum); BIND(FldProdDate); BIND(FldModel);
    BIND(FldManufacturer); BIND(FldMaterial); BIND(FldIdentifier3); BIND(FldIdentifier2); BIND(StaticText8611111);
    BIND(StaticText86111111); BIND(StaticText861111111); BIND(StaticText8611111111); BIND(StaticText861111111111);
    BIND(Label17); BIND(StaticText86); BIND(StaticText861); BIND(StaticText8611); BIND(StaticText86111);
    BIND(StaticText861111); BIND(StaticText86111111111); BIND(LstColorimetry); BIND(Rectangle1); BIND(Label20);
    BIND(LblViewCon); BIND(PnlProperties); BIND(PopObserver); BIND(PopLightUnits); BIND(PopMonitorUnits);
    BIND(PopViewCond); BIND(PopRGBSpace); BIND(ChkRelative); BIND(StaticText22); BIND(StaticText39);
    BIND(FldCIECAM02La); BIND(StaticText12); BIND(Separator4); BIND(StaticText23); BIND(SldLa); BIND(Separator5);
    BIND(StaticText26); BIND(StaticText29); BIND(StaticText30); BIND(StaticText28); BIND(StaticText21);
    BIND(StaticText211); BIND(FldCustomIlluminant); BIND(FldRelative); BIND(Separator8); BIND(StaticText25);
    BIND(StaticText24); BIND(Separator9); BIND(PopIlluminant); BIND(BvlTranspose); BIND(BvlList); BIND(BvlGraph);
    BIND(BvlChromaticity); BIND(Rectangle6);
#undef BIND
    // Anchor stores the geometry the control has at this moment, so this has to run while the
    // controls still stand at their design positions for a content area of 1020 by 760.
    for (const FormAnchor& a : CollectionFormAnchors())
        Anchor(controls.Find<QWidget>(a.Name), a.Left, a.Top, a.Right, a.Bottom);
    // Names count from 1 while pages count from 0: page 0 becomes PnlPropertiesPage1.
    for (int page = 0; page < PnlProperties->count(); ++page)
        PnlProperties->widget(page)->setObjectName(QStringLiteral("PnlPropertiesPage%1").arg(page + 1));
    // The controls on the other pages are bound as they are reached.
    pages_.Defer(
        PnlProperties, CollectionFormRows(),
        [this](int page) { CreatePage(Content(), CollectionFormRows(), "PnlProperties", page, Design()); },
        [this](int page) { BindPage(page); });
}

void WinCollection::ConnectEvents(const ControlIndex& controls)
{
    // The fields outside the inspector, each with its lost-focus or
    // got-focus handler; the inspector's come from its table.
    focus_.Watch(FldDescription, [this] { FldDescription_LostFocus(); });
    focus_.Watch(FldCIECAM02La, [this] { FldCIECAM02La_LostFocus(); });
    // Watch takes the lost-focus handler first and the got-focus handler second; null leaves the
    // first one out for these two fields.
    focus_.Watch(FldCustomIlluminant, nullptr, [this] { FldCustomIlluminant_GotFocus(); });
    focus_.Watch(FldRelative, nullptr, [this] { FldRelative_GotFocus(); });
    // Qt delivers the mouse and drop events of a scroll area to its viewport, so the filter has to
    // sit there to see them.
    for (QTableWidget* f : {FldCustomIlluminant, FldRelative})
        f->viewport()->installEventFilter(this);
    ConnectInspector();
    QFont narrower = ChkRelative->font();  // keeps its long caption in view
    // The stretch is a percentage of the font's normal width, so the letters are drawn 14 per cent
    // narrower at the same height.
    narrower.setStretch(86);
    ChkRelative->setFont(narrower);
    FldCreated->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    FldProdDate->setPlaceholderText(QStringLiteral("YYYY-MM-DD"));
    FldCreated_Open();
    FldProdDate_Open();

    // Cells tagged "Clipped" get their background from the window's handler.
    LstColorimetry->setItemDelegate(new CellPaintDelegate(
        LstColorimetry,
        [this](QPainter& g, int row, int column, const QRect& cell) {
            LstColorimetry_CellBackgroundPaint(g, row, column, cell);
        },
        {}));
    // A column outside ColNumSort, negative or past its end, counts as not numeric; the range test
    // must come first because operator[] does not check.
    listModel_->NumericColumn = [this](int column) {
        return column >= 0 && column < static_cast<int>(ColNumSort.size()) && ColNumSort[static_cast<std::size_t>(column)];
    };
    listModel_->SelectedRows = [this] { return SelectedRows(); };
    // True with no row or one row selected, false from two rows on.
    listModel_->RefilledAfterChange = [this] { return SelectedRows().size() <= 1; };  // as ListRefresh
    listModel_->DragReorderRows = [this] { return LstId_DragReorderRows(); };
    listModel_->DropText = [this](const QString& text) { LstId_DropObject(text); };
    // A refresh's list of selected rows is stale once the selection or the rows change.
    const auto forgetRows = [this] { refreshRows_ = nullptr; };
    // These must be connected before LstId_Change below. Qt calls the receivers of a signal in the
    // order of connection, so refreshRows_ is already cleared when that handler runs.
    connect(LstId->selectionModel(), &QItemSelectionModel::selectionChanged, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::modelReset, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsInserted, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsRemoved, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::rowsMoved, this, forgetRows);
    connect(listModel_, &QAbstractItemModel::layoutChanged, this, forgetRows);
    connect(LstId->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { LstId_Change(); });
    connect(LstId->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) { LstId_SortColumn(col); });
    connect(LstId, &QAbstractItemView::doubleClicked, this, [this] { LstId_DoubleClick(); });
    // Keys reach the list itself, while mouse events reach its viewport, so both need the filter.
    LstId->installEventFilter(this);
    LstId->viewport()->installEventFilter(this);

    ConnectHandlers(controls);
    // Connected by itself because ConnectHandlers knows buttons, pop-ups and text fields but no
    // sliders.
    connect(SldLa, &QSlider::valueChanged, this, [this] { SldLa_ValueChanged(); });
}

// Runs once for the controls made at the start and again from BindPage for a page's own controls,
// with the same table of names. A name that yields a null widget fails all four casts and connects
// nothing, so names from other pages do no harm.
void WinCollection::ConnectHandlers(const ControlIndex& controls)
{
    // Each handler on its control's own event: a button's click, a popup's new row, a field's new text.
    using Handler = void (WinCollection::*)();
    static const std::pair<const char*, Handler> handlers[] = {
        {"BtnAppendAverage", &WinCollection::BtnAppendAverage_Action}, {"BtnAddSpecimen", &WinCollection::BtnAddSpecimen_Action},
        {"BtnEdit", &WinCollection::BtnEdit_Action}, {"PopType", &WinCollection::PopType_Change},
        {"FldCreated", &WinCollection::FldCreated_TextChange}, {"FldProdDate", &WinCollection::FldProdDate_TextChange},
        {"PopObserver", &WinCollection::PopObserver_Change}, {"PopLightUnits", &WinCollection::PopLightUnits_Change},
        {"PopMonitorUnits", &WinCollection::PopMonitorUnits_Change}, {"PopViewCond", &WinCollection::PopViewCond_Change},
        {"PopRGBSpace", &WinCollection::PopRGBSpace_Change}, {"ChkRelative", &WinCollection::ChkRelative_Action},
        {"PopIlluminant", &WinCollection::PopIlluminant_Change}, {"RdoSpecimen", &WinCollection::RdoSpecimen_Action},
        {"RdoLine", &WinCollection::RdoLine_Action}, {"ChkShowGrid", &WinCollection::ChkShowGrid_Action},
        {"FldLineWidth", &WinCollection::FldLineWidth_TextChange}, {"PopEmisLightScale", &WinCollection::PopEmisLightScale_Change},
        {"ChkDataDisplay", &WinCollection::ChkDataDisplay_Action}, {"PopYAxisScaling", &WinCollection::PopYAxisScaling_Change},
        {"PopCol3", &WinCollection::PopCol3_Change}, {"PopCol4", &WinCollection::PopCol4_Change},
        {"PopCol5", &WinCollection::PopCol5_Change}, {"PopCol6", &WinCollection::PopCol6_Change},
        {"PopCol7", &WinCollection::PopCol7_Change}, {"PopCol8", &WinCollection::PopCol8_Change},
        {"PopCol9", &WinCollection::PopCol9_Change}, {"PopNCol", &WinCollection::PopNCol_Change},
        {"BtnUnsort", &WinCollection::BtnUnsort_Action}, {"BtnTranspose", &WinCollection::BtnTranspose_Action},
        {"PopChromaGraph", &WinCollection::PopChromaGraph_Change}, {"BvlTranspose", &WinCollection::BvlTranspose_Action},
        {"BvlList", &WinCollection::BvlList_Action}, {"BvlGraph", &WinCollection::BvlGraph_Action},
        {"BvlChromaticity", &WinCollection::BvlChromaticity_Action}};
    for (const auto& [name, h] : handlers) {
        QWidget* w = controls.Named(name);
        // The member pointer is copied under its own name, since a structured binding cannot be
        // captured plainly before C++20. The lambda takes no arguments, so Qt drops those of the
        // signal, such as the new index.
        const auto run = [this, h = h] { (this->*h)(); };
        // The signals differ in when they fire. clicked does not come when code calls setChecked,
        // but currentIndexChanged and textChanged also come when code sets a new row or text, so
        // those handlers run then too.
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            connect(b, &QAbstractButton::clicked, this, run);
        else if (auto* p = qobject_cast<QComboBox*>(w))
            connect(p, &QComboBox::currentIndexChanged, this, run);
        else if (auto* f = qobject_cast<QLineEdit*>(w))
            connect(f, &QLineEdit::textChanged, this, run);
        else if (auto* l = qobject_cast<LineTextField*>(w))
            connect(l, &QPlainTextEdit::textChanged, this, run);
    }
}

// Indexes just the given page, so ConnectHandlers does not connect controls elsewhere a second
// time. The page's widgets must exist by now, and calling this twice for one page would make its
// handlers run twice per event.
void WinCollection::BindPage(int page)
{
    ConnectHandlers(ControlIndex(PnlProperties->widget(page)));
    // Pages count from 0, so the arrows and colour selectors below belong to the second page.
    // Their signals are not among those ConnectHandlers covers, hence the separate connections.
    if (page != 1)
        return;
    connect(UpDownArrows3, &UpDownArrows::Down, this, [this] { UpDownArrows3_Down(); });
    connect(UpDownArrows3, &UpDownArrows::Up, this, [this] { UpDownArrows3_Up(); });
    connect(CSelBackground, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelBackground_MouseDown(x, y); });
    connect(CSelLine, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelLine_MouseDown(x, y); });
    connect(CSelGrid, &ColorSelector::MouseDown, this, [this](int x, int y) { CSelGrid_MouseDown(x, y); });
}

// Keeps the geometry at the time of the call, which ApplyAnchors treats as the one for the 1020 by
// 760 content area.
void WinCollection::Anchor(QWidget* w, bool left, bool top, bool right, bool bottom)
{
    anchors_.push_back({w, w->geometry(), left, top, right, bottom});
}

// Works from the stored geometry, not the current one, so repeated resizing does not add up errors
// and returning to 1020 by 760 restores the original places.
void WinCollection::ApplyAnchors()
{
    const int dx = Content()->width() - 1020;
    const int dy = Content()->height() - 760;
    for (const AnchorInfo& a : anchors_) {
        QRect g = a.Original;
        // At a content width of 1120, dx is 100: a control held left and right grows from 300 to
        // 400 wide, one held right only moves from 700 to 800, and any other keeps its left edge
        // and width.
        if (a.Right && a.Left)
            g.setWidth(g.width() + dx);
        else if (a.Right)
            g.moveLeft(g.left() + dx);
        // The same rule for the height: held top and bottom it grows by dy, held at the bottom
        // only it moves down by dy, otherwise it stays.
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
    // The frame stands 8 pixels outside the graph on all four sides, so a graph 400 wide gets a
    // frame 416 wide.
    const QRect spectrum(SpectrumGraph->x() - 8, SpectrumGraph->y() - 8, SpectrumGraph->width() + 16,
                         SpectrumGraph->height() + 16);
    // The chromaticity frame keeps the graph's own size, offset up and left.
    const QRect chroma(GraphChromaticity->x() - 8, GraphChromaticity->y() - 8, GraphChromaticity->width(),
                       GraphChromaticity->height());
    // Stands 20 pixels clear of the patch on all sides. It is outlined below but not filled, so
    // the window's background shows in the gap.
    const QRect patch(ColorPatch1->x() - 20, ColorPatch1->y() - 20, ColorPatch1->width() + 40,
                      ColorPatch1->height() + 40);
    g.fillRect(spectrum, Qt::white);
    g.fillRect(chroma, Qt::white);
    g.setPen(QPen(Qt::black, 3));
    // Without a brush drawRect draws just the outline and leaves the white areas filled above as
    // they are.
    g.setBrush(Qt::NoBrush);
    g.drawRect(spectrum);
    g.drawRect(chroma);
    g.drawRect(patch);
    // Both graphs are marked on each paint of the window, together with the frames just drawn
    // behind them.
    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;
}
