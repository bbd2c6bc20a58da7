// Feeds arbitrary text to the version-3 text importer. Whatever it keeps must
// export and import again to as many specimens with the same sampling, and a
// file that yields nothing must say why.
#include "colour/ColorModule.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

CollectionConditions MakeConditions()
{
    ColorModule::FillStandardTables();
    CollectionConditions c;
    c.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
    c.matXYZtoRGB.fill(0.01);
    return c;
}

// A text as the export writes it: a quote inside becomes an apostrophe.
std::string AsWritten(const std::string& text)
{
    const std::string quoted = Quoted(text);
    return quoted.substr(1, quoted.size() - 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const CollectionConditions conditions = MakeConditions();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const Vantorel3::ImportResult r = Vantorel3::ImportVantorel3(text, conditions);
    if (r.Specimens.empty()) {
        if (r.Message.empty())
            std::abort();
        return 0;
    }
    if (r.Specimens.size() > 16)
        return 0;

    std::vector<int64_t> rows;
    for (std::size_t i = 0; i < r.Specimens.size(); ++i)
        rows.push_back(static_cast<int64_t>(i));
    Vantorel3::ExportOptions options = Vantorel3::ExportOptions::All();
    Vantorel3::ExportConditions ec;
    ec.Description = r.Description;
    ec.DrawWithOriginalData = true;
    ec.Now = "2026-01-01 00:00:00";
    const std::string again = Vantorel3::ExportText(r.Specimens, Vantorel3::ExportableRows(r.Specimens, rows), ec, options);
    const Vantorel3::ImportResult back = Vantorel3::ImportVantorel3(again, conditions);
    if (!back.Message.empty() || back.Specimens.size() != r.Specimens.size())
        std::abort();
    for (std::size_t i = 0; i < r.Specimens.size(); ++i) {
        const Specimen& a = *r.Specimens[i];
        const Specimen& b = *back.Specimens[i];
        if (a.NumData != b.NumData || a.DataStart != b.DataStart || a.DataInc != b.DataInc || a.Type != b.Type ||
            AsWritten(a.Id1) != b.Id1 || AsWritten(a.Note) != b.Note)
            std::abort();
    }
    return 0;
}
