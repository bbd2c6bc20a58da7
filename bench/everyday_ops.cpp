// What a user does with a large collection once it is open, through the
// application's own handlers (offscreen, one thread unless the code itself
// uses more): Select All with its spectrum graph, selections of many separate
// ranges, deleting every other row, dropping rows into the Difference window
// and changing its conditions, the spectral search, the calculator's average
// and normalising, and a long session of opening and closing. The specimens
// are the printed-chart patches of make_collection.
#include "AppBench.h"
#include "ChartCollection.h"
#include "app/App.h"
#include "calculator/CalculatorOperations.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "common/FreedMemory.h"
#include "testing/RecordingPlatform.h"
#include "difference/WinDifference.h"
#include "graph/Graph2D.h"
#include "graph/GraphDataDrawing.h"
#include "graph/GraphPainterQt.h"
#include "search/SpectralSearch.h"
#include "specimen/SpecModule.h"
#include "specimen/Specimen.h"
#include "ui/CustomListBox.h"
#include "ui/WindowRegistry.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QSlider>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <malloc.h>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// A graph drawn away from the window's thread is waited for; one drawn at
// once needs nothing.
template <class G>
void WaitForGraph(G& g)
{
    if constexpr (requires { g.WaitForPicture(); })
        g.WaitForPicture();
    QApplication::processEvents();
}

const std::vector<std::shared_ptr<Specimen>>& Patches(int64_t n, uint64_t seed = 20240506)
{
    static std::map<std::pair<int64_t, uint64_t>, std::vector<std::shared_ptr<Specimen>>> made;
    auto& v = made[{n, seed}];
    if (v.empty()) {
        ChartCollection::Options options;
        options.Reflective = n;
        options.Emissive = 0;
        options.Seed = seed;
        v = ChartCollection::MakeSpecimensWithColorimetry(options);
    }
    return v;
}

// One collection window per size, filled without a refresh per row.
WinCollection& Window(int64_t n)
{
    static std::map<int64_t, WinCollection*> windows;
    WinCollection*& w = windows[n];
    if (!w) {
        w = app()->NewCollectionWindow(QStringLiteral("Chart %1").arg(n));
        w->UpdateInProgress = true;
        for (const auto& s : Patches(n))
            w->AddSpecimen(s);
        w->UpdateInProgress = false;
        w->resize(1200, 800);
        w->show();
        QApplication::processEvents();
    }
    return *w;
}

// Every other row of the window, from the first: `rows / 2` separate ranges.
QItemSelection EveryOtherRow(WinCollection& w)
{
    QItemSelection s;
    const int rows = w.ListModel()->rowCount();
    const int last = w.ListModel()->columnCount() - 1;
    for (int r = 0; r < rows; r += 2)
        s.select(w.ListModel()->index(r, 0), w.ListModel()->index(r, last));
    return s;
}

// The selection made without the refresh it would start.
void SelectQuietly(WinCollection& w, const QItemSelection& s)
{
    w.UpdateInProgress = true;
    w.LstId->selectionModel()->select(s, QItemSelectionModel::ClearAndSelect);
    w.UpdateInProgress = false;
}

// The heap in use in every arena, MB: what the process holds whatever the
// arenas' layout and what they had free before.
double HeapInUseMegabytes()
{
    return static_cast<double>(mallinfo2().uordblks) / 1e6;
}

