/*
 * Lets the user enter or change a spectrum as wavelength and value rows, then puts the result into
 * a collection as a specimen. For a new specimen the range fields fill the list when Enter is
 * pressed; for an existing one a copy is listed at once and those fields are hidden. Done hands
 * the text of the controls to StoreEntry, which writes SpecimenToEdit; a separate copy then goes
 * to the front collection or a new one, and the window closes. existing_ carries the mode from
 * opening to storing, and DataRange the scale of the listed values. Rows are cleared, rescaled or
 * read only after CommitEditing has closed an open cell editor.
 */
#include "collection/WinEditData.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppSharedState.h"
#include "common/ExceptionType.h"
#include "collection/CollectionWindows.h"
#include "collection/EditDataEntry.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "ui/FormControls.h"
#include "ui/LineEdit.h"
#include "ui/SingleWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>
#include <QTableWidget>

#include <algorithm>
#include <stdexcept>
#include <string>
#include "ui/QtText.h"

namespace {

// Holds the one editor window; closeEvent clears it, because the window deletes itself when
// closed.
SingleWindow<WinEditData> gWinEditData;

// The content size at which the controls are laid out. PlaceBottomControls measures growth from
// kFormHeight, so the two must change together.
constexpr int kFormWidth = 380;
constexpr int kFormHeight = 360;

// The decimal separator found at start-up.
char DecimalChar()
{
    // A start-up value other than a comma counts as a point; without such a value the current
    // separator is asked for.
    if (const std::string* found = appDecimalChar(); found && !found->empty())
        return (*found)[0] == ',' ? ',' : '.';
    return DecimalSeparator();
}

// Hands the keys typed into a value's editor to the window before the cell
// editor or the list sees them.
class ValueDelegate : public QStyledItemDelegate {
public:
    // The list is the delegate's parent, so LstData must exist before this is constructed.
    explicit ValueDelegate(WinEditData* window) : QStyledItemDelegate(window->LstData), window_(window) {}

protected:
    bool eventFilter(QObject* editor, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && window_) {
            auto* key = static_cast<QKeyEvent*>(event);
            int code = key->key();
            bool shift = (key->modifiers() & Qt::ShiftModifier) != 0;
            // Qt reports Shift+Tab as a key of its own. Turned back into Tab with shift, it
            // reaches LstData_CellKeyDown as the same key going the other way.
            if (code == Qt::Key_Backtab) {
                code = Qt::Key_Tab;
                shift = true;
            }
            const QModelIndex at = window_->LstData->currentIndex();
            // True swallows the key: the window has already moved the editor, and the base class
            // would otherwise act on it a second time.
            if (at.isValid() && window_->LstData_CellKeyDown(at.row(), at.column(), code, shift))
                return true;
        }
        return QStyledItemDelegate::eventFilter(editor, event);
    }

private:
    // Becomes null once the window is gone, which the filter tests before using it.
    QPointer<WinEditData> window_;
};

void AddRow(QTableWidget* list, const QString& nm, const QString& value)
{
    // The count before the insertion is the new row's number. The wavelength cell lacks the
    // editable flag, so only the value can be typed over.
    const int row = list->rowCount();
    list->insertRow(row);
    auto* nmItem = new QTableWidgetItem(nm);
    nmItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    list->setItem(row, 0, nmItem);
    auto* valueItem = new QTableWidgetItem(value);
    valueItem->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable);
    list->setItem(row, 1, valueItem);
}


} // namespace

WinEditData* WinEditData::Instance()
{
    return gWinEditData.Instance([] { return new WinEditData; }, [](WinEditData& w) { w.Event_Open(); });
}

WinEditData* WinEditData::Existing() { return gWinEditData.Existing(); }

void WinEditData::OpenForNewSpecimen()
{
    WinEditData* w = Instance();
    w->show();
    w->raise();
    w->activateWindow();
    w->CreateNewSpecimen();
}

