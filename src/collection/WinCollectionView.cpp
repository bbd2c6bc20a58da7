// The collection window's view settings: observer, illuminant, units,
// CIECAM02 surround, RGB space, references, list columns, spectrum-graph
// options, transposition, appended averages, activation and recalculation.
#include "collection/WinCollection.h"

#include "settings/AppMonitor.h"
#include "settings/AppWorkingSpace.h"
#include "ui/MenuBar1.h"
#include "ui/SelectedRows.h"
#include "collection/ChromaticityPoints.h"
#include "collection/CollectionWindows.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/ViewConditions.h"
#include "collection/ViewSettings.h"
#include "colour/WinRGBPrimaries.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "common/TextCompare.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "ui/FormControls.h"
#include "ui/ShownText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include "ui/QtText.h"

namespace {

// La as the field shows it, with the user's decimal separator.
QString LuminanceText(double la)
{
    // Fifteen significant digits show a typed 318.31 as 318.31, without the trailing noise a
    // double's full 17 digits would bring. QString::number writes a point in every locale, hence
    // the replacement that follows.
    QString text = QString::number(la, 'g', 15);
    text.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
    return text;
}


void SetSingleRow(QTableWidget* field, const std::string& text)
{
    // Refilled, the field would look and act the same (a refill resets its
    // selection and current cell, so only a field without them is left).
    const QString shown = ShownText(text);
    // A null held stands for any row count but one, or for an empty cell; both lead to the refill.
    // The flags are compared with a new item's, so a cell whose flags were altered is refilled
    // too.
    const QTableWidgetItem* held = field->rowCount() == 1 ? field->item(0, 0) : nullptr;
    if (held && field->columnCount() == 1 && held->text() == shown && held->flags() == QTableWidgetItem().flags() &&
        !field->selectionModel()->hasSelection() && !field->currentIndex().isValid())
        return;
    field->clearContents();
    field->setRowCount(1);
    field->setItem(0, 0, new QTableWidgetItem(shown));
}

} // namespace

// --- Recalculation and list refresh ---

Specimen* WinCollection::RowSpecimen(int row) const { return Collection().RowSpecimen(row); }

// Recomputes the specimens under the conditions already in force; a change of conditions goes
// through ChangeConditions instead.
void WinCollection::RecalcColorimetry()
{
    if (RowCount() < 1)
        return;
    // Both the list model and the window are told before Recalculate touches the specimens. The
    // failure text waits until after ListRefresh, so the message appears over the new values.
    listModel_->SpecimensAboutToChange(nullptr);
    SpecimensAboutToChange(nullptr);
    const std::string failure = Collection().Recalculate();
    ListRefresh();
    if (!failure.empty())
        platform().MsgBox("** Error ** Not every specimen could be recalculated. " + failure);
}

void WinCollection::ChangeConditions(const CollectionConditions& next) { session_.ChangeConditions(next); }

// Brings the window in line after a change of conditions, doing just the parts the change flags
// ask for; UpdateList runs whatever the flags. A failure is reported last, when the display
// already matches the new state.
void WinCollection::ConditionsChanged(const ConditionsChange& change)
{
    if (change.Illuminant && PopIlluminant->currentIndex() != Conditions().illuminantindex) {
        // An import brought the file's illuminant into force.
        ScopedFlag guard(Updating);
        // Without the guard this would run PopIlluminant_Change, which would refill the RGB list
        // and start a second change from inside the first.
        PopIlluminant->setCurrentIndex(static_cast<int>(Conditions().illuminantindex));
    }
    // The label comes before the list: ListRefresh passes ObsIllum on through ViewSettings, so the
    // other order would fill the columns with the old label.
    if (change.Label())
        UpdateObsIllum();
    if (change.Recalculated)
        ListRefresh();
    if (change.Swatches())
        UpdateListColorBoxes();
    // The panels and both graphs of the selection.
    UpdateList();
    // A new reference also puts the first selected specimen back in the
    // inspector and patch when several rows are selected.
    if ((change.Relative || change.CustomIlluminant) && SelectedRows().size() > 1)
        SelectSpecimen();
    if (change.Illuminant)
        ColorPatch1->repaint();
    if (!change.Failure.empty())
        platform().MsgBox("** Error ** Not every specimen could be recalculated. " + change.Failure);
}

