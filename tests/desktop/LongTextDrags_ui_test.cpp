// Drags of a long note's text with the real mouse through the X server, as
// Qt runs them: within the note across its mark and back, the mark moving
// with what is around it, and onto another field, which did not have the
// focus: both fields are written. A line field's mark selected by keys is
// the X selection's, which a middle click pastes with the rest; its Ctrl+K
// and Ctrl+U copy the rest they delete.
#include "Desktop.h"

#include "collection/WinCollectionFixture.h"
#include "common/ShownText.h"
#include "support/RepeatedText.h"
#include "ui/LongTextFields.h"

#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QPlainTextEdit>

#include <string>

#include <X11/keysym.h>

namespace {

class LongTextDragsOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
    }
};

// Where the position `at` of the area's text stands on the screen.
template <class Area>
QPoint OnScreen(Area* area, int at)
{
    QTextCursor c = area->textCursor();
    c.setPosition(at);
    return area->viewport()->mapToGlobal(area->cursorRect(c).center());
}

template <class Area>
void SelectIn(Area* area, int from, int to)
{
    QTextCursor c = area->textCursor();
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    area->setTextCursor(c);
    area->ensureCursorVisible();
}

} // namespace

TEST_F(LongTextDragsOnTheDesktop, ADragWithinANoteMovesItsMarkAndOneOntoAnotherFieldWritesBoth)
{
    const std::string note = RepeatedToLength("abcd ", LongTextFields::kAreaChars + 5000);
    const std::string start(ShownPart(note, LongTextFields::kAreaChars));  // ends "abcd "
    const std::string rest = note.substr(start.size());
    WinCollection* w = NewWindow(QStringLiteral("drags"));
    auto s = std::make_shared<Specimen>();
    s->Note = note;
    s->AcquireNote = "meas";
    w->AddSpecimen(s);
    w->resize(1100, 800);
    w->show();
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    Select(*w, {0});
    w->BtnEdit_Action();
    QTextEdit* area = w->FldInfoNotes;
    // Taller, over the fields above it, so that a drag stays clear of the
    // edges where the area scrolls by itself.
    const QRect shown = area->geometry();
    area->setGeometry(shown.x(), shown.bottom() - 220, shown.width() + 60, 220);
    area->raise();
    QApplication::processEvents();
    area->setFocus();
    const int mark = static_cast<int>(start.size());  // ASCII: a unit a byte
    desktop::FakeInput input;

    // The word before the mark dragged to after it.
    SelectIn(area, mark - 5, mark - 1);
    const QPoint word = OnScreen(area, mark - 3);
    const QPoint end = OnScreen(area, mark + 1);
    input.Drag(word, end + QPoint(6, 0));
    ASSERT_TRUE(desktop::RunUntil([&] { return area->toPlainText().endsWith(LongTextFields::MarkOf(area) + "abcd"); }, 5000))
        << area->toPlainText().right(20).toStdString();

    // And back, to before the mark, which stands four characters earlier now.
    const int moved = mark - 4;
    SelectIn(area, moved + 1, moved + 5);
    input.Drag(OnScreen(area, moved + 3), OnScreen(area, moved));
    ASSERT_TRUE(desktop::RunUntil([&] { return area->toPlainText().endsWith("abcd" + LongTextFields::MarkOf(area)); }, 5000))
        << area->toPlainText().right(20).toStdString();
    w->FldIdentifier3->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s->Note == start.substr(0, start.size() - 5) + " abcd" + rest) << s->Note.size() << " bytes, "
                                                                                    << s->Note.substr(s->Note.size() - 10);

    // The last character and the mark onto Meas. Note, after its text.
    area->setFocus();
    const int marked = static_cast<int>(s->Note.size() - rest.size());
    SelectIn(area, marked - 1, marked + 1);
    QPlainTextEdit* meas = w->FldAcquireNotes;
    input.Drag(OnScreen(area, marked), OnScreen(meas, 4) + QPoint(12, 0));
    ASSERT_TRUE(desktop::RunUntil([&] { return s->AcquireNote.size() > 4; }, 5000)) << meas->toPlainText().left(20).toStdString();
    EXPECT_TRUE(s->AcquireNote == "meas" "d" + rest) << s->AcquireNote.size() << " bytes";
    w->FldIdentifier3->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(s->Note == start.substr(0, start.size() - 5) + " abc") << s->Note.size() << " bytes, " << s->Note.substr(s->Note.size() - 10);
}

