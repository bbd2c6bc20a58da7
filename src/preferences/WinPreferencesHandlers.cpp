// The Preferences window's handlers, page by page: each stores what its
// control shows, or refuses it with a message and puts the setting back.
#include "preferences/WinPreferences.h"

#include "settings/PreferencesBindings.h"
#include "collection/ViewConditions.h"
#include "colour/RgbSpaces.h"
#include "common/Platform.h"
#include "common/TextCompare.h"
#include "preferences/PRxxxWhiteReference.h"
#include "preferences/PreferencesRules.h"
#include "preferences/WinPreferencesFields.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>

using namespace WinPreferencesFields;

// ---------------------------------------------------------------- collection page

void WinPreferences::PopCollYAxisScaling_Change() { StoreBound(PopCollYAxisScaling()); }

// Runs for both directions of the toggle, so the released button returns at once and leaves the
// storing to the checked one. The scale name and its factor belong together and must change as a
// pair.
void WinPreferences::RdoCollScale1_Action()
{
    if (!RdoCollScale1()->isChecked())
        return;
    State().CollSpecRTScale = "0-1";
    State().CollSpecRTScaleFactor = 1.0;
}

// The counterpart of RdoCollScale1_Action, with factor 100 to go with the percent scale.
void WinPreferences::RdoCollScale100_Action()
{
    if (!RdoCollScale100()->isChecked())
        return;
    State().CollSpecRTScale = "0-100%";
    State().CollSpecRTScaleFactor = 100.0;
}

void WinPreferences::FldCollLogScaleMin_LostFocus()
{
    const double n = ValLocal(Text(FldCollLogScaleMin()));
    // Both limits are accepted. Zero and negative numbers fail, as they must for the lower end of
    // a logarithmic axis, and so does NaN, since its comparisons are false. The setting is written
    // only for an accepted number.
    if (n >= 0.00001 && n <= 1.0) {
        State().CollSpecLogScaleMin = n;
        return;
    }
    platform().Beep();
    platform().MsgBox("The value must be a number between 0.00001 and 1.0, inclusive.");
}

void WinPreferences::ChkCollShowGrid_Action() { StoreBound(ChkCollShowGrid()); }

// The box shows the opposite of the setting: ticked stores false. Code that fills the box from the
// setting has to negate it as well.
void WinPreferences::ChkDataDisplay_Action() { State().CollSpecDrawWithOriginalData = !ChkDataDisplay()->isChecked(); }

void WinPreferences::PopCollEmisLightScale_Change()
{
    // The row is -1 while nothing is selected, and that must not be stored as a scale number.
    const int row = PopCollEmisLightScale()->currentIndex();
    if (row >= 0)
        State().CollSpecScaleEmissiveLight = row;
}

void WinPreferences::RdoCollLineSpecimen_Action() { State().CollSpecDrawWithSpecimenColor = true; }

// Choosing the fixed colour takes over what the swatch shows at that moment, then switches off
// drawing in the specimen's colour.
void WinPreferences::RdoCollLine_Action()
{
    State().CollSpecLineColor = SwatchOf(CSelCollLine());
    State().CollSpecDrawWithSpecimenColor = false;
}

void WinPreferences::FldCollLineWidth_TextChange() { State().CollSpecLineWidth = LineWidthFromText(Text(FldCollLineWidth())); }
// The arrows rewrite only the text. The change of text runs FldCollLineWidth_TextChange, which
// stores the width, so typing and stepping share one path.
void WinPreferences::UpDownArrows4_Up() { FldCollLineWidth()->setText(QText(LineWidthStep(Text(FldCollLineWidth()), true))); }
void WinPreferences::UpDownArrows4_Down() { FldCollLineWidth()->setText(QText(LineWidthStep(Text(FldCollLineWidth()), false))); }

bool WinPreferences::CSelCollGrid_MouseDown() { return PickBound(CSelCollGrid()); }
bool WinPreferences::CSelCollLine_MouseDown() { return PickColor(CSelCollLine(), "Select the line color", State().CollSpecLineColor); }
bool WinPreferences::CSelCollBackground_MouseDown() { return PickBound(CSelCollBackground()); }

