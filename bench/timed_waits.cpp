// Waits the application times on the real clock, which the tests count in
// ticks or run on a clock of their own: a signal tone sounds for its half
// second through the window platform, and a serial command nobody answers
// gives up at its limit; each no shorter (the benchmark fails) and not much
// longer (bench/bounds.txt).
#include "instruments/SerialLink.h"
#include "measure/MeasureControls.h"
#include "ui/QtPlatform.h"

#include <QApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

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

// A pseudo-terminal whose other end never answers, on the platform's list
// of serial ports; a command's reply waited for there for a second.
void BM_UnansweredCommandGivesUpAtItsLimit(benchmark::State& state)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) {
        state.SkipWithError("no pseudo-terminal");
        return;
    }
    setenv("VANTOREL_SERIAL_PORTS", ::ptsname(master), 1);
    {
        QtPlatform qt;
        setPlatform(&qt);
        const std::unique_ptr<SerialTransport> port = qt.NewSerialPort();
        const int64_t index = static_cast<int64_t>(qt.SerialPortNames().size()) - 1;
        if (!port->Open(index, 9600)) {
            state.SkipWithError("the pseudo-terminal did not open");
        } else {
            constexpr int64_t kLimitTicks = 60;
            qint64 shortest = -1;
            for (auto _ : state) {
                QElapsedTimer waited;
                waited.start();
                std::string reply;
                try {
                    GatherReply(*port, reply, [](const std::string&) { return false; }, kLimitTicks, 64, "bench",
                                "ask");
                } catch (const SerialReplyError&) {
                }
                shortest = shortest < 0 ? waited.elapsed() : std::min(shortest, waited.elapsed());
            }
            port->Close();
            // The clock counts whole ticks: the limit may begin just before the next.
            if (shortest < (kLimitTicks - 1) * 1000 / 60)
                state.SkipWithError(("gave up after " + std::to_string(shortest) + " ms, before its second").c_str());
        }
        setPlatform(nullptr);
    }
    unsetenv("VANTOREL_SERIAL_PORTS");
    ::close(master);
}
BENCHMARK(BM_UnansweredCommandGivesUpAtItsLimit)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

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
