/*
 * Builds the monitor-specimen window, in which a patch colour is set by fields or sliders, shown
 * in the WinMonitorSpec swatch and, if wanted, used as the specimen's name. A change of a
 * component travels from field or slider to its partner control, then to the naming and the
 * swatch. The common form is created first and then rearranged, with the signal handlers connected
 * last. Measuring and timer events go to WindowControl under the Monitor kind.
 */
#include "measure/WinMeasSpecEmisMon.h"

#include "measure/MonitorPatch.h"
#include "measure/WinMonitorSpec.h"
#include "measure/WindowControl.h"
#include "settings/AppWindowPositions.h"
#include "ui/FieldLeaving.h"
#include "ui/FormControls.h"
#include "ui/SingleWindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSlider>
#include <QStackedWidget>

#include <algorithm>
#include "ui/QtText.h"

namespace {

SingleWindow<WinMeasSpecEmisMon> gWinMeasSpecEmisMonInstance;
constexpr auto kWinMeasSpecEmisMonKind = WindowPolicy::MeasureWindowKind::Monitor;


// Window coordinates of the naming group and of its page panel.
const QPoint kNamingOrigin(10, 26);
const QPoint kPageOrigin(12, 51);
const QPoint kPatchOrigin(10, 488);

// The first row matches the "-" that Event_Open puts into both separator strings.
const QStringList kSeparatorRows{"-", "_", "space", "none"};

// A patch slider: whole values 0 to 255, reporting a drag once, on release.
QSlider* MakeSlider(QWidget* parent, const char* name, int left, int top)
{
    auto* s = FormControls::Make<QSlider>(parent, name, kPatchOrigin, left, top, 256, 28);
    s->setOrientation(Qt::Horizontal);
    s->setRange(0, 255);
    s->setSingleStep(1);
    s->setPageStep(20);
    s->setTickPosition(QSlider::NoTicks);
    // Without tracking, valueChanged waits for the release of a dragged handle, but a setValue
    // from code still emits it at once when the value changes.
    s->setTracking(false);
    return s;
}

} // namespace

WinMeasSpecEmisMon* WinMeasSpecEmisMon::Instance()
{
    return gWinMeasSpecEmisMonInstance.Instance([] { return new WinMeasSpecEmisMon; }, [](WinMeasSpecEmisMon& w) { w.Event_Open(); });
}

WinMeasSpecEmisMon* WinMeasSpecEmisMon::Existing() { return gWinMeasSpecEmisMonInstance.Existing(); }

WinMeasSpecEmisMon::WinMeasSpecEmisMon()
{
    // The holder is set before any control exists, so Existing() already finds this window while
    // the form is being built.
    gWinMeasSpecEmisMonInstance = this;
    setObjectName(QStringLiteral("WinMeasSpecEmisMon"));
    setWindowTitle(QStringLiteral("Measure Monitor Specimens"));
    SetContentSize(340, 660, false);
    // The calls below depend on this order: the naming pages take over controls the common form
    // has created, and the tab chain needs the controls of both later steps.
    CreateSpecimenForm({122, 250, 378, 104, 488, 130, 627, false});
    WindowControl::PlaceInfoColumns(GroupBox1, 16, 114, 134, 182);
    TxtMeasureNum->setText(QString::fromUtf8(WindowPolicy::PolicyOf(kWinMeasSpecEmisMonKind).initialProgress));
    CreateNamingPages();
    CreatePatchGroup();

    // Neighbours in this list are linked pair by pair, 12 links for 13 controls. Qt passes over
    // hidden controls when tabbing, so the separators of the RGB page are reached only while that
    // page shows.
    const std::vector<QWidget*> order{PopNumDigits, CmbSeparatorRG, CmbSeparatorGB, ChkRGBName, FldRed, SldRed,
                                      FldGrn, SldGrn, FldBlu, SldBlu, BtnMeasure, BtnStartStop, ChkAutoNaming};
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Connecting after all controls are built keeps their initial texts and rows from running the
    // handlers. The clicked signal comes from the user and not from setChecked, so code that ticks
    // the box must call NamingChanged itself.
    connect(ChkRGBName, &QCheckBox::clicked, this, [this] { ChkRGBName_Action(); });
    connect(CmbSeparatorRG, &QComboBox::currentTextChanged, this, [this] { CmbSeparatorRG_TextChanged(); });
    connect(CmbSeparatorGB, &QComboBox::currentTextChanged, this, [this] { CmbSeparatorGB_TextChanged(); });
    connect(SldRed, &QSlider::valueChanged, this, [this] { SldRed_ValueChanged(); });
    connect(SldGrn, &QSlider::valueChanged, this, [this] { SldGrn_ValueChanged(); });
    connect(SldBlu, &QSlider::valueChanged, this, [this] { SldBlu_ValueChanged(); });
    for (QLineEdit* field : {FldRed, FldGrn, FldBlu})
        field->installEventFilter(this);
}

