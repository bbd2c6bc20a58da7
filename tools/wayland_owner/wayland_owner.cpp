// Another program that owns the Wayland clipboard and sends slowly, for the
// tests of our read of it: it offers one type and, to every reader, writes
// TEXT over and over, PIECE bytes every MS milliseconds, never ending;
// with --once, TEXT once, then the end of it.
//
//     wayland_owner [--every-ms=MS] [--piece=PIECE] [--once] TYPE TEXT
//
// Takes the keyboard for a moment with a surface of one pixel, as a
// compositor grants the clipboard only to the client with the keyboard.
// Writes "owned" on its output once it owns the clipboard, "sent" once it
// wrote a reader its first bytes and "let go" each time a reader closes its
// end; serves until it is ended or another takes the clipboard.
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "ToolUsage.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kUsage = "usage: wayland_owner [--every-ms=MS] [--piece=PIECE] [--once] TYPE TEXT\n";

// The state shared between main and the listeners: each listener gets its address as user data,
// sets a field while events are dispatched, and main looks at the flags between dispatches. No
// second thread is involved, so nothing is locked.
struct Owner {
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* shell = nullptr;
    wl_seat* seat = nullptr;
    wl_data_device_manager* manager = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_surface* surface = nullptr;
    wl_buffer* buffer = nullptr;
    // The serial of the last keyboard enter event, which set_selection has to quote.
    uint32_t focusSerial = 0;
    bool focused = false, attached = false, cancelled = false;
    std::string type;
    // Write ends of the readers' pipes, owned here from the send event until main closes them.
    std::vector<int> readers;
};

// For events that can arrive but need no action. libwayland aborts when an event meets a null
// listener slot, so null is kept for events newer than the bound version.
void Nothing() {}

// Runs for each global during the first roundtrip in main. Everything is bound at version 1, which
// is what lets the listeners below leave the slots of later events null; raising a version means
// filling those slots first.
void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t)
{
    auto* o = static_cast<Owner*>(data);
    if (std::strcmp(interface, wl_compositor_interface.name) == 0)
        o->compositor = static_cast<wl_compositor*>(wl_registry_bind(registry, name, &wl_compositor_interface, 1));
    else if (std::strcmp(interface, wl_shm_interface.name) == 0)
        o->shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
    else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0)
        o->shell = static_cast<xdg_wm_base*>(wl_registry_bind(registry, name, &xdg_wm_base_interface, 1));
    else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !o->seat)
        o->seat = static_cast<wl_seat*>(wl_registry_bind(registry, name, &wl_seat_interface, 1));
    else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0)
        o->manager = static_cast<wl_data_device_manager*>(
            wl_registry_bind(registry, name, &wl_data_device_manager_interface, 1));
}

const wl_registry_listener kRegistry = {Global, [](void*, wl_registry*, uint32_t) { Nothing(); }};

// The keymap's descriptor belongs to the client once received, so it is closed even though the
// keymap goes unused. Enter is the event main waits for.
const wl_keyboard_listener kKeyboard = {
    [](void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { ::close(fd); },
    [](void* data, wl_keyboard*, uint32_t serial, wl_surface*, wl_array*) {
        auto* o = static_cast<Owner*>(data);
        o->focused = true;
        o->focusSerial = serial;
    },
    [](void*, wl_keyboard*, uint32_t, wl_surface*) { Nothing(); },
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t) { Nothing(); },
    [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { Nothing(); },
    nullptr};

const wl_data_source_listener kSource = {
    [](void*, wl_data_source*, const char*) { Nothing(); },
    [](void* data, wl_data_source*, const char* type, int32_t fd) {
        auto* o = static_cast<Owner*>(data);
        // Only a request for the offered type becomes a reader; for another type the closed pipe
        // gives the requestor an immediate end of data.
        if (o->type == type) {
            ::fcntl(fd, F_SETFL, O_NONBLOCK);
            o->readers.push_back(fd);
        } else {
            ::close(fd);
        }
    },
    [](void* data, wl_data_source*) { static_cast<Owner*>(data)->cancelled = true; },
    nullptr, nullptr, nullptr};

const xdg_wm_base_listener kShell = {[](void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }};

// xdg-shell forbids attaching a buffer before the first configure is acknowledged, so the pixel is
// attached here and not in main. Later configures are only acknowledged.
const xdg_surface_listener kXdgSurface = {[](void* data, xdg_surface* surface, uint32_t serial) {
    auto* o = static_cast<Owner*>(data);
    xdg_surface_ack_configure(surface, serial);
    if (o->attached)
        return;
    o->attached = true;
    wl_surface_attach(o->surface, o->buffer, 0, 0);
    wl_surface_commit(o->surface);
}};

const xdg_toplevel_listener kToplevel = {[](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) { Nothing(); },
                                         [](void*, xdg_toplevel*) { Nothing(); }, nullptr, nullptr};

} // namespace

