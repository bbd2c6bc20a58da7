// The collection window's side of the text-file importers (CGATS.17 among them): the core reads the
// file; the window takes the note, the file's illuminant and the specimens.
#include "collection/WinCollection.h"

#include "collection/CollectionModel.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "formats/Cgats17Import.h"
#include "formats/TextImports.h"
#include "specimen/Specimen.h"

#include <QComboBox>

namespace {

// The CGATS.17 importer's result in the form the others give.
void ImportCgats17AsText(std::string_view text, const CollectionConditions& conditions, TextImportResult& result)
{
    Cgats17ImportResult read;
    ImportCGATS17Text(text, conditions, read);
    result.Specimens = std::move(read.Specimens);
    result.DescriptionRead = read.DescriptionRead;
    result.Description = std::move(read.Description);
    result.Message = read.Message.empty() && result.Specimens.empty() ? kCgatsNoSpecimens : std::move(read.Message);
}

} // namespace

void WinCollection::ImportText(void (*import)(std::string_view, const CollectionConditions&, TextImportResult&))
{
    const std::string path = wcollectionfile.toStdString();
    // The collection is new: saving it must never write over the source.
    wcollectionfile.clear();
    std::string text, message;
    if (!ReadImportFile(path, text, message)) {
        platform().MsgBox(message);
        close();
        return;
    }

    TextImportResult result;
    import(text, ReadingConditions(), result);
    if (result.DescriptionRead)
        Description = result.Description;
    if (!result.Specimens.empty() && result.IlluminantIndex >= 0 && result.IlluminantIndex != illuminantindex) {
        // The specimens were computed under the file's illuminant: the window shows it.
        CollectionConditions next = Conditions;
        next.illuminantindex = result.IlluminantIndex;
        CollectionModel::PutIlluminantInForce(next);
        {
            ScopedFlag guard(Updating);
            PopIlluminant->setCurrentIndex(static_cast<int>(result.IlluminantIndex));
        }
        ChangeConditions(next);
    }
    if (!result.Message.empty())
        platform().MsgBox(result.Message);
    if (result.Specimens.empty() || !ShowReadSpecimens(result.Specimens) || gnspec <= 0) {
        close();
        return;
    }
    EnableSaveAs = true;
    SetListModified();
    update();
}

void WinCollection::ImportCGATS17_ASCII() { ImportText(&ImportCgats17AsText); }
void WinCollection::ImportVantorel5() { ImportText(&ImportVantorel5Text); }
void WinCollection::ImportXRiteCGATS17() { ImportText(&ImportXRiteCGATS17Text); }
void WinCollection::ImportColorBurstCGATS17() { ImportText(&ImportColorBurstCGATS17Text); }
void WinCollection::ImportSOCS() { ImportText(&ImportSOCSText); }
void WinCollection::ImportMeasureTool() { ImportText(&ImportMeasureToolText); }
void WinCollection::ImportMurakamiExcel() { ImportText(&ImportMurakamiExcelText); }
void WinCollection::ImportColorMunki() { ImportText(&ImportColorMunkiText); }
void WinCollection::ImportSpectro1() { ImportText(&ImportSpectro1Text); }
void WinCollection::ImportSekonicC7000() { ImportText(&ImportSekonicC7000Text); }
void WinCollection::ImportSpreadsheetH() { ImportText(&ImportSpreadsheetHText); }
void WinCollection::ImportStellarNet() { ImportText(&ImportStellarNetText); }
void WinCollection::ImportSolarLaserSDH() { ImportText(&ImportSolarLaserSDHText); }
void WinCollection::ImportRadInst() { ImportText(&ImportRadInstText); }
void WinCollection::ImportFileByFirstLine() { ImportText(&ImportLinePerValueText); }
