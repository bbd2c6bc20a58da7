// The one-line fields beside the Qt fields they stand in for, given the same
// steps: a LineTextField beside a QLineEdit, a LineTextPopup beside an
// editable QComboBox. Left for another control they draw no selection,
// accessibility reads them as it reads those, and their context menus offer
// what those offer.
#include "ui/LongTextFields.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// A field of one kind in a window of its own, a plain line after it for Tab
// to go to.
struct Beside {
    QWidget Window;
    QWidget* Field = nullptr;
    QLineEdit* Next = nullptr;

    explicit Beside(const std::function<QWidget*()>& make)
    {
        auto* layout = new QVBoxLayout(&Window);
        auto* label = new QLabel(QStringLiteral("&Surface:"));
        layout->addWidget(label);
        Field = make();
        layout->addWidget(Field);
        label->setBuddy(Field);
        Next = new QLineEdit(QStringLiteral("next"));
        layout->addWidget(Next);
        Window.show();
        Window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Window));
    }
};

// Where the field takes its keys.
QWidget* Keys(QWidget* field)
{
    if (auto* popup = qobject_cast<LineTextPopup*>(field))
        return popup->Field();
    if (auto* box = qobject_cast<QComboBox*>(field))
        return box->lineEdit();
    return field;
}

bool HasSelection(QWidget* field)
{
    QWidget* keys = Keys(field);
    if (auto* line = qobject_cast<QLineEdit*>(keys))
        return line->hasSelectedText();
    return static_cast<LineTextField*>(keys)->hasSelectedText();
}

// The pixels of a grab of the field painted in a selection's colour.
int SelectionPixels(QWidget* field)
{
    const QImage grab = field->grab().toImage();
    const QRgb active = field->palette().color(QPalette::Active, QPalette::Highlight).rgb();
    const QRgb inactive = field->palette().color(QPalette::Inactive, QPalette::Highlight).rgb();
    int n = 0;
    for (int y = 0; y < grab.height(); ++y)
        for (int x = 0; x < grab.width(); ++x)
            if (const QRgb p = grab.pixel(x, y) | 0xff000000u; p == (active | 0xff000000u) || p == (inactive | 0xff000000u))
                ++n;
    return n;
}

struct Kind {
    const char* Name;
    std::function<QWidget*()> Make;
};

const QStringList kItems = {QStringLiteral("Matte"), QStringLiteral("Gloss")};

// Each shown from the start of its text, as the fields show one.
const Kind kKinds[] = {
    {"QLineEdit",
     [] {
         auto* line = new QLineEdit(QStringLiteral("a selected line"));
         line->setCursorPosition(0);
         return line;
     }},
    {"LineTextField",
     [] {
         auto* f = new LineTextField;
         f->setText(QStringLiteral("a selected line"));
         return f;
     }},
    {"editable QComboBox",
     [] {
         auto* box = new QComboBox;
         box->setEditable(true);
         box->setInsertPolicy(QComboBox::NoInsert);
         box->addItems(kItems);
         box->lineEdit()->setCursorPosition(0);
         return box;
     }},
    {"LineTextPopup", [] { return new LineTextPopup(kItems); }},
};

} // namespace

