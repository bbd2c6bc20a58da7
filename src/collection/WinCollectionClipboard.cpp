// Copying the selected specimens of a collection window as specimen clipboard
// text, and pasting such text as new specimens or into the custom light and
// reference slots.
#include "collection/WinCollection.h"

#include "settings/AppMonitor.h"
#include "collection/ClipboardRecord.h"
#include "collection/CustomListBoxCollection.h"
#include "collection/SpecimenListModel.h"
#include "common/Platform.h"
#include "common/ScopedFlag.h"
#include "specimen/Specimen.h"

#include <QCheckBox>
#include <QTableWidget>

#include <stdexcept>

QString WinCollection::ProcessCopyString() { return QString::fromStdString(CopyText().value_or(std::string())); }

std::optional<std::string> WinCollection::CopyText() { return CollectionMemory::CopyText(session_, ExportRows(false)); }

void WinCollection::ProcessPasteString(std::string_view text)
{
    std::vector<std::shared_ptr<Specimen>> pasted;
    // The window keeps the pasted specimens themselves, each with its row.
    if (!CollectionMemory::ReadPasted(text, pasted))
        return;
    {
        ScopedFlag busy(UpdateInProgress);
        try {
            for (auto& s : pasted) {
                // A pasted record keeps the illuminant code it carries.
                const int64_t recorded = s->IlluminantIndex;
                AddSpecimen(s);
                s->IlluminantIndex = recorded;
            }
        } catch (const std::exception& e) {
            // The records added before the failing one stay.
            platform().MsgBox(std::string("** Error ** A pasted specimen could not be added. ") + e.what());
        }
    }
    EnableSaveAs = true;
    DeselectAll();
    const int last = ListModel()->rowCount() - 1;
    if (last >= 0)
        LstId->selectRow(last);
    LstId->viewport()->update();
}

void WinCollection::ProcessPasteStringCustIllumRef(std::string_view text)
{
    const MonitorProfile* a = appMonitorProfile();
    const std::shared_ptr<Specimen> s = a ? ClipboardRecord::SlotRecord(text, SelectedList, *a) : nullptr;
    if (s && SelectedList == 0)
        UseCustomIlluminant(s);
    else if (s)
        UseRelativeReference(s);
}
