// The collection window's side of the importers: the core reads the file; the
// window takes the note, the file's illuminant and the specimens.
#include "collection/WinCollection.h"

#include "collection/CollectionModel.h"
#include "common/Platform.h"
#include "formats/CollectionImport.h"
#include "formats/Vantorel3Text.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <QWidget>

// Turns measurement files or text already read into rows of this window. Each entry point has a
// core importer parse the input under the window's ReadingConditions(), then passes the outcome to
// TakeImport, which gives it to the session, shows messages and reports whether the list grew.
// ImportText and ImportCGATS17_ASCII close the window when it did not; ImportReadText and
// ImportVantorel3 return the result and leave that choice to their caller.
bool WinCollection::TakeImport(CollectionRead& read, const std::string& message)
{
    // Must be taken before the session gets the specimens: growth of the list is the only test of
    // success, so 0 rows becoming 24 succeeds even if a message was shown.
    const int64_t before = RowCount();
    session_.TakeImport(read);
    if (!message.empty())
        platform().MsgBox(message);
    if (RowCount() == before) {
        // Specimens were read but no row appeared, so the storage message is shown; an import that
        // read none shows just its own message, if it has one.
        if (!read.Specimens.empty())
            platform().MsgBox(SpecimenMemory::kStorageMessage);
        return false;
    }
    ShowFirstRow();
    EnableSaveAs = true;
    SetListModified();
    update();
    return true;
}

void WinCollection::ImportText(void (*import)(std::string_view, const CollectionConditions&, TextImportResult&))
{
    CollectionImport read = ImportCollectionFileWith(session_.File().string(), import, ReadingConditions());
    if (!TakeImport(read, read.Message))
        close();
}

bool WinCollection::ImportReadText(std::string_view text, ImportKind kind)
{
    CollectionImport read = ImportCollectionText(text, kind, ReadingConditions());
    return TakeImport(read, read.Message);
}

void WinCollection::ImportCGATS17_ASCII()
{
    CollectionImport read = ImportCollectionFileAs(session_.File().string(), ImportKind::CGATS17, ReadingConditions());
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

bool WinCollection::ImportVantorel3(const QString& path)
{
    Vantorel3::ImportResult result = Vantorel3::ImportVantorel3File(path.toStdString(), ReadingConditions());
    CollectionRead read;
    read.Specimens = std::move(result.Specimens);
    // Tests read.Specimens, so it has to follow the move above; a file that yields no specimens
    // leaves the description unclaimed.
    read.DescriptionRead = !read.Specimens.empty();
    read.Description = std::move(result.Description);
    return TakeImport(read, result.Message);
}
