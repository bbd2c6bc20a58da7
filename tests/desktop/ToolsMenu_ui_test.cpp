// The tools from the keyboard alone, on the desktop: the application's own
// executable given Alt+T and a tool's letter through the X server, from the
// palette, whose buttons take no focus, and from a tool's window.
#include "ApplicationOnTheDesktop.h"

#include <X11/keysym.h>

namespace {

using desktop::ShownWindow;

class ToolsMenuOnTheDesktop : public desktop::ApplicationOnTheDesktop {};

} // namespace

TEST_F(ToolsMenuOnTheDesktop, AltTAndAToolsLetterOpenThatTool)
{
    Start();
    ShownWindow tools;
    ASSERT_TRUE(Active("Tools", tools));
    ASSERT_TRUE(WindowThreadIdle());
    input.Key(XK_t, {XK_Alt_L});
    ASSERT_TRUE(WindowThreadIdle());
    input.Key(XK_g);
    ShownWindow graph;
    ASSERT_TRUE(Active("Graph 2D", graph));

    ASSERT_TRUE(WindowThreadIdle());
    input.Key(XK_t, {XK_Alt_L});
    ASSERT_TRUE(WindowThreadIdle());
    input.Key(XK_r);
    ShownWindow lightSource;
    EXPECT_TRUE(Active("Create Light Source", lightSource));
    EXPECT_TRUE(windows_->Titled("Untitled 0")) << windows_->Titles();
}
