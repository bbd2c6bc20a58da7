// The everyday road with a large collection, through the application's own
// handlers on one thread: opening the generated 10,000-patch chart (alone,
// and with 500 light sources) as a version-50 document into a collection
// window, changing the window's illuminant, and saving it.
//
//   build/<dir>/tools/make_collection is the same generator as a command.
#include "AppBench.h"
#include "ChartCollection.h"
#include "ProcessMeasures.h"
#include "app/App.h"
#include "collection/CollectionDocument.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "common/FreedMemory.h"
#include "testing/RecordingPlatform.h"
#include "measure/Filing.h"
#include "settings/AppCollectionDefaults.h"
#include "specimen/Specimen.h"
#include "ui/CustomListBox.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// The chart's 10,000 patches, with the argument's number of light sources
// (0 or the generator's 500) after them.
ChartCollection::Options Chart(int64_t lights)
{
    ChartCollection::Options options;
    options.Emissive = lights;
    return options;
}

std::filesystem::path Scratch(const std::string& name)
{
    return std::filesystem::temp_directory_path() / ("vantorel_bench_" + std::to_string(::getpid()) + "_" + name);
}

// Documents this run made itself, removed at the end.
std::map<int64_t, std::string>& Documents()
{
    static std::map<int64_t, std::string> paths;
    return paths;
}

// With VANTOREL_BENCH_DOCS set, the documents are that folder's
// chart_<lights>.vantorel as make_collection wrote them (--emissive <lights>),
// so that the peak memory of a run is that of the application alone.
const std::string& DocumentPath(int64_t lights)
{
    auto& paths = Documents();
    if (auto it = paths.find(lights); it != paths.end())
        return it->second;
    const std::string name = "chart_" + std::to_string(lights) + ".vantorel";
    if (const char* dir = std::getenv("VANTOREL_BENCH_DOCS")) {
        static std::map<int64_t, std::string> prepared;
        const std::string p = (std::filesystem::path(dir) / name).string();
        if (!std::filesystem::is_regular_file(p)) {
            std::fprintf(stderr, "%s is missing: make_collection --emissive %lld %s\n", p.c_str(),
                         static_cast<long long>(lights), p.c_str());
            std::exit(1);
        }
        return prepared[lights] = p;
    }
    const std::string p = Scratch(name).string();
    std::string error;
    if (!ChartCollection::SaveDocument(p, Chart(lights), error))
        std::abort();
    return paths[lights] = p;
}

WinCollection* Open(int64_t lights)
{
    WinCollection* w = app()->OpenDocumentInNewWindow(QString::fromStdString(DocumentPath(lights)), QStringLiteral("Chart"));
    QApplication::processEvents();  // layout and the first paint of the filled list
    return w;
}

// The process's minor page faults so far: fresh pages it has touched.
long MinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

void Close(WinCollection* w)
{
    w->ResetListModified();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ReturnFreedMemory();
}

// One window per document kept open for the benchmarks that work on an open
// collection.
WinCollection& OpenWindow(int64_t lights)
{
    static std::map<int64_t, WinCollection*> windows;
    WinCollection*& w = windows[lights];
    if (!w)
        w = Open(lights);
    return *w;
}