// The prefix naming controls of the common form move onto the first page of
// the page panel; the second page names a specimen by its patch values.
void WinMeasSpecEmisMon::CreateNamingPages()
{
    using namespace FormControls;
    GrpNaming->setGeometry(kNamingOrigin.x(), kNamingOrigin.y(), 320, 90);
    ChkRGBName = MakeCheck(GrpNaming, "ChkRGBName", kNamingOrigin, 50, 29, 100, 20, "RGB Name", false, false);
    PnlNaming = Make<QStackedWidget>(GrpNaming, "PnlNaming", kNamingOrigin, kPageOrigin.x(), kPageOrigin.y(), 316, 40);
    // The pages start without a parent; addWidget hands them to the panel, which then owns them.
    // The order of adding fixes the page numbers that NamingChanged selects, 0 for the prefix and
    // 1 for RGB.
    auto* prefixPage = new QWidget;
    auto* rgbPage = new QWidget;
    PnlNaming->addWidget(prefixPage);
    PnlNaming->addWidget(rgbPage);

    const struct {
        QWidget* control;
        int left, top, width, height;
    } prefixControls[] = {
        {StaticText11, 18, 49, 120, 20}, {FldIdRoot, 18, 67, 120, 18},  {StaticText14, 143, 49, 60, 20},
        {CmbSeparator, 143, 67, 60, 18}, {StaticText12, 208, 49, 40, 20}, {FldIdNum, 208, 67, 40, 18},
        {StaticText16, 252, 49, 25, 20}, {FldIdInc, 252, 67, 25, 18},   {StaticText15, 282, 49, 35, 20},
        {PopNumDigits, 282, 67, 40, 18},
    };
    for (const auto& c : prefixControls) {
        // In Qt a change of parent hides the widget and resets its position, so the geometry is
        // set afterwards and show() is called again.
        c.control->setParent(prefixPage);
        // The table holds window coordinates and the page starts at (12, 51), so FldIdRoot at (18,
        // 67) lands at (6, 16).
        c.control->setGeometry(c.left - kPageOrigin.x(), c.top - kPageOrigin.y(), c.width, c.height);
        c.control->show();
    }
    // The caption and the example name are not moved to a page, so they stay in view whichever
    // naming is chosen.
    StaticText13->setGeometry(15 - kNamingOrigin.x(), 93 - kNamingOrigin.y(), 50, 18);
    TxtExampleId->setGeometry(70 - kNamingOrigin.x(), 93 - kNamingOrigin.y(), 250, 18);
    TxtExampleId->setText(QStringLiteral("R000-G000-B000"));

    TxtNameR = MakeLabel(rgbPage, "TxtNameR", kPageOrigin, 25, 67, 34, 18, "R000", Qt::AlignRight);
    StaticText17 = MakeLabel(rgbPage, "StaticText17", kPageOrigin, 64, 49, 60, 20, "Separator:");
    CmbSeparatorRG = MeasureForm::MakeCombo(rgbPage, "CmbSeparatorRG", kPageOrigin, 64, 67, 60, 18, kSeparatorRows, 0);
    TxtNameG = MakeLabel(rgbPage, "TxtNameG", kPageOrigin, 140, 67, 34, 18, "G000", Qt::AlignRight);
    StaticText18 = MakeLabel(rgbPage, "StaticText18", kPageOrigin, 179, 49, 60, 20, "Separator:");
    CmbSeparatorGB = MeasureForm::MakeCombo(rgbPage, "CmbSeparatorGB", kPageOrigin, 179, 67, 60, 18, kSeparatorRows, 0);
    TxtNameB = MakeLabel(rgbPage, "TxtNameB", kPageOrigin, 255, 67, 34, 18, "B000", Qt::AlignRight);
    PnlNaming->setCurrentIndex(0);
}

