/*
 * Builds a fixed-width window for composing a monitor chart, where the rows of the patch table are
 * the chart itself: there is no second copy, so saving reads the cell texts back. Patches come
 * from the Auto tab as whole sets, from the Manual tab singly, or from an opened file, and all of
 * them enter through AddPatchToList. Changes to the naming controls meet in NamingChanged, and
 * changes to the rows end in SetChartMonModified, which keeps the title mark and the Clear All
 * button in step. The constructor must create the controls before Event_Open fills in the naming
 * state. Done and closing hand a Document of callbacks to ChartEditing.
 */
#include "charts/WinDefineChartEmisMon.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>


#include "ui/FieldLeaving.h"
#include "ui/LineEdit.h"
#include "ui/MenuBar1.h"
#include "charts/ChartFile.h"
#include "charts/ChartLayout.h"
#include "charts/MonitorChart.h"
#include "charts/WinDefineChartEditor.h"
#include "collection/EditDataEntry.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "ui/FormControls.h"
#include "ui/Pictures.h"
#include "ui/RowReorder.h"
#include "ui/SingleWindow.h"
#include "ui/QtText.h"

using namespace FormControls;

namespace {

SingleWindow<WinDefineChartEmisMon> gWinDefineChartEmisMonInstance;

QString Decimal(int64_t v) { return QString::number(v); }

// Draws the little colour picture of a row at 20 by 11, the same size the table uses for its
// icons.
QIcon Swatch(int64_t r, int64_t g, int64_t b)
{
    QPixmap picture(20, 11);
    QPainter p(&picture);
    // Clamped while still 64 bits wide, so a large number from a file cannot wrap in the cast: 300
    // paints as 255 and -5 as 0. Only the picture is limited; the cell texts keep the number
    // given.
    auto channel = [](int64_t v) { return static_cast<int>(std::clamp<int64_t>(v, 0, 255)); };
    p.fillRect(0, 0, 20, 11, QColor(channel(r), channel(g), channel(b)));
    p.setPen(Qt::black);
    // A one-pixel pen covers one pixel more than the given width and height, so 19 by 10 frames
    // the full 20 by 11 picture.
    p.drawRect(0, 0, 19, 10);
    p.end();
    return QIcon(picture);
}

QComboBox* SeparatorBox(QWidget* parent, const char* name, QPoint origin, int left, int top)
{
    auto* box = Make<QComboBox>(parent, name, origin, left, top, 60, 18);
    LineEdit::MakeEditable(box);
    // The completer belongs to the line edit, so this follows MakeEditable. Without it gone,
    // typing "s" would be completed to "space"; NoInsert below likewise keeps typed separators out
    // of the list.
    box->setCompleter(nullptr);
    box->addItems({"-", "_", "space", "none"});
    box->setInsertPolicy(QComboBox::NoInsert);
    return box;
}

QSlider* MakePageSlider(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int max,
                    int pageStep, bool tracking)
{
    auto* s = Make<QSlider>(parent, name, origin, left, top, width, 16);
    s->setOrientation(Qt::Horizontal);
    // A maximum of 17 marks the samples slider, which starts at 2; the colour sliders pass 255 and
    // start at 0. A new slider with a maximum of 17 would get the lower bound of 2 as well.
    s->setRange(max == 17 ? 2 : 0, max);
    s->setSingleStep(1);
    s->setPageStep(pageStep);
    // With tracking off, a drag reports its value only on release, so the colour sliders rename
    // the patch once per drag; the samples slider reports along the way.
    s->setTracking(tracking);
    return s;
}

// Sets the text colour together with the base, since a dark system theme would otherwise put light
// text on these pale backgrounds. The other palette roles are kept.
void SetBackground(QLineEdit* field, QColor color)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, color);
    p.setColor(QPalette::Text, Qt::black);
    field->setPalette(p);
}

} // namespace

WinDefineChartEmisMon* WinDefineChartEmisMon::Instance()
{
    // The constructor is private, so the holder gets a lambda written inside the class, which may
    // call it.
    return gWinDefineChartEmisMonInstance.Instance([] { return new WinDefineChartEmisMon; });
}

WinDefineChartEmisMon* WinDefineChartEmisMon::Existing() { return gWinDefineChartEmisMonInstance.Existing(); }

