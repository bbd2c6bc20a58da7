// The mark of a long text through every edit Qt offers, in each kind of
// field that shows one: what is written is what a user who saw the whole
// text would expect, the mark standing for the rest wherever it went. Copies
// come from the control that copied, drops between fields are written on
// both sides, and a read-only note copies what is selected in it.
#include "common/ShownText.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "WinCollectionFixture.h"
#include "support/RepeatedText.h"

#include <QClipboard>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <string>
#include <vector>

namespace {

const QString kEllipsis = QStringLiteral("\u2026");
const std::string kE = "\xE2\x80\xA6";

class LongTextMarkTest : public CollectionWindowTest {
protected:
    // A shown window in edit mode with one reflective specimen (its surface
    // is shown), the front window.
    WinCollection* EditWindow(const QString& title = QStringLiteral("marks"))
    {
        WinCollection* w = NewWindow(title);
        auto s = std::make_shared<Specimen>();
        s->Type = SpectrumType::Reflective;
        w->AddSpecimen(s);
        w->show();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        Select(*w, {0});
        w->BtnEdit_Action();
        return w;
    }

    // Where keys go: a pop-up's line.
    static QWidget* Typed(QWidget* field)
    {
        auto* box = qobject_cast<QComboBox*>(field);
        return box ? box->lineEdit() : field;
    }

    // The focus moved on, as Tab takes it, writes what the field holds.
    static void Leave(WinCollection& w)
    {
        w.FldIdentifier3->setFocus();
        QApplication::processEvents();
    }
};

using Keys = std::function<void(QWidget*)>;

Keys Press(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses)
{
    return [presses = std::move(presses)](QWidget* f) {
        for (const auto& [key, modifiers] : presses)
            QTest::keyClick(f, key, modifiers);
    };
}

Keys Repeat(Qt::Key key, Qt::KeyboardModifiers modifiers, int times)
{
    return [=](QWidget* f) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(f, key, modifiers);
    };
}

// A character typed as the keyboard gives it, whatever key it is on.
Keys Type(QString text)
{
    return [text = std::move(text)](QWidget* f) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
}

Keys Paste(QString text)
{
    return [text = std::move(text)](QWidget* f) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
    };
}

Keys Commit(QString text)
{
    return [text = std::move(text)](QWidget* f) {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QApplication::sendEvent(f, &commit);
    };
}

Keys Then(std::vector<Keys> steps)
{
    return [steps = std::move(steps)](QWidget* f) {
        for (const Keys& step : steps)
            step(f);
    };
}

// Where a drop lands: the receiving widget and the point of the cursor.
QWidget* DropTarget(QWidget* f, QPoint& at)
{
    if (auto* area = qobject_cast<QTextEdit*>(f)) {
        at = area->cursorRect().center();
        return area->viewport();
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(f)) {
        at = plain->cursorRect().center();
        return plain->viewport();
    }
    at = f->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
    return f;
}

// Text dragged from elsewhere and let go where the cursor stands.
void DropAt(QWidget* f, const QString& text, Qt::DropAction action = Qt::CopyAction)
{
    QPoint at;
    QWidget* target = DropTarget(f, at);
    QMimeData data;
    data.setText(text);
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(action);
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, actions, &data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(action);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), actions, &data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(action);
    QApplication::sendEvent(target, &drop);
}

Keys Drop(QString text)
{
    return [text = std::move(text)](QWidget* f) { DropAt(f, text); };
}

struct LongField {
    QWidget* Widget;
    std::string Specimen::*Property;
    std::string Text;
    std::size_t ShownChars;
};

