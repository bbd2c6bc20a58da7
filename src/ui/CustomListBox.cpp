/*
 * Answers Edit Copy and Edit Paste for the list controls by passing the command on to the front
 * copy window, and gives the collection list its own Home and End keys. Most handlers go through
 * two templates that cast the front window to the list's window class and return false when the
 * cast fails. Text crosses between the window's QString and the platform clipboard's UTF-8
 * std::string. The calculate lists call the window's own handlers instead, and pasting into the
 * search list goes to the WinSearch instance without asking which window is in front.
 */
#include "ui/CustomListBox.h"

#include "app/App.h"
#include "calculator/WinCalculate.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "difference/WinDifference.h"
#include "graph/WinGraph2D.h"
#include "lighting/WinLighting.h"
#include "search/WinSearch.h"

#include <QKeyEvent>

namespace {

// The front copy window when it is of the list's own window class.
template <typename W>
W* FrontCopyWindowAs()
{
    return qobject_cast<W*>(App::GetFrontCopyWindow());
}

// The result tells whether a window of class W was in front, not whether it had anything to copy;
// on false the clipboard keeps its text.
template <typename W>
bool CopyFrom()
{
    W* w = FrontCopyWindowAs<W>();
    if (!w)
        return false;
    platform().SetClipboardText(w->ProcessCopyString().toStdString());
    return true;
}

// The clipboard's text, or nothing when it holds none.
bool ClipboardText(QString& text)
{
    const std::string clip = platform().ClipboardText();
    if (clip.empty())
        return false;
    text = QString::fromStdString(clip);
    return true;
}

// An empty clipboard still gives true: the window was found, and its ProcessPasteString is just
// not called.
template <typename W>
bool PasteInto()
{
    W* w = FrontCopyWindowAs<W>();
    if (!w)
        return false;
    QString text;
    if (ClipboardText(text))
        w->ProcessPasteString(text);
    return true;
}

} // namespace

bool CustomListBoxCollection::_EditCopy_Action() { return CopyFrom<WinCollection>(); }
bool CustomListBoxCollection::_EditPaste_Action() { return PasteInto<WinCollection>(); }

// Home and End go to the first and last visible row whatever the modifiers, where QTableView
// without Ctrl would move along the row.
QModelIndex CustomListBoxCollection::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    const QAbstractItemModel* m = model();
    if ((cursorAction != MoveHome && cursorAction != MoveEnd) || !m || m->rowCount() == 0)
        return QTableView::moveCursor(cursorAction, modifiers);
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    // A hidden current column gives way to the next visible one on its right.
    while (column < m->columnCount() && isColumnHidden(column))
        ++column;
    const int rows = m->rowCount();
    int row = cursorAction == MoveHome ? 0 : rows - 1;
    const int step = cursorAction == MoveHome ? 1 : -1;
    // Walks inwards past hidden rows: with 5 rows and row 4 hidden, End starts at 4 and lands on
    // 3. If all are hidden, row ends at -1 or 5 and the base class decides.
    while (row >= 0 && row < rows && isRowHidden(row))
        row += step;
    if (row < 0 || row >= rows || column >= m->columnCount())
        return QTableView::moveCursor(cursorAction, modifiers);
    return m->index(row, column);
}

// In extended selection Qt moves only the current cell on Ctrl+Home and Ctrl+End; here the row
// reached is selected too, and with Shift the range up to it.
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

bool CustomListBoxColllectionInspector::_EditCopy_Action() { return CopyFrom<WinCollection>(); }
// Differs from the collection list's paste only in the window method that takes the text.
bool CustomListBoxColllectionInspector::_EditPaste_Action()
{
    WinCollection* w = FrontCopyWindowAs<WinCollection>();
    if (!w)
        return false;
    QString text;
    if (ClipboardText(text))
        w->ProcessPasteStringCustIllumRef(text);
    return true;
}

bool CustomListBoxCalculate::_EditPaste_Action()
{
    WinCalculate* w = FrontCopyWindowAs<WinCalculate>();
    return w && w->_EditPaste_Action();
}

bool CustomListBoxCalculate::_EditCopy_Action()
{
    WinCalculate* w = FrontCopyWindowAs<WinCalculate>();
    return w && w->_EditCopy_Action();
}

bool CustomListBoxDifference::_EditCopy_Action() { return CopyFrom<WinDifference>(); }
bool CustomListBoxDifference::_EditPaste_Action() { return PasteInto<WinDifference>(); }

bool CustomListBoxGraph2D::_EditCopy_Action() { return CopyFrom<WinGraph2D>(); }
bool CustomListBoxGraph2D::_EditPaste_Action() { return PasteInto<WinGraph2D>(); }

bool CustomListBoxLighting::_EditCopy_Action() { return CopyFrom<WinLighting>(); }
bool CustomListBoxLighting::_EditPaste_Action() { return PasteInto<WinLighting>(); }

bool CustomListBoxSearch::_EditCopy_Action() { return CopyFrom<WinSearch>(); }

// Returns true in every case, unlike the copy above, which needs WinSearch in front.
bool CustomListBoxSearch::_EditPaste_Action()
{
    QString text;
    if (ClipboardText(text))
        WinSearch::Instance()->ProcessPasteString(text);
    return true;
}