// Ctrl+A on the list: the refresh, the spectrum graph of every row, the
// paint. "MB" is the resident memory the selection holds once drawn,
// "heap_MB" the heap it holds.
void BM_SelectAll(benchmark::State& state)
{
    WinCollection& w = Window(state.range(0));
    double held = 0;
    double heapHeld = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.LstId->selectRow(0);
        WaitForGraph(*w.SpectrumGraph);
        ReturnFreedMemory();
        const double before = ResidentMegabytes();
        const double heapBefore = HeapInUseMegabytes();
        state.ResumeTiming();
        w.LstId->selectAll();
        QApplication::processEvents();
        WaitForGraph(*w.SpectrumGraph);
        state.PauseTiming();
        held = std::max(held, ResidentMegabytes() - before);
        heapHeld = std::max(heapHeld, HeapInUseMegabytes() - heapBefore);
        state.ResumeTiming();
    }
    state.counters["MB"] = held;
    state.counters["heap_MB"] = heapHeld;
    w.LstId->selectRow(0);
    WaitForGraph(*w.SpectrumGraph);
}
BENCHMARK(BM_SelectAll)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The curves of every row drawn again onto the graph's picture, on one
// thread: the drawing that makes up most of Select All's processor time.
void BM_DrawSelectedCurves(benchmark::State& state)
{
    WinCollection& w = Window(state.range(0));
    w.LstId->selectAll();
    QApplication::processEvents();
    WaitForGraph(*w.SpectrumGraph);
    const Graph2D& g = *w.SpectrumGraph;
    const GraphDataFrame frame = g.DataFrame();
    const std::shared_ptr<const std::vector<G2DGroup>> groups = g.DataGroups.Share();
    // At the resolution of the canvas (the graph less its scroll bars), as
    // the window draws it.
    constexpr int bars = 16;
    const double W = static_cast<double>(g.OffscreenPictureWidth), H = static_cast<double>(g.OffscreenPictureHeight);
    const double scale = std::clamp(std::max((g.width() - bars) / W, (g.height() - bars) / H), 1e-3, 1.0);
    QImage blank(static_cast<int>(std::ceil(W * scale)), static_cast<int>(std::ceil(H * scale)),
                 QImage::Format_RGB32);
    blank.fill(Qt::white);
    for (auto _ : state) {
        state.PauseTiming();
        QImage picture = blank.copy();
        state.ResumeTiming();
        QPainter p(&picture);
        GraphPainterQt painter(p, scale, nullptr);
        DrawDataGroups(painter, frame, *groups, 0, groups->size(), true);
    }
    state.counters["curves"] = static_cast<double>(groups->size());
    w.LstId->selectRow(0);
    WaitForGraph(*w.SpectrumGraph);
}
BENCHMARK(BM_DrawSelectedCurves)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Notes when a key press reaches the object it was sent to.
class KeyArrival : public QObject {
public:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_Shift && !arrived)
            arrived = std::chrono::steady_clock::now();
        return false;
    }
    std::optional<std::chrono::steady_clock::time_point> arrived;
};

// Ctrl+A pressed on the list and a key pressed right after it, both as the
// window system hands them over: "answer_ms" is how long the second key
// waited for the window's thread, "held_ms" the longest the thread was away
// from its events until the graph of every row was shown, "cpu_s" the
// processor time of every thread until then, the time the wall time.
void BM_KeyAfterSelectAll(benchmark::State& state)
{
    using Clock = std::chrono::steady_clock;
    WinCollection& w = Window(state.range(0));
    KeyArrival arrival;
    w.LstId->installEventFilter(&arrival);
    double answer = 0, held = 0, cpu = 0;
    for (auto _ : state) {
        state.PauseTiming();
        w.LstId->setFocus();
        w.LstId->selectRow(0);
        WaitForGraph(*w.SpectrumGraph);
        arrival.arrived.reset();
        state.ResumeTiming();
        const std::clock_t cpu0 = std::clock();
        const Clock::time_point pressed = Clock::now();
        QApplication::postEvent(w.LstId, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier));
        QApplication::postEvent(w.LstId, new QKeyEvent(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier));
        double longest = 0;
        Clock::time_point last = pressed;
        const auto drawing = [&w] {
            return w.RefreshInProgress() || w.SpectrumGraph->PictureInProgress() || w.SpectrumGraph->NeedsRedrawing;
        };
        while (!arrival.arrived || drawing()) {
            QApplication::processEvents(QEventLoop::AllEvents, 5);
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            if (!arrival.arrived)
                continue;
            if (!drawing())
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            last = Clock::now();
        }
        state.PauseTiming();
        cpu = std::max(cpu, static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC);
        answer = std::max(answer, std::chrono::duration<double, std::milli>(*arrival.arrived - pressed).count());
        held = std::max(held, longest);
        state.ResumeTiming();
    }
    w.LstId->removeEventFilter(&arrival);
    state.counters["answer_ms"] = answer;
    state.counters["held_ms"] = held;
    state.counters["cpu_s"] = cpu;
    w.LstId->selectRow(0);
    WaitForGraph(*w.SpectrumGraph);
}
BENCHMARK(BM_KeyAfterSelectAll)->Arg(10000)->Arg(100000)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

