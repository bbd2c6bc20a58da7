/*
 * Makes a form's controls from rows of data and gives lists and pop-ups their shared look.
 * CreateRow finds the row's container, lets the design make the control or falls back to
 * MakeShared, then applies tooltip and state and records the control's window position, from which
 * the rows inside it are placed; a container's row must therefore come before its contents.
 * FormPages puts off the later pages of a panel until they are shown or reached, and holds writes
 * to them meanwhile. ApplyListWidths stores a list's width rule, which a helper object owned by
 * the list applies again as its size, rows or texts change.
 */
#include "ui/FormControls.h"

#include "colour/ConditionNames.h"
#include "ui/LineEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <utility>
#include <map>
#include <vector>

namespace {

// Gives the list's "*" columns equal shares of the width left by the fixed
// ones; they are shared out again whenever the list changes size, and the
// user can drag every visible column in between.
//
// A "*" column is never narrower than its heading and the texts of the rows
// shown: where the list is too narrow for them all it scrolls sideways rather
// than cut digits. Rows out of sight are measured when they come into view,
// so a long list costs what it shows, and a wider text widens its column then.
class ShareOutColumns : public QObject {
public:
    // The signals are those of the model the list has now, so the model has to be set before this
    // is made. The list owns the helper and deletes it.
    explicit ShareOutColumns(QTableView* list) : QObject(list), list_(list)
    {
        // ApplyListWidths finds the helper by this name, so that a list keeps a single one.
        setObjectName(QStringLiteral("ShareOutColumns"));
        list->viewport()->installEventFilter(this);
        list->installEventFilter(this);
        connect(list->verticalScrollBar(), &QScrollBar::valueChanged, this, &ShareOutColumns::Later);
        if (QAbstractItemModel* model = list->model()) {
            connect(model, &QAbstractItemModel::dataChanged, this, &ShareOutColumns::Later);
            connect(model, &QAbstractItemModel::rowsInserted, this, &ShareOutColumns::Later);
            connect(model, &QAbstractItemModel::modelReset, this, &ShareOutColumns::Later);
            // A new heading needs no Forget: ContentWidth asks for the heading's width afresh each
            // time, and only the texts' widths are kept.
            connect(model, &QAbstractItemModel::headerDataChanged, this, &ShareOutColumns::Later);
            connect(model, &QAbstractItemModel::rowsRemoved, this, &ShareOutColumns::Later);
            connect(model, &QAbstractItemModel::layoutChanged, this, &ShareOutColumns::Later);
            // Whatever may change a text or which rows are measured forgets the last measure.
            const auto forget = [this] { Forget(); };
            // These run after Later's slot for the same signal, yet in time: Later only queues its
            // work, and the measures are forgotten by the time it runs.
            connect(model, &QAbstractItemModel::dataChanged, this, forget);
            connect(model, &QAbstractItemModel::rowsInserted, this, forget);
            connect(model, &QAbstractItemModel::rowsRemoved, this, forget);
            connect(model, &QAbstractItemModel::rowsMoved, this, forget);
            connect(model, &QAbstractItemModel::columnsInserted, this, forget);
            connect(model, &QAbstractItemModel::columnsRemoved, this, forget);
            connect(model, &QAbstractItemModel::columnsMoved, this, forget);
            connect(model, &QAbstractItemModel::modelReset, this, forget);
            connect(model, &QAbstractItemModel::layoutChanged, this, forget);
        }
    }

    // What was measured is measured again: the texts, the rows, the font or
    // the widths asked for have changed.
    void Forget()
    {
        // Emptying both is enough: TextsWidth and MeasureRows bring them back to size when next
        // called.
        seenWidth_.clear();
        seen_.clear();
    }

    // Sets the widths outright, dropping what the user dragged. With a view 300 wide, "22,*,*" and
    // contents of 60 and 100, the fixed part is 22 and 160 is needed; the spare 118 gives 59 to
    // each, so the columns become 22, 119 and 159.
    void Apply()
    {
        // Calls off a queued Later, whose work this pass covers.
        pending_ = false;
        const QStringList parts = list_->property("ListWidths").toString().split(QLatin1Char(','));
        const int columns = list_->model() ? list_->model()->columnCount() : 0;
        int fixed = 0, shares = 0, needed = 0;
        std::vector<int> content(static_cast<std::size_t>(std::max(columns, 0)), 0);
        for (int c = 0; c < columns; ++c) {
            // A column beyond the end of the width list counts as "*".
            const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("*");
            if (part == QLatin1String("*")) {
                ++shares;
                content[static_cast<std::size_t>(c)] = ContentWidth(c);
                needed += content[static_cast<std::size_t>(c)];
            } else {
                fixed += part.toInt();
            }
        }
        // What the texts leave is shared out equally.
        const int spare = std::max(0, list_->viewport()->width() - fixed - needed);
        // Whole pixels only: a remainder smaller than the number of "*" columns is left over at
        // the right.
        const int extra = shares > 0 ? spare / shares : 0;
        for (int c = 0; c < columns; ++c) {
            const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("*");
            list_->setColumnWidth(c, part == QLatin1String("*")
                                         ? std::max(1, content[static_cast<std::size_t>(c)] + extra)
                                         : part.toInt());
        }
        // Marked only after the loop, since seen_ is kept by row and not by column: marking
        // earlier would make the next column skip rows it has not measured.
        if (columns > 0) {
            const auto [first, last] = RowsShown();
            MarkSeen(first, last);
        }
    }

protected:
    // Only listens: false lets each event go on to its widget. The viewport's resize is the one
    // that counts, as it also comes when a scroll bar takes room from the texts.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == list_) {
            // The texts' measures follow the list's font, style and locale.
            if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange ||
                event->type() == QEvent::LocaleChange)
                Forget();
        } else if (event->type() == QEvent::Resize) {
            Apply();
        }
        return false;
    }

