// The Preferences window's form: its frame, the creation of its controls from
// the form's table, each under its name, and the wiring of handled events.
#include "preferences/WinPreferences.h"

#include "settings/Preferences.h"
#include "preferences/PreferencesForm.h"
#include "ui/FormControls.h"

#include <QAbstractButton>
#include <QEvent>
#include <QToolButton>

#include <algorithm>

using namespace FormControls;

namespace {

QString FromUtf8(const char* text) { return QString::fromUtf8(text); }

// Supplies the rows of a popup whose table entry gives them as text. The entry "@AXES" stands for
// the axis labels in Preferences::GraphAxisLabels, added in their own order, so a row number is
// also an index into that table. Any other text is split by PopupRowsOf.
QStringList RowsOf(const char* text)
{
    const QString t = FromUtf8(text);
    if (t == QLatin1String("@AXES")) {
        // Rows 23 and 24 are overwritten below by index, so the label table must have at least 25
        // entries and keep those two in place.
        QStringList rows;
        for (std::string_view label : Preferences::GraphAxisLabels)
            rows << QString::fromUtf8(label.data(), static_cast<qsizetype>(label.size()));
        // The file keeps two old labels for u' and v'; the popup shows the quantities.
        rows[23] = QStringLiteral("u'");
        rows[24] = QStringLiteral("v'");
        return rows;
    }
    return PopupRowsOf(text);
}

} // namespace

// The group is exclusive, so checking one segment releases the one before. Its idClicked signal is
// passed on as Pressed with the segment's number. It comes from clicks and not from setChecked, so
// preselecting a segment in AddSegment sends no Pressed.
SegmentedControl::SegmentedControl(QWidget* parent) : QWidget(parent), group_(new QButtonGroup(this))
{
    group_->setExclusive(true);
    connect(group_, &QButtonGroup::idClicked, this, &SegmentedControl::Pressed);
}

// Puts a button at the right edge of those already added, with width_ as the running total. Six
// segments of 116 land at x = 0, 116, 232, 348, 464 and 580, and leave width_ at 696.
void SegmentedControl::AddSegment(const QString& title, int width, bool selected)
{
    auto* b = new QToolButton(this);
    b->setText(title);
    b->setCheckable(true);
    b->setChecked(selected);
    // Without a focus policy a click on a segment does not itself take the keyboard focus from the
    // field being edited.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(SmallSystem(10));
    // The height is read at this moment, so the control must have its final height before segments
    // are added.
    b->setGeometry(width_, 0, width, height());
    // The count is taken before the button joins, so the ids run 0, 1, 2 and so on. Without an
    // explicit id QButtonGroup would hand out negative ones, and Pressed would no longer carry a
    // segment's position.
    group_->addButton(b, SegmentCount());
    width_ += width;
}

// Call after the last AddSegment, since width_ is complete only then.
void SegmentedControl::SizeToFit() { resize(width_, height()); }

// Gives -1 while no segment is checked, as QButtonGroup does.
int SegmentedControl::SelectedIndex() const { return group_->checkedId(); }

int SegmentedControl::SegmentCount() const { return static_cast<int>(group_->buttons().size()); }

void WinPreferences::Layout()
{
    setWindowTitle(QStringLiteral("Preferences"));
    SetBackgroundColor(QColor(204, 204, 204));
    SetContentSize(820, 629, false);
    // Changing a window flag hides a window that is already on screen, so this has to run before
    // the window is shown.
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    setWindowFlag(Qt::WindowFullscreenButtonHint, false);
}

// Creates the controls in steps of kPrefCreationStepSize rows. The division rounds up so that a
// last, partly filled step is not lost: with a step size of 10, 25 rows give (25 + 9) / 10 = 3
// steps.
void WinPreferences::CreateControls()
{
    const int steps = (static_cast<int>(PreferencesFormRows().size()) + kPrefCreationStepSize - 1) / kPrefCreationStepSize;
    for (int step = 0; step < steps; ++step)
        CreateStep(step);
    // Events are wired after the last step because the wiring looks up controls from the whole
    // form. It also means that values set while the controls are being created run no handler.
    ConnectEvents();
}

// Step n starts at row n * kPrefCreationStepSize. The count is passed whole even for the last
// step: with 25 rows and a size of 10, step 2 asks for 10 rows from row 20, so the row builder
// must stop at the end of the table.
void WinPreferences::CreateStep(int step) { CreateRows(step * kPrefCreationStepSize, kPrefCreationStepSize); }