// The selected rows of a selection of R separate ranges (2R rows, every
// other one selected).
void BM_SelectedRows(benchmark::State& state)
{
    WinCollection& w = Window(2 * state.range(0));
    SelectQuietly(w, EveryOtherRow(w));
    std::size_t n = 0;
    for (auto _ : state)
        n = w.SelectedRows().size();
    state.counters["rows"] = static_cast<double>(n);
    w.LstId->clearSelection();
}
BENCHMARK(BM_SelectedRows)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// That selection made anew and its rows read once: what a change of the
// selection costs before any panel is shown.
void BM_SelectAndReadRows(benchmark::State& state)
{
    WinCollection& w = Window(2 * state.range(0));
    const QItemSelection every = EveryOtherRow(w);
    std::size_t n = 0;
    for (auto _ : state) {
        state.PauseTiming();
        SelectQuietly(w, QItemSelection());
        n = w.SelectedRows().size();
        state.ResumeTiming();
        SelectQuietly(w, every);
        n = w.SelectedRows().size();
    }
    state.counters["rows"] = static_cast<double>(n);
    w.LstId->clearSelection();
}
BENCHMARK(BM_SelectAndReadRows)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The averages panel of that selection.
void BM_ShowAverages(benchmark::State& state)
{
    WinCollection& w = Window(2 * state.range(0));
    SelectQuietly(w, EveryOtherRow(w));
    for (auto _ : state)
        w.ShowAverages();
    w.LstId->clearSelection();
}
BENCHMARK(BM_ShowAverages)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime();

// Closes a window made for a round, its rows left unsaved.
void CloseUnsaved(WinCollection* w)
{
    w->ResetListModified();
    w->close();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
// An empty window for a round, the one of the round before closed.
WinCollection* FreshWindow(WinCollection* before, const QString& title)
{
    if (before)
        CloseUnsaved(before);
    return app()->NewCollectionWindow(title);
}

// Delete of every other row of 10,000 (5,000 ranges selected).
void BM_DeleteEveryOtherRow(benchmark::State& state)
{
    WinCollection* w = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        w = FreshWindow(w, QStringLiteral("Deleting"));
        w->UpdateInProgress = true;
        for (const auto& s : Patches(10000))
            w->AddSpecimen(s);
        w->UpdateInProgress = false;
        w->show();
        QApplication::processEvents();
        SelectQuietly(*w, EveryOtherRow(*w));
        state.ResumeTiming();
        w->DeleteSpecimens();
        QApplication::processEvents();
    }
    state.counters["rows"] = w->ListModel()->rowCount();
    CloseUnsaved(w);
}
BENCHMARK(BM_DeleteEveryOtherRow)->Unit(benchmark::kMillisecond)->UseRealTime();

// Rows added one at a time, each with the refresh a single addition brings,
// then the list scrolled to its last row and shown.
void BM_FillList(benchmark::State& state)
{
    WinCollection* w = nullptr;
    for (auto _ : state) {
        state.PauseTiming();
        w = FreshWindow(w, QStringLiteral("Filling"));
        const auto& patches = Patches(state.range(0));
        state.ResumeTiming();
        for (const auto& s : patches)
            w->AddSpecimen(s);
        w->LstId->scrollToBottom();
        QApplication::processEvents();
    }
    state.counters["rows"] = w->ListModel()->rowCount();
    CloseUnsaved(w);
}
BENCHMARK(BM_FillList)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The drag text of the first `n` rows of the window.
QString DragText(int64_t n)
{
    QStringList fields;
    for (int64_t i = 0; i < n; ++i)
        fields << QString::number(i);
    return fields.join(QLatin1Char('\t'));
}

WinDifference& EmptyDifference()
{
    WinDifference* d = WinDifference::Instance();
    d->LstReference->selectAll();
    d->DeleteRefSpecimens();
    d->LstTest->selectAll();
    d->DeleteTestSpecimens();
    QApplication::processEvents();
    return *d;
}

// The drop reads the front collection window.
void BringToFront(WinCollection& w)
{
    windowRegistry().notifyActivated(&w);
}

