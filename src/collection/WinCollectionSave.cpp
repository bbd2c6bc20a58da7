// File Save and Save As of the collection window, the document writers'
// window side, and the list of recently opened collections.
#include "collection/WinCollection.h"

#include "app/App.h"
#include "app/DocumentName.h"
#include "app/FileTypes.h"
#include "collection/CollectionDocument.h"
#include "collection/SpecimenListModel.h"
#include "collection/ViewConditions.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"

#include <QFileInfo>

#include <stdexcept>

namespace {

constexpr std::size_t kRecentCollectionsMax = 20;

std::vector<FileType> SaveTypes()
{
    std::vector<FileType> types = FileTypeRegistry::DialogTypes("Vantorel;Vantorel 3;Vantorel 2");
    if (types.empty())
        types = {{"Vantorel", {".vantorel"}}, {"Vantorel 3", {".vt3"}}, {"Vantorel 2", {".vtc"}}};
    return types;
}

// The document version an extension selects, 0 for none. The last full stop
// of the name decides.
int VersionForFileName(const std::string& name)
{
    const std::size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return 0;
    const std::string ext = name.substr(dot);
    if (SameText(ext, ".vantorel"))
        return kCollectionVersionCurrent;
    if (SameText(ext, ".vt3"))
        return kCollectionVersion3;
    if (SameText(ext, ".vtc"))
        return kCollectionVersion2;
    return 0;
}

} // namespace

QString WinCollection::RemoveFileExtensionFromString(const QString& name)
{
    return QString::fromStdString(RemoveDocumentExtensions(name.toStdString()));
}

void WinCollection::AddToRecentList(const QString& file)
{
    App* a = app();
    if (!a)
        return;
    auto& recents = a->RecentCollections;
    recents.insert(recents.begin(), std::filesystem::path(file.toStdString()));
    if (recents.size() > kRecentCollectionsMax)
        recents.resize(kRecentCollectionsMax);
}

bool WinCollection::SaveDocumentVersion(int version)
{
    if (wcollectionfile.isEmpty())
        return false;
    // Records go out in the order the list shows them.
    std::vector<std::shared_ptr<Specimen>> ordered;
    const int rows = listModel_->rowCount();
    ordered.reserve(static_cast<std::size_t>(rows));
    for (int r = 0; r < rows; ++r) {
        const int64_t k = RowSpecIndex(r);
        ordered.push_back(k >= 0 && k < static_cast<int64_t>(spec.size()) ? spec[static_cast<std::size_t>(k)]
                                                                          : nullptr);
    }
    CollectionSettings settings;
    settings.Description = Description;
    std::string error;
    std::vector<std::string> losses;
    std::vector<uint8_t> bytes;
    if (!WriteCollectionDocument(version, ordered, settings, bytes, error, &losses))
        throw std::runtime_error(error);
    // Said before the file is written, so nothing is lost unannounced.
    if (!losses.empty()) {
        std::string text = "A version-" + std::to_string(version)
                           + " document cannot keep everything. Saving loses:";
        for (const std::string& line : losses)
            text += "\n- " + line;
        platform().MsgBox(text);
    }
    if (!SaveCollectionBytes(wcollectionfile.toStdString(), bytes, error))
        throw std::runtime_error(error);

    setWindowTitle(RemoveFileExtensionFromString(QFileInfo(wcollectionfile).fileName()));
    ResetListModified();
    return true;
}

bool WinCollection::SaveCollectionV5() { return SaveDocumentVersion(kCollectionVersionCurrent); }
bool WinCollection::SaveCollectionV3() { return SaveDocumentVersion(kCollectionVersion3); }
bool WinCollection::SaveCollectionV2() { return SaveDocumentVersion(kCollectionVersion2); }

bool WinCollection::_FileSave_Action()
{
    // A collection without a file (new or imported) is saved under a name first.
    if (wcollectionfile.isEmpty())
        return _FileSaveAs_Action();
    try {
        SaveCollectionV5();
    } catch (const std::exception& e) {
        platform().MsgBox(e.what());
    }
    return true;
}

bool WinCollection::_FileSaveAs_Action()
{
    const std::string chosen = platform().SaveFileDialog(std::string(), "Untitled.vantorel", SaveTypes());
    if (chosen.empty())
        return true;

    const int version = VersionForFileName(QFileInfo(QString::fromStdString(chosen)).fileName().toStdString());
    if (version == 0) {
        platform().MsgBox("** Error ** The collection was not saved: the file name must end in .vantorel, .vt3 "
                          "or .vtc.");
        return true;
    }

    wcollectionfile = QString::fromStdString(chosen);
    bool saved = false;
    try {
        if (version == kCollectionVersionCurrent)
            saved = SaveCollectionV5();
        else if (version == kCollectionVersion3)
            saved = SaveCollectionV3();
        else
            saved = SaveCollectionV2();
    } catch (const std::exception& e) {
        platform().MsgBox(e.what());
    }
    if (saved) {
        EnableSave = true;
        EnableSaveAs = true;
        ResetListModified();
    }
    return true;
}
