// The X-Rite flavoured CGATS.17 import of the generated 10,000-patch chart
// (our own X-Rite export: 380..730 nm at 10 nm): into a new collection window
// through the import command (reading, recognition, colorimetry, list rows
// and swatches, first paint), and the core's text import alone.
#include "AppBench.h"
#include "ChartCollection.h"
#include "app/App.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "testing/RecordingPlatform.h"
#include "formats/TextImports.h"
#include "formats/XRiteCgatsExport.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

struct Chart {
    CollectionConditions conditions;  // a new window's
    std::string text;                 // the X-Rite CGATS.17 file
    std::string path;
};

const Chart& TheChart()
{
    static const Chart chart = [] {
        Chart c;
        ChartCollection::Options options;
        options.Emissive = 0;
        const std::vector<std::shared_ptr<Specimen>> specimens = ChartCollection::MakeSpecimens(options);
        WinCollection* w = app()->NewCollectionWindow();
        c.conditions = w->Conditions();
        w->close();
        std::vector<const Specimen*> chosen;
        for (const auto& s : specimens) {
            s->ComputeColorimetry(c.conditions);
            chosen.push_back(s.get());
        }
        XRiteExportOptions xrite;
        xrite.patchCount = static_cast<int64_t>(chosen.size());
        xrite.columnCount = 100;
        std::string message;
        if (!BuildXRiteCGATSText(chosen, xrite, ExportHeaderInfo{}, nullptr, c.text, message))
            std::abort();
        c.path = (std::filesystem::temp_directory_path()
                  / ("vantorel_bench_" + std::to_string(::getpid()) + "_xrite.txt"))
                     .string();
        std::ofstream(c.path, std::ios::binary) << c.text;
        return c;
    }();
    return chart;
}

void BM_ImportIntoWindow(benchmark::State& state)
{
    const Chart& chart = TheChart();
    int rows = 0;
    for (auto _ : state) {
        WinCollection* w = app()->ImportFileInNewWindow(QString::fromStdString(chart.path));
        if (!w)
            std::abort();
        QApplication::processEvents();  // layout and the first paint of the filled list
        rows = w->ListModel()->rowCount();
        state.PauseTiming();
        w->ResetListModified();
        w->close();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bytes"] = static_cast<double>(chart.text.size());
}
BENCHMARK(BM_ImportIntoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImportTextOnly(benchmark::State& state)
{
    const Chart& chart = TheChart();
    for (auto _ : state) {
        TextImportResult result;
        ImportXRiteCGATS17Text(chart.text, chart.conditions, result);
        benchmark::DoNotOptimize(result.Specimens.size());
    }
}
BENCHMARK(BM_ImportTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    const int status = RunAppBenchmarks(argc, argv, rec, [] { TheChart(); }, [&rec] {
        if (!rec.Messages.empty())
            std::fprintf(stderr, "message: %s\n", rec.Messages.back().Text.c_str());
    });
    std::filesystem::remove(TheChart().path);
    return status;
}
