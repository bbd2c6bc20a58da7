// The reference and test lists of the Difference window: adding copies,
// deleting rows, the list events, drops from a collection list, and copy
// and paste as specimen clipboard text.
#include "difference/WinDifference.h"

#include "settings/AppMonitor.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionLabels.h"
#include "collection/CollectionWindows.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "common/GrowVector.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "specimen/ColorSwatch.h"
#include "specimen/PasteMemory.h"
#include "specimen/SpecModule.h"
#include "specimen/SpecimenMemory.h"
#include "specimen/Specimen.h"
#include "ui/SelectedRows.h"
#include "ui/WinProgress.h"

#include <QLabel>
#include <QPainter>

#include <cctype>
#include <new>
#include <stdexcept>
#include "ui/QtText.h"

namespace {

// Shared by the growth functions and PasteTooLarge, so running out of room reads the same to the
// user whichever step fails.
constexpr const char* kReferenceStorageMessage = "Unable to allocate reference specimen storage.";
constexpr const char* kTestStorageMessage = "Unable to allocate test specimen storage.";

// The window stores a computed copy of each pasted specimen; beside it a
// test keeps the 46 differences of its pair, in arrays that grow to twice
// what they hold.
constexpr SpecimenMemory::PasteKeeper kPasteKeeper{2 * 48 * sizeof(double), true};

// The colour a list row shows for its specimen.
QColor RowSwatch(const Specimen& s)
{
    return SpecModule::ColorBoxColor(s, AppMonitor());
}

// The selected row numbers must come in ascending order without repeats, because the delete
// methods walk them side by side with all rows.
std::vector<int> SelectedRowsOf(const QTableView* list) { return ::SelectedRowsOf(list->selectionModel()); }

// Goes from a row to its specimen through the row's index column, since a dragged row no longer
// stands at its specimen's position. If dragging leaves the indexes 2, 0, 1, row 0 gives a[2]. A
// negative or too large index gives null.
std::shared_ptr<Specimen> SpecimenOfRow(const SpecimenListModel& model, const std::vector<std::shared_ptr<Specimen>>& a,
                                        int row)
{
    const int64_t i = model.SpecIndex(row);
    if (i < 0 || i >= static_cast<int64_t>(a.size()))
        return nullptr;
    return a[static_cast<std::size_t>(i)];
}

// Positions into the front collection's specimens, from the drag text of its
// rows: each field must begin with a number (a fraction is dropped) and name
// a specimen of `count`.
bool DraggedPositions(const QString& text, std::size_t count, std::vector<std::size_t>& positions)
{
    // Cleared at the start but not on failure: a bad later field returns false with the earlier
    // positions still in place, so callers may use them only after true.
    positions.clear();
    for (const QString& field : text.split(QLatin1Char('\t'))) {
        const std::string f = field.trimmed().toStdString();
        // The cast matters because isdigit is undefined for negative char values. Testing for a
        // digit also refuses a leading sign. Empty text or a closing tab yields an empty field,
        // which refuses the whole drop.
        if (f.empty() || !std::isdigit(static_cast<unsigned char>(f[0])))
            return false;
        const int64_t p = TruncateToInt64(Val(f));
        // The sign is tested before the cast to unsigned. With a count of 5, "3.7" gives position
        // 3, while "5" is refused.
        if (p < 0 || static_cast<uint64_t>(p) >= count)
            return false;
        positions.push_back(static_cast<std::size_t>(p));
    }
    return !positions.empty();
}

} // namespace

// --- Rows and specimens ---

std::shared_ptr<Specimen> WinDifference::RefOfRow(int row) const { return SpecimenOfRow(*refModel_, ref, row); }
std::shared_ptr<Specimen> WinDifference::TestOfRow(int row) const { return SpecimenOfRow(*testModel_, test, row); }
std::vector<int> WinDifference::SelectedRefRows() const { return SelectedRowsOf(LstReference); }
std::vector<int> WinDifference::SelectedTestRows() const { return SelectedRowsOf(LstTest); }

// Gives the first selected row, or -1 for none, since the window shows one pair at a time even
// when several rows are selected.
int WinDifference::SelectedTestRow() const
{
    const std::vector<int> rows = SelectedTestRows();
    return rows.empty() ? -1 : rows.front();
}