// Each kind of long field, each text holding a "…" of its own in the part
// the field shows; the plain text area's holds what a text area hands back
// changed (a non-breaking space, CR LF).
std::vector<LongField> LongFields(WinCollection& w)
{
    const std::size_t area = LongTextFields::kAreaChars;
    return {{w.FldMaterial, &Specimen::Material, "a" + kE + "b" + std::string(40000, 'a') + "REST", ShownChars},
            {w.FldInfoNotes, &Specimen::Note, "a" + kE + "b" + Repeated("A line of the note.\n", area + 20) + "REST", area},
            {w.FldAcquireNotes, &Specimen::AcquireNote,
             "a" + kE + "b" + Repeated("Meas \xC2\xA0line\r\n", area + 20) + "REST", area},
            {w.CmbSurface, &Specimen::Surface, "a" + kE + "b" + std::string(40000, 's') + "REST", ShownChars}};
}

// What the field shows before its mark and the whole text.
struct Shown {
    std::string Start, Text;
    std::string Rest() const { return Text.substr(Start.size()); }
    // The start without its last character (one byte in these texts).
    std::string Shorter() const { return Start.substr(0, Start.size() - 1); }
};

Shown ShowIn(WinCollection& w, const LongField& f)
{
    (*w.Collection().spec[0]).*f.Property = f.Text;
    w.ShowInField(f.Widget, f.Text);
    EXPECT_TRUE(FocusWatcher::Text(f.Widget).endsWith(LongTextFields::Mark()));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(f.Widget))
        area->verticalScrollBar()->setValue(0);
    return {std::string(ShownPart(f.Text, f.ShownChars)), f.Text};
}

std::string Ends(const std::string& s)
{
    return QByteArray::fromStdString(s.substr(s.size() - std::min<std::size_t>(s.size(), 12))).toHex(' ').toStdString();
}

} // namespace

