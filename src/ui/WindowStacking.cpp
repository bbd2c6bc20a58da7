/*
 * Keeps floating windows above the application's other windows on X11, and lifts a modal dialog
 * over them in turn. The first is done by writing a window property straight to the X server, the
 * second through Qt's stays-on-top flag, set only while some window is kept above.
 */
#include "ui/WindowStacking.h"

#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QWindow>

#ifdef VANTOREL_HAVE_XCB
#include <xcb/xcb.h>

#include <cstdlib>
#endif

void KeepAboveApplicationWindows(QWidget* window)
{
#if defined(VANTOREL_HAVE_XCB) && QT_CONFIG(xcb)
    // Other platforms (the offscreen one included) may answer for X11 too.
    if (!qApp || QGuiApplication::platformName() != QLatin1String("xcb") || !window || !window->windowHandle())
        return;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const auto id = static_cast<xcb_window_t>(window->winId());
    // The tree is asked for only to learn the root window of the screen this window is on; its id
    // is copied out before the reply is freed.
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(connection, xcb_query_tree(connection, id), nullptr);
    if (!tree)
        return;
    const xcb_window_t root = tree->root;
    std::free(tree);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1,
                        &root);
    xcb_flush(connection);
#else
    (void)window;
#endif
}

std::vector<QWidget*> WindowsKeptAbove(const QWidget* except)
{
    std::vector<QWidget*> above;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != except && isApplicationWindow(w) && w->isVisible() && !w->isMinimized() &&
            (WindowRegistry::isFloating(w) || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint)))
            above.push_back(w);
    return above;
}

bool OpenAboveWindowsKeptAbove(QWidget* modal)
{
    // A visible window is left alone because changing a window flag in Qt hides the widget. False
    // also means that the flag was not touched here, so there is nothing to take back after the
    // show.
    if (!modal || modal->isVisible() || modal->windowFlags().testFlag(Qt::WindowStaysOnTopHint) ||
        WindowsKeptAbove(modal).empty())
        return false;
    // Of the windows that stay on top, the one shown last is in front.
    modal->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    return true;
}
