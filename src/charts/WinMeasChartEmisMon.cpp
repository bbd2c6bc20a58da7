/*
 * Measures the patches of a monitor chart by showing each colour on the swatch window and reading
 * it. Instruments that read on demand are driven by a loop inside the button handlers, marked by
 * passRunning_, which handles events between readings and stops when cancelRequested_ is set. The
 * instrument that completes readings on its own is polled from Timer1_Action instead, with
 * IsMeasuring() as the mark. In both cases a patch is shown, its old readings are cleared and the
 * settling time passes before the first reading. CurrentPatchNum is the zero-based patch for
 * Measure and for polled runs; a Start pass counts its own.
 */
#include "charts/WinMeasChartEmisMon.h"

#include "settings/AppWindowPositions.h"
#include "charts/WinDefineChartEditor.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/TextCompare.h"
#include "instruments/Instrument.h"
#include "instruments/MYIRO.h"
#include "instruments/MYIROModule.h"
#include "measure/MeasureRules.h"
#include "measure/WinMonitorSpec.h"
#include "measure/WindowControl.h"
#include "ui/FieldLeaving.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include "ui/QtText.h"

namespace {

SingleWindow<WinMeasChartEmisMon> gWinMeasChartEmisMonInstance;


// Corners of the three group boxes. The helpers take window coordinates with one of these as
// origin, while plain setGeometry calls are already relative to the box: BtnStartStop at 148 lies
// at 262 + 148 = 410 in the window, level with PrgPatch at 414.
const QPoint kChartOrigin(8, 4);
const QPoint kInfoOrigin(8, 78);
const QPoint kMeasureOrigin(8, 262);

// The platform's cancel keystroke: Escape, or Ctrl with the full stop.
bool IsCancelKey(const QKeyEvent& key)
{
    // On macOS Qt reports the Command key as ControlModifier, so the same test covers Command with
    // the full stop.
    return key.key() == Qt::Key_Escape ||
           (key.key() == Qt::Key_Period && (key.modifiers() & Qt::ControlModifier));
}

} // namespace

WinMeasChartEmisMon* WinMeasChartEmisMon::Instance()
{
    return gWinMeasChartEmisMonInstance.Instance([] { return new WinMeasChartEmisMon; },
                              [](WinMeasChartEmisMon& w) { w.Event_Open(); });
}

WinMeasChartEmisMon* WinMeasChartEmisMon::Existing() { return gWinMeasChartEmisMonInstance.Existing(); }

WinMeasChartEmisMon::WinMeasChartEmisMon()
{
    // Entered in the holder before the controls are built, so a lookup during construction can
    // already find this window.
    gWinMeasChartEmisMonInstance = this;
    setObjectName(QStringLiteral("WinMeasChartEmisMon"));
    setWindowTitle(QStringLiteral("Measure Monitor Chart"));
    SetContentSize(334, 500, false);
    CreateControls();
}

