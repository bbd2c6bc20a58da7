// The collection window's view settings: observer, illuminant, units,
// CIECAM02 surround, RGB space, references, list columns, spectrum-graph
// options, transposition, appended averages, activation and recalculation.
#include "collection/WinCollection.h"

#include "app/App.h"
#include "app/CustomListBox.h"
#include "app/MenuBar1.h"
#include "collection/AppendedAverage.h"
#include "collection/ChromaticityPoints.h"
#include "collection/ListColumns.h"
#include "collection/SpecimenListModel.h"
#include "collection/Transposition.h"
#include "collection/ViewConditions.h"
#include "collection/ViewSettings.h"
#include "colour/ColorModule.h"
#include "colour/WinRGBPrimaries.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"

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

// Defined with the form: column widths from a width list such as "22,*,0".
void ApplyListWidths(QTableView* list, const QString& widths);

namespace {

// Sets a window flag for a scope and puts back what it was, also when a
// handler leaves by an exception.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = previous_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

QString Q(const std::string& s) { return QString::fromStdString(s); }
std::string S(const QString& s) { return s.toStdString(); }
QColor ToQColor(Color c) { return QColor(c.r, c.g, c.b); }

void SetSingleRow(QTableWidget* field, const std::string& text)
{
    field->clearContents();
    field->setRowCount(1);
    field->setItem(0, 0, new QTableWidgetItem(Q(text)));
}

} // namespace

// --- Recalculation and list refresh ---

Specimen* WinCollection::RowSpecimen(int row) const
{
    const int64_t k = RowSpecIndex(row);
    if (k < 0 || k >= static_cast<int64_t>(spec.size()))
        return nullptr;
    return spec[static_cast<std::size_t>(k)].get();
}

void WinCollection::RecalcColorimetry()
{
    // Only the specimens the list shows belong to the collection.
    const int rows = listModel_->rowCount();
    if (gnspec < 1 || rows < 1)
        return;
    std::string failure;
    // What depends only on the conditions is worked out once for all rows.
    auto weights = std::make_unique<ColorModule::IlluminantWeights>();
    bool weighed = true;
    try {
        ColorModule::MakeIlluminantWeights(observerindex, CurrentIlluminant, *weights);
    } catch (const std::exception& e) {
        failure = e.what();
        weighed = false;
    }
    for (int r = 0; r < rows && weighed; ++r) {
        Specimen* s = RowSpecimen(r);
        if (!s)
            continue;
        try {
            s->ComputeColorimetry(*weights, RelCalculate, RelSpec.get(), LuminanceAmbient, Ccoef, ChromInductFactor,
                                  DegreeOfAdapt, matXYZtoRGB, minvgamma, compand);
        } catch (const std::exception& e) {
            if (failure.empty())
                failure = "\"" + s->Id1 + "\": " + e.what();
        }
    }
    ListRefresh();
    if (!failure.empty())
        platform().MsgBox("** Error ** Not every specimen could be recalculated. " + failure);
}

void WinCollection::UpdateObsIllum()
{
    ObsIllum = ObsIllumLabel(observerindex, illuminantindex, RelCalculate);
    if (LblViewCon)
        LblViewCon->setText(Q(ObsIllum));
}

void WinCollection::UpdateRGB(const std::string& name, double xr, double yr, double xg, double yg, double xb,
                              double yb, double xw, double yw, double gamma)
{
    Array2D<double> matrix(3, 3);
    double inverse = 0;
    ColorModule::CreateXYZtoRGBMatrix(name, xr, yr, xg, yg, xb, yb, xw, yw, gamma, matrix, inverse);
    RGBspace = name;
    matXYZtoRGB = matrix;
    minvgamma = inverse;
    mgamma = inverse != 0 ? 1.0 / inverse : 0;
    compand = 0;
    if (SameText(RGBspace, "sRGB"))
        compand = 1;
    else if (SameText(RGBspace, "eciRGB v2"))
        compand = 2;
}

