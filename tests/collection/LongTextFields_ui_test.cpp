// The inspector's fields holding texts longer than they show, driven with
// real keys: a "…" the user types or pastes is a character, a copy of the
// mark carries the rest, a note without spaces shows as much as one with
// them, and an edit leaves the characters the user did not touch as stored.
// Every edit Qt offers moves the mark or deletes it as a user who saw the
// whole text expects, copies come from the control that copied, drops
// between fields are written on both sides, a read-only note copies.
#include "common/ShownText.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/MenuBar1.h"
#include "WinCollectionFixture.h"
#include "support/AnotherProgramsOffer.h"
#include "support/RepeatedText.h"

#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QDragEnterEvent>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QTranslator>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace {

// Limits low enough that a table lays out thousands of characters rather
// than millions; the fields take every edit as at the real ones.
const LongTextFields::Limits kTableLimits{3000, 6000, 1500};

class LongTextTest : public CollectionWindowTest {
protected:
    // A window in edit mode showing one reflective specimen, whose surface
    // is shown; its fields at the table limits unless `real`.
    WinCollection* EditWindow(const QString& title = QStringLiteral("long"), bool real = false)
    {
        auto s = std::make_shared<Specimen>();
        s->Type = SpectrumType::Reflective;
        return EditWindowShowing(title, std::move(s), real ? nullptr : &kTableLimits);
    }

    // Where keys go: a pop-up's line.
    static QWidget* Typed(QWidget* field)
    {
        auto* popup = qobject_cast<LineTextPopup*>(field);
        return popup ? popup->Field() : field;
    }

    // The focus moved on, as Tab takes it, writes what the field holds.
    static void Leave(WinCollection& w)
    {
        w.FldIdentifier3->setFocus();
        QApplication::processEvents();
    }
};

const QString kEllipsis = QStringLiteral("\u2026");
const std::string kEllipsisBytes = "\xE2\x80\xA6";
// The mark as the fields hold it: an object character.
const std::string kObjectBytes = "\xEF\xBF\xBC";

using Keys = std::function<void(QWidget*)>;

Keys Press(std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>> presses)
{
    return [presses = std::move(presses)](QWidget* f) {
        for (const auto& [key, modifiers] : presses)
            QTest::keyClick(f, key, modifiers);
    };
}

// A character typed as the keyboard gives it, whatever key it is on.
Keys Type(QString text)
{
    return [text = std::move(text)](QWidget* f) { QTest::sendKeyEvent(QTest::Click, f, Qt::Key_unknown, text, Qt::NoModifier); };
}

Keys Repeat(Qt::Key key, Qt::KeyboardModifiers modifiers, int times)
{
    return [=](QWidget* f) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(f, key, modifiers);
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

struct LongField {
    QWidget* Widget;
    SpecimenTextField Specimen::*Property;
    std::string Text;
};

// Every long field kind, each text holding a "…" of its own in the part the
// field shows.
std::vector<LongField> LongFields(WinCollection& w)
{
    const LongTextFields::Limits& limits = w.LongTexts().ShownLimits();
    const std::size_t line = static_cast<std::size_t>(limits.LineUnits) + 7233;
    return {{w.FldMaterial, &Specimen::Material, "a" + kEllipsisBytes + "b" + std::string(line, 'a') + "REST"},
            {w.FldInfoNotes, &Specimen::Note,
             "a" + kEllipsisBytes + "b" + RepeatedToLength("A line of the note.\n", limits.AreaChars + 20) + "REST"},
            {w.CmbSurface, &Specimen::Surface, "a" + kEllipsisBytes + "b" + std::string(line, 's') + "REST"}};
}

// The field shows `shown` and its mark, and the text the user gets.
struct Shown {
    std::string Start;  // what the field shows before the mark
    std::string Text;   // the whole text
    std::string Rest() const { return Text.substr(Start.size()); }
};

// Shows `f`'s text in its field and returns what the field shows of it.
Shown ShowIn(WinCollection& w, const LongField& f)
{
    (*w.Collection().spec[0]).*f.Property = f.Text;
    w.SelectSpecimen();
    const QString field = FocusWatcher::Text(f.Widget);
    EXPECT_TRUE(field.endsWith(LongTextFields::MarkOf(f.Widget)));
    return {field.chopped(1).toStdString(), f.Text};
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

// A move's end in its source once the target has the text: Qt takes the
// selection away there.
void EndMove(QWidget* source)
{
    if (auto* line = qobject_cast<QLineEdit*>(source))
        line->del();
    else if (auto* area = qobject_cast<QTextEdit*>(source))
        area->textCursor().removeSelectedText();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(source))
        plain->textCursor().removeSelectedText();
}

struct MarkField {
    QWidget* Widget;
    SpecimenTextField Specimen::*Property;
    std::string Text;
    std::size_t ShownChars;
};

// Each kind of long field, each text holding a "…" of its own in the part
// the field shows; the plain text area's holds what a text area hands back
// changed (a non-breaking space, CR LF).
std::vector<MarkField> MarkFields(WinCollection& w)
{
    const LongTextFields::Limits& limits = w.LongTexts().ShownLimits();
    const std::size_t area = limits.AreaChars;
    const std::size_t line = static_cast<std::size_t>(limits.LineUnits) + 7233;
    return {{w.FldMaterial, &Specimen::Material, "a" + kEllipsisBytes + "b" + std::string(line, 'a') + "REST", limits.LineChars},
            {w.FldInfoNotes, &Specimen::Note, "a" + kEllipsisBytes + "b" + RepeatedToLength("A line of the note.\n", area + 20) + "REST", area},
            {w.FldAcquireNotes, &Specimen::AcquireNote,
             "a" + kEllipsisBytes + "b" + RepeatedToLength("Meas \xC2\xA0line\r\n", area + 20) + "REST", area},
            {w.CmbSurface, &Specimen::Surface, "a" + kEllipsisBytes + "b" + std::string(line, 's') + "REST", limits.LineChars}};
}

// The whole text and what the field shows of it before its mark.
struct Seen {
    std::string Start, Text;
    std::string Rest() const { return Text.substr(Start.size()); }
    // The start without its last character (one byte in these texts).
    std::string Shorter() const { return Start.substr(0, Start.size() - 1); }
};

Seen ShowMarked(WinCollection& w, const MarkField& f)
{
    (*w.Collection().spec[0]).*f.Property = f.Text;
    w.ShowInField(f.Widget, f.Text);
    EXPECT_TRUE(FocusWatcher::Text(f.Widget).endsWith(LongTextFields::MarkOf(f.Widget)));
    if (auto* area = qobject_cast<QAbstractScrollArea*>(f.Widget))
        area->verticalScrollBar()->setValue(0);
    return {std::string(ShownPart(f.Text, f.ShownChars)), f.Text};
}

// What Qt's own copy makes of a text area's shown characters: its line
// breaks as LF, a non-breaking space as a space.
std::string AsQtCopies(const std::string& shown)
{
    QString text = QString::fromStdString(shown);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n').replace(QChar::Nbsp, u' ');
    return text.toStdString();
}

std::string Ends(const std::string& s)
{
    return QByteArray::fromStdString(s.substr(s.size() - std::min<std::size_t>(s.size(), 12))).toHex(' ').toStdString();
}

// The long tables run a part each, side by side: the edits for one field,
// the copies from one field.
class LongTextEachField : public LongTextTest, public testing::WithParamInterface<const char*> {};
class LongTextEachCopier : public LongTextTest, public testing::WithParamInterface<int> {};

std::string ParamName(const testing::TestParamInfo<const char*>& info) { return info.param; }

// The copying fields, in the order of the copy test's table.
std::string CopierName(const testing::TestParamInfo<int>& info)
{
    const char* names[] = {"FirstMeasNote", "FirstIdentifier1", "SecondIdentifier1", "SecondNote", "SecondSurface"};
    return names[info.param];
}

} // namespace

// Typed, pasted and deleted before, at and after the mark: a "…" of the
// user's is a character like any other, and the rest stays where the mark
// stands while the field holds it.
TEST_F(LongTextTest, ATypedOrPastedEllipsisIsACharacterAndTheRestStaysWhereTheMarkStands)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const Keys toEnd = Press({{Qt::Key_End, ctrl}, {Qt::Key_End, none}});
    const Keys toStart = Press({{Qt::Key_Home, ctrl}, {Qt::Key_Home, none}});
    const Keys beforeMark = Then({toEnd, Press({{Qt::Key_Left, none}})});
    const Keys deleteMark = Then({toEnd, Press({{Qt::Key_Backspace, none}})});
    struct Edit {
        const char* What;
        Keys Do;
        std::function<std::string(const Shown&)> Written;
    };
    const std::string e = kEllipsisBytes;
    const std::vector<Edit> edits = {
        {"x…y typed after the mark", Then({toEnd, Type("x"), Type(kEllipsis), Type("y")}),
         [&](const Shown& s) { return s.Text + "x" + e + "y"; }},
        {"… typed right after the mark", Then({toEnd, Type(kEllipsis)}), [&](const Shown& s) { return s.Text + e; }},
        {"… typed right before the mark", Then({beforeMark, Type(kEllipsis)}),
         [&](const Shown& s) { return s.Start + e + s.Rest(); }},
        {"… typed at the start", Then({toStart, Type(kEllipsis)}), [&](const Shown& s) { return e + s.Text; }},
        {"the mark deleted", deleteMark, [&](const Shown& s) { return s.Start; }},
        {"the mark deleted, … typed", Then({deleteMark, Type(kEllipsis)}), [&](const Shown& s) { return s.Start + e; }},
        {"… pasted after the mark", Then({toEnd, Paste(kEllipsis)}), [&](const Shown& s) { return s.Text + e; }},
        {"… pasted before the mark", Then({beforeMark, Paste(kEllipsis)}),
         [&](const Shown& s) { return s.Start + e + s.Rest(); }},
        {"… typed after the mark and deleted", Then({toEnd, Type(kEllipsis), Press({{Qt::Key_Backspace, none}})}),
         [&](const Shown& s) { return s.Text; }},
        {"… typed before the mark and deleted", Then({beforeMark, Type(kEllipsis), Press({{Qt::Key_Backspace, none}})}),
         [&](const Shown& s) { return s.Text; }},
        {"the mark deleted, the deletion undone", Then({deleteMark, Press({{Qt::Key_Z, ctrl}}), Type("z")}),
         [&](const Shown& s) { return s.Text + "z"; }},
        {"all deleted, undone", Then({Press({{Qt::Key_A, ctrl}, {Qt::Key_Delete, none}, {Qt::Key_Z, ctrl}}), toStart, Type("z")}),
         [&](const Shown& s) { return "z" + s.Text; }},
    };
    for (const LongField& f : LongFields(*w)) {
        for (const Edit& edit : edits) {
            SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + edit.What);
            const Shown shown = ShowIn(*w, f);
            QWidget* typed = Typed(f.Widget);
            typed->setFocus();
            edit.Do(typed);
            Leave(*w);
            const std::string& got = (*w->Collection().spec[0]).*f.Property;
            const std::string want = edit.Written(shown);
            EXPECT_TRUE(got == want) << got.size() << " bytes written, " << want.size() << " meant; ends "
                                     << got.substr(got.size() - std::min<std::size_t>(got.size(), 12));
        }
    }
}