void WinMeasChartEmisMon::CreateControls()
{
    using namespace FormControls;
    using MeasureForm::MakeArea;

    // "Measurement"
    GrpMeasurement = MakeBox(Content(), "GrpMeasurement", QPoint(0, 0),
        kMeasureOrigin.x(), kMeasureOrigin.y(), 318, 232, "Measurement", 11);
    auto* m = GrpMeasurement;
    const QPoint mo = kMeasureOrigin;
    StaticText8 = MakeLabel(m, "StaticText8", mo, 14, 286, 150, 18, "Measurements/Specimen:", Qt::AlignRight);
    FldNMeasure = MakeField(m, "FldNMeasure", mo, 170, 286, 36, 20);
    FldNMeasure->setText(QStringLiteral("1"));
    UpDnNMeasure = Make<UpDownArrows>(m, "UpDnNMeasure", mo, 208, 284, 14, 24);
    UpDnNMeasure->setFocusPolicy(Qt::NoFocus);
    TxtMeasureNum = MakeLabel(m, "TxtMeasureNum", mo, 228, 286, 92, 18, "Measuring 1 of 1");
    TxtBacking1 = MakeLabel(m, "TxtBacking1", mo, 14, 312, 80, 18, "Meas. Note:", Qt::AlignRight);
    FldAcquireNotes = MakeArea(m, "FldAcquireNotes", mo, 100, 312, 214, 40);
    StaticText9 = MakeLabel(m, "StaticText9", mo, 14, 360, 180, 18, "Time Between Patches (secs.):", Qt::AlignRight);
    FldNSecs = MakeField(m, "FldNSecs", mo, 200, 360, 40, 20);
    FldNSecs->setText(QStringLiteral("1"));
    SldNSecs = Make<QSlider>(m, "SldNSecs", mo, 100, 384, 214, 20);
    SldNSecs->setOrientation(Qt::Horizontal);
    // The slider counts tenths of a second: 1 to 100 stands for 0.1 to 10.0 seconds, and the 10
    // set below is the "1" in the field.
    SldNSecs->setRange(1, 100);
    SldNSecs->setSingleStep(1);
    SldNSecs->setPageStep(10);
    SldNSecs->setTickPosition(QSlider::NoTicks);
    SldNSecs->setTracking(true);
    // Set before valueChanged is connected, so it does not rewrite the field.
    SldNSecs->setValue(10);
    BtnStartStop = new QPushButton(QStringLiteral("Start"), m);
    BtnStartStop->setObjectName(QStringLiteral("BtnStartStop"));
    BtnStartStop->setGeometry(12, 148, 80, 26);
    BtnStartStop->setFont(SmallSystem(11));
    // Disabled until ChartLoaded has a patch table to work on.
    BtnStartStop->setEnabled(false);
    PrgPatch = Make<QProgressBar>(m, "PrgPatch", mo, 106, 414, 208, 18);
    PrgPatch->setRange(0, 100);
    PrgPatch->setValue(0);
    PrgPatch->setTextVisible(false);
    ChkAudio = MakeCheck(m, "ChkAudio", mo, 14, 462, 100, 20, "Audio tone", true, false);
    TxtCurrentPatch = MakeLabel(m, "TxtCurrentPatch", mo, 106, 438, 208, 18, "");
    ChkAutoMeasure = MakeCheck(m, "ChkAutoMeasure", mo, 120, 462, 110, 20, "Auto Measure", true, false);
    BtnMeasure = new QPushButton(QStringLiteral("Measure"), m);
    BtnMeasure->setObjectName(QStringLiteral("BtnMeasure"));
    BtnMeasure->setGeometry(234, 198, 80, 26);
    BtnMeasure->setFont(SmallSystem(10));
    BtnMeasure->setEnabled(false);
    BtnMeasure->setDefault(true);

    // "Monitor Information"
    GroupBox1 = MakeBox(Content(), "GroupBox1", QPoint(0, 0),
        kInfoOrigin.x(), kInfoOrigin.y(), 318, 180, "Monitor Information", 11);
    auto* g = GroupBox1;
    const QPoint io = kInfoOrigin;
    FldInfoNotes = MakeArea(g, "FldInfoNotes", io, 110, 204, 204, 28);
    FldProdDate = MakeField(g, "FldProdDate", io, 110, 160, 204, 20);
    MeasureControls::PrepareDateField(FldProdDate);
    FldManufacturer = MakeField(g, "FldManufacturer", io, 110, 100, 204, 20);
    FldOriginator = MakeField(g, "FldOriginator", io, 110, 182, 204, 20);
    FldSerialNum = MakeField(g, "FldSerialNum", io, 110, 140, 204, 20);
    FldModel = MakeField(g, "FldModel", io, 110, 120, 204, 20);
    StaticText41 = MakeLabel(g, "StaticText41", io, 14, 120, 92, 18, "Model:", Qt::AlignRight);
    StaticText47 = MakeLabel(g, "StaticText47", io, 14, 100, 92, 18, "Manufacturer:", Qt::AlignRight);
    StaticText48 = MakeLabel(g, "StaticText48", io, 14, 160, 92, 18, "Production Date:", Qt::AlignRight);
    StaticText49 = MakeLabel(g, "StaticText49", io, 14, 140, 92, 18, "Serial Number:", Qt::AlignRight);
    StaticText50 = MakeLabel(g, "StaticText50", io, 14, 182, 92, 18, "Originator:", Qt::AlignRight);
    StaticText51 = MakeLabel(g, "StaticText51", io, 14, 236, 92, 16, "Date:", Qt::AlignRight);
    StaticText52 = MakeLabel(g, "StaticText52", io, 14, 204, 92, 18, "Note:", Qt::AlignRight);
    TxtAcquireDate = MakeLabel(g, "TxtAcquireDate", io, 110, 236, 204, 16, "");


    // "Chart"
    GroupBox2 = MakeBox(Content(), "GroupBox2", QPoint(0, 0), kChartOrigin.x(), kChartOrigin.y(), 318, 70, "Chart", 11);
    BtnOpenChart = new QPushButton(QStringLiteral("Open"), GroupBox2);
    BtnOpenChart->setObjectName(QStringLiteral("BtnOpenChart"));
    BtnOpenChart->setGeometry(8, 28, 70, 26);
    BtnOpenChart->setFont(SmallSystem(10));
    TxtChartName = MakeLabel(GroupBox2, "TxtChartName", kChartOrigin, 96, 28, 220, 18, "");
    TxtNPatches = MakeLabel(GroupBox2, "TxtNPatches", kChartOrigin, 96, 48, 220, 18, "");

    const std::vector<QWidget*> order{FldManufacturer, FldModel,   FldSerialNum, FldProdDate,    FldOriginator,
                                      FldInfoNotes,    FldNMeasure, FldNSecs,    FldAcquireNotes};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    connect(FldNMeasure, &QLineEdit::textChanged, this, [this] { FldNMeasure_TextChange(); });
    connect(UpDnNMeasure, &UpDownArrows::Down, this, [this] { UpDnNMeasure_Down(); });
    connect(UpDnNMeasure, &UpDownArrows::Up, this, [this] { UpDnNMeasure_Up(); });
    // The field is read when the user leaves it, not at each keystroke: the slider rewrites the
    // field's text and would do so in the middle of typing.
    FldNSecs->installEventFilter(this);
    connect(SldNSecs, &QSlider::valueChanged, this, [this] { SldNSecs_ValueChanged(); });
    connect(BtnStartStop, &QPushButton::clicked, this, [this] { BtnStartStop_Action(); });
    connect(ChkAutoMeasure, &QCheckBox::toggled, this, [this] { ChkAutoMeasure_Action(); });
    connect(BtnMeasure, &QPushButton::clicked, this, [this] { BtnMeasure_Action(); });
    FldProdDate->installEventFilter(this);
    FldProdDate_Open();
    connect(BtnOpenChart, &QPushButton::clicked, this, [this] { BtnOpenChart_Action(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
}

bool WinMeasChartEmisMon::eventFilter(QObject* watched, QEvent* event)
{
    // During a pass this filter sits on the application, so the cancel key works whichever of its
    // windows has the focus. The key is swallowed and only sets the flag; the loop looks at it
    // after the reading under way.
    if (passRunning_ && event->type() == QEvent::KeyPress && IsCancelKey(*static_cast<QKeyEvent*>(event))) {
        cancelRequested_ = true;
        return true;
    }
    // The application-wide filter brings in events of other objects too, hence the test.
    if (watched == FldNSecs)
        FieldLeaving::Check(watched, event, [this] { FldNSecs_LostFocus(); });
    return MeasureWindow::eventFilter(watched, event);
}

// --- Settings ---

void WinMeasChartEmisMon::FldNSecs_LostFocus()
{
    // Rounds to the nearest tenth: 2.34 gives floor(23.4 + 0.5) = 23, which the slider shows as
    // 2.3. A 0 is raised to 1, the shortest time, and 25 seconds is cut to 100.
    const double tenths = std::floor(ValLocal(S(FldNSecs->text())) * 10.0 + 0.5);
    SldNSecs->setValue(static_cast<int>(std::clamp(tenths, 1.0, 100.0)));
}

void WinMeasChartEmisMon::SldNSecs_ValueChanged()
{
    // Turns tenths back into seconds, 23 into 2.3. The text matters beyond display, since Settle
    // reads the field and not the slider.
    FldNSecs->setText(Q(Format(SldNSecs->value() / 10.0, "0.0")));
}

// --- Loading ---

void WinMeasChartEmisMon::BtnOpenChart_Action()
{
    // A pass handles events between readings while it indexes the chart tables; loading another
    // chart then would replace them under the loop.
    if (passRunning_)
        return;
    ChartOpen();
    PrgPatch->setVisible(true);
    // At least 1, because a QProgressBar whose minimum and maximum are both 0 turns into a busy
    // indicator.
    PrgPatch->setMaximum(static_cast<int>(std::max<int64_t>(ChartNPatches, 1)));
    PrgPatch->setValue(0);
    TxtCurrentPatch->setText(QString());
}

void WinMeasChartEmisMon::ChartOpen()
{
    ChartFile::ChartData chart;
    if (ChartEditing::OpenWithDialog(ChartFile::ChartType::EmissiveMonitor, chart))
        ChartLoaded(chart);
}

void WinMeasChartEmisMon::ChartLoaded(const ChartFile::ChartData& chart)
{
    if (chart.Name)
        TxtChartName->setText(Q(*chart.Name));
    // The four lists run in parallel: one index below ChartNPatches stands for the same patch in
    // the identifiers and in all three colour channels.
    MonitorChartRun::PatchTable t = MonitorChartRun::LoadPatches(chart);
    ChartId = std::move(t.ChartId);
    ChartR = std::move(t.ChartR);
    ChartG = std::move(t.ChartG);
    ChartB = std::move(t.ChartB);
    ChartNPatches = t.ChartNPatches;
    // The pointer may come from a longer chart, so it is brought into the new table before
    // anything indexes with it.
    CurrentPatchNum = MonitorChartRun::ValidPatch(CurrentPatchNum, ChartNPatches);
    TxtNPatches->setText(QStringLiteral("Number of Patches: %1").arg(ChartNPatches));
    BtnStartStop->setEnabled(true);
    WinMonitorSpec::Instance()->show();
}

// --- The pass ---

void WinMeasChartEmisMon::ShowPatch(int64_t p)
{
    // p counts from 0 and the bar from 1: in a chart of 20 patches the first gives 1 and the last,
    // p = 19, fills the bar.
    PrgPatch->setValue(static_cast<int>(p + 1));
    PrgPatch->repaint();
    WinMonitorSpec* swatch = WinMonitorSpec::Instance();
    // at() throws for an index outside the table instead of reading past its end.
    swatch->SwatchRed = ChartR.at(static_cast<std::size_t>(p));
    swatch->SwatchGreen = ChartG.at(static_cast<std::size_t>(p));
    swatch->SwatchBlue = ChartB.at(static_cast<std::size_t>(p));
    // Painted at once, because the settling time and the reading follow without a return to the
    // event loop.
    if (swatch->CanSwatch)
        swatch->CanSwatch->repaint();
    SwatchShown(swatch->SwatchRed, swatch->SwatchGreen, swatch->SwatchBlue);
}

// Makes p the patch the next readings belong to, since EntryFieldsSnapshot takes the specimen's
// identifier from readingPatch_. It runs outside Acquire, so its ClearSpecimen does not count as a
// failure.
void WinMeasChartEmisMon::BeginPatch(int64_t p)
{
    readingPatch_ = p;
    ClearSpecimen();
}

void WinMeasChartEmisMon::ClearSpecimen()
{
    // Inside a reading only an error that ended it clears the window.
    if (inReading_)
        readingFailed_ = true;
    MeasureWindow::ClearSpecimen();
    series.Clear();
    SetCountControlsEnabled(true);
}

// The field is read at each call, so a new time applies from the next patch on, even during a
// pass.
void WinMeasChartEmisMon::Settle() { platform().WaitTicks(MonitorChartRun::SettleTicks(S(FldNSecs->text()))); }

// Takes one reading and tells whether it went through. The GetSpecimen methods return nothing; a
// failed one calls ClearSpecimen, which sets readingFailed_ while inReading_ is true. That is why
// both flags are set before the switch and inReading_ is dropped right after it.
bool WinMeasChartEmisMon::Acquire(MonitorChartRun::MonitorInstrument acquisition, int64_t p)
{
    using MonitorChartRun::MonitorInstrument;
    readingPatch_ = p;
    readingFailed_ = false;
    inReading_ = true;
    switch (acquisition) {
        case MonitorInstrument::I1Pro: GetSpecimeni1(p); break;
        case MonitorInstrument::I1Pro3: GetSpecimeni1Pro3(p); break;
        case MonitorInstrument::PRxxx: GetSpecimenPRxxx(p); break;
        case MonitorInstrument::Spectrolino: GetSpecimenSpectrolino(p); break;
        // No reading is taken and none has failed, so the pass simply walks on through the
        // patches.
        case MonitorInstrument::None: break;
    }
    inReading_ = false;
    return !readingFailed_;
}

bool WinMeasChartEmisMon::UserCancelled()
{
    // Handling events here is what lets the cancel key, a close request or StopContinuous set the
    // flag while the loop holds the thread.
    QCoreApplication::processEvents();
    return cancelRequested_;
}

// Switches the controls between a pass and rest. It is called in pairs around the loops, and by
// EndPolling with false alone.
void WinMeasChartEmisMon::SetPassControls(bool running)
{
    passRunning_ = running && !IsMeasuring();
    // Cleared at both ends, so a cancel that came too late for one pass does not stop the next.
    cancelRequested_ = false;
    // Installed on the application only for the length of a pass. After a polled run there is none
    // to remove, and Qt ignores that request.
    if (running)
        qApp->installEventFilter(this);
    else
        qApp->removeEventFilter(this);
    BtnOpenChart->setEnabled(!running && Session().InstrumentConnected);
    ChkAutoMeasure->setEnabled(!running);
    // With a chart loaded, the Auto Measure box decides which of the two buttons works; never
    // both.
    BtnStartStop->setEnabled(!running && ChkAutoMeasure->isChecked() && ChartNPatches > 0);
    BtnMeasure->setEnabled(!running && !ChkAutoMeasure->isChecked() && ChartNPatches > 0);
}

void WinMeasChartEmisMon::FinishRun()
{
    WindowControl::EnableSaveAsOnCurrentCollection();
    // The close waits for the event loop, so the button handler that called this has returned
    // before the window goes. With this as context, Qt drops the call if the window is destroyed
    // first.
    if (closeAfterPass_)
        QTimer::singleShot(0, this, [this] { close(); });
}

void WinMeasChartEmisMon::BtnStartStop_Action()
{
    // Only a polled run can be stopped with this button. During a loop pass it is disabled, and
    // the cancel key or closing the window ends the pass.
    if (IsMeasuring()) {
        EndPolling(std::string());
        return;
    }
    if (passRunning_ || !TakeInstrument())
        return;
    // With no chart the pass below takes no reading and says "Finished".
    if (UsesMyiro() && ChartNPatches > 0) {
        StartMyiro(false);
        return;
    }
    // Chosen once, so the whole pass uses the same kind of acquisition.
    const auto acquisition = MonitorChartRun::ForInstrument(Session().InstrumentName);
    SetPassControls(true);
    MonitorChartRun::Pass pass(ChartNPatches, nsamples);
    // Each step is one reading. Only a step that begins a patch shows the colour and waits;
    // further readings of that patch follow directly.
    for (MonitorChartRun::Step step; pass.Next(step);) {
        if (step.BeginsPatch) {
            TxtCurrentPatch->setText(Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(step.Patch))));
            ShowPatch(step.Patch);
            // Lets pending paint events reach the screen before the settling time begins.
            QCoreApplication::processEvents();
            BeginPatch(step.Patch);
            Settle();
        }
        // An instrument that stopped answering has been reported once; the pass ends.
        if (!Acquire(acquisition, step.Patch) || UserCancelled())
            pass.Stop();
    }
    PrgPatch->setVisible(false);
    TxtCurrentPatch->setText(QStringLiteral("Finished"));
    // passRunning_ must be off before the close that FinishRun schedules, because closeEvent
    // refuses while it is set.
    SetPassControls(false);
    FinishRun();
}

// Measures just the current patch, with all its nsamples readings, and moves the pointer on.
// Calling it again and again walks through the chart.
void WinMeasChartEmisMon::BtnMeasure_Action()
{
    if (passRunning_ || IsMeasuring() || ChartNPatches <= 0 || !TakeInstrument())
        return;
    if (UsesMyiro()) {
        StartMyiro(true);
        return;
    }
    const auto acquisition = MonitorChartRun::ForInstrument(Session().InstrumentName);
    const int64_t p = MonitorChartRun::ValidPatch(CurrentPatchNum, ChartNPatches);
    SetPassControls(true);
    PrgPatch->setVisible(true);
    ShowPatch(p);
    BeginPatch(p);
    Settle();
    for (int64_t k = 0; k < nsamples; ++k) {
        if (!Acquire(acquisition, p) || UserCancelled())
            break;
    }
    // 0 marks the end of the chart: with 3 patches the pointer goes from 2 back to 0, "Finished"
    // is shown, and the next press begins again at the first patch.
    CurrentPatchNum = MonitorChartRun::NextPatch(p, ChartNPatches);
    if (CurrentPatchNum == 0) {
        PrgPatch->setVisible(false);
        TxtCurrentPatch->setText(QStringLiteral("Finished"));
    } else {
        // Names the patch the next press will measure, not the one just read.
        TxtCurrentPatch->setText(Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(CurrentPatchNum))));
    }
    SetPassControls(false);
    // Auto Measure comes back only with the end of a Start pass.
    ChkAutoMeasure->setEnabled(false);
    FinishRun();
}

