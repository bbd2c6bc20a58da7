// Another program's text from the Wayland clipboard over a connection of
// our own (ui/WaylandSelection.h says how), in a module the program loads
// only on Wayland.
#include "ui/WaylandReadModule.h"

#include "primary-selection-client-protocol.h"
#include "xdg-shell-client-protocol.h"

#include <wayland-client.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace {

// How long the compositor may take to hand our surface the keyboard before
// the read is left to the platform's own.
constexpr int64_t kFocusLimitTicks = 2 * 60;
// The key code of Esc (Linux input codes, as wl_keyboard gives them).
constexpr uint32_t kEscape = 1;
// Bytes taken from the pipe at a time.
constexpr std::size_t kPiece = 256 * 1024;

void Ignore() {}

// An offer of the clipboard's (wl_data_offer) or of the primary
// selection's (zwp_primary_selection_offer_v1), and the mime types it lists.
struct Offer {
    wl_proxy* offer = nullptr;
    bool primary = false;
    std::vector<std::string> types;

    void Receive(const char* type, int fd) const
    {
        if (primary)
            zwp_primary_selection_offer_v1_receive(reinterpret_cast<zwp_primary_selection_offer_v1*>(offer), type, fd);
        else
            wl_data_offer_receive(reinterpret_cast<wl_data_offer*>(offer), type, fd);
    }
    void Destroy()
    {
        if (offer && primary)
            zwp_primary_selection_offer_v1_destroy(reinterpret_cast<zwp_primary_selection_offer_v1*>(offer));
        else if (offer)
            wl_data_offer_destroy(reinterpret_cast<wl_data_offer*>(offer));
        offer = nullptr;
        types.clear();
    }
};

class Transfer {
public:
    Transfer(wl_display* d, const SelectionWait& wait, const char* form, bool primary)
        : d_(d), wait_(wait), form_(form), primary_(primary)
    {
    }

    ~Transfer()
    {
        if (pipe_ >= 0)
            ::close(pipe_);
        for (Offer* o : {&newest_, &selection_})
            o->Destroy();
        if (device_)
            wl_data_device_destroy(device_);
        if (primaryDevice_)
            zwp_primary_selection_device_v1_destroy(primaryDevice_);
        LetTheKeyboardGo();
        if (shell_)
            xdg_wm_base_destroy(shell_);
        if (seat_)
            wl_seat_destroy(seat_);
        if (manager_)
            wl_data_device_manager_destroy(manager_);
        if (primaryManager_)
            zwp_primary_selection_device_manager_v1_destroy(primaryManager_);
        if (shm_)
            wl_shm_destroy(shm_);
        if (compositor_)
            wl_compositor_destroy(compositor_);
        if (registry_)
            wl_registry_destroy(registry_);
        // Our surface gone before we let the connection go: the compositor
        // hands the keyboard back at once.
        wl_display_roundtrip(d_);
        wl_display_disconnect(d_);
    }

