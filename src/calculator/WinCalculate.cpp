/*
 * Runs the calculator window: it gathers specimens in up to four operand lists and turns them into
 * new specimens in a collection. Operands arrive by drop or paste, and both ways end in
 * AppendOperands, which keeps each table row in step with the vector behind it. The operation
 * menus decide which lists and fields are in view. Calculate checks the input, Calculate1Spectra
 * or CalculateArithmetic has a plan made, and RunPlan makes and adds its results one by one.
 * Clearing a list also empties the lists after it. Copy and paste work on the list that
 * SelectedList names, which must be 1 to 4.
 */
#include "calculator/WinCalculate.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppMonitor.h"
#include "settings/AppRunning.h"
#include "ui/MenuBar1.h"
#include "calculator/CalculatorOperations.h"
#include "calculator/CustomListBoxCalculate.h"
#include "calculator/OperandPaste.h"
#include "collection/ClipboardRecord.h"
#include "collection/CollectionWindows.h"
#include "collection/DragRowText.h"
#include "collection/WinCollection.h"
#include "common/NumberFormat.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "specimen/PasteMemory.h"
#include "specimen/Specimen.h"
#include "ui/CustomListBox.h"
#include "ui/FormControls.h"
#include "ui/TextDrop.h"
#include "ui/WinProgress.h"
#include "ui/SingleWindow.h"
#include "ui/ShownText.h"

#include <QPointer>
#include <QComboBox>
#include <QDateTime>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>

#include <algorithm>
#include <climits>
#include <exception>
#include "ui/QtText.h"

namespace {

// The list keeps each pasted specimen itself, with its row of one cell.
constexpr SpecimenMemory::PasteKeeper kPasteKeeper{256, false};

SingleWindow<WinCalculate> gWinCalculateInstance;

const QPoint kWinCalculateWindow(0, 0);


// Progress takes an int while counts are 64-bit. Arithmetic over four lists of 300 specimens has
// 8,100,000,000 results; the value is held at INT_MAX, where a plain cast would give a wrong
// number.
int ProgressValue(int64_t v) { return static_cast<int>(std::min<int64_t>(v, INT_MAX)); }

} // namespace

WinCalculate* WinCalculate::Instance() { return gWinCalculateInstance.Instance([] { return new WinCalculate; }); }

WinCalculate::WinCalculate() : AppWindow(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                         Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("WinCalculate"));
    setWindowTitle(QStringLiteral("Calculate"));
    // Closing deletes the window, and its operand lists and choices go with it.
    setAttribute(Qt::WA_DeleteOnClose);
    SetContentSize(760, 240, false);
    SetBackgroundColor(QColor(204, 204, 204));
    CreateControls();
    // These calls use the list pointers, so they must come after CreateControls. Drops are
    // accepted on the viewport, the part of a table that receives drag events.
    Lst1_Open();
    Lst2_Open();
    Lst3_Open();
    Lst4_Open();
    show();
}

// --- Form ---

