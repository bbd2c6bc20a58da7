/*
 * Builds the common specimen form and runs what its measuring windows share: naming, the repeat
 * count, the polling timer, the running sums and the draining of held readings. CreateSpecimenForm
 * makes the widgets and connects them last; from then on a change of text reaches its handler,
 * which asks MeasureRules or MeasureControls and writes the answer back to the widgets. The
 * caption of BtnStartStop is the record of whether a series runs, and ResumePolling restarts the
 * timer only while it reads "Stop". OpenNamingAndCount needs the form to exist. CmbBacking and
 * CmbSurface are made only for some forms, so code that reads them tests for null first.
 */
#include "measure/MeasureWindow.h"
#include "measure/I1Reading.h"
#include "measure/MeasureControls.h"

#include "instruments/InstrumentAction.h"
#include "common/Platform.h"
#include "instruments/I1Pro3Module.h"
#include "instruments/I1ProModule.h"
#include "instruments/Spectrolino.h"
#include "instruments/VendorLibrary.h"
#include "specimen/SpecModule.h"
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
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include "ui/QtText.h"

using namespace MeasureRules;

namespace {


} // namespace

MeasureWindow::MeasureWindow() : AppWindow(Qt::Tool)
{
    // Closing destroys the window with its state; the next request makes a fresh one.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
    WindowRegistry::setFloating(this);
    SetBackgroundColor(QColor(0xCC, 0xCC, 0xCC));
    // Created stopped, and before the form, because ConnectSharedHandlers connects its timeout;
    // StartPolling sets it going.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(QtPlatform::TimerMs(1000));
    Timer1->setSingleShot(false);
}

// --- Measuring state ---

bool MeasureWindow::IsMeasuring() const
{
    // The caption is the state itself, so whoever changes it starts or stops the series as far as
    // ResumePolling and StopContinuous can tell. A window with no such button yet counts as not
    // measuring.
    return BtnStartStop && BtnStartStop->text().compare(QLatin1String("Stop"), Qt::CaseInsensitive) == 0;
}

void MeasureWindow::StartPolling() { Timer1->start(QtPlatform::TimerMs(1000)); }

void MeasureWindow::StopPolling() { Timer1->stop(); }

void MeasureWindow::ResumePolling()
{
    // The caption is read now and not when polling was paused, so a Stop pressed in between is not
    // undone.
    if (IsMeasuring())
        StartPolling();
}

// A scoped pause: ticks stop for the guard's lifetime and come back, if still measuring, on every
// way out of the block, early returns included. It holds a reference, so the window must outlive
// it.
MeasureWindow::PollingPause::PollingPause(MeasureWindow& window) : window_(window) { window_.StopPolling(); }

MeasureWindow::PollingPause::~PollingPause() { window_.ResumePolling(); }

void MeasureWindow::ApplyButtonChange(ButtonChange change)
{
    if (change == ButtonChange::Enable)
        BtnMeasure->setEnabled(true);
    else if (change == ButtonChange::Disable)
        BtnMeasure->setEnabled(false);
}

// --- Naming ---

void MeasureWindow::NamingChanged()
{
    // The number is kept as a whole value for AdvanceNaming, while the example is formed from the
    // field's text.
    IdNum = WholeNumber(S(FldIdNum->text()));
    // With digits outside 1 to 5 the example keeps its last text, and that text is still what
    // automatic naming copies below.
    if (auto example = NamingExample(S(FldIdRoot->text()), SeparatorString, S(FldIdNum->text()),
                                     S(PopNumDigits->currentText())))
        TxtExampleId->setText(Q(*example));
    if (ChkAutoNaming->isChecked()) {
        FldIdentifier1->setText(TxtExampleId->text());
        FldIdentifier1->update();
    }
}

