// Where the application's own windows come up, and which one takes the keys,
// under the window manager: a damaged document's window in front with its
// message over it, every collection window on the one cascade, and the keys
// with the window in front once another closes, never with the Tools palette.
#include "ApplicationOnTheDesktop.h"

#include "ui/AppWindow.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using desktop::ShownWindow;

class WindowsInFrontOnTheDesktop : public desktop::ApplicationOnTheDesktop {
protected:
    // File > Open through its dialog, the document's path typed into it.
    ::testing::AssertionResult OpenByDialog(const std::string& path)
    {
        const std::vector<ShownWindow> before = windows_->All();
        // A key given while the application is still busy with the document
        // before (seconds in a slow build) is dropped, as a user's would be:
        // given again until the dialog comes.
        ShownWindow dialog;
        const auto isNew = [&](const ShownWindow& w) {
            return w && std::none_of(before.begin(), before.end(), [&](const ShownWindow& b) { return b.Id == w.Id; });
        };
        if (auto shown = Eventually("the Open dialog", [&] {
                input.Key(XK_o, {XK_Control_L});
                return desktop::RunUntil([&] { return isNew(dialog = windows_->Active()); }, 2000);
            });
            !shown)
            return shown;
        input.Type(path);
        // A completion list the name brought up may take the first Return.
        return Eventually("the file dialog answered", [&] {
            input.Key(XK_Return);
            return desktop::RunUntil([&] { return windows_->Active().Id != dialog.Id; }, 2000);
        });
    }

    // Stays active for a moment: not only until the window manager's own
    // choice comes.
    ::testing::AssertionResult StaysActive(const std::string& title)
    {
        ShownWindow shown;
        if (auto active = Active(title, shown); !active)
            return active;
        desktop::RunFor(500);
        shown = windows_->Active();
        if (shown.Title == title)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "\"" << shown.Title << "\" active after \"" << title << "\"";
    }

    // A click on the title bar of `window`.
    void ClickTitle(const ShownWindow& window)
    {
        input.Click(window.At(QPoint(window.Geometry.width() / 2, -10)));
    }

    // Waits for the dialog or message that the keys open, which becomes the
    // active window, and checks that it stands over `over`: placed in its
    // middle and, where `tied`, named so to the window manager; otherwise
    // named a dialog of the whole application, of none of its windows (one
    // named so to the window manager is raised with its window).
    ::testing::AssertionResult OpensOver(const std::function<void()>& keys, const ShownWindow& over,
                                         ShownWindow& shown, bool tied = true)
    {
        const std::vector<ShownWindow> before = windows_->All();
        keys();
        if (auto opened = NewActive(before, shown); !opened)
            return opened;
        const xcb_window_t parent = windows_->TransientFor(shown);
        const std::vector<xcb_window_t> managed = desktop::StackingOrder();
        if (tied && parent != over.Id)
            return ::testing::AssertionFailure() << "\"" << shown.Title << "\" stands over window " << parent
                                                 << ", not over \"" << over.Title << "\" (" << over.Id << ")";
        if (!tied && std::find(managed.begin(), managed.end(), parent) != managed.end())
            return ::testing::AssertionFailure() << "\"" << shown.Title << "\" is tied to window " << parent;
        const QPoint off = shown.Geometry.center() - over.Geometry.center();
        if (std::abs(off.x()) > 40 || std::abs(off.y()) > 40)
            return ::testing::AssertionFailure() << "\"" << shown.Title << "\" is " << off.x() << "," << off.y()
                                                 << " from the middle of \"" << over.Title << "\"";
        return ::testing::AssertionSuccess();
    }

    // Where the Tools palette shows its Graph button: its buttons are laid
    // out on the content area below the menu bar, 27 high from the top.
    QPoint GraphButton(const ShownWindow& tools)
    {
        AppWindow twin(Qt::Window);
        desktop::LayOut(&twin);
        return tools.At(twin.Content()->mapTo(&twin, QPoint(55, 3 * 27 + 13)));
    }
};

} // namespace

