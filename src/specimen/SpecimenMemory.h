#pragma once
// Whether the machine has the memory for a number of new specimens, asked
// before a document, clipboard text or drop makes any of them: a crafted or
// huge source is refused with a message instead of having the program ended
// by the system when its memory runs out.
#include "common/SharedText.h"
#include "specimen/SpectrumType.h"

#include <cstddef>
#include <cstdint>
#include <limits>

class Specimen;

namespace SpecimenMemory {

// The two messages of a refusal, in the order they are shown.
inline constexpr const char* kStorageMessage = "** Error ** Unable to allocate specimen storage.";
inline constexpr const char* kNotEnoughMessage = "There is not enough memory to open the collection.";
// An import that stops because its next specimen would not fit.
inline constexpr const char* kImportMessage = "** Error ** There is not enough memory to import the file.";
// A copy of specimens to the clipboard that its text would not fit.
inline constexpr const char* kCopyMemoryMessage = "** Error ** There is not enough memory to copy the specimens.";

// Byte counts that stop at the largest count instead of wrapping round: a
// crafted count must never add up to something small that fits.
inline uint64_t Add(uint64_t a, uint64_t b)
{
    return a > std::numeric_limits<uint64_t>::max() - b ? std::numeric_limits<uint64_t>::max() : a + b;
}
inline uint64_t Mul(uint64_t a, uint64_t b)
{
    return b != 0 && a > std::numeric_limits<uint64_t>::max() / b ? std::numeric_limits<uint64_t>::max() : a * b;
}

// What a collection window keeps for one row of its list beside the
// specimen: the row's record (under half of it) and what the list's view
// keeps for the row, as a window of 100,000 rows takes them.
inline constexpr uint64_t kListRowBytes = 96;

// What records ask for together: all they take, and of it what the window's
// ordinary steps on them take, which come only once the read that made them
// has ended and given back what it held while it lasted.
struct Asked {
    uint64_t bytes = 0;
    uint64_t steps = 0;
    void Add(const Asked& more);
    // The least memory they fit in: without the steps while they are read,
    // and with them once the read gives back the `freed` bytes it held.
    uint64_t Least(uint64_t freed) const;
    bool FitsIn(uint64_t available, uint64_t freed) const { return Least(freed) <= available; }
};

// Memory that `count` specimens take once computed and listed, with what a
// window's ordinary steps on them take (selecting them all, computing them
// again under other conditions), holding
// `samples` raw samples and `textBytes` bytes of texts between them, for a
// caller that knows no more of them: at most what specimens of these samples
// and texts take, lights' metrics aside. `laid`: specimens a document read
// lays in storage of its own, whose grids share their visible samples
// instead of keeping a copy.
uint64_t NeededBytes(uint64_t count, uint64_t samples, uint64_t textBytes, bool laid = false);
// The same with what of it the steps take.
Asked NeededAsked(uint64_t count, uint64_t samples, uint64_t textBytes, bool laid = false);

// What a record says of the specimen it becomes, as much as its memory
// depends on.
struct RecordShape {
    int64_t Type = SpectrumType::Light;  // a new specimen's, until the record says otherwise
    int64_t DataStart = 0, DataEnd = 0, DataInc = 0, NumData = 0;
    // Elements held by DataOriginal, DataMin, DataMax and DataStdDev.
    uint64_t Held[4] = {};
    // Whether each is held as singles (laid from a document's).
    bool Singles[4] = {};
    // What its texts take beside the record (TextBytes of each).
    uint64_t Texts = 0;
};

// What one specimen of that shape takes once computed (and computed again)
// and listed: its record, its samples and the visible part and grid made of
// them, its texts and, for a light, its colour-rendering and TM-30 metrics,
// and what the window's ordinary steps take for its row: its curve and share
// of the averages once all are selected, and its values computed again.
uint64_t RecordBytes(const RecordShape& shape, bool laid);

// Of RecordBytes of a specimen of that type, what the window's ordinary
// steps on its row take.
uint64_t StepsBytes(int64_t type);

// Texts a record shares with the record before are counted once within runs
// of this many records (from the first), whoever reads them: a reader that
// lays a run's records in one storage shares them at least as much.
inline constexpr uint64_t kSharedTextRun = 256;

// What a text of `length` bytes takes beside the record that holds it, held
// by none other: a shared object of its own (with the string's block beyond
// the room inside it).
inline uint64_t TextBytes(std::size_t length) { return SharedText::HeapBytesOf(length); }
// What a record's own block of the texts that repeat across a document takes.
uint64_t RepeatedTextsBytes();

// What one specimen like `s` takes: RecordBytes of its shape.
uint64_t SpecimenBytes(const Specimen& s, bool laid = false);
// The same without the texts it shares with the same fields of `before`, as
// a Budget counts the specimens of a read one after another.
uint64_t SpecimenBytes(const Specimen& s, bool laid, const Specimen& before);

// Memory the machine can still give: what is available without swapping out
// other programs plus free swap, but no more than the process's address-space
// limit or its control group's memory limit leaves (of which the group's
// clean page cache counts as free, whoever read it: the kernel takes it back
// before it runs out; files other programs map stay counted, while this
// program's own code weighs alike wherever it was read, and the group's kernel
// memory counts as a share of its limit, or as charged where that is more).
// The largest value where none of them can be asked.
uint64_t AvailableBytes();

// What a memory group under `limit` counts for its kernel memory at the
// least (AvailableBytes).
uint64_t KernelReserve(uint64_t limit);

// What the machine itself can still give, as AvailableBytes says, whatever
// a test has told this process.
uint64_t MachineBytes();

// NeededBytes(count, samples, textBytes) <= AvailableBytes().
bool Fits(uint64_t count, uint64_t samples, uint64_t textBytes);
// NeededBytes(count, samples, textBytes, laid) <= available.
bool FitsIn(uint64_t available, uint64_t count, uint64_t samples, uint64_t textBytes, bool laid = false);
// bytes <= AvailableBytes(), for memory that is not specimens.
bool FitsBytes(uint64_t bytes);

// For tests: a machine with this much available memory (0: the real one),
// as AvailableBytes says it; a document read is told its own figure through
// its options instead.
void SetAvailableBytesForTesting(uint64_t bytes);

// Memory asked for one specimen after another, as an import makes them: what
// was available at the first ask is shared out, so a source of many tiny
// records stops when the next specimen would not fit instead of the program
// being ended by the system.
class Budget {
public:
    Budget() = default;
    // Shares out `available` instead of what is available at the first ask;
    // `laid` for specimens a document read lays in storage of its own;
    // `freed`: what the read holds only while it lasts (Asked::FitsIn).
    explicit Budget(uint64_t available, bool laid = false, uint64_t freed = 0)
        : started_(true), laid_(laid), available_(available), freed_(freed)
    {
    }

    // Counts one more specimen like `s` (its samples and texts, those it
    // shares with the specimen counted before it aside) and answers whether
    // everything counted still fits.
    bool Take(const Specimen& s);
    // The same for memory that is not a specimen (a chart's rows).
    bool TakeBytes(uint64_t bytes);
    // The same for what records counted elsewhere asked for.
    bool Take(const Asked& asked);

private:
    bool started_ = false;
    bool laid_ = false;
    uint64_t available_ = 0;
    uint64_t freed_ = 0;
    Asked used_;
    // The text objects of the specimen counted last, field by field, then
    // its block of repeated texts, and how many were counted.
    const void* lastTexts_[22] = {};
    uint64_t counted_ = 0;
};

} // namespace SpecimenMemory
