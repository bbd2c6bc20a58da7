// The collection window's value panels: the colour values of one selected
// specimen, the differences of two, the means of three or more, and the
// two-colour patch. The texts come from the core (ColorValues, DifferenceRows);
// these methods resolve the selection and put the rows into the controls.
//
// None of the loops here hands control back to the event loop: a refresh runs
// to its end before any other handler of the window can see the panel.
#include "collection/WinCollection.h"

#include "settings/AppDisplayItems.h"
#include "collection/ColorValues.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/DifferenceRows.h"
#include "collection/SpecimenListModel.h"
#include "common/ScopedFlag.h"
#include "specimen/Specimen.h"
#include "ui/SelectedRows.h"

#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include "ui/QtText.h"

namespace {


// A text wider than its cell spreads over the empty cells to its right, and
// where they are not enough it is drawn smaller: no digit is cut off.
void FitCellTexts(QTableWidget& list)
{
    const int margin = list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    const QFontMetrics listMetrics(list.font());
    list.clearSpans();
    for (int r = 0; r < list.rowCount(); ++r) {
        for (int c = 0; c < list.columnCount(); ++c) {
            QTableWidgetItem* item = list.item(r, c);
            if (!item || item->text().isEmpty())
                continue;
            const QString text = item->text();
            QFont font = list.font();
            // Shaping a text costs far more than the rest: each is measured
            // once in each font it is tried in.
            int width = listMetrics.horizontalAdvance(text);
            int room = list.columnWidth(c) - 2 * margin;
            int span = 1;
            while (width > room && c + span < list.columnCount()) {
                const QTableWidgetItem* next = list.item(r, c + span);
                if (next && !next->text().isEmpty())
                    break;
                room += list.columnWidth(c + span);
                ++span;
            }
            if (span > 1)
                list.setSpan(r, c, 1, span);
            const bool pixels = font.pixelSize() > 0;
            double size = pixels ? font.pixelSize() : font.pointSizeF();
            while (width > room && size > 6) {
                size -= pixels ? 1 : 0.5;
                if (pixels)
                    font.setPixelSize(static_cast<int>(size));
                else
                    font.setPointSizeF(size);
                width = QFontMetrics(font).horizontalAdvance(text);
            }
            if (font != list.font())
                item->setFont(font);
            c += span - 1;
        }
    }
}

// Rebuilds LstColorimetry from empty with the given rows; a cell tag goes
// where the cell painter looks for it.
void FillColorimetryList(QTableWidget& list, const std::vector<PanelRow>& rows)
{
    list.setUpdatesEnabled(false);
    list.clearContents();
    list.setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        const PanelRow& row = rows[static_cast<std::size_t>(r)];
        for (int c = 0; c < 7 && c < list.columnCount(); ++c) {
            const std::size_t i = static_cast<std::size_t>(c);
            if (row.Cells[i].empty() && row.Tags[i].empty())
                continue;
            auto* item = new QTableWidgetItem(Q(row.Cells[i]));
            if (!row.Tags[i].empty())
                item->setData(Qt::UserRole, Q(row.Tags[i]));
            list.setItem(r, c, item);
        }
    }
    FitCellTexts(list);
    list.setUpdatesEnabled(true);
}

} // namespace

void WinCollection::CopyDisplayItemsIntoList(int64_t type, std::vector<std::string>& list, int64_t& last)
{
    ::CopyDisplayItemsIntoList(type, AppDisplayItems(), list, last);
}

void WinCollection::ShowColorValues(int64_t row)
{
    if (RowCount() < 1 || SelectedRows().size() > 1)
        return;
    if (!Collection().At(row))
        return;
    const Specimen& s = *Collection().At(row);
    FillColorimetryList(*LstColorimetry, ColorValueRows(s, ViewSettings(), AppDisplayItems()));
    LblViewCon->setText(Q(ObsIllum));
}

void WinCollection::ShowTwoColors()
{
    bool referenceSet = false;
    const std::vector<int> rows = SelectedRows();
    if (!rows.empty())
        FldIdentifier1->setVisible(false);
    for (int r : rows) {
        const int64_t i = RowSpecIndex(r);
        const std::shared_ptr<Specimen> s = session_.SpecimenAt(i);
        if (!s)
            continue;
        if (!referenceSet) {
            ColorPatch1->RefSpecimen = s;
            ColorPatch1->NumColorsToShow = 1;
            referenceSet = true;
        } else {
            ColorPatch1->TestSpecimen = s;
            ColorPatch1->NumColorsToShow = 2;
        }
        ColorPatch1->update();
    }
}

