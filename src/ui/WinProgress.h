#pragma once
// The one progress window that long operations show their message and bar in.
// Users set the bar's maximum, value and the message, show the window, update
// the bar after each step (DrawNow()), and at the end hide the window and
// empty the message.
#include "ui/AppWindow.h"
#include "ui/BusyInput.h"

#include <optional>

class QLabel;
class QProgressBar;

class WinProgress : public AppWindow {
    Q_OBJECT
public:
    // The progress window, created (and shown) on first use.
    static WinProgress* Instance();

    QLabel* TxtMessage = nullptr;
    QProgressBar* ProgressBar1 = nullptr;

    // Sets the bar to `value` and draws the window, at most once a frame
    // (drawing costs far more than a record read) and at the end; a value
    // given between two frames is passed over.
    void SetValueDrawn(int value);

    // Draws `part` of the window on the screen now. The long steps that show
    // this window run without the event loop; so that the window is on the
    // screen before the step goes on, its first drawing after a show waits
    // (a second at most) for the window system's word that it is shown,
    // handling the window system's events but no input, no timer and no
    // socket. Should the word not come, the whole window is laid in its
    // backing store here instead.
    void DrawNow(QWidget* part);

    // A frame has passed since the window was last drawn (or it never was).
    bool FrameDue() const { return !drawnAt_ || FrameClockMs() - *drawnAt_ >= kFrameMs; }
    // Whether the bar, showing `shown` of `maximum`, is drawn at `value`:
    // the last always, another once it moved a hundredth and a frame passed.
    // The clock is asked again only once the value moved a hundredth more.
    bool ValueDue(int value, int shown, int maximum) const;
    static constexpr qint64 kFrameMs = 16;
    // Milliseconds on a steady clock, for the frames; a test may put a clock
    // of its own here to see the drawings follow it.
    static qint64 SteadyMs();
    static inline qint64 (*FrameClockMs)() = &SteadyMs;

    // Longest the first drawing waits for the window to be shown.
    static constexpr int kShownWithinMs = 1000;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    WinProgress();
    void WaitUntilExposed();
    bool awaitingExposure_ = false;
    std::optional<qint64> drawnAt_;  // on FrameClockMs
    mutable std::optional<int> clockRefused_;  // the value a frame not yet passed kept waiting
    // From show to hide: the input given meanwhile is dropped at the end.
    std::optional<BusyScope> busy_;
};

// The progress window for one scope: shown counting up to `maximum` under
// `message`, hidden with its message emptied however the scope ends.
class ProgressShown {
public:
    ProgressShown(const QString& message, int maximum);
    ~ProgressShown();
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;
    // Moves the bar to `value` and draws the window when it has moved by a
    // hundredth of the way and a frame has passed, or reached the end
    // (drawing is slower than a step).
    void Step(int value);

private:
    WinProgress* p_;
    int maximum_ = 0;
    int painted_ = 0;
};