// Refills the RGB space popup from a comma-separated list and selects its first row. The old rows
// are cleared first because addItems appends. An empty list leaves one blank row, since splitting
// an empty text gives one empty part.
void WinPreferences::InitRGBSpace(const std::string& list)
{
    QComboBox* pop = PopRGBSpace();
    pop->clear();
    pop->addItems(QText(list).split(QLatin1Char(',')));
    pop->setCurrentIndex(0);
}

namespace {
// Builds the list that InitRGBSpace splits again: A, B and C become "A,B,C", and no names give an
// empty text. A name must not contain a comma itself, or it would come back as two rows.
std::string JoinNames(const std::vector<std::string>& names)
{
    std::string list;
    for (const std::string& n : names)
        list += (list.empty() ? "" : ",") + n;
    return list;
}

// A refused entry beeps, says why and puts the accepted value back, as the
// field shows it (`mask`) unless that would read back as another number.
void Refuse(QLineEdit* field, const std::string& message, double accepted,
            std::string_view mask = "-0.##########")
{
    platform().Beep();
    platform().MsgBox(message);
    // With the mask "0.0000" an accepted 0.31271 would show as 0.3127 and read back as a different
    // number, so KeptValueText gives the longer digits instead. setText also clears the field's
    // modified mark.
    field->setText(QText(KeptValueText(accepted, Format(accepted, mask))));
}

} // namespace

// The spaces on offer depend on the illuminant and on the link box, so the popup is rebuilt on
// each change. The selection goes to the first row.
void WinPreferences::PopDefIllum_Change()
{
    InitRGBSpace(JoinNames(
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked())));
}

// The row number itself is the setting, so reordering the popup's rows would change the meaning of
// stored values.
void WinPreferences::PopDefObs_Change() { State().CollObserver = PopDefObs()->currentIndex(); }

void WinPreferences::ChkLinkRGBToIlluminant_Action()
{
    State().LinkRGBToIlluminant = ChkLinkRGBToIlluminant()->isChecked();
    // The selected name must be read before InitRGBSpace clears the popup.
    const std::string previous = PopRGBSpace()->currentText().toStdString();
    const std::vector<std::string> names =
        RGBSpacesForIlluminant(PopDefIllum()->currentText().toStdString(), ChkLinkRGBToIlluminant()->isChecked());
    InitRGBSpace(JoinNames(names));
    // The popup was filled from names in this order, so index i is also the row. If the former
    // space is no longer offered, the first row chosen by InitRGBSpace stays.
    for (std::size_t i = 0; i < names.size(); ++i)
        if (EqualsIgnoringCase(names[i], previous)) {
            PopRGBSpace()->setCurrentIndex(static_cast<int>(i));
            break;
        }
}

// Carries the slider's whole number to the field and the setting. It also runs when
// FldCIECAM02La_LostFocus moves the slider.
void WinPreferences::SldCollLa_ValueChanged()
{
    const int v = SldCollLa()->value();
    FldCIECAM02La()->setText(QString::number(v));
    State().CollLuminanceAmbient = v;
}

void WinPreferences::FldCIECAM02La_LostFocus()
{
    // The result is empty for text that is not accepted as a positive La. Refuse then shows the
    // stored value again, and neither setting nor slider changes.
    const auto la = PreferencesRules::PositiveLa(Text(FldCIECAM02La()));
    if (!la) {
        return Refuse(FldCIECAM02La(), "The adapting luminance La must be greater than 0.",
                      State().CollLuminanceAmbient);
    }
    // Store before moving the slider, because the move may run SldCollLa_ValueChanged, which
    // stores again. If 63.7 is typed with the slider at 64, the slider stays and 63.7 is kept;
    // from 50 it moves, and field and setting both become 64. In the other order the field would
    // show 64 while the setting held 63.7.
    State().CollLuminanceAmbient = *la;
    // Moving the slider writes its whole number back; a slider that stays keeps the typed value.
    SldCollLa()->setValue(static_cast<int>(std::clamp(std::round(*la), 1.0, 1000.0)));
}

void WinPreferences::PopCollLightUnits_Change() { StoreBound(PopCollLightUnits()); }
void WinPreferences::PopCollMonitorUnits_Change() { StoreBound(PopCollMonitorUnits()); }

void WinPreferences::PopCollViewCond_Change()
{
    // The three factors describe one surround and are stored together. If the row's text is not a
    // known surround, none of them changes.
    SurroundFactors f{};
    if (!SurroundForRow(PopCollViewCond()->currentText().toStdString(), f))
        return;
    State().CollCcoef = f.c;
    State().CollChromInductFactor = f.Nc;
    State().CollDegreeOfAdapt = f.F;
}