void WinDifference::SetListCount(QLabel* label, int rows) { label->setText(Q(SpecimenCountText(rows))); }

// --- Adding ---

bool WinDifference::ResizeRef(int64_t count)
{
    if (GrowBy(ref, count))
        return true;
    platform().MsgBox(kReferenceStorageMessage);
    return false;
}

// Keeps the specimens and their result arrays at one length. Both grow here together, or neither
// does and the user is told.
bool WinDifference::ResizeTest(int64_t count)
{
    if (GrowBy(test, count)) {
        try {
            ResizeResults(test.size());
            return true;
        } catch (const std::bad_alloc&) {
            // Undoes a half-done growth. With 10 tests and one more asked for, test already holds
            // 11 when the results fail to grow; it goes back to 10, and the results are then sized
            // to 10 as well.
            test.resize(test.size() - static_cast<std::size_t>(count));
            ResizeResults(test.size());
        }
    }
    platform().MsgBox(kTestStorageMessage);
    return false;
}

// Takes a slot first, then copies and computes, and adds the row last. On failure the slot is
// given back and no row appears, so the list and the vector stay in step.
bool WinDifference::AddCopy(const Specimen& specimen, bool asTest)
{
    std::vector<std::shared_ptr<Specimen>>& a = asTest ? test : ref;
    if (!(asTest ? ResizeTest(1) : ResizeRef(1)))
        return false;
    // The new slot is the last one. Its position goes into the row's index column, which is how
    // RefOfRow and TestOfRow find the specimen later.
    const std::size_t k = a.size() - 1;
    auto copy = std::make_shared<Specimen>();
    try {
        SpecModule::CopySpecimen(specimen, *copy);
        ComputeCopy(*copy);
    } catch (const std::exception& e) {
        // A specimen whose colorimetry cannot be had gets no row.
        a.pop_back();
        // The result arrays shrink with the tests, or they would keep a slot for a specimen that
        // was not added.
        if (asTest)
            ResizeResults(test.size());
        platform().MsgBox("** Error ** The specimen \"" + specimen.Id1 + "\" could not be added. " + e.what());
        return false;
    }
    // The slot is filled before the row is added, so the new row has its specimen as soon as it
    // exists.
    a[k] = copy;
    SpecimenListModel& model = asTest ? *testModel_ : *refModel_;
    const int row = model.AddRow(Q(copy->Id1), static_cast<int64_t>(k), RowSwatch(*copy));
    // A batch counts its rows once at its end.
    if (!batch_)
        SetListCount(asTest ? LblNTestSpecimens : LblNRefSpecimens, model.rowCount());
    (void)row;
    return true;
}

void WinDifference::AddReference(const Specimen& specimen)
{
    // The order of the test matters: AddCopy must run even in a batch, where only the follow-up is
    // put off. With batch_ tested first, a batch would add nothing.
    if (AddCopy(specimen, false) && !batch_)
        AfterReferencesAdded();
}

void WinDifference::AddTest(const Specimen& specimen)
{
    if (AddCopy(specimen, true) && !batch_)
        AfterTestsAdded();
}

// Adds many specimens with one calculation at the end instead of one for each. The caller hands
// over its vector; null entries are skipped.
void WinDifference::AddSpecimens(std::vector<std::shared_ptr<Specimen>> specimens, bool asTest)
{
    {
        // The inner block ends the batch and the ScopedConditions object before the count and the
        // final calculation below.
        const ScopedFlag batch(batch_);
        const ScopedConditions once(*this);
        // Each goes once copied, so a paste holds its specimens about once.
        for (auto& s : specimens)
            if (s) {
                asTest ? AddTest(*s) : AddReference(*s);
                s.reset();
            }
    }
    SetListCount(asTest ? LblNTestSpecimens : LblNRefSpecimens, (asTest ? testModel_ : refModel_)->rowCount());
    // Runs even if no specimen could be added; both follow-ups check the row counts for
    // themselves.
    asTest ? AfterTestsAdded() : AfterReferencesAdded();
}

