// The collection window's specimen array and list rows: adding, selection,
// sorting, dragging and dropping rows, deleting, and the specimen
// information inspector.
#include "collection/WinCollection.h"

#include "settings/AppMonitor.h"
#include "collection/CollectionLabels.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "specimen/ColorSwatch.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"
#include "ui/WinProgress.h"

#include <QGroupBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QTextEdit>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>

namespace {

// The wait cursor for one scope.
class WaitCursor {
public:
    explicit WaitCursor(QWidget* w) : w_(w) { w_->setCursor(Qt::WaitCursor); }
    ~WaitCursor() { w_->setCursor(Qt::ArrowCursor); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

private:
    QWidget* w_;
};

QString ToQ(const std::string& s) { return QString::fromStdString(s); }


} // namespace

// --- The specimens ---

bool WinCollection::ResizeStorage(int64_t n)
{
    if (Collection().Grow(n))
        return true;
    platform().MsgBox(SpecimenMemory::kStorageMessage);
    return false;
}

void WinCollection::AddSpecimen(std::shared_ptr<Specimen> s)
{
    if (s)
        session_.AddSpecimen(std::move(s));
}

void WinCollection::RowsAdded(int64_t first, int64_t count)
{
    listModel_->SetSwatchesWhenShown(static_cast<int>(first), static_cast<int>(first + count - 1), AppMonitor());
    // A document's or an import's rows are filled once they are all shown.
    if (count == 1)
        FillColumnData(first);
    ShowRowCount();
}

void WinCollection::RowsRemoved(const std::vector<int64_t>&)
{
    ShowRowCount();
}

void WinCollection::ShowRowCount() { TxtTotalSpecimens->setText(ToQ(SpecimenCountText(RowCount()))); }

// --- List events ---

void WinCollection::LstId_Change() { UpdateList(); }

void WinCollection::LstId_SortColumn(int /*column*/)
{
    // The row order is saved, so a sort is a change.
    SetListModified();
}

bool WinCollection::LstId_CompareRows(int row1, int row2, int column, int& result) const
{
    if (column < 0 || column >= static_cast<int>(ColNumSort.size()) || !ColNumSort[static_cast<std::size_t>(column)])
        return false;
    const double a = ValLocal(listModel_->Cell(row1, column).toStdString());
    const double b = ValLocal(listModel_->Cell(row2, column).toStdString());
    // Equal values compare equal, so a sort keeps their order and stays consistent.
    result = a > b ? 1 : (a < b ? -1 : 0);
    return true;
}

void WinCollection::FldDescription_LostFocus()
{
    if (!ToolEditValue)
        return;
    session_.SetDescription(FldDescription->toPlainText().toStdString());
    FldDescription->setPlainText(ToQ(Description()));
    SetListModified();
}

// --- Dragging and dropping rows ---

bool WinCollection::LstId_DragReorderRows()
{
    UpdateChromaticityGraph();
    UpdateSpectrumGraph();
    SetListModified();
    return false;
}

void WinCollection::LstId_DropObject(const QString& text)
{
    const std::vector<std::shared_ptr<Specimen>> originals = CollectionDrops::DroppedRows(*this, text);
    if (originals.empty())
        return;

    const int n = static_cast<int>(originals.size());
    auto addCopy = [this](const Specimen& original) {
        auto copy = std::make_shared<Specimen>();
        SpecModule::CopySpecimen(original, *copy);
        AddSpecimen(copy);
    };
    {
        ScopedFlag busy(UpdateInProgress);
        ProgressShown progress(QStringLiteral("Copying %1 specimens").arg(n), n);
        for (int k = 1; k <= n - 1; ++k) {
            progress.Step(k);
            addCopy(*originals[static_cast<std::size_t>(k - 1)]);
        }
    }
    addCopy(*originals.back());

    DeselectAll();
    const int last = listModel_->rowCount() - 1;
    LstId->selectRow(last);
    LstId->viewport()->repaint();
}

// --- Deleting ---

bool WinCollection::LstId_KeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const bool deleteKey = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (!(deleteKey || (key == Qt::Key_U && held == Qt::NoModifier)))
        return false;
    if (ConfirmDeletion("Do you want to delete the selected specimens from the collection?"))
        DeleteSpecimens();
    return true;
}