void WinCalculate::CreateControls()
{
    using namespace FormControls;
    QWidget* c = Content();
    const QStringList arithmetic = {QStringLiteral("Add"), QStringLiteral("Subtract"), QStringLiteral("Multiply"),
                                    QStringLiteral("Divide")};
    auto popup = [&](const char* name, int left, int top, const QStringList& rows) {
        QComboBox* p = MakePopup(c, name, kWinCalculateWindow, left, top, 90, 20, rows, -1);
        p->hide();
        return p;
    };
    auto field = [&](const char* name, int left, int top) {
        QLineEdit* f = MakeField(c, name, kWinCalculateWindow, left, top, 50, 18);
        f->hide();
        return f;
    };
    // Buttons start disabled. AppendOperands enables them once there are operands to calculate
    // with or to clear.
    auto button = [&](const char* name, int left, int top, const char* caption) {
        auto* b = Make<QPushButton>(c, name, kWinCalculateWindow, left, top, 80, 20);
        b->setText(QString::fromUtf8(caption));
        b->setEnabled(false);
        return b;
    };
    auto label = [&](const char* name, int left, int top, int width, const char* text, bool bold) {
        QLabel* l = MakeLabel(c, name, kWinCalculateWindow, left, top, width, 20, text,
                              bold ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignLeft | Qt::AlignVCenter, bold);
        l->hide();
        return l;
    };
    auto group = [&](const char* name, int left, const char* caption, CustomListBoxCalculate*& list,
                     const char* listName) {
        auto* g = Make<QGroupBox>(c, name, kWinCalculateWindow, left, 10, 110, 150);
        g->setTitle(QString::fromUtf8(caption));
        g->setFont(SmallSystem(10, true));
        // The list is a child of the group box, so the box's own corner is passed as its origin
        // and the position can be written in window coordinates like those of the other controls.
        list = Make<CustomListBoxCalculate>(g, listName, QPoint(left, 10), left + 5, 28, 100, 125);
        list->setColumnCount(1);
        list->horizontalHeader()->hide();
        list->horizontalHeader()->setStretchLastSection(true);
        list->verticalHeader()->hide();
        list->verticalHeader()->setDefaultSectionSize(16);
        list->setShowGrid(false);
        SelectWholeRows(list, QAbstractItemView::SingleSelection);
        list->setEditTriggers(QAbstractItemView::NoEditTriggers);
        list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->setFont(SmallSystem(10));
        return g;
    };

    // The row numbers matter: 0 to 3 are arithmetic, 4 is Average, 5 Normalize, 6 Scale by, and 7
    // to 9 the averages by rows over two, three and four lists. PopOp1_Change, AppendOperands and
    // BtnCalculate_Action go by these numbers while Calculate1Spectra compares the texts, so a row
    // can be neither moved nor reworded here alone.
    PopOp1 = Make<ElidingPopup>(c, "PopOp1", kWinCalculateWindow, 125, 32, 90, 20);
    PopOp1->hide();
    PopOp1->addItems(arithmetic + QStringList{QStringLiteral("Average"), QStringLiteral("Normalize"),
                                            QStringLiteral("Scale by"), QStringLiteral("Average by rows Lists 1, 2"),
                                            QStringLiteral("Average by rows Lists 1, 2, 3"),
                                            QStringLiteral("Average by rows Lists 1, 2, 3, 4")});
    // Filling an empty combo box selects its first row, which would leave Add chosen. Row -1 means
    // that no operation is chosen yet.
    PopOp1->setCurrentIndex(-1);
    // The long row texts show in full in the open menu.
    PopOp1->view()->setMinimumWidth(PopOp1->view()->sizeHintForColumn(0) + 8);
    // These texts are compared word for word in PopNorm_Change, in BtnCalculate_Action and by
    // NormReferenceFromText.
    PopNorm = popup("PopNorm", 125, 69, {QStringLiteral("Maximum"), QStringLiteral("560 nm"),
                                         QStringLiteral("Wavelength")});
    FldVal1 = field("FldVal1", 128, 101);
    FldVal2 = field("FldVal2", 128, 135);
    PopOp2 = popup("PopOp2", 335, 32, arithmetic);
    PopOp3 = popup("PopOp3", 545, 32, arithmetic);
    BtnCalculate = button("BtnCalculate", 445, 210, "Calculate");
    BtnCalculate->setDefault(true);
    LblVal1 = label("LblVal1", 182, 100, 34, "Start", false);
    LblVal2 = label("LblVal2", 183, 134, 34, "End", false);
    Grp1 = group("Grp1", 10, "List 1", Lst1, "Lst1");
    Grp2 = group("Grp2", 220, "List 2", Lst2, "Lst2");
    Grp3 = group("Grp3", 430, "List 3", Lst3, "Lst3");
    Grp4 = group("Grp4", 640, "List 4", Lst4, "Lst4");
    Grp2->hide();
    Grp3->hide();
    Grp4->hide();
    BtnClearAll = button("BtnClearAll", 235, 210, "Clear All Lists");
    LblOp1 = label("LblOp1", 125, 6, 87, "Operation 1", true);
    LblOp2 = label("LblOp2", 335, 6, 87, "Operation 2", true);
    LblOp3 = label("LblOp3", 545, 6, 87, "Operation 3", true);
    BtnClearList1 = button("BtnClearList1", 25, 170, "Clear List 1");
    BtnClearList2 = button("BtnClearList2", 235, 170, "Clear List 2");
    BtnClearList3 = button("BtnClearList3", 445, 170, "Clear List 3");
    BtnClearList4 = button("BtnClearList4", 655, 170, "Clear List 4");

    // Keyboard order: the menus and fields, Calculate, the lists, then the clear buttons.
    QWidget* order[] = {PopOp1, PopNorm, FldVal1, FldVal2, PopOp2, PopOp3, BtnCalculate, Lst1, Lst2, Lst3, Lst4,
                        BtnClearAll, BtnClearList1, BtnClearList2, BtnClearList3, BtnClearList4};
    // Each call places the second widget directly after the first, so the pairs are linked from
    // front to back to form one chain.
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);

    // Handlers are attached once every setting is in place, so none runs while the form is built.
    connect(PopOp1, &QComboBox::currentIndexChanged, this, [this] {
        PopOp1->setToolTip(PopOp1->currentText());
        PopOp1_Change();
    });
    connect(PopNorm, &QComboBox::currentIndexChanged, this, [this] { PopNorm_Change(); });
    connect(PopOp2, &QComboBox::currentIndexChanged, this, [this] { PopOp2_Change(); });
    connect(PopOp3, &QComboBox::currentIndexChanged, this, [this] { PopOp3_Change(); });
    connect(BtnCalculate, &QPushButton::clicked, this, [this] { BtnCalculate_Action(); });
    connect(BtnClearAll, &QPushButton::clicked, this, [this] { BtnClearAll_Action(); });
    connect(BtnClearList1, &QPushButton::clicked, this, [this] { BtnClearList1_Action(); });
    connect(BtnClearList2, &QPushButton::clicked, this, [this] { BtnClearList2_Action(); });
    connect(BtnClearList3, &QPushButton::clicked, this, [this] { BtnClearList3_Action(); });
    connect(BtnClearList4, &QPushButton::clicked, this, [this] { BtnClearList4_Action(); });
    // The default button: Return presses Calculate while it is enabled.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Key_Return is the main key and Key_Enter the one on the number pad, so each needs its
        // own shortcut.
        auto* press = new QShortcut(QKeySequence(key), this);
        connect(press, &QShortcut::activated, this, [this] {
            if (BtnCalculate->isEnabled())
                BtnCalculate->click();
        });
    }
    for (int n = 1; n <= 4; ++n) {
        // Both objects are watched because focus events reach the list itself while drag and drop
        // events reach its viewport. The filter goes on last, when all four lists exist, since
        // ListNumber looks through every one of them.
        List(n)->installEventFilter(this);
        List(n)->viewport()->installEventFilter(this);
    }
}

