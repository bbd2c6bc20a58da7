/*
 * Pins the menu tree's items, captions, access keys and flags, then the document extensions, the
 * registered file types and the readable names of exceptions. The menu tests each build a
 * MenuModel of their own and either walk down from Root() or look an item up by name, so they
 * share no state and can run in any order. AccessKey reads the letter that the tests on keys
 * compare. The file type test calls InitializeFileTypes itself before it asks the registry
 * anything.
 */
#include "common/ExceptionType.h"
#include "ui/MenuModel.h"
#include "collection/FileFormats.h"
#include "ui/FileTypes.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>

TEST(MenuModel, HoldsFiveMenusWithTheirItems)
{
    MenuModel model;
    const auto& menus = model.Root().Children;
    // Asserted rather than expected, because the indexes 0 to 4 below are valid only with five
    // menus.
    ASSERT_EQ(menus.size(), 5u);
    EXPECT_EQ(menus[0].Name, "FileMenu");
    EXPECT_EQ(menus[1].Name, "EditMenu");
    EXPECT_EQ(menus[2].Name, "ToolsMenu");
    EXPECT_EQ(menus[3].Name, "WindowMenu");
    EXPECT_EQ(menus[4].Name, "HelpMenu");

    // Counts direct children only, so separators inside a submenu such as FileImport do not add to
    // the File menu's 5.
    auto separators = [](const MenuItemData& m) {
        return std::count_if(m.Children.begin(), m.Children.end(), [](auto& i) { return i.IsSeparator(); });
    };
    EXPECT_EQ(menus[0].Children.size(), 19u);
    EXPECT_EQ(separators(menus[0]), 5);
    EXPECT_EQ(menus[0].Child("FileImport")->Children.size(), 2u);
    EXPECT_EQ(menus[1].Children.size(), 5u);
    EXPECT_EQ(separators(menus[1]), 1);
    EXPECT_EQ(menus[2].Children.size(), 9u);
    EXPECT_EQ(menus[3].Children.size(), 1u);
    EXPECT_EQ(menus[4].Children.size(), 3u);
}

namespace {
// Gives the letter after the first '&' in lower case, so "&File" yields 'f'. A text without '&',
// or with it as the last character, yields '\0', which callers take as no key.
char AccessKey(const std::string& text)
{
    const std::size_t at = text.find('&');
    // The npos test has to come first: npos + 1 wraps to 0 and would pass the length test of a
    // text that isn't empty.
    return at == std::string::npos || at + 1 >= text.size() ? '\0' : char(std::tolower(text[at + 1]));
}
} // namespace

// Every menu of the menu bar opens with Alt and a letter of its own, and no
// two items of one menu, submenus too, share an access key.
TEST(MenuModel, EveryMenuHasAnAccessKeyAndNoMenuRepeatsOne)
{
    MenuModel model;
    std::string titles;
    // A menu without a key would append '\0' and so still break the match, which also fixes the
    // order of the menus.
    for (const MenuItemData& menu : model.Root().Children)
        titles += AccessKey(menu.Text);
    EXPECT_EQ(titles, "fetwh");
    EXPECT_EQ(AccessKey(model.FindItem("FileImport")->Text), 'i');
    // A std::function held by name, since the lambda has to call itself for submenus.
    std::function<void(const MenuItemData&)> walk = [&](const MenuItemData& menu) {
        // A new set for each menu, so a letter may return in another menu or in a submenu.
        std::set<char> keys;
        for (const MenuItemData& item : menu.Children) {
            // Items without a key are skipped; otherwise two of them would count as a repeated
            // '\0'.
            if (const char key = AccessKey(item.Text)) {
                EXPECT_TRUE(keys.insert(key).second) << menu.Name << ": " << item.Text;
            }
            walk(item);
        }
    };
    // Starting at the root checks the menu titles against each other too.
    walk(model.Root());
}

// Each tool is reached by the menu's access key and its own; no tool takes a shortcut.
TEST(MenuModel, EveryToolHasAnAccessKeyOfItsOwnAndNoShortcut)
{
    MenuModel model;
    EXPECT_EQ(AccessKey(model.Root().Child("ToolsMenu")->Text), 't');
    for (const MenuItemData& tool : model.Root().Child("ToolsMenu")->Children) {
        SCOPED_TRACE(tool.Name);
        EXPECT_TRUE(tool.Shortcut.empty());
        EXPECT_TRUE(tool.AutoEnabled && tool.Visible);
        EXPECT_NE(AccessKey(tool.Text), '\0');
    }
}

