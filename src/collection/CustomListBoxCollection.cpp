/*
 * Connects the collection window's lists to its copy, paste and drop handling, and adapts Qt's
 * table view to behave like a plain list for Home, End and scrolling. Copy and paste look up the
 * window they act on and leave the specimen work to WinCollection. The drop functions give
 * TakeListDrop one handler for rows dragged within the program, one for foreign text and one for
 * text that is too large. DroppedRows then turns the text of a row drag into specimens, either all
 * of them or none.
 */
#include "collection/CustomListBoxCollection.h"

#include "collection/CollectionMemory.h"
#include "collection/CollectionWindows.h"
#include "collection/DragRowText.h"
#include "collection/WinCollection.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"
#include "ui/AppWindow.h"
#include "ui/CustomListBox.h"
#include "ui/TextDrop.h"

#include <QKeyEvent>
#include <QPointer>
#include <QScrollBar>

#include <cstdint>
#include <optional>
#include <string>

using namespace CustomListBox;

namespace {

// A copy the memory cannot hold leaves the clipboard as it was.
bool CopyFromCollection()
{
    WinCollection* w = FrontCopyWindowAs<WinCollection>();
    if (!w)
        return false;
    // An empty result skips the clipboard but still returns true: the window was found, so the
    // command counts as handled.
    if (std::optional<std::string> text = w->CopyText())
        platform().SetClipboardText(*text);
    return true;
}

// A slot's record too large to hold is refused as the slot refuses one it
// cannot store, the collection left as it was.
void RefuseSlotRecord() { platform().MsgBox(SpecimenMemory::kStorageMessage); }

} // namespace

bool CustomListBoxCollection::_EditCopy_Action() { return CopyFromCollection(); }

bool CustomListBoxCollection::_EditPaste_Action() { return PasteInto<WinCollection>(); }

// Lets Qt scroll in both directions, then puts the horizontal position back. The position has to
// be read before the base call, which may change it.
void CustomListBoxCollection::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QScrollBar* sideways = horizontalScrollBar();
    const int kept = sideways->value();
    QTableView::scrollTo(index, hint);
    sideways->setValue(kept);
}

// Home and End keep the current column and look for the first visible row from their end of the
// list. Other keys and an empty model are left to Qt.
QModelIndex CustomListBoxCollection::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* m = model();
    if ((cursorAction != MoveHome && cursorAction != MoveEnd) || !m || m->rowCount() == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // A hidden cell cannot serve as the target, so the search moves right to the next visible
    // column.
    while (column < m->columnCount() && isColumnHidden(column))
        ++column;
    const int rows = m->rowCount();
    int row = cursorAction == MoveHome ? 0 : rows - 1;
    const int step = cursorAction == MoveHome ? 1 : -1;
    // Steps inwards over hidden rows: with 10 rows of which 8 and 9 are hidden, End tries 9, then
    // 8, and stops at 7.
    while (row >= 0 && row < rows && isRowHidden(row))
        row += step;
    // Reached when every row is hidden, or no visible column lies at or right of the current one.
    if (row < 0 || row >= rows || column >= m->columnCount())
        return QTableView::moveCursor(cursorAction, modifiers);
    return m->index(row, column);
}

QItemSelectionModel::SelectionFlags CustomListBoxCollection::selectionCommand(const QModelIndex& index,
                                                                              const QEvent* event) const
{
    // The event may be null, as the default argument shows, so it is tested before its type is
    // read.
    if (event && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(event);
        // In extended selection Qt moves only the current cell when Ctrl is held with a navigation
        // key. This makes Ctrl+Home and Ctrl+End select the row as well, and with Shift extend the
        // selection to it.
        if ((k->key() == Qt::Key_Home || k->key() == Qt::Key_End) && (k->modifiers() & Qt::ControlModifier))
            return (k->modifiers() & Qt::ShiftModifier ? QItemSelectionModel::SelectCurrent
                                                       : QItemSelectionModel::ClearAndSelect) |
                   QItemSelectionModel::Rows;
    }
    return QTableView::selectionCommand(index, event);
}

bool CustomListBoxColllectionInspector::_EditCopy_Action() { return CopyFromCollection(); }

bool CustomListBoxColllectionInspector::_EditPaste_Action()
{
    // Only the first record is read: the rest of another program's text is
    // never held.
    return PasteWith<WinCollection>(
        [](WinCollection& w, std::string_view text) { w.ProcessPasteStringCustIllumRef(text); }, '\f',
        [](WinCollection&) { RefuseSlotRecord(); });
}

namespace CollectionDrops {

bool TakeSpecimenDrop(WinCollection& w, QEvent* event)
{
    // The window may be gone once a foreign text's read is over.
    QPointer<WinCollection> self(&w);
    return TakeListDrop(event, w.LstId,
                        {[&w](const QString& text) { w.LstId_DropObject(text); },
                         [&w](std::string_view text) { w.ProcessPasteString(text); },
                         [self] {
                             if (self)
                                 self->PasteTooLarge();
                         }},
                        true);
}

// `custom` picks the target field, the handler for dragged rows and the index given to AsSelected;
// the three must name the same slot.
bool TakeSlotDrop(WinCollection& w, bool custom, QEvent* event)
{
    // Read as the slot's paste reads it.
    return TakeListDrop(event, custom ? w.FldCustomIlluminant : w.FldRelative,
                        {[&w, custom](const QString& text) {
                             if (custom)
                                 w.FldCustomIlluminant_DropObject(text);
                             else
                                 w.FldRelative_DropObject(text);
                         },
                         [&w, custom](std::string_view text) {
                             // ProcessPasteStringCustIllumRef is not told which slot it fills, so
                             // it runs inside AsSelected with 0 for the custom illuminant and 1
                             // for the reference.
                             AsSelected(w.SelectedList, custom ? 0 : 1,
                                        [&] { w.ProcessPasteStringCustIllumRef(text); });
                         },
                         RefuseSlotRecord, '\f'});
}

std::vector<std::shared_ptr<Specimen>> DroppedRows(WinCollection& w, const QString& text)
{
    // Only our own row text is taken, each row naming a specimen of the
    // window the drag came from.
    std::vector<int64_t> indices;
    if (!ParseDragRowText(text.toStdString(), indices))
        return {};
    WinCollection* source = FrontCollection();
    if (!source || source == &w || WindowName(source) == WindowName(&w))
        return {};
    std::vector<int64_t> dragged;
    for (int row : source->SelectedRows())
        dragged.push_back(source->RowSpecIndex(row));
    // The lists must agree in length and order as well as content: dragged text naming 3 and 5 is
    // refused if the selection now reads 5, 3 or only 3.
    if (dragged != indices)
        return {};
    std::vector<std::shared_ptr<Specimen>> originals;
    for (int64_t index : indices) {
        std::shared_ptr<Specimen> original = source->Session().SpecimenAt(index);
        // One missing specimen refuses the whole drop, so the caller never gets part of the rows.
        if (!original)
            return {};
        originals.push_back(std::move(original));
    }
    // Refused whole, before the first copy.
    if (!CollectionMemory::CopiesFit(originals))
        return {};
    return originals;
}

} // namespace CollectionDrops
