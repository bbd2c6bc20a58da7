#include "formats/CollectionImport.h"

#include "formats/Cgats17Import.h"
#include "formats/TextImports.h"
#include "formats/Vantorel3Text.h"

namespace {

void FromText(TextImportResult&& read, CollectionImport& out)
{
    out.Specimens = std::move(read.Specimens);
    out.DescriptionRead = read.DescriptionRead;
    out.Description = std::move(read.Description);
    out.IlluminantIndex = read.IlluminantIndex;
    out.Message = std::move(read.Message);
}

void ImportCgats17(std::string_view text, const CollectionConditions& conditions, CollectionImport& out)
{
    Cgats17ImportResult read;
    ImportCGATS17Text(text, conditions, read);
    out.Specimens = std::move(read.Specimens);
    out.DescriptionRead = read.DescriptionRead;
    out.Description = std::move(read.Description);
    out.Message = read.Message.empty() && out.Specimens.empty() ? kCgatsNoSpecimens : std::move(read.Message);
}

void ImportVantorel3(std::string_view text, const CollectionConditions& conditions, CollectionImport& out)
{
    Vantorel3::ImportResult read = Vantorel3::ImportVantorel3(text, conditions);
    out.Specimens = std::move(read.Specimens);
    out.DescriptionRead = true;
    out.Description = std::move(read.Description);
    out.Message = std::move(read.Message);
}

// The importer of each kind; a kind without a row is recognised but has no importer.
struct KindImporter {
    ImportKind Kind;
    TextImporter Text;  // the text importers' own result
    void (*Other)(std::string_view, const CollectionConditions&, CollectionImport&);
};

constexpr KindImporter kImporters[] = {
    {ImportKind::CGATS17, nullptr, &ImportCgats17},
    {ImportKind::XRiteCGATS17, &ImportXRiteCGATS17Text, nullptr},
    {ImportKind::ColorBurstCGATS17, &ImportColorBurstCGATS17Text, nullptr},
    {ImportKind::Vantorel3, nullptr, &ImportVantorel3},
    {ImportKind::Vantorel5, &ImportVantorel5Text, nullptr},
    {ImportKind::MeasureTool, &ImportMeasureToolText, nullptr},
    {ImportKind::SOCS, &ImportSOCSText, nullptr},
    {ImportKind::MurakamiExcel, &ImportMurakamiExcelText, nullptr},
    {ImportKind::ColorMunki, &ImportColorMunkiText, nullptr},
    {ImportKind::Spectro1, &ImportSpectro1Text, nullptr},
    {ImportKind::SekonicC7000, &ImportSekonicC7000Text, nullptr},
    {ImportKind::SpreadsheetH, &ImportSpreadsheetHText, nullptr},
    {ImportKind::StellarNet, &ImportStellarNetText, nullptr},
    {ImportKind::SolarLaserSDH, &ImportSolarLaserSDHText, nullptr},
};

CollectionImport Refusal(ImportKind kind, std::string message)
{
    CollectionImport out;
    out.Kind = kind;
    out.Refused = true;
    out.Message = std::move(message);
    return out;
}

} // namespace

CollectionImport ImportCollectionText(std::string_view text, const CollectionConditions& conditions)
{
    const ImportKind kind = RecogniseImportFile(text);
    if (kind == ImportKind::Vantorel1or2)
        return Refusal(kind, kOldTextFormat);
    for (const KindImporter& row : kImporters) {
        if (row.Kind != kind)
            continue;
        CollectionImport out;
        out.Kind = kind;
        if (row.Text) {
            TextImportResult read;
            row.Text(text, conditions, read);
            FromText(std::move(read), out);
        } else {
            row.Other(text, conditions, out);
        }
        return out;
    }
    return Refusal(kind, kUnknownImportFormat);
}

CollectionImport ImportCollectionFile(const std::string& path, const CollectionConditions& conditions)
{
    std::string text, message;
    if (!ReadImportFile(path, text, message))
        return Refusal(ImportKind::None, message);
    return ImportCollectionText(text, conditions);
}