// Each edit at the start, before, at and after the mark, with the mark
// alone, first, inside or last in the selection: the rest is written where
// the mark stands and only there, a field without it holds what it shows,
// and a "…" typed, pasted or committed is a character.
TEST_F(LongTextMarkTest, EveryEditMovesOrDeletesTheMarkAsAUserWhoSawTheWholeTextExpects)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const Keys toEnd = Press({{Qt::Key_End, ctrl}, {Qt::Key_End, none}});
    const Keys toStart = Press({{Qt::Key_Home, ctrl}, {Qt::Key_Home, none}});
    const Keys beforeMark = Then({toEnd, Press({{Qt::Key_Left, none}})});
    const Keys selectMark = Then({toEnd, Press({{Qt::Key_Left, shift}})});
    const Keys undo = Press({{Qt::Key_Z, ctrl}});
    const Keys redo = Press({{Qt::Key_Z, ctrl | shift}});
    using Want = std::function<std::string(const Shown&)>;
    struct Edit {
        std::string What;
        Keys Do;
        Want Written;
        bool PopupOnly = false;
    };
    const std::string e = kE;
    std::vector<Edit> edits = {
        {"typed after the mark", Then({toEnd, Type("x")}), [](const Shown& s) { return s.Text + "x"; }},
        {"pasted at the start", Then({toStart, Paste("p")}), [](const Shown& s) { return "p" + s.Text; }},
        {"an input method's … after the mark", Then({toEnd, Commit(kEllipsis)}), [&](const Shown& s) { return s.Text + e; }},
        {"an input method's commit over the mark", Then({selectMark, Commit("q")}), [](const Shown& s) { return s.Start + "q"; }},
        {"cleared", Press({{Qt::Key_A, ctrl}, {Qt::Key_Delete, none}}), [](const Shown&) { return std::string(); }},
        {"all selected and typed", Then({Press({{Qt::Key_A, ctrl}}), Type("n")}), [](const Shown&) { return std::string("n"); }},
        {"the mark selected, a letter typed", Then({selectMark, Type("z")}), [](const Shown& s) { return s.Start + "z"; }},
        {"the mark selected, … typed", Then({selectMark, Type(kEllipsis)}), [&](const Shown& s) { return s.Start + e; }},
        {"the mark selected, … pasted", Then({selectMark, Paste(kEllipsis)}), [&](const Shown& s) { return s.Start + e; }},
        {"the last shown character and the mark selected, … typed",
         Then({toEnd, Repeat(Qt::Key_Left, shift, 2), Type(kEllipsis)}), [&](const Shown& s) { return s.Shorter() + e; }},
        {"the mark first in the selection, … typed",
         Then({toEnd, Type("qq"), Repeat(Qt::Key_Left, shift, 3), Type(kEllipsis)}), [&](const Shown& s) { return s.Start + e; }},
        {"the mark inside the selection, a letter typed",
         Then({toEnd, Type("qq"), Repeat(Qt::Key_Left, shift, 4), Type("z")}), [](const Shown& s) { return s.Shorter() + "z"; }},
        {"Backspace before the mark", Then({beforeMark, Press({{Qt::Key_Backspace, none}})}),
         [](const Shown& s) { return s.Shorter() + s.Rest(); }},
        {"Delete at the mark", Then({beforeMark, Press({{Qt::Key_Delete, none}})}), [](const Shown& s) { return s.Start; }},
        {"Backspace after the mark", Then({toEnd, Press({{Qt::Key_Backspace, none}})}), [](const Shown& s) { return s.Start; }},
        {"Delete after the mark", Then({toEnd, Press({{Qt::Key_Delete, none}})}), [](const Shown& s) { return s.Text; }},
        {"Delete at the start", Then({toStart, Press({{Qt::Key_Delete, none}})}), [](const Shown& s) { return s.Text.substr(1); }},
        {"Backspace at the mark after typing after it",
         Then({toEnd, Type("x"), Press({{Qt::Key_Left, none}, {Qt::Key_Backspace, none}})}),
         [](const Shown& s) { return s.Start + "x"; }},
        {"the mark cut", Then({selectMark, Press({{Qt::Key_X, ctrl}})}), [](const Shown& s) { return s.Start; }},
        {"all cut", Press({{Qt::Key_A, ctrl}, {Qt::Key_X, ctrl}}), [](const Shown&) { return std::string(); }},
        {"the mark deleted, … typed, x typed at the end, three undone and redone",
         Then({toEnd, Press({{Qt::Key_Backspace, none}}), Type(kEllipsis), toStart, toEnd, Type("x"), undo, undo, undo,
               redo, redo, redo}),
         [&](const Shown& s) { return s.Start + e + "x"; }},
        {"dropped at the start", Then({toStart, Drop("d")}), [](const Shown& s) { return "d" + s.Text; }},
        {"… dropped after the mark", Then({toEnd, Drop(kEllipsis)}), [&](const Shown& s) { return s.Text + e; }},
        {"a pop-up's choice", [](QWidget* line) { qobject_cast<QComboBox*>(line->parentWidget())->setCurrentIndex(2); },
         [](const Shown&) { return std::string("Gloss"); }, true},
    };
    // Five steps one after another, each undone by one Undo: the mark
    // deleted, a "…" typed in its place, a letter typed at the start and one
    // at the end, everything replaced.
    const Keys steps[] = {Then({toEnd, Press({{Qt::Key_Backspace, none}})}), Type(kEllipsis), Then({toStart, Type("h")}),
                          Then({toEnd, Type("x")}), Then({Press({{Qt::Key_A, ctrl}}), Type("w")})};
    const Want states[] = {
        [](const Shown& s) { return s.Text; },
        [](const Shown& s) { return s.Start; },
        [&](const Shown& s) { return s.Start + e; },
        [&](const Shown& s) { return "h" + s.Start + e; },
        [&](const Shown& s) { return "h" + s.Start + e + "x"; },
        [](const Shown&) { return std::string("w"); },
    };
    const Keys all = Then(std::vector<Keys>(std::begin(steps), std::end(steps)));
    const Keys typedAtEnd = Then({toEnd, Type("E")});
    for (int n = 1; n <= 5; ++n) {
        edits.push_back({std::to_string(n) + " undone, then typed at the end", Then({all, Repeat(Qt::Key_Z, ctrl, n), typedAtEnd}),
                         [&, n](const Shown& s) { return states[5 - n](s) + "E"; }});
        edits.push_back({"all undone, " + std::to_string(n) + " redone, then typed at the end",
                         Then({all, Repeat(Qt::Key_Z, ctrl, 5), Repeat(Qt::Key_Z, ctrl | shift, n), typedAtEnd}),
                         [&, n](const Shown& s) { return states[n](s) + "E"; }});
    }
    for (const LongField& f : LongFields(*w)) {
        for (const Edit& edit : edits) {
            if (edit.PopupOnly && f.Widget != w->CmbSurface)
                continue;
            SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + edit.What);
            const Shown shown = ShowIn(*w, f);
            QWidget* typed = Typed(f.Widget);
            typed->setFocus();
            edit.Do(typed);
            Leave(*w);
            const std::string& got = (*w->Collection().spec[0]).*f.Property;
            const std::string want = edit.Written(shown);
            EXPECT_TRUE(got == want) << got.size() << " bytes written, " << want.size() << " meant; ends " << Ends(got)
                                     << ", meant " << Ends(want);
        }
    }
}

