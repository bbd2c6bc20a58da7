#include "collection/CollectionMemory.h"

#include "collection/ClipboardRecord.h"
#include "collection/CollectionSession.h"
#include "common/Platform.h"
#include "specimen/Specimen.h"
#include "specimen/SpecimenMemory.h"

namespace CollectionMemory {

namespace {

// What each byte of a copied text takes on its way to the clipboard: the
// text as it is made (growing to twice its length), the toolkit's copy of
// it in UTF-16 and the one made for the program that pastes it.
constexpr uint64_t kCopyHeld = 6;
// What a specimen's page holds until the document is written whole: its text
// and drawing, and its part of the file's bytes made from them.
constexpr uint64_t kReportPageBytes = uint64_t{8} << 10;

} // namespace

std::optional<std::string> CopyText(const CollectionSession& session, const std::vector<int64_t>& indices)
{
    const CollectionConditions& c = session.Conditions();
    const ClipboardRecord::RecordConditions shown{c.observerindex, c.illuminantindex, c.LuminanceAmbient,
                                                  c.Ccoef,         c.ChromInductFactor, c.DegreeOfAdapt};
    std::string text;
    SpecimenMemory::Budget memory;
    for (int64_t i : indices) {
        const std::shared_ptr<Specimen> s = session.SpecimenAt(i);
        if (!s)
            continue;
        const std::string record = ClipboardRecord::WriteRecord(*s, &shown);
        if (!memory.TakeBytes(record.size() * kCopyHeld)) {
            // What was made goes before the message is up.
            std::string().swap(text);
            platform().MsgBox(SpecimenMemory::kCopyMemoryMessage);
            return std::nullopt;
        }
        text += record;
    }
    return text;
}

void RefuseStorage()
{
    platform().MsgBox(SpecimenMemory::kStorageMessage);
    platform().MsgBox(SpecimenMemory::kNotEnoughMessage);
}

bool ReadPasted(std::string_view text, std::vector<std::shared_ptr<Specimen>>& pasted)
{
    std::string message;
    if (ClipboardRecord::ReadRecords(text, pasted, message, {}))
        return true;
    if (message == SpecimenMemory::kStorageMessage)
        RefuseStorage();
    else
        platform().MsgBox(message);
    return false;
}

bool CopiesFit(const std::vector<std::shared_ptr<Specimen>>& originals)
{
    uint64_t bytes = 0;
    for (const std::shared_ptr<Specimen>& s : originals)
        bytes += SpecimenMemory::SpecimenBytes(*s);
    if (SpecimenMemory::FitsBytes(bytes))
        return true;
    RefuseStorage();
    return false;
}

bool ReportFits(std::size_t pages) { return SpecimenMemory::FitsBytes(pages * kReportPageBytes); }

bool ShrunkSelection::Sized(std::size_t rows)
{
    rows_ = rows;
    if (rows >= held_) {
        held_ = rows;
        // Pages kept while the selection grows again serve it.
        wait_ = 0;
        return false;
    }
    if (held_ - rows < step_)
        return false;
    wait_ = ++waits_;
    return true;
}

bool ShrunkSelection::WaitEnded(uint64_t wait, bool drawing)
{
    if (wait == 0 || wait != wait_)
        return false;
    // The old curves go only once the new ones are shown.
    if (drawing)
        return true;
    wait_ = 0;
    held_ = rows_;
    giveBack_();
    return false;
}

} // namespace CollectionMemory
