#pragma once
// The one progress window that long operations show their message and bar in.
// Users set the bar's maximum, value and the message, show the window, update
// the bar after each step (DrawNow()), and at the end hide the window and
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

    // Draws `part` of the window on the screen now. The long steps that show
    // this window run without the event loop, so the window system's word
    // that the window is on the screen is not heard until they end, and Qt
    // keeps every drawing back until then: the window would stay blank. Until
    // that word comes, the whole window is laid in its backing store here.
    void DrawNow(QWidget* part);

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
