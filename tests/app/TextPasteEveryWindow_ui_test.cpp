// Every editable text field, text area and pop-up line of every window takes
// another program's text by one road: each way to paste or drop a text that
// does not fit in the memory left is refused with the message and leaves the
// control's text, and a text that fits goes in as one step of undo.
#include "OnTheApplication.h"
#include "collection/TextFitFixture.h"
#include "ui/TextMemory.h"
#include "collection/CustomListBoxCollection.h"
#include "support/AllWindows.h"
#include "support/AnotherProgramsOffer.h"
#include "support/SmallMachine.h"
#include "ui/FocusWatcher.h"
#include "ui/LongTextFields.h"
#include "ui/TextFieldCommands.h"
#include "ui/TextPaste.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

bool IsReadOnly(const QWidget* c)
{
    if (auto* line = qobject_cast<const QLineEdit*>(c))
        return line->isReadOnly();
    return c->property("readOnly").toBool();
}

// Where the control takes the mouse: a text area's viewport.
QWidget* MouseTarget(QWidget* c)
{
    auto* area = qobject_cast<QAbstractScrollArea*>(c);
    return area ? area->viewport() : c;
}

// The editable text controls of a window, as the filter finds them.
std::vector<QWidget*> EditableTextControls(QWidget* window)
{
    std::set<QWidget*> seen;
    std::vector<QWidget*> found;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        QWidget* c = TextPaste::ControlOf(w);
        if (c && c->isEnabled() && !IsReadOnly(c) && seen.insert(c).second)
            found.push_back(c);
    }
    return found;
}

std::string Name(const QWidget* window, const QWidget* c)
{
    std::string name = window->objectName().toStdString() + " ";
    for (const QWidget* w = c; w && w != window; w = w->parentWidget())
        if (!w->objectName().isEmpty())
            return name + w->objectName().toStdString() + " (" + c->metaObject()->className() + ")";
    return name + c->metaObject()->className();
}

void Key(QWidget* c, Qt::Key key, Qt::KeyboardModifiers modifiers) { QTest::keyClick(c, key, modifiers); }

// The roads by which a text reaches a control.
struct Road {
    const char* Name;
    std::function<void(QWidget*)> Paste;
};

