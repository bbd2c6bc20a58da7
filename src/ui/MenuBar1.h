#pragma once
// The application's one menu bar. Its items live in one shared MenuModel; every
// top-level window shows a QMenuBar built from that model and kept in step with
// it. A command goes to a handler named after the item ("_FileSave_Action",
// declared Q_INVOKABLE or as a slot, returning bool): first the active window's,
// then the focused control's, then the application object's; the first that
// returns true ends the walk. Before a menu opens, when the focus moves and
// when a key of an item's shortcut is pressed, auto-enabled items are enabled
// when a handler is in reach, then `Event_EnableMenuItems` of the
// application, the window and the focused control (where declared) adjust them.
#include "ui/MenuModel.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

class QAction;
class QKeyEvent;
class QMenu;
class QMenuBar;
class QWidget;

// One entry of the Window menu, standing for one collection window.
class WindowMenuItem : public QObject {
    Q_OBJECT
public:
    // Takes the window's title at this moment as the entry's caption.
    explicit WindowMenuItem(QWidget* w);

    QPointer<QWidget> mWin;
    QString Text;

    // True exactly when w is the window this entry stands for.
    bool IsWindow(const QWidget* w) const;
    // Shows the window and brings it to the front; not a handled command.
    bool Event_Action();
};

class MenuBar1 : public QObject {
    Q_OBJECT
public:
    // The shared instance, built on first use.
    static MenuBar1& Instance();

    MenuModel& Model() { return model_; }

    // The object a command reaches last, after the window and its focused
    // control: the application object, set when it starts (null: none).
    static void SetApplicationTarget(QObject* target);

    // The Window menu's entries after its application-menu item, in opening order.
    const std::vector<std::unique_ptr<WindowMenuItem>>& WindowMenuItems() const { return entries_; }
    void AppendWindowMenuItem(std::unique_ptr<WindowMenuItem> item);
    void RemoveWindowMenuItem(const WindowMenuItem* item);

    // A menu bar for `window` that follows the shared model.
    QMenuBar* CreateMenuBar(QWidget* window);

    // Sends a command to its handler; true when one handled it.
    bool Dispatch(const QString& itemName, QWidget* window);
    // True when a handler of the item is in reach from `window`.
    bool HasHandler(const QString& itemName, QWidget* window) const;
    // Runs the enabling for `window` and brings every menu bar up to date.
    void UpdateMenus(QWidget* window);

signals:
    void Changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MenuBar1();
    // True when the key is one of the items' shortcuts.
    bool IsItemShortcut(const QKeyEvent& key) const;
    void Populate(QMenu* menu, const MenuItemData& item, QWidget* window);
    void SyncActions(QMenuBar* bar);
    void SyncWindowMenu(QMenu* menu);

    MenuModel model_;
    std::vector<std::unique_ptr<WindowMenuItem>> entries_;
    std::vector<QPointer<QMenuBar>> bars_;
};

// The application menu's item of that name, as the windows look their items up.
inline MenuItemData* MenuItem(const char* name) { return MenuBar1::Instance().Model().FindItem(name); }
