// Writes a large chart-and-lights collection document (version 50 unless
// told) for tests and benchmarks, and with --cti3 the same spectra for
// ArgyllCMS's spec2cie:
//   make_collection [--reflective N] [--emissive N] [--seed S] [--version V] [--cti3 PREFIX] OUTPUT
// PREFIX.ti3 holds the chart patches, PREFIX-lights.ti3 the light sources (a
// CTI3 file has one spectral layout, and the two kinds are sampled apart).
#include "ChartCollection.h"
#include "ToolUsage.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <tuple>

namespace {

template <class T>
bool ParseNumber(const char* text, T& value)
{
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end && value >= 0;
}

// The usage, asked for by `arg` or refusing it.
int Usage(std::string_view arg = {})
{
    return ToolUsage::For(arg, "usage: make_collection [--reflective N] [--emissive N] [--seed S] [--version V] "
                               "[--cti3 PREFIX] OUTPUT\n");
}

// One CTI3 file for the specimens sampled on one grid, their samples as held.
// spec2cie asks for device values; the chart's own are not kept, so they are 0.
bool WriteCti3(const std::string& path, const std::vector<const Specimen*>& specimens)
{
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const Specimen& first = *specimens.front();
    const int64_t bands = first.NumData;
    std::fprintf(f, "CTI3\n\nDESCRIPTOR \"make_collection spectra\"\nORIGINATOR \"make_collection\"\n");
    std::fprintf(f, "DEVICE_CLASS \"OUTPUT\"\nCOLOR_REP \"CMYK_XYZ\"\n");
    std::fprintf(f, "KEYWORD \"SPECTRAL_BANDS\"\nSPECTRAL_BANDS \"%lld\"\n", static_cast<long long>(bands));
    std::fprintf(f, "KEYWORD \"SPECTRAL_START_NM\"\nSPECTRAL_START_NM \"%lld.0\"\n", static_cast<long long>(first.DataStart));
    std::fprintf(f, "KEYWORD \"SPECTRAL_END_NM\"\nSPECTRAL_END_NM \"%lld.0\"\n", static_cast<long long>(first.DataEnd));
    std::fprintf(f, "KEYWORD \"SPECTRAL_NORM\"\nSPECTRAL_NORM \"1.0\"\n\n");
    std::fprintf(f, "NUMBER_OF_FIELDS %lld\nBEGIN_DATA_FORMAT\nSAMPLE_ID CMYK_C CMYK_M CMYK_Y CMYK_K", static_cast<long long>(bands + 5));
    for (int64_t k = 0; k < bands; ++k)
        std::fprintf(f, " SPEC_%lld", static_cast<long long>(first.DataStart + k * first.DataInc));
    std::fprintf(f, "\nEND_DATA_FORMAT\n\nNUMBER_OF_SETS %zu\nBEGIN_DATA\n", specimens.size());
    std::size_t id = 0;
    for (const Specimen* s : specimens) {
        std::fprintf(f, "%zu 0 0 0 0", ++id);
        for (int64_t k = 0; k < bands; ++k)
            std::fprintf(f, " %.8g", s->DataOriginal[static_cast<std::size_t>(k)]);
        std::fputc('\n', f);
    }
    std::fprintf(f, "END_DATA\n");
    return std::fclose(f) == 0;
}

bool WriteSpectra(const std::string& prefix, const ChartCollection::Options& options)
{
    const auto specimens = ChartCollection::MakeSpecimens(options);
    std::map<std::tuple<int64_t, int64_t, int64_t, int64_t>, std::vector<const Specimen*>> grids;
    for (const auto& s : specimens)
        grids[{s->DataStart, s->DataEnd, s->DataInc, s->NumData}].push_back(s.get());
    for (const auto& [grid, members] : grids) {
        const bool lights = members.front()->Type == 0;
        if (!WriteCti3(prefix + (lights ? "-lights.ti3" : ".ti3"), members))
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    ChartCollection::Options options;
    std::string output, cti3;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--reflective" && hasValue) {
            if (!ParseNumber(argv[++i], options.Reflective))
                return Usage();
        } else if (arg == "--emissive" && hasValue) {
            if (!ParseNumber(argv[++i], options.Emissive))
                return Usage();
        } else if (arg == "--seed" && hasValue) {
            if (!ParseNumber(argv[++i], options.Seed))
                return Usage();
        } else if (arg == "--version" && hasValue) {
            if (!ParseNumber(argv[++i], options.Version))
                return Usage();
        } else if (arg == "--cti3" && hasValue) {
            cti3 = argv[++i];
        } else if (output.empty() && !arg.starts_with("-")) {
            output = arg;
        } else {
            return Usage(arg);
        }
    }
    if (output.empty())
        return Usage();

    std::string error;
    if (!ChartCollection::SaveDocument(output, options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    if (!cti3.empty() && !WriteSpectra(cti3, options)) {
        std::fprintf(stderr, "%s: cannot write the spectra\n", cti3.c_str());
        return 1;
    }
    std::printf("%s: %lld specimens\n", output.c_str(), static_cast<long long>(options.Reflective + options.Emissive));
    return 0;
}