void ContextMenuPaste(QWidget* c)
{
    QContextMenuEvent open(QContextMenuEvent::Keyboard, QPoint(2, 2), c->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(MouseTarget(c), &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QAction* paste = nullptr;
    for (QAction* item : menu->actions())
        if (item->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
            paste = item;
    ASSERT_NE(paste, nullptr);
    paste->setEnabled(true);  // Qt greys it while its own clipboard is empty
    paste->trigger();
    menu->close();
}

// A drag of `data` entering the control and moving over it: whether the
// control took the entry and the move.
std::pair<bool, bool> DragOver(QWidget* c, const QMimeData& data)
{
    const QPoint at(2, 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MouseTarget(c), &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MouseTarget(c), &move);
    return {enter.isAccepted(), move.isAccepted()};
}

// Whether the control took the drop of `data` dragged over it.
bool Drop(QWidget* c, const QMimeData& data)
{
    DragOver(c, data);
    QDropEvent drop(QPointF(2, 2), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(MouseTarget(c), &drop);
    return drop.isAccepted();
}

void Drop(QWidget* c, const QString& text)
{
    QMimeData data;
    data.setText(text);
    Drop(c, data);
}

const std::vector<Road>& Roads()
{
    static const std::vector<Road> roads = {
        {"Ctrl+V", [](QWidget* c) { Key(c, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* c) { Key(c, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste", [](QWidget* c) { TextFieldCommands::For(c)->_EditPaste_Action(); }},
        {"the context menu", ContextMenuPaste},
    };
    return roads;
}

class TextControls : public OnTheApplication<::TextFit> {
protected:
    // The Note of a collection window in edit mode, with the focus.
    QTextEdit* EditedNote()
    {
        WinCollection* w = NewWindow("A");
        w->AddSpecimen(Measured("one"));
        w->BtnEdit_Action();
        w->show();
        w->LstId->selectRow(0);
        QApplication::processEvents();
        EXPECT_FALSE(w->FldInfoNotes->isReadOnly());
        w->FldInfoNotes->setFocus();
        return w->FldInfoNotes;
    }

    // A Ctrl+V into `note` is refused with one byte less than `counted` left,
    // the note keeping its text, and taken with `counted`.
    void RefusedBelowAndTakenAt(QTextEdit* note, uint64_t counted)
    {
        const QString before = note->toPlainText();
        {
            SmallMachine small(counted - 1);
            Key(note, Qt::Key_V, Qt::ControlModifier);
            EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{TextMemory::kTooLargeMessage});
            EXPECT_EQ(note->toPlainText(), before);
        }
        rec.Messages.clear();
        {
            SmallMachine enough(counted);
            Key(note, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_TRUE(rec.MessageTexts().empty());
    }

    // `check` of every editable text control of every window, a collection's
    // in edit mode among them; every kind of control is met.
    void ForEveryControl(const std::function<void(QWidget*)>& check)
    {
        application->Event_Open();
        WinCollection* collection = NewWindow("A");
        collection->AddSpecimen(Measured("one"));
        collection->BtnEdit_Action();
        collection->LstId->selectRow(0);
        std::set<std::string> kinds;
        for (QWidget* window : ShowAllWindows(collection)) {
            ASSERT_NE(window, nullptr);
            for (QWidget* c : EditableTextControls(window)) {
                SCOPED_TRACE(Name(window, c));
                kinds.insert(c->metaObject()->className());
                check(c);
            }
        }
        for (const char* kind : {"LineEdit", "LongTextEdit", "LongPlainTextEdit", "LineTextField"})
            EXPECT_TRUE(kinds.count(kind)) << kind;
        // Every one of them is of ours, which take every road counted.
        for (const char* kind : {"QLineEdit", "QTextEdit", "QPlainTextEdit"})
            EXPECT_FALSE(kinds.count(kind)) << kind;
    }
};

TEST_F(TextControls, EveryWindowsTextControlsRefuseWhatDoesNotFitAndTakeWhatFitsAsOneStep)
{
    application->Event_Open();
    WinCollection* collection = NewWindow("A");
    collection->AddSpecimen(Measured("one"));
    collection->BtnEdit_Action();
    collection->LstId->selectRow(0);
    const std::string tooLarge(2000, '7');
    int controls = 0;
    for (QWidget* window : ShowAllWindows(collection)) {
        ASSERT_NE(window, nullptr);
        for (QWidget* c : EditableTextControls(window)) {
            SCOPED_TRACE(Name(window, c));
            ++controls;
            c->setFocus();
            OfferAsAnotherProgram(rec);
            const QString before = FocusWatcher::Text(c);
            {
                // No room for what any of them holds (a field of Qt's holds
                // no more than its maximum length).
                SmallMachine small(1);
                rec.Clipboard = tooLarge;
                rec.Selection = tooLarge;
                for (const Road& road : Roads()) {
                    SCOPED_TRACE(road.Name);
                    rec.Messages.clear();
                    road.Paste(c);
                    EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{TextMemory::kTooLargeMessage});
                    EXPECT_EQ(FocusWatcher::Text(c), before);
                }
                rec.Messages.clear();
                Drop(c, QString::fromStdString(tooLarge));
                QApplication::processEvents();
                EXPECT_EQ(rec.MessageTexts(), std::vector<std::string>{TextMemory::kTooLargeMessage}) << "a drop";
                EXPECT_EQ(FocusWatcher::Text(c), before) << "a drop";
            }
            // A number, which every field's validator takes.
            auto* line = qobject_cast<QLineEdit*>(c);
            if (line && (line->validator() || !line->inputMask().isEmpty()))
                continue;
            rec.Messages.clear();
            const bool oneLine = line || qobject_cast<LineTextField*>(c);
            const QString pasted = oneLine ? QStringLiteral("56") : QStringLiteral("5\n6");
            rec.Clipboard = pasted.toStdString();
            Key(c, Qt::Key_End, Qt::ControlModifier);
            Key(c, Qt::Key_V, Qt::ControlModifier);
            EXPECT_TRUE(rec.MessageTexts().empty());
            // A field that writes its value back as it takes it (a count
            // of readings) has no undo of the paste to check.
            if (line && line->text() != before + pasted)
                continue;
            EXPECT_EQ(FocusWatcher::Text(c), before + pasted);
            Key(c, Qt::Key_Z, Qt::ControlModifier);
            EXPECT_EQ(FocusWatcher::Text(c), before) << "after one undo";
        }
    }
    rec.Clipboard.clear();
    rec.Selection.clear();
    // The Preferences, the Data Editor and the measuring windows among them.
    EXPECT_GT(controls, 20);
}

// Another program's text longer than any control shows whole, pasted by
// every road and dropped into the emptied control: cut to what the control
// shows before it goes in (a line field its line, a text area a text's
// worth), a start of the text, with no mark standing for a rest held
// behind it. A second and a third paste in a row take the control no
// further than it shows whole.
TEST_F(TextControls, AnotherProgramsLongTextIsCutToWhatEachControlShowsByEveryRoad)
{
    std::string words;
    while (words.size() < LongTextFields::kPasteChars + 4096)
        words += "word ";
    const QString start = QString::fromStdString(words.substr(0, 64));
    ForEveryControl([&](QWidget* c) {
        auto* line = qobject_cast<QLineEdit*>(c);
        const bool oneLine = line || qobject_cast<LineTextField*>(c);
        const auto lineUnits = static_cast<qsizetype>(LongTextFields::kLineUnits);
        const qsizetype once = oneLine ? lineUnits : static_cast<qsizetype>(LongTextFields::kAreaChars);
        const qsizetype whole = oneLine ? lineUnits : static_cast<qsizetype>(LongTextFields::kPasteChars);
        // A line field of Qt's may take no words (numbers, a count written back).
        const bool takes = !line;
        const auto clear = [c] {
            Key(c, Qt::Key_A, Qt::ControlModifier);
            Key(c, Qt::Key_Delete, Qt::NoModifier);
        };
        const auto expectCut = [&](qsizetype most, bool taken = true) {
            const QString shown = FocusWatcher::Text(c);
            EXPECT_LE(shown.size(), most);
            EXPECT_FALSE(shown.contains(LongTextFields::MarkOf(c))) << shown.size();
            if (takes && taken) {
                EXPECT_TRUE(shown.contains(start)) << shown.left(64).toStdString();
            }
        };
        c->setFocus();
        OfferAsAnotherProgram(rec);
        rec.Clipboard = words;
        rec.Selection = words;
        for (const Road& road : Roads()) {
            SCOPED_TRACE(road.Name);
            clear();
            road.Paste(c);
            expectCut(once);
        }
        clear();
        Drop(c, QString::fromStdString(words));
        QApplication::processEvents();
        expectCut(once, false);  // a date field may put it aside
        for (int more = 0; more < 2; ++more) {
            Key(c, Qt::Key_End, Qt::ControlModifier);
            Key(c, Qt::Key_V, Qt::ControlModifier);
            expectCut(whole);
        }
        clear();
    });
    rec.Clipboard.clear();
    rec.Selection.clear();
}

// A disabled or read-only control takes nothing by any road, as Qt's own
// take nothing: a collection's fields outside edit mode (its Surface and
// Backing pop-ups disabled), Lighting's note, which is never enabled, and
// every other such control of every window.
TEST_F(TextControls, NoDisabledOrReadOnlyControlTakesATextByAnyRoad)
{
    application->Event_Open();
    WinCollection* collection = NewWindow("A");
    collection->AddSpecimen(Measured("one"));
    collection->LstId->selectRow(0);
    ASSERT_FALSE(collection->ToolEditValue);
    const auto pasteFromMenu = [](QWidget* c) {
        QContextMenuEvent open(QContextMenuEvent::Mouse, QPoint(2, 2), MouseTarget(c)->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(MouseTarget(c), &open);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* item : menu->actions())
            if (item->isEnabled() && item->text().startsWith(QCoreApplication::translate("QLineEdit", "&Paste")))
                item->trigger();
        menu->close();
    };
    const std::vector<Road> roads = {
        {"Ctrl+V", [](QWidget* c) { Key(c, Qt::Key_V, Qt::ControlModifier); }},
        {"Shift+Insert", [](QWidget* c) { Key(c, Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Edit > Paste", [](QWidget* c) { TextFieldCommands::For(c)->_EditPaste_Action(); }},
        {"the context menu", pasteFromMenu},
        {"a middle click", [](QWidget* c) { QTest::mouseClick(MouseTarget(c), Qt::MiddleButton, {}, QPoint(2, 2)); }},
        {"a drop", [](QWidget* c) { Drop(c, QStringLiteral("dropped")); }},
    };
    std::set<std::string> met;
    for (QWidget* window : ShowAllWindows(collection)) {
        ASSERT_NE(window, nullptr);
        std::set<QWidget*> seen;
        for (QWidget* w : window->findChildren<QWidget*>()) {
            QWidget* c = TextPaste::ControlOf(w);
            if (!c || (c->isEnabled() && !IsReadOnly(c)) || !seen.insert(c).second)
                continue;
            SCOPED_TRACE(Name(window, c));
            met.insert(Name(window, c));
            const QString before = FocusWatcher::Text(c);
            for (const Road& road : roads) {
                SCOPED_TRACE(road.Name);
                OfferAsAnotherProgram(rec);
                rec.Clipboard = "taken";
                rec.Selection = "taken";
                rec.Messages.clear();
                road.Paste(c);
                QApplication::processEvents();
                EXPECT_EQ(FocusWatcher::Text(c), before);
                EXPECT_TRUE(rec.MessageTexts().empty());
            }
        }
    }
    for (const char* control : {"WinCollection CmbSurface (LineTextField)", "WinCollection CmbBacking (LineTextField)",
                                "WinCollection FldInfoNotes (LongTextEdit)", "WinCollection FldIdentifier1 (LineTextField)",
                                "WinLighting TxtNote (LongTextEdit)"})
        EXPECT_TRUE(met.count(control)) << control;
    rec.Clipboard.clear();
    rec.Selection.clear();
}

// Each entry of a menu: caption, whether enabled, its name and whether it
// has an icon; "|" a separator.
std::vector<std::string> Entries(const QMenu* menu)
{
    std::vector<std::string> entries{"menu " + menu->objectName().toStdString()};
    for (const QAction* a : menu->actions())
        entries.push_back(a->isSeparator() ? "|"
                                           : a->text().toStdString() + (a->isEnabled() ? " on " : " off ") +
                                                 a->objectName().toStdString() + (a->icon().isNull() ? "" : " icon"));
    return entries;
}

// The menu the control's own context menu event opens.
std::vector<std::string> OpenedMenu(QWidget* c)
{
    const QPoint at(2, 2);
    QContextMenuEvent open(QContextMenuEvent::Mouse, at, MouseTarget(c)->mapToGlobal(at));
    QApplication::sendEvent(MouseTarget(c), &open);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return {"no menu"};
    std::vector<std::string> entries = Entries(menu);
    menu->close();
    QApplication::processEvents();
    return entries;
}

// The menu Qt makes for a control, reading the clipboard's text as it does.
std::vector<std::string> QtsMenu(QWidget* c)
{
    std::unique_ptr<QMenu> menu;
    if (auto* field = qobject_cast<LineTextField*>(c))
        menu.reset(field->createStandardContextMenu());
    else if (auto* line = qobject_cast<QLineEdit*>(c))
        menu.reset(line->createStandardContextMenu());
    else if (auto* rich = qobject_cast<QTextEdit*>(c))
        menu.reset(rich->createStandardContextMenu());
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(c))
        menu.reset(plain->createStandardContextMenu());
    return menu ? Entries(menu.get()) : std::vector<std::string>{"no menu"};
}

// Opening the context menu of a text control reads none of another
// program's offer (hundreds of megabytes, made whole for Qt's check that it
// is not empty), and its entries are Qt's: the same captions, keys and
// states, Paste told from the formats offered.
TEST_F(TextControls, AContextMenuReadsNoneOfTheClipboardsTextAndShowsQtsEntries)
{
    ForEveryControl([](QWidget* c) {
        c->setFocus();
        // As it is, with a typed character selected, then all of it
        // selected; with a text offered and with nothing to paste.
        const std::function<void()> states[] = {
            [] {},
            [c] {
                QTest::keyClick(c, Qt::Key_End, Qt::ControlModifier);
                QTest::keyClicks(c, QStringLiteral("56"));
                QTest::keyClick(c, Qt::Key_Left, Qt::ShiftModifier);
            },
            [c] { QTest::keyClick(c, Qt::Key_A, Qt::ControlModifier); },
        };
        for (const auto& state : states) {
            state();
            for (const bool offered : {true, false}) {
                SCOPED_TRACE(offered ? "text offered" : "nothing offered");
                auto* offer = new CountingOffer;
                if (!offered)
                    offer->Formats.clear();
                QGuiApplication::clipboard()->setMimeData(offer);
                const std::vector<std::string> qt = QtsMenu(c);
                offer->Reads = 0;
                EXPECT_EQ(OpenedMenu(c), qt);
                EXPECT_EQ(offer->Reads, 0);
            }
        }
        QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier);
    });
    QGuiApplication::clipboard()->clear();
}

// A drag of another program's offer moving over a text control reads none of
// its text (Qt's own areas read it whole at every move to see that it is not
// empty): each control takes it or not from the formats offered alone, as
// Qt's answer from the text would, and a drop of it still goes in.
TEST_F(TextControls, ADragMovingOverATextControlReadsNoneOfItsText)
{
    const QString plain = QStringLiteral("text/plain"), html = QStringLiteral("text/html");
    const struct {
        QStringList Formats;
        bool Text;
        bool Html;
    } offers[] = {
        {{plain}, true, false},
        {{plain, html}, true, true},
        {{html}, false, true},
        {{QStringLiteral("application/octet-stream")}, false, false},
    };
    ForEveryControl([&](QWidget* c) {
        auto* rich = qobject_cast<QTextEdit*>(c);
        for (const auto& o : offers) {
            SCOPED_TRACE(o.Formats.join(u' ').toStdString());
            CountingOffer offer;
            offer.Formats = o.Formats;
            const bool takes = o.Text || (o.Html && rich && rich->acceptRichText());
            EXPECT_EQ(DragOver(c, offer), std::make_pair(takes, takes)) << "entering, moving";
            EXPECT_EQ(offer.Reads, 0);
            QDragLeaveEvent leave;
            QApplication::sendEvent(MouseTarget(c), &leave);
        }
        // Dropped, the text is read once and taken, as before (a field's
        // validator may still refuse it).
        rec.Messages.clear();
        CountingOffer offer;
        offer.Formats = {plain};
        EXPECT_TRUE(Drop(c, offer));
        QApplication::processEvents();
        const std::vector<std::string> messages = rec.MessageTexts();
        EXPECT_EQ(std::count(messages.begin(), messages.end(), TextMemory::kTooLargeMessage), 0);
        EXPECT_EQ(offer.Reads, 1);
    });
}

// Another program's drop on any text control is read by the platform's read
// of the drop, never by Qt's of the offer: taken where it fits, refused with
// the message where the platform cannot hold it.
TEST_F(TextControls, AnotherProgramsDropIsReadByThePlatformsReadOfTheDropAlone)
{
    ForEveryControl([&](QWidget* c) {
        for (const bool tooLarge : {false, true}) {
            SCOPED_TRACE(tooLarge ? "too large" : "fits");
            rec.Messages.clear();
            rec.Dropped = "dropped";
            rec.DropTooLarge = tooLarge;
            rec.DropReads = 0;
            const QString before = FocusWatcher::Text(c);
            CountingOffer offer;
            offer.Formats = {QStringLiteral("text/plain")};
            EXPECT_EQ(Drop(c, offer), !tooLarge);
            QApplication::processEvents();
            EXPECT_EQ(offer.Reads, 0);
            EXPECT_EQ(rec.DropReads, 1);
            if (tooLarge) {
                // (A field's own check may speak of what the drop before put in.)
                const std::vector<std::string> messages = rec.MessageTexts();
                EXPECT_EQ(std::count(messages.begin(), messages.end(), TextMemory::kTooLargeMessage), 1);
                EXPECT_EQ(FocusWatcher::Text(c), before);
            }
        }
    });
    rec.Dropped.reset();
}

// The collection's Note takes styled text: an offer with HTML is counted from
// its bytes, then refused or taken with its styles.
TEST_F(TextControls, AnotherProgramsTextIntoATextAreaIsCountedByItsUtf8Bytes)
{
    // The area keeps a long paste's rest as UTF-8: three bytes for each unit
    // of these characters, which a count by units would take for one.
    QTextEdit* note = EditedNote();
    OfferAsAnotherProgram(rec);
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += "\xE6\xBC\xA2"; // U+6F22
    rec.Clipboard = text;
    const uint64_t byUnits = TextMemory::HeldBytes(1000, LaidOutUnits(note, 1000), TextMemory::kTextArea);
    const uint64_t byBytes = TextMemory::HeldBytes(3000, LaidOutUnits(note, 1000), TextMemory::kTextArea);
    ASSERT_LT(byUnits, byBytes);
    RefusedBelowAndTakenAt(note, byBytes);
    EXPECT_TRUE(note->toPlainText().contains(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    rec.Clipboard.clear();
}

// Styled text is counted from the bytes of its HTML; where it does not fit,
// the offer's plain text is taken instead, and only an offer of which no form
// fits is refused.
TEST_F(TextControls, AnHtmlOfferIntoTheNoteIsCountedFromItsBytesAndItsPlainTextTakenWhereItDoesNotFit)
{
    const QString html = QStringLiteral("<p>plain <b>bold</b></p>");
    const uint64_t counted = TextMemory::HtmlBytes(html.toStdString());
    const struct {
        const char* Name;
        bool Plain;     // the offer has its plain text as well
        uint64_t Room;  // the memory left
        const char* Taken;  // what the note shows: styled, plain or nothing
    } cases[] = {
        {"room for the HTML", true, counted, "styled"},
        {"no room for the HTML", true, counted - 1, "plain"},
        {"no room for the HTML, no plain text", false, counted - 1, "nothing"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTextEdit* note = EditedNote();
        auto* offer = new QMimeData;
        offer->setHtml(html);
        if (c.Plain)
            offer->setText(QStringLiteral("plain bold"));
        QGuiApplication::clipboard()->setMimeData(offer);
        rec.Messages.clear();
        {
            SmallMachine room(c.Room);
            Key(note, Qt::Key_V, Qt::ControlModifier);
        }
        const std::string taken = c.Taken;
        EXPECT_EQ(rec.MessageTexts(), taken == "nothing" ? std::vector<std::string>{TextMemory::kTooLargeMessage}
                                                          : std::vector<std::string>{});
        EXPECT_EQ(note->toPlainText().contains(QStringLiteral("plain bold")), taken != "nothing");
        const QTextCursor bold = note->document()->find(QStringLiteral("bold"));
        EXPECT_EQ(!bold.isNull() && bold.charFormat().fontWeight() == QFont::Bold, taken == "styled");
    }
    QGuiApplication::clipboard()->clear();
}

// Another program's HTML is counted as its pieces come: where it does not fit
// the read ends at the piece that passes the memory left, before the rest is
// held, and the plain text goes in.
TEST_F(TextControls, AnotherProgramsHtmlIsCountedAsItComesAndNeverHeldWholeWhereItDoesNotFit)
{
    std::string html;
    while (html.size() < 1000000)
        html += "<p>plain <b>bold</b></p>";
    const std::size_t pieces = (html.size() + rec.FormatPiece - 1) / rec.FormatPiece;
    for (const bool fits : {false, true}) {
        SCOPED_TRACE(fits ? "fits" : "does not fit");
        QTextEdit* note = EditedNote();
        CountingOffer* offer = OfferAsAnotherProgram(rec, {QStringLiteral("text/plain"), QStringLiteral("text/html")});
        rec.Clipboard = "plain bold";
        rec.ClipboardFormats["text/html"] = html;
        rec.FormatPieces = 0;
        rec.Messages.clear();
        {
            // A tenth of the HTML's count, or all of it and the plain text.
            SmallMachine room(fits ? 2 * TextMemory::HtmlBytes(html) : TextMemory::HtmlBytes(html) / 10);
            Key(note, Qt::Key_V, Qt::ControlModifier);
        }
        EXPECT_TRUE(rec.MessageTexts().empty());
        EXPECT_EQ(offer->Reads, 0) << "read through the platform alone";
        if (fits) {
            EXPECT_EQ(rec.FormatPieces, pieces);
            EXPECT_EQ(note->document()->find(QStringLiteral("bold")).charFormat().fontWeight(), QFont::Bold);
        } else {
            EXPECT_LE(rec.FormatPieces, pieces / 10 + 1);
            EXPECT_EQ(note->toPlainText(), QStringLiteral("plain bold"));
        }
    }
    rec.Clipboard.clear();
    rec.ClipboardFormats.clear();
    QGuiApplication::clipboard()->clear();
}

// Another program's HTML longer than the Note lays out whole is read no
// further than that, however much memory is left: its plain text goes in
// instead, so the two reads together hold little more than the plain text.
TEST_F(TextControls, AnHtmlOfferLongerThanTheNoteLaysOutIsReadNoFurther)
{
    std::string html;
    while (html.size() < 3 * LongTextFields::kPasteChars)
        html += "<p>plain <b>bold</b></p>";
    QTextEdit* note = EditedNote();
    OfferAsAnotherProgram(rec, {QStringLiteral("text/plain"), QStringLiteral("text/html")});
    rec.Clipboard = "plain bold";
    rec.ClipboardFormats["text/html"] = html;
    rec.FormatPieces = 0;
    rec.Messages.clear();
    Key(note, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(rec.MessageTexts().empty());
    EXPECT_LE(rec.FormatPieces, LongTextFields::kPasteChars / rec.FormatPiece + 1);
    EXPECT_EQ(note->toPlainText(), QStringLiteral("plain bold"));
    rec.Clipboard.clear();
    rec.ClipboardFormats.clear();
    QGuiApplication::clipboard()->clear();
}

} // namespace
