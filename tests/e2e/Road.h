#pragma once
// The application as a user meets it: started through its Open event, driven
// through the windows' own menu bars, buttons and lists, with every modal
// dialog answered by a recording platform.
#include "app/App.h"
#include "collection/WinCollection.h"
#include "testing/RecordingPlatform.h"
#include "ui/WindowRegistry.h"

#include <QString>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class QAction;
class QWidget;

class RoadTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The menu item of that caption in a window's own menu bar, after the
    // menu was opened (which brings its enabling up to date); null when absent.
    static QAction* MenuItem(QWidget* window, const QString& menu, const QString& item);
    // Opens the menu and chooses the item; false when it is missing or disabled.
    static bool Choose(QWidget* window, const QString& menu, const QString& item);
    // The same for an item of a submenu ("File", "Import", "File...").
    static bool Choose(QWidget* window, const QString& menu, const QString& submenu, const QString& item);
    // A click on a window: it becomes the active, front-most window.
    static void Activate(QWidget* window);

    // File New from the given window's menu bar; the new collection window.
    WinCollection* FileNew(QWidget* from);
    // The "+" button, the spectrum typed into the Data Editor value by value,
    // then Done. `type` is the caption in the editor's type menu.
    void TypeSpectrum(WinCollection& w, const std::string& id, const QString& type, int start, int end, int inc,
                      const std::vector<QString>& values);

    // Visible collection windows, front-most first.
    static std::vector<WinCollection*> CollectionWindows();
    // A click on a row of the list (row -1 clears the selection); Ctrl adds a row.
    static void ClickRow(WinCollection& w, int row, bool add = false);
    static std::vector<std::string> RowIds(const WinCollection& w);
    // The cells of the colour-values panel row whose first cell is `title`.
    static std::vector<std::string> PanelRow(const WinCollection& w, const std::string& title);
    static std::vector<std::string> PanelTitles(const WinCollection& w);
    // A file in the test's own folder.
    std::string TestFile(const std::string& name);

    RecordingPlatform rec;
    std::unique_ptr<App> application;
};