void WinMeasChartEmisMon::ChkAutoMeasure_Action()
{
    const bool automatic = ChkAutoMeasure->isChecked();
    BtnMeasure->setEnabled(!automatic && ChartNPatches > 0);
    BtnStartStop->setEnabled(automatic && ChartNPatches > 0);
    // Without a chart ChartId is empty and must not be indexed below.
    if (automatic || ChartNPatches <= 0) {
        TxtCurrentPatch->setText(QString());
        return;
    }
    CurrentPatchNum = MonitorChartRun::ValidPatch(CurrentPatchNum, ChartNPatches);
    TxtCurrentPatch->setText(Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(CurrentPatchNum))));
}

// Brings up the current patch for a polled run, with the same order of steps as the loop in
// BtnStartStop_Action.
void WinMeasChartEmisMon::UpdateChart()
{
    if (ChartNPatches <= 0)
        return;
    CurrentPatchNum = MonitorChartRun::ValidPatch(CurrentPatchNum, ChartNPatches);
    ShowPatch(CurrentPatchNum);
    // Clicks and keys stay queued here. passRunning_ is off in a polled run, so it would not keep
    // a button handler from running in the middle of the change of patch.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    BeginPatch(CurrentPatchNum);
    Settle();
}

// --- The MYIRO-1: its readings complete on their own and are polled ---