    SelectionRead Read(WaylandText& text)
    {
        registry_ = wl_display_get_registry(d_);
        wl_registry_add_listener(registry_, &kRegistry, this);
        if (wl_display_roundtrip(d_) < 0 || !compositor_ || !shm_ || !shell_ || !seat_ ||
            !(primary_ ? static_cast<void*>(primaryManager_) : static_cast<void*>(manager_)))
            return SelectionRead::Unavailable;
        // The seat's keyboard, learnt from its capabilities.
        if (wl_display_roundtrip(d_) < 0 || !keyboard_)
            return SelectionRead::Unavailable;
        if (primary_) {
            primaryDevice_ = zwp_primary_selection_device_manager_v1_get_device(primaryManager_, seat_);
            zwp_primary_selection_device_v1_add_listener(primaryDevice_, &kPrimaryDevice, this);
        } else {
            device_ = wl_data_device_manager_get_data_device(manager_, seat_);
            wl_data_device_add_listener(device_, &kDevice, this);
        }
        if (!ShowSurface())
            return SelectionRead::Unavailable;
        const int64_t since = wait_.ticks();
        // The compositor tells the client with the keyboard its selection
        // with the keyboard: what we learn by then is it.
        while (!focused_ || !selectionKnown_) {
            if (!focused_ && wait_.ticks() - since > kFocusLimitTicks)
                return SelectionRead::Unavailable;
            if (const SelectionRead r = Pump(-1); r != SelectionRead::Read)
                return r == SelectionRead::Empty ? SelectionRead::Unavailable : r;
            if (focused_ && !syncAsked_) {
                syncAsked_ = true;
                wl_callback_add_listener(wl_display_sync(d_), &kSynced, this);
            }
        }
        const std::string type = Choose();
        if (type.empty())
            return SelectionRead::Empty;
        const SelectionRead read = Receive(type, text);
        if (read != SelectionRead::Read)
            text.Clear();
        return read;
    }

private:
    void LetTheKeyboardGo()
    {
        if (keyboard_)
            wl_keyboard_destroy(keyboard_);
        keyboard_ = nullptr;
        // Unmapped first: a compositor may hold a surface destroyed while
        // shown for its closing animation before it hands the keyboard on.
        if (surface_ && attached_) {
            wl_surface_attach(surface_, nullptr, 0, 0);
            wl_surface_commit(surface_);
        }
        attached_ = false;
        if (toplevel_)
            xdg_toplevel_destroy(toplevel_);
        toplevel_ = nullptr;
        if (xdgSurface_)
            xdg_surface_destroy(xdgSurface_);
        xdgSurface_ = nullptr;
        if (surface_)
            wl_surface_destroy(surface_);
        surface_ = nullptr;
        if (buffer_)
            wl_buffer_destroy(buffer_);
        buffer_ = nullptr;
        wl_display_flush(d_);
    }

    bool ShowSurface()
    {
        // One transparent pixel, in memory of its own.
        const int fd = ::memfd_create("vantorel-clipboard", MFD_CLOEXEC);
        if (fd < 0)
            return false;
        if (::ftruncate(fd, 4) != 0) {
            ::close(fd);
            return false;
        }
        wl_shm_pool* pool = wl_shm_create_pool(shm_, fd, 4);
        buffer_ = wl_shm_pool_create_buffer(pool, 0, 1, 1, 4, WL_SHM_FORMAT_ARGB8888);
        wl_shm_pool_destroy(pool);
        ::close(fd);
        surface_ = wl_compositor_create_surface(compositor_);
        // Takes no pointer: a click goes to the window under it.
        wl_region* none = wl_compositor_create_region(compositor_);
        wl_surface_set_input_region(surface_, none);
        wl_region_destroy(none);
        xdgSurface_ = xdg_wm_base_get_xdg_surface(shell_, surface_);
        xdg_surface_add_listener(xdgSurface_, &kXdgSurface, this);
        toplevel_ = xdg_surface_get_toplevel(xdgSurface_);
        xdg_toplevel_add_listener(toplevel_, &kToplevel, this);
        // Mapped once the compositor has configured it (Configured).
        wl_surface_commit(surface_);
        return true;
    }

    // Our connection's events handled, and the window system's of the
    // application through `meanwhile`, until something comes or `pipe`
    // (where not -1) can be read; Read to go on, Abandoned (Esc, or
    // `meanwhile` said so), or Empty when the connection broke.
    SelectionRead Pump(int pipe)
    {
        while (wl_display_prepare_read(d_) != 0)
            if (wl_display_dispatch_pending(d_) < 0)
                return SelectionRead::Empty;
        if (wl_display_flush(d_) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(d_);
            return SelectionRead::Empty;
        }
        std::array<pollfd, 2> fds{pollfd{wl_display_get_fd(d_), POLLIN, 0}, pollfd{pipe, POLLIN, 0}};
        ::poll(fds.data(), pipe >= 0 ? 2 : 1, 10);
        if ((fds[0].revents & (POLLERR | POLLHUP)) && !(fds[0].revents & POLLIN)) {
            wl_display_cancel_read(d_);
            return SelectionRead::Empty;
        }
        if (fds[0].revents & POLLIN) {
            if (wl_display_read_events(d_) < 0)
                return SelectionRead::Empty;
        } else {
            wl_display_cancel_read(d_);
        }
        if (wl_display_dispatch_pending(d_) < 0)
            return SelectionRead::Empty;
        if (escaped_ || (wait_.meanwhile && !wait_.meanwhile()))
            return SelectionRead::Abandoned;
        return SelectionRead::Read;
    }