int main(int argc, char** argv)
{
    long everyMs = 1000, piece = 1;
    bool once = false;
    std::vector<std::string> words;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (ToolUsage::AsksForHelp(arg))
            return ToolUsage::Asked(kUsage);
        // 11 is the length of "--every-ms=". A value that is no number becomes 0 from atol and is
        // refused by the range check after the loop.
        if (arg.rfind("--every-ms=", 0) == 0)
            everyMs = std::atol(argv[i] + 11);
        else if (arg.rfind("--piece=", 0) == 0)
            piece = std::atol(argv[i] + 8);
        else if (arg == "--once")
            once = true;
        else if (arg.rfind("--", 0) == 0)
            return ToolUsage::Refused(kUsage);
        else
            words.emplace_back(arg);
    }
    // An empty TEXT has to be refused: the write position is taken modulo its length.
    if (words.size() != 2 || words[1].empty() || everyMs < 1 || piece < 1)
        return ToolUsage::Refused(kUsage);
    ::signal(SIGPIPE, SIG_IGN);
    Owner o;
    o.type = words[0];
    const std::string& text = words[1];
    wl_display* d = wl_display_connect(nullptr);
    if (!d) {
        std::fputs("wayland_owner: no Wayland display\n", stderr);
        return 1;
    }
    wl_registry* registry = wl_display_get_registry(d);
    wl_registry_add_listener(registry, &kRegistry, &o);
    // The globals have all been announced and bound when this returns, so the check below can rely
    // on the pointers.
    wl_display_roundtrip(d);
    if (!o.compositor || !o.shm || !o.shell || !o.seat || !o.manager) {
        std::fputs("wayland_owner: the compositor lacks a shell, a seat or a data device\n", stderr);
        return 1;
    }
    xdg_wm_base_add_listener(o.shell, &kShell, &o);
    o.keyboard = wl_seat_get_keyboard(o.seat);
    wl_keyboard_add_listener(o.keyboard, &kKeyboard, &o);
    wl_data_device* device = wl_data_device_manager_get_data_device(o.manager, o.seat);
    // The compositor maps the pixel's memory through this descriptor. One ARGB8888 pixel takes 4
    // bytes, hence a file, a pool and a stride of 4; ftruncate fills it with zeros, a fully
    // transparent pixel.
    const int fd = ::memfd_create("wayland_owner", MFD_CLOEXEC);
    if (fd < 0 || ::ftruncate(fd, 4) != 0)
        return 1;
    wl_shm_pool* pool = wl_shm_create_pool(o.shm, fd, 4);
    o.buffer = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
    o.surface = wl_compositor_create_surface(o.compositor);
    xdg_surface* xdgSurface = xdg_wm_base_get_xdg_surface(o.shell, o.surface);
    xdg_surface_add_listener(xdgSurface, &kXdgSurface, &o);
    xdg_toplevel* toplevel = xdg_surface_get_toplevel(xdgSurface);
    xdg_toplevel_add_listener(toplevel, &kToplevel, &o);
    // A commit without a buffer asks for the first configure; kXdgSurface answers it with the
    // pixel, which maps the surface so that it can get the keyboard. The loop below dispatches
    // both steps.
    wl_surface_commit(o.surface);
    while (!o.focused)
        if (wl_display_dispatch(d) < 0)
            return 1;
    wl_data_source* source = wl_data_device_manager_create_data_source(o.manager);
    wl_data_source_add_listener(source, &kSource, &o);
    // The type is offered before the source becomes the selection, so that clients are told of it.
    wl_data_source_offer(source, o.type.c_str());
    wl_data_device_set_selection(device, source, o.focusSerial);
    // The keyboard handed back.
    xdg_toplevel_destroy(toplevel);
    // The role objects go before the surface they belong to, the toplevel first, as xdg-shell
    // demands.
    xdg_surface_destroy(xdgSurface);
    wl_surface_destroy(o.surface);
    // Waits until the compositor has processed the selection request, so that "owned" is not
    // printed while it is still queued.
    wl_display_roundtrip(d);
    std::puts("owned");
    std::fflush(stdout);
    std::size_t at = 0;
    bool told = false;
    auto next = std::chrono::steady_clock::now();
    while (!o.cancelled) {
        // poll does not send queued requests, so they are flushed before waiting.
        wl_display_flush(d);
        pollfd fds{wl_display_get_fd(d), POLLIN, 0};
        // The 10 ms limit lets the clock be checked while no events come; dispatch, which could
        // block, is called only when poll reports something.
        if (::poll(&fds, 1, 10) > 0 && wl_display_dispatch(d) < 0)
            return 1;
        if (std::chrono::steady_clock::now() < next)
            continue;
        // Counted from the planned time, not from now, so a late round does not shift the
        // following ones.
        next += std::chrono::milliseconds(everyMs);
        for (auto r = o.readers.begin(); r != o.readers.end();) {
            if (once) {
                // Blocking: the reader takes it as it can.
                ::fcntl(*r, F_SETFL, 0);
                // Blocks the whole loop until the reader has taken the text or closed its end; a
                // short or failed write counts as "let go".
                const bool whole = ::write(*r, text.data(), text.size()) == static_cast<ssize_t>(text.size());
                ::close(*r);
                r = o.readers.erase(r);
                std::puts(whole ? "sent" : "let go");
                std::fflush(stdout);
                continue;
            }
            std::string out;
            // The position carries over between writes and wraps: "abc" with a piece of 2 goes out
            // as "ab", "ca", "bc".
            for (long i = 0; i < piece; ++i, at = (at + 1) % text.size())
                out += text[at];
            const ssize_t wrote = ::write(*r, out.data(), out.size());
            // Printed for the first successful write of the whole run, not once per reader.
            if (wrote > 0 && !told) {
                told = true;
                std::puts("sent");
                std::fflush(stdout);
            }
            // EAGAIN means a full pipe, so the reader stays for the next round. A closed read end
            // gives EPIPE here, as SIGPIPE is ignored, and the reader is dropped; erase returns
            // the next one, so the iterator is not advanced as well.
            if (wrote < 0 && errno != EAGAIN) {
                ::close(*r);
                r = o.readers.erase(r);
                std::puts("let go");
                std::fflush(stdout);
            } else {
                ++r;
            }
        }
    }
    wl_display_disconnect(d);
    return 0;
}