void MeasureWindow::AdvanceNaming()
{
    if (!FldIdentifier1) // a window without naming fields names its specimens itself
        return;
    if (ChkAutoNaming && ChkAutoNaming->isChecked()) {
        IdNum = NextIdNum(IdNum, S(FldIdInc->text()));
        // Writing the number raises FldIdNum's change, and NamingChanged has rebuilt the example
        // before setText returns. The next line relies on that: with prefix "Untitled", separator
        // "-", two digits and a new number of 5 it copies "Untitled-05".
        FldIdNum->setText(Q(std::to_string(IdNum)));
        FldIdentifier1->setText(TxtExampleId->text());
    } else {
        // With naming by hand the old name stays but is selected, so the next typing replaces it.
        FldIdentifier1->selectAll();
    }
}

void MeasureWindow::FldIdRoot_TextChange() { NamingChanged(); }

void MeasureWindow::CmbSeparator_TextChanged()
{
    // NamingChanged reads SeparatorString and not the box, so the member has to be set first.
    SeparatorString = SeparatorFor(S(CmbSeparator->currentText()));
    NamingChanged();
}

void MeasureWindow::FldIdNum_TextChange() { NamingChanged(); }

void MeasureWindow::FldIdInc_TextChange() { NamingChanged(); }

void MeasureWindow::PopNumDigits_Change() { NamingChanged(); }

void MeasureWindow::ChkAutoNaming_Action()
{
    if (ChkAutoNaming->isChecked()) {
        GrpNaming->show();
        // Switching automatic naming on replaces whatever name was typed by hand; switching it off
        // leaves the last name in the field.
        FldIdentifier1->setText(TxtExampleId->text());
    } else {
        GrpNaming->hide();
    }
}

// --- Repeat count ---

void MeasureWindow::FldNMeasure_TextChange() { nsamples = MeasureControls::CountChanged(FldNMeasure, TxtMeasureNum); }

// Only the text is written here; nsamples and the label follow when the changed text reaches
// FldNMeasure_TextChange. At the end of the range the text stays equal, and no change is raised.
void MeasureWindow::UpDnNMeasure_Down() { MeasureControls::CountDown(FldNMeasure); }

void MeasureWindow::UpDnNMeasure_Up() { MeasureControls::CountUp(FldNMeasure); }

void MeasureWindow::SetCountControlsEnabled(bool enabled)
{
    FldNMeasure->setEnabled(enabled);
    UpDnNMeasure->setEnabled(enabled);
}

void MeasureWindow::ShowProgress(const std::string& text) { TxtMeasureNum->setText(Q(text)); }

// --- Production date ---

void MeasureWindow::FldProdDate_Open() { MeasureControls::DateFieldOpened(FldProdDate); }

void MeasureWindow::FldProdDate_GotFocus() { MeasureControls::DateFieldFocused(FldProdDate); }

void MeasureWindow::FldProdDate_LostFocus() { MeasureControls::DateFieldLeft(FldProdDate); }

// --- Entry fields ---

MeasureFields MeasureWindow::EntryFieldsSnapshot() const
{
    // A window may lack some of these fields; a null one is reported as an empty string.
    auto text = [](const QLineEdit* f) { return f ? S(f->text()) : std::string(); };
    auto area = [](const QPlainTextEdit* f) { return f ? S(f->toPlainText()) : std::string(); };
    MeasureFields e;
    e.Identifier1 = text(FldIdentifier1);
    e.Identifier2 = text(FldIdentifier2);
    e.Identifier3 = text(FldIdentifier3);
    e.Material = text(FldMaterial);
    e.Manufacturer = text(FldManufacturer);
    e.Model = text(FldModel);
    e.SerialNum = text(FldSerialNum);
    // Copied as shown, so after a refused date this holds the placeholder text and not an empty
    // string.
    e.ProdDate = text(FldProdDate);
    e.Originator = text(FldOriginator);
    e.InfoNotes = area(FldInfoNotes);
    e.AcquireNotes = area(FldAcquireNotes);
    e.NMeasure = text(FldNMeasure);
    e.Type = SpectrumTypeCode();
    if (CmbSurface)
        e.Surface = S(CmbSurface->currentText());
    if (CmbBacking)
        e.Backing = S(CmbBacking->currentText());
    return e;
}

// --- Specimen under way ---

