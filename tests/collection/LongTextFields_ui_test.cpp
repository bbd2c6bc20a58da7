// The inspector's fields holding texts longer than they show, driven with
// real keys: a "…" the user types or pastes is a character, a copy of the
// mark carries the rest, a note without spaces shows as fast as one with
// them, and an edit leaves the characters the user did not touch as stored.
#include "common/ShownText.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "WinCollectionFixture.h"
#include "support/RepeatedText.h"

#include <QClipboard>
#include <QComboBox>
#include <QDrag>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>

#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

class LongTextTest : public CollectionWindowTest {
protected:
    // A window in edit mode showing one reflective specimen, whose surface
    // is shown.
    WinCollection* EditWindow()
    {
        WinCollection* w = NewWindow("long");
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

const QString kEllipsis = QStringLiteral("\u2026");
const std::string kEllipsisBytes = "\xE2\x80\xA6";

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

Keys Paste(QString text)
{
    return [text = std::move(text)](QWidget* f) {
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(f, Qt::Key_V, Qt::ControlModifier);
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
    std::string Specimen::*Property;
    std::string Text;
};

// Every long field kind, each text holding a "…" of its own in the part the
// field shows.
std::vector<LongField> LongFields(WinCollection& w)
{
    return {{w.FldMaterial, &Specimen::Material, "a" + kEllipsisBytes + "b" + std::string(40000, 'a') + "REST"},
            {w.FldInfoNotes, &Specimen::Note,
             "a" + kEllipsisBytes + "b" + Repeated("A line of the note.\n", LongTextFields::kAreaChars + 20) + "REST"},
            {w.CmbSurface, &Specimen::Surface, "a" + kEllipsisBytes + "b" + std::string(40000, 's') + "REST"}};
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
    EXPECT_TRUE(field.endsWith(LongTextFields::Mark()));
    return {field.chopped(1).toStdString(), f.Text};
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
    const Shown id = ShowIn(*w, {w->FldIdentifier1, &Specimen::Id1, Repeated("Tile \xC3\xA9 ", 100000)});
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
    WinCollection* w = EditWindow();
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

// A note of 3,000,000 characters without a space shows as fast as the same
// note with a space every ten, and as much of it; pasted into either text
// area it goes in as fast too.
TEST_F(LongTextTest, ANoteWithoutSpacesShowsAndPastesAsFastAsOneWithSpaces)
{
    WinCollection* w = NewWindow("notes");
    std::string spaced;
    for (int i = 0; i < 300000; ++i)
        spaced += "xxxxxxxxx ";
    const std::string unbroken(spaced.size(), 'x');
    for (const std::string* note : std::initializer_list<const std::string*>{&spaced, &unbroken}) {
        auto s = std::make_shared<Specimen>();
        s->Note = *note;
        s->Type = SpectrumType::Reflective;
        w->AddSpecimen(s);
    }
    w->show();
    const auto timed = [](const std::function<void()>& work) {
        QElapsedTimer clock;
        clock.start();
        work();
        QApplication::processEvents();
        return clock.elapsed();
    };
    // The least of three, by turns, against the machine's noise.
    qint64 spacedMs = std::numeric_limits<qint64>::max();
    qint64 unbrokenMs = spacedMs;
    for (int round = 0; round < 3; ++round) {
        spacedMs = std::min(spacedMs, timed([&] { Select(*w, {0}); }));
        unbrokenMs = std::min(unbrokenMs, timed([&] { Select(*w, {1}); }));
        EXPECT_EQ(w->FldInfoNotes->toPlainText(), QString(LongTextFields::kAreaChars, u'x') + LongTextFields::Mark());
    }
    RecordProperty("unbroken_ms", std::to_string(unbrokenMs));
    RecordProperty("spaced_ms", std::to_string(spacedMs));
    EXPECT_LT(unbrokenMs, 2 * spacedMs + 50) << unbrokenMs << " ms without spaces, " << spacedMs << " ms with";

    w->BtnEdit_Action();
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        SCOPED_TRACE(area->objectName().toStdString());
        qint64 spacedPaste = std::numeric_limits<qint64>::max();
        qint64 unbrokenPaste = spacedPaste;
        for (int round = 0; round < 2; ++round) {
            for (const std::string* note : std::initializer_list<const std::string*>{&spaced, &unbroken}) {
                Select(*w, {0});
                QGuiApplication::clipboard()->setText(QString::fromStdString(*note));
                area->setFocus();
                QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
                qint64& least = note == &spaced ? spacedPaste : unbrokenPaste;
                least = std::min(least, timed([&] { QTest::keyClick(area, Qt::Key_V, Qt::ControlModifier); }));
                EXPECT_EQ(FocusWatcher::Text(area).size(), static_cast<qsizetype>(note->size()));
            }
        }
        RecordProperty(area->objectName().toStdString() + "_unbroken_paste_ms", std::to_string(unbrokenPaste));
        RecordProperty(area->objectName().toStdString() + "_spaced_paste_ms", std::to_string(spacedPaste));
        EXPECT_LT(unbrokenPaste, 2 * spacedPaste + 50) << unbrokenPaste << " ms without spaces, " << spacedPaste << " ms with";
    }
}

// A note holding what a text area hands back changed, typed into at its end
// or start: every stored byte is written as it was, with what was typed.
TEST_F(LongTextTest, ANoteEditWritesTheCharactersTheUserDidNotTouchAsStored)
{
    WinCollection* w = EditWindow();
    const std::string odd = "a\xC2\xA0" "b\r\nc\rd\xE2\x80\xA8" "e\r\n";
    const std::string longNote = Repeated(odd, LongTextFields::kAreaChars + 20);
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
         Then({Press({{Qt::Key_End, ctrl}, {Qt::Key_Left, none}}), Type("Z")}), [](const std::string& n) {
             const std::size_t shown = ShownPart(n, LongTextFields::kAreaChars).size();
             return n.substr(0, shown) + "Z" + n.substr(shown);
         }},
    };
    for (QWidget* area : {static_cast<QWidget*>(w->FldInfoNotes), static_cast<QWidget*>(w->FldAcquireNotes)}) {
        std::string Specimen::*property = area == w->FldInfoNotes ? &Specimen::Note : &Specimen::AcquireNote;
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