void WinPreferences::SetTabChecks(int tab, bool ticked)
{
    // The tab's boxes are found through the bindings table, so a new box joins its All and None
    // buttons once its binding carries the tab number. Every binding with such a number must name
    // a QCheckBox.
    for (const PrefBinding& b : PreferencesBindings())
        if (b.Tab == tab)
            Control<QCheckBox>(b.Control)->setChecked(ticked);
}

void WinPreferences::PopRGBMonitor_Change()
{
    const RGBSpaceParams* space = FindRGBSpace(PopRGBMonitor()->currentText().toStdString());
    if (!space)
        return; // "Custom" starts from the values on show
    // The order is that of the first eight monitor fields: white, red, green and blue, each with x
    // before y. FldMonitor_LostFocus derives the pair and the axis from the same order, so the two
    // must change together.
    const double values[8] = {space->xw, space->yw, space->xr, space->yr, space->xg, space->yg, space->xb, space->yb};
    const std::array<QLineEdit*, 9> fields = MonitorFields();
    for (std::size_t i = 0; i < 8; ++i)
        fields[i]->setText(QText(Format(values[i], "0.0000")));
    // Gamma is not a chromaticity and is written apart from the loop.
    FldGamma()->setText(QText(Format(space->gamma, "0.0000")));
}

void WinPreferences::ChkPDFReportLogoImage_Action()
{
    // The choice of a logo file is open only while the logo is in use, so the button follows the
    // box.
    State().PDFReportUseLogo = ChkPDFReportLogoImage()->isChecked();
    BtnOpenLogoFile()->setEnabled(ChkPDFReportLogoImage()->isChecked());
}

void WinPreferences::SldSearchTolerance_ValueChanged()
{
    // The slider counts hundredths, so 12 gives 0.12. The divisor must stay a floating-point
    // number: in whole numbers every position from 5 to 15 would give 0.
    State().SearchTolerance = SldSearchTolerance()->value() / 100.0;
    FldSearchTolerance()->setText(PreferenceNumberText(State().SearchTolerance));
}

// Works like SldCollLa_ValueChanged, but for the difference page's own La, which is a separate
// setting.
void WinPreferences::SldDiffLa_ValueChanged()
{
    const int v = SldDiffLa()->value();
    FldDiffCIECAM02La()->setText(QString::number(v));
    State().DiffLuminanceAmbient = v;
}

void WinPreferences::PopDiffViewCond_Change()
{
    // As on the collection page, an unknown row leaves all three factors as they were.
    SurroundFactors f{};
    if (!SurroundForRow(PopDiffViewCond()->currentText().toStdString(), f))
        return;
    State().DiffCcoef = f.c;
    State().DiffChromInductFactor = f.Nc;
    State().DiffDegreeOfAdapt = f.F;
}

void WinPreferences::ChkDiffShowGrid_Action()
{
    // One box controls the horizontal and the vertical grid lines, which are separate settings.
    State().DiffSpecShowGridH = ChkDiffShowGrid()->isChecked();
    State().DiffSpecShowGridV = ChkDiffShowGrid()->isChecked();
}

void WinPreferences::FldDiffLineWidth_TextChange() { StoreBound(FldDiffLineWidth()); }

// ---------------------------------------------------------------- difference page

void WinPreferences::PopPFMetric_Change()
{
    // This setting is the row's text, not its number, so renaming a row changes what is stored.
    // With no row selected the old metric stays.
    if (PopPFMetric()->currentIndex() >= 0)
        State().DiffPassFailMetric = PopPFMetric()->currentText().toStdString();
}

void WinPreferences::FldThreshold_LostFocus(QLineEdit* field) { FldNumber_LostFocus(field); }
void WinPreferences::FldWeight_LostFocus(QLineEdit* field) { FldNumber_LostFocus(field); }

