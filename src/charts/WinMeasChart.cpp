/*
 * Builds the form shared by two chart-measuring windows and keeps the state of their measuring
 * run. Loading a chart enables Start; Start takes the instrument, prepares it and starts Timer1,
 * whose ticks the subclass handles. Each acquisition enters through StartReading and leaves
 * through ReadingDone or PatchDone, which bring the labels, the sounds and the map up to date. The
 * caption of BtnStartStop is the run's only state flag, so it has to change together with the
 * timer. Stopping in the middle of a patch drops its readings and unlocks the repeat count.
 */
#include "charts/WinMeasChart.h"

#include "settings/AppRunning.h"
#include "charts/ChartMap.h"
#include "charts/ChartPolling.h"
#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "common/TextCompare.h"
#include "instruments/ColorEyeXTH.h"
#include "instruments/PRxxx.h"
#include "measure/MeasureControls.h"
#include "measure/MeasureRules.h"
#include "specimen/Specimen.h"
#include "ui/FormControls.h"
#include "ui/LineEdit.h"
#include "ui/LongTextFields.h"
#include "ui/QtPlatform.h"
#include "ui/WindowRegistry.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include "ui/QtText.h"

using namespace FormControls;

namespace {

const QColor kFrameBlue(46, 111, 253);



// Group boxes sit directly in the window's content, so their origin is (0, 0). The controls inside
// them are written in window coordinates too and pass their group's corner as the origin.
QGroupBox* MakeGroup(QWidget* parent, const char* name, int left, int top, int width, int height, const char* title)
{
    auto* g = Make<QGroupBox>(parent, name, QPoint(0, 0), left, top, width, height);
    g->setTitle(QString::fromUtf8(title));
    g->setFont(SmallSystem(11, true));
    return g;
}

QPlainTextEdit* MakeArea(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* a = Make<LongPlainTextEdit>(parent, name, origin, left, top, width, height);
    // Without this, Tab would be typed into the note and the tab order set up in CreateControls
    // would end here.
    a->setTabChangesFocus(true);
    // Lines wrap at the widget's width, so there is nothing to scroll to sideways.
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    a->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return a;
}

} // namespace

// --- Form ---

WinMeasChart::WinMeasChart(const Form& form) : AppWindow(Qt::Tool), form_(form)
{
    // Closing destroys the window, and the controls go with it as its Qt children. A pointer to
    // the window kept elsewhere is dangling after that unless it is guarded.
    setAttribute(Qt::WA_DeleteOnClose);
    WindowRegistry::setFloating(this);
    setWindowTitle(QString::fromUtf8(form.Title));
    SetContentSize(form.Width, form.Height, false);
    SetBackgroundColor(QColor(204, 204, 204));
    // The controls come before Event_Open, which writes to them.
    CreateControls();
    Event_Open();
    // Set last: moveEvent reaches the pure virtual RememberPosition through Event_Moved, and that
    // must not be called while this base constructor is still running.
    opened_ = true;
}

WinMeasChart::~WinMeasChart() = default;

int WinMeasChart::TimerPeriodMs() { return QtPlatform::TimerMs(1000); }

