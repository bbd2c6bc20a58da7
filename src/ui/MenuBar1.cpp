#include "ui/MenuBar1.h"

#include "ui/AppWindow.h"
#include "ui/TextFieldCommands.h"
#include "ui/WindowRegistry.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QMetaMethod>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace {

const char* const ItemNameProperty = "menuItemName";

// An item's keys: its own shortcut, then the keys Linux desktops give the
// same command (Ctrl+Insert copies, Shift+Insert pastes), so that a list
// takes them as its menu's Copy and Paste, as a text field takes them as its
// own.
QList<QKeySequence> ItemKeys(const MenuItemData& item)
{
    QList<QKeySequence> keys;
    if (item.Shortcut.empty())
        return keys;
    keys.append(QKeySequence(QString::fromStdString(PortableShortcut(item.Shortcut))));
    if (item.Name == "EditCopy")
        keys.append(QKeySequence(Qt::CTRL | Qt::Key_Insert));
    else if (item.Name == "EditPaste")
        keys.append(QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    return keys;
}

QPointer<QObject>& ApplicationTarget()
{
    static QPointer<QObject> target;
    return target;
}

QByteArray Signature(const QString& itemName)
{
    return QByteArray::fromStdString(HandlerName(itemName.toStdString())) + "()";
}

bool Declares(const QObject* target, const QByteArray& signature)
{
    return target && target->metaObject()->indexOfMethod(signature.constData()) >= 0;
}

// Calls a bool handler of that signature; false when it is not declared.
bool CallHandler(QObject* target, const QByteArray& signature)
{
    if (!Declares(target, signature))
        return false;
    QMetaMethod method = target->metaObject()->method(target->metaObject()->indexOfMethod(signature.constData()));
    bool handled = false;
    if (method.returnType() == QMetaType::Bool)
        method.invoke(target, Qt::DirectConnection, Q_RETURN_ARG(bool, handled));
    else
        method.invoke(target, Qt::DirectConnection);
    return handled;
}

// The window, its focused control and the application, in command order.
std::vector<QObject*> Chain(QWidget* window)
{
    std::vector<QObject*> chain;
    if (window)
        chain.push_back(window);
    QWidget* focus = window ? window->focusWidget() : QApplication::focusWidget();
    if (focus && focus != window) {
        chain.push_back(focus);
        // A text field acts on its own text as its keys do.
        if (TextFieldCommands* field = TextFieldCommands::For(focus))
            chain.push_back(field);
    }
    if (QObject* application = ApplicationTarget())
        chain.push_back(application);
    return chain;
}

// A list of one of our windows that has the focus itself, where Qt's own
// copy of the current cell would answer a Copy key.
bool HoldsBuiltInCopy(QObject* watched)
{
    auto* list = qobject_cast<QAbstractItemView*>(watched);
    if (!list || list != QApplication::focusWidget())
        return false;
    const QWidget* window = list->window();
    return window->windowType() != Qt::Popup && !qobject_cast<const QDialog*>(window);
}

void ForEachItem(MenuItemData& item, const std::function<void(MenuItemData&)>& f)
{
    for (auto& child : item.Children) {
        f(child);
        ForEachItem(child, f);
    }
}

} // namespace

WindowMenuItem::WindowMenuItem(QWidget* w) : mWin(w), Text(WindowName(w)) {}

bool WindowMenuItem::IsWindow(const QWidget* w) const { return w && mWin.data() == w; }

bool WindowMenuItem::Event_Action()
{
    if (QWidget* w = mWin.data())
        ShowInFront(w);
    return false;
}

MenuBar1& MenuBar1::Instance()
{
    static MenuBar1* instance = new MenuBar1;  // lives for the whole run
    return *instance;
}

void MenuBar1::SetApplicationTarget(QObject* target) { ApplicationTarget() = target; }