WinDefineChartEmisMon::WinDefineChartEmisMon() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinDefineChartEmisMon"));
    // A close that is accepted deletes the window, so a pointer from Instance or Existing must not
    // be kept past it.
    setAttribute(Qt::WA_DeleteOnClose);
    // Qt replaces "[*]" with the platform's modified mark, which setWindowModified turns on and
    // off; without the placeholder that call has nothing to show.
    setWindowTitle(QStringLiteral("Define Emissive-Monitor Chart[*]"));
    setWindowModality(Qt::ApplicationModal);
    setWindowFlags((windowFlags() | Qt::WindowMinimizeButtonHint) & ~Qt::WindowMaximizeButtonHint);
    SetContentSize(650, 284, true);
    setMinimumWidth(650);
    setMaximumWidth(650);
    // The minimum equals the design height of 284 that eventFilter subtracts, so the growth it
    // works out is not negative at the minimum size.
    Content()->setMinimumHeight(284);
    Content()->setMaximumHeight(32000);
    SetBackgroundColor(QColor(204, 204, 204));
    CreateControls();
    Event_Open();
}

void WinDefineChartEmisMon::CreateControls()
{
    QWidget* c = Content();
    const QPoint window(0, 0);
    auto label = [](QWidget* parent, const char* name, QPoint origin, int l, int t, int w, int h, const char* text,
                    Qt::Alignment align = Qt::AlignLeft) {
        return MakeLabel(parent, name, origin, l, t, w, h, text, align | Qt::AlignVCenter);
    };

    // "Auto Naming".
    auto* grpNaming = Make<QGroupBox>(c, "GrpNaming", window, 10, 164, 360, 110);
    grpNaming->setTitle(QStringLiteral("Auto Naming"));
    grpNaming->setFont(SmallSystem(11, true));
    const QPoint gn(10, 164);
    ChkAutoNaming = MakeCheck(grpNaming, "ChkAutoNaming", gn, 20, 184, 45, 20, "On", true, false,
                              "Turn auto naming on or off");
    // The Auto tab is in front at the start, and there auto naming is forced on; TabPanel1_Change
    // unlocks the box for the Manual tab.
    ChkAutoNaming->setEnabled(false);
    label(grpNaming, "StaticText1", gn, 18, 249, 50, 18, "Example:", Qt::AlignRight);
    TxtExampleId = label(grpNaming, "TxtExampleId", gn, 72, 249, 250, 18, "");
    ChkRGBName = MakeCheck(grpNaming, "ChkRGBName", gn, 120, 184, 100, 20, "RGB Name", false, false,
                           "Selects naming using RGB values");
    PnlNaming = Make<QStackedWidget>(grpNaming, "PnlNaming", gn, 12, 202, 330, 44);
    const QPoint pn(12, 202);
    auto* prefixPage = new QWidget;
    auto* rgbPage = new QWidget;
    // NamingChanged picks these pages by index, 0 for the prefix and 1 for the RGB names, so the
    // order of the two calls matters.
    PnlNaming->addWidget(prefixPage);
    PnlNaming->addWidget(rgbPage);
    label(prefixPage, "StaticText14", pn, 20, 204, 120, 20, "Prefix:");
    label(prefixPage, "StaticText13", pn, 150, 204, 60, 20, "Separator:");
    label(prefixPage, "StaticText12", pn, 222, 204, 40, 20, "Value:");
    label(prefixPage, "StaticText11", pn, 274, 204, 35, 20, "Digits:", Qt::AlignRight);
    FldIdRoot = MakeField(prefixPage, "FldIdRoot", pn, 20, 222, 120, 18);
    FldIdRoot->setText(QStringLiteral("Untitled"));
    CmbSeparator = SeparatorBox(prefixPage, "CmbSeparator", pn, 150, 222);
    FldIdNum = MakeField(prefixPage, "FldIdNum", pn, 222, 222, 40, 18);
    FldIdNum->setText(QStringLiteral("0"));
    PopNumDigits = MakePopup(prefixPage, "PopNumDigits", pn, 274, 222, 40, 18, {"1", "2", "3", "4", "5"}, 0);
    PopNumDigits->setFont(SmallSystem(11));
    TxtNameB = label(rgbPage, "TxtNameB", pn, 255, 222, 34, 18, "B000", Qt::AlignRight);
    CmbSeparatorGB = SeparatorBox(rgbPage, "CmbSeparatorGB", pn, 179, 222);
    TxtNameG = label(rgbPage, "TxtNameG", pn, 140, 222, 34, 18, "G000", Qt::AlignRight);
    CmbSeparatorRG = SeparatorBox(rgbPage, "CmbSeparatorRG", pn, 64, 222);
    TxtNameR = label(rgbPage, "TxtNameR", pn, 25, 222, 34, 18, "R000", Qt::AlignRight);
    label(rgbPage, "StaticText15", pn, 179, 204, 60, 20, "Separator:");
    label(rgbPage, "StaticText16", pn, 64, 204, 60, 20, "Separator:");

    // The "Auto" and "Manual" tabs.
    TabPanel1 = Make<QTabWidget>(c, "TabPanel1", window, 10, 6, 360, 150);
    auto* autoPage = new QWidget;
    auto* manualPage = new QWidget;
    // The order fixes the index: 0 is Auto and 1 is Manual, which BtnAddPatches_Action and
    // TabPanel1_Change rely on.
    TabPanel1->addTab(autoPage, QStringLiteral("Auto"));
    TabPanel1->addTab(manualPage, QStringLiteral("Manual"));
    const QPoint page(12, 30);
    FldSamples = MakeField(autoPage, "FldSamples", page, 155, 124, 50, 18);
    FldSamples->setText(QStringLiteral("2"));
    SetBackground(FldSamples, Qt::white);
    label(autoPage, "StaticText20", page, 20, 123, 130, 20, "Samples per Dimension:", Qt::AlignRight);
    label(manualPage, "StaticText23", page, 15, 34, 35, 20, "Name:", Qt::AlignRight);
    FldId = MakeField(manualPage, "FldId", page, 55, 35, 150, 18);
    FldId->setToolTip(QStringLiteral("Name for the current patch"));
    auto bevel = [&](const char* name, int left, const QPixmap* icon) {
        // This call passes no origin, so the page offset is taken off by hand: a left of 40
        // becomes 40 - 12 = 28 and the top 40 - 30 = 10.
        QToolButton* b = MakeBevel(autoPage, name, left - page.x(), 40 - page.y(), 48, 48, "", nullptr, 10);
        if (icon) {
            b->setIcon(QIcon(*icon));
            b->setIconSize(icon->size());
        }
        return b;
    };
    Bvl3DChart = bevel("Bvl3DChart", 40, chart3D_icon());
    Bvl1DChart = bevel("Bvl1DChart", 120, chart1D_icon());
    Bvl3DChart->setChecked(true);
    SldSamples = MakePageSlider(autoPage, "SldSamples", page, 220, 131, 128, 17, 2, true);
    SldSamples->setValue(2);
    SldBlu = MakePageSlider(manualPage, "SldBlu", page, 101, 129, 256, 255, 20, false);
    SldGrn = MakePageSlider(manualPage, "SldGrn", page, 101, 102, 256, 255, 20, false);
    SldRed = MakePageSlider(manualPage, "SldRed", page, 101, 77, 256, 255, 20, false);
    FldBlu = MakeField(manualPage, "FldBlu", page, 55, 122, 40, 18);
    FldGrn = MakeField(manualPage, "FldGrn", page, 55, 95, 40, 18);
    FldRed = MakeField(manualPage, "FldRed", page, 55, 70, 40, 18);
    for (QLineEdit* f : {FldRed, FldGrn, FldBlu})
        f->setText(QStringLiteral("0"));
    SetBackground(FldRed, QColor(255, 214, 214));
    SetBackground(FldGrn, QColor(215, 255, 215));
    SetBackground(FldBlu, QColor(215, 215, 255));
    label(manualPage, "StaticText10", page, 12, 121, 38, 20, "Blue:", Qt::AlignRight);
    label(manualPage, "StaticText9", page, 12, 94, 38, 20, "Green:", Qt::AlignRight);
    label(manualPage, "StaticText8", page, 12, 69, 38, 20, "Red:", Qt::AlignRight);
    TxtColor = label(autoPage, "TxtColor", page, 186, 60, 50, 20, "Color:", Qt::AlignRight);
    PopColor = MakePopup(autoPage, "PopColor", page, 240, 60, 100, 20,
                         {"White", "Red", "Green", "Blue", "Cyan", "Magenta", "Yellow"}, 0);
    // The colour choice belongs to the 1D set only, and the 3D set is the one checked at the
    // start.
    TxtColor->hide();
    PopColor->hide();
    label(autoPage, "StaticText21", page, 40, 90, 48, 20, "3D Set", Qt::AlignHCenter);
    label(autoPage, "StaticText22", page, 120, 90, 48, 20, "1D Set", Qt::AlignHCenter);

    // "Chart".
    auto* group = Make<QGroupBox>(c, "GroupBox1", window, 380, 7, 259, 267);
    group->setTitle(QStringLiteral("Chart"));
    group->setFont(SmallSystem(10, true));
    const QPoint g1(380, 7);
    BtnOpen = Make<QPushButton>(group, "BtnOpen", g1, 388, 28, 60, 20);
    BtnOpen->setText(QStringLiteral("Open"));
    LstPatch = Make<RowReorderTable>(group, "LstPatch", g1, 385, 54, 248, 180);
    LstPatch->setColumnCount(5);
    // The column numbers are used directly in AddPatchToList and ChartSave: 0 is the swatch, 1 to
    // 3 are the channels and 4 is the name. Moving a column means changing both.
    LstPatch->setHorizontalHeaderLabels({" ", "R", "G", "B", "Id"});
    LstPatch->setColumnWidth(0, 22);
    for (int col = 1; col <= 3; ++col)
        LstPatch->setColumnWidth(col, 30);
    LstPatch->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The first four columns take 22 + 3 * 30 = 112 pixels, and the name gets whatever is left.
    LstPatch->horizontalHeader()->setStretchLastSection(true);
    LstPatch->verticalHeader()->hide();
    LstPatch->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    LstPatch->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    SelectWholeRows(LstPatch, QAbstractItemView::ExtendedSelection);
    // Cells cannot be typed into, so the texts that ChartSave reads are the ones AddPatchToList
    // wrote.
    LstPatch->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstPatch->setIconSize(QSize(20, 11));
    LstPatch->setToolTip(QStringLiteral("List of all patches in the chart"));
    LstPatch->installEventFilter(this);
    BtnAddPatches = Make<QPushButton>(group, "BtnAddPatches", g1, 400, 244, 60, 20);
    BtnAddPatches->setText(QStringLiteral("+"));
    BtnAddPatches->setFont(SmallSystem(14, true));
    BtnAddPatches->setDefault(true);
    BtnAddPatches->setToolTip(QStringLiteral("Adds the patches to the chart"));
    BtnDone = Make<QPushButton>(group, "BtnDone", g1, 560, 244, 60, 20);
    BtnDone->setText(QStringLiteral("Done"));
    BtnDone->setToolTip(QStringLiteral("Click here when finished defining the chart"));
    FldChartName = MakeField(group, "FldChartName", g1, 455, 29, 180, 18);
    FldChartName->setText(QStringLiteral("Untitled"));
    FldChartName->setToolTip(QStringLiteral("Chart name"));
    BtnClearAll = Make<QPushButton>(group, "BtnClearAll", g1, 470, 244, 80, 20);
    BtnClearAll->setText(QStringLiteral("Clear All"));
    BtnClearAll->setEnabled(false);

    // Installed once the group, the list and the three buttons exist, because the resize branch of
    // eventFilter moves them without testing each pointer.
    Content()->installEventFilter(this);

    // The signals are connected after the controls have received their first values, so building
    // the form runs no handler. Event_Open then makes the first naming pass itself.
    connect(ChkAutoNaming, &QCheckBox::toggled, this, [this] { NamingChanged(); });
    connect(ChkRGBName, &QCheckBox::toggled, this, [this] { NamingChanged(); });
    connect(FldIdRoot, &QLineEdit::textChanged, this, [this] { NamingChanged(); });
    connect(FldIdNum, &QLineEdit::textChanged, this, [this] { NamingChanged(); });
    connect(PopNumDigits, &QComboBox::currentIndexChanged, this, [this] { NamingChanged(); });
    const std::pair<QComboBox*, std::string*> separators[] = {
        {CmbSeparator, &SeparatorString}, {CmbSeparatorRG, &SeparatorStringRG}, {CmbSeparatorGB, &SeparatorStringGB}};
    // Each box writes to its own string. The text goes through SeparatorFromText first, as the
    // entries include words such as "space", and the string must be stored before NamingChanged
    // reads it.
    for (const auto& [box, property] : separators)
        connect(box, &QComboBox::currentTextChanged, this, [this, p = property](const QString& text) {
            *p = ChartLayout::SeparatorFromText(text.toStdString());
            NamingChanged();
        });
    connect(TabPanel1, &QTabWidget::currentChanged, this, [this] { TabPanel1_Change(); });
    connect(Bvl3DChart, &QToolButton::clicked, this, [this] { Bvl3DChart_Action(); });
    connect(Bvl1DChart, &QToolButton::clicked, this, [this] { Bvl1DChart_Action(); });
    connect(SldSamples, &QSlider::valueChanged, this, [this] { SldSamples_ValueChanged(); });
    connect(PopColor, &QComboBox::currentIndexChanged, this, [this] { PopColor_Change(); });
    const std::tuple<QSlider*, QLineEdit*, QLabel*, const char*> channels[] = {
        {SldRed, FldRed, TxtNameR, "R"}, {SldGrn, FldGrn, TxtNameG, "G"}, {SldBlu, FldBlu, TxtNameB, "B"}};
    // The lambda copies the four pointers by name because structured bindings cannot be captured
    // directly before C++20. The controls and the lambda's connection both end with the window.
    for (const auto& [s, f, l, letter] : channels) {
        connect(s, &QSlider::valueChanged, this,
                [this, s = s, f = f, l = l, letter = letter] { ChannelSlider_ValueChanged(s, f, l, letter); });
        f->installEventFilter(this);
    }
    FldSamples->installEventFilter(this);
    connect(BtnAddPatches, &QPushButton::clicked, this, [this] { BtnAddPatches_Action(); });
    connect(BtnDone, &QPushButton::clicked, this, [this] { BtnDone_Action(); });
    connect(BtnClearAll, &QPushButton::clicked, this, [this] { BtnClearAll_Action(); });
    connect(BtnOpen, &QPushButton::clicked, this, [this] { BtnOpen_Action(); });
}

