// File Save and Save As of the collection window, the document writers'
// window side, and the list of recently opened collections.
#include "collection/WinCollection.h"

#include "settings/AppSharedState.h"
#include "collection/CollectionDocument.h"
#include "collection/FileFormats.h"
#include "collection/SpecimenListModel.h"
#include "collection/ViewConditions.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"
#include "ui/FileTypes.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

// Writes the window's collection to its file, or to a newly chosen one, in one of three document
// versions. Save and Save As both end in SaveDocumentVersion, which needs the session to have a
// file already and throws when writing fails; the two actions catch that and show it. The list of
// recent collections is kept here too, newest first.
constexpr std::size_t kRecentCollectionsMax = 20;

// The dialog types of the documents Save As writes, in table order with the
// current generation first, as the filter "Vantorel;Vantorel 3;Vantorel 2" names them.
std::vector<FileType> SaveTypes()
{
    std::vector<FileType> types;
    const FileFormat& current = CurrentDocumentFormat();
    types.push_back({current.Name, {FirstExtension(current)}});
    // The current format is left out by address, which relies on CurrentDocumentFormat returning
    // an element of this same table.
    for (const FileFormat& f : FileFormats())
        if (f.Kind == FileFormatKind::Document && f.SaveAs && f.Write && &f != &current)
            types.push_back({f.Name, {FirstExtension(f)}});
    return types;
}

} // namespace

QString WinCollection::RemoveFileExtensionFromString(const QString& name)
{
    return QString::fromStdString(RemoveDocumentExtensions(name.toStdString()));
}

void WinCollection::AddToRecentList(const QString& file)
{
    std::vector<std::filesystem::path>* list = appRecentCollections();
    if (!list)
        return;
    auto& recents = *list;
    // With 20 entries present, a new one goes to the front and the resize drops the oldest.
    recents.insert(recents.begin(), std::filesystem::path(file.toStdString()));
    if (recents.size() > kRecentCollectionsMax)
        recents.resize(kRecentCollectionsMax);
}

// False means the session has no file and nothing was tried; a failed write throws instead, so
// callers must handle both.
bool WinCollection::SaveDocumentVersion(int version)
{
    if (session_.File().empty())
        return false;
    std::string error;
    const auto sayLosses = [version](const std::vector<std::string>& losses) {
        platform().MsgBox(DocumentLossesText(version, losses));
    };
    if (!session_.Save(version, error, sayLosses))
        throw std::runtime_error(error);
    SetMarkedTitle(this, RemoveFileExtensionFromString(QFileInfo(CollectionFile()).fileName()));
    return true;
}

bool WinCollection::SaveCollectionV5() { return SaveDocumentVersion(CurrentDocumentFormat().Version); }
bool WinCollection::SaveCollectionV3() { return SaveDocumentVersion(kCollectionVersion3); }
bool WinCollection::SaveCollectionV2() { return SaveDocumentVersion(kCollectionVersion2); }

// True does not tell that the file was written: a failure is shown in a message and still returns
// true.
bool WinCollection::_FileSave_Action()
{
    // A collection without a file (new or imported) is saved under a name first.
    if (session_.File().empty())
        return _FileSaveAs_Action();
    try {
        SaveCollectionV5();
    } catch (const std::exception& e) {
        platform().MsgBox(SaveFailureText(e));
    }
    return true;
}

bool WinCollection::_FileSaveAs_Action()
{
    const std::string chosen =
        platform().SaveFileDialog(std::string(), "Untitled" + FirstExtension(CurrentDocumentFormat()), SaveTypes());
    if (chosen.empty())
        return true;

    // The version follows from the ending of the chosen name, not from the type picked in the
    // dialog.
    const FileFormat* format = SaveAsFormatForFileName(QFileInfo(QString::fromStdString(chosen)).fileName().toStdString());
    if (!format) {
        const std::vector<FileType> types = SaveTypes();
        std::string endings;
        for (std::size_t i = 0; i < types.size(); ++i)
            endings += (i == 0 ? "" : i + 1 == types.size() ? " or " : ", ") + types[i].Extensions.front();
        platform().MsgBox("** Error ** The collection was not saved: the file name must end in " + endings + ".");
        return true;
    }

    // Must come before the save calls, which return false while the session has no file.
    session_.SetFile(chosen);
    bool saved = false;
    try {
        if (format->Version == kCollectionVersionCurrent)
            saved = SaveCollectionV5();
        else if (format->Version == kCollectionVersion3)
            saved = SaveCollectionV3();
        else
            saved = SaveCollectionV2();
    } catch (const std::exception& e) {
        platform().MsgBox(SaveFailureText(e));
    }
    // After an exception this is still false, so the collection stays marked as modified and the
    // path is not reported as used.
    if (saved) {
        EnableSave = true;
        EnableSaveAs = true;
        ResetListModified();
        platform().FileUsed(chosen);
    }
    return true;
}