// In a text area that was edited, the line breaks and spaces it shows
// otherwise than stored stay as stored, and a break or space the user types
// is written as typed: Enter as LF, a space as a space.
TEST_F(LongTextMarkTest, TypedBreaksAndSpacesAreWrittenAsTypedBesideStoredOnes)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const std::string stored = "a\xC2\xA0" "b\r\n\r\nc\rd";
    struct Case {
        const char* What;
        Keys Do;
        std::string Written;
    };
    const std::vector<Case> cases = {
        {"the NBSP replaced by a space, X typed",
         Then({Press({{Qt::Key_Home, ctrl}, {Qt::Key_Right, none}, {Qt::Key_Right, shift}}), Type(" "), Type("X")}),
         "a Xb\r\n\r\nc\rd"},
        {"Enter typed in the empty line after CR LF",
         Then({Press({{Qt::Key_Home, ctrl}, {Qt::Key_Down, none}, {Qt::Key_Return, none}})}), "a\xC2\xA0" "b\r\n\n\r\nc\rd"},
        {"Enter typed after the CR", Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Home, none}, {Qt::Key_Return, none}})}),
         "a\xC2\xA0" "b\r\n\r\nc\r\nd"},
        {"the CR deleted and undone", Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Home, none}, {Qt::Key_Backspace, none},
                                                  {Qt::Key_Z, ctrl}, {Qt::Key_End, ctrl}}), Type("Z")}),
         "a\xC2\xA0" "b\r\n\r\nc\rdZ"},
    };
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        std::string Specimen::*property = area == w->FldInfoNotes ? &Specimen::Note : &Specimen::AcquireNote;
        for (const Case& c : cases) {
            SCOPED_TRACE(area->objectName().toStdString() + ": " + c.What);
            w->ShowInField(area, stored);
            area->setFocus();
            c.Do(area);
            Leave(*w);
            const std::string& got = (*w->Collection().spec[0]).*property;
            EXPECT_EQ(QByteArray::fromStdString(got).toHex(' '), QByteArray::fromStdString(c.Written).toHex(' '));
        }
    }
}

