// The Copy, Cut and Paste keys, Qt's other bindings of them and the delete
// keys in the lists of the windows, in text fields and in a completion list:
// each does what Qt and the window's own key handling make of it; only a
// list's built-in copy of its current cell is held back.
#include "WinCollectionFixture.h"

#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/WinDifference.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/WinLighting.h"
#include "search/CustomListBoxSearch.h"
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
// does; Ctrl+Insert, Qt's other Copy, is the menu's Copy where Ctrl+C is, and
// held back elsewhere as a list would copy its current cell; text fields and
// a completion list keep every key as Qt does.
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
         {"menu copy", "-", "-", "menu copy", "-", "prompt", "prompt", "prompt"}},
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
         {"menu copy", "-", "-", "menu copy", "-", "rows: 0", "rows: 0", "rows: 0"}},
        {"the Difference's test list",
         []() -> QWidget* {
             WinDifference* d = WinDifference::Instance();
             d->AddReference(*Measured("r"));
             d->AddTest(*Measured("t"));
             d->LstTest->selectRow(0);
             return Focus(d->LstTest) ? d->LstTest : nullptr;
         },
         [] { return Rows(WinDifference::Instance()->LstTest); },
         {"menu copy", "-", "-", "menu copy", "-", "rows: 0", "rows: 0", "rows: 0"}},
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

namespace {

// A list that takes specimens, made ready with the focus.
struct SpecimenList {
    const char* name;
    std::function<QAbstractItemView*()> focus;
};

// Every cell a list shows, and beside them what its window holds where a
// list shows less (Graph 2D's groups, Search's references).
std::string ListShows(const QAbstractItemView* list, std::size_t held)
{
    std::string shown = std::to_string(held) + ":";
    const QAbstractItemModel* m = list->model();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            shown += " " + m->index(r, c).data().toString().toStdString();
    return shown;
}

} // namespace

// Ctrl+Insert and Shift+Insert, the other Copy and Paste of Linux desktops,
// copy and paste in every list that takes specimens as Ctrl+C and Ctrl+V do:
// through the Edit menu's handlers.
TEST_F(EditKeys, TheInsertKeysCopyAndPasteInEveryListThatTakesSpecimensAsTheMenuDoes)
{
    WinCollection* collection = nullptr;
    const auto focused = [](QAbstractItemView* list) { return Focus(list) ? list : nullptr; };
    std::vector<SpecimenList> lists;
    lists.push_back({"the collection list", [&]() -> QAbstractItemView* {
                         if (!collection)
                             collection = ThreeSpecimens();
                         return focused(collection->LstId);
                     }});
    lists.push_back({"the custom light", [&]() -> QAbstractItemView* { return focused(collection->FldCustomIlluminant); }});
    lists.push_back({"the relative reference", [&]() -> QAbstractItemView* { return focused(collection->FldRelative); }});
    lists.push_back({"Graph 2D's specimens", [&]() -> QAbstractItemView* { return focused(WinGraph2D::Instance()->LstSpecimens); }});
    lists.push_back({"Graph 2D's groups", [&]() -> QAbstractItemView* { return focused(WinGraph2D::Instance()->LstGraphSets); }});
    lists.push_back({"Difference's references", [&]() -> QAbstractItemView* { return focused(WinDifference::Instance()->LstReference); }});
    lists.push_back({"Difference's tests", [&]() -> QAbstractItemView* { return focused(WinDifference::Instance()->LstTest); }});
    lists.push_back({"Search's references", [&]() -> QAbstractItemView* { return focused(WinSearch::Instance()->LstReference); }});
    for (CustomListBoxCalculate* WinCalculate::*list :
         {&WinCalculate::Lst1, &WinCalculate::Lst2, &WinCalculate::Lst3, &WinCalculate::Lst4})
        lists.push_back({"the Calculator's list", [list, focused]() -> QAbstractItemView* {
                             return focused(WinCalculate::Instance()->*list);
                         }});
    lists.push_back({"Lighting's sources", [&]() -> QAbstractItemView* { return focused(WinLighting::Instance()->LstTestSrc); }});
    const auto held = [&](const QAbstractItemView* list) {
        if (auto* graph = qobject_cast<WinGraph2D*>(list->window()); graph && list == graph->LstGraphSets)
            return graph->setlist.size();
        if (auto* search = qobject_cast<WinSearch*>(list->window()))
            return search->spec.size();
        return std::size_t(0);
    };

    const Key pastes[] = {{"Ctrl+V", Qt::Key_V, Qt::ControlModifier}, {"Shift+Insert", Qt::Key_Insert, Qt::ShiftModifier}};
    const Key copies[] = {{"Ctrl+C", Qt::Key_C, Qt::ControlModifier}, {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier}};
    int pasted = 0;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        SCOPED_TRACE(std::string(lists[i].name) + " " + std::to_string(i));
        QAbstractItemView* target = lists[i].focus();
        ASSERT_NE(target, nullptr);
        rec.Messages.clear();
        for (int k = 0; k < 2; ++k) {
            // Records of their own for each key, each seen where it went.
            const std::string id = "pasted" + std::to_string(++pasted);
            rec.Clipboard = ClipboardRecord::WriteRecords({Measured(id, 0, 0.5), Measured(id + "b", 0, 0.7)});
            const std::string before = ListShows(target, held(target));
            QTest::keyClick(target, pastes[k].key, pastes[k].modifiers);
            ReleaseModifiers();
            const std::string after = ListShows(target, held(target));
            EXPECT_NE(after, before) << pastes[k].name;
        }
        EXPECT_TRUE(rec.MessageTexts().empty());
        std::string copied[2];
        for (int k = 0; k < 2; ++k) {
            rec.Clipboard.clear();
            QTest::keyClick(target, copies[k].key, copies[k].modifiers);
            ReleaseModifiers();
            copied[k] = rec.Clipboard;
        }
        EXPECT_EQ(copied[1], copied[0]) << "Ctrl+Insert as Ctrl+C";
    }
}