// Copy and cut of a selection holding the mark, by each key that does it:
// the clipboard holds the text the mark stands for, never the mark; a
// selection without the mark copies as Qt copies it. Pasted into another
// field it writes the whole text.
TEST_F(LongTextTest, ACopyOrCutOfTheMarkCarriesTheTextItStandsFor)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const Keys all = Press({{Qt::Key_A, ctrl}});
    // From after the shown "a…b" to the end.
    const Keys fromFourth = Press({{Qt::Key_Home, ctrl}, {Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none},
                                   {Qt::Key_Right, none}, {Qt::Key_End, ctrl | shift}, {Qt::Key_End, shift}});
    const Keys firstThree = Press({{Qt::Key_Home, ctrl}, {Qt::Key_Home, none}, {Qt::Key_Right, shift},
                                   {Qt::Key_Right, shift}, {Qt::Key_Right, shift}});
    struct Copy {
        const char* What;
        Keys Select;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        bool Cuts;
        std::function<std::string(const Shown&)> Copied;
    };
    const auto whole = [](const Shown& s) { return s.Text; };
    const std::vector<Copy> copies = {
        {"all, Ctrl+C", all, Qt::Key_C, ctrl, false, whole},
        {"all, Ctrl+Insert", all, Qt::Key_Insert, ctrl, false, whole},
        {"from the fourth character, Ctrl+C", fromFourth, Qt::Key_C, ctrl, false,
         [](const Shown& s) { return s.Text.substr(1 + kEllipsisBytes.size() + 1); }},
        {"all, Ctrl+X", all, Qt::Key_X, ctrl, true, whole},
        {"from the fourth character, Shift+Delete", fromFourth, Qt::Key_Delete, shift, true,
         [](const Shown& s) { return s.Text.substr(1 + kEllipsisBytes.size() + 1); }},
        {"the first three, Ctrl+C", firstThree, Qt::Key_C, ctrl, false,
         [](const Shown&) { return "a" + kEllipsisBytes + "b"; }},
    };
    for (const LongField& f : LongFields(*w)) {
        for (const Copy& copy : copies) {
            SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + copy.What);
            const Shown shown = ShowIn(*w, f);
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QWidget* typed = Typed(f.Widget);
            typed->setFocus();
            copy.Select(typed);
            QTest::keyClick(typed, copy.Key, copy.Modifiers);
            const std::string want = copy.Copied(shown);
            const std::string got = QGuiApplication::clipboard()->text().toStdString();
            EXPECT_TRUE(got == want) << got.size() << " bytes copied, " << want.size() << " meant";
            Leave(*w);
            const std::string& written = (*w->Collection().spec[0]).*f.Property;
            const std::string kept = copy.Cuts ? shown.Text.substr(0, shown.Text.size() - want.size()) : shown.Text;
            EXPECT_TRUE(written == kept) << written.size() << " bytes left, " << kept.size() << " meant";
        }
    }

    // Pasted into another field, the copy is the whole text.
    const Shown id = ShowIn(*w, {w->FldIdentifier1, &Specimen::Id1, RepeatedToLength("Tile \xC3\xA9 ", 100000)});
    w->FldIdentifier1->setFocus();
    QTest::keyClick(w->FldIdentifier1, Qt::Key_A, ctrl);
    QTest::keyClick(w->FldIdentifier1, Qt::Key_C, ctrl);
    w->FldIdentifier2->setFocus();
    QTest::keyClick(w->FldIdentifier2, Qt::Key_V, ctrl);
    Leave(*w);
    EXPECT_TRUE(w->Collection().spec[0]->Id2 == id.Text) << w->Collection().spec[0]->Id2.size();
}

// A drag of a selection holding the mark carries the text it stands for.
TEST_F(LongTextTest, ADragOfTheMarkCarriesTheTextItStandsFor)
{
    WinCollection* w = EditWindow();
    const LongField note = LongFields(*w)[1];
    const Shown shown = ShowIn(*w, note);
    w->FldInfoNotes->setFocus();
    QTest::keyClick(w->FldInfoNotes, Qt::Key_A, Qt::ControlModifier);
    w->FldInfoNotes->verticalScrollBar()->setValue(0);  // onto the selected text
    QWidget* viewport = w->FldInfoNotes->viewport();

    // Offscreen a drag ends as soon as it begins, and Qt deletes it later:
    // what it carried is still there once the events its start posted ran.
    const QPoint at(10, 10);
    QTest::mousePress(viewport, Qt::LeftButton, Qt::NoModifier, at);
    const QPoint to = at + QPoint(4 * QApplication::startDragDistance(), 0);
    QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    auto* drag = viewport->findChild<QDrag*>();
    ASSERT_TRUE(drag && drag->mimeData());
    const std::string dragged = drag->mimeData()->text().toStdString();
    QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, at);
    EXPECT_TRUE(dragged == shown.Text) << dragged.size() << " bytes dragged, " << shown.Text.size() << " meant";
}

// An emoji and an input method's commit, two units each, typed into a line
// field past Qt's 32,767 units: typing, shown as it stands, not a paste.
TEST_F(LongTextTest, AnEmojiOrAnInputMethodsCommitPastTheLineLimitIsTyping)
{
    WinCollection* w = EditWindow(QStringLiteral("long"), true);
    const std::string full(LongTextFields::kLineUnits, 'm');
    w->Collection().spec[0]->Material = full;
    w->SelectSpecimen();
    w->FldMaterial->setFocus();
    QTest::keyClick(w->FldMaterial, Qt::Key_End);
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    ASSERT_EQ(emoji.size(), 2);
    QTest::sendKeyEvent(QTest::Click, w->FldMaterial, Qt::Key_unknown, emoji, Qt::NoModifier);
    EXPECT_EQ(w->FldMaterial->text().size(), LongTextFields::kLineUnits + 2);
    EXPECT_EQ(w->FldMaterial->cursorPosition(), LongTextFields::kLineUnits + 2);
    QInputMethodEvent commit;
    commit.setCommitString(emoji);
    QApplication::sendEvent(w->FldMaterial, &commit);
    EXPECT_EQ(w->FldMaterial->text().size(), LongTextFields::kLineUnits + 4);
    EXPECT_EQ(w->FldMaterial->cursorPosition(), LongTextFields::kLineUnits + 4);
    Leave(*w);
    EXPECT_TRUE(w->Collection().spec[0]->Material == full + "\xF0\x9F\x98\x80\xF0\x9F\x98\x80")
        << w->Collection().spec[0]->Material.size();
}

// A note without a space shows as much of it as the same note with a space
// every ten, and pasted into either text area goes in whole. How fast each
// is, at 3,000,000 characters: bench/long_texts.cpp.
TEST_F(LongTextTest, ANoteWithoutSpacesShowsAsMuchAndPastesWholeAsOneWithSpaces)
{
    WinCollection* w = NewWindow("notes");
    w->LongTexts().SetLimits(kTableLimits);
    std::string spaced;
    for (int i = 0; i < 3000; ++i)
        spaced += "xxxxxxxxx ";
    const std::string unbroken(spaced.size(), 'x');
    for (const std::string* note : std::initializer_list<const std::string*>{&spaced, &unbroken}) {
        auto s = std::make_shared<Specimen>();
        s->Note = *note;
        s->Type = SpectrumType::Reflective;
        w->AddSpecimen(s);
    }
    w->show();
    const qsizetype shown = static_cast<qsizetype>(kTableLimits.AreaChars);
    Select(*w, {0});
    EXPECT_EQ(w->FldInfoNotes->toPlainText(), QString::fromStdString(spaced.substr(0, shown)) + LongTextFields::MarkOf(w->FldInfoNotes));
    Select(*w, {1});
    EXPECT_EQ(w->FldInfoNotes->toPlainText(), QString(shown, u'x') + LongTextFields::MarkOf(w->FldInfoNotes));

    w->BtnEdit_Action();
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        for (const std::string* note : std::initializer_list<const std::string*>{&spaced, &unbroken}) {
            SCOPED_TRACE(area->objectName().toStdString() + (note == &spaced ? ", spaced" : ", unbroken"));
            Select(*w, {0});
            QGuiApplication::clipboard()->setText(QString::fromStdString(*note));
            area->setFocus();
            QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(FocusWatcher::Text(area).size(), static_cast<qsizetype>(note->size()));
        }
    }
}

