// Memory of a read of another program's clipboard text: 200 MB offered as
// UTF8_STRING by an owner in a process of its own (tools/selection_owner,
// named by VANTOREL_SELECTION_OWNER), read through the platform as a paste
// reads it, on the X11 platform (DISPLAY). Counters, in MB: the text, the
// most the read held above the resident memory before it (peak_MB), and how
// far that rose beyond the text once (over_MB).
#include "ProcessMeasures.h"

#include "ui/QtPlatform.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

constexpr std::size_t kTextBytes = 200'000'000;

void BM_ForeignPasteRead(benchmark::State& state)
{
    const char* owner = std::getenv("VANTOREL_SELECTION_OWNER");
    if (!owner || !std::getenv("DISPLAY")) {
        state.SkipWithError("needs DISPLAY and VANTOREL_SELECTION_OWNER");
        return;
    }
    const std::string file = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                             "/foreign_paste_" + std::to_string(::getpid()) + ".txt";
    {
        std::ofstream out(file, std::ios::binary);
        const std::string line = "Id\t0.25\t0.5\t0.75\tGr\xC3\xBCn\r\n";
        for (std::size_t n = 0; n < kTextBytes; n += line.size())
            out << line;
    }
    int ready[2];
    if (::pipe(ready) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(ready[1], 1);
        ::execl(owner, owner, "CLIPBOARD", "UTF8_STRING", file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    char word[6] = {};
    if (::read(ready[0], word, 5) != 5) {
        state.SkipWithError("the owner did not take the clipboard");
        return;
    }
    QtPlatform platform;
    double peak = 0, text = 0;
    for (auto _ : state) {
        PeakResident rise;
        rise.Start();
        platform.ReadClipboardText([&](std::string_view t) { text = static_cast<double>(t.size()) / 1e6; });
        state.PauseTiming();
        peak = std::max(peak, rise.AboveStart());
        ReturnFreedMemory();
        state.ResumeTiming();
    }
    ::kill(child, SIGTERM);
    ::waitpid(child, nullptr, 0);
    ::close(ready[0]);
    std::remove(file.c_str());
    state.counters["text_MB"] = text;
    state.counters["peak_MB"] = peak;
    state.counters["over_MB"] = peak - text;
}
BENCHMARK(BM_ForeignPasteRead)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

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
