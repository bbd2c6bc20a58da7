/*
 * Moves the application settings into the Preferences window when it opens and back when it
 * closes. Settings that follow a simple pattern go through a table of bindings, handled by kind in
 * one pair of open and store methods; the rest have a step of their own in each direction. Opening
 * must run to its end before closing may store anything, and the preferences are saved as the last
 * closing step. Handlers also store while the window is open, so the monitor space is copied at
 * opening and put back if closing refuses the new one.
 */
#include "preferences/WinPreferences.h"

#include "settings/AppSettings.h"
#include "settings/Preferences.h"
#include "settings/PreferencesBindings.h"
#include "collection/ViewConditions.h"
#include "colour/RgbSpaces.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/TextCompare.h"
#include "preferences/PRxxxWhiteReference.h"
#include "preferences/PreferencesRules.h"
#include "preferences/WinPreferencesFields.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QImage>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>

using namespace WinPreferencesFields;

namespace {

SingleWindow<WinPreferences> gWinPreferencesInstance;

// Selects a popup row only where the popup has it: a stored code out of
// range leaves the design row.
void SelectRow(QComboBox* c, int64_t row)
{
    if (row >= 0 && row < c->count())
        c->setCurrentIndex(static_cast<int>(row));
}

// A size or width field taken back as the number it holds, cut toward zero;
// only the field handlers keep the bounds.
void StoreWhole(const QLineEdit* f, int64_t& setting)
{
    setting = TruncateToInt64(ValLocal(Text(f)));
}

// A weight or threshold typed into a field; a number the handler refuses
// leaves the setting as it was.
void StoreNumber(const QLineEdit* f, double& setting, bool positive)
{
    const double v = ValLocal(Text(f));
    // A weight has to be above 0, while a threshold of exactly 0 is accepted.
    if (!(positive ? FiniteAbove(v, 0) : FiniteAtLeast(v, 0)))
        return;
    setting = v;
}

} // namespace

WinPreferences* WinPreferences::Instance()
{
    // Filling is a separate callback from construction because Event_Open looks up controls that
    // the constructor has to create first.
    return gWinPreferencesInstance.Instance([] { return new WinPreferences; }, [](WinPreferences& w) { w.Event_Open(); });
}

WinPreferences* WinPreferences::Existing() { return gWinPreferencesInstance.Existing(); }

WinPreferences::WinPreferences() : AppWindow(Qt::Window)
{
    setObjectName(QStringLiteral("WinPreferences"));
    // Qt deletes the window after it has closed, so a pointer obtained from Instance or Existing
    // must not be kept beyond that.
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinPreferences::SegmentedControl1_Action(int index)
{
    // An index without a page is ignored and the current page stays.
    if (index >= 0 && index < PnlPrefs()->count())
        PnlPrefs()->setCurrentIndex(index);
}

// ---------------------------------------------------------------- opening

void WinPreferences::Event_Open()
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->availableGeometry();
        // Half of the space left over on each axis, cut to whole pixels: an available area of 1920
        // by 1040 gives left 550 and top 205.
        const auto left = static_cast<int>(std::trunc((area.width() - 820) / 2.0));
        const auto top = static_cast<int>(std::trunc((area.height() - 629) / 2.0));
        move(left, top);
    }
    // Copies only the MonitorProfile base of the state. It is taken before the first control is
    // filled, so nothing that happens in the window can already be part of it.
    monitorAtOpen_ = State();
    try {
        OpenCollectionDefaults();
        OpenCollectionGraph();
        for (const PrefBinding& b : PreferencesBindings())
            OpenBinding(b);
        OpenGraph2D();
        OpenDifference();
        OpenSearch();
        OpenMiscellaneousAndReports();
        // Set after the last step: a throw in any of them skips this line, and Event_Close then
        // leaves the settings alone.
        openComplete_ = true;
    } catch (const std::exception&) {
        platform().MsgBox("There is a problem initializing the Preference window.");
    }
}