void WinDifference::AfterReferencesAdded()
{
    // Without tests there is no pair to calculate or show.
    if (testModel_->rowCount() == 0)
        return;
    CalculateDeltas();
    CalculatePassFail();
    if (SelectedRefRows().empty()) {
        LstReference->selectRow(0);
        // Called directly because selecting a reference does not show a pair. The selected test is
        // kept, and the first row is used when there is none.
        SelectTest(SelectedTestRow() >= 0 ? SelectedTestRow() : 0);
    }
}

void WinDifference::AfterTestsAdded()
{
    if (refModel_->rowCount() > 0) {
        // The results come before the selection below, since selecting a row runs LstTest_Change,
        // which shows the pair at once.
        CalculateDeltas();
        CalculatePassFail();
        EnableDiffExport = true;
        // Selecting the first row shows its pair.
        if (SelectedTestRows().empty())
            LstTest->selectRow(0);
    } else {
        // Without references there is no pair to export or show. Clearing the selection is not
        // enough, as LstTest_Change returns early on an empty one, so SelectTest gets -1 directly.
        EnableDiffExport = false;
        LstTest->clearSelection();
        SelectTest(-1);
    }
}

// --- Deleting ---

void WinDifference::DeleteRefSpecimens()
{
    const std::vector<int> selected = SelectedRefRows();
    const int n = refModel_->rowCount();
    // Also true for an empty list, where both counts are 0. With rows present but none selected,
    // the method goes on and rebuilds the list with every row kept.
    if (static_cast<int>(selected.size()) == n) {
        refModel_->RemoveAllRows();
        ref.clear();
        // The tests have no reference now: their slots hold no value.
        CalculateDeltas();
        DiffGraph->DeleteAllGroups();
        RedrawGraph();
        ClearDifferences();
        ColorPatch1->NumColorsToShow = 0;
        ColorPatch1->update();
        SetListCount(LblNRefSpecimens, 0);
        EnableDiffExport = false;
        // The verdicts are painted from the current state, so the cells need a repaint to lose
        // their text now that no reference is left.
        LstTest->viewport()->update();
        return;
    }
    tref.clear();
    for (int k = 0, s = 0; k < n; ++k) {
        // Walks the rows and the sorted selection together. With 5 rows and rows 1 and 3 selected,
        // s moves on at k = 1 and k = 3, and rows 0, 2 and 4 are kept.
        if (s < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(s)] == k) {
            ++s;
            continue;
        }
        tref.push_back(RefOfRow(k));
    }
    // The list is rebuilt rather than thinned, because each row's index is a position in ref. Kept
    // specimens at 0, 2 and 4 must be renumbered 0, 1 and 2.
    refModel_->RemoveAllRows();
    ref.clear();
    // Moving them out leaves tref without a share in the specimens, so AddSpecimens can let each
    // one go once it is copied.
    std::vector<std::shared_ptr<Specimen>> kept = std::move(tref);
    tref.clear();
    AddSpecimens(std::move(kept), false);
    SetListCount(LblNRefSpecimens, refModel_->rowCount());
    ClearDifferences();
    CalculateDeltas();
    CalculatePassFail();
}

void WinDifference::DeleteTestSpecimens()
{
    const std::vector<int> selected = SelectedTestRows();
    const int n = testModel_->rowCount();
    if (static_cast<int>(selected.size()) == n) {
        testModel_->RemoveAllRows();
        test.clear();
        // The tests are gone, so their result slots go too. Deleting all references keeps the
        // slots instead, as the tests remain.
        ResizeResults(0);
        DiffGraph->DeleteAllGroups();
        RedrawGraph();
        ClearDifferences();
        ColorPatch1->NumColorsToShow = 1;
        ColorPatch1->update();
        SetListCount(LblNTestSpecimens, 0);
        EnableDiffExport = false;
        return;
    }
    // Each kept row's own specimen, through its index column: rows may have been dragged.
    ttest.clear();
    for (int k = 0, s = 0; k < n; ++k) {
        if (s < static_cast<int>(selected.size()) && selected[static_cast<std::size_t>(s)] == k) {
            ++s;
            continue;
        }
        ttest.push_back(TestOfRow(k));
    }
    testModel_->RemoveAllRows();
    test.clear();
    // Emptied along with test, so that ResizeTest grows both from zero as the kept specimens
    // return.
    ResizeResults(0);
    std::vector<std::shared_ptr<Specimen>> kept = std::move(ttest);
    ttest.clear();
    AddSpecimens(std::move(kept), true);
    SetListCount(LblNTestSpecimens, testModel_->rowCount());
    // AddSpecimens may have selected the first row. Clearing that leaves the shown values alone,
    // because LstTest_Change ignores an empty selection, so ClearDifferences follows.
    LstTest->clearSelection();
    ClearDifferences();
    CalculateDeltas();
    CalculatePassFail();
}

