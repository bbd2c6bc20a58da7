/*
 * Reads what a window manager publishes as X properties, and gives fake key and pointer input
 * through XTest. The property reads go over Qt's own X connection and come back empty or unset off
 * the xcb platform, while FakeInput works over its separate connection `c_`. Key turns keysyms
 * into keycodes through KeyOf, which loads the keyboard map on first use, and ClickOver presses
 * only after PointerOver confirms the target. Both end with Sync, so the server has taken the
 * input when they return, though the application may not have handled it yet.
 */
#include "Desktop.h"

#include <QThread>

#include <cstring>
#include <X11/keysym.h>

// Apart from the tests: the X11 interface's header names Xlib's Display,
// which the instrument fixtures use as a name of their own.
namespace desktop {

namespace {

xcb_connection_t* Connection()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The windows a property of the root names; nothing where it has none.
std::vector<xcb_window_t> RootWindows(xcb_connection_t* c, const char* name, uint32_t most)
{
    std::vector<xcb_window_t> out;
    // The 1 asks only for an atom that already exists: a name no client has interned yields
    // XCB_ATOM_NONE, and the property read is then skipped.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    if (!atom)
        return out;
    const xcb_window_t root = atom->atom == XCB_ATOM_NONE ? 0 : xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* property =
        root ? xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, most), nullptr)
             : nullptr;
    if (property && property->format == 32) {
        const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(property));
        // The length comes in bytes and a window id takes four, so 12 bytes give three windows.
        out.assign(ids, ids + xcb_get_property_value_length(property) / 4);
    }
    std::free(property);
    std::free(atom);
    return out;
}

bool WindowNamedOnTheRoot()
{
    xcb_connection_t* c = Connection();
    return c && RootWindows(c, "_NET_SUPPORTING_WM_CHECK", 1).size() == 1;
}

} // namespace

std::vector<xcb_window_t> StackingOrder()
{
    xcb_connection_t* c = Connection();
    return c ? RootWindows(c, "_NET_CLIENT_LIST_STACKING", 4096) : std::vector<xcb_window_t>{};
}

std::optional<QMargins> FrameExtents(xcb_window_t window)
{
    xcb_connection_t* c = Connection();
    if (!c)
        return std::nullopt;
    const char* name = "_NET_FRAME_EXTENTS";
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr);
    xcb_get_property_reply_t* property =
        atom && atom->atom != XCB_ATOM_NONE
            ? xcb_get_property_reply(c, xcb_get_property(c, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr)
            : nullptr;
    std::optional<QMargins> extents;
    if (property && property->format == 32 && xcb_get_property_value_length(property) == 16) {
        const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(property));
        // The property holds left, right, top, bottom, but QMargins takes left, top, right,
        // bottom, hence the swapped middle indices: {1, 2, 20, 5} becomes left 1, top 20, right 2,
        // bottom 5.
        extents = QMargins(static_cast<int>(v[0]), static_cast<int>(v[2]), static_cast<int>(v[1]),
                           static_cast<int>(v[3]));
    }
    std::free(property);
    std::free(atom);
    return extents;
}

xcb_keycode_t FakeInput::KeyOf(uint32_t keysym, bool& shifted)
{
    // The map is fetched once and kept, so a layout changed later goes unseen; after a failed
    // reply it stays empty and the next call asks again.
    if (keysyms_.empty()) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        first_ = setup->min_keycode;
        xcb_get_keyboard_mapping_reply_t* map = xcb_get_keyboard_mapping_reply(
            c_, xcb_get_keyboard_mapping(c_, first_, static_cast<uint8_t>(setup->max_keycode - first_ + 1)), nullptr);
        if (!map)
            return 0;
        per_ = map->keysyms_per_keycode;
        const xcb_keysym_t* syms = xcb_get_keyboard_mapping_keysyms(map);
        keysyms_.assign(syms, syms + xcb_get_keyboard_mapping_keysyms_length(map));
        std::free(map);
    }
    // The unshifted level of any key first, then the shifted one.
    for (int level = 0; level < 2 && level < per_; ++level)
        for (std::size_t k = 0; k * per_ + level < keysyms_.size(); ++k)
            if (keysyms_[k * per_ + level] == keysym) {
                // Written only on a match, so callers set it to false beforehand. With `per_` 7
                // and `first_` 8, a match at index 211 is k 30, level 1: keycode 38 with Shift.
                shifted = level == 1;
                return static_cast<xcb_keycode_t>(first_ + k);
            }
    return 0;
}

bool FakeInput::PointerOver(xcb_window_t window)
{
    // From the root down through the windows that hold the pointer.
    for (xcb_window_t w = root_; w != XCB_NONE;) {
        if (w == window)
            return true;
        xcb_query_pointer_reply_t* pointer = xcb_query_pointer_reply(c_, xcb_query_pointer(c_, w), nullptr);
        if (!pointer)
            return false;
        // The child is XCB_NONE once no deeper window holds the pointer, which ends the walk.
        w = pointer->child;
        std::free(pointer);
    }
    return false;
}

bool FakeInput::ClickOver(xcb_window_t window, QPoint at, uint8_t button, int ms)
{
    // The pointer moves once and stays there even when the wait fails; only the button is
    // withheld.
    Give(XCB_MOTION_NOTIFY, 0, root_, at);
    Sync();
    if (!RunUntil([&] { return PointerOver(window); }, ms))
        return false;
    Give(XCB_BUTTON_PRESS, button);
    Give(XCB_BUTTON_RELEASE, button);
    Sync();
    return true;
}

void FakeInput::Key(uint32_t key, const std::vector<uint32_t>& held)
{
    std::vector<xcb_keycode_t> down;
    bool shifted = false, unused = false;
    for (uint32_t modifier : held)
        down.push_back(KeyOf(modifier, unused));
    const xcb_keycode_t code = KeyOf(key, shifted);
    if (shifted)
        down.push_back(KeyOf(XK_Shift_L, unused));
    // Checked before anything is pressed, since the assertion returns from here and would
    // otherwise leave modifiers held down.
    ASSERT_NE(code, 0) << "no key on the keyboard gives keysym " << key;
    for (xcb_keycode_t m : down)
        Give(XCB_KEY_PRESS, m);
    Give(XCB_KEY_PRESS, code);
    Give(XCB_KEY_RELEASE, code);
    for (auto m = down.rbegin(); m != down.rend(); ++m)
        Give(XCB_KEY_RELEASE, *m);
    Sync();
}

void FakeInput::Type(const std::string& text)
{
    // Latin-1 keysyms are the characters' own codes.
    for (unsigned char ch : text)
        Key(ch);
}

bool WindowManagerRunning()
{
    // One started just before the tests may take a moment to say so.
    QElapsedTimer waited;
    // Each try is a fresh query, 50 ms apart, for about ten seconds before giving up.
    waited.start();
    while (!WindowNamedOnTheRoot()) {
        if (waited.elapsed() > 10000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace desktop