void MeasureWindow::ClearSpecimen()
{
    // The bound is inclusive: 401 entries, 0 to 400, are cleared, and the three arrays must be at
    // least that long.
    for (std::size_t i = 0; i <= 400; ++i) {
        sumx[i] = 0;
        sumx2[i] = 0;
        avgdata[i] = 0;
    }
    // Counts from 1, matching the "1 of n" shown next; nsamples is kept, so the new specimen takes
    // as many readings as the last.
    cursample = 1;
    ShowProgress(ClearedProgress(nsamples));
}

// --- Audio ---

bool MeasureWindow::AudioOn() const { return ChkAudio && ChkAudio->isChecked(); }

void MeasureWindow::AudioNext(bool sound) { MeasureControls::PlaySignal(NotePlayer1, sound, MeasureControls::kNextNote); }

void MeasureWindow::AudioDone(bool sound) { MeasureControls::PlaySignal(NotePlayer1, sound, MeasureControls::kDoneNote); }

// --- Draining a held i1Pro or i1Pro3 ---

void MeasureWindow::Flushi1() { DrainI1(I1ProFunctions(), Session().i1Device, I1ProModule::I1ButtonPressed); }

void MeasureWindow::Flushi1Pro3()
{
    DrainI1(I1Pro3Functions(), Session().i1Pro3Device, I1Pro3Module::I1Pro3ButtonPressed);
}

bool MeasureWindow::DrainHeld(MeasureRules::Flush which)
{
    // Flush::None matches no branch: the action still runs but reads nothing. The returned bool is
    // that of RunInstrumentAction, not a sign that a reading was dropped.
    return RunInstrumentAction([&] {
        if (which == MeasureRules::Flush::I1)
            Flushi1();
        else if (which == MeasureRules::Flush::I1Pro3)
            Flushi1Pro3();
        else if (which == MeasureRules::Flush::Spectrolino)
            Spectrolino::Spectrolino_IsMeasurementAvailable(); // asking clears it
    });
}

bool MeasureWindow::TakeInstrument() { return MeasuringWindow::TakeInstrument(&Session(), SpectrumTypeCode()); }

bool MeasureWindow::StopIfOutOfMode() { return MeasuringWindow::StopIfOutOfMode(&Session(), SpectrumTypeCode()); }

void MeasureWindow::StopContinuous()
{
    // The button's action goes by the caption; without this check a stopped window would be
    // started.
    if (!IsMeasuring())
        return;
    // Raised just for the length of the call, so that code run by it can tell this stop from a
    // press by the user.
    stoppedForAnother_ = true;
    BtnStartStop_Action(); // the caption reads "Stop": this is the window's Stop
    stoppedForAnother_ = false;
}

// --- The common form ---