// The shared check for weights and thresholds. The field's object name leads to its binding, which
// gives both the rule and the setting. A weight must be above 0, while a threshold may be 0: the
// text "0" is refused in a weight field and stored in a threshold field.
void WinPreferences::FldNumber_LostFocus(QLineEdit* field)
{
    const PrefBinding* b = FindPrefBinding(field->objectName().toStdString());
    // The kind is tested before BoundSetting<double>, because a binding of another kind need not
    // refer to a double.
    if (!b || (b->Kind != BindingKind::Weight && b->Kind != BindingKind::Threshold))
        return;
    const bool weight = b->Kind == BindingKind::Weight;
    // This is a reference into the settings, so the assignment at the end stores the number, and
    // until then it holds the accepted value that Refuse puts back.
    double& setting = BoundSetting<double>(State(), *b);
    const double v = ValLocal(Text(field));
    if (!(weight ? FiniteAbove(v, 0) : FiniteAtLeast(v, 0)))
        return Refuse(field, weight ? "The weighting factor must be greater than 0." : "The threshold must be 0 or greater.",
                      setting);
    setting = v;
}

void WinPreferences::FldZone_LostFocus(int k)
{
    QLineEdit* zones[4] = {FldZone0(), FldZone1(), FldZone2(), FldZone3()};
    QLineEdit* field = zones[k];
    // Passing through a field changes nothing; only an edit is checked.
    if (!field->isModified())
        return;
    std::vector<double>& stored = State().DiffZoneValues;
    // PushZones works on this copy, so a refused entry leaves the stored limits untouched. The
    // at() calls throw if fewer than four limits are stored.
    std::array<double, 4> limits{stored.at(0), stored.at(1), stored.at(2), stored.at(3)};
    const std::string message = PreferencesRules::PushZones(limits, k, ValLocal(Text(field)));
    if (!message.empty()) {
        platform().MsgBox(message);
        const double kept = stored.at(static_cast<std::size_t>(k));
        // setText clears the modified mark, so leaving the field again without typing brings no
        // second message.
        field->setText(QText(KeptValueText(kept, Format(kept, "#0.00"))));
        field->selectAll();
        return;
    }
    // An accepted limit may have moved its neighbours, so each changed limit is stored and shown.
    // The edited field is rewritten even if its number is the same, which turns "1.5" into "1.50".
    for (std::size_t j = 0; j < 4; ++j)
        if (limits[j] != stored[j] || static_cast<int>(j) == k) {
            stored[j] = limits[j];
            // The field may show fewer digits than are stored: 1.234 is kept but shown as 1.23.
            // Because setText clears the modified mark, passing through the field later does not
            // store the shortened number.
            zones[j]->setText(QText(Format(limits[j], "#0.00")));
        }
}

bool WinPreferences::CSelDiffChartSurround_MouseDown() { return PickBound(CSelDiffChartSurround()); }
bool WinPreferences::CSelDiffGrid_MouseDown() { return PickBound(CSelDiffGrid()); }
bool WinPreferences::CSelDiffAxesColor_MouseDown() { return PickBound(CSelDiffAxesColor()); }
bool WinPreferences::CSelDiffBackground_MouseDown() { return PickBound(CSelDiffBackground()); }
bool WinPreferences::CSelDiffLine_MouseDown() { return PickBound(CSelDiffLine()); }
// As on the collection page, the new text runs FldDiffLineWidth_TextChange, which does the
// storing.
void WinPreferences::UpDownArrows2_Up() { FldDiffLineWidth()->setText(QText(LineWidthStep(Text(FldDiffLineWidth()), true))); }
void WinPreferences::UpDownArrows2_Down() { FldDiffLineWidth()->setText(QText(LineWidthStep(Text(FldDiffLineWidth()), false))); }
void WinPreferences::PopDiffObserver_Change() { StoreBound(PopDiffObserver()); }
void WinPreferences::PopDiffIlluminant_Change() { StoreBound(PopDiffIlluminant()); }

void WinPreferences::FldDiffCIECAM02La_LostFocus()
{
    const auto la = PreferencesRules::PositiveLa(Text(FldDiffCIECAM02La()));
    if (!la)
        return Refuse(FldDiffCIECAM02La(), "The adapting luminance La must be greater than 0.",
                      State().DiffLuminanceAmbient);
    // The order matters as in FldCIECAM02La_LostFocus: a slider that moves overwrites this with
    // its whole number. A typed 1200 puts the slider at its limit of 1000, and is kept if the
    // slider already stood there.
    State().DiffLuminanceAmbient = *la;
    SldDiffLa()->setValue(static_cast<int>(std::clamp(std::round(*la), 1.0, 1000.0)));
}



