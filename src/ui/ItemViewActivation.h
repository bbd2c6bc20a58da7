#pragma once
// A list or table repaints its whole viewport whenever its window is
// activated or deactivated, for a selection drawn in other colours in an
// inactive window. Where the view's palette is the same either way nothing
// would change: the viewport then passes the event on to its own children,
// as any widget does, without the repaint. On X11 the window manager
// activates a window after its first drawing, so every list of a window
// just opened would be drawn twice.
class QCoreApplication;

// Installs the filter on the application, once; the application owns it.
void QuietItemViewActivation(QCoreApplication& application);