// A note holding what a text area hands back changed, typed into at its end
// or start: every stored byte is written as it was, with what was typed.
TEST_F(LongTextTest, ANoteEditWritesTheCharactersTheUserDidNotTouchAsStored)
{
    WinCollection* w = EditWindow();
    const std::size_t areaChars = w->LongTexts().ShownLimits().AreaChars;
    const std::string odd = "a\xC2\xA0" "b\r\nc\rd\xE2\x80\xA8" "e\r\n";
    const std::string longNote = RepeatedToLength(odd, areaChars + 20);
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    struct Case {
        const char* What;
        const std::string* Note;
        Keys Do;
        std::function<std::string(const std::string&)> Written;
    };
    const std::vector<Case> cases = {
        {"typed at the end", &odd, Then({Press({{Qt::Key_End, ctrl}}), Type("Z")}),
         [](const std::string& n) { return n + "Z"; }},
        {"typed at the start", &odd, Then({Press({{Qt::Key_Home, ctrl}}), Type("Z")}),
         [](const std::string& n) { return "Z" + n; }},
        {"a character replaced inside", &odd, Then({Press({{Qt::Key_Home, ctrl}, {Qt::Key_Right, none}, {Qt::Key_Right, none},
                                                          {Qt::Key_Right, Qt::ShiftModifier}}), Type("B")}),
         [](const std::string& n) { return n.substr(0, 3) + "B" + n.substr(4); }},
        {"a long note typed at the start", &longNote, Then({Press({{Qt::Key_Home, ctrl}}), Type("Z")}),
         [](const std::string& n) { return "Z" + n; }},
        {"a long note typed before its mark", &longNote,
         Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Left, none}}), Type("Z")}), [areaChars](const std::string& n) {
             const std::size_t shown = ShownPart(n, areaChars).size();
             return n.substr(0, shown) + "Z" + n.substr(shown);
         }},
    };
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        SpecimenTextField Specimen::*property = area == w->FldInfoNotes ? &Specimen::Note : &Specimen::AcquireNote;
        for (const Case& c : cases) {
            SCOPED_TRACE(area->objectName().toStdString() + ": " + c.What);
            (*w->Collection().spec[0]).*property = *c.Note;
            w->SelectSpecimen();
            area->setFocus();
            c.Do(area);
            Leave(*w);
            const std::string& got = (*w->Collection().spec[0]).*property;
            const std::string want = c.Written(*c.Note);
            EXPECT_TRUE(got == want) << got.size() << " bytes written, " << want.size() << " meant: "
                                     << QByteArray::fromStdString(got.substr(0, 24)).toHex(' ').toStdString();
        }
    }
}

// Each edit at the start, before, at and after the mark, with the mark
// alone, first, inside or last in the selection: the rest is written where
// the mark stands and only there, a field without it holds what it shows,
// and a "…" typed, pasted or committed is a character.
TEST_P(LongTextEachField, EveryEditMovesOrDeletesTheMarkAsAUserWhoSawTheWholeTextExpects)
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
    using Want = std::function<std::string(const Seen&)>;
    struct Edit {
        std::string What;
        Keys Do;
        Want Written;
        bool PopupOnly = false;
    };
    const std::string e = kEllipsisBytes;
    std::vector<Edit> edits = {
        {"typed after the mark", Then({toEnd, Type("x")}), [](const Seen& s) { return s.Text + "x"; }},
        {"pasted at the start", Then({toStart, Paste("p")}), [](const Seen& s) { return "p" + s.Text; }},
        {"an input method's … after the mark", Then({toEnd, Commit(kEllipsis)}), [&](const Seen& s) { return s.Text + e; }},
        {"an input method's commit over the mark", Then({selectMark, Commit("q")}), [](const Seen& s) { return s.Start + "q"; }},
        {"cleared", Press({{Qt::Key_A, ctrl}, {Qt::Key_Delete, none}}), [](const Seen&) { return std::string(); }},
        {"all selected and typed", Then({Press({{Qt::Key_A, ctrl}}), Type("n")}), [](const Seen&) { return std::string("n"); }},
        {"the mark selected, a letter typed", Then({selectMark, Type("z")}), [](const Seen& s) { return s.Start + "z"; }},
        {"the mark selected, … typed", Then({selectMark, Type(kEllipsis)}), [&](const Seen& s) { return s.Start + e; }},
        {"the mark selected, … pasted", Then({selectMark, Paste(kEllipsis)}), [&](const Seen& s) { return s.Start + e; }},
        {"the last shown character and the mark selected, … typed",
         Then({toEnd, Repeat(Qt::Key_Left, shift, 2), Type(kEllipsis)}), [&](const Seen& s) { return s.Shorter() + e; }},
        {"the mark first in the selection, … typed",
         Then({toEnd, Type("qq"), Repeat(Qt::Key_Left, shift, 3), Type(kEllipsis)}), [&](const Seen& s) { return s.Start + e; }},
        {"the mark inside the selection, a letter typed",
         Then({toEnd, Type("qq"), Repeat(Qt::Key_Left, shift, 4), Type("z")}), [](const Seen& s) { return s.Shorter() + "z"; }},
        {"Backspace before the mark", Then({beforeMark, Press({{Qt::Key_Backspace, none}})}),
         [](const Seen& s) { return s.Shorter() + s.Rest(); }},
        {"Delete at the mark", Then({beforeMark, Press({{Qt::Key_Delete, none}})}), [](const Seen& s) { return s.Start; }},
        {"Backspace after the mark", Then({toEnd, Press({{Qt::Key_Backspace, none}})}), [](const Seen& s) { return s.Start; }},
        {"Delete after the mark", Then({toEnd, Press({{Qt::Key_Delete, none}})}), [](const Seen& s) { return s.Text; }},
        {"Delete at the start", Then({toStart, Press({{Qt::Key_Delete, none}})}), [](const Seen& s) { return s.Text.substr(1); }},
        {"Backspace at the mark after typing after it",
         Then({toEnd, Type("x"), Press({{Qt::Key_Left, none}, {Qt::Key_Backspace, none}})}),
         [](const Seen& s) { return s.Start + "x"; }},
        {"the mark cut", Then({selectMark, Press({{Qt::Key_X, ctrl}})}), [](const Seen& s) { return s.Start; }},
        {"all cut", Press({{Qt::Key_A, ctrl}, {Qt::Key_X, ctrl}}), [](const Seen&) { return std::string(); }},
        {"the mark deleted, … typed, x typed at the end, three undone and redone",
         Then({toEnd, Press({{Qt::Key_Backspace, none}}), Type(kEllipsis), toStart, toEnd, Type("x"), undo, undo, undo,
               redo, redo, redo}),
         [&](const Seen& s) { return s.Start + e + "x"; }},
        {"dropped at the start", Then({toStart, Drop("d")}), [](const Seen& s) { return "d" + s.Text; }},
        {"… dropped after the mark", Then({toEnd, Drop(kEllipsis)}), [&](const Seen& s) { return s.Text + e; }},
        {"… dropped after the mark, the mark deleted", Then({toEnd, Drop(kEllipsis), Press({{Qt::Key_Left, none}}),
                                                             Press({{Qt::Key_Backspace, none}})}),
         [&](const Seen& s) { return s.Start + e; }},
        {"x…y pasted after the mark, the mark deleted",
         Then({toEnd, Paste("x" + kEllipsis + "y"), Repeat(Qt::Key_Left, none, 3), Press({{Qt::Key_Backspace, none}})}),
         [&](const Seen& s) { return s.Start + "x" + e + "y"; }},
        {"x LF …y pasted after the mark, the mark deleted",
         Then({toEnd, Paste("x\n" + kEllipsis + "y"), Repeat(Qt::Key_Left, none, 4), Press({{Qt::Key_Backspace, none}})}),
         [&](const Seen& s) { return s.Start + "x\n" + e + "y"; }},
        {"an input method's … over the mark selected leftwards", Then({selectMark, Commit(kEllipsis)}),
         [&](const Seen& s) { return s.Start + e; }},
        {"an input method's … over the mark selected rightwards",
         Then({beforeMark, Press({{Qt::Key_Right, shift}}), Commit(kEllipsis)}), [&](const Seen& s) { return s.Start + e; }},
        {"a pop-up's choice", [](QWidget* line) { qobject_cast<QComboBox*>(line->parentWidget())->setCurrentIndex(2); },
         [](const Seen&) { return std::string("Gloss"); }, true},
    };
    // Five steps one after another, each undone by one Undo: the mark
    // deleted, a "…" typed in its place, a letter typed at the start and one
    // at the end, everything replaced.
    const Keys steps[] = {Then({toEnd, Press({{Qt::Key_Backspace, none}})}), Type(kEllipsis), Then({toStart, Type("h")}),
                          Then({toEnd, Type("x")}), Then({Press({{Qt::Key_A, ctrl}}), Type("w")})};
    const Want states[] = {
        [](const Seen& s) { return s.Text; },
        [](const Seen& s) { return s.Start; },
        [&](const Seen& s) { return s.Start + e; },
        [&](const Seen& s) { return "h" + s.Start + e; },
        [&](const Seen& s) { return "h" + s.Start + e + "x"; },
        [](const Seen&) { return std::string("w"); },
    };
    const Keys all = Then(std::vector<Keys>(std::begin(steps), std::end(steps)));
    const Keys typedAtEnd = Then({toEnd, Type("E")});
    for (int n = 1; n <= 5; ++n) {
        edits.push_back({std::to_string(n) + " undone, then typed at the end", Then({all, Repeat(Qt::Key_Z, ctrl, n), typedAtEnd}),
                         [&, n](const Seen& s) { return states[5 - n](s) + "E"; }});
        edits.push_back({"all undone, " + std::to_string(n) + " redone, then typed at the end",
                         Then({all, Repeat(Qt::Key_Z, ctrl, 5), Repeat(Qt::Key_Z, ctrl | shift, n), typedAtEnd}),
                         [&, n](const Seen& s) { return states[n](s) + "E"; }});
    }
    const std::vector<MarkField> fields = MarkFields(*w);
    const auto field = std::find_if(fields.begin(), fields.end(),
                                    [](const MarkField& f) { return f.Widget->objectName() == GetParam(); });
    ASSERT_NE(field, fields.end()) << GetParam();
    const MarkField& f = *field;
    for (const Edit& edit : edits) {
        if (edit.PopupOnly && f.Widget != w->CmbSurface)
            continue;
        SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + edit.What);
        const Seen shown = ShowMarked(*w, f);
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

INSTANTIATE_TEST_SUITE_P(EachKind, LongTextEachField,
                         testing::Values("FldMaterial", "FldInfoNotes", "FldAcquireNotes", "CmbSurface"), ParamName);