    // The first of ours the selection offers; "" where it offers no text.
    std::string Choose() const
    {
        const std::vector<std::string> wanted =
            form_ ? std::vector<std::string>{form_}
                  : std::vector<std::string>{"text/plain;charset=utf-8", "UTF8_STRING", "text/plain", "TEXT", "STRING"};
        for (const std::string& w : wanted)
            if (std::find(selection_.types.begin(), selection_.types.end(), w) != selection_.types.end())
                return w;
        return {};
    }

    // The owner writes the text into a pipe of ours: taken as it comes,
    // each piece counted before it is held.
    SelectionRead Receive(const std::string& type, WaylandText& text)
    {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
            return SelectionRead::Empty;
        pipe_ = ends[0];
        selection_.Receive(type.c_str(), ends[1]);
        wl_display_flush(d_);
        ::close(ends[1]);
        // The offer asked for: the keyboard goes back to the window that had
        // it, where Esc gives the read up from now on whoever takes the
        // keyboard meanwhile, and a dialog in front is active again. Not
        // before: a compositor may make the application's new offer the
        // owner's only one as the keyboard moves, and ours would be sent nothing.
        LetTheKeyboardGo();
        const bool latin1 = type == "STRING";
        std::unique_ptr<char[]> piece(new char[kPiece]);
        int64_t since = wait_.ticks();
        for (;;) {
            const ssize_t got = ::read(pipe_, piece.get(), kPiece);
            if (got > 0) {
                const std::string_view more(piece.get(), static_cast<std::size_t>(got));
                if (!text.Append(more, latin1))
                    return text.Refused() ? SelectionRead::TooLarge : SelectionRead::Empty;
                // The rest is not wanted: the owner learns so from the pipe.
                if (text.Complete())
                    return SelectionRead::Read;
                since = wait_.ticks();
                continue;
            }
            if (got == 0)
                return text.Received() ? SelectionRead::Read : SelectionRead::Empty;
            if (errno != EAGAIN && errno != EINTR)
                return SelectionRead::Empty;
            if (wait_.ticks() - since > wait_.limitTicks)
                return SelectionRead::Empty;
            if (const SelectionRead r = Pump(pipe_); r != SelectionRead::Read)
                return r;
        }
    }