// Entry i of this vector is the specimen shown in row i of List(n); code that changes one must
// change the other. Every number other than 1 to 3 gives List 4, so a number that may be out of
// range, such as SelectedList, has to be checked before the call.
std::vector<std::shared_ptr<Specimen>>& WinCalculate::Operands(int n)
{
    switch (n) {
    case 1: return speclist1;
    case 2: return speclist2;
    case 3: return speclist3;
    default: return speclist4;
    }
}

CustomListBoxCalculate* WinCalculate::List(int n) const
{
    switch (n) {
    case 1: return Lst1;
    case 2: return Lst2;
    case 3: return Lst3;
    default: return Lst4;
    }
}

// Gives 1 to 4 for an operand list or its viewport, and 0 for every other object, a null pointer
// included.
int WinCalculate::ListNumber(const QObject* o) const
{
    for (int n = 1; n <= 4; ++n)
        if (o == List(n) || o == List(n)->viewport())
            return n;
    return 0;
}

bool WinCalculate::eventFilter(QObject* watched, QEvent* event)
{
    const int n = ListNumber(watched);
    if (n == 0)
        return AppWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && watched == List(n)) {
        switch (n) {
        case 1: Lst1_GotFocus(); break;
        case 2: Lst2_GotFocus(); break;
        case 3: Lst3_GotFocus(); break;
        default: Lst4_GotFocus(); break;
        }
        // False lets the list go on to handle the focus event itself.
        return false;
    }
    // The window deletes itself on close, so the handler for text that is too large checks through
    // this pointer that it still exists.
    QPointer<WinCalculate> self(this);
    // The three handlers serve dragged collection rows, specimen clipboard text and text too large
    // to take. The last two run with SelectedList standing at n, because ProcessPasteString and
    // PasteTooLarge find their list through it; the specimens thus land in the list dropped on,
    // whichever list was selected before.
    return TakeListDrop(event, List(n),
                        {[this, n](const QString& text) { DropOn(n, text); },
                         [this, n](std::string_view text) {
                             AsSelected(SelectedList, n, [&] { ProcessPasteString(text); });
                         },
                         [self, n] {
                             if (self)
                                 AsSelected(self->SelectedList, n, [&] { self->PasteTooLarge(); });
                         }});
}

