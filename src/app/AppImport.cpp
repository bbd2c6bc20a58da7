// File > Import > File...: the file's first line chooses the importer, which
// reads the file into a new collection window.
#include "app/App.h"

#include "app/FileTypes.h"
#include "app/WindowRegistry.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "formats/ImportRecognition.h"
#include "formats/TextImports.h"

#include <QFileInfo>
#include <QPointer>

namespace {

// The collection window's importer of each file kind. A kind without a row
// is recognised but has no importer yet.
struct WindowImporter {
    ImportKind Kind;
    void (*Import)(WinCollection&);
};

constexpr WindowImporter kWindowImporters[] = {
    {ImportKind::CGATS17, [](WinCollection& w) { w.ImportCGATS17_ASCII(); }},
    {ImportKind::XRiteCGATS17, [](WinCollection& w) { w.ImportXRiteCGATS17(); }},
    {ImportKind::ColorBurstCGATS17, [](WinCollection& w) { w.ImportColorBurstCGATS17(); }},
    {ImportKind::Vantorel3, [](WinCollection& w) { w.ImportVantorel3(w.wcollectionfile); }},
    {ImportKind::Vantorel5, [](WinCollection& w) { w.ImportVantorel5(); }},
    {ImportKind::MeasureTool, [](WinCollection& w) { w.ImportMeasureTool(); }},
    {ImportKind::SOCS, [](WinCollection& w) { w.ImportSOCS(); }},
    {ImportKind::MurakamiExcel, [](WinCollection& w) { w.ImportMurakamiExcel(); }},
    {ImportKind::ColorMunki, [](WinCollection& w) { w.ImportColorMunki(); }},
    {ImportKind::Spectro1, [](WinCollection& w) { w.ImportSpectro1(); }},
    {ImportKind::SekonicC7000, [](WinCollection& w) { w.ImportSekonicC7000(); }},
    {ImportKind::SpreadsheetH, [](WinCollection& w) { w.ImportSpreadsheetH(); }},
    {ImportKind::StellarNet, [](WinCollection& w) { w.ImportStellarNet(); }},
    {ImportKind::SolarLaserSDH, [](WinCollection& w) { w.ImportSolarLaserSDH(); }},
};

constexpr const char* kUnknownFormat = "Unknown import file format";
constexpr const char* kAlreadyOpen = "This spectral file is already open.";

} // namespace

bool App::_ImportFile_Action()
{
    const std::string chosen = platform().OpenFileDialog(
        std::string(), FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    if (!chosen.empty())
        ImportFileInNewWindow(QString::fromStdString(chosen));
    return true;
}

WinCollection* App::ImportFileInNewWindow(const QString& path)
{
    const QString title = QFileInfo(path).fileName();
    for (WinCollection* open : windowRegistry().windowsOf<WinCollection>()) {
        if (open->isVisible() && WindowName(open).compare(title, Qt::CaseInsensitive) == 0) {
            platform().MsgBox(kAlreadyOpen);
            return nullptr;
        }
    }

    std::string text, message;
    if (!ReadImportFile(path.toStdString(), text, message)) {
        platform().MsgBox(message);
        return nullptr;
    }
    const ImportKind kind = RecogniseImportFile(text);
    text.clear();
    text.shrink_to_fit();
    if (kind == ImportKind::Vantorel1or2) {
        platform().MsgBox("Version 1.0 and 2.0 text files cannot be imported.");
        return nullptr;
    }
    const WindowImporter* importer = nullptr;
    for (const WindowImporter& row : kWindowImporters)
        if (row.Kind == kind)
            importer = &row;
    if (!importer) {
        platform().MsgBox(kUnknownFormat);
        return nullptr;
    }

    QPointer<WinCollection> w = NewCollectionWindow(title);
    w->wcollectionfile = path;
    importer->Import(*w);
    if (!w)
        return nullptr;
    if (w->gnspec <= 0 || !w->isVisible()) {
        // The importer has said why; an empty window is not left behind.
        CloseThisWindow(w);
        return nullptr;
    }
    // Whatever the importer did, the collection has no file of its own.
    w->wcollectionfile.clear();
    return w;
}