void WinCollection::ShowDifferences()
{
    const Specimen* first = nullptr;
    const Specimen* second = nullptr;
    DifferenceSummary summary;
    {
        // The inspector's fields must not write into the pair while it is read.
        ScopedFlag reading(Selection_In_Progress);
        const std::vector<int> rows = SelectedRows();
        if (rows.size() < 2)
            return;
        first = RowSpecimen(rows[0]);
        second = RowSpecimen(rows[1]);
        if (!first || !second)
            return;
        summary = DifferenceSummaryOf(*first, *second,
                                      {CMCl, CMCc, kL94, kC94, kH94, kL2000, kC2000, kH2000});
    }
    if (!UpdateInProgress) {
        GrpDifferences->setVisible(true);
        LbldEab->setText(Q(summary.LbldEab));
        LbldE2000->setText(Q(summary.LbldE2000));
        LbldE94->setText(Q(summary.LbldE94));
        LbldECMC->setText(Q(summary.LbldECMC));
        LblRMSE->setText(Q(summary.LblRMSE));
        GrpDifferences->setToolTip(Q(summary.Note));
    }
    FillColorimetryList(*LstColorimetry, ShowDifferencesRows(*first, *second, ViewSettings(), AppDisplayItems()));
}

void WinCollection::ShowAverages() { ShowAveragesOf(nullptr); }

void WinCollection::ShowAveragesOf(const PendingRefresh* pending)
{
    if (!Updating)
        GrpDifferences->setVisible(false);
    std::vector<const Specimen*> selection;
    {
        ScopedFlag reading(Selection_In_Progress);
        const std::vector<int> rows = SelectedRows();
        if (!rows.empty())
            FldIdentifier1->setVisible(false);
        selection.reserve(rows.size());
        for (int r : rows)
            // A row without a specimen of its own cannot enter the means.
            if (const Specimen* s = RowSpecimen(r))
                selection.push_back(s);
    }
    if (selection.empty())
        return;
    const bool worked = pending && pending->means && pending->averaged == selection;
    const PanelQuantities means = worked ? *pending->means : MeanQuantities(selection);
    FillColorimetryList(*LstColorimetry,
                        PanelRows(PanelKind::Averages, means, selection.back(), ViewSettings(), AppDisplayItems()));
}

void WinCollection::ShowNoSelection()
{
    LstColorimetry->setRowCount(0);
    ColorPatch1->hide();
    GrpDifferences->hide();
    BtnAppendAverage->hide();
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
    // The inspector shows no specimen either, and takes no edit until one is
    // shown; the collection's note is the collection's own.
    {
        ScopedFlag filling(Selection_In_Progress);
        for (const InspectorField& f : InspectorTable())
            if (f.LongText)
                ShowInField(f.Control(*this), std::string());
        PopType->setCurrentIndex(-1);
        focus_.TakeTexts();
    }
    inspectorEmpty_ = true;
    SetInspectorEditable(false);
}

void WinCollection::UpdateList()
{
    // What a refresh in steps had still to show is of a selection gone by.
    pendingRefresh_.reset();
    if (UpdateInProgress)
        return;
    const int rowCount = listModel_->rowCount();
    std::vector<int> rows = SelectedRowsOf(LstId->selectionModel());
    if (shrunk_.Sized(rows.size()))
        GiveBackShrunkSelectionLater();
    RefreshPlan plan = PlanUpdateList(UpdateInProgress, rowCount, static_cast<int64_t>(rows.size()));
    if (plan.Panel == RefreshPanel::None)
        return;
    if (plan.SelectLastRow) {
        const QModelIndex last = listModel_->index(rowCount - 1, 1);
        LstId->selectionModel()->select(last, QItemSelectionModel::Select | QItemSelectionModel::Rows);
        LstId->selectionModel()->setCurrentIndex(last, QItemSelectionModel::NoUpdate);
        // The selection may have changed again while the list reported the change.
        rows = SelectedRowsOf(LstId->selectionModel());
        plan = PlanUpdateList(UpdateInProgress, listModel_->rowCount(), static_cast<int64_t>(rows.size()));
        if (plan.Panel == RefreshPanel::None)
            return;
    }
    // Every panel below reads this one list of the selected rows.
    const std::vector<int>* outer = refreshRows_;
    refreshRows_ = &rows;
    struct Restore {
        const std::vector<int>*& slot;
        const std::vector<int>* value;
        ~Restore() { slot = value; }
    } restore{refreshRows_, outer};
    ClearColorValues();
    // Several rows after none: the inspector shows the first of them, as it
    // would one row, and takes the edits for all of them; their panel and
    // graphs come below.
    if (inspectorEmpty_ && plan.Panel != RefreshPanel::Single) {
        const ScopedFlag inspectorOnly(UpdateInProgress);
        SelectSpecimen();
    }
    switch (plan.Panel) {
    case RefreshPanel::Single:
        // Showing the specimen draws both graphs of it.
        SelectSpecimen();
        break;
    case RefreshPanel::Differences:
        ShowDifferences();
        UpdateChromaticityGraph();
        UpdateSpectrumGraph();
        break;
    case RefreshPanel::Averages:
        RefreshAverages(rows);
        break;
    case RefreshPanel::None:
        break;
    }
    BtnAppendAverage->setVisible(plan.AppendAverageVisible);
    if (plan.HideDifferencesBox)
        GrpDifferences->setVisible(false);
    if (plan.Panel == RefreshPanel::Differences)
        ShowTwoColors();
    if (plan.NumColorsToShow == 1)
        ColorPatch1->NumColorsToShow = 1;
    ColorPatch1->setVisible(plan.PatchVisible);
    ColorPatch1->update();
}
