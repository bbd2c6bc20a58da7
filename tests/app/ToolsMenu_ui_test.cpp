// The Tools menu from the keyboard: Alt+T and a tool's access key open what a
// click on that tool's palette button opens, the same windows with the same
// one in front.
#include "OnTheApplication.h"
#include "support/AllWindows.h"
#include "support/AppWindowTest.h"
#include "ui/MenuBar1.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <set>
#include <vector>
#include <string>

namespace {

struct ToolCase {
    const char* Name;
    Qt::Key Key;
    QPushButton* WinTools::*Button;
    const char* Opens; // the title of the window it brings to the front
};

const ToolCase kTools[] = {
    {"MeasureSpecimens", Qt::Key_M, &WinTools::BvlMeasSpec, "Instrument Connection"},
    {"MeasureChart", Qt::Key_H, &WinTools::BvlMeasChart, "Instrument Connection"},
    {"CreateEditChart", Qt::Key_E, &WinTools::BvlDefChart, "Define Chart"},
    {"Graph", Qt::Key_G, &WinTools::BvlGraph2D, "Graph 2D"},
    {"Lighting", Qt::Key_L, &WinTools::BvlLight, "Lighting"},
    {"Calculator", Qt::Key_C, &WinTools::BvlCalculate, "Calculate"},
    {"Difference", Qt::Key_D, &WinTools::BvlDifference, "Difference"},
    {"SpectralSearch", Qt::Key_S, &WinTools::BvlSearch, "Search"},
    {"CreateLightSource", Qt::Key_R, &WinTools::BvlMakeLightSource, "Create Light Source"},
};

void PrintTo(const ToolCase& tool, std::ostream* out) { *out << tool.Name; }

// What the user sees afterwards: every shown window's title, and the one in front.
struct Seen {
    std::set<std::string> Titles;
    std::string Front;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& seen)
{
    out << "front \"" << seen.Front << "\", shown:";
    for (const std::string& t : seen.Titles)
        out << " \"" << t << "\"";
    return out;
}

Seen Look()
{
    QApplication::processEvents();
    Seen seen;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && isApplicationWindow(w))
            seen.Titles.insert(w->windowTitle().toStdString());
    if (QWidget* front = QApplication::activeWindow())
        seen.Front = front->windowTitle().toStdString();
    return seen;
}

class ToolsMenu : public OnTheApplication<AppWindowTest>, public ::testing::WithParamInterface<ToolCase> {
protected:
    void TearDown() override
    {
        DeleteAllWindows();
        OnTheApplication::TearDown();
    }

    // The application as it starts, the start window active.
    void StartAfresh()
    {
        DeleteAllWindows();
        application->Event_Open();
        WinStart* start = WinStart::Instance();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(start, 20000));
        start->activateWindow();
        QApplication::setActiveWindow(start);
        ASSERT_TRUE(QTest::qWaitForWindowActive(start, 20000));
    }
};

} // namespace

TEST_P(ToolsMenu, ItsAccessKeysOpenWhatItsPaletteButtonOpens)
{
    const ToolCase& tool = GetParam();

    ASSERT_NO_FATAL_FAILURE(StartAfresh());
    QTest::mouseClick(WinTools::Instance()->*tool.Button, Qt::LeftButton);
    const Seen clicked = Look();
    EXPECT_TRUE(clicked.Titles.count(tool.Opens)) << clicked;
    EXPECT_EQ(clicked.Front, tool.Opens) << clicked;

    ASSERT_NO_FATAL_FAILURE(StartAfresh());
    QTest::keyClick(WinStart::Instance(), Qt::Key_T, Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "Alt+T opened no menu";
    EXPECT_EQ(menu->objectName(), "ToolsMenu");
    QTest::keyClick(menu, tool.Key);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_EQ(Look(), clicked);
}

INSTANTIATE_TEST_SUITE_P(EveryTool, ToolsMenu, ::testing::ValuesIn(kTools),
                         [](const auto& info) { return std::string(info.param.Name); });

// Every menu of the bar opens from the keyboard with Alt and its letter, and
// File's Import with its own letter then.
class MenuKeys : public ToolsMenu {};

const std::pair<Qt::Key, const char*> kMenus[] = {{Qt::Key_F, "FileMenu"},  {Qt::Key_E, "EditMenu"},
                                                  {Qt::Key_T, "ToolsMenu"}, {Qt::Key_W, "WindowMenu"},
                                                  {Qt::Key_H, "HelpMenu"}};

// As the user closes them: Escape in the menu, then in the menu bar it
// leaves highlighted.
void CloseMenus()
{
    for (int i = 0; i < 4 && QApplication::activePopupWidget(); ++i)
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    if (auto* bar = qobject_cast<QMenuBar*>(QApplication::focusWidget()))
        QTest::keyClick(bar, Qt::Key_Escape);
}

TEST_F(MenuKeys, AltAndEachMenusLetterOpenThatMenu)
{
    for (const auto& [key, name] : kMenus) {
        SCOPED_TRACE(name);
        ASSERT_NO_FATAL_FAILURE(StartAfresh());
        QTest::keyClick(WinStart::Instance(), key, Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << "no menu opened";
        EXPECT_EQ(menu->objectName(), name);
        if (menu->objectName() == "FileMenu") {
            QTest::keyClick(menu, Qt::Key_I);
            auto* import = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(import, nullptr);
            EXPECT_EQ(import->objectName(), "FileImport");
        }
        CloseMenus();
    }
}

// The same from every window that carries the menu bar, the keys given to
// whatever has the focus there.
TEST_F(MenuKeys, EveryWindowsMenuBarOpensEachMenuByItsLetter)
{
    application->Event_Open();
    std::vector<QWidget*> shown = ShowAllWindows(application->NewCollectionWindow());
    // A modal window shown keeps the keys from every other.
    for (QWidget* w : shown)
        if (w && w->isModal())
            w->hide();
    int windows = 0;
    for (QWidget* w : shown) {
        if (!w || w->isModal() || !w->findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly))
            continue;
        SCOPED_TRACE(w->objectName().toStdString());
        ++windows;
        w->raise();
        w->activateWindow();
        QApplication::setActiveWindow(w);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w, 20000));
        for (const auto& [key, name] : kMenus) {
            SCOPED_TRACE(name);
            QTest::keyClick(w->focusWidget() ? w->focusWidget() : w, key, Qt::AltModifier);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            EXPECT_TRUE(menu && menu->objectName() == name) << (menu ? menu->objectName().toStdString() : "no menu");
            CloseMenus();
        }
    }
    EXPECT_GT(windows, 20);
}
