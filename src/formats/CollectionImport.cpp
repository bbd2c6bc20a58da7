/*
 * Runs the importer that fits a text and brings what it gives into one result type. The entry
 * points differ in where the importer comes from: recognised from the text, named by kind, or
 * passed in as a function. The first two meet in one function, which refuses kinds it cannot read
 * and then picks the importer from a table. A passed function skips both the refusal and the
 * table.
 */
#include "formats/CollectionImport.h"

#include "formats/Cgats17Import.h"
#include "formats/TextImports.h"
#include "formats/Vantorel3Text.h"

namespace {

// Kind and Refused are left alone, so a caller that knows the kind has to set it.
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
    // No specimens and no message would look like a whole file read, so a message is supplied. The
    // test looks at `out` because the list in `read` has already been moved away.
    out.Message = read.Message.empty() && out.Specimens.empty() ? kCgatsNoSpecimens : std::move(read.Message);
}

void ImportVantorel3(std::string_view text, const CollectionConditions& conditions, CollectionImport& out)
{
    Vantorel3::ImportResult read = Vantorel3::ImportVantorel3(text, conditions);
    out.Specimens = std::move(read.Specimens);
    // The description is reported as read even when it is empty, whereas the other importers say
    // for themselves whether they found one.
    out.DescriptionRead = true;
    out.Description = std::move(read.Description);
    out.Message = std::move(read.Message);
}

// The importer of each kind; a kind without a row is recognised but has no importer.
struct KindImporter {
    ImportKind Kind;
    TextImporter Text;  // the text importers' own result
    // Used when Text is null. Each row sets exactly one of the two pointers; the dispatch tests
    // only Text, so a row with neither would call through null.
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

// For stops before an importer has run; what an importer itself reports goes in Message with
// Refused left false.
CollectionImport Refusal(ImportKind kind, std::string message)
{
    CollectionImport out;
    out.Kind = kind;
    out.Refused = true;
    out.Message = std::move(message);
    return out;
}

const KindImporter* ImporterOf(ImportKind kind)
{
    for (const KindImporter& row : kImporters)
        if (row.Kind == kind)
            return &row;
    return nullptr;
}

} // namespace

std::string ImportRefusal(ImportKind kind)
{
    // Tested ahead of the table: this kind has no row either and would otherwise get the general
    // message.
    if (kind == ImportKind::Vantorel1or2)
        return kOldTextFormat;
    return ImporterOf(kind) ? std::string() : kUnknownImportFormat;
}

CollectionImport ImportCollectionText(std::string_view text, ImportKind kind, const CollectionConditions& conditions)
{
    if (std::string refusal = ImportRefusal(kind); !refusal.empty())
        return Refusal(kind, std::move(refusal));
    // The dereference relies on the check above: an empty refusal means the table has a row for
    // this kind.
    const KindImporter& row = *ImporterOf(kind);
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

CollectionImport ImportCollectionText(std::string_view text, const CollectionConditions& conditions)
{
    // Text that is not recognised gives ImportKind::None, which has no row and so comes back as a
    // refusal.
    return ImportCollectionText(text, RecogniseImportFile(text), conditions);
}

CollectionImport ImportCollectionFile(const std::string& path, const CollectionConditions& conditions)
{
    std::string text, message;
    // Without any text there is nothing to recognise, so the refusal carries no kind.
    if (!ReadImportFile(path, text, message))
        return Refusal(ImportKind::None, message);
    return ImportCollectionText(text, conditions);
}

CollectionImport ImportCollectionFileAs(const std::string& path, ImportKind kind,
                                        const CollectionConditions& conditions)
{
    std::string text, message;
    // Here the refusal keeps the kind that was asked for, even though nothing was read.
    if (!ReadImportFile(path, text, message))
        return Refusal(kind, message);
    return ImportCollectionText(text, kind, conditions);
}

CollectionImport ImportCollectionFileWith(const std::string& path, TextImporter importer,
                                          const CollectionConditions& conditions)
{
    std::string text, message;
    if (!ReadImportFile(path, text, message))
        return Refusal(ImportKind::None, message);
    // Kind stays None even after a successful import, so success has to be judged by Refused and
    // Message, not by Kind.
    CollectionImport out;
    TextImportResult read;
    importer(text, conditions, read);
    FromText(std::move(read), out);
    return out;
}
