#include "ui/BusyInput.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QGuiApplication>

#ifdef VANTOREL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <set>
#include <tuple>
#endif

BusyScope::~BusyScope()
{
    if (since_.elapsed() >= unansweredAfterMs_)
        DropInputGivenUntilNow();
}

#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
namespace {

// The X server's time now, from a connection of our own: Qt's connection
// reads its events on a thread of its own, so a reply event asked for there
// would not come back here. The server stamps every input event with the same
// clock, so what was given before now carries a time not after this one.
class ServerClock {
public:
    ~ServerClock()
    {
        if (connection_)
            xcb_disconnect(connection_);
    }
    // False when there is no X server to ask.
    bool Now(uint32_t& time)
    {
        if (!Open())
            return false;
        // Appending nothing to a property of our own window changes nothing
        // and still brings the property notice, stamped with the server's time.
        xcb_change_property(connection_, XCB_PROP_MODE_APPEND, window_, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                            nullptr);
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool notice = (event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            if (notice)
                time = reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
            std::free(event);
            if (notice)
                return true;
        }
        return false; // the connection broke
    }

private:
    bool Open()
    {
        if (connection_ && !xcb_connection_has_error(connection_))
            return true;
        if (connection_)
            xcb_disconnect(connection_);
        int screenNumber = 0;
        connection_ = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection_))
            return false;
        xcb_screen_iterator_t screen = xcb_setup_roots_iterator(xcb_get_setup(connection_));
        for (int i = 0; i < screenNumber && screen.rem; ++i)
            xcb_screen_next(&screen);
        if (!screen.rem)
            return false;
        window_ = xcb_generate_id(connection_);
        const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.data->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
        return true;
    }

    xcb_connection_t* connection_ = nullptr;
    xcb_window_t window_ = 0;
};

// Drops, before Qt makes anything of them, the presses of mouse buttons and
// keys stamped not after the end of the last busy stretch, and the releases of
// the presses dropped (so no button or key is left held down in Qt's eyes).
// A release whose press was handled passes: the press was the user's.
class InputDrop : public QAbstractNativeEventFilter {
public:
    void DropUntil(uint32_t time, uint8_t inputOpcode)
    {
        until_ = time;
        inputOpcode_ = inputOpcode;
        armed_ = true;
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (!armed_ || type != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        const uint8_t kind = event->response_type & 0x7f;
        uint32_t time = 0;
        uint32_t detail = 0;
        uint16_t device = 0;
        Input input{};
        if (kind >= XCB_KEY_PRESS && kind <= XCB_BUTTON_RELEASE) {
            // The core events share their layout: the key code or button, then the time.
            const auto* core = reinterpret_cast<const xcb_key_press_event_t*>(event);
            input = Input(kind);
            detail = core->detail;
            time = core->time;
        } else if (kind == XCB_GE_GENERIC && inputOpcode_ != 0) {
            // XInput 2, which Qt takes the mouse from (once from the device
            // and once from the pointer it drives): the event type at byte 8,
            // the device at 10, the time at 12 and the key code or button at 16, in the wire
            // layout Qt is handed before it rearranges the event's tail.
            const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
            if (generic->extension != inputOpcode_ || generic->event_type < 2 || generic->event_type > 5)
                return false;
            input = Input(generic->event_type); // XI_KeyPress .. XI_ButtonRelease are 2 .. 5, as in the core
            const auto* bytes = reinterpret_cast<const unsigned char*>(event);
            std::memcpy(&time, bytes + 12, sizeof time);
            std::memcpy(&detail, bytes + 16, sizeof detail);
            std::memcpy(&device, bytes + 10, sizeof device);
        } else {
            return false;
        }
        const bool press = input == Input::KeyPress || input == Input::ButtonPress;
        const Pressed what{input == Input::KeyPress || input == Input::KeyRelease, device, detail};
        if (press) {
            if (static_cast<int32_t>(time - until_) <= 0) { // the server's clock wraps after 49 days
                dropped_.insert(what);
                return true;
            }
            dropped_.erase(what);
            return false;
        }
        return dropped_.erase(what) > 0;
    }

private:
    enum class Input : uint8_t { KeyPress = 2, KeyRelease = 3, ButtonPress = 4, ButtonRelease = 5 };
    bool armed_ = false;
    uint32_t until_ = 0;
    uint8_t inputOpcode_ = 0;
    using Pressed = std::tuple<bool, uint16_t, uint32_t>; // a key?, the device, its code or button
    std::set<Pressed> dropped_;                          // pressed, dropped and not released yet
};

// The major opcode of the XInput extension on Qt's connection, 0 without it.
uint8_t InputOpcode(xcb_connection_t* connection)
{
    static const char name[] = "XInputExtension";
    xcb_query_extension_reply_t* reply = xcb_query_extension_reply(
        connection, xcb_query_extension(connection, sizeof name - 1, name), nullptr);
    const uint8_t opcode = reply && reply->present ? reply->major_opcode : 0;
    std::free(reply);
    return opcode;
}

} // namespace

void DropInputGivenUntilNow()
{
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    static ServerClock clock;
    uint32_t now = 0;
    if (!clock.Now(now))
        return;
    static InputDrop* drop = nullptr;
    static uint8_t opcode = 0;
    if (!drop) {
        opcode = InputOpcode(connection);
        drop = new InputDrop; // lives as long as the application it filters for
        qApp->installNativeEventFilter(drop);
    }
    drop->DropUntil(now, opcode);
}
#else
void DropInputGivenUntilNow() {}
#endif
