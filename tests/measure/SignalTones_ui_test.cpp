// The two signal tones as the platform plays them: the next-reading and the
// done note at their pitches, for half a second each, and the beep in their
// place where there is no sound output.
#include "common/Tone.h"
#include "measure/MeasureControls.h"
#include "ui/QtPlatform.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

class RecordingTones : public ToneOutput {
public:
    struct Played {
        double frequency;
        double amplitude;
        qint64 startMs;
        qint64 stopMs = -1;
    };
    bool Start(double frequency, double amplitude) override
    {
        played.push_back({frequency, amplitude, clock.elapsed()});
        return available;
    }
    void Stop() override
    {
        if (!played.empty() && played.back().stopMs < 0)
            played.back().stopMs = clock.elapsed();
    }
    bool available = true;
    QElapsedTimer clock;
    std::vector<Played> played;
};

class TonePlatform : public QtPlatform {
public:
    void Beep() override { ++beeps; }
    int beeps = 0;
};

class SignalTones : public ::testing::Test {
protected:
    void SetUp() override
    {
        tones.clock.start();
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
        // 30 ticks of 1/60 s.
        EXPECT_GE(p.stopMs - p.startMs, 495);
        EXPECT_LT(p.stopMs - p.startMs, 700);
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
