// The Copy, Cut and Paste keys, Qt's other bindings of them and the delete
// keys in the lists of the windows, in text fields and in a completion list:
// each does what Qt and the window's own key handling make of it; only a
// list's built-in copy of its current cell is held back.
#include "WinCollectionFixture.h"

#include "collection/ClipboardRecord.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/WinDifference.h"
#include "search/WinSearch.h"
#include "support/TopLevelWindows.h"
#include "ui/MenuBar1.h"

#include <QAbstractItemView>
#include <QClipboard>
#include <QCompleter>
#include <QDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Key {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
// Qt's Copy, Cut and Paste, their other bindings, and the delete keys.
const Key kKeys[] = {
    {"Ctrl+C", Qt::Key_C, Qt::ControlModifier},           {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
    {"Ctrl+V", Qt::Key_V, Qt::ControlModifier},           {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier},
    {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier},  {"Shift+Delete", Qt::Key_Delete, Qt::ShiftModifier},
    {"Delete", Qt::Key_Delete, Qt::NoModifier},           {"Backspace", Qt::Key_Backspace, Qt::NoModifier},
};

// What a key left behind: both clipboards, the prompts asked, and what the
// control holds (its text, or its rows).
struct After {
    std::string Clipboard;      // Qt's, where text fields and Qt's lists copy
    std::string MenuClipboard;  // the platform's, where the menu's Copy puts specimens
    std::size_t Prompts = 0;
    std::string Holds;
    bool operator==(const After&) const = default;
};
std::ostream& operator<<(std::ostream& out, const After& a)
{
    return out << "clipboard \"" << a.Clipboard << "\", menu's \"" << a.MenuClipboard.substr(0, 12) << "\", "
               << a.Prompts << " prompts, holds \"" << a.Holds << "\"";
}

class EditKeys : public CollectionAndToolWindowsTest {
protected:
    // A window with its focus where the key goes, shown and active.
    static bool Focus(QWidget* control)
    {
        QWidget* window = control->window();
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        windowRegistry().notifyActivated(window);
        control->setFocus();
        MenuBar1::Instance().UpdateMenus(window);
        return control->hasFocus();
    }

    WinCollection* ThreeSpecimens()
    {
        WinCollection* w = NewWindow("keys");
        for (const char* id : {"a", "b", "c"}) {
            auto s = Measured(id);
            s->Material = "abc";
            w->AddSpecimen(s);
        }
        Select(*w, {0});
        return w;
    }
    static std::string Rows(const QAbstractItemView* list) { return std::to_string(list->model()->rowCount()); }

    // One place the keys are pressed in: `open` makes it anew and gives the
    // control that has the focus (or the popup that takes the keys);
    // `holds` reads it.
    struct Place {
        const char* name;
        std::function<QWidget*()> open;
        std::function<std::string()> holds;
        // Per key of kKeys: what Qt and the window make of it. "-": nothing;
        // "menu copy": the menu's Copy; "prompt": the delete prompt; "text:
        // <t>, clipboard: <c>" for text.
        std::vector<std::string> outcomes;
    };

    void Press(const Place& place)
    {
        for (std::size_t k = 0; k < std::size(kKeys); ++k) {
            const Key& key = kKeys[k];
            SCOPED_TRACE(std::string(place.name) + ", " + key.name);
            QWidget* target = place.open();
            ASSERT_NE(target, nullptr);
            QGuiApplication::clipboard()->setText("kept");
            rec.Clipboard.clear();
            rec.Messages.clear();
            rec.DialogAnswers.assign(4, MsgButton::Cancel);
            const After before{"kept", "", 0, place.holds()};
            QTest::keyClick(target, key.key, key.modifiers);
            ReleaseModifiers();
            const After after{QGuiApplication::clipboard()->text().toStdString(), rec.Clipboard, rec.Messages.size(),
                              place.holds()};
            After expected = before;
            const std::string& outcome = place.outcomes[k];
            if (outcome == "menu copy") {
                EXPECT_FALSE(after.MenuClipboard.empty());
                expected.MenuClipboard = after.MenuClipboard;
            } else if (outcome == "prompt") {
                expected.Prompts = 1;
            } else if (outcome.rfind("rows: ", 0) == 0) {
                expected.Holds = outcome.substr(6);
            } else if (outcome.rfind("text: ", 0) == 0) {
                const std::size_t comma = outcome.find(", clipboard: ");
                expected.Holds = outcome.substr(6, comma - 6);
                if (comma != std::string::npos)
                    expected.Clipboard = outcome.substr(comma + 13);
            } else {
                EXPECT_EQ(outcome, "-");
            }
            EXPECT_EQ(after, expected);
            for (auto& w : windows)
                if (w)
                    w->Session().SetModified(false);
            // The completion list is a window of its own, which its field's
            // dialog takes with it.
            delete dialog_.data();
            DeleteAllWindows();
        }
    }
    QPointer<QDialog> dialog_;
};

} // namespace