bool WinEditData::OpenForSelectedRow(WinCollection& collection)
{
    // A double-click on the empty part of the list has no specimen to edit.
    const std::vector<int> rows = collection.SelectedRows();
    // Returning false leaves the editor as it is: no window is opened or raised until a specimen
    // has been found.
    if (rows.empty())
        return false;
    // The list can be sorted, so the row is translated to the specimen's index before the session
    // is asked for it.
    const int64_t index = collection.RowSpecIndex(rows.front());
    const std::shared_ptr<Specimen> source = collection.Session().SpecimenAt(index);
    if (!source)
        return false;

    WinEditData* w = Instance();
    w->show();
    w->raise();
    w->activateWindow();
    // The collection's own specimen is never touched: the editor works on a copy.
    auto copy = std::make_shared<Specimen>();
    SpecModule::CopySpecimen(*source, *copy);
    // Must be set before EditExistingSpecimen, which fills the controls from it and would
    // otherwise list the previous specimen.
    w->SpecimenToEdit = copy;
    w->EditExistingSpecimen();
    return true;
}

WinEditData::WinEditData() : AppWindow(Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    Layout();
    CreateControls();
}

void WinEditData::Layout()
{
    setObjectName(QStringLiteral("WinEditData"));
    setWindowTitle(QStringLiteral("Data Editor"));
    SetContentSize(kFormWidth, kFormHeight, true);
    // What the window needs above the content. If height() is 382, this is 22 and the minimum
    // height comes back to 382; a negative difference is ignored below.
    const int menuHeight = height() - kFormHeight;
    setMinimumSize(kFormWidth, kFormHeight + std::max(0, menuHeight));
    // Minimum and maximum width are equal, so the window can be stretched only in height.
    setMaximumSize(kFormWidth, 32000);

    QWidget* c = Content();
    QPalette pal = c->palette();
    pal.setColor(QPalette::Window, QColor(0xCC, 0xCC, 0xCC));
    c->setPalette(pal);
    c->setAutoFillBackground(true);
    QFont font = c->font();
    font.setPixelSize(10);  // the form's sizes are points at 72 dpi
    c->setFont(font);
    c->installEventFilter(this);
}