// In a text area that was edited, the line breaks and spaces it shows
// otherwise than stored stay as stored, and a break or space the user types
// is written as typed: Enter as LF, a space as a space.
TEST_F(LongTextTest, TypedBreaksAndSpacesAreWrittenAsTypedBesideStoredOnes)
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
        {"x, Enter, y typed in the empty line after CR LF",
         Then({Press({{Qt::Key_Home, ctrl}, {Qt::Key_Down, none}}), Type("x"), Press({{Qt::Key_Return, none}}), Type("y")}),
         "a\xC2\xA0" "b\r\nx\ny\r\nc\rd"},
        {"x LF y pasted in the empty line after CR LF", Then({Press({{Qt::Key_Home, ctrl}, {Qt::Key_Down, none}}), Paste("x\ny")}),
         "a\xC2\xA0" "b\r\nx\ny\r\nc\rd"},
        {"x LF y pasted after the CR", Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Home, none}}), Paste("x\ny")}),
         "a\xC2\xA0" "b\r\n\r\nc\rx\nyd"},
        {"LF dropped after the CR", Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Home, none}}), Drop("\n")}),
         "a\xC2\xA0" "b\r\n\r\nc\r\nd"},
    };
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        SpecimenTextField Specimen::*property = area == w->FldInfoNotes ? &Specimen::Note : &Specimen::AcquireNote;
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

// A line field keeps the line breaks of its text in its one line, as a
// QLineEdit does: stored, pasted or dropped, each is written as it came, a
// copy carries it, and Return inserts none.
TEST_F(LongTextTest, ALineFieldKeepsItsLineBreaksInItsOneLine)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const auto shift = Qt::ShiftModifier;
    const std::string stored = "a\r\nb\rc";
    struct Case {
        const char* What;
        Keys Do;
        std::string Written;
        QString Copied;  // the clipboard after, if it copies
    };
    const std::vector<Case> cases = {
        {"Z typed at the end", Then({Press({{Qt::Key_End, none}}), Type("Z")}), "a\r\nb\rcZ", {}},
        {"x LF y CR LF pasted after the b", Then({Press({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Right, none},
                                                          {Qt::Key_Right, none}}), Paste("x\ny\r\n")}),
         "a\r\nbx\ny\r\n\rc", {}},
        {"LF dropped at the start", Then({Press({{Qt::Key_Home, none}}), Drop("\n")}), "\na\r\nb\rc", {}},
        {"Return, Enter typed", Press({{Qt::Key_End, none}, {Qt::Key_Return, none}, {Qt::Key_Enter, Qt::KeypadModifier}}), "a\r\nb\rc", {}},
        {"the CR LF deleted", Press({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_Delete, none}}), "ab\rc", {}},
        {"all copied", Press({{Qt::Key_Home, none}, {Qt::Key_End, shift}, {Qt::Key_C, ctrl}}), stored,
         QString::fromStdString(stored)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // An unchanged field writes nothing: the stored text stands.
        w->Collection().spec[0]->Material = stored;
        w->ShowInField(w->FldMaterial, stored);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->FldMaterial->setFocus();
        c.Do(w->FldMaterial);
        EXPECT_EQ(w->FldMaterial->document()->blockCount(), 1);
        if (!c.Copied.isNull()) {
            EXPECT_EQ(QGuiApplication::clipboard()->text(), c.Copied);
        }
        Leave(*w);
        const std::string& got = w->Collection().spec[0]->Material;
        EXPECT_EQ(QByteArray::fromStdString(got).toHex(' '), QByteArray::fromStdString(c.Written).toHex(' '));
    }
}