// With another long field's selection standing, in the same window and in
// another one, a copy or cut gives what the copying field stands for.
TEST_F(LongTextMarkTest, ACopyOrCutComesFromTheFieldThatCopiedWhateverIsSelectedElsewhere)
{
    WinCollection* first = EditWindow(QStringLiteral("first"));
    WinCollection* second = EditWindow(QStringLiteral("second"));
    const std::string note = Repeated("Note \xC3\xA9 ", LongTextFields::kAreaChars + 200000);
    const std::string measNote = Repeated("Meas ", LongTextFields::kAreaChars + 10);
    const std::string id = Repeated("Tile ", 20000);
    const std::string otherId = Repeated("Other ", 30000);
    const std::string material = Repeated("Paper ", 10000);
    for (WinCollection* w : {first, second}) {
        Specimen& s = *w->Collection().spec[0];
        s.Note = note;
        s.AcquireNote = measNote;
        s.Id1 = w == first ? id : otherId;
        s.Material = material;
        s.Surface = Repeated("Gloss ", 10000);
        w->SelectSpecimen();
    }
    const auto selectAll = [](QWidget* f) {
        f->setFocus();
        QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier);
    };
    struct Copy {
        const char* What;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Cuts;
    };
    const Copy copies[] = {{"Ctrl+C", Qt::Key_C, Qt::ControlModifier, false},
                           {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, false},
                           {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, true},
                           {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier, true}};
    struct From {
        WinCollection* Window;
        QWidget* Field;
        std::string Specimen::*Property;
    };
    const From froms[] = {{first, first->FldAcquireNotes, &Specimen::AcquireNote},
                          {first, first->FldIdentifier1, &Specimen::Id1},
                          {second, second->FldIdentifier1, &Specimen::Id1},
                          {second, second->FldInfoNotes, &Specimen::Note},
                          {second, second->CmbSurface, &Specimen::Surface}};
    for (const From& from : froms) {
        for (const Copy& copy : copies) {
            SCOPED_TRACE(from.Window->windowTitle().toStdString() + " " + from.Field->objectName().toStdString() + ", " + copy.What);
            const std::string whole = (*from.Window->Collection().spec[0]).*from.Property;
            // Every other long field of the first window selected whole, its
            // note last, where the focus stays while the window is in front.
            first->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(first));
            first->SelectSpecimen();
            second->SelectSpecimen();
            for (QWidget* f : {static_cast<QWidget*>(first->FldIdentifier1), static_cast<QWidget*>(first->FldMaterial),
                               static_cast<QWidget*>(first->CmbSurface), static_cast<QWidget*>(first->FldAcquireNotes),
                               static_cast<QWidget*>(first->FldInfoNotes)})
                if (f != from.Field)
                    selectAll(Typed(f));
            from.Window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(from.Window));
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QWidget* typed = Typed(from.Field);
            selectAll(typed);
            QTest::keyClick(typed, copy.Key, copy.Modifiers);
            const std::string got = QGuiApplication::clipboard()->text().toStdString();
            EXPECT_TRUE(got == whole) << got.size() << " bytes copied, " << whole.size() << " meant";
            Leave(*from.Window);
            const std::string& left = (*from.Window->Collection().spec[0]).*from.Property;
            EXPECT_TRUE(left == (copy.Cuts ? std::string() : whole)) << left.size() << " bytes left";
            (*from.Window->Collection().spec[0]).*from.Property = whole;
        }
    }
}

