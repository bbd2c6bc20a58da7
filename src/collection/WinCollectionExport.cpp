// The window side of the text exchange exports: gathering the rows and
// settings, asking for the file, reporting what went wrong.
#include "collection/WinCollection.h"

#include "app/FileTypes.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "formats/TextExport.h"
#include "formats/Vantorel5Export.h"
#include "specimen/Specimen.h"

#include <QPlainTextEdit>
#include <QString>

#include <exception>

std::vector<int64_t> WinCollection::ExportRows(bool all) const
{
    std::vector<int64_t> rows;
    if (all) {
        for (int r = 0; r < listModel_->rowCount(); ++r)
            rows.push_back(RowSpecIndex(r));
    } else {
        for (int r : SelectedRows())
            rows.push_back(RowSpecIndex(r));
    }
    return rows;
}

TextExportConditions WinCollection::ExportConditions() const
{
    TextExportConditions c;
    c.Description = FldDescription->toPlainText().toStdString();
    c.observerindex = Conditions().observerindex;
    c.illuminantindex = Conditions().illuminantindex;
    c.CustomIlluminantName = Conditions().CustomIlluminant ? Conditions().CustomIlluminant->Id1 : std::string();
    c.RGBspace = Conditions().RGBspace;
    c.DrawWithOriginalData = DrawWithOriginalData;
    c.LightUnits = Conditions().LightUnits;
    c.RelCalculate = Conditions().RelCalculate;
    return c;
}

void WinCollection::ExportVantorel5(const TextExportOptions& options)
{
    if (RowCount() <= 0)
        return;
    // The whole text is made before the file is asked for, so a refusal
    // comes before the dialog and a write never starts on a partial text.
    std::string text, message;
    try {
        if (!Vantorel5::ExportText(Collection().spec, ExportRows(options.RdoAll), ExportConditions(), options, text, message)) {
            platform().MsgBox(message);
            return;
        }
    } catch (const std::exception& e) {
        platform().MsgBox(std::string(kUnableToOpenExportFile) + "\n" + e.what());
        return;
    }
    const std::string chosen =
        platform().SaveFileDialog(std::string(), WindowName(this).toStdString() + ".txt",
                                  FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    wexportfile = QString::fromStdString(chosen);
    if (chosen.empty())
        return;
    if (!SaveExportText(chosen, text, message))
        platform().MsgBox(message);
}