void WinDefineChartEmisMon::Event_Open()
{
    SeparatorString = "-";
    SeparatorStringGB = "-";
    SeparatorStringRG = "-";
    IdNum = 0;
    FldIdNum->setText(Decimal(IdNum));
    // Called outright, because FldIdNum already reads "0" and setting an equal text emits no
    // textChanged. The separators have to be in place before this, or the first example would be
    // joined with empty strings.
    NamingChanged();
}

void WinDefineChartEmisMon::Event_EnableMenuItems()
{
    // Save As is offered only while there are unsaved changes, so this answers from the flag and
    // not from the number of rows.
    MenuBar1::Instance().Model().SetEnabled("FileSaveAs", modified_);
}

// --- Naming ---

void WinDefineChartEmisMon::NamingChanged()
{
    // The RGB example takes the manual colour fields as they stand, without padding: 255, 0 and 10
    // with "-" on both sides give "R255-G0-B10". The three labels are refreshed first since the
    // example is joined from them.
    if (ChkRGBName->isChecked()) {
        PnlNaming->setCurrentIndex(1);
        TxtNameR->setText(QStringLiteral("R") + FldRed->text());
        TxtNameG->setText(QStringLiteral("G") + FldGrn->text());
        TxtNameB->setText(QStringLiteral("B") + FldBlu->text());
        TxtExampleId->setText(TxtNameR->text() + Q(SeparatorStringRG) + TxtNameG->text() + Q(SeparatorStringGB) +
                              TxtNameB->text());
    } else {
        PnlNaming->setCurrentIndex(0);
        // ExampleId may return nothing; the label then keeps its previous example instead of going
        // blank.
        if (const auto id = ChartLayout::ExampleId(Text(FldIdRoot), SeparatorString, Text(FldIdNum),
                                                   PopNumDigits->currentText().toStdString()))
            TxtExampleId->setText(Q(*id));
    }
    // While auto naming is on, each pass overwrites the manual name. A name typed by hand lasts
    // only with the box unchecked.
    if (ChkAutoNaming->isChecked())
        FldId->setText(TxtExampleId->text());
}