// --- Operand lists ---

void WinCalculate::Lst1_Open() { Lst1->viewport()->setAcceptDrops(true); }
void WinCalculate::Lst2_Open() { Lst2->viewport()->setAcceptDrops(true); }
void WinCalculate::Lst3_Open() { Lst3->viewport()->setAcceptDrops(true); }
void WinCalculate::Lst4_Open() { Lst4->viewport()->setAcceptDrops(true); }

// Adds the specimens named by dragged collection rows to list n. The text carries only row
// indices, so they are looked up in the collection that is in front at the time of the drop.
void WinCalculate::DropOn(int n, const QString& text)
{
    if (text.isEmpty())
        return;
    WinCollection* w = FrontCollection();
    if (w && WindowName(w).compare(WindowName(this), Qt::CaseInsensitive) == 0)
        return;
    // The drag text of collection rows names specimens of the front collection;
    // anything else changes nothing.
    std::vector<int64_t> indices;
    if (!ParseDragRowText(text.toStdString(), indices)) {
        platform().MsgBox("** Error ** The dropped text names no specimen of a collection.");
        return;
    }
    if (!w) {
        platform().MsgBox("** Error ** No collection window is open to take the dropped specimens from.");
        return;
    }
    // The specimens are gathered before the first is added. If rows 4, 9 and 12 are dropped and 9
    // does not exist, 4 is not added either.
    std::vector<std::shared_ptr<Specimen>> dropped;
    for (int64_t k : indices) {
        std::shared_ptr<Specimen> s = w->Session().SpecimenAt(k);
        if (!s) {
            platform().MsgBox("** Error ** The collection \"" + WindowName(w).toStdString() +
                              "\" holds no specimen " + std::to_string(k) + ". Nothing was added.");
            return;
        }
        dropped.push_back(std::move(s));
    }
    AppendOperands(n, dropped, false);
}

// The shared end of drop and paste. Besides filling the list it opens the controls for the next
// step, and `pasted` settles the differences: a drop shows progress, while a paste does not and
// may also hide the operation menu that follows the list.
void WinCalculate::AppendOperands(int n, const std::vector<std::shared_ptr<Specimen>>& specimens, bool pasted)
{
    if (specimens.empty())
        return;
    std::vector<std::shared_ptr<Specimen>>& a = Operands(n);
    CustomListBoxCalculate* list = List(n);
    {
        // The inner block ends the progress display before the controls below change. For a paste
        // the pointer stays null and no step is reported.
        std::unique_ptr<ProgressShown> shown;
        if (!pasted)
            shown = std::make_unique<ProgressShown>(
                QStringLiteral("Copying %1 specimens").arg(specimens.size()), ProgressValue(specimens.size()));
        a.reserve(a.size() + specimens.size());
        for (std::size_t i = 0; i < specimens.size(); ++i) {
            if (shown)
                shown->Step(ProgressValue(static_cast<int64_t>(i) + 1));
            // The specimen and its row are added in the same pass, each at the end, which keeps
            // row numbers and vector positions equal.
            a.push_back(specimens[i]);
            const int row = list->rowCount();
            list->insertRow(row);
            list->setItem(row, 0, new QTableWidgetItem(ShownText(specimens[i]->Id1)));
        }
    }
    // The operation after this list comes into view, unless an average by
    // rows is chosen, which takes no operation between the lists.
    const bool rowAverage = PopOp1->currentIndex() >= 7;
    // List 1 brings up Operation 1, List 2 Operation 2 and List 3 Operation 3. List 4 is the last
    // operand, so no operation follows it.
    if (n == 1) {
        LblOp1->show();
        PopOp1->show();
    } else if ((n == 2 || n == 3) && (!rowAverage || pasted)) {
        // A drop only ever shows them; a paste also hides them for an average by rows.
        (n == 2 ? LblOp2 : LblOp3)->setVisible(!rowAverage);
        (n == 2 ? PopOp2 : PopOp3)->setVisible(!rowAverage);
    }
    BtnCalculate->setEnabled(true);
    // A paste also enables its list's clear button; a drop leaves it as it is.
    if (pasted)
        (n == 1 ? BtnClearList1 : n == 2 ? BtnClearList2 : n == 3 ? BtnClearList3 : BtnClearList4)->setEnabled(true);
    BtnClearAll->setEnabled(true);
}

