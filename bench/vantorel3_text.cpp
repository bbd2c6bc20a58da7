// Export and import of a version-3 text exchange file of the 10,000 patches of
// the make_collection chart (380..730 nm at 10 nm), on one core. The export
// builds the text and saves it through a temporary file; the import reads the
// file and computes every specimen's colorimetry, as a new window does.
#include "ChartCollection.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "colour/RgbSpaces.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Text.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

namespace {

const CollectionConditions& Conditions()
{
    static const CollectionConditions conditions = [] {
        ColorModule::FillStandardTables();
        CollectionConditions c;
        c.illuminantindex = 4;
        const double* d65 = ColorModule::gcillum.row(4);
        c.CurrentIlluminant.assign(d65, d65 + Specimen::kGridSize);
        ColorModule::CreateXYZtoRGBMatrix("sRGB", 0.64, 0.33, 0.30, 0.60, 0.15, 0.06, 0.3127, 0.329, 2.2,
                                          c.matXYZtoRGB, c.minvgamma);
        return c;
    }();
    return conditions;
}

const std::vector<std::shared_ptr<Specimen>>& Chart()
{
    static const std::vector<std::shared_ptr<Specimen>> specimens = [] {
        ChartCollection::Options o;
        o.Emissive = 0;
        auto v = ChartCollection::MakeSpecimens(o);
        for (auto& s : v)
            ApplyConditions(*s, Conditions());
        return v;
    }();
    return specimens;
}

std::vector<int64_t> AllRows()
{
    std::vector<int64_t> rows(Chart().size());
    std::iota(rows.begin(), rows.end(), 0);
    return rows;
}

Vantorel3::ExportConditions ExportConditions()
{
    Vantorel3::ExportConditions c;
    c.Description = "Benchmark chart";
    c.illuminantindex = 4;
    c.RGBspace = "sRGB";
    c.DrawWithOriginalData = true;
    return c;
}

Vantorel3::ExportOptions Options(bool all)
{
    if (all)
        return Vantorel3::ExportOptions::All();
    Vantorel3::ExportOptions o;
    o.ChkSpectrum = true;
    return o;
}

std::string FilePath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

// state.range(0): 0 the spectrum alone, 1 every value group as well.
void BM_ExportVantorel3(benchmark::State& state)
{
    const auto& spec = Chart();
    const std::vector<int64_t> rows = AllRows();
    const auto options = Options(state.range(0) != 0);
    const std::string path = FilePath("vantorel_bench_v3_export.txt");
    for (auto _ : state) {
        std::string message;
        if (!SaveExportText(path, Vantorel3::ExportText(spec, rows, ExportConditions(), options), message))
            state.SkipWithError(message.c_str());
    }
    std::filesystem::remove(path);
}

void BM_ImportVantorel3(benchmark::State& state)
{
    const std::string path = FilePath("vantorel_bench_v3_import.txt");
    std::string message;
    SaveExportText(path, Vantorel3::ExportText(Chart(), AllRows(), ExportConditions(), Options(state.range(0) != 0)),
                   message);
    for (auto _ : state) {
        Vantorel3::ImportResult r = Vantorel3::ImportVantorel3File(path, Conditions());
        if (r.Specimens.size() != Chart().size())
            state.SkipWithError(r.Message.c_str());
        state.PauseTiming();  // a window keeps its specimens; freeing them is not importing
        r = {};
        state.ResumeTiming();
    }
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_ExportVantorel3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportVantorel3)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