void WinDefineChartEmisMon::SetNumDigits()
{
    const int64_t n = TruncateToInt64(ValLocal(Text(FldSamples)));
    {
        // Clearing and refilling would emit currentIndexChanged and run NamingChanged on an empty
        // or half-filled list. Signals are held back for the block, and one call follows it. The
        // digit choice returns to the first row each time.
        const QSignalBlocker quiet(PopNumDigits);
        PopNumDigits->clear();
        for (const std::string& row : MonitorChart::DigitRows(n))
            PopNumDigits->addItem(Q(row));
        PopNumDigits->setCurrentIndex(0);
    }
    NamingChanged();
}

// Appends one row and leaves the modified state alone, so a caller adding many patches calls
// SetChartMonModified once after the last. The table takes ownership of the items.
void WinDefineChartEmisMon::AddPatchToList(const std::string& name, int64_t red, int64_t green, int64_t blue)
{
    const int row = LstPatch->rowCount();
    LstPatch->insertRow(row);
    auto* swatch = new QTableWidgetItem(QString());
    swatch->setIcon(Swatch(red, green, blue));
    LstPatch->setItem(row, 0, swatch);
    LstPatch->setItem(row, 1, new QTableWidgetItem(Decimal(red)));
    LstPatch->setItem(row, 2, new QTableWidgetItem(Decimal(green)));
    LstPatch->setItem(row, 3, new QTableWidgetItem(Decimal(blue)));
    LstPatch->setItem(row, 4, new QTableWidgetItem(Q(name)));
}

