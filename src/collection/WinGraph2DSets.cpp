// The graph window's sets: adding them by a drop of collection rows or a
// paste of specimen clipboard text, selecting one, showing and hiding sets
// and specimens, renaming and deleting.
#include "collection/WinGraph2D.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppMonitor.h"
#include "calculator/OperandPaste.h"
#include "collection/CollectionWindows.h"
#include "collection/DragRowText.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "collection/CustomListBoxGraph2D.h"
#include "specimen/ColorSwatch.h"
#include "specimen/PasteMemory.h"
#include "specimen/Specimen.h"
#include "ui/ShownText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include "ui/QtText.h"

namespace {

// A set holds its own copy of each pasted specimen, with its point and its
// row of the specimens' list: some 500 bytes as a set of 100,000 takes them,
// counted twice over.
constexpr SpecimenMemory::PasteKeeper kPasteKeeper{1024, true};


// A number in its general form, which the option fields read back.
QString NumberText(double v) { return Q(Format(v, "-0.##########")); }

QTableWidgetItem* CheckItem(bool checked)
{
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

QTableWidgetItem* TextItem(const QString& text, bool editable = false)
{
    auto* item = new QTableWidgetItem(text);
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (editable)
        flags |= Qt::ItemIsEditable;
    item->setFlags(flags);
    return item;
}

// A set's name editor that Tab and Shift+Tab end as they leave the list:
// the name is taken up and the focus goes on, the set staying selected.
// (Qt's own editor would go on to the next cell, and so to the next set.)
class NameEditorDelegate : public QStyledItemDelegate {
public:
    explicit NameEditorDelegate(QAbstractItemView* list) : QStyledItemDelegate(list), list_(list) {}

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        auto* editor = qobject_cast<QWidget*>(object);
        if (editor && event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<const QKeyEvent*>(event);
            if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
                !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
                QKeyEvent onward(QEvent::KeyPress, key->key(), key->modifiers());
                emit commitData(editor);
                emit closeEditor(editor, QAbstractItemDelegate::NoHint);
                // The list has the focus back: the key moves it on as from the list.
                QCoreApplication::sendEvent(list_, &onward);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(object, event);
    }

private:
    QAbstractItemView* list_;
};

} // namespace

void WinGraph2D::LstGraphSets_Open()
{
    LstGraphSets->viewport()->setAcceptDrops(true);
    LstGraphSets->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LstGraphSets->setItemDelegate(new NameEditorDelegate(LstGraphSets));
}

GraphSetOptions WinGraph2D::OptionsShown() const
{
    GraphSetOptions o;
    o.Size = ValLocal(FldMarkerSize->text().toStdString());
    o.LineWidth = ValLocal(FldConnectLineWidth->text().toStdString());
    o.ArrowLength = ValLocal(FldArrowLength->text().toStdString());
    o.ArrowWidth = ValLocal(FldArrowWidth->text().toStdString());
    o.Connect = ChkConnect->isChecked();
    o.JoinEnds = ChkJoin->isChecked();
    o.Pair = ChkPair->isChecked();
    o.DrawWithGroupAttributes = RdoMarker->isChecked();
    o.FillColor = CSelMarker->RctColor()->FillColor;
    o.PairLineColor = CSelPair->RctColor()->FillColor;
    o.PointOutline = CSelMarkerOutline->RctColor()->FillColor;
    return o;
}

bool WinGraph2D::AddGraphSet(std::vector<std::shared_ptr<Specimen>> specimens, bool takeFocus)
{
    const int k = LstGraphSets->rowCount();
    SpecimenGroup set;
    set.Name = "Untitled-" + std::to_string(k);
    for (std::size_t i = 0; i < specimens.size(); ++i) {
        // A copy that cannot be stored is reported; the set is not made.
        if (!set.SpecimenAdd(specimens[i].get())) {
            platform().MsgBox(kSpecimenStorageMessage);
            return false;
        }
        // Each goes once copied, so a paste holds its specimens about once.
        specimens[i].reset();
    }
    const G2DGroup group = NewGraphSetGroup(set.Name, set.Specimens, PopHAxis->currentIndex(),
                                            PopVAxis->currentIndex(), OptionsShown());
    const std::size_t groups = ClrGraph->DataGroups.size();
    ClrGraph->AddGroup(group);
    if (ClrGraph->DataGroups.size() != groups + 1)
        return false;
    setlist.push_back(std::move(set));
    ShowGraphSet.push_back(true);
    {
        const QSignalBlocker quiet(LstGraphSets);
        LstGraphSets->insertRow(k);
        LstGraphSets->setItem(k, 0, CheckItem(true));
        LstGraphSets->setItem(k, 1, TextItem(Q(setlist.back().Name)));
    }
    LstGraphSets->selectRow(k);
    if (takeFocus)
        LstGraphSets->setFocus();
    ListSpecimensOf(k);
    RebuildPairGroups();
    DrawLocus();
    Redraw();
    return true;
}

void WinGraph2D::LstGraphSets_DropObject(const QString& text)
{
    if (text.isEmpty())
        return;
    WinCollection* c = FrontCollection();
    std::vector<int64_t> indices;
    if (!ParseDragRowText(text.toStdString(), indices)) {
        platform().MsgBox("** Error ** The dropped text names no specimen of a collection.");
        return;
    }
    if (!c) {
        platform().MsgBox("** Error ** No collection window is open to take the dropped specimens from.");
        return;
    }
    std::vector<std::shared_ptr<Specimen>> dropped;
    for (int64_t i : indices) {
        std::shared_ptr<Specimen> s = c->Session().SpecimenAt(i);
        if (!s) {
            platform().MsgBox("** Error ** The collection \"" + WindowName(c).toStdString() +
                              "\" holds no specimen " + std::to_string(i) + ". Nothing was added.");
            return;
        }
        dropped.push_back(std::move(s));
    }
    AddGraphSet(std::move(dropped), true);
}

void WinGraph2D::ProcessPasteString(std::string_view text)
{
    const CollectionDefaults* collection = appCollectionDefaults();
    const MonitorProfile* monitor = appMonitorProfile();
    if (!collection || !monitor)
        return;
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    if (!OperandPaste::ReadOperands(text, *collection, *monitor, pasted, message, kPasteKeeper)) {
        platform().MsgBox(message);
        return;
    }
    AddGraphSet(std::move(pasted), false);
}

void WinGraph2D::PasteTooLarge() { platform().MsgBox(SpecimenMemory::kStorageMessage); }

QString WinGraph2D::ProcessCopyString() { return QString(); }

void WinGraph2D::ListSpecimensOf(int set)
{
    const QSignalBlocker quiet(LstSpecimens);
    LstSpecimens->setRowCount(0);
    if (set < 0 || static_cast<std::size_t>(set) >= setlist.size() ||
        static_cast<std::size_t>(set) >= ClrGraph->DataGroups.size())
        return;
    const auto& specimens = setlist[static_cast<std::size_t>(set)].Specimens;
    const auto& points = ClrGraph->DataGroups.Groups()[static_cast<std::size_t>(set)].Group;
    for (std::size_t i = 0; i < points.size() && i < specimens.size(); ++i) {
        const Specimen& s = *specimens[i];
        const int row = LstSpecimens->rowCount();
        LstSpecimens->insertRow(row);
        auto* swatch = TextItem(QString());
        swatch->setIcon(QPixmap::fromImage(SpecModule::MakeColorBox(s, AppMonitor())));
        LstSpecimens->setItem(row, 0, swatch);
        LstSpecimens->setItem(row, 1, CheckItem(points[i].Visible));
        LstSpecimens->setItem(row, 2, TextItem(ShownText(s.Id1)));
    }
}

void WinGraph2D::RebuildPairGroups()
{
    const QSignalBlocker quiet(PopPairGroup);
    PopPairGroup->clear();
    for (int r = 0; r < LstGraphSets->rowCount(); ++r) {
        const QTableWidgetItem* name = LstGraphSets->item(r, 1);
        PopPairGroup->addItem(name ? name->text() : QString());
    }
    PopPairGroup->setCurrentIndex(-1);
}

bool WinGraph2D::LstGraphSets_CellClick(int row, int column)
{
    {
        const ScopedFlag busy(Updating);
        if (row < 0 || static_cast<std::size_t>(row) >= ClrGraph->DataGroups.size())
            return false;
        ListSpecimensOf(row);
        const G2DGroup& g = ClrGraph->DataGroups.Groups()[static_cast<std::size_t>(row)];
        RdoMarker->setChecked(g.DrawWithGroupAttributes);
        RdoSpecimen->setChecked(!g.DrawWithGroupAttributes);
        CSelMarker->RctColor()->SetFillColor(g.FillColor);
        FldMarkerSize->setText(NumberText(g.Size));
        CSelMarkerOutline->RctColor()->SetFillColor(g.OutlineColor);
        ChkConnect->setChecked(g.Connect);
        ChkJoin->setChecked(g.JoinEnds);
        CSelConnect->RctColor()->SetFillColor(g.LineColor);
        FldConnectLineWidth->setText(NumberText(g.LineWidth));
        ChkPair->setChecked(g.Pair);
        PopPairGroup->setCurrentIndex(g.PairGroup < PopPairGroup->count() ? static_cast<int>(g.PairGroup) : -1);
        CSelPair->RctColor()->SetFillColor(g.PairLineColor);
        FldPairLineWidth->setText(NumberText(g.PairLineWidth));
        ChkArrowHeads->setChecked(g.Arrows);
        FldArrowLength->setText(NumberText(g.ArrowLength));
        FldArrowWidth->setText(NumberText(g.ArrowWidth));
    }
    if (column == 1)
        if (QTableWidgetItem* name = LstGraphSets->item(row, 1)) {
            const QSignalBlocker quiet(LstGraphSets);
            name->setFlags(name->flags() | Qt::ItemIsEditable);
            LstGraphSets->editItem(name);
        }
    return false;
}

void WinGraph2D::LstGraphSets_CellAction(int row, int column)
{
    if (row < 0 || static_cast<std::size_t>(row) >= ClrGraph->DataGroups.size())
        return;
    const auto k = static_cast<std::size_t>(row);
    if (column == 0) {
        const QTableWidgetItem* box = LstGraphSets->item(row, 0);
        const bool shown = box && box->checkState() == Qt::Checked;
        ClrGraph->DataGroups[k].Visible = shown;
        if (k < ShowGraphSet.size())
            ShowGraphSet[k] = shown;
    } else if (column == 1) {
        // A new name is the list's and the pair popup's only: the set and its
        // curves keep the name they were made with, and so do the legend, the
        // hover label and the saved graph's proposed name.
        RebuildPairGroups();
    }
    Redraw();
}

void WinGraph2D::LstSpecimens_CellAction(int row, int column)
{
    if (column != 1)
        return;
    // The rows may still list a set whose row is no longer selected.
    G2DGroup* g = SelectedGroup();
    if (!g || row < 0 || static_cast<std::size_t>(row) >= g->Group.size())
        return;
    const QTableWidgetItem* box = LstSpecimens->item(row, 1);
    g->Group[static_cast<std::size_t>(row)].Visible = box && box->checkState() == Qt::Checked;
    Redraw();
}

bool WinGraph2D::LstGraphSets_KeyDown(const QString& key, int qtKey, Qt::KeyboardModifiers modifiers)
{
    const bool plain = !(modifiers & (Qt::ShiftModifier | Qt::ControlModifier));
    const bool deleteKey = qtKey == Qt::Key_Backspace || qtKey == Qt::Key_Delete;
    const bool u = plain && key == QStringLiteral("u");
    if (!deleteKey && !u)
        return false;
    // Nothing to delete: the key is left to the list.
    if (SelectedSet() < 0)
        return false;
    if (ConfirmDeletion("Do you want to delete the selected group from the graph"))
        DeleteGroups();
    return true;
}

void WinGraph2D::DeleteGroups()
{
    const ScopedFlag busy(Updating);
    std::vector<int64_t> deleted;
    for (int n = LstGraphSets->rowCount() - 1; n >= 0; --n) {
        const QTableWidgetItem* item = LstGraphSets->item(n, 1);
        if (!item || !item->isSelected())
            continue;
        LstSpecimens->setRowCount(0);
        {
            const QSignalBlocker quiet(LstGraphSets);
            LstGraphSets->removeRow(n);
        }
        ClrGraph->DeleteGroup(n);
        const auto k = static_cast<std::size_t>(n);
        if (k < setlist.size())
            setlist.erase(setlist.begin() + static_cast<std::ptrdiff_t>(k));
        if (k < ShowGraphSet.size())
            ShowGraphSet.erase(ShowGraphSet.begin() + static_cast<std::ptrdiff_t>(k));
        deleted.push_back(n);
    }
    if (!deleted.empty())
        LstGraphSets->clearSelection();
    // Partners behind a deleted set move up with it; a deleted partner is gone.
    for (G2DGroup& g : ClrGraph->DataGroups)
        g.PairGroup = RenumberedPairGroup(g.PairGroup, deleted);
    RebuildPairGroups();
    Redraw();
}