// --- Operation choice ---

void WinCalculate::PopOp1_Change()
{
    const int row = PopOp1->currentIndex();
    // Clearing sets the menu to -1, which also raises this signal. No operation is chosen then,
    // and the clearing code hides the controls itself.
    if (row < 0)
        return;
    auto hideValue = [this] {
        FldVal1->hide();
        LblVal1->hide();
    };
    auto hideSecond = [this] {
        FldVal2->hide();
        LblVal2->hide();
    };
    // Arithmetic needs a second operand, so List 2 and the menu after it open. Lists 3 and 4
    // follow only when Operation 2 and Operation 3 are chosen.
    if (row <= 3) {
        PopNorm->hide();
        hideValue();
        hideSecond();
        Grp2->show();
        PopOp2->show();
    } else if (row == 4) {
        PopNorm->hide();
        hideValue();
        hideSecond();
        Grp2->hide();
        PopOp2->hide();
    } else if (row == 5) {
        PopNorm->show();
        hideSecond();
        Grp2->hide();
        PopOp2->hide();
    } else if (row == 6) {
        PopNorm->hide();
        FldVal1->show();
        LblVal1->show();
        hideSecond();
        LblVal1->setText(QStringLiteral("Factor"));
        // With the field focused and its text selected, typing a factor replaces the old value at
        // once.
        FldVal1->setFocus();
        FldVal1->selectAll();
        Grp2->hide();
        PopOp2->hide();
    } else {
        PopNorm->hide();
        hideValue();
        hideSecond();
        Grp2->show();
        PopOp2->hide();
        // The conditions build on each other: row 7 needs List 2 alone, row 8 adds List 3, and row
        // 9 passes both tests and shows Lists 3 and 4. The operation menus between the lists stay
        // hidden because an average uses none.
        if (row >= 8) {
            Grp3->show();
            PopOp3->hide();
        }
        if (row == 9)
            Grp4->show();
    }
}

void WinCalculate::PopNorm_Change()
{
    // With no row chosen the text is empty and matches neither branch, so the field and its label
    // stay as they are.
    const QString text = PopNorm->currentText();
    if (text == QLatin1String("Maximum") || text == QLatin1String("560 nm")) {
        FldVal1->hide();
        LblVal1->hide();
    } else if (text == QLatin1String("Wavelength")) {
        FldVal1->show();
        LblVal1->show();
        LblVal1->setText(QStringLiteral("nm"));
        FldVal1->setFocus();
        FldVal1->selectAll();
    }
}

void WinCalculate::PopOp2_Change()
{
    // The clear buttons reset this menu to -1 and so land here too; List 3 must open only for a
    // real choice.
    if (PopOp2->currentIndex() < 0)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{PopNorm, FldVal1, LblVal1, FldVal2, LblVal2})
        w->hide();
    Grp3->show();
    PopOp3->show();
}

void WinCalculate::PopOp3_Change()
{
    // As for Operation 2, a reset to -1 must not open List 4.
    if (PopOp3->currentIndex() < 0)
        return;
    for (QWidget* w : std::initializer_list<QWidget*>{PopNorm, FldVal1, LblVal1, FldVal2, LblVal2})
        w->hide();
    Grp4->show();
}

// --- Calculate ---