// --- Generation ---

void WinDefineChartEmisMon::BtnAddPatches_Action()
{
    // The Manual tab adds a single patch, with its colour taken from the sliders and its name from
    // FldId.
    if (TabPanel1->currentIndex() != 0) {
        AddPatchToList(Text(FldId), SldRed->value(), SldGrn->value(), SldBlu->value());
        // Selects the name so that typing replaces it for the next patch.
        FldId->selectAll();
        SetChartMonModified();
        return;
    }
    // Counts outside the slider's range make no set (one sample would divide
    // by zero, a large one asks for its cube of patches).
    const int64_t n = TruncateToInt64(ValLocal(Text(FldSamples)));
    const int64_t start = TruncateToInt64(ValLocal(Text(FldIdNum)));
    // Holds back repainting while the rows go in, as 17 samples make a 3D set of 17 * 17 * 17 =
    // 4913 patches. It has to be switched on again below, or the list would stay frozen.
    LstPatch->setUpdatesEnabled(false);
    // A 1D set is named by its RGB values whatever ChkRGBName says; the prefix and the running
    // number apply to 3D sets alone.
    if (Bvl1DChart->isChecked()) {
        for (const MonitorChart::Patch& p :
             MonitorChart::Set1D(n, MonitorChart::RampColorFromText(PopColor->currentText().toStdString())))
            AddPatchToList(MonitorChart::RgbName(p, SeparatorStringRG, SeparatorStringGB), p.R, p.G, p.B);
    } else {
        const std::vector<MonitorChart::Patch> set = MonitorChart::Set3D(n);
        // The number rises by one per patch: from 0, the 8 patches of a 2-sample set take 0 to 7.
        // It also counts when RGB names are used, where it has no effect. If ExampleId yields
        // nothing, the patch takes the text of the example label.
        int64_t number = start;
        for (const MonitorChart::Patch& p : set) {
            std::string name;
            if (ChkRGBName->isChecked()) {
                name = MonitorChart::RgbName(p, SeparatorStringRG, SeparatorStringGB);
            } else {
                name = ChartLayout::ExampleId(Text(FldIdRoot), SeparatorString, std::to_string(number),
                                              PopNumDigits->currentText().toStdString())
                           .value_or(TxtExampleId->text().toStdString());
            }
            AddPatchToList(name, p.R, p.G, p.B);
            ++number;
        }
    }
    LstPatch->setUpdatesEnabled(true);
    // Writes back the whole number the set started from, not the counter, so the field does not
    // move past the patches just added.
    FldIdNum->setText(Decimal(start));
    NamingChanged();
    SetChartMonModified();
}

