// Feeds arbitrary text through the import command's recognition to the
// importer it chooses: every text importer of the core is reached. Whatever an
// importer keeps must be a complete specimen, and an import that keeps
// nothing must say why.
#include "FuzzSupport.h"
#include "collection/CollectionDocument.h"
#include "colour/ColorModule.h"
#include "formats/Cgats17Import.h"
#include "formats/ImportRecognition.h"
#include "formats/TextImports.h"
#include "formats/Vantorel3Text.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

const CollectionConditions& Conditions() { return fuzz::Conditions(); }

void Check(const std::vector<std::shared_ptr<Specimen>>& specimens, const std::string& message, std::size_t size)
{
    fuzz::CheckImported(specimens, message, size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TextImporter importer = nullptr;
    switch (RecogniseImportFile(text)) {
    case ImportKind::Vantorel5: importer = &ImportVantorel5Text; break;
    case ImportKind::XRiteCGATS17: importer = &ImportXRiteCGATS17Text; break;
    case ImportKind::ColorBurstCGATS17: importer = &ImportColorBurstCGATS17Text; break;
    case ImportKind::SOCS: importer = &ImportSOCSText; break;
    case ImportKind::MeasureTool: importer = &ImportMeasureToolText; break;
    case ImportKind::MurakamiExcel: importer = &ImportMurakamiExcelText; break;
    case ImportKind::ColorMunki: importer = &ImportColorMunkiText; break;
    case ImportKind::Spectro1: importer = &ImportSpectro1Text; break;
    case ImportKind::SekonicC7000: importer = &ImportSekonicC7000Text; break;
    case ImportKind::SpreadsheetH: importer = &ImportSpreadsheetHText; break;
    case ImportKind::StellarNet: importer = &ImportStellarNetText; break;
    case ImportKind::SolarLaserSDH: importer = &ImportSolarLaserSDHText; break;
    case ImportKind::CGATS17: {
        Cgats17ImportResult r;
        ImportCGATS17Text(text, Conditions(), r);
        // The window says that nothing was found for this importer.
        Check(r.Specimens, r.Message.empty() ? std::string(kCgatsNoSpecimens) : r.Message, size);
        return 0;
    }
    case ImportKind::Vantorel3: {
        const Vantorel3::ImportResult r = Vantorel3::ImportVantorel3(text, Conditions());
        Check(r.Specimens, r.Message, size);
        return 0;
    }
    default: return 0;
    }
    TextImportResult result;
    importer(text, Conditions(), result);
    Check(result.Specimens, result.Message, size);
    for (const auto& s : result.Specimens)
        if (result.IlluminantIndex >= 0 && s->IlluminantIndex != result.IlluminantIndex)
            std::abort();
    return 0;
}
