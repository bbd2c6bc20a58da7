#pragma once
// "Measure Monitor": one flat colour on the display being measured. It stays
// above every window, has no close button and is only shown and hidden by
// the measuring windows.
#include "ui/AppWindow.h"

#include <cstdint>

class QPainter;

class WinMonitorSpec : public AppWindow {
    Q_OBJECT
public:
    // The one swatch, built (and shown) on first reference.
    static WinMonitorSpec* Instance();
    // The swatch if it has been built, without building it.
    static WinMonitorSpec* Existing();
    // Hides the swatch; one that was never built stays unbuilt.
    static void HideIfBuilt();

    // The colour, 0..255 each. Setting them repaints nothing by itself.
    int64_t SwatchRed = 0;
    int64_t SwatchGreen = 0;
    int64_t SwatchBlue = 0;

    // The canvas that covers the whole content area.
    QWidget* CanSwatch = nullptr;
    void CanSwatch_Paint(QPainter& g);

    // Sets the colour and repaints the canvas.
    void SetSwatch(int64_t red, int64_t green, int64_t blue);

protected:
    // The user cannot close it: only the measuring windows hide it.
    void closeEvent(QCloseEvent* event) override;

private:
    WinMonitorSpec();
};