void WinCollection::UpdateObsIllum()
{
    // ObsIllum is kept apart from the label control, which may not exist; ViewSettings reads the
    // string, not the control.
    ObsIllum = ObsIllumLabel(Conditions().observerindex, Conditions().illuminantindex, Conditions().RelCalculate);
    if (LblViewCon)
        LblViewCon->setText(Q(ObsIllum));
}

void WinCollection::UpdateRGB(const std::string& name, double xr, double yr, double xg, double yg, double xb,
                              double yb, double xw, double yw, double gamma)
{
    // Writes straight into the collection's conditions. Nothing is recalculated or redrawn here,
    // unlike the handlers that pass a changed copy to ChangeConditions.
    CollectionModel::SetRGBSpace(Collection().Conditions, name, xr, yr, xg, yg, xb, yb, xw, yw, gamma);
}

void WinCollection::UpdateListColorBoxes()
{
    // Without a monitor profile there is no white point, matrix or gamma to convert with, so the
    // swatches stay as they are. A row that has no specimen gets no colour.
    const MonitorProfile* a = appMonitorProfile();
    const int rows = listModel_->rowCount();
    if (!a || RowCount() < 1)
        return;
    listModel_->SetSwatches(0, rows - 1, [this, a](int r) {
        const Specimen* s = RowSpecimen(r);
        return s ? std::optional<QColor>(ToQColor(SpecModule::SwatchColor(*s, a->MonWhite, a->MonXYZtoRGB, a->MonInvGamma)))
                 : std::nullopt;
    });
}

void WinCollection::ClearColorValues() {}

CollectionViewSettings WinCollection::ViewSettings() const
{
    // Gathers a snapshot by value from two places: the collection's conditions and the window's
    // own ObsIllum and DrawWithOriginalData.
    CollectionViewSettings v;
    v.RelCalculate = Conditions().RelCalculate;
    v.LightUnits = Conditions().LightUnits;
    v.MonitorUnits = Conditions().MonitorUnits;
    v.RGBspace = Conditions().RGBspace;
    v.ObsIllum = ObsIllum;
    v.DrawWithOriginalData = DrawWithOriginalData;
    return v;
}

void WinCollection::FillColumnData(int64_t row)
{
    // The range is tested on the 64-bit value, before the casts below narrow it to int.
    if (row < 0 || row >= listModel_->rowCount())
        return;
    listModel_->FillColumns(static_cast<int>(row), static_cast<int>(row), ViewSettings());
}

void WinCollection::ListRefresh()
{
    // With two or more rows selected the columns are left alone; a single selected row or none
    // lets the whole list be refilled.
    const int rows = listModel_->rowCount();
    if (RowCount() < 1 || rows < 1 || SelectedRows().size() > 1)
        return;
    listModel_->FillColumns(0, rows - 1, ViewSettings());
}

void WinCollection::UpdateChromaticityGraph()
{
    std::vector<const Specimen*> selected;
    // Rows without a specimen are skipped. With nothing selected the old group is still deleted
    // and one built from an empty list takes its place.
    for (int r : SelectedRows())
        if (const Specimen* s = RowSpecimen(r))
            selected.push_back(s);
    GraphChromaticity->DeleteAllGroups();
    GraphChromaticity->AddGroup(ChromaticityGroup(selected, Conditions().RelCalculate));
    GraphChromaticity->NeedsRedrawing = true;
    GraphChromaticity->Refresh();
}

// --- Observer, illuminant and units ---

void WinCollection::ChangeConditionRow(QComboBox* popup, int64_t CollectionConditions::*condition)
{
    // A popup without a current row reports -1, which must not be stored as a condition. Updating
    // is set while code, not the user, moves the popup.
    if (Updating || popup->currentIndex() < 0)
        return;
    // Works on a copy and names the field through a member pointer, so one body serves observer,
    // light units and monitor units. The conditions in force change only through ChangeConditions.
    CollectionConditions next = Conditions();
    next.*condition = popup->currentIndex();
    ChangeConditions(next);
}

void WinCollection::PopObserver_Change() { ChangeConditionRow(PopObserver, &CollectionConditions::observerindex); }

