#pragma once
// The collection window's lists that carry Edit Copy and Edit Paste (the steps they share: ui/CustomListBox.h).
#include <QTableView>
#include <QTableWidget>

#include <memory>
#include <vector>

class QEvent;
class Specimen;
class WinCollection;

// The specimen list of a collection window (a view over the specimen array).
class CustomListBoxCollection : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();

protected:
    // Home and End (with or without Ctrl) go to the first and last row and
    // select it, as in a list; Shift extends the selection.
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;

public:
    // A row brought into view is only scrolled to up or down: the list is
    // never scrolled sideways, so the swatches stay in view.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
};

// The one-specimen drop fields of a collection window's inspector.
class CustomListBoxColllectionInspector : public QTableWidget {
    Q_OBJECT
public:
    using QTableWidget::QTableWidget;
    Q_INVOKABLE bool _EditCopy_Action();
    Q_INVOKABLE bool _EditPaste_Action();
};

// The drops a collection window's lists take, refused as their pastes are.
namespace CollectionDrops {

// A drag and drop event of the specimen list's viewport: rows dragged from
// another collection window, or another program's text taken as a paste.
bool TakeSpecimenDrop(WinCollection& w, QEvent* event);

// The same for the custom illuminant's slot (`custom`) or the reference's:
// only the first record of another program's text is read.
bool TakeSlotDrop(WinCollection& w, bool custom, QEvent* event);

// The specimens of rows dragged onto `w`'s list, to be copied there: none
// where `text` is not the rows selected in another live collection window
// (a drag leaves that window in front and its selection as it was), or,
// after the messages of a refusal, where their copies would not all fit.
std::vector<std::shared_ptr<Specimen>> DroppedRows(WinCollection& w, const QString& text);

} // namespace CollectionDrops