void MeasureWindow::CreateSpecimenForm(const FormGeometry& g)
{
    using namespace FormControls;
    using namespace MeasureForm;
    QWidget* w = Content();
    const QPoint naming(10, 30);
    const QPoint info(10, g.infoTop);
    const QPoint measure(10, g.measureTop);
    const QPoint routing(10, g.routingTop);

    GrpNaming = MakeBox(w, "GrpNaming", QPoint(0, 0), 10, 30, 320, 70, "", 11);
    StaticText11 = MakeLabel(GrpNaming, "StaticText11", naming, 15, 34, 120, 18, "Prefix:");
    FldIdRoot = MakeField(GrpNaming, "FldIdRoot", naming, 15, 52, 120, 18);
    FldIdRoot->setText(QStringLiteral("Untitled"));
    StaticText12 = MakeLabel(GrpNaming, "StaticText12", naming, 207, 34, 42, 18, "Value:");
    FldIdNum = MakeField(GrpNaming, "FldIdNum", naming, 207, 52, 40, 18);
    FldIdNum->setText(QStringLiteral("0"));
    StaticText13 = MakeLabel(GrpNaming, "StaticText13", naming, 15, 76, 50, 18, "Example:", Qt::AlignRight);
    StaticText14 = MakeLabel(GrpNaming, "StaticText14", naming, 140, 34, 62, 18, "Separator:");
    StaticText15 = MakeLabel(GrpNaming, "StaticText15", naming, 282, 34, 40, 18, "Digits:");
    PopNumDigits = MakePopup(GrpNaming, "PopNumDigits", naming, 282, 52, 42, 18, {"1", "2", "3", "4", "5"}, 0);
    PopNumDigits->setFont(SmallSystem(11));
    TxtExampleId = MakeLabel(GrpNaming, "TxtExampleId", naming, 70, 76, 254, 18, "Untitled-1");
    CmbSeparator = MakeCombo(GrpNaming, "CmbSeparator", naming, 140, 52, 62, 18, {"-", "_", "space", "none"}, 0);
    StaticText16 = MakeLabel(GrpNaming, "StaticText16", naming, 252, 34, 28, 18, "Inc:");
    FldIdInc = MakeField(GrpNaming, "FldIdInc", naming, 252, 52, 25, 18);
    FldIdInc->setText(QStringLiteral("0"));

    // Measurement: the count row, backing and audio, the measurement note.
    const int row1 = g.measureTop + 20;
    const int row2 = row1 + 23;
    const int row3 = row2 + 24;
    GrpMeasurement = MakeBox(w, "GrpMeasurement", QPoint(0, 0),
        10, g.measureTop, 320, g.measureHeight, "Measurement", 11);
    // Forms without backing and surface get no TxtBacking, CmbBacking, StaticText42 or CmbSurface
    // here, and the audio box moves left into the free space.
    if (g.backingAndSurface)
        TxtBacking = MakeLabel(GrpMeasurement, "TxtBacking", measure, 14, row2, 58, 20, "Backing:", Qt::AlignRight);
    StaticText8 = MakeLabel(GrpMeasurement, "StaticText8", measure, 14, row1, 140, 20, "Measurements/Specimen:",
                            Qt::AlignRight);
    FldNMeasure = MakeField(GrpMeasurement, "FldNMeasure", measure, 158, row1 + 1, 30, 18);
    FldNMeasure->setText(QStringLiteral("1"));
    UpDnNMeasure = new UpDownArrows(GrpMeasurement);
    UpDnNMeasure->setObjectName(QStringLiteral("UpDnNMeasure"));
    // The arrows are placed by hand, so window coordinates are turned into box coordinates here:
    // with the box at (10, measureTop), x is 192 - 10 = 182 and y is 20.
    UpDnNMeasure->setGeometry(192 - measure.x(), row1 - measure.y(), 13, 21);
    TxtMeasureNum = MakeLabel(GrpMeasurement, "TxtMeasureNum", measure, 212, row1, 112, 20, "Measure 1 of 1");
    TxtBacking1 = MakeLabel(GrpMeasurement, "TxtBacking1", measure, 14, row3, 58, 18, "Meas. Note:", Qt::AlignRight);
    FldAcquireNotes = MakeArea(GrpMeasurement, "FldAcquireNotes", measure, 76, row3, 246, 34);
    if (g.backingAndSurface)
        CmbBacking = MakeCombo(GrpMeasurement, "CmbBacking", measure, 76, row2, 90, 20,
                               {"white", "black", "self", "n/a"}, 0);
    ChkAudio = MakeCheck(GrpMeasurement, "ChkAudio", measure, g.backingAndSurface ? 200 : 22, row2, 100, 20,
                         "Audio tone", true, false);

    BtnMeasure = MakeButton(w, "BtnMeasure", QPoint(0, 0), 200, g.buttonsTop, 80, 20, "Measure", 11);
    BtnMeasure->setEnabled(false);
    BtnMeasure->setDefault(true);
    BtnStartStop = MakeButton(w, "BtnStartStop", QPoint(0, 0), 60, g.buttonsTop, 80, 20, "Start", 11);

    // Specimen Information: one caption and control per row.
    GroupBox1 = MakeBox(w, "GroupBox1", QPoint(0, 0), 10, g.infoTop, 320, g.infoHeight, "Specimen Information", 11);
    const int first = g.infoTop + 20;
    // Rows are 18 apart. With infoTop 200, row 0 is at 220 and row 10 at 400; when the surface box
    // takes row 10, the note moves to row 11 at 418.
    auto rowTop = [&](int row) { return first + 18 * row; };
    const int surfaceRows = g.backingAndSurface ? 1 : 0;
    auto field = [&](const char* name, int row) { return MakeField(GroupBox1, name, info, 118, rowTop(row), 204, 18); };
    FldInfoNotes = MakeArea(GroupBox1, "FldInfoNotes", info, 118, rowTop(10 + surfaceRows) + 2, 204, 44);
    FldProdDate = field("FldProdDate", 7);
    MeasureControls::PrepareDateField(FldProdDate);
    FldManufacturer = field("FldManufacturer", 4);
    FldIdentifier3 = field("FldIdentifier3", 2);
    FldIdentifier2 = field("FldIdentifier2", 1);
    FldIdentifier1 = field("FldIdentifier1", 0);
    FldOriginator = field("FldOriginator", 8);
    FldSerialNum = field("FldSerialNum", 6);
    FldMaterial = field("FldMaterial", 3);
    auto caption = [&](const char* name, int row, const char* text) {
        return MakeLabel(GroupBox1, name, info, 14, rowTop(row), 100, 18, text, Qt::AlignRight);
    };
    StaticText41 = caption("StaticText41", 3, "Material:");
    if (g.backingAndSurface)
        StaticText42 = caption("StaticText42", 10, "Surface:");
    StaticText44 = caption("StaticText44", 0, "Identifier 1:");
    StaticText45 = caption("StaticText45", 1, "Identifier 2:");
    StaticText46 = caption("StaticText46", 2, "Identifier 3:");
    StaticText47 = caption("StaticText47", 4, "Manufacturer:");
    StaticText48 = caption("StaticText48", 7, "Production Date:");
    StaticText49 = caption("StaticText49", 6, "Serial Number:");
    StaticText50 = caption("StaticText50", 8, "Originator:");
    StaticText51 = caption("StaticText51", 9, "Date:");
    StaticText52 = caption("StaticText52", 10 + surfaceRows, "Note:");
    if (g.backingAndSurface)
        CmbSurface = MakeCombo(GroupBox1, "CmbSurface", info, 118, rowTop(10), 120, 18, {"Matte", "Semigloss", "Gloss"}, 0);
    StaticText53 = caption("StaticText53", 5, "Model:");
    FldModel = field("FldModel", 5);
    TxtAcquireDate = MakeLabel(GroupBox1, "TxtAcquireDate", info, 118, rowTop(9), 204, 18, "");

    ChkAutoNaming = MakeCheck(w, "ChkAutoNaming", QPoint(0, 0), 20, 5, 100, 20, "Auto Naming", true, true);

    GroupBox2 = MakeBox(w, "GroupBox2", QPoint(0, 0), 10, g.routingTop, 320, g.routingHeight, "Specimen Routing", 11);
    ChkDifference = MakeCheck(GroupBox2, "ChkDifference", routing, 22, g.routingTop + 44, 85, 20, "Difference - ",
                              false, false);
    CheckBox1 = MakeCheck(GroupBox2, "CheckBox1", routing, 22, g.routingTop + 20, 150, 20, "Current collection",
                          true, false);
    CheckBox1->setEnabled(false);
    PopRouteDiff = MakePopup(GroupBox2, "PopRouteDiff", routing, 110, g.routingTop + 45, 170, 18, {"Reference", "Test"}, 1);

    UpDnNMeasure->setFocusPolicy(Qt::NoFocus);
    std::vector<QWidget*> order{FldIdentifier1, FldIdentifier2, FldIdentifier3, FldMaterial, FldManufacturer,
                                FldModel, FldSerialNum, FldProdDate, FldOriginator};
    if (CmbSurface)
        order.push_back(CmbSurface);
    order.push_back(FldInfoNotes);
    order.push_back(FldNMeasure);
    if (CmbBacking)
        order.insert(order.end(), {CmbBacking, FldAcquireNotes, ChkAudio});
    else
        order.insert(order.end(), {FldAcquireNotes, ChkAudio});
    order.insert(order.end(), {FldIdRoot, CmbSeparator, FldIdNum, FldIdInc, PopNumDigits, BtnMeasure, BtnStartStop,
                               ChkAutoNaming, ChkDifference, PopRouteDiff});
    // Each call sets one neighbouring pair, so the chain has to run from front to back; otherwise
    // the widgets' creation order, which differs, would decide.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connected last: had FldIdRoot's initial text raised NamingChanged, it would have used
    // FldIdNum, PopNumDigits and ChkAutoNaming before they were made.
    ConnectSharedHandlers();
}