void WinCalculate::BtnCalculate_Action()
{
    num_operands = 0;
    if (Lst1->rowCount() == 0)
        return;
    const int row = PopOp1->currentIndex();
    if (row < 0) {
        platform().MsgBox("Choose an operation in \"Operation 1\" first.");
        return;
    }
    if (row > 3) {
        // The value 1 picks the route through Calculate1Spectra and does not count the lists used:
        // the averages by rows also come this way, though they read two to four lists.
        num_operands = 1;
    } else {
        // The highest filled list sets the length of the chain. With Lists 1 and 3 filled the
        // result is 3, and the check for gaps below then refuses the empty List 2. With List 1
        // alone it stays 0 and nothing is calculated.
        for (int n = 2; n <= 4; ++n)
            if (List(n)->rowCount() > 0)
                num_operands = n;
    }
    // Selecting the rejected text lets the user type over it. The lambda returns nothing, which is
    // why the callers can write `return refuse(...)` in a void method.
    auto refuse = [this](const char* message) {
        platform().Beep();
        platform().MsgBox(message);
        FldVal1->selectAll();
    };
    if (num_operands == 1) {
        const QString op = PopOp1->currentText();
        if (op == QLatin1String("Normalize")) {
            if (PopNorm->currentIndex() < 0) {
                platform().MsgBox("Choose what to normalise by: \"Maximum\", \"560 nm\" or \"Wavelength\".");
                return;
            }
            if (PopNorm->currentText() == QLatin1String("Wavelength")) {
                const double w = ValLocal(FldVal1->text().toStdString());
                if (w < 380 || w > 780)
                    return refuse("The wavelength must be between 380 and 780 nm, inclusive.");
            }
        }
        // The plan refuses such a factor as well; testing here first adds the beep and selects the
        // field to be corrected.
        if (op == QLatin1String("Scale by") && !FiniteAbove(ValLocal(FldVal1->text().toStdString()), 0))
            return refuse("The scale factor must be greater than zero.");
        Calculate1Spectra();
        return;
    }
    if (num_operands == 0)
        return;
    // Arithmetic takes Lists 1 to k in turn: an empty list in between would
    // silently leave out a term of the chain.
    for (int n = 2; n < num_operands; ++n)
        if (List(n)->rowCount() == 0) {
            platform().MsgBox("List " + std::to_string(n) + " is empty. The arithmetic takes Lists 1 to " +
                              std::to_string(num_operands) + " in turn, with none left out.");
            return;
        }
    CalculateArithmetic(static_cast<int>(num_operands));
}

namespace {

// The date and time of a run, in SQL form.
std::string RunDate()
{
    // Local time. Each run asks for it once while planning, so all results of that run carry the
    // same stamp, even when making them takes minutes.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")).toStdString();
}

} // namespace

// Plans the operation chosen by its menu text, then runs the plan. False means that the plan was
// refused or the run broke off, and true that it came to its end, even if an average by rows
// stopped at a row of mixed types.
bool WinCalculate::Calculate1Spectra()
{
    using namespace Calculator;
    const std::string date = RunDate();
    const QString op = PopOp1->currentText();
    const std::string value = FldVal1->text().toStdString();
    Plan plan;
    std::string message;
    bool planned = false;
    if (op == QLatin1String("Average")) {
        planned = AverageList1(speclist1, date, plan, message);
    } else if (op == QLatin1String("Normalize")) {
        NormReference ref;
        // The reference is read from the menu text, so with nothing chosen `planned` stays false
        // and the message set here is shown below.
        if (!NormReferenceFromText(PopNorm->currentText().toStdString(), ref))
            message = "Choose what to normalise by: \"Maximum\", \"560 nm\" or \"Wavelength\".";
        else
            planned = NormalizeList1(speclist1, ref, ValLocal(value), value, date, plan, message);
    } else if (op == QLatin1String("Scale by")) {
        // The value goes in twice: the number is what the samples are multiplied by, and the text
        // as typed ends the result's name, so a factor of 0.5 gives " scaled by 0.5".
        planned = ScaleList1(speclist1, ValLocal(value), value, date, plan, message);
    } else if (op.startsWith(QLatin1String("Average by rows"))) {
        std::vector<SpecimenList> lists = {speclist1, speclist2};
        // Whole texts are compared because the shorter ones are beginnings of the longer. The
        // four-list text passes this test and the next, adding List 3 and then List 4 in order.
        if (op == QLatin1String("Average by rows Lists 1, 2, 3") ||
            op == QLatin1String("Average by rows Lists 1, 2, 3, 4"))
            lists.push_back(speclist3);
        if (op == QLatin1String("Average by rows Lists 1, 2, 3, 4"))
            lists.push_back(speclist4);
        planned = PlanRowAverage(lists, date, plan, message);
    } else {
        message = "Choose an operation in \"Operation 1\" first.";
    }
    if (!planned) {
        platform().MsgBox(message);
        return false;
    }
    const bool done = RunPlan(plan);
    // The reason for an early stop is shown only after the results made up to that point are in
    // the collection. A run that failed has already shown its own message.
    if (done && !plan.StopMessage.empty())
        platform().MsgBox(plan.StopMessage);
    return done;
}

