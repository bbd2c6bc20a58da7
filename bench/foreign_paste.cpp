// Memory of a read of another program's clipboard text: 200 MB offered as
// UTF8_STRING by an owner in a process of its own (tools/selection_owner,
// named by VANTOREL_SELECTION_OWNER), read through the platform as a paste
// reads it, on the X11 platform (DISPLAY). Counters, in MB: the text, the
// most the read held above the resident memory before it (peak_MB), and how
// far that rose beyond the text once (over_MB); for an owner that tells no
// size, as xclip's INCR transfer does, the processor time of the read too
// (cpu_s).
#include "ProcessMeasures.h"

#include "ui/QtPlatform.h"

#include <benchmark/benchmark.h>

#include <QApplication>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kTextBytes = 200'000'000;

// Another program owning the clipboard with `bytes` of records, in pieces of
// `piece` bytes, ending itself after `pieces` of them (-1: never); ended and
// its file removed with this.
class Owner {
public:
    // `told`: the size its INCR transfer tells (-1: the whole, 0: none).
    Owner(benchmark::State& state, std::size_t bytes, std::size_t piece, long pieces, long long told = -1)
    {
        const char* owner = std::getenv("VANTOREL_SELECTION_OWNER");
        if (!owner || !std::getenv("DISPLAY")) {
            state.SkipWithError("needs DISPLAY and VANTOREL_SELECTION_OWNER");
            return;
        }
        file_ = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/foreign_paste_" +
                std::to_string(::getpid()) + ".txt";
        {
            std::ofstream out(file_, std::ios::binary);
            const std::string line = "Id\t0.25\t0.5\t0.75\tGr\xC3\xBCn\r\n";
            for (std::size_t n = 0; n < bytes; n += line.size())
                out << line;
        }
        int ready[2];
        if (::pipe(ready) != 0) {
            state.SkipWithError("no pipe");
            return;
        }
        const std::string pieceText = std::to_string(piece), piecesText = std::to_string(pieces),
                          toldText = "--told=" + std::to_string(told);
        child_ = ::fork();
        if (child_ == 0) {
            ::dup2(ready[1], 1);
            if (told >= 0)
                ::execl(owner, owner, toldText.c_str(), "CLIPBOARD", "UTF8_STRING", file_.c_str(), pieceText.c_str(),
                        piecesText.c_str(), static_cast<char*>(nullptr));
            else
                ::execl(owner, owner, "CLIPBOARD", "UTF8_STRING", file_.c_str(), pieceText.c_str(),
                        piecesText.c_str(), static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(ready[1]);
        ready_ = ready[0];
        char word[6] = {};
        if (::read(ready_, word, 5) != 5) {
            state.SkipWithError("the owner did not take the clipboard");
            return;
        }
        owned_ = true;
    }
    ~Owner()
    {
        if (child_ > 0) {
            ::kill(child_, SIGTERM);
            ::waitpid(child_, nullptr, 0);
        }
        if (ready_ >= 0)
            ::close(ready_);
        if (!file_.empty())
            std::remove(file_.c_str());
    }
    Owner(const Owner&) = delete;
    Owner& operator=(const Owner&) = delete;
    bool Owned() const { return owned_; }

private:
    std::string file_;
    pid_t child_ = -1;
    int ready_ = -1;
    bool owned_ = false;
};

double ProcessSeconds()
{
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

// Reads of `bytes` from an owner whose INCR transfer tells `told` (-1: the
// whole size), in pieces of 256 KiB, with their peak and processor time.
void MeasureReads(benchmark::State& state, std::size_t bytes, long long told)
{
    const Owner owner(state, bytes, 256 * 1024, -1, told);
    if (!owner.Owned())
        return;
    QtPlatform platform;
    double peak = 0, text = 0, cpu = 0;
    for (auto _ : state) {
        PeakResident rise;
        rise.Start();
        const double before = ProcessSeconds();
        platform.ReadClipboardText([&](std::string_view t) { text = static_cast<double>(t.size()) / 1e6; });
        state.PauseTiming();
        cpu = std::max(cpu, ProcessSeconds() - before);
        peak = std::max(peak, rise.AboveStart());
        ReturnFreedMemory();
        state.ResumeTiming();
    }
    state.counters["text_MB"] = text;
    state.counters["peak_MB"] = peak;
    state.counters["over_MB"] = peak - text;
    if (told >= 0)
        state.counters["cpu_s"] = cpu;
}

void BM_ForeignPasteRead(benchmark::State& state) { MeasureReads(state, kTextBytes, -1); }
BENCHMARK(BM_ForeignPasteRead)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

// 360 MB from an owner that tells no size, as xclip: what is held grows
// piece by piece, its peak and processor time the cost of that growth.
void BM_ForeignPasteOfNoToldSize(benchmark::State& state) { MeasureReads(state, 360'000'000, 0); }
BENCHMARK(BM_ForeignPasteOfNoToldSize)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// How long a paste waits on an owner that ended in the middle of an INCR
// transfer before it gives up: the read's limit without progress (5 s on the
// platform's clock), and no longer.
void BM_OwnerEndedMidTransferGivesUp(benchmark::State& state)
{
    const Owner owner(state, 2'000'000, 65536, 3);
    if (!owner.Owned())
        return;
    QtPlatform platform;
    for (auto _ : state)
        if (platform.ReadClipboardText([](std::string_view) {}) == Platform::ClipboardRead::Read)
            state.SkipWithError("the cut transfer was read as a whole text");
}
BENCHMARK(BM_OwnerEndedMidTransferGivesUp)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Another program's clipboard is the X server's: the X11 platform. With
    // no X server the program still lists its benchmark, which then skips.
    setenv("QT_QPA_PLATFORM", std::getenv("DISPLAY") ? "xcb" : "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
