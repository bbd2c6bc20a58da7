// Importing a CGATS.17 ASCII file into a new collection window: the core
// reads the text; the window stores the specimens, their rows and the note.
#include "collection/WinCollection.h"

#include "collection/CollectionDocument.h"
#include "common/Platform.h"
#include "formats/Cgats17Import.h"

#include <QFile>

void WinCollection::ImportCGATS17_ASCII()
{
    QFile file(wcollectionfile);
    const QString name = wcollectionfile;
    // The collection is new: saving it must never write over the source.
    wcollectionfile.clear();
    if (!file.open(QIODevice::ReadOnly)) {
        platform().MsgBox("** Error ** Unable to read the file " + name.toStdString() + ".");
        close();
        return;
    }
    const QByteArray bytes = file.readAll();
    file.close();

    Cgats17ImportResult result;
    ImportCGATS17Text(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())),
                      ReadingConditions(), result);
    if (result.DescriptionRead)
        Description = result.Description;
    if (!result.Message.empty())
        platform().MsgBox(result.Message);
    else if (result.Specimens.empty())
        platform().MsgBox(kCgatsNoSpecimens);
    if (result.Specimens.empty() || !ShowReadSpecimens(result.Specimens) || gnspec <= 0) {
        close();
        return;
    }
    EnableSaveAs = true;
    SetListModified();
    update();
}
