// Memory of a paste of specimen clipboard text: Edit Paste of lights into
// Difference's reference list, as a copy from a collection leaves them on
// the clipboard. Counters, in MB: the text, the most the paste held above
// the resident memory before it (peak_MB), what stays once it is done
// (held_MB: the window's specimens and rows), and how far the peak rose
// beyond the text and what stays (over_MB; at most 0 where the paste holds
// the text no more than once).
#include "AppBench.h"
#include "ChartCollection.h"
#include "ProcessMeasures.h"

#include "collection/ClipboardRecord.h"
#include "difference/WinDifference.h"
#include "testing/RecordingPlatform.h"

#include <QApplication>

namespace {

RecordingPlatform* gPlatform = nullptr;

void BM_PasteIntoDifference(benchmark::State& state)
{
    {
        ChartCollection::Options options;
        options.Reflective = 0;
        options.Emissive = state.range(0);
        gPlatform->Clipboard = ClipboardRecord::WriteRecords(ChartCollection::MakeSpecimens(options));
    }
    const double text = static_cast<double>(gPlatform->Clipboard.size()) / 1e6;
    double peak = 0, held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WinDifference* d = WinDifference::Instance();
        d->LstReference_GotFocus();
        QApplication::processEvents();
        PeakResident rise;
        rise.Start();
        const double before = ResidentMegabytes();
        state.ResumeTiming();
        d->_EditPaste_Action();
        QApplication::processEvents();
        state.PauseTiming();
        peak = std::max(peak, rise.AboveStart());
        ReturnFreedMemory();
        held = std::max(held, ResidentMegabytes() - before);
        d->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["text_MB"] = text;
    state.counters["peak_MB"] = peak;
    state.counters["held_MB"] = held;
    state.counters["over_MB"] = peak - text - held;
    std::string().swap(gPlatform->Clipboard);
}
BENCHMARK(BM_PasteIntoDifference)->Arg(20000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    gPlatform = &rec;
    return RunAppBenchmarks(argc, argv, rec);
}