void WinCollection::PopIlluminant_Change()
{
    if (Updating || PopIlluminant->currentIndex() < 0)
        return;
    const QString text = PopIlluminant->currentText();
    // The text is compared rather than the row number, so the test holds wherever "Custom" stands
    // in the popup.
    if (text.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0 && !Conditions().CustomIlluminantDefined) {
        // A row of zeros would make every colour black: keep what is in force.
        {
            ScopedFlag guard(Updating);
            // The inner scope ends the guard before the message box opens, so Updating is not left
            // set while the user reads it.
            PopIlluminant->setCurrentIndex(static_cast<int>(Conditions().illuminantindex));
        }
        platform().MsgBox("A custom illuminant must first be dropped or pasted onto the \"Custom Light Specimen\" "
                          "field.");
        return;
    }
    // Illuminant and RGB space are both written to this one copy and handed over together at the
    // end.
    CollectionConditions next = Conditions();
    next.illuminantindex = PopIlluminant->currentIndex();

    // The RGB space goes back to the first one the illuminant offers, as if
    // chosen; the specimens are computed once, under both changes.
    const bool linked = appWorkingSpace() ? appWorkingSpace()->LinkRGBToIlluminant : true;
    {
        // Clearing, refilling and selecting can each signal a change of row; unblocked,
        // PopRGBSpace_Change could start a change of its own while the illuminant is still the old
        // one.
        const QSignalBlocker blocker(PopRGBSpace);
        PopRGBSpace->clear();
        for (const std::string& name : RGBSpacesForIlluminant(S(text), linked))
            PopRGBSpace->addItem(Q(name));
        PopRGBSpace->setCurrentIndex(0);
    }
    const std::string space = S(PopRGBSpace->currentText());
    // A name that FindRGBSpace does not know leaves the RGB values of next as they were; the
    // illuminant change still goes ahead.
    if (const RGBSpaceParams* p = FindRGBSpace(space))
        CollectionModel::SetRGBSpace(next, space, p->xr, p->yr, p->xg, p->yg, p->xb, p->yb, p->xw, p->yw, p->gamma);

    // Must follow the new illuminantindex, since it works on next, and precede ChangeConditions,
    // which takes next as finished.
    CollectionModel::PutIlluminantInForce(next);
    ChangeConditions(next);
}

void WinCollection::PopLightUnits_Change() { ChangeConditionRow(PopLightUnits, &CollectionConditions::LightUnits); }
void WinCollection::PopMonitorUnits_Change() { ChangeConditionRow(PopMonitorUnits, &CollectionConditions::MonitorUnits); }

// --- CIECAM02 viewing conditions ---

void WinCollection::PopViewCond_Change()
{
    if (Updating)
        return;
    CollectionConditions next = Conditions();
    SurroundFactors f{};
    // The three factors are replaced together or not at all: a row that SurroundForRow does not
    // recognise keeps the present ones.
    if (SurroundForRow(S(PopViewCond->currentText()), f)) {
        next.Ccoef = f.c;
        next.ChromInductFactor = f.Nc;
        next.DegreeOfAdapt = f.F;
    }
    ChangeConditions(next);
}

void WinCollection::FldCIECAM02La_LostFocus()
{
    if (Updating)
        return;
    // ValLocal reads the number as the user writes it; the raw text is not checked beyond what it
    // returns.
    const double typed = ValLocal(S(FldCIECAM02La->text()));
    // CIECAM02 adapts to nothing at La 0 or below: every colour would come out
    // the same grey; an infinite La makes every appearance value NaN.
    if (!FiniteAbove(typed, 0)) {
        platform().MsgBox("The adapting field luminance must be a number greater than 0 cd/m^2.");
        const double la = Conditions().LuminanceAmbient;
        // The refused text is replaced by the luminance still in force, and the conditions are not
        // touched.
        FldCIECAM02La->setText(Q(KeptValueText(la, S(LuminanceText(la)))));
        return;
    }
    CollectionConditions next = Conditions();
    next.LuminanceAmbient = typed;
    // Halves away from zero; the slider holds the value to its range. A
    // slider that moves gives La its whole value and the field its digits,
    // as its own handler would, within this one change.
    const double bounded = std::clamp(next.LuminanceAmbient, -1.0e6, 1.0e6);
    // Remembered to tell whether the slider really moves. With the slider at 64, typing 63.6
    // rounds to 64, nothing moves and La stays 63.6; typing 70.4 moves it to 70, if its range
    // allows, and La becomes 70.
    const int before = SldLa->value();
    {
        const QSignalBlocker blocker(SldLa);
        // The clamp above keeps the rounded value within int: 1e12 typed arrives here as 1000000,
        // which the slider then cuts to its own maximum.
        SldLa->setValue(static_cast<int>(std::llround(bounded)));
    }
    if (SldLa->value() != before) {
        FldCIECAM02La->setText(QString::number(SldLa->value()));
        // Read back from the slider, not from the rounded number, so a value beyond the slider's
        // range becomes the end of that range in the field and in La alike.
        next.LuminanceAmbient = SldLa->value();
    }
    ChangeConditions(next);
}