// Shift+Delete, Qt's Cut on X11 and Windows, acts in the lists as Delete
// does; Ctrl+Insert, Qt's other Copy, is held back as a list would copy its
// current cell; text fields and a completion list keep every key as Qt does.
TEST_F(EditKeys, EachKeyDoesWhatQtAndItsWindowMakeOfIt)
{
    const auto lineField = [this]() -> QWidget* {
        WinCollection* w = ThreeSpecimens();
        w->BtnEdit_Action();
        if (!Focus(w->FldMaterial))
            return nullptr;
        w->FldMaterial->selectAll();
        return w->FldMaterial;
    };
    QLineEdit* completed = nullptr;
    const Place places[] = {
        {"the collection list",
         [this]() -> QWidget* {
             WinCollection* w = ThreeSpecimens();
             return Focus(w->LstId) ? w->LstId : nullptr;
         },
         [this] { return Rows(windows.back()->LstId); },
         {"menu copy", "-", "-", "-", "-", "prompt", "prompt", "prompt"}},
        {"Graph 2D's group list",
         []() -> QWidget* {
             WinGraph2D* g = WinGraph2D::Instance();
             g->ProcessPasteString(ClipboardRecord::WriteRecords({Measured("g")}));
             g->LstGraphSets->selectRow(0);
             g->LstGraphSets_CellClick(0, 0);
             return Focus(g->LstGraphSets) ? g->LstGraphSets : nullptr;
         },
         [] { return std::to_string(WinGraph2D::Instance()->LstGraphSets->rowCount()); },
         {"-", "-", "-", "-", "-", "prompt", "prompt", "prompt"}},
        {"the Difference's reference list",
         []() -> QWidget* {
             WinDifference* d = WinDifference::Instance();
             d->AddReference(*Measured("r"));
             d->AddTest(*Measured("t"));
             d->LstReference->selectRow(0);
             return Focus(d->LstReference) ? d->LstReference : nullptr;
         },
         [] { return Rows(WinDifference::Instance()->LstReference); },
         {"menu copy", "-", "-", "-", "-", "rows: 0", "rows: 0", "rows: 0"}},
        {"the Difference's test list",
         []() -> QWidget* {
             WinDifference* d = WinDifference::Instance();
             d->AddReference(*Measured("r"));
             d->AddTest(*Measured("t"));
             d->LstTest->selectRow(0);
             return Focus(d->LstTest) ? d->LstTest : nullptr;
         },
         [] { return Rows(WinDifference::Instance()->LstTest); },
         {"menu copy", "-", "-", "-", "-", "rows: 0", "rows: 0", "rows: 0"}},
        {"Search's results",
         [this]() -> QWidget* {
             WinCollection* c = NewWindow("searched");
             c->AddSpecimen(Measured("ref", 3, 0.5));
             c->AddSpecimen(Measured("close", 3, 0.52));
             WinSearch* s = WinSearch::Instance();
             windowRegistry().notifyActivated(c);
             s->LstReference_DropObject("0");
             windowRegistry().notifyActivated(s);
             s->BtnSearch_Action();
             if (s->LstResults->rowCount() == 0 || !Focus(s->LstResults))
                 return nullptr;
             s->LstResults->setCurrentCell(0, 1);
             return s->LstResults;
         },
         [] { return std::to_string(WinSearch::Instance()->LstResults->rowCount()); },
         {"-", "-", "-", "-", "-", "-", "-", "-"}},
        {"a line field", lineField, [this] { return windows.back()->FldMaterial->text().toStdString(); },
         {"text: abc, clipboard: abc", "text: , clipboard: abc", "text: kept", "text: abc, clipboard: abc",
          "text: kept", "text: , clipboard: abc", "text: ", "text: "}},
        // The box has the focus and hands its line the keys.
        {"an editable pop-up",
         [this]() -> QWidget* {
             WinCollection* w = ThreeSpecimens();
             w->BtnEdit_Action();
             w->ShowInField(w->CmbSurface, "abc");
             if (!Focus(w->CmbSurface))
                 return nullptr;
             w->CmbSurface->Field()->selectAll();
             return w->CmbSurface;
         },
         [this] { return windows.back()->CmbSurface->currentText().toStdString(); },
         {"text: abc, clipboard: abc", "text: , clipboard: abc", "text: kept", "text: abc, clipboard: abc",
          "text: kept", "text: , clipboard: abc", "text: ", "text: "}},
        {"a text area",
         [this]() -> QWidget* {
             WinCollection* w = ThreeSpecimens();
             w->FldDescription->setPlainText("abc");
             if (!Focus(w->FldDescription))
                 return nullptr;
             w->FldDescription->selectAll();
             return w->FldDescription;
         },
         [this] { return windows.back()->FldDescription->toPlainText().toStdString(); },
         {"text: abc, clipboard: abc", "text: , clipboard: abc", "text: kept", "text: abc, clipboard: abc",
          "text: kept", "text: , clipboard: abc", "text: ", "text: "}},
        // A name field with its completions showing: the keys go to the
        // popup list, which hands them to the field.
        {"a field with its completion list",
         [&]() -> QWidget* {
             auto* dialog = new QDialog;
             dialog_ = dialog;
             completed = new QLineEdit(dialog);
             (new QVBoxLayout(dialog))->addWidget(completed);
             auto* completer = new QCompleter(QStringList{"paper1", "paper2"}, completed);
             completed->setCompleter(completer);
             if (!Focus(completed))
                 return nullptr;
             QTest::keyClicks(completed, "pap");
             if (!completer->popup()->isVisible())
                 return nullptr;
             return completer->popup();
         },
         [&] { return completed->text().toStdString(); },
         {"-", "-", "text: papkept", "-", "text: papkept", "-", "-", "text: pa"}},
    };
    for (const Place& place : places)
        Press(place);
}