void WinPreferences::OpenCollectionDefaults()
{
    AppState& s = State();
    // The illuminant row and the link box must be set before the names are asked for, since the
    // list of RGB spaces is computed from what these two controls show.
    SelectRow(PopDefObs(), s.CollObserver);
    SelectRow(PopDefIllum(), s.CollIlluminant);
    ChkLinkRGBToIlluminant()->setChecked(s.LinkRGBToIlluminant);
    const std::vector<std::string> names =
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked());
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ",") + n;
    InitRGBSpace(list);
    // The names were added in this order, so the position in the list is also the popup row. When
    // the stored name is not in the list, the first row selected by InitRGBSpace stays.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(names[i], s.grgbname)) {
            PopRGBSpace()->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

void WinPreferences::OpenCollectionGraph()
{
    AppState& s = State();
    // Every stored text other than "0-1" is shown as the 100 scale.
    if (s.CollSpecRTScale == "0-1")
        RdoCollScale1()->setChecked(true);
    else
        RdoCollScale100()->setChecked(true);
    FldCollLogScaleMin()->setText(QText(Format(s.CollSpecLogScaleMin, "0.0####")));
    FldCollLineWidth()->setText(QText(Format(static_cast<double>(s.CollSpecLineWidth), "##")));
    if (s.CollSpecDrawWithSpecimenColor)
        RdoCollLineSpecimen()->setChecked(true);
    SetSwatch(CSelCollLine(), s.CollSpecLineColor);
    // The box means the opposite of the setting: it is ticked when the original data are not
    // drawn. Its counterpart has to keep this inversion.
    ChkDataDisplay()->setChecked(!s.CollSpecDrawWithOriginalData);
    // The slider holds whole values from 1 to 1000, the field the setting itself: 31.83 puts the
    // slider at 31, and 2500 puts it at 1000. Clamping before the cast keeps a huge value within
    // the range of int.
    SldCollLa()->setValue(static_cast<int>(std::clamp(std::trunc(s.CollLuminanceAmbient), 1.0, 1000.0)));
    FldCIECAM02La()->setText(PreferenceNumberText(s.CollLuminanceAmbient));
    PopCollViewCond()->setCurrentIndex(PreferencesRules::SurroundRowForF(s.CollDegreeOfAdapt));
    // The row shown is the surround in use, also when selecting it changed nothing.
    PopCollViewCond_Change();
}

void WinPreferences::OpenGraph2D()
{
    // Exclusive radio buttons are switched off by switching the other one on.
    (State().Graph2DDrawWithGroupAttributes ? RdoMarker() : RdoSpecimen1())->setChecked(true);
}

void WinPreferences::OpenDifference()
{
    AppState& s = State();
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    // The checked access throws when fewer than four limits are stored, which ends the opening and
    // so keeps the closing from storing.
    for (std::size_t k = 0; k < 4; ++k)
        zones[k]->setText(PreferenceNumberText(s.DiffZoneValues.at(k)));
    SldDiffLa()->setValue(static_cast<int>(std::clamp(std::trunc(s.DiffLuminanceAmbient), 1.0, 1000.0)));
    FldDiffCIECAM02La()->setText(PreferenceNumberText(s.DiffLuminanceAmbient));
    PopDiffViewCond()->setCurrentIndex(PreferencesRules::SurroundRowForF(s.DiffDegreeOfAdapt));
    PopDiffViewCond_Change();
    // A stored metric that the popup does not list leaves its row as it was.
    for (int row = 0; row < PopPFMetric()->count(); ++row)
        if (EqualsIgnoringCase(PopPFMetric()->itemText(row).toStdString(), s.DiffPassFailMetric)) {
            PopPFMetric()->setCurrentIndex(row);
            break;
        }
}

void WinPreferences::OpenSearch()
{
    AppState& s = State();
    // The slider counts in hundredths, so a tolerance of 0.25 puts it at 25.
    SldSearchTolerance()->setValue(static_cast<int>(std::trunc(s.SearchTolerance * 100.0)));
    FldSearchTolerance()->setText(PreferenceNumberText(s.SearchTolerance));
}