TEST(MenuModel, ItemsCarryTheirCaptionsShortcutsAndFlags)
{
    MenuModel model;
    EXPECT_FALSE(model.FindItem("FileOpenRecent")->Visible);
    EXPECT_FALSE(model.FindItem("FileClose")->AutoEnabled);
    EXPECT_EQ(model.FindItem("FileSaveAs")->Shortcut, "Cmd+Shift+S");
    EXPECT_EQ(model.FindItem("ImportPRxxx")->Text, "Photo Research...");
    EXPECT_EQ(model.Root().Child("FileMenu")->Child("FileImport")->Child("ImportFile")->Text, "File...");
    EXPECT_EQ(model.FindItem("NoSuchItem"), nullptr);
    EXPECT_EQ(PortableShortcut("Cmd+Shift+P"), "Ctrl+Shift+P");
    EXPECT_EQ(PortableShortcut("Cmd+,"), "Ctrl+,");
    EXPECT_EQ(HandlerName("FileNew"), "_FileNew_Action");

    // Two calls follow but the revision may rise by one only: the new caption counts, the unknown
    // name changes nothing.
    unsigned before = model.Revision();
    model.SetText("FileExport", "Export Differences...");
    model.SetEnabled("NoSuchItem", false);
    EXPECT_EQ(model.FindItem("FileExport")->Text, "Export Differences...");
    EXPECT_EQ(model.Revision(), before + 1);
}

TEST(DocumentName, RemovesTheFirstOfEachDocumentExtension)
{
    // Each extension goes once, at its first place and in any case: "x.vtc.vtc" keeps one,
    // "my.vt3x.vt3" loses the one in the middle, and "b.Vantorel.vtl" loses two different ones.
    const std::pair<const char*, const char*> cases[] = {
        {"Chart.vt3", "Chart"},       {"Chart.VT3", "Chart"},          {"a.vantorel", "a"},
        {"x.vtc.vtc", "x.vtc"},       {"my.vt3x.vt3", "myx.vt3"},      {"notes.txt", "notes.txt"},
        {"Samples", "Samples"},       {"b.Vantorel.vtl", "b"},
    };
    for (auto [in, out] : cases)
        EXPECT_EQ(RemoveDocumentExtensions(in), out) << in;
}

TEST(FileTypes, RegistersTheSetsAndOffersTheirExtensions)
{
    InitializeFileTypes();
    EXPECT_EQ(FileTypesVantorel::Vantorel().Extensions, ".vantorel");
    EXPECT_EQ(FileTypesVantorel::Vantorel3().MacType, "VtLb");
    EXPECT_TRUE(FileTypesVantorel::Vantorel1().UTI.ends_with(".vantorel.vtl"));
    EXPECT_TRUE(FileTypesText::TextTypes().UTI.empty());
    EXPECT_EQ(FileTypesText::TextTypes().ExtensionList().size(), 19u);
    EXPECT_EQ(FileTypeRegistry::Names().size(), 9u);

    auto open = FileTypeRegistry::DialogTypes(DocumentOpenFilter);  // "Vantorel 5" is not registered
    ASSERT_EQ(open.size(), 4u);
    EXPECT_EQ(open[0].Name, "Vantorel");
    EXPECT_EQ(open[3].Extensions, std::vector<std::string>{".vtl"});
    auto save = FileTypeRegistry::DialogTypes("Vantorel;Vantorel 3;Vantorel 2");
    EXPECT_EQ(save.size(), 3u);
    auto pictures = FileTypeRegistry::DialogTypes(FileTypesMac::All());
    ASSERT_EQ(pictures.size(), 2u);
    EXPECT_EQ(pictures[0].Extensions.size(), 4u);

    // The extension is compared without regard to case, so "scan.TIF" fits image/tiff.
    EXPECT_TRUE(FileTypeRegistry::Matches("image/tiff", "scan.TIF"));
    EXPECT_FALSE(FileTypeRegistry::Matches("image/png", "scan.tif"));
}

TEST(ExceptionType, NamesTheClassOfTheCaughtException)
{
    try {
        // Thrown as the derived class and caught by its base, so the name has to come from the
        // object's dynamic type.
        throw std::out_of_range("x");
    } catch (const std::exception& e) {
        EXPECT_EQ(ExceptionTypeName(e), "std::out_of_range");
    }
}