bool WinMeasChartEmisMon::UsesMyiro() const
{
    // The pointer is part of the test because StartMyiro and MeasureMyiro use it without checking.
    return EqualsIgnoringCase(Session().InstrumentName, "MYIRO-1") && Session().currentInstrument != nullptr;
}

// Starts a polled run for one patch or for the rest of the chart from CurrentPatchNum on. The
// colour has settled before the instrument is prepared, and polling starts last, so the first tick
// already finds a measurement to ask about.
void WinMeasChartEmisMon::StartMyiro(bool onePatch)
{
    myiroOnePatch_ = onePatch;
    BtnStartStop->setText(QStringLiteral("Stop"));
    // Enabled explicitly, because in Measure mode the button was off and it is now the way to
    // stop.
    BtnStartStop->setEnabled(true);
    BtnOpenChart->setEnabled(false);
    BtnMeasure->setEnabled(false);
    ChkAutoMeasure->setEnabled(false);
    PrgPatch->setVisible(true);
    UpdateChart();
    TxtCurrentPatch->setText(Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(CurrentPatchNum))));
    Session().currentInstrument->PrepareToMeasure();
    MeasureMyiro();
    StartPolling();
}

void WinMeasChartEmisMon::StopContinuous()
{
    // The loop is still on the call stack, so it can only be asked to stop; it ends after the
    // reading under way.
    if (passRunning_)
        cancelRequested_ = true;
    else
        MeasureWindow::StopContinuous();
}