void WinCollection::DeleteSpecimens()
{
    WaitCursor wait(this);
    const std::vector<int> selected = SelectedRows();
    const int rows = listModel_->rowCount();
    if (static_cast<int>(selected.size()) == rows) {
        {
            ScopedFlag busy(UpdateInProgress);
            listModel_->RemoveAllRows();
            ClearColorValues();
        }
        // The specimens just deleted must not stay on show.
        ShowNoSelection();
        // An empty list has no removal to announce, yet the delete was confirmed.
        ShowRowCount();
        SetListModified();
        return;
    }

    {
        ScopedFlag busy(UpdateInProgress);
        listModel_->RemoveRows(selected);
        // The staying rows come back with their columns and swatches filled anew.
        for (int row = 0; row < listModel_->rowCount(); ++row) {
            const Specimen* s = RowSpecimen(row);
            if (!s)
                continue;
            listModel_->SetCell(row, 1, ToQ(s->Id1));
            listModel_->SetSwatch(row, SpecModule::ColorBoxColor(*s, AppMonitor()));
        }
        listModel_->FillColumns(0, listModel_->rowCount() - 1, ViewSettings());
    }
    if (RowCount() > 0) {
        const int last = static_cast<int>(RowCount()) - 1;
        LstId->selectRow(last);
        LstId->setCurrentIndex(listModel_->index(last, 1));
        SelectSpecimen();
    }
    // Also when nothing was selected to go.
    SetListModified();
}

// --- The inspector ---

void WinCollection::SelectSpecimen()
{
    const std::vector<int> rows = SelectedRows();
    if (rows.empty())
        return;
    const int64_t i = RowSpecIndex(rows.front());
    const std::shared_ptr<Specimen> shownPtr = session_.SpecimenAt(i);
    Specimen* shown = shownPtr.get();
    if (!shown)
        return;
    {
        ScopedFlag filling(Selection_In_Progress);
        FldIdentifier1->setVisible(true);
        const Specimen& s = *shown;
        FldDescription->setPlainText(ToQ(Description()));
        FillInspector(shownPtr);
        if (SpectrumType::Known(s.Type)) {
            PopType->setCurrentIndex(static_cast<int>(s.Type));
            // The surface belongs to reflective specimens only.
            CmbSurface->setVisible(s.Type == SpectrumType::Reflective);
        }
        // What is shown now is the baseline: leaving a field without typing
        // writes nothing.
        focus_.TakeTexts();
        inspectorEmpty_ = false;
        SetInspectorEditable(ToolEditValue);

        ScopedFlag updating(Updating);
        using FormControls::Written;
        FormControls::WriteWhenMade(pages_, CSelLine, Written::Colour,
                                    [c = s.SpotColor](ColorSelector& sel) { sel.RctColor()->SetFillColor(c); });
        FormControls::WriteWhenMade(pages_, RdoSpecimen, Written::Checked,
                                    [on = s.DrawWithSpecColor](QRadioButton& b) { b.setChecked(on); });
        FormControls::WriteWhenMade(pages_, RdoLine, Written::Checked,
                                    [on = !s.DrawWithSpecColor](QRadioButton& b) { b.setChecked(on); });
    }
    if (!UpdateInProgress) {
        ++specimenShows_;
        ShowColorValues(i);
        ColorPatch1->RefSpecimen = shownPtr;
        ColorPatch1->NumColorsToShow = 1;
        // Drawn with the rest of the window: a repaint here would draw every
        // part of it still waiting, an opened window's first drawing among them.
        ColorPatch1->update();
        UpdateSpectrumGraph();
        UpdateChromaticityGraph();
    }
}
