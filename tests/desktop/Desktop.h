#pragma once
// What the desktop tests share: the window manager's presence, input given
// through the X server as a user's (XTest, from a connection of the test's
// own, so that it can come while the window's thread is busy), busy
// processes beside the application, and the event loop run as the
// application runs it (idle between events).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMargins>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>
#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace desktop {

// A window manager runs on the display: it names its window on the root.
bool WindowManagerRunning();

// The windows the window manager manages, bottom-most first, as it stacks them.
std::vector<xcb_window_t> StackingOrder();

// How far the window manager's frame reaches out around `window` (left,
// top, right, bottom), once it has framed it.
std::optional<QMargins> FrameExtents(xcb_window_t window);

// The fixture's first check: fails, with the reason, where no window manager runs.
#define ASSERT_WINDOW_MANAGER()                                                                                 \
    ASSERT_TRUE(desktop::WindowManagerRunning())                                                                \
        << "These tests need the X11 platform and a window manager on $DISPLAY (scripts/test starts Xvfb and "  \
           "openbox); platform " << QGuiApplication::platformName().toStdString()

// Clicks with the first mouse button at a point of the screen, and presses
// keys, as the user's hand would: the X server stamps and queues them for
// whoever is under the pointer or holds the keyboard focus.
class FakeInput {
public:
    FakeInput() : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~FakeInput() { xcb_disconnect(c_); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    // `button` 2 is the middle one.
    void Click(QPoint at, uint8_t button = 1)
    {
        Give(XCB_MOTION_NOTIFY, 0, root_, at);
        Give(XCB_BUTTON_PRESS, button);
        Give(XCB_BUTTON_RELEASE, button);
        Sync();
    }

    // Clicks at `at` once the pointer there is over X window `window` as the
    // server stacks the windows: a window just raised and given the focus
    // may still be under another there, and the click would go to that one.
    // False, and no click, where it is not over it within `ms`.
    bool ClickOver(xcb_window_t window, QPoint at, uint8_t button = 1, int ms = 5000);

    // The first mouse button pressed at `from`, moved to `to` in steps a
    // hand's pace apart and let go there: a drag and its drop. Each step is
    // given from a timer of the event loop, so that it still comes once Qt
    // runs the drag's own loop, wherever that starts; returns once the
    // button is let go.
    void Drag(QPoint from, QPoint to)
    {
        constexpr int steps = 12;
        Give(XCB_MOTION_NOTIFY, 0, root_, from);
        Give(XCB_BUTTON_PRESS, 1);
        Sync();
        int step = 0;
        bool released = false;
        QTimer hand;
        hand.setInterval(30);
        QObject::connect(&hand, &QTimer::timeout, [&] {
            if (++step <= steps) {
                Give(XCB_MOTION_NOTIFY, 0, root_, from + (to - from) * step / steps);
            } else {
                Give(XCB_BUTTON_RELEASE, 1);
                hand.stop();
                released = true;
            }
            Sync();
        });
        hand.start();
        while (!released)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }

    // The key of X keysym `key` (<X11/keysym.h>) pressed and let go while the
    // keys of `held` (Control_L, Shift_L ...) are held down.
    void Key(uint32_t key, const std::vector<uint32_t>& held = {});
    // Presses the keys in order and lets them go in the reverse order, as a
    // hand gives a shortcut: {XK_Control_L, XK_s} is Ctrl+S (keysyms).
    void Keys(std::initializer_list<uint32_t> keysyms)
    {
        if (keysyms.size() == 0)
            return;
        Key(*(keysyms.end() - 1), std::vector<uint32_t>(keysyms.begin(), keysyms.end() - 1));
    }
    // Each character of `text` typed on its key, with Shift where the
    // keyboard has it on the shifted level: letters, digits and punctuation.
    void Type(const std::string& text);

private:
    // Each input a millisecond after the one before, as a hand gives them:
    // Qt drops mouse buttons that come with the same time as the click
    // before them, at another place.
    void Give(uint8_t type, uint8_t detail, xcb_window_t root = XCB_NONE, QPoint at = {})
    {
        xcb_test_fake_input(c_, type, detail, 1, root, static_cast<int16_t>(at.x()), static_cast<int16_t>(at.y()), 0);
    }
    // Whether the pointer is over `window`, or over a window inside it.
    bool PointerOver(xcb_window_t window);
    // Answered once the server has taken every input given before it.
    void Sync() { std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr)); }
    // The key that gives `keysym`, and whether it needs Shift; 0 where none does.
    xcb_keycode_t KeyOf(uint32_t keysym, bool& shifted);

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    std::vector<uint32_t> keysyms_; // the keyboard map: per_ keysyms a key, from key first_
    int per_ = 0;
    xcb_keycode_t first_ = 0;
};

// Our program that owns an X11 selection for the tests (tools/selection_owner),
// as the build made it; empty where the test program was built without it.
inline std::string SelectionOwnerPath()
{
#ifdef SELECTION_OWNER_PATH
    return SELECTION_OWNER_PATH;
#else
    return {};
#endif
}

// Our program that drags a file's text onto a point of the screen and drops
// it there over XDND (tools/xdnd_source); empty where the test program was
// built without it.
inline std::string XdndSourcePath()
{
#ifdef XDND_SOURCE_PATH
    return XDND_SOURCE_PATH;
#else
    return {};
#endif
}

// The middle of `w` on the screen.
inline QPoint Centre(const QWidget* w) { return w->mapToGlobal(w->rect().center()); }

// Processes that keep `count` cores busy until the object goes.
class BusyProcesses {
public:
    explicit BusyProcesses(int count)
    {
        for (int i = 0; i < count; ++i) {
            const pid_t pid = fork();
            if (pid == 0) {
                volatile unsigned long n = 0;
                for (;;)
                    n = n + 1;
            }
            if (pid > 0)
                pids_.push_back(pid);
        }
    }
    ~BusyProcesses()
    {
        for (pid_t pid : pids_)
            kill(pid, SIGKILL);
        for (pid_t pid : pids_)
            waitpid(pid, nullptr, 0);
    }
    BusyProcesses(const BusyProcesses&) = delete;
    BusyProcesses& operator=(const BusyProcesses&) = delete;

private:
    std::vector<pid_t> pids_;
};

// Runs the event loop as the application does, waiting for events when there
// are none (the waits end there), until `done` holds or `ms` pass.
inline bool RunUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer limit;
    limit.start();
    QEventLoop loop;
    QTimer check;
    // The answer of the check that ended the wait: asked again, a state
    // that has moved on since (a window manager's focus) would say otherwise.
    bool met = done();
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        met = done();
        if (met || limit.elapsed() > ms)
            loop.quit();
    });
    check.start(5);
    if (!met) {
        loop.exec();
        met = met || done();
    }
    return met;
}
inline void RunFor(int ms)
{
    RunUntil([] { return false; }, ms);
}

// A small window of the test's own that counts the clicks it gets: clicked
// after a step, its click comes after every input given before it, so once it
// is counted the input given during the step has been handled or dropped.
class Marker : public QWidget {
public:
    Marker()
    {
        setWindowTitle(QStringLiteral("Marker"));
        resize(60, 40);
        show();
    }
    int Clicks = 0;

    // Clicks the marker and runs the event loop until the click is counted.
    bool ClickAndWait(FakeInput& input)
    {
        const int before = Clicks;
        input.Click(Centre(this));
        return RunUntil([&] { return Clicks > before; }, 10000);
    }

protected:
    void mouseReleaseEvent(QMouseEvent*) override { ++Clicks; }
};

} // namespace desktop