void WinEditData::CreateControls()
{
    QWidget* c = Content();
    auto label = [c](const char* text, int left, int top, int width, int height) {
        auto* l = new QLabel(QString::fromUtf8(text), c);
        l->setGeometry(left, top, width, height);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        return l;
    };
    auto field = [c](const char* text, int left, int top, int width, int height) {
        auto* f = new LineEdit(QString::fromUtf8(text), c);
        f->setGeometry(left, top, width, height);
        return f;
    };
    // Length limit and pattern together allow digits only, so no sign or separator can be typed.
    // An empty field passes, which lets the user clear it; BtnEnter_Action checks the range later.
    auto digitsOnly = [](QLineEdit* f, int digits) {
        f->setMaxLength(digits);
        f->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("\\d{0,%1}").arg(digits)), f));
    };
    auto button = [c](const char* text, int left, int top) {
        auto* b = new QPushButton(QString::fromUtf8(text), c);
        b->setGeometry(left, top, 80, 20);
        return b;
    };

    Label5 = label("Id1", 6, 14, 50, 20);
    TxtId1 = new LineTextField(c);
    TxtId1->setGeometry(68, 14, 200, 22);
    LblType = label("Type", 6, 48, 50, 20);
    PopType = new QComboBox(c);
    // The order is tied to the values of Specimen::Type: EditExistingSpecimen uses the type as a
    // row and BtnDone_Action takes the row as the type.
    PopType->addItems({QStringLiteral("Emissive-Light"), QStringLiteral("Emissive-Monitor"),
                       QStringLiteral("Observer"), QStringLiteral("Reflective"), QStringLiteral("Transmissive")});
    PopType->setGeometry(68, 50, 150, 18);
    PopType->setCurrentIndex(0);

    LblStart = label("Start:", 37, 87, 50, 20);
    TxtNmStart = field("", 99, 88, 80, 22);
    // The limits differ by field: up to 999 for the start, 9999 for the end and 99 for the
    // increment.
    digitsOnly(TxtNmStart, 3);
    LblEnd = label("End:", 37, 120, 50, 20);
    TxtNmEnd = field("", 99, 121, 80, 22);
    digitsOnly(TxtNmEnd, 4);
    LblInc = label("Inc.:", 37, 152, 50, 20);
    TxtNmInc = field("", 99, 153, 80, 22);
    digitsOnly(TxtNmInc, 2);
    LblDefaultValue = label("Default Value", 20, 186, 70, 20);
    TxtDefaultValue = field("0.0", 99, 187, 80, 22);
    LblDataRange = label("Data range", 20, 220, 70, 20);
    PopDataRange = new QComboBox(c);
    // The rows double as the values of DataRange: 0 for 0-1 and 1 for 0-100.
    PopDataRange->addItems({QStringLiteral("0-1"), QStringLiteral("0-100")});
    PopDataRange->setGeometry(100, 220, 80, 20);
    PopDataRange->setCurrentIndex(0);

    BtnEnter = button("Enter", 99, 267);
    BtnEnter->setDefault(true);

    LstData = new QTableWidget(0, 2, c);
    LstData->setObjectName(QStringLiteral("LstData"));
    LstData->setGeometry(195, 87, 166, 200);
    LstData->setHorizontalHeaderLabels({QStringLiteral("nm"), QStringLiteral("Value")});
    LstData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    LstData->verticalHeader()->hide();
    LstData->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FormControls::SelectWholeRows(LstData, QAbstractItemView::SingleSelection);
    LstData->setEditTriggers(QAbstractItemView::NoEditTriggers);  // a click starts editing
    LstData->setDragEnabled(false);
    LstData->setItemDelegate(new ValueDelegate(this));

    BtnCancel = button("Cancel", 68, 320);
    BtnDone = button("Done", 230, 320);

    // Return in a text field presses the default button while it is shown.
    const auto enter = [this] {
        if (!BtnEnter->isHidden())
            BtnEnter->click();
    };
    connect(TxtId1, &LineTextField::returnPressed, this, enter);
    for (QLineEdit* f : {TxtNmStart, TxtNmEnd, TxtNmInc, TxtDefaultValue})
        connect(f, &QLineEdit::returnPressed, this, enter);
    connect(BtnEnter, &QPushButton::clicked, this, &WinEditData::BtnEnter_Action);
    connect(BtnDone, &QPushButton::clicked, this, &WinEditData::BtnDone_Action);
    connect(BtnCancel, &QPushButton::clicked, this, &WinEditData::BtnCancel_Action);
    // Connected after the popups received their first rows, so building the window does not run
    // the handler.
    connect(PopDataRange, &QComboBox::currentIndexChanged, this, &WinEditData::PopDataRange_Change);
    connect(LstData, &QTableWidget::cellClicked, this, &WinEditData::LstData_CellClick);
}

void WinEditData::Event_Open()
{
    // Ensures an opened window has a specimen to store into, until one of the two opening paths
    // replaces it.
    SpecimenToEdit = std::make_shared<Specimen>();
}

bool WinEditData::eventFilter(QObject* watched, QEvent* event)
{
    // The content is watched rather than the window, since the controls are placed relative to it.
    // The event is passed on, not consumed.
    if (watched == Content() && event->type() == QEvent::Resize)
        PlaceBottomControls();
    return AppWindow::eventFilter(watched, event);
}

void WinEditData::PlaceBottomControls()
{
    // The list grows with the window's height; the buttons stay at the bottom.
    const int grow = std::max(0, Content()->height() - kFormHeight);
    // Repeats the positions from CreateControls plus the growth. At a content height of 460, grow
    // is 100: the list becomes 300 high and the buttons move to 420.
    LstData->setGeometry(195, 87, 166, 200 + grow);
    BtnCancel->move(68, 320 + grow);
    BtnDone->move(230, 320 + grow);
}

