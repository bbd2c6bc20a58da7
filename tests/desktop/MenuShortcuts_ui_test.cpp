// The menu items' shortcuts, pressed through the X server under a window
// manager right after a change in the window that no focus move followed:
// the key runs its item exactly when the item's menu, opened at that moment,
// would show it enabled.
#include "Desktop.h"

#include "calculator/CustomListBoxCalculate.h"
#include "calculator/WinCalculate.h"
#include "collection/ClipboardRecord.h"
#include "collection/WinCollectionFixture.h"
#include "collection/CustomListBoxGraph2D.h"
#include "collection/WinGraph2D.h"
#include "difference/CustomListBoxDifference.h"
#include "difference/WinDifference.h"
#include "lighting/CustomListBoxLighting.h"
#include "lighting/LightSources.h"
#include "lighting/WinLighting.h"
#include "search/CustomListBoxSearch.h"
#include "search/WinSearch.h"
#include "support/TempFolder.h"
#include "support/TopLevelWindows.h"
#include "ui/MenuBar1.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <filesystem>
#include <functional>
#include <vector>

namespace {

constexpr xcb_keysym_t kControl = 0xffe3; // Control_L
constexpr xcb_keysym_t kShift = 0xffe1;   // Shift_L

// One item's shortcut in one window. `open` shows the window with the item
// off and gives the control that has the focus; `enable` and `disable` change
// the window's state, nothing else; `arm` readies what `ran` looks at.
struct Shortcut {
    const char* window;
    const char* item;
    Qt::Key key;
    bool shift;
    std::function<QWidget*()> open;
    std::function<void()> enable;
    std::function<void()> disable; // empty: nothing but a focus move turns it off
    std::function<void()> arm;
    std::function<bool()> ran;
};

// The item's action in the window's own menu bar.
QAction* ActionOf(QWidget* window, const char* item)
{
    auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return nullptr;
    for (QAction* a : bar->findChildren<QAction*>())
        if (a->property("menuItemName").toString() == QLatin1String(item))
            return a;
    return nullptr;
}

class ShortcutsOnTheDesktop : public CollectionWindowTest {
protected:
    void SetUp() override
    {
        CollectionWindowTest::SetUp();
        ASSERT_WINDOW_MANAGER();
        qApp->installEventFilter(&released);
        focusMoves = QObject::connect(qApp, &QApplication::focusChanged, [this] { ++moves; });
    }
    void TearDown() override
    {
        QObject::disconnect(focusMoves);
        qApp->removeEventFilter(&released);
        for (auto& w : windows)
            if (w)
                w->Session().SetModified(false);
        DeleteAllWindows();
        CollectionWindowTest::TearDown();
    }

    // A collection window holding three specimens, neither modified nor savable.
    WinCollection* Unchanged(const char* title)
    {
        WinCollection* w = NewWindow(title);
        for (const char* id : {"b", "c", "a"})
            w->AddSpecimen(Measured(id));
        w->Session().SetModified(false);
        w->setWindowModified(false);
        w->EnableSave = w->EnableSaveAs = false;
        return w;
    }

    // Shows the window in front with the focus on `focus`, and waits until
    // the window manager and Qt say so and the focus has settled.
    static bool Front(QWidget* focus)
    {
        QWidget* window = focus->window();
        ShowInFront(window);
        focus->setFocus();
        return desktop::RunUntil(
            [&] { return QApplication::activeWindow() == window && QApplication::focusWidget() == focus; }, 10000);
    }

    // Ctrl (and Shift) and the key through the X server; true once the key's
    // release has come, so its press has been handled.
    bool Press(const Shortcut& s)
    {
        released.key = s.key;
        released.seen = false;
        const auto letter = static_cast<xcb_keysym_t>(QChar(s.key).toLower().unicode());
        if (s.shift)
            input.Keys({kControl, kShift, letter});
        else
            input.Keys({kControl, letter});
        return desktop::RunUntil([&] { return released.seen; }, 10000);
    }

    // Notes the release of one key, wherever it goes.
    struct Release : QObject {
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(e)->key() == key)
                seen = true;
            return false;
        }
        int key = 0;
        bool seen = false;
    } released;

    // The clipboard given a copy since `arm`.
    std::function<void()> ArmClipboard()
    {
        return [this] { rec.Clipboard = "untouched"; };
    }
    std::function<bool()> Copied()
    {
        return [this] { return rec.Clipboard != "untouched"; };
    }

    desktop::FakeInput input;
    QMetaObject::Connection focusMoves;
    int moves = 0;
    TempFolder folder{"shortcuts"};
};

} // namespace

