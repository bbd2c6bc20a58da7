// The monitor chart editor's largest set: "+" on the Auto page with 17
// samples per dimension adds 4,913 patches, each with its colour swatch, and
// the list is painted. The set should appear within a second.
#include "AppBench.h"
#include "charts/WinDefineChartEmisMon.h"
#include "common/NumberFormat.h"
#include "testing/RecordingPlatform.h"

#include <QApplication>
#include <QLineEdit>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

void BM_MonitorChart3DSet17(benchmark::State& state)
{
    WinDefineChartEmisMon* w = WinDefineChartEmisMon::Instance();
    w->show();
    w->FldSamples->setText(QStringLiteral("17"));
    w->Bvl3DChart_Action();
    for (auto _ : state) {
        state.PauseTiming();
        w->EraseChart();
        QApplication::processEvents();
        state.ResumeTiming();
        w->BtnAddPatches_Action();
        w->repaint(); // the list as the user first sees it
    }
    if (w->LstPatch->rowCount() != 4913)
        state.SkipWithError("the set did not have 4,913 patches");
    state.counters["patches"] = w->LstPatch->rowCount();
    w->ResetChartMonModified();
}
BENCHMARK(BM_MonitorChart3DSet17)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform platform;
    return RunAppBenchmarks(argc, argv, platform);
}
