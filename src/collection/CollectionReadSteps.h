#pragma once
// The read of a document's header and records, shared by the whole read and
// the begun one.
#include "collection/CollectionDocument.h"
#include "collection/CollectionReadThreads.h"
#include "collection/CollectionRecords.h"
#include "common/BinaryIO.h"
#include "specimen/SpecimenMemory.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <new>
#include <optional>
#include <stdexcept>
#include <string>

namespace CollectionFormat {

class RecordPieces;

// A document whose specimens the machine has no memory for.
class StorageRefusal : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using ReadProgress = std::function<void(int64_t done, int64_t count)>;

// What a read's progress callback threw, carried past the read's own catches:
// a callback's std::out_of_range or std::bad_alloc is not the document's fault.
struct ProgressThrew {
    std::exception_ptr thrown;
};

// `progress`, whatever it throws carried as a ProgressThrew; empty where it is.
inline ReadProgress CarriedProgress(const ReadProgress& progress)
{
    if (!progress)
        return {};
    return [&progress](int64_t done, int64_t count) {
        try {
            progress(done, count);
        } catch (...) {
            throw ProgressThrew{std::current_exception()};
        }
    };
}

// What a document's header says of its records, and how they are read.
struct RecordsPlan {
    int64_t count = 0;
    std::size_t held = 0;       // the records the file can hold of those counted
    bool damagedCount = false;  // counted more than the file can hold
    // A document is read without a reference specimen, whatever the window's mode.
    // Shared by the specimens read, whose values beyond their rows' are
    // computed under it when first asked for.
    std::shared_ptr<CollectionConditions> absolute;
    const ColorModule::IlluminantWeights* matched = nullptr;
    CollectionReadThreads spread;  // the threads the read was given
    std::size_t threads = 1;  // above 1: the records side by side
    uint64_t memory = 0;  // what the records may take, asked for one by one
    uint64_t freed = 0;   // what the read holds only while it lasts: the file's bytes
};

// Reads the header into `doc` and plans the reading of the records after it.
RecordsPlan ReadHeader(BinaryReader& r, CollectionDocument& doc, const CollectionConditions* conditions,
                       const CollectionReadThreads* threads);

// Begins reading the records side by side as `plan` says; false where they
// are to be read in turn instead (a damaged count's records that would not
// all fit), leaving `r` as it was.
bool BeginPieces(RecordPieces& pieces, BinaryReader& r, const CollectionDocument& doc, const RecordsPlan& plan,
                 const std::function<void(std::size_t)>& progress);

// Finishes the records `pieces` read or computed from record `first` on,
// adding those kept to `doc`, and throws the earliest failure. Returns the
// records `doc` then holds.
int64_t TakePieces(RecordPieces& pieces, CollectionDocument& doc, int64_t first, int64_t count,
                   const ReadProgress& progress);

// Reads the records from `first` on in turn; with conditions, computes each
// piece read on other threads while this one reads on, where that pays.
// Gives the progress before each record, with those read and computed, and
// at the end of a complete read. `asked`: the memory the records before
// `first` were asked for.
void ReadInTurn(BinaryReader& r, CollectionDocument& doc, const RecordsPlan& plan, int64_t first,
                const ReadProgress& progress, const SpecimenMemory::Asked& asked = {});

// Runs `parse` into a document of its own as every read does: true when it
// completes; false with `error` set and `result` holding what was read before
// the failure, or nothing where the memory failed. What a progress callback
// carried (CarriedProgress) reaches the caller as it was thrown.
template <class Parse>
bool SettleRead(CollectionDocument& result, std::string& error, Parse&& parse)
{
    result = CollectionDocument{};
    CollectionDocument doc;
    bool complete = false;
    try {
        parse(doc);
        complete = true;
    } catch (const ProgressThrew& p) {
        std::rethrow_exception(p.thrown);
    } catch (const BinaryReadError&) {
    } catch (const DocumentError&) {
    } catch (const std::out_of_range&) {
        // Also what the colorimetry refuses a spectrum with.
    } catch (const StorageRefusal&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    } catch (const std::bad_alloc&) {
        error = SpecimenMemory::kStorageMessage;
        return false;
    }
    if (!complete)
        error = kCollectionReadError;
    // The records completed before a failure stay.
    result = std::move(doc);
    return complete;
}

// What a read's threads keep beside its specimens, at most.
extern const uint64_t kReadThreadsKeep;

// The memory a read on `threads` may count on: the figure they were given,
// else what the machine can still give less what the read's threads keep.
uint64_t ReadMemory(const CollectionReadThreads& threads);

// A document file's bytes; false with `error` set where there are none to read
// or no memory for them. Where `threads` were given no memory figure, they
// are given what the read may count on beside the bytes, as it was before
// they came in.
bool ReadDocumentBytes(const std::string& path, FileBytes& bytes, std::string& error, CollectionReadThreads& threads);

// Once a document has read whole, the temporary files killed saves of it left
// beside it go (RemoveStaleTemps), as no later save of it may come. A document
// that does not read whole keeps them: they may be what its user recovers.
void RemoveKilledSaveTemps(const std::string& path);

} // namespace CollectionFormat
