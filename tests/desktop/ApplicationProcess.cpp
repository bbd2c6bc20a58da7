/*
 * Starts a program as a child process with a chosen environment and its output in a file, and
 * finds that process's windows over a separate X connection. The child is reaped either when it is
 * seen to have ended or when its object goes. Window queries start from properties the window
 * manager keeps on the root window, and every window found passes through one check of its process
 * id before it is returned. Nothing is cached between queries but the atoms and the root.
 */
#include "ApplicationProcess.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>

extern char** environ;

namespace desktop {

namespace {

// The variables that would lead the application's files elsewhere than the
// home folder, or put it on another platform than the display's.
bool Replaced(const std::string& entry, const std::vector<std::string>& environment)
{
    // The equals sign is part of each prefix, so "HOME=" matches "HOME=/x" but not "HOMEPAGE=/x".
    for (const char* name : {"HOME=", "XDG_CONFIG_HOME=", "XDG_DATA_HOME=", "XDG_CACHE_HOME=", "XDG_STATE_HOME=",
                             "QT_QPA_PLATFORM="})
        if (entry.rfind(name, 0) == 0)
            return true;
    for (const std::string& given : environment) {
        const std::size_t equals = given.find('=');
        // Both "A=1" and the bare "A" give the prefix "A=", so either drops the inherited entry.
        if (entry.rfind(equals == std::string::npos ? given + "=" : given.substr(0, equals + 1), 0) == 0)
            return true;
    }
    return false;
}

} // namespace

ApplicationProcess::ApplicationProcess(const std::string& program, const std::vector<std::string>& arguments,
                                       const std::string& home, const std::string& log,
                                       const std::vector<std::string>& given)
    : log_(log)
{
    std::vector<std::string> environment;
    // Inherited entries are dropped before the new ones are added: with both present, a lookup in
    // the child could find the old value first.
    for (char** e = environ; *e; ++e)
        if (!Replaced(*e, given))
            environment.emplace_back(*e);
    // A name without a value is left out.
    for (const std::string& g : given)
        if (g.find('=') != std::string::npos)
            environment.push_back(g);
    environment.push_back("HOME=" + home);
    // The display's platform unless the test names another (a Wayland compositor's).
    if (std::none_of(given.begin(), given.end(), [](const std::string& e) { return e.rfind("QT_QPA_PLATFORM=", 0) == 0; }))
        environment.push_back("QT_QPA_PLATFORM=xcb");
    std::vector<std::string> words{program};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The pointers lead into the strings' own buffers, so neither vector may change between here
    // and the spawn. The closing null is how the child finds the end of each array.
    auto pointers = [](std::vector<std::string>& strings) {
        std::vector<char*> out;
        for (std::string& s : strings)
            out.push_back(s.data());
        out.push_back(nullptr);
        return out;
    };
    std::vector<char*> argv = pointers(words), envp = pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Standard error shares the descriptor opened for standard output, and so its file position:
    // the two streams follow each other in the log instead of overwriting one another.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    // On failure pid_ stays -1, which makes Started() and Running() false and leaves the
    // destructor nothing to kill.
    if (posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0)
        pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
}

ApplicationProcess::~ApplicationProcess()
{
    // Running() reaps a child that has already ended, so the signal goes only to a process not yet
    // waited for, whose number cannot have been given to another. The wait after it leaves no
    // zombie.
    if (Running()) {
        kill(pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

bool ApplicationProcess::Running()
{
    // Once reaped, the number may belong to another process, so it is not asked about again.
    if (pid_ <= 0 || ended_)
        return false;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) != pid_)
        return true;
    ended_ = true;
    if (WIFEXITED(status))
        exitCode_ = WEXITSTATUS(status);
    return false;
}

std::string ApplicationProcess::Output() const
{
    // Read afresh at each call, so it also gives what has been written so far while the child
    // runs.
    std::ifstream in(log_);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

ProcessWindows::ProcessWindows(pid_t pid, const char* display) : c_(xcb_connect(display, nullptr)), pid_(pid)
{
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    clientList_ = Atom("_NET_CLIENT_LIST");
    activeWindow_ = Atom("_NET_ACTIVE_WINDOW");
    wmPid_ = Atom("_NET_WM_PID");
    wmName_ = Atom("_NET_WM_NAME");
    utf8_ = Atom("UTF8_STRING");
}

ProcessWindows::~ProcessWindows() { xcb_disconnect(c_); }

xcb_atom_t ProcessWindows::Atom(const char* name)
{
    // The 0 asks the server to create the name if it is not there yet, so the atom is good even
    // before a window manager has used it.
    xcb_intern_atom_reply_t* reply =
        xcb_intern_atom_reply(c_, xcb_intern_atom(c_, 0, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

namespace {

// A property's value as 32-bit items, or its bytes.
std::vector<uint32_t> Items(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    // Empty when the window is gone, the property is missing or its type is another. The limit of
    // 4096 counts 32-bit units, while the length of the value is in bytes: 12 bytes make 3 items.
    std::vector<uint32_t> out;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
    if (reply && reply->format == 32) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
        out.assign(v, v + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return out;
}

std::string Text(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type)
{
    std::string out;
    xcb_get_property_reply_t* reply =
        xcb_get_property_reply(c, xcb_get_property(c, 0, w, property, type, 0, 4096), nullptr);
    // The value carries no closing null, so its length must be passed along.
    if (reply && reply->format == 8)
        out.assign(static_cast<const char*>(xcb_get_property_value(reply)),
                   static_cast<std::size_t>(xcb_get_property_value_length(reply)));
    std::free(reply);
    return out;
}

} // namespace

// Gives a window with Id 0, which tests as false, for one of another process, one that names no
// process, or one that vanished between the requests.
ShownWindow ProcessWindows::Describe(xcb_window_t w)
{
    ShownWindow shown;
    const std::vector<uint32_t> pid = Items(c_, w, wmPid_, XCB_ATOM_CARDINAL);
    if (pid.size() != 1 || static_cast<pid_t>(pid[0]) != pid_)
        return shown;
    xcb_get_geometry_reply_t* size = xcb_get_geometry_reply(c_, xcb_get_geometry(c_, w), nullptr);
    // A window's own position is relative to its parent, which may be the window manager's frame;
    // translating its corner (0, 0) to the root gives the place on the screen.
    xcb_translate_coordinates_reply_t* place =
        xcb_translate_coordinates_reply(c_, xcb_translate_coordinates(c_, w, root_, 0, 0), nullptr);
    if (size && place) {
        shown.Id = w;
        shown.Title = Text(c_, w, wmName_, utf8_);
        shown.Geometry = QRect(place->dst_x, place->dst_y, size->width, size->height);
    }
    std::free(size);
    std::free(place);
    return shown;
}

std::vector<ShownWindow> ProcessWindows::All()
{
    std::vector<ShownWindow> out;
    for (uint32_t w : Items(c_, root_, clientList_, XCB_ATOM_WINDOW))
        if (ShownWindow shown = Describe(w))
            out.push_back(shown);
    return out;
}

ShownWindow ProcessWindows::Titled(const std::string& title)
{
    for (const ShownWindow& w : All())
        if (w.Title == title)
            return w;
    return {};
}

ShownWindow ProcessWindows::Message()
{
    for (const ShownWindow& w : All())
        if (w.Title == "Vantorel 6" && TransientFor(w) != XCB_NONE)
            return w;
    return {};
}

ShownWindow ProcessWindows::Active()
{
    const std::vector<uint32_t> active = Items(c_, root_, activeWindow_, XCB_ATOM_WINDOW);
    // The window manager's word can be stale: the window it last made active
    // may belong to an application that has ended, whose window number the
    // next one is given again. Keys go where the server's focus is.
    if (active.size() != 1 || !HoldsTheFocus(active[0]))
        return {};
    // The process check in here turns another application's active window into none.
    return Describe(active[0]);
}

bool ProcessWindows::HoldsTheFocus(xcb_window_t w)
{
    xcb_get_input_focus_reply_t* focus = xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr);
    // The loop climbs from the focused window to its parents until it meets `w` or the root. With
    // the focus on a text field inside a dialog, the dialog is found on the way up. No focus and
    // focus following the pointer are special values, not windows, and end it at once.
    xcb_window_t at = focus ? focus->focus : xcb_window_t(XCB_NONE);
    std::free(focus);
    // The focus may rest on a window inside it.
    while (at != XCB_NONE && at != XCB_INPUT_FOCUS_POINTER_ROOT && at != root_) {
        if (at == w)
            return true;
        xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c_, xcb_query_tree(c_, at), nullptr);
        // A window destroyed meanwhile gives no reply, which ends the climb.
        at = tree ? tree->parent : xcb_window_t(XCB_NONE);
        std::free(tree);
    }
    return false;
}

xcb_window_t ProcessWindows::TransientFor(const ShownWindow& window)
{
    const std::vector<uint32_t> over = Items(c_, window.Id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
    return over.size() == 1 ? over[0] : xcb_window_t(XCB_NONE);
}

std::string ProcessWindows::Titles()
{
    std::string out;
    for (const ShownWindow& w : All())
        out += (out.empty() ? "\"" : ", \"") + w.Title + "\"";
    return out.empty() ? "none" : out;
}

} // namespace desktop
