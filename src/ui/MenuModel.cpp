/*
 * Builds the tree of menu items that MenuBar1 turns into each window's menu bar, and finds and
 * changes items by name. The constructor fills root_ once, one builder per top-level menu;
 * afterwards SetEnabled and SetText change items in place through FindItem. The name ties the
 * parts together: it finds the item, marks its QAction and, through HandlerName, picks the method
 * that serves it. Nothing here notifies the bars; they read the model again when MenuBar1 emits
 * Changed.
 */
#include "ui/MenuModel.h"

#include "common/TextCompare.h"

namespace {

MenuItemData Item(std::string name, std::string text, std::string shortcut = {}, bool autoEnabled = true,
                  bool visible = true, MenuItemKind kind = MenuItemKind::Plain)
{
    MenuItemData item;
    item.Name = std::move(name);
    item.Text = std::move(text);
    item.Shortcut = std::move(shortcut);
    item.AutoEnabled = autoEnabled;
    item.Visible = visible;
    item.Kind = kind;
    return item;
}

// MenuBar1 recognises a separator by its Kind; the "-" caption is not shown.
MenuItemData Separator(std::string name)
{
    return Item(std::move(name), "-", {}, true, true, MenuItemKind::Separator);
}

// Searches depth first and returns the first match, so of two items whose names differ only in
// case, the later one is never reached. The node passed in is not tested itself. The result points
// into a Children vector and dangles once that vector reallocates.
MenuItemData* FindIn(MenuItemData& node, std::string_view name)
{
    for (auto& child : node.Children) {
        if (EqualsIgnoringCase(child.Name, name))
            return &child;
        if (MenuItemData* found = FindIn(child, name))
            return found;
    }
    return nullptr;
}

} // namespace

MenuItemData* MenuItemData::Child(std::string_view name)
{
    for (auto& child : Children)
        if (EqualsIgnoringCase(child.Name, name))
            return &child;
    return nullptr;
}

const MenuItemData* MenuItemData::Child(std::string_view name) const
{
    return const_cast<MenuItemData*>(this)->Child(name);
}

// The order of these calls is the order of the titles in the bar.
MenuModel::MenuModel()
{
    Untitled0();
    Untitled1();
    ToolsMenu();
    Untitled2();
    Untitled3();
}

void MenuModel::Untitled0()
{
    MenuItemData menu = Item("FileMenu", "&File");
    auto& c = menu.Children;
    c.push_back(Item("FileNew", "New", "Cmd+N"));
    c.push_back(Item("FileOpen", "Open...", "Cmd+O"));
    c.push_back(Item("FileOpenRecent", "Open Recent", {}, true, false));
    // With autoEnabled false, each UpdateMenus pass first disables this item even if a handler is
    // in reach; it must then be enabled explicitly, for example by an Event_EnableMenuItems
    // handler.
    c.push_back(Item("FileClose", "Close Window", "Cmd+W", false));
    c.push_back(Separator("UntitledSeparator"));
    c.push_back(Item("FileSave", "Save...", "Cmd+S"));
    c.push_back(Item("FileSaveAs", "Save As...", "Cmd+Shift+S"));
    c.push_back(Item("FileSaveGraph", "Save Graph..."));
    c.push_back(Item("FileReverttoSaved", "Revert to Saved..."));
    c.push_back(Separator("UntitledSeparator0"));
    c.push_back(Item("FileCreateReport", "Create Report..."));
    c.push_back(Separator("UntitledSeparator3"));
    // An item with children becomes a submenu. UpdateMenus skips it and sets only the items inside
    // it, so it needs no handler of its own.
    MenuItemData import = Item("FileImport", "&Import");
    import.Children.push_back(Item("ImportFile", "File..."));
    import.Children.push_back(Item("ImportPRxxx", "Photo Research..."));
    c.push_back(std::move(import));
    c.push_back(Item("FileExport", "Export..."));
    c.push_back(Separator("UntitledSeparator1"));
    c.push_back(Item("FilePageSetup", "Page Setup...", "Cmd+Shift+P"));
    c.push_back(Item("FilePrint", "Print...", "Cmd+P"));
    c.push_back(Separator("UntitledMenu0"));
    c.push_back(Item("FileQuit", "Quit", "Cmd+Q", true, true, MenuItemKind::Quit));
    root_.Children.push_back(std::move(menu));
}