void WinEditData::closeEvent(QCloseEvent* event)
{
    // The next use of the editor gets a fresh window and a fresh specimen.
    if (gWinEditData == this)
        gWinEditData = nullptr;
    AppWindow::closeEvent(event);
}

// Leaves out the data range and the Enter button, because their visibility does not always follow
// that of the range fields.
void WinEditData::SetRangeControlsVisible(bool visible)
{
    for (QWidget* w : std::initializer_list<QWidget*>{LblType, PopType, LblStart, TxtNmStart, LblEnd, TxtNmEnd,
                                                      LblInc, TxtNmInc, LblDefaultValue, TxtDefaultValue})
        w->setVisible(visible);
}

void WinEditData::CreateNewSpecimen()
{
    // BtnDone_Action reads this to decide whether the range fields count as editable.
    existing_ = false;
    longTexts_.Show(TxtId1, std::string("Untitled"));
    TxtNmStart->setText(QStringLiteral("380"));
    TxtNmEnd->setText(QStringLiteral("780"));
    TxtNmInc->setText(QStringLiteral("10"));
    PopType->setCurrentIndex(-1);  // the user must choose a type
    SetRangeControlsVisible(true);
    LblDataRange->setVisible(true);
    PopDataRange->setVisible(true);
    BtnEnter->setVisible(true);

    auto s = std::make_shared<Specimen>();
    // A provisional type; the popup shows none, and its row is what is handed over on Done.
    s->Type = SpectrumType::Light;
    s->NMeasurements = 1;
    s->DrawWithSpecColor = appCollectionDefaults() ? appCollectionDefaults()->CollSpecDrawWithSpecimenColor : false;
    SpecimenToEdit = s;
}

void WinEditData::EditExistingSpecimen()
{
    existing_ = true;
    if (!SpecimenToEdit)
        SpecimenToEdit = std::make_shared<Specimen>();
    const Specimen& s = *SpecimenToEdit;

    SetRangeControlsVisible(false);
    // Done while the old rows are still listed. If the scale was 0-100, the handler rescales those
    // rows, soon discarded, and returns DataRange to 0; after the new rows were in, it would
    // multiply them by 0.01.
    PopDataRange->setCurrentIndex(0);
    // Only these two types offer the choice between 0-1 and 0-100; for others the popup is hidden
    // and stays at 0-1.
    const bool scalable = s.Type == SpectrumType::Reflective || s.Type == SpectrumType::Transmissive;
    LblDataRange->setVisible(scalable);
    PopDataRange->setVisible(scalable);
    BtnEnter->setVisible(false);
    CommitEditing();
    LstData->setRowCount(0);

    // The field shows the start of a long "<name> copy" and the copy keeps the rest.
    longTexts_.Show(TxtId1, s.Id1 + " copy");
    // The range fields are hidden in this mode but still filled, because BtnDone_Action reads
    // their text.
    TxtNmStart->setText(QString::number(s.DataStart));
    TxtNmEnd->setText(QString::number(s.DataEnd));
    TxtNmInc->setText(QString::number(s.DataInc));

    const char sep = DecimalChar();
    // NumData may disagree with the stored values, so it is held to their number: 41 announced
    // with 31 present gives 31 rows, and a negative count gives none.
    const int64_t n = std::clamp<int64_t>(s.NumData, 0, static_cast<int64_t>(s.DataOriginal.size()));
    LstData->setUpdatesEnabled(false);
    // Wavelengths are computed from start and step: from 380 in steps of 10, the row with i = 2 is
    // 400.
    for (int64_t i = 0; i < n; ++i)
        AddRow(LstData, QString::number(s.DataStart + i * s.DataInc),
               QString::fromStdString(EditDataEntry::ValueText(s.DataOriginal[static_cast<std::size_t>(i)], sep)));
    LstData->setUpdatesEnabled(true);

    // A type outside the popup's rows leaves it without a choice.
    PopType->setCurrentIndex(s.Type >= 0 && s.Type < PopType->count() ? static_cast<int>(s.Type) : -1);
}