void WinMeasChartEmisMon::EndPolling(const std::string& message)
{
    // Polling ends before the message box opens, whose own event loop would otherwise deliver
    // further ticks.
    StopPolling();
    myiroWatch_.Clear();
    BtnStartStop->setText(QStringLiteral("Start"));
    // The patch under way gives no specimen: its readings are dropped.
    ClearSpecimen();
    SetPassControls(false);
    // An empty message ends the run silently, as after Stop or the last patch.
    if (!message.empty())
        platform().MsgBox(message);
}

// Each tick moves the polled run on by at most one reading: wait, fail, read again or change
// patch. With three readings per patch, the first two leave myiroStored_ false and start another
// measurement; the third stores the specimen and moves the pointer.
void WinMeasChartEmisMon::Timer1_Action()
{
    if (IsMeasuring() && UsesMyiro()) {
        const int64_t result = myiroWatch_.Poll();
        // Order matters: the mode is asked about only once a result has arrived, and a run stopped
        // there does nothing more in this tick.
        if (result == MYIROWatch::kPending || StopIfOutOfMode()) {
        } else if (result != 0) {
            // Any result other than pending or 0 is an error code; its text is shown once and the
            // run ends.
            EndPolling(MYIRO::ResultText(result));
        } else {
            // Cleared first, so a true value after GetSpecimen can only come from this reading.
            myiroStored_ = false;
            GetSpecimen();
            if (!myiroStored_) {
                // The next reading of the patch, or the same one again after a refused read.
                if (IsMeasuring())
                    MeasureMyiro();
            } else {
                CurrentPatchNum = MonitorChartRun::NextPatch(CurrentPatchNum, ChartNPatches);
                // Ends at the last patch or, for Measure, after one. In the second case the label
                // below already names the next patch.
                if (CurrentPatchNum == 0 || myiroOnePatch_) {
                    EndPolling(std::string());
                    if (CurrentPatchNum == 0) {
                        PrgPatch->setVisible(false);
                        TxtCurrentPatch->setText(QStringLiteral("Finished"));
                    } else {
                        TxtCurrentPatch->setText(
                            Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(CurrentPatchNum))));
                    }
                } else {
                    // The new colour has to be shown and settled before MeasureMyiro, or the
                    // reading would still take in the previous patch.
                    UpdateChart();
                    TxtCurrentPatch->setText(
                        Q("Measuring Patch: " + ChartId.at(static_cast<std::size_t>(CurrentPatchNum))));
                    MeasureMyiro();
                }
            }
        }
    }
    // Runs on each tick, whether or not a reading came in.
    WindowControl::EnableSaveAsOnCurrentCollection();
}