// --- List events ---

void WinDifference::LstReference_GotFocus() { SelectedList = 1; }
// 1 means the reference list and 2 the test list for copy and paste. Any other value makes a copy
// return empty text and a paste do nothing.
void WinDifference::LstTest_GotFocus() { SelectedList = 2; }

void WinDifference::LstReference_Change()
{
    if (!SelectedRefRows().empty())
        SetListCount(LblNRefSpecimens, refModel_->rowCount());
}

void WinDifference::LstTest_Change()
{
    const int row = SelectedTestRow();
    // An empty selection leaves the pair last shown in place; callers that want it gone clear it
    // themselves.
    if (row < 0)
        return;
    SelectTest(row);
    SetListCount(LblNTestSpecimens, testModel_->rowCount());
}

bool WinDifference::LstTest_CellTextPaint(QPainter& g, int row, int column, const QRect& cell)
{
    // A single reference serves every test, but several are paired with the tests row by row. With
    // 3 references and 5 tests, rows 3 and 4 stay blank; with 1 reference, all five can have a
    // verdict.
    const int refs = refModel_->rowCount();
    if (column != 2 || testModel_->rowCount() == 0 || refs == 0)
        return false;
    // A row without a reference of its own has no verdict.
    if (refs > 1 && row >= refs)
        return false;
    const auto i = static_cast<std::size_t>(row);
    // Sizes are tested before either array is read, and a negative row, made huge by the cast,
    // fails here too. The arrays follow row positions, not the index column, which is why a drag
    // needs a recalculation.
    if (i >= Mismatch.size() || i >= testpf.size() || Mismatch[i])
        return false;
    const bool pass = testpf[i];
    QFont f = g.font();
    f.setBold(true);
    g.setFont(f);
    g.setPen(pass ? QColor(0, 208, 80) : QColor(255, 64, 32));
    g.drawText(cell.adjusted(3, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
               pass ? QStringLiteral("Pass") : QStringLiteral("Fail"));
    return false;
}

bool WinDifference::LstReference_KeyDown(int key)
{
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    DeleteRefSpecimens();
    return true;
}

bool WinDifference::LstTest_KeyDown(int key)
{
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    DeleteTestSpecimens();
    return true;
}

void WinDifference::LstReference_Open()
{
    LstReference->setAcceptDrops(true);
    LstReference->viewport()->setAcceptDrops(true);
    LstReference->setDragEnabled(false);
    // The reference list takes drops but starts no drags, so its rows cannot be reordered with the
    // mouse as the test rows can.
    LstReference->setDragDropMode(QAbstractItemView::DropOnly);
}

void WinDifference::LstTest_Open()
{
    LstTest->setAcceptDrops(true);
    LstTest->viewport()->setAcceptDrops(true);
    LstTest->setDragEnabled(true);
    LstTest->setDragDropMode(QAbstractItemView::DragDrop);
    // Makes a drag within the list move its rows instead of copying them.
    LstTest->setDefaultDropAction(Qt::MoveAction);
    LstTest->setDropIndicatorShown(true);
}

void WinDifference::LstTest_RowsReordered()
{
    // Result slots follow row positions: the moved rows need their own results.
    CalculateDeltas();
    CalculatePassFail();
}

// --- Drops ---

namespace {

// The specimens that dragged collection rows name, or none.
std::vector<std::shared_ptr<Specimen>> DroppedSpecimens(const QString& text, const QWidget* self)
{
    WinCollection* front = FrontCollection();
    // Without a front collection, or when its name matches this window's apart from case, the drop
    // ends with no message.
    if (!front || WindowName(front).compare(WindowName(self), Qt::CaseInsensitive) == 0)
        return {};
    std::vector<std::size_t> positions;
    // The positions have meaning only within the front collection, so the dragged rows must come
    // from it.
    if (!DraggedPositions(text, static_cast<std::size_t>(front->Session().SpecimenCount()), positions)) {
        platform().MsgBox("** Error ** The dropped text names no specimen of the collection \"" +
                          WindowName(front).toStdString() + "\".");
        return {};
    }
    std::vector<std::shared_ptr<Specimen>> out;
    out.reserve(positions.size());
    // A position named twice yields its specimen twice, and so two rows.
    for (std::size_t p : positions)
        out.push_back(front->Session().SpecimenAt(static_cast<int64_t>(p)));
    return out;
}

} // namespace

void WinDifference::LstReference_DropObject(const QString& text)
{
    LstReference->setFocus();
    // Called directly because setFocus raises no event when the list already has the focus. It
    // comes before the text is checked, so even a refused drop makes this list the one for copy
    // and paste.
    LstReference_GotFocus();
    const std::vector<std::shared_ptr<Specimen>> dropped = DroppedSpecimens(text, this);
    if (dropped.empty())
        return;
    DropSpecimens(dropped, false);
}

void WinDifference::LstTest_DropObject(const QString& text)
{
    LstTest->setFocus();
    LstTest_GotFocus();
    const std::vector<std::shared_ptr<Specimen>> dropped = DroppedSpecimens(text, this);
    if (dropped.empty())
        return;
    DropSpecimens(dropped, true);
}

void WinDifference::DropSpecimens(const std::vector<std::shared_ptr<Specimen>>& specimens, bool asTest)
{
    const int n = static_cast<int>(specimens.size());
    {
        // The progress display lasts for the copying only. The block closes it, along with the
        // batch, before the final calculation.
        ProgressShown progress(QStringLiteral("Copying %1 specimens").arg(n), n);
        const ScopedFlag batch(batch_);
        const ScopedConditions once(*this);
        for (int i = 0; i < n; ++i) {
            progress.Step(i + 1);
            // Each pointer is dereferenced without a test, so none may be null, unlike in
            // AddSpecimens.
            const Specimen& s = *specimens[static_cast<std::size_t>(i)];
            asTest ? AddTest(s) : AddReference(s);
        }
    }
    SetListCount(asTest ? LblNTestSpecimens : LblNRefSpecimens, (asTest ? testModel_ : refModel_)->rowCount());
    asTest ? AfterTestsAdded() : AfterReferencesAdded();
}

// --- Clipboard ---

QString WinDifference::ProcessCopyString()
{
    if (SelectedList == 1)
        return ProcessCopyListRef();
    if (SelectedList == 2)
        return ProcessCopyListTest();
    return QString();
}

QString WinDifference::ProcessCopyListRef()
{
    std::vector<std::shared_ptr<Specimen>> chosen;
    for (int row : SelectedRefRows())
        chosen.push_back(RefOfRow(row));
    return Q(ClipboardRecord::WriteRecords(chosen));
}

QString WinDifference::ProcessCopyListTest()
{
    std::vector<std::shared_ptr<Specimen>> chosen;
    // Copies follow the order of the rows on screen, each found through its index column, so a
    // dragged order carries over to the clipboard.
    for (int row : SelectedTestRows())
        chosen.push_back(TestOfRow(row));
    return Q(ClipboardRecord::WriteRecords(chosen));
}

void WinDifference::ProcessPasteString(std::string_view text)
{
    if (SelectedList != 1 && SelectedList != 2)
        return;
    const bool asTest = SelectedList == 2;
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    if (!ClipboardRecord::ReadRecords(text, pasted, message, kPasteKeeper)) {
        // Running out of storage is recognised by its text alone, so ReadRecords has to report
        // that constant unchanged. It is then replaced by the message for the list in use.
        if (message == SpecimenMemory::kStorageMessage)
            PasteTooLarge();
        else
            platform().MsgBox(message);
        return;
    }
    // Handing the vector over lets AddSpecimens free each pasted specimen as soon as its copy
    // exists.
    AddSpecimens(std::move(pasted), asTest);
}

void WinDifference::PasteTooLarge()
{
    if (SelectedList == 1 || SelectedList == 2)
        platform().MsgBox(SelectedList == 2 ? kTestStorageMessage : kReferenceStorageMessage);
}
