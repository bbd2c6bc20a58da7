// The two signal tones as the platform plays them: the next-reading and the
// done note at their pitches, for half a second each of the platform's clock
// (here one the test moves), and the beep in their place where there is no
// sound output. How long the real wait lasts is timed in bench/.
#include "common/Tone.h"
#include "measure/MeasureControls.h"
#include "ui/QtPlatform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

class RecordingTones : public ToneOutput {
public:
    struct Played {
        double frequency;
        double amplitude;
        int64_t startTicks;
        int64_t stopTicks = -1;
    };
    bool Start(double frequency, double amplitude) override
    {
        played.push_back({frequency, amplitude, *clock});
        return available;
    }
    void Stop() override
    {
        if (!played.empty() && played.back().stopTicks < 0)
            played.back().stopTicks = *clock;
    }
    bool available = true;
    const int64_t* clock = nullptr;
    std::vector<Played> played;
};

// A wait moves the clock on by what was asked, at once.
class TonePlatform : public QtPlatform {
public:
    void Beep() override { ++beeps; }
    int64_t Ticks() override { return ticks; }
    void WaitTicks(int64_t n) override { ticks += std::max<int64_t>(n, 0); }
    int beeps = 0;
    int64_t ticks = 1000;
};

class SignalTones : public ::testing::Test {
protected:
    void SetUp() override
    {
        tones.clock = &qt.ticks;
        qt.SetToneOutput(&tones);
        setPlatform(&qt);
    }
    void TearDown() override { setPlatform(nullptr); }

    TonePlatform qt;
    RecordingTones tones;
    MeasureControls::NotePlayer player;
};

TEST_F(SignalTones, EachSignalSoundsItsNoteForHalfASecond)
{
    struct Case {
        int note;
        double hz;
    } cases[] = {{MeasureControls::kNextNote, 1480.0}, {MeasureControls::kDoneNote, 523.25}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.note);
        tones.played.clear();
        MeasureControls::PlaySignal(player, true, c.note);
        ASSERT_EQ(tones.played.size(), 1u);
        const RecordingTones::Played& p = tones.played[0];
        EXPECT_NEAR(p.frequency, c.hz, 0.02 * c.hz);
        EXPECT_NEAR(p.amplitude, 0.5, 1e-9); // full velocity
        EXPECT_EQ(p.stopTicks - p.startTicks, 30); // of 1/60 s
    }
    EXPECT_EQ(player.Instrument, 99);
    EXPECT_EQ(qt.beeps, 0);
}

TEST_F(SignalTones, WithoutSoundOutputTheBeepStandsInAndUntickedAudioIsSilent)
{
    tones.available = false;
    MeasureControls::PlaySignal(player, true, MeasureControls::kDoneNote);
    EXPECT_EQ(qt.beeps, 1);
    tones.played.clear();
    MeasureControls::PlaySignal(player, false, MeasureControls::kNextNote);
    EXPECT_TRUE(tones.played.empty());
    EXPECT_EQ(qt.beeps, 1);
}

} // namespace