// Started a moment after the user clicked in another program (a terminal's
// Return, a file manager's double click), the application still comes up
// with the keys in its front window: the Tools palette, or the document the
// start was given. A window that merely appears then is refused the focus
// by the window manager, so each start is tried a few times.
TEST_F(WindowsInFrontOnTheDesktop, AStartRightAfterAClickInAnotherProgramTakesTheKeys)
{
    const std::string document = Document("Given.vantorel", 2);
    const struct {
        std::vector<std::string> arguments;
        std::string front;
    } starts[] = {{{}, "Tools"}, {{document}, "Given"}};
    for (const auto& start : starts)
        for (int attempt = 0; attempt < 4; ++attempt) {
            SCOPED_TRACE(start.front + ", start " + std::to_string(attempt + 1));
            desktop::Marker other;
            ASSERT_TRUE(desktop::RunUntil([&] { return other.isActiveWindow(); }, desktop::kApplicationLimitMs));
            ASSERT_TRUE(other.ClickAndWait(input));
            Start(start.arguments);
            ShownWindow front;
            EXPECT_TRUE(Active(start.front, front));
            Stop();
        }
}

// A document cut short: the message about it stands over its new window, in
// front of the window in front before, and after OK the new window has the
// keys, so a Save As saves the specimens kept.
TEST_F(WindowsInFrontOnTheDesktop, ADamagedDocumentsWindowIsActiveAfterItsMessage)
{
    const std::string cut = Document("cut.vantorel", 200);
    fs::resize_file(cut, fs::file_size(cut) * 6 / 10);
    Start({Document("big.vantorel", 500)});
    ShownWindow big;
    ASSERT_TRUE(Active("big", big));

    ASSERT_TRUE(OpenByDialog(cut));
    ShownWindow message;
    ASSERT_TRUE(Active("Vantorel 6", message));
    const ShownWindow window = windows_->Titled("cut");
    ASSERT_TRUE(window) << windows_->Titles();
    const std::vector<xcb_window_t> stack = desktop::StackingOrder();
    const auto at = [&](const ShownWindow& w) { return std::find(stack.begin(), stack.end(), w.Id) - stack.begin(); };
    EXPECT_GT(at(message), at(window)) << windows_->Titles();
    EXPECT_GT(at(window), at(big)) << windows_->Titles();

    input.Key(XK_Return);
    ASSERT_TRUE(Gone(message));
    EXPECT_TRUE(StaysActive("cut*"));
}

// File > Open, a document opened at start-up and File > New place their
// windows alike: each window's own area one cascade step, 10 right and 24
// down, from the one before, the first's at the palette's right edge and 48
// from the top.
TEST_F(WindowsInFrontOnTheDesktop, OpenedAndNewWindowsAreOneCascadeStepApart)
{
    Start({Document("first.vantorel", 3)});
    ShownWindow first, second, third, tools;
    ASSERT_TRUE(Active("first", first));
    ASSERT_TRUE(OpenByDialog(Document("second.vantorel", 3)));
    ASSERT_TRUE(StaysActive("second"));
    input.Key(XK_n, {XK_Control_L});
    ASSERT_TRUE(StaysActive("Untitled 2"));

    tools = windows_->Titled("Tools");
    first = windows_->Titled("first");
    second = windows_->Titled("second");
    third = windows_->Titled("Untitled 2");
    ASSERT_TRUE(tools && first && second && third) << windows_->Titles();
    EXPECT_EQ(first.Geometry.topLeft(), QPoint(tools.Geometry.width(), 48));
    EXPECT_EQ(second.Geometry.topLeft() - first.Geometry.topLeft(), QPoint(10, 24));
    EXPECT_EQ(third.Geometry.topLeft() - second.Geometry.topLeft(), QPoint(10, 24));
}

// Ctrl+W on a tool window opened from the palette gives the keys to the
// collection in front, so Ctrl+S saves it; with the palette clicked and
// active, Ctrl+W closes nothing, and a window closed after it gives the keys
// to the collection again, not to the palette clicked last.
TEST_F(WindowsInFrontOnTheDesktop, AfterAWindowClosesTheKeysGoToTheWindowInFrontNeverToThePalette)
{
    const std::string document = Document("mixed.vantorel", 3);
    Start({document});
    ShownWindow collection, graph, tools, preferences;
    ASSERT_TRUE(Active("mixed", collection));
    ASSERT_TRUE(Modify(collection, "mixed"));
    const auto written = fs::last_write_time(document);

    tools = windows_->Titled("Tools");
    ASSERT_TRUE(tools) << windows_->Titles();
    input.Click(GraphButton(tools));
    ASSERT_TRUE(Active("Graph 2D", graph));
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Gone(graph));
    // The user's next key comes once the collection is seen in front.
    ASSERT_TRUE(StaysActive("mixed*"));
    input.Key(XK_s, {XK_Control_L});
    EXPECT_TRUE(Eventually("\"mixed\" saved", [&] { return bool(windows_->Titled("mixed")); }));
    EXPECT_NE(fs::last_write_time(document), written);

    // A click on the palette's title bar.
    input.Click(tools.At(QPoint(tools.Geometry.width() / 2, -10)));
    ASSERT_TRUE(Active("Tools", tools));
    input.Key(XK_w, {XK_Control_L});
    // Keys are taken in turn: once Preferences is up, Ctrl+W has been handled.
    input.Key(XK_comma, {XK_Control_L});
    ASSERT_TRUE(Active("Preferences", preferences));
    EXPECT_TRUE(windows_->Titled("mixed")) << windows_->Titles();
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Gone(preferences));
    EXPECT_TRUE(StaysActive("mixed"));
}