void WinMeasChart::CreateControls()
{
    QWidget* c = Content();
    const Form& f = form_;

    GroupBox2 = MakeGroup(c, "GroupBox2", 10, 5, 314, 50, "Chart");
    const QPoint g2(10, 5);
    BtnOpenChart = Make<QPushButton>(GroupBox2, "BtnOpenChart", g2, 20, 25, 80, 20);
    BtnOpenChart->setText(QStringLiteral("Open..."));
    BtnOpenChart->setFont(SmallSystem(11));
    TxtChartName = MakeLabel(GroupBox2, "TxtChartName", g2, 110, 25, 208, 20, "");
    TxtChartName->setFont(SmallSystem(11));

    const int chartSide = f.Canvas;
    GrpChart = MakeGroup(c, "GrpChart", 335, 17, chartSide + 20, f.ChartGroupHeight, "");
    const QPoint gc(335, 17);
    // The canvas comes back to the window both for painting and for clicks. It holds no copy of
    // the patch pointer, so whoever moves the pointer has to repaint the canvas.
    CanChart = new ChartCanvas(
        GrpChart, [this](QPainter& g) { CanChart_Paint(g); }, [this](int x, int y) { return CanChart_MouseDown(x, y); });
    CanChart->setFocusPolicy(Qt::NoFocus);
    CanChart->setObjectName(QStringLiteral("CanChart"));
    // Window coordinates less the group's corner: 345 - 335 = 10 across and 28 - 17 = 11 down. The
    // group is chartSide + 20 wide, which leaves 10 pixels on each side of the map.
    CanChart->setGeometry(345 - gc.x(), 28 - gc.y(), chartSide, chartSide);
    TxtInstructions = MakeLabel(GrpChart, "TxtInstructions", gc, 345, f.InstructionTop, f.InstructionWidth,
                                f.InstructionHeight, "");
    TxtInstructions->setFont(SmallSystem(12, true));
    TxtInstructions->setWordWrap(true);

    GrpMeasurement = MakeGroup(c, "GrpMeasurement", 10, 265, 314, f.MeasurementHeight, "Measurement");
    const QPoint gm(10, 265);
    // Without a backing, TxtBacking and CmbBacking stay null. Code that serves both forms has to
    // test them first, as the tab order below does.
    if (f.Backing) {
        TxtBacking = MakeLabel(GrpMeasurement, "TxtBacking", gm, 18, 311, 55, 20, "Backing:", Qt::AlignRight);
        TxtBacking->setFont(SmallSystem(11));
    }
    StaticText2 = MakeLabel(GrpMeasurement, "StaticText2", gm, 16, 286, 148, 20, "Measurements/Specimen:", Qt::AlignRight);
    StaticText2->setFont(SmallSystem(11));
    FldNMeasure = MakeField(GrpMeasurement, "FldNMeasure", gm, 168, 286, 20, 20);
    FldNMeasure->setFont(SmallSystem(11));
    FldNMeasure->setText(QStringLiteral("1"));
    UpDnNMeasure = new CollectionWidgets::UpDownArrows(GrpMeasurement);
    UpDnNMeasure->setObjectName(QStringLiteral("UpDnNMeasure"));
    UpDnNMeasure->setGeometry(192 - gm.x(), 286 - gm.y(), 13, 21);
    if (f.Backing) {
        CmbBacking = Make<QComboBox>(GrpMeasurement, "CmbBacking", gm, 76, 311, 140, 20);
        CmbBacking->setFont(SmallSystem(11));
        LineEdit::MakeEditable(CmbBacking);
        CmbBacking->addItems({"White", "Black", "Self", "Substrate"});
        CmbBacking->setCurrentIndex(0);
        // Typed text stays as typed: no completion replaces it, and Return does not add it to the
        // list.
        CmbBacking->setCompleter(nullptr);
        CmbBacking->setInsertPolicy(QComboBox::NoInsert);
    }
    TxtMeasureNum = MakeLabel(GrpMeasurement, "TxtMeasureNum", gm, 214, 286, 106, 20, "");
    TxtMeasureNum->setFont(SmallSystem(11));
    ChkAudio = MakeCheck(GrpMeasurement, "ChkAudio", gm, f.AudioLeft, 311, 90, 20, "Audio tone", true, false);
    TxtBacking1 = MakeLabel(GrpMeasurement, "TxtBacking1", gm, f.NoteLeft, 336, 58, 18, "Meas. Note:", Qt::AlignRight);
    FldAcquireNotes = MakeArea(GrpMeasurement, "FldAcquireNotes", gm, 76, 336, 240, f.NoteHeight);

    GroupBox1 = MakeGroup(c, "GroupBox1", 10, 60, 314, 200, "Chart Information");
    const QPoint g1(10, 60);
    FldInfoNotes = MakeArea(GroupBox1, "FldInfoNotes", g1, 134, 211, 182, 44);
    FldProdDate = MakeField(GroupBox1, "FldProdDate", g1, 134, 144, 182, 18);
    MeasureControls::PrepareDateField(FldProdDate);
    FldManufacturer = MakeField(GroupBox1, "FldManufacturer", g1, 134, 80, 182, 18);
    FldOriginator = MakeField(GroupBox1, "FldOriginator", g1, 134, 166, 182, 18);
    FldSerialNum = MakeField(GroupBox1, "FldSerialNum", g1, 134, 122, 182, 18);
    const std::tuple<const char*, int, const char*> captions[] = {
        {"StaticText4", 80, "Manufacturer:"}, {"StaticText5", 144, "Production Date:"},
        {"StaticText6", 122, "Serial Number:"}, {"StaticText7", 166, "Originator:"},
        {"StaticText8", 188, "Date:"},          {"StaticText9", 208, "Note:"}};
    // No member keeps these captions; the group box owns them as their parent.
    for (const auto& [name, top, text] : captions)
        MakeLabel(GroupBox1, name, g1, f.CaptionLeft, top, f.CaptionWidth, 20, text, Qt::AlignRight);
    TxtAcquireDate = MakeLabel(GroupBox1, "TxtAcquireDate", g1, 134, 188, 182, 20, "");
    MakeLabel(GroupBox1, "StaticText12", g1, f.CaptionLeft, 101, f.CaptionWidth, 20, "Material:", Qt::AlignRight);
    FldMaterial = MakeField(GroupBox1, "FldMaterial", g1, 134, 101, 182, 18);

    // Only the interval is set here. The timer starts with StartRun or ResumePolling, so a window
    // that was just opened polls nothing.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(TimerPeriodMs());

    GroupBox3 = MakeGroup(c, "GroupBox3", 10, f.RoutingTop, f.RoutingWidth, f.RoutingHeight, "Specimen Routing");
    const QPoint g3(10, f.RoutingTop);
    // Wide enough for its caption in this font; the pop-up beside it is drawn over its last pixel.
    ChkDifference = MakeCheck(GroupBox3, "ChkDifference", g3, 22, f.DifferenceTop, 84, 20, "Difference - ", false, false);
    CheckBox1 = MakeCheck(GroupBox3, "CheckBox1", g3, 22, f.CollectionTop, 120, 20, "Current collection", true, false);
    CheckBox1->setEnabled(false);
    PopRouteDiff = MakePopup(GroupBox3, "PopRouteDiff", g3, 105, f.RouteTop, 170, 18, {"Reference", "Test"}, 1);

    BtnMeasure = Make<QPushButton>(c, "BtnMeasure", QPoint(0, 0), 220, f.ButtonsTop, 80, 20);
    BtnMeasure->setText(QStringLiteral("Measure"));
    BtnMeasure->setFont(SmallSystem(11));
    BtnMeasure->setDefault(true);
    BtnMeasure->setEnabled(false);
    BtnStartStop = Make<QPushButton>(c, "BtnStartStop", QPoint(0, 0), 30, f.ButtonsTop, 80, 20);
    BtnStartStop->setText(QStringLiteral("Start"));
    BtnStartStop->setFont(SmallSystem(11));
    BtnStartStop->setEnabled(false);

    // CmbBacking joins the list only when it was built, because setTabOrder needs two existing
    // widgets.
    QList<QWidget*> order{FldNMeasure};
    if (CmbBacking)
        order << CmbBacking;
    order << FldAcquireNotes << ChkAudio << FldManufacturer << FldMaterial << FldSerialNum << FldProdDate
          << FldOriginator << FldInfoNotes << BtnOpenChart << ChkDifference << PopRouteDiff << BtnMeasure
          << BtnStartStop;
    // Starts at 1 so that each widget is chained to the one before it.
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);

    connect(BtnOpenChart, &QPushButton::clicked, this, [this] { BtnOpenChart_Action(); });
    MeasureControls::ConnectSharedFields(this);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    connect(BtnMeasure, &QPushButton::clicked, this, [this] { BtnMeasure_Action(); });
    connect(BtnStartStop, &QPushButton::clicked, this, [this] { BtnStartStop_Action(); });
}

