// The collection window's text exports: the window chooses the rows and asks
// for the file; the core makes the text as the file is written, and the file
// is written whole or not at all.
#include "collection/WinCollection.h"

#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "formats/CollectionExport.h"
#include "formats/TextExport.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"

#include <QDate>
#include <QPlainTextEdit>

#include <algorithm>

// The export methods here fill a CollectionExportRequest through ExportRequest, add the options of
// their own format where there are some, and hand it to RunExport. RunExport gets a plan from
// PlanCollectionExport, and only an accepted plan reaches SaveExport, which asks for the path and
// writes the file. ExportRows yields specimen indexes through RowSpecIndex, whereas ExportRequest
// stores plain list row numbers, so the two lists are not interchangeable. The chosen path is kept
// in wexportfile, which a cancelled dialog leaves empty.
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
    // Without a custom illuminant the pointer is null and the name stays empty, so the test must
    // come before Id1 is read.
    c.CustomIlluminantName = Conditions().CustomIlluminant ? Conditions().CustomIlluminant->Id1.str() : std::string();
    c.RGBspace = Conditions().RGBspace;
    c.DrawWithOriginalData = DrawWithOriginalData;
    c.LightUnits = Conditions().LightUnits;
    c.RelCalculate = Conditions().RelCalculate;
    return c;
}

// With all false and nothing selected, Rows stays empty and the request still goes on; whether
// that is refused is left to the plan's Ok and Message.
CollectionExportRequest WinCollection::ExportRequest(ExportKind kind, bool all) const
{
    CollectionExportRequest r;
    r.Kind = kind;
    if (all) {
        for (int64_t row = 0; row < RowCount(); ++row)
            r.Rows.push_back(row);
    } else {
        for (int row : SelectedRows())
            r.Rows.push_back(row);
    }
    r.Conditions = ExportConditions();
    r.Today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    r.TodayShort = QDate::currentDate().toString(QStringLiteral("M/d/yyyy")).toStdString();
    return r;
}

void WinCollection::RunExport(const CollectionExportRequest& request)
{
    const CollectionExport out = PlanCollectionExport(session_, request);
    if (!out.Ok) {
        // A plan can be refused without a message, and then the export ends silently.
        if (!out.Message.empty())
            platform().MsgBox(out.Message);
        return;
    }
    // AfterWrite belongs to a finished file, so a cancelled dialog or a failed write, both false
    // from SaveExport, must suppress it.
    if (SaveExport(out) && !out.AfterWrite.empty())
        platform().MsgBox(out.AfterWrite);
}

bool WinCollection::SaveExport(const CollectionExport& out)
{
    const std::string& extension = out.Extension;
    // The text type's filter stays as it is; an export of an extension it
    // does not list (".tsv") keeps that extension all the same.
    std::vector<FileType> types = FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name);
    // Changes this call's own copy of the types. An extension that a type already lists adds
    // nothing to it; a missing one goes into AlsoKept, not into Extensions.
    for (FileType& type : types)
        if (std::find(type.Extensions.begin(), type.Extensions.end(), extension) == type.Extensions.end())
            type.AlsoKept.push_back(extension);
    const std::string path =
        platform().SaveFileDialog(std::string(), WindowName(this).toStdString() + extension, types);
    wexportfile = QString::fromStdString(path);
    if (path.empty())
        return false;
    std::string message;
    if (!SaveCollectionExport(path, out, message)) {
        platform().MsgBox(message);
        return false;
    }
    // Reached only after a successful write, so a cancelled or failed export is not reported as a
    // used file.
    platform().FileUsed(path);
    return true;
}

void WinCollection::ExportCGATS17_ASCII(bool allSpecimens, bool asDecimal, bool withSpectrum, bool withXYZ,
                                        bool withxyY, bool withLab, bool withLCHab, bool withLabCh)
{
    CollectionExportRequest r = ExportRequest(ExportKind::CGATS17, allSpecimens);
    // Filled by position from seven bools in a row, so a swapped pair would still compile and set
    // the wrong options.
    r.Cgats = {asDecimal, withSpectrum, withXYZ, withxyY, withLab, withLCHab, withLabCh};
    RunExport(r);
}

void WinCollection::ExportXRiteCGATS(bool allSpecimens, bool relative, const std::string& chartOrSpot,
                                     int64_t patchCount, int64_t columnCount)
{
    CollectionExportRequest r = ExportRequest(ExportKind::XRiteCGATS, allSpecimens);
    r.XRite = {relative, chartOrSpot, patchCount, columnCount};
    RunExport(r);
}

void WinCollection::ExportDataOnly(bool allSpecimens) { RunExport(ExportRequest(ExportKind::DataOnly, allSpecimens)); }

void WinCollection::ExportSpreadsheetH(bool allSpecimens, const std::string& separator)
{
    CollectionExportRequest r = ExportRequest(ExportKind::SpreadsheetH, allSpecimens);
    r.Separator = separator;
    RunExport(r);
}

void WinCollection::ExportMeasureTool(bool all, bool relative)
{
    CollectionExportRequest r = ExportRequest(ExportKind::MeasureTool, all);
    r.Relative = relative;
    RunExport(r);
}

// Offers no choice of rows: false makes ExportRequest take the selected ones.
void WinCollection::ExportInCamera() { RunExport(ExportRequest(ExportKind::InCamera, false)); }

void WinCollection::ExportVantorel5(const TextExportOptions& options)
{
    CollectionExportRequest r = ExportRequest(ExportKind::Vantorel5, options.RdoAll);
    r.Text = options;
    RunExport(r);
}

void WinCollection::ExportVantorel3(const TextExportOptions& options)
{
    CollectionExportRequest r = ExportRequest(ExportKind::Vantorel3, options.RdoAll);
    r.Text = options;
    RunExport(r);
}