// Select All, then Tab: the field left behind draws no selection; a menu
// taking the focus leaves it selected, to act on.
TEST(LineFieldsLikeQt, ALineLeftByTabDrawsNoSelectionAndOneLeftForAMenuKeepsIt)
{
    for (const Kind& kind : kKinds) {
        SCOPED_TRACE(kind.Name);
        Beside b(kind.Make);
        b.Field->setFocus();
        QTest::keyClick(Keys(b.Field), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(HasSelection(b.Field));
        EXPECT_GT(SelectionPixels(b.Field), 20);
        QTest::keyClick(Keys(b.Field), Qt::Key_Tab);
        ASSERT_TRUE(b.Next->hasFocus());
        EXPECT_FALSE(HasSelection(b.Field));
        EXPECT_EQ(SelectionPixels(b.Field), 0);

        b.Field->setFocus();
        QTest::keyClick(Keys(b.Field), Qt::Key_A, Qt::ControlModifier);
        QFocusEvent toMenu(QEvent::FocusOut, Qt::PopupFocusReason);
        QApplication::sendEvent(b.Field, &toMenu);
        EXPECT_TRUE(HasSelection(b.Field));
    }
}

namespace {

// What a screen reader is told of one accessible object.
std::string Read(QAccessibleInterface* a)
{
    if (!a)
        return "none";
    const QAccessible::State s = a->state();
    std::string r = "role " + std::to_string(a->role()) + ", name '" + a->text(QAccessible::Name).toStdString() + "', value '"
                    + a->text(QAccessible::Value).toStdString() + "', children " + std::to_string(a->childCount());
    r += std::string(s.editable ? ", editable" : "") + (s.readOnly ? ", read-only" : "") + (s.multiLine ? ", multi-line" : "")
         + (s.selectableText ? ", selectable" : "") + (s.focusable ? ", focusable" : "") + (s.focused ? ", focused" : "")
         + (s.expandable ? ", expandable" : "") + (s.expanded ? ", expanded" : "");
    if (QAccessibleActionInterface* actions = a->actionInterface())
        r += ", actions " + actions->actionNames().join(u',').toStdString();
    if (QAccessibleTextInterface* t = a->textInterface()) {
        int from = 0, to = 0;
        t->selection(0, &from, &to);
        r += ", text '" + t->text(0, t->characterCount()).toStdString() + "' of " + std::to_string(t->characterCount())
             + ", cursor " + std::to_string(t->cursorPosition()) + ", selections " + std::to_string(t->selectionCount()) + " "
             + std::to_string(from) + "-" + std::to_string(to);
    }
    r += a->editableTextInterface() ? ", editable text" : "";
    r += a->parent() ? ", parent role " + std::to_string(a->parent()->role()) : "";
    return r;
}

// The object and its children, as a reader walks them.
std::string ReadTree(QAccessibleInterface* a)
{
    std::string r = Read(a);
    for (int i = 0; a && i < a->childCount(); ++i) {
        QAccessibleInterface* child = a->child(i);
        r += "\n  [" + std::to_string(i) + " at " + std::to_string(a->indexOfChild(child)) + "] " + Read(child);
    }
    return r;
}

QAccessibleInterface* Access(QWidget* w) { return QAccessible::queryAccessibleInterface(w); }

// The editable text a reader sets: the field's own, or the line of a box.
QAccessibleInterface* EditableOf(QWidget* field)
{
    QAccessibleInterface* a = Access(field);
    return a->editableTextInterface() ? a : a->child(1);
}

} // namespace

// Focused, typed into, its text selected, then set and edited by the reader:
// each step read as the Qt field given the same steps is read.
TEST(LineFieldsLikeQt, AccessibilityReadsAndEditsThemAsTheQtFieldsTheyStandFor)
{
    const std::pair<const Kind*, const Kind*> pairs[] = {{&kKinds[0], &kKinds[1]}, {&kKinds[2], &kKinds[3]}};
    for (const auto& [qt, ours] : pairs) {
        SCOPED_TRACE(ours->Name);
        Beside base(qt->Make);
        Beside field(ours->Make);
        const std::function<void(QWidget*)> steps[] = {
            [](QWidget* f) { f->setFocus(); },
            [](QWidget* f) {
                QTest::keyClick(Keys(f), Qt::Key_A, Qt::ControlModifier);
                QTest::keyClicks(Keys(f), QStringLiteral("Custom"));
            },
            [](QWidget* f) { QTest::keyClick(Keys(f), Qt::Key_Home, Qt::ShiftModifier); },
            [](QWidget* f) { EditableOf(f)->textInterface()->setSelection(0, 1, 3); },
            [](QWidget* f) { EditableOf(f)->setText(QAccessible::Value, QStringLiteral("Set")); },
            [](QWidget* f) { EditableOf(f)->editableTextInterface()->insertText(0, QStringLiteral("Re")); },
            [](QWidget* f) { EditableOf(f)->editableTextInterface()->replaceText(0, 2, QStringLiteral("Un")); },
            [](QWidget* f) { EditableOf(f)->editableTextInterface()->deleteText(0, 2); },
            [](QWidget* f) { f->window()->findChildren<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly).back()->setFocus(); },
        };
        // Each in its window, the active one while it is stepped and read.
        const auto stepped = [](Beside& b, const std::function<void(QWidget*)>& step) {
            b.Window.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&b.Window));
            step(b.Field);
            return ReadTree(Access(b.Field));
        };
        int step = 0;
        for (const auto& s : steps) {
            SCOPED_TRACE(step++);
            const std::string read = stepped(base, s);
            EXPECT_EQ(stepped(field, s), read);
        }
        // The rows of its list.
        EXPECT_EQ(ReadTree(Access(field.Field)->child(0)), ReadTree(Access(base.Field)->child(0)));
    }
}

