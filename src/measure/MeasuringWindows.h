#pragma once
// One instrument serves every measuring window, specimen or chart. Start and
// Measure in one of them take the instrument for it: every other measuring
// window stops polling it, so a press is filed by the window the user started
// last, and the instrument is put into that window's mode.
#include <cstdint>

struct InstrumentSession;

class MeasuringWindow {
public:
    MeasuringWindow(const MeasuringWindow&) = delete;
    MeasuringWindow& operator=(const MeasuringWindow&) = delete;

    // Ends this window's continuous measuring as its Stop does, the specimen
    // under way discarded; nothing while it is stopped.
    virtual void StopContinuous() = 0;

protected:
    MeasuringWindow();
    virtual ~MeasuringWindow();
    // What Start and Measure do first: every other measuring window stops,
    // then the instrument of `session` (if any) is put into the measuring
    // mode of `spectrumType`, since the connection window may have put it
    // into another window's. A driver object and the Spectrolino are switched
    // here; the i1Pro and the i1Pro3 take their mode with every reading.
    // False when that failed, which has then been said.
    bool TakeInstrument(InstrumentSession* session, int64_t spectrumType);
    // The connection window owns the mode and may have put the instrument (a
    // driver object, the Spectrolino) into another type's since Start: a
    // measurement it then finished or failed is none of this window's. The
    // window stops as its Stop does and says so once, in the instrument's
    // words. True when it stopped so; call it when a measurement is waiting.
    bool StopIfOutOfMode(const InstrumentSession* session, int64_t spectrumType);
};