// Hands a range of table rows to the shared form builder. MakeOwn builds the rows this window
// treats specially: the rounded frames, the page selector and the tolerance slider. For other rows
// it returns nullptr.
void WinPreferences::CreateRows(int first, int count)
{
    FormDesign design;
    design.WidenLeftLabels = true;
    design.PopupRows = RowsOf;
    design.MakeOwn = [](const FormRow& r, QWidget* parent, QPoint origin) -> QWidget* {
        const int L = r.Left, T = r.Top, W = r.Width, H = r.Height;
        if (r.Kind == FormKind::RoundRectangle) {
            auto* f = Make<QFrame>(parent, r.Name, origin, L, T, W, H);
            // The name is compared as a string_view because comparing the char pointers would
            // compare addresses, not text.
            const bool outer = std::string_view(r.Name) == "RoundRectangle3";
            // The style is tied to the frame's object name, so the border and background do not
            // spread to widgets placed inside it. The name given to Make and the one in the
            // selector must stay the same.
            f->setStyleSheet(QStringLiteral("QFrame#%1 { background: #CCCCCC; border: 2px solid %2; border-radius: 8px; }")
                                 .arg(FromUtf8(r.Name), outer ? QStringLiteral("#606060") : QStringLiteral("#909090")));
            return f;
        }
        if (r.Kind == FormKind::SegmentedControl) {
            auto* s = Make<SegmentedControl>(parent, r.Name, origin, L, T, W, H);
            // The loop index picks the title and becomes the segment id, so the order of
            // kPrefPageTitles decides which number SegmentedControl1_Action receives for a page.
            // The first page starts selected.
            for (int k = 0; k < 6; ++k)
                s->AddSegment(QString::fromUtf8(kPrefPageTitles[k].data(), static_cast<qsizetype>(kPrefPageTitles[k].size())),
                              116, k == 0);
            s->SizeToFit();
            return s;
        }
        if (std::string_view(r.Name) == "SldSearchTolerance") {
            // The tolerance in hundredths, 0.05 to 0.15.
            auto* s = Make<QSlider>(parent, r.Name, origin, L, T, W, H);
            s->setOrientation(Qt::Horizontal);
            // The range comes before the value, so a table value outside 5 to 15 is clamped to the
            // nearer end.
            s->setRange(5, 15);
            s->setValue(r.Value);
            s->setSingleStep(1);
            s->setPageStep(1);
            // With tracking on, valueChanged fires during the drag, so the field and the setting
            // follow the handle.
            s->setTracking(true);
            return s;
        }
        return nullptr;
    };
    // The qualifier is needed: inside a member function the plain name would find
    // WinPreferences::CreateRows, not the shared builder.
    FormControls::CreateRows(Content(), PreferencesFormRows(), first, count, design);
}