void WinMeasChart::keyPressEvent(QKeyEvent* event)
{
    // Measure is the default button: Return presses it while it is enabled.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && event->modifiers() == Qt::NoModifier) {
        if (BtnMeasure->isEnabled())
            BtnMeasure->click();
        // The key is used up even while Measure is disabled, so it does not reach AppWindow.
        return;
    }
    AppWindow::keyPressEvent(event);
}

bool WinMeasChart::eventFilter(QObject* watched, QEvent* event)
{
    // The date field only looks on here. Whether the event is swallowed is decided by AppWindow
    // alone.
    MeasureControls::WatchDateField(this, watched, event);
    return AppWindow::eventFilter(watched, event);
}

// --- Measuring run ---

bool WinMeasChart::Measuring() const
{
    // The caption is the state. Any text other than "Start", whatever its letter case, counts as a
    // run under way, so rewording or translating the caption would change what this returns.
    return BtnStartStop->text().compare(QLatin1String("Start"), Qt::CaseInsensitive) != 0;
}

void WinMeasChart::BtnStartStop_Action()
{
    if (Measuring())
        StopRun();
    else
        StartRun();
}

// Goes from the checks to the instrument and only then to the timer. Each early return leaves the
// caption at "Start", so Measuring() stays false and the next press tries again from the
// beginning.
void WinMeasChart::StartRun()
{
    // With no session the name is empty and the conditions are defaults, so none of the
    // preparation branches below matches.
    const InstrumentSession* a = session_.get();
    const std::string name = a ? a->InstrumentName : std::string();
    const MeasuringConditions c = a ? OwnConditions() : MeasuringConditions{};
    const std::string geometry = c.InstrumentGeometry;
    // A patch receives one specimen: a reading of two geometries would lose one.
    if (ChartPolling::XthGeometryRefused(name, geometry)) {
        platform().MsgBox(ChartPolling::kXthGeometryRefused);
        return;
    }
    // Comes after the geometry check, so a refused start does not stop the other measuring
    // windows.
    if (!TakeInstrument())
        return;
    // Wipes what an earlier run accumulated. fill_n checks no bounds: avgdata has to hold at least
    // kClearedSamples elements.
    std::fill_n(avgdata.begin(), kClearedSamples, 0.0);
    const bool prepared = RunInstrumentAction([&] {
        const std::string& aperture = c.InstrumentAperture;
        if (EqualsIgnoringCase(name, "ColorEye XTH")) {
            // A code of 0 sends no trigger and still counts as prepared.
            if (const int64_t code = MeasureRules::XthTriggerCode(geometry, aperture))
                ColorEyeXTH::ColorEyeXTH_Trigger(code);
        } else if (EqualsIgnoringCase(name, "i1Pro")) {
            // This flush and the one below do nothing unless the subclass overrides them.
            Flushi1();
        } else if (EqualsIgnoringCase(name, "i1Pro3(LA)") || EqualsIgnoringCase(name, "i1Pro3(SA)")) {
            Flushi1Pro3();
        }
    });
    // Nothing polls an instrument that could not be prepared.
    if (!prepared)
        return;
    Timer1->start(TimerPeriodMs());
    // From here on Measuring() is true. Pausing the timer does not change that, so ResumePolling
    // can tell a paused run from a stopped one.
    BtnStartStop->setText(QStringLiteral("Stop"));
    BtnMeasure->setEnabled(true);
}