private:
    int ContentWidth(int c)
    {
        // A hidden column takes no room, so it must not add to the width needed. Its texts stay
        // unmeasured until it is shown.
        if (list_->isColumnHidden(c))
            return 0;
        const int heading = list_->horizontalHeader()->sectionSizeHint(c);
        return std::max(heading, TextsWidth(c));
    }

    // The first and last rows shown, in the list's order (none: -1, -1).
    std::pair<int, int> RowsShown() const
    {
        // Callers have made sure that there is a model. Positions are visual ones, which differ
        // from the model's rows once sections are moved.
        const QHeaderView* rows = list_->verticalHeader();
        const int count = list_->model()->rowCount();
        if (count <= 0)
            return {-1, -1};
        const int first = std::max(0, rows->visualIndexAt(0));
        const int last = rows->visualIndexAt(std::max(0, list_->viewport()->height() - 1));
        // Below the last row there is no index: three rows of 18 in a view 200 high end at 54, so
        // the look-up at 199 gives -1 and the last row is 2.
        return {first, last < 0 ? count - 1 : last};
    }

    // The widest text of column `c` in the rows `first` to `last` (in the
    // list's order) as the list's delegate measures it; with `unseenOnly`
    // only the rows not measured since the texts last changed.
    int MeasureRows(int c, int first, int last, bool unseenOnly)
    {
        const QHeaderView* rows = list_->verticalHeader();
        const auto count = static_cast<std::size_t>(list_->model()->rowCount());
        // A row count that no longer fits means the marks belong to other rows, so they start
        // anew.
        if (seen_.size() != count)
            seen_.assign(count, 0);
        int width = 0;
        for (int visual = first; visual <= last && visual >= 0; ++visual) {
            // seen_ and the model go by logical row, while the loop runs in the order shown.
            const int row = rows->logicalIndex(visual);
            if (row < 0 || static_cast<std::size_t>(row) >= count || rows->isSectionHidden(row))
                continue;
            if (unseenOnly && seen_[static_cast<std::size_t>(row)])
                continue;
            width = std::max(width, list_->sizeHintForIndex(list_->model()->index(row, c)).width());
        }
        // As Qt measures a column: its grid line takes a pixel.
        return list_->showGrid() && width > 0 ? width + 1 : width;
    }

    // To be called once the columns have been measured for these rows; afterwards TextsWidth
    // passes over them.
    void MarkSeen(int first, int last)
    {
        const QHeaderView* rows = list_->verticalHeader();
        for (int visual = first; visual <= last && visual >= 0; ++visual) {
            const int row = rows->logicalIndex(visual);
            if (row >= 0 && static_cast<std::size_t>(row) < seen_.size())
                seen_[static_cast<std::size_t>(row)] = 1;
        }
    }

    // The widest of the column's texts in the rows shown and in those shown
    // before since the texts last changed: a row that leaves the view (a
    // scroll, a scroll bar that comes) keeps its column's width, so a column
    // never flickers between two widths. Only rows not measured before are.
    int TextsWidth(int c)
    {
        const auto [first, last] = RowsShown();
        const auto column = static_cast<std::size_t>(c);
        if (seenWidth_.size() <= column)
            seenWidth_.resize(column + 1, -1);
        // A column not measured since the change measures every row shown.
        const int width = MeasureRows(c, first, last, seenWidth_[column] >= 0);
        // Only ever grows until Forget: a column measured at 80 becomes 95 when a row that wide
        // scrolls in, and stays 95 when the row leaves.
        seenWidth_[column] = std::max(seenWidth_[column], width);
        return seenWidth_[column];
    }

    // New texts, and rows come into view, widen the columns they no longer
    // fit, once the current change is over; a width the user dragged is
    // otherwise kept. Only the rows not measured before are measured.
    void Later()
    {
        // A burst of signals leads to one pass, run when control is back in the event loop.
        if (pending_)
            return;
        pending_ = true;
        // With this object as context the call is dropped if the list goes first. An Apply in
        // between clears pending_, and the pass then does nothing.
        QTimer::singleShot(0, this, [this] {
            if (!pending_)
                return;
            pending_ = false;
            const QStringList parts = list_->property("ListWidths").toString().split(QLatin1Char(','));
            const int columns = list_->model() ? list_->model()->columnCount() : 0;
            for (int c = 0; c < columns; ++c) {
                const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("*");
                if (part != QLatin1String("*"))
                    continue;
                // Unlike Apply, this only widens: a column dragged to 150 keeps 150 while its
                // content needs 120, and goes to 170 once a text needs that.
                list_->setColumnWidth(c, std::max(list_->columnWidth(c), ContentWidth(c)));
            }
            if (columns > 0) {
                const auto [first, last] = RowsShown();
                MarkSeen(first, last);
            }
        });
    }

    QTableView* list_;
    bool pending_ = false;
    std::vector<int> seenWidth_;  // by column: its widest text measured, -1 where none was
    std::vector<char> seen_;      // by row: measured since the texts last changed
};