TEST_F(LongTextDragsOnTheDesktop, ALineFieldsMarkSelectedByKeysIsPastedWithItsRestByAMiddleClick)
{
    const std::string text = std::string(LongTextFields::kLineUnits + 7000, 'a') + "REST";
    auto s = std::make_shared<Specimen>();
    s->Id2 = text;
    s->Id3 = "x";
    WinCollection* w = EditWindowShowing(QStringLiteral("primary"), s);
    ASSERT_TRUE(w->FldIdentifier2->text().endsWith(LongTextFields::MarkOf(w->FldIdentifier2)));
    desktop::FakeInput input;
    input.Click(desktop::Centre(w->FldIdentifier2));
    ASSERT_TRUE(desktop::RunUntil([&] { return w->FldIdentifier2->hasFocus(); }, 5000));
    input.Key(XK_End);
    input.Key(XK_Left, {XK_Shift_L});
    ASSERT_TRUE(desktop::RunUntil([&] { return w->FldIdentifier2->hasSelectedText(); }, 5000));
    desktop::RunFor(100);
    // At the far end of Identifier 3's one character.
    LineTextField* target = w->FldIdentifier3;
    input.Click(target->mapToGlobal(QPoint(target->width() - 6, target->height() / 2)), 2);
    ASSERT_TRUE(desktop::RunUntil([&] { return target->text().size() > 1; }, 5000));
    w->FldIdentifier1->setFocus();
    QApplication::processEvents();
    const std::string start(ShownPart(text, ShownChars));
    EXPECT_TRUE(s->Id2 == text) << s->Id2.size() << " bytes written";
    EXPECT_TRUE(s->Id3 == "x" + text.substr(start.size())) << s->Id3.size() << " bytes written";
}

// Ctrl+K from the start and Ctrl+U inside a long line field, with the keys
// of the X server: each empties the field and copies the whole text, the
// rest in the mark's place, as a QLineEdit copies what it deletes.
TEST_F(LongTextDragsOnTheDesktop, CtrlKAndCtrlUInALongLineFieldCopyTheWholeTextTheyDelete)
{
    const std::string text = std::string(LongTextFields::kLineUnits + 7000, 'a') + "REST";
    auto s = std::make_shared<Specimen>();
    WinCollection* w = EditWindowShowing(QStringLiteral("keys"), s);
    desktop::FakeInput input;
    struct Case {
        const char* What;
        std::vector<uint32_t> Before;  // keys before the deleting one
        uint32_t Deletes;
    };
    const Case cases[] = {{"Home, Ctrl+K", {XK_Home}, XK_k}, {"Home, Right, Ctrl+U", {XK_Home, XK_Right}, XK_u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        s->Id2 = text;
        w->SelectSpecimen();
        ASSERT_TRUE(w->FldIdentifier2->text().endsWith(LongTextFields::MarkOf(w->FldIdentifier2)));
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        input.Click(desktop::Centre(w->FldIdentifier2));
        ASSERT_TRUE(desktop::RunUntil([&] { return w->FldIdentifier2->hasFocus(); }, 5000));
        for (const uint32_t key : c.Before)
            input.Key(key);
        input.Key(c.Deletes, {XK_Control_L});
        ASSERT_TRUE(desktop::RunUntil([&] { return w->FldIdentifier2->text().isEmpty(); }, 5000));
        const std::string copied = QGuiApplication::clipboard()->text().toStdString();
        EXPECT_TRUE(copied == text) << copied.size() << " bytes copied";
        w->FldIdentifier3->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(s->Id2, "");
    }
}
