// The collection window's text exports: the window chooses the rows and asks
// for the file; the core builds the text, which is written whole or not at all.
#include "collection/WinCollection.h"

#include "app/FileTypes.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "formats/ChartFileExports.h"
#include "formats/Cgats17Export.h"
#include "formats/SpectrumTextExport.h"
#include "formats/TextExport.h"
#include "formats/XRiteCgatsExport.h"
#include "specimen/Specimen.h"

#include <QDate>

namespace {

ExportHeaderInfo HeaderInfo(const WinCollection& w)
{
    ExportHeaderInfo info;
    info.Description = w.Description();
    info.observerindex = w.Conditions().observerindex;
    info.illuminantindex = w.Conditions().illuminantindex;
    info.Today = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toStdString();
    return info;
}

} // namespace

bool WinCollection::ExportChoice(bool allSpecimens, std::vector<const Specimen*>& chosen)
{
    chosen.clear();
    std::vector<bool> selected(static_cast<std::size_t>(ListModel()->rowCount()), allSpecimens);
    if (!allSpecimens)
        for (int row : SelectedRows())
            selected[static_cast<std::size_t>(row)] = true;
    for (std::size_t row = 0; row < selected.size(); ++row) {
        if (!selected[row])
            continue;
        const Specimen* s = RowSpecimen(static_cast<int>(row));
        if (!s) {
            platform().MsgBox(kUnableToOpenExportFile);
            return false;
        }
        chosen.push_back(s);
    }
    return true;
}

bool WinCollection::SaveExport(const std::string& extension, const std::string& text)
{
    const std::string path = platform().SaveFileDialog(
        std::string(), WindowName(this).toStdString() + extension,
        FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    wexportfile = QString::fromStdString(path);
    if (path.empty())
        return false;
    std::string message;
    if (!SaveExportText(path, text, message)) {
        platform().MsgBox(message);
        return false;
    }
    return true;
}

void WinCollection::ExportCGATS17_ASCII(bool allSpecimens, bool asDecimal, bool withSpectrum, bool withXYZ,
                                        bool withxyY, bool withLab, bool withLCHab, bool withLabCh)
{
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(allSpecimens, chosen))
        return;
    const Cgats17ExportOptions options{asDecimal, withSpectrum, withXYZ, withxyY, withLab, withLCHab, withLabCh};
    std::string text, message;
    if (!BuildCGATS17Text(chosen, options, HeaderInfo(*this), text, message)) {
        platform().MsgBox(message);
        return;
    }
    SaveExport(".txt", text);
}

void WinCollection::ExportXRiteCGATS(bool allSpecimens, bool relative, const std::string& chartOrSpot,
                                     int64_t patchCount, int64_t columnCount)
{
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(allSpecimens, chosen))
        return;
    const XRiteExportOptions options{relative, chartOrSpot, patchCount, columnCount};
    // A new window's reference slot holds an empty specimen: no reference yet.
    const Specimen* reference = Conditions().RelSpec && Conditions().RelSpec->NumData > 0 ? Conditions().RelSpec.get() : nullptr;
    std::string text, message;
    if (!BuildXRiteCGATSText(chosen, options, HeaderInfo(*this), reference, text, message)) {
        if (!message.empty())
            platform().MsgBox(message);
        return;
    }
    SaveExport(".txt", text);
}

void WinCollection::ExportDataOnly(bool allSpecimens)
{
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(allSpecimens, chosen))
        return;
    std::string text, message;
    if (!BuildDataOnlyText(chosen, RowCount(), text, message)) {
        platform().MsgBox(message);
        return;
    }
    SaveExport(".txt", text);
}

void WinCollection::ExportSpreadsheetH(bool allSpecimens, const std::string& separator)
{
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(allSpecimens, chosen))
        return;
    std::string text, message;
    if (!BuildSpreadsheetHText(chosen, separator, text, message)) {
        platform().MsgBox(message);
        return;
    }
    // A specimen sampled otherwise ends the file before it, as it says.
    if (SaveExport(separator == "," ? ".csv" : ".tsv", text) && !message.empty())
        platform().MsgBox(message);
}

void WinCollection::ExportMeasureTool(bool all, bool relative)
{
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(all, chosen))
        return;
    const Specimen* reference = Conditions().RelSpec && Conditions().RelSpec->NumData > 0 ? Conditions().RelSpec.get() : nullptr;
    const std::string created = QDate::currentDate().toString(QStringLiteral("M/d/yyyy")).toStdString();
    std::string text, message;
    if (!BuildMeasureToolText(chosen, relative, reference, created, text, message)) {
        if (!message.empty())
            platform().MsgBox(message);
        return;
    }
    SaveExport(".txt", text);
}

void WinCollection::ExportInCamera()
{
    if (RowCount() <= 0)
        return;
    std::vector<const Specimen*> chosen;
    if (!ExportChoice(false, chosen))
        return;
    for (const Specimen* s : chosen) {
        if (s->Type == 0) {
            SaveExport(".txt", BuildInCameraText(*s));
            return;
        }
    }
    platform().MsgBox(kInCameraNoSelectedLight);
}