// ---------------------------------------------------------------- search page

void WinPreferences::FldSearchLineWidth_TextChange() { State().SearchSpecLineWidth = LineWidthFromText(Text(FldSearchLineWidth())); }
// The width is stored by FldSearchLineWidth_TextChange when the text changes.
void WinPreferences::UpDownArrows3_Up() { FldSearchLineWidth()->setText(QText(LineWidthStep(Text(FldSearchLineWidth()), true))); }
void WinPreferences::UpDownArrows3_Down() { FldSearchLineWidth()->setText(QText(LineWidthStep(Text(FldSearchLineWidth()), false))); }

void WinPreferences::ChkSearchShowGrid_Action() { StoreBound(ChkSearchShowGrid()); }

bool WinPreferences::CSelSearchSpecBackgroundColor_MouseDown() { return PickBound(CSelSearchSpecBackgroundColor()); }
bool WinPreferences::CSelSearchSpecGridColor_MouseDown() { return PickBound(CSelSearchSpecGridColor()); }
bool WinPreferences::CSelSearchGraphLineColor_MouseDown() { return PickBound(CSelSearchGraphLineColor()); }

// ---------------------------------------------------------------- graph 2D page

void WinPreferences::PopHAxis_Change() { StoreBound(PopHAxis()); }
void WinPreferences::PopVAxis_Change() { StoreBound(PopVAxis()); }
void WinPreferences::PopLocus_Change() { StoreBound(PopLocus()); }

void WinPreferences::ChkGraph2DShowGrid_Action()
{
    // One box stands for three settings: the grid lines in both directions and the axes.
    const bool on = ChkGraph2DShowGrid()->isChecked();
    State().Graph2DShowGridH = on;
    State().Graph2DShowGridV = on;
    State().Graph2DShowAxes = on;
}

void WinPreferences::ChkShowLocus_Action() { StoreBound(ChkShowLocus()); }
void WinPreferences::ChkConnect_Action() { StoreBound(ChkConnect()); }
void WinPreferences::ChkJoin_Action() { StoreBound(ChkJoin()); }
void WinPreferences::ChkArrowHeads_Action() { StoreBound(ChkArrowHeads()); }
// RdoMarker and RdoSpecimen1 write the same setting from opposite sides: a checked RdoMarker
// stores true, a checked RdoSpecimen1 false.
void WinPreferences::RdoMarker_Action() { State().Graph2DDrawWithGroupAttributes = RdoMarker()->isChecked(); }
void WinPreferences::RdoSpecimen1_Action() { State().Graph2DDrawWithGroupAttributes = !RdoSpecimen1()->isChecked(); }

void WinPreferences::FldGraphWhole_LostFocus(QLineEdit* field)
{
    // An entry outside the binding's Low to High is clamped without a message. A field with no
    // whole-number binding stores nothing.
    const PrefBinding* b = FindPrefBinding(field->objectName().toStdString());
    if (b && b->Kind == BindingKind::Whole)
        BoundSetting<int64_t>(State(), *b) = PreferencesRules::WholeClamped(Text(field), b->Low, b->High);
}

// Steps a whole-number field and stores the result itself, because setText does not make the field
// lose the focus and so FldGraphWhole_LostFocus would not run.
void WinPreferences::GraphArrow(QLineEdit* field, bool up)
{
    const PrefBinding* b = FindPrefBinding(field->objectName().toStdString());
    const bool bound = b && b->Kind == BindingKind::Whole;
    // A fraction is cut off before the step, so "2.7" steps from 2. The lower limit is 1, and the
    // upper one is the binding's ArrowHigh, or 99 for a field without a whole-number binding.
    const int64_t v = StepWhole(TruncateToInt64(ValLocal(Text(field))), up, 1, bound ? b->ArrowHigh : 99);
    field->setText(QString::number(v));
    // The arrows store what they show: each bounds only the side it moves toward.
    if (bound)
        BoundSetting<int64_t>(State(), *b) = v;
}

// ---------------------------------------------------------------- miscellaneous and reports pages