bool WinCalculate::CalculateArithmetic(int lists)
{
    using namespace Calculator;
    Operation op;
    if (!OperationFromText(PopOp1->currentText().toStdString(), op)) {
        platform().MsgBox("Choose an operation in \"Operation 1\" first.");
        return false;
    }
    std::vector<SpecimenList> operands;
    // Lists are added from 1 upwards because their order is the order of evaluation: for Subtract,
    // three lists give (a - b) - c.
    for (int n = 1; n <= lists; ++n)
        operands.push_back(Operands(n));
    Plan plan;
    std::string message;
    // Every combination counts, so lists of 2, 3 and 2 specimens plan 2 x 3 x 2 = 12 results.
    if (!PlanArithmetic(op, operands, RunDate(), plan, message)) {
        platform().MsgBox(message);
        return false;
    }
    return RunPlan(plan);
}

// Makes the planned results one at a time and adds each to the front collection before making the
// next. False means that the run broke off; the results added before that stay in the collection.
bool WinCalculate::RunPlan(const Calculator::Plan& plan)
{
    if (!AppRunning())
        return false;
    // With no collection open the results go to a new one, as File New makes it.
    QPointer<WinCollection> target = FrontCollection();
    // With nothing to add, no new collection is opened just to remain empty.
    if (!target && plan.Count == 0)
        return true;
    if (!target)
        target = NewCollectionWindow();
    // Raised first: a list that loses its selection outside a bulk change selects its last row.
    const ScopedFlag busy(target->UpdateInProgress);
    target->DeselectAll();
    // The caption starts empty because the loop writes a new one for each result.
    ProgressShown progress(QString(), ProgressValue(plan.Count));
    WinProgress* p = WinProgress::Instance();
    for (int64_t k = 0; k < plan.Count; ++k) {
        p->TxtMessage->setText(QStringLiteral("Calculating %1 of %2").arg(k + 1).arg(plan.Count));
        std::string message;
        std::shared_ptr<Specimen> result = plan.Make(k, message);
        // Make has set the message when it returns null. The run ends here and does not skip to
        // the next result.
        if (!result) {
            platform().MsgBox(message);
            return false;
        }
        progress.Step(ProgressValue(k + 1));
        // The catch keeps a failed add from throwing through Qt's event handling, and lets the
        // message name the result concerned.
        try {
            target->AddSpecimen(result);
        } catch (const std::exception& e) {
            platform().MsgBox("** Error ** The result \"" + result->Id1 + "\" could not be added. " + e.what());
            return false;
        }
    }
    return true;
}

// --- Clearing ---

void WinCalculate::EmptyLists(int from)
{
    // Rows and operands are emptied together so that they stay in step. Starting at `from` and
    // going on to List 4 leaves no filled list behind an empty one: EmptyLists(3) keeps Lists 1
    // and 2 and empties the other two.
    for (int n = from; n <= 4; ++n) {
        List(n)->setRowCount(0);
        Operands(n).clear();
    }
}

void WinCalculate::BtnClearAll_Action()
{
    EmptyLists(1);
    for (QWidget* w : std::initializer_list<QWidget*>{LblOp1, LblOp2, LblOp3})
        w->hide();
    // Each reset from a chosen row runs that menu's change handler at once, which returns on -1
    // and opens nothing.
    for (QComboBox* p : {PopOp1, PopOp2, PopOp3})
        p->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{PopOp1, PopOp2, PopOp3, PopNorm, LblVal1, LblVal2})
        w->hide();
    for (QLineEdit* f : {FldVal1, FldVal2}) {
        f->clear();
        f->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Grp2, Grp3, Grp4, BtnClearList1, BtnClearList2,
                                                        BtnClearList3, BtnClearList4})
        w->hide();
}

// Lists 2 to 4 go with List 1: hidden behind it they would still take part
// in the next calculation.
void WinCalculate::BtnClearList1_Action() { BtnClearAll_Action(); }

// Keeps List 1 with its operation and takes away everything after it. The box of List 2 is left
// alone so that it can be filled again, and AppendOperands then brings Operation 2 back.
void WinCalculate::BtnClearList2_Action()
{
    EmptyLists(2);
    LblOp1->show();
    LblOp2->hide();
    LblOp3->hide();
    for (QComboBox* p : {PopOp2, PopOp3}) {
        p->setCurrentIndex(-1);
        p->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Grp3, Grp4, BtnClearList2, BtnClearList3, BtnClearList4})
        w->hide();
}

