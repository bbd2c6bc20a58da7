#include "collection/CustomListBoxCollection.h"

#include "collection/WinCollection.h"
#include "specimen/SpecimenMemory.h"
#include "ui/CustomListBox.h"

#include <QKeyEvent>
#include <QScrollBar>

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
    if (std::optional<std::string> text = w->CopyText())
        platform().SetClipboardText(*text);
    return true;
}

} // namespace

bool CustomListBoxCollection::_EditCopy_Action() { return CopyFromCollection(); }

bool CustomListBoxCollection::_EditPaste_Action() { return PasteInto<WinCollection>(); }

void CustomListBoxCollection::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    QScrollBar* sideways = horizontalScrollBar();
    const int kept = sideways->value();
    QTableView::scrollTo(index, hint);
    sideways->setValue(kept);
}

QModelIndex CustomListBoxCollection::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* m = model();
    if ((cursorAction != MoveHome && cursorAction != MoveEnd) || !m || m->rowCount() == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    while (column < m->columnCount() && isColumnHidden(column))
        ++column;
    const int rows = m->rowCount();
    int row = cursorAction == MoveHome ? 0 : rows - 1;
    const int step = cursorAction == MoveHome ? 1 : -1;
    while (row >= 0 && row < rows && isRowHidden(row))
        row += step;
    if (row < 0 || row >= rows || column >= m->columnCount())
        return QTableView::moveCursor(cursorAction, modifiers);
    return m->index(row, column);
}

QItemSelectionModel::SelectionFlags CustomListBoxCollection::selectionCommand(const QModelIndex& index,
                                                                              const QEvent* event) const
{
    if (event && event->type() == QEvent::KeyPress) {
        const auto* k = static_cast<const QKeyEvent*>(event);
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
    // never held. A record too large to hold is refused as the slot refuses
    // one it cannot store, the collection left as it was.
    return PasteWith<WinCollection>(
        [](WinCollection& w, std::string_view text) { w.ProcessPasteStringCustIllumRef(text); }, '\f',
        [](WinCollection&) { platform().MsgBox(SpecimenMemory::kStorageMessage); });
}