// Connects each handled control to its handler. Run it once, after all controls exist, because a
// second run would make every handler fire twice. The window is the context object of the direct
// connections, so they end with it. The signal chosen matters: some fire on changes made by code
// too, others on clicks alone.
void WinPreferences::ConnectEvents()
{
    connect(SegmentedControl1(), &SegmentedControl::Pressed, this, [this](int i) { SegmentedControl1_Action(i); });

    // currentIndexChanged also fires when code changes the row, and with -1 when a popup is
    // cleared. The handlers take no argument and read the control themselves.
    auto onRow = [this](QComboBox* c, void (WinPreferences::*h)()) {
        connect(c, &QComboBox::currentIndexChanged, this, [this, h] { (this->*h)(); });
    };
    // toggled fires on checking and on unchecking, by the user or by setChecked, so a radio
    // button's handler also runs when its button is released.
    auto onToggle = [this](QAbstractButton* b, void (WinPreferences::*h)()) {
        connect(b, &QAbstractButton::toggled, this, [this, h] { (this->*h)(); });
    };
    auto onColor = [this](ColorSelector* c, bool (WinPreferences::*h)()) {
        connect(c, &ColorSelector::MouseDown, this, [this, h] { (this->*h)(); });
    };
    // textChanged also fires after setText, which is how the line-width arrows store: they rewrite
    // the text and the field's own handler does the rest.
    auto onText = [this](QLineEdit* f, void (WinPreferences::*h)()) {
        connect(f, &QLineEdit::textChanged, this, [this, h] { (this->*h)(); });
    };
    // valueChanged fires when the value really changes; setting a slider to where it already
    // stands runs nothing. The La fields rely on this.
    auto onValue = [this](QSlider* s, void (WinPreferences::*h)()) {
        connect(s, &QSlider::valueChanged, this, [this, h] { (this->*h)(); });
    };
    // Watched fields are checked when they lose the focus, so a half-typed number is not refused
    // at each key.
    focus_.Watch(FldCollLogScaleMin(), [this] { FldCollLogScaleMin_LostFocus(); });
    focus_.Watch(FldCIECAM02La(), [this] { FldCIECAM02La_LostFocus(); });

    onRow(PopCollYAxisScaling(), &WinPreferences::PopCollYAxisScaling_Change);
    onToggle(RdoCollScale1(), &WinPreferences::RdoCollScale1_Action);
    onToggle(RdoCollScale100(), &WinPreferences::RdoCollScale100_Action);
    onToggle(ChkCollShowGrid(), &WinPreferences::ChkCollShowGrid_Action);
    onToggle(ChkDataDisplay(), &WinPreferences::ChkDataDisplay_Action);
    onRow(PopCollEmisLightScale(), &WinPreferences::PopCollEmisLightScale_Change);
    // These two use clicked, not toggled, so checking them from code does not overwrite the line
    // colour or the drawing choice.
    connect(RdoCollLineSpecimen(), &QRadioButton::clicked, this, [this] { RdoCollLineSpecimen_Action(); });
    connect(RdoCollLine(), &QRadioButton::clicked, this, [this] { RdoCollLine_Action(); });
    onText(FldCollLineWidth(), &WinPreferences::FldCollLineWidth_TextChange);
    connect(UpDownArrows4(), &CollectionWidgets::UpDownArrows::Up, this, [this] { UpDownArrows4_Up(); });
    connect(UpDownArrows4(), &CollectionWidgets::UpDownArrows::Down, this, [this] { UpDownArrows4_Down(); });
    onColor(CSelCollGrid(), &WinPreferences::CSelCollGrid_MouseDown);
    onColor(CSelCollLine(), &WinPreferences::CSelCollLine_MouseDown);
    onColor(CSelCollBackground(), &WinPreferences::CSelCollBackground_MouseDown);

    onRow(PopDefIllum(), &WinPreferences::PopDefIllum_Change);
    onRow(PopDefObs(), &WinPreferences::PopDefObs_Change);
    onToggle(ChkLinkRGBToIlluminant(), &WinPreferences::ChkLinkRGBToIlluminant_Action);
    onValue(SldCollLa(), &WinPreferences::SldCollLa_ValueChanged);
    onRow(PopCollLightUnits(), &WinPreferences::PopCollLightUnits_Change);
    onRow(PopCollMonitorUnits(), &WinPreferences::PopCollMonitorUnits_Change);
    onRow(PopCollViewCond(), &WinPreferences::PopCollViewCond_Change);

    // The position of a pair is the tab number that SetTabChecks compares with PrefBinding::Tab,
    // so the order must match the bindings: 0 emissive, 1 monitor, 2 reflective, 3 transmissive.
    const std::pair<QPushButton*, QPushButton*> tabButtons[] = {
        {BtnEmisAll(), BtnEmisNone()}, {BtnMonAll(), BtnMonNone()}, {BtnReflAll(), BtnReflNone()},
        {BtnTransAll(), BtnTransNone()}};
    for (int tab = 0; tab < 4; ++tab) {
        connect(tabButtons[tab].first, &QPushButton::clicked, this, [this, tab] { SetTabChecks(tab, true); });
        connect(tabButtons[tab].second, &QPushButton::clicked, this, [this, tab] { SetTabChecks(tab, false); });
    }

    onRow(PopRGBMonitor(), &WinPreferences::PopRGBMonitor_Change);
    onToggle(ChkPDFReportLogoImage(), &WinPreferences::ChkPDFReportLogoImage_Action);
    onValue(SldSearchTolerance(), &WinPreferences::SldSearchTolerance_ValueChanged);
    onValue(SldDiffLa(), &WinPreferences::SldDiffLa_ValueChanged);
    onRow(PopDiffViewCond(), &WinPreferences::PopDiffViewCond_Change);
    onToggle(ChkDiffShowGrid(), &WinPreferences::ChkDiffShowGrid_Action);
    onText(FldDiffLineWidth(), &WinPreferences::FldDiffLineWidth_TextChange);

    onRow(PopPFMetric(), &WinPreferences::PopPFMetric_Change);
    // findChildren searches nested widgets too, so a line edit added anywhere in this box is
    // watched. FldNumber_LostFocus ignores one that has no weight or threshold binding.
    for (QLineEdit* f : GroupBox9()->findChildren<QLineEdit*>())
        focus_.Watch(f, [this, f] { FldThreshold_LostFocus(f); });
    // The index passed on is the zone's place in State().DiffZoneValues, and FldZone_LostFocus
    // lists the same four fields in the same order.
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    for (int k = 0; k < 4; ++k)
        focus_.Watch(zones[k], [this, k] { FldZone_LostFocus(k); });
    onColor(CSelDiffChartSurround(), &WinPreferences::CSelDiffChartSurround_MouseDown);
    onColor(CSelDiffGrid(), &WinPreferences::CSelDiffGrid_MouseDown);
    onColor(CSelDiffAxesColor(), &WinPreferences::CSelDiffAxesColor_MouseDown);
    onColor(CSelDiffBackground(), &WinPreferences::CSelDiffBackground_MouseDown);
    onColor(CSelDiffLine(), &WinPreferences::CSelDiffLine_MouseDown);
    connect(UpDownArrows2(), &CollectionWidgets::UpDownArrows::Up, this, [this] { UpDownArrows2_Up(); });
    connect(UpDownArrows2(), &CollectionWidgets::UpDownArrows::Down, this, [this] { UpDownArrows2_Down(); });
    onRow(PopDiffObserver(), &WinPreferences::PopDiffObserver_Change);
    onRow(PopDiffIlluminant(), &WinPreferences::PopDiffIlluminant_Change);
    focus_.Watch(FldDiffCIECAM02La(), [this] { FldDiffCIECAM02La_LostFocus(); });
    for (QLineEdit* f : {FldCMCl(), FldCMCc(), Fld1994kL(), Fld1994kC(), Fld1994kH(), Fld2000kL(), Fld2000kC(), Fld2000kH()})
        focus_.Watch(f, [this, f] { FldWeight_LostFocus(f); });

    onText(FldSearchLineWidth(), &WinPreferences::FldSearchLineWidth_TextChange);
    connect(UpDownArrows3(), &CollectionWidgets::UpDownArrows::Up, this, [this] { UpDownArrows3_Up(); });
    connect(UpDownArrows3(), &CollectionWidgets::UpDownArrows::Down, this, [this] { UpDownArrows3_Down(); });
    onToggle(ChkSearchShowGrid(), &WinPreferences::ChkSearchShowGrid_Action);
    onColor(CSelSearchSpecBackgroundColor(), &WinPreferences::CSelSearchSpecBackgroundColor_MouseDown);
    onColor(CSelSearchSpecGridColor(), &WinPreferences::CSelSearchSpecGridColor_MouseDown);
    onColor(CSelSearchGraphLineColor(), &WinPreferences::CSelSearchGraphLineColor_MouseDown);

    onRow(PopHAxis(), &WinPreferences::PopHAxis_Change);
    onRow(PopVAxis(), &WinPreferences::PopVAxis_Change);
    onRow(PopLocus(), &WinPreferences::PopLocus_Change);
    onToggle(ChkGraph2DShowGrid(), &WinPreferences::ChkGraph2DShowGrid_Action);
    onToggle(ChkShowLocus(), &WinPreferences::ChkShowLocus_Action);
    onToggle(ChkConnect(), &WinPreferences::ChkConnect_Action);
    onToggle(ChkJoin(), &WinPreferences::ChkJoin_Action);
    onToggle(ChkArrowHeads(), &WinPreferences::ChkArrowHeads_Action);
    connect(RdoMarker(), &QRadioButton::clicked, this, [this] { RdoMarker_Action(); });
    connect(RdoSpecimen1(), &QRadioButton::clicked, this, [this] { RdoSpecimen1_Action(); });
    // These selectors share one handler, which gets the control itself as the key to its setting.
    for (ColorSelector* c : {CSelGraph2DAxes(), CSelGraph2DBackground(), CSelGraph2DGrid(), CSelLocus(), CSelPair(),
                             CSelConnect(), CSelMarkerOutline(), CSelMarker()})
        connect(c, &ColorSelector::MouseDown, this, [this, c] { PickBound(c); });
    const std::pair<QLineEdit*, CollectionWidgets::UpDownArrows*> graphFields[] = {
        {FldLocusLineWidth(), ArwLocusLineWidth()}, {FldArrowWidth(), ArwArrowWidth()},
        {FldArrowLength(), ArwArrowLength()},       {FldConnectLineWidth(), ArwConnectLineWidth()},
        {FldPairLineWidth(), ArwPairLineWidth()},   {FldMarkerSize(), ArwMarkerSize()}};
    for (const auto& [field, arrows] : graphFields) {
        // The field is copied to a plain variable because a lambda cannot capture a structured
        // binding before C++20.
        QLineEdit* f = field;
        focus_.Watch(f, [this, f] { FldGraphWhole_LostFocus(f); });
        connect(arrows, &CollectionWidgets::UpDownArrows::Up, this, [this, f] { GraphArrow(f, true); });
        connect(arrows, &CollectionWidgets::UpDownArrows::Down, this, [this, f] { GraphArrow(f, false); });
    }

    // The handler works out from the field's position in MonitorFields which value it holds.
    for (QLineEdit* f : MonitorFields())
        focus_.Watch(f, [this, f] { FldMonitor_LostFocus(f); });
    focus_.Watch(FldLightThreshold(), [this] { FldLightThreshold_LostFocus(); });
    connect(BtnOpenLogoFile(), &QPushButton::clicked, this, [this] { BtnOpenLogoFile_Action(); });
    connect(BtnOpenPRxxxRef(), &QPushButton::clicked, this, [this] { BtnOpenPRxxxRef_Action(); });
}

