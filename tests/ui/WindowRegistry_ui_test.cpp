#include "ui/WindowRegistry.h"

#include "ui/AppWindow.h"
#include "ui/MenuBar1.h"

#include <QApplication>
#include <QDialog>
#include <QMainWindow>
#include <QMenu>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace {

// A registry of the test's own, so windows of other tests do not interfere.
class WindowRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registry.install(); }
    WindowRegistry registry;
};

} // namespace

TEST_F(WindowRegistryTest, ShowingAndActivatingBringAWindowToTheFront)
{
    QMainWindow a, b;
    QDialog c;
    a.show();
    b.show();
    c.show();
    QApplication::processEvents();
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&c, &b, &a}));

    a.activateWindow();
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &a);
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&a, &c, &b}));
    EXPECT_EQ(registry.front<QDialog>(), &c);
    EXPECT_EQ(registry.windowsOf<QMainWindow>(), (std::vector<QMainWindow*>{&a, &b}));
}

TEST_F(WindowRegistryTest, HiddenWindowsAreSkipped)
{
    QMainWindow a, b;
    a.show();
    b.show();
    QApplication::processEvents();
    ASSERT_EQ(registry.front<QMainWindow>(), &b);

    b.hide();
    EXPECT_EQ(registry.front<QMainWindow>(), &a);
    EXPECT_EQ(registry.windows(), (std::vector<QWidget*>{&a}));
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&b, &a}));

    a.hide();
    EXPECT_EQ(registry.frontWindow(), nullptr);
    EXPECT_EQ(registry.front<QMainWindow>(), nullptr);

    b.show(); // shown again: in front again
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &b);
}

TEST_F(WindowRegistryTest, ADestroyedWindowNeverDangles)
{
    QMainWindow a;
    auto b = std::make_unique<QMainWindow>();
    a.show();
    b->show();
    QApplication::processEvents();
    ASSERT_EQ(registry.frontWindow(), b.get());

    b.reset();
    EXPECT_EQ(registry.frontWindow(), &a);
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&a}));
}

TEST_F(WindowRegistryTest, MenusAndChildWidgetsAreNotWindows)
{
    QMainWindow a;
    a.show();
    QApplication::processEvents();
    QMenu menu;
    menu.addAction("Item");
    menu.popup(QPoint(10, 10));
    QApplication::processEvents();
    EXPECT_EQ(registry.frontWindow(), &a);
    menu.hide();

    QWidget child(&a);
    registry.notifyActivated(&child);
    EXPECT_EQ(registry.windows(true), (std::vector<QWidget*>{&a}));
}

namespace {
// A window that counts how often it was raised.
struct RaiseCounter : QWidget {
    explicit RaiseCounter(Qt::WindowFlags flags) : QWidget(nullptr, flags) {}
    int raised = 0;
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ZOrderChange)
            ++raised;
        return QWidget::event(e);
    }
};
} // namespace

TEST_F(WindowRegistryTest, FloatingWindowsAreRaisedOverADocumentWindowComingToTheFront)
{
    RaiseCounter tool(Qt::Tool), other(Qt::Tool);
    WindowRegistry::setFloating(&tool);
    tool.show();
    other.show();
    QMainWindow document;
    QDialog dialog;
    QApplication::processEvents();
    tool.raised = other.raised = 0;

    document.show();
    EXPECT_GE(tool.raised, 1);
    EXPECT_EQ(other.raised, 0); // not floating: left where it is

    // Dialogs stay above the floating windows; a hidden one is not raised.
    tool.raised = 0;
    dialog.show();
    EXPECT_EQ(tool.raised, 0);
    tool.hide();
    QMainWindow second;
    second.show();
    EXPECT_EQ(tool.raised, 0);
}