void WinCollection::UpdateListColorBoxes()
{
    const App* a = app();
    const int rows = listModel_->rowCount();
    if (!a || gnspec < 1)
        return;
    for (int r = 0; r < rows; ++r)
        if (const Specimen* s = RowSpecimen(r))
            listModel_->SetSwatch(r, ToQColor(SpecModule::SwatchColor(*s, a->MonWhite, a->MonXYZtoRGB, a->MonInvGamma)));
}

void WinCollection::ClearColorValues() {}

namespace {

CollectionViewSettings ViewOf(const WinCollection& w)
{
    CollectionViewSettings v;
    v.RelCalculate = w.RelCalculate;
    v.LightUnits = w.LightUnits;
    v.MonitorUnits = w.MonitorUnits;
    v.RGBspace = w.RGBspace;
    v.ObsIllum = w.ObsIllum;
    v.DrawWithOriginalData = w.DrawWithOriginalData;
    return v;
}

std::vector<ListColumn> ColumnsOf(const SpecimenListModel& model)
{
    std::vector<std::string> headings;
    for (int c = 2; c <= model.columnCount() - 2; ++c)
        headings.push_back(S(model.Heading(c)));
    return FindListColumns(headings);
}

void FillRow(SpecimenListModel& model, int row, const Specimen& s, const std::vector<ListColumn>& columns,
             const CollectionViewSettings& view, std::vector<std::optional<std::string>>& texts)
{
    FillColumnTexts(columns, s, view, texts);
    for (std::size_t i = 0; i < texts.size(); ++i)
        if (texts[i])
            model.SetCell(row, static_cast<int>(i) + 2, Q(*texts[i]));
}

} // namespace

void WinCollection::FillColumnData(int64_t row)
{
    if (listModel_->rowCount() < 1 || row < 0 || row >= listModel_->rowCount())
        return;
    const Specimen* s = RowSpecimen(static_cast<int>(row));
    const std::vector<ListColumn> columns = ColumnsOf(*listModel_);
    if (!s || columns.empty())
        return;
    std::vector<std::optional<std::string>> texts;
    FillRow(*listModel_, static_cast<int>(row), *s, columns, ViewOf(*this), texts);
}

void WinCollection::ListRefresh()
{
    const int rows = listModel_->rowCount();
    if (gnspec < 1 || rows < 1 || SelectedRows().size() > 1)
        return;
    const std::vector<ListColumn> columns = ColumnsOf(*listModel_);
    if (columns.empty())
        return;
    const CollectionViewSettings view = ViewOf(*this);
    std::vector<std::optional<std::string>> texts;
    for (int r = 0; r < rows; ++r)
        if (const Specimen* s = RowSpecimen(r))
            FillRow(*listModel_, r, *s, columns, view, texts);
}

void WinCollection::UpdateChromaticityGraph()
{
    std::vector<const Specimen*> selected;
    for (int r : SelectedRows())
        if (const Specimen* s = RowSpecimen(r))
            selected.push_back(s);
    GraphChromaticity->DeleteAllGroups();
    GraphChromaticity->AddGroup(ChromaticityGroup(selected, RelCalculate));
    GraphChromaticity->NeedsRedrawing = true;
    GraphChromaticity->Refresh();
}

// --- Observer, illuminant and units ---

void WinCollection::PopObserver_Change()
{
    if (Updating || PopObserver->currentIndex() < 0)
        return;
    observerindex = PopObserver->currentIndex();
    RecalcColorimetry();
    UpdateObsIllum();
    UpdateList();
    UpdateListColorBoxes();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
}

void WinCollection::PutIlluminantInForce()
{
    CurrentIlluminant.assign(Specimen::kGridSize, 0.0);
    if (illuminantindex == 30 && CustomIlluminantDefined && CustomIlluminant) {
        std::copy_n(CustomIlluminant->Data1nm.begin(), Specimen::kGridSize, CurrentIlluminant.begin());
        return;
    }
    if (illuminantindex < 0 || illuminantindex >= 30)
        return;
    const auto row = static_cast<std::size_t>(illuminantindex);
    for (std::size_t i = 0; i < Specimen::kGridSize; ++i)
        CurrentIlluminant[i] = ColorModule::gcillum.at(row, i);
}