// Keeps Lists 1 and 2 and the operation between them. Operation 3 is reset and hidden until List 3
// receives specimens again, and the box of List 4 goes out of view.
void WinCalculate::BtnClearList3_Action()
{
    EmptyLists(3);
    LblOp1->show();
    LblOp2->show();
    LblOp3->hide();
    PopOp3->setCurrentIndex(-1);
    for (QWidget* w : std::initializer_list<QWidget*>{PopOp3, PopNorm, LblVal1, LblVal2})
        w->hide();
    for (QLineEdit* f : {FldVal1, FldVal2}) {
        f->clear();
        f->hide();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{Grp4, BtnClearList3, BtnClearList4})
        w->hide();
}

// No list follows List 4, so the three operations keep their choices and only the value controls
// and this list's own clear button are hidden.
void WinCalculate::BtnClearList4_Action()
{
    EmptyLists(4);
    LblOp1->show();
    LblOp2->show();
    LblOp3->show();
    for (QWidget* w : std::initializer_list<QWidget*>{PopNorm, LblVal1, LblVal2})
        w->hide();
    for (QLineEdit* f : {FldVal1, FldVal2}) {
        f->clear();
        f->hide();
    }
    BtnClearList4->hide();
}

// --- Clipboard and menus ---

QString WinCalculate::CopyList(int n)
{
    std::vector<std::shared_ptr<Specimen>> chosen;
    const std::vector<std::shared_ptr<Specimen>>& a = Operands(n);
    for (const QModelIndex& idx : List(n)->selectionModel()->selectedRows()) {
        // A row number past the end of the operands is passed over, so the vector is not read
        // beyond its end.
        const auto row = static_cast<std::size_t>(idx.row());
        if (row < a.size())
            chosen.push_back(a[row]);
    }
    return Q(ClipboardRecord::WriteRecords(chosen));
}

QString WinCalculate::ProcessCopyString()
{
    // List and Operands take every number outside 1 to 3 for List 4, so without this check a copy
    // with no list selected would read List 4.
    if (SelectedList < 1 || SelectedList > 4)
        return QString();
    return CopyList(static_cast<int>(SelectedList));
}

void WinCalculate::ProcessPasteString(std::string_view text)
{
    const CollectionDefaults* collection = appCollectionDefaults();
    const MonitorProfile* monitor = appMonitorProfile();
    // Nothing is pasted without a selected list, and both settings objects are dereferenced below,
    // so neither may be null.
    if (SelectedList < 1 || SelectedList > 4 || !collection || !monitor)
        return;
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    // The read is all or nothing: when one record is refused, the message is shown and the list
    // keeps what it had.
    if (!OperandPaste::ReadOperands(text, *collection, *monitor, pasted, message, kPasteKeeper)) {
        platform().MsgBox(message);
        return;
    }
    AppendOperands(static_cast<int>(SelectedList), pasted, true);
}

void WinCalculate::PasteTooLarge()
{
    if (SelectedList >= 1 && SelectedList <= 4)
        platform().MsgBox(SpecimenMemory::kStorageMessage);
}

namespace {
} // namespace

MenuItemData* WinCalculate::EditCopy() const { return MenuItem("EditCopy"); }
MenuItemData* WinCalculate::EditPaste() const { return MenuItem("EditPaste"); }

bool WinCalculate::_EditCopy_Action()
{
    const QString text = ProcessCopyString();
    // Empty text is not written, so whatever the clipboard held before stays there.
    if (!text.isEmpty())
        platform().SetClipboardText(text.toStdString());
    return true;
}

bool WinCalculate::_EditPaste_Action()
{
    // Clipboard text goes through the same ProcessPasteString as specimen text dropped on a list,
    // so both meet the same checks.
    CustomListBox::PasteClipboardInto(*this, [](WinCalculate& w, std::string_view text) { w.ProcessPasteString(text); });
    return true;
}

void WinCalculate::Event_EnableMenuItems()
{
    // Copy only where there is something to copy: a selected row of the
    // focused operand list, so Copy never empties the clipboard.
    const int n = ListNumber(focusWidget());
    const bool selected = n > 0 && List(n)->selectionModel()->hasSelection();
    MenuModel& m = MenuBar1::Instance().Model();
    m.SetEnabled("EditCopy", selected);
    // Paste is offered whatever the clipboard holds; the text is judged only when it is read, and
    // a refusal then shows its reason.
    m.SetEnabled("EditPaste", true);
}