// --- Opening, closing, moving ---

void MeasureWindow::OpenNamingAndCount()
{
    SeparatorString = "-";
    IdNum = 0;
    FldIdNum->setText(Q(std::to_string(IdNum)));
    // On a newly made form the number field already reads "0", so writing it raises nothing; it is
    // this step from "0" to "1" that runs NamingChanged and turns the label's initial "Untitled-1"
    // into "Untitled-0".
    FldIdInc->setText(QStringLiteral("1"));
    SetCountControlsEnabled(true);
}

void MeasureWindow::ConnectSharedHandlers()
{
    connect(FldIdRoot, &QLineEdit::textChanged, this, [this] { FldIdRoot_TextChange(); });
    connect(FldIdNum, &QLineEdit::textChanged, this, [this] { FldIdNum_TextChange(); });
    connect(PopNumDigits, &QComboBox::currentIndexChanged, this, [this] { PopNumDigits_Change(); });
    connect(CmbSeparator, &QComboBox::currentTextChanged, this, [this] { CmbSeparator_TextChanged(); });
    connect(FldIdInc, &QLineEdit::textChanged, this, [this] { FldIdInc_TextChange(); });
    connect(BtnMeasure, &QPushButton::clicked, this, [this] { BtnMeasure_Action(); });
    connect(BtnStartStop, &QPushButton::clicked, this, [this] { BtnStartStop_Action(); });
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Action(); });
    // The clicked signal follows a press only; a setChecked from code neither shows nor hides the
    // naming box.
    connect(ChkAutoNaming, &QCheckBox::clicked, this, [this] { ChkAutoNaming_Action(); });
    // Also makes this window the date field's event filter, which is what brings the field's focus
    // events to eventFilter below.
    MeasureControls::ConnectSharedFields(this);
}