// The length is passed along because a view need not end in a zero.
QString FromView(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

} // namespace

namespace FormControls {

// Walks the tree once and answers by name from then on. Widgets made later are not in the index,
// so it has to be built after the controls it is asked for.
ControlIndex::ControlIndex(const QWidget* content) { Gather(content); }

// The order findChild searches in: an object's own children first, then
// each child's, so that the first widget of each name is the one it finds.
void ControlIndex::Gather(const QObject* parent)
{
    // The whole level is entered before any child is searched, and a name already present is kept.
    // One joined loop would let a deeper widget win over a later sibling of its ancestor.
    for (QObject* child : parent->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !byName_.contains(w->objectName()))
            byName_.insert(w->objectName(), w);
    for (QObject* child : parent->children())
        Gather(child);
}

QFont SmallSystem(int points, bool bold)
{
    // The form is laid out in points, drawn one point to a pixel; its fonts
    // follow the same measure; narrowed a little so that the labels keep within their
    // places as they do with the platform's own small system font.
    QFont f;
    // A size in pixels does not vary with the screen's resolution, as one in points would, so
    // texts keep their proportion to the fixed places.
    f.setPixelSize(points);
    f.setStretch(92);
    f.setBold(bold);
    return f;
}

// A solid black rectangle: title bar or column separator.
QFrame* MakeBar(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    // The place is relative to the parent, as the origin given is (0, 0). Callers with window
    // coordinates take the container's origin off first.
    auto* r = Make<QFrame>(parent, name, QPoint(0, 0), left, top, width, height);
    // Without this a plain frame need not paint its palette's background, and the bar would not
    // show.
    r->setAutoFillBackground(true);
    QPalette pal = r->palette();
    pal.setColor(QPalette::Window, Qt::black);
    r->setPalette(pal);
    return r;
}

// `left` is measured like the bar's own position, from the bar's parent. With the bar at (10, 40),
// a left of 14 puts the title at (4, 0) inside it.
QLabel* MakeTitle(QFrame* bar, const char* name, int left, int width, const char* text)
{
    auto* l = Make<QLabel>(bar, name, bar->pos(), left, bar->y(), width, 18);
    l->setText(QString::fromUtf8(text));
    l->setFont(SmallSystem(10, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(pal);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return l;
}

QLabel* MakeLabel(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                  const char* text, Qt::Alignment align, bool bold)
{
    auto* l = Make<QLabel>(parent, name, origin, left, top, width, height);
    l->setText(QString::fromUtf8(text));
    // Callers give the horizontal part only; the text is centred vertically in any case.
    l->setAlignment(align | Qt::AlignVCenter);
    if (bold)
        l->setFont(SmallSystem(10, true));
    return l;
}

QFrame* MakeSeparator(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* s = Make<QFrame>(parent, name, origin, left, top, width, height);
    s->setFrameShape(QFrame::HLine);
    s->setFrameShadow(QFrame::Sunken);
    return s;
}

namespace {

QComboBox* FillPopup(QComboBox* p, const QStringList& rows, int selected, const char* tooltip)
{
    // The rows go in before the selection, since an index without its row cannot be chosen. A null
    // tooltip leaves the box without one.
    p->addItems(rows);
    p->setCurrentIndex(selected);
    if (tooltip)
        p->setToolTip(QString::fromUtf8(tooltip));
    return p;
}

} // namespace

QComboBox* MakePopup(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const QStringList& rows, int selected, const char* tooltip)
{
    return FillPopup(Make<QComboBox>(parent, name, origin, left, top, width, height), rows, selected, tooltip);
}

// Where the parent already has the small system font, the box is given none of its own and takes
// the parent's. The list's font is then left to ListOnShowPopup, which sets it only if the list is
// opened.
QComboBox* MakePopupInParentFont(QWidget* parent, const char* name, QPoint origin, int left, int top, int width,
                                 int height, const QStringList& rows, int selected)
{
    if (parent->font() != SmallSystem(10))
        return MakePopup(parent, name, origin, left, top, width, height, rows, selected);
    auto* p = new ListOnShowPopup(parent);
    p->setObjectName(QString::fromUtf8(name));
    // Window coordinates less the container's corner: a left of 120 in a container that begins at
    // 100 gives 20.
    p->setGeometry(left - origin.x(), top - origin.y(), width, height);
    return FillPopup(p, rows, selected, nullptr);
}

// Takes one pixel off at a time until the text fits on one line or `smallest` is reached; at that
// size the text may still be too wide.
void ShrinkToFit(QLabel* l, int smallest)
{
    QFont f = l->font();
    // QFontInfo gives the size really used, also for a font set in points, whose own pixelSize()
    // would be -1.
    int pixels = QFontInfo(f).pixelSize();
    const int room = l->contentsRect().width() - 2 * l->margin();
    while (pixels > smallest && QFontMetrics(f).horizontalAdvance(l->text()) > room) {
        f.setPixelSize(--pixels);
    }
    l->setFont(f);
}

// Finds what the style takes for frame and arrow by laying out a box `atLeast` wide, then adds the
// widest row. With 100 asked for, 76 left for text and a row of 110, a box that is not editable
// needs 100 - 76 + 110 + 2 = 136. The result is not below `atLeast`, also for a box without rows.
int WidthToShowRows(const QComboBox* c, int atLeast)
{
    QStyleOptionComboBox opt;
    // Comes before the other settings, as it fills in the rectangle and state that they then
    // replace.
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.frame = c->hasFrame();
    opt.subControls = QStyle::SC_All;
    opt.rect = QRect(0, 0, atLeast, c->height());
    const int room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c).width();
    int widest = 0;
    for (int i = 0; i < c->count(); ++i)
        widest = std::max(widest, c->fontMetrics().horizontalAdvance(c->itemText(i)));
    // The edit field of an editable box has a small inner margin.
    return std::max(atLeast, atLeast - room + widest + (c->isEditable() ? 4 : 2));
}

QLineEdit* MakeField(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height)
{
    auto* f = Make<LineEdit>(parent, name, origin, left, top, width, height);
    f->setFrame(true);
    f->setTextMargins(0, 0, 0, 0);
    return f;
}

QCheckBox* MakeCheck(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                     const char* caption, bool checked, bool bold, const char* tooltip)
{
    auto* c = Make<QCheckBox>(parent, name, origin, left, top, width, height);
    c->setText(QString::fromUtf8(caption));
    // Set before the caller has the box and can connect to it, so the starting state does not look
    // like a click.
    c->setChecked(checked);
    if (bold)
        c->setFont(SmallSystem(10, true));
    if (tooltip)
        c->setToolTip(QString::fromUtf8(tooltip));
    return c;
}

QGroupBox* MakeBox(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                   const char* caption, int points)
{
    auto* box = Make<QGroupBox>(parent, name, origin, left, top, width, height);
    box->setTitle(QString::fromUtf8(caption));
    box->setFont(SmallSystem(points, true));
    return box;
}

QPushButton* MakeButton(QWidget* parent, const char* name, QPoint origin, int left, int top, int width, int height,
                        const char* caption, int points)
{
    auto* b = Make<QPushButton>(parent, name, origin, left, top, width, height);
    b->setText(QString::fromUtf8(caption));
    b->setFont(SmallSystem(points));
    // In a dialog Qt makes push buttons auto-default, and Return would then press the one with the
    // focus. A caller that wants a default button sets it afterwards.
    b->setAutoDefault(false);
    b->setDefault(false);
    return b;
}

// Placed relative to the parent, unlike the makers that take an origin. The button stays down when
// clicked, being checkable.
QToolButton* MakeBevel(QWidget* parent, const char* name, int left, int top, int width, int height,
                       const char* caption, const char* tooltip, int points)
{
    auto* b = Make<QToolButton>(parent, name, QPoint(0, 0), left, top, width, height);
    b->setText(QString::fromUtf8(caption));
    b->setToolTip(QString::fromUtf8(tooltip));
    b->setCheckable(true);
    // A click leaves the focus where it is, so a field being edited is not left by it.
    b->setFocusPolicy(Qt::NoFocus);
    b->setFont(SmallSystem(points));
    return b;
}

CellPaintDelegate::CellPaintDelegate(QObject* parent, Paint before, Paint after)
    : QStyledItemDelegate(parent), before_(std::move(before)), after_(std::move(after))
{
}

// Draws in three layers: the first hook lies under the cell's standard painting, the second over
// it. Either may be empty.
void CellPaintDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    auto hook = [&](const Paint& p) {
        if (!p)
            return;
        // A hook may change pen, brush or clipping; saving and restoring keeps that out of the
        // standard painting and the other hook.
        painter->save();
        p(*painter, index.row(), index.column(), option.rect);
        painter->restore();
    };
    hook(before_);
    QStyledItemDelegate::paint(painter, option, index);
    hook(after_);
}

void SelectWholeRows(QAbstractItemView* list, QAbstractItemView::SelectionMode mode)
{
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setSelectionMode(mode);
    // Tab then goes on to the next control instead of walking through the cells.
    list->setTabKeyNavigation(false);
}

void SetListDesign(QTableView* list)
{
    SelectWholeRows(list, QAbstractItemView::ExtendedSelection);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->verticalHeader()->setVisible(false);
    // Fixed rows of 18 pixels, whatever their texts: the rows are not measured, and the user
    // cannot drag them.
    list->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    list->verticalHeader()->setDefaultSectionSize(18);
    list->horizontalHeader()->setHighlightSections(false);
    list->setShowGrid(false);
    list->setWordWrap(false);
}

// Column widths of a list from a width list such as "22,*,0": a number is a
// fixed width in points, "*" an equal share of what remains, "0" hides.
void ApplyListWidths(QTableView* list, const QString& widths)
{
    // May be called again with other widths: the helper is then reused. The list needs its model
    // by now, as its columns are counted here.
    const QStringList parts = widths.split(QLatin1Char(','));
    QHeaderView* h = list->horizontalHeader();
    // Qt's own minimum would make narrow columns, such as one of 22, wider than asked.
    h->setMinimumSectionSize(0);
    // A stretched last column would take the spare width that the "*" columns are to share.
    h->setStretchLastSection(false);
    // Stored before the helper runs, which reads its rule from this property each time.
    list->setProperty("ListWidths", widths);
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        const QString part = c < parts.size() ? parts[c].trimmed() : QStringLiteral("*");
        list->setColumnHidden(c, part == QLatin1String("0"));
        // Interactive lets both setColumnWidth and the user change a width; the stretching modes
        // would take it over.
        h->setSectionResizeMode(c, QHeaderView::Interactive);
    }
    // Looked up as a plain QObject by name and then cast, because the helper's class has no
    // Q_OBJECT for findChild to tell it by.
    auto* sharer = dynamic_cast<ShareOutColumns*>(
        list->findChild<QObject*>(QStringLiteral("ShareOutColumns"), Qt::FindDirectChildrenOnly));
    if (!sharer)
        sharer = new ShareOutColumns(list);
    // A column may have been hidden until now and the rule may be new, so a helper that already
    // exists measures from the start.
    sharer->Forget();
    sharer->Apply();
}