// A drag from one inspector field let go on another, which did not have
// the focus: both are written, long texts and short ones, as a move.
TEST_F(LongTextMarkTest, ADropOnAnotherFieldIsWrittenOnBothSides)
{
    WinCollection* w = EditWindow();
    const std::string note = "Short note";
    const std::string longNote = Repeated("A line of the note.\n", LongTextFields::kAreaChars + 40);
    struct Case {
        const char* What;
        QWidget* From;
        std::string Specimen::*FromProperty;
        std::string Text;
        QWidget* To;
        std::string Specimen::*ToProperty;
        int Moved;  // the last characters of the source, the mark among them where it has one
    };
    const std::vector<Case> cases = {
        {"a short note onto Meas. Note", w->FldInfoNotes, &Specimen::Note, note, w->FldAcquireNotes, &Specimen::AcquireNote, 4},
        {"a short note onto Model", w->FldInfoNotes, &Specimen::Note, note, w->FldModel, &Specimen::Model, 4},
        {"a long note's end onto Meas. Note", w->FldInfoNotes, &Specimen::Note, longNote, w->FldAcquireNotes,
         &Specimen::AcquireNote, 2},
        {"a long note's end onto Model", w->FldInfoNotes, &Specimen::Note, longNote, w->FldModel, &Specimen::Model, 2},
        {"a long note's end onto Identifier 1", w->FldInfoNotes, &Specimen::Note, longNote, w->FldIdentifier1,
         &Specimen::Id1, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        Specimen& s = *w->Collection().spec[0];
        s.*c.FromProperty = c.Text;
        s.*c.ToProperty = "to";
        w->SelectSpecimen();
        auto* from = qobject_cast<QTextEdit*>(c.From);
        from->setFocus();
        QTest::keyClick(from, Qt::Key_End, Qt::ControlModifier);
        for (int i = 0; i < c.Moved; ++i)
            QTest::keyClick(from, Qt::Key_Left, Qt::ShiftModifier);
        // What the drag carries, and its move: Qt takes the selection away
        // once the target has the text.
        QTest::keyClick(from, Qt::Key_C, Qt::ControlModifier);
        const QString carried = QGuiApplication::clipboard()->text();
        QTest::keyClick(Typed(c.To), Qt::Key_End);  // not focused: the cursor stays where it was shown
        DropAt(c.To, carried, Qt::MoveAction);
        from->textCursor().removeSelectedText();
        QApplication::processEvents();
        Leave(*w);
        // ASCII texts: a unit is a byte.
        const std::string start(ShownPart(c.Text, LongTextFields::kAreaChars));
        const std::size_t cut = start.size() < c.Text.size() ? start.size() - static_cast<std::size_t>(c.Moved - 1)
                                                             : c.Text.size() - static_cast<std::size_t>(c.Moved);
        const std::string moved = c.Text.substr(cut);
        const std::string kept = c.Text.substr(0, cut);
        EXPECT_TRUE(s.*c.FromProperty == kept) << (s.*c.FromProperty).size() << " bytes left, " << kept.size() << " meant";
        EXPECT_TRUE(s.*c.ToProperty == "to" + moved) << (s.*c.ToProperty).size() << " bytes dropped, " << moved.size() + 2
                                                     << " meant";
    }
}

// Edit off: a note's selection copies on Ctrl+C and on Edit > Copy as in
// any Qt field, its mark with what it stands for.
TEST_F(LongTextMarkTest, AReadOnlyNoteCopiesItsSelection)
{
    WinCollection* w = EditWindow();
    w->BtnEdit_Action();  // off again
    ASSERT_FALSE(w->ToolEditValue);
    const std::string longNote = Repeated("Note line.\n", LongTextFields::kAreaChars + 30);
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        for (const bool menu : {false, true}) {
            for (const std::string* text : {static_cast<const std::string*>(nullptr), &longNote}) {
                SCOPED_TRACE(area->objectName().toStdString() + (menu ? ", Edit > Copy" : ", Ctrl+C") + (text ? ", long" : ""));
                w->ShowInField(area, text ? *text : std::string("A read-only note"));
                area->setFocus();
                QGuiApplication::clipboard()->setText(QStringLiteral("before"));
                if (text) {
                    QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
                } else {
                    // Selected with the mouse: a read-only area takes no keys for it.
                    QTextCursor c = area == w->FldInfoNotes ? w->FldInfoNotes->textCursor() : w->FldAcquireNotes->textCursor();
                    c.setPosition(0);
                    c.setPosition(4, QTextCursor::KeepAnchor);
                    if (area == w->FldInfoNotes)
                        w->FldInfoNotes->setTextCursor(c);
                    else
                        w->FldAcquireNotes->setTextCursor(c);
                }
                if (menu)
                    MenuBar1::Instance().Dispatch(QStringLiteral("EditCopy"), w);
                else
                    QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
                const std::string got = QGuiApplication::clipboard()->text().toStdString();
                const std::string want = text ? *text : std::string("A re");
                EXPECT_TRUE(got == want) << got.size() << " bytes copied: " << got.substr(0, 10);
            }
        }
    }
}
