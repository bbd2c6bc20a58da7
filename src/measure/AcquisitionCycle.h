#pragma once
// The steps every specimen acquisition of the four measuring windows shares:
// one reading with polling paused, folding it into the window's series, and
// storing the completed specimen into the current collection.
#include "measure/MeasureWindow.h"
#include "measure/Series.h"

#include <memory>
#include <string>
#include <vector>

class Specimen;

namespace AcquisitionCycle {

// Runs one acquisition with polling paused. A failure that leaves it (a
// missing library function, an instrument that stopped answering) stops the
// window as its Stop button does, so the failure is shown once rather than on
// every tick.
template <typename F>
void RunCycle(MeasureWindow& w, F&& body)
{
    MeasureWindow::PollingPause pause(w);
    try {
        body();
    } catch (...) {
        if (w.IsMeasuring())
            w.BtnStartStop_Action();
        throw;
    }
}

// Folds one reading into the specimen under way (the first of a series clears
// the series and locks the count controls); true when it is the last of the N.
bool TakeReading(MeasureWindow& w, const std::vector<double>& x);

// The light window's "Lighting - Test light sources" box, found by its name;
// false in a window without it.
bool LightingTicked(const QWidget& w);

// How a completed specimen is stored.
struct Completion {
    bool RelativeToLightBox = false; // DataOriginal as the transmittance against app's light box
    bool WithSerialNumber = false;   // InstrSerNum from the instrument
    SpectralGrid Grid = kI1ProGrid;
    std::string ReadyText;           // the progress label afterwards
    bool ToLighting = false;
};

// The series' statistics and the window's fields into the record, the date
// shown, then the record filed and handed on.
void Complete(MeasureWindow& w, const std::shared_ptr<Specimen>& s, const MeasureFields& fields,
              const Completion& how);

} // namespace AcquisitionCycle