void WinPreferences::OpenMiscellaneousAndReports()
{
    AppState& s = State();
    // The flag and the object are separate: a loaded reference may remain while the flag is off,
    // and then its name is not shown. The flag without an object is an error that stops the
    // opening.
    if (s.PR_RefSpecDefined) {
        if (!s.PR_RefSpecimen)
            throw std::runtime_error("no white reference");
        TxtPRxxxWhiteReference()->setText(QText(s.PR_RefSpecimen->Id1));
    }
    FldLightThreshold()->setText(PreferenceNumberText(s.LightThreshold));
    for (int row = 0; row < PopRGBMonitor()->count(); ++row)
        if (EqualsIgnoringCase(PopRGBMonitor()->itemText(row).toStdString(), s.MonRGBName)) {
            PopRGBMonitor()->setCurrentIndex(row);
            break;
        }
    // The closing reads the gamma as a monitor field, whose own look it keeps.
    FldGamma()->setText(QText(Format(1.0 / s.MonInvGamma, "-0.##########")));
    // Only the first eight entries are chromaticities; the ninth is the gamma field, filled above
    // from the reciprocal of the stored inverse, so that 0.5 shows as 2.
    const std::array<QLineEdit*, 9> fields = MonitorFields();
    for (std::size_t i = 0; i < 8; ++i)
        fields[i]->setText(QText(Format(s.MonPrimaries.at(i), "0.0000")));
    ChkPDFReportLogoImage()->setChecked(s.PDFReportUseLogo);
    LblPDFReportLogoFile()->setText(QText(s.PDFReportLogoFile.string()));
}

// ---------------------------------------------------------------- closing

void WinPreferences::closeEvent(QCloseEvent* event)
{
    if (!closed_) {
        // Set before the work starts, because a message shown while closing runs its own event
        // loop and a second close event may arrive during it. The settings are thus stored at most
        // once.
        closed_ = true;
        // The close steps read the fields themselves; a field losing the focus
        // to a closing message must not store into the settings meanwhile.
        for (QWidget* w : findChildren<QWidget*>())
            w->removeEventFilter(&focus_);
        // The exception is caught here because it must not pass out of an event handler into Qt.
        try {
            Event_Close();
        } catch (const std::exception&) {
            // What moved before the error stays; the file keeps its old content.
        }
    }
    AppWindow::closeEvent(event);
}

void WinPreferences::Event_Close()
{
    // Controls an early-stopped opening never filled hold design values, not settings.
    if (!openComplete_)
        return;
    AppState& s = State();
    // Has to be compared before CloseMonitorSpace, which replaces the stored name with the popup's
    // and would make the two equal. A refused space resets the flag below.
    s.MonRGBChanged = !EqualsIgnoringCase(s.MonRGBName, PopRGBMonitor()->currentText().toStdString());
    CloseCollectionDefaults();
    if (!CloseMonitorSpace())
        s.MonRGBChanged = false;
    s.CollObserver = PopDefObs()->currentIndex();
    s.CollIlluminant = PopDefIllum()->currentIndex();
    const double t = ValLocal(Text(FldLightThreshold()));
    s.LightThreshold = t;
    // The specimen threshold is derived from the light threshold and has to follow it: an average
    // of 80 and a threshold of 0.05 give 4.
    if (s.RelSpecDefined)
        s.RelSpecimenThreshold = s.RelSpecimenAverage * t;
    CloseCollectionGraph();
    // Bindings without the Closes mark are filled at opening but not read back here.
    for (const PrefBinding& b : PreferencesBindings())
        if (b.Closes)
            StoreBinding(b);
    s.Graph2DDrawWithGroupAttributes = RdoMarker()->isChecked();
    // The search tolerance field takes no typing: the slider's handler keeps the setting.
    CloseDifference();
    if (!s.PR_RefSpecimen)
        throw std::runtime_error("no white reference");
    // The name is written into the specimen object itself, which is held by shared pointer, so
    // every other holder sees the new name too.
    s.PR_RefSpecimen->Id1 = TxtPRxxxWhiteReference()->text().toStdString();
    SaveAppPreferences();
}