void WinPreferences::FldMonitor_LostFocus(QLineEdit* field)
{
    AppState& s = State();
    const std::array<QLineEdit*, 9> fields = MonitorFields();
    // The position in MonitorFields tells which value this is. A field that is not in the list
    // gives the list's size and is left alone.
    const std::size_t i = static_cast<std::size_t>(std::find(fields.begin(), fields.end(), field) - fields.begin());
    if (i == fields.size())
        return;
    double v = 0;
    const std::string unread = PreferencesRules::ReadMonitorField(i, Text(field), v);
    // Gamma is handled before MonPrimaries is read, because that list holds the chromaticities and
    // not the gamma value. Anything below 1e-9 counts as not greater than 0.
    if (i == PreferencesRules::MonitorGammaField) {
        if (!unread.empty() || v < 1e-9)
            return Refuse(field, "The gamma value must be greater than 0.0", s.MonGamma);
        s.MonGamma = v;
        return;
    }
    const double accepted = s.MonPrimaries.at(i);
    if (!unread.empty())
        return Refuse(field, unread, accepted, "0.0000");
    // The index splits into a pair and an axis. For i = 5, i / 2 = 2 is the green pair, the odd
    // number means y, and 5 ^ 1 = 4 is its x. The new value is checked against the stored partner,
    // not against the text in the partner's field.
    const std::string message =
        PreferencesRules::CheckChromaticity(static_cast<int>(i / 2), i % 2 == 1, v, s.MonPrimaries.at(i ^ 1));
    if (!message.empty())
        return Refuse(field, message, accepted, "0.0000");
    // Reached only when the text could be read and the pair passed its check, so a refused entry
    // never gets into the settings.
    s.MonPrimaries[i] = v;
}

void WinPreferences::FldLightThreshold_LostFocus()
{
    AppState& s = State();
    double t = ValLocal(Text(FldLightThreshold()));
    // The isfinite test is needed for NaN, which would slip past the comparison because NaN < 1e-9
    // is false. Unlike the fields that use Refuse, this one falls back to a fixed 0.0001 and not
    // to the previous setting.
    if (!std::isfinite(t) || t < 1e-9) {
        platform().Beep();
        // The message is built before t is replaced, so it names the number that was read.
        platform().MsgBox("The Light Threshold Value was read as " + Format(t, "-0.##########") +
                          ". The value must be greater than 0.0, resetting to 0.0001");
        t = 0.0001;
        // The field shows what was stored, so closing cannot store the refused text.
        FldLightThreshold()->setText(PreferenceNumberText(t));
    }
    s.LightThreshold = t;
    // The specimen threshold is derived from the average and must follow each change: an average
    // of 50 with 0.0001 gives 0.005. Without a defined specimen there is no average to use.
    if (s.RelSpecDefined)
        s.RelSpecimenThreshold = s.RelSpecimenAverage * t;
}

void WinPreferences::BtnOpenPRxxxRef_Action()
{
    // An empty result means that no file was chosen, and everything stays as it was.
    const std::string chosen = platform().OpenFileDialog("", FileTypeRegistry::DialogTypes(DocumentOpenFilter));
    if (chosen.empty())
        return;
    AppState& s = State();
    // Loading reports failure through a message. The reference specimen is read for the label, and
    // the file noted as used, only after the message has come back empty.
    const std::string message = LoadPRxxxWhiteReference(chosen, s);
    if (!message.empty()) {
        platform().MsgBox(message);
        return;
    }
    platform().FileUsed(chosen);
    TxtPRxxxWhiteReference()->setText(QText(s.PR_RefSpecimen->Id1));
}

void WinPreferences::BtnOpenLogoFile_Action()
{
    const std::string chosen = platform().OpenFileDialog("", FileTypeRegistry::DialogTypes(FileTypesImages::All()));
    if (chosen.empty())
        return; // cancelled: the previous file, picture and label stay
    const std::filesystem::path file(chosen);
    // The image is loaded into a new object, so a file that cannot be read leaves the present logo
    // in place. The shared pointer keeps the image alive in the settings after this handler
    // returns.
    auto picture = std::make_shared<QImage>();
    if (!std::filesystem::exists(file) || !picture->load(QText(file.string())) || picture->isNull()) {
        platform().MsgBox("The report logo file has not been loaded.");
        return;
    }
    platform().FileUsed(chosen);
    // The path, the image and the label change together, and only after a successful load, so they
    // describe the same file.
    State().PDFReportLogoFile = file;
    State().PDFReportLogo = picture;
    LblPDFReportLogoFile()->setText(QText(file.filename().string()));
}