void WinDefineChartEmisMon::TabPanel1_Change()
{
    // Returning to Auto checks the box again, and if it was off, its toggled signal runs
    // NamingChanged, which replaces a name typed on the Manual tab. Going to Manual only unlocks
    // the box and leaves it checked.
    if (TabPanel1->currentIndex() == 0) {
        ChkAutoNaming->setChecked(true);
        ChkAutoNaming->setEnabled(false);
    } else {
        ChkAutoNaming->setEnabled(true);
    }
}

void WinDefineChartEmisMon::Bvl3DChart_Action()
{
    // A click on a checked toggle button clears it, so the state is set explicitly on both
    // buttons. That keeps exactly one of the pair checked, and BtnAddPatches_Action needs to look
    // only at Bvl1DChart.
    Bvl3DChart->setChecked(true);
    Bvl1DChart->setChecked(false);
    TxtColor->hide();
    PopColor->hide();
}

void WinDefineChartEmisMon::Bvl1DChart_Action()
{
    Bvl1DChart->setChecked(true);
    Bvl3DChart->setChecked(false);
    TxtColor->show();
    PopColor->show();
}

void WinDefineChartEmisMon::FldSamples_LostFocus()
{
    // Text that is not a number is refused first, with a beep and the focus back in the field,
    // before any conversion is tried.
    if (!EditDataEntry::IsNumericText(Text(FldSamples), DecimalSeparator())) {
        FldSamples->clear();
        FldSamples->setFocus();
        platform().Beep();
        return;
    }
    const int64_t n = TruncateToInt64(ValLocal(Text(FldSamples)));
    // The test is made on the truncated value: 17.9 counts as 17 and passes, while 1.9 counts as 1
    // and is refused.
    if (n > MonitorChart::kMaxSamples || n < MonitorChart::kMinSamples) {
        platform().MsgBox("Value must be between 2 and 17, inclusive");
        FldSamples->clear();
        return;
    }
    {
        // Without the blocker the slider would call SldSamples_ValueChanged, which rewrites the
        // field and rebuilds the digits list a second time.
        const QSignalBlocker quiet(SldSamples);
        SldSamples->setValue(static_cast<int>(n));
    }
    SetNumDigits();
}