// Rows of the front collection dropped into the Difference window as tests
// (one reference there already).
void BM_DropIntoDifference(benchmark::State& state)
{
    const int64_t n = state.range(0);
    WinCollection& w = Window(n);
    const QString text = DragText(n);
    for (auto _ : state) {
        state.PauseTiming();
        WinDifference& d = EmptyDifference();
        d.AddReference(*Patches(n)[0]);
        BringToFront(w);
        state.ResumeTiming();
        d.LstTest_DropObject(text);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DropIntoDifference)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

WinDifference& DifferenceWithTests()
{
    static WinDifference* d = nullptr;
    if (!d) {
        d = &EmptyDifference();
        d->AddReference(*Patches(10000)[0]);
        BringToFront(Window(10000));
        d->LstTest_DropObject(DragText(10000));
        QApplication::processEvents();
    }
    return *d;
}

// The Difference window's illuminant popup, D65 <-> D50, with 10,000 tests.
void BM_DifferenceIlluminant(benchmark::State& state)
{
    WinDifference& d = DifferenceWithTests();
    int row = d.PopIlluminant->currentIndex();
    for (auto _ : state) {
        row = row == 4 ? 2 : 4;
        d.PopIlluminant->setCurrentIndex(row);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DifferenceIlluminant)->Unit(benchmark::kMillisecond)->UseRealTime();

// One step of the La slider with 10,000 tests.
void BM_DifferenceLaStep(benchmark::State& state)
{
    WinDifference& d = DifferenceWithTests();
    int value = d.SldLa->value();
    for (auto _ : state) {
        value = value == 100 ? 101 : 100;
        d.SldLa->setValue(value);
        QApplication::processEvents();
    }
}
BENCHMARK(BM_DifferenceLaStep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The spectral search of N references (another chart's patches) over one
// window's 10,000 candidates at a tolerance of 0.05.
void BM_SpectralSearch(benchmark::State& state)
{
    std::vector<SearchSource> sources{{"Chart", Patches(10000)}};
    for (auto& s : sources[0].Specimens)
        if (!s->Data1nmAvailable)
            s->Init1nmData();
    const std::vector<SearchCollectionRow> rows{{"Chart", true}};
    std::vector<std::shared_ptr<Specimen>> references(Patches(10000, 7).begin(),
                                                      Patches(10000, 7).begin() + state.range(0));
    std::vector<SearchResultGroup> matches;
    for (auto _ : state)
        SpectralSearch(references, rows, sources, 0.05, matches);
    std::size_t found = 0;
    for (const auto& g : matches)
        found += g.Count();
    state.counters["matches"] = static_cast<double>(found);
}
BENCHMARK(BM_SpectralSearch)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calculator's Average of 1,000 and 100,000 specimens.
void BM_CalculatorAverage(benchmark::State& state)
{
    const Calculator::SpecimenList& list = Patches(state.range(0));
    for (auto _ : state) {
        Calculator::Plan plan;
        std::string message;
        if (!Calculator::PlanAverage(list, "2026-01-01 00:00:00", plan, message))
            state.SkipWithError(message.c_str());
        benchmark::DoNotOptimize(plan.Make(0, message));
    }
}
BENCHMARK(BM_CalculatorAverage)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The calculator's Normalize of 1,000 specimens, every result made: by each
// one's largest sample (0) and by its sample at 560 nm (1).
void BM_CalculatorNormalize(benchmark::State& state)
{
    const Calculator::SpecimenList& list = Patches(1000);
    const auto by = state.range(0) == 0 ? Calculator::NormReference::Maximum : Calculator::NormReference::At560;
    for (auto _ : state) {
        Calculator::Plan plan;
        std::string message;
        if (!Calculator::PlanNormalize(list, by, 560, "", "2026-01-01 00:00:00", plan, message)) {
            state.SkipWithError(message.c_str());
            break;
        }
        for (int64_t k = 0; k < plan.Count; ++k)
            benchmark::DoNotOptimize(plan.Make(k, message));
    }
}
BENCHMARK(BM_CalculatorNormalize)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// A long session: cycles of opening a document of 10,000 specimens (its
// colorimetry computed on the reader's threads), Select All, Copy and
// closing. The counters are the resident memory before the first cycle and
// after each close (MB), and how much the last close holds above the first.
void BM_LongSession(benchmark::State& state)
{
    const int cycles = static_cast<int>(state.range(0));
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("vantorel_bench_" + std::to_string(::getpid()) + "_session.vc5");
    ChartCollection::Options options;
    options.Reflective = 10000;
    options.Emissive = 0;
    std::string error;
    if (!ChartCollection::SaveDocument(file.string(), options, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    QApplication::processEvents();
    for (auto _ : state) {
        state.counters["start"] = ResidentMegabytes();
        for (int cycle = 1; cycle <= cycles; ++cycle) {
            WinCollection* w = app()->OpenDocumentInNewWindow(QString::fromStdString(file.string()),
                                                              QStringLiteral("Session"));
            if (!w) {
                state.SkipWithError("the document did not open");
                break;
            }
            w->resize(1200, 800);
            w->show();
            QApplication::processEvents();
            w->LstId->selectAll();
            QApplication::processEvents();
            WaitForGraph(*w->SpectrumGraph);
            w->LstId->_EditCopy_Action();
            w->ResetListModified();
            w->close();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            state.counters["after" + std::to_string(cycle)] = ResidentMegabytes();
        }
        state.counters["last_above_first"] =
            state.counters["after" + std::to_string(cycles)] - state.counters["after1"];
    }
    std::filesystem::remove(file);
}
BENCHMARK(BM_LongSession)->Arg(12)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    RecordingPlatform rec;  // no dialogs, preferences in a scratch folder
    return RunAppBenchmarks(argc, argv, rec, {}, ForgetCollectionChanges);
}