// With another long field's selection standing, in the same window and in
// another one, a copy or cut gives what the copying field stands for.
TEST_P(LongTextEachCopier, ACopyOrCutComesFromTheFieldThatCopiedWhateverIsSelectedElsewhere)
{
    WinCollection* first = EditWindow(QStringLiteral("first"));
    WinCollection* second = EditWindow(QStringLiteral("second"));
    const std::size_t area = first->LongTexts().ShownLimits().AreaChars;
    const std::string note = RepeatedToLength("Note \xC3\xA9 ", area + area / 5);
    const std::string measNote = RepeatedToLength("Meas ", area + 10);
    const std::string id = RepeatedToLength("Tile ", 20000);
    const std::string otherId = RepeatedToLength("Other ", 30000);
    const std::string material = RepeatedToLength("Paper ", 10000);
    for (WinCollection* w : {first, second}) {
        Specimen& s = *w->Collection().spec[0];
        s.Note = note;
        s.AcquireNote = measNote;
        s.Id1 = w == first ? id : otherId;
        s.Material = material;
        s.Surface = RepeatedToLength("Gloss ", 10000);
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
        SpecimenTextField Specimen::*Property;
    };
    const From froms[] = {{first, first->FldAcquireNotes, &Specimen::AcquireNote},
                          {first, first->FldIdentifier1, &Specimen::Id1},
                          {second, second->FldIdentifier1, &Specimen::Id1},
                          {second, second->FldInfoNotes, &Specimen::Note},
                          {second, second->CmbSurface, &Specimen::Surface}};
    const From& from = froms[GetParam()];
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

INSTANTIATE_TEST_SUITE_P(EachField, LongTextEachCopier, testing::Range(0, 5), CopierName);

// A drag from one inspector field let go on another, which did not have
// the focus: both are written, long texts and short ones, as a move.
TEST_F(LongTextTest, ADropOnAnotherFieldIsWrittenOnBothSides)
{
    WinCollection* w = EditWindow();
    const std::string note = "Short note";
    const std::size_t area = w->LongTexts().ShownLimits().AreaChars;
    const std::string longNote = RepeatedToLength("A line of the note.\n", area + 40);
    struct Case {
        const char* What;
        QWidget* From;
        SpecimenTextField Specimen::*FromProperty;
        std::string Text;
        QWidget* To;
        SpecimenTextField Specimen::*ToProperty;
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
        {"a short note onto Surface", w->FldInfoNotes, &Specimen::Note, note, w->CmbSurface, &Specimen::Surface, 4},
        {"a long note's end onto Backing", w->FldInfoNotes, &Specimen::Note, longNote, w->CmbBacking,
         &Specimen::Backing, 2},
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
        DropAt(Typed(c.To), carried, Qt::MoveAction);
        from->textCursor().removeSelectedText();
        QApplication::processEvents();
        Leave(*w);
        // ASCII texts: a unit is a byte.
        const std::string start(ShownPart(c.Text, area));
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
TEST_F(LongTextTest, AReadOnlyNoteCopiesItsSelection)
{
    WinCollection* w = EditWindow();
    w->BtnEdit_Action();  // off again
    ASSERT_FALSE(w->ToolEditValue);
    const std::string longNote = RepeatedToLength("Note line.\n", w->LongTexts().ShownLimits().AreaChars + 30);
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

// A paste that takes a line field past what it shows whole is shown as a
// long text in the same step: one Undo takes it back, one Redo brings it.
TEST_F(LongTextTest, ALongPasteIntoALongLineFieldIsOneStepOfUndo)
{
    WinCollection* w = EditWindow();
    // The long text shown after the paste begins as the one shown before it:
    // the field looks the same and stands for another text.
    const std::string material = RepeatedToLength("paper ", 40000);
    const std::string pasted = RepeatedToLength("Pasted ", 6000);
    const LongTextFields::Limits& limits = w->LongTexts().ShownLimits();
    const Seen shown = ShowMarked(*w, {w->FldMaterial, &Specimen::Material, material, limits.LineChars});
    const QString before = w->FldMaterial->text();
    w->FldMaterial->setFocus();
    QTest::keyClick(w->FldMaterial, Qt::Key_End);
    QTest::keyClick(w->FldMaterial, Qt::Key_Backspace);  // the mark: the field holds what it shows
    const QString typed = w->FldMaterial->text();
    Paste(QString::fromStdString(pasted + material))(w->FldMaterial);
    EXPECT_TRUE(w->FldMaterial->text().endsWith(LongTextFields::MarkOf(w->FldMaterial)));
    EXPECT_LT(w->FldMaterial->text().size(), limits.LineUnits);
    QTest::keyClick(w->FldMaterial, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->FldMaterial->text(), typed);
    QTest::keyClick(w->FldMaterial, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(w->FldMaterial->text(), before);
    Leave(*w);
    EXPECT_TRUE(w->Collection().spec[0]->Material == material) << w->Collection().spec[0]->Material.size();
    w->FldMaterial->setFocus();
    QTest::keyClick(w->FldMaterial, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(w->FldMaterial, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    Leave(*w);
    EXPECT_TRUE(w->Collection().spec[0]->Material == shown.Start + pasted + material) << w->Collection().spec[0]->Material.size();
}

// The start of `text` within `units` UTF-16 units, whole characters.
QString FirstUnitsOf(const std::string& text, qsizetype units)
{
    QString start = QString::fromStdString(text).left(units);
    if (!start.isEmpty() && start.back().isHighSurrogate())
        start.chop(1);
    return start;
}

// Another program's text that would take a field past what it shows whole
// is cut to what takes it there before it goes in (a text area takes at
// most as much again as it shows of a text): the field holds what it shows,
// no mark, one step of undo, and the text written is the one shown.
TEST_F(LongTextTest, AnotherProgramsLongPasteIsCutToWhatTheFieldShowsWhole)
{
    static const LongTextFields::Limits limits{3000, 6000, 1500, 4000};
    auto s = std::make_shared<Specimen>();
    s->Type = SpectrumType::Reflective;
    s->Note = "Before";
    s->AcquireNote = std::string(2000, 'n');
    s->Material = "Before";
    s->Surface = "Before";
    WinCollection* w = EditWindowShowing(QStringLiteral("long paste"), std::move(s), &limits);
    // Two- and four-byte characters on both sides of each cut.
    const std::string lines = RepeatedToLength("Line \xc3\xa9 \xf0\x9d\x84\x9e of another program.\n", 9000);
    const std::string words = RepeatedToLength("Words \xc3\xa9 \xf0\x9d\x84\x9e of another program. ", 9000);
    const struct {
        QWidget* Field;
        SpecimenTextField Specimen::*Property;
        const std::string& Pasted;
        qsizetype Room;  // the units the paste may take
    } fields[] = {
        {w->FldInfoNotes, &Specimen::Note, lines, 3000},            // as much as it shows of a text
        {w->FldAcquireNotes, &Specimen::AcquireNote, lines, 2000},  // to what it lays out whole
        {w->FldMaterial, &Specimen::Material, words, 6000 - 6},     // to what a line shows whole
        {w->CmbSurface, &Specimen::Surface, words, 6000 - 6},
    };
    for (const auto& f : fields) {
        SCOPED_TRACE(f.Field->objectName().toStdString());
        const std::string& pasted = f.Pasted;
        const QString before = FocusWatcher::Text(f.Field);
        const QString want = before + FirstUnitsOf(pasted, f.Room);
        ASSERT_LT(want.size(), before.size() + static_cast<qsizetype>(QString::fromStdString(pasted).size()));
        QWidget* typed = Typed(f.Field);
        OfferAsAnotherProgram(rec);
        rec.Clipboard = pasted;
        typed->setFocus();
        QTest::keyClick(typed, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(typed, Qt::Key_V, Qt::ControlModifier);
        rec.Clipboard.clear();
        rec.OfferIsForeign = false;
        EXPECT_TRUE(rec.MessageTexts().empty());
        EXPECT_EQ(FocusWatcher::Text(f.Field), want);
        EXPECT_FALSE(FocusWatcher::Text(f.Field).contains(LongTextFields::MarkOf(f.Field)));
        QTest::keyClick(typed, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(FocusWatcher::Text(f.Field), before) << "after one undo";
        QTest::keyClick(typed, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        EXPECT_EQ(FocusWatcher::Text(f.Field), want) << "after redo";
        Leave(*w);
        const std::string& written = (*w->Collection().spec[0]).*f.Property;
        EXPECT_TRUE(written == want.toStdString()) << written.size() << " bytes written; ends " << Ends(written);
    }
}

// Beside a "…" the user pasted after the mark, in each kind of field: the mark
// alone copies what it stands for, a copy of all holds the rest where the
// mark stands, and the text is written so.
TEST_F(LongTextTest, ACopyOfTheMarkBesideAPastedEllipsisCarriesTheRest)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    const QString pasted = "x\n" + kEllipsis + "y";
    const std::string pastedBytes = pasted.toStdString();
    for (const MarkField& f : MarkFields(*w)) {
        if (!qobject_cast<QAbstractScrollArea*>(Typed(f.Widget)))
            continue;
        SCOPED_TRACE(f.Widget->objectName().toStdString());
        const Seen shown = ShowMarked(*w, f);
        f.Widget->setFocus();
        Then({Press({{Qt::Key_End, ctrl}}), Paste(pasted), Repeat(Qt::Key_Left, none, 4),
              Press({{Qt::Key_Left, Qt::ShiftModifier}, {Qt::Key_C, ctrl}})})(f.Widget);
        std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_TRUE(copied == shown.Rest()) << copied.size() << " bytes copied, " << shown.Rest().size() << " meant";
        QTest::keyClick(f.Widget, Qt::Key_A, ctrl);
        QTest::keyClick(f.Widget, Qt::Key_C, ctrl);
        copied = QGuiApplication::clipboard()->text().toStdString();
        const std::string all = AsQtCopies(shown.Start) + shown.Rest() + pastedBytes;
        EXPECT_TRUE(copied == all) << copied.size() << " bytes copied; ends " << Ends(copied);
        Leave(*w);
        const std::string& got = (*w->Collection().spec[0]).*f.Property;
        EXPECT_TRUE(got == shown.Text + pastedBytes) << got.size() << " bytes written; ends " << Ends(got);
    }
}

// Ctrl+K and Ctrl+U in a long line field cut what they delete: the
// clipboard holds the text the mark stands for with the rest.
TEST_F(LongTextTest, CtrlKAndCtrlUInALongLineFieldCopyTheRestTheyDelete)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    struct Case {
        const char* What;
        Keys Do;
        std::function<std::string(const Seen&)> Copied, Written;
    };
    std::vector<Case> cases;
    // Ctrl+K where the platform's keys delete to the end of the line with it
    // (X11's; not the offscreen platform's), and Ctrl+U there only, as a
    // QLineEdit takes them.
    const QList<QKeySequence> k = QKeySequence::keyBindings(QKeySequence::DeleteEndOfLine);
    if (!k.isEmpty()) {
        cases.push_back({"Ctrl+U inside", Press({{Qt::Key_Home, none}, {Qt::Key_Right, none}, {Qt::Key_U, ctrl}}),
                         [](const Seen& s) { return s.Text; }, [](const Seen&) { return std::string(); }});
        const Keys toEndOfLine = [key = k.first()[0]](QWidget* f) { QTest::keyClick(f, key.key(), key.keyboardModifiers()); };
        cases.push_back({"Home, Ctrl+K", Then({Press({{Qt::Key_Home, none}}), toEndOfLine}), [](const Seen& s) { return s.Text; },
                         [](const Seen&) { return std::string(); }});
        cases.push_back({"Ctrl+K two before the mark", Then({Press({{Qt::Key_End, none}, {Qt::Key_Left, none}, {Qt::Key_Left, none}}), toEndOfLine}),
                         [](const Seen& s) { return s.Text.substr(s.Start.size() - 1); }, [](const Seen& s) { return s.Shorter(); }});
    }
    for (const MarkField& f : MarkFields(*w)) {
        if (!qobject_cast<LineTextField*>(Typed(f.Widget)))
            continue;
        for (const Case& c : cases) {
            SCOPED_TRACE(f.Widget->objectName().toStdString() + ": " + c.What);
            const Seen shown = ShowMarked(*w, f);
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            QWidget* typed = Typed(f.Widget);
            typed->setFocus();
            c.Do(typed);
            const std::string copied = QGuiApplication::clipboard()->text().toStdString();
            const std::string want = c.Copied(shown);
            EXPECT_TRUE(copied == want) << copied.size() << " bytes copied, " << want.size() << " meant";
            Leave(*w);
            const std::string& got = (*w->Collection().spec[0]).*f.Property;
            EXPECT_TRUE(got == c.Written(shown)) << got.size() << " bytes written";
        }
    }
}

// A word dragged from the note onto Meas. Note, and from Material onto
// Model, then undone or redone in either: what the field shows after the
// undo is what is written.
TEST_F(LongTextTest, AnUndoOrRedoAfterADropIsWrittenInTheSourceAndTheTarget)
{
    WinCollection* w = EditWindow();
    const auto ctrl = Qt::ControlModifier;
    const Keys undo = Press({{Qt::Key_Z, ctrl}});
    const Keys redo = Press({{Qt::Key_Z, ctrl | Qt::ShiftModifier}});
    struct Case {
        const char* What;
        bool InTarget;
        Keys Do;
        std::string Source, Target;
    };
    const std::vector<Case> cases = {
        {"undone in the source", false, undo, "second note", "tosecond"},
        {"undone and redone in the source", false, Then({undo, redo}), " note", "tosecond"},
        {"undone in the target", true, undo, " note", "to"},
        {"undone and redone in the target", true, Then({undo, redo}), " note", "tosecond"},
    };
    struct Pair {
        QWidget *From, *To;
        SpecimenTextField Specimen::*FromText;
        SpecimenTextField Specimen::*ToText;
    };
    const Pair pairs[] = {{w->FldInfoNotes, w->FldAcquireNotes, &Specimen::Note, &Specimen::AcquireNote},
                          {w->FldMaterial, w->FldModel, &Specimen::Material, &Specimen::Model},
                          {w->FldMaterial, w->CmbSurface, &Specimen::Material, &Specimen::Surface},
                          {w->CmbBacking, w->FldModel, &Specimen::Backing, &Specimen::Model}};
    for (const Pair& p : pairs)
        for (const Case& c : cases) {
            SCOPED_TRACE(p.From->objectName().toStdString() + ": " + c.What);
            Specimen& s = *w->Collection().spec[0];
            s.*p.FromText = "second note";
            s.*p.ToText = "to";
            w->SelectSpecimen();
            p.From->setFocus();
            Press({{Qt::Key_Home, ctrl}, {Qt::Key_Home, Qt::NoModifier}})(p.From);
            Repeat(Qt::Key_Right, Qt::ShiftModifier, 6)(p.From);
            Press({{Qt::Key_End, ctrl}, {Qt::Key_End, Qt::NoModifier}})(p.To);  // not focused: where the drop lands
            DropAt(Typed(p.To), QStringLiteral("second"), Qt::MoveAction);
            // The move's end in the source.
            EndMove(Typed(p.From));
            QApplication::processEvents();
            ASSERT_EQ(s.*p.FromText, " note");
            ASSERT_EQ(s.*p.ToText, "tosecond");
            QWidget* undone = c.InTarget ? p.To : p.From;
            undone->setFocus();
            c.Do(undone);
            Leave(*w);
            EXPECT_EQ(s.*p.FromText, c.Source);
            EXPECT_EQ(s.*p.ToText, c.Target);
        }
}

// A word dragged between Identifier 1 and Identifier 2 either way, the
// source focused: both are written, though a written Identifier 1 shows the
// record anew.
TEST_F(LongTextTest, ADropToOrFromIdentifier1IsWrittenOnBothSides)
{
    WinCollection* w = EditWindow();
    const std::pair<LineTextField*, LineTextField*> moves[] = {{w->FldIdentifier1, w->FldIdentifier2},
                                                               {w->FldIdentifier2, w->FldIdentifier1}};
    Specimen& s = *w->Collection().spec[0];
    for (const auto& [from, to] : moves) {
        SCOPED_TRACE(from->objectName().toStdString());
        SpecimenTextField& source = from == w->FldIdentifier1 ? s.Id1 : s.Id2;
        SpecimenTextField& target = from == w->FldIdentifier1 ? s.Id2 : s.Id1;
        source = "second note";
        target = "to";
        w->SelectSpecimen();
        from->setFocus();
        Press({{Qt::Key_Home, Qt::NoModifier}})(from);
        Repeat(Qt::Key_Right, Qt::ShiftModifier, 6)(from);
        Press({{Qt::Key_End, Qt::NoModifier}})(to);  // not focused: where the drop lands
        DropAt(to, QStringLiteral("second"), Qt::MoveAction);
        EndMove(from);
        QApplication::processEvents();
        EXPECT_EQ(source, " note");
        EXPECT_EQ(target, "tosecond");
        EXPECT_EQ(from->text(), " note");
        EXPECT_EQ(to->text(), "tosecond");
        Leave(*w);
    }
}

// Qt's captions of a line field's context menu in another language.
class OtherLanguage : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        // A line field's menu and a text area's.
        if (qstrcmp(context, "QLineEdit") != 0 && qstrcmp(context, "QWidgetTextControl") != 0)
            return {};
        if (qstrcmp(source, "&Copy") == 0)
            return QStringLiteral("&Kopieren");
        if (qstrcmp(source, "Cu&t") == 0)
            return QStringLiteral("&Ausschneiden");
        return {};
    }
    bool isEmpty() const override { return false; }
};

// Opens the field's context menu and chooses the item of that caption,
// closing the menu first as a click on an item does, which gives the field's
// window back its activation and the field its focus; the menu is closed
// whether or not it has one.
void ChooseFromContextMenu(QWidget* field, const QString& caption)
{
    QTimer::singleShot(0, [field, caption] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text().section(u'\t', 0, 0) == caption)
                chosen = action;
        menu->close();
        // Not so here by itself.
        field->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(field->window()));
        if (chosen)
            chosen->trigger();
    });
    const QPoint at = field->rect().center();
    QContextMenuEvent open(QContextMenuEvent::Keyboard, at, field->mapToGlobal(at));
    QApplication::sendEvent(field, &open);
    // A text area's menu pops up without waiting for a choice.
    QApplication::processEvents();
}

// A line field's context menu in another language: Copy and Cut of the mark
// carry the text it stands for, and Cut takes the mark away.
TEST_F(LongTextTest, ALineFieldsContextMenuInAnotherLanguageCopiesTheRest)
{
    WinCollection* w = EditWindow();
    OtherLanguage other;
    QCoreApplication::installTranslator(&other);
    struct Case {
        const char* Caption;
        std::function<std::string(const Seen&)> Shown;
    };
    const Case cases[] = {{"&Kopieren", [](const Seen& s) { return s.Start + kObjectBytes; }},
                          {"&Ausschneiden", [](const Seen& s) { return s.Start; }}};
    const MarkField f = MarkFields(*w).front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Caption);
        const Seen shown = ShowMarked(*w, f);
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        w->FldMaterial->setFocus();
        Press({{Qt::Key_End, Qt::NoModifier}, {Qt::Key_Left, Qt::ShiftModifier}})(w->FldMaterial);
        ChooseFromContextMenu(w->FldMaterial, QString::fromUtf8(c.Caption));
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_TRUE(copied == shown.Rest()) << copied.size() << " bytes copied, " << shown.Rest().size() << " meant";
        EXPECT_TRUE(w->FldMaterial->text().toStdString() == c.Shown(shown)) << w->FldMaterial->text().size() << " shown";
        Leave(*w);
    }
    QCoreApplication::removeTranslator(&other);
}

// Undo and Redo from Identifier 1's context menu, whose opening writes it
// and shows the specimen anew, and Ctrl+Z after a drop onto it from Note,
// which writes both: each gives back what the field held, as in Model, whose
// writing shows nothing anew. A cut of 40,000 characters comes back.
TEST_F(LongTextTest, Identifier1sEditsAreUndoneFromItsMenuAndAfterADropAsAnyFields)
{
    WinCollection* w = EditWindow(QStringLiteral("undo"), true);
    Specimen& s = *w->Collection().spec[0];
    const QString undo = QCoreApplication::translate("QWidgetTextControl", "&Undo");
    const QString redo = QCoreApplication::translate("QWidgetTextControl", "&Redo");
    const QString cut = QCoreApplication::translate("QWidgetTextControl", "Cu&t");
    const std::string longText = RepeatedToLength("identifier ", 40000);
    struct Line {
        LineTextField* Field;
        SpecimenTextField Specimen::*Property;
    };
    for (const Line& f : {Line{w->FldIdentifier1, &Specimen::Id1}, Line{w->FldModel, &Specimen::Model}}) {
        SCOPED_TRACE(f.Field->objectName().toStdString());
        s.*f.Property = "A1";
        w->SelectSpecimen();
        f.Field->setFocus();
        QTest::keyClick(f.Field, Qt::Key_End);
        QTest::keyClicks(f.Field, QStringLiteral("Q1"));
        ChooseFromContextMenu(f.Field, undo);
        EXPECT_EQ(f.Field->text(), QStringLiteral("A1"));
        Leave(*w);
        EXPECT_EQ(s.*f.Property, "A1");
        f.Field->setFocus();
        ChooseFromContextMenu(f.Field, redo);
        EXPECT_EQ(f.Field->text(), QStringLiteral("A1Q1"));
        Leave(*w);
        EXPECT_EQ(s.*f.Property, "A1Q1");

        s.*f.Property = longText;
        w->SelectSpecimen();
        f.Field->setFocus();
        QTest::keyClick(f.Field, Qt::Key_A, Qt::ControlModifier);
        ChooseFromContextMenu(f.Field, cut);
        EXPECT_TRUE(f.Field->text().isEmpty());
        ChooseFromContextMenu(f.Field, undo);
        Leave(*w);
        EXPECT_TRUE(s.*f.Property == longText) << (s.*f.Property).size() << " bytes";
    }

    for (LineTextField* to : {w->FldIdentifier1, w->FldModel}) {
        SCOPED_TRACE(to->objectName().toStdString());
        SpecimenTextField& target = to == w->FldIdentifier1 ? s.Id1 : s.Model;
        target = "A2";
        s.Note = "second note";
        w->SelectSpecimen();
        w->FldInfoNotes->setFocus();
        QTest::keyClick(w->FldInfoNotes, Qt::Key_Home, Qt::ControlModifier);
        Repeat(Qt::Key_Right, Qt::ShiftModifier, 6)(w->FldInfoNotes);
        QTest::keyClick(to, Qt::Key_End);  // not focused: where the drop lands
        DropAt(to, QStringLiteral("second"), Qt::MoveAction);
        EndMove(w->FldInfoNotes);
        QApplication::processEvents();
        ASSERT_EQ(target, "A2second");
        ASSERT_EQ(s.Note, " note");
        QTest::keyClick(w->FldInfoNotes, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(w->FldInfoNotes->toPlainText(), QStringLiteral("second note"));
        to->setFocus();
        QTest::keyClick(to, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(to->text(), QStringLiteral("A2"));
        Leave(*w);
        EXPECT_EQ(target, "A2");
        EXPECT_EQ(s.Note, "second note");
    }
}

// Edit > Cut, Copy and Paste in each kind of field, editable and read-only,
// act on its own text as its keys do; with nothing selected Copy copies the
// window's selected rows.
TEST_F(LongTextTest, EditCutCopyAndPasteActInTheFocusedFieldAsItsKeysDo)
{
    WinCollection* w = EditWindow();
    MenuBar1& bar = MenuBar1::Instance();
    const auto choose = [&](const char* item) {
        bar.UpdateMenus(w);
        const bool enabled = bar.Model().FindItem(item)->Enabled;
        if (enabled)
            bar.Dispatch(QString::fromLatin1(item), w);
        return enabled;
    };
    for (const bool editable : {true, false}) {
        if (w->ToolEditValue != editable)
            w->BtnEdit_Action();
        for (const MarkField& f : MarkFields(*w)) {
            if (!editable && qobject_cast<QComboBox*>(f.Widget))
                continue;  // disabled outside edit mode
            SCOPED_TRACE(f.Widget->objectName().toStdString() + (editable ? ", editable" : ", read-only"));
            Specimen& s = *w->Collection().spec[0];
            const Seen shown = ShowMarked(*w, f);
            QWidget* typed = Typed(f.Widget);
            typed->setFocus();
            QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            // A text area's shown start as Qt copies it, the rest as stored.
            const bool area = qobject_cast<QAbstractScrollArea*>(f.Widget) != nullptr;
            const std::string copy = area ? AsQtCopies(shown.Start) + shown.Rest() : shown.Text;
            EXPECT_TRUE(choose("EditCopy"));
            EXPECT_TRUE(QGuiApplication::clipboard()->text().toStdString() == copy)
                << QGuiApplication::clipboard()->text().size() << " units copied";

            QGuiApplication::clipboard()->setText(QStringLiteral("before"));
            EXPECT_EQ(choose("EditCut"), editable);
            Leave(*w);
            EXPECT_TRUE(s.*f.Property == (editable ? std::string() : shown.Text)) << (s.*f.Property).size() << " bytes left";
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString() == copy, editable);

            ShowMarked(*w, f);
            typed->setFocus();
            QTest::keyClick(typed, Qt::Key_A, Qt::ControlModifier);
            QGuiApplication::clipboard()->setText(QStringLiteral("p"));
            EXPECT_EQ(choose("EditPaste"), editable);
            Leave(*w);
            EXPECT_TRUE(s.*f.Property == (editable ? std::string("p") : shown.Text)) << (s.*f.Property).size() << " bytes";

            // Nothing selected: the window's copy of its rows.
            ShowMarked(*w, f);
            typed->setFocus();
            QTest::keyClick(typed, Qt::Key_Home, Qt::ControlModifier);
            rec.Clipboard.clear();
            EXPECT_TRUE(choose("EditCopy"));
            EXPECT_EQ(QString::fromStdString(rec.Clipboard), w->ProcessCopyString());
            EXPECT_FALSE(rec.Clipboard.empty());
            Leave(*w);
        }
    }
}

// Typing, moves and deletions between undo steps in a long line field, each
// then undone once: the field shows what a plain QLineEdit given the same
// text and keys shows.
TEST_F(LongTextTest, ALongLineFieldsUndoStepsAreThoseOfAPlainLineField)
{
    WinCollection* w = EditWindow();
    const auto none = Qt::NoModifier;
    struct Case {
        const char* What;
        Keys Do;
    };
    const std::vector<Case> cases = {
        {"typed, Home, End, typed", Then({Press({{Qt::Key_End, none}}), Type("a"), Type("b"), Press({{Qt::Key_Home, none}, {Qt::Key_End, none}}), Type("c")})},
        {"typed, Left, Right, typed", Then({Press({{Qt::Key_End, none}}), Type("a"), Press({{Qt::Key_Left, none}, {Qt::Key_Right, none}}), Type("b")})},
        {"typed at the start, End, typed", Then({Press({{Qt::Key_Home, none}}), Type("a"), Press({{Qt::Key_End, none}}), Type("b")})},
        {"typed three", Then({Press({{Qt::Key_End, none}}), Type("a"), Type("b"), Type("c")})},
        {"Backspace twice, Home, End, Backspace", Press({{Qt::Key_End, none}, {Qt::Key_Backspace, none}, {Qt::Key_Backspace, none},
                                                        {Qt::Key_Home, none}, {Qt::Key_End, none}, {Qt::Key_Backspace, none}})},
    };
    QLineEdit plain;
    const MarkField f = MarkFields(*w).front();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ShowMarked(*w, f);
        plain.setText(w->FldMaterial->text());
        plain.setCursorPosition(0);
        w->FldMaterial->setFocus();
        for (QWidget* line : {static_cast<QWidget*>(w->FldMaterial), static_cast<QWidget*>(&plain)}) {
            c.Do(line);
            QTest::keyClick(line, Qt::Key_Z, Qt::ControlModifier);
        }
        EXPECT_EQ(w->FldMaterial->text().right(8), plain.text().right(8));
        EXPECT_EQ(w->FldMaterial->text().size(), plain.text().size());
        Leave(*w);
    }
}

#ifdef __GLIBC__
namespace {

// What the heap holds now, in bytes: small blocks and mapped ones.
std::size_t HeapHeld()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

} // namespace

// 400 keys typed into a line field holding 32,000 characters, at the real
// limits, keep about what they keep in a plain QLineEdit: the field's undo
// holds the edits, not the line again for each.
TEST_F(LongTextTest, KeysTypedIntoALongLineFieldKeepAboutWhatAPlainLineFieldKeeps)
{
    WinCollection* w = EditWindow(QStringLiteral("long"), true);
    const std::string text(32000, 'i');
    const auto kept = [](QWidget* line) {
        line->setFocus();
        QTest::keyClick(line, Qt::Key_End);
        QApplication::processEvents();
        const std::size_t before = HeapHeld();
        for (int i = 0; i < 400; ++i)
            QTest::keyClick(line, Qt::Key_A);
        const std::size_t after = HeapHeld();
        return after > before ? after - before : 0;
    };
    // A line field, and an editable pop-up's line.
    const std::pair<QWidget*, SpecimenTextField Specimen::*> fields[] = {{w->FldIdentifier1, &Specimen::Id1},
                                                                   {w->CmbSurface, &Specimen::Surface}};
    for (const auto& [field, property] : fields) {
        SCOPED_TRACE(field->objectName().toStdString());
        (*w->Collection().spec[0]).*property = text;
        w->ShowInField(field, text);
        QLineEdit plain;
        plain.setText(QString::fromStdString(text));
        const std::size_t ours = kept(field);
        const std::size_t qts = kept(&plain);
        EXPECT_LT(ours, qts + (std::size_t{1} << 20)) << ours << " bytes kept, " << qts << " by a plain QLineEdit";
        Leave(*w);
        EXPECT_EQ(((*w->Collection().spec[0]).*property).size(), text.size() + 400);
    }
}
#endif

// An item chosen in an editable pop-up over a long text, from its list or by
// the pop-up's own keys, with two specimens selected: one edit of the line,
// which Undo takes back with the mark and Redo brings again, and which the
// focus moving on writes into both.
TEST_F(LongTextTest, AnItemChosenInAPopUpIsOneEditOfItsLineWrittenIntoEachSelectedSpecimen)
{
    WinCollection* w = EditWindow();
    auto second = std::make_shared<Specimen>();
    second->Type = SpectrumType::Reflective;
    w->AddSpecimen(second);
    Select(*w, {0, 1});
    const auto none = Qt::NoModifier;
    const auto ctrl = Qt::ControlModifier;
    using Presses = std::vector<std::pair<Qt::Key, Qt::KeyboardModifiers>>;
    using Choice = std::function<void(LineTextPopup*)>;
    const auto byKeys = [](Presses presses) -> Choice {
        return [presses](LineTextPopup* box) {
            for (const auto& [key, modifiers] : presses)
                QTest::keyClick(box, key, modifiers);
        };
    };
    // Keys to the open list, then Return on its highlighted item. Offscreen
    // the closed list leaves no window active: the collection is made so again.
    const auto inList = [w](Choice open, Presses presses) -> Choice {
        return [w, open, presses](LineTextPopup* box) {
            open(box);
            ASSERT_TRUE(box->view()->isVisible());
            for (const auto& [key, modifiers] : presses)
                QTest::keyClick(box->view(), key, modifiers);
            QTest::keyClick(box->view(), Qt::Key_Return);
            EXPECT_FALSE(box->view()->isVisible());
            w->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(w));
            box->setFocus();
        };
    };
    const Choice arrow = [](LineTextPopup* box) {
        QStyleOptionComboBox option;
        option.initFrom(box);
        option.editable = true;
        const QPoint at = box->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, box).center();
        QTest::mousePress(box, Qt::LeftButton, Qt::NoModifier, at);
        QTest::mouseRelease(box, Qt::LeftButton, Qt::NoModifier, at);
    };
    struct Case {
        const char* What;
        Choice Choose;
        int Item;  // from the first item current
    };
    const std::vector<Case> cases = {
        {"Down", byKeys({{Qt::Key_Down, none}}), 1},
        {"Page Down", byKeys({{Qt::Key_PageDown, none}}), 1},
        {"the wheel",
         [](LineTextPopup* box) {
             const QPointF at = box->rect().center();
             QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(box, &wheel);
         },
         1},
        {"F4, Down, Return", inList(byKeys({{Qt::Key_F4, none}}), {{Qt::Key_Down, none}}), 1},
        {"Alt+Down, Return on the current item", inList(byKeys({{Qt::Key_Down, Qt::AltModifier}}), {}), 0},
        {"the arrow clicked, Down, Return", inList(arrow, {{Qt::Key_Down, none}}), 1},
    };
    const LongTextFields::Limits& limits = w->LongTexts().ShownLimits();
    const std::string text = "a" + kEllipsisBytes + "b" + std::string(static_cast<std::size_t>(limits.LineUnits) + 7233, 's') + "REST";
    const std::pair<LineTextPopup*, SpecimenTextField Specimen::*> popups[] = {{w->CmbSurface, &Specimen::Surface},
                                                                         {w->CmbBacking, &Specimen::Backing}};
    for (const auto& [box, property] : popups)
        for (const Case& c : cases) {
            SCOPED_TRACE(box->objectName().toStdString() + ": " + c.What);
            Specimen& first = *w->Collection().spec[0];
            Specimen& other = *w->Collection().spec[1];
            const QString item = box->itemText(c.Item);
            const auto chosen = [&, box = box, property = property] {
                other.*property = "other";
                {
                    const QSignalBlocker quiet(box);
                    box->setCurrentIndex(0);
                }
                ShowMarked(*w, {box, property, text, limits.LineChars});
                const QString before = FocusWatcher::Text(box);
                box->setFocus();
                c.Choose(box);
                EXPECT_EQ(FocusWatcher::Text(box), item);
                EXPECT_EQ(box->currentText(), item);
                return before;
            };

            // Taken back and brought again, then written into both.
            const QString before = chosen();
            QTest::keyClick(box, Qt::Key_Z, ctrl);
            EXPECT_EQ(FocusWatcher::Text(box), before);
            QTest::keyClick(box, Qt::Key_Z, ctrl | Qt::ShiftModifier);
            EXPECT_EQ(FocusWatcher::Text(box), item);
            Leave(*w);
            EXPECT_EQ(first.*property, item.toStdString());
            EXPECT_EQ(other.*property, item.toStdString());

            // Taken back, the mark stands for the rest again.
            chosen();
            QTest::keyClick(box, Qt::Key_Z, ctrl);
            Leave(*w);
            EXPECT_TRUE(first.*property == text) << (first.*property).size() << " bytes";
        }
}

