#pragma once
// The signal tones as sound: a note's pitch, and a plain sine of it as
// 16-bit samples for whatever plays them.
#include <cstdint>
#include <vector>

namespace Tone {

// The pitch in Hz of a note number 0 to 127 in equal temperament, note 69
// being A at 440 Hz (72 is C at 523.25 Hz, 90 is F sharp at 1479.98 Hz).
double NoteFrequency(int note);

// `ms` milliseconds of a sine at `frequency` Hz, mono, at `sampleRate`
// samples per second, of peak `amplitude` (0 to 1 of full scale), faded in
// and out over a few milliseconds so that it starts and ends without a click.
std::vector<int16_t> Synthesize(double frequency, int64_t ms, int sampleRate, double amplitude);

} // namespace Tone
