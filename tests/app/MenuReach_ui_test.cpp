#include "ui/MenuBar1.h"
#include "testing/RecordingPlatform.h"
#include "support/AllWindows.h"
#include "OnTheApplication.h"
#include "support/AppWindowTest.h"

#include <QApplication>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

class MenuReach : public OnTheApplication<AppWindowTest> {
protected:
    // The windows are the test's own: none may outlive it.
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }
};

// Served by the application object, whichever window is in front.
const std::set<std::string> kApplicationItems = {"FileNew",         "FileOpen",          "FileClose",
                                                 "FileQuit",        "ImportFile",        "ImportPRxxx",
                                                 "HelpHelp",        "HelpPreferences",   "HelpAboutVantorel",
                                                 "ToolsMeasSpec",   "ToolsMeasChart",    "ToolsDefChart",
                                                 "ToolsGraph2D",    "ToolsLight",        "ToolsCalculate",
                                                 "ToolsDifference", "ToolsSearch",       "ToolsMakeLightSource"};
// The collection window's own commands; Copy and Paste through its lists.
const std::set<std::string> kCollectionItems = {"FileSave",      "FileSaveAs", "FileSaveGraph",
                                                "FileCreateReport", "FileExport", "FilePageSetup",
                                                "FilePrint",     "EditCopy",   "EditPaste"};
// The search window's export; Copy and Paste through its reference list.
const std::set<std::string> kSearchItems = {"FileExport", "EditCopy", "EditPaste"};
// An item whose handler, the import command, is still to be built.
const std::set<std::string> kPending = {};
// Lighting's Copy and Paste are its source list's: enabled by the window's
// rule whatever has the focus, they act only once the list has it.
const std::set<std::string> kLightingListItems = {"EditCopy", "EditPaste"};

// The command actions of a window's own menu bar, with their item names.
std::vector<std::pair<std::string, QAction*>> CommandActions(QWidget* window)
{
    std::vector<std::pair<std::string, QAction*>> out;
    auto* bar = window->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
    if (!bar)
        return out;
    std::function<void(QMenu*)> walk = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (QMenu* sub = a->menu()) {
                walk(sub);
                continue;
            }
            const QString name = a->property("menuItemName").toString();
            if (!a->isSeparator() && !name.isEmpty())
                out.emplace_back(name.toStdString(), a);
        }
    };
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            walk(menu);
    return out;
}

} // namespace

TEST_F(MenuReach, EveryCommandOfEveryWindowsMenuBarReachesItsHandler)
{
    application->Event_Open();
    WinCollection* collection = application->NewCollectionWindow();
    const std::vector<QWidget*> windows = ShowAllWindows(collection);
    MenuBar1& bar = MenuBar1::Instance();
    for (QWidget* w : windows) {
        ASSERT_NE(w, nullptr);
        SCOPED_TRACE(w->objectName().toStdString());
        windowRegistry().notifyActivated(w);
        bar.UpdateMenus(w);
        std::set<std::string> served = kApplicationItems;
        if (w == WinCalculate::Instance())
            served.insert({"EditCopy", "EditPaste"});
        if (w == collection)
            served.insert(kCollectionItems.begin(), kCollectionItems.end());
        if (w == WinSearch::Instance())
            served.insert(kSearchItems.begin(), kSearchItems.end());
        if (w == WinDefineChart::Instance())
            served.insert("FileClose");  // its own: it closes itself
        if (w == WinLighting::Instance())
            served.insert({"FileExport", "FileCreateReport"});
        if (w == WinDifference::Instance())
            served.insert({"FileExport", "EditCopy", "EditPaste"});
        if (w == WinDefineChartEmisMon::Instance())
            served.insert("FileSaveAs");
        if (w == WinDiffGraphChart::Instance())
            served.insert({"FileSaveGraph", "FilePageSetup", "FilePrint"});
        if (w == WinGraph2D::Instance())
            served.insert({"FileSaveGraph", "FilePageSetup", "FilePrint", "EditCopy", "EditPaste"});
        const auto actions = CommandActions(w);
        if ((w->windowFlags().testFlag(Qt::Tool) || w == WinPRxxxType::Instance()) && actions.empty())
            continue;  // a palette or a chooser without menus
        ASSERT_FALSE(actions.empty());
        std::set<std::string> seen;
        for (const auto& [name, action] : actions) {
            seen.insert(name);
            const bool handled = bar.HasHandler(QString::fromStdString(name), w);
            EXPECT_EQ(handled, served.count(name) == 1) << name;
            // Nothing the user can choose falls on deaf ears.
            const bool theListsOwn = w == WinLighting::Instance() && kLightingListItems.count(name);
            if (action->isVisible() && action->isEnabled() && !kPending.count(name) && !theListsOwn) {
                EXPECT_TRUE(handled) << name << " is enabled without a handler";
            }
        }
        for (const std::string& name : served)
            EXPECT_EQ(seen.count(name), 1u) << name << " has no action in the menu bar";
    }

    // Chosen from the collection window's own menu bar, Save As asks for a name.
    collection->EnableSaveAs = true;
    for (const auto& [name, action] : CommandActions(collection))
        if (name == "FileSaveAs") {
            bar.UpdateMenus(collection);
            action->trigger();
        }
    ASSERT_EQ(rec.FileRequests.size(), 1u);
    EXPECT_EQ(rec.FileRequests[0].Kind, "Save");
    collection->Session().SetModified(false);
}