void WinDefineChartEmisMon::SldSamples_ValueChanged()
{
    // The field goes first because SetNumDigits reads the count from it, not from the slider.
    FldSamples->setText(Decimal(SldSamples->value()));
    SetNumDigits();
}

void WinDefineChartEmisMon::PopColor_Change()
{
    const uint32_t tint = MonitorChart::RampTint(MonitorChart::RampColorFromText(PopColor->currentText().toStdString()));
    // fromRgb ignores the top byte, so the tint is read as red, green and blue and the field stays
    // opaque.
    SetBackground(FldSamples, QColor::fromRgb(tint));
}

// --- Manual colour and keys ---

void WinDefineChartEmisMon::ChannelSlider_ValueChanged(QSlider* slider, QLineEdit* field, QLabel* label,
                                                       const char* letter)
{
    // The field is written first, since both the label and NamingChanged read it. The label is set
    // here as well because NamingChanged refreshes it only while RGB names are on.
    field->setText(Decimal(slider->value()));
    label->setText(QString::fromUtf8(letter) + field->text());
    NamingChanged();
}

void WinDefineChartEmisMon::ChannelField_LostFocus(QSlider* slider, QLineEdit* field, QLabel* label,
                                                   const char* letter)
{
    // Bounded before the cast so the value fits an int: an entry of 1e12 becomes 1e9, and the
    // slider's own range then brings it down to 255.
    const double v = std::clamp(ValLocal(Text(field)), -1e9, 1e9);
    {
        // Keeps ChannelSlider_ValueChanged from running in the middle of this; the label and the
        // name are refreshed once, below.
        const QSignalBlocker quiet(slider);
        slider->setValue(static_cast<int>(TruncateToInt64(v)));
    }
    label->setText(QString::fromUtf8(letter) + field->text());
    NamingChanged();
}

bool WinDefineChartEmisMon::LstPatch_KeyDown(const QString& key)
{
    // "\b" stands for both Backspace and Delete, as eventFilter passes it for either key. The key
    // counts as handled even when no row is selected.
    if (key != QStringLiteral("\b"))
        return false;
    ChartEditing::RemoveSelectedRows(LstPatch, [this] { SetChartMonModified(); });
    return true;
}

// --- Modified mark and file ---

void WinDefineChartEmisMon::SetChartMonModified()
{
    modified_ = true;
    setWindowModified(true);
    // Every change of the rows passes here: Clear All is offered while there are rows.
    BtnClearAll->setEnabled(LstPatch->rowCount() > 0);
}

void WinDefineChartEmisMon::ResetChartMonModified()
{
    // Clears the flag and the title mark together. Clear All is not touched, because the rows are
    // still there after a save.
    modified_ = false;
    setWindowModified(false);
}

void WinDefineChartEmisMon::EraseChart()
{
    // The rows go before the mark, so that SetChartMonModified sees an empty table and disables
    // Clear All. The chart name stays.
    LstPatch->setRowCount(0);
    SetChartMonModified();
}

bool WinDefineChartEmisMon::ChartSave()
{
    ChartFile::ChartInfo info;
    info.Name = Text(FldChartName);
    std::vector<ChartFile::Row> data;
    auto cell = [this](int r, int col) {
        const QTableWidgetItem* item = LstPatch->item(r, col);
        return item ? item->text().toStdString() : std::string();
    };
    // Rows are written in table order with the name first, so columns 4, 1, 2, 3 become Id, R, G,
    // B. A missing cell is saved as an empty text.
    for (int r = 0; r < LstPatch->rowCount(); ++r)
        data.push_back({cell(r, 4), cell(r, 1), cell(r, 2), cell(r, 3)});
    // False covers a cancelled dialog as well as a failed write; the modified mark then stays, and
    // closing still finds unsaved changes.
    if (!ChartEditing::SaveWithDialog(ChartFile::ChartType::EmissiveMonitor, info, data))
        return false;
    ResetChartMonModified();
    return true;
}

