// Reading a collection document into a new collection window.
#include "collection/WinCollection.h"

#include "app/App.h"
#include "app/CustomListBox.h"
#include "app/WinProgress.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionLabels.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "specimen/ColorSwatch.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>

bool WinCollection::OpenCollection()
{
    AddToRecentList(wcollectionfile);

    const CollectionConditions conditions = ReadingConditions();

    WinProgress* progress = WinProgress::Instance();
    progress->TxtMessage->setText(QStringLiteral("Opening collection: ") + QFileInfo(wcollectionfile).fileName());
    progress->ProgressBar1->setMaximum(0);
    progress->ProgressBar1->setValue(0);
    progress->show();
    progress->repaint();
    platform().WaitTicks(0);

    CollectionReadOptions options;
    options.Conditions = &conditions;
    options.Progress = [progress](int64_t index, int64_t count) {
        if (index == 0)
            progress->ProgressBar1->setMaximum(static_cast<int>(std::min<int64_t>(count - 1, INT_MAX)));
        progress->ProgressBar1->setValue(static_cast<int>(std::min<int64_t>(index, INT_MAX)));
        progress->ProgressBar1->repaint();
    };

    // The document is read before the window takes any of it. A damaged one
    // gives the records completed before the damage, never one half-read.
    CollectionDocument doc;
    std::string error;
    const bool read = ReadCollectionDocumentFile(wcollectionfile.toStdString(), doc, error, options);
    progress->TxtMessage->clear();
    progress->hide();
    if (!read) {
        const auto kept = static_cast<int64_t>(doc.Specimens.size());
        platform().MsgBox(error == kCollectionReadError ? DamagedDocumentMessage(kept) : error);
        if (error == SpecimenMemory::kStorageMessage)
            platform().MsgBox(SpecimenMemory::kNotEnoughMessage);
        // What was kept has no file, so the damaged one is never saved over.
        wcollectionfile.clear();
        if (kept == 0)
            return false;
    }

    Description = doc.Settings.Description;
    if (!ShowReadSpecimens(doc.Specimens)) {
        platform().MsgBox(SpecimenMemory::kNotEnoughMessage);
        return false;
    }
    if (gnspec >= 1) {
        EnableSave = true;
        EnableSaveAs = true;
    }
    // The specimens kept from a damaged document are saved nowhere yet.
    if (!read)
        SetListModified();
    return true;
}

CollectionConditions WinCollection::ReadingConditions() const
{
    CollectionConditions conditions = Conditions;
    conditions.DrawWithSpecColor = app() && app()->CollSpecDrawWithSpecimenColor;
    // Worked out once for every specimen the reading computes.
    PrepareWeights(conditions);
    return conditions;
}

bool WinCollection::ShowReadSpecimens(const std::vector<std::shared_ptr<Specimen>>& specimens)
{
    const auto count = static_cast<int64_t>(specimens.size());
    const auto base = static_cast<int64_t>(spec.size());
    if (!ResizeStorage(count))
        return false;
    for (int64_t i = 0; i < count; ++i) {
        const std::shared_ptr<Specimen>& s = specimens[static_cast<std::size_t>(i)];
        spec[static_cast<std::size_t>(base + i)] = s;
        const int row = ListModel()->AddRow(QString::fromStdString(s->Id1), base + i);
        ListModel()->SetSwatch(row, SpecModule::ColorBoxColor(*s, AppMonitor()));
    }
    gnspec = ListModel()->rowCount();
    TxtTotalSpecimens->setText(QString::fromStdString(SpecimenCountText(gnspec)));

    if (gnspec >= 1) {
        LstId->selectRow(0);
        SelectSpecimen();
        LstId->setFocus();
        ListRefresh();
    }
    return true;
}
