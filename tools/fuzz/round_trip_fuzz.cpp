// Differential: a collection made from the input is exported in every text
// format that has an importer and imported again, then compared specimen by
// specimen. A crash, a kept specimen that changed or a whole import that
// lost specimens without a word is a finding; an export or import that
// refuses with a message is not.
#include "FuzzSupport.h"
#include "collection/ClipboardRecord.h"
#include "formats/Cgats17Export.h"
#include "formats/Cgats17Import.h"
#include "formats/ChartFileExports.h"
#include "formats/SpectralExport.h"
#include "formats/SpectrumTextExport.h"
#include "formats/TextExchangeExport.h"
#include "formats/TextImports.h"
#include "formats/Vantorel3Text.h"
#include "formats/Vantorel5Export.h"
#include "formats/XRiteCgatsExport.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

bool Near(double got, double want) { return std::abs(got - want) <= 1e-6 + 2e-6 * std::abs(want); }

[[noreturn]] void Finding(const char* format, const char* what, const std::string& id)
{
    std::fprintf(stderr, "round trip through %s: %s (specimen \"%s\")\n", format, what, id.c_str());
    std::abort();
}

// How a format carries a spectrum.
enum class Carries {
    Own,      // the specimen's own samples at its own wavelengths
    Grid,     // the 1 nm spectrum from 380 to 780 nm
    Sampled,  // the values an export writes at the first specimen's wavelengths
};

void Compare(const char* format, Carries carries, const Specimen& in, const Specimen& out)
{
    switch (carries) {
    case Carries::Own:
        if (out.NumData != in.NumData || out.DataStart != in.DataStart || (in.NumData > 1 && out.DataInc != in.DataInc)) {
            std::fprintf(stderr, "went out %lld samples from %lld nm every %lld nm, came back %lld from %lld every %lld\n",
                         static_cast<long long>(in.NumData), static_cast<long long>(in.DataStart),
                         static_cast<long long>(in.DataInc), static_cast<long long>(out.NumData),
                         static_cast<long long>(out.DataStart), static_cast<long long>(out.DataInc));
            Finding(format, "the sampling changed", in.Id1);
        }
        for (int64_t k = 0; k < in.NumData; ++k)
            if (!Near(out.DataOriginal[static_cast<std::size_t>(k)], in.DataOriginal[static_cast<std::size_t>(k)]))
                Finding(format, "a sample changed", in.Id1);
        break;
    case Carries::Grid:
        if (out.NumData != static_cast<int64_t>(Specimen::kGridSize) || out.DataStart != 380 || out.DataInc != 1)
            Finding(format, "the 1 nm grid changed", in.Id1);
        for (std::size_t k = 0; const double v : in.Data1nm.Read())
            if (!Near(out.DataOriginal[k++], v))
                Finding(format, "a 1 nm value changed", in.Id1);
        break;
    case Carries::Sampled: {
        std::vector<double> scratch;
        const std::vector<double>& grid = GridSpectrum(in, scratch);
        for (int64_t k = 0; k < out.NumData; ++k) {
            const int64_t nm = out.DataStart + k * out.DataInc;
            if (!Near(out.DataOriginal[static_cast<std::size_t>(k)], ExportSample(in, grid, nm)))
                Finding(format, "a value changed", in.Id1);
        }
        break;
    }
    }
}

enum class Names {
    Travel,   // a specimen comes back under its name
    Quoted,   // ... between the double quotes it was written in (MeasureTool)
    ByOrder,  // names do not travel: the n-th read is the n-th written
};

// `expected`: the specimens the export wrote, in order.
void Check(const char* format, Carries carries, const std::vector<const Specimen*>& expected,
           const std::vector<std::shared_ptr<Specimen>>& got, const std::string& message,
           Names names = Names::Travel)
{
    if (got.size() > expected.size())
        Finding(format, "more specimens came back than went out", "");
    if (message.empty() && got.size() != expected.size())
        Finding(format, "specimens were lost without a message", "");
    std::size_t next = 0;
    for (const auto& out : got) {
        if (names == Names::ByOrder) {
            Compare(format, carries, *expected[next++], *out);
            continue;
        }
        const auto nameOf = [names](const Specimen& s) { return names == Names::Quoted ? "\"" + s.Id1 + "\"" : s.Id1.str(); };
        while (next < expected.size() && nameOf(*expected[next]) != out->Id1)
            ++next;
        if (next == expected.size())
            Finding(format, "a specimen came back under another name or out of order", out->Id1);
        Compare(format, carries, *expected[next++], *out);
    }
}

