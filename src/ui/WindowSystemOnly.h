#pragma once
// While one lives, the main thread's event loop answers the window system
// and nothing else: Qt's own sources of posted events (deferred deletes,
// queued calls, layout requests), timers and socket notifiers are left out
// of its dispatch, their events kept for when it ends. The window system's
// events still come (input, exposures, the window manager's ping, others
// asking for our selections), so a read that waits here keeps the windows
// answering without entering any handler of ours.
//
// Only Qt's GLib dispatcher can be told so; elsewhere Holding() is false and
// the caller keeps what it needs held itself.
class WindowSystemOnly {
public:
    WindowSystemOnly();
    ~WindowSystemOnly();
    WindowSystemOnly(const WindowSystemOnly&) = delete;
    WindowSystemOnly& operator=(const WindowSystemOnly&) = delete;

    bool Holding() const { return held_ > 0; }

private:
    int held_ = 0;
};