// Entered with Tab or Shift+Tab, a line field and a pop-up select their whole
// text, the mark among it, as a QLineEdit does: a letter typed replaces it.
TEST_F(LongTextTest, TabIntoALineFieldOrAPopUpSelectsItsWholeText)
{
    WinCollection* w = EditWindow();
    const LongTextFields::Limits& limits = w->LongTexts().ShownLimits();
    const std::string text = "a" + kEllipsisBytes + "b" + std::string(static_cast<std::size_t>(limits.LineUnits) + 7233, 't');
    struct Case {
        QWidget* From;
        Qt::KeyboardModifiers Modifiers;
        QWidget* To;
        SpecimenTextField Specimen::*Property;
    };
    const Case cases[] = {{w->FldIdentifier1, Qt::NoModifier, w->FldIdentifier2, &Specimen::Id2},
                          {w->FldCreated, Qt::NoModifier, w->CmbSurface, &Specimen::Surface},
                          {w->CmbBacking, Qt::ShiftModifier, w->FldNMeasure, nullptr},
                          {w->FldAcquireNotes, Qt::ShiftModifier, w->CmbBacking, &Specimen::Backing}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.To->objectName().toStdString());
        if (c.Property) {
            (*w->Collection().spec[0]).*c.Property = text;
            w->ShowInField(c.To, text);
        }
        c.From->setFocus();
        QTest::keyClick(c.From, Qt::Key_Tab, c.Modifiers);
        ASSERT_TRUE(c.To->hasFocus());
        QTest::keyClick(c.To, Qt::Key_9);
        EXPECT_EQ(FocusWatcher::Text(c.To), "9");
        Leave(*w);
        if (c.Property) {
            EXPECT_EQ((*w->Collection().spec[0]).*c.Property, "9");
        } else {
            EXPECT_EQ(w->Collection().spec[0]->NMeasurements, 9);
        }
    }
}