// Gives the horizontal part only. Codes without a case, 1 among them, take the default of the kind
// of control.
Qt::Alignment AlignmentOf(int code, Qt::Alignment kindDefault)
{
    switch (code) {
    case 0:
        return Qt::AlignLeft;
    case 2:
        return Qt::AlignHCenter;
    case 3:
        return Qt::AlignRight;
    default:
        return kindDefault;
    }
}

QFont FontOf(const FormRow& r, int kindSize, bool kindBold)
{
    // A row can add bold but not take it away: a kind that is bold by default stays so whatever
    // its style. A size of 0 or less means the kind's own size.
    QFont f = SmallSystem(r.FontSize > 0 ? r.FontSize : kindSize, kindBold || (r.Style & kBold));
    f.setItalic(r.Style & kItalic);
    f.setUnderline(r.Style & kUnderline);
    return f;
}

namespace {

// The widget a row's controls go into, and the window coordinates of its top left corner.
QWidget* ContainerOf(QWidget* content, const FormRow& r, QPoint& origin)
{
    origin = QPoint(0, 0);
    // A row without a parent sits on the content itself, whose corner is the origin of the window
    // coordinates.
    if (!*r.Parent)
        return content;
    // Found by name among the widgets made so far, so a container listed after its contents ends
    // in the exception below.
    auto* container = content->findChild<QWidget*>(QString::fromUtf8(r.Parent));
    if (!container)
        throw std::logic_error(std::string("The container of ") + r.Name + " does not exist.");
    // Recorded by CreateRow on each control it makes. Taking it off a row's window position gives
    // the place inside the container.
    origin = container->property("FormOrigin").toPoint();
    QWidget* parent = container;
    if (auto* pages = qobject_cast<QStackedWidget*>(container)) {
        parent = pages->widget(r.Page);
    } else if (auto* tabs = qobject_cast<QTabWidget*>(container)) {
        parent = tabs->widget(r.Page);
        // Tab pages begin below the tab bar. In a panel whose top is 50, a control at 50 +
        // kTabBarHeight + 10 lands 10 below the page's top.
        origin += QPoint(0, kTabBarHeight);
    }
    // A page number outside the panel gives no widget, which is taken as an error in the rows.
    if (!parent)
        throw std::logic_error(std::string("The page of ") + r.Name + " does not exist.");
    return parent;
}

// Made at first use, so that a kind can be registered from another file's static initialisation,
// whatever the order.
std::map<FormKind, KindMaker>& Makers()
{
    static std::map<FormKind, KindMaker> makers;
    return makers;
}

// Makes the kinds that forms have in common and asks the registered makers for the others.
// Tooltip, disabled and hidden are left to CreateRow, except where a maker wants the tooltip
// itself.
QWidget* MakeShared(const FormRow& r, QWidget* parent, QPoint origin, const FormDesign& design)
{
    const int L = r.Left, T = r.Top, W = r.Width, H = r.Height;
    const QString text = QString::fromUtf8(r.Text);
    switch (r.Kind) {
    case FormKind::Label: {
        QLabel* l = MakeLabel(parent, r.Name, origin, L, T, W, H, r.Text, AlignmentOf(r.Alignment, design.LabelAlignment));
        l->setFont(FontOf(r, 10, false));
        // Read from the label, so that it holds for the design's default alignment as well as for
        // the row's own.
        const bool right = l->alignment() & Qt::AlignRight;
        if (design.InsetRightLabels && right)
            l->setContentsMargins(0, 0, 2, 0);
        if (design.WidenLeftLabels && !right && !(l->alignment() & Qt::AlignHCenter) && l->sizeHint().width() > W)
            l->resize(l->sizeHint().width(), H);
        if (r.Style & kWhiteText) {
            QPalette pal = l->palette();
            pal.setColor(QPalette::WindowText, Qt::white);
            l->setPalette(pal);
        }
        return l;
    }
    case FormKind::TextField: {
        QLineEdit* f = MakeField(parent, r.Name, origin, L, T, W, H);
        // The font comes after MakeField, so the row's size and style have the last word.
        f->setFont(FontOf(r, 10, false));
        f->setText(text);
        f->setAlignment(AlignmentOf(r.Alignment, design.FieldAlignment));
        // The narrow threshold fields need every pixel for "0.002".
        f->setStyleSheet(QStringLiteral("QLineEdit { padding: 0px; border: 1px solid #7a7a7a; background: white; }"));
        f->setTextMargins(-1, 0, -1, 0);
        return f;
    }
    case FormKind::Separator:
        return MakeSeparator(parent, r.Name, origin, L, T, W, H);
    case FormKind::PopupMenu:
        return MakePopup(parent, r.Name, origin, L, T, W, H,
                         design.PopupRows ? design.PopupRows(r.Text) : PopupRowsOf(r.Text), r.Value);
    case FormKind::PushButton: {
        // Made without MakeButton, so neither its font nor its switching off of the default button
        // applies here.
        auto* b = Make<QPushButton>(parent, r.Name, origin, L, T, W, H);
        b->setText(text);
        return b;
    }
    case FormKind::BevelButton: {
        // MakeBevel places relative to the parent, so the origin is taken off here.
        QToolButton* b = MakeBevel(parent, r.Name, L - origin.x(), T - origin.y(), W, H, r.Text, r.Tooltip, 9);
        b->setFont(FontOf(r, 9, false));
        b->setChecked(r.Value != 0);
        return b;
    }
    case FormKind::GroupBox: {
        auto* g = Make<QGroupBox>(parent, r.Name, origin, L, T, W, H);
        g->setTitle(text);
        g->setFont(FontOf(r, 11, true));
        return g;
    }
    case FormKind::PagePanel: {
        auto* p = Make<QStackedWidget>(parent, r.Name, origin, L, T, W, H);
        // For this kind Value is the number of pages. They are made empty, and rows reach them by
        // their Page, counted from 0.
        for (int k = 0; k < r.Value; ++k)
            p->addWidget(new QWidget(p));
        p->setCurrentIndex(0);
        return p;
    }
    case FormKind::TabPanel: {
        auto* t = Make<QTabWidget>(parent, r.Name, origin, L, T, W, H);
        // One tab for each line of the text: "A\nB" makes pages 0 and 1, the numbers that rows use
        // in Page.
        for (const QString& title : text.split(QLatin1Char('\n')))
            t->addTab(new QWidget(t), title);
        return t;
    }
    case FormKind::Bar:
        return MakeBar(parent, r.Name, L - origin.x(), T - origin.y(), W, H);
    case FormKind::CheckBox: {
        QCheckBox* c = MakeCheck(parent, r.Name, origin, L, T, W, H, r.Text, r.Value != 0, r.Style & kBold);
        c->setFont(FontOf(r, 10, false));
        return c;
    }
    case FormKind::RadioButton: {
        auto* b = Make<QRadioButton>(parent, r.Name, origin, L, T, W, H);
        b->setText(text);
        b->setFont(FontOf(r, 10, false));
        // Radio buttons with the same parent exclude each other, so if several rows of one
        // container are set, the last made stays on.
        b->setChecked(r.Value != 0);
        return b;
    }
    case FormKind::Slider: {
        auto* s = Make<QSlider>(parent, r.Name, origin, L, T, W, H);
        s->setOrientation(Qt::Horizontal);
        // La of 0 has no CIECAM02 appearance, so the La sliders start at 1.
        s->setRange(1, 1000);
        // Set after the range, which holds it in: a Value of 0 becomes 1.
        s->setValue(r.Value);
        s->setSingleStep(1);
        s->setPageStep(20);
        // The value changes while the knob is dragged, not only when it is let go.
        s->setTracking(true);
        s->setTickPosition(QSlider::NoTicks);
        return s;
    }
    default:
        // Reached only by kinds without a case above, so registering one of those has no effect
        // here.
        if (const auto found = Makers().find(r.Kind); found != Makers().end())
            return found->second(r, parent, origin);
        throw std::logic_error(std::string("The control ") + r.Name + " is of a kind this window does not make.");
    }
}

} // namespace