MenuBar1::MenuBar1()
{
    // Shortcuts of disabled items do not fire, so enabling follows the focus
    // and every key of an item's shortcut as well as the opening of a menu.
    if (auto* application = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        connect(application, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (now && !qobject_cast<QMenu*>(now) && !qobject_cast<QMenuBar*>(now))
                UpdateMenus(now->window());
        });
        application->installEventFilter(this);
    }
}

bool MenuBar1::IsItemShortcut(const QKeyEvent& key) const
{
    const QKeySequence pressed(QKeyCombination(key.modifiers() & ~Qt::KeypadModifier, Qt::Key(key.key())));
    std::function<bool(const MenuItemData&)> holds = [&](const MenuItemData& parent) {
        for (const MenuItemData& item : parent.Children)
            if (ItemKeys(item).contains(pressed) || holds(item))
                return true;
        return false;
    };
    return holds(model_.Root());
}

bool MenuBar1::eventFilter(QObject* watched, QEvent* event)
{
    // Qt asks the focused control whether it takes the key itself before it
    // looks the key up among the shortcuts: the moment to set the enabled
    // states anew, so that the key finds its item as its menu would show it
    // now, whatever changed since the focus last moved. The question goes on
    // to the control's parents; it is answered once, at the control (at the
    // window when nothing has the focus).
    if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        QWidget* focus = QApplication::focusWidget();
        const bool first = focus ? w == focus : w->isWindow();
        if (first && !qobject_cast<QMenu*>(w) && !qobject_cast<QMenuBar*>(w) &&
            IsItemShortcut(*static_cast<QKeyEvent*>(event)))
            UpdateMenus(w->window());
    }
    // A Copy key that no enabled item took goes on to the focused control,
    // and a list of Qt's would copy its current cell by itself: in a list of
    // our windows the clipboard changes only through the menu's own Copy.
    // Lists have no Cut or Paste of their own (Shift+Delete, Qt's Cut on X11,
    // is a delete key to them), and the lists of a popup or a dialog, a
    // completion list among them, keep every key as Qt gives it.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy) &&
        HoldsBuiltInCopy(watched))
        return true;
    return QObject::eventFilter(watched, event);
}

void MenuBar1::AppendWindowMenuItem(std::unique_ptr<WindowMenuItem> item)
{
    entries_.push_back(std::move(item));
    emit Changed();
}

void MenuBar1::RemoveWindowMenuItem(const WindowMenuItem* item)
{
    auto it = std::find_if(entries_.begin(), entries_.end(), [item](auto& e) { return e.get() == item; });
    if (it != entries_.end()) {
        entries_.erase(it);
        emit Changed();
    }
}

QMenuBar* MenuBar1::CreateMenuBar(QWidget* window)
{
    auto* bar = new QMenuBar(window);
    bars_.erase(std::remove(bars_.begin(), bars_.end(), nullptr), bars_.end());
    bars_.emplace_back(bar);
    for (const MenuItemData& title : model_.Root().Children) {
        QMenu* menu = bar->addMenu(QString::fromStdString(title.Text));
        menu->setObjectName(QString::fromStdString(title.Name));
        Populate(menu, title, window);
        connect(menu, &QMenu::aboutToShow, this, [this, window] { UpdateMenus(window); });
    }
    SyncActions(bar);
    connect(this, &MenuBar1::Changed, bar, [this, bar] { SyncActions(bar); });
    return bar;
}

