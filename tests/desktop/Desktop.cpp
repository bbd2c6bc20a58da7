#include "Desktop.h"

#include <QThread>

#include <cstring>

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

bool WindowManagerRunning()
{
    // One started just before the tests may take a moment to say so.
    QElapsedTimer waited;
    waited.start();
    while (!WindowNamedOnTheRoot()) {
        if (waited.elapsed() > 10000)
            return false;
        QThread::msleep(50);
    }
    return true;
}

} // namespace desktop
