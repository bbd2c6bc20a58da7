// The tools from the keyboard alone, on the desktop: the application's own
// executable given Alt+T and a tool's letter through the X server, from the
// palette, whose buttons take no focus, and from a tool's window.
#include "ApplicationOnTheDesktop.h"

#include <X11/keysym.h>

#include <cstdint>
#include <string>

namespace {

using desktop::ShownWindow;

class ToolsMenuOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    // Alt+T, then the tool's letter, each once the window's thread is idle;
    // whether the window titled `opens` became the active one.
    ::testing::AssertionResult ChooseTool(uint32_t letter, const std::string& opens)
    {
        if (::testing::AssertionResult idle = WindowThreadIdle(); !idle)
            return idle;
        input.Key(XK_t, {XK_Alt_L});
        if (::testing::AssertionResult idle = WindowThreadIdle(); !idle)
            return idle;
        input.Key(letter);
        ShownWindow shown;
        return Active(opens, shown);
    }
};

} // namespace

TEST_F(ToolsMenuOnTheDesktop, AltTAndAToolsLetterOpenThatTool)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    ASSERT_TRUE(ChooseTool(XK_g, "Graph 2D"));
    EXPECT_TRUE(ChooseTool(XK_r, "Create Light Source"));
    EXPECT_TRUE(windows_->Titled("Untitled 0")) << windows_->Titles();
}
