#pragma once
// Whether a paste of specimens fits, counted before any of them is made: the
// one count every window's paste of specimen clipboard text asks, so that a
// copy accepted in a small memory is refused with a message where it cannot
// be pasted instead of having the program ended by the system.
#include "specimen/SpecimenMemory.h"

#include <cstdint>

namespace SpecimenMemory {

// What a window keeps of each specimen pasted into it, beside the specimen.
struct PasteKeeper {
    // Its row, results and points, as the window makes them.
    uint64_t rowBytes = 0;
    // The window stores its own copy of each pasted specimen, letting the
    // pasted one go once copied.
    bool copies = false;
};

// The records of one paste, added one by one as the text is looked over.
class PasteCount {
public:
    void Add(const RecordShape& record);
    uint64_t Records() const { return records_; }
    // What the paste holds at its height: every specimen computed and listed
    // with its row and, while a copy is made, the largest pasted one beside
    // it. The text adds nothing: it is read where it lies.
    uint64_t Needed(const PasteKeeper& keeper) const;
    // Needed(keeper) <= AvailableBytes().
    bool Fits(const PasteKeeper& keeper) const;

private:
    uint64_t records_ = 0;
    uint64_t computed_ = 0;
    uint64_t largest_ = 0;
};

} // namespace SpecimenMemory
