#include "Desktop.h"

#include <QThread>

// Apart from the tests: the X11 interface's header names Xlib's Display,
// which the instrument fixtures use as a name of their own.
namespace desktop {

namespace {

bool WindowNamedOnTheRoot()
{
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        return false;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c)
        return false;
    static const char name[] = "_NET_SUPPORTING_WM_CHECK";
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(c, xcb_intern_atom(c, 1, sizeof name - 1, name), nullptr);
    if (!atom)
        return false;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_property_reply_t* property =
        xcb_get_property_reply(c, xcb_get_property(c, 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr);
    const bool running = atom->atom != XCB_ATOM_NONE && property && xcb_get_property_value_length(property) == 4;
    std::free(property);
    std::free(atom);
    return running;
}

} // namespace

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
