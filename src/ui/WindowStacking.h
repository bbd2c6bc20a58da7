#pragma once
// Asks the window manager to keep a floating window above every window of
// the application, and of no other application, whatever restacking it does
// itself (a title-bar click on a window that is already active reaches only
// the window manager).
// A modal dialog goes above those windows in turn.
#include <QWidget>

#include <vector>

// Marks the shown window as transient for its whole application (the root
// window as WM_TRANSIENT_FOR, which window managers read as "transient for
// the group"). Does nothing on a platform other than X11. The toolkit
// writes its own transient hint each time it shows a window, so this is
// called again after every show.
void KeepAboveApplicationWindows(QWidget* window);

// The windows kept above the others (floating windows, those that stay on
// top) that are on the screen now, but `except`.
std::vector<QWidget*> WindowsKeptAbove(const QWidget* except = nullptr);

// Lets a modal window about to be shown open above the windows kept above
// the others, where any is on the screen: under them its buttons and fields
// could not be reached. True when it was raised to their level for this show.
bool OpenAboveWindowsKeptAbove(QWidget* modal);