// Registering a kind again replaces its maker.
void RegisterKind(FormKind kind, KindMaker make) { Makers()[kind] = make; }

QWidget* CreateRow(QWidget* content, const FormRow& r, const FormDesign& design)
{
    QPoint origin;
    QWidget* parent = ContainerOf(content, r, origin);
    // The design comes first and may take over any kind; a null result passes the row on to the
    // shared makers.
    QWidget* made = design.MakeOwn ? design.MakeOwn(r, parent, origin) : nullptr;
    if (!made)
        made = MakeShared(r, parent, origin, design);
    if (*r.Tooltip)
        made->setToolTip(QString::fromUtf8(r.Tooltip));
    // Only switches off: a row without the flag leaves the control as its maker set it.
    if (r.Style & kDisabled)
        made->setEnabled(false);
    if (r.Style & kHidden)
        made->setVisible(false);
    // In window coordinates, as in the row, and not relative to the parent: ContainerOf takes this
    // off the positions of the rows inside.
    made->setProperty("FormOrigin", QPoint(r.Left, r.Top));
    return made;
}

void CreateRows(QWidget* content, const std::vector<FormRow>& rows, int first, int count, const FormDesign& design)
{
    // Ends at the last row if `count` goes past it: 5 from row 10 of 12 makes rows 10 and 11. Rows
    // for which the design's Later is true are left out, to be made by another call.
    const int end = std::min(first + count, static_cast<int>(rows.size()));
    for (int i = first; i < end; ++i)
        if (const FormRow& r = rows[static_cast<std::size_t>(i)]; !design.Later || !design.Later(r))
            CreateRow(content, r, design);
}

