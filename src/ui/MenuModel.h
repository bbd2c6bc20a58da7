#pragma once
// The one shared menu model: names, captions, shortcuts and enabling of every
// item of the File, Edit, Tools, Window and Help menus. Every window's menu bar is
// built from it, so a change made here shows in all of them.
#include <string>
#include <string_view>
#include <vector>

enum class MenuItemKind { Plain, Separator, Quit, Preferences, ApplicationMenu };

struct MenuItemData {
    std::string Name;
    std::string Text;
    std::string Shortcut;  // "Cmd+Shift+S" form; empty for none
    bool AutoEnabled = true;
    bool Visible = true;
    bool Enabled = true;
    MenuItemKind Kind = MenuItemKind::Plain;
    std::vector<MenuItemData> Children;

    // The direct child of that name (compared without regard to case), or null.
    MenuItemData* Child(std::string_view name);
    const MenuItemData* Child(std::string_view name) const;
    bool IsSeparator() const { return Kind == MenuItemKind::Separator; }
};

class MenuModel {
public:
    // Builds File, Edit, Tools, Window and Help with their items.
    MenuModel();

    // The menu titles with their items.
    MenuItemData& Root() { return root_; }
    const MenuItemData& Root() const { return root_; }

    // Finds an item by name anywhere in the tree; null when there is none.
    MenuItemData* FindItem(std::string_view name);
    const MenuItemData* FindItem(std::string_view name) const;

    // Sets the Enabled state or the caption of a named item; unknown names are ignored.
    void SetEnabled(std::string_view name, bool enabled);
    void SetText(std::string_view name, std::string_view text);

    // Raised count of changes, so menu bars know when to refresh.
    unsigned Revision() const { return revision_; }

private:
    void Untitled0();
    void Untitled1();
    // The Tools palette's buttons, for a user without a mouse.
    void ToolsMenu();
    void Untitled2();
    void Untitled3();

    MenuItemData root_;
    unsigned revision_ = 0;
};

// "Cmd+Shift+S" -> "Ctrl+Shift+S": the command key becomes Ctrl.
std::string PortableShortcut(std::string_view shortcut);

// "_FileSave_Action": the name of the handler that serves an item.
std::string HandlerName(std::string_view itemName);