void WinPreferences::CloseCollectionDefaults()
{
    AppState& s = State();
    const std::string name = PopRGBSpace()->currentText().toStdString();
    // The matrix and inverse gamma are built in locals first, so a throw from the builder leaves
    // the name, matrix, gamma and companding kind matching each other. Zeros are passed for the
    // primaries, white and gamma, so the space is identified by its name alone.
    Array2D<double> m(3, 3);
    double g = 0;
    ColorModule::CreateXYZtoRGBMatrix(name, 0, 0, 0, 0, 0, 0, 0, 0, 0, m, g);
    s.grgbname = name;
    ColorModule::CopyInto(s.gXYZtoRGB, m);
    s.ginvgamma = g;
    s.gcompand = ColorModule::CompandOf(name);
}

std::array<QLineEdit*, 9> WinPreferences::MonitorFields()
{
    // The positions carry meaning: ReadMonitorField derives the colour and column from the index,
    // and StoreMonitorSpace takes entries 0 and 1 as the white. Reordering them would mix up
    // primaries and name the wrong field in messages.
    return {FldWx(), FldWy(), FldRx(), FldRy(), FldGx(), FldGy(), FldBx(), FldBy(), FldGamma()};
}

bool WinPreferences::CloseMonitorSpace()
{
    AppState& s = State();
    // Read as the handlers read them, so a decimal comma they accepted keeps its value.
    const std::array<QLineEdit*, 9> fields = MonitorFields();
    std::array<double, 9> v{};
    std::string message;
    // Stops at the first field that is refused, so one message is shown. The entries not reached
    // stay 0 and are not used, because the space is built only when no message was set.
    for (std::size_t i = 0; i < fields.size() && message.empty(); ++i)
        message = PreferencesRules::ReadMonitorField(i, Text(fields[i]), v[i]);
    if (message.empty()) {
        std::array<double, 8> p{};
        std::copy_n(v.begin(), 8, p.begin());
        message = PreferencesRules::StoreMonitorSpace(s, PopRGBMonitor()->currentText().toStdString(), p,
                                                      v[PreferencesRules::MonitorGammaField]);
    }
    if (message.empty())
        return true;
    // The handlers' values of a space that was refused would be saved with the old name.
    static_cast<MonitorProfile&>(s) = monitorAtOpen_;
    // The text is not empty here, so back() is valid. Some rule messages end in a full stop and
    // others do not; one is added only where it is missing, before the second sentence.
    platform().MsgBox(message + (message.back() == '.' ? "" : ".") + " The monitor RGB space was not changed.");
    return false;
}

void WinPreferences::CloseCollectionGraph()
{
    AppState& s = State();
    // The scale text and its factor describe the same choice and must change together.
    if (RdoCollScale1()->isChecked()) {
        s.CollSpecRTScale = "0-1";
        s.CollSpecRTScaleFactor = 1.0;
    } else {
        s.CollSpecRTScale = "0-100";
        s.CollSpecRTScaleFactor = 100.0;
    }
    const double n = ValLocal(Text(FldCollLogScaleMin()));
    // A minimum outside 0.00001 to 1 is dropped without a message and the earlier one stays; the
    // lower bound keeps out 0, which has no logarithm.
    if (n >= 0.00001 && n <= 1.0)
        s.CollSpecLogScaleMin = n;
    s.CollSpecLineWidth = LineWidthFromText(Text(FldCollLineWidth()));
    // The swatch is read back only when a fixed line colour is chosen. With the specimen's own
    // colour, the stored line colour is kept for a later switch back.
    if (RdoCollLine()->isChecked()) {
        s.CollSpecDrawWithSpecimenColor = false;
        s.CollSpecLineColor = SwatchOf(CSelCollLine());
    } else {
        s.CollSpecDrawWithSpecimenColor = true;
    }
    s.CollSpecDrawWithSpectralBackground = false;
}

void WinPreferences::CloseDifference()
{
    AppState& s = State();
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    for (std::size_t k = 0; k < 4; ++k)
        s.DiffZoneValues.at(k) = ValLocal(Text(zones[k]));
    // The slider's whole number is the fallback. A positive number in the field replaces it, which
    // keeps decimals such as 31.83 that the slider cannot hold.
    s.DiffLuminanceAmbient = SldDiffLa()->value();
    if (auto la = PreferencesRules::PositiveLa(Text(FldDiffCIECAM02La())))
        s.DiffLuminanceAmbient = *la;
    SurroundFactors f{};
    // The factor is taken only when the row's text names a surround; otherwise the zeros in f are
    // not used and the setting stays.
    if (SurroundForRow(PopDiffViewCond()->currentText().toStdString(), f))
        s.DiffDegreeOfAdapt = f.F;
    // An index of -1 means no row is selected, and the earlier metric is kept.
    if (PopPFMetric()->currentIndex() >= 0)
        s.DiffPassFailMetric = PopPFMetric()->currentText().toStdString();
}