// Reached from the button, from StopContinuous, from a failed acquisition and from loading a chart
// without patches. The timer and the caption go first, so whatever happens with the instrument
// afterwards, no tick follows and the run already counts as over.
void WinMeasChart::StopRun()
{
    Timer1->stop();
    BtnStartStop->setText(QStringLiteral("Start"));
    const InstrumentSession* a = session_.get();
    if (a && EqualsIgnoringCase(a->InstrumentName, "ColorEye XTH")) {
        // The reset's reply is not needed, and a lost connection is not news at Stop.
        try {
            ColorEyeXTH::ColorEyeXTH_Reset();
        } catch (const std::exception&) {
        }
    }
    BtnMeasure->setEnabled(false);
    ClearSpecimen();
    // StartReading locked these at the first reading of the patch. After a stop in mid-patch no
    // PatchDone follows to release them.
    FldNMeasure->setEnabled(true);
    UpDnNMeasure->setEnabled(true);
}

bool WinMeasChart::TakeInstrument() { return MeasuringWindow::TakeInstrument(session_.get(), SpectrumTypeCode()); }

bool WinMeasChart::StopIfOutOfMode() { return MeasuringWindow::StopIfOutOfMode(session_.get(), SpectrumTypeCode()); }

void WinMeasChart::StopContinuous()
{
    if (Measuring())
        StopRun();
}