void BM_OpenChartCollection(benchmark::State& state)
{
    const int64_t lights = state.range(0);
    DocumentPath(lights);
    int rows = 0;
    long faults = 0;
    for (auto _ : state) {
        const long before = MinorFaults();
        WinCollection* w = Open(lights);
        faults += MinorFaults() - before;
        rows = w->ListModel()->rowCount();
        state.PauseTiming();  // closing is not opening
        Close(w);
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    // Pages the open faulted in, for each open.
    state.counters["faults"] = benchmark::Counter(static_cast<double>(faults), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_OpenChartCollection)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same document read by the core alone, under the conditions a new
// window reads it with, its specimens freed after each read as a close frees
// them: the open less this is what the window adds.
void BM_ReadChartDocument(benchmark::State& state)
{
    const int64_t lights = state.range(0);
    const std::string& path = DocumentPath(lights);
    CollectionConditions conditions;
    {
        WinCollection* w = app()->NewCollectionWindow(QStringLiteral("Conditions"));
        conditions = w->Session().ReadingConditions();
        conditions.DrawWithSpecColor = appCollectionDefaults() && appCollectionDefaults()->CollSpecDrawWithSpecimenColor;
        Close(w);
    }
    CollectionReadOptions options;
    options.Conditions = &conditions;
    std::size_t specimens = 0;
    for (auto _ : state) {
        CollectionDocument document;
        std::string error;
        if (!ReadCollectionDocumentFile(path, document, error, options))
            state.SkipWithError(error.c_str());
        specimens = document.Specimens.size();
        state.PauseTiming();
        document = {};
        ReturnFreedMemory();
        state.ResumeTiming();
    }
    state.counters["specimens"] = static_cast<double>(specimens);
}
BENCHMARK(BM_ReadChartDocument)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// PopIlluminant's change handler: every specimen recomputed, the list's
// columns, swatches and panels refreshed.
void BM_ChangeIlluminant(benchmark::State& state)
{
    WinCollection& w = OpenWindow(state.range(0));
    int row = w.PopIlluminant->currentIndex();
    for (auto _ : state) {
        row = row == 4 ? 2 : 4;  // D65 <-> D50
        w.PopIlluminant->setCurrentIndex(row);
        QApplication::processEvents();
    }
    state.counters["rows"] = w.ListModel()->rowCount();
}
BENCHMARK(BM_ChangeIlluminant)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// File Save: the version-50 document through a temporary file and a rename.
void BM_SaveChartCollection(benchmark::State& state)
{
    WinCollection& w = OpenWindow(state.range(0));
    const std::string path = Scratch("saved.vantorel").string();
    w.Session().SetFile(path);
    for (auto _ : state) {
        w.SetListModified();
        w._FileSave_Action();
    }
    const auto bytes = static_cast<double>(std::filesystem::file_size(path));
    state.counters["bytes"] = bytes;
    // One more save, untimed: the most it adds to the resident memory of the
    // open document, as a share of the file it writes.
    PeakResident peak;
    const bool measured = peak.Start();
    w.SetListModified();
    w._FileSave_Action();
    if (measured)
        state.counters["peak_share_of_file"] = peak.AboveStart() * 1e6 / bytes;
    std::filesystem::remove(path);
}
BENCHMARK(BM_SaveChartCollection)->Arg(0)->Arg(500)->Unit(benchmark::kMillisecond)->UseRealTime();

// A measured specimen filed into the open chart: added, its row made the only
// selected one, one refresh. Arg 0 deselects row by row (a refresh per row
// that was selected), Arg 1 is Filing::FileSpecimen; the second argument is
// how many rows were selected before.
std::shared_ptr<Specimen> MeasuredPatch(int64_t k)
{
    auto s = std::make_shared<Specimen>();
    s->Id1 = "Measured " + std::to_string(k);
    s->Type = 3;
    s->DataStart = 380;
    s->DataEnd = 730;
    s->DataInc = 10;
    s->NumData = 36;
    for (std::size_t j = 0; j < 36; ++j)
        s->DataOriginal[j] = 0.2 + 0.6 * static_cast<double>((j + static_cast<std::size_t>(k)) % 36) / 35.0;
    return s;
}

void FileRowByRow(WinCollection& w, std::shared_ptr<Specimen> s)
{
    w.AddSpecimen(std::move(s));
    QItemSelectionModel* selection = w.LstId->selectionModel();
    const int rows = w.ListModel()->rowCount();
    for (int r = 0; r < rows; ++r)
        selection->select(w.ListModel()->index(r, 0), QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    selection->select(w.ListModel()->index(rows - 1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void BM_FileMeasuredSpecimen(benchmark::State& state)
{
    WinCollection& w = OpenWindow(0);
    const bool filing = state.range(0) == 1;
    const int selectedBefore = static_cast<int>(state.range(1));
    int64_t k = 0;
    for (auto _ : state) {
        state.PauseTiming();
        QItemSelection before;
        const int rows = w.ListModel()->rowCount();
        for (int r = rows - selectedBefore; r < rows; ++r)
            before.select(w.ListModel()->index(r, 0), w.ListModel()->index(r, 0));
        w.LstId->selectionModel()->select(before, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        QApplication::processEvents();
        auto s = MeasuredPatch(k++);
        state.ResumeTiming();
        if (filing)
            Filing::FileSpecimen(w, s);
        else
            FileRowByRow(w, s);
        QApplication::processEvents();  // the one refresh and paint
    }
    state.counters["rows"] = w.ListModel()->rowCount();
}
BENCHMARK(BM_FileMeasuredSpecimen)
    ->Args({0, 1})->Args({1, 1})->Args({0, 100})->Args({1, 100})
    ->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    const int status = RunAppBenchmarks(argc, argv, rec, [] {
        for (int64_t lights : {0, 500})
            DocumentPath(lights);
        ReturnFreedMemory();
    });
    for (const auto& [lights, path] : Documents())
        std::filesystem::remove(path);
    return status;
}