// The window manager is told after the toolkit has shown the window (its own
// show writes a transient hint of its own), and again at every show.
TEST_F(WindowRegistryTest, TheWindowManagerIsToldOfAFloatingWindowAfterEachShow)
{
    struct Told {
        QWidget* window;
        bool shownByTheToolkit;
    };
    std::vector<Told> told;
    WindowRegistry::setFloatingShown([&told](QWidget* w) {
        told.push_back({w, w->windowHandle() && w->windowHandle()->isVisible()});
    });
    struct Restore {
        ~Restore() { WindowRegistry::setFloatingShown(nullptr); }
    } restore;
    QWidget tool(nullptr, Qt::Tool), other(nullptr, Qt::Tool);
    QMainWindow document;
    WindowRegistry::setFloating(&tool);
    tool.show();
    other.show();
    document.show();
    QApplication::processEvents();
    ASSERT_FALSE(told.empty());
    for (const Told& t : told) {
        EXPECT_EQ(t.window, &tool);
        EXPECT_TRUE(t.shownByTheToolkit);
    }

    const std::size_t before = told.size();
    tool.hide();
    tool.show();
    QApplication::processEvents();
    EXPECT_GT(told.size(), before);

    // Hidden again before the turn comes: nothing is told.
    const std::size_t shown = told.size();
    tool.hide();
    tool.show();
    tool.hide();
    QApplication::processEvents();
    EXPECT_EQ(told.size(), shown);
}

TEST(WindowRegistry, TheApplicationHasOneRegistry)
{
    // What one call is told, the next one knows.
    QMainWindow window;
    window.show();
    windowRegistry().notifyActivated(&window);
    EXPECT_EQ(windowRegistry().frontWindow(), &window);
}

// The Window menu's entry of a minimised window, and a window shown at its
// place (the measuring and connection windows), come back on the screen.
TEST_F(WindowRegistryTest, AMinimisedWindowIsRestoredWhenShownInFront)
{
    AppWindow shownAt(Qt::Window, false);
    QMainWindow listed;
    WindowMenuItem entry(&listed);
    const std::vector<std::pair<QWidget*, std::function<void()>>> cases = {
        {&listed, [&] { entry.Event_Action(); }},
        {&shownAt, [&] { shownAt.ShowAt(40, 40); }},
        {&listed, [&] { ShowInFront(&listed); }},
    };
    for (const auto& [window, bringBack] : cases) {
        window->show();
        window->showMinimized();
        QApplication::processEvents();
        ASSERT_TRUE(window->isMinimized());
        bringBack();
        QApplication::processEvents();
        EXPECT_FALSE(window->isMinimized()) << window->metaObject()->className();
        EXPECT_TRUE(window->isVisible());
    }
}

namespace {

bool ProcessUntil(const std::function<bool()>& done)
{
    for (int i = 0; i < 200 && !done(); ++i)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    return done();
}

} // namespace

// The window manager gives the keys to the window clicked last when the
// active window closes; the application hands them to the next window of
// its order instead, past a palette, and only for the active window's close.
TEST_F(WindowRegistryTest, TheActiveWindowClosedHandsTheKeysToTheNextWindowPastAPalette)
{
    QMainWindow behind, collection, palette, tool;
    WindowRegistry::setPassedOverAfterClose(&palette);
    for (QMainWindow* w : {&behind, &collection, &palette, &tool}) {
        w->show();
        w->activateWindow();
        ASSERT_TRUE(ProcessUntil([w] { return QApplication::activeWindow() == w; }));
    }
    tool.close();
    EXPECT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &collection; }))
        << (QApplication::activeWindow() ? QApplication::activeWindow()->windowTitle().toStdString() : "none");

    // A window closed behind the active one leaves the keys where they are.
    behind.close();
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &collection);
    EXPECT_FALSE(behind.isVisible());
}

// A document's messages stand over its new window while it is read, where
// it is shown; elsewhere over the active window.
TEST_F(WindowRegistryTest, MessagesStandOverTheWindowTheyAreAboutWhereItIsShown)
{
    QMainWindow active, made;
    active.show();
    active.activateWindow();
    ASSERT_TRUE(ProcessUntil([&] { return QApplication::activeWindow() == &active; }));
    {
        MessagesOver over(&made);
        EXPECT_EQ(MessageParent(), &active);  // not shown yet
        made.show();
        EXPECT_EQ(MessageParent(), &made);
    }
    EXPECT_EQ(MessageParent(), &active);
}
