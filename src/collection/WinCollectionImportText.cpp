// The collection window's side of the importers: the core reads the file; the
// window takes the note, the file's illuminant and the specimens.
#include "collection/WinCollection.h"

#include "collection/CollectionModel.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "formats/CollectionImport.h"
#include "specimen/Specimen.h"

#include <QComboBox>

bool WinCollection::TakeImport(CollectionRead& read, const std::string& message)
{
    if (read.DescriptionRead)
        Description = read.Description;
    if (!read.Specimens.empty() && read.IlluminantIndex >= 0 && read.IlluminantIndex != illuminantindex) {
        // The specimens were computed under the file's illuminant: the window shows it.
        CollectionConditions next = Conditions;
        next.illuminantindex = read.IlluminantIndex;
        CollectionModel::PutIlluminantInForce(next);
        {
            ScopedFlag guard(Updating);
            PopIlluminant->setCurrentIndex(static_cast<int>(read.IlluminantIndex));
        }
        ChangeConditions(next);
    }
    if (!message.empty())
        platform().MsgBox(message);
    if (read.Specimens.empty() || !ShowReadSpecimens(read.Specimens) || gnspec <= 0)
        return false;
    EnableSaveAs = true;
    SetListModified();
    update();
    return true;
}

void WinCollection::ImportText(void (*import)(std::string_view, const CollectionConditions&, TextImportResult&))
{
    // The collection is new: saving it must never write over the source.
    const std::string path = wcollectionfile.toStdString();
    wcollectionfile.clear();
    CollectionImport read = ImportCollectionFileWith(path, import, ReadingConditions());
    if (!TakeImport(read, read.Message))
        close();
}

bool WinCollection::ImportReadText(std::string_view text, ImportKind kind)
{
    // The collection is new: saving it must never write over the source.
    wcollectionfile.clear();
    CollectionImport read = ImportCollectionText(text, kind, ReadingConditions());
    return TakeImport(read, read.Message);
}

void WinCollection::ImportCGATS17_ASCII()
{
    const std::string path = wcollectionfile.toStdString();
    wcollectionfile.clear();
    CollectionImport read = ImportCollectionFileAs(path, ImportKind::CGATS17, ReadingConditions());
    if (!TakeImport(read, read.Message))
        close();
}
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
