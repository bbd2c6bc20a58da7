// The collection window's side of the version-3 text exchange file: it asks
// for the file and hands its specimens and settings to the core.
#include "collection/WinCollection.h"

#include "app/CustomListBox.h"
#include "app/FileTypes.h"
#include "collection/CollectionDocument.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "formats/Vantorel3Text.h"
#include "specimen/Specimen.h"

#include <QPlainTextEdit>

#include <stdexcept>

// Each check leaves early, before a file is written: no rows, nothing chosen, no row of an
// exportable type, or a cancelled dialog.
void WinCollection::ExportVantorel3(const TextExportOptions& options)
{
    if (RowCount() <= 0)
        return;

    const std::vector<int64_t> chosen = ExportRows(options.RdoAll);
    if (chosen.empty()) {
        platform().MsgBox(kNothingSelected);
        return;
    }

    std::vector<int64_t> rows;
    // An exception from ExportableRows ends the export here, with its text shown, before the user
    // is asked for a file name.
    try {
        rows = Vantorel3::ExportableRows(Collection().spec, chosen);
    } catch (const std::exception& e) {
        platform().MsgBox(std::string(kUnableToOpenExportFile) + "\n" + e.what());
        return;
    }
    if (rows.empty()) {
        platform().MsgBox(kNoExportableType);
        return;
    }

    const std::string file = platform().SaveFileDialog(
        std::string(), WindowName(this).toStdString() + ".txt",
        FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    // Stored before the empty check, so a cancelled dialog also leaves wexportfile empty.
    wexportfile = QString::fromStdString(file);
    if (file.empty())
        return;

    std::string message;
    // SaveExportText gives its reason through message, which is shown only when it returns false.
    if (!SaveExportText(file, Vantorel3::ExportText(Collection().spec, rows, ExportConditions(), options), message))
        platform().MsgBox(message);
}

bool WinCollection::ImportVantorel3(const QString& path)
{
    Vantorel3::ImportResult result = Vantorel3::ImportVantorel3File(path.toStdString(), ReadingConditions());
    CollectionRead read;
    read.Specimens = std::move(result.Specimens);
    // Asks read.Specimens, which now owns the vector; result.Specimens has been moved from. The
    // description counts as read only when at least one specimen came with it.
    read.DescriptionRead = !read.Specimens.empty();
    read.Description = std::move(result.Description);
    return TakeImport(read, result.Message);
}