void WinEditData::BtnEnter_Action()
{
    using namespace EditDataEntry;
    // The old rows go even if the range then proves bad, so the list never shows values of a range
    // other than the last one accepted.
    CommitEditing();
    LstData->setRowCount(0);

    const char sep = DecimalChar();
    const int64_t start = FieldNm(Text(TxtNmStart), sep);
    const int64_t end = FieldNm(Text(TxtNmEnd), sep);
    const int64_t inc = FieldNm(Text(TxtNmInc), sep);
    const RangeField bad = CheckRange(start, end, inc);
    if (bad != RangeField::None) {
        platform().Beep();
        // The field is focused and its text selected before the message opens, so the user can
        // retype it as soon as the message is closed. A bad field other than start or end is the
        // increment.
        QLineEdit* f = bad == RangeField::Start ? TxtNmStart : bad == RangeField::End ? TxtNmEnd : TxtNmInc;
        f->setFocus();
        f->selectAll();
        platform().MsgBox(RangeMessage(bad));
        return;
    }

    // The default is copied into the rows as typed; it is not parsed here.
    const QString value = TxtDefaultValue->text();
    LstData->setUpdatesEnabled(false);
    for (int64_t nm : RowWavelengths(start, end, inc))
        AddRow(LstData, QString::number(nm), value);
    LstData->setUpdatesEnabled(true);
}

void WinEditData::PopDataRange_Change()
{
    // Compares the row now shown with the scale the values are in. From 0-1 to 0-100 the factor is
    // 100, so 0.45 becomes 45; the way back uses 0.01.
    double factor = 0;
    const int shown = PopDataRange->currentIndex();
    if (shown == 0 && DataRange == 1)
        factor = 0.01;
    else if (shown == 1 && DataRange == 0)
        factor = 100;
    else
        return;  // the scale in force was chosen again

    // A value still being typed belongs to the old scale, so it must reach its cell before the
    // cells are rescaled.
    CommitEditing();
    const char sep = DecimalChar();
    for (int row = 0; row < LstData->rowCount(); ++row) {
        QTableWidgetItem* item = LstData->item(row, 1);
        if (item)
            item->setText(QString::fromStdString(
                EditDataEntry::RescaleValue(item->text().toStdString(), factor, sep)));
    }
    // Recorded last, once the rows match it; the next change picks its factor from this value.
    DataRange = shown;
}

void WinEditData::LstData_CellClick(int row, int column)
{
    // A click on the wavelength only selects the row.
    if (column == 1)
        EditValue(row);
}

bool WinEditData::LstData_CellKeyDown(int row, int /*column*/, int key, bool shift)
{
    const int count = LstData->rowCount();
    if (count <= 0)
        return false;
    // Both ends wrap. In a list of 41 rows, row 40 leads to (40 + 1) % 41 = 0 and row 0 back to (0
    // - 1 + 41) % 41 = 40; count is added because % would keep the minus sign.
    const int next = (row + 1) % count;
    const int previous = (row - 1 + count) % count;
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down:
        // Shift reverses all four of these keys; Up ignores it. For other keys the method returns
        // false, so they go on to the cell editor as ordinary typing.
        EditValue(shift ? previous : next);
        return true;
    case Qt::Key_Up:
        EditValue(previous);
        return true;
    default:
        return false;
    }
}

