#pragma once
// The pieces the windows' forms are built from: each control made under its
// name at its place in window coordinates (less the origin of the container
// it sits in), in the small system font, with the design values the forms
// share.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFont>
#include <QHash>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QWidget>

#include "common/FormRow.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QLineEdit;
class QTableView;
class QToolButton;

// A pop-up narrower than its longest rows: the chosen row is shortened in the
// middle, where rows of one kind differ at their end ("Spreadsheet (Horiz.)
// comma" and "... tab"); the list shows the rows in full.
class ElidingPopup : public QComboBox {
public:
    using QComboBox::QComboBox;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A pop-up made in its container's font, not given one of its own: Qt makes
// a pop-up's list when its font is set, so this one's list is made when it is
// first shown, and given the pop-up's font then.
class ListOnShowPopup : public QComboBox {
public:
    using QComboBox::QComboBox;
    void showPopup() override;
};

namespace FormControls {

// The control named `name` among a form's controls, which must exist and be
// of kind T: a missing control or one of another kind throws.
template <typename T>
T* ControlOfKind(QWidget* w, const char* name)
{
    auto* typed = qobject_cast<T*>(w);
    if (!typed)
        throw std::logic_error(std::string("The control ") + name + (w ? " is of another kind." : " does not exist."));
    return typed;
}

template <typename T>
T* FindControl(const QWidget* content, const char* name)
{
    return ControlOfKind<T>(content->findChild<QWidget*>(QString::fromUtf8(name)), name);
}

// A form's controls by name, gathered in one walk: for a form that binds
// every one of its controls, where FindControl would walk the form once for
// each. Find answers what FindControl answers for the controls as they are
// when the index is made.
class ControlIndex {
public:
    explicit ControlIndex(const QWidget* content);
    template <typename T>
    T* Find(const char* name) const
    {
        return ControlOfKind<T>(byName_.value(QString::fromUtf8(name)), name);
    }
    // The control of that name, of whatever kind; null where there is none.
    QWidget* Named(const char* name) const { return byName_.value(QString::fromUtf8(name)); }

private:
    void Gather(const QObject* parent);
    QHash<QString, QWidget*> byName_;
};

// The tab bar's height, by which a tab's contents sit below the panel's top.
inline constexpr int kTabBarHeight = 24;

// A form table's alignment code: 0 left, 2 centred, 3 right, else the kind's own.
Qt::Alignment AlignmentOf(int code, Qt::Alignment kindDefault);

// The platform's small system font at a size in points.
QFont SmallSystem(int points, bool bold = false);

// A control of kind W named `name`, placed at window coordinates inside a
// container whose top left corner is at `origin` in the window.
template <typename W>
W* Make(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromUtf8(name));
    w->setGeometry(left - origin.x(), top - origin.y(), width, height);
    w->setFont(SmallSystem(10));
    return w;
}

// A solid black rectangle: title bar or column separator.
QFrame* MakeBar(QWidget* parent, const char* name, int left, int top, int width, int height);
// Bold white text on a bar.
QLabel* MakeTitle(QFrame* bar, const char* name, int left, int width, const char* text);
QLabel* MakeLabel(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                  const char* text, Qt::Alignment align = Qt::AlignLeft, bool bold = false);
QFrame* MakeSeparator(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height);
QComboBox* MakePopup(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const QStringList& rows, int selected, const char* tooltip = nullptr);
// As MakePopup, where `parent` already has the popups' font: the popup takes
// it from there, and its list is made when first shown (ListOnShowPopup).
QComboBox* MakePopupInParentFont(QWidget* parent, const char* name, QPoint origin, int left, int top, int width,
                                 int height, const QStringList& rows, int selected);
// Draws the label's text smaller, down to `smallest` pixels, until it fits
// the label's width.
void ShrinkToFit(QLabel* l, int smallest = 7);
// The width, at least `atLeast`, at which every row of `c` shows whole.
int WidthToShowRows(const QComboBox* c, int atLeast);
// The rows of an illuminant popup: the 30 standard illuminants, and "Custom"
// as row 30 when asked for.
QStringList IlluminantMenuRows(bool withCustom);
// The rows of an observer popup: "1931 2°", "1964 10°".
QStringList ObserverMenuRows();
// A form table's popup rows: "@ILLUM" the standard illuminants, "@OBSERVER"
// the observer popup's rows, "@OBSERVER_WORDS" the observers' short words
// ("2°", "10°"); any other text its lines.
QStringList PopupRowsOf(const char* text);
QLineEdit* MakeField(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height);
QCheckBox* MakeCheck(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const char* caption, bool checked, bool bold, const char* tooltip = nullptr);
// A titled group box, its title in the bold small system font at `points`.
QGroupBox* MakeBox(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                   const char* caption, int points);
// A push button that never becomes the window's default button.
QPushButton* MakeButton(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                        const char* caption, int points);
// A checkable bevel button that takes no focus (a page selector).
QToolButton* MakeBevel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* caption, const char* tooltip, int points);

// How one window's form differs from the others: the kinds' own alignments,
// the adjustments of its captions, the popups' rows and the window's own kinds.
struct FormDesign {
    Qt::Alignment LabelAlignment = Qt::AlignLeft;
    Qt::Alignment FieldAlignment = Qt::AlignLeft;
    // Right-aligned captions stop short of the field that abuts them.
    bool InsetRightLabels = false;
    // A left-aligned caption a little wider than its box grows to the right.
    bool WidenLeftLabels = false;
    // A popup's rows from its text; empty: the text's lines.
    std::function<QStringList(const char* text)> PopupRows;
    // The window's own kinds (or its own make of a shared one); null: the shared make.
    std::function<QWidget*(const FormRow& r, QWidget* parent, QPoint origin)> MakeOwn;
    // Rows CreateRows leaves to be made later (the pages of FormPages); null: none.
    std::function<bool(const FormRow& r)> Later;
};

