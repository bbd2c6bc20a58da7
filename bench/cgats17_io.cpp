// CGATS.17 ASCII with the generated 10,000-patch chart (380..730 nm at 10
// nm, 36 bands): importing the file into a new collection window, as the
// import command does (reading, colorimetry, list rows and swatches, first
// paint), and exporting the window's specimens with their spectra (building
// the text and writing it through a temporary file). The core halves alone
// show where the time goes; the export also of the same patches measured at
// 1 nm (380..780 nm, 401 values each).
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

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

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

// The chart's patches as a 1 nm instrument gives them: their 10 nm samples
// joined by straight lines, the last held to 780 nm; colorimetry computed.
const std::vector<std::shared_ptr<Specimen>>& OneNanometreChart()
{
    static const std::vector<std::shared_ptr<Specimen>> specimens = [] {
        std::vector<std::shared_ptr<Specimen>> v;
        for (const auto& patch : TheChart().specimens) {
            auto s = std::make_shared<Specimen>(*patch);
            const int64_t last = patch->NumData - 1;
            for (int64_t nm = 380; nm <= 780; ++nm) {
                const double at = static_cast<double>(nm - patch->DataStart) / static_cast<double>(patch->DataInc);
                const auto i = std::clamp<int64_t>(static_cast<int64_t>(at), 0, last);
                const double t = std::clamp(at - static_cast<double>(i), 0.0, 1.0);
                const double here = patch->DataOriginal[static_cast<std::size_t>(i)];
                const double next = patch->DataOriginal[static_cast<std::size_t>(std::min(i + 1, last))];
                s->DataOriginal[static_cast<std::size_t>(nm - 380)] = here + t * (next - here);
            }
            s->DataStart = 380;
            s->DataEnd = 780;
            s->DataInc = 1;
            s->NumData = 401;
            s->ComputeColorimetry(TheChart().conditions);
            v.push_back(std::move(s));
        }
        return v;
    }();
    return specimens;
}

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

void BM_Export1nmTextOnly(benchmark::State& state)
{
    std::vector<const Specimen*> chosen;
    for (const auto& s : OneNanometreChart())
        chosen.push_back(s.get());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text, message;
        if (!BuildCGATS17Text(chosen, Cgats17ExportOptions{}, ExportHeaderInfo{}, text, message))
            state.SkipWithError(message.c_str());
        bytes = text.size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_Export1nmTextOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    const int status = RunAppBenchmarks(argc, argv, rec, [] { TheChart(); });
    std::filesystem::remove(TheChart().path);
    return status;
}