// Read-only, a line field is still an editable text, marked read-only, and
// the reader cannot change it; a long text's mark reads as the "…" drawn.
TEST(LineFieldsLikeQt, AReadOnlyLineAndALongTextsMarkReadAsDrawn)
{
    QLineEdit base(QStringLiteral("fixed"));
    LineTextField field;
    field.setText(QStringLiteral("fixed"));
    base.setReadOnly(true);
    field.setReadOnly(true);
    base.setCursorPosition(0);
    EXPECT_EQ(Read(Access(&field)), Read(Access(&base)));
    Access(&field)->editableTextInterface()->insertText(0, QStringLiteral("x"));
    Access(&field)->setText(QAccessible::Value, QStringLiteral("other"));
    EXPECT_EQ(field.text(), QStringLiteral("fixed"));

    LongTextFields texts;
    texts.SetLimits({3000, 20, 10});
    LineTextField longLine;
    texts.Show(&longLine, std::string("0123456789abcdefghijklmnopqrstuvwxyz"));
    QAccessibleInterface* a = Access(&longLine);
    EXPECT_EQ(a->text(QAccessible::Value), QStringLiteral("0123456789\u2026"));
    EXPECT_EQ(a->textInterface()->characterCount(), 11);
}

namespace {

// The entries of the context menu the field's line opens from the keyboard,
// as shown: each caption, greyed or not, "|" a separator.
std::string MenuEntries(QWidget* field)
{
    QWidget* line = Keys(field);
    const QPoint at = line->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, line->mapToGlobal(at));
    QApplication::sendEvent(line, &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return "no menu";
    std::string entries;
    for (const QAction* a : menu->actions()) {
        if (!a->isVisible())
            continue;
        entries += a->isSeparator() ? "|" : a->text().toStdString() + (a->isEnabled() ? "" : " (greyed)");
        entries += "; ";
    }
    menu->close();
    return entries;
}

} // namespace

// Typed into, selected in part or whole, emptied, undone, read-only, with
// text on the clipboard or none: each menu entry is offered or greyed as in
// the Qt field given the same steps. With the whole text selected, Select
// All is greyed.
TEST(LineFieldsLikeQt, ContextMenuEntriesAreOfferedAndGreyedAsTheQtFieldsOwn)
{
    using Step = std::function<void(QWidget*)>;
    const auto keys = [](std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> pressed) {
        return [pressed](QWidget* f) {
            for (const auto& [key, modifiers] : pressed)
                QTest::keyClick(Keys(f), key, modifiers);
        };
    };
    const Step typed = [](QWidget* f) {
        QTest::keyClick(Keys(f), Qt::Key_End);
        QTest::keyClicks(Keys(f), QStringLiteral("abc"));
    };
    const Step readOnly = [](QWidget* f) {
        if (auto* line = qobject_cast<QLineEdit*>(Keys(f)))
            line->setReadOnly(true);
        else
            static_cast<LineTextField*>(Keys(f))->setReadOnly(true);
    };
    const Step all = keys({{Qt::Key_A, Qt::ControlModifier}});
    const Step emptied = keys({{Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Delete, Qt::NoModifier}});
    const struct Row {
        const char* Name;
        std::vector<Step> Steps;
    } rows[] = {
        {"as shown", {}},
        {"typed", {typed}},
        {"typed, all selected", {typed, all}},
        {"typed, one character selected", {typed, keys({{Qt::Key_Left, Qt::ShiftModifier}})}},
        {"typed, undone", {typed, keys({{Qt::Key_Z, Qt::ControlModifier}})}},
        {"all selected", {all}},
        {"emptied", {emptied}},
        {"emptied, all selected", {emptied, all}},
        {"read-only", {readOnly}},
        {"read-only, all selected", {readOnly, all}},
        {"one character selected, read-only", {keys({{Qt::Key_Home, Qt::NoModifier}, {Qt::Key_Right, Qt::ShiftModifier}}), readOnly}},
        {"emptied, read-only", {emptied, readOnly}},
    };
    const std::pair<const Kind*, const Kind*> pairs[] = {{&kKinds[0], &kKinds[1]}, {&kKinds[2], &kKinds[3]}};
    for (const auto& [qt, ours] : pairs) {
        SCOPED_TRACE(ours->Name);
        for (const char* clipboard : {"", "pasted"}) {
            SCOPED_TRACE(std::string("clipboard '") + clipboard + "'");
            for (const Row& row : rows) {
                SCOPED_TRACE(row.Name);
                std::string entries[2];
                int k = 0;
                for (const Kind* kind : {qt, ours}) {
                    Beside b(kind->Make);
                    b.Field->setFocus();
                    for (const Step& step : row.Steps)
                        step(b.Field);
                    // None: an offer of an empty text is greyed in Qt's field,
                    // which reads the text, and offered in ours, which goes
                    // by the formats offered.
                    if (*clipboard)
                        QGuiApplication::clipboard()->setText(QString::fromUtf8(clipboard));
                    else
                        QGuiApplication::clipboard()->clear();
                    entries[k++] = MenuEntries(b.Field);
                }
                EXPECT_NE(entries[0].find("Select All"), std::string::npos) << entries[0];
                EXPECT_EQ(entries[1], entries[0]);
            }
        }
    }
}