bool MeasureWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The date field's handling looks on and consumes nothing; the base class decides whether the
    // event goes further.
    MeasureControls::WatchDateField(this, watched, event);
    return AppWindow::eventFilter(watched, event);
}

// Measure is the window's default button: Return presses it while it is
// enabled (a text field passes Return on; a text area keeps it).
void MeasureWindow::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && BtnMeasure && BtnMeasure->isEnabled()) {
        BtnMeasure->click();
        return;
    }
    AppWindow::keyPressEvent(event);
}

void MeasureWindow::closeEvent(QCloseEvent* event)
{
    // A window can be asked to close more than once; closed_ lets Event_Close run a single time,
    // and ahead of the base class, while the widgets still exist.
    if (!closed_) {
        closed_ = true;
        Event_Close();
    }
    AppWindow::closeEvent(event);
}

void MeasureWindow::moveEvent(QMoveEvent* event)
{
    AppWindow::moveEvent(event);
    Event_Moved();
}

// --- Form helpers ---

namespace MeasureForm {

using namespace FormControls;

QComboBox* MakeCombo(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const QStringList& rows, int selected)
{
    auto* c = Make<QComboBox>(parent, name, origin, left, top, width, height);
    // Must come first: a completer can only be set on a combo that has a line edit.
    LineEdit::MakeEditable(c);
    // Without completion and insertion a typed entry stays exactly as typed, as a separator such
    // as "s" needs, and the list keeps its rows.
    c->setCompleter(nullptr);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(rows);
    c->setCurrentIndex(selected);
    return c;
}

QPlainTextEdit* MakeArea(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* a = Make<LongPlainTextEdit>(parent, name, origin, left, top, width, height);
    a->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    a->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Tab leaves the area instead of typing a tab character, so the form's tab order passes
    // through it.
    a->setTabChangesFocus(true);
    return a;
}

} // namespace MeasureForm
