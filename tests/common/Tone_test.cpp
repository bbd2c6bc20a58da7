/*
 * Checks the tone code by its numbers: the frequency given for a note, and the length, pitch,
 * loudness and quiet ends of the samples made from it. The pitch is measured from the samples
 * themselves, so a wrong sample rate or step shows there even where the note's frequency is right.
 */
#include "common/Tone.h"

#include <gtest/gtest.h>

namespace {

// Upward zero crossings per second: the pitch the samples sound at.
double MeasuredFrequency(const std::vector<int16_t>& s, int rate)
{
    int crossings = 0;
    for (std::size_t i = 1; i < s.size(); ++i)
        if (s[i - 1] < 0 && s[i] >= 0)
            ++crossings;
    // C5 for half a second at 48000 gives about 261 crossings in 24000 samples: 261 * 48000 /
    // 24000 = 522, inside the 2 % allowed around 523.25.
    return crossings * double(rate) / double(s.size());
}

TEST(Tone, NotesHaveTheirEqualTemperamentPitch)
{
    // Published equal-temperament pitches with A4 = 440 Hz.
    EXPECT_DOUBLE_EQ(Tone::NoteFrequency(69), 440.0);
    EXPECT_NEAR(Tone::NoteFrequency(72), 523.2511, 1e-3); // C5
    EXPECT_NEAR(Tone::NoteFrequency(90), 1479.9777, 1e-3); // F#6
    EXPECT_NEAR(Tone::NoteFrequency(57), 220.0, 1e-9);
}

TEST(Tone, SamplesSoundAtThePitchForTheTimeAskedAndStartAndEndSilent)
{
    constexpr int rate = 48000;
    for (int note : {72, 90}) {
        SCOPED_TRACE(note);
        const double f = Tone::NoteFrequency(note);
        const std::vector<int16_t> s = Tone::Synthesize(f, 500, rate, 0.5);
        ASSERT_EQ(s.size(), 24000u);
        EXPECT_NEAR(MeasuredFrequency(s, rate), f, 0.02 * f);
        EXPECT_EQ(s.front(), 0);
        EXPECT_LT(std::abs(s.back()), 200);
        int peak = 0;
        for (int16_t v : s)
            peak = std::max(peak, std::abs(int(v)));
        // Half of the 16-bit full scale, 0.5 * 32767, is about 16384.
        EXPECT_NEAR(peak, 16384, 200);
    }
    EXPECT_TRUE(Tone::Synthesize(440, 0, rate, 1).empty());
    EXPECT_TRUE(Tone::Synthesize(0, 500, rate, 1).empty());
}

} // namespace