std::vector<const Specimen*> OfTypes(const std::vector<const Specimen*>& set, std::initializer_list<int64_t> types)
{
    std::vector<const Specimen*> out;
    for (const Specimen* s : set)
        for (int64_t t : types)
            if (s->Type == t)
                out.push_back(s);
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Bytes in(data, size);
    const uint8_t pick = in.U8();
    auto spec = fuzz::Collection(in, true);
    if (spec.empty())
        return 0;
    const auto set = fuzz::Pointers(spec);
    const CollectionConditions& conditions = fuzz::Conditions();
    std::string text, message;

    // Version 5 and version 3, on each specimen's own sampling or the 1 nm grid.
    std::vector<int64_t> rows;
    for (std::size_t k = 0; k < spec.size(); ++k)
        rows.push_back(static_cast<int64_t>(k));
    TextExportOptions options;
    options.ChkSpectrum = true;
    options.ChkLab = pick & 1;
    TextExportConditions ec;
    ec.illuminantindex = 4;
    ec.RGBspace = "sRGB";
    ec.Now = "2026-01-02 03:04:05";
    ec.DrawWithOriginalData = pick & 2;
    const Carries textCarries = ec.DrawWithOriginalData ? Carries::Own : Carries::Grid;
    if (Vantorel5::ExportText(spec, rows, ec, options, text, message)) {
        TextImportResult r;
        ImportVantorel5Text(text, conditions, r);
        Check("version 5", textCarries, set, r.Specimens, r.Message);
    } else if (message.empty()) {
        std::abort();
    }
    {
        // A specimen without samples is left out, and the export says so.
        std::string leftOut;
        std::vector<const Specimen*> written;
        for (const int64_t k : Vantorel3::SampledRows(spec, rows, leftOut))
            written.push_back(set[static_cast<std::size_t>(k)]);
        if (written.size() != set.size() && leftOut.empty())
            std::abort();
        const Vantorel3::ImportResult r =
            Vantorel3::ImportVantorel3(Vantorel3::ExportText(spec, rows, ec, options), conditions);
        Check("version 3", textCarries, written, r.Specimens, r.Message);
    }

    // CGATS.17, reflective and transmissive specimens.
    Cgats17ExportOptions cgats;
    cgats.asDecimal = pick & 4;
    cgats.withLab = pick & 8;
    text.clear();
    if (BuildCGATS17Text(set, cgats, {}, text, message)) {
        Cgats17ImportResult r;
        ImportCGATS17Text(text, conditions, r);
        Check("CGATS.17", Carries::Sampled, OfTypes(set, {3, 4}), r.Specimens, r.Message);
    } else if (message.empty()) {
        std::abort();
    }

    // The X-Rite flavour and MeasureTool, reflective specimens.
    const auto reflective = OfTypes(set, {3});
    text.clear();
    if (BuildXRiteCGATSText(set, {false, "Spot", static_cast<int64_t>(reflective.size()), 0}, {}, nullptr, text,
                            message)) {
        TextImportResult r;
        ImportXRiteCGATS17Text(text, conditions, r);
        Check("X-Rite", Carries::Sampled, reflective, r.Specimens, r.Message, Names::ByOrder);
    }
    text.clear();
    if (BuildMeasureToolText(set, false, nullptr, "1/2/2026", text, message)) {
        TextImportResult r;
        ImportMeasureToolText(text, conditions, r);
        Check("MeasureTool", Carries::Sampled, reflective, r.Specimens, r.Message, Names::Quoted);
    }

    // The spreadsheet: it stops, with a message, at the first specimen
    // sampled otherwise than the first.
    text.clear();
    message.clear();
    if (BuildSpreadsheetHText(set, (pick & 16) ? "," : "\t", text, message)) {
        TextImportResult r;
        ImportSpreadsheetHText(text, conditions, r);
        if (!message.empty() && r.Message.empty())
            r.Message = message;
        Check("spreadsheet", Carries::Own, set, r.Specimens, r.Message);
    }

    // The clipboard.
    std::vector<std::shared_ptr<Specimen>> pasted;
    if (!ClipboardRecord::ReadRecords(ClipboardRecord::WriteRecords(spec), pasted, message))
        std::abort();
    Check("the clipboard", Carries::Own, set, pasted, "");
    return 0;
}