// The caption is left alone, so the run still counts as going.
void WinMeasChart::PausePolling() { Timer1->stop(); }

void WinMeasChart::ResumePolling()
{
    if (Measuring())
        Timer1->start(TimerPeriodMs());
}

void WinMeasChart::ClearSpecimen()
{
    ClearReadings();
    TxtMeasureNum->setText(Q(ClearedLabel()));
}

// The count is locked for the length of a patch because a change of the field writes nsamples at
// once, and a patch must end with the number of readings it began with. BeginsPatch is asked
// before BeginReading opens the new reading.
Specimen& WinMeasChart::StartReading()
{
    if (BeginsPatch()) {
        FldNMeasure->setEnabled(false);
        UpDnNMeasure->setEnabled(false);
    }
    return BeginReading();
}

void WinMeasChart::ReadingDone()
{
    TxtMeasureNum->setText(Q(NextReadingLabel()));
    AudioNext(ChkAudio->isChecked());
}

// Closes one patch and sets the form up for the next. CompletePatch comes first, so the
// instruction and the map drawn below show the run as it stands after it.
void WinMeasChart::PatchDone(Color specimenColor)
{
    CompletePatch(specimenColor);
    FldNMeasure->setEnabled(true);
    UpDnNMeasure->setEnabled(true);
    // Announces reading 1 of the next patch; nsamples carries over from the patch just completed.
    TxtMeasureNum->setText(Q(MeasureRules::MeasureProgress(1, nsamples)));
    AudioDone(ChkAudio->isChecked());
    ShowInstruction();
    // repaint() draws at once. update() would wait for the event loop, which an acquisition under
    // way may hold up.
    CanChart->repaint();
}

void WinMeasChart::AudioNext(bool audio) { MeasureControls::PlaySignal(NotePlayer1, audio, MeasureControls::kNextNote); }

void WinMeasChart::AudioDone(bool audio) { MeasureControls::PlaySignal(NotePlayer1, audio, MeasureControls::kDoneNote); }

std::shared_ptr<Specimen> WinMeasChart::NewTickRecord() { return std::make_shared<Specimen>(); }

void WinMeasChart::EnableFrontSaveAs()
{
    // The front collection is looked up only while the application runs; with none in front
    // nothing happens.
    if (AppRunning())
        if (WinCollection* w = FrontCollection())
            w->EnableSaveAs = true;
}

// --- Window events ---

void WinMeasChart::Event_Open()
{
    FldNMeasure->setEnabled(true);
    UpDnNMeasure->setEnabled(true);
    BtnStartStop->setEnabled(false);
    BtnMeasure->setEnabled(false);
    // Matches the "1" that CreateControls puts into the field, and is set before ClearSpecimen
    // writes the progress label.
    nsamples = 1;
    cursample = 1;
    ClearSpecimen();
}

// Stops the timer before it touches the instrument, so no tick arrives while the connection is
// being closed. The readings are not cleared, since the window is going away.
void WinMeasChart::Event_Close()
{
    Timer1->stop();
    BtnStartStop->setText(QStringLiteral("Start"));
    BtnMeasure->setEnabled(false);
    const InstrumentSession* a = session_.get();
    if (a && MeasureRules::MeasureInstrumentName(a->InstrumentName) == "Photo Research")
        RunInstrumentAction([] { PRxxx::PRxxx_Close(); });
}

void WinMeasChart::Event_Moved() { RememberPosition(Left(), Top()); }

void WinMeasChart::closeEvent(QCloseEvent* event)
{
    // Runs before the base handles the event, while the controls and the session are still there.
    Event_Close();
    AppWindow::closeEvent(event);
}

