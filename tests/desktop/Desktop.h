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
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace desktop {

// A window manager runs on the display: it names its window on the root.
bool WindowManagerRunning();

// The windows the window manager manages, bottom-most first, as it stacks them.
std::vector<xcb_window_t> StackingOrder();

// The fixture's first check: fails, with the reason, where no window manager runs.
#define ASSERT_WINDOW_MANAGER()                                                                                 \
    ASSERT_TRUE(desktop::WindowManagerRunning())                                                                \
        << "These tests need the X11 platform and a window manager on $DISPLAY (scripts/test starts Xvfb and "  \
           "openbox); platform " << QGuiApplication::platformName().toStdString()

// Clicks with the first mouse button at a point of the screen and presses
// keys, as the user's hand would: the X server stamps and queues the input
// for whoever is under the pointer or has the keyboard.
class FakeInput {
public:
    FakeInput() : c_(xcb_connect(nullptr, nullptr))
    {
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~FakeInput() { xcb_disconnect(c_); }
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void Click(QPoint at)
    {
        xcb_test_fake_input(c_, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, root_, static_cast<int16_t>(at.x()),
                            static_cast<int16_t>(at.y()), 0);
        xcb_test_fake_input(c_, XCB_BUTTON_PRESS, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_test_fake_input(c_, XCB_BUTTON_RELEASE, 1, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        // Answered once the server has taken all three.
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

    // Presses the keys in order and lets them go in the reverse order, as a
    // hand gives a shortcut: {XK_Control_L, XK_s} is Ctrl+S (keysyms).
    void Keys(std::initializer_list<xcb_keysym_t> keysyms)
    {
        std::vector<xcb_keycode_t> codes;
        for (xcb_keysym_t k : keysyms)
            codes.push_back(KeyCode(k));
        for (xcb_keycode_t code : codes)
            xcb_test_fake_input(c_, XCB_KEY_PRESS, code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto code = codes.rbegin(); code != codes.rend(); ++code)
            xcb_test_fake_input(c_, XCB_KEY_RELEASE, *code, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        std::free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
    }

private:
    // The first key code whose first level gives the keysym; 0 when none does.
    xcb_keycode_t KeyCode(xcb_keysym_t keysym)
    {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        const xcb_keycode_t first = setup->min_keycode;
        const int count = setup->max_keycode - first + 1;
        xcb_get_keyboard_mapping_reply_t* map =
            xcb_get_keyboard_mapping_reply(c_, xcb_get_keyboard_mapping(c_, first, static_cast<uint8_t>(count)), nullptr);
        xcb_keycode_t found = 0;
        if (map) {
            const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
            for (int i = 0; i < count && !found; ++i)
                if (syms[i * map->keysyms_per_keycode] == keysym)
                    found = static_cast<xcb_keycode_t>(first + i);
            std::free(map);
        }
        return found;
    }

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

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
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done() || limit.elapsed() > ms)
            loop.quit();
    });
    check.start(5);
    if (!done())
        loop.exec();
    return done();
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