// This window routes nothing: its lowest group holds the patch colour.
void WinMeasSpecEmisMon::CreatePatchGroup()
{
    using namespace FormControls;
    // Deleting these controls also takes them out of the group. The pointers belong to the common
    // form and would dangle if they were not cleared, and any code run for this window has to
    // allow for their being null.
    delete CheckBox1;
    delete ChkDifference;
    delete PopRouteDiff;
    CheckBox1 = nullptr;
    ChkDifference = nullptr;
    PopRouteDiff = nullptr;
    GroupBox2->setTitle(QStringLiteral("RGB Patch"));

    auto field = [&](const char* name, int top) {
        QLineEdit* f = MakeField(GroupBox2, name, kPatchOrigin, 16, top, 40, 18);
        // The starting text agrees with the sliders, whose value is 0 until changed.
        f->setText(QStringLiteral("0"));
        return f;
    };
    StaticText1 = MakeLabel(GroupBox2, "StaticText1", kPatchOrigin, 16, 503, 40, 20, "Red:");
    FldRed = field("FldRed", 521);
    SldRed = MakeSlider(GroupBox2, "SldRed", 62, 518);
    StaticText2 = MakeLabel(GroupBox2, "StaticText2", kPatchOrigin, 16, 538, 40, 20, "Green:");
    FldGrn = field("FldGrn", 556);
    SldGrn = MakeSlider(GroupBox2, "SldGrn", 62, 553);
    StaticText3 = MakeLabel(GroupBox2, "StaticText3", kPatchOrigin, 16, 573, 40, 20, "Blue:");
    FldBlu = field("FldBlu", 593);
    SldBlu = MakeSlider(GroupBox2, "SldBlu", 62, 590);
    // The fields stay above the captions below them where the two touch.
    for (QWidget* w : {FldRed, FldGrn, FldBlu})
        w->raise();
}

// --- Naming ---

void WinMeasSpecEmisMon::NamingChanged()
{
    // The null tests cover a call made while the common form is still being created, when a
    // virtual call already arrives here but the check box and the panel do not exist yet. With the
    // box clear, the base class does the naming.
    if (!ChkRGBName || !ChkRGBName->isChecked()) {
        if (PnlNaming)
            PnlNaming->setCurrentIndex(0);
        MeasureWindow::NamingChanged();
        return;
    }
    PnlNaming->setCurrentIndex(1);
    // The name is composed from the field texts, so a handler must update its field before it
    // calls this method.
    const MonitorPatch::RgbName name = MonitorPatch::ComposeRgbName(
        S(FldRed->text()), S(FldGrn->text()), S(FldBlu->text()), SeparatorStringRG, SeparatorStringGB);
    TxtNameR->setText(Q(name.red));
    TxtNameG->setText(Q(name.green));
    TxtNameB->setText(Q(name.blue));
    TxtExampleId->setText(Q(name.name));
    // Without automatic naming only the example changes, and the identifier the user typed stays.
    if (ChkAutoNaming->isChecked()) {
        FldIdentifier1->setText(TxtExampleId->text());
        FldIdentifier1->update();
    }
}

void WinMeasSpecEmisMon::ChkRGBName_Action() { NamingChanged(); }

void WinMeasSpecEmisMon::CmbSeparatorRG_TextChanged()
{
    SeparatorStringRG = MeasureRules::SeparatorFor(S(CmbSeparatorRG->currentText()));
    NamingChanged();
}

void WinMeasSpecEmisMon::CmbSeparatorGB_TextChanged()
{
    SeparatorStringGB = MeasureRules::SeparatorFor(S(CmbSeparatorGB->currentText()));
    NamingChanged();
}

// --- Specimen under way ---

void WinMeasSpecEmisMon::ClearSpecimen()
{
    // This window drops its sums over the whole spectral range.
    const auto last = static_cast<std::ptrdiff_t>(WindowPolicy::PolicyOf(kWinMeasSpecEmisMonKind).clearLast);
    for (std::vector<double>* sums : {&sumx, &sumx2, &avgdata})
        std::fill(sums->begin(), sums->begin() + std::min<std::ptrdiff_t>(last + 1, std::ssize(*sums)), 0.0);
    MeasureWindow::ClearSpecimen();
}

// --- Patch colour ---

WinMeasSpecEmisMon::Component WinMeasSpecEmisMon::ComponentOf(int index) const
{
    // Any index other than kRed and kGreen is treated as blue, here and in ShowSwatchComponent
    // alike, so a new component would need a case in both.
    switch (index) {
    case kRed: return {FldRed, SldRed, TxtNameR, "R"};
    case kGreen: return {FldGrn, SldGrn, TxtNameG, "G"};
    default: return {FldBlu, SldBlu, TxtNameB, "B"};
    }
}

