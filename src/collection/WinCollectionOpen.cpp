// Reading a collection document into a new collection window.
#include "collection/WinCollection.h"

#include "settings/AppCollectionDefaults.h"
#include "settings/AppWorkingSpace.h"
#include "collection/CollectionDocument.h"
#include "collection/CollectionLabels.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "specimen/ColorSwatch.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"
#include "ui/WinProgress.h"

#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>

#include <algorithm>
#include <climits>
#include <optional>
#include <stdexcept>

bool WinCollection::OpenCollection(const QString& path, std::unique_ptr<BegunCollectionRead> begun)
{
    // Its caller's fault: the read would fill this window with another document.
    if (begun && begun->Path() != path.toStdString())
        throw std::invalid_argument("a collection window was handed the read of another file");
    AddToRecentList(path);

    // A begun read computes under the conditions a new window reads under.
    std::optional<CollectionConditions> own;
    if (!begun)
        own.emplace(ReadingConditions());
    const CollectionConditions& conditions = begun ? begun->Conditions() : *own;

    ShowOpeningProgress(path);
    WinProgress* progress = WinProgress::Instance();
    progress->DrawNow(progress);
    platform().WaitTicks(0);

    CollectionReadOptions options;
    options.Conditions = &conditions;
    options.Progress = [progress](int64_t done, int64_t count) {
        const int steps = static_cast<int>(std::min<int64_t>(count, INT_MAX));
        if (progress->ProgressBar1->maximum() != steps)
            progress->ProgressBar1->setMaximum(steps);
        progress->SetValueDrawn(static_cast<int>(std::min<int64_t>(done, INT_MAX)));
    };

    // The document is read before the window takes any of it. A damaged one
    // gives the records completed before the damage, never one half-read, and
    // no file, so the damaged one is never saved over.
    std::string error;
    const bool read =
        begun ? session_.Open(*begun, error, options.Progress) : session_.Open(path.toStdString(), error, options);
    progress->TxtMessage->clear();
    progress->hide();
    // A window made for the document is shown once it holds it, a damaged
    // one's kept records before the message about them.
    if (!shownOnce_ && (read || RowCount() > 0))
        show();
    const std::string file = path.toStdString();
    const bool damaged = !read && error == kCollectionReadError;
    if (!read) {
        // One that keeps nothing does not open: a request of many such says so once.
        const auto say = RowCount() == 0 ? MsgBoxAboutUnopenedFile : MsgBoxAboutFile;
        say(damaged ? DamagedDocumentMessage(RowCount()) : error, file);
        if (error == SpecimenMemory::kStorageMessage)
            say(SpecimenMemory::kNotEnoughMessage, file);
    }
    // What was read as 0 is said once, after what the damage has to say; the
    // window keeps no file then, which the damage's message already told.
    if (!session_.ReadNotice().empty() && RowCount() > 0)
        MsgBoxAboutFile(damaged ? session_.ReadNotice()
                                : session_.ReadNotice() + "\n\n" + KeptWithoutFileSentence(RowCount(), "read"),
                        file);
    if (!read) {
        if (RowCount() == 0)
            return false;
        // The specimens kept from a damaged document are saved nowhere yet.
        SetListModified();
    }
    ShowRowCount();
    ShowFirstRow();
    if (RowCount() >= 1) {
        EnableSave = true;
        EnableSaveAs = true;
    }
    return true;
}

void WinCollection::ShowOpeningProgress(const QString& path)
{
    WinProgress* progress = WinProgress::Instance();
    progress->TxtMessage->setText(QStringLiteral("Opening collection: ") + QFileInfo(path).fileName());
    // An empty bar until the count is known: Qt draws a range of 0..0 as busy.
    // A bar left full draws itself at once when the range shrinks under its
    // value; kept from that, it is first drawn empty.
    progress->ProgressBar1->setUpdatesEnabled(false);
    progress->ProgressBar1->setRange(0, 1);
    progress->ProgressBar1->setValue(0);
    progress->ProgressBar1->setUpdatesEnabled(true);
    progress->show();
}

CollectionConditions WinCollection::ReadingConditions() const { return ReadingConditions(Conditions()); }

CollectionConditions WinCollection::ReadingConditions(const CollectionConditions& conditions)
{
    CollectionConditions reading = CollectionSession::ReadingConditions(conditions);
    reading.DrawWithSpecColor = appCollectionDefaults() && appCollectionDefaults()->CollSpecDrawWithSpecimenColor;
    return reading;
}

CollectionConditions WinCollection::NewWindowConditions()
{
    return NewCollectionConditions(AppCollectionDefaults(), AppWorkingSpace());
}

CollectionConditions WinCollection::OpeningConditions() { return ReadingConditions(NewWindowConditions()); }

std::unique_ptr<BegunCollectionRead> WinCollection::BeginOpening(const QString& path)
{
    return BegunCollectionRead::Begin(path.toStdString(), OpeningConditions());
}

void WinCollection::ShowFirstRow()
{
    if (RowCount() < 1)
        return;
    const uint64_t shown = specimenShows_;
    LstId->selectRow(0);
    // The selection's change has shown the row, unless the row was selected already.
    if (specimenShows_ == shown)
        SelectSpecimen();
    LstId->setFocus();
    ListRefresh();
}
