/*
 * Turns a note number into a pitch and a pitch into 16-bit sine samples; neither function keeps
 * any state.
 */
#include "common/Tone.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Tone {

double NoteFrequency(int note)
{
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<int16_t> Synthesize(double frequency, int64_t ms, int sampleRate, double amplitude)
{
    if (ms <= 0 || sampleRate <= 0 || !(frequency > 0))
        return {};
    const int64_t count = ms * sampleRate / 1000;
    // At 44100 Hz the fade is 220 samples. A sound under twice that fades over half its length,
    // and one of a single sample has no fade, so nothing is divided by 0.
    const int64_t fade = std::min<int64_t>(count / 2, sampleRate * 5 / 1000);
    const double peak = std::clamp(amplitude, 0.0, 1.0) * 32767.0;
    std::vector<int16_t> samples(static_cast<std::size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        double gain = 1.0;
        if (fade > 0)
            gain = std::min({1.0, double(i) / fade, double(count - 1 - i) / fade});
        const double v = peak * gain * std::sin(2.0 * std::numbers::pi * frequency * double(i) / sampleRate);
        samples[static_cast<std::size_t>(i)] = static_cast<int16_t>(std::lround(v));
    }
    return samples;
}

} // namespace Tone