// A dialog or a message gives the keys back to the window it was opened
// from: the Open dialog and the delete prompt opened from a collection stand
// over it and leave it the keys; the Open dialog opened from the palette
// stands over the collection in front and gives the palette the keys back,
// so that a Ctrl+W then closes nothing.
TEST_F(WindowsInFrontOnTheDesktop, ADialogOrMessageGivesTheKeysBackToTheWindowItWasOpenedFrom)
{
    Start({Document("m3.vantorel", 3)});
    ShownWindow collection, dialog, tools;
    ASSERT_TRUE(Active("m3", collection));
    tools = windows_->Titled("Tools");
    ASSERT_TRUE(tools) << windows_->Titles();

    const struct {
        const char* what;
        bool fromThePalette;
        uint32_t key;
        uint32_t held;
    } cases[] = {
        {"the Open dialog from the collection", false, XK_o, XK_Control_L},
        {"the delete prompt from the collection", false, XK_Delete, 0},
        {"the Open dialog from the palette", true, XK_o, XK_Control_L},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClickTitle(c.fromThePalette ? tools : collection);
        const std::string from = c.fromThePalette ? "Tools" : "m3";
        ASSERT_TRUE(StaysActive(from));
        ASSERT_TRUE(OpensOver([&] { input.Key(c.key, c.held ? std::vector<uint32_t>{c.held} : std::vector<uint32_t>{}); },
                              collection, dialog, !c.fromThePalette));
        input.Key(XK_Escape);
        ASSERT_TRUE(Gone(dialog));
        EXPECT_TRUE(StaysActive(from));
    }
    input.Key(XK_w, {XK_Control_L});
    // Keys are taken in turn: once Preferences is up, Ctrl+W has been handled.
    ShownWindow preferences;
    input.Key(XK_comma, {XK_Control_L});
    ASSERT_TRUE(Active("Preferences", preferences));
    EXPECT_TRUE(windows_->Titled("m3")) << windows_->Titles();
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Gone(preferences));
    EXPECT_TRUE(StaysActive("m3"));

    // Preferences opened from the collection, closed: the collection again.
    ClickTitle(collection);
    ASSERT_TRUE(StaysActive("m3"));
    input.Key(XK_comma, {XK_Control_L});
    ASSERT_TRUE(Active("Preferences", preferences));
    input.Key(XK_w, {XK_Control_L});
    ASSERT_TRUE(Gone(preferences));
    EXPECT_TRUE(StaysActive("m3"));
}

// The Open dialog from the palette with Graph 2D in front of the collection:
// it stands over the collection and above every window, and neither while it
// shows nor after Escape does the collection come in front of Graph 2D; the
// palette has the keys again.
TEST_F(WindowsInFrontOnTheDesktop, ADialogFromThePaletteRaisesNoWindowOverAnother)
{
    Start({Document("m3.vantorel", 3)});
    ShownWindow collection, graph, tools, dialog;
    ASSERT_TRUE(Active("m3", collection));
    tools = windows_->Titled("Tools");
    ASSERT_TRUE(tools) << windows_->Titles();
    input.Click(GraphButton(tools));
    ASSERT_TRUE(StaysActive("Graph 2D"));
    graph = windows_->Titled("Graph 2D");
    ClickTitle(tools);
    ASSERT_TRUE(StaysActive("Tools"));

    // The application's windows bottom-most first, as the window manager stacks them.
    const auto order = [&] {
        std::vector<std::string> titles;
        for (xcb_window_t id : desktop::StackingOrder())
            for (const ShownWindow& w : windows_->All())
                if (w.Id == id)
                    titles.push_back(w.Title);
        return titles;
    };
    const auto text = [](const std::vector<std::string>& titles) {
        std::string out;
        for (const std::string& t : titles)
            out += "\"" + t + "\" ";
        return out;
    };
    const std::vector<std::string> before = order();
    const auto at = [](const std::vector<std::string>& titles, const char* title) {
        return std::find(titles.begin(), titles.end(), title) - titles.begin();
    };
    ASSERT_LT(at(before, "m3"), at(before, "Graph 2D")) << text(before);

    ASSERT_TRUE(OpensOver([&] { input.Key(XK_o, {XK_Control_L}); }, collection, dialog, false));
    // Given the time a raise of the window manager's takes.
    desktop::RunFor(500);
    std::vector<std::string> during = order();
    ASSERT_FALSE(during.empty());
    EXPECT_EQ(during.back(), dialog.Title) << text(during);
    during.pop_back();
    EXPECT_EQ(during, before) << text(during);

    input.Key(XK_Escape);
    ASSERT_TRUE(Gone(dialog));
    EXPECT_TRUE(StaysActive("Tools"));
    EXPECT_EQ(order(), before) << text(order());
}

