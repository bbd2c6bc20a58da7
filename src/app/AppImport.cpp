// File > Import > File...: the file's first line chooses the importer, which
// reads the file into a new collection window.
#include "app/App.h"

#include "collection/CollectionWindows.h"
#include "collection/WinCollection.h"
#include "common/Platform.h"
#include "formats/CollectionImport.h"
#include "formats/ImportRecognition.h"
#include "formats/TextImports.h"
#include "ui/FileTypes.h"
#include "ui/WindowRegistry.h"

#include <QFileInfo>

namespace {

constexpr const char* kAlreadyOpen = "This spectral file is already open.";

} // namespace

bool App::_ImportFile_Action()
{
    const std::string chosen = platform().OpenFileDialog(
        std::string(), FileTypeRegistry::DialogTypes(FileTypesText::TextTypes().Name));
    if (!chosen.empty() && ImportFileInNewWindow(QString::fromStdString(chosen)))
        platform().FileUsed(chosen);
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

    // The file is read once: the window's import takes the text recognised here.
    std::string text, message;
    if (!ReadImportFile(path.toStdString(), text, message)) {
        platform().MsgBox(message);
        return nullptr;
    }
    const ImportKind kind = RecogniseImportFile(text);
    if (const std::string refusal = ImportRefusal(kind); !refusal.empty()) {
        platform().MsgBox(refusal);
        return nullptr;
    }

    const CollectionOpenedHeld held;
    WinCollection* w = NewCollectionWindow(title);
    const bool filled = FillNewWindow(w, [&] { return w->ImportReadText(text, kind); });
    text.clear();
    text.shrink_to_fit();
    if (!filled || !w->isVisible()) {
        // The importer has said why; an empty window is not left behind.
        CloseThisWindow(w);
        return nullptr;
    }
    return w;
}