TEST_F(ShortcutsOnTheDesktop, AShortcutRunsItsItemExactlyWhenItsMenuWouldShowItEnabled)
{
    WinCollection* saved = nullptr;
    const std::filesystem::path file = folder / "small.vantorel";
    WinLighting* lighting = nullptr;
    WinSearch* search = nullptr;
    WinCalculate* calculator = nullptr;
    WinDifference* difference = nullptr;
    std::size_t requests = 0;
    int prints = 0, setups = 0, rows = 0;
    const std::string light = ClipboardRecord::WriteRecords({LightFromIlluminant(8, "F2")});

    const std::vector<Shortcut> cases = {
        // The sort of a click on the ID1 heading marks the list modified.
        {"collection", "FileSave", Qt::Key_S, false,
         [&] {
             saved = Unchanged("small");
             saved->Session().SetFile(file);
             return saved->LstId;
         },
         [&] { saved->LstId_SortColumn(1); }, [&] { saved->EnableSave = false; },
         [&] { std::filesystem::remove(file); }, [&] { return std::filesystem::exists(file); }},
        {"collection", "FileSaveAs", Qt::Key_S, true,
         [&] { return Unchanged("save as")->LstId; }, [&] { windows.back()->LstId_SortColumn(1); },
         [&] {
             windows.back()->Session().SetModified(false);
             windows.back()->EnableSaveAs = false;
         },
         [&] { requests = rec.FileRequests.size(); }, [&] { return rec.FileRequests.size() > requests; }},
        {"collection", "EditCopy", Qt::Key_C, false,
         [&] {
             WinCollection* w = Unchanged("copy");
             Select(*w, {0, 1, 2});
             return w->LstId;
         },
         [&] { windows.back()->LstId_SortColumn(1); },
         [&] {
             windows.back()->Session().SetModified(false);
             windows.back()->EnableSaveAs = false;
         },
         ArmClipboard(), Copied()},
        // Paste is on wherever a collection's list has the focus: the key
        // runs it once the clipboard holds what the user copied.
        {"collection", "EditPaste", Qt::Key_V, false, [&] { return Unchanged("paste")->LstId; },
         [&] { rec.Clipboard = light; }, {}, [&] { rows = windows.back()->ListModel()->rowCount(); },
         [&] { return windows.back()->ListModel()->rowCount() > rows; }},
        // A light dropped from its collection can be copied from the sources.
        {"Lighting", "EditCopy", Qt::Key_C, false,
         [&] {
             WinCollection* lights = NewWindow("lights");
             lights->AddSpecimen(LightFromIlluminant(8, "F2"));
             lighting = WinLighting::Instance();
             return lighting->LstTestSrc;
         },
         [&] {
             windowRegistry().notifyActivated(windows.back());
             lighting->LstTestSrc_DropObject("0");
             windowRegistry().notifyActivated(lighting);
         },
         [&] { lighting->EnableExportCRI = false; }, ArmClipboard(), Copied()},
        {"Lighting", "EditPaste", Qt::Key_V, false, [&] { return WinLighting::Instance()->LstTestSrc; },
         [&] { rec.Clipboard = light; }, {}, [&] { rows = lighting->LstTestSrc->rowCount(); },
         [&] { return lighting->LstTestSrc->rowCount() > rows; }},
        // A completed search copies the reference selected.
        {"Search", "EditCopy", Qt::Key_C, false,
         [&] {
             WinCollection* c = NewWindow("references");
             c->AddSpecimen(Measured("one"));
             c->AddSpecimen(Measured("two", 3, 0.8));
             search = WinSearch::Instance();
             windowRegistry().notifyActivated(c);
             search->LstReference_DropObject("1");
             windowRegistry().notifyActivated(search);
             search->BtnSearch_Action();
             search->LstReference->clearSelection();
             return search->LstReference;
         },
         [&] { search->LstReference->selectRow(0); }, [&] { search->LstReference->clearSelection(); },
         ArmClipboard(), Copied()},
        // A row selected in the focused operand list is what Copy takes.
        {"Calculator", "EditCopy", Qt::Key_C, false,
         [&] {
             WinCollection* c = NewWindow("operands");
             c->AddSpecimen(Measured("A"));
             calculator = WinCalculate::Instance();
             windowRegistry().notifyActivated(c);
             calculator->Lst2_DropObject("0");
             calculator->Lst2->clearSelection();
             return calculator->Lst2;
         },
         [&] { calculator->Lst2->selectRow(0); }, [&] { calculator->Lst2->clearSelection(); }, ArmClipboard(),
         Copied()},
        // Differences to copy exist once a test specimen is dropped.
        {"Difference", "EditCopy", Qt::Key_C, false,
         [&] {
             WinCollection* c = NewWindow("tests");
             c->AddSpecimen(Measured("test"));
             difference = WinDifference::Instance();
             difference->AddReference(*Measured("white", 3, 0.9));
             return difference->LstTest;
         },
         [&] {
             windowRegistry().notifyActivated(windows.back());
             difference->LstTest_DropObject("0");
             windowRegistry().notifyActivated(difference);
         },
         [&] { difference->EnableDiffExport = false; }, ArmClipboard(), Copied()},
        // The graph window's items are always on: the key runs them.
        // Print asks for the page setup first where the front collection has none.
        {"Graph 2D", "FilePrint", Qt::Key_P, false, [&] { return WinGraph2D::Instance()->LstGraphSets; }, [] {}, {},
         [&] { prints = rec.Prints + rec.PageSetups; }, [&] { return rec.Prints + rec.PageSetups > prints; }},
        {"Graph 2D", "FilePageSetup", Qt::Key_P, true, [&] { return WinGraph2D::Instance()->LstGraphSets; }, [] {},
         {}, [&] { setups = rec.PageSetups; }, [&] { return rec.PageSetups > setups; }},
    };

    for (const Shortcut& s : cases) {
        SCOPED_TRACE(std::string(s.window) + " " + s.item);
        QWidget* focus = s.open();
        ASSERT_TRUE(Front(focus));
        QAction* action = ActionOf(focus->window(), s.item);
        ASSERT_NE(action, nullptr);
        const int movesBefore = moves;
        if (s.disable) {
            EXPECT_FALSE(action->isEnabled()) << "on before the change";
        }

        s.enable();
        s.arm();
        ASSERT_TRUE(Press(s));
        EXPECT_TRUE(s.ran()) << "the key did nothing";
        EXPECT_TRUE(action->isEnabled()) << "the menu shows the item off";

        if (s.disable) {
            s.disable();
            s.arm();
            ASSERT_TRUE(Press(s));
            EXPECT_FALSE(s.ran()) << "the key ran an item its menu shows off";
            EXPECT_FALSE(action->isEnabled());
        }
        EXPECT_EQ(moves, movesBefore) << "the focus moved";
    }
}
