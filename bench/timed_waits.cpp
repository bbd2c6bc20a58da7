// Waits the application times on the real clock, which the tests run on a
// clock of their own: a signal tone sounds for its half second through the
// window platform, no shorter (the benchmark fails) and not much longer
// (bench/bounds.txt).
#include "measure/MeasureControls.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Records how long each tone sounded, on the real clock.
class TimedTones : public ToneOutput {
public:
    bool Start(double, double) override
    {
        sounding.start();
        return true;
    }
    void Stop() override { lastMs = sounding.elapsed(); }
    QElapsedTimer sounding;
    qint64 lastMs = -1;
};

void BM_SignalTone(benchmark::State& state)
{
    QtPlatform qt;
    TimedTones tones;
    qt.SetToneOutput(&tones);
    setPlatform(&qt);
    MeasureControls::NotePlayer player;
    qint64 shortest = -1;
    for (auto _ : state) {
        MeasureControls::PlaySignal(player, true, MeasureControls::kDoneNote);
        shortest = shortest < 0 ? tones.lastMs : std::min(shortest, tones.lastMs);
    }
    setPlatform(nullptr);
    // Half a second is 30 ticks of 1/60 s; the clock counts whole milliseconds.
    if (shortest < 495)
        state.SkipWithError(("a tone sounded " + std::to_string(shortest) + " ms, under its half second").c_str());
}
BENCHMARK(BM_SignalTone)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication qapp(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