void MenuModel::Untitled1()
{
    MenuItemData menu = Item("EditMenu", "&Edit");
    auto& c = menu.Children;
    c.push_back(Item("EditCut", "Cut", "Cmd+X"));
    // ItemKeys compares the names "EditCopy" and "EditPaste" exactly to add the Insert keys, so a
    // renamed item would lose them.
    c.push_back(Item("EditCopy", "Copy", "Cmd+C"));
    c.push_back(Item("EditPaste", "Paste", "Cmd+V"));
    c.push_back(Separator("UntitledSeparator2"));
    c.push_back(Item("EditSelectAll", "Select All", "Cmd+A"));
    root_.Children.push_back(std::move(menu));
}

void MenuModel::ToolsMenu()
{
    // The palette's buttons take no focus: here each is reached by its
    // access key. The captions are the buttons', in their order.
    MenuItemData menu = Item("ToolsMenu", "&Tools");
    // The access letters M, H, E, G, L, C, D, S and R are all different, so each key picks one
    // item; a new caption needs a letter not yet taken.
    auto& c = menu.Children;
    c.push_back(Item("ToolsMeasSpec", "&Measure Specimens"));
    c.push_back(Item("ToolsMeasChart", "Measure C&hart"));
    c.push_back(Item("ToolsDefChart", "Create/&Edit Chart"));
    c.push_back(Item("ToolsGraph2D", "&Graph"));
    c.push_back(Item("ToolsLight", "&Lighting"));
    c.push_back(Item("ToolsCalculate", "&Calculator"));
    c.push_back(Item("ToolsDifference", "&Difference"));
    c.push_back(Item("ToolsSearch", "&Spectral Search"));
    c.push_back(Item("ToolsMakeLightSource", "C&reate Light Source"));
    root_.Children.push_back(std::move(menu));
}

void MenuModel::Untitled2()
{
    // SyncWindowMenu runs for the menu of exactly this name, so the window entries depend on it.
    // The one item below has an empty caption, and Populate makes no action for it.
    MenuItemData menu = Item("WindowMenu", "&Window");
    menu.Children.push_back(Item("UntitledMenu3", "", {}, true, true, MenuItemKind::ApplicationMenu));
    root_.Children.push_back(std::move(menu));
}

void MenuModel::Untitled3()
{
    MenuItemData menu = Item("HelpMenu", "&Help");
    auto& c = menu.Children;
    c.push_back(Item("HelpHelp", "Vantorel Help"));
    c.push_back(Item("HelpPreferences", "Preferences...", "Cmd+,", true, true, MenuItemKind::Preferences));
    c.push_back(Item("HelpAboutVantorel", "About Vantorel...", {}, true, true, MenuItemKind::ApplicationMenu));
    root_.Children.push_back(std::move(menu));
}

MenuItemData* MenuModel::FindItem(std::string_view name) { return FindIn(root_, name); }

const MenuItemData* MenuModel::FindItem(std::string_view name) const
{
    return FindIn(const_cast<MenuItemData&>(root_), name);
}

// Counts a revision only when the state really changes, since UpdateMenus calls this for nearly
// every item on each pass.
void MenuModel::SetEnabled(std::string_view name, bool enabled)
{
    if (MenuItemData* item = FindItem(name); item && item->Enabled != enabled) {
        item->Enabled = enabled;
        ++revision_;
    }
}

void MenuModel::SetText(std::string_view name, std::string_view text)
{
    if (MenuItemData* item = FindItem(name); item && item->Text != text) {
        item->Text = std::string(text);
        ++revision_;
    }
}

std::string PortableShortcut(std::string_view shortcut)
{
    std::string out(shortcut);
    const std::string_view cmd = "Cmd";
    // The search resumes four characters on, just past the inserted "Ctrl": "Cmd+," becomes
    // "Ctrl+," and the next search starts at the plus sign.
    for (std::size_t pos = out.find(cmd); pos != std::string::npos; pos = out.find(cmd, pos + 4))
        out.replace(pos, cmd.size(), "Ctrl");
    return out;
}

// MenuBar1 adds "()" and looks the result up as a Qt method signature, which is case-sensitive
// although FindItem is not: "FileSave" needs a handler spelled exactly _FileSave_Action().
std::string HandlerName(std::string_view itemName)
{
    return "_" + std::string(itemName) + "_Action";
}
