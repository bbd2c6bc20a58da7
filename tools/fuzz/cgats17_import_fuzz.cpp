// Feeds arbitrary text to the CGATS.17 importer. Whatever it keeps must be a
// complete specimen; a failure must say so; and what it read, written again
// by our CGATS.17 export, must read back as the same number of specimens.
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "formats/Cgats17Export.h"
#include "formats/Cgats17Import.h"
#include "formats/SpectralExport.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const CollectionConditions& Conditions()
{
    static const CollectionConditions conditions = [] {
        ColorModule::FillStandardTables();
        CollectionConditions c;
        c.CurrentIlluminant.assign(Specimen::kGridSize, 100.0);
        c.matXYZtoRGB.fill(0.01);
        return c;
    }();
    return conditions;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Cgats17ImportResult result;
    ImportCGATS17Text(text, Conditions(), result);

    // A record takes at least one line of at least one character.
    if (result.Specimens.size() > size / 2 + 1)
        std::abort();
    for (const auto& s : result.Specimens)
        if (!s || s->Type != 3 || s->NumData < 1 || s->NumData > static_cast<int64_t>(Specimen::kRawSize)
            || !s->Data1nmAvailable)
            std::abort();

    if (result.Specimens.empty())
        return 0;
    std::vector<const Specimen*> chosen;
    for (const auto& s : result.Specimens)
        chosen.push_back(s.get());
    Cgats17ExportOptions options;
    options.withLab = true;
    ExportHeaderInfo header;
    header.Description = result.Description;
    std::string written, message;
    if (!BuildCGATS17Text(chosen, options, header, written, message))
        return 0;
    Cgats17ImportResult again;
    ImportCGATS17Text(written, Conditions(), again);
    // Our own file comes back whole, unless it carries a single wavelength
    // (which gives no step) or none on the 1 nm grid.
    if (ExportWavelengths(*chosen.front()).size() >= 2
        && (!again.Message.empty() || again.Specimens.size() != result.Specimens.size()))
        std::abort();
    return 0;
}