// A row's font: the row's size and style over the kind's.
QFont FontOf(const FormRow& r, int kindSize, bool kindBold);

// Makes the controls of rows [first, first + count) inside `content`, each
// under its name in its container; a container must come before what it holds.
void CreateRows(QWidget* content, const std::vector<FormRow>& rows, int first, int count, const FormDesign& design);
// Makes one row's control in its container, which must exist.
QWidget* CreateRow(QWidget* content, const FormRow& r, const FormDesign& design);

// The kinds the toolkit does not make itself (the graph library's controls,
// the collection window's arrows): their folders register their makers at
// start-up. A maker places its control as Make does.
using KindMaker = QWidget* (*)(const FormRow& r, QWidget* parent, QPoint origin);
void RegisterKind(FormKind kind, KindMaker make);

// Lets a window paint into the cells of a list: `before` under the cell's
// own drawing, `after` over it (either may be empty).
class CellPaintDelegate : public QStyledItemDelegate {
public:
    using Paint = std::function<void(QPainter& g, int row, int column, const QRect& cell)>;
    CellPaintDelegate(QObject* parent, Paint before, Paint after);
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    Paint before_, after_;
};

// A list of rows: a click or a key selects whole rows, as many as `mode`
// lets; Tab and Shift+Tab go on to the next and previous control and leave
// the selection as it was (a table's own Tab walks its cells, and so its rows).
void SelectWholeRows(QAbstractItemView* list, QAbstractItemView::SelectionMode mode);

// The design values of a specimen list: whole rows, several at once, not
// editable, 18-point rows under a header, no grid.
void SetListDesign(QTableView* list);

// Column widths of a list from a width list such as "22,*,0": a number is a
// fixed width in points, "*" an equal share of what remains, "0" hides.
void ApplyListWidths(QTableView* list, const QString& widths);

// The pages of a form's page panel past its first, made when first shown or
// first reached rather than with the form: a window costs what it shows. What
// the window writes into a page's controls before the page is made waits, and
// is written when it is, so that a page shows what it would have shown had it
// been made with the form.

// What a write into a control sets: a whole value, which a later one replaces.
enum class Written { Row, Checked, Shown, Colour };

class FormPages : public QObject {
public:
    // `make` makes the rows of a page (CreatePage); then the writes waiting
    // for the page run, and `bind` binds its controls' events: the writes, as
    // the window's own while it fills its controls, reach no handler.
    void Defer(QStackedWidget* panel, const std::vector<FormRow>& rows, std::function<void(int page)> make,
               std::function<void(int page)> bind);
    // Whether a row waits for its page: it sits on the panel past its first page.
    static bool Waits(const std::vector<FormRow>& rows, const FormRow& r, const char* panel);
    // The control of that name (a literal), its page made first; null for a name not on a page.
    QWidget* Reach(const char* name);
    // Runs `write` now when the control's page is made; otherwise when it is,
    // in the order of the writes. `name` lives as long as the form (a literal). A later write of the same `what` of the same
    // control replaces an earlier one still waiting: each is a whole value.
    void Write(const char* name, Written what, std::function<void()> write);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool Made(int page) const;
    void Make(int page);
    int PageOf(const char* name) const;
    struct Waiting {
        const char* Name;
        Written What;
        int Page;
        std::function<void()> Run;
    };
    QStackedWidget* panel_ = nullptr;
    std::string panelName_;
    const std::vector<FormRow>* rows_ = nullptr;
    std::function<void(int)> make_, bind_;
    std::vector<char> made_;
    std::vector<Waiting> waiting_;
    // The pages of the names asked about, by the names' own storage.
    mutable std::vector<std::pair<const char*, int>> pageOf_;
};

// Makes, in table order, the rows of `panel`'s page `page` and of the
// containers on it; returns them. Made on a page already shown, they are shown.
std::vector<QWidget*> CreatePage(QWidget* content, const std::vector<FormRow>& rows, const char* panel, int page,
                                 const FormDesign& design);

// A window's control on a page made when first shown: reaching it through ->
// or as a pointer makes its page. The window's own writes go through
// WriteWhenMade, which does not.
template <typename T>
class PageControl {
public:
    PageControl(FormPages& pages, const char* name) : pages_(&pages), name_(name) {}
    PageControl(const PageControl&) = delete;
    PageControl& operator=(const PageControl&) = delete;
    T* operator->() const { return Get(); }
    operator T*() const { return Get(); }
    const char* Name() const { return name_; }

private:
    T* Get() const
    {
        if (!control_)
            control_ = ControlOfKind<T>(pages_->Reach(name_), name_);
        return control_;
    }
    FormPages* pages_;
    const char* name_;
    mutable T* control_ = nullptr;
};

// FormPages::Write for a window's control: `write` gets the control.
template <typename T, typename F>
void WriteWhenMade(FormPages& pages, const PageControl<T>& control, Written what, F write)
{
    pages.Write(control.Name(), what, [&control, write] { write(*static_cast<T*>(control)); });
}

} // namespace FormControls