void WinCollection::PopIlluminant_Change()
{
    if (Updating || PopIlluminant->currentIndex() < 0)
        return;
    const QString text = PopIlluminant->currentText();
    if (text.compare(QLatin1String("Custom"), Qt::CaseInsensitive) == 0 && !CustomIlluminantDefined) {
        // A row of zeros would make every colour black: keep what is in force.
        {
            FlagScope guard(Updating);
            PopIlluminant->setCurrentIndex(static_cast<int>(illuminantindex));
        }
        platform().MsgBox("A custom illuminant must first be dropped or pasted onto the \"Custom Light Specimen\" "
                          "field.");
        return;
    }
    illuminantindex = PopIlluminant->currentIndex();

    const bool linked = app() ? app()->LinkRGBToIlluminant : true;
    {
        const QSignalBlocker blocker(PopRGBSpace);
        PopRGBSpace->clear();
        for (const std::string& name : RGBSpacesForIlluminant(S(text), linked))
            PopRGBSpace->addItem(Q(name));
        PopRGBSpace->setCurrentIndex(0);
    }
    // Choosing the first space offered, as the user would, under the old illuminant.
    PopRGBSpace_Change();

    PutIlluminantInForce();
    UpdateObsIllum();
    RecalcColorimetry();
    UpdateList();
    UpdateListColorBoxes();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
    ColorPatch1->repaint();
}

void WinCollection::PopLightUnits_Change()
{
    if (Updating || PopLightUnits->currentIndex() < 0)
        return;
    LightUnits = PopLightUnits->currentIndex();
    UpdateList();
}

void WinCollection::PopMonitorUnits_Change()
{
    if (Updating || PopMonitorUnits->currentIndex() < 0)
        return;
    MonitorUnits = PopMonitorUnits->currentIndex();
    UpdateList();
}

// --- CIECAM02 viewing conditions ---

void WinCollection::PopViewCond_Change()
{
    if (Updating)
        return;
    SurroundFactors f{};
    if (SurroundForRow(S(PopViewCond->currentText()), f)) {
        Ccoef = f.c;
        ChromInductFactor = f.Nc;
        DegreeOfAdapt = f.F;
    }
    RecalcColorimetry();
    UpdateList();
}

void WinCollection::FldCIECAM02La_LostFocus()
{
    if (Updating)
        return;
    LuminanceAmbient = ValLocal(S(FldCIECAM02La->text()));
    // Halves away from zero; the slider holds the value to its range.
    const double bounded = std::clamp(LuminanceAmbient, -1.0e6, 1.0e6);
    SldLa->setValue(static_cast<int>(std::llround(bounded)));
    RecalcColorimetry();
    UpdateList();
}

void WinCollection::SldLa_ValueChanged()
{
    if (Updating)
        return;
    FldCIECAM02La->setText(QString::number(SldLa->value()));
    LuminanceAmbient = SldLa->value();
    RecalcColorimetry();
    UpdateList();
}

// --- RGB space ---

void WinCollection::PopRGBSpace_Change()
{
    if (Updating || PopRGBSpace->currentIndex() < 0)
        return;
    const std::string name = S(PopRGBSpace->currentText());
    if (SameText(name, "Custom")) {
        // The space is built from the custom window's values once it accepts them.
        WinRGBPrimaries* custom = WinRGBPrimaries::Instance();
        QObject::disconnect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, nullptr);
        connect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, [this, custom] {
            QObject::disconnect(custom, &WinRGBPrimaries::CustomSpaceAccepted, this, nullptr);
            CustomRGBSpaceAccepted(custom->Values());
        });
        custom->show();
        custom->raise();
        return;
    }
    const RGBSpaceParams* p = FindRGBSpace(name);
    if (!p)
        return;
    UpdateObsIllum();
    UpdateRGB(name, p->xr, p->yr, p->xg, p->yg, p->xb, p->yb, p->xw, p->yw, p->gamma);
    RecalcColorimetry();
    UpdateList();
    UpdateListColorBoxes();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
}

