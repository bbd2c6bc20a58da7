#pragma once
// Whether the machine has the memory for a number of new specimens, asked
// before a document, clipboard text or drop makes any of them: a crafted or
// huge source is refused with a message instead of having the program ended
// by the system when its memory runs out.
#include <cstdint>

namespace SpecimenMemory {

// The two messages of a refusal, in the order they are shown.
inline constexpr const char* kStorageMessage = "** Error ** Unable to allocate specimen storage.";
inline constexpr const char* kNotEnoughMessage = "There is not enough memory to open the collection.";

// Memory that `count` specimens take once computed and listed, holding
// `samples` raw samples and `textBytes` bytes of texts between them.
uint64_t NeededBytes(uint64_t count, uint64_t samples, uint64_t textBytes);

// Memory the machine can still give: what is available without swapping out
// other programs plus free swap. The largest value where it cannot be asked.
uint64_t AvailableBytes();

// NeededBytes(count, samples, textBytes) <= AvailableBytes().
bool Fits(uint64_t count, uint64_t samples, uint64_t textBytes);

// For tests: a machine with this much available memory (0: the real one).
void SetAvailableBytesForTesting(uint64_t bytes);

} // namespace SpecimenMemory
