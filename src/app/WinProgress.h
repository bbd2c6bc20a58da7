#pragma once
// The one progress window that long operations show their message and bar in.
// Users set the bar's maximum, value and the message, show the window, update
// the bar after each step (repaint()), and at the end hide the window and
// empty the message.
#include "app/AppWindow.h"

class QLabel;
class QProgressBar;

class WinProgress : public AppWindow {
    Q_OBJECT
public:
    // The progress window, created (and shown) on first use.
    static WinProgress* Instance();

    QLabel* TxtMessage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

private:
    WinProgress();
};