void WinCollection::SldLa_ValueChanged()
{
    if (Updating)
        return;
    // The slider holds whole numbers, so moving it drops any fraction La had. The field is
    // rewritten here because only the slider was touched.
    FldCIECAM02La->setText(QString::number(SldLa->value()));
    CollectionConditions next = Conditions();
    next.LuminanceAmbient = SldLa->value();
    ChangeConditions(next);
}

// --- RGB space ---

void WinCollection::PopRGBSpace_Change()
{
    if (Updating || PopRGBSpace->currentIndex() < 0)
        return;
    const std::string name = S(PopRGBSpace->currentText());
    if (EqualsIgnoringCase(name, "Custom")) {
        // The space is built from the custom window's values once it accepts them.
        WinRGBPrimaries* custom = WinRGBPrimaries::Instance();
        // Drops a connection left by an earlier choice of "Custom" whose window was never
        // accepted; otherwise one acceptance would apply the space twice.
        QObject::disconnect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, nullptr);
        connect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, [this, custom] {
            // The connection serves one acceptance and removes itself, so values accepted later,
            // perhaps for another collection, do not reach this one.
            QObject::disconnect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, nullptr);
            CustomRGBSpaceAccepted(custom->Values());
        });
        // The handler returns with the old RGB space still in force; it changes only when the
        // values are accepted.
        custom->show();
        custom->raise();
        return;
    }
    const RGBSpaceParams* p = FindRGBSpace(name);
    // An unknown name changes nothing and the popup is left as the user set it.
    if (!p)
        return;
    CollectionConditions next = Conditions();
    CollectionModel::SetRGBSpace(next, name, p->xr, p->yr, p->xg, p->yg, p->xb, p->yb, p->xw, p->yw, p->gamma);
    ChangeConditions(next);
}