// The rows keep the order of kIlluminantNames, so a row's number is also the index into that
// table. The custom entry is the one right after the standard illuminants.
QStringList IlluminantMenuRows(bool withCustom)
{
    QStringList rows;
    for (std::size_t i = 0; i < kStandardIlluminantCount + (withCustom ? 1 : 0); ++i)
        rows << FromView(kIlluminantNames[i].menu);
    return rows;
}

QStringList ObserverMenuRows()
{
    // In the order of kObserverNames, so the number of the chosen row is its index there.
    QStringList rows;
    for (const ConditionName& n : kObserverNames)
        rows << FromView(n.menu);
    return rows;
}

// The three names beginning with "@" stand for rows from the condition tables and must be the
// whole text. Any other text is split at its line ends: "A\nB" gives two rows.
QStringList PopupRowsOf(const char* text)
{
    const QString t = QString::fromUtf8(text);
    if (t == QLatin1String("@ILLUM"))
        return IlluminantMenuRows(false);
    if (t == QLatin1String("@OBSERVER"))
        return ObserverMenuRows();
    if (t == QLatin1String("@OBSERVER_WORDS")) {
        QStringList rows;
        for (const ConditionName& n : kObserverNames)
            rows << FromView(n.word);
        return rows;
    }
    return t.split(QLatin1Char('\n'));
}