void WinCollection::CustomRGBSpaceAccepted(const std::array<double, 9>& v)
{
    UpdateObsIllum();
    UpdateRGB("Custom", v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]);
    RecalcColorimetry();
    UpdateList();
    UpdateListColorBoxes();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
}

// --- Relative and custom-illuminant references ---

std::shared_ptr<Specimen> WinCollection::DroppedSpecimen(const QString& text) const
{
    if (text.isEmpty())
        return nullptr;
    const WinCollection* front = app() ? app()->GetFrontDocWindow() : nullptr;
    if (!front)
        front = this;
    // Only a number names a row; text dragged from elsewhere is ignored.
    bool number = false;
    const double field = text.section(QLatin1Char('\t'), 0, 0).trimmed().toDouble(&number);
    if (!number)
        return nullptr;
    const int64_t k = TruncateToInt64(field);
    if (k < 0 || k >= static_cast<int64_t>(front->spec.size()) || !front->spec[static_cast<std::size_t>(k)])
        return nullptr;
    // The collection keeps its own copy: the source window may close or change it.
    auto copy = std::make_shared<Specimen>(*front->spec[static_cast<std::size_t>(k)]);
    if (!copy->Data1nmAvailable) {
        try {
            copy->Init1nmData();
        } catch (const std::exception&) {
            return nullptr;
        }
    }
    return copy;
}

void WinCollection::FldCustomIlluminant_DropObject(const QString& text)
{
    std::shared_ptr<Specimen> s = DroppedSpecimen(text);
    if (!s)
        return;
    if (s->Type != 0) {
        platform().MsgBox("The custom illuminant specimen must be of the type emissive-light.");
        return;
    }
    SetSingleRow(FldCustomIlluminant, s->Id1);
    CustomIlluminant = s;
    CustomIlluminantDefined = true;
    RecalcColorimetry();
    UpdateObsIllum();
    UpdateList();
    UpdateListColorBoxes();
    ListRefresh();
    SelectSpecimen();
}

void WinCollection::FldRelative_DropObject(const QString& text)
{
    std::shared_ptr<Specimen> s = DroppedSpecimen(text);
    if (!s)
        return;
    if (s->Type == 2) {
        platform().MsgBox("The reference specimen cannot be of type observer.");
        return;
    }
    SetSingleRow(FldRelative, s->Id1);
    tRelSpecimen = s;
    RelSpec = s;
    RelCalculate = true;
    ChkRelative->setChecked(true);
    ChkRelative->setEnabled(true);
    RecalcColorimetry();
    UpdateObsIllum();
    UpdateList();
    UpdateListColorBoxes();
    ListRefresh();
    SelectSpecimen();
}

void WinCollection::ChkRelative_Action()
{
    if (Updating)
        return;
    if (!EnableSave && !EnableSaveAs) {
        // Nothing to compute yet: the box keeps showing the mode in force.
        FlagScope guard(Updating);
        ChkRelative->setChecked(RelCalculate);
        return;
    }
    RelCalculate = ChkRelative->isChecked();
    RecalcColorimetry();
    UpdateObsIllum();
    UpdateList();
    UpdateListColorBoxes();
    ListRefresh();
    SelectSpecimen();
}

// --- Spectrum graph settings ---

void WinCollection::PopYAxisScaling_Change()
{
    if (Updating || PopYAxisScaling->currentIndex() < 0)
        return;
    YAxisScaling = PopYAxisScaling->currentIndex();
    SetSpectrumGraphVAxis();
    UpdateSpectrumGraph();
}

void WinCollection::ChkDataDisplay_Action()
{
    if (Updating)
        return;
    DrawWithOriginalData = !ChkDataDisplay->isChecked();
    UpdateList();
    UpdateSpectrumGraph();
}

void WinCollection::ChkShowGrid_Action()
{
    if (Updating)
        return;
    SpectrumGraph->ShowGridH = ChkShowGrid->isChecked();
    SpectrumGraph->ShowGridV = ChkShowGrid->isChecked();
    UpdateSpectrumGraph();
}