    static void Global(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
    {
        auto* t = static_cast<Transfer*>(data);
        const auto bind = [&](const wl_interface* of, uint32_t most) {
            return wl_registry_bind(registry, name, of, std::min(version, most));
        };
        if (std::strcmp(interface, wl_compositor_interface.name) == 0 && !t->compositor_) {
            t->compositor_ = static_cast<wl_compositor*>(bind(&wl_compositor_interface, 4));
        } else if (std::strcmp(interface, wl_shm_interface.name) == 0 && !t->shm_) {
            t->shm_ = static_cast<wl_shm*>(bind(&wl_shm_interface, 1));
        } else if (std::strcmp(interface, xdg_wm_base_interface.name) == 0 && !t->shell_) {
            t->shell_ = static_cast<xdg_wm_base*>(bind(&xdg_wm_base_interface, 1));
            xdg_wm_base_add_listener(t->shell_, &kShell, t);
        } else if (std::strcmp(interface, wl_seat_interface.name) == 0 && !t->seat_) {
            // The first seat, as Qt's clipboard takes.
            t->seat_ = static_cast<wl_seat*>(bind(&wl_seat_interface, 5));
            wl_seat_add_listener(t->seat_, &kSeat, t);
        } else if (std::strcmp(interface, wl_data_device_manager_interface.name) == 0 && !t->manager_) {
            t->manager_ = static_cast<wl_data_device_manager*>(bind(&wl_data_device_manager_interface, 3));
        } else if (std::strcmp(interface, zwp_primary_selection_device_manager_v1_interface.name) == 0 &&
                   t->primary_ && !t->primaryManager_) {
            t->primaryManager_ = static_cast<zwp_primary_selection_device_manager_v1*>(
                bind(&zwp_primary_selection_device_manager_v1_interface, 1));
        }
    }

    static void Capabilities(void* data, wl_seat* seat, uint32_t capabilities)
    {
        auto* t = static_cast<Transfer*>(data);
        if ((capabilities & WL_SEAT_CAPABILITY_KEYBOARD) && !t->keyboard_) {
            t->keyboard_ = wl_seat_get_keyboard(seat);
            wl_keyboard_add_listener(t->keyboard_, &kKeyboard, t);
        }
    }

    static void Keymap(void*, wl_keyboard*, uint32_t, int32_t fd, uint32_t) { ::close(fd); }

    static void Enter(void* data, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*)
    {
        auto* t = static_cast<Transfer*>(data);
        if (surface == t->surface_)
            t->focused_ = true;
    }

    static void Key(void* data, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state)
    {
        if (key == kEscape && state == WL_KEYBOARD_KEY_STATE_PRESSED)
            static_cast<Transfer*>(data)->escaped_ = true;
    }

    // The clipboard's offers and the primary selection's, alike.
    void NewOffer(wl_proxy* offer)
    {
        newest_.Destroy();
        newest_ = Offer{offer, primary_, {}};
    }

    void Offered(wl_proxy* offer, const char* type)
    {
        for (Offer* o : {&newest_, &selection_})
            if (o->offer == offer)
                o->types.emplace_back(type);
    }

    void Selection(wl_proxy* offer)
    {
        if (offer && offer == selection_.offer)
            return;
        selection_.Destroy();
        if (offer && offer == newest_.offer) {
            selection_ = std::move(newest_);
            newest_ = Offer{};
        }
    }

    static void NewDataOffer(void* data, wl_data_device*, wl_data_offer* offer)
    {
        static_cast<Transfer*>(data)->NewOffer(reinterpret_cast<wl_proxy*>(offer));
        wl_data_offer_add_listener(offer, &kOffer, data);
    }

    static void NewPrimaryOffer(void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer)
    {
        static_cast<Transfer*>(data)->NewOffer(reinterpret_cast<wl_proxy*>(offer));
        zwp_primary_selection_offer_v1_add_listener(offer, &kPrimaryOffer, data);
    }

    static void Synced(void* data, wl_callback* callback, uint32_t)
    {
        wl_callback_destroy(callback);
        static_cast<Transfer*>(data)->selectionKnown_ = true;
    }

    static void Configured(void* data, xdg_surface* surface, uint32_t serial)
    {
        auto* t = static_cast<Transfer*>(data);
        xdg_surface_ack_configure(surface, serial);
        if (t->attached_)
            return;
        t->attached_ = true;
        wl_surface_attach(t->surface_, t->buffer_, 0, 0);
        wl_surface_damage(t->surface_, 0, 0, 1, 1);
        wl_surface_commit(t->surface_);
    }

    static void Closed(void* data, xdg_toplevel*) { static_cast<Transfer*>(data)->escaped_ = true; }

    static void Ping(void*, xdg_wm_base* shell, uint32_t serial) { xdg_wm_base_pong(shell, serial); }

    static constexpr wl_registry_listener kRegistry = {
        Global, [](void*, wl_registry*, uint32_t) { Ignore(); }};
    static constexpr wl_seat_listener kSeat = {Capabilities, [](void*, wl_seat*, const char*) { Ignore(); }};
    static constexpr wl_keyboard_listener kKeyboard = {
        Keymap,
        Enter,
        [](void*, wl_keyboard*, uint32_t, wl_surface*) { Ignore(); },
        Key,
        [](void*, wl_keyboard*, uint32_t, uint32_t, uint32_t, uint32_t, uint32_t) { Ignore(); },
        [](void*, wl_keyboard*, int32_t, int32_t) { Ignore(); }};
    static constexpr wl_data_device_listener kDevice = {
        NewDataOffer,
        [](void*, wl_data_device*, uint32_t, wl_surface*, wl_fixed_t, wl_fixed_t, wl_data_offer*) { Ignore(); },
        [](void*, wl_data_device*) { Ignore(); },
        [](void*, wl_data_device*, uint32_t, wl_fixed_t, wl_fixed_t) { Ignore(); },
        [](void*, wl_data_device*) { Ignore(); },
        [](void* data, wl_data_device*, wl_data_offer* offer) {
            static_cast<Transfer*>(data)->Selection(reinterpret_cast<wl_proxy*>(offer));
        }};
    static constexpr wl_data_offer_listener kOffer = {
        [](void* data, wl_data_offer* offer, const char* type) {
            static_cast<Transfer*>(data)->Offered(reinterpret_cast<wl_proxy*>(offer), type);
        },
        [](void*, wl_data_offer*, uint32_t) { Ignore(); }, [](void*, wl_data_offer*, uint32_t) { Ignore(); }};
    static constexpr zwp_primary_selection_device_v1_listener kPrimaryDevice = {
        NewPrimaryOffer, [](void* data, zwp_primary_selection_device_v1*, zwp_primary_selection_offer_v1* offer) {
            static_cast<Transfer*>(data)->Selection(reinterpret_cast<wl_proxy*>(offer));
        }};
    static constexpr zwp_primary_selection_offer_v1_listener kPrimaryOffer = {
        [](void* data, zwp_primary_selection_offer_v1* offer, const char* type) {
            static_cast<Transfer*>(data)->Offered(reinterpret_cast<wl_proxy*>(offer), type);
        }};
    static constexpr wl_callback_listener kSynced = {Synced};
    static constexpr xdg_surface_listener kXdgSurface = {Configured};
    static constexpr xdg_toplevel_listener kToplevel = {
        [](void*, xdg_toplevel*, int32_t, int32_t, wl_array*) { Ignore(); }, Closed,
        // Of later versions than the one bound: never sent.
        nullptr, nullptr};
    static constexpr xdg_wm_base_listener kShell = {Ping};

    wl_display* d_;
    const SelectionWait& wait_;
    const char* form_;
    const bool primary_;
    wl_registry* registry_ = nullptr;
    wl_compositor* compositor_ = nullptr;
    wl_shm* shm_ = nullptr;
    xdg_wm_base* shell_ = nullptr;
    wl_seat* seat_ = nullptr;
    wl_data_device_manager* manager_ = nullptr;
    wl_keyboard* keyboard_ = nullptr;
    wl_data_device* device_ = nullptr;
    zwp_primary_selection_device_manager_v1* primaryManager_ = nullptr;
    zwp_primary_selection_device_v1* primaryDevice_ = nullptr;
    wl_buffer* buffer_ = nullptr;
    wl_surface* surface_ = nullptr;
    xdg_surface* xdgSurface_ = nullptr;
    xdg_toplevel* toplevel_ = nullptr;
    Offer newest_;    // the last offer told, its types as they come
    Offer selection_; // the selection's offer, none where there is none
    int pipe_ = -1;
    bool attached_ = false, focused_ = false, syncAsked_ = false, selectionKnown_ = false;
    bool escaped_ = false;
};

} // namespace

extern "C" __attribute__((visibility("default"))) int vantorel_wayland_read_2(WaylandText* text,
                                                                              const SelectionWait* wait,
                                                                              const char* form, int primary)
{
    // The display Qt's plugin connects to: WAYLAND_DISPLAY's, else the default.
    wl_display* d = wl_display_connect(nullptr);
    if (!d)
        return static_cast<int>(SelectionRead::Unavailable);
    return static_cast<int>(Transfer(d, *wait, form, primary != 0).Read(*text));
}
static_assert(std::is_same_v<decltype(&vantorel_wayland_read_2), WaylandReadEntry>);