// --- Pages made when first shown ---

namespace {

const FormRow* RowNamed(const std::vector<FormRow>& rows, const char* name)
{
    // The comparison is exact, including case, and the first row of that name is taken.
    for (const FormRow& r : rows)
        if (std::strcmp(r.Name, name) == 0)
            return &r;
    return nullptr;
}

// The page of `panel` a row sits on, itself or through its containers; -1 off the panel.
int PanelPage(const std::vector<FormRow>& rows, const FormRow& r, const char* panel)
{
    // Climbs from container to container. For a field in a box that sits on page 2 of the panel,
    // the first step reaches the box's row, whose parent is the panel, and the answer is that
    // row's Page, 2.
    for (const FormRow* row = &r; row && *row->Parent; row = RowNamed(rows, row->Parent))
        if (std::strcmp(row->Parent, panel) == 0)
            return row->Page;
    return -1;
}

} // namespace

// Page 0 is made along with the form and does not wait; neither does a row off the panel, for
// which the page is -1.
bool FormPages::Waits(const std::vector<FormRow>& rows, const FormRow& r, const char* panel)
{
    return PanelPage(rows, r, panel) > 0;
}

// The panel must have at least one page. Only a pointer to `rows` is kept, so they have to outlive
// this object and stay unchanged. The pages after the first are watched for their first show.
void FormPages::Defer(QStackedWidget* panel, const std::vector<FormRow>& rows, std::function<void(int page)> make,
                      std::function<void(int page)> bind)
{
    panel_ = panel;
    panelName_ = panel->objectName().toStdString();
    rows_ = &rows;
    make_ = std::move(make);
    bind_ = std::move(bind);
    made_.assign(static_cast<std::size_t>(panel->count()), 0);
    made_[0] = 1;
    for (int page = 1; page < panel->count(); ++page)
        panel->widget(page)->installEventFilter(this);
}

bool FormPages::Made(int page) const
{
    // A page number out of range counts as not made.
    return page >= 0 && static_cast<std::size_t>(page) < made_.size() && made_[static_cast<std::size_t>(page)];
}