// Takes over a typed value when the field is left. The parsed number is written back first, so the
// slider, label, name and swatch all work from the same value as the field.
void WinMeasSpecEmisMon::ComponentFieldLeft(int index)
{
    const Component c = ComponentOf(index);
    const int64_t value = MonitorPatch::ComponentFromText(S(c.field->text()));
    // The field shows what the slider, the name and the swatch take.
    c.field->setText(QString::number(value));
    // A changed value makes the slider emit valueChanged, so ComponentSliderChanged runs in full
    // before the next line. It does not set the slider again, so there is no loop. An unchanged
    // value emits nothing, which is why the steps below are still needed.
    c.slider->setValue(static_cast<int>(value));
    // A value of 7 gives "R7" here. NamingChanged has to follow, because with RGB naming on it
    // replaces this label by the composed part; with it off the label is on the hidden page.
    c.name->setText(QLatin1String(c.letter) + c.field->text());
    NamingChanged();
    ShowSwatchComponent(index, value);
}

void WinMeasSpecEmisMon::ComponentSliderChanged(int index)
{
    const Component c = ComponentOf(index);
    // The field is filled first because the label below and NamingChanged both read its text.
    // Setting the text does not run ComponentFieldLeft, which waits for the field to be left.
    c.field->setText(QString::number(c.slider->value()));
    c.name->setText(QLatin1String(c.letter) + c.field->text());
    NamingChanged();
    ShowSwatchComponent(index, c.slider->value());
}

void WinMeasSpecEmisMon::ShowSwatchComponent(int index, int64_t value)
{
    // Only the one component is replaced, so the swatch keeps its other two values.
    WinMonitorSpec* swatch = WinMonitorSpec::Instance();
    (index == kRed ? swatch->SwatchRed : index == kGreen ? swatch->SwatchGreen : swatch->SwatchBlue) = value;
    swatch->CanSwatch->update();
}

void WinMeasSpecEmisMon::FldRed_LostFocus() { ComponentFieldLeft(kRed); }
void WinMeasSpecEmisMon::FldGrn_LostFocus() { ComponentFieldLeft(kGreen); }
void WinMeasSpecEmisMon::FldBlu_LostFocus() { ComponentFieldLeft(kBlue); }
void WinMeasSpecEmisMon::SldRed_ValueChanged() { ComponentSliderChanged(kRed); }
void WinMeasSpecEmisMon::SldGrn_ValueChanged() { ComponentSliderChanged(kGreen); }
void WinMeasSpecEmisMon::SldBlu_ValueChanged() { ComponentSliderChanged(kBlue); }

bool WinMeasSpecEmisMon::eventFilter(QObject* watched, QEvent* event)
{
    // The check only watches for the field being left; its outcome does not stop the event, which
    // goes on to the base class in every case.
    if (watched == FldRed)
        FieldLeaving::Check(watched, event, [this] { FldRed_LostFocus(); });
    else if (watched == FldGrn)
        FieldLeaving::Check(watched, event, [this] { FldGrn_LostFocus(); });
    else if (watched == FldBlu)
        FieldLeaving::Check(watched, event, [this] { FldBlu_LostFocus(); });
    return MeasureWindow::eventFilter(watched, event);
}

// --- Opening, closing, moving ---

void WinMeasSpecEmisMon::Event_Open()
{
    // The separators are set before the naming is opened, since composing an RGB name uses them
    // and the combo boxes report only later changes.
    SeparatorStringRG = "-";
    SeparatorStringGB = "-";
    OpenNamingAndCount();
    WindowControl::Open(*this, kWinMeasSpecEmisMonKind);
    // The session's type is read after WindowControl::Open has run, and the swatch appears only if
    // it is the monitor type. It then takes all three slider values together, so it agrees with
    // the controls from the start.
    if (Session().SpectrumType == WindowPolicy::kMonitorSpectrumType) {
        WinMonitorSpec* swatch = WinMonitorSpec::Instance();
        swatch->show();
        swatch->SetSwatch(SldRed->value(), SldGrn->value(), SldBlu->value());
    }
}

void WinMeasSpecEmisMon::Event_Close() { WindowControl::Close(*this, kWinMeasSpecEmisMonKind); }

void WinMeasSpecEmisMon::Event_Moved()
{
    // This window has its own pair of coordinates, apart from those of the light window.
    WindowPositions* a = appWindowPositions();
    a->WMeasSpecEmisMonLeft = x();
    a->WMeasSpecEmisMonTop = y();
}

void WinMeasSpecEmisMon::BtnStartStop_Action() { WindowControl::StartStop(*this, kWinMeasSpecEmisMonKind); }

void WinMeasSpecEmisMon::BtnMeasure_Action() { WindowControl::Measure(*this, kWinMeasSpecEmisMonKind); }

void WinMeasSpecEmisMon::Timer1_Action() { WindowControl::Tick(*this, kWinMeasSpecEmisMonKind); }
