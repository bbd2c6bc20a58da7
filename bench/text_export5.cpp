// Writing a 10,000-patch chart (make_collection's, colorimetry computed under
// D65) as a version-5 text exchange file: the text alone, and through the
// temporary file to disk.
#include "ChartCollection.h"
#include "formats/TextExport.h"
#include "formats/Vantorel5Export.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace {

const std::vector<std::shared_ptr<Specimen>>& Chart()
{
    static const std::vector<std::shared_ptr<Specimen>> specimens =
        ChartCollection::MakeSpecimensWithColorimetry({10000, 0});
    return specimens;
}

std::vector<int64_t> AllRows()
{
    std::vector<int64_t> rows(Chart().size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i] = static_cast<int64_t>(i);
    return rows;
}

// 0: XYZ and L*a*b*; 1: the same with the spectrum on the chart's own 36
// samples (the collection window's default); 2: every group and the 401
// pairs of the 1 nm grid.
TextExportOptions Options(int64_t set)
{
    if (set == 2)
        return TextExportOptions::All();
    TextExportOptions o;
    o.ChkXYZ = o.ChkLab = true;
    o.ChkSpectrum = set == 1;
    return o;
}

Vantorel5::ExportConditions Conditions(int64_t set)
{
    Vantorel5::ExportConditions c;
    c.RGBspace = "sRGB";
    c.DrawWithOriginalData = set != 2;
    return c;
}

void BM_ExportText(benchmark::State& state)
{
    const auto& spec = Chart();
    const std::vector<int64_t> rows = AllRows();
    const auto options = Options(state.range(0));
    const auto conditions = Conditions(state.range(0));
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text, message;
        benchmark::DoNotOptimize(Vantorel5::ExportText(spec, rows, conditions, options, text, message));
        bytes = text.size();
    }
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}

void BM_ExportFile(benchmark::State& state)
{
    const auto& spec = Chart();
    const std::vector<int64_t> rows = AllRows();
    const auto options = Options(state.range(0));
    const auto conditions = Conditions(state.range(0));
    const std::string path = (std::filesystem::temp_directory_path() / "vantorel_bench_export5.txt").string();
    for (auto _ : state) {
        std::string text, message;
        Vantorel5::ExportText(spec, rows, conditions, options, text, message);
        benchmark::DoNotOptimize(SaveExportText(path, text, message));
    }
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_ExportText)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportFile)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