void WinCollection::PopEmisLightScale_Change()
{
    if (Updating)
        return;
    const QString text = PopEmisLightScale->currentText();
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

void WinCollection::UpDownArrows3_Up() { FldLineWidth->setText(Q(LineWidthStep(S(FldLineWidth->text()), true))); }
void WinCollection::UpDownArrows3_Down() { FldLineWidth->setText(Q(LineWidthStep(S(FldLineWidth->text()), false))); }

void WinCollection::RdoSpecimen_Action()
{
    if (Updating)
        return;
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
    SpectrumGraph->GridLineColor = c;
    SpectrumGraph->NeedsRedrawing = true;
    SpectrumGraph->Refresh();
    return true;
}

void WinCollection::PopChromaGraph_Change()
{
    if (Updating)
        return;
    SpectrumGraph->ResetMagnification();
    UpdateSpectrumGraph();
}

// --- List columns ---

namespace {

void ChooseColumnQuantity(WinCollection& w, QComboBox* popup, int column)
{
    SpecimenListModel* model = w.ListModel();
    const int row = popup->currentIndex();
    // Only an extra column takes a quantity; the index column keeps its role.
    if (w.Updating || row < 0 || column < 2 || column >= model->columnCount() - 1)
        return;
    model->SetHeading(column, popup->currentText());
    w.ColNumSort[static_cast<std::size_t>(column)] = row >= 15;
    w.ListRefresh();
}

} // namespace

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
    if (k < 0 || k > 7)
        return;
    QComboBox* popups[7] = {PopCol3, PopCol4, PopCol5, PopCol6, PopCol7, PopCol8, PopCol9};
    QLabel* labels[7] = {TxtCol3, TxtCol4, TxtCol5, TxtCol6, TxtCol7, TxtCol8, TxtCol9};
    for (int i = 0; i < 7; ++i) {
        labels[i]->setVisible(i < k);
        popups[i]->setVisible(i < k);
    }

    const int oldCount = listModel_->columnCount();
    const int newCount = k + 3;
    const int rows = listModel_->rowCount();
    auto moveIndex = [&] {
        for (int r = 0; r < rows; ++r) {
            listModel_->SetCell(r, newCount - 1, listModel_->Cell(r, oldCount - 1));
            listModel_->SetCell(r, oldCount - 1, QString());
        }
    };
    // The index moves while both its old and its new column exist.
    if (newCount < oldCount)
        moveIndex();
    listModel_->SetColumnCount(newCount);
    ApplyListWidths(LstId, Q(ListWidthText(newCount)));
    ColNumSort[static_cast<std::size_t>(newCount - 1)] = true;
    if (oldCount < newCount)
        moveIndex();
}

void WinCollection::BtnUnsort_Action()
{
    if (Updating || (!EnableSave && !EnableSaveAs))
        return;
    const int c = listModel_->columnCount() - 1;
    ColNumSort[static_cast<std::size_t>(c)] = true;
    listModel_->sort(c, Qt::AscendingOrder);
    const QSignalBlocker blocker(LstId->horizontalHeader());
    LstId->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
}

// --- Transposition ---

void WinCollection::BtnTranspose_Action()
{
    if (Updating || (!EnableSave && !EnableSaveAs))
        return;
    const int rows = listModel_->rowCount();
    TransposeRequest q;
    q.Sorted = LstId->horizontalHeader()->sortIndicatorSection() >= 0 &&
               LstId->horizontalHeader()->sortIndicatorSection() < listModel_->columnCount();
    q.Columns = S(TxtCols->text());
    q.Rows = S(TxtRows->text());
    q.SelectedOnly = PopTransposeSelect->currentText().compare(QLatin1String("Selected"), Qt::CaseInsensitive) == 0;
    q.HorizontalToVertical =
        PopTransposeOrientation->currentText().compare(QLatin1String("Horizontal to Vertical"), Qt::CaseInsensitive) == 0;
    q.RowSelected.assign(static_cast<std::size_t>(rows), false);
    for (int r : SelectedRows())
        q.RowSelected[static_cast<std::size_t>(r)] = true;
    // The plan is made over row numbers, so it gives the old row of every new row.
    for (int r = 0; r < rows; ++r) {
        q.RowIndex.push_back(r);
        const Specimen* s = RowSpecimen(r);
        q.RowType.push_back(s ? s->Type : -1);
    }
    {
        const QSignalBlocker blocker(LstId->horizontalHeader());
        LstId->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    }
    const TransposePlan plan = PlanTransposition(q);
    for (const std::string& m : plan.Messages)
        platform().MsgBox(m);
    if (!plan.Ok)
        return;
    std::vector<int> order(plan.Order.begin(), plan.Order.end());
    {
        // The rows are left unselected: no panel shows a row by itself meanwhile.
        FlagScope bulk(UpdateInProgress);
        LstId->clearSelection();
        listModel_->Reorder(order);
        LstId->clearSelection();
    }
    SetListModified();
}

