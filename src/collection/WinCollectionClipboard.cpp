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
#include "specimen/SpecimenMemory.h"

#include <QCheckBox>
#include <QTableWidget>

#include <stdexcept>

namespace {

// What each byte of a copied text takes on its way to the clipboard: the
// text as it is made (growing to twice its length), the toolkit's copy of
// it in UTF-16 and the one made for the program that pastes it.
constexpr uint64_t kCopyHeld = 6;

} // namespace

QString WinCollection::ProcessCopyString() { return QString::fromStdString(CopyText().value_or(std::string())); }

std::optional<std::string> WinCollection::CopyText()
{
    // The conditions the window shows the specimens under, whatever each holds.
    const CollectionConditions& c = Conditions();
    const ClipboardRecord::RecordConditions shown{c.observerindex, c.illuminantindex, c.LuminanceAmbient,
                                                  c.Ccoef,         c.ChromInductFactor, c.DegreeOfAdapt};
    std::string text;
    SpecimenMemory::Budget memory;
    for (int row : SelectedRows()) {
        const int64_t i = RowSpecIndex(row);
        if (i < 0 || i >= session_.SpecimenCount() || !session_.SpecimenAt(i))
            continue;
        const std::string record = ClipboardRecord::WriteRecord(*session_.SpecimenAt(i), &shown);
        if (!memory.TakeBytes(record.size() * kCopyHeld)) {
            std::string().swap(text);
            platform().MsgBox(SpecimenMemory::kCopyMemoryMessage);
            return std::nullopt;
        }
        text += record;
    }
    return text;
}

void WinCollection::ProcessPasteString(std::string_view text)
{
    std::vector<std::shared_ptr<Specimen>> pasted;
    std::string message;
    // The window keeps the pasted specimens themselves, each with its row.
    if (!ClipboardRecord::ReadRecords(text, pasted, message, {})) {
        platform().MsgBox(message);
        if (message == SpecimenMemory::kStorageMessage)
            platform().MsgBox(SpecimenMemory::kNotEnoughMessage);
        return;
    }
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
    if (!a)
        return;
    std::shared_ptr<Specimen> s;
    std::string message;
    if (!ClipboardRecord::ReadCustIllumRef(text, SelectedList, a->MonXYZtoRGB, a->MonInvGamma,
                                           a->MonCompand, s, message)) {
        if (!message.empty())
            platform().MsgBox(message);
        return;
    }
    if (SelectedList == 0)
        UseCustomIlluminant(s);
    else
        UseRelativeReference(s);
}
