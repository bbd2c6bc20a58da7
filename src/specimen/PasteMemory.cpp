#include "specimen/PasteMemory.h"

#include <algorithm>

namespace SpecimenMemory {

void PasteCount::Add(const RecordShape& record)
{
    const uint64_t bytes = RecordBytes(record, false);
    ++records_;
    computed_ = SpecimenMemory::Add(computed_, bytes);
    largest_ = std::max(largest_, bytes);
}

uint64_t PasteCount::Needed(const PasteKeeper& keeper) const
{
    const uint64_t kept = SpecimenMemory::Add(computed_, Mul(records_, keeper.rowBytes));
    return keeper.copies ? SpecimenMemory::Add(kept, largest_) : kept;
}

bool PasteCount::Fits(const PasteKeeper& keeper) const { return Needed(keeper) <= AvailableBytes(); }

} // namespace SpecimenMemory