// What reaches an editable pop-up as the focused control, an input method's
// commit and the menu key, goes to its line, as an editable box hands it on.
TEST_F(LongTextTest, AnInputMethodAndTheMenuKeyReachAPopUpsLine)
{
    WinCollection* w = EditWindow();
    const MarkField f = MarkFields(*w).back();
    ASSERT_EQ(f.Widget, w->CmbSurface);
    const Seen shown = ShowMarked(*w, f);
    w->CmbSurface->setFocus();
    ASSERT_EQ(QGuiApplication::focusObject(), w->CmbSurface);
    QTest::keyClick(w->CmbSurface, Qt::Key_End);
    EXPECT_TRUE(w->CmbSurface->inputMethodQuery(Qt::ImEnabled).toBool());
    EXPECT_TRUE(w->CmbSurface->rect().intersects(w->CmbSurface->inputMethodQuery(Qt::ImCursorRectangle).toRect()));
    QInputMethodEvent commit;
    commit.setCommitString(kEllipsis);
    QApplication::sendEvent(QGuiApplication::focusObject(), &commit);
    EXPECT_EQ(FocusWatcher::Text(w->CmbSurface), QString::fromStdString(shown.Start) + LongTextFields::MarkOf(w->CmbSurface) + kEllipsis);

    // The menu key: the line's own menu, its Undo taking the commit back.
    ChooseFromContextMenu(w->CmbSurface, QCoreApplication::translate("QWidgetTextControl", "&Undo"));
    EXPECT_EQ(FocusWatcher::Text(w->CmbSurface), QString::fromStdString(shown.Start) + LongTextFields::MarkOf(w->CmbSurface));
    Leave(*w);
    EXPECT_TRUE(w->Collection().spec[0]->Surface == shown.Text) << w->Collection().spec[0]->Surface.size();
}