void WinEditData::CommitEditing()
{
    // Null when the current cell has no editor open; there is then nothing to commit.
    QWidget* editor = LstData->indexWidget(LstData->currentIndex());
    if (!editor)
        return;
    QAbstractItemDelegate* delegate = LstData->itemDelegate();
    // Commit comes before close: the view copies the editor's text into the cell on the first
    // signal, and closing first would lose it.
    emit delegate->commitData(editor);
    emit delegate->closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void WinEditData::EditValue(int row)
{
    // Must come before the current cell moves, since CommitEditing finds the open editor through
    // the current cell.
    CommitEditing();
    if (row < 0 || row >= LstData->rowCount())
        return;
    LstData->setCurrentCell(row, 1);
    LstData->scrollToItem(LstData->item(row, 1));
    // Works although the edit triggers are off, because those govern only what the user's actions
    // start.
    LstData->editItem(LstData->item(row, 1));
}

void WinEditData::BtnDone_Action()
{
    using namespace EditDataEntry;
    CommitEditing();
    try {
        const CollectionDefaults* defaults = appCollectionDefaults();
        // Caught at the end of this method like any other failure, so the user gets a message and
        // the window stays open.
        if (!defaults)
            throw std::logic_error("no application object");
        Entry entry;
        entry.Id1 = longTexts_.Text(TxtId1);
        // Passed as -1 when no type has been chosen.
        entry.Type = PopType->currentIndex();
        entry.StartText = Text(TxtNmStart);
        entry.EndText = Text(TxtNmEnd);
        entry.IncText = Text(TxtNmInc);
        entry.FieldsEditable = !existing_;
        entry.Percent = PopDataRange->currentIndex() != 0;
        entry.Rows.reserve(static_cast<std::size_t>(LstData->rowCount()));
        for (int row = 0; row < LstData->rowCount(); ++row) {
            const QTableWidgetItem* nm = LstData->item(row, 0);
            // A missing item becomes an empty text instead of a skipped row, so the positions in
            // entry.Rows, and with them BadRow, match the rows of the list.
            const QTableWidgetItem* value = LstData->item(row, 1);
            entry.Rows.push_back({nm ? nm->text().toStdString() : std::string(),
                                  value ? value->text().toStdString() : std::string()});
        }
        if (!SpecimenToEdit)
            SpecimenToEdit = std::make_shared<Specimen>();

        const StoreResult result = StoreEntry(entry, DecimalChar(), defaults->CollSpecLineColor,
                                              defaults->CollSpecDrawWithSpecimenColor, *SpecimenToEdit);
        for (std::size_t k = 0; k < result.Notices.size(); ++k) {
            if (result.Notices[k].Beep)
                platform().Beep();
            // Before the last notice is shown, the place to correct is made ready: the bad row's
            // value opens for editing or, failing that, the bad range field is selected. Closing
            // the message then leaves the user there.
            if (k + 1 == result.Notices.size()) {
                if (result.BadRow >= 0) {
                    EditValue(static_cast<int>(result.BadRow));
                } else if (result.BadField != RangeField::None) {
                    QLineEdit* f = result.BadField == RangeField::Start ? TxtNmStart
                                   : result.BadField == RangeField::End ? TxtNmEnd
                                                                        : TxtNmInc;
                    f->setFocus();
                    f->selectAll();
                }
            }
            platform().MsgBox(result.Notices[k].Text);
        }
        // The window stays open with everything typed. Notices alone do not stop the store, as
        // Stored is asked separately.
        if (!result.Stored)
            return;

        // With no collection open a new one takes the specimen, so nothing typed is lost.
        WinCollection* collection = FrontCollection();
        if (!collection)
            collection = NewCollectionWindow();
        // The collection gets its own record: a failed add leaves nothing of the
        // editor's specimen inside a collection.
        auto added = std::make_shared<Specimen>(*SpecimenToEdit);
        // Cleared on the collection's copy only; the editor's specimen keeps its flag.
        added->Data1nmAvailable = false;
        collection->AddSpecimen(added);
        // Reached only if AddSpecimen did not throw; after an exception the editor remains open
        // and Done can be pressed again.
        close();
    } catch (const std::exception& e) {
        platform().MsgBox("An exception of type " + ExceptionTypeName(e) + " was caught.");
    }
}

void WinEditData::BtnCancel_Action()
{
    close();
}