// The kind decides both the type of control looked up and the type the setting is read as, so a
// table entry must agree with both. Weights and thresholds look alike here and differ only when
// they are stored.
void WinPreferences::OpenBinding(const PrefBinding& b)
{
    AppState& s = State();
    switch (b.Kind) {
    case BindingKind::Check:
        Control<QCheckBox>(b.Control)->setChecked(BoundSetting<bool>(s, b));
        break;
    case BindingKind::Swatch:
        SetSwatch(Control<ColorSelector>(b.Control), BoundSetting<Color>(s, b));
        break;
    case BindingKind::Row:
        SelectRow(Control<QComboBox>(b.Control), BoundSetting<int64_t>(s, b));
        break;
    case BindingKind::Whole:
    case BindingKind::LineWidth:
        Control<QLineEdit>(b.Control)->setText(QString::number(BoundSetting<int64_t>(s, b)));
        break;
    case BindingKind::Weight:
    case BindingKind::Threshold:
        Control<QLineEdit>(b.Control)->setText(PreferenceNumberText(BoundSetting<double>(s, b)));
        break;
    }
}

// The reverse of OpenBinding, shared by the closing and, through StoreBound, by the handlers, so a
// control is stored by the same rule in both cases.
void WinPreferences::StoreBinding(const PrefBinding& b)
{
    AppState& s = State();
    switch (b.Kind) {
    case BindingKind::Check: {
        const bool on = Control<QCheckBox>(b.Control)->isChecked();
        BoundSetting<bool>(s, b) = on;
        // Some check boxes drive a second setting, which gets the same value; a null member
        // pointer means there is none.
        if (b.Also)
            s.*b.Also = on;
        break;
    }
    case BindingKind::Swatch:
        BoundSetting<Color>(s, b) = SwatchOf(Control<ColorSelector>(b.Control));
        break;
    case BindingKind::Row:
        BoundSetting<int64_t>(s, b) = Control<QComboBox>(b.Control)->currentIndex();
        break;
    case BindingKind::Whole:
        StoreWhole(Control<QLineEdit>(b.Control), BoundSetting<int64_t>(s, b));
        break;
    case BindingKind::LineWidth:
        BoundSetting<int64_t>(s, b) = LineWidthFromText(Text(Control<QLineEdit>(b.Control)));
        break;
    case BindingKind::Weight:
    case BindingKind::Threshold:
        // The last argument is true only for a weight, which makes StoreNumber refuse 0 for it.
        StoreNumber(Control<QLineEdit>(b.Control), BoundSetting<double>(s, b),
                    b.Kind == BindingKind::Weight);
        break;
    }
}

void WinPreferences::StoreBound(const QWidget* control)
{
    // The link is the control's object name, so it must match the table's entry; a control without
    // one is passed over silently.
    if (const PrefBinding* b = FindPrefBinding(control->objectName().toStdString()))
        StoreBinding(*b);
}

bool WinPreferences::PickBound(ColorSelector* selector)
{
    const PrefBinding* b = FindPrefBinding(selector->objectName().toStdString());
    // False means that no colour setting is bound to this selector, and no dialog has been shown.
    if (!b || b->Kind != BindingKind::Swatch)
        return false;
    return PickColor(selector, b->Prompt, BoundSetting<Color>(State(), *b));
}

// ---------------------------------------------------------------- handlers

bool WinPreferences::PickColor(ColorSelector* selector, const char* prompt, Color& setting)
{
    // The colour on show is the dialog's starting point. Whatever c holds afterwards goes to the
    // swatch and the setting alike, so the two agree.
    Color c = SwatchOf(selector);
    platform().SelectColor(c, prompt);
    SetSwatch(selector, c);
    setting = c;
    return true;
}