// Makes a page once: first its controls, then the writes that waited for them, and last bind_,
// which so finds the controls with their written values. Later calls return at once.
void FormPages::Make(int page)
{
    if (!panel_ || Made(page) || page < 0 || static_cast<std::size_t>(page) >= made_.size())
        return;
    // Marked before make_ runs, so that a Reach or Write from inside it finds the page made and
    // does not start it again.
    made_[static_cast<std::size_t>(page)] = 1;
    panel_->widget(page)->removeEventFilter(this);
    make_(page);
    // The writes are taken out first: one may reach a control of another page.
    std::vector<Waiting> due;
    for (auto it = waiting_.begin(); it != waiting_.end();)
        if (it->Page == page) {
            due.push_back(std::move(*it));
            it = waiting_.erase(it);
        } else {
            ++it;
        }
    // In the order in which they were first put off. The page counts as made by now, so a write
    // that leads to another on the same page goes straight through.
    for (Waiting& w : due)
        w.Run();
    bind_(page);
}

// The answer is kept by name, also the -1 for names off the panel, so the rows are searched once
// for each name.
int FormPages::PageOf(const char* name) const
{
    if (!rows_)
        throw std::logic_error(std::string("The page of ") + name + " is reached before the form is made.");
    for (const auto& [known, page] : pageOf_)
        if (known == name)
            return page;
    const FormRow* r = RowNamed(*rows_, name);
    const int page = r ? PanelPage(*rows_, *r, panelName_.c_str()) : -1;
    pageOf_.emplace_back(name, page);
    return page;
}

// Makes the page if need be, so the caller gets a real control even when the page was not shown
// yet. Null for a name off the panel tells the caller to look elsewhere.
QWidget* FormPages::Reach(const char* name)
{
    const int page = PageOf(name);
    if (page < 0)
        return nullptr;
    Make(page);
    return panel_->widget(page)->findChild<QWidget*>(QString::fromUtf8(name));
}

// Runs the write now if the control is off the panel or its page is made; otherwise it waits for
// Make.
void FormPages::Write(const char* name, Written what, std::function<void()> write)
{
    const int page = PageOf(name);
    if (page < 0 || Made(page)) {
        write();
        return;
    }
    // Of several writes of one sort to one control only the newest counts; it takes the older
    // one's place in the queue. Writes of different sorts wait side by side. The name is kept as a
    // pointer, so its text must last until the page is made.
    const auto same = [&](const Waiting& w) { return w.What == what && std::strcmp(w.Name, name) == 0; };
    if (auto it = std::find_if(waiting_.begin(), waiting_.end(), same); it != waiting_.end())
        it->Run = std::move(write);
    else
        waiting_.push_back({name, what, page, std::move(write)});
}

bool FormPages::eventFilter(QObject* watched, QEvent* event)
{
    // Shown: its controls are made before anything draws or focuses them.
    if (event->type() == QEvent::Show && panel_)
        for (int page = 1; page < panel_->count(); ++page)
            if (panel_->widget(page) == watched)
                Make(page);
    return QObject::eventFilter(watched, event);
}

// Makes the rows of one page, those in its containers included, and returns the controls in row
// order. Containers have to come before their contents here too.
std::vector<QWidget*> CreatePage(QWidget* content, const std::vector<FormRow>& rows, const char* panel, int page,
                                 const FormDesign& design)
{
    std::vector<QWidget*> made;
    std::vector<bool> hidden;
    for (const FormRow& r : rows)
        if (PanelPage(rows, r, panel) == page) {
            made.push_back(CreateRow(content, r, design));
            // Remembered from the row, because a child just made under a visible page is not
            // visible yet, and asking the widget would not tell the two cases apart.
            hidden.push_back(r.Style & kHidden);
        }
    // A widget made under one already shown waits for a show of its own.
    auto* pages = content->findChild<QStackedWidget*>(QString::fromUtf8(panel));
    // Needed only if the page is on screen already; otherwise the controls appear with it.
    // Controls deeper down appear with their container, so just the page's direct children are
    // shown, without those the rows hide.
    if (QWidget* shown = pages ? pages->widget(page) : nullptr; shown && shown->isVisible())
        for (std::size_t i = 0; i < made.size(); ++i)
            if (made[i]->parentWidget() == shown && !hidden[i])
                made[i]->show();
    return made;
}

} // namespace FormControls

void ListOnShowPopup::showPopup()
{
    // The list was made in the application's font.
    if (QWidget* list = view()->window(); list->font() != font())
        list->setFont(font());
    // Comes after the font, so that the list is laid out and sized for the letters it will show.
    QComboBox::showPopup();
}

// Draws the box as usual but shortens a text that is too long in the middle, so its beginning and
// end stay readable. Only the drawing is changed; the item keeps its full text.
void ElidingPopup::paintEvent(QPaintEvent*)
{
    QStylePainter g(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    g.drawComplexControl(QStyle::CC_ComboBox, opt);
    // The room for text is what the style leaves beside the arrow and frame, so it is asked for
    // with the same options the box was drawn with.
    const QRect room = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    opt.currentText = fontMetrics().elidedText(opt.currentText, Qt::ElideMiddle, room.width() - 2);
    g.drawControl(QStyle::CE_ComboBoxLabel, opt);
}
