#pragma once
// The application's own executable run as a child process on $DISPLAY, as the
// user starts it, with a home folder of the test's own; and its windows as the
// window manager has them, told apart by their titles. The test reaches the
// application only through the X server: the test program links no part of it.
#include <QPoint>
#include <QRect>

#include <xcb/xcb.h>

#include <string>
#include <sys/types.h>
#include <vector>

namespace desktop {

class ApplicationProcess {
public:
    // Starts `program` with `arguments`; HOME is `home` (and the XDG folders
    // fall back to it), its output goes to `log`. `environment` ("NAME=value")
    // replaces or adds variables, and a name alone ("NAME") leaves one out.
    ApplicationProcess(const std::string& program, const std::vector<std::string>& arguments,
                       const std::string& home, const std::string& log,
                       const std::vector<std::string>& environment = {});
    // Kills it where it still runs.
    ~ApplicationProcess();
    ApplicationProcess(const ApplicationProcess&) = delete;
    ApplicationProcess& operator=(const ApplicationProcess&) = delete;

    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // Whether it still runs (an ended one is reaped).
    bool Running();
    // Its exit code once it ended of itself; -1 while it runs or after a signal.
    int ExitCode() const { return exitCode_; }
    // What it wrote to its output, for a failure's message.
    std::string Output() const;

private:
    pid_t pid_ = -1;
    bool ended_ = false;
    int exitCode_ = -1;
    std::string log_;
};

// A top-level window on the screen, as the window manager lists it.
struct ShownWindow {
    xcb_window_t Id = 0;
    std::string Title;
    QRect Geometry; // the window's own area, on the screen, without the frame

    explicit operator bool() const { return Id != 0; }
    // The point of the screen at `inside` from the window's top left corner.
    QPoint At(QPoint inside) const { return Geometry.topLeft() + inside; }
};

// The windows of one process on an X display, from a connection of the test's own.
class ProcessWindows {
public:
    // On `display` (null: $DISPLAY).
    explicit ProcessWindows(pid_t pid, const char* display = nullptr);
    ~ProcessWindows();
    ProcessWindows(const ProcessWindows&) = delete;
    ProcessWindows& operator=(const ProcessWindows&) = delete;

    // Its windows the window manager lists (mapped ones), oldest first.
    std::vector<ShownWindow> All();
    // The one titled `title`, or none.
    ShownWindow Titled(const std::string& title);
    // The application's message: a window titled as the application that
    // stands over another, as a message box does; or none. A window with no
    // title of its own is given the application's too, as the About window
    // is for the moment it is shown at every start.
    ShownWindow Message();
    // The window the window manager says is active, where it is one of these
    // and the keyboard's focus is in it.
    ShownWindow Active();
    // The window that `window` (a dialog, a message) stands over, as it told
    // the window manager; none where it names none.
    xcb_window_t TransientFor(const ShownWindow& window);
    // The titles of All(), for a failure's message.
    std::string Titles();

private:
    xcb_atom_t Atom(const char* name);
    ShownWindow Describe(xcb_window_t w);
    bool HoldsTheFocus(xcb_window_t w);

    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
    pid_t pid_;
    xcb_atom_t clientList_, activeWindow_, wmPid_, wmName_, utf8_;
};

} // namespace desktop
