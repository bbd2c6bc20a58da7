// CGATS.17 ASCII with the generated 10,000-patch chart (380..730 nm at 10
// nm, 36 bands): importing the file into a new collection window, as the
// import command does (reading, colorimetry, list rows and swatches, first
// paint), and exporting the window's specimens with their spectra (building
// the text and writing it through a temporary file). The core halves alone
// show where the time goes.
#include "AppBench.h"
#include "ChartCollection.h"
#include "app/App.h"
#include "collection/CollectionDocument.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "testing/RecordingPlatform.h"
#include "formats/Cgats17Export.h"
#include "formats/Cgats17Import.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("vantorel_bench_" + std::to_string(::getpid()) + "_" + name);
}

struct Chart {
    CollectionConditions conditions;  // a new window's
    std::vector<std::shared_ptr<Specimen>> specimens;
    std::string text;  // their CGATS.17 file, spectra only
    std::string path;
};

const Chart& TheChart()
{
    static const Chart chart = [] {
        Chart c;
        ChartCollection::Options options;
        options.Emissive = 0;
        c.specimens = ChartCollection::MakeSpecimens(options);
        c.conditions = app()->NewCollectionWindow()->Conditions();
        for (auto& s : c.specimens)
            s->ComputeColorimetry(c.conditions);
        std::vector<const Specimen*> chosen;
        for (const auto& s : c.specimens)
            chosen.push_back(s.get());
        std::string message;
        if (!BuildCGATS17Text(chosen, Cgats17ExportOptions{}, ExportHeaderInfo{}, c.text, message))
            std::abort();
        c.path = Scratch("chart.txt").string();
        std::ofstream(c.path, std::ios::binary) << c.text;
        return c;
    }();
    return chart;
}

void Close(WinCollection* w)
{
    w->ResetListModified();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

WinCollection* Import()
{
    WinCollection* w = app()->NewCollectionWindow(QStringLiteral("chart.txt"));
    w->Session().SetFile(TheChart().path);
    w->ImportCGATS17_ASCII();
    QApplication::processEvents();  // layout and the first paint of the filled list
    return w;
}

void BM_ImportIntoWindow(benchmark::State& state)
{
    const Chart& chart = TheChart();
    int rows = 0;
    for (auto _ : state) {
        WinCollection* w = Import();
        rows = w->ListModel()->rowCount();
        state.PauseTiming();
        Close(w);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["bytes"] = static_cast<double>(chart.text.size());
}
BENCHMARK(BM_ImportIntoWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportFromWindow(benchmark::State& state)
{
    static WinCollection* w = Import();
    auto* rec = static_cast<RecordingPlatform*>(&platform());
    const std::string path = Scratch("exported.txt").string();
    for (auto _ : state) {
        rec->FileAnswers.push_back(path);
        w->ExportCGATS17_ASCII(true, true, true, false, false, false, false, false);
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_ExportFromWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// The core halves: text to computed specimens, and specimens to text.
void BM_ImportTextOnly(benchmark::State& state)
{
    const Chart& chart = TheChart();
    for (auto _ : state) {
        Cgats17ImportResult result;
        ImportCGATS17Text(chart.text, chart.conditions, result);
        benchmark::DoNotOptimize(result.Specimens.size());
    }
}
BENCHMARK(BM_ImportTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExportTextOnly(benchmark::State& state)
{
    const Chart& chart = TheChart();
    std::vector<const Specimen*> chosen;
    for (const auto& s : chart.specimens)
        chosen.push_back(s.get());
    for (auto _ : state) {
        std::string text, message;
        BuildCGATS17Text(chosen, Cgats17ExportOptions{}, ExportHeaderInfo{}, text, message);
        benchmark::DoNotOptimize(text.size());
    }
}
BENCHMARK(BM_ExportTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    const int status = RunAppBenchmarks(argc, argv, rec, [] { TheChart(); });
    std::filesystem::remove(TheChart().path);
    return status;
}