// Quit with the palette in front and two modified collections: each save
// prompt stands over its own collection, the second too once the first is
// answered Do Not Save; Cancel on it gives the palette the keys back.
TEST_F(WindowsInFrontOnTheDesktop, QuitsSavePromptsStandOverTheirOwnCollections)
{
    Start({Document("m3.vantorel", 3), Document("m4.vantorel", 3)});
    ShownWindow m3, m4, tools, prompt;
    ASSERT_TRUE(Active("m4", m4));
    ASSERT_TRUE(Modify(m4, "m4"));
    m3 = windows_->Titled("m3");
    ASSERT_TRUE(m3) << windows_->Titles();
    ClickTitle(m3);
    ASSERT_TRUE(Active("m3", m3));
    ASSERT_TRUE(Modify(m3, "m3"));
    m3 = windows_->Titled("m3*");
    m4 = windows_->Titled("m4*");
    tools = windows_->Titled("Tools");
    ASSERT_TRUE(m3 && m4 && tools) << windows_->Titles();
    ClickTitle(tools);
    ASSERT_TRUE(StaysActive("Tools"));

    // The collection in front first.
    ASSERT_TRUE(OpensOver([&] { input.Key(XK_q, {XK_Control_L}); }, m3, prompt));
    // Do Not Save is the button after the default one.
    input.Key(XK_Tab);
    input.Key(XK_space);
    ASSERT_TRUE(Gone(m3));
    ASSERT_TRUE(Active("Vantorel 6", prompt));
    EXPECT_EQ(windows_->TransientFor(prompt), m4.Id);
    const QPoint off = prompt.Geometry.center() - m4.Geometry.center();
    EXPECT_LE(std::abs(off.x()) + std::abs(off.y()), 80) << off.x() << "," << off.y();
    input.Key(XK_Escape);
    ASSERT_TRUE(Gone(prompt));
    EXPECT_TRUE(StaysActive("Tools"));
    EXPECT_TRUE(windows_->Titled("m4*")) << windows_->Titles();
}

// A modified collection closed with Ctrl+W: after Cancel on its prompt it
// keeps the keys; after Do Not Save they go to the collection in front, not
// to the palette clicked before it.
TEST_F(WindowsInFrontOnTheDesktop, AModifiedCollectionKeepsTheKeysAfterCancelAndHandsThemOnAfterDoNotSave)
{
    Start({Document("m3.vantorel", 3), Document("m4.vantorel", 3)});
    ShownWindow m4, tools, prompt;
    ASSERT_TRUE(Active("m4", m4));
    ASSERT_TRUE(Modify(m4, "m4"));
    m4 = windows_->Titled("m4*");
    tools = windows_->Titled("Tools");
    ASSERT_TRUE(m4 && tools) << windows_->Titles();
    ClickTitle(tools);
    ASSERT_TRUE(StaysActive("Tools"));
    ClickTitle(m4);
    ASSERT_TRUE(StaysActive("m4*"));

    ASSERT_TRUE(OpensOver([&] { input.Key(XK_w, {XK_Control_L}); }, m4, prompt));
    input.Key(XK_Escape);
    ASSERT_TRUE(Gone(prompt));
    EXPECT_TRUE(StaysActive("m4*"));

    ASSERT_TRUE(OpensOver([&] { input.Key(XK_w, {XK_Control_L}); }, m4, prompt));
    input.Key(XK_Tab);
    input.Key(XK_space);
    ASSERT_TRUE(Gone(m4));
    EXPECT_TRUE(StaysActive("m3"));
}