void WinDefineChartEmisMon::ChartOpen()
{
    // Read and check the file before erasing, so a refused file loses nothing.
    ChartFile::ChartData chart;
    if (!ChartEditing::OpenWithDialog(ChartFile::ChartType::EmissiveMonitor, chart))
        return;
    EraseChart();
    // A file without a name leaves the current one in the field.
    if (chart.Name)
        FldChartName->setText(Q(*chart.Name));
    LstPatch->setUpdatesEnabled(false);
    for (const ChartFile::Row& row : chart.Rows) {
        const MonitorChart::RowPatch p = MonitorChart::ReadRow(row);
        AddPatchToList(p.Id, p.R, p.G, p.B);
    }
    LstPatch->setUpdatesEnabled(true);
    // EraseChart left Clear All disabled for the empty table; this call, made after the rows are
    // in, enables it again. It also means that an opened chart counts as modified.
    SetChartMonModified();
}

bool WinDefineChartEmisMon::_FileSaveAs_Action()
{
    // The result is dropped: true comes back even after a cancelled dialog, so only ChartSave
    // itself tells whether a file was written.
    ChartSave();
    return true;
}

// --- Leaving ---

ChartEditing::Document WinDefineChartEmisMon::AsDocument()
{
    // The values must follow the field order of Document: window, modified, save, discard, rows.
    // The callbacks capture this and look at the live state, so the Document must not outlive the
    // window. Discard clears only the mark and leaves the rows in the list.
    return {this, [this] { return modified_; }, [this] { return ChartSave(); }, [this] { ResetChartMonModified(); },
            [this] { return LstPatch->rowCount(); }};
}

void WinDefineChartEmisMon::BtnDone_Action() { ChartEditing::Done(AsDocument(), Text(FldChartName)); }

bool WinDefineChartEmisMon::Event_CancelClose(bool) { return ChartEditing::CancelClose(AsDocument()); }

void WinDefineChartEmisMon::closeEvent(QCloseEvent* event)
{
    // Ignoring the event is what keeps the window open; otherwise the base class goes on and
    // WA_DeleteOnClose disposes of the window.
    if (Event_CancelClose(false)) {
        event->ignore();
        return;
    }
    AppWindow::closeEvent(event);
}

bool WinDefineChartEmisMon::_FileClose_Action()
{
    // close() sends a closeEvent, so the menu command passes the same check as the title bar
    // button. True is returned even if the window stays open.
    close();
    return true;
}

void WinDefineChartEmisMon::keyPressEvent(QKeyEvent* event)
{
    // "+" is the default button.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        // Key presses arrive here only when the focused control leaves them unhandled. Return with
        // Shift, for example, goes on to AppWindow.
        BtnAddPatches_Action();
        return;
    }
    AppWindow::keyPressEvent(event);
}

bool WinDefineChartEmisMon::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut) {
        // One callback serves the four watched fields and chooses the handler by object. The event
        // is not consumed: it still reaches the base class below, so the field can finish losing
        // focus.
        FieldLeaving::Check(watched, event, [this, watched] {
            if (watched == FldSamples)
                FldSamples_LostFocus();
            else if (watched == FldRed)
                ChannelField_LostFocus(SldRed, FldRed, TxtNameR, "R");
            else if (watched == FldGrn)
                ChannelField_LostFocus(SldGrn, FldGrn, TxtNameG, "G");
            else if (watched == FldBlu)
                ChannelField_LostFocus(SldBlu, FldBlu, TxtNameB, "B");
        });
    } else if (watched == LstPatch && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        // Only Shift and Control rule a key out, so Delete on the keypad, which carries its own
        // modifier, still removes rows.
        const bool plain = !(k->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier));
        if (plain && (k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Delete))
            return LstPatch_KeyDown(QStringLiteral("\b"));
    } else if (watched == Content() && event->type() == QEvent::Resize) {
        // The chart group and its list grow with the height; the buttons keep
        // their distance from the bottom.
        const int grow = Content()->height() - 284;
        if (auto* group = LstPatch->parentWidget()) {
            group->resize(259, 267 + grow);
            LstPatch->resize(248, 180 + grow);
            for (QPushButton* b : {BtnAddPatches, BtnDone, BtnClearAll})
                b->move(b->x(), 244 - 7 + grow);
        }
    }
    return AppWindow::eventFilter(watched, event);
}