// A field shown the text it already shows, or a short text over another one,
// looks as if shown afresh: the text from its start, the cursor there, nothing
// selected and nothing to undo; a stored string changed in place since is
// shown as it is now.
TEST(LongTextShownAgain, ShowsTheTextFromItsStartWhateverTheFieldShowedBefore)
{
    LongTextFields fields;
    LineTextField line;
    LongPlainTextEdit area;
    for (QWidget* field : {static_cast<QWidget*>(&line), static_cast<QWidget*>(&area)}) {
        auto* plain = static_cast<QPlainTextEdit*>(field);
        SCOPED_TRACE(field->metaObject()->className());
        auto stored = std::make_shared<std::string>("abc def");
        fields.Show(field, stored);
        QTextCursor c = plain->textCursor();
        c.setPosition(2);
        c.setPosition(5, QTextCursor::KeepAnchor);
        plain->setTextCursor(c);
        fields.Show(field, stored);
        EXPECT_EQ(plain->textCursor().position(), 0);
        EXPECT_FALSE(plain->textCursor().hasSelection());
        EXPECT_EQ(fields.Text(field), "abc def");
        *stored = "xyz";
        fields.Show(field, stored);
        EXPECT_EQ(plain->toPlainText(), QStringLiteral("xyz"));
        EXPECT_EQ(fields.Text(field), "xyz");
        plain->setTextCursor(QTextCursor(plain->document()));
        QTest::keyClicks(plain, "Q");
        fields.Show(field, std::string("a\r\nb"));
        EXPECT_EQ(fields.Text(field), "a\r\nb");
        EXPECT_FALSE(plain->document()->isUndoAvailable());
        EXPECT_EQ(plain->textCursor().position(), 0);
        fields.Show(field, std::string());
        EXPECT_TRUE(plain->document()->isEmpty());
        EXPECT_EQ(fields.Text(field), "");
    }
}

// A long table is drawn as Qt's own area draws it, whichever part of the view
// a paint covers and wherever the view stands: in the last row, below the
// table, in a row of a table inside the last row, among the rows above.
TEST(LongTextTables, ARegionOfALongTableIsDrawnAsQtsOwnAreaDrawsIt)
{
    QString html = QStringLiteral("<p>before</p><table border=\"1\" cellpadding=\"2\">");
    for (int row = 0; row < 400; ++row)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                    .arg(row)
                    .arg(row % 7 ? QStringLiteral("x") : QStringLiteral("a tall<br>row<br>of three"));
    html += QStringLiteral("<tr><td>last</td><td><table border=\"1\">");
    for (int row = 0; row < 60; ++row)
        html += QStringLiteral("<tr><td>inner %1</td></tr>").arg(row);
    html += QStringLiteral("</table></td></tr></table><p>after</p>");
    LongTextEdit ours;
    QTextEdit qts;
    for (QTextEdit* area : {static_cast<QTextEdit*>(&ours), &qts}) {
        area->resize(180, 90);
        area->setHtml(html);
        area->show();
    }
    QApplication::processEvents();
    const auto drawn = [](QTextEdit* area, int scrolled, QRect part) {
        area->verticalScrollBar()->setValue(scrolled);
        QImage image(area->viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        area->viewport()->render(&image, QPoint(), QRegion(part));
        return image;
    };
    ASSERT_EQ(ours.verticalScrollBar()->maximum(), qts.verticalScrollBar()->maximum());
    const auto topOf = [&qts](const QString& text) {
        const QTextBlock block = qts.document()->find(text).block();
        return static_cast<int>(qts.document()->documentLayout()->blockBoundingRect(block).top());
    };
    const QRect view = qts.viewport()->rect();
    for (const int scrolled : {topOf(QStringLiteral("last")) + 4, topOf(QStringLiteral("inner 59")) + 2,
                               topOf(QStringLiteral("after")) - 8, topOf(QStringLiteral("inner 30")), topOf(QStringLiteral("200")), 0})
        for (const QRect part : {view, QRect(0, view.height() - 14, view.width(), 14), QRect(100, 30, 9, 14)}) {
            SCOPED_TRACE(testing::Message() << "at " << scrolled << ", part " << part.y() << "+" << part.height());
            EXPECT_EQ(drawn(&ours, scrolled, part), drawn(&qts, scrolled, part));
        }
}

namespace {

// Every block's format and every fragment's text and format, for comparing
// two documents' structure, not only their text.
std::string Structure(const QTextDocument* document)
{
    const auto properties = [](const QTextFormat& f) {
        std::string out;
        const QMap<int, QVariant> all = f.properties();
        for (auto it = all.begin(); it != all.end(); ++it)
            out += std::to_string(it.key()) + "=" + it.value().toString().toStdString() + ";";
        return out;
    };
    std::string out;
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next()) {
        out += "[block " + properties(b.blockFormat()) + " char " + properties(b.charFormat()) + "]";
        for (QTextBlock::iterator it = b.begin(); !it.atEnd(); ++it)
            out += "{" + it.fragment().text().toStdString() + "|" + properties(it.fragment().charFormat()) + "}";
    }
    return out;
}

} // namespace

// A plain paste into a text area gives the document Qt's own insert of the
// plain text as a fragment gives, whatever its breaks and wherever it lands.
TEST(LongTextAreaPaste, APlainPasteLaysTheSameDocumentAsQtsPlainFragment)
{
    const QString pastes[] = {
        QStringLiteral("one\ntwo\nthree"),  QStringLiteral("\nleading and trailing\n"),
        QStringLiteral("crlf\r\nlines\r\n"), QStringLiteral("lone\rreturns\r"),
        QStringLiteral("para\u2029graph and line\u2028separators"), QStringLiteral("no break at all"),
        QStringLiteral("\n\n\n"),
    };
    struct Start {
        const char* Name;
        QString Text;
        int At;          // the cursor, with `Selected` characters after it selected
        int Selected;
        bool Centred;    // the cursor's block with a format of its own
    };
    const Start starts[] = {
        {"empty", QString(), 0, 0, false},
        {"at the end", QStringLiteral("A short note"), 12, 0, false},
        {"inside a line", QStringLiteral("first\nsecond"), 8, 0, false},
        {"over a selection across lines", QStringLiteral("first\nsecond\nthird"), 3, 9, false},
        {"in a centred block", QStringLiteral("first\nsecond"), 9, 0, true},
    };
    for (const bool rich : {true, false})
        for (const Start& start : starts)
            for (const QString& pasted : pastes) {
                SCOPED_TRACE(testing::Message() << (rich ? "rich " : "plain ") << start.Name << ", "
                                                << pasted.toStdString());
                std::unique_ptr<QTextEdit> richArea;
                std::unique_ptr<QPlainTextEdit> plainArea;
                QWidget* area = nullptr;
                QTextDocument* document = nullptr;
                if (rich) {
                    richArea = std::make_unique<LongTextEdit>();
                    richArea->setPlainText(start.Text);
                    area = richArea.get();
                    document = richArea->document();
                } else {
                    plainArea = std::make_unique<LongPlainTextEdit>();
                    plainArea->setPlainText(start.Text);
                    area = plainArea.get();
                    document = plainArea->document();
                }
                QTextCursor cursor(document);
                cursor.setPosition(start.At);
                if (start.Centred) {
                    QTextBlockFormat centred;
                    centred.setAlignment(Qt::AlignHCenter);
                    cursor.setBlockFormat(centred);
                }
                cursor.setPosition(start.At + start.Selected, QTextCursor::KeepAnchor);
                if (rich)
                    richArea->setTextCursor(cursor);
                else
                    plainArea->setTextCursor(cursor);

                std::unique_ptr<QTextDocument> expected(document->clone());
                QTextCursor qts(expected.get());
                qts.setPosition(start.At);
                qts.setPosition(start.At + start.Selected, QTextCursor::KeepAnchor);
                qts.insertFragment(QTextDocumentFragment::fromPlainText(pasted));

                QMimeData source;
                source.setText(pasted);
                InsertPastedText(area, source);
                EXPECT_EQ(Structure(document), Structure(expected.get()));
                EXPECT_EQ(document->toPlainText(), expected->toPlainText());
            }
}