void MenuBar1::Populate(QMenu* menu, const MenuItemData& parent, QWidget* window)
{
    for (const MenuItemData& item : parent.Children) {
        QString name = QString::fromStdString(item.Name);
        if (item.IsSeparator()) {
            QAction* separator = menu->addSeparator();
            separator->setProperty(ItemNameProperty, name);
            continue;
        }
        if (item.Kind == MenuItemKind::ApplicationMenu && item.Text.empty()) {
            // The Window menu's empty application-menu item has nothing to show here.
            continue;
        }
        if (!item.Children.empty()) {
            QMenu* sub = menu->addMenu(QString::fromStdString(item.Text));
            sub->setObjectName(name);
            sub->menuAction()->setProperty(ItemNameProperty, name);
            Populate(sub, item, window);
            continue;
        }
        QAction* action = menu->addAction(QString::fromStdString(item.Text));
        action->setProperty(ItemNameProperty, name);
        if (!item.Shortcut.empty())
            action->setShortcuts(ItemKeys(item));
        if (item.Kind == MenuItemKind::Quit)
            action->setMenuRole(QAction::QuitRole);
        else if (item.Kind == MenuItemKind::Preferences)
            action->setMenuRole(QAction::PreferencesRole);
        else if (item.Kind == MenuItemKind::ApplicationMenu)
            action->setMenuRole(QAction::AboutRole);
        else
            action->setMenuRole(QAction::NoRole);
        QPointer<QWidget> host(window);
        connect(action, &QAction::triggered, this, [this, name, host] {
            QWidget* target = host ? host.data() : QApplication::activeWindow();
            UpdateMenus(target);
            if (const MenuItemData* data = model_.FindItem(name.toStdString()); data && !data->Enabled)
                return;
            Dispatch(name, target);
        });
    }
}

void MenuBar1::SyncActions(QMenuBar* bar)
{
    std::function<void(QMenu*)> sync = [&](QMenu* menu) {
        if (menu->objectName() == QLatin1String("WindowMenu"))
            SyncWindowMenu(menu);
        for (QAction* action : menu->actions()) {
            QString name = action->property(ItemNameProperty).toString();
            const MenuItemData* item = name.isEmpty() ? nullptr : model_.FindItem(name.toStdString());
            if (!item)
                continue;
            action->setVisible(item->Visible);
            if (!item->IsSeparator()) {
                action->setEnabled(item->Enabled);
                action->setText(QString::fromStdString(item->Text));
            }
            if (QMenu* sub = action->menu())
                sync(sub);
        }
    };
    for (QAction* top : bar->actions())
        if (QMenu* menu = top->menu())
            sync(menu);
}

void MenuBar1::SyncWindowMenu(QMenu* menu)
{
    for (QAction* action : menu->actions())
        if (action->property("windowEntry").toBool())
            menu->removeAction(action), action->deleteLater();
    for (const auto& entry : entries_) {
        // A title's "&" is shown as itself, never taken as an access letter.
        QAction* action = menu->addAction(QString(entry->Text).replace(QLatin1Char('&'), QLatin1String("&&")));
        action->setProperty("windowEntry", true);
        QPointer<WindowMenuItem> target(entry.get());
        connect(action, &QAction::triggered, this, [target] {
            if (target)
                target->Event_Action();
        });
    }
}

bool MenuBar1::Dispatch(const QString& itemName, QWidget* window)
{
    const QByteArray signature = Signature(itemName);
    for (QObject* target : Chain(window))
        if (CallHandler(target, signature))
            return true;
    return false;
}

bool MenuBar1::HasHandler(const QString& itemName, QWidget* window) const
{
    const QByteArray signature = Signature(itemName);
    for (QObject* target : Chain(window))
        if (Declares(target, signature))
            return true;
    return false;
}

void MenuBar1::UpdateMenus(QWidget* window)
{
    ForEachItem(model_.Root(), [&](MenuItemData& item) {
        if (item.IsSeparator() || !item.Children.empty())
            return;
        bool enabled = false;
        if (item.Kind == MenuItemKind::Quit)
            enabled = true;  // the platform's own command
        else if (item.AutoEnabled)
            enabled = HasHandler(QString::fromStdString(item.Name), window);
        model_.SetEnabled(item.Name, enabled);
    });
    static const QByteArray enabling = "Event_EnableMenuItems()";
    if (QObject* application = ApplicationTarget())
        CallHandler(application, enabling);
    if (window) {
        CallHandler(window, enabling);
        if (QWidget* focus = window->focusWidget(); focus && focus != window) {
            CallHandler(focus, enabling);
            if (TextFieldCommands* field = TextFieldCommands::For(focus))
                CallHandler(field, enabling);
        }
    }
    emit Changed();
}
