#pragma once
// The one progress window that long operations show their message and bar in.
// Users set the bar's maximum, value and the message, show the window, update
// the bar after each step (repaint()), and at the end hide the window and
// empty the message.
#include "ui/AppWindow.h"

class QLabel;
class QProgressBar;

class WinProgress : public AppWindow {
    Q_OBJECT
public:
    // The progress window, created (and shown) on first use.
    static WinProgress* Instance();

    QLabel* TxtMessage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Sets the bar to `value` and draws it at once, but only when the drawn
    // bar changes (another pixel of its width, or the end): drawing costs far
    // more than a record read.
    void SetValueDrawn(int value);

private:
    WinProgress();
};

// The progress window for one scope: shown counting up to `maximum` under
// `message`, hidden with its message emptied however the scope ends.
class ProgressShown {
public:
    ProgressShown(const QString& message, int maximum);
    ~ProgressShown();
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    // Moves the bar to `value` and draws it at once when it has moved by a
    // hundredth of the way or reached the end (drawing is slower than a step).
    void Step(int value);

private:
    WinProgress* p_;
    int maximum_ = 0;
    int painted_ = 0;
};