void WinCollection::CustomRGBSpaceAccepted(const std::array<double, 9>& v)
{
    CollectionConditions next = Conditions();
    // The order of v is fixed by this call: x and y of red, green, blue and white in elements 0 to
    // 7, gamma in element 8.
    CollectionModel::SetRGBSpace(next, "Custom", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    ChangeConditions(next);
}

// --- Relative and custom-illuminant references ---

std::shared_ptr<Specimen> WinCollection::DroppedSpecimen(const QString& text) const
{
    // The row was dragged from the front collection window, or from this one.
    const WinCollection* front = FrontCollection();
    return (front ? front : this)->Session().ReferenceCopy(text.toStdString());
}

void WinCollection::FldCustomIlluminant_DropObject(const QString& text)
{
    // Null when the dropped text yields no specimen; the drop is then ignored without a message.
    std::shared_ptr<Specimen> s = DroppedSpecimen(text);
    if (!s)
        return;
    if (s->Type != SpectrumType::Light) {
        platform().MsgBox("The custom illuminant specimen must be of the type emissive-light.");
        return;
    }
    UseCustomIlluminant(s);
}

void WinCollection::UseCustomIlluminant(const std::shared_ptr<Specimen>& s)
{
    // Needs a non-null specimen, which the drop handler has checked. The pointer and its defined
    // flag are set together, because PopIlluminant_Change lets "Custom" through on the flag alone.
    SetSingleRow(FldCustomIlluminant, s->Id1);
    CollectionConditions next = Conditions();
    next.CustomIlluminant = s;
    next.CustomIlluminantDefined = true;
    ChangeConditions(next);
}

void WinCollection::FldRelative_DropObject(const QString& text)
{
    std::shared_ptr<Specimen> s = DroppedSpecimen(text);
    if (!s)
        return;
    // Any type but observer may serve as reference, whereas the custom illuminant accepts one type
    // only.
    if (s->Type == SpectrumType::Observer) {
        platform().MsgBox("The reference specimen cannot be of type observer.");
        return;
    }
    UseRelativeReference(s);
}

void WinCollection::UseRelativeReference(const std::shared_ptr<Specimen>& s)
{
    SetSingleRow(FldRelative, s->Id1);
    tRelSpecimen = s;
    // The reference and the relative mode travel in the same copy, so the specimens are not
    // computed once for each.
    CollectionConditions next = Conditions();
    next.RelSpec = s;
    next.RelCalculate = true;
    {
        // The box shows the mode; the one recalculation below puts it in force.
        ScopedFlag guard(Updating);
        ChkRelative->setChecked(true);
        ChkRelative->setEnabled(true);
    }
    ChangeConditions(next);
}

void WinCollection::ChkRelative_Action()
{
    if (Updating)
        return;
    if (!EnableSave && !EnableSaveAs) {
        // Nothing to compute yet: the box keeps showing the mode in force.
        ScopedFlag guard(Updating);
        ChkRelative->setChecked(Conditions().RelCalculate);
        return;
    }
    CollectionConditions next = Conditions();
    // Only the mode changes; RelSpec stays in the conditions, so ticking the box again needs no
    // new drop.
    next.RelCalculate = ChkRelative->isChecked();
    ChangeConditions(next);
}

// --- Spectrum graph settings ---

void WinCollection::PopYAxisScaling_Change()
{
    if (Updating || PopYAxisScaling->currentIndex() < 0)
        return;
    YAxisScaling = PopYAxisScaling->currentIndex();
    // The axis is set from the new YAxisScaling before the graph is redrawn with it.
    SetSpectrumGraphVAxis();
    UpdateSpectrumGraph();
}

void WinCollection::ChkDataDisplay_Action()
{
    if (Updating)
        return;
    // The sense is reversed: a ticked box means the original data is not drawn. Event_Activate
    // applies the same reversal when it writes the box.
    DrawWithOriginalData = !ChkDataDisplay->isChecked();
    UpdateList();
    UpdateSpectrumGraph();
}

void WinCollection::ChkShowGrid_Action()
{
    if (Updating)
        return;
    // One box drives both grid directions, so they are switched on and off together.
    SpectrumGraph->ShowGridH = ChkShowGrid->isChecked();
    SpectrumGraph->ShowGridV = ChkShowGrid->isChecked();
    UpdateSpectrumGraph();
}

void WinCollection::PopEmisLightScale_Change()
{
    if (Updating)
        return;
    const QString text = PopEmisLightScale->currentText();
    // Matched by text in any letter case. A text that fits none of the three leaves
    // ScaleEmissiveLight as it was, yet the magnification is still reset and the graph redrawn.
    if (text.compare(QLatin1String("Maximum of each"), Qt::CaseInsensitive) == 0)
        ScaleEmissiveLight = 0;
    else if (text.compare(QLatin1String("Maximum of all"), Qt::CaseInsensitive) == 0)
        ScaleEmissiveLight = 1;
    else if (text.compare(QLatin1String("560 nm"), Qt::CaseInsensitive) == 0)
        ScaleEmissiveLight = 2;
    SpectrumGraph->ResetMagnification();
    UpdateSpectrumGraph();
}

void WinCollection::FldLineWidth_TextChange()
{
    if (Updating)
        return;
    SpectrumLineWidth = LineWidthFromText(S(FldLineWidth->text()));
    UpdateList();
}

// The arrows rewrite the field's text only; SpectrumLineWidth is derived from that text in
// FldLineWidth_TextChange.
void WinCollection::UpDownArrows3_Up() { FldLineWidth->setText(Q(LineWidthStep(S(FldLineWidth->text()), true))); }
void WinCollection::UpDownArrows3_Down() { FldLineWidth->setText(Q(LineWidthStep(S(FldLineWidth->text()), false))); }

void WinCollection::RdoSpecimen_Action()
{
    if (Updating)
        return;
    // Only the drawing flag is set. SpotColor is left alone, and the other radio button overwrites
    // it with the selector's colour.
    for (int r : SelectedRows())
        if (Specimen* s = RowSpecimen(r))
            s->DrawWithSpecColor = true;
    UpdateList();
}

void WinCollection::RdoLine_Action()
{
    if (Updating)
        return;
    for (int r : SelectedRows())
        if (Specimen* s = RowSpecimen(r)) {
            // The colour is taken from the line selector as it stands, so choosing this mode gives
            // all the selected specimens the same colour, whatever each had before.
            s->SpotColor = CSelLine->RctColor()->FillColor;
            s->DrawWithSpecColor = false;
        }
    UpdateSpectrumGraph();
}

namespace {

// Asks for a new colour for a selector; on OK the selector shows it. Cancelling
// changes nothing.
bool PickSelectorColor(ColorSelector* selector, const char* prompt, Color& chosen)
{
    // chosen is both input and output: it enters the dialog holding the selector's present colour
    // and returns the new one.
    chosen = selector->RctColor()->FillColor;
    if (!platform().SelectColor(chosen, prompt))
        return false;
    selector->RctColor()->SetFillColor(chosen);
    return true;
}

} // namespace

bool WinCollection::CSelBackground_MouseDown(int, int)
{
    Color c;
    // Updating is tested first, so no dialog opens during a programmed update. The handler returns
    // true on cancel as well as on success.
    if (Updating || !PickSelectorColor(CSelBackground, "Select the background color", c))
        return true;
    SpectrumBackgroundColor = c;
    UpdateList();
    return true;
}

bool WinCollection::CSelLine_MouseDown(int, int)
{
    Color c;
    if (Updating || !PickSelectorColor(CSelLine, "Select the line color", c))
        return true;
    // Sets the colour without touching DrawWithSpecColor; which colour is drawn remains the radio
    // buttons' decision.
    for (int r : SelectedRows())
        if (Specimen* s = RowSpecimen(r))
            s->SpotColor = c;
    UpdateList();
    return true;
}

bool WinCollection::CSelGrid_MouseDown(int, int)
{
    Color c;
    if (Updating || !PickSelectorColor(CSelGrid, "Select the grid color", c))
        return true;
    SpecGridColor = c;
    // The graph keeps its own copy of the grid colour, so both are set. A redraw is enough, as no
    // data has changed.
    SpectrumGraph->GridLineColor = c;
    SpectrumGraph->NeedsRedrawing = true;
    SpectrumGraph->Refresh();
    return true;
}

void WinCollection::PopChromaGraph_Change()
{
    if (Updating)
        return;
    // The magnified area belongs to the previous graph choice, so it is reset before the new one
    // is drawn.
    SpectrumGraph->ResetMagnification();
    UpdateSpectrumGraph();
}

// --- List columns ---

namespace {

// Gives one extra column the quantity chosen in its popup. In a list of 5 columns, 2 and 3 are
// accepted; 0 and 1 lie below the extra columns and 4 is the index.
void ChooseColumnQuantity(WinCollection& w, QComboBox* popup, int column)
{
    SpecimenListModel* model = w.ListModel();
    const int row = popup->currentIndex();
    // Only an extra column takes a quantity; the index column keeps its role.
    if (w.Updating || row < 0 || column < 2 || column >= model->columnCount() - 1)
        return;
    model->SetHeading(column, popup->currentText());
    // The flag follows the popup's row: rows 0 to 14 clear it and rows from 15 on set it.
    // Reordering the quantities means changing this limit too.
    w.ColNumSort[static_cast<std::size_t>(column)] = row >= 15;
    w.ListRefresh();
}

} // namespace

// The popups are numbered from one and the columns from zero, so PopCol3 drives column 2, and so
// on up to PopCol9 and column 8.
void WinCollection::PopCol3_Change() { ChooseColumnQuantity(*this, PopCol3, 2); }
void WinCollection::PopCol4_Change() { ChooseColumnQuantity(*this, PopCol4, 3); }
void WinCollection::PopCol5_Change() { ChooseColumnQuantity(*this, PopCol5, 4); }
void WinCollection::PopCol6_Change() { ChooseColumnQuantity(*this, PopCol6, 5); }
void WinCollection::PopCol7_Change() { ChooseColumnQuantity(*this, PopCol7, 6); }
void WinCollection::PopCol8_Change() { ChooseColumnQuantity(*this, PopCol8, 7); }
void WinCollection::PopCol9_Change() { ChooseColumnQuantity(*this, PopCol9, 8); }

void WinCollection::PopNCol_Change()
{
    if (Updating)
        return;
    const int k = PopNCol->currentIndex();
    // Row -1 arrives when Event_Activate clears the popup. Rows 0 to 7 are the number of extra
    // columns, matched by the seven popups and labels below.
    if (k < 0 || k > 7)
        return;
    QComboBox* popups[7] = {PopCol3, PopCol4, PopCol5, PopCol6, PopCol7, PopCol8, PopCol9};
    QLabel* labels[7] = {TxtCol3, TxtCol4, TxtCol5, TxtCol6, TxtCol7, TxtCol8, TxtCol9};
    // With k = 2 the first two pairs are shown and the other five hidden.
    for (int i = 0; i < 7; ++i) {
        labels[i]->setVisible(i < k);
        popups[i]->setVisible(i < k);
    }

    // The index stays in the last column whatever the count: it is the row's own.
    const int newCount = k + 3;
    {
        // The same rows stay selected, across every column the list now has;
        // the panels showing them are not refreshed meanwhile.
        ScopedFlag same(UpdateInProgress);
        // The column count changes before the selection is widened, so SelectRowsWhole works on
        // the new set of columns.
        listModel_->SetColumnCount(newCount);
        SelectRowsWhole(LstId->selectionModel());
    }
    FormControls::ApplyListWidths(LstId, Q(ListWidthText(newCount)));
    // The index has moved to a column that may have held a quantity with its flag cleared; with k
    // = 2 that is column 4 of 5.
    ColNumSort[static_cast<std::size_t>(newCount - 1)] = true;
}

void WinCollection::BtnUnsort_Action()
{
    if (Updating || (!EnableSave && !EnableSaveAs))
        return;
    // The last column holds each row's index, so an ascending sort on it undoes any other sorting.
    const int c = listModel_->columnCount() - 1;
    ColNumSort[static_cast<std::size_t>(c)] = true;
    listModel_->sort(c, Qt::AscendingOrder);
    // The rows are already in order; the blocker lets the arrow vanish from the header without a
    // signal that could start another sort.
    const QSignalBlocker blocker(LstId->horizontalHeader());
    LstId->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// --- Transposition ---

void WinCollection::BtnTranspose_Action()
{
    if (Updating || (!EnableSave && !EnableSaveAs))
        return;
    TransposeRequest q;
    // Read before the indicator is cleared below; afterwards the section is -1 and a sorted list
    // would look unsorted to the plan.
    q.Sorted = LstId->horizontalHeader()->sortIndicatorSection() >= 0 &&
               LstId->horizontalHeader()->sortIndicatorSection() < listModel_->columnCount();
    q.Columns = S(TxtCols->text());
    q.Rows = S(TxtRows->text());
    q.SelectedOnly = PopTransposeSelect->currentText().compare(QLatin1String("Selected"), Qt::CaseInsensitive) == 0;
    q.HorizontalToVertical =
        PopTransposeOrientation->currentText().compare(QLatin1String("Horizontal to Vertical"), Qt::CaseInsensitive) == 0;
    const std::vector<int> selected = SelectedRows();
    {
        const QSignalBlocker blocker(LstId->horizontalHeader());
        LstId->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    const TransposePlan plan = session_.PlanTransposition(q, std::vector<int64_t>(selected.begin(), selected.end()));
    // Messages are shown whether or not the plan succeeded; Ok alone decides if the rows move.
    for (const std::string& m : plan.Messages)
        platform().MsgBox(m);
    if (!plan.Ok)
        return;
    // The plan counts in 64 bits while the model takes int rows, hence the copy.
    std::vector<int> order(plan.Order.begin(), plan.Order.end());
    {
        // The rows are left unselected: no panel shows a row by itself meanwhile.
        ScopedFlag bulk(UpdateInProgress);
        // Cleared before the move so that no selected row is carried along, and once more after it
        // in case the reordering left a selection behind.
        LstId->clearSelection();
        listModel_->Reorder(order);
        LstId->clearSelection();
    }
    SetListModified();
}

// --- Appended averages ---

void WinCollection::BtnAppendAverage_Action()
{
    // Stays set until the method returns, so it also covers the message box and the redraw.
    ScopedFlag busy(Selection_In_Progress);
    const std::vector<int> rows = SelectedRows();
    std::string error;
    if (!session_.AppendAverage(std::vector<int64_t>(rows.begin(), rows.end()), error)) {
        // A failure without text ends silently; the graph is redrawn only when an average was
        // added.
        if (!error.empty())
            platform().MsgBox(error);
        return;
    }
    UpdateSpectrumGraph();
}

// --- Activation ---

void WinCollection::Event_Activate()
{
    MenuBar1::Instance().Model().SetText("FileExport", "Export...");
    // Held to the end of the method: the setters below would otherwise run the change handlers,
    // each starting a change with values already in force.
    ScopedFlag guard(Updating);

    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;

    // The graph and list pages' controls, made or not.
    using FormControls::Written;
    using FormControls::WriteWhenMade;
    // The values are captured by copy, because a page's control may be made later, after this
    // method has returned.
    WriteWhenMade(pages_, PopYAxisScaling, Written::Row,
                  [row = static_cast<int>(YAxisScaling)](QComboBox& p) { p.setCurrentIndex(row); });
    WriteWhenMade(pages_, ChkDataDisplay, Written::Checked, [on = !DrawWithOriginalData](QCheckBox& c) { c.setChecked(on); });
    WriteWhenMade(pages_, CSelGrid, Written::Colour,
                  [c = SpecGridColor](ColorSelector& s) { s.RctColor()->SetFillColor(c); });

    PopObserver->setCurrentIndex(static_cast<int>(Conditions().observerindex));
    PopIlluminant->setCurrentIndex(static_cast<int>(Conditions().illuminantindex));

    // The field gets La with its fraction. The slider can take only the whole part, and under the
    // guard its handler does not write that back into La.
    FldCIECAM02La->setText(LuminanceText(Conditions().LuminanceAmbient));
    SldLa->setValue(static_cast<int>(std::clamp(std::trunc(Conditions().LuminanceAmbient), -1.0e6, 1.0e6)));
    // Compared exactly: 0.8 gives row 0, 0.9 gives row 1, and any other value falls to row 2.
    PopViewCond->setCurrentIndex(Conditions().DegreeOfAdapt == 0.8 ? 0 : Conditions().DegreeOfAdapt == 0.9 ? 1 : 2);

    // If no entry has the name in force, the popup keeps its present row.
    for (int i = 0; i < PopRGBSpace->count(); ++i) {
        if (EqualsIgnoringCase(S(PopRGBSpace->itemText(i)), Conditions().RGBspace)) {
            PopRGBSpace->setCurrentIndex(i);
            break;
        }
    }

    // Without a reference the field still gets one row, holding an empty text.
    SetSingleRow(FldRelative, Conditions().RelSpec ? Conditions().RelSpec->Id1.str() : std::string());
    ChkRelative->setChecked(Conditions().RelCalculate);
    WriteWhenMade(pages_, PopNCol, Written::Row, [](QComboBox& p) { p.setCurrentIndex(-1); });

    const int columns = listModel_->columnCount();
    // The same span PopNCol_Change can produce: 3 columns for no extra one, up to 10 for seven.
    if (columns >= 3 && columns <= 10) {
        const FormControls::PageControl<QComboBox>* popups[7] = {&PopCol3, &PopCol4, &PopCol5, &PopCol6,
                                                                 &PopCol7, &PopCol8, &PopCol9};
        const FormControls::PageControl<QLabel>* labels[7] = {&TxtCol3, &TxtCol4, &TxtCol5, &TxtCol6,
                                                              &TxtCol7, &TxtCol8, &TxtCol9};
        // The number of extra columns. With 5 columns n is 2, so the first two popups read the
        // headings of columns 2 and 3 and the rest get row -1.
        const int n = columns - 3;
        for (int k = 0; k < 7; ++k) {
            // The popups' rows; exact match: "x" and "X" are different quantities.
            const int row = k < n ? ColumnQuantityRows().indexOf(listModel_->Heading(k + 2)) : -1;
            // A visible popup whose heading is not among the quantities is not written at all, so
            // it keeps what it shows.
            if (k >= n || row >= 0)
                WriteWhenMade(pages_, *popups[k], Written::Row, [row](QComboBox& p) { p.setCurrentIndex(row); });
        }
        for (int k = 0; k < 7; ++k)
            WriteWhenMade(pages_, *popups[k], Written::Shown, [shown = k < n](QComboBox& p) { p.setVisible(shown); });
        for (int k = 0; k < 7; ++k)
            WriteWhenMade(pages_, *labels[k], Written::Shown, [shown = k < n](QLabel& l) { l.setVisible(shown); });
    }

    // Swatches depend on the monitor profile, so they are redone on activation only when its
    // change flag is set and the list has rows.
    if (appMonitorProfile() && appMonitorProfile()->MonRGBChanged && listModel_->rowCount() > 0)
        UpdateListColorBoxes();
}
