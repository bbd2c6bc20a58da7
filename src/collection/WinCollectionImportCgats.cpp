// Importing a CGATS.17 ASCII file into a new collection window: the core
// reads the text; the window stores the specimens, their rows and the note.
#include "collection/WinCollection.h"

#include "app/CustomListBox.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionLabels.h"
#include "colour/ColorTables.h"
#include "common/Platform.h"
#include "formats/Cgats17Import.h"

#include <QFile>
#include <QLabel>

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
                      ReadConditions(), result);
    if (result.DescriptionRead)
        Description = result.Description;
    const bool stored = AppendSpecimens(result.Specimens);
    if (!result.Message.empty())
        platform().MsgBox(result.Message);
    if (!stored || gnspec <= 0) {
        if (stored && result.Message.empty())
            platform().MsgBox(kCgatsNoSpecimens);
        close();
        return;
    }

    EnableSaveAs = true;
    SetListModified();
    ColorModule::gcurspec = 0;
    LstId->selectRow(0);
    TxtTotalSpecimens->setText(QString::fromStdString(SpecimenCountText(gnspec)));
    SelectSpecimen();
    LstId->setFocus();
    ListRefresh();
    update();
}