// --- Appended averages ---

void WinCollection::BtnAppendAverage_Action()
{
    FlagScope busy(Selection_In_Progress);
    std::vector<const Specimen*> selected;
    for (int r : SelectedRows())
        if (const Specimen* s = RowSpecimen(r))
            selected.push_back(s);
    auto average = std::make_shared<Specimen>();
    std::string error;
    if (!MakeAppendedAverage(selected, *average, error)) {
        if (!error.empty())
            platform().MsgBox(error);
        return;
    }
    AddSpecimen(average);
    UpdateSpectrumGraph();
}

// --- Activation ---

void WinCollection::Event_Activate()
{
    MenuBar1::Instance().Model().SetText("FileExport", "Export...");
    FlagScope guard(Updating);

    SpectrumGraph->NeedsRedrawing = true;
    GraphChromaticity->NeedsRedrawing = true;

    PopYAxisScaling->setCurrentIndex(static_cast<int>(YAxisScaling));
    ChkDataDisplay->setChecked(!DrawWithOriginalData);
    CSelGrid->RctColor()->SetFillColor(SpecGridColor);

    PopObserver->setCurrentIndex(static_cast<int>(observerindex));
    PopIlluminant->setCurrentIndex(static_cast<int>(illuminantindex));

    QString la = QString::number(LuminanceAmbient, 'g', 15);
    la.replace(QLatin1Char('.'), QLatin1Char(DecimalSeparator()));
    FldCIECAM02La->setText(la);
    SldLa->setValue(static_cast<int>(std::clamp(std::trunc(LuminanceAmbient), -1.0e6, 1.0e6)));
    PopViewCond->setCurrentIndex(DegreeOfAdapt == 0.8 ? 0 : DegreeOfAdapt == 0.9 ? 1 : 2);

    for (int i = 0; i < PopRGBSpace->count(); ++i) {
        if (SameText(S(PopRGBSpace->itemText(i)), RGBspace)) {
            PopRGBSpace->setCurrentIndex(i);
            break;
        }
    }

    SetSingleRow(FldRelative, RelSpec ? RelSpec->Id1 : std::string());
    ChkRelative->setChecked(RelCalculate);
    PopNCol->setCurrentIndex(-1);

    const int columns = listModel_->columnCount();
    if (columns >= 3 && columns <= 10) {
        QComboBox* popups[7] = {PopCol3, PopCol4, PopCol5, PopCol6, PopCol7, PopCol8, PopCol9};
        QLabel* labels[7] = {TxtCol3, TxtCol4, TxtCol5, TxtCol6, TxtCol7, TxtCol8, TxtCol9};
        const int n = columns - 3;
        for (int k = 0; k < 7; ++k) {
            if (k < n) {
                // Exact match: "x" and "X" are different quantities.
                const int row = popups[k]->findText(listModel_->Heading(k + 2), Qt::MatchExactly | Qt::MatchCaseSensitive);
                if (row >= 0)
                    popups[k]->setCurrentIndex(row);
            } else {
                popups[k]->setCurrentIndex(-1);
            }
        }
        for (int k = 0; k < 7; ++k)
            popups[k]->setVisible(k < n);
        for (int k = 0; k < 7; ++k)
            labels[k]->setVisible(k < n);
    }

    if (app() && app()->MonRGBChanged && listModel_->rowCount() > 0)
        UpdateListColorBoxes();
}