// Starts one reading and arms the watch that the following ticks poll. PrepareToMeasure is not
// repeated here; StartMyiro calls it once for the run.
void WinMeasChartEmisMon::MeasureMyiro()
{
    Session().currentInstrument->Measure();
    myiroWatch_.Started();
}

// --- Specimen record ---

MeasureFields WinMeasChartEmisMon::EntryFieldsSnapshot() const
{
    MeasureFields f = MeasureWindow::EntryFieldsSnapshot();
    // A patch number outside the table gives an empty identifier instead of an exception.
    f.Identifier1 = readingPatch_ >= 0 && readingPatch_ < static_cast<int64_t>(ChartId.size())
                        ? ChartId[static_cast<std::size_t>(readingPatch_)]
                        : std::string();
    f.Identifier2.clear();
    f.Identifier3.clear();
    // The form has no material field, so the record gets a fixed text.
    f.Material = "N/A";
    return f;
}

// --- Window events ---

void WinMeasChartEmisMon::Event_Open()
{
    // A chart can be opened only with an instrument connected; SetPassControls applies the same
    // condition after a run.
    BtnOpenChart->setEnabled(Session().InstrumentConnected);
    cursample = 1;
    nsamples = 1;
}

void WinMeasChartEmisMon::closeEvent(QCloseEvent* event)
{
    // A running pass stops first; the window closes once it has returned.
    if (passRunning_) {
        cancelRequested_ = true;
        // FinishRun reads this and closes the window once the loop has ended.
        closeAfterPass_ = true;
        event->ignore();
        return;
    }
    MeasureWindow::closeEvent(event);
}

void WinMeasChartEmisMon::Event_Close()
{
    Timer1->stop();
    // Hides the swatch window without building one just to hide it, as Instance() could.
    WinMonitorSpec::HideIfBuilt();
    Session().MeasChartSelected = false;
}

void WinMeasChartEmisMon::Event_Moved()
{
    WindowPositions* a = appWindowPositions();
    a->WMeasChartEmisMonLeft = x();
    a->WMeasChartEmisMonTop = y();
}
