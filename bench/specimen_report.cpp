// File > Create Report... of 100 selected specimens (90 chart patches and
// 10 light sources from the collection generator) through the real PDF
// writer: the window's spectrum graph drawn once for every page, every page
// laid out, the file written.
#include "AppBench.h"
#include "ChartCollection.h"
#include "app/App.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "collection/WinCollection.h"
#include "common/RecordingPlatform.h"
#include "ui/CustomListBox.h"
#include "ui/QtPdf.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <unistd.h>

namespace {

// The save dialog answers with a scratch file; documents are real PDF.
class BenchPlatform : public RecordingPlatform {
public:
    std::unique_ptr<PdfDocument> NewPdfDocument(double pageWidth, double pageHeight) override
    {
        return std::make_unique<QtPdfDocument>(pageWidth, pageHeight);
    }
};

BenchPlatform* gPlatform = nullptr;

void BM_CreateReport(benchmark::State& state)
{
    ChartCollection::Options options;
    options.Reflective = state.range(0) * 9 / 10;
    options.Emissive = state.range(0) - options.Reflective;
    auto* w = new WinCollection;
    w->setWindowTitle(QStringLiteral("Chart"));
    w->resize(1200, 800);
    w->show();
    w->UpdateInProgress = true;
    for (auto& s : ChartCollection::MakeSpecimens(options))
        w->AddSpecimen(s);
    w->UpdateInProgress = false;
    w->LstId->selectAll();
    QApplication::processEvents();

    const std::filesystem::path out =
        std::filesystem::temp_directory_path() / ("vantorel_bench_" + std::to_string(::getpid()) + "_report.pdf");
    for (auto _ : state) {
        gPlatform->FileAnswers.push_back(out.string());
        w->CreateSpecimenReportPDF();
    }
    state.counters["pages"] = static_cast<double>(w->SelectedRows().size());
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(out));
    std::filesystem::remove(out);
    w->ResetListModified();
    w->close();
    delete w;
}
BENCHMARK(BM_CreateReport)->Arg(100)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    BenchPlatform platform;
    gPlatform = &platform;
    return RunAppBenchmarks(argc, argv, platform);
}
