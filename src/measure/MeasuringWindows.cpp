#include "measure/MeasuringWindows.h"

#include "common/Platform.h"
#include "instruments/Instrument.h"
#include "instruments/InstrumentAction.h"
#include "instruments/InstrumentSession.h"
#include "instruments/Spectrolino.h"
#include "measure/MeasureRules.h"
#include "specimen/SpectrumType.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Every measuring window alive, in the order they were made.
std::vector<MeasuringWindow*>& Windows()
{
    static std::vector<MeasuringWindow*> windows;
    return windows;
}

// A driver's measure mode for a window of `type`, -1 for none: its
// transmissive readings come through its light-box step, not a mode of their own.
int64_t DriverModeOf(int64_t type)
{
    switch (type) {
    case SpectrumType::Reflective: return Instrument::Reflective;
    case SpectrumType::Light: return Instrument::EmissiveLight;
    case SpectrumType::Monitor: return Instrument::EmissiveMonitor;
    default: return -1;
    }
}

// The instrument into the measuring mode of a window of `type`.
bool EnterWindowMode(InstrumentSession& s, int64_t type)
{
    if (!s.InstrumentConnected)
        return true;
    bool refused = false;
    const bool ran = RunInstrumentAction([&] {
        if (Instrument* driver = s.currentInstrument.get()) {
            const int64_t mode = DriverModeOf(type);
            if (mode >= 0 && driver->CurrentMeasureMode != mode)
                driver->SetMeasureMode(mode);
        } else if (MeasureRules::MeasureInstrumentName(s.InstrumentName) == "Spectrolino") {
            refused = !Spectrolino::Spectrolino_SetModeFor(type);
        }
    });
    if (ran && refused)
        platform().MsgBox("The Spectrolino did not take the measuring mode of this window. Calibrate it again.");
    return ran && !refused;
}

} // namespace

MeasuringWindow::MeasuringWindow() { Windows().push_back(this); }

MeasuringWindow::~MeasuringWindow() { std::erase(Windows(), this); }

bool MeasuringWindow::TakeInstrument(InstrumentSession* session, int64_t spectrumType)
{
    // A window stopped here may end the connection (a port found gone) and
    // so close others: each is looked up again before it is stopped.
    const std::vector<MeasuringWindow*> others = Windows();
    for (MeasuringWindow* w : others)
        if (w != this && std::find(Windows().begin(), Windows().end(), w) != Windows().end())
            w->StopContinuous();
    return !session || EnterWindowMode(*session, spectrumType);
}

bool MeasuringWindow::StopIfOutOfMode(const InstrumentSession* session, int64_t spectrumType)
{
    if (!session)
        return false;
    std::string instrument;
    if (const Instrument* driver = session->currentInstrument.get()) {
        const int64_t mode = DriverModeOf(spectrumType);
        if (mode >= 0 && driver->CurrentMeasureMode != mode)
            instrument = driver->Name;
    } else if (MeasureRules::MeasureInstrumentName(session->InstrumentName) == "Spectrolino"
               // The light type is none the connection window offers it.
               && spectrumType != SpectrumType::Light && Spectrolino::Spectrolino_InOtherModeThan(spectrumType)) {
        instrument = "Spectrolino";
    }
    if (instrument.empty())
        return false;
    // Stopped before the message: no tick while it is up says it again.
    StopContinuous();
    platform().MsgBox(WrongModeText(instrument));
    return true;
}