void WinMeasChart::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    // Moves that happen during construction are not the user's and are not remembered.
    if (opened_)
        Event_Moved();
}

// --- Chart loading and the map ---

void WinMeasChart::ShowInstruction() { TxtInstructions->setText(Q(Instruction())); }

void WinMeasChart::ChartOpen()
{
    ChartFile::ChartData chart;
    // When the dialog yields no chart, the one already shown stays as it is.
    if (ChartEditing::OpenWithDialog(form_.Type, chart))
        ChartLoaded(chart);
}

// Fields that the file does not give keep their present text. The name and the text fields are
// filled even when the chart then turns out to hold no patches.
void WinMeasChart::ChartLoaded(const ChartFile::ChartData& chart)
{
    if (chart.Name)
        TxtChartName->setText(Q(*chart.Name));
    if (chart.Manufacturer)
        FldManufacturer->setText(Q(*chart.Manufacturer));
    if (chart.Material)
        FldMaterial->setText(Q(*chart.Material));
    const bool patches = LoadChart(chart, form_.Type) > 0;
    if (!patches) {
        platform().MsgBox("** Error ** The chart file holds no patches to measure.");
        // Has to happen before the button is disabled below; otherwise a run would go on with no
        // button to stop it.
        if (Measuring())
            StopRun();
    }
    ShowInstruction();
    CanChart->repaint();
    BtnStartStop->setEnabled(patches);
    BtnMeasure->setEnabled(patches && form_.MeasureAfterLoading);
}

void WinMeasChart::CanChart_Paint(QPainter& g)
{
    // The layout is computed anew from the canvas size at each paint, so nothing needs updating
    // when the pointer moves; a repaint is enough.
    const ChartMap::Drawing d = ChartMap::Layout(*this, CanChart->width(), CanChart->height());
    if (d.Outline == ChartMap::Rect{} && d.Patches.empty())
        return; // no chart size: the cleared canvas
    auto rect = [](const ChartMap::Rect& r) { return QRect(r.x, r.y, r.w, r.h); };
    const QPen black(Qt::black, 1);
    g.setBrush(Qt::NoBrush);
    for (const ChartMap::Patch& p : d.Patches) {
        g.fillRect(rect(p.Area), ToQColor(p.Fill));
        if (p.Current) {
            // A 5-pixel pen straddles the edge of the patch, about 2 pixels to each side. The
            // black line is drawn after it and stays visible in the middle of the blue.
            g.setPen(QPen(kFrameBlue, 5));
            g.drawRect(rect(p.Area));
        }
        g.setPen(black);
        g.drawRect(rect(p.Area));
    }
    g.setPen(black);
    g.drawRect(rect(d.Outline));
}

bool WinMeasChart::CanChart_MouseDown(int64_t x, int64_t y)
{
    const int64_t k = ChartMap::Pick(*this, x, y);
    // A negative k means that the click met no patch; the pointer, the map and the instruction
    // then stay as they are.
    if (k >= 0) {
        SetPatchPointer(k);
        CanChart->repaint();
        ShowInstruction();
    }
    // The click counts as handled whether or not it met a patch.
    return true;
}

// --- Repeat count and production date ---

void WinMeasChart::FldNMeasure_TextChange() { nsamples = MeasureControls::CountChanged(FldNMeasure, TxtMeasureNum); }

// The arrows are given only the field. nsamples follows through FldNMeasure_TextChange once the
// text has changed.
void WinMeasChart::UpDnNMeasure_Up() { MeasureControls::CountUp(FldNMeasure); }

void WinMeasChart::UpDnNMeasure_Down() { MeasureControls::CountDown(FldNMeasure); }

void WinMeasChart::FldProdDate_Open() { MeasureControls::DateFieldOpened(FldProdDate); }

void WinMeasChart::FldProdDate_GotFocus() { MeasureControls::DateFieldFocused(FldProdDate); }

void WinMeasChart::FldProdDate_LostFocus() { MeasureControls::DateFieldLeft(FldProdDate); }
